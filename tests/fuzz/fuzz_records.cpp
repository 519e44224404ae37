// Fuzz target of the decoders of the web service's record lists and of the
// distance-matrix answer. Each input is an answer body: it is decoded as UTF-8
// (as Latin-1 when it is not valid UTF-8), then read as a list of every record
// kind and as a distance-matrix answer, and classified as the distance request
// classifies it. Besides crashes and sanitizer reports it
// aborts when a decoder disagrees with a plain reading of the same JSON, when
// the classification of a distance answer disagrees with its markers, when a
// decoded record does not survive toJson and fromJson, or when a text form
// throws anything but ConversionError. The fast reader of record lists must
// give the plain reader's outcome: what it decides alone, and with the plain
// reader behind it.

#include "expenses_exports/distanceMatrixRequest.h"
#include "records/animalClientInfo.h"
#include "records/animalInfo.h"
#include "records/attenteInfo.h"
#include "records/casehoraire.h"
#include "records/catDepenseInfo.h"
#include "records/clientInfo.h"
#include "records/depenseInfo.h"
#include "records/especeInfo.h"
#include "records/modeleHoraireInfo.h"
#include "records/modeleHoraireItemInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "records/requeteInfo.h"
#include "records/soinsExtraInfo.h"
#include "records/soinsInfo.h"
#include "records/statutInfo.h"
#include "records/tailleInfo.h"
#include "records/toiletteurInfo.h"
#include "records/typeCaseInfo.h"
#include "service/distanceMatrixInfo.h"
#include "service/formCodec.h"
#include "service/recordListDecoder.h"
#include "service/serviceClient.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_records: %s\n", what);
    std::abort();
}

// Whether the answer should decode as a list of R, read without the decoder.
template<class R>
bool listShouldDecode(const QJsonDocument &document, bool parsed)
{
    if (!parsed || !document.isArray())
        return false;
    for (const QJsonValue &item : document.array()) {
        if (!item.isObject())
            return false;
        const QJsonObject object = item.toObject();
        for (const RecordField<R> &field : R::fields()) {
            const QJsonValue value = object.value(field.key);
            if (!value.isString() && !value.isNull() && !value.isUndefined())
                return false;
        }
    }
    return true;
}

template<class R>
void exerciseTextForms(const R &record)
{
    if constexpr (requires { record.toString(); })
        (void)record.toString();
}

template<class Text>
void expectConversionErrorOnly(Text text)
{
    try {
        (void)text();
    } catch (const ConversionError &) {
        // a record lacking a field it shows, or an unreadable time or colour
    }
}

void exerciseTextForms(const CaseHoraire &slot)
{
    expectConversionErrorOnly([&] { return slot.toStringLong(); });
    expectConversionErrorOnly([&] { return slot.toStringShort(); });
    expectConversionErrorOnly([&] { return slot.toStringSingleLine(); });
    expectConversionErrorOnly([&] { return slot.toString(); });
    expectConversionErrorOnly([&] { return slot.getColor(); });
}

template<class R>
void checkList(const ServiceAnswer &answer, const QJsonDocument &document, bool parsed)
{
    const std::optional<QList<R>> records = recordListAnswer<R>(answer, StatusCheck::Any);
    if (records.has_value() != listShouldDecode<R>(document, parsed))
        fail("record list decoding disagrees with the JSON");
    if (!records)
        return;
    for (const R &record : *records) {
        const std::optional<R> again = R::fromJson(record.toJson());
        if (!again)
            fail("toJson gives an object that does not decode");
        for (const RecordField<R> &field : R::fields()) {
            if (field.writtenBack && (*again).*field.member != record.*field.member)
                fail("a field does not survive toJson and fromJson");
        }
        exerciseTextForms(record);
    }
}

// The fast reader against the plain one.
template<class R>
void checkFastList(const ServiceAnswer &answer)
{
    const std::optional<QList<R>> plain = recordListAnswer<R>(answer, StatusCheck::Any);
    const std::optional<QList<R>> fast = fastRecordListAnswer<R>(answer, StatusCheck::Any);
    if (plain.has_value() != fast.has_value() || (plain && !(*plain == *fast)))
        fail("the fast reader disagrees with the plain reader");
    if (const std::optional<QByteArray> utf8 = RecordListDecoder::answerUtf8(answer)) {
        const std::optional<QList<R>> alone = fastRecordList<R>(*utf8);
        if (alone && (!plain || !(*alone == *plain)))
            fail("the fast reader decided alone otherwise than the plain reader");
        // Cut into parts of a few bytes, wherever an object ends and the next begins.
        const std::optional<QList<R>> inParts = fastRecordList<R>(*utf8, 8);
        if (inParts && (!plain || !(*inParts == *plain)))
            fail("the fast reader in parts decided otherwise than the plain reader");
    }
}

void checkLookups(const ServiceAnswer &answer)
{
    if (const auto races = recordListAnswer<RaceInfo>(answer, StatusCheck::Any)) {
        const QString name = races->isEmpty() ? QString() : races->first().nomRaceFr.value_or(QString());
        (void)findInRaceInfoList(*races, name);
    }
    if (const auto statuts = recordListAnswer<StatutInfo>(answer, StatusCheck::Any))
        (void)findInStatutInfoList(*statuts, QStringLiteral("101"));
}

void checkDistanceMatrix(const QString &text, const QJsonDocument &document, bool parsed)
{
    const std::optional<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(text);
    if (!info)
        return;
    if (!parsed || !document.isObject())
        fail("distance matrix decoded from something that is not a JSON object");
    const QJsonArray rows = document.object().value(u"rows").toArray();
    if (rows.isEmpty()
        || rows.first().toObject().value(u"elements").toArray().size() != info->elements.size())
        fail("distance matrix elements disagree with the JSON");
}

void checkDistanceClassification(const QString &text)
{
    const DistanceMatrixOutcome outcome = classifyDistanceMatrixAnswer(text);
    const bool notFound = text.contains(QLatin1String("NOT_FOUND"));
    const bool invalid = text.contains(QLatin1String("INVALID_REQUEST"));
    switch (outcome.kind) {
    case DistanceMatrixOutcome::Kind::AddressRejected:
        if (!notFound && !invalid)
            fail("an address rejected without a marker");
        if (notFound && (outcome.destinationInvalid || outcome.originInvalid))
            fail("a not-found answer read for invalid addresses");
        break;
    case DistanceMatrixOutcome::Kind::Distance: {
        if (notFound || invalid)
            fail("a distance read from a rejection");
        const std::optional<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(text);
        if (!info || !outcome.answer || !(*info == *outcome.answer) || info->elements.isEmpty()
            || !info->elements.first().distance.value
            || outcome.kilometres != double(*info->elements.first().distance.value) / 1000.0)
            fail("a distance that disagrees with the decoded answer");
        if (!(outcome.kilometres >= 0 && outcome.kilometres <= kLongestDistanceMetres / 1000.0))
            fail("a distance outside 0 to 10,000 km taken");
        break;
    }
    case DistanceMatrixOutcome::Kind::Failed: {
        if (notFound || invalid)
            fail("a rejection read as a failed request");
        const std::optional<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(text);
        switch (outcome.failure) {
        case DistanceMatrixOutcome::Failure::NoDistance:
            break;
        case DistanceMatrixOutcome::Failure::NotAMatrix:
            if (info)
                fail("a matrix read as no matrix");
            break;
        case DistanceMatrixOutcome::Failure::OutOfRange: {
            const qint64 metres = info && !info->elements.isEmpty() ? info->elements.first().distance.value.value_or(0) : 0;
            if (metres >= 0 && metres <= kLongestDistanceMetres)
                fail("a distance inside its range refused");
            break;
        }
        default:
            fail("an answer read as no answer");
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.contentType = "text/html; charset=UTF-8";
    answer.body = body;
    answer.text = decodeBody(answer.contentType, body);
    if (!answer.text) {
        answer.contentType = "text/html";
        answer.text = decodeBody(answer.contentType, body);
        if (!answer.text)
            fail("a Latin-1 body did not decode");
    }

    // The record lists read the document as the plain reader reads it.
    QJsonParseError error;
    const QJsonDocument document = answerJsonDocument(*answer.text, error);
    const bool parsed = error.error == QJsonParseError::NoError;
    QJsonParseError plainError;
    const QJsonDocument plainDocument = QJsonDocument::fromJson(answer.text->toUtf8(), &plainError);
    const bool plainParsed = plainError.error == QJsonParseError::NoError;

    checkList<CaseHoraire>(answer, document, parsed);
    checkList<AttenteInfo>(answer, document, parsed);
    checkList<ClientInfo>(answer, document, parsed);
    checkList<AnimalInfo>(answer, document, parsed);
    checkList<AnimalClientInfo>(answer, document, parsed);
    checkList<SoinsInfo>(answer, document, parsed);
    checkList<SoinsExtraInfo>(answer, document, parsed);
    checkList<RaceInfo>(answer, document, parsed);
    checkList<EspeceInfo>(answer, document, parsed);
    checkList<TailleInfo>(answer, document, parsed);
    checkList<ToiletteurInfo>(answer, document, parsed);
    checkList<StatutInfo>(answer, document, parsed);
    checkList<TypeCaseInfo>(answer, document, parsed);
    checkList<ParamAppInfo>(answer, document, parsed);
    checkList<ModeleHoraireInfo>(answer, document, parsed);
    checkList<ModeleHoraireItemInfo>(answer, document, parsed);
    checkList<DepenseInfo>(answer, document, parsed);
    checkList<CatDepenseInfo>(answer, document, parsed);
    checkList<RequeteInfo>(answer, document, parsed);
    checkFastList<CaseHoraire>(answer);
    checkFastList<StatutInfo>(answer);
    checkFastList<ToiletteurInfo>(answer);
    checkLookups(answer);
    checkDistanceMatrix(*answer.text, plainDocument, plainParsed);
    checkDistanceClassification(*answer.text);
    return 0;
}

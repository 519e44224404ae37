/*
 * Builds the distance-matrix query, sends it through ServiceClient and turns whatever comes back
 * into one DistanceMatrixOutcome. distanceMatrixRequest is the entry point: it either posts a
 * refusal when the maps key was refused, or sends the URL from distanceMatrixUrl and passes the
 * answer to distanceMatrixOutcome. That function settles time-outs, silence and status codes, then
 * leaves the text to classifyDistanceMatrixAnswer, which checks the text markers before any JSON
 * decoding. unusableDistanceText gives the user's message for the two failures that have one.
 */
#include "expenses_exports/distanceMatrixRequest.h"

#include "platform/appSettings.h"
#include "service/formCodec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {

const QLatin1String kNotFound("NOT_FOUND");
const QLatin1String kInvalidRequest("INVALID_REQUEST");
const QLatin1String kDestinationNotFoundProbe("\"destination_addresses\" : [ \"\" ]");
const QLatin1String kOriginNotFoundProbe("\"origin_addresses\" : [ \"\" ]");
const QLatin1String kDestinationInvalidProbe("\"destination_addresses\" : []");
const QLatin1String kOriginInvalidProbe("\"origin_addresses\" : []");

// Sets failure explicitly because a default outcome already claims Failed with NoAnswer; callers
// pick the actual reason.
DistanceMatrixOutcome failed(DistanceMatrixOutcome::Failure failure)
{
    DistanceMatrixOutcome outcome;
    outcome.kind = DistanceMatrixOutcome::Kind::Failed;
    outcome.failure = failure;
    return outcome;
}

// Whether a text that does not decode is still the service's matrix (its two
// address lists and its rows): one without a distance (no route, a refused
// key, an exceeded quota), unlike a page of the network's or any other text.
bool isDistanceMatrixShaped(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    return object.value(u"origin_addresses").isArray() && object.value(u"destination_addresses").isArray()
        && object.value(u"rows").isArray();
}

} // namespace

QByteArray distanceMatrixQueryValue(const QString &text)
{
    // Splitting on a single blank keeps empty words, so "a  b" gives "a++b" and an empty text
    // gives an empty value.
    const QStringList words = text.split(QLatin1Char(' '));
    QByteArray value;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            value += '+';
        value += percentEncode(words.at(i));
    }
    return value;
}

QUrl distanceMatrixUrl(const QString &baseUrl, const QString &origin, const QString &destination,
                       const QString &apiKey)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QByteArray address = base.toUtf8() + kDistanceMatrixPath + "?units=metric&origins="
        + distanceMatrixQueryValue(origin) + "&destinations=" + distanceMatrixQueryValue(destination)
        + "&key=" + distanceMatrixQueryValue(apiKey);
    // StrictMode with already encoded bytes, so the percent escapes are taken as written rather
    // than encoded again.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

DistanceMatrixOutcome classifyDistanceMatrixAnswer(const QString &text)
{
    DistanceMatrixOutcome outcome;
    // "NOT_FOUND" is tested first, so a text holding both markers is a not-found rejection with
    // invalidRequest left false.
    if (text.contains(kNotFound)) {
        outcome.kind = DistanceMatrixOutcome::Kind::AddressRejected;
        // Reset from the default NoAnswer, since a rejection is a usable answer.
        outcome.failure = DistanceMatrixOutcome::Failure::None;
        outcome.destinationNotFound = text.contains(kDestinationNotFoundProbe);
        outcome.originNotFound = text.contains(kOriginNotFoundProbe);
        return outcome;
    }
    if (text.contains(kInvalidRequest)) {
        outcome.kind = DistanceMatrixOutcome::Kind::AddressRejected;
        outcome.failure = DistanceMatrixOutcome::Failure::None;
        outcome.invalidRequest = true;
        outcome.destinationInvalid = text.contains(kDestinationInvalidProbe);
        outcome.originInvalid = text.contains(kOriginInvalidProbe);
        return outcome;
    }
    std::optional<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(text);
    if (!info)
        return failed(isDistanceMatrixShaped(text) ? DistanceMatrixOutcome::Failure::NoDistance
                                                   : DistanceMatrixOutcome::Failure::NotAMatrix);
    // A decoded answer with no elements, or whose first element has no distance value, is a matrix
    // without a distance.
    if (info->elements.isEmpty() || !info->elements.first().distance.value)
        return failed(DistanceMatrixOutcome::Failure::NoDistance);
    const qint64 metres = *info->elements.first().distance.value;
    // The range is inclusive: 0 m and 10,000,000 m both pass, 10,000,001 fails as OutOfRange.
    if (metres < 0 || metres > kLongestDistanceMetres)
        return failed(DistanceMatrixOutcome::Failure::OutOfRange);
    outcome.kind = DistanceMatrixOutcome::Kind::Distance;
    outcome.failure = DistanceMatrixOutcome::Failure::None;
    // For example 12,345 m gives 12.345 km, all decimals kept.
    outcome.kilometres = double(*info->elements.first().distance.value) / 1000.0;
    outcome.answer = std::move(info);
    return outcome;
}

QString unusableDistanceText(const DistanceMatrixOutcome &outcome)
{
    if (outcome.kind != DistanceMatrixOutcome::Kind::Failed)
        return {};
    // NoDistance, TimedOut and NoAnswer fall to the default and give an empty text.
    switch (outcome.failure) {
    case DistanceMatrixOutcome::Failure::NotAMatrix:
        return QString::fromUtf8(kDistanceNotAMatrixText);
    case DistanceMatrixOutcome::Failure::OutOfRange:
        return QString::fromUtf8(kDistanceOutOfRangeText);
    default:
        return {};
    }
}

DistanceMatrixOutcome distanceMatrixOutcome(const ServiceAnswer &answer)
{
    // A time-out is checked before answered, so a timed-out exchange reports TimedOut and never
    // NoAnswer.
    if (answer.timedOut)
        return failed(DistanceMatrixOutcome::Failure::TimedOut);
    if (!answer.answered)
        return failed(DistanceMatrixOutcome::Failure::NoAnswer);
    DistanceMatrixOutcome outcome =
        answer.text ? classifyDistanceMatrixAnswer(*answer.text) : failed(DistanceMatrixOutcome::Failure::NotAMatrix);
    // An answer without a distance under a status other than 200 (an error page
    // of the service or of a gateway) is said with its code.
    if (outcome.kind == DistanceMatrixOutcome::Kind::Failed && answer.status != 200) {
        // The answer is const, so its text is decoded on a copy before being quoted with the
        // status.
        ServiceAnswer said = answer;
        decodeAnswerText(said);
        outcome.problem = unexpectedStatusText(QStringLiteral("le calcul de la distance"), said);
    }
    return outcome;
}

void distanceMatrixRequest(const QString &origin, const QString &destination, QObject *context,
                           std::function<void(const DistanceMatrixOutcome &)> done)
{
    const AppSettings &settings = AppSettings::instance();
    if (settings.isSecretRefused(QStringLiteral("mapsApiKey"))) {
        // Nothing is sent; the outcome still comes later, as every answer does.
        DistanceMatrixOutcome refused;
        refused.problem = QStringLiteral("Le calcul de la distance est impossible : ")
            + settings.secretRefusedText(QStringLiteral("mapsApiKey"));
        // The guard drops the call only when a context was given and has since been destroyed; a
        // null context still gets its outcome.
        const QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        // Posted on ServiceClient's thread with no delay, so done never runs before this function
        // returns, just as for a real answer.
        QTimer::singleShot(0, &ServiceClient::instance(), [guard, hasContext, refused, done = std::move(done)] {
            if (hasContext && !guard)
                return;
            done(refused);
        });
        return;
    }
    const QUrl url = distanceMatrixUrl(settings.mapsBaseUrl, origin, destination, settings.mapsApiKey);
    // ServiceClient::get refuses any address but https:// and loopback http://,
    // so the key never crosses a network in the clear.
    ServiceClient::instance().get(url, context, [done = std::move(done)](const ServiceAnswer &answer) {
        done(distanceMatrixOutcome(answer));
    });
}

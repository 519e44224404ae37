/*
 * Holds the expense editor's state as one text per field and turns it into service requests. The
 * constructor seeds a new expense, or waits for applyLoad to fill a stored one. User edits and the
 * tax and distance buttons rewrite the number fields. saveRequest formats, completes and checks
 * the amounts before request builds the fourteen posted fields. Every computation takes a snapshot
 * with computedTexts and marks the form modified through markComputed only when a text changed.
 * m_stored keeps the copy last read from the service: it supplies the category on update and is
 * refreshed by readStored.
 */
#include "expenses_exports/depenseModel.h"

#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

// Every reset and completion writes this text, and saveRequest compares field texts with it
// exactly, so it must match what formatting produces for zero.
const QString kZero = QStringLiteral("0.00");

// Rounding to the cent: the fixed-point text with two decimals read back.
double round2(double value)
{
    // A text that reads as no number yields 0.0. The result feeds the exact comparison in
    // verifyMontants, so both sides of that comparison go through a two-decimal text.
    return readDecimal(roundedText(value, 2)).value_or(0.0);
}

// The money text of a computed number.
QString moneyOf(double value)
{
    return getMoneyFormat(numberText(value));
}

// The number of an amount field; a text that holds no number within the money
// range counts as 0.
double numberOf(const QString &text)
{
    return fieldNumber(text, kSignedMoney).value_or(0.0);
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The kind of a number field: the distance in kilometres, the others money.
NumberRule ruleOf(DepenseModel::Field field)
{
    return field == DepenseModel::DistanceKm ? kDistance : kSignedMoney;
}

// Whether a number field's text is a number within its range or empty (an empty
// field is zero).
bool readable(const QString &text, NumberRule rule = kSignedMoney)
{
    return isBlank(text) || holdsNumber(text, rule);
}

// The focus rule of a number field: an empty field becomes "0.00", a number
// within its range is formatted, any other text stays as typed.
QString formatted(const QString &text, NumberRule rule)
{
    return isBlank(text) ? kZero : numberFieldText(text, rule);
}

QString ticked(bool on)
{
    // The flag is stored as text in RetourDomicile, and retourDomicile() reads it back by
    // comparing it with "1".
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

DepenseModel::DepenseModel(const QString &idDepense, const QString &licenseKey, const ParamAppInfo &params,
                           const QDate &today)
    : m_idDepense(idDepense)
    , m_licenseKey(licenseKey)
    , m_params(params)
    , m_today(today.toString(QStringLiteral("yyyy-MM-dd")))
{
    // The flag starts unticked on both paths, so retourDomicile() reads false before any load. A
    // stored expense leaves the other fields empty until applyLoad fills them.
    setText(RetourDomicile, ticked(false));
    if (needsLoad()) {
        m_title = QString::fromUtf8(DepenseTexts::kTitleEdit);
        return;
    }
    // For a new expense the five number fields read "0.00", so saveRequest's zero tests can
    // complete the amount or the total. The date is the editor's opening day, and the departure
    // address falls back to empty when the parameters give none.
    for (const Field field : {Montant, MontantTotal, Tvq, Tps, DistanceKm})
        setText(field, kZero);
    setText(DateDepense, m_today);
    setText(PointDepart, m_params.adresseInitiale.value_or(QString()));
    m_title = QString::fromUtf8(DepenseTexts::kTitleNew);
}

void DepenseModel::editRetourDomicile(bool on)
{
    // editText is the user's write, unlike the setText writes that loads and computations make.
    editText(RetourDomicile, ticked(on));
}

FormFields DepenseModel::categoriesRequest() const
{
    return {{QStringLiteral("license"), m_licenseKey}};
}

FormFields DepenseModel::loadRequest() const
{
    return {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idDepense"), m_idDepense}};
}

QList<std::pair<int, QString>> DepenseModel::recordValues(const DepenseInfo &record)
{
    // Every amount, the distance included, goes through the money format. The return flag is
    // ticked only for the exact text "1", so an absent or other value reads unticked. The same
    // list seeds the form in applyLoad and is what storedFromAnswer reports.
    return fieldValues({
        {DateDepense, record.dateDepense.value_or(QString())},
        {Montant, getMoneyFormat(record.montantDepense)},
        {MontantTotal, getMoneyFormat(record.montantTotal)},
        {Tps, getMoneyFormat(record.montantTps)},
        {Tvq, getMoneyFormat(record.montantTvq)},
        {DistanceKm, getMoneyFormat(record.km)},
        {DescDepense, record.descDepense.value_or(QString())},
        {PointDepart, record.adresseDep.value_or(QString())},
        {PointArrivee, record.adresseDest.value_or(QString())},
        {RefNum, record.refNum.value_or(QString())},
        {RetourDomicile, ticked(record.retourDomicile == QLatin1String("1"))},
    });
}

void DepenseModel::applyLoad(const DepenseInfo &record)
{
    // The modified flag is cleared after these writes, so a freshly loaded form is unmodified
    // whatever the writes did to the flag.
    for (const auto &[field, text] : recordValues(record))
        setText(Field(field), text);
    // Kept so that request can resend the stored category, which the form never shows.
    m_stored = record;
    setLoading(false);
    setModified(false);
}

void DepenseModel::setMoney(Field field, double value)
{
    setText(field, moneyOf(value));
}

void DepenseModel::formatNumbers()
{
    for (const Field field : kNumbers)
        setText(field, formatted(text(field), ruleOf(field)));
}

bool DepenseModel::numbersReadable() const
{
    // Stops at the first field that holds no number. An empty field passes.
    for (const Field field : kNumbers) {
        if (!readable(text(field), ruleOf(field)))
            return false;
    }
    return true;
}

QString DepenseModel::numberMessage(Field field) const
{
    // A field's own text is checked first, so a field that holds no number gets the number
    // message. The distance never carries the amounts message, and no field carries it while any
    // of the five is unreadable, so the consistency check only ever runs on numbers.
    if (!readable(text(field), ruleOf(field)))
        return numberFieldMessage(text(field), ruleOf(field));
    if (field == DistanceKm || !numbersReadable())
        return QString();
    return amountsError();
}

QStringList DepenseModel::computedTexts() const
{
    // The order differs from kNumbers. Only the list equality in markComputed uses these lists, so
    // any fixed order works as long as both snapshots come from here.
    return {text(Montant), text(Tps), text(Tvq), text(MontantTotal), text(DistanceKm)};
}

void DepenseModel::markComputed(const QStringList &before)
{
    // A computation the user asked for is an edit of what it changed.
    if (computedTexts() != before)
        setModified();
}

void DepenseModel::addTaxes()
{
    // The snapshot is taken even when the amount holds no number. computeTaxes then writes
    // nothing, and the two lists stay equal.
    const QStringList before = computedTexts();
    computeTaxes();
    markComputed(before);
}

void DepenseModel::computeTaxes()
{
    // The default rule is signed money. An empty amount passes and computes as zero.
    if (!readable(text(Montant)))
        return;
    // The amount is read through the money format and written back in that form. Example: 100
    // gives TPS 5.00, TVQ 9.975 rounded to 9.98, and a total of 114.98.
    const double m = numberOf(getMoneyFormat(text(Montant)));
    const double tps = roundedTax(m, fixedExpenseTaxRates::kTps);
    const double tvq = roundedTax(m, fixedExpenseTaxRates::kTvq);
    setMoney(Montant, m);
    setMoney(MontantTotal, m + tps + tvq);
    setMoney(Tps, tps);
    setMoney(Tvq, tvq);
}

void DepenseModel::removeTaxes()
{
    // Checked before the snapshot: a total that holds no number returns with nothing written or
    // marked.
    if (!readable(text(MontantTotal)))
        return;
    const QStringList before = computedTexts();
    const double t = numberOf(getMoneyFormat(text(MontantTotal)));
    // Example: a total of 10.00 divides to 8.6975…, which rounds to 8.70. The taxes 0.44 and 0.87
    // then make the total 10.01, the one-cent move.
    setMoney(Montant, round2(t / fixedExpenseTaxRates::kOnePlusRates));
    computeTaxes();
    markComputed(before);
}

void DepenseModel::clearTps()
{
    const QStringList before = computedTexts();
    // Only the tax is zeroed; the amount stays as it is, and afterDeleteTaxe recomputes the total.
    setText(Tps, kZero);
    afterDeleteTaxe();
    markComputed(before);
}

void DepenseModel::clearTvq()
{
    const QStringList before = computedTexts();
    // Same as clearTps: the amount stays as it is, and afterDeleteTaxe recomputes the total.
    setText(Tvq, kZero);
    afterDeleteTaxe();
    markComputed(before);
}

void DepenseModel::afterDeleteTaxe()
{
    // All three parts must read as numbers, a blank one counting as zero; otherwise the total
    // keeps its text and no sum is written.
    if (!readable(text(Montant)) || !readable(text(Tps)) || !readable(text(Tvq)))
        return;
    // Reads the raw texts, not their money format. Example: 100.00 + 0.00 + 9.98 gives a total of
    // 109.98.
    setMoney(MontantTotal, numberOf(text(Montant)) + numberOf(text(Tps)) + numberOf(text(Tvq)));
}

bool DepenseModel::verifyMontants() const
{
    // A text that holds no number counts as 0 on both sides. The sum is rounded to the cent before
    // the exact double comparison, so 100.00 + 5.00 + 9.98 compares as 114.98 rather than as a
    // binary sum that may differ in its last bits.
    const double sum = numberOf(text(Montant)) + numberOf(text(Tps)) + numberOf(text(Tvq));
    return numberOf(text(MontantTotal)) == round2(sum);
}

QString DepenseModel::amountsError() const
{
    return verifyMontants() ? QString() : QString::fromUtf8(DepenseTexts::kAmountsInconsistent);
}

bool DepenseModel::startDistance()
{
    // Both distances are reset before any request, so a failed request leaves them at zero while
    // the field keeps its text.
    distanceAller = 0.0;
    distanceRetour = 0.0;
    // The test is isEmpty, not blank: an address made of spaces passes and goes out in the
    // request.
    if (text(PointDepart).isEmpty() || text(PointArrivee).isEmpty()) {
        const QStringList before = computedTexts();
        setText(DistanceKm, kZero);
        markComputed(before);
        return false;
    }
    return true;
}

QStringList DepenseModel::applyDistance(const DistanceMatrixOutcome &outcome)
{
    using Kind = DistanceMatrixOutcome::Kind;
    QStringList toasts;
    double distance = 0.0;
    switch (outcome.kind) {
    // Every branch of this case returns before the assignments below, so the field and the
    // modified flag stay as they are. Exactly one toast is produced, and the service's problem
    // text wins over the other messages.
    case Kind::Failed:
        // "Distance KM" keeps its value.
        if (!outcome.problem.isEmpty()) {
            toasts.append(outcome.problem);
            return toasts;
        }
        if (const QString unusable = unusableDistanceText(outcome); !unusable.isEmpty())
            toasts.append(unusable);
        else
            toasts.append(outcome.failure == DistanceMatrixOutcome::Failure::NoDistance
                              ? QString::fromUtf8(DepenseTexts::kNoDistance)
                              : QString::fromUtf8(kNoAnswerText));
        return toasts;
    case Kind::AddressRejected: {
        // "NOT_FOUND": one toast for each address it names (none when it names
        // neither); "INVALID_REQUEST": one toast, whichever lists are empty.
        const QString message = QString::fromUtf8(DepenseTexts::kInvalidAddress);
        // The destination is tested before the origin, so when both are named the two identical
        // toasts come in that order. After the break the distance is still 0, and the field
        // becomes "0.00".
        if (outcome.invalidRequest) {
            toasts.append(message);
            break;
        }
        for (const bool flagged : {outcome.destinationNotFound, outcome.originNotFound}) {
            if (flagged)
                toasts.append(message);
        }
        break;
    }
    case Kind::Distance:
        distance = outcome.kilometres;
        break;
    }
    distanceAller = distance;
    // The flag is read when the answer arrives, so ticking the return after a computation leaves
    // the field alone until the next computation. Example: 12.3 km with the return ticked writes
    // the money text of 24.6.
    distanceRetour = retourDomicile() ? distance : 0.0;
    const QStringList before = computedTexts();
    setMoney(DistanceKm, distanceAller + distanceRetour);
    markComputed(before);
    return toasts;
}

QDate DepenseModel::datePickerStart(const QDate &today) const
{
    // The opening day is appended so that an empty field reads as that day. Only the first ten
    // characters, the service date, are read, which drops any time part.
    const QDate date = readServiceDay(QString(text(DateDepense) + m_today).left(10));
    // No date, or one outside the picker's bounds, opens on the caller's today instead.
    if (!date.isValid() || date < datePickerFirst() || date > datePickerLast())
        return today;
    return date;
}

void DepenseModel::setPickedDate(const QDate &date)
{
    // A picked date is a user edit, written in the same yyyy-MM-dd form that the constructor uses.
    editText(DateDepense, date.toString(QStringLiteral("yyyy-MM-dd")));
}

std::optional<FormFields> DepenseModel::saveRequest(QString *refusal)
{
    Q_UNUSED(refusal); // the messages stand under the fields
    // Formatting first turns blank fields into "0.00", so the zero tests below compare exact
    // texts.
    formatNumbers();
    // A number that holds none is refused before it completes another field.
    m_validationFailed = true;
    // The flag is set before either refusal, so both refusals return with it true. Only a full
    // pass clears it, and the page reads it after the save to decide whether the messages show.
    if (!numbersReadable())
        return std::nullopt;
    // Completes a lone figure: an amount alone becomes the total, and a total alone becomes the
    // amount. Example: an amount of 50.00 with the total and taxes at 0.00 gives a total of 50.00,
    // which then passes the check. These are program writes.
    if (text(MontantTotal) == kZero && text(Tps) == kZero && text(Tvq) == kZero)
        setText(MontantTotal, text(Montant));
    else if (text(Montant) == kZero && text(Tps) == kZero && text(Tvq) == kZero)
        setText(Montant, text(MontantTotal));
    if (!verifyMontants())
        return std::nullopt;
    m_validationFailed = false;
    return request();
}

FormFields DepenseModel::request() const
{
    // The category, which the editor does not show, stays as stored; a new
    // expense has none.
    QString category = QStringLiteral("0");
    // An update with no stored record, or with a blank stored category, also sends "0".
    if (!creates() && m_stored && !m_stored->idCatDepense.value_or(QString()).trimmed().isEmpty())
        category = *m_stored->idCatDepense;
    return {
        {QStringLiteral("license"), m_licenseKey},
        {QStringLiteral("idDepense"), m_idDepense},
        {QStringLiteral("retourDom"), ticked(retourDomicile())},
        {QStringLiteral("descDepense"), text(DescDepense)},
        {QStringLiteral("idCatDepense"), category},
        {QStringLiteral("dateDepense"), text(DateDepense)},
        {QStringLiteral("montantDepense"), text(Montant)},
        {QStringLiteral("montantTotalDepense"), text(MontantTotal)},
        {QStringLiteral("tpsDepense"), text(Tps)},
        {QStringLiteral("tvqDepense"), text(Tvq)},
        {QStringLiteral("adresseDep"), text(PointDepart)},
        {QStringLiteral("adresseDest"), text(PointArrivee)},
        {QStringLiteral("refNum"), text(RefNum)},
        {QStringLiteral("km"), text(DistanceKm)},
    };
}

StoredRecord DepenseModel::storedFromAnswer(const ServiceAnswer &answer, std::optional<DepenseInfo> *record)
{
    // A status other than 200, or a list that cannot be read, is a failure. An empty list means
    // the expense no longer exists.
    const std::optional<QList<DepenseInfo>> records = recordListAnswer<DepenseInfo>(answer, StatusCheck::Require200);
    if (!records)
        return {StoredRecord::State::Failed, {}};
    if (records->isEmpty())
        return {StoredRecord::State::Gone, {}};
    // The pointer may be null when the caller wants only the state. Only the first record is used.
    if (record)
        *record = records->first();
    return {StoredRecord::State::Found, recordValues(records->first())};
}

std::optional<RecordRead> DepenseModel::recordRead() const
{
    return RecordRead{QString::fromLatin1(kGetDepenseByIdScript), loadRequest()};
}

void DepenseModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    const FormFields form = loadRequest();
    ServiceClient::instance().post(QString::fromLatin1(kGetDepenseByIdScript), form, context,
                                   [this, form, done](const ServiceAnswer &answer) {
                                       std::optional<DepenseInfo> record;
                                       // The captured form lets the answer be matched with the
                                       // request that was sent. An answer about anything else
                                       // reports a failure and leaves m_stored as it is.
                                       if (!storedAnswerIsAbout(answer, form))
                                           return done({StoredRecord::State::Failed, {}});
                                       const StoredRecord stored = storedFromAnswer(answer, &record);
                                       // m_stored changes only when a record came back. A read
                                       // that finds the expense gone, or fails, keeps the previous
                                       // copy.
                                       if (record)
                                           m_stored = record;
                                       done(stored);
                                   });
}

int DepenseModel::mergeGroup(int field) const
{
    // The four money fields share group 0 because they must add up. Every other field is merged
    // alone (-1).
    switch (Field(field)) {
    case Montant:
    case Tps:
    case Tvq:
    case MontantTotal:
        return 0;
    default:
        return -1;
    }
}

QString DepenseModel::fieldLabel(int field) const
{
    switch (Field(field)) {
    case DateDepense:
        return QStringLiteral("Date dépense");
    case DescDepense:
        return QStringLiteral("Description de la dépense");
    case Montant:
        return QStringLiteral("Montant");
    case MontantTotal:
        return QStringLiteral("Montant total");
    case Tvq:
        return QStringLiteral("TVQ");
    case Tps:
        return QStringLiteral("TPS");
    case PointDepart:
        return QStringLiteral("Point départ");
    case PointArrivee:
        return QStringLiteral("Point arrivée");
    case DistanceKm:
        return QStringLiteral("Distance KM");
    case RefNum:
        return QStringLiteral("No Réf.");
    case RetourDomicile:
        return QStringLiteral("Retour à domicile");
    }
    // An int outside the enum gets an empty label.
    return QString();
}

bool DepenseModel::looksLikeCreation(const FormFields &sent, const DepenseInfo &record)
{
    // Only the first ten characters are compared, so a stored time part or blanks around the date
    // do not prevent a match.
    const QString day = formValue(sent, QStringLiteral("dateDepense")).value_or(QString()).trimmed();
    if (record.dateDepense.value_or(QString()).trimmed().left(10) != day.left(10))
        return false;
    // The day is tested first, then the description as sent, then the amount, and the first
    // difference rejects. The amount tolerance of 0.004 stays under half a cent, so "5" matches
    // "5.00" but 5.01 does not.
    if (!sentAs(sent, record.descDepense.value_or(QString()), "descDepense"))
        return false;
    // Amounts are in cents: the service may write them another way ("5" for "5.00").
    return sameNumberText(record.montantDepense.value_or(QString()),
                          formValue(sent, QStringLiteral("montantDepense")).value_or(QString()), 0.004);
}

std::optional<CreationLook> DepenseModel::creationLook(const FormFields &sent) const
{
    // Only the license is carried over from the sent form, and the empty search asks for the list.
    // Each record is tested with looksLikeCreation, named by its id, and described as its text
    // followed by its day.
    const FormFields search = {{QStringLiteral("license"), formValue(sent, QStringLiteral("license")).value_or(QString())},
                               {QStringLiteral("search"), QString()}};
    return creationLookIn<DepenseInfo>(
        QString::fromLatin1(kSearchDepenseScript), search,
        [sent](const DepenseInfo &record) { return looksLikeCreation(sent, record); },
        [](const DepenseInfo &record) { return record.idDepense.value_or(QString()); },
        [](const DepenseInfo &record) -> QString {
            // "Essence (40.00) le 2026-12-16"
            return record.toString() + QStringLiteral(" le ") + record.dateDepense.value_or(QString()).left(10);
        },
        {});
}

void DepenseModel::recordMade(const QString &id)
{
    // The next save sends this id, so it updates the expense that was just made instead of
    // creating another.
    m_idDepense = id;
    m_title = QString::fromUtf8(DepenseTexts::kTitleEdit);
}

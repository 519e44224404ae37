#include "expenses_exports/depenseModel.h"

#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

const QString kZero = QStringLiteral("0.00");

// Rounding to the cent: the fixed-point text with two decimals read back.
double round2(double value)
{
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
NumberRule ruleOf(QString DepenseForm::*field)
{
    return field == &DepenseForm::distanceKm ? kDistance : kSignedMoney;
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

} // namespace

DepenseModel::DepenseModel(const QString &idDepense, const QString &licenseKey, const ParamAppInfo &params,
                           const QDate &today)
    : m_idDepense(idDepense)
    , m_licenseKey(licenseKey)
    , m_params(params)
    , m_today(today.toString(QStringLiteral("yyyy-MM-dd")))
{
    if (needsLoad()) {
        m_title = QString::fromUtf8(DepenseTexts::kTitleEdit);
        return;
    }
    form.montant = kZero;
    form.montantTotal = kZero;
    form.tvq = kZero;
    form.tps = kZero;
    form.distanceKm = kZero;
    form.dateDepense = m_today;
    form.pointDepart = m_params.adresseInitiale.value_or(QString());
    m_title = QString::fromUtf8(DepenseTexts::kTitleNew);
}

FormFields DepenseModel::categoriesRequest() const
{
    return {{QStringLiteral("license"), m_licenseKey}};
}

FormFields DepenseModel::loadRequest() const
{
    return {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idDepense"), m_idDepense}};
}

void DepenseModel::applyLoad(const DepenseInfo &record)
{
    form.dateDepense = record.dateDepense.value_or(QString());
    form.montant = getMoneyFormat(record.montantDepense);
    form.montantTotal = getMoneyFormat(record.montantTotal);
    form.tps = getMoneyFormat(record.montantTps);
    form.tvq = getMoneyFormat(record.montantTvq);
    form.distanceKm = getMoneyFormat(record.km);
    form.descDepense = record.descDepense.value_or(QString());
    form.pointDepart = record.adresseDep.value_or(QString());
    form.pointArrivee = record.adresseDest.value_or(QString());
    form.refNum = record.refNum.value_or(QString());
    if (record.retourDomicile == QLatin1String("1"))
        form.retourDomicile = true;
    loading = false;
    modified = false;
}

void DepenseModel::formatNumbers()
{
    for (QString DepenseForm::*field : kNumbers)
        form.*field = formatted(form.*field, ruleOf(field));
}

bool DepenseModel::numbersReadable() const
{
    for (QString DepenseForm::*field : kNumbers) {
        if (!readable(form.*field, ruleOf(field)))
            return false;
    }
    return true;
}

QString DepenseModel::numberMessage(QString DepenseForm::*field) const
{
    if (!readable(form.*field, ruleOf(field)))
        return numberFieldMessage(form.*field, ruleOf(field));
    if (field == &DepenseForm::distanceKm || !numbersReadable())
        return QString();
    return amountsError();
}

void DepenseModel::addTaxes()
{
    if (!readable(form.montant))
        return;
    const double m = numberOf(getMoneyFormat(form.montant));
    const double tps = roundedTax(m, fixedExpenseTaxRates::kTps);
    const double tvq = roundedTax(m, fixedExpenseTaxRates::kTvq);
    form.montant = moneyOf(m);
    form.montantTotal = moneyOf(m + tps + tvq);
    form.tps = moneyOf(tps);
    form.tvq = moneyOf(tvq);
}

void DepenseModel::removeTaxes()
{
    if (!readable(form.montantTotal))
        return;
    const double t = numberOf(getMoneyFormat(form.montantTotal));
    form.montant = moneyOf(round2(t / fixedExpenseTaxRates::kOnePlusRates));
    addTaxes();
}

void DepenseModel::clearTps()
{
    form.tps = kZero;
    afterDeleteTaxe();
}

void DepenseModel::clearTvq()
{
    form.tvq = kZero;
    afterDeleteTaxe();
}

void DepenseModel::afterDeleteTaxe()
{
    if (!readable(form.montant) || !readable(form.tps) || !readable(form.tvq))
        return;
    form.montantTotal = moneyOf(numberOf(form.montant) + numberOf(form.tps) + numberOf(form.tvq));
}

bool DepenseModel::verifyMontants() const
{
    const double sum = numberOf(form.montant) + numberOf(form.tps) + numberOf(form.tvq);
    return numberOf(form.montantTotal) == round2(sum);
}

QString DepenseModel::amountsError() const
{
    return verifyMontants() ? QString() : QString::fromUtf8(DepenseTexts::kAmountsInconsistent);
}

bool DepenseModel::startDistance()
{
    distanceAller = 0.0;
    distanceRetour = 0.0;
    if (form.pointDepart.isEmpty() || form.pointArrivee.isEmpty()) {
        form.distanceKm = kZero;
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
    case Kind::Failed:
        // "Distance KM" keeps its value.
        if (!outcome.problem.isEmpty()) {
            toasts.append(outcome.problem);
            return toasts;
        }
        toasts.append(outcome.failure == DistanceMatrixOutcome::Failure::NoDistance
                          ? QString::fromUtf8(DepenseTexts::kNoDistance)
                          : QString::fromUtf8(kNoAnswerText));
        return toasts;
    case Kind::AddressRejected: {
        // "NOT_FOUND": one toast for each address it names (none when it names
        // neither); "INVALID_REQUEST": one toast, whichever lists are empty.
        const QString message = QString::fromUtf8(DepenseTexts::kInvalidAddress);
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
    distanceRetour = form.retourDomicile ? distance : 0.0;
    form.distanceKm = moneyOf(distanceAller + distanceRetour);
    return toasts;
}

QDate DepenseModel::datePickerStart(const QDate &today) const
{
    const QDate date = readServiceDay(QString(form.dateDepense + m_today).left(10));
    if (!date.isValid() || date < datePickerFirst() || date > datePickerLast())
        return today;
    return date;
}

void DepenseModel::setPickedDate(const QDate &date)
{
    form.dateDepense = date.toString(QStringLiteral("yyyy-MM-dd"));
    modified = true;
}

DepenseModel::SaveStep DepenseModel::prepareSave()
{
    if (!modified)
        return SaveStep::CloseCancelled;
    formatNumbers();
    // A number that holds none is refused before it completes another field.
    if (!numbersReadable())
        return SaveStep::Invalid;
    if (form.montantTotal == kZero && form.tps == kZero && form.tvq == kZero)
        form.montantTotal = form.montant;
    else if (form.montant == kZero && form.tps == kZero && form.tvq == kZero)
        form.montant = form.montantTotal;
    if (!verifyMontants())
        return SaveStep::Invalid;
    return SaveStep::Send;
}

FormFields DepenseModel::saveRequest() const
{
    return {
        {QStringLiteral("license"), m_licenseKey},
        {QStringLiteral("idDepense"), m_idDepense},
        {QStringLiteral("retourDom"), form.retourDomicile ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("descDepense"), form.descDepense},
        {QStringLiteral("idCatDepense"), QStringLiteral("0")},
        {QStringLiteral("dateDepense"), form.dateDepense},
        {QStringLiteral("montantDepense"), form.montant},
        {QStringLiteral("montantTotalDepense"), form.montantTotal},
        {QStringLiteral("tpsDepense"), form.tps},
        {QStringLiteral("tvqDepense"), form.tvq},
        {QStringLiteral("adresseDep"), form.pointDepart},
        {QStringLiteral("adresseDest"), form.pointArrivee},
        {QStringLiteral("refNum"), form.refNum},
        {QStringLiteral("km"), form.distanceKm},
    };
}

DepenseModel::SaveReply DepenseModel::saveReply(const QString &answerText)
{
    switch (saveStatus(answerText)) {
    case SaveStatus::Success:
        return {true, QString()};
    case SaveStatus::Duplicate:
        return {false, QString::fromUtf8(DepenseTexts::kDuplicate)};
    case SaveStatus::Failure:
        break;
    }
    return {false, saveFailureToast(answerText)};
}

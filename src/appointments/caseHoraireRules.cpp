/*
 * Turns a care service, an optional breed and the animal's own extras into the appointment's price
 * and minutes, and works out the amount beside the price from the two tax rates, each result as
 * formatted text.
 */
#include "appointments/caseHoraireRules.h"

#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

std::optional<QString> extraOf(const std::optional<RaceInfo> &race, RecordText RaceInfo::*field)
{
    if (!race)
        return std::nullopt;
    return (*race).*field;
}

// A flag counts as set unless it is exactly "0", so an absent flag reads as empty text and counts
// as set too.
bool stands(const RecordText &flag)
{
    return flag.value_or(QString()) != QLatin1String("0");
}

} // namespace

QString appointmentPrice(const SoinsInfo &soins, const std::optional<RaceInfo> &race, const QString &prixSup)
{
    double amount = recordNumber(soins.tarifExtra);
    if (!stands(soins.tarifAbsolu))
        amount = recordNumber(prixSup) + recordNumber(extraOf(race, &RaceInfo::tarifExtra)) + amount;
    return getMoneyFormat(numberText(amount));
}

QString appointmentMinutes(const SoinsInfo &soins, const std::optional<RaceInfo> &race, const QString &minSup)
{
    double hours = recordNumber(soins.soinsTempsExtra);
    if (!stands(soins.tempsAbsolu))
        hours = recordNumber(minSup) / 60 + recordNumber(extraOf(race, &RaceInfo::tempsExtra)) + hours;
    return getIntFormat(numberText(hours * 60));
}

std::optional<QString> amountBesidePrice(const QString &prix, const QString &tauxTPS, const QString &tauxTVQ)
{
    const std::optional<double> tps = readDecimal(tauxTPS);
    const std::optional<double> tvq = readDecimal(tauxTVQ);
    if (!tps || !tvq || !holdsNumber(prix, kSignedMoney))
        return std::nullopt;
    try {
        // Only when both rates are negative are the minus signs stripped before
        // calculateAvantTaxes sees them.
        if (*tps < 0 && *tvq < 0) {
            QString positiveTps = tauxTPS;
            QString positiveTvq = tauxTVQ;
            positiveTps.remove(QLatin1Char('-'));
            positiveTvq.remove(QLatin1Char('-'));
            return getMoneyFormat(numberText(calculateAvantTaxes(prix, positiveTps, positiveTvq)));
        }
        return getMoneyFormat(numberText(calculateApresTaxes(prix, tauxTPS, tauxTVQ)));
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

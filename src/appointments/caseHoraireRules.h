#pragma once

// The appointment's price, duration and taxes: what the chosen care service, the
// animal's breed and the animal's own extras make of the price and the minutes,
// and the amount that the salon's two rates give beside the typed price.
//
// Numbers of the service's records are read with a point or a comma; an absent
// or unreadable one counts as 0.

#include "records/raceInfo.h"
#include "records/soinsInfo.h"

#include <QString>

#include <optional>

// The price, as money text: the service's price alone when its "tarifAbsolu" is
// not "0", else the service's plus the breed's "tarifExtra" plus "prix sup".
// No breed counts as a breed without extras.
QString appointmentPrice(const SoinsInfo &soins, const std::optional<RaceInfo> &race, const QString &prixSup);

// The duration in whole minutes: the service's time alone when its "tempsAbsolu"
// is not "0", else "min. sup" / 60 plus the breed's "tempsExtra" plus the
// service's "soinsTempsExtra", in hours, times 60 rounded half away from zero.
QString appointmentMinutes(const SoinsInfo &soins, const std::optional<RaceInfo> &race, const QString &minSup);

// The amount shown beside the price ("Av Taxes"): when both rates are below zero
// prices include taxes and it is the price before taxes, price / (1 + |TPS| +
// |TVQ|), two decimals; otherwise the price with taxes, the price plus each tax
// rounded to the cent. Nothing when the price holds no number within its range or
// a rate is not a number.
std::optional<QString> amountBesidePrice(const QString &prix, const QString &tauxTPS, const QString &tauxTVQ);

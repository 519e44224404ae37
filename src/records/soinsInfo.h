#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A care service with its price and duration.
struct SoinsInfo
{
    RecordText idSoins;
    RecordText codeSoins;       // a breed's soins field lists such codes
    RecordText codeDisplay;
    RecordText soinsTempsExtra; // duration, decimal hours
    RecordText tarifExtra;      // price
    RecordText idEspece;
    RecordText nomEspece;
    RecordText toiletteurs;     // the groomers who give it
    RecordText descSoins;
    RecordText descSoinsWeb;
    RecordText nonUtilise;      // "1" when no longer used
    RecordText tarifAbsolu;     // "1" when its price is used alone
    RecordText tempsAbsolu;     // "1" when its duration is used alone
    RecordText dispoWeb;        // "1" when offered on the web
    RecordText allRaces;        // "1" for every breed of the species
    RecordText isExtra;
    RecordText idSoinsParent;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<SoinsInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<SoinsInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // codeDisplay + " " + descSoins; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const SoinsInfo &) const = default;
};

// The labels of a care-service menu, in the list's order: each service's
// codeDisplay; where another service shows the same, its code and description
// (toString()); where that is still alike, followed by its id.
QStringList soinsMenuLabels(const QList<SoinsInfo> &soins);

// The service of the list whose idSoins is `idSoins`, or none.
std::optional<SoinsInfo> soinsOfId(const QList<SoinsInfo> &soins, const QString &idSoins);

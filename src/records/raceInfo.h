#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A breed, of one size of one species.
struct RaceInfo
{
    RecordText idRace;
    RecordText idEspece;
    RecordText nomEspece;
    RecordText nomRaceFr;  // French name
    RecordText nomRaceEn;  // English name
    RecordText idTaille;
    RecordText nomTaille;
    RecordText codeTaille;
    RecordText tempsExtra; // extra time, decimal hours
    RecordText tarifExtra; // extra price
    RecordText actif;      // "1" active
    RecordText soins;      // codes of its care services, each as "[" + code + "]"

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<RaceInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<RaceInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const RaceInfo &) const = default;
};

// The first record whose idRace equals `idRace`, else the first record of the
// list; nothing only for an empty list.
std::optional<RaceInfo> findInRaceInfoList(const QList<RaceInfo> &list, const QString &idRace);

// The labels of a list of breeds, no two alike: a name that several breeds bear
// shows its species, then its id.
QStringList raceMenuLabels(const QList<RaceInfo> &races);

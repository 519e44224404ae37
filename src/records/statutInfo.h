#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An appointment status with its colour.
struct StatutInfo
{
    RecordText idStatut;
    RecordText statut;      // its name, shown in the legend
    RecordText couleur;     // a colour text
    RecordText descCouleur; // name of the colour
    RecordText ordre;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<StatutInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<StatutInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const StatutInfo &) const = default;
};

// The first record whose idStatut equals `idStatut`, else the first record of the
// list; nothing only for an empty list.
std::optional<StatutInfo> findInStatutInfoList(const QList<StatutInfo> &list, const QString &idStatut);

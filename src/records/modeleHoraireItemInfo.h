#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One slot of a weekly schedule template.
struct ModeleHoraireItemInfo
{
    RecordText idModeleHoraireItem;
    RecordText idModeleHoraire;
    RecordText typeCase;            // kind of the slot
    RecordText hreDebut;
    RecordText hreFin;
    RecordText jourSemaine;         // weekday, "0" to "6"

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<ModeleHoraireItemInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<ModeleHoraireItemInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const ModeleHoraireItemInfo &) const = default;
};

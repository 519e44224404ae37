#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A size of one species.
struct TailleInfo
{
    RecordText idTaille;
    RecordText taille;     // size name
    RecordText codeTaille;
    RecordText idEspece;
    RecordText espece;     // species name

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<TailleInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<TailleInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const TailleInfo &) const = default;
};

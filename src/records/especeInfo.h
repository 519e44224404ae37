#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A species.
struct EspeceInfo
{
    RecordText idEspece;
    RecordText nomEspece;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<EspeceInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<EspeceInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const EspeceInfo &) const = default;
};

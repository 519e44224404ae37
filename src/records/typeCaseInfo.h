#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A kind of unavailability slot.
struct TypeCaseInfo
{
    RecordText idTypeCase; // the kind's code
    RecordText typeCase;   // its name

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<TypeCaseInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<TypeCaseInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const TypeCaseInfo &) const = default;
};


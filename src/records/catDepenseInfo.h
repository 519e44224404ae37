#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An expense category.
struct CatDepenseInfo
{
    RecordText idCatDepense;
    RecordText descCatDepense;
    RecordText compteComptable;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<CatDepenseInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<CatDepenseInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // descCatDepense; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const CatDepenseInfo &) const = default;
};

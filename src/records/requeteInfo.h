#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A stored query of the export screen.
struct RequeteInfo
{
    RecordText idRequete;
    RecordText titreRequete; // shown as a kind of extraction
    RecordText descRequete;
    RecordText requeteSql;   // text of the query
    RecordText colEntetes;   // header line of the CSV file
    RecordText param1;
    RecordText param2;
    RecordText param3;
    RecordText param4;
    RecordText param5;
    RecordText param6;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<RequeteInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<RequeteInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const RequeteInfo &) const = default;
};


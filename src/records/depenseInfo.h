#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An expense.
struct DepenseInfo
{
    RecordText idDepense;
    RecordText descDepense;
    RecordText dateDepense;
    RecordText idCatDepense;
    RecordText montantDepense; // amount before taxes
    RecordText montantTps;
    RecordText montantTvq;
    RecordText montantTotal;
    RecordText adresseDep;     // starting address
    RecordText adresseDest;    // destination address
    RecordText retourDomicile; // "1" round trip
    RecordText km;             // distance in kilometres
    RecordText refNum;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<DepenseInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<DepenseInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // descDepense + " (" + montantDepense + ")"; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const DepenseInfo &) const = default;
};

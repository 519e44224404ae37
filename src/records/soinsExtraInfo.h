#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An extra of one appointment.
struct SoinsExtraInfo
{
    RecordText idSoinsExtra;
    RecordText idCaseHoraire;     // the appointment
    RecordText descSoinsExtra;
    RecordText codeSoinsExtra;
    RecordText montantSoinsExtra;
    RecordText dureeSoinsExtra;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<SoinsExtraInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<SoinsExtraInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // codeSoinsExtra + " " + descSoinsExtra; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const SoinsExtraInfo &) const = default;
};

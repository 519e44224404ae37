#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A groomer.
struct ToiletteurInfo
{
    RecordText idToiletteur;
    RecordText prenomToiletteur;    // the name shown in menus and columns
    RecordText nomToiletteur;
    RecordText telMaison;
    RecordText telCell;
    RecordText courriel;
    RecordText blocHoraire;
    RecordText actif;
    RecordText idSalon;
    RecordText tailles;             // read and written under "Tailles"
    RecordText codeToiletteur;
    RecordText codeSoinsToiletteur;
    RecordText dispoWebToiletteur;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<ToiletteurInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<ToiletteurInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const ToiletteurInfo &) const = default;
};

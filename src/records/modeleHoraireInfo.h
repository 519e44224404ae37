#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A weekly schedule template: start and end hours per weekday, Sunday first.
struct ModeleHoraireInfo
{
    RecordText idModeleHoraire;
    RecordText nomModele;
    RecordText idToiletteur;
    RecordText prenomToiletteur;
    RecordText nomToiletteur;
    RecordText typeModele;
    RecordText descModeleFr;
    RecordText hreDebutDim;
    RecordText hreFinDim;
    RecordText hreDebutLun;
    RecordText hreFinLun;
    RecordText hreDebutMar;
    RecordText hreFinMar;
    RecordText hreDebutMer;
    RecordText hreFinMer;
    RecordText hreDebutJeu;
    RecordText hreFinJeu;
    RecordText hreDebutVen;
    RecordText hreFinVen;
    RecordText hreDebutSam;
    RecordText hreFinSam;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<ModeleHoraireInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<ModeleHoraireInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const ModeleHoraireInfo &) const = default;
};

// The idModeleHoraire of the first record whose nomModele equals `nomModele` (exact,
// case-sensitive), or "0" when none does. A record lacking either field
// never matches.
QString getIdModeleHoraireInList(const QList<ModeleHoraireInfo> &list, const QString &nomModele);

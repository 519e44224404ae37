#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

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

// The labels of a template menu, in the list's order: each template's name;
// where another template (or one of the `taken` labels) shows the same, its
// name and its groomer's; where that is still alike, followed by its id.
QStringList templateMenuLabels(const QList<ModeleHoraireInfo> &templates, const QStringList &taken = {});

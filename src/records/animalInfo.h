#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An animal of a client.
struct AnimalInfo
{
    RecordText idAnimal;
    RecordText idClient;
    RecordText nomAnimal;
    RecordText idRace;
    RecordText nomRace;
    RecordText idEspece;
    RecordText nomEspece;
    RecordText soinsTempsExtra;    // extra time, decimal hours
    RecordText tarifExtra;         // extra price
    RecordText codeDifficulte;
    RecordText codeDegriffe;
    RecordText dateRappel;         // date of the next reminder
    RecordText rappelAutorise;
    RecordText rappelAEnvoyer;
    RecordText toiletteurPref;     // preferred groomer
    RecordText note;
    RecordText tempsEstime;
    RecordText tarifEstime;
    RecordText actif;
    RecordText anniversaireAnimal;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<AnimalInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<AnimalInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // nomAnimal + " (" + nomRace + ")"; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const AnimalInfo &) const = default;
};

// The labels of an animal menu, in the list's order: each animal's name; where
// another animal shows the same, its name and breed (toString()); where that is
// still alike, followed by its id.
QStringList animalMenuLabels(const QList<AnimalInfo> &animals);

#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One row of the joined client-and-animal search. A row whose fields are all
// empty texts means that no client is chosen.
struct AnimalClientInfo
{
    RecordText idClient;
    RecordText prenomClient;
    RecordText nomClient;
    RecordText telMaison;
    RecordText telCell;
    RecordText tel;                // the phone to show
    RecordText noteClient;         // first note of the client
    RecordText courriel;
    RecordText actif;
    RecordText adresseDep;
    RecordText noteClient2;
    RecordText noteClient3;
    RecordText noteClient4;
    RecordText anniversaireClient;
    RecordText idAnimal;
    RecordText nomAnimal;
    RecordText idRace;
    RecordText nomRace;
    RecordText idEspece;
    RecordText nomEspece;
    RecordText toiletteurPref;
    RecordText noteAnimal;
    RecordText tempsEstime;
    RecordText tarifEstime;
    RecordText anniversaireAnimal;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<AnimalClientInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<AnimalClientInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // The row meaning "no client chosen": every field an empty text.
    static AnimalClientInfo noClientChosen();

    bool operator==(const AnimalClientInfo &) const = default;
};

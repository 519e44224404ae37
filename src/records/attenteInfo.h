#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An entry of the waiting list.
struct AttenteInfo
{
    RecordText idAttente;
    RecordText idToiletteur;     // groomer asked for
    RecordText idAnimal;
    RecordText idClient;
    RecordText idSoins;          // care service asked for
    RecordText prenomToiletteur;
    RecordText dateInscription;  // date of the entry on the list
    RecordText noteDispo;        // the client's availability
    RecordText codeDisplay;
    RecordText codeSoins;
    RecordText descSoins;
    RecordText nomRace;
    RecordText nomAnimal;
    RecordText prenomClient;
    RecordText nomClient;
    RecordText telMaison;
    RecordText telCell;
    RecordText courriel;
    RecordText adresse;
    RecordText tarifEstime;
    RecordText tempsEstime;
    RecordText noteClient1;
    RecordText noteClient2;
    RecordText noteClient3;
    RecordText noteClient4;
    RecordText tel;              // the phone to show
    RecordText statut;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<AttenteInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<AttenteInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // prenomClient + " " + nomClient; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const AttenteInfo &) const = default;
};

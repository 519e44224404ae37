#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A client of the salon.
struct ClientInfo
{
    RecordText idClient;
    RecordText prenomClient;
    RecordText nomClient;
    RecordText telMaison;
    RecordText telCell;
    RecordText note;           // first note
    RecordText courriel;
    RecordText codeSMS;
    RecordText actif;          // "1" active, "0" inactive
    RecordText creePar;        // who created the record
    RecordText dateCreation;
    RecordText rappelAutorise; // "1" when reminders may be sent
    RecordText adresseDep;     // postal address, the destination of routes
    RecordText note2;
    RecordText note3;
    RecordText note4;
    RecordText anniversaire;   // birthday
    RecordText animaux;        // the client's animals, as one text
    RecordText disableWeb;
    RecordText balance;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<ClientInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<ClientInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // prenomClient + " " + nomClient; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const ClientInfo &) const = default;
};

// The first record whose idClient equals `idClient`, else the first record of the
// list; nothing only for an empty list.
std::optional<ClientInfo> findInClientInfoList(const QList<ClientInfo> &list, const QString &idClient);

#pragma once

// The records the waiting-list entry editor's tests answer with: the client,
// animals, breeds and care services of the appointment editor's tests, and one
// waiting-list entry of that client.

#include "../appointments/appointmentData.h"

#include "clients/attenteModel.h"

namespace AttenteData {

using namespace AppointmentData;

// The entry 7: Hélène Tremblay's Rex, for Marc, for "TOIL".
inline QJsonObject attente7()
{
    return {{"idAttente", "7"},          {"idToiletteur", "2"},         {"prenomToiletteur", "Marc"},
            {"idClient", "12"},          {"idAnimal", "21"},            {"idSoins", "31"},
            {"prenomClient", "Hélène"},  {"nomClient", "Tremblay"},     {"telCell", "5145551234"},
            {"telMaison", "4505550000"}, {"adresse", "1 rue du Lac"},   {"courriel", "h@x.ca"},
            {"noteClient1", "n1"},       {"noteDispo", "les mardis"},   {"codeDisplay", "TOIL"},
            {"nomAnimal", "Rex"},        {"nomRace", "Caniche"},        {"dateInscription", "2024-02-01"}};
}

inline QStringList groomerNames()
{
    return {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Tous")};
}

inline QStringList groomerIds()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1001")};
}

// The opener's client list: Éloïse Gagnon alone.
inline QList<ClientInfo> openersClients()
{
    return {*ClientInfo::fromJson(client13())};
}

inline ParamAppInfo attenteParameters()
{
    ParamAppInfo p = parameters();
    p.afficherAdresse = QStringLiteral("1");
    return p;
}

// The 19 field names of the save, in order.
inline QStringList saveFieldNames()
{
    return {"license",   "idAttente", "idAnimal",   "idRace",   "nomAnimal",    "noteAnimal", "soinsTempsExtra",
            "tarifExtra", "idClient", "prenomClient", "nomClient", "telMaison",  "telCell",    "noteClient",
            "courriel",  "adresseDep", "idToiletteur", "noteDispo", "idSoins"};
}

} // namespace AttenteData

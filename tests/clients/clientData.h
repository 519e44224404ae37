/*
 * Inline helpers build the client editor's canned answers. client12() is the client object.
 * animals() and appointments() each pack two records into compact JSON arrays through json().
 * parameters() fills a ParamAppInfo with the salon's texts, tax numbers and note labels.
 * groomerNames() and groomerIds() are parallel lists, where the same index pairs a name with its
 * id.
 */
#pragma once

// The records the client editor's tests answer with: one client, two animals,
// two appointments and the salon's parameters.

#include "records/paramAppInfo.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ClientData {

inline QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

inline QJsonObject client12()
{
    // note3 is left empty so one of the four notes is blank, and adresseDep holds a newline
    // between street and city.
    return {{"idClient", "12"},          {"prenomClient", "Éloïse"},      {"nomClient", "Côté"},
            {"telMaison", "5145550101"}, {"telCell", "5145550199"},       {"courriel", "eloise.cote@exemple.ca"},
            {"anniversaire", "1985-03-07"}, {"adresseDep", "12 rue des Érables\nLaval"},
            {"note", "Paie comptant"},   {"note2", "Allergie"},          {"note3", ""},
            {"note4", "Préfère le matin"}, {"actif", "1"},                {"disableWeb", "1"}};
}

inline QJsonObject animal(const QString &id, const QString &name, const QString &race)
{
    // idClient is fixed at "12", which ties each animal to client12().
    return {{"idAnimal", id}, {"idClient", "12"}, {"nomAnimal", name}, {"nomRace", race}, {"actif", "1"}};
}

inline QByteArray animals()
{
    return json({animal("42", "Filou", "Caniche"), animal("43", "Bijou", QString::fromUtf8("Bichon Frisé"))});
}

inline QJsonObject appointment(const QString &id, const QString &telCell, const QString &courriel)
{
    // nomClient carries HTML tags and noteRDV a newline. prixFinal matches prixAvTx plus both
    // taxes: 75 + 3.75 + 7.48125 = 86.23125, shown as 86.2.
    return {{"idCaseHoraire", id},         {"idClient", "12"},          {"dateJour", "2027-03-05"},
            {"hreDebut", "13.5"},          {"descSoins", "Bain & coupe"}, {"codeSoins", "BC"},
            {"couleur", "#FF2196F3"},      {"nomAnimal", "Filou"},      {"prenomClient", "Éloïse"},
            {"nomClient", "<b>Côté</b>"},  {"prenomToiletteur", "Julie"}, {"nomToiletteur", "Tremblay"},
            {"idToiletteur", "3"},         {"noteRDV", "Gentil\nMord un peu"}, {"prixFinal", "86.2"},
            {"prixAvTx", "75"},            {"tauxTPS", "0.05"},         {"tauxTVQ", "0.09975"},
            {"telCell", telCell},          {"courriel", courriel},      {"typeCase", "1"}};
}

inline QByteArray appointments()
{
    // Appointment 502 gets an empty telCell and courriel, so only 501 has contact details.
    return json({appointment("501", "5145550199", "eloise.cote@exemple.ca"), appointment("502", "", "")});
}

inline ParamAppInfo parameters()
{
    ParamAppInfo param;
    param.nomSalon = QStringLiteral("Salon Éden");
    // The v-prefixed words in these texts follow the record field names, as vNomSalon does
    // nomSalon and vNomAnimal does nomAnimal.
    param.msgConfirmation = QStringLiteral("vNomSalon: RDV de vNomAnimal vRDV");
    param.msgTermine = QStringLiteral("vNomAnimal est prêt");
    param.msgRappel = QStringLiteral("Il est temps de prendre RDV pour vNomAnimal");
    param.htmlReceipt = QStringLiteral("<h1>vNomSalon</h1><p>vPrenomClient vNomClient</p><p>vNoteRdv</p>"
                                       "<p>#vNoFacture vSoins vMontantTotal vNoTps vMontantTps vNoTvq vMontantTvq "
                                       "vGrandTotal</p>");
    param.urlLogo = QStringLiteral("https://exemple.ca/logo.png");
    param.noTPS = QStringLiteral("123456789");
    param.noTVQ = QStringLiteral("987654321");
    param.labelNote1 = QStringLiteral("Paiement");
    param.labelNote2 = QStringLiteral("Santé");
    param.labelNote3 = QStringLiteral("Divers");
    param.labelNote4 = QStringLiteral("Horaire");
    return param;
}

inline QStringList groomerNames()
{
    return {"Julie", "Marc", "Tous"};
}

inline QStringList groomerIds()
{
    // The ids line up by position with groomerNames(): Julie is 3, Marc is 4 and Tous is 1001. The
    // appointments' idToiletteur "3" therefore pairs with Julie.
    return {"3", "4", "1001"};
}

} // namespace ClientData

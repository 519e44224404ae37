/*
 * Inline helpers build canned server answers. race() shapes one breed object, races() packs three
 * breeds into one compact JSON array through json(), animal42() gives the animal record, and
 * groomerNames() gives the groomer list.
 */
#pragma once

// The records the animal editor's tests answer with: three breeds and one animal.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace AnimalData {

inline QByteArray json(const QJsonArray &array)
{
    // Compact output carries no indentation or newlines.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

inline QJsonObject race(const QString &id, const QString &name, const QString &tempsExtra, const QString &tarifExtra)
{
    // Every value is a string, even the numbers. idEspece and actif are fixed at "1" for each
    // breed.
    return {{"idRace", id}, {"nomRaceFr", name}, {"tempsExtra", tempsExtra}, {"tarifExtra", tarifExtra},
            {"idEspece", "1"}, {"actif", "1"}};
}

inline QByteArray races()
{
    // fromUtf8 decodes the accented breed name from the source bytes.
    return json({race("5", QString::fromUtf8("Bichon Frisé"), "0.25", "5"), race("7", "Caniche", "0.75", "10"),
                 race("9", "Caniche nain", "0.5", "8")});
}

inline QJsonObject animal42()
{
    // The idRace "7" and nomRace here match the Caniche breed in races().
    return {{"idAnimal", "42"},          {"idClient", "12"},       {"nomAnimal", "Filou"},
            {"idRace", "7"},             {"nomRace", "Caniche"},   {"soinsTempsExtra", "0.5"},
            {"tarifExtra", "4"},         {"dateRappel", "2025-06-01 00:00:00"},
            {"rappelAutorise", "1"},     {"rappelAEnvoyer", "0"},  {"toiletteurPref", "Julie"},
            {"note", "Mord"},            {"tempsEstime", "1.5"},   {"tarifEstime", "60"},
            {"actif", "1"},              {"anniversaireAnimal", "2019-04-02"}};
}

inline QStringList groomerNames()
{
    return {"Julie", "Marc", "Tous"};
}

} // namespace AnimalData

#pragma once

// The records the appointment editor's tests answer with: a client with two
// animals and the service's new-animal entry, two breeds, two care services and
// one appointment of that client.

#include "appointments/caseHoraireModel.h"
#include "appointments/bookingPart.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace AppointmentData {

inline QByteArray json(const QList<QJsonObject> &rows)
{
    QJsonArray array;
    for (const QJsonObject &row : rows)
        array.append(row);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

inline QJsonObject client12()
{
    return {{"idClient", "12"},       {"prenomClient", "Hélène"},  {"nomClient", "Tremblay"},
            {"telMaison", "4505550000"}, {"telCell", "5145551234"}, {"note", "n1"},
            {"note2", "n2"},          {"note3", ""},               {"note4", "n4"},
            {"courriel", "h@x.ca"},   {"adresseDep", "1 rue du Lac"}, {"animaux", "Rex, Mia"}};
}

inline QJsonObject client13()
{
    return {{"idClient", "13"}, {"prenomClient", "Éloïse"}, {"nomClient", "Gagnon"},
            {"telMaison", ""},  {"telCell", "4385550101"},  {"animaux", "Mia"}};
}

inline QByteArray clients() { return json({client12(), client13()}); }

// Marc Tremblay, of Hélène's last name and phones.
inline QJsonObject client14()
{
    return {{"idClient", "14"}, {"prenomClient", "Marc"}, {"nomClient", "Tremblay"},
            {"telMaison", "4505550000"}, {"telCell", "5145551234"}, {"animaux", "Filou"}};
}

// Two clients of one last name and one pair of phones, and one client of her own.
inline QByteArray namesakeClients() { return json({client12(), client13(), client14()}); }

// A client field left on a name or number, by a click elsewhere or by Enter,
// and the message under it: rows of namesakes (nothing filled, the message) and
// of one client (filled, none).
template<class Field>
void namesakeClientRows()
{
    QTest::addColumn<bool>("enter"); // the field is left by Enter, not by a click elsewhere
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled"); // the form client id after leaving the field
    QTest::addColumn<QString>("message");
    const QString name = QString::fromUtf8(kAmbiguousClientName);
    const QString number = QString::fromUtf8(kAmbiguousClientPhone);
    const auto row = [](const char *rowName, Field field, const char *text, const char *filled, const QString &message) {
        for (const bool enter : {false, true}) {
            QTest::newRow(qPrintable(QString::fromUtf8(rowName) + (enter ? QStringLiteral(", Enter") : QString())))
                << enter << int(field) << QString::fromUtf8(text) << QString::fromLatin1(filled) << message;
        }
    };
    row("last name of two", Field::ClientSearch, "Tremblay", "0", name);
    row("last name of two, folded", Field::ClientSearch, "TREMBLAY", "0", name);
    row("last name of one", Field::ClientSearch, "gagnon", "13", QString());
    row("fixe of two", Field::TelMaison, "4505550000", "0", number);
    row("cellulaire of two", Field::TelCell, "5145551234", "0", number);
    row("cellulaire of one", Field::TelCell, "4385550101", "13", QString());
}

inline QByteArray animals()
{
    return json({
        {{"idAnimal", "21"}, {"idClient", "12"}, {"nomAnimal", "Rex"}, {"nomRace", "Caniche"}, {"note", "mord"},
         {"toiletteurPref", "Julie"}, {"tarifExtra", "5"}, {"soinsTempsExtra", "0.25"}},
        {{"idAnimal", "22"}, {"idClient", "12"}, {"nomAnimal", "Mia"}, {"nomRace", "Bichon Frisé"}, {"note", ""},
         {"toiletteurPref", "Marc"}, {"tarifExtra", "0"}, {"soinsTempsExtra", "0"}},
        {{"idAnimal", "0"}, {"idClient", "12"}, {"nomAnimal", "Nouvel animal"}, {"nomRace", ""},
         {"tarifExtra", "0"}, {"soinsTempsExtra", "0"}},
    });
}

// A client with two cats of one name, told apart by their breeds.
inline QByteArray namesakeAnimalList()
{
    return json({
        {{"idAnimal", "21"}, {"idClient", "12"}, {"nomAnimal", "Rex"}, {"nomRace", "Caniche"}, {"note", "mord"},
         {"tarifExtra", "5"}, {"soinsTempsExtra", "0.25"}},
        {{"idAnimal", "24"}, {"idClient", "12"}, {"nomAnimal", "Minou"}, {"nomRace", "Caniche"}, {"note", "le gris"},
         {"tarifExtra", "2"}, {"soinsTempsExtra", "0"}},
        {{"idAnimal", "25"}, {"idClient", "12"}, {"nomAnimal", "Minou"}, {"nomRace", "Bichon Frisé"},
         {"note", "le blanc"}, {"tarifExtra", "7"}, {"soinsTempsExtra", "0.5"}},
        {{"idAnimal", "0"}, {"idClient", "12"}, {"nomAnimal", "Nouvel animal"}, {"nomRace", ""},
         {"tarifExtra", "0"}, {"soinsTempsExtra", "0"}},
    });
}

// What the animal menu shows for them.
inline QStringList namesakeAnimalLabels()
{
    return {QStringLiteral("Rex"), QStringLiteral("Minou (Caniche)"), QString::fromUtf8("Minou (Bichon Frisé)"),
            QStringLiteral("Nouvel animal")};
}

inline QByteArray races()
{
    return json({
        {{"idRace", "3"}, {"nomRaceFr", "Caniche"}, {"tempsExtra", "0.5"}, {"tarifExtra", "10"}},
        {{"idRace", "4"}, {"nomRaceFr", "Bichon Frisé"}, {"tempsExtra", "0.25"}, {"tarifExtra", "5"}},
    });
}

// Two breeds of one name in two species, the cat's first, and a breed of its
// own name.
inline QByteArray namesakeRaces()
{
    return json({
        {{"idRace", "9"}, {"nomRaceFr", "Caniche"}, {"nomEspece", "Chat"}, {"tempsExtra", "0"}, {"tarifExtra", "20"}},
        {{"idRace", "3"}, {"nomRaceFr", "Caniche"}, {"nomEspece", "Chien"}, {"tempsExtra", "0.5"}, {"tarifExtra", "10"}},
        {{"idRace", "4"}, {"nomRaceFr", "Bichon Frisé"}, {"nomEspece", "Chien"}, {"tempsExtra", "0.25"},
         {"tarifExtra", "5"}},
    });
}

// The client's animals, Rex being the dog's Caniche (3).
inline QByteArray namesakeRaceAnimals()
{
    return json({
        {{"idAnimal", "21"}, {"idClient", "12"}, {"nomAnimal", "Rex"}, {"idRace", "3"}, {"nomRace", "Caniche"},
         {"note", "mord"}, {"tarifExtra", "5"}, {"soinsTempsExtra", "0.25"}},
        {{"idAnimal", "0"}, {"idClient", "12"}, {"nomAnimal", "Nouvel animal"}, {"nomRace", ""},
         {"tarifExtra", "0"}, {"soinsTempsExtra", "0"}},
    });
}

// The rows of a table of namesake breeds: two "Caniche", `first` listed before
// `second` (the loaded animal's), and `unique` the one "Bichon Frisé"; with the
// total each row gives (picked first, picked second, typed unique, loaded).
// With an `editor`, the rows are named after it, which leads each of them
// (the caller added its column first).
inline void addNamesakeBreedRowsOf(const QString &first, const QString &second, const QString &unique,
                                   const QStringList &totals, const QString &editor = QString())
{
    auto row = [&editor](const char *name) -> QTestData & {
        if (editor.isEmpty())
            return QTest::newRow(name);
        return QTest::newRow(qPrintable(editor + QStringLiteral(": ") + QString::fromUtf8(name))) << editor;
    };
    row("picked first") << first << "Caniche" << first << totals.at(0);
    row("picked second") << second << "Caniche" << second << totals.at(1);
    row("typed part, Enter") << "enter" << "cani" << first << totals.at(0);
    row("typed part, left") << "" << "cani" << first << totals.at(0);
    row("typed unique") << "" << QString::fromUtf8("Bichon Frisé") << unique << totals.at(2);
    row("typed ambiguous") << "" << "caniche" << "" << "";
    row("loaded keeps its own") << "" << "" << second << totals.at(3);
}

inline void addNamesakeBreedColumns()
{
    QTest::addColumn<QString>("picked"); // the idRace picked in the suggestions, "" for none, "enter" for the Enter key
    QTest::addColumn<QString>("typed");  // "" leaves the loaded breed
    QTest::addColumn<QString>("idRace"); // "" for a refused save
    QTest::addColumn<QString>("total");  // "" where the form has no price
}

inline void addNamesakeBreedRows(const QString &first, const QString &second, const QString &unique,
                                 const QStringList &totals = {QString(), QString(), QString(), QString()})
{
    addNamesakeBreedColumns();
    addNamesakeBreedRowsOf(first, second, unique, totals);
}

// "Race" as the user leaves it: the breed picked in the suggestions (if any),
// its text typed (then Enter for a `picked` of "enter"), the field left;
// nothing for an empty `typed`.
template<class Model>
void typeBreed(Model &model, const QString &picked, const QString &typed)
{
    if (typed.isEmpty())
        return;
    model.setFocused(Model::Field::Race, true);
    const bool enter = picked == QLatin1String("enter");
    if (!picked.isEmpty() && !enter)
        model.onRacePicked(*findInRaceInfoList(model.races(), picked));
    model.editText(Model::Field::Race, typed);
    if (enter)
        model.onRaceSubmitted();
    model.setFocused(Model::Field::Race, false);
}

inline QByteArray soins()
{
    return json({
        {{"idSoins", "31"}, {"codeDisplay", "TOIL"}, {"tarifExtra", "45"}, {"soinsTempsExtra", "1.25"},
         {"tarifAbsolu", "0"}, {"tempsAbsolu", "0"}},
        {{"idSoins", "32"}, {"codeDisplay", "PENS"}, {"tarifExtra", "30"}, {"soinsTempsExtra", "2"},
         {"tarifAbsolu", "1"}, {"tempsAbsolu", "1"}},
    });
}

// Two care services shown as "T", each with its own price and time (used
// alone), and a third service of its own code.
inline QByteArray namesakeSoins()
{
    return json({
        {{"idSoins", "2"}, {"codeDisplay", "T"}, {"descSoins", "Toilettage"}, {"tarifExtra", "75"},
         {"soinsTempsExtra", "1"}, {"tarifAbsolu", "1"}, {"tempsAbsolu", "1"}},
        {{"idSoins", "5"}, {"codeDisplay", "B"}, {"descSoins", "Bain"}, {"tarifExtra", "30"},
         {"soinsTempsExtra", "0.5"}, {"tarifAbsolu", "1"}, {"tempsAbsolu", "1"}},
        {{"idSoins", "11"}, {"codeDisplay", "T"}, {"descSoins", "Toilettage de luxe"}, {"tarifExtra", "99"},
         {"soinsTempsExtra", "1.5"}, {"tarifAbsolu", "1"}, {"tempsAbsolu", "1"}},
    });
}

// What the "Soins" menu shows for them.
inline QStringList namesakeSoinsLabels()
{
    return {QStringLiteral("T Toilettage"), QStringLiteral("B"), QStringLiteral("T Toilettage de luxe")};
}

// The rows of the namesake services: the service of the loaded record (none:
// a new record), the menu entry chosen (-1: none), and what the save sends;
// each for every editor of `editors` (the first column, the row named after
// it), the rows of a new record for those of `withNew` only.
inline void addNamesakeSoinsRows(const QStringList &editors, const QStringList &withNew)
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("recordSoins"); // the record's idSoins, "" for a new record
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("prix");    // "" where the record's own price stays
    QTest::addColumn<QString>("minutes"); // the same for the minutes
    QTest::addColumn<QString>("idSoins");
    for (const QString &editor : editors) {
        auto row = [&editor](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(editor + QStringLiteral(": ") + QString::fromUtf8(name))) << editor;
        };
        if (withNew.contains(editor)) {
            row("new, the second T chosen") << "" << 2 << "T Toilettage de luxe" << "99.00" << "90" << "11";
            row("new, the first T chosen") << "" << 0 << "T Toilettage" << "75.00" << "60" << "2";
        }
        row("the record's second T, a note typed") << "11" << -1 << "T Toilettage de luxe" << "" << "" << "11";
        row("the record's first T, a note typed") << "2" << -1 << "T Toilettage" << "" << "" << "2";
        row("the record's second T, the first chosen") << "11" << 0 << "T Toilettage" << "75.00" << "60" << "2";
        row("the record's first T, the second chosen") << "2" << 2 << "T Toilettage de luxe" << "99.00" << "90"
                                                       << "11";
    }
}

inline QJsonObject appointment501()
{
    return {{"idCaseHoraire", "501"}, {"typeCase", "1"},        {"idClient", "12"},
            {"prenomClient", "Hélène"}, {"nomClient", "Tremblay"}, {"telCell", "5145551234"},
            {"telMaison", ""},        {"adresseDep", "1 rue du Lac"}, {"courriel", "h@x.ca"},
            {"noteClient", "n1"},     {"noteClient2", "n2"},     {"noteClient3", ""},
            {"noteClient4", ""},      {"nomAnimal", "Rex"},      {"tarifExtra", "5"},
            {"soinsTempsExtra", "0.25"}, {"prenomToiletteur", "Marc"}, {"idToiletteur", "2"},
            {"dateJour", "2024-03-05"}, {"hreDebut", "9.5"},      {"hreFin", "10.25"},
            {"codeDisplay", "TOIL"},  {"descSoins", "Toilettage"}, {"noteRDV", "rdv"},
            {"prixFinal", "60"},      {"prixAvTx", "68.99"},     {"idSoins", "31"},
            {"tauxTPS", "0.07"},      {"tauxTVQ", "0.08"}};
}

inline ParamAppInfo parameters(const char *tps = "0.05", const char *tvq = "0.09975")
{
    ParamAppInfo p;
    if (tps)
        p.tauxTPS = QString::fromLatin1(tps);
    if (tvq)
        p.tauxTVQ = QString::fromLatin1(tvq);
    p.labelNote1 = QStringLiteral("Note client");
    p.labelNote2 = QStringLiteral("Note 2");
    p.labelNote3 = QStringLiteral("Note 3");
    p.labelNote4 = QStringLiteral("Note 4");
    return p;
}

// Two groomers named Sophie, Sophie Tremblay (1) and Sophie Gagnon (4), with
// Marc (2): the groomer of the loaded record, the one chosen, what the editor
// shows and the idToiletteur its save sends (empty: refused).
inline QStringList namesakeGroomerNames()
{
    return {QStringLiteral("Sophie Tremblay"), QStringLiteral("Marc"), QStringLiteral("Sophie Gagnon"),
            QStringLiteral("Tous")};
}

inline QStringList namesakeGroomerIds()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1001")};
}

// The rows, each once for every editor of `editors` (the first column, the
// row named after it).
inline void addNamesakeGroomerRows(const QStringList &editors)
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("recordGroomer"); // the record's idToiletteur
    QTest::addColumn<QString>("recordName");    // the record's prenomToiletteur
    QTest::addColumn<QString>("chosen");        // the id chosen in the app bar's menu, if any
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    for (const QString &editor : editors) {
        auto row = [&editor](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(editor + QStringLiteral(": ") + QString::fromUtf8(name))) << editor;
        };
        row("the second Sophie's record") << "4" << "Sophie" << "" << "Sophie Gagnon" << "4";
        row("the first Sophie's record") << "1" << "Sophie" << "" << "Sophie Tremblay" << "1";
        row("the second Sophie chosen") << "1" << "Sophie" << "4" << "Sophie Gagnon" << "4";
        row("the first Sophie chosen") << "4" << "Sophie" << "1" << "Sophie Tremblay" << "1";
        row("an unlisted id chosen is refused") << "4" << "Sophie" << "9" << "" << "";
        // A record's groomer is never found again by its name, even one that reads as a label.
        row("an unlisted groomer named as a label is refused") << "9" << "Marc" << "" << "Marc" << "";
        row("an unlisted groomer named as a label, Marc chosen") << "9" << "Marc" << "2" << "Marc" << "2";
    }
}

inline CaseHoraireArguments arguments(const QString &id, const QString &idAttente = QStringLiteral("0"),
                                      const QString &idClient = QString(), const QString &nomAnimal = QString(),
                                      const QString &idAnimal = QString())
{
    CaseHoraireArguments a;
    a.idCaseHoraire = id;
    a.groomerNames = {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Tous")};
    a.groomerIds = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1001")};
    a.idToiletteur = QStringLiteral("1");
    a.sessionGroomerId = QStringLiteral("1");
    a.licenseKey = QStringLiteral("cle-salon");
    a.start = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    a.parameters = parameters();
    a.idAttente = idAttente;
    a.idClient = idClient;
    a.nomAnimal = nomAnimal;
    a.idAnimal = idAnimal;
    return a;
}

} // namespace AppointmentData

// The client and animal editors as the save-road table drives them: client 12
// with its notes and phones, animal 42 of that client, and the new ones each
// editor makes.
#include "editorSaveCases.h"

#include "clients/animalPage.h"
#include "clients/clientPage.h"
#include "records/paramAppInfo.h"
#include "widgets/suggestionField.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QByteArray jsonOf(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The record arrives by value, so the caller's object is left alone; each change overwrites a key
// or adds one. For example, storedClient() with {"telCell", "8195559999"} keeps id 12 and every
// other field but carries the new cell number.
QJsonObject withChanges(QJsonObject record, const QHash<QString, QString> &changes)
{
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        record[it.key()] = it.value();
    return record;
}

// The user replaces the text of a field.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Focus and select-all come first so the keys typed replace the whole old text instead of
    // being inserted into it.
    edit->setFocus();
    edit->selectAll();
    // keyClicks with an empty string sends no keys, so an empty value is typed as Delete over the
    // selection, which clears the field.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Same steps as the line-field overload above, used for the client's note areas and the animal's
// note.
void typeInto(QPlainTextEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Finds the button by object name anywhere under the page; if it is missing, QVERIFY records a
// failure and returns from this function, so no click happens.
void pressSaveOf(Page *page)
{
    auto *button = page->findChild<QAbstractButton *>(QStringLiteral("saveButton"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// ---- The client editor -------------------------------------------------------

ParamAppInfo salonParameters()
{
    // Only the four note labels are set; "Santé" is the label userField uses, which ties the typed
    // allergy to the second note.
    ParamAppInfo parameters;
    parameters.labelNote1 = QStringLiteral("Paiement");
    parameters.labelNote2 = QStringLiteral("Santé");
    parameters.labelNote3 = QStringLiteral("Divers");
    parameters.labelNote4 = QStringLiteral("Préférences");
    return parameters;
}

// Client 12 as getClientById.php returns it; note2 "Allergie" and telCell "5145550199" are the two
// values the user and another desk change.
QJsonObject storedClient()
{
    return {{"idClient", "12"},          {"prenomClient", "Éloïse"},      {"nomClient", "Côté"},
            {"telMaison", "5145550101"}, {"telCell", "5145550199"},       {"courriel", "eloise.cote@exemple.ca"},
            {"anniversaire", "1985-03-07"}, {"adresseDep", "12 rue des Érables\nLaval"},
            {"note", "Paie comptant"},   {"note2", "Allergie"},          {"note3", ""},
            {"note4", "Préfère le matin"}, {"actif", "1"},                {"disableWeb", "1"}};
}

// The client that fillNew makes, as the client list reads it.
QJsonObject newClient(const QString &id)
{
    // The values match what fillNew types (Lisa, Roy, 4385550123); the home phone and email are
    // empty because fillNew leaves them untouched.
    return {{"idClient", id},   {"prenomClient", "Lisa"}, {"nomClient", "Roy"},
            {"telMaison", ""},  {"telCell", "4385550123"}, {"courriel", ""}};
}

EditorSaveCase clientCase()
{
    EditorSaveCase c;
    c.name = QStringLiteral("client");
    c.updateScript = QStringLiteral("updateClientV1.php");
    c.createScript = QStringLiteral("insertClientV2.php");
    c.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    c.duplicateAnswer = "doublon";
    c.duplicateText = QString::fromUtf8("doublon de téléphone");
    c.readScript = QStringLiteral("getClientById.php");
    // Answer to readScript: the stored client in a one-element array, with any changes another
    // desk made applied on top; storedRecord({}) gives the unchanged record.
    c.storedRecord = [](const QHash<QString, QString> &changes) {
        return jsonOf({withChanges(storedClient(), changes)});
    };
    // An empty array is the read's answer for a client that no longer exists; goneText is the
    // model's own message for that case.
    c.goneRecord = "[]";
    c.goneText = QString::fromUtf8(ClientModel::kGone);
    c.notLoadedText = QString::fromUtf8("Le client n'a pas pu être chargé. Rien n'a été enregistré.");
    // The lambda takes its own copy of storedRecord, because c is returned by value and a
    // reference to it would dangle once clientCase returns. Loading a client also reads its
    // animals and schedule slots, and both are answered here as empty arrays.
    c.answerLoad = [storedRecord = c.storedRecord](ScriptedResponder &responder) {
        responder.answer(QStringLiteral("getClientById.php"), CannedAnswer::json(storedRecord({})));
        responder.answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json("[]"));
        responder.answer(QStringLiteral("getCaseHoraireByClient.php"), CannedAnswer::json("[]"));
    };
    // Id "12" opens the stored client and "0" opens a new one; every other constructor argument is
    // the same in both cases.
    c.open = [](Navigator *nav, bool existing, std::function<void(const PageResult &)> closed) -> Page * {
        auto *page = new ClientPage(existing ? QStringLiteral("12") : QStringLiteral("0"), QStringLiteral("KEY"),
                                    QStringLiteral("admin"), {QStringLiteral("3"), QStringLiteral("4")},
                                    {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Tous")},
                                    salonParameters());
        pushEditorPage(nav, page, std::move(closed));
        // The form the user edits is the loaded one.
        (void)QTest::qWaitFor([page] { return page->model()->loadState() != FormLoad::LoadState::Loading; });
        return page;
    };
    // Types only the first name, the last name and the cell phone. The static_cast relies on open
    // having built a ClientPage.
    c.fillNew = [](Page *page) {
        auto *client = static_cast<ClientPage *>(page);
        typeInto(client->fieldEdit(ClientModel::Field::Prenom), QStringLiteral("Lisa"));
        typeInto(client->fieldEdit(ClientModel::Field::Nom), QStringLiteral("Roy"));
        typeInto(client->fieldEdit(ClientModel::Field::Cellulaire), QStringLiteral("4385550123"));
    };
    c.pressSave = pressSaveOf;
    // An allergy typed here; the phone changed elsewhere.
    c.userField = {QString::fromUtf8("Santé"),
                   [](Page *page, const QString &text) {
                       typeInto(static_cast<ClientPage *>(page)->textEdit(ClientModel::Field::Note2), text);
                   },
                   QStringLiteral("Allergie aux noix"),
                   QStringLiteral("noteClient2"),
                   QStringLiteral("Allergie aux noix"),
                   QStringLiteral("note2"),
                   QStringLiteral("Aucune allergie"),
                   QStringLiteral("Aucune allergie")};
    // The cell phone is sent and stored under the same name, telCell; another desk stores
    // 8195559999 while the user types 4385550000.
    c.otherField = {QStringLiteral("cellulaire"),
                    [](Page *page, const QString &text) {
                        typeInto(static_cast<ClientPage *>(page)->fieldEdit(ClientModel::Field::Cellulaire), text);
                    },
                    QStringLiteral("4385550000"),
                    QStringLiteral("telCell"),
                    QStringLiteral("4385550000"),
                    QStringLiteral("telCell"),
                    QStringLiteral("8195559999"),
                    QStringLiteral("8195559999")};
    c.lookScript = QStringLiteral("searchClient.php");
    // Builds one newClient per id asked for, so several ids give identical clients that differ
    // only by idClient.
    c.lookAnswer = [](const QStringList &ids) {
        QJsonArray records;
        for (const QString &id : ids)
            records.append(newClient(id));
        return jsonOf(records);
    };
    // The table of every field: the record's own id, and its fields stored
    // under other names.
    c.notStored = QStringList{"idClient"};
    // Each entry maps a sent field name to its place in the stored record; for example, prenom is
    // read back from record.prenomClient.
    c.storedAs = {{"prenom", "record.prenomClient"}, {"nom", "record.nomClient"}, {"noteClient", "record.note"},
                  {"noteClient3", "record.note3"},    {"noteClient4", "record.note4"}};
    return c;
}

// ---- The animal editor -------------------------------------------------------

QJsonObject race(const QString &id, const QString &name, const QString &tempsExtra, const QString &tarifExtra)
{
    // All three breeds are of species 1 and active; only the id, the name and the two extras
    // differ.
    return {{"idRace", id}, {"nomRaceFr", name}, {"tempsExtra", tempsExtra}, {"tarifExtra", tarifExtra},
            {"idEspece", "1"}, {"actif", "1"}};
}

// Animal 42 of client 12, of breed 7 "Caniche", which matches the breed with id 7 in the
// getRace.php answer.
QJsonObject storedAnimal()
{
    return {{"idAnimal", "42"},          {"idClient", "12"},       {"nomAnimal", "Filou"},
            {"idRace", "7"},             {"nomRace", "Caniche"},   {"soinsTempsExtra", "0.5"},
            {"tarifExtra", "4"},         {"dateRappel", "2025-06-01 00:00:00"},
            {"rappelAutorise", "1"},     {"rappelAEnvoyer", "0"},  {"toiletteurPref", "Julie"},
            {"note", "Mord"},            {"tempsEstime", "1.5"},   {"tarifEstime", "60"},
            {"actif", "1"},              {"anniversaireAnimal", "2019-04-02"},
            {"codeDegriffe", "D2"},      {"codeDifficulte", "3"}};
}

// The animal that fillNew makes, as the client's animals read it.
QJsonObject newAnimal(const QString &id)
{
    // Matches what fillNew produces: the name Biscuit and breed 7, chosen from the list by typing
    // "Caniche".
    return {{"idAnimal", id}, {"idClient", "12"}, {"nomAnimal", "Biscuit"}, {"idRace", "7"},
            {"nomRace", "Caniche"}, {"note", ""}, {"toiletteurPref", ""}};
}

EditorSaveCase animalCase()
{
    // Unlike the client case, no createScript is set here.
    EditorSaveCase c;
    c.name = QStringLiteral("animal");
    c.updateScript = QStringLiteral("updateAnimal_V3.php");
    c.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    c.duplicateAnswer = "doublon";
    c.duplicateText = QString::fromUtf8("doublon de téléphone");
    c.readScript = QStringLiteral("getAnimalById.php");
    c.storedRecord = [](const QHash<QString, QString> &changes) {
        return jsonOf({withChanges(storedAnimal(), changes)});
    };
    c.goneRecord = "[]";
    c.goneText = QString::fromUtf8(AnimalModel::kGone);
    c.notLoadedText = QString::fromUtf8("L'animal n'a pas pu être chargé. Rien n'a été enregistré.");
    c.answerLoad = [storedRecord = c.storedRecord](ScriptedResponder &responder) {
        // Loading an animal reads the breed list as well as the animal itself. "Caniche" is a
        // prefix of "Caniche nain", so the typed name matches more than one breed in this list.
        responder.answer(QStringLiteral("getRace.php"),
                         CannedAnswer::json(jsonOf({race("5", QString::fromUtf8("Bichon Frisé"), "0.25", "5"),
                                                    race("7", QStringLiteral("Caniche"), "0.75", "10"),
                                                    race("9", QStringLiteral("Caniche nain"), "0.5", "8")})));
        responder.answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(storedRecord({})));
    };
    c.open = [](Navigator *nav, bool existing, std::function<void(const PageResult &)> closed) -> Page * {
        // "42" opens the stored animal and "0" a new one; the client id is "12" either way.
        auto *page = new AnimalPage(existing ? QStringLiteral("42") : QStringLiteral("0"), QStringLiteral("12"),
                                    QStringLiteral("KEY"),
                                    {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Tous")});
        pushEditorPage(nav, page, std::move(closed));
        // The form the user edits is the loaded one.
        (void)QTest::qWaitFor([page] { return page->model()->loadState() != FormLoad::LoadState::Loading; });
        return page;
    };
    c.fillNew = [](Page *page) {
        auto *animal = static_cast<AnimalPage *>(page);
        typeInto(animal->fieldEdit(AnimalModel::Field::NomAnimal), QStringLiteral("Biscuit"));
        // The breed is chosen through the suggestion field's line edit: the name is typed, then
        // Return takes it.
        QLineEdit *race = animal->raceField()->lineEdit();
        typeInto(race, QStringLiteral("Caniche"));
        QTest::keyClick(race, Qt::Key_Return);
    };
    c.pressSave = pressSaveOf;
    // The note is sent as noteAnimal but stored as note; another desk stores "Calme" while the
    // user types "Craintif".
    c.userField = {QStringLiteral("Note animal"),
                   [](Page *page, const QString &text) { typeInto(static_cast<AnimalPage *>(page)->noteEdit(), text); },
                   QStringLiteral("Craintif"),
                   QStringLiteral("noteAnimal"),
                   QStringLiteral("Craintif"),
                   QStringLiteral("note"),
                   QStringLiteral("Calme"),
                   QStringLiteral("Calme")};
    // "Marc" is one of the groomers passed to the page in open; another desk stores "Sophie".
    c.otherField = {QString::fromUtf8("Toil. préf."),
                    [](Page *page, const QString &text) {
                        typeInto(static_cast<AnimalPage *>(page)->fieldEdit(AnimalModel::Field::ToilPref), text);
                    },
                    QStringLiteral("Marc"),
                    QStringLiteral("toiletteurPref"),
                    QStringLiteral("Marc"),
                    QStringLiteral("toiletteurPref"),
                    QStringLiteral("Sophie"),
                    QStringLiteral("Sophie")};
    c.lookScript = QStringLiteral("getAnimalFromClientV1.php");
    // Builds one newAnimal per id asked for, all belonging to client 12.
    c.lookAnswer = [](const QStringList &ids) {
        QJsonArray records;
        for (const QString &id : ids)
            records.append(newAnimal(id));
        return jsonOf(records);
    };
    // The table of every field: the record's own id and its client's (the
    // animal editor does not move an animal to another client). Its breed is
    // chosen in the breed list: another desk chooses "Bichon Frisé", then
    // "Caniche nain"; here the user chooses "Caniche" again.
    c.notStored = QStringList{"idAnimal", "idClient"};
    // The other desk first moves breed 7 to 5 (Bichon Frisé), then to 9 (Caniche nain). idRace and
    // nomRace change together in each step, so the stored record never pairs an id with another
    // breed's name.
    c.storedChanges = {{"idRace", {{"idRace", "5"}, {"nomRace", QString::fromUtf8("Bichon Frisé")}}}};
    c.storedChangesAgain = {{"idRace", {{"idRace", "9"}, {"nomRace", QStringLiteral("Caniche nain")}}}};
    // The user's breed is chosen again the same way fillNew chooses it: type "Caniche" into the
    // line edit, then press Return.
    c.chooseAgain = {{"idRace", [](Page *page) {
                          QLineEdit *race = static_cast<AnimalPage *>(page)->raceField()->lineEdit();
                          typeInto(race, QStringLiteral("Caniche"));
                          QTest::keyClick(race, Qt::Key_Return);
                      }}};
    return c;
}

} // namespace

QList<EditorSaveCase> clientSaveCases()
{
    // The client case comes first, then the animal case.
    return {clientCase(), animalCase()};
}

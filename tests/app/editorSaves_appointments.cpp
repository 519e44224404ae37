// The appointment editor and the waiting-list entry editor as the save-road
// table drives them: Bijou's appointment 501 (Hélène Tremblay's Rex, Marc,
// 2024-03-05 09:30) and the waiting-list entry 7 of the same client, with the
// records of their own tests.
#include "editorSaveCases.h"

#include "../clients/attenteData.h"

#include "appointments/caseHorairePage.h"
#include "clients/attentePage.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

using namespace AttenteData;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A record with `changes` laid over it, as the read answers it.
QByteArray withChanges(QJsonObject record, const QHash<QString, QString> &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        record[it.key()] = it.value();
    return json({record});
}

void pressSaveButton(Page *page)
{
    if (auto *button = page->findChild<QAbstractButton *>(QStringLiteral("saveButton")))
        button->click();
}

// The lists both editors load, whatever their record.
// Each list with a third choice, which another desk chooses in the rows of a
// choice changed in both places.
QByteArray withThird(const QByteArray &list, const QJsonObject &third)
{
    QJsonArray records = QJsonDocument::fromJson(list).array();
    records.append(third);
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

void answerTheLists(ScriptedResponder &responder)
{
    responder.answer(QStringLiteral("getRace.php"),
                     CannedAnswer::json(withThird(races(), {{"idRace", "6"}, {"nomRaceFr", "Caniche nain"},
                                                            {"tempsExtra", "0.5"}, {"tarifExtra", "8"}})));
    responder.answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients()));
    responder.answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animals()));
    responder.answer(QStringLiteral("getSoinsByRaceToiletteur.php"),
                     CannedAnswer::json(withThird(soins(), {{"idSoins", "33"}, {"codeDisplay", "BAIN"}, {"tarifExtra", "25"},
                                                            {"soinsTempsExtra", "0.75"}, {"tarifAbsolu", "0"},
                                                            {"tempsAbsolu", "0"}})));
    responder.answer(QStringLiteral("getSoinsExtra.php"), CannedAnswer::json("[]"));
}

// Hélène Tremblay's Rex as its own read answers it.
QJsonObject storedRex()
{
    return {{"idAnimal", "21"},  {"idClient", "12"},     {"nomAnimal", "Rex"},        {"idRace", "3"},
            {"nomRace", "Caniche"}, {"note", "mord"},    {"toiletteurPref", "Julie"}, {"tarifExtra", "5"},
            {"soinsTempsExtra", "0.25"}};
}

// A phone typed in a creation names its client: one that no client has
// makes the client a new one (the phone rule), so a found client's phone is
// never changed in both places by a creation.
const QHash<QString, QString> kPhonesName{{"telMaison", "a phone typed names its client"},
                                          {"telCell", "a phone typed names its client"}};

// A creation for Hélène Tremblay, found, and her Rex: their reads again.
void answerFoundClient(ScriptedResponder &responder)
{
    responder.answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client12()})));
    responder.answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({storedRex()})));
}

// ---- The appointment --------------------------------------------------------

// Hélène Tremblay as stored, as the appointment shows her.
QJsonObject storedClient12()
{
    QJsonObject client = client12();
    client[QStringLiteral("telMaison")] = QString();
    client[QStringLiteral("note4")] = QString();
    return client;
}

CaseHorairePage *appointmentPage(Page *page)
{
    return qobject_cast<CaseHorairePage *>(page);
}

void typeInAppointment(Page *page, CaseHoraireModel::Field field, const QString &text)
{
    if (CaseHorairePage *editor = appointmentPage(page))
        editor->model()->editText(field, text);
}

// A new appointment for a new client, Zoé Roy, and her new animal Biscuit, on
// 2024-03-05 at 23:30 with Julie (1).
void fillNewAppointment(Page *page)
{
    using Field = CaseHoraireModel::Field;
    CaseHorairePage *editor = appointmentPage(page);
    if (!editor)
        return;
    CaseHoraireModel *model = editor->model();
    (void)QTest::qWaitFor([model] { return model->clients().size() == 2 && model->isLoaded(); });
    model->editText(Field::Prenom, QStringLiteral("Zoé"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::TelCell, QStringLiteral("8195550199"));
    model->editText(Field::NomAnimal, QStringLiteral("Biscuit"));
    model->editText(Field::PrixSup, QStringLiteral("0.00"));
    model->editText(Field::MinSup, QStringLiteral("0"));
    model->setText(Field::Race, QStringLiteral("Caniche"));
    (void)QTest::qWaitFor([model] { return model->soinsCodes().size() == 2; });
    model->onSelectSoins(int(model->soinsCodes().indexOf(QStringLiteral("TOIL"))));
    model->editText(Field::DateRdv, QStringLiteral("2024-03-05 23:30"));
    model->editText(Field::Minutes, QStringLiteral("30"));
}

// The appointments of Julie's day that look like the one fillNewAppointment makes.
QByteArray madeAppointments(const QStringList &ids)
{
    QJsonArray records;
    for (const QString &id : ids) {
        records.append(QJsonObject{{"idCaseHoraire", id},       {"typeCase", "1"},         {"idClient", "88"},
                                   {"prenomClient", "Zoé"},     {"nomClient", "Roy"},      {"idAnimal", "89"},
                                   {"nomAnimal", "Biscuit"},    {"idToiletteur", "1"},     {"dateJour", "2024-03-05"},
                                   {"hreDebut", "23.5"},        {"hreFin", "24"},          {"idStatut", "1"}});
    }
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

// The fields of the client part's records that the request names otherwise,
// and the changes another desk makes to those that name a listed record.
QHash<QString, QString> partStoredAs()
{
    return {{"idRace", "animal.idRace"},     {"noteAnimal", "animal.note"},   {"noteClient", "client.note"},
            {"noteClient1", "client.note"},  {"noteClient2", "client.note2"}, {"noteClient3", "client.note3"},
            {"noteClient4", "client.note4"}, {"nomAnimal", "animal.nomAnimal"}};
}

QHash<QString, QHash<QString, QString>> partStoredChanges()
{
    return {{"idRace", {{"idRace", "4"}, {"nomRace", "Bichon Frisé"}}},
            {"idSoins", {{"idSoins", "32"}, {"codeDisplay", "PENS"}}}};
}

// The groomers of both editors, with Sophie (3) beside Julie and Marc.
const QStringList kGroomerNames{QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Sophie"), QStringLiteral("Tous")};
const QStringList kGroomerIds{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1001")};

// The rows of a choice changed in both places: another desk chooses again
// (the third breed, service, groomer), and the user chooses the loaded one
// again, as the page's pickers choose.
template<class Model>
void addChoicesAgain(EditorSaveCase &c, std::function<Model *(Page *)> model)
{
    c.storedChangesAgain = {{"idRace", {{"idRace", "6"}, {"nomRace", "Caniche nain"}}},
                            {"idSoins", {{"idSoins", "33"}, {"codeDisplay", "BAIN"}}},
                            {"idToiletteur", {{"idToiletteur", "3"}, {"prenomToiletteur", "Sophie"}}}};
    c.chooseAgain = {
        {"idRace",
         [model](Page *page) {
             Model *m = model(page);
             m->editText(Model::Field::Race, QStringLiteral("Caniche"));
             m->onRaceSubmitted();
             // The services of the breed load again before a save may go.
             (void)QTest::qWaitFor([m] { return m->isLoaded() && !m->isLoading(); });
         }},
        {"idSoins",
         [model](Page *page) {
             Model *m = model(page);
             (void)QTest::qWaitFor([m] { return !m->isLoading() && m->soinsCodes().contains(QStringLiteral("TOIL")); });
             m->onSelectSoins(int(m->soinsCodes().indexOf(QStringLiteral("TOIL"))));
         }},
        {"idToiletteur", [model](Page *page) { model(page)->onSelectToiletteuseId(QStringLiteral("2")); }},
    };
}

EditorSaveCase appointmentCase()
{
    using Field = CaseHoraireModel::Field;
    EditorSaveCase c;
    c.name = QStringLiteral("rendez-vous");
    c.updateScript = QString::fromLatin1(CaseHoraireModel::kSaveScript);
    c.savedAnswer = QStringLiteral("succes~0~2024-03-05~501~2");
    c.refusedAnswer = "erreur";
    c.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    c.duplicateAnswer = "doublon";
    c.duplicateText = s(CaseHoraireModel::kDuplicate);
    // An unchanged appointment is sent again.
    c.unmodifiedCancels = false;
    c.readScript = QStringLiteral("getCaseHoraireByIdV1.php");
    // With the codes and the owner's presence that the form does not show.
    c.storedRecord = [](const QHash<QString, QString> &changes) {
        QJsonObject record = appointment501();
        record.insert(QStringLiteral("codeDifficulte"), QStringLiteral("3"));
        record.insert(QStringLiteral("codeDegriffe"), QStringLiteral("D2"));
        record.insert(QStringLiteral("proprioPresent"), QStringLiteral("1"));
        return withChanges(record, changes);
    };
    c.goneRecord = withChanges(appointment501(), {{QStringLiteral("idStatut"), QStringLiteral("99")}});
    c.goneText = s(CaseHoraireModel::kCancelledElsewhere);
    c.notLoadedText = s(CaseHoraireModel::kLoadFailedText) + QStringLiteral(" Rien n'a été enregistré.");
    c.answerLoad = [read = c.storedRecord](ScriptedResponder &responder) {
        answerTheLists(responder);
        responder.answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(read({})));
        responder.answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({storedClient12()})));
        responder.answer(QString::fromLatin1(kGroomerDayScript), CannedAnswer::json("[]"));
    };
    c.open = [](Navigator *navigator, bool existing, std::function<void(const PageResult &)> closed) -> Page * {
        const CaseHoraireArguments a = arguments(existing ? QStringLiteral("501") : QStringLiteral("0"));
        auto *page = new CaseHorairePage(a.idCaseHoraire, a.clients, kGroomerNames, kGroomerIds, a.idToiletteur,
                                         a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente,
                                         a.idClient, a.nomAnimal);
        pushEditorPage(navigator, page, std::move(closed));
        return page;
    };
    c.fillNew = fillNewAppointment;
    // A new appointment for Hélène Tremblay and Rex, as the waiting list or a
    // found client opens it, for "TOIL".
    c.answerFound = answerFoundClient;
    c.creationNotTyped = kPhonesName;
    c.openFound = [](Navigator *navigator, std::function<void(const PageResult &)> closed) -> Page * {
        const CaseHoraireArguments a =
            arguments(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("Rex"));
        auto *page = new CaseHorairePage(a.idCaseHoraire, a.clients, kGroomerNames, kGroomerIds, a.idToiletteur,
                                         a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente,
                                         a.idClient, a.nomAnimal);
        navigator->push(page, std::move(closed));
        return page;
    };
    c.fillFound = [](Page *page) {
        CaseHoraireModel *model = appointmentPage(page)->model();
        (void)QTest::qWaitFor([model] { return model->soinsCodes().contains(QStringLiteral("TOIL")) && !model->isLoading(); });
        model->onSelectSoins(int(model->soinsCodes().indexOf(QStringLiteral("TOIL"))));
    };
    c.pressSave = pressSaveButton;
    c.userField = {QStringLiteral("Note RDV"),
                   [](Page *page, const QString &text) { typeInAppointment(page, Field::NoteRdv, text); },
                   QStringLiteral("Note de A"),
                   QStringLiteral("noteRDV"),
                   QStringLiteral("Note de A"),
                   QStringLiteral("noteRDV"),
                   QStringLiteral("Note de B"),
                   QStringLiteral("Note de B")};
    c.otherField = {QStringLiteral("Prix"),
                    [](Page *page, const QString &text) { typeInAppointment(page, Field::Prix, text); },
                    QStringLiteral("75.00"),
                    QStringLiteral("prixFinal"),
                    QStringLiteral("75.00"),
                    QStringLiteral("prixFinal"),
                    QStringLiteral("90"),
                    QStringLiteral("90.00")};
    // The table of every field: what the client part's records hold under
    // other names, and what no record holds.
    c.storedAs = partStoredAs();
    // Kept out: the records' own ids (another client or animal is chosen by
    // its name, in the client part's rows); the price before taxes, computed
    // from the price; and the tax rates, the salon's as this desk opened the
    // appointment (the ones the price before taxes is computed with), which
    // no record that the save reads holds.
    c.notStored = QStringList{"idCaseHoraire", "idClient", "idAnimal", "prixAvTx", "tauxTPS", "tauxTVQ"};
    c.storedAs.insert(QStringLiteral("codeDeg"), QStringLiteral("record.codeDegriffe"));
    c.storedChanges = partStoredChanges();
    c.storedChanges.insert(QStringLiteral("hreDebut"), {{"hreDebut", "10.5"}, {"hreFin", "11.25"}, {"=sent", "10.5"}});
    c.storedChanges.insert(QStringLiteral("idToiletteur"), {{"idToiletteur", "1"}, {"prenomToiletteur", "Julie"}});
    c.storedChanges.insert(QStringLiteral("telMaison"), {{"telMaison", "4505550001"}});
    addChoicesAgain<CaseHoraireModel>(c, [](Page *page) { return appointmentPage(page)->model(); });
    c.storedChangesAgain.insert(QStringLiteral("telMaison"), {{"telMaison", "4505550002"}});
    c.lookScript = QString::fromLatin1(kGroomerDayScript);
    c.lookAnswer = madeAppointments;
    return c;
}

// ---- The waiting-list entry ---------------------------------------------------

AttentePage *entryPage(Page *page)
{
    return qobject_cast<AttentePage *>(page);
}

void typeInEntry(Page *page, AttenteModel::Field field, const QString &text)
{
    AttentePage *editor = entryPage(page);
    if (!editor)
        return;
    // The entry's lists (the clients among them) have come back.
    AttenteModel *model = editor->model();
    (void)QTest::qWaitFor([model] { return !model->clients().isEmpty() && model->isLoaded() && !model->isLoading(); });
    model->editText(field, text);
}

// A new entry for Éloïse Gagnon (13) and Mia, the animal listed for her, for "PENS", available "le soir".
void fillNewEntry(Page *page)
{
    AttentePage *editor = entryPage(page);
    if (!editor)
        return;
    AttenteModel *model = editor->model();
    (void)QTest::qWaitFor([model] { return model->clients().size() == 2 && model->isLoaded(); });
    model->fillClientFieldsByClientInfo(*ClientInfo::fromJson(client13()));
    (void)QTest::qWaitFor([model] { return model->animalNames().size() == 3 && !model->isLoading(); });
    model->onSelectAnimal(int(model->animalNames().indexOf(QStringLiteral("Mia"))));
    (void)QTest::qWaitFor([model] { return model->soinsCodes().size() == 2 && !model->isLoading(); });
    model->onSelectSoins(int(model->soinsCodes().indexOf(QStringLiteral("PENS"))));
    model->editText(AttenteModel::Field::NoteDispo, QStringLiteral("le soir"));
}

// The waiting list's entries that look like the one fillNewEntry makes.
QByteArray madeEntries(const QStringList &ids)
{
    QJsonArray records;
    for (const QString &id : ids) {
        records.append(QJsonObject{{"idAttente", id},        {"idClient", "13"},       {"prenomClient", "Éloïse"},
                                   {"nomClient", "Gagnon"},  {"idToiletteur", "1"},    {"nomAnimal", "Mia"},
                                   {"noteDispo", "le soir"}, {"codeDisplay", "PENS"}});
    }
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

EditorSaveCase entryCase()
{
    using Field = AttenteModel::Field;
    EditorSaveCase c;
    c.name = QStringLiteral("liste d'attente");
    c.updateScript = QString::fromLatin1(AttenteModel::kSaveScript);
    c.savedAnswer = QStringLiteral("succes~7");
    c.refusedAnswer = "erreur";
    c.refusedText = QStringLiteral("Erreur de sauvegarde erreur");
    c.duplicateAnswer = "doublon client";
    c.duplicateText = s(AttenteModel::kDuplicateClient);
    // An unchanged entry is sent again.
    c.unmodifiedCancels = false;
    c.readScript = QStringLiteral("getAttenteById.php");
    c.storedRecord = [](const QHash<QString, QString> &changes) { return withChanges(attente7(), changes); };
    c.goneRecord = "[]";
    c.goneText = s(AttenteModel::kRemovedElsewhere);
    c.notLoadedText = s(AttenteModel::kLoadFailedText) + QStringLiteral(" Rien n'a été enregistré.");
    c.answerLoad = [read = c.storedRecord](ScriptedResponder &responder) {
        answerTheLists(responder);
        responder.answer(QStringLiteral("getAttenteById.php"), CannedAnswer::json(read({})));
        responder.answer(QStringLiteral("searchAttente.php"), CannedAnswer::json("[]"));
    };
    c.open = [](Navigator *navigator, bool existing, std::function<void(const PageResult &)> closed) -> Page * {
        auto *page = new AttentePage(existing ? QStringLiteral("7") : QStringLiteral("0"), openersClients(),
                                     kGroomerNames, kGroomerIds, QStringLiteral("1"), QStringLiteral("1"),
                                     QStringLiteral("cle-salon"), attenteParameters());
        pushEditorPage(navigator, page, std::move(closed));
        return page;
    };
    c.fillNew = fillNewEntry;
    // A new entry for Hélène Tremblay, found, and her Rex, for "TOIL".
    c.answerFound = answerFoundClient;
    c.creationNotTyped = kPhonesName;
    c.openFound = [](Navigator *navigator, std::function<void(const PageResult &)> closed) -> Page * {
        auto *page = new AttentePage(QStringLiteral("0"), openersClients(), kGroomerNames, kGroomerIds,
                                     QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("cle-salon"),
                                     attenteParameters());
        navigator->push(page, std::move(closed));
        return page;
    };
    c.fillFound = [](Page *page) {
        AttenteModel *model = entryPage(page)->model();
        (void)QTest::qWaitFor([model] { return model->isLoaded() && !model->isLoading(); });
        model->fillClientFieldsByClientInfo(*ClientInfo::fromJson(client12()));
        (void)QTest::qWaitFor([model] { return model->animalNames().contains(QStringLiteral("Rex")) && !model->isLoading(); });
        model->onSelectAnimal(int(model->animalNames().indexOf(QStringLiteral("Rex"))));
        (void)QTest::qWaitFor([model] { return model->soinsCodes().contains(QStringLiteral("TOIL")) && !model->isLoading(); });
        model->onSelectSoins(int(model->soinsCodes().indexOf(QStringLiteral("TOIL"))));
    };
    c.pressSave = pressSaveButton;
    c.userField = {QStringLiteral("Note sur disponibilité"),
                   [](Page *page, const QString &text) { typeInEntry(page, Field::NoteDispo, text); },
                   QStringLiteral("le matin"),
                   QStringLiteral("noteDispo"),
                   QStringLiteral("le matin"),
                   QStringLiteral("noteDispo"),
                   QStringLiteral("les jeudis"),
                   QStringLiteral("les jeudis")};
    // A field of the entry's own: its client's fields are the client's, read
    // as the client is stored now (the generated table changes them there).
    c.otherField = {QStringLiteral("Toiletteur"),
                    {},
                    QString(),
                    QStringLiteral("idToiletteur"),
                    QString(),
                    QStringLiteral("idToiletteur"),
                    QStringLiteral("1"),
                    QStringLiteral("1")};
    c.storedAs = partStoredAs();
    c.notStored = QStringList{"idAttente", "idClient", "idAnimal"};
    c.storedChanges = partStoredChanges();
    c.storedChanges.insert(QStringLiteral("idToiletteur"), {{"idToiletteur", "1"}, {"prenomToiletteur", "Julie"}});
    addChoicesAgain<AttenteModel>(c, [](Page *page) { return entryPage(page)->model(); });
    c.lookScript = QStringLiteral("searchAttente.php");
    c.lookAnswer = madeEntries;
    return c;
}

} // namespace

QList<EditorSaveCase> appointmentSaveCases()
{
    return {appointmentCase(), entryCase()};
}

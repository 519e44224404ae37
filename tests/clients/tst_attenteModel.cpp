// The waiting-list entry editor's model against the scripted responder: the
// opening paths (which requests, in which order, what the form then shows), the
// animal choice, a late animal list, the groomer menu, and the save (the 19
// fields, the answers, the refusals, one save at a time).
#include "modelSaveRoad.h"
#include "../appointments/bookingEditors.h"
#include "attenteData.h"
#include "scriptedResponder.h"
#include "toldOnce.h"

#include "clients/attenteModel.h"
#include "service/serviceClient.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AttenteData;
using Field = AttenteModel::Field;

namespace {

// Script the waiting-list entry's save goes to. Tests answer it with success, refusals or no
// readable answer, and count the requests recorded for it.
const QString kSave = QStringLiteral("updateAttente.php");

} // namespace

// init deletes the previous test's responder and makes a new one, since there is no cleanup slot.
// Each model is owned by its test and saved through the ModelSaveRoad kept in m_road.
class TestAttenteModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void newEntryLoadsTheBreedsAndTheClients();
    void clientListRefusedKeepsTheOpenersList();
    void existingEntryLoadsForItsOwnGroomer();
    void animalChoice_data();
    void animalChoice();
    void foundClientKeepsTheTypedAnimal();
    void raceCommitWithoutAnimalEmptiesTheServices();
    void lateAnimalListOfAnotherClientIsDropped();
    void lateAnimalListOfAClientLeftIsDropped();
    void tousRequestsAndSends1001();

    void saveFieldsOfAnUnchangedEntry();
    void minSupInHours_data();
    void minSupInHours();
    void saveAnswers_data();
    void saveAnswers();
    void refusals_data();
    void refusals();
    void doublePressSendsOneSave();
    void saveWithoutAnswerIsReportedAsUnknown_data();
    void saveWithoutAnswerIsReportedAsUnknown();
    void creationOfUnknownOutcomeIsLookedForFirst_data();
    void creationOfUnknownOutcomeIsLookedForFirst();

    void saveGoesOverTheEntryAsStoredNow_data();
    void saveGoesOverTheEntryAsStoredNow();
private:
    // Delegates to the booking editors' helper, which puts the answers for the lists the editor
    // reads in place on this responder.
    void answerTheLists();
    // The client list defaults to openersClients(); the refused-search test shows the model keeps
    // this list when the search fails.
    std::unique_ptr<AttenteModel> open(const QString &idAttente,
                                       const QList<ClientInfo> &clients = openersClients());
    // The entry 7 with its animals, breeds and services loaded.
    std::unique_ptr<AttenteModel> openExisting();
    // QList::last needs a non-empty list, so callers first make sure a save was recorded.
    RecordedRequest lastSave() const { return m_responder->requestsFor(kSave).last(); }

    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<ModelSaveRoad<AttenteModel>> m_road;
};

void TestAttenteModel::init()
{
    // The previous test's responder is deleted here, at the start of the next test; deleting
    // nullptr on the first run does nothing.
    delete m_responder;
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
}

void TestAttenteModel::answerTheLists()
{
    BookingEditor<AttenteModel>::answerTheLists(*m_responder);
}

std::unique_ptr<AttenteModel> TestAttenteModel::open(const QString &idAttente, const QList<ClientInfo> &clients)
{
    // The groomer names and ids are the lists the groomer menu is built from; the two "1" values
    // are the opener's, and the existing-entry test contrasts its groomer with "the opener's
    // groomer 1".
    auto model = std::make_unique<AttenteModel>(idAttente, clients, groomerNames(), groomerIds(), QStringLiteral("1"),
                                                QStringLiteral("1"), QStringLiteral("cle-salon"), attenteParameters());
    // The road wraps the model before initState, and each open replaces the previous one, so
    // m_road->road() always saves the model opened last.
    m_road = std::make_unique<ModelSaveRoad<AttenteModel>>(*model);
    model->initState();
    return model;
}

std::unique_ptr<AttenteModel> TestAttenteModel::openExisting()
{
    answerTheLists();
    auto model = open(QStringLiteral("7"));
    // Every test checks what it needs of the loaded form; this only waits for it.
    (void)QTest::qWaitFor([&] { return model->soinsCodes().size() == 2 && !model->isLoading(); });
    return model;
}

void TestAttenteModel::newEntryLoadsTheBreedsAndTheClients()
{
    // A new entry ("0") reads only the breeds and the client list, in that order, each with the
    // fields listed below.
    answerTheLists();
    auto model = open(QStringLiteral("0"));
    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(model->text(Field::AnimalHeader), QStringLiteral(" INFO ANIMAL"));
    // With no entry loaded, the groomer is Julie, the opener's groomer.
    QCOMPARE(model->groomerName(), QStringLiteral("Julie"));
    // The groomer menu keeps "Tous".
    QCOMPARE(model->groomerNames(), groomerNames());
    QTRY_COMPARE(model->clients().size(), 2);
    QTRY_COMPARE(model->races().size(), 2);
    QCOMPARE(m_responder->scripts(), (QStringList{"getRace.php", "searchClient.php"}));
    const RecordedRequest search = m_responder->requestsFor(QStringLiteral("searchClient.php")).first();
    QCOMPARE(search.fieldNames(), (QStringList{"license", "search"}));
    // The client search goes out with an empty search text.
    QCOMPARE(search.field(QStringLiteral("search")), QString());
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getRace.php")).first().fieldNames(), QStringList{"license"});
    QVERIFY(!model->isLoading());
    QVERIFY(!model->isModified());
    QVERIFY(model->isNewEntry());
    QVERIFY(model->isNewClient());
}

void TestAttenteModel::clientListRefusedKeepsTheOpenersList()
{
    answerTheLists();
    // Status 500 on the search; the model must keep the list it was opened with and show no toast.
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients(), 500));
    auto model = open(QStringLiteral("0"));
    QSignalSpy toasts(model.get(), &AttenteModel::toastRequested);
    // Both opening requests are out; the settle below makes sure the refused answer has been
    // handled before the list is read.
    QVERIFY(m_responder->waitForRequests(2));
    QTRY_COMPARE(model->races().size(), 2);
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(model->clients().size(), 1);
    QCOMPARE(shownText(model->clients().first().nomClient), QStringLiteral("Gagnon"));
    QCOMPARE(toasts.count(), 0);
    // The lookup works on that list.
    QCOMPARE(model->getFilteredListClientInfo(model->clients(), QStringLiteral("gagnon"), false).size(), 1);
    QCOMPARE(model->getFilteredListClientInfo(model->clients(), QStringLiteral("tremblay"), false).size(), 0);
}

void TestAttenteModel::existingEntryLoadsForItsOwnGroomer()
{
    auto model = openExisting();
    QCOMPARE(model->soinsCodes(), (QStringList{"TOIL", "PENS"}));
    // An existing entry reads breeds, then the entry, then its client's animals, then the services
    // of its breed.
    QCOMPARE(m_responder->scripts(), (QStringList{"getRace.php", "getAttenteById.php", "getAnimalFromClientV1.php",
                                                  "getSoinsByRaceToiletteur.php"}));
    const RecordedRequest entry = m_responder->requestsFor(QStringLiteral("getAttenteById.php")).first();
    QCOMPARE(entry.fieldNames(), (QStringList{"license", "idAttente"}));
    QCOMPARE(entry.field(QStringLiteral("idAttente")), QStringLiteral("7"));
    const RecordedRequest animalsAsked = m_responder->requestsFor(QStringLiteral("getAnimalFromClientV1.php")).first();
    QCOMPARE(animalsAsked.fieldNames(), (QStringList{"license", "idClient", "addNew"}));
    QCOMPARE(animalsAsked.field(QStringLiteral("idClient")), QStringLiteral("12"));
    // The animal list is asked with addNew "1".
    QCOMPARE(animalsAsked.field(QStringLiteral("addNew")), QStringLiteral("1"));
    // The services of Marc, the entry's groomer, not of the opener's groomer 1.
    const RecordedRequest soinsAsked = m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).first();
    QCOMPARE(soinsAsked.fieldNames(), (QStringList{"license", "idRace", "idToiletteur"}));
    QCOMPARE(soinsAsked.field(QStringLiteral("idRace")), QStringLiteral("3"));
    QCOMPARE(soinsAsked.field(QStringLiteral("idToiletteur")), QStringLiteral("2"));

    QCOMPARE(model->groomerName(), QStringLiteral("Marc"));
    QCOMPARE(model->text(Field::TelCell), QStringLiteral("5145551234"));
    QCOMPARE(model->text(Field::TelMaison), QStringLiteral("4505550000"));
    QCOMPARE(model->text(Field::Adresse), QStringLiteral("1 rue du Lac"));
    QCOMPARE(model->text(Field::Prenom), QStringLiteral("Hélène"));
    QCOMPARE(model->text(Field::Note1), QStringLiteral("n1"));
    QCOMPARE(model->text(Field::NoteDispo), QStringLiteral("les mardis"));
    QCOMPARE(model->text(Field::Courriel), QStringLiteral("h@x.ca"));
    QCOMPARE(model->text(Field::Soins), QStringLiteral("TOIL"));
    QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Rex"));
    QCOMPARE(model->text(Field::Race), QStringLiteral("Caniche"));
    QCOMPARE(model->text(Field::NoteAnimal), QStringLiteral("mord"));
    QCOMPARE(model->text(Field::PrixSup), QStringLiteral("5.00"));
    QCOMPARE(model->text(Field::MinSup), QStringLiteral("15"));
    QCOMPARE(model->formClientId(), QStringLiteral("12"));
    // The client of the entry is edited in place, as a new one for the lookup.
    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(model->clientIconColour(), AttenteModel::kNewClientColour);
    QVERIFY(model->isNewClient());
    QVERIFY(!model->isNomAnimalReadOnly());
    QVERIFY(!model->isModified());
    // No phone search in an existing entry.
    QVERIFY(model->getFilteredListClientInfo(model->clients(), QStringLiteral("514"), true).isEmpty());
}

void TestAttenteModel::animalChoice_data()
{
    // Each row sets the entry's client and animal name, the animal list answered for it, and what
    // the form should show.
    QTest::addColumn<QString>("idClient");
    QTest::addColumn<QByteArray>("animalList");
    QTest::addColumn<QString>("nomAnimal");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("race");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("animalRequests");

    // Mia is found by her id, 22, in the client's list; "Fido", given id 99, is not in the list,
    // and the form shows Rex and Caniche instead.
    QTest::newRow("the entry's animal") << "12" << animals() << "Mia" << "Mia" << "Bichon Frisé" << true << 1;
    QTest::newRow("an animal the client no longer has") << "12" << animals() << "Fido" << "Rex" << "Caniche" << true
                                                        << 1;
    // A list whose only item is the "Nouvel animal" placeholder, with idAnimal "0".
    const QByteArray onlyNew = json({{{"idAnimal", "0"}, {"idClient", "12"}, {"nomAnimal", "Nouvel animal"},
                                      {"nomRace", ""}, {"tarifExtra", "0"}, {"soinsTempsExtra", "0"}}});
    // With no real animal to match, the name and breed are emptied and the animal is not known.
    QTest::newRow("a client without animals") << "12" << onlyNew << "Rex" << "" << "" << false << 1;
    // Client "0" or no client: no animal list is asked, and the entry's name stays with an empty
    // breed.
    QTest::newRow("client 0") << "0" << animals() << "Rex" << "Rex" << "" << true << 0;
    QTest::newRow("no client") << "" << animals() << "Rex" << "Rex" << "" << true << 0;
}

void TestAttenteModel::animalChoice()
{
    QFETCH(QString, idClient);
    QFETCH(QByteArray, animalList);
    QFETCH(QString, nomAnimal);
    QFETCH(QString, shown);
    QFETCH(QString, race);
    QFETCH(bool, known);
    QFETCH(int, animalRequests);

    answerTheLists();
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animalList));
    QJsonObject entry = attente7();
    // attente7's client and animal name are overridden per row; the animal id is overridden below.
    entry.insert(QStringLiteral("idClient"), idClient);
    entry.insert(QStringLiteral("nomAnimal"), nomAnimal);
    // The entry's animal is named and identified alike (Rex is 21).
    if (nomAnimal != QLatin1String("Rex"))
        entry.insert(QStringLiteral("idAnimal"), nomAnimal == QLatin1String("Mia") ? QStringLiteral("22") : QStringLiteral("99"));
    m_responder->answer(QStringLiteral("getAttenteById.php"), CannedAnswer::json(json({entry})));
    auto model = open(QStringLiteral("7"));
    QSignalSpy focus(model.get(), &AttenteModel::focusRequested);
    // Nom is awaited first, as the sign that the entry itself has loaded.
    QTRY_COMPARE(model->text(Field::Nom), QStringLiteral("Tremblay"));
    QTRY_COMPARE(model->races().size(), 2);
    QTRY_COMPARE(model->text(Field::NomAnimal), shown);
    QTRY_COMPARE(model->text(Field::Race), race);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getAnimalFromClientV1.php")).size(), animalRequests);
    QCOMPARE(model->isKnownAnimal(), known);
    // Without an animal request, no animal names are held.
    if (animalRequests == 0)
        QVERIFY(model->animalNames().isEmpty());
    // An unknown animal resets the extras to 0.00 and 0 and empties the animal note.
    if (!known) {
        QCOMPARE(model->text(Field::PrixSup), QStringLiteral("0.00"));
        QCOMPARE(model->text(Field::MinSup), QStringLiteral("0"));
        QCOMPARE(model->text(Field::NoteAnimal), QString());
    }
    // The entry's load ends with the form unchanged, whichever animal it chose.
    QVERIFY(!model->isModified());
}

void TestAttenteModel::foundClientKeepsTheTypedAnimal()
{
    answerTheLists();
    auto model = open(QStringLiteral("0"));
    QTRY_COMPARE(model->clients().size(), 2);
    QTRY_COMPARE(model->races().size(), 2);
    // The animal name is typed before the client is searched, so the search must keep it.
    model->editText(Field::NomAnimal, QStringLiteral("Mia"));
    model->editText(Field::ClientSearch, QStringLiteral("hélène"));
    model->onClientSearchSubmitted();
    // A found client changes the header, clears the search text and takes the found-client colour.
    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(model->text(Field::ClientSearch), QString());
    QCOMPARE(model->clientIconColour(), AttenteModel::kFoundClientColour);
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Mia"));
    // The typed "Mia" is matched in the found client's animals, so the breed fills and the name
    // becomes read-only.
    QCOMPARE(model->text(Field::Race), QStringLiteral("Bichon Frisé"));
    QVERIFY(model->isNomAnimalReadOnly());
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    // A client found by the user is a change of the form.
    QVERIFY(model->isModified());
}

void TestAttenteModel::raceCommitWithoutAnimalEmptiesTheServices()
{
    auto model = openExisting();
    // Clearing makes the final check see only requests made after this point, not the services
    // request of the opening.
    m_responder->clear();
    model->editText(Field::NomAnimal, QString());
    // Focusing in and out around the edit is what commits the breed; with no animal name, the
    // commit empties the services and asks for none.
    model->setFocused(Field::Race, true);
    model->editText(Field::Race, QStringLiteral("bichon"));
    model->setFocused(Field::Race, false);
    QCOMPARE(model->text(Field::Soins), QString());
    QVERIFY(model->soinsCodes().isEmpty());
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QVERIFY(m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).isEmpty());
}

void TestAttenteModel::lateAnimalListOfAnotherClientIsDropped()
{
    answerTheLists();
    auto model = open(QStringLiteral("0"));
    QTRY_COMPARE(model->clients().size(), 2);
    QTRY_COMPARE(model->races().size(), 2);
    // Hélène's animals come late, Éloïse's at once.
    CannedAnswer late = CannedAnswer::json(animals());
    late.delayMs = 300;
    m_responder->answerOnce(QStringLiteral("getAnimalFromClientV1.php"), late);
    const QByteArray eloise = json({{{"idAnimal", "41"}, {"idClient", "13"}, {"nomAnimal", "Mia"},
                                     {"nomRace", "Caniche"}, {"tarifExtra", "0"}, {"soinsTempsExtra", "0"}},
                                    {{"idAnimal", "0"}, {"idClient", "13"}, {"nomAnimal", "Nouvel animal"}}});
    m_responder->answerOnce(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(eloise));
    // Two clients picked in a row: the second's prompt list must win over the first's late one.
    model->fillClientFieldsByClientInfo(model->clients().at(0));
    model->fillClientFieldsByClientInfo(model->clients().at(1));
    QTRY_COMPARE(model->text(Field::NomAnimal), QStringLiteral("Mia"));
    // Four requests: the breeds, the client list and two animal lists.
    QVERIFY(m_responder->waitForRequests(4));
    QTRY_VERIFY(!model->isLoading());
    // After the settle the late list has arrived; the form must still hold client 13's list, whose
    // first animal has id 41.
    QVERIFY(serviceRequestsSettle()); // the older answers have arrived
    QCOMPARE(model->formClientId(), QStringLiteral("13"));
    QCOMPARE(model->animalNames(), (QStringList{"Mia", "Nouvel animal"}));
    QCOMPARE(model->animals().at(0).idAnimal, QStringLiteral("41"));
}

void TestAttenteModel::lateAnimalListOfAClientLeftIsDropped()
{
    answerTheLists();
    auto model = open(QStringLiteral("0"));
    QTRY_COMPARE(model->clients().size(), 2);
    CannedAnswer late = CannedAnswer::json(animals());
    late.delayMs = 300;
    // Every animal request answers after 300 ms, which leaves time to clear the client while it is
    // out.
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), late);
    model->fillClientFieldsByClientInfo(model->clients().first());
    QVERIFY(model->isLoading());
    // The user clears the client before the animals arrive.
    model->clearClientFields(true);
    QCOMPARE(model->formClientId(), QStringLiteral("0"));
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(model->animals().isEmpty());
    QCOMPARE(model->text(Field::NomAnimal), QString());
    QCOMPARE(model->text(Field::Race), QString());
}

void TestAttenteModel::tousRequestsAndSends1001()
{
    auto model = openExisting();
    // "1001" selects "Tous" in the groomer menu. The id is kept as typed and sent with the save.
    model->onSelectToiletteuseId(QStringLiteral("1001"));
    QCOMPARE(model->groomerName(), QStringLiteral("Tous"));
    QCOMPARE(model->groomerId(), QStringLiteral("1001"));
    // The groomer is saved with the entry: a change of the form.
    QVERIFY(model->isModified());
    model->setFocused(Field::Race, true);
    // "bichon" commits as Bichon Frisé, breed 4, and asks its services for groomer 1001.
    model->editText(Field::Race, QStringLiteral("bichon"));
    model->setFocused(Field::Race, false);
    QCOMPARE(model->text(Field::Race), QStringLiteral("Bichon Frisé"));
    // Two service requests: one from the opening, one from this commit.
    QTRY_COMPARE(m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).size(), 2);
    const RecordedRequest soinsAsked = m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).last();
    QCOMPARE(soinsAsked.field(QStringLiteral("idRace")), QStringLiteral("4"));
    QCOMPARE(soinsAsked.field(QStringLiteral("idToiletteur")), QStringLiteral("1001"));
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    m_responder->answer(kSave, CannedAnswer::text("succes~7"));
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(lastSave().field(QStringLiteral("idToiletteur")), QStringLiteral("1001"));
    QCOMPARE(lastSave().field(QStringLiteral("idRace")), QStringLiteral("4"));
}

void TestAttenteModel::saveFieldsOfAnUnchangedEntry()
{
    auto model = openExisting();
    QVERIFY(!model->isModified());
    QSignalSpy closed(model.get(), &AttenteModel::closeRequested);
    m_responder->answer(kSave, CannedAnswer::text("succes~7"));
    // An unchanged entry can still be saved; the save is out at once, and the model then asks to
    // close with "saved".
    m_road->road().save();
    // The save is out (the page's overlay shows while the road is saving).
    QVERIFY(m_road->road().isSaving());
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toString(), QStringLiteral("saved"));
    QVERIFY(!model->isLoading());
    const RecordedRequest save = lastSave();
    // The field names are compared in order first, so the loop below checks all 19 values against
    // the same order.
    QCOMPARE(save.fieldNames(), saveFieldNames());
    // "0.25" is the entry's 15 extra minutes as hours (15/60), and "5.00" its extra price; the
    // other values are as loaded.
    const QStringList values{"cle-salon", "7",          "21",        "3",          "Rex",   "mord", "0.25",
                             "5.00",      "12",         "Hélène",    "Tremblay",   "4505550000",
                             "5145551234", "n1",        "h@x.ca",    "1 rue du Lac", "2",   "les mardis", "31"};
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(save.field(saveFieldNames().at(i)), values.at(i));
}

void TestAttenteModel::minSupInHours_data()
{
    // The minutes typed and the hours expected in soinsTempsExtra, the minutes divided by 60.
    QTest::addColumn<QString>("minSup");
    QTest::addColumn<QString>("hours");
    QTest::newRow("90") << "90" << "1.5";
    // Zero is written with one decimal, "0.0", while 90 gives "1.5".
    QTest::newRow("0") << "0" << "0.0";
    QTest::newRow("15") << "15" << "0.25";
    QTest::newRow("10") << "10" << "0.16666666666666666";
    // 7.6/60 would be 0.1266...; the expected 0.1333... is 8/60, so the value sent is 7.6 rounded
    // when the field is left.
    QTest::newRow("7.6 once left") << "7.6" << "0.13333333333333333";
}

void TestAttenteModel::minSupInHours()
{
    QFETCH(QString, minSup);
    QFETCH(QString, hours);
    auto model = openExisting();
    // Focusing in and out around the edit is what turns the typed minutes into the value sent.
    model->setFocused(Field::MinSup, true);
    model->editText(Field::MinSup, minSup);
    model->setFocused(Field::MinSup, false);
    m_responder->answer(kSave, CannedAnswer::text("succes~7"));
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(lastSave().field(QStringLiteral("soinsTempsExtra")), hours);
}

void TestAttenteModel::saveAnswers_data()
{
    // The toast column holds the text the alert must carry; the success row closes and shows
    // nothing.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("toast");
    QTest::newRow("success") << QByteArray("succes~7") << true << "";
    // "doublon client" and "doublon attente" get their own texts. A plain "doublon", an error or
    // an empty answer is shown after "Erreur de sauvegarde " with a space.
    QTest::newRow("client duplicate") << QByteArray("doublon client") << false << "doublon de téléphone";
    QTest::newRow("entry duplicate") << QByteArray("doublon attente") << false << "Client déjà sur la liste d'attente";
    QTest::newRow("plain duplicate") << QByteArray("doublon") << false << "Erreur de sauvegarde doublon";
    QTest::newRow("error") << QByteArray("erreur: soins inconnu") << false << "Erreur de sauvegarde erreur: soins inconnu";
    QTest::newRow("empty") << QByteArray("") << false << "Erreur de sauvegarde ";
}

void TestAttenteModel::saveAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closes);
    QFETCH(QString, toast);
    auto model = openExisting();
    // An edit makes the form modified, so the refusal can be seen to keep it.
    model->editText(Field::NoteDispo, QStringLiteral("le soir"));
    QSignalSpy closed(model.get(), &AttenteModel::closeRequested);
    QSignalSpy toasts(model.get(), &AttenteModel::toastRequested);
    QSignalSpy alerts(model.get(), &AttenteModel::alertRequested);
    m_responder->answer(kSave, CannedAnswer::text(answer));
    m_road->road().save();
    QTRY_VERIFY(!model->isLoading());
    // Waits for whichever comes first, a close or an alert; the counts below then tell which.
    QTRY_VERIFY(closed.count() + alerts.count() > 0);
    QCOMPARE(closed.count(), closes ? 1 : 0);
    QCOMPARE(toasts.count(), 0);
    if (closes) {
        QCOMPARE(closed.first().first().toString(), QStringLiteral("saved"));
        QCOMPARE(alerts.count(), 0);
        return;
    }
    // A refusal is a failure: it waits for "OK".
    QCOMPARE(alerts.count(), 1);
    // The alert's second argument carries its text.
    QCOMPARE(alerts.first().at(1).toString(), toast);
    // The form stays as it was, and can be saved again.
    QVERIFY(model->isModified());
    QCOMPARE(model->text(Field::NoteDispo), QStringLiteral("le soir"));
    // The road is no longer saving, so another save can start.
    QVERIFY(!m_road->road().isSaving());
}

void TestAttenteModel::refusals_data()
{
    QTest::addColumn<QString>("change");
    // Field is the name of an AttenteModel::Field key, or empty when no field message is expected.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("toast");
    QTest::newRow("min. sup no number") << "minSup" << "MinSup" << "doit être un nombre" << "save error";
    QTest::newRow("min. sup empty") << "minSupEmpty" << "MinSup" << "champ obligatoire" << "save error";
    QTest::newRow("service not in the list") << "soins" << "Soins" << "choisir un soin de la liste" << "save error";
    QTest::newRow("unknown breed") << "race" << "Race" << "champ obligatoire" << "save error";
    QTest::newRow("no phone") << "phones" << "TelCell" << "au moins un numéro doit être spécifié" << "save error";
    // A groomer that is in neither list leaves no field message; the refusal is the alert text in
    // the model's own words.
    QTest::newRow("groomer not listed") << "groomer" << "" << ""
                                        << "Employé inconnu : choisir un employé dans la liste des employés.";
}

void TestAttenteModel::refusals()
{
    QFETCH(QString, change);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(QString, toast);
    answerTheLists();
    if (change == QLatin1String("groomer")) {
        QJsonObject entry = attente7();
        // The name and the id are both changed, so the groomer matches the lists by neither.
        entry.insert(QStringLiteral("prenomToiletteur"), QStringLiteral("Inconnue"));
        entry.insert(QStringLiteral("idToiletteur"), QStringLiteral("9")); // neither the name nor the id listed
        m_responder->answer(QStringLiteral("getAttenteById.php"), CannedAnswer::json(json({entry})));
    }
    if (change == QLatin1String("soins")) {
        // The entry's service, by its id, is none of those its breed lists, though its code is.
        QJsonObject entry = attente7();
        // Id 99 is not among the breed's services, though the entry's service code is.
        entry.insert(QStringLiteral("idSoins"), QStringLiteral("99"));
        m_responder->answer(QStringLiteral("getAttenteById.php"), CannedAnswer::json(json({entry})));
    }
    auto model = open(QStringLiteral("7"));
    QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
    if (change == QLatin1String("minSup"))
        model->editText(Field::MinSup, QStringLiteral("abc"));
    else if (change == QLatin1String("minSupEmpty"))
        model->editText(Field::MinSup, QString());
    else if (change == QLatin1String("race")) {
        model->setFocused(Field::Race, true);
        model->editText(Field::Race, QStringLiteral("Inconnue"));
    } else if (change == QLatin1String("phones")) {
        model->editText(Field::TelCell, QString());
        model->editText(Field::TelMaison, QString());
    }
    QSignalSpy shown(model.get(), &AttenteModel::validationShown);
    QSignalSpy toasts(model.get(), &AttenteModel::toastRequested);
    QSignalSpy alerts(model.get(), &AttenteModel::alertRequested);
    m_road->road().save();
    // The validators' "save error" passes; a refusal in our own words waits for "OK".
    verifyToldOnce(toasts, alerts, toast, toast == QLatin1String("save error"));
    // A failure inside the helper ends only the helper, so the test stops here itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown.count(), 1);
    // The first argument of validationShown is the message for each field.
    const auto messages = shown.first().first().value<AttenteModel::Messages>();
    if (!field.isEmpty()) {
        // The row's field name is turned into the Field value through the enum's meta-object.
        const auto which = Field(QMetaEnum::fromType<Field>().keyToValue(field.toLatin1().constData()));
        QCOMPARE(messages.value(which), message);
    } else {
        QVERIFY(messages.isEmpty());
    }
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
    QVERIFY(!m_road->road().isSaving());
}

void TestAttenteModel::doublePressSendsOneSave()
{
    auto model = openExisting();
    CannedAnswer slow = CannedAnswer::text("succes~7");
    // The 200 ms delay keeps the first save out while the second is asked for.
    slow.delayMs = 200;
    m_responder->answer(kSave, slow);
    QSignalSpy closed(model.get(), &AttenteModel::closeRequested);
    m_road->road().save();
    m_road->road().save();
    QTRY_COMPARE(closed.count(), 1);
    // A save asked for after the close sends nothing, so the count stays at one.
    m_road->road().save();
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
}

void TestAttenteModel::saveWithoutAnswerIsReportedAsUnknown_data()
{
    QTest::addColumn<QString>("how");
    // "hung", "cut" and "unreadable" are the three ways withoutReadableAnswer gives no answer the
    // model can read.
    QTest::newRow("timed out") << "hung";
    QTest::newRow("cut after the request") << "cut";
    QTest::newRow("answer that cannot be read") << "unreadable";
}

void TestAttenteModel::saveWithoutAnswerIsReportedAsUnknown()
{
    QFETCH(QString, how);
    m_responder->useAsService(1);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(how));
    QSignalSpy toasts(model.get(), &AttenteModel::toastRequested);
    QSignalSpy alerts(model.get(), &AttenteModel::alertRequested);
    m_road->road().save();
    // Said in an alert that waits for "OK", not in a passing toast.
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 5000);
    // false: the unknown outcome must be an alert that waits for "OK", not a toast.
    verifyToldOnce(toasts, alerts, QString::fromUtf8(kSaveOutcomeUnknownText), false);
    if (QTest::currentTestFailed())
        return;
    // Both flags are clear afterwards, so the form can be saved again.
    QVERIFY(!model->isLoading());
    QVERIFY(!m_road->road().isSaving());
}

void TestAttenteModel::creationOfUnknownOutcomeIsLookedForFirst_data()
{
    QTest::addColumn<bool>("made");
    QTest::newRow("made: taken, then updated") << true;
    QTest::newRow("not made: one creation") << false;
}

void TestAttenteModel::creationOfUnknownOutcomeIsLookedForFirst()
{
    QFETCH(bool, made);
    const QString lookup = QStringLiteral("searchAttente.php");
    answerTheLists();
    // A new entry: the first client is picked and the PENS service chosen, so the save is a
    // creation.
    auto model = open(QStringLiteral("0"));
    QTRY_VERIFY(model->isNewEntry());
    model->fillClientFieldsByClientInfo(model->clients().first());
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    model->onSelectSoins(int(model->soinsCodes().indexOf(QStringLiteral("PENS"))));
    m_responder->useAsService(1);
    // The first save hangs, so its outcome is unknown; the lookup list then holds only another
    // groomer's entry for client 13.
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    // Before the first send, the list holds an entry of that client for another groomer.
    QJsonObject other{{"idAttente", "5"}, {"idClient", "13"}, {"idToiletteur", "2"}};
    m_responder->answer(lookup, CannedAnswer::json(json({other})));
    QSignalSpy alerts(model.get(), &AttenteModel::alertRequested);
    QSignalSpy closed(model.get(), &AttenteModel::closeRequested);
    QSignalSpy unknown(model.get(), &AttenteModel::outcomeUnknown);
    m_road->road().save();
    // Up to 10 seconds for the hung save to give up.
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 10000);
    // The model emits outcomeUnknown with "saved".
    QCOMPARE(unknown.count(), 1);
    QCOMPARE(unknown.first().first().toString(), QStringLiteral("saved"));
    // From here the responder answers normally and a new save succeeds with id 8.
    m_responder->useAsService();
    m_responder->answer(kSave, CannedAnswer::text("succes~8"));
    // The waiting list: an entry of that client for another groomer, and (when made) the one sent.
    const RecordedRequest sent = lastSave();
    // The other groomer's entry gets the sent client, animal and availability, so it differs from
    // the sent one only by its id and groomer.
    other = {{"idAttente", "5"}, {"idClient", sent.field("idClient")}, {"idToiletteur", "2"},
             {"nomAnimal", sent.field("nomAnimal")}, {"noteDispo", sent.field("noteDispo")}};
    QJsonObject entry = other;
    entry["idAttente"] = "9";
    entry["idToiletteur"] = sent.field("idToiletteur");
    // Only the "made" row lists entry 9 with the sent groomer, as if the hung creation had been
    // stored.
    m_responder->answer(lookup, CannedAnswer::json(made ? json({other, entry}) : json({other})));
    alerts.clear();
    // The road answers its first question with its second button.
    m_road->answerQuestions = 1; // "ENVOYER"
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(lookup).size(), 2);
    // Before sending again, the entry is looked for with an empty search, by the fields shown.
    QCOMPARE(m_responder->requestsFor(lookup).last().fields, (FormFields{{"license", "cle-salon"}, {"search", ""}}));
    if (!made) {
        // Not there: sent again only once the user said so.
        QTRY_COMPARE(closed.count(), 1);
        // Not found: the road asks its not-found question once, and only after the answer is the
        // creation, idAttente "0", sent again.
        QCOMPARE(m_road->questions, QStringList{QString::fromUtf8(SaveRoad::kNotFoundQuestion)});
        QCOMPARE(m_responder->requestsFor(kSave).size(), 2);
        QCOMPARE(lastSave().field(QStringLiteral("idAttente")), QStringLiteral("0"));
        return;
    }
    QTRY_COMPARE(alerts.count(), 1);
    // Found: the user is told the creation was found, no second save goes out, and the model takes
    // id 9.
    QCOMPARE(alerts.first().at(1).toString(), QString::fromUtf8(SaveRoad::kCreationFoundText));
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(model->attenteId(), QStringLiteral("9"));
    // The update reads the record it took, as stored: entry 9, not the one opened.
    m_responder->answer(QStringLiteral("getAttenteById.php"), CannedAnswer::json(json({entry})));
    m_road->road().save();
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).size(), 2);
    // The lookup is not asked again once the id is known; the update goes to entry 9 for client
    // 13.
    QCOMPARE(m_responder->requestsFor(lookup).size(), 2);
    QCOMPARE(lastSave().field(QStringLiteral("idAttente")), QStringLiteral("9"));
    QCOMPARE(lastSave().field(QStringLiteral("idClient")), QStringLiteral("13"));
}

// Another desk changed the entry between the load and the save: what the user
// did not change goes out as it is stored now.
void TestAttenteModel::saveGoesOverTheEntryAsStoredNow_data()
{
    QTest::addColumn<QString>("key");    // the entry's key changed elsewhere ("" removed, "500" not read)
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");  // a field sent, "" for nothing sent
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("told");
    QTest::newRow("the availability, elsewhere only") << "noteDispo" << "les jeudis" << "noteDispo" << "les jeudis" << "";
    QTest::newRow("the note typed here beside it") << "noteDispo" << "les jeudis" << "noteClient" << "n1 ici" << "";
    QTest::newRow("another groomer") << "idToiletteur" << "1" << "idToiletteur" << "1" << "";
    QTest::newRow("removed elsewhere") << "" << "" << "" << "" << QString::fromUtf8(AttenteModel::kRemovedElsewhere);
    QTest::newRow("not read again") << "500" << "" << "" << "" << QString::fromUtf8(SaveRoad::kRereadFailedText);
}

// Note1 is edited here and the entry is changed on the service before the save. The save rereads
// it, and every row shows what comes of that.
void TestAttenteModel::saveGoesOverTheEntryAsStoredNow()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(QString, sent);
    QFETCH(QString, told);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~7"));
    model->editText(Field::Note1, QStringLiteral("n1 ici"));
    QJsonObject record = attente7();
    // "500" marks the row where the reread fails; it is not a key of the record.
    if (!key.isEmpty() && key != QLatin1String("500"))
        record[key] = stored;
    // Julie goes with id 1, so the reread record's groomer name and id change together.
    if (key == QLatin1String("idToiletteur"))
        record[QStringLiteral("prenomToiletteur")] = QStringLiteral("Julie");
    m_responder->answer(QStringLiteral("getAttenteById.php"),
                        key == QLatin1String("500") ? CannedAnswer::text("erreur", 500)
                        : key.isEmpty()             ? CannedAnswer::json("[]")
                                                    : CannedAnswer::json(json({record})));
    QSignalSpy closed(model.get(), &AttenteModel::closeRequested);
    QSignalSpy alerts(model.get(), &AttenteModel::alertRequested);
    m_road->road().save();
    // Waits until the road is done or the model has closed, whichever the row leads to.
    QTRY_VERIFY(!m_road->road().isSaving() || !closed.isEmpty());
    if (field.isEmpty()) {
        // No save is sent when the entry is gone or cannot be read; the user is told, and the
        // local edit is kept.
        QVERIFY(m_responder->requestsFor(kSave).isEmpty());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(alerts.first().at(1).toString(), told);
        QCOMPARE(model->text(Field::Note1), QStringLiteral("n1 ici"));
        return;
    }
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(lastSave().fieldNames(), saveFieldNames());
    QCOMPARE(lastSave().field(field), sent);
    // The note typed here goes out with the fields as stored.
    QCOMPARE(lastSave().field(QStringLiteral("noteClient")), QStringLiteral("n1 ici"));
}

// The model is tested without widgets, so the test runs with no GUI application.
QTEST_GUILESS_MAIN(TestAttenteModel)
#include "tst_attenteModel.moc"

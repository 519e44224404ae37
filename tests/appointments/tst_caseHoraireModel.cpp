// The appointment editor's model against the scripted responder: the opening
// paths (which requests, in which order, what the form then shows), the breed
// commit, the price and duration it proposes, and the save (the 33 fields, the
// answers, one save at a time).
#include "appointmentData.h"
#include "bookingEditors.h"
#include "modelSaveRoad.h"
#include "numberRows.h"
#include "scriptedResponder.h"
#include "toldOnce.h"

#include "appointments/caseHoraireModel.h"
#include "service/serviceClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AppointmentData;
using Field = CaseHoraireModel::Field;

namespace {

// The save script name, matching `BookingEditor<CaseHoraireModel>::kSave`. Each save test answers
// it with its own canned text and then counts or inspects the requests recorded under it.
const QString kSave = QStringLiteral("updateFicheRDV_V4b.php");

} // namespace

// Runs the appointment editor model, `CaseHoraireModel`, against a local `ScriptedResponder` that
// plays the service. Each test answers the scripts it needs, opens a model with `open` or
// `openExisting`, and drives it by field edits, focus changes and `save()` on the `ModelSaveRoad`.
// It then checks the recorded requests and the model's signals.
class TestCaseHoraireModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test. The responder it makes is replaced by `init` before the first
    // test.
    void initTestCase();
    // Runs before every test function and every data row, so no canned answer, recorded request or
    // service setting carries over from one test to the next.
    void init();

    // Opening paths: which scripts go out, in which order, and what the form shows afterwards.
    void newAppointmentLoadsOnlyTheClientList();
    void clientGivenWithoutAnimalIsNotLoaded();
    void clientGivenWithAnimal();
    void waitingListEntryWinsOverTheGivenClient();
    void creationForAFoundClientGoesOverItAsStoredNow();
    // Each `_data` slot feeds rows to the slot of the same name without the suffix, through
    // QFETCH.
    void bookedEntryRemovedElsewhereIsSaidFirst_data();
    void bookedEntryRemovedElsewhereIsSaidFirst();
    void existingAppointment();
    void unreadableTimesGiveAMessage();
    void groomerChoiceIsNoChange();
    void priceAndDurationOfTheChoices();
    void leavingAnExtraUnchangedKeepsTheStored_data();
    void leavingAnExtraUnchangedKeepsTheStored();
    void amountBesideARefusedPriceIsEmptied_data();
    void amountBesideARefusedPriceIsEmptied();
    void namesakeAnimalFromThePicker_data();
    void namesakeAnimalFromThePicker();
    void typedNameOfTwoAnimalsIsRefused();
    void newAnimalEntryEmptiesTheAnimal();
    void raceCommit_data();
    void raceCommit();
    void focusLossFormats();

    // Save paths: the fields sent, the answers read, the questions asked and the refusals made
    // before anything is sent.
    void saveFieldsOfAnEditedAppointment();
    void saveFieldsOfANewAppointment();
    void saveSendsTheAmountOfTheRates_data();
    void saveSendsTheAmountOfTheRates();
    void saveAnswers_data();
    void saveAnswers();
    void waitingListQuestion_data();
    void waitingListQuestion();
    void doublePressSendsOneSave();
    void refusals_data();
    void refusals();
    void serviceNotLoadedKeepsTheRecordsOwn();
    void startIsReadAsTyped_data();
    void startIsReadAsTyped();
    void focusedFieldIsFormattedBeforeTheSave();
    void numberFieldsHoldNumbers_data();
    void numberFieldsHoldNumbers();
    void unlistedGroomerShowsNoName();
    void saveWithoutAnswerIsReportedAsUnknown_data();
    void saveWithoutAnswerIsReportedAsUnknown();
    void unknownOutcomeNamesTheDaysToAskAgain_data();
    void unknownOutcomeNamesTheDaysToAskAgain();
    void creationOfUnknownOutcomeIsLookedForFirst_data();
    void creationOfUnknownOutcomeIsLookedForFirst();
    void historyLoadsOncePerRealClient();
    void foundCreationWithLaterEditsAsksTheWaitingListQuestion();
    void saveGoesOverTheAppointmentAsStoredNow_data();
    void saveGoesOverTheAppointmentAsStoredNow();

private:
    // Builds the model from `arguments`, hangs a fresh save road on it in `m_road`, then calls
    // `initState`. The caller must answer the scripts first, because the opening requests leave
    // during `initState`.
    std::unique_ptr<CaseHoraireModel> open(const CaseHoraireArguments &arguments);
    // The existing appointment 501 with its animals, breeds and services loaded.
    std::unique_ptr<CaseHoraireModel> openExisting(const ParamAppInfo &parameters = AppointmentData::parameters());
    // A new appointment for a new client, Zoé Roy, and her new animal Biscuit, on
    // 2024-03-05 at 23:30 with Julie (1), filled and ready to save.
    std::unique_ptr<CaseHoraireModel> openNewForZoe();
    // Installs the canned answers shared with the other booking editor; a test can override any
    // one of them with a later `answer` on the same script.
    void answerTheLists();
    // The scripts asked, in order, without the breeds, which go out first beside
    // the first load of the path; they are asked exactly once.
    QStringList chain() const;

    // Owned by the test object as its Qt parent; `init` deletes and replaces it, so the pointer is
    // always the current test's responder.
    ScriptedResponder *m_responder = nullptr;
    // Rebuilt by every `open`, so it always drives the model most recently opened.
    std::unique_ptr<ModelSaveRoad<CaseHoraireModel>> m_road;
};

void TestCaseHoraireModel::initTestCase()
{
    // Started and registered as the service right away, so that even the first `init` replaces a
    // working responder.
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
}

void TestCaseHoraireModel::init()
{
    // The old responder is deleted before its replacement is made. The tests then read only
    // requests made since this test began, and answers from an earlier row cannot leak in.
    delete m_responder;
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
}

void TestCaseHoraireModel::answerTheLists()
{
    // Same list answers as `BookingEditor<CaseHoraireModel>` gives the shared booking tests, which
    // keeps both suites on one fixture.
    BookingEditor<CaseHoraireModel>::answerTheLists(*m_responder);
}

QStringList TestCaseHoraireModel::chain() const
{
    // Every script name the responder recorded, in the order the requests arrived.
    QStringList scripts = m_responder->scripts();
    // Exactly one breeds request is expected. Any other count comes back as a one-item message
    // list, so the QCOMPARE that follows fails while showing that count instead of a misleading
    // order.
    if (scripts.count(QStringLiteral("getRace.php")) != 1)
        return {QStringLiteral("getRace.php asked %1 times").arg(scripts.count(QStringLiteral("getRace.php")))};
    // The breed list leaves beside the first load of each path and its order against that load is
    // not fixed. With it removed, the remaining order can be compared exactly.
    scripts.removeAll(QStringLiteral("getRace.php"));
    return scripts;
}

std::unique_ptr<CaseHoraireModel> TestCaseHoraireModel::open(const CaseHoraireArguments &arguments)
{
    // Built directly here rather than through `openStored`, so each test can pass its own
    // `CaseHoraireArguments`.
    auto model = std::make_unique<CaseHoraireModel>(arguments);
    // The road wraps the model by reference and is created before `initState`, in the same order
    // `BookingEditor::openStored` uses.
    m_road = std::make_unique<ModelSaveRoad<CaseHoraireModel>>(*model);
    model->initState();
    return model;
}

// Opens appointment 501 with every list answered and waits until the form has settled.
std::unique_ptr<CaseHoraireModel> TestCaseHoraireModel::openExisting(const ParamAppInfo &parameters)
{
    // Must run before the client override below, so that this later `getClientById.php` answer is
    // the one served.
    answerTheLists();
    // The client as stored now is the one the appointment shows.
    QJsonObject client = client12();
    // Empties the two keys that are blank in appointment 501 itself. Without this, a later reread
    // of the client would look like a change made elsewhere.
    client[QStringLiteral("telMaison")] = QString();
    client[QStringLiteral("note4")] = QString();
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client})));
    // Only the salon parameters change between callers. This is how the rate tests load other tax
    // rates.
    CaseHoraireArguments a = arguments(QStringLiteral("501"));
    a.parameters = parameters;
    // The wait below gives up silently. Two care-service codes with loading off marks the end of
    // the existing-appointment path: its last request is the care services for the breed.
    auto model = open(a);
    // Every test checks what it needs of the loaded form; this only waits for it.
    (void)QTest::qWaitFor([&] { return model->soinsCodes().size() == 2 && !model->isLoading(); });
    return model;
}

void TestCaseHoraireModel::newAppointmentLoadsOnlyTheClientList()
{
    answerTheLists();
    // Created without `open` so that the loading spy is attached before `initState` starts the
    // opening.
    auto model = std::make_unique<CaseHoraireModel>(arguments(QStringLiteral("0")));
    QSignalSpy loadingChanges(model.get(), &CaseHoraireModel::loadingChanged);
    // The date, header, groomer and rate checks right after this call pass without waiting, so the
    // model fills them synchronously inside `initState`.
    model->initState();
    QCOMPARE(model->text(Field::DateRdv), QStringLiteral("2024-03-05 09:30"));
    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(model->groomerName(), QStringLiteral("Julie"));
    QCOMPARE(model->groomerNames(), (QStringList{"Julie", "Marc"}));
    QCOMPARE(model->tauxTPS(), QStringLiteral("0.05"));
    QTRY_COMPARE(model->clients().size(), 2);
    // A new appointment with no client id, waiting-list entry or animal asks only for the client
    // search.
    QCOMPARE(chain(), (QStringList{"searchClient.php"}));
    const RecordedRequest search = m_responder->requestsFor(QStringLiteral("searchClient.php")).first();
    // The search sends only the license and an empty search text, in that order; `fieldNames`
    // keeps the sent order.
    QCOMPARE(search.fieldNames(), (QStringList{"license", "search"}));
    QCOMPARE(search.field(QStringLiteral("license")), QStringLiteral("cle-salon"));
    QCOMPARE(search.field(QStringLiteral("search")), QString());
    // The client list of a plain new appointment loads without the overlay.
    QVERIFY(!model->isLoading());
    QCOMPARE(loadingChanges.count(), 2); // on at the start of the opening, off at its end
    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(model->text(Field::Prenom), QString());
    // Nothing filled in by the opening counts as a user edit.
    QVERIFY(!model->isModified());
}

void TestCaseHoraireModel::clientGivenWithoutAnimalIsNotLoaded()
{
    answerTheLists();
    // Client 12 is given with no animal name, so no client or animal request goes out. The header
    // then says the client is new.
    auto model = open(arguments(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12")));
    QTRY_COMPARE(model->text(Field::ClientHeader), QStringLiteral(" NOUVEAU CLIENT"));
    // Only the search leaves: `getClientById.php` is never asked.
    QCOMPARE(chain(), (QStringList{"searchClient.php"}));
    QCOMPARE(model->clientIconColour(), CaseHoraireModel::kNewClientColour);
    QVERIFY(model->isNewClient());
    QVERIFY(!model->isLoading());
}

// Another desk changes the client's cell phone and "Comportement" and the
// animal's note and extra price while this desk holds a new appointment for
// that client: the creation sends them as stored now.
void TestCaseHoraireModel::creationForAFoundClientGoesOverItAsStoredNow()
{
    // Client 12 and animal Rex are given, so the opening loads that client, that client's animals
    // and the care services.
    answerTheLists();
    auto model = open(arguments(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("Rex")));
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    QTRY_VERIFY(!model->isLoading());
    // Index 0 of the care-service list is the "TOIL" code in the fixtures.
    model->onSelectSoins(0);
    // The only field the user types here. It must be sent as typed, while the client and animal
    // fields come from the reread.
    model->editText(Field::NoteRdv, QStringLiteral("Note de A"));
    // The client's answer is replaced after the form loaded, which plays the edits made at the
    // other desk.
    QJsonObject client = client12();
    client[QStringLiteral("telCell")] = QStringLiteral("8195559999");
    client[QStringLiteral("note")] = QStringLiteral("Mord parfois");
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client})));
    // Rex is the first animal of the canned list. Its note and extra price are changed, and the
    // modified list is served from now on.
    QJsonDocument list = QJsonDocument::fromJson(animals());
    QJsonArray changed = list.array();
    QJsonObject rex = changed.at(0).toObject();
    rex[QStringLiteral("note")] = QStringLiteral("Note de B");
    rex[QStringLiteral("tarifExtra")] = QStringLiteral("20");
    changed[0] = rex;
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"),
                        CannedAnswer::json(QJsonDocument(changed).toJson(QJsonDocument::Compact)));
    // A creation answer whose appointment id differs from the form's 0.
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~900~2"));
    // The save rereads the client and the animals before sending; the assertions below read those
    // rereads in the sent fields.
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    QCOMPARE(save.field(QStringLiteral("idCaseHoraire")), QStringLiteral("0"));
    QCOMPARE(save.field(QStringLiteral("telCell")), QStringLiteral("8195559999"));
    QCOMPARE(save.field(QStringLiteral("noteClient")), QStringLiteral("Mord parfois"));
    QCOMPARE(save.field(QStringLiteral("noteAnimal")), QStringLiteral("Note de B"));
    // The extra price is sent with two decimals even though the stored text was "20".
    QCOMPARE(save.field(QStringLiteral("tarifExtra")), QStringLiteral("20.00"));
    QCOMPARE(save.field(QStringLiteral("noteRDV")), QStringLiteral("Note de A"));
    // These were edits at the other desk only, on fields this desk did not touch, so no conflict
    // question is asked.
    QVERIFY(m_road->questions.isEmpty());
}

// A waiting-list entry booked here and removed from the list at the other
// desk since: said before the save goes, which goes only when the user says so.
void TestCaseHoraireModel::bookedEntryRemovedElsewhereIsSaidFirst_data()
{
    // The index of the button the road answers with when the removal is reported.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("sent");
    // Button 0 cancels: no save request is sent.
    QTest::newRow("Annuler") << 0 << 0;
    // Button 1 goes on, and exactly one save is sent.
    QTest::newRow("ENREGISTRER QUAND MÊME") << 1 << 1;
}

void TestCaseHoraireModel::bookedEntryRemovedElsewhereIsSaidFirst()
{
    QFETCH(int, button);
    QFETCH(int, sent);
    answerTheLists();
    // Entry 7 is on the list when the form opens, for client 12, Rex and service 32.
    m_responder->answer(QStringLiteral("getAttenteById.php"),
                        CannedAnswer::json(json({{{"idAttente", "7"}, {"idClient", "12"}, {"nomAnimal", "Rex"},
                                                  {"idSoins", "32"}, {"codeDisplay", "PENS"}}})));
    // A new appointment (id 0) booked from waiting-list entry 7.
    auto model = open(arguments(QStringLiteral("0"), QStringLiteral("7")));
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    QTRY_VERIFY(!model->isLoading());
    model->onSelectSoins(0);
    model->editText(Field::NoteRdv, QStringLiteral("Note de A"));
    // From now on the entry reads as gone, which is what the save's reread of the entry finds.
    m_responder->answer(QStringLiteral("getAttenteById.php"), CannedAnswer::json("[]"));
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~900~2"));
    // Set before `save()`, because the question is answered as it is asked.
    m_road->answerQuestions = button;
    m_road->road().save();
    // Exactly one question is asked, whichever button answers it.
    QTRY_COMPARE(m_road->questions.size(), 1);
    QCOMPARE(m_road->questions.first(), QString::fromUtf8(CaseHoraireModel::kEntryRemovedElsewhere));
    // Waits until the road stops saving or the expected count is reached. This lets the cancel row
    // settle before it checks that nothing was sent.
    QTRY_VERIFY(!m_road->road().isSaving() || m_responder->requestsFor(kSave).size() == sent);
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), sent);
}

void TestCaseHoraireModel::clientGivenWithAnimal()
{
    answerTheLists();
    // Client 12 with the animal Mia: a found client whose animal is named.
    auto model = open(arguments(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("Mia")));
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    QTRY_VERIFY(!model->isLoading());
    // The client comes first. The search, the animals and then the care services for that animal's
    // breed follow, each asked once.
    QCOMPARE(chain(), (QStringList{"getClientById.php", "searchClient.php",
                                                  "getAnimalFromClientV1.php", "getSoinsByRaceToiletteur.php"}));
    const RecordedRequest byId = m_responder->requestsFor(QStringLiteral("getClientById.php")).first();
    QCOMPARE(byId.fieldNames(), (QStringList{"license", "idClient"}));
    QCOMPARE(byId.field(QStringLiteral("idClient")), QStringLiteral("12"));
    const RecordedRequest animalsAsked = m_responder->requestsFor(QStringLiteral("getAnimalFromClientV1.php")).first();
    // `addNew` is "1" when the animal list is asked for.
    QCOMPARE(animalsAsked.fieldNames(), (QStringList{"license", "idClient", "addNew"}));
    QCOMPARE(animalsAsked.field(QStringLiteral("addNew")), QStringLiteral("1"));
    const RecordedRequest soinsAsked = m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).first();
    // Care services are asked for the named animal's breed (4, Bichon Frisé here) and for the
    // appointment's groomer (1).
    QCOMPARE(soinsAsked.fieldNames(), (QStringList{"license", "idRace", "idToiletteur"}));
    QCOMPARE(soinsAsked.field(QStringLiteral("idRace")), QStringLiteral("4"));
    QCOMPARE(soinsAsked.field(QStringLiteral("idToiletteur")), QStringLiteral("1"));

    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(model->clientIconColour(), CaseHoraireModel::kFoundClientColour);
    QCOMPARE(model->formClientId(), QStringLiteral("12"));
    QCOMPARE(model->text(Field::Prenom), QStringLiteral("Hélène"));
    QCOMPARE(model->text(Field::TelMaison), QStringLiteral("4505550000"));
    QCOMPARE(model->text(Field::Note4), QStringLiteral("n4"));
    QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Mia"));
    QCOMPARE(model->text(Field::Race), QStringLiteral("Bichon Frisé"));
    // The client's preferred groomer is shown by name: the client's stored preference reads as
    // groomer 2's name.
    QCOMPARE(model->text(Field::ToilPref), QStringLiteral("Marc"));
    // A named animal of a found client cannot be renamed in the form. Compare
    // `existingAppointment`, where the field stays editable.
    QVERIFY(model->isNomAnimalReadOnly());
    // The opening's own writes are no change of the form.
    QVERIFY(!model->isModified());
}

void TestCaseHoraireModel::waitingListEntryWinsOverTheGivenClient()
{
    answerTheLists();
    // Entry 7 names client 12 and Rex. It is served so that it overrides client 13 and Mia given
    // in the arguments below.
    m_responder->answer(QStringLiteral("getAttenteById.php"),
                        CannedAnswer::json(json({{{"idAttente", "7"}, {"idClient", "12"}, {"nomAnimal", "Rex"},
                                                  {"idSoins", "32"}, {"codeDisplay", "PENS"}}})));
    // Arguments: appointment 0, waiting-list entry 7, client 13, animal Mia.
    auto model = open(arguments(QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("13"), QStringLiteral("Mia")));
    // The entry's service code PENS is shown once the path ends; QTRY waits for that end.
    QTRY_COMPARE(model->text(Field::Soins), QStringLiteral("PENS"));
    // The entry is read first and replaces the client lookup by id: no `getClientById.php` is
    // asked at all.
    QCOMPARE(chain(), (QStringList{"getAttenteById.php", "searchClient.php",
                                                  "getAnimalFromClientV1.php", "getSoinsByRaceToiletteur.php"}));
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getAttenteById.php")).first().fieldNames(),
             (QStringList{"license", "idAttente"}));
    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(model->text(Field::Nom), QStringLiteral("Tremblay"));
    QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Rex"));
    // The entry's service: an absolute one.
    QCOMPARE(model->text(Field::Prix), QStringLiteral("30.00"));
    QCOMPARE(model->text(Field::Minutes), QStringLiteral("120"));
    QVERIFY(!model->isLoading());
}

void TestCaseHoraireModel::existingAppointment()
{
    // Appointment 501 read by id, then its animals and extras, then the care services for its
    // breed.
    auto model = openExisting();
    // The animals and the extras go out together, in either order.
    QStringList asked = chain();
    // Four requests once the breeds are removed. The two middle ones form a set, because their
    // order is not fixed.
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked.first(), QStringLiteral("getCaseHoraireByIdV1.php"));
    QCOMPARE(QSet<QString>(asked.begin() + 1, asked.begin() + 3),
             (QSet<QString>{"getAnimalFromClientV1.php", "getSoinsExtra.php"}));
    QCOMPARE(asked.last(), QStringLiteral("getSoinsByRaceToiletteur.php"));
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getCaseHoraireByIdV1.php")).first().fieldNames(),
             (QStringList{"license", "idCaseHoraire"}));
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getSoinsExtra.php")).first().field(QStringLiteral("idCaseHoraire")),
             QStringLiteral("501"));
    // The groomer comes from the record (id 2), not from the arguments' groomer 1.
    QCOMPARE(model->groomerName(), QStringLiteral("Marc"));
    QCOMPARE(model->text(Field::DateRdv), QStringLiteral("2024-03-05 09:30"));
    QCOMPARE(model->text(Field::Minutes), QStringLiteral("45"));
    // The stored extras are shown formatted: 15 minutes and 5.00.
    QCOMPARE(model->text(Field::MinSup), QStringLiteral("15"));
    QCOMPARE(model->text(Field::PrixSup), QStringLiteral("5.00"));
    QCOMPARE(model->text(Field::Prix), QStringLiteral("60.00"));
    // 60.00 plus 3.00 plus 5.99 (5.985 rounded half up to the cent).
    QCOMPARE(model->text(Field::AvTaxes), QStringLiteral("68.99"));
    QCOMPARE(model->text(Field::Soins), QStringLiteral("TOIL"));
    QCOMPARE(model->text(Field::DescSoins), QStringLiteral("Toilettage"));
    QCOMPARE(model->text(Field::Note2), QStringLiteral("n2"));
    QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Rex"));
    QCOMPARE(model->text(Field::ClientHeader), QStringLiteral(" INFO CLIENT"));
    // An existing appointment keeps the animal name editable, unlike a found client with a named
    // animal.
    QVERIFY(!model->isNomAnimalReadOnly());
    // The editor keeps the salon's rates, not the record's.
    QCOMPARE(model->tauxTPS(), QStringLiteral("0.05"));
    QVERIFY(!model->isModified());
}

void TestCaseHoraireModel::unreadableTimesGiveAMessage()
{
    answerTheLists();
    QJsonObject record = appointment501();
    // A start time that is not a number makes the times unreadable.
    record.insert("hreDebut", "9h30");
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(json({record})));
    // Built directly so the alert spy is in place before `initState`.
    auto model = std::make_unique<CaseHoraireModel>(arguments(QStringLiteral("501")));
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    model->initState();
    QTRY_COMPARE(model->text(Field::Nom), QStringLiteral("Tremblay"));
    // Only one alert is raised. Its second argument carries the text and is checked against
    // `kUnreadableTimes`.
    QCOMPARE(alerts.count(), 1);
    QCOMPARE(alerts.first().at(1).toString(), QString::fromUtf8(CaseHoraireModel::kUnreadableTimes));
    // The date stays empty rather than guessed, while the other fields, such as the name, still
    // load.
    QCOMPARE(model->text(Field::DateRdv), QString());
    QTRY_VERIFY(!model->isLoading());
}

void TestCaseHoraireModel::groomerChoiceIsNoChange()
{
    auto model = openExisting();
    // Choosing a groomer by id updates both the name and the id, and marks the form modified.
    model->onSelectToiletteuseId(QStringLiteral("1"));
    QCOMPARE(model->groomerName(), QStringLiteral("Julie"));
    QCOMPARE(model->groomerId(), QStringLiteral("1"));
    QVERIFY(model->isModified());
    // Cleared so the next choice can be seen to set it on its own.
    model->setModified(false);
    // Choosing the preferred groomer by name is also an edit.
    model->onSelectToiletteur(QStringLiteral("Julie"));
    QCOMPARE(model->text(Field::ToilPref), QStringLiteral("Julie"));
    QVERIFY(model->isModified());
}

void TestCaseHoraireModel::priceAndDurationOfTheChoices()
{
    // Rex (Caniche) on appointment 501 with TOIL.
    auto model = openExisting();
    // Rex: Caniche (+10, +0.5 h), prix sup 5.00, min. sup 15; TOIL 45, 1.25 h.
    model->onSelectSoins(0); // "TOIL"
    // 45 for TOIL, plus 10 for the breed, plus 5.00 extra: 60.00.
    QCOMPARE(model->text(Field::Prix), QStringLiteral("60.00"));
    // 1.25 h (75 minutes), plus 0.5 h (30) for the breed, plus 15 extra: 120.
    QCOMPARE(model->text(Field::Minutes), QStringLiteral("120"));
    // 60.00 + 3.00 + 5.99 (5.985 to the cent): 68.99.
    QCOMPARE(model->text(Field::AvTaxes), QStringLiteral("68.99"));
    QVERIFY(model->isModified());
    // PENS, at index 1 of the fixture list, carries its own price and duration.
    model->onSelectSoins(1); // "PENS"
    QCOMPARE(model->text(Field::Prix), QStringLiteral("30.00"));
    QCOMPARE(model->text(Field::Minutes), QStringLiteral("120"));
    // A typed price keeps its amount until the next choice.
    model->setFocused(Field::Prix, true);
    // Typed while focused. The price is formatted and the taxes recomputed only when focus leaves.
    model->editText(Field::Prix, QStringLiteral("40"));
    model->setFocused(Field::Prix, false);
    QCOMPARE(model->text(Field::Prix), QStringLiteral("40.00"));
    // 40.00 plus 2.00 plus 3.99 (3.99 is 40 × 0.09975 to the cent).
    QCOMPARE(model->text(Field::AvTaxes), QStringLiteral("45.99"));
}

// An extra the user only passes through computes nothing: the stored price
// and duration stay as stored (and the form unmodified); a new extra computes.
void TestCaseHoraireModel::leavingAnExtraUnchangedKeepsTheStored_data()
{
    // The extra field that is focused, left, then typed into.
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("computed");
    QTest::addColumn<QString>("result");
    // Rex: Caniche (+10, +0.5 h); TOIL 45, 1.25 h.
    QTest::newRow("prix sup") << int(Field::PrixSup) << "6" << int(Field::Prix) << "61.00";
    // 75 + 30 + 30 = 135 minutes once a new minute extra is typed.
    QTest::newRow("min. sup") << int(Field::MinSup) << "30" << int(Field::Minutes) << "135";
}

void TestCaseHoraireModel::leavingAnExtraUnchangedKeepsTheStored()
{
    QFETCH(int, extra);
    QFETCH(QString, typed);
    QFETCH(int, computed);
    QFETCH(QString, result);
    answerTheLists();
    QJsonObject stored = appointment501();
    // A stored price that the service and extras would not give (they give 60). This lets the test
    // see whether a recomputation happened.
    stored[QStringLiteral("prixFinal")] = QStringLiteral("75");
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(json({stored})));
    auto model = open(arguments(QStringLiteral("501")));
    QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
    // The record's own price shows on loading, not the computed one.
    QCOMPARE(model->text(Field::Prix), QStringLiteral("75.00"));
    const QString price = model->text(Field::Prix);
    const QString minutes = model->text(Field::Minutes);
    QVERIFY(!model->isModified());

    // Focus in and out with no text typed.
    model->setFocused(Field(extra), true);
    model->setFocused(Field(extra), false);
    QCOMPARE(model->text(Field::Prix), price);
    QCOMPARE(model->text(Field::Minutes), minutes);
    QVERIFY(!model->isModified());

    // The same extra again, now with a new value. Only a changed value recomputes.
    model->setFocused(Field(extra), true);
    model->editText(Field(extra), typed);
    model->setFocused(Field(extra), false);
    // The computed field takes the new value, and the form becomes modified.
    QCOMPARE(model->text(Field(computed)), result);
    QVERIFY(model->isModified());
}

// "Av Taxes" follows the price: beside a price that does not read it stands
// empty, never with the amount of the price before, until the price reads.
void TestCaseHoraireModel::amountBesideARefusedPriceIsEmptied_data()
{
    // The text typed into Prix.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount");
    QTest::newRow("an exponent") << "1e3" << "";
    QTest::newRow("letters") << "abc" << "";
    // Beyond the range of money values the price accepts, so no amount is shown beside it.
    QTest::newRow("beyond the range") << "100000" << "";
    // An empty price also empties the amount. It is never read as zero.
    QTest::newRow("empty") << "" << "";
    // The one row that reads: 40 + 2.00 + 3.99.
    QTest::newRow("a price") << "40" << "45.99";
}

void TestCaseHoraireModel::amountBesideARefusedPriceIsEmptied()
{
    QFETCH(QString, typed);
    QFETCH(QString, amount);
    auto model = openExisting();
    // A known starting amount, so an emptied amount cannot be confused with an old one.
    model->onSelectSoins(0); // "TOIL": 60.00, 68.99 with the taxes
    QCOMPARE(model->text(Field::AvTaxes), QStringLiteral("68.99"));
    model->setFocused(Field::Prix, true);
    model->editText(Field::Prix, typed);
    model->setFocused(Field::Prix, false);
    // A refused price is left as typed, and only a readable one is formatted.
    QCOMPARE(model->text(Field::Prix), typed == QLatin1String("40") ? QStringLiteral("40.00") : typed);
    QCOMPARE(model->text(Field::AvTaxes), amount);
    // Once the price reads, the amount beside it is back.
    model->setFocused(Field::Prix, true);
    model->editText(Field::Prix, QStringLiteral("60"));
    model->setFocused(Field::Prix, false);
    // Typing 60 again brings back the TOIL amount. The emptying depends only on the price as it
    // reads now.
    QCOMPARE(model->text(Field::AvTaxes), QStringLiteral("68.99"));
}

// The client picker hands the animal's id with its name: of two animals of one
// name, the editor opens on the one chosen in the picker.
void TestCaseHoraireModel::namesakeAnimalFromThePicker_data()
{
    // The animal id handed in by the picker; both rows name an animal "Minou".
    QTest::addColumn<QString>("idAnimal");
    QTest::addColumn<QString>("note"); // the note of the animal the form holds
    // The two fixture animals share the name and differ in their notes.
    QTest::newRow("the first Minou") << "24" << "le gris";
    QTest::newRow("the second Minou") << "25" << "le blanc";
}

void TestCaseHoraireModel::namesakeAnimalFromThePicker()
{
    QFETCH(QString, idAnimal);
    QFETCH(QString, note);
    answerTheLists();
    // A list holding two animals of the same name, served instead of the usual one.
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(namesakeAnimalList()));
    // Name Minou plus the picker's id, the fifth argument of `arguments`.
    auto model = open(arguments(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("Minou"),
                                idAnimal));
    QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
    // The note shows which of the two animals the form opened on.
    QCOMPARE(model->text(Field::NoteAnimal), note);
    model->onSelectSoins(0);
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~900~2"));
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    // The save sends the picker's animal id, not the first animal with that name.
    QCOMPARE(m_responder->requestsFor(kSave).first().field(QStringLiteral("idAnimal")), idAnimal);
}

// A name typed for a new animal that two of the client's animals bear does not
// tell which: the save asks for the animal to be chosen in the list.
void TestCaseHoraireModel::typedNameOfTwoAnimalsIsRefused()
{
    answerTheLists();
    // The list of namesakes; Rex appears in it with id 21, per the last check below.
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(namesakeAnimalList()));
    auto model = open(arguments(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("Rex")));
    QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
    // Index 3 of that list is the "Nouvel animal" entry.
    model->onSelectAnimal(3); // "Nouvel animal"
    model->editText(Field::NomAnimal, QStringLiteral("Minou"));
    // The breed is committed on focus loss. That loads the care services for a new animal.
    model->setFocused(Field::Race, true);
    model->editText(Field::Race, QStringLiteral("Caniche"));
    // Focus loss commits the breed and asks for its care services, which is what the wait below
    // awaits.
    model->setFocused(Field::Race, false);
    QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
    model->onSelectSoins(0);
    QSignalSpy shown(model.get(), &CaseHoraireModel::validationShown);
    m_road->road().save();
    // The save stops at validation: one message set is shown, and its message for NomAnimal is
    // `kAmbiguousAnimal`.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().value<CaseHoraireModel::Messages>().value(Field::NomAnimal),
             QString::fromUtf8(CaseHoraireModel::kAmbiguousAnimal));
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
    // A refusal at validation leaves the road idle, so the next `save()` below is not swallowed.
    QVERIFY(!m_road->road().isSaving());
    // A name one animal bears is that animal.
    model->editText(Field::NomAnimal, QStringLiteral("Rex"));
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~900~2"));
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    // Rex matches a single animal of the list, so the save sends that animal's id.
    QCOMPARE(m_responder->requestsFor(kSave).first().field(QStringLiteral("idAnimal")), QStringLiteral("21"));
}

void TestCaseHoraireModel::newAnimalEntryEmptiesTheAnimal()
{
    auto model = openExisting();
    QSignalSpy focus(model.get(), &CaseHoraireModel::focusRequested);
    // The "Nouvel animal" entry is found by its label, so the test does not depend on its index.
    model->onSelectAnimal(int(model->animalNames().indexOf(QStringLiteral("Nouvel animal"))));
    QCOMPARE(model->text(Field::NomAnimal), QString());
    QCOMPARE(model->text(Field::Race), QString());
    // The animal's extras reset to zero in their formatted forms.
    QCOMPARE(model->text(Field::PrixSup), QStringLiteral("0.00"));
    QCOMPARE(model->text(Field::MinSup), QStringLiteral("0"));
    QVERIFY(!model->isKnownAnimal());
    // The focus request is emitted once, on NomAnimal, so the user can type the new name.
    QCOMPARE(focus.count(), 1);
    QCOMPARE(focus.first().first().value<Field>(), Field::NomAnimal);
    // With no name the breed commit clears the care service.
    QCOMPARE(model->text(Field::Soins), QString());
    // The care service is cleared, which leaves the price at 0.00.
    QCOMPARE(model->text(Field::Prix), QStringLiteral("0.00"));
}

void TestCaseHoraireModel::raceCommit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<QString>("idRace");
    // A typed part is completed to the first breed it matches.
    QTest::newRow("part of a name") << "bich" << "Bichon Frisé" << false << "4";
    // Matching ignores case and accents.
    QTest::newRow("accents and case aside") << "BICHON FRISE" << "Bichon Frisé" << false << "4";
    // An unknown breed is left as typed, raises an alert, and sends nothing.
    QTest::newRow("no such breed") << "Berger" << "Berger" << true << "";
}

void TestCaseHoraireModel::raceCommit()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, alert);
    QFETCH(QString, idRace);
    auto model = openExisting();
    // Clears the recorded requests, so only those made by the commit are counted.
    m_responder->clear();
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    model->setFocused(Field::Race, true);
    model->editText(Field::Race, typed);
    // Typing alone sends nothing; the commit waits for focus loss.
    QVERIFY(m_responder->requests.isEmpty());
    // Focus loss commits the typed breed.
    model->setFocused(Field::Race, false);
    QCOMPARE(model->text(Field::Race), shown);
    QCOMPARE(alerts.count(), alert ? 1 : 0);
    if (alert) {
        QCOMPARE(alerts.first().at(1).toString(), QStringLiteral("Race inexistante"));
        QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("fermer"));
        // An unknown breed starts no request at all, and none is left in flight.
        QCOMPARE(serviceRequestsInFlight(), 0);
        QVERIFY(m_responder->requests.isEmpty());
    } else {
        // A known breed asks for its care services once, with that breed's id.
        QTRY_COMPARE(m_responder->requests.size(), 1);
        QCOMPARE(m_responder->requests.first().field(QStringLiteral("idRace")), idRace);
        // Bichon Frisé: +5, +0.25 h, with Rex's extras and TOIL.
        QCOMPARE(model->text(Field::Prix), QStringLiteral("55.00"));
        QCOMPARE(model->text(Field::Minutes), QStringLiteral("105"));
    }
    QVERIFY(model->isModified());
}

void TestCaseHoraireModel::focusLossFormats()
{
    auto model = openExisting();
    model->setFocused(Field::PrixSup, true);
    // A comma decimal; the price does not move until focus leaves.
    model->editText(Field::PrixSup, QStringLiteral("7,5"));
    QCOMPARE(model->text(Field::Prix), QStringLiteral("60.00"));
    model->setFocused(Field::PrixSup, false);
    // "7,5" is read as 7.50, and the price follows: 45 + 10 + 7.50 = 62.50.
    QCOMPARE(model->text(Field::PrixSup), QStringLiteral("7.50"));
    QCOMPARE(model->text(Field::Prix), QStringLiteral("62.50"));
    model->setFocused(Field::MinSup, true);
    model->editText(Field::MinSup, QStringLiteral("29.6"));
    model->setFocused(Field::MinSup, false);
    // 29.6 minutes is rounded to 30, and the duration is 75 + 30 + 30 = 135.
    QCOMPARE(model->text(Field::MinSup), QStringLiteral("30"));
    QCOMPARE(model->text(Field::Minutes), QStringLiteral("135"));
    // Letters are never made a zero: they stay for the save to refuse.
    model->setFocused(Field::Minutes, true);
    model->editText(Field::Minutes, QStringLiteral("abc"));
    model->setFocused(Field::Minutes, false);
    QCOMPARE(model->text(Field::Minutes), QStringLiteral("abc"));
}

void TestCaseHoraireModel::saveFieldsOfAnEditedAppointment()
{
    auto model = openExisting();
    // The answer's appointment id (501) matches the form, so it reads as a saved update.
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~501~2"));
    // 09:20 for 45 minutes gives a start of 9.3333 and an end of 10.0833 in the sent fields.
    model->editText(Field::DateRdv, QStringLiteral("2024-03-05 09:20"));
    model->editText(Field::Minutes, QStringLiteral("45"));
    // 10 minutes are sent as a fraction of an hour: 10 / 60 = 0.16666666666666666.
    model->editText(Field::MinSup, QStringLiteral("10"));
    QSignalSpy closed(model.get(), &CaseHoraireModel::closeRequested);
    m_road->road().save();
    QTRY_COMPARE(closed.count(), 1);
    // The close signal carries "saved~" followed by the service's answer as it was received.
    QCOMPARE(closed.first().first().toString(), QStringLiteral("saved~succes~0~2024-03-05~501~2"));
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    const QStringList names{"license", "idCaseHoraire", "dateJour", "hreDebut", "hreFin", "idAnimal", "idRace",
                            "nomAnimal", "noteAnimal", "codeDifficulte", "codeDeg", "soinsTempsExtra", "tarifExtra",
                            "idClient", "prenomClient", "nomClient", "telMaison", "telCell", "noteClient",
                            "noteClient2", "noteClient3", "noteClient4", "courriel", "adresseDep", "idToiletteur",
                            "noteRDV", "prixFinal", "prixAvTx", "tauxTPS", "tauxTVQ", "proprioPresent", "idSoins",
                            "toiletteurPref"};
    // All 33 fields are sent, in this exact order; the order is compared, not just the set of
    // names.
    QCOMPARE(save.fieldNames(), names);
    // Empty values are sent as empty strings, not left out. This keeps the count at 33 whatever
    // the record holds.
    const QStringList values{"cle-salon", "501", "2024-03-05", "9.3333", "10.0833", "21", "3", "Rex", "mord", "", "",
                             "0.16666666666666666", "5.00", "12", "Hélène", "Tremblay", "", "5145551234", "n1",
                             "n2", "", "", "h@x.ca", "1 rue du Lac", "2", "rdv", "60.00",
                             "68.99", "0.05",
                             "0.09975", "0", "31", "Julie"};
    QStringList sent;
    for (const auto &field : save.fields)
        sent.append(field.second);
    // Values are compared in send order, paired one-to-one with the names above.
    QCOMPARE(sent, values);
}

void TestCaseHoraireModel::saveFieldsOfANewAppointment()
{
    answerTheLists();
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~900~1"));
    auto model = open(arguments(QStringLiteral("0")));
    // Waits for the client list to arrive before typing, so it cannot overwrite what is typed.
    QTRY_COMPARE(model->clients().size(), 2);
    // A new client and a new animal, typed.
    model->editText(Field::Prenom, QStringLiteral("Zoé"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::TelCell, QStringLiteral("8195550199"));
    model->editText(Field::NomAnimal, QStringLiteral("Biscuit"));
    // Extras typed directly here, without focus changes.
    model->editText(Field::PrixSup, QStringLiteral("0.00"));
    model->editText(Field::MinSup, QStringLiteral("15"));
    // `setText` instead of `editText`. The care services still load, as the wait below shows.
    model->setText(Field::Race, QStringLiteral("Caniche"));
    // Caniche offers the two fixture services.
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    model->onSelectSoins(0); // "TOIL"
    // Typed after the service is chosen, so the service choice cannot reset the time.
    model->editText(Field::DateRdv, QStringLiteral("2024-03-05 23:00"));
    // 23:00 for 60 minutes ends at 24.0000. The end stays on the same day rather than wrapping.
    model->editText(Field::Minutes, QStringLiteral("60"));
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    QCOMPARE(save.field(QStringLiteral("idCaseHoraire")), QStringLiteral("0"));
    QCOMPARE(save.field(QStringLiteral("hreDebut")), QStringLiteral("23.0000"));
    QCOMPARE(save.field(QStringLiteral("hreFin")), QStringLiteral("24.0000"));
    // A new client and a new animal are both sent with id 0.
    QCOMPARE(save.field(QStringLiteral("idClient")), QStringLiteral("0"));
    QCOMPARE(save.field(QStringLiteral("idAnimal")), QStringLiteral("0"));
    QCOMPARE(save.field(QStringLiteral("nomAnimal")), QStringLiteral("Biscuit"));
    // Caniche's id from the breed list.
    QCOMPARE(save.field(QStringLiteral("idRace")), QStringLiteral("3"));
    // 15 minutes as hours: 0.25.
    QCOMPARE(save.field(QStringLiteral("soinsTempsExtra")), QStringLiteral("0.25"));
    // 45 + 10 + 0.00 = 55.00.
    QCOMPARE(save.field(QStringLiteral("prixFinal")), QStringLiteral("55.00"));
    QCOMPARE(save.field(QStringLiteral("idToiletteur")), QStringLiteral("1"));
    QCOMPARE(save.field(QStringLiteral("prenomClient")), QStringLiteral("Zoé"));
    // A creation sends the same 33 fields as an update.
    QCOMPARE(save.fields.size(), 33);
}

// Each row gives the two salon rates, the typed price, the amount expected before taxes, and the
// rates as they are sent.
void TestCaseHoraireModel::saveSendsTheAmountOfTheRates_data()
{
    QTest::addColumn<QByteArray>("tps");
    QTest::addColumn<QByteArray>("tvq");
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("prixAvTx");
    QTest::addColumn<QString>("tauxSent"); // the two rates as sent, joined by "/"
    // Each tax to the cent, halves up, then the lines added.
    // 60.00 + 3.00 + 5.99 (5.985); the binary sum 68.985 lies below the half cent.
    QTest::newRow("taxes added, 60") << QByteArray("0.05") << QByteArray("0.09975") << "60.00" << "68.99"
                                     << "0.05/0.09975";
    // 100.00 + 5.00 + 9.98 (9.975).
    QTest::newRow("taxes added, 100") << QByteArray("0.05") << QByteArray("0.09975") << "100.00" << "114.98"
                                      << "0.05/0.09975";
    // 140.00 + 7.00 + 13.97 (13.965).
    QTest::newRow("taxes added, 140") << QByteArray("0.05") << QByteArray("0.09975") << "140.00" << "160.97"
                                      << "0.05/0.09975";
    // 220.00 + 11.00 + 21.95 (21.945).
    QTest::newRow("taxes added, 220") << QByteArray("0.05") << QByteArray("0.09975") << "220.00" << "252.95"
                                      << "0.05/0.09975";
    // Rates stored with a comma are copied as numbers, with a point.
    QTest::newRow("rates with a comma") << QByteArray("0,05") << QByteArray("0,09975") << "100.00" << "114.98"
                                        << "0.05/0.09975";
    // 60.00 / 1.14975 = 52.1852...
    QTest::newRow("taxes included: both rates below zero") << QByteArray("-0.05") << QByteArray("-0.09975") << "60.00"
                                                           << "52.19" << "-0.05/-0.09975";
    // Only one rate below zero: the taxes are added, that one taken off.
    QTest::newRow("one rate below zero") << QByteArray("-0.05") << QByteArray("0") << "60.00" << "57.00"
                                         << "-0.05/0";
}

// Opens appointment 501 with the row's two rates as salon parameters, types the price, and
// compares the shown and sent amounts.
void TestCaseHoraireModel::saveSendsTheAmountOfTheRates()
{
    QFETCH(QByteArray, tps);
    QFETCH(QByteArray, tvq);
    QFETCH(QString, prix);
    QFETCH(QString, prixAvTx);
    QFETCH(QString, tauxSent);
    // `parameters` builds the salon settings from the two rate texts.
    auto model = openExisting(parameters(tps.constData(), tvq.constData()));
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~501~2"));
    // The price is typed with focus, so leaving the field computes the amount.
    model->setFocused(Field::Prix, true);
    model->editText(Field::Prix, prix);
    model->setFocused(Field::Prix, false);
    // "Av Taxes" as shown, before the save.
    QCOMPARE(model->text(Field::AvTaxes), prixAvTx);
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    // The price is sent as shown, with two decimals.
    QCOMPARE(save.field(QStringLiteral("prixFinal")), prix);
    QCOMPARE(save.field(QStringLiteral("prixAvTx")), prixAvTx);
    // Both rates are sent as numbers with a point, including the negative rates and zero.
    QCOMPARE(save.field(QStringLiteral("tauxTPS")) + u'/' + save.field(QStringLiteral("tauxTVQ")), tauxSent);
}

// Each row gives the service's text, the string expected on close (empty for a refusal), and the
// alert text for a refusal.
void TestCaseHoraireModel::saveAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("toast");
    // A full success answer closes the form with "saved~" put before it.
    QTest::newRow("saved, no entry") << QByteArray("succes~0~2024-03-05~501~1") << "saved~succes~0~2024-03-05~501~1" << "";
    // The single word "succes" also counts as saved.
    QTest::newRow("saved, no field 1") << QByteArray("succes") << "saved~succes" << "";
    // "doublon" is refused with its own alert text.
    QTest::newRow("duplicate") << QByteArray("doublon") << "" << "doublon de téléphone";
    // Any other text is refused, with "Erreur de sauvegarde" put directly before the service's
    // text.
    QTest::newRow("other answer") << QByteArray("erreur SQL") << "" << "Erreur de sauvegardeerreur SQL";
}

void TestCaseHoraireModel::saveAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, result);
    QFETCH(QString, toast);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text(answer));
    QSignalSpy closed(model.get(), &CaseHoraireModel::closeRequested);
    QSignalSpy toasts(model.get(), &CaseHoraireModel::toastRequested);
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    m_road->road().save();
    // Waits for the road to finish or for the form to close, whichever comes first.
    QTRY_VERIFY(!m_road->road().isSaving() || !closed.isEmpty());
    QTRY_VERIFY(!model->isLoading());
    // An empty result marks the refused rows.
    if (result.isEmpty()) {
        // A refusal is a failure: it waits for "OK".
        QCOMPARE(closed.count(), 0);
        QCOMPARE(toasts.count(), 0);
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(alerts.first().at(1).toString(), toast);
        // The form stays as it was and can be saved again.
        QCOMPARE(model->text(Field::Nom), QStringLiteral("Tremblay"));
        // After a refusal the road is idle again, so a second press sends a second request.
        m_road->road().save();
        QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 2);
    } else {
        // One close, with the expected result text, and no toast alongside it.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toString(), result);
        QCOMPARE(toasts.count(), 0);
    }
}

// Each row gives the yes or no answer, the deletion script's canned reply or cut mode, its HTTP
// status, whether the service applied it, and the expected toast or alert.
void TestCaseHoraireModel::waitingListQuestion_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QByteArray>("deletion");
    QTest::addColumn<int>("status"); // 0: no answer ("cut", "cut before" in `deletion`)
    QTest::addColumn<bool>("acted"); // the service acted on the removal
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("alert"); // a removal not confirmed waits for "OK"
    // "Non": no deletion is sent, and the form closes silently.
    QTest::newRow("Non") << false << QByteArray() << 200 << false << "" << "";
    // The deletion is confirmed, and a toast says "Supprimé".
    QTest::newRow("Oui") << true << QByteArray("succes") << 200 << true << "Supprimé" << "";
    // The appointment is saved, and the client still on the list: both are said.
    QTest::newRow("Oui, deletion refused")
        << true << QByteArray("erreur: entrée introuvable") << 200 << true << ""
        << QString::fromUtf8(CaseHoraireModel::kStillOnTheList) + " : erreur: entrée introuvable";
    // A status other than 200 is not the service's answer: the removal may have
    // been made; so may one whose connection was cut, before it reached the
    // service (nothing done) or after.
    const QString unknown = QString::fromUtf8(CaseHoraireModel::kRemovalUnknown);
    // Three error statuses, each reported as an unknown removal. The service still applies the
    // deletion.
    for (const int status : {500, 502, 504})
        QTest::addRow("Oui, deletion answered %d", status) << true << QByteArray("erreur") << status << true << "" << unknown;
    // Status 0 with "cut before": the connection drops before the service receives it, so it is
    // never applied.
    QTest::newRow("Oui, deletion cut before it reached the service")
        << true << QByteArray("cut before") << 0 << false << "" << unknown;
    QTest::newRow("Oui, deletion cut after it reached the service")
        << true << QByteArray("cut") << 0 << true << "" << unknown;
}

// Saves appointment 501, whose answer names a waiting-list entry, then answers the question and
// checks the deletion request and how its outcome is reported.
void TestCaseHoraireModel::waitingListQuestion()
{
    QFETCH(bool, remove);
    QFETCH(QByteArray, deletion);
    QFETCH(int, status);
    QFETCH(bool, acted);
    QFETCH(QString, toast);
    QFETCH(QString, alert);
    auto model = openExisting();
    // The second field, " 57 ", holds spaces. The deletion below still sends "57", so it is
    // trimmed.
    const QByteArray answer("succes~ 57 ~2024-03-05~501~1");
    m_responder->answer(kSave, CannedAnswer::text(answer));
    // Status 0 selects the unreadable reply mode, with the row's mode name. Otherwise a plain text
    // reply is served with the row's status.
    m_responder->answer(QStringLiteral("deleteAttente.php"),
                        status == 0 ? CannedAnswer::withoutReadableAnswer(QString::fromLatin1(deletion))
                                    : CannedAnswer::text(deletion, status));
    QSignalSpy asked(model.get(), &CaseHoraireModel::waitingListQuestionAsked);
    QSignalSpy closed(model.get(), &CaseHoraireModel::closeRequested);
    QSignalSpy toasts(model.get(), &CaseHoraireModel::toastRequested);
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    m_road->road().save();
    // The question is asked only after the save answers, and its text is fixed.
    QTRY_COMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().toString(),
             QStringLiteral("Ce client figure sur la liste d'attente.\n\nVoulez-vous le retirer de la liste?"));
    // The appointment is saved: no second save while the question is open.
    m_road->road().save();
    // The form closes only after the question is answered, whatever that answer is.
    model->answerWaitingListQuestion(remove);
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toString(), QStringLiteral("saved~") + QString::fromLatin1(answer));
    // The press made while the question was open sent nothing.
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    const QList<RecordedRequest> deletions = m_responder->requestsFor(QStringLiteral("deleteAttente.php"));
    QCOMPARE(deletions.size(), remove ? 1 : 0);
    if (remove) {
        QCOMPARE(deletions.first().fieldNames(), (QStringList{"license", "idAttente"}));
        QCOMPARE(deletions.first().field(QStringLiteral("idAttente")), QStringLiteral("57"));
        QTRY_COMPARE(toasts.count() + alerts.count(), 1);
        // `appliedFor` counts the deletions the responder acted on, which differs from those
        // merely received in the cut rows.
        QCOMPARE(m_responder->appliedFor(QStringLiteral("deleteAttente.php")).size(), acted ? 1 : 0);
        QCOMPARE(toasts.count(), toast.isEmpty() ? 0 : 1);
        QCOMPARE(alerts.count(), alert.isEmpty() ? 0 : 1);
        if (!toast.isEmpty())
            QCOMPARE(toasts.first().first().toString(), toast);
        if (!alert.isEmpty()) {
            QCOMPARE(alerts.first().at(1).toString(), alert);
            QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("OK"));
        }
    }
}

// Presses save twice while the first request is still in flight and checks that only one request
// goes out.
void TestCaseHoraireModel::doublePressSendsOneSave()
{
    auto model = openExisting();
    // A refusal answer, so the form stays open for the third press below.
    CannedAnswer slow = CannedAnswer::text("doublon");
    // The answer is held back for 200 ms, keeping the first save in flight during the second
    // press.
    slow.delayMs = 200;
    m_responder->answer(kSave, slow);
    m_road->road().save();
    // Pressed again while the first save is in flight. This press is ignored.
    m_road->road().save();
    // The road reports saving as soon as `save()` posts.
    QVERIFY(m_road->road().isSaving());
    QTRY_VERIFY(!m_road->road().isSaving());
    QCOMPARE(serviceRequestsInFlight(), 0);
    // Only one save request reached the service.
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    // Once the answer is in, the next press sends again.
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 2);
}

// Each row gives the change that must be refused, the refusal text expected, and the form field
// that must get a message, or -1 for none.
void TestCaseHoraireModel::refusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("field");
    // Groomer 7 is not in the list.
    QTest::newRow("groomer not listed") << "groomer" << QString::fromUtf8(CaseHoraireModel::kUnknownGroomer) << -1;
    // The first rate is left out of the parameters.
    QTest::newRow("rates absent") << "rates" << QString::fromUtf8(CaseHoraireModel::kUnreadableRates) << -1;
    // Both phones are emptied.
    QTest::newRow("no phone") << "phones" << "save error" << int(Field::TelMaison);
    QTest::newRow("phone too short") << "short phone" << "save error" << int(Field::TelCell);
    QTest::newRow("empty first name") << "first name" << "save error" << int(Field::Prenom);
    QTest::newRow("breed not in the list") << "breed" << "save error" << int(Field::Race);
    QTest::newRow("unreadable date") << "date" << "save error" << int(Field::DateRdv);
    // Emptied with `clearSoinsFields`, as for a breed that offers no service.
    QTest::newRow("service not loaded") << "service" << "save error" << int(Field::Soins);
    QTest::newRow("letters in min. sup") << "min sup" << "save error" << int(Field::MinSup);
}

// Applies the row's change to appointment 501, saves, and checks that the save is refused before
// anything is sent.
void TestCaseHoraireModel::refusals()
{
    QFETCH(QString, change);
    QFETCH(QString, toast);
    QFETCH(int, field);
    // Only the rates row opens with a missing rate; every other row has full parameters.
    auto model = openExisting(change == QLatin1String("rates") ? parameters(nullptr, "0.09975") : parameters());
    // An answer is installed, so a save that got through would be recorded and fail the final
    // count.
    m_responder->answer(kSave, CannedAnswer::text("succes~0"));
    if (change == QLatin1String("groomer"))
        model->onSelectToiletteuseId(QStringLiteral("7")); // no listed groomer
    if (change == QLatin1String("phones")) {
        model->editText(Field::TelCell, QString());
        model->editText(Field::TelMaison, QString());
    }
    if (change == QLatin1String("short phone"))
        model->editText(Field::TelCell, QStringLiteral("514555"));
    if (change == QLatin1String("first name"))
        model->editText(Field::Prenom, QString());
    if (change == QLatin1String("breed")) {
        model->setFocused(Field::Race, true);
        model->editText(Field::Race, QStringLiteral("Berger"));
    }
    if (change == QLatin1String("date"))
        model->editText(Field::DateRdv, QStringLiteral("2024-02-30 09:00"));
    if (change == QLatin1String("service"))
        model->clearSoinsFields(); // a breed that offers no service
    if (change == QLatin1String("min sup"))
        model->setText(Field::MinSup, QStringLiteral("abc"));
    QSignalSpy toasts(model.get(), &CaseHoraireModel::toastRequested);
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    QSignalSpy shown(model.get(), &CaseHoraireModel::validationShown);
    m_road->road().save();
    // The validators' "save error" passes; a refusal in our own words waits for "OK".
    verifyToldOnce(toasts, alerts, toast, toast == QLatin1String("save error"));
    // `verifyToldOnce`'s own failures return only from that helper, so the test stops here
    // explicitly.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown.count(), 1);
    const auto messages = shown.first().first().value<CaseHoraireModel::Messages>();
    // The rows with -1 raise no message for a field, so only the count of the message set is
    // checked.
    if (field >= 0)
        QVERIFY2(messages.contains(Field(field)), qPrintable(change));
    QVERIFY(!m_road->road().isSaving());
    QCOMPARE(serviceRequestsInFlight(), 0);
    // The refused save left nothing in flight and sent no request.
    QCOMPARE(m_responder->requestsFor(kSave).size(), 0);
}

// When a record's breed loads no care services, the save keeps the service id stored on the
// record.
void TestCaseHoraireModel::serviceNotLoadedKeepsTheRecordsOwn()
{
    answerTheLists();
    // An empty list: the breed offers no service.
    m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json("[]"));
    m_responder->answer(kSave, CannedAnswer::text("succes~0"));
    auto model = open(arguments(QStringLiteral("501")));
    // The care services are still asked once, and the answer is empty.
    QTRY_COMPARE(m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).size(), 1);
    QTRY_VERIFY(!model->isLoading());
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    // 31 is the service id stored on appointment 501, and it is sent unchanged.
    QCOMPARE(m_responder->requestsFor(kSave).first().field(QStringLiteral("idSoins")), QStringLiteral("31"));
}

// Each row gives the typed start, the duration, and the day, start and end expected in the sent
// fields.
void TestCaseHoraireModel::startIsReadAsTyped_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("dateJour");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("hreFin");
    QTest::newRow("09:20 for 45 minutes") << "2024-03-05 09:20" << "45" << "2024-03-05" << "9.3333" << "10.0833";
    // 23:30 plus 30 minutes gives 24.0000, not 0 of the next day.
    QTest::newRow("to midnight") << "2024-03-05 23:30" << "30" << "2024-03-05" << "23.5000" << "24.0000";
    // The hour the clocks skip in spring, and the day they go back: the typed
    // date and time stand as they are.
    QTest::newRow("inside the spring gap") << "2024-03-10 02:30" << "30" << "2024-03-10" << "2.5000" << "3.0000";
    // 01:30 plus 90 minutes gives 3.0000, the clock sum with no daylight-saving shift.
    QTest::newRow("autumn change") << "2024-11-03 01:30" << "90" << "2024-11-03" << "1.5000" << "3.0000";
}

// Opens appointment 501, types the row's start and duration, saves, and reads the day, start and
// end sent.
void TestCaseHoraireModel::startIsReadAsTyped()
{
    QFETCH(QString, start);
    QFETCH(QString, minutes);
    QFETCH(QString, dateJour);
    QFETCH(QString, hreDebut);
    QFETCH(QString, hreFin);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~0"));
    // Typed directly, without focus, into the date field.
    model->editText(Field::DateRdv, start);
    model->editText(Field::Minutes, minutes);
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    QCOMPARE(save.field(QStringLiteral("dateJour")), dateJour);
    QCOMPARE(save.field(QStringLiteral("hreDebut")), hreDebut);
    QCOMPARE(save.field(QStringLiteral("hreFin")), hreFin);
}

// Saves while the price field still has focus and checks that the typed text is formatted before
// it is sent.
void TestCaseHoraireModel::focusedFieldIsFormattedBeforeTheSave()
{
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~0"));
    // The user is still in "Prix" when the save runs.
    model->setFocused(Field::Prix, true);
    // A comma decimal, and the field is never left.
    model->editText(Field::Prix, QStringLiteral("45,5"));
    // The save formats the focused field first, so "45,5" goes out as 45.50.
    m_road->road().save();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    QCOMPARE(save.field(QStringLiteral("prixFinal")), QStringLiteral("45.50"));
    // 45.50 + 2.28 (2.275) + 4.54 (4.538625).
    QCOMPARE(save.field(QStringLiteral("prixAvTx")), QStringLiteral("52.32"));
    // The focus is kept on the field after the save.
    QCOMPARE(model->focusedField(), std::optional(Field::Prix));
}

// Builds the rows for `numberFieldsHoldNumbers` through `NumberRows::add`.
void TestCaseHoraireModel::numberFieldsHoldNumbers_data()
{
    using NumberRows::kMoneyRange;
    using NumberRows::kMinutesRange;
    // The appointment starts at 09:20: 880 minutes are left in its day.
    const char *endOfDay = "doit être entre 0 et 880 minutes : le rendez-vous finit au plus tard à 24:00";
    // The price's rows come from `NumberRows`, and the duration adds its own rows. A row with a
    // null sent value must be refused with the message given.
    NumberRows::add({{"Prix", int(Field::Prix), "45,5", "prixFinal", "45.50", kMoneyRange, NumberRows::kMoneyRows},
                     // The duration accepts 0 to 1 440 minutes (a negative one is
                     // an end before the start): its range says so.
                     {"Minutes", int(Field::Minutes), "45,4", "hreFin", "10.0833", kMinutesRange,
                      {{"12,5", "9.5500"},
                       {" 13 ", "9.5500"},
                       {"880", "24.0000"},
                       {"881", nullptr, endOfDay},
                       {"1440", nullptr, endOfDay},
                       {"-5", nullptr, "la fin doit suivre le début"},
                       {"-2000", nullptr, kMinutesRange}}}});
}

// Types the row's text into a number field and saves, checking either the sent value or the
// refusal message.
void TestCaseHoraireModel::numberFieldsHoldNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(QString, sentAs);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~0"));
    // 09:20 leaves 880 minutes before 24:00, which bounds the duration rows.
    model->editText(Field::DateRdv, QStringLiteral("2024-03-05 09:20"));
    // A service of its own price and time: the extras change neither.
    model->onSelectSoins(1); // "PENS"
    // The price before typing, to check that a refused duration leaves it as it was.
    const QString prix = model->text(Field::Prix);
    // Focus in, then typed text. Focus out only when the row says `left`.
    model->setFocused(Field(field), true);
    model->editText(Field(field), typed);
    // A row that never leaves the field relies on the save formatting it.
    if (left)
        model->setFocused(Field(field), false);
    QSignalSpy shown(model.get(), &CaseHoraireModel::validationShown);
    m_road->road().save();
    QCOMPARE(shown.count(), 1);
    const auto messages = shown.first().first().value<CaseHoraireModel::Messages>();
    // A null sent value marks a refused row.
    if (sentAs.isNull()) {
        QCOMPARE(messages.value(Field(field)), message);
        // As typed, never a zero; the price stands as it was.
        QCOMPARE(model->text(Field(field)), typed);
        // The price equals what was typed only when the price itself is the field under test.
        QCOMPARE(model->text(Field::Prix), Field(field) == Field::Prix ? typed : prix);
        // Nothing was posted: a save that posts shows its overlay at once.
        QVERIFY(!model->isLoading());
        QVERIFY(!m_road->road().isSaving());
        QCOMPARE(serviceRequestsInFlight(), 0);
        QVERIFY(m_responder->requestsFor(kSave).isEmpty());
        return;
    }
    // Any unexpected message appears in the failure text.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.values().join(u',')));
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).first().field(sentAs), sent);
}

// Opens with a groomer that is not in the list, which shows no name until a listed groomer is
// chosen.
void TestCaseHoraireModel::unlistedGroomerShowsNoName()
{
    answerTheLists();
    CaseHoraireArguments a = arguments(QStringLiteral("0"));
    // Groomer 1001 is not among the loaded groomers.
    a.idToiletteur = QStringLiteral("1001");
    auto model = open(a);
    // The name stays empty rather than borrowing another groomer's.
    QCOMPARE(model->groomerName(), QString());
    QTRY_COMPARE(model->clients().size(), 2);
    // A listed groomer chosen afterwards fills both its name and id.
    model->onSelectToiletteuseId(QStringLiteral("2"));
    QCOMPARE(model->groomerName(), QStringLiteral("Marc"));
    QCOMPARE(model->groomerId(), QStringLiteral("2"));
}

// Each row names how the responder leaves the save unanswered.
void TestCaseHoraireModel::saveWithoutAnswerIsReportedAsUnknown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("timed out") << "hung";
    QTest::newRow("cut after the request") << "cut";
    // A reply that arrives but cannot be read is treated the same as no reply.
    QTest::newRow("answer that cannot be read") << "unreadable";
}

// Saves appointment 501 without a readable answer and checks that the outcome is reported as
// unknown in one alert.
void TestCaseHoraireModel::saveWithoutAnswerIsReportedAsUnknown()
{
    QFETCH(QString, how);
    auto model = openExisting();
    // This setting is used only around unanswered saves and is restored at the end of the test.
    m_responder->useAsService(1);
    // The row's mode name selects how the save goes unanswered.
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(how));
    QSignalSpy toasts(model.get(), &CaseHoraireModel::toastRequested);
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    m_road->road().save();
    // Said in an alert that waits for "OK", not in a passing toast.
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 10000);
    // `false` here, as for every refusal in our own words: the alert waits for "OK".
    verifyToldOnce(toasts, alerts, QString::fromUtf8(kSaveOutcomeUnknownText), false);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!model->isLoading());
    QVERIFY(!m_road->road().isSaving());
    // Restored so later steps run under the usual service settings, even though `init` replaces
    // the responder anyway.
    m_responder->useAsService();
}

// Builds a ready-to-save new appointment for a new client and a new animal on 2024-03-05 at 23:30
// with groomer 1.
std::unique_ptr<CaseHoraireModel> TestCaseHoraireModel::openNewForZoe()
{
    answerTheLists();
    auto model = open(arguments(QStringLiteral("0")));
    // QTRY macros use a bare `return` on failure. Inside a function that returns a model that
    // would not compile, so each wait runs in a lambda returning void.
    [&] { QTRY_COMPARE(model->clients().size(), 2); }();
    model->editText(Field::Prenom, QStringLiteral("Zoé"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::TelCell, QStringLiteral("8195550199"));
    model->editText(Field::NomAnimal, QStringLiteral("Biscuit"));
    model->editText(Field::PrixSup, QStringLiteral("0.00"));
    // Zero extras keep the price and time from TOIL and Caniche alone.
    model->editText(Field::MinSup, QStringLiteral("0"));
    // `setText` on the breed loads the care services, as the next wait shows.
    model->setText(Field::Race, QStringLiteral("Caniche"));
    [&] { QTRY_COMPARE(model->soinsCodes().size(), 2); }();
    // Found by its code, so the test does not depend on its index.
    model->onSelectSoins(int(model->soinsCodes().indexOf(QStringLiteral("TOIL"))));
    model->editText(Field::DateRdv, QStringLiteral("2024-03-05 23:30"));
    // 23:30 for 30 minutes ends at 24.0000.
    model->editText(Field::Minutes, QStringLiteral("30")); // to midnight: the end stays on its day
    return model;
}

// Two ways a save stays unanswered; both report an unknown outcome.
void TestCaseHoraireModel::unknownOutcomeNamesTheDaysToAskAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("timed out") << "hung";
    QTest::newRow("cut after the request") << "cut";
}

// Saves appointment 501, moved to 2024-03-07 for groomer 1, without an answer, and checks the text
// the unknown-outcome signal carries.
void TestCaseHoraireModel::unknownOutcomeNamesTheDaysToAskAgain()
{
    QFETCH(QString, how);
    auto model = openExisting();
    m_responder->useAsService(1);
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(how));
    // Moved to the 7th for Julie: the opener reads the day, the appointment and
    // the groomer as it reads them from a saved result.
    model->editText(Field::DateRdv, QStringLiteral("2024-03-07 10:00"));
    // Groomer 1 replaces the record's groomer 2 before the save.
    model->onSelectToiletteuseId(QStringLiteral("1"));
    QSignalSpy unknown(model.get(), &CaseHoraireModel::outcomeUnknown);
    QSignalSpy closed(model.get(), &CaseHoraireModel::closeRequested);
    m_road->road().save();
    QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, 10000);
    // The text has the same shape as a saved result: "saved", then fields split on "~".
    const QStringList fields = unknown.first().first().toString().split(QLatin1Char('~'));
    QVERIFY(fields.size() >= 6);
    QCOMPARE(fields.first(), QStringLiteral("saved"));
    // Fields 3 to 5 carry the new day, the appointment id and the chosen groomer.
    QCOMPARE(fields.mid(3, 3), (QStringList{"2024-03-07", "501", "1"}));
    // The form stays open, unlike after a saved result.
    QCOMPARE(closed.count(), 0);
    m_responder->useAsService();
}

// Each row gives the groomer's day answer, the appointment found in it, the saves sent by the
// second press, and the alert of that press.
void TestCaseHoraireModel::creationOfUnknownOutcomeIsLookedForFirst_data()
{
    QTest::addColumn<QByteArray>("day");     // the answer of the groomer's day, "" for none
    QTest::addColumn<QString>("found");      // the appointment taken, "" for none
    QTest::addColumn<int>("saves");          // the saves the second press sends
    QTest::addColumn<QString>("told");       // the alert of the second press, "" for none

    // The appointment made, among others of that day: one at another hour, one of
    // another animal at the same hour.
    const QJsonObject made{{"idCaseHoraire", "905"}, {"idClient", "88"}, {"prenomClient", "Zoé"},
                           {"nomClient", "Roy"},     {"idAnimal", "89"}, {"nomAnimal", "Biscuit"},
                           {"idToiletteur", "1"},    {"dateJour", "2024-03-05"}, {"hreDebut", "23.5"},
                           {"hreFin", "24"}};
    // The same client and animal, but at 22.5 instead of 23.5.
    QJsonObject otherHour = made;
    otherHour["idCaseHoraire"] = "903";
    otherHour["hreDebut"] = "22.5";
    // The same hour, but another animal.
    QJsonObject otherAnimal = made;
    otherAnimal["idCaseHoraire"] = "904";
    otherAnimal["nomAnimal"] = "Mia";
    // The made appointment, 905, is among the day's. The second press then sends nothing and
    // alerts with `kCreationFoundText`.
    QTest::newRow("made: taken, nothing sent") << json({otherHour, otherAnimal, made}) << "905" << 0
                                               << QString::fromUtf8(SaveRoad::kCreationFoundText);
    // Not there: the first send may still land, so it goes again only on "ENVOYER".
    QTest::newRow("not made: sent again on ENVOYER") << json({otherHour, otherAnimal}) << "" << 1 << "";
    // An empty day makes the lookup fail with status 500, so the second press alerts with
    // `kNoAnswerText` and sends nothing.
    QTest::newRow("the day cannot be read: nothing sent") << QByteArray() << "" << 0
                                                          << QString::fromUtf8(kNoAnswerText);
}

// Sends a creation that never answers, then presses again and checks how the day's lookup decides
// between taking the appointment found, sending again, or stopping.
void TestCaseHoraireModel::creationOfUnknownOutcomeIsLookedForFirst()
{
    QFETCH(QByteArray, day);
    QFETCH(QString, found);
    QFETCH(int, saves);
    QFETCH(QString, told);
    const QString lookup = QStringLiteral("getCaseHoraireByToiletteurV9.php");
    // Nothing is sent until `save()` below; the form holds a new appointment with id 0.
    auto model = openNewForZoe();
    m_responder->useAsService(1);
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    // Before the first send: the appointments of that day that look like it
    // already (another hour, another animal) are none of the one it makes.
    const QJsonObject older = QJsonDocument::fromJson(day.isEmpty() ? QByteArray("[{}]") : day).array().first().toObject();
    // Before the first send, the lookup returns only an appointment that differs from the one
    // being made. With an empty day it returns an empty object.
    m_responder->answer(lookup, CannedAnswer::json(json({older})));
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    QSignalSpy closed(model.get(), &CaseHoraireModel::closeRequested);
    m_road->road().save();
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 10000);
    QCOMPARE(alerts.first().at(1).toString(), QString::fromUtf8(kSaveOutcomeUnknownText));
    // The first save was sent once and never answered.
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    // Read once (a read whose kept-alive connection had closed goes once more).
    QVERIFY(!m_responder->requestsFor(lookup).isEmpty() && m_responder->requestsFor(lookup).size() <= 2);
    m_responder->useAsService();
    // "ENVOYER" answers the not-found question, which is only asked in the row where the lookup
    // finds nothing.
    m_road->answerQuestions = 1; // "ENVOYER"

    // The second press looks for the appointment before anything is sent.
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~906~1"));
    // The second lookup serves the whole day, or a 500 when the row's day is empty.
    m_responder->answer(lookup, day.isEmpty() ? CannedAnswer::text("erreur", 500) : CannedAnswer::json(day));
    alerts.clear();
    m_road->road().save();
    // The second press looks before sending anything.
    QTRY_COMPARE(m_responder->requestsFor(lookup).size(), 2);
    const RecordedRequest asked = m_responder->requestsFor(lookup).last();
    // The lookup asks for groomer 1 on that single day, from the form's day to the same day.
    QCOMPARE(asked.fields, (FormFields{{"license", "cle-salon"}, {"idToiletteur", "1"},
                                       {"dateDebut", "2024-03-05"}, {"dateFin", "2024-03-05"}}));
    // Only the "not made" row sends again.
    if (saves > 0) {
        QTRY_COMPARE(closed.count(), 1);
        // The road asks `kNotFoundQuestion` once, and "ENVOYER" lets the creation go again.
        QCOMPARE(m_road->questions, QStringList{QString::fromUtf8(SaveRoad::kNotFoundQuestion)});
        QCOMPARE(m_responder->requestsFor(kSave).size(), 1 + saves);
        // Sent again as a creation, with appointment id 0.
        QCOMPARE(m_responder->requestsFor(kSave).last().field(QStringLiteral("idCaseHoraire")), QStringLiteral("0"));
        return;
    }
    // The rows that send nothing end in one alert that waits for "OK".
    QTRY_COMPARE(alerts.count(), 1);
    QCOMPARE(alerts.first().at(1).toString(), told);
    QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("OK"));
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    QVERIFY(!m_road->road().isSaving());
    // An empty found value is the row whose day could not be read.
    if (found.isEmpty()) {
        // Still unknown: the next press looks again.
        QCOMPARE(model->appointmentId(), QStringLiteral("0"));
        // The outcome is still unknown, so the next press repeats the lookup.
        m_road->road().save();
        QTRY_COMPARE(m_responder->requestsFor(lookup).size(), 3);
        return;
    }
    // The found appointment's id is taken by the form.
    QCOMPARE(model->appointmentId(), found);
    // The client id 88 comes from the found appointment, so the client is no longer new.
    QCOMPARE(model->formClientId(), QStringLiteral("88"));
    QVERIFY(!model->isNewClient());
    // The form keeps what was typed.
    QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Biscuit"));
    QCOMPARE(model->text(Field::Soins), QStringLiteral("TOIL"));
    // The next press updates the appointment made, for the client and animal it made.
    m_road->road().save();
    QTRY_COMPARE(closed.count(), 1);
    // No further lookup: the id is now known.
    QCOMPARE(m_responder->requestsFor(lookup).size(), 2);
    const RecordedRequest update = m_responder->requestsFor(kSave).last();
    QCOMPARE(m_responder->requestsFor(kSave).size(), 2);
    // The update targets 905 with client 88 and animal 89 from the found appointment.
    QCOMPARE(update.field(QStringLiteral("idCaseHoraire")), found);
    QCOMPARE(update.field(QStringLiteral("idClient")), QStringLiteral("88"));
    QCOMPARE(update.field(QStringLiteral("idAnimal")), QStringLiteral("89"));
}

// Loads the client's appointment history and checks that a real client id is asked for only once
// in a row while id 0 is asked every time.
void TestCaseHoraireModel::historyLoadsOncePerRealClient()
{
    answerTheLists();
    const QByteArray history = json({appointment501()});
    // The history of any client is this one appointment.
    m_responder->answer(QStringLiteral("getCaseHoraireByClientV1.php"), CannedAnswer::json(history));
    auto model = open(arguments(QStringLiteral("0")));
    const QString script = QStringLiteral("getCaseHoraireByClientV1.php");
    // Waits, ignoring the result of the wait, until the history stops loading, and returns whether
    // it stopped.
    auto settle = [&] { return QTest::qWaitFor([&] { return !model->isHistoryLoading(); }); };
    // A new client ("0") is asked again each time.
    model->_fetchDataCaseHoraireInfo(QStringLiteral("0"));
    // A new client's history is loaded each time it is asked for.
    QVERIFY(settle());
    model->_fetchDataCaseHoraireInfo(QStringLiteral("0"));
    QVERIFY(settle());
    // Two requests for "0".
    QCOMPARE(m_responder->requestsFor(script).size(), 2);
    // A real client once; another client is asked for again, and so on.
    model->_fetchDataCaseHoraireInfo(QStringLiteral("12"));
    QVERIFY(settle());
    // The same client again: nothing starts, so loading is already off.
    model->_fetchDataCaseHoraireInfo(QStringLiteral("12"));
    // Checked without waiting: no request is started for a repeat of the same client.
    QVERIFY(!model->isHistoryLoading());
    model->_fetchDataCaseHoraireInfo(QStringLiteral("13"));
    QVERIFY(settle());
    const QList<RecordedRequest> asked = m_responder->requestsFor(script);
    // 0, 0, 12, 13: four requests in all.
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked.last().fieldNames(), (QStringList{"license", "idClient"}));
    // Index 2 is the single request for client 12.
    QCOMPARE(asked.at(2).field(QStringLiteral("idClient")), QStringLiteral("12"));
    QCOMPARE(asked.last().field(QStringLiteral("idClient")), QStringLiteral("13"));
    QVERIFY(model->history());
    QCOMPARE(model->history()->size(), 1);
}

// Another desk changed the appointment (or its client) between the load and
// the save: what the user did not change goes out as it is stored now.
void TestCaseHoraireModel::saveGoesOverTheAppointmentAsStoredNow_data()
{
    // The appointment's key changed elsewhere, or the client's key with "client." before it. An
    // empty key means the record is gone, and "500" means the reread fails.
    QTest::addColumn<QString>("key");       // the appointment's (or with "client.", the client's) key changed elsewhere
    QTest::addColumn<QString>("stored");    // its value there
    QTest::addColumn<QString>("typed");     // "Prix" typed here, "" for none
    // The button index pressed on the conflict question.
    QTest::addColumn<int>("answer");        // the button of the conflict question, -1 for none asked
    QTest::addColumn<QString>("field");     // a field sent
    // The expected sent value; an empty value with an alert means nothing is sent.
    QTest::addColumn<QString>("sent");      // its value ("" with `told`: nothing sent)
    QTest::addColumn<QString>("told");      // the failure alert

    // Changed only elsewhere, so the stored 90 is sent as 90.00.
    QTest::newRow("the price, elsewhere only") << "prixFinal" << "90" << "" << -1 << "prixFinal" << "90.00" << "";
    // 90.00 + 4.50 + 8.98 (8.9775) = 103.48.
    QTest::newRow("the amount before taxes follows it") << "prixFinal" << "90" << "" << -1 << "prixAvTx" << "103.48" << "";
    QTest::newRow("a note typed here beside it") << "prixFinal" << "90" << "" << -1 << "noteRDV" << "Note de A" << "";
    // Start moved to 11, and the end 11.75 comes with it.
    QTest::newRow("moved elsewhere: the start") << "hreDebut" << "11" << "" << -1 << "hreDebut" << "11.0000" << "";
    QTest::newRow("moved elsewhere: the end follows") << "hreDebut" << "11" << "" << -1 << "hreFin" << "11.7500" << "";
    // Groomer 1 set elsewhere is sent as 1. The record also gets groomer 1's name.
    QTest::newRow("moved to another groomer") << "idToiletteur" << "1" << "" << -1 << "idToiletteur" << "1" << "";
    QTest::newRow("the client's cell phone") << "client.telCell" << "8195559999" << "" << -1 << "telCell"
                                             << "8195559999" << "";
    // Typed 75 here and stored 90 elsewhere. Button 1 keeps 75.00.
    QTest::newRow("the price both places: mine") << "prixFinal" << "90" << "75.00" << 1 << "prixFinal" << "75.00" << "";
    // Button 2 takes the stored 90.00.
    QTest::newRow("the price both places: theirs") << "prixFinal" << "90" << "75.00" << 2 << "prixFinal" << "90.00"
                                                   << "";
    // Button 0 cancels the save.
    QTest::newRow("the price both places: cancelled") << "prixFinal" << "90" << "75.00" << 0 << "" << "" << "";
    // Both sides hold 75, so nothing conflicts and no question is asked.
    QTest::newRow("the same price both places") << "prixFinal" << "75" << "75.00" << -1 << "prixFinal" << "75.00" << "";
    // With idStatut stored as 99, the save expects the `kCancelledElsewhere` alert and sends
    // nothing.
    QTest::newRow("cancelled elsewhere") << "idStatut" << "99" << "75.00" << -1 << "" << ""
                                         << QString::fromUtf8(CaseHoraireModel::kCancelledElsewhere);
    // The reread returns an empty list: the record is removed.
    QTest::newRow("removed elsewhere") << "" << "" << "75.00" << -1 << "" << ""
                                       << QString::fromUtf8(CaseHoraireModel::kRemovedElsewhere);
    // The reread fails with status 500, which gives `kRereadFailedText`.
    QTest::newRow("not read again") << "500" << "" << "75.00" << -1 << "" << ""
                                    << QString::fromUtf8(SaveRoad::kRereadFailedText);
}

// Saves appointment 501 after the stored copy changes elsewhere and checks what is sent, asked or
// refused.
void TestCaseHoraireModel::saveGoesOverTheAppointmentAsStoredNow()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, field);
    QFETCH(QString, sent);
    QFETCH(QString, told);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~501~2"));
    // Typed here in every row. It must survive every outcome.
    model->editText(Field::NoteRdv, QStringLiteral("Note de A"));
    if (!typed.isEmpty())
        model->editText(Field::Prix, typed);
    QJsonObject record = appointment501();
    QJsonObject client = client12();
    client[QStringLiteral("telMaison")] = QString();
    client[QStringLiteral("note4")] = QString();
    // "client.telCell" becomes "telCell" on the client record.
    if (key.startsWith(QLatin1String("client.")))
        client[key.mid(7)] = stored;
    else if (!key.isEmpty() && key != QLatin1String("500"))
        record[key] = stored;
    // Keeps the stored duration at 45 minutes, from 11 to 11.75.
    if (key == QLatin1String("hreDebut"))
        record[QStringLiteral("hreFin")] = QStringLiteral("11.75");
    // Gives the groomer name to go with idToiletteur 1.
    if (key == QLatin1String("idToiletteur"))
        record[QStringLiteral("prenomToiletteur")] = QStringLiteral("Julie");
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client})));
    // The reread answer: a 500 error, an empty list, or the changed record.
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"),
                        key == QLatin1String("500") ? CannedAnswer::text("erreur", 500)
                        : key.isEmpty()             ? CannedAnswer::json("[]")
                                                    : CannedAnswer::json(json({record})));
    // Only the rows that expect a question set a button.
    if (answer >= 0)
        m_road->answerQuestions = answer;
    QSignalSpy closed(model.get(), &CaseHoraireModel::closeRequested);
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    QSignalSpy unknown(model.get(), &CaseHoraireModel::outcomeUnknown);
    m_road->road().save();
    // Waits for the road to finish or the form to close.
    QTRY_VERIFY(!m_road->road().isSaving() || !closed.isEmpty());
    // A question is asked only in the rows that answer one.
    QCOMPARE(m_road->questions.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        // The question names the field, "Prix", with both values: ours first, then theirs.
        QCOMPARE(m_road->questions.first(), QString::fromUtf8(CaseHoraireModel::kChangedElsewhere)
                                                + QStringLiteral("\n\nPrix\nici : 75.00\nailleurs : 90.00"));
    }
    // An empty sent value marks the rows that must send nothing.
    if (sent.isEmpty()) {
        // Nothing sent; the edits stay.
        QVERIFY(m_responder->requestsFor(kSave).isEmpty());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(model->text(Field::Prix), typed);
        QCOMPARE(model->text(Field::NoteRdv), QStringLiteral("Note de A"));
        QCOMPARE(alerts.count(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(alerts.first().at(1).toString(), told);
        // A record gone elsewhere: the opener shows it as it now is.
        QCOMPARE(unknown.count(), told.contains(QLatin1String("ailleurs")) ? 1 : 0);
        return;
    }
    // Every sending row closes the form once and sends all 33 fields.
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    // The full field set is sent even over a changed record.
    QCOMPARE(save.fields.size(), 33);
    QCOMPARE(save.field(field), sent);
    QCOMPARE(save.field(QStringLiteral("noteRDV")), QStringLiteral("Note de A"));
}

// A creation of unknown outcome, then a note typed: the look finds the
// appointment made, the note goes out at once as an update of it, and what a
// save does after it follows: the client is on the waiting list, so it asks.
void TestCaseHoraireModel::foundCreationWithLaterEditsAsksTheWaitingListQuestion()
{
    // The groomer's day lookup script, answered below with the appointment made.
    const QString lookup = QStringLiteral("getCaseHoraireByToiletteurV9.php");
    auto model = openNewForZoe();
    // The first save is left unanswered, so its outcome is unknown.
    m_responder->useAsService(1);
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    QSignalSpy alerts(model.get(), &CaseHoraireModel::alertRequested);
    QSignalSpy asked(model.get(), &CaseHoraireModel::waitingListQuestionAsked);
    m_road->road().save();
    // One alert for the unknown outcome.
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 10000);
    // Restored before the second press, so its lookup and save are answered.
    m_responder->useAsService();
    // An edit made after the unknown outcome.
    model->editText(Field::NoteRdv, QStringLiteral("arrive en retard"));
    const QJsonObject made{{"idCaseHoraire", "905"}, {"idClient", "88"},         {"prenomClient", "Zoé"},
                           {"nomClient", "Roy"},     {"idAnimal", "89"},         {"nomAnimal", "Biscuit"},
                           {"idToiletteur", "1"},    {"dateJour", "2024-03-05"}, {"hreDebut", "23.5"}};
    // The day now contains appointment 905 for this client and animal at 23.5.
    m_responder->answer(lookup, CannedAnswer::json(json({made})));
    // The update's answer names waiting-list entry 57, which triggers the question.
    m_responder->answer(kSave, CannedAnswer::text("succes~57~2024-03-05~905~1"));
    m_road->road().save();
    // The update goes out at once, and its answer leads to the waiting-list question, as after any
    // save.
    QTRY_COMPARE(asked.count(), 1);
    // The first save plus the update: two in all.
    QCOMPARE(m_responder->requestsFor(kSave).size(), 2);
    const RecordedRequest update = m_responder->requestsFor(kSave).last();
    // The update targets 905, with client 88 and the note typed after the unknown outcome.
    QCOMPARE(update.field(QStringLiteral("idCaseHoraire")), QStringLiteral("905"));
    QCOMPARE(update.field(QStringLiteral("idClient")), QStringLiteral("88"));
    QCOMPARE(update.field(QStringLiteral("noteRDV")), QStringLiteral("arrive en retard"));
    QCOMPARE(model->appointmentId(), QStringLiteral("905"));
}

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestCaseHoraireModel)
#include "tst_caseHoraireModel.moc"

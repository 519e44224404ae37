// The client part of the appointment editor and of the waiting-list entry
// editor, against the scripted responder: the lookup by last name and by phone
// (one client, namesakes, none, a blank), the fill from a found client and the
// clearing, Enter in the client search, the swap of the phones, and the phone
// lookup of a new record only; the groomer menu of namesake groomers; the care
// services as a part of the load, late breeds, and the extras read as numbers.
// Every row runs over both editors' models.
#include "../clients/attenteData.h"
#include "appointmentData.h"
#include "bookingEditors.h"
#include "numberRows.h"
#include "scriptedResponder.h"

#include "appointments/caseHoraireModel.h"
#include "clients/attenteModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <type_traits>

namespace {

const QString kAppointment = QStringLiteral("appointment");
const QString kWaitingList = QStringLiteral("waiting list");

// A new record of each editor, opened (its client list asked).
template<class Model>
std::unique_ptr<Model> openNew();

template<>
std::unique_ptr<CaseHoraireModel> openNew<CaseHoraireModel>()
{
    auto model = std::make_unique<CaseHoraireModel>(AppointmentData::arguments(QStringLiteral("0")));
    model->initState();
    return model;
}

template<>
std::unique_ptr<AttenteModel> openNew<AttenteModel>()
{
    auto model = std::make_unique<AttenteModel>(
        QStringLiteral("0"), AttenteData::openersClients(), AttenteData::groomerNames(), AttenteData::groomerIds(),
        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("cle-salon"), AttenteData::attenteParameters());
    model->initState();
    return model;
}

// The stored record of each editor, opened and loaded; the client as stored
// now is the one the appointment shows.
template<class Model>
std::unique_ptr<Model> openStoredLoaded(ScriptedResponder &responder, std::unique_ptr<ModelSaveRoad<Model>> &road)
{
    BookingEditor<Model>::answerTheLists(responder);
    if constexpr (std::is_same_v<Model, CaseHoraireModel>) {
        QJsonObject client = AppointmentData::client12();
        client[QStringLiteral("telMaison")] = QString();
        client[QStringLiteral("note4")] = QString();
        responder.answer(QStringLiteral("getClientById.php"), CannedAnswer::json(AppointmentData::json({client})));
    }
    auto model = BookingEditor<Model>::openStored(road);
    // Every test checks what it needs of the loaded form; this only waits for it.
    (void)QTest::qWaitFor([&] { return model->soinsCodes().size() == 2 && !model->isLoading(); });
    return model;
}

// A record of each editor that is not opened: new ("0") or stored.
template<class Model>
std::unique_ptr<Model> unopened(bool isNew);

template<>
std::unique_ptr<CaseHoraireModel> unopened<CaseHoraireModel>(bool isNew)
{
    return std::make_unique<CaseHoraireModel>(AppointmentData::arguments(isNew ? QStringLiteral("0")
                                                                               : QStringLiteral("501")));
}

template<>
std::unique_ptr<AttenteModel> unopened<AttenteModel>(bool isNew)
{
    return std::make_unique<AttenteModel>(isNew ? QStringLiteral("0") : QStringLiteral("7"),
                                          AttenteData::openersClients(), AttenteData::groomerNames(),
                                          AttenteData::groomerIds(), QStringLiteral("1"), QStringLiteral("1"),
                                          QStringLiteral("cle-salon"), AttenteData::attenteParameters());
}

// Runs `test` over the model of the row's editor.
template<class Test>
void overEditor(Test test)
{
    QFETCH(QString, editor);
    if (editor == kAppointment)
        test(std::type_identity<CaseHoraireModel>());
    else if (editor == kWaitingList)
        test(std::type_identity<AttenteModel>());
    else
        QFAIL("no such editor");
}

// The client fields that a field of the row names.
enum class ClientField { Search, Fixe, Cellulaire };

template<class Model>
typename Model::Field fieldOf(int field)
{
    switch (ClientField(field)) {
    case ClientField::Fixe:
        return Model::Field::TelMaison;
    case ClientField::Cellulaire:
        return Model::Field::TelCell;
    case ClientField::Search:
        break;
    }
    return Model::Field::ClientSearch;
}

// One row for each editor, named after it.
template<class Fill>
void rowsForBothEditors(const char *name, Fill fill)
{
    for (const QString &editor : {kAppointment, kWaitingList})
        fill(QTest::newRow(qPrintable(editor + QStringLiteral(": ") + QString::fromUtf8(name))) << editor);
}

// Waits for the client list of an opened model, and for its load to end.
template<class Model>
bool waitForClients(const Model &model, qsizetype count)
{
    return QTest::qWaitFor([&] { return model.clients().size() == count && !model.isLoading(); });
}

} // namespace

class TestClientPart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void lookup_data();
    void lookup();
    void fillAndClear_data();
    void fillAndClear();
    void searchSubmitted_data();
    void searchSubmitted();
    void enterOnNamesakesFillsNone_data();
    void enterOnNamesakesFillsNone();
    void swapPhones_data();
    void swapPhones();
    void phoneLookupOfANewRecordOnly_data();
    void phoneLookupOfANewRecordOnly();
    void lateAnimalListIsDropped_data();
    void lateAnimalListIsDropped();
    void namesakeGroomers_data();
    void namesakeGroomers();
    void serviceListsArePartOfTheLoad_data();
    void serviceListsArePartOfTheLoad();
    void namesakeAnimals_data();
    void namesakeAnimals();
    void namesakeBreeds_data();
    void namesakeBreeds();
    void namesakeSoins_data();
    void namesakeSoins();
    void breedsArrivingLastStillLoadTheServices_data();
    void breedsArrivingLastStillLoadTheServices();
    void extrasHoldNumbers_data();
    void extrasHoldNumbers();

private:
    ScriptedResponder *m_responder = nullptr;
};

void TestClientPart::init()
{
    delete m_responder;
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(AppointmentData::races()));
    // Hélène and Marc Tremblay share a last name and two phones; Éloïse Gagnon
    // is alone of her name and number.
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(AppointmentData::namesakeClients()));
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(AppointmentData::animals()));
    m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json(AppointmentData::soins()));
    m_responder->answer(QStringLiteral("getSoinsExtra.php"), CannedAnswer::json("[]"));
}

// A client field left on a name or number: a last name or a number several
// clients bear fills neither and tells to choose in the list; one client's
// fills that client; ten digits of none make the client new and ask for the
// first name; a blank or a part of a number fills nothing.
void TestClientPart::lookup_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled"); // the form client id after leaving the field
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("firstNameAsked");
    const QString name = QString::fromUtf8(kAmbiguousClientName);
    const QString number = QString::fromUtf8(kAmbiguousClientPhone);
    const int search = int(ClientField::Search);
    const int fixe = int(ClientField::Fixe);
    const int cellulaire = int(ClientField::Cellulaire);
    auto row = [](const char *rowName, int field, const char *text, const char *filled, const QString &message,
                  bool firstNameAsked = false) {
        rowsForBothEditors(rowName, [&](QTestData &data) {
            data << field << QString::fromUtf8(text) << QString::fromLatin1(filled) << message << firstNameAsked;
        });
    };
    row("last name of two", search, "Tremblay", "0", name);
    row("last name of two, folded", search, "TREMBLAY", "0", name);
    row("last name of one", search, "gagnon", "13", QString());
    row("last name of none", search, "Roy", "0", QString());
    row("blank last name", search, "", "0", QString());
    row("fixe of two", fixe, "4505550000", "0", number);
    row("cellulaire of two", cellulaire, "5145551234", "0", number);
    row("cellulaire of one", cellulaire, "4385550101", "13", QString());
    row("fixe of one", fixe, "4385550101", "13", QString());
    row("fixe of none", fixe, "5550001111", "0", QString(), true);
    row("cellulaire of none", cellulaire, "5550001111", "0", QString(), true);
    row("part of a number of one", cellulaire, "438555", "0", QString());
    row("blank fixe", fixe, "", "0", QString());
}

void TestClientPart::lookup()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, filled);
        QFETCH(QString, message);
        QFETCH(bool, firstNameAsked);
        const auto typed = fieldOf<Model>(field);
        auto model = openNew<Model>();
        QVERIFY(waitForClients(*model, 3));
        QSignalSpy focus(model.get(), &Model::focusRequested);
        model->editText(typed, text);
        const std::optional<ClientInfo> client = model->clientValue(text);
        if (typed == Model::Field::ClientSearch)
            model->onClientSearchReported(client);
        else
            model->onPhoneReported(typed, client);
        QCOMPARE(model->formClientId(), filled);
        QCOMPARE(model->isNewClient(), filled == QLatin1String("0"));
        if (filled == QLatin1String("0")) {
            QCOMPARE(model->text(typed), text);
            QVERIFY(model->text(Model::Field::ClientHeader) != QString::fromUtf8(Model::kClientTrouve));
        } else {
            QCOMPARE(model->text(Model::Field::ClientHeader), QString::fromUtf8(Model::kClientTrouve));
            QCOMPARE(model->text(Model::Field::Nom), QStringLiteral("Gagnon"));
        }
        QCOMPARE(model->namesakeMessage(typed, client), message);
        QCOMPARE(focus.count(), firstNameAsked ? 1 : 0);
        if (firstNameAsked) {
            QCOMPARE(focus.first().first().template value<typename Model::Field>(), Model::Field::Prenom);
            QCOMPARE(model->text(Model::Field::ClientHeader), QString::fromUtf8(Model::kNouveauClient));
        }
    });
}

// A client found fills the client part and lists its animals; the clearing
// makes the part new again, with or without emptying its texts, and empties the
// animal part.
void TestClientPart::fillAndClear_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("empty");
    rowsForBothEditors("cleared, texts emptied", [](QTestData &data) { data << true; });
    rowsForBothEditors("made new, texts kept", [](QTestData &data) { data << false; });
}

void TestClientPart::fillAndClear()
{
    overEditor([](auto editor) {
        using Model = typename decltype(editor)::type;
        using Field = typename Model::Field;
        QFETCH(bool, empty);
        auto model = openNew<Model>();
        QVERIFY(waitForClients(*model, 3));
        model->fillClientFieldsByClientInfo(model->clients().first());
        QCOMPARE(model->text(Field::ClientHeader), QString::fromUtf8(Model::kClientTrouve));
        QCOMPARE(model->clientIconColour(), Model::kFoundClientColour);
        QCOMPARE(model->formClientId(), QStringLiteral("12"));
        QVERIFY(!model->isNewClient());
        const QList<std::pair<Field, QString>> texts{
            {Field::TelMaison, QStringLiteral("4505550000")}, {Field::TelCell, QStringLiteral("5145551234")},
            {Field::Prenom, QStringLiteral("Hélène")},        {Field::Nom, QStringLiteral("Tremblay")},
            {Field::Adresse, QStringLiteral("1 rue du Lac")}, {Field::Courriel, QStringLiteral("h@x.ca")},
            {Field::Note1, QStringLiteral("n1")},
        };
        for (const auto &[field, text] : texts)
            QCOMPARE(model->text(field), text);
        if constexpr (std::is_same_v<Model, CaseHoraireModel>) {
            QCOMPARE(model->text(Field::Note2), QStringLiteral("n2"));
            QCOMPARE(model->text(Field::Note4), QStringLiteral("n4"));
        }
        QTRY_COMPARE(model->animalNames(), (QStringList{"Rex", "Mia", "Nouvel animal"}));
        QTRY_VERIFY(!model->isLoading());
        QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Rex"));
        QVERIFY(model->isNomAnimalReadOnly());

        model->clearClientFields(empty);
        QCOMPARE(model->formClientId(), QStringLiteral("0"));
        QCOMPARE(model->text(Field::ClientHeader), QString::fromUtf8(Model::kNouveauClient));
        QCOMPARE(model->clientIconColour(), Model::kNewClientColour);
        for (const auto &[field, text] : texts)
            QCOMPARE(model->text(field), empty ? QString() : text);
        if constexpr (std::is_same_v<Model, CaseHoraireModel>)
            QCOMPARE(model->text(Field::Note2), empty ? QString() : QStringLiteral("n2"));
        // Made new with its texts kept (as the phone rule makes a new client), the
        // part keeps its flag until its texts are emptied.
        QCOMPARE(model->isNewClient(), empty);
        QVERIFY(model->animals().isEmpty());
        QCOMPARE(model->text(Field::NomAnimal), QString());
        QCOMPARE(model->text(Field::Race), QString());
        QCOMPARE(model->text(Field::PrixSup), QStringLiteral("0.00"));
        QCOMPARE(model->text(Field::MinSup), QStringLiteral("0"));
    });
}

// Enter in the client search: its first client, or an emptied client part.
void TestClientPart::searchSubmitted_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled");
    rowsForBothEditors("first name of one", [](QTestData &data) { data << QStringLiteral("hélène") << "12"; });
    rowsForBothEditors("part of a last name of two: the first",
                       [](QTestData &data) { data << QStringLiteral("tremb") << "12"; });
    rowsForBothEditors("a phone", [](QTestData &data) { data << QStringLiteral("438555") << "13"; });
    rowsForBothEditors("none", [](QTestData &data) { data << QStringLiteral("Roy") << "0"; });
    rowsForBothEditors("blank", [](QTestData &data) { data << QString() << "0"; });
}

void TestClientPart::searchSubmitted()
{
    overEditor([](auto editor) {
        using Model = typename decltype(editor)::type;
        using Field = typename Model::Field;
        QFETCH(QString, text);
        QFETCH(QString, filled);
        auto model = openNew<Model>();
        QVERIFY(waitForClients(*model, 3));
        model->editText(Field::Prenom, QStringLiteral("Zoé"));
        model->editText(Field::ClientSearch, text);
        model->onClientSearchSubmitted();
        QCOMPARE(model->formClientId(), filled);
        QCOMPARE(model->text(Field::ClientSearch), QString());
        if (filled == QLatin1String("0")) {
            QCOMPARE(model->text(Field::ClientHeader), QString::fromUtf8(Model::kNouveauClient));
            QCOMPARE(model->text(Field::Prenom), QString());
            QVERIFY(model->isNewClient());
        } else {
            QCOMPARE(model->text(Field::ClientHeader), QString::fromUtf8(Model::kClientTrouve));
            QVERIFY(model->text(Field::Prenom) != QStringLiteral("Zoé"));
        }
        QTRY_VERIFY(!model->isLoading());
    });
}

// Enter, as leaving the field, on a last name or ten digits that several
// clients bear fills none of them: the text stays, the part stays as it was,
// and the message asks for the choice. A number the part's own client shares
// keeps that client.
void TestClientPart::enterOnNamesakesFillsNone_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("held"); // the client the part holds before: "" none
    QTest::addColumn<QString>("filled");
    QTest::addColumn<bool>("asked");
    const int search = int(ClientField::Search);
    const int fixe = int(ClientField::Fixe);
    const int cellulaire = int(ClientField::Cellulaire);
    auto row = [](const char *rowName, int field, const char *text, const char *held, const char *filled, bool asked) {
        rowsForBothEditors(rowName, [&](QTestData &data) {
            data << field << QString::fromUtf8(text) << QString::fromLatin1(held) << QString::fromLatin1(filled)
                 << asked;
        });
    };
    row("last name of two", search, "Tremblay", "", "0", true);
    row("last name of two, folded", search, "TREMBLAY", "", "0", true);
    row("last name of two, Éloïse held", search, "tremblay", "13", "13", true);
    row("fixe of two", fixe, "4505550000", "", "0", true);
    row("cellulaire of two", cellulaire, "5145551234", "", "0", true);
    row("cellulaire of two, Marc held", cellulaire, "5145551234", "14", "14", false);
    row("fixe of two, Éloïse held", fixe, "4505550000", "13", "13", true);
}

void TestClientPart::enterOnNamesakesFillsNone()
{
    overEditor([](auto editor) {
        using Model = typename decltype(editor)::type;
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, held);
        QFETCH(QString, filled);
        QFETCH(bool, asked);
        const auto typed = fieldOf<Model>(field);
        auto model = openNew<Model>();
        QVERIFY(waitForClients(*model, 3));
        if (!held.isEmpty()) {
            for (const ClientInfo &client : model->clients()) {
                if (shownText(client.idClient) == held)
                    model->fillClientFieldsByClientInfo(client);
            }
            QTRY_VERIFY(!model->isLoading());
        }
        model->editText(typed, text);
        if (typed == Model::Field::ClientSearch)
            model->onClientSearchSubmitted();
        else
            model->onPhoneSubmitted(typed);
        QTRY_VERIFY(!model->isLoading());
        QCOMPARE(model->formClientId(), filled);
        QCOMPARE(model->text(typed), text);
        const QString message = model->namesakeMessage(typed, model->clientValue(text));
        QCOMPARE(!message.isEmpty(), asked);
    });
}

// "Inverser les numéros de téléphone": the two numbers change places, and the
// form is modified.
void TestClientPart::swapPhones_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("fixe");
    QTest::addColumn<QString>("cellulaire");
    rowsForBothEditors("both numbers", [](QTestData &data) { data << "4505550000" << "5145551234"; });
    rowsForBothEditors("fixe alone", [](QTestData &data) { data << "4505550000" << ""; });
    rowsForBothEditors("cellulaire alone", [](QTestData &data) { data << "" << "5145551234"; });
    rowsForBothEditors("neither", [](QTestData &data) { data << "" << ""; });
}

void TestClientPart::swapPhones()
{
    overEditor([](auto editor) {
        using Model = typename decltype(editor)::type;
        using Field = typename Model::Field;
        QFETCH(QString, fixe);
        QFETCH(QString, cellulaire);
        auto model = unopened<Model>(false);
        model->setText(Field::TelMaison, fixe);
        model->setText(Field::TelCell, cellulaire);
        QVERIFY(!model->isModified());
        model->swapPhones();
        QCOMPARE(model->text(Field::TelMaison), cellulaire);
        QCOMPARE(model->text(Field::TelCell), fixe);
        QVERIFY(model->isModified());
        model->swapPhones();
        QCOMPARE(model->text(Field::TelMaison), fixe);
        QCOMPARE(model->text(Field::TelCell), cellulaire);
    });
}

// The phones look clients up in a new record only; the names always do.
void TestClientPart::phoneLookupOfANewRecordOnly_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("byPhone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");
    rowsForBothEditors("new, by phone", [](QTestData &data) { data << true << true << "514" << 2; });
    rowsForBothEditors("stored, by phone", [](QTestData &data) { data << false << true << "514" << 0; });
    rowsForBothEditors("new, by name", [](QTestData &data) { data << true << false << "tremblay" << 2; });
    rowsForBothEditors("stored, by name", [](QTestData &data) { data << false << false << "tremblay" << 2; });
    rowsForBothEditors("new, blank phone", [](QTestData &data) { data << true << true << "" << 0; });
}

void TestClientPart::phoneLookupOfANewRecordOnly()
{
    overEditor([](auto editor) {
        using Model = typename decltype(editor)::type;
        QFETCH(bool, isNew);
        QFETCH(bool, byPhone);
        QFETCH(QString, text);
        QFETCH(int, found);
        auto model = unopened<Model>(isNew);
        QCOMPARE(model->looksUpClients(), isNew);
        QList<ClientInfo> clients;
        for (const QJsonValue &client : QJsonDocument::fromJson(AppointmentData::namesakeClients()).array())
            clients.append(*ClientInfo::fromJson(client.toObject()));
        QCOMPARE(model->getFilteredListClientInfo(clients, text, byPhone).size(), found);
    });
}

// One client found, then another before the first one's animals came: the first
// list, answered late, is not shown beside the second client, so that no save
// pairs a client with another client's animal.
void TestClientPart::lateAnimalListIsDropped_data()
{
    QTest::addColumn<QString>("editor");
    rowsForBothEditors("first client's animals answered last", [](QTestData &) {});
}

void TestClientPart::lateAnimalListIsDropped()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        auto model = openNew<Model>();
        QVERIFY(waitForClients(*model, 3));
        const QList<ClientInfo> clients = model->clients();
        CannedAnswer late = CannedAnswer::json(AppointmentData::animals());
        late.held = QStringLiteral("first");
        m_responder->answerOnce(QStringLiteral("getAnimalFromClientV1.php"), late);
        m_responder->answerOnce(QStringLiteral("getAnimalFromClientV1.php"),
                                CannedAnswer::json(R"([{"idAnimal":"31","idClient":"13","nomAnimal":"Bijou",)"
                                                   R"("nomRace":"Caniche","tarifExtra":"0","soinsTempsExtra":"0"}])"));
        model->fillClientFieldsByClientInfo(clients.at(0));
        QTRY_COMPARE(m_responder->heldCount(QStringLiteral("first")), 1);
        model->fillClientFieldsByClientInfo(clients.at(1));
        QTRY_COMPARE(model->animalNames(), QStringList{QStringLiteral("Bijou")});
        QVERIFY(m_responder->release(QStringLiteral("first")));
        QVERIFY(serviceRequestsSettle());
        QCOMPARE(model->formClientId(), clients.at(1).idClient.value_or(QString()));
        QCOMPARE(model->animalNames(), QStringList{QStringLiteral("Bijou")});
        QVERIFY(!model->isLoading());
    });
}

// Two groomers named Sophie: the record's own and the one chosen are carried by
// their ids, shown by first and last name.
void TestClientPart::namesakeGroomers_data()
{
    AppointmentData::addNamesakeGroomerRows({kAppointment, kWaitingList});
}

void TestClientPart::namesakeGroomers()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        using Editor = BookingEditor<Model>;
        QFETCH(QString, recordGroomer);
        QFETCH(QString, recordName);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        const QString save = QString::fromLatin1(Editor::kSave);
        Editor::answerTheLists(*m_responder);
        QJsonObject record = Editor::stored();
        record[QStringLiteral("prenomToiletteur")] = recordName;
        record[QStringLiteral("idToiletteur")] = recordGroomer;
        m_responder->answer(QString::fromLatin1(Editor::kRead), CannedAnswer::json(AppointmentData::json({record})));
        // The opener's groomer: Marc (2), whom no row's record names by its id.
        const QString opener = QStringLiteral("2");
        std::unique_ptr<ModelSaveRoad<Model>> road;
        auto model = Editor::openStored(road, AppointmentData::namesakeGroomerNames(),
                                        AppointmentData::namesakeGroomerIds(), opener);
        QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
        // The services loaded are the record's own groomer's (one not listed leaves the opener's).
        QCOMPARE(m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).last().field(
                     QStringLiteral("idToiletteur")),
                 AppointmentData::namesakeGroomerIds().contains(recordGroomer) ? recordGroomer : opener);
        if (!chosen.isEmpty())
            model->onSelectToiletteuseId(chosen);
        QCOMPARE(model->groomerName(), shown);
        m_responder->answer(save, CannedAnswer::text(Editor::kSaved));
        QString refusal;
        const std::optional<FormFields> fields = model->saveFields(&refusal, nullptr);
        if (sent.isEmpty()) {
            QVERIFY(!fields);
            QCOMPARE(refusal, QString::fromUtf8(Model::kUnknownGroomer));
            return;
        }
        road->road().save();
        QTRY_COMPARE(m_responder->requestsFor(save).size(), 1);
        QCOMPARE(m_responder->requestsFor(save).first().field(QStringLiteral("idToiletteur")), sent);
    });
}

void TestClientPart::serviceListsArePartOfTheLoad_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The care services, in both editors; the appointment's extras, in its own.
    for (const auto &[editor, script] : {std::pair(kAppointment, "getSoinsByRaceToiletteur.php"),
                                         std::pair(kAppointment, "getSoinsExtra.php"),
                                         std::pair(kWaitingList, "getSoinsByRaceToiletteur.php")}) {
        const QString name = editor + QStringLiteral(": ") + QString::fromLatin1(script);
        QTest::addRow("%s, 500", qPrintable(name)) << editor << script << 500 << QByteArray("erreur");
        QTest::addRow("%s, 500 of its kind", qPrintable(name)) << editor << script << 500 << QByteArray("[]");
        QTest::addRow("%s, not a list", qPrintable(name)) << editor << script << 200 << QByteArray("erreur");
    }
}

// The care services (and the appointment's extras) are read as a part of the
// editor's load: a failure leaves the load failed (the banner and
// "RECHARGER", no save), never an empty "Soins" menu that only a refused save
// tells of; the stored record keeps its service.
void TestClientPart::serviceListsArePartOfTheLoad()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        using Editor = BookingEditor<Model>;
        using Field = typename Model::Field;
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Editor::answerTheLists(*m_responder);
        m_responder->answer(script, CannedAnswer::json(body, status));
        std::unique_ptr<ModelSaveRoad<Model>> road;
        auto model = Editor::openStored(road);
        QTRY_VERIFY(m_responder->requestsFor(script).size() == 1);
        QVERIFY(serviceRequestsSettle());
        QTRY_COMPARE(model->loadState(), FormLoad::LoadState::Failed);
        QCOMPARE(model->text(Field::Soins), QStringLiteral("TOIL"));
        QVERIFY(!model->isLoading());

        // Asked again and answered, the load is whole.
        Editor::answerTheLists(*m_responder);
        Editor::loadAgain(*model);
        QTRY_COMPARE(model->loadState(), FormLoad::LoadState::Loaded);
        QVERIFY(serviceRequestsSettle());
        QCOMPARE(model->loadState(), FormLoad::LoadState::Loaded);
        QCOMPARE(model->soinsCodes().size(), 2);
        QCOMPARE(model->text(Field::Soins), QStringLiteral("TOIL"));
        QVERIFY(!model->isModified());
        if constexpr (std::is_same_v<Model, CaseHoraireModel>) {
            // "RECHARGER" fills the form as stored: the services of the first try
            // price nothing again.
            QCOMPARE(model->text(Field::Prix), QStringLiteral("60.00"));
            QCOMPARE(model->text(Field::Minutes), QStringLiteral("45"));
        }
    });
}

// Two animals named Minou: the menu tells them apart, the record's own and the
// one chosen fill the animal's fields, and the save sends that animal's id.
void TestClientPart::namesakeAnimals_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QByteArray>("animalList");
    QTest::addColumn<QString>("recordId");
    QTest::addColumn<QString>("recordName");
    QTest::addColumn<int>("chosen"); // the menu entry chosen, -1 for none
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("shown"); // the label of the animal the form holds
    QTest::addColumn<QString>("race");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("prixSup");
    QTest::addColumn<QString>("sent");

    const QByteArray two = AppointmentData::namesakeAnimalList();
    const QStringList labels = AppointmentData::namesakeAnimalLabels();
    const QString second = labels.at(2);
    const QString first = labels.at(1);
    const QString bichon = QString::fromUtf8("Bichon Frisé");
    const QStringList unique{"Rex", "Mia", "Nouvel animal"};
    rowsForBothEditors("the record's second Minou", [&](QTestData &row) {
        row << two << "25" << "Minou" << -1 << labels << second << bichon << "le blanc" << "7.00" << "25";
    });
    rowsForBothEditors("the record's first Minou", [&](QTestData &row) {
        row << two << "24" << "Minou" << -1 << labels << first << "Caniche" << "le gris" << "2.00" << "24";
    });
    rowsForBothEditors("the second Minou chosen", [&](QTestData &row) {
        row << two << "21" << "Rex" << 2 << labels << second << bichon << "le blanc" << "7.00" << "25";
    });
    rowsForBothEditors("the first Minou chosen", [&](QTestData &row) {
        row << two << "25" << "Minou" << 1 << labels << first << "Caniche" << "le gris" << "2.00" << "24";
    });
    rowsForBothEditors("unique names are the labels", [&](QTestData &row) {
        row << AppointmentData::animals() << "21" << "Rex" << 1 << unique << "Mia" << bichon << "" << "0.00" << "22";
    });
}

void TestClientPart::namesakeAnimals()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        using Editor = BookingEditor<Model>;
        using Field = typename Model::Field;
        QFETCH(QByteArray, animalList);
        QFETCH(QString, recordId);
        QFETCH(QString, recordName);
        QFETCH(int, chosen);
        QFETCH(QStringList, labels);
        QFETCH(QString, shown);
        QFETCH(QString, race);
        QFETCH(QString, note);
        QFETCH(QString, prixSup);
        QFETCH(QString, sent);
        const QString save = QString::fromLatin1(Editor::kSave);
        Editor::answerTheLists(*m_responder);
        m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animalList));
        QJsonObject record = Editor::stored();
        record[QStringLiteral("idAnimal")] = recordId;
        record[QStringLiteral("nomAnimal")] = recordName;
        m_responder->answer(QString::fromLatin1(Editor::kRead), CannedAnswer::json(AppointmentData::json({record})));
        std::unique_ptr<ModelSaveRoad<Model>> road;
        auto model = Editor::openStored(road);
        QTRY_COMPARE(model->races().size(), 2);
        QTRY_COMPARE(model->animalLabels(), labels);
        QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
        if (chosen >= 0)
            model->onSelectAnimal(chosen);
        // The field holds the name alone.
        QCOMPARE(model->text(Field::NomAnimal), model->animalNames().at(labels.indexOf(shown)));
        QCOMPARE(model->text(Field::Race), race);
        QCOMPARE(model->text(Field::NoteAnimal), note);
        QCOMPARE(model->text(Field::PrixSup), prixSup);
        // The services of the animal's breed are part of the load: the save waits for them.
        QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading() && model->isLoaded());
        m_responder->answer(save, CannedAnswer::text(Editor::kSaved));
        road->road().save();
        QTRY_COMPARE(m_responder->requestsFor(save).size(), 1);
        const RecordedRequest saved = m_responder->requestsFor(save).first();
        QCOMPARE(saved.field(QStringLiteral("idAnimal")), sent);
        QCOMPARE(saved.field(QStringLiteral("nomAnimal")), model->text(Field::NomAnimal));
        QCOMPARE(saved.field(QStringLiteral("tarifExtra")), prixSup);
    });
}

// Two breeds "Caniche", the cat's (9) listed before the dog's (3), Rex's own.
// A breed picked is the one sent; a typed name one breed bears is that breed;
// a typed name both bear is refused; the loaded animal keeps its own breed.
// The appointment's price is that breed's.
void TestClientPart::namesakeBreeds_data()
{
    QTest::addColumn<QString>("editor");
    AppointmentData::addNamesakeBreedColumns();
    AppointmentData::addNamesakeBreedRowsOf("9", "3", "4", {"70.00", "60.00", "55.00", "60.00"}, kAppointment);
    AppointmentData::addNamesakeBreedRowsOf("9", "3", "4", {QString(), QString(), QString(), QString()}, kWaitingList);
}

void TestClientPart::namesakeBreeds()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        using Editor = BookingEditor<Model>;
        using Field = typename Model::Field;
        QFETCH(QString, picked);
        QFETCH(QString, typed);
        QFETCH(QString, idRace);
        QFETCH(QString, total);
        const QString save = QString::fromLatin1(Editor::kSave);
        Editor::answerTheLists(*m_responder);
        m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(AppointmentData::namesakeRaces()));
        m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"),
                            CannedAnswer::json(AppointmentData::namesakeRaceAnimals()));
        std::unique_ptr<ModelSaveRoad<Model>> road;
        auto model = Editor::openStored(road);
        QTRY_VERIFY(model->soinsCodes().size() == 2 && !model->isLoading());
        AppointmentData::typeBreed(*model, picked, typed);
        // The services of the breed typed are part of the load: the save waits for them.
        QTRY_VERIFY(model->isLoaded());
        model->onSelectSoins(0); // "TOIL"
        model->editText(Editor::kOwnNote, QStringLiteral("une note"));
        m_responder->answer(save, CannedAnswer::text(Editor::kSaved));
        QSignalSpy shown(model.get(), &Model::validationShown);
        road->road().save();
        if (idRace.isEmpty()) {
            QCOMPARE(shown.count(), 1);
            QCOMPARE(shown.first().first().template value<typename Model::Messages>().value(Field::Race),
                     QString::fromUtf8(ClientLookupRules::kAmbiguousRace));
            QVERIFY(m_responder->requestsFor(save).isEmpty());
            return;
        }
        QTRY_COMPARE(m_responder->requestsFor(save).size(), 1);
        QCOMPARE(m_responder->requestsFor(save).first().field(QStringLiteral("idRace")), idRace);
        if (!total.isEmpty())
            QCOMPARE(m_responder->requestsFor(save).first().field(QStringLiteral("prixFinal")), total);
    });
}

// Two care services shown as "T": the menu tells them apart, a loaded record
// keeps its own service until another is chosen (when another field is
// edited too), the appointment's price and time are the chosen one's, and the
// save sends the id of the one shown.
void TestClientPart::namesakeSoins_data()
{
    AppointmentData::addNamesakeSoinsRows({kAppointment, kWaitingList}, {kAppointment});
}

void TestClientPart::namesakeSoins()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        using Editor = BookingEditor<Model>;
        using Field = typename Model::Field;
        constexpr bool appointment = std::is_same_v<Model, CaseHoraireModel>;
        QFETCH(QString, recordSoins);
        QFETCH(int, chosen);
        QFETCH(QString, shown);
        QFETCH(QString, prix);
        QFETCH(QString, minutes);
        QFETCH(QString, idSoins);
        const QString save = QString::fromLatin1(Editor::kSave);
        Editor::answerTheLists(*m_responder);
        m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"),
                            CannedAnswer::json(AppointmentData::namesakeSoins()));
        QJsonObject record = Editor::stored();
        record[QStringLiteral("idSoins")] = recordSoins;
        record[QStringLiteral("codeDisplay")] = QStringLiteral("T");
        if constexpr (appointment)
            record[QStringLiteral("prixFinal")] = QStringLiteral("80");
        m_responder->answer(QString::fromLatin1(Editor::kRead), CannedAnswer::json(AppointmentData::json({record})));
        std::unique_ptr<ModelSaveRoad<Model>> road;
        std::unique_ptr<Model> model;
        if constexpr (appointment) {
            // A new one is for the client 12's Rex.
            const bool stored = !recordSoins.isEmpty();
            model = std::make_unique<Model>(AppointmentData::arguments(
                stored ? QStringLiteral("501") : QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"),
                QStringLiteral("Rex")));
            road = std::make_unique<ModelSaveRoad<Model>>(*model);
            model->initState();
        } else {
            model = Editor::openStored(road);
        }
        QTRY_VERIFY(model->soinsCodes().size() == 3 && !model->isLoading());
        QCOMPARE(model->soinsLabels(), AppointmentData::namesakeSoinsLabels());
        if (chosen >= 0)
            model->onSelectSoins(chosen);
        else
            model->editText(Editor::kOwnNote, QStringLiteral("une note"));
        QCOMPARE(model->text(Field::Soins), shown);
        if constexpr (appointment) {
            QCOMPARE(model->text(Field::Prix), prix.isEmpty() ? QStringLiteral("80.00") : prix);
            if (!minutes.isEmpty())
                QCOMPARE(model->text(Field::Minutes), minutes);
            model->editText(Field::Prenom, QStringLiteral("Hélène"));
            model->editText(Field::Nom, QStringLiteral("Tremblay"));
        }
        m_responder->answer(save, CannedAnswer::text(Editor::kSaved));
        road->road().save();
        QTRY_COMPARE(m_responder->requestsFor(save).size(), 1);
        const RecordedRequest saved = m_responder->requestsFor(save).first();
        QCOMPARE(saved.field(QStringLiteral("idSoins")), idSoins);
        if constexpr (appointment)
            QCOMPARE(saved.field(QStringLiteral("prixFinal")), prix.isEmpty() ? QStringLiteral("80.00") : prix);
    });
}

// The breeds answered after the record: its breed shows, its services load
// once the breeds come, and that late commit belongs to the load.
void TestClientPart::breedsArrivingLastStillLoadTheServices_data()
{
    QTest::addColumn<QString>("editor");
    rowsForBothEditors("breeds answered last", [](QTestData &) {});
}

void TestClientPart::breedsArrivingLastStillLoadTheServices()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        using Editor = BookingEditor<Model>;
        using Field = typename Model::Field;
        Editor::answerTheLists(*m_responder);
        CannedAnswer late = CannedAnswer::json(AppointmentData::races());
        late.delayMs = 300;
        m_responder->answer(QStringLiteral("getRace.php"), late);
        std::unique_ptr<ModelSaveRoad<Model>> road;
        auto model = Editor::openStored(road);
        QTRY_COMPARE(model->text(Field::Race), QStringLiteral("Caniche"));
        QVERIFY(model->races().isEmpty());
        QVERIFY(!model->isModified());
        QTRY_COMPARE(model->soinsCodes().size(), 2);
        QCOMPARE(m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).size(), 1);
        QVERIFY(!model->isModified());
        if constexpr (std::is_same_v<Model, CaseHoraireModel>) {
            // The loaded price stays.
            QCOMPARE(model->text(Field::Prix), QStringLiteral("60.00"));
        } else {
            // So the unchanged entry saves with its service.
            const QString save = QString::fromLatin1(Editor::kSave);
            m_responder->answer(save, CannedAnswer::text("succes~7"));
            road->road().save();
            QTRY_COMPARE(m_responder->requestsFor(save).size(), 1);
            QCOMPARE(m_responder->requestsFor(save).last().field(QStringLiteral("idSoins")), QStringLiteral("31"));
        }
    });
}

// The part's extras ("prix sup", "min. sup") read as numbers on the save, in
// both editors; the appointment's own price and minutes are its own test's.
void TestClientPart::extrasHoldNumbers_data()
{
    using NumberRows::kMoneyRange;
    using NumberRows::kSignedMinutesRange;
    NumberRows::addColumns(true);
    const auto rows = [](const QString &editor, int prixSup, int minSup) {
        NumberRows::addRows({{"prix sup", prixSup, "7,5", "tarifExtra", "7.50", kMoneyRange, NumberRows::kMoneyRows},
                             {"min. sup", minSup, "14,6", "soinsTempsExtra", "0.25", kSignedMinutesRange,
                              NumberRows::kSignedMinutesRows}},
                            "focused", "left", nullptr, editor);
        QTest::newRow(qPrintable(editor + QStringLiteral(": min. sup, a whole number")))
            << editor << minSup << "15" << false << "soinsTempsExtra" << "0.25" << "";
        // A comma reads as a point also where the program wrote the text, and the
        // minutes are whole as the field would show them.
        QTest::newRow(qPrintable(editor + QStringLiteral(": min. sup written with a comma")))
            << editor << minSup << "7,5" << false << "soinsTempsExtra" << "0.13333333333333333" << "";
    };
    rows(kAppointment, int(CaseHoraireModel::Field::PrixSup), int(CaseHoraireModel::Field::MinSup));
    rows(kWaitingList, int(AttenteModel::Field::PrixSup), int(AttenteModel::Field::MinSup));
}

void TestClientPart::extrasHoldNumbers()
{
    overEditor([this](auto editor) {
        using Model = typename decltype(editor)::type;
        using Editor = BookingEditor<Model>;
        using Field = typename Model::Field;
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(bool, left);
        QFETCH(QString, sentAs);
        QFETCH(QString, sent);
        QFETCH(QString, message);
        const QString save = QString::fromLatin1(Editor::kSave);
        std::unique_ptr<ModelSaveRoad<Model>> road;
        auto model = openStoredLoaded<Model>(*m_responder, road);
        m_responder->answer(save, CannedAnswer::text(Editor::kSaved));
        QString prix;
        if constexpr (std::is_same_v<Model, CaseHoraireModel>) {
            model->editText(Field::DateRdv, QStringLiteral("2024-03-05 09:20"));
            // A service of its own price and time: the extras change neither.
            model->onSelectSoins(1); // "PENS"
            prix = model->text(Field::Prix);
        }
        if (QByteArray(QTest::currentDataTag()).contains("written")) {
            model->setText(Field(field), typed);
        } else {
            model->setFocused(Field(field), true);
            model->editText(Field(field), typed);
            if (left)
                model->setFocused(Field(field), false);
        }
        QSignalSpy shown(model.get(), &Model::validationShown);
        road->road().save();
        QCOMPARE(shown.count(), 1);
        const auto messages = shown.first().first().template value<typename Model::Messages>();
        if (sentAs.isNull()) {
            QCOMPARE(messages.value(Field(field)), message);
            // As typed, never a zero.
            QCOMPARE(model->text(Field(field)), typed);
            if constexpr (std::is_same_v<Model, CaseHoraireModel>) {
                // The price stands as it was; nothing was posted: a save that
                // posts shows its overlay at once.
                QCOMPARE(model->text(Field::Prix), prix);
                QVERIFY(!model->isLoading());
                QCOMPARE(serviceRequestsInFlight(), 0);
            }
            QVERIFY(!road->road().isSaving());
            QVERIFY(serviceRequestsSettle()); // nothing left on its way
            QVERIFY(m_responder->requestsFor(save).isEmpty());
            return;
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.values().join(u',')));
        QTRY_COMPARE(m_responder->requestsFor(save).size(), 1);
        QCOMPARE(m_responder->requestsFor(save).last().field(sentAs), sent);
    });
}

QTEST_GUILESS_MAIN(TestClientPart)
#include "tst_clientPart.moc"

// Every editor that loads what its save needs, against the stand-in's demo salon
// behind a scripted responder that spoils one of its loads: answered 500 (with
// the record's own body), "erreur", no answer (the connection closed), an
// answer that does not decode, or an empty list where one record was asked.
// The editor then shows its banner with "RECHARGER", its save sends nothing,
// and "RECHARGER" asks again and fills the form with the stored record. An
// editor that saves with the salon's parameters and is handed none (the main
// screen could not load them) asks for them as a part of its load.
#include "appointments/caseHorairePage.h"
#include "catalogue/paramAppPage.h"
#include "catalogue/racePage.h"
#include "catalogue/soinsPage.h"
#include "clients/animalPage.h"
#include "clients/attentePage.h"
#include "clients/clientPage.h"
#include "expenses_exports/depensePage.h"
#include "records/clientInfo.h"
#include "schedules/caseNaPage.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "service/serviceClient.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/navigation.h"
#include "screenFixture.h"
#include "scriptedResponder.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace ScreenFixture;

namespace {

// Each editor the test can open. open() maps each one to its page constructor, the record it reads
// from the store and the check that the form is filled.
enum class Editor {
    Appointment,
    AppointmentFromWaitingList,
    AppointmentForClient,
    NewAppointment,
    Client,
    Animal,
    WaitingListEntry,
    Slot,
    Template,
    TemplateApplication,
    CareService,
    Breed,
    Parameters,
    Expense,
};

// How the single spoiled script is answered; spoiled() turns each way into a canned answer.
enum class Way { Status500, Erreur, NoAnswer, Unreadable, EmptyList };

// QJsonValue::toString gives an empty string for a missing key or a non-string value, so callers
// get "" rather than a failure.
QString text(const QJsonObject &row, const char *key)
{
    return row.value(QLatin1String(key)).toString();
}

// The save button of an editor's app bar.
QAbstractButton *saveButtonOf(const QWidget *page)
{
    // Looks for a visible "saveButton" first, then a visible "saveText". Hidden buttons with these
    // names are skipped, and nullptr means neither is showing.
    for (const char *name : {"saveButton", "saveText"}) {
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>(QLatin1String(name))) {
            if (button->isVisible())
                return button;
        }
    }
    return nullptr;
}

// The requests of the program that have not been answered yet.
int requestsInFlight()
{
    int open = 0;
    // Counts the unfinished QNetworkReply objects found under the client's QNetworkAccessManager;
    // finished replies are not counted.
    for (const QNetworkReply *reply : ServiceClient::instance().network()->findChildren<QNetworkReply *>()) {
        if (!reply->isFinished())
            ++open;
    }
    return open;
}

// An editor as the test drives it.
struct Opened
{
    // page is the editor widget and load is its FormLoad model, which the test reads for
    // loadState.
    Page *page = nullptr;
    // For the CaseHorairePage editors this is page->model(); for the other pages it is the address
    // of page->model().
    const FormLoad *load = nullptr;
    // Whether the form holds the stored record.
    std::function<bool()> filled;
    // What a save refused after the failed load says.
    QString notSaved;
};

// Appends the sentence that a refused save adds after the load failure text. The result is
// compared with the whole alert text.
QString notSavedAfter(const char *failedText)
{
    return QString::fromUtf8(failedText) + QStringLiteral(" Rien n'a été enregistré.");
}

} // namespace

// Registering both enums lets QTest data columns hold them and QFETCH read them back.
Q_DECLARE_METATYPE(Editor)
Q_DECLARE_METATYPE(Way)

class TestEditorLoadFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void failedLoadShowsItsBannerAndSavesNothing_data();
    void failedLoadShowsItsBannerAndSavesNothing();

private:
    Opened open(Editor editor);
    // Every query here has exactly one placeholder, which is bound to the demo account's id.
    std::optional<QJsonObject> one(const QString &sql) const { return m_store.selectOne(sql, {m_account}); }
    // Builds the answer for m_faultScript from the good response and the current m_way.
    CannedAnswer spoiled(const StandinResponse &good) const;

    // Holds the database file for the whole run; the directory is removed when the test object
    // goes away.
    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    ScriptedResponder m_responder;
    std::unique_ptr<Navigator> m_nav;
    // Stays 0 until initTestCase finds the demo account.
    qint64 m_account = 0;
    QString m_key;
    QStringList m_groomerIds;
    QStringList m_groomerNames;
    QList<ClientInfo> m_clients;
    // Salon parameters set by hand in initTestCase and handed to editors, except in the
    // without-parameters rows.
    ParamAppInfo m_params;

    // Name of the script the fallback spoils; an empty name spoils nothing.
    QString m_faultScript;
    Way m_way = Way::Status500;
    // The parameters the editor is handed: the salon's, or none.
    bool m_withoutParameters = false;
};

void TestEditorLoadFailures::initTestCase()
{
    // The database lives in the temporary directory, so each run starts from a freshly seeded demo
    // salon.
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("loads.db"))));
    QVERIFY(seedDemoData(m_store));
    m_server = standinServerFor(m_store);
    m_key = demoAccountKey(m_store);
    // The editors send this key with their requests, so an empty key would fail every load, not
    // just the spoiled one.
    QVERIFY(!m_key.isEmpty());
    const std::optional<QJsonObject> account = m_store.selectOne(
        QStringLiteral("SELECT id FROM account WHERE courriel = ?"), {QStringLiteral("demo@vostrel.test")});
    QVERIFY(account);
    // Going through toVariant reads the id whether the column comes back as a number or as text.
    m_account = account->value(QStringLiteral("id")).toVariant().toLongLong();

    // The stand-in answers every script; the test spoils one of them.
    QVERIFY(m_responder.start());
    // Runs each request through m_server against the store. Only m_faultScript gets the spoiled
    // answer, which is built from the good response so that Status500 can reuse the record's own
    // body.
    m_responder.setFallback([this](const RecordedRequest &request) {
        const StandinResponse good = m_server->handle(request.script, request.rawBody);
        if (request.script == m_faultScript)
            return spoiled(good);
        CannedAnswer answer;
        answer.status = good.status;
        answer.contentType = good.contentType;
        answer.body = good.body;
        return answer;
    });

    // Groomer ids and names are collected in id order as parallel lists, and the editors take them
    // by index.
    for (const QJsonValue &row : m_store.select(
             QStringLiteral("SELECT idToiletteur, prenomToiletteur FROM toiletteur WHERE accountId = ? ORDER BY idToiletteur"),
             {m_account})) {
        m_groomerIds.append(text(row.toObject(), "idToiletteur"));
        m_groomerNames.append(text(row.toObject(), "prenomToiletteur"));
    }
    QVERIFY(!m_groomerIds.isEmpty());
    // Clients that ClientInfo::fromJson rejects are left out; the check below needs at least one
    // to remain.
    for (const QJsonValue &row :
         m_store.select(QStringLiteral("SELECT * FROM client WHERE accountId = ?"), {m_account},
                        StandinStore::NullColumns::EmptyText)) {
        if (const std::optional<ClientInfo> client = ClientInfo::fromJson(row.toObject()))
            m_clients.append(*client);
    }
    QVERIFY(!m_clients.isEmpty());
    // The without-parameters rows later check that the reloaded page uses the stored rates instead
    // of these.
    m_params.tauxTPS = QStringLiteral("0.05");
    m_params.tauxTVQ = QStringLiteral("0.09975");
    m_params.hreOuverture = QStringLiteral("08:00");
    m_params.hreFermeture = QStringLiteral("17:00");
}

void TestEditorLoadFailures::init()
{
    // Resets to the default service setup and clears the recorded requests, so requestsFor counts
    // only this row.
    m_responder.useAsService();
    m_responder.clear();
    m_faultScript.clear();
    m_withoutParameters = false;
    // Each row gets a new navigator; reset deletes the previous one.
    m_nav.reset(showNavigator(QSize(1100, 800)));
}

void TestEditorLoadFailures::cleanup()
{
    // Deleting the navigator closes this row's editor before the in-flight wait below.
    m_nav.reset();
    m_faultScript.clear();
    // The next row starts with no request of this one still out.
    QTRY_COMPARE(requestsInFlight(), 0);
}

CannedAnswer TestEditorLoadFailures::spoiled(const StandinResponse &good) const
{
    CannedAnswer answer;
    switch (m_way) {
    case Way::Status500:
        // The record's own body: only the status says that it failed.
        answer = CannedAnswer::json(good.body, 500);
        break;
    case Way::Erreur:
        answer = CannedAnswer::text("erreur");
        break;
    case Way::NoAnswer:
        // The connection is closed with no answer, which is the "no answer" way.
        answer.cut = true;
        break;
    case Way::Unreadable:
        // The name inside this body cannot be decoded, so the answer gives no usable text.
        answer = CannedAnswer::json("[{\"nom\":\"\xFF\xFE\"}]");
        break;
    case Way::EmptyList:
        // An empty list is a valid answer, so it fails only the loads that ask for one record.
        answer = CannedAnswer::json("[]");
        break;
    }
    return answer;
}

Opened TestEditorLoadFailures::open(Editor editor)
{
    Opened opened;
    // Returns an empty id when no row matches. The page is then opened with that empty id.
    const auto idOf = [this](const QString &sql, const char *key) {
        const std::optional<QJsonObject> row = one(sql);
        return row ? text(*row, key) : QString();
    };
    // The appointment editors get the groomers plus a "Tous" entry, and the id list is extended in
    // step so both lists keep the same length.
    QStringList appointmentNames = m_groomerNames;
    appointmentNames.append(QStringLiteral("Tous"));
    QStringList appointmentIds = m_groomerIds;
    appointmentIds.append(QStringLiteral("1001"));
    // A fixed start time for the editors that create an appointment; the Appointment case passes
    // an empty QDateTime instead.
    const QDateTime start(QDate(2026, 12, 17), QTime(10, 0));
    // An empty ParamAppInfo is what the without-parameters rows hand over. These editors then load
    // getParam_V4.php as part of their load.
    const ParamAppInfo params = m_withoutParameters ? ParamAppInfo() : m_params;

    switch (editor) {
    case Editor::Appointment: {
        // Picks the first appointment of type '1' that has a client id above zero, so that its
        // animal and breed lists can load.
        const QString id = idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ? AND typeCase = '1'"
                                               " AND CAST(idClient AS INTEGER) > 0 ORDER BY idCaseHoraire LIMIT 1"),
                                "idCaseHoraire");
        auto *page = new CaseHorairePage(id, m_clients, appointmentNames, appointmentIds, m_groomerIds.first(), QString(),
                                         m_key, QDateTime(), params, QStringLiteral("0"), QString(), QString());
        // filled needs the animal name and non-empty animal and breed lists, so the form counts as
        // filled only when all three are there.
        opened = {page, page->model(), [page] {
                      return !page->model()->text(CaseHoraireModel::Field::NomAnimal).isEmpty()
                             && !page->model()->animals().isEmpty() && !page->model()->races().isEmpty();
                  },
                  notSavedAfter(CaseHoraireModel::kLoadFailedText)};
        break;
    }
    case Editor::AppointmentFromWaitingList: {
        const std::optional<QJsonObject> entry =
            one(QStringLiteral("SELECT idAttente, nomClient FROM attente WHERE accountId = ? ORDER BY idAttente LIMIT 1"));
        const QString nom = entry ? text(*entry, "nomClient") : QString();
        auto *page = new CaseHorairePage(QStringLiteral("0"), m_clients, appointmentNames, appointmentIds,
                                         m_groomerIds.first(), QString(), m_key, start, params,
                                         entry ? text(*entry, "idAttente") : QString(), QString(), QString());
        // filled needs the waiting-list entry, a non-empty client list and the entry's client name
        // in the Nom field.
        opened = {page, page->model(), [page, nom] {
                      return page->model()->attente().has_value() && !page->model()->clients().isEmpty()
                             && page->model()->text(CaseHoraireModel::Field::Nom) == nom;
                  },
                  notSavedAfter(CaseHoraireModel::kLoadFailedText)};
        break;
    }
    case Editor::AppointmentForClient: {
        const std::optional<QJsonObject> animal = one(QStringLiteral(
            "SELECT a.idClient, a.nomAnimal, c.nomClient FROM animal a JOIN client c ON c.idClient = a.idClient"
            " WHERE a.accountId = ? ORDER BY a.idAnimal LIMIT 1"));
        const QString nom = animal ? text(*animal, "nomClient") : QString();
        auto *page = new CaseHorairePage(QStringLiteral("0"), m_clients, appointmentNames, appointmentIds,
                                         m_groomerIds.first(), QString(), m_key, start, params, QStringLiteral("0"),
                                         animal ? text(*animal, "idClient") : QString(),
                                         animal ? text(*animal, "nomAnimal") : QString());
        opened = {page, page->model(), [page, nom] {
                      return page->model()->client().has_value() && !page->model()->animals().isEmpty()
                             && page->model()->text(CaseHoraireModel::Field::Nom) == nom;
                  },
                  notSavedAfter(CaseHoraireModel::kLoadFailedText)};
        break;
    }
    case Editor::NewAppointment: {
        // This editor is given no client list, and it counts as filled once its model holds
        // clients of its own.
        auto *page = new CaseHorairePage(QStringLiteral("0"), {}, appointmentNames, appointmentIds, m_groomerIds.first(),
                                         QString(), m_key, start, params, QStringLiteral("0"), QString(), QString());
        opened = {page, page->model(), [page] { return !page->model()->clients().isEmpty(); },
                  notSavedAfter(CaseHoraireModel::kLoadFailedText)};
        break;
    }
    case Editor::Client: {
        const std::optional<QJsonObject> row =
            one(QStringLiteral("SELECT idClient, nomClient FROM client WHERE accountId = ? ORDER BY idClient LIMIT 1"));
        const QString nom = row ? text(*row, "nomClient") : QString();
        auto *page = new ClientPage(row ? text(*row, "idClient") : QString(), m_key, std::nullopt, m_groomerIds,
                                    m_groomerNames, params);
        opened = {page, page->model(), [page, nom] { return page->model()->text(ClientModel::Field::Nom) == nom; },
                  notSavedAfter(ClientModel::kLoadFailedText)};
        break;
    }
    case Editor::Animal: {
        const std::optional<QJsonObject> row = one(
            QStringLiteral("SELECT idAnimal, idClient, nomAnimal FROM animal WHERE accountId = ? ORDER BY idAnimal LIMIT 1"));
        const QString nom = row ? text(*row, "nomAnimal") : QString();
        QStringList names = m_groomerNames;
        names.append(QStringLiteral("Tous"));
        auto *page = new AnimalPage(row ? text(*row, "idAnimal") : QString(), row ? text(*row, "idClient") : QString(),
                                    m_key, names);
        opened = {page, page->model(), [page, nom] {
                      return page->model()->text(AnimalModel::Field::NomAnimal) == nom && !page->model()->races().isEmpty();
                  },
                  notSavedAfter(AnimalModel::kLoadFailedText)};
        break;
    }
    case Editor::WaitingListEntry: {
        const std::optional<QJsonObject> row = one(QStringLiteral(
            "SELECT idAttente, idToiletteur, nomClient FROM attente WHERE accountId = ? ORDER BY idAttente LIMIT 1"));
        const QString nom = row ? text(*row, "nomClient") : QString();
        auto *page = new AttentePage(row ? text(*row, "idAttente") : QString(), m_clients, m_groomerNames, m_groomerIds,
                                     row ? text(*row, "idToiletteur") : QString(), QString(), m_key, params);
        opened = {page, page->model(), [page, nom] {
                      return page->model()->text(AttenteModel::Field::Nom) == nom && !page->model()->animals().isEmpty();
                  },
                  notSavedAfter(AttenteModel::kLoadFailedText)};
        break;
    }
    case Editor::Slot: {
        // The first record in this typeCase range, in id order, is the one the slot editor opens.
        const std::optional<QJsonObject> row = one(QStringLiteral(
            "SELECT idCaseHoraire, idToiletteur FROM caseHoraire WHERE accountId = ? AND CAST(typeCase AS INTEGER) < -5"
            " AND CAST(typeCase AS INTEGER) > -90 ORDER BY idCaseHoraire LIMIT 1"));
        auto *page = new CaseNaPage(row ? text(*row, "idCaseHoraire") : QString(),
                                    row ? text(*row, "idToiletteur") : QString(), m_key, QDateTime());
        opened = {page, &page->model(), [page] {
                      return !page->model().types().isEmpty() && !page->model().typeText().isEmpty()
                             && !page->model().startText().isEmpty();
                  },
                  notSavedAfter(CaseNaModel::kLoadFailedText)};
        break;
    }
    case Editor::Template: {
        const std::optional<QJsonObject> row = one(QStringLiteral(
            "SELECT idModeleHoraire, nomModele FROM modeleHoraire WHERE accountId = ? ORDER BY idModeleHoraire LIMIT 1"));
        const QString nom = row ? text(*row, "nomModele") : QString();
        auto *page = new ModeleHorairePage(m_key, m_groomerIds, m_groomerNames, m_groomerNames.first(),
                                           row ? text(*row, "idModeleHoraire") : QString(), params, m_groomerIds.first());
        // The template editor's refused save shows a toast text on its own, not notSavedAfter.
        opened = {page, &page->model(), [page, nom] { return page->model().description() == nom; },
                  QString::fromUtf8(ModeleHoraireModel::kLoadFailedToast)};
        break;
    }
    case Editor::TemplateApplication: {
        auto *page = new HorairePage(m_key, m_groomerIds, m_groomerNames, m_groomerNames.first(), start, params,
                                     m_groomerIds.first());
        opened = {page, &page->model(), [page] { return page->model().templateChoices().size() > 1; },
                  notSavedAfter(HoraireModel::kTemplatesFailedText)};
        break;
    }
    case Editor::CareService: {
        const std::optional<QJsonObject> row = one(QStringLiteral(
            "SELECT idSoins, codeSoins, nomEspece, descSoins FROM soins WHERE accountId = ? ORDER BY idSoins LIMIT 1"));
        const QString desc = row ? text(*row, "descSoins") : QString();
        auto *page = new SoinsPage(row ? text(*row, "idSoins") : QString(), m_key, row ? text(*row, "codeSoins") : QString(),
                                   row ? text(*row, "nomEspece") : QString());
        opened = {page, &page->model(), [page, desc] {
                      return page->model().text(SoinsModel::DescSoins) == desc && !page->model().species().isEmpty();
                  },
                  notSavedAfter(SoinsModel::kLoadFailedText)};
        break;
    }
    case Editor::Breed: {
        const std::optional<QJsonObject> row =
            one(QStringLiteral("SELECT idRace, nomRaceFr FROM race WHERE accountId = ? ORDER BY idRace LIMIT 1"));
        const QString nom = row ? text(*row, "nomRaceFr") : QString();
        auto *page = new RacePage(row ? text(*row, "idRace") : QString(), m_key);
        opened = {page, &page->model(), [page, nom] {
                      return page->model().text(RaceModel::Race) == nom && !page->model().sizes().isEmpty()
                             && !page->model().serviceItems().isEmpty();
                  },
                  notSavedAfter(RaceModel::kLoadFailedText)};
        break;
    }
    case Editor::Parameters: {
        // The parameters editor is given only the key, and filled compares the salon name with the
        // account's paramApp row.
        const QString nom = idOf(QStringLiteral("SELECT nomSalon FROM paramApp WHERE accountId = ?"), "nomSalon");
        auto *page = new ParamAppPage(m_key);
        opened = {page, &page->model(), [page, nom] { return page->model().text(ParamAppModel::NomSalon) == nom; },
                  QString::fromUtf8(ParamAppModel::kNotLoadedToast)};
        break;
    }
    case Editor::Expense: {
        const std::optional<QJsonObject> row =
            one(QStringLiteral("SELECT idDepense, descDepense FROM depense WHERE accountId = ? ORDER BY idDepense LIMIT 1"));
        const QString desc = row ? text(*row, "descDepense") : QString();
        auto *page = new DepensePage(row ? text(*row, "idDepense") : QString(), m_key, params);
        opened = {page, &page->model(), [page, desc] { return page->model().text(DepenseModel::DescDepense) == desc; },
                  notSavedAfter(DepenseTexts::kLoadFailed)};
        break;
    }
    }
    // The result callback is ignored; the test reads the page and its model directly.
    m_nav->push(opened.page, [](const PageResult &) {});
    return opened;
}

void TestEditorLoadFailures::failedLoadShowsItsBannerAndSavesNothing_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<QString>("script");
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("withoutParameters");

    // Each editor's loads, the record ones first (an empty list fails them too).
    const struct
    {
        const char *name;
        Editor editor;
        const char *script;
        // True for loads that fetch a single record by id. Only those loads get an EmptyList row.
        bool oneRecord;
        bool withoutParameters = false; // opened without the salon's parameters
    } loads[] = {
        {"appointment", Editor::Appointment, "getCaseHoraireByIdV1.php", true},
        {"appointment", Editor::Appointment, "getRace.php", false},
        {"appointment", Editor::Appointment, "getAnimalFromClientV1.php", false},
        {"appointment from the waiting list", Editor::AppointmentFromWaitingList, "getAttenteById.php", true},
        {"appointment from the waiting list", Editor::AppointmentFromWaitingList, "searchClient.php", false},
        {"appointment for a client", Editor::AppointmentForClient, "getClientById.php", true},
        {"appointment for a client", Editor::AppointmentForClient, "getAnimalFromClientV1.php", false},
        {"new appointment", Editor::NewAppointment, "searchClient.php", false},
        {"new appointment", Editor::NewAppointment, "getRace.php", false},
        {"client", Editor::Client, "getClientById.php", true},
        {"animal", Editor::Animal, "getAnimalById.php", true},
        {"animal", Editor::Animal, "getRace.php", false},
        {"waiting-list entry", Editor::WaitingListEntry, "getAttenteById.php", true},
        {"waiting-list entry", Editor::WaitingListEntry, "getRace.php", false},
        {"waiting-list entry", Editor::WaitingListEntry, "getAnimalFromClientV1.php", false},
        {"slot", Editor::Slot, "getCaseHoraireById.php", true},
        {"slot", Editor::Slot, "getTypeCaseNA.php", false},
        {"template", Editor::Template, "getModeleHoraireById.php", true},
        {"template", Editor::Template, "getModeleHoraireItem.php", false},
        {"template application", Editor::TemplateApplication, "getModeleHoraire.php", false},
        {"care service", Editor::CareService, "getSoinsById.php", true},
        {"care service", Editor::CareService, "searchEspece.php", false},
        {"breed", Editor::Breed, "getRaceById.php", true},
        {"breed", Editor::Breed, "getTaille.php", false},
        {"breed", Editor::Breed, "getSoinsByIdEspece.php", false},
        {"parameters", Editor::Parameters, "getParam_V4.php", false},
        {"expense", Editor::Expense, "getDepenseById.php", true},
        // The salon's parameters, when the opener had none to hand.
        {"appointment without the parameters", Editor::Appointment, "getParam_V4.php", true, true},
        {"new appointment without the parameters", Editor::NewAppointment, "getParam_V4.php", true, true},
        {"appointment for a client without the parameters", Editor::AppointmentForClient, "getParam_V4.php", true,
         true},
    };
    const struct
    {
        const char *name;
        Way way;
    } ways[] = {{"500", Way::Status500},
                {"erreur", Way::Erreur},
                {"no answer", Way::NoAnswer},
                {"unreadable", Way::Unreadable},
                {"empty list", Way::EmptyList}};
    // One row for each load and way, skipping EmptyList for list loads. Each row is named "editor,
    // script: way".
    for (const auto &load : loads) {
        for (const auto &way : ways) {
            if (way.way == Way::EmptyList && !load.oneRecord)
                continue;
            QTest::addRow("%s, %s: %s", load.name, load.script, way.name)
                << load.editor << QString::fromLatin1(load.script) << way.way << load.withoutParameters;
        }
    }
}

void TestEditorLoadFailures::failedLoadShowsItsBannerAndSavesNothing()
{
    QFETCH(Editor, editor);
    QFETCH(QString, script);
    QFETCH(Way, way);
    QFETCH(bool, withoutParameters);
    // Set before open(), because the editor's first requests already go through the fallback that
    // reads these fields.
    m_faultScript = script;
    m_way = way;
    m_withoutParameters = withoutParameters;

    const Opened opened = open(editor);
    QVERIFY(opened.page);
    auto *banner = opened.page->findChild<LoadFailedBanner *>();
    QVERIFY(banner);

    // The load fails: the banner shows, on top, and nothing is still out.
    QTRY_VERIFY(!m_responder.requestsFor(script).isEmpty());
    QTRY_VERIFY(banner->isVisible());
    // All requests must have finished first, so no other load can still change the state being
    // checked.
    QTRY_COMPARE(requestsInFlight(), 0);
    QCOMPARE(opened.load->loadState(), FormLoad::LoadState::Failed);
    // The number of requests the spoiled script has received so far; the reload below must raise
    // it.
    const qsizetype asked = m_responder.requestsFor(script).size();
    // Hit-testing the centre of the reload button must return the button itself, which proves that
    // nothing covers the banner.
    QWidget *hit = m_nav->childAt(banner->reloadButton()->mapTo(m_nav.get(), banner->reloadButton()->rect().center()));
    QCOMPARE(hit, static_cast<QWidget *>(banner->reloadButton()));
    QCOMPARE(banner->reloadButton()->text(), QStringLiteral("RECHARGER"));
    QVERIFY(banner->textLabel()->text().contains(QStringLiteral(" pas pu être chargé")));

    // The save sends nothing, and says why.
    const qsizetype before = m_responder.requests.size();
    QAbstractButton *save = saveButtonOf(opened.page);
    QVERIFY(save);
    // Clicking save must send no request, keep the editor on top and show exactly one failure
    // alert with the expected text.
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(requestsInFlight(), 0);
    QCOMPARE(m_responder.requests.size(), before);
    QCOMPARE(m_nav->top(), opened.page);
    QCOMPARE(failureAlertTexts(m_nav.get()), QStringList{opened.notSaved});
    // Dismisses the alert and waits for it to close before the reload, so it cannot catch the
    // click.
    QVERIFY(clickButton(openDialog(m_nav.get()), QStringLiteral("OK")));
    QTRY_VERIFY(!openDialog(m_nav.get()));

    // "RECHARGER" asks again, and the stored record fills the form.
    m_faultScript.clear();
    // m_faultScript was cleared first, so this reload gets the good answers.
    QTest::mouseClick(banner->reloadButton(), Qt::LeftButton);
    QTRY_COMPARE(opened.load->loadState(), FormLoad::LoadState::Loaded);
    // The reload must ask the spoiled script again; reusing the earlier failed result is not
    // enough.
    QVERIFY(m_responder.requestsFor(script).size() > asked);
    QVERIFY(opened.filled());
    QVERIFY(!banner->isVisible());
    // The save button is enabled again once the load has succeeded.
    QVERIFY(save->isEnabled());
    if (withoutParameters) {
        // The rates the save sends are the salon's own.
        const auto *appointment = qobject_cast<CaseHorairePage *>(opened.page);
        QVERIFY(appointment);
        const std::optional<QJsonObject> stored =
            one(QStringLiteral("SELECT tauxTPS, tauxTVQ, nomSalon FROM paramApp WHERE accountId = ?"));
        QVERIFY(stored);
        const auto number = [&stored](const char *key) {
            // Goes through QVariant and text so that a numeric or a text column gives the same
            // number.
            return stored->value(QLatin1String(key)).toVariant().toString().toDouble();
        };
        // A non-zero rate shows the store actually holds parameters, so the comparisons below
        // cannot pass on two empty values.
        QVERIFY(number("tauxTPS") != 0);
        QCOMPARE(appointment->model()->tauxTPS().toDouble(), number("tauxTPS"));
        QCOMPARE(appointment->model()->tauxTVQ().toDouble(), number("tauxTVQ"));
        QCOMPARE(appointment->model()->parameters().nomSalon.value_or(QString()), text(*stored, "nomSalon"));
    }
}

QTEST_MAIN(TestEditorLoadFailures)
#include "tst_editorLoadFailures.moc"

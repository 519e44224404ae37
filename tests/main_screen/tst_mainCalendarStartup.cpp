/*
 * Tests how the main calendar screen starts up against a scripted service: the session check, then
 * parameters, statuses and groomers, then the calendar load, invoices and version. The responder
 * is started once and shared by every test, while init re-scripts its answers, builds a new
 * navigator and clears the stored options. open pushes a screen and records each
 * calendarLoadRequested signal it sends, and waitForFirstLoad waits for the first one. cleanup
 * deletes the navigator, restores the refresh interval and resets the platform. Because the
 * responder outlives each screen, a late request from an earlier test may still reach it, so the
 * checks count this screen's own signals.
 */
#include "app/loginPage.h"
#include "app/unsavedChangesGuard.h"
#include "app/welcomePage.h"
#include "main_screen/mainCalendar.h"
#include "platform/appSettings.h"
#include "platform/localStore.h"
#include "platform/platform.h"
#include "platform/secretStore.h"
#include "mainScreenFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Registers PlatformKind so that it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(PlatformKind)

using namespace MainScreenFixture;

namespace {

// One parameter record. idkey has blanks around it so that invoicesAndVersion can check that the
// invoice request sends it trimmed as "ik". The 09:00–18:00 hours are the ones openingOrder
// expects to become a calendar running from 8 to 19.
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00","idkey":" ik ","token":"tk","password":"secret"}])";

} // namespace

// Each private slot is one scenario; a slot ending in _data fills the rows that the slot of the
// same name runs once each.
class TestMainCalendarStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void openingOrder();
    void refusedSessionOpensSignIn();
    void backDoesNothingOnSignInAfterRefusal_data();
    void backDoesNothingOnSignInAfterRefusal();
    void unusableSessionAnswer_data();
    void unusableSessionAnswer();
    void sessionFieldsAreTrimmed_data();
    void sessionFieldsAreTrimmed();
    void secondSignOutDoesNothing();
    void endOfSessionAsksTheEditorsFirst_data();
    void endOfSessionAsksTheEditorsFirst();
    void sessionPasswordNotReadSaysHowToFixIt();
    void groomerLists_data();
    void groomerLists();
    void groomerLoadFailureNamesItsCause_data();
    void groomerLoadFailureNamesItsCause();
    void groomerLoadFailsWithoutEndlessOverlay();
    void parametersLoadFailureIsSaid_data();
    void parametersLoadFailureIsSaid();
    void invoicesAndVersion_data();
    void invoicesAndVersion();
    void displayOptions_data();
    void displayOptions();
    void timerTickReloadsAndSignOutStopsIt();
    void signOutDuringALoadSendsNoFurtherPass();
    void backActionReturnsToCalendar();
    void nothingLoadsWithoutAGroomer_data();
    void nothingLoadsWithoutAGroomer();

private:
    // Opens the screen with the licence key it starts with; the default session answer replaces it
    // with NEWKEY.
    MainCalendar *open(const QString &key = QStringLiteral("OLDKEY"));
    bool waitForFirstLoad(MainCalendar *screen, QString *idToiletteur = nullptr);

    // Shared by every test and never restarted, so requests sent by screens of earlier tests may
    // still arrive in it.
    ScriptedResponder m_responder;
    // Recreated in init and deleted in cleanup; tests look up their pages among its children.
    Navigator *m_nav = nullptr;
    QStringList m_loads; // ids of the calendar loads that started
    QStringList m_loadDates; // their dates
};

void TestMainCalendarStartup::initTestCase()
{
    // A responder that cannot start fails the whole run here rather than failing each test.
    QVERIFY(m_responder.start());
}

void TestMainCalendarStartup::init()
{
    // The settings are copied, changed and set back as a whole. The credentials set here are the
    // ones openingOrder expects in the session check. refusedSecrets is emptied because
    // sessionPasswordNotReadSaysHowToFixIt fills it.
    AppSettings s = AppSettings::instance();
    s.sessionCheckUserName = QStringLiteral("SESSIONUSER00001");
    s.sessionCheckPassword = QStringLiteral("SESSIONPASS00001");
    s.refusedSecrets.clear();
    AppSettings::setInstance(s);
    // The session answer is split on "~": the fourth field "2" is the session's groomer, the fifth
    // "admin" the account type and the sixth "NEWKEY" the new key. The invoice count " 4 " and the
    // version "3.2.9\n" carry blanks that the screen is expected to trim.
    StartupAnswers answers;
    answers.session = "valide~1~x~2~admin~NEWKEY";
    answers.param = kParamJson;
    answers.invoices = " 4 ";
    answers.version = "3.2.9\n";
    serveStartup(m_responder, answers);
    m_nav = showNavigator();
    // The load lists restart empty so that each test counts only its own loads; clearCommonStore
    // removes the display options and the groomer that an earlier test stored.
    m_loads.clear();
    m_loadDates.clear();
    clearCommonStore();
}

void TestMainCalendarStartup::cleanup()
{
    // Deleting the navigator takes the open screen, and with it its timer, down before the next
    // test.
    delete m_nav;
    m_nav = nullptr;
    // The interval is shared by every screen and some tests shorten it, so the default is put back
    // here.
    MainCalendar::setAutoRefreshIntervalMs(MainCalendar::kAutoRefreshSeconds * 1000);
    // Undoes Platform::setCurrent from backDoesNothingOnSignInAfterRefusal.
    Platform::reset();
}

MainCalendar *TestMainCalendarStartup::open(const QString &key)
{
    // The callback receives the new screen and connects its load signal, so every load it asks for
    // is recorded as a groomer id and a date at the same index.
    return pushMainCalendar(m_nav, key, [this](MainCalendar *screen) {
        connect(screen, &MainCalendar::calendarLoadRequested, this,
                [this](const QString &date, const QString &id) {
                    m_loads.append(id);
                    m_loadDates.append(date);
                });
    });
}

// Waits up to 5 seconds. When idToiletteur is given, it is taken from the first recorded signal,
// or else from the idToiletteur field of the first load request the responder got.
bool TestMainCalendarStartup::waitForFirstLoad(MainCalendar *screen, QString *idToiletteur)
{
    // The first load shows as the load request of the calendar (its signal, or
    // its script once the calendar loads for real).
    // A late request of an earlier test's screen may still reach the responder:
    // only this screen's own choice of groomer counts.
    const bool loaded = QTest::qWaitFor([&] {
        if (!m_loads.isEmpty())
            return true;
        // A load request in the responder alone is not enough: it could come from an earlier
        // screen, so this screen must also have its groomer list and a selected groomer.
        return !screen->state().employeeLists.names.isEmpty() && !screen->state().selectedEmployee.name.isEmpty()
            && !m_responder.requestsFor(kLoad).isEmpty();
    }, 5000);
    // The id is written only on success and only when the caller asked for it.
    if (loaded && idToiletteur)
        *idToiletteur = !m_loads.isEmpty() ? m_loads.first()
                                           : m_responder.requestsFor(kLoad).first().field(QStringLiteral("idToiletteur"));
    return loaded;
}

// The session answer is held so that the screen's state can be checked while the check is pending:
// no timer yet and the overlay shown. After release, the first four scripts run in the order
// session, parameters, statuses, groomers.
void TestMainCalendarStartup::openingOrder()
{
    CannedAnswer heldSession = CannedAnswer::text("valide~1~x~2~admin~NEWKEY");
    heldSession.held = QStringLiteral("session");
    m_responder.answer(kSession, heldSession);
    MainCalendar *screen = open();
    // The check has reached the service and waits for its answer.
    QTRY_COMPARE(m_responder.heldCount(QStringLiteral("session")), 1);
    QVERIFY(!screen->autoRefreshTimer()->isActive()); // not before the check is accepted
    QVERIFY(screen->state().calendarLoadFlags.overlay);
    QVERIFY(m_responder.release(QStringLiteral("session")));
    QString id;
    QVERIFY(waitForFirstLoad(screen, &id));
    const QStringList scripts = m_responder.scripts();
    QCOMPARE(scripts.mid(0, 4), (QStringList{kSession, kParam, kStatut, kGroomers}));
    const RecordedRequest check = m_responder.requests.at(0);
    // The check sends exactly these three fields in this order: the starting key and the
    // credentials from the settings.
    QCOMPARE(check.fieldNames(), (QStringList{"license", "username", "password"}));
    QCOMPARE(check.field("license"), QStringLiteral("OLDKEY"));
    QCOMPARE(check.field("username"), QStringLiteral("SESSIONUSER00001"));
    QCOMPARE(check.field("password"), QStringLiteral("SESSIONPASS00001"));
    // Parameters and statuses carry the key as it was, the groomers the new one.
    QCOMPARE(m_responder.requests.at(1).field("license"), QStringLiteral("OLDKEY"));
    QCOMPARE(m_responder.requests.at(2).field("license"), QStringLiteral("OLDKEY"));
    const RecordedRequest groomers = m_responder.requests.at(3);
    QCOMPARE(groomers.fieldNames(), (QStringList{"license", "idToiletteur", "typeCompte"}));
    // The groomers request uses the session's new key, groomer id and account type; the two
    // earlier requests still used OLDKEY.
    QCOMPARE(groomers.field("license"), QStringLiteral("NEWKEY"));
    QCOMPARE(groomers.field("idToiletteur"), QStringLiteral("2"));
    QCOMPARE(groomers.field("typeCompte"), QStringLiteral("admin"));
    // The timer starts only after the session is accepted, with the default interval expected to
    // be 300 seconds.
    QVERIFY(screen->autoRefreshTimer()->isActive());
    QCOMPARE(screen->autoRefreshTimer()->interval(), 300 * 1000);
    QCOMPARE(screen->state().accountKey, QStringLiteral("NEWKEY"));
    // The screen's global licence key stays OLDKEY even though the state now holds NEWKEY.
    QCOMPARE(screen->globalLicenceKey(), QStringLiteral("OLDKEY"));
    QCOMPARE(screen->state().typeCompte, std::optional<QString>(QStringLiteral("admin")));
    // The session's groomer is shown.
    QCOMPARE(id, QStringLiteral("2"));
    QCOMPARE(screen->state().selectedEmployee.name, QString::fromUtf8("Mélanie"));
    QTRY_VERIFY(screen->state().paramApp.has_value());
    QTRY_COMPARE(screen->state().statuses.size(), 1);
    // With the 09:00–18:00 hours of kParamJson, the calendar is expected to run from 8 to 19.
    QCOMPARE(screen->state().calendarStartHour, 8.0);
    QCOMPARE(screen->state().calendarEndHour, 19.0);
}

// An answer of status 200 that starts with "error" counts as a refusal: the screen closes and a
// sign-in page takes its place. That page does not come from the start-up path, and no parameters
// are asked for.
void TestMainCalendarStartup::refusedSessionOpensSignIn()
{
    AccountKeyStore::instance().resetSession();
    m_responder.answer(kSession, CannedAnswer::text("error: licence expirée"));
    QPointer<MainCalendar> screen = open(QStringLiteral("REFUSED"));
    QTRY_VERIFY(qobject_cast<LoginPage *>(m_nav->top()));
    QVERIFY(!qobject_cast<LoginPage *>(m_nav->top())->fromStart());
    QTRY_VERIFY(screen.isNull()); // the main screen closed
    // Only after every pending request has ended is it sure that the sign-in page has not sent a
    // second session check.
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder.scripts().count(kSession), 1); // the sign-in screen waits for the user
    QVERIFY(m_responder.requestsFor(kParam).isEmpty());
}

// Two platforms times three ways of going back gives six rows, named for example "Windows,
// Escape".
void TestMainCalendarStartup::backDoesNothingOnSignInAfterRefusal_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<int>("way");
    const char *ways[] = {"Escape", "Alt+Left", "mouse back button"};
    for (PlatformKind kind : {PlatformKind::Windows, PlatformKind::Linux}) {
        for (int way = 0; way < 3; ++way)
            QTest::addRow("%s, %s", kind == PlatformKind::Windows ? "Windows" : "Linux", ways[way]) << kind << way;
    }
}

// The refused key is stored, and the start-up page is pushed to start the program as it would
// really start. The start-up page goes on to the main screen, whose refusal leaves a sign-in page
// alone on the navigator. Then every back gesture must leave that page open and alone.
void TestMainCalendarStartup::backDoesNothingOnSignInAfterRefusal()
{
    QFETCH(PlatformKind, platform);
    QFETCH(int, way);
    Platform::setCurrent(platform);
    AccountKeyStore::instance().resetSession();
    AccountKeyStore::instance().write(QStringLiteral("REFUSED"));
    // The key store works on its own, so the test waits for the write to end before starting the
    // page that reads it.
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    m_responder.answer(kSession, CannedAnswer::text("error: licence expirée"));
    // The program's start: on Windows the start-up page stays beneath the main screen.
    m_nav->push(new WelcomePage);
    QTRY_VERIFY(qobject_cast<LoginPage *>(m_nav->top()));
    QPointer<LoginPage> login = qobject_cast<LoginPage *>(m_nav->top());
    QVERIFY(!login->fromStart());
    QCOMPARE(m_nav->pages(), QList<Page *>{login.data()});
    // Key and mouse events reach the focused field only once the window is active.
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav));
    QWidget *focus = login->emailField();
    focus->setFocus();
    if (way == 0)
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (way == 1)
        QTest::keyClick(focus, Qt::Key_Left, Qt::AltModifier);
    else
        QTest::mousePress(focus, Qt::BackButton);
    // Back actions may be posted, so they run here before the checks.
    QCoreApplication::processEvents(); // what the back action posted has run
    QVERIFY(login && !login->isClosing());
    QCOMPARE(m_nav->pages(), QList<Page *>{login.data()});
    QVERIFY(login->isVisible());
    QTRY_VERIFY(m_nav->findChildren<WelcomePage *>().isEmpty());
    QTRY_VERIFY(m_nav->findChildren<MainCalendar *>().isEmpty());
    // The stored key is removed so that later tests do not start with a refused key.
    AccountKeyStore::instance().remove();
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
}

// Each row must end in an error on the screen rather than a sign-in page. Any status other than
// 200 counts as a failure, even with a valid body or with "error" in it, and so does a body with
// fewer than six fields or with a key that is empty or only blanks once trimmed.
void TestMainCalendarStartup::unusableSessionAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("status 500 without error") << 500 << QByteArray("valide~1~x~2~admin~NEWKEY");
    // Not the service's refusal: an error page of a gateway or of the server.
    QTest::newRow("status 502 holding error") << 502 << QByteArray("<html>502 Bad Gateway: error</html>");
    QTest::newRow("status 500 holding error") << 500 << QByteArray("error: licence expirée");
    QTest::newRow("too few fields") << 200 << QByteArray("valide~1~x~2");
    QTest::newRow("empty") << 200 << QByteArray("");
    QTest::newRow("empty key") << 200 << QByteArray("valide~1~x~2~admin~");
    QTest::newRow("key of blanks and a line break") << 200 << QByteArray("valide~1~x~2~admin~  \r\n");
}

// Counting from zero, fields 3 to 5 are the groomer id, the account type and the key; each row
// surrounds them with blanks or line ends that must be trimmed.
void TestMainCalendarStartup::sessionFieldsAreTrimmed_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("line break after the key") << QByteArray("valide~1~x~2~admin~NEWKEY\n");
    QTest::newRow("CRLF after the key") << QByteArray("valide~1~x~2~admin~NEWKEY\r\n");
    QTest::newRow("blanks around fields 3 to 5") << QByteArray("valide~1~x~ 2 ~ admin\t~  NEWKEY  ");
}

void TestMainCalendarStartup::sessionFieldsAreTrimmed()
{
    QFETCH(QByteArray, body);
    m_responder.answer(kSession, CannedAnswer::text(body));
    MainCalendar *screen = open();
    QVERIFY(waitForFirstLoad(screen));
    // For the third row, " 2 ", " admin\t" and "  NEWKEY  " become "2", "admin" and "NEWKEY".
    QCOMPARE(screen->state().sessionEmployeeId, QStringLiteral("2"));
    QCOMPARE(screen->state().typeCompte, std::optional<QString>(QStringLiteral("admin")));
    QCOMPARE(screen->state().accountKey, QStringLiteral("NEWKEY"));
    // Every request after the check carries the key without the blanks.
    const RecordedRequest groomers = m_responder.requestsFor(kGroomers).first();
    QCOMPARE(groomers.field("license"), QStringLiteral("NEWKEY"));
    QCOMPARE(groomers.field("idToiletteur"), QStringLiteral("2"));
    QCOMPARE(groomers.field("typeCompte"), QStringLiteral("admin"));
}

// Listing sessionCheckPassword in refusedSecrets makes the password unreadable. The screen must
// then give the settings path and both remedies, without an overlay, a timer or any parameter
// request.
void TestMainCalendarStartup::sessionPasswordNotReadSaysHowToFixIt()
{
    AppSettings s = AppSettings::instance();
    s.sessionCheckPassword.clear();
    s.path = QStringLiteral("/home/salon/.config/Vostrel/settings.ini");
    s.refusedSecrets = {QStringLiteral("sessionCheckPassword")};
    AppSettings::setInstance(s);
    MainCalendar *screen = open();
    // The expected text is the session-check prefix followed by the reason, with the settings path
    // put in twice.
    const QString expected = QStringLiteral("La session ne peut pas être vérifiée : ")
        + QStringLiteral("le réglage sessionCheckPassword n'est pas lu : le fichier des réglages « /home/salon/.config/Vostrel/settings.ini » peut être lu par "
                   "d'autres utilisateurs que vous. Pour le corriger, rendez ce fichier lisible par vous seul "
                   "(chmod 600 « /home/salon/.config/Vostrel/settings.ini »), ou placez ce secret dans le trousseau de clés du système "
                   "(service « Vostrel », entrée « sessionCheckPassword »).");
    QTRY_COMPARE(screen->unreachableMessage(), expected);
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    QVERIFY(!screen->autoRefreshTimer()->isActive());
    QVERIFY(m_responder.requestsFor(kParam).isEmpty());
    // The message is on the screen.
    auto *label = screen->findChild<QLabel *>(QStringLiteral("unreachableMessage"));
    QVERIFY(label);
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), expected);
    // The setting is put back, although init also clears it.
    s.refusedSecrets.clear();
    AppSettings::setInstance(s);
}

// Calls logout twice, the second time while the first is still removing the key. Only one start-up
// page may come on top, only one signedOut may be sent, and a single page must be left.
void TestMainCalendarStartup::secondSignOutDoesNothing()
{
    AccountKeyStore::instance().resetSession();
    QPointer<MainCalendar> screen = open();
    QVERIFY(waitForFirstLoad(screen));
    QSet<Page *> welcomes; // every start-up page that came on top
    connect(m_nav, &Navigator::topChanged, this, [&welcomes](Page *top) {
        if (qobject_cast<WelcomePage *>(top))
            welcomes.insert(top);
    });
    QSignalSpy signedOut(screen.data(), &MainCalendar::signedOut);
    screen->logout();
    // The first logout may already have destroyed the screen, which the QPointer then shows as
    // null.
    if (screen)
        screen->logout(); // while the first one removes the key
    QTRY_VERIFY(qobject_cast<LoginPage *>(m_nav->top()));
    // The key's removal and every request the sign-out made have ended.
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(welcomes.size(), 1);
    QCOMPARE(signedOut.count(), 1);
    QCOMPARE(m_nav->pages().size(), 1);
    QVERIFY(screen.isNull());
}

// True: the user signs out with an editor open. False: the session check refuses the key 400 ms
// late, so that the editor is already open when the refusal comes.
void TestMainCalendarStartup::endOfSessionAsksTheEditorsFirst_data()
{
    QTest::addColumn<bool>("signOut"); // else the session check refuses the key
    QTest::newRow("sign-out") << true;
    QTest::newRow("a refused key") << false;
}

// An editor whose guard always reports unsaved edits sits over the screen. Ending the session must
// first ask the save question. Cancel keeps everything in place, and "do not save" ends with a
// sign-in page alone on the navigator.
void TestMainCalendarStartup::endOfSessionAsksTheEditorsFirst()
{
    QFETCH(bool, signOut);
    AccountKeyStore::instance().resetSession();
    if (!signOut) {
        // The refusal comes while an editor is open over the screen.
        CannedAnswer refused = CannedAnswer::text("error: licence expirée");
        refused.delayMs = 400;
        m_responder.answer(kSession, refused);
    }
    QPointer<MainCalendar> screen = open();
    if (signOut)
        QVERIFY(waitForFirstLoad(screen));
    // An editor with unsaved edits over the main screen.
    QPointer<Page> editor = new Page;
    auto *guard = new UnsavedChangesGuard(editor, EditorKind::Client, [] {});
    // The modification check always returns true, so leaving always asks the question.
    guard->readModifiedFrom([] { return true; });
    m_nav->push(editor);
    if (signOut)
        screen->logout();
    OverlayDialog *question = nullptr;
    // Passes once the editor is gone or its dialog is open; QVERIFY2 then fails if it was the
    // editor that went.
    QTRY_VERIFY(!editor || (question = openDialog(editor)) != nullptr);
    QVERIFY2(editor, "the editor went without a word");
    QCOMPARE(labelText(question, QStringLiteral("dialogTitle")), QStringLiteral("Voulez-vous enregistrer avant de quitter?"));
    QVERIFY(clickButton(question, QStringLiteral("Annuler")));
    // The session goes on under the editor, which keeps its edits.
    QTRY_COMPARE(openDialog(editor), nullptr);
    QCOMPARE(m_nav->top(), editor.data());
    QVERIFY(screen);
    QVERIFY(guard->isModified());
    QVERIFY(!qobject_cast<LoginPage *>(m_nav->top()));
    if (signOut) {
        screen->logout();
        QTRY_VERIFY((question = openDialog(editor)) != nullptr);
        QVERIFY(clickButton(question, QStringLiteral("Ne pas enregistrer")));
    } else {
        // Leaving the editor brings the sign-in screen that the refusal asked for.
        guard->onLeavePage();
        QTRY_VERIFY((question = openDialog(editor)) != nullptr);
        QVERIFY(clickButton(question, QStringLiteral("Ne pas enregistrer")));
    }
    QTRY_VERIFY(qobject_cast<LoginPage *>(m_nav->top()));
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(m_nav->pages().size(), 1);
}

// The failure message uses the status as the code and the body as the text: status 500 with body B
// gives "La vérification de la session a échoué (code 500) : " followed by B.
void TestMainCalendarStartup::unusableSessionAnswer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_responder.answer(kSession, CannedAnswer::text(body, status));
    MainCalendar *screen = open();
    QTRY_VERIFY(!screen->unreachableMessage().isEmpty());
    // Another status than 200 is said with the status and what the service said.
    if (status != 200)
        QCOMPARE(screen->unreachableMessage(),
                 QString::fromUtf8("La vérification de la session a échoué (code %1) : ").arg(status)
                     + QString::fromUtf8(body));
    // The key, the overlay, the timer and the parameters are all left as they were before the
    // failed check.
    QCOMPARE(screen->state().accountKey, QStringLiteral("OLDKEY")); // not overwritten
    QVERIFY(!screen->state().calendarLoadFlags.overlay);             // no endless overlay
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    QVERIFY(!screen->autoRefreshTimer()->isActive());
    QVERIFY(m_responder.requestsFor(kParam).isEmpty());
    // The refresh button tries again.
    m_responder.answer(kSession, CannedAnswer::text("valide~1~x~2~admin~NEWKEY"));
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    QVERIFY(waitForFirstLoad(screen));
    QVERIFY(screen->unreachableMessage().isEmpty());
    QCOMPARE(screen->state().accountKey, QStringLiteral("NEWKEY"));
}

void TestMainCalendarStartup::groomerLists_data()
{
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QString>("selectedName");
    QTest::addColumn<QString>("selectedId");
    // Session groomer "3" selects that groomer; id 1001 selects the "Tous" entry.
    QTest::newRow("session groomer") << QByteArray("v~1~x~3~admin~K") << "Julien" << "3";
    QTest::newRow("1001 selects Tous") << QByteArray("v~1~x~1001~admin~K") << "Tous" << "1001";
}

void TestMainCalendarStartup::groomerLists()
{
    QFETCH(QByteArray, session);
    QFETCH(QString, selectedName);
    QFETCH(QString, selectedId);
    m_responder.answer(kSession, CannedAnswer::text(session));
    MainCalendar *screen = open();
    QString id;
    QVERIFY(waitForFirstLoad(screen, &id));
    const MainCalendarState &s = screen->state();
    // The list ends with "Tous" and id 1001. The three per-employee collections hold only the
    // three real groomers, without "Tous".
    QCOMPARE(s.employeeLists.names, (QStringList{"Sophie", QString::fromUtf8("Mélanie"), "Julien", "Tous"}));
    QCOMPARE(s.employeeLists.ids, (QStringList{"1", "2", "3", "1001"}));
    QCOMPARE(s.employeeSelectItems.size(), 3);
    QCOMPARE(s.shownEmployees.size(), 3);
    QCOMPARE(s.calendarEntryListPerEmployee.size(), 3);
    QCOMPARE(s.selectedEmployee.name, selectedName);
    QCOMPARE(s.selectedEmployee.id, selectedId);
    QCOMPARE(id, selectedId);
    QCOMPARE(screen->global_listToiletteur(), s.employeeLists.names);
    // "Tous" is never stored as the groomer.
    const StoreRead<QString> stored = LocalStore::readText(DisplayOptionKeys::idToiletteur);
    // The chosen groomer's id is stored only for a real groomer, never for "Tous".
    QCOMPARE(stored.found(), selectedName != QLatin1String("Tous"));
    if (stored.found())
        QCOMPARE(stored.value, selectedId);
}

// The groomers' load that failed says how: the service's status and text, or
// no answer, or an answer that cannot be read.
void TestMainCalendarStartup::groomerLoadFailureNamesItsCause_data()
{
    // A status with text gives "(code N) : text", a status without text ends at "(code N).", an
    // unparsable body reports an unreadable answer, and a cut connection shows kNoAnswerText.
    QTest::addColumn<CannedAnswer>("failed");
    QTest::addColumn<QString>("said");
    QTest::newRow("status 500") << CannedAnswer::text("Erreur interne", 500)
                                << QStringLiteral("Le chargement des toiletteurs a échoué (code 500) : Erreur interne");
    QTest::newRow("status 502, no text") << CannedAnswer::text("", 502)
                                         << QStringLiteral("Le chargement des toiletteurs a échoué (code 502).");
    QTest::newRow("unreadable") << CannedAnswer::text("pas une liste")
                                << QStringLiteral("Le chargement des toiletteurs a échoué : réponse illisible du service.");
    CannedAnswer dropped = CannedAnswer::text("");
    dropped.cut = true;
    QTest::newRow("no answer") << dropped << QString::fromUtf8(kNoAnswerText);
}

void TestMainCalendarStartup::groomerLoadFailureNamesItsCause()
{
    QFETCH(CannedAnswer, failed);
    QFETCH(QString, said);
    m_responder.answer(kGroomers, failed);
    MainCalendar *screen = open();
    // Both the message and the visible label must carry the same text.
    QTRY_COMPARE(screen->unreachableMessage(), said);
    auto *label = screen->findChild<QLabel *>(QStringLiteral("unreachableMessage"));
    QVERIFY(label);
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), said);
}

// Status 500 fails the groomer load even when the body is a valid list, and nothing is loaded or
// left covered by the overlay.
void TestMainCalendarStartup::groomerLoadFailsWithoutEndlessOverlay()
{
    m_responder.answer(kGroomers, CannedAnswer::json(kThreeGroomersJson, 500));
    MainCalendar *screen = open();
    QTRY_VERIFY(!screen->unreachableMessage().isEmpty());
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    QVERIFY(m_loads.isEmpty());
    // The session's groomer is not among them: the same.
    m_responder.answer(kGroomers, CannedAnswer::json(R"([{"idToiletteur":"9","prenomToiletteur":"Zoé"}])"));
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    // The refresh button sends the groomers request again, giving two in all.
    QTRY_COMPARE(m_responder.requestsFor(kGroomers).size(), 2);
    QTRY_VERIFY(!screen->unreachableMessage().isEmpty());
    QVERIFY(m_loads.isEmpty());
    QCOMPARE(screen->state().employeeLists.names, (QStringList{QString::fromUtf8("Zoé"), "Tous"}));
}

// A failure is a non-200 status, the body "erreur", a cut connection or an empty list.
void TestMainCalendarStartup::parametersLoadFailureIsSaid_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("cut");
    QTest::newRow("500 with an error page") << 500 << QByteArray("<html>Internal Server Error</html>") << false;
    QTest::newRow("erreur") << 200 << QByteArray("erreur") << false;
    QTest::newRow("no answer") << 200 << QByteArray() << true;
    QTest::newRow("no record") << 200 << QByteArray("[]") << false;
}

// A failed parameter load does not stop the calendar from loading; only the fixed message is
// shown.
void TestMainCalendarStartup::parametersLoadFailureIsSaid()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, cut);
    CannedAnswer failed = CannedAnswer::text(body, status);
    failed.cut = cut;
    m_responder.answer(kParam, failed);
    MainCalendar *screen = open();
    QVERIFY(waitForFirstLoad(screen));
    // The calendar loads; the screen says that the parameters did not.
    const QString expected = QString::fromUtf8(MainCalendar::kParamAppFailedText);
    QTRY_COMPARE(screen->unreachableMessage(), expected);
    QVERIFY(!screen->state().paramApp);
    auto *label = screen->findChild<QLabel *>(QStringLiteral("unreachableMessage"));
    QVERIFY(label);
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), expected);
    // The widget at the label's centre is the label itself, so nothing covers the message.
    QCOMPARE(m_nav->childAt(label->mapTo(m_nav, label->rect().center())), label);
    QVERIFY(serviceRequestsSettle());
    // The refresh button asks for them again, and the message goes.
    m_responder.answer(kParam, CannedAnswer::json(kParamJson));
    // The request count is taken before the click so that exactly one more parameter request can
    // be expected.
    const qsizetype asked = m_responder.requestsFor(kParam).size();
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(m_responder.requestsFor(kParam).size(), asked + 1);
    QTRY_VERIFY(screen->state().paramApp.has_value());
    QTRY_VERIFY(screen->unreachableMessage().isEmpty());
    QTRY_VERIFY(!label->isVisible());
}

void TestMainCalendarStartup::invoicesAndVersion_data()
{
    QTest::addColumn<QByteArray>("param");
    QTest::addColumn<QByteArray>("invoiceAnswer");
    QTest::addColumn<bool>("invoiceAsked");
    QTest::addColumn<int>("count");
    // A count between blanks gives 4; an answer that is not a number gives 0; without idkey or
    // token no invoice request is sent and the count stays 0.
    QTest::newRow("a count between blanks") << kParamJson << QByteArray(" 4 ") << true << 4;
    QTest::newRow("not a number") << kParamJson << QByteArray("abc") << true << 0;
    QTest::newRow("no idkey") << QByteArray(R"([{"hreOuverture":"09:00","hreFermeture":"18:00","token":"tk"}])") << QByteArray("4") << false << 0;
    QTest::newRow("no token") << QByteArray(R"([{"hreOuverture":"09:00","hreFermeture":"18:00","idkey":"ik"}])") << QByteArray("4") << false << 0;
}

void TestMainCalendarStartup::invoicesAndVersion()
{
    QFETCH(QByteArray, param);
    QFETCH(QByteArray, invoiceAnswer);
    QFETCH(bool, invoiceAsked);
    QFETCH(int, count);
    m_responder.answer(kParam, CannedAnswer::json(param));
    m_responder.answer(kInvoices, CannedAnswer::text(invoiceAnswer));
    MainCalendar *screen = open();
    // Waiting for the trimmed version shows that the start-up's later requests have arrived.
    QTRY_COMPARE(screen->state().latestVersion, QStringLiteral("3.2.9"));
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    const auto invoiceRequests = m_responder.requestsFor(kInvoices);
    QCOMPARE(!invoiceRequests.isEmpty(), invoiceAsked);
    if (invoiceAsked) {
        QCOMPARE(invoiceRequests.first().fieldNames(), (QStringList{"idkey", "token"}));
        // The idkey " ik " from kParamJson is sent as "ik", followed by the token, in that order.
        QCOMPARE(invoiceRequests.first().field("idkey"), QStringLiteral("ik")); // trimmed
    }
    QTRY_COMPARE(screen->state().unpaidInvoiceCount, count);
    // The version request has no fields.
    QVERIFY(m_responder.requestsFor(kVersion).first().fields.isEmpty());
}

void TestMainCalendarStartup::displayOptions_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("cellHeight");
    QTest::addColumn<bool>("groupWeek");
    QTest::addColumn<bool>("groupDay");
    QTest::addColumn<bool>("infoAbrege");
    QTest::addColumn<QString>("mapApp");
    // The never-stored row gives the defaults: font 10, scale 15, height 35, no grouping, short
    // info on and the default map app.
    QTest::newRow("never stored: the read defaults")
        << QVariantMap{} << 10.0 << 15.0 << 35.0 << false << false << true << "Google Maps";
    QTest::newRow("all stored")
        << QVariantMap{{"calendarFontSize", 12.5}, {"calendarScale", 30.0}, {"cellHeight", 50.0},
                       {"groupRdvWeek", true}, {"groupRdvDay", true}, {"infoAbrege", false}, {"mapApp", "Waze"}}
        << 12.5 << 30.0 << 50.0 << true << true << false << "Waze";
    // "oui" is text, not a bool, so groupRdvWeek alone falls back to false, while the other stored
    // values hold.
    QTest::newRow("a wrong-typed flag falls back alone")
        << QVariantMap{{"calendarFontSize", 12.5}, {"groupRdvWeek", "oui"}, {"groupRdvDay", true}}
        << 12.5 << 15.0 << 35.0 << false << true << true << "Google Maps";
    // Text stored for cellHeight and infoAbrege leaves both at their defaults of 35 and true.
    QTest::newRow("a wrong-typed height keeps its value")
        << QVariantMap{{"cellHeight", "haut"}, {"infoAbrege", "1"}}
        << 10.0 << 15.0 << 35.0 << false << false << true << "Google Maps";
}

void TestMainCalendarStartup::displayOptions()
{
    QFETCH(QVariantMap, stored);
    QFETCH(double, fontSize);
    QFETCH(double, scale);
    QFETCH(double, cellHeight);
    QFETCH(bool, groupWeek);
    QFETCH(bool, groupDay);
    QFETCH(bool, infoAbrege);
    QFETCH(QString, mapApp);
    // Each value is written with the store call that matches its variant type: bool, double, or
    // text for anything else, which is how the wrong-typed rows get stored as text.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const QVariant v = it.value();
        if (v.typeId() == QMetaType::Bool)
            LocalStore::writeBool(it.key(), v.toBool());
        else if (v.typeId() == QMetaType::Double)
            LocalStore::writeDouble(it.key(), v.toDouble());
        else
            LocalStore::writeText(it.key(), v.toString());
    }
    MainCalendar *screen = open();
    QVERIFY(waitForFirstLoad(screen));
    const MainCalendarState &s = screen->state();
    QCOMPARE(s.calendarFontSize, fontSize);
    QCOMPARE(s.calendarScale, scale);
    QCOMPARE(s.cellHeight, cellHeight); // one groomer shown: the stored height itself
    QCOMPARE(s.groupRdvWeek, groupWeek);
    QCOMPARE(s.groupRdvDay, groupDay);
    QCOMPARE(s.infoAbrege, infoAbrege);
    QCOMPARE(s.mapApp, mapApp);
    // The calendar interval follows the scale: 30 for a scale of 30, otherwise 15.
    QCOMPARE(s.calendarInterval, scale == 30.0 ? 30 : 15);
}

// With a 300 ms interval, a tick must reload even while the loading flag is still set, starting
// from the window's start for the selected groomer. After sign-out, no further load request may
// reach the responder.
void TestMainCalendarStartup::timerTickReloadsAndSignOutStopsIt()
{
    AccountKeyStore::instance().resetSession();
    MainCalendar::setAutoRefreshIntervalMs(300);
    QPointer<MainCalendar> screen = open();
    QVERIFY(waitForFirstLoad(screen));
    const int signalsBefore = m_loads.size();
    m_responder.clear();
    screen->state().calendarLoadFlags.loading = true; // a load left unfinished
    // The tick reloads from the window's start.
    const QString windowStart = screen->state().loadWindowStart.date().toString(Qt::ISODate);
    QTRY_VERIFY_WITH_TIMEOUT(m_loads.size() > signalsBefore, 5000);
    // The tick's load is the first one after the count taken before it.
    QCOMPARE(m_loadDates.at(signalsBefore), windowStart);
    QCOMPARE(m_loads.at(signalsBefore), screen->state().selectedEmployee.id);
    // Sign-out: the key goes, the timer stops, the start-up screen finds no key.
    screen->logout();
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(qobject_cast<LoginPage *>(m_nav->top()));
    // Only requests recorded after this index are checked for a load.
    const int afterSignOut = m_responder.requests.size();
    // The screen is gone, and its timer with it: what it had sent has ended.
    QVERIFY(serviceRequestsSettle());
    for (qsizetype i = afterSignOut; i < m_responder.requests.size(); ++i)
        QVERIFY(m_responder.requests.at(i).script != kLoad);
}

// The test waits for the first load to finish, then signs out and asks for a reload while the
// screen still exists. Neither that reload nor a later pass of the load may send a load request.
void TestMainCalendarStartup::signOutDuringALoadSendsNoFurtherPass()
{
    AccountKeyStore::instance().resetSession();
    QPointer<MainCalendar> screen = open();
    QVERIFY(waitForFirstLoad(screen));
    QVERIFY(waitUntil(screen, [](const MainCalendarState &s) { return !s.calendarLoadFlags.loading; }));
    m_responder.clear();
    // Once the sign-out has begun (the key store removes the key), neither a
    // load's next pass nor a reload asked meanwhile leaves with the old key.
    screen->logout();
    QVERIFY(!screen.isNull());
    screen->loader().calendarReload();
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(qobject_cast<LoginPage *>(m_nav->top()));
    // The screen is gone, and its passes and timers with it: once what it had
    // sent has ended, nothing more can leave.
    QVERIFY(serviceRequestsSettle());
    QVERIFY(m_responder.requestsFor(kLoad).isEmpty());
}

// From section 4, back returns to section 0 and to the saved Day view, then loads once from the
// earlier of lastTappedDate and loadWindowStart. A second back on the calendar section is consumed
// and leaves the screen on top.
void TestMainCalendarStartup::backActionReturnsToCalendar()
{
    MainCalendar *screen = open();
    QVERIFY(waitForFirstLoad(screen));
    screen->state().mainSectionIndex = 4;
    screen->state().savedView = CalendarViewType::Day;
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    const int loadsBefore = m_loads.size();
    // dispatch returns true when the back action was consumed.
    QVERIFY(m_nav->back()->dispatch()); // consumed
    QCOMPARE(screen->state().mainSectionIndex, 0);
    QCOMPARE(screen->state().currentView, CalendarViewType::Day);
    QCOMPARE(screen->state().calendarControl->view(), CalendarViewType::Day);
    // One load that starts, from the earlier of the window's start and the date shown.
    QTRY_COMPARE(m_loads.size(), loadsBefore + 1);
    const MainCalendarState &s = screen->state();
    QCOMPARE(m_loadDates.last(), std::min(s.lastTappedDate, s.loadWindowStart).date().toString(Qt::ISODate));
    // On the calendar section the action is consumed and nothing happens.
    QVERIFY(m_nav->back()->dispatch());
    QCOMPARE(m_nav->top(), screen);
}

// Three triggers times two cases gives six rows. The stranger list lacks session groomer "2", so
// no groomer can be selected.
void TestMainCalendarStartup::nothingLoadsWithoutAGroomer_data()
{
    QTest::addColumn<QByteArray>("groomers");
    QTest::addColumn<int>("groomersStatus");
    QTest::addColumn<QString>("trigger");
    const QByteArray stranger = R"([{"idToiletteur":"9","prenomToiletteur":"Zoé"}])";
    for (const char *trigger : {"timer", "back", "Rappel"}) {
        QTest::addRow("groomers failed, %s", trigger) << kThreeGroomersJson << 500 << QString::fromLatin1(trigger);
        QTest::addRow("session groomer missing, %s", trigger) << stranger << 200 << QString::fromLatin1(trigger);
    }
}

void TestMainCalendarStartup::nothingLoadsWithoutAGroomer()
{
    // Until a groomer is selected, the timer, the back action and "Rappel" load
    // nothing (the default groomer "1" is nobody's choice) and the error stays.
    QFETCH(QByteArray, groomers);
    QFETCH(int, groomersStatus);
    QFETCH(QString, trigger);
    m_responder.answer(kGroomers, CannedAnswer::json(groomers, groomersStatus));
    // A 200 ms interval lets the timer tick at least three times, about 600 ms, within the QTRY
    // timeout.
    MainCalendar::setAutoRefreshIntervalMs(200);
    MainCalendar *screen = open();
    QTRY_VERIFY(!screen->unreachableMessage().isEmpty());
    const QString message = screen->unreachableMessage();
    if (trigger == QLatin1String("timer")) {
        QTRY_VERIFY(screen->autoRefreshTimer()->isActive());
        QSignalSpy ticks(screen->autoRefreshTimer(), &QTimer::timeout);
        QTRY_VERIFY(ticks.count() >= 3); // several ticks
    } else if (trigger == QLatin1String("back")) {
        screen->state().mainSectionIndex = 4;
        QVERIFY(m_nav->back()->dispatch());
        QCOMPARE(screen->state().mainSectionIndex, 0);
    } else {
        // The fourth bottom item is the button clicked as the "Rappel" trigger.
        auto *rappel = screen->findChild<QToolButton *>(QStringLiteral("bottomItem4"));
        QVERIFY(rappel);
        QTest::mouseClick(rappel, Qt::LeftButton);
    }
    QVERIFY(serviceRequestsSettle());
    // No load started (a late request of an earlier test's screen may still
    // reach the responder: this screen's own signal counts).
    QVERIFY(m_loads.isEmpty());
    // The first error message is still shown unchanged after the trigger.
    QCOMPARE(screen->unreachableMessage(), message);
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    // The refresh button tries the groomers again.
    const qsizetype asked = m_responder.requestsFor(kGroomers).size();
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    // Refresh must send exactly one more groomers request.
    QTRY_COMPARE(m_responder.requestsFor(kGroomers).size(), asked + 1);
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainCalendarStartup)
#include "tst_mainCalendarStartup.moc"

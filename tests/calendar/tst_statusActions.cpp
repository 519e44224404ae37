/*
 * Drives the calendar screen's status actions (single status changes, appointment texts, group
 * actions and reminders) against a scripted local service, and checks the requests they send, the
 * alerts, toasts and dialogs they show, and the SMS links they launch. Every test first calls
 * open(), which waits out the start-up traffic and then empties the recorded requests, loads and
 * toasts, so only the action's own traffic is checked. Canned answers are set per script on
 * m_responder before the action runs. Many tests check order: a text must be accepted before its
 * status or reminder mark goes, and a fresh read of the stored appointments decides whether the
 * user is asked first. init and cleanup reset the responder, launcher, navigator, toast recorder,
 * the memory of sent texts and the platform, so no row sees another row's state.
 */
#include "mainScreenActionsFixture.h"

#include "messaging/appointmentChanger.h"
#include "messaging/smsRules.h"
#include "messaging/smsSending.h"
#include "service/serviceClient.h"
#include "platform/platform.h"
#include "platform/urlLauncher.h"

#include <QSignalSpy>

#include <utility>

using namespace ActionsFixture;

namespace {

// Maps a row's platform column to a PlatformKind. Any name other than "Android" or "macOS", the
// empty string included, gives Windows, so the rows' "Windows" needs no case of its own.
PlatformKind platformNamed(const QString &name)
{
    if (name == QLatin1String("Android"))
        return PlatformKind::Android;
    if (name == QLatin1String("macOS"))
        return PlatformKind::MacOS;
    return PlatformKind::Windows;
}

// A launched link with every escape decoded.
QString decodedLink(const QUrl &url)
{
    // toEncoded percent-encodes spaces and accented letters in the link, so a space reads as %20.
    // Decoding it back lets the rows compare a readable "sms:...?body=..." string as written.
    return QUrl::fromPercentEncoding(url.toEncoded());
}

// The newest failure alert is on screen: visible, and on top at its centre.
bool alertOnTop(QWidget *screen)
{
    // Being visible is not enough: another widget could cover the card. The check hit-tests the
    // card's centre in window coordinates. childAt returns the deepest child there, so a label or
    // button inside the card also counts through isAncestorOf. It returns false when no dialog is
    // open.
    OverlayDialog *dialog = openDialog(screen);
    if (!dialog || !dialog->card()->isVisible())
        return false;
    QWidget *window = dialog->window();
    const QPoint centre = dialog->card()->mapTo(window, dialog->card()->rect().center());
    QWidget *atCentre = window->childAt(centre);
    return atCentre && (atCentre == dialog->card() || dialog->card()->isAncestorOf(atCentre));
}

// The exact field names every SMS request must carry, in order. Tests compare them with
// fieldNames(), so a missing field, an extra field or a reordered one all fail.
const QStringList kSmsFields{"license", "idCaseHoraire", "telCell", "message", "messageId", "type", "sentStatus"};

} // namespace

// Each private slot is one test. Every slot ending in _data supplies the rows of the slot of the
// same name without that suffix. QTest runs them in the order they are declared, with init before
// each row and cleanup after it.
class TestStatusActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, before any test.
    void initTestCase();
    // Runs before every test and every data row, so each row starts from an empty responder and
    // fresh screen objects.
    void init();
    void cleanup();

    void statusChangeRequest();
    void statusAnswers_data();
    void statusAnswers();
    void statusChangeWithoutAnswerIsTold_data();
    void statusChangeWithoutAnswerIsTold();
    void textNotSentSetsNoStatus_data();
    void textNotSentSetsNoStatus();
    void statusFollowsTheAcceptedText_data();
    void statusFollowsTheAcceptedText();
    void statusChangeReloadsTheAppointmentsDay_data();
    void statusChangeReloadsTheAppointmentsDay();
    void appointmentTextWithoutCellNumber_data();
    void appointmentTextWithoutCellNumber();
    void appointmentTextByAccount_data();
    void appointmentTextByAccount();
    void messageSentNeedsStatus200_data();
    void messageSentNeedsStatus200();
    void textWithoutParameters();
    void groupClientSmsConf();
    void groupItems_data();
    void groupItems();
    void groupAnsweredNon();
    void groupSmsWithoutCellNumber();
    void groupRefusalsAreToldOnce();
    void groupCareFinishedOnDevice();
    void otherGroupLabelsDoNothing();
    void reminders_data();
    void reminders();
    void reminderRefusedWaitsForOkAndReloadsNothing_data();
    void reminderRefusedWaitsForOkAndReloadsNothing();
    void reminderWithoutAnswerIsTold();
    void textSentThenItsStepFails_data();
    void textSentThenItsStepFails();
    void appointmentChangedElsewhereIsLeftAsStored_data();
    void appointmentChangedElsewhereIsLeftAsStored();
    void textSentFromAnotherDeskIsAskedFirst_data();
    void textSentFromAnotherDeskIsAskedFirst();
    void statusChangedElsewhereIsAskedFirst_data();
    void statusChangedElsewhereIsAskedFirst();
    void groupChangedElsewhereIsAskedOnce_data();
    void groupChangedElsewhereIsAskedOnce();
    void reminderSentElsewhereIsAskedFirst_data();
    void reminderSentElsewhereIsAskedFirst();
    void textOfUnknownOutcomeIsAskedAbout_data();
    void textOfUnknownOutcomeIsAskedAbout();
    void careFinishedWhateverBecameOfItsText_data();
    void careFinishedWhateverBecameOfItsText();

private:
    // Opens the main screen for the given account type. It returns nullptr if the screen does not
    // open or does not settle, and callers QVERIFY the result.
    MainCalendar *open(const QString &typeCompte);
    // Waits up to five seconds for at least count requests to the script. More than count still
    // passes; tests that need an exact number compare the size afterwards.
    bool waitForScript(const QString &script, int count = 1);
    // The number of calendar reloads seen since open() finished.
    int reloadCount() const;

    ScriptedResponder m_responder;
    // Owned here: created in init, deleted in cleanup.
    Navigator *m_nav = nullptr;
    // Replaces the app's URL launcher during a test, so each SMS link the screen opens is kept in
    // launched for checking.
    RecordingUrlLauncher m_launcher;
    // Created per test and deleted in cleanup. texts lists every toast shown since open() cleared
    // it.
    ToastRecorder *m_toasts = nullptr;
    QStringList m_loads; // the full loads asked, by groomer
};

void TestStatusActions::initTestCase()
{
    // If the responder cannot start, the whole test case stops here rather than every test failing
    // on its own.
    QVERIFY(m_responder.start());
}

void TestStatusActions::init()
{
    // Points the app at the responder again at the start of every test. Tests that redirect the
    // service or call useAsService with an argument also call it at their end.
    m_responder.useAsService();
    m_responder.clear();
    // A fresh launcher, so launched is empty. Registering it makes the screen's link launches land
    // in this member.
    m_launcher = RecordingUrlLauncher();
    UrlLauncher::setInstance(&m_launcher);
    // Each test gets a new navigator, so no dialog or toast is left over from the previous row.
    m_nav = showNavigator();
    m_loads.clear();
    m_toasts = new ToastRecorder;
    // Clears the memory of texts already sent. Without this, a text sent in one row would make the
    // next row's first press ask "Message texte déjà envoyé" instead of sending.
    SentTexts::forgetAll();
}

void TestStatusActions::cleanup()
{
    // A held answer that a failed test left waits for nobody.
    while (m_responder.release()) {
    }
    // The toast recorder is deleted before the navigator, and both pointers are reset to null, so
    // nothing deleted is used by the next init.
    delete m_toasts;
    m_toasts = nullptr;
    delete m_nav;
    m_nav = nullptr;
    // m_launcher outlives the test, but it is unregistered so no launch between tests reaches it.
    UrlLauncher::setInstance(nullptr);
    // Undoes the Platform::setCurrent calls made by the rows.
    Platform::reset();
}

MainCalendar *TestStatusActions::open(const QString &typeCompte)
{
    // Scripts the start-up answers for this account type. The account type decides which path the
    // text and reminder items take later (service SMS, device link or none).
    answerStartup(m_responder, typeCompte);
    MainCalendar *screen = openScreen(m_nav);
    if (!screen)
        return nullptr;
    // Keeps the groomer id of each load the screen asks for through its signal. reloadCount adds
    // these to the load requests the responder receives.
    connect(screen, &MainCalendar::calendarLoadRequested, this,
            [this](const QString &, const QString &id) { m_loads.append(id); });
    // Let the start-up requests go by, the first load's among them; from here on
    // only the actions' requests count.
    if (!QTest::qWaitFor([this] { return !m_responder.requestsFor(kLoad).isEmpty(); }) || !screenSettles(screen))
        return nullptr;
    // Clears recorded requests, signalled loads and toasts together, so a test's counts start at
    // zero right after the screen opens.
    m_responder.clear();
    m_loads.clear();
    m_toasts->texts.clear();
    return screen;
}

bool TestStatusActions::waitForScript(const QString &script, int count)
{
    // The lambda captures script and count by reference. This is sound because qWaitFor returns
    // before this function does.
    return QTest::qWaitFor([&] { return m_responder.requestsFor(script).size() >= count; }, 5000);
}

int TestStatusActions::reloadCount() const
{
    // The sum of two sources: groomer ids signalled through calendarLoadRequested and load
    // requests recorded by the responder. Tests compare it with zero, with a minimum, or with an
    // exact number of reloads.
    return int(m_loads.size() + m_responder.requestsFor(kLoad).size());
}

void TestStatusActions::statusChangeRequest()
{
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // No answer is set for kStatus, so the default answer from the responder's service setup
    // applies.
    screen->statusActions().updateStatutCaseHoraire(QStringLiteral("501"), QStringLiteral("3"));
    QVERIFY(waitForScript(kStatus));
    const RecordedRequest request = m_responder.requestsFor(kStatus).first();
    // fieldNames() keeps order, so this checks both the three fields and their order. The license
    // value "KEY" comes from the start-up answers.
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idCaseHoraire", "idStatut"}));
    QCOMPARE(request.field("license"), QStringLiteral("KEY"));
    QCOMPARE(request.field("idCaseHoraire"), QStringLiteral("501"));
    QCOMPARE(request.field("idStatut"), QStringLiteral("3"));
}

void TestStatusActions::statusAnswers_data()
{
    // Each row is an HTTP status, a body and the alert that must stay on screen. Every row,
    // success included, must show no passing toast.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("alert"); // the failure alert, "" for none
    // Nothing passes as a toast: a refusal, shown whole, and a failure wait for "OK".
    QTest::newRow("refused, shown whole until OK") << 200 << QByteArray("error: RDV introuvable")
                                                   << QStringLiteral("error: RDV introuvable");
    QTest::newRow("done: nothing said") << 200 << QByteArray("succes") << "";
    // A 500, like a gateway's 502 or 504, does not say that nothing changed.
    QTest::newRow("a 500 page is of unknown outcome, told until OK")
        << 500 << QByteArray("<html><body>Internal error</body></html>")
        << QStringLiteral("Le service a répondu par le code 500 sur le changement de statut du RDV : il a peut-être "
                          "été fait. Vérifiez avant de recommencer.");
}

void TestStatusActions::statusAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, alert);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // Set before the action, so the one status request gets this answer and not the default.
    m_responder.answer(kStatus, CannedAnswer::text(body, status));
    screen->statusActions().updateStatutCaseHoraire(QStringLiteral("501"), QStringLiteral("4"));
    QVERIFY(waitForScript(kStatus));
    // Its answer has been acted on.
    QVERIFY(serviceRequestsSettle());
    // An empty alert means success. The test waits until any toast would have been shown and gone,
    // then checks that no failure alert is open.
    if (alert.isEmpty()) {
        QVERIFY(aToastHasHadItsTime(m_nav));
        QCOMPARE(failureAlertTexts(screen), QStringList{});
    } else {
        QCOMPARE(failureAlertTexts(screen), QStringList{alert});
        // Receives the reason the message was not seen, so QVERIFY2 can report it.
        QString why;
        QVERIFY2(ScreenFixture::messageIsSeen(m_nav, alert, true, &why), qPrintable(why));
    }
    // In every row, no toast may have been shown before the test's own marker toast.
    QCOMPARE(m_toasts->textsBeforeTestToast(), QStringList{});
}

void TestStatusActions::statusChangeWithoutAnswerIsTold_data()
{
    // how picks the kind of failure. cut and unreadable reach the responder; refused never reaches
    // any service.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("alert");
    QTest::newRow("connection cut after the request")
        << "cut" << QString::fromUtf8(kSaveOutcomeUnknownText);
    QTest::newRow("unreadable answer") << "unreadable" << QString::fromUtf8(kSaveOutcomeUnknownText);
    // Nothing listening, the appointments cannot be read again first: no change goes.
    QTest::newRow("no service listening")
        << "refused" << QString::fromUtf8("Le rendez-vous n'a pas pu être relu : son statut n'a pas été changé.");
}

void TestStatusActions::statusChangeWithoutAnswerIsTold()
{
    QFETCH(QString, how);
    QFETCH(QString, alert);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // For refused, the service address is pointed at a local port where nothing is expected to
    // listen. The test sets it back through useAsService at its end.
    if (how == QLatin1String("refused")) {
        // A port that nothing listens on: the request cannot have arrived.
        AppSettings settings = AppSettings::instance();
        settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
        AppSettings::setInstance(settings);
    } else {
        // The status script gets no readable answer, in the way named by how.
        m_responder.answer(kStatus, CannedAnswer::withoutReadableAnswer(how));
    }
    // A group's three changes: one alert says it.
    QVERIFY(screen->statusActions().groupStatusItem(QStringLiteral("Confirmer"), appointment(),
                                                    QStringLiteral("501;502;503;")));
    // The group asks before doing anything. "oui" starts the read and the three status changes.
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    // QTRY because the alert appears only after the requests fail, which happens after the click
    // returns.
    QTRY_COMPARE(failureAlertTexts(screen), QStringList{alert});
    QVERIFY(alertOnTop(screen));
    // Only when the requests can reach the responder: one per id in "501;502;503;", so at least
    // three.
    if (how != QLatin1String("refused"))
        QTRY_VERIFY(m_responder.requestsFor(kStatus).size() >= 3);
    QVERIFY(serviceRequestsSettle()); // every change has ended
    // Checked again after every request has ended: three failures still give the one alert, not
    // three.
    QCOMPARE(failureAlertTexts(screen), QStringList{alert});
    m_responder.useAsService();
}

void TestStatusActions::statusChangeReloadsTheAppointmentsDay_data()
{
    // allEmployees selects the "all groomers" view; answer is the status body; reloads says
    // whether a single day reload must follow.
    QTest::addColumn<bool>("allEmployees");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("one groomer shown") << false << QByteArray("succes") << true;
    QTest::newRow("all groomers: the appointment's column") << true << QByteArray("succes") << true;
    QTest::newRow("refused: nothing reloaded") << true << QByteArray("error: RDV introuvable") << false;
}

void TestStatusActions::statusChangeReloadsTheAppointmentsDay()
{
    QFETCH(bool, allEmployees);
    QFETCH(QByteArray, answer);
    QFETCH(bool, reloads);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    // With all groomers shown, the reload must take the appointment's own column. With one groomer
    // shown, it keeps that groomer.
    if (allEmployees) {
        state.selectedEmployee.name = QString::fromLatin1(MainCalendar::kAllGroomersLabel);
        state.selectedEmployee.id = QString::fromLatin1(MainCalendar::kAllGroomersId);
    }
    const QString shown = state.selectedEmployee.id;
    // A day three days from today. The date range of the reload request can then be checked
    // against a known day.
    const QDate day = QDate::currentDate().addDays(3);
    // The long press on the appointment: its start and its column.
    state.lastTappedDate = QDateTime(day, QTime(10, 0));
    state.cellEmployeeId = QStringLiteral("2");
    CannedAnswer slow = CannedAnswer::text(answer);
    slow.delayMs = 300;
    m_responder.answer(kStatus, slow);
    // The appointment is stored on that day, for groomer 2.
    CaseHoraire stored = appointment();
    stored.dateJour = day.toString(QStringLiteral("yyyy-MM-dd"));
    // Drops any earlier answer for the re-read, so the re-read returns only this stored record.
    m_responder.forget(kAppointmentsByIds);
    answerAppointmentsReadAgain(m_responder, QList<CaseHoraire>{stored});
    screen->statusActions().updateStatutCaseHoraire(QStringLiteral("501"), QStringLiteral("7"));
    // Another cell is pressed while the answer travels.
    state.lastTappedDate = QDateTime(day.addDays(2), QTime(15, 0));
    state.cellEmployeeId = QStringLiteral("1");
    QVERIFY(waitForScript(kStatus));
    // A refused change must not reload anything, even after the slow answer has been handled.
    if (!reloads) {
        QVERIFY(serviceRequestsSettle()); // the slow answer has been acted on
        QVERIFY(m_responder.requestsFor(kLoad).isEmpty());
        return;
    }
    QVERIFY(waitForScript(kLoad));
    QVERIFY(serviceRequestsSettle());
    const QList<RecordedRequest> loads = m_responder.requestsFor(kLoad);
    // Exactly one reload, for a single day: the start and end dates are both the appointment's
    // day.
    QCOMPARE(loads.size(), 1);
    const QString serviceDay = day.toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(loads.first().field("dateDebut"), serviceDay);
    QCOMPARE(loads.first().field("dateFin"), serviceDay);
    // Worked example: in the "all groomers" rows the id is "2", the appointment's column. In the
    // one-groomer row it is the groomer shown before the action.
    QCOMPARE(loads.first().field("idToiletteur"), allEmployees ? QStringLiteral("2") : shown);
    QCOMPARE(state.cellEmployeeId, QStringLiteral("1")); // the tapped column stays the tapped one
}

void TestStatusActions::appointmentTextWithoutCellNumber_data()
{
    QTest::addColumn<bool>("confirmation");
    // true runs the confirmation text item; false runs the care-finished item.
    QTest::newRow("Sms conf.") << true;
    QTest::newRow("Soins terminés") << false;
}

void TestStatusActions::appointmentTextWithoutCellNumber()
{
    QFETCH(bool, confirmation);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    CaseHoraire record = appointment();
    // An empty cell number must stop both items before any request or link.
    record.telCell = QString();
    if (confirmation)
        screen->statusActions().smsConfirmationItem(record, QStringLiteral("501"));
    else
        screen->statusActions().smsSoinsTerminesItem(record, QStringLiteral("501"));
    // Compared at once, without QTRY: the toast is shown during the item call itself.
    QCOMPARE(m_toasts->texts, QStringList{QStringLiteral("Cellulaire non spécifié")});
    // Nothing in flight, nothing recorded and no link launched: the check runs before any status
    // change.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty()); // the status stays as it was
    QVERIFY(m_launcher.launched.isEmpty());
}

void TestStatusActions::appointmentTextByAccount_data()
{
    // code is the expected status id, "" for no status request. smsType "" means no SMS request,
    // and link "" means no SMS link is launched.
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("confirmation");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("smsType");  // "": no request
    QTest::addColumn<QString>("message");  // the text sent, or the link opened
    QTest::addColumn<QString>("link");     // "": none
    // The service text keeps the line breaks of the salon's template. The device text is the
    // single-line form put into the link's body.
    const QString serviceText = QStringLiteral("Salon Éden : RDV de Médor le mardi 5 mars\n14:30\n. Merci!");
    const QString deviceText = QStringLiteral("vNomSalon : RDV de Médor le mardi, 5 mars 14:30. Merci!");
    QTest::newRow("admin, Sms conf.") << "admin" << "Windows" << true << "2" << "1" << serviceText << "";
    QTest::newRow("user, Sms conf.") << "user" << "Windows" << true << "2" << "1" << serviceText << "";
    QTest::newRow("public, Sms conf.") << "public" << "Android" << true << "2" << "1" << serviceText << "";
    QTest::newRow("admin, Soins terminés") << "admin" << "Windows" << false << "8" << "7"
                                           << QStringLiteral("Médor est prêt(e).") << "";
    // An autonome account on a platform without an SMS link: no text can leave, so no status is
    // sent either.
    QTest::newRow("autonome on Windows, Sms conf.: no text leaves, no status")
        << "autonome" << "Windows" << true << "" << "" << "" << "";
    QTest::newRow("autonome on Android, Sms conf.: the device link with its text")
        << "autonome" << "Android" << true << "2" << "" << ""
        << QStringLiteral("sms:+1 514-555-1234?body=") + deviceText;
    // On macOS the link carries only the number, without a body.
    QTest::newRow("autonome on macOS, Soins terminés: the link without its text")
        << "autonome" << "macOS" << false << "8" << "" << "" << "sms:5145551234";
}

void TestStatusActions::appointmentTextByAccount()
{
    QFETCH(QString, typeCompte);
    QFETCH(QString, platform);
    QFETCH(bool, confirmation);
    QFETCH(QString, code);
    QFETCH(QString, smsType);
    QFETCH(QString, message);
    QFETCH(QString, link);
    MainCalendar *screen = open(typeCompte);
    QVERIFY(screen);
    // Set after open() and before the item runs, so the item sees this platform. cleanup resets
    // it.
    Platform::setCurrent(platformNamed(platform));
    if (confirmation)
        screen->statusActions().smsConfirmationItem(appointment(), QStringLiteral("501"));
    else
        screen->statusActions().smsSoinsTerminesItem(appointment(), QStringLiteral("501"));
    // No status code expected: the item must stop before any request and show the no-link alert
    // instead.
    if (code.isEmpty()) {
        // No text left this computer: the status that says one did stays unsent
        // (it would have gone with the failure's word).
        QTRY_COMPARE(failureAlertTexts(screen), QStringList{QString::fromUtf8(kNoDeviceLinkText)});
        QVERIFY(m_responder.requests.isEmpty());
        QVERIFY(m_launcher.launched.isEmpty());
        return;
    }
    // The status request is checked by its id and status code. Its field order is checked
    // elsewhere.
    QVERIFY(waitForScript(kStatus));
    const RecordedRequest status = m_responder.requestsFor(kStatus).first();
    QCOMPARE(status.field("idCaseHoraire"), QStringLiteral("501"));
    QCOMPARE(status.field("idStatut"), code);
    // The text goes through a device link, so the service sends no SMS. The status still goes.
    if (smsType.isEmpty()) {
        QVERIFY(serviceRequestsSettle()); // the status has been answered and acted on
        QVERIFY(m_responder.requestsFor(kSms).isEmpty());
        // Where the platform has no SMS link, the screen says no text left this
        // computer; after the device link, nothing.
        QCOMPARE(failureAlertTexts(screen),
                 link.isEmpty() ? QStringList{QString::fromUtf8(kNoDeviceLinkText)} : QStringList{});
        QCOMPARE(m_toasts->texts, QStringList{});
    } else {
        QVERIFY(waitForScript(kSms));
        const RecordedRequest sms = m_responder.requestsFor(kSms).first();
        // The service SMS request carries the appointment's id and cell number. It has an empty
        // messageId, the row's type and sentStatus "1".
        QCOMPARE(sms.fieldNames(), kSmsFields);
        QCOMPARE(sms.field("license"), QStringLiteral("KEY"));
        QCOMPARE(sms.field("idCaseHoraire"), QStringLiteral("501"));
        QCOMPARE(sms.field("telCell"), QStringLiteral("5145551234"));
        QCOMPARE(sms.field("message"), message);
        QCOMPARE(sms.field("messageId"), QString());
        QCOMPARE(sms.field("type"), smsType);
        QCOMPARE(sms.field("sentStatus"), QStringLiteral("1"));
        // QTRY because the toast follows the SMS answer, which comes after the request was seen.
        QTRY_VERIFY(m_toasts->texts.contains(QStringLiteral("Message envoyé")));
    }
    // A link is launched only in rows that expect one, and at most one.
    QCOMPARE(m_launcher.launched.size(), link.isEmpty() ? 0 : 1);
    if (!link.isEmpty())
        QCOMPARE(decodedLink(m_launcher.launched.first()), link);
}

void TestStatusActions::messageSentNeedsStatus200_data()
{
    // Only a 200 whose body is not an error text counts as sent and shows the toast. A 500 with a
    // success body does not count, because the status code decides first.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("accepted") << 200 << QByteArray("succes") << QStringList{"Message envoyé"};
    QTest::newRow("any other text without error") << 200 << QByteArray("ok") << QStringList{"Message envoyé"};
    QTest::newRow("refused: told until OK, not as a passing toast") << 200 << QByteArray("error: numéro invalide")
                                                                    << QStringList{};
    QTest::newRow("500 with a success text") << 500 << QByteArray("succes") << QStringList{};
    QTest::newRow("500 page") << 500 << QByteArray("<h1>Internal Server Error</h1>") << QStringList{};
    QTest::newRow("404") << 404 << QByteArray("Not found") << QStringList{};
}

void TestStatusActions::messageSentNeedsStatus200()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, toasts);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // Canned answer for the SMS script. The direct send below skips the item's own checks and its
    // status change.
    m_responder.answer(kSms, CannedAnswer::text(body, status));
    screen->statusActions().sendSmsConfirmation(appointment());
    QVERIFY(waitForScript(kSms));
    QVERIFY(serviceRequestsSettle());
    // Waits until a toast would have been shown, so an empty list means no toast at all, not a
    // late one.
    QVERIFY(aToastHasHadItsTime(m_nav));
    QCOMPARE(m_toasts->textsBeforeTestToast(), toasts);
}

void TestStatusActions::textWithoutParameters()
{
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // Parameters without the confirmation text: nothing is sent, no status "text sent".
    screen->state().paramApp->msgConfirmation.reset();
    screen->statusActions().smsConfirmationItem(appointment(), QStringLiteral("501"));
    // Compared at once: the missing template is reported during the call, before any request.
    QCOMPARE(failureAlertTexts(screen), QStringList{kMessageUnavailable});
    QCOMPARE(m_toasts->texts, QStringList{});
    // With no parameters at all, sending a reminder also does nothing. The two checks below cover
    // both items.
    screen->state().paramApp.reset();
    screen->statusActions().rappelItem(appointment(), kReminderSend);
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty());
}

void TestStatusActions::groupClientSmsConf()
{
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // True means the label is a group action. The dialog asks before any request goes out.
    QVERIFY(screen->statusActions().groupStatusItem(QStringLiteral("Sms conf."), appointment("501"), QStringLiteral("501;502;503;")));
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, "dialogTitle"), QStringLiteral("Envoi SMS confirmation"));
    QCOMPARE(labelText(dialog, "dialogMessage"), QStringLiteral("Exécuter pour tous les RDV du groupe?"));
    // The cancel button comes first, then the confirming one.
    QCOMPARE(buttonTexts(dialog), (QStringList{"non", "oui"}));
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty()); // nothing before the answer
    QVERIFY(clickButton(dialog, QStringLiteral("oui")));
    // One status change per id in "501;502;503;", all with code 2. Only one SMS goes, for the
    // appointment passed in.
    QVERIFY(waitForScript(kStatus, 3));
    QVERIFY(waitForScript(kSms, 1));
    QVERIFY(serviceRequestsSettle());
    QStringList ids;
    for (const RecordedRequest &request : m_responder.requestsFor(kStatus)) {
        QCOMPARE(request.field("idStatut"), QStringLiteral("2"));
        ids.append(request.field("idCaseHoraire"));
    }
    // Sorted because the three changes may come back in any order.
    ids.sort();
    QCOMPARE(ids, (QStringList{"501", "502", "503"}));
    const QList<RecordedRequest> sms = m_responder.requestsFor(kSms);
    QCOMPARE(sms.size(), 1);
    QCOMPARE(sms.first().fieldNames(), kSmsFields);
    QCOMPARE(sms.first().field("idCaseHoraire"), QStringLiteral("501"));
    QCOMPARE(sms.first().field("telCell"), QStringLiteral("5145551234"));
    QCOMPARE(sms.first().field("type"), QStringLiteral("1"));
    // The group text names the animals together, not the passed appointment's animal.
    QCOMPARE(sms.first().field("message"),
             QStringLiteral("Salon Éden : RDV de vos animaux le mardi 5 mars\n14:30\n. Merci!"));
    QTRY_VERIFY(m_toasts->texts.contains(QStringLiteral("Message envoyé")));
}

void TestStatusActions::groupItems_data()
{
    // The label is the menu text as shown, line breaks and leading spaces included. title and
    // confirm are the dialog's title and confirming button; code is the status sent.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("smsType"); // "": no text
    // Cancelling confirms with "SUPPRIMER" and sends status 99 to every appointment of the group.
    QTest::newRow("Annuler") << "Annuler" << "Suppression du RDV" << "SUPPRIMER" << "99" << "";
    QTest::newRow("Confirmer") << "Confirmer" << "Confirmer les RDV" << "oui" << "3" << "";
    QTest::newRow("Client arrivé") << QStringLiteral("Client\narrivé") << "Modifier les statuts" << "oui" << "7" << "";
    QTest::newRow("Msg laissé") << QStringLiteral("Msg laissé") << "Modifier les statuts" << "oui" << "5" << "";
    QTest::newRow("No show") << "No show" << "Modifier les statuts" << "oui" << "4" << "";
    QTest::newRow("Inscrit") << "Inscrit" << "Modifier les statuts" << "oui" << "1" << "";
    // Only the care-finished group action also sends a text, of type 7.
    QTest::newRow("Soins terminés") << QStringLiteral("  Soins\nterminés") << QStringLiteral("Envoi Soins terminés")
                                    << "oui" << "8" << "7";
}

void TestStatusActions::groupItems()
{
    QFETCH(QString, label);
    QFETCH(QString, title);
    QFETCH(QString, confirm);
    QFETCH(QString, code);
    QFETCH(QString, smsType);
    // A user account, so none of these checks depends on admin rights.
    MainCalendar *screen = open(QStringLiteral("user"));
    QVERIFY(screen);
    // Two ids with a trailing ";", so two status requests are expected.
    QVERIFY(screen->statusActions().groupStatusItem(label, appointment("610"), QStringLiteral("610;611;")));
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, "dialogTitle"), title);
    QCOMPARE(buttonTexts(dialog), (QStringList{"non", confirm}));
    QVERIFY(clickButton(dialog, confirm));
    QVERIFY(waitForScript(kStatus, 2));
    if (!smsType.isEmpty())
        QVERIFY(waitForScript(kSms));
    QVERIFY(serviceRequestsSettle());
    QStringList ids;
    for (const RecordedRequest &request : m_responder.requestsFor(kStatus)) {
        QCOMPARE(request.field("idStatut"), code);
        ids.append(request.field("idCaseHoraire"));
    }
    ids.sort();
    QCOMPARE(ids, (QStringList{"610", "611"}));
    const QList<RecordedRequest> sms = m_responder.requestsFor(kSms);
    // At most one text for the whole group, for its first appointment 610.
    QCOMPARE(sms.size(), smsType.isEmpty() ? 0 : 1);
    if (!smsType.isEmpty()) {
        QCOMPARE(sms.first().field("idCaseHoraire"), QStringLiteral("610"));
        QCOMPARE(sms.first().field("type"), smsType);
        QCOMPARE(sms.first().field("message"), QStringLiteral("vos animaux est prêt(e)."));
    }
}

void TestStatusActions::groupAnsweredNon()
{
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    QVERIFY(screen->statusActions().groupStatusItem(QStringLiteral("Annuler"), appointment(), QStringLiteral("501;502;")));
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    // "non" closes the dialog without sending anything.
    QVERIFY(clickButton(dialog, QStringLiteral("non")));
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(!openDialog(screen));
    QVERIFY(m_responder.requests.isEmpty());
}

void TestStatusActions::groupSmsWithoutCellNumber()
{
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    CaseHoraire record = appointment();
    record.telCell = QString();
    // The missing cell number is found only after "oui". The toast then replaces the whole group
    // action, statuses included.
    QVERIFY(screen->statusActions().groupStatusItem(QStringLiteral("Sms conf."), record, QStringLiteral("501;502;")));
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    QCOMPARE(m_toasts->texts, QStringList{QStringLiteral("Cellulaire non spécifié")});
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty()); // no status changes
}

void TestStatusActions::groupRefusalsAreToldOnce()
{
    // The group's "Confirmer" too: its three refusals are one alert that waits for "OK".
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // Every status request of the group gets the same refusal.
    m_responder.answer(kStatus, CannedAnswer::text("error: statut refusé"));
    QVERIFY(screen->statusActions().groupStatusItem(QStringLiteral("Confirmer"), appointment(), QStringLiteral("501;502;503;")));
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    QVERIFY(waitForScript(kStatus, 3));
    QVERIFY(serviceRequestsSettle());
    // One alert for three refusals. A refusal changed nothing, so no reload follows.
    QCOMPARE(failureAlertTexts(screen), QStringList{QStringLiteral("error: statut refusé")});
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav, QStringLiteral("error: statut refusé"), true, &why), qPrintable(why));
    QCOMPARE(m_toasts->textsBeforeTestToast(), QStringList{});
    QCOMPARE(reloadCount(), 0);
}

void TestStatusActions::groupCareFinishedOnDevice()
{
    // An autonome account on Android: statuses go through the service, and the text leaves through
    // the device link.
    MainCalendar *screen = open(QStringLiteral("autonome"));
    QVERIFY(screen);
    Platform::setCurrent(PlatformKind::Android);
    QVERIFY(screen->statusActions().groupStatusItem(QStringLiteral("  Soins\nterminés"), appointment(), QStringLiteral("501;502;")));
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    QVERIFY(waitForScript(kStatus, 2));
    QVERIFY(serviceRequestsSettle());
    QVERIFY(m_responder.requestsFor(kSms).isEmpty());
    // One link for the whole group, with the group text in its body. No service SMS goes.
    QCOMPARE(m_launcher.launched.size(), 1);
    QCOMPARE(decodedLink(m_launcher.launched.first()),
             QStringLiteral("sms:+1 514-555-1234?body=vos animaux est prêt(e)."));
}

void TestStatusActions::otherGroupLabelsDoNothing()
{
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // Labels that are not group actions return false and open no dialog. "Soins\nterminés" without
    // the leading spaces is among them, while groupItems accepts "  Soins\nterminés": the label
    // must match exactly.
    for (const QString &label : {QStringLiteral("Copier"), QStringLiteral("Nouveau\n    RDV"), QString(),
                                 QStringLiteral("Soins\nterminés")}) {
        QVERIFY(!screen->statusActions().groupStatusItem(label, appointment(), QStringLiteral("501;")));
        QVERIFY(!openDialog(screen));
    }
}

void TestStatusActions::reminders_data()
{
    // deltaDate is "0" when sending and "-365" when cancelling. serviceText says whether the
    // service sends an SMS, and link gives the device link expected.
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("deltaDate");
    QTest::addColumn<bool>("serviceText");
    QTest::addColumn<QString>("link");
    // Only the admin send goes through the service. public and autonome sends leave through the
    // Android link.
    QTest::newRow("admin sends") << "admin" << kReminderSend << "0" << true << "";
    QTest::newRow("public sends through the device")
        << "public" << kReminderSend << "0" << false
        << QStringLiteral("sms:+1 514-555-1234?body=Il est temps de revoir Médor.");
    QTest::newRow("autonome sends through the device")
        << "autonome" << kReminderSend << "0" << false
        << QStringLiteral("sms:+1 514-555-1234?body=Il est temps de revoir Médor.");
    QTest::newRow("admin cancels") << "admin" << kReminderCancel << "-365" << false << "";
    QTest::newRow("public cancels") << "public" << kReminderCancel << "-365" << false << "";
}

void TestStatusActions::reminders()
{
    QFETCH(QString, typeCompte);
    QFETCH(int, mode);
    QFETCH(QString, deltaDate);
    QFETCH(bool, serviceText);
    QFETCH(QString, link);
    MainCalendar *screen = open(typeCompte);
    QVERIFY(screen);
    Platform::setCurrent(PlatformKind::Android);
    // A reminder entry: id 900 with typeCase "-98". The request below refers to its animal, "77",
    // and not to this id.
    CaseHoraire reminder = appointment(QStringLiteral("900"));
    reminder.typeCase = QStringLiteral("-98");
    screen->statusActions().rappelItem(reminder, mode);
    QVERIFY(waitForScript(kRappel));
    const RecordedRequest request = m_responder.requestsFor(kRappel).first();
    // Exact fields and order of the reminder mark. rappelAEnvoyer is "0" in every row, so only
    // deltaDate tells send from cancel.
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idAnimal", "rappelAEnvoyer", "deltaDate"}));
    QCOMPARE(request.field("license"), QStringLiteral("KEY"));
    QCOMPARE(request.field("idAnimal"), QStringLiteral("77"));
    QCOMPARE(request.field("rappelAEnvoyer"), QStringLiteral("0"));
    QCOMPARE(request.field("deltaDate"), deltaDate);
    // The accepted update reloads the calendar.
    QTRY_VERIFY(reloadCount() >= 1);
    if (serviceText) {
        QVERIFY(waitForScript(kSms));
        const RecordedRequest sms = m_responder.requestsFor(kSms).first();
        QCOMPARE(sms.fieldNames(), kSmsFields);
        // A reminder SMS carries idCaseHoraire "0" and type "6", not the entry's own id.
        QCOMPARE(sms.field("idCaseHoraire"), QStringLiteral("0"));
        QCOMPARE(sms.field("type"), QStringLiteral("6"));
        QCOMPARE(sms.field("telCell"), QStringLiteral("5145551234"));
        QCOMPARE(sms.field("message"), QStringLiteral("Il est temps de revoir Médor."));
    } else {
        // Without a service text, every request must have ended before checking that no SMS went.
        QVERIFY(serviceRequestsSettle());
        QVERIFY(m_responder.requestsFor(kSms).isEmpty());
    }
    // Exactly one link in the device rows, none in the others.
    QCOMPARE(m_launcher.launched.size(), link.isEmpty() ? 0 : 1);
    if (!link.isEmpty())
        QCOMPARE(decodedLink(m_launcher.launched.first()), link);
}

void TestStatusActions::reminderRefusedWaitsForOkAndReloadsNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("alert");
    QTest::newRow("refused, shown whole") << 200 << QByteArray("error: animal introuvable")
                                          << QStringLiteral("error: animal introuvable");
    // A 500 is of unknown outcome, and reloads (tst_changerWrites).
}

void TestStatusActions::reminderRefusedWaitsForOkAndReloadsNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, alert);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // The reminder script gets the row's status and body. A cancel is enough to trigger the mark.
    m_responder.answer(kRappel, CannedAnswer::text(body, status));
    screen->statusActions().rappelItem(appointment(), kReminderCancel);
    QVERIFY(waitForScript(kRappel));
    QString why;
    // The refusal waits for "OK" on screen, and no toast came before it.
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav, alert, true, &why), qPrintable(why));
    QCOMPARE(m_toasts->textsBeforeTestToast(), QStringList{});
    QVERIFY(serviceRequestsSettle());
    // A refusal changed nothing; a status other than 200 is no answer of the
    // service's: the mark may have been made, and the reminders are read again.
    if (status == 200)
        QCOMPARE(reloadCount(), 0);
    else
        QVERIFY(reloadCount() > 0);
}

void TestStatusActions::textNotSentSetsNoStatus_data()
{
    // Every item is run against every way the text can fail. The alert names the client and says
    // whether the text went, did not go, or may have gone.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("alert");
    const QString client = QStringLiteral("Éloïse Côté");
    // %1 is the client and %2 the service's refusal text. For example, the refused rows give "Le
    // message texte à <client> n'a pas été envoyé : error: numéro invalide".
    const QString notSent = QStringLiteral("Le message texte à %1 n'a pas été envoyé : %2");
    const QString maybe = QStringLiteral("Le service n'a pas répondu : le message texte à %1 a peut-être été envoyé. "
                                         "Vérifiez avant de recommencer.")
                              .arg(client);
    // A 500 does not say that the text did not go: it may have.
    const QString code500 = QStringLiteral("Le service a répondu par le code 500 : le message texte à %1 a peut-être "
                                           "été envoyé. Vérifiez avant de recommencer.")
                                .arg(client);
    const QString refused = notSent.arg(client, QStringLiteral("error: numéro invalide"));
    // The care-finished items are left to careFinishedWhateverBecameOfItsText:
    // their status goes whatever became of the text.
    for (const char *item : {"Sms conf.", "group Sms conf.", "reminder"}) {
        QTest::addRow("%s, 500", item) << item << "500" << code500;
        QTest::addRow("%s, refused", item) << item << "refused" << refused;
        QTest::addRow("%s, connection cut", item) << item << "cut" << maybe;
    }
}

// Runs the item named in the rows of the text tests.
static void runTextItem(MainCalendar *screen, const QString &item)
{
    // "Sms conf.", "Soins terminés" and "reminder" run single items. Any other name is a group
    // item on "501;502;", confirmed with "oui".
    StatusActions &actions = screen->statusActions();
    if (item == QLatin1String("Sms conf."))
        actions.smsConfirmationItem(appointment(), QStringLiteral("501"));
    else if (item == QLatin1String("Soins terminés"))
        actions.smsSoinsTerminesItem(appointment(), QStringLiteral("501"));
    else if (item == QLatin1String("reminder"))
        actions.rappelItem(appointment(), kReminderSend);
    else {
        // "group Sms conf." ends with "Sms conf." and takes that label. Every other group name
        // takes the care-finished label with its leading spaces and line break.
        const QString label = item.endsWith(QLatin1String("Sms conf.")) ? QStringLiteral("Sms conf.")
                                                                       : QStringLiteral("  Soins\nterminés");
        QVERIFY(actions.groupStatusItem(label, appointment(), QStringLiteral("501;502;")));
        QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    }
}

void TestStatusActions::textNotSentSetsNoStatus()
{
    QFETCH(QString, item);
    QFETCH(QString, how);
    QFETCH(QString, alert);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // Only the SMS script is scripted. A status or mark request would get the default answer, so
    // its absence below shows that it was never sent.
    if (how == QLatin1String("500"))
        m_responder.answer(kSms, CannedAnswer::text("<h1>Internal Server Error</h1>", 500));
    else if (how == QLatin1String("refused"))
        m_responder.answer(kSms, CannedAnswer::text("error: numéro invalide"));
    else
        m_responder.answer(kSms, CannedAnswer::withoutReadableAnswer(how));
    runTextItem(screen, item);
    // Our own failure alert names the client and waits for "OK".
    QTRY_COMPARE(failureAlertTexts(screen), QStringList{alert});
    // The alert is the top widget at its centre, not hidden behind the menu or the group dialog.
    QVERIFY(alertOnTop(screen));
    QVERIFY(!m_toasts->texts.contains(QStringLiteral("Message envoyé")));
    // The text's answer has been read: a status or reminder mark would have left
    // from there. None says that a text went out.
    QVERIFY(m_responder.requestsFor(kStatus).isEmpty());
    QVERIFY(m_responder.requestsFor(kRappel).isEmpty());
}

void TestStatusActions::statusFollowsTheAcceptedText_data()
{
    // script is the request that may only follow an accepted text. count is how many of it must
    // follow: two for the group items on "501;502;".
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("script"); // what says the text went out
    QTest::addColumn<int>("count");
    QTest::newRow("Sms conf.") << "Sms conf." << kStatus << 1;
    QTest::newRow("Soins terminés") << "Soins terminés" << kStatus << 1;
    QTest::newRow("group Sms conf.") << "group Sms conf." << kStatus << 2;
    QTest::newRow("group Soins terminés") << "group Soins terminés" << kStatus << 2;
    QTest::newRow("reminder") << "reminder" << kRappel << 1;
}

void TestStatusActions::statusFollowsTheAcceptedText()
{
    QFETCH(QString, item);
    QFETCH(QString, script);
    QFETCH(int, count);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // A success answer held under the tag "sms". The SMS request stays unanswered until it is
    // released.
    CannedAnswer held = CannedAnswer::text("succes");
    held.held = QStringLiteral("sms");
    m_responder.answer(kSms, held);
    runTextItem(screen, item);
    // Waits until the text request has arrived and is being held.
    QTRY_COMPARE(m_responder.heldCount(QStringLiteral("sms")), 1);
    // While the text's answer is held, nothing says that it went out.
    QVERIFY(m_responder.requestsFor(script).isEmpty());
    // Returns true only if an answer was held. The text is then accepted and its status or mark
    // may go.
    QVERIFY(m_responder.release(QStringLiteral("sms")));
    QVERIFY(waitForScript(script, count));
    QTRY_VERIFY(m_toasts->texts.contains(QStringLiteral("Message envoyé")));
    // After the release, the toast is shown and no failure alert is left.
    QCOMPARE(failureAlertTexts(screen), QStringList{});
}

void TestStatusActions::reminderWithoutAnswerIsTold()
{
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // The reminder mark's connection is cut. The outcome cannot be known, so the unknown-outcome
    // alert is shown.
    m_responder.answer(kRappel, CannedAnswer::withoutReadableAnswer(QStringLiteral("cut")));
    screen->statusActions().rappelItem(appointment(), kReminderCancel);
    QTRY_COMPARE(failureAlertTexts(screen), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    QVERIFY(alertOnTop(screen));
    // A mark that may have been made: the calendar is asked again.
    QTRY_VERIFY(reloadCount() >= 1);
}

void TestStatusActions::textSentThenItsStepFails_data()
{
    QTest::addColumn<QString>("item");
    // The text always gets "succes"; how only shapes the answer to the step after it. The alert
    // says the text went, then what became of the step.
    QTest::addColumn<QString>("how");   // how the status or mark fails
    QTest::addColumn<QString>("alert");
    const QString sent = QStringLiteral("Le message texte à Éloïse Côté a été envoyé, mais ");
    const QString status = QStringLiteral("le changement de statut du RDV");
    const QString mark = QStringLiteral("le marquage du rappel comme envoyé");
    const QString maybe = QStringLiteral(" : il a peut-être été fait. Vérifiez avant de recommencer.");
    for (const char *item : {"Sms conf.", "Soins terminés", "group Sms conf.", "reminder"}) {
        // The reminder's step is its mark and every other item's step is the status change. For
        // example, "reminder, refused" expects the sent prefix, the mark wording and " a été
        // refusé : error: RDV verrouillé".
        const QString step = QLatin1String(item) == QLatin1String("reminder") ? mark : status;
        QTest::addRow("%s, 500", item) << item << "500"
                                       << sent + QStringLiteral("le service a répondu par le code 500 sur ") + step
                + maybe;
        QTest::addRow("%s, dropped", item) << item << "cut"
                                           << sent + QStringLiteral("le service n'a pas répondu sur ") + step + maybe;
        QTest::addRow("%s, refused", item) << item << "refused"
                                           << sent + step + QStringLiteral(" a été refusé : error: RDV verrouillé");
    }
}

// A text the service accepted, then a status or mark that does not land: the
// text is said to be sent, and the next press on that appointment or animal
// asks before a second text goes to the client.
void TestStatusActions::textSentThenItsStepFails()
{
    QFETCH(QString, item);
    QFETCH(QString, how);
    QFETCH(QString, alert);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // The SMS is accepted in every row, so the text is remembered as sent even though its step
    // fails.
    m_responder.answer(kSms, CannedAnswer::text("succes"));
    // The script whose failure is scripted: the reminder mark for the reminder item, the status
    // change for the others.
    const QString step = item == QLatin1String("reminder") ? kRappel : kStatus;
    if (how == QLatin1String("500"))
        m_responder.answer(step, CannedAnswer::text("erreur", 500));
    else if (how == QLatin1String("refused"))
        m_responder.answer(step, CannedAnswer::text("error: RDV verrouillé"));
    else
        m_responder.answer(step, CannedAnswer::withoutReadableAnswer(how));
    runTextItem(screen, item);
    QTRY_COMPARE(failureAlertTexts(screen), QStringList{alert});
    QVERIFY(alertOnTop(screen));
    QVERIFY(serviceRequestsSettle());
    // One text so far. The failed step must not send it again.
    QCOMPARE(m_responder.requestsFor(kSms).size(), 1);
    // The alert waits for "OK". It must be closed before the next press can ask anything.
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("OK")));
    QTRY_COMPARE(failureAlertTexts(screen), QStringList{});

    // The next press asks first; "non" sends nothing.
    runTextItem(screen, item);
    // The second press asks before texting, because the text is remembered as sent.
    QTRY_VERIFY(openDialog(screen));
    QCOMPARE(labelText(openDialog(screen), QStringLiteral("dialogTitle")), QStringLiteral("Message texte déjà envoyé"));
    QVERIFY(labelText(openDialog(screen), QStringLiteral("dialogMessage"))
                .startsWith(QStringLiteral("Un message texte a déjà été envoyé à Éloïse Côté")));
    QVERIFY(alertOnTop(screen));
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("non")));
    QVERIFY(serviceRequestsSettle());
    // "non" keeps the count at one text.
    QCOMPARE(m_responder.requestsFor(kSms).size(), 1);

    // Confirmed, the second text goes. Its step landing does not make it
    // forgotten: the next press asks again.
    m_responder.answer(step, CannedAnswer::text("succes"));
    runTextItem(screen, item);
    QTRY_VERIFY(openDialog(screen));
    // "ENVOYER" confirms a second text despite the warning.
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("ENVOYER")));
    QVERIFY(waitForScript(kSms, 2));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(failureAlertTexts(screen), QStringList{});
    // A third press asks again: two texts sent, and no third one without an answer.
    runTextItem(screen, item);
    QTRY_VERIFY(openDialog(screen)
                && labelText(openDialog(screen), QStringLiteral("dialogTitle")) == QStringLiteral("Message texte déjà envoyé"));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder.requestsFor(kSms).size(), 2);
}

// Another desk cancelled or removed an appointment since the calendar read it:
// the action reads it again, leaves it as stored, says so, and shows its day
// as it is now; the appointments of a group still stored are acted on.
void TestStatusActions::appointmentChangedElsewhereIsLeftAsStored_data()
{
    QTest::addColumn<QString>("action");
    // The changed appointment is 502 in a group and 501 alone. The 500 rows fail the re-read
    // itself.
    QTest::addColumn<QString>("change"); // "cancelled", "removed" (of 502 in a group, of 501 alone), "500"
    QTest::addColumn<QString>("alert");
    // statusesSent lists the ids whose status must go, in order. texts is the number of SMS
    // requests, and reloads the exact reloadCount expected.
    QTest::addColumn<QStringList>("statusesSent"); // the ids whose status went out
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("reloads");
    const QString medor = QString::fromUtf8("Le rendez-vous de Médor (Éloïse Côté)");
    const QString left = QString::fromUtf8(" : son statut n'a pas été changé.");
    const QString noText = QString::fromUtf8(" : aucun message n'a été envoyé.");
    QTest::newRow("Confirmer, cancelled") << "Confirmer" << "cancelled"
                                          << medor + QString::fromUtf8(" a été annulé ailleurs") + left << QStringList{}
                                          << 0 << 1;
    QTest::newRow("Confirmer, removed") << "Confirmer" << "removed"
                                        << medor + QString::fromUtf8(" a été supprimé ailleurs") + left << QStringList{} << 0
                                        << 1;
    // A failed re-read changes nothing and reloads nothing, since there is no stored day to show.
    QTest::newRow("Confirmer, read answered 500")
        << "Confirmer" << "500" << QString::fromUtf8("Le rendez-vous n'a pas pu être relu") + left << QStringList{} << 0 << 0;
    QTest::newRow("Sms conf., cancelled") << "Sms conf." << "cancelled"
                                          << medor + QString::fromUtf8(" a été annulé ailleurs") + noText << QStringList{}
                                          << 0 << 1;
    QTest::newRow("Sms conf., read answered 500")
        << "Sms conf." << "500" << QString::fromUtf8("Le rendez-vous n'a pas pu être relu") + noText << QStringList{} << 0
        << 0;
    // Worked example: 502 was cancelled, so 501 and 503 are changed. That gives one reload for
    // what was left plus one per change made: three in all.
    QTest::newRow("group Confirmer, one of three cancelled")
        << "group Confirmer" << "cancelled" << medor + QString::fromUtf8(" a été annulé ailleurs") + left
        << QStringList{"501", "503"} << 0 << 3;
    // A removed appointment has no stored record to name, so the alert says "Ce rendez-vous". The
    // group's one text still goes.
    QTest::newRow("group Sms conf., one of three removed")
        << "group Sms conf." << "removed" << QString::fromUtf8("Ce rendez-vous a été supprimé ailleurs") + noText
        << QStringList{"501", "503"} << 1 << 3;
}

void TestStatusActions::appointmentChangedElsewhereIsLeftAsStored()
{
    QFETCH(QString, action);
    QFETCH(QString, change);
    QFETCH(QString, alert);
    QFETCH(QStringList, statusesSent);
    QFETCH(int, texts);
    QFETCH(int, reloads);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    const bool group = action.startsWith(QLatin1String("group"));
    const QString changed = group ? QStringLiteral("502") : QStringLiteral("501");
    m_responder.forget(kAppointmentsByIds);
    // The re-read answers 500, so no appointment is known as stored.
    if (change == QLatin1String("500")) {
        m_responder.answer(kAppointmentsByIds, CannedAnswer::text("erreur", 500));
    } else {
        // The re-read answers per id. Unchanged ids come back as in the fixture; a removed id is
        // left out; a cancelled one comes back with status 99, the status the cancel rows send.
        answerAppointmentsReadAgain(m_responder, [change, changed](const QString &id) -> std::optional<CaseHoraire> {
            if (id != changed)
                return appointment(id);
            if (change == QLatin1String("removed"))
                return std::nullopt;
            CaseHoraire cancelled = appointment(id);
            cancelled.idStatut = QStringLiteral("99");
            return cancelled;
        });
    }
    // The long press that opened the menu.
    screen->state().menuRecord = appointment();
    screen->state().lastTappedDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    screen->state().cellEmployeeId = QStringLiteral("2");
    StatusActions &actions = screen->statusActions();
    if (action == QLatin1String("Confirmer")) {
        actions.updateStatutCaseHoraire(QStringLiteral("501"), QStringLiteral("3"));
    } else if (action == QLatin1String("Sms conf.")) {
        actions.smsConfirmationItem(appointment(), QStringLiteral("501"));
    } else {
        // Both group rows act on "501;502;503;" and confirm with "oui".
        const QString label = action == QLatin1String("group Confirmer") ? QStringLiteral("Confirmer")
                                                                         : QStringLiteral("Sms conf.");
        QVERIFY(actions.groupStatusItem(label, appointment(), QStringLiteral("501;502;503;")));
        QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    }
    QString why;
    // Up to ten seconds, because the alert follows the re-read and its answer.
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav, alert, true, &why, 10000), qPrintable(why));
    // Waits for the statuses that must go before checking that no others did.
    if (!statusesSent.isEmpty())
        QVERIFY(waitForScript(kStatus, int(statusesSent.size())));
    QVERIFY(serviceRequestsSettle());
    QStringList sent;
    for (const RecordedRequest &request : m_responder.requestsFor(kStatus))
        sent.append(request.field("idCaseHoraire"));
    // Not sorted: the ids must go in the group's order, 501 before 503.
    QCOMPARE(sent, statusesSent);
    QCOMPARE(m_responder.requestsFor(kSms).size(), texts);
    // The read asked every id of the action, once, each followed by ";".
    const QList<RecordedRequest> reads = m_responder.requestsFor(kAppointmentsByIds);
    QCOMPARE(reads.size(), 1);
    // One read for the whole action. The group's ids are sent as one string, and a single
    // appointment as "501;".
    QCOMPARE(reads.first().field("ids"), group ? QStringLiteral("501;502;503;") : QStringLiteral("501;"));
    QCOMPARE(reads.first().field("license"), QStringLiteral("KEY"));
    // The day is shown as stored (once for what was left alone, once per change made).
    QTRY_COMPARE(reloadCount(), reloads);
}

// Another desk sent the text already: the appointment, read again, has the
// status that says so, and another text is asked about first.
void TestStatusActions::textSentFromAnotherDeskIsAskedFirst_data()
{
    QTest::addColumn<QString>("item");
    // The stored status is the one the item itself would set: 2 for the confirmation text and 8
    // for care finished.
    QTest::addColumn<QString>("storedStatus");
    QTest::newRow("Sms conf.") << "Sms conf." << "2";
    QTest::newRow("Soins terminés") << "Soins terminés" << "8";
    QTest::newRow("group Sms conf.") << "group Sms conf." << "2";
}

void TestStatusActions::textSentFromAnotherDeskIsAskedFirst()
{
    QFETCH(QString, item);
    QFETCH(QString, storedStatus);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    m_responder.forget(kAppointmentsByIds);
    // 501 and 502 both get the stored status, so the single items (501) and the group item
    // ("501;502;") all see a text already sent.
    answerAppointmentsReadAgain(m_responder, [storedStatus](const QString &id) -> std::optional<CaseHoraire> {
        CaseHoraire record = appointment(id);
        if (id == QLatin1String("502") || id == QLatin1String("501"))
            record.idStatut = storedStatus;
        return record;
    });
    runTextItem(screen, item);
    QTRY_VERIFY(openDialog(screen) && labelText(openDialog(screen), QStringLiteral("dialogTitle"))
                                          == QStringLiteral("Message texte déjà envoyé"));
    QVERIFY(labelText(openDialog(screen), QStringLiteral("dialogMessage"))
                .startsWith(QStringLiteral("Un message texte a déjà été envoyé à Éloïse Côté")));
    QVERIFY(alertOnTop(screen));
    // "non" sends neither the text nor its status.
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("non")));
    QVERIFY(serviceRequestsSettle());
    QVERIFY(m_responder.requestsFor(kSms).isEmpty());
    QVERIFY(m_responder.requestsFor(kStatus).isEmpty());
    // Confirmed, the text goes, then its status.
    runTextItem(screen, item);
    QTRY_VERIFY(openDialog(screen) && labelText(openDialog(screen), QStringLiteral("dialogTitle"))
                                          == QStringLiteral("Message texte déjà envoyé"));
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("ENVOYER")));
    // After "ENVOYER", the text goes and then its status.
    QVERIFY(waitForScript(kSms, 1));
    QVERIFY(waitForScript(kStatus, 1));
}


// Desk B set Caramel to "Client arrivé"; desk A, whose calendar still shows
// "Confirmé", presses "Confirmer": the stored status is asked about, with the
// statuses' names, and the day is shown as stored meanwhile.
void TestStatusActions::statusChangedElsewhereIsAskedFirst_data()
{
    QTest::addColumn<QString>("item");
    // answer is the button pressed: "REMPLACER" replaces the stored status, "non" leaves it.
    QTest::addColumn<QString>("answer"); // the button pressed
    QTest::addColumn<bool>("sent");
    QTest::newRow("REMPLACER: the change goes") << "Confirmer" << "REMPLACER" << true;
    QTest::newRow("non: nothing goes") << "Confirmer" << "non" << false;
    // The text's status would replace it too: asked before the text.
    QTest::newRow("Sms conf., REMPLACER: the text, then its status") << "Sms conf." << "REMPLACER" << true;
    QTest::newRow("Sms conf., non: no text") << "Sms conf." << "non" << false;
}

void TestStatusActions::statusChangedElsewhereIsAskedFirst()
{
    QFETCH(QString, item);
    QFETCH(QString, answer);
    QFETCH(bool, sent);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    // Only these two statuses are known, so the question can name both the stored status and the
    // replacing one.
    state.statuses.clear();
    for (const auto &[id, name] : {std::pair{"3", "Confirmé"}, std::pair{"7", "Client arrivé"}}) {
        StatutInfo status;
        status.idStatut = QString::fromUtf8(id);
        status.statut = QString::fromUtf8(name);
        status.couleur = QStringLiteral("#4CAF50");
        state.statuses.append(status);
    }
    StatusNames::keep(state.statuses);
    CaseHoraire shown = appointment();
    // The calendar shows status 3. The stored record has 7 and a new day, as another desk left it.
    shown.idStatut = QStringLiteral("3");
    CaseHoraire stored = shown;
    stored.idStatut = QStringLiteral("7");
    stored.dateJour = QStringLiteral("2024-03-07"); // moved too, by the same desk
    m_responder.forget(kAppointmentsByIds);
    answerAppointmentsReadAgain(m_responder, QList<CaseHoraire>{stored});
    state.menuRecord = shown;
    // A cell of another day and groomer was tapped since.
    state.lastTappedDate = QDateTime(QDate(2024, 3, 12), QTime(9, 0));
    state.cellEmployeeId = QStringLiteral("1");
    const bool text = item == QLatin1String("Sms conf.");
    if (text)
        screen->statusActions().smsConfirmationItem(shown, QStringLiteral("501"));
    else
        screen->statusActions().updateStatutCaseHoraire(QStringLiteral("501"), QStringLiteral("3"));
    // The question names the stored status and what would replace it. The text item offers its
    // menu label, while Confirmer offers the status name "Confirmé".
    const QString asked = QString::fromUtf8("Le statut de ce rendez-vous a été changé ailleurs (Client arrivé). Le "
                                            "remplacer par « %1 » ?")
                              .arg(text ? QStringLiteral("Sms conf.") : QString::fromUtf8("Confirmé"));
    QTRY_VERIFY(openDialog(screen) && labelText(openDialog(screen), QStringLiteral("dialogMessage")) == asked);
    QVERIFY(alertOnTop(screen));
    QVERIFY(serviceRequestsSettle());
    // While the question is open, neither a status nor a text has gone.
    QVERIFY(m_responder.requestsFor(kStatus).isEmpty());
    QVERIFY(m_responder.requestsFor(kSms).isEmpty());
    // The stored day loads again at once, whatever the answer.
    QTRY_VERIFY(!m_responder.requestsFor(kLoad).isEmpty());
    // The first reload shows the stored day, not the day the calendar showed.
    QCOMPARE(m_responder.requestsFor(kLoad).first().field("dateDebut"), QStringLiteral("2024-03-07"));
    QVERIFY(clickButton(openDialog(screen), answer));
    QVERIFY(serviceRequestsSettle());
    // QTRY because the status goes after the text, once the text's answer is in.
    QTRY_COMPARE(m_responder.requestsFor(kStatus).size(), sent ? 1 : 0);
    QCOMPARE(m_responder.requestsFor(kSms).size(), sent && text ? 1 : 0);
    if (!sent)
        return;
    // The text item sets status 2 and Confirmer sets status 3.
    QCOMPARE(m_responder.requestsFor(kStatus).first().field("idStatut"), text ? QStringLiteral("2") : QStringLiteral("3"));
    // The day reloaded after the change is the appointment's stored day, never the cell tapped since.
    QTRY_COMPARE(m_responder.requestsFor(kLoad).size(), 2);
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("dateDebut"), QStringLiteral("2024-03-07"));
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("dateFin"), QStringLiteral("2024-03-07"));
}

// Another desk changed some of a group's appointments since this desk read
// them; the group's "Confirmer" asks once, as the group's change was asked
// once: one changed is named with its stored status, several are each named
// on a line; "REMPLACER" changes them, the others having gone at once.
void TestStatusActions::groupChangedElsewhereIsAskedOnce_data()
{
    QTest::addColumn<QStringList>("changedIds");
    QTest::addColumn<QString>("question");
    // One changed appointment is named in a single sentence with its stored status. Several are
    // listed one per line, each with its status, before the question.
    QTest::newRow("one of three") << QStringList{"502"}
                                  << QString::fromUtf8("Le statut du rendez-vous de Caramel (Éloïse Côté) a été changé "
                                                       "ailleurs (Client arrivé). Le remplacer par « Confirmé » ?");
    QTest::newRow("two of three") << QStringList{"501", "502"}
                                  << QString::fromUtf8("Le statut de ces rendez-vous a été changé ailleurs :\n"
                                                       "Médor (Éloïse Côté) : Absent\n"
                                                       "Caramel (Éloïse Côté) : Client arrivé\n"
                                                       "Les remplacer par « Confirmé » ?");
}

void TestStatusActions::groupChangedElsewhereIsAskedOnce()
{
    QFETCH(QStringList, changedIds);
    QFETCH(QString, question);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // Four statuses known by name, so the stored statuses 4 and 7 and the new 3 can be named.
    QList<StatutInfo> statuses;
    for (const auto &[id, name] :
         {std::pair{"1", "Inscrit"}, std::pair{"3", "Confirmé"}, std::pair{"4", "Absent"}, std::pair{"7", "Client arrivé"}}) {
        StatutInfo status;
        status.idStatut = QString::fromUtf8(id);
        status.statut = QString::fromUtf8(name);
        statuses.append(status);
    }
    StatusNames::keep(statuses);
    // The group as the calendar shows it: three appointments, registered.
    QList<CaseHoraire> shown;
    // The group entry as the calendar holds it, with the three registered appointments. 502's
    // animal is renamed so the two changed lines can be told apart.
    CalendarCaseHoraire group;
    group.idCaseHoraire = QStringLiteral("501;502;503;");
    group.typeCase = QStringLiteral("-2001");
    for (const char *id : {"501", "502", "503"}) {
        CaseHoraire record = appointment(QString::fromLatin1(id));
        record.idStatut = QStringLiteral("1");
        if (record.idCaseHoraire == QStringLiteral("502"))
            record.nomAnimal = QStringLiteral("Caramel");
        shown.append(record);
        group.groupRecords.append(std::make_shared<const CaseHoraire>(record));
    }
    group.caseHoraire = group.groupRecords.first();
    // The calendar holds only this group entry. The long press is on its first appointment.
    screen->state().calendarEntryListSingle = {group};
    screen->state().menuRecord = shown.first();
    QList<CaseHoraire> stored = shown;
    // Stored changes: 501 becomes 4 ("Absent") and 502 becomes 7 ("Client arrivé"), each only when
    // listed in the row.
    for (CaseHoraire &record : stored) {
        const QString id = record.idCaseHoraire.value_or(QString());
        if (changedIds.contains(id))
            record.idStatut = id == QLatin1String("501") ? QStringLiteral("4") : QStringLiteral("7");
    }
    m_responder.forget(kAppointmentsByIds);
    answerAppointmentsReadAgain(m_responder, stored);
    QVERIFY(screen->statusActions().groupStatusItem(QStringLiteral("Confirmer"), shown.first(),
                                                    QStringLiteral("501;502;503;")));
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    QTRY_VERIFY(openDialog(screen) && labelText(openDialog(screen), QStringLiteral("dialogTitle"))
                                          == QStringLiteral("Statut changé ailleurs"));
    QCOMPARE(labelText(openDialog(screen), QStringLiteral("dialogMessage")), question);
    QVERIFY(alertOnTop(screen));
    // Those unchanged went at once.
    QVERIFY(waitForScript(kStatus, int(3 - changedIds.size())));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder.requestsFor(kStatus).size(), 3 - changedIds.size());
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("REMPLACER")));
    // After "REMPLACER" all three ids have gone, every one with status 3.
    QVERIFY(waitForScript(kStatus, 3));
    QStringList sent;
    for (const RecordedRequest &request : m_responder.requestsFor(kStatus)) {
        sent.append(request.field("idCaseHoraire"));
        QCOMPARE(request.field("idStatut"), QStringLiteral("3"));
    }
    std::sort(sent.begin(), sent.end());
    QCOMPARE(sent, (QStringList{"501", "502", "503"}));
}

// Both desks press "Envoyer Rappel" a few seconds apart: the second reads the
// animal and its reminder again, and asks before a second text.
void TestStatusActions::reminderSentElsewhereIsAskedFirst_data()
{
    QTest::addColumn<QString>("how");
    // marked: the animal, read again, says its reminder was sent. gone: the stored reminders no
    // longer hold it. here: this desk sent it and its mark landed.
    QTest::addColumn<QString>("typeCompte"); // "admin": the service sends it; else the phone's link
    QTest::newRow("the animal's reminder marked sent elsewhere") << "marked" << "admin";
    QTest::newRow("the reminder gone from the stored reminders") << "gone" << "admin";
    QTest::newRow("sent from this desk, its mark landed") << "here" << "admin";
    QTest::newRow("to the phone: marked sent elsewhere") << "marked" << "user";
    QTest::newRow("to the phone: gone from the stored reminders") << "gone" << "user";
}

void TestStatusActions::reminderSentElsewhereIsAskedFirst()
{
    QFETCH(QString, how);
    QFETCH(QString, typeCompte);
    MainCalendar *screen = open(typeCompte);
    QVERIFY(screen);
    CaseHoraire reminder = appointment(QStringLiteral("900"));
    reminder.typeCase = QStringLiteral("-98");
    if (how == QLatin1String("marked")) {
        // The animal "77", read again, comes back with its reminder marked sent.
        answerAnimalsReadAgain(m_responder, {QStringLiteral("77")});
    } else if (how == QLatin1String("gone")) {
        m_responder.forget(kAppointmentsByIds);
        // The re-read of the reminder entries comes back empty.
        answerAppointmentsReadAgain(m_responder, QList<CaseHoraire>{});
    } else {
        // A first full send from this desk. Clearing the recorded requests afterwards keeps the
        // memory of the sent text.
        screen->statusActions().rappelItem(reminder, kReminderSend);
        QVERIFY(waitForScript(kRappel));
        QVERIFY(serviceRequestsSettle());
        QCOMPARE(m_responder.requestsFor(kSms).size(), 1);
        m_responder.clear();
    }
    screen->statusActions().rappelItem(reminder, kReminderSend);
    QTRY_VERIFY(openDialog(screen) && labelText(openDialog(screen), QStringLiteral("dialogTitle"))
                                          == QStringLiteral("Message texte déjà envoyé"));
    QVERIFY(alertOnTop(screen));
    // Every row reads the animal exactly once, with only the license and the animal id.
    QCOMPARE(m_responder.requestsFor(kAnimalById).size(), 1);
    QCOMPARE(m_responder.requestsFor(kAnimalById).first().fields,
             (FormFields{{"license", "KEY"}, {"idAnimal", "77"}}));
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("non")));
    QVERIFY(serviceRequestsSettle());
    // "non" sends neither a text nor a reminder mark. The reminders are still shown again, as
    // stored.
    QVERIFY(m_responder.requestsFor(kSms).isEmpty());
    QVERIFY(m_responder.requestsFor(kRappel).isEmpty());
    // The reminders are shown as stored.
    QVERIFY(reloadCount() >= 1);
}

// "Soins terminés" whose text is cut after it reached the service: "a peut-être
// été envoyé", "OK", "Soins terminés" again: asked first, not a second text at once.
void TestStatusActions::textOfUnknownOutcomeIsAskedAbout_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("how");
    // Three items times four failures: twelve rows, named like "Sms conf., cut".
    for (const char *item : {"Sms conf.", "Soins terminés", "Envoyer Rappel"}) {
        for (const char *how : {"cut", "500", "504", "hung"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(item), QString::fromUtf8(how))))
                << QString::fromUtf8(item) << QString::fromUtf8(how);
    }
}

void TestStatusActions::textOfUnknownOutcomeIsAskedAbout()
{
    QFETCH(QString, item);
    QFETCH(QString, how);
    // Set before open() so the screen starts against this service setup. The test restores the
    // default at its end.
    if (how == QLatin1String("hung"))
        m_responder.useAsService(1);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // cut and hung give no readable answer, while 500 and 504 answer "Gateway" with that status
    // code. Each of them leaves the text's fate unknown.
    CannedAnswer answer = how == QLatin1String("cut")   ? CannedAnswer::withoutReadableAnswer(QStringLiteral("cut"))
                          : how == QLatin1String("hung") ? CannedAnswer::withoutReadableAnswer(QStringLiteral("hung"))
                                                         : CannedAnswer::text("Gateway", how.toInt());
    // Only the first SMS request gets the failure, so a second text would get the default answer.
    m_responder.answerOnce(kSms, answer);
    CaseHoraire record = appointment();
    if (item == QLatin1String("Envoyer Rappel")) {
        // The reminder rows act on the reminder entry 900 instead of the appointment.
        record = appointment(QStringLiteral("900"));
        record.typeCase = QStringLiteral("-98");
    }
    const auto run = [&] {
        if (item == QLatin1String("Sms conf."))
            screen->statusActions().smsConfirmationItem(record, QStringLiteral("501"));
        else if (item == QLatin1String("Soins terminés"))
            screen->statusActions().smsSoinsTerminesItem(record, QStringLiteral("501"));
        else
            screen->statusActions().rappelItem(record, kReminderSend);
    };
    run();
    QTRY_VERIFY(!failureAlertTexts(screen).isEmpty());
    QVERIFY2(failureAlertTexts(screen).first().contains(QString::fromUtf8("a peut-être été envoyé")),
             qPrintable(failureAlertTexts(screen).first()));
    // The hung connection is closed here, so the requests can settle.
    if (how == QLatin1String("hung"))
        m_responder.hangUpUnanswered();
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder.requestsFor(kSms).size(), 1);
    // Closing the unknown-outcome alert, then pressing again, must ask first.
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("OK")));
    run();
    QTRY_VERIFY(openDialog(screen) && labelText(openDialog(screen), QStringLiteral("dialogTitle"))
                                          == QStringLiteral("Message texte déjà envoyé"));
    QVERIFY(serviceRequestsSettle());
    // Still one text: the second press stopped at the question.
    QCOMPARE(m_responder.requestsFor(kSms).size(), 1);
    m_responder.useAsService();
}

// "Soins terminés" sends status 8 whatever becomes of its text; "Sms conf."
// waits for its text.
void TestStatusActions::careFinishedWhateverBecameOfItsText_data()
{
    // The care-finished items set status 8 whatever the text's answer. The confirmation text sets
    // no status when its text is refused.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("alert");
    // The alert says the care is marked finished and then gives the text's fate. The confirmation
    // row's alert leaves out the care part.
    const QString notSent = QString::fromUtf8("Le soin est marqué terminé, mais le message texte à Éloïse Côté n'a pas "
                                              "été envoyé : error: SMS refusé");
    QTest::newRow("Soins terminés, text refused") << "Soins terminés" << "refused" << notSent;
    QTest::newRow("Soins terminés, text cut")
        << "Soins terminés" << "cut"
        << QString::fromUtf8("Le soin est marqué terminé, mais le service n'a pas répondu : le message texte à Éloïse "
                             "Côté a peut-être été envoyé. Vérifiez avant de recommencer.");
    QTest::newRow("group Soins terminés, text refused") << "group" << "refused" << notSent;
    QTest::newRow("Sms conf., text refused")
        << "Sms conf." << "refused"
        << QString::fromUtf8("Le message texte à Éloïse Côté n'a pas été envoyé : error: SMS refusé");
}

void TestStatusActions::careFinishedWhateverBecameOfItsText()
{
    QFETCH(QString, item);
    QFETCH(QString, how);
    QFETCH(QString, alert);
    MainCalendar *screen = open(QStringLiteral("admin"));
    QVERIFY(screen);
    // cut gives no readable answer. Every other row gets a refusal body on a 200.
    m_responder.answer(kSms, how == QLatin1String("cut") ? CannedAnswer::withoutReadableAnswer(QStringLiteral("cut"))
                                                         : CannedAnswer::text("error: SMS refusé"));
    if (item == QLatin1String("Sms conf.")) {
        screen->statusActions().smsConfirmationItem(appointment(), QStringLiteral("501"));
    } else if (item == QLatin1String("group")) {
        QVERIFY(screen->statusActions().groupStatusItem(QString::fromUtf8("  Soins\nterminés"), appointment(),
                                                        QStringLiteral("501;502;")));
        QVERIFY(clickButton(openDialog(screen), QStringLiteral("oui")));
    } else {
        screen->statusActions().smsSoinsTerminesItem(appointment(), QStringLiteral("501"));
    }
    QTRY_COMPARE(failureAlertTexts(screen), QStringList{alert});
    QVERIFY(serviceRequestsSettle());
    QStringList statuses;
    // Each status as "id=status". For example, the group row expects "501=8" and "502=8", and the
    // confirmation row expects none.
    for (const RecordedRequest &request : m_responder.requestsFor(kStatus))
        statuses.append(request.field("idCaseHoraire") + QLatin1Char('=') + request.field("idStatut"));
    if (item == QLatin1String("Sms conf."))
        QCOMPARE(statuses, QStringList{});
    else if (item == QLatin1String("group"))
        QCOMPARE(statuses, (QStringList{"501=8", "502=8"}));
    else
        QCOMPARE(statuses, QStringList{"501=8"});
    // After every request has ended, the same single alert is still the only one: the statuses
    // that did go added none.
    QCOMPARE(failureAlertTexts(screen), QStringList{alert});
}

// Creates the application the widgets need and runs every test slot in order.
QTEST_MAIN(TestStatusActions)
#include "tst_statusActions.moc"

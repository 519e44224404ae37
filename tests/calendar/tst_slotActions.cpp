// The slot actions of the empty-cell menu: opening and closing hours, holidays
// and day off, pause and lunch, the day note and the availability
// recalculation, their requests and what their answers do.
#include "calendar/gridPopupMenu.h"
#include "main_screen/mainCalendar.h"
#include "service/serviceClient.h"
#include "widgets/loadingOverlay.h"
#include "mainScreenFixture.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace MainScreenFixture;

namespace {

// The service scripts whose requests the responder records and answers. The reload requests are
// the fixture's kLoad.
const QString kHours = QStringLiteral("insertOuvertureFermeture.php");
const QString kDayOff = QStringLiteral("insertJourneeConge.php");
const QString kSlot = QStringLiteral("updateCaseNA_V3.php");
const QString kDispo = QStringLiteral("calculateDispo.php");

// Served at start-up so the employee list is not empty, which openScreen waits for.
const QByteArray kGroomersJson =
    R"([{"idToiletteur":"1","prenomToiletteur":"Sophie"},{"idToiletteur":"7","prenomToiletteur":"Mélanie"}])";

// Tuesday 4 June 2024.
const QDate kDay(2024, 6, 4);

// The date-time text the menu hands to the pause and lunch.
QString text(const QDateTime &dateTime)
{
    // For example, 12:00 on kDay gives "2024-06-04 12:00:00.000".
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString toastText(const QWidget *window)
{
    // Keeps the text of the last visible toast label, or empty when none shows. Tests expect empty
    // to prove a message went to an alert and not a toast.
    QString last;
    for (QLabel *label : window->findChildren<QLabel *>(QStringLiteral("toast"))) {
        if (label->isVisible())
            last = label->text();
    }
    return last;
}

} // namespace

class TestSlotActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openingAndClosingHours_data();
    void openingAndClosingHours();
    void daysOff_data();
    void daysOff();
    void hoursAnswers_data();
    void hoursAnswers();
    void unreadableHoursSendNothing();
    void pauseAndLunch_data();
    void pauseAndLunch();
    void pauseAnswerAlwaysReloads_data();
    void pauseAnswerAlwaysReloads();
    void dayNote_data();
    void dayNote();
    void calculateDispo_data();
    void calculateDispo();
    void reloadIsForTheColumnSentFor();
    void fromTheCellMenu_data();
    void fromTheCellMenu();
    void noAnswerIsToldAndLeavesNoOverlay_data();
    void noAnswerIsToldAndLeavesNoOverlay();
    void aSlotThatCannotBeShownIsSaid_data();
    void aSlotThatCannotBeShownIsSaid();

private:
    // Returns null on any failure, so tests QVERIFY it before acting.
    MainCalendar *openScreen();
    // The partial-refresh requests: "groomer date" for each, in order.
    QStringList refreshes() const;

    // Records every request by script and answers each script with the canned answer set for it.
    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
};

void TestSlotActions::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestSlotActions::init()
{
    // Start-up answers are served again for each test so that the screen opens from the same state
    // every time.
    StartupAnswers answers;
    answers.groomers = kGroomersJson;
    serveStartup(m_responder, answers);
    clearCommonStore();
    m_nav = showNavigator();
}

void TestSlotActions::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

MainCalendar *TestSlotActions::openScreen()
{
    // Waits until the session is accepted, the groomers are listed, the first load is over and the
    // parameters are there. Several actions read those parameters.
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [](const MainCalendarState &s) {
        return s.session == MainCalendarState::Session::Accepted && !s.employeeLists.ids.isEmpty()
            && !s.calendarLoadFlags.loading && s.paramApp.has_value();
    });
    if (!screen)
        return nullptr;
    // Mélanie's calendar (groomer 7), long-pressed in her calendar.
    screen->loader().onSelectToiletteuseId(QStringLiteral("7"));
    // Selecting groomer 7 starts a load; the screen is usable only after it and its requests are
    // over.
    if (!QTest::qWaitFor([&] { return !screen->state().calendarLoadFlags.loading; }, 5000)
        || !serviceRequestsSettle()) // the load's passes
        return nullptr;
    // Cleared so that requests[0] and refreshes() cover only what the test's own action sends.
    m_responder.clear();
    // Set as a long press in groomer 7's column would set it; the pause and lunch test reads it
    // back.
    screen->state().cellEmployeeId = QStringLiteral("7");
    return screen;
}

// One entry per reload, in the order sent.
QStringList TestSlotActions::refreshes() const
{
    QStringList list;
    for (const RecordedRequest &r : m_responder.requestsFor(kLoad)) {
        // A one-day reload of groomer 7 gives "7 2024-06-04"; a range from 2024-06-03 to
        // 2024-06-09 would give "7 2024-06-03..2024-06-09".
        const QString day = r.field("dateDebut") == r.field("dateFin") ? r.field("dateDebut")
                                                                       : r.field("dateDebut") + ".." + r.field("dateFin");
        list.append(r.field("idToiletteur") + QLatin1Char(' ') + day);
    }
    return list;
}

void TestSlotActions::openingAndClosingHours_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("absent");
    QTest::addColumn<QString>("hreOuverture");
    QTest::addColumn<QString>("hreFermeture");
    // Times are sent as decimal hours: 08:30 gives 8.5 and 17:00 gives 17.0.
    QTest::newRow("08:30 and 17:00") << "08:30" << "17:00" << false << "8.5" << "17.0";
    // 11:45 gives 11 + 45/60 = 11.75, and 20:20 gives 20 + 20/60, printed as 20.333333333333332.
    QTest::newRow("11:45 and 20:20") << "11:45" << "20:20" << false << "11.75" << "20.333333333333332";
    QTest::newRow("10:20 and 18:00") << "10:20" << "18:00" << false << "10.333333333333334" << "18.0";
    // Empty strings and no value at all are both sent as 9.0 and 18.0.
    QTest::newRow("empty hours") << "" << "" << false << "9.0" << "18.0";
    QTest::newRow("parameters not loaded") << "" << "" << true << "9.0" << "18.0";
}

void TestSlotActions::openingAndClosingHours()
{
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(bool, absent);
    QFETCH(QString, hreOuverture);
    QFETCH(QString, hreFermeture);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kHours, CannedAnswer::text("succes"));
    // Absent hours are passed as nullopt rather than as empty strings.
    const std::optional<QString> o = absent ? std::nullopt : std::optional<QString>(opening);
    const std::optional<QString> c = absent ? std::nullopt : std::optional<QString>(closing);
    // Only the date of the cell reaches dateJour; its time of day does not.
    screen->slotActions().addOuvertureFermeture(QDateTime(kDay, QTime(10, 0)), o, c);
    // The overlay goes up before any answer, as soon as the action is called.
    QVERIFY(screen->state().calendarLoadFlags.overlay);
    QVERIFY(m_responder.waitForRequests(1));
    const RecordedRequest request = m_responder.requests.first();
    QCOMPARE(request.script, kHours);
    // The order of the field names is part of the check.
    QCOMPARE(request.fieldNames(), (QStringList{"license", "dateJour", "hreOuverture", "hreFermeture", "idToiletteur"}));
    QCOMPARE(request.field("license"), QStringLiteral("OLDKEY")); // the key the screen was opened with
    QCOMPARE(request.field("dateJour"), QStringLiteral("2024-06-04"));
    QCOMPARE(request.field("hreOuverture"), hreOuverture);
    QCOMPARE(request.field("hreFermeture"), hreFermeture);
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("7"));
    // After success only groomer 7's one day is reloaded, and the overlay comes down after that.
    QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
}

void TestSlotActions::daysOff_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("holidays") << "-4";
    QTest::newRow("day off") << "-5";
}

void TestSlotActions::daysOff()
{
    QFETCH(QString, type);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kDayOff, CannedAnswer::text("succes"));
    // The loaded parameters' hours are passed through and sent as 8.5 and 17.0.
    screen->slotActions().addJourConge(QDateTime(kDay, QTime(15, 0)), screen->state().paramApp->hreOuverture,
                         screen->state().paramApp->hreFermeture, type);
    QVERIFY(m_responder.waitForRequests(1));
    const RecordedRequest request = m_responder.requests.first();
    QCOMPARE(request.script, kDayOff);
    QCOMPARE(request.fieldNames(), (QStringList{"license", "dateJour", "hreOuverture", "hreFermeture",
                                                "idToiletteur", "typeCaseHoraire"}));
    QCOMPARE(request.field("license"), QStringLiteral("OLDKEY"));
    QCOMPARE(request.field("dateJour"), QStringLiteral("2024-06-04"));
    QCOMPARE(request.field("hreOuverture"), QStringLiteral("8.5"));
    QCOMPARE(request.field("hreFermeture"), QStringLiteral("17.0"));
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("7"));
    QCOMPARE(request.field("typeCaseHoraire"), type);
    QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
}

void TestSlotActions::hoursAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("toast");
    QTest::newRow("success") << QByteArray("succes") << QString();
    // The expected text puts the fixed prefix straight against the service's answer, with no
    // separator between them.
    QTest::newRow("refusal") << QByteArray("erreur: heures invalides")
                             << QStringLiteral("Erreur de sauvegardeerreur: heures invalides");
    // A 500 is no refusal of the service: the hours may have been saved, and the
    // day is shown as it now is.
    QTest::newRow("500") << QByteArray("erreur") << QString::fromUtf8(
                                "Le service a répondu par le code 500 sur l'enregistrement des heures d'ouverture : "
                                "il a peut-être été fait. Vérifiez avant de recommencer.");
}

void TestSlotActions::hoursAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, toast);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Only the "500" row answers with status 500; the others answer 200.
    m_responder.answer(kHours, CannedAnswer::text(answer, QTest::currentDataTag() == QByteArray("500") ? 500 : 200));
    screen->slotActions().addOuvertureFermeture(QDateTime(kDay, QTime(10, 0)), QStringLiteral("08:30"), QStringLiteral("17:00"));
    QVERIFY(m_responder.waitForRequests(1));
    // The overlay comes down whatever the answer.
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    // The day is reloaded after a success only; a refusal waits for "OK".
    if (toast.isEmpty()) {
        QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
        QCOMPARE(failureAlertTexts(screen), QStringList());
    } else {
        // The refusal and the 500 are both alerts on top. Only the 500 reloads the day, since the
        // hours may have been saved.
        QVERIFY(ScreenFixture::failureAlertOnTop(m_nav, toast));
        if (QTest::currentDataTag() == QByteArray("500"))
            QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
        else
            QCOMPARE(refreshes(), QStringList());
    }
    // No row leaves anything in a toast.
    QCOMPARE(toastText(m_nav), QString());
}

void TestSlotActions::unreadableHoursSendNothing()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // "8:30" lacks the leading zero, so it is rejected before any request is made.
    screen->slotActions().addOuvertureFermeture(QDateTime(kDay, QTime(10, 0)), QStringLiteral("8:30"), QStringLiteral("17:00"));
    // The action stops before sending, with nothing in flight and nothing recorded.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty());
    // Told in an alert that waits for "OK".
    QCOMPARE(failureAlertTexts(m_nav).size(), 1);
    // No overlay was left up by the rejected action.
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
}

void TestSlotActions::pauseAndLunch_data()
{
    QTest::addColumn<QTime>("cell");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("hreFin");
    QTest::newRow("pause at 12:00") << QTime(12, 0) << 30 << "-7" << "12.0" << "12.5";
    QTest::newRow("pause at 10:00") << QTime(10, 0) << 30 << "-7" << "10.0" << "10.5";
    QTest::newRow("lunch at 11:45") << QTime(11, 45) << 60 << "-3" << "11.75" << "12.75";
    QTest::newRow("lunch at 12:00") << QTime(12, 0) << 60 << "-3" << "12.0" << "13.0";
    // 10:20 gives 10 + 20/60, printed as 10.333333333333334, and 30 minutes later gives
    // 10.833333333333334.
    QTest::newRow("pause at 10:20") << QTime(10, 20) << 30 << "-7" << "10.333333333333334" << "10.833333333333334";
    // Past midnight the end goes on counting from the start's day.
    QTest::newRow("pause at 23:45") << QTime(23, 45) << 30 << "-7" << "23.75" << "24.25";
    QTest::newRow("lunch at 23:30") << QTime(23, 30) << 60 << "-3" << "23.5" << "24.5";
}

void TestSlotActions::pauseAndLunch()
{
    QFETCH(QTime, cell);
    QFETCH(int, minutes);
    QFETCH(QString, type);
    QFETCH(QString, hreDebut);
    QFETCH(QString, hreFin);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The "succes~" form with an id and a date counts as success.
    m_responder.answer(kSlot, CannedAnswer::text("succes~9~2024-06-04"));
    const QDateTime start(kDay, cell);
    // The licence key and the cell's groomer are passed in explicitly, so "OLDKEY" and "7" are
    // sent.
    screen->slotActions().updateCaseNA_v2(screen->globalLicenceKey(), text(start), text(start.addSecs(minutes * 60)), type,
                            screen->state().cellEmployeeId);
    QVERIFY(screen->state().calendarLoadFlags.overlay);
    QVERIFY(m_responder.waitForRequests(1));
    const RecordedRequest request = m_responder.requests.first();
    QCOMPARE(request.script, kSlot);
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idCaseHoraire", "dateJour", "hreDebut", "hreFin",
                                                "typeCaseHoraire", "idToiletteur", "noteRDV"}));
    QCOMPARE(request.field("license"), QStringLiteral("OLDKEY"));
    // A new pause or lunch sends idCaseHoraire "0"; the day note sends it empty.
    QCOMPARE(request.field("idCaseHoraire"), QStringLiteral("0"));
    QCOMPARE(request.field("dateJour"), QStringLiteral("2024-06-04"));
    QCOMPARE(request.field("hreDebut"), hreDebut);
    QCOMPARE(request.field("hreFin"), hreFin);
    QCOMPARE(request.field("typeCaseHoraire"), type);
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("7"));
    QCOMPARE(request.field("noteRDV"), QString());
    // field() also gives empty when the field is missing. This checks that noteRDV is really sent,
    // empty.
    QVERIFY(formValue(request.fields, QStringLiteral("noteRDV")).has_value());
    QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
}

void TestSlotActions::pauseAnswerAlwaysReloads_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("toast");
    // A success with no date after the id still reloads the day.
    QTest::newRow("success") << QByteArray("succes~9") << QString() << QString();
    QTest::newRow("refusal") << QByteArray("erreur: toiletteur inconnu")
                             << QStringLiteral("Erreur de sauvegardeerreur: toiletteur inconnu") << QString();
    // A slot already there: the duplicate's own message.
    QTest::newRow("duplicate") << QByteArray("doublon") << QString() << QStringLiteral("doublon de téléphone");
}

void TestSlotActions::pauseAnswerAlwaysReloads()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, alert);
    QFETCH(QString, toast);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kSlot, CannedAnswer::text(answer));
    // Records only the toasts raised from here on, so start-up ones do not count.
    ToastRecorder toasts;
    const QDateTime start(kDay, QTime(12, 0));
    screen->slotActions().updateCaseNA_v2(screen->globalLicenceKey(), text(start), text(start.addSecs(1800)), QStringLiteral("-7"),
                            QStringLiteral("7"));
    QVERIFY(m_responder.waitForRequests(1));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    // A refusal or a duplicate still reloads the day.
    QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"}); // reloaded, whatever the answer
    if (alert.isEmpty())
        QCOMPARE(failureAlertTexts(screen), QStringList());
    else
        QVERIFY(ScreenFixture::failureAlertOnTop(m_nav, alert)); // a refusal is said, and waits for "OK"
    // Only the duplicate row expects a toast, with its own wording.
    QCOMPARE(toasts.texts, toast.isEmpty() ? QStringList() : QStringList{toast});
}

void TestSlotActions::dayNote_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("toast");
    QTest::newRow("success") << QByteArray("succes~12~2024-06-04") << QString();
    QTest::newRow("duplicate") << QByteArray("doublon") << QStringLiteral("doublon de téléphone");
    QTest::newRow("refusal") << QByteArray("erreur") << QStringLiteral("Erreur de sauvegardeerreur");
}

void TestSlotActions::dayNote()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, toast);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kSlot, CannedAnswer::text(answer));
    // A day note is sent as hours 0 to 1 with type -99 and the note text "Note".
    screen->slotActions().addNoteJour(QDateTime(kDay, QTime(9, 15)), QStringLiteral("7"));
    QVERIFY(screen->state().calendarLoadFlags.overlay);
    QVERIFY(m_responder.waitForRequests(1));
    const RecordedRequest request = m_responder.requests.first();
    QCOMPARE(request.script, kSlot);
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idCaseHoraire", "dateJour", "hreDebut", "hreFin",
                                                "typeCaseHoraire", "idToiletteur", "noteRDV"}));
    // Unlike the hours, the day note and the recalculation send "NEWKEY", not the key the screen
    // was opened with.
    QCOMPARE(request.field("license"), QStringLiteral("NEWKEY"));
    QCOMPARE(request.field("idCaseHoraire"), QString());
    QCOMPARE(request.field("dateJour"), QStringLiteral("2024-06-04"));
    QCOMPARE(request.field("hreDebut"), QStringLiteral("0"));
    QCOMPARE(request.field("hreFin"), QStringLiteral("1"));
    QCOMPARE(request.field("typeCaseHoraire"), QStringLiteral("-99"));
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("7"));
    QCOMPARE(request.field("noteRDV"), QStringLiteral("Note"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    // A refusal waits for "OK"; a duplicate is a toast; a success reloads the day.
    QString why;
    if (toast.isEmpty())
        QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
    else
        QVERIFY2(ScreenFixture::messageIsSeen(m_nav, toast, toast.startsWith(QLatin1String("Erreur de sauvegarde")), &why),
                 qPrintable(why));
    // After a duplicate or a refusal, no reload happens even once the message has shown.
    QCOMPARE(refreshes(), toast.isEmpty() ? QStringList{"7 2024-06-04"} : QStringList());
}

void TestSlotActions::calculateDispo_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("done") << QByteArray("succes") << 200 << QString();
    // At status 200, any text without "error" counts as done, so the day is reloaded and nothing
    // is said.
    QTest::newRow("any text without error") << QByteArray("3 plages") << 200 << QString();
    // An answer with "error" at 200 is a refusal: alert, no reload.
    QTest::newRow("error") << QByteArray("error: date invalide") << 200 << QStringLiteral("error: date invalide");
    // Another status than 200 is of unknown outcome, a gateway's as much as the
    // service's: the day is shown as it now is.
    QTest::newRow("500 erreur") << QByteArray("erreur") << 500
                                << QString::fromUtf8("Le service a répondu par le code 500 sur le recalcul des "
                                                     "disponibilités : il a peut-être été fait. Vérifiez avant de "
                                                     "recommencer.");
    QTest::newRow("502, empty") << QByteArray() << 502
                                << QString::fromUtf8("Le service a répondu par le code 502 sur le recalcul des "
                                                     "disponibilités : il a peut-être été fait. Vérifiez avant de "
                                                     "recommencer.");
}

void TestSlotActions::calculateDispo()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(QString, toast);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kDispo, CannedAnswer::text(answer, status));
    screen->slotActions().calculateDispo(QStringLiteral("7"), QStringLiteral("2024-06-04"));
    // The recalculation never raises the overlay, before or after the answer.
    QVERIFY(!screen->state().calendarLoadFlags.overlay); // no overlay
    QVERIFY(m_responder.waitForRequests(1));
    const RecordedRequest request = m_responder.requests.first();
    QCOMPARE(request.script, kDispo);
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idToiletteur", "dateJour"}));
    QCOMPARE(request.field("license"), QStringLiteral("NEWKEY"));
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("7"));
    QCOMPARE(request.field("dateJour"), QStringLiteral("2024-06-04"));
    if (toast.isEmpty()) {
        QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
        QCOMPARE(failureAlertTexts(screen), QStringList());
    } else {
        QVERIFY(ScreenFixture::failureAlertOnTop(m_nav, toast)); // the refusal waits for "OK"
        // Only a status other than 200 reloads the day, since the outcome is unknown; an "error"
        // answer at 200 does not.
        if (status != 200)
            QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
        else
            QCOMPARE(refreshes(), QStringList());
    }
    QCOMPARE(toastText(m_nav), QString());
}

void TestSlotActions::reloadIsForTheColumnSentFor()
{
    // All groomers shown: the day note is sent for Mélanie's column; before its
    // answer comes, a long press in Sophie's column moves cellEmployeeId.
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Shows all groomers, as the comment above describes, and waits for that load to end before
    // the note is sent.
    screen->loader().onSelectToiletteuseId(QStringLiteral("1001"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QVERIFY(serviceRequestsSettle());
    m_responder.clear();
    CannedAnswer slow = CannedAnswer::text("succes");
    // The 300 ms delay leaves time to move cellEmployeeId while the request is pending.
    slow.delayMs = 300;
    m_responder.answer(kSlot, slow);
    screen->state().cellEmployeeId = QStringLiteral("7");
    screen->slotActions().addNoteJour(QDateTime(kDay, QTime(9, 0)), QStringLiteral("7"));
    QVERIFY(m_responder.waitForRequests(1));
    screen->state().cellEmployeeId = QStringLiteral("1");
    // The reload is still for groomer 7, the column the note was sent for, not for the current
    // value.
    QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
    // The action does not reset cellEmployeeId when its answer comes.
    QCOMPARE(screen->state().cellEmployeeId, QStringLiteral("1"));
}

void TestSlotActions::fromTheCellMenu_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("values"); // the fields after "license"
    // Labels must match the menu items exactly, line breaks and leading spaces included.
    QTest::newRow("Ouverture fermeture") << "Ouverture\nfermeture" << kHours
                                         << QStringList{"2024-06-04", "8.5", "17.0", "7"};
    QTest::newRow("Vacances") << "Vacances" << kDayOff << QStringList{"2024-06-04", "8.5", "17.0", "7", "-4"};
    QTest::newRow("Jour conge") << QString::fromUtf8("  Jour\nCongé") << kDayOff
                                << QStringList{"2024-06-04", "8.5", "17.0", "7", "-5"};
    // The cell is 10:20: a pause covers 30 minutes (10.333333333333334 to 10.833333333333334) and
    // a lunch 60 minutes (to 11.333333333333334).
    QTest::newRow("Pause") << "Pause" << kSlot << QStringList{"0", "2024-06-04", "10.333333333333334",
                                                              "10.833333333333334", "-7", "7", ""};
    QTest::newRow("Diner") << QString::fromUtf8("Dîner") << kSlot
                           << QStringList{"0", "2024-06-04", "10.333333333333334", "11.333333333333334", "-3", "7", ""};
    QTest::newRow("note du jour") << "note du jour" << kSlot
                                  << QStringList{"", "2024-06-04", "0", "1", "-99", "7", "Note"};
    // The recalculation sends the groomer before the date.
    QTest::newRow("Recalcul Dispos") << "Recalcul\n Dispos" << kDispo << QStringList{"7", "2024-06-04"};
}

void TestSlotActions::fromTheCellMenu()
{
    // As the user meets it: a long press on the empty cell of 10:20, then the item.
    QFETCH(QString, label);
    QFETCH(QString, script);
    QFETCH(QStringList, values);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(script, CannedAnswer::text("succes"));
    // A pointer position is set as a real press would leave one.
    screen->state().lastPointerPosition = QPoint(200, 200);
    screen->gestures().onLongPressCalendar(CalendarTapDetails::emptyPlace(QDateTime(kDay, QTime(10, 20))), QStringLiteral("7"));
    GridPopupMenu *menu = screen->menus().openCalendarMenu();
    QVERIFY(menu);
    // Finds the item by its exact label, or gives -1 so the next check fails.
    const qsizetype index = [&] {
        for (qsizetype i = 0; i < menu->items().size(); ++i) {
            if (menu->items().at(i).label == label)
                return i;
        }
        return qsizetype(-1);
    }();
    QVERIFY(index >= 0);
    QTest::mouseClick(menu->itemButtons().at(index), Qt::LeftButton);
    QVERIFY(m_responder.waitForRequests(1));
    const RecordedRequest request = m_responder.requests.first();
    QCOMPARE(request.script, script);
    QStringList sent;
    // Index 0 is the licence, which differs between actions, so only the later values are
    // compared.
    for (qsizetype i = 1; i < request.fields.size(); ++i)
        sent.append(request.fields.at(i).second);
    QCOMPARE(sent, values);
    QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
}

void TestSlotActions::noAnswerIsToldAndLeavesNoOverlay_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("how");
    // Five actions, each with two ways of failing, gives ten rows; the position in names matches
    // the case numbers of the switch.
    const char *names[] = {"hours", "day off", "pause", "day note", "recalculation"};
    for (int action = 0; action < 5; ++action) {
        QTest::addRow("%s, never answered", names[action]) << action << "hung";
        QTest::addRow("%s, connection cut", names[action]) << action << "cut";
    }
}

void TestSlotActions::noAnswerIsToldAndLeavesNoOverlay()
{
    QFETCH(int, action);
    QFETCH(QString, how);
    m_responder.useAsService(1);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Every script is left unanswered, so whichever one the action sends gets no readable answer.
    for (const QString &script : {kHours, kDayOff, kSlot, kDispo})
        m_responder.answer(script, CannedAnswer::withoutReadableAnswer(how));
    const QDateTime cell(kDay, QTime(12, 0));
    switch (action) {
    case 0:
        screen->slotActions().addOuvertureFermeture(cell, QStringLiteral("08:30"), QStringLiteral("17:00"));
        break;
    case 1:
        screen->slotActions().addJourConge(cell, QStringLiteral("08:30"), QStringLiteral("17:00"), QStringLiteral("-5"));
        break;
    case 2:
        screen->slotActions().updateCaseNA_v2(screen->globalLicenceKey(), text(cell), text(cell.addSecs(1800)),
                                QStringLiteral("-7"), QStringLiteral("7"));
        break;
    case 3:
        screen->slotActions().addNoteJour(cell, QStringLiteral("7"));
        break;
    // Action 4, the recalculation.
    default:
        screen->slotActions().calculateDispo(QStringLiteral("7"), QStringLiteral("2024-06-04"));
        break;
    }
    QVERIFY(m_responder.waitForRequests(1));
    // Only the four actions that raise an overlay are checked, and only when the request hangs, so
    // the overlay has to be up at this point.
    if (action < 4 && how == QLatin1String("hung"))
        QVERIFY(screen->state().calendarLoadFlags.overlay);
    // The alert says that the action may have been made, and stays until "OK".
    QTRY_VERIFY_WITH_TIMEOUT(!failureAlertTexts(screen).isEmpty(), 4000);
    // One alert, with the text that says the action may have been made.
    QCOMPARE(failureAlertTexts(screen), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    OverlayDialog *alert = openDialog(screen);
    QVERIFY(alert && alert->card()->isVisible());
    // Hit-tests the centre of the alert's card: what is there must be the card or one of its
    // children, so nothing covers it.
    const QPoint centre = alert->card()->mapTo(m_nav, alert->card()->rect().center());
    QWidget *atCentre = m_nav->childAt(centre);
    QVERIFY(atCentre == alert->card() || alert->card()->isAncestorOf(atCentre));
    // The failure is not shown in a toast as well.
    QCOMPARE(toastText(m_nav), QString());
    // The action may have been made: its day is shown as it now is, and once
    // that refresh has landed no overlay is left.
    QTRY_COMPARE(refreshes(), QStringList{QStringLiteral("7 2024-06-04")});
    // Waits for every request to end, including the reload, before checking that the overlay is
    // gone.
    QVERIFY(serviceRequestsSettle());
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QVERIFY(screen->calendarOverlay() && !screen->calendarOverlay()->isActive());
    // Even after a toast's full time, the alert is still the only one and still on top.
    QVERIFY(aToastHasHadItsTime(m_nav));
    QCOMPARE(failureAlertTexts(screen), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    QVERIFY(isOnTop(alert));
    QVERIFY(clickButton(alert, QStringLiteral("OK")));
    // After OK, no alert is left.
    QTRY_COMPARE(failureAlertTexts(screen), QStringList{});
}

QTEST_MAIN(TestSlotActions)
#include "tst_slotActions.moc"

void TestSlotActions::aSlotThatCannotBeShownIsSaid_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Jour Congé") << "jourConge";
    QTest::newRow("Ouverture fermeture") << "ouvertureFermeture";
    QTest::newRow("Recalcul Dispos") << "calculateDispo";
}

void TestSlotActions::aSlotThatCannotBeShownIsSaid()
{
    // The day comes back with the slot the action wrote, without its note: the
    // slot cannot be shown. The user reads so in words, the refresh button turns
    // red, and the day's appointment stays.
    QFETCH(QString, action);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kHours, CannedAnswer::text("succes"));
    m_responder.answer(kDayOff, CannedAnswer::text("succes"));
    m_responder.answer(kDispo, CannedAnswer::text("succes"));
    // Serves the reload two entries: a full appointment (6958), and a slot (6959) that lacks most
    // fields, the note among them, and cannot be shown.
    m_responder.answer(kLoad, CannedAnswer::json(
        R"([{"typeCase":"1","idCaseHoraire":"6958","idClient":"51","prenomClient":"Éloïse","nomClient":"Tremblay",)"
        R"("nomAnimal":"Béluga","nomFr":"Bichon maltais","idStatut":"1","dateJour":"2024-06-04","hreDebut":"10",)"
        R"("hreFin":"11","codeSoins":"TC","codeSoinsExtras":"","descFr":"Rendez-vous","tel":"5145551234",)"
        R"("telCell":"5145551234","couleur":"#2196F3","prixFinal":"50.00","noteRDV":"","idToiletteur":"7",)"
        R"("prenomToiletteur":"Mélanie"},)"
        R"({"typeCase":"-1","idCaseHoraire":"6959","idStatut":"1","dateJour":"2024-06-04","hreDebut":"7",)"
        R"("hreFin":"8.5","descFr":"Ouverture","couleur":"#9E9E9E","idToiletteur":"7","prenomToiletteur":"Mélanie"}])"));
    // The reload answer was set after the screen opened, so no load error exists before the
    // action.
    QVERIFY(!screen->state().calendarLoadFlags.loadError);
    const QDateTime cell(kDay, QTime(10, 0));
    if (action == QLatin1String("jourConge"))
        screen->slotActions().addJourConge(cell, QStringLiteral("08:30"), QStringLiteral("17:00"), QStringLiteral("-5"));
    else if (action == QLatin1String("ouvertureFermeture"))
        screen->slotActions().addOuvertureFermeture(cell, QStringLiteral("08:30"), QStringLiteral("17:00"));
    else
        screen->slotActions().calculateDispo(QStringLiteral("7"), QStringLiteral("2024-06-04"));
    // Each of the three actions reloads groomer 7's day once.
    QTRY_COMPARE(refreshes(), QStringList{"7 2024-06-04"});
    QTRY_COMPARE(failureAlertTexts(m_nav),
                 QStringList{QString::fromUtf8("1 élément du calendrier n'a pas pu être affiché (6959 : texte incomplet).")});
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    // The refresh button's "loadError" property carries the red state.
    QVERIFY(screen->refreshButton()->property("loadError").toBool());
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    const QList<CalendarCaseHoraire> &entries = screen->state().calendarEntryListSingle;
    // The appointment from the same reload is still listed despite the bad slot.
    QVERIFY(std::any_of(entries.begin(), entries.end(),
                        [](const CalendarCaseHoraire &entry) { return entry.idCaseHoraire == QLatin1String("6958"); }));
}

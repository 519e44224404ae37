// The main screen's calendar loads and partial refreshes against a scripted web
// service: the passes and their ranges, replacing and adding, the reminders,
// the guard, the answers of a replaced load, failures, the window of a "user"
// account, and the refreshes of one or two days and groomers.
#include "calendar/calendarDayIndex.h"
#include "calendar/calendarEntries.h"
#include "calendar/calendarGestures.h"
#include "calendar/calendarLoadRange.h"
#include "calendar/calendarLoader.h"
#include "calendar/calendarNavigation.h"
#include "calendar/calendarView.h"
#include "main_screen/mainCalendar.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "platform/localStore.h"
#include "service/serviceClient.h"
#include "widgets/navigation.h"
#include "mainScreenFixture.h"
#include "yearOfAppointments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>
#include <QTest>

// Registering the enum as a metatype lets passes_data declare a CalendarViewType column and passes
// read it with QFETCH. Without it, addColumn<CalendarViewType> does not compile.
Q_DECLARE_METATYPE(CalendarViewType)

using namespace MainScreenFixture;

namespace {

// Nothing of the program in flight and no conversion running: what the loader
// would do with the answers it had, it has done.
bool loaderSettled(MainCalendar *screen)
{
    // Both counts must be zero before a test compares lists or request totals. Until then, an
    // answer still on the wire or a conversion still on a worker could change the entries or ask
    // for another pass after the test has read them.
    return serviceRequestsInFlight() == 0 && screen->loader().conversionsRunning() == 0;
}

// These are Monday to Wednesday of the week that holds the clock date fixed in init (2024-05-15).
// Tests use them both as the records' dateJour and as refresh bounds, so the strings must stay in
// ISO form.
const QString kMonday = QStringLiteral("2024-05-13");
const QString kTuesday = QStringLiteral("2024-05-14");
const QString kWednesday = QStringLiteral("2024-05-15");

// The statuses answer served at start-up. Status "3" carries "#4CAF50", which the group tests
// expect back as QRgb(0xFF4CAF50): the same colour with full alpha.
const QByteArray kStatuses =
    R"([{"idStatut":"1","statut":"Inscrit","couleur":"#2196F3"},{"idStatut":"3","statut":"Confirmé","couleur":"#4CAF50"},)"
    R"({"idStatut":"101","statut":"Groupe","couleur":"#673AB7"},{"idStatut":"102","statut":"Groupe client","couleur":"#3F51B5"}])";

// record reads this array at the groomer id, so only ids 0 to 3 have a name. The tests use 1 to 3
// for the three columns, in that order.
const char *const kGroomerNames[] = {"", "Sophie", "Mélanie", "Julien"};

// A record as the service writes it.
QJsonObject record(const QString &id, const QString &type, const QString &date, double start, double end,
                   int groomer = 1, const QString &status = QStringLiteral("1"))
{
    // Every field is written as a text, as the service sends it. Hours go through QString::number,
    // so 10 becomes "10" and 8.5 becomes "8.5". idClient is "5" before the id ("A" gives "5A").
    // noteRDV is "Note de " before the id, which is the text the day-note test reads back as the
    // note's eventName.
    return QJsonObject{{"typeCase", type},
                       {"idCaseHoraire", id},
                       {"idClient", QString(QStringLiteral("5") + id)},
                       {"prenomClient", "Éloïse"},
                       {"nomClient", "Tremblay"},
                       {"nomAnimal", "Béluga"},
                       {"nomFr", "Bichon maltais"},
                       {"idStatut", status},
                       {"dateJour", date},
                       {"hreDebut", QString::number(start)},
                       {"hreFin", QString::number(end)},
                       {"codeSoins", "TC"},
                       {"codeSoinsExtras", ""},
                       {"descFr", "Rendez-vous"},
                       {"tel", "5145551234"},
                       {"telCell", "5145551234"},
                       {"couleur", "#2196F3"},
                       {"prixFinal", "50.00"},
                       {"noteRDV", QString(QStringLiteral("Note de ") + id)},
                       {"idToiletteur", QString::number(groomer)},
                       {"prenomToiletteur", QString::fromUtf8(kGroomerNames[groomer])}};
}

QJsonObject appointment(const QString &id, const QString &date, double start = 10, int groomer = 1)
{
    // The record has type "1", lasts exactly one hour and keeps the default status "1". For
    // example, appointment("B", kTuesday, 9) runs from 9 to 10 for Sophie (groomer 1).
    return record(id, QStringLiteral("1"), date, start, start + 1, groomer);
}

QJsonObject dayNote(const QString &id, const QString &date, int groomer)
{
    // A day note is type "-99" from 8.5 to 9 with an empty status. dayNotesOfAllGroomersMode finds
    // notes by that type. The tests assert that in all-groomers mode a note shows in every column,
    // not only its groomer's.
    return record(id, QStringLiteral("-99"), date, 8.5, 9, groomer, QString());
}

// The array is written compact as a JSON answer. A non-zero delayMs holds the answer back, so a
// test can act while a pass waits; for example, 400 keeps the first pass open long enough to
// switch sections.
CannedAnswer answer(const QList<QJsonObject> &records, int delayMs = 0)
{
    QJsonArray array;
    for (const QJsonObject &r : records)
        array.append(r);
    CannedAnswer a = CannedAnswer::json(QJsonDocument(array).toJson(QJsonDocument::Compact));
    a.delayMs = delayMs;
    return a;
}

QStringList ids(const QList<CalendarCaseHoraire> &entries)
{
    // Ids are kept in list order. Tests compare them to check both which entries exist and where
    // each pass put them: the first pass replaces the list and later passes append.
    QStringList out;
    for (const CalendarCaseHoraire &e : entries)
        out.append(e.idCaseHoraire);
    return out;
}

// The entries of one day (by their record's day), as "id@HH:mm".
QStringList dayEntries(const QList<CalendarCaseHoraire> &entries, const QString &day)
{
    // dayEntries filters by the record's dateJour rather than by the entry's start. Both drawn
    // parts of a stay past midnight therefore count for its own day, giving "P@13 17:00" and "P@14
    // 08:00" under Monday. Entries without a record are skipped. Sorting makes the comparison
    // independent of list order.
    QStringList out;
    for (const CalendarCaseHoraire &e : entries) {
        if (e.caseHoraire && e.caseHoraire->dateJour == day)
            out.append(e.idCaseHoraire + QLatin1Char('@') + e.from.toString(QStringLiteral("dd HH:mm")));
    }
    out.sort();
    return out;
}

QString toastText(QWidget *window)
{
    // The result is the text of the QLabel named "toast" anywhere under the window, or an empty
    // string when there is none. groupsOfLateStatuses uses it to check that nothing is shown.
    const auto *toast = window->findChild<QLabel *>(QStringLiteral("toast"));
    return toast ? toast->text() : QString();
}

} // namespace

// Each test opens the main calendar in the navigator made by init and scripts answers on
// m_responder. It then starts loads or refreshes through the loader and waits on request counts
// and on the loading and overlay flags before reading the entry lists.
class TestCalendarLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void passes_data();
    void passes();
    void firstPassReplacesTheOthersAdd();
    void emptyAnswerEmptiesTheCalendar();
    void remindersSection();
    void switchingToRemindersReplacesTheRunningLoad();
    void groomerChoiceWhileALoadRuns();
    void viewChangeWhileALoadRuns_data();
    void viewChangeWhileALoadRuns();
    void answersOfAReplacedLoadAreDropped();
    void failedPassesEndTheLoadInTheErrorState_data();
    void failedPassesEndTheLoadInTheErrorState();
    void failedShownPassKeepsTheErrorAndAddsNothing_data();
    void failedShownPassKeepsTheErrorAndAddsNothing();
    void recordsLeftOutAreCountedOnce();
    void recordLeftOutIsNamed_data();
    void recordLeftOutIsNamed();
    void groupsOfLateStatuses_data();
    void groupsOfLateStatuses();
    void lateStatusesAskNothingAgain_data();
    void lateStatusesAskNothingAgain();
    void userAccountWindow();
    void allGroomersColumnsShowTheirEntries();
    void allGroomersColumnsWidenTheirHoursTogether();

    void intervalRefreshReplacesOneDay();
    void refreshOfAStayPastMidnight_data();
    void refreshOfAStayPastMidnight();
    void moveBetweenDaysAndGroomers_data();
    void moveBetweenDaysAndGroomers();
    void moveToAnotherGroomerInSingleMode();
    void dayNotesOfAllGroomersMode();
    void failedRefreshLeavesTheCalendar();
    void refreshDuringAFullLoadIsKept();

    void conversionOfAReplacedLoadIsDropped();
    void conversionOfAClosedScreenIsDropped();
    void loadsWhileTheGlobalThreadsAreBusy();
    void aYearLoadsAsThePlainReaderReadsIt();
    void loadedListsComeWithTheirIndexes_data();
    void loadedListsComeWithTheirIndexes();

private:
    // The default session ends in "admin~KEY". userAccountWindow passes "user" in that place, and
    // its asserts show that such a session may not ask for dates before 45 days back. The "KEY"
    // part matches the license every request carries.
    MainCalendar *open(const QByteArray &session = "v~1~x~1~admin~KEY");
    // count is a running total of load requests since the responder was last cleared. After open
    // it is 3, and each full load adds 3 more; a refresh adds 1 or 2.
    bool waitForLoads(int count, int timeoutMs = 5000);
    void selectAll(MainCalendar *screen);

    // The responder is started once for the whole run. init serves the start-up answers again
    // before each test. answerOnce answers queue in the order they are asked, and answer serves
    // every later request of that kind.
    ScriptedResponder m_responder;
    // The navigator owns the screen and is deleted in cleanup. conversionOfAClosedScreenIsDropped
    // deletes it early and sets it to null, so that cleanup's delete does nothing.
    Navigator *m_nav = nullptr;
    // The toasts of the test: a centre toast lasts a second, which a loaded
    // machine can let pass before the test reads the screen.
    std::unique_ptr<ToastRecorder> m_toasts;
    QString lastToast() const { return m_toasts->texts.isEmpty() ? QString() : m_toasts->texts.last(); }
    // The newest open alert that tells a failure and waits for "OK".
    QString lastFailureAlert() const
    {
        const QStringList texts = failureAlertTexts(m_nav);
        return texts.isEmpty() ? QString() : texts.last();
    }
};

void TestCalendarLoading::initTestCase()
{
    // A failure in initTestCase stops the whole run, since no test can work without the scripted
    // service.
    QVERIFY(m_responder.start());
}

void TestCalendarLoading::init()
{
    // Each test starts from the same state: start-up answers served, the common store cleared, the
    // clock fixed, a new toast recorder and a new navigator.
    StartupAnswers answers;
    answers.session.reset(); // given as each test opens the screen
    // Opening hours run from 09:00 to 18:00. allGroomersColumnsWidenTheirHoursTogether places
    // entries at 01:30 and 23:00, outside these hours, to see the columns widen.
    answers.param = R"([{"hreOuverture":"09:00","hreFermeture":"18:00"}])";
    answers.statut = kStatuses;
    answers.invoices.reset();
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    clearCommonStore();
    // Every expected date in the tests is counted from this moment. The window of one groomer
    // starts 45 days back (2024-03-31), that of all groomers 15 days back (2024-04-30), and the
    // shown week runs 2024-05-12 to 2024-05-18.
    Clock::setNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    m_toasts = std::make_unique<ToastRecorder>();
    m_nav = showNavigator(QSize(1100, 760));
}

void TestCalendarLoading::cleanup()
{
    // Deleting the navigator deletes the screen and whatever it still holds. Resetting the clock
    // keeps the fixed date from leaking into other test classes.
    delete m_nav;
    m_nav = nullptr;
    m_toasts.reset();
    Clock::reset();
}

MainCalendar *TestCalendarLoading::open(const QByteArray &session)
{
    // The session answer is set before the screen is pushed, so the screen's start-up finds it.
    m_responder.answer(kSession, CannedAnswer::text(session));
    MainCalendar *screen = pushMainCalendar(m_nav, QStringLiteral("KEY"));
    // The first load: its three passes, then the end of the sequence.
    if (!QTest::qWaitFor([&] { return m_responder.requestsFor(kLoad).size() >= 3; }, 5000))
        return nullptr;
    if (!QTest::qWaitFor([screen] { return !screen->state().calendarLoadFlags.loading; }, 5000))
        return nullptr;
    return screen;
}

bool TestCalendarLoading::waitForLoads(int count, int timeoutMs)
{
    // The count is cumulative, so a caller that has made other requests passes before + n rather
    // than n.
    return QTest::qWaitFor([&] { return m_responder.requestsFor(kLoad).size() >= count; }, timeoutMs);
}

void TestCalendarLoading::selectAll(MainCalendar *screen)
{
    // The test counts from the current total, because selectAll is called after open and after
    // other loads. The all-groomers choice always asks three new passes.
    const qsizetype before = m_responder.requestsFor(kLoad).size();
    // "1001" is the all-groomers id; the passes_data rows named "Tous" carry it as idToiletteur.
    screen->loader().onSelectToiletteuseId(QStringLiteral("1001"));
    QVERIFY(waitForLoads(int(before) + 3));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
}

void TestCalendarLoading::passes_data()
{
    // Each row's dates list holds the bounds of the three passes in asked order: the shown range,
    // then the year after it, then the days before it. The after pass starts the day after the
    // shown range ends and ends one year later, for example 2024-05-26 to 2025-05-26. The before
    // pass runs from the window start to the day before the shown range.
    QTest::addColumn<QString>("groomer");
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("dates");
    // The clock stands at 2024-05-15 10:00: the window of one groomer starts
    // 45 days back (2024-03-31), that of all groomers 15 days back (2024-04-30).
    QTest::newRow("one groomer, week") << "Sophie" << CalendarViewType::Week << "1"
                                       << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26",
                                                      "2024-03-31", "2024-05-04"};
    QTest::newRow("one groomer, day") << "Julien" << CalendarViewType::Day << "3"
                                      << QStringList{"2024-05-12", "2024-05-18", "2024-05-19", "2025-05-19",
                                                     "2024-03-31", "2024-05-11"};
    QTest::newRow("one groomer, month") << "Sophie" << CalendarViewType::Month << "1"
                                        << QStringList{"2024-04-14", "2024-06-15", "2024-06-16", "2025-06-16",
                                                       "2024-03-31", "2024-04-13"};
    // All groomers use only the shown range itself: the week 2024-05-12 to 2024-05-18, or one day
    // each side of the day in the day view (2024-05-14 to 2024-05-16). Their before pass starts at
    // 2024-04-30.
    QTest::newRow("all groomers, week") << "Tous" << CalendarViewType::Week << "1001"
                                        << QStringList{"2024-05-12", "2024-05-18", "2024-05-19", "2025-05-19",
                                                       "2024-04-30", "2024-05-11"};
    QTest::newRow("all groomers, day") << "Tous" << CalendarViewType::Day << "1001"
                                       << QStringList{"2024-05-14", "2024-05-16", "2024-05-17", "2025-05-17",
                                                      "2024-04-30", "2024-05-13"};
}

void TestCalendarLoading::passes()
{
    QFETCH(QString, groomer);
    QFETCH(CalendarViewType, view);
    QFETCH(QString, id);
    QFETCH(QStringList, dates);
    MainCalendar *screen = open();
    QVERIFY(screen);
    // Both the state's view and the calendar control are set, so the load reads the same view the
    // control draws.
    screen->state().currentView = view;
    screen->state().calendarControl->setView(view);
    // Clearing after open drops the start-up load's three requests, so exactly the three of the
    // chosen groomer are counted below.
    m_responder.clear();
    screen->loader().onSelectToiletteuseId(id);
    QVERIFY(waitForLoads(3));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    const QList<RecordedRequest> requests = m_responder.requestsFor(kLoad);
    QCOMPARE(requests.size(), 3);
    QStringList asked;
    for (const RecordedRequest &request : requests) {
        // Field order is checked as well as the values: every pass sends license, idToiletteur,
        // dateDebut and dateFin, in that order.
        QCOMPARE(request.fieldNames(), (QStringList{"license", "idToiletteur", "dateDebut", "dateFin"}));
        QCOMPARE(request.field("license"), QStringLiteral("KEY"));
        QCOMPARE(request.field("idToiletteur"), id);
        asked << request.field("dateDebut") << request.field("dateFin");
    }
    // asked alternates start and end per pass, so it lines up with the six dates of the row.
    QCOMPARE(asked, dates);
    // A calendar load never asks for reminders; those belong to section 4 (see remindersSection).
    QVERIFY(m_responder.requestsFor(kReminders).isEmpty());
    const CalendarLoadFlags &flags = screen->state().calendarLoadFlags;
    QVERIFY(!flags.overlay);
    QVERIFY(!flags.loadError);
    // "Tous" is never stored as the groomer: the one shown before stays stored.
    QCOMPARE(LocalStore::readText(DisplayOptionKeys::idToiletteur).value,
             groomer == QLatin1String("Tous") ? QStringLiteral("1") : id);
}

void TestCalendarLoading::firstPassReplacesTheOthersAdd()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // These three answers serve the reload's requests 4, 5 and 6 in order. Each record's date lies
    // in the range of its pass: Wednesday in the shown range, 2024-06-03 in the year after,
    // 2024-04-10 in the days before.
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    m_responder.answerOnce(kLoad, answer({appointment("B", "2024-06-03")}));
    m_responder.answerOnce(kLoad, answer({appointment("C", "2024-04-10")}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // The order A, B, C shows the later passes appending to the first pass's list in the order
    // they were asked.
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A", "B", "C"}));
    QVERIFY(screen->navigation().singleCalendarView());
    QCOMPARE(screen->navigation().singleCalendarView()->dataSource()->count(), 3);
    // The next load starts again from its own first answer.
    m_responder.answerOnce(kLoad, answer({appointment("D", kWednesday)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(9));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"D"}));
    QCOMPARE(screen->navigation().singleCalendarView()->dataSource()->count(), 1);
}

void TestCalendarLoading::emptyAnswerEmptiesTheCalendar()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // Judged by the asserts below, the second argument says whether the list is replaced (true) or
    // added to (false). The single record A is converted straight from JSON.
    screen->loader().fillCalendarFromListCaseHoraire({*CaseHoraire::fromJson(appointment("A", kWednesday))}, true);
    QCOMPARE(screen->state().calendarEntryListSingle.size(), 1);
    // Adding an empty list leaves A in place.
    screen->loader().fillCalendarFromListCaseHoraire({}, false);
    QCOMPARE(screen->state().calendarEntryListSingle.size(), 1);
    // Replacing with an empty list empties both the state's list and the view's data source.
    screen->loader().fillCalendarFromListCaseHoraire({}, true);
    QVERIFY(screen->state().calendarEntryListSingle.isEmpty());
    QCOMPARE(screen->navigation().singleCalendarView()->dataSource()->count(), 0);
}

void TestCalendarLoading::remindersSection()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // A reminder is type "-98". descFr is set to "Rappel" so the expected eventName can be traced:
    // "Rappel: " followed by the animal name "Béluga" and the phone "5145551234" shown as
    // "514-555-1234", then a newline.
    QJsonObject reminder = record("R", QStringLiteral("-98"), kWednesday, 9, 9.25);
    reminder.insert("descFr", "Rappel");
    m_responder.answer(kReminders, answer({reminder}));
    // The reminders answer set just before clear still serves the load below, as the expected
    // entry R shows. Only the recorded requests are wiped.
    m_responder.clear();
    // Section 4 is the reminders section. Its load sends one request with the license alone and
    // asks the calendar service nothing.
    screen->state().mainSectionIndex = 4;
    screen->loader().calendarReload();
    QTRY_COMPARE(m_responder.requestsFor(kReminders).size(), 1);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    QCOMPARE(m_responder.requestsFor(kReminders).first().fieldNames(), (QStringList{"license"}));
    QCOMPARE(m_responder.requestsFor(kReminders).size(), 1);
    QVERIFY(m_responder.requestsFor(kLoad).isEmpty());
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"R"}));
    QCOMPARE(screen->state().calendarEntryListSingle.first().eventName,
             QStringLiteral("Rappel: Béluga 514-555-1234\n"));
}

void TestCalendarLoading::switchingToRemindersReplacesTheRunningLoad()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // A calendar load waits for its first answer...
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}, 400));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(4));
    QVERIFY(screen->state().calendarLoadFlags.loading);
    // ...when the reminders section is chosen: its load replaces it.
    m_responder.answer(kReminders, answer({record("R", QStringLiteral("-98"), kWednesday, 9, 9.25)}));
    screen->state().mainSectionIndex = 4;
    screen->loader().calendarReload();
    QTRY_COMPARE(m_responder.requestsFor(kReminders).size(), 1);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000); // the calendar's late answer has arrived, and counts for nothing
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"R"}));
    // The load total stays at 4: the replaced calendar load asked nothing after its first pass,
    // and its late answer put no entry in the list.
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 4);
    // Back to the calendar while the reminders load: the same the other way.
    m_responder.answer(kReminders, answer({record("R", QStringLiteral("-98"), kWednesday, 9, 9.25)}, 400));
    screen->loader().calendarReload();
    QTRY_VERIFY(screen->state().calendarLoadFlags.loading);
    screen->state().mainSectionIndex = 0;
    screen->loader().calendarReload();
    // Going back to the calendar asks a new set of three passes (requests 5 to 7).
    QVERIFY(waitForLoads(7));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    // The empty list shows the late reminder R was dropped, because the calendar load replaced the
    // reminders load.
    QVERIFY(screen->state().calendarEntryListSingle.isEmpty());
}

void TestCalendarLoading::groomerChoiceWhileALoadRuns()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // The first pass of the reload answers empty after 400 ms, so the load is still running while
    // the groomer is chosen below.
    m_responder.answerOnce(kLoad, answer({}, 400));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(4));
    QVERIFY(screen->state().calendarLoadFlags.loading);
    // Groomer 1 is stored first, so the check further down proves the refused choice of groomer 3
    // did not write its id.
    LocalStore::writeText(DisplayOptionKeys::idToiletteur, QStringLiteral("1"));
    // The choice made during a load is refused outright: the selected employee stays Sophie with
    // id 1.
    screen->loader().onSelectToiletteuseId(QStringLiteral("3"));
    QCOMPARE(screen->state().selectedEmployee.name, QStringLiteral("Sophie"));
    QCOMPARE(screen->state().selectedEmployee.id, QStringLiteral("1"));
    QCOMPARE(LocalStore::readText(DisplayOptionKeys::idToiletteur).value, QStringLiteral("1"));
    // A reload asked meanwhile is dropped, not queued.
    screen->loader().calendarReload();
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().calendarLoadFlags.loading, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    // Six requests means the three of open plus the three of the running reload. The refused
    // choice and the dropped reload asked nothing, and every request names groomer 1.
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 6);
    for (const RecordedRequest &request : m_responder.requestsFor(kLoad))
        QCOMPARE(request.field("idToiletteur"), QStringLiteral("1"));
}

void TestCalendarLoading::viewChangeWhileALoadRuns_data()
{
    // Each row changes the view in its own way: either through the view menu's state and control,
    // or by a tap on an empty day header of the week view.
    QTest::addColumn<bool>("headerSwitch");
    QTest::newRow("the view menu") << false;
    QTest::newRow("the header of the week view") << true;
}

void TestCalendarLoading::viewChangeWhileALoadRuns()
{
    // A change of view during a load waits for it, then loads the new view's
    // entries once: they would keep the old view's texts and grouping otherwise.
    QFETCH(bool, headerSwitch);
    MainCalendar *screen = open();
    QVERIFY(screen);
    m_responder.answerOnce(kLoad, answer({}, 400));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(4));
    QVERIFY(screen->state().calendarLoadFlags.loading);
    const qsizetype before = m_responder.requestsFor(kLoad).size();
    if (headerSwitch) {
        // A tap on an empty day header in the week view switches to the day view of that day, as
        // the compare just below checks.
        screen->gestures().onTapCalendar(
            CalendarTapDetails::emptyPlace(QDateTime(QDate(2024, 5, 15), QTime(0, 0)), CalendarElement::DayHeader),
            QStringLiteral("1"));
    } else {
        screen->state().currentView = CalendarViewType::Day;
        screen->state().calendarControl->setView(CalendarViewType::Day);
        screen->navigation().onCalendarViewChanged();
    }
    QCOMPARE(screen->state().calendarControl->view(), CalendarViewType::Day);
    // The load under way ends with all its passes, then the waiting reload makes
    // one more full load for the day view: counted in whole loads, whatever the
    // moment the view changed at.
    constexpr qsizetype kPassesPerLoad = 3;
    // This rounds the count up to a whole load, then adds one more load. With before = 4 it gives
    // (4+2)/3*3 = 6, plus 3, which is 9; before = 5 or 6 also gives 9, so the moment of the view
    // change does not matter.
    const qsizetype after = (before + kPassesPerLoad - 1) / kPassesPerLoad * kPassesPerLoad + kPassesPerLoad;
    QTRY_COMPARE_WITH_TIMEOUT(m_responder.requestsFor(kLoad).size(), after, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().calendarLoadFlags.loading, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    // The count is checked again after settling, so a second reload triggered by the first one's
    // end would show up here.
    QCOMPARE(m_responder.requestsFor(kLoad).size(), after); // once, not again and again
}

void TestCalendarLoading::answersOfAReplacedLoadAreDropped()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // The first load's second answer comes late...
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    // The second pass answers after 500 ms. After request 5 the first load is therefore still
    // waiting on it.
    m_responder.answerOnce(kLoad, answer({appointment("B", "2024-06-03")}, 500));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(5));
    QVERIFY(screen->state().calendarLoadFlags.loading);
    // ...and the periodic tick starts a new load meanwhile: the flag cleared,
    // a load from the window's start.
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    m_responder.answerOnce(kLoad, answer({appointment("B", "2024-06-03")}));
    m_responder.answerOnce(kLoad, answer({appointment("C", "2024-04-10")}));
    // The flag is cleared by hand because a load asked while another is running is dropped (see
    // groomerChoiceWhileALoadRuns). Clearing it lets the call below start a new load, as the
    // periodic tick does.
    screen->state().calendarLoadFlags.loading = false;
    screen->loader().getData_fillCaseHoraire(getDatePart(screen->state().loadWindowStart), screen->state().selectedEmployee.id);
    // The new load's three passes are requests 6 to 8. Their answers were queued behind the
    // delayed one, so they come in the order A, B, C.
    QVERIFY(waitForLoads(8));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000); // the late answer has arrived
    // The list holds B once: the old load's late copy of B was not added over the new load's list.
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A", "B", "C"}));
    // The replaced load asked for nothing more.
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 8);
}

void TestCalendarLoading::failedPassesEndTheLoadInTheErrorState_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // Four ways a pass can fail: a body that is not JSON, status 500 with an HTML page, an array
    // of texts instead of records, and a record whose id is a number instead of a text.
    QTest::newRow("not JSON") << QByteArray("Erreur SQL") << 200;
    QTest::newRow("status 500") << QByteArray("<html>Erreur interne</html>") << 500;
    QTest::newRow("an array of texts") << QByteArray(R"(["a"])") << 200;
    QTest::newRow("a value that is not a text") << QByteArray(R"([{"idCaseHoraire":5}])") << 200;
}

void TestCalendarLoading::failedPassesEndTheLoadInTheErrorState()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    MainCalendar *screen = open();
    QVERIFY(screen);
    screen->loader().fillCalendarFromListCaseHoraire({*CaseHoraire::fromJson(appointment("A", kWednesday))}, true);
    // The bad answer serves every request. The total below still stops at 4, because after a
    // failed first pass the other two passes are never asked.
    m_responder.answer(kLoad, status == 500 ? CannedAnswer::json(body, 500) : CannedAnswer::json(body));
    screen->loader().calendarReload();
    // The pass of the shown period failed: the passes that add to it do not go.
    QVERIFY(waitForLoads(4));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    const CalendarLoadFlags &flags = screen->state().calendarLoadFlags;
    QVERIFY(flags.loadError);
    QVERIFY(!flags.overlay);
    // Another status than 200 says the action and the status, then the service's text.
    QCOMPARE(lastFailureAlert(), status == 500 ? QString::fromUtf8("Le chargement du calendrier a échoué (code 500) : ")
                                                     + QString::fromUtf8(body).simplified()
                                               : QStringLiteral("Calendrier non chargé : réponse illisible du service."));
    // A failed pass changes no entry.
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A"}));
    // The sequence is over: the refresh button's reload runs.
    m_responder.answer(kLoad, CannedAnswer::json("[]"));
    // After the failure the next reload is not dropped: it asks three passes (requests 5 to 7),
    // answers "[]" and clears the error flag.
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(7));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QVERIFY(!screen->state().calendarLoadFlags.loadError);
}

void TestCalendarLoading::failedShownPassKeepsTheErrorAndAddsNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // Status 500 is served as text, and the unreadable row as JSON, so both failure paths of the
    // shown pass are covered.
    QTest::newRow("status 500") << QByteArray("erreur") << 500;
    QTest::newRow("unreadable") << QByteArray("Erreur SQL") << 200;
}

void TestCalendarLoading::failedShownPassKeepsTheErrorAndAddsNothing()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    MainCalendar *screen = open();
    QVERIFY(screen);
    // A load of the three passes: the shown week, the days after, the days before.
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    m_responder.answerOnce(kLoad, answer({appointment("E", "2024-06-04")}));
    m_responder.answerOnce(kLoad, answer({}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A", "E"}));
    QVERIFY(!screen->state().calendarLoadFlags.loadError);
    // The shown week fails; the later passes would answer.
    m_responder.answerOnce(kLoad, status == 500 ? CannedAnswer::text(body, 500) : CannedAnswer::json(body));
    m_responder.answerOnce(kLoad, answer({appointment("E", "2024-06-04")}));
    m_responder.answerOnce(kLoad, answer({}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(7));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    // The error stays, and no entry shows twice.
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A", "E"}));
    // Seven requests: the failed shown pass stopped the load, so the queued answer with E was
    // never used and E does not show twice.
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 7);
    // A later load whose shown week answers clears it.
    m_responder.answer(kLoad, answer({}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(10));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loadError);
}

void TestCalendarLoading::recordsLeftOutAreCountedOnce()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // B has an unreadable colour, C has unreadable hours, and D in the second pass has an empty
    // colour. All three are left out, and the message counts them across the whole load.
    QJsonObject badColour = appointment("B", kWednesday, 11);
    badColour.insert("couleur", "bleu");
    QJsonObject badTime = appointment("C", kWednesday, 12);
    badTime.insert("hreDebut", "midi");
    QJsonObject late = appointment("D", "2024-06-03");
    late.insert("couleur", "");
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday), badColour, badTime}));
    m_responder.answerOnce(kLoad, answer({late, appointment("E", "2024-06-04")}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A", "E"}));
    // One message for the whole load, in words, and the refresh button in its error look.
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    // A single message covers the whole load: the count 3 takes in all three records left out, and
    // B is named as the first one, with its reason.
    QCOMPARE(lastFailureAlert(),
             QString::fromUtf8("3 éléments du calendrier n'ont pas pu être affichés (le premier, B : couleur illisible)."));
}

void TestCalendarLoading::recordLeftOutIsNamed_data()
{
    // Each row makes one field of record "6959" unreadable and expects the alert to name the
    // record and the reason.
    QTest::addColumn<QString>("field"); // the field of record "6959" made unreadable
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("toast");
    QTest::newRow("colour") << "couleur" << "bleu"
                            << QString::fromUtf8("1 élément du calendrier n'a pas pu être affiché (6959 : couleur illisible).");
    QTest::newRow("hours") << "hreFin" << "midi"
                           << QString::fromUtf8("1 élément du calendrier n'a pas pu être affiché (6959 : heures illisibles).");
    QTest::newRow("kind") << "typeCase" << "rdv"
                          << QString::fromUtf8("1 élément du calendrier n'a pas pu être affiché (6959 : type illisible).");
    // In this row the record has no id at all, and its type is made unreadable. The alert then
    // says "sans numéro" in place of the id.
    QTest::newRow("no id") << "idCaseHoraire" << ""
                           << QString::fromUtf8("1 élément du calendrier n'a pas pu être affiché (sans numéro : type illisible).");
}

void TestCalendarLoading::recordLeftOutIsNamed()
{
    // The message names the record left out and why, as a load's and a
    // refresh's do (the conversion outside a load says it at once).
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, toast);
    MainCalendar *screen = open();
    QVERIFY(screen);
    QJsonObject bad = appointment("6959", kWednesday, 11);
    // Removing the id alone would leave a readable record. The type is spoiled too, so the record
    // is really left out.
    if (field == QLatin1String("idCaseHoraire")) {
        bad.remove(field);
        bad.insert("typeCase", "rdv");
    } else {
        bad.insert(field, value);
    }
    // Converting directly, outside a load, replaces the list with A alone and raises the alert at
    // once.
    screen->loader().fillCalendarFromListCaseHoraire(
        {*CaseHoraire::fromJson(appointment("A", kWednesday)), *CaseHoraire::fromJson(bad)}, true);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), QStringList{"A"});
    QCOMPARE(lastFailureAlert(), toast);
    QVERIFY(screen->state().calendarLoadFlags.loadError);
}

void TestCalendarLoading::groupsOfLateStatuses_data()
{
    QTest::addColumn<QByteArray>("statuses"); // the statuses' answer, after the first load
    QTest::addColumn<QRgb>("colour");         // the group's colour in the end
    QTest::addColumn<QString>("toast");
    // 0xFF4CAF50 is status 3's "#4CAF50" from kStatuses with full alpha. When the statuses are
    // refused, the groups keep kGroupFallbackColour and the alert says so.
    QTest::newRow("statuses after the groomers") << kStatuses << QRgb(0xFF4CAF50) << QString();
    QTest::newRow("statuses refused") << QByteArray("Erreur SQL") << kGroupFallbackColour
                                      << QString::fromUtf8("Des groupes sont affichés sans la couleur de leur statut.");
}

void TestCalendarLoading::groupsOfLateStatuses()
{
    // Three appointments of status 3 for three clients start together in the
    // week view with grouping on; the statuses answer after the first load.
    QFETCH(QByteArray, statuses);
    QFETCH(QRgb, colour);
    QFETCH(QString, toast);
    // Grouping is turned on in the store before the screen opens, so the week view's first load
    // already groups.
    LocalStore::writeBool(DisplayOptionKeys::groupRdvWeek, true);
    CannedAnswer late = CannedAnswer::json(statuses);
    // The statuses answer is held under the name "statuses" until release. The first load is
    // therefore converted without status colours.
    late.held = QStringLiteral("statuses");
    m_responder.answer(kStatut, late);
    QList<QJsonObject> group;
    for (const char *id : {"G1", "G2", "G3"})
        group.append(record(QString::fromLatin1(id), QStringLiteral("1"), kWednesday, 10, 11, 1, QStringLiteral("3")));
    // Every pass answers the same three records, and groupColours gathers the colours in a set, so
    // each colour counts once.
    m_responder.answer(kLoad, answer(group)); // every pass
    MainCalendar *screen = open();
    QVERIFY(screen);
    const auto groupEntry = [screen]() -> std::optional<CalendarCaseHoraire> {
        for (const CalendarCaseHoraire &entry : screen->state().calendarEntryListSingle) {
            if (entry.typeCase == CalendarEntryKind::group)
                return entry;
        }
        return std::nullopt;
    };
    // The colours of the group entries, each once.
    const auto groupColours = [screen] {
        QSet<QRgb> colours;
        for (const CalendarCaseHoraire &entry : screen->state().calendarEntryListSingle) {
            if (entry.typeCase == CalendarEntryKind::group)
                colours.insert(entry.background.rgba());
        }
        return colours;
    };
    // The first load was converted without the statuses.
    QVERIFY(screen->state().statuses.isEmpty());
    QVERIFY(groupEntry());
    // The group's id is its members' ids, each followed by ";".
    QCOMPARE(groupEntry()->idCaseHoraire, QStringLiteral("G1;G2;G3;"));
    // The test waits until the statuses request is actually held, so that release has something to
    // let go.
    QTRY_VERIFY_WITH_TIMEOUT(m_responder.heldCount(QStringLiteral("statuses")) == 1, 3000);
    m_responder.release(QStringLiteral("statuses"));
    if (toast.isEmpty()) {
        // The groups are made again with the statuses' colours.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->state().statuses.isEmpty(), 5000);
        // QTRY is used because the groups are made again after the statuses arrive, on a later
        // turn of the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(groupColours(), QSet<QRgb>{colour}, 5000);
        QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
        QCOMPARE(groupColours(), QSet<QRgb>{colour});
        QVERIFY(toastText(m_nav).isEmpty());
    } else {
        // No colour to give: the screen says so.
        QTRY_COMPARE_WITH_TIMEOUT(failureAlertTexts(m_nav), QStringList{toast}, 5000);
        QCOMPARE(groupColours(), QSet<QRgb>{colour});
    }
}

void TestCalendarLoading::lateStatusesAskNothingAgain_data()
{
    // The steps of a start-up, in order: the statuses' answer, the answer of a
    // pass (put in place before the next step), that answer held in its
    // conversion on the worker, and that conversion let go.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("statuses first") << QStringList{"statuses", "pass 0", "pass 1", "pass 2"};
    QTest::newRow("after the first pass") << QStringList{"pass 0", "statuses", "pass 1", "pass 2"};
    QTest::newRow("after the second pass") << QStringList{"pass 0", "pass 1", "statuses", "pass 2"};
    QTest::newRow("after the load") << QStringList{"pass 0", "pass 1", "pass 2", "statuses"};
    QTest::newRow("while the first pass converts")
        << QStringList{"pass 0 converting", "statuses", "converted", "pass 1", "pass 2"};
    QTest::newRow("while the last pass converts")
        << QStringList{"pass 0", "pass 1", "pass 2 converting", "statuses", "converted"};
}

void TestCalendarLoading::lateStatusesAskNothingAgain()
{
    // Each pass of the first load brings a group of three appointments of
    // status 3, in the week view with grouping on; the statuses answer at each
    // point of the load. The groups received before them take their colour when
    // they come, and the start asks each pass once.
    QFETCH(QStringList, steps);
    LocalStore::writeBool(DisplayOptionKeys::groupRdvWeek, true);
    // The statuses answer is held until its step in the row, and each pass's answer is held under
    // the name "pass N".
    CannedAnswer statuses = CannedAnswer::json(kStatuses);
    statuses.held = QStringLiteral("statuses");
    m_responder.answer(kStatut, statuses);
    // Each pass's group lies in that pass's range: Wednesday in the shown week, 2024-06-03 in the
    // year after, 2024-04-10 in the days before.
    const QStringList days{kWednesday, QStringLiteral("2024-06-03"), QStringLiteral("2024-04-10")};
    QStringList groups; // the ids of each pass's group entry
    for (int pass = 0; pass < 3; ++pass) {
        QList<QJsonObject> group;
        // This local list of ids hides the helper function of the same name inside the loop. It
        // collects ids such as "P0G1;P0G2;P0G3;".
        QString ids;
        for (int i = 1; i <= 3; ++i) {
            const QString id = QStringLiteral("P%1G%2").arg(pass).arg(i);
            group.append(record(id, QStringLiteral("1"), days.at(pass), 10, 11, 1, QStringLiteral("3")));
            ids += id + QLatin1Char(';');
        }
        groups.append(ids);
        CannedAnswer held = answer(group);
        held.held = QStringLiteral("pass %1").arg(pass);
        m_responder.answerOnce(kLoad, held);
    }
    m_responder.answer(kSession, CannedAnswer::text("v~1~x~1~admin~KEY"));
    int loadsAsked = 0;
    // The hook connects before the screen starts, so the first load's request signal is counted
    // too.
    MainCalendar *screen = pushMainCalendar(m_nav, QStringLiteral("KEY"), [&loadsAsked](MainCalendar *screen) {
        QObject::connect(screen, &MainCalendar::calendarLoadRequested, screen, [&loadsAsked] { ++loadsAsked; });
    });
    QThreadPool pool;
    // One worker thread means a blocking task queued first makes the conversion wait.
    // conversionsRunning can then be watched at 1.
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    screen->loader().setConversionPool(&pool);
    // Releasing four permits is more than the single blocking task any row starts, so waitForDone
    // cannot hang. The pool is then detached from the loader before this local pool is destroyed.
    const auto cleanup = qScopeGuard([&] {
        gate.release(4);
        pool.waitForDone();
        screen->loader().setConversionPool(nullptr);
    });
    const auto entryOf = [screen](const QString &ids) -> std::optional<CalendarCaseHoraire> {
        for (const CalendarCaseHoraire &entry : screen->state().calendarEntryListSingle) {
            if (entry.idCaseHoraire == ids)
                return entry;
        }
        return std::nullopt;
    };
    int converting = -1;
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("statuses")) {
            QTRY_VERIFY(m_responder.heldCount(step) == 1);
            m_responder.release(step);
            QTRY_VERIFY(!screen->state().statuses.isEmpty());
        } else if (step == QLatin1String("converted")) {
            gate.release();
            QTRY_VERIFY(entryOf(groups.at(converting)));
        } else {
            // mid(5, 1) is the digit after "pass ", so "pass 2 converting" gives 2. left(6) gives
            // "pass 2", the held answer's name.
            const int pass = step.mid(5, 1).toInt();
            const QString name = step.left(6);
            if (step.endsWith(QLatin1String("converting"))) {
                pool.start([&gate] { gate.acquire(); });
                converting = pass;
            }
            QTRY_VERIFY2(m_responder.heldCount(name) == 1, qPrintable(name));
            m_responder.release(name);
            // While the conversion waits on the gate, no group entry can exist yet. The test
            // therefore checks only that one conversion is running.
            if (converting == pass)
                QTRY_COMPARE(screen->loader().conversionsRunning(), 1);
            else
                QTRY_VERIFY2(entryOf(groups.at(pass)), qPrintable(name));
        }
    }
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading && screen->loader().conversionsRunning() == 0);
    // Events still queued are delivered, so a second load request emitted late would be counted
    // below.
    QCoreApplication::processEvents();
    // One load, its three passes.
    QCOMPARE(loadsAsked, 1);
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 3);
    QVERIFY(!screen->state().calendarLoadFlags.loading);
    // Every group in the colour of status 3, whenever its answer came.
    for (const QString &ids : std::as_const(groups)) {
        const std::optional<CalendarCaseHoraire> group = entryOf(ids);
        QVERIFY2(group, qPrintable(ids));
        QCOMPARE(group->background.rgba(), QRgb(0xFF4CAF50));
    }
    QCOMPARE(m_toasts->texts, QStringList{});
}

void TestCalendarLoading::userAccountWindow()
{
    MainCalendar *screen = open("v~1~x~1~user~KEY");
    QVERIFY(screen);
    // Dates are compared as ISO texts, which sort the same way as the dates, so >= works on the
    // request fields.
    const QString earliest = QStringLiteral("2024-03-31"); // 45 days before 2024-05-15
    // A week long before the window: nothing older than its start is asked.
    screen->state().calendarControl->setDisplayDate(QDateTime(QDate(2023, 11, 8), QTime(0, 0)));
    screen->state().lastTappedDate = QDateTime(QDate(2023, 11, 8), QTime(0, 0));
    screen->loader().calendarReload();
    // The week and the days before it are refused: only the year after is asked,
    // and the screen says why the week stays empty.
    QVERIFY(waitForLoads(4));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    // Four requests: the three of open plus one. The week and the days before it are not asked at
    // all, and only the year after, clamped to start at the window start, goes out.
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 4);
    for (const RecordedRequest &request : m_responder.requestsFor(kLoad)) {
        QVERIFY2(request.field("dateDebut") >= earliest, qPrintable(request.field("dateDebut")));
        QVERIFY2(request.field("dateDebut") <= request.field("dateFin"), qPrintable(request.field("dateDebut")));
    }
    QCOMPARE(lastFailureAlert(), QString::fromUtf8(kRangeRefusedText));
    // A refresh of a day before it asks nothing; one across it, from its start.
    const qsizetype before = m_responder.requestsFor(kLoad).size();
    // Both days of this refresh lie before the window, so no request goes out and the overlay
    // clears without an answer.
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("000"), QStringLiteral("2024-02-01"),
                                               QStringLiteral("2024-02-01"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("000"), QStringLiteral("2024-03-01"),
                                               QStringLiteral("2024-04-02"));
    QVERIFY(waitForLoads(int(before) + 1));
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    QCOMPARE(m_responder.requestsFor(kLoad).size(), before + 1);
    // The refresh from 2024-03-01 to 2024-04-02 is asked from 2024-03-31, the window start.
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("dateDebut"), earliest);
}

void TestCalendarLoading::allGroomersColumnsShowTheirEntries()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // This one answer serves the first pass of the all-groomers load. N is Sophie's day note; S, M
    // and J each belong to one groomer.
    m_responder.answerOnce(kLoad, answer({dayNote("N", kMonday, 1), appointment("S", kMonday, 10, 1),
                                          appointment("M", kMonday, 10, 2), appointment("J", kTuesday, 9, 3)}));
    selectAll(screen);
    const MainCalendarState &s = screen->state();
    // Columns 0 to 2 hold groomers 1 to 3. Sophie's day note N shows in every column, so each
    // column has two entries.
    QCOMPARE(s.calendarEntryListPerEmployee.size(), 3);
    QCOMPARE(ids(s.calendarEntryListPerEmployee.at(0)), (QStringList{"N", "S"}));
    QCOMPARE(ids(s.calendarEntryListPerEmployee.at(1)), (QStringList{"N", "M"}));
    QCOMPARE(ids(s.calendarEntryListPerEmployee.at(2)), (QStringList{"N", "J"}));
    const QList<CalendarView *> views = screen->navigation().columnCalendarViews();
    QCOMPARE(views.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(views.at(i)->isVisible());
        QCOMPARE(views.at(i)->dataSource()->count(), 2);
        // All three column views share the state's calendar control, and getCalendarView(i)
        // returns each view's parent widget.
        QCOMPARE(views.at(i)->controller(), s.calendarControl);
        QCOMPARE(screen->navigation().getCalendarView(i), views.at(i)->parentWidget());
    }
    QVERIFY(!screen->navigation().singleCalendarView()->isVisible());
    // An index past the last column gives null.
    QCOMPARE(screen->navigation().getCalendarView(3), nullptr);
    // The column's name, as plain text.
    const auto *name = screen->navigation().getCalendarView(1)->findChild<QLabel *>(QStringLiteral("calendarColumnName"));
    QCOMPARE(name->text(), QString::fromUtf8("Mélanie"));
    // The plain-text format makes a name show exactly as written, with no rich-text parsing.
    QCOMPARE(name->textFormat(), Qt::PlainText);
    // A groomer left out of "Toiletteurs à afficher" takes no room.
    screen->state().shownEmployees.remove(QStringLiteral("2")); // Mélanie, by her id
    screen->redraw();
    QVERIFY(!screen->navigation().getCalendarView(1)->isVisible());
    QVERIFY(screen->navigation().getCalendarView(0)->isVisible());
}

// An appointment at 01:30 in one column: every column shows the hours from
// 01:00, on one time scale, and the appointment is drawn where its time is.
void TestCalendarLoading::allGroomersColumnsWidenTheirHoursTogether()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // M at 1.5 (01:30) and J at 23 (to 24) lie outside the 09:00–18:00 hours. Every column has to
    // widen to 01:00 and to the end of the day.
    m_responder.answerOnce(kLoad, answer({appointment("S", kMonday, 10, 1), appointment("M", kMonday, 1.5, 2),
                                          appointment("J", kTuesday, 23, 3)}));
    selectAll(screen);
    const QList<CalendarView *> views = screen->navigation().columnCalendarViews();
    QCOMPARE(views.size(), 3);
    const QDateTime early = QDateTime(QDate::fromString(kMonday, Qt::ISODate), QTime(1, 0));
    const QDateTime late = QDateTime(QDate::fromString(kTuesday, Qt::ISODate), QTime(23, 30));
    // QTRY waits for the columns to lay out their widened hours before the checks below.
    QTRY_VERIFY(!views.at(0)->cellRect(CalendarElement::TimeSlot, early).isEmpty());
    for (CalendarView *view : views) {
        QVERIFY(!view->cellRect(CalendarElement::TimeSlot, early).isEmpty());
        QVERIFY(!view->cellRect(CalendarElement::TimeSlot, late).isEmpty());
        // The same time lies at the same height in every column, so all three use one time scale.
        QCOMPARE(view->cellRect(CalendarElement::TimeSlot, early).top(),
                 views.at(0)->cellRect(CalendarElement::TimeSlot, early).top());
        QCOMPARE(view->cellRect(CalendarElement::TimeSlot, late).top(),
                 views.at(0)->cellRect(CalendarElement::TimeSlot, late).top());
    }
    // M is the only entry of Mélanie's column, so index 0 is M. A hit test at its centre finds it,
    // which shows it is drawn at its own time.
    const QRectF m = views.at(1)->entryRect(0);
    QVERIFY(!m.isEmpty());
    QCOMPARE(views.at(1)->hitTest(m.center()).entries, QList<int>{0});
    QVERIFY(!views.at(2)->entryRect(0).isEmpty());
}

void TestCalendarLoading::intervalRefreshReplacesOneDay()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    m_responder.answerOnce(kLoad, answer({appointment("A", kMonday), appointment("B", kTuesday, 9),
                                          appointment("C", kTuesday, 11), appointment("D", kWednesday)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // A status change on C: Tuesday is asked again and its entries replaced.
    QJsonObject changed = appointment("C", kTuesday, 11);
    changed.insert("couleur", "#4CAF50");
    // The refreshed Tuesday keeps B and changes C's colour to "#4CAF50".
    m_responder.answerOnce(kLoad, answer({appointment("B", kTuesday, 9), changed}));
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("C"), kTuesday, kTuesday);
    // A refresh raises the overlay at once, before any answer, not the loading flag.
    QVERIFY(screen->state().calendarLoadFlags.overlay);
    QVERIFY(waitForLoads(7));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    const RecordedRequest request = m_responder.requestsFor(kLoad).last();
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("1"));
    QCOMPARE(request.field("dateDebut"), kTuesday);
    QCOMPARE(request.field("dateFin"), kTuesday);
    const QList<CalendarCaseHoraire> &list = screen->state().calendarEntryListSingle;
    // Tuesday's old entries are removed and the refreshed ones appended at the end, which gives A,
    // D, B, C.
    QCOMPARE(ids(list), (QStringList{"A", "D", "B", "C"}));
    QCOMPARE(list.last().background, QColor(0xFF4CAF50));
    QCOMPARE(screen->navigation().singleCalendarView()->dataSource()->count(), 4);
    // A slot action's refresh: "000" matches no entry, only the day is cleaned.
    m_responder.answerOnce(kLoad, answer({}));
    // The empty answer for Monday removes A, since "000" matches no entry.
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("000"), kMonday, kMonday);
    QVERIFY(waitForLoads(8));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"D", "B", "C"}));
}

void TestCalendarLoading::refreshOfAStayPastMidnight_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("askedDays");
    QTest::addColumn<QList<QList<QJsonObject>>>("answers");
    // The stay P runs from Monday 17:00 to Tuesday 10:00.
    const QJsonObject stay = record("P", QStringLiteral("1"), kMonday, 17, 34);
    QTest::newRow("its own day") << kMonday << QStringList{kMonday} << QList<QList<QJsonObject>>{{stay}};
    // Its part of Tuesday tapped: its own day is asked too.
    QTest::newRow("the day it ends") << kTuesday << QStringList{kTuesday, kMonday}
                                     << QList<QList<QJsonObject>>{{appointment("B", kTuesday, 13)}, {stay}};
}

void TestCalendarLoading::refreshOfAStayPastMidnight()
{
    QFETCH(QString, day);
    QFETCH(QStringList, askedDays);
    QFETCH(QList<QList<QJsonObject>>, answers);
    MainCalendar *screen = open();
    QVERIFY(screen);
    const QJsonObject stay = record("P", QStringLiteral("1"), kMonday, 17, 34);
    m_responder.answerOnce(kLoad, answer({stay, appointment("B", kTuesday, 13)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    const QStringList before = dayEntries(screen->state().calendarEntryListSingle, kMonday)
        + dayEntries(screen->state().calendarEntryListSingle, kTuesday);
    // P is drawn as two entries, both carrying Monday's record. The Tuesday part starts at 08:00,
    // and B keeps its 13:00.
    QCOMPARE(before, (QStringList{"P@13 17:00", "P@14 08:00", "B@14 13:00"}));
    for (const QList<QJsonObject> &records : answers)
        m_responder.answerOnce(kLoad, answer(records));
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("P"), day, day);
    QVERIFY(waitForLoads(6 + int(askedDays.size())));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    QStringList asked;
    // mid(6) skips the three requests of open and the three of the reload.
    for (const RecordedRequest &request : m_responder.requestsFor(kLoad).mid(6))
        asked.append(request.field("dateDebut"));
    QCOMPARE(asked, askedDays);
    // Neither part lost nor doubled.
    const QStringList after = dayEntries(screen->state().calendarEntryListSingle, kMonday)
        + dayEntries(screen->state().calendarEntryListSingle, kTuesday);
    QCOMPARE(after, before);
}

void TestCalendarLoading::moveBetweenDaysAndGroomers_data()
{
    QTest::addColumn<int>("toGroomer");
    QTest::addColumn<QString>("toDay");
    QTest::addColumn<int>("requests");
    // The appointment X of Sophie (1) on Monday is moved by its editor.
    QTest::newRow("saved without moving") << 1 << kMonday << 1;
    QTest::newRow("to Tuesday") << 1 << kTuesday << 2;
    QTest::newRow("to Mélanie, same day") << 2 << kMonday << 2;
    QTest::newRow("to Mélanie on Tuesday") << 2 << kTuesday << 2;
}

void TestCalendarLoading::moveBetweenDaysAndGroomers()
{
    QFETCH(int, toGroomer);
    QFETCH(QString, toDay);
    QFETCH(int, requests);
    MainCalendar *screen = open();
    QVERIFY(screen);
    // Two entries of each groomer on each of the three days.
    QList<QJsonObject> week;
    for (int g = 1; g <= 3; ++g) {
        for (const QString &day : {kMonday, kTuesday, kWednesday}) {
            // Ids are the groomer digit, the day of the month and a or b. Groomer 1 on Monday
            // gives "113a" at 9:00 and "113b" at 14:00.
            week.append(appointment(QStringLiteral("%1%2a").arg(g).arg(day.right(2)), day, 9, g));
            week.append(appointment(QStringLiteral("%1%2b").arg(g).arg(day.right(2)), day, 14, g));
        }
    }
    week.append(appointment("X", kMonday, 11, 1));
    m_responder.answerOnce(kLoad, answer(week));
    selectAll(screen);
    const auto snapshot = [screen] {
        QHash<QString, QStringList> columnDays;
        const MainCalendarState &s = screen->state();
        for (int c = 0; c < 3; ++c) {
            for (const QString &day : {kMonday, kTuesday, kWednesday})
                columnDays.insert(QString::number(c + 1) + day, dayEntries(s.calendarEntryListPerEmployee.at(c), day));
        }
        return columnDays;
    };
    const QHash<QString, QStringList> before = snapshot();

    // What the service holds after the move.
    QList<QJsonObject> left, reached;
    for (const QJsonObject &r : std::as_const(week)) {
        if (r.value("idCaseHoraire") == QLatin1String("X"))
            continue;
        if (r.value("idToiletteur") == QLatin1String("1") && r.value("dateJour") == kMonday)
            left.append(r);
        if (r.value("idToiletteur") == QString::number(toGroomer) && r.value("dateJour") == toDay)
            reached.append(r);
    }
    // The moved X starts at 15.5, so it shows as "X@DD 15:30" on the day it reaches.
    const QJsonObject moved = appointment("X", toDay, 15.5, toGroomer);
    // With a single request, the moved X belongs to Sophie's Monday answer. Otherwise it comes
    // back with the answer of the column-day it reached.
    if (requests == 1) {
        left.append(moved);
    } else {
        reached.append(moved);
    }
    m_responder.answerOnce(kLoad, answer(left));
    m_responder.answerOnce(kLoad, answer(reached));
    screen->state().cellEmployeeId = QStringLiteral("1"); // the column tapped
    const qsizetype asked = m_responder.requestsFor(kLoad).size();
    // The arguments are the entry id, the day it left, the day it reached and the groomer it
    // reached. The first request always refreshes the tapped column's Monday.
    screen->loader().smartRefreshCalendarByDateDistinct(QStringLiteral("X"), kMonday, toDay, QString::number(toGroomer));
    QVERIFY(waitForLoads(int(asked) + requests));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    const QList<RecordedRequest> made = m_responder.requestsFor(kLoad).mid(asked);
    QCOMPARE(made.size(), requests);
    QCOMPARE(made.at(0).field("idToiletteur"), QStringLiteral("1"));
    QCOMPARE(made.at(0).field("dateDebut"), kMonday);
    QCOMPARE(made.at(0).field("dateFin"), kMonday);
    if (requests == 2) {
        QCOMPARE(made.at(1).field("idToiletteur"), QString::number(toGroomer));
        QCOMPARE(made.at(1).field("dateDebut"), toDay);
    }

    // Exactly the two column-days changed; X stands once, where it went.
    const QHash<QString, QStringList> after = snapshot();
    const QString from = QStringLiteral("1") + kMonday;
    const QString to = QString::number(toGroomer) + toDay;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == from || it.key() == to)
            continue;
        QCOMPARE(after.value(it.key()), it.value());
    }
    QStringList expectedFrom = before.value(from);
    expectedFrom.removeIf([](const QString &e) { return e.startsWith(QLatin1String("X@")); });
    // When X stays on the same column-day, the expected list starts from Monday without X, so X
    // ends up there only once, at its new time.
    QStringList expectedTo = from == to ? expectedFrom : before.value(to);
    expectedTo.append(QStringLiteral("X@%1 15:30").arg(toDay.right(2)));
    expectedTo.sort();
    if (from != to)
        QCOMPARE(after.value(from), expectedFrom);
    QCOMPARE(after.value(to), expectedTo);
}

void TestCalendarLoading::moveToAnotherGroomerInSingleMode()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    m_responder.answerOnce(kLoad, answer({appointment("A", kMonday, 9), appointment("X", kMonday, 11)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // X goes to Mélanie on Tuesday: Monday is refreshed, X leaves Sophie's
    // calendar, and Mélanie's records of Tuesday are not shown.
    m_responder.answerOnce(kLoad, answer({appointment("A", kMonday, 9)}));
    m_responder.answerOnce(kLoad, answer({appointment("X", kTuesday, 11, 2), appointment("M", kTuesday, 9, 2)}));
    screen->loader().smartRefreshCalendarByDateDistinct(QStringLiteral("X"), kMonday, kTuesday, QStringLiteral("2"));
    QVERIFY(waitForLoads(8));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QCOMPARE(m_responder.requestsFor(kLoad).at(6).field("idToiletteur"), QStringLiteral("1"));
    QCOMPARE(m_responder.requestsFor(kLoad).at(7).field("idToiletteur"), QStringLiteral("2"));
    // Only A is left: X is gone from Monday, and Mélanie's Tuesday records are not added to the
    // one-groomer list.
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A"}));
}

void TestCalendarLoading::dayNotesOfAllGroomersMode()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    m_responder.answerOnce(kLoad, answer({dayNote("N1", kMonday, 1), dayNote("N2", kMonday, 2),
                                          appointment("S", kMonday, 10, 1), appointment("M", kMonday, 10, 2)}));
    selectAll(screen);
    const auto notes = [screen](int column) {
        QStringList out;
        for (const CalendarCaseHoraire &e : screen->state().calendarEntryListPerEmployee.at(column)) {
            // Notes are found by the type "-99" and listed as id=eventName, sorted so every column
            // compares equal.
            if (e.typeCase == QLatin1String("-99"))
                out.append(e.idCaseHoraire + QLatin1Char('=') + e.eventName);
        }
        out.sort();
        return out;
    };
    for (int c = 0; c < 3; ++c)
        QCOMPARE(notes(c), (QStringList{"N1=Note de N1", "N2=Note de N2"}));
    // Sophie's Monday refreshed with her note changed: in every column, her
    // note once with its new text; Mélanie's note left alone.
    QJsonObject changed = dayNote("N1", kMonday, 1);
    changed.insert("noteRDV", "Livraison à 9 h");
    m_responder.answerOnce(kLoad, answer({changed, appointment("S", kMonday, 10, 1)}));
    screen->state().cellEmployeeId = QStringLiteral("1");
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("S"), kMonday, kMonday);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    // The test waits on the last column first, then checks all three, so that every column is
    // known to take the new note text.
    QTRY_COMPARE(notes(2), (QStringList{QString::fromUtf8("N1=Livraison à 9 h"), "N2=Note de N2"}));
    for (int c = 0; c < 3; ++c)
        QCOMPARE(notes(c), (QStringList{QString::fromUtf8("N1=Livraison à 9 h"), "N2=Note de N2"}));
    // Her note deleted: it goes from every column.
    m_responder.answerOnce(kLoad, answer({appointment("S", kMonday, 10, 1)}));
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("S"), kMonday, kMonday);
    QTRY_COMPARE(notes(1), (QStringList{"N2=Note de N2"}));
    for (int c = 0; c < 3; ++c)
        QCOMPARE(notes(c), (QStringList{"N2=Note de N2"}));
    QCOMPARE(ids(screen->state().calendarEntryListPerEmployee.at(1)), (QStringList{"N2", "M"}));
}

void TestCalendarLoading::failedRefreshLeavesTheCalendar()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    m_responder.answerOnce(kLoad, answer({appointment("A", kMonday), appointment("B", kTuesday)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // The first request answers, the second fails: nothing changes.
    m_responder.answerOnce(kLoad, answer({}));
    m_responder.answerOnce(kLoad, CannedAnswer::text("Erreur", 500));
    screen->loader().smartRefreshCalendarByDateDistinct(QStringLiteral("A"), kMonday, kTuesday, QStringLiteral("1"));
    QVERIFY(waitForLoads(8));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A", "B"}));
    // It says so, and the refresh button stays red until a load succeeds.
    QCOMPARE(lastFailureAlert(), QString::fromUtf8("L'actualisation du calendrier a échoué (code 500) : Erreur"));
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    m_responder.answerOnce(kLoad, answer({appointment("A", kMonday)}));
    // A successful partial refresh afterwards leaves the error flag set; only the full reload
    // below clears it.
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("A"), kMonday, kMonday);
    QVERIFY(waitForLoads(9));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QVERIFY(screen->state().calendarLoadFlags.loadError);
    screen->loader().calendarReload();
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loadError);
    // In all-groomers mode, a groomer without a column: nothing is asked.
    selectAll(screen);
    qsizetype asked = m_responder.requestsFor(kLoad).size();
    // Groomer 9 has no column in all-groomers mode. The refresh asks nothing and never raises the
    // overlay.
    screen->state().cellEmployeeId = QStringLiteral("9");
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("A"), kMonday, kMonday);
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    QCOMPARE(m_responder.requestsFor(kLoad).size(), asked);
    // A paste from a groomer without a column to Mélanie: her day is refreshed.
    screen->loader().smartRefreshCalendarByDateDistinct(QStringLiteral("A"), kMonday, kTuesday, QStringLiteral("2"),
                                                        QStringLiteral("9"));
    QVERIFY(waitForLoads(int(asked) + 1));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    QCOMPARE(m_responder.requestsFor(kLoad).size(), asked + 1);
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("idToiletteur"), QStringLiteral("2"));
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("dateDebut"), kTuesday);
}

void TestCalendarLoading::refreshDuringAFullLoadIsKept()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // The second pass (the year ahead, which holds 2024-06-03) answers late with
    // what the service held before a change on that day.
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    // This is the load's second pass, answered after 500 ms with F in its old colour and G.
    m_responder.answerOnce(kLoad, answer({appointment("F", "2024-06-03"), appointment("G", "2024-06-04")}, 500));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(5));
    // The change's refresh answers first.
    QJsonObject changed = appointment("F", "2024-06-03");
    changed.insert("couleur", "#4CAF50");
    // This answer serves the refresh's request, number 6, which answers before the delayed second
    // pass.
    m_responder.answerOnce(kLoad, answer({changed}));
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("F"), QStringLiteral("2024-06-03"),
                                               QStringLiteral("2024-06-03"));
    QVERIFY(waitForLoads(6));
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().calendarLoadFlags.loading, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    const QList<CalendarCaseHoraire> &list = screen->state().calendarEntryListSingle;
    // G from the late pass is added, but its old F is not put back over the refreshed green F. The
    // order A, G, F follows.
    QCOMPARE(ids(list), (QStringList{"A", "G", "F"}));
    QCOMPARE(list.at(2).background, QColor(0xFF4CAF50));
}

// The answers are converted off the interface thread: the result of a load
// that a newer one replaced while it was converted changes nothing, and its
// sequence asks nothing more.
void TestCalendarLoading::conversionOfAReplacedLoadIsDropped()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // One worker, held until the gate opens.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    // The blocking task goes on the only worker before the pool is handed to the loader, so the
    // first pass's conversion waits and the count stays at 1.
    pool.start([&gate] { gate.acquire(); });
    screen->loader().setConversionPool(&pool);

    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(4));
    QTRY_COMPARE(screen->loader().conversionsRunning(), 1);
    // The reminders section replaces the load while its answer waits.
    m_responder.answer(kReminders, answer({record("R", QStringLiteral("-98"), kWednesday, 9, 9.25)}));
    screen->state().mainSectionIndex = 4;
    screen->loader().calendarReload();
    // The reminders answer queues its own conversion behind the first, making two, and the loading
    // flag stays set meanwhile.
    QTRY_COMPARE(screen->loader().conversionsRunning(), 2);
    QVERIFY(screen->state().calendarLoadFlags.loading);

    gate.release();
    QTRY_COMPARE(screen->loader().conversionsRunning(), 0);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"R"}));
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);
    // The replaced calendar load's finished conversion asked for no second pass: the total stays
    // at 4.
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 4);
    QCOMPARE(m_responder.requestsFor(kReminders).size(), 1);
    // The pool is detached before this local pool is destroyed at the end of the test.
    screen->loader().setConversionPool(nullptr);
}

// The screen closes while an answer is converted: the result goes nowhere.
void TestCalendarLoading::conversionOfAClosedScreenIsDropped()
{
    // The pool is declared before the screen, so it outlives the screen that is deleted below.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    MainCalendar *screen = open();
    QVERIFY(screen);
    pool.start([&gate] { gate.acquire(); });
    screen->loader().setConversionPool(&pool);
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(4));
    QTRY_COMPARE(screen->loader().conversionsRunning(), 1);
    // Deleting the navigator deletes the screen while its conversion is still waiting on the gate.
    delete m_nav; // the screen with it
    m_nav = nullptr;
    gate.release();
    QVERIFY(pool.waitForDone(5000));
    // Delivering queued events gives the finished conversion a chance to reach the deleted screen.
    // No further pass is asked, so the total stays at 4.
    QCoreApplication::processEvents();
    QCOMPARE(m_responder.requestsFor(kLoad).size(), 4);
}

// The answers are converted on the program's own workers: with every thread of
// the global pool held, a load still ends. (Qt's painting hands parts of large
// fills to that pool and waits for them: the window stays hidden meanwhile.)
void TestCalendarLoading::loadsWhileTheGlobalThreadsAreBusy()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    // The window is hidden so that painting does not wait on the global pool the test is about to
    // block.
    m_nav->hide();
    QThreadPool *global = QThreadPool::globalInstance();
    QSemaphore gate;
    const int threads = global->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        global->start([&gate] { gate.acquire(); });
    // The guard releases every blocked thread and waits for them, even when a check fails, so
    // later tests get the global pool back.
    const auto releaseGate = qScopeGuard([&gate, threads, global] {
        gate.release(threads);
        global->waitForDone();
    });
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(4));
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().calendarLoadFlags.loading, 5000);
    QCOMPARE(ids(screen->state().calendarEntryListSingle), (QStringList{"A"}));
}

// A year of 8 groomers loaded through the loader gives the entries the plain
// reader's records convert into.
void TestCalendarLoading::aYearLoadsAsThePlainReaderReadsIt()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    const YearOfAppointments::Year year = YearOfAppointments::write();
    m_responder.answerOnce(kLoad, CannedAnswer::json(year.json));
    // The rules are taken from the loader, so the plain conversion below uses the same ones as the
    // load.
    const CalendarEntryRules rules = screen->loader().calendarEntryRules();
    screen->loader().calendarReload();
    // A year's answer is 30 MB: on a busy machine its passes take a while.
    QVERIFY(waitForLoads(6, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().calendarLoadFlags.loading, 20000);

    // The answer is built as the service would send it: status 200, an HTML content type, and the
    // body as both bytes and text.
    ServiceAnswer plainAnswer;
    plainAnswer.answered = true;
    plainAnswer.status = 200;
    plainAnswer.contentType = "text/html; charset=UTF-8";
    plainAnswer.body = year.json;
    plainAnswer.text = QString::fromUtf8(year.json);
    // StatusCheck::Any lets the plain reader parse the records without judging the status.
    const std::optional<QList<CaseHoraire>> records = recordListAnswer<CaseHoraire>(plainAnswer, StatusCheck::Any);
    QVERIFY(records);
    const CalendarConversion expected =
        convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(*records), rules);
    const QList<CalendarCaseHoraire> &shown = screen->state().calendarEntryListSingle;
    // The size check makes sure the year really loaded before the entries are compared one by one,
    // in the same order.
    QVERIFY(shown.size() > 25000);
    QCOMPARE(shown.size(), expected.single.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].idCaseHoraire, expected.single[i].idCaseHoraire);
        QCOMPARE(shown[i].eventName, expected.single[i].eventName);
        QCOMPARE(shown[i].from, expected.single[i].from);
        QCOMPARE(shown[i].to, expected.single[i].to);
        QCOMPARE(shown[i].background, expected.single[i].background);
        QCOMPARE(shown[i].isAllDay, expected.single[i].isAllDay);
        QVERIFY(shown[i].caseHoraire && *shown[i].caseHoraire == *expected.single[i].caseHoraire);
    }
}

void TestCalendarLoading::loadedListsComeWithTheirIndexes_data()
{
    QTest::addColumn<bool>("allGroomers");
    QTest::newRow("one groomer") << false;
    QTest::newRow("all groomers") << true;
}

// The lists of a full load come with their day indexes, made where the answers
// are converted: each indexes its list as the calendar would, and the calendars
// show the entries where they lie. A partial refresh changes the lists in place:
// the indexes go, and the calendars index the lists again.
void TestCalendarLoading::loadedListsComeWithTheirIndexes()
{
    QFETCH(bool, allGroomers);
    MainCalendar *screen = open();
    QVERIFY(screen);
    if (allGroomers)
        selectAll(screen);
    const qsizetype before = m_responder.requestsFor(kLoad).size();
    // These answers serve the shown range, the year after and the days before. The dates of every
    // record fall between 2024-05-01 and 2024-06-04.
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday, 10, 1), dayNote("N", kTuesday, 2),
                                          appointment("B", kWednesday, 13, 2)}));
    m_responder.answerOnce(kLoad, answer({appointment("C", "2024-06-03", 9, 3), appointment("D", "2024-06-04", 9, 1)}));
    m_responder.answerOnce(kLoad, answer({appointment("E", "2024-05-01", 11, 1)}));
    screen->loader().calendarReload();
    QVERIFY(waitForLoads(int(before) + 3));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTRY_VERIFY_WITH_TIMEOUT(loaderSettled(screen), 15000);

    const MainCalendarState &state = screen->state();
    const auto indexesAsTheCalendarWould = [](const CalendarListIndex &ready, const QList<CalendarCaseHoraire> &list) {
        // indexes(list) must first say that the ready index belongs to this very list. A fresh
        // index is then built over the list as the calendar would build it, and compared span by
        // span and day by day from 2024-04-01 to 2024-07-01, which covers every record's date.
        if (!ready.indexes(list))
            return false;
        CalendarDayIndex own;
        const CalendarCaseHoraireDataSource source(list);
        own.rebuild(&source);
        if (own.count() != ready.index->count())
            return false;
        for (int i = 0; i < own.count(); ++i) {
            const CalendarDayIndex::Span a = own.span(i);
            const CalendarDayIndex::Span b = ready.index->span(i);
            if (a.firstDay != b.firstDay || a.lastDay != b.lastDay || a.startSecond != b.startSecond
                || a.endSecond != b.endSecond || a.allDay != b.allDay || a.valid != b.valid)
                return false;
        }
        for (QDate day(2024, 4, 1); day <= QDate(2024, 7, 1); day = day.addDays(1)) {
            if (own.timedOn(day) != ready.index->timedOn(day) || own.allDayOn(day) != ready.index->allDayOn(day))
                return false;
        }
        return true;
    };
    QList<CalendarView *> views;
    QList<const QList<CalendarCaseHoraire> *> lists;
    if (allGroomers) {
        QCOMPARE(state.calendarEntryListPerEmployee.size(), 3);
        QCOMPARE(state.calendarDayIndexPerEmployee.size(), 3);
        for (qsizetype c = 0; c < 3; ++c) {
            QVERIFY(indexesAsTheCalendarWould(state.calendarDayIndexPerEmployee.at(c),
                                              state.calendarEntryListPerEmployee.at(c)));
            lists.append(&state.calendarEntryListPerEmployee.at(c));
        }
        // Sophie's column holds her A, D and E, plus Mélanie's day note N, which shows in every
        // column.
        QCOMPARE(ids(state.calendarEntryListPerEmployee.at(0)), (QStringList{"A", "N", "D", "E"}));
        views = screen->navigation().columnCalendarViews();
    } else {
        QVERIFY(indexesAsTheCalendarWould(state.calendarDayIndexSingle, state.calendarEntryListSingle));
        // The one-groomer list holds all six records, in pass order.
        QCOMPARE(ids(state.calendarEntryListSingle), (QStringList{"A", "N", "B", "C", "D", "E"}));
        lists.append(&state.calendarEntryListSingle);
        views.append(screen->navigation().singleCalendarView());
    }
    QCOMPARE(views.size(), lists.size());
    // Wednesday's appointments where the calendars draw them.
    const auto shownAt = [](CalendarView *view, const QList<CalendarCaseHoraire> &list, const QString &id) {
        // Each id is looked up in the list first. Its drawn rectangle must not be empty, and a hit
        // test at its centre must return the same index.
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).idCaseHoraire != id)
                continue;
            const QRectF rect = view->entryRect(i);
            return !rect.isEmpty() && view->hitTest(rect.center()).entries.contains(i);
        }
        return false;
    };
    QVERIFY(shownAt(views.first(), *lists.first(), QStringLiteral("A")));

    // A refresh of Wednesday: A moves to 11:00.
    m_responder.answerOnce(kLoad, answer({appointment("A", kWednesday, 11, 1)}));
    // The fourth argument gives groomer 1 for the refresh of Wednesday in both rows.
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("A"), kWednesday, kWednesday,
                                                        QStringLiteral("1"));
    QVERIFY(waitForLoads(int(before) + 4));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    const QList<CalendarCaseHoraire> &first = *lists.first();
    // The refresh changes the list in place, so the ready index no longer claims to match it.
    // value(0) gives an empty index when the list of indexes is empty.
    QVERIFY(!(allGroomers ? state.calendarDayIndexPerEmployee.value(0) : state.calendarDayIndexSingle).indexes(first));
    QVERIFY(shownAt(views.first(), first, QStringLiteral("A")));
    for (int i = 0; i < first.size(); ++i) {
        if (first.at(i).idCaseHoraire == QLatin1String("A")) {
            QCOMPARE(first.at(i).from.time(), QTime(11, 0));
            // The view indexes the changed list itself and draws A at its new hour, 11:00.
            QCOMPARE(views.first()->hitTest(views.first()->entryRect(i).center()).dateTime.time().hour(), 11);
        }
    }
}

// QTEST_MAIN makes the main function. The moc include is needed because the class with Q_OBJECT is
// defined in this file.
QTEST_MAIN(TestCalendarLoading)
#include "tst_calendarLoading.moc"

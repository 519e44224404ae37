// Taps and long presses on the calendar: the gesture state machine, the weekday
// toast and the details bar.
#include "calendarGesturesFixture.h"

#include "calendar/calendarView.h"
#include "platform/platform.h"
#include "utils/utils.h"
#include "widgets/notificationBar.h"

#include <QSignalSpy>
#include <QToolButton>

using namespace Gestures;

namespace {

// One scripted tap for sequences(). The kind chooses between an empty-place tap and an entry tap.
// The employee is the column handed to the handler, and it is compared with cellEmployeeId after
// every tap.
struct Step
{
    enum Kind { TapEmpty, TapEntry };
    Kind kind = TapEmpty;
    QDateTime date;
    QString employee = QStringLiteral("1");
    QString entryType;
    QString entryId;
    // An empty-place tap acts on this element: MonthCell and DayHeader rows switch the view, while
    // TimeSlot rows go through the two-tap logic.
    CalendarElement element = CalendarElement::TimeSlot;
};

Step tapAt(const QDateTime &date, const QString &employee = QStringLiteral("1"),
           CalendarElement element = CalendarElement::TimeSlot)
{
    // Only the date, the column and the element are set here; the entry kind and id stay empty.
    Step s;
    s.date = date;
    s.employee = employee;
    s.element = element;
    return s;
}

// A tap on an entry of that kind and id (starting at 14:30), reported at `date`.
Step tapEntry(const QString &type, const QString &id, const QDateTime &date = {},
              const QString &employee = QStringLiteral("1"))
{
    // When the date is left invalid, the expected editor rows still carry the entry's start,
    // 2024-03-13 14:30.
    Step s;
    s.kind = Step::TapEntry;
    s.entryType = type;
    s.entryId = id;
    s.date = date;
    s.employee = employee;
    s.element = CalendarElement::Entry;
    return s;
}

// The state a sequence must leave behind; sequences() compares each field after the last tap.
struct Expected
{
    QStringList editors;       // "opener id yyyy-MM-dd HH:mm employee" each
    QStringList loads;         // service dates of the full loads
    QDateTime windowStart;
    // True means no first tap is waiting. previousTapEmployee is compared only when this is false.
    bool previousTapEmpty = true;
    QString previousTapEmployee;
    QString alert;             // title of the alert shown, or ""
    // Compared with both the state's current view and the calendar control's view.
    CalendarViewType view = CalendarViewType::Week;
    QDateTime lastTappedDate;  // checked when valid
};

// Formats a request the way Expected::editors rows are written. openAnimalPage rows are formatted
// separately in sequences().
QString describe(const EditorRequest &r)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(r.opener, r.id, r.dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")), r.employeeId);
}

const QDateTime kSlot = QDateTime(QDate(2024, 3, 14), QTime(11, 0)); // tomorrow 11:00
// The start of the entries built by entryOfKind, as the expected editor rows and lastTappedDate
// checks show.
const QDateTime kEntryStart = QDateTime(QDate(2024, 3, 13), QTime(14, 30));

} // namespace

// These types travel through QTest data columns, so each must be a declared meta-type.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(CaseHoraire)
Q_DECLARE_METATYPE(CalendarViewType)
Q_DECLARE_METATYPE(Expected)

class TestCalendarTaps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sequences_data();
    void sequences();
    void windowStartFollowsTheMode_data();
    void windowStartFollowsTheMode();
    void stackedEntriesAlwaysList_data();
    void stackedEntriesAlwaysList();
    void weekdayToast_data();
    void weekdayToast();
    void detailsBarTexts_data();
    void detailsBarTexts();
    void firstTapShowsDetailsBar();
    void phoneShowsToastInsteadOfBar();
    void longPressSetsPressedEntryWithoutToast();
    void viewSignalsReachTheHandlers();

private:
    // Answers the screen's server requests; started once in initTestCase and cleared in each
    // init().
    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
    Screen m_s;
    // Created only after the first load, so it records just the toasts of the test itself.
    std::unique_ptr<ToastRecorder> m_toasts;
};

void TestCalendarTaps::initTestCase()
{
    // The responder must start once for the whole run; if it fails, every test fails here.
    qRegisterMetaType<EditorRequest>();
    QVERIFY(m_responder.start());
}

void TestCalendarTaps::init()
{
    // The clock is fixed first, so every now()-based window, such as now - 45 days, is the same in
    // the data rows and in the screen. The responder is then made the service and emptied, and it
    // answers the startup as an admin before the 1200×800 navigator opens.
    Clock::setNow(now());
    m_responder.useAsService();
    m_responder.clear();
    answerStartup(m_responder, QStringLiteral("admin"));
    m_nav = showNavigator(QSize(1200, 800));
    m_s = Screen();
    QVERIFY(open(m_nav, m_s));
    // The first load of the calendar, then a clean slate.
    QVERIFY(waitForFirstLoad(m_responder, m_s));
    // The first load of the calendar has to finish before any tap, or its window and its load
    // would mix with those of the test.
    m_toasts = std::make_unique<ToastRecorder>();
}

void TestCalendarTaps::cleanup()
{
    // The recorder goes before the navigator, and the platform and clock are reset so that a test
    // which switched to Android or moved the clock leaves no trace.
    m_toasts.reset();
    delete m_nav;
    m_nav = nullptr;
    Platform::reset();
    Clock::reset();
}

void TestCalendarTaps::sequences_data()
{
    // typeCompte is the account type, loading presets calendarLoadFlags.loading, and section
    // becomes mainSectionIndex.
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<QDateTime>("windowStart"); // invalid: as opened (now - 45 days)
    QTest::addColumn<bool>("loading");
    QTest::addColumn<int>("section");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<Expected>("expected");

    const QDateTime n = now();
    // The window start right after opening; most rows expect it left unchanged.
    const QDateTime window = n.addDays(-45);
    const auto week = CalendarViewType::Week;
    const auto day = CalendarViewType::Day;
    const auto month = CalendarViewType::Month;

    {
        // The same time tapped in two columns makes two first taps. No editor opens, and the
        // pending tap belongs to column 2.
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = QStringLiteral("2");
        QTest::newRow("same time in two columns: two first taps")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapAt(kSlot, "1"), tapAt(kSlot, "2")} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        // Two taps on the same empty slot open the appointment page with id 0, a new appointment,
        // at that slot for column 1.
        e.editors = {"openCaseHorairePage 0 2024-03-14 11:00 1"};
        QTest::newRow("second tap on an empty slot: new appointment")
            << "admin" << week << QDateTime() << false << 0 << QList<Step>{tapAt(kSlot), tapAt(kSlot)} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        // A tap 900 s (15 min) later breaks the pair, so the third tap is a first tap again.
        QTest::newRow("another time in between: first taps again")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapAt(kSlot), tapAt(kSlot.addSecs(900)), tapAt(kSlot)} << e;
    }
    {
        // For an admin, a tap at now - 60, before the window, moves the start to now - 105 and
        // loads once from that date.
        const QDateTime back = n.addDays(-60);
        Expected e;
        e.windowStart = back.addDays(-45);
        e.loads = {getDatePart(back.addDays(-45))};
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        QTest::newRow("admin 60 days back: window moves and reloads")
            << "admin" << week << QDateTime() << false << 0 << QList<Step>{tapAt(back)} << e;
    }
    {
        // A plain user tapping at now - 60 gets no load and no window move, only the alert whose
        // text is checked in sequences().
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        e.alert = QStringLiteral("Accès refusé");
        QTest::newRow("user 60 days back: the alert only")
            << "user" << week << QDateTime() << false << 0 << QList<Step>{tapAt(n.addDays(-60))} << e;
    }
    {
        // While a load is under way, even an admin's tap before the window moves nothing and loads
        // nothing.
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        QTest::newRow("a load under way: the window stays")
            << "admin" << week << QDateTime() << true << 0 << QList<Step>{tapAt(n.addDays(-60))} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        // With the start at now - 100, a tap at now - 10 brings the start forward to now - 45,
        // without loading.
        QTest::newRow("inside the window, after now - 45 days: start set to now - 45 days")
            << "admin" << week << n.addDays(-100) << false << 0 << QList<Step>{tapAt(n.addDays(-10))} << e;
    }
    {
        Expected e;
        e.windowStart = n.addDays(-100);
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        // A tap at now - 50 lies before now - 45, so the start stays at now - 100.
        QTest::newRow("inside the window, before now - 45 days: start unchanged")
            << "admin" << week << n.addDays(-100) << false << 0 << QList<Step>{tapAt(n.addDays(-50))} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.editors = {"openCaseHorairePage 0 2024-03-13 14:30 1"};
        // An entry tap followed by an empty tap at the entry's start in the same column counts as
        // a second tap, so a new appointment opens at 14:30.
        QTest::newRow("entry tap then empty tap at the same time: new appointment")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("1", "501", kEntryStart), tapAt(kEntryStart)} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "2";
        // The same two taps in different columns are two first taps; the pending one belongs to
        // column 2.
        QTest::newRow("entry tap then empty tap in another column: first tap")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("1", "501", kEntryStart, "1"), tapAt(kEntryStart, "2")} << e;
    }
    {
        // Tapping the same month cell twice switches to the day view and reloads from the
        // unchanged window start. The tapped day's midnight becomes both lastTappedDate and the
        // control's display date.
        Expected e;
        e.windowStart = window;
        e.view = day;
        e.loads = {getDatePart(window)};
        e.lastTappedDate = QDateTime(QDate(2024, 3, 20), QTime(0, 0));
        const QDateTime cell(QDate(2024, 3, 20), QTime(0, 0));
        QTest::newRow("month view, same day twice: day view and reload")
            << "admin" << month << QDateTime() << false << 0
            << QList<Step>{tapAt(cell, "1", CalendarElement::MonthCell), tapAt(cell, "1", CalendarElement::MonthCell)}
            << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.view = day;
        e.loads = {getDatePart(window)};
        e.lastTappedDate = QDateTime(QDate(2024, 3, 15), QTime(12, 0));
        // A single tap on a week header switches to the day view; the date it reports at 00:00 is
        // moved to 12:00.
        QTest::newRow("week header: day view at noon")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapAt(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), "1", CalendarElement::DayHeader)} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.view = week;
        e.loads = {getDatePart(window)};
        e.lastTappedDate = QDateTime(QDate(2024, 3, 15), QTime(12, 0));
        // In the day view, the same header tap goes back to the week view, still at noon.
        QTest::newRow("day header: week view")
            << "admin" << day << QDateTime() << false << 0
            << QList<Step>{tapAt(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), "1", CalendarElement::DayHeader)} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        // A time slot at 00:00 is told apart from a header only by its element, so it stays an
        // ordinary first tap.
        QTest::newRow("a time slot at midnight is no header")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapAt(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), "1", CalendarElement::TimeSlot)} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.editors = {"openCaseHorairePage 501 2024-03-13 14:30 1"};
        // Two taps on appointment 501 (kind "1") open its page with its own id.
        QTest::newRow("appointment: second tap opens it")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("1", "501"), tapEntry("1", "501")} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        QTest::newRow("another entry in between: first tap again")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("1", "501"), tapEntry("1", "502"), tapEntry("1", "501")} << e;
    }
    {
        // The second tap matches the id (never an empty one), the kind and the column.
        Expected e;
        e.windowStart = window;
        e.previousTapEmpty = false;
        e.previousTapEmployee = "1";
        // An entry without an id still leaves a pending first tap, but a second tap on it never
        // opens anything.
        QTest::newRow("entry without id: the first tap opens nothing")
            << "admin" << week << QDateTime() << false << 0 << QList<Step>{tapEntry("1", "")} << e;
        QTest::newRow("entry without id twice: nothing")
            << "admin" << week << QDateTime() << false << 0 << QList<Step>{tapEntry("1", ""), tapEntry("1", "")} << e;
        // The same id under kinds -3 and -99 is a different entry, so the second tap is a first
        // tap again.
        QTest::newRow("same id, another kind: first tap again")
            << "admin" << week << QDateTime() << false << 0 << QList<Step>{tapEntry("-3", "777"), tapEntry("-99", "777")}
            << e;
        // Each newRow streams a copy of e, so this change applies only to the row below.
        e.previousTapEmployee = "2";
        QTest::newRow("day note in one column, then another: first tap again")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("-99", "900", {}, "1"), tapEntry("-99", "900", {}, "2")} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        // Kind "0": the second tap opens nothing and clears the pending tap, which leaves
        // previousTapEmpty true.
        QTest::newRow("money line: second tap only forgets")
            << "admin" << week << QDateTime() << false << 0 << QList<Step>{tapEntry("0", "9"), tapEntry("0", "9")} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        // Kind -98 opens the animal page with id 77, not the entry's 9001. sequences() writes such
        // rows as opener, id and two spaces, and checks idClient "40".
        e.editors = {"openAnimalPage 77  "};
        QTest::newRow("reminder: the animal record")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("-98", "9001"), tapEntry("-98", "9001")} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        e.editors = {"openCaseHorairePage 0 2024-03-13 14:30 1"};
        // Kind -100 with id -1 opens a new appointment (id 0) at the entry's start.
        QTest::newRow("offered slot: a new appointment there")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("-100", "-1"), tapEntry("-100", "-1")} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        // Kind -3 opens openCaseNaPage with the entry's id and the tapped column, 2.
        e.editors = {"openCaseNaPage 777 2024-03-13 14:30 2"};
        QTest::newRow("lunch slot: the slot editor")
            << "admin" << week << QDateTime() << false << 0
            << QList<Step>{tapEntry("-3", "777", {}, "2"), tapEntry("-3", "777", {}, "2")} << e;
    }
    {
        Expected e;
        e.windowStart = window;
        // In section 4 the two slot taps open nothing and leave no pending tap, but each one still
        // shows its weekday toast.
        QTest::newRow("reminders section: the toast only")
            << "admin" << week << QDateTime() << false << 4 << QList<Step>{tapAt(kSlot), tapAt(kSlot)} << e;
    }
}

void TestCalendarTaps::windowStartFollowsTheMode_data()
{
    // "1001" selects the all-groomers mode, which loads from 15 days back instead of 45.
    QTest::addColumn<QString>("employeeId");
    QTest::addColumn<int>("days");
    QTest::newRow("one groomer") << "1" << 45;
    QTest::newRow("all the groomers") << "1001" << 15;
}

void TestCalendarTaps::windowStartFollowsTheMode()
{
    // A first tap on a recent day puts the window start back where the mode
    // loads from, never before what was loaded.
    QFETCH(QString, employeeId);
    QFETCH(int, days);
    MainCalendarState &state = m_s.screen->state();
    state.selectedEmployee.id = employeeId;
    // The start is preset to exactly the mode's distance, so the first tap must keep it and
    // request no load.
    state.loadWindowStart = now().addDays(-days);
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::emptyPlace(kSlot), employeeId);
    QCOMPARE(state.loadWindowStart, now().addDays(-days));
    QVERIFY(m_s.loadDates.isEmpty());
}

void TestCalendarTaps::sequences()
{
    QFETCH(QString, typeCompte);
    QFETCH(CalendarViewType, view);
    QFETCH(QDateTime, windowStart);
    QFETCH(bool, loading);
    QFETCH(int, section);
    QFETCH(QList<Step>, steps);
    QFETCH(Expected, expected);

    MainCalendarState &state = m_s.screen->state();
    state.typeCompte = typeCompte;
    // The state and the calendar control are both set, so they agree before the first tap.
    state.currentView = view;
    state.calendarControl->setView(view);
    // An invalid start keeps the one set by opening, now - 45 days.
    if (windowStart.isValid())
        state.loadWindowStart = windowStart;
    state.calendarLoadFlags.loading = loading;
    state.mainSectionIndex = section;

    for (const Step &step : steps) {
        if (step.kind == Step::TapEmpty) {
            m_s.screen->gestures().onTapCalendar(CalendarTapDetails::emptyPlace(step.date, step.element), step.employee);
        } else {
            m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entryOfKind(step.entryType, step.entryId), step.date),
                                      step.employee);
        }
        // Every tap, of either kind, records its column in cellEmployeeId.
        QCOMPARE(state.cellEmployeeId, step.employee);
    }

    QStringList editors;
    // openAnimalPage rows carry no date or column, so they are written as opener, id and two
    // spaces.
    for (const EditorRequest &r : std::as_const(m_s.editors))
        editors.append(r.opener == QLatin1String("openAnimalPage") ? QStringLiteral("%1 %2  ").arg(r.opener, r.id)
                                                                   : describe(r));
    QCOMPARE(editors, expected.editors);
    if (!m_s.editors.isEmpty() && m_s.editors.first().opener == QLatin1String("openAnimalPage"))
        QCOMPARE(m_s.editors.first().idClient, QStringLiteral("40"));
    QCOMPARE(m_s.loadDates, expected.loads);
    QCOMPARE(state.loadWindowStart, expected.windowStart);
    QCOMPARE(state.previousTap.isEmpty(), expected.previousTapEmpty);
    if (!expected.previousTapEmpty)
        QCOMPARE(state.previousTapEmployeeId, expected.previousTapEmployee);
    // openDialog gives null when no alert is open; the title is then compared as an empty string.
    OverlayDialog *alert = openDialog(m_s.screen);
    QCOMPARE(alert ? labelText(alert, QStringLiteral("dialogTitle")) : QString(), expected.alert);
    if (alert) {
        QCOMPARE(labelText(alert, QStringLiteral("dialogMessage")),
                 QStringLiteral("Vous n'avez pas les droits d'afficher les anciens RDV"));
        QCOMPARE(alert->buttons().first()->text(), QStringLiteral("fermer"));
    }
    QCOMPARE(state.currentView, expected.view);
    QCOMPARE(state.calendarControl->view(), expected.view);
    // An invalid expected date skips both checks; otherwise the control's display date must follow
    // lastTappedDate.
    if (expected.lastTappedDate.isValid()) {
        QCOMPARE(state.lastTappedDate, expected.lastTappedDate);
        QCOMPARE(state.calendarControl->displayDate(), expected.lastTappedDate);
    }
    // Every empty-place tap shows the weekday toast.
    int emptyTaps = 0;
    // Entry taps show no weekday toast, so only empty taps are counted. QTRY waits for toasts that
    // may arrive after the taps.
    for (const Step &step : steps)
        emptyTaps += step.kind == Step::TapEmpty ? 1 : 0;
    // (a newer hint takes the place of the one shown)
    QTRY_COMPARE(m_toasts->texts.size(), emptyTaps);
}

void TestCalendarTaps::stackedEntriesAlwaysList_data()
{
    QTest::addColumn<QString>("typeCase");
    // Kinds whose entry stands for several appointments at once.
    QTest::newRow("cancellations") << "-1000";
    QTest::newRow("group") << "-2000";
    QTest::newRow("client group") << "-2001";
}

void TestCalendarTaps::stackedEntriesAlwaysList()
{
    QFETCH(QString, typeCase);
    MainCalendarState &state = m_s.screen->state();
    // A details bar is open from an appointment.
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entryOfKind("1", "400")), "1");
    QVERIFY(m_s.screen->gestures().shownDetailsBar());
    // The id is a semicolon-separated list, sent as the ids field of the request.
    const CalendarCaseHoraire stack = entryOfKind(typeCase, "501;502;");
    const QString listScript = QStringLiteral("getCaseHoraireByIds.php");
    // Three taps in a row: a stacked entry never leaves a pending tap, so none of them counts as a
    // second tap.
    for (int tap = 0; tap < 3; ++tap) {
        m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(stack), "1");
        // Each tap asks for the appointments of the entry and lists them.
        QVERIFY(QTest::qWaitFor([&] { return m_responder.requestsFor(listScript).size() == tap + 1; }, 5000));
        QCOMPARE(m_responder.requestsFor(listScript).last().field("ids"), QStringLiteral("501;502;"));
        QTRY_VERIFY(m_s.screen->stackedList().listDialog());
        QVERIFY2(state.previousTap.isEmpty(), qPrintable(QString::number(tap)));
        QVERIFY(state.previousTapEmployeeId.isEmpty());
        QCOMPARE(state.detailsEntry.idCaseHoraire, QStringLiteral("501;502;"));
        QVERIFY(state.pressedEntry);
        QCOMPARE(state.pressedEntry->idCaseHoraire, QStringLiteral("501;502;"));
        QVERIFY(!m_s.screen->gestures().shownDetailsBar());
        QVERIFY(m_s.editors.isEmpty());
    }
}

void TestCalendarTaps::weekdayToast_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    // Each text is the French weekday name and the time as zero-padded HH:mm, for example 08:05.
    QTest::newRow("tuesday") << QDateTime(QDate(2024, 3, 12), QTime(14, 30)) << "mardi 14:30";
    QTest::newRow("sunday morning") << QDateTime(QDate(2024, 3, 17), QTime(8, 5)) << "dimanche 08:05";
    QTest::newRow("saturday evening") << QDateTime(QDate(2024, 3, 16), QTime(19, 45)) << "samedi 19:45";
}

void TestCalendarTaps::weekdayToast()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    QCOMPARE(weekdayToastText(when), text);
    // The tap must show exactly that text as its only toast.
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::emptyPlace(when), "1");
    QCOMPARE(m_toasts->texts, QStringList{text});
}

void TestCalendarTaps::detailsBarTexts_data()
{
    QTest::addColumn<CaseHoraire>("record");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");

    const CaseHoraire full = appointmentRecord();
    QTest::newRow("full record")
        << full << QStringLiteral("14:30 - 15:45\nC514-555-1234\nÉloïse Côté\nMédor  Caniche\n[TC]GR; 85.00$")
        << QStringLiteral("NC: Préfère le matin\nNA: Mord parfois");

    // The home number is shown with an M prefix instead of C. A client note of only spaces is
    // dropped, and " Arrive tard " is trimmed before "NR: " is added after the animal note.
    CaseHoraire home = full;
    home.tel = QStringLiteral("4185550000");
    home.noteClient = QStringLiteral("   ");
    home.noteRDV = QStringLiteral(" Arrive tard ");
    QTest::newRow("home phone, no client note")
        << home << QStringLiteral("14:30 - 15:45\nM418-555-0000\nÉloïse Côté\nMédor  Caniche\n[TC]GR; 85.00$")
        << QStringLiteral("NA: Mord parfois\nNR: Arrive tard");

    CaseHoraire late = full;
    // The end time is in hours: 25.5 is 25:30, shown as 01:30 after midnight.
    late.hreFin = QStringLiteral("25.5");
    // A reset note and an empty note both drop their line, which leaves the right text empty.
    late.noteClient.reset();
    late.noteAnimal = QString();
    QTest::newRow("ends after midnight, no notes")
        << late << QStringLiteral("14:30 - 01:30\nC514-555-1234\nÉloïse Côté\nMédor  Caniche\n[TC]GR; 85.00$")
        << QString();

    CaseHoraire missing;
    // "abc" cannot be read as a time and shows as 00:00. Every other field is left at its default,
    // giving the bare "C", the blank lines and "[] 0.00$".
    missing.hreDebut = QStringLiteral("abc");
    QTest::newRow("missing fields show empty")
        << missing << QStringLiteral("00:00 - 00:00\nC\n \n  \n[] 0.00$") << QString();
}

void TestCalendarTaps::detailsBarTexts()
{
    QFETCH(CaseHoraire, record);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QCOMPARE(detailsBarLeftText(record), left);
    QCOMPARE(detailsBarRightText(record), right);
}

void TestCalendarTaps::firstTapShowsDetailsBar()
{
    MainCalendarState &state = m_s.screen->state();
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entryOfKind("1", "501")), "1");
    NotificationBar *bar = m_s.screen->gestures().shownDetailsBar();
    QVERIFY(bar);
    QCOMPARE(state.detailsBar.data(), bar);
    // A grey bar with 100 ms show and hide animations and no duration, so it stays until
    // dismissed.
    QCOMPARE(bar->options().background, QColor(0xFF757575));
    QCOMPARE(bar->options().showAnimationMs, 100);
    QCOMPARE(bar->options().hideAnimationMs, 100);
    QVERIFY(!bar->options().durationMs);
    QCOMPARE(bar->actionButton()->toolTip(), QStringLiteral("Terminer"));
    QCOMPARE(bar->messageTexts(), (QStringList{detailsBarLeftText(appointmentRecord()),
                                               detailsBarRightText(appointmentRecord())}));
    // The left text is 13 px with stretch 1 and the right text 12 px with stretch 3, so the notes
    // get three quarters of the width.
    QCOMPARE(bar->options().message.at(0).pixelSize, 13);
    QCOMPARE(bar->options().message.at(1).pixelSize, 12);
    QCOMPARE(bar->options().message.at(0).stretch, 1);
    QCOMPARE(bar->options().message.at(1).stretch, 3);
    // No tap date was given, so lastTappedDate takes the entry's start.
    QCOMPARE(state.lastTappedDate, kEntryStart);

    // A first tap on another entry replaces the bar.
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entryOfKind("-3", "600")), "1");
    NotificationBar *second = m_s.screen->gestures().shownDetailsBar();
    QVERIFY(second && second != bar);
    // The old bar is dismissed rather than kept, so only one bar stays on the screen.
    QVERIFY(bar->isDismissed());
    QCOMPARE(NotificationBar::barsOf(m_s.screen).size(), 1);

    // "Terminer" removes it; dismissing again is harmless.
    QTRY_COMPARE(second->phase(), NotificationBar::Phase::Shown);
    QTest::mouseClick(second->actionButton(), Qt::LeftButton);
    QVERIFY(!m_s.screen->gestures().shownDetailsBar());
    // Dismissing with no bar open must change nothing.
    m_s.screen->gestures().dismissDetailsBar();
    QVERIFY(NotificationBar::barsOf(m_s.screen).isEmpty());

    // The second tap opens the editor and leaves the bar to the editor's return.
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entryOfKind("1", "501")), "1");
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entryOfKind("1", "501")), "1");
    // After the second tap the bar is still there, detailsEntry is cleared, and exactly one editor
    // request is made.
    QVERIFY(m_s.screen->gestures().shownDetailsBar());
    QCOMPARE(state.detailsEntry.idCaseHoraire, QString());
    QCOMPARE(m_s.editors.size(), 1);
}

void TestCalendarTaps::phoneShowsToastInsteadOfBar()
{
    // An Android platform and a narrow 400×700 window make the tap show the entry's long text as a
    // toast instead of a bar.
    Platform::setCurrent(PlatformKind::Android);
    m_nav->resize(400, 700);
    const CalendarCaseHoraire entry = entryOfKind("1", "501");
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entry), "1");
    QVERIFY(!m_s.screen->gestures().shownDetailsBar());
    QCOMPARE(m_toasts->texts, QStringList{entry.caseHoraire->toStringLong()});
}

void TestCalendarTaps::longPressSetsPressedEntryWithoutToast()
{
    MainCalendarState &state = m_s.screen->state();
    const CalendarCaseHoraire entry = entryOfKind("1", "501");
    // A long press 15 min into the entry, in column 2: the entry becomes pressedEntry,
    // lastTappedDate snaps to its start, and no toast is shown.
    m_s.screen->gestures().onLongPressCalendar(CalendarTapDetails::onEntry(entry, kEntryStart.addSecs(900)), "2");
    QCOMPARE(state.cellEmployeeId, QStringLiteral("2"));
    QVERIFY(state.pressedEntry);
    QCOMPARE(state.pressedEntry->idCaseHoraire, QStringLiteral("501"));
    QCOMPARE(state.lastTappedDate, kEntryStart);
    QVERIFY(m_toasts->texts.isEmpty());
    // A long press on an empty slot: its date-time, and the weekday toast.
    state.lastPointerPosition = QPoint(10, 10);
    m_s.screen->gestures().onLongPressCalendar(CalendarTapDetails::emptyPlace(kSlot), "1");
    QCOMPARE(state.lastTappedDate, kSlot);
    QCOMPARE(m_toasts->texts, QStringList{QStringLiteral("jeudi 11:00")});
}

void TestCalendarTaps::viewSignalsReachTheHandlers()
{
    // A view wired to the screen: its entries, its taps and its pointer-downs.
    QList<CalendarCaseHoraire> entries{entryOfKind("1", "501")};
    // A view on the screen's own control. The column lambda is read at each signal, so changing
    // column changes the employee that a later tap reports.
    auto *view = new CalendarView(m_s.screen->state().calendarControl, m_s.screen->calendarArea());
    view->setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(entries));
    QString column = QStringLiteral("2");
    m_s.screen->gestures().connectCalendarGestures(view, [&column] { return column; });

    CalendarHit hit;
    hit.element = CalendarElement::Entry;
    hit.dateTime = kEntryStart;
    // An index into the data source's list; 0 is appointment 501.
    hit.entries = {0};
    Q_EMIT view->tapped(hit);
    QCOMPARE(m_s.screen->state().cellEmployeeId, QStringLiteral("2"));
    QVERIFY(m_s.screen->state().pressedEntry);
    QCOMPARE(m_s.screen->state().detailsEntry.idCaseHoraire, QStringLiteral("501"));
    QVERIFY(m_s.screen->gestures().shownDetailsBar());

    Q_EMIT view->pointerPressed(QPoint(5, 6), QPoint(105, 206));
    // Of the local and global points, the state keeps the global one.
    QCOMPARE(m_s.screen->state().lastPointerPosition, std::optional<QPoint>(QPoint(105, 206)));

    // An index the list does not hold is no entry.
    hit.entries = {7};
    column = QStringLiteral("1");
    Q_EMIT view->tapped(hit);
    QCOMPARE(m_s.screen->state().cellEmployeeId, QStringLiteral("1"));
    QCOMPARE(m_s.screen->state().lastTappedDate, kEntryStart);
    // The one toast comes from this tap: the index 7 tap is handled as an empty place, while the
    // first tap hit an entry.
    QCOMPARE(m_toasts->texts.size(), 1);
    // Deleted here, before cleanup() deletes the navigator that the screen belongs to.
    delete view;
}

// QTEST_MAIN provides the QApplication that the navigator's widgets need.
QTEST_MAIN(TestCalendarTaps)
#include "tst_calendarTaps.moc"

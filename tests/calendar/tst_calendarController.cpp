/*
 * Checks CalendarController's navigation and selection state and the two CalendarSettings presets
 * with table-driven Qt tests. Forward and backward are expected to move the display date by one
 * day, week or month according to the view, starting from Clock::now() when no display date is
 * set. Change signals are expected only on real changes, and the object that selected is tracked
 * apart from the selected date. The settings rows give the sizes each preset derives from the font
 * size f, and normalized() is expected to turn out-of-range hours, interval and font size into
 * values that can be drawn.
 */
#include "calendar/calendarController.h"
#include "calendar/calendarSettings.h"
#include "platform/clock.h"

#include <QSignalSpy>
#include <QTest>

class TestCalendarController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clock::setNow in one test would otherwise stay in force for every test that runs after it.
    void cleanup() { Clock::reset(); }
    void movesByTheViewsPeriod_data();
    void movesByTheViewsPeriod();
    void noDisplayDateMovesFromNow();
    void listenersHearOnlyOfChanges();
    void firstVisibleDay_data();
    void firstVisibleDay();
    void settingsOfTheTwoCalendars_data();
    void settingsOfTheTwoCalendars();
    void normalizedSettingsCanBeDrawn_data();
    void normalizedSettingsCanBeDrawn();
};

void TestCalendarController::movesByTheViewsPeriod_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("next");
    QTest::addColumn<QDateTime>("previous");
    // Rows move at 10:30 unless they give their own time, so the expected values also show that a
    // move keeps the clock time.
    const auto at = [](int y, int m, int d, int h = 10, int min = 30) {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    };
    QTest::newRow("day") << CalendarViewType::Day << at(2024, 5, 15) << at(2024, 5, 16) << at(2024, 5, 14);
    QTest::newRow("day, across a month") << CalendarViewType::Day << at(2024, 4, 30) << at(2024, 5, 1)
                                         << at(2024, 4, 29);
    // Moving across the spring clock change is expected to land on noon again, not on a time
    // shifted by the change.
    QTest::newRow("day, spring clock change keeps the clock time")
        << CalendarViewType::Day << at(2024, 3, 9, 12, 0) << at(2024, 3, 10, 12, 0) << at(2024, 3, 8, 12, 0);
    QTest::newRow("week") << CalendarViewType::Week << at(2024, 5, 15) << at(2024, 5, 22) << at(2024, 5, 8);
    QTest::newRow("week, across a year") << CalendarViewType::Week << at(2024, 12, 28) << at(2025, 1, 4)
                                         << at(2024, 12, 21);
    QTest::newRow("month") << CalendarViewType::Month << at(2024, 5, 15) << at(2024, 6, 15)
                           << at(2024, 4, 15);
    // A month move is expected to clamp to the target month's last day: 31 March goes forward to
    // 30 April and back to 29 February, 2024 being a leap year.
    QTest::newRow("month, 31st into shorter months")
        << CalendarViewType::Month << at(2024, 3, 31) << at(2024, 4, 30) << at(2024, 2, 29);
    QTest::newRow("month, January back to December") << CalendarViewType::Month << at(2024, 1, 15)
                                                     << at(2024, 2, 15) << at(2023, 12, 15);
}

void TestCalendarController::movesByTheViewsPeriod()
{
    QFETCH(CalendarViewType, view);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, next);
    QFETCH(QDateTime, previous);
    CalendarController c;
    c.setView(view);
    c.setDisplayDate(from);
    // The spy starts after the first setDisplayDate(from), so it counts forward(), the second
    // setDisplayDate(from) and backward(): 3, which also shows each of them changed the date.
    QSignalSpy spy(&c, &CalendarController::displayDateChanged);
    c.forward();
    QCOMPARE(c.displayDate(), next);
    c.setDisplayDate(from);
    c.backward();
    QCOMPARE(c.displayDate(), previous);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(c.view(), view); // moving never changes the view
}

void TestCalendarController::noDisplayDateMovesFromNow()
{
    Clock::setNow(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    CalendarController c;
    // A new controller has no display date, so moves start from effectiveDisplayDate(), which
    // falls back to the clock: from 15 May 09:00 in the default week view, forward() lands on 22
    // May 09:00.
    QVERIFY(!c.displayDate().isValid());
    QCOMPARE(c.effectiveDisplayDate(), Clock::now());
    QCOMPARE(c.view(), CalendarViewType::Week);
    c.forward();
    QCOMPARE(c.displayDate(), QDateTime(QDate(2024, 5, 22), QTime(9, 0)));
}

void TestCalendarController::listenersHearOnlyOfChanges()
{
    CalendarController c;
    QSignalSpy views(&c, &CalendarController::viewChanged);
    QSignalSpy dates(&c, &CalendarController::displayDateChanged);
    QSignalSpy selections(&c, &CalendarController::selectedDateChanged);
    // Setting the value already held emits nothing: the new controller is already in the week
    // view, and the second Month and each repeated date add no signal.
    c.setView(CalendarViewType::Week); // already the week view
    QCOMPARE(views.count(), 0);
    c.setView(CalendarViewType::Month);
    c.setView(CalendarViewType::Month);
    QCOMPARE(views.count(), 1);
    QCOMPARE(views.at(0).at(0).value<CalendarViewType>(), CalendarViewType::Month);

    const QDateTime d(QDate(2024, 5, 15), QTime(12, 0));
    c.setDisplayDate(d);
    c.setDisplayDate(d);
    QCOMPARE(dates.count(), 1);
    c.setSelectedDate(d);
    c.setSelectedDate(d);
    QCOMPARE(selections.count(), 1);
    // Clearing the selection with an invalid date counts as a change and emits.
    c.setSelectedDate(QDateTime());
    QCOMPARE(selections.count(), 2);
    QVERIFY(!c.selectedDate().isValid());

    // The view that selected: told apart when the date stays, kept by a date
    // set without one.
    QObject first;
    QObject second;
    QSignalSpy movedBetweenViews(&c, &CalendarController::selectedByChanged);
    // The selection was just cleared, so this is a date change: selectedDateChanged fires and
    // selectedByChanged does not, though the selector goes from none to `first`.
    c.setSelectedDate(d, &first);
    QCOMPARE(selections.count(), 3);
    QCOMPARE(movedBetweenViews.count(), 0);
    // Same date, other selector: only selectedByChanged fires, and the identical call after it
    // fires nothing.
    c.setSelectedDate(d, &second);
    QCOMPARE(selections.count(), 3);
    QCOMPARE(movedBetweenViews.count(), 1);
    c.setSelectedDate(d, &second);
    QCOMPARE(movedBetweenViews.count(), 1);
    // A new date given without a selector keeps the last selector, so selectedBy() stays `second`.
    c.setSelectedDate(d.addSecs(1800));
    QCOMPARE(selections.count(), 4);
    QCOMPARE(c.selectedBy(), &second);
}

void TestCalendarController::firstVisibleDay_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("day") << CalendarViewType::Day << QDate(2024, 5, 15) << QDate(2024, 5, 15) << 1;
    // Weeks are expected to start on Sunday: Wednesday 15 May 2024 shows from Sunday 12 May, and a
    // Sunday is its own first day.
    QTest::newRow("week of a Wednesday") << CalendarViewType::Week << QDate(2024, 5, 15) << QDate(2024, 5, 12) << 7;
    QTest::newRow("week of a Sunday") << CalendarViewType::Week << QDate(2024, 5, 12) << QDate(2024, 5, 12) << 7;
    QTest::newRow("week of a Saturday") << CalendarViewType::Week << QDate(2024, 5, 18) << QDate(2024, 5, 12) << 7;
    // A month is expected to show 42 days from the Sunday on or before its 1st: May 2024 begins on
    // a Wednesday, so the grid starts on 28 April, while September 2024 begins on a Sunday and
    // starts on the 1st even for a date late in the month.
    QTest::newRow("month starting on a Wednesday")
        << CalendarViewType::Month << QDate(2024, 5, 15) << QDate(2024, 4, 28) << 42;
    QTest::newRow("month starting on a Sunday")
        << CalendarViewType::Month << QDate(2024, 9, 30) << QDate(2024, 9, 1) << 42;
}

void TestCalendarController::firstVisibleDay()
{
    QFETCH(CalendarViewType, view);
    QFETCH(QDate, date);
    QFETCH(QDate, first);
    QFETCH(int, count);
    QCOMPARE(CalendarController::firstVisibleDay(view, date), first);
    QCOMPARE(CalendarController::visibleDayCount(view), count);
}

void TestCalendarController::settingsOfTheTwoCalendars_data()
{
    QTest::addColumn<bool>("column");
    QTest::addColumn<qreal>("f");
    QTest::addColumn<qreal>("cellHeight");
    QTest::addColumn<qreal>("headerHeight");
    QTest::addColumn<qreal>("headerSize");
    QTest::addColumn<qreal>("headerSpacing");
    QTest::addColumn<qreal>("dayHeaderHeight");
    QTest::addColumn<qreal>("slotHeight"); // 0 or below: shared
    QTest::addColumn<qreal>("entrySize");
    // The single-calendar rows fit header height 2f, header text f + 4, day header 5f, entry text
    // f + 0.5 and a slot of cellHeight × f / 10 (35 × 12 / 10 = 42); a negative cell height gives
    // no slot height.
    QTest::newRow("single, f 10, cell 35") << false << 10.0 << 35.0 << 20.0 << 14.0 << 4.0 << 50.0 << 35.0 << 10.5;
    QTest::newRow("single, f 12, cell 35") << false << 12.0 << 35.0 << 24.0 << 16.0 << 4.0 << 60.0 << 42.0 << 12.5;
    QTest::newRow("single, automatic height") << false << 10.0 << -1.0 << 20.0 << 14.0 << 4.0 << 50.0 << -1.0 << 10.5;
    // The column preset ignores cellHeight and is expected to use header text f, letter spacing 2
    // and day header 4f, with no slot height of its own.
    QTest::newRow("column, cell height ignored") << true << 10.0 << 35.0 << 20.0 << 10.0 << 2.0 << 40.0 << -1.0 << 10.5;
    QTest::newRow("column, f 8") << true << 8.0 << -1.0 << 16.0 << 8.0 << 2.0 << 32.0 << -1.0 << 8.5;
}

void TestCalendarController::settingsOfTheTwoCalendars()
{
    QFETCH(bool, column);
    QFETCH(qreal, f);
    QFETCH(qreal, cellHeight);
    const CalendarSettings s = column ? CalendarSettings::groomerColumn(f, 8, 19, 15)
                                      : CalendarSettings::singleCalendar(f, cellHeight, 8, 19, 15);
    QTEST(s.headerHeight, "headerHeight");
    QTEST(s.headerText.size, "headerSize");
    QTEST(s.headerText.letterSpacing, "headerSpacing");
    QTEST(s.dayHeaderHeight, "dayHeaderHeight");
    QFETCH(qreal, slotHeight);
    // Rows expecting no slot height only require a value of 0 or below, not -1 exactly.
    if (slotHeight > 0)
        QCOMPARE(s.slotHeight, slotHeight);
    else
        QVERIFY(s.slotHeight <= 0);
    QTEST(s.entryText.size, "entrySize");
    // What both share.
    QCOMPARE(s.headerText.colour, QColor(0xFF800080));
    QVERIFY(s.headerText.italic);
    QCOMPARE(s.headerText.weight, 500);
    QCOMPARE(s.weekdayText.size, f + 2);
    QCOMPARE(s.weekdayText.colour, QColor(0xFF39C9BB));
    QCOMPARE(s.dateText.size, f);
    QCOMPARE(s.timeLabelText.colour, QColor(0xFF424242));
    QCOMPARE(s.timeLabelText.size, f);
    QCOMPARE(s.timeLabelFormat, QStringLiteral("HH:mm"));
    QCOMPARE(s.timeRulerWidth, 4 * f);
    QCOMPARE(s.minimumEntryMinutes, 15);
    QCOMPARE(s.entryText.colour, QColor(Qt::white));
    QCOMPARE(s.entryText.weight, 500);
    QCOMPARE(s.selectionBorder, QColor(0xFF39C9BB));
    QCOMPARE(s.selectionBorderWidth, 2.0);
    QCOMPARE(s.selectionRadius, 4.0);
    // Qt numbers Saturday 6 and Sunday 7, so both weekend days are expected to be non-working.
    QCOMPARE(s.nonWorkingDays, (QList<int>{6, 7}));
    // Six weeks match the 42 days visibleDayCount gives the month view.
    QCOMPARE(s.monthWeeks, 6);
    QCOMPARE(s.monthIndicatorCount, 4);
    QCOMPARE(s.startHour, 8);
    QCOMPARE(s.endHour, 19);
    QCOMPARE(s.intervalMinutes, 15);
    QCOMPARE(s.locale.name(), QStringLiteral("fr_CA"));
}

void TestCalendarController::normalizedSettingsCanBeDrawn_data()
{
    QTest::addColumn<int>("startHour");
    QTest::addColumn<int>("endHour");
    QTest::addColumn<int>("interval");
    QTest::addColumn<qreal>("f");
    QTest::addColumn<int>("wantStart");
    QTest::addColumn<int>("wantEnd");
    QTest::addColumn<int>("wantInterval");
    QTest::newRow("as given") << 8 << 19 << 30 << 10.0 << 8 << 19 << 30;
    // normalized() is expected to raise an interval of 0 to 1, move an end at or before the start
    // to start + 1 (12 gives 13), cap the end at 24 and raise a negative start to 0, leaving
    // in-range values as given.
    QTest::newRow("no interval") << 8 << 19 << 0 << 10.0 << 8 << 19 << 1;
    QTest::newRow("end before start") << 12 << 9 << 15 << 10.0 << 12 << 13 << 15;
    QTest::newRow("closing after 23:30") << 7 << 25 << 15 << 10.0 << 7 << 24 << 15;
    QTest::newRow("opening before midnight") << -1 << 20 << 15 << 10.0 << 0 << 20 << 15;
    // A font size of 0 must still give font sizes of at least 1.
    QTest::newRow("font size 0") << 8 << 19 << 15 << 0.0 << 8 << 19 << 15;
}

void TestCalendarController::normalizedSettingsCanBeDrawn()
{
    QFETCH(int, startHour);
    QFETCH(int, endHour);
    QFETCH(int, interval);
    QFETCH(qreal, f);
    const CalendarSettings s = CalendarSettings::singleCalendar(f, 35, startHour, endHour, interval).normalized();
    QTEST(s.startHour, "wantStart");
    QTEST(s.endHour, "wantEnd");
    QTEST(s.intervalMinutes, "wantInterval");
    QVERIFY(s.entryText.size >= 1);
    QVERIFY(s.fontSize >= 1);
}

QTEST_GUILESS_MAIN(TestCalendarController)
#include "tst_calendarController.moc"

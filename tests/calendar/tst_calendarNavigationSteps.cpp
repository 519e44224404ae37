// The previous and next periods of the all-groomers calendar.
#include "calendar/calendarNavigationSteps.h"

#include <QTest>

// The data columns below carry CalendarViewType values, and they can only do that once the type is
// declared to the meta-type system.
Q_DECLARE_METATYPE(CalendarViewType)

class TestCalendarNavigationSteps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void steps_data();
    void steps();
};

void TestCalendarNavigationSteps::steps_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QDateTime>("expected");
    // Builds local date-times; the hour and minute default to 0, so at(2024, 3, 2) is midnight.
    const auto at = [](int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    const CalendarViewType month = CalendarViewType::Month;
    const CalendarViewType week = CalendarViewType::Week;
    const CalendarViewType day = CalendarViewType::Day;
    // Month: the same day number, at 00:00, running on past the month's end.
    QTest::newRow("31 March back: 3 March") << at(2023, 3, 31, 14, 30) << month << -1 << at(2023, 3, 3);
    // Month rows keep the day number and let it run on past a short month. For example, 31
    // February 2023 is three days past the 28th, so it lands on 3 March. The row above also shows
    // that 14:30 drops to 00:00.
    QTest::newRow("31 March back, leap year: 2 March") << at(2024, 3, 31) << month << -1 << at(2024, 3, 2);
    QTest::newRow("January back: December before") << at(2024, 1, 15, 9) << month << -1 << at(2023, 12, 15);
    QTest::newRow("December on: January after") << at(2023, 12, 15) << month << 1 << at(2024, 1, 15);
    // In a leap year February has 29 days, so the same overflow lands one day earlier, on 2 March.
    QTest::newRow("31 January on: 3 March") << at(2023, 1, 31) << month << 1 << at(2023, 3, 3);
    QTest::newRow("31 January on, leap year: 2 March") << at(2024, 1, 31) << month << 1 << at(2024, 3, 2);
    // June has 30 days, so 31 June runs on to 1 July.
    QTest::newRow("31 May on: 1 July") << at(2024, 5, 31) << month << 1 << at(2024, 7, 1);
    QTest::newRow("15 March on") << at(2024, 3, 15, 23, 59) << month << 1 << at(2024, 4, 15);
    // Week and day: calendar days, the time of day kept across a clock change.
    QTest::newRow("week on") << at(2024, 1, 15, 10) << week << 1 << at(2024, 1, 22, 10);
    QTest::newRow("week back") << at(2024, 1, 15, 10) << week << -1 << at(2024, 1, 8, 10);
    // Across the clock change the expected value keeps 00:00. The step therefore counts calendar
    // days, not 7 × 24 hours.
    QTest::newRow("week on over the spring change") << at(2024, 3, 9, 0) << week << 1 << at(2024, 3, 16, 0);
    QTest::newRow("week back over the fall change") << at(2024, 11, 8, 0) << week << -1 << at(2024, 11, 1, 0);
    QTest::newRow("day back over the spring change") << at(2024, 3, 11, 0) << day << -1 << at(2024, 3, 10, 0);
    // On the day of the change itself, the step still gives 12:00.
    QTest::newRow("day on into the spring change") << at(2024, 3, 9, 12) << day << 1 << at(2024, 3, 10, 12);
    QTest::newRow("day on over the fall change") << at(2024, 11, 3, 0) << day << 1 << at(2024, 11, 4, 0);
    QTest::newRow("day back over a year's end") << at(2024, 1, 1, 8) << day << -1 << at(2023, 12, 31, 8);
}

void TestCalendarNavigationSteps::steps()
{
    QFETCH(QDateTime, from);
    QFETCH(CalendarViewType, view);
    QFETCH(int, direction);
    QFETCH(QDateTime, expected);
    // The direction is -1 for the previous period and 1 for the next.
    QCOMPARE(allEmployeesStep(from, view, direction), expected);
}

QTEST_GUILESS_MAIN(TestCalendarNavigationSteps)
#include "tst_calendarNavigationSteps.moc"

// The days a full load of the calendar asks for, by view and mode, across the
// changes of clock of America/Toronto (the tests' time zone).
#include "calendar/calendarLoadRange.h"

#include <QTest>

// Registering CalendarViewType as a metatype lets QTest store it in a data column and fetch it
// with QFETCH.
Q_DECLARE_METATYPE(CalendarViewType)

class TestCalendarLoadRange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void passes_data();
    void passes();
    void boundsAreSundayAndSaturday_data();
    void boundsAreSundayAndSaturday();
    void baseIsCutToItsDay();
    void noDayIsSkippedOrAskedTwice_data();
    void noDayIsSkippedOrAskedTwice();
    void earliestDay_data();
    void earliestDay();
};

void TestCalendarLoadRange::initTestCase()
{
    // The clock changes these tests name.
    QCOMPARE(QDateTime(QDate(2024, 3, 10), QTime(12, 0)).offsetFromUtc(), -4 * 3600);
    QCOMPARE(QDateTime(QDate(2024, 3, 9), QTime(12, 0)).offsetFromUtc(), -5 * 3600);
}

void TestCalendarLoadRange::passes_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<bool>("allEmployees");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QStringList>("expected"); // dateDebut and dateFin of the three passes

    // No first allowed day is passed in these rows, so the fifth string of every row is this
    // window start.
    const QString window = QStringLiteral("2024-01-01");
    // Worked case: Wednesday 2024-05-15 lies in the week 05-12..05-18; with one groomer the week
    // before and the week after are added, giving 05-05..05-25; pass 1 runs from 05-26 to a year
    // later, and pass 2 from the window to 05-04.
    QTest::newRow("week, one groomer, Wednesday 2024-05-15")
        << CalendarViewType::Week << false << QDate(2024, 5, 15)
        << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26", window, "2024-05-04"};
    QTest::newRow("week, all groomers, Wednesday 2024-05-15")
        << CalendarViewType::Week << true << QDate(2024, 5, 15)
        << QStringList{"2024-05-12", "2024-05-18", "2024-05-19", "2025-05-19", window, "2024-05-11"};
    // The day view with all groomers takes one day on each side of the shown day; with one groomer
    // it takes three days on each side (05-12..05-18).
    QTest::newRow("day, all groomers, 2024-05-15")
        << CalendarViewType::Day << true << QDate(2024, 5, 15)
        << QStringList{"2024-05-14", "2024-05-16", "2024-05-17", "2025-05-17", window, "2024-05-13"};
    QTest::newRow("day, one groomer, 2024-05-15")
        << CalendarViewType::Day << false << QDate(2024, 5, 15)
        << QStringList{"2024-05-12", "2024-05-18", "2024-05-19", "2025-05-19", window, "2024-05-11"};
    // The month view takes 31 days on each side of the shown day, and both rows show the groomer
    // mode does not change it.
    QTest::newRow("month, 2024-07-15")
        << CalendarViewType::Month << false << QDate(2024, 7, 15)
        << QStringList{"2024-06-14", "2024-08-15", "2024-08-16", "2025-08-16", window, "2024-06-13"};
    QTest::newRow("month, all groomers, 2024-07-15")
        << CalendarViewType::Month << true << QDate(2024, 7, 15)
        << QStringList{"2024-06-14", "2024-08-15", "2024-08-16", "2025-08-16", window, "2024-06-13"};
    // The spring change of 2024-03-10 lies inside the three days back.
    QTest::newRow("day, one groomer, 2024-03-12 after the spring change")
        << CalendarViewType::Day << false << QDate(2024, 3, 12)
        << QStringList{"2024-03-09", "2024-03-15", "2024-03-16", "2025-03-16", window, "2024-03-08"};
    // 31 steps of 24 hours back from 2024-03-31 00:00 reach 23:00 on 2024-02-28.
    QTest::newRow("month across the spring change, 2024-03-31")
        << CalendarViewType::Month << false << QDate(2024, 3, 31)
        << QStringList{"2024-02-28", "2024-05-01", "2024-05-02", "2025-05-02", window, "2024-02-27"};
    // 31 days back from 11-20 gives 10-20 and 31 days forward gives 12-21, so the fall-back of
    // 2024-11-03 inside the span moves neither bound to another day.
    QTest::newRow("month across the autumn change, 2024-11-20")
        << CalendarViewType::Month << false << QDate(2024, 11, 20)
        << QStringList{"2024-10-20", "2024-12-21", "2024-12-22", "2025-12-22", window, "2024-10-19"};
    // Wednesday 2024-03-13 is in the week 03-10..03-16, which starts on the day of the spring
    // change; one groomer widens it to 03-03..03-23.
    QTest::newRow("week, one groomer, across the spring change")
        << CalendarViewType::Week << false << QDate(2024, 3, 13)
        << QStringList{"2024-03-03", "2024-03-23", "2024-03-24", "2025-03-24", window, "2024-03-02"};
    QTest::newRow("week, all groomers, the week of the autumn change")
        << CalendarViewType::Week << true << QDate(2024, 11, 5)
        << QStringList{"2024-11-03", "2024-11-09", "2024-11-10", "2025-11-10", window, "2024-11-02"};
    // The first and last days of a week give the same bounds as its Wednesday, so the Sunday and
    // the Saturday are both inside their own week.
    QTest::newRow("week, all groomers, a Sunday")
        << CalendarViewType::Week << true << QDate(2024, 5, 12)
        << QStringList{"2024-05-12", "2024-05-18", "2024-05-19", "2025-05-19", window, "2024-05-11"};
    QTest::newRow("week, all groomers, a Saturday")
        << CalendarViewType::Week << true << QDate(2024, 5, 18)
        << QStringList{"2024-05-12", "2024-05-18", "2024-05-19", "2025-05-19", window, "2024-05-11"};
}

void TestCalendarLoadRange::passes()
{
    QFETCH(CalendarViewType, view);
    QFETCH(bool, allEmployees);
    QFETCH(QDate, shown);
    QFETCH(QStringList, expected);
    // Each shown date is passed at 00:00 local time.
    const CalendarLoadRange range = calendarLoadRange(QDateTime(shown, QTime(0, 0)), view, allEmployees);
    const QList<CalendarLoadPass> passes = calendarLoadPasses(QStringLiteral("2024-01-01"), range);
    QCOMPARE(passes.size(), 3);
    QStringList got;
    for (const CalendarLoadPass &pass : passes)
        got << pass.dateDebut << pass.dateFin;
    QCOMPARE(got, expected);
    // Only the first pass, the visible range, replaces what is held; the pass ahead and the pass
    // back do not.
    QVERIFY(passes.at(0).replaces);
    QVERIFY(!passes.at(1).replaces);
    QVERIFY(!passes.at(2).replaces);
}

void TestCalendarLoadRange::boundsAreSundayAndSaturday_data()
{
    QTest::addColumn<bool>("allEmployees");
    QTest::newRow("all groomers") << true;
    QTest::newRow("one groomer") << false;
}

void TestCalendarLoadRange::boundsAreSundayAndSaturday()
{
    // Every day of two years, both changes of clock included: the week view's
    // range always starts on a Sunday at 00:00 and ends on a Saturday at 23:59:59.
    QFETCH(bool, allEmployees);
    // The loop covers 2024-01-01 through 2025-12-31, so each week start and each clock change of
    // both years is hit.
    for (QDate day(2024, 1, 1); day < QDate(2026, 1, 1); day = day.addDays(1)) {
        const CalendarLoadRange range = calendarLoadRange(QDateTime(day, QTime(0, 0)), CalendarViewType::Week,
                                                          allEmployees);
        QCOMPARE(range.start.date().dayOfWeek(), int(Qt::Sunday));
        QCOMPARE(range.start.time(), QTime(0, 0));
        QCOMPARE(range.end.date().dayOfWeek(), int(Qt::Saturday));
        QCOMPARE(range.end.time(), QTime(23, 59, 59));
        // Besides being aligned, the range must still contain the day it was built from.
        QVERIFY(range.start.date() <= day && day <= range.end.date());
        // 6 days is the single week of all groomers; 20 is three weeks, the shown one and one on
        // each side.
        QCOMPARE(range.start.date().daysTo(range.end.date()), allEmployees ? 6 : 20);
    }
}

void TestCalendarLoadRange::baseIsCutToItsDay()
{
    // A display date late in the evening gives the range of its day.
    const CalendarLoadRange late =
        calendarLoadRange(QDateTime(QDate(2024, 3, 12), QTime(23, 30)), CalendarViewType::Day, false);
    // 23:30 on 03-12 gives the same start as 00:00 on that day, three days back at 00:00.
    QCOMPARE(late.start, QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    // In the day view the end is 00:00 of its last day, unlike the 23:59:59 that the week view
    // ends on.
    QCOMPARE(late.end, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
}

void TestCalendarLoadRange::noDayIsSkippedOrAskedTwice_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<bool>("allEmployees");
    QTest::newRow("week, all") << CalendarViewType::Week << true;
    QTest::newRow("week, one") << CalendarViewType::Week << false;
    QTest::newRow("day, all") << CalendarViewType::Day << true;
    QTest::newRow("day, one") << CalendarViewType::Day << false;
    QTest::newRow("month") << CalendarViewType::Month << false;
}

void TestCalendarLoadRange::noDayIsSkippedOrAskedTwice()
{
    // Pass 1 starts the day after pass 0 ends and pass 2 ends the day before it
    // starts, for every display date of 2024 (a week ending 2024-03-09 is
    // followed by 2024-03-10).
    QFETCH(CalendarViewType, view);
    QFETCH(bool, allEmployees);
    // This walks all 366 days of 2024, leap day included.
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
        const CalendarLoadRange range = calendarLoadRange(QDateTime(day, QTime(0, 0)), view, allEmployees);
        // The window start lies years before any range built in 2024.
        const QList<CalendarLoadPass> passes = calendarLoadPasses(QStringLiteral("2020-01-01"), range);
        const QDate start = QDate::fromString(passes.at(0).dateDebut, Qt::ISODate);
        const QDate end = QDate::fromString(passes.at(0).dateFin, Qt::ISODate);
        QCOMPARE(QDate::fromString(passes.at(1).dateDebut, Qt::ISODate), end.addDays(1));
        // The pass ahead ends 366 days after the range's end, for example end 2024-05-25 gives
        // 2025-05-26.
        QCOMPARE(QDate::fromString(passes.at(1).dateFin, Qt::ISODate), end.addDays(366));
        // Pass 2 must stop exactly the day before the range, so no day is both replaced and added.
        QCOMPARE(QDate::fromString(passes.at(2).dateFin, Qt::ISODate), start.addDays(-1));
    }
}

void TestCalendarLoadRange::earliestDay_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QStringList>("expected");
    // The first day the account may ask for is 2024-04-01.
    QTest::newRow("window inside") << "2024-04-10" << QDate(2024, 5, 15)
                                   << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26",
                                                  "2024-04-10", "2024-05-04"};
    // A window start earlier than the first allowed day is raised to that day, so pass 2 starts at
    // 2024-04-01.
    QTest::newRow("window before the first day")
        << "2024-02-01" << QDate(2024, 5, 15)
        << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26", "2024-04-01", "2024-05-04"};
    // A week shown long before: nothing older than the first day is asked, and
    // no pass ends before it starts; the pass sent replaces the entries.
    QTest::newRow("a week before the first day")
        << "2024-02-01" << QDate(2024, 1, 17) << QStringList{"2024-04-01", "2025-01-27"};
    // A window start after the day before the range: the days before it are
    // loaded already, and no pass goes whose start is after its end.
    QTest::newRow("window start inside the range")
        << "2024-05-10" << QDate(2024, 5, 15) << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26"};
    // A window start past the range's end also drops pass 2, since its start would be after 05-04.
    QTest::newRow("window start after the range")
        << "2024-06-02" << QDate(2024, 5, 15) << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26"};
    // Window start equal to the range's start still gives a pass 2 from 05-05 to 05-04, which is
    // dropped.
    QTest::newRow("window start the day of the range's start")
        << "2024-05-05" << QDate(2024, 5, 15) << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26"};
    // One day before the range leaves a one-day pass 2, from 05-04 to 05-04, which is kept.
    QTest::newRow("window start the day before the range")
        << "2024-05-04" << QDate(2024, 5, 15)
        << QStringList{"2024-05-05", "2024-05-25", "2024-05-26", "2025-05-26", "2024-05-04", "2024-05-04"};
    // Shown 2024-04-03 gives 03-24..04-13; the start is raised to 04-01, and pass 2 would then end
    // on 03-31 before it starts, so only two passes remain.
    QTest::newRow("a week across the first day")
        << "2024-02-01" << QDate(2024, 4, 3)
        << QStringList{"2024-04-01", "2024-04-13", "2024-04-14", "2025-04-14"};
}

void TestCalendarLoadRange::earliestDay()
{
    QFETCH(QString, window);
    QFETCH(QDate, shown);
    QFETCH(QStringList, expected);
    // Every row uses the one-groomer week view, so the range always spans three weeks around the
    // shown day.
    const CalendarLoadRange range = calendarLoadRange(QDateTime(shown, QTime(0, 0)), CalendarViewType::Week, false);
    // The third argument, 2024-04-01, is the first day the account may ask for; no pass starts
    // before it.
    const QList<CalendarLoadPass> passes = calendarLoadPasses(window, range, QDate(2024, 4, 1));
    QStringList got;
    for (const CalendarLoadPass &pass : passes)
        got << pass.dateDebut << pass.dateFin;
    QCOMPARE(got, expected);
    // Even when only one pass is left, as in the row for a week before the first day, that pass
    // replaces.
    QVERIFY(passes.first().replaces);
    for (qsizetype i = 1; i < passes.size(); ++i)
        QVERIFY(!passes.at(i).replaces);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestCalendarLoadRange)
#include "tst_calendarLoadRange.moc"

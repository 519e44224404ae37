/*
 * Checks CalendarDayIndex, which rebuild() fills from a data source over a list of
 * CalendarCaseHoraire and which then answers, per date, which list positions lie there: timed and
 * all-day positions in list order, an all-day-first display order, and the part of the day a timed
 * entry covers, in seconds from midnight. The rows cover entries past midnight, reversed or
 * missing times, a null source, ends thousands of years ahead, and a list edited between rebuilds.
 */
#include "calendar/calendarDayIndex.h"
#include "records/calendarCaseHoraire.h"

#include <QTest>

namespace {
CalendarCaseHoraire entry(const QDateTime &from, const QDateTime &to, bool allDay = false)
{
    // Every entry has the same name, colour and ids and no record, so only its times and all-day
    // flag matter to the index.
    return CalendarCaseHoraire{QStringLiteral("x"), from, to, QColor(Qt::blue), allDay,
                               QStringLiteral("1"), QStringLiteral("1"), nullptr};
}

QDateTime at(const QDate &d, int h, int m = 0)
{
    return QDateTime(d, QTime(h, m));
}

// Every case is placed relative to this date, with offsets counted in days.
const QDate day(2024, 5, 14); // a Tuesday
} // namespace

class TestCalendarDayIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryLiesOnItsDays_data();
    void entryLiesOnItsDays();
    void emptyAndMissingSources();
    void entryOverYearsCostsOneEntry();
    void dayOrderOfTheMonthAndAgenda();
    void rebuiltAfterTheListChanges();
};

void TestCalendarDayIndex::entryLiesOnItsDays_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<bool>("allDay");
    // Days after `day` (0 = that day) where the entry lies, with its piece of each
    // day as "top-bottom" in minutes for a timed entry.
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("within a day") << at(day, 9) << at(day, 10) << false << QStringList{"0:540-600"};
    // An entry past midnight is expected to be split at 1440 minutes, and one ending exactly at
    // midnight puts nothing on the next day.
    QTest::newRow("past midnight") << at(day, 22) << at(day.addDays(1), 2) << false
                                   << QStringList{"0:1320-1440", "1:0-120"};
    QTest::newRow("over three days") << at(day, 10) << at(day.addDays(2), 8) << false
                                     << QStringList{"0:600-1440", "1:0-1440", "2:0-480"};
    QTest::newRow("ends at midnight") << at(day, 22) << at(day.addDays(1), 0) << false
                                      << QStringList{"0:1320-1440"};
    // An end before the start, or no end at all, is expected to leave a zero-length piece at the
    // start; an entry without a start lies on no day.
    QTest::newRow("end before start") << at(day, 10) << at(day, 9) << false << QStringList{"0:600-600"};
    QTest::newRow("end days before start") << at(day, 10) << at(day.addDays(-3), 9) << false
                                           << QStringList{"0:600-600"};
    QTest::newRow("no end") << at(day, 10) << QDateTime() << false << QStringList{"0:600-600"};
    QTest::newRow("no start") << QDateTime() << at(day, 10) << false << QStringList{};
    // All-day entries are expected to cover whole days from the start date, whatever the times; an
    // end at the next midnight stops on the day before, and an end before the start still gives
    // the start day.
    QTest::newRow("all day, whatever its times") << at(day, 9) << at(day, 10) << true << QStringList{"0"};
    QTest::newRow("all day, over two days") << at(day, 0) << at(day.addDays(1), 12) << true
                                            << QStringList{"0", "1"};
    QTest::newRow("all day, to the next midnight") << at(day, 0) << at(day.addDays(1), 0) << true
                                                   << QStringList{"0"};
    QTest::newRow("all day, end before start") << at(day, 12) << at(day, 8) << true << QStringList{"0"};
}

void TestCalendarDayIndex::entryLiesOnItsDays()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(bool, allDay);
    QFETCH(QStringList, pieces);
    const QList<CalendarCaseHoraire> list{entry(from, to, allDay)};
    const CalendarCaseHoraireDataSource source(list);
    CalendarDayIndex index;
    index.rebuild(&source);
    QStringList got;
    // Four days either side covers every row, including an end three days back, so any day the
    // entry wrongly reached would show up in `got`.
    for (int offset = -4; offset <= 4; ++offset) {
        const QDate d = day.addDays(offset);
        // sortedOn must be the all-day positions followed by the timed ones, which for a single
        // entry is whichever of the two lists holds it.
        QCOMPARE(index.sortedOn(d), index.allDayOn(d) + index.timedOn(d));
        if (allDay) {
            QVERIFY(index.timedOn(d).isEmpty());
            if (!index.allDayOn(d).isEmpty())
                got << QString::number(offset);
            continue;
        }
        QVERIFY(index.allDayOn(d).isEmpty());
        int top = -1, bottom = -1;
        const bool on = index.pieceOn(0, d, &top, &bottom);
        QCOMPARE(on, index.timedOn(d) == QList<int>{0});
        if (on)
            got << QStringLiteral("%1:%2-%3").arg(offset).arg(top / 60).arg(bottom / 60);
    }
    QCOMPARE(got, pieces);
}

void TestCalendarDayIndex::emptyAndMissingSources()
{
    CalendarDayIndex index;
    // A null source is expected to leave an empty index, and every query then answers empty or
    // false, including pieceOn for a position that does not exist and span(-1).
    index.rebuild(nullptr);
    QCOMPARE(index.count(), 0);
    QVERIFY(index.sortedOn(day).isEmpty());
    const QList<CalendarCaseHoraire> none;
    const CalendarCaseHoraireDataSource source(none);
    index.rebuild(&source);
    QVERIFY(index.timedOn(day).isEmpty());
    int top = 0, bottom = 0;
    QVERIFY(!index.pieceOn(3, day, &top, &bottom));
    QVERIFY(!index.span(-1).valid);
}

void TestCalendarDayIndex::entryOverYearsCostsOneEntry()
{
    // A bad end far in the future is kept apart rather than put into each of its days.
    const QList<CalendarCaseHoraire> list{entry(at(day, 9), QDateTime(QDate(9999, 12, 31), QTime(9, 0))),
                                          entry(at(day, 9), at(day, 10)),
                                          entry(at(day, 0), QDateTime(QDate(9000, 1, 1), QTime(0, 0)), true)};
    const CalendarCaseHoraireDataSource source(list);
    CalendarDayIndex index;
    index.rebuild(&source);
    // The far end is expected to put entry 0 on any day queried up to it, here a date in 2500, as
    // a full-day piece of 0 to 86400 seconds, and never on a day before its start.
    QCOMPARE(index.timedOn(day), (QList<int>{0, 1}));
    QCOMPARE(index.timedOn(QDate(2500, 6, 1)), QList<int>{0});
    QCOMPARE(index.allDayOn(QDate(2500, 6, 1)), QList<int>{2});
    QVERIFY(index.timedOn(day.addDays(-1)).isEmpty());
    int top = 0, bottom = 0;
    QVERIFY(index.pieceOn(0, QDate(2500, 6, 1), &top, &bottom));
    QCOMPARE(top, 0);
    QCOMPARE(bottom, 86400);
}

void TestCalendarDayIndex::dayOrderOfTheMonthAndAgenda()
{
    // Expected order: timedOn keeps list order, while sortedOn puts all-day 3 first, then sorts by
    // start, so 4 (begun the day before) leads and, at the same 9:00 start, the longer 2 comes
    // before 1.
    const QList<CalendarCaseHoraire> list{
        entry(at(day, 14), at(day, 15)),           // 0
        entry(at(day, 9), at(day, 10)),            // 1
        entry(at(day, 9), at(day, 12)),            // 2: same start, longer
        entry(at(day, 8), at(day, 8), true),       // 3: all day
        entry(at(day.addDays(-1), 20), at(day, 1)) // 4: from the day before
    };
    const CalendarCaseHoraireDataSource source(list);
    CalendarDayIndex index;
    index.rebuild(&source);
    QCOMPARE(index.timedOn(day), (QList<int>{0, 1, 2, 4}));
    QCOMPARE(index.sortedOn(day), (QList<int>{3, 4, 2, 1, 0}));
}

void TestCalendarDayIndex::rebuiltAfterTheListChanges()
{
    QList<CalendarCaseHoraire> list{entry(at(day, 9), at(day, 10))};
    const CalendarCaseHoraireDataSource source(list);
    CalendarDayIndex index;
    index.rebuild(&source);
    QCOMPARE(index.timedOn(day), QList<int>{0});
    // The rebuild is expected to see these edits to `list` made after the source was built, and to
    // keep nothing from the earlier build: entry 0 moves to the next day and entry 1 takes its
    // place on `day`.
    list[0].from = at(day.addDays(1), 9);
    list[0].to = at(day.addDays(1), 10);
    list.append(entry(at(day, 11), at(day, 12)));
    index.rebuild(&source);
    QCOMPARE(index.timedOn(day), QList<int>{1});
    QCOMPARE(index.timedOn(day.addDays(1)), QList<int>{0});
}

QTEST_GUILESS_MAIN(TestCalendarDayIndex)
#include "tst_calendarDayIndex.moc"

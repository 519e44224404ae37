/*
 * Checks layoutOverlappingEntries, which places the timed pieces of one day in side-by-side
 * columns, and layoutAllDayRows, which stacks all-day spans in rows. Pieces are written as text
 * such as "A 9:00-10:00" and results as "A0/2", so each row states the expected order, column and
 * column count of every entry.
 */
#include "calendar/calendarDayLayout.h"

#include <QTest>

namespace {
// "A 9:00-10:00, B 9:30-10:30" -> pieces named by letter (entry = letter - 'A').
QList<CalendarTimedPiece> pieces(const QString &text)
{
    QList<CalendarTimedPiece> result;
    // Times become seconds from midnight: "9:30" gives (9 × 60 + 30) × 60 = 34200.
    const auto minutes = [](const QString &hm) {
        const QStringList p = hm.split(QLatin1Char(':'));
        return (p.at(0).toInt() * 60 + p.at(1).toInt()) * 60;
    };
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '));
        const QStringList range = words.at(1).split(QLatin1Char('-'));
        // The letter gives the entry number, A being 0, and the range gives top and bottom.
        result.append({words.at(0).at(0).unicode() - 'A', minutes(range.at(0)), minutes(range.at(1))});
    }
    return result;
}

// Placements as "A0/2 B1/2": letter, column, column count, in the layout's order.
QString placements(const QList<CalendarPlacement> &list)
{
    QStringList out;
    for (const CalendarPlacement &p : list)
        out << QStringLiteral("%1%2/%3").arg(QChar('A' + p.entry)).arg(p.column).arg(p.columnCount);
    return out.join(QLatin1Char(' '));
}
} // namespace

class TestCalendarDayLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void overlappingEntriesSideBySide_data();
    void overlappingEntriesSideBySide();
    void allDayRows_data();
    void allDayRows();
};

void TestCalendarDayLayout::overlappingEntriesSideBySide_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "" << "";
    // An end equal to the next start does not overlap, so each piece is alone in one column.
    QTest::newRow("one after the other") << "A 9:00-10:00, B 10:00-11:00" << "A0/1 B0/1";
    // Results are expected in start order whatever the input order, each with the column count of
    // its overlapping group.
    QTest::newRow("two overlapping") << "B 9:30-10:30, A 9:00-10:00" << "A0/2 B1/2";
    QTest::newRow("three at the same time") << "A 9:00-9:30, B 9:00-9:30, C 9:00-9:30"
                                            << "A0/3 B1/3 C2/3";
    // C starts when A ends and takes its freed column 0; the group still needs 2 columns because B
    // overlaps both.
    QTest::newRow("chain reuses a freed column") << "A 9:00-10:00, B 9:30-10:30, C 10:00-11:00"
                                                 << "A0/2 B1/2 C0/2";
    QTest::newRow("a later group stands alone") << "A 9:00-10:00, B 9:00-10:00, C 11:00-12:00"
                                                << "A0/2 B1/2 C0/1";
    // At the same start the longer piece is placed first and takes column 0.
    QTest::newRow("longer first at the same start") << "A 9:00-9:30, B 9:00-11:00" << "B0/2 A1/2";
    // A overlaps all the others, so the four form one group of 3 columns; C reuses B's freed
    // column 1, and D, overlapping C, takes column 2.
    QTest::newRow("a long one holds the group together")
        << "A 8:00-12:00, B 8:30-9:00, C 10:00-10:30, D 10:15-10:45" << "A0/3 B1/3 C1/3 D2/3";
}

void TestCalendarDayLayout::overlappingEntriesSideBySide()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const QList<CalendarPlacement> result = layoutOverlappingEntries(pieces(input));
    QCOMPARE(placements(result), expected);
    // No two placed pieces of one column overlap.
    for (const CalendarPlacement &a : result)
        for (const CalendarPlacement &b : result)
            if (a.entry != b.entry && a.column == b.column)
                QVERIFY(a.bottom <= b.top || b.bottom <= a.top);
}

void TestCalendarDayLayout::allDayRows_data()
{
    QTest::addColumn<QList<int>>("spans"); // entry, first day, last day, ...
    QTest::addColumn<QString>("expected"); // entry:row in the layout's order
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << QList<int>{} << "" << 0;
    QTest::newRow("two days apart") << QList<int>{0, 1, 1, 1, 3, 3} << "0:0 1:0" << 1;
    QTest::newRow("same day") << QList<int>{0, 2, 2, 1, 2, 2} << "0:0 1:1" << 2;
    // Entry 1, spanning days 1 to 5, is expected to be placed first in row 0, so entry 0 on day 3
    // goes to row 1 while entry 2 on day 6 fits back in row 0.
    QTest::newRow("a long one first, then the gaps")
        << QList<int>{0, 3, 3, 1, 1, 5, 2, 6, 6} << "1:0 0:1 2:0" << 2;
}

void TestCalendarDayLayout::allDayRows()
{
    QFETCH(QList<int>, spans);
    QList<CalendarDaySpan> input;
    // Spans are read in threes; a trailing incomplete group is ignored.
    for (int i = 0; i + 2 < spans.size(); i += 3)
        input.append({spans.at(i), spans.at(i + 1), spans.at(i + 2)});
    // Starting at -1 shows that layoutAllDayRows sets the row count, including 0 when there are no
    // spans.
    int rows = -1;
    QStringList out;
    for (const CalendarRowPlacement &p : layoutAllDayRows(input, &rows))
        out << QStringLiteral("%1:%2").arg(p.entry).arg(p.row);
    QTEST(out.join(QLatin1Char(' ')), "expected");
    QTEST(rows, "rows");
}

QTEST_GUILESS_MAIN(TestCalendarDayLayout)
#include "tst_calendarDayLayout.moc"

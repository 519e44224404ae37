/*
 * Places calendar entries so that none hides another, by a greedy sweep in start order. Timed
 * pieces take the leftmost column whose last piece has ended. Columns are counted per group of
 * pieces chained by overlap, and every member is stamped when the group closes. All-day spans take
 * the first row whose last taken day lies before their first day.
 */
#include "calendar/calendarDayLayout.h"

#include <algorithm>
#include <vector>

QList<CalendarPlacement> layoutOverlappingEntries(const QList<CalendarTimedPiece> &pieces)
{
    QList<CalendarTimedPiece> sorted = pieces;
    // A piece ending before its top is treated as zero length.
    for (CalendarTimedPiece &p : sorted)
        p.bottom = std::max(p.bottom, p.top);
    std::sort(sorted.begin(), sorted.end(), [](const CalendarTimedPiece &a, const CalendarTimedPiece &b) {
        if (a.top != b.top)
            return a.top < b.top;
        if (a.bottom != b.bottom)
            return a.bottom > b.bottom;
        return a.entry < b.entry;
    });

    QList<CalendarPlacement> result;
    result.reserve(sorted.size());
    std::vector<int> columnEnds; // bottom of the last piece of each column of the group
    qsizetype groupStart = 0;
    int groupBottom = 0;
    // Stamps the column count on every placement appended since the group began, then starts a new
    // group.
    auto closeGroup = [&] {
        const int count = int(columnEnds.size());
        for (qsizetype i = groupStart; i < result.size(); ++i)
            result[i].columnCount = count;
        columnEnds.clear();
        groupStart = result.size();
    };
    for (const CalendarTimedPiece &p : sorted) {
        // For example, a group spans 09:00-10:00 and a piece starts at 10:00. The piece starts a
        // new group, so the first group keeps its own count.
        if (!columnEnds.empty() && p.top >= groupBottom)
            closeGroup();
        groupBottom = columnEnds.empty() ? p.bottom : std::max(groupBottom, p.bottom);
        int column = 0;
        // For example, with column ends {36000, 39600} and a top of 37800, column 0 is free.
        while (column < int(columnEnds.size()) && columnEnds[column] > p.top)
            ++column;
        if (column == int(columnEnds.size()))
            columnEnds.push_back(p.bottom);
        else
            columnEnds[column] = p.bottom;
        result.append({p.entry, p.top, p.bottom, column, 1});
    }
    if (!columnEnds.empty())
        closeGroup();
    return result;
}

QList<CalendarRowPlacement> layoutAllDayRows(const QList<CalendarDaySpan> &spans, int *rowCount)
{
    QList<CalendarDaySpan> sorted = spans;
    for (CalendarDaySpan &s : sorted)
        s.lastDay = std::max(s.lastDay, s.firstDay);
    std::sort(sorted.begin(), sorted.end(), [](const CalendarDaySpan &a, const CalendarDaySpan &b) {
        if (a.firstDay != b.firstDay)
            return a.firstDay < b.firstDay;
        if (a.lastDay != b.lastDay)
            return a.lastDay > b.lastDay;
        return a.entry < b.entry;
    });
    std::vector<int> rowEnds; // last day taken in each row
    QList<CalendarRowPlacement> result;
    result.reserve(sorted.size());
    for (const CalendarDaySpan &s : sorted) {
        int row = 0;
        // A row is blocked when its last day reaches firstDay. For example, with row ends {3}, a
        // span from day 3 gets row 1, while one from day 4 reuses row 0.
        while (row < int(rowEnds.size()) && rowEnds[row] >= s.firstDay)
            ++row;
        if (row == int(rowEnds.size()))
            rowEnds.push_back(s.lastDay);
        else
            rowEnds[row] = s.lastDay;
        result.append({s.entry, s.firstDay, s.lastDay, row});
    }
    // rowCount may be null.
    if (rowCount)
        *rowCount = int(rowEnds.size());
    return result;
}

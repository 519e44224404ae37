#pragma once

#include <QList>

// Placing the calendar's entries so that none hides another.

// A timed entry's part on one day, in seconds after 00:00 as drawn (already
// lengthened to the shortest drawn length and cut to the hours shown).
struct CalendarTimedPiece
{
    int entry = -1;
    int top = 0;
    int bottom = 0;
};

// Where a piece goes: its column among the `columnCount` columns that the group
// of entries overlapping it (directly or through others) shares side by side.
struct CalendarPlacement
{
    int entry = -1;
    int top = 0;
    int bottom = 0;
    int column = 0;
    int columnCount = 1;
};

// Lays out one day's pieces: each takes the leftmost column free at its top.
// Pieces that only touch (one ends where the other starts) do not overlap. The
// result is ordered by top, longer first, then by entry.
QList<CalendarPlacement> layoutOverlappingEntries(const QList<CalendarTimedPiece> &pieces);

// An all-day entry over the shown days firstDay..lastDay (positions in the view).
struct CalendarDaySpan
{
    int entry = -1;
    int firstDay = 0;
    int lastDay = 0;
};

struct CalendarRowPlacement
{
    int entry = -1;
    int firstDay = 0;
    int lastDay = 0;
    int row = 0;
};

// Lays out the all-day row: each entry takes the first row free over all its
// days. The result is ordered by first day, longer first, then by entry;
// `rowCount` receives the number of rows used.
QList<CalendarRowPlacement> layoutAllDayRows(const QList<CalendarDaySpan> &spans, int *rowCount);

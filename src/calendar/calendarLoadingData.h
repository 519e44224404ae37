#pragma once

// The main screen's bookkeeping of its calendar loads (not part of its state):
// which load is current, what it asks and what its passes left out, and the
// partial refreshes that came in while it runs.

#include "calendar/calendarEntries.h"
#include "calendar/calendarLoadRange.h"
#include "calendar/mainCalendarState.h"

#include <QList>
#include <QString>

// The entries one partial refresh put in place: what it took out of each list
// and what it added. Kept while a full load runs, so that the load's later
// answers do not bring back what the refresh replaced.
struct CalendarRefreshPatch
{
    CalendarRefreshCleaning single;
    QList<CalendarRefreshCleaning> columns; // empty in single-groomer mode
    QList<CalendarCaseHoraire> singleEntries;
    QList<QList<CalendarCaseHoraire>> columnEntries;
};

// The entry lists as they stand once a full load's answer is in place, made
// with the day index of each on the worker that converts the answer, so that
// the interface thread only swaps them in. An answer that adds to the lists is
// added to them as they stood when it came (`base`); kept here, the lists of
// the screen change storage if anything changes them meanwhile, and the answer
// is then added to them in place instead.
struct CalendarPreparedLists
{
    bool adds = false;
    QList<CalendarCaseHoraire> baseSingle;
    QList<QList<CalendarCaseHoraire>> baseColumns;
    QList<CalendarCaseHoraire> single;
    QList<QList<CalendarCaseHoraire>> columns;
    CalendarListIndex singleIndex;
    QList<CalendarListIndex> columnIndexes;
};

// One partial refresh on its way: the requests still to make and what came back.
struct CalendarRefreshJob
{
    QString idCaseHoraire;
    QList<CalendarRefreshSpan> spans;
    qsizetype next = 0;
    QList<CaseHoraire> records;
};

struct CalendarLoadingData
{
    enum class Kind { Calendar, Reminders };

    // The newest full load; the answers of any other are dropped.
    quint64 generation = 0;
    bool running = false;
    Kind kind = Kind::Calendar;
    QString idToiletteur;
    QList<CalendarLoadPass> passes;
    bool firstPassPending = false;
    // The records the load's answers could not show, for its one message.
    int skipped = 0;
    QString firstSkippedId;
    QString firstSkippedReason;
    // The partial refreshes applied while the load runs.
    QList<CalendarRefreshPatch> patches;

};

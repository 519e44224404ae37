#pragma once

// The main screen's bookkeeping of its calendar loads (not part of its state):
// which load is current, what it asks and what its passes left out, and the
// partial refreshes that came in while it runs.

#include "calendar/calendarEntries.h"
#include "calendar/calendarLoadRange.h"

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

#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>

// The parts of the calendar view that a tap or a long press can hit.
enum class CalendarElement {
    None,       // outside every part (the time ruler, an empty corner, an empty agenda)
    Header,     // the month and year above everything
    DayHeader,  // weekday and date above a day's column (the weekday in the month view)
    AllDayRow,  // an empty place of the all-day row
    TimeSlot,   // an empty place of a time slot in the day and week views
    MonthCell,  // a day of the month view
    AgendaItem, // an entry in the agenda below the month view
    Entry,      // an entry drawn at its times or in the all-day row
};

// What lies under the pointer.
struct CalendarHit
{
    CalendarElement element = CalendarElement::None;
    // A time slot gives its start; a day header, the all-day row, a month cell,
    // an agenda item and an entry of the all-day row give their day at 00:00; an
    // entry at its times gives the start of the time slot under the pointer; the
    // header gives the first day of the period it names at 00:00.
    QDateTime dateTime;
    // Indices into the data source: the entry hit, or for a month cell the
    // entries of that day (drawn as indicators; still no entry hit).
    QList<int> entries;

    bool entryHit() const
    {
        return element == CalendarElement::Entry || element == CalendarElement::AgendaItem;
    }
};

Q_DECLARE_METATYPE(CalendarHit)

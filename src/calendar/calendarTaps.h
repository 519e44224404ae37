#pragma once

// What a calendar view reports of a tap or a long press, with the entries it
// names taken from the view's list, as the main screen's gesture handlers read it.

#include "calendar/calendarHit.h"
#include "records/calendarCaseHoraire.h"
#include "widgets/notificationBar.h"

#include <QDateTime>
#include <QList>
#include <QString>

class CalendarDataSource;

struct CalendarTapDetails
{
    CalendarElement element = CalendarElement::None;
    // The tapped date-time: a time slot's start, a day at 00:00 for the day
    // headers, the all-day row and the days of the month view, the start of the
    // time slot under the pointer for an entry.
    QDateTime dateTime;
    // An entry (or an agenda item) was hit; the first of `entries` is that entry.
    bool entryHit = false;
    QList<CalendarCaseHoraire> entries;

    // The details of a view's hit, the entries looked up in the view's data
    // source (a CalendarCaseHoraireDataSource); indices outside it are skipped.
    static CalendarTapDetails fromHit(const CalendarHit &hit, const CalendarDataSource *source);
    // An empty place at that date-time.
    static CalendarTapDetails emptyPlace(const QDateTime &dateTime,
                                         CalendarElement element = CalendarElement::TimeSlot);
    // A hit on `entry`, reported at `dateTime` (the entry's start when null).
    static CalendarTapDetails onEntry(const CalendarCaseHoraire &entry, const QDateTime &dateTime = {});

    // The place stands for a whole day (a day header, the all-day row, a day of
    // the month view, the period header): it hit no entry, is no time slot, and
    // its time of day is 00:00.
    bool isDayPlace() const;
};


struct MainCalendarState;

// The two texts of the details bar for a record; a missing field shows empty
// and an unreadable time as "00:00". The left text is also the clipboard's.
QString detailsBarLeftText(const CaseHoraire &record);
QString detailsBarRightText(const CaseHoraire &record);
QList<NotificationText> detailsContent(const CaseHoraire &record);
// "mardi 14:30": the French weekday and the time of a date-time.
QString weekdayToastText(const QDateTime &dateTime);

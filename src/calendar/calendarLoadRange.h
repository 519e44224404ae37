#pragma once

// Which days a full load of the calendar asks for: the range shown around the
// display date (by view and mode), the year after it and the days from the
// window's start up to it.

#include "calendar/calendarController.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The range of the first pass: from `start` to `end` (local date-times).
struct CalendarLoadRange
{
    QDateTime start;
    QDateTime end;
};

// The range shown around `base` (cut to its day, 00:00 local time):
// - week, all groomers: the Sunday on or before the base to the Saturday on or
//   after it, at 23:59:59;
// - week, one groomer: the Sunday on or before (base - 7 days) to the Saturday
//   on or after the base, plus 7 days, at 23:59:59;
// - day: base - 1 day to base + 1 day (all groomers), base - 3 days to base + 3
//   days (one groomer);
// - month, either mode: base - 31 days to base + 31 days, in steps of 24 hours.
// Days are calendar days in the day and week views (a clock change never moves
// a bound off its day) and 24-hour steps in the month view; a start of the day
// or week view that falls at 23:00 is moved on by an hour.
CalendarLoadRange calendarLoadRange(const QDateTime &base, CalendarViewType view, bool allEmployees);

// One request of a full load: its "dateDebut" and "dateFin" (service dates,
// both days included) and whether its answer replaces the entries.
struct CalendarLoadPass
{
    QString dateDebut;
    QString dateFin;
    bool replaces = false;

    bool operator==(const CalendarLoadPass &) const = default;
};

// The three passes of the calendar section, in order: the shown range
// (replaces), the day after its end to 366 days after its end, and `windowStart`
// (a service date) to the day before the range's start. `earliest`, when given,
// is the first day the account may ask for: no pass starts before it.
// A pass that would start after its end (it lies wholly before `earliest`, or
// `windowStart` lies after the day before the range) is not sent, and the first
// pass sent replaces the entries when the first one is not.
QList<CalendarLoadPass> calendarLoadPasses(const QString &windowStart, const CalendarLoadRange &range,
                                           const std::optional<QDate> &earliest = std::nullopt);
// Whether the passes of a load ask, together, for every day from `first` to
// `last`; days before `earliest` (the first day the account may ask for) are
// never asked, and count as asked.
bool calendarPassesCover(const QList<CalendarLoadPass> &passes, QDate first, const QDate &last,
                         const std::optional<QDate> &earliest = std::nullopt);
// Some of the range shown lies before the first day the account may ask for.
bool calendarRangeRefused(const CalendarLoadRange &range, const std::optional<QDate> &earliest);
inline constexpr auto kRangeRefusedText = "Cette période n'est pas disponible pour ce compte.";

// Days back that a "user" account may load, counted from today.
inline constexpr int kUserAccountDaysBack = 45;
// The first day an account of that type may ask for: 45 days before today for
// "user", none for the others.
std::optional<QDate> earliestLoadDay(const std::optional<QString> &typeCompte, const QDate &today);

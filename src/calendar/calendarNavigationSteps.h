#pragma once

#include "calendar/calendarController.h"

#include <QDateTime>

// The previous and next periods of the all-groomers calendar, whose columns move
// together from the display date:
// - month view: the same day number in the month before or after, at 00:00; a day
//   number beyond that month's end runs on into the following month (31 March back
//   one month gives 3 March, or 2 March in a leap year);
// - week view: 7 calendar days earlier or later, at the same time of day;
// - day view: 1 calendar day earlier or later, at the same time of day.
// Calendar days, not 24-hour periods: a clock change never skips or repeats a day.
// `direction` is -1 (previous) or +1 (next).
QDateTime allEmployeesStep(const QDateTime &from, CalendarViewType view, int direction);

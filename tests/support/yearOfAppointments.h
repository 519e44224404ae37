#pragma once

// A year of appointments of 8 groomers (about 30,000 records of every key the
// service writes, as its encoder writes them: every character beyond ASCII as
// \uXXXX), for the load benchmarks and the tests that compare the readers of
// large answers. Always the same year for the same seed.

#include "calendar/calendarEntries.h"

#include <QByteArray>

namespace YearOfAppointments {

inline constexpr int kGroomers = 8;

struct Year
{
    QByteArray json;
    int records = 0;
};

// The year 2024 (Mondays to Saturdays) of groomers 1 to 8.
Year write();

// The groomers' answer of the same groomers (ids 1 to 8, their first names).
QByteArray groomersJson();

// The conversion rules of the all-groomers week of those groomers.
CalendarEntryRules weekOfAllGroomers();

} // namespace YearOfAppointments

/*
 * Computes where the all-groomers calendar goes for previous or next; an invalid date, or a view
 * outside the three handled, comes back unchanged.
 */
#include "calendar/calendarNavigationSteps.h"

QDateTime allEmployeesStep(const QDateTime &from, CalendarViewType view, int direction)
{
    if (!from.isValid())
        return from;
    switch (view) {
    case CalendarViewType::Month: {
        const QDate date = from.date();
        // Starts from the 1st so the month step never clamps: 31 January forward gives 1 February,
        // then plus 30 days, 3 March.
        const QDate month = QDate(date.year(), date.month(), 1).addMonths(direction);
        QDateTime result = from;
        result.setDate(month.addDays(date.day() - 1)); // a day beyond the month's end runs on
        result.setTime(QTime(0, 0));
        return result;
    }
    case CalendarViewType::Week:
        return from.addDays(7 * direction);
    case CalendarViewType::Day:
        return from.addDays(direction);
    }
    return from;
}

/*
 * Keeps the calendar's view, display date and selected date, and signals only when one of them
 * changes. forward and backward step the display date by the view's period, starting from now
 * while no display date is set. The static helpers compute, for each view, the first visible day
 * and how many days are shown.
 */
#include "calendar/calendarController.h"

#include "platform/clock.h"

CalendarController::CalendarController(QObject *parent) : QObject(parent) {}

void CalendarController::setView(CalendarViewType view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged(view);
}

void CalendarController::setDisplayDate(const QDateTime &date)
{
    // QDateTime equality compares instants, so the same instant given in another time zone counts
    // as unchanged and emits nothing.
    if (date == m_displayDate && date.isValid() == m_displayDate.isValid())
        return;
    m_displayDate = date;
    Q_EMIT displayDateChanged(date);
}

QDateTime CalendarController::effectiveDisplayDate() const
{
    return m_displayDate.isValid() ? m_displayDate : Clock::now();
}

void CalendarController::setSelectedDate(const QDateTime &date)
{
    if (date == m_selectedDate && date.isValid() == m_selectedDate.isValid())
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged(date);
}

void CalendarController::setSelectedDate(const QDateTime &date, QObject *selectedBy)
{
    // The selecting view is stored before the date is set, so listeners to selectedDateChanged
    // already see it. selectedByChanged fires only when the date stays the same, because a date
    // change has already told them.
    const bool moved = m_selectedBy != selectedBy;
    m_selectedBy = selectedBy;
    const bool changed = !(date == m_selectedDate && date.isValid() == m_selectedDate.isValid());
    setSelectedDate(date);
    if (moved && !changed)
        Q_EMIT selectedByChanged();
}

void CalendarController::forward()
{
    setDisplayDate(moved(effectiveDisplayDate(), m_view, 1));
}

void CalendarController::backward()
{
    setDisplayDate(moved(effectiveDisplayDate(), m_view, -1));
}

QDateTime CalendarController::moved(const QDateTime &from, CalendarViewType view, int steps)
{
    if (!from.isValid())
        return from;
    // On the wall clock: a day forward is the same time on the next date, also
    // across a change of the clock.
    QDate date = from.date();
    switch (view) {
    case CalendarViewType::Day:
        date = date.addDays(steps);
        break;
    case CalendarViewType::Week:
        // The product is computed in 64 bits so a large step count cannot overflow int.
        date = date.addDays(7 * qint64(steps));
        break;
    case CalendarViewType::Month:
        // addMonths clamps the day: the 31st moved into a 30-day month becomes the 30th.
        date = date.addMonths(steps);
        break;
    }
    QDateTime result = from;
    result.setDate(date);
    return result;
}

QDate CalendarController::sundayOnOrBefore(const QDate &date)
{
    // dayOfWeek runs from Monday (1) to Sunday (7), so % 7 maps Sunday to 0 and it stays put,
    // while Wednesday (3) goes back three days.
    return date.addDays(-(date.dayOfWeek() % 7));
}

QDate CalendarController::firstVisibleDay(CalendarViewType view, const QDate &date)
{
    switch (view) {
    case CalendarViewType::Day:
        return date;
    case CalendarViewType::Week:
        return sundayOnOrBefore(date);
    case CalendarViewType::Month:
        return sundayOnOrBefore(QDate(date.year(), date.month(), 1));
    }
    return date;
}

int CalendarController::visibleDayCount(CalendarViewType view, int monthWeeks)
{
    switch (view) {
    case CalendarViewType::Day:
        return 1;
    case CalendarViewType::Week:
        return 7;
    case CalendarViewType::Month:
        // The default of 6 weeks (42 days) covers any month that starts late in its first week.
        return 7 * monthWeeks;
    }
    return 1;
}

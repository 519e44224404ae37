/*
 * Gives the calendar view its entries by index from a list held elsewhere, and makes the
 * placeholder entry.
 */
#include "records/calendarCaseHoraire.h"

#include "platform/clock.h"

CalendarCaseHoraire CalendarCaseHoraire::placeholder()
{
    // Read once, so from and to are the same instant.
    const QDateTime now = Clock::now();
    return CalendarCaseHoraire{QString(), now, now, QColor(Qt::white), false, QString(), QString(),
                               nullptr, {}};
}

const CalendarCaseHoraire *CalendarCaseHoraireDataSource::entry(int index) const
{
    // Every accessor goes through this check, so an index below zero or past the end yields an
    // invalid time, an empty subject, an invalid colour or false, never a read outside the list.
    if (index < 0 || index >= m_appointments->size())
        return nullptr;
    return &m_appointments->at(index);
}

int CalendarCaseHoraireDataSource::count() const
{
    return int(m_appointments->size());
}

QDateTime CalendarCaseHoraireDataSource::startTime(int index) const
{
    const CalendarCaseHoraire *e = entry(index);
    return e ? e->from : QDateTime();
}

QDateTime CalendarCaseHoraireDataSource::endTime(int index) const
{
    const CalendarCaseHoraire *e = entry(index);
    return e ? e->to : QDateTime();
}

QString CalendarCaseHoraireDataSource::subject(int index) const
{
    const CalendarCaseHoraire *e = entry(index);
    return e ? e->eventName : QString();
}

QColor CalendarCaseHoraireDataSource::colour(int index) const
{
    const CalendarCaseHoraire *e = entry(index);
    return e ? e->background : QColor();
}

bool CalendarCaseHoraireDataSource::isAllDay(int index) const
{
    const CalendarCaseHoraire *e = entry(index);
    return e && e->isAllDay;
}

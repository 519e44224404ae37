#pragma once

#include "records/calendarDataSource.h"
#include "records/casehoraire.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

// One entry of the calendar: what the view draws, and what a tap or a menu needs
// to act on it.
struct CalendarCaseHoraire
{
    QString eventName;       // text drawn in the entry
    QDateTime from;          // start, local
    QDateTime to;            // end, local; may lie on a later day
    QColor background;
    bool isAllDay = false;   // drawn in the all-day row instead of at its times
    QString idCaseHoraire;   // the slot's id, or the ids of the records it stands for
    QString typeCase;        // the kind, including the calendar's own -1000, -2000, -2001
    // The record the entry was made from, shared with the lists and dialogs that
    // show it; null for an entry made of several records and for the placeholder.
    std::shared_ptr<const CaseHoraire> caseHoraire;
    // The appointments a group entry or a stack of cancellations stands for, in
    // order (empty for any other entry): a group's colour is made again from them
    // when the statuses come late, and the clipboard follows its records in them.
    QList<std::shared_ptr<const CaseHoraire>> groupRecords;

    // The entry the main screen keeps before any is tapped: empty texts, both
    // times at the moment of creation, white, not all-day, no record.
    static CalendarCaseHoraire placeholder();
};

// The calendar view's data source over one list of entries, its `appointments`.
// It refers to the owner's list without copying it, so it always answers from
// the list as it is now; the list must outlive the data source.
class CalendarCaseHoraireDataSource : public CalendarDataSource
{
public:
    explicit CalendarCaseHoraireDataSource(const QList<CalendarCaseHoraire> &appointments)
        : m_appointments(&appointments)
    {
    }
    // A temporary list would be gone before the view reads it.
    explicit CalendarCaseHoraireDataSource(QList<CalendarCaseHoraire> &&) = delete;

    const QList<CalendarCaseHoraire> &appointments() const { return *m_appointments; }

    // An index outside the list answers empty values.
    int count() const override;
    QDateTime startTime(int index) const override;
    QDateTime endTime(int index) const override;
    QString subject(int index) const override;
    QColor colour(int index) const override;
    bool isAllDay(int index) const override;

private:
    const CalendarCaseHoraire *entry(int index) const;

    const QList<CalendarCaseHoraire> *m_appointments;
};

#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

// What the calendar view asks of its entries, one by one by index. The data
// source refers to its owner's list without copying it; the owner calls the
// view's entriesChanged() after it changes the list.
class CalendarDataSource
{
public:
    virtual ~CalendarDataSource() = default;
    virtual int count() const = 0;
    virtual QDateTime startTime(int index) const = 0;
    virtual QDateTime endTime(int index) const = 0;
    virtual QString subject(int index) const = 0;
    virtual QColor colour(int index) const = 0;
    virtual bool isAllDay(int index) const = 0;
};

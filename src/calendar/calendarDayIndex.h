#pragma once

#include <QDate>
#include <QHash>
#include <QList>

class CalendarDataSource;

// The calendar view's index of a data source by day, built once per change of
// the entries so that painting and hit tests never walk the whole list. It keeps
// no copy of the entries: only their days and times of day, by index.
class CalendarDayIndex
{
public:
    // Where one entry lies, on the wall clock. A timed entry runs from
    // `startSecond` (seconds after 00:00) of `firstDay` to `endSecond` of
    // `lastDay`; an end at midnight is kept as 86400 on the day before, so the
    // entry does not reach into the day it ends at. An end before the start (or
    // no end) counts as the start. An all-day entry covers its days whatever its
    // times. An entry without a valid start is not indexed.
    struct Span
    {
        qint64 firstDay = 0; // Julian day
        qint64 lastDay = 0;
        int startSecond = 0;
        int endSecond = 0;
        bool allDay = false;
        bool valid = false;
    };

    // Reads every entry of the source once. A null source gives an empty index.
    void rebuild(const CalendarDataSource *source);
    void clear();

    int count() const { return int(m_spans.size()); }
    // The span of an entry; an index outside the list gives an invalid span.
    Span span(int index) const;

    // The timed and the all-day entries that touch the day, in data-source order.
    QList<int> timedOn(const QDate &day) const;
    QList<int> allDayOn(const QDate &day) const;
    // All entries of the day in the order the month view and the agenda show
    // them: all-day entries first, then by start on that day, longer first.
    QList<int> sortedOn(const QDate &day) const;

    // The part of a timed entry that falls on a day, in seconds after 00:00
    // (top <= bottom, bottom at most 86400); false when it does not touch the day.
    bool pieceOn(int index, const QDate &day, int *top, int *bottom) const;

    // Entries spanning more days than this are kept apart and tested at each
    // query, so an entry that claims to run for years costs no more than one.
    static constexpr qint64 maxBucketedDays = 62;

private:
    struct Bucket
    {
        QList<int> timed;
        QList<int> allDay;
    };
    QList<int> merged(const QDate &day, bool allDay) const;

    QList<Span> m_spans;
    QHash<qint64, Bucket> m_buckets;
    QList<int> m_longEntries; // ascending indices of entries spanning many days
};

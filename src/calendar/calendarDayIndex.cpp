/*
 * Builds a per-day lookup of a data source's entries so that day queries need not walk every
 * entry. rebuild reads each entry once into a Span of Julian days and seconds of day, then files
 * its index under each day it covers, split into timed and all-day lists. Entries spanning many
 * days go to one separate list, which queries scan. timedOn and allDayOn merge the two stores;
 * pieceOn cuts a timed entry to one day, and sortedOn combines both into display order. Queries
 * reflect the last rebuild; clear empties all three containers together.
 */
#include "calendar/calendarDayIndex.h"

#include "records/calendarDataSource.h"

#include <algorithm>

namespace {
constexpr int secondsPerDay = 86400;

int secondOfDay(const QDateTime &dt)
{
    // Milliseconds are truncated to whole seconds, giving 0..86399.
    return dt.time().msecsSinceStartOfDay() / 1000;
}
} // namespace

void CalendarDayIndex::clear()
{
    m_spans.clear();
    m_buckets.clear();
    m_longEntries.clear();
}

void CalendarDayIndex::rebuild(const CalendarDataSource *source)
{
    clear();
    if (!source)
        return;
    // A negative count counts as zero. Every index gets a slot, so span and pieceOn can index by
    // source position; skipped entries keep a default Span whose valid is false.
    const int n = std::max(0, source->count());
    m_spans.resize(n);
    for (int i = 0; i < n; ++i) {
        const QDateTime start = source->startTime(i);
        if (!start.isValid())
            continue;
        Span s;
        s.valid = true;
        s.allDay = source->isAllDay(i);
        s.firstDay = start.date().toJulianDay();
        s.startSecond = secondOfDay(start);
        const QDateTime end = source->endTime(i);
        if (end.isValid()) {
            s.lastDay = end.date().toJulianDay();
            s.endSecond = secondOfDay(end);
        } else {
            s.lastDay = s.firstDay;
            s.endSecond = s.startSecond;
        }
        // An end before the start collapses the entry to zero length at its start.
        if (s.lastDay < s.firstDay || (s.lastDay == s.firstDay && s.endSecond < s.startSecond)) {
            s.lastDay = s.firstDay;
            s.endSecond = s.startSecond;
        }
        // For example, 09:00 on day 10 to 00:00 on day 12 becomes day 11 at 86400, so day 12 is
        // not touched. A same-day 00:00 end is left alone.
        if (s.lastDay > s.firstDay && s.endSecond == 0) {
            s.lastDay -= 1;
            s.endSecond = secondsPerDay;
        }
        m_spans[i] = s;
        // For example, days 100..162 give 62, so the entry goes to the long list. Indices arrive
        // in ascending order because i only grows.
        if (s.lastDay - s.firstDay >= maxBucketedDays) {
            m_longEntries.append(i);
            continue;
        }
        // Each bucket list also receives indices in ascending order; merged relies on that.
        for (qint64 d = s.firstDay; d <= s.lastDay; ++d) {
            Bucket &b = m_buckets[d];
            (s.allDay ? b.allDay : b.timed).append(i);
        }
    }
}

CalendarDayIndex::Span CalendarDayIndex::span(int index) const
{
    if (index < 0 || index >= m_spans.size())
        return Span();
    return m_spans.at(index);
}

QList<int> CalendarDayIndex::merged(const QDate &day, bool allDay) const
{
    const qint64 jd = day.toJulianDay();
    QList<int> result;
    const auto it = m_buckets.constFind(jd);
    if (it != m_buckets.constEnd())
        result = allDay ? it->allDay : it->timed;
    if (m_longEntries.isEmpty())
        return result;
    QList<int> extra;
    for (int i : m_longEntries) {
        const Span &s = m_spans.at(i);
        // Only valid spans ever enter the long list, so the day test alone decides.
        if (s.allDay == allDay && s.firstDay <= jd && jd <= s.lastDay)
            extra.append(i);
    }
    if (extra.isEmpty())
        return result;
    QList<int> all;
    all.reserve(result.size() + extra.size());
    // Both lists are ascending and disjoint, since an entry is either bucketed or long. The merge
    // therefore keeps data-source order without duplicates.
    std::merge(result.cbegin(), result.cend(), extra.cbegin(), extra.cend(), std::back_inserter(all));
    return all;
}

QList<int> CalendarDayIndex::timedOn(const QDate &day) const
{
    return merged(day, false);
}

QList<int> CalendarDayIndex::allDayOn(const QDate &day) const
{
    return merged(day, true);
}

bool CalendarDayIndex::pieceOn(int index, const QDate &day, int *top, int *bottom) const
{
    if (index < 0 || index >= m_spans.size())
        return false;
    const Span &s = m_spans.at(index);
    const qint64 jd = day.toJulianDay();
    // top and bottom must be non-null when this check passes.
    if (!s.valid || s.allDay || jd < s.firstDay || jd > s.lastDay)
        return false;
    *top = jd == s.firstDay ? s.startSecond : 0;
    *bottom = jd == s.lastDay ? s.endSecond : secondsPerDay;
    return true;
}

QList<int> CalendarDayIndex::sortedOn(const QDate &day) const
{
    QList<int> result = allDayOn(day);
    const qsizetype allDayCount = result.size();
    struct Timed
    {
        int index;
        int top;
        int bottom;
    };
    QList<Timed> timed;
    for (int i : timedOn(day)) {
        int top = 0, bottom = 0;
        if (pieceOn(i, day, &top, &bottom))
            timed.append({i, top, bottom});
    }
    // The stable sort keeps source order for equal pieces. For example, 09:00-11:00 comes before
    // 09:00-10:00, which comes before 10:00-10:30.
    std::stable_sort(timed.begin(), timed.end(), [](const Timed &a, const Timed &b) {
        if (a.top != b.top)
            return a.top < b.top;
        return a.bottom > b.bottom;
    });
    result.reserve(allDayCount + timed.size());
    for (const Timed &t : timed)
        result.append(t.index);
    return result;
}

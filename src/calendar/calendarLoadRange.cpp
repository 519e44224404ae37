#include "calendar/calendarLoadRange.h"

#include "utils/utils.h"

namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;

QDateTime startOfDay(const QDate &date)
{
    return localWallClock(date, QTime(0, 0));
}

QString serviceDate(const QDate &date)
{
    return getDatePart(startOfDay(date));
}

// The later of a service date and the first day allowed.
QString notBefore(const QString &date, const std::optional<QDate> &earliest)
{
    if (!earliest)
        return date;
    const QDate asked = readServiceDay(date);
    if (asked.isValid() && asked >= *earliest)
        return date;
    return serviceDate(*earliest);
}

} // namespace

CalendarLoadRange calendarLoadRange(const QDateTime &base, CalendarViewType view, bool allEmployees)
{
    const QDate day = base.toLocalTime().date();
    CalendarLoadRange range;
    switch (view) {
    case CalendarViewType::Month:
        // Steps of 24 hours, without the correction of the other views.
        range.start = startOfDay(day).addSecs(-31 * kDaySeconds);
        range.end = startOfDay(day).addSecs(31 * kDaySeconds);
        return range;
    case CalendarViewType::Week:
        if (allEmployees) {
            range.start = getPreviousSunday(startOfDay(day));
            range.end = getNextSaturday(startOfDay(day));
        } else {
            range.start = getPreviousSunday(startOfDay(day.addDays(-7)));
            range.end = getNextSaturday(startOfDay(day)).addDays(7);
        }
        range.end = localWallClock(range.end.date(), QTime(23, 59, 59));
        break;
    case CalendarViewType::Day: {
        const int days = allEmployees ? 1 : 3;
        range.start = startOfDay(day.addDays(-days));
        range.end = startOfDay(day.addDays(days));
        break;
    }
    }
    if (range.start.time().hour() == 23)
        range.start = range.start.addSecs(60 * 60);
    return range;
}

QList<CalendarLoadPass> calendarLoadPasses(const QString &windowStart, const CalendarLoadRange &range,
                                           const std::optional<QDate> &earliest)
{
    const QDate first = range.start.date();
    const QDate last = range.end.date();
    // Calendar days on both sides, so no day is skipped or asked twice across a
    // change of clock.
    const CalendarLoadPass asked[] = {
        {getDatePart(range.start), getDatePart(range.end), true},
        {serviceDate(last.addDays(1)), serviceDate(last.addDays(366)), false},
        {windowStart, serviceDate(first.addDays(-1)), false},
    };
    QList<CalendarLoadPass> passes;
    bool replaced = false;
    for (CalendarLoadPass pass : asked) {
        const QString start = notBefore(pass.dateDebut, earliest);
        // A pass with no day to ask for (one that lies wholly before the first
        // day allowed, or a window start after the day before the range) is not
        // sent; the first pass sent then replaces the entries in its place.
        const QDate from = readServiceDay(start);
        const QDate to = readServiceDay(pass.dateFin);
        if (from.isValid() && to.isValid() && from > to) {
            replaced = replaced || pass.replaces;
            continue;
        }
        pass.dateDebut = start;
        if (replaced) {
            pass.replaces = true;
            replaced = false;
        }
        passes.append(pass);
    }
    return passes;
}

bool calendarPassesCover(const QList<CalendarLoadPass> &passes, QDate first, const QDate &last,
                         const std::optional<QDate> &earliest)
{
    if (earliest && first < *earliest)
        first = *earliest;
    if (first > last)
        return true;
    // The days still to find, taken off pass by pass, however the passes lie.
    QList<std::pair<QDate, QDate>> asked;
    for (const CalendarLoadPass &pass : passes) {
        const QDate from = readServiceDay(pass.dateDebut);
        const QDate to = readServiceDay(pass.dateFin);
        if (from.isValid() && to.isValid() && from <= to)
            asked.append({from, to});
    }
    QDate next = first;
    for (bool moved = true; moved && next <= last;) {
        moved = false;
        for (const auto &[from, to] : std::as_const(asked)) {
            if (from <= next && next <= to) {
                next = to.addDays(1);
                moved = true;
            }
        }
    }
    return next > last;
}

bool calendarRangeRefused(const CalendarLoadRange &range, const std::optional<QDate> &earliest)
{
    return earliest && range.start.date() < *earliest;
}

std::optional<QDate> earliestLoadDay(const std::optional<QString> &typeCompte, const QDate &today)
{
    if (typeCompte == QStringLiteral("user"))
        return today.addDays(-kUserAccountDaysBack);
    return std::nullopt;
}

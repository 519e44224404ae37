/*
 * Builds the two preset calendar looks from one font size f, and clamps any settings into ranges
 * the view can draw. singleCalendar derives each height, width and text size from f. groomerColumn
 * starts from singleCalendar, shrinks the header text and the day header, and always passes -1 so
 * its slots share the height. normalized works on a copy and bounds every number, so the result
 * can be drawn whatever the input held.
 */
#include "calendar/calendarSettings.h"

#include <QtGlobal>

#include <cmath>

CalendarSettings CalendarSettings::singleCalendar(qreal f, qreal cellHeight, int startHour,
                                                  int endHour, int intervalMinutes)
{
    CalendarSettings s;
    s.fontSize = f;
    s.headerHeight = 2 * f;
    s.headerText = {QColor(0xFF800080), f + 4, 500, true, 4};
    s.dayHeaderHeight = 5 * f;
    s.weekdayText = {QColor(0xFF39C9BB), f + 2, 500, false, 0};
    s.dateText = {QColor(0xFF39C9BB), f, 500, false, 0};
    s.todayHighlight = QColor(0xFF39C9BB);
    s.startHour = startHour;
    s.endHour = endHour;
    s.intervalMinutes = intervalMinutes;
    // A cellHeight of 35 gives 35-pixel slots at f = 10 and 42-pixel slots at f = 12. A cellHeight
    // of 0 or below gives -1, which makes the slots share the body's height.
    s.slotHeight = cellHeight > 0 ? cellHeight * f / 10 : -1;
    s.timeLabelText = {QColor(0xFF424242), f, 500, false, 0};
    s.timeRulerWidth = 4 * f;
    s.entryText = {QColor(Qt::white), f + 0.5, 500, false, 0};
    return s;
}

CalendarSettings CalendarSettings::groomerColumn(qreal f, int startHour, int endHour,
                                                 int intervalMinutes)
{
    // Passing -1 as cellHeight is what makes every groomer column share the height instead of
    // using fixed slots.
    CalendarSettings s = singleCalendar(f, -1, startHour, endHour, intervalMinutes);
    s.headerText.size = f;
    s.headerText.letterSpacing = 2;
    s.dayHeaderHeight = 4 * f;
    return s;
}

namespace {
qreal atLeast(qreal value, qreal least)
{
    // NaN and infinities fail isfinite, so they fall back to the least value, just as values below
    // it do.
    return std::isfinite(value) && value >= least ? value : least;
}

void normalizeText(CalendarTextStyle &t)
{
    t.size = atLeast(t.size, 1);
    t.weight = qBound(1, t.weight, 1000);
    if (!std::isfinite(t.letterSpacing))
        t.letterSpacing = 0;
}
} // namespace

CalendarSettings CalendarSettings::normalized() const
{
    CalendarSettings s = *this;
    s.fontSize = atLeast(s.fontSize, 1);
    s.headerHeight = atLeast(s.headerHeight, 0);
    s.dayHeaderHeight = atLeast(s.dayHeaderHeight, 0);
    s.timeRulerWidth = atLeast(s.timeRulerWidth, 0);
    normalizeText(s.headerText);
    normalizeText(s.weekdayText);
    normalizeText(s.dateText);
    normalizeText(s.timeLabelText);
    normalizeText(s.entryText);
    s.startHour = qBound(0, s.startHour, 23);
    // The end is bounded after the start, so at least one hour always shows: start 23 with end 5
    // gives end 24.
    s.endHour = qBound(s.startHour + 1, s.endHour, 24);
    s.intervalMinutes = qBound(1, s.intervalMinutes, 1440);
    // A non-finite slot height falls back to shared heights. A positive height under 1 is raised
    // to 1. Zero and negative heights already mean shared, so they are kept.
    if (!std::isfinite(s.slotHeight))
        s.slotHeight = -1;
    else if (s.slotHeight > 0 && s.slotHeight < 1)
        s.slotHeight = 1;
    s.minimumEntryMinutes = qBound(0, s.minimumEntryMinutes, 1440);
    s.minimumAllDayRows = qBound(1, s.minimumAllDayRows, 100);
    s.selectionBorderWidth = atLeast(s.selectionBorderWidth, 0);
    s.selectionRadius = atLeast(s.selectionRadius, 0);
    s.monthWeeks = qBound(1, s.monthWeeks, 6);
    s.monthIndicatorCount = qBound(0, s.monthIndicatorCount, 10);
    return s;
}

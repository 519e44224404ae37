// The calendar's day and week grid: the day headers, the all-day row, the
// time ruler and the timed entries side by side where they overlap.

#include "calendar/calendarViewPrivate.h"

#include "calendar/calendarDayLayout.h"
#include "platform/clock.h"
#include "utils/utils.h"

#include <QPainter>
#include <QVarLengthArray>

#include <cmath>

using namespace CalendarViewParts;

// ---- Layout -----------------------------------------------------------------

void CalendarView::Private::layoutDays(Layout &L)
{
    // The order matters. Columns give the x of the all-day items, the all-day row's bottom gives
    // the body's top, and the slot range set by layoutTimeSlots clips the timed entries.
    layoutColumns(L);
    layoutAllDayRow(L);
    layoutTimeSlots(L);
    layoutTimedEntries(L);
}

void CalendarView::Private::layoutColumns(Layout &L) const
{
    const CalendarSettings &s = settings;
    const int w = q->width();
    // The ruler never exceeds the widget width, so daysWidth is never negative.
    L.rulerWidth = std::min(qRound(s.timeRulerWidth), w);
    const int n = int(L.days.size());
    const int daysWidth = std::max(0, w - L.rulerWidth);
    for (int i = 0; i < n; ++i) {
        DayColumn col;
        col.date = L.days.at(i);
        // Columns take integer shares of the width with no gap between them. With 700 pixels for 7
        // days, each column is 100. With 703, integer division gives widths 100, 100, 101, 100,
        // 101, 100, 101.
        col.x = L.rulerWidth + i * daysWidth / n;
        col.width = L.rulerWidth + (i + 1) * daysWidth / n - col.x;
        col.weekday = s.locale.toString(col.date, s.dayFormat);
        col.dateText = s.locale.toString(col.date, s.dateFormat);
        L.columns.append(col);
    }
}

// The all-day row: each entry once, over the shown days it covers.
void CalendarView::Private::layoutAllDayRow(Layout &L) const
{
    const int n = int(L.days.size());
    QHash<int, std::pair<int, int>> spans;
    QList<int> order;
    // Walking the days in order records each entry's first and last shown day. The order list
    // keeps first-seen order, so rows are assigned in day order.
    for (int i = 0; i < n; ++i) {
        for (int e : index.allDayOn(L.days.at(i))) {
            auto it = spans.find(e);
            if (it == spans.end()) {
                spans.insert(e, {i, i});
                order.append(e);
            } else {
                // The last day seen becomes the span's end, so an entry is drawn as one span from
                // its first shown day to its last.
                it->second = i;
            }
        }
    }
    QList<CalendarDaySpan> daySpans;
    for (int e : order)
        daySpans.append({e, spans.value(e).first, spans.value(e).second});
    int rowCount = 0;
    const QList<CalendarRowPlacement> rows = layoutAllDayRows(daySpans, &rowCount);
    // One row is an entry line plus padding above and below, rounded up to whole pixels.
    L.allDayRowHeight = int(std::ceil(lineHeight[EntryRole] + 2 * entryPadding));
    // At most as many rows show as fit in a quarter of the widget height, and never fewer than
    // one. An 800-high view with 20-pixel rows fits 10.
    const int fitting = std::max(1, int(q->height() * 0.25) / std::max(1, L.allDayRowHeight));
    // allDayRowsNeeded keeps the full count for allDayRowCount, even when fewer rows are shown.
    L.allDayRowsNeeded = std::max(1, rowCount);
    // minimumAllDayRows lets side-by-side calendars match their heights, but never beyond the rows
    // that fit.
    const int shownRows = std::clamp(std::max(rowCount, settings.minimumAllDayRows), 1, fitting);
    L.allDay = QRect(0, L.dayHeader.bottom() + 1, q->width(), shownRows * L.allDayRowHeight + 2);
    for (const CalendarRowPlacement &r : rows) {
        // Entries placed in rows beyond those shown are not drawn.
        if (r.row >= shownRows)
            continue;
        const DayColumn &a = L.columns.at(r.firstDay);
        const DayColumn &b = L.columns.at(r.lastDay);
        // Each item is inset by one pixel at both ends of its span and leaves one pixel between
        // rows.
        const QRect rect(a.x + 1, L.allDay.top() + 1 + r.row * L.allDayRowHeight,
                         std::max(1, b.x + b.width - a.x - 2), L.allDayRowHeight - 1);
        L.allDayItems.append({r.entry, r.firstDay, r.lastDay, rect});
    }
}

// The time slots: the hours of the settings, widened to the whole hours that
// hold every timed entry of the days shown, so that none is out of sight (an
// appointment at 01:30 shows the day from 01:00).
void CalendarView::Private::layoutTimeSlots(Layout &L) const
{
    const CalendarSettings &s = settings;
    const int h = q->height();
    L.body = QRect(0, L.allDay.bottom() + 1, q->width(), std::max(0, h - L.allDay.bottom() - 1));
    int firstHour = s.startHour;
    int lastHour = s.endHour;
    // The hours are only widened, never narrowed. With settings 7 to 20, an entry at 01:30 gives 1
    // to 20.
    if (const std::optional<std::pair<int, int>> needed = entryHours(L.days)) {
        firstHour = std::min(firstHour, needed->first);
        lastHour = std::max(lastHour, needed->second);
    }
    L.startSecond = firstHour * 3600;
    L.slotSeconds = s.intervalMinutes * 60;
    // The slot count rounds up. Thirteen hours of 25-minute slots is 46800 / 1500 = 31.2, so 32
    // slots, and the last one runs past the end hour.
    L.slotCount = std::max(1, ((lastHour - firstHour) * 3600 + L.slotSeconds - 1) / L.slotSeconds);
    L.endSecond = L.startSecond + L.slotCount * L.slotSeconds;
    // A positive slot height from the settings is fixed, and the content may scroll. Otherwise the
    // body height is split among the slots, at least 1 pixel each.
    L.slotHeight = s.slotHeight > 0 ? s.slotHeight
                                    : std::max<qreal>(1, qreal(L.body.height()) / L.slotCount);
    L.contentHeight = int(std::ceil(L.slotCount * L.slotHeight));
    // Label times wrap modulo secondsPerDay, so a slot that starts at 24:00 is labelled as
    // midnight.
    for (int i = 0; i < L.slotCount; ++i)
        L.slotLabels.append(
            QTime::fromMSecsSinceStartOfDay((L.startSecond + i * L.slotSeconds) % secondsPerDay * 1000)
                .toString(s.timeLabelFormat));
}

// The entries at their times, side by side where they overlap.
void CalendarView::Private::layoutTimedEntries(Layout &L) const
{
    // An entry shorter than minimumEntryMinutes, or of zero length, is stretched to that length
    // (at least one second) before it is clipped to the shown range.
    const int shortest = settings.minimumEntryMinutes * 60;
    QList<CalendarTimedPiece> pieces;
    for (DayColumn &col : L.columns) {
        pieces.clear();
        for (int e : index.timedOn(col.date)) {
            int top = 0, bottom = 0;
            if (!index.pieceOn(e, col.date, &top, &bottom))
                continue;
            bottom = std::max({bottom, top + shortest, top + 1});
            // Pieces are clipped to the shown slots, and those left empty are skipped.
            top = std::max(top, L.startSecond);
            bottom = std::min(bottom, L.endSecond);
            if (bottom <= top)
                continue;
            pieces.append({e, top, bottom});
        }
        const QList<CalendarPlacement> placed = layoutOverlappingEntries(pieces);
        col.items.reserve(placed.size());
        for (const CalendarPlacement &pl : placed) {
            // Overlapping entries split the column into equal integer shares, and x1 leaves a
            // one-pixel gap before the next share.
            const int x0 = col.x + pl.column * col.width / pl.columnCount;
            const int x1 = col.x + (pl.column + 1) * col.width / pl.columnCount - 1;
            const int y0 = qRound(L.yOf(pl.top));
            const int y1 = qRound(L.yOf(pl.bottom)) - 1;
            // Rectangles stay in content coordinates, where 0 is the first slot's top. Painting
            // and geometry add the scroll origin, and hit tests subtract it from the point. Items
            // are at least 1 wide and 2 high.
            col.items.append({pl.entry, QRect(x0, y0, std::max(1, x1 - x0), std::max(2, y1 - y0))});
            col.tallest = std::max(col.tallest, col.items.last().rect.height());
        }
    }
}

std::optional<std::pair<int, int>> CalendarView::Private::entryHours(const QList<QDate> &days) const
{
    std::optional<std::pair<int, int>> seconds;
    for (const QDate &day : days) {
        for (int e : index.timedOn(day)) {
            int top = 0, bottom = 0;
            if (!index.pieceOn(e, day, &top, &bottom))
                continue;
            // The start and the end the entry has on this day are held; a day
            // it runs on from the day before, or into the next, shows the rest
            // of it from the first hour shown, or to the last.
            const CalendarDayIndex::Span span = index.span(e);
            // Julian day numbers compare this day with the span's first and last days.
            const bool starts = day.toJulianDay() == span.firstDay;
            const bool ends = day.toJulianDay() == span.lastDay;
            if (!starts && !ends)
                continue; // the whole day: drawn whatever the hours
            // On a day where the entry only ends, its start is taken as one second before its end,
            // so only the end widens the hours. On a day where it only starts, the end is taken as
            // one second after the start. An entry ending at 01:30 on a later day gives 5399 to
            // 5400 there.
            top = std::clamp(starts ? top : bottom - 1, 0, secondsPerDay - 1);
            bottom = std::clamp(ends ? bottom : top + 1, top + 1, secondsPerDay);
            if (!seconds)
                seconds = std::pair(top, bottom);
            seconds->first = std::min(seconds->first, top);
            seconds->second = std::max(seconds->second, bottom);
        }
    }
    if (!seconds)
        return std::nullopt;
    // Seconds become whole hours, with the end rounded up: 5400 to 84600 gives 1 and 24.
    return std::pair(seconds->first / 3600, (seconds->second + 3599) / 3600);
}

QList<std::pair<int, QRectF>> CalendarView::Private::timeLabels()
{
    ensureLayout();
    const Layout &L = layout;
    QList<std::pair<int, QRectF>> placed;
    if (L.view == CalendarViewType::Month || L.body.height() <= 0 || L.slotHeight <= 0)
        return placed;
    // Where slots are too low for a label each, one slot in 2, 4, 8... is
    // labelled, so the labels stay on the half hours and hours.
    const qreal lh = lineHeight[TimeLabelRole];
    int step = 1;
    // The step doubles until a group of slots is taller than the label plus 2 pixels. With 8-pixel
    // slots and a 14-pixel label, the step is 2, so 15-minute slots are labelled every half hour.
    while (step < L.slotCount && step * L.slotHeight < lh + 2)
        step *= 2;
    const int origin = L.body.top() - scrollY;
    // Only the slots within the scrolled body are considered.
    const int firstSlot = std::clamp(int(scrollY / L.slotHeight), 0, L.slotCount);
    const int lastSlot = std::clamp(int(std::ceil((scrollY + L.body.height()) / L.slotHeight)), 0, L.slotCount);
    // Starting at a multiple of step keeps the same slots labelled while scrolling.
    for (int i = firstSlot - firstSlot % step; i < lastSlot && i < L.slotLabels.size(); i += step) {
        const qreal y = origin + i * L.slotHeight;
        if (y < L.body.top())
            continue; // its line has scrolled away
        const QStaticText &t = label(TimeLabelRole, L.slotLabels.at(i));
        // Labels are right-aligned 4 pixels before the ruler's edge and vertically centred on the
        // slot's top line.
        placed.append({i, QRectF(QPointF(L.rulerWidth - 4 - t.size().width(), y - lh / 2), QSizeF(t.size().width(), lh))});
    }
    return placed;
}

QRect CalendarView::Private::rulerOfAllDayRow() const
{
    return QRect(0, layout.allDay.top(), layout.rulerWidth, layout.allDay.height());
}

// ---- Hit tests and geometry -----------------------------------------------------

void CalendarView::Private::rememberTappedInTimeArea(const QPoint &p)
{
    const Layout &L = layout;
    const DayColumn *col = L.columnAt(p.x());
    // Only points on a day column inside the body record anything, and nothing is recorded below
    // the last slot.
    if (!col || !L.body.contains(p))
        return;
    // y is in content coordinates, matching the items' rectangles.
    const int y = p.y() - L.body.top() + scrollY;
    if (y >= L.contentHeight)
        return;
    for (const TimedItem &item : col->items) {
        // A tapped entry records its own top and bottom. Otherwise the slot's top and bottom are
        // used, rounded outward to whole pixels.
        if (item.rect.contains(QPoint(p.x(), y))) {
            tapped.top = item.rect.top();
            tapped.bottom = item.rect.bottom();
            return;
        }
    }
    const int slot = int(y / L.slotHeight);
    tapped.top = int(std::floor(slot * L.slotHeight));
    tapped.bottom = int(std::ceil((slot + 1) * L.slotHeight)) - 1;
}

CalendarHit CalendarView::Private::hitDays(const QPointF &p)
{
    const Layout &L = layout;
    CalendarHit result;
    const DayColumn *col = L.columnAt(p.x());
    if (!col)
        return result; // the time ruler
    if (L.dayHeader.contains(p.toPoint())) {
        result.element = CalendarElement::DayHeader;
        result.dateTime = dayStart(col->date);
        return result;
    }
    if (L.allDay.contains(p.toPoint())) {
        result.dateTime = dayStart(col->date);
        // Every all-day item under the point is collected. If any is found the hit is an Entry,
        // still dated at the day's start.
        for (const AllDayItem &item : L.allDayItems)
            if (QRectF(item.rect).contains(p))
                result.entries.append(item.entry);
        result.element = result.entries.isEmpty() ? CalendarElement::AllDayRow : CalendarElement::Entry;
        return result;
    }
    // A point outside the day header, the all-day row and the body hits nothing.
    if (!L.body.contains(p.toPoint()))
        return result;
    return hitTimeArea(*col, p);
}

CalendarHit CalendarView::Private::hitTimeArea(const DayColumn &col, const QPointF &p)
{
    const Layout &L = layout;
    CalendarHit result;
    const qreal y = p.y() - L.body.top() + scrollY;
    if (y >= L.contentHeight)
        return result;
    // The clamp keeps rounding at the last slot's edge from indexing past slotCount - 1.
    const int slot = std::clamp(int(y / L.slotHeight), 0, L.slotCount - 1);
    // The slot starts of the column, made once per layout.
    QList<QDateTime> &starts = layout.columns[&col - L.columns.constData()].slotStarts;
    if (starts.size() != L.slotCount)
        starts.resize(L.slotCount);
    // A slot's start is computed only on the first hit of that slot; after that the cached value
    // is reused.
    if (!starts[slot].isValid()) {
        const int second = L.startSecond + slot * L.slotSeconds;
        starts[slot] = localWallClock(col.date, QTime::fromMSecsSinceStartOfDay(second * 1000));
    }
    result.dateTime = starts[slot];
    const QPointF c(p.x(), y);
    // Only the items between this pixel row and the next are tested, not the whole column.
    const int row = int(std::floor(y));
    const auto [first, last] = col.itemsBetween(row, row + 1);
    for (qsizetype i = first; i < last; ++i) {
        const TimedItem &item = col.items.at(i);
        if (QRectF(item.rect).contains(c))
            result.entries.append(item.entry);
    }
    result.element = result.entries.isEmpty() ? CalendarElement::TimeSlot : CalendarElement::Entry;
    return result;
}

QList<QRectF> CalendarView::Private::dayEntryRects(int entry) const
{
    const Layout &L = layout;
    QList<QRectF> rects;
    for (const AllDayItem &item : L.allDayItems)
        if (item.entry == entry)
            rects.append(item.rect);
    const int origin = L.body.top() - scrollY;
    for (const DayColumn &col : L.columns)
        for (const TimedItem &item : col.items)
            if (item.entry == entry) {
                // Timed items are shifted into widget coordinates and clipped to the body. Pieces
                // scrolled fully out of sight are left out.
                const QRect r = item.rect.translated(0, origin) & L.body;
                if (!r.isEmpty())
                    rects.append(r);
            }
    return rects;
}

QRectF CalendarView::Private::dayCellRect(CalendarElement element, const QDateTime &dateTime) const
{
    const Layout &L = layout;
    for (const DayColumn &col : L.columns) {
        if (col.date != dateTime.date())
            continue;
        switch (element) {
        case CalendarElement::DayHeader:
            return QRectF(col.x, L.dayHeader.top(), col.width, L.dayHeader.height());
        case CalendarElement::AllDayRow:
            return QRectF(col.x, L.allDay.top(), col.width, L.allDay.height());
        case CalendarElement::TimeSlot: {
            // Sub-second parts are dropped, and a time outside the shown slots gives an empty
            // rectangle.
            const int second = dateTime.time().msecsSinceStartOfDay() / 1000;
            if (second < L.startSecond || second >= L.endSecond)
                return QRectF();
            // Example: with a 07:00 start and 15-minute slots, 07:40 is second 27600, and (27600 -
            // 25200) / 900 gives slot 2.
            const int slot = (second - L.startSecond) / L.slotSeconds;
            const QRectF r(col.x, L.body.top() - scrollY + slot * L.slotHeight, col.width, L.slotHeight);
            // The intersection with the body means a partly scrolled slot returns only its visible
            // part.
            return r & QRectF(L.body);
        }
        default:
            return QRectF();
        }
    }
    return QRectF();
}

int CalendarView::allDayRowCount() const
{
    d->ensureLayout();
    return d->layout.view == CalendarViewType::Month ? 0 : d->layout.allDayRowsNeeded;
}

QRectF CalendarView::timeLabelRect(const QTime &time) const
{
    for (const auto &[slot, box] : d->timeLabels()) {
        const auto &L = d->layout;
        // Slot starts past midnight wrap, so they can be compared with a time of day.
        if ((L.startSecond + slot * L.slotSeconds) % (24 * 3600) == time.msecsSinceStartOfDay() / 1000)
            return box;
    }
    return QRectF();
}

std::optional<qreal> CalendarView::slotLineY(const QTime &time) const
{
    d->ensureLayout();
    const auto &L = d->layout;
    const int second = time.msecsSinceStartOfDay() / 1000;
    // Unlike slot rectangles, the end second itself is accepted, so the y of the bottom line can
    // be asked for.
    if (L.view == CalendarViewType::Month || second < L.startSecond || second > L.endSecond)
        return std::nullopt;
    // The rounding matches the item rectangles, so lines and entries align.
    return L.body.top() - d->scrollY + qRound(L.yOf(second));
}

std::optional<std::pair<int, int>> CalendarView::entryHours() const
{
    if (d->controller()->view() == CalendarViewType::Month)
        return std::nullopt;
    return d->entryHours(d->daysShown());
}

// ---- Painting ---------------------------------------------------------------

void CalendarView::Private::paintDays(QPainter &p, const QRect &exposed)
{
    paintDayHeaders(p);
    paintAllDayRow(p);
    // With no body height the time area is skipped, but the all-day selection and the borders are
    // still drawn.
    if (layout.body.height() > 0)
        paintTimeArea(p, exposed);
    paintSelectedAllDay(p);
    paintDayBorders(p);
}

// Day header: weekday above the date, today's date in a disc.
void CalendarView::Private::paintDayHeaders(QPainter &p)
{
    const Layout &L = layout;
    if (L.dayHeader.height() <= 0)
        return;
    const QDate today = Clock::today();
    const qreal wl = lineHeight[WeekdayRole];
    const qreal disc = dateDiscSize();
    // The weekday line, a 2-pixel gap and the date disc are centred together, top to bottom, in
    // the day header.
    const qreal top = L.dayHeader.top() + (L.dayHeader.height() - (wl + 2 + disc)) / 2;
    p.setClipRect(L.dayHeader);
    p.setFont(fonts[WeekdayRole]);
    p.setPen(settings.weekdayText.colour);
    for (const DayColumn &col : L.columns) {
        const QStaticText &t = label(WeekdayRole, col.weekday);
        p.drawStaticText(QPointF(col.x + (col.width - t.size().width()) / 2, top), t);
    }
    p.setFont(fonts[DateRole]);
    for (const DayColumn &col : L.columns) {
        const QRectF discRect(col.x + (col.width - disc) / 2, top + wl + 2, disc, disc);
        // Today's column gets the highlighted disc.
        paintDateDisc(p, discRect, col.dateText, col.date == today, settings.dateText.colour);
    }
    p.setClipping(false);
}

void CalendarView::Private::paintAllDayRow(QPainter &p)
{
    const Layout &L = layout;
    p.setClipRect(L.allDay);
    p.setFont(fonts[EntryRole]);
    p.setPen(settings.entryText.colour);
    for (const AllDayItem &item : L.allDayItems)
        paintEntryBox(p, item.entry, item.rect, L.allDay);
    p.setClipping(false);
}

// The time area, scrolled.
void CalendarView::Private::paintTimeArea(QPainter &p, const QRect &exposed)
{
    const Layout &L = layout;
    const QRect &body = L.body;
    p.setClipRect(body);
    const int origin = body.top() - scrollY; // widget y of the first slot's top
    // When the content is shorter than the body, the shading stops at the last slot's bottom.
    const int contentBottom = std::min(body.bottom() + 1, origin + L.contentHeight);
    for (const DayColumn &col : L.columns)
        if (settings.isNonWorkingDay(col.date.dayOfWeek()))
            p.fillRect(QRect(col.x, body.top(), col.width, contentBottom - body.top()), nonWorkingColour);
    paintSlotLines(p, origin, contentBottom);
    paintTimeLabels(p);
    paintTimedEntries(p, exposed, origin);
    paintSelectedSlot(p, origin);
    p.setClipping(false);
}

void CalendarView::Private::paintSlotLines(QPainter &p, int origin, int contentBottom)
{
    const Layout &L = layout;
    const QRect &body = L.body;
    const int firstSlot = std::clamp(int(scrollY / L.slotHeight), 0, L.slotCount);
    const int lastSlot = std::clamp(int(std::ceil((scrollY + body.height()) / L.slotHeight)), 0, L.slotCount);
    QVarLengthArray<QLine, 128> minor, major;
    // lastSlot is inclusive, so the bottom line of the last visible slot is drawn.
    for (int i = firstSlot; i <= lastSlot; ++i) {
        const int y = origin + qRound(i * L.slotHeight);
        const QLine line(L.rulerWidth, y, q->width(), y);
        ((L.startSecond + i * L.slotSeconds) % 3600 == 0 ? major : minor).append(line);
    }
    QVarLengthArray<QLine, 16> vertical;
    for (const DayColumn &col : L.columns)
        vertical.append(QLine(col.x, body.top(), col.x, contentBottom - 1));
    // Minor lines are drawn first, then hour lines, then column borders, so the borders sit on
    // top.
    p.setPen(gridColour);
    p.drawLines(minor.constData(), int(minor.size()));
    p.setPen(hourLineColour);
    p.drawLines(major.constData(), int(major.size()));
    p.setPen(borderColour);
    p.drawLines(vertical.constData(), int(vertical.size()));
}

// Time labels, each centred on its slot's top line; the label of a line at the
// top of the time area stands half over the ruler's part of the all-day row,
// so that it too is on its line.
void CalendarView::Private::paintTimeLabels(QPainter &p)
{
    const Layout &L = layout;
    p.setFont(fonts[TimeLabelRole]);
    p.setPen(settings.timeLabelText.colour);
    // The clip is widened to the ruler's part of the all-day row so a top label can overhang it.
    // It is narrowed back to the body afterwards for the entries.
    p.setClipRegion(QRegion(L.body) + QRegion(rulerOfAllDayRow()));
    for (const auto &[slot, box] : timeLabels()) {
        const QStaticText &t = label(TimeLabelRole, L.slotLabels.at(slot));
        p.drawStaticText(box.topLeft(), t);
    }
    p.setClipRect(L.body);
}

// Only the items that cross the exposed part of the time area.
void CalendarView::Private::paintTimedEntries(QPainter &p, const QRect &exposed, int origin)
{
    const Layout &L = layout;
    p.setFont(fonts[EntryRole]);
    p.setPen(settings.entryText.colour);
    const QRect shown = L.body & exposed;
    for (const DayColumn &col : L.columns) {
        // Columns lying entirely outside the exposed part are skipped.
        if (shown.isEmpty() || col.x > shown.right() || col.x + col.width <= shown.left())
            continue;
        // itemsBetween takes content coordinates, so the origin is subtracted.
        const auto [first, last] = col.itemsBetween(shown.top() - origin, shown.bottom() + 1 - origin);
        for (qsizetype i = first; i < last; ++i) {
            const TimedItem &item = col.items.at(i);
            const QRect r = item.rect.translated(0, origin);
            if (r.intersects(shown))
                paintEntryBox(p, item.entry, r, L.body, origin);
        }
    }
}

void CalendarView::Private::paintSelectedSlot(QPainter &p, int origin)
{
    const Layout &L = layout;
    const QDateTime selected = controller()->selectedDate();
    // Nothing is marked without a valid selection, when the all-day row holds the selection, or
    // when marksSelection returns false.
    if (!selected.isValid() || allDaySelected || !marksSelection())
        return;
    const int second = selected.time().msecsSinceStartOfDay() / 1000;
    for (const DayColumn &col : L.columns) {
        if (col.date != selected.date() || second < L.startSecond || second >= L.endSecond)
            continue;
        // The whole slot holding the selected time is marked, even when the time falls mid-slot.
        const int slot = (second - L.startSecond) / L.slotSeconds;
        const qreal y0 = origin + slot * L.slotHeight;
        paintSelection(p, QRectF(col.x, y0, col.width, L.slotHeight));
    }
}

void CalendarView::Private::paintSelectedAllDay(QPainter &p)
{
    const Layout &L = layout;
    const QDateTime selected = controller()->selectedDate();
    if (!selected.isValid() || !allDaySelected || !marksSelection())
        return;
    for (const DayColumn &col : L.columns)
        if (col.date == selected.date())
            paintSelection(p, QRectF(col.x, L.allDay.top(), col.width, L.allDay.height()));
}

// Borders between the parts.
void CalendarView::Private::paintDayBorders(QPainter &p)
{
    const Layout &L = layout;
    const int w = q->width();
    p.setPen(borderColour);
    const int ruler = L.rulerWidth;
    QVarLengthArray<QLine, 16> borders;
    // This line runs across the full width, just above the all-day row.
    borders.append(QLine(0, L.allDay.top() - 1, w, L.allDay.top() - 1));
    // Beside the time ruler, whose first label stands on this line.
    borders.append(QLine(ruler, L.allDay.bottom(), w, L.allDay.bottom()));
    for (const DayColumn &col : L.columns)
        borders.append(QLine(col.x, L.dayHeader.top(), col.x, L.allDay.bottom()));
    // A zero-width ruler has no edge of its own to draw.
    if (ruler > 0)
        borders.append(QLine(ruler, L.dayHeader.top(), ruler, L.allDay.bottom()));
    p.drawLines(borders.constData(), int(borders.size()));
}

// The calendar's month view: the weeks of the month, each day with its date and
// a dot for each of its first entries, and below them the agenda of the
// selected day.

#include "calendar/calendarViewPrivate.h"

#include "platform/clock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

#include <cmath>

using namespace CalendarViewParts;

namespace {
// Returns the text that paintAgenda shows beside the date when the selected day has no entries.
QString noEntriesText()
{
    return QStringLiteral("Aucun événement");
}

// Keeps the text before the earliest of a newline, carriage return or Unicode line separator, so
// "Lunch\r\nRoom 2" gives "Lunch"; text with none of them comes back whole.
QString firstLine(const QString &text)
{
    qsizetype cut = text.size();
    for (QChar c : {QChar(QLatin1Char('\n')), QChar(QLatin1Char('\r')), QChar(QChar::LineSeparator)}) {
        const qsizetype at = text.indexOf(c);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    return text.left(cut);
}
} // namespace

// ---- Layout -----------------------------------------------------------------

void CalendarView::Private::layoutMonth(Layout &L)
{
    // The cells step also places the agenda's box below the grid, then the agenda's rows are laid
    // out for the selected day.
    layoutMonthCells(L);
    layoutAgenda(L);
}

void CalendarView::Private::layoutMonthCells(Layout &L) const
{
    const CalendarSettings &s = settings;
    const int w = q->width();
    const int gridTop = L.dayHeader.bottom() + 1;
    const int remaining = std::max(0, q->height() - gridTop);
    // With the agenda on it takes 30% of what is left below the day header: a 600 px view with the
    // grid starting at 80 leaves 520, so the agenda gets 156 and the grid 364.
    const int agendaHeight = s.monthShowsAgenda ? qRound(remaining * 0.3) : 0;
    L.grid = QRect(0, gridTop, w, remaining - agendaHeight);
    // Whole weeks only; any days past a multiple of seven get no cell.
    const int weeks = int(L.days.size()) / 7;
    for (int i = 0; i < 7 && i < L.days.size(); ++i)
        L.weekdayNames.append(s.locale.toString(L.days.at(i), s.monthDayFormat));
    for (int r = 0; r < weeks; ++r) {
        // Edges come from integer division of the running total, so rows differ by at most one
        // pixel and the last row ends exactly at the grid's bottom edge.
        const int y0 = L.grid.top() + r * L.grid.height() / weeks;
        const int y1 = L.grid.top() + (r + 1) * L.grid.height() / weeks;
        for (int c = 0; c < 7; ++c) {
            // Same for columns: at width 100 the edges are 0, 14, 28, 42, 57, 71, 85, 100.
            const int x0 = c * w / 7;
            const int x1 = (c + 1) * w / 7;
            MonthCell cell;
            cell.date = L.days.at(r * 7 + c);
            cell.rect = QRect(x0, y0, x1 - x0, y1 - y0);
            cell.dateText = s.locale.toString(cell.date, s.dateFormat);
            // The entries stay in the index's sorted order; the dots and the hit result both use
            // this list.
            cell.entries = index.sortedOn(cell.date);
            L.cells.append(cell);
        }
    }
    L.agenda = QRect(0, L.grid.bottom() + 1, w, agendaHeight);
}

// The agenda of the selected day, below the grid.
void CalendarView::Private::layoutAgenda(Layout &L) const
{
    const CalendarSettings &s = settings;
    const int w = q->width();
    if (!s.monthShowsAgenda)
        return;
    // The date column is 1.5 times the time ruler, capped at a quarter of the width: a ruler of 60
    // in a 320 px view gives min(90, 80) = 80.
    L.agendaDateWidth = std::min(qRound(s.timeRulerWidth * 1.5), w / 4);
    const QDateTime selected = controller()->selectedDate();
    // Without a selected date no rows are laid out and agendaContentHeight is not set here.
    L.agendaDay = selected.isValid() ? selected.date() : QDate();
    if (!L.agendaDay.isValid())
        return;
    L.agendaWeekday = s.locale.toString(L.agendaDay, s.monthDayFormat);
    L.agendaDateText = s.locale.toString(L.agendaDay, s.dateFormat);
    const qreal line = lineHeight[EntryRole];
    int y = 4;
    for (int e : index.sortedOn(L.agendaDay)) {
        const bool allDay = index.span(e).allDay;
        // All-day entries take one text line and timed ones two (title and times, as
        // paintAgendaRows draws them), plus padding: with a line of 16 and padding 3 a timed row
        // is ceil(32 + 6 + 2) = 40 px.
        const int height = int(std::ceil((allDay ? 1 : 2) * line + 2 * entryPadding + 2));
        // Row boxes are in agenda content coordinates, starting 4 px from the top with 3 px
        // between rows; scrolling is applied only when hit testing and painting.
        L.agendaRows.append({e, QRect(L.agendaDateWidth + 4, y, std::max(1, w - L.agendaDateWidth - 8), height)});
        y += height + 3;
    }
    // The height includes the trailing 3 px gap after the last row.
    L.agendaContentHeight = y;
}

// ---- Hit tests and geometry -----------------------------------------------------

void CalendarView::Private::rememberTappedInAgenda(const QPoint &p)
{
    const Layout &L = layout;
    if (!L.agenda.contains(p))
        return;
    // Converts to agenda content coordinates: with the agenda at y 400 scrolled by 30, a tap at y
    // 410 lands at 40.
    const QPoint c(p.x(), p.y() - L.agenda.top() + agendaScroll);
    for (const AgendaRow &row : L.agendaRows) {
        if (row.rect.contains(c)) {
            tapped.agenda = true;
            tapped.top = row.rect.top();
            tapped.bottom = row.rect.bottom();
            // A tap between or below rows returns without setting anything, so tapped keeps the
            // state rememberTapped reset it to.
            return;
        }
    }
}

CalendarHit CalendarView::Private::hitMonth(const QPointF &p) const
{
    const Layout &L = layout;
    CalendarHit result;
    // The day header is matched by column only; the loop starts at the first week, so the date
    // given is that week's day in the column.
    if (L.dayHeader.contains(p.toPoint())) {
        for (const MonthCell &cell : L.cells) {
            // Half-open on x, so a point on a shared edge belongs to the right-hand cell.
            if (p.x() >= cell.rect.left() && p.x() < cell.rect.left() + cell.rect.width()) {
                result.element = CalendarElement::DayHeader;
                result.dateTime = dayStart(cell.date);
                return result;
            }
        }
        return result;
    }
    if (L.grid.contains(p.toPoint())) {
        for (const MonthCell &cell : L.cells) {
            if (!cell.rect.contains(p.toPoint()))
                continue;
            // When neighbour days are hidden their cells give an empty hit, just as they are left
            // unpainted.
            if (!settings.monthShowsNeighbourDays && cell.date.month() != L.month.month())
                return result;
            result.element = CalendarElement::MonthCell;
            result.dateTime = dayStart(cell.date);
            result.entries = cell.entries;
            return result;
        }
        return result;
    }
    // Whatever lies below the grid is left to the agenda's own test.
    return hitAgenda(p);
}

CalendarHit CalendarView::Private::hitAgenda(const QPointF &p) const
{
    const Layout &L = layout;
    CalendarHit result;
    if (!L.agenda.contains(p.toPoint()))
        return result;
    // The same mapping to content coordinates as rememberTappedInAgenda, kept in floating point.
    const QPointF c(p.x(), p.y() - L.agenda.top() + agendaScroll);
    for (const AgendaRow &row : L.agendaRows) {
        if (QRectF(row.rect).contains(c)) {
            result.element = CalendarElement::AgendaItem;
            result.dateTime = dayStart(L.agendaDay);
            result.entries = {row.entry};
            return result;
        }
    }
    return result;
}

QList<QRectF> CalendarView::Private::agendaEntryRects(int entry) const
{
    const Layout &L = layout;
    QList<QRectF> rects;
    // The agenda's top row holds the border line, so rows are visible only from the pixel below
    // it.
    const QRect visible = L.agenda.adjusted(0, 1, 0, 0);
    for (const AgendaRow &row : L.agendaRows)
        if (row.entry == entry) {
            // Moves the row into widget coordinates and clips it to the visible area; a row
            // scrolled fully out gives an empty rect and is skipped.
            const QRect r = row.rect.translated(0, L.agenda.top() - agendaScroll) & visible;
            if (!r.isEmpty())
                rects.append(r);
        }
    return rects;
}

QRectF CalendarView::Private::monthCellRect(CalendarElement element, const QDate &date) const
{
    // Only month cells have a box here; any other element, or a date not in the grid, gives a null
    // rect.
    if (element != CalendarElement::MonthCell)
        return QRectF();
    for (const MonthCell &cell : layout.cells)
        if (cell.date == date)
            return cell.rect;
    return QRectF();
}

// ---- Painting ---------------------------------------------------------------

void CalendarView::Private::paintMonth(QPainter &p)
{
    paintWeekdayNames(p);
    paintMonthGrid(p);
    paintMonthDays(p);
    const QDateTime selected = controller()->selectedDate();
    // The selection is drawn after the days and before the agenda; the 1 px inset keeps the cell's
    // top and left grid lines visible.
    if (selected.isValid() && marksSelection()) {
        for (const MonthCell &cell : layout.cells)
            if (cell.date == selected.date())
                paintSelection(p, QRectF(cell.rect).adjusted(1, 1, 0, 0));
    }
    paintAgenda(p);
}

void CalendarView::Private::paintWeekdayNames(QPainter &p)
{
    const Layout &L = layout;
    if (L.dayHeader.height() <= 0)
        return;
    p.setClipRect(L.dayHeader);
    p.setFont(fonts[WeekdayRole]);
    p.setPen(settings.weekdayText.colour);
    // Names sit centred over the first week's cells, which fixes the column for each.
    for (int c = 0; c < L.weekdayNames.size() && c < L.cells.size(); ++c) {
        const QRect &cell = L.cells.at(c).rect;
        const QStaticText &t = label(WeekdayRole, L.weekdayNames.at(c));
        p.drawStaticText(QPointF(cell.left() + (cell.width() - t.size().width()) / 2,
                                 L.dayHeader.top() + (L.dayHeader.height() - t.size().height()) / 2),
                         t);
    }
    p.setClipping(false);
}

void CalendarView::Private::paintMonthGrid(QPainter &p)
{
    const Layout &L = layout;
    const int w = q->width();
    QVarLengthArray<QLine, 16> lines;
    const int weeks = int(L.cells.size()) / 7;
    // One line at the top of each week plus one at the grid's bottom; six weeks give seven lines,
    // and with the six column lines that is 13, within the 16 held inline.
    for (int r = 0; r <= weeks && weeks > 0; ++r) {
        const int y = r < weeks ? L.cells.at(r * 7).rect.top() : L.grid.bottom();
        lines.append(QLine(0, y, w, y));
    }
    for (int c = 1; c < 7 && c < L.cells.size(); ++c) {
        const int x = L.cells.at(c).rect.left();
        lines.append(QLine(x, L.grid.top(), x, L.grid.bottom()));
    }
    p.setPen(gridColour);
    p.drawLines(lines.constData(), int(lines.size()));
}

// Days: the date at the top, today in a disc, then up to the set number of
// entries as coloured dots.
void CalendarView::Private::paintMonthDays(QPainter &p)
{
    const Layout &L = layout;
    const QDate today = Clock::today();
    p.setFont(fonts[DateRole]);
    const qreal disc = dateDiscSize();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const MonthCell &cell : L.cells) {
        // Membership checks year as well as month, so the same month of another year counts as a
        // neighbour.
        const bool inMonth = cell.date.month() == L.month.month() && cell.date.year() == L.month.year();
        if (!inMonth && !settings.monthShowsNeighbourDays)
            continue;
        // Clipping per cell keeps a large date disc or a wide row of dots from spilling into the
        // next cell.
        p.setClipRect(cell.rect);
        const QRectF discRect(cell.rect.left() + (cell.rect.width() - disc) / 2, cell.rect.top() + 3,
                              disc, disc);
        paintDateDisc(p, discRect, cell.dateText, cell.date == today,
                      inMonth ? monthDayColour : neighbourDayColour);
        paintEntryDots(p, cell, discRect.bottom() + 3);
    }
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void CalendarView::Private::paintEntryDots(QPainter &p, const MonthCell &cell, qreal top)
{
    // Dots are 60% of the font size, rounded, but never under 4 px: a 14 pt font gives 8.4, drawn
    // as 8.
    const qreal dot = std::max<qreal>(4, std::round(settings.fontSize * 0.6));
    // Only the first entries, up to the set count, get a dot.
    const int count = std::min(int(cell.entries.size()), settings.monthIndicatorCount);
    if (count <= 0)
        return;
    // Dots are spaced 2 px apart and the row is centred: three 8 px dots span 24 + 4 = 28 px.
    const qreal total = count * dot + (count - 1) * 2;
    qreal x = cell.rect.left() + (cell.rect.width() - total) / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        p.setBrush(entryColour(cell.entries.at(i)));
        p.drawEllipse(QRectF(x, top, dot, dot));
        x += dot + 2;
    }
}

// The agenda of the selected day: its weekday and date, then its entries.
void CalendarView::Private::paintAgenda(QPainter &p)
{
    const Layout &L = layout;
    if (L.agenda.height() <= 0)
        return;
    p.setPen(borderColour);
    // The border between grid and agenda is drawn even when no day is selected.
    p.drawLine(0, L.agenda.top(), q->width(), L.agenda.top());
    if (!L.agendaDay.isValid())
        return;
    p.setClipRect(L.agenda.adjusted(0, 1, 0, 0));
    const qreal wl = lineHeight[WeekdayRole];
    const qreal disc = dateDiscSize();
    const qreal top = L.agenda.top() + 6;
    p.setFont(fonts[WeekdayRole]);
    p.setPen(settings.weekdayText.colour);
    const QStaticText &wd = label(WeekdayRole, L.agendaWeekday);
    p.drawStaticText(QPointF((L.agendaDateWidth - wd.size().width()) / 2, top), wd);
    // The date disc sits 2 px under the weekday name, both centred in the date column.
    const QRectF discRect((L.agendaDateWidth - disc) / 2, top + wl + 2, disc, disc);
    p.setFont(fonts[DateRole]);
    paintDateDisc(p, discRect, L.agendaDateText, L.agendaDay == Clock::today(), settings.dateText.colour);
    if (L.agendaRows.isEmpty()) {
        p.setFont(fonts[TimeLabelRole]);
        p.setPen(agendaEmptyColour);
        const QStaticText &t = label(TimeLabelRole, noEntriesText());
        // The empty text is centred vertically against the block formed by the weekday name and
        // the disc.
        p.drawStaticText(QPointF(L.agendaDateWidth + 8, top + (wl + 2 + disc - t.size().height()) / 2), t);
    } else {
        paintAgendaRows(p);
    }
    p.setClipping(false);
}

// Each entry's box: its first line, and the times of a timed entry below it.
void CalendarView::Private::paintAgendaRows(QPainter &p)
{
    const Layout &L = layout;
    const CalendarSettings &s = settings;
    // Adding this offset turns a row's content y into a widget y.
    const int origin = L.agenda.top() - agendaScroll;
    const QFontMetricsF fm(fonts[EntryRole], q);
    const qreal line = lineHeight[EntryRole];
    p.setFont(fonts[EntryRole]);
    for (const AgendaRow &row : L.agendaRows) {
        const QRect r = row.rect.translated(0, origin);
        // Rows lying entirely outside the agenda are not painted.
        if (r.bottom() < L.agenda.top() || r.top() > L.agenda.bottom())
            continue;
        p.fillRect(r, entryColour(row.entry));
        p.setPen(s.entryText.colour);
        // The text keeps padding plus 2 px clear on each side of the box.
        const qreal textWidth = r.width() - 2 * (entryPadding + 2);
        const QString subject = firstLine(shownPart(source ? source->subject(row.entry) : QString(), textWidth, 1));
        const QPointF at(r.left() + entryPadding + 2, r.top() + entryPadding + 1);
        p.drawText(QRectF(at, QSizeF(textWidth, line)), Qt::AlignLeft | Qt::AlignTop,
                   fm.elidedText(subject, Qt::ElideRight, textWidth));
        if (!index.span(row.entry).allDay && source) {
            // The end shown is never earlier than the start, so an entry whose end precedes its
            // start shows the start time twice.
            const QString times = source->startTime(row.entry).toString(s.timeLabelFormat)
                                  + QStringLiteral(" - ")
                                  + std::max(source->endTime(row.entry), source->startTime(row.entry))
                                        .toString(s.timeLabelFormat);
            // The times go on the second line, which layoutAgenda reserved for timed entries only.
            p.drawText(QRectF(at + QPointF(0, line), QSizeF(textWidth, line)), Qt::AlignLeft | Qt::AlignTop,
                       fm.elidedText(times, Qt::ElideRight, textWidth));
        }
    }
}

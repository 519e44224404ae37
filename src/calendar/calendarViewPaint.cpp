// What the calendar's views draw alike: the header, an entry's box with its
// text, a date in its disc, the selected cell.

#include "calendar/calendarViewPrivate.h"

#include <QPainter>

using namespace CalendarViewParts;

// Falls back to fallbackEntryColour when there is no source or the source gives an invalid colour.
QColor CalendarView::Private::entryColour(int entry) const
{
    const QColor c = source ? source->colour(entry) : QColor();
    return c.isValid() ? c : fallbackEntryColour;
}

void CalendarView::Private::paintHeader(QPainter &p)
{
    const Layout &L = layout;
    // A header of no height draws nothing.
    if (L.header.height() <= 0)
        return;
    p.setFont(fonts[HeaderRole]);
    p.setPen(settings.headerText.colour);
    const QStaticText &t = label(HeaderRole, L.headerText);
    const QSizeF size = t.size();
    p.drawStaticText(QPointF(L.header.left() + (L.header.width() - size.width()) / 2,
                             L.header.top() + (L.header.height() - size.height()) / 2),
                     t);
}

void CalendarView::Private::paintEntryBox(QPainter &p, int entry, const QRect &r, const QRect &clip,
                                          std::optional<int> origin)
{
    p.fillRect(r, entryColour(entry));
    // The width is capped at 0xFFFF because entryTextKey keeps only 16 bits of it. For example, a
    // box 60 pixels wide gives 56.
    const int width = std::min(r.width() - 2 * entryPadding, 0xFFFF);
    if (width < 1 || r.height() <= entryPadding)
        return;
    // Whole lines that fit, at least one. For example, a height of 40 with lines of 15 gives (40 -
    // 1) / 15 = 2.
    const int maxLines = std::max(1, int((r.height() - 1) / lineHeight[EntryRole]));
    // A time-area box is passed in content coordinates, so a scroll before its deferred layout
    // still finds it. A null result means the frame's share was spent, and the box is drawn again
    // later.
    const EntryText *text = entryText(entry, width, std::min(maxLines, 0xFFFF),
                                      origin ? r.translated(0, -*origin) : r, origin.has_value());
    if (!text)
        return;
    const EntryText &t = *text;
    const QSizeF size = t.size;
    // The clip is narrowed only when the text overflows the box or the box leaves the clip. It is
    // then restored to `clip` for the boxes painted after this one.
    const bool fits = size.height() <= r.height() - entryPadding && size.width() <= width
                      && clip.contains(r);
    if (!fits)
        p.setClipRect(r & clip);
    const QPointF at(r.left() + entryPadding, r.top() + 1);
    for (const QGlyphRun &run : t.runs)
        p.drawGlyphRun(at, run);
    if (!fits)
        p.setClipRect(clip);
}

qreal CalendarView::Private::dateDiscSize() const
{
    // Two pixels of disc on each side of the date's line.
    return lineHeight[DateRole] + 4;
}

// The painter's font is the dates' own.
void CalendarView::Private::paintDateDisc(QPainter &p, const QRectF &disc, const QString &dateText,
                                          bool isToday, const QColor &colour)
{
    if (isToday) {
        // The caller's antialiasing setting is restored after the ellipse.
        const bool antialiased = p.testRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(settings.todayHighlight);
        p.drawEllipse(disc);
        p.setRenderHint(QPainter::Antialiasing, antialiased);
    }
    p.setPen(isToday ? QColor(Qt::white) : colour);
    const QStaticText &t = label(DateRole, dateText);
    p.drawStaticText(QPointF(disc.center().x() - t.size().width() / 2, disc.center().y() - t.size().height() / 2),
                     t);
}

void CalendarView::Private::paintSelection(QPainter &p, const QRectF &r)
{
    const qreal bw = settings.selectionBorderWidth;
    // A border width of zero or less draws no selection.
    if (bw <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(settings.selectionBorder, bw));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so the whole stroke stays inside `r`.
    p.drawRoundedRect(r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), settings.selectionRadius,
                      settings.selectionRadius);
    p.restore();
}

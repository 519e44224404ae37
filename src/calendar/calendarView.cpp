#include "calendar/calendarView.h"

#include "calendar/calendarDayIndex.h"
#include "calendar/calendarDayLayout.h"
#include "calendar/calendarFonts.h"
#include "platform/clock.h"
#include "records/calendarDataSource.h"
#include "utils/utils.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QStaticText>
#include <QStyleHints>
#include <QTextLayout>
#include <QTimer>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr int secondsPerDay = 86400;
constexpr int entryPadding = 2;

// Entry texts not laid out yet: a paint lays out the first ones it meets, then
// more only while the calendars' share of the frame lasts; the others are laid
// out after the events waiting, in slices within the next frames' shares, and
// their boxes drawn again.
constexpr int textsEveryPaintLaysOut = 16;
constexpr qint64 frameNs = 16'000'000;
constexpr qint64 textShareNs = 4'000'000;

// The time every calendar view together spends laying out new texts, frame by
// frame (a window paints all its calendars in one frame). A paint or a slice
// that begins a frame after the last one began has the new frame's share.
class TextLayoutTime
{
public:
    void beginTurn()
    {
        if (!m_frame.isValid() || m_frame.nsecsElapsed() >= frameNs) {
            m_frame.start();
            m_spent = 0;
        }
    }
    bool left() const { return m_spent < textShareNs; }
    void spend(qint64 ns) { m_spent += ns; }
    // When the next frame's share begins, in ms from now.
    int msToNextFrame() const
    {
        const qint64 rest = m_frame.isValid() ? frameNs - m_frame.nsecsElapsed() : 0;
        return int(std::max<qint64>(0, rest) / 1'000'000) + 1;
    }

private:

    QElapsedTimer m_frame;
    qint64 m_spent = 0;
};

TextLayoutTime &textLayoutTime()
{
    static TextLayoutTime time;
    return time;
}

// Lines, shading and texts of our own, beside the colours of the settings.
const QColor gridColour(0xFFE6E6E6);
const QColor hourLineColour(0xFFD0D0D0);
const QColor borderColour(0xFFBDBDBD);
const QColor nonWorkingColour(0xFFF2F2F2);
const QColor fallbackEntryColour(0xFF9E9E9E);
const QColor monthDayColour = QColor::fromRgba(0xDE000000);
const QColor neighbourDayColour = QColor::fromRgba(0x61000000);
const QColor agendaEmptyColour(0xFF757575);

QString noEntriesText()
{
    return QStringLiteral("Aucun événement");
}

enum Role { HeaderRole, WeekdayRole, DateRole, TimeLabelRole, EntryRole, RoleCount };

// The owner's multi-line text as one plain text with line separators.
QString plainLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

// As much of a text as a box of `lines` lines of `width` pixels can show: no
// glyph of the entries' font is narrower than 2 pixels, so no line holds
// more characters than that. A long text (a word of a megabyte) is laid out
// only as far as it shows, never whole. A pair of surrogates is not split.
QString shownPart(const QString &text, qreal width, int lines)
{
    const qsizetype perLine = qsizetype(std::max<qreal>(width, 0) / 2) + 8;
    qsizetype most = perLine * std::max(lines, 1);
    if (text.size() <= most)
        return text;
    if (most > 0 && text.at(most - 1).isHighSurrogate())
        --most;
    return text.left(most);
}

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

QDateTime dayStart(const QDate &date)
{
    return localWallClock(date, QTime(0, 0));
}

// An entry's text, laid out for one width and number of lines.
struct EntryText
{
    QList<QGlyphRun> runs;
    QSizeF size;
};

struct TimedItem
{
    int entry;
    QRect rect; // y in the time area's content, from the first slot's top
};

struct DayColumn
{
    QDate date;
    int x = 0;
    int width = 0;
    QString weekday;
    QString dateText;
    // By top (then longer first, then by entry): painting and hit tests look
    // up the items around a height instead of walking them all.
    QList<TimedItem> items;
    int tallest = 0; // the greatest height of an item
    // The start of each time slot, made when a hit test first needs it.
    QList<QDateTime> slotStarts;

    // The items that may reach from `top` to `bottom` (content y), as a range
    // of `items`: those starting before `bottom`, less those that end before
    // `top` because even the tallest starting earlier would.
    std::pair<qsizetype, qsizetype> itemsBetween(int top, int bottom) const
    {
        const auto byTop = [](const TimedItem &item, int y) { return item.rect.top() < y; };
        const auto first = std::lower_bound(items.begin(), items.end(), top - tallest, byTop);
        const auto last = std::lower_bound(first, items.end(), bottom, byTop);
        return {first - items.begin(), last - items.begin()};
    }
};

// An entry's text as laid out for one width and number of lines, by content:
// what stays the same through a change of the entries is not laid out again.
struct EntryTextKey
{
    QString text;
    int width = 0;
    int lines = 0;
    bool operator==(const EntryTextKey &) const = default;
};
size_t qHash(const EntryTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width, key.lines);
}

struct AllDayItem
{
    int entry;
    int firstDay;
    int lastDay;
    QRect rect;
};

struct MonthCell
{
    QDate date;
    QRect rect;
    QString dateText;
    QList<int> entries;
};

struct AgendaRow
{
    int entry;
    QRect rect; // y in the agenda's content
};

struct Layout
{
    bool valid = false;
    QSize size;
    CalendarViewType view = CalendarViewType::Week;
    QList<QDate> days;
    QRect header;
    QString headerText;
    QDate headerDate; // the first day of the period the header names
    QRect dayHeader;

    // Day and week views.
    QRect allDay;
    QRect body; // the scrolled time area: ruler and days
    int rulerWidth = 0;
    QList<DayColumn> columns;
    int allDayRowHeight = 0;
    int allDayRowsNeeded = 1; // the rows the entries of the days shown take
    QList<AllDayItem> allDayItems;
    int startSecond = 0;
    int endSecond = 0;
    int slotSeconds = 900;
    int slotCount = 1;
    qreal slotHeight = 1;
    int contentHeight = 0;
    QStringList slotLabels;

    // Month view.
    QRect grid;
    QDate month;
    QList<MonthCell> cells;
    QStringList weekdayNames;
    QRect agenda;
    int agendaDateWidth = 0;
    QDate agendaDay;
    QString agendaWeekday;
    QString agendaDateText;
    QList<AgendaRow> agendaRows;
    int agendaContentHeight = 0;

    qreal yOf(int second) const { return qreal(second - startSecond) * slotHeight / slotSeconds; }
    const DayColumn *columnAt(qreal x) const
    {
        for (const DayColumn &c : columns)
            if (x >= c.x && x < c.x + c.width)
                return &c;
        return nullptr;
    }
};
} // namespace

struct CalendarView::Private
{
    CalendarView *q = nullptr;
    CalendarController *own = nullptr;
    QPointer<CalendarController> shared;
    QList<QMetaObject::Connection> connections;

    std::shared_ptr<const CalendarDataSource> source;
    CalendarDayIndex index;
    CalendarSettings settings = CalendarSettings().normalized();

    QString family;
    int fontDpi = 0;
    QFont fonts[RoleCount];
    qreal lineHeight[RoleCount] = {};
    QHash<QString, QStaticText> labels[RoleCount];
    QHash<quint64, EntryText> entryTexts; // by entry, text width and lines shown
    QHash<EntryTextKey, EntryText> laidOutTexts; // by text, width and lines; kept through entriesChanged()
    // The texts paints left to lay out, in the order met, each with the box it
    // is drawn in: in the time area's content (from the first slot's top), so
    // that a scroll meanwhile moves it, or in the widget (the all-day row). A
    // new layout drops them: its paint asks again for what it shows.
    struct PendingText
    {
        int entry = 0;
        int width = 0;
        int lines = 0;
        QRect box;
        bool scrolled = false;
    };
    QList<PendingText> pendingTexts;
    // The boxes waiting, by text: one text may be drawn in several boxes (an
    // entry running into the next days).
    QHash<quint64, QList<QRect>> pendingBoxes;
    bool textSliceScheduled = false;
    int textsLaidOutThisPaint = 0;

    Layout layout;
    int scrollY = 0;
    int agendaScroll = 0;
    bool centrePending = true;
    QTime centredTime;
    bool allDaySelected = false;

    // The place of the last tap or long press in the time area or the agenda,
    // in its content's coordinates (the entry's box, or the slot), with what it
    // was taken in: a resize that would hide it scrolls it back into sight.
    struct TappedPlace
    {
        bool agenda = false;
        int top = 0;
        int bottom = -1; // none while bottom < top
        CalendarViewType view = CalendarViewType::Week;
        QDate firstDay;
        QDate agendaDay;
        qreal slotHeight = 0;
        int startSecond = 0;
    };
    TappedPlace tapped;
    bool keepTappedInSight = false;
    void rememberTapped(const QPoint &p);
    // The tapped place belongs to the layout as it stands, and shows in it.
    bool tappedIn(const Layout &L) const;
    bool tappedInSight() const;

    // The gesture under way.
    bool pressed = false;
    bool moved = false;
    bool held = false;
    QPoint pressPos;
    QPoint lastDragPos;
    QTimer holdTimer;
    int wheelAccumulator = 0;

    CalendarController *controller() const { return shared ? shared.data() : own; }

    void invalidate()
    {
        layout.valid = false;
        q->update();
    }
    void ensureFonts();
    void ensureLayout();
    void layoutDays(Layout &L);
    void layoutMonth(Layout &L);
    // The days the controller has the view show.
    QList<QDate> daysShown() const;
    // The whole hours, from the first to the end of the last, that hold the
    // starts and the ends of the days' timed entries (each entry at least a
    // second long); nothing when the days hold none.
    std::optional<std::pair<int, int>> entryHours(const QList<QDate> &days) const;
    // The slots whose time is labelled in the ruler, each with the box its
    // label is drawn in (widget coordinates); and the ruler's part of the
    // all-day row, where a label of the top line stands in half.
    QList<std::pair<int, QRectF>> timeLabels();
    QRect rulerOfAllDayRow() const;
    void applyScroll();

    CalendarHit hit(const QPointF &p);
    void select(const CalendarHit &hit);

    const QStaticText &label(Role role, const QString &text);
    // `box` is where the text is drawn: in the time area's content when
    // `scrolled`, else in the widget.
    const EntryText *entryText(int entry, int width, int maxLines, const QRect &box, bool scrolled);
    EntryTextKey contentOf(int entry, int width, int lines) const
    {
        return {plainLines(shownPart(source ? source->subject(entry) : QString(), width, lines)), width, lines};
    }
    const EntryText *laidOutBefore(quint64 key, const EntryTextKey &content);
    const EntryText &layOutText(quint64 key, EntryTextKey content);
    void scheduleTextSlice();
    void layOutPendingTexts();
    void dropPendingTexts()
    {
        pendingTexts.clear();
        pendingBoxes.clear();
    }
    // Where a waiting text's box is drawn now, as much of it as shows.
    QRect shownBox(const PendingText &pending) const
    {
        if (!pending.scrolled)
            return pending.box & layout.allDay;
        return pending.box.translated(0, layout.body.top() - scrollY) & layout.body;
    }
    QColor entryColour(int entry) const;

    void paintHeader(QPainter &p);
    void paintDays(QPainter &p, const QRect &exposed);
    void paintMonth(QPainter &p);
    // `origin`: the widget y of the time area's first slot top for a box of the
    // time area, none for one of the all-day row.
    void paintEntryBox(QPainter &p, int entry, const QRect &r, const QRect &clip,
                       std::optional<int> origin = std::nullopt);
    void paintSelection(QPainter &p, const QRectF &r);
    // Whether this view marks the selected cell: the view that selected it
    // among those that share the controller, or each when none did.
    bool marksSelection() const
    {
        const QObject *by = controller()->selectedBy();
        return !by || by == q;
    }
};

// ---- Fonts and texts --------------------------------------------------------

void CalendarView::Private::ensureFonts()
{
    const int dpi = q->logicalDpiY() > 0 ? q->logicalDpiY() : 96;
    if (dpi == fontDpi)
        return;
    fontDpi = dpi;
    if (family.isNull())
        family = calendarFontFamily();
    const CalendarTextStyle *styles[RoleCount] = {&settings.headerText, &settings.weekdayText,
                                                  &settings.dateText, &settings.timeLabelText,
                                                  &settings.entryText};
    for (int r = 0; r < RoleCount; ++r) {
        const CalendarTextStyle &st = *styles[r];
        QFont f = q->font();
        if (!family.isEmpty())
            f.setFamilies({family});
        // Sizes are logical pixels; a point size carries the fractional ones.
        f.setPointSizeF(st.size * 72.0 / dpi);
        f.setWeight(QFont::Weight(st.weight));
        f.setItalic(st.italic);
        f.setLetterSpacing(QFont::AbsoluteSpacing, st.letterSpacing);
        fonts[r] = f;
        lineHeight[r] = QFontMetricsF(f, q).height();
        labels[r].clear();
    }
    entryTexts.clear();
    laidOutTexts.clear();
    dropPendingTexts();
    layout.valid = false;
}

const QStaticText &CalendarView::Private::label(Role role, const QString &text)
{
    auto it = labels[role].find(text);
    if (it == labels[role].end()) {
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), fonts[role]);
        it = labels[role].insert(text, st);
    }
    return *it;
}

namespace {
quint64 entryTextKey(int entry, int width, int lines)
{
    return (quint64(quint32(entry)) << 32) | (quint64(quint16(width)) << 16) | quint16(lines);
}
} // namespace

// The entry's text for a box, or none yet when the paint under way has used its
// time: it is then laid out a little later and the box drawn again.
const EntryText *CalendarView::Private::entryText(int entry, int width, int maxLines, const QRect &box,
                                                  bool scrolled)
{
    const quint64 key = entryTextKey(entry, width, maxLines);
    auto it = entryTexts.constFind(key);
    if (it != entryTexts.constEnd())
        return &*it;
    // Texts laid out for widths no longer shown (after resizes) or for
    // entries gone are let go.
    const qsizetype keep = 4 * std::max(64, index.count());
    if (entryTexts.size() > keep)
        entryTexts.clear();
    if (laidOutTexts.size() > keep)
        laidOutTexts.clear();
    EntryTextKey content = contentOf(entry, width, maxLines);
    if (const EntryText *known = laidOutBefore(key, content))
        return known;
    if (textsLaidOutThisPaint >= textsEveryPaintLaysOut && !textLayoutTime().left()) {
        QList<QRect> &boxes = pendingBoxes[key];
        if (!boxes.contains(box)) {
            boxes.append(box);
            pendingTexts.append(PendingText{entry, width, maxLines, box, scrolled});
        }
        scheduleTextSlice();
        return nullptr;
    }
    ++textsLaidOutThisPaint;
    return &layOutText(key, std::move(content));
}

// The same text laid out for another entry, or before entriesChanged().
const EntryText *CalendarView::Private::laidOutBefore(quint64 key, const EntryTextKey &content)
{
    const auto known = laidOutTexts.constFind(content);
    return known == laidOutTexts.constEnd() ? nullptr : &*entryTexts.insert(key, *known);
}

const EntryText &CalendarView::Private::layOutText(quint64 key, EntryTextKey content)
{
    QElapsedTimer took;
    took.start();
    const auto spent = qScopeGuard([&took] { textLayoutTime().spend(took.nsecsElapsed()); });
    const QString &text = content.text;
    // Laid out once, whole lines only: the lines after the last that fits are
    // left out. The glyphs are kept and drawn as they are at each paint.
    QTextLayout layout(text, fonts[EntryRole]);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (int n = 0; n < content.lines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(content.width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    EntryText laidOut;
    laidOut.runs = layout.glyphRuns();
    laidOut.size = QSizeF(widest, height);
    laidOutTexts.insert(std::move(content), laidOut);
    return *entryTexts.insert(key, laidOut);
}

void CalendarView::Private::scheduleTextSlice()
{
    if (std::exchange(textSliceScheduled, true))
        return;
    // After the events waiting, or once this frame's share is spent, in the next.
    const int ms = textLayoutTime().left() ? 0 : textLayoutTime().msToNextFrame();
    QTimer::singleShot(ms, q, [this] { layOutPendingTexts(); });
}

// One slice of the texts that paints left: at least one, then as many as the
// frame's share allows; their boxes are drawn again, and the rest waits for
// the next slice.
void CalendarView::Private::layOutPendingTexts()
{
    textSliceScheduled = false;
    textLayoutTime().beginTurn();
    QRect drawnAgain;
    int laidOut = 0;
    qsizetype done = 0;
    for (; done < pendingTexts.size(); ++done) {
        if (laidOut > 0 && !textLayoutTime().left())
            break;
        const PendingText &pending = pendingTexts.at(done);
        const quint64 key = entryTextKey(pending.entry, pending.width, pending.lines);
        pendingBoxes.remove(key);
        // A box scrolled out of sight since: its text waits for the paint
        // that shows it again.
        const QRect shown = shownBox(pending);
        if (shown.isEmpty())
            continue;
        drawnAgain |= shown;
        if (entryTexts.contains(key))
            continue;
        EntryTextKey content = contentOf(pending.entry, pending.width, pending.lines);
        if (laidOutBefore(key, content))
            continue;
        layOutText(key, std::move(content));
        ++laidOut;
    }
    pendingTexts.remove(0, done);
    if (!pendingTexts.isEmpty())
        scheduleTextSlice();
    if (!drawnAgain.isEmpty())
        q->update(drawnAgain);
}

QColor CalendarView::Private::entryColour(int entry) const
{
    const QColor c = source ? source->colour(entry) : QColor();
    return c.isValid() ? c : fallbackEntryColour;
}

// ---- Layout -----------------------------------------------------------------

void CalendarView::Private::ensureLayout()
{
    ensureFonts();
    if (layout.valid && layout.size == q->size())
        return;
    Layout L;
    L.valid = true;
    L.size = q->size();
    const CalendarController *c = controller();
    L.view = c->view();
    const QDate display = c->effectiveDisplayDate().date();
    L.days = daysShown();
    const QDate first = L.days.value(0);
    L.header = QRect(0, 0, q->width(), qRound(settings.headerHeight));
    L.month = QDate(display.year(), display.month(), 1);
    L.headerDate = L.view == CalendarViewType::Month ? L.month : first;
    L.headerText = settings.locale.toString(display, settings.headerFormat);
    L.dayHeader = QRect(0, L.header.bottom() + 1, q->width(), qRound(settings.dayHeaderHeight));
    if (L.view == CalendarViewType::Month)
        layoutMonth(L);
    else
        layoutDays(L);
    // Hours that widen or narrow at the top (entries came or went) keep the
    // time shown at the top of the area where it was.
    const Layout &old = layout;
    if (old.size.isValid() && old.view != CalendarViewType::Month && L.view != CalendarViewType::Month
        && old.startSecond != L.startSecond && old.slotSeconds == L.slotSeconds && old.slotHeight == L.slotHeight)
        scrollY += qRound(qreal(old.startSecond - L.startSecond) * L.slotHeight / L.slotSeconds);
    layout = std::move(L);
    // The boxes of the texts waiting were those of the old layout.
    dropPendingTexts();
    applyScroll();
}

QList<QDate> CalendarView::Private::daysShown() const
{
    const CalendarController *c = controller();
    const QDate first = CalendarController::firstVisibleDay(c->view(), c->effectiveDisplayDate().date());
    const int n = CalendarController::visibleDayCount(c->view(), settings.monthWeeks);
    QList<QDate> days;
    days.reserve(n);
    for (int i = 0; i < n; ++i)
        days.append(first.addDays(i));
    return days;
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
            const bool starts = day.toJulianDay() == span.firstDay;
            const bool ends = day.toJulianDay() == span.lastDay;
            if (!starts && !ends)
                continue; // the whole day: drawn whatever the hours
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
    return std::pair(seconds->first / 3600, (seconds->second + 3599) / 3600);
}

void CalendarView::Private::layoutDays(Layout &L)
{
    const CalendarSettings &s = settings;
    const int w = q->width();
    const int h = q->height();
    L.rulerWidth = std::min(qRound(s.timeRulerWidth), w);
    const int n = int(L.days.size());
    const int daysWidth = std::max(0, w - L.rulerWidth);
    for (int i = 0; i < n; ++i) {
        DayColumn col;
        col.date = L.days.at(i);
        col.x = L.rulerWidth + i * daysWidth / n;
        col.width = L.rulerWidth + (i + 1) * daysWidth / n - col.x;
        col.weekday = s.locale.toString(col.date, s.dayFormat);
        col.dateText = s.locale.toString(col.date, s.dateFormat);
        L.columns.append(col);
    }

    // The all-day row: each entry once, over the shown days it covers.
    QHash<int, std::pair<int, int>> spans;
    QList<int> order;
    for (int i = 0; i < n; ++i) {
        for (int e : index.allDayOn(L.days.at(i))) {
            auto it = spans.find(e);
            if (it == spans.end()) {
                spans.insert(e, {i, i});
                order.append(e);
            } else {
                it->second = i;
            }
        }
    }
    QList<CalendarDaySpan> daySpans;
    for (int e : order)
        daySpans.append({e, spans.value(e).first, spans.value(e).second});
    int rowCount = 0;
    const QList<CalendarRowPlacement> rows = layoutAllDayRows(daySpans, &rowCount);
    L.allDayRowHeight = int(std::ceil(lineHeight[EntryRole] + 2 * entryPadding));
    const int fitting = std::max(1, int(h * 0.25) / std::max(1, L.allDayRowHeight));
    L.allDayRowsNeeded = std::max(1, rowCount);
    const int shownRows = std::clamp(std::max(rowCount, s.minimumAllDayRows), 1, fitting);
    L.allDay = QRect(0, L.dayHeader.bottom() + 1, w, shownRows * L.allDayRowHeight + 2);
    for (const CalendarRowPlacement &r : rows) {
        if (r.row >= shownRows)
            continue;
        const DayColumn &a = L.columns.at(r.firstDay);
        const DayColumn &b = L.columns.at(r.lastDay);
        const QRect rect(a.x + 1, L.allDay.top() + 1 + r.row * L.allDayRowHeight,
                         std::max(1, b.x + b.width - a.x - 2), L.allDayRowHeight - 1);
        L.allDayItems.append({r.entry, r.firstDay, r.lastDay, rect});
    }

    // The time slots: the hours of the settings, widened to the whole hours
    // that hold every timed entry of the days shown, so that none is out of
    // sight (an appointment at 01:30 shows the day from 01:00).
    L.body = QRect(0, L.allDay.bottom() + 1, w, std::max(0, h - L.allDay.bottom() - 1));
    int firstHour = s.startHour;
    int lastHour = s.endHour;
    if (const std::optional<std::pair<int, int>> needed = entryHours(L.days)) {
        firstHour = std::min(firstHour, needed->first);
        lastHour = std::max(lastHour, needed->second);
    }
    L.startSecond = firstHour * 3600;
    L.slotSeconds = s.intervalMinutes * 60;
    L.slotCount = std::max(1, ((lastHour - firstHour) * 3600 + L.slotSeconds - 1) / L.slotSeconds);
    L.endSecond = L.startSecond + L.slotCount * L.slotSeconds;
    L.slotHeight = s.slotHeight > 0 ? s.slotHeight
                                    : std::max<qreal>(1, qreal(L.body.height()) / L.slotCount);
    L.contentHeight = int(std::ceil(L.slotCount * L.slotHeight));
    for (int i = 0; i < L.slotCount; ++i)
        L.slotLabels.append(
            QTime::fromMSecsSinceStartOfDay((L.startSecond + i * L.slotSeconds) % secondsPerDay * 1000)
                .toString(s.timeLabelFormat));

    // The entries at their times, side by side where they overlap.
    const int shortest = s.minimumEntryMinutes * 60;
    QList<CalendarTimedPiece> pieces;
    for (DayColumn &col : L.columns) {
        pieces.clear();
        for (int e : index.timedOn(col.date)) {
            int top = 0, bottom = 0;
            if (!index.pieceOn(e, col.date, &top, &bottom))
                continue;
            bottom = std::max({bottom, top + shortest, top + 1});
            top = std::max(top, L.startSecond);
            bottom = std::min(bottom, L.endSecond);
            if (bottom <= top)
                continue;
            pieces.append({e, top, bottom});
        }
        const QList<CalendarPlacement> placed = layoutOverlappingEntries(pieces);
        col.items.reserve(placed.size());
        for (const CalendarPlacement &pl : placed) {
            const int x0 = col.x + pl.column * col.width / pl.columnCount;
            const int x1 = col.x + (pl.column + 1) * col.width / pl.columnCount - 1;
            const int y0 = qRound(L.yOf(pl.top));
            const int y1 = qRound(L.yOf(pl.bottom)) - 1;
            col.items.append({pl.entry, QRect(x0, y0, std::max(1, x1 - x0), std::max(2, y1 - y0))});
            col.tallest = std::max(col.tallest, col.items.last().rect.height());
        }
    }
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
    while (step < L.slotCount && step * L.slotHeight < lh + 2)
        step *= 2;
    const int origin = L.body.top() - scrollY;
    const int firstSlot = std::clamp(int(scrollY / L.slotHeight), 0, L.slotCount);
    const int lastSlot = std::clamp(int(std::ceil((scrollY + L.body.height()) / L.slotHeight)), 0, L.slotCount);
    for (int i = firstSlot - firstSlot % step; i < lastSlot && i < L.slotLabels.size(); i += step) {
        const qreal y = origin + i * L.slotHeight;
        if (y < L.body.top())
            continue; // its line has scrolled away
        const QStaticText &t = label(TimeLabelRole, L.slotLabels.at(i));
        placed.append({i, QRectF(QPointF(L.rulerWidth - 4 - t.size().width(), y - lh / 2), QSizeF(t.size().width(), lh))});
    }
    return placed;
}

QRect CalendarView::Private::rulerOfAllDayRow() const
{
    return QRect(0, layout.allDay.top(), layout.rulerWidth, layout.allDay.height());
}

void CalendarView::Private::layoutMonth(Layout &L)
{
    const CalendarSettings &s = settings;
    const int w = q->width();
    const int h = q->height();
    const int gridTop = L.dayHeader.bottom() + 1;
    const int remaining = std::max(0, h - gridTop);
    const int agendaHeight = s.monthShowsAgenda ? qRound(remaining * 0.3) : 0;
    L.grid = QRect(0, gridTop, w, remaining - agendaHeight);
    const int weeks = int(L.days.size()) / 7;
    for (int i = 0; i < 7 && i < L.days.size(); ++i)
        L.weekdayNames.append(s.locale.toString(L.days.at(i), s.monthDayFormat));
    for (int r = 0; r < weeks; ++r) {
        const int y0 = L.grid.top() + r * L.grid.height() / weeks;
        const int y1 = L.grid.top() + (r + 1) * L.grid.height() / weeks;
        for (int c = 0; c < 7; ++c) {
            const int x0 = c * w / 7;
            const int x1 = (c + 1) * w / 7;
            MonthCell cell;
            cell.date = L.days.at(r * 7 + c);
            cell.rect = QRect(x0, y0, x1 - x0, y1 - y0);
            cell.dateText = s.locale.toString(cell.date, s.dateFormat);
            cell.entries = index.sortedOn(cell.date);
            L.cells.append(cell);
        }
    }

    L.agenda = QRect(0, L.grid.bottom() + 1, w, agendaHeight);
    if (!s.monthShowsAgenda)
        return;
    L.agendaDateWidth = std::min(qRound(s.timeRulerWidth * 1.5), w / 4);
    const QDateTime selected = controller()->selectedDate();
    L.agendaDay = selected.isValid() ? selected.date() : QDate();
    if (!L.agendaDay.isValid())
        return;
    L.agendaWeekday = s.locale.toString(L.agendaDay, s.monthDayFormat);
    L.agendaDateText = s.locale.toString(L.agendaDay, s.dateFormat);
    const qreal line = lineHeight[EntryRole];
    int y = 4;
    for (int e : index.sortedOn(L.agendaDay)) {
        const bool allDay = index.span(e).allDay;
        const int height = int(std::ceil((allDay ? 1 : 2) * line + 2 * entryPadding + 2));
        L.agendaRows.append({e, QRect(L.agendaDateWidth + 4, y, std::max(1, w - L.agendaDateWidth - 8), height)});
        y += height + 3;
    }
    L.agendaContentHeight = y;
}

void CalendarView::Private::rememberTapped(const QPoint &p)
{
    ensureLayout();
    const Layout &L = layout;
    tapped = {};
    tapped.view = L.view;
    tapped.firstDay = L.days.value(0);
    tapped.agendaDay = L.agendaDay;
    tapped.slotHeight = L.slotHeight;
    tapped.startSecond = L.startSecond;
    if (L.view == CalendarViewType::Month) {
        if (!L.agenda.contains(p))
            return;
        const QPoint c(p.x(), p.y() - L.agenda.top() + agendaScroll);
        for (const AgendaRow &row : L.agendaRows) {
            if (row.rect.contains(c)) {
                tapped.agenda = true;
                tapped.top = row.rect.top();
                tapped.bottom = row.rect.bottom();
                return;
            }
        }
        return;
    }
    const DayColumn *col = L.columnAt(p.x());
    if (!col || !L.body.contains(p))
        return;
    const int y = p.y() - L.body.top() + scrollY;
    if (y >= L.contentHeight)
        return;
    for (const TimedItem &item : col->items) {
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

bool CalendarView::Private::tappedIn(const Layout &L) const
{
    if (tapped.bottom < tapped.top || tapped.view != L.view || tapped.firstDay != L.days.value(0))
        return false;
    return tapped.agenda ? tapped.agendaDay == L.agendaDay
                         : tapped.slotHeight == L.slotHeight && tapped.startSecond == L.startSecond;
}

bool CalendarView::Private::tappedInSight() const
{
    const Layout &L = layout;
    if (!tappedIn(L))
        return false;
    const int scroll = tapped.agenda ? agendaScroll : scrollY;
    const int height = tapped.agenda ? L.agenda.height() : L.body.height();
    return tapped.bottom >= scroll && tapped.top < scroll + height;
}

void CalendarView::Private::applyScroll()
{
    Layout &L = layout;
    // A resize keeps the place last tapped in sight when it was: the least
    // scroll that shows it whole (its top when it is taller than the area).
    if (std::exchange(keepTappedInSight, false) && tappedIn(L)) {
        int &scroll = tapped.agenda ? agendaScroll : scrollY;
        const int height = tapped.agenda ? L.agenda.height() : L.body.height();
        if (tapped.bottom >= scroll + height)
            scroll = tapped.bottom + 1 - height;
        if (tapped.top < scroll)
            scroll = tapped.top;
    }
    if (L.view != CalendarViewType::Month) {
        if (centrePending) {
            const QTime t = controller()->effectiveDisplayDate().time();
            scrollY = qRound(L.yOf(t.msecsSinceStartOfDay() / 1000) - L.body.height() / 2.0);
            centredTime = t;
            centrePending = false;
        }
        scrollY = std::clamp(scrollY, 0, std::max(0, L.contentHeight - L.body.height()));
    }
    agendaScroll = std::clamp(agendaScroll, 0, std::max(0, L.agendaContentHeight - L.agenda.height()));
}

// ---- Hit tests --------------------------------------------------------------

CalendarHit CalendarView::Private::hit(const QPointF &p)
{
    ensureLayout();
    const Layout &L = layout;
    CalendarHit result;
    if (!QRectF(q->rect()).contains(p))
        return result;
    if (L.header.contains(p.toPoint())) {
        result.element = CalendarElement::Header;
        result.dateTime = dayStart(L.headerDate);
        return result;
    }

    if (L.view == CalendarViewType::Month) {
        if (L.dayHeader.contains(p.toPoint())) {
            for (const MonthCell &cell : L.cells) {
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
                if (!settings.monthShowsNeighbourDays && cell.date.month() != L.month.month())
                    return result;
                result.element = CalendarElement::MonthCell;
                result.dateTime = dayStart(cell.date);
                result.entries = cell.entries;
                return result;
            }
            return result;
        }
        if (L.agenda.contains(p.toPoint())) {
            const QPointF c(p.x(), p.y() - L.agenda.top() + agendaScroll);
            for (const AgendaRow &row : L.agendaRows) {
                if (QRectF(row.rect).contains(c)) {
                    result.element = CalendarElement::AgendaItem;
                    result.dateTime = dayStart(L.agendaDay);
                    result.entries = {row.entry};
                    return result;
                }
            }
        }
        return result;
    }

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
        for (const AllDayItem &item : L.allDayItems)
            if (QRectF(item.rect).contains(p))
                result.entries.append(item.entry);
        result.element = result.entries.isEmpty() ? CalendarElement::AllDayRow : CalendarElement::Entry;
        return result;
    }
    if (!L.body.contains(p.toPoint()))
        return result;
    const qreal y = p.y() - L.body.top() + scrollY;
    if (y >= L.contentHeight)
        return result;
    const int slot = std::clamp(int(y / L.slotHeight), 0, L.slotCount - 1);
    // The slot starts of the column, made once per layout.
    QList<QDateTime> &starts = layout.columns[col - L.columns.constData()].slotStarts;
    if (starts.size() != L.slotCount)
        starts.resize(L.slotCount);
    if (!starts[slot].isValid()) {
        const int second = L.startSecond + slot * L.slotSeconds;
        starts[slot] = localWallClock(col->date, QTime::fromMSecsSinceStartOfDay(second * 1000));
    }
    result.dateTime = starts[slot];
    const QPointF c(p.x(), y);
    const int row = int(std::floor(y));
    const auto [first, last] = col->itemsBetween(row, row + 1);
    for (qsizetype i = first; i < last; ++i) {
        const TimedItem &item = col->items.at(i);
        if (QRectF(item.rect).contains(c))
            result.entries.append(item.entry);
    }
    result.element = result.entries.isEmpty() ? CalendarElement::TimeSlot : CalendarElement::Entry;
    return result;
}

void CalendarView::Private::select(const CalendarHit &hit)
{
    const bool cell = hit.element == CalendarElement::TimeSlot || hit.element == CalendarElement::MonthCell
                      || hit.element == CalendarElement::AllDayRow;
    if (!cell)
        return;
    controller()->setSelectedDate(hit.dateTime, q);
    allDaySelected = hit.element == CalendarElement::AllDayRow;
    q->update();
}

// ---- Painting ---------------------------------------------------------------

void CalendarView::Private::paintHeader(QPainter &p)
{
    const Layout &L = layout;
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
    const int width = std::min(r.width() - 2 * entryPadding, 0xFFFF);
    if (width < 1 || r.height() <= entryPadding)
        return;
    const int maxLines = std::max(1, int((r.height() - 1) / lineHeight[EntryRole]));
    const EntryText *text = entryText(entry, width, std::min(maxLines, 0xFFFF),
                                      origin ? r.translated(0, -*origin) : r, origin.has_value());
    if (!text)
        return;
    const EntryText &t = *text;
    const QSizeF size = t.size;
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

void CalendarView::Private::paintSelection(QPainter &p, const QRectF &r)
{
    const qreal bw = settings.selectionBorderWidth;
    if (bw <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(settings.selectionBorder, bw));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), settings.selectionRadius,
                      settings.selectionRadius);
    p.restore();
}

void CalendarView::Private::paintDays(QPainter &p, const QRect &exposed)
{
    const Layout &L = layout;
    const CalendarSettings &s = settings;
    const QDate today = Clock::today();
    const int w = q->width();

    // Day header: weekday above the date, today's date in a disc.
    if (L.dayHeader.height() > 0) {
        const qreal wl = lineHeight[WeekdayRole];
        const qreal disc = lineHeight[DateRole] + 4;
        const qreal top = L.dayHeader.top() + (L.dayHeader.height() - (wl + 2 + disc)) / 2;
        p.setClipRect(L.dayHeader);
        p.setFont(fonts[WeekdayRole]);
        p.setPen(s.weekdayText.colour);
        for (const DayColumn &col : L.columns) {
            const QStaticText &t = label(WeekdayRole, col.weekday);
            p.drawStaticText(QPointF(col.x + (col.width - t.size().width()) / 2, top), t);
        }
        p.setFont(fonts[DateRole]);
        for (const DayColumn &col : L.columns) {
            const QRectF discRect(col.x + (col.width - disc) / 2, top + wl + 2, disc, disc);
            const bool isToday = col.date == today;
            if (isToday) {
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(Qt::NoPen);
                p.setBrush(s.todayHighlight);
                p.drawEllipse(discRect);
                p.setRenderHint(QPainter::Antialiasing, false);
            }
            p.setPen(isToday ? QColor(Qt::white) : s.dateText.colour);
            const QStaticText &t = label(DateRole, col.dateText);
            p.drawStaticText(QPointF(discRect.center().x() - t.size().width() / 2,
                                     discRect.center().y() - t.size().height() / 2),
                             t);
        }
        p.setClipping(false);
    }

    // All-day row.
    p.setClipRect(L.allDay);
    p.setFont(fonts[EntryRole]);
    p.setPen(s.entryText.colour);
    for (const AllDayItem &item : L.allDayItems)
        paintEntryBox(p, item.entry, item.rect, L.allDay);
    p.setClipping(false);

    // The time area, scrolled.
    const QRect &body = L.body;
    if (body.height() > 0) {
        p.setClipRect(body);
        const int origin = body.top() - scrollY; // widget y of the first slot's top
        const int contentBottom = std::min(body.bottom() + 1, origin + L.contentHeight);
        for (const DayColumn &col : L.columns)
            if (s.isNonWorkingDay(col.date.dayOfWeek()))
                p.fillRect(QRect(col.x, body.top(), col.width, contentBottom - body.top()),
                           nonWorkingColour);

        const int firstSlot = std::clamp(int(scrollY / L.slotHeight), 0, L.slotCount);
        const int lastSlot =
            std::clamp(int(std::ceil((scrollY + body.height()) / L.slotHeight)), 0, L.slotCount);
        QVarLengthArray<QLine, 128> minor, major;
        for (int i = firstSlot; i <= lastSlot; ++i) {
            const int y = origin + qRound(i * L.slotHeight);
            const QLine line(L.rulerWidth, y, w, y);
            ((L.startSecond + i * L.slotSeconds) % 3600 == 0 ? major : minor).append(line);
        }
        QVarLengthArray<QLine, 16> vertical;
        for (const DayColumn &col : L.columns)
            vertical.append(QLine(col.x, body.top(), col.x, contentBottom - 1));
        p.setPen(gridColour);
        p.drawLines(minor.constData(), int(minor.size()));
        p.setPen(hourLineColour);
        p.drawLines(major.constData(), int(major.size()));
        p.setPen(borderColour);
        p.drawLines(vertical.constData(), int(vertical.size()));

        // Time labels, each centred on its slot's top line; the label of a
        // line at the top of the time area stands half over the ruler's part of
        // the all-day row, so that it too is on its line.
        p.setFont(fonts[TimeLabelRole]);
        p.setPen(s.timeLabelText.colour);
        p.setClipRegion(QRegion(body) + QRegion(rulerOfAllDayRow()));
        for (const auto &[slot, box] : timeLabels()) {
            const QStaticText &t = label(TimeLabelRole, L.slotLabels.at(slot));
            p.drawStaticText(box.topLeft(), t);
        }
        p.setClipRect(body);

        // Entries.
        p.setFont(fonts[EntryRole]);
        p.setPen(s.entryText.colour);
        // Only the items that cross the exposed part of the time area.
        const QRect shown = body & exposed;
        for (const DayColumn &col : L.columns) {
            if (shown.isEmpty() || col.x > shown.right() || col.x + col.width <= shown.left())
                continue;
            const auto [first, last] = col.itemsBetween(shown.top() - origin, shown.bottom() + 1 - origin);
            for (qsizetype i = first; i < last; ++i) {
                const TimedItem &item = col.items.at(i);
                const QRect r = item.rect.translated(0, origin);
                if (r.intersects(shown))
                    paintEntryBox(p, item.entry, r, body, origin);
            }
        }

        // The selected slot.
        const QDateTime selected = controller()->selectedDate();
        if (selected.isValid() && !allDaySelected && marksSelection()) {
            const int second = selected.time().msecsSinceStartOfDay() / 1000;
            for (const DayColumn &col : L.columns) {
                if (col.date != selected.date() || second < L.startSecond || second >= L.endSecond)
                    continue;
                const int slot = (second - L.startSecond) / L.slotSeconds;
                const qreal y0 = origin + slot * L.slotHeight;
                paintSelection(p, QRectF(col.x, y0, col.width, L.slotHeight));
            }
        }
        p.setClipping(false);
    }

    const QDateTime selected = controller()->selectedDate();
    if (selected.isValid() && allDaySelected && marksSelection()) {
        for (const DayColumn &col : L.columns)
            if (col.date == selected.date())
                paintSelection(p, QRectF(col.x, L.allDay.top(), col.width, L.allDay.height()));
    }

    // Borders between the parts.
    p.setPen(borderColour);
    const int ruler = L.rulerWidth;
    QVarLengthArray<QLine, 16> borders;
    borders.append(QLine(0, L.allDay.top() - 1, w, L.allDay.top() - 1));
    // Beside the time ruler, whose first label stands on this line.
    borders.append(QLine(ruler, L.allDay.bottom(), w, L.allDay.bottom()));
    for (const DayColumn &col : L.columns)
        borders.append(QLine(col.x, L.dayHeader.top(), col.x, L.allDay.bottom()));
    if (ruler > 0)
        borders.append(QLine(ruler, L.dayHeader.top(), ruler, L.allDay.bottom()));
    p.drawLines(borders.constData(), int(borders.size()));
}

void CalendarView::Private::paintMonth(QPainter &p)
{
    const Layout &L = layout;
    const CalendarSettings &s = settings;
    const QDate today = Clock::today();
    const int w = q->width();

    // Weekday names.
    if (L.dayHeader.height() > 0) {
        p.setClipRect(L.dayHeader);
        p.setFont(fonts[WeekdayRole]);
        p.setPen(s.weekdayText.colour);
        for (int c = 0; c < L.weekdayNames.size() && c < L.cells.size(); ++c) {
            const QRect &cell = L.cells.at(c).rect;
            const QStaticText &t = label(WeekdayRole, L.weekdayNames.at(c));
            p.drawStaticText(QPointF(cell.left() + (cell.width() - t.size().width()) / 2,
                                     L.dayHeader.top() + (L.dayHeader.height() - t.size().height()) / 2),
                             t);
        }
        p.setClipping(false);
    }

    // Grid.
    QVarLengthArray<QLine, 16> lines;
    const int weeks = int(L.cells.size()) / 7;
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

    // Days: the date at the top, today in a disc, then up to the set number of
    // entries as coloured dots.
    p.setFont(fonts[DateRole]);
    const qreal disc = lineHeight[DateRole] + 4;
    const qreal dot = std::max<qreal>(4, std::round(s.fontSize * 0.6));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const MonthCell &cell : L.cells) {
        const bool inMonth = cell.date.month() == L.month.month() && cell.date.year() == L.month.year();
        if (!inMonth && !s.monthShowsNeighbourDays)
            continue;
        p.setClipRect(cell.rect);
        const QRectF discRect(cell.rect.left() + (cell.rect.width() - disc) / 2, cell.rect.top() + 3,
                              disc, disc);
        const bool isToday = cell.date == today;
        if (isToday) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.todayHighlight);
            p.drawEllipse(discRect);
        }
        p.setPen(isToday ? QColor(Qt::white) : inMonth ? monthDayColour : neighbourDayColour);
        const QStaticText &t = label(DateRole, cell.dateText);
        p.drawStaticText(QPointF(discRect.center().x() - t.size().width() / 2,
                                 discRect.center().y() - t.size().height() / 2),
                         t);
        const int count = std::min(int(cell.entries.size()), s.monthIndicatorCount);
        if (count > 0) {
            const qreal total = count * dot + (count - 1) * 2;
            qreal x = cell.rect.left() + (cell.rect.width() - total) / 2;
            const qreal y = discRect.bottom() + 3;
            p.setPen(Qt::NoPen);
            for (int i = 0; i < count; ++i) {
                p.setBrush(entryColour(cell.entries.at(i)));
                p.drawEllipse(QRectF(x, y, dot, dot));
                x += dot + 2;
            }
        }
    }
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);

    const QDateTime selected = controller()->selectedDate();
    if (selected.isValid() && marksSelection()) {
        for (const MonthCell &cell : L.cells)
            if (cell.date == selected.date())
                paintSelection(p, QRectF(cell.rect).adjusted(1, 1, 0, 0));
    }

    // The agenda of the selected day.
    if (L.agenda.height() <= 0)
        return;
    p.setPen(borderColour);
    p.drawLine(0, L.agenda.top(), w, L.agenda.top());
    if (!L.agendaDay.isValid())
        return;
    p.setClipRect(L.agenda.adjusted(0, 1, 0, 0));
    const qreal wl = lineHeight[WeekdayRole];
    const qreal top = L.agenda.top() + 6;
    p.setFont(fonts[WeekdayRole]);
    p.setPen(s.weekdayText.colour);
    const QStaticText &wd = label(WeekdayRole, L.agendaWeekday);
    p.drawStaticText(QPointF((L.agendaDateWidth - wd.size().width()) / 2, top), wd);
    const QRectF discRect((L.agendaDateWidth - disc) / 2, top + wl + 2, disc, disc);
    const bool isToday = L.agendaDay == today;
    if (isToday) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(s.todayHighlight);
        p.drawEllipse(discRect);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.setFont(fonts[DateRole]);
    p.setPen(isToday ? QColor(Qt::white) : s.dateText.colour);
    const QStaticText &dt = label(DateRole, L.agendaDateText);
    p.drawStaticText(QPointF(discRect.center().x() - dt.size().width() / 2,
                             discRect.center().y() - dt.size().height() / 2),
                     dt);

    if (L.agendaRows.isEmpty()) {
        p.setFont(fonts[TimeLabelRole]);
        p.setPen(agendaEmptyColour);
        const QStaticText &t = label(TimeLabelRole, noEntriesText());
        p.drawStaticText(QPointF(L.agendaDateWidth + 8, top + (wl + 2 + disc - t.size().height()) / 2), t);
        p.setClipping(false);
        return;
    }
    const int origin = L.agenda.top() - agendaScroll;
    const QFontMetricsF fm(fonts[EntryRole], q);
    const qreal line = lineHeight[EntryRole];
    p.setFont(fonts[EntryRole]);
    for (const AgendaRow &row : L.agendaRows) {
        const QRect r = row.rect.translated(0, origin);
        if (r.bottom() < L.agenda.top() || r.top() > L.agenda.bottom())
            continue;
        p.fillRect(r, entryColour(row.entry));
        p.setPen(s.entryText.colour);
        const qreal textWidth = r.width() - 2 * (entryPadding + 2);
        const QString subject = firstLine(shownPart(source ? source->subject(row.entry) : QString(), textWidth, 1));
        const QPointF at(r.left() + entryPadding + 2, r.top() + entryPadding + 1);
        p.drawText(QRectF(at, QSizeF(textWidth, line)), Qt::AlignLeft | Qt::AlignTop,
                   fm.elidedText(subject, Qt::ElideRight, textWidth));
        if (!index.span(row.entry).allDay && source) {
            const QString times = source->startTime(row.entry).toString(s.timeLabelFormat)
                                  + QStringLiteral(" - ")
                                  + std::max(source->endTime(row.entry), source->startTime(row.entry))
                                        .toString(s.timeLabelFormat);
            p.drawText(QRectF(at + QPointF(0, line), QSizeF(textWidth, line)), Qt::AlignLeft | Qt::AlignTop,
                       fm.elidedText(times, Qt::ElideRight, textWidth));
        }
    }
    p.setClipping(false);
}

// ---- The widget ---------------------------------------------------------------

CalendarView::CalendarView(QWidget *parent) : QWidget(parent), d(new Private)
{
    init(nullptr);
}

CalendarView::CalendarView(CalendarController *controller, QWidget *parent)
    : QWidget(parent), d(new Private)
{
    init(controller);
}

CalendarView::~CalendarView() = default;

void CalendarView::init(CalendarController *controller)
{
    d->q = this;
    d->own = new CalendarController(this);
    d->shared = controller;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    d->holdTimer.setSingleShot(true);
    connect(&d->holdTimer, &QTimer::timeout, this, [this] { longPressTimeout(); });
    connectController();
}

void CalendarView::connectController()
{
    for (const QMetaObject::Connection &c : std::as_const(d->connections))
        disconnect(c);
    d->connections.clear();
    CalendarController *c = d->controller();
    d->connections.append(connect(c, &CalendarController::viewChanged, this, [this] {
        d->centrePending = true;
        d->wheelAccumulator = 0;
        d->invalidate();
    }));
    d->connections.append(connect(c, &CalendarController::displayDateChanged, this, [this] {
        // Moving by a period keeps the scroll; a new time of day is brought into view.
        if (d->controller()->effectiveDisplayDate().time() != d->centredTime)
            d->centrePending = true;
        d->invalidate();
    }));
    d->connections.append(connect(c, &CalendarController::selectedDateChanged, this, [this] {
        d->allDaySelected = false;
        d->agendaScroll = 0;
        if (d->controller()->view() == CalendarViewType::Month)
            d->layout.valid = false;
        update();
    }));
    d->connections.append(connect(c, &CalendarController::selectedByChanged, this, [this] { update(); }));
    // A shared controller that goes away leaves the view with its own.
    d->connections.append(connect(c, &QObject::destroyed, this, [this] {
        d->shared = nullptr;
        connectController();
        d->invalidate();
    }));
}

CalendarController *CalendarView::controller() const
{
    return d->controller();
}

void CalendarView::setController(CalendarController *controller)
{
    if (controller == d->controller())
        return;
    d->shared = controller == d->own ? nullptr : controller;
    connectController();
    d->centrePending = true;
    d->invalidate();
}

void CalendarView::setDataSource(std::shared_ptr<const CalendarDataSource> source)
{
    d->source = std::move(source);
    entriesChanged();
}

void CalendarView::setDataSource(std::shared_ptr<const CalendarDataSource> source, const CalendarDayIndex &index)
{
    d->source = std::move(source);
    entriesChanged(index);
}

const CalendarDataSource *CalendarView::dataSource() const
{
    return d->source.get();
}

void CalendarView::entriesChanged()
{
    d->index.rebuild(d->source.get());
    d->entryTexts.clear();
    d->dropPendingTexts();
    d->invalidate();
}

void CalendarView::entriesChanged(const CalendarDayIndex &index)
{
    d->index = index;
    d->entryTexts.clear();
    d->dropPendingTexts();
    d->invalidate();
}

void CalendarView::setSettings(const CalendarSettings &settings)
{
    d->settings = settings.normalized();
    d->fontDpi = 0; // the fonts follow the new sizes
    d->invalidate();
}

const CalendarSettings &CalendarView::settings() const
{
    return d->settings;
}

QList<QDate> CalendarView::visibleDays() const
{
    d->ensureLayout();
    return d->layout.days;
}

CalendarHit CalendarView::hitTest(const QPointF &point) const
{
    return d->hit(point);
}

QList<QRectF> CalendarView::entryRects(int entry) const
{
    d->ensureLayout();
    const Layout &L = d->layout;
    QList<QRectF> rects;
    if (L.view == CalendarViewType::Month) {
        const QRect visible = L.agenda.adjusted(0, 1, 0, 0);
        for (const AgendaRow &row : L.agendaRows)
            if (row.entry == entry) {
                const QRect r = row.rect.translated(0, L.agenda.top() - d->agendaScroll) & visible;
                if (!r.isEmpty())
                    rects.append(r);
            }
        return rects;
    }
    for (const AllDayItem &item : L.allDayItems)
        if (item.entry == entry)
            rects.append(item.rect);
    const int origin = L.body.top() - d->scrollY;
    for (const DayColumn &col : L.columns)
        for (const TimedItem &item : col.items)
            if (item.entry == entry) {
                const QRect r = item.rect.translated(0, origin) & L.body;
                if (!r.isEmpty())
                    rects.append(r);
            }
    return rects;
}

QRectF CalendarView::cellRect(CalendarElement element, const QDateTime &dateTime) const
{
    d->ensureLayout();
    const Layout &L = d->layout;
    const QDate date = dateTime.date();
    if (element == CalendarElement::Header)
        return L.header;
    if (L.view == CalendarViewType::Month) {
        if (element != CalendarElement::MonthCell)
            return QRectF();
        for (const MonthCell &cell : L.cells)
            if (cell.date == date)
                return cell.rect;
        return QRectF();
    }
    for (const DayColumn &col : L.columns) {
        if (col.date != date)
            continue;
        switch (element) {
        case CalendarElement::DayHeader:
            return QRectF(col.x, L.dayHeader.top(), col.width, L.dayHeader.height());
        case CalendarElement::AllDayRow:
            return QRectF(col.x, L.allDay.top(), col.width, L.allDay.height());
        case CalendarElement::TimeSlot: {
            const int second = dateTime.time().msecsSinceStartOfDay() / 1000;
            if (second < L.startSecond || second >= L.endSecond)
                return QRectF();
            const int slot = (second - L.startSecond) / L.slotSeconds;
            const QRectF r(col.x, L.body.top() - d->scrollY + slot * L.slotHeight, col.width, L.slotHeight);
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
    if (L.view == CalendarViewType::Month || second < L.startSecond || second > L.endSecond)
        return std::nullopt;
    return L.body.top() - d->scrollY + qRound(L.yOf(second));
}

std::optional<std::pair<int, int>> CalendarView::entryHours() const
{
    if (d->controller()->view() == CalendarViewType::Month)
        return std::nullopt;
    return d->entryHours(d->daysShown());
}

QRectF CalendarView::entryRect(int entry) const
{
    const QList<QRectF> rects = entryRects(entry);
    return rects.isEmpty() ? QRectF() : rects.first();
}

QSize CalendarView::sizeHint() const
{
    return QSize(700, 800);
}

QSize CalendarView::minimumSizeHint() const
{
    return QSize(120, 160);
}

void CalendarView::paintEvent(QPaintEvent *event)
{
    d->ensureLayout();
    d->textsLaidOutThisPaint = 0;
    textLayoutTime().beginTurn();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    d->paintHeader(p);
    if (d->layout.view == CalendarViewType::Month)
        d->paintMonth(p);
    else
        d->paintDays(p, event->rect());
}

void CalendarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->keepTappedInSight = d->tappedInSight();
    d->layout.valid = false;
    d->dropPendingTexts(); // their widths and lines were those of the old size
}

void CalendarView::report(const CalendarHit &hit, bool longPress)
{
    if (hit.element == CalendarElement::None)
        return;
    d->rememberTapped(d->pressPos);
    d->select(hit);
    if (longPress)
        Q_EMIT longPressed(hit);
    else
        Q_EMIT tapped(hit);
}

void CalendarView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT pointerPressed(pos, event->globalPosition().toPoint());
    event->accept();
    if (event->button() == Qt::RightButton) {
        d->holdTimer.stop();
        d->pressed = false;
        d->pressPos = pos;
        report(d->hit(event->position()), true);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    d->pressed = true;
    d->moved = false;
    d->held = false;
    d->pressPos = pos;
    d->lastDragPos = pos;
    d->holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void CalendarView::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if (!d->moved
        && (pos - d->pressPos).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
        d->moved = true;
        d->holdTimer.stop();
    }
    if (!d->moved || d->held)
        return;
    // Dragging scrolls the time area or the agenda; in the month view a
    // horizontal drag moves the month when it ends.
    const int dy = pos.y() - d->lastDragPos.y();
    d->lastDragPos = pos;
    d->ensureLayout();
    const Layout &L = d->layout;
    if (L.view != CalendarViewType::Month && L.body.contains(d->pressPos)) {
        d->scrollY -= dy;
        d->applyScroll();
        update();
    } else if (L.view == CalendarViewType::Month && L.agenda.contains(d->pressPos)) {
        d->agendaScroll -= dy;
        d->applyScroll();
        update();
    }
}

void CalendarView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !d->pressed)
        return;
    d->pressed = false;
    d->holdTimer.stop();
    if (d->held)
        return;
    const QPoint pos = event->position().toPoint();
    if (d->moved) {
        d->ensureLayout();
        const Layout &L = d->layout;
        const QPoint delta = pos - d->pressPos;
        const bool inMonth = L.view == CalendarViewType::Month && !L.agenda.contains(d->pressPos);
        if (inMonth && std::abs(delta.x()) >= std::max(30, width() / 8)
            && std::abs(delta.x()) > 2 * std::abs(delta.y())) {
            if (delta.x() < 0)
                d->controller()->forward();
            else
                d->controller()->backward();
        }
        return;
    }
    report(d->hit(event->position()), false);
}

void CalendarView::longPressTimeout()
{
    if (!d->pressed || d->moved)
        return;
    d->held = true;
    report(d->hit(QPointF(d->pressPos)), true);
}

void CalendarView::wheelEvent(QWheelEvent *event)
{
    d->ensureLayout();
    const Layout &L = d->layout;
    const QPoint angle = event->angleDelta();
    const QPoint pixels = event->pixelDelta();
    const QPoint pos = event->position().toPoint();
    event->accept();
    if (L.view == CalendarViewType::Month) {
        if (L.agenda.contains(pos) && std::abs(angle.y()) >= std::abs(angle.x())) {
            d->agendaScroll -= pixels.isNull() ? angle.y() / 3 : pixels.y();
            d->applyScroll();
            update();
            return;
        }
        if (std::abs(angle.x()) <= std::abs(angle.y()))
            return;
        d->wheelAccumulator += angle.x();
        while (std::abs(d->wheelAccumulator) >= 120) {
            if (d->wheelAccumulator > 0) {
                d->wheelAccumulator -= 120;
                d->controller()->backward();
            } else {
                d->wheelAccumulator += 120;
                d->controller()->forward();
            }
        }
        return;
    }
    const int dy = pixels.isNull() ? angle.y() / 3 : pixels.y();
    if (dy == 0)
        return;
    d->scrollY -= dy;
    d->applyScroll();
    update();
}

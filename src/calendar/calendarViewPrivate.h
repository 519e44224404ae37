#pragma once

// The inside of the calendar view, for its own files only:
// - calendarView.cpp: the widget (its controller, data source, settings and
//   the pointer);
// - calendarViewLayout.cpp: what both views lay out the same (the days shown,
//   the header, the scroll, the place last tapped) and the hit test's frame;
// - calendarViewPaint.cpp: what both views draw the same (the header, an
//   entry's box, a date in its disc, the selection);
// - calendarViewTexts.cpp: the fonts, the labels and the entries' texts,
//   laid out within each frame's share of time;
// - calendarViewDays.cpp: the day and week grid (the day headers, the all-day
//   row, the time ruler and the entries at their times), with the widget's
//   questions about it (its hours, its rows, where a time is);
// - calendarViewMonth.cpp: the month and the agenda of its selected day.
// Each view lays itself out, answers the hit test inside it, gives the
// places of its entries and cells, and draws itself.

#include "calendar/calendarDayIndex.h"
#include "calendar/calendarView.h"
#include "records/calendarDataSource.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QStaticText>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

class QPainter;

namespace CalendarViewParts {
constexpr int secondsPerDay = 86400;
constexpr int entryPadding = 2;

// Lines, shading and texts of our own, beside the colours of the settings.
inline const QColor gridColour(0xFFE6E6E6);
inline const QColor hourLineColour(0xFFD0D0D0);
inline const QColor borderColour(0xFFBDBDBD);
inline const QColor nonWorkingColour(0xFFF2F2F2);
inline const QColor fallbackEntryColour(0xFF9E9E9E);
inline const QColor monthDayColour = QColor::fromRgba(0xDE000000);
inline const QColor neighbourDayColour = QColor::fromRgba(0x61000000);
inline const QColor agendaEmptyColour(0xFF757575);

enum Role { HeaderRole, WeekdayRole, DateRole, TimeLabelRole, EntryRole, RoleCount };

// The owner's multi-line text as one plain text with line separators.
QString plainLines(QString text);
// As much of a text as a box of `lines` lines of `width` pixels can show.
QString shownPart(const QString &text, qreal width, int lines);
// The day's first moment, on the wall clock.
QDateTime dayStart(const QDate &date);

// An entry's text, laid out for one width and number of lines.
struct EntryText
{
    QList<QGlyphRun> runs;
    QSizeF size;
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
inline size_t qHash(const EntryTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width, key.lines);
}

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
} // namespace CalendarViewParts

struct CalendarView::Private
{
    using Layout = CalendarViewParts::Layout;
    using Role = CalendarViewParts::Role;
    using EntryText = CalendarViewParts::EntryText;
    using EntryTextKey = CalendarViewParts::EntryTextKey;
    using DayColumn = CalendarViewParts::DayColumn;
    static constexpr int RoleCount = CalendarViewParts::RoleCount;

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

    // ---- What both views lay out (calendarViewLayout.cpp)
    void ensureLayout();
    // The days the controller has the view show.
    QList<QDate> daysShown() const;
    void applyScroll();
    void rememberTapped(const QPoint &p);
    // The tapped place belongs to the layout as it stands, and shows in it.
    bool tappedIn(const Layout &L) const;
    bool tappedInSight() const;
    CalendarHit hit(const QPointF &p);
    void select(const CalendarHit &hit);

    // ---- What both views draw (calendarViewPaint.cpp)
    void paintHeader(QPainter &p);
    // `origin`: the widget y of the time area's first slot top for a box of the
    // time area, none for one of the all-day row.
    void paintEntryBox(QPainter &p, int entry, const QRect &r, const QRect &clip,
                       std::optional<int> origin = std::nullopt);
    // A day's date centred in its disc, today's on the disc of the settings.
    qreal dateDiscSize() const;
    void paintDateDisc(QPainter &p, const QRectF &disc, const QString &dateText, bool isToday,
                       const QColor &colour);
    void paintSelection(QPainter &p, const QRectF &r);
    // Whether this view marks the selected cell: the view that selected it
    // among those that share the controller, or each when none did.
    bool marksSelection() const
    {
        const QObject *by = controller()->selectedBy();
        return !by || by == q;
    }
    QColor entryColour(int entry) const;

    // ---- Fonts and texts (calendarViewTexts.cpp)
    void ensureFonts();
    const QStaticText &label(Role role, const QString &text);
    // A paint begins: it lays out the first texts it meets, then more while
    // the frame's share lasts.
    void beginTextTurn();
    // `box` is where the text is drawn: in the time area's content when
    // `scrolled`, else in the widget.
    const EntryText *entryText(int entry, int width, int maxLines, const QRect &box, bool scrolled);
    EntryTextKey contentOf(int entry, int width, int lines) const
    {
        using CalendarViewParts::plainLines, CalendarViewParts::shownPart;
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

    // ---- The day and week grid (calendarViewDays.cpp)
    void layoutDays(Layout &L);
    void layoutColumns(Layout &L) const;
    void layoutAllDayRow(Layout &L) const;
    void layoutTimeSlots(Layout &L) const;
    void layoutTimedEntries(Layout &L) const;
    // The whole hours, from the first to the end of the last, that hold the
    // starts and the ends of the days' timed entries (each entry at least a
    // second long); nothing when the days hold none.
    std::optional<std::pair<int, int>> entryHours(const QList<QDate> &days) const;
    // The slots whose time is labelled in the ruler, each with the box its
    // label is drawn in (widget coordinates); and the ruler's part of the
    // all-day row, where a label of the top line stands in half.
    QList<std::pair<int, QRectF>> timeLabels();
    QRect rulerOfAllDayRow() const;
    void rememberTappedInTimeArea(const QPoint &p);
    CalendarHit hitDays(const QPointF &p);
    CalendarHit hitTimeArea(const DayColumn &col, const QPointF &p);
    QList<QRectF> dayEntryRects(int entry) const;
    QRectF dayCellRect(CalendarElement element, const QDateTime &dateTime) const;
    void paintDays(QPainter &p, const QRect &exposed);
    void paintDayHeaders(QPainter &p);
    void paintAllDayRow(QPainter &p);
    void paintTimeArea(QPainter &p, const QRect &exposed);
    void paintSlotLines(QPainter &p, int origin, int contentBottom);
    void paintTimeLabels(QPainter &p);
    void paintTimedEntries(QPainter &p, const QRect &exposed, int origin);
    void paintSelectedSlot(QPainter &p, int origin);
    void paintSelectedAllDay(QPainter &p);
    void paintDayBorders(QPainter &p);

    // ---- The month and its agenda (calendarViewMonth.cpp)
    void layoutMonth(Layout &L);
    void layoutMonthCells(Layout &L) const;
    void layoutAgenda(Layout &L) const;
    void rememberTappedInAgenda(const QPoint &p);
    CalendarHit hitMonth(const QPointF &p) const;
    CalendarHit hitAgenda(const QPointF &p) const;
    QList<QRectF> agendaEntryRects(int entry) const;
    QRectF monthCellRect(CalendarElement element, const QDate &date) const;
    void paintMonth(QPainter &p);
    void paintWeekdayNames(QPainter &p);
    void paintMonthGrid(QPainter &p);
    void paintMonthDays(QPainter &p);
    void paintEntryDots(QPainter &p, const CalendarViewParts::MonthCell &cell, qreal top);
    void paintAgenda(QPainter &p);
    void paintAgendaRows(QPainter &p);
};

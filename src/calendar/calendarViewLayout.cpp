// What the calendar's views lay out alike: the days shown, the header, the
// scroll and the place last tapped; and the hit test's frame, which hands a
// point inside a view to that view.

#include "calendar/calendarViewPrivate.h"

#include "utils/utils.h"

using namespace CalendarViewParts;

QDateTime CalendarViewParts::dayStart(const QDate &date)
{
    return localWallClock(date, QTime(0, 0));
}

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

// ---- The place last tapped ----------------------------------------------------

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
    if (L.view == CalendarViewType::Month)
        rememberTappedInAgenda(p);
    else
        rememberTappedInTimeArea(p);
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
    return L.view == CalendarViewType::Month ? hitMonth(p) : hitDays(p);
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

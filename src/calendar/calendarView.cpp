// The calendar widget's own side: its controller, data source and settings,
// the questions callers ask of it, and the pointer and the wheel. Its views and
// what they share are in the calendarView*.cpp beside it (calendarViewPrivate.h).

#include "calendar/calendarView.h"

#include "calendar/calendarViewPrivate.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

using namespace CalendarViewParts;

CalendarView::CalendarView(QWidget *parent) : QWidget(parent), d(new Private)
{
    // Both constructors go through init, which always creates the view's own controller. Here no
    // shared controller is given.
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
    // The own controller is parented to the view and always exists. It is the fallback whenever
    // shared is null or destroyed.
    d->own = new CalendarController(this);
    d->shared = controller;
    // The opaque attribute holds because paintEvent fills the whole widget white before drawing
    // anything.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    d->holdTimer.setSingleShot(true);
    // The timer is single-shot, so one press yields at most one long press. longPressTimeout
    // reports only while the press is still down and has not moved.
    connect(&d->holdTimer, &QTimer::timeout, this, [this] { longPressTimeout(); });
    connectController();
}

void CalendarView::connectController()
{
    // The old connections are dropped first. Otherwise, after switching controllers, the previous
    // controller's signals would still update this view.
    for (const QMetaObject::Connection &c : std::as_const(d->connections))
        disconnect(c);
    d->connections.clear();
    CalendarController *c = d->controller();
    d->connections.append(connect(c, &CalendarController::viewChanged, this, [this] {
        // A view change recentres on the next layout. It also drops partial horizontal wheel
        // motion, so a half-turn made in one view cannot move the period in the next.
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
        // In the month view the agenda belongs to the selected day, so the layout is rebuilt.
        // Other views only repaint.
        if (d->controller()->view() == CalendarViewType::Month)
            d->layout.valid = false;
        update();
    }));
    d->connections.append(connect(c, &CalendarController::selectedByChanged, this, [this] { update(); }));
    // A shared controller that goes away leaves the view with its own.
    d->connections.append(connect(c, &QObject::destroyed, this, [this] {
        // Clearing shared before reconnecting makes controller() return the own controller, so the
        // view reconnects to that one.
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
    // Passing the own controller or null both leave shared null, so controller() falls back to the
    // own one.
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
    // The day index is rebuilt from the source on the calling thread. The overload that takes an
    // index skips this work.
    d->index.rebuild(d->source.get());
    // Cached entry texts came from the old entries, so they are cleared along with any texts still
    // pending.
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
    // Settings are normalized on the way in, so the layout code can rely on bounded hours,
    // interval and sizes.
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
    // The month view draws entries only in its agenda, so its rectangles come from there. Day and
    // week views search the all-day row and the time columns.
    return d->layout.view == CalendarViewType::Month ? d->agendaEntryRects(entry) : d->dayEntryRects(entry);
}

QRectF CalendarView::cellRect(CalendarElement element, const QDateTime &dateTime) const
{
    d->ensureLayout();
    if (element == CalendarElement::Header)
        return d->layout.header;
    return d->layout.view == CalendarViewType::Month ? d->monthCellRect(element, dateTime.date())
                                                     : d->dayCellRect(element, dateTime);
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
    d->beginTextTurn();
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
    // Whether the tapped place is in sight is read from the old layout before that layout is
    // marked invalid.
    d->keepTappedInSight = d->tappedInSight();
    d->layout.valid = false;
    d->dropPendingTexts(); // their widths and lines were those of the old size
}

void CalendarView::report(const CalendarHit &hit, bool longPress)
{
    // A hit on nothing, such as the time ruler, is neither selected nor reported.
    if (hit.element == CalendarElement::None)
        return;
    // pressPos is read here, so every caller sets it before reporting; the right-click path does
    // so explicitly.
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
    // A right click reports a long press at once and stops any hold in progress. Clearing pressed
    // makes the later release do nothing.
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
    // The long press fires after the platform's hold interval, unless a release or a move past the
    // drag distance stops the timer first.
    d->holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void CalendarView::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    // Once movement passes the platform's drag distance, the gesture stays a drag and can no
    // longer become a long press or a tap.
    if (!d->moved
        && (pos - d->pressPos).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
        d->moved = true;
        d->holdTimer.stop();
    }
    // After a long press has fired, further movement neither scrolls nor swipes.
    if (!d->moved || d->held)
        return;
    // Dragging scrolls the time area or the agenda; in the month view a
    // horizontal drag moves the month when it ends.
    const int dy = pos.y() - d->lastDragPos.y();
    d->lastDragPos = pos;
    d->ensureLayout();
    const Layout &L = d->layout;
    // The area is chosen by where the press began, not by where the pointer is now. A drag that
    // leaves the body therefore keeps scrolling it.
    if (L.view != CalendarViewType::Month && L.body.contains(d->pressPos)) {
        // Dragging down (positive dy) lowers scrollY, which brings earlier times into view.
        // applyScroll then takes the new value.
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
    // A release after a long press reports nothing more.
    if (d->held)
        return;
    const QPoint pos = event->position().toPoint();
    if (d->moved) {
        d->ensureLayout();
        const Layout &L = d->layout;
        const QPoint delta = pos - d->pressPos;
        const bool inMonth = L.view == CalendarViewType::Month && !L.agenda.contains(d->pressPos);
        // A month swipe must run at least 30 pixels or an eighth of the width, whichever is
        // larger, and be more than twice as wide as it is tall. On a 400-wide view that means 50
        // pixels across and under 25 down. A leftward swipe goes forward, a rightward one
        // backward.
        if (inMonth && std::abs(delta.x()) >= std::max(30, width() / 8)
            && std::abs(delta.x()) > 2 * std::abs(delta.y())) {
            if (delta.x() < 0)
                d->controller()->forward();
            else
                d->controller()->backward();
        }
        // Any other drag ends without a tap.
        return;
    }
    report(d->hit(event->position()), false);
}

void CalendarView::longPressTimeout()
{
    // The press may have been released, or become a drag, between the timer's start and its
    // timeout.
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
            // A wheel without pixel deltas scrolls a third of its angle, so one 120-unit notch
            // moves 40 pixels.
            d->agendaScroll -= pixels.isNull() ? angle.y() / 3 : pixels.y();
            d->applyScroll();
            update();
            return;
        }
        // Outside the agenda, mostly vertical wheel motion does nothing in the month view.
        if (std::abs(angle.x()) <= std::abs(angle.y()))
            return;
        d->wheelAccumulator += angle.x();
        // Horizontal motion accumulates, and each full 120 units steps the controller once: +240
        // steps backward twice. A remainder waits for the next event and is reset when the view
        // changes.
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
    // Day and week views scroll by the pixel delta, or by a third of the angle. Purely horizontal
    // input gives dy 0 and is ignored.
    const int dy = pixels.isNull() ? angle.y() / 3 : pixels.y();
    if (dy == 0)
        return;
    d->scrollY -= dy;
    d->applyScroll();
    update();
}

/*
 * A translucent layer over a "covered" widget that shows a spinning arc and an optional message
 * while work runs. It swallows mouse, wheel, Tab and every key but Escape. It is a child of the
 * covered widget and follows its size through an event filter. `setActive` shows it, takes focus
 * and starts the timer; turning it off stops the timer and gives focus back to the widget that had
 * it.
 */
#include "foundation/loadingOverlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

LoadingOverlay::LoadingOverlay(QWidget *covered)
    : QWidget(covered)
    , m_spin(new QTimer(this))
{
    // Only the half-white fill of `paintEvent` covers what lies beneath; StrongFocus lets
    // `setFocus` draw keys away from the controls.
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // 12 degrees every 40 ms makes a full turn in 30 ticks, 1.2 s.
        m_angle = (m_angle + 12) % 360;
        // Only the indicator turns: what lies under the rest of the layer (a
        // calendar of a year's entries) is not painted again at each step.
        update(ringRect().toAlignedRect().adjusted(-kRingPen, -kRingPen, kRingPen, kRingPen));
    });
    covered->installEventFilter(this);
    setGeometry(covered->rect());
    hide();
}

void LoadingOverlay::setActive(bool active)
{
    // Repeated calls are ignored, so a second activation cannot record the overlay itself as the
    // focus to restore.
    if (active == isVisible())
        return;
    if (active) {
        setGeometry(parentWidget()->rect());
        m_previousFocus = window()->focusWidget();
        show();
        raise();
        setFocus(Qt::OtherFocusReason);
        m_spin->start();
    } else {
        m_spin->stop();
        hide();
        if (m_previousFocus)
            m_previousFocus->setFocus(Qt::OtherFocusReason);
    }
}

bool LoadingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded && isVisible())
            QTimer::singleShot(0, this, [this] { raise(); });
    }
    return QWidget::eventFilter(watched, event);
}

QRectF LoadingOverlay::ringRect() const
{
    const int size = 36;
    // Centred: on a 200×100 overlay the ring sits at (82, 32), 36 wide.
    return QRectF(width() / 2.0 - size / 2.0, height() / 2.0 - size / 2.0, size, size);
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(255, 255, 255, 128));
    const QRectF ring = ringRect();
    QPen pen(palette().color(QPalette::Highlight), kRingPen);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt arc angles are in sixteenths of a degree. The negative start turns the 270-degree arc
    // clockwise as `m_angle` grows.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
    if (!m_message.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        const QRectF line(0, ring.bottom() + 12, width(), fontMetrics().height() * 2);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, m_message);
    }
}

void LoadingOverlay::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    update();
}

// Accepted mouse events stop here instead of passing to the covered widget.
void LoadingOverlay::mousePressEvent(QMouseEvent *event) { event->accept(); }
void LoadingOverlay::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
void LoadingOverlay::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }
void LoadingOverlay::wheelEvent(QWheelEvent *event) { event->accept(); }

void LoadingOverlay::keyPressEvent(QKeyEvent *event)
{
    // Escape stays the back action of the window; every other key stops here.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        event->accept();
}

bool LoadingOverlay::focusNextPrevChild(bool)
{
    // Returning true without moving focus keeps Tab and Backtab on the overlay.
    return true; // Tab does not reach the controls beneath
}

#include "widgets/loadingOverlay.h"

#include "widgets/navigation.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

LoadingOverlay::LoadingOverlay(QWidget *covered, Look look)
    : QWidget(covered)
    , m_look(look)
    , m_spin(new QTimer(this))
{
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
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
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        setGeometry(parentWidget()->rect());
        // Under a hidden parent this only marks the overlay to show with it:
        // showEvent takes the focus when it really shows.
        show();
        raise();
    } else {
        // The focus leaves before the overlay hides: hiding the focused overlay
        // would hand it down the tab chain, to a control that then takes a focus
        // it was never given (a back arrow, a field whose focus-loss rule runs).
        if (holdsIdleFocus())
            giveFocusBack();
        hide();
        m_previousFocus = nullptr;
    }
}

void LoadingOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_active)
        return;
    m_spin->start();
    takeFocus();
}

void LoadingOverlay::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void LoadingOverlay::takeFocus()
{
    if (!isVisible() || hasFocus())
        return;
    QWidget *focus = window()->focusWidget();
    m_previousFocus = focus != this ? focus : nullptr;
    setFocus(Qt::OtherFocusReason);
}

void LoadingOverlay::giveFocusBack()
{
    QWidget *target = m_previousFocus;
    if (!target || !takesFocusBack(target))
        target = firstField();
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Nothing shown to give it to: the focus must not stay on a hidden overlay,
    // where every key would be lost.
    clearFocus();
}

bool LoadingOverlay::holdsIdleFocus() const
{
    if (hasFocus())
        return true;
    if (!isVisible())
        return false; // its tab or screen is not shown: the focus is elsewhere's
    // The focus went from the overlay to a container of its page (the page
    // itself, as it was pushed): no control holds it.
    const QWidget *focus = window()->focusWidget();
    return !focus || (focus->focusPolicy() == Qt::NoFocus && focus->isAncestorOf(this));
}

bool LoadingOverlay::takesFocusBack(const QWidget *widget) const
{
    // A container that held the focus (a page just opened) is no control to go
    // back to: the page's first field is.
    return widget != this && widget->window() == window() && widget->isVisible() && widget->isEnabled()
        && widget->focusPolicy() != Qt::NoFocus;
}

QWidget *LoadingOverlay::firstField() const
{
    // The page's first field in the tab chain, shown and usable; the window's
    // when the overlay stands on no page.
    QWidget *scope = parentWidget();
    while (scope->parentWidget() && !qobject_cast<Page *>(scope))
        scope = scope->parentWidget();
    for (QWidget *widget = scope->nextInFocusChain(); widget && widget != scope; widget = widget->nextInFocusChain()) {
        if (!scope->isAncestorOf(widget) || widget == this || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
            || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget)
            || qobject_cast<QComboBox *>(widget))
            return widget;
    }
    return nullptr;
}

bool LoadingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded && m_active)
            QTimer::singleShot(0, this, [this] {
                if (m_active)
                    raise();
            });
    }
    return QWidget::eventFilter(watched, event);
}

QRectF LoadingOverlay::ringRect() const
{
    const int size = 36;
    return QRectF(width() / 2.0 - size / 2.0, height() / 2.0 - size / 2.0, size, size);
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor indicator = QColor::fromRgba(kIndicatorColour);
    switch (m_look) {
    case Look::Dimmed: {
        QColor layer(Qt::black);
        layer.setAlphaF(kDimmedOpacity);
        painter.fillRect(rect(), layer);
        break;
    }
    case Look::HalfWhite: {
        QColor layer(Qt::white);
        layer.setAlphaF(kHalfWhiteOpacity);
        painter.fillRect(rect(), layer);
        indicator = palette().color(QPalette::Highlight);
        break;
    }
    case Look::Clear:
        break;
    }
    const QRectF ring = ringRect();
    QPen pen(indicator, kRingPen);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
    if (!m_message.isEmpty()) {
        painter.setPen(m_look == Look::Dimmed ? QColor(Qt::white) : palette().color(QPalette::WindowText));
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

bool LoadingOverlay::focusNextPrevChild(bool next)
{
    if (m_active)
        return true; // Tab does not reach the controls beneath
    return QWidget::focusNextPrevChild(next);
}

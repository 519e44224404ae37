/*
 * Provides a proxy style over Fusion that paints flat, auto-raise tool buttons as a round
 * translucent circle, coloured by the lightness of whatever sits behind the button, and fills
 * read-only line edits with a fixed grey. polish and unpolish add and remove the style as an event
 * filter on menus. When a menu hides, a zero-delay timer clears hover flags that buttons kept
 * while the menu held the pointer.
 */
#include "widgets/appStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>

namespace {

// The buttons that still count the pointer as over them although it is gone:
// a popup menu took the pointer, and its closing told them nothing.
void releaseStaleHover()
{
    // The pointer is read once, and each button compares it in its own coordinates through
    // mapFromGlobal.
    const QPoint pointer = QCursor::pos();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
            if (button->testAttribute(Qt::WA_UnderMouse)
                && !button->rect().contains(button->mapFromGlobal(pointer))) {
                button->setAttribute(Qt::WA_UnderMouse, false);
                // Clearing the attribute alone changes no pixels: update() asks for the repaint
                // that drops the highlight.
                button->update();
            }
        }
    }
}

} // namespace

QString readOnlyFieldRule()
{
    // For example, the grey names as "#eeeeee", which gives "QLineEdit:read-only { background:
    // #eeeeee; }".
    return QStringLiteral("QLineEdit:read-only { background: %1; }").arg(kReadOnlyFieldColour.name());
}

QColor backgroundBehind(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // The widget itself is skipped, so a button's own fill never counts. A parent counts when
        // it auto-fills or is styled by a style sheet.
        if (w != widget && (w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground)))
            return w->palette().color(w->backgroundRole());
        if (w->isWindow())
            return w->palette().color(QPalette::Window);
    }
    // Reached only for a null widget: the application palette's Window colour.
    return QApplication::palette().color(QPalette::Window);
}

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == PE_PanelButtonTool && (option->state & State_AutoRaise)) {
        const bool pressed = option->state & (State_Sunken | State_On);
        const bool hovered = (option->state & State_MouseOver) && (option->state & State_Enabled);
        if (!pressed && !hovered)
            return;
        // A round highlight over whatever the button sits on.
        const bool dark = backgroundBehind(widget).lightnessF() < 0.5;
        QColor highlight = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        highlight.setAlpha(pressed ? (dark ? 70 : 45) : (dark ? 40 : 22));
        // The circle's diameter is the shorter side, centred on the rect: a 40×32 button gets a
        // 32-pixel circle.
        const int side = std::min(option->rect.width(), option->rect.height());
        QRect circle(0, 0, side, side);
        circle.moveCenter(option->rect.center());
        // save and restore keep the antialiasing, pen and brush from leaking into later painting.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlight);
        painter->drawEllipse(circle);
        painter->restore();
        return;
    }
    if (element == PE_PanelLineEdit && (option->state & State_ReadOnly)) {
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            // Copied, so the caller's option keeps its palette. Options that are not frames fall
            // through to Fusion unchanged.
            QStyleOptionFrame shown(*frame);
            shown.palette.setColor(QPalette::Base, kReadOnlyFieldColour);
            QProxyStyle::drawPrimitive(element, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QMenu *>(widget))
        widget->installEventFilter(this);
}

void AppStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QMenu *>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool AppStyle::eventFilter(QObject *watched, QEvent *event)
{
    // Zero delay, so the clearing runs after this Hide has been handled.
    if (event->type() == QEvent::Hide && qobject_cast<QMenu *>(watched))
        QTimer::singleShot(0, qApp, &releaseStaleHover); // once the menu's own ending has run
    // The event is never swallowed; the base filter still sees it.
    return QProxyStyle::eventFilter(watched, event);
}

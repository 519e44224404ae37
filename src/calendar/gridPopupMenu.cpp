/*
 * Implements GridPopupMenu. showMenu first closes any menu already open in the window. It then
 * builds a new full-window child whose card holds one tool button per item, hooks it to the
 * navigator's back action when there is one, and places and shows it. place() sizes the card from
 * the grid and puts it below or above the anchor, inside the window margins; paintEvent draws the
 * rounded card with an arrow toward the anchor. Each way out (a button, a press outside the card,
 * back, Escape, the context's destruction, a newer showMenu) goes through close(). close() acts
 * once: it copies the callbacks, emits closed, schedules deletion, then calls the owner.
 */
#include "calendar/gridPopupMenu.h"

#include "widgets/navigation.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace {

// Sizes in pixels: one grid cell, the card's inner padding, the arrow, the gap kept from the
// window edges and the card's corner radius.
constexpr int kItemWidth = 76;
constexpr int kItemHeight = 62;
constexpr int kCardPadding = 6;
constexpr int kArrowHeight = 8;
constexpr int kArrowHalfWidth = 8;
constexpr int kWindowMargin = 6;
constexpr int kCornerRadius = 6;

} // namespace

GridPopupMenu *GridPopupMenu::showMenu(QWidget *context, const QList<GridPopupMenuItem> &items,
                                       const QColor &background, int maxColumns, const QRect &anchor,
                                       ClickCallback onClick, std::function<void()> onDismiss,
                                       std::function<void(bool)> onStateChanged)
{
    // A null context shows nothing and returns null.
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    // At most one menu is open per window: openMenu finds it among the window's direct children.
    if (GridPopupMenu *open = openMenu(window))
        open->dismiss();
    auto *menu = new GridPopupMenu(window, items, background, maxColumns, anchor);
    menu->m_onClick = std::move(onClick);
    menu->m_onDismiss = std::move(onDismiss);
    menu->m_onStateChanged = std::move(onStateChanged);
    // When the context is the window itself, the menu is its child and is deleted with it, so no
    // hook is needed.
    if (context != window) {
        // The screen that asked is gone: its actions must not run.
        connect(context, &QObject::destroyed, menu, [menu] {
            // The callbacks are cleared before dismiss, so close() runs none of them for a screen
            // that no longer exists.
            menu->m_onClick = {};
            menu->m_onDismiss = {};
            menu->m_onStateChanged = {};
            menu->dismiss();
        });
    }
    if (Navigator *navigator = Navigator::of(context)) {
        menu->m_backHandler = navigator->back()->addHandler(menu, [menu](bool consumed) {
            // Back already consumed by another handler, or a menu already closed, is left alone
            // (false); otherwise the menu dismisses and reports back as handled.
            if (consumed || !menu->m_open)
                return false;
            menu->dismiss();
            return true;
        });
        menu->m_dispatcher = navigator->back();
    }
    // m_open must be true before the menu is shown: openMenu and the resize filter act only on
    // open menus.
    menu->m_open = true;
    // The menu covers the whole window, so a press anywhere outside the card reaches
    // mousePressEvent.
    menu->setGeometry(window->rect());
    menu->place();
    menu->show();
    menu->raise();
    // Focus lets Escape reach keyPressEvent.
    menu->setFocus(Qt::PopupFocusReason);
    if (menu->m_onStateChanged)
        menu->m_onStateChanged(true);
    return menu;
}

GridPopupMenu *GridPopupMenu::openMenu(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    // Direct children only, which is where the constructor always puts menus.
    const QList<GridPopupMenu *> menus =
        widget->window()->findChildren<GridPopupMenu *>(Qt::FindDirectChildrenOnly);
    for (GridPopupMenu *menu : menus) {
        if (menu->m_open)
            return menu;
    }
    return nullptr;
}

GridPopupMenu::GridPopupMenu(QWidget *window, const QList<GridPopupMenuItem> &items, const QColor &background,
                             int maxColumns, const QRect &anchor)
    : QWidget(window)
    , m_items(items)
    , m_background(background)
    , m_maxColumns(std::max(1, maxColumns))
    , m_anchor(anchor)
    , m_card(new QWidget(this))
    , m_grid(new QGridLayout(m_card))
{
    setObjectName(QStringLiteral("gridPopupMenu"));
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    // The menu stays hidden until showMenu has placed it.
    hide();

    m_card->setObjectName(QStringLiteral("gridPopupMenuCard"));
    m_grid->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    m_grid->setSpacing(0);
    const QString style = QStringLiteral(
        "QToolButton { color: white; background: transparent; border: none; font-size: %1px; padding: 2px; }"
        "QToolButton:hover { background: rgba(255, 255, 255, 36); border-radius: 4px; }"
        "QToolButton:pressed { background: rgba(255, 255, 255, 64); border-radius: 4px; }")
                              .arg(kLabelPixelSize);
    for (int i = 0; i < m_items.size(); ++i) {
        const GridPopupMenuItem &item = m_items.at(i);
        auto *button = new QToolButton(m_card);
        button->setObjectName(QStringLiteral("gridPopupMenuItem"));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A tool button reads "&" as the mark of a shortcut letter: the label is shown as it is.
        button->setText(QString(item.label).replace(u'&', QStringLiteral("&&")));
        button->setIcon(item.icon);
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setFixedSize(kItemWidth, kItemHeight);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(style);
        // The captured i is both the button's place and the item's index in m_items.
        connect(button, &QToolButton::clicked, this, [this, i] { choose(i); });
        // Row is i / m_maxColumns and column is i % m_maxColumns: with 3 columns, item 4 lands in
        // row 1, column 1.
        m_grid->addWidget(button, i / m_maxColumns, i % m_maxColumns);
        m_buttons.append(button);
    }
    // The window's events are watched so that a resize re-places the card.
    window->installEventFilter(this);
}

int GridPopupMenu::columnCount() const
{
    // The count is the smaller of maxColumns and the item count, but at least 1: 5 items with 4
    // columns gives 4, 2 items gives 2, 0 items gives 1.
    return std::min<int>(m_maxColumns, std::max<qsizetype>(1, m_items.size()));
}

int GridPopupMenu::rowCount() const
{
    // This is a ceiling division: 5 items with 4 columns gives (5+3)/4 = 2 rows; 0 items gives 0.
    return int((m_items.size() + m_maxColumns - 1) / m_maxColumns);
}

void GridPopupMenu::place()
{
    // The size hint is raised to the full grid plus padding on both sides: 2 columns are 2*76+12 =
    // 164 wide.
    const QSize cardSize = m_card->sizeHint().expandedTo(
        QSize(columnCount() * kItemWidth + 2 * kCardPadding, rowCount() * kItemHeight + 2 * kCardPadding));
    const QRect area = rect().adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
    // m_anchor is in global coordinates; only its corner is mapped, and its size is kept.
    const QRect anchor(mapFromGlobal(m_anchor.topLeft()), m_anchor.size());
    const int below = area.bottom() - (anchor.bottom() + kArrowHeight);
    const int above = (anchor.top() - kArrowHeight) - area.top();
    // The card goes below when it fits there, or when there is at least as much room below as
    // above; otherwise it goes above.
    m_below = below >= cardSize.height() || below >= above;
    int y = m_below ? anchor.bottom() + 1 + kArrowHeight : anchor.top() - kArrowHeight - cardSize.height();
    // The clamp keeps the card inside the margins; the max() keeps the upper bound from falling
    // below the lower, so a card taller than the window sticks to the top.
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - cardSize.height()));
    // The card is centred on the anchor horizontally, then clamped the same way as y.
    int x = anchor.center().x() - cardSize.width() / 2;
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - cardSize.width()));
    m_card->setGeometry(QRect(QPoint(x, y), cardSize));
    update();
}

void GridPopupMenu::choose(int index)
{
    // An out-of-range index is ignored.
    if (index < 0 || index >= m_items.size())
        return;
    close(true, index);
}

void GridPopupMenu::dismiss()
{
    close(false, -1);
}

void GridPopupMenu::close(bool chosen, int index)
{
    // close() acts only once; any later call, such as the context's destroyed hook after a choice,
    // does nothing.
    if (!m_open)
        return;
    m_open = false;
    if (m_dispatcher && m_backHandler)
        m_dispatcher->removeHandler(m_backHandler);
    m_backHandler = 0;
    hide();
    // The callbacks and the chosen item are copied to locals before closed() is emitted and
    // deletion is scheduled, so the owner's calls below do not read members.
    const ClickCallback onClick = m_onClick;
    const std::function<void()> onDismiss = m_onDismiss;
    const std::function<void(bool)> onStateChanged = m_onStateChanged;
    const GridPopupMenuItem item = chosen ? m_items.at(index) : GridPopupMenuItem{};
    Q_EMIT closed();
    // The menu is deleted once control returns to the event loop, not during this call.
    deleteLater();
    // The owner is told the menu is hidden before it gets the chosen item or the dismissal.
    if (onStateChanged)
        onStateChanged(false);
    if (chosen) {
        if (onClick)
            onClick(item);
    } else if (onDismiss) {
        onDismiss();
    }
}

bool GridPopupMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        // Only the parent window's resizes lay the menu out again, and only while it is open.
        if (event->type() == QEvent::Resize && m_open) {
            setGeometry(parentWidget()->rect());
            place();
        }
    }
    // The filter never consumes an event.
    return QWidget::eventFilter(watched, event);
}

void GridPopupMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(m_card->geometry());
    QPainterPath path;
    path.addRoundedRect(card, kCornerRadius, kCornerRadius);
    // The arrow that points at the anchor, when the anchor lies beside the card.
    const QPoint anchor = mapFromGlobal(m_anchor.center());
    // The arrow tip follows the anchor's centre but keeps clear of the rounded corners: on a
    // 164-wide card at x 0, the tip stays between 14 and 150.
    const qreal tipX = std::clamp<qreal>(anchor.x(), card.left() + kCornerRadius + kArrowHalfWidth,
                                         card.right() - kCornerRadius - kArrowHalfWidth);
    QPainterPath arrow;
    // The arrow is drawn only when the anchor lies beyond the card edge on the chosen side; if
    // clamping pushed the card over the anchor, there is no arrow.
    if (m_below && anchor.y() <= card.top()) {
        // The arrow's base starts 1 pixel inside the card, so the union leaves no seam.
        arrow.moveTo(tipX - kArrowHalfWidth, card.top() + 1);
        arrow.lineTo(tipX, card.top() - kArrowHeight);
        arrow.lineTo(tipX + kArrowHalfWidth, card.top() + 1);
        arrow.closeSubpath();
    } else if (!m_below && anchor.y() >= card.bottom()) {
        arrow.moveTo(tipX - kArrowHalfWidth, card.bottom() - 1);
        arrow.lineTo(tipX, card.bottom() + kArrowHeight);
        arrow.lineTo(tipX + kArrowHalfWidth, card.bottom() - 1);
        arrow.closeSubpath();
    }
    path = path.united(arrow);
    // A soft shadow under the card.
    painter.fillPath(path.translated(0, 2), QColor(0, 0, 0, 60));
    painter.fillPath(path, m_background);
}

void GridPopupMenu::mousePressEvent(QMouseEvent *event)
{
    // A press outside the card (a tap or the start of a drag) closes the menu.
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}

void GridPopupMenu::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the menu only when there is no back dispatcher; with one, the back handler is
    // the way out. Other keys go to QWidget.
    if (event->key() == Qt::Key_Escape && !m_dispatcher) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

/*
 * Implements the frame's helper widgets. menuOf gives the popup menus their look, and IconBadge
 * follows its host's size through an event filter, with a QVariantAnimation driving m_slide, which
 * paintEvent uses both as opacity and as a downward offset. MainDrawer covers its screen and
 * slides its panel with m_progress; while open it holds a back handler from the Navigator, which
 * it removes on close or destruction. PointerListener puts itself as event filter on a widget and
 * on every widget child, then on each child added later. LegendDialog moves its card down from
 * above the window, and a release beside the card does not close it.
 */
#include "main_screen/mainFrameWidgets.h"

#include "widgets/navigation.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

const QColor kBadgeRed = QColor(0xFFF44336);

} // namespace

QMenu *menuOf(QWidget *parent, const QString &name)
{
    // Parented to `parent`, so Qt deletes the menu with it.
    auto *menu = new QMenu(parent);
    menu->setObjectName(name);
    // Entries 48 pixels high.
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 8px 0px; }"
                                       "QMenu::item { padding: 14px 24px; font-size: 15px;"
                                       " color: rgba(0, 0, 0, 222); }"
                                       "QMenu::item:selected { background: rgba(0, 0, 0, 20); }"));
    return menu;
}

// ---- IconBadge -------------------------------------------------------------

IconBadge::IconBadge(QWidget *host)
    : QWidget(host)
    , m_host(host)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("iconBadge"));
    // Clicks pass through to the host beneath the badge.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    m_animation->setDuration(300);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_slide = value.toReal();
        update();
    });
    host->installEventFilter(this);
    hide();
}

void IconBadge::setBadge(bool shown, const QString &text)
{
    // Only a change from hidden to shown slides the badge in; a new text on a badge already shown
    // just replaces it in place.
    const bool appearing = shown && !m_shown;
    const bool changed = shown != m_shown || text != m_text;
    m_shown = shown;
    m_text = text;
    // A repeated call with the same values returns here, so it neither re-places the badge nor
    // restarts the slide.
    if (!changed)
        return;
    place();
    setVisible(shown);
    if (appearing) {
        // Reset before the animation starts, so no frame is painted at the previous end value.
        m_slide = 0;
        m_animation->stop();
        m_animation->start();
    }
    update();
}

QSize IconBadge::badgeSize() const
{
    // A dot is 9×9; with text the height is 17 and the width is the text plus 4 on each side, at
    // least 17. For example, a text 20 wide gives 28×17, and a narrow "1" stays a 17×17 circle.
    if (m_text.isEmpty())
        return QSize(9, 9);
    // This font must match the one paintEvent draws with, or the text would not fit the measured
    // pill.
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::DemiBold);
    const int textWidth = QFontMetrics(f).horizontalAdvance(m_text);
    return QSize(std::max(17, textWidth + 8), 17);
}

void IconBadge::place()
{
    // At the top end of the host's icon (an icon of 24 centred in the host), with
    // room above it for the slide.
    const QSize size = badgeSize();
    const QPoint centre = m_host->rect().center();
    // For a 48×48 host, centre() is (23,23). A dot then gets geometry (28,3,9,17); a number gets x
    // 26 and y 7, and the 8 pixels of slide room clamp its top to 0.
    const int x = m_text.isEmpty() ? centre.x() + 5 : centre.x() + 3;
    const int y = m_text.isEmpty() ? centre.y() - 12 : centre.y() - 16;
    setGeometry(x, std::max(0, y - 8), size.width(), size.height() + 8);
    raise();
}

bool IconBadge::eventFilter(QObject *watched, QEvent *event)
{
    // The geometry is taken from the host's rect, so each host resize re-places the badge. The
    // event is never consumed.
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_slide);
    const QSize size = badgeSize();
    // y runs from 0 when m_slide is 0 to 8 when it is 1, so the badge falls 8 pixels into place as
    // it fades in.
    const QRectF shape(0, 8 - 8 * (1 - m_slide), size.width(), size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeRed);
    // A radius of half the height rounds the ends into a pill, or into a circle at 17×17.
    painter.drawRoundedRect(shape, size.height() / 2.0, size.height() / 2.0);
    if (!m_text.isEmpty()) {
        QFont f = font();
        f.setPixelSize(11);
        f.setWeight(QFont::DemiBold);
        painter.setFont(f);
        painter.setPen(Qt::white);
        painter.drawText(shape, Qt::AlignCenter, m_text);
    }
}

// ---- DrawerTile ------------------------------------------------------------

DrawerTile::DrawerTile(const QIcon &icon, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_row(new QHBoxLayout(this))
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a click does not take focus and draw the focus frame.
    setFocusPolicy(Qt::TabFocus);
    m_row->setContentsMargins(8, 4, 8, 4);
    m_row->setSpacing(16);
    m_icon->setFixedSize(40, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    setLeadingIcon(icon);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-size: 15px; color: rgba(0, 0, 0, 222);"));
    m_title->setWordWrap(true);
    m_row->addWidget(m_icon);
    m_row->addWidget(m_title, 1);
    setTitle(title);
}

void DrawerTile::setTitle(const QString &title)
{
    m_title->setText(title);
    setText(title); // the button's own text: what tests and accessibility read
}

void DrawerTile::setLeadingIcon(const QIcon &icon)
{
    // A null icon empties the label and leaves its 40×40 room; otherwise the icon is drawn at 24
    // pixels for the screen's pixel ratio.
    if (icon.isNull())
        m_icon->clear();
    else
        m_icon->setPixmap(icon.pixmap(QSize(24, 24), devicePixelRatioF()));
}

void DrawerTile::setTrailing(QWidget *widget)
{
    // The previous trailing widget is deleted from the event loop, not at once; a nullptr only
    // removes it.
    if (m_trailing)
        m_trailing->deleteLater();
    m_trailing = widget;
    if (widget)
        m_row->addWidget(widget);
}

QSize DrawerTile::sizeHint() const
{
    const QSize content = m_row->sizeHint();
    // Rows are at least 56 high; a title wrapped on several lines makes them taller.
    return QSize(content.width(), std::max(56, content.height()));
}

QSize DrawerTile::minimumSizeHint() const
{
    // The title wraps: the drawer's width is never pushed wider by a long title.
    const QSize content = m_row->minimumSize();
    // The minimum height is capped at 56, yet is never below minimumHeight(); content 40 high
    // gives 40, content 80 high gives 56.
    return QSize(content.width(), std::max(minimumHeight(), std::min(56, content.height())));
}

void DrawerTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Pressed is darker than hovered (alpha 30 against 10); the focus frame is drawn over either.
    if (isDown())
        painter.fillRect(rect(), QColor(0, 0, 0, 30));
    else if (underMouse())
        painter.fillRect(rect(), QColor(0, 0, 0, 10));
    if (hasFocus()) {
        painter.setPen(QPen(FrameColours::primary, 1));
        // Shrunk by one pixel so the right and bottom edges of the frame stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- MainDrawer ------------------------------------------------------------

MainDrawer::MainDrawer(QWidget *screen)
    : QWidget(screen)
    , m_panel(new QWidget(this))
    , m_scroll(new QScrollArea(m_panel))
    , m_entries(new QVBoxLayout)
    , m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("mainDrawer"));
    // The veil is painted by paintEvent, with an alpha that follows m_progress.
    setAttribute(Qt::WA_NoSystemBackground, true);
    m_panel->setObjectName(QStringLiteral("drawerPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(QStringLiteral("QWidget#drawerPanel { background: white; }"));
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the viewport's width, so titles wrap rather than scroll sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("drawerList"));
    list->setAttribute(Qt::WA_StyledBackground, true);
    list->setStyleSheet(QStringLiteral("QWidget#drawerList { background: white; }"));
    list->setLayout(m_entries);
    m_entries->setContentsMargins(0, 0, 0, 8);
    m_entries->setSpacing(0);
    m_scroll->setWidget(list);
    panelLayout->addWidget(m_scroll);

    m_slide->setDuration(250);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // Each open or close starts from the current m_progress, so a reversal mid-slide continues
    // from where the panel is.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        place();
        update();
    });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        // A drawer reopened during its closing slide is not hidden when that slide ends.
        if (!m_open)
            hide();
    });
    // Lets the drawer follow its screen's size and stay above children the screen adds later.
    screen->installEventFilter(this);
    hide();
}

MainDrawer::~MainDrawer()
{
    // m_dispatcher is a QPointer, so a dispatcher already destroyed is skipped.
    if (m_dispatcher && m_backHandler)
        m_dispatcher->removeHandler(m_backHandler);
}

void MainDrawer::open()
{
    if (m_open)
        return;
    m_open = true;
    // Covers the whole screen, so the veil catches taps anywhere outside the panel.
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(1.0);
    m_slide->start();
    place();
    if (Navigator *navigator = Navigator::of(this)) {
        // The handler declines when `consumed` is set or the drawer is already closed; otherwise
        // it closes the drawer and returns true.
        m_backHandler = navigator->back()->addHandler(this, [this](bool consumed) {
            if (consumed || !m_open)
                return false;
            close();
            return true;
        });
        m_dispatcher = navigator->back();
    }
    // Keys the panel does not take reach keyPressEvent through Qt's propagation to the parent.
    m_panel->setFocus(Qt::PopupFocusReason);
    Q_EMIT openedChanged(true);
}

void MainDrawer::close()
{
    if (!m_open)
        return;
    m_open = false;
    // Removed before the slide, so the back action no longer reaches a closed drawer. 0 means no
    // handler held.
    if (m_dispatcher && m_backHandler)
        m_dispatcher->removeHandler(m_backHandler);
    m_backHandler = 0;
    m_slide->stop();
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(0.0);
    m_slide->start();
    Q_EMIT openedChanged(false);
}

void MainDrawer::place()
{
    // 304 wide, but at most the screen width less 56 and never negative. A screen 300 wide gives
    // 244; at progress 0.5 the panel sits at x −122.
    const int width = std::min(kPanelWidth, std::max(0, parentWidget()->width() - 56));
    const int x = int(-width + m_progress * width);
    m_panel->setGeometry(x, 0, width, height());
}

bool MainDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            // Stays above what the screen adds beneath it while open.
            QMetaObject::invokeMethod(this, [this] { if (m_open) raise(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(138 * m_progress)));
}

void MainDrawer::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so presses never reach the widgets beneath the veil.
    event->accept();
    m_pressedOnVeil = event->button() == Qt::LeftButton && !m_panel->geometry().contains(event->position().toPoint());
}

void MainDrawer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool outside = !m_panel->geometry().contains(event->position().toPoint());
    // Closes only when the left button went both down and up outside the panel, so a drag from the
    // panel onto the veil does not close it.
    if (m_pressedOnVeil && outside && event->button() == Qt::LeftButton)
        close();
    m_pressedOnVeil = false;
}

void MainDrawer::keyPressEvent(QKeyEvent *event)
{
    // Escape closes directly only without a Navigator; with one, the back handler registered in
    // open does the closing.
    if (event->key() == Qt::Key_Escape && !Navigator::of(this)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- PointerListener -------------------------------------------------------

PointerListener::PointerListener(QWidget *watched, std::function<void(const QPoint &)> onPress)
    : QObject(watched)
    , m_onPress(std::move(onPress))
{
    // The listener is a child of `watched`, so Qt deletes it with that widget.
    watch(watched);
}

void PointerListener::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    // Removing first keeps one installation per object when a subtree is watched again.
    object->removeEventFilter(this);
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

bool PointerListener::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Widgets created inside the watched tree after construction are covered too.
        watch(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::MouseButtonPress:
        if (m_onPress)
            m_onPress(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    default:
        break;
    }
    // Presses are never consumed; the widget under the pointer still gets them.
    return QObject::eventFilter(watched, event);
}

// ---- LegendDialog ----------------------------------------------------------

LegendDialog::LegendDialog(QWidget *context)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("legendDialog"));
}

void LegendDialog::open()
{
    // The base open lays out the card first, so its y is the final position the slide ends at.
    OverlayDialog::open();
    // It slides in from the top of the window.
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(200);
    slide->setStartValue(0.0);
    slide->setEndValue(1.0);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    const int finalY = card()->y();
    // Starts with the card entirely above the window; each open makes a new animation, which
    // deletes itself when it stops.
    const int startY = -card()->height();
    card()->move(card()->x(), startY);
    connect(slide, &QVariantAnimation::valueChanged, this, [this, startY, finalY](const QVariant &value) {
        card()->move(card()->x(), int(startY + (finalY - startY) * value.toReal()));
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void LegendDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept(); // a tap beside the legend does not close it
}

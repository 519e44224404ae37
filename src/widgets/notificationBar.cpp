/*
 * Shows, stacks, animates and removes notification bars over the bottom of a screen widget. A
 * screen's bars, oldest first, and its bottom inset are stored as dynamic properties on the screen
 * itself, so the static functions need only the screen. layoutBars reads that list and places bars
 * from the bottom edge upwards, skipping bars set aside and letting dismissed bars slide out
 * without taking room. showBar appends a bar and starts an animation of slideOffset from the
 * resting height down to 0; dismiss animates it back up, and finishHide drops the bar from the
 * list, lays out the rest and deletes it. Mouse drags move a bar and dismiss it past a threshold.
 */
#include "widgets/notificationBar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Padding around the bar's content; the right side gets only half of kPaddingX (8 px), so the
// action button sits closer to the edge.
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 12;
constexpr int kPieceSpacing = 8;
// Property names on the screen widget; the bar list and the inset live there rather than in any
// bar.
constexpr auto kBarsProperty = "vostrelNotificationBars";
constexpr auto kInsetProperty = "vostrelNotificationBarsInset";

// Negative stored values read as 0, and so does a screen that never had the property set.
int bottomInset(const QWidget *context)
{
    return std::max(0, context->property(kInsetProperty).toInt());
}

// Returns a copy; callers change it and write it back with storeBars. An unset property gives an
// empty list.
QList<QPointer<NotificationBar>> storedBars(const QWidget *context)
{
    return context->property(kBarsProperty).value<QList<QPointer<NotificationBar>>>();
}

void storeBars(QWidget *context, const QList<QPointer<NotificationBar>> &bars)
{
    context->setProperty(kBarsProperty, QVariant::fromValue(bars));
}

// Keeps the icon's shape and alpha but paints every drawn pixel in `color`: SourceIn keeps the
// fill only where the source pixmap was drawn. An icon that gives no pixmap at this size is
// returned unchanged.
QIcon tintedIcon(const QIcon &icon, const QColor &color, int size)
{
    QPixmap source = icon.pixmap(size, size);
    if (source.isNull())
        return icon;
    QPixmap tinted(source.size());
    // Keeps the source's device pixel ratio so the tinted pixmap shows at the same logical size.
    tinted.setDevicePixelRatio(source.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.drawPixmap(0, 0, source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    return QIcon(tinted);
}

} // namespace

// Lets the list of guarded pointers be held in a QVariant property.
Q_DECLARE_METATYPE(QList<QPointer<NotificationBar>>)

NotificationBar *NotificationBar::showBar(QWidget *context, NotificationBarOptions options)
{
    if (!context)
        return nullptr;
    auto *bar = new NotificationBar(context, std::move(options));
    QList<QPointer<NotificationBar>> bars = storedBars(context);
    // Drops entries whose bars were already deleted.
    bars.removeAll(nullptr);
    bars.append(bar);
    storeBars(context, bars);
    // The bar must already be in the list: startShow calls layoutBars, which places only listed
    // bars.
    bar->startShow();
    return bar;
}

NotificationBar::NotificationBar(QWidget *context, NotificationBarOptions options)
    : QWidget(context)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("notificationBar"));
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::NoFocus);
    build();
    // The bar watches its screen for resizes and added children (see eventFilter).
    context->installEventFilter(this);
}

void NotificationBar::build()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(kPaddingX, kPaddingY, kPaddingX / 2, kPaddingY);
    outer->setSpacing(kPieceSpacing);

    QBoxLayout *message = m_options.orientation == Qt::Vertical
                              ? static_cast<QBoxLayout *>(new QVBoxLayout)
                              : static_cast<QBoxLayout *>(new QHBoxLayout);
    message->setContentsMargins(0, 0, 0, 0);
    // Lines of a vertical message sit 2 px apart.
    message->setSpacing(m_options.orientation == Qt::Vertical ? 2 : kPieceSpacing);
    m_messageLayout = message;
    // A horizontal message is centred with a stretch on each side of the pieces; a vertical one is
    // centred through each piece's own alignment in makePiece.
    const bool centred = m_options.messageAlignment & Qt::AlignHCenter;
    if (centred && m_options.orientation == Qt::Horizontal)
        message->addStretch(1);
    for (const NotificationText &piece : m_options.message)
        m_pieces.append(makePiece(piece));
    if (centred && m_options.orientation == Qt::Horizontal)
        message->addStretch(1);
    outer->addLayout(message, 1);

    // When both an icon and a text are given, only the icon is shown.
    if (!m_options.actionIcon.isNull() || !m_options.actionText.isEmpty()) {
        m_action = new QToolButton(this);
        m_action->setObjectName(QStringLiteral("notificationAction"));
        m_action->setAutoRaise(true);
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setToolTip(m_options.actionToolTip);
        if (!m_options.actionIcon.isNull()) {
            const int size = m_options.actionIconSize;
            m_action->setIcon(tintedIcon(m_options.actionIcon, m_options.actionIconColor, size));
            m_action->setIconSize(QSize(size, size));
            // The button is 24 px larger than the icon, e.g. 48 x 48 for the default size 24.
            m_action->setFixedSize(size + 24, size + 24);
        } else {
            m_action->setText(m_options.actionText);
        }
        m_action->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; background: transparent; color: %1; font-size: 14px; font-weight: 600; }"
            "QToolButton:hover { background: rgba(255, 255, 255, 30); border-radius: 4px; }")
                                    .arg(m_options.actionIconColor.name()));
        connect(m_action, &QToolButton::clicked, this, [this] {
            // Clicks after dismiss() are ignored.
            if (isDismissed())
                return;
            // The guard detects a slot of actionTriggered deleting the bar; onAction is then
            // skipped.
            QPointer<NotificationBar> guard(this);
            Q_EMIT actionTriggered();
            if (guard && m_options.onAction) {
                const auto action = m_options.onAction; // the action may delete the bar
                action();
            }
        });
        outer->addWidget(m_action, 0, Qt::AlignVCenter);
    }
}

// Inserts the label after the pieces already in m_pieces; callers append the result to m_pieces
// only afterwards, which keeps this index right.
QWidget *NotificationBar::makePiece(const NotificationText &piece)
{
    // In the message's row (or column), after the pieces made before it.
    const bool centred = m_options.messageAlignment & Qt::AlignHCenter;
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("notificationText"));
    if (!piece.icon.isNull()) {
        label->setPixmap(piece.icon.pixmap(piece.iconSize));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(piece.text);
        label->setWordWrap(piece.stretch > 0 || m_options.orientation == Qt::Vertical);
        QFont font = label->font();
        font.setPixelSize(piece.pixelSize);
        font.setBold(piece.bold);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, piece.color);
        label->setPalette(palette);
    }
    label->setAlignment(piece.alignment);
    // Presses on the text reach the bar, so they still start a swipe.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (piece.stretch > 0) {
        // A stretching piece ignores its own width hint and takes its share of the row;
        // height-for-width gives wrapped text its real height.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHorizontalStretch(piece.stretch);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
    }
    // In a row only the vertical part of the piece's alignment places it in the layout; its
    // horizontal part applies inside the label.
    const Qt::Alignment inRow = m_options.orientation == Qt::Horizontal
                                    ? (piece.alignment & Qt::AlignVertical_Mask)
                                    : (centred ? Qt::AlignHCenter : Qt::Alignment());
    // Skips the leading stretch of a centred row. In setMessage, after the old pieces are deleted
    // the layout holds [stretch, stretch]; the first new piece goes at 1 + 0 = 1, between them.
    const int leading = centred && m_options.orientation == Qt::Horizontal ? 1 : 0;
    m_messageLayout->insertWidget(leading + int(m_pieces.size()), label, piece.stretch, inRow);
    return label;
}

void NotificationBar::setMessage(const QList<NotificationText> &message)
{
    // Deleting a widget removes it from the layout; the stretches remain.
    for (QWidget *piece : std::as_const(m_pieces))
        delete piece;
    m_pieces.clear();
    m_options.message = message;
    for (const NotificationText &piece : message) {
        QWidget *made = makePiece(piece);
        // Shown now, not when the layout gets to it: a hidden piece would take
        // no room in the height the bars are laid out with below.
        if (isVisible())
            made->show();
        m_pieces.append(made);
    }
    // Its height follows its new lines.
    if (parentWidget())
        layoutBars(parentWidget());
}

void NotificationBar::setAside(bool aside)
{
    // A bar that is gone is never shown again.
    if (aside == m_aside || m_phase == Phase::Gone)
        return;
    m_aside = aside;
    setVisible(!aside);
    if (!aside)
        raise();
    // The bars above it close up, or make room for it again.
    if (parentWidget())
        layoutBars(parentWidget());
}

QStringList NotificationBar::messageTexts() const
{
    QStringList texts;
    for (QWidget *piece : m_pieces)
        texts.append(static_cast<QLabel *>(piece)->text());
    return texts;
}

// The height for the screen's width when the layout supports height-for-width (wrapping labels),
// else the size hint; never below 48.
int NotificationBar::restingHeight() const
{
    const int width = parentWidget() ? parentWidget()->width() : this->width();
    const int forWidth = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : -1;
    return std::max(forWidth > 0 ? forWidth : layout()->totalSizeHint().height(), 48);
}

// Each resting bar goes at `bottom - height`, then `bottom` moves up by its height. Example:
// screen height 800, inset 56, bars of 48 and 60 give y = 696 and y = 636. Every bar spans the
// screen's full width; slideOffset and dragX shift a bar without moving the others.
void NotificationBar::layoutBars(QWidget *context)
{
    QList<QPointer<NotificationBar>> bars = storedBars(context);
    bars.removeAll(nullptr);
    const int inset = bottomInset(context);
    int bottom = context->height() - inset;
    for (const QPointer<NotificationBar> &bar : std::as_const(bars)) {
        // A bar set aside is hidden, so it is neither placed nor counted.
        if (bar->m_aside)
            continue;
        const int height = bar->restingHeight();
        // Dismissed bars leave `bottom` unchanged, so the bars above close up at once.
        if (bar->isDismissed()) {
            // A bar sliding out takes no room: it leaves from the bottom of the stack.
            bar->setGeometry(bar->m_dragX, context->height() - inset - height + bar->m_slideOffset, context->width(),
                             height);
            continue;
        }
        bar->setGeometry(bar->m_dragX, bottom - height + bar->m_slideOffset, context->width(), height);
        bottom -= height;
    }
}

void NotificationBar::setSlideOffset(int offset)
{
    m_slideOffset = offset;
    if (parentWidget())
        layoutBars(parentWidget());
}

void NotificationBar::startShow()
{
    // Starts a full height below its resting place, then slides up to 0.
    m_slideOffset = restingHeight();
    layoutBars(parentWidget());
    show();
    raise();
    auto *animation = new QPropertyAnimation(this, "slideOffset", this);
    animation->setDuration(std::max(0, m_options.showAnimationMs));
    animation->setStartValue(restingHeight());
    animation->setEndValue(0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QPropertyAnimation::finished, this, [this] {
        // A bar dismissed during its show animation never becomes Shown and never arms the timer.
        if (m_phase != Phase::Showing)
            return;
        m_phase = Phase::Shown;
        if (m_options.durationMs)
            QTimer::singleShot(std::max(0, *m_options.durationMs), this, &NotificationBar::dismiss);
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotificationBar::dismiss()
{
    // Calling it twice has no further effect.
    if (isDismissed())
        return;
    m_phase = Phase::Hiding;
    if (m_animation)
        m_animation->stop();
    Q_EMIT dismissed();
    auto *animation = new QPropertyAnimation(this, "slideOffset", this);
    animation->setDuration(std::max(0, m_options.hideAnimationMs));
    // Starts from the current offset, so a bar dragged down or still sliding in leaves from where
    // it stands.
    animation->setStartValue(m_slideOffset);
    animation->setEndValue(restingHeight());
    animation->setEasingCurve(QEasingCurve::InCubic);
    connect(animation, &QPropertyAnimation::finished, this, &NotificationBar::finishHide);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // The bars above this one move down at once.
    if (parentWidget())
        layoutBars(parentWidget());
}

void NotificationBar::replaceLine(QPointer<NotificationBar> &bar, QWidget *context, const QString &text,
                                  const QString &objectName)
{
    // When `text` is empty, `bar` still points at the dismissed bar and reads null once it is
    // deleted.
    dismissBar(bar);
    if (text.isEmpty() || !context)
        return;
    NotificationBarOptions options;
    // A plain line with default options: no action and no time limit.
    options.message = {NotificationText{text}};
    bar = showBar(context, options);
    if (bar)
        bar->setObjectName(objectName);
}

void NotificationBar::dismissBar(const QPointer<NotificationBar> &bar)
{
    if (bar)
        bar->dismiss();
}

void NotificationBar::finishHide()
{
    m_phase = Phase::Gone;
    hide();
    if (QWidget *context = parentWidget()) {
        QList<QPointer<NotificationBar>> bars = storedBars(context);
        bars.removeAll(nullptr);
        // Removed by identity; the list is then written back before the remaining bars are laid
        // out.
        bars.removeAll(QPointer<NotificationBar>(this));
        storeBars(context, bars);
        layoutBars(context);
    }
    // Deferred deletion, since this runs from the animation's finished signal.
    deleteLater();
}

QList<NotificationBar *> NotificationBar::barsOf(const QWidget *context)
{
    QList<NotificationBar *> result;
    if (!context)
        return result;
    for (const QPointer<NotificationBar> &bar : storedBars(context)) {
        // Bars that are hiding are left out; bars set aside are kept.
        if (bar && !bar->isDismissed())
            result.append(bar.data());
    }
    return result;
}

void NotificationBar::setBottomInset(QWidget *context, int pixels)
{
    // The value is clamped at 0, and an unchanged value causes no relayout.
    if (!context || bottomInset(context) == std::max(0, pixels))
        return;
    context->setProperty(kInsetProperty, std::max(0, pixels));
    layoutBars(context);
}

// Mirrors layoutBars with resting heights only, ignoring slide and drag offsets: with the example
// above (800, inset 56, bars 48 and 60) it returns 636.
int NotificationBar::stackTop(const QWidget *context)
{
    if (!context)
        return 0;
    int top = context->height() - bottomInset(context);
    for (NotificationBar *bar : barsOf(context)) {
        if (!bar->m_aside)
            top -= bar->restingHeight();
    }
    return top;
}

QIcon NotificationBar::cancelIcon(const QColor &color, int size)
{
    // A filled circle with the cross cut out of it.
    const qreal ratio = 2.0;
    // Drawn at twice the size for sharpness, on a 24-unit grid: size 24 gives unit 1 and a 48 x 48
    // pixel image.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 24.0;
    QPainterPath circle;
    circle.addEllipse(QPointF(12 * unit, 12 * unit), 10 * unit, 10 * unit);
    painter.fillPath(circle, color);
    // Clear mode erases where the pen strokes, so the cross is transparent whatever the pen's
    // colour.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    QPen pen(Qt::black, 2 * unit, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(8.5 * unit, 8.5 * unit), QPointF(15.5 * unit, 15.5 * unit));
    painter.drawLine(QPointF(15.5 * unit, 8.5 * unit), QPointF(8.5 * unit, 15.5 * unit));
    painter.end();
    return QIcon(pixmap);
}

bool NotificationBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            layoutBars(parentWidget());
        } else if (event->type() == QEvent::ChildAdded) {
            // Children added later to the screen must not cover the bar.
            QTimer::singleShot(0, this, [this] {
                if (!isDismissed())
                    raise();
            });
        }
    }
    // Events are passed on, never consumed.
    return QWidget::eventFilter(watched, event);
}

void NotificationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_options.background);
}

void NotificationBar::mousePressEvent(QMouseEvent *event)
{
    // The bar takes its own clicks so that they do not reach the screen beneath.
    event->accept();
    // A drag starts only with swipeToDismiss set, the left button, and a bar not yet dismissed.
    if (m_options.swipeToDismiss && event->button() == Qt::LeftButton && !isDismissed()) {
        m_dragging = true;
        m_pressPos = event->globalPosition().toPoint();
    }
}

void NotificationBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_dragging)
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
    // The larger axis wins: a sideways drag moves the bar left or right; a vertical drag moves it
    // only downwards. Example: delta (30, -50) gives dragX 0 and slideOffset max(0, -50) = 0.
    if (std::abs(delta.x()) >= std::abs(delta.y())) {
        m_dragX = delta.x();
        m_slideOffset = 0;
    } else {
        m_dragX = 0;
        m_slideOffset = std::max(0, delta.y());
    }
    if (parentWidget())
        layoutBars(parentWidget());
}

void NotificationBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_dragging)
        return;
    m_dragging = false;
    // Dismisses after a drag of more than a third of the width either way (over 300 px for a 900
    // px bar) or more than half the height downwards.
    const bool across = std::abs(m_dragX) > width() / 3;
    const bool down = m_slideOffset > height() / 2;
    if (across || down) {
        QPointer<NotificationBar> guard(this);
        Q_EMIT swipedAway();
        // A slot of swipedAway may delete the bar, so dismiss runs only if it still exists.
        if (guard)
            dismiss();
        return;
    }
    // A shorter drag snaps the bar back to its resting place.
    m_dragX = 0;
    m_slideOffset = 0;
    if (parentWidget())
        layoutBars(parentWidget());
}

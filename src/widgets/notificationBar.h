#pragma once

// The notification bar: a band at the bottom of a screen holding a message made
// of texts (or icons) in a row, on a coloured background, with one action
// button at its right. It slides in and out (each with its own duration) and
// either stays until it is dismissed or goes away by itself after a time limit.
//
// The bar is a child of the screen that shows it (`context`): it sits over the
// bottom of that screen, is hidden with it when another page is pushed over it,
// and is destroyed with it. Several bars of one screen are stacked upwards, the
// oldest at the bottom. A bar never blocks the rest of the screen.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QPropertyAnimation;
class QToolButton;

// One piece of a bar's message: a text, or an icon when `icon` is not null.
struct NotificationText
{
    QString text;
    QColor color = Qt::white;
    int pixelSize = 14;
    bool bold = false;
    // Share of the row's width given to this piece (0: the piece's own width).
    int stretch = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QIcon icon;
    QSize iconSize = QSize(24, 24);
};

struct NotificationBarOptions
{
    // The message, its pieces side by side (Qt::Horizontal) or one under the
    // other (Qt::Vertical).
    QList<NotificationText> message;
    Qt::Orientation orientation = Qt::Horizontal;
    // Where the pieces sit when they leave room in the bar (a centred row).
    Qt::Alignment messageAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor background = QColor(0xFF303030);

    // The action button at the right: an icon (drawn in `actionIconColor`) or a
    // text; none when both are empty. A click runs `onAction`; the bar itself
    // stays unless the action dismisses it.
    QIcon actionIcon;
    QColor actionIconColor = Qt::white;
    int actionIconSize = 24;
    QString actionText;
    QString actionToolTip;
    std::function<void()> onAction;

    int showAnimationMs = 500;
    int hideAnimationMs = 500;
    // Dismisses the bar by itself after this many milliseconds once shown;
    // none: the bar stays until it is dismissed.
    std::optional<int> durationMs;
    // A horizontal drag across the bar (or a drag downwards) dismisses it.
    bool swipeToDismiss = false;
};

class NotificationBar : public QWidget
{
    Q_OBJECT
public:
    enum class Phase { Showing, Shown, Hiding, Gone };

    // Makes the bar over the bottom of `context` and starts its show animation.
    // Returns null when `context` is null.
    static NotificationBar *showBar(QWidget *context, NotificationBarOptions options);

    // Starts the hide animation; the bar is deleted at its end. Safe to call on
    // a bar that is already hiding or gone.
    void dismiss();
    // Dismisses `bar` when it still exists; nothing happens otherwise.
    static void dismissBar(const QPointer<NotificationBar> &bar);
    // A line of progress over `context` ("Envoi du reçu … en cours…"): dismisses
    // `bar`, then, when `text` is not empty, shows it in a bar of its own, named
    // `objectName`, which `bar` then holds.
    static void replaceLine(QPointer<NotificationBar> &bar, QWidget *context, const QString &text,
                            const QString &objectName);

    Phase phase() const { return m_phase; }
    // True from the call of dismiss() on (the bar may still be sliding out).
    bool isDismissed() const { return m_phase == Phase::Hiding || m_phase == Phase::Gone; }

    QToolButton *actionButton() const { return m_action; }
    // The texts of the message, in order (icons give "").
    QStringList messageTexts() const;
    // Puts `message` in place of the bar's message, where the bar stands.
    void setMessage(const QList<NotificationText> &message);

    // A bar set aside is hidden and takes no room in the stack until it is put
    // back; it is not dismissed.
    void setAside(bool aside);
    bool isAside() const { return m_aside; }
    const NotificationBarOptions &options() const { return m_options; }

    // The bars of `context` that are not dismissed, the oldest first (those set
    // aside too).
    static QList<NotificationBar *> barsOf(const QWidget *context);

    // The bars of `context` rest this many pixels above its bottom edge (over a
    // bar of the screen's own that they must not cover, such as its bottom
    // navigation); 0 unless set.
    static void setBottomInset(QWidget *context, int pixels);
    // The top edge, in the coordinates of `context`, of its bars at rest (those
    // neither dismissed nor set aside); its bottom edge less the inset when it
    // shows none.
    static int stackTop(const QWidget *context);

    // The standard "cancel" icon (a filled circle with a cross) in `color`.
    static QIcon cancelIcon(const QColor &color, int size = 24);

    // The bar's vertical offset below its resting place (0 when fully shown);
    // driven by the show and hide animations.
    int slideOffset() const { return m_slideOffset; }
    void setSlideOffset(int offset);
    Q_PROPERTY(int slideOffset READ slideOffset WRITE setSlideOffset)

Q_SIGNALS:
    // The user clicked the action button (emitted before `onAction` runs).
    void actionTriggered();
    // The user swiped the bar away.
    void swipedAway();
    // The bar has started to hide, whichever way.
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    NotificationBar(QWidget *context, NotificationBarOptions options);
    void build();
    QWidget *makePiece(const NotificationText &piece);
    void startShow();
    void finishHide();
    int restingHeight() const;
    static void layoutBars(QWidget *context);

    NotificationBarOptions m_options;
    Phase m_phase = Phase::Showing;
    QToolButton *m_action = nullptr;
    QList<QWidget *> m_pieces;
    QBoxLayout *m_messageLayout = nullptr;
    bool m_aside = false;
    QPointer<QPropertyAnimation> m_animation;
    int m_slideOffset = 0;
    int m_dragX = 0;
    QPoint m_pressPos;
    bool m_dragging = false;
};

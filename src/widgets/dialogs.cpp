#include "widgets/dialogs.h"

#include "service/serviceClient.h"
#include "widgets/navigation.h"
#include "widgets/notificationBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The program's primary colour: the default colour of a dialog's flat buttons.
const QColor kPrimary = QColor(0xFF800080);
const QColor kScrim = QColor(0, 0, 0, 138); // black at 54 %
const QColor kErrorRed = QColor(0xFFD32F2F);

constexpr int kCardMinWidth = 280;
constexpr int kCardMaxWidth = 560;
constexpr int kCardInsetX = 40;
constexpr int kCardInsetY = 24;

QString buttonStyle(const QColor &color)
{
    const QString c = color.name(QColor::HexRgb);
    const QString hover = QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue());
    return QStringLiteral("QPushButton { color: %1; background: white; border: none; border-radius: 4px;"
                          " padding: 8px 12px; min-width: 48px; font-size: 14px; font-weight: 600; }"
                          "QPushButton:hover { background: %2; }"
                          "QPushButton:focus { background: %3; }"
                          "QPushButton:pressed { background: %4; }")
        .arg(c, hover.arg(0.08), hover.arg(0.12), hover.arg(0.20));
}

// ---- Toasts --------------------------------------------------------------

// Every toast has at least this long on screen before the next one shows.
constexpr int kToastTurnMs = 1000;

// Puts the window's messages in their order, from the bottom: what the screens
// show, the open list dialogs (a list stays open after its own actions, whose
// outcome must be seen over it), the toast, then the other open dialogs, which
// keep the front until they are answered. `toast`: the one showing, when it is
// not yet the one on record.
void restackOverlays(QWidget *window, QWidget *toast = nullptr);
bool toastShowsOver(const OverlayDialog *dialog)
{
    return dialog->inherits("ListDialog");
}

class Toast : public QLabel
{
public:
    enum class Place { Centre, Bottom };

    Toast(QWidget *context, const QString &text, Place where, int milliseconds)
        : QLabel(text, context->window())
        , m_context(context)
        , m_place(where)
        , m_milliseconds(milliseconds)
    {
        setObjectName(QStringLiteral("toast"));
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setFocusPolicy(Qt::NoFocus);
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setStyleSheet(QStringLiteral("QLabel#toast { background: rgba(50, 50, 50, 235); color: white;"
                                     " border-radius: 18px; padding: 10px 22px; font-size: 15px; }"));
        parentWidget()->installEventFilter(this);
        if (m_place == Place::Bottom)
            qApp->installEventFilter(this); // what opens over it closes it
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("toastTimer"));
        timer->setSingleShot(true);
        timer->setInterval(milliseconds);
        connect(timer, &QTimer::timeout, this, &Toast::end);
        timer->start();
        m_turn.start();
        place();
        show();
        restack();
    }

    Place where() const { return m_place; }
    int duration() const { return m_milliseconds; }
    // Time on screen so far.
    qint64 shownMs() const { return m_turn.elapsed(); }
    // Ends the toast now; the next one waiting shows.
    void end();
    // Something opened over a bottom toast: it ends, and the bottom ones waiting go with it.
    void endCovered();

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                place();
            else if (event->type() == QEvent::ChildAdded)
                QTimer::singleShot(0, this, [this] { restack(); });
        } else if (m_place == Place::Bottom && (event->type() == QEvent::Show || event->type() == QEvent::Hide)
                   && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if ((event->type() == QEvent::Hide && widget == m_context) // a page opened over its screen
                || (event->type() == QEvent::Show && opensOverToast(widget)))
                QTimer::singleShot(0, this, &Toast::endCovered);
        }
        return QLabel::eventFilter(watched, event);
    }

private:
    // Over the screens and what they add, but beneath the in-window dialogs
    // that are open but the lists: a dialog keeps the front until it is answered.
    void restack() { restackOverlays(parentWidget(), this); }

    // A menu, a dialog or a bar showing in the toast's window: the toast would
    // hide part of it.
    bool opensOverToast(const QWidget *widget) const
    {
        if (widget == this)
            return false;
        if (widget->isWindow())
            return widget->windowType() == Qt::Popup; // a menu, a list of suggestions
        if (widget->window() != window())
            return false;
        // The calendar's menu opens over the day hint of its long press, which
        // stays beneath it (the weekday and the time of the cell it acts on).
        for (const char *overlay : {"OverlayDialog", "NotificationBar"}) {
            if (widget->inherits(overlay))
                return true;
        }
        return false;
    }

    void place()
    {
        const QSize area = parentWidget()->size();
        const int maxWidth = std::max(120, area.width() - 48);
        // The text's own width, unwrapped: a short text stays on one line; a
        // longer one wraps at the window's width.
        setWordWrap(false);
        const int natural = sizeHint().width();
        setWordWrap(true);
        const int width = std::min(maxWidth, natural);
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        const int x = (area.width() - width) / 2;
        int y = m_place == Place::Centre ? (area.height() - height) / 2 : area.height() - height - 48;
        if (m_place == Place::Bottom)
            y = std::min(y, barsTop() - height - 8);
        setGeometry(x, std::max(0, y), width, height);
    }

    // The top of the notification bars its screen shows, in the window's
    // coordinates (a bottom toast stands above them); none: the window's bottom.
    int barsTop() const
    {
        const QList<NotificationBar *> bars = NotificationBar::barsOf(m_context);
        if (std::none_of(bars.cbegin(), bars.cend(), [](const NotificationBar *bar) { return !bar->isAside(); }))
            return parentWidget()->height();
        return m_context->mapTo(parentWidget(), QPoint(0, NotificationBar::stackTop(m_context))).y();
    }

    QPointer<QWidget> m_context;
    Place m_place;
    int m_milliseconds;
    QElapsedTimer m_turn;
};

// A toast waiting for its turn. A toast belongs to the window: it still shows
// when the screen that raised it has closed meanwhile (an editor's last word).
// A bottom hint is about its screen and goes with it.
struct WaitingToast
{
    QPointer<QWidget> context;
    QPointer<QWidget> window;
    QString text;
    Toast::Place place;
    int milliseconds;
};

QPointer<Toast> g_toast;
QList<WaitingToast> g_waiting;
QTimer *g_turnTimer = nullptr;

void restackOverlays(QWidget *window, QWidget *toast)
{
    const QList<OverlayDialog *> open = OverlayDialog::openDialogs(window);
    for (OverlayDialog *dialog : open) {
        if (toastShowsOver(dialog))
            dialog->raise();
    }
    if (!toast)
        toast = g_toast;
    if (toast && toast->parentWidget() == window && toast->isVisible())
        toast->raise();
    // The calendar's menu stands over the day hint that goes with it.
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->inherits("GridPopupMenu") && child->isVisible())
            child->raise();
    }
    for (OverlayDialog *dialog : open) {
        if (!toastShowsOver(dialog))
            dialog->raise();
    }
}

void showNextToast();

// Schedules the next toast for when the one on screen has had its turn.
void scheduleNextToast()
{
    if (g_waiting.isEmpty())
        return;
    if (!g_toast) {
        showNextToast();
        return;
    }
    if (!g_turnTimer) {
        g_turnTimer = new QTimer(qApp);
        g_turnTimer->setSingleShot(true);
        QObject::connect(g_turnTimer, &QTimer::timeout, [] {
            if (g_toast)
                g_toast->end(); // its turn is over: the next one takes its place
            else
                showNextToast();
        });
    }
    // A toast keeps the screen its whole time (1 s for textToast); the bottom
    // one's 5 s end after its first second when another one waits.
    const int turn = g_toast->where() == Toast::Place::Bottom ? kToastTurnMs
                                                                : g_toast->duration();
    g_turnTimer->start(int(std::max<qint64>(0, turn - g_toast->shownMs())));
}

void showNextToast()
{
    while (!g_waiting.isEmpty()) {
        const WaitingToast next = g_waiting.takeFirst();
        // A bottom hint whose screen is gone or covered is dropped; a toast only
        // when its window is gone.
        QWidget *context = next.context;
        if (next.place == Toast::Place::Bottom) {
            if (!context || !context->isVisible())
                continue;
        } else if (!context) {
            context = next.window;
            if (!context)
                continue;
        }
        g_toast = new Toast(context, next.text, next.place, next.milliseconds);
        scheduleNextToast();
        return;
    }
}

void Toast::end()
{
    if (g_toast == this) {
        g_toast = nullptr;
        if (g_turnTimer)
            g_turnTimer->stop();
    }
    hide();
    deleteLater();
    QTimer::singleShot(0, qApp, [] {
        if (!g_toast)
            showNextToast();
    });
}

void Toast::endCovered()
{
    g_waiting.removeIf([](const WaitingToast &waiting) { return waiting.place == Toast::Place::Bottom; });
    end();
}

void showToast(QWidget *context, const QString &text, Toast::Place place, int milliseconds)
{
    if (!context)
        return;
    // Toasts take their turns, in order: the one on screen keeps its time. A
    // bottom hint is about the latest tap: it takes the place of older hints,
    // waiting or shown, which nobody needs any more.
    if (place == Toast::Place::Bottom)
        g_waiting.removeIf([](const WaitingToast &waiting) { return waiting.place == Toast::Place::Bottom; });
    g_waiting.append({context, context->window(), text, place, milliseconds});
    if (place == Toast::Place::Bottom && g_toast && g_toast->where() == Toast::Place::Bottom) {
        g_toast->end();
        showNextToast(); // now, so that whatever opens next over it closes it
        return;
    }
    scheduleNextToast();
}

// ---- Alerts --------------------------------------------------------------

OverlayDialog *makeAlert(QWidget *context, const QString &title, const QString &message)
{
    auto *dialog = new OverlayDialog(context);
    if (!title.isEmpty()) {
        auto *titleLabel = new QLabel(title);
        titleLabel->setObjectName(QStringLiteral("dialogTitle"));
        titleLabel->setWordWrap(true);
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: rgba(0, 0, 0, 222);"));
        dialog->content()->addWidget(titleLabel);
        dialog->content()->addSpacing(12);
    }
    auto *messageLabel = new QLabel(message);
    messageLabel->setObjectName(QStringLiteral("dialogMessage"));
    messageLabel->setWordWrap(true);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setStyleSheet(QStringLiteral("font-size: 16px; color: rgba(0, 0, 0, 153);"));
    dialog->content()->addWidget(messageLabel);
    return dialog;
}

// The one-button alert: its button runs nothing, so it stays when its screen
// closes (a screen's last word waits to be read).
OverlayDialog *openSimpleAlert(QWidget *context, const QString &title, const QString &message,
                               const QString &buttonText)
{
    OverlayDialog *dialog = makeAlert(context, title, message);
    dialog->setOutlivesContext(true);
    QPushButton *button = dialog->addButton(buttonText, kDialogBlue, {});
    dialog->open(button);
    return dialog;
}

} // namespace

// ---- Toasts --------------------------------------------------------------

void textToast(QWidget *context, const QString &text)
{
    showToast(context, text, Toast::Place::Centre, 1000);
}

void textToastBottom(QWidget *context, const QString &text)
{
    showToast(context, text, Toast::Place::Bottom, 5000);
}

// ---- Dialogs -------------------------------------------------------------

void showSimpleAlert(QWidget *context, const QString &title, const QString &message,
                     const QString &buttonText)
{
    if (!context)
        return;
    openSimpleAlert(context, title, message, buttonText);
}

void showFailureAlert(QWidget *context, const QString &message)
{
    if (!context)
        return;
    // The same failure said again while its alert waits (a load that fails pass
    // after pass) is not stacked.
    for (OverlayDialog *open : OverlayDialog::openDialogs(context->window())) {
        if (open->objectName() == QLatin1String("failureAlert")) {
            const auto *label = open->findChild<QLabel *>(QStringLiteral("dialogMessage"));
            if (label && label->text() == message)
                return;
        }
    }
    openSimpleAlert(context, QString(), message, QString::fromLatin1(kFailureAlertButton))
        ->setObjectName(QStringLiteral("failureAlert"));
}

void showOutcome(QWidget *context, const QString &text, bool waitsForOk)
{
    if (waitsForOk)
        showFailureAlert(context, text);
    else
        textToast(context, text);
}

void showConfirmDialog(QWidget *context, const QString &title, const QString &message,
                       const QColor &color, const QString &cancelText, const QString &confirmText,
                       std::function<void()> onConfirm)
{
    if (!context)
        return;
    OverlayDialog *dialog = makeAlert(context, title, message);
    QPushButton *cancel = dialog->addButton(cancelText, color, {});
    dialog->addButton(confirmText, color, std::move(onConfirm));
    dialog->open(cancel);
}

void showQuestion(QWidget *context, const QString &message, const QStringList &buttons, const QColor &color,
                  std::function<void(int)> answer)
{
    if (!context) {
        answer(0);
        return;
    }
    OverlayDialog *dialog = makeAlert(context, QString(), message);
    dialog->setObjectName(QStringLiteral("questionDialog"));
    auto answered = std::make_shared<bool>(false);
    QPushButton *first = nullptr;
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *button = dialog->addButton(buttons.at(i), color, [answer, answered, i] {
            *answered = true;
            answer(i);
        });
        if (!first)
            first = button;
    }
    QObject::connect(dialog, &OverlayDialog::finished, dialog, [answer, answered](bool dismissed) {
        if (dismissed && !*answered) {
            *answered = true;
            answer(0);
        }
    });
    dialog->open(first);
}

void showDoubleActionDialog(QWidget *context, const QString &title, const QString &message,
                            const QColor &color, const QString &firstText,
                            const QString &action1Text, std::function<void()> action1,
                            const QString &action2Text, std::function<void()> action2)
{
    if (!context)
        return;
    OverlayDialog *dialog = makeAlert(context, title, message);
    QPushButton *first = nullptr;
    if (!firstText.isEmpty())
        first = dialog->addButton(firstText, color, {});
    QPushButton *one = dialog->addButton(action1Text, color, std::move(action1));
    dialog->addButton(action2Text, color, std::move(action2));
    dialog->open(first ? first : one);
}

void showDialogPassword(QWidget *context, const std::optional<QString> &expectedPassword,
                        std::function<void()> onOk, std::function<void()> onCancel)
{
    if (!context)
        return;
    auto *dialog = new OverlayDialog(context);
    dialog->setObjectName(QStringLiteral("passwordDialog"));

    auto *label = new QLabel(QString::fromUtf8(kPasswordLabel));
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("passwordLabel"));
    label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(kPrimary.name()));
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("passwordField"));
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(QString());
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                               | Qt::ImhNoAutoUppercase);
    field->setMinimumWidth(240);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid rgba(0, 0, 0, 97);"
                                        " padding: 4px 0px; font-size: 16px; background: transparent; }"
                                        "QLineEdit:focus { border-bottom: 2px solid %1; }")
                             .arg(kPrimary.name()));
    auto *error = new QLabel(QString::fromUtf8(kPasswordWrong));
    error->setTextFormat(Qt::PlainText);
    error->setObjectName(QStringLiteral("passwordError"));
    error->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(kErrorRed.name()));
    error->setVisible(false);
    dialog->content()->addWidget(label);
    dialog->content()->addWidget(field);
    dialog->content()->addWidget(error);

    dialog->addButton(QString::fromUtf8(kPasswordCancel), kPrimary, std::move(onCancel));
    // "ouvrir" checks the field; only a valid one closes the dialog.
    QPushButton *open = dialog->addCustomButton(QString::fromUtf8(kPasswordOpen), kPrimary);
    const auto validate = [dialog, field, error, label, expectedPassword, onOk = std::move(onOk)] {
        if (!dialog->isOpen())
            return;
        if (expectedPassword && field->text() == *expectedPassword) {
            dialog->closeThen(onOk);
        } else {
            error->setVisible(true);
            field->setStyleSheet(field->styleSheet().replace(kPrimary.name(), kErrorRed.name()));
            label->setStyleSheet(label->styleSheet().replace(kPrimary.name(), kErrorRed.name()));
        }
    };
    QObject::connect(open, &QPushButton::clicked, dialog, validate);
    QObject::connect(field, &QLineEdit::returnPressed, dialog, validate);
    dialog->open(field);
}

// ---- Screen utilities ----------------------------------------------------

bool isTablet(const QSizeF &screenSize)
{
    return std::hypot(screenSize.width(), screenSize.height()) > 1100;
}

bool isTablet(QWidget *context)
{
    return context && isTablet(QSizeF(context->window()->size()));
}

bool isLandscape(QWidget *context)
{
    if (!context)
        return false;
    const QSize size = context->window()->size();
    return size.width() > size.height();
}

void closeKeyboard(QWidget *context)
{
    if (!context)
        return;
    if (QWidget *focused = context->window()->focusWidget())
        focused->clearFocus();
}

bool focusLeavesField(const QFocusEvent *event)
{
    if (!event || event->type() != QEvent::FocusOut)
        return false;
    // A menu, and an in-window dialog, take the focus with this reason and give it back.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    if (QApplication::activePopupWidget())
        return false;
    // The focus went into an in-window dialog (a click on it, a dialog opened meanwhile).
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<OverlayDialog *>(widget))
            return false;
    }
    return true;
}

void focusAfterDialogs(QWidget *widget)
{
    if (!widget)
        return;
    const QList<OverlayDialog *> open = OverlayDialog::openDialogs(widget->window());
    if (!open.isEmpty()) {
        // The oldest dialog closes last and gives the focus back to the screen.
        open.first()->setFocusOnClose(widget);
        return;
    }
    widget->setFocus(Qt::OtherFocusReason);
}

// ---- The in-window dialog ------------------------------------------------

OverlayDialog::OverlayDialog(QWidget *context)
    : QWidget(context->window())
    , m_card(new QFrame(this))
    , m_content(new QVBoxLayout)
    , m_buttonRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("overlayDialog"));
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    hide();

    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setAttribute(Qt::WA_StyledBackground, true);
    // The card draws its own white whatever the screen's style sheet gives its labels.
    m_card->setStyleSheet(QStringLiteral("QFrame#dialogCard { background: white; border-radius: 4px; }"
                                         "QFrame#dialogCard QLabel, QFrame#dialogCard QCheckBox"
                                         " { background: transparent; }"));
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 90));
    m_card->setGraphicsEffect(shadow);

    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(24, 20, 24, 8);
    cardLayout->setSpacing(0);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(4);
    cardLayout->addLayout(m_content);
    cardLayout->addSpacing(20);
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(8);
    m_buttonRow->addStretch(1);
    cardLayout->addLayout(m_buttonRow);

    parentWidget()->installEventFilter(this);
    m_card->installEventFilter(this);
    if (context != parentWidget()) {
        // The screen that asked is gone: its actions must not run.
        connect(context, &QObject::destroyed, this, [this] {
            m_contextGone = true;
            if (!m_outlivesContext)
                dismiss();
        });
    }
    m_page = Page::of(context);
    if (Navigator *navigator = Navigator::of(context)) {
        const QPointer<Page> page = m_page;
        m_backHandler = navigator->back()->addHandler(this, [this, page](bool consumed) {
            if (consumed || !m_open)
                return false;
            if (!page || !page->dialogsStayOpenOnBack())
                dismiss();
            return true;
        });
        m_dispatcher = navigator->back();
    }
}

OverlayDialog::~OverlayDialog()
{
    if (m_dispatcher && m_backHandler)
        m_dispatcher->removeHandler(m_backHandler);
}

QPushButton *OverlayDialog::addButton(const QString &text, const QColor &color, std::function<void()> action)
{
    QPushButton *button = addCustomButton(text, color);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] { closeThen(action); });
    return button;
}

QPushButton *OverlayDialog::addCustomButton(const QString &text, const QColor &color)
{
    // A button reads "&" as the mark of a shortcut letter: the text is shown as it is.
    auto *button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), m_card);
    button->setObjectName(QStringLiteral("dialogButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setStyleSheet(buttonStyle(color));
    button->installEventFilter(this);
    m_buttonRow->addWidget(button);
    m_buttons.append(button);
    return button;
}

void OverlayDialog::open(QWidget *focus)
{
    if (m_open)
        return;
    m_open = true;
    if (m_page && m_page->isClosing()) {
        // Asked by a screen as it leaves (a field's rule on the passing focus):
        // nobody is there to answer it.
        finish(true, {});
        return;
    }
    m_previousFocus = parentWidget()->focusWidget();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    if (toastShowsOver(this))
        restackOverlays(parentWidget());
    placeCard();
    if (focus)
        focus->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void OverlayDialog::dismiss()
{
    finish(true, {});
}

void OverlayDialog::closeThen(std::function<void()> action)
{
    finish(false, std::move(action));
}

void OverlayDialog::finish(bool dismissed, std::function<void()> action)
{
    if (!m_open)
        return;
    m_open = false;
    if (m_dispatcher && m_backHandler)
        m_dispatcher->removeHandler(m_backHandler);
    m_backHandler = 0;
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    Q_EMIT finished(dismissed);
    deleteLater();
    if (action)
        action(); // the dialog is closed: the action may open another one or leave the screen
}

QList<OverlayDialog *> OverlayDialog::openDialogs(const QWidget *window)
{
    QList<OverlayDialog *> open;
    if (!window)
        return open;
    const QList<OverlayDialog *> all = window->findChildren<OverlayDialog *>(Qt::FindDirectChildrenOnly);
    for (OverlayDialog *dialog : all) {
        if (dialog->isOpen())
            open.append(dialog);
    }
    return open;
}

void OverlayDialog::setMaximumCardWidth(int width)
{
    m_maxCardWidth = std::max(kCardMinWidth, width);
    if (m_open)
        placeCard();
}

void OverlayDialog::placeCard()
{
    const QSize area = size();
    const int widest = m_maxCardWidth > 0 ? m_maxCardWidth : kCardMaxWidth;
    const int maxWidth = std::max(kCardMinWidth, std::min(widest, area.width() - 2 * kCardInsetX));
    QLayout *layout = m_card->layout();
    layout->activate();
    int width = std::clamp(layout->sizeHint().width(), kCardMinWidth, maxWidth);
    int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->sizeHint().height();
    height = std::min(height, std::max(120, area.height() - 2 * kCardInsetY));
    m_card->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Return and Enter press the focused button of the row, as Space does:
        // only a key that reaches the button itself, not one that a field of
        // the card let pass (a calendar's year box hands the focus on as it
        // closes, and its Return would press whatever took it).
        auto *button = qobject_cast<QPushButton *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (button && m_buttons.contains(button) && button->isEnabled() && !key->isAutoRepeat()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->click();
            return true;
        }
    }
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && m_open) {
            setGeometry(parentWidget()->rect());
            placeCard();
        } else if (event->type() == QEvent::ChildAdded && m_open) {
            // Stay above what the screen adds beneath, in the window's order.
            QTimer::singleShot(0, this, [this] {
                if (m_open)
                    restackOverlays(parentWidget());
            });
        }
    } else if (watched == m_card && event->type() == QEvent::LayoutRequest && m_open) {
        QTimer::singleShot(0, this, [this] {
            if (m_open)
                placeCard();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kScrim);
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressedOnScrim = event->button() == Qt::LeftButton && !m_card->geometry().contains(event->position().toPoint());
}

void OverlayDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool outside = !m_card->geometry().contains(event->position().toPoint());
    if (m_pressedOnScrim && outside && event->button() == Qt::LeftButton && m_scrimDismisses) {
        m_pressedOnScrim = false;
        dismiss(); // a tap outside closes the dialog and runs nothing
        return;
    }
    m_pressedOnScrim = false;
}

void OverlayDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void OverlayDialog::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape that no back action took (no page stack): it closes the dialog here.
        dismiss();
        return;
    }
    event->accept(); // the screen beneath gets no key while the dialog is open
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab moves among the dialog's own controls only.
    QWidget *current = focusWidget() ? focusWidget() : this;
    QWidget *candidate = current;
    for (int guard = 0; guard < 1000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == current)
            break;
        if (m_card->isAncestorOf(candidate) && candidate->isVisibleTo(this) && candidate->isEnabled()
            && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

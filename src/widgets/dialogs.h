#pragma once

// The common ways of speaking to the user: two toasts, an alert with one
// button, a confirmation, a choice between two actions, the administrator
// password dialog, and three small screen utilities.
//
// Every dialog is drawn inside the window of its screen: a dark scrim covers the
// whole window and the white card sits centred on it. A click on the scrim, the
// back action (Escape) or the closing of the screen (the one-button alert
// apart) closes the dialog without running any action. Return, Enter and Space
// press the focused button. A button that carries an action closes the dialog first,
// then runs the action. Each operation returns at once; the dialog calls back.

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class BackDispatcher;
class Page;
class QFocusEvent;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

// ---- Toasts --------------------------------------------------------------

// Toasts take their turns: at most one is visible, and a new one waits until the
// one on screen has had its time (1 second; a bottom toast gives way after its
// first second to a toast that waits), then they show in the order asked. A
// short text stays on one line. A toast belongs to the window: one raised by a
// screen as it closes still shows, in its turn. An in-window dialog that is
// open keeps the front: a toast shows beneath it.

// Shows `text` in the centre of the window for 1 second.
void textToast(QWidget *context, const QString &text);
// Shows `text` at the bottom of the window for 5 seconds. It closes early when
// its screen is hidden (a page opens over it) or when a menu, an in-window
// dialog or a notification bar opens in its window; one still waiting then is
// dropped.
void textToastBottom(QWidget *context, const QString &text);

// ---- Dialogs -------------------------------------------------------------

// Title, message and one button (blue text on white) that closes the alert. It
// runs nothing, so it stays when its screen closes: a screen's last word waits
// to be read.
void showSimpleAlert(QWidget *context, const QString &title, const QString &message,
                     const QString &buttonText);

// A failure or an unknown outcome told in our own words: an alert without a
// title whose one button, "OK" (kFailureAlertButton), closes it, so the message
// waits to be read.
void showFailureAlert(QWidget *context, const QString &message);
// `text` as a toast, or as the failure alert when it `waitsForOk`.
void showOutcome(QWidget *context, const QString &text, bool waitsForOk);

// Title, message and two buttons, both written in `color`: `cancelText` closes;
// `confirmText` closes, then runs `onConfirm`.
void showConfirmDialog(QWidget *context, const QString &title, const QString &message,
                       const QColor &color, const QString &cancelText, const QString &confirmText,
                       std::function<void()> onConfirm);

// A message without a title and its buttons in a row, written in `color`: each
// closes the dialog, then `answer` gets its index; a dialog closed otherwise
// (a click outside, the back action, its screen closing) answers 0, the
// first button's (the one that only closes, "Annuler").
void showQuestion(QWidget *context, const QString &message, const QStringList &buttons, const QColor &color,
                  std::function<void(int)> answer);

// Title, message and up to three buttons in a row, written in `color`:
// `firstText` only closes (left out when it is ""); each action text closes,
// then runs its action.
void showDoubleActionDialog(QWidget *context, const QString &title, const QString &message,
                            const QColor &color, const QString &firstText,
                            const QString &action1Text, std::function<void()> action1,
                            const QString &action2Text, std::function<void()> action2);

// The administrator password: a hidden field "Mot de passe", "Annuler" and
// "ouvrir". "ouvrir" (or Enter) accepts only a text exactly equal to
// `expectedPassword`, else shows "Mot de passe erroné" and stays open; with no
// expected password nothing is accepted. "Annuler" runs `onCancel`; a click
// outside or the back action closes without running either.
void showDialogPassword(QWidget *context, const std::optional<QString> &expectedPassword,
                        std::function<void()> onOk, std::function<void()> onCancel);

// ---- Screen utilities ----------------------------------------------------

// True when the diagonal of `screenSize` (logical pixels) is greater than 1100.
bool isTablet(const QSizeF &screenSize);
// The same test on the size of the window holding `context`.
bool isTablet(QWidget *context);
// True when the window holding `context` is wider than high.
bool isLandscape(QWidget *context);
// Takes the input focus away from the focused field of the window of `context`
// (which hides an on-screen keyboard).
void closeKeyboard(QWidget *context);
// Whether a focus event is the user leaving the field that had the focus: not
// when the window goes to the background, nor when the focus goes into an
// in-window dialog or a popup (a menu), which give it back when they close.
bool focusLeavesField(const QFocusEvent *event);
// Gives `widget` the focus now or, while in-window dialogs are open over its
// window, when the last of them has closed.
void focusAfterDialogs(QWidget *widget);

// ---- The in-window dialog ------------------------------------------------

// A modal dialog drawn inside the window of a screen: the scrim over the whole
// window and a white card centred on it, holding `content()` (fill it) and a
// right-aligned row of buttons. The building block of the dialogs above and of
// the screens' own dialogs.
class OverlayDialog : public QWidget
{
    Q_OBJECT
public:
    // The dialog covers the top-level window of `context` and closes without an
    // action when `context` is destroyed.
    explicit OverlayDialog(QWidget *context);
    ~OverlayDialog() override;

    // Where the owner puts the dialog's title, message or fields.
    QVBoxLayout *content() const { return m_content; }
    // Adds a flat button to the row; a click closes the dialog, then runs `action`.
    QPushButton *addButton(const QString &text, const QColor &color, std::function<void()> action);
    // Adds a flat button that the owner handles itself (the dialog stays open).
    QPushButton *addCustomButton(const QString &text, const QColor &color);
    QList<QPushButton *> buttons() const { return m_buttons; }
    QFrame *card() const { return m_card; }
    // The card's greatest width (560 unless set); never wider than the window
    // less its side margins.
    void setMaximumCardWidth(int width);
    // Whether a tap on the scrim closes the dialog (it does unless set otherwise).
    void setScrimDismisses(bool dismisses) { m_scrimDismisses = dismisses; }
    // Whether the dialog stays open when `context` is destroyed (it closes unless
    // set otherwise): only for a dialog whose buttons run nothing of its screen.
    void setOutlivesContext(bool outlives) { m_outlivesContext = outlives; }

    // Shows the dialog over the window, the focus on `focus` (or the card). A
    // dialog asked by a page that is closing closes at once, without an action.
    void open(QWidget *focus = nullptr);
    // The widget that gets the focus back when the dialog closes (by default the
    // one that had it when the dialog opened).
    void setFocusOnClose(QWidget *widget) { m_previousFocus = widget; }
    // Closes without running any action (click outside, back action).
    void dismiss();
    // Closes, then runs `action` (if any). Ignored when already closed.
    void closeThen(std::function<void()> action);
    bool isOpen() const { return m_open; }
    // True once the screen that opened the dialog has been destroyed.
    bool isContextGone() const { return m_contextGone; }

    // The open dialogs of a window (the newest last), for tests and screens.
    static QList<OverlayDialog *> openDialogs(const QWidget *window);

Q_SIGNALS:
    // The dialog has closed, whichever way; `dismissed` is true when no button closed it.
    void finished(bool dismissed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void finish(bool dismissed, std::function<void()> action);
    void placeCard();

    QFrame *m_card;
    QVBoxLayout *m_content;
    QHBoxLayout *m_buttonRow;
    QList<QPushButton *> m_buttons;
    QPointer<QWidget> m_previousFocus;
    int m_maxCardWidth = 0; // 0: the default width
    bool m_open = false;
    bool m_pressedOnScrim = false;
    bool m_scrimDismisses = true;
    bool m_contextGone = false;
    bool m_outlivesContext = false;
    int m_backHandler = 0;
    QPointer<BackDispatcher> m_dispatcher;
    QPointer<Page> m_page; // the page of the screen that asked, if any
};

// The alert dialogs' own blue, the colour every screen passes to them.
inline const QColor kDialogBlue = QColor(0x21, 0x96, 0xF3);
// The texts of the password dialog.
inline constexpr auto kPasswordLabel = "Mot de passe";
inline constexpr auto kPasswordCancel = "Annuler";
inline constexpr auto kPasswordOpen = "ouvrir";
inline constexpr auto kPasswordWrong = "Mot de passe erroné";

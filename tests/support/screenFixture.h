#pragma once

// What every screen test shares: a navigator to open a screen in, the in-window
// dialogs of its window and their buttons, and the toasts it shows.

#include "widgets/dialogs.h"
#include "widgets/listDialog.h"
#include "widgets/navigation.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QSize>
#include <QStringList>

class QMenu;
class QAction;
class QToolButton;

namespace ScreenFixture {

// A navigator of that size holding an empty page, shown.
Navigator *showNavigator(const QSize &size = QSize(1000, 700));

// Shows `window` and makes it the active window, so that it can hold the focus
// (under a bare X server nothing else activates it); false when it never becomes
// exposed and active.
bool showActive(QWidget *window);
// The newest open in-window dialog of the screen's window, or nullptr.
OverlayDialog *openDialog(QWidget *screen);
// The loading overlays of `page` that are on.
int activeOverlays(const QWidget *page);
QStringList buttonTexts(OverlayDialog *dialog);
// The messages of the open alerts that tell a failure (no title, one button
// "OK") and are on the screen (on top, or beneath newer dialogs only), oldest
// first.
QStringList failureAlertTexts(QWidget *screen);
// Whether `widget` is visible and on top in its window: what the window holds
// at the widget's centre is the widget or one of its children.
bool shownOnTop(QWidget *widget);
// The text of the dialog's label of that object name, or "".
QString labelText(OverlayDialog *dialog, const QString &name);
// Clicks the dialog's button of that text; false when it has none.
bool clickButton(OverlayDialog *dialog, const QString &text);
// Types `text` into `target` as a keyboard does, one character at a time,
// accented letters included (QTest::keyClicks cannot type those).
void typeText(QWidget *target, const QString &text);
// The tiles of a list dialog, in order.
QList<ListTile *> tilesOf(ListDialog *dialog);

// Whether `message` (a toast, an in-window dialog or its card) is what its
// window shows at the message's centre: visible, and the window's childAt there
// gives it or a part of it. A toast lets the pointer through to what lies
// beneath: it is asked as if it took the pointer.
bool isOnTop(QWidget *message);
// Whether `message` shows over `beneath` where the two meet: at the centre of
// their common part the window holds `message` or a part of it (a toast asked
// as if it took the pointer). False when either is hidden or they do not meet.
bool shownOver(QWidget *message, QWidget *beneath);
// The toast that shows `text` now, visible and on top; nullptr when none does.
QLabel *toastOnTop(const QWidget *window, const QString &text);
// The toasts of `window` that are visible now, on top or covered: what a test
// that says no toast shows reads. One that says a toast shows reads toastOnTop.
QList<QLabel *> visibleToasts(const QWidget *window);
QStringList visibleToastTexts(const QWidget *window);
// The one toast visible in `window` when it shows `text` on top; else nullptr.
QLabel *onlyToastOnTop(const QWidget *window, const QString &text);
// Waits until a toast shows `text` on top and checks that it stays so, visible
// and on top, for its whole time; false (with the reason in `why`) otherwise.
bool toastIsSeenForItsTime(const QWidget *window, const QString &text, QString *why, int timeoutMs = 5000);
// Waits until the failure alert telling `message` is open and on top; nullptr
// when it never is.
OverlayDialog *failureAlertOnTop(const QWidget *window, const QString &message, int timeoutMs = 5000);
// `text` is seen as it should be: when it `waitsForOk`, in the failure alert on
// top, still open and on top once a toast has had its time, and closed by its
// "OK"; else as a toast on top for its whole time.
// False, with the reason in `why`, otherwise.
bool messageIsSeen(const QWidget *window, const QString &text, bool waitsForOk, QString *why,
                   int timeoutMs = 5000);

// The text of the toast a test raises itself (aToastHasHadItsTime).
inline const QString kTestToastText = QStringLiteral("(a toast's time)");
// Raises a centre toast of the test's own (kTestToastText) in `window` and
// waits until it has shown for its whole time and gone. The toasts asked before
// it have all shown then (they take their turns), and what is still on the
// screen has outlasted a toast. False when it never showed or never went.
bool aToastHasHadItsTime(QWidget *window, int timeoutMs = 15000);

// Delivers the events waiting (the layouts asked are applied), paints `widget`'s
// window now and, under an X server, waits for the server's answer to a request
// sent after that paint: the server then holds it.
void settleWindow(QWidget *widget);
// Real window only: what the X server's screen shows of `widget`, once its last
// paint has reached the screen.
QImage grabFromScreen(QWidget *widget);
// Real window only: moves the pointer onto the middle of `widget`; false when
// the widget never learns that the pointer is over it.
bool movePointerOnto(QWidget *widget);
// Real window only: moves the pointer onto `button`, presses it to open its
// menu, moves the pointer onto `action` and clicks it, as a user's hand does.
// False when the action did not run.
bool chooseFromMenuWithPointer(QToolButton *button, QMenu *menu, QAction *action);

} // namespace ScreenFixture

// Every toast shown while it lives, in order, with its text as shown. A toast
// that is not on top of its window once shown, or later while it shows, is
// recorded as "(covered) " + its text; a centre toast hidden before its time as
// "(cut short) " + its text: the user did not see it.
class ToastRecorder : public QObject
{
public:
    ToastRecorder();
    ~ToastRecorder() override;
    QStringList texts;
    // The texts recorded before the test's own toast (ScreenFixture::aToastHasHadItsTime).
    QStringList textsBeforeTestToast() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Watched
    {
        QPointer<QLabel> toast;
        qsizetype index;
        QElapsedTimer shown;
    };
    void check();
    void mark(Watched &watched, const char *why);
    QList<Watched> m_watched;
    QTimer m_poll;
};

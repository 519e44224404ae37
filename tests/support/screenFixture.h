#pragma once

// What every screen test shares: a navigator to open a screen in, the in-window
// dialogs of its window and their buttons, and the toasts it shows.

#include "widgets/dialogs.h"
#include "widgets/listDialog.h"
#include "widgets/navigation.h"

#include <QImage>
#include <QObject>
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
QStringList buttonTexts(OverlayDialog *dialog);
// The messages of the open alerts that tell a failure (no title, one button
// "OK"), oldest first.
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

// Every toast shown while it lives, in order, with its text as shown.
class ToastRecorder : public QObject
{
public:
    ToastRecorder();
    ~ToastRecorder() override;
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

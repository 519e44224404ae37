/*
 * Lets screen tests check what a user would actually see. It hit-tests the window to decide
 * whether a widget, toast or in-window dialog is on top. It checks that a toast stays visible for
 * its whole timer and that a failure alert waits for its button. Other helpers pump events and
 * make an X server round trip so a screen grab shows the painted window, and they drive the real
 * cursor for pointer work. ToastRecorder watches every object named "toast" through an
 * application-wide event filter. It records each shown text in order and prefixes it when the
 * toast is hidden early or covered.
 */
#include "screenFixture.h"

#include "service/serviceClient.h"
#include "widgets/loadingOverlay.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace ScreenFixture {

Navigator *showNavigator(const QSize &size)
{
    auto *nav = new Navigator;
    nav->resize(size);
    // A plain Page is pushed first, so screens pushed later land over an existing page.
    nav->push(new Page);
    nav->show();
    showActive(nav);
    return nav;
}

bool showActive(QWidget *window)
{
    window->show();
    // If the window is never exposed within QTest's default timeout, activation is not attempted.
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Under a bare X server no window manager activates a window: it must ask,
    // or it never holds the keyboard focus.
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window);
}

bool isOnTop(QWidget *message)
{
    if (!message || !message->isVisible())
        return false;
    QWidget *window = message->window();
    QWidget *probe = message;
    // For an OverlayDialog, the centre of its card is tested rather than the centre of the dialog
    // widget itself.
    if (auto *dialog = qobject_cast<OverlayDialog *>(message))
        probe = dialog->card();
    const QPoint centre = probe->mapTo(window, probe->rect().center());
    // childAt skips widgets that are transparent to mouse events, so a toast that lets the pointer
    // through would never be hit. The attribute is cleared just for the lookup and then restored
    // to its earlier value.
    const bool passesPointer = message->testAttribute(Qt::WA_TransparentForMouseEvents);
    message->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QWidget *hit = window->childAt(centre);
    message->setAttribute(Qt::WA_TransparentForMouseEvents, passesPointer);
    // A hit on a descendant counts, since the message's own labels or buttons lie over its centre.
    return hit && (hit == message || message->isAncestorOf(hit));
}

bool shownOver(QWidget *message, QWidget *beneath)
{
    if (!message || !beneath || !message->isVisible() || !beneath->isVisible())
        return false;
    QWidget *window = message->window();
    // Both rectangles are mapped into window coordinates, and the test point is the centre of
    // their overlap. For example, a 100x50 message at (0,0) over a 100x50 widget at (50,0)
    // overlaps at (50,0) 50x50, whose QRect centre is (74,24).
    const QRect common = QRect(message->mapTo(window, QPoint(0, 0)), message->size())
                             .intersected(QRect(beneath->mapTo(window, QPoint(0, 0)), beneath->size()));
    if (common.isEmpty())
        return false;
    const bool passesPointer = message->testAttribute(Qt::WA_TransparentForMouseEvents);
    message->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QWidget *hit = window->childAt(common.center());
    message->setAttribute(Qt::WA_TransparentForMouseEvents, passesPointer);
    return hit && (hit == message || message->isAncestorOf(hit));
}

QLabel *toastOnTop(const QWidget *window, const QString &text)
{
    // Only direct children of the window are searched, unlike visibleToasts, which looks through
    // every descendant.
    for (QLabel *toast : window->findChildren<QLabel *>(QStringLiteral("toast"), Qt::FindDirectChildrenOnly)) {
        if (toast->text() == text && isOnTop(toast))
            return toast;
    }
    return nullptr;
}

QList<QLabel *> visibleToasts(const QWidget *window)
{
    QList<QLabel *> toasts;
    for (QLabel *toast : window->findChildren<QLabel *>(QStringLiteral("toast"))) {
        if (toast->isVisible())
            toasts.append(toast);
    }
    return toasts;
}

QStringList visibleToastTexts(const QWidget *window)
{
    QStringList texts;
    for (const QLabel *toast : visibleToasts(window))
        texts.append(toast->text());
    return texts;
}

QLabel *onlyToastOnTop(const QWidget *window, const QString &text)
{
    const QList<QLabel *> toasts = visibleToasts(window);
    // Non-null only when exactly one toast is visible, it bears the text, and it is on top.
    return toasts.size() == 1 && toasts.first()->text() == text && isOnTop(toasts.first()) ? toasts.first() : nullptr;
}

bool toastIsSeenForItsTime(const QWidget *window, const QString &text, QString *why, int timeoutMs)
{
    QPointer<QLabel> toast;
    // The pointer is reassigned on every poll. Being a QPointer, it turns null if the label is
    // deleted later.
    if (!QTest::qWaitFor([&] { return (toast = toastOnTop(window, text)) != nullptr; }, timeoutMs)) {
        *why = QStringLiteral("\"%1\" never showed on top").arg(text);
        return false;
    }
    const QPointer<QTimer> timer = toast->findChild<QTimer *>(QStringLiteral("toastTimer"));
    if (!timer || !timer->isActive()) {
        *why = QStringLiteral("\"%1\" has no time running").arg(text);
        return false;
    }
    QElapsedTimer seen;
    seen.start();
    // Read once, before the watch begins, and used only in the failure message.
    const int time = timer->remainingTime();
    // Until its last moments: its own timer ends it then.
    while (timer && timer->isActive() && timer->remainingTime() > 60) {
        if (!toast || !isOnTop(toast)) {
            *why = QStringLiteral("\"%1\" was %2 after %3 of its %4 ms")
                       .arg(text, toast && toast->isVisible() ? QStringLiteral("covered") : QStringLiteral("gone"))
                       .arg(seen.elapsed())
                       .arg(time);
            return false;
        }
        QTest::qWait(25); // the pace of the look, not a verdict: each look checks it on top
    }
    return true;
}

OverlayDialog *failureAlertOnTop(const QWidget *window, const QString &message, int timeoutMs)
{
    OverlayDialog *found = nullptr;
    (void)QTest::qWaitFor([&] {
        found = nullptr;
        for (OverlayDialog *dialog : OverlayDialog::openDialogs(window)) {
            if (buttonTexts(dialog) == QStringList{QString::fromLatin1(kFailureAlertButton)}
                && labelText(dialog, QStringLiteral("dialogMessage")) == message && isOnTop(dialog))
                found = dialog;
        }
        return found != nullptr;
    }, timeoutMs);
    return found;
}

bool messageIsSeen(const QWidget *window, const QString &text, bool waitsForOk, QString *why, int timeoutMs)
{
    if (!waitsForOk)
        return toastIsSeenForItsTime(window, text, why, timeoutMs);
    QPointer<OverlayDialog> alert = failureAlertOnTop(window, text, timeoutMs);
    if (!alert) {
        *why = QStringLiteral("no failure alert \"%1\" on top").arg(text);
        return false;
    }
    // It waits for "OK": a toast's whole time later it is still open and on top.
    if (!aToastHasHadItsTime(const_cast<QWidget *>(window))) {
        *why = QStringLiteral("the test's toast never had its time over \"%1\"").arg(text);
        return false;
    }
    // The alert is checked again because the QPointer nulls out if the dialog was deleted during
    // the toast's wait.
    if (!alert || !alert->isOpen() || !isOnTop(alert)) {
        *why = QStringLiteral("\"%1\" did not wait for \"OK\" on top").arg(text);
        return false;
    }
    if (!clickButton(alert, QString::fromLatin1(kFailureAlertButton)) || alert->isOpen()) {
        *why = QStringLiteral("\"OK\" did not close \"%1\"").arg(text);
        return false;
    }
    return true;
}

bool aToastHasHadItsTime(QWidget *window, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // One budget covers both the appearing and the hiding. For example, with 5000 ms and the toast
    // showing after 300 ms, 4700 ms remain for it to hide; the max keeps a late appearance from
    // passing a negative wait.
    textToast(window, kTestToastText);
    QPointer<QLabel> toast;
    const auto ours = [&] {
        for (QLabel *shown : window->findChildren<QLabel *>(QStringLiteral("toast"), Qt::FindDirectChildrenOnly)) {
            // No early exit, so when several visible toasts bear the test text, the last one in
            // child order is tracked.
            if (shown->text() == kTestToastText && shown->isVisible())
                toast = shown;
        }
        return !toast.isNull();
    };
    if (!QTest::qWaitFor(ours, timeoutMs))
        return false;
    return QTest::qWaitFor([&] { return !toast || !toast->isVisible(); }, int(std::max<qint64>(0, timeoutMs - waited.elapsed())));
}

void settleWindow(QWidget *widget)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QWidget *window = widget->window();
    // repaint paints synchronously, unlike update, so the pixels are sent before the round trip
    // below.
    window->repaint();
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The round trip is made only on X11; on other platforms the grab relies on event processing
    // alone. The xcb reply is freed with free, as xcb requires.
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
        // The server answers requests in order: once this one is answered, the
        // paint sent before it is on the screen.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

QImage grabFromScreen(QWidget *widget)
{
    settleWindow(widget);
    QWidget *window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    // The window is grabbed from the screen at the widget's offset rather than rendered through
    // the widget, so anything shown over the widget is captured too.
    const QPixmap grabbed = window->windowHandle()->screen()->grabWindow(window->winId(), origin.x(), origin.y(),
                                                                         widget->width(), widget->height());
    return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
}

bool movePointerOnto(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    // Both the real cursor and a synthetic move are sent, and the wait lasts until Qt marks the
    // widget as under the mouse.
    QCursor::setPos(widget->mapToGlobal(centre));
    QTest::mouseMove(widget, centre);
    return QTest::qWaitFor([widget] { return widget->underMouse(); });
}

bool chooseFromMenuWithPointer(QToolButton *button, QMenu *menu, QAction *action)
{
    bool triggered = false;
    const QMetaObject::Connection seen = QObject::connect(action, &QAction::triggered, [&triggered] { triggered = true; });
    if (!movePointerOnto(button))
        return false;
    // The menu runs its own loop once open: the pointer moves to the item and clicks it then.
    QTimer::singleShot(300, menu, [menu, action] {
        const QPoint item = menu->actionGeometry(action).center();
        QCursor::setPos(menu->mapToGlobal(item));
        QTimer::singleShot(200, menu, [menu, item] { QTest::mouseClick(menu, Qt::LeftButton, {}, item); });
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Success needs both the action triggered and the menu closed again.
    const bool done = QTest::qWaitFor([&] { return triggered && !menu->isVisible(); });
    QObject::disconnect(seen);
    return done;
}

int activeOverlays(const QWidget *page)
{
    int active = 0;
    // Every LoadingOverlay descendant of the page is counted, nested ones included, but only while
    // isActive().
    for (const LoadingOverlay *overlay : page->findChildren<LoadingOverlay *>()) {
        if (overlay->isActive())
            ++active;
    }
    return active;
}

OverlayDialog *openDialog(QWidget *screen)
{
    const QList<OverlayDialog *> dialogs = OverlayDialog::openDialogs(screen->window());
    // The dialog returned is the last one in the order openDialogs gives.
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

namespace {

// On the screen: on top, or beneath newer dialogs only (they are answered first).
bool shownInTheDialogStack(OverlayDialog *dialog)
{
    if (isOnTop(dialog))
        return true;
    if (!dialog->isVisible())
        return false;
    QWidget *window = dialog->window();
    QWidget *hit = window->childAt(dialog->card()->mapTo(window, dialog->card()->rect().center()));
    // The walk goes up from whatever was hit to the first OverlayDialog. The dialog counts as
    // shown only if that covering dialog is open.
    for (QWidget *w = hit; w && w != window; w = w->parentWidget()) {
        if (auto *over = qobject_cast<OverlayDialog *>(w))
            return over->isOpen();
    }
    return false;
}

} // namespace

QStringList failureAlertTexts(QWidget *screen)
{
    QStringList texts;
    for (OverlayDialog *dialog : OverlayDialog::openDialogs(screen->window())) {
        // Failure alerts are recognised by their shape: a single "OK" button and no title label.
        // Alerts buried under an unrelated widget are left out.
        if (buttonTexts(dialog) == QStringList{QStringLiteral("OK")}
            && !dialog->findChild<QLabel *>(QStringLiteral("dialogTitle")) && shownInTheDialogStack(dialog))
            texts.append(labelText(dialog, QStringLiteral("dialogMessage")));
    }
    return texts;
}

bool shownOnTop(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    QWidget *window = widget->window();
    // Unlike isOnTop, the mouse-transparency attribute is left alone, so such a widget is skipped
    // by childAt and reads as not on top.
    QWidget *hit = window->childAt(widget->mapTo(window, widget->rect().center()));
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

QStringList buttonTexts(OverlayDialog *dialog)
{
    QStringList texts;
    for (QPushButton *button : dialog->buttons())
        texts.append(button->text());
    return texts;
}

QString labelText(OverlayDialog *dialog, const QString &name)
{
    auto *label = dialog->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

bool clickButton(OverlayDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->buttons()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

void typeText(QWidget *target, const QString &text)
{
    // Each character is sent as its own key click with Key_unknown and the character as text, so
    // the target sees typed text rather than key codes.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QList<ListTile *> tilesOf(ListDialog *dialog)
{
    QList<ListTile *> tiles;
    for (QWidget *widget : dialog->contentWidgets()) {
        if (auto *tile = qobject_cast<ListTile *>(widget))
            tiles.append(tile);
    }
    return tiles;
}

} // namespace ScreenFixture

ToastRecorder::ToastRecorder()
{
    // The filter is application-wide, so it sees Show and Hide on toasts wherever they are
    // created. While any toast is watched, the poll re-checks every 20 ms.
    qApp->installEventFilter(this);
    m_poll.setInterval(20);
    connect(&m_poll, &QTimer::timeout, this, &ToastRecorder::check);
}

ToastRecorder::~ToastRecorder()
{
    qApp->removeEventFilter(this);
}

QStringList ToastRecorder::textsBeforeTestToast() const
{
    QStringList before;
    for (const QString &text : texts) {
        // endsWith still matches the test toast once mark has added a prefix such as "(covered) ".
        if (text.endsWith(ScreenFixture::kTestToastText))
            break;
        before.append(text);
    }
    return before;
}

bool ToastRecorder::eventFilter(QObject *watched, QEvent *event)
{
    // The filter never consumes an event; every path ends in the base eventFilter.
    if (watched->objectName() != QLatin1String("toast"))
        return QObject::eventFilter(watched, event);
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show) {
        texts.append(label->text());
        // The index ties this showing to its slot in texts, so a mark lands on the right entry
        // even after later texts are appended.
        Watched shown{label, texts.size() - 1, {}};
        shown.shown.start();
        m_watched.append(shown);
        // Checked once what shows it has run (a page closing over it), then while it shows.
        QTimer::singleShot(0, this, &ToastRecorder::check);
        m_poll.start();
    } else if (event->type() == QEvent::Hide) {
        for (Watched &watched : m_watched) {
            if (watched.toast != label)
                continue;
            const auto *timer = label->findChild<QTimer *>(QStringLiteral("toastTimer"));
            const int time = timer ? timer->interval() : 0;
            // A centre toast always has its time (a bottom hint gives way to others).
            if (time <= 1000 && watched.shown.elapsed() < time - 100)
                mark(watched, "(cut short) ");
            watched.toast = nullptr;
        }
        // Entries nulled by the hide above are dropped here.
        m_watched.removeIf([](const Watched &watched) { return !watched.toast; });
    }
    return QObject::eventFilter(watched, event);
}

void ToastRecorder::check()
{
    for (Watched &watched : m_watched) {
        // A covered toast stays watched; mark still prefixes its text only once.
        if (watched.toast && watched.toast->isVisible() && !ScreenFixture::isOnTop(watched.toast))
            mark(watched, "(covered) ");
    }
    m_watched.removeIf([](const Watched &watched) { return !watched.toast; });
    // The poll stops when nothing is watched and restarts on the next Show.
    if (m_watched.isEmpty())
        m_poll.stop();
}

void ToastRecorder::mark(Watched &watched, const char *why)
{
    const QString marked = QString::fromLatin1(why);
    // Only the first reason is kept, since a text already starting with '(' is left alone. The
    // bound check guards an index past the end of texts.
    if (watched.index < texts.size() && !texts[watched.index].startsWith(QLatin1Char('(')))
        texts[watched.index].prepend(marked);
}

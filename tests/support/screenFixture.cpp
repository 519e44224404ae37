#include "screenFixture.h"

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

namespace ScreenFixture {

Navigator *showNavigator(const QSize &size)
{
    auto *nav = new Navigator;
    nav->resize(size);
    nav->push(new Page);
    nav->show();
    showActive(nav);
    return nav;
}

bool showActive(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Under a bare X server no window manager activates a window: it must ask,
    // or it never holds the keyboard focus.
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window);
}

QImage grabFromScreen(QWidget *widget)
{
    QCoreApplication::processEvents();
    QTest::qWait(80); // the X server shows the last paint
    QWidget *window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    const QPixmap grabbed = window->windowHandle()->screen()->grabWindow(window->winId(), origin.x(), origin.y(),
                                                                         widget->width(), widget->height());
    return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
}

bool movePointerOnto(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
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
    const bool done = QTest::qWaitFor([&] { return triggered && !menu->isVisible(); });
    QObject::disconnect(seen);
    return done;
}

OverlayDialog *openDialog(QWidget *screen)
{
    const QList<OverlayDialog *> dialogs = OverlayDialog::openDialogs(screen->window());
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

QStringList failureAlertTexts(QWidget *screen)
{
    QStringList texts;
    for (OverlayDialog *dialog : OverlayDialog::openDialogs(screen->window())) {
        if (buttonTexts(dialog) == QStringList{QStringLiteral("OK")}
            && !dialog->findChild<QLabel *>(QStringLiteral("dialogTitle")))
            texts.append(labelText(dialog, QStringLiteral("dialogMessage")));
    }
    return texts;
}

bool shownOnTop(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    QWidget *window = widget->window();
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
    qApp->installEventFilter(this);
}

ToastRecorder::~ToastRecorder()
{
    qApp->removeEventFilter(this);
}

bool ToastRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("toast")) {
        if (auto *label = qobject_cast<QLabel *>(watched))
            texts.append(label->text());
    }
    return QObject::eventFilter(watched, event);
}

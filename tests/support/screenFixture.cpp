#include "screenFixture.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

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

OverlayDialog *openDialog(QWidget *screen)
{
    const QList<OverlayDialog *> dialogs = OverlayDialog::openDialogs(screen->window());
    return dialogs.isEmpty() ? nullptr : dialogs.last();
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

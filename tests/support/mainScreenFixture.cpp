#include "mainScreenFixture.h"

#include "platform/localStore.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace MainScreenFixture {

void answerStartup(ScriptedResponder &responder, const StartupAnswers &answers)
{
    const auto text = [&](const QString &script, const std::optional<QByteArray> &body) {
        if (body)
            responder.answer(script, CannedAnswer::text(*body));
    };
    const auto json = [&](const QString &script, const std::optional<QByteArray> &body) {
        if (body)
            responder.answer(script, CannedAnswer::json(*body));
    };
    text(kSession, answers.session);
    json(kParam, answers.param);
    json(kStatut, answers.statut);
    json(kGroomers, answers.groomers);
    text(kInvoices, answers.invoices);
    text(kVersion, answers.version);
    json(kLoad, answers.load);
    json(kReminders, answers.reminders);
}

void serveStartup(ScriptedResponder &responder, const StartupAnswers &answers)
{
    responder.useAsService();
    responder.clear();
    answerStartup(responder, answers);
}

void clearCommonStore()
{
    QSettings(LocalStore::commonStorePath(), QSettings::NativeFormat).clear();
}

Navigator *showNavigator(const QSize &size)
{
    auto *nav = new Navigator;
    nav->resize(size);
    nav->push(new Page);
    nav->show();
    return nav;
}

MainCalendar *pushMainCalendar(Navigator *nav, const QString &key, const std::function<void(MainCalendar *)> &wire)
{
    auto *screen = new MainCalendar(key);
    if (wire)
        wire(screen);
    nav->push(screen);
    return screen;
}

bool waitUntil(const MainCalendar *screen, const std::function<bool(const MainCalendarState &)> &ready, int timeoutMs)
{
    return QTest::qWaitFor([&] { return ready(screen->state()); }, timeoutMs);
}

MainCalendar *openMainCalendar(Navigator *nav, const QString &key,
                               const std::function<bool(const MainCalendarState &)> &ready,
                               const std::function<void(MainCalendar *)> &wire, int timeoutMs)
{
    MainCalendar *screen = pushMainCalendar(nav, key, wire);
    return waitUntil(screen, ready, timeoutMs) ? screen : nullptr;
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

QList<ListTile *> tilesOf(ListDialog *dialog)
{
    QList<ListTile *> tiles;
    for (QWidget *widget : dialog->contentWidgets()) {
        if (auto *tile = qobject_cast<ListTile *>(widget))
            tiles.append(tile);
    }
    return tiles;
}

} // namespace MainScreenFixture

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

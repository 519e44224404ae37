/*
 * Sets up and drives the main calendar screen for its tests. Canned start-up answers are
 * registered on a scripted responder. A screen is then built, handed to an optional wiring
 * callback, pushed on a navigator and polled until its state satisfies a test's predicate. Menu
 * helpers reach entries either by a QMenu's object name or through the calendar's own popup, and
 * return false instead of failing when nothing matches.
 */
#include "mainScreenFixture.h"

#include "calendar/calendarLoader.h"
#include "calendar/gridPopupMenu.h"
#include "calendar/menuActions.h"
#include "main_screen/mainCalendar.h"
#include "platform/localStore.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace MainScreenFixture {

void answerStartup(ScriptedResponder &responder, const StartupAnswers &answers)
{
    // The two lambdas differ only in the kind of canned answer. A nullopt field registers nothing,
    // so its script is left unanswered rather than answered with an empty body.
    const auto text = [&](const QString &script, const std::optional<QByteArray> &body) {
        if (body)
            responder.answer(script, CannedAnswer::text(*body));
    };
    const auto json = [&](const QString &script, const std::optional<QByteArray> &body) {
        if (body)
            responder.answer(script, CannedAnswer::json(*body));
    };
    // Session, invoices and version go out as plain text and the rest as JSON, matching the
    // markers on StartupAnswers.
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
    // A temporary QSettings opened on the store's path; clear() drops every key stored there.
    QSettings(LocalStore::commonStorePath(), QSettings::NativeFormat).clear();
}

MainCalendar *pushMainCalendar(Navigator *nav, const QString &key, const std::function<void(MainCalendar *)> &wire)
{
    auto *screen = new MainCalendar(key);
    // The wiring runs before the push, so connections made in it are already in place for whatever
    // the push sets off.
    if (wire)
        wire(screen);
    nav->push(screen);
    return screen;
}

bool waitUntil(const MainCalendar *screen, const std::function<bool(const MainCalendarState &)> &ready, int timeoutMs)
{
    // qWaitFor processes events between polls and reads state() afresh each time.
    return QTest::qWaitFor([&] { return ready(screen->state()); }, timeoutMs);
}

MainCalendar *openMainCalendar(Navigator *nav, const QString &key,
                               const std::function<bool(const MainCalendarState &)> &ready,
                               const std::function<void(MainCalendar *)> &wire, int timeoutMs)
{
    MainCalendar *screen = pushMainCalendar(nav, key, wire);
    // On timeout the screen stays pushed on the navigator; only the pointer is withheld.
    return waitUntil(screen, ready, timeoutMs) ? screen : nullptr;
}

bool screenSettles(MainCalendar *screen, int timeoutMs)
{
    return QTest::qWaitFor([screen] {
        // All three must hold in the same poll. A load that ends while a conversion or request is
        // still running keeps the wait going.
        return !screen->state().calendarLoadFlags.loading && screen->loader().conversionsRunning() == 0
            && serviceRequestsInFlight() == 0;
    }, timeoutMs);
}

bool triggerMenuEntry(const QWidget *screen, const QString &menu, const QString &text)
{
    // findChild searches every descendant, and the first QMenu with that object name is used.
    auto *found = screen->findChild<QMenu *>(menu);
    if (!found)
        return false;
    // The first action whose text matches exactly is triggered; later duplicates are never
    // reached.
    for (QAction *action : found->actions()) {
        if (action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

bool chooseCalendarMenuItem(MainCalendar *screen, const QString &label)
{
    GridPopupMenu *menu = screen->menus().openCalendarMenu();
    if (!menu)
        return false;
    // The label's index picks the button from itemButtons(), so the two lists are read as running
    // in the same order.
    for (qsizetype i = 0; i < menu->items().size(); ++i) {
        if (menu->items().at(i).label == label) {
            QTest::mouseClick(menu->itemButtons().at(i), Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace MainScreenFixture

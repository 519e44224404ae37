#pragma once

// What the tests of the main screen share: the scripts of its start-up and
// canned answers for them on the scripted responder, a navigator to open the
// screen in, the screen opened and waited for, the toasts it shows and its
// in-window dialogs. Each test keeps its own answers where they differ.

#include "screenFixture.h"
#include "main_screen/mainCalendar.h"
// The parts of the main screen that the tests reach through its accessors.
#include "calendar/calendarGestures.h"
#include "calendar/calendarLoader.h"
#include "calendar/calendarNavigation.h"
#include "calendar/clientPicker.h"
#include "calendar/clipboard.h"
#include "calendar/listAttenteDialog.h"
#include "calendar/listCaseHoraireDialog.h"
#include "calendar/menuActions.h"
#include "calendar/receipts.h"
#include "calendar/slotActions.h"
#include "calendar/statusActions.h"
#include "scriptedResponder.h"

#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

namespace MainScreenFixture {

inline const QString kSession{QStringLiteral("validateLicenseKeyAndOptions.php")};
inline const QString kParam{QStringLiteral("getParam_V4.php")};
inline const QString kStatut{QStringLiteral("getStatut.php")};
inline const QString kGroomers{QStringLiteral("getToiletteurBySessionV2.php")};
inline const QString kInvoices{QStringLiteral("getFactureNonPaye.php")};
inline const QString kVersion{QStringLiteral("getLatestVersion.php")};
inline const QString kLoad{QStringLiteral("getCaseHoraireByToiletteurV9.php")};
inline const QString kReminders{QStringLiteral("getRappel.php")};

// One status, "Inscrit".
inline const QByteArray kOneStatutJson = R"([{"idStatut":"1","statut":"Inscrit","couleur":"#2196F3"}])";
// Sophie (1), Mélanie (2) and Julien (3).
inline const QByteArray kThreeGroomersJson =
    R"([{"idToiletteur":"1","prenomToiletteur":"Sophie"},{"idToiletteur":"2","prenomToiletteur":"Mélanie"},{"idToiletteur":"3","prenomToiletteur":"Julien"}])";
// Sophie (1) and Julien (2).
inline const QByteArray kTwoGroomersJson =
    R"([{"idToiletteur":"1","prenomToiletteur":"Sophie"},{"idToiletteur":"2","prenomToiletteur":"Julien"}])";

// The standing answers of the start-up scripts; a field left empty (nullopt)
// leaves its script unanswered.
struct StartupAnswers
{
    std::optional<QByteArray> session = QByteArray("valide~1~x~1~admin~NEWKEY"); // text
    std::optional<QByteArray> param = QByteArray(R"([{"hreOuverture":"08:30","hreFermeture":"17:00"}])");
    std::optional<QByteArray> statut = kOneStatutJson;
    std::optional<QByteArray> groomers = kThreeGroomersJson;
    std::optional<QByteArray> invoices = QByteArray("0");        // text
    std::optional<QByteArray> version = QByteArray("3.2.9");     // text
    std::optional<QByteArray> load = QByteArray("[]");
    std::optional<QByteArray> reminders;                           // the reminders' load
};

// Gives the responder the standing answers of the start-up.
void answerStartup(ScriptedResponder &responder, const StartupAnswers &answers);

// Points the program at the responder, forgets what it recorded, and gives it
// the start-up answers.
void serveStartup(ScriptedResponder &responder, const StartupAnswers &answers);

// Empties the program's common local store (the display options and the like).
void clearCommonStore();

// Pushes a main screen of account key `key` on `nav`; `wire`, when given, is
// handed the screen before it is pushed (to connect to its signals).
MainCalendar *pushMainCalendar(Navigator *nav, const QString &key,
                               const std::function<void(MainCalendar *)> &wire = {});

// Waits until `ready` holds for the screen's state.
bool waitUntil(const MainCalendar *screen, const std::function<bool(const MainCalendarState &)> &ready,
               int timeoutMs = 5000);

// Pushes a main screen and waits until `ready` holds; nullptr when it does not.
MainCalendar *openMainCalendar(Navigator *nav, const QString &key,
                               const std::function<bool(const MainCalendarState &)> &ready,
                               const std::function<void(MainCalendar *)> &wire = {}, int timeoutMs = 5000);

// Waits until the screen has done what it had to: no load under way, no
// conversion running, no request of the program in flight. False after `timeoutMs`.
bool screenSettles(MainCalendar *screen, int timeoutMs = 15000);

// Triggers the entry `text` of the screen's menu named `menu` (the groomer
// menu, the view menu, the popup of the lists); false when there is none.
bool triggerMenuEntry(const QWidget *screen, const QString &menu, const QString &text);
// Clicks the item of that label in the calendar menu the screen has open; false
// when no menu is open or none of its items bears the label.
bool chooseCalendarMenuItem(MainCalendar *screen, const QString &label);

// The screen helpers every screen test shares.
using ScreenFixture::buttonTexts;
using ScreenFixture::clickButton;
using ScreenFixture::failureAlertTexts;
using ScreenFixture::labelText;
using ScreenFixture::openDialog;
using ScreenFixture::showNavigator;
using ScreenFixture::tilesOf;
using ScreenFixture::aToastHasHadItsTime;
using ScreenFixture::isOnTop;
using ScreenFixture::kTestToastText;
using ScreenFixture::shownOnTop;
using ScreenFixture::toastOnTop;
using ScreenFixture::visibleToasts;

} // namespace MainScreenFixture


// The appointments of a stacked entry, the waiting-list dialog and the client
// picker, driven as a user meets them on the main screen against the scripted
// web service.
#include "calendar/calendarMenus.h"
#include "calendar/calendarTaps.h"
#include "clients/clientModel.h"
#include "main_screen/mainCalendar.h"
#include "messaging/smsRules.h"
#include "messaging/smsSending.h"
#include "messaging/statusLabels.h"
#include "platform/appSettings.h"
#include "platform/platform.h"
#include "platform/urlLauncher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include "widgets/dialogs.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"
#include "widgets/notificationBar.h"
#include "editorRequestText.h"
#include "mainScreenFixture.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace MainScreenFixture;

namespace {

// Endpoint names the scripted responder matches requests against: a test cans an answer under one
// of these names and later reads back the requests sent to it.
const QString kByIds = QStringLiteral("getCaseHoraireByIds.php");
const QString kStatusChange = QStringLiteral("updateCaseStatut.php");
const QString kSendSms = QStringLiteral("insertSendSms.php");
const QString kAttente = QStringLiteral("searchAttente.php");
const QString kDeleteAttente = QStringLiteral("deleteAttente.php");
const QString kAnimalClient = QStringLiteral("searchAnimalClient.php");

// Three statuses. openScreen waits until exactly three are loaded. Tests expect "1" to give the
// default blue, "3" the Confirmer colour and "99" the cancellation colour, and a code missing from
// this table to fall back to the first entry's colour.
const QByteArray kStatuses = R"([{"idStatut":"1","statut":"Inscrit","couleur":"#2196F3"},)"
                             R"({"idStatut":"3","statut":"Confirmé","couleur":"#4CAF50"},)"
                             R"({"idStatut":"99","statut":"Annulé","couleur":"#F44336"}])";
// The salon name shows up as "salon=..." in the editor descriptions. The two templates hold
// vNomAnimal and vRDV. With the appointment fixture, the device text test expects "Bonjour,
// vNomAnimal a RDV vRDV." to come out as the animal's name followed by "a RDV mardi, 14 mai
// 09:30."
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00",)"
                              R"("msgConfirmation":"Bonjour, vNomAnimal a RDV vRDV.","msgTermine":"vNomAnimal est prêt!"}])";

// Packs fixture rows into one compact JSON array, the body of a canned answer. An empty list gives
// "[]", which the empty-dialog test depends on.
QByteArray jsonArray(const QList<QJsonObject> &rows)
{
    QJsonArray array;
    for (const QJsonObject &row : rows)
        array.append(row);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// An appointment of a stacked entry.
QJsonObject appointment(const QString &id, const QString &prenom, const QString &animal)
{
    // The id drives idCaseHoraire and also the derived idClient "c"+id and idAnimal "a"+id, so
    // editor tests can expect "id=c11" and "id=a11". The decimal hours "9.5" and "11" are expected
    // on screen as "09:30-11:00". The padded note is expected trimmed, and the colour matches
    // status "1".
    return QJsonObject{
        {"typeCase", "1"}, {"idCaseHoraire", id}, {"idClient", QString("c" + id)}, {"prenomClient", prenom},
        {"nomClient", "Tremblay"}, {"idAnimal", QString("a" + id)}, {"nomAnimal", animal}, {"nomFr", "Caniche"},
        {"idStatut", "1"}, {"dateJour", "2024-05-14"}, {"hreDebut", "9.5"}, {"hreFin", "11"},
        {"codeSoins", "Bain"}, {"codeDisplay", "BN"}, {"couleur", "#2196F3"}, {"tel", "8195551234"},
        {"telCell", "8195551234"}, {"courriel", "eloise@example.ca"}, {"adresseDep", "12 rue Principale, Magog"},
        {"noteRDV", "  Nerveux  "}, {"idToiletteur", "2"},
    };
}

QJsonObject attente(const QString &id, const QString &prenom, const QString &animal)
{
    // idClient and idAnimal again take "c" and "a" before the id. Tests expect tempsEstime "1.5"
    // to read "01:30", and a dateInscription that carries a time to show only its date part.
    return QJsonObject{
        {"idAttente", id}, {"idToiletteur", "2"}, {"idClient", QString("c" + id)}, {"idAnimal", QString("a" + id)},
        {"prenomToiletteur", "Mélanie"}, {"dateInscription", "2024-03-04 10:22:00"},
        {"noteDispo", "Le jeudi"}, {"codeDisplay", "TC"}, {"nomRace", "Bichon"}, {"nomAnimal", animal},
        {"prenomClient", prenom}, {"nomClient", "Gagnon"}, {"telCell", "4505550000"}, {"tel", "4505550000"},
        {"courriel", "a@example.ca"}, {"adresse", "3 rue du Lac"}, {"tempsEstime", "1.5"},
    };
}

QJsonObject animalClient(const QString &idAnimal, const QString &animal)
{
    // Every row gets the same idClient "41". Two rows are therefore two animals of one client,
    // which the bar test relies on when it checks which animal is handed on.
    return QJsonObject{
        {"idClient", "41"}, {"prenomClient", "Éloïse"}, {"nomClient", "Tremblay"}, {"telCell", "8195551234"},
        {"tel", "8195551234"}, {"noteClient", "Paie comptant"}, {"courriel", "eloise@example.ca"},
        {"adresseDep", "12 rue Principale"}, {"idAnimal", idAnimal}, {"nomAnimal", animal}, {"nomRace", "Caniche"},
        {"toiletteurPref", "Sophie"}, {"noteAnimal", "Mord un peu"}, {"tempsEstime", "1.5"},
    };
}

// The rows of a list dialog as the user reads them: the first line of each
// row, "" for a blank row.
QStringList rowHeads(ListDialog *dialog)
{
    QStringList heads;
    for (QWidget *widget : dialog->contentWidgets()) {
        // A tile gives the first line of its first text, for example "#1\n[TC] ..." gives "#1". A
        // plain label gives its text; a deleted waiting-list row is expected to leave an empty
        // label. Widgets of any other type add nothing.
        if (auto *tile = qobject_cast<ListTile *>(widget))
            heads.append(tile->texts().value(0).section(QLatin1Char('\n'), 0, 0));
        else if (auto *label = qobject_cast<QLabel *>(widget))
            heads.append(label->text());
    }
    return heads;
}

QMenu *openMenu(QAbstractButton *button)
{
    // The click is what opens the menu. The search below then polls for up to 3000 ms and gives
    // nullptr if no visible menu appears, which callers catch with QVERIFY or pass on to choose.
    QTest::mouseClick(button, Qt::LeftButton);
    // The menu that opened (a closed one may linger until it is deleted).
    QMenu *menu = nullptr;
    (void)QTest::qWaitFor([&] {
        // Several "listMenu" children can exist at once, so only a visible one counts; if more
        // than one is visible, the last one found is kept.
        for (QMenu *candidate : button->findChildren<QMenu *>(QStringLiteral("listMenu"))) {
            if (candidate->isVisible())
                menu = candidate;
        }
        return menu != nullptr;
    }, 3000);
    return menu;
}

QAction *actionOf(QMenu *menu, const QString &label)
{
    // A null menu from a failed openMenu gives a null action instead of a crash, so choose can
    // report the failure.
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        // The match is exact, so labels must carry the accents, case and trailing periods the
        // menus show, such as "Soins terminés" and "Sms conf.".
        if (action->text() == label)
            return action;
    }
    return nullptr;
}

// Chooses an item of a menu as a click does: the menu closes, then acts.
void choose(QMenu *menu, const QString &label)
{
    QAction *action = actionOf(menu, label);
    // The failure message adds whether a menu was found at all, which separates "no menu opened"
    // from "menu opened without that item".
    QVERIFY2(action, qPrintable(label + (menu ? QStringLiteral(" (menu open)") : QStringLiteral(" (no menu)"))));
    // The menu is hidden before the action fires, in the order a real click gives. Confirmations,
    // alerts or editors opened by the action then never sit under a still-visible menu.
    menu->hide();
    action->trigger();
}

QPushButton *dialogButton(OverlayDialog *dialog, const QString &text)
{
    // Looks a button up by its exact text among the dialog's buttons, or gives nullptr. Tests that
    // need the button QVERIFY it first.
    for (QPushButton *button : dialog->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot below as one test, calling init before and cleanup after it, and
// feeds each slot that has a matching _data slot once per row of that table. All tests share one
// ScriptedResponder that answers and records service requests by endpoint name, and one
// RecordingUrlLauncher that keeps the links the screen would open. A navigator window is built
// fresh for each test, and the main calendar is opened inside it through openScreen.
class TestListDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests: the responder must start listening, and the recording launcher
    // becomes the UrlLauncher instance, so tel:, sms: and mailto: links are recorded instead of
    // opened.
    void initTestCase();
    void init();
    void cleanup();

    // Appointments of a stacked entry
    void groupEntryRows_data();
    void groupEntryRows();
    void failedLoadOpensNothing_data();
    void failedLoadOpensNothing();
    void emptyAnswerOpensEmptyDialog();
    void toastShownBeforeAListStaysOnTop();
    void closingTheDialog_data();
    void closingTheDialog();
    void menuItemsFollowTheRecord_data();
    void menuItemsFollowTheRecord();
    void statusMenusTakeTheTable_data();
    void statusMenusTakeTheTable();
    void statusRecoloursOnceAccepted_data();
    void statusRecoloursOnceAccepted();
    void cancelAsksFirst();
    void unreadableColourFallsBack();
    void textsFollowTheAccountType_data();
    void textsFollowTheAccountType();
    void contactItemsLaunch();
    void rowTapClosesTheDialog();
    void tapOnAStackedEntryListsIt_data();
    void tapOnAStackedEntryListsIt();
    void longListScrollsInsideTheWindow();

    // Waiting list
    void waitingListRows();
    void waitingListMenuItems_data();
    void waitingListMenuItems();
    void deletingBlanksTheRow();
    void textFirstThenStatus_data();
    void textFirstThenStatus();
    void webTextNotSentKeepsTheStatus_data();
    void webTextNotSentKeepsTheStatus();
    void cancelledRowIsBroughtBack_data();
    void cancelledRowIsBroughtBack();
    void deletionToast_data();
    void deletionToast();

    // Client picker
    void pickerSearchesOnEnterOnly();
    void pickerClearButton();
    void pickerNoteLabels_data();
    void pickerNoteLabels();
    void pickerMenuItems_data();
    void pickerMenuItems();
    void choosingARowShowsItsBar();
    void appBarButtonOpensThePicker();
    void swipingTheBarKeepsTheChoice();
    void lateAnswerAfterThePickerClosed();
    void failedSearchKeepsTheRows();

    // The editors the three dialogs open
    void dialogEditors_data();
    void dialogEditors();

    void screenshots();

private:
    // Opens the main calendar signed in with the given account type. The type decides how texts go
    // out (see textsFollowTheAccountType). Returns nullptr if the screen never reaches its ready
    // state.
    MainCalendar *openScreen(const QString &typeCompte = QStringLiteral("admin"));
    // Cans the by-ids answer with the rows, fills the stacked-entry list for those ids, and gives
    // back the dialog once it exists, or nullptr after 5 s.
    ListDialog *openStack(MainCalendar *screen, int mode, const QList<QJsonObject> &rows);
    ListDialog *openWaitingList(MainCalendar *screen, const QList<QJsonObject> &rows);
    ListDialog *openPickerWith(MainCalendar *screen, const QList<QJsonObject> &rows);

    // Shared across all tests. init re-registers the default answers, and a test overrides only
    // the endpoint it studies.
    ScriptedResponder m_responder;
    // Its launched and asked lists are emptied in init, so every count of launched links starts
    // from zero.
    RecordingUrlLauncher m_launcher;
    // Built in init and deleted in cleanup, so each test gets a new window and a new screen.
    Navigator *m_nav = nullptr;
    // Set by the calendarLoadRequested signal. It is one of the two ways openScreen's ready check
    // can see that a calendar load started.
    bool m_loadRequested = false;
    QStringList m_editors; // the editors asked for (describeEditorRequest)
};

void TestListDialogs::initTestCase()
{
    QVERIFY(m_responder.start());
    UrlLauncher::setInstance(&m_launcher);
}

// Before each test: resets the sent-text record, re-registers the startup answers, and sets
// success defaults for the three action endpoints. Tests assert on failures only where they ask
// for them.
void TestListDialogs::init()
{
    SentTexts::forgetAll();
    StartupAnswers answers;
    // The session answer depends on the account type, so openScreen cans it instead.
    answers.session.reset(); // given as each test opens the screen
    answers.param = kParamJson;
    answers.statut = kStatuses;
    answers.groomers = R"([{"idToiletteur":"1","prenomToiletteur":"Sophie"},)"
                       R"({"idToiletteur":"2","prenomToiletteur":"Mélanie"}])";
    answers.reminders = "[]";
    // Registers the startup answers. The two groomers here ("1" and "2") are the names the editor
    // descriptions list before "Tous".
    serveStartup(m_responder, answers);
    m_launcher.launched.clear();
    m_launcher.asked.clear();
    // Success defaults: a status change, a web text or a waiting-list deletion succeeds unless the
    // test cans something else.
    m_responder.answer(kStatusChange, CannedAnswer::text("succes"));
    m_responder.answer(kSendSms, CannedAnswer::text("succes"));
    m_responder.answer(kDeleteAttente, CannedAnswer::text("succes"));
    clearCommonStore();
    // Fixed 1000 by 760 window. Tests that study layout resize it before opening the screen,
    // because dialog width follows the window width.
    m_nav = showNavigator(QSize(1000, 760));
    // Geometry, focus and visibility checks only make sense once the window is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_nav));
    // Per-test state: the load flag and the recorded editor requests start empty so one test's
    // signals never reach the next.
    m_loadRequested = false;
    m_editors.clear();
}

void TestListDialogs::cleanup()
{
    // Deleting the navigator ends the test's window. Setting the pointer to null keeps a stale
    // pointer from outliving it.
    delete m_nav;
    m_nav = nullptr;
    // Undoes any Platform::setCurrent made by a test, so platform-dependent link behaviour does
    // not carry over.
    Platform::reset();
}

MainCalendar *TestListDialogs::openScreen(const QString &typeCompte)
{
    // The session answer is split on '~'. The account type is its fifth field and NEWKEY its last.
    // Tests later expect NEWKEY as the key of picker searches, while stacked-list and waiting-list
    // requests still send OLDKEY, the key passed to openMainCalendar here.
    m_responder.answer(kSession, CannedAnswer::text("valide~1~x~2~" + typeCompte.toUtf8() + "~NEWKEY"));
    MainCalendar *screen = openMainCalendar(
        m_nav, QStringLiteral("OLDKEY"),
        [this](const MainCalendarState &s) {
            // Ready means: all three statuses loaded, parameters parsed, a non-empty employee
            // list, and a calendar load seen either as the signal or as a recorded load request.
            return s.statuses.size() == 3 && s.paramApp.has_value() && !s.employeeLists.ids.isEmpty()
                && (m_loadRequested || !m_responder.requestsFor(kLoad).isEmpty());
        },
        [this](MainCalendar *screen) {
            // The setup callback connects before the test acts. m_editors collects one
            // describeEditorRequest string per editor the screen asks to open, which dialogEditors
            // compares with its expected text.
            connect(screen, &MainCalendar::calendarLoadRequested, this, [this] { m_loadRequested = true; });
            connect(screen, &MainCalendar::editorRequested, this,
                    [this](const EditorRequest &request) { m_editors.append(describeEditorRequest(request)); });
        });
    if (!screen)
        return nullptr;
    (void)QTest::qWaitFor([&] { return !screen->state().calendarLoadFlags.loading; }, 3000);
    // The calendar as the user finds it once loaded: no overlay.
    screen->state().calendarLoadFlags.overlay = false;
    // The redraw makes the cleared overlay flag show on screen before the test starts looking at
    // overlays.
    screen->redraw();
    return screen;
}

ListDialog *TestListDialogs::openStack(MainCalendar *screen, int mode, const QList<QJsonObject> &rows)
{
    // The ids string is the joined idCaseHoraire values, each followed by ';'. For rows 13, 11 and
    // 12 it is "13;11;12;", which groupEntryRows checks against the request.
    m_responder.answer(kByIds, CannedAnswer::json(jsonArray(rows)));
    QString ids;
    for (const QJsonObject &row : rows)
        ids += row.value("idCaseHoraire").toString() + ';';
    // The date matches the fixture's dateJour and appears under the title. The mode picks the
    // title (see groupEntryRows_data).
    screen->stackedList().fillListCaseHoraireDialog(ids, QStringLiteral("2024-05-14"), mode);
    (void)QTest::qWaitFor([&] { return screen->stackedList().listDialog() != nullptr; }, 5000);
    return screen->stackedList().listDialog();
}

ListDialog *TestListDialogs::openWaitingList(MainCalendar *screen, const QList<QJsonObject> &rows)
{
    // The slot is fixed at 10:30 on the fixture date. The booking editor is expected with
    // "at=2024-05-14 10:30".
    m_responder.answer(kAttente, CannedAnswer::json(jsonArray(rows)));
    screen->waitingList().fillListAttenteDialog(QDateTime(QDate(2024, 5, 14), QTime(10, 30)));
    (void)QTest::qWaitFor([&] { return screen->stackedList().listDialog() != nullptr; }, 5000);
    return screen->stackedList().listDialog();
}

ListDialog *TestListDialogs::openPickerWith(MainCalendar *screen, const QList<QJsonObject> &rows)
{
    m_responder.answer(kAnimalClient, CannedAnswer::json(jsonArray(rows)));
    // The title passed here does not decide what is shown: pickerSearchesOnEnterOnly passes
    // another title and still expects "Sélectionner un client".
    screen->picker().openListClientPage(screen, QStringLiteral("Sélectionner un client"));
    ListDialog *picker = screen->picker().clientPicker();
    if (!picker)
        return nullptr;
    auto *field = picker->findChild<QLineEdit *>(QStringLiteral("clientPickerSearch"));
    // Typing alone sends no search (pickerSearchesOnEnterOnly). Return is what submits "trem".
    QTest::keyClicks(field, QStringLiteral("trem"));
    QTest::keyClick(field, Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return tilesOf(picker).size() == rows.size() && !screen->state().calendarLoadFlags.overlay; },
                    5000);
    // The wait ends once the tile count matches the rows and the busy overlay is cleared. On
    // time-out the picker is still returned, and the caller's own checks fail on the counts.
    return picker;
}

// ---- Appointments of a stacked entry ----------------------------------------

void TestListDialogs::groupEntryRows_data()
{
    // Each row opens the same three records in one mode and expects the title built from that mode
    // and the date.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("phoneLine");
    // The "group" row passes 777 and expects "RDV" with no phone line in the first text.
    QTest::newRow("group") << 777 << QStringLiteral("RDV\n2024-05-14") << false;
    // The "cancellations" row passes 888 and expects "Annulation" plus the cell number as a third
    // line of the first text.
    QTest::newRow("cancellations") << 888 << QStringLiteral("Annulation\n2024-05-14") << true;
}

void TestListDialogs::groupEntryRows()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(bool, phoneLine);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The service's order, not the ids' order.
    ListDialog *dialog = openStack(screen, mode,
                                   {appointment("13", "Zoé", "Pixel"), appointment("11", "Éloïse", "Biscotte"),
                                    appointment("12", "Marc", "Rex")});
    QVERIFY(dialog);
    // The request carries exactly two fields, in this order: the key and the ids string built by
    // openStack.
    const RecordedRequest request = m_responder.requestsFor(kByIds).first();
    QCOMPARE(request.fieldNames(), (QStringList{"license", "ids"}));
    QCOMPARE(request.field("license"), QStringLiteral("OLDKEY")); // the key the screen was opened with
    QCOMPARE(request.field("ids"), QStringLiteral("13;11;12;"));
    QCOMPARE(dialog->titleLabel()->text(), title);
    // Opening the dialog clears the busy overlay the load had set.
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    const QList<ListTile *> tiles = tilesOf(dialog);
    QCOMPARE(tiles.size(), 3);
    QCOMPARE(rowHeads(dialog), (QStringList{"Zoé Tremblay", "Éloïse Tremblay", "Marc Tremblay"}));
    // The second row's first text: full name, then animal, breed and codeDisplay. The second text
    // is the time range from 9.5 to 11 ("09:30-11:00") over the trimmed note.
    QStringList titleLines{"Éloïse Tremblay", "Biscotte (Caniche) [BN]"};
    if (phoneLine)
        titleLines.append("819-555-1234");
    QCOMPARE(tiles.at(1)->texts(), (QStringList{titleLines.join('\n'), "09:30-11:00\nNerveux"}));
    auto *avatar = qobject_cast<ListAvatar *>(tiles.at(1)->leading());
    QVERIFY(avatar);
    // The letter follows codeSoins, which is "Bain" here. unreadableColourFallsBack shows that an
    // empty care code gives no letter.
    QCOMPARE(avatar->letter(), QStringLiteral("B"));
    // The record's couleur "#2196F3" is expected as the same colour, fully opaque.
    QCOMPARE(avatar->color(), QColor(0xFF2196F3));
    QCOMPARE(avatar->toolTip(), QStringLiteral("Afficher menu"));
    // Both the leading avatar and the trailing button carry this tooltip because each opens a
    // menu: status on the left, contact on the right.
    QCOMPARE(tiles.at(1)->trailing()->toolTip(), QStringLiteral("Afficher menu"));
    // The screen keeps one row of state for each record answered.
    QCOMPARE(screen->state().listDialogRows.size(), 3);
}

void TestListDialogs::failedLoadOpensNothing_data()
{
    // Four ways a load can fail: a non-200 status even with good rows, a 200 with an error text, a
    // number where a string value is expected, and a connection that gives no readable answer
    // (status 0 in the table).
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("status 500 with records") << 500 << jsonArray({appointment("11", "Éloïse", "Biscotte")});
    QTest::newRow("error text") << 200 << QByteArray("error: licence");
    QTest::newRow("a number as a value") << 200 << QByteArray(R"([{"idCaseHoraire":11}])");
    QTest::newRow("no answer") << 0 << QByteArray();
}

void TestListDialogs::failedLoadOpensNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Status 0 picks the answer with no readable reply, and "cut" is passed as its reason. Any
    // other status cans the body with that status.
    m_responder.answer(kByIds, status == 0 ? CannedAnswer::withoutReadableAnswer(QStringLiteral("cut"))
                                           : CannedAnswer::json(body, status));
    screen->stackedList().fillListCaseHoraireDialog(QStringLiteral("11;"), QStringLiteral("2024-05-14"), 777);
    // The overlay flag is raised as soon as the fill is called, before any answer arrives.
    QVERIFY(screen->state().calendarLoadFlags.overlay);
    QVERIFY(screen->calendarOverlay()->isActive()); // shown at once
    // Once the failure is handled the overlay is gone and no list dialog exists.
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QVERIFY(!screen->calendarOverlay()->isActive());
    QVERIFY(!screen->stackedList().listDialog());
    // Nothing opens but the failure alert, which says why and waits for "OK".
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav->window(),
                                          QString::fromUtf8("La liste des rendez-vous n'a pas pu être chargée."), true,
                                          &why),
             qPrintable(why));
    // The failure alert is not among OverlayDialog::openDialogs, so this checks that no list or
    // confirmation was left behind.
    QVERIFY(OverlayDialog::openDialogs(m_nav->window()).isEmpty());
}

void TestListDialogs::toastShownBeforeAListStaysOnTop()
{
    // A toast already on the screen when a list opens is the outcome of what
    // came before: the list opening over it does not hide it.
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The toast goes up before the list is filled, and the test waits until it is on top.
    textToast(m_nav->window(), QStringLiteral("avant la liste"));
    QTRY_VERIFY(toastOnTop(m_nav->window(), QStringLiteral("avant la liste")));
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog && dialog->isOpen());
    // After the list opens, the earlier toast is still expected on top.
    QVERIFY(toastOnTop(m_nav->window(), QStringLiteral("avant la liste")));
}

void TestListDialogs::emptyAnswerOpensEmptyDialog()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // An empty array is a success, not a failure: the dialog opens with no tiles and still shows
    // the mode's title.
    ListDialog *dialog = openStack(screen, 888, {});
    QVERIFY(dialog);
    QVERIFY(tilesOf(dialog).isEmpty());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Annulation\n2024-05-14"));
}

void TestListDialogs::closingTheDialog_data()
{
    // Three ways to close. Only the "fermer" button is expected to clear an overlay raised while
    // the dialog was open.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("clearsOverlay");
    QTest::newRow("fermer") << QStringLiteral("fermer") << true;
    QTest::newRow("close icon") << QStringLiteral("icon") << false;
    QTest::newRow("tap outside") << QStringLiteral("outside") << false;
}

void TestListDialogs::closingTheDialog()
{
    QFETCH(QString, how);
    QFETCH(bool, clearsOverlay);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog);
    // Something set the overlay meanwhile: only "fermer" clears it.
    screen->state().calendarLoadFlags.overlay = true;
    if (how == QLatin1String("fermer")) {
        QPushButton *fermer = dialogButton(dialog, QStringLiteral("fermer"));
        QVERIFY(fermer);
        QTest::mouseClick(fermer, Qt::LeftButton);
    } else if (how == QLatin1String("icon")) {
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    } else {
        // (5, 5) in dialog coordinates is a corner of the backdrop, away from the card, so this
        // click lands outside the list.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    }
    QTRY_VERIFY(!screen->stackedList().listDialog());
    // The flag is compared negated: true means it was cleared. The table expects that only for
    // "fermer".
    QCOMPARE(!screen->state().calendarLoadFlags.overlay, clearsOverlay);
    // A later redraw request of the closed dialog does nothing.
    if (screen->state().listDialogRedraw)
        screen->state().listDialogRedraw();
    QVERIFY(!screen->stackedList().listDialog());
}

void TestListDialogs::menuItemsFollowTheRecord_data()
{
    QTest::addColumn<QString>("telCell");
    QTest::addColumn<QString>("courriel");
    QTest::addColumn<QString>("adresseDep");
    // When false, the row removes the three keys entirely instead of sending empty strings. A
    // missing key must disable the same items as an empty one.
    QTest::addColumn<bool>("hasCellKey"); // the key is there at all
    QTest::newRow("everything") << "8195551234" << "e@example.ca" << "12 rue Principale" << true;
    QTest::newRow("no cell number") << "" << "e@example.ca" << "12 rue Principale" << true;
    QTest::newRow("no e-mail") << "8195551234" << "" << "12 rue Principale" << true;
    QTest::newRow("no address") << "8195551234" << "e@example.ca" << "" << true;
    QTest::newRow("nothing, keys missing") << "" << "" << "" << false;
}

void TestListDialogs::menuItemsFollowTheRecord()
{
    QFETCH(QString, telCell);
    QFETCH(QString, courriel);
    QFETCH(QString, adresseDep);
    QFETCH(bool, hasCellKey);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QJsonObject record = appointment("11", "Éloïse", "Biscotte");
    record["telCell"] = telCell;
    record["courriel"] = courriel;
    record["adresseDep"] = adresseDep;
    if (!hasCellKey) {
        record.remove("telCell");
        record.remove("courriel");
        record.remove("adresseDep");
    }
    ListDialog *dialog = openStack(screen, 777, {record});
    QVERIFY(dialog);
    ListTile *tile = tilesOf(dialog).first();

    // The leading avatar opens the status menu: eight items in a fixed order.
    QMenu *status = openMenu(qobject_cast<QAbstractButton *>(tile->leading()));
    QVERIFY(status);
    QStringList labels;
    for (QAction *action : status->actions())
        labels.append(action->text());
    QCOMPARE(labels, (QStringList{"Confirmer", "Annuler", "Sms conf.", "Client arrivé", "No show", "Inscrit",
                                  "Msg laissé", "Soins terminés"}));
    for (QAction *action : status->actions()) {
        // Of the status items, only the two that send a text depend on the cell number. Every
        // other one stays enabled.
        const bool needsCell = action->text() == "Sms conf." || action->text() == "Soins terminés";
        QCOMPARE(action->isEnabled(), needsCell ? !telCell.isEmpty() : true);
    }
    status->hide();

    // The trailing button opens the contact menu. Here it ends with "Envoyer reçu", which the
    // waiting-list menu replaces with "SUPPRIMER".
    QMenu *contact = openMenu(qobject_cast<QAbstractButton *>(tile->trailing()));
    QVERIFY(contact);
    labels.clear();
    for (QAction *action : contact->actions())
        labels.append(action->text());
    QCOMPARE(labels, (QStringList{"Appeler", "SMS", "courriel", "Itinéraire", "Client", "Fiche animal",
                                  "Envoyer reçu"}));
    // "Appeler" stays enabled even with no cell number; the record still holds its "tel" value.
    // Only SMS, e-mail and route follow their own fields.
    QCOMPARE(actionOf(contact, "Appeler")->isEnabled(), true);
    QCOMPARE(actionOf(contact, "SMS")->isEnabled(), !telCell.isEmpty());
    QCOMPARE(actionOf(contact, "courriel")->isEnabled(), !courriel.isEmpty());
    QCOMPARE(actionOf(contact, "Itinéraire")->isEnabled(), !adresseDep.isEmpty());
    QCOMPARE(actionOf(contact, "Client")->isEnabled(), true);
    QCOMPARE(actionOf(contact, "Fiche animal")->isEnabled(), true);
    QCOMPARE(actionOf(contact, "Envoyer reçu")->isEnabled(), true);
    contact->hide();
}

namespace {

// The picture of an icon, to compare what a menu shows with the table's glyph.
QImage iconImage(const QIcon &icon)
{
    // Both icons are drawn at 24 by 24 and converted to one pixel format, so an icon from a menu
    // and one built from the table compare pixel for pixel.
    return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const StatusMenuItem *tableItem(const QString &key)
{
    // Linear search of the status table by key. Gives nullptr for an unknown key, which the test
    // reports with that key.
    for (const StatusMenuItem &item : StatusMenu::all) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

} // namespace

void TestListDialogs::statusMenusTakeTheTable_data()
{
    QTest::addColumn<QString>("menu");
    // The menu column names the menu under test. keys lists, by table key, every table item that
    // menu must offer, with the same glyph.
    QTest::addColumn<QStringList>("keys"); // the table's items the menu offers, by key
    // The eight status keys shared by several menus, in the order of the stacked status menu's
    // labels.
    const QStringList eight{"confirmer", "annuler",  "smsConfirmation", "clientArrive",
                            "noShow",    "inscrit",  "msgLaisse",       "soinsTermines"};
    // The calendar's appointment menu offers the eight plus "recu". Its group menu offers only
    // four of them.
    QTest::newRow("calendar: appointment") << "calendar appointment" << (eight + QStringList{"recu"});
    QTest::newRow("calendar: group") << "calendar group"
                                     << QStringList{"confirmer", "annuler", "clientArrive", "inscrit"};
    QTest::newRow("calendar: client group") << "calendar client group" << eight;
    QTest::newRow("stacked entry: status") << "stacked status" << eight;
    // The stacked contact menu takes one item from the table, "recu", shown as "Envoyer reçu".
    QTest::newRow("stacked entry: contact") << "stacked contact" << QStringList{"recu"};
    QTest::newRow("client editor: leading") << "client leading" << eight;
    QTest::newRow("client editor: trailing")
        << "client trailing"
        << QStringList{"confirmer", "annuler", "smsConfirmation", "msgLaisse", "noShow", "inscrit", "recu"};
}

void TestListDialogs::statusMenusTakeTheTable()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, keys);
    // What the menu shows, by label: its glyph where the menu is made of glyphs,
    // its picture where only the drawn menu holds it.
    QHash<QString, char32_t> glyphs;
    QHash<QString, QImage> pictures;
    // Reads label-to-glyph pairs straight from the calendar's menu layout, with no screen needed.
    const auto layoutGlyphs = [&glyphs](CalendarMenuKind kind) {
        for (const CalendarMenuItemLayout &item : calendarMenuLayout(kind).items)
            glyphs.insert(item.label, item.glyph);
    };
    // Builds the client editor's menu for the fixture appointment and records its label-to-glyph
    // pairs. The dereference expects fromJson to parse the fixture.
    const auto clientGlyphs = [&glyphs](ClientModel::Menu which) {
        const CaseHoraire record = *CaseHoraire::fromJson(appointment("11", "Éloïse", "Biscotte"));
        for (const ClientModel::MenuItem &item : ClientModel::menuItems(which, record))
            glyphs.insert(item.label, item.glyph);
    };
    // Calendar menus use the table's labels as written. The other menus use their one-line form
    // (see the check below).
    bool calendar = false;
    if (menu == "calendar appointment") {
        layoutGlyphs(CalendarMenuKind::Appointment);
        calendar = true;
    } else if (menu == "calendar group") {
        layoutGlyphs(CalendarMenuKind::Group);
        calendar = true;
    } else if (menu == "calendar client group") {
        layoutGlyphs(CalendarMenuKind::ClientGroup);
        calendar = true;
    } else if (menu == "client leading") {
        clientGlyphs(ClientModel::Menu::Leading);
    } else if (menu == "client trailing") {
        clientGlyphs(ClientModel::Menu::Trailing);
    } else {
        MainCalendar *screen = openScreen();
        QVERIFY(screen);
        ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
        QVERIFY(dialog);
        ListTile *tile = tilesOf(dialog).first();
        QWidget *button = menu == "stacked status" ? tile->leading() : tile->trailing();
        QMenu *shown = openMenu(qobject_cast<QAbstractButton *>(button));
        QVERIFY(shown);
        for (QAction *action : shown->actions())
            pictures.insert(action->text(), iconImage(action->icon()));
        shown->hide();
    }
    // Each key must be in the table. Its label, in the form this menu uses, must then be present
    // with the table's glyph or with the picture of that glyph.
    for (const QString &key : keys) {
        const StatusMenuItem *item = tableItem(key);
        QVERIFY2(item, qPrintable(key));
        // The calendar's grid shows the labels as written, the list menus on one line.
        const QString label = calendar ? item->label : item->oneLine();
        // No pictures means the menu was read from a layout or a model, so glyph codes are
        // compared directly.
        if (pictures.isEmpty()) {
            QVERIFY2(glyphs.contains(label), qPrintable(label));
            QCOMPARE(uint(glyphs.value(label)), uint(item->glyph));
        } else {
            QVERIFY2(pictures.contains(label), qPrintable(label));
            // The expected picture is the table's glyph drawn in the list's primary colour, so
            // this also checks the colour of the icon.
            const QImage expected = iconImage(glyphIcon(item->glyph, kListPrimary));
            QVERIFY(!expected.isNull()); // the icon font is there: the pictures say something
            QVERIFY2(pictures.value(label) == expected, qPrintable(label));
        }
    }
}

void TestListDialogs::statusRecoloursOnceAccepted_data()
{
    // Columns: the menu item chosen, the status code it must send, the status table to load, and
    // the colour the row should take once accepted.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Confirmer") << "Confirmer" << "3" << kStatuses << QColor(0xFF4CAF50);
    // "No show" sends "4", which has no entry in kStatuses, so the row takes the first status's
    // colour.
    QTest::newRow("a code without status takes the first") << "No show" << "4" << kStatuses << QColor(0xFF2196F3);
    // With no statuses, the colour the record came with is kept. Note that the expected colour is
    // worked out below from the empty table, not read from this column.
    QTest::newRow("no statuses keeps the colour") << "Confirmer" << "3" << QByteArray("[]") << QColor(0xFF2196F3);
}

void TestListDialogs::statusRecoloursOnceAccepted()
{
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QByteArray, statuses);
    QFETCH(QColor, colour);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Replaces the loaded statuses with this row's table. "[]" leaves it empty.
    screen->state().statuses.clear();
    if (statuses != "[]") {
        for (const QJsonValue &value : QJsonDocument::fromJson(statuses).array())
            screen->state().statuses.append(*StatutInfo::fromJson(value.toObject()));
    }
    // A held answer keeps the request unanswered until release(), so the test can look at the row
    // while the change is in flight.
    CannedAnswer held = CannedAnswer::text("succes");
    held.held = kStatusChange;
    m_responder.answer(kStatusChange, held);
    // The second row gets its own colour so any change shows, while the first row keeps status "1"
    // blue as a control.
    QJsonObject second = appointment("12", "Marc", "Rex");
    second["couleur"] = "#9C27B0";
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte"), second});
    QVERIFY(dialog);
    QMenu *menu = openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).at(1)->leading()));
    choose(menu, item);
    // The request is out, unanswered: the row shows what the service holds, its
    // colour unchanged.
    QTRY_COMPARE(m_responder.heldCount(kStatusChange), 1);
    const RecordedRequest request = m_responder.requestsFor(kStatusChange).first();
    // The change targets the second row's record, "12", with the item's code.
    QCOMPARE(request.field("idCaseHoraire"), QStringLiteral("12"));
    QCOMPARE(request.field("idStatut"), code);
    QCOMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).at(1)->leading())->color(), QColor(0xFF9C27B0));
    // Accepted, the row takes the colour of its new status.
    QVERIFY(m_responder.release(kStatusChange));
    // With an empty table the record's own purple is kept. Otherwise the colour comes from the
    // status table.
    const QColor expected = statuses == "[]" ? QColor(0xFF9C27B0) : colour;
    // The tile count stays two: the row is redrawn in place, not removed or added.
    QTRY_COMPARE(tilesOf(dialog).size(), 2);
    QTRY_COMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).at(1)->leading())->color(), expected);
    const QList<ListTile *> tiles = tilesOf(dialog);
    QCOMPARE(qobject_cast<ListAvatar *>(tiles.at(1)->leading())->color(), expected);
    // Same place, same texts; the other row is untouched.
    QCOMPARE(rowHeads(dialog), (QStringList{"Éloïse Tremblay", "Marc Tremblay"}));
    QCOMPARE(qobject_cast<ListAvatar *>(tiles.at(0)->leading())->color(), QColor(0xFF2196F3));
    QVERIFY(screen->stackedList().listDialog()); // the dialog stays open
}

void TestListDialogs::cancelAsksFirst()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog);
    // "Annuler" does not send at once. It opens a confirmation on top of the list, so two overlay
    // dialogs are open and the newest is last.
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading())), "Annuler");
    QList<OverlayDialog *> open = OverlayDialog::openDialogs(m_nav->window());
    QCOMPARE(open.size(), 2);
    OverlayDialog *confirm = open.last();
    QCOMPARE(confirm->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("Suppression du RDV"));
    QCOMPARE(confirm->findChild<QLabel *>("dialogMessage")->text(),
             QStringLiteral("Êtes-vous sûr(e) de vouloir supprimer ce RDV?"));
    // "non" closes only the confirmation. No request goes out and the row keeps its colour.
    QTest::mouseClick(dialogButton(confirm, "non"), Qt::LeftButton);
    QTRY_COMPARE(OverlayDialog::openDialogs(m_nav->window()).size(), 1);
    QCOMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).first()->leading())->color(), QColor(0xFF2196F3));
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading())), "Annuler");
    confirm = OverlayDialog::openDialogs(m_nav->window()).last();
    // Confirming sends the change with code "99", which kStatuses lists as the cancellation.
    QTest::mouseClick(dialogButton(confirm, "SUPPRIMER"), Qt::LeftButton);
    QTRY_COMPARE(m_responder.requestsFor(kStatusChange).size(), 1);
    QCOMPARE(m_responder.requestsFor(kStatusChange).first().field("idStatut"), QStringLiteral("99"));
    // The cancelled appointment stays, in the colour of "99".
    QTRY_COMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).first()->leading())->color(), QColor(0xFFF44336));
    // The row is recoloured, not removed: still one tile.
    QCOMPARE(tilesOf(dialog).size(), 1);
}

void TestListDialogs::unreadableColourFallsBack()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QJsonObject bad = appointment("11", "Éloïse", "Biscotte");
    // "rouge" is not a colour the row can read, and the second record has no couleur at all.
    bad["couleur"] = "rouge";
    // An empty care code is expected to give an avatar with no letter.
    bad["codeSoins"] = "";
    QJsonObject missing = appointment("12", "Marc", "Rex");
    missing.remove("couleur");
    ListDialog *dialog = openStack(screen, 777, {bad, missing});
    QVERIFY(dialog);
    const QList<ListTile *> tiles = tilesOf(dialog);
    QCOMPARE(tiles.size(), 2);
    for (ListTile *tile : tiles) {
        auto *avatar = qobject_cast<ListAvatar *>(tile->leading());
        // Both rows must end with a valid, fully opaque colour. The exact fallback colour is not
        // fixed by this test.
        QVERIFY(avatar->color().isValid());
        QCOMPARE(avatar->color().alpha(), 255);
    }
    QCOMPARE(qobject_cast<ListAvatar *>(tiles.at(0)->leading())->letter(), QString()); // no care code, no letter
}

void TestListDialogs::textsFollowTheAccountType_data()
{
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    // Web text type expected in the insertSendSms request, or empty when the account sends from
    // the device instead.
    QTest::addColumn<QString>("smsType"); // "" when the device sends it
    QTest::addColumn<QString>("deviceText");
    // admin with "Sms conf.": status "2" and a web text of type "1". user with "Soins terminés":
    // status "8" and type "7".
    QTest::newRow("admin confirmation") << "admin" << "Sms conf." << "2" << "1" << "";
    QTest::newRow("user care finished") << "user" << "Soins terminés" << "8" << "7" << "";
    // autonome sends no web text. The device link's body is the template filled with the animal's
    // name and the appointment's date and time.
    QTest::newRow("autonome confirmation")
        << "autonome" << "Sms conf." << "2" << "" << QStringLiteral("Bonjour, Biscotte a RDV mardi, 14 mai 09:30.");
    QTest::newRow("autonome care finished")
        << "autonome" << "Soins terminés" << "8" << "" << QStringLiteral("Biscotte est prêt!");
}

void TestListDialogs::textsFollowTheAccountType()
{
    QFETCH(QString, typeCompte);
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QString, smsType);
    QFETCH(QString, deviceText);
    MainCalendar *screen = openScreen(typeCompte);
    QVERIFY(screen);
    // On Android the sms: link carries the text as its body, which is what the autonome rows read
    // back.
    Platform::setCurrent(PlatformKind::Android); // the device link carries its text there
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog);
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading())), item);
    // In every row the status request goes out, with the item's code.
    QTRY_COMPARE(m_responder.requestsFor(kStatusChange).size(), 1);
    QCOMPARE(m_responder.requestsFor(kStatusChange).first().field("idStatut"), code);
    if (smsType.isEmpty()) {
        QTRY_COMPARE(m_launcher.launched.size(), 1);
        const QUrl link = m_launcher.launched.first();
        QCOMPARE(link.scheme(), QStringLiteral("sms"));
        // The body is read fully decoded, so the accents and the comma in the expected text
        // compare as shown.
        QCOMPARE(QUrlQuery(link).queryItemValue("body", QUrl::FullyDecoded), deviceText);
        // Lets any work queued by the status answer run before checking that no web text went out
        // as well.
        QCoreApplication::processEvents(); // what the status's answer posted has run
        QVERIFY(m_responder.requestsFor(kSendSms).isEmpty());
    } else {
        // Web path: one insertSendSms request with the row's type, for record "11", and no device
        // link.
        QTRY_COMPARE(m_responder.requestsFor(kSendSms).size(), 1);
        QCOMPARE(m_responder.requestsFor(kSendSms).first().field("type"), smsType);
        QCOMPARE(m_responder.requestsFor(kSendSms).first().field("idCaseHoraire"), QStringLiteral("11"));
        QVERIFY(m_launcher.launched.isEmpty());
    }
    // Sending a text from the status menu leaves the list open.
    QVERIFY(screen->stackedList().listDialog()); // the dialog stays open
}

void TestListDialogs::textFirstThenStatus_data()
{
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("item");
    // False resets the app parameters once the dialog is open, so no message template exists to
    // build the text from.
    QTest::addColumn<bool>("parameters");
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<bool>("statusSent");
    QTest::addColumn<QString>("toast"); // told in an alert that waits for "OK"
    // The expected alerts: one when the text cannot be built, another when the platform has no SMS
    // link.
    const QString unavailable = kMessageUnavailable;
    const QString noLink = QString::fromUtf8(kNoDeviceLinkText);
    QTest::newRow("web text cannot be made") << "admin" << "Sms conf." << false << PlatformKind::Android << false
                                             << unavailable;
    QTest::newRow("device text cannot be made") << "autonome" << "Soins terminés" << false << PlatformKind::Android
                                                << false << unavailable;
    // No text left this computer: no status says that one did.
    QTest::newRow("autonome on Windows") << "autonome" << "Sms conf." << true << PlatformKind::Windows << false
                                         << noLink;
    QTest::newRow("autonome on Linux") << "autonome" << "Soins terminés" << true << PlatformKind::Linux << false
                                       << noLink;
}

void TestListDialogs::textFirstThenStatus()
{
    // "2" and "8" go out only once their text went out; where the platform has no
    // SMS link the screen says no text left this computer and sends no status.
    QFETCH(QString, typeCompte);
    QFETCH(QString, item);
    QFETCH(bool, parameters);
    QFETCH(PlatformKind, platform);
    QFETCH(bool, statusSent);
    QFETCH(QString, toast);
    MainCalendar *screen = openScreen(typeCompte);
    QVERIFY(screen);
    Platform::setCurrent(platform);
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog);
    // The parameters are dropped after the dialog opened, so only building the text fails, not the
    // list.
    if (!parameters)
        screen->state().paramApp.reset();
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading())), item);
    // Exactly one alert, with the row's text.
    QTRY_COMPARE(failureAlertTexts(m_nav->window()), QStringList{toast});
    // Lets anything posted by the outcome run, so a late status or text request would be recorded
    // before the counts below.
    QCoreApplication::processEvents(); // what the outcome posted has run
    // No row expects a status. A text that could not be made or sent means no "2" or "8" goes out.
    QCOMPARE(m_responder.requestsFor(kStatusChange).size(), statusSent ? 1 : 0);
    QVERIFY(m_responder.requestsFor(kSendSms).isEmpty());
    // Neither a web text nor a device link was attempted.
    QVERIFY(m_launcher.launched.isEmpty());
}

void TestListDialogs::webTextNotSentKeepsTheStatus_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::newRow("Sms conf.") << "Sms conf." << "2";
    QTest::newRow("Soins terminés") << "Soins terminés" << "8";
}

void TestListDialogs::webTextNotSentKeepsTheStatus()
{
    QFETCH(QString, item);
    QFETCH(QString, code);
    MainCalendar *screen = openScreen(QStringLiteral("admin"));
    QVERIFY(screen);
    // The refusal body starts with "error:", and the answer is held so the test can look at the
    // moment before it.
    CannedAnswer refused = CannedAnswer::text("error: SMS refusé");
    refused.held = kSendSms;
    m_responder.answer(kSendSms, refused);
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog);
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading())), item);
    // While the text's answer is held, the row keeps its status and colour.
    QTRY_COMPARE(m_responder.heldCount(kSendSms), 1);
    QVERIFY(m_responder.requestsFor(kStatusChange).isEmpty());
    QCOMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).first()->leading())->color(), QColor(0xFF2196F3));
    QVERIFY(m_responder.release(kSendSms));
    // The alert names the client and repeats the service's body after a colon.
    const QString notSent = QString::fromUtf8("Le message texte à Éloïse Tremblay n'a pas été envoyé : error: SMS refusé");
    if (code == QLatin1String("2")) {
        // "Sms conf." says that the text went: it waits for the text.
        QTRY_COMPARE(failureAlertTexts(m_nav->window()), QStringList{notSent});
        // All service traffic has ended, and still no status was sent for "2".
        QVERIFY(serviceRequestsSettle());
        QVERIFY(m_responder.requestsFor(kStatusChange).isEmpty());
        QCOMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).first()->leading())->color(), QColor(0xFF2196F3));
    } else {
        // The care is finished whatever became of its text: "8" goes, and the
        // text that did not go is said.
        QTRY_COMPARE(m_responder.requestsFor(kStatusChange).size(), 1);
        QCOMPARE(m_responder.requestsFor(kStatusChange).first().field("idStatut"), code);
        QTRY_COMPARE(failureAlertTexts(m_nav->window()),
                     QStringList{QString::fromUtf8("Le soin est marqué terminé, mais le message texte à Éloïse "
                                                   "Tremblay n'a pas été envoyé : error: SMS refusé")});
        // The "8" row ends here. Only "2" goes on to the retry below.
        return;
    }
    // Accepted, the status follows the text.
    m_responder.answer(kSendSms, CannedAnswer::text("succes"));
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading())), item);
    QTRY_COMPARE(m_responder.requestsFor(kStatusChange).size(), 1);
    QCOMPARE(m_responder.requestsFor(kStatusChange).first().field("idStatut"), code);
}

void TestListDialogs::contactItemsLaunch()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // On macOS, telephone and SMS links open, so the first two items are expected to launch.
    Platform::setCurrent(PlatformKind::MacOS); // telephone and SMS links open there
    // The route item builds its link from this map app setting. The check below only needs the
    // app's name, in lower case, inside the URL.
    screen->state().mapApp = QStringLiteral("Waze");
    ListDialog *dialog = openStack(screen, 888, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog);
    auto *more = qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->trailing());
    // Each choice hides the menu, so the menu is opened again for every item.
    for (const char *item : {"Appeler", "SMS", "courriel", "Itinéraire"})
        choose(openMenu(more), QString::fromUtf8(item));
    // Four links in the order chosen: tel, sms, mailto, then the route.
    QCOMPARE(m_launcher.launched.size(), 4);
    QCOMPARE(m_launcher.launched.at(0).scheme(), QStringLiteral("tel"));
    QCOMPARE(m_launcher.launched.at(1).scheme(), QStringLiteral("sms"));
    QCOMPARE(m_launcher.launched.at(2).scheme(), QStringLiteral("mailto"));
    // The mailto path is the record's e-mail, and the body greets the client by first name.
    QCOMPARE(m_launcher.launched.at(2).path(), QStringLiteral("eloise@example.ca"));
    QCOMPARE(QUrlQuery(m_launcher.launched.at(2)).queryItemValue("body", QUrl::FullyDecoded),
             QStringLiteral("Bonjour Éloïse"));
    QVERIFY(m_launcher.launched.at(3).toString().contains(QStringLiteral("waze")));
    QVERIFY(screen->stackedList().listDialog()); // the contact items leave it open
    // "Client" closes it before its editor opens.
    choose(openMenu(more), QStringLiteral("Client"));
    QTRY_VERIFY(!screen->stackedList().listDialog());
}

void TestListDialogs::rowTapClosesTheDialog()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    ListDialog *dialog = openStack(screen, 777, {appointment("11", "Éloïse", "Biscotte")});
    QVERIFY(dialog);
    // The overlay is raised after the dialog opened, to check that a row tap clears it.
    screen->state().calendarLoadFlags.overlay = true;
    ListTile *tile = tilesOf(dialog).first();
    // The point is the tile's middle at 8 pixels down, on its first line and away from the avatar
    // and menu buttons at either end.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 8));
    QTRY_VERIFY(!screen->stackedList().listDialog());
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    QVERIFY(!screen->calendarOverlay()->isActive());
}

void TestListDialogs::tapOnAStackedEntryListsIt_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("title");
    // Each typeCase value is tapped as a stacked entry. The first two expect the "RDV" title and
    // the last one "Annulation".
    QTest::newRow("group") << "-2000" << "RDV\n2024-05-14";
    QTest::newRow("client group") << "-2001" << "RDV\n2024-05-14";
    QTest::newRow("cancellations") << "-1000" << "Annulation\n2024-05-14";
}

void TestListDialogs::tapOnAStackedEntryListsIt()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, title);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kByIds, CannedAnswer::json(jsonArray({appointment("11", "Éloïse", "Biscotte"),
                                                             appointment("12", "Marc", "Rex")})));
    // An entry built by hand, carrying the ids string the list must request and the span 9:30 to
    // 11:00.
    CalendarCaseHoraire entry;
    entry.typeCase = typeCase;
    entry.idCaseHoraire = QStringLiteral("11;12;");
    entry.from = QDateTime(QDate(2024, 5, 14), QTime(9, 30));
    entry.to = QDateTime(QDate(2024, 5, 14), QTime(11, 0));
    // Every tap on a stacked entry lists it, the second one too.
    for (int tap = 0; tap < 2; ++tap) {
        screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entry), QStringLiteral("2"));
        QTRY_VERIFY(screen->stackedList().listDialog());
        QCOMPARE(screen->stackedList().listDialog()->titleLabel()->text(), title);
        QCOMPARE(tilesOf(screen->stackedList().listDialog()).size(), 2);
        QCOMPARE(m_responder.requestsFor(kByIds).last().field("ids"), QStringLiteral("11;12;"));
        // The tapped entry is kept as pressedEntry, with its start time.
        QVERIFY(screen->state().pressedEntry.has_value());
        QCOMPARE(screen->state().pressedEntry->from, entry.from);
        // The list is dismissed between taps, so the second tap has to fetch and open it again.
        screen->stackedList().listDialog()->dismiss();
        QTRY_VERIFY(!screen->stackedList().listDialog());
    }
    // One by-ids request per tap: nothing is reused from the first opening.
    QCOMPARE(m_responder.requestsFor(kByIds).size(), 2);
}

void TestListDialogs::longListScrollsInsideTheWindow()
{
    // A 600-pixel window, so twelve waiting-list rows cannot all fit.
    m_nav->resize(1000, 600);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QList<QJsonObject> entries;
    for (int i = 1; i <= 12; ++i)
        entries.append(attente(QString::number(i), QStringLiteral("Client%1").arg(i), QStringLiteral("Animal%1").arg(i)));
    ListDialog *dialog = openWaitingList(screen, entries);
    QVERIFY(dialog);
    // A positive scroll range means the rows are taller than the visible area.
    QTRY_VERIFY(dialog->scrollArea()->verticalScrollBar()->maximum() > 0);
    // The card itself stays within the window's height; only its content scrolls.
    const QRect card = dialog->card()->geometry();
    QVERIFY(card.top() >= 0);
    QVERIFY(card.bottom() < m_nav->height());
    // "fermer" stays in reach below the rows.
    QPushButton *fermer = dialogButton(dialog, "fermer");
    QVERIFY(fermer->isVisible());
    // The bottom edge of "fermer", mapped into the window, is within the window's height, so the
    // button can be reached without scrolling.
    QVERIFY(fermer->mapTo(m_nav->window(), QPoint(0, fermer->height())).y() <= m_nav->height());
    QTRY_VERIFY(dialog->scrollArea()->verticalScrollBar()->isVisible());
    // The picture is written to the directory given by the build macro.
    QVERIFY(m_nav->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/listDialog-long.png")));
    // The last row can be scrolled to.
    ListTile *last = tilesOf(dialog).last();
    // Scrolling the last row into view must move the scroll bar off zero.
    dialog->scrollArea()->ensureWidgetVisible(last);
    QTRY_VERIFY(dialog->scrollArea()->verticalScrollBar()->value() > 0);
    // Waiting-list rows are numbered from "#1" in order, so the twelfth row reads "#12".
    QCOMPARE(last->texts().first().section('\n', 0, 0), QStringLiteral("#12"));
}

// ---- Waiting list ------------------------------------------------------------

void TestListDialogs::waitingListRows()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QJsonObject blankNotes = attente("8", "Luc", "Filou");
    // A note of blanks, an empty address and a date of year and month only. The expected tile
    // drops the note and the address and keeps "2024-03" as given.
    blankNotes["noteDispo"] = "   ";
    blankNotes["adresse"] = "";
    blankNotes["dateInscription"] = "2024-03";
    ListDialog *dialog = openWaitingList(screen, {attente("7", "Anne", "Moka"), blankNotes});
    QVERIFY(dialog);
    const RecordedRequest request = m_responder.requestsFor(kAttente).first();
    // The waiting-list request sends the key and an empty search.
    QCOMPARE(request.fieldNames(), (QStringList{"license", "search"}));
    QCOMPARE(request.field("license"), QStringLiteral("OLDKEY"));
    QCOMPARE(request.field("search"), QString());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("  Liste\nattente"));
    const QList<ListTile *> tiles = tilesOf(dialog);
    QCOMPARE(tiles.size(), 2);
    // First tile: "#1", then the display code, estimated time ("1.5" gives "01:30") and groomer,
    // then breed with animal, client name and cell number. Next come the date part of
    // dateInscription, the note and the address.
    QCOMPARE(tiles.at(0)->texts(),
             (QStringList{"#1\n[TC] 01:30 - Mélanie\nBichon (Moka)\nAnne Gagnon\n450-555-0000", "2024-03-04",
                          "Le jeudi", "3 rue du Lac"}));
    QCOMPARE(tiles.at(1)->texts(),
             (QStringList{"#2\n[TC] 01:30 - Mélanie\nBichon (Filou)\nLuc Gagnon\n450-555-0000", "2024-03"}));
    // Waiting-list rows have no leading avatar, so no status menu.
    QVERIFY(!tiles.at(0)->leading());
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    // A tap books the entry: the dialog closes.
    QTest::mouseClick(tiles.at(0), Qt::LeftButton, {}, QPoint(tiles.at(0)->width() / 2, 8));
    QTRY_VERIFY(!screen->stackedList().listDialog());
}

void TestListDialogs::waitingListMenuItems_data()
{
    QTest::addColumn<QString>("telCell");
    QTest::addColumn<QString>("courriel");
    QTest::addColumn<QString>("adresse");
    QTest::newRow("everything") << "4505550000" << "a@example.ca" << "3 rue du Lac";
    QTest::newRow("no cell number") << "" << "a@example.ca" << "3 rue du Lac";
    QTest::newRow("no e-mail") << "4505550000" << "" << "3 rue du Lac";
    QTest::newRow("no address") << "4505550000" << "a@example.ca" << "";
}

void TestListDialogs::waitingListMenuItems()
{
    QFETCH(QString, telCell);
    QFETCH(QString, courriel);
    QFETCH(QString, adresse);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QJsonObject entry = attente("7", "Anne", "Moka");
    entry["telCell"] = telCell;
    entry["courriel"] = courriel;
    entry["adresse"] = adresse;
    // The route uses the waiting list's own address, never an appointment's.
    entry["adresseDep"] = "ailleurs";
    ListDialog *dialog = openWaitingList(screen, {entry});
    QVERIFY(dialog);
    // The waiting list has only the trailing menu.
    QMenu *menu = openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->trailing()));
    QVERIFY(menu);
    QStringList labels;
    for (QAction *action : menu->actions())
        labels.append(action->text());
    // Same contact items as a stacked row, except the last one is "SUPPRIMER" instead of "Envoyer
    // reçu".
    QCOMPARE(labels, (QStringList{"Appeler", "SMS", "courriel", "Itinéraire", "Client", "Fiche animal", "SUPPRIMER"}));
    QCOMPARE(actionOf(menu, "Appeler")->isEnabled(), true);
    QCOMPARE(actionOf(menu, "SMS")->isEnabled(), !telCell.isEmpty());
    QCOMPARE(actionOf(menu, "courriel")->isEnabled(), !courriel.isEmpty());
    // Enabled by the waiting list's own adresse; adresseDep was set above and is expected to play
    // no part.
    QCOMPARE(actionOf(menu, "Itinéraire")->isEnabled(), !adresse.isEmpty());
    QCOMPARE(actionOf(menu, "Client")->isEnabled(), true);
    QCOMPARE(actionOf(menu, "Fiche animal")->isEnabled(), true);
    QCOMPARE(actionOf(menu, "SUPPRIMER")->isEnabled(), true);
    menu->hide();
}

void TestListDialogs::deletingBlanksTheRow()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    ListDialog *dialog = openWaitingList(screen, {attente("7", "Anne", "Moka"), attente("8", "Luc", "Filou"),
                                                  attente("9", "Léa", "Nala")});
    QVERIFY(dialog);
    QCOMPARE(rowHeads(dialog), (QStringList{"#1", "#2", "#3"}));
    // Reads the tiles afresh on each call, because a deletion changes the dialog's widgets.
    auto menuOfRow = [&](int row) {
        return openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).at(row)->trailing()));
    };
    // "annuler" sends nothing.
    choose(menuOfRow(0), "SUPPRIMER");
    OverlayDialog *confirm = OverlayDialog::openDialogs(m_nav->window()).last();
    QCOMPARE(confirm->findChild<QLabel *>("dialogTitle")->text(),
             QStringLiteral("Supprimer ce client de la liste d'attente"));
    // The deletion confirmation offers two buttons: "annuler" and "SUPPRIMER".
    QCOMPARE(confirm->buttons().size(), 2);
    QTest::mouseClick(dialogButton(confirm, "annuler"), Qt::LeftButton);
    // Only the list remains open, and all three rows are unchanged.
    QTRY_COMPARE(OverlayDialog::openDialogs(m_nav->window()).size(), 1);
    QCOMPARE(rowHeads(dialog), (QStringList{"#1", "#2", "#3"}));

    choose(menuOfRow(1), "SUPPRIMER");
    confirm = OverlayDialog::openDialogs(m_nav->window()).last();
    // Confirming deletion of the second row, whose idAttente is "8".
    QTest::mouseClick(dialogButton(confirm, "SUPPRIMER"), Qt::LeftButton);
    // The row stays until the deletion is done, then leaves: #1, a blank row, #3.
    QCOMPARE(rowHeads(dialog), (QStringList{"#1", "#2", "#3"}));
    // Once the answer arrives, the row becomes a blank label and the other rows keep their
    // numbers: "#1", "", "#3".
    QTRY_COMPARE(rowHeads(dialog), (QStringList{"#1", "", "#3"}));
    QTRY_COMPARE(m_responder.requestsFor(kDeleteAttente).size(), 1);
    const RecordedRequest request = m_responder.requestsFor(kDeleteAttente).first();
    // The delete request carries the key and the entry's id, in that order.
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idAttente"}));
    QCOMPARE(request.field("license"), QStringLiteral("OLDKEY"));
    QCOMPARE(request.field("idAttente"), QStringLiteral("8"));
    // The list stays open after its own action: its outcome shows over the list's card.
    QLabel *toast = nullptr;
    QTRY_VERIFY((toast = toastOnTop(m_nav->window(), QString::fromUtf8("Supprimé"))) != nullptr);
    // The toast is drawn over the list's card, not hidden behind it.
    QVERIFY(ScreenFixture::shownOver(toast, dialog->card()));
    QString why;
    // The toast must stay visible for its full display time.
    QVERIFY2(ScreenFixture::toastIsSeenForItsTime(m_nav->window(), QString::fromUtf8("Supprimé"), &why),
             qPrintable(why));
    QVERIFY(screen->stackedList().listDialog()); // the deletion leaves the dialog open
    QCOMPARE(rowHeads(dialog), (QStringList{"#1", "", "#3"}));
}

void TestListDialogs::deletionToast_data()
{
    // status 0 means no readable answer. stillStored decides what a second read of the waiting
    // list returns. blank is whether the row ends up as a blank label.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");   // "cut": the connection closes after the request
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("stillStored");  // what the waiting list holds afterwards
    QTest::addColumn<bool>("blank");        // the row left the dialog
    // A 200 whose body has no "erreur" counts as done. A 200 with "erreur" shows that body and
    // keeps the row.
    QTest::newRow("200 without erreur") << 200 << QByteArray("succes") << QString::fromUtf8("Supprimé") << false << true;
    QTest::newRow("200 with erreur") << 200 << QByteArray("erreur: entrée introuvable")
                                     << QString::fromUtf8("erreur: entrée introuvable") << true << false;
    // Another status than 200 is no answer of the service's: it may have been done.
    QTest::newRow("500 without erreur") << 500 << QByteArray("Internal Server Error")
                                        << QString::fromUtf8(kDeletionStatusUnknownText).arg(500) << true << false;
    QTest::newRow("502, done") << 502 << QByteArray("Bad Gateway")
                               << QString::fromUtf8(kDeletionStatusUnknownText).arg(502) << false << true;
    // A dropped connection shows the unknown-outcome text, and again the second read decides the
    // row.
    QTest::newRow("dropped, not done") << 0 << QByteArray("cut") << QString::fromUtf8(kDeletionOutcomeUnknownText)
                                       << true << false;
    QTest::newRow("dropped, done") << 0 << QByteArray("cut") << QString::fromUtf8(kDeletionOutcomeUnknownText)
                                   << false << true;
}

// A row leaves the open dialog only when its deletion is done: a failed one
// stays to be tried again; after a deletion without an answer, the dialog shows
// what the waiting list holds.
void TestListDialogs::deletionToast()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, said);
    QFETCH(bool, stillStored);
    QFETCH(bool, blank);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Status 0 cans an answer with no readable reply, with the body's "cut" as its reason.
    // Anything else cans the body with its status.
    m_responder.answer(kDeleteAttente, status ? CannedAnswer::text(body, status)
                                              : CannedAnswer::withoutReadableAnswer(QString::fromLatin1(body)));
    ListDialog *dialog = openWaitingList(screen, {attente("7", "Anne", "Moka")});
    QVERIFY(dialog);
    // Canned after the dialog opened, so only a second read of the list sees this answer: the
    // entry again, or "[]".
    m_responder.answer(kAttente, CannedAnswer::json(stillStored ? jsonArray({attente("7", "Anne", "Moka")}) : "[]"));
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->trailing())), "SUPPRIMER");
    QTest::mouseClick(dialogButton(OverlayDialog::openDialogs(m_nav->window()).last(), "SUPPRIMER"), Qt::LeftButton);
    // "Supprimé" passes; a failure waits for "OK" over the list. Either is seen on top.
    const bool done = said == QString::fromUtf8("Supprimé");
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav->window(), said, !done, &why), qPrintable(why));
    // A 200 is taken as the outcome. Any other status, or none, makes the screen read the stored
    // list again.
    if (status != 200) {
        // Of unknown outcome: the stored list is asked again, and its answer read.
        QTRY_VERIFY(m_responder.requestsFor(kAttente).size() >= 2);
        // Looks through the live replies of the service client's network manager for a
        // waiting-list request still pending. The test waits until none is left, so the second
        // read has been answered before the rows are checked.
        const auto asking = [] {
            for (QNetworkReply *reply : ServiceClient::instance().network()->findChildren<QNetworkReply *>()) {
                if (reply->url().path().endsWith(kAttente))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(!asking());
    }
    // One row either way: blank if the entry is gone, "#1" if it is still there. The list stays
    // open in every case.
    QCOMPARE(rowHeads(dialog), QStringList{blank ? QString() : QStringLiteral("#1")});
    QVERIFY(screen->stackedList().listDialog());
}

// ---- Client picker -------------------------------------------------------------

void TestListDialogs::pickerSearchesOnEnterOnly()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    m_responder.answer(kAnimalClient, CannedAnswer::json(jsonArray({animalClient("5", "Biscotte")})));
    // Another title is passed, but the picker keeps its own title.
    screen->picker().openListClientPage(screen, QStringLiteral("autre titre"));
    ListDialog *picker = screen->picker().clientPicker();
    QVERIFY(picker);
    QCOMPARE(picker->titleLabel()->text(), QStringLiteral("Sélectionner un client"));
    auto *field = picker->findChild<QLineEdit *>(QStringLiteral("clientPickerSearch"));
    QVERIFY(field);
    QCOMPARE(field->placeholderText(), QStringLiteral("Recherche client"));
    // The search field takes focus as the picker opens.
    QTRY_VERIFY(field->hasFocus());
    // Enter on an empty field: no request.
    QTest::keyClick(field, Qt::Key_Return);
    // Typing alone: no request.
    QTest::keyClick(field, Qt::Key_Space);
    // Return on the empty field and a typed space send nothing and leave no rows.
    QVERIFY(screen->state().clientPickerRows.isEmpty());
    // A single blank, submitted, goes out as it is.
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_responder.requestsFor(kAnimalClient).size(), 1);
    RecordedRequest request = m_responder.requestsFor(kAnimalClient).first();
    QCOMPARE(request.fieldNames(), (QStringList{"license", "search"}));
    // The picker sends the key from the session answer (NEWKEY), unlike the stacked list, which
    // sent OLDKEY.
    QCOMPARE(request.field("license"), QStringLiteral("NEWKEY")); // the state's key
    QCOMPARE(request.field("search"), QStringLiteral(" "));
    QTRY_COMPARE(tilesOf(picker).size(), 1);
    // Typed letters, untrimmed, only once submitted.
    QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QStringLiteral("é"), Qt::NoModifier);
    QTest::keyClicks(field, QStringLiteral("lo "));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_responder.requestsFor(kAnimalClient).size(), 2);
    QCOMPARE(m_responder.requestsFor(kAnimalClient).at(1).field("search"), QStringLiteral(" élo "));
}

void TestListDialogs::pickerClearButton()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // An empty title is accepted; the picker still opens.
    screen->picker().openListClientPage(screen, QString());
    ListDialog *picker = screen->picker().clientPicker();
    QVERIFY(picker);
    auto *field = picker->findChild<QLineEdit *>(QStringLiteral("clientPickerSearch"));
    auto *clear = picker->findChild<QToolButton *>(QStringLiteral("clientPickerClear"));
    QVERIFY(clear);
    // The clear button stays hidden until a search has filled the rows.
    QVERIFY(!clear->isVisible());
    QTest::keyClicks(field, QStringLiteral("trem"));
    QVERIFY(!clear->isVisible()); // typing does not rebuild the content

    m_responder.answer(kAnimalClient,
                       CannedAnswer::json(jsonArray({animalClient("5", "Biscotte"), animalClient("6", "Pixel")})));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(tilesOf(picker).size(), 2);
    // Once rows are shown, the clear button is visible.
    QVERIFY(clear->isVisible());
    QCOMPARE(clear->toolTip(), QStringLiteral("Effacer"));
    // The total number of requests before clearing. Clearing must not add one.
    const int requests = m_responder.requests.size();
    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing empties the field, the tiles and the stored picker rows, and hides the button
    // again.
    QCOMPARE(field->text(), QString());
    QTRY_VERIFY(tilesOf(picker).isEmpty());
    QVERIFY(!clear->isVisible());
    QVERIFY(screen->state().clientPickerRows.isEmpty());
    QCOMPARE(m_responder.requests.size(), requests); // no request
    // Each opening starts empty.
    screen->picker().openListClientPage(screen, QString());
    QVERIFY(screen->picker().clientPicker());
    QCOMPARE(screen->picker().clientPicker()->findChild<QLineEdit *>(QStringLiteral("clientPickerSearch"))->text(), QString());
}

void TestListDialogs::pickerNoteLabels_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("labels");
    // Dialog width is min(600, window width - 140): 740 gives 600, 739 gives 599, and 1200 is
    // capped at 600. The note labels appear only at 600.
    QTest::newRow("740 wide: dialogs of 600") << 740 << true;
    QTest::newRow("739 wide: dialogs of 599") << 739 << false;
    QTest::newRow("1200 wide") << 1200 << true;
}

void TestListDialogs::pickerNoteLabels()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, labels);
    m_nav->resize(windowWidth, 760);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->getDialogWidth(), std::min(600, windowWidth - 140));
    ListDialog *picker = openPickerWith(screen, {animalClient("5", "Biscotte")});
    QVERIFY(picker);
    const QList<ListTile *> tiles = tilesOf(picker);
    QCOMPARE(tiles.size(), 1);
    // At full width, notes get a "Client: " or "Animal: " prefix. Narrower, only the note text is
    // shown.
    const QStringList notes = labels ? QStringList{"Client: Paie comptant", "Animal: Mord un peu"}
                                     : QStringList{"Paie comptant", "Mord un peu"};
    // Row texts: full name; animal, breed and estimated time ("1.5" gives "01:30"); the preferred
    // groomer in brackets over the phone line; then the two notes.
    QCOMPARE(tiles.first()->texts(),
             (QStringList{"Éloïse Tremblay", "Biscotte (Caniche) 01:30", "[Sophie]\n819-555-1234"} + notes));
    // The prefixes come with two labels named "tileNoteLabel"; narrow rows have none.
    QCOMPARE(tiles.first()->findChildren<QLabel *>(QStringLiteral("tileNoteLabel")).size(), labels ? 2 : 0);
    // "fermer" is as wide as the screen's dialogs.
    QVERIFY(dialogButton(picker, "fermer")->width() >= screen->getDialogWidth());
    QVERIFY(picker->card()->width() <= 1000);
}

void TestListDialogs::pickerMenuItems_data()
{
    QTest::addColumn<QString>("telCell");
    QTest::addColumn<QString>("courriel");
    QTest::addColumn<QString>("adresseDep");
    QTest::newRow("everything") << "8195551234" << "e@example.ca" << "12 rue Principale";
    QTest::newRow("no cell number") << "" << "e@example.ca" << "12 rue Principale";
    QTest::newRow("no e-mail") << "8195551234" << "" << "12 rue Principale";
    QTest::newRow("no address") << "8195551234" << "e@example.ca" << "";
}

void TestListDialogs::pickerMenuItems()
{
    QFETCH(QString, telCell);
    QFETCH(QString, courriel);
    QFETCH(QString, adresseDep);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    Platform::setCurrent(PlatformKind::MacOS);
    QJsonObject row = animalClient("5", "Biscotte");
    row["telCell"] = telCell;
    // A different "tel" value, so the link launched by "Appeler" shows which number it dialled.
    row["tel"] = "8195559999";
    row["courriel"] = courriel;
    row["adresseDep"] = adresseDep;
    ListDialog *picker = openPickerWith(screen, {row});
    QVERIFY(picker);
    auto *more = qobject_cast<QAbstractButton *>(tilesOf(picker).first()->trailing());
    QMenu *menu = openMenu(more);
    QVERIFY(menu);
    QStringList labels;
    for (QAction *action : menu->actions())
        labels.append(action->text());
    // The picker's menu has six contact items: no receipt and no deletion.
    QCOMPARE(labels, (QStringList{"Appeler", "SMS", "courriel", "Itinéraire", "Client", "Fiche animal"}));
    QCOMPARE(actionOf(menu, "Appeler")->isEnabled(), true);
    QCOMPARE(actionOf(menu, "SMS")->isEnabled(), !telCell.isEmpty());
    QCOMPARE(actionOf(menu, "courriel")->isEnabled(), !courriel.isEmpty());
    QCOMPARE(actionOf(menu, "Itinéraire")->isEnabled(), !adresseDep.isEmpty());
    QCOMPARE(actionOf(menu, "Client")->isEnabled(), true);
    QCOMPARE(actionOf(menu, "Fiche animal")->isEnabled(), true);
    // "Appeler" dials the cell number and leaves the picker open.
    choose(menu, "Appeler");
    QCOMPARE(m_launcher.launched.size(), 1);
    // "Appeler" dials telCell as it is. In the "no cell number" row the expected link is "tel:"
    // with nothing after it, not the "tel" value.
    QCOMPARE(m_launcher.launched.first().toString(), QStringLiteral("tel:") + telCell);
    QVERIFY(screen->picker().clientPicker());
}

void TestListDialogs::choosingARowShowsItsBar()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Before any choice, the state holds the "no client chosen" value.
    QCOMPARE(screen->state().nextAppointmentClient, AnimalClientInfo::noClientChosen());
    ListDialog *picker = openPickerWith(screen, {animalClient("5", "Biscotte"), animalClient("6", "Pixel")});
    QVERIFY(picker);
    // The overlay is raised after the picker opened, to check that choosing a row clears it.
    screen->state().calendarLoadFlags.overlay = true;
    ListTile *second = tilesOf(picker).at(1);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() / 2, 8));
    QTRY_VERIFY(!screen->picker().clientPicker());
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    // Two rows of one client: the second row's animal is the one handed on.
    QVERIFY(screen->state().nextAppointmentClient.has_value());
    // Both rows share client "41", so the animal shows which row was chosen: the second one,
    // "Pixel".
    QCOMPARE(screen->state().nextAppointmentClient->idClient, std::optional<QString>("41"));
    QCOMPARE(screen->state().nextAppointmentClient->nomAnimal, std::optional<QString>("Pixel"));
    QList<NotificationBar *> bars = NotificationBar::barsOf(screen);
    QCOMPARE(bars.size(), 1);
    // The bar shows the client's full name and the animal line. The second line is bold, and with
    // no duration set the bar stays until dismissed.
    QCOMPARE(bars.first()->messageTexts(), (QStringList{"Éloïse Tremblay", "Pixel (Caniche) 01:30"}));
    QCOMPARE(bars.first()->options().message.at(1).bold, true);
    QVERIFY(!bars.first()->options().durationMs.has_value()); // no time-out
    QCOMPARE(bars.first()->actionButton()->toolTip(), QStringLiteral("Effacer"));

    // Choosing another client replaces the bar.
    picker = openPickerWith(screen, {animalClient("5", "Biscotte")});
    QVERIFY(picker);
    ListTile *first = tilesOf(picker).first();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, 8));
    QTRY_VERIFY(!screen->picker().clientPicker());
    bars = NotificationBar::barsOf(screen);
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->messageTexts().at(1), QStringLiteral("Biscotte (Caniche) 01:30"));
    QCOMPARE(screen->state().nextAppointmentClient->nomAnimal, std::optional<QString>("Biscotte"));

    // "Effacer" forgets the choice and removes the bar.
    QTest::mouseClick(bars.first()->actionButton(), Qt::LeftButton);
    QCOMPARE(screen->state().nextAppointmentClient, AnimalClientInfo::noClientChosen());
    QTRY_VERIFY(NotificationBar::barsOf(screen).isEmpty());
    // Clearing again, with no bar, is harmless.
    screen->picker().dismissBarAnimalClient();
    QCOMPARE(screen->state().nextAppointmentClient, AnimalClientInfo::noClientChosen());
}

// ---- The editors of the dialogs ----------------------------------------------

void TestListDialogs::dialogEditors_data()
{
    // Each row opens one of the three dialogs, then taps a row or chooses a contact item. It
    // expects exactly one editor request, described as a single string.
    QTest::addColumn<QString>("dialog"); // "stack", "waiting" or "picker"
    QTest::addColumn<QString>("action"); // "tap" or a menu item
    QTest::addColumn<QString>("expected");
    // The names part lists both groomers from the startup answers, followed by "Tous".
    const QString groomers = QStringLiteral("names=Sophie|Mélanie|Tous");
    // The stacked entry's row: its own groomer twice, no client list, the
    // stacked entry's start; the client chosen for the next appointment.
    QTest::newRow("stacked row") << "stack" << "tap"
                                 << "openCaseHorairePage id=11 clients=0 " + groomers
            + " ids=1|2|1001 groomer=1 session=1 at=2024-05-14 09:30 salon=Salon Éden attente=0 client=41 animal=Moka";
    // The client and animal items open their editors with the row's derived ids ("c11", "a11",
    // "c7", "a7").
    QTest::newRow("stacked row's client") << "stack" << "Client" << "openClientPage id=c11 salon=Salon Éden";
    QTest::newRow("stacked row's animal") << "stack" << "Fiche animal" << "openAnimalPage id=a11 client=c11 " + groomers;
    // The booking: a new appointment at the slot for the cell's groomer, from the entry.
    QTest::newRow("waiting-list booking") << "waiting" << "tap"
                                          << "openCaseHorairePage id=0 clients=2 " + groomers
            + " ids=1|2|1001 groomer=2 session=2 at=2024-05-14 10:30 salon=Salon Éden attente=7 client=41 animal=Moka";
    QTest::newRow("waiting-list client") << "waiting" << "Client" << "openClientPage id=c7 salon=Salon Éden";
    QTest::newRow("waiting-list animal") << "waiting" << "Fiche animal" << "openAnimalPage id=a7 client=c7 " + groomers;
    // The picker's items use the record's own ids: client "41" and animal "5".
    QTest::newRow("picker's client") << "picker" << "Client" << "openClientPage id=41 salon=Salon Éden";
    QTest::newRow("picker's animal") << "picker" << "Fiche animal" << "openAnimalPage id=5 client=41 " + groomers;
}

void TestListDialogs::dialogEditors()
{
    QFETCH(QString, dialog);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    // Two empty client entries, so the booking editor expects clients=2.
    state.mainClientList = {ClientInfo(), ClientInfo()};
    // The cell's groomer "2": the booking expects groomer=2.
    state.cellEmployeeId = QStringLiteral("2");
    AnimalClientInfo chosen = AnimalClientInfo::noClientChosen();
    chosen.idClient = QStringLiteral("41");
    chosen.nomAnimal = QStringLiteral("Moka");
    // The chosen client and animal, expected as client=41 animal=Moka in both appointment editors.
    state.nextAppointmentClient = chosen;
    CalendarCaseHoraire stacked;
    stacked.from = QDateTime(QDate(2024, 5, 14), QTime(9, 30));
    stacked.to = stacked.from.addSecs(3600);
    // The pressed stacked entry starts at 9:30, the time the stacked row's editor is expected at.
    state.pressedEntry = stacked;

    ListDialog *shown = nullptr;
    if (dialog == QLatin1String("stack")) {
        QJsonObject row = appointment("11", "Éloïse", "Biscotte");
        // The stacked record's own groomer "1", expected as groomer=1.
        row["idToiletteur"] = "1";
        shown = openStack(screen, 777, {row});
    } else if (dialog == QLatin1String("waiting")) {
        shown = openWaitingList(screen, {attente("7", "Anne", "Moka")});
    } else {
        shown = openPickerWith(screen, {animalClient("5", "Biscotte")});
        // Choosing a row would replace the client chosen; the menu keeps it.
    }
    QVERIFY(shown);
    ListTile *tile = tilesOf(shown).first();
    // "tap" clicks the row body. Anything else is a trailing-menu item.
    if (action == QLatin1String("tap"))
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 8));
    else
        choose(openMenu(qobject_cast<QAbstractButton *>(tile->trailing())), action);
    // Exactly one editor request, matching the expected description.
    QTRY_COMPARE(m_editors, QStringList{expected});
    // The dialog is closed under the editor.
    QVERIFY(!screen->stackedList().listDialog());
    QVERIFY(!screen->picker().clientPicker());
}

void TestListDialogs::appBarButtonOpensThePicker()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The app bar button is found by its object name and must become visible once the screen is
    // ready.
    auto *button = screen->findChild<QToolButton *>(QStringLiteral("clientPickerButton"));
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(screen->picker().clientPicker());
    QCOMPARE(screen->picker().clientPicker()->titleLabel()->text(), QStringLiteral("Sélectionner un client"));
}

void TestListDialogs::swipingTheBarKeepsTheChoice()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    ListDialog *picker = openPickerWith(screen, {animalClient("5", "Biscotte")});
    QVERIFY(picker);
    ListTile *tile = tilesOf(picker).first();
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 8));
    QTRY_COMPARE(NotificationBar::barsOf(screen).size(), 1);
    NotificationBar *bar = NotificationBar::barsOf(screen).first();
    // The swipe starts only after the bar has finished sliding in, so it is not mixed with the
    // entry animation.
    QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
    // A drag of half the bar's width to the right, from 20 pixels in, sent as press, move and
    // release with the left button held.
    const QPoint start(20, bar->height() / 2);
    const QPoint end(start.x() + bar->width() / 2, start.y());
    QMouseEvent press(QEvent::MouseButtonPress, start, bar->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, end, bar->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, bar->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    // The swipe removes the bar. The choice itself is checked below.
    QTRY_VERIFY(NotificationBar::barsOf(screen).isEmpty());
    // Hidden, but the next appointment still starts with that client and animal.
    QCOMPARE(screen->state().nextAppointmentClient->nomAnimal, std::optional<QString>("Biscotte"));
    QCOMPARE(screen->state().nextAppointmentClient->idClient, std::optional<QString>("41"));
}

void TestListDialogs::lateAnswerAfterThePickerClosed()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    CannedAnswer slow = CannedAnswer::json(jsonArray({animalClient("5", "Biscotte")}));
    // The answer is delayed 300 ms, so the picker can be closed while the search is pending.
    slow.delayMs = 300;
    m_responder.answer(kAnimalClient, slow);
    screen->picker().openListClientPage(screen, QString());
    ListDialog *picker = screen->picker().clientPicker();
    auto *field = picker->findChild<QLineEdit *>(QStringLiteral("clientPickerSearch"));
    QTest::keyClicks(field, QStringLiteral("trem"));
    QTest::keyClick(field, Qt::Key_Return);
    // While the search is pending, the overlay flag is up and a busy indicator sits inside the
    // picker.
    QVERIFY(screen->state().calendarLoadFlags.overlay); // busy
    QVERIFY(picker->findChild<BusyIndicator *>());
    // A redraw of the screen meanwhile shows the calendar's overlay.
    screen->redraw();
    QVERIFY(screen->calendarOverlay()->isActive());
    QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen->picker().clientPicker());
    // The answer fills the rows, clears the busy flag and the overlay, opens nothing.
    QTRY_COMPARE(screen->state().clientPickerRows.size(), 1);
    QVERIFY(!screen->state().calendarLoadFlags.overlay);
    QVERIFY(!screen->calendarOverlay()->isActive());
    QVERIFY(OverlayDialog::openDialogs(m_nav->window()).isEmpty());
    // The next opening starts empty.
    screen->picker().openListClientPage(screen, QString());
    QVERIFY(screen->state().clientPickerRows.isEmpty());
    QVERIFY(tilesOf(screen->picker().clientPicker()).isEmpty());
}

void TestListDialogs::failedSearchKeepsTheRows()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    ListDialog *picker = openPickerWith(screen, {animalClient("5", "Biscotte"), animalClient("6", "Pixel")});
    QVERIFY(picker);
    // A 500 carrying valid rows is a failure. The two rows already shown must stay.
    m_responder.answer(kAnimalClient, CannedAnswer::json(jsonArray({animalClient("7", "Nala")}), 500));
    auto *field = picker->findChild<QLineEdit *>(QStringLiteral("clientPickerSearch"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_responder.requestsFor(kAnimalClient).size(), 2);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QTRY_COMPARE(tilesOf(picker).size(), 2);
    // The busy indicator is gone or hidden after the failure.
    QVERIFY(!picker->findChild<BusyIndicator *>() || !picker->findChild<BusyIndicator *>()->isVisible());
    // A search that matches nothing shows no rows.
    m_responder.answer(kAnimalClient, CannedAnswer::json("[]"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(tilesOf(picker).isEmpty());
}

// ---- Screenshots ---------------------------------------------------------------

void TestListDialogs::screenshots()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QJsonObject confirmed = appointment("12", "Marc", "Rex");
    confirmed["couleur"] = "#4CAF50";
    confirmed["codeSoins"] = "Coupe";
    confirmed["noteRDV"] = "";
    // Mode 888, the cancellations title. The second row has its own colour, care code and no note.
    ListDialog *dialog = openStack(screen, 888, {appointment("11", "Éloïse", "Biscotte"), confirmed,
                                                 appointment("13", "Zoé", "Pixel")});
    QVERIFY(dialog);
    // The fixed wait only affects the picture; nothing is checked.
    QTest::qWait(100); // a screenshot only: the dialog's opening has settled
    QVERIFY(m_nav->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/listDialog-cancellations.png")));
    QMenu *menu = openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading()));
    QVERIFY(menu);
    QVERIFY(menu->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/listDialog-statusMenu.png")));
    menu->hide();
    dialog->dismiss();
    QTRY_VERIFY(!screen->stackedList().listDialog());

    QJsonObject noNotes = attente("8", "Luc", "Filou");
    noNotes["noteDispo"] = "";
    dialog = openWaitingList(screen, {attente("7", "Anne", "Moka"), noNotes, attente("9", "Léa", "Nala")});
    QVERIFY(dialog);
    QTest::qWait(100); // a screenshot only: the dialog's opening has settled
    QVERIFY(m_nav->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/listDialog-attente.png")));
    menu = openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->trailing()));
    QVERIFY(menu);
    QVERIFY(menu->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/listDialog-attenteMenu.png")));
    menu->hide();
    dialog->dismiss();
    QTRY_VERIFY(!screen->stackedList().listDialog());

    QJsonObject other = animalClient("9", "Moka");
    other["prenomClient"] = "Jean-François";
    other["nomClient"] = "Bélanger";
    other["toiletteurPref"] = "";
    other["noteAnimal"] = "";
    // Three rows, the last with another client and no preferred groomer or animal note.
    ListDialog *picker = openPickerWith(screen, {animalClient("5", "Biscotte"), animalClient("6", "Pixel"), other});
    QVERIFY(picker);
    QTest::qWait(100); // a screenshot only: the picker's opening has settled
    QVERIFY(m_nav->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/clientPicker.png")));
    ListTile *tile = tilesOf(picker).at(1);
    // Choosing the second row closes the picker and shows the bar captured below.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 8));
    QTRY_VERIFY(!screen->picker().clientPicker());
    QTest::qWait(400); // a screenshot only: the bar's slide has ended
    QVERIFY(m_nav->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/clientPicker-bar.png")));
}

// A row of the day's cancellations shows a cancelled appointment: "Confirmer"
// or "Inscrit" there brings it back, "Sms conf." reads it again first, and the
// row changes only as the service answered.
void TestListDialogs::cancelledRowIsBroughtBack_data()
{
    // Columns: the item chosen on a cancelled row, the code it must send, and the colour once the
    // service accepts.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Confirmer") << "Confirmer" << "3" << QColor(0xFF4CAF50);
    QTest::newRow("Inscrit") << "Inscrit" << "1" << QColor(0xFF2196F3);
    // A code without a status of its own takes the first status's colour.
    QTest::newRow("Sms conf.") << "Sms conf." << "2" << QColor(0xFF2196F3);
}

void TestListDialogs::cancelledRowIsBroughtBack()
{
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QColor, colour);
    MainCalendar *screen = openScreen(QStringLiteral("admin"));
    QVERIFY(screen);
    // Reloads the three statuses, so the colours below come from kStatuses.
    screen->state().statuses.clear();
    for (const QJsonValue &value : QJsonDocument::fromJson(kStatuses).array())
        screen->state().statuses.append(*StatutInfo::fromJson(value.toObject()));
    QJsonObject cancelled = appointment("11", "Éloïse", "Biscotte");
    // The record starts as cancelled, with code "99" and its colour.
    cancelled["idStatut"] = "99";
    cancelled["couleur"] = "#F44336";
    m_responder.answer(kSendSms, CannedAnswer::text("succes"));
    CannedAnswer held = CannedAnswer::text("succes");
    held.held = kStatusChange;
    // The status answer is held, so the row can be checked before the change is accepted.
    m_responder.answer(kStatusChange, held);
    ListDialog *dialog = openStack(screen, 888, {cancelled});
    QVERIFY(dialog);
    // The number of by-ids reads before choosing. Each item is expected to read the appointment
    // once more before sending its status.
    const qsizetype reads = m_responder.requestsFor(kByIds).size();
    choose(openMenu(qobject_cast<QAbstractButton *>(tilesOf(dialog).first()->leading())), item);
    QTRY_COMPARE(m_responder.heldCount(kStatusChange), 1);
    // Read again before it changed, the appointment is as the row shows it: cancelled.
    QCOMPARE(m_responder.requestsFor(kByIds).size(), reads + 1);
    QCOMPARE(m_responder.requestsFor(kStatusChange).first().field("idStatut"), code);
    // Only "Sms conf." sends a web text (admin account): one request for "2" and none for the
    // other codes.
    QCOMPARE(m_responder.requestsFor(kSendSms).size(), code == QLatin1String("2") ? 1 : 0);
    // No alert is raised on the way.
    QCOMPARE(failureAlertTexts(m_nav->window()), QStringList{});
    // Until the service answers, the row shows it cancelled.
    QCOMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).first()->leading())->color(), QColor(0xFFF44336));
    QVERIFY(m_responder.release(kStatusChange));
    // Released, the row takes the colour of the code it was given.
    QTRY_COMPARE(qobject_cast<ListAvatar *>(tilesOf(dialog).first()->leading())->color(), colour);
}

// QTEST_MAIN builds the application and runs the test slots. The moc include supplies the
// meta-object code for a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestListDialogs)
#include "tst_listDialogs.moc"

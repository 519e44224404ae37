// The main screen's frame as a user meets it: the bottom bar and its guarded
// sections, the floating buttons, the app bar, the drawer with its entries, the
// legend and the display options, and the calendar's navigation.
#include "calendar/calendarController.h"
#include "calendar/calendarEntries.h"
#include "calendar/calendarLoadRange.h"
#include "calendar/calendarView.h"
#include "main_screen/mainCalendar.h"
#include "main_screen/mainFrame.h"
#include "main_screen/mainFrameWidgets.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "platform/localStore.h"
#include "platform/platform.h"
#include "platform/urlLauncher.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/loadingOverlay.h"
#include "widgets/multiSelectDialog.h"
#include "editorRequestText.h"
#include "mainScreenFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Registers these three types with Qt's meta-type system. QTest data columns of CalendarViewType,
// CannedAnswer and PlatformKind can only be added and fetched once they are registered.
Q_DECLARE_METATYPE(CalendarViewType)
Q_DECLARE_METATYPE(CannedAnswer)
Q_DECLARE_METATYPE(PlatformKind)

using namespace MainScreenFixture;

namespace {

// Parameters answer that init serves at start-up. The blanks around idkey and the '&' and '#' in
// token feed the first row of invoicesPage, which expects idkey trimmed and both values
// percent-encoded. The password value is what the public account's row of guardedSection types to
// pass its guard.
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00","idkey":" a+b ","token":"t&k#1","password":"secret"}])";
// Three statuses, kept in this order by the legend. The third colour has no leading '#'; the
// legend test still expects that red on the third dot.
const QByteArray kStatutJson = R"([{"idStatut":"1","statut":"Inscrit","couleur":"#2196F3"},{"idStatut":"2","statut":"Confirmé","couleur":"#4CAF50"},{"idStatut":"3","statut":"Annulé","couleur":"F44336"}])";

// Builds a QString from a UTF-8 literal. Expected texts with accents go through it so they compare
// exactly with what the widgets show.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// One QtTest class. QTEST_MAIN runs every private slot in turn, init before each and cleanup
// after. Each name_data slot fills the rows its same-named slot fetches.
class TestMainFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test: the scripted service must be listening before any screen asks it
    // anything.
    void initTestCase();
    // Rebuilds everything per test: settings, start-up answers, stores, launcher and a fresh
    // navigator window.
    void init();
    // Undoes init and whatever a test changed globally (platform, clock, held answers).
    void cleanup();

    void guardedSection_data();
    void guardedSection();
    void guardedDrawerEntriesForUser();
    void guardedControlsWaitForTheSession();
    void rappelWithAllGroomersThenHoraire();
    void allGroomersToldByTheirId_data();
    void allGroomersToldByTheirId();
    void rappelAfterAListKeepsTheViewShown_data();
    void rappelAfterAListKeepsTheViewShown();
    void backBringsTheViewLastShown_data();
    void backBringsTheViewLastShown();
    void getAppBarPerSection_data();
    void getAppBarPerSection();
    void addButton_data();
    void addButton();
    void previousNextButtons_data();
    void previousNextButtons();
    void refreshButton();
    void drawerBadge_data();
    void drawerBadge();
    void groomerMenuAndShownGroomers();
    void viewMenu();
    void listSearchFields();
    void invoicesPage_data();
    void invoicesPage();
    void invoicesHiddenAndOtherEntries();
    void backKeepsDialogsOpen_data();
    void backKeepsDialogsOpen();
    void legend_data();
    void legend();
    void legendSaysStatusesFailed();
    void displayOptionsSurviveARestart_data();
    void displayOptionsSurviveARestart();
    void cellHeight_data();
    void cellHeight();
    void fontSizeHasAFloor();
    void navigation_data();
    void navigation();
    void jumpToDate();
    void jumpLoadsTheDaysItShows_data();
    void jumpLoadsTheDaysItShows();
    void viewChangedDuringALoadShowsItsOwnTexts();
    void dialogWidth_data();
    void dialogWidth();
    void pointerPosition();

private:
    // Pushes a main screen whose session answer is the given text. The default puts "admin" in the
    // fifth '~'-separated field, where guardedSection substitutes the account type. The last field
    // is the key that the export editor and the hidden-invoices check receive.
    MainCalendar *open(const QByteArray &session = "v~1~x~2~admin~NEWKEY");
    // True once start-up has settled enough for clicks to mean something: groomers, parameters and
    // statuses are known, and a first load ran.
    bool waitReady(MainCalendar *screen);
    // Sum of every kind of calendar load seen. Tests only compare it before and after an action.
    int loadCount() const;
    QWidget *window() const { return m_nav; }
    // The dialog shown on top of the navigator's window, or null when none is open.
    OverlayDialog *topDialog() const;
    static QStringList labelsOf(QWidget *widget);
    static QPushButton *buttonOf(OverlayDialog *dialog, const QString &text);
    template<class T = QAbstractButton>
    static T *child(MainCalendar *screen, const QString &name);
    static void trigger(MainCalendar *screen, const QString &menu, const QString &text);
    void openDrawer(MainCalendar *screen);
    // One step of a user on the calendar: "menu:Jour", "header" (the day
    // header of the day shown), "day:18" (a day of the month view), "jump:DATE",
    // "groomer:NAME", "rappel".
    void calendarStep(MainCalendar *screen, const QString &step);
    void save(const QString &name);

    // The fake service. Answers are registered per script name and every request is recorded. An
    // answer given a held tag waits until release is called with that tag.
    ScriptedResponder m_responder;
    // Records each URL the screen asks to open instead of opening it. init installs it as the
    // launcher instance.
    RecordingUrlLauncher m_launcher;
    // The window the screens are pushed on. It is created in init and deleted in cleanup, so no
    // screen carries over between tests.
    Navigator *m_nav = nullptr;
    QStringList m_loads; // groomer ids of the full loads asked
    // Every editor request the screen emitted, in order. Filled by the connection made in open, or
    // by the hand-made one in guardedControlsWaitForTheSession.
    QList<EditorRequest> m_editors;
};

void TestMainFrame::initTestCase()
{
    // A responder that cannot start fails the whole run here, before any test tries to reach it.
    QVERIFY(m_responder.start());
}

void TestMainFrame::init()
{
    // The settings come back as a copy; the changes only take effect through setInstance below.
    AppSettings s = AppSettings::instance();
    s.sessionCheckUserName = QStringLiteral("SESSIONUSER00001");
    s.sessionCheckPassword = QStringLiteral("SESSIONPASS00001");
    s.productPagesBaseUrl = QStringLiteral("https://vostrel.test/");
    // The account key for which the drawer hides "Factures". drawerBadge hands this same key over
    // in the session of its hidden rows. invoicesHiddenAndOtherEntries replaces it with the
    // session's key.
    s.invoicesHiddenAccountKey = QStringLiteral("000000000000");
    s.supportContactText = QStringLiteral("Soutien : 1 800 555-0199");
    s.supportPhoneNumber = QStringLiteral("18005550199");
    AppSettings::setInstance(s);
    // The start-up answers every test begins with. The reminders answer is an empty array, so
    // "Rappel" starts with nothing to show.
    StartupAnswers answers;
    answers.session = "v~1~x~2~admin~NEWKEY";
    answers.param = kParamJson;
    answers.statut = kStatutJson;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    // Each list and receipt script answers an empty array. Visiting a list section therefore never
    // waits on the service.
    for (const char *list : {"searchClient.php", "searchRace.php", "searchSoins.php", "searchAttente.php",
                             "searchModeleHoraire.php", "searchDepense.php", "getCaseHoraireRecu.php"})
        m_responder.answer(QString::fromLatin1(list), CannedAnswer::json("[]"));
    // The launcher is installed first, then reset by assignment. The installed pointer still
    // refers to this same member, now with an empty record.
    UrlLauncher::setInstance(&m_launcher);
    m_launcher = RecordingUrlLauncher();
    // Both display-option stores are emptied. Options written by an earlier test, such as
    // displayOptionsSurviveARestart, would otherwise change sizes and views here.
    clearCommonStore();
    QFile::remove(LocalStore::windowsStorePath());
    // A new window for each test. Tests that resize it, or set the phone platform, leave nothing
    // behind.
    m_nav = showNavigator();
    // The records filled through open's connections start empty, so counts and last entries belong
    // to this test alone.
    m_loads.clear();
    m_editors.clear();
}

void TestMainFrame::cleanup()
{
    // Answers a test left held go, to no one.
    while (m_responder.release()) {
    }
    // Requests whose answer is "never" are cut, so nothing still pending reaches the next test's
    // responder state.
    m_responder.hangUpUnanswered();
    // The navigator goes first. The global launcher, platform and clock are reset after it, so the
    // next test starts from their defaults.
    delete m_nav;
    m_nav = nullptr;
    UrlLauncher::setInstance(nullptr);
    // Undoes setCurrent and setNow, used by the phone rows, the navigation tests and the jump
    // tests.
    Platform::reset();
    Clock::reset();
}

MainCalendar *TestMainFrame::open(const QByteArray &session)
{
    // The session answer is registered before the screen exists, so its first session request
    // already finds it. The screen itself is built with "OLDKEY". invoicesHiddenAndOtherEntries
    // shows the parameters editor keeps that key while the export takes the session's.
    m_responder.answer(kSession, CannedAnswer::text(session));
    // The connections are made in the callback handed to pushMainCalendar. Each load request and
    // each editor request the screen emits then lands in m_loads and m_editors.
    return pushMainCalendar(m_nav, QStringLiteral("OLDKEY"), [this](MainCalendar *screen) {
        connect(screen, &MainCalendar::calendarLoadRequested, this,
                [this](const QString &, const QString &id) { m_loads.append(id); });
        connect(screen, &MainCalendar::editorRequested, this,
                [this](const EditorRequest &request) { m_editors.append(request); });
    });
}

bool TestMainFrame::waitReady(MainCalendar *screen)
{
    // The groomers, the parameters and the statuses, then the first load.
    return waitUntil(screen, [this](const MainCalendarState &s) {
        // The statuses must be non-empty. The legend row with no statuses and the failed-statuses
        // test therefore wait on other conditions instead of this one.
        return !s.employeeLists.names.isEmpty() && s.paramApp && !s.statuses.isEmpty() && loadCount() > 0
            && !s.calendarLoadFlags.loading;
    });
}

int TestMainFrame::loadCount() const
{
    // Adds the load signals, the load script's requests and the reminder requests. A return from
    // "Rappel" or a reload of either kind raises it, whichever path the screen takes.
    return int(m_loads.size() + m_responder.requestsFor(kLoad).size() + m_responder.requestsFor(kReminders).size());
}

OverlayDialog *TestMainFrame::topDialog() const
{
    const QList<OverlayDialog *> open = OverlayDialog::openDialogs(m_nav->window());
    // openDialogs lists them in opening order, so the last is the one on top.
    return open.isEmpty() ? nullptr : open.last();
}

QStringList TestMainFrame::labelsOf(QWidget *widget)
{
    QStringList texts;
    // Only labels with text, in findChildren order. guardedSection compares the whole list, so the
    // refusal dialog must hold exactly its title and message.
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

QPushButton *TestMainFrame::buttonOf(OverlayDialog *dialog, const QString &text)
{
    // Matches the button text exactly, case included: "fermer", "ouvrir", "Annuler" and "OK" are
    // looked up as written. Returns null when no button has that text.
    for (QPushButton *button : dialog->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Looks a child up by object name. The default type makes child(screen, name) a button; bars and
// panels use child<QWidget>. The result is null when the name is missing or the type does not
// match.
template<class T>
T *TestMainFrame::child(MainCalendar *screen, const QString &name)
{
    return screen->findChild<T *>(name);
}

void TestMainFrame::trigger(MainCalendar *screen, const QString &menu, const QString &text)
{
    // A failed QVERIFY2 here returns from this helper only. Callers that must stop check
    // QTest::currentTestFailed, as backBringsTheViewLastShown does after each step.
    QVERIFY2(triggerMenuEntry(screen, menu, text), qPrintable(QStringLiteral("no entry %1 in %2").arg(text, menu)));
}

void TestMainFrame::openDrawer(MainCalendar *screen)
{
    // Opens the drawer the way a user does, with a click on the app bar's button.
    QTest::mouseClick(child(screen, QStringLiteral("drawerButton")), Qt::LeftButton);
    QVERIFY(screen->frame().isDrawerOpen());
    // The panel slides in. Waiting until its x reaches 0 makes sure the tiles are in place before
    // the next click lands on them.
    QTRY_COMPARE(screen->frame().drawer()->findChild<QWidget *>(QStringLiteral("drawerPanel"))->x(), 0);
}

void TestMainFrame::save(const QString &name)
{
    // The folder comes from the build definition. mkpath creates it when missing, and a failed
    // save fails the test.
    const QString folder = QStringLiteral(VOSTREL_SCREENSHOT_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QVERIFY(m_nav->grab().save(folder + QLatin1Char('/') + name));
}

// ---- Sections and their guard ------------------------------------------------

void TestMainFrame::guardedSection_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("password"); // typed in the password dialog; "" presses "Annuler"
    QTest::addColumn<QString>("alertTitle");
    // Whether the click is expected to open the password dialog.
    QTest::addColumn<bool>("passwordDialog");
    // The section index expected after the click and whatever the dialog was answered with.
    QTest::addColumn<int>("section");
    // admin and autonome reach "Race" (index 2) without any dialog. user gets the refusal alert.
    // public gets the password dialog. An unknown type gets nothing and stays on section 0.
    QTest::newRow("admin goes straight to the list") << "admin" << "" << "" << false << 2;
    QTest::newRow("autonome goes straight to the list") << "autonome" << "" << "" << false << 2;
    QTest::newRow("user is refused and stays") << "user" << "" << u("Accès refusé") << false << 0;
    QTest::newRow("public cancels and stays") << "public" << "" << "" << true << 0;
    // The right password is the one kParamJson carries. The next row differs only in its first
    // letter's case, and it stays refused.
    QTest::newRow("public with the password") << "public" << "secret" << "" << true << 2;
    QTest::newRow("public with a wrong password") << "public" << "Secret" << "" << true << 0;
    QTest::newRow("another type: nothing") << "invité" << "" << "" << false << 0;
}

void TestMainFrame::guardedSection()
{
    QFETCH(QString, type);
    QFETCH(QString, password);
    QFETCH(QString, alertTitle);
    QFETCH(bool, passwordDialog);
    QFETCH(int, section);
    // The account type goes into the fifth field of the session text.
    MainCalendar *screen = open(QStringLiteral("v~1~x~2~%1~NEWKEY").arg(type).toUtf8());
    QVERIFY(waitReady(screen));
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem2")), Qt::LeftButton); // "Race"
    OverlayDialog *dialog = topDialog();
    // Exactly one of three outcomes is expected: the refusal alert, the password dialog, or no
    // dialog at all.
    if (!alertTitle.isEmpty()) {
        QVERIFY(dialog);
        // Title first, then the message, and no other label.
        QCOMPARE(labelsOf(dialog), (QStringList{alertTitle, u("Vous n'avez pas l'autorisation sur cette section")}));
        QVERIFY(buttonOf(dialog, QStringLiteral("fermer")));
        // While the alert is up the calendar section has not been left.
        QCOMPARE(screen->state().mainSectionIndex, 0);
        QTest::mouseClick(buttonOf(dialog, QStringLiteral("fermer")), Qt::LeftButton);
        QVERIFY(!topDialog());
    } else if (passwordDialog) {
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("passwordDialog"));
        QCOMPARE(screen->state().mainSectionIndex, 0);
        if (password.isEmpty()) {
            QTest::mouseClick(buttonOf(dialog, QStringLiteral("Annuler")), Qt::LeftButton);
            // Cancelling closes the dialog without changing the section.
            QVERIFY(!topDialog());
        } else {
            // The password is typed into the dialog's own field, then "ouvrir" is pressed.
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("passwordField"));
            QTest::keyClicks(field, password);
            QTest::mouseClick(buttonOf(dialog, QStringLiteral("ouvrir")), Qt::LeftButton);
            QCOMPARE(topDialog() != nullptr, section == 0); // a wrong password keeps the dialog
        }
    } else {
        QVERIFY(!dialog);
    }
    // The section shown after the whole exchange, whatever path it took.
    QCOMPARE(screen->state().mainSectionIndex, section);
    // The bar shows the section as its current item, in the accent colour.
    QVERIFY(child(screen, QStringLiteral("bottomItem%1").arg(section))->styleSheet().contains(QStringLiteral("#ff39c9bb")));
    // The list app bar is shown only when "Race" was actually reached.
    QCOMPARE(child<QWidget>(screen, QStringLiteral("listAppBar"))->isVisible(), section == 2);
}

void TestMainFrame::guardedDrawerEntriesForUser()
{
    // A user account, for which the three guarded tiles must refuse.
    MainCalendar *screen = open("v~1~x~2~user~NEWKEY");
    QVERIFY(waitReady(screen));
    openDrawer(screen);
    // Each guarded tile raises the refusal, which is dismissed. QTRY waits for it to be gone
    // before the next tile is clicked.
    for (const char *entry : {"facturesTile", "parametresTile", "exportTile"}) {
        QTest::mouseClick(child(screen, QString::fromLatin1(entry)), Qt::LeftButton);
        OverlayDialog *dialog = topDialog();
        QVERIFY2(dialog, entry);
        QVERIFY(labelsOf(dialog).contains(u("Accès refusé")));
        dialog->dismiss();
        QTRY_VERIFY(!topDialog());
    }
    // None of the refused tiles got through to a page or an editor.
    QVERIFY(m_launcher.launched.isEmpty());
    QVERIFY(m_editors.isEmpty());
    // The other entries work as for every account.
    QTest::mouseClick(child(screen, QStringLiteral("updateTile")), Qt::LeftButton);
    // "Mise à jour" opens the download page through the launcher, even for a user account.
    QCOMPARE(m_launcher.launched, (QList<QUrl>{QUrl(QStringLiteral("https://vostrel.test/download.html"))}));
    QTest::mouseClick(child(screen, QStringLiteral("legendeTile")), Qt::LeftButton);
    QVERIFY(topDialog());
    QCOMPARE(topDialog()->objectName(), QStringLiteral("legendDialog"));
    QTest::mouseClick(buttonOf(topDialog(), QStringLiteral("fermer")), Qt::LeftButton);
    // "Options" opens the display options inside the drawer.
    QTest::mouseClick(child(screen, QStringLiteral("optionsTile")), Qt::LeftButton);
    QVERIFY(screen->state().displayOptionsOpen);
    QVERIFY(screen->frame().isDrawerOpen()); // no entry closes the drawer
}

void TestMainFrame::guardedControlsWaitForTheSession()
{
    // The session request is never answered, so the screen stays in the state it has before
    // knowing the account type.
    CannedAnswer never;
    never.never = true;
    m_responder.answer(kSession, never);
    // Built by hand rather than through open: open would register a session answer over the
    // "never" one and connect the load signal.
    auto *screen = new MainCalendar(QStringLiteral("OLDKEY"));
    connect(screen, &MainCalendar::editorRequested, this,
            [this](const EditorRequest &request) { m_editors.append(request); });
    m_nav->push(screen);
    // The clicks below must happen while the session request is out and unanswered.
    QVERIFY(m_responder.waitForRequests(1));
    // Sections 1 to 3 are guarded: without a session they do nothing, not even show a refusal.
    for (int item : {1, 2, 3}) {
        QTest::mouseClick(child(screen, QStringLiteral("bottomItem%1").arg(item)), Qt::LeftButton);
        QVERIFY(!topDialog());
        QCOMPARE(screen->state().mainSectionIndex, 0);
    }
    openDrawer(screen);
    // The same holds for the guarded tiles of the drawer.
    for (const char *entry : {"facturesTile", "parametresTile", "exportTile"}) {
        QTest::mouseClick(child(screen, QString::fromLatin1(entry)), Qt::LeftButton);
        QVERIFY2(!topDialog(), entry);
    }
    QVERIFY(m_launcher.launched.isEmpty());
    QVERIFY(m_editors.isEmpty());
    // Until the answer the calendar lies under its overlay.
    QVERIFY(screen->calendarOverlay()->isActive());
}

// Every part tells the all-groomers choice by its id: the columns, the groomers
// button, the previous and next row and the conversion follow "1001", never
// the label the choice shows.
void TestMainFrame::allGroomersToldByTheirId_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("all");
    // The rows cross label and id. "Tous" with id 2 is one groomer, and another label with id 1001
    // is every groomer.
    QTest::newRow("Tous, 1001") << "Tous" << "1001" << true;
    QTest::newRow("a groomer labelled Tous") << "Tous" << "2" << false;
    QTest::newRow("1001 under another label") << "Toutes" << "1001" << true;
    QTest::newRow("a groomer") << u("Mélanie") << "2" << false;
}

void TestMainFrame::allGroomersToldByTheirId()
{
    QFETCH(QString, label);
    QFETCH(QString, id);
    QFETCH(bool, all);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // Sets the selection directly and redraws, so only the name and id pair differs between rows.
    screen->state().selectedEmployee.name = label;
    screen->state().selectedEmployee.id = id;
    screen->redraw();
    // Four readings, each expected to follow the id: the state's own check, the groomers button,
    // which view is shown, and the load rules.
    QCOMPARE(screen->state().isAllGroomers(), all);
    QCOMPARE(child<QWidget>(screen, QStringLiteral("showGroomersButton"))->isVisible(), all);
    QCOMPARE(screen->navigation().singleCalendarView()->isVisible(), !all);
    QCOMPARE(screen->loader().calendarEntryRules().allEmployees, all);
}

void TestMainFrame::rappelWithAllGroomersThenHoraire()
{
    MainCalendar *screen = open("v~1~x~2~admin~NEWKEY"); // the session's groomer: Mélanie
    QVERIFY(waitReady(screen));
    // The day view first, then every groomer. "Rappel" then has a view other than the month to
    // remember.
    trigger(screen, QStringLiteral("viewMenu"), QStringLiteral("Jour"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    trigger(screen, QStringLiteral("groomerMenu"), QStringLiteral("Tous"));
    QCOMPARE(screen->state().selectedEmployee.name, QStringLiteral("Tous"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // Count taken so the load that "Rappel" starts can be told apart.
    const int before = loadCount();

    QTest::mouseClick(child(screen, QStringLiteral("bottomItem4")), Qt::LeftButton); // "Rappel"
    const MainCalendarState &s = screen->state();
    QCOMPARE(s.mainSectionIndex, 4);
    QCOMPARE(s.selectedEmployee.name, u("Mélanie")); // the reminders fill one calendar
    // "Rappel" forces the month in both the state and the controller. savedView keeps the day view
    // chosen before.
    QCOMPARE(s.currentView, CalendarViewType::Month);
    QCOMPARE(s.calendarControl->view(), CalendarViewType::Month);
    QCOMPARE(s.savedView, CalendarViewType::Day);
    QTRY_VERIFY(loadCount() > before);
    // The account's reminders, in one month calendar.
    QTRY_VERIFY(!m_responder.requestsFor(kReminders).isEmpty());
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // Counts the visible calendar views: 1 for a single calendar, 3 for the columns of every
    // groomer.
    const auto shownViews = [screen] {
        int shown = 0;
        for (CalendarView *view : screen->calendarArea()->findChildren<CalendarView *>())
            shown += view->isVisible() ? 1 : 0;
        return shown;
    };
    QTRY_COMPARE(shownViews(), 1);
    // On "Rappel" the groomers button and the view menu are hidden, while the jump and the client
    // picker stay.
    QVERIFY(!child<QWidget>(screen, QStringLiteral("showGroomersButton"))->isVisible());
    QVERIFY(!child<QWidget>(screen, QStringLiteral("viewMenuButton"))->isVisible());
    QVERIFY(child<QWidget>(screen, QStringLiteral("jumpToDateButton"))->isVisible());
    QVERIFY(child<QWidget>(screen, QStringLiteral("clientPickerButton"))->isVisible());
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);

    const int beforeHoraire = loadCount();
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem0")), Qt::LeftButton); // "Horaire"
    QCOMPARE(s.mainSectionIndex, 0);
    // The calendar shown before "Rappel": every groomer, in the view it had.
    QCOMPARE(s.selectedEmployee.name, QStringLiteral("Tous"));
    QCOMPARE(s.selectedEmployee.id, QStringLiteral("1001"));
    QCOMPARE(s.currentView, CalendarViewType::Day);
    QCOMPARE(s.calendarControl->view(), CalendarViewType::Day);
    QTRY_VERIFY(loadCount() > beforeHoraire);
    // The load signal may not be the path taken, so m_loads is only checked when it holds
    // something. The request's idToiletteur field is checked in every case.
    if (!m_loads.isEmpty())
        QCOMPARE(m_loads.last(), QStringLiteral("1001"));
    QTRY_COMPARE(m_responder.requestsFor(kLoad).last().field(QStringLiteral("idToiletteur")), QStringLiteral("1001"));
    QTRY_COMPARE(shownViews(), 3); // a column per groomer
    QVERIFY(child<QWidget>(screen, QStringLiteral("viewMenuButton"))->isVisible());

    // "Rappel" twice keeps the view to come back to.
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem4")), Qt::LeftButton);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // A second "Rappel" while already on it must not overwrite savedView with the month it shows.
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem4")), Qt::LeftButton);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem0")), Qt::LeftButton);
    // Back on "Horaire", the day view saved before the two "Rappel" clicks is shown again.
    QCOMPARE(s.currentView, CalendarViewType::Day);
}

void TestMainFrame::rappelAfterAListKeepsTheViewShown_data()
{
    QTest::addColumn<QString>("list"); // a bottom-bar item, or an entry of the lists' menu
    // Three bottom-bar items and two entries of the lists' menu. Each is a non-calendar section.
    QTest::newRow("Client") << "bottomItem1";
    QTest::newRow("Race") << "bottomItem2";
    QTest::newRow("Soins") << "bottomItem3";
    QTest::newRow("Liste d'attente") << u("Liste d'attente");
    QTest::newRow("Liste des reçus") << u("Liste des reçus");
}

void TestMainFrame::rappelAfterAListKeepsTheViewShown()
{
    // The day view chosen in the menu, then the week through a day header: the
    // week is what the calendar shows when a list, then "Rappel", is chosen.
    QFETCH(QString, list);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    trigger(screen, QStringLiteral("viewMenu"), QStringLiteral("Jour"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    CalendarView *view = nullptr;
    // QTRY keeps looking until a calendar view exists and is shown, assigning it as it goes.
    QTRY_VERIFY((view = screen->calendarArea()->findChild<CalendarView *>()) && view->isVisible());
    // Midnight of the day displayed: the day header is looked up by that date-time.
    const QDateTime day(screen->state().calendarControl->displayDate().date(), QTime(0, 0));
    const QRectF header = view->cellRect(CalendarElement::DayHeader, day);
    QVERIFY(!header.isEmpty());
    // A click at the header's centre. The day view's header leads to the week, as the next line
    // expects.
    QTest::mouseClick(view, Qt::LeftButton, {}, header.center().toPoint());
    QCOMPARE(screen->state().currentView, CalendarViewType::Week);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);

    // Item names go through a click; the other rows name an entry of the lists' menu.
    if (list.startsWith(QLatin1String("bottomItem")))
        QTest::mouseClick(child(screen, list), Qt::LeftButton);
    else
        trigger(screen, QStringLiteral("subListMenu"), list);
    QVERIFY(screen->state().mainSectionIndex != 0);
    QCOMPARE(screen->state().currentView, CalendarViewType::Week); // a list leaves the view as it was
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem4")), Qt::LeftButton); // "Rappel"
    QCOMPARE(screen->state().savedView, CalendarViewType::Week);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);

    // Back: the week that was shown, and its range loaded.
    const int before = int(m_responder.requestsFor(kLoad).size());
    // dispatch reports whether the back action was taken. From "Rappel" it is expected to return
    // to "Horaire".
    QVERIFY(m_nav->back()->dispatch());
    QCOMPARE(screen->state().mainSectionIndex, 0);
    QCOMPARE(screen->state().currentView, CalendarViewType::Week);
    QCOMPARE(screen->state().calendarControl->view(), CalendarViewType::Week);
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > before);
    // The first load request after the count is read for its range.
    const RecordedRequest first = m_responder.requestsFor(kLoad).at(before);
    // A week around the display date (the day view would ask 3 days each side).
    QCOMPARE(QDate::fromString(first.field("dateDebut"), Qt::ISODate).dayOfWeek(), 7);
    QVERIFY(QDate::fromString(first.field("dateDebut"), Qt::ISODate)
                .daysTo(QDate::fromString(first.field("dateFin"), Qt::ISODate)) > 7);
}

void TestMainFrame::calendarStep(MainCalendar *screen, const QString &step)
{
    // "day:18" splits into "day" and "18". section(':', 1) keeps everything after the first colon
    // as the argument.
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    const QString arg = step.section(QLatin1Char(':'), 1);
    // Each step starts and ends with no load running, so the next step reads settled state.
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // One groomer's calendar, or the first column of "Tous".
    CalendarView *view = screen->navigation().singleCalendarView();
    // With every groomer selected the single view is hidden, so the first column stands in for it.
    if (screen->state().selectedEmployee.name == QLatin1String(kAllGroomersLabel))
        view = screen->navigation().columnCalendarViews().value(0);
    // The day the header and month cells are looked up by. For "day:18" the cell is the 18th of
    // that date's month.
    const QDate shown = screen->state().calendarControl->effectiveDisplayDate().date();
    if (what == QLatin1String("menu")) {
        trigger(screen, QStringLiteral("viewMenu"), arg);
    } else if (what == QLatin1String("header")) {
        QVERIFY(view && view->isVisible());
        const QRectF header = view->cellRect(CalendarElement::DayHeader, QDateTime(shown, QTime(0, 0)));
        QVERIFY(!header.isEmpty());
        QTest::mouseClick(view, Qt::LeftButton, {}, header.center().toPoint());
    } else if (what == QLatin1String("day")) {
        QVERIFY(view && view->isVisible());
        const QDateTime day(QDate(shown.year(), shown.month(), arg.toInt()), QTime(0, 0));
        const QRectF cell = view->cellRect(CalendarElement::MonthCell, day);
        QVERIFY(!cell.isEmpty());
        // Two clicks on the same cell: the data rows call this "two taps on a day of the month",
        // and expect the day view of that day.
        QTest::mouseClick(view, Qt::LeftButton, {}, cell.center().toPoint());
        QTest::mouseClick(view, Qt::LeftButton, {}, cell.center().toPoint());
    } else if (what == QLatin1String("jump")) {
        QTest::mouseClick(child(screen, QStringLiteral("jumpToDateButton")), Qt::LeftButton);
        OverlayDialog *dialog = topDialog();
        QVERIFY(dialog);
        // The date is set on the picker directly, then confirmed with "OK".
        dialog->findChild<QCalendarWidget *>()->setSelectedDate(QDate::fromString(arg, Qt::ISODate));
        QTest::mouseClick(buttonOf(dialog, QStringLiteral("OK")), Qt::LeftButton);
    } else if (what == QLatin1String("groomer")) {
        trigger(screen, QStringLiteral("groomerMenu"), arg);
    } else if (what == QLatin1String("rappel")) {
        QTest::mouseClick(child(screen, QStringLiteral("bottomItem4")), Qt::LeftButton);
    } else {
        // An unknown step fails, naming the step.
        QFAIL(qPrintable(step));
    }
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
}

void TestMainFrame::backBringsTheViewLastShown_data()
{
    QTest::addColumn<QStringList>("steps");       // on the calendar, before "Client"
    QTest::addColumn<bool>("phone");              // a phone's window
    QTest::addColumn<bool>("throughClient");      // "Client" before the way back (else from where the steps end)
    QTest::addColumn<QString>("back");            // "Escape" or "Horaire"
    QTest::addColumn<CalendarViewType>("view");   // the view shown after the return
    QTest::addColumn<QDate>("around");            // the day its range is loaded around
    QTest::addColumn<QString>("groomer");         // and for whom
    using V = CalendarViewType;
    // The same day the test sets as now. Rows expecting "today" mean this date.
    const QDate today(2024, 5, 8); // a Wednesday
    // One way of reaching a view. It holds the steps, whether the window is a phone's, the view
    // and day expected after the return, and the groomer id the return's load must carry.
    const struct
    {
        const char *way;
        QStringList steps;
        bool phone;
        V view;
        QDate around;
        const char *groomer;
    } ways[] = {
        {"view menu, day", {"menu:Jour"}, false, V::Day, today, "2"},
        {"view menu, month", {"menu:Mois"}, false, V::Month, today, "2"},
        {"header of the week", {"header"}, false, V::Day, today, "2"},
        {"header of the day", {"menu:Jour", "header"}, false, V::Week, today, "2"},
        {"two taps on a day of the month", {"menu:Mois", "day:18"}, false, V::Day, QDate(2024, 5, 18), "2"},
        {"jump to a date", {"menu:Mois", "jump:2024-06-12"}, false, V::Month, QDate(2024, 6, 12), "2"},
        {"jump after a header", {"header", "jump:2024-06-12"}, false, V::Day, QDate(2024, 6, 12), "2"},
        {"change of groomer", {"menu:Jour", "groomer:Julien"}, false, V::Day, today, "3"},
        {"change of groomer after a day of the month", {"menu:Mois", "day:18", "groomer:Julien"}, false, V::Day,
         QDate(2024, 5, 18), "3"},
        {"all groomers on a phone", {"groomer:Tous"}, true, V::Day, today, "1001"},
        {"Rappel", {"header", "rappel"}, false, V::Day, today, "2"},
        {"groomer chosen on Rappel", {"menu:Jour", "rappel", "groomer:Julien"}, false, V::Month, today, "3"},
    };
    // The id the all-groomers choice carries. Rows expecting it are the ones shown in columns.
    const QString allGroomers = QString::fromLatin1(kAllGroomersId);
    for (const auto &way : ways) {
        // Each way as it stands, then after "Tous": the groomer that way shows
        // is "Tous" again unless the way chose another.
        for (const bool tous : {false, true}) {
            if (tous && way.phone)
                continue; // that way is "Tous" already
            QStringList steps = way.steps;
            QString groomer = QString::fromUtf8(way.groomer);
            if (tous) {
                steps.prepend(QStringLiteral("groomer:Tous"));
                // With "Tous" first, only ways that pick another groomer keep their id. Example:
                // "change of groomer" becomes "groomer:Tous", "menu:Jour", "groomer:Julien" and
                // still expects id 3; "view menu, day" expects 1001.
                if (!steps.join(QLatin1Char(' ')).contains(QStringLiteral("groomer:J")))
                    groomer = allGroomers;
            }
            // Only a way ending on "Rappel" can return without passing through "Client". The
            // others end on the calendar itself, where a return would have nowhere to come back
            // from.
            const bool endsOnRappel = steps.last() == QLatin1String("rappel");
            for (const bool throughClient : {true, false}) {
                if (!throughClient && !endsOnRappel)
                    continue; // the other ways end on the calendar
                // Each return is tried with the Escape key and with the "Horaire" item. That makes
                // 50 rows: 23 step lists, 2 of them ending on "Rappel", so 25 paths, each with two
                // returns.
                for (const char *back : {"Escape", "Horaire"}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1%2, %3%4")
                                                 .arg(tous ? QStringLiteral("Tous, ") : QString(),
                                                      QString::fromUtf8(way.way),
                                                      throughClient ? QStringLiteral("Client, ") : QString(),
                                                      QString::fromUtf8(back))))
                        << steps << way.phone << throughClient << QString::fromUtf8(back) << way.view
                        << way.around << groomer;
                }
            }
        }
    }
}

void TestMainFrame::backBringsTheViewLastShown()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, phone);
    QFETCH(bool, throughClient);
    QFETCH(QString, back);
    QFETCH(CalendarViewType, view);
    QFETCH(QDate, around);
    QFETCH(QString, groomer);
    // Now is fixed, so "today" in the rows is a known day.
    Clock::setNow(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
    if (phone) {
        // A phone's platform and a narrow window. The all-groomers row runs here.
        Platform::setCurrent(PlatformKind::Android);
        m_nav->resize(480, 800);
    }
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    // Steps run in order. The first that fails ends the test, since the QVERIFY inside
    // calendarStep only returns from the helper.
    for (const QString &step : std::as_const(steps)) {
        calendarStep(screen, step);
        if (QTest::currentTestFailed())
            return;
    }
    const MainCalendarState &s = screen->state();
    // Only when the steps ended on the calendar. On "Rappel" the month is shown instead of the
    // view to come back to.
    if (s.mainSectionIndex == 0) {
        QCOMPARE(s.currentView, view); // what the calendar shows ("Rappel" shows the month)
        QCOMPARE(s.calendarControl->view(), view);
    }

    if (throughClient) {
        QTest::mouseClick(child(screen, QStringLiteral("bottomItem1")), Qt::LeftButton); // "Client"
        QCOMPARE(s.mainSectionIndex, 1);
    }
    // Requests before the return. The one at this index is the first the return asked.
    const qsizetype before = m_responder.requestsFor(kLoad).size();
    if (back == QLatin1String("Escape")) {
        QTest::keyClick(m_nav->window(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(child(screen, QStringLiteral("bottomItem0")), Qt::LeftButton);
    }
    // After either way back: the calendar section, the expected view in state and controller, and
    // the expected day displayed.
    QCOMPARE(s.mainSectionIndex, 0);
    QCOMPARE(s.currentView, view);
    QCOMPARE(s.calendarControl->view(), view);
    QCOMPARE(s.calendarControl->displayDate().date(), around);
    // The range of that view around that day, for that groomer.
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > before);
    const RecordedRequest first = m_responder.requestsFor(kLoad).at(before);
    // The expected range comes from calendarLoadRange at noon of that day, for this view and
    // whether every groomer is shown. Only the date parts are compared.
    const CalendarLoadRange range =
        calendarLoadRange(QDateTime(around, QTime(12, 0)), view, groomer == QLatin1String(kAllGroomersId));
    QCOMPARE(first.field("idToiletteur"), groomer);
    QCOMPARE(first.field("dateDebut"), getDatePart(range.start));
    QCOMPARE(first.field("dateFin"), getDatePart(range.end));
    // The calendar shown is that groomer's: one column per groomer for "Tous".
    QCOMPARE(s.selectedEmployee.id, groomer);
    const bool allShown = groomer == QLatin1String(kAllGroomersId);
    QCOMPARE(s.selectedEmployee.name == QLatin1String(kAllGroomersLabel), allShown);
    QTRY_VERIFY(!s.calendarLoadFlags.loading);
    // One single view for a groomer, the column area for every groomer, never both.
    QCOMPARE(screen->navigation().singleCalendarView()->isVisible(), !allShown);
    QCOMPARE(child<QWidget>(screen, QStringLiteral("calendarColumns"))->isVisible(), allShown);
}

void TestMainFrame::addButton_data()
{
    QTest::addColumn<int>("item");    // bottom-bar item, or -1 for the popup
    QTest::addColumn<QString>("list"); // the popup's entry
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("opener");
    // On "Horaire" and "Rappel" no add button is expected; the receipts list has none either.
    QTest::newRow("Horaire") << 0 << "" << "" << "";
    QTest::newRow("Rappel") << 4 << "" << "" << "";
    // The request of a new record ("0"); {id} and {name} stand for the groomer shown.
    const QString groomers = u("names=Sophie|Mélanie|Julien|Tous ids=1|2|3|1001");
    // Each opener text is what describeEditorRequest gives for the request the click emits, with
    // id 0 for a new record.
    QTest::newRow("Client") << 1 << "" << "Nouv. Client" << "openClientPage id=0 salon=Salon Éden";
    QTest::newRow("Race") << 2 << "" << "Nouv. Race" << "openRacePage id=0";
    QTest::newRow("Soins") << 3 << "" << "Nouv. Soin" << "openSoinsPage id=0 code= espece=";
    QTest::newRow("Liste d'attente") << -1 << u("Liste d'attente") << u("Ajout de client à la liste d'attente")
                                     << "openAttentePage id=0 clients=0 " + groomers + " groomer={id} session=2 salon=Salon Éden";
    QTest::newRow("Modele Horaire") << -1 << u("Modele Horaire") << u("Ajout d'un modèle horaire")
                                    << "openModeleHorairePage id=0 " + groomers + " name={name} groomer={id}";
    QTest::newRow("Dépenses") << -1 << u("Dépenses") << u("Ajouter dépense") << "openDepensePage id=0 salon=Salon Éden";
    QTest::newRow("Liste des reçus") << -1 << u("Liste des reçus") << "" << "";
}

void TestMainFrame::addButton()
{
    QFETCH(int, item);
    QFETCH(QString, list);
    QFETCH(QString, tooltip);
    QFETCH(QString, opener);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    if (item >= 0)
        QTest::mouseClick(child(screen, QStringLiteral("bottomItem%1").arg(item)), Qt::LeftButton);
    else
        trigger(screen, QStringLiteral("subListMenu"), list);
    // A lists'-menu entry puts the screen on section 5, whose bar item takes the accent colour.
    if (item < 0) {
        QCOMPARE(screen->state().mainSectionIndex, 5);
        // The list app bar with the list's own search field.
        QVERIFY(child<QWidget>(screen, QStringLiteral("listAppBar"))->isVisible());
        QVERIFY(child(screen, QStringLiteral("bottomItem5"))->styleSheet().contains(QStringLiteral("#ff39c9bb")));
    }
    auto *add = child(screen, QStringLiteral("addButton"));
    // The button is shown exactly when a tooltip is expected, and the frame's own state agrees
    // with the widget.
    QCOMPARE(add->isVisible(), !tooltip.isEmpty());
    QCOMPARE(screen->frame().isFabShown(), !tooltip.isEmpty());
    QCOMPARE(screen->frame().getFabTooltip(), tooltip);
    if (tooltip.isEmpty())
        return;
    QCOMPARE(add->toolTip(), tooltip);
    QWidget *buttons = screen->findChild<QWidget *>(QStringLiteral("floatingButtons"));
    // childAt at the button's centre must give the button itself: nothing lies over it, and it
    // sits inside the floating buttons' area.
    QCOMPARE(screen->childAt(add->mapTo(screen, add->rect().center())), add);
    QVERIFY(buttons->geometry().contains(add->mapTo(screen, add->rect().center())));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_editors.size(), 1);
    // {id} and {name} are replaced by the groomer selected at click time, since the waiting list
    // and templates carry it.
    QCOMPARE(describeEditorRequest(m_editors.first()),
             QString(opener)
                 .replace(QStringLiteral("{id}"), screen->state().selectedEmployee.id)
                 .replace(QStringLiteral("{name}"), screen->state().selectedEmployee.name));
}

void TestMainFrame::previousNextButtons_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("groomer");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("chevrons");
    const QSize portrait(600, 900);
    const QSize landscape(1000, 700);
    // Previous and next: hidden for one groomer in portrait, shown for "Tous" in portrait and in
    // landscape, hidden on "Rappel" and on "Client". The week chevrons are expected in landscape
    // only.
    QTest::newRow("portrait, one groomer") << portrait << "Sophie" << 0 << false << false;
    QTest::newRow("portrait, Tous") << portrait << "Tous" << 0 << true << false;
    QTest::newRow("landscape, one groomer") << landscape << "Sophie" << 0 << true << true;
    QTest::newRow("landscape, Tous") << landscape << "Tous" << 0 << true << true;
    QTest::newRow("landscape, Rappel") << landscape << "Sophie" << 4 << false << true;
    QTest::newRow("portrait, Tous, Client") << portrait << "Tous" << 1 << false << false;
}

void TestMainFrame::previousNextButtons()
{
    QFETCH(QSize, size);
    QFETCH(QString, groomer);
    QFETCH(int, item);
    QFETCH(bool, shown);
    QFETCH(bool, chevrons);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    // The groomer is chosen before the resize, and the section after it, so the layout is judged
    // for the final state.
    trigger(screen, QStringLiteral("groomerMenu"), groomer);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    m_nav->resize(size);
    if (item != 0)
        QTest::mouseClick(child(screen, QStringLiteral("bottomItem%1").arg(item)), Qt::LeftButton);
    // QTRY waits for the layout to follow the resize.
    QTRY_COMPARE(child(screen, QStringLiteral("previousButton"))->isVisible(), shown);
    QCOMPARE(child(screen, QStringLiteral("nextButton"))->isVisible(), shown);
    if (shown) {
        // Beside the round buttons the calendar beneath takes the clicks.
        QWidget *buttons = screen->findChild<QWidget *>(QStringLiteral("floatingButtons"));
        // A point just inside the container's corner belongs to a widget outside it. The container
        // does not catch clicks that miss its buttons.
        QWidget *under = screen->childAt(buttons->geometry().topLeft() + QPoint(1, 1));
        QVERIFY(under != buttons && !buttons->isAncestorOf(under));
        auto *previous = child(screen, QStringLiteral("previousButton"));
        // The button's own centre still reaches the button.
        QCOMPARE(screen->childAt(previous->mapTo(screen, previous->rect().center())), previous);
    }
    QCOMPARE(child(screen, QStringLiteral("previousButton"))->toolTip(), u("Préc."));
    QCOMPARE(child(screen, QStringLiteral("nextButton"))->toolTip(), u("Suiv."));
    if (item == 1)
        return; // the list app bar has no chevrons
    QCOMPARE(child(screen, QStringLiteral("previousWeekButton"))->isVisible(), chevrons);
    QCOMPARE(child(screen, QStringLiteral("nextWeekButton"))->isVisible(), chevrons);
    QCOMPARE(child(screen, QStringLiteral("previousWeekButton"))->toolTip(), u("Semaine précédente"));
    QCOMPARE(child(screen, QStringLiteral("nextWeekButton"))->toolTip(), u("Semaine suivante"));
}

void TestMainFrame::refreshButton()
{
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    QToolButton *refresh = screen->refreshButton();
    QCOMPARE(refresh->toolTip(), u("Rafraîchir"));
    // The idle style holds this colour; a failed load changes it to the one checked next.
    QVERIFY(refresh->styleSheet().contains(QStringLiteral("#94004a")));
    // A failed load: red.
    screen->state().calendarLoadFlags.loadError = true;
    screen->redraw();
    QVERIFY(refresh->styleSheet().contains(QStringLiteral("#f44336")));
    // A load under way: the animation on no background; pressing does nothing.
    screen->state().calendarLoadFlags.loadError = false;
    QVERIFY(screenSettles(screen)); // what the start-up asked has ended
    // The loading flag is forced, and the redraw shows it.
    screen->state().calendarLoadFlags.loading = true;
    screen->redraw();
    QVERIFY(refresh->styleSheet().contains(QStringLiteral("transparent")));
    // While loading, the icon is drawn at 40 by 40 on a transparent background.
    QCOMPARE(refresh->iconSize(), QSize(40, 40));
    const int before = loadCount();
    // A click while loading asks nothing: no request is in flight and the count is unchanged.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(serviceRequestsInFlight(), 0);
    QCOMPARE(loadCount(), before);
    screen->state().calendarLoadFlags.loading = false;
    screen->redraw();
    // Loading cleared: back to the idle colour, and the next click loads again.
    QVERIFY(refresh->styleSheet().contains(QStringLiteral("#94004a")));
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTRY_VERIFY(loadCount() > before);
    // On a list the list is asked again and the section stays.
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem1")), Qt::LeftButton);
    QTRY_COMPARE(m_responder.requestsFor(QStringLiteral("searchClient.php")).size() > 0, true);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    const qsizetype clients = m_responder.requestsFor(QStringLiteral("searchClient.php")).size();
    const int loads = loadCount();
    // On "Client" a refresh asks the client list again, keeps the section, and starts no calendar
    // load.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(screen->state().mainSectionIndex, 1);
    QTRY_VERIFY(m_responder.requestsFor(QStringLiteral("searchClient.php")).size() > clients);
    QCOMPARE(loadCount(), loads);
}

// ---- The app bar ---------------------------------------------------------------

void TestMainFrame::drawerBadge_data()
{
    QTest::addColumn<CannedAnswer>("version");
    QTest::addColumn<QByteArray>("invoices");
    QTest::addColumn<bool>("badge");
    QTest::addColumn<bool>("updateBadge");
    QTest::addColumn<QString>("invoiceBadge"); // "" when hidden
    QTest::addColumn<bool>("facturesHidden");  // "Factures" hidden for the account
    CannedAnswer never;
    never.never = true;
    // The version answer's trailing newline still counts as matching, so no badge shows. The
    // unpaid count " 3 " in a later row is read as 3.
    QTest::newRow("up to date, nothing unpaid") << CannedAnswer::text("3.2.9\n") << QByteArray("0") << false << false << ""
                                                << false;
    QTest::newRow("another version") << CannedAnswer::text("3.3.0") << QByteArray("0") << true << true << "" << false;
    QTest::newRow("three unpaid invoices") << CannedAnswer::text("3.2.9") << QByteArray(" 3 ") << true << false << "3"
                                           << false;
    // With no version answer the badge stays as it was at start.
    QTest::newRow("no version answer yet") << never << QByteArray("0") << true << true << "" << false;
    // A refused version answer also leaves the badge shown.
    QTest::newRow("version refused") << CannedAnswer::text("3.2.9", 500) << QByteArray("0") << true << true << ""
                                     << false;
    // No dot for what the drawer does not show.
    QTest::newRow("unpaid invoices, Factures hidden") << CannedAnswer::text("3.2.9") << QByteArray(" 3 ") << false
                                                      << false << "3" << true;
    // A version that differs still shows the badge, even when "Factures" is hidden.
    QTest::newRow("another version, Factures hidden") << CannedAnswer::text("3.3.0") << QByteArray(" 3 ") << true
                                                      << true << "3" << true;
}

void TestMainFrame::drawerBadge()
{
    QFETCH(CannedAnswer, version);
    QFETCH(QByteArray, invoices);
    QFETCH(bool, badge);
    QFETCH(bool, updateBadge);
    QFETCH(QString, invoiceBadge);
    QFETCH(bool, facturesHidden);
    // The version and invoice answers are registered before the screen is opened, so its first
    // requests get them.
    m_responder.answer(kVersion, version);
    m_responder.answer(kInvoices, CannedAnswer::text(invoices));
    // The session hands over the account key that hides "Factures".
    MainCalendar *screen = open(facturesHidden ? "v~1~x~2~admin~000000000000" : "v~1~x~2~admin~NEWKEY");
    // Before any answer the badge is there: the version is "" at start.
    QVERIFY(screen->frame().isDrawerBadgeShown());
    QVERIFY(waitReady(screen));
    QTRY_VERIFY(!m_responder.requestsFor(kVersion).isEmpty());
    QTRY_COMPARE(screen->frame().isDrawerBadgeShown(), badge);
    // The count is read even when "Factures" is hidden; only its dot is not shown.
    QTRY_COMPARE(screen->state().unpaidInvoiceCount, invoiceBadge.isEmpty() ? 0 : invoiceBadge.toInt());
    auto *appBarBadge = screen->findChild<QWidget *>(QStringLiteral("drawerBadge"));
    QCOMPARE(appBarBadge->isVisible(), badge);
    openDrawer(screen);
    // Inside the drawer: the update dot follows the version, and the "Factures" tile and its count
    // follow the account key.
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("updateBadge"))->isVisible(), updateBadge);
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("facturesTile"))->isVisible(), !facturesHidden);
    auto *facturesBadge = screen->findChild<IconBadge *>(QStringLiteral("facturesBadge"));
    QCOMPARE(facturesBadge->isVisible(), !facturesHidden && !invoiceBadge.isEmpty());
    if (!invoiceBadge.isEmpty())
        QCOMPARE(facturesBadge->text(), invoiceBadge);
}

void TestMainFrame::groomerMenuAndShownGroomers()
{
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    auto *menu = screen->findChild<QMenu *>(QStringLiteral("groomerMenu"));
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->text());
    // The groomers in the order they came, then "Tous" last.
    QCOMPARE(entries, (QStringList{"Sophie", u("Mélanie"), "Julien", "Tous"}));
    QCOMPARE(child(screen, QStringLiteral("groomerMenuButton"))->toolTip(), u("Liste des employés"));
    // At start the name shown is the session's groomer, id 2 in the start-up answers.
    QCOMPARE(child<QLabel>(screen, QStringLiteral("groomerName"))->text(), u("Mélanie"));
    auto *check = child(screen, QStringLiteral("showGroomersButton"));
    // The shown-groomers button exists only while every groomer is selected.
    QVERIFY(!check->isVisible());
    trigger(screen, QStringLiteral("groomerMenu"), QStringLiteral("Tous"));
    QVERIFY(check->isVisible());
    QCOMPARE(child<QLabel>(screen, QStringLiteral("groomerName"))->text(), QStringLiteral("Tous"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);

    // "Toiletteurs à afficher": every groomer ticked; "CANCEL" changes nothing.
    QTest::mouseClick(check, Qt::LeftButton);
    auto *dialog = qobject_cast<MultiSelectDialogView *>(topDialog());
    QVERIFY(dialog);
    QVERIFY(labelsOf(dialog).contains(u("Toiletteurs à afficher")));
    // Three boxes, one per groomer; "Tous" has none.
    QCOMPARE(dialog->checkBoxes().size(), 3);
    for (QCheckBox *box : dialog->checkBoxes())
        QVERIFY(box->isChecked());
    // One box unticked, then "CANCEL": the shown groomers stay three.
    dialog->checkBoxes().at(0)->click();
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(screen->state().shownEmployees.size(), 3);

    // Every groomer unticked: an empty row, and the calendar still reloads.
    QTest::mouseClick(check, Qt::LeftButton);
    dialog = qobject_cast<MultiSelectDialogView *>(topDialog());
    QVERIFY(dialog);
    // Each click unticks a box, so every groomer ends unticked.
    for (QCheckBox *box : dialog->checkBoxes())
        box->click();
    const int before = loadCount();
    // Even with nobody ticked, "OK" empties the list and reloads, and the selection stays "Tous".
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QVERIFY(screen->state().shownEmployees.isEmpty());
    QTRY_VERIFY(loadCount() > before);
    QCOMPARE(screen->state().selectedEmployee.name, QStringLiteral("Tous"));

    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    // A single groomer hides the button again.
    trigger(screen, QStringLiteral("groomerMenu"), QStringLiteral("Julien"));
    QTRY_VERIFY(!check->isVisible());
}

void TestMainFrame::viewMenu()
{
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    auto *menu = screen->findChild<QMenu *>(QStringLiteral("viewMenu"));
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->text());
    QCOMPARE(entries, (QStringList{"Jour", "Semaine", "Mois"}));
    // Ordered day, month, week. The start is the week view, so each entry changes the view from
    // the one before it and must cause a load.
    const struct { const char *label; CalendarViewType view; } cases[] = {
        {"Jour", CalendarViewType::Day}, {"Mois", CalendarViewType::Month}, {"Semaine", CalendarViewType::Week}};
    for (const auto &c : cases) {
        QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
        const int before = loadCount();
        trigger(screen, QStringLiteral("viewMenu"), QString::fromUtf8(c.label));
        QCOMPARE(screen->state().currentView, c.view);
        // savedView follows a view chosen in the menu, unlike the month forced by "Rappel".
        QCOMPARE(screen->state().savedView, c.view);
        QCOMPARE(screen->state().calendarControl->view(), c.view);
        QTRY_VERIFY(loadCount() > before); // the reload of the new view's ranges
    }
}

void TestMainFrame::listSearchFields()
{
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem1")), Qt::LeftButton);
    // The field for section 1 with sub-list 0. The lists of section 5 are reached by their
    // sub-list index: 6 waiting list, 7 templates, 8 expenses, 9 receipts.
    QLineEdit *client = screen->frame().listSearchField(1, 0);
    QVERIFY(client && client->isVisible());
    QCOMPARE(client->placeholderText(), QStringLiteral("Recherche client"));
    QVERIFY(!child<QWidget>(screen, QStringLiteral("calendarAppBar"))->isVisible());
    // Clear buttons are named by sub-list index: 0 for the main sections' fields, 6 for the
    // waiting list.
    auto *clear = child(screen, QStringLiteral("clearSearchButton0"));
    QVERIFY(!clear->isVisible());
    // Typing updates the state at once and shows the clear button.
    QTest::keyClicks(client, QStringLiteral("ab"));
    QCOMPARE(screen->state().listSearchText.client, QStringLiteral("ab"));
    QVERIFY(clear->isVisible());
    QCOMPARE(clear->toolTip(), QStringLiteral("Effacer"));
    // Clearing empties both the field and the state's text, and hides the button again.
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(client->text(), QString());
    QCOMPARE(screen->state().listSearchText.client, QString());
    QVERIFY(!clear->isVisible());

    // The text of a field stays while the user visits other sections.
    QTest::keyClicks(client, QStringLiteral("x"));
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem2")), Qt::LeftButton);
    QCOMPARE(screen->frame().listSearchField(2, 0)->placeholderText(), QStringLiteral("Recherche race"));
    QVERIFY(screen->frame().listSearchField(2, 0)->isVisible());
    QTest::mouseClick(child(screen, QStringLiteral("bottomItem1")), Qt::LeftButton);
    QCOMPARE(client->text(), QStringLiteral("x"));
    QCOMPARE(screen->state().listSearchText.client, QStringLiteral("x"));

    // The waiting list and the receipts: each its own field and text.
    trigger(screen, QStringLiteral("subListMenu"), u("Liste d'attente"));
    QLineEdit *attente = screen->frame().listSearchField(5, 6);
    QVERIFY(attente->isVisible());
    QCOMPARE(attente->placeholderText(), u("Recherche liste d'attente"));
    // The accented character is delivered as the key event's text, with an unknown key code, and
    // arrives in the state as is.
    QTest::sendKeyEvent(QTest::Click, attente, Qt::Key_unknown, u("é"), Qt::NoModifier);
    QCOMPARE(screen->state().listSearchText.attente, u("é"));
    trigger(screen, QStringLiteral("subListMenu"), u("Liste des reçus"));
    QLineEdit *recu = screen->frame().listSearchField(5, 9);
    QVERIFY(recu->isVisible());
    QCOMPARE(recu->placeholderText(), u("Rechercher reçu"));
    QCOMPARE(recu->text(), QString());
    // The receipts field starts empty and keeps its own text apart from the waiting list's.
    QTest::keyClicks(recu, QStringLiteral("12"));
    trigger(screen, QStringLiteral("subListMenu"), u("Liste d'attente"));
    // The screenshot is taken back on the waiting list, whose field still holds its character.
    save(QStringLiteral("waitingListSearch.png"));
    // Clearing the waiting list leaves the receipts' text alone.
    QTest::mouseClick(child(screen, QStringLiteral("clearSearchButton6")), Qt::LeftButton);
    QCOMPARE(screen->state().listSearchText.attente, QString());
    QCOMPARE(screen->state().listSearchText.recu, QStringLiteral("12"));
    QCOMPARE(recu->text(), QStringLiteral("12"));
    // The templates and the expenses have a field and no text of their own.
    trigger(screen, QStringLiteral("subListMenu"), QStringLiteral("Modele Horaire"));
    QCOMPARE(screen->frame().listSearchField(5, 7)->placeholderText(), QStringLiteral("Rechercher horaire"));
    // The state points at the field of the list shown: the templates' field here, and null again
    // once back on the calendar.
    QCOMPARE(screen->state().listSearchFields.data(), screen->frame().listSearchField(5, 7));
    trigger(screen, QStringLiteral("subListMenu"), u("Dépenses"));
    QCOMPARE(screen->frame().listSearchField(5, 8)->placeholderText(), u("Rechercher dépense"));
    // Back to the calendar: its app bar again.
    QVERIFY(m_nav->back()->dispatch());
    QCOMPARE(screen->state().mainSectionIndex, 0);
    QVERIFY(child<QWidget>(screen, QStringLiteral("calendarAppBar"))->isVisible());
    QVERIFY(screen->state().listSearchFields.isNull());
}

// ---- The drawer ------------------------------------------------------------------

void TestMainFrame::invoicesPage_data()
{
    QTest::addColumn<QByteArray>("param");
    QTest::addColumn<QString>("url");
    QTest::newRow("plus, ampersand and hash encoded, blanks trimmed")
        << kParamJson << "https://vostrel.test/factures/?idkey=a%2Bb&token=t%26k%231";
    QTest::newRow("plain values")
        << QByteArray(R"([{"idkey":"K1","token":"T-2"}])") << "https://vostrel.test/factures/?idkey=K1&token=T-2";
    // An accented value is encoded as its UTF-8 bytes and a space as %20.
    QTest::newRow("accented value") << QByteArray(R"([{"idkey":"é","token":"x y"}])")
                                    << "https://vostrel.test/factures/?idkey=%C3%A9&token=x%20y";
}

void TestMainFrame::invoicesPage()
{
    QFETCH(QByteArray, param);
    QFETCH(QString, url);
    // This parameters answer replaces init's for the rest of the test.
    m_responder.answer(kParam, CannedAnswer::json(param));
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    QCOMPARE(screen->frame().invoicesPageUrl(), url);
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("facturesTile")), Qt::LeftButton);
    QCOMPARE(m_launcher.launched.size(), 1);
    // Compared fully encoded, so the encoding itself is checked. The drawer stays open after the
    // launch.
    QCOMPARE(m_launcher.launched.first().toString(QUrl::FullyEncoded), url);
    QVERIFY(screen->frame().isDrawerOpen());
}

void TestMainFrame::invoicesHiddenAndOtherEntries()
{
    // Before the parameters, "Factures" and its refresh do nothing.
    CannedAnswer never;
    never.never = true;
    // The parameters never arrive.
    m_responder.answer(kParam, never);
    MainCalendar *screen = open();
    // Waits for the groomers only, since waitReady would wait for the parameters forever.
    QTRY_VERIFY(!screen->state().employeeLists.names.isEmpty());
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("facturesTile")), Qt::LeftButton);
    QTest::mouseClick(child(screen, QStringLiteral("facturesRefresh")), Qt::LeftButton);
    QVERIFY(m_launcher.launched.isEmpty());
    QVERIFY(m_responder.requestsFor(kInvoices).isEmpty());
    // Without parameters neither the invoice count nor the version is asked.
    QVERIFY(m_responder.requestsFor(kVersion).isEmpty());
    // The header.
    QCOMPARE(child<QLabel>(screen, QStringLiteral("drawerTitle"))->text(), QStringLiteral("Vostrel v3.2.9"));
    // The support text shown is the one set in init.
    QCOMPARE(child(screen, QStringLiteral("supportContact"))->text(), QStringLiteral("Soutien : 1 800 555-0199"));
    // "Paramètres" and "Export CSV (Excel)" ask for their editors.
    QTest::mouseClick(child(screen, QStringLiteral("parametresTile")), Qt::LeftButton);
    QTest::mouseClick(child(screen, QStringLiteral("exportTile")), Qt::LeftButton);
    // The parameters with the key the screen received, the export with the session's.
    QCOMPARE(m_editors.size(), 2);
    // The parameters editor takes the key the screen was built with. The export takes the
    // session's key, with an empty salon since no parameters came.
    QCOMPARE(describeEditorRequest(m_editors.at(0)), QStringLiteral("openParamAppPage key=OLDKEY"));
    QCOMPARE(describeEditorRequest(m_editors.at(1)),
             QStringLiteral("openExportPage salon= key=NEWKEY names=Sophie|Mélanie|Julien|Tous ids=1|2|3|1001"));
    // The screen is deleted directly before a second one is opened on the same navigator.
    delete screen;

    // The refresh asks again for the count, then for the version.
    m_responder.answer(kParam, CannedAnswer::json(kParamJson));
    // With parameters this time, the start-up asks the version and the count once each.
    screen = open();
    QVERIFY(waitReady(screen));
    QTRY_COMPARE(m_responder.requestsFor(kVersion).size(), 1);
    QTRY_COMPARE(m_responder.requestsFor(kInvoices).size(), 1);
    openDrawer(screen);
    // The responder's record is emptied, so the lists read below only hold what the refresh asked.
    m_responder.clear();
    QTest::mouseClick(child(screen, QStringLiteral("updateRefresh")), Qt::LeftButton);
    const auto askedAgain = [this] {
        QStringList scripts = m_responder.scripts();
        scripts.removeIf([](const QString &script) { return script != kInvoices && script != kVersion; });
        scripts.sort(); // both go out at once and may reach the service in either order
        return scripts;
    };
    QTRY_COMPARE(askedAgain(), (QStringList{kInvoices, kVersion}));
    // The count request carries idkey trimmed of its blanks.
    QCOMPARE(m_responder.requestsFor(kInvoices).first().field(QStringLiteral("idkey")), QStringLiteral("a+b"));
    delete screen;

    // The account whose invoices are hidden: no "Factures", the rest moves up.
    AppSettings s = AppSettings::instance();
    // The setting now equals the session's key, so "Factures" is hidden for this account.
    s.invoicesHiddenAccountKey = QStringLiteral("NEWKEY");
    AppSettings::setInstance(s);
    screen = open();
    QVERIFY(waitReady(screen));
    openDrawer(screen);
    QVERIFY(!child<QWidget>(screen, QStringLiteral("facturesTile"))->isVisible());
    QWidget *parametres = child<QWidget>(screen, QStringLiteral("parametresTile"));
    QVERIFY(parametres->isVisible());
    // The tiles below move up: "Paramètres" still sits above "Export".
    QVERIFY(parametres->y() < child<QWidget>(screen, QStringLiteral("exportTile"))->y());
    // "Déconnexion": the sign-out.
    QSignalSpy signedOut(screen, &MainCalendar::signedOut);
    // "Déconnexion" emits signedOut once.
    QTest::mouseClick(child(screen, QStringLiteral("logoutTile")), Qt::LeftButton);
    QTRY_COMPARE(signedOut.size(), 1);
}

void TestMainFrame::legend_data()
{
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three statuses in the answer's order") << kStatutJson
                                                          << QStringList{"Inscrit", u("Confirmé"), u("Annulé")};
    // A colour that cannot be read still lists its status.
    QTest::newRow("a colour that cannot be read") << QByteArray(R"([{"statut":"Inconnu","couleur":"zz"}])")
                                                  << QStringList{"Inconnu"};
    QTest::newRow("none") << QByteArray("[]") << QStringList{};
}

// Statuses that did not load are said in "Légende", whose "RÉESSAYER" asks
// for them again; once they came, the legend lists them and says nothing more.
void TestMainFrame::legendSaysStatusesFailed()
{
    CannedAnswer failed = CannedAnswer::text("Internal Server Error", 500);
    // The first statuses request fails, and every later one gets one status.
    m_responder.answerOnce(kStatut, failed);
    m_responder.answer(kStatut, CannedAnswer::json(kOneStatutJson));
    MainCalendar *screen = open();
    QTRY_VERIFY(screen->state().statusesFailed);
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("legendeTile")), Qt::LeftButton);
    OverlayDialog *dialog = topDialog();
    QVERIFY(dialog);
    auto *said = dialog->findChild<QLabel *>(QStringLiteral("legendFailed"));
    QVERIFY(said);
    QCOMPARE(said->text(), u("Les statuts n'ont pas pu être chargés : la légende est incomplète."));
    // Waits until the failure label is really shown on top.
    QTRY_VERIFY(ScreenFixture::isOnTop(said));
    // "RÉESSAYER" sends a second statuses request. Once it succeeds the flag clears and the dialog
    // closes.
    QTest::mouseClick(buttonOf(dialog, u("RÉESSAYER")), Qt::LeftButton);
    QTRY_COMPARE(m_responder.requestsFor(kStatut).size(), 2);
    QTRY_VERIFY(!screen->state().statusesFailed);
    QTRY_VERIFY(!topDialog());
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("legendeTile")), Qt::LeftButton);
    dialog = topDialog();
    QVERIFY(dialog);
    // Opened again, the legend has no failure label and lists the one status.
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("legendFailed")));
    QCOMPARE(dialog->findChildren<QLabel *>(QStringLiteral("legendName")).size(), 1);
}

void TestMainFrame::legend()
{
    QFETCH(QByteArray, statuses);
    QFETCH(QStringList, names);
    m_responder.answer(kStatut, CannedAnswer::json(statuses));
    MainCalendar *screen = open();
    // Waits for the parameters rather than waitReady, since an empty statuses answer would never
    // satisfy it.
    QTRY_VERIFY(screen->state().paramApp.has_value());
    QTRY_VERIFY(!m_responder.requestsFor(kStatut).isEmpty());
    // The frame's list is ready before the drawer is opened.
    QTRY_COMPARE(screen->frame().getLegendeList().size(), names.size());
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("legendeTile")), Qt::LeftButton);
    OverlayDialog *dialog = topDialog();
    QVERIFY(dialog);
    QStringList shown;
    for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("legendName")))
        shown.append(label->text());
    QCOMPARE(shown, names);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), u("Légende"));
    if (names.size() == 3) {
        const QList<QLabel *> dots = dialog->findChildren<QLabel *>(QStringLiteral("legendDot"));
        // The first and third dots. The third comes from the colour written without '#'.
        QCOMPARE(dots.at(0)->property("colour").value<QColor>(), QColor(0x21, 0x96, 0xF3));
        QCOMPARE(dots.at(2)->property("colour").value<QColor>(), QColor(0xF4, 0x43, 0x36));
    }
    // "fermer" is the only button.
    QCOMPARE(dialog->buttons().size(), 1);
    // A tap beside it does not close it; "fermer" does.
    QTest::qWait(250); // a screenshot only: the dialog's opening has ended
    if (names.size() == 3)
        save(QStringLiteral("legend.png"));
    // A click at the dialog's own corner leaves it on top.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(topDialog(), dialog);
    QTest::mouseClick(buttonOf(dialog, QStringLiteral("fermer")), Qt::LeftButton);
    QVERIFY(!topDialog());
}

void TestMainFrame::backKeepsDialogsOpen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("legend") << "legend";
    QTest::newRow("jump to a date") << "jump";
    QTest::newRow("access refused") << "refused";
}

void TestMainFrame::backKeepsDialogsOpen()
{
    // The back action (Escape, Alt+Left, the mouse's back button) is taken by the
    // main screen and its dialogs stay open: they close through their buttons.
    QFETCH(QString, dialog);
    MainCalendar *screen = open(dialog == QLatin1String("refused") ? "v~1~x~2~user~NEWKEY" : "v~1~x~2~admin~NEWKEY");
    QVERIFY(waitReady(screen));
    if (dialog == QLatin1String("legend")) {
        openDrawer(screen);
        QTest::mouseClick(child(screen, QStringLiteral("legendeTile")), Qt::LeftButton);
    } else if (dialog == QLatin1String("jump")) {
        QTest::mouseClick(child(screen, QStringLiteral("jumpToDateButton")), Qt::LeftButton);
    } else {
        // A user account on "Client" raises the refusal dialog.
        QTest::mouseClick(child(screen, QStringLiteral("bottomItem1")), Qt::LeftButton);
    }
    OverlayDialog *shown = topDialog();
    QVERIFY(shown);
    // The navigator's back action is dispatched, then Escape is sent to the dialog itself.
    QVERIFY(m_nav->back()->dispatch());
    QTest::keyClick(shown, Qt::Key_Escape);
    QCoreApplication::processEvents(); // what the back action posted has run
    // The same dialog is still on top and open, and the main screen is still the navigator's top.
    QCOMPARE(topDialog(), shown);
    QVERIFY(shown->isOpen());
    QCOMPARE(m_nav->top(), screen);
}

void TestMainFrame::displayOptionsSurviveARestart_data()
{
    QTest::addColumn<PlatformKind>("platform");
    // The two stores: the common one, and the Windows store file that init removes.
    QTest::newRow("common store") << PlatformKind::Linux;
    QTest::newRow("Windows store") << PlatformKind::Windows;
}

void TestMainFrame::displayOptionsSurviveARestart()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    openDrawer(screen);
    QVERIFY(!child<QWidget>(screen, QStringLiteral("displayOptions"))->isVisible());
    QTest::mouseClick(child(screen, QStringLiteral("optionsTile")), Qt::LeftButton);
    QVERIFY(child<QWidget>(screen, QStringLiteral("displayOptions"))->isVisible());
    // Two presses of "+" take the font to 12. One press of "-" on the height takes the stored 35
    // to 34.
    QTest::mouseClick(child(screen, QStringLiteral("fontSizePlus")), Qt::LeftButton);
    QTest::mouseClick(child(screen, QStringLiteral("fontSizePlus")), Qt::LeftButton);
    // A click on the day box sets groupRdvDay; a click on the abridged box clears infoAbrege.
    QTest::mouseClick(child(screen, QStringLiteral("cellHeightMinus")), Qt::LeftButton);
    QTest::mouseClick(child(screen, QStringLiteral("groupRdvDayOptionBox")), Qt::LeftButton);
    QTest::mouseClick(child(screen, QStringLiteral("infoAbregeOptionBox")), Qt::LeftButton);
    QTest::mouseClick(child(screen, QStringLiteral("groupRdvWeekOption")), Qt::LeftButton); // the row ticks its box
    trigger(screen, QStringLiteral("mapMenu"), QStringLiteral("Waze"));
    // "Ajuster à l'écran" last: the height becomes -1, the scale 30 and the interval 30.
    QTest::mouseClick(child(screen, QStringLiteral("fitToScreenOption")), Qt::LeftButton);
    const MainCalendarState &s = screen->state();
    QCOMPARE(s.calendarFontSize, 12.0);
    QCOMPARE(s.cellHeight, -1.0);
    QCOMPARE(s.calendarScale, 30.0);
    QCOMPARE(s.calendarInterval, 30);
    QVERIFY(s.groupRdvDay && s.groupRdvWeek && !s.infoAbrege);
    QCOMPARE(s.mapApp, QStringLiteral("Waze"));
    QCOMPARE(child(screen, QStringLiteral("mapOption"))->text(), QStringLiteral("Map :  Waze"));
    QVERIFY(screen->frame().isDrawerOpen());

    // What the store holds: "Ajuster à l'écran" wrote the scale only.
    QCOMPARE(LocalStore::readDouble(DisplayOptionKeys::calendarFontSize).value, 12.0);
    // The store kept the 34 written by "-", since the fit did not write a height.
    QCOMPARE(LocalStore::readDouble(DisplayOptionKeys::cellHeight).value, 34.0);
    QCOMPARE(LocalStore::readDouble(DisplayOptionKeys::calendarScale).value, 30.0);
    QCOMPARE(LocalStore::readBool(DisplayOptionKeys::groupRdvDay).value, true);
    QCOMPARE(LocalStore::readBool(DisplayOptionKeys::groupRdvWeek).value, true);
    QCOMPARE(LocalStore::readBool(DisplayOptionKeys::infoAbrege).value, false);
    QCOMPARE(LocalStore::readText(DisplayOptionKeys::mapApp).value, QStringLiteral("Waze"));
    if (platform == PlatformKind::Windows)
        QVERIFY(QFile::exists(LocalStore::windowsStorePath()));
    // Deleting the screen and opening another reads everything back from the store, as a restart
    // would.
    delete screen;

    // The next start shows the same.
    screen = open();
    QVERIFY(waitReady(screen));
    QCOMPARE(s.calendarFontSize, 12.0);
    QCOMPARE(screen->state().calendarFontSize, 12.0);
    // The height comes back as the stored 34, not the -1 of the fit.
    QCOMPARE(screen->state().cellHeight, 34.0);
    QCOMPARE(screen->state().calendarScale, 30.0);
    QCOMPARE(screen->state().calendarInterval, 30); // the interval follows the scale
    QVERIFY(screen->state().groupRdvDay && screen->state().groupRdvWeek && !screen->state().infoAbrege);
    QCOMPARE(screen->state().mapApp, QStringLiteral("Waze"));
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("optionsTile")), Qt::LeftButton);
    QCOMPARE(child(screen, QStringLiteral("mapOption"))->text(), QStringLiteral("Map :  Waze"));
    QVERIFY(child<QCheckBox>(screen, QStringLiteral("groupRdvDayOptionBox"))->isChecked());
    QVERIFY(!child<QCheckBox>(screen, QStringLiteral("infoAbregeOptionBox"))->isChecked());
}

void TestMainFrame::cellHeight_data()
{
    QTest::addColumn<QString>("first");  // "fit" ("Ajuster à l'écran") or ""
    QTest::addColumn<double>("stored");  // the stored height at start (0: none)
    QTest::addColumn<QString>("press");  // the option pressed
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("heightWritten");
    // After the fit, "-" gives 19 and "+" gives 21, and each is written. The interval stays at the
    // fit's 30.
    QTest::newRow("minus on the automatic height") << "fit" << 0.0 << "cellHeightMinus" << 19.0 << 30 << true;
    QTest::newRow("plus on the automatic height") << "fit" << 0.0 << "cellHeightPlus" << 21.0 << 30 << true;
    // At exactly 10, "-" does nothing and writes nothing. At 10.5 it gives 9.5, so the check is
    // made before the step.
    QTest::newRow("minus at 10 changes nothing") << "" << 10.0 << "cellHeightMinus" << 10.0 << 15 << false;
    QTest::newRow("minus at 10.5") << "" << 10.5 << "cellHeightMinus" << 9.5 << 15 << true;
    // With no stored height the start value is 35, and "-" gives 34.
    QTest::newRow("minus at 35") << "" << 0.0 << "cellHeightMinus" << 34.0 << 15 << true;
    QTest::newRow("plus has no upper bound") << "" << 400.0 << "cellHeightPlus" << 401.0 << 15 << true;
    // "Hauteur automatique" gives 25 with scale 15 and interval 15. It writes the scale but not
    // the height.
    QTest::newRow("hauteur automatique") << "fit" << 0.0 << "automaticHeightOption" << 25.0 << 15 << false;
}

void TestMainFrame::cellHeight()
{
    QFETCH(QString, first);
    QFETCH(double, stored);
    QFETCH(QString, press);
    QFETCH(double, height);
    QFETCH(int, interval);
    QFETCH(bool, heightWritten);
    // Only a positive value is written before opening. 0 means the store holds no height.
    if (stored > 0)
        LocalStore::writeDouble(DisplayOptionKeys::cellHeight, stored);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("optionsTile")), Qt::LeftButton);
    if (first == QLatin1String("fit"))
        QTest::mouseClick(child(screen, QStringLiteral("fitToScreenOption")), Qt::LeftButton);
    // A mark in the store shows whether the press writes the height.
    LocalStore::writeDouble(DisplayOptionKeys::cellHeight, 999);
    // The mark is in place, so the store keeps 999 unless this press writes.
    QTest::mouseClick(child(screen, press), Qt::LeftButton);
    QCOMPARE(screen->state().cellHeight, height);
    QCOMPARE(screen->state().calendarInterval, interval);
    QCOMPARE(LocalStore::readDouble(DisplayOptionKeys::cellHeight).value, heightWritten ? height : 999.0);
    if (press == QLatin1String("automaticHeightOption")) {
        QCOMPARE(screen->state().calendarScale, 15.0);
        QCOMPARE(LocalStore::readDouble(DisplayOptionKeys::calendarScale).value, 15.0);
    }
}

void TestMainFrame::fontSizeHasAFloor()
{
    // One above the floor, so a single "-" reaches it.
    LocalStore::writeDouble(DisplayOptionKeys::calendarFontSize, MainFrame::kSmallestCalendarFontSize + 1);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    openDrawer(screen);
    QTest::mouseClick(child(screen, QStringLiteral("optionsTile")), Qt::LeftButton);
    QTest::mouseClick(child(screen, QStringLiteral("fontSizeMinus")), Qt::LeftButton);
    QCOMPARE(screen->state().calendarFontSize, MainFrame::kSmallestCalendarFontSize);
    // A mark in the store: a second "-" at the floor must neither change the size nor write.
    LocalStore::writeDouble(DisplayOptionKeys::calendarFontSize, 999);
    QTest::mouseClick(child(screen, QStringLiteral("fontSizeMinus")), Qt::LeftButton);
    QCOMPARE(screen->state().calendarFontSize, MainFrame::kSmallestCalendarFontSize);
    QCOMPARE(LocalStore::readDouble(DisplayOptionKeys::calendarFontSize).value, 999.0); // nothing written
    // "+" writes floor plus one, worked from the state's size rather than the marked 999.
    QTest::mouseClick(child(screen, QStringLiteral("fontSizePlus")), Qt::LeftButton);
    QCOMPARE(LocalStore::readDouble(DisplayOptionKeys::calendarFontSize).value,
             MainFrame::kSmallestCalendarFontSize + 1);
}

// ---- Navigation -------------------------------------------------------------------

void TestMainFrame::navigation_data()
{
    QTest::addColumn<QString>("groomer");
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<bool>("lastTappedFollows");
    // The load of the calendar where it stood did not ask for every day the
    // move shows (a month shows from the Sunday before its first day).
    QTest::addColumn<bool>("loads");
    // Builds a date-time at a whole hour, midnight by default.
    const auto at = [](int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    // For "Tous", a month back from 31 March 2023 at 10:00 is expected at 3 March, midnight. For
    // one groomer, 31 March 2024 goes to 29 February, keeping 10:00.
    QTest::newRow("Tous, month, 31 March back") << "Tous" << CalendarViewType::Month << at(2023, 3, 31, 10)
                                                << "previousButton" << at(2023, 3, 3) << true << true;
    QTest::newRow("Tous, month, January back") << "Tous" << CalendarViewType::Month << at(2024, 1, 15, 10)
                                               << "previousButton" << at(2023, 12, 15) << true << true;
    QTest::newRow("Tous, week on") << "Tous" << CalendarViewType::Week << at(2024, 5, 20, 10) << "nextButton"
                                   << at(2024, 5, 27, 10) << true << false;
    // In the day view, "previousWeekButton" moves one day here: 11 March to 10 March, both at
    // midnight.
    QTest::newRow("Tous, day back over the clock change") << "Tous" << CalendarViewType::Day << at(2024, 3, 11)
                                                          << "previousWeekButton" << at(2024, 3, 10) << true
                                                          << false;
    // lastTappedDate follows the move only for "Tous"; for one groomer it stays as before the
    // click.
    QTest::newRow("one groomer, week on") << "Sophie" << CalendarViewType::Week << at(2024, 5, 20, 10)
                                          << "nextWeekButton" << at(2024, 5, 27, 10) << false << false;
    QTest::newRow("one groomer, month back") << "Sophie" << CalendarViewType::Month << at(2024, 3, 31, 10)
                                             << "previousButton" << at(2024, 2, 29, 10) << false << true;
}

void TestMainFrame::navigation()
{
    QFETCH(QString, groomer);
    QFETCH(CalendarViewType, view);
    QFETCH(QDateTime, from);
    QFETCH(QString, button);
    QFETCH(QDateTime, to);
    QFETCH(bool, lastTappedFollows);
    QFETCH(bool, loads);
    // Now is fixed, so the start-up load's window is known and the "loads" column holds.
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    const MainCalendarState &s = screen->state();
    trigger(screen, QStringLiteral("groomerMenu"), groomer);
    QTRY_VERIFY(!s.calendarLoadFlags.loading);
    // The view and date are set on the controller directly rather than through clicks.
    s.calendarControl->setView(view);
    s.calendarControl->setDisplayDate(from);
    // The calendar where it stands is loaded first.
    QCoreApplication::processEvents();
    QTRY_VERIFY(!s.calendarLoadFlags.loading);
    // Read before the click: for one groomer it must not change.
    const QDateTime lastTapped = s.lastTappedDate;
    const qsizetype before = m_responder.requestsFor(kLoad).size();
    QTest::mouseClick(child(screen, button), Qt::LeftButton);
    QCOMPARE(s.calendarControl->displayDate(), to);
    QCOMPARE(s.lastTappedDate, lastTappedFollows ? to : lastTapped);
    // The move's check has run.
    QCoreApplication::processEvents();
    // The new date is inside what the last load asked, so nothing is loading and no request was
    // added.
    if (!loads) {
        QVERIFY(!s.calendarLoadFlags.loading);
        QCOMPARE(m_responder.requestsFor(kLoad).size(), before);
        return;
    }
    // The range shown around the new date.
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > before);
    // The expected range is for the new day at noon, with the all-groomers flag taken from the
    // row's label.
    const CalendarLoadRange range = calendarLoadRange(QDateTime(to.date(), QTime(12, 0)), view, groomer == QLatin1String("Tous"));
    QCOMPARE(m_responder.requestsFor(kLoad).at(before).field("dateDebut"), getDatePart(range.start));
    QCOMPARE(m_responder.requestsFor(kLoad).at(before).field("dateFin"), getDatePart(range.end));
    QTRY_VERIFY(!s.calendarLoadFlags.loading);
}

void TestMainFrame::jumpToDate()
{
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 30)));
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    QCOMPARE(child(screen, QStringLiteral("jumpToDateButton"))->toolTip(), u("Sauter à la date"));
    QTest::mouseClick(child(screen, QStringLiteral("jumpToDateButton")), Qt::LeftButton);
    OverlayDialog *dialog = topDialog();
    QVERIFY(dialog);
    auto *calendar = dialog->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    // The picker opens on today, limited to 1900-01-01 through 3000-12-31, in French. Its heading
    // shows today's date in French.
    QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 20)); // today
    QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(3000, 12, 31));
    QCOMPARE(calendar->locale().language(), QLocale::French);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("datePickerHeading"))->text(), u("lun. 20 mai 2024"));
    // The bounds are accepted, nothing outside them.
    calendar->setSelectedDate(QDate(3000, 12, 31));
    QCOMPARE(calendar->selectedDate(), QDate(3000, 12, 31));
    // A date past either bound leaves the selection where it was.
    calendar->setSelectedDate(QDate(3001, 1, 1));
    QCOMPARE(calendar->selectedDate(), QDate(3000, 12, 31));
    calendar->setSelectedDate(QDate(1900, 1, 1));
    QCOMPARE(calendar->selectedDate(), QDate(1900, 1, 1));
    calendar->setSelectedDate(QDate(1899, 12, 31));
    QCOMPARE(calendar->selectedDate(), QDate(1900, 1, 1));
    // "Annuler" changes nothing.
    const QDateTime lastTapped = screen->state().lastTappedDate;
    const QDateTime shown = screen->state().calendarControl->displayDate();
    // "Annuler" closes the picker and leaves both the last tapped date and the displayed date as
    // they were.
    QTest::mouseClick(buttonOf(dialog, QStringLiteral("Annuler")), Qt::LeftButton);
    QVERIFY(!topDialog());
    QCOMPARE(screen->state().lastTappedDate, lastTapped);
    QCOMPARE(screen->state().calendarControl->displayDate(), shown);
    // "OK" moves the calendar there, without a load.
    QTest::mouseClick(child(screen, QStringLiteral("jumpToDateButton")), Qt::LeftButton);
    dialog = topDialog();
    calendar = dialog->findChild<QCalendarWidget *>();
    // Opened again, the picker is back on today, not on a date chosen before.
    QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 20)); // on today again
    calendar->setSelectedDate(QDate(2025, 2, 3));
    save(QStringLiteral("jumpToDate.png"));
    const int loads = loadCount();
    QTest::mouseClick(buttonOf(dialog, QStringLiteral("OK")), Qt::LeftButton);
    // The chosen day at midnight becomes both the last tapped date and the displayed date. It lies
    // within the year ahead, so no load follows.
    const QDateTime chosen(QDate(2025, 2, 3), QTime(0, 0));
    QCOMPARE(screen->state().lastTappedDate, chosen);
    QCOMPARE(screen->state().calendarControl->displayDate(), chosen);
    QCoreApplication::processEvents(); // a load asked at the next turn is counted too
    QCOMPARE(loadCount(), loads);
}

void TestMainFrame::jumpLoadsTheDaysItShows_data()
{
    QTest::addColumn<QString>("groomer");
    QTest::addColumn<QString>("view");  // of the view menu
    QTest::addColumn<QDate>("day");     // the day jumped to
    QTest::addColumn<bool>("loads");    // the last load did not ask for the days it shows
    // Today is Monday 20 May 2024: one groomer loads from 45 days back, "Tous"
    // from 15, both to a year after the range shown.
    QTest::newRow("one groomer, past the year ahead") << u("Mélanie") << "Semaine" << QDate(2025, 9, 16) << true;
    QTest::newRow("one groomer, before the window") << u("Mélanie") << "Semaine" << QDate(2024, 1, 10) << true;
    QTest::newRow("one groomer, month before the window") << u("Mélanie") << "Mois" << QDate(2024, 2, 14) << true;
    QTest::newRow("one groomer, within the year ahead") << u("Mélanie") << "Semaine" << QDate(2024, 9, 18) << false;
    // For "Tous" the window starts 5 May 2024. 24 April falls before it, and 1 December 2025 is
    // past the year ahead.
    QTest::newRow("Tous, before the window") << "Tous" << "Semaine" << QDate(2024, 4, 24) << true;
    QTest::newRow("Tous, day past the year ahead") << "Tous" << "Jour" << QDate(2025, 12, 1) << true;
    QTest::newRow("Tous, within the year ahead") << "Tous" << "Semaine" << QDate(2024, 6, 12) << false;
}

void TestMainFrame::jumpLoadsTheDaysItShows()
{
    QFETCH(QString, groomer);
    QFETCH(QString, view);
    QFETCH(QDate, day);
    QFETCH(bool, loads);
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 30)));
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    // The week is the view at start, so only "Tous" and the other views need steps.
    if (groomer == QLatin1String("Tous"))
        calendarStep(screen, QStringLiteral("groomer:Tous"));
    if (view != QLatin1String("Semaine"))
        calendarStep(screen, QStringLiteral("menu:") + view);
    // A failed step ends the test here.
    QVERIFY(!QTest::currentTestFailed());
    const MainCalendarState &s = screen->state();
    // The selected groomer's id, which the load request must carry.
    const QString id = s.selectedEmployee.id;
    // Mélanie's appointment on the day jumped to, held until the test lets it go.
    const QByteArray record = QStringLiteral(R"([{"typeCase":"1","idCaseHoraire":"8801","idClient":"51",)"
                                             R"("prenomClient":"Éloïse","nomClient":"Tremblay","idAnimal":"61",)"
                                             R"("nomAnimal":"Frimousse","nomFr":"Bichon maltais","idStatut":"1",)"
                                             R"("dateJour":"%1","hreDebut":"8.5","hreFin":"9.5","codeSoins":"TC",)"
                                             R"("codeSoinsExtras":"","descFr":"RDV","tel":"5145551234",)"
                                             R"("telCell":"5145551234","couleur":"#2196F3","prixFinal":"50.00",)"
                                             R"("noteRDV":"","idToiletteur":"2","prenomToiletteur":"Mélanie"}])")
                                  .arg(day.toString(Qt::ISODate))
                                  .toUtf8();
    // Every later load pass gets this one record, held under "jump" until released.
    CannedAnswer held = CannedAnswer::json(record);
    held.held = QStringLiteral("jump");
    m_responder.answer(kLoad, held); // every pass of a load from now on
    const qsizetype before = m_responder.requestsFor(kLoad).size();

    QTest::mouseClick(child(screen, QStringLiteral("jumpToDateButton")), Qt::LeftButton);
    OverlayDialog *dialog = topDialog();
    QVERIFY(dialog);
    dialog->findChild<QCalendarWidget *>()->setSelectedDate(day);
    QTest::mouseClick(buttonOf(dialog, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(s.calendarControl->displayDate().date(), day);
    if (!loads) {
        // The move's check has run: no load began, none is under way.
        QCoreApplication::processEvents();
        QVERIFY(!s.calendarLoadFlags.loading);
        QCOMPARE(m_responder.requestsFor(kLoad).size(), before);
        return;
    }
    // The range that the view shows around that day, under the spinner.
    QTRY_COMPARE(m_responder.heldCount(QStringLiteral("jump")), 1);
    QVERIFY(m_responder.requestsFor(kLoad).size() > before);
    const RecordedRequest first = m_responder.requestsFor(kLoad).at(before);
    const CalendarLoadRange range = calendarLoadRange(QDateTime(day, QTime(12, 0)), s.calendarControl->view(),
                                                      id == QLatin1String(kAllGroomersId));
    QCOMPARE(first.field("idToiletteur"), id);
    QCOMPARE(first.field("dateDebut"), getDatePart(range.start));
    QCOMPARE(first.field("dateFin"), getDatePart(range.end));
    // The load runs under the calendar's overlay, which is both active and visible.
    QVERIFY(s.calendarLoadFlags.overlay);
    QVERIFY(screen->frame().calendarOverlay()->isActive());
    QVERIFY(screen->frame().calendarOverlay()->isVisible());
    // Once it lands, the day holds what the service holds.
    QTRY_VERIFY((m_responder.release(QStringLiteral("jump")), !s.calendarLoadFlags.loading));
    // For "Tous", the column at index 1: the second groomer in the list, id 2, the id the record
    // carries.
    const QList<CalendarCaseHoraire> &entries =
        id == QLatin1String(kAllGroomersId) ? s.calendarEntryListPerEmployee.value(1) : s.calendarEntryListSingle;
    QVERIFY(std::any_of(entries.cbegin(), entries.cend(), [&](const CalendarCaseHoraire &entry) {
        return entry.idCaseHoraire == QLatin1String("8801") && entry.from.date() == day;
    }));
    QVERIFY(!screen->frame().calendarOverlay()->isActive());
}

void TestMainFrame::viewChangedDuringALoadShowsItsOwnTexts()
{
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 30)));
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    const MainCalendarState &s = screen->state();
    // At start the week view is shown.
    QCOMPARE(s.calendarControl->view(), CalendarViewType::Week);
    // Mélanie's appointments today and in a month, every pass held.
    const auto record = [](const char *id, const char *day) {
        return QStringLiteral(R"({"typeCase":"1","idCaseHoraire":"%1","idClient":"51","prenomClient":"Éloïse",)"
                              R"("nomClient":"Tremblay","idAnimal":"61","nomAnimal":"Frimousse",)"
                              R"("nomFr":"Bichon maltais","idStatut":"1","dateJour":"%2","hreDebut":"8.5",)"
                              R"("hreFin":"9.5","codeSoins":"TC","codeSoinsExtras":"","descFr":"RDV",)"
                              R"("tel":"5145551234","telCell":"5145551234","couleur":"#2196F3","prixFinal":"50.00",)"
                              R"("noteRDV":"Nerveux","idToiletteur":"2","prenomToiletteur":"Mélanie"})")
            .arg(QString::fromLatin1(id), QString::fromLatin1(day));
    };
    // Two appointments, today and a month later, in one answer given to every load pass.
    CannedAnswer held = CannedAnswer::json(
        (QLatin1Char('[') + record("8801", "2024-05-20") + QLatin1Char(',') + record("8802", "2024-06-20")
         + QLatin1Char(']'))
            .toUtf8());
    held.held = QStringLiteral("load");
    m_responder.answer(kLoad, held);
    // The refresh starts a load whose passes are all held.
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    // The first answer is in place; the next pass waits.
    QTRY_COMPARE(m_responder.heldCount(QStringLiteral("load")), 1);
    // The first pass lands; entries are in place, the load is still running and the next pass is
    // held, so the load has more than one pass.
    QVERIFY(m_responder.release(QStringLiteral("load")));
    QTRY_VERIFY(!s.calendarEntryListSingle.isEmpty() && s.calendarLoadFlags.loading
                && m_responder.heldCount(QStringLiteral("load")) == 1);
    // True when every entry that has a caseHoraire carries that view's text. Entries without one
    // are skipped.
    const auto textsAre = [&s](CalendarViewType view) {
        for (const CalendarCaseHoraire &entry : s.calendarEntryListSingle) {
            if (entry.caseHoraire && entry.eventName != entryTextByView(*entry.caseHoraire, view, s.infoAbrege))
                return false;
        }
        return true;
    };
    // The entries carry the week's texts, and these differ from the day's.
    QVERIFY(textsAre(CalendarViewType::Week));
    QVERIFY(!textsAre(CalendarViewType::Day));

    // The day view, while the load runs: the day's texts at once, and in every
    // answer still to come.
    trigger(screen, QStringLiteral("viewMenu"), QStringLiteral("Jour"));
    // The view changes while the load still runs, and the entries already in place take the day's
    // texts at once.
    QCOMPARE(s.calendarControl->view(), CalendarViewType::Day);
    QVERIFY(s.calendarLoadFlags.loading);
    QVERIFY(textsAre(CalendarViewType::Day));
    // The next pass brings the appointment of next month with the day's text too.
    QVERIFY(m_responder.release(QStringLiteral("load")));
    QTRY_VERIFY(std::any_of(s.calendarEntryListSingle.cbegin(), s.calendarEntryListSingle.cend(),
                            [](const CalendarCaseHoraire &entry) { return entry.idCaseHoraire == QLatin1String("8802"); }));
    QVERIFY(textsAre(CalendarViewType::Day));
    // The view drawn shows them: the day's long text of today's appointment.
    CalendarView *view = screen->navigation().singleCalendarView();
    QVERIFY(view);
    const QList<CalendarCaseHoraire> &entries = s.calendarEntryListSingle;
    const auto today = std::find_if(entries.cbegin(), entries.cend(), [](const CalendarCaseHoraire &entry) {
        return entry.idCaseHoraire == QLatin1String("8801");
    });
    QVERIFY(today != entries.cend());
    // Today's appointment shows its long text, and the view gives it a non-empty rectangle at its
    // index, so it is drawn.
    QCOMPARE(today->eventName, today->caseHoraire->toStringLong());
    QVERIFY(!view->entryRect(int(today - entries.cbegin())).isEmpty());
    QTRY_VERIFY((m_responder.release(QStringLiteral("load")), !s.calendarLoadFlags.loading));
    QVERIFY(textsAre(CalendarViewType::Day));
}

void TestMainFrame::dialogWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dialog");
    // A 700-wide window gives 560, while 740 and 1200 both give 600.
    QTest::newRow("700 wide") << 700 << 560;
    QTest::newRow("740 wide") << 740 << 600;
    QTest::newRow("1200 wide") << 1200 << 600;
}

void TestMainFrame::dialogWidth()
{
    QFETCH(int, width);
    QFETCH(int, dialog);
    MainCalendar *screen = open();
    m_nav->resize(width, 800);
    // Waits for the resize to take effect before the width is read.
    QTRY_COMPARE(m_nav->width(), width);
    QCOMPARE(screen->getDialogWidth(), dialog);
}

void TestMainFrame::pointerPosition()
{
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    // No pointer position until a press lands on the calendar.
    QVERIFY(!screen->state().lastPointerPosition.has_value());
    // A press on the bar is not over the calendar.
    QTest::mousePress(child<QWidget>(screen, QStringLiteral("bottomBar")), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!screen->state().lastPointerPosition.has_value());
    QWidget *target = screen->calendarArea();
    const QList<QWidget *> inside = target->findChildren<QWidget *>();
    // The last visible child larger than 60 in both sides is kept.
    for (QWidget *w : inside)
        if (w->isVisible() && w->width() > 60 && w->height() > 60)
            target = w; // a calendar view, when there is one
    // A press and release inside the calendar record the pointer in global coordinates.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(40, 50));
    QVERIFY(screen->state().lastPointerPosition.has_value());
    QCOMPARE(*screen->state().lastPointerPosition, target->mapToGlobal(QPoint(40, 50)));
}

void TestMainFrame::getAppBarPerSection_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("subList");
    QTest::addColumn<QString>("bar");
    // Sections 0 and 4 use the calendar bar. Sections 1 to 3, and section 5 with a list, use the
    // list bar.
    QTest::newRow("Horaire") << 0 << 0 << "calendarAppBar";
    QTest::newRow("Rappel") << 4 << 0 << "calendarAppBar";
    QTest::newRow("Client") << 1 << 0 << "listAppBar";
    QTest::newRow("Soins") << 3 << 0 << "listAppBar";
    QTest::newRow("liste d'attente") << 5 << 6 << "listAppBar";
    QTest::newRow("reçus") << 5 << 9 << "listAppBar";
    // Section 5 with sub-list 0, and sections outside 0 to 5, have no bar.
    QTest::newRow("section 5 without a list") << 5 << 0 << "";
    QTest::newRow("no such section") << 6 << 0 << "";
    QTest::newRow("negative") << -1 << 0 << "";
}

void TestMainFrame::getAppBarPerSection()
{
    QFETCH(int, section);
    QFETCH(int, subList);
    QFETCH(QString, bar);
    MainCalendar *screen = open();
    QVERIFY(waitReady(screen));
    // The sub-list index is set in the state directly; getAppBar reads it for section 5.
    screen->state().mainSubListIndex = subList;
    QWidget *shown = screen->frame().getAppBar(section);
    // A null bar compares as an empty name.
    QCOMPARE(shown ? shown->objectName() : QString(), bar);
}

// Creates the application and runs every test slot. The moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestMainFrame)
#include "tst_mainFrame.moc"

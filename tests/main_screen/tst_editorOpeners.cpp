// The openers of the editors on the main screen against the scripted web
// service: the editors they build, what each result reloads, and the arguments
// the calendar's taps and the side lists' tiles hand them.
#include "appointments/caseHorairePage.h"
#include "calendar/calendarMenus.h"
#include "calendar/calendarTaps.h"
#include "calendar/gridPopupMenu.h"
#include "catalogue/racePage.h"
#include "clients/animalPage.h"
#include "clients/clientPage.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainFrame.h"
#include "main_screen/sideListView.h"
#include "main_screen/sideLists.h"
#include "schedules/caseNaPage.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "widgets/notificationBar.h"
#include "editorRequestText.h"
#include "mainScreenFixture.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace MainScreenFixture;

namespace {

// The parameters served at startup; the rows that expect the screen's own parameters show this
// salon name, e.g. "salon=Salon Éden" in the recorded editor requests and "params(Salon Éden)" for
// the template editor.
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00"}])";
const QString kMonday = QStringLiteral("2024-03-11");

// "groomer date" of each partial reload asked, in order.
QStringList loadsOf(const ScriptedResponder &responder)
{
    // Lists the day loads in the order they were recorded, so the expected lists check both which
    // days were asked and in what order; a load for groomer 3 from 2024-03-13 gives "3
    // 2024-03-13".
    QStringList loads;
    for (const RecordedRequest &request : responder.requestsFor(kLoad))
        loads.append(request.field("idToiletteur") + QLatin1Char(' ') + request.field("dateDebut"));
    return loads;
}

// A request of each editor, by opener, for the screen's state; the calendar's
// editors for `at` (appointment 501 and slot 502 of Sophie).
QHash<QString, EditorRequest> editorRequests(const MainCalendarState &state, const QDateTime &at)
{
    // Keyed by the opener names the data rows use, such as "openAnimalPage", so a row picks its
    // request with value(opener); a name missing here yields a default EditorRequest.
    return {
        {EditorOpener::caseHoraire, calendarAppointmentRequest(state, QStringLiteral("501"), QStringLiteral("1"), at)},
        {EditorOpener::caseNa, caseNaRequest(state, QStringLiteral("502"), QStringLiteral("1"), at)},
        {EditorOpener::horaire, horaireRequest(state, at)},
        {EditorOpener::animal, animalRequest(state, QStringLiteral("77"), QStringLiteral("40"))},
        {EditorOpener::client, clientRequest(state, QStringLiteral("40"))},
        {EditorOpener::race, raceRequest(QStringLiteral("9"))},
        {EditorOpener::soins, soinsRequest(QStringLiteral("4"), QStringLiteral("TC"), QStringLiteral("Chien"))},
        {EditorOpener::attente, attenteRequest(state, QStringLiteral("7"))},
        {EditorOpener::modeleHoraire, modeleHoraireRequest(state, QStringLiteral("3"))},
        {EditorOpener::depense, depenseRequest(state, QStringLiteral("12"))},
        {EditorOpener::paramApp, paramAppRequest(QStringLiteral("OLDKEY"))},
        {EditorOpener::exportCsv, exportRequest(state)},
    };
}

} // namespace

// Drives the main calendar's editor openers against the scripted service. It records each
// editorRequested signal as text, counts full calendar loads, and reads the service requests each
// editor's result causes.
class TestEditorOpeners : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Starts the scripted responder once for the whole run; if it fails to start, no test function
    // runs.
    void initTestCase();
    // Serves the startup answers and shows a fresh navigator before each test function or data
    // row.
    void init();
    // Deletes the navigator built by init, which also removes whatever pages are still pushed on
    // it.
    void cleanup();

    // Each row closes the appointment editor with one result and checks the toast, the details
    // bar, the chosen client and the day loads.
    void appointmentResult_data();
    void appointmentResult();
    void slotResult_data();
    void slotResult();
    void otherResults_data();
    void otherResults();
    // Runs on the receipts list (section 9) to check that a saved result from any editor fetches
    // that list again.
    void everySavedResultAsksTheListShownAgain_data();
    void everySavedResultAsksTheListShownAgain();
    // The editor reports a save of unknown outcome while it stays open, and the test checks what
    // is asked again beneath it.
    void unknownOutcomeAsksAgain_data();
    void unknownOutcomeAsksAgain();
    void openedEditorUnknownOutcomeAsksAgain_data();
    void openedEditorUnknownOutcomeAsksAgain();
    // Checks the page class and the argument list each opener builds from one request that carries
    // every value.
    void editorsBuilt_data();
    void editorsBuilt();
    void scheduleWithoutTheCellGroomerOpensNothing();
    void secondTapOpensTheAppointment();
    // The calendar cell's popup items, each checked against the editor request it emits.
    void cellMenuItems_data();
    void cellMenuItems();
    void sideListTiles_data();
    void sideListTiles();
    // Two groomers share a first name; the schedule editors must pick the groomer by id, not by
    // name.
    void namesakeGroomers_data();
    void namesakeGroomers();

private:
    // Opens the main calendar and waits until it is ready, then clears every record so each test
    // sees only what its own actions cause; returns null if the screen never gets ready or the
    // service never settles.
    MainCalendar *openScreen();
    // Shows section 0 (the calendar), 1 to 3 (the lists) or 6 to 8 (the popup's lists).
    static void showSection(MainCalendar *screen, int section);
    // Whether the section shown has had its list's answer, and nothing else is asked.
    static bool sectionSettled(MainCalendar *screen, int section);
    // What an unknown outcome asks again: the days (`loads`), the whole calendar,
    // the side list's "script search" (`request`, or "").
    void verifyAskedAgain(const QStringList &loads, bool calendarReload, const QString &request);
    // Opens the request's editor with a plain page in its place and closes it with `result`.
    void openAndClose(MainCalendar *screen, const EditorRequest &request, const PageResult &result);

    // Holds the canned answers and records every request; clear() drops the records, and answer()
    // keeps replacing the canned answer for a script.
    ScriptedResponder m_responder;
    // Owned by the test: built in init and deleted in cleanup.
    Navigator *m_nav = nullptr;
    // The describeEditorRequest text of each editorRequested signal, in the order the signals
    // came.
    QStringList m_editors;
    // Counts calendarLoadRequested signals, the whole-calendar reloads, as distinct from the
    // per-day loads read by loadsOf.
    int m_fullLoads = 0;
};

void TestEditorOpeners::initTestCase()
{
    // A failure here fails initTestCase, and QTest then skips every test function.
    QVERIFY(m_responder.start());
}

void TestEditorOpeners::init()
{
    // Each test gets the same startup answers: the salon parameters above and no reminders.
    StartupAnswers answers;
    answers.param = kParamJson;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    // Empties the shared store so nothing one test saved is seen by the next.
    clearCommonStore();
    // A fixed window size keeps tile positions repeatable; sideListTiles clicks at the centre of a
    // tile's rectangle.
    m_nav = showNavigator(QSize(1100, 760));
    // The window must be exposed before the mouse clicks in sideListTiles can reach the list's
    // viewport.
    QVERIFY(QTest::qWaitForWindowExposed(m_nav));
    // openScreen resets these again once the screen is ready; resetting here also covers a test
    // that fails before it opens the screen.
    m_editors.clear();
    m_fullLoads = 0;
}

void TestEditorOpeners::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

MainCalendar *TestEditorOpeners::openScreen()
{
    // Ready means parameters and account type have arrived, the groomer list is not empty, the
    // calendar control exists, and at least one day load was asked with none still running.
    MainCalendar *screen = openMainCalendar(
        m_nav, QStringLiteral("OLDKEY"),
        [this](const MainCalendarState &s) {
            return s.paramApp.has_value() && s.typeCompte.has_value() && !s.employeeLists.ids.isEmpty()
                && s.calendarControl && !m_responder.requestsFor(kLoad).isEmpty() && !s.calendarLoadFlags.loading;
        },
        [this](MainCalendar *screen) {
            // Records every editor request the screen emits; the tap and menu tests compare
            // against this text rather than the page that was pushed.
            connect(screen, &MainCalendar::editorRequested, this,
                    [this](const EditorRequest &request) { m_editors.append(describeEditorRequest(request)); });
            connect(screen, &MainCalendar::calendarLoadRequested, this, [this] { ++m_fullLoads; });
        });
    // The readiness predicate never held, so the caller's QVERIFY(screen) fails the test.
    if (!screen)
        return nullptr;
    (void)QTest::qWaitFor([&] { return !screen->state().calendarLoadFlags.overlay; }, 3000);
    // Every request still in flight must be answered first, or its late answer would show up in
    // the records once they are cleared.
    if (!serviceRequestsSettle())
        return nullptr;
    // The startup loads and signals are dropped, so loadsOf and the counters start empty for the
    // test's own actions.
    m_responder.clear();
    m_editors.clear();
    m_fullLoads = 0;
    return screen;
}

void TestEditorOpeners::showSection(MainCalendar *screen, int section)
{
    // Sections 6 and above are the popup's sub-lists and go through onSubListChosen; sections 1 to
    // 5 are tapped items; section 0 leaves the calendar shown and does nothing. For example, 7
    // calls onSubListChosen(7).
    if (section >= 6)
        screen->frame().onSubListChosen(section);
    else if (section > 0)
        screen->frame()._onItemTapped(section);
}

bool TestEditorOpeners::sectionSettled(MainCalendar *screen, int section)
{
    // The calendar (section 0) has no list to wait for. A list counts as answered when its view
    // shows tiles or a failure; qWaitFor gives up after its default 5 seconds and returns false.
    if (section > 0 && !QTest::qWaitFor([screen] {
            const SideListView *view = screen->sideLists().sideListView();
            return view
                && (view->display() == SideListView::Display::Tiles
                    || view->display() == SideListView::Display::Failure);
        }))
        return false;
    // Even once tiles show, other requests may still be in flight; they must be answered before
    // the caller clears the records.
    return serviceRequestsSettle();
}

void TestEditorOpeners::openAndClose(MainCalendar *screen, const EditorRequest &request, const PageResult &result)
{
    // A QPointer becomes null if the page is deleted, so the checks below cannot touch a deleted
    // page.
    QPointer<Page> standIn;
    // Replaces the real editor for this opener only, so the test decides the result without the
    // editor's own interface or requests.
    screen->editorOpeners().setStandInEditor(request.opener, [&standIn] { return standIn = new Page; });
    // The QVERIFY and QCOMPARE below return only from this helper; the calling test goes on with
    // its own checks, but it is already marked as failed.
    screen->editorOpeners().open(request);
    QVERIFY(standIn);
    // Opening must push the page onto the navigator's top, above the screen.
    QCOMPARE(m_nav->top(), standIn.data());
    // Closing with the result hands it to the opener's result handling, which must also pop the
    // page back to the screen.
    standIn->closePage(result);
    QCOMPARE(m_nav->top(), screen);
}

// ---- The appointment and slot editors --------------------------------------

void TestEditorOpeners::appointmentResult_data()
{
    // False means the editor closes with no value (std::nullopt), unlike a value that is an empty
    // string.
    QTest::addColumn<bool>("hasResult");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("loads"); // the days reloaded, "groomer date"
    QTest::addColumn<bool>("toast");
    QTest::addColumn<bool>("barDismissed");
    QTest::addColumn<bool>("choiceCleared");

    // Handed Monday for Sophie (1): moved to Wednesday for Julien (3).
    QTest::newRow("moved to another day and groomer")
        << true << "saved~succes~x~2024-03-13~501~3" << QStringList{"1 2024-03-11", "3 2024-03-13"} << true << true
        << true;
    // The day it left and the day it was sent for are the same here, and the row expects a single
    // load, not two of the same day.
    QTest::newRow("same day and groomer: that day once")
        << true << "saved~succes~x~2024-03-11~501~1" << QStringList{"1 2024-03-11"} << true << true << true;
    // Same date, different groomer: each groomer's day is loaded, so two loads are expected.
    QTest::newRow("another groomer the same day")
        << true << "saved~succes~x~2024-03-11~501~2" << QStringList{"1 2024-03-11", "2 2024-03-11"} << true << true
        << true;
    // The spaces around the date, id and groomer and the trailing newline must not change the
    // outcome, so the loads match the first row.
    QTest::newRow("fields with blanks around them")
        << true << "saved~succes~x~ 2024-03-13 ~ 501 ~3\n" << QStringList{"1 2024-03-11", "3 2024-03-13"} << true
        << true << true;
    // Cancel dismisses the details bar but keeps the chosen client and reloads nothing.
    QTest::newRow("cancel") << true << "cancel" << QStringList() << false << true << false;
    // A "saved" with too few fields still shows the toast, but reloads no day and leaves both the
    // bar and the chosen client as they were.
    QTest::newRow("four fields") << true << "saved~succes~x~2024-03-13" << QStringList() << true << false << false;
    QTest::newRow("five fields") << true << "saved~succes~x~2024-03-13~501" << QStringList() << true << false
                                 << false;
    // No value at all: no toast, no reload, and the bar and the chosen client stay.
    QTest::newRow("closed without a value") << false << "" << QStringList() << false << false << false;
    // A text that is neither "saved~..." nor "cancel" is treated like no value.
    QTest::newRow("another text") << true << "erreur" << QStringList() << false << false << false;
}

void TestEditorOpeners::appointmentResult()
{
    QFETCH(bool, hasResult);
    QFETCH(QString, result);
    QFETCH(QStringList, loads);
    QFETCH(bool, toast);
    QFETCH(bool, barDismissed);
    QFETCH(bool, choiceCleared);
    // A new screen for each row; its records start empty.
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The request below hands groomer "1", and every expected load list starts with that groomer's
    // Monday, so the selected groomer must be 1.
    QCOMPARE(screen->state().selectedEmployee.id, QStringLiteral("1"));
    // The details bar of the tapped appointment and the client chosen for the next one.
    screen->gestures().showDetailsBar(nullptr, {NotificationText{QStringLiteral("Médor"), false}});
    // Client 41 with an animal: after the result, comparing with noClientChosen tells whether the
    // choice was cleared.
    AnimalClientInfo chosen = AnimalClientInfo::noClientChosen();
    chosen.idClient = QStringLiteral("41");
    chosen.nomAnimal = QStringLiteral("Moka");
    screen->state().nextAppointmentClient = chosen;
    // Created after the setup, so the toast compare sees only what the result shows.
    ToastRecorder toasts;
    const QDateTime monday(QDate(2024, 3, 11), QTime(10, 0));
    // Monday 10:00, groomer 1: the day the appointment leaves, the first entry in every expected
    // load list.
    openAndClose(screen, calendarAppointmentRequest(screen->state(), QStringLiteral("501"), QStringLiteral("1"), monday),
                 hasResult ? PageResult(result) : std::nullopt);
    // Either exactly one "sauvegardé" toast or none; a second toast would fail the compare.
    QCOMPARE(toasts.texts, toast ? QStringList{QStringLiteral("sauvegardé")} : QStringList());
    // shownDetailsBar is null once the bar is dismissed, so the negation equals barDismissed.
    QCOMPARE(!screen->gestures().shownDetailsBar(), barDismissed);
    QCOMPARE(screen->state().nextAppointmentClient == AnimalClientInfo::noClientChosen(), choiceCleared);
    if (loads.isEmpty()) {
        // Whatever the result sent has been answered: no load among it.
        QVERIFY(serviceRequestsSettle());
        QCOMPARE(loadsOf(m_responder), QStringList());
    } else {
        // Loads are answered asynchronously, so QTRY_COMPARE waits until the recorded list equals
        // the expected one, order included.
        QTRY_COMPARE(loadsOf(m_responder), loads);
    }
    // An appointment result only reloads single days, never the whole calendar.
    QCOMPARE(m_fullLoads, 0);
}

void TestEditorOpeners::slotResult_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("loads");
    QTest::addColumn<bool>("toast");

    // Unlike the appointment's result, the slot's groomer is the 7th field: "~2024-03-12~x~y~2"
    // reloads groomer 2 on 2024-03-12 after the handed "1 2024-03-11".
    QTest::newRow("moved to another day and groomer")
        << "saved~succes~502~2024-03-12~x~y~2" << QStringList{"1 2024-03-11", "2 2024-03-12"} << true;
    // Same day and groomer as handed: one load, not two.
    QTest::newRow("same day") << "saved~succes~502~2024-03-11~x~y~1" << QStringList{"1 2024-03-11"} << true;
    QTest::newRow("cancel") << "cancel" << QStringList() << false;
    // With the 7th field missing, the toast still shows but nothing is reloaded.
    QTest::newRow("six fields") << "saved~succes~502~2024-03-12~x~y" << QStringList() << true;
}

void TestEditorOpeners::slotResult()
{
    QFETCH(QString, result);
    QFETCH(QStringList, loads);
    QFETCH(bool, toast);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The bar is shown before the result so the check below can prove it survives every result,
    // cancel included.
    screen->gestures().showDetailsBar(nullptr, {NotificationText{QStringLiteral("Dîner"), false}});
    ToastRecorder toasts;
    // Monday 12:00 for groomer 1: the day the slot leaves.
    openAndClose(screen,
                 caseNaRequest(screen->state(), QStringLiteral("502"), QStringLiteral("1"),
                               QDateTime(QDate(2024, 3, 11), QTime(12, 0))),
                 result);
    QCOMPARE(toasts.texts, toast ? QStringList{QStringLiteral("sauvegardé")} : QStringList());
    // The slot editor never closes the details bar.
    QVERIFY(screen->gestures().shownDetailsBar());
    if (loads.isEmpty()) {
        // Whatever the result sent has been answered: no load among it.
        QVERIFY(serviceRequestsSettle());
        QCOMPARE(loadsOf(m_responder), QStringList());
    } else {
        QTRY_COMPARE(loadsOf(m_responder), loads);
    }
}

// ---- The other editors ---------------------------------------------------------

void TestEditorOpeners::otherResults_data()
{
    // Holds the opener name, the same strings that key editorRequests.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("section");     // 0 the calendar, 1 to 3 the lists, 6 to 8 the popup's lists
    QTest::addColumn<QString>("field");   // typed into the list's search field without being read
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("toast");
    QTest::addColumn<bool>("calendarReload");
    QTest::addColumn<QString>("request"); // "script search" asked after the result, or ""

    // Applying a template from the calendar toasts and asks one full calendar reload and no list.
    QTest::newRow("template applied") << "openHorairePage" << 0 << "" << "saved" << true << true << "";
    QTest::newRow("template application left") << "openHorairePage" << 0 << "" << "cancel" << false << false << "";
    QTest::newRow("animal on the calendar") << "openAnimalPage" << 0 << "" << "saved" << true << true << "";
    // The same animal result on the client list asks that list again instead of reloading the
    // calendar; the trailing space means the search sent was empty.
    QTest::newRow("animal on the client list")
        << "openAnimalPage" << 1 << "" << "saved" << true << false << "searchClient.php ";
    QTest::newRow("animal cancelled") << "openAnimalPage" << 0 << "" << "cancel" << false << false << "";
    // The search asked again carries the field's current text, "trem", even though it was set with
    // setText and not typed.
    QTest::newRow("client on the client list: the field's text")
        << "openClientPage" << 1 << "trem" << "saved" << true << false << "searchClient.php trem";
    // On the calendar, a saved client reloads the whole calendar and asks no list.
    QTest::newRow("client on the calendar") << "openClientPage" << 0 << "" << "saved" << true << true << "";
    QTest::newRow("client cancelled") << "openClientPage" << 1 << "" << "cancel" << false << false << "";
    QTest::newRow("breed: the field's text") << "openRacePage" << 2 << "cani" << "saved" << true << false
                                             << "searchRace.php cani";
    QTest::newRow("care service") << "openSoinsPage" << 3 << "" << "saved" << true << false << "searchSoins.php ";
    QTest::newRow("care service cancelled") << "openSoinsPage" << 3 << "" << "cancel" << false << false << "";
    QTest::newRow("breed cancelled") << "openRacePage" << 2 << "" << "cancel" << false << false << "";
    QTest::newRow("waiting list cancelled") << "openAttentePage" << 6 << "" << "cancel" << false << false << "";
    // An empty result in a row means closing with no value; the template editor then shows nothing
    // and asks nothing.
    QTest::newRow("template left") << "openModeleHorairePage" << 7 << "" << "" << false << false << "";
    QTest::newRow("waiting list") << "openAttentePage" << 6 << "" << "saved" << true << false
                                  << "searchAttente.php ";
    QTest::newRow("template") << "openModeleHorairePage" << 7 << "été" << "saved" << true << false
                              << "searchModeleHoraire.php été";
    QTest::newRow("expense") << "openDepensePage" << 8 << "" << "saved" << true << false << "searchDepense.php ";
    QTest::newRow("expense left") << "openDepensePage" << 8 << "" << "" << false << false << "";
    // Saved parameters are fetched again through getParam_V4.php, with no search field sent.
    QTest::newRow("parameters") << "openParamAppPage" << 0 << "" << "saved" << true << false << "getParam_V4.php ";
    QTest::newRow("parameters cancelled") << "openParamAppPage" << 0 << "" << "cancel" << false << false << "";
    // The export's "saved" is ignored: no toast, no reload, no request.
    QTest::newRow("export: its result is not read") << "openExportPage" << 0 << "" << "saved" << false << false
                                                    << "";
}

void TestEditorOpeners::otherResults()
{
    QFETCH(QString, opener);
    QFETCH(int, section);
    QFETCH(QString, field);
    QFETCH(QString, result);
    QFETCH(bool, toast);
    QFETCH(bool, calendarReload);
    QFETCH(QString, request);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    showSection(screen, section);
    // Sections 6 and up use search field (5, section), the others (section, 0); section 7 gives
    // (5, 7) and section 2 gives (2, 0).
    if (!field.isEmpty()) {
        // A text set in the field, not typed: the list's search text stays "".
        QLineEdit *edit = screen->frame().listSearchField(section >= 6 ? 5 : section, section >= 6 ? section : 0);
        QVERIFY(edit);
        edit->setText(field);
    }
    // The list's own answer must arrive before the clear below, or it would be counted as asked by
    // the result.
    QVERIFY(sectionSettled(screen, section));
    m_responder.clear();
    // Monday 9:00, the date handed to the calendar's editors.
    const QHash<QString, EditorRequest> requests = editorRequests(screen->state(), QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    ToastRecorder toasts;
    // An empty result string stands for closing with std::nullopt, as in the rows "template left"
    // and "expense left".
    openAndClose(screen, requests.value(opener), result.isEmpty() ? std::nullopt : PageResult(result));
    QCOMPARE(toasts.texts, toast ? QStringList{QStringLiteral("sauvegardé")} : QStringList());
    // At most one full reload per result: 1 when expected, otherwise none.
    QCOMPARE(m_fullLoads, calendarReload ? 1 : 0);
    QStringList asked;
    if (!request.isEmpty()) {
        // The script is the text before the first space: "searchClient.php trem" gives
        // "searchClient.php".
        const QString script = request.section(QLatin1Char(' '), 0, 0);
        QTRY_VERIFY(!m_responder.requestsFor(script).isEmpty());
        // The last request to that script is the one the result caused; its "search" field must
        // rebuild the row's text exactly.
        const RecordedRequest sent = m_responder.requestsFor(script).last();
        QCOMPARE(script + QLatin1Char(' ') + sent.field("search"), request);
    } else {
        // With no list expected, every request once settled must be a day load or a reminder; any
        // other script fails the row.
        QVERIFY(serviceRequestsSettle());
        for (const RecordedRequest &sent : m_responder.requests) {
            if (sent.script != kLoad && sent.script != kReminders)
                asked.append(sent.script);
        }
        QCOMPARE(asked, QStringList());
    }
}

void TestEditorOpeners::everySavedResultAsksTheListShownAgain_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("result");
    // Six fields, so the appointment's result is complete and reloads days as well as the
    // receipts.
    const QString appointment = QStringLiteral("saved~succes~x~2024-03-13~501~1");
    QTest::newRow("appointment") << "openCaseHorairePage" << appointment;
    QTest::newRow("slot") << "openCaseNaPage" << "saved~succes~502~2024-03-12~x~y~1";
    QTest::newRow("template applied") << "openHorairePage" << "saved";
    // One row per remaining opener, each named after it and closed with "saved".
    for (const char *opener : {"openAnimalPage", "openClientPage", "openRacePage", "openSoinsPage", "openAttentePage",
                               "openModeleHorairePage", "openDepensePage", "openParamAppPage"})
        QTest::newRow(opener) << opener << "saved";
}

void TestEditorOpeners::everySavedResultAsksTheListShownAgain()
{
    // On "Liste des reçus", whatever editor saved: the receipts are asked again,
    // and the tiles show what the service now holds.
    QFETCH(QString, opener);
    QFETCH(QString, result);
    // One receipt priced 90, served until the answer is switched below.
    const QByteArray before = R"([{"typeCase":"1","idCaseHoraire":"501","idRecu":"7325","prenomClient":"Éloïse",)"
                              R"("nomClient":"Tremblay","nomAnimal":"Béluga","dateJour":"2024-03-13","prixAvTx":"90",)"
                              R"("prixFinal":"90","tauxTPS":"0.05","tauxTVQ":"0.09975"}])";
    // The same receipt priced 110; the tile can only show 110 if the list was fetched again after
    // the save.
    QByteArray after = before;
    after.replace(R"("prixAvTx":"90","prixFinal":"90")", R"("prixAvTx":"110","prixFinal":"110")");
    const QString kRecus = QStringLiteral("getCaseHoraireRecu.php");
    // Served before the screen opens, so the receipts list gets this answer the first time it is
    // shown.
    m_responder.answer(kRecus, CannedAnswer::json(before));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Section 9, the receipts list, is reached through the popup's sub-lists.
    screen->frame().onSubListChosen(9);
    SideListView *view = screen->sideLists().sideListView();
    QVERIFY(view);
    // Waits for the single tile and for the Tiles display before reading the records.
    QTRY_COMPARE(view->tileCount(), 1);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    // Null when the view holds no CaseHoraire records, hence the null check with the size.
    const QList<CaseHoraire> *shown = view->recordsOf<CaseHoraire>();
    QVERIFY(shown && shown->size() == 1);
    QCOMPARE(shownText(shown->first().prixFinal), QStringLiteral("90"));
    // The count before the save; a larger count later proves the list was asked again and not just
    // shown.
    const qsizetype asked = m_responder.requestsFor(kRecus).size();
    // From here on the service answers with the 110 price.
    m_responder.answer(kRecus, CannedAnswer::json(after));

    // Wednesday 10:00, the receipt's own day.
    const QHash<QString, EditorRequest> requests = editorRequests(screen->state(), QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    // Every row's opener is a key of editorRequests; a missing key would open a default request.
    QVERIFY(requests.contains(opener));
    openAndClose(screen, requests.value(opener), PageResult(result));
    // Waits for a receipts request beyond those counted before the save.
    QTRY_VERIFY(m_responder.requestsFor(kRecus).size() > asked);
    // The second answer must also be shown as tiles before its records are read.
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    shown = view->recordsOf<CaseHoraire>();
    QVERIFY(shown && shown->size() == 1);
    QCOMPARE(shownText(shown->first().prixFinal), QStringLiteral("110"));
}

// ---- A save of unknown outcome ---------------------------------------------------

void TestEditorOpeners::verifyAskedAgain(const QStringList &loads, bool calendarReload, const QString &request)
{
    // An empty list is not checked here, so callers that expect no loads compare loadsOf
    // themselves.
    if (!loads.isEmpty())
        QTRY_COMPARE(loadsOf(m_responder), loads);
    if (!request.isEmpty()) {
        const QString script = request.section(QLatin1Char(' '), 0, 0);
        QTRY_VERIFY(!m_responder.requestsFor(script).isEmpty());
        // As in otherResults: the last request to the script, with its "search" field, must equal
        // the row's text.
        QCOMPARE(script + QLatin1Char(' ') + m_responder.requestsFor(script).last().field("search"), request);
    }
    // Exactly one full reload; QTRY waits because the signal may come after the result is told.
    if (calendarReload)
        QTRY_COMPARE(m_fullLoads, 1);
}

void TestEditorOpeners::unknownOutcomeAsksAgain_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("section");       // as in otherResults
    QTest::addColumn<QString>("result");     // what the editor tells while it stays open
    QTest::addColumn<QStringList>("loads");  // the days reloaded, "groomer date"
    QTest::addColumn<bool>("calendarReload");
    QTest::addColumn<QString>("request");    // "script search" asked again, or ""

    // Handed Monday for Sophie (1); the appointment was sent for Wednesday and Julien (3).
    QTest::newRow("appointment: the day it left and the day it was sent for")
        << "openCaseHorairePage" << 0 << "saved~~0~2024-03-13~0~3" << QStringList{"1 2024-03-11", "3 2024-03-13"}
        << false << "";
    // The slot's groomer is still the 7th field, so "~2024-03-12~~~2" asks "2 2024-03-12" after
    // the handed day.
    QTest::newRow("slot: its day") << "openCaseNaPage" << 0 << "saved~~0~2024-03-12~~~2"
                                   << QStringList{"1 2024-03-11", "2 2024-03-12"} << false << "";
    // Applying a template asks the whole calendar again, not single days.
    QTest::newRow("template application: the calendar")
        << "openHorairePage" << 0 << "saved" << QStringList() << true << "";
    // The same client editor asks its list on section 1 but the whole calendar on section 0, as in
    // the next row.
    QTest::newRow("client: its list") << "openClientPage" << 1 << "saved" << QStringList() << false
                                      << "searchClient.php ";
    QTest::newRow("client: the calendar") << "openClientPage" << 0 << "saved" << QStringList() << true << "";
    QTest::newRow("animal: the client list") << "openAnimalPage" << 1 << "saved" << QStringList() << false
                                             << "searchClient.php ";
    QTest::newRow("breed") << "openRacePage" << 2 << "saved" << QStringList() << false << "searchRace.php ";
    QTest::newRow("care service") << "openSoinsPage" << 3 << "saved" << QStringList() << false
                                  << "searchSoins.php ";
    QTest::newRow("waiting list") << "openAttentePage" << 6 << "saved" << QStringList() << false
                                  << "searchAttente.php ";
    QTest::newRow("template") << "openModeleHorairePage" << 7 << "saved" << QStringList() << false
                              << "searchModeleHoraire.php ";
    QTest::newRow("expense") << "openDepensePage" << 8 << "saved" << QStringList() << false
                             << "searchDepense.php ";
    // Parameters are fetched again through getParam_V4.php, with no search field.
    QTest::newRow("parameters") << "openParamAppPage" << 0 << "saved" << QStringList() << false
                                << "getParam_V4.php ";
}

void TestEditorOpeners::unknownOutcomeAsksAgain()
{
    QFETCH(QString, opener);
    QFETCH(int, section);
    QFETCH(QString, result);
    QFETCH(QStringList, loads);
    QFETCH(bool, calendarReload);
    QFETCH(QString, request);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The section must show before the bar and chosen client are set, so a list's own answer is
    // settled and cleared first.
    showSection(screen, section);
    QVERIFY(sectionSettled(screen, section));
    // The bar and the chosen client are set only to check that an unknown outcome leaves them as
    // they are.
    screen->gestures().showDetailsBar(nullptr, {NotificationText{QStringLiteral("Médor"), false}});
    AnimalClientInfo chosen = AnimalClientInfo::noClientChosen();
    chosen.idClient = QStringLiteral("41");
    screen->state().nextAppointmentClient = chosen;
    // Clears what showing the section asked, so the checks see only what the outcome asks.
    m_responder.clear();
    const MainCalendarState &state = screen->state();
    const QDateTime monday(QDate(2024, 3, 11), QTime(10, 0));
    // Built here rather than through editorRequests: every id is "0", and the care service has an
    // empty code and species.
    const QHash<QString, EditorRequest> requests{
        {EditorOpener::caseHoraire, calendarAppointmentRequest(state, QStringLiteral("0"), QStringLiteral("1"), monday)},
        {EditorOpener::caseNa, caseNaRequest(state, QStringLiteral("0"), QStringLiteral("1"), monday)},
        {EditorOpener::horaire, horaireRequest(state, monday)},
        {EditorOpener::animal, animalRequest(state, QStringLiteral("0"), QStringLiteral("40"))},
        {EditorOpener::client, clientRequest(state, QStringLiteral("0"))},
        {EditorOpener::race, raceRequest(QStringLiteral("0"))},
        {EditorOpener::soins, soinsRequest(QStringLiteral("0"), QString(), QString())},
        {EditorOpener::attente, attenteRequest(state, QStringLiteral("0"))},
        {EditorOpener::modeleHoraire, modeleHoraireRequest(state, QStringLiteral("0"))},
        {EditorOpener::depense, depenseRequest(state, QStringLiteral("0"))},
        {EditorOpener::paramApp, paramAppRequest(QStringLiteral("OLDKEY"))},
    };
    // Opened by hand rather than with openAndClose, because the page must stay open after it
    // reports the outcome.
    QPointer<Page> standIn;
    screen->editorOpeners().setStandInEditor(opener, [&standIn] { return standIn = new Page; });
    screen->editorOpeners().open(requests.value(opener));
    QVERIFY(standIn);
    // Created after the editor opens, so any toast the outcome shows would be recorded.
    ToastRecorder toasts;
    // Reports the result while the page stays on the navigator's top.
    standIn->tellOutcomeUnknown(result);
    verifyAskedAgain(loads, calendarReload, request);
    // The QTRY checks in verifyAskedAgain return only from that helper; stopping here keeps a
    // failed row from running the steps below.
    if (QTest::currentTestFailed())
        return;
    // The editor stays open over a screen that says nothing and keeps its bars.
    QCOMPARE(m_nav->top(), standIn.data());
    QCOMPARE(toasts.texts, QStringList());
    QVERIFY(screen->gestures().shownDetailsBar());
    QCOMPARE(screen->state().nextAppointmentClient, chosen);
    // Pops the page with no value so cleanup starts from the screen.
    standIn->closePage(std::nullopt);
}

// The animal and appointment editors of the client editor: a save of unknown
// outcome there asks again the client editor's lists and, beneath it, what the
// main screen's own opener of that editor would.
void TestEditorOpeners::openedEditorUnknownOutcomeAsksAgain_data()
{
    // "animal" opens the client editor's animal editor; any other value opens its appointment
    // editor.
    QTest::addColumn<QString>("editor"); // "animal" or "appointment"
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("loads"); // the days reloaded, "groomer date"
    QTest::addColumn<bool>("calendarReload");
    QTest::addColumn<QString>("request"); // "script search" asked again, or ""

    // Stored on Monday for Sophie (1); sent for Wednesday and Julien (3).
    QTest::newRow("appointment: the day it left and the day it was sent for")
        << "appointment" << 0 << "saved~~0~2024-03-13~501~3" << QStringList{"1 2024-03-11", "3 2024-03-13"}
        << false << "";
    QTest::newRow("appointment moved within its day")
        << "appointment" << 0 << "saved~~0~2024-03-11~501~1" << QStringList{"1 2024-03-11"} << false << "";
    QTest::newRow("animal: the calendar") << "animal" << 0 << "saved" << QStringList() << true << "";
    QTest::newRow("animal: the client list") << "animal" << 1 << "saved" << QStringList() << false
                                             << "searchClient.php ";
}

void TestEditorOpeners::openedEditorUnknownOutcomeAsksAgain()
{
    QFETCH(QString, editor);
    QFETCH(int, section);
    QFETCH(QString, result);
    QFETCH(QStringList, loads);
    QFETCH(bool, calendarReload);
    QFETCH(QString, request);
    // Served so the appointment editor opened below can fetch appointment 501: client 41, groomer
    // 1, Monday 10:00 to 11:00.
    m_responder.answer(QStringLiteral("getCaseHoraireByIdV1.php"),
                       CannedAnswer::json(R"([{"idCaseHoraire":"501","idClient":"41","idToiletteur":"1",)"
                                          R"("dateJour":"2024-03-11","hreDebut":"10.0","hreFin":"11.0"}])"));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    showSection(screen, section);
    QVERIFY(sectionSettled(screen, section));
    // The real client editor for client 41, not a plain Page, so its own animal and appointment
    // openers are the ones used.
    screen->editorOpeners().open(clientRequest(screen->state(), QStringLiteral("41")));
    // The QPointer goes null if the client editor is deleted, so the later close cannot touch a
    // deleted page.
    QPointer<ClientPage> client = qobject_cast<ClientPage *>(m_nav->top());
    QVERIFY(client);
    if (editor == QLatin1String("animal")) {
        // Animal 40 of client 41, matching the client opened above.
        client->openAnimalPage(QStringLiteral("40"), QStringLiteral("41"));
    } else {
        // Only the id and groomer are set; the rest of the appointment comes from the answer
        // served above.
        CaseHoraire record;
        record.idCaseHoraire = QStringLiteral("501");
        record.idToiletteur = QStringLiteral("1");
        client->openCaseHorairePage(record);
    }
    QPointer<Page> opened = m_nav->top();
    // The client editor must have pushed a new page above itself.
    QVERIFY(opened && opened != client);
    // The unknown outcome must be told only once the appointment editor has loaded its record; the
    // animal editor has no such wait.
    if (auto *appointment = qobject_cast<CaseHorairePage *>(opened.data()))
        QTRY_VERIFY(appointment->model()->caseHoraire().has_value());
    // Everything opening the editors asked is answered and dropped, so the counts below start from
    // zero.
    QVERIFY(serviceRequestsSettle());
    m_responder.clear();
    m_fullLoads = 0;

    ToastRecorder toasts;
    opened->tellOutcomeUnknown(result);
    // The client editor's lists are asked again.
    QTRY_COMPARE(m_responder.requestsFor(QStringLiteral("getAnimalFromClientV1.php")).size(), 1);
    QTRY_COMPARE(m_responder.requestsFor(QStringLiteral("getCaseHoraireByClient.php")).size(), 1);
    // The animal list is asked again for the same client, 41.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getAnimalFromClientV1.php")).first().field("idClient"),
             QStringLiteral("41"));
    // And what lies beneath the client editor.
    verifyAskedAgain(loads, calendarReload, request);
    if (QTest::currentTestFailed())
        return;
    // Every request must be answered before the exact comparisons below.
    QVERIFY(serviceRequestsSettle());
    // Nothing else of the calendar is asked.
    if (!calendarReload) {
        // With no full reload expected, the loads must be exactly the expected days and nothing
        // more; for the calendar row the full reload was already checked by verifyAskedAgain.
        QCOMPARE(m_fullLoads, 0);
        QCOMPARE(loadsOf(m_responder), loads);
    }
    // The editor stays open over the client editor, without a word.
    QCOMPARE(m_nav->top(), opened.data());
    QCOMPARE(toasts.texts, QStringList());
    opened->closePage(std::nullopt);
    // Waits until closing the editor brings the client editor back to the top.
    QTRY_COMPARE(m_nav->top(), client.data());
    // Closing the client editor too leaves the screen on top for cleanup.
    client->closePage(std::nullopt);
}

// ---- The editors built ---------------------------------------------------------

void TestEditorOpeners::editorsBuilt_data()
{
    // Each editor is handed values that differ from one another; the expected
    // arguments are listed in the editor's own order, one a line. The screen's
    // key is "OLDKEY" (the one it received; its state holds "NEWKEY"), its
    // groomers Sophie (1), Mélanie (2) and Julien (3), the cell's groomer
    // Mélanie, its parameters "Salon Éden".
    QTest::addColumn<QString>("opener");
    // Compared with the class name from the pushed page's meta-object.
    QTest::addColumn<QString>("page"); // the class of the page pushed
    QTest::addColumn<QStringList>("arguments");
    // The request's own groomer lists; the template application and the client editor take the
    // screen's lists instead.
    const QString names = QStringLiteral("[Ana, Bea, Tous]"); // the request's groomers
    const QString ids = QStringLiteral("[11, 12, 1001]");
    const QString screenNames = QString::fromUtf8("[Sophie, Mélanie, Julien, Tous]");
    const QString screenIds = QStringLiteral("[1, 2, 3, 1001]");
    // The request's date-time, Monday 9:00, in the argument format.
    const QString at = QStringLiteral("2024-03-11T09:00:00");
    // Every argument comes from the request except the key, which is the screen's received
    // "OLDKEY", not the request's "KEY-6".
    QTest::newRow("appointment") << EditorOpener::caseHoraire << "CaseHorairePage"
                                 << QStringList{
                                        "rec-1",             // idCaseHoraire
                                        "clients[cli-2]",    // the client list
                                        names,               // groomer names
                                        ids,                 // groomer ids
                                        "12",                // the groomer of a new record
                                        "11",                // the session's groomer
                                        "OLDKEY",            // the key
                                        at,                  // date-time
                                        "params(Salon du test)",
                                        "att-4",             // idAttente
                                        "cli-5",             // idClient
                                        "Biscotte",          // nomAnimal
                                        "ani-7",             // idAnimal
                                    };
    QTest::newRow("slot") << EditorOpener::caseNa << "CaseNaPage"
                          << QStringList{
                                 "rec-1", // idCaseHoraire
                                 "12",    // the groomer
                                 "OLDKEY",
                                 at,
                             };
    // Takes the screen's groomer lists and the cell's groomer (id 2) rather than the request's
    // groomer, but the request's parameters.
    QTest::newRow("template application") << EditorOpener::horaire << "HorairePage"
                                          << QStringList{
                                                 "OLDKEY",
                                                 screenIds,
                                                 screenNames,
                                                 QString::fromUtf8("Mélanie"), // the cell's groomer
                                                 at,
                                                 "params(Salon du test)",
                                                 "2", // the cell's groomer's id
                                             };
    QTest::newRow("animal") << EditorOpener::animal << "AnimalPage"
                            << QStringList{
                                   "rec-1", // idAnimal
                                   "cli-5", // idClient
                                   "OLDKEY",
                                   names,
                               };
    // The account type "admin" and the groomer lists come from the screen, not from the request.
    QTest::newRow("client") << EditorOpener::client << "ClientPage"
                            << QStringList{
                                   "rec-1", // idClient
                                   "OLDKEY",
                                   "admin", // typeCompte
                                   screenIds,
                                   screenNames,
                                   "params(Salon du test)",
                               };
    QTest::newRow("waiting list") << EditorOpener::attente << "AttentePage"
                                  << QStringList{
                                         "rec-1", // idAttente
                                         "clients[cli-2]",
                                         names,
                                         ids,
                                         "12", // the groomer
                                         "11", // the session's groomer
                                         "OLDKEY",
                                         "params(Salon du test)",
                                     };
    // Unlike the other editors, the template editor gets the screen's own parameters; the
    // preselected groomer is the request's name "Bea" and id "12".
    QTest::newRow("template") << EditorOpener::modeleHoraire << "ModeleHorairePage"
                              << QStringList{
                                     "OLDKEY",
                                     ids,
                                     names,
                                     "Bea",   // the groomer preselected
                                     "rec-1", // idModeleHoraire
                                     QString::fromUtf8("params(Salon Éden)"), // the screen's own
                                     "12", // the preselected groomer's id
                                 };
    QTest::newRow("expense") << EditorOpener::depense << "DepensePage"
                             << QStringList{
                                    "rec-1", // idDepense
                                    "OLDKEY",
                                    "params(Salon du test)",
                                };
    QTest::newRow("breed") << EditorOpener::race << "RacePage"
                           << QStringList{
                                  "rec-1", // idRace
                                  "OLDKEY",
                              };
    QTest::newRow("care service") << EditorOpener::soins << "SoinsPage"
                                  << QStringList{
                                         "rec-1", // idSoins
                                         "OLDKEY",
                                         "TC",    // codeSoins
                                         "Chien", // nomEspece
                                     };
    // Only the parameters and export editors take the request's key, "KEY-6", instead of the
    // screen's "OLDKEY".
    QTest::newRow("parameters") << EditorOpener::paramApp << "ParamAppPage"
                                << QStringList{
                                       "KEY-6", // the key handed to the opener
                                   };
    QTest::newRow("export") << EditorOpener::exportCsv << "ExportPage"
                            << QStringList{
                                   "KEY-6",
                                   ids,
                                   names,
                                   "params(Salon du test)",
                               };
}

void TestEditorOpeners::editorsBuilt()
{
    QFETCH(QString, opener);
    QFETCH(QString, page);
    QFETCH(QStringList, arguments);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The cell's groomer, 2, is the one the template application row expects.
    screen->state().cellEmployeeId = QStringLiteral("2");
    // One request naming every value an opener may take, each its own.
    EditorRequest request;
    request.opener = opener;
    // Each field gets a value unlike any other, so every argument in a row points back to one
    // field.
    request.id = QStringLiteral("rec-1");
    ClientInfo client;
    client.idClient = QStringLiteral("cli-2");
    request.clients = {client};
    request.groomerNames = QStringList{"Ana", "Bea", "Tous"};
    request.groomerIds = QStringList{"11", "12", "1001"};
    request.employeeId = QStringLiteral("12");
    request.sessionEmployeeId = QStringLiteral("11");
    request.employeeName = QStringLiteral("Bea");
    request.dateTime = QDateTime(QDate(2024, 3, 11), QTime(9, 0));
    request.paramApp.nomSalon = QStringLiteral("Salon du test");
    request.idAttente = QStringLiteral("att-4");
    request.idClient = QStringLiteral("cli-5");
    request.nomAnimal = QStringLiteral("Biscotte");
    request.idAnimal = QStringLiteral("ani-7");
    request.codeSoins = QStringLiteral("TC");
    request.nomEspece = QStringLiteral("Chien");
    request.accountKey = QStringLiteral("KEY-6");
    QStringList built;
    QStringList received;
    // The recorder appends each editor's name and keeps only the last argument list, so the checks
    // below also prove that exactly one editor was built.
    screen->editorOpeners().setArgumentRecorder([&](const QString &name, const QStringList &given) {
        built.append(name);
        received = given;
    });
    screen->editorOpeners().open(request);
    // Removed right after the open, so building other editors later is not recorded.
    screen->editorOpeners().setArgumentRecorder({});
    Page *top = m_nav->top();
    // The editor must have been pushed above the screen.
    QVERIFY(top != screen);
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), page);
    // Exactly one editor, named by the opener.
    QCOMPARE(built, QStringList{opener});
    QCOMPARE(received, arguments);
    // The editors that show a groomer show the one handed to them.
    if (auto *appointment = qobject_cast<CaseHorairePage *>(top))
        QCOMPARE(appointment->model()->groomerName(), QStringLiteral("Bea"));
    if (auto *schedule = qobject_cast<HorairePage *>(top))
        QCOMPARE(schedule->model().groomerText(), QString::fromUtf8("Mélanie"));
    if (auto *slot = qobject_cast<CaseNaPage *>(top))
        QCOMPARE(slot->model().idToiletteur(), QStringLiteral("12"));
    // Pops the editor so the final compare can check the screen is back on top.
    top->closePage();
    QCOMPARE(m_nav->top(), screen);
}

void TestEditorOpeners::scheduleWithoutTheCellGroomerOpensNothing()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Id 9 is not among the screen's groomers (1, 2, 3, 1001), so the template application has no
    // groomer to open for.
    screen->state().cellEmployeeId = QStringLiteral("9");
    screen->editorOpeners().open(horaireRequest(screen->state(), QDateTime(QDate(2024, 3, 11), QTime(9, 0))));
    // Nothing was pushed: the screen is still on top.
    QCOMPARE(m_nav->top(), screen);
}

// ---- What the callers hand ------------------------------------------------------

void TestEditorOpeners::secondTapOpensTheAppointment()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    // Three entries, so the recorded request reads "clients=3".
    state.mainClientList = {ClientInfo(), ClientInfo(), ClientInfo()};
    AnimalClientInfo chosen = AnimalClientInfo::noClientChosen();
    chosen.idClient = QStringLiteral("41");
    chosen.nomAnimal = QStringLiteral("Moka");
    chosen.idAnimal = QStringLiteral("31"); // the client may have two animals named Moka
    state.nextAppointmentClient = chosen;
    // The record's hours, 14.5 to 15.5, match the entry's 14:30 start and one-hour span.
    CaseHoraire record;
    record.typeCase = QStringLiteral("1");
    record.idCaseHoraire = QStringLiteral("501");
    record.dateJour = QStringLiteral("2024-03-13");
    record.hreDebut = QStringLiteral("14.5");
    record.hreFin = QStringLiteral("15.5");
    CalendarCaseHoraire entry;
    entry.idCaseHoraire = QStringLiteral("501");
    entry.typeCase = QStringLiteral("1");
    entry.from = QDateTime(QDate(2024, 3, 13), QTime(14, 30));
    // 3600 seconds: the entry ends at 15:30.
    entry.to = entry.from.addSecs(3600);
    entry.caseHoraire = std::make_shared<const CaseHoraire>(record);
    // The first tap shows the details, the second opens the editor, for the column's groomer.
    screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entry), QStringLiteral("3"));
    // The first tap on an entry emits no editor request.
    QVERIFY(m_editors.isEmpty());
    // The same entry tapped again opens the editor for groomer 3, the column passed to the tap.
    screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entry), QStringLiteral("3"));
    // groomer=3 is the tapped column while session=1 stays the selected groomer; the date and time
    // come from the entry's start; the animal carries its id after "#" because the chosen client's
    // idAnimal is set.
    QCOMPARE(m_editors,
             QStringList{QString::fromUtf8("openCaseHorairePage id=501 clients=3 names=Sophie|Mélanie|Julien|Tous "
                                           "ids=1|2|3|1001 groomer=3 session=1 at=2024-03-13 14:30 "
                                           "salon=Salon Éden attente=0 client=41 animal=Moka#31")});
    // The request also pushes the real appointment editor.
    QVERIFY(qobject_cast<CaseHorairePage *>(m_nav->top()));
}

void TestEditorOpeners::cellMenuItems_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    const QString groomers = QString::fromUtf8("names=Sophie|Mélanie|Julien|Tous ids=1|2|3|1001");
    // One client list entry gives "clients=1"; the groomer is the cell's (2) and the time is the
    // menu cell's date; "animal=Moka" has no "#" part because idAnimal is not set here.
    QTest::newRow("new appointment") << MenuLabel::nouveauRdv
                                     << "openCaseHorairePage id=0 clients=1 " + groomers
            + QString::fromUtf8(" groomer=2 session=1 at=2024-03-12 11:00 salon=Salon Éden attente=0 client=41 animal=Moka");
    // The unavailability editor gets the groomer lists, the cell's groomer and the menu cell's
    // date, but no client or parameters.
    QTest::newRow("unavailability") << MenuLabel::nonDispo
                                    << "openCaseNaPage id=0 " + groomers + " groomer=2 session=1 at=2024-03-12 11:00";
    // The schedule item's request shows only the menu cell's date and the salon; the groomer is
    // checked on the pushed page below.
    QTest::newRow("schedule") << MenuLabel::horaire << QString::fromUtf8("openHorairePage at=2024-03-12 11:00 salon=Salon Éden");
}

void TestEditorOpeners::cellMenuItems()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    // One entry: the new appointment's request shows "clients=1".
    state.mainClientList = {ClientInfo()};
    state.cellEmployeeId = QStringLiteral("2");
    AnimalClientInfo chosen = AnimalClientInfo::noClientChosen();
    chosen.idClient = QStringLiteral("41");
    chosen.nomAnimal = QStringLiteral("Moka");
    state.nextAppointmentClient = chosen;
    // Every expected request uses this date, not the tapped date or the groomer's day.
    state.menuCellDate = QDateTime(QDate(2024, 3, 12), QTime(11, 0));
    // The popup item is picked by its label alone; its second member is left empty.
    screen->menus().onClickMenuCellule(GridPopupMenuItem{label, {}});
    QCOMPARE(m_editors, QStringList{expected});
    // The cell's groomer is Mélanie: the template application opens for her.
    if (auto *schedule = qobject_cast<HorairePage *>(m_nav->top()))
        QCOMPARE(schedule->model().groomerText(), QString::fromUtf8("Mélanie"));
    // Every item pushes an editor above the screen.
    QVERIFY(m_nav->top() != screen);
}

void TestEditorOpeners::sideListTiles_data()
{
    QTest::addColumn<int>("section"); // 1 to 3, or 6 to 9 for the popup's lists
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QString>("expected"); // {id} and {name}: the groomer shown
    const QString groomers = QString::fromUtf8("names=Sophie|Mélanie|Julien|Tous ids=1|2|3|1001");
    // A client tile passes its id and the screen's parameters.
    QTest::newRow("client") << 1 << "searchClient.php"
                            << QByteArray(R"([{"idClient":"40","nomClient":"Côté","prenomClient":"Éloïse"}])")
                            << QString::fromUtf8("openClientPage id=40 salon=Salon Éden");
    QTest::newRow("breed") << 2 << "searchRace.php" << QByteArray(R"([{"idRace":"9","nomRaceFr":"Caniche"}])")
                           << "openRacePage id=9";
    QTest::newRow("care service")
        << 3 << "searchSoins.php"
        << QByteArray(R"([{"idSoins":"4","codeSoins":"TC","nomEspece":"Chien","descSoins":"Toilette"}])")
        << "openSoinsPage id=4 code=TC espece=Chien";
    // "clients=2" comes from the client list set after the tiles appear, so the tap reads the list
    // as it stands when clicked; {id} is the selected groomer.
    QTest::newRow("waiting list") << 6 << "searchAttente.php" << QByteArray(R"([{"idAttente":"7","idClient":"40"}])")
                                  << "openAttentePage id=7 clients=2 " + groomers
            + QString::fromUtf8(" groomer={id} session=1 salon=Salon Éden");
    // The template tile hands the selected groomer's name and id as the groomer to preselect.
    QTest::newRow("template") << 7 << "searchModeleHoraire.php"
                              << QByteArray(R"([{"idModeleHoraire":"3","nomModele":"Été"}])")
                              << "openModeleHorairePage id=3 " + groomers + " name={name} groomer={id}";
    QTest::newRow("expense") << 8 << "searchDepense.php"
                             << QByteArray(R"([{"idDepense":"12","descDepense":"Shampoing","montantTotal":"12.5"}])")
                             << QString::fromUtf8("openDepensePage id=12 salon=Salon Éden");
    // The receipt opens at the last tapped date (2024-03-20 16:00), not at its dateJour; client
    // and animal are empty because no client is chosen.
    QTest::newRow("receipt") << 9 << "getCaseHoraireRecu.php"
                             << QByteArray(R"([{"idCaseHoraire":"501","idRecu":"1042","dateJour":"2024-03-13"}])")
                             << "openCaseHorairePage id=501 clients=2 " + groomers
            + QString::fromUtf8(" groomer={id} session=1 at=2024-03-20 16:00 salon=Salon Éden attente=0 client= animal=");
}

void TestEditorOpeners::sideListTiles()
{
    QFETCH(int, section);
    QFETCH(QString, script);
    QFETCH(QByteArray, records);
    QFETCH(QString, expected);
    // Served before the screen opens so the list shows this single record.
    m_responder.answer(script, CannedAnswer::json(records));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // The date the receipt row expects in "at=".
    screen->state().lastTappedDate = QDateTime(QDate(2024, 3, 20), QTime(16, 0));
    // No chosen client, so the receipt's request shows empty "client=" and "animal=".
    screen->state().nextAppointmentClient = AnimalClientInfo::noClientChosen();
    // Same routing as showSection: 6 and up through the popup's sub-lists, otherwise a tapped
    // item.
    if (section >= 6)
        screen->frame().onSubListChosen(section);
    else
        screen->frame()._onItemTapped(section);
    SideListView *view = screen->sideLists().sideListView();
    QVERIFY(view);
    // The tile must exist before its rectangle is read and clicked.
    QTRY_COMPARE(view->tileCount(), 1);
    // Set after the list was shown: two entries, so the requests show "clients=2".
    screen->state().mainClientList = {ClientInfo(), ClientInfo()};
    QListView *list = view->listView();
    // A left click at the centre of the first tile, in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, view->tileRect(0).center());
    // The placeholders take the selected groomer's id and label, read after the click.
    QCOMPARE(m_editors, QStringList{QString(expected)
                                        .replace(QStringLiteral("{id}"), screen->state().selectedEmployee.id)
                                        .replace(QStringLiteral("{name}"), screen->state().selectedEmployee.name)});
    // The editor is open over the main screen.
    QVERIFY(m_nav->top() != screen);
}

// ---- Two groomers of one first name -------------------------------------------

void TestEditorOpeners::namesakeGroomers_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("employeeId"); // the cell's groomer, or the one shown
    QTest::addColumn<QString>("label");
    // Groomers 1 and 2 are both "Sophie"; only their labels tell them apart, so a lookup by name
    // would find groomer 1 in every row.
    QTest::newRow("template application, second Sophie") << "openHorairePage" << "2" << "Sophie Gagnon";
    QTest::newRow("template application, first Sophie") << "openHorairePage" << "1" << "Sophie Tremblay";
    QTest::newRow("template, second Sophie") << "openModeleHorairePage" << "2" << "Sophie Gagnon";
    QTest::newRow("template, first Sophie") << "openModeleHorairePage" << "1" << "Sophie Tremblay";
}

void TestEditorOpeners::namesakeGroomers()
{
    QFETCH(QString, opener);
    QFETCH(QString, employeeId);
    QFETCH(QString, label);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    // The screen's lists are replaced after it opens; the three lists stay index-aligned, so id 2
    // pairs with the second "Sophie" and the label "Sophie Gagnon".
    state.employeeLists.ids = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1001")};
    state.employeeLists.names = {QStringLiteral("Sophie"), QStringLiteral("Sophie"), QStringLiteral("Julien"),
                                 QStringLiteral("Tous")};
    state.employeeLists.labels = {QStringLiteral("Sophie Tremblay"), QStringLiteral("Sophie Gagnon"),
                                  QStringLiteral("Julien"), QStringLiteral("Tous")};
    // The template application reads the cell's groomer and the template editor the selected one,
    // so both are set to the row's id.
    state.cellEmployeeId = employeeId;
    state.selectedEmployee.id = employeeId;
    state.selectedEmployee.name = label;
    const QDateTime at(QDate(2024, 3, 11), QTime(9, 0));
    // Template application at Monday 9:00, or the template editor with id "0".
    screen->editorOpeners().open(opener == EditorOpener::horaire ? horaireRequest(state, at)
                                                                 : modeleHoraireRequest(state, QStringLiteral("0")));
    Page *top = m_nav->top();
    QVERIFY(top != screen);
    if (auto *schedule = qobject_cast<HorairePage *>(top)) {
        // The page shows the label of the row's groomer and holds its id, not those of the other
        // "Sophie".
        QCOMPARE(schedule->model().groomerText(), label);
        QCOMPARE(schedule->model().groomerId(), std::optional(employeeId));
    } else {
        // Any other page fails the row here.
        auto *weekly = qobject_cast<ModeleHorairePage *>(top);
        QVERIFY(weekly);
        QCOMPARE(weekly->model().groomerText(), label);
        QCOMPARE(weekly->model().groomerId(), std::optional(employeeId));
    }
    // Closing must bring the screen back on top.
    top->closePage();
    QCOMPARE(m_nav->top(), screen);
}

// Creates the application QTest needs and runs every private slot in order, each data row on its
// own.
QTEST_MAIN(TestEditorOpeners)
#include "tst_editorOpeners.moc"

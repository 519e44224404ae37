// The popup menus of a long press on the calendar and what their items do.
#include "calendarGesturesFixture.h"

#include "calendar/calendarMenus.h"
#include "calendar/calendarTaps.h"
#include "calendar/calendarView.h"
#include "calendar/gridPopupMenu.h"
#include "main_screen/mainFrame.h"
#include "platform/platform.h"
#include "platform/urlLauncher.h"
#include "utils/launchers.h"

#include <QDir>
#include <QToolButton>

using namespace Gestures;

namespace {

// The update script behind the "Pause" and "Dîner" items. init answers it with "succes", and
// pauseAndLunch waits for its first recorded request and reads the fields of that request.
const QString kSlotScript = QStringLiteral("updateCaseNA_V3.php");
// Toast expected when "Coller" is chosen with nothing copied. For the empty cell it comes after
// the cell's weekday toast, and for the "-3" entry it never shows.
const QString kEmptyClipboard = QStringLiteral("Aucun RDV dans le presse-papier");
// The empty cell that longPress presses when typeCase is empty. Its date is also reused by
// pauseAndLunch and the column tests, and the toast expected for it is "jeudi 10:00".
const QDateTime kCell = QDateTime(QDate(2024, 3, 14), QTime(10, 0));

// Expected labels of an appointment's menu, in item order. The newlines and leading spaces are
// part of each label, so choose must be given these exact strings. Twenty items in four columns
// give the five rows that menus checks.
const QStringList kAppointmentLabels{
    "Nouveau\n    RDV", "Annuler", "Confirmer", "Sms conf.", "Client\narrivé", "No show", "Inscrit",
    "Msg laissé", "  Soins\nterminés", "Appeler", "SMS", "courriel", "Itinéraire", "Fiche client",
    "Fiche animal", "Envoyer\n   reçu", "  Liste\nattente", "Copier", "Couper", "Coller"};
// Three items in three columns: one row.
const QStringList kReminderLabels{"Fiche animal", "Envoyer\nRappel", "Annuler\nRappel"};
// Four items in four columns: one row.
const QStringList kOfferedLabels{"Nouveau\n    RDV", "Modifier", "SUPPRIMER", "  Liste\nattente"};
// Shared by the day note, before opening, after closing and lunch rows. Six items in three columns
// give two rows. The empty third item is drawn without an icon, and emptyPlaceRunsNothing clicks
// it on the "-3" menu.
const QStringList kUnavailableLabels{"Ouvrir", "Annuler", "", "Copier", "Couper", "Coller"};
// Eight items in four columns: two rows.
const QStringList kGroupLabels{"Nouveau\n    RDV", "Annuler", "Confirmer", "Client\narrivé",
                               "Inscrit", "Copier", "Couper", "Coller"};
// Seventeen labelled items plus three empty ones make 20, which fills five rows of four columns
// exactly. emptyPlaceRunsNothing clicks index 17, the first empty item.
const QStringList kClientGroupLabels{
    "Nouveau\n    RDV", "Annuler", "Confirmer", "Sms conf.", "Client\narrivé", "No show", "Inscrit",
    "Msg laissé", "  Soins\nterminés", "Appeler", "SMS", "courriel", "Fiche client", "Copier", "Couper",
    "Coller", "Itinéraire", "", "", ""};
// Twelve items in three columns: four rows. A right click on an empty time slot in
// rightClickOnTheCalendar must show the same list.
const QStringList kCellLabels{"Nouveau\n    RDV", "Non dispo.", "Ouverture\nfermeture", "Vacances",
                              "  Jour\nCongé", "Pause", "Dîner", "Horaire", "note du jour",
                              "  Liste\nattente", "Recalcul\n Dispos", "Coller"};

// The scripts asked, less the passes of the calendar's own loads.
QStringList actionScripts(const ScriptedResponder &responder)
{
    // Copied, so the responder's own record is untouched. removeAll drops every occurrence but
    // keeps the order of what is left, which deletion compares exactly.
    QStringList scripts = responder.scripts();
    scripts.removeAll(kLoad);
    // Filtered out like kLoad, so a test comparing against an empty list fails only on requests
    // sent by the chosen item.
    scripts.removeAll(QStringLiteral("getRappel.php"));
    return scripts;
}

// Labels in item order. choose looks a label up here and uses the same index into itemButtons, so
// both lists must stay in the same order.
QStringList labelsOf(const GridPopupMenu *menu)
{
    QStringList labels;
    for (const GridPopupMenuItem &item : menu->items())
        labels.append(item.label);
    return labels;
}

} // namespace

// Qt Test fixture. init gives every test slot a freshly loaded navigator and cleanup tears it down
// again, and each *_data slot feeds rows to the slot of the same name.
class TestCalendarMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void menus_data();
    void menus();
    void noMenu_data();
    void noMenu();
    void tapOutsideClosesWithoutAction();
    void emptyPlaceRunsNothing();
    void deletion_data();
    void deletion();
    void statusItems_data();
    void statusItems();
    void pasteWithEmptyClipboard_data();
    void pasteWithEmptyClipboard();
    void copyModes_data();
    void copyModes();
    void contacts_data();
    void contacts();
    void editors_data();
    void editors();
    void pauseAndLunch_data();
    void pauseAndLunch();
    void rightClickOnTheCalendar();
    void longPressMarksItsColumnOnly_data();
    void longPressMarksItsColumnOnly();
    void placedAboveNearTheBottom();
    void screenshot();

private:
    // A long press on an entry of `typeCase` (or on the empty cell kCell when
    // typeCase is empty) in the column `employee`, the pointer at the middle of
    // the screen. Returns the open menu.
    GridPopupMenu *longPress(const QString &typeCase, const QString &employee = QStringLiteral("1"),
                             const CaseHoraire *record = nullptr);
    // Clicks the item whose label matches exactly, then requires the menu to be closed. QVERIFY
    // inside this helper leaves only choose: the test is marked failed but the caller keeps
    // running.
    void choose(GridPopupMenu *menu, const QString &label);

    // Started once in initTestCase and cleared in every init. Tests read the requests it recorded
    // through scripts() and requestsFor().
    ScriptedResponder m_responder;
    // Created by showNavigator in init and deleted in cleanup; null between tests.
    Navigator *m_nav = nullptr;
    Screen m_s;
    // Created at the end of init, after the first load. The tests compare its texts only to toasts
    // raised by their own actions.
    std::unique_ptr<ToastRecorder> m_toasts;
    // Installed as the UrlLauncher instance in init so launched links are recorded instead of
    // opened. cleanup uninstalls it.
    RecordingUrlLauncher m_launcher;
};

void TestCalendarMenus::initTestCase()
{
    // Qt needs the type registered before it can travel through queued signals or QVariant.
    qRegisterMetaType<EditorRequest>();
    // Started once for the whole run; if it fails, no test can reach the scripts.
    QVERIFY(m_responder.start());
}

void TestCalendarMenus::init()
{
    // Fixed before the navigator exists, so everything derived from the current time is the same
    // on each run.
    Clock::setNow(now());
    m_responder.useAsService();
    // Cleared before the answers are set, because every answer must be in place before
    // showNavigator starts the first load.
    m_responder.clear();
    answerStartup(m_responder, QStringLiteral("admin"));
    storeAppointments(m_responder, {appointmentRecord()});
    // Lets the pause and lunch requests succeed.
    m_responder.answer(kSlotScript, CannedAnswer::text("succes"));
    // The 1200×800 size leaves room for the point (500, 300) used by longPress and for the menu
    // card that menus checks.
    m_nav = showNavigator(QSize(1200, 800));
    QVERIFY(QTest::qWaitForWindowExposed(m_nav));
    m_s = Screen();
    QVERIFY(open(m_nav, m_s));
    // Waiting here means every menu acts on a calendar that has finished its first load.
    QVERIFY(waitForFirstLoad(m_responder, m_s));
    // A fresh recorder per test, so launched starts empty.
    m_launcher = RecordingUrlLauncher();
    UrlLauncher::setInstance(&m_launcher);
    m_toasts = std::make_unique<ToastRecorder>();
}

void TestCalendarMenus::cleanup()
{
    // Undone in the reverse order of init.
    m_toasts.reset();
    delete m_nav;
    m_nav = nullptr;
    UrlLauncher::setInstance(nullptr);
    // Undoes contacts' Platform::setCurrent(Android), so later tests run on the default platform.
    Platform::reset();
    // Undoes Clock::setNow from init.
    Clock::reset();
}

GridPopupMenu *TestCalendarMenus::longPress(const QString &typeCase, const QString &employee, const CaseHoraire *record)
{
    // Recorded first: without a pointer-down no menu opens (see noMenu). menus checks that the
    // anchor is the 1×1 rectangle at this global point.
    m_s.screen->gestures().onTapPosition(m_s.screen->mapToGlobal(QPoint(500, 300)));
    if (typeCase.isEmpty()) {
        m_s.screen->gestures().onLongPressCalendar(CalendarTapDetails::emptyPlace(kCell), employee);
    } else {
        // Entry id "501" of the given kind. When a record is passed, make_shared copies it, so
        // later changes to the caller's record do not reach the entry.
        CalendarCaseHoraire e = entryOfKind(typeCase, QStringLiteral("501"));
        if (record)
            e.caseHoraire = std::make_shared<const CaseHoraire>(*record);
        m_s.screen->gestures().onLongPressCalendar(CalendarTapDetails::onEntry(e), employee);
    }
    // Null when no menu opened; callers check it with QVERIFY.
    return m_s.screen->menus().openCalendarMenu();
}

void TestCalendarMenus::choose(GridPopupMenu *menu, const QString &label)
{
    QVERIFY(menu);
    const int index = labelsOf(menu).indexOf(label);
    // The label is printed on failure, which shows which row asked for a missing item.
    QVERIFY2(index >= 0, qPrintable(label));
    QToolButton *button = menu->itemButtons().at(index);
    // A hidden button would still take a synthetic click, so visibility is checked first.
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    // Every chosen item must close the menu.
    QVERIFY(!m_s.screen->menus().openCalendarMenu());
}

void TestCalendarMenus::menus_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    // Each row gives the kind pressed, its labels, background, column count and row count. The row
    // count is the item count divided by the column count, rounded up: for example the day note
    // has 6 / 3 = 2 rows and the reminder 3 / 3 = 1.
    QTest::newRow("appointment") << "1" << kAppointmentLabels << QColor(0xFF94004A) << 4 << 5;
    QTest::newRow("reminder") << "-98" << kReminderLabels << QColor(0xFF993299) << 3 << 1;
    QTest::newRow("offered slot") << "-100" << kOfferedLabels << QColor(0xFF94004A) << 4 << 1;
    QTest::newRow("day note") << "-99" << kUnavailableLabels << QColor(0xFF94004A) << 3 << 2;
    QTest::newRow("before opening") << "-1" << kUnavailableLabels << QColor(0xFF94004A) << 3 << 2;
    QTest::newRow("after closing") << "-2" << kUnavailableLabels << QColor(0xFF94004A) << 3 << 2;
    QTest::newRow("lunch") << "-3" << kUnavailableLabels << QColor(0xFF94004A) << 3 << 2;
    QTest::newRow("group") << "-2000" << kGroupLabels << QColor(0xFF536DFE) << 4 << 2;
    QTest::newRow("client group") << "-2001" << kClientGroupLabels << QColor(0xFF3F51B5) << 4 << 5;
    QTest::newRow("empty cell") << "" << kCellLabels << QColor(0xFF94004A) << 3 << 4;
}

void TestCalendarMenus::menus()
{
    QFETCH(QString, typeCase);
    QFETCH(QStringList, labels);
    QFETCH(QColor, background);
    QFETCH(int, columns);
    QFETCH(int, rows);

    // Column "2" is used, unlike longPress's default "1", so the check of cellEmployeeId below
    // shows that the press's column was stored.
    GridPopupMenu *menu = longPress(typeCase, QStringLiteral("2"));
    QVERIFY(menu);
    QCOMPARE(labelsOf(menu), labels);
    QCOMPARE(menu->background(), background);
    QCOMPARE(menu->maxColumns(), columns);
    QCOMPARE(menu->rowCount(), rows);
    QCOMPARE(menu->anchor(), QRect(m_s.screen->mapToGlobal(QPoint(500, 300)), QSize(1, 1)));
    // The items fill the rows from left to right; each labelled item has its icon.
    const QList<QToolButton *> buttons = menu->itemButtons();
    // Trace with 4 columns: buttons 1 to 3 share button 0's y at growing x, and button 4 starts a
    // lower row.
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons.at(i)->text(), labels.at(i));
        // Holds both ways: a labelled item must have an icon and an empty one must not.
        QCOMPARE(buttons.at(i)->icon().isNull(), labels.at(i).isEmpty());
        if (i > 0 && i % columns != 0) {
            QCOMPARE(buttons.at(i)->y(), buttons.at(i - 1)->y());
            QVERIFY(buttons.at(i)->x() > buttons.at(i - 1)->x());
        } else if (i > 0) {
            QVERIFY(buttons.at(i)->y() > buttons.at(i - 1)->y());
        }
    }
    // The card lies in the window, next to the anchor.
    QVERIFY(menu->rect().contains(menu->card()->geometry()));
    const QPoint anchor = menu->mapFromGlobal(menu->anchor().topLeft());
    // The card must lie wholly below or wholly above the anchor's y, never across it.
    QVERIFY(menu->card()->geometry().top() > anchor.y() || menu->card()->geometry().bottom() < anchor.y());

    const MainCalendarState &state = m_s.screen->state();
    QCOMPARE(state.cellEmployeeId, QStringLiteral("2"));
    // A press on an empty place stores the cell's date and raises the weekday toast. A press on an
    // entry stores its id and record, and sets lastTappedDate to the entry's own time without any
    // toast.
    if (typeCase.isEmpty()) {
        QCOMPARE(state.menuCellDate, std::optional<QDateTime>(kCell));
        QCOMPARE(state.lastTappedDate, kCell);
        QCOMPARE(m_toasts->texts, QStringList{QStringLiteral("jeudi 10:00")});
    } else {
        QCOMPARE(state.menuEntryId, std::optional<QString>(QStringLiteral("501")));
        QVERIFY(state.menuRecord);
        QCOMPARE(state.menuRecord->idCaseHoraire, std::optional<QString>(QStringLiteral("501")));
        QCOMPARE(state.lastTappedDate, QDateTime(QDate(2024, 3, 13), QTime(14, 30)));
        QVERIFY(m_toasts->texts.isEmpty());
    }
}

void TestCalendarMenus::noMenu_data()
{
    QTest::addColumn<QString>("typeCase");   // "" for an empty place
    QTest::addColumn<QString>("recordKind"); // the record's own kind (entries only)
    QTest::addColumn<bool>("pointerSeen");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("element");        // CalendarElement of an empty place
    QTest::addColumn<QTime>("time");         // time of an empty place

    // TimeSlot is the element for every row except the day header, all-day row and month day rows.
    const int slot = int(CalendarElement::TimeSlot);
    // The first two rows have seen no pointer-down. The next four have entry kinds that get no
    // menu. The last four are places that get none.
    QTest::newRow("before any pointer-down") << "1" << "1" << false << 0 << slot << QTime();
    QTest::newRow("cell before any pointer-down") << "" << "" << false << 0 << slot << QTime(10, 0);
    QTest::newRow("money line") << "0" << "0" << true << 0 << slot << QTime();
    QTest::newRow("cancellation stack") << "-1000" << "1" << true << 0 << slot << QTime();
    QTest::newRow("kind that is no whole number") << "x" << "x" << true << 0 << slot << QTime();
    QTest::newRow("group whose record is no appointment") << "-2000" << "0" << true << 0 << slot << QTime();
    QTest::newRow("day header") << "" << "" << true << 0 << int(CalendarElement::DayHeader) << QTime(0, 0);
    QTest::newRow("all-day row") << "" << "" << true << 0 << int(CalendarElement::AllDayRow) << QTime(0, 0);
    QTest::newRow("month day") << "" << "" << true << 0 << int(CalendarElement::MonthCell) << QTime(0, 0);
    QTest::newRow("reminders section") << "" << "" << true << 4 << slot << QTime(10, 0);
}

void TestCalendarMenus::noMenu()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, recordKind);
    QFETCH(bool, pointerSeen);
    QFETCH(int, section);
    QFETCH(int, element);
    QFETCH(QTime, time);

    MainCalendarState &state = m_s.screen->state();
    // Cleared so that rows with pointerSeen false really start with no recorded pointer.
    state.lastPointerPosition.reset();
    if (pointerSeen)
        m_s.screen->gestures().onTapPosition(m_s.screen->mapToGlobal(QPoint(500, 300)));
    // Set directly on the state before the press; only the reminders section row uses a value
    // other than 0.
    state.mainSectionIndex = section;
    if (typeCase.isEmpty()) {
        m_s.screen->gestures().onLongPressCalendar(
            CalendarTapDetails::emptyPlace(QDateTime(kCell.date(), time), CalendarElement(element)), "1");
    } else {
        CaseHoraire record = appointmentRecord("501");
        // The record's kind can differ from the entry's kind, as in the group row with record kind
        // "0".
        record.typeCase = recordKind;
        CalendarCaseHoraire e = entry(typeCase, QStringLiteral("501"), record);
        m_s.screen->gestures().onLongPressCalendar(CalendarTapDetails::onEntry(e), "1");
        // The record is kept even when no menu follows, except for a stack of cancellations.
        if (typeCase != QLatin1String("-1000")) {
            QVERIFY(state.menuRecord);
            QCOMPARE(state.menuRecord->typeCase, std::optional<QString>(recordKind));
        }
        // No entry id is stored when no menu follows, in every entry row.
        QVERIFY(!state.menuEntryId);
    }
    QVERIFY(!m_s.screen->menus().openCalendarMenu());
    // Checked both through the screen and through the static lookup, so no stray menu is left
    // anywhere.
    QVERIFY(!GridPopupMenu::openMenu(m_s.screen));
}

void TestCalendarMenus::tapOutsideClosesWithoutAction()
{
    GridPopupMenu *menu = longPress("1");
    QVERIFY(menu);
    QPointer<GridPopupMenu> guard(menu);
    // 20 px above and left of the card. If that falls outside the widget, the point 20 px below
    // and right of it is used instead.
    QPoint outside = menu->card()->geometry().topLeft() - QPoint(20, 20);
    if (outside.x() < 0 || outside.y() < 0)
        outside = menu->card()->geometry().bottomRight() + QPoint(20, 20);
    QTest::mousePress(menu, Qt::LeftButton, {}, outside);
    QVERIFY(!m_s.screen->menus().openCalendarMenu());
    // The QPointer becomes null once the menu object is deleted. QTRY allows that deletion to
    // happen on a later event-loop turn.
    QTRY_VERIFY(guard.isNull());
    QVERIFY(m_s.editors.isEmpty());
    QVERIFY(!openDialog(m_s.screen));
    QVERIFY(serviceRequestsSettle());
    // Closing by an outside tap sends no request.
    QCOMPARE(actionScripts(m_responder), QStringList());
    // A new long press opens a menu again; a second one replaces it.
    QVERIFY(longPress("1"));
    GridPopupMenu *second = longPress("");
    QVERIFY(second);
    QCOMPARE(m_s.screen->window()->findChildren<GridPopupMenu *>().size() >= 1, true);
    // The cell press must have replaced the appointment's menu as the open one.
    QCOMPARE(GridPopupMenu::openMenu(m_s.screen), second);
}

void TestCalendarMenus::emptyPlaceRunsNothing()
{
    GridPopupMenu *menu = longPress("-2001");
    QVERIFY(menu);
    // The first empty item of the client group menu. It closes the menu, but opens no editor or
    // dialog and shows no toast.
    QTest::mouseClick(menu->itemButtons().at(17), Qt::LeftButton);
    QVERIFY(!m_s.screen->menus().openCalendarMenu());
    QVERIFY(m_s.editors.isEmpty());
    QVERIFY(!openDialog(m_s.screen));
    QVERIFY(m_toasts->texts.isEmpty());
    menu = longPress("-3");
    // Index 2 is the empty item of the "-3" menu.
    QTest::mouseClick(menu->itemButtons().at(2), Qt::LeftButton);
    QVERIFY(!m_s.screen->menus().openCalendarMenu());
    QVERIFY(!openDialog(m_s.screen));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(actionScripts(m_responder), QStringList());
}

void TestCalendarMenus::deletion_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("requests");
    // requests is the number of status requests expected: 0 when "non" is clicked, 1 for
    // "SUPPRIMER". Appointments, offered slots and lunches all go through the same dialog.
    QTest::newRow("appointment, non") << "1" << "Annuler" << "non" << 0;
    QTest::newRow("appointment, SUPPRIMER") << "1" << "Annuler" << "SUPPRIMER" << 1;
    QTest::newRow("offered slot, SUPPRIMER") << "-100" << "SUPPRIMER" << "SUPPRIMER" << 1;
    QTest::newRow("lunch, non") << "-3" << "Annuler" << "non" << 0;
    QTest::newRow("lunch, SUPPRIMER") << "-3" << "Annuler" << "SUPPRIMER" << 1;
}

void TestCalendarMenus::deletion()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, label);
    QFETCH(QString, answer);
    QFETCH(int, requests);
    choose(longPress(typeCase), label);
    OverlayDialog *dialog = openDialog(m_s.screen);
    QVERIFY(dialog);
    // The same title and message are expected whatever kind was pressed.
    QCOMPARE(labelText(dialog, "dialogTitle"), QStringLiteral("Suppression du RDV"));
    QCOMPARE(labelText(dialog, "dialogMessage"), QStringLiteral("Êtes-vous sûr(e) de vouloir supprimer ce RDV?"));
    QCOMPARE(dialog->buttons().size(), 2);
    QCOMPARE(dialog->buttons().at(0)->text(), QStringLiteral("non"));
    QCOMPARE(dialog->buttons().at(1)->text(), QStringLiteral("SUPPRIMER"));
    QVERIFY(clickButton(dialog, answer));
    QVERIFY(!openDialog(m_s.screen));
    // Waits up to 5 s, but only in rows where a request is expected.
    if (requests > 0)
        QVERIFY(QTest::qWaitFor([this] { return !m_responder.requestsFor(kStatus).isEmpty(); }, 5000));
    // The count is taken only after requests settle, so an extra request would also make the
    // comparison fail.
    QVERIFY(serviceRequestsSettle());
    const QList<RecordedRequest> sent = m_responder.requestsFor(kStatus);
    QCOMPARE(sent.size(), requests);
    // The appointment is read again, then its status goes.
    const QStringList expected = requests ? QStringList{kAppointmentsByIds, kStatus} : QStringList();
    QCOMPARE(actionScripts(m_responder), expected);
    if (requests) {
        QCOMPARE(sent.first().field("idCaseHoraire"), QStringLiteral("501"));
        // Every deletion row expects idStatut "99" for entry "501".
        QCOMPARE(sent.first().field("idStatut"), QStringLiteral("99"));
    }
}

void TestCalendarMenus::statusItems_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("status");
    // Each row is a status item and the idStatut its request must carry for entry "501".
    QTest::newRow("Confirmer") << "Confirmer" << "3";
    QTest::newRow("Client arrivé") << "Client\narrivé" << "7";
    QTest::newRow("Msg laissé") << "Msg laissé" << "5";
    QTest::newRow("No show") << "No show" << "4";
    QTest::newRow("Inscrit") << "Inscrit" << "1";
}

void TestCalendarMenus::statusItems()
{
    QFETCH(QString, label);
    QFETCH(QString, status);
    choose(longPress("1"), label);
    QVERIFY(QTest::qWaitFor([this] { return !m_responder.requestsFor(kStatus).isEmpty(); }, 5000));
    // Only the first status request is checked.
    const RecordedRequest request = m_responder.requestsFor(kStatus).first();
    QCOMPARE(request.field("idCaseHoraire"), QStringLiteral("501"));
    QCOMPARE(request.field("idStatut"), status);
}

void TestCalendarMenus::pasteWithEmptyClipboard_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("appointment") << "1" << QStringList{kEmptyClipboard};
    QTest::newRow("group") << "-2000" << QStringList{kEmptyClipboard};
    QTest::newRow("client group") << "-2001" << QStringList{kEmptyClipboard};
    // For a cell, the weekday toast of the long press comes first. The unavailability row expects
    // no toast at all.
    QTest::newRow("cell") << "" << QStringList{QStringLiteral("jeudi 10:00"), kEmptyClipboard};
    QTest::newRow("unavailability") << "-3" << QStringList();
}

void TestCalendarMenus::pasteWithEmptyClipboard()
{
    QFETCH(QString, typeCase);
    QFETCH(QStringList, toasts);
    choose(longPress(typeCase), QStringLiteral("Coller"));
    // Toasts take their turns: the second shows once the first has had its time.
    QTRY_COMPARE(m_toasts->texts, toasts);
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(actionScripts(m_responder), QStringList());
}

void TestCalendarMenus::copyModes_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("mode");
    // Expected clipboardMode per row: copying an appointment or a slot gives 20, copying a group
    // or client group gives 22, and cutting gives 21 in all three cut rows.
    QTest::newRow("appointment copy") << "1" << "Copier" << 20;
    QTest::newRow("appointment cut") << "1" << "Couper" << 21;
    QTest::newRow("slot copy") << "-3" << "Copier" << 20;
    QTest::newRow("slot cut") << "-3" << "Couper" << 21;
    QTest::newRow("group copy") << "-2000" << "Copier" << 22;
    QTest::newRow("client group copy") << "-2001" << "Copier" << 22;
    QTest::newRow("group cut") << "-2000" << "Couper" << 21;
}

void TestCalendarMenus::copyModes()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, label);
    QFETCH(int, mode);
    choose(longPress(typeCase), label);
    const MainCalendarState &state = m_s.screen->state();
    QCOMPARE(state.clipboardMode, mode);
    // Every row expects the single id "501", and the record kept must be the same entry.
    QCOMPARE(state.clipboardIds, QStringLiteral("501"));
    QVERIFY(state.clipboardRecord);
    QCOMPARE(state.clipboardRecord->idCaseHoraire, std::optional<QString>(QStringLiteral("501")));
    // After copy or cut, the clipboard bar must exist.
    QVERIFY(m_s.screen->clipboard().clipboardBar());
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(actionScripts(m_responder), QStringList()); // nothing is sent
}

void TestCalendarMenus::contacts_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("telCell");
    QTest::addColumn<QString>("courriel");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("link");

    // When the needed field is empty, a toast is expected and nothing is launched; otherwise the
    // kind of link to build is given. The call row sets telCell but still expects the record's own
    // phone number.
    QTest::newRow("SMS without a cell number") << "1" << "SMS" << "" << "a@b.ca" << "Cellulaire non spécifié" << "";
    QTest::newRow("SMS") << "1" << "SMS" << "5145559876" << "" << "" << "sms";
    QTest::newRow("courriel without an address") << "1" << "courriel" << "" << "" << "Courriel non défini" << "";
    QTest::newRow("courriel") << "1" << "courriel" << "" << "eloise.cote@exemple.ca" << "" << "mailto";
    QTest::newRow("call: the record's phone, not the cell") << "1" << "Appeler" << "5145559876" << "" << "" << "tel";
    QTest::newRow("client group SMS without a cell number")
        << "-2001" << "SMS" << "" << "" << "Cellulaire non spécifié" << "";
    QTest::newRow("client group e-mail") << "-2001" << "courriel" << "" << "eloise.cote@exemple.ca" << "" << "mailto";
    QTest::newRow("route") << "1" << "Itinéraire" << "" << "" << "" << "route";
}

void TestCalendarMenus::contacts()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, label);
    QFETCH(QString, telCell);
    QFETCH(QString, courriel);
    QFETCH(QString, toast);
    QFETCH(QString, link);
    // Android and the map app are set before the press. Platform is undone in cleanup.
    Platform::setCurrent(PlatformKind::Android);
    m_s.screen->state().mapApp = QStringLiteral("Waze");
    CaseHoraire record = appointmentRecord();
    record.telCell = telCell;
    record.courriel = courriel;
    // The record is passed by pointer and copied again inside longPress, so the per-row telCell
    // and courriel reach the entry.
    choose(longPress(typeCase, "1", &record), label);
    QCOMPARE(m_toasts->texts, toast.isEmpty() ? QStringList() : QStringList{toast});
    // The greeting the sms and mailto links must carry.
    const QString greeting = QStringLiteral("Bonjour Éloïse");
    QString expected;
    if (link == QLatin1String("sms"))
        expected = smsLink(telCell, greeting);
    else if (link == QLatin1String("mailto"))
        expected = mailtoLink(QString(), greeting, courriel);
    else if (link == QLatin1String("tel"))
        expected = telLink(QStringLiteral("5145551234"));
    else if (link == QLatin1String("route"))
        expected = wazeLink(QStringLiteral("12 rue Sainte-Anne, Québec"));
    QList<QUrl> want;
    // No link is expected in rows that only toast, so launched must then be empty.
    if (!expected.isEmpty())
        want.append(QUrl(expected));
    QCOMPARE(m_launcher.launched, want);
}

void TestCalendarMenus::editors_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("expected"); // opener, id, date-time, employee, client

    // A new appointment takes id 0 plus the pressed date-time and column. Entries give 2024-03-13
    // 14:30 and cells give 2024-03-14 10:00. Openers for an existing slot take its id "501".
    QTest::newRow("new appointment from another column's appointment")
        << "1" << "Nouveau\n    RDV" << "2" << "openCaseHorairePage 0 2024-03-13 14:30 2 ";
    QTest::newRow("new appointment from a group") << "-2000" << "Nouveau\n    RDV" << "1"
                                                  << "openCaseHorairePage 0 2024-03-13 14:30 1 ";
    QTest::newRow("new appointment in an offered slot") << "-100" << "Nouveau\n    RDV" << "1"
                                                        << "openCaseHorairePage 0 2024-03-13 14:30 1 ";
    QTest::newRow("new appointment in a cell") << "" << "Nouveau\n    RDV" << "2"
                                               << "openCaseHorairePage 0 2024-03-14 10:00 2 ";
    QTest::newRow("unavailability in a cell") << "" << "Non dispo." << "2" << "openCaseNaPage 0 2024-03-14 10:00 2 ";
    // The schedule editor is expected with no id and no employee.
    QTest::newRow("schedule of a cell") << "" << "Horaire" << "2" << "openHorairePage  2024-03-14 10:00  ";
    QTest::newRow("open a lunch slot") << "-3" << "Ouvrir" << "1" << "openCaseNaPage 501 2024-03-13 14:30 1 ";
    QTest::newRow("modify an offered slot") << "-100" << "Modifier" << "1" << "openCaseNaPage 501 2024-03-13 14:30 1 ";
    // Client pages are expected with id 40 and no date. Animal pages are expected with id 77 and
    // client 40.
    QTest::newRow("client record") << "1" << "Fiche client" << "1" << "openClientPage 40   ";
    QTest::newRow("client group's client record") << "-2001" << "Fiche client" << "1" << "openClientPage 40   ";
    QTest::newRow("animal record") << "1" << "Fiche animal" << "1" << "openAnimalPage 77   40";
    QTest::newRow("reminder's animal record") << "-98" << "Fiche animal" << "1" << "openAnimalPage 77   40";
}

void TestCalendarMenus::editors()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, label);
    QFETCH(QString, employee);
    QFETCH(QString, expected);
    choose(longPress(typeCase, employee), label);
    QCOMPARE(m_s.editors.size(), 1);
    const EditorRequest &r = m_s.editors.first();
    // Joins five fields with spaces, leaving a field empty when it does not apply. For example,
    // "openClientPage 40   " has an invalid date-time, so the date, employee and client fields are
    // empty and three spaces follow the id.
    const QString described = QStringLiteral("%1 %2 %3 %4 %5")
                                  .arg(r.opener, r.id,
                                       r.dateTime.isValid() ? r.dateTime.toString("yyyy-MM-dd HH:mm") : QString(),
                                       r.opener.startsWith(QLatin1String("open")) && r.dateTime.isValid()
                                           ? r.employeeId
                                           : QString(),
                                       r.opener == QLatin1String("openAnimalPage") ? r.idClient : QString());
    QCOMPARE(described, expected);
}

void TestCalendarMenus::pauseAndLunch_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Times are decimal hours: a pause at 10:00 must send 10.0 to 10.5, half an hour, and lunch at
    // 12:00 must send 12.0 to 13.0, one hour. Each row also gives the expected typeCaseHoraire.
    QTest::newRow("pause at 10:00") << "Pause" << QTime(10, 0) << "-7" << "10.0" << "10.5";
    QTest::newRow("lunch at 12:00") << "Dîner" << QTime(12, 0) << "-3" << "12.0" << "13.0";
}

void TestCalendarMenus::pauseAndLunch()
{
    QFETCH(QString, label);
    QFETCH(QTime, at);
    QFETCH(QString, type);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // Pointer first, as in longPress, then a press on kCell's date at the row's time in column
    // "2".
    m_s.screen->gestures().onTapPosition(m_s.screen->mapToGlobal(QPoint(500, 300)));
    m_s.screen->gestures().onLongPressCalendar(CalendarTapDetails::emptyPlace(QDateTime(kCell.date(), at)), "2");
    choose(m_s.screen->menus().openCalendarMenu(), label);
    QVERIFY(QTest::qWaitFor([this] { return !m_responder.requestsFor(kSlotScript).isEmpty(); }, 5000));
    const RecordedRequest request = m_responder.requestsFor(kSlotScript).first();
    QCOMPARE(request.field("dateJour"), QStringLiteral("2024-03-14"));
    QCOMPARE(request.field("hreDebut"), start);
    QCOMPARE(request.field("hreFin"), end);
    QCOMPARE(request.field("typeCaseHoraire"), type);
    // The column of the press becomes the idToiletteur field.
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("2"));
}

void TestCalendarMenus::rightClickOnTheCalendar()
{
    // The calendar as the user meets it: a right click on an empty slot.
    CalendarView *view = m_s.screen->navigation().singleCalendarView();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    // Empty only if kCell is not on screen, which would make the click meaningless.
    const QRectF slot = view->cellRect(CalendarElement::TimeSlot, kCell);
    QVERIFY(!slot.isEmpty());
    const QPoint at = slot.center().toPoint();
    QTest::mouseClick(view, Qt::RightButton, {}, at);
    GridPopupMenu *menu = m_s.screen->menus().openCalendarMenu();
    QVERIFY(menu);
    QCOMPARE(labelsOf(menu), kCellLabels);
    // A right click anchors the menu at the clicked point itself.
    QCOMPARE(menu->anchor().topLeft(), view->mapToGlobal(at));
    QCOMPARE(m_s.screen->state().menuCellDate, std::optional<QDateTime>(kCell));
    // A right click on a single calendar stores the selected employee as the cell's column.
    QCOMPARE(m_s.screen->state().cellEmployeeId, m_s.screen->state().selectedEmployee.id);
    // The weekday and time of the cell stay shown with its menu, beneath it.
    const QString hint = weekdayToastText(kCell);
    // The hint must begin with the French Canadian weekday name of the cell's date.
    QVERIFY(hint.startsWith(QLocale(QLocale::French, QLocale::Canada).toString(kCell.date(), QStringLiteral("dddd"))));
    QTRY_COMPARE(ScreenFixture::visibleToastTexts(view->window()), QStringList{hint});
    QCOMPARE(m_s.screen->menus().openCalendarMenu(), menu);
    // The menu card must be drawn above the hint toast.
    QVERIFY(ScreenFixture::shownOnTop(menu->card()));
    // Two loop turns let any close queued for later run, so the next check would catch a hint that
    // closes late.
    QCoreApplication::processEvents(); // a close asked for the next turn of the loop
    QCoreApplication::processEvents();
    QCOMPARE(ScreenFixture::visibleToastTexts(view->window()), QStringList{hint});
    choose(menu, QStringLiteral("Nouveau\n    RDV"));
    QCOMPARE(m_s.editors.size(), 1);
    // The editor opens at the cell that was right-clicked.
    QCOMPARE(m_s.editors.first().dateTime, kCell);
}

void TestCalendarMenus::longPressMarksItsColumnOnly_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<CalendarElement>("element");
    QTest::addColumn<QDateTime>("cell");
    // The day view uses now() as its cell; the other rows use kCell's date, at midnight for the
    // all-day row and the month day.
    QTest::newRow("day view, a slot") << CalendarViewType::Day << CalendarElement::TimeSlot << now();
    QTest::newRow("week view, a slot") << CalendarViewType::Week << CalendarElement::TimeSlot << kCell;
    QTest::newRow("week view, the all-day row")
        << CalendarViewType::Week << CalendarElement::AllDayRow << QDateTime(kCell.date(), QTime(0, 0));
    QTest::newRow("month view, a day")
        << CalendarViewType::Month << CalendarElement::MonthCell << QDateTime(kCell.date(), QTime(0, 0));
}

// All groomers shown: a long press on a cell of the second column marks that
// cell there, and the same cell of the first column stays unmarked.
void TestCalendarMenus::longPressMarksItsColumnOnly()
{
    QFETCH(CalendarViewType, view);
    QFETCH(CalendarElement, element);
    QFETCH(QDateTime, cell);
    // The choice of groomer waits for the first load's end.
    QTRY_VERIFY(!m_s.screen->state().calendarLoadFlags.loading);
    // After this selection the test expects two column views, one per groomer.
    m_s.screen->loader().onSelectToiletteuseId(QStringLiteral("1001"));
    m_s.screen->frame().setCalendarView(view);
    m_s.screen->state().calendarControl->setDisplayDate(cell);
    // Retried until the two columns have been built for the chosen view and date.
    QTRY_COMPARE(m_s.screen->navigation().columnCalendarViews().size(), 2);
    const QList<CalendarView *> columns = m_s.screen->navigation().columnCalendarViews();
    for (CalendarView *column : columns)
        QTRY_VERIFY(column->isVisible());
    // Waits again, because the new selection starts a fresh load.
    QTRY_VERIFY(!m_s.screen->state().calendarLoadFlags.loading);
    const QRect first = columns.at(0)->cellRect(element, cell).toRect();
    const QRect second = columns.at(1)->cellRect(element, cell).toRect();
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // Right-clicks the middle of the cell in the second column.
    QTest::mouseClick(columns.at(1), Qt::RightButton, {}, second.center());
    QCOMPARE(m_s.screen->state().cellEmployeeId, QStringLiteral("2"));
    // Escape closes the menu, if one opened, so it cannot hide the cell's pixels.
    if (GridPopupMenu *menu = m_s.screen->menus().openCalendarMenu())
        QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!m_s.screen->menus().openCalendarMenu());
    // The pixels of the selection's border, as the screen shows them.
    QWidget *window = m_s.screen->window();
    // The selection border colour is compared by exact RGB, so pixels drawn in any other colour
    // are not counted.
    const QRgb border = CalendarSettings().selectionBorder.rgb();
    // Grabs the whole window, maps the cell's rectangle from the column into window coordinates,
    // and counts the pixels inside the image that exactly match the border colour.
    const auto marked = [window, border](CalendarView *column, const QRect &r) {
        const QImage image = window->screen()->grabWindow(window->winId()).toImage();
        const QRect area(column->mapTo(window, r.topLeft()), r.size());
        int pixels = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                pixels += image.rect().contains(x, y) && image.pixel(x, y) == border ? 1 : 0;
        return pixels;
    };
    // QTRY allows a repaint before the border appears.
    QTRY_VERIFY(marked(columns.at(1), second) > 0);
    QCOMPARE(marked(columns.at(0), first), 0);
}

void TestCalendarMenus::placedAboveNearTheBottom()
{
    QWidget *window = m_s.screen->window();
    // 5 px from the right edge and 10 px from the bottom, where there is no room below the anchor.
    const QPoint low = window->mapToGlobal(QPoint(window->width() - 5, window->height() - 10));
    int chosen = 0;
    // Two items, a black background and at most four columns. The callback counts choices.
    GridPopupMenu *menu = GridPopupMenu::showMenu(
        m_s.screen, {{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}}, Qt::black, 4, QRect(low, QSize(1, 1)),
        [&chosen](const GridPopupMenuItem &) { ++chosen; });
    QVERIFY(menu);
    const QRect card = menu->card()->geometry();
    // With no room below, the card must sit above the anchor and stay inside the window.
    QVERIFY(card.bottom() < menu->mapFromGlobal(low).y());
    QVERIFY(menu->rect().contains(card));
    // Two items with a maximum of four columns give two columns in one row.
    QCOMPARE(menu->columnCount(), 2);
    QCOMPARE(menu->rowCount(), 1);
    // The back action closes it without a choice.
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!GridPopupMenu::openMenu(m_s.screen));
    // The callback must not have run.
    QCOMPARE(chosen, 0);
}

void TestCalendarMenus::screenshot()
{
    // The folder is created if missing; mkpath also succeeds when it already exists.
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    QVERIFY(longPress("1"));
    QVERIFY(m_nav->window()->grab().save(dir.absoluteFilePath(QStringLiteral("calendarMenuAppointment.png"))));
    // The cell's menu replaces the appointment's menu before the second grab.
    QVERIFY(longPress(""));
    QVERIFY(m_nav->window()->grab().save(dir.absoluteFilePath(QStringLiteral("calendarMenuCell.png"))));
    // Dismissed first so the tap below reaches the calendar, not the menu.
    m_s.screen->menus().openCalendarMenu()->dismiss();
    m_s.screen->gestures().onTapCalendar(CalendarTapDetails::onEntry(entryOfKind("1", "501")), "1");
    // Waits until the details bar reaches its Shown phase, so the grab does not catch it
    // mid-transition.
    QTRY_COMPARE(m_s.screen->gestures().shownDetailsBar()->phase(), NotificationBar::Phase::Shown);
    QVERIFY(m_nav->window()->grab().save(dir.absoluteFilePath(QStringLiteral("calendarDetailsBar.png"))));
}

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCalendarMenus)
#include "tst_calendarMenus.moc"

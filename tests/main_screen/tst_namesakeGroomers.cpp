// Groomers of every kind of namesake, taken through every screen that chooses a
// groomer: two of one first name, Sophie Tremblay (1) and Sophie Gagnon (4);
// a second Sophie Tremblay (5); two named Marie with no last name (6, 7); and
// one whose first name reads "Sophie Tremblay" (8). Each menu names them apart
// (the first name, then the last name, then the id), and the entry chosen
// hands on its own id.
#include "appointments/caseHorairePage.h"
#include "calendar/editorRequest.h"
#include "clients/animalPage.h"
#include "clients/attentePage.h"
#include "expenses_exports/exportPage.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainFrame.h"
#include "main_screen/sideListView.h"
#include "main_screen/sideLists.h"
#include "platform/localStore.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "schedules/scheduleWidgets.h"
#include "widgets/multiSelectDialog.h"
#include "mainScreenFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace MainScreenFixture;

namespace {

// Groomer list served at start-up. Entry 2's first name holds an "&" to check menu escaping. Entry
// 6 has an empty last name, 7 omits the last-name key and 8 sets it to null, so all three ways of
// lacking a last name are exercised.
const QByteArray kNamesakesJson = R"([
    {"idToiletteur":"1","prenomToiletteur":"Sophie","nomToiletteur":"Tremblay"},
    {"idToiletteur":"2","prenomToiletteur":"Mélanie & Co","nomToiletteur":"Roy"},
    {"idToiletteur":"3","prenomToiletteur":"Julien","nomToiletteur":"Côté"},
    {"idToiletteur":"4","prenomToiletteur":"Sophie","nomToiletteur":"Gagnon"},
    {"idToiletteur":"5","prenomToiletteur":"Sophie","nomToiletteur":"Tremblay"},
    {"idToiletteur":"6","prenomToiletteur":"Marie","nomToiletteur":""},
    {"idToiletteur":"7","prenomToiletteur":"Marie"},
    {"idToiletteur":"8","prenomToiletteur":"Sophie Tremblay","nomToiletteur":null}])";
// Salon parameters served at start-up; openScreen waits until the screen holds them (paramApp
// set), so this answer must be parseable.
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00",
    "adresseInitiale":"1 rue du Salon","tauxTPS":"0.05","tauxTVQ":"0.09975"}])";
// One stored query, answered for getRequete.php. Its title is the kind the export test picks, and
// its param1 is the field that test expects to carry the groomer id.
const QByteArray kStoredQueries = R"([{"idRequete":"8","titreRequete":"Ventes par toiletteur",
    "colEntetes":"SERVICE;NOMBRE","param1":"Toiletteur","param2":"DateDebut","param3":"DateFin"}])";

// Decodes the UTF-8 bytes of a literal, so accented texts such as "Été" or "Mélanie" compare equal
// to the QStrings the screens produce.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// "&" in a name is shown as it is, no shortcut mark.
const QStringList kLabels{u("Sophie Tremblay #1"), u("Mélanie & Co"), u("Julien"), u("Sophie Gagnon"),
                          u("Sophie Tremblay #5"), u("Marie #6"), u("Marie #7"), u("Sophie Tremblay #8")};
// Runs parallel to kLabels by index: entry i is the groomer with id i+1. Where a menu lists
// "Tous", it sits right after them, at index kLabels.size().
const QStringList kIds{u("1"), u("2"), u("3"), u("4"), u("5"), u("6"), u("7"), u("8")};

// A menu entry's text as the menu draws it: "&&" is one "&", a lone "&" marks
// the shortcut and is not drawn.
QString shownText(const QString &text)
{
    // Builds the drawn text one character at a time. For example, "Mélanie && Co" gives "Mélanie &
    // Co", and "&Fichier" gives "Fichier".
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // Stepping past the "&" makes the loop append the character after it instead. So "&&"
            // yields one "&", and a trailing lone "&" ends the loop with nothing appended.
            if (++i == text.size())
                break;
        }
        shown.append(text.at(i));
    }
    return shown;
}

// Entries in menu order, as drawn. Comparing this list to kLabels therefore checks both the order
// and that "Mélanie & Co" was escaped so its "&" stays visible.
QStringList textsOf(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(shownText(action->text()));
    return texts;
}

// The menu as it opens, its entries filled.
QMenu *opened(QMenu *menu)
{
    // Menus fill their entries on aboutToShow, so the signal is emitted directly to fill the menu
    // without popping it up. A null menu passes through so the caller's QVERIFY reports it.
    if (menu)
        QMetaObject::invokeMethod(menu, "aboutToShow");
    return menu;
}

} // namespace

// Every test runs against a fresh navigator and freshly registered start-up answers from init, and
// cleanup deletes the navigator afterwards.
class TestNamesakeGroomers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void mainScreenGroomerMenu();
    void storedChoiceComesBack_data();
    void storedChoiceComesBack();
    void sideListsNameTheGroomer_data();
    void sideListsNameTheGroomer();
    void groomersToShow();
    void editorMenus_data();
    void editorMenus();
    void exportSendsTheChosenId_data();
    void exportSendsTheChosenId();

private:
    // The main screen once its first calendar load (the first of `ours`, when
    // given) has been answered.
    MainCalendar *openScreen(const std::function<bool(const RecordedRequest &)> &ours = {});

    // Scripted server answering the app's requests; started once for the whole run. It records
    // every request, so tests clear it before an action whose requests they check.
    ScriptedResponder m_responder;
    // Owned here: created by init and deleted by cleanup.
    Navigator *m_nav = nullptr;
    // Counter that gives each storedChoiceComesBack row a session key of its own.
    int m_keys = 0;
};

void TestNamesakeGroomers::initTestCase()
{
    // Started once in initTestCase, not per test, so one server serves every test's screens.
    QVERIFY(m_responder.start());
}

void TestNamesakeGroomers::init()
{
    // Start-up answers are registered again before each test, with the namesake list as the
    // groomers.
    StartupAnswers answers;
    answers.param = kParamJson;
    answers.groomers = kNamesakesJson;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    m_responder.answer(QStringLiteral("getRequete.php"), CannedAnswer::json(kStoredQueries));
    // The store is cleared here, before any test body runs, so values a row writes afterwards are
    // the only stored choice the new screen sees.
    clearCommonStore();
    m_nav = showNavigator(QSize(1100, 760));
    QVERIFY(QTest::qWaitForWindowExposed(m_nav));
}

void TestNamesakeGroomers::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

MainCalendar *TestNamesakeGroomers::openScreen(const std::function<bool(const RecordedRequest &)> &ours)
{
    // True once any recorded calendar load satisfies `ours`, or once any load at all exists when
    // `ours` is empty. `ours` is captured by copy.
    const auto loaded = [this, ours] {
        const QList<RecordedRequest> loads = m_responder.requestsFor(kLoad);
        return std::any_of(loads.cbegin(), loads.cend(),
                           [&](const RecordedRequest &load) { return !ours || ours(load); });
    };
    // The screen counts as ready once it holds the parameters, the account type, a non-empty
    // groomer list and a calendar control, the awaited load has been recorded, and loading has
    // ended.
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [loaded](const MainCalendarState &s) {
        return s.paramApp.has_value() && s.typeCompte.has_value() && !s.employeeLists.ids.isEmpty()
            && s.calendarControl && loaded() && !s.calendarLoadFlags.loading;
    });
    // Then waits up to 3 s for the loading overlay to clear. The wait's result is discarded, so a
    // slow overlay fails the later checks rather than this one.
    if (screen)
        (void)QTest::qWaitFor([&] { return !screen->state().calendarLoadFlags.overlay; }, 3000);
    return screen;
}

void TestNamesakeGroomers::mainScreenGroomerMenu()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Labels follow the groomer list's order, with "Tous" appended after the eight groomers.
    QCOMPARE(screen->state().employeeLists.labels, kLabels + QStringList{u("Tous")});
    auto *menu = screen->findChild<QMenu *>(QStringLiteral("groomerMenu"));
    QVERIFY(menu);
    QCOMPARE(textsOf(menu), kLabels + QStringList{u("Tous")});

    // Each entry is its own groomer: its calendar is loaded, it is named by its
    // label, it is stored by its id, and the calendar section chosen again
    // (the bottom bar's return) keeps it.
    for (qsizetype i = kIds.size() - 1; i >= 0; --i) {
        // Walks from the last groomer (id 8) back to the first, so the first pick already differs
        // from the groomer shown at start-up (id 1). Clearing first leaves only the load that this
        // trigger starts.
        m_responder.clear();
        menu->actions().at(i)->trigger();
        QTRY_VERIFY(!m_responder.requestsFor(kLoad).isEmpty());
        // last() is the newest load. It must name the chosen id, not a namesake's: picking index
        // 4, for example, must send "5", not "1".
        QCOMPARE(m_responder.requestsFor(kLoad).last().field("idToiletteur"), kIds.at(i));
        QCOMPARE(screen->state().selectedEmployee.id, kIds.at(i));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("groomerName"))->text(), kLabels.at(i));
        // Stored under the id key, so Sophie Tremblay 1, 5 and 8 come back apart on the next
        // start.
        QCOMPARE(LocalStore::readText(DisplayOptionKeys::idToiletteur).value, kIds.at(i));
        QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);

        // Cleared again so the checks below see only the load started by choosing the calendar
        // section again.
        m_responder.clear();
        screen->frame()._onItemTapped(0);
        QTRY_VERIFY(!m_responder.requestsFor(kLoad).isEmpty());
        QCOMPARE(m_responder.requestsFor(kLoad).last().field("idToiletteur"), kIds.at(i));
        QCOMPARE(screen->state().selectedEmployee.id, kIds.at(i));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("groomerName"))->text(), kLabels.at(i));
        QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    }
}

// The groomer shown at start-up is stored by its id; a label or first name that
// an older version stored is read once, as that version read it, and kept by
// its id from then on.
void TestNamesakeGroomers::storedChoiceComesBack_data()
{
    QTest::addColumn<QString>("storedId");    // under "idToiletteur"
    QTest::addColumn<QString>("storedLabel"); // under the older "nomToiletteur"
    QTest::addColumn<QString>("shown");       // the id of the groomer shown
    // Rows as traced: a stored id wins over any label ("4" with "Julien" shows 4). An unlisted id
    // ("9") falls back to groomer 1. A label with "#5" resolves by that id. The shared first name
    // "Sophie" takes the first listed Sophie, id 1. Unknown names and empty stores show the
    // session's groomer, 1 in these rows.
    QTest::newRow("the second Sophie Tremblay by its id") << "5" << "" << "5";
    QTest::newRow("the first Sophie Tremblay by its id") << "1" << "" << "1";
    QTest::newRow("the second Marie by its id") << "7" << "" << "7";
    QTest::newRow("the first name that reads as a label, by its id") << "8" << "" << "8";
    QTest::newRow("the id wins over an older label") << "4" << "Julien" << "4";
    QTest::newRow("an id no longer listed: the first groomer") << "9" << "" << "1";
    QTest::newRow("an older label") << "" << "Sophie Gagnon" << "4";
    QTest::newRow("an older label with an id") << "" << "Sophie Tremblay #5" << "5";
    QTest::newRow("an older first name") << "" << "Julien" << "3";
    QTest::newRow("an older shared first name: the first of it") << "" << "Sophie" << "1";
    QTest::newRow("an older name no longer listed: the session's") << "" << "Zoé" << "1";
    QTest::newRow("nothing stored: the session's") << "" << "" << "1";
}

void TestNamesakeGroomers::storedChoiceComesBack()
{
    QFETCH(QString, storedId);
    QFETCH(QString, storedLabel);
    QFETCH(QString, shown);
    // An empty cell writes nothing, so that key stays absent rather than holding an empty text.
    if (!storedId.isEmpty())
        LocalStore::writeText(DisplayOptionKeys::idToiletteur, storedId);
    if (!storedLabel.isEmpty())
        LocalStore::writeText(DisplayOptionKeys::nomToiletteur, storedLabel);
    // A key of this row's own: a request of an earlier screen that lands late
    // carries another key, and is not this screen's.
    const QString key = QStringLiteral("KEY-") + QString::number(++m_keys);
    // The session answer ends with this row's key, and the screen's loads then carry it in their
    // "license" field.
    m_responder.answer(kSession, CannedAnswer::text("valide~1~x~1~admin~" + key.toUtf8()));
    // Waits for a load carrying this row's key, not just any load.
    MainCalendar *screen = openScreen([key](const RecordedRequest &load) { return load.field("license") == key; });
    QVERIFY(screen);
    QCOMPARE(screen->state().accountKey, key);
    // Keeps only this screen's loads. The first of them is the start-up load, which must name the
    // groomer chosen from the stored values.
    QList<RecordedRequest> loads;
    for (const RecordedRequest &load : m_responder.requestsFor(kLoad)) {
        if (load.field("license") == key)
            loads.append(load);
    }
    QVERIFY(!loads.isEmpty());
    QCOMPARE(loads.first().field("idToiletteur"), shown);
    QCOMPARE(screen->state().selectedEmployee.id, shown);
    // From now on the choice is stored by its id alone.
    QCOMPARE(LocalStore::readText(DisplayOptionKeys::idToiletteur).value, shown);
    // The older label key is gone once the choice has been read, so it cannot override the id on a
    // later start.
    QVERIFY(!LocalStore::readText(DisplayOptionKeys::nomToiletteur).found());
}

// The waiting list and the template list name each entry's groomer as the
// menus do.
void TestNamesakeGroomers::sideListsNameTheGroomer_data()
{
    // subList selects one list under main section 5: 6 is the waiting list and 7 the templates.
    QTest::addColumn<int>("subList");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("shown");
    // Waiting entries 1 and 2 carry only the first name "Sophie". Their ids (4 and 5) give "Sophie
    // Gagnon" and "Sophie Tremblay #5", while unlisted id 9 keeps its own "Zoé". tempsEstime "1"
    // is drawn as "01:00".
    QTest::newRow("waiting list") << 6 << "searchAttente.php"
                                  << QByteArray(R"([{"idAttente":"1","codeDisplay":"T","tempsEstime":"1","idToiletteur":"4","prenomToiletteur":"Sophie"},
                                                   {"idAttente":"2","codeDisplay":"T","tempsEstime":"1","idToiletteur":"5","prenomToiletteur":"Sophie"},
                                                   {"idAttente":"3","codeDisplay":"T","tempsEstime":"1","idToiletteur":"9","prenomToiletteur":"Zoé"}])")
                                  << QStringList{u("[T] 01:00 (Sophie Gagnon)"), u("[T] 01:00 (Sophie Tremblay #5)"),
                                                 u("[T] 01:00 (Zoé)")};
    // Two "Marie" templates listed as id 7, then 6. Each keeps the answer's order and is told
    // apart by its id.
    QTest::newRow("templates") << 7 << "searchModeleHoraire.php"
                               << QByteArray(R"([{"idModeleHoraire":"1","nomModele":"Été","idToiletteur":"7","prenomToiletteur":"Marie"},
                                                {"idModeleHoraire":"2","nomModele":"Été","idToiletteur":"6","prenomToiletteur":"Marie"}])")
                               << QStringList{u("Été  [Marie #7]"), u("Été  [Marie #6]")};
}

void TestNamesakeGroomers::sideListsNameTheGroomer()
{
    QFETCH(int, subList);
    QFETCH(QString, script);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, shown);
    // Registered before the screen opens, so the list's request is answered with these rows.
    m_responder.answer(script, CannedAnswer::json(answer));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Section and sub-list are set in the state directly, then redraw applies them.
    screen->state().mainSectionIndex = 5;
    screen->state().mainSubListIndex = subList;
    screen->redraw();
    auto *view = qobject_cast<SideListView *>(screen->sideLists().getSectionBody(5));
    QVERIFY(view);
    // Waits for the tiles to arrive. Only each title's first line, which holds the groomer's name,
    // is compared.
    QTRY_COMPARE(view->tileCount(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(view->tile(i).title.split(QLatin1Char('\n')).first(), shown.at(i));
}

void TestNamesakeGroomers::groomersToShow()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Entry kLabels.size() (index 8) is "Tous", which shows one calendar column per groomer.
    screen->findChild<QMenu *>(QStringLiteral("groomerMenu"))->actions().at(kLabels.size())->trigger(); // "Tous"
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QStringList headers;
    for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("calendarColumnName")))
        headers.append(label->text());
    // One header per groomer, in list order and with the same labels as the menu.
    QCOMPARE(headers, kLabels);

    QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("showGroomersButton")), Qt::LeftButton);
    // The multi-select dialog is taken as the most recently opened overlay.
    const QList<OverlayDialog *> open = OverlayDialog::openDialogs(m_nav->window());
    auto *dialog = qobject_cast<MultiSelectDialogView *>(open.isEmpty() ? nullptr : open.last());
    QVERIFY(dialog);
    QStringList boxes;
    for (QCheckBox *box : dialog->checkBoxes())
        boxes.append(shownText(box->text()));
    QCOMPARE(boxes, kLabels);
    dialog->checkBoxes().at(3)->click(); // the second Sophie alone is hidden
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // Index 3 is groomer id 4, so the shown set becomes {1, 2, 3, 5, 6, 7, 8}.
    QStringList others = kIds;
    others.removeAt(3);
    QCOMPARE(screen->state().shownEmployees, QSet<QString>(others.cbegin(), others.cend()));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QStringList shown;
    // Hidden columns remain as children, so only the visible ones are collected.
    for (QWidget *column : screen->findChildren<QWidget *>(QStringLiteral("calendarColumn"))) {
        if (!column->isHidden())
            shown.append(column->findChild<QLabel *>(QStringLiteral("calendarColumnName"))->text());
    }
    QStringList shownLabels = kLabels;
    shownLabels.removeAt(3);
    QCOMPARE(shown, shownLabels);
}

// Each editor the main screen opens: its groomer menu, and the groomer held
// after a namesake is chosen in it (the second Sophie, the second Sophie
// Tremblay, the one whose first name reads "Sophie Tremblay").
void TestNamesakeGroomers::editorMenus_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("withTous"); // the menu lists "Tous"
    QTest::addColumn<int>("chosen");    // the entry chosen
    QTest::addColumn<QString>("held");  // what the editor holds after the choice
    const struct
    {
        const char *row;
        const char *editor;
        bool withTous;
        bool byId; // the editor holds the id beside the label
    } editors[] = {
        {"appointment, app bar", "appointment", false, true},
        {"appointment, Toil. préf.", "appointment preferred", false, false},
        {"waiting list, app bar", "waiting list", true, true},
        {"animal, Toil. préf.", "animal", false, false},
        {"template application", "template application", true, true},
        {"template", "template", true, true},
        {"export", "export", true, true},
    };
    for (const auto &e : editors) {
        // Indices 3, 4 and 7 are ids 4, 5 and 8. For an editor holding the id, choosing 4 gives "5
        // Sophie Tremblay #5"; for one holding only the label, it gives "Sophie Tremblay #5".
        for (int chosen : {3, 4, 7}) {
            const QString held = e.byId ? kIds.at(chosen) + QLatin1Char(' ') + kLabels.at(chosen) : kLabels.at(chosen);
            // The row name joins the editor's row name with the chosen label.
            QTest::addRow("%s, %s", e.row, qPrintable(kLabels.at(chosen)))
                << QString::fromLatin1(e.editor) << e.withTous << chosen << held;
        }
    }
}

void TestNamesakeGroomers::editorMenus()
{
    QFETCH(QString, editor);
    QFETCH(bool, withTous);
    QFETCH(int, chosen);
    QFETCH(QString, held);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    // Fixed slot for the editors that need one. The cell's groomer is set to id 1, so each chosen
    // namesake (4, 5 or 8) differs from it.
    const QDateTime at(QDate(2024, 3, 11), QTime(9, 0));
    state.cellEmployeeId = QStringLiteral("1");
    EditorRequest request;
    // Both appointment rows open the same editor and differ only in which of its menus is read
    // below.
    if (editor.startsWith(QLatin1String("appointment")))
        request = caseHoraireRequest(state, QStringLiteral("0"), {}, QStringLiteral("1"), QStringLiteral("1"), at);
    else if (editor == QLatin1String("waiting list"))
        request = attenteRequest(state, QStringLiteral("0"));
    else if (editor == QLatin1String("animal"))
        request = animalRequest(state, QStringLiteral("0"), QStringLiteral("12"));
    else if (editor == QLatin1String("template application"))
        request = horaireRequest(state, at);
    else if (editor == QLatin1String("template"))
        request = modeleHoraireRequest(state, QStringLiteral("0"));
    else
        request = exportRequest(state);
    // The editor is pushed onto the navigator. A top page other than the main screen shows that it
    // opened.
    screen->editorOpeners().open(request);
    Page *page = m_nav->top();
    QVERIFY(page != screen);

    QMenu *menu = nullptr;
    // Set per editor to read back what it holds after the choice, in the same shape as `held`: the
    // id, a space and the label, or the label alone.
    std::function<QString()> heldNow;
    if (auto *appointment = qobject_cast<CaseHorairePage *>(page)) {
        if (editor == QLatin1String("appointment preferred")) {
            // Passed through opened() so the menu's entries are filled before they are read.
            menu = opened(page->findChild<QMenu *>(QStringLiteral("toilPrefMenuButtonMenu")));
            heldNow = [appointment]() -> QString { return appointment->model()->text(CaseHoraireModel::Field::ToilPref); };
        } else {
            menu = opened(page->findChild<QMenu *>(QStringLiteral("groomerMenu")));
            heldNow = [appointment]() -> QString {
                return appointment->model()->groomerId() + QLatin1Char(' ') + appointment->groomerLabel()->text();
            };
        }
    } else if (auto *attente = qobject_cast<AttentePage *>(page)) {
        menu = opened(page->findChild<QMenu *>(QStringLiteral("groomerMenu")));
        heldNow = [attente]() -> QString {
            return attente->model()->groomerId() + QLatin1Char(' ')
                + attente->findChild<QLabel *>(QStringLiteral("groomerName"))->text();
        };
    } else if (auto *animal = qobject_cast<AnimalPage *>(page)) {
        menu = opened(page->findChild<QMenu *>(QStringLiteral("toilPrefMenu")));
        heldNow = [animal]() -> QString { return animal->model()->text(AnimalModel::Field::ToilPref); };
    } else if (auto *exportPage = qobject_cast<ExportPage *>(page)) {
        // Unlike the others, the export's menu is read as it is, without emitting aboutToShow.
        menu = page->findChild<QToolButton *>(QStringLiteral("toiletteurMenu"))->menu();
        heldNow = [exportPage]() -> QString {
            return exportPage->model().groomerId() + QLatin1Char(' ')
                + exportPage->findChild<QLineEdit *>(QStringLiteral("toiletteur"))->text();
        };
    } else {
        // The schedule screens open their menu from the field's button.
        auto *field = page->findChild<ScheduleField *>(QStringLiteral("toiletteur"));
        QVERIFY(field);
        // After the button is clicked, the field's menu is looked up by name on the page.
        QTest::mouseClick(field->findChild<QToolButton *>(QStringLiteral("menuButton")), Qt::LeftButton);
        menu = page->findChild<QMenu *>(QStringLiteral("fieldMenu"));
        if (auto *application = qobject_cast<HorairePage *>(page)) {
            heldNow = [application]() -> QString {
                return application->model().groomerId().value_or(QString()) + QLatin1Char(' ')
                    + application->model().groomerText();
            };
        } else {
            auto *weekly = qobject_cast<ModeleHorairePage *>(page);
            QVERIFY(weekly);
            heldNow = [weekly]() -> QString {
                return weekly->model().groomerId().value_or(QString()) + QLatin1Char(' ') + weekly->model().groomerText();
            };
        }
    }
    QVERIFY(menu);
    // Only some editors append "Tous" after the groomers.
    QCOMPARE(textsOf(menu), withTous ? kLabels + QStringList{u("Tous")} : kLabels);
    menu->actions().at(chosen)->trigger();
    QCOMPARE(heldNow(), held);
    // Closes the menu once the check is done.
    menu->close();
}

// The export's runs that name a groomer send the second Sophie's id.
void TestNamesakeGroomers::exportSendsTheChosenId_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("field");
    // kind is the extraction's name and script the server script it must call. field is the
    // request field that must carry the groomer id; the stored query sends it as param1, matching
    // its param1 "Toiletteur".
    QTest::newRow("Revenu-Service") << u("Revenu-Service") << "getStatsCaseHoraireV1.php" << "idToiletteur";
    QTest::newRow("Calcul Kilométrage") << u("Calcul Kilométrage") << "getStatsCaseHoraireRevenus.php"
                                        << "idToiletteur";
    QTest::newRow("stored query") << u("Ventes par toiletteur") << "getStatsCustom.php" << "param1";
}

void TestNamesakeGroomers::exportSendsTheChosenId()
{
    QFETCH(QString, kind);
    QFETCH(QString, script);
    QFETCH(QString, field);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    screen->editorOpeners().open(exportRequest(screen->state()));
    auto *page = qobject_cast<ExportPage *>(m_nav->top());
    QVERIFY(page);
    // Waits until the extraction kinds have been listed, five in all with the stored query
    // answered in init, before picking one by its text.
    QTRY_COMPARE(page->model().kinds().size(), 5);
    QMenu *kinds = page->findChild<QToolButton *>(QStringLiteral("extractionMenu"))->menu();
    // Fills the extraction menu, then triggers the entry whose text matches this row's kind.
    QMetaObject::invokeMethod(kinds, "aboutToShow");
    for (QAction *action : kinds->actions()) {
        if (action->text() == kind)
            action->trigger();
    }
    QCOMPARE(page->model().extraction(), kind);
    // Entry 3 is Sophie Gagnon. The field shows her label, but the request must carry her id "4".
    page->findChild<QToolButton *>(QStringLiteral("toiletteurMenu"))->menu()->actions().at(3)->trigger();
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("toiletteur"))->text(), u("Sophie Gagnon"));
    // Cleared so first() is the request made by this export run.
    m_responder.clear();
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("exportAction")), Qt::LeftButton);
    QTRY_VERIFY(!m_responder.requestsFor(script).isEmpty());
    QCOMPARE(m_responder.requestsFor(script).first().field(field), u("4"));
}

// QTEST_MAIN supplies main(). Because the Q_OBJECT class is declared in this file, its moc output
// is included here.
QTEST_MAIN(TestNamesakeGroomers)
#include "tst_namesakeGroomers.moc"

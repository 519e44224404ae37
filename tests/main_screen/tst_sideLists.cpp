// The side lists of the main screen against the scripted web service: which
// request each display sends, which answer is shown, the indicator and the
// barrier, the tiles, the buttons and menus, and the two deletions.
#include "main_screen/mainCalendar.h"
#include "main_screen/sideListView.h"
#include "main_screen/programWrites.h"
#include "main_screen/sideLists.h"
#include "platform/appSettings.h"
#include "platform/platform.h"
#include "platform/urlLauncher.h"
#include "widgets/dialogs.h"
#include "mainScreenFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace MainScreenFixture;

namespace {

// The scripts each list searches with, the same names sideListScript gives per kind. The responder
// keys its answers and recorded requests by them.
const QString kClients = QStringLiteral("searchClient.php");
const QString kRaces = QStringLiteral("searchRace.php");
const QString kAttente = QStringLiteral("searchAttente.php");
const QString kDepenses = QStringLiteral("searchDepense.php");
const QString kRecus = QStringLiteral("getCaseHoraireRecu.php");
const QString kModeles = QStringLiteral("searchModeleHoraire.php");

// Two clients shaped for the button and menu tests. The first has a cell, a home number, an e-mail
// and an address and is active. The second has only a home number and is inactive. Tiles 0 and 1
// follow this order.
const QByteArray kClientsJson =
    R"([{"idClient":"1","prenomClient":"Hélène","nomClient":"Bouchard","telCell":"8195551201","telMaison":"8195554301",)"
    R"("courriel":"helene@courriel.test","adresseDep":"1250, rue King Ouest","actif":"1","animaux":"Moka, Pacha"},)"
    R"({"idClient":"2","prenomClient":"François","nomClient":"Lévesque","telCell":"","telMaison":"4505551234",)"
    R"("courriel":"","adresseDep":"","actif":"0","animaux":"Bijou"}])";
// One client, served as a filtered answer, so its title and count tell it apart from the full
// list.
const QByteArray kDupJson =
    R"([{"idClient":"7","prenomClient":"Luc","nomClient":"Dupont","telCell":"","telMaison":"","actif":"1"}])";
// Two expenses on either side of the column-width rule (1250.5 and 999.99). The second, id 32, is
// the one the deletion tests remove through tile 1.
const QByteArray kDepensesJson =
    R"([{"idDepense":"31","descDepense":"Loyer du local","dateDepense":"2024-05-01","montantTotal":"1250.5","km":""},)"
    R"({"idDepense":"32","descDepense":"Serviettes","dateDepense":"2024-04-21","montantTotal":"999.99","km":"12"}])";
// One waiting entry, id 11, with a blank note, an empty address and no cell. Its tile has one
// subtitle line, and its menu disables SMS and route while e-mail stays enabled.
const QByteArray kAttenteJson =
    R"([{"idAttente":"11","idClient":"1","idAnimal":"5","codeDisplay":"T","tempsEstime":"1.25","prenomToiletteur":"Sophie",)"
    R"("nomRace":"Labrador","nomAnimal":"Moka","prenomClient":"Zoé","nomClient":"Bergeron","tel":"8195551212",)"
    R"("telCell":"","courriel":"zoe@courriel.test","dateInscription":"2021-03-04 10:22:00","noteDispo":"   ","adresse":""}])";
// One receipt, number 1042, whose e-mail the receipt dialog's send button names.
const QByteArray kRecusJson =
    R"([{"typeCase":"1","idCaseHoraire":"900","idRecu":"1042","prenomClient":"Hélène","nomClient":"Bouchard",)"
    R"("nomAnimal":"Moka","dateJour":"2024-05-01","prixAvTx":"86.2","prixFinal":"75","tauxTPS":"0.05","tauxTVQ":"0.09975",)"
    R"("courriel":"helene@courriel.test"}])";

// A JSON answer held back ms milliseconds. It keeps a request in flight long enough to see the
// indicator or the barrier, or makes answers arrive out of order.
CannedAnswer delayed(const QByteArray &json, int ms)
{
    CannedAnswer a = CannedAnswer::json(json);
    a.delayMs = ms;
    return a;
}

// The titles of the tiles shown, in list order.
QStringList titles(const SideListView *view)
{
    QStringList out;
    for (int i = 0; i < view->tileCount(); ++i)
        out.append(view->tile(i).title);
    return out;
}

// The search field of each recorded request, in the order the requests arrived.
QStringList searches(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &r : requests)
        out.append(r.field(QStringLiteral("search")));
    return out;
}

// Finds a dialog button by exact text, or returns null when none matches.
QPushButton *dialogButton(OverlayDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Reads the title from the label named "dialogTitle", or returns an empty string when the dialog
// has none.
QString dialogTitle(OverlayDialog *dialog)
{
    const QLabel *title = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"));
    return title ? title->text() : QString();
}

// The app bar's search field of the list shown, and its "Effacer".
QLineEdit *searchField(MainCalendar *screen)
{
    // The state holds the field of the list shown, so the result changes with the section.
    // searchFieldListsSendTheFieldText relies on each list having its own field.
    return screen->state().listSearchFields.data();
}

// Looks up the clear button among the field's siblings by its "Effacer" tool tip, or returns null
// if there is none.
QToolButton *clearButton(QLineEdit *field)
{
    for (QToolButton *button : field->parentWidget()->findChildren<QToolButton *>()) {
        if (button->toolTip() == QLatin1String("Effacer"))
            return button;
    }
    return nullptr;
}

// Finds a menu action by exact text, or returns null when no action has that text.
QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Each test opens a fresh screen through openAccepted, against the scripted responder that init
// prepares. Each _data slot feeds rows to the slot of the same name.
class TestSideLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstDisplayAndMainClientList();
    void onlyTheNewestAnswerIsShown();
    void olderFullAnswerNeverReplacesNewerClientList();
    void typedThenCleared();
    void failedLoadSaysSoAndRetries_data();
    void failedLoadSaysSoAndRetries();
    void leavingDropsTheList();
    void barrierTakesTaps();
    void freeSpaceBelowTheLastTile();
    void breedTileFormats();
    void expenseColumnWidth();
    void waitingListHidesBlankNote();
    void searchFieldListsSendTheFieldText();
    void clientButtonsAndMenu();
    void deleteExpense_data();
    void deleteExpense();
    void deleteWaitingEntryFromItsMenu();
    void everyDeletionUnderEveryOutcome_data();
    void everyDeletionUnderEveryOutcome();
    void receiptMailButtonOpensTheReceiptDialog();
    void screenshots();

private:
    // Opens the screen and waits until start-up has settled. It returns null on failure, so every
    // test checks the result first.
    MainCalendar *openAccepted();
    // Shows one section's list body and returns it as a SideListView, or null if the body is
    // another widget.
    SideListView *showSection(MainCalendar *screen, int section, int subList = 0);

    // Started once for the whole test case. Its answers are set again in init before each test.
    ScriptedResponder m_responder;
    // Receives every URL the tiles and menus open, so a test can check them without launching
    // anything.
    RecordingUrlLauncher m_launcher;
    // The navigator that holds the screen. It is created before each test and deleted after it.
    Navigator *m_nav = nullptr;
};

void TestSideLists::initTestCase()
{
    // A responder that fails to start stops the whole case, since every test talks to it.
    QVERIFY(m_responder.start());
}

void TestSideLists::init()
{
    StartupAnswers answers;
    // The list requests are later expected to carry "NEWKEY", the key this session answer carries,
    // while the screen is opened with "OLDKEY".
    answers.session = "valide~1~x~2~admin~NEWKEY";
    // htmlReceipt is used by the receipt dialog. The receipt test waits for paramApp before
    // opening that dialog.
    answers.param = R"([{"nomSalon":"Salon Éden","htmlReceipt":"<p>vNomClient vMontantTotal</p>","noTPS":"","noTVQ":""}])";
    answers.statut = "[]";
    answers.groomers = R"([{"idToiletteur":"2","prenomToiletteur":"Mélanie"}])";
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    // Default answers for each list. Tests queue answerOnce entries on top of these for single
    // requests.
    m_responder.answer(kClients, CannedAnswer::json(kClientsJson));
    m_responder.answer(kDepenses, CannedAnswer::json(kDepensesJson));
    m_responder.answer(kAttente, CannedAnswer::json(kAttenteJson));
    m_responder.answer(kRecus, CannedAnswer::json(kRecusJson));
    m_responder.answer(kModeles, CannedAnswer::json("[]"));
    // Every test starts from an empty common store.
    clearCommonStore();
    m_launcher.launched.clear();
    // Installs the recording launcher, so every URL launch lands in m_launcher.
    UrlLauncher::setInstance(&m_launcher);
    // A 480 by 800 window, the size the screenshots are taken at.
    m_nav = showNavigator(QSize(480, 800));
}

void TestSideLists::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
    UrlLauncher::setInstance(nullptr);
    // Undoes the Android platform that some tests choose.
    Platform::reset();
}

MainCalendar *TestSideLists::openAccepted()
{
    // The start-up ends with the choice of the groomer, which shows the calendar
    // and loads it: the lists are shown after that.
    auto loaded = std::make_shared<bool>(false);
    MainCalendar *screen = openMainCalendar(
        m_nav, QStringLiteral("OLDKEY"),
        [this, loaded](const MainCalendarState &s) {
            // The screen counts as ready only when all four hold: the session is accepted, the
            // calendar load was asked for, the employee lists hold ids, and the load request
            // reached the responder.
            return s.session == MainCalendarState::Session::Accepted && *loaded && !s.employeeLists.ids.isEmpty()
                && !m_responder.requestsFor(kLoad).isEmpty();
        },
        [this, loaded](MainCalendar *screen) {
            connect(screen, &MainCalendar::calendarLoadRequested, this, [loaded] { *loaded = true; });
        });
    // The start-up's passes have all been answered.
    if (!screen || !serviceRequestsSettle())
        return nullptr;
    return screen;
}

// Shows a list section as the bottom bar and its popup do: the section in the
// state, a redraw, the section's body.
SideListView *TestSideLists::showSection(MainCalendar *screen, int section, int subList)
{
    // The state indexes are what the bottom bar and its popup set. The redraw then makes the lists
    // follow them.
    screen->state().mainSectionIndex = section;
    screen->state().mainSubListIndex = subList;
    screen->redraw();
    QWidget *body = screen->sideLists().getSectionBody(section);
    auto *view = qobject_cast<SideListView *>(body);
    // The body is placed and shown only while it is hidden, so a second call for the same view
    // keeps its geometry.
    if (view && !view->isVisible()) {
        // No frame lays the body out: it covers the screen.
        view->setGeometry(screen->rect());
        view->show();
        view->raise();
    }
    return view;
}

void TestSideLists::firstDisplayAndMainClientList()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // Before the client section is shown, no client list has been loaded.
    QVERIFY(screen->state().mainClientList.isEmpty());
    // Delayed so the indicator can be seen before the answer arrives.
    m_responder.answerOnce(kClients, delayed(kClientsJson, 300));
    SideListView *view = showSection(screen, 1);
    QVERIFY(view);
    QCOMPARE(view->kind(), SideListKind::Client);
    QCOMPARE(view->display(), SideListView::Display::Indicator);
    QVERIFY(view->indicator()->isVisible());
    QTRY_COMPARE(m_responder.requestsFor(kClients).size(), 1);
    const RecordedRequest first = m_responder.requestsFor(kClients).first();
    // The request carries exactly these two fields, in this order. The key is the one from the
    // session answer, not the one the screen was opened with.
    QCOMPARE(first.fieldNames(), (QStringList{"license", "search"}));
    QCOMPARE(first.field("license"), QStringLiteral("NEWKEY"));
    // The first display sends an empty search.
    QCOMPARE(first.field("search"), QString());
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    QCOMPARE(titles(view), (QStringList{QString::fromUtf8("Bouchard, Hélène"), QString::fromUtf8("Lévesque, François")}));
    QCOMPARE(screen->state().mainClientList.size(), 2);
    QCOMPARE(screen->state().mainClientList.first().nomClient, std::optional<QString>(QStringLiteral("Bouchard")));
    // A redraw requests nothing more.
    screen->redraw();
    // The same body comes back for the section, and no new request follows the redraw.
    QCOMPARE(screen->sideLists().getSectionBody(1), static_cast<QWidget *>(view));
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QCOMPARE(m_responder.requestsFor(kClients).size(), 1);

    // "dup": the filtered answer is shown; the full list stays the editors' list.
    const QList<ClientInfo> handedToAnEditor = screen->state().mainClientList;
    m_responder.answerOnce(kClients, delayed(kDupJson, 200));
    screen->state().listSearchText.client = QStringLiteral("dup");
    screen->sideLists().onSideListSearchChanged();
    // While a request is in flight over shown tiles, the display is TilesPending: the old tiles
    // stay, covered by the barrier.
    QCOMPARE(view->display(), SideListView::Display::TilesPending);
    QVERIFY(view->barrier()->isVisible());
    QCOMPARE(view->tileCount(), 2); // the earlier tiles stay under the barrier
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    QCOMPARE(titles(view), QStringList{"Dupont, Luc"});
    QCOMPARE(searches(m_responder.requestsFor(kClients)), (QStringList{"", "dup"}));
    // Only an answer to an empty search updates mainClientList. The "dup" answer changed the tiles
    // alone.
    QCOMPARE(screen->state().mainClientList, handedToAnEditor);

    // Back to an empty text: a new full list replaces the editors' list, and a
    // list an editor holds keeps what it had.
    m_responder.answerOnce(kClients, CannedAnswer::json(kDupJson));
    screen->state().listSearchText.client.clear();
    screen->sideLists().onSideListSearchChanged();
    // Here kDupJson answers the empty search, so a size of 1 shows the replacement.
    QTRY_COMPARE(screen->state().mainClientList.size(), 1);
    QCOMPARE(handedToAnEditor.size(), 2);
}

void TestSideLists::onlyTheNewestAnswerIsShown()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 1);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    // "a" is answered after "ab": only the answer to "ab" is shown.
    m_responder.answerOnce(kClients, delayed(R"([{"nomClient":"Answer","prenomClient":"a"}])", 400));
    m_responder.answerOnce(kClients, delayed(R"([{"nomClient":"Answer","prenomClient":"ab"}])", 0));
    screen->state().listSearchText.client = QStringLiteral("a");
    screen->sideLists().onSideListSearchChanged();
    screen->state().listSearchText.client = QStringLiteral("ab");
    screen->sideLists().onSideListSearchChanged();
    QTRY_COMPARE(titles(view), QStringList{"Answer, ab"});
    QCOMPARE(view->display(), SideListView::Display::Tiles);
    QVERIFY(serviceRequestsSettle()); // the answer to "a" has come and gone
    // Three requests: the first display's, then "a" and "ab".
    QCOMPARE(m_responder.requestsFor(kClients).size(), 3);
    QCOMPARE(titles(view), QStringList{"Answer, ab"});
    // Both searches were non-empty, so the two clients of the first display stay.
    QCOMPARE(screen->state().mainClientList.size(), 2); // neither was an empty search
}

void TestSideLists::olderFullAnswerNeverReplacesNewerClientList()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // The first display's request gets the full list 400 ms late. The refresh's request, sent
    // after it, gets kDupJson at once.
    m_responder.answerOnce(kClients, delayed(kClientsJson, 400));
    m_responder.answerOnce(kClients, CannedAnswer::json(kDupJson));
    SideListView *view = showSection(screen, 1);
    screen->sideLists().refreshSideList();
    QTRY_COMPARE(titles(view), QStringList{"Dupont, Luc"});
    QTRY_COMPARE(screen->state().mainClientList.size(), 1);
    QVERIFY(serviceRequestsSettle()); // the older answer has come too
    QCOMPARE(m_responder.requestsFor(kClients).size(), 2);
    // Both answers are to empty searches. The later-sent request wins even though the older answer
    // arrives last, so mainClientList keeps the one client.
    QCOMPARE(screen->state().mainClientList.size(), 1);
    QCOMPARE(titles(view), QStringList{"Dupont, Luc"});
}

void TestSideLists::typedThenCleared()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    showSection(screen, 1);
    QTRY_COMPARE(m_responder.requestsFor(kClients).size(), 1);
    // Forgets the first display's request, so only the typing is counted.
    m_responder.clear();
    // "ab" typed in the app bar's field, then "Effacer": each change sends its own request.
    QLineEdit *field = searchField(screen);
    QVERIFY(field);
    // Each key sends its own request: "a", then "ab".
    QTest::keyClicks(field, QStringLiteral("ab"));
    QToolButton *clear = clearButton(field);
    QVERIFY(clear);
    QVERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_COMPARE(m_responder.requestsFor(kClients).size(), 3);
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(searches(m_responder.requestsFor(kClients)), (QStringList{"a", "ab", ""}));
    QVERIFY(field->text().isEmpty());
    // The clear button shows only while the field holds text.
    QVERIFY(!clear->isVisible());
    QCOMPARE(screen->state().listSearchText.client, QString());

    // The same through the entry point the frame calls; a redraw after a change
    // sends nothing more, and a change that only a redraw reports is noticed too.
    m_responder.clear();
    screen->state().listSearchText.client = QStringLiteral("x");
    screen->sideLists().onSideListSearchChanged();
    // This redraw follows a change already reported, so it must not send "x" a second time.
    screen->redraw();
    screen->state().listSearchText.client = QStringLiteral("h");
    // A change made to the state without the entry point is picked up by the redraw and sent once.
    screen->redraw();
    QTRY_COMPARE(m_responder.requestsFor(kClients).size(), 2);
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(searches(m_responder.requestsFor(kClients)), (QStringList{"x", "h"}));
}

void TestSideLists::failedLoadSaysSoAndRetries_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Each row is a different failure: a valid array under a 500 status, an error text under 200,
    // and a field of the wrong JSON type.
    QTest::newRow("status 500 with an array") << 500 << QByteArray(kClientsJson);
    QTest::newRow("error text") << 200 << QByteArray("erreur de connexion");
    QTest::newRow("a number as a value") << 200 << QByteArray(R"([{"nomRaceFr":12}])");
}

void TestSideLists::failedLoadSaysSoAndRetries()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // answer(), not answerOnce, so the failure serves every request until it is replaced before
    // the retry.
    m_responder.answer(kRaces, CannedAnswer::json(body, status));
    SideListView *view = showSection(screen, 2);
    QTRY_COMPARE(m_responder.requestsFor(kRaces).size(), 1);
    // The failure is said, with a way to ask again (no endless spinner).
    QTRY_COMPARE(view->display(), SideListView::Display::Failure);
    auto *message = view->findChild<QLabel *>(QStringLiteral("sideListFailureMessage"));
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->text(), QString::fromUtf8(kSideListFailureText));
    QVERIFY(view->retryButton()->isVisible());
    QCOMPARE(view->retryButton()->text(), QString::fromUtf8(kSideListRetryText));
    // "Réessayer" asks once.
    m_responder.answer(kRaces, CannedAnswer::json(R"([{"nomRaceFr":"Labrador","actif":"1"}])"));
    QTest::mouseClick(view->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    // The retry sent one request, the second in all.
    QCOMPARE(m_responder.requestsFor(kRaces).size(), 2);
    QCOMPARE(titles(view), QStringList{"Labrador"});
    // A failure after a shown list takes its tiles away.
    m_responder.answer(kRaces, CannedAnswer::json(body, status));
    screen->sideLists().refreshSideList();
    QTRY_COMPARE(view->display(), SideListView::Display::Failure);
    // A failure clears the earlier tiles instead of leaving them under the message.
    QCOMPARE(view->tileCount(), 0);
    // Saved next to the test executable as a picture of the failure view.
    QVERIFY(view->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/sideList-failure.png")));
}

void TestSideLists::leavingDropsTheList()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // Delayed, so the answer lands after the section has changed.
    m_responder.answerOnce(kClients, delayed(kClientsJson, 300));
    SideListView *view = showSection(screen, 1);
    QTRY_COMPARE(m_responder.requestsFor(kClients).size(), 1);
    // Back to the calendar before the answer: the answer is not shown, but an
    // empty-text answer still becomes the editors' list.
    screen->state().mainSectionIndex = 0;
    screen->redraw();
    // The view stays the same widget. Leaving clears its kind, and it stays without tiles after
    // the answer arrives.
    QCOMPARE(view->kind(), SideListKind::None);
    // The late answer to an empty search still fills mainClientList.
    QTRY_COMPARE(screen->state().mainClientList.size(), 2);
    QCOMPARE(view->tileCount(), 0);
    QCOMPARE(view->display(), SideListView::Display::Nothing);

    // Another list shows its own indicator, never the tiles of the list left.
    showSection(screen, 1);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    m_responder.answerOnce(kDepenses, delayed(kDepensesJson, 300));
    // The same view widget is reused for the expenses. Its kind switches and it starts from the
    // indicator with no tiles, not with the client tiles.
    showSection(screen, 5, 8);
    QCOMPARE(view->kind(), SideListKind::Depense);
    QCOMPARE(view->display(), SideListView::Display::Indicator);
    QCOMPARE(view->tileCount(), 0);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    QCOMPARE(view->tileCount(), 2);
}

void TestSideLists::barrierTakesTaps()
{
    // Runs under the Android platform kind, which cleanup resets.
    Platform::setCurrent(PlatformKind::Android);
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 1);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    // Delayed, so the refresh stays pending while the click is made.
    m_responder.answerOnce(kClients, delayed(kClientsJson, 300));
    screen->sideLists().refreshSideList();
    QCOMPARE(view->display(), SideListView::Display::TilesPending);
    // Tile 0's first button, the phone, in viewport coordinates. It is mapped into the view to
    // find the widget on top at that point.
    const QRect phone = view->buttonRect(0, 0);
    const QPoint at = view->listView()->viewport()->mapTo(view, phone.center());
    QWidget *under = view->childAt(at);
    QVERIFY(under);
    // The barrier, or a child of it, covers the button while the refresh is pending.
    QVERIFY(under == view->barrier() || view->barrier()->isAncestorOf(under));
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(view, at));
    // The click on the barrier launched nothing.
    QVERIFY(m_launcher.launched.isEmpty());
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, phone.center());
    // Once the tiles are live again, a click on the same spot dials.
    QCOMPARE(m_launcher.launched.size(), 1);
}

void TestSideLists::freeSpaceBelowTheLastTile()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 5, 8);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    QListView *list = view->listView();
    // The model has one row more than there are tiles: a footer at index tileCount.
    const QModelIndex footer = list->model()->index(view->tileCount(), 0);
    QVERIFY(footer.isValid());
    // The footer is 91 high and starts right below the last tile, leaving that much free space
    // under it.
    QCOMPARE(list->visualRect(footer).height(), 91);
    QCOMPARE(list->visualRect(footer).top(), view->tileRect(view->tileCount() - 1).bottom() + 1);
    // With no flags, the footer can be neither selected nor clicked.
    QCOMPARE(list->model()->flags(footer), Qt::NoItemFlags);
    // An empty answer: an empty list, without a message.
    m_responder.answer(kDepenses, CannedAnswer::json("[]"));
    screen->sideLists().refreshSideList();
    QTRY_COMPARE(view->tileCount(), 0);
    // An empty answer shows a list with no tiles, not a failure.
    QCOMPARE(view->display(), SideListView::Display::Tiles);
}

void TestSideLists::breedTileFormats()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // An upper-case size code. Only the time, the fee and the colour are checked here.
    m_responder.answer(kRaces, CannedAnswer::json(
                                   R"([{"idRace":"4","nomRaceFr":"Caniche nain","codeTaille":"P","tempsExtra":"1.25",)"
                                   R"("tarifExtra":"15","actif":"1"}])"));
    SideListView *view = showSection(screen, 2);
    QTRY_COMPARE(view->tileCount(), 1);
    const TileContent &tile = view->tile(0);
    QCOMPARE(tile.subtitle.at(0).text, QStringLiteral("Temps : 01h15"));
    QCOMPARE(tile.subtitle.at(1).text, QStringLiteral("Tarif :    15.00"));
    QCOMPARE(tile.avatar->colour, quint32(0xFF94004A));
    // The breed list sends an empty search on first display.
    QCOMPARE(m_responder.requestsFor(kRaces).first().field("search"), QString());
}

void TestSideLists::expenseColumnWidth()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 5, 8);
    QTRY_COMPARE(view->tileCount(), 2);
    // The same rule as in depenseTile's rows: 1250.50 needs the 75 column, while 999.99 fits in
    // 60.
    QCOMPARE(view->tile(0).leading->text, QStringLiteral("1250.50"));
    QCOMPARE(view->tile(0).leading->width, 75);
    QCOMPARE(view->tile(1).leading->text, QStringLiteral("999.99"));
    QCOMPARE(view->tile(1).leading->width, 60);
    // A km value of "12" becomes "12km".
    QCOMPARE(view->tile(1).subtitle.at(1).text, QStringLiteral("12km"));
}

void TestSideLists::waitingListHidesBlankNote()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 5, 6);
    QTRY_COMPARE(view->tileCount(), 1);
    // The blank note and the empty address leave only the date line.
    QCOMPARE(view->tile(0).subtitle.size(), 1);
    QCOMPARE(view->tile(0).subtitle.at(0).text, QStringLiteral("2021-03-04"));
    // 1.25 h shows as "01:15" in the first title line.
    QCOMPARE(view->tile(0).title.split(QLatin1Char('\n')).first(), QStringLiteral("[T] 01:15 (Sophie)"));
    const RecordedRequest request = m_responder.requestsFor(kAttente).first();
    QCOMPARE(request.field("license"), QStringLiteral("NEWKEY"));
    QCOMPARE(request.field("search"), QString());
}

void TestSideLists::searchFieldListsSendTheFieldText()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // The template and expense lists send the text of their search field.
    showSection(screen, 5, 8);
    QTRY_COMPARE(m_responder.requestsFor(kDepenses).size(), 1);
    QLineEdit *depenses = searchField(screen);
    QVERIFY(depenses);
    QTest::keyClicks(depenses, QStringLiteral("loy"));
    // The first display's empty search, then one request per key.
    QTRY_COMPARE(searches(m_responder.requestsFor(kDepenses)), (QStringList{"", "l", "lo", "loy"}));
    showSection(screen, 5, 7);
    QLineEdit *modeles = searchField(screen);
    // Each list has its own field widget.
    QVERIFY(modeles && modeles != depenses);
    QTest::keyClicks(modeles, QStringLiteral("se"));
    QTRY_COMPARE(searches(m_responder.requestsFor(kModeles)), (QStringList{"", "s", "se"}));
    QTest::mouseClick(clearButton(modeles), Qt::LeftButton);
    // Clearing the field sends one more empty search.
    QTRY_COMPARE(searches(m_responder.requestsFor(kModeles)), (QStringList{"", "s", "se", ""}));
    // Back to the expenses: their field kept its text, which the list sends.
    showSection(screen, 5, 8);
    // Five requests: the four above, plus the re-display, which sends the text the field kept.
    QTRY_COMPARE(m_responder.requestsFor(kDepenses).size(), 5);
    QCOMPARE(m_responder.requestsFor(kDepenses).last().field("search"), QStringLiteral("loy"));
    // The receipts keep a search text of their own.
    screen->state().listSearchText.recu = QStringLiteral("1042");
    showSection(screen, 5, 9);
    QTRY_COMPARE(m_responder.requestsFor(kRecus).size(), 1);
    QCOMPARE(m_responder.requestsFor(kRecus).first().field("search"), QStringLiteral("1042"));
}

void TestSideLists::clientButtonsAndMenu()
{
    // Runs under the Android platform kind, which cleanup resets.
    Platform::setCurrent(PlatformKind::Android);
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 1);
    QTRY_COMPARE(view->tileCount(), 2);
    QWidget *viewport = view->listView()->viewport();
    // The telephone button: the cell number, else the home number.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->buttonRect(0, 0).center());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->buttonRect(1, 0).center());
    QCOMPARE(m_launcher.launched.size(), 2);
    QVERIFY(m_launcher.launched.at(0).toString().startsWith(QLatin1String("tel:")));
    QVERIFY(m_launcher.launched.at(0).toString().contains(QLatin1String("819-555-1201")));
    QVERIFY(m_launcher.launched.at(1).toString().contains(QLatin1String("450-555-1234")));

    // The menu of a client without cell, e-mail or address.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->buttonRect(1, 1).center());
    QMenu *menu = screen->sideLists().sideListMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList labels;
    for (QAction *action : menu->actions())
        labels.append(action->text() + (action->isEnabled() ? "" : " (off)"));
    QCOMPARE(labels, (QStringList{"Appeler", "SMS (off)", "courriel (off)", QString::fromUtf8("Itinéraire (off)")}));
    // Closed, so the next click opens a fresh menu.
    menu->close();

    // The menu of a client with everything.
    m_launcher.launched.clear();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->buttonRect(0, 1).center());
    menu = screen->sideLists().sideListMenu();
    QVERIFY(menu);
    // Triggered directly rather than through the popup. Each of these launches one URL.
    menuAction(menu, QStringLiteral("SMS"))->trigger();
    menuAction(menu, QStringLiteral("courriel"))->trigger();
    menuAction(menu, QString::fromUtf8("Itinéraire"))->trigger();
    QCOMPARE(m_launcher.launched.size(), 3);
    QVERIFY(m_launcher.launched.at(0).toString().startsWith(QLatin1String("sms:")));
    const QUrl mail = m_launcher.launched.at(1);
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QStringLiteral("helene@courriel.test"));
    // The mail body is the client greeting, with its comma and line break.
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QString::fromUtf8("Bonjour Hélène,\n"));
    // Decoded, so a word of the address can be found in the route URL.
    QVERIFY(m_launcher.launched.at(2).toString(QUrl::PrettyDecoded | QUrl::DecodeReserved)
                .contains(QLatin1String("King")));
}

void TestSideLists::deleteExpense_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("toast");
    // The empty toast marks the one row where nothing is sent.
    QTest::newRow("annuler sends nothing") << "annuler" << 200 << QByteArray() << QString();
    QTest::newRow("done") << "SUPPRIMER" << 200 << QByteArray("succes") << QString::fromUtf8("Supprimé");
    QTest::newRow("erreur") << "SUPPRIMER" << 200 << QByteArray("erreur: dépense liée à une facture")
                            << QString::fromUtf8("erreur: dépense liée à une facture");
    // Another status than 200 is no answer of the service's: it may have been done.
    QTest::newRow("status 500") << "SUPPRIMER" << 500 << QByteArray("Internal Server Error")
                                << QString::fromUtf8(kDeletionStatusUnknownText).arg(500);
    // Relayed to the service, then dropped: it may have been done, and says so.
    QTest::newRow("dropped") << "SUPPRIMER" << 0 << QByteArray("cut")
                             << QString::fromUtf8(kDeletionOutcomeUnknownText);
}

void TestSideLists::deleteExpense()
{
    QFETCH(QString, button);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, toast);
    // Status 0 is this table's mark for a dropped deletion.
    const bool dropped = status == 0;
    if (dropped)
        m_responder.useAsService(1);
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // A dropped answer returns nothing readable. The other rows return their text under their
    // status.
    m_responder.answer(QStringLiteral("deleteDepense.php"),
                       dropped ? CannedAnswer::withoutReadableAnswer(QString::fromLatin1(answer))
                               : CannedAnswer::text(answer, status));
    SideListView *view = showSection(screen, 5, 8);
    QTRY_COMPARE(view->tileCount(), 2);
    QVERIFY(searchField(screen));
    // Types "o", so the reload after the deletion must send the field's text. The typing itself
    // makes the second list request.
    QTest::keyClicks(searchField(screen), QStringLiteral("o"));
    QTRY_COMPARE(m_responder.requestsFor(kDepenses).size(), 2);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    // Tile 1's only button deletes expense 32.
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, view->buttonRect(1, 0).center());
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    QCOMPARE(dialogTitle(dialog), QString::fromUtf8("Supprimer cette dépense?"));
    QStringList buttons;
    for (QPushButton *b : dialog->buttons())
        buttons.append(b->text());
    QCOMPARE(buttons, (QStringList{"annuler", "SUPPRIMER"}));
    QTest::mouseClick(dialogButton(dialog, button), Qt::LeftButton);
    // Only the annuler row has an empty toast. It must send no deletion and no reload.
    if (toast.isEmpty()) {
        QVERIFY(serviceRequestsSettle()); // nothing left on its way
        QVERIFY(m_responder.requestsFor(QStringLiteral("deleteDepense.php")).isEmpty());
        QCOMPARE(m_responder.requestsFor(kDepenses).size(), 2);
        return;
    }
    QTRY_COMPARE(m_responder.requestsFor(QStringLiteral("deleteDepense.php")).size(), 1);
    const RecordedRequest request = m_responder.requestsFor(QStringLiteral("deleteDepense.php")).first();
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idDepense"}));
    QCOMPARE(request.field("license"), QStringLiteral("NEWKEY"));
    QCOMPARE(request.field("idDepense"), QStringLiteral("32"));
    // "Supprimé" passes; a failure waits for "OK". Either is seen on top of the screen.
    QString why;
    // The third argument says whether the message must wait for "OK". It is true for every text
    // but "Supprimé".
    QVERIFY2(ScreenFixture::messageIsSeen(screen->window(), toast, toast != QString::fromUtf8("Supprimé"), &why),
             qPrintable(why));
    // Whatever the answer, the list is requested again with the field's text;
    // after an unknown outcome once more, a time-out later.
    QTRY_VERIFY(m_responder.requestsFor(kDepenses).size() >= 3);
    QCOMPARE(m_responder.requestsFor(kDepenses).at(2).field("search"), QStringLiteral("o"));
    if (dropped) {
        // The dropped outcome asks for the list once more, a time-out later, again with "o".
        QTRY_COMPARE(m_responder.requestsFor(kDepenses).size(), 4);
        QCOMPARE(m_responder.requestsFor(kDepenses).last().field("search"), QStringLiteral("o"));
    }
    QVERIFY(serviceRequestsSettle());
}

namespace {

// How the service (or what stands in front of it) ends a side list's deletion.
struct DeletionEnd
{
    // The row name shown in the test output.
    const char *name;
    int status;      // the status of the answer; 0: no answer, `how` says why
    const char *how; // "cut", "cut before", "hung", "refused" (nothing listens)
    QByteArray body;
    bool reaches;    // the deletion reaches the responder
    bool acted;      // the service acted on it (deleted, or refused)
    // Whether the deletion may have been applied without a readable answer saying so. It picks the
    // unknown texts and the second reload.
    bool mayHaveLanded;
};

// Nine endings, from a plain success to a refused connection, cuts and a hold past the time-out.
// The 500, 502 and 504 rows come after the service acted. A cut before the service acted still
// counts as may-have-landed, since the program sees only the cut.
const QList<DeletionEnd> &deletionEnds()
{
    static const QList<DeletionEnd> ends{
        {"answered succes", 200, "", "succes", true, true, false},
        {"refused by a 200 text", 200, "", "erreur: liée à une facture", true, true, false},
        {"500", 500, "", "Internal Server Error", true, true, true},
        {"502 after it was done", 502, "", "Bad Gateway", true, true, true},
        {"504 after it was done", 504, "", "Gateway Timeout", true, true, true},
        {"connection refused (nothing listens)", 0, "refused", {}, false, false, false},
        {"cut before it reached the service", 0, "cut before", {}, true, false, true},
        {"cut after it reached the service", 0, "cut", {}, true, true, true},
        {"held past the time-out, then landing", 0, "held", "succes", true, true, true},
    };
    return ends;
}

} // namespace

void TestSideLists::everyDeletionUnderEveryOutcome_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("end");
    // Every side list's deletion of the program's list of writes.
    for (const ProgramWrite &write : programWrites()) {
        // Keeps only writes made as side-list deletions. Each one meets every ending, one row per
        // pair.
        if (write.way != WriteWay::SideListDeletion)
            continue;
        for (int i = 0; i < deletionEnds().size(); ++i)
            QTest::addRow("%s, %s", qPrintable(write.script), deletionEnds().at(i).name) << write.script << i;
    }
}

void TestSideLists::everyDeletionUnderEveryOutcome()
{
    QFETCH(QString, script);
    QFETCH(int, end);
    const DeletionEnd &how = deletionEnds().at(end);
    const QByteArray way(how.how);
    // A held deletion waits in the responder until it is released.
    const bool held = way == "held";
    // One second's time-out: an outcome that may still land is asked again a time-out later.
    m_responder.useAsService(1);
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    CannedAnswer answer = CannedAnswer::text(how.body, how.status);
    // Both cuts become answers that return nothing readable, with the way passed as the text.
    if (way == "cut" || way == "cut before")
        answer = CannedAnswer::withoutReadableAnswer(QString::fromLatin1(way));
    if (held)
        answer.held = script;
    m_responder.answer(script, answer);

    // The deletion, as the user makes it: the tile's button or its menu, then "SUPPRIMER".
    const bool expense = script == QLatin1String(kDeleteDepenseScript);
    const QString list = expense ? kDepenses : kAttente;
    SideListView *view = showSection(screen, 5, expense ? 8 : 6);
    QTRY_VERIFY(view->tileCount() >= 1);
    // A deletion script that the steps below don't handle fails its row instead of passing
    // unchecked.
    if (!expense && script != QLatin1String(kDeleteAttenteScript))
        QFAIL(qPrintable(QStringLiteral("No step of the table makes the deletion %1: add it.").arg(script)));
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, view->buttonRect(expense ? 1 : 0, 0).center());
    if (!expense) {
        QMenu *menu = screen->sideLists().sideListMenu();
        QVERIFY(menu);
        menuAction(menu, QStringLiteral("SUPPRIMER"))->trigger();
    }
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    // The requests to the list so far, to count the reloads the deletion causes.
    const int listed = int(m_responder.requestsFor(list).size());
    // The base URL is changed only now, after the list has loaded and the dialog has opened, so
    // only the deletion meets a place where nothing listens.
    if (way == "refused") {
        // Nothing listens: no request can have arrived.
        AppSettings settings = AppSettings::instance();
        settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
        AppSettings::setInstance(settings);
    }
    QTest::mouseClick(dialogButton(dialog, QStringLiteral("SUPPRIMER")), Qt::LeftButton);
    if (held) {
        // The request must be held once before the program gives up on it.
        QTRY_COMPARE(m_responder.heldCount(script), 1);
        // The program gives up one time-out later; then the deletion lands.
        QTRY_VERIFY_WITH_TIMEOUT(!ScreenFixture::failureAlertTexts(screen).isEmpty(), 10000);
        m_responder.release(script);
    }
    QVERIFY(serviceRequestsSettle());

    // What was sent and what the service did with it.
    QCOMPARE(m_responder.requestsFor(script).size(), how.reaches ? 1 : 0);
    QCOMPARE(m_responder.appliedFor(script).size(), how.acted ? 1 : 0);

    // What was said: "Supprimé" passes; anything else waits for "OK".
    QString toast;
    // The expected text is chosen in order. May-have-landed comes first: the unknown text for
    // status 0, the status text otherwise. Then not-reached gives the no-answer text. Otherwise
    // the body is shown, with "succes" shown as "Supprimé".
    if (how.mayHaveLanded)
        toast = how.status == 0 ? QString::fromUtf8(kDeletionOutcomeUnknownText)
                                : QString::fromUtf8(kDeletionStatusUnknownText).arg(how.status);
    else if (!how.reaches)
        toast = QString::fromUtf8(kNoAnswerText);
    else
        toast = how.body == "succes" ? QString::fromUtf8("Supprimé") : QString::fromUtf8(how.body);
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(screen->window(), toast, toast != QString::fromUtf8("Supprimé"), &why),
             qPrintable(why));
    if (how.mayHaveLanded)
        QVERIFY2(!toast.contains(QString::fromUtf8("a échoué")), qPrintable(toast));

    // What the user sees next: the list as it is now, asked again whatever the
    // outcome (where nothing listens, nothing can have changed, and nothing
    // answers); after one that may still land, once more a time-out later.
    if (way == "refused")
        return;
    // At least one reload follows the deletion, whatever the outcome.
    QTRY_VERIFY(m_responder.requestsFor(list).size() >= listed + 1);
    if (how.mayHaveLanded)
        QTRY_VERIFY_WITH_TIMEOUT(m_responder.requestsFor(list).size() >= listed + 2, 10000);
    QVERIFY(serviceRequestsSettle());
}

void TestSideLists::deleteWaitingEntryFromItsMenu()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    // A success answer for every deletion request of this script.
    m_responder.answer(QStringLiteral("deleteAttente.php"), CannedAnswer::text("succes"));
    SideListView *view = showSection(screen, 5, 6);
    QTRY_COMPARE(view->tileCount(), 1);
    // Tile 0's only button opens the menu.
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, view->buttonRect(0, 0).center());
    QMenu *menu = screen->sideLists().sideListMenu();
    QVERIFY(menu);
    QStringList labels;
    for (QAction *action : menu->actions()) {
        labels.append(action->text() + (action->isEnabled() ? "" : " (off)"));
        // Every action has an icon.
        QVERIFY(!action->icon().isNull());
    }
    // No cell and an empty address disable SMS and route, while the e-mail stays enabled.
    QCOMPARE(labels, (QStringList{"Appeler", "SMS (off)", "courriel", QString::fromUtf8("Itinéraire (off)"), "Client",
                                  "Fiche animal", "SUPPRIMER"}));
    menuAction(menu, QStringLiteral("SUPPRIMER"))->trigger();
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    QCOMPARE(dialogTitle(dialog), QStringLiteral("Supprimer ce client de la liste d'attente"));
    QTest::mouseClick(dialogButton(dialog, QStringLiteral("SUPPRIMER")), Qt::LeftButton);
    QTRY_COMPARE(m_responder.requestsFor(QStringLiteral("deleteAttente.php")).size(), 1);
    const RecordedRequest request = m_responder.requestsFor(QStringLiteral("deleteAttente.php")).first();
    // Exactly two fields: the key, then the entry's id.
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idAttente"}));
    QCOMPARE(request.field("license"), QStringLiteral("OLDKEY")); // the key the screen was opened with
    QCOMPARE(request.field("idAttente"), QStringLiteral("11"));
    QString why;
    QVERIFY2(ScreenFixture::toastIsSeenForItsTime(screen->window(), QString::fromUtf8("Supprimé"), &why),
             qPrintable(why));
    // The success reloads the waiting list once.
    QTRY_COMPARE(m_responder.requestsFor(kAttente).size(), 2);
}

void TestSideLists::receiptMailButtonOpensTheReceiptDialog()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 5, 9);
    QTRY_COMPARE(view->tileCount(), 1);
    QCOMPARE(view->tile(0).leading->text, QStringLiteral("#1042"));
    // "86.2" before tax is shown with two decimals.
    QCOMPARE(view->tile(0).subtitle.at(1).text, QStringLiteral("86.20"));
    QCOMPARE(m_responder.requestsFor(kRecus).first().field("search"), QString());
    // The mail button is clicked only after paramApp has been loaded from the parameters answer.
    QTRY_VERIFY(screen->state().paramApp.has_value());
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, view->buttonRect(0, 0).center());
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    QCOMPARE(dialogTitle(dialog), QString::fromUtf8("Envoi du reçu"));
    // The dialog offers to send to the receipt's e-mail.
    QVERIFY(dialogButton(dialog, QString::fromUtf8("envoyer à helene@courriel.test")));
    // Closed without sending.
    dialog->dismiss();
}

void TestSideLists::screenshots()
{
    MainCalendar *screen = openAccepted();
    QVERIFY(screen);
    SideListView *view = showSection(screen, 1);
    QTRY_COMPARE(view->tileCount(), 2);
    // The pictures go next to the test executable.
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(view->grab().save(dir + QStringLiteral("/sideList-clients.png")));
    view = showSection(screen, 5, 6);
    QTRY_COMPARE(view->tileCount(), 1);
    QVERIFY(view->grab().save(dir + QStringLiteral("/sideList-attente.png")));
    view = showSection(screen, 5, 8);
    QTRY_COMPARE(view->tileCount(), 2);
    QVERIFY(view->grab().save(dir + QStringLiteral("/sideList-depenses.png")));
    view = showSection(screen, 5, 9);
    QTRY_COMPARE(view->tileCount(), 1);
    QVERIFY(view->grab().save(dir + QStringLiteral("/sideList-recus.png")));
    // A dog service, a cat service and an unused one, so the picture shows each avatar.
    m_responder.answer(QStringLiteral("searchSoins.php"),
                       CannedAnswer::json(R"([{"descSoins":"Toilettage complet","codeSoins":"TOIL","idEspece":"1",)"
                                          R"("nonUtilise":"0","soinsTempsExtra":"1","tarifExtra":"75"},)"
                                          R"({"descSoins":"Coupe lion","codeSoins":"CLION","idEspece":"2",)"
                                          R"("nonUtilise":"0","soinsTempsExtra":"1","tarifExtra":"90"},)"
                                          R"({"descSoins":"Pension","codeSoins":"PENS","idEspece":"1",)"
                                          R"("nonUtilise":"1","soinsTempsExtra":"0","tarifExtra":"55"}])"));
    view = showSection(screen, 3);
    QTRY_COMPARE(view->tileCount(), 3);
    QVERIFY(view->grab().save(dir + QStringLiteral("/sideList-soins.png")));
    // The whole screen, with the frame around the list.
    showSection(screen, 1);
    // view is the same widget for every section, as leavingDropsTheList shows, so it holds the
    // client tiles again.
    QTRY_COMPARE(view->tileCount(), 2);
    QVERIFY(screen->grab().save(dir + QStringLiteral("/sideList-screen.png")));
}

// A full application, since these tests show, click and grab widgets.
QTEST_MAIN(TestSideLists)
#include "tst_sideLists.moc"

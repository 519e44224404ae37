/*
 * Tests the address search that showAutocompleteAddress opens over the navigator's top page. Most
 * cases answer lookups with a FakePlaces object, and one case serves real HTTP from a
 * ScriptedResponder. Each case opens the search through open, which records every callback into a
 * Calls list, then finds the open PlacesSearch with openIn and drives its field, tiles and close
 * controls. init shows a fresh, active navigator before each case and cleanup deletes it.
 * Assertions compare the texts asked of the places source, the tiles shown, the notice and the
 * exact order of callbacks.
 */
#include "platform/appSettings.h"
#include "service/serviceClient.h"
#include "widgets/listDialog.h"
#include "widgets/navigation.h"
#include "widgets/placesSearch.h"
#include "fakePlaces.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ScreenFixture;

namespace {

// Predictions used as tile texts; cases compare tiles to these strings whole, so a tile must show
// the description and nothing more.
const QString kSherbrooke = u"1000 Rue Sherbrooke O, Montréal, QC, Canada"_s;
const QString kEglise = u"1000 Rue de l'Église, Québec, QC, Canada"_s;
const QString kErable = u"1000 Chemin de l'Érable, Sutton, QC, Canada"_s;

// What the screen that opened the search was told, in order.
struct Calls
{
    // Appended in call order by the three lambdas in open; cases compare the whole list, so a
    // repeated or missing callback fails as surely as a wrong one.
    QStringList events; // "chosen:<description>", "error:<message>", "finished"
};

// The three callbacks capture calls by reference, so a case keeps its Calls local alive for as
// long as it drives the search.
void open(QWidget *screen, const QString &startText, Calls &calls)
{
    showAutocompleteAddress(
        screen, startText, [&calls](const QString &d) { calls.events.append(u"chosen:"_s + d); },
        [&calls](const QString &m) { calls.events.append(u"error:"_s + m); },
        [&calls] { calls.events.append(u"finished"_s); });
}

// Joins each tile's texts with '|'; a tile holding only "A" yields "A", while one with a second
// line "B" yields "A|B" and no longer equals the address.
QStringList tileTexts(PlacesSearch *search)
{
    QStringList texts;
    for (ListTile *tile : search->tiles())
        texts.append(tile->texts().join(u'|'));
    return texts;
}


} // namespace

class TestPlacesSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithStartTextAndChooses();
    void typingAsksAgain();
    void closingWithoutChoice_data();
    void closingWithoutChoice();
    void errorGoesToOnErrorOnce();
    void newestAnswerWins();
    void noAnswerSaysSo();
    void refusalSaysWhy_data();
    void refusalSaysWhy();
    void emptyStartTextAsksNothing();
    void againstThePlacesService();
    void screenshot();

private:
    // Rebuilt by init before every case and deleted by cleanup after it.
    Navigator *m_nav = nullptr;
};

void TestPlacesSearch::init()
{
    m_nav = showNavigator(QSize(900, 650));
    // The window must be exposed and then active before the focus check in
    // opensWithStartTextAndChooses and the key clicks of later cases can reach the search field.
    QVERIFY(QTest::qWaitForWindowExposed(m_nav));
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav));
}

void TestPlacesSearch::cleanup()
{
    // Deleting the navigator between cases means openIn never finds a search left over from an
    // earlier case.
    delete m_nav;
    m_nav = nullptr;
}

void TestPlacesSearch::opensWithStartTextAndChooses()
{
    FakePlaces places({kSherbrooke, kEglise});
    Calls calls;
    open(m_nav->top(), u"1000 rue"_s, calls);

    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    QVERIFY(search);
    QCOMPARE(search->searchField()->text(), u"1000 rue"_s);
    QCOMPARE(QApplication::focusWidget(), search->searchField());
    // The start text is asked exactly once on opening, before any key is typed.
    QCOMPARE(places.asked, QStringList{u"1000 rue"_s});
    // QTRY because predictions reach the tiles through the event loop after the ask.
    QTRY_COMPARE(tileTexts(search), (QStringList{kSherbrooke, kEglise}));

    QVERIFY(choosePlace(m_nav->top(), kEglise));
    // A choice reports chosen before finished, and the search then closes, so openIn finds
    // nothing.
    QCOMPARE(calls.events, (QStringList{u"chosen:"_s + kEglise, u"finished"_s}));
    QVERIFY(!PlacesSearch::openIn(m_nav->top()));
}

void TestPlacesSearch::typingAsksAgain()
{
    FakePlaces places({kSherbrooke});
    Calls calls;
    open(m_nav->top(), u"1000 ch"_s, calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    QTRY_COMPARE(tileTexts(search), QStringList{kSherbrooke});

    places.setPredictions({kErable});
    typeText(search->searchField(), u" É"_s);
    QCOMPARE(search->searchField()->text(), u"1000 ch É"_s);
    // typeText sends one key per character, so " É" adds two asks, "1000 ch " and then "1000 ch
    // É", after the opening "1000 ch".
    QCOMPARE(places.asked, (QStringList{u"1000 ch"_s, u"1000 ch "_s, u"1000 ch É"_s}));
    QTRY_COMPARE(tileTexts(search), QStringList{kErable});

    // A field emptied shows nothing and asks nothing.
    search->searchField()->selectAll();
    QTest::keyClick(search->searchField(), Qt::Key_Backspace);
    // Still three: an empty field clears the tiles without asking the places source.
    QCOMPARE(places.asked.size(), 3);
    QTRY_VERIFY(search->tiles().isEmpty());
    // Neither a choice nor a close took place, so no callback ran.
    QVERIFY(calls.events.isEmpty());
}

void TestPlacesSearch::closingWithoutChoice_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("tap outside") << u"outside"_s;
    QTest::newRow("close icon") << u"close"_s;
}

void TestPlacesSearch::closingWithoutChoice()
{
    QFETCH(QString, how);
    FakePlaces places({kSherbrooke});
    Calls calls;
    open(m_nav->top(), u"1000"_s, calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    QTRY_COMPARE(search->tiles().size(), 1);

    // The outside row clicks at (5, 5) in the search widget's own coordinates, a point the case
    // relies on being off the card.
    if (how == u"escape")
        QTest::keyClick(search->searchField(), Qt::Key_Escape);
    else if (how == u"outside")
        QTest::mouseClick(search, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    else
        QTest::mouseClick(search->findChild<QWidget *>(u"placesSearchClose"_s), Qt::LeftButton);

    QVERIFY(!PlacesSearch::openIn(m_nav->top()));
    // Each way of closing reports only finished, with no chosen and no error.
    QCOMPARE(calls.events, QStringList{u"finished"_s});
    // The page under it stays: the back action took only the search.
    QCOMPARE(m_nav->depth(), 1);
}

void TestPlacesSearch::errorGoesToOnErrorOnce()
{
    FakePlaces places;
    places.setError(u"The provided API key is invalid."_s);
    Calls calls;
    open(m_nav->top(), u"1000"_s, calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    // The error reaches onError once, after the answer to the opening ask arrives.
    QTRY_COMPARE(calls.events, QStringList{u"error:The provided API key is invalid."_s});
    QVERIFY(search->tiles().isEmpty());

    // Typing on gets the same error: the user is not told again at every key.
    places.setHeld(true);
    typeText(search->searchField(), u" r"_s);
    // " r" is two keys, so two more asks follow the opening one.
    QTRY_COMPARE(places.asked.size(), 3);
    // Each request has had its answer, in turn.
    while (places.heldCount() > 0)
        QVERIFY(places.answerHeld(PlacesAnswer::serviceError(u"The provided API key is invalid."_s)));
    QCOMPARE(calls.events, QStringList{u"error:The provided API key is invalid."_s});
    // An error leaves the search open for further typing.
    QVERIFY(search->isOpen());

    QTest::keyClick(search->searchField(), Qt::Key_Escape);
    // Closing after an error still reports finished, after the single error.
    QCOMPARE(calls.events, (QStringList{u"error:The provided API key is invalid."_s, u"finished"_s}));
}

void TestPlacesSearch::newestAnswerWins()
{
    FakePlaces places;
    places.setHeld(true);
    Calls calls;
    // Held from the start: opening asks "10" (held index 0), and typing "0" asks "100" (held index
    // 1).
    open(m_nav->top(), u"10"_s, calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    typeText(search->searchField(), u"0"_s);
    QCOMPARE(places.heldCount(), 2);
    QVERIFY(search->isSearching());

    // The answer of "100" comes first, then the late one of "10".
    QVERIFY(places.answerHeld(PlacesAnswer::predictions({kSherbrooke}), 1));
    QCOMPARE(tileTexts(search), QStringList{kSherbrooke});
    // Searching ends once the newest request is answered, even though the "10" request is still
    // held.
    QVERIFY(!search->isSearching());
    // The older request's late error is dropped: the tiles stay and onError is not called.
    QVERIFY(places.answerHeld(PlacesAnswer::serviceError(u"late"_s), 0));
    QCOMPARE(tileTexts(search), QStringList{kSherbrooke});
    QVERIFY(calls.events.isEmpty());
}

void TestPlacesSearch::refusalSaysWhy_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("notice");
    const QString noAnswer = QString::fromUtf8(kNoAnswerText);
    // A refusal with an empty message shows the same notice as no answer; the second row's message
    // is shown word for word.
    QTest::newRow("address not allowed") << QString() << noAnswer;
    QTest::newRow("key not read") << u"La recherche d'adresse est impossible : le réglage mapsApiKey n'est pas lu."_s
                                  << u"La recherche d'adresse est impossible : le réglage mapsApiKey n'est pas lu."_s;
}

void TestPlacesSearch::refusalSaysWhy()
{
    QFETCH(QString, why);
    QFETCH(QString, notice);
    FakePlaces places;
    PlacesAnswer refused = PlacesAnswer::refused();
    // The row's reason replaces the message of the refused answer before it is served.
    refused.errorMessage = why;
    places.setAnswer(refused);
    Calls calls;
    open(m_nav->top(), u"1000"_s, calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    QTRY_COMPARE(search->noticeText(), notice);
    QVERIFY(search->tiles().isEmpty());
    // A refusal is shown only in the notice and never reaches onError.
    QVERIFY(calls.events.isEmpty());
}

void TestPlacesSearch::noAnswerSaysSo()
{
    FakePlaces places;
    places.setAnswer(PlacesAnswer::noAnswer());
    Calls calls;
    open(m_nav->top(), u"1000"_s, calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    QTRY_COMPARE(search->noticeText(), QString::fromUtf8(kNoAnswerText));
    QVERIFY(search->tiles().isEmpty());

    // The next answer with predictions takes the notice away.
    places.setPredictions({kSherbrooke});
    typeText(search->searchField(), u" "_s);
    QTRY_COMPARE(tileTexts(search), QStringList{kSherbrooke});
    // Predictions clear the notice left by the earlier empty answer.
    QCOMPARE(search->noticeText(), QString());
    QVERIFY(calls.events.isEmpty());
}

void TestPlacesSearch::emptyStartTextAsksNothing()
{
    FakePlaces places({kSherbrooke});
    Calls calls;
    open(m_nav->top(), QString(), calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    QVERIFY(search);
    // Lets anything posted by the opening run, so an ask queued there would already appear in
    // places.asked.
    QCoreApplication::processEvents(); // what the opening posted has run
    QVERIFY(places.asked.isEmpty());
    QVERIFY(search->tiles().isEmpty());
    QCOMPARE(search->noticeText(), QString());
}

void TestPlacesSearch::againstThePlacesService()
{
    ScriptedResponder responder;
    QVERIFY(responder.start());
    // The settings are copied, changed and installed again, so the service client builds its URL
    // from the responder and the test key.
    AppSettings settings = AppSettings::instance();
    // The trailing "place/" makes the request path match the "place/autocomplete/json" answer
    // below.
    settings.placesBaseUrl = responder.baseUrl() + u"place/"_s;
    settings.mapsApiKey = u"k-123"_s;
    AppSettings::setInstance(settings);
    // A service body with status OK and the two addresses filled in by arg, in that order.
    responder.answer(u"place/autocomplete/json"_s,
                     CannedAnswer::json(QStringLiteral(R"({"predictions":[{"description":"%1"},{"description":"%2"}],)"
                                                       R"("status":"OK"})")
                                            .arg(kSherbrooke, kEglise)
                                            .toUtf8()));
    Calls calls;
    open(m_nav->top(), u"1000 Sherbrooke"_s, calls);
    QVERIFY(choosePlace(m_nav->top(), kSherbrooke));
    QCOMPARE(calls.events, (QStringList{u"chosen:"_s + kSherbrooke, u"finished"_s}));
    // No key was typed, so the opening ask is the only request.
    QCOMPARE(responder.requests.size(), 1);
    // The start text goes out unchanged as the input query field.
    QCOMPARE(responder.requests.first().queryField(u"input"_s), u"1000 Sherbrooke"_s);
}

void TestPlacesSearch::screenshot()
{
    FakePlaces places({kSherbrooke, kEglise, kErable});
    Calls calls;
    open(m_nav->top(), u"1000 rue"_s, calls);
    PlacesSearch *search = PlacesSearch::openIn(m_nav->top());
    QTRY_COMPARE(search->tiles().size(), 3);
    // Lets the layout of the three tiles settle before the window is captured.
    QApplication::processEvents();
    saveScreenshot(m_nav, QStringLiteral(VOSTREL_SCREENSHOT_DIR), u"placesSearch.png"_s);

    // The card sits inside the window, the field over the tiles, each tile readable.
    const QRect card = search->card()->geometry();
    QVERIFY(search->rect().contains(card));
    // The card keeps at least this width inside the 900-pixel navigator.
    QVERIFY(card.width() >= 560);
    const QRect field = QRect(search->searchField()->mapTo(search, QPoint(0, 0)), search->searchField()->size());
    QVERIFY(card.contains(field));
    // Starting from the field's bottom, each tile must begin below the previous one, so the tiles
    // stack under the field in order without overlap.
    int previousBottom = field.bottom();
    for (ListTile *tile : search->tiles()) {
        QVERIFY(tile->isVisible());
        const QRect rect(tile->mapTo(search, QPoint(0, 0)), tile->size());
        QVERIFY(card.contains(rect));
        QVERIFY(rect.top() > previousBottom);
        previousBottom = rect.bottom();
        auto *title = tile->findChild<QLabel *>(u"tileTitle"_s);
        // A whole address on one line.
        QVERIFY(title->width() >= title->fontMetrics().horizontalAdvance(title->text()));
        // A title at least as wide as its text and under two line spacings tall shows the address
        // on one line.
        QVERIFY(title->height() < 2 * title->fontMetrics().lineSpacing());
    }
}

QTEST_MAIN(TestPlacesSearch)
#include "tst_placesSearch.moc"

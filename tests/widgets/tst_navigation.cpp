/*
 * Tests of the navigation widgets: the Navigator page stack, BackDispatcher and LoadingOverlay.
 * Navigator shows only its top page. When a page closes, it hands the page's result to the
 * callback given at push, then deletes the page. pushEditor also links EditorReturn callbacks,
 * which are called again one request time-out after an unknown save outcome. BackDispatcher calls
 * its handlers newest first and runs defaultAction only when none consumed the back.
 * LoadingOverlay covers its parent and swallows its input, and PaintedParts records painted
 * rectangles so the overlay's repaints can be measured.
 */
#include "platform/appSettings.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A widget that notes the part of it each paint painted.
class PaintedParts : public QWidget
{
public:
    // The bounding rectangle of each paint event's region, in paint order.
    QList<QRect> painted;

protected:
    void paintEvent(QPaintEvent *event) override { painted.append(event->region().boundingRect()); }
};

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pushedPageHandsResultToOpener();
    void unknownOutcomeIsAskedAgainATimeOutLater();
    void closingTopShowsThePageBeneath();
    void backHandlersRunNewestFirst_data();
    void backHandlersRunNewestFirst();
    void backKeysAndMouseButton_data();
    void backKeysAndMouseButton();
    void handlerGoesWithItsOwner();
    void overlayTakesEveryTap();
    void overlayTurnPaintsOnlyItsIndicator();
};

void TestNavigation::pushedPageHandsResultToOpener()
{
    Navigator nav;
    auto *home = new Page;
    nav.push(home);
    auto *editor = new Page;
    std::optional<QString> got;
    int calls = 0;
    nav.push(editor, [&](const PageResult &r) {
        got = r;
        ++calls;
    });
    QCOMPARE(nav.top(), editor);
    // The guard turns null once the page is deleted. That may only happen from the event loop,
    // hence the QTRY below.
    QPointer<Page> guard(editor);
    // The value is handed over unchanged, so the callback receives exactly this string.
    editor->closePage(QStringLiteral("saved~succes~1"));
    editor->closePage(QStringLiteral("again")); // a second close does nothing
    QCOMPARE(calls, 1);
    QCOMPARE(got, std::optional<QString>(QStringLiteral("saved~succes~1")));
    QCOMPARE(nav.top(), home);
    QTRY_VERIFY(guard.isNull()); // the closed page is deleted
}

// A save of unknown outcome may land after the wait for its answer ended: what
// lies beneath is asked again at once, and once more a time-out later, by the
// opener and by the page beneath it.
void TestNavigation::unknownOutcomeIsAskedAgainATimeOutLater()
{
    AppSettings settings = AppSettings::instance();
    const AppSettings before = settings;
    // A 1 s time-out makes the repeated question come about 1000 ms later. The saved settings are
    // put back at the end.
    settings.requestTimeoutSeconds = 1;
    AppSettings::setInstance(settings);
    Navigator nav;
    auto *home = new Page;
    nav.push(home);
    auto *client = new Page;
    QStringList homeAsked;
    EditorReturn clientReturn;
    clientReturn.onUnknown = [&](const QString &result) { homeAsked << QStringLiteral("client ") + result; };
    clientReturn.onOpenedEditorUnknown = [&](Page *, const QString &result) {
        homeAsked << QStringLiteral("beneath ") + result;
    };
    nav.pushEditor(client, home, clientReturn);
    auto *animal = new Page;
    QStringList clientAsked;
    EditorReturn animalReturn;
    animalReturn.onUnknown = [&](const QString &result) { clientAsked << result; };
    nav.pushEditor(animal, client, animalReturn);

    QElapsedTimer elapsed;
    elapsed.start();
    // The client, the animal's opener, gets onUnknown at once. Home, the page beneath the client,
    // gets onOpenedEditorUnknown, which it records as "beneath".
    animal->tellOutcomeUnknown(QStringLiteral("saved"));
    QCOMPARE(clientAsked, QStringList{"saved"});
    QCOMPARE(homeAsked, QStringList{"beneath saved"});
    QTRY_COMPARE(clientAsked, (QStringList{"saved", "saved"}));
    QTRY_COMPARE(homeAsked, (QStringList{"beneath saved", "beneath saved"}));
    // At least 900 ms shows that the second question waited for the 1 s time-out rather than
    // coming at once, with 100 ms of leeway.
    QVERIFY(elapsed.elapsed() >= 900);

    // The editor's own save: its opener asks at once, and once more, though the
    // editor closed meanwhile.
    client->tellOutcomeUnknown(QStringLiteral("saved~1"));
    // Two "beneath saved" entries plus the client's own save reported through onUnknown.
    QCOMPARE(homeAsked.size(), 3);
    QCOMPARE(homeAsked.last(), QStringLiteral("client saved~1"));
    animal->closePage();
    client->closePage();
    // The repeat still comes a time-out later, after both the animal and the client have closed.
    QTRY_COMPARE(homeAsked.size(), 4);
    QCOMPARE(homeAsked.last(), QStringLiteral("client saved~1"));
    AppSettings::setInstance(before);
}

void TestNavigation::closingTopShowsThePageBeneath()
{
    Navigator nav;
    nav.resize(400, 300);
    auto *a = new Page;
    auto *b = new Page;
    nav.push(a);
    nav.push(b);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    QVERIFY(b->isVisible() && !a->isVisible());
    // got is pre-set, so a nullopt afterwards proves that the callback ran and was given no value.
    std::optional<QString> got = QStringLiteral("unset");
    // A page closed without a value gives no result.
    auto *c = new Page;
    nav.push(c, [&](const PageResult &r) { got = r; });
    c->closePage();
    QVERIFY(!got.has_value());
    b->closePage();
    QVERIFY(a->isVisible());
    QCOMPARE(nav.depth(), 1);
}

void TestNavigation::backHandlersRunNewestFirst_data()
{
    // Rows read as follows. For "newest consumes", handler 1 returns true, and handler 0 still
    // runs and is told true. For "oldest consumes", handler 1 returns false and handler 0 returns
    // true, so the default is skipped.
    QTest::addColumn<QList<bool>>("answers");      // what each handler returns, oldest first
    QTest::addColumn<QList<bool>>("toldConsumed"); // what each was told, oldest first
    QTest::addColumn<bool>("defaultRan");
    QTest::newRow("none consumes") << QList<bool>{false, false} << QList<bool>{false, false} << true;
    QTest::newRow("newest consumes") << QList<bool>{false, true} << QList<bool>{true, false} << false;
    QTest::newRow("oldest consumes") << QList<bool>{true, false} << QList<bool>{false, false} << false;
}

void TestNavigation::backHandlersRunNewestFirst()
{
    QFETCH(QList<bool>, answers);
    QFETCH(QList<bool>, toldConsumed);
    QFETCH(bool, defaultRan);
    BackDispatcher back;
    QList<int> order;
    QList<bool> told(answers.size());
    for (int i = 0; i < answers.size(); ++i) {
        // i is captured by value, so each handler records its own slot. A null owner ties the
        // handler to no object.
        back.addHandler(nullptr, [&, i](bool consumed) {
            order.append(i);
            told[i] = consumed;
            return answers[i];
        });
    }
    bool ranDefault = false;
    back.defaultAction = [&] { ranDefault = true; };
    back.dispatch();
    QCOMPARE(order, (QList<int>{1, 0})); // all are called, newest first
    QCOMPARE(told, toldConsumed);
    QCOMPARE(ranDefault, defaultRan);
}

void TestNavigation::backKeysAndMouseButton_data()
{
    // 0 is Escape, 1 is Alt+Left and 2 is the mouse back button, matching the row names.
    QTest::addColumn<int>("way");
    QTest::newRow("Escape") << 0;
    QTest::newRow("Alt+Left") << 1;
    QTest::newRow("mouse back button") << 2;
}

void TestNavigation::backKeysAndMouseButton()
{
    QFETCH(int, way);
    Navigator nav;
    nav.resize(400, 300);
    auto *home = new Page;
    nav.push(home);
    auto *editor = new Page;
    auto *button = new QPushButton(QStringLiteral("x"), editor);
    new QVBoxLayout(editor);
    editor->layout()->addWidget(button);
    bool closed = false;
    nav.push(editor, [&](const PageResult &) { closed = true; });
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    nav.activateWindow();
    // Focus sits on a child of the page, so the back keys must be caught while an inner widget
    // holds focus.
    button->setFocus();
    if (way == 0)
        QTest::keyClick(button, Qt::Key_Escape);
    else if (way == 1)
        QTest::keyClick(button, Qt::Key_Left, Qt::AltModifier);
    else
        QTest::mousePress(button, Qt::BackButton);
    QVERIFY(closed); // the default back action closes the top page
    QCOMPARE(nav.top(), home);
    // The last page is never closed by back.
    QTest::keyClick(home, Qt::Key_Escape);
    QCOMPARE(nav.depth(), 1);
}

void TestNavigation::handlerGoesWithItsOwner()
{
    BackDispatcher back;
    int calls = 0;
    auto *owner = new QObject;
    back.addHandler(owner, [&](bool) {
        ++calls;
        return true;
    });
    // The first dispatch runs the handler, which consumes the back.
    back.dispatch();
    // Deleting the owner removes its handler. The second dispatch then finds no handler and runs
    // the default, so calls stays 1.
    delete owner;
    bool ranDefault = false;
    back.defaultAction = [&] { ranDefault = true; };
    back.dispatch();
    QCOMPARE(calls, 1);
    QVERIFY(ranDefault);
}

void TestNavigation::overlayTakesEveryTap()
{
    QWidget screen;
    screen.resize(300, 200);
    auto *button = new QPushButton(QStringLiteral("Connexion"), &screen);
    button->setGeometry(50, 50, 200, 60);
    auto *overlay = new LoadingOverlay(&screen);
    QSignalSpy clicks(button, &QPushButton::clicked);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    overlay->setActive(true);
    // Once active, the overlay fills the whole of its parent.
    QCOMPARE(overlay->geometry(), screen.rect());
    // childAt at the button's centre returns the overlay lying on top, so the click lands on the
    // overlay, not the button.
    QTest::mouseClick(screen.childAt(button->geometry().center()), Qt::LeftButton);
    // Space sent to whichever widget has focus presses no button either.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(clicks.count(), 0);
    screen.resize(500, 400);
    // The overlay follows the parent's new size, which may happen only after events are processed,
    // hence the QTRY.
    QTRY_COMPARE(overlay->geometry(), screen.rect());
    overlay->setActive(false);
    // Once inactive, the overlay lets the button receive the click.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

// While the indicator turns, what the layer covers is painted again only
// around the indicator, not over the whole layer.
void TestNavigation::overlayTurnPaintsOnlyItsIndicator()
{
    PaintedParts screen;
    screen.resize(600, 400);
    auto *overlay = new LoadingOverlay(&screen);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    overlay->setActive(true);
    // The layer's own first paint covers it all; then the turns.
    const auto aTurn = [&screen] {
        for (const QRect &part : std::as_const(screen.painted)) {
            if (part != screen.rect())
                return part;
        }
        return QRect();
    };
    QTRY_VERIFY(!aTurn().isNull());
    const QRect turned = aTurn();
    // The repaint must contain the screen's centre and fit within 50 by 50 px. On failure the
    // message prints its size and position.
    QVERIFY2(turned.contains(screen.rect().center()) && turned.width() <= 50 && turned.height() <= 50,
             qPrintable(QStringLiteral("%1x%2 at %3,%4").arg(turned.width()).arg(turned.height()).arg(turned.x()).arg(turned.y())));
    overlay->setActive(false);
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"

// The main screen in a real window: what the pointer and the keyboard meet.
// The menu buttons of the app bar and of the drawer lose their highlight once
// their menu has closed, a list section entered from the calendar has the
// cursor in its search field, and a drawer without a support contact shows
// nothing that takes the focus there.

#include "app/calendarApp.h"
#include "main_screen/mainFrame.h"
#include "mainScreenFixture.h"
#include "platform/appSettings.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace MainScreenFixture;

namespace {

// This one-row parameter answer is served at startup; openReady waits until the screen holds it as
// paramApp.
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00"}])";

} // namespace

// Each test function gets fresh scripted answers and a cleared common store from init, builds its
// own navigator through openReady, and has it deleted in cleanup.
class TestMainFrameFocus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void menuButtonLosesItsHighlight_data();
    void menuButtonLosesItsHighlight();
    void listSectionHasTheCursor_data();
    void listSectionHasTheCursor();
    void drawerWithoutSupportContact();

private:
    MainCalendar *openReady();
    void openDrawer(MainCalendar *screen);

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
};

void TestMainFrameFocus::initTestCase()
{
    // Any platform other than xcb fails initTestCase, and Qt Test then runs none of the test
    // functions, which grab the screen and drive the real pointer.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CalendarApp::applyApplicationSettings(); // the program's style and palette
    // The responder starts once; init registers the answers for each test function.
    QVERIFY(m_responder.start());
}

void TestMainFrameFocus::init()
{
    // Init sets the support contact text before every test function. drawerWithoutSupportContact
    // clears it for its own run only, because the next init sets it again.
    AppSettings s = AppSettings::instance();
    s.supportContactText = QStringLiteral("Soutien : 1 800 555-0199");
    AppSettings::setInstance(s);
    StartupAnswers answers;
    answers.session = "v~1~x~2~admin~NEWKEY";
    answers.param = kParamJson;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    // An empty array answers each list script, so a list section opens without waiting on data.
    for (const char *list : {"searchClient.php", "searchRace.php", "searchSoins.php", "searchAttente.php",
                             "searchModeleHoraire.php", "searchDepense.php", "getCaseHoraireRecu.php"})
        m_responder.answer(QString::fromLatin1(list), CannedAnswer::json("[]"));
    clearCommonStore();
    // The pointer starts in the top-left corner so that no button starts under it. The at-rest
    // picture in menuButtonLosesItsHighlight depends on this.
    QCursor::setPos(0, 0);
}

void TestMainFrameFocus::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

MainCalendar *TestMainFrameFocus::openReady()
{
    // openReady returns nullptr when the window cannot be made active, and every caller checks the
    // result with QVERIFY.
    m_nav = showNavigator(QSize(1200, 800));
    if (!ScreenFixture::showActive(m_nav))
        return nullptr;
    // The screen counts as ready once it has groomer names, parameters, and a first calendar load
    // that has ended.
    return openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [](const MainCalendarState &s) {
        return !s.employeeLists.names.isEmpty() && s.paramApp && !s.calendarLoadFlags.loading;
    });
}

void TestMainFrameFocus::openDrawer(MainCalendar *screen)
{
    // The drawer counts as open once its panel's x reaches 0.
    QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
    QTRY_COMPARE(screen->frame().drawer()->findChild<QWidget *>(QStringLiteral("drawerPanel"))->x(), 0);
}

void TestMainFrameFocus::menuButtonLosesItsHighlight_data()
{
    // Each row gives the objectName of a tool button that has a menu, and whether the drawer must
    // be opened first to reach it.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inDrawer");
    QTest::newRow("the account button") << "groomerMenuButton" << false;
    QTest::newRow("the view menu's ⋮") << "viewMenuButton" << false;
    QTest::newRow("the drawer's ⋮") << "mapMenuButton" << true;
}

void TestMainFrameFocus::menuButtonLosesItsHighlight()
{
    QFETCH(QString, button);
    QFETCH(bool, inDrawer);
    MainCalendar *screen = openReady();
    QVERIFY(screen);
    if (inDrawer) {
        openDrawer(screen);
        // The map menu sits among the display options.
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("optionsTile")), Qt::LeftButton);
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("displayOptions"))->isVisible());
    }
    auto *menuButton = screen->findChild<QToolButton *>(button);
    QVERIFY(menuButton && menuButton->isVisible());
    QMenu *menu = menuButton->menu();
    QVERIFY(menu);
    // The button's picture is taken before its menu opens. After the menu closes and the pointer
    // leaves, a new grab must match it pixel for pixel.
    const QImage atRest = ScreenFixture::grabFromScreen(menuButton);
    // Its last item: a choice that changes nothing of the button itself.
    QAction *item = menu->actions().last();
    QVERIFY(ScreenFixture::chooseFromMenuWithPointer(menuButton, menu, item));
    // Hover drawing would change the grab, so this waits until the button no longer counts as
    // under the mouse.
    QTRY_VERIFY(!menuButton->underMouse());
    QCOMPARE(ScreenFixture::grabFromScreen(menuButton), atRest);
}

void TestMainFrameFocus::listSectionHasTheCursor_data()
{
    // The section number picks the button bottomItemN and is also the expected mainSectionIndex;
    // for example, 2 clicks bottomItem2 and expects index 2.
    QTest::addColumn<int>("section");
    QTest::newRow("Client") << 1;
    QTest::newRow("Race") << 2;
}

void TestMainFrameFocus::listSectionHasTheCursor()
{
    QFETCH(int, section);
    MainCalendar *screen = openReady();
    QVERIFY(screen);
    QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("bottomItem%1").arg(section)),
                      Qt::LeftButton);
    QTRY_COMPARE(screen->state().mainSectionIndex, section);
    QLineEdit *field = screen->frame().listSearchField(section, 0);
    QVERIFY(field && field->isVisible());
    // Focus can arrive after the section switch, so it is polled rather than checked once.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // Typing searches at once.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ro"));
    QCOMPARE(field->text(), QStringLiteral("Ro"));
}

void TestMainFrameFocus::drawerWithoutSupportContact()
{
    AppSettings s = AppSettings::instance();
    s.supportContactText.clear();
    AppSettings::setInstance(s);
    MainCalendar *screen = openReady();
    QVERIFY(screen);
    openDrawer(screen);
    auto *support = screen->findChild<QWidget *>(QStringLiteral("supportContact"));
    QVERIFY(support);
    // The support widget exists but is hidden when the contact text is empty.
    QVERIFY(!support->isVisible());
    // Tab never stops there.
    QWidget *panel = screen->frame().drawer()->findChild<QWidget *>(QStringLiteral("drawerPanel"));
    // Thirty Tab presses go to the focused widget, or to the panel when nothing has focus. The
    // focus must never land on the hidden support widget at any step.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : panel, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != support);
    }
}

QTEST_MAIN(TestMainFrameFocus)
#include "tst_mainFrameFocus.moc"

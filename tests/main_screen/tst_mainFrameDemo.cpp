// The main screen's frame against the stand-in program with its demo salon: the
// drawer over the demo calendar, and the drawer's display options. Saves the two
// screenshots into the build folder.
#include "main_screen/mainCalendar.h"
#include "main_screen/mainFrame.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "widgets/navigation.h"
#include "screenFixture.h"
#include "screenshot.h"
#include "standinFixture.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

class TestMainFrameDemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void drawerOverTheDemoCalendar();

private:
    void save(QWidget *window, const QString &name);

    QTemporaryDir m_dir;
    QProcess m_standin;
    QString m_key;
};

void TestMainFrameDemo::initTestCase()
{
    // A port of 0 means no free loopback port was found, and the test stops on the next check.
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    const QString db = m_dir.filePath(QStringLiteral("demo.db"));
    QVERIFY(startStandinProgram(m_standin, QStringLiteral(STANDIN_BINARY),
                                {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                                 QStringLiteral("--db"), db, QStringLiteral("--demo")},
                                20000));
    StandinStore store;
    QVERIFY(store.open(db));
    m_key = demoAccountKey(store);
    QVERIFY(!m_key.isEmpty());
    AppSettings settings = AppSettings::instance();
    settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    settings.supportContactText = QStringLiteral("Soutien : 1 800 555-0199");
    settings.supportPhoneNumber = QStringLiteral("18005550199");
    settings.productPagesBaseUrl = QStringLiteral("https://vostrel.test");
    AppSettings::setInstance(settings);
}

void TestMainFrameDemo::cleanupTestCase()
{
    m_standin.terminate();
    m_standin.waitForFinished(5000);
}

void TestMainFrameDemo::save(QWidget *window, const QString &name)
{
    saveScreenshot(window, QStringLiteral(VOSTREL_SCREENSHOT_DIR), name);
}

void TestMainFrameDemo::drawerOverTheDemoCalendar()
{
    Navigator nav;
    nav.resize(1280, 860);
    auto *screen = new MainCalendar(m_key);
    nav.push(screen);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    // The groomers, the parameters, the statuses and the version arrive, then the calendar.
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().employeeLists.names.isEmpty(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(screen->state().paramApp.has_value(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().statuses.isEmpty(), 15000);
    // The first calendar load ends.
    QVERIFY(QTest::qWaitFor([screen] {
        const CalendarLoadFlags &flags = screen->state().calendarLoadFlags;
        return !flags.overlay && !flags.loading;
    }, 15000));
    QVERIFY(screen->unreachableMessage().isEmpty());
    QTest::qWait(300); // a screenshot only: the texts' layout has run its slices
    save(&nav, QStringLiteral("mainScreenDemo.png"));

    screen->frame().openDrawer();
    QVERIFY(screen->frame().isDrawerOpen());
    QWidget *panel = screen->frame().drawer()->findChild<QWidget *>(QStringLiteral("drawerPanel"));
    QVERIFY(panel);
    // This polls until the panel's x reaches 0, its open position, so the screenshot shows the
    // drawer fully open.
    QTRY_COMPARE(panel->x(), 0);
    QTest::qWait(350); // the badges slide in
    save(&nav, QStringLiteral("mainScreenDrawer.png"));

    auto *options = screen->frame().drawer()->findChild<QAbstractButton *>(QStringLiteral("optionsTile"));
    QVERIFY(options);
    // The click sets displayOptionsOpen at once, so a plain check follows, while the box's
    // visibility is polled.
    QTest::mouseClick(options, Qt::LeftButton);
    QVERIFY(screen->state().displayOptionsOpen);
    QWidget *box = screen->frame().drawer()->findChild<QWidget *>(QStringLiteral("displayOptions"));
    QTRY_VERIFY(box->isVisible());
    // The options in view.
    auto *scroll = screen->frame().drawer()->findChild<QScrollArea *>();
    QVERIFY(scroll);
    ScreenFixture::settleWindow(&nav); // the box laid out in the scroll area
    // The scroll area scrolls until the map option is in view, with margins of 0 across and 8
    // down.
    scroll->ensureWidgetVisible(screen->frame().drawer()->findChild<QWidget *>(QStringLiteral("mapOption")), 0, 8);
    ScreenFixture::settleWindow(&nav);
    save(&nav, QStringLiteral("displayOptions.png"));
}

QTEST_MAIN(TestMainFrameDemo)
#include "tst_mainFrameDemo.moc"

// The start-up screen against the real local store and keychain (run-test.sh --keychain).
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "main_screen/mainCalendar.h"
#include "platform/localStore.h"
#include "platform/platform.h"
#include "platform/secretStore.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"
#include "scriptedResponder.h"
#include "storedAccount.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(PlatformKind)

namespace {

// The name of the entry under which the account key is stored, both through LocalStore and in the
// common QSettings file.
const QString kEntry = QStringLiteral("licenseKey");

// Writes the grab into a screenshots folder beside the binary's parent directory, creating the
// folder when needed. QVERIFY fails the calling test if the image cannot be saved.
void saveScreenshot(QWidget *widget, const QString &name)
{
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    QVERIFY(widget->grab().save(dir.absoluteFilePath(name)));
}

// Gives readable row names for the data tables; "?" is returned only for a value outside the five
// listed kinds.
const char *platformName(PlatformKind kind)
{
    switch (kind) {
    case PlatformKind::Windows: return "Windows";
    case PlatformKind::MacOS: return "macOS";
    case PlatformKind::Linux: return "Linux";
    case PlatformKind::Android: return "Android";
    case PlatformKind::IOS: return "iOS";
    }
    return "?";
}

// The five platforms, so that every data table built from this list runs each test once per
// platform.
const QList<PlatformKind> kAllPlatforms = {PlatformKind::Windows, PlatformKind::MacOS, PlatformKind::Linux,
                                           PlatformKind::Android, PlatformKind::IOS};

// Stores the key protected, as a sign-in does, and forgets this run's copy, as a
// new start of the program would.
void storeKeyForNextStart(const QString &key)
{
    // The write finishes asynchronously; the wait lets the next check see its outcome.
    AccountKeyStore::instance().write(key);
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    // The key must have reached the persistent store, not just the session; otherwise the next
    // start would find nothing.
    QVERIFY(!AccountKeyStore::instance().isSessionOnly());
    // Drops the in-memory copy, so the next WelcomePage has to read the key back from the store.
    AccountKeyStore::instance().resetSession();
}

// A navigator of 800 by 600 with a fresh WelcomePage as its only page, shown at once; the page
// starts its store read once the window is up.
struct Window
{
    Navigator nav;
    WelcomePage *welcome = nullptr;

    Window()
    {
        nav.resize(800, 600);
        welcome = new WelcomePage;
        nav.push(welcome);
        nav.show();
    }
};

} // namespace

class TestWelcomePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void noKeyOpensSignIn_data();
    void noKeyOpensSignIn();
    void backLeavesTheSignInScreenAlone_data();
    void backLeavesTheSignInScreenAlone();
    void storedKeyOpensMainScreen_data();
    void storedKeyOpensMainScreen();
    void unrecoverableKeyOpensSignIn_data();
    void unrecoverableKeyOpensSignIn();
    void plainKeyIsUsedAndMigrated_data();
    void plainKeyIsUsedAndMigrated();
    void macOSReadsAfterTheFirstFrame();
    void afterSignOutItLeadsToSignIn();
    void looksAsItShould();
};

void TestWelcomePage::init()
{
    // Every test starts with no stored account, so a key left by an earlier test cannot open the
    // main screen.
    QVERIFY(forgetStoredAccount());
}

void TestWelcomePage::cleanup()
{
    // Lets any store work started under this test's platform finish before the platform is reset
    // for the next test.
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    Platform::reset();
}

void TestWelcomePage::noKeyOpensSignIn_data()
{
    QTest::addColumn<PlatformKind>("platform");
    for (PlatformKind kind : kAllPlatforms)
        QTest::newRow(platformName(kind)) << kind;
}

void TestWelcomePage::noKeyOpensSignIn()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    Window w;
    // Polled, because reading the store and replacing the page both happen after the window shows.
    QTRY_VERIFY(qobject_cast<LoginPage *>(w.nav.top()));
    auto *login = qobject_cast<LoginPage *>(w.nav.top());
    QVERIFY(login->fromStart());
    // The sign-in screen takes the waiting page's place.
    QCOMPARE(w.nav.pages(), QList<Page *>{login});
    // The sign-in screen's own read of the store has ended: nothing else happens.
    bool read = false;
    // This read is queued behind the sign-in screen's own read, so once its callback runs, that
    // earlier read has ended too.
    AccountKeyStore::instance().read(nullptr, [&read](const AccountKeyRead &) { read = true; });
    QTRY_VERIFY(read);
    // No service request was started, so nothing further will change the stack.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QCOMPARE(w.nav.depth(), 1);
}

void TestWelcomePage::backLeavesTheSignInScreenAlone_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<bool>("afterSignOut");
    QTest::addColumn<int>("way");
    // Indexed by the "way" column: 0 is Escape, 1 is Alt+Left, 2 is the mouse back button. With
    // two platforms and two starts, that gives twelve rows.
    const char *ways[] = {"Escape", "Alt+Left", "mouse back button"};
    for (PlatformKind kind : {PlatformKind::Windows, PlatformKind::Linux}) {
        for (bool afterSignOut : {false, true}) {
            for (int way = 0; way < 3; ++way)
                QTest::addRow("%s, %s, %s", platformName(kind), afterSignOut ? "after sign-out" : "first start",
                              ways[way])
                    << kind << afterSignOut << way;
        }
    }
}

void TestWelcomePage::backLeavesTheSignInScreenAlone()
{
    QFETCH(PlatformKind, platform);
    QFETCH(bool, afterSignOut);
    QFETCH(int, way);
    Platform::setCurrent(platform);
    // With a stored key the start opens the main screen; logging out from there leads to the
    // sign-in screen this row tests.
    if (afterSignOut)
        storeKeyForNextStart(QStringLiteral("K-SESSION"));
    Window w;
    if (afterSignOut) {
        QTRY_VERIFY(qobject_cast<MainCalendar *>(w.nav.top()));
        qobject_cast<MainCalendar *>(w.nav.top())->logout();
    }
    QTRY_VERIFY(qobject_cast<LoginPage *>(w.nav.top()));
    // A QPointer turns null if the page is deleted, which the check after the back press relies
    // on.
    QPointer<LoginPage> login = qobject_cast<LoginPage *>(w.nav.top());
    // The window must be exposed and active before key and mouse events reach the focused field.
    QVERIFY(QTest::qWaitForWindowExposed(&w.nav));
    w.nav.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.nav));
    // The back gesture is sent from the email field, so a text field that has focus must not
    // swallow it or pass it on as a back action.
    QWidget *focus = login->emailField();
    focus->setFocus();
    if (way == 0)
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (way == 1)
        QTest::keyClick(focus, Qt::Key_Left, Qt::AltModifier);
    else
        QTest::mousePress(focus, Qt::BackButton);
    // Back does nothing: the sign-in screen is the only page, none is left beneath it.
    QCoreApplication::processEvents(); // what the back action posted has run
    QVERIFY(login && !login->isClosing());
    QCOMPARE(w.nav.pages(), QList<Page *>{login.data()});
    QVERIFY(login->isVisible());
    // Polled, since the replaced pages may be deleted later in the event loop rather than at once.
    QTRY_VERIFY(w.nav.findChildren<WelcomePage *>().isEmpty());
    QTRY_VERIFY(w.nav.findChildren<MainCalendar *>().isEmpty());
}

void TestWelcomePage::storedKeyOpensMainScreen_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QString>("key");
    // Only on Windows does the WelcomePage stay under the main screen; on every other platform the
    // main screen replaces it and the page is deleted.
    QTest::addColumn<bool>("staysBeneath");
    for (PlatformKind kind : kAllPlatforms) {
        const bool windows = kind == PlatformKind::Windows;
        QTest::addRow("%s, a key", platformName(kind)) << kind << QStringLiteral("4F2A-CLE") << windows;
        // An empty key still counts as a stored key and opens the main screen with that empty
        // value.
        QTest::addRow("%s, an empty key", platformName(kind)) << kind << QString() << windows;
    }
}

void TestWelcomePage::storedKeyOpensMainScreen()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QString, key);
    QFETCH(bool, staysBeneath);
    Platform::setCurrent(platform);
    storeKeyForNextStart(key);

    Window w;
    QPointer<WelcomePage> welcome = w.welcome;
    QTRY_VERIFY(qobject_cast<MainCalendar *>(w.nav.top()));
    auto *main = qobject_cast<MainCalendar *>(w.nav.top());
    QCOMPARE(main->accountKey(), key);
    if (staysBeneath) {
        QCOMPARE(w.nav.pages(), (QList<Page *>{welcome.data(), main}));
    } else {
        QCOMPARE(w.nav.pages(), QList<Page *>{main});
        // Polled, because the replaced page is deleted after it leaves the stack.
        QTRY_VERIFY(welcome.isNull());
    }
}

void TestWelcomePage::unrecoverableKeyOpensSignIn_data()
{
    QTest::addColumn<PlatformKind>("platform");
    // windowsFile is used only on Windows, as the raw content of its store file; commonValue is
    // used on the other platforms, as the entry's value in the common QSettings file.
    QTest::addColumn<QByteArray>("windowsFile");
    QTest::addColumn<QVariant>("commonValue");
    QTest::newRow("Windows: store cannot be read") << PlatformKind::Windows << QByteArray("{\"licenseKey\"") << QVariant();
    QTest::newRow("Windows: not a text") << PlatformKind::Windows << QByteArray(R"({"licenseKey": 42})") << QVariant();
    QTest::newRow("Windows: another user's key")
        << PlatformKind::Windows << QByteArray(R"({"licenseKey": "protected:dpapi:AQAAANCMnd8BFdERjHoAwE"})")
        << QVariant();
    QTest::newRow("Linux: not a text") << PlatformKind::Linux << QByteArray()
                                       << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    QTest::newRow("Linux: keychain entry gone")
        << PlatformKind::Linux << QByteArray() << QVariant(QStringLiteral("protected:keychain:licenseKey"));
}

void TestWelcomePage::unrecoverableKeyOpensSignIn()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QByteArray, windowsFile);
    QFETCH(QVariant, commonValue);
    Platform::setCurrent(platform);
    if (platform == PlatformKind::Windows) {
        // Creating the store through LocalStore first and then truncating the file leaves exactly
        // the row's bytes in it.
        QVERIFY(LocalStore::writeText(QStringLiteral("x"), QStringLiteral("x")));
        QFile file(LocalStore::windowsStorePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(windowsFile);
    } else {
        // The temporary QSettings writes the value and is destroyed before the window starts, so
        // the read sees it.
        QSettings(LocalStore::commonStorePath(), QSettings::NativeFormat).setValue(kEntry, commonValue);
    }
    Window w;
    QTRY_VERIFY(qobject_cast<LoginPage *>(w.nav.top()));
    // Depth 1: the sign-in screen took the welcome page's place instead of opening above it.
    QCOMPARE(w.nav.depth(), 1);
}

void TestWelcomePage::plainKeyIsUsedAndMigrated_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::newRow("Windows") << PlatformKind::Windows;
    QTest::newRow("Linux") << PlatformKind::Linux;
}

void TestWelcomePage::plainKeyIsUsedAndMigrated()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    // A key written in plain form, as stored before keys were protected.
    QVERIFY(LocalStore::writeText(kEntry, QStringLiteral("CLE-EN-CLAIR-77")));
    {
        Window w;
        QTRY_VERIFY(qobject_cast<MainCalendar *>(w.nav.top()));
        QCOMPARE(qobject_cast<MainCalendar *>(w.nav.top())->accountKey(), QStringLiteral("CLE-EN-CLAIR-77"));
    }
    // The key is rewritten in protected form asynchronously, so the file checks wait for that work
    // first.
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    const QString file = platform == PlatformKind::Windows ? LocalStore::windowsStorePath()
                                                           : LocalStore::commonStorePath();
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The plain key must no longer appear anywhere in the raw file.
    QVERIFY(!stored.readAll().contains("CLE-EN-CLAIR-77"));
    QVERIFY(SecretProtection::isProtectedForm(LocalStore::readText(kEntry).value));

    // The next start opens the main screen with the same key.
    AccountKeyStore::instance().resetSession();
    Window again;
    QTRY_VERIFY(qobject_cast<MainCalendar *>(again.nav.top()));
    QCOMPARE(qobject_cast<MainCalendar *>(again.nav.top())->accountKey(), QStringLiteral("CLE-EN-CLAIR-77"));
}

void TestWelcomePage::macOSReadsAfterTheFirstFrame()
{
    Platform::setCurrent(PlatformKind::MacOS);
    Navigator nav;
    nav.resize(800, 600);
    auto *welcome = new WelcomePage;
    // The spy is attached before the push, so a read that happens at any point is counted.
    QSignalSpy read(welcome, &WelcomePage::storeRead);
    nav.push(welcome);
    // Not drawn yet: nothing is read, however long the events run: the events
    // waiting, and a timer's turn after them, have run.
    bool turned = false;
    // A zero-delay timer fires only after the events already queued have run, so its flag shows
    // the loop has turned without the page being drawn.
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    QVERIFY(!welcome->hasReadStore());
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    // Exposed but still unread: the read on macOS waits a further pause after the first frame.
    QVERIFY(!welcome->hasReadStore()); // the pause after the first frame
    QCOMPARE(read.count(), 0);
    // Once read, the page gives way to the sign-in screen.
    QTRY_COMPARE(read.count(), 1);
    QTRY_VERIFY(qobject_cast<LoginPage *>(nav.top()));
}

void TestWelcomePage::afterSignOutItLeadsToSignIn()
{
    Platform::setCurrent(PlatformKind::Linux);
    storeKeyForNextStart(QStringLiteral("K-SESSION"));
    Window w;
    QTRY_VERIFY(qobject_cast<MainCalendar *>(w.nav.top()));
    // Sign-out: the key goes, the start-up screen opens above the main screen.
    AccountKeyStore::instance().remove();
    auto *again = new WelcomePage;
    w.nav.push(again);
    QTRY_VERIFY(qobject_cast<LoginPage *>(w.nav.top()));
    // The sign-in screen is then the only page.
    QCOMPARE(w.nav.depth(), 1);
}

void TestWelcomePage::looksAsItShould()
{
    Platform::setCurrent(PlatformKind::MacOS); // the pause leaves time to look at it
    Navigator nav;
    nav.resize(800, 600);
    auto *welcome = new WelcomePage;
    nav.push(welcome);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    auto *text = welcome->findChild<QLabel *>(QStringLiteral("waitingText"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("Vostrel chargement en cours ..."));
    QCOMPARE(text->font().pixelSize(), 25);
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    auto *overlay = welcome->findChild<LoadingOverlay *>();
    QVERIFY(overlay && overlay->isActive());
    // The overlay covers the whole page, so every tap lands on it.
    QCOMPARE(overlay->geometry(), welcome->rect());
    saveScreenshot(&nav, QStringLiteral("welcomePage.png"));
    // Beneath the overlay, the page's own colour.
    overlay->hide();
    QCOMPARE(welcome->grab().toImage().pixelColor(5, 5), QColor(0x94, 0x0c, 0x4b));
    // The overlay is made active again before the tap, so the click is tested against the overlay,
    // not the bare page.
    overlay->setActive(true);
    // Taps do nothing.
    QTest::mouseClick(welcome, Qt::LeftButton, {}, welcome->rect().center());
    // The tap in the centre leaves the welcome page on top.
    QCOMPARE(nav.top(), welcome);
}

QTEST_MAIN(TestWelcomePage)
#include "tst_welcomePage.moc"

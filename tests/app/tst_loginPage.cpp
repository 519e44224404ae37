// The sign-in screen against the scripted responder, with the real local store and
// keychain (run-test.sh --keychain).
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "main_screen/mainCalendar.h"
#include "platform/appSettings.h"
#include "platform/localStore.h"
#include "platform/platform.h"
#include "platform/secretStore.h"
#include "platform/urlLauncher.h"
#include "service/serviceClient.h"
#include "widgets/dialogs.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "storedAccount.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <qt6keychain/keychain.h>

// Registering these two types lets them serve as data columns, since QTest::addColumn and QFETCH
// only accept types known to the meta-type system.
Q_DECLARE_METATYPE(PlatformKind)
Q_DECLARE_METATYPE(CannedAnswer)

namespace {

// The service script that every sign-in request must target; answers are scripted under this name,
// and each recorded request's script is compared with it.
const QString kScript = QStringLiteral("validateLicenseKeyAndOptions.php");
// The same name is used for the local store lookup (LocalStore::readText) and as the keychain key
// in keychainEntry, so both places can be checked for a stored key.
const QString kEntry = QStringLiteral("licenseKey");

// On failure, QVERIFY inside a void helper only returns from the helper: the test is marked
// failed, but the caller keeps running. mkpath creates the folder beside the application
// directory's parent if it is missing.
void saveScreenshot(QWidget *widget, const QString &name)
{
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    QVERIFY(widget->grab().save(dir.absoluteFilePath(name)));
}

// Types any text, accented letters included, as key events.
void typeText(QWidget *widget, const QString &text)
{
    // Each UTF-16 unit becomes one key event carrying Key_unknown plus its text, so letters with
    // no key code, such as É or é, still reach the field through the event text.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Reads the keychain synchronously: the spy blocks for up to 15 s until the job finishes.
// Auto-delete is off because the job lives on the stack and must not delete itself. Any job error,
// including a missing entry, gives nullopt.
std::optional<QString> keychainEntry()
{
    QKeychain::ReadPasswordJob job(QStringLiteral("Vostrel"));
    job.setAutoDelete(false);
    job.setKey(kEntry);
    QSignalSpy done(&job, &QKeychain::Job::finished);
    job.start();
    done.wait(15000);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

QByteArray storeFileBytes()
{
    // Reads the store file that the current platform kind selects. A file that cannot be opened
    // gives empty bytes, so a positive contains() check then fails while a negative one passes.
    QFile file(Platform::isWindows() ? LocalStore::windowsStorePath() : LocalStore::commonStorePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gathers the text of every label named "dialogMessage", dialog by dialog in the order openDialogs
// returns them, so a comparison also checks how many alerts are open.
QStringList dialogMessages(const QWidget *window)
{
    QStringList texts;
    for (OverlayDialog *dialog : OverlayDialog::openDialogs(window)) {
        for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("dialogMessage")))
            texts.append(label->text());
    }
    return texts;
}

// The messages of the open alerts that wait for "OK" and are on the screen.
using ScreenFixture::failureAlertTexts;


// The program's start: the start-up screen finds no key and opens the sign-in screen.
struct StartedWindow
{
    // Owns the stack of pages; it is destroyed with the fixture, and every page still on it goes
    // with it.
    Navigator nav;
    // QPointer turns null once the page is deleted; success() relies on this to see that the
    // start-up screen went away.
    QPointer<WelcomePage> welcome;
    QPointer<LoginPage> login;

    // The start-up page is pushed as the only page. With no stored key (init clears it), that page
    // opens the sign-in screen on its own.
    explicit StartedWindow(QSize size = {1280, 800})
    {
        nav.resize(size);
        welcome = new WelcomePage;
        nav.push(welcome);
        nav.show();
    }

    // Polls for up to 10 s until a LoginPage is on top, then waits for the window to be exposed,
    // so that geometry, grabs and clicks act on a laid-out, visible page.
    bool waitForLogin()
    {
        if (!QTest::qWaitFor([this] { return qobject_cast<LoginPage *>(nav.top()) != nullptr; }, 10000))
            return false;
        login = qobject_cast<LoginPage *>(nav.top());
        return QTest::qWaitForWindowExposed(&nav);
    }
};

} // namespace

// QtTest runs init and cleanup around each test slot and calls each test once per row of its
// matching _data slot.
class TestLoginPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void looksAsItShould();
    void fieldsAreSentInOrderAndAsTyped_data();
    void fieldsAreSentInOrderAndAsTyped();
    void enterSignsIn();
    void refusal_data();
    void refusal();
    void success_data();
    void success();
    void successStoresTheKeyProtectedForTheNextStart_data();
    void successStoresTheKeyProtectedForTheNextStart();
    void answerWithoutKeyLeavesTheScreenUsable_data();
    void answerWithoutKeyLeavesTheScreenUsable();
    void noAnswerLeavesTheScreenUsable_data();
    void noAnswerLeavesTheScreenUsable();
    void overlayBlocksASecondSignIn();
    void storedKeyForwardsOnlyFromStart_data();
    void storedKeyForwardsOnlyFromStart();
    void privacyLinkOpensTheTermsPage();
    void privacyLinkThatCannotOpen();
    void passwordCannotBeCopiedOrCut();

private:
    // Created in init for each test function, parented to the test object, and deleted explicitly
    // in cleanup so that its server stops before the next test.
    ScriptedResponder *m_responder = nullptr;
    // Reset in init and installed as the URL launcher, so the privacy-link tests can read the
    // launched URLs and can make launching fail.
    RecordingUrlLauncher m_launcher;
};

// Fails the whole run at once if no session bus address is set, as the message says, before any
// test touches the keychain.
void TestLoginPage::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
             "this test runs inside its own session bus (run-test.sh --keychain)");
}

// Clearing the stored account first makes every test start with no key, so the start-up screen
// always leads to sign-in. The pages base URL is set here because termsUrl is built from it.
void TestLoginPage::init()
{
    QVERIFY(forgetStoredAccount());

    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    AppSettings settings = AppSettings::instance();
    settings.productPagesBaseUrl = QStringLiteral("https://pages.example.com/vostrel");
    AppSettings::setInstance(settings);
    // Assigning a fresh launcher clears the URLs recorded by the previous test and its
    // answerCanLaunch setting.
    m_launcher = RecordingUrlLauncher();
    UrlLauncher::setInstance(&m_launcher);
}

// Waits for the key store's queued work before anything is torn down, so a write begun in one test
// cannot land in the next. Platform::reset undoes any setCurrent made by the test.
void TestLoginPage::cleanup()
{
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    UrlLauncher::setInstance(nullptr);
    delete m_responder;
    m_responder = nullptr;
    Platform::reset();
}

void TestLoginPage::looksAsItShould()
{
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    LoginPage *login = w.login;
    // True because the page was reached through the start-up screen, not after a refused session.
    QVERIFY(login->fromStart());
    QCOMPARE(w.nav.pages(), QList<Page *>{login}); // the only page: back leads nowhere

    // The splash label has a pixmap and no text, so skipping empty texts leaves only the two field
    // captions, in child order.
    QStringList labels;
    for (QLabel *label : login->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            labels.append(label->text());
    }
    QCOMPARE(labels, (QStringList{QStringLiteral("courriel"), QStringLiteral("mot de passe")}));
    for (QLabel *label : login->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        QCOMPARE(label->font().pixelSize(), 15);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    auto *splash = login->findChild<QLabel *>(QStringLiteral("splash"));
    QVERIFY(splash);
    QVERIFY(!splash->pixmap().isNull());
    QCOMPARE(splash->height(), 200);

    QCOMPARE(login->emailField()->echoMode(), QLineEdit::Normal);
    QVERIFY(login->emailField()->inputMethodHints() & Qt::ImhEmailCharactersOnly);
    QCOMPARE(login->passwordField()->echoMode(), QLineEdit::Password);
    // Password echo mode shows one bullet per character: "abc" shows as three bullets. The field
    // is cleared afterwards so later checks see an empty form.
    login->passwordField()->setText(QStringLiteral("abc"));
    QCOMPARE(login->passwordField()->displayText(), QStringLiteral("•••"));
    login->passwordField()->clear();

    QCOMPARE(login->privacyLink()->text(), QStringLiteral("Politiques de confidentialités"));
    QCOMPARE(login->privacyLink()->font().pixelSize(), 13);
    QVERIFY(login->privacyLink()->font().underline());
    // Right-aligned: its right edge is the fields' right edge.
    const QWidget *column = login->emailField()->parentWidget();
    // geometry().right() is inclusive on both widgets, so equal values mean the two right edges
    // line up exactly.
    QCOMPARE(login->privacyLink()->geometry().right(), login->emailField()->geometry().right());

    // Everything fits: no scroll bar once the page has its size.
    auto *scroll = login->findChild<QScrollArea *>();
    // QTRY lets the layout settle after show before checking that the scroll bar is hidden.
    QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
    QPushButton *button = login->connexionButton();
    QCOMPARE(button->text(), QStringLiteral("Connexion"));
    QCOMPARE(button->font().pixelSize(), 20);
    QCOMPARE(button->width(), login->emailField()->width()); // the whole column
    QCOMPARE(login->emailField()->geometry().left(), 20);
    for (QLabel *label : login->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            QCOMPARE(label->geometry().left(), 20);
    }
    // right() is inclusive, so width minus right minus 1 is the free space after the field; it
    // must match the 20-pixel left margin.
    QCOMPARE(column->width() - login->emailField()->geometry().right() - 1, 20);
    // 5.5 % of the height, then 20, between the link and the button.
    const int gap = button->geometry().top() - login->privacyLink()->geometry().bottom() - 1;
    QCOMPARE(gap, qRound(login->height() * 0.055) + 20);

    const QImage image = login->grab().toImage();
    // The pixel at (3,3) is page background, away from any widget.
    QCOMPARE(image.pixelColor(3, 3), QColor(0x94, 0x00, 0x4a));
    const QPoint left = button->mapTo(login, QPoint(3, button->height() / 2));
    const QPoint right = button->mapTo(login, QPoint(button->width() - 4, button->height() / 2));
    // The button's green channel differs between its left and right ends; the tolerance of 6
    // allows for rendering and scaling differences.
    QVERIFY(qAbs(image.pixelColor(left).green() - 0xc9) <= 6);
    QVERIFY(qAbs(image.pixelColor(right).green() - 0x96) <= 6);
    saveScreenshot(&w.nav, QStringLiteral("loginPage.png"));

    // A narrow size checks that the layout still works; QTRY waits for the resize to reach the
    // page.
    w.nav.resize(420, 760);
    QTRY_COMPARE(w.login->width(), 420);
    saveScreenshot(&w.nav, QStringLiteral("loginPage-narrow.png"));
}

void TestLoginPage::fieldsAreSentInOrderAndAsTyped_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("demo") << QStringLiteral("demo@vostrel.test") << QStringLiteral("demo")
                          << QByteArray("license=&username=demo%40vostrel.test&password=demo");
    QTest::newRow("symbols and accents reach the service intact")
        << QStringLiteral("Émile@salon.ca") << QStringLiteral("+ & = é %")
        << QByteArray("license=&username=%C3%89mile%40salon.ca&password=%2B%20%26%20%3D%20%C3%A9%20%25");
    QTest::newRow("blanks are not trimmed")
        << QStringLiteral("  demo@vostrel.test ") << QStringLiteral(" mot ")
        << QByteArray("license=&username=%20%20demo%40vostrel.test%20&password=%20mot%20");
    QTest::newRow("empty fields are sent empty") << QString() << QString()
                                                 << QByteArray("license=&username=&password=");
}

void TestLoginPage::fieldsAreSentInOrderAndAsTyped()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QByteArray, body);
    // An "error" answer ends in a refusal, so the screen stays put and the test only has to look
    // at the request.
    m_responder->answer(kScript, CannedAnswer::text("error"));
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    typeText(w.login->emailField(), email);
    typeText(w.login->passwordField(), password);
    // Password echo mode changes only what is displayed; text() still holds exactly what was
    // typed.
    QCOMPARE(w.login->passwordField()->text(), password);
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    QVERIFY(m_responder->waitForRequests(1));
    const RecordedRequest request = m_responder->requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.script, kScript);
    QCOMPARE(request.fieldNames(),
             (QStringList{QStringLiteral("license"), QStringLiteral("username"), QStringLiteral("password")}));
    QCOMPARE(request.rawBody, body);
    QCOMPARE(request.field(QStringLiteral("license")), QString());
    QCOMPARE(request.field(QStringLiteral("username")), email);
    QCOMPARE(request.field(QStringLiteral("password")), password);
    // Waits until the reply has been handled, so the window is not destroyed while a request is
    // still in flight.
    QTRY_VERIFY(!w.login->isLoading());
}

void TestLoginPage::enterSignsIn()
{
    // The answer does not matter here; what counts is that Return in the password field sends a
    // request just as the button does.
    m_responder->answer(kScript, CannedAnswer::text("error"));
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    typeText(w.login->passwordField(), QStringLiteral("demo"));
    QTest::keyClick(w.login->passwordField(), Qt::Key_Return);
    QVERIFY(m_responder->waitForRequests(1));
}

void TestLoginPage::refusal_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");
    QTest::newRow("error") << QByteArray("error") << 200;
    QTest::newRow("error inside a longer text") << QByteArray("Fatal errors happened here") << 200;
    QTest::newRow("error beside six fields") << QByteArray("a~b~c~1~admin~KEY~error") << 200;
}

void TestLoginPage::refusal()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    m_responder->answer(kScript, CannedAnswer::text(answer, status));
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    typeText(w.login->emailField(), QStringLiteral("demo@vostrel.test"));
    typeText(w.login->passwordField(), QStringLiteral("faux"));
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    // Loading starts as soon as the button is clicked, before any answer arrives.
    QVERIFY(w.login->isLoading());
    QTRY_COMPARE(dialogMessages(&w.nav), QStringList{QStringLiteral("ÉCHEC D'AUTHENTIFICATION")});
    OverlayDialog *dialog = OverlayDialog::openDialogs(&w.nav).first();
    // With an empty title, the dialog creates no title label at all.
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))); // empty title
    QCOMPARE(dialog->buttons().size(), 1);
    QCOMPARE(dialog->buttons().first()->text(), QStringLiteral("Fermer"));
    QVERIFY(!w.login->isLoading());
    // Only the first row's screen is saved as a picture.
    if (QTest::currentDataTag() == QByteArray("error"))
        saveScreenshot(&w.nav, QStringLiteral("loginRefused.png"));
    // The fields keep what was typed; nothing is stored; the screen stays.
    QCOMPARE(w.login->emailField()->text(), QStringLiteral("demo@vostrel.test"));
    QCOMPARE(w.login->passwordField()->text(), QStringLiteral("faux"));
    QCOMPARE(w.nav.top(), w.login.data());
    // No key write was queued, and none reached the local store.
    QVERIFY(!AccountKeyStore::instance().hasPendingWork());
    QVERIFY(LocalStore::readText(kEntry).absent());
    // "Fermer" closes the alert, and another try goes out.
    QTest::mouseClick(dialog->buttons().first(), Qt::LeftButton);
    QTRY_VERIFY(OverlayDialog::openDialogs(&w.nav).isEmpty());
    // The second click must produce a second request, proving that the refusal left nothing
    // blocking the button.
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    QVERIFY(m_responder->waitForRequests(2));
}

void TestLoginPage::success_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");
    QTest::newRow("Linux") << PlatformKind::Linux << QByteArray("valide~1~x~12~admin~CLE-123") << 200 << "CLE-123";
    QTest::newRow("Windows") << PlatformKind::Windows << QByteArray("valide~1~x~12~admin~CLE-123") << 200
                             << "CLE-123";
    QTest::newRow("macOS") << PlatformKind::MacOS << QByteArray("valide~1~x~12~admin~CLE-123") << 200 << "CLE-123";
    QTest::newRow("field 5 of more") << PlatformKind::Linux << QByteArray("a~b~c~d~e~CLE~g~h") << 200 << "CLE";
    QTest::newRow("field 5 not trimmed") << PlatformKind::Linux << QByteArray("a~b~c~d~e~ CLE \n") << 200
                                         << " CLE \n";
    QTest::newRow("field 5 empty") << PlatformKind::Linux << QByteArray("a~b~c~d~e~") << 200 << "";
}

void TestLoginPage::success()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(QString, key);
    // The platform kind chosen here decides which store path is used.
    Platform::setCurrent(platform);
    m_responder->answer(kScript, CannedAnswer::text(answer, status));
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    typeText(w.login->emailField(), QStringLiteral("demo@vostrel.test"));
    typeText(w.login->passwordField(), QStringLiteral("demo"));
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    // The test first waits for the main screen; the key it was given is checked separately below.
    QTRY_VERIFY(qobject_cast<MainCalendar *>(w.nav.top()));
    auto *main = qobject_cast<MainCalendar *>(w.nav.top());
    // The key the main screen was opened with (its session check may answer
    // another one by now); the screen takes it in its first opening step.
    QTRY_COMPARE(main->globalLicenceKey(), key);
    // The sign-in screen closed itself; the start-up screen went when it opened.
    QCOMPARE(w.nav.pages(), QList<Page *>{main});
    // QPointer nulls both pages once they are deleted; deletion may come after they leave the
    // stack, hence QTRY.
    QTRY_VERIFY(w.login.isNull());
    QTRY_VERIFY(w.welcome.isNull());
    QVERIFY(OverlayDialog::openDialogs(&w.nav).isEmpty());
}

void TestLoginPage::successStoresTheKeyProtectedForTheNextStart_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::newRow("Windows store") << PlatformKind::Windows;
    QTest::newRow("common store") << PlatformKind::Linux;
}

void TestLoginPage::successStoresTheKeyProtectedForTheNextStart()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    const QString key = QStringLiteral("CLE-PROTEGEE-8841");
    // The key is sent as the sixth '~' field of a success answer.
    m_responder->answer(kScript, CannedAnswer::text("valide~1~x~12~admin~" + key.toUtf8()));
    {
        // The scope destroys the first window before the store is inspected, as if the program had
        // been closed.
        StartedWindow w;
        QVERIFY(w.waitForLogin());
        QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<MainCalendar *>(w.nav.top()));
    }
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    // Not session-only means the key was written to persistent storage, not kept only in memory.
    QVERIFY(!AccountKeyStore::instance().isSessionOnly());
    // The file holds a protected form, the keychain the key.
    const QByteArray file = storeFileBytes();
    // The file holds this reference text instead of the key, and the keychain under kEntry holds
    // the key itself.
    QVERIFY(file.contains("protected:keychain:licenseKey"));
    QVERIFY(!file.contains(key.toUtf8()));
    QCOMPARE(keychainEntry(), std::optional<QString>(key));
    // Neither the e-mail address nor the password is kept.
    QVERIFY(!file.contains("demo"));

    // The next start goes straight to the main screen.
    AccountKeyStore::instance().resetSession();
    StartedWindow again;
    QTRY_VERIFY(qobject_cast<MainCalendar *>(again.nav.top()));
    QCOMPARE(qobject_cast<MainCalendar *>(again.nav.top())->accountKey(), key);
}

void TestLoginPage::answerWithoutKeyLeavesTheScreenUsable_data()
{
    QTest::addColumn<CannedAnswer>("answer");
    QTest::addColumn<QString>("said");
    const QString unexpected = QStringLiteral("Réponse inattendue du service. Réessayez.");
    QTest::newRow("five fields") << CannedAnswer::text("a~b~c~d~e") << unexpected;
    QTest::newRow("empty answer") << CannedAnswer::text("") << unexpected;
    // A status other than 200 is said with its code and the service's text.
    QTest::newRow("not found page") << CannedAnswer::text("script inconnu", 404)
                                    << QStringLiteral("La connexion a échoué (code 404) : script inconnu");
    // Only the service's own answer can refuse the password or give the key.
    QTest::newRow("gateway error page holding error")
        << CannedAnswer::text("502 Bad Gateway: upstream error", 502)
        << QStringLiteral("La connexion a échoué (code 502) : 502 Bad Gateway: upstream error");
    QTest::newRow("unavailable") << CannedAnswer::text("Service Unavailable", 503)
                                 << QStringLiteral("La connexion a échoué (code 503) : Service Unavailable");
    QTest::newRow("error with a status 500") << CannedAnswer::text("error: courriel", 500)
                                             << QStringLiteral("La connexion a échoué (code 500) : error: courriel");
    QTest::newRow("a key with a status 500") << CannedAnswer::text("a~b~c~d~e~CLE", 500)
                                             << QStringLiteral("La connexion a échoué (code 500) : a~b~c~d~e~CLE");
    CannedAnswer badBytes = CannedAnswer::text("a~b~c~d~e~\xff\xfe");
    QTest::newRow("undecodable") << badBytes << unexpected;
}

void TestLoginPage::answerWithoutKeyLeavesTheScreenUsable()
{
    QFETCH(CannedAnswer, answer);
    QFETCH(QString, said);
    // Only the first request gets the row's answer; the later one gets a valid key, so the retry
    // at the end succeeds.
    m_responder->answerOnce(kScript, answer);
    m_responder->answer(kScript, CannedAnswer::text("a~b~c~d~e~CLE-ENSUITE"));
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.login->isLoading());
    // Said in an alert that waits for "OK".
    QCOMPARE(failureAlertTexts(&w.nav), QStringList{said});
    QCOMPARE(ScreenFixture::visibleToastTexts(&w.nav), QStringList{});
    OverlayDialog::openDialogs(&w.nav).last()->buttons().first()->click();
    // Checked right away, without QTRY, so the alert must close synchronously on the click.
    QVERIFY(OverlayDialog::openDialogs(&w.nav).isEmpty());
    QCOMPARE(w.nav.top(), w.login.data());
    // The loading overlay must be off, or it would keep swallowing clicks meant for the button.
    QVERIFY(!w.login->findChild<LoadingOverlay *>()->isActive());
    QVERIFY(!AccountKeyStore::instance().hasPendingWork());
    QVERIFY(LocalStore::readText(kEntry).absent());
    // Another try works.
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<MainCalendar *>(w.nav.top()));
    QCOMPARE(qobject_cast<MainCalendar *>(w.nav.top())->accountKey(), QStringLiteral("CLE-ENSUITE"));
}

void TestLoginPage::noAnswerLeavesTheScreenUsable_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("connection refused") << true << false;
    QTest::newRow("no answer within the time-out") << false << false;
    QTest::newRow("dropped after the request") << false << true;
}

// The three rows cover a refused connection, a request that is never answered, and a connection
// dropped after the request.
void TestLoginPage::noAnswerLeavesTheScreenUsable()
{
    QFETCH(bool, refused);
    QFETCH(bool, dropped);
    if (refused) {
        // Listening on port 0 gets a free port from the system; closing it leaves nothing
        // listening there, so connecting to it is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        AppSettings settings = AppSettings::instance();
        settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        AppSettings::setInstance(settings);
    } else {
        m_responder->useAsService(1);
        // The row's flags set exactly one of never (no reply at all) or cut (the connection is
        // dropped).
        CannedAnswer never;
        never.never = !dropped;
        never.cut = dropped;
        m_responder->answer(kScript, never);
    }
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    typeText(w.login->emailField(), QStringLiteral("demo@vostrel.test"));
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    QVERIFY(w.login->isLoading());
    // Up to 10 s, enough to cover the client's own time-out in the unanswered case.
    QTRY_VERIFY_WITH_TIMEOUT(!w.login->isLoading(), 10000);
    QCOMPARE(failureAlertTexts(&w.nav), QStringList{QString::fromUtf8(kNoAnswerText)});
    QCOMPARE(ScreenFixture::visibleToastTexts(&w.nav), QStringList{});
    QCOMPARE(w.nav.top(), w.login.data());
    QCOMPARE(w.login->emailField()->text(), QStringLiteral("demo@vostrel.test"));
    QVERIFY(LocalStore::readText(kEntry).absent());
    // The button must be usable again once the failure has been reported.
    QVERIFY(w.login->connexionButton()->isEnabled());
}

void TestLoginPage::overlayBlocksASecondSignIn()
{
    CannedAnswer slow = CannedAnswer::text("error");
    // The 300 ms delay keeps the first request pending while the second click and Return are
    // tried.
    slow.delayMs = 300;
    m_responder->answer(kScript, slow);
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    auto *overlay = w.login->findChild<LoadingOverlay *>();
    QVERIFY(overlay->isActive());
    // The overlay must cover the whole button area, so that clicks land on the overlay instead of
    // the button.
    QVERIFY(overlay->geometry().contains(
        QRect(w.login->connexionButton()->mapTo(w.login, QPoint(0, 0)), w.login->connexionButton()->size())));
    QTest::mouseClick(w.login->connexionButton(), Qt::LeftButton);
    QTest::keyClick(w.login->passwordField(), Qt::Key_Return);
    QTRY_VERIFY(!w.login->isLoading());
    // Exactly one request despite three attempts: the click and the Return sent while loading
    // produced nothing.
    QCOMPARE(m_responder->requests.size(), 1);
}

void TestLoginPage::storedKeyForwardsOnlyFromStart_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<bool>("forwards");
    QTest::addColumn<bool>("staysBeneath");
    QTest::newRow("from start, Linux") << PlatformKind::Linux << true << true << false;
    QTest::newRow("from start, Windows") << PlatformKind::Windows << true << true << true;
    QTest::newRow("after a refused session, Linux") << PlatformKind::Linux << false << false << false;
    QTest::newRow("after a refused session, Windows") << PlatformKind::Windows << false << false << false;
}

void TestLoginPage::storedKeyForwardsOnlyFromStart()
{
    QFETCH(PlatformKind, platform);
    QFETCH(bool, fromStart);
    QFETCH(bool, forwards);
    QFETCH(bool, staysBeneath);
    Platform::setCurrent(platform);
    // The key is written and the write awaited, then the session is cleared, so the page must read
    // the key from storage.
    AccountKeyStore::instance().write(QStringLiteral("CLE-REFUSEE"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    AccountKeyStore::instance().resetSession();

    Navigator nav;
    nav.resize(800, 600);
    // A plain page sits under the sign-in page, so the depth checks can tell whether the sign-in
    // page was removed.
    auto *beneath = new Page;
    nav.push(beneath);
    QPointer<LoginPage> login = new LoginPage(fromStart);
    nav.push(login);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    if (forwards) {
        QTRY_VERIFY(qobject_cast<MainCalendar *>(nav.top()));
        QCOMPARE(qobject_cast<MainCalendar *>(nav.top())->accountKey(), QStringLiteral("CLE-REFUSEE"));
        QCOMPARE(nav.depth(), staysBeneath ? 3 : 2);
        // The page is gone, or closing, exactly when it does not stay beneath.
        QCOMPARE(login.isNull() || login->isClosing(), !staysBeneath);
    } else {
        // A read of the stored key asked now ends after any the page asked.
        bool read = false;
        // A null owner and a callback that only sets a flag are enough to learn when the store has
        // finished all earlier reads.
        AccountKeyStore::instance().read(nullptr, [&read](const AccountKeyRead &) { read = true; });
        QTRY_VERIFY(read);
        QCOMPARE(nav.top(), login.data());
        // A successful sign-in overwrites the refused key.
        m_responder->answer(kScript, CannedAnswer::text("valide~1~x~12~admin~CLE-NOUVELLE"));
        QTest::mouseClick(login->connexionButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<MainCalendar *>(nav.top()));
        QCOMPARE(qobject_cast<MainCalendar *>(nav.top())->accountKey(), QStringLiteral("CLE-NOUVELLE"));
        QVERIFY(AccountKeyStore::instance().waitForPendingWork());
        QCOMPARE(keychainEntry(), std::optional<QString>(QStringLiteral("CLE-NOUVELLE")));
    }
}

void TestLoginPage::privacyLinkOpensTheTermsPage()
{
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    // The terms URL is the pages base URL set in init, followed by "/terms.html".
    QCOMPARE(LoginPage::termsUrl(), QStringLiteral("https://pages.example.com/vostrel/terms.html"));
    QTest::mouseClick(w.login->privacyLink(), Qt::LeftButton);
    // Exactly one URL is launched, and the sign-in screen stays on top with no toast.
    QCOMPARE(m_launcher.launched, QList<QUrl>{QUrl(QStringLiteral("https://pages.example.com/vostrel/terms.html"))});
    QVERIFY(ScreenFixture::visibleToastTexts(&w.nav).isEmpty());
    QCOMPARE(w.nav.top(), w.login.data());
}

void TestLoginPage::privacyLinkThatCannotOpen()
{
    // The launcher reports that it cannot launch, so nothing is recorded and an alert is shown
    // instead.
    m_launcher.answerCanLaunch = false;
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    QTest::mouseClick(w.login->privacyLink(), Qt::LeftButton);
    QVERIFY(m_launcher.launched.isEmpty());
    QCOMPARE(failureAlertTexts(&w.nav),
             QStringList{QStringLiteral("Impossible d'ouvrir la page des politiques de confidentialité.")});
    QCOMPARE(ScreenFixture::visibleToastTexts(&w.nav), QStringList{});
}

void TestLoginPage::passwordCannotBeCopiedOrCut()
{
    StartedWindow w;
    QVERIFY(w.waitForLogin());
    QLineEdit *password = w.login->passwordField();
    QLineEdit *email = w.login->emailField();
    QClipboard *clipboard = QApplication::clipboard();

    password->setFocus();
    password->setText(QStringLiteral("secret"));
    password->selectAll();
    // The clipboard is seeded with a known value so that any copy or cut from the password field
    // would change it.
    clipboard->setText(QStringLiteral("avant"));
    QTest::keySequence(password, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), QStringLiteral("avant"));
    QTest::keySequence(password, QKeySequence::Cut);
    QCOMPARE(clipboard->text(), QStringLiteral("avant"));
    // The blocked cut must leave the password text as it was, and (below) keep the selection.
    QCOMPARE(password->text(), QStringLiteral("secret"));
    // Selecting and pasting work.
    QVERIFY(password->hasSelectedText());
    clipboard->setText(QStringLiteral("collé"));
    // Paste replaces the selected text, so "secret" becomes "collé".
    QTest::keySequence(password, QKeySequence::Paste);
    QCOMPARE(password->text(), QStringLiteral("collé"));

    // The e-mail field may be copied, cut and pasted.
    email->setFocus();
    email->setText(QStringLiteral("demo@vostrel.test"));
    email->selectAll();
    QTest::keySequence(email, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), QStringLiteral("demo@vostrel.test"));
    QTest::keySequence(email, QKeySequence::Cut);
    QCOMPARE(email->text(), QString());
    QTest::keySequence(email, QKeySequence::Paste);
    QCOMPARE(email->text(), QStringLiteral("demo@vostrel.test"));
}

// Builds the application object and runs every slot of TestLoginPage; the moc include supplies the
// meta-object the slots need.
QTEST_MAIN(TestLoginPage)
#include "tst_loginPage.moc"

// The application shell. Runs without a session bus: no keychain answers, so the
// notice of a key kept for this run only is tested here.
#include "app/calendarApp.h"
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "main_screen/mainCalendar.h"
#include "platform/localStore.h"
#include "platform/secretStore.h"
#include "widgets/dialogs.h"
#include "scriptedResponder.h"
#include "screenFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QStyle>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gathers the "dialogMessage" label texts of each overlay dialog open over `window`. An empty list
// means no dialog is showing, which the test waits for after dismissing the notice.
QStringList dialogMessages(const QWidget *window)
{
    QStringList texts;
    for (OverlayDialog *dialog : OverlayDialog::openDialogs(window)) {
        for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("dialogMessage")))
            texts.append(label->text());
    }
    return texts;
}

} // namespace

// Each test builds its own CalendarApp. init and cleanup keep the key store and the local store
// files from carrying state from one test to the next.
class TestCalendarApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void shellSettings();
    void frenchTextsOfQt();
    void homeIsTheStartUpScreen();
    void keyKeptForThisRunIsToldOnce();
};

// keyKeptForThisRunIsToldOnce expects no "licenseKey" in the local store, and the store's session
// state is reset here before each test.
void TestCalendarApp::init()
{
    AccountKeyStore::instance().resetSession();
    QFile::remove(LocalStore::commonStorePath());
    QFile::remove(LocalStore::windowsStorePath());
}

// Waits for the key store's pending work to end, so that init's reset does not run under a write
// that is still going.
void TestCalendarApp::cleanup()
{
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
}

void TestCalendarApp::shellSettings()
{
    CalendarApp app;
    QCOMPARE(app.window()->windowTitle(), QStringLiteral("Vostrel"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Vostrel"));
    QCOMPARE(QLocale().name(), QStringLiteral("fr_CA"));
    QCOMPARE(app.window()->locale().name(), QStringLiteral("fr_CA"));
    QCOMPARE(CalendarApp::kPrimaryColor, QColor(0x80, 0x00, 0x80));
    QCOMPARE(CalendarApp::kAccentColor, QColor(0x39, 0xC9, 0xBB));
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), CalendarApp::kPrimaryColor);
    // Fusion, under the program's own drawing of icon buttons.
    const auto *style = qobject_cast<const QProxyStyle *>(QApplication::style());
    // qobject_cast gives null when the style is not a proxy; the && keeps baseStyle() from being
    // called on null.
    QVERIFY(style && style->baseStyle());
    QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));
    QVERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(QApplication::font().families().contains(QStringLiteral("Roboto")));
}

void TestCalendarApp::frenchTextsOfQt()
{
    CalendarApp app;
    // The message names the package that provides Qt's French translation files, printed when the
    // file is missing.
    QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fr.qm")),
             "qt6-translations-l10n is installed");
    QVERIFY(CalendarApp::qtTranslationsLoaded());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Close"), QStringLiteral("Fermer"));
    // Applying the settings again installs nothing twice.
    CalendarApp::applyApplicationSettings();
    // The same translation still comes back after the settings are applied a second time.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
}

void TestCalendarApp::homeIsTheStartUpScreen()
{
    CalendarApp app;
    // The start-up screen is the only page at first.
    QCOMPARE(app.window()->depth(), 1);
    QVERIFY(qobject_cast<WelcomePage *>(app.window()->top()));
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    // No key: the sign-in screen in place of the start-up screen.
    QTRY_VERIFY(qobject_cast<LoginPage *>(app.window()->top()));
    QCOMPARE(app.window()->depth(), 1);
    QTRY_VERIFY(app.window()->top()->isVisible());
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    // Saves a picture of the sign-in screen in the screenshots folder; mkpath succeeds when the
    // folder already exists.
    QVERIFY(app.window()->grab().save(dir.absoluteFilePath(QStringLiteral("loginPage-app.png"))));
}

void TestCalendarApp::keyKeptForThisRunIsToldOnce()
{
    ScriptedResponder responder;
    QVERIFY(responder.start());
    responder.useAsService();
    // The validation answer is a "~"-separated text. Its last field, "CLE-SESSION", is the key
    // that the main screen is checked to carry.
    responder.answer(QStringLiteral("validateLicenseKeyAndOptions.php"),
                     CannedAnswer::text("valide~1~x~12~admin~CLE-SESSION"));
    CalendarApp app;
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QTRY_VERIFY(qobject_cast<LoginPage *>(app.window()->top()));
    QTest::mouseClick(qobject_cast<LoginPage *>(app.window()->top())->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<MainCalendar *>(app.window()->top()));
    QCOMPARE(qobject_cast<MainCalendar *>(app.window()->top())->accountKey(), QStringLiteral("CLE-SESSION"));
    // No keychain answers: the user is told why the next start will ask again.
    QTRY_COMPARE(dialogMessages(app.window()), QStringList{AccountKeyStore::sessionOnlyNotice()});
    // The notice must be on top, not hidden under the main screen.
    QVERIFY(ScreenFixture::isOnTop(OverlayDialog::openDialogs(app.window()).first()));
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    QVERIFY(app.window()->grab().save(dir.absoluteFilePath(QStringLiteral("sessionOnlyNotice.png"))));
    // Pressing the dialog's first button dismisses the notice.
    OverlayDialog::openDialogs(app.window()).first()->buttons().first()->click();
    QTRY_VERIFY(dialogMessages(app.window()).isEmpty());
    // Nothing was written; a second sign-in in this run is not told again.
    QVERIFY(LocalStore::readText(QStringLiteral("licenseKey")).absent());
    // The spy starts after the first notice, so it counts only what the second write emits.
    QSignalSpy told(&AccountKeyStore::instance(), &AccountKeyStore::keptForSessionOnly);
    AccountKeyStore::instance().write(QStringLiteral("CLE-2"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    // The write has ended as the first did, kept for this run, and said nothing.
    QVERIFY(AccountKeyStore::instance().isSessionOnly());
    // Zero signals and no new dialog: the notice is shown once per run.
    QCOMPARE(told.count(), 0);
    QVERIFY(dialogMessages(app.window()).isEmpty());
}

QTEST_MAIN(TestCalendarApp)
#include "tst_calendarApp.moc"

/*
 * Tests the launch helpers that build and open map, telephone, SMS and mailto links, launch web
 * addresses, open or share files and name files in the documents folder. init installs a
 * RecordingUrlLauncher and a RecordingShareSheet as the process-wide instances, so the helpers
 * record what they would open instead of opening it. cleanup removes them, deletes them and resets
 * Platform. Rows choose the platform with Platform::setCurrent, then read back the recorder's
 * asked list (addresses checked before launching), its launched list and the sheet's requests. The
 * fakes can be told to answer no to a check or a launch.
 */
#include "platform/documentsFolder.h"
#include "platform/platform.h"
#include "platform/shareSheet.h"
#include "platform/urlLauncher.h"
#include "utils/launchers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// Lets PlatformKind be a QTest data column and travel through QFETCH.
Q_DECLARE_METATYPE(PlatformKind)

namespace {
// Compares links by their percent-encoded text, so a row fails when the escaping differs even if
// the decoded addresses match.
QStringList encoded(const QList<QUrl> &urls)
{
    QStringList texts;
    for (const QUrl &url : urls)
        texts.append(QString::fromLatin1(url.toEncoded()));
    return texts;
}

const QString kAddress = QStringLiteral("123 rue Saint-Denis, Montréal");
// The address as one query value: each blank is %20, the comma %2C and the accented letter its two
// UTF-8 bytes.
const QString kAddressEncoded = QStringLiteral("123%20rue%20Saint-Denis%2C%20Montr%C3%A9al");
const QString kGoogle = QStringLiteral("https://www.google.com/maps/search/?api=1&query=") + kAddressEncoded;
const QString kWaze = QStringLiteral("https://waze.com/ul?q=") + kAddressEncoded;
const QString kApple = QStringLiteral("https://maps.apple.com/?q=") + kAddressEncoded;
} // namespace

class TestLaunchers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void routeByMapApp_data();
    void routeByMapApp();
    void routeFallsBackToGoogleMaps_data();
    void routeFallsBackToGoogleMaps();
    void routeAddressIsOneComponent();
    void storedMapApp_data();
    void storedMapApp();

    void telephoneAndSms_data();
    void telephoneAndSms();

    void mailto_data();
    void mailto();
    void mailtoAddressCannotAddRecipient_data();
    void mailtoAddressCannotAddRecipient();

    void launchUrl_data();
    void launchUrl();

    void openFileOpensTheFile();
    void shareFileOpensOrShares_data();
    void shareFileOpensOrShares();
    void shareFileNeverInventsAFile_data();
    void shareFileNeverInventsAFile();

    void documentsFolder();

private:
    // Owned by the test: created in init, deleted in cleanup, and null in between.
    RecordingUrlLauncher *m_launcher = nullptr;
    RecordingShareSheet *m_sheet = nullptr;
};

void TestLaunchers::init()
{
    // A fresh pair for each test function and data row, so no recorded list carries over from an
    // earlier one.
    m_launcher = new RecordingUrlLauncher;
    m_sheet = new RecordingShareSheet;
    UrlLauncher::setInstance(m_launcher);
    ShareSheet::setInstance(m_sheet);
}

void TestLaunchers::cleanup()
{
    // The instances are cleared before the objects are deleted, so the singletons never point at
    // freed recorders.
    UrlLauncher::setInstance(nullptr);
    ShareSheet::setInstance(nullptr);
    delete m_launcher;
    delete m_sheet;
    m_launcher = nullptr;
    m_sheet = nullptr;
    // Undoes Platform::setCurrent, so tests that set no platform start from the same default.
    Platform::reset();
}

void TestLaunchers::routeByMapApp_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QString>("mapApp");
    QTest::addColumn<QString>("link");
    QTest::newRow("stored default") << PlatformKind::Windows << "Google Maps" << kGoogle;
    // This spelling with a lower-case m also selects kGoogle.
    QTest::newRow("drawer's Google maps") << PlatformKind::Windows << "Google maps" << kGoogle;
    QTest::newRow("none") << PlatformKind::Linux << "" << kGoogle;
    QTest::newRow("Waze") << PlatformKind::Windows << "Waze" << kWaze;
    QTest::newRow("Apple map") << PlatformKind::MacOS << "Apple map" << kApple;
    // The map link follows the stored choice, not the platform: the kApple link is used on Windows
    // as well.
    QTest::newRow("Apple map on Windows") << PlatformKind::Windows << "Apple map" << kApple;
    // Names are matched exactly, case included: this row and the two below are unknown spellings
    // and fall to kGoogle, like the empty one.
    QTest::newRow("waze in other case") << PlatformKind::Android << "waze" << kGoogle;
    QTest::newRow("apple map in other case") << PlatformKind::IOS << "Apple Map" << kGoogle;
    QTest::newRow("Apple Maps") << PlatformKind::IOS << "Apple Maps" << kGoogle;
}

void TestLaunchers::routeByMapApp()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QString, mapApp);
    QFETCH(QString, link);
    Platform::setCurrent(platform);
    // directionLink only builds the text; showDirection must check exactly that link once and then
    // launch it.
    QCOMPARE(directionLink(kAddress, mapApp), link);
    showDirection(kAddress, mapApp);
    QCOMPARE(encoded(m_launcher->asked), QStringList{link});
    QCOMPARE(encoded(m_launcher->launched), QStringList{link});
}

void TestLaunchers::routeFallsBackToGoogleMaps_data()
{
    QTest::addColumn<QString>("mapApp");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("Apple map without a handler") << "Apple map" << kApple;
    QTest::newRow("Waze without a handler") << "Waze" << kWaze;
    QTest::newRow("Google Maps without a handler") << "Google Maps" << kGoogle;
}

// When the chosen link has no handler, showDirection still asks about it once and then launches
// kGoogle without asking again.
void TestLaunchers::routeFallsBackToGoogleMaps()
{
    QFETCH(QString, mapApp);
    QFETCH(QString, chosen);
    // No platform is set here, so the default current platform is used.
    m_launcher->answerCanLaunch = false;
    showDirection(kAddress, mapApp);
    QCOMPARE(encoded(m_launcher->asked), QStringList{chosen});
    QCOMPARE(encoded(m_launcher->launched), QStringList{kGoogle});
}

void TestLaunchers::routeAddressIsOneComponent()
{
    // Nothing in the address can add a query key or a fragment to the link.
    const QString address = QStringLiteral("5 rue A&query=ailleurs#x+y/z?");
    // The &, =, #, +, / and ? of the address are all percent-encoded inside the query value, so
    // the link keeps exactly two query items, api and query, has no fragment, and decodes back to
    // the typed address.
    showDirection(address, QStringLiteral("Google Maps"));
    QCOMPARE(m_launcher->launched.size(), 1);
    const QUrl url = m_launcher->launched.first();
    QCOMPARE(url.toEncoded(),
             QByteArray("https://www.google.com/maps/search/?api=1&query="
                        "5%20rue%20A%26query%3Dailleurs%23x%2By%2Fz%3F"));
    QVERIFY(!url.hasFragment());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), address);
}

void TestLaunchers::storedMapApp_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mapApp");
    QTest::newRow("nothing stored") << false << "" << "Google Maps";
    QTest::newRow("Waze") << true << "Waze" << "Waze";
    QTest::newRow("Apple map") << true << "Apple map" << "Apple map";
    QTest::newRow("drawer's Google maps") << true << "Google maps" << "Google maps";
}

void TestLaunchers::storedMapApp()
{
    QFETCH(bool, stored);
    QFETCH(QString, value);
    QFETCH(QString, mapApp);
    QStringList keys;
    // The leading :: reaches the free function that this slot's name hides. The reader lambda
    // records every key asked for and answers from the row.
    const QString result = ::storedMapApp([&](const QString &key) -> std::optional<QString> {
        keys.append(key);
        return stored ? std::optional<QString>(value) : std::nullopt;
    });
    QCOMPARE(result, mapApp);
    // Exactly one lookup, under the key mapApp. Nothing stored gives the first row's default; a
    // stored value is returned as stored, case included.
    QCOMPARE(keys, QStringList{QStringLiteral("mapApp")});
}

void TestLaunchers::telephoneAndSms_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("sms");

    // A comma and a line break in the body check the %2C and %0A escapes.
    const QString body = QStringLiteral("Bonjour Marie,\n");
    // On Windows and Linux both links are empty and the intents open nothing.
    QTest::newRow("Windows does nothing") << PlatformKind::Windows << "514 555-1234" << body << "" << "";
    QTest::newRow("Linux does nothing") << PlatformKind::Linux << "514 555-1234" << body << "" << "";
    // Android rewrites the number: the rows expect +1, a blank, then 3-3-4 digit groups with
    // dashes, whatever the typed blanks, parentheses or leading 1. The blank after +1 becomes %20
    // and the body is added as a body query value.
    QTest::newRow("Android blanks and dashes")
        << PlatformKind::Android << "514 555-1234" << QStringLiteral("Bonjour Marie")
        << "tel:+1%20514-555-1234" << "sms:+1%20514-555-1234?body=Bonjour%20Marie";
    QTest::newRow("Android parentheses")
        << PlatformKind::Android << "(514) 555-1234" << body
        << "tel:+1%20514-555-1234" << "sms:+1%20514-555-1234?body=Bonjour%20Marie%2C%0A";
    QTest::newRow("Android country digit")
        << PlatformKind::Android << "1 514 555 1234" << QStringLiteral("Salut")
        << "tel:+1%20514-555-1234" << "sms:+1%20514-555-1234?body=Salut";
    // Query characters in the body are escaped: # as %23, & as %26, = as %3D and $ as %24, so the
    // body cannot end early or add keys.
    QTest::newRow("Android body with & and #")
        << PlatformKind::Android << "5145551234" << QStringLiteral("Rendez-vous #2 & toilettage = 50 $")
        << "tel:+1%20514-555-1234"
        << "sms:+1%20514-555-1234?body=Rendez-vous%20%232%20%26%20toilettage%20%3D%2050%20%24";
    QTest::newRow("Android accented body")
        << PlatformKind::Android << "5145551234" << QStringLiteral("Éloïse est prête")
        << "tel:+1%20514-555-1234" << "sms:+1%20514-555-1234?body=%C3%89lo%C3%AFse%20est%20pr%C3%AAte";
    // On iOS and macOS the number is kept as typed, only percent-encoded, and no body is added to
    // the sms link.
    QTest::newRow("iOS phone unchanged")
        << PlatformKind::IOS << "+1 (514) 555-1234" << body
        << "tel:+1%20(514)%20555-1234" << "sms:+1%20(514)%20555-1234";
    QTest::newRow("macOS phone unchanged")
        << PlatformKind::MacOS << "514-555-1234" << body << "tel:514-555-1234" << "sms:514-555-1234";
    // A ? or # in the number is escaped, so it can start neither a query nor a fragment.
    QTest::newRow("iOS phone cannot start a query")
        << PlatformKind::IOS << "5145551234?body=x#y" << body
        << "tel:5145551234%3Fbody%3Dx%23y" << "sms:5145551234%3Fbody%3Dx%23y";
}

void TestLaunchers::telephoneAndSms()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QString, phone);
    QFETCH(QString, body);
    QFETCH(QString, tel);
    QFETCH(QString, sms);
    Platform::setCurrent(platform);

    QCOMPARE(telLink(phone), tel);
    QCOMPARE(smsLink(phone, body), sms);

    callIntent(phone);
    // An empty expected link means nothing may be launched at all.
    QCOMPARE(encoded(m_launcher->launched), tel.isEmpty() ? QStringList{} : QStringList{tel});
    // Cleared so the next check sees only the sms launch.
    m_launcher->launched.clear();
    smsIntent(phone, body);
    QCOMPARE(encoded(m_launcher->launched), sms.isEmpty() ? QStringList{} : QStringList{sms});
    // These links are opened without asking first.
    QVERIFY(m_launcher->asked.isEmpty());

    if (platform == PlatformKind::Android) {
        // Decoding the Android link's body value must give back the body exactly, accents and line
        // break included.
        const QUrl url = QUrl::fromEncoded(sms.toLatin1());
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    }
}

void TestLaunchers::mailto_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("link");
    // Both keys are always present; when empty they are written bare, with no equals sign.
    QTest::newRow("empty subject and body: both keys bare")
        << PlatformKind::Windows << "" << "" << "marie@example.ca" << "mailto:marie@example.ca?subject&body";
    // A blank in a value is written %20, never +.
    QTest::newRow("blank as %20, not +")
        << PlatformKind::Windows << "" << "Bonjour Marie" << "marie@example.ca"
        << "mailto:marie@example.ca?subject&body=Bonjour%20Marie";
    // Accents become UTF-8 escapes, and +, &, = and the line break are escaped, so the body stays
    // one value.
    QTest::newRow("line break, accent, plus and ampersand")
        << PlatformKind::Linux << "Reçu" << "Bonjour Zoé,\nA+B & C=D" << "marie@example.ca"
        << "mailto:marie@example.ca?subject=Re%C3%A7u&body=Bonjour%20Zo%C3%A9%2C%0AA%2BB%20%26%20C%3DD";
    // A plus inside the address is left as it is.
    QTest::newRow("address with a tag")
        << PlatformKind::Android << "" << "Salut" << "marie+chien@example.ca"
        << "mailto:marie+chien@example.ca?subject&body=Salut";
    // macOS and iOS build the same link as the other platforms.
    QTest::newRow("macOS") << PlatformKind::MacOS << "" << "" << "a@b.ca" << "mailto:a@b.ca?subject&body";
    QTest::newRow("iOS") << PlatformKind::IOS << "" << "" << "a@b.ca" << "mailto:a@b.ca?subject&body";
}

void TestLaunchers::mailto()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, address);
    QFETCH(QString, link);
    Platform::setCurrent(platform);
    QCOMPARE(mailtoLink(subject, body, address), link);
    mailtoMultiPlatform(subject, body, address);
    QCOMPARE(encoded(m_launcher->launched), QStringList{link});
    const QUrlQuery query(m_launcher->launched.first());
    // Skipped for an empty body, whose bare key holds no value to compare.
    if (!body.isEmpty())
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
}

void TestLaunchers::mailtoAddressCannotAddRecipient_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("link");
    // Characters that would open a query, join a header, add a recipient or start a fragment are
    // escaped in the address part; the @ is kept.
    QTest::newRow("bcc query") << "a@b.c?bcc=x@y.z" << "mailto:a@b.c%3Fbcc%3Dx@y.z?subject&body=Bonjour";
    QTest::newRow("cc after &") << "a@b.c&cc=x@y.z" << "mailto:a@b.c%26cc%3Dx@y.z?subject&body=Bonjour";
    QTest::newRow("second recipient") << "a@b.c,x@y.z" << "mailto:a@b.c%2Cx@y.z?subject&body=Bonjour";
    QTest::newRow("fragment") << "a@b.c#x" << "mailto:a@b.c%23x?subject&body=Bonjour";
}

void TestLaunchers::mailtoAddressCannotAddRecipient()
{
    QFETCH(QString, address);
    QFETCH(QString, link);
    mailtoMultiPlatform(QString(), QStringLiteral("Bonjour"), address);
    QCOMPARE(encoded(m_launcher->launched), QStringList{link});
    const QUrl url = m_launcher->launched.first();
    const QUrlQuery query(url);
    // Only subject and body remain as query items, and the decoded path is the address as given.
    QCOMPARE(query.queryItems().size(), 2);
    QVERIFY(!query.hasQueryItem(QStringLiteral("bcc")));
    QVERIFY(!query.hasQueryItem(QStringLiteral("cc")));
    QVERIFY(!url.hasFragment());
    QCOMPARE(url.path(QUrl::FullyDecoded), address);
}

void TestLaunchers::launchUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("canLaunch");
    QTest::addColumn<bool>("launches");
    QTest::addColumn<QString>("error");
    const QString page = QStringLiteral("https://pages.example.ca/download.html");
    // launchURL succeeds only when the check and the launch both say yes. Otherwise the error is
    // 'Could not launch ' followed by the address, and nothing shows as launched.
    QTest::newRow("opened") << page << true << true << "";
    QTest::newRow("no application") << page << false << true << "Could not launch " + page;
    QTest::newRow("launch refused") << page << true << false << "Could not launch " + page;
    // An empty address fails even with both answers yes, leaving the error text with its trailing
    // blank.
    QTest::newRow("not an address") << "" << true << true << "Could not launch ";
}

void TestLaunchers::launchUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, canLaunch);
    QFETCH(bool, launches);
    QFETCH(QString, error);
    Platform::setCurrent(PlatformKind::Windows);
    m_launcher->answerCanLaunch = canLaunch;
    m_launcher->answerLaunch = launches;
    const LaunchResult result = launchURL(url);
    QCOMPARE(result.ok, error.isEmpty());
    QCOMPARE(result.error, error);
    QCOMPARE(encoded(m_launcher->launched), error.isEmpty() ? QStringList{url} : QStringList{});
}

void TestLaunchers::openFileOpensTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reçu.html"));
    // openFile launches the local-file URL of the path; the file is never created here, so it does
    // not have to exist.
    openFile(path);
    QCOMPARE(m_launcher->launched, QList<QUrl>{QUrl::fromLocalFile(path)});
}

void TestLaunchers::shareFileOpensOrShares_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<bool>("shares");
    QTest::newRow("Windows opens") << PlatformKind::Windows << false;
    QTest::newRow("macOS opens") << PlatformKind::MacOS << false;
    QTest::newRow("Linux opens") << PlatformKind::Linux << false;
    QTest::newRow("Android shares") << PlatformKind::Android << true;
    QTest::newRow("iOS shares") << PlatformKind::IOS << true;
}

// Desktop platforms open the file with its local-file URL. Android and iOS send one share-sheet
// request of kind file, with the subject and the body as text, and the launcher stays unused.
void TestLaunchers::shareFileOpensOrShares()
{
    QFETCH(PlatformKind, platform);
    QFETCH(bool, shares);
    Platform::setCurrent(platform);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clients.csv"));
    QFile file(path);
    // The file must exist first, since shareFile refuses a missing path.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("nom;prenom\n");
    file.close();

    const QString subject = QStringLiteral("Export clients");
    const QString body = QStringLiteral("Fichier joint");
    const LaunchResult result = shareFile(path, subject, body);
    QVERIFY2(result.ok, qPrintable(result.error));
    if (shares) {
        QVERIFY(m_launcher->launched.isEmpty());
        QCOMPARE(m_sheet->requests.size(), 1);
        QCOMPARE(m_sheet->requests[0].path, path);
        QCOMPARE(m_sheet->requests[0].kind, QStringLiteral("file"));
        QCOMPARE(m_sheet->requests[0].subject, subject);
        QCOMPARE(m_sheet->requests[0].text, body);
    } else {
        QVERIFY(m_sheet->requests.isEmpty());
        QCOMPARE(m_launcher->launched, QList<QUrl>{QUrl::fromLocalFile(path)});
    }
    // The file is handed on as it was.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("nom;prenom\n"));
}

void TestLaunchers::shareFileNeverInventsAFile_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::newRow("Windows") << PlatformKind::Windows;
    QTest::newRow("Linux") << PlatformKind::Linux;
    QTest::newRow("Android") << PlatformKind::Android;
    QTest::newRow("iOS") << PlatformKind::IOS;
}

// A path whose folder is missing gives a failed result with an error text. It creates neither the
// file nor the folder, and neither launches nor shares anything.
void TestLaunchers::shareFileNeverInventsAFile()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent/export.csv"));
    const LaunchResult result = shareFile(path, QStringLiteral("s"), QStringLiteral("b"));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("absent"))));
    QVERIFY(m_launcher->launched.isEmpty());
    QVERIFY(m_sheet->requests.isEmpty());

    // A folder is not a file to share either.
    QVERIFY(!shareFile(dir.path(), QStringLiteral("s"), QStringLiteral("b")).ok);
}

void TestLaunchers::documentsFolder()
{
    // The test runs in a fresh HOME where the folder does not exist yet.
    const QString folder = localPath();
    // localPath must give a folder under the home folder that exists after the call, creating it
    // when missing.
    QVERIFY(!folder.isEmpty());
    QVERIFY(folder.startsWith(QDir::homePath()));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(documentsFilePath(QStringLiteral("recu.html")), QDir(folder).filePath(QStringLiteral("recu.html")));
    // documentsFilePath accepts a bare file name only: a parent step, a subfolder, .. alone or an
    // empty name all give an empty string.
    QCOMPARE(documentsFilePath(QStringLiteral("../recu.html")), QString());
    QCOMPARE(documentsFilePath(QStringLiteral("a/recu.html")), QString());
    QCOMPARE(documentsFilePath(QStringLiteral("..")), QString());
    QCOMPARE(documentsFilePath(QString()), QString());
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLaunchers)
#include "tst_launchers.moc"

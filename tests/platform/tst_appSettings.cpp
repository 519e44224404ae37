#include "platform/appSettings.h"
#include "platform/platform.h"

#include <QTemporaryDir>
#include <QTest>

class TestAppSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void serviceAddress_data();
    void serviceAddress();
    void readsIniFromEnvironment();
    void platformOverride();
};

void TestAppSettings::serviceAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://service.example.ca/api/" << true;
    QTest::newRow("http elsewhere") << "http://service.example.ca/api/" << false;
    QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8765/" << true;
    QTest::newRow("http 127.1.2.3") << "http://127.1.2.3:8765/" << true;
    QTest::newRow("http ::1") << "http://[::1]:8765/" << true;
    QTest::newRow("http localhost") << "http://localhost:8765/" << true;
    QTest::newRow("http private range") << "http://192.168.1.10/" << false;
    QTest::newRow("http localhost lookalike") << "http://localhost.example.ca/" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no host") << "https:///x" << false;
}

void TestAppSettings::serviceAddress()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(AppSettings::isAllowedServiceUrl(QUrl(url)), allowed);
}

void TestAppSettings::readsIniFromEnvironment()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nserviceBaseUrl=https://s.example.ca/v/\nrequestTimeoutSeconds=5\n"
                   "smtpHost=mail.example.ca\n");
    }
    qputenv("VOSTREL_CONFIG", path.toUtf8());
    QCOMPARE(AppSettings::configPath(), path);
    const AppSettings s = AppSettings::load(AppSettings::configPath());
    QCOMPARE(s.serviceBaseUrl, QStringLiteral("https://s.example.ca/v/"));
    QCOMPARE(s.requestTimeoutSeconds, 5);
    QCOMPARE(s.smtpHost, QStringLiteral("mail.example.ca"));
    QCOMPARE(AppSettings::load(dir.filePath(QStringLiteral("none.ini"))).requestTimeoutSeconds, 60);
    qunsetenv("VOSTREL_CONFIG");
}

void TestAppSettings::platformOverride()
{
    Platform::setCurrent(PlatformKind::Android);
    QVERIFY(Platform::isAndroid() && Platform::isMobile());
    Platform::setCurrent(PlatformKind::Windows);
    QVERIFY(Platform::isWindows() && !Platform::isMobile());
    Platform::reset();
    QCOMPARE(Platform::current(), Platform::buildPlatform());
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appSettings.moc"

// The settings file, and its secrets against a real Secret Service (gnome-keyring in
// its own session bus, see run-test.sh --keychain).
#include "platform/appSettings.h"
#include "platform/platform.h"
#include "platform/secretStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qt6keychain/keychain.h>

namespace {

// Holds the messages caught while recordMessage is installed; secretsComeFromKeychainOrPrivateFile
// clears it before each load and scans it afterwards for secret text.
QStringList g_logged;

// Keeps only the message text, drops type and context, and prints nothing.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logged.append(message);
}

// Writes text under the given key in the keychain service Vostrel, or deletes the entry when text
// is unset, then waits up to 15 seconds for the job. Deleting an entry that does not exist counts
// as success, so rows can clear entries without knowing whether they exist.
bool setKeychainEntry(const QString &name, const std::optional<QString> &text)
{
    std::unique_ptr<QKeychain::Job> job;
    if (text) {
        auto *write = new QKeychain::WritePasswordJob(QStringLiteral("Vostrel"));
        write->setTextData(*text);
        job.reset(write);
    } else {
        job.reset(new QKeychain::DeletePasswordJob(QStringLiteral("Vostrel")));
    }
    // Auto-delete is off so that the job, owned by the unique_ptr, still exists when its error is
    // read after it has finished.
    job->setAutoDelete(false);
    job->setKey(name);
    // The spy is attached before start, so a finished signal sent during start is still recorded.
    QSignalSpy done(job.get(), &QKeychain::Job::finished);
    job->start();
    // The wait's own result is ignored; success is judged only from the job's error.
    done.wait(15000);
    return job->error() == QKeychain::NoError || (!text && job->error() == QKeychain::EntryNotFound);
}

// Maps a secret key name to the AppSettings member it fills; any name other than smtpPassword and
// mapsApiKey gives sessionCheckPassword.
QString *secretOf(AppSettings &s, const QString &key)
{
    if (key == QLatin1String("smtpPassword"))
        return &s.smtpPassword;
    if (key == QLatin1String("mapsApiKey"))
        return &s.mapsApiKey;
    return &s.sessionCheckPassword;
}

} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void serviceAddress_data();
    void serviceAddress();
    void readsIniFromEnvironment();
    void platformOverride();
    void secretsComeFromKeychainOrPrivateFile_data();
    void secretsComeFromKeychainOrPrivateFile();
    void refusalSaysHowToFixIt();
};

// https is allowed for any host, but http only for loopback: 127.x.x.x, [::1] and the exact name
// localhost. A private address, a name merely starting with localhost, another scheme, an empty
// address and an address with no host are all refused.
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

// When VOSTREL_CONFIG is set, configPath returns its value, and the settings are read from the
// [General] group. A file that does not exist still loads, with the timeout at its default of 60.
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
    // Unset so that tests run after this one see the default path again.
    qunsetenv("VOSTREL_CONFIG");
}

// setCurrent replaces the detected platform for later queries: Android counts as mobile and
// Windows does not. reset goes back to the platform of the build.
void TestAppSettings::platformOverride()
{
    Platform::setCurrent(PlatformKind::Android);
    QVERIFY(Platform::isAndroid() && Platform::isMobile());
    Platform::setCurrent(PlatformKind::Windows);
    QVERIFY(Platform::isWindows() && !Platform::isMobile());
    Platform::reset();
    QCOMPARE(Platform::current(), Platform::buildPlatform());
}

// Rows for each secret key; mode is octal permission bits. A secret in the file is read only when
// neither the group nor others may read the file; otherwise its value is empty and the key is
// refused. A keychain entry wins over the file whatever its mode, and the key is then not refused.
// A secret found nowhere is empty and not refused, even in an open file.
void TestAppSettings::secretsComeFromKeychainOrPrivateFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("mode"); // the file's permission bits
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("inKeychain"); // "" for no entry
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("refused");
    for (const QString &key : AppSettings::kSecretKeys) {
        const QByteArray k = key.toUtf8();
        QTest::addRow("%s: owner-only file", k.constData()) << key << 0600 << "du-fichier" << "" << "du-fichier" << false;
        QTest::addRow("%s: owner read only", k.constData()) << key << 0400 << "du-fichier" << "" << "du-fichier" << false;
        QTest::addRow("%s: file readable by all", k.constData()) << key << 0644 << "du-fichier" << "" << "" << true;
        QTest::addRow("%s: file readable by the group", k.constData()) << key << 0640 << "du-fichier" << "" << ""
                                                                       << true;
        QTest::addRow("%s: keychain over a private file", k.constData())
            << key << 0600 << "du-fichier" << "du-trousseau" << "du-trousseau" << false;
        QTest::addRow("%s: keychain over an open file", k.constData())
            << key << 0644 << "du-fichier" << "du-trousseau" << "du-trousseau" << false;
        QTest::addRow("%s: keychain alone", k.constData()) << key << 0644 << "" << "du-trousseau" << "du-trousseau"
                                                           << false;
        QTest::addRow("%s: nowhere", k.constData()) << key << 0644 << "" << "" << "" << false;
    }
}

void TestAppSettings::secretsComeFromKeychainOrPrivateFile()
{
    QFETCH(QString, key);
    QFETCH(int, mode);
    QFETCH(QString, inFile);
    QFETCH(QString, inKeychain);
    QFETCH(QString, expected);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nsmtpHost=mail.example.ca\n");
        if (!inFile.isEmpty())
            file.write(key.toUtf8() + '=' + inFile.toUtf8() + '\n');
    }
    // Builds the permissions from the octal mode, mapping only owner read and write, group read
    // and others read, the bits the rows use.
    QVERIFY(QFile::setPermissions(path, QFile::Permissions(
        (mode & 0400 ? QFile::ReadOwner : QFile::Permissions()) | (mode & 0200 ? QFile::WriteOwner : QFile::Permissions())
        | (mode & 0040 ? QFile::ReadGroup : QFile::Permissions()) | (mode & 0004 ? QFile::ReadOther : QFile::Permissions()))));
    // Each secret's keychain entry is removed first, so an entry left by an earlier row or run
    // cannot answer.
    for (const QString &other : AppSettings::kSecretKeys)
        QVERIFY(setKeychainEntry(other, std::nullopt));
    if (!inKeychain.isEmpty())
        QVERIFY(setKeychainEntry(key, inKeychain));

    g_logged.clear();
    // The handler is swapped in only around load, so the check covers what load logs, and the
    // previous handler is restored.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    AppSettings s = AppSettings::load(path);
    qInstallMessageHandler(previous);

    // Checks the value, the per-key refusal, and the list of refused keys, which holds only this
    // key when it is refused.
    QCOMPARE(*secretOf(s, key), expected);
    QCOMPARE(s.isSecretRefused(key), refused);
    QCOMPARE(s.refusedSecrets, refused ? QStringList{key} : QStringList{});
    QCOMPARE(s.smtpHost, QStringLiteral("mail.example.ca")); // what is no secret is read from any file
    // No secret is ever logged.
    for (const QString &line : std::as_const(g_logged)) {
        QVERIFY2(!line.contains(QLatin1String("du-fichier")), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("du-trousseau")), qPrintable(line));
    }
    // Removes the entry again so the keychain keeps nothing from this row.
    QVERIFY(setKeychainEntry(key, std::nullopt));
}

// A file readable by others holds the SMTP password and there is no keychain entry. The refusal
// text names the key, the file path twice, the chmod 600 remedy, and the keychain service and
// entry to use instead.
void TestAppSettings::refusalSaysHowToFixIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nsmtpPassword=mot-de-passe-secret\n");
    }
    // Owner read and write plus read for others, mode 0604, which is refused.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QVERIFY(setKeychainEntry(QStringLiteral("smtpPassword"), std::nullopt));
    const AppSettings s = AppSettings::load(path);
    QCOMPARE(s.secretRefusedText(QStringLiteral("smtpPassword")),
             QStringLiteral("le réglage smtpPassword n'est pas lu : le fichier des réglages « %1 » peut être lu par "
                            "d'autres utilisateurs que vous. Pour le corriger, rendez ce fichier lisible par vous "
                            "seul (chmod 600 « %1 »), ou placez ce secret dans le trousseau de clés du système "
                            "(service « Vostrel », entrée « smtpPassword »).")
                 .arg(path));
    // Once the file is private, the next start reads it.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // The refusal is decided on each load: with mode 0600 the same file now yields its password.
    QCOMPARE(AppSettings::load(path).smtpPassword, QStringLiteral("mot-de-passe-secret"));
}

// Runs every slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appSettings.moc"

// The account key at rest, against a real Secret Service (gnome-keyring in its own
// session bus, see run-test.sh --keychain).
#include "platform/localStore.h"
#include "platform/platform.h"
#include "platform/secretStore.h"
#include "storedAccount.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <qt6keychain/keychain.h>

Q_DECLARE_METATYPE(PlatformKind)

namespace {

const QString kService = QStringLiteral("Vostrel");
const QString kEntry = QStringLiteral("licenseKey");

QString newKey()
{
    return QStringLiteral("K") + QUuid::createUuid().toString(QUuid::Id128);
}

std::optional<AccountKeyRead> readKey(QObject *context = nullptr)
{
    std::optional<AccountKeyRead> got;
    AccountKeyStore::instance().read(context, [&got](const AccountKeyRead &read) { got = read; });
    (void)QTest::qWaitFor([&got] { return got.has_value(); }, 15000);
    return got;
}

// What the keychain itself holds under our entry: the text, nothing (no such
// entry), or an error text.
struct KeychainEntry
{
    bool exists = false;
    QString text;
    QKeychain::Error error = QKeychain::NoError;
};

KeychainEntry keychainEntry()
{
    QKeychain::ReadPasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(kEntry);
    QSignalSpy done(&job, &QKeychain::Job::finished);
    job.start();
    done.wait(15000);
    KeychainEntry entry;
    entry.error = job.error();
    entry.exists = job.error() == QKeychain::NoError;
    entry.text = job.textData();
    return entry;
}

bool setKeychainEntry(const QString &text)
{
    QKeychain::WritePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(kEntry);
    job.setTextData(text);
    QSignalSpy done(&job, &QKeychain::Job::finished);
    job.start();
    done.wait(15000);
    return job.error() == QKeychain::NoError;
}

QString storeFile()
{
    return Platform::isWindows() ? LocalStore::windowsStorePath() : LocalStore::commonStorePath();
}

QByteArray storeFileBytes()
{
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addBackends()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::newRow("Windows store") << PlatformKind::Windows;
    QTest::newRow("common store") << PlatformKind::Linux;
}

} // namespace

class TestSecretStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keychainAnswers();
    void writtenKeyIsProtectedAndFoundAtNextStart_data() { addBackends(); }
    void writtenKeyIsProtectedAndFoundAtNextStart();
    void emptyKeyIsNotAbsent_data() { addBackends(); }
    void emptyKeyIsNotAbsent();
    void plainKeyIsMigrated_data() { addBackends(); }
    void plainKeyIsMigrated();
    void unrecoverable_data();
    void unrecoverable();
    void removeTakesBothOut_data() { addBackends(); }
    void removeTakesBothOut();
    void removeWhileWritingWins();
    void laterWriteWins();
    void goneContextGetsNothing();
    void readIsNeverSynchronous();
    void writeJustBeforeQuittingIsStored();
};

void TestSecretStore::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
             "this test runs inside its own session bus (run-test.sh --keychain)");
}

void TestSecretStore::init()
{
    QVERIFY(forgetStoredAccount());
}

void TestSecretStore::cleanup()
{
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    Platform::reset();
}

void TestSecretStore::keychainAnswers()
{
    // The wrapper's Secret Service really stores and gives back.
    QVERIFY(setKeychainEntry(QStringLiteral("probe")));
    const KeychainEntry entry = keychainEntry();
    QVERIFY2(entry.exists, qPrintable(QString::number(int(entry.error))));
    QCOMPARE(entry.text, QStringLiteral("probe"));
}

void TestSecretStore::writtenKeyIsProtectedAndFoundAtNextStart()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    QSignalSpy sessionOnly(&AccountKeyStore::instance(), &AccountKeyStore::keptForSessionOnly);
    const QString key = newKey();
    AccountKeyStore::instance().write(key);
    QVERIFY(AccountKeyStore::instance().hasPendingWork());
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QCOMPARE(sessionOnly.count(), 0);
    QVERIFY(!AccountKeyStore::instance().isSessionOnly());

    // The store holds a reference, the keychain the key; the file never the key.
    const StoreRead<QString> stored = LocalStore::readText(kEntry);
    QVERIFY(stored.found());
    QCOMPARE(stored.value, QStringLiteral("protected:keychain:licenseKey"));
    const QByteArray bytes = storeFileBytes();
    QVERIFY(bytes.contains("protected:keychain:licenseKey"));
    QVERIFY(!bytes.contains(key.toUtf8()));
    const KeychainEntry entry = keychainEntry();
    QVERIFY(entry.exists);
    QCOMPARE(entry.text, key);

    // The next start of the program finds it.
    AccountKeyStore::instance().resetSession();
    const std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Found);
    QCOMPARE(read->key, key);
}

void TestSecretStore::emptyKeyIsNotAbsent()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Absent);

    AccountKeyStore::instance().write(QString());
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QVERIFY(!AccountKeyStore::instance().isSessionOnly());
    AccountKeyStore::instance().resetSession();
    read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Found);
    QCOMPARE(read->key, QString());
}

void TestSecretStore::plainKeyIsMigrated()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    const QString key = newKey();
    QVERIFY(LocalStore::writeText(kEntry, key)); // as an older version left it
    QSignalSpy sessionOnly(&AccountKeyStore::instance(), &AccountKeyStore::keptForSessionOnly);

    std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Found);
    QCOMPARE(read->key, key);
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QCOMPARE(sessionOnly.count(), 0);

    QCOMPARE(LocalStore::readText(kEntry).value, QStringLiteral("protected:keychain:licenseKey"));
    QVERIFY(!storeFileBytes().contains(key.toUtf8()));
    QCOMPARE(keychainEntry().text, key);
    AccountKeyStore::instance().resetSession();
    read = readKey();
    QVERIFY(read);
    QCOMPARE(read->key, key);
}

void TestSecretStore::unrecoverable_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QByteArray>("windowsFile"); // used on the Windows store
    QTest::addColumn<QVariant>("commonValue");   // used on the common store
    QTest::addColumn<bool>("keychainEntry");

    QTest::newRow("Windows: unreadable file")
        << PlatformKind::Windows << QByteArray(R"({"licenseKey": )") << QVariant() << true;
    QTest::newRow("Windows: a number")
        << PlatformKind::Windows << QByteArray(R"({"licenseKey": 123456})") << QVariant() << true;
    QTest::newRow("Windows: a list")
        << PlatformKind::Windows << QByteArray(R"({"licenseKey": ["a"]})") << QVariant() << true;
    QTest::newRow("Windows: a sealed key of another build")
        << PlatformKind::Windows << QByteArray(R"({"licenseKey": "protected:dpapi:AQAAANCMnd8BFdERjHoAwE"})")
        << QVariant() << true;
    QTest::newRow("Windows: keychain entry gone")
        << PlatformKind::Windows << QByteArray(R"({"licenseKey": "protected:keychain:licenseKey"})")
        << QVariant() << false;
    QTest::newRow("Windows: damaged reference")
        << PlatformKind::Windows << QByteArray(R"({"licenseKey": "protected:keychain:"})") << QVariant() << true;
    QTest::newRow("common: a list")
        << PlatformKind::Linux << QByteArray() << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
        << true;
    QTest::newRow("common: bytes")
        << PlatformKind::Linux << QByteArray() << QVariant(QByteArray("\x01\x02", 2)) << true;
    QTest::newRow("common: keychain entry gone")
        << PlatformKind::Linux << QByteArray() << QVariant(QStringLiteral("protected:keychain:licenseKey")) << false;
    QTest::newRow("common: unknown protection")
        << PlatformKind::Linux << QByteArray() << QVariant(QStringLiteral("protected:rot13:xyz")) << true;
}

void TestSecretStore::unrecoverable()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QByteArray, windowsFile);
    QFETCH(QVariant, commonValue);
    QFETCH(bool, keychainEntry);
    Platform::setCurrent(platform);
    if (keychainEntry)
        QVERIFY(setKeychainEntry(QStringLiteral("someone else's key")));
    if (platform == PlatformKind::Windows) {
        QVERIFY(LocalStore::writeText(QStringLiteral("x"), QStringLiteral("x"))); // makes the folder
        QFile file(LocalStore::windowsStorePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(windowsFile);
    } else {
        QSettings(LocalStore::commonStorePath(), QSettings::NativeFormat).setValue(kEntry, commonValue);
    }
    const std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Unrecoverable);
    QCOMPARE(read->key, QString());
    QVERIFY(!AccountKeyStore::instance().hasPendingWork()); // nothing is "migrated"
}

void TestSecretStore::removeTakesBothOut()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    AccountKeyStore::instance().write(newKey());
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    AccountKeyStore::instance().remove();
    // The removal is seen at once by this run...
    std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Absent);
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    // ...and by the next one; the keychain entry is gone too.
    QVERIFY(LocalStore::readText(kEntry).absent());
    const KeychainEntry entry = keychainEntry();
    QVERIFY(!entry.exists);
    QCOMPARE(entry.error, QKeychain::EntryNotFound);
    AccountKeyStore::instance().resetSession();
    read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Absent);
}

void TestSecretStore::removeWhileWritingWins()
{
    const QString key = newKey();
    AccountKeyStore::instance().write(key);
    AccountKeyStore::instance().remove(); // sign-out before the keychain answered
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QVERIFY(LocalStore::readText(kEntry).absent());
    QVERIFY(!keychainEntry().exists);
    AccountKeyStore::instance().resetSession();
    const std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Absent);
}

void TestSecretStore::laterWriteWins()
{
    const QString first = newKey();
    const QString second = newKey();
    AccountKeyStore::instance().write(first);
    AccountKeyStore::instance().write(second);
    std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->key, second);
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QCOMPARE(keychainEntry().text, second);
    AccountKeyStore::instance().resetSession();
    read = readKey();
    QVERIFY(read);
    QCOMPARE(read->key, second);
}

void TestSecretStore::goneContextGetsNothing()
{
    AccountKeyStore::instance().write(newKey());
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    AccountKeyStore::instance().resetSession();
    bool called = false;
    auto *context = new QObject;
    AccountKeyStore::instance().read(context, [&called](const AccountKeyRead &) { called = true; });
    delete context;
    // A read that does reach its end shows when the first one would have.
    const std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QVERIFY(!called);
}

void TestSecretStore::readIsNeverSynchronous()
{
    AccountKeyStore::instance().write(newKey());
    bool called = false;
    AccountKeyStore::instance().read(nullptr, [&called](const AccountKeyRead &) { called = true; });
    QVERIFY(!called);
    QTRY_VERIFY(called);
}

void TestSecretStore::writeJustBeforeQuittingIsStored()
{
    // As the program runs: the key is written and the event loop ends at once; the
    // wait after it lets the keychain finish.
    const QString key = newKey();
    QTimer::singleShot(0, [key] {
        AccountKeyStore::instance().write(key);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    QVERIFY(AccountKeyStore::instance().hasPendingWork());
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QCOMPARE(LocalStore::readText(kEntry).value, QStringLiteral("protected:keychain:licenseKey"));
    QCOMPARE(keychainEntry().text, key);
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretStore.moc"

// The account key where no keychain answers: this test runs without a session bus,
// so QtKeychain finds no Secret Service.
#include "platform/localStore.h"
#include "platform/platform.h"
#include "platform/secretStore.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// Checks how AccountKeyStore behaves when no keychain answers: it keeps the account key in memory
// for the current run only, never writes it to the local store files, emits keptForSessionOnly
// once, moves an old plain-text key out of the store into memory, and reports a stored keychain
// reference as unrecoverable without deleting it. init clears the in-memory session and both store
// files before every test, and cleanup waits for the store's pending work. Rows from addBackends
// run a test once per store file, so PlatformKind is declared as a metatype to serve as a data
// column.
Q_DECLARE_METATYPE(PlatformKind)

namespace {

// LocalStore entry that holds the key; tests write it directly to plant older values.
const QString kEntry = QStringLiteral("licenseKey");

// The read is asynchronous: the callback fills the optional, and qWaitFor spins the event loop for
// up to 15 s. An empty result means no answer arrived in time, which callers catch with
// QVERIFY(read).
std::optional<AccountKeyRead> readKey()
{
    std::optional<AccountKeyRead> got;
    AccountKeyStore::instance().read(nullptr, [&got](const AccountKeyRead &read) { got = read; });
    (void)QTest::qWaitFor([&got] { return got.has_value(); }, 15000);
    return got;
}

// A missing or unreadable file gives empty bytes, so the "does not contain" checks also pass when
// nothing was written.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store file that the currently selected platform writes to.
QString storeFile()
{
    return Platform::isWindows() ? LocalStore::windowsStorePath() : LocalStore::commonStorePath();
}

void addBackends()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::newRow("Windows store") << PlatformKind::Windows;
    QTest::newRow("common store") << PlatformKind::Linux;
}

} // namespace

class TestSecretStoreNoKeychain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keyIsKeptForThisRunOnly_data() { addBackends(); }
    void keyIsKeptForThisRunOnly();
    void userIsToldOnce();
    void plainKeyIsUsedAndRemoved_data() { addBackends(); }
    void plainKeyIsUsedAndRemoved();
    void olderReferenceDoesNotOutliveTheRun();
    void protectedKeyCannotBeRecovered();
};

void TestSecretStoreNoKeychain::initTestCase()
{
    // The no-keychain path depends on QtKeychain finding no Secret Service, so fail early if a
    // session bus is configured.
    QVERIFY2(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "this test runs without a session bus");
}

void TestSecretStoreNoKeychain::init()
{
    // Forget the in-memory key and delete both store files, so nothing from an earlier test can be
    // read back.
    AccountKeyStore::instance().resetSession();
    QFile::remove(LocalStore::windowsStorePath());
    Platform::setCurrent(PlatformKind::Linux);
    QFile::remove(LocalStore::commonStorePath());
}

void TestSecretStoreNoKeychain::cleanup()
{
    // Let a background write finish here rather than during the next test's init.
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    Platform::reset();
}

void TestSecretStoreNoKeychain::keyIsKeptForThisRunOnly()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    QSignalSpy sessionOnly(&AccountKeyStore::instance(), &AccountKeyStore::keptForSessionOnly);
    AccountKeyStore::instance().write(QStringLiteral("SECRET-KEY-1"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QVERIFY(AccountKeyStore::instance().isSessionOnly());
    QCOMPARE(sessionOnly.count(), 1);

    // Never in the clear, nor anywhere on disk.
    QVERIFY(LocalStore::readText(kEntry).absent());
    // Check the selected platform's file and also the common file, so the key reaches neither of
    // them.
    QVERIFY(!fileBytes(storeFile()).contains("SECRET-KEY-1"));
    QVERIFY(!fileBytes(LocalStore::commonStorePath()).contains("SECRET-KEY-1"));

    // This run still has it...
    std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Found);
    QCOMPARE(read->key, QStringLiteral("SECRET-KEY-1"));
    // ...the next one does not.
    AccountKeyStore::instance().resetSession();
    read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Absent);
}

void TestSecretStoreNoKeychain::userIsToldOnce()
{
    QSignalSpy sessionOnly(&AccountKeyStore::instance(), &AccountKeyStore::keptForSessionOnly);
    AccountKeyStore::instance().write(QStringLiteral("A"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    AccountKeyStore::instance().write(QStringLiteral("B"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    // Only the first session-only write signals; the second write just replaces the key.
    QCOMPARE(sessionOnly.count(), 1);
    QCOMPARE(readKey()->key, QStringLiteral("B"));
    // Sign-out forgets the key of this run.
    AccountKeyStore::instance().remove();
    QCOMPARE(readKey()->outcome, AccountKeyRead::Outcome::Absent);
    QVERIFY(!AccountKeyStore::sessionOnlyNotice().isEmpty());
}

void TestSecretStoreNoKeychain::plainKeyIsUsedAndRemoved()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    // A plain key next to an unrelated entry, to show that only the key entry is removed.
    QVERIFY(LocalStore::writeText(kEntry, QStringLiteral("OLD-PLAIN-KEY")));
    QVERIFY(LocalStore::writeText(QStringLiteral("mapApp"), QStringLiteral("Waze")));
    QSignalSpy sessionOnly(&AccountKeyStore::instance(), &AccountKeyStore::keptForSessionOnly);
    std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Found);
    QCOMPARE(read->key, QStringLiteral("OLD-PLAIN-KEY"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    // Taking the plain key into memory counts as keeping it for the session, so the signal fires
    // once.
    QCOMPARE(sessionOnly.count(), 1);
    QVERIFY(LocalStore::readText(kEntry).absent());
    QVERIFY(!fileBytes(storeFile()).contains("OLD-PLAIN-KEY"));
    QCOMPARE(LocalStore::readText(QStringLiteral("mapApp")).value, QStringLiteral("Waze")); // the rest stays
    // Gone from disk, yet still served from memory for the rest of the run.
    QCOMPARE(readKey()->key, QStringLiteral("OLD-PLAIN-KEY"));
}

void TestSecretStoreNoKeychain::olderReferenceDoesNotOutliveTheRun()
{
    // A keychain reference left by an earlier run; a session-only write must not leave it in the
    // store.
    QVERIFY(LocalStore::writeText(kEntry, QStringLiteral("protected:keychain:licenseKey")));
    AccountKeyStore::instance().write(QStringLiteral("NEW"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QVERIFY(LocalStore::readText(kEntry).absent());
}

void TestSecretStoreNoKeychain::protectedKeyCannotBeRecovered()
{
    QVERIFY(LocalStore::writeText(kEntry, QStringLiteral("protected:keychain:licenseKey")));
    const std::optional<AccountKeyRead> read = readKey();
    QVERIFY(read);
    // Unrecoverable rather than Absent: a reference is stored, but no keychain can resolve it.
    QCOMPARE(read->outcome, AccountKeyRead::Outcome::Unrecoverable);
    // What is stored stays: a keychain that answers again next time opens it.
    QCOMPARE(LocalStore::readText(kEntry).value, QStringLiteral("protected:keychain:licenseKey"));
}

QTEST_GUILESS_MAIN(TestSecretStoreNoKeychain)
#include "tst_secretStoreNoKeychain.moc"

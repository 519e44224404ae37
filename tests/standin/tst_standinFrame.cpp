#include "service/serviceClient.h"
#include "standinSchema.h"
#include "standinServer.h"
#include "standinStore.h"
#include "standinFixture.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestStandinFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formDecoding_data();
    void formDecoding();
    void accountKeyIsChecked_data();
    void accountKeyIsChecked();
    void migrationsRunOnceAndSeedIsIdempotent();
    void boundParametersOnly();
    void programListensOnLoopback();
    void refusesOtherAddresses();
};

// Each row pairs a raw form body with the text the script should read for field v; in "100%" the
// trailing percent has no two hex digits after it, so it stays literal.
void TestStandinFrame::formDecoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("value");
    QTest::newRow("plus is a blank") << QByteArray("v=a+b") << "a b";
    QTest::newRow("%2B is a plus") << QByteArray("v=a%2Bb") << "a+b";
    QTest::newRow("utf-8 bytes") << QByteArray("v=%C3%A9t%C3%A9") << QString::fromUtf8("été");
    QTest::newRow("malformed escape kept") << QByteArray("v=100%") << "100%";
    QTest::newRow("empty value") << QByteArray("v=") << "";
}

void TestStandinFrame::formDecoding()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, value);
    StandinStore store;
    QTemporaryDir dir;
    QVERIFY(store.open(dir.filePath(QStringLiteral("s.db"))));
    StandinServer server(store);
    QString seen;
    // KeyPolicy::None lets the script run with no license field, so the body can hold only v; seen
    // is captured by reference to catch what the server decoded.
    server.addScript(QStringLiteral("echo.php"), KeyPolicy::None, [&](const StandinRequest &r, StandinStore &) {
        seen = r.field(QStringLiteral("v"));
        return StandinResponse::text(QStringLiteral("ok"));
    });
    QCOMPARE(server.handle(QStringLiteral("echo.php"), body).status, 200);
    QCOMPARE(seen, value);
    // The same body sent to a name that was never registered gets 404.
    QCOMPARE(server.handle(QStringLiteral("nope.php"), body).status, 404);
}

void TestStandinFrame::accountKeyIsChecked_data()
{
    QTest::addColumn<bool>("validKey");
    QTest::addColumn<bool>("sendKey");
    QTest::addColumn<int>("status");
    // Only a sent and valid key gives 200; a wrong key and a missing license field both give 403.
    QTest::newRow("valid key") << true << true << 200;
    QTest::newRow("wrong key") << false << true << 403;
    QTest::newRow("no key") << false << false << 403;
}

void TestStandinFrame::accountKeyIsChecked()
{
    QFETCH(bool, validKey);
    QFETCH(bool, sendKey);
    QFETCH(int, status);
    QTemporaryDir dir;
    StandinStore store;
    QVERIFY(store.open(dir.filePath(QStringLiteral("s.db"))));
    QVERIFY(seedDemoData(store));
    // The seeded account's key is read back from the store, and selectOne's result is
    // dereferenced, so the seed must have written an account row.
    const QString key = store.selectOne(QStringLiteral("SELECT licenseKey FROM account"))
                            ->value(QStringLiteral("licenseKey")).toString();
    StandinServer server(store);
    std::optional<qint64> account;
    server.addScript(QStringLiteral("list.php"), KeyPolicy::Required, [&](const StandinRequest &r, StandinStore &) {
        // account is set only if the handler runs, so has_value afterwards shows whether a refused
        // key ever reached the script.
        account = r.accountId;
        return StandinResponse::records(QJsonArray{QJsonObject{{"id", "1"}}});
    });
    FormFields fields;
    if (sendKey)
        fields.append({QStringLiteral("license"), validKey ? key : QStringLiteral("x")});
    const StandinResponse r = server.handle(QStringLiteral("list.php"), encodeForm(fields));
    QCOMPARE(r.status, status);
    QCOMPARE(account.has_value(), status == 200);
    if (status == 200) {
        // A records answer is compact JSON sent as text/html in UTF-8.
        QCOMPARE(r.contentType, QByteArray("text/html; charset=UTF-8"));
        QCOMPARE(r.body, QByteArray(R"([{"id":"1"}])"));
    } else {
        QVERIFY(r.body.contains("error"));
    }
}

void TestStandinFrame::migrationsRunOnceAndSeedIsIdempotent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.db"));
    {
        StandinStore store;
        QVERIFY(store.open(path));
        // A fresh file gets every migration, so the version equals the number of migrations.
        QCOMPARE(store.schemaVersion(), int(standinMigrations().size()));
        QVERIFY(seedDemoData(store));
    }
    // The first store has gone out of scope, so this reopens the same file; the version must be
    // unchanged and a second seed must not add a second account.
    StandinStore again;
    QVERIFY(again.open(path));
    QCOMPARE(again.schemaVersion(), int(standinMigrations().size()));
    QVERIFY(seedDemoData(again));
    QCOMPARE(again.select(QStringLiteral("SELECT id FROM account")).size(), 1);
}

void TestStandinFrame::boundParametersOnly()
{
    QTemporaryDir dir;
    StandinStore store;
    QVERIFY(store.open(dir.filePath(QStringLiteral("s.db"))));
    QVERIFY(seedDemoData(store));
    // A key that would be SQL if pasted into the statement finds nothing.
    QVERIFY(!store.accountForKey(QStringLiteral("x' OR '1'='1")));
    // The account table still has its single row.
    QCOMPARE(store.select(QStringLiteral("SELECT id FROM account")).size(), 1);
}

void TestStandinFrame::programListensOnLoopback()
{
    // freeLoopbackPort gives 0 when it could not find a port.
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    QTemporaryDir dir;
    QProcess standin;
    QVERIFY(startStandinProgram(standin, QStringLiteral(STANDIN_BINARY),
                                {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                                 QStringLiteral("--db"), dir.filePath(QStringLiteral("demo.db")),
                                 QStringLiteral("--demo")}));

    useLoopbackService(port);
    ServiceAnswer answer;
    bool done = false;
    ServiceClient::instance().post(QStringLiteral("nope.php"), {{QStringLiteral("license"), QString()}}, nullptr,
                                   [&](const ServiceAnswer &a) {
                                       answer = a;
                                       done = true;
                                   });
    // The callback runs from the event loop, so QTRY keeps the loop turning and polls done for up
    // to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QVERIFY(answer.answered);
    QCOMPARE(answer.status, 404);
    // The child is stopped and waited for so it does not outlive the test.
    standin.terminate();
    QVERIFY(standin.waitForFinished(5000));
}

void TestStandinFrame::refusesOtherAddresses()
{
    QTemporaryDir dir;
    QProcess standin;
    // Asks for a wildcard address; the program must exit by itself within 5 s with code 2.
    standin.start(QStringLiteral(STANDIN_BINARY), {QStringLiteral("--listen"), QStringLiteral("0.0.0.0:0"),
                                                   QStringLiteral("--db"), dir.filePath(QStringLiteral("d.db"))});
    QVERIFY(standin.waitForFinished(5000));
    QCOMPARE(standin.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestStandinFrame)
#include "tst_standinFrame.moc"

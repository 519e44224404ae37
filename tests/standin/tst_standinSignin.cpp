// The stand-in's sign-in and session check, and the whole road from the sign-in
// screen to the page after it against the stand-in program with its demo salon.
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "main_screen/mainCalendar.h"
#include "platform/localStore.h"
#include "platform/secretStore.h"
#include "service/serviceClient.h"
#include "widgets/navigation.h"
#include "standinServer.h"
#include "standinStore.h"
#include "standinFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kScript = QStringLiteral("validateLicenseKeyAndOptions.php");

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestStandinSignin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void signIn_data();
    void signIn();
    void sessionCheck_data();
    void sessionCheck();
    void demoAccountReachesThePageAfterSignIn();

private:
    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
};

void TestStandinSignin::initTestCase()
{
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("s.db"))));
    QVERIFY(seedDemoData(m_store));
    m_server = standinServerFor(m_store);
    QVERIFY(m_server->hasScript(kScript));
}

void TestStandinSignin::cleanupTestCase()
{
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
}

void TestStandinSignin::signIn_data()
{
    QTest::addColumn<QString>("courriel");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("demo account") << "demo@vostrel.test" << "demo" << true;
    QTest::newRow("courriel in capitals") << "Demo@Vostrel.TEST" << "demo" << true;
    QTest::newRow("wrong password") << "demo@vostrel.test" << "Demo" << false;
    QTest::newRow("password with a blank") << "demo@vostrel.test" << "demo " << false;
    QTest::newRow("unknown courriel") << "inconnu@vostrel.test" << "demo" << false;
    QTest::newRow("empty fields") << "" << "" << false;
    QTest::newRow("SQL in the courriel") << "x' OR '1'='1" << "demo" << false;
}

void TestStandinSignin::signIn()
{
    QFETCH(QString, courriel);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    const FormFields form = {{QStringLiteral("license"), QString()},
                             {QStringLiteral("username"), courriel},
                             {QStringLiteral("password"), password}};
    const StandinResponse r = m_server->handle(kScript, encodeForm(form));
    QCOMPARE(r.status, 200);
    const QString text = QString::fromUtf8(r.body);
    if (!accepted) {
        QVERIFY(text.contains(QLatin1String("error")));
        return;
    }
    QVERIFY(!text.contains(QLatin1String("error")));
    const QStringList fields = text.split(QLatin1Char('~'));
    QCOMPARE(fields.size(), 6);
    QVERIFY(!fields.at(3).isEmpty());                  // the session's groomer
    QCOMPARE(fields.at(4), QStringLiteral("admin"));   // the account type
    QCOMPARE(fields.at(5), demoAccountKey(m_store));   // the account key
}

void TestStandinSignin::sessionCheck_data()
{
    QTest::addColumn<bool>("validKey");
    QTest::newRow("the demo key") << true;
    QTest::newRow("a refused key") << false;
}

void TestStandinSignin::sessionCheck()
{
    QFETCH(bool, validKey);
    const QString key = validKey ? demoAccountKey(m_store) : QStringLiteral("0000-refusee");
    const FormFields form = {{QStringLiteral("license"), key},
                             {QStringLiteral("username"), QStringLiteral("Aq7xPz3kLm9wRt2b")},
                             {QStringLiteral("password"), QStringLiteral("Zk4mN8pQ2vX6cJ1h")}};
    const QString text = QString::fromUtf8(m_server->handle(kScript, encodeForm(form)).body);
    if (!validKey) {
        QVERIFY(text.contains(QLatin1String("error")));
        return;
    }
    const QStringList fields = text.split(QLatin1Char('~'));
    QCOMPARE(fields.size(), 6);
    QVERIFY(!fields.at(3).isEmpty());
    QCOMPARE(fields.at(4), QStringLiteral("admin"));
    QCOMPARE(fields.at(5), key);
    // The same fields as the sign-in gives.
    const FormFields signIn = {{QStringLiteral("license"), QString()},
                               {QStringLiteral("username"), QStringLiteral("demo@vostrel.test")},
                               {QStringLiteral("password"), QStringLiteral("demo")}};
    QCOMPARE(QString::fromUtf8(m_server->handle(kScript, encodeForm(signIn)).body), text);
}

void TestStandinSignin::demoAccountReachesThePageAfterSignIn()
{
    // The stand-in program as the README's run command starts it.
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    QProcess standin;
    QVERIFY(startStandinProgram(standin, QStringLiteral(STANDIN_BINARY),
                                {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                                 QStringLiteral("--db"), db, QStringLiteral("--demo")}));
    StandinStore seeded;
    QVERIFY(seeded.open(db));
    const QString key = demoAccountKey(seeded);
    QVERIFY(!key.isEmpty());

    useLoopbackService(port);

    Navigator nav;
    nav.resize(1000, 700);
    nav.push(new WelcomePage);
    nav.show();
    QTRY_VERIFY(qobject_cast<LoginPage *>(nav.top()));
    auto *login = qobject_cast<LoginPage *>(nav.top());
    // A wrong password first: refused, the screen stays.
    typeText(login->emailField(), QStringLiteral("demo@vostrel.test"));
    typeText(login->passwordField(), QStringLiteral("pas demo"));
    QTest::mouseClick(login->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!login->isLoading(), 10000);
    QCOMPARE(nav.top(), login);
    login->passwordField()->clear();
    typeText(login->passwordField(), QStringLiteral("demo"));
    QTest::mouseClick(login->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MainCalendar *>(nav.top()), 10000);
    auto *main = qobject_cast<MainCalendar *>(nav.top());
    QCOMPARE(main->accountKey(), key);
    // The main screen reaches its first calendar load with the demo salon's
    // parameters, statuses and groomers.
    QTRY_VERIFY_WITH_TIMEOUT(main->state().paramApp && !main->state().statuses.isEmpty()
                                 && main->state().employeeLists.names.size() == 4
                                 && !main->state().selectedEmployee.name.isEmpty(),
                             10000);
    QCOMPARE(main->state().paramApp->nomSalon, std::optional<QString>(QStringLiteral("Toilettage Pattes de velours")));
    QCOMPARE(main->state().employeeLists.names,
             (QStringList{QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Julien"),
                          QStringLiteral("Tous")}));
    QCOMPARE(main->state().selectedEmployee.id, QStringLiteral("1"));
    QCOMPARE(main->state().typeCompte, std::optional<QString>(QStringLiteral("admin")));
    QCOMPARE(main->state().calendarStartHour, 8.0);
    QCOMPARE(main->state().calendarEndHour, 18.0);
    QVERIFY(main->autoRefreshTimer()->isActive());

    standin.terminate();
    QVERIFY(standin.waitForFinished(5000));
}

QTEST_MAIN(TestStandinSignin)
#include "tst_standinSignin.moc"

// The desktop's link launcher with no browser to hand a link to: what the
// toolkit then writes out names the link without its query, where the invoices
// page carries the account's "idkey" and "token".
#include "platform/urlLauncher.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList g_messages;
QtMessageHandler g_testHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    if (g_testHandler)
        g_testHandler(type, context, message);
}

} // namespace

class TestDesktopUrlLauncher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noBrowserWritesNoSecret_data();
    void noBrowserWritesNoSecret();
};

void TestDesktopUrlLauncher::noBrowserWritesNoSecret_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("secrets");
    QTest::newRow("invoices page") << "https://vostrel.test/factures/?idkey=IDKEY7731&token=TOKEN5512"
                                   << QStringList{"IDKEY7731", "TOKEN5512"};
    QTest::newRow("encoded values") << "https://vostrel.test/factures/?idkey=a%2BKEY9&token=t%26TOK%231"
                                    << QStringList{"KEY9", "TOK"};
    QTest::newRow("user and fragment") << "https://salon:PASS4411@vostrel.test/page#FRAG8" << QStringList{"PASS4411", "FRAG8"};
}

void TestDesktopUrlLauncher::noBrowserWritesNoSecret()
{
    QFETCH(QString, link);
    QFETCH(QStringList, secrets);
    // No browser anywhere: an empty PATH, and no desktop or browser named.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    for (const char *name : {"BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    g_messages.clear();
    g_testHandler = qInstallMessageHandler(recordMessage);
    DesktopUrlLauncher launcher;
    const bool opened = launcher.launch(QUrl(link));
    qInstallMessageHandler(g_testHandler);
    qputenv("PATH", path);
    QVERIFY(!opened);
    // The toolkit said it could not open the link, and named it by its place alone.
    QVERIFY2(!g_messages.isEmpty(), "no message: the road without a browser was not taken");
    const QString place = QUrl(link).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
    bool named = false;
    for (const QString &message : std::as_const(g_messages)) {
        named = named || message.contains(place);
        for (const QString &secret : secrets)
            QVERIFY2(!message.contains(secret), qPrintable(message));
    }
    QVERIFY2(named, qPrintable(g_messages.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDesktopUrlLauncher)
#include "tst_desktopUrlLauncher.moc"

#include "standinFixture.h"

#include "platform/appSettings.h"
#include "standinDemo.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

std::unique_ptr<StandinServer> standinServerFor(StandinStore &store)
{
    auto server = std::make_unique<StandinServer>(store);
    registerStandinScripts(*server);
    return server;
}

void useLoopbackService(quint16 port)
{
    AppSettings settings = AppSettings::instance();
    settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    AppSettings::setInstance(settings);
}

quint16 serveOnLoopback(StandinServer &server)
{
    // Port 0 lets the system pick a free port, and listen returns the chosen one; on 0 the
    // settings are left untouched.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (port != 0)
        useLoopbackService(port);
    return port;
}

qint64 addDemoSalonAccount(StandinStore &store, const QString &courriel, const QString &key, const QDate &today,
                           QString *error, const QString &typeCompte)
{
    // The fixed salt "s" and password "x" give every demo account the same, reproducible hash.
    const QString salt = QStringLiteral("s");
    const QString hash = standinPasswordHash(salt, QStringLiteral("x"));
    // An empty typeCompte leaves that column out of the insert, so the table's default applies to
    // it.
    const bool added = typeCompte.isEmpty()
        ? store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey)"
                                    " VALUES (?, ?, ?, ?)"),
                     {courriel, salt, hash, key}, error)
        : store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey, typeCompte)"
                                    " VALUES (?, ?, ?, ?, ?)"),
                     {courriel, salt, hash, key, typeCompte}, error);
    if (!added)
        return 0;
    // The id is read straight after the insert, before seeding runs other statements that would
    // move lastInsertId.
    const qint64 account = store.lastInsertId();
    store.transaction();
    if (!seedDemoSalon(store, account, today, error))
        return 0;
    store.commit();
    return account;
}

QString demoAccountKey(const StandinStore &store)
{
    // The store must hold the demo account, since the result of selectOne is dereferenced
    // directly.
    return store.selectOne(QStringLiteral("SELECT licenseKey FROM account WHERE courriel = ?"),
                           {QStringLiteral("demo@vostrel.test")})
        ->value(QStringLiteral("licenseKey"))
        .toString();
}

QList<QJsonObject> rowsOf(const StandinResponse &response)
{
    QList<QJsonObject> rows;
    // A body that is not a JSON array gives an empty list, and an element that is not an object
    // becomes an empty object.
    for (const QJsonValue &value : QJsonDocument::fromJson(response.body).array())
        rows.append(value.toObject());
    return rows;
}

QStringList column(const QList<QJsonObject> &rows, const char *key)
{
    QStringList out;
    // A missing or non-string value yields an empty string, so the list always has one entry per
    // row.
    for (const QJsonObject &row : rows)
        out.append(row.value(QLatin1String(key)).toString());
    return out;
}

quint16 freeLoopbackPort()
{
    // The probe only borrows the port: it is released at once, and another process can take it
    // before the test's program binds it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool startStandinProgram(QProcess &process, const QString &binary, const QStringList &arguments, int timeoutMs)
{
    // Merging the channels lets the wait find "listening" whether the program prints it on stdout
    // or stderr.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(binary, arguments);
    if (!process.waitForStarted())
        return false;
    QByteArray output;
    // Output is collected across polls because the word may be split between two reads; false if
    // it has not appeared within timeoutMs.
    return QTest::qWaitFor([&] { return (output += process.readAll()).contains("listening"); }, timeoutMs);
}

QString field(const QJsonObject &row, const char *key)
{
    const QJsonValue value = row.value(QLatin1String(key));
    // Non-strings are turned into text through QVariant, so the number 42 gives "42", and a
    // missing key gives an empty string.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

bool StandinSalonTest::openSalon(const QString &fileName, const QString &courriel, const QString &key,
                                 const QDate &today, QString *error)
{
    if (!m_store.open(m_dir.filePath(fileName), error))
        return false;
    m_key = key;
    m_account = addDemoSalonAccount(m_store, courriel, m_key, today, error);
    if (!m_account)
        return false;
    // The second salon, with its own key, lets a test check that requests carrying the first key
    // never reach its rows.
    m_other = addDemoSalonAccount(m_store, QStringLiteral("autre@vostrel.test"), QStringLiteral("autre-key"), today,
                                  error);
    if (!m_other)
        return false;
    m_server = standinServerFor(m_store);
    return true;
}

QString StandinSalonTest::post(const QString &script, FormFields fields, const QString &key) const
{
    // The licence field is put ahead of the caller's fields; an empty key means the salon's own
    // m_key.
    fields.prepend({QStringLiteral("license"), key.isEmpty() ? m_key : key});
    return QString::fromUtf8(m_server->handle(script, encodeForm(fields)).body);
}

QList<QJsonObject> StandinSalonTest::records(const QString &script, const FormFields &fields) const
{
    FormFields all{{QStringLiteral("license"), m_key}};
    all.append(fields);
    return rowsOf(m_server->handle(script, encodeForm(all)));
}

QJsonObject StandinSalonTest::row(const char *table, const char *idColumn, const QString &id) const
{
    // Table and column names are pasted into the SQL text, so they must be plain identifiers; only
    // id is a bound parameter.
    return m_store
        .selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(idColumn)),
                   {id})
        .value_or(QJsonObject());
}

QJsonObject StandinSalonTest::firstOf(const char *table, qint64 account) const
{
    // ORDER BY 2 sorts by the table's second column, whatever that column is.
    return *m_store.selectOne(
        QStringLiteral("SELECT * FROM %1 WHERE accountId = ? ORDER BY 2 LIMIT 1").arg(QLatin1String(table)), {account});
}

int StandinSalonTest::count(const char *table) const
{
    return m_store.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table)))
        ->value(QStringLiteral("n"))
        .toString()
        .toInt();
}

void StandinSalonTest::checkRefusesAWrongKey(const QString &script) const
{
    QVERIFY(m_server->hasScript(script));
    // The key "bad" is sent with no other field; the body must carry neither the success word nor
    // a JSON array of objects.
    const StandinResponse refused =
        m_server->handle(script, encodeForm({{QStringLiteral("license"), QStringLiteral("bad")}}));
    QVERIFY(!QString::fromUtf8(refused.body).contains(QStringLiteral("succes")));
    QVERIFY(!refused.body.startsWith("[{"));
}

#pragma once

// Serving the stand-in web service from a test: every script over a store, on a
// free port of 127.0.0.1 that the program's settings point at; a salon account
// with the demo rows of its salon; and the stand-in program run as its own
// process.

#include "service/formCodec.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// A server of every stand-in script over `store`.
std::unique_ptr<StandinServer> standinServerFor(StandinStore &store);

// Points the program's settings (serviceBaseUrl) at a web service on 127.0.0.1:port.
void useLoopbackService(quint16 port);

// Listens on a free port of 127.0.0.1 and points the program's settings at it.
// The port, or 0 when it cannot listen.
quint16 serveOnLoopback(StandinServer &server);

// Adds the salon account `courriel` of key `key` (salt "s", password "x"), of
// that account type unless it is empty, with the demo rows of its salon around
// `today`. The account's id, or 0 with `error` told why.
qint64 addDemoSalonAccount(StandinStore &store, const QString &courriel, const QString &key, const QDate &today,
                           QString *error, const QString &typeCompte = QString());

// The licence key of the demo account (demo@vostrel.test) of `store`.
QString demoAccountKey(const StandinStore &store);

// The JSON keys of a record type, in its field table's order.
template<class Record>
QStringList recordKeys()
{
    QStringList keys;
    for (const auto &field : Record::fields())
        keys.append(field.key.toString());
    return keys;
}

// The value of `key` in a row, as text (a number as its digits).
QString field(const QJsonObject &row, const char *key);

// The rows of a JSON array answer.
QList<QJsonObject> rowsOf(const StandinResponse &response);
// The value of `key` in each row, as text.
QStringList column(const QList<QJsonObject> &rows, const char *key);

// A port of 127.0.0.1 free a moment ago, for a program the test starts.
quint16 freeLoopbackPort();

// Starts the stand-in program `binary` with `arguments` and waits (`timeoutMs`)
// until it says that it listens.
bool startStandinProgram(QProcess &process, const QString &binary, const QStringList &arguments,
                         int timeoutMs = 10000);

// A test of the stand-in's scripts over two salons of demo rows: the store in a
// temporary folder, the server of every script over it, the salon's account
// (`m_account`, of key `m_key`) and another salon's (`m_other`, "autre@vostrel.test"
// of key "autre-key"), whose rows no request of the first may reach.
class StandinSalonTest : public QObject
{
protected:
    // Opens the store `fileName`, adds both salons around `today` and serves
    // every script over the store. False, with `error` told why, when one failed.
    bool openSalon(const QString &fileName, const QString &courriel, const QString &key, const QDate &today,
                   QString *error);

    // The text answered to `script` posted with the salon's key (or `key`) before `fields`.
    QString post(const QString &script, FormFields fields, const QString &key = QString()) const;
    // The rows answered to `script` posted with the salon's key before `fields`.
    QList<QJsonObject> records(const QString &script, const FormFields &fields) const;
    // The stored row of `table` whose `idColumn` is `id`; an empty object when there is none.
    QJsonObject row(const char *table, const char *idColumn, const QString &id) const;
    // The first stored row of `table` of `account`, by its second column.
    QJsonObject firstOf(const char *table, qint64 account) const;
    // How many rows `table` holds, of every account.
    int count(const char *table) const;
    // That `script` is served and that a wrong key gets neither "succes" nor a record.
    void checkRefusesAWrongKey(const QString &script) const;

    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    qint64 m_account = 0;
    qint64 m_other = 0;
    QString m_key;
};

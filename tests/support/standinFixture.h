#pragma once

// Serving the stand-in web service from a test: every script over a store, on a
// free port of 127.0.0.1 that the program's settings point at; a salon account
// with the demo rows of its salon; and the stand-in program run as its own
// process.

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class StandinServer;
class StandinStore;
struct StandinResponse;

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

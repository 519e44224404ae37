#pragma once

#include "service/formCodec.h"
#include "standinStore.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QString>

#include <functional>
#include <optional>

// One request to a script, its form read as a web service reads it.
struct StandinRequest
{
    QString script;
    FormFields fields;
    std::optional<qint64> accountId; // set when the request carried a valid "license"

    QString field(const QString &name) const { return formValue(fields, name).value_or(QString()); }
    bool has(const QString &name) const { return formValue(fields, name).has_value(); }
};

struct StandinResponse
{
    int status = 200;
    QByteArray contentType = "text/html; charset=UTF-8";
    QByteArray body;

    static StandinResponse text(const QString &text, int status = 200);
    static StandinResponse records(const QJsonArray &rows); // a JSON array of all-text objects
};

// Whether a script must carry a valid account key in "license".
enum class KeyPolicy { Required, None };

using StandinHandler = std::function<StandinResponse(const StandinRequest &, StandinStore &)>;
// An endpoint of an outside service that the stand-in also plays (the maps
// services): a GET whose query is read as a form ("+" a blank, %XX bytes).
using StandinQueryHandler = std::function<StandinResponse(const FormFields &query)>;

class StandinServer
{
public:
    explicit StandinServer(StandinStore &store);

    void addScript(const QString &name, KeyPolicy policy, StandinHandler handler);
    bool hasScript(const QString &name) const { return m_scripts.contains(name); }
    // A GET endpoint at `path` (such as "/maps/api/distancematrix/json").
    void addGetEndpoint(const QString &path, StandinQueryHandler handler);

    // Listens on a loopback address only; returns the port, 0 on failure.
    quint16 listen(const QHostAddress &address, quint16 port);

    // Handles one request as the HTTP route does (for tests and the route itself).
    StandinResponse handle(const QString &script, const QByteArray &body);
    // Answers a GET endpoint with its encoded query (without "?").
    StandinResponse handleGet(const QString &path, const QByteArray &query);

private:
    struct Script
    {
        KeyPolicy policy;
        StandinHandler handler;
    };
    StandinStore &m_store;
    QHttpServer m_http;
    QHash<QString, Script> m_scripts;
    QHash<QString, StandinQueryHandler> m_getEndpoints;
};

// Registers every script the stand-in answers.
void registerStandinScripts(StandinServer &server);

#include "standinServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>

StandinResponse StandinResponse::text(const QString &text, int status)
{
    StandinResponse r;
    r.status = status;
    r.body = text.toUtf8();
    return r;
}

StandinResponse StandinResponse::records(const QJsonArray &rows)
{
    StandinResponse r;
    r.body = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    return r;
}

StandinServer::StandinServer(StandinStore &store)
    : m_store(store)
{
    // This single route catches a POST to any one-segment path, and the segment becomes the script
    // name. An unregistered name is answered with 404 by handle, not by the HTTP server.
    m_http.route(QStringLiteral("/<arg>"), QHttpServerRequest::Method::Post,
                 [this](const QString &script, const QHttpServerRequest &request) {
                     const StandinResponse r = handle(script, request.body());
                     return QHttpServerResponse(r.contentType, r.body,
                                                QHttpServerResponse::StatusCode(r.status));
                 });
}

void StandinServer::addScript(const QString &name, KeyPolicy policy, StandinHandler handler)
{
    m_scripts.insert(name, Script{policy, std::move(handler)});
}

quint16 StandinServer::listen(const QHostAddress &address, quint16 port)
{
    // Any non-loopback address is refused before binding, and 0 is returned, the same value as a
    // failed listen.
    if (!address.isLoopback())
        return 0;
    return m_http.listen(address, port);
}

void StandinServer::addGetEndpoint(const QString &path, StandinQueryHandler handler)
{
    m_getEndpoints.insert(path, std::move(handler));
    m_http.route(path, QHttpServerRequest::Method::Get, [this, path](const QHttpServerRequest &request) {
        const StandinResponse r = handleGet(path, request.url().query(QUrl::FullyEncoded).toUtf8());
        return QHttpServerResponse(r.contentType, r.body, QHttpServerResponse::StatusCode(r.status));
    });
}

StandinResponse StandinServer::handleGet(const QString &path, const QByteArray &query)
{
    const auto it = m_getEndpoints.constFind(path);
    if (it == m_getEndpoints.constEnd())
        return StandinResponse::text(QStringLiteral("not found"), 404);
    return (*it)(decodeForm(query));
}

StandinResponse StandinServer::handle(const QString &script, const QByteArray &body)
{
    const auto it = m_scripts.constFind(script);
    if (it == m_scripts.constEnd())
        return StandinResponse::text(QStringLiteral("script inconnu"), 404);
    StandinRequest request;
    request.script = script;
    request.fields = decodeForm(body);
    // An absent or empty key leaves accountId unset, and so does a key that matches no account. In
    // either case a Required script answers 403.
    if (const auto key = formValue(request.fields, QStringLiteral("license")); key && !key->isEmpty())
        request.accountId = m_store.accountForKey(*key);
    if (it->policy == KeyPolicy::Required && !request.accountId)
        return StandinResponse::text(QStringLiteral("error: licence invalide"), 403);
    return it->handler(request, m_store);
}

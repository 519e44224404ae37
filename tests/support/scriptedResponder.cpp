/*
 * Runs a loopback HTTP server for tests: each connection's bytes are gathered until a whole
 * request (headers plus a Content-Length body) has arrived, and the request is then parsed,
 * recorded and signalled. Its answer comes from the once queue, the standing answers, the answer
 * makers, the fallback, records taken from standing lists, or else a 404. The answer is then
 * written now or after a delay, held until release, left hanging until hangUpUnanswered, or
 * replaced by a cut connection. serviceRequestsInFlight and serviceRequestsSettle read the
 * program's own network replies, so a test can tell when its requests have ended.
 */
#include "scriptedResponder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QTest>

#include "platform/appSettings.h"
#include "service/serviceClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

QStringList RecordedRequest::fieldNames() const
{
    // Keeps the order of the fields and repeats a name as often as it was sent.
    QStringList names;
    for (const auto &field : fields)
        names.append(field.first);
    return names;
}

CannedAnswer CannedAnswer::text(const QByteArray &body, int status)
{
    CannedAnswer a;
    a.body = body;
    a.status = status;
    return a;
}

CannedAnswer CannedAnswer::json(const QByteArray &body, int status)
{
    // Same as text: the body is not checked as JSON and the Content-Type keeps its text/html
    // default.
    return text(body, status);
}

CannedAnswer CannedAnswer::withoutReadableAnswer(const QString &how)
{
    // Every way shares one body at status 200 and only the flags differ, so "unreadable" or any
    // other word sets no flag and just sends that body.
    CannedAnswer answer = text("succes \xff\xfe");
    answer.never = how == QLatin1String("hung");
    answer.cut = how == QLatin1String("cut");
    answer.cutBefore = how == QLatin1String("cut before");
    return answer;
}

ScriptedResponder::ScriptedResponder(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedResponder::onConnection);
}

ScriptedResponder::~ScriptedResponder()
{
    // Aborts the connections still open, so a client waiting on a never or held answer ends at
    // once; the QPointer skips sockets already deleted after disconnecting.
    for (const auto &socket : m_sockets) {
        if (socket)
            socket->abort();
    }
}

bool ScriptedResponder::start()
{
    // Port 0 lets the system pick a free port, which port() and baseUrl() then read; false when
    // listening fails.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 ScriptedResponder::port() const
{
    return m_server.serverPort();
}

QString ScriptedResponder::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void ScriptedResponder::useAsService(int requestTimeoutSeconds)
{
    // The settings are read as a copy, changed and written back, so the other settings are kept.
    AppSettings settings = AppSettings::instance();
    settings.serviceBaseUrl = baseUrl();
    settings.requestTimeoutSeconds = requestTimeoutSeconds;
    AppSettings::setInstance(settings);
}

std::optional<CannedAnswer> ScriptedResponder::recordFromList(const RecordedRequest &request) const
{
    // The reads of one animal and of one client, which a save makes before it
    // goes, answered from the lists the test answers (the client's animals,
    // the client list): the record of that id.
    static const QList<std::tuple<QString, QString, QString>> derived{
        {QStringLiteral("getAnimalById.php"), QStringLiteral("getAnimalFromClientV1.php"), QStringLiteral("idAnimal")},
        {QStringLiteral("getClientById.php"), QStringLiteral("searchClient.php"), QStringLiteral("idClient")},
    };
    // Only the list's standing answer is read, not its once, made or fallback answers. Example:
    // getAnimalById.php with idAnimal=7 gets the array of the list's records whose idAnimal is 7
    // or "7", since both read as the text "7"; with no match it gets [].
    for (const auto &[script, list, key] : derived) {
        if (request.script != script || !m_standing.contains(list))
            continue;
        const CannedAnswer &records = m_standing.value(list);
        const QJsonDocument document = QJsonDocument::fromJson(records.body);
        // A list answered with a failure, or with a body that is not an array, is passed on as it
        // is, so the single read fails the same way.
        if (records.status != 200 || !document.isArray())
            return records;
        QJsonArray found;
        for (const QJsonValue &record : document.array()) {
            if (record.toObject().value(key).toVariant().toString() == request.field(key))
                found.append(record);
        }
        return CannedAnswer::json(QJsonDocument(found).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

void ScriptedResponder::answer(const QString &script, const CannedAnswer &answer)
{
    // Replaces any earlier standing answer of the script.
    m_standing.insert(script, answer);
}

void ScriptedResponder::answerOnce(const QString &script, const CannedAnswer &answer)
{
    // Queued: each request of the script takes the next answer, ahead of any standing one.
    m_once[script].append(answer);
}

QList<RecordedRequest> ScriptedResponder::requestsFor(const QString &script) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : requests) {
        if (request.script == script)
            found.append(request);
    }
    return found;
}

QList<RecordedRequest> ScriptedResponder::appliedFor(const QString &script) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : requestsFor(script)) {
        if (request.applied)
            found.append(request);
    }
    return found;
}

QStringList ScriptedResponder::scripts() const
{
    QStringList names;
    for (const RecordedRequest &request : requests)
        names.append(request.script);
    return names;
}

bool ScriptedResponder::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Pumps events in slices of up to 20 ms, so the server's sockets are served during the wait.
    while (requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return requests.size() >= count;
}

void ScriptedResponder::onConnection()
{
    // Sockets become children of the responder and delete themselves once the peer disconnects;
    // the stored QPointers then read null.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_sockets.append(socket);
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ScriptedResponder::serve(QTcpSocket *socket)
{
    // The bytes of a partial request are kept in the socket's "buffer" property between readyRead
    // calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // Lines are split on LF only; trimmed() below drops each CR.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    RecordedRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    QByteArray path = requestLine.value(1);
    request.target = path;
    // Example: the target "/save.php?a=1" gives the script "save.php" and the rawQuery "a=1".
    if (const qsizetype q = path.indexOf('?'); q >= 0) {
        request.rawQuery = path.mid(q + 1);
        request.query = decodeForm(request.rawQuery);
        path.truncate(q);
    }
    request.script = QString::fromUtf8(path.startsWith('/') ? path.mid(1) : path);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing Content-Length reads as a body of 0 bytes. Example: with headers ending at 100 and
    // a length of 20, 124 bytes must be buffered before the request is served.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return; // the body is still coming
    request.rawBody = buffer.mid(headerEnd + 4, length);
    request.fields = decodeForm(request.rawBody);
    // Cleared only once a whole request has been taken; bytes after the body are not kept.
    socket->setProperty("buffer", QByteArray());

    CannedAnswer answer;
    // A once answer is taken out of its queue, while a standing answer stays for later requests.
    const auto once = m_once.find(request.script);
    const std::optional<CannedAnswer> set = once != m_once.end() && !once->isEmpty()
        ? std::optional<CannedAnswer>(once->takeFirst())
        : m_standing.contains(request.script) ? std::optional<CannedAnswer>(m_standing.value(request.script))
                                               : std::nullopt;
    // cutBefore only comes from once or standing answers; the makers and the fallback are not
    // asked.
    if (set && set->cutBefore) {
        // Cut before the service acted on it: no answer is made, nothing stored.
        request.applied = false;
        requests.append(request);
        Q_EMIT requestReceived(request);
        socket->abort();
        return;
    }
    // Recorded and signalled before the answer is made, so a maker or the fallback already finds
    // this request in requests.
    requests.append(request);
    Q_EMIT requestReceived(request);
    if (set)
        answer = *set;
    else if (const auto made = m_made.constFind(request.script); made != m_made.cend())
        answer = (*made)(request);
    else if (m_fallback)
        answer = m_fallback(request);
    else if (const std::optional<CannedAnswer> derived = recordFromList(request))
        answer = *derived;
    else
        answer = CannedAnswer::text("no such script", 404);
    if (answer.never) {
        m_unanswered.append(socket);
        return;
    }
    if (answer.cut) {
        socket->abort(); // the request has arrived; its answer never leaves
        return;
    }

    // The reason phrase is "Status" whatever the code; Content-Length and "Connection: close" let
    // the client read the body to its end.
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
    if (!answer.contentType.isEmpty())
        reply += "Content-Type: " + answer.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    reply += answer.body;
    const QPointer<QTcpSocket> guard(socket);
    // Held answers ignore delayMs and leave only through release.
    if (!answer.held.isEmpty()) {
        m_held.append({answer.held, guard, reply});
        return;
    }
    // A delayMs of 0 still writes on a later turn of the event loop; the guard skips a socket that
    // is gone by then.
    QTimer::singleShot(answer.delayMs, this, [guard, reply] {
        if (!guard)
            return;
        guard->write(reply);
        guard->disconnectFromHost();
    });
}

int ScriptedResponder::heldCount(const QString &name) const
{
    int count = 0;
    for (const Held &held : m_held) {
        // An empty name counts every held answer.
        if (name.isEmpty() || held.name == name)
            ++count;
    }
    return count;
}

bool ScriptedResponder::release(const QString &name)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (!name.isEmpty() && m_held.at(i).name != name)
            continue;
        // The entry is removed even when its socket is gone, and false is returned without trying
        // the next entry.
        const Held held = m_held.takeAt(i);
        if (!held.socket)
            return false;
        held.socket->write(held.reply);
        held.socket->disconnectFromHost();
        return true;
    }
    return false;
}

void ScriptedResponder::hangUpUnanswered()
{
    // The list is emptied before the aborts, so each socket is closed only once.
    const QList<QPointer<QTcpSocket>> sockets = std::exchange(m_unanswered, {});
    for (const QPointer<QTcpSocket> &socket : sockets) {
        if (socket)
            socket->abort();
    }
}

int serviceRequestsInFlight()
{
    // Events are delivered first, so a request queued for the next turn already has its reply.
    QCoreApplication::processEvents();
    int running = 0;
    // QNetworkAccessManager parents its replies; finished replies that are not yet deleted are
    // left out by isFinished.
    for (const QNetworkReply *reply : ServiceClient::instance().network()->findChildren<QNetworkReply *>()) {
        if (!reply->isFinished())
            ++running;
    }
    return running;
}

bool serviceRequestsSettle(int timeoutMs)
{
    // qWaitFor keeps processing events between its checks.
    return QTest::qWaitFor([] { return serviceRequestsInFlight() == 0; }, timeoutMs);
}

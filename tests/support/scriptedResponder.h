#pragma once

#include "service/formCodec.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <functional>
#include <optional>

// One request as it reached the responder.
struct RecordedRequest
{
    QByteArray method;
    QString script;          // the path without its leading "/"
    QByteArray target;       // the request line's target as sent, query included
    QByteArray rawBody;
    FormFields fields;       // decoded as a web service reads a form
    QByteArray rawQuery;     // what follows "?" in the path, as sent
    FormFields query;        // the query decoded as a web service reads it
    // Whether the service behind the responder acted on it: false for a
    // request whose connection was cut before it reached the service
    // (CannedAnswer::cutBefore), which stored nothing.
    bool applied = true;
    QHash<QByteArray, QByteArray> headers; // names in lower case

    QString field(const QString &name) const { return formValue(fields, name).value_or(QString()); }
    QStringList fieldNames() const;
    QString queryField(const QString &name) const { return formValue(query, name).value_or(QString()); }
};

// The program's requests that have left and not ended: the replies of the
// service client's network still running. The events waiting are delivered
// first, so that a request a step of the program sends at its next turn counts.
// With the save gate free, none in flight and none recorded, nothing was sent
// and nothing will be: a test's "nothing was sent" reads this, never a pause.
int serviceRequestsInFlight();
// Waits until no request of the program is in flight; false after `timeoutMs`.
bool serviceRequestsSettle(int timeoutMs = 15000);

// The exact answer to give.
struct CannedAnswer
{
    int status = 200;
    QByteArray contentType = "text/html; charset=UTF-8"; // empty: no Content-Type header
    QByteArray body;
    int delayMs = 0;
    bool never = false; // read the request and never answer
    bool cut = false;   // read the request, then close the connection without a word
    // Read the request, then close the connection before the service acts on
    // it: nothing is stored (no answer is made for it, the fallback's
    // included), and to the program it is a cut like any other.
    bool cutBefore = false;
    // Not empty: the answer waits, under this name, until release(name) lets it go.
    QString held;

    static CannedAnswer text(const QByteArray &body, int status = 200);
    static CannedAnswer json(const QByteArray &body, int status = 200);
    // The ways a save can end without an answer that says what it did: "hung"
    // (never answered), "cut" (the connection closed after the request),
    // "cut before" (closed before it reached the service: nothing stored),
    // "unreadable" (an answer whose UTF-8 body does not decode).
    static CannedAnswer withoutReadableAnswer(const QString &how);
};

// A web service on loopback that answers what a test tells it and records every
// request. Answers given with answerOnce are used first, in order; then the
// standing answer of the script; then the fallback's (a service stood in
// behind the responder); then, for the read of one animal or one client, its
// record in the list the test answers; else a 404.
class ScriptedResponder : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedResponder(QObject *parent = nullptr);
    ~ScriptedResponder() override;

    bool start();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT/"
    // Points the program's settings (serviceBaseUrl) at this responder.
    void useAsService(int requestTimeoutSeconds = 60);

    void answer(const QString &script, const CannedAnswer &answer);
    void answerOnce(const QString &script, const CannedAnswer &answer);
    // The standing answer of `script`, made from each request.
    void answerWith(const QString &script, std::function<CannedAnswer(const RecordedRequest &)> make)
    {
        m_made.insert(script, std::move(make));
    }
    // The answer of every script without one of its own; none: a 404.
    void setFallback(std::function<CannedAnswer(const RecordedRequest &)> fallback) { m_fallback = std::move(fallback); }
    // The standing answer of `script`, if one is set.
    std::optional<CannedAnswer> standingAnswer(const QString &script) const
    {
        if (!m_standing.contains(script))
            return std::nullopt;
        return m_standing.value(script);
    }
    // Drops the standing answer of `script`.
    void forget(const QString &script)
    {
        m_standing.remove(script);
        m_made.remove(script);
    }
    // Drops every answer set (standing, once, fallback) and the requests recorded.
    void reset()
    {
        m_standing.clear();
        m_made.clear();
        m_once.clear();
        m_fallback = nullptr;
        requests.clear();
    }

    QList<RecordedRequest> requests;
    QList<RecordedRequest> requestsFor(const QString &script) const;
    // The requests of `script` that the service acted on (every one but those
    // cut before they reached it): what a write stored.
    QList<RecordedRequest> appliedFor(const QString &script) const;
    QStringList scripts() const; // the scripts asked, in order
    bool waitForRequests(int count, int timeoutMs = 5000);
    void clear() { requests.clear(); }

    // The held answers (CannedAnswer::held) waiting under `name`, or under any name.
    int heldCount(const QString &name = QString()) const;
    // Sends the oldest held answer under `name` (under any name when empty); false
    // when none waits. A test orders the answers by releasing them in turn.
    bool release(const QString &name = QString());
    // Closes every connection whose request was never to be answered
    // (CannedAnswer::never): the program's request ends as one without an
    // answer, now rather than at its timeout, so that it is not still in flight
    // in the next test.
    void hangUpUnanswered();

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);

private:
    void onConnection();
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, CannedAnswer> m_standing;
    QHash<QString, std::function<CannedAnswer(const RecordedRequest &)>> m_made;
    QHash<QString, QList<CannedAnswer>> m_once;
    std::function<CannedAnswer(const RecordedRequest &)> m_fallback;
    std::optional<CannedAnswer> recordFromList(const RecordedRequest &request) const;
    QList<QPointer<QTcpSocket>> m_sockets;
    struct Held
    {
        QString name;
        QPointer<QTcpSocket> socket;
        QByteArray reply;
    };
    QList<Held> m_held;
    QList<QPointer<QTcpSocket>> m_unanswered;
};

#pragma once

#include "service/formCodec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The exception text of a status other than 200 where a caller tests it. Never shown.
inline constexpr auto kFailedToLoadInternet = "Failed to load internet";

// What came back from one exchange.
struct ServiceAnswer
{
    bool answered = false;  // an HTTP answer arrived (whatever its status)
    bool timedOut = false;  // nothing arrived within the transfer time-out
    // The request left and may have reached the service, though no answer came
    // (the connection broke, the time-out ended the wait). False when it cannot
    // have: the connection was refused, the host is unknown, it was never sent.
    bool mayHaveArrived = false;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    std::optional<QString> text; // the body decoded by its charset; absent when it does not decode
    // The body is not decoded yet (ServiceClient::postUndecoded): text stays
    // absent until decodeAnswerText().
    bool textPending = false;

    bool isStatusOk() const { return answered && status == 200; }
};

// Decodes a pending body by its charset (on any thread); an answer decoded
// already is left as it is.
void decodeAnswerText(ServiceAnswer &answer);

// What a screen tells the user when an exchange got no answer. A save whose
// request may have reached the service has an unknown outcome.
inline constexpr auto kNoAnswerText = "Le service ne répond pas. Réessayez plus tard.";
inline constexpr auto kSaveOutcomeUnknownText =
    "Le service n'a pas répondu : l'enregistrement a peut-être été fait. Vérifiez avant de recommencer.";
// The one button of the alert, without a title, in which a screen tells a
// failure or an unknown outcome in its own words (these texts among them): the
// message stays until it is pressed.
inline constexpr auto kFailureAlertButton = "OK";

// What a write's answer says of what it did. Only the service's own answer, a
// 200 whose text reads, says it: "succes", "doublon", a refusal. Every other
// ending leaves the write of unknown outcome, for it may have been stored: a
// status other than 200 (a gateway's 502 or 504 in front of a service that
// stored it, as much as a 500), a connection cut after the request left, the
// time-out, an answer that cannot be read. A request that cannot have arrived
// (connection refused, unknown host, never sent) did nothing.
enum class WriteOutcome {
    Answered,   // the service's 200 answer, whose text reads
    Unknown,    // it may have been stored
    NotArrived, // it cannot have reached the service
};
WriteOutcome writeOutcome(const ServiceAnswer &answer);
// Whether a write without the service's own answer may have been made
// (writeOutcome is Unknown).
bool saveOutcomeUnknown(const ServiceAnswer &answer);
// What an editor says of a write without the service's own answer: the
// unknown outcome (with the status, when one came), "ne répond pas" where the
// request cannot have arrived.
QString saveWithoutAnswerText(const ServiceAnswer &answer);
// The unknown outcome of a write answered with a status other than 200.
inline constexpr auto kSaveStatusUnknownText =
    "Le service a répondu par une erreur (code %1) : l'enregistrement a peut-être été fait. Vérifiez avant de "
    "recommencer.";

// What every failure text says of an answer whose status is not 200, where no
// text of its own is given for it: the action that failed and the status,
// followed by the service's text when there is one ("Le collage a échoué
// (code 500) : erreur"). `action` is a noun phrase ("le collage"); it starts the
// text with a capital.
QString unexpectedStatusText(const QString &action, const ServiceAnswer &answer);

// What lies beneath an exchange of unknown outcome (its write may land after
// the wait ended) is asked again: `ask` runs at once, and once more one
// transfer time-out (requestTimeoutSeconds) later, while `context` lives.
void askAgainAfterUnknownOutcome(QObject *context, std::function<void()> ask);

// What a deletion without an answer that says what it did tells the user: the
// unknown outcome where the request may have reached the service, "ne répond
// pas" where it cannot have.
inline constexpr auto kDeletionOutcomeUnknownText =
    "Le service n'a pas répondu : la suppression a peut-être été faite. Vérifiez avant de recommencer.";
inline constexpr auto kDeletionStatusUnknownText =
    "Le service a répondu par une erreur (code %1) : la suppression a peut-être été faite. Vérifiez avant de "
    "recommencer.";
// What a deletion without the service's own answer says, as
// saveWithoutAnswerText does for a save.
QString deletionWithoutAnswerText(const ServiceAnswer &answer);

// Whether `script` only reads (it changes nothing on the service): the
// scripts whose name starts with "get" or "search". With the outside services'
// GETs (the distance and the places), these are the only requests that may
// leave twice: a read whose kept-alive connection closed before any byte of its
// answer is sent once more, on a fresh connection. Every other script writes.
bool isReadScript(const QString &script);

// Whether the call site tests the status 200. The test belongs to the call site.
enum class StatusCheck { Any, Require200 };

// Why an answer cannot be used by a caller, or an empty text when it can.
QString answerFailure(const ServiceAnswer &answer, StatusCheck check);

// Plain text (read whole; the caller trims where it must).
std::optional<QString> plainTextAnswer(const ServiceAnswer &answer, StatusCheck check);

// A text whose fields are separated by "~", counted from 0, not trimmed.
std::optional<QStringList> tildeAnswer(const ServiceAnswer &answer, StatusCheck check);

// The JSON document of an answer's text, every character of its keys and texts
// kept: a byte-order mark (U+FEFF) is a character like any other, at the start
// of a key or a text too, and before the document's first bracket (where the
// document then does not parse). Qt's parser alone would drop it there.
QJsonDocument answerJsonDocument(const QString &text, QJsonParseError &error);

// A JSON array of objects; anything else (an error text, an array holding a
// number) fails.
std::optional<QList<QJsonObject>> jsonObjectArray(const QString &text);

// Reads one text field of a record: a missing key or a JSON null leaves the field
// absent; a value that is not a text returns false, which fails the whole answer.
bool readTextField(const QJsonObject &object, const QString &key, std::optional<QString> &field);

// A JSON array of records, each built by T::fromJson(const QJsonObject&) ->
// std::optional<T>, in the order of the array. A record that does not decode
// fails the whole answer.
template<class T>
std::optional<QList<T>> recordListAnswer(const ServiceAnswer &answer, StatusCheck check)
{
    const std::optional<QString> text = plainTextAnswer(answer, check);
    if (!text)
        return std::nullopt;
    const std::optional<QList<QJsonObject>> objects = jsonObjectArray(*text);
    if (!objects)
        return std::nullopt;
    QList<T> records;
    records.reserve(objects->size());
    for (const QJsonObject &object : *objects) {
        std::optional<T> record = T::fromJson(object);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

// A script that fetches one record by its id answers an array: element 0 is the
// record and an empty array gives none. The outer optional is the failure.
template<class T>
std::optional<std::optional<T>> singleRecordAnswer(const ServiceAnswer &answer, StatusCheck check)
{
    const std::optional<QList<T>> records = recordListAnswer<T>(answer, check);
    if (!records)
        return std::nullopt;
    if (records->isEmpty())
        return std::optional<T>();
    return std::optional<T>(records->first());
}

// The tests made of a status answer, by substring.
enum class SaveStatus { Success, Duplicate, Failure };
SaveStatus saveStatus(const QString &text);                  // "succes", then "doublon"
// What a save or a slot action answered "doublon" says.
inline constexpr auto kDuplicateText = "doublon de téléphone";
QString saveFailureToast(const QString &text);               // "Erreur de sauvegarde" + the answer
bool actionAnswerFailed(const QString &text);                // contains "error"
bool pasteAnswerSucceeded(const QString &text);              // contains "succes"
bool deletionAnswerFailed(const QString &text);              // contains "erreur"

// What a deletion's answer tells the user: "Supprimé" (kDeletedText) only for a
// status 200 whose text holds no "erreur"; any other answer is a failure whose
// text waits for "OK": a 200 with "erreur" the answer itself, a request that
// cannot have arrived "ne répond pas", and every other end (another status, a
// cut after the request left, the time-out, an unreadable answer) the unknown
// outcome (deletionWithoutAnswerText).
inline constexpr auto kDeletedText = "Supprimé";
struct DeletionOutcome
{
    bool done = false;
    QString toast;
    bool waitsForOk = false; // not done: the text is an alert that waits for "OK"
    bool unknown = false;    // it may have been done: what shows the record is asked again
};
DeletionOutcome deletionOutcome(const ServiceAnswer &answer);

// The result an editor hands back when it closes.
bool editorResultIsSaved(const std::optional<QString> &result);  // equals "saved"
// A result containing "saved", split on "~" with each field trimmed (field 0 "saved").
std::optional<QStringList> editorResultSavedFields(const std::optional<QString> &result);

// Posts scripts of the web service. Its network access manager outlives the
// screens: a request is never cancelled when the screen that sent it closes, but
// the continuation of a screen that is gone does not run. A write leaves at most
// once: a connection that closes before the answer begins ends the exchange as
// "no answer" (an unknown outcome), never with the request sent again. A read
// (isReadScript, and every GET) is sent once more in that case.
class ServiceClient : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const ServiceAnswer &)>;

    static ServiceClient &instance();

    // Posts `script` (appended to serviceBaseUrl) with the fields in their order.
    // `done` runs on the interface thread, unless `context` is given and gone.
    void post(const QString &script, const FormFields &fields, QObject *context, Callback done);
    // The same for an answer that may be large: its body is not decoded on the
    // interface thread; `done` receives it pending (see decodeAnswerText).
    void postUndecoded(const QString &script, const FormFields &fields, QObject *context, Callback done);

    // A plain GET (outside services); same rules for the answer.
    void get(const QUrl &url, QObject *context, Callback done);

    QNetworkAccessManager *network() const { return m_network; }

Q_SIGNALS:
    // A read of the service (isReadScript) was answered with status 200: what
    // a screen shows was read again.
    void readAnswered(const QString &script);
public:

    static constexpr auto kContentType = "application/x-www-form-urlencoded; charset=utf-8";

private:
    explicit ServiceClient(QObject *parent = nullptr);
    // One request, as it goes out again when it may.
    struct Outgoing
    {
        QNetworkRequest request;
        QByteArray verb;
        QByteArray body;
        bool mayResend = false; // a read not yet sent again
        QString script;         // a read's script (empty: a write, or a GET)
    };
    void send(const QString &script, const FormFields &fields, QObject *context, Callback done, bool decode);
    void start(Outgoing outgoing, QPointer<QObject> context, bool hasContext, Callback done, bool decode);
    void collect(QNetworkReply *reply, Outgoing outgoing, QPointer<QObject> context, bool hasContext, Callback done,
                 bool decode);
    void finish(QNetworkReply *reply, QByteArray received, Outgoing outgoing, QPointer<QObject> context,
                bool hasContext, Callback done, bool decode);
    void failLater(QObject *context, Callback done);

    QNetworkAccessManager *m_network;
};

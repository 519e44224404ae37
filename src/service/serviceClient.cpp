#include "service/serviceClient.h"

#include "platform/appSettings.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>

namespace {
// The most the body's buffer takes at once from an announced length.
constexpr qlonglong kReservedBodyBytes = 256 * 1024 * 1024;
// The most the body takes from the reply in one step.
constexpr qint64 kReadStepBytes = 64 * 1024;

// Appends what the reply holds to `body` (at most `most` bytes), straight into
// its buffer.
void readInto(QNetworkReply &reply, QByteArray &body, qint64 most)
{
    const qint64 available = std::min(reply.bytesAvailable(), most);
    if (available <= 0)
        return;
    const qsizetype before = body.size();
    body.resize(before + qsizetype(available));
    const qint64 read = reply.read(body.data() + before, available);
    body.resize(before + qsizetype(std::max<qint64>(read, 0)));
}
// The failures that come before any byte of the request reached the service.
bool requestNeverLeft(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError: // the request goes only over a finished handshake
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
        return true;
    default:
        return false;
    }
}

// A request body that can be read once and never rewound. When a connection
// closes before any byte of the answer, Qt's HTTP layer rewinds the body and
// sends the request again, POST included. The service's scripts are not
// idempotent (a replayed insert is a second appointment, a second text message),
// so the body refuses the rewind: the transfer then ends with an error, and the
// exchange reports "no answer" instead of leaving twice. Not a QBuffer, which the
// HTTP layer would rewind by its own means.
class BodyReadOnce : public QIODevice
{
public:
    BodyReadOnce(QByteArray body, QObject *parent)
        : QIODevice(parent)
        , m_body(std::move(body))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 size() const override { return m_body.size(); }
    qint64 bytesAvailable() const override { return (m_body.size() - m_at) + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_at >= m_body.size(); }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        if (m_at >= m_body.size())
            return -1;
        const qint64 count = std::min<qint64>(most, m_body.size() - m_at);
        std::copy_n(m_body.constData() + m_at, count, data);
        m_at += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_body;
    qsizetype m_at = 0;
};

// Sends one request with a body that cannot leave twice. The body is the reply's
// child, so it lives as long as the transfer.
QNetworkReply *sendOnce(QNetworkAccessManager &network, QNetworkRequest request, const QByteArray &verb,
                        QByteArray body)
{
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // Without this the HTTP layer copies a sequential body into a buffer of its
    // own, which it can rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new BodyReadOnce(std::move(body), nullptr);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, device);
    device->setParent(reply);
    return reply;
}

} // namespace

void decodeAnswerText(ServiceAnswer &answer)
{
    if (!answer.textPending)
        return;
    answer.textPending = false;
    answer.text = decodeBody(answer.contentType, answer.body);
}

QString answerFailure(const ServiceAnswer &answer, StatusCheck check)
{
    if (answer.timedOut)
        return QStringLiteral("no answer (time-out)");
    if (!answer.answered)
        return QStringLiteral("no answer");
    if (check == StatusCheck::Require200 && answer.status != 200)
        return QString::fromLatin1(kFailedToLoadInternet);
    if (!answer.text)
        return QStringLiteral("undecodable answer");
    return {};
}

std::optional<QString> plainTextAnswer(const ServiceAnswer &answer, StatusCheck check)
{
    if (!answerFailure(answer, check).isEmpty())
        return std::nullopt;
    return answer.text;
}

std::optional<QStringList> tildeAnswer(const ServiceAnswer &answer, StatusCheck check)
{
    const std::optional<QString> text = plainTextAnswer(answer, check);
    if (!text)
        return std::nullopt;
    return text->split(QLatin1Char('~'));
}

QJsonDocument answerJsonDocument(const QString &text, QJsonParseError &error)
{
    // Qt's parser reads a text or key without escapes through QString::fromUtf8,
    // which drops a byte-order mark at its start, and skips one before the
    // document. Written as the escape "\uFEFF" it is kept as the character it is
    // (and outside a text it is no JSON, as it was not). A mark right after a
    // backslash is left as it is: no escape starts there, and what follows a
    // backslash is read through the escapes, which keep every character.
    static constexpr QByteArrayView kMark("\xEF\xBB\xBF");
    const QByteArray utf8 = text.toUtf8();
    qsizetype at = utf8.indexOf(kMark);
    if (at < 0)
        return QJsonDocument::fromJson(utf8, &error);
    QByteArray kept;
    kept.reserve(utf8.size() + 16);
    qsizetype from = 0;
    for (; at >= 0; at = utf8.indexOf(kMark, at + kMark.size())) {
        kept.append(QByteArrayView(utf8).sliced(from, at - from));
        if (at > 0 && utf8.at(at - 1) == '\\')
            kept.append(kMark);
        else
            kept.append("\\uFEFF");
        from = at + kMark.size();
    }
    kept.append(QByteArrayView(utf8).sliced(from));
    return QJsonDocument::fromJson(kept, &error);
}

std::optional<QList<QJsonObject>> jsonObjectArray(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = answerJsonDocument(text, error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<QJsonObject> objects;
    objects.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            return std::nullopt;
        objects.append(value.toObject());
    }
    return objects;
}

bool readTextField(const QJsonObject &object, const QString &key, std::optional<QString> &field)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isNull() || it->isUndefined()) {
        field.reset();
        return true;
    }
    if (!it->isString())
        return false;
    field = it->toString();
    return true;
}

WriteOutcome writeOutcome(const ServiceAnswer &answer)
{
    if (answer.answered)
        return answer.status == 200 && answer.text ? WriteOutcome::Answered : WriteOutcome::Unknown;
    return answer.timedOut || answer.mayHaveArrived ? WriteOutcome::Unknown : WriteOutcome::NotArrived;
}

bool saveOutcomeUnknown(const ServiceAnswer &answer)
{
    return writeOutcome(answer) == WriteOutcome::Unknown;
}

namespace {

// What a write without the service's own answer says: "ne répond pas" where it
// cannot have arrived, else its unknown outcome, with the status when one came.
QString writeWithoutAnswerText(const ServiceAnswer &answer, const char *unknownText, const char *statusUnknownText)
{
    if (!saveOutcomeUnknown(answer))
        return QString::fromUtf8(kNoAnswerText);
    if (answer.answered && answer.status != 200)
        return QString::fromUtf8(statusUnknownText).arg(answer.status);
    return QString::fromUtf8(unknownText);
}

} // namespace

QString saveWithoutAnswerText(const ServiceAnswer &answer)
{
    return writeWithoutAnswerText(answer, kSaveOutcomeUnknownText, kSaveStatusUnknownText);
}

bool isReadScript(const QString &script)
{
    return script.startsWith(QLatin1String("get")) || script.startsWith(QLatin1String("search"));
}

SaveStatus saveStatus(const QString &text)
{
    if (text.contains(QLatin1String("succes")))
        return SaveStatus::Success;
    if (text.contains(QLatin1String("doublon")))
        return SaveStatus::Duplicate;
    return SaveStatus::Failure;
}

QString saveFailureToast(const QString &text)
{
    return QStringLiteral("Erreur de sauvegarde") + text;
}

bool actionAnswerFailed(const QString &text)
{
    return text.contains(QLatin1String("error"));
}

bool pasteAnswerSucceeded(const QString &text)
{
    return text.contains(QLatin1String("succes"));
}

bool deletionAnswerFailed(const QString &text)
{
    return text.contains(QLatin1String("erreur"));
}

QString unexpectedStatusText(const QString &action, const ServiceAnswer &answer)
{
    // A long answer (an error page) is cut: the alert says what failed, not the page.
    constexpr qsizetype kMostShown = 300;
    QString text = action.left(1).toUpper() + action.mid(1)
        + QStringLiteral(" a échoué (code %1)").arg(answer.status);
    const QString said = answer.text.value_or(QString()).simplified();
    if (said.isEmpty())
        return text + QLatin1Char('.');
    return text + QStringLiteral(" : ")
        + (said.size() > kMostShown ? said.left(kMostShown) + QChar(0x2026) : said);
}

void askAgainAfterUnknownOutcome(QObject *context, std::function<void()> ask)
{
    if (!ask)
        return;
    ask();
    // The write may land after the wait ended: once more when a request sent now
    // would itself have been given up.
    const QPointer<QObject> alive(context);
    const bool hasContext = context != nullptr;
    QTimer::singleShot(std::chrono::seconds(AppSettings::instance().requestTimeoutSeconds),
                       context ? context : QCoreApplication::instance(), [alive, hasContext, ask = std::move(ask)] {
                           if (!hasContext || alive)
                               ask();
                       });
}

QString deletionWithoutAnswerText(const ServiceAnswer &answer)
{
    return writeWithoutAnswerText(answer, kDeletionOutcomeUnknownText, kDeletionStatusUnknownText);
}

DeletionOutcome deletionOutcome(const ServiceAnswer &answer)
{
    switch (writeOutcome(answer)) {
    case WriteOutcome::Unknown:
        return {false, deletionWithoutAnswerText(answer), true, true};
    case WriteOutcome::NotArrived:
        return {false, QString::fromUtf8(kNoAnswerText), true};
    case WriteOutcome::Answered:
        break;
    }
    // A refusal waits to be read.
    if (deletionAnswerFailed(*answer.text))
        return {false, *answer.text, true};
    return {true, QString::fromUtf8(kDeletedText)};
}

bool editorResultIsSaved(const std::optional<QString> &result)
{
    return result && *result == QLatin1String("saved");
}

std::optional<QStringList> editorResultSavedFields(const std::optional<QString> &result)
{
    if (!result || !result->contains(QLatin1String("saved")))
        return std::nullopt;
    QStringList fields = result->split(QLatin1Char('~'));
    for (QString &field : fields)
        field = field.trimmed();
    return fields;
}

ServiceClient::ServiceClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

ServiceClient &ServiceClient::instance()
{
    // Lives as long as the application, beyond every screen.
    static ServiceClient *client = new ServiceClient(QCoreApplication::instance());
    return *client;
}

void ServiceClient::failLater(QObject *context, Callback done)
{
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QTimer::singleShot(0, this, [guard, hasContext, done = std::move(done)] {
        if (hasContext && !guard)
            return;
        done(ServiceAnswer{});
    });
}

void ServiceClient::post(const QString &script, const FormFields &fields, QObject *context,
                         Callback done)
{
    send(script, fields, context, std::move(done), true);
}

void ServiceClient::postUndecoded(const QString &script, const FormFields &fields, QObject *context, Callback done)
{
    send(script, fields, context, std::move(done), false);
}

void ServiceClient::send(const QString &script, const FormFields &fields, QObject *context, Callback done,
                         bool decode)
{
    const AppSettings &settings = AppSettings::instance();
    const QUrl url(settings.serviceBaseUrl + script);
    if (!AppSettings::isAllowedServiceUrl(url)) {
        failLater(context, std::move(done));
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kContentType));
    request.setTransferTimeout(settings.requestTimeoutSeconds * 1000);
    const bool read = isReadScript(script);
    start({request, "POST", encodeForm(fields), read, read ? script : QString()}, context, context != nullptr,
          std::move(done), decode);
}

void ServiceClient::get(const QUrl &url, QObject *context, Callback done)
{
    if (!AppSettings::isAllowedServiceUrl(url)) {
        failLater(context, std::move(done));
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(AppSettings::instance().requestTimeoutSeconds * 1000);
    // The outside services' GETs read.
    start({request, "GET", QByteArray(), true, {}}, context, context != nullptr, std::move(done), true);
}

void ServiceClient::start(Outgoing outgoing, QPointer<QObject> context, bool hasContext, Callback done, bool decode)
{
    QNetworkReply *reply = sendOnce(*m_network, outgoing.request, outgoing.verb, outgoing.body);
    collect(reply, std::move(outgoing), context, hasContext, std::move(done), decode);
}

void ServiceClient::collect(QNetworkReply *reply, Outgoing outgoing, QPointer<QObject> context, bool hasContext,
                            Callback done, bool decode)
{
    // The body is taken as it arrives, a bounded part at a time, into one
    // buffer sized by the announced length: a large answer costs the interface
    // thread many short steps rather than one long one.
    struct Collecting
    {
        QByteArray body;
        bool finished = false;
        bool scheduled = false;
        bool delivered = false;
    };
    auto collecting = std::make_shared<Collecting>();
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, collecting] {
        bool known = false;
        const qlonglong length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > collecting->body.capacity() && length <= kReservedBodyBytes)
            collecting->body.reserve(qsizetype(length));
    });
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, reply, collecting, weakStep = std::weak_ptr<std::function<void()>>(step), outgoing, context,
             hasContext, done = std::move(done), decode] {
        collecting->scheduled = false;
        if (collecting->delivered)
            return;
        readInto(*reply, collecting->body, kReadStepBytes);
        if (reply->bytesAvailable() > 0) {
            // More than one step holds: the rest after the events waiting.
            collecting->scheduled = true;
            QTimer::singleShot(0, reply, [weakStep] {
                if (const auto next = weakStep.lock())
                    (*next)();
            });
            return;
        }
        if (collecting->finished) {
            collecting->delivered = true;
            finish(reply, std::move(collecting->body), outgoing, context, hasContext, done, decode);
        }
    };
    const auto run = [collecting, step] {
        if (!collecting->scheduled)
            (*step)();
    };
    connect(reply, &QNetworkReply::readyRead, this, run);
    connect(reply, &QNetworkReply::finished, this, [collecting, run] {
        collecting->finished = true;
        run();
    });
}

void ServiceClient::finish(QNetworkReply *reply, QByteArray received, Outgoing outgoing, QPointer<QObject> context,
                           bool hasContext, Callback done, bool decode)
{
    reply->deleteLater();
    ServiceAnswer answer;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::ContentReSendError && outgoing.mayResend && received.isEmpty()) {
        // A read whose connection closed before any byte of its answer (a
        // kept-alive connection the service had closed): nothing can have
        // changed, so it goes once more, on a fresh connection.
        if (hasContext && !context)
            return;
        outgoing.mayResend = false;
        start(std::move(outgoing), context, hasContext, std::move(done), decode);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Transport failures (refused, cut, time-out, TLS, proxy) have codes below 200;
    // HTTP-level errors (404, 500...) are answers with a status. A request that
    // the HTTP layer wanted to send again after its connection closed ends with
    // ContentReSendError: it left once, and no answer came.
    const bool transportFailure = error != QNetworkReply::NoError
        && (int(error) < 200 || error == QNetworkReply::ContentReSendError);
    if (!transportFailure && status.isValid()) {
        answer.answered = true;
        answer.status = status.toInt();
        answer.contentType = reply->rawHeader("Content-Type");
        answer.body = std::move(received);
        readInto(*reply, answer.body, std::numeric_limits<qint64>::max());
        if (decode)
            answer.text = decodeBody(answer.contentType, answer.body);
        else
            answer.textPending = true;
    } else {
        answer.timedOut = error == QNetworkReply::OperationCanceledError
            || error == QNetworkReply::TimeoutError;
        answer.mayHaveArrived = !requestNeverLeft(error);
    }
    if (!outgoing.script.isEmpty() && answer.isStatusOk())
        Q_EMIT readAnswered(outgoing.script);
    if (hasContext && !context)
        return; // the screen that asked is gone
    done(answer);
}

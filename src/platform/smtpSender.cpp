/*
 * Builds one HTML message and sends it over SMTPS with libcurl, away from the interface thread.
 * sendEmailSmtp checks the account and the host. It then has composeSmtpMail validate both
 * addresses and write the headers and the base64 body, and queues perform on a static thread pool.
 * perform drives libcurl, feeds it the message through readMessage, and turns any failure into
 * text with smtpFailureText. Every outcome, early refusals included, reaches the callback through
 * complete, which posts it to the application object so it runs later in its event loop; the pool
 * is drained when that object is destroyed.
 */
#include "platform/smtpSender.h"

#include "platform/appSettings.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// The same limit sets the length of each base64 body line and the folding of encoded header words.
constexpr int kMaxLineLength = 76;
constexpr auto kEncodedWordStart = "=?UTF-8?B?";
constexpr auto kEncodedWordEnd = "?=";
constexpr int kEncodedWordOverhead = 12; // "=?UTF-8?B?" and "?="

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool isPrintableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// The characters allowed in an RFC 5322 atom: ASCII letters, digits and the listed symbols. A dot
// is not among them, so callers allow it separately where it may appear.
bool isAtext(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(QChar(c));
}

// Accepts only a dot-atom local part: 1 to 64 characters, atoms joined by single dots. So "a.b"
// passes, while ".a", "a." and "a..b" fail, and so does any quoted local part.
bool isValidLocalPart(const QString &local)
{
    if (local.isEmpty() || local.size() > 64 || local.startsWith(QLatin1Char('.'))
        || local.endsWith(QLatin1Char('.')) || local.contains(QLatin1String("..")))
        return false;
    for (const QChar c : local) {
        if (c != QLatin1Char('.') && !isAtext(c.unicode()))
            return false;
    }
    return true;
}

// Needs a host name of at least two labels, each 1 to 63 ASCII letters, digits or hyphens, neither
// starting nor ending with a hyphen. A trailing dot leaves an empty last label and fails, as do a
// bare "localhost" and a bracketed address literal.
bool isValidDomain(const QString &domain)
{
    if (domain.isEmpty() || domain.size() > 253)
        return false;
    const QStringList labels = domain.split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    for (const QString &label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-'))
            || label.endsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            const char16_t u = c.unicode();
            if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                  || u == u'-'))
                return false;
        }
    }
    return true;
}

// A display name as an RFC 5322 phrase: words of plain characters as they are, other
// short printable ASCII as a quoted string, anything else as encoded words.
QByteArray displayNamePhrase(const QString &name, int firstLineUsed, bool *encoded)
{
    *encoded = false;
    // A non-ASCII name, a name longer than 60 characters, or one holding "=?" goes out as encoded
    // words. The "=?" check keeps a plain name from being decoded by the receiving program as if
    // it were an encoded word.
    if (!isPrintableAscii(name) || name.contains(QLatin1String("=?")) || name.size() > 60) {
        *encoded = true;
        return encodedHeaderWords(name, firstLineUsed);
    }
    // A name is plain when it is atext words separated by single spaces, with no blank at either
    // end. "Salon Ana" stays as it is; "Ana & Co." is quoted, because the dot is not atext.
    bool plain = name == name.trimmed() && !name.contains(QLatin1String("  "));
    for (const QChar c : name) {
        if (c != QLatin1Char(' ') && !isAtext(c.unicode()))
            plain = false;
    }
    if (plain)
        return name.toLatin1();
    // Inside the quotes, a double quote or a backslash is escaped with a backslash, so Ana "Best"
    // becomes "Ana \"Best\"".
    QByteArray quoted = "\"";
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += '\\';
        quoted += char(c.unicode());
    }
    quoted += '"';
    return quoted;
}

// An invalid date falls back to the current time. The offset is written as hours and minutes: an
// offset of -18000 seconds gives -300 minutes, written "-0500". The C locale keeps the day and
// month names in English, as the header format requires.
QByteArray rfc5322Date(const QDateTime &date)
{
    const QDateTime local = date.isValid() ? date : QDateTime::currentDateTime();
    const int offset = local.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    const QString text = QLocale::c().toString(local, QStringLiteral("ddd, d MMM yyyy HH:mm:ss "))
        + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1%2").arg(magnitude / 60, 2, 10, QLatin1Char('0'))
              .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return text.toLatin1();
}

// Splits the base64 text into lines of at most 76 characters, each ending in CRLF. For 100 encoded
// characters, it writes 76 characters and CRLF, then 24 and CRLF.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Reserves two bytes of CRLF for each full line, plus two for the last, shorter line.
    out.reserve(encoded.size() + encoded.size() / kMaxLineLength * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += kMaxLineLength) {
        out += encoded.mid(i, kMaxLineLength);
        out += "\r\n";
    }
    return out;
}

// ---- The exchange with the server --------------------------------------------------------

struct UploadState
{
    const QByteArray *data;
    qsizetype position = 0;
};

// libcurl's read callback. It copies the next slice of the message into a buffer of size*count
// bytes and advances position. Returning 0 once everything is copied ends the upload: with room
// for 16384 bytes, a 100-byte message goes out in one call and the next call returns 0.
size_t readMessage(char *buffer, size_t size, size_t count, void *user)
{
    auto *state = static_cast<UploadState *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = state->data->size() - state->position;
    const qsizetype n = left < room ? left : room;
    if (n > 0) {
        memcpy(buffer, state->data->constData() + state->position, size_t(n));
        state->position += n;
    }
    return size_t(n);
}

// curl_global_init is not thread-safe, so it runs once per process, on the calling thread, before
// any pool thread uses libcurl.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns the easy handle and the recipient list of one exchange, and frees both on every return path
// of perform. curl is null when curl_easy_init failed.
struct CurlHandle
{
    CURL *curl = curl_easy_init();
    curl_slist *recipients = nullptr;
    ~CurlHandle()
    {
        curl_slist_free_all(recipients);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

// Runs one whole exchange on a pool thread and blocks until the server accepts the message or the
// exchange fails.
SmtpOutcome perform(const QByteArray &serverUrl, const ComposedMail &mail, const SmtpConfig &config)
{
    CurlHandle handle;
    CURL *curl = handle.curl;
    if (!curl)
        return {false, QString::fromUtf8(kSenderCouldNotStart)};

    // libcurl reads upload and handle.recipients during curl_easy_perform, so both live in this
    // frame until it returns.
    UploadState upload{&mail.data};
    const QByteArray user = config.senderAddress.toUtf8();
    const QByteArray password = config.password.toUtf8();
    // Envelope addresses go in angle brackets; they are plain ASCII once normalizedMailAddress has
    // produced them.
    const QByteArray from = '<' + mail.from.toLatin1() + '>';
    const QByteArray recipient = '<' + mail.recipient.toLatin1() + '>';
    const QByteArray caFile = QFile::encodeName(config.caCertificateFile);
    handle.recipients = curl_slist_append(nullptr, recipient.constData());

    // Tells libcurl not to use signals for timeouts or name resolution, which is needed when it
    // runs on threads other than the main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, serverUrl.constData());
    // Allowing only smtps keeps the exchange in TLS from its first byte and rules out any other
    // protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // With a CA file set, only its certificates are trusted; clearing CAPATH keeps the default
    // certificate folder out.
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<char *>(nullptr));
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(config.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(config.stallTimeoutSeconds));
    // A transfer slower than 1 byte per second for stallTimeoutSeconds is aborted. This also
    // covers a stall while the message body is being uploaded.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(config.stallTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, handle.recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(mail.data.size()));

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK)
        return {true, {}};

    // On failure, the server's last reply code refines the text; it stays 0 when there was no
    // reply.
    long serverCode = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &serverCode);
    return {false, smtpFailureText(int(code), int(serverCode))};
}

QThreadPool &senderPool()
{
    // A static pool shared by every send. The lambda below runs only on the first call and
    // registers waitForMessagesBeingSent as a post routine. That routine waits for the pool when
    // the QCoreApplication object is destroyed.
    static QThreadPool pool;
    // A message being sent is sent to its end while the application object
    // and the static objects it uses are still there, in every program.
    static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine(waitForMessagesBeingSent);
        return true;
    }();
    (void)waitedForAtTheEnd;
    return pool;
}

// Shared between the caller and the worker's task. hasContext tells "no context given" apart from
// "context given and since destroyed", which QPointer alone reads the same way, as null.
struct Completion
{
    QPointer<QObject> context;
    bool hasContext = false;
    SmtpCallback done;
};

// Hands the outcome to the interface thread; never runs the callback in the caller's call.
void complete(std::shared_ptr<Completion> completion, SmtpOutcome outcome)
{
    // Without an application object there is no event loop to run the callback, so the outcome is
    // dropped.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Queued on the application object, the lambda runs in that object's event loop and never
    // inside this call, even when sendEmailSmtp calls complete before it returns.
    QMetaObject::invokeMethod(
        app,
        [completion = std::move(completion), outcome = std::move(outcome)] {
            if (completion->hasContext && !completion->context)
                return;
            if (completion->done)
                completion->done(outcome);
        },
        Qt::QueuedConnection);
}

} // namespace

// Transport, certificate and login failures win over any server code. Next, a server reply of 400
// or more gives the refused text with its code. Only after that are a cut connection and an odd
// reply named. A send error after a 552 reply reports code 552; the same error with no reply
// reports kConnectionCut. Any other code gives kSendingFailed with curl's number.
QString smtpFailureText(int curlCode, int serverCode)
{
    switch (CURLcode(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QString::fromUtf8(kHostNotFound);
    case CURLE_COULDNT_CONNECT:
        return QString::fromUtf8(kNoConnection);
    case CURLE_OPERATION_TIMEDOUT:
        return QString::fromUtf8(kTimedOut);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QString::fromUtf8(kCertificateRefused);
    case CURLE_SSL_CONNECT_ERROR:
        return QString::fromUtf8(kSecureConnectionFailed);
    case CURLE_LOGIN_DENIED:
        return QString::fromUtf8(kLoginRefused);
    default:
        break;
    }
    if (serverCode >= 400)
        return QString::fromUtf8(kServerRefused).arg(serverCode);
    switch (CURLcode(curlCode)) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QString::fromUtf8(kConnectionCut);
    case CURLE_WEIRD_SERVER_REPLY:
        return QString::fromUtf8(kUnexpectedReply);
    default:
        return QString::fromUtf8(kSendingFailed).arg(curlCode);
    }
}

// Port, timeouts and CA file keep their defaults. A refused password sets unusableReason, which
// makes sendEmailSmtp fail before any connection is made.
SmtpConfig SmtpConfig::fromSettings()
{
    const AppSettings &settings = AppSettings::instance();
    SmtpConfig config;
    config.host = settings.smtpHost;
    config.senderAddress = settings.smtpSenderAddress;
    config.password = settings.smtpPassword;
    if (settings.isSecretRefused(QStringLiteral("smtpPassword")))
        config.unusableReason = settings.secretRefusedText(QStringLiteral("smtpPassword"));
    return config;
}

std::optional<QString> normalizedMailAddress(const QString &text)
{
    const QString address = text.trimmed();
    if (address.size() > 254)
        return std::nullopt;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')))
        return std::nullopt;
    const QString local = address.left(at);
    const QString domainText = address.mid(at + 1);
    if (!isValidLocalPart(local) || domainText.isEmpty())
        return std::nullopt;
    QString domain = domainText;
    // A non-ASCII domain is turned into its ASCII "xn--" form with QUrl::toAce; an empty result
    // means the conversion failed. An ASCII domain is kept as typed.
    if (!isPrintableAscii(domainText)) {
        domain = QString::fromLatin1(QUrl::toAce(domainText));
        if (domain.isEmpty())
            return std::nullopt;
    }
    if (!isValidDomain(domain))
        return std::nullopt;
    return local + QLatin1Char('@') + domain;
}

// Each word gets as many whole 3-byte groups as fit. With "Subject: " (9 used), 76-9-12 = 55
// base64 characters round down to 52, which is 39 bytes. Continuation lines start with one space,
// so 63 round down to 60, which is 45 bytes. Only the last word can carry base64 padding.
QByteArray encodedHeaderWords(const QString &text, int firstLineUsed)
{
    // Bytes of UTF-8 that fit in one encoded word on a line already holding `used` characters.
    auto capacity = [](int used) {
        const int base64Chars = kMaxLineLength - used - kEncodedWordOverhead;
        // When fewer than 4 characters fit, the word still takes 3 bytes, so every word carries
        // something.
        return base64Chars < 4 ? 3 : base64Chars / 4 * 3;
    };
    QByteArray out;
    QByteArray chunk;
    int room = capacity(firstLineUsed);
    auto flush = [&] {
        if (!out.isEmpty())
            out += "\r\n ";
        out += kEncodedWordStart + chunk.toBase64() + kEncodedWordEnd;
        chunk.clear();
        room = capacity(1);
    };
    // The UTF-8 bytes of each code point stay in one word, so a multi-byte character is never
    // split across two words. A new word starts when the next character would go past room.
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        if (!chunk.isEmpty() && chunk.size() + bytes.size() > room)
            flush();
        chunk += bytes;
    }
    // Empty text still yields one encoded word with nothing inside, so the header always has a
    // value.
    if (!chunk.isEmpty() || out.isEmpty())
        flush();
    return out;
}

// Validates in a fixed order: sender, recipient, subject, then sender name. The first failure
// returns a mail with only error set, so its data stays empty.
ComposedMail composeSmtpMail(const SmtpMessage &message, const QString &senderAddress,
                             const QDateTime &date)
{
    ComposedMail mail;
    const std::optional<QString> sender = normalizedMailAddress(senderAddress);
    if (!sender) {
        mail.error = QString::fromUtf8(kSenderAddressInvalid);
        return mail;
    }
    const std::optional<QString> recipient = normalizedMailAddress(message.to);
    if (!recipient) {
        // The address as one line: whatever it holds stays inside the message.
        mail.error = message.to.trimmed().isEmpty()
            ? QString::fromUtf8(kRecipientBlank)
            : QString::fromUtf8(kRecipientInvalid).arg(message.to.simplified());
        return mail;
    }
    if (hasLineBreak(message.subject)) {
        mail.error = QString::fromUtf8(kSubjectLineBreak);
        return mail;
    }
    if (hasLineBreak(message.senderName)) {
        mail.error = QString::fromUtf8(kSenderNameLineBreak);
        return mail;
    }
    mail.from = *sender;
    mail.recipient = *recipient;

    // The Message-ID takes the sender's domain, which is already ASCII after normalization.
    const QByteArray domain = sender->mid(sender->indexOf(QLatin1Char('@')) + 1).toLatin1();
    QByteArray data;
    data += "Date: " + rfc5322Date(date) + "\r\n";
    data += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain
        + ">\r\n";
    const QByteArray address = sender->toLatin1();
    if (message.senderName.trimmed().isEmpty())
        data += "From: " + address + "\r\n";
    else {
        bool encoded = false;
        // 6 is the length of "From: ", which stands before the phrase on its line.
        const QByteArray phrase = displayNamePhrase(message.senderName, 6, &encoded);
        // Encoded words fill their lines: the address then goes on a folded line of its own.
        data += "From: " + phrase + (encoded ? "\r\n <" : " <") + address + ">\r\n";
    }
    data += "To: " + recipient->toLatin1() + "\r\n";
    // 9 is the length of "Subject: ". A 67-character ASCII subject stays plain (9+67 = 76); one
    // character more makes it encoded words.
    const bool plainSubject = isPrintableAscii(message.subject)
        && !message.subject.contains(QLatin1String("=?"))
        && message.subject.size() + 9 <= kMaxLineLength;
    data += "Subject: "
        + (plainSubject ? message.subject.toLatin1() : encodedHeaderWords(message.subject, 9))
        + "\r\n";
    // The body is the only MIME part: the HTML as UTF-8, in base64 lines.
    data += "MIME-Version: 1.0\r\n"
            "Content-Type: text/html; charset=UTF-8\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "\r\n";
    data += base64Lines(message.html.toUtf8());
    mail.data = data;
    return mail;
}

void sendEmailSmtp(const QString &subject, const QString &html, const QString &to,
                   const QString &senderName, QObject *context, SmtpCallback done)
{
    // Uses the account from the settings; the port and timeouts are the defaults.
    sendEmailSmtp(SmtpMessage{subject, html, to, senderName}, SmtpConfig::fromSettings(), context,
                  std::move(done));
}

// The checks run in order: usable account, host and port, then a composed message. Each failure
// reports through complete, so done never runs before this call returns.
void sendEmailSmtp(const SmtpMessage &message, const SmtpConfig &config, QObject *context,
                   SmtpCallback done)
{
    auto completion = std::make_shared<Completion>();
    completion->context = context;
    completion->hasContext = context != nullptr;
    completion->done = std::move(done);

    if (!config.unusableReason.isEmpty()) {
        complete(std::move(completion), {false, config.unusableReason});
        return;
    }
    QUrl server;
    server.setScheme(QStringLiteral("smtps"));
    // StrictMode rejects a host with characters not allowed in a URL, which leaves server invalid
    // or its host empty.
    server.setHost(config.host.trimmed(), QUrl::StrictMode);
    server.setPort(config.port);
    if (config.host.trimmed().isEmpty() || !server.isValid() || server.host().isEmpty()
        || config.port <= 0 || config.port > 65535) {
        complete(std::move(completion), {false, QString::fromUtf8(kHostNotSet)});
        return;
    }
    // Clock::now supplies the Date header.
    ComposedMail mail = composeSmtpMail(message, config.senderAddress, Clock::now());
    if (!mail.error.isEmpty()) {
        complete(std::move(completion), {false, mail.error});
        return;
    }

    // Runs before the task is queued, so libcurl is set up before any pool thread uses it.
    initialiseCurlOnce();
    const QByteArray serverUrl = server.toEncoded();
    // The task owns what it needs: mail is moved in and config copied, so the caller's objects may
    // go away at once.
    senderPool().start([serverUrl, mail = std::move(mail), config,
                        completion = std::move(completion)]() mutable {
        SmtpOutcome outcome = perform(serverUrl, mail, config);
        complete(std::move(completion), std::move(outcome));
    });
}

// Blocks until every queued and running send has finished; the post routine registered in
// senderPool calls it as well.
void waitForMessagesBeingSent()
{
    senderPool().waitForDone();
}

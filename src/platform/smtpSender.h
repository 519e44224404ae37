#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The receipt e-mail: one HTML message to one recipient, sent over SMTP with TLS from the
// first byte (smtps://), the server's certificate verified, after a login with the
// receipt sender address and its password.

struct SmtpConfig
{
    static constexpr int kDefaultPort = 465;
    static constexpr int kDefaultConnectTimeoutSeconds = 60;
    static constexpr int kDefaultStallTimeoutSeconds = 60;

    QString host;
    QString senderAddress; // the sender of every receipt and the login user name
    QString password;
    int port = kDefaultPort;
    // Limit of the connection (TCP, TLS handshake and the server's greeting).
    int connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
    // Limit of a stalled exchange: no byte moved, or no answer to a command, for so long.
    int stallTimeoutSeconds = kDefaultStallTimeoutSeconds;
    // Tests: trust exactly the certificates of this PEM file instead of the system's.
    QString caCertificateFile;
    // Why the account cannot be used (its password was not read), as the user is
    // told it; nothing is sent while it is set.
    QString unusableReason;

    // Host, sender address and password from AppSettings; the other values by default.
    static SmtpConfig fromSettings();
};

struct SmtpMessage
{
    QString subject;
    QString html;
    QString to;
    QString senderName; // shown with the sender address
};

struct SmtpOutcome
{
    bool accepted = false; // the server accepted the message
    QString error;         // why not, when it did not
};

using SmtpCallback = std::function<void(const SmtpOutcome &)>;

// Sends the message with the settings' account. The work runs off the interface thread;
// `done` runs on the interface thread once the server has accepted the message, or with
// the reason of the failure (a refused message, a bad recipient, a subject or sender
// name holding a line break, no connection, a refused login or certificate, a stall).
// It never runs before this call returns. When `context` is given and is destroyed
// before the end, `done` is dropped (the message is still sent).
void sendEmailSmtp(const QString &subject, const QString &html, const QString &to,
                   const QString &senderName, QObject *context = nullptr,
                   SmtpCallback done = {});
void sendEmailSmtp(const SmtpMessage &message, const SmtpConfig &config, QObject *context,
                   SmtpCallback done);

// Waits until every message handed over is sent or has failed. The program calls it when
// it quits, before its application object goes: a message sent just before quitting still
// leaves, and no sending outlives what it reports to.
void waitForMessagesBeingSent();

// Why a receipt was not sent, as the user is told it: French texts that follow "Le reçu
// n'a pas été envoyé : ". No text carries the password or the server's own words.
inline constexpr auto kSenderCouldNotStart = "l'envoi du courriel n'a pas pu démarrer.";
inline constexpr auto kHostNotSet =
    "le serveur d'envoi des reçus n'est pas réglé ou n'est pas valide (réglage smtpHost).";
inline constexpr auto kSenderAddressInvalid =
    "l'adresse d'envoi des reçus n'est pas une adresse courriel valide (réglage smtpSenderAddress).";
inline constexpr auto kRecipientBlank = "l'adresse courriel du client est vide.";
inline constexpr auto kRecipientInvalid = "l'adresse « %1 » n'est pas une adresse courriel valide.";
inline constexpr auto kSubjectLineBreak = "l'objet du courriel contient un saut de ligne.";
inline constexpr auto kSenderNameLineBreak = "le nom du salon contient un saut de ligne.";
inline constexpr auto kHostNotFound =
    "le serveur d'envoi des reçus est introuvable; vérifiez la connexion Internet et le réglage smtpHost.";
inline constexpr auto kNoConnection =
    "le serveur d'envoi des reçus refuse la connexion ou ne peut pas être joint; vérifiez la connexion Internet.";
inline constexpr auto kTimedOut = "le serveur d'envoi des reçus n'a pas répondu à temps.";
inline constexpr auto kCertificateRefused =
    "le certificat du serveur d'envoi des reçus n'a pas pu être vérifié; rien n'a été envoyé.";
inline constexpr auto kSecureConnectionFailed =
    "la connexion sécurisée au serveur d'envoi des reçus n'a pas pu être établie.";
inline constexpr auto kLoginRefused =
    "le serveur d'envoi a refusé le compte des reçus; vérifiez l'adresse et le mot de passe du compte "
    "(réglages smtpSenderAddress et smtpPassword).";
inline constexpr auto kServerRefused = "le serveur d'envoi a refusé le message (code %1).";
inline constexpr auto kConnectionCut = "la connexion au serveur d'envoi des reçus a été interrompue.";
inline constexpr auto kUnexpectedReply = "le serveur d'envoi des reçus a donné une réponse inattendue.";
inline constexpr auto kSendingFailed = "l'envoi a échoué (erreur %1 de l'envoi).";

// The text of a failed exchange: curl's result code and the server's last reply code.
QString smtpFailureText(int curlCode, int serverCode);

// ---- Parts of the message, open to tests -------------------------------------------------

// The address alone (blanks around it removed, an international domain in its ASCII
// form) when the text is exactly one valid address; nothing otherwise.
std::optional<QString> normalizedMailAddress(const QString &text);

// A header value as RFC 2047 encoded words ("=?UTF-8?B?...?="), folded so that no line
// exceeds 76 characters; `firstLineUsed` is the length of the header name before it.
QByteArray encodedHeaderWords(const QString &text, int firstLineUsed);

struct ComposedMail
{
    QByteArray data;   // the message as sent, CRLF line ends
    QString from;      // envelope sender
    QString recipient; // envelope recipient
    QString error;     // non-empty when the message cannot be sent
};

// The whole message: Date, Message-ID, From, To, Subject, MIME headers and the HTML body
// as the only part (text/html, UTF-8, base64).
ComposedMail composeSmtpMail(const SmtpMessage &message, const QString &senderAddress,
                             const QDateTime &date);

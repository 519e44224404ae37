/*
 * Tests the SMTP sender end to end against SmtpsServer, a local test server with generated
 * loopback certificates, and also tests its pure helpers: recipient address normalization,
 * encoded-word folding of header text, header composition, and the mapping of curl and server
 * codes to user texts. send() wraps sendEmailSmtp and records the outcome, how many times the
 * callback ran, and on which thread. The sending tests assert that the callback never runs inside
 * the call, always runs later on the application thread, and that refused or failed sends leave
 * the server with no message. AppSettings and Clock are global, so tests set them explicitly, and
 * cleanup resets the clock.
 */
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "platform/smtpSender.h"
#include "smtpsServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <curl/curl.h>

#include <memory>

namespace {

// Sender and password are also the account that SmtpsServer accepts, so the success path logs in
// with them.
const QString kSender = QStringLiteral("recus@salon-exemple.ca");
// The password mixes a blank, symbols and an accented letter so that login has to carry them
// unchanged.
const QString kPassword = QStringLiteral("m0t de passe+&é");
const QString kRecipient = QStringLiteral("marie.tremblay@exemple.ca");

// Filled by the completion callback and polled by the tests.
struct Result
{
    bool done = false;
    // Counts callback invocations, to show the outcome is delivered exactly once.
    int calls = 0;
    // True when the callback ran on the QCoreApplication thread.
    bool onInterfaceThread = false;
    SmtpOutcome outcome;
};

} // namespace

class TestSmtpSender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void recipientAddress_data();
    void recipientAddress();
    void encodedWordsFoldAndRoundTrip_data();
    void encodedWordsFoldAndRoundTrip();
    void composedHeaders();
    void refusedBeforeSending_data();
    void refusedBeforeSending();

    void messageAccepted();
    void failuresAreReported_data();
    void failuresAreReported();
    void serverThatNeverAnswers();
    void serverThatStallsAfterTheMessage();
    void nobodyListening();
    void failureTexts_data();
    void failureTexts();
    void passwordNotReadSendsNothing();
    void settingsGiveTheAccount();
    void closedContextDropsTheCallback();

private:
    // Writes "<name>-cert.pem" and "<name>-key.pem" into the temporary directory.
    bool makeCertificate(const QString &name);
    SmtpConfig config(int port, const QString &caFile) const;
    static std::shared_ptr<Result> send(const SmtpMessage &message, const SmtpConfig &config);

    // Temporary directory for the certificates; it lives as long as the test object.
    QTemporaryDir m_dir;
    QString m_cert;
    QString m_key;
    // A second self-signed certificate, used as a CA that did not sign the server's certificate.
    QString m_otherCert;
};

bool TestSmtpSender::makeCertificate(const QString &name)
{
    return makeLoopbackCertificate(m_dir.filePath(name + QStringLiteral("-cert.pem")),
                                   m_dir.filePath(name + QStringLiteral("-key.pem")));
}

void TestSmtpSender::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(makeCertificate(QStringLiteral("server")));
    // The second certificate only serves as a CA that does not match the server.
    QVERIFY(makeCertificate(QStringLiteral("other")));
    m_cert = m_dir.filePath(QStringLiteral("server-cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("server-key.pem"));
    m_otherCert = m_dir.filePath(QStringLiteral("other-cert.pem"));
}

void TestSmtpSender::cleanup()
{
    // composedHeaders pins the clock; reset it so later tests see real time.
    Clock::reset();
}

SmtpConfig TestSmtpSender::config(int port, const QString &caFile) const
{
    // A config aimed at the loopback server on the given port, trusting caFile as its CA.
    return loopbackSmtpConfig(port, kSender, kPassword, caFile);
}

// The Result is shared with the callback's capture, so it stays alive however late the callback
// runs. The context is null, so nothing can cancel delivery.
std::shared_ptr<Result> TestSmtpSender::send(const SmtpMessage &message, const SmtpConfig &config)
{
    auto result = std::make_shared<Result>();
    sendEmailSmtp(message, config, nullptr, [result](const SmtpOutcome &outcome) {
        result->done = true;
        ++result->calls;
        // Records where the outcome was delivered, since sending may happen on another thread.
        result->onInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        result->outcome = outcome;
    });
    return result;
}

void TestSmtpSender::recipientAddress_data()
{
    QTest::addColumn<QString>("text");
    // An empty expected address means normalizedMailAddress must return no value.
    QTest::addColumn<QString>("address"); // empty: refused
    QTest::newRow("plain") << "marie@exemple.ca" << "marie@exemple.ca";
    QTest::newRow("blanks around") << "  marie@exemple.ca " << "marie@exemple.ca";
    QTest::newRow("dots and tag") << "jean.tremblay+chien@videotron.qc.ca" << "jean.tremblay+chien@videotron.qc.ca";
    // International domains come back in their ASCII-compatible form.
    QTest::newRow("international domain") << "zoe@québec.ca" << "zoe@xn--qubec-csa.ca";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("two addresses, comma") << "a@b.ca, x@y.ca" << "";
    QTest::newRow("two addresses, semicolon") << "a@b.ca;x@y.ca" << "";
    // Any form that could add a second recipient or a command is refused outright rather than
    // cleaned up.
    QTest::newRow("bcc in a link form") << "a@b.c?bcc=x@y.z" << "";
    QTest::newRow("SMTP command after a line break") << "a@b.ca\r\nRCPT TO:<x@y.ca>" << "";
    QTest::newRow("display name form") << "Marie <marie@exemple.ca>" << "";
    QTest::newRow("angle brackets") << "<marie@exemple.ca>" << "";
    QTest::newRow("blank inside") << "marie tremblay@exemple.ca" << "";
    QTest::newRow("no domain") << "marie@" << "";
    QTest::newRow("no local part") << "@exemple.ca" << "";
    QTest::newRow("single-label domain") << "marie@exemple" << "";
    QTest::newRow("double dot") << "marie..t@exemple.ca" << "";
    QTest::newRow("hyphen label") << "marie@-exemple.ca" << "";
    // Only the domain is converted; a non-ASCII local part is refused.
    QTest::newRow("accented local part") << "zoé@exemple.ca" << "";
}

void TestSmtpSender::recipientAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    const std::optional<QString> result = normalizedMailAddress(text);
    // Checks whether a value was returned before comparing it.
    QCOMPARE(result.has_value(), !address.isEmpty());
    if (result)
        QCOMPARE(*result, address);
}

void TestSmtpSender::encodedWordsFoldAndRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short accented") << QStringLiteral("Reçu no 1234 - Salon Câlins");
    QTest::newRow("long accented")
        << QStringLiteral("Reçu no 123456 - Salon de toilettage Éloïse & Frédérique, Saint-Jérôme (Québec) — "
                          "merci de votre fidélité, à bientôt ! Œuvre « spéciale » pour Médor 🐶🐩");
    QTest::newRow("emoji only") << QStringLiteral("🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶🐶");
    QTest::newRow("empty") << QString();
}

void TestSmtpSender::encodedWordsFoldAndRoundTrip()
{
    QFETCH(QString, text);
    // 9 is the length of "Subject: ", so the first encoded word is sized to fit after the header
    // name.
    const QByteArray header = "Subject: " + encodedHeaderWords(text, 9);
    const QList<QByteArray> lines = header.split('\n');
    QByteArray decoded;
    for (const QByteArray &raw : lines) {
        // Splitting on LF leaves the CR of each CRLF, so drop it before measuring.
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // Each physical line is 76 characters or fewer.
        QVERIFY2(line.size() <= 76, line.constData());
        QByteArray word = line.trimmed();
        if (word.startsWith("Subject: "))
            word = word.mid(9);
        // Every line, including continuations after the fold's leading blank, is exactly one
        // base64 UTF-8 encoded word.
        QVERIFY(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // 75 characters is the encoded-word limit of RFC 2047.
        QVERIFY(word.size() <= 75);
        // Skip the 10-character prefix "=?UTF-8?B?" and the 2-character suffix "?=", 12 in all, to
        // get the base64 text.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // Each word holds whole characters.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
        decoded += bytes;
    }
    // Together the words rebuild the text; the empty row checks that empty text still produces one
    // valid word.
    QCOMPARE(QString::fromUtf8(decoded), text);
}

void TestSmtpSender::composedHeaders()
{
    // A fixed time makes the Date header predictable.
    Clock::setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7)));
    const SmtpMessage message{QStringLiteral("Reçu no 42 - Salon"), QStringLiteral("<p>Merci</p>"),
                              kRecipient, QStringLiteral("Salon \"Chez Lulu\"")};
    const ComposedMail mail = composeSmtpMail(message, kSender, Clock::now());
    QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
    QCOMPARE(mail.from, kSender);
    QCOMPARE(mail.recipient, kRecipient);
    // Everything up to the blank line, keeping the CRLF that ends the last header.
    const QByteArray head = mail.data.left(mail.data.indexOf("\r\n\r\n") + 2);
    QVERIFY2(head.startsWith("Date: Tue, 5 Mar 2024 14:30:07 -0500\r\n"), head.constData());
    QVERIFY(head.contains("\r\nMessage-ID: <"));
    // The Message-ID domain is taken from the sender address.
    QVERIFY(head.contains("@salon-exemple.ca>\r\n"));
    // Inside the quoted display name, each double quote is escaped with a backslash.
    QVERIFY(head.contains("\r\nFrom: \"Salon \\\"Chez Lulu\\\"\" <recus@salon-exemple.ca>\r\n"));
    QVERIFY(head.contains("\r\nTo: marie.tremblay@exemple.ca\r\n"));
    QVERIFY(head.contains("\r\nContent-Type: text/html; charset=UTF-8\r\n"));
    // Only the single To recipient is addressed; no copy headers are added.
    QVERIFY(!head.contains("Cc:") && !head.contains("Bcc:"));
    // Every line ends in CRLF and none exceeds the limit of the format.
    for (const QByteArray &line : mail.data.split('\n')) {
        QVERIFY(line.isEmpty() || line.endsWith('\r'));
        // The measured length includes the CR that the LF split leaves, so 78 counts it.
        QVERIFY(line.size() <= 78);
    }
}

void TestSmtpSender::refusedBeforeSending_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("senderName");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("error");
    const QString host = QStringLiteral("127.0.0.1");
    QTest::newRow("line break in the subject")
        << "Reçu\r\nBcc: x@y.ca" << kRecipient << "Salon" << kSender << host
        << "l'objet du courriel contient un saut de ligne.";
    QTest::newRow("LF in the subject") << "Reçu\nBcc: x@y.ca" << kRecipient << "Salon" << kSender << host
                                       << "l'objet du courriel contient un saut de ligne.";
    QTest::newRow("line break in the sender name") << "Reçu" << kRecipient << "Salon\nBcc: x@y.ca" << kSender
                                                   << host << "le nom du salon contient un saut de ligne.";
    QTest::newRow("two recipients") << "Reçu" << "a@b.ca, x@y.ca" << "Salon" << kSender << host
                                    << "l'adresse « a@b.ca, x@y.ca » n'est pas une adresse courriel valide.";
    QTest::newRow("recipient with a command")
        << "Reçu" << "a@b.ca>\r\nRCPT TO:<x@y.ca" << "Salon" << kSender << host
        << "l'adresse « a@b.ca> RCPT TO:<x@y.ca » n'est pas une adresse courriel valide.";
    QTest::newRow("no recipient") << "Reçu" << "" << "Salon" << kSender << host
                                  << "l'adresse courriel du client est vide.";
    QTest::newRow("recipient of blanks") << "Reçu" << "   " << "Salon" << kSender << host
                                         << "l'adresse courriel du client est vide.";
    QTest::newRow("sender address not valid")
        << "Reçu" << kRecipient << "Salon" << "recus@" << host
        << "l'adresse d'envoi des reçus n'est pas une adresse courriel valide (réglage smtpSenderAddress).";
    // A host of blanks only counts as not set.
    QTest::newRow("no host") << "Reçu" << kRecipient << "Salon" << kSender << "  "
                             << "le serveur d'envoi des reçus n'est pas réglé ou n'est pas valide (réglage smtpHost).";
}

void TestSmtpSender::refusedBeforeSending()
{
    QFETCH(QString, subject);
    QFETCH(QString, to);
    QFETCH(QString, senderName);
    QFETCH(QString, sender);
    QFETCH(QString, host);
    QFETCH(QString, error);
    SmtpsServer server(kSender, kPassword);
    QVERIFY(server.start(m_cert, m_key));
    // A working server and CA, so the only problem is the one in the row.
    SmtpConfig c = config(server.port(), m_cert);
    c.senderAddress = sender;
    c.host = host;
    const auto result = send({subject, QStringLiteral("<p>x</p>"), to, senderName}, c);
    // Even failures found before any connection are delivered later, never from inside
    // sendEmailSmtp.
    QVERIFY(!result->done); // never completes inside the call
    // QTRY_ spins the event loop, which lets the deferred callback run.
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 20000);
    QVERIFY(!result->outcome.accepted);
    QCOMPARE(result->outcome.error, error);
    QVERIFY(result->onInterfaceThread);
    server.stop();
    // Nothing reached the server, so the refusal came before any SMTP transaction.
    QVERIFY(server.receivedMessages().isEmpty());
}

void TestSmtpSender::messageAccepted()
{
    SmtpsServer server(kSender, kPassword);
    QVERIFY(server.start(m_cert, m_key));
    const QString subject = QStringLiteral("Reçu no 1234 - Salon Câlins & Cie");
    const QString senderName = QStringLiteral("Salon Câlins & Cie");
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n"
                                  "<h1>Reçu</h1>\n<p>Éloïse, Médor : toilettage complet, 65,00 $</p>\n"
                                  ".\n.ligne qui commence par un point\n<p>TPS 3,25 $ — TVQ 6,48 $ 🐶</p>\n");
    // A 300-character line forces the body to be encoded or wrapped, yet the decoded HTML must
    // match exactly.
    html += QString(300, QLatin1Char('x')) + QStringLiteral("\n</body></html>\n");

    const auto result = send({subject, html, kRecipient, senderName}, config(server.port(), m_cert));
    QVERIFY(!result->done);
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 30000);
    QVERIFY2(result->outcome.accepted, qPrintable(result->outcome.error));
    QVERIFY(result->outcome.error.isEmpty());
    QVERIFY(result->onInterfaceThread);
    QCOMPARE(result->calls, 1);

    QCOMPARE(server.receivedMessages().size(), 1);
    // Messages are numbered from 1 on the server side.
    const QJsonObject m = server.message(1);
    QCOMPARE(m.value(QStringLiteral("mail_from")).toString(), kSender);
    // The envelope recipient and the To header both hold the single recipient.
    QCOMPARE(m.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{kRecipient});
    QCOMPARE(m.value(QStringLiteral("login")).toString(), kSender);
    QCOMPARE(m.value(QStringLiteral("subject")).toString(), subject);
    QCOMPARE(m.value(QStringLiteral("from_display")).toString(), senderName);
    QCOMPARE(m.value(QStringLiteral("from_address")).toString(), kSender);
    QCOMPARE(m.value(QStringLiteral("to")).toArray(), QJsonArray{kRecipient});
    QVERIFY(!m.value(QStringLiteral("date")).toString().isEmpty());
    QVERIFY(m.value(QStringLiteral("message_id")).toString().startsWith(QLatin1Char('<')));
    QVERIFY(!m.value(QStringLiteral("cc")).toBool());
    QVERIFY(!m.value(QStringLiteral("bcc")).toBool());
    QCOMPARE(m.value(QStringLiteral("content_type")).toString(), QStringLiteral("text/html"));
    QCOMPARE(m.value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
    QCOMPARE(m.value(QStringLiteral("parts")).toArray(), QJsonArray{QStringLiteral("text/html")});
    QCOMPARE(m.value(QStringLiteral("defects")).toArray(), QJsonArray{});
    // The decoded body equals the original HTML, dot lines and long line included.
    QCOMPARE(m.value(QStringLiteral("html")).toString(), html);
    // Nothing of the account's password travels in the message.
    QVERIFY(!server.rawMessage(1).contains(kPassword.toUtf8()));
}

void TestSmtpSender::failuresAreReported_data()
{
    QTest::addColumn<QString>("password");
    // "server" trusts the server's own certificate; "other" trusts an unrelated certificate;
    // anything else passes an empty CA file, which leaves verification to the system's trust
    // store.
    QTest::addColumn<QString>("trust"); // "server", "other" or "system"
    QTest::addColumn<QString>("error");
    const QString login = QStringLiteral("le serveur d'envoi a refusé le compte des reçus; vérifiez l'adresse et le "
                                         "mot de passe du compte (réglages smtpSenderAddress et smtpPassword).");
    const QString certificate =
        QStringLiteral("le certificat du serveur d'envoi des reçus n'a pas pu être vérifié; rien n'a été envoyé.");
    QTest::newRow("wrong password") << "mauvais" << "server" << login;
    // The password comparison is case-sensitive, so an upper-case copy is refused.
    QTest::newRow("password in another case") << "M0T DE PASSE+&É" << "server" << login;
    QTest::newRow("untrusted certificate") << QString(kPassword) << "other" << certificate;
    // The self-signed test certificate fails against the system store, giving the same text as an
    // untrusted CA.
    QTest::newRow("self-signed against the system's trust") << QString(kPassword) << "system" << certificate;
}

void TestSmtpSender::failuresAreReported()
{
    QFETCH(QString, password);
    QFETCH(QString, trust);
    QFETCH(QString, error);
    SmtpsServer server(kSender, kPassword);
    QVERIFY(server.start(m_cert, m_key));
    SmtpConfig c = config(server.port(), trust == QLatin1String("server") ? m_cert
                                         : trust == QLatin1String("other") ? m_otherCert
                                                                             : QString());
    c.password = password;
    const auto result = send({QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient,
                              QStringLiteral("Salon")}, c);
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 30000);
    QVERIFY(!result->outcome.accepted);
    QCOMPARE(result->outcome.error, error);
    QVERIFY(result->onInterfaceThread);
    server.stop();
    // Neither a login refusal nor a certificate failure lets any message through.
    QVERIFY(server.receivedMessages().isEmpty());
}

void TestSmtpSender::serverThatNeverAnswers()
{
    // A listener that never accepts: the connection is made by the system, then silence.
    QTcpServer silent;
    // The system completes the TCP connection through the listen backlog even though accept is
    // never called.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    SmtpConfig c = config(silent.serverPort(), m_cert);
    // Short timeouts keep the test fast; the 30 s wait leaves ample room for them to fire.
    c.connectTimeoutSeconds = 2;
    c.stallTimeoutSeconds = 2;
    const auto result = send({QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient,
                              QStringLiteral("Salon")}, c);
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 30000);
    QVERIFY(!result->outcome.accepted);
    // A silent server gives the timeout text, not a connection refusal.
    QCOMPARE(result->outcome.error, QStringLiteral("le serveur d'envoi des reçus n'a pas répondu à temps."));
}

void TestSmtpSender::serverThatStallsAfterTheMessage()
{
    SmtpsServer server(kSender, kPassword);
    // stallData makes the server stop answering after it receives the message, which only the
    // stall timeout can catch.
    QVERIFY(server.start(m_cert, m_key, /*stallData=*/true));
    SmtpConfig c = config(server.port(), m_cert);
    c.stallTimeoutSeconds = 2;
    const auto result = send({QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient,
                              QStringLiteral("Salon")}, c);
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 30000);
    QVERIFY(!result->outcome.accepted);
    // The same timeout text as a server that never answers.
    QCOMPARE(result->outcome.error, QStringLiteral("le serveur d'envoi des reçus n'a pas répondu à temps."));
}

void TestSmtpSender::passwordNotReadSendsNothing()
{
    SmtpsServer server(kSender, kPassword);
    QVERIFY(server.start(m_cert, m_key));
    AppSettings settings;
    settings.smtpHost = QStringLiteral("127.0.0.1");
    settings.smtpSenderAddress = kSender;
    settings.path = QStringLiteral("/home/salon/.config/Vostrel/settings.ini");
    // Marks smtpPassword as a secret the settings refused to read; the error below names the
    // settings path twice.
    settings.refusedSecrets = {QStringLiteral("smtpPassword")};
    AppSettings::setInstance(settings);
    SmtpConfig c = SmtpConfig::fromSettings();
    c.port = server.port();
    // Aim at the working test server, so that an empty inbox proves nothing was attempted.
    c.caCertificateFile = m_cert;
    const auto result = send({QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient,
                              QStringLiteral("Salon")}, c);
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 20000);
    QVERIFY(!result->outcome.accepted);
    QCOMPARE(result->outcome.error,
             QStringLiteral("le réglage smtpPassword n'est pas lu : le fichier des réglages « /home/salon/.config/Vostrel/settings.ini » peut être lu par "
                   "d'autres utilisateurs que vous. Pour le corriger, rendez ce fichier lisible par vous seul "
                   "(chmod 600 « /home/salon/.config/Vostrel/settings.ini »), ou placez ce secret dans le trousseau de clés du système "
                   "(service « Vostrel », entrée « smtpPassword »)."));
    server.stop();
    QVERIFY(server.receivedMessages().isEmpty());
}

void TestSmtpSender::failureTexts_data()
{
    QTest::addColumn<int>("curlCode");
    QTest::addColumn<int>("serverCode");
    QTest::addColumn<QString>("error");
    // smtpFailureText maps a curl code plus the server's reply code (0 when none) to user text.
    QTest::newRow("host not found") << int(CURLE_COULDNT_RESOLVE_HOST) << 0
                                    << "le serveur d'envoi des reçus est introuvable; vérifiez la connexion "
                                       "Internet et le réglage smtpHost.";
    QTest::newRow("recipient refused") << int(CURLE_SEND_ERROR) << 550
                                       << "le serveur d'envoi a refusé le message (code 550).";
    QTest::newRow("message too large") << int(CURLE_UPLOAD_FAILED) << 552
                                       << "le serveur d'envoi a refusé le message (code 552).";
    QTest::newRow("connection cut") << int(CURLE_RECV_ERROR) << 0
                                    << "la connexion au serveur d'envoi des reçus a été interrompue.";
    QTest::newRow("TLS handshake failed") << int(CURLE_SSL_CONNECT_ERROR) << 0
                                          << "la connexion sécurisée au serveur d'envoi des reçus n'a pas pu être "
                                             "établie.";
    QTest::newRow("not an SMTP server") << int(CURLE_WEIRD_SERVER_REPLY) << 0
                                        << "le serveur d'envoi des reçus a donné une réponse inattendue.";
    // Codes with no text of their own fall back to a generic text that carries the numeric curl
    // code.
    QTest::newRow("anything else") << int(CURLE_OUT_OF_MEMORY) << 0 << "l'envoi a échoué (erreur 27 de l'envoi).";
}

void TestSmtpSender::failureTexts()
{
    QFETCH(int, curlCode);
    QFETCH(int, serverCode);
    QFETCH(QString, error);
    QCOMPARE(smtpFailureText(curlCode, serverCode), error);
}

void TestSmtpSender::nobodyListening()
{
    // A port that was just free: the system refuses the connection.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // Closing frees the port, so a connection to it is refused.
    probe.close();
    const auto result = send({QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient,
                              QStringLiteral("Salon")}, config(port, m_cert));
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 30000);
    QVERIFY(!result->outcome.accepted);
    // A refused connection is reported differently from a server that does not answer in time.
    QCOMPARE(result->outcome.error,
             QStringLiteral("le serveur d'envoi des reçus refuse la connexion ou ne peut pas être joint; "
                            "vérifiez la connexion Internet."));
}

void TestSmtpSender::settingsGiveTheAccount()
{
    AppSettings settings;
    settings.smtpHost = QStringLiteral("smtp.exemple.ca");
    settings.smtpSenderAddress = kSender;
    settings.smtpPassword = kPassword;
    AppSettings::setInstance(settings);
    const SmtpConfig c = SmtpConfig::fromSettings();
    QCOMPARE(c.host, settings.smtpHost);
    QCOMPARE(c.senderAddress, kSender);
    QCOMPARE(c.password, kPassword);
    // Without explicit settings the port is 465 and the connect timeout 60 s, and the CA file
    // stays empty, meaning system trust.
    QCOMPARE(c.port, 465);
    QCOMPARE(c.connectTimeoutSeconds, 60);
    QVERIFY(c.caCertificateFile.isEmpty());

    // No host set: a failure, reported on the interface thread.
    AppSettings::setInstance(AppSettings{});
    auto result = std::make_shared<Result>();
    sendEmailSmtp(QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient, QStringLiteral("Salon"),
                  nullptr, [result](const SmtpOutcome &outcome) {
                      result->done = true;
                      result->outcome = outcome;
                  });
    QTRY_VERIFY_WITH_TIMEOUT(result->done, 20000);
    QVERIFY(!result->outcome.accepted);
}

void TestSmtpSender::closedContextDropsTheCallback()
{
    // Both sends fail at once (no host) and complete in the order they were made.
    AppSettings::setInstance(AppSettings{});
    auto dropped = std::make_shared<Result>();
    auto later = std::make_shared<Result>();
    // Heap-allocated so it can be deleted while its send is still pending.
    auto *screen = new QObject;
    sendEmailSmtp(QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient, QStringLiteral("Salon"),
                  screen, [dropped](const SmtpOutcome &) { dropped->done = true; });
    // Deleting the context before delivery must stop its callback from running.
    delete screen;
    QObject open;
    sendEmailSmtp(QStringLiteral("Reçu"), QStringLiteral("<p>x</p>"), kRecipient, QStringLiteral("Salon"),
                  &open, [later](const SmtpOutcome &) { later->done = true; });
    // Outcomes arrive in the order the sends were made, so once the later one is done, the dropped
    // one would already have run if delivery had not been cancelled.
    QTRY_VERIFY_WITH_TIMEOUT(later->done, 20000);
    QVERIFY(!dropped->done);
}

QTEST_GUILESS_MAIN(TestSmtpSender)
#include "tst_smtpSender.moc"

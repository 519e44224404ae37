/*
 * Runs a Python SMTPS server as a child process for mail tests and reads back what it received.
 * makeLoopbackCertificate makes a certificate and key that the server is started with, and that
 * loopbackSmtpConfig names as the program's CA file. start passes the user, the password and an
 * output folder, then waits for the server to print its port. Each received message is read from
 * that folder as message-N.json and message-N.eml, and the destructor stops the process.
 */
#include "smtpsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#ifndef VOSTREL_SMTPS_SERVER
#error "VOSTREL_SMTPS_SERVER must name tests/support/smtps_server.py"
#endif

bool makeLoopbackCertificate(const QString &certFile, const QString &keyFile)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        // The merged output carries openssl's reason for failing.
        qWarning("%s", openssl.readAll().constData());
        return false;
    }
    return true;
}

SmtpConfig loopbackSmtpConfig(int port, const QString &sender, const QString &password, const QString &caFile)
{
    SmtpConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = port;
    c.senderAddress = sender;
    c.password = password;
    c.caCertificateFile = caFile;
    c.connectTimeoutSeconds = 10;
    c.stallTimeoutSeconds = 10;
    return c;
}

SmtpsServer::SmtpsServer(const QString &user, const QString &password)
    : m_user(user)
    , m_password(password)
{
}

SmtpsServer::~SmtpsServer()
{
    stop();
}

bool SmtpsServer::start(const QString &cert, const QString &key, bool stallData)
{
    QStringList args{QStringLiteral(VOSTREL_SMTPS_SERVER),
                     QStringLiteral("--cert"), cert, QStringLiteral("--key"), key,
                     QStringLiteral("--user"), m_user, QStringLiteral("--password"), m_password,
                     QStringLiteral("--out-dir"), m_out.path()};
    if (stallData)
        args << QStringLiteral("--stall-data");
    // Stdout is kept for the READY line, while stderr goes straight to the test's output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // Other lines are skipped. Example: "READY 2525" gives port 2525; a READY line without a
        // number gives 0 and so false.
        if (m_process.canReadLine() || m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("READY ")) {
                m_port = line.mid(6).toInt();
                return m_port > 0;
            }
        }
        // A server that exits before printing READY ends the wait at once.
        if (m_process.state() != QProcess::Running)
            return false;
    }
    return false;
}

void SmtpsServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate asks first; kill follows after 10 s without an exit.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QStringList SmtpsServer::receivedMessages() const
{
    // Sorted by name as text, so message-10.json comes before message-2.json.
    return QDir(m_out.path()).entryList({QStringLiteral("message-*.json")}, QDir::Files, QDir::Name);
}

QJsonObject SmtpsServer::message(int number) const
{
    QFile file(m_out.filePath(QStringLiteral("message-%1.json").arg(number)));
    // A missing file, or one that is not a JSON object, gives an empty object.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray SmtpsServer::rawMessage(int number) const
{
    QFile file(m_out.filePath(QStringLiteral("message-%1.eml").arg(number)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

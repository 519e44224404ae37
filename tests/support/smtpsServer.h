#pragma once

#include "platform/smtpSender.h"

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Makes a self-signed certificate for 127.0.0.1 (EC P-256, valid two days) with
// openssl, its key in `keyFile`; false (with openssl's words logged) when it cannot.
bool makeLoopbackCertificate(const QString &certFile, const QString &keyFile);

// What reaches a server on 127.0.0.1:port as `sender` with `password`, trusting
// the certificate `caFile`; ten seconds to connect and ten of silence at the most.
SmtpConfig loopbackSmtpConfig(int port, const QString &sender, const QString &password, const QString &caFile);

// The SMTPS test server (tests/support/smtps_server.py, on Debian's
// python3-aiosmtpd) on a free port of 127.0.0.1, accepting the one account
// given. Each message it receives is kept as message-N.json and message-N.eml.
class SmtpsServer
{
public:
    SmtpsServer(const QString &user, const QString &password);
    ~SmtpsServer();

    // Starts it and waits until it listens; `stallData`: it never answers the
    // end of a message.
    bool start(const QString &cert, const QString &key, bool stallData = false);
    void stop();

    int port() const { return m_port; }

    QStringList receivedMessages() const; // the message-N.json files, by name
    int messageCount() const { return int(receivedMessages().size()); }
    QJsonObject message(int number) const;
    QByteArray rawMessage(int number) const;

private:
    QString m_user;
    QString m_password;
    QProcess m_process;
    QTemporaryDir m_out;
    int m_port = 0;
};

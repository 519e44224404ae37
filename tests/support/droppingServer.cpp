/*
 * Runs a loopback HTTP server that counts every connection and splits each socket's bytes into
 * requests, using the end of the headers and Content-Length. Bytes of a request that has not fully
 * arrived wait in the socket's "buffer" property until the next read. Each socket counts its own
 * answers in its "answered" property, so the drop threshold applies to each connection separately.
 */
#include "droppingServer.h"

#include <QTcpSocket>

DroppingServer::DroppingServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Loops because one newConnection signal can stand for several queued connections.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++connections;
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool DroppingServer::start()
{
    // Port 0 lets the system pick a free port, which serverPort() then reports for baseUrl().
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString DroppingServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void DroppingServer::serve(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        qsizetype length = 0;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        for (const QByteArray &line : lines) {
            const QByteArray trimmed = line.trimmed();
            // Header names are matched in any case; 15 is the length of "content-length:", so what
            // follows is the number.
            if (trimmed.toLower().startsWith("content-length:"))
                length = trimmed.mid(15).trimmed().toLongLong();
        }
        // Example: headers ending at offset 100 with Content-Length 20 need 124 bytes before the
        // request is handled.
        if (buffer.size() < headerEnd + 4 + length)
            break; // the body is still coming
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        requestLines.append(requestLine.value(0) + ' ' + requestLine.value(1));
        buffer.remove(0, headerEnd + 4 + length);

        const int answered = socket->property("answered").toInt();
        // With a threshold of 2, the third request on a connection is recorded and then aborted.
        if (answered >= m_answeredBeforeDrop) {
            socket->abort(); // read, and dropped before any byte of the answer
            return;
        }
        socket->setProperty("answered", answered + 1);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n"
                      "Content-Length: 6\r\nConnection: keep-alive\r\n\r\nsucces");
    }
    socket->setProperty("buffer", buffer);
}

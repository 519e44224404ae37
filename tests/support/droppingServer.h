#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A web service on loopback whose connection drops once the service has read a
// request: the request has arrived, its answer never begins. Before it drops, a
// connection may serve a number of good answers and stay open (kept alive), so
// the dropped request can be the first on a fresh connection or a later one on a
// connection the client reuses. Every request received is counted, whichever
// connection brought it.
class DroppingServer : public QObject
{
    Q_OBJECT
public:
    explicit DroppingServer(QObject *parent = nullptr);

    bool start();
    QString baseUrl() const; // "http://127.0.0.1:PORT/"

    // How many requests each connection answers ("ok", kept alive) before it
    // drops the next one.
    void setAnsweredBeforeDrop(int count) { m_answeredBeforeDrop = count; }

    // The request lines received ("POST /save.php"), in order.
    QList<QByteArray> requestLines;
    int connections = 0;

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    int m_answeredBeforeDrop = 0;
};

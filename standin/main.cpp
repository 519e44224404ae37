// vostrel-standin: a local stand-in for the salon's web service, on loopback only.
#include "standinServer.h"
#include "standinStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vostrel-standin"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the salon web service"));
    parser.addHelpOption();
    QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Loopback address and port"),
                              QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:8765"));
    QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite file"), QStringLiteral("FILE"));
    QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Seed the demo salon"));
    parser.addOptions({listen, db, demo});
    parser.process(app);

    // Exit code 2 marks a bad command line; 1 marks a failure once running.
    if (!parser.isSet(db)) {
        std::fprintf(stderr, "--db FILE is required\n");
        return 2;
    }
    const QString where = parser.value(listen);
    // The last colon is used, so "[::1]:8765" splits into "[::1]" and "8765". The brackets are
    // stripped below.
    const qsizetype colon = where.lastIndexOf(QLatin1Char(':'));
    QString host = where.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool portOk = false;
    const uint port = where.mid(colon + 1).toUInt(&portOk);
    // QHostAddress parses numeric addresses only, so "localhost" is mapped by hand. isLoopback
    // then refuses any other interface, such as 0.0.0.0. A missing colon is caught by colon < 0.
    QHostAddress address(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host);
    if (colon < 0 || !portOk || port > 65535 || address.isNull() || !address.isLoopback()) {
        std::fprintf(stderr, "--listen must be a loopback address and port, such as 127.0.0.1:8765\n");
        return 2;
    }

    StandinStore store;
    QString error;
    if (!store.open(parser.value(db), &error)) {
        std::fprintf(stderr, "cannot open the store: %s\n", qPrintable(error));
        return 1;
    }
    // The demo data is seeded into the opened store before any request can be served.
    if (parser.isSet(demo) && !seedDemoData(store, &error)) {
        std::fprintf(stderr, "cannot seed the demo data: %s\n", qPrintable(error));
        return 1;
    }
    StandinServer server(store);
    // The scripts are registered before listening, so the first request already finds them.
    registerStandinScripts(server);
    const quint16 bound = server.listen(address, quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "cannot listen on %s\n", qPrintable(where));
        return 1;
    }
    // The port printed is the one listen reports, not the one that was parsed.
    std::printf("vostrel-standin listening on http://%s:%u/\n", qPrintable(address.toString()), bound);
    std::fflush(stdout);
    return app.exec();
}

// Answers of the service as large or as odd as it likes, each met on its
// screen (the rows of tst_hostileAnswers): prints, for each, the longest gap
// between the ticks of a 4 ms timer of the interface thread while the screen
// meets it, and whether it said what the test expects. Asserts no time.
#include "hostileAnswers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    HostileAnswers::Meeting meeting;
    if (!meeting.start())
        return 1;
    double worst = 0;
    for (const HostileAnswers::Row &row : HostileAnswers::rows()) {
        meeting.begin();
        QElapsedTimer since;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(4);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since.nsecsElapsed());
            since.restart();
        });
        since.start();
        tick.start();
        QElapsedTimer took;
        took.start();
        const QStringList said = meeting.meet(row.screen, row.answer);
        const double total = took.nsecsElapsed() / 1e6;
        tick.stop();
        longest = std::max(longest, since.nsecsElapsed());
        meeting.end();
        const double ms = longest / 1e6;
        worst = std::max(worst, ms);
        std::printf("%-55s longest pause %8.1f ms, met in %8.1f ms%s\n", qPrintable(row.name), ms, total,
                    said == row.says ? "" : "  (said otherwise)");
    }
    std::printf("longest pause of all: %.1f ms\n", worst);
    return 0;
}

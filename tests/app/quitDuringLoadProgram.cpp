// The program as its entry point runs it, with the real main screen, for
// tst_quitDuringLoad: once an answer of the calendar's load is being converted,
// its window is closed, as the user closes it. From that moment a task is held
// on the program's workers, as a conversion under way is; it says on the
// standard output whether it ended while the application object was there.
#include "app/calendarApp.h"
#include "app/mainScreenFactory.h"
#include "calendar/calendarLoader.h"
#include "main_screen/mainCalendar.h"
#include "utils/workerThreads.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

// Set when the static objects go, after main has returned.
std::atomic<bool> g_staticsGone{false};

struct StaticsWitness
{
    ~StaticsWitness() { g_staticsGone.store(true); }
} g_witness;

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// Runs until the program stops handing work to its workers (or, when nothing
// stops them, until the static objects go).
void holdAWorker()
{
    workerPool()->start([] {
        while (!workersStopped() && !g_staticsGone.load())
            QThread::msleep(1);
        const bool inTime = !g_staticsGone.load() && QCoreApplication::instance();
        say(inTime ? "held worker: ended before the application\n" : "held worker: ran past the application\n");
    });
}

} // namespace

int main(int argc, char **argv)
{
    setMainScreenFactory([](const QString &accountKey) {
        auto *screen = new MainCalendar(accountKey);
        auto *watch = new QTimer(screen);
        QObject::connect(watch, &QTimer::timeout, screen, [screen, watch] {
            if (screen->loader().conversionsRunning() == 0)
                return;
            watch->stop();
            holdAWorker();
            say("closing during a conversion\n");
            screen->window()->close();
        });
        watch->start(1);
        return screen;
    });
    return CalendarApp::run(argc, argv);
}

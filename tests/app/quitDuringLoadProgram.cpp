// The program as its entry point runs it, with the real main screen, for
// tst_quitDuringLoad: once an answer of the calendar's load is being converted,
// its window is closed, as the user closes it. From that moment a task is held
// on the program's workers, as a long conversion under way is: it does not look
// at the stop flag and ends on its own time, long after the window closed. It
// sets a flag of its own when it ends, and main says on the standard output
// whether it had ended when CalendarApp::run returned: only a run that waits
// for its workers lets it end first.
#include "app/calendarApp.h"
#include "app/mainScreenFactory.h"
#include "calendar/calendarLoader.h"
#include "main_screen/mainCalendar.h"
#include "utils/workerThreads.h"

#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

// The held task's time: a run that does not wait returns within a few
// milliseconds of the closing, far from it.
constexpr unsigned long kHeldMs = 1500;

std::atomic<bool> g_heldEnded{false};

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

void holdAWorker()
{
    workerPool()->start([] {
        QThread::msleep(kHeldMs);
        g_heldEnded.store(true);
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
    const int code = CalendarApp::run(argc, argv);
    say(g_heldEnded.load() ? "held worker: ended before run returned\n" : "held worker: still running when run returned\n");
    return code;
}

// A program of its own for tst_endDuringWork: it converts a year of
// appointments on the workers, more conversions than the workers have threads,
// and returns from main at once, without a line about the workers. The
// application object's end waits for the conversions under way; those not
// begun never begin. At the very end (after main, before the static objects
// go) it says how many began and how many ended.
#include "calendar/calendarEntries.h"
#include "service/serviceClient.h"
#include "utils/workerThreads.h"
#include "yearOfAppointments.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Trivially destroyed, so that the end can still read them.
std::atomic<int> g_began{0};
std::atomic<int> g_ended{0};
int g_started = 0;
int g_threads = 0;

void sayAtTheEnd()
{
    std::printf("started %d, threads %d, began %d, ended %d\n", g_started, g_threads, g_began.load(),
                g_ended.load());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto year = std::make_shared<const YearOfAppointments::Year>(YearOfAppointments::write());
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.contentType = "text/html; charset=UTF-8";
    answer.body = year->json;
    answer.text = decodeBody(answer.contentType, answer.body);
    const CalendarEntryRules rules = YearOfAppointments::weekOfAllGroomers();
    g_threads = workerPool()->maxThreadCount();
    g_started = g_threads + 4;
    // Registered after the application object: it runs before the statics go.
    std::atexit(sayAtTheEnd);
    for (int i = 0; i < g_started; ++i) {
        (void)startOnWorkers([answer, rules] {
            g_began.fetch_add(1);
            const bool converted = convertCaseHoraireAnswer(answer, rules).has_value();
            g_ended.fetch_add(1);
            return converted;
        });
    }
    // The first conversions are under way when main returns.
    while (g_began.load() == 0)
        QThread::yieldCurrentThread();
    return 0;
}

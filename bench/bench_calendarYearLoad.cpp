// A year of 8 groomers loaded through the main screen's loader against the
// scripted responder (on a thread of its own, as the service is elsewhere),
// while a 4 ms timer runs on the interface thread: prints the longest gap
// between its ticks during the loads and the ten longest, what the interface
// thread ran in the longest (each event it handled there, by phase of the load),
// the gap of the same answer read and converted on the interface thread (for
// comparison), the time of the load, and the memory: resident at rest, after
// the load, and the entries' own size. Asserts no time. Runs offscreen unless a
// platform is chosen.
#include "calendar/calendarEntries.h"
#include "calendar/calendarLoader.h"
#include "main_screen/mainCalendar.h"
#include "platform/clock.h"
#include "platform/localTimeZone.h"
#include "platform/memoryReturn.h"
#include "service/serviceClient.h"
#include "widgets/navigation.h"
#include "mainScreenFixture.h"
#include "yearOfAppointments.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcherBase>
#include <QMetaEnum>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unistd.h>

using namespace MainScreenFixture;

namespace {

// The resident memory of the process, in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// The one clock of the figures: the ticks and the events are timed by it.
QElapsedTimer &benchClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

// One event that the interface thread's loop handled (not those sent from
// inside it), from its start to its end on the bench's clock.
struct HandledEvent
{
    qint64 start = 0;
    qint64 end = 0;
    QEvent::Type type = QEvent::None;
    QString receiver; // the class of the receiver
};

// What a handled event is, in the phases of a load.
QString phaseOf(const HandledEvent &event)
{
    const QString type = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event.type));
    QString phase;
    switch (event.type) {
    case QEvent::FutureCallOut:
        phase = QStringLiteral("a converted answer put in place (entries, indexes, redraw)");
        break;
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Paint:
    case QEvent::Expose:
        phase = QStringLiteral("painting");
        break;
    case QEvent::DeferredDelete:
        phase = QStringLiteral("deletions");
        break;
    case QEvent::SockAct:
    case QEvent::SockClose:
        phase = QStringLiteral("the exchange with the service");
        break;
    case QEvent::MetaCall:
        if (event.receiver.startsWith(QLatin1String("QNetwork")))
            phase = QStringLiteral("the exchange with the service");
        else if (event.receiver.startsWith(QLatin1String("CalendarView")))
            phase = QStringLiteral("the calendar's texts laid out after a paint");
        else
            phase = QStringLiteral("a queued call");
        break;
    case QEvent::Timer:
        phase = QStringLiteral("a timer");
        break;
    default:
        phase = QStringLiteral("other");
        break;
    }
    return phase + QStringLiteral(" [") + type + QStringLiteral(" to ") + event.receiver + QLatin1Char(']');
}

// The class of an event's receiver, and of its parent for a timer or a watcher
// (which say little by themselves).
QString receiverName(const QObject *receiver)
{
    QString name = QString::fromLatin1(receiver->metaObject()->className());
    if (receiver->parent() && (qobject_cast<const QTimer *>(receiver) || name.startsWith(QLatin1String("QFuture"))))
        name += QStringLiteral(" of ") + QString::fromLatin1(receiver->parent()->metaObject()->className());
    return name;
}

// The application, timing each event its loop hands out while recording.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_recording || m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // (The receiver may be gone, and the event with it, once handled.)
        HandledEvent handled{benchClock().nsecsElapsed(), 0, event->type(), receiverName(receiver)};
        ++m_depth;
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        handled.end = benchClock().nsecsElapsed();
        m_events.push_back(std::move(handled));
        return done;
    }
    void record(bool on) { m_recording = on; }
    const std::deque<HandledEvent> &events() const { return m_events; }

private:
    bool m_recording = false;
    int m_depth = 0;
    // (Grown a block at a time: a vector's growth would copy what it holds,
    // between two ticks.)
    std::deque<HandledEvent> m_events;
};

// The gaps between the ticks of a 4 ms timer of the interface thread.
class TickGaps
{
public:
    struct Gap
    {
        qint64 start = 0;
        qint64 end = 0;
        double ms() const { return (end - start) / 1e6; }
    };

    TickGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(4);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_last = benchClock().nsecsElapsed();
        m_timer.start();
    }
    // The gap since the last tick closes the run.
    void stop()
    {
        tick();
        m_timer.stop();
    }
    // The gaps of every run so far, longest first.
    QList<Gap> longest() const
    {
        QList<Gap> sorted = m_gaps;
        std::sort(sorted.begin(), sorted.end(), [](const Gap &a, const Gap &b) { return a.ms() > b.ms(); });
        return sorted;
    }
    void clear() { m_gaps.clear(); }

private:
    void tick()
    {
        const qint64 now = benchClock().nsecsElapsed();
        m_gaps.append({m_last, now});
        m_last = now;
    }

    QTimer m_timer;
    qint64 m_last = 0;
    QList<Gap> m_gaps;
};

// The bytes of a text's own storage, counted once per storage.
qsizetype textBytes(const QString &text, QSet<const void *> &seen)
{
    if (text.isEmpty() || seen.contains(text.constData()))
        return 0;
    seen.insert(text.constData());
    return qsizetype(sizeof(QString)) + 16 + (text.capacity() + 1) * 2;
}

// What the entries hold: themselves, their texts and their records (each once).
double entriesMb(const QList<CalendarCaseHoraire> &entries)
{
    QSet<const void *> seen;
    qsizetype bytes = 0;
    for (const CalendarCaseHoraire &entry : entries) {
        bytes += sizeof(CalendarCaseHoraire) + textBytes(entry.eventName, seen) + textBytes(entry.idCaseHoraire, seen);
        const CaseHoraire *record = entry.caseHoraire.get();
        if (!record || seen.contains(record))
            continue;
        seen.insert(record);
        bytes += sizeof(CaseHoraire);
        for (const RecordField<CaseHoraire> &field : CaseHoraire::fields()) {
            if (const RecordText &value = record->*field.member)
                bytes += textBytes(*value, seen);
        }
    }
    return bytes / 1e6;
}

// Runs the interface thread's loop as the program's own does (asleep only
// while nothing is due) until the condition holds or the time is up. (The
// test library's waits sleep 10 ms at a time between their turns of the loop:
// the bench would time its own sleeps.)
bool runLoopUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (done())
        return true;
    check.start();
    loop.exec();
    return done();
}

void runLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does at start-up.
    pinSystemTimeZone();
    handLargeBlocksBackWhenFreed();
    TimedApplication app(argc, argv);
    const YearOfAppointments::Year year = YearOfAppointments::write();
    std::printf("%d records, %.1f MB of JSON, as the service writes them\n", year.records, year.json.size() / 1e6);

    // The responder serves from its own thread; the program's thread only asks.
    QThread serviceThread;
    serviceThread.start();
    QObject service;
    service.moveToThread(&serviceThread);
    ScriptedResponder *responder = nullptr;
    bool started = false;
    const auto onService = [&service](const std::function<void()> &work) {
        QMetaObject::invokeMethod(&service, work, Qt::BlockingQueuedConnection);
    };
    onService([&] {
        responder = new ScriptedResponder;
        started = responder->start();
        StartupAnswers answers;
        answers.groomers = YearOfAppointments::groomersJson();
        answers.reminders = "[]";
        serveStartup(*responder, answers);
    });
    if (!started) {
        std::fprintf(stderr, "the responder did not start\n");
        return 1;
    }
    clearCommonStore();
    Clock::setNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    Navigator *nav = showNavigator(QSize(1400, 900));
    MainCalendar *screen = openMainCalendar(nav, QStringLiteral("KEY"), [](const MainCalendarState &state) {
        return !state.employeeLists.ids.isEmpty() && !state.calendarLoadFlags.loading;
    });
    if (!screen) {
        std::fprintf(stderr, "the main screen did not open\n");
        return 1;
    }
    QTest::qWait(200);
    const double atRest = residentMb();

    TickGaps gaps;
    double loadMs = 0;
    constexpr int loads = 3;
    app.record(true);
    for (int round = 0; round < loads; ++round) {
        onService([&] { responder->answerOnce(kLoad, CannedAnswer::json(year.json)); });
        gaps.start();
        QElapsedTimer timer;
        timer.start();
        screen->loader().calendarReload();
        if (!runLoopUntil([screen] { return !screen->state().calendarLoadFlags.loading; }, 60000))
            std::fprintf(stderr, "the load did not end\n");
        loadMs = timer.nsecsElapsed() / 1e6;
        // What the load left to do (its paint, its deletions) counts too.
        runLoopFor(100);
        gaps.stop();
    }
    app.record(false);
    const QList<TickGaps::Gap> loadGaps = gaps.longest();
    gaps.clear();
    const QList<CalendarCaseHoraire> &entries = screen->state().calendarEntryListSingle;
    const double own = entriesMb(entries);
    const double after = residentMb();

    // The same answer read and converted on the interface thread, as before.
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.contentType = "text/html; charset=UTF-8";
    answer.body = year.json;
    answer.text = QString::fromUtf8(year.json);
    const CalendarEntryRules rules = screen->loader().calendarEntryRules();
    gaps.start();
    QTimer::singleShot(20, [&] {
        const std::optional<QList<CaseHoraire>> records = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
        (void)convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(*records), rules);
    });
    runLoopFor(100);
    gaps.stop();
    const double inline_ = gaps.longest().first().ms();

    std::printf("year load through the loader (%lld entries): %.0f ms, the last of %d\n", qlonglong(entries.size()),
                loadMs, loads);
    const TickGaps::Gap longest = loadGaps.isEmpty() ? TickGaps::Gap() : loadGaps.first();
    std::printf("longest interface-thread gap during the loads: %8.1f ms (goal: below 16)\n", longest.ms());
    // What the interface thread ran in a gap: its events, longest first.
    const auto eventsWithin = [&app](const TickGaps::Gap &gap) {
        QList<HandledEvent> within;
        for (const HandledEvent &event : app.events()) {
            if (event.end > gap.start && event.start < gap.end)
                within.append(event);
        }
        std::sort(within.begin(), within.end(),
                  [](const HandledEvent &a, const HandledEvent &b) { return a.end - a.start > b.end - b.start; });
        return within;
    };
    const auto lasted = [](const HandledEvent &event) { return (event.end - event.start) / 1e6; };
    std::printf("the ten longest, each with its longest phase:\n");
    for (qsizetype i = 0; i < loadGaps.size() && i < 10; ++i) {
        const QList<HandledEvent> within = eventsWithin(loadGaps.at(i));
        std::printf("  %6.1f ms: %s\n", loadGaps.at(i).ms(),
                    within.isEmpty() ? "nothing of the loop's"
                                     : qPrintable(phaseOf(within.first()) + QStringLiteral(", ")
                                                  + QString::number(lasted(within.first()), 'f', 1)
                                                  + QStringLiteral(" ms")));
    }
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        for (qsizetype i = 0; i < loadGaps.size() && i < 6; ++i) {
            const TickGaps::Gap &gap = loadGaps.at(i);
            std::printf("gap %.1f ms:\n", gap.ms());
            for (const HandledEvent &event : app.events()) {
                if (event.end > gap.start && event.start < gap.end)
                    std::printf("   +%6.2f %6.2f ms %s\n", (event.start - gap.start) / 1e6, lasted(event),
                                qPrintable(phaseOf(event)));
            }
        }
    }
    // The longest in full.
    const QList<HandledEvent> within = eventsWithin(longest);
    if (!within.isEmpty())
        std::printf("in the longest gap, the longest phase: %s, %.1f ms\n", qPrintable(phaseOf(within.first())),
                    lasted(within.first()));
    for (qsizetype i = 1; i < within.size() && i < 6 && lasted(within.at(i)) >= 0.5; ++i)
        std::printf("  then: %s, %.1f ms\n", qPrintable(phaseOf(within.at(i))), lasted(within.at(i)));
    std::printf("the same answer read and converted on the interface thread: %8.1f ms gap\n", inline_);
    std::printf("resident memory: %.1f MB at rest, %.1f MB after the loads; the entries' own size %.1f MB\n", atRest,
                after, own);
    std::printf("after the loads less at rest: %.1f MB, %.2f x the entries' own size (goal: below 2)\n", after - atRest,
                (after - atRest) / own);
    delete nav;
    onService([&] { delete responder; });
    serviceThread.quit();
    serviceThread.wait();
    return 0;
}

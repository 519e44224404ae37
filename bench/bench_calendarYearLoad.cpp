// A year of 8 groomers loaded through the main screen's loader against the
// scripted responder (on a thread of its own, as the service is elsewhere),
// while a 4 ms timer runs on the interface thread: prints
// the longest gap between its ticks during the load (and, for comparison, the
// gap of the same answer read and converted on the interface thread), the time
// of the load, and the memory: resident at rest, after the load, and the
// entries' own size. Asserts no time. Runs offscreen unless a platform is chosen.
#include "calendar/calendarEntries.h"
#include "calendar/calendarLoader.h"
#include "foundation/navigation.h"
#include "main_screen/mainCalendar.h"
#include "platform/clock.h"
#include "platform/localTimeZone.h"
#include "mainScreenFixture.h"
#include "yearOfAppointments.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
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

// The longest gap between the ticks of a 4 ms timer of the interface thread.
class TickGaps
{
public:
    TickGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(4);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest gap so far, the time since the last tick included.
    double stop()
    {
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does at start-up.
    pinSystemTimeZone();
    QApplication app(argc, argv);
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
    double longest = 0;
    double loadMs = 0;
    constexpr int loads = 3;
    for (int round = 0; round < loads; ++round) {
        onService([&] { responder->answerOnce(kLoad, CannedAnswer::json(year.json)); });
        gaps.start();
        QElapsedTimer timer;
        timer.start();
        screen->loader().calendarReload();
        if (!QTest::qWaitFor([screen] { return !screen->state().calendarLoadFlags.loading; }, 60000))
            std::fprintf(stderr, "the load did not end\n");
        loadMs = timer.nsecsElapsed() / 1e6;
        longest = std::max(longest, gaps.stop());
        QTest::qWait(100);
    }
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
    QTest::qWait(100);
    const double inline_ = gaps.stop();

    std::printf("year load through the loader (%lld entries): %.0f ms, the last of %d\n", qlonglong(entries.size()),
                loadMs, loads);
    std::printf("longest interface-thread gap during the loads: %8.1f ms (goal: below 30)\n", longest);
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

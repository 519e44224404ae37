// Painting the all-groomers week (8 calendar columns side by side) with 500 and
// with 2,500 visible entries, and 10,000 hit tests. Prints its figures; asserts
// no time. Runs offscreen unless a platform is chosen.
#include "calendar/calendarView.h"
#include "records/calendarCaseHoraire.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {
constexpr int columns = 8;
const QDate sunday(2024, 5, 12);

const QRgb colours[] = {0xFF4CAF50, 0xFFE91E63, 0xFF3F51B5, 0xFFFF9800, 0xFF795548, 0xFF009688, 0xFF9E9E9E};
const char *const animals[] = {"Rex  Labrador", "Mimi  Caniche", "Zoé  Shih Tzu", "Béluga  Bichon maltais",
                               "Caramel  Golden", "Filou  Schnauzer", "Noisette  Yorkshire", "Titan  Terre-Neuve"};

// `total` entries spread over the 7 days of the 8 columns, within the hours
// shown (08:00 to 19:00): each day's entries follow one another, one in four
// overlapping the next, with texts like the main screen's week view.
QList<QList<CalendarCaseHoraire>> makeEntries(int total)
{
    QRandomGenerator rng(8);
    QList<QList<CalendarCaseHoraire>> lists(columns);
    const int dayColumns = columns * 7;
    for (int dc = 0; dc < dayColumns; ++dc) {
        const int count = total / dayColumns + (dc < total % dayColumns ? 1 : 0);
        const QDate day = sunday.addDays(dc % 7);
        const double step = 660.0 / count;
        for (int i = 0; i < count; ++i) {
            const int start = 8 * 60 + int(i * step) / 5 * 5;
            const int length = std::max(15, int(step) / 5 * 5) * (i % 4 == 1 ? 2 : 1);
            const QDateTime from(day, QTime(start / 60, start % 60));
            const QDateTime to = from.addSecs(std::min(length, 19 * 60 - start) * 60);
            const QString text = from.toString(QStringLiteral("HH:mm")) + QLatin1Char('\n')
                                 + to.toString(QStringLiteral("HH:mm")) + QLatin1Char('\n')
                                 + QString::fromUtf8(animals[rng.bounded(8)]) + QStringLiteral("\n[TC] ")
                                 + QString::number(20 + rng.bounded(100)) + QStringLiteral(".00$");
            lists[dc / 7].append(CalendarCaseHoraire{text, from, to, QColor(colours[rng.bounded(7)]), false,
                                                     QString::number(i), QStringLiteral("1"), nullptr});
        }
    }
    return lists;
}

struct Week
{
    QList<QList<CalendarCaseHoraire>> lists;
    CalendarController controller;
    QWidget row;
    QList<CalendarView *> views;
    QImage image{1920, 1000, QImage::Format_ARGB32_Premultiplied};

    explicit Week(int total) : lists(makeEntries(total))
    {
        controller.setDisplayDate(QDateTime(sunday.addDays(3), QTime(10, 0)));
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        for (int c = 0; c < columns; ++c) {
            auto *view = new CalendarView(&controller, &row);
            view->setSettings(CalendarSettings::groomerColumn(10, 8, 19, 30));
            view->setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(lists[c]));
            layout->addWidget(view);
            views.append(view);
        }
        row.resize(image.size());
        row.show();
        if (!QTest::qWaitForWindowExposed(&row))
            qWarning("the columns were not shown");
    }
    int visibleEntries() const
    {
        int n = 0;
        for (int c = 0; c < columns; ++c)
            for (int i = 0; i < lists[c].size(); ++i)
                n += views[c]->entryRects(i).isEmpty() ? 0 : 1;
        return n;
    }
    void paint()
    {
        QPainter p(&image);
        row.render(&p);
    }
    void changeEntries()
    {
        for (CalendarView *v : views)
            v->entriesChanged();
    }
    // Every text is laid out again, as after a move to a period not seen yet.
    void forgetTexts()
    {
        for (CalendarView *v : views)
            v->setSettings(v->settings());
    }
};

// Handles the events waiting until none is left, nor due within 30 ms (a
// slice of texts may wait for the next frame): how long it took in all, up to
// the last event, and the longest single turn of the loop.
std::pair<double, double> drainEvents()
{
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    QElapsedTimer all;
    all.start();
    qint64 last = 0;
    qint64 longest = 0;
    for (;;) {
        const qint64 start = all.nsecsElapsed();
        if (loop->processEvents(QEventLoop::AllEvents)) {
            last = all.nsecsElapsed();
            longest = std::max(longest, last - start);
            continue;
        }
        if (all.nsecsElapsed() - last > 30'000'000)
            break;
        QThread::usleep(100);
    }
    return {last / 1e6, longest / 1e6};
}

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values.at(values.size() / 2));
}

QList<QPointF> randomPoints(const QWidget *w, int count)
{
    QRandomGenerator rng(11);
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(rng.bounded(w->width()), rng.bounded(w->height())));
    return points;
}
} // namespace

class BenchCalendarView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void figures_data();
    void figures();
    void paintWeek_data() { figures_data(); }
    void paintWeek();
    void hitTests();
    void cleanupTestCase() { m_week.reset(); }

private:
    // Kept between the runs of a QBENCHMARK function; gone before the application.
    std::unique_ptr<Week> m_week;
    int m_weekTotal = 0;
};

void BenchCalendarView::figures_data()
{
    QTest::addColumn<int>("total");
    QTest::newRow("500 entries") << 500;
    QTest::newRow("2500 entries") << 2500;
}

// Medians of repeated runs, printed once per size.
void BenchCalendarView::figures()
{
    QFETCH(int, total);
    Week week(total);
    const int visible = week.visibleEntries();
    drainEvents(); // every text of the week laid out
    QList<qint64> cold;
    for (int i = 0; i < 7; ++i) {
        week.changeEntries(); // the next paint lays out the texts again
        QElapsedTimer t;
        t.start();
        week.paint();
        cold.append(t.nsecsElapsed());
    }
    QList<qint64> warm;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        week.paint();
        warm.append(t.nsecsElapsed());
    }
    const double paintGoal = total <= 500 ? 6 : 12;
    qInfo("FIGURE paint of the week, %d columns of %dx%d, %d visible entries: %.2f ms "
          "(median of 100; goal: below %.0f ms); first paint after entriesChanged(): %.2f ms "
          "(median of 7; goal: below 15 ms)",
          columns, week.views.first()->width(), week.views.first()->height(), visible, median(warm) / 1e6,
          paintGoal, median(cold) / 1e6);

    // A week whose every text is new: the first paint lays out what fits its
    // share of a frame, the rest follows in slices between the events.
    QList<qint64> fresh;
    QList<qint64> whole;
    QList<qint64> longestTurn;
    for (int i = 0; i < 5; ++i) {
        week.forgetTexts();
        QElapsedTimer t;
        t.start();
        week.paint();
        const qint64 painted = t.nsecsElapsed();
        fresh.append(painted);
        const auto [rest, longest] = drainEvents();
        whole.append(painted + qint64(rest * 1e6));
        longestTurn.append(qint64(longest * 1e6));
    }
    qInfo("FIGURE a week of new texts: first paint %.2f ms, every text drawn after %.2f ms, the longest "
          "turn of the loop meanwhile %.2f ms (medians of 5)",
          median(fresh) / 1e6, median(whole) / 1e6, median(longestTurn) / 1e6);

    const QList<QPointF> points = randomPoints(week.views.at(3), 10000);
    int hits = 0;
    QList<qint64> runs;
    for (int r = 0; r < 7; ++r) {
        QElapsedTimer t;
        t.start();
        for (const QPointF &p : points)
            hits += int(week.views.at(3)->hitTest(p).entries.size());
        runs.append(t.nsecsElapsed());
    }
    qInfo("FIGURE 10000 hit tests on one column of %lld entries: %.2f ms, %.3f us per hit test "
          "(median of 7; goal: below 1 us; %d entries under the points)",
          qlonglong(week.lists.at(3).size()), median(runs) / 1e6, median(runs) / 1e3 / points.size(),
          hits / 7);
}

void BenchCalendarView::paintWeek()
{
    QFETCH(int, total);
    if (!m_week || m_weekTotal != total) {
        m_week = std::make_unique<Week>(total);
        m_weekTotal = total;
        m_week->paint();
        drainEvents();
    }
    QBENCHMARK {
        m_week->paint();
    }
}

void BenchCalendarView::hitTests()
{
    if (!m_week || m_weekTotal != 2500) {
        m_week = std::make_unique<Week>(2500);
        m_weekTotal = 2500;
    }
    const CalendarView *view = m_week->views.at(3);
    const QList<QPointF> points = randomPoints(view, 10000);
    int hits = 0;
    QBENCHMARK {
        for (const QPointF &p : points)
            hits += int(view->hitTest(p).entries.size());
    }
    QVERIFY(hits >= 0);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchCalendarView bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_calendarView.moc"

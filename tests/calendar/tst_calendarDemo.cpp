// Signed in to the stand-in program with the demo account, the calendar shows
// the demo week: its groups, cancellation stacks, day notes, slots and money
// lines, for the session's groomer and for "Tous". Saves a screenshot of each
// into the build folder.
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "calendar/calendarGestures.h"
#include "calendar/calendarLoader.h"
#include "calendar/calendarNavigation.h"
#include "calendar/calendarView.h"
#include "calendar/clipboard.h"
#include "calendar/menuActions.h"
#include "calendar/statusActions.h"
#include "main_screen/mainCalendar.h"
#include "platform/clock.h"
#include "platform/localStore.h"
#include "platform/secretStore.h"
#include "widgets/navigation.h"
#include "screenshot.h"
#include "standinFixture.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QImage>
#include <QTest>

namespace {

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The kinds of the entries of the week around today.
QSet<QString> kindsOfTheWeek(const QList<CalendarCaseHoraire> &entries)
{
    const QDate today = Clock::today();
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    QSet<QString> kinds;
    for (const CalendarCaseHoraire &entry : entries) {
        if (entry.from.date() >= sunday && entry.from.date() <= sunday.addDays(6))
            kinds.insert(entry.typeCase);
    }
    return kinds;
}

} // namespace

class TestCalendarDemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void demoWeek();

private:
    void save(QWidget *window, const QString &name);

    QTemporaryDir m_dir;
    QProcess m_standin;
};

void TestCalendarDemo::initTestCase()
{
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(startStandinProgram(m_standin, QStringLiteral(STANDIN_BINARY),
                                {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                                 QStringLiteral("--db"), m_dir.filePath(QStringLiteral("demo.db")),
                                 QStringLiteral("--demo")},
                                20000));
    useLoopbackService(port);
}

void TestCalendarDemo::cleanupTestCase()
{
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    m_standin.terminate();
    m_standin.waitForFinished(5000);
}

void TestCalendarDemo::save(QWidget *window, const QString &name)
{
    saveScreenshot(window, QStringLiteral(VOSTREL_SCREENSHOT_DIR), name);
}

void TestCalendarDemo::demoWeek()
{
    // The salon groups the appointments that start together in the week view.
    LocalStore::writeBool(DisplayOptionKeys::groupRdvWeek, true);

    Navigator nav;
    nav.resize(1400, 900);
    nav.push(new WelcomePage);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    QTRY_VERIFY(qobject_cast<LoginPage *>(nav.top()));
    auto *login = qobject_cast<LoginPage *>(nav.top());
    typeText(login->emailField(), QStringLiteral("demo@vostrel.test"));
    typeText(login->passwordField(), QStringLiteral("demo"));
    QTest::mouseClick(login->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MainCalendar *>(nav.top()), 15000);
    auto *screen = qobject_cast<MainCalendar *>(nav.top());
    const MainCalendarState &state = screen->state();

    // The first load, for the session's groomer: its three passes done.
    QTRY_VERIFY_WITH_TIMEOUT(!state.calendarEntryListSingle.isEmpty() && !state.calendarLoadFlags.loading, 20000);
    QCOMPARE(state.selectedEmployee.name, QStringLiteral("Sophie"));
    QVERIFY(!state.calendarLoadFlags.loadError);
    QVERIFY(!state.calendarLoadFlags.overlay);
    const QSet<QString> single = kindsOfTheWeek(state.calendarEntryListSingle);
    for (const char *kind : {"1", "0", "-1", "-2", "-3", "-99", "-1000", "-2000"})
        QVERIFY2(single.contains(QString::fromLatin1(kind)), kind);
    // The view shows them: most of today's opening hours, in lower slots.
    CalendarView *view = screen->navigation().singleCalendarView();
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->dataSource()->count(), int(state.calendarEntryListSingle.size()));
    screen->state().cellHeight = 22;
    screen->redraw();
    state.calendarControl->setDisplayDate(QDateTime(Clock::today(), QTime(12, 30)));
    QTest::qWait(300); // a screenshot only: the texts' layout has run its slices
    save(&nav, QStringLiteral("calendarDemoWeek.png"));
    // The picture: every timed entry shows its own colour inside its rectangle:
    // most of its pixels are of that colour, whatever its text covers (an entry
    // cut by the view's edge has its text down to that edge).
    const QImage picture = view->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    int checked = 0;
    for (int i = 0; i < view->dataSource()->count(); ++i) {
        const QRectF rect = view->entryRect(i);
        if (view->dataSource()->isAllDay(i) || rect.width() < 12 || rect.height() < 12
            || !QRectF(view->rect()).contains(rect))
            continue;
        bool alone = true; // an entry another one covers in part is left out
        for (int j = 0; j < view->dataSource()->count() && alone; ++j)
            alone = j == i || view->dataSource()->isAllDay(j) || !view->entryRect(j).intersects(rect);
        if (!alone)
            continue;
        const QColor wanted = view->dataSource()->colour(i);
        const QRect inside = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect().adjusted(2, 2, -2, -2)
                                 & picture.rect();
        int own = 0;
        QColor other;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor drawn = picture.pixelColor(x, y);
                if (near(drawn, wanted))
                    ++own;
                else if (!other.isValid())
                    other = drawn;
            }
        const int all = inside.width() * inside.height();
        QVERIFY2(all > 0 && own * 2 > all,
                 qPrintable(view->dataSource()->subject(i) + QStringLiteral(": %1 of %2 pixels of ").arg(own).arg(all)
                            + wanted.name() + QStringLiteral(", first other ")
                            + (other.isValid() ? other.name() : QStringLiteral("none"))));
        ++checked;
    }
    QVERIFY(checked > 0);

    // All groomers: one column each, the day notes in every column.
    screen->loader().onSelectToiletteuseId(QStringLiteral("1001"));
    QTRY_VERIFY_WITH_TIMEOUT(state.calendarLoadFlags.loading, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!state.calendarLoadFlags.loading, 20000);
    QVERIFY(!state.calendarLoadFlags.loadError);
    QCOMPARE(state.calendarEntryListPerEmployee.size(), 3);
    const QList<CalendarView *> columns = screen->navigation().columnCalendarViews();
    QCOMPARE(columns.size(), 3);
    for (int c = 0; c < 3; ++c) {
        QVERIFY(columns.at(c)->isVisible());
        QVERIFY(kindsOfTheWeek(state.calendarEntryListPerEmployee.at(c)).contains(QStringLiteral("-99")));
    }
    QVERIFY(kindsOfTheWeek(state.calendarEntryListPerEmployee.at(0)).contains(QStringLiteral("-2000")));
    QVERIFY(kindsOfTheWeek(state.calendarEntryListPerEmployee.at(0)).contains(QStringLiteral("-1000")));
    QVERIFY(kindsOfTheWeek(state.calendarEntryListPerEmployee.at(1)).contains(QStringLiteral("-2001")));
    QVERIFY(!screen->navigation().singleCalendarView()->isVisible());
    QTest::qWait(300); // a screenshot only: the texts' layout has run its slices
    save(&nav, QStringLiteral("calendarDemoTous.png"));
}

QTEST_MAIN(TestCalendarDemo)
#include "tst_calendarDemo.moc"

// The main road against the stand-in with its demo salon, in the real windows:
// sign in, a second tap on an appointment opens it in the appointment editor,
// its start moves to another day, the save closes the editor and the calendar
// reloads the day it left and the day it reached. Saves a screenshot.
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "appointments/caseHorairePage.h"
#include "appointments/dateTimePicker.h"
#include "calendar/calendarGestures.h"
#include "calendar/calendarLoader.h"
#include "calendar/calendarNavigation.h"
#include "calendar/calendarView.h"
#include "main_screen/mainCalendar.h"
#include "platform/secretStore.h"
#include "records/calendarCaseHoraire.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The entries of `id` in the calendar's list, by their start.
QList<QDateTime> startsOf(const MainCalendar *screen, const QString &id)
{
    QList<QDateTime> starts;
    for (const CalendarCaseHoraire &entry : screen->state().calendarEntryListSingle) {
        if (entry.idCaseHoraire == id)
            starts.append(entry.from);
    }
    return starts;
}

// The entry of `id` among those the view draws.
int indexOf(const CalendarView *view, const QString &id)
{
    const auto *source = dynamic_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
    if (!source)
        return -1;
    const QList<CalendarCaseHoraire> &entries = source->appointments();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).idCaseHoraire == id)
            return i;
    }
    return -1;
}

} // namespace

class TestStandinMainRoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signInOpenMoveAndSaveAnAppointment();

private:
    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
};

void TestStandinMainRoad::initTestCase()
{
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("road.db"))));
    QVERIFY(seedDemoData(m_store));
    m_server = standinServerFor(m_store);
    QVERIFY(serveOnLoopback(*m_server) != 0);
}

void TestStandinMainRoad::cleanupTestCase()
{
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
}

void TestStandinMainRoad::signInOpenMoveAndSaveAnAppointment()
{
    Navigator nav;
    nav.resize(1280, 860);
    nav.push(new WelcomePage);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    QTRY_VERIFY(qobject_cast<LoginPage *>(nav.top()));
    auto *login = qobject_cast<LoginPage *>(nav.top());
    ScreenFixture::typeText(login->emailField(), QStringLiteral("demo@vostrel.test"));
    ScreenFixture::typeText(login->passwordField(), QStringLiteral("demo"));
    QTest::mouseClick(login->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MainCalendar *>(nav.top()), 10000);
    auto *screen = qobject_cast<MainCalendar *>(nav.top());
    int fullLoads = 0;
    connect(screen, &MainCalendar::calendarLoadRequested, this, [&fullLoads] { ++fullLoads; });
    // The first load ends with the demo week on screen.
    QTRY_VERIFY_WITH_TIMEOUT(!screen->state().calendarEntryListSingle.isEmpty(), 15000);
    QVERIFY(QTest::qWaitFor([screen] {
        const CalendarLoadFlags &flags = screen->state().calendarLoadFlags;
        return !flags.overlay && !flags.loading;
    }, 15000));
    QVERIFY(serviceRequestsSettle());
    CalendarView *view = screen->navigation().singleCalendarView();
    QVERIFY(view && view->isVisible());
    const QList<QDate> days = view->visibleDays();
    QVERIFY(days.size() == 7);

    // An appointment drawn this week from its start, and another day of the
    // week to move it to.
    const QList<CalendarCaseHoraire> entries = screen->state().calendarEntryListSingle;
    int chosen = -1;
    for (int i = 0; i < entries.size() && chosen < 0; ++i) {
        const CalendarCaseHoraire &entry = entries.at(i);
        if (entry.typeCase == QLatin1String("1") && entry.from.date() == entry.to.date()
            && days.contains(entry.from.date()) && !view->entryRect(i).isEmpty()
            && !view->cellRect(CalendarElement::TimeSlot, entry.from).isEmpty() // its start in view
            && startsOf(screen, entry.idCaseHoraire).size() == 1)
            chosen = i;
    }
    QVERIFY2(chosen >= 0, "no appointment on screen");
    const CalendarCaseHoraire entry = entries.at(chosen);
    const QString id = entry.idCaseHoraire;
    const QDate oldDay = entry.from.date();
    // The other day: one without appointments (the salon's closed day), at the same
    // time, so that the moved appointment stands alone in view.
    QDate newDay = oldDay == days.first() ? days.last() : days.first();
    for (const QDate &day : days) {
        const bool free = std::none_of(entries.cbegin(), entries.cend(), [&day](const CalendarCaseHoraire &e) {
            return e.typeCase == QLatin1String("1") && e.from.date() == day;
        });
        if (free && day != oldDay) {
            newDay = day;
            break;
        }
    }
    const QDateTime newStart(newDay, entry.from.time());

    // A first tap shows its details; a second opens the appointment editor.
    fullLoads = 0; // the first load is behind us
    const QPoint at = view->entryRect(chosen).center().toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QVERIFY(!qobject_cast<CaseHorairePage *>(nav.top()));
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QTRY_VERIFY(qobject_cast<CaseHorairePage *>(nav.top()));
    auto *editor = qobject_cast<CaseHorairePage *>(nav.top());
    QTRY_VERIFY_WITH_TIMEOUT(!editor->fieldEdit(CaseHorairePage::Field::NomAnimal)->text().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->model()->soinsCodes().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->overlay()->isActive(), 10000);

    // The start moves to the other day; the editor saves and closes.
    editor->openStartPicker();
    DateTimePicker *picker = DateTimePicker::openIn(editor);
    QVERIFY(picker);
    picker->setMoment(newStart);
    QVERIFY(ScreenFixture::clickButton(picker, QStringLiteral("OK")));
    ToastRecorder toasts;
    editor->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->click();
    // A client on the waiting list is asked about first: it stays there.
    QVERIFY(QTest::qWaitFor([&] { return nav.top() == screen || ScreenFixture::openDialog(editor); }, 10000));
    if (OverlayDialog *question = nav.top() == screen ? nullptr : ScreenFixture::openDialog(editor))
        QVERIFY(ScreenFixture::clickButton(question, QStringLiteral("Non")));
    QTRY_COMPARE_WITH_TIMEOUT(nav.top(), static_cast<Page *>(screen), 10000);
    QCOMPARE(toasts.texts.value(0), QStringLiteral("sauvegardé"));

    // The two days are reloaded: the appointment left its day and starts on the other.
    QTRY_COMPARE_WITH_TIMEOUT(startsOf(screen, id), QList<QDateTime>{newStart}, 10000);
    QVERIFY(QTest::qWaitFor([screen] { return !screen->state().calendarLoadFlags.overlay; }, 10000));
    QCOMPARE(fullLoads, 0);
    // The details bar of the first tap is gone.
    QVERIFY(!screen->gestures().shownDetailsBar());
    const QJsonObject stored = *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE idCaseHoraire = ?"),
                                                  {id});
    QCOMPARE(stored.value(QStringLiteral("dateJour")).toString(), newDay.toString(Qt::ISODate));

    // On screen: the appointment drawn in the other day's column, at its new time.
    QTest::qWait(300); // a screenshot only: the texts' layout has run its slices
    saveScreenshot(&nav, QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("mainRoadMovedAppointment.png"));
    const int moved = indexOf(view, id);
    QVERIFY(moved >= 0);
    const QRectF drawn = view->entryRect(moved);
    QVERIFY(!drawn.isEmpty());
    const QRectF newSlot = view->cellRect(CalendarElement::TimeSlot, newStart);
    const QRectF oldColumn = view->cellRect(CalendarElement::DayHeader, entry.from);
    QVERIFY(newSlot.intersects(drawn));
    QVERIFY(!oldColumn.isEmpty());
    QVERIFY(drawn.right() < oldColumn.left() || drawn.left() > oldColumn.right());
}

QTEST_MAIN(TestStandinMainRoad)
#include "tst_standinMainRoad.moc"

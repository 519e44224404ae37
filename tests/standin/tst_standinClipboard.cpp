// End to end against the stand-in's demo salon: an appointment copied and one
// cut from the calendar, pasted elsewhere, stand at their new place in the
// calendar once it has reloaded.
#include "calendar/calendarMenus.h"
#include "main_screen/mainCalendar.h"
#include "standinDemo.h"
#include "mainScreenFixture.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The entries of a calendar list made from the record of that id.
QList<CalendarCaseHoraire> entriesOf(const QList<CalendarCaseHoraire> &list, const QString &id)
{
    QList<CalendarCaseHoraire> found;
    for (const CalendarCaseHoraire &entry : list) {
        if (entry.caseHoraire && entry.caseHoraire->idCaseHoraire == id)
            found.append(entry);
    }
    return found;
}

// The entries of a list that start at that date-time and show that animal.
QList<CalendarCaseHoraire> entriesAt(const QList<CalendarCaseHoraire> &list, const QDateTime &start,
                                     const QString &idAnimal)
{
    QList<CalendarCaseHoraire> found;
    for (const CalendarCaseHoraire &entry : list) {
        if (entry.from == start && entry.caseHoraire && entry.caseHoraire->idAnimal == idAnimal)
            found.append(entry);
    }
    return found;
}

} // namespace

using namespace MainScreenFixture;

class TestStandinClipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void copyAndCutShowAtTheirNewPlace();

private:
    bool waitForLoad(MainCalendar *screen);
    // An appointment of the shown calendar, alone at its time, on one of the next days.
    std::optional<CalendarCaseHoraire> appointmentAhead(MainCalendar *screen, int daysAhead) const;
    void pressAndCopy(MainCalendar *screen, const CalendarCaseHoraire &entry, bool cut);

    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    QString m_key;
};

void TestStandinClipboard::initTestCase()
{
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("clipboard.db"))));
    m_key = QStringLiteral("clipboard-e2e-key");
    QString error;
    QVERIFY2(addDemoSalonAccount(m_store, QStringLiteral("clipboard@vostrel.test"), m_key, QDate::currentDate(), &error,
                                 QStringLiteral("admin")),
             qPrintable(error));
    m_server = standinServerFor(m_store);
    QVERIFY(serveOnLoopback(*m_server) != 0);
    clearCommonStore();
}

void TestStandinClipboard::cleanupTestCase()
{
    m_server.reset();
}

bool TestStandinClipboard::waitForLoad(MainCalendar *screen)
{
    // A load has started and ended, and nothing covers the calendar any more.
    return QTest::qWaitFor([&] {
        const CalendarLoadFlags &flags = screen->state().calendarLoadFlags;
        return !flags.loading && !flags.overlay;
    }, 30000);
}

std::optional<CalendarCaseHoraire> TestStandinClipboard::appointmentAhead(MainCalendar *screen, int daysAhead) const
{
    const QList<CalendarCaseHoraire> &list = screen->state().calendarEntryListSingle;
    const QDate day = QDate::currentDate().addDays(daysAhead);
    for (const CalendarCaseHoraire &entry : list) {
        if (entry.typeCase != QLatin1String("1") || !entry.caseHoraire || entry.from.date() != day
            || entry.caseHoraire->idStatut == QStringLiteral("99"))
            continue;
        bool alone = true;
        for (const CalendarCaseHoraire &other : list)
            alone = alone && (&other == &entry || other.from != entry.from);
        if (alone)
            return entry;
    }
    return std::nullopt;
}

void TestStandinClipboard::pressAndCopy(MainCalendar *screen, const CalendarCaseHoraire &entry, bool cut)
{
    // As the long press and the menu leave it.
    MainCalendarState &s = screen->state();
    s.pressedEntry = entry;
    s.menuRecord = *entry.caseHoraire;
    s.menuEntryId = entry.idCaseHoraire;
    s.lastTappedDate = entry.from;
    screen->clipboard().copyToClipboard(CalendarMenuKind::Appointment, cut);
}

void TestStandinClipboard::copyAndCutShowAtTheirNewPlace()
{
    const std::unique_ptr<Navigator> nav(showNavigator(QSize(1100, 750)));
    MainCalendar *screen = pushMainCalendar(nav.get(), m_key);
    QVERIFY(waitUntil(screen, [](const MainCalendarState &s) { return !s.employeeLists.ids.isEmpty(); }, 10000));
    QVERIFY(waitForLoad(screen));
    const QString sophie = screen->state().selectedEmployee.id;
    const QString melanie = screen->state().employeeLists.ids.value(1);
    QCOMPARE(screen->state().employeeLists.names.value(1), QString::fromUtf8("Mélanie"));

    // Copy: an appointment two or three days ahead, pasted the next day at 15:05.
    std::optional<CalendarCaseHoraire> copied = appointmentAhead(screen, 2);
    if (!copied)
        copied = appointmentAhead(screen, 3);
    QVERIFY(copied);
    const QString copiedId = copied->idCaseHoraire;
    const QString copiedAnimal = *copied->caseHoraire->idAnimal;
    pressAndCopy(screen, *copied, false);
    const QDateTime copyTarget(copied->from.date().addDays(1), QTime(15, 5));
    screen->state().lastTappedDate = copyTarget;
    screen->state().cellEmployeeId = sophie;
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    // The paste's own refresh shows the copy.
    QTRY_VERIFY_WITH_TIMEOUT(!entriesAt(screen->state().calendarEntryListSingle, copyTarget, copiedAnimal).isEmpty(),
                             10000);
    QCOMPARE(screen->state().clipboardMode, 20); // a copy stays in the clipboard

    // Cut: another appointment, moved to Mélanie the day after at 16:05.
    std::optional<CalendarCaseHoraire> cut = appointmentAhead(screen, 4);
    if (!cut)
        cut = appointmentAhead(screen, 5);
    QVERIFY(cut);
    const QString cutId = cut->idCaseHoraire;
    pressAndCopy(screen, *cut, true);
    const QDateTime cutTarget(cut->from.date().addDays(1), QTime(16, 5));
    screen->state().lastTappedDate = cutTarget;
    screen->state().cellEmployeeId = sophie;
    // Pasted from the cell menu of Sophie's calendar onto Mélanie's column.
    screen->clipboard().pasteCaseHoraire(screen->state().clipboardIds, cutTarget.date().toString(Qt::ISODate), QStringLiteral("16:05"),
                             melanie);
    QTRY_COMPARE_WITH_TIMEOUT(screen->state().clipboardMode, 0, 10000); // a cut ends the clipboard
    // It has left Sophie's calendar.
    QTRY_VERIFY_WITH_TIMEOUT(entriesOf(screen->state().calendarEntryListSingle, cutId).isEmpty(), 10000);

    // The calendar's reload: the copy at its new place beside the original.
    screen->loader().calendarReload();
    QVERIFY(waitForLoad(screen));
    QCOMPARE(entriesAt(screen->state().calendarEntryListSingle, copyTarget, copiedAnimal).size(), 1);
    QCOMPARE(entriesOf(screen->state().calendarEntryListSingle, copiedId).size(), 1);
    QCOMPARE(entriesOf(screen->state().calendarEntryListSingle, copiedId).first().from, copied->from);
    QVERIFY(entriesOf(screen->state().calendarEntryListSingle, cutId).isEmpty());

    // Mélanie's calendar shows the cut appointment at 16:05, under its own id.
    screen->loader().onSelectToiletteuseId(melanie);
    QVERIFY(waitForLoad(screen));
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(screen->state().calendarEntryListSingle, cutId).size(), 1, 10000);
    QCOMPARE(entriesOf(screen->state().calendarEntryListSingle, cutId).first().from, cutTarget);
}

QTEST_MAIN(TestStandinClipboard)
#include "tst_standinClipboard.moc"

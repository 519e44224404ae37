#include "calendar/calendarView.h"
#include "platform/clock.h"
#include "records/calendarCaseHoraire.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <algorithm>

namespace {
// The week of Sunday 12 May 2024 to Saturday 18 May, "today" being Wednesday 15.
const QDate sunday(2024, 5, 12);
const QDate tuesday(2024, 5, 14);
const QDate wednesday(2024, 5, 15);

QDateTime at(const QDate &d, int h, int m = 0)
{
    return QDateTime(d, QTime(h, m));
}

CalendarCaseHoraire entry(const QString &text, const QDateTime &from, const QDateTime &to,
                          QRgb colour = 0xFF2196F3, bool allDay = false)
{
    return CalendarCaseHoraire{text, from, to, QColor(colour), allDay, QStringLiteral("1"),
                               QStringLiteral("1"), nullptr};
}

CalendarHit hitOf(const QSignalSpy &spy, int i = 0)
{
    return spy.at(i).at(0).value<CalendarHit>();
}

// One calendar as the main screen shows it: f 10, 08:00 to 19:00, slots of 30
// minutes sharing the height, the week of 12 May shown around Wednesday 10:00.
struct Fixture
{
    QList<CalendarCaseHoraire> entries;
    CalendarController controller;
    CalendarView view{&controller};

    explicit Fixture(QList<CalendarCaseHoraire> list = {},
                     const CalendarSettings &settings = CalendarSettings::singleCalendar(10, -1, 8, 19, 30))
        : entries(std::move(list))
    {
        controller.setDisplayDate(at(wednesday, 10));
        view.setSettings(settings);
        view.setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(entries));
        view.resize(700, 800);
        view.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&view); }
    QPoint centre(CalendarElement e, const QDateTime &dt) const
    {
        return view.cellRect(e, dt).center().toPoint();
    }
};

// How many of the first `count` entries the view shows a box of.
int boxesShown(const CalendarView &view, qsizetype count)
{
    int boxes = 0;
    for (int e = 0; e < count; ++e)
        boxes += view.entryRects(e).isEmpty() ? 0 : 1;
    return boxes;
}

// How many of those boxes show something besides their colour (their text,
// drawn in white) in `image`, a picture of the view.
int boxesWithText(const CalendarView &view, qsizetype count, const QImage &image)
{
    int boxes = 0;
    for (int e = 0; e < count; ++e) {
        const QList<QRectF> rects = view.entryRects(e);
        if (rects.isEmpty())
            continue;
        const QRect r = rects.first().toRect() & image.rect();
        bool drawn = false;
        for (int y = r.top(); y <= r.bottom() && !drawn; ++y)
            for (int x = r.left(); x <= r.right() && !drawn; ++x)
                drawn = image.pixel(x, y) == QColor(Qt::white).rgb();
        boxes += drawn ? 1 : 0;
    }
    return boxes;
}

QString screenshotPath(const QString &name)
{
    return QStringLiteral(VOSTREL_SCREENSHOT_DIR "/") + name;
}

// A week of the salon as the main screen's conversion gives it.
QList<CalendarCaseHoraire> demoWeek()
{
    const auto d = [](int offset) { return sunday.addDays(offset); };
    return {
        entry(QStringLiteral("Note: fermé pour inventaire"), at(d(1), 0), at(d(1), 0), 0xFF607D8B, true),
        entry(QStringLiteral("08:30\n09:30\nRex  Labrador\n[TC] 65.00$"), at(d(1), 8, 30), at(d(1), 9, 30), 0xFF4CAF50),
        entry(QStringLiteral("09:00\n10:30\nMimi  Caniche\n[BA] 45.00$"), at(d(1), 9), at(d(1), 10, 30), 0xFFE91E63),
        entry(QStringLiteral("09:30\n10:00\nZoé  Shih Tzu\n[CG] 30.00$"), at(d(1), 9, 30), at(d(1), 10), 0xFF3F51B5),
        entry(QStringLiteral("Dîner"), at(d(1), 12), at(d(1), 13), 0xFF9E9E9E),
        entry(QStringLiteral("13:00\n14:45\nBéluga  Bichon maltais\n[TC] 80.00$"), at(d(1), 13), at(d(1), 14, 45), 0xFF4CAF50),
        entry(QStringLiteral("Annulation\n==========\nÉlise Côté\n514-555-0101"), at(d(2), 10), at(d(2), 11), 0xFFF44336, true),
        entry(QStringLiteral("10:00\n11:00\nCaramel  Golden\n[BA] 55.00$"), at(d(2), 10), at(d(2), 11), 0xFFFF9800),
        entry(QStringLiteral("16:00\n02:00\nPension  Husky"), at(d(2), 16), at(d(3), 2), 0xFF795548),
        entry(QStringLiteral("08:00\n08:15\nPoppy"), at(d(3), 8), at(d(3), 8, 5), 0xFF009688),
        entry(QStringLiteral("11:00\n12:00\nFilou  Schnauzer\n[TC] 70.00$"), at(d(3), 11), at(d(3), 12), 0xFF673AB7),
        entry(QStringLiteral("11:15\n12:30\nNoisette  Yorkshire\n[BA] 40.00$"), at(d(3), 11, 15), at(d(3), 12, 30), 0xFFE91E63),
        entry(QStringLiteral("11:30\n12:00\nOscar  Beagle\n[CG] 25.00$"), at(d(3), 11, 30), at(d(3), 12), 0xFF2196F3),
        entry(QStringLiteral("Vacances"), at(d(4), 8), at(d(4), 19), 0xFF8BC34A),
        entry(QStringLiteral("14:00\n15:00\nLuna  Berger allemand\n[TC] 95.00$"), at(d(5), 14), at(d(5), 15), 0xFF4CAF50),
        entry(QStringLiteral("10:00\n11:30\nTitan  Terre-Neuve\n[TC] 120.00$"), at(d(6), 10), at(d(6), 11, 30), 0xFFFF5722),
        entry(QStringLiteral("Heure de fin avant le début"), at(d(5), 17), at(d(5), 16), 0xFF9C27B0),
    };
}
} // namespace

class TestCalendarView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { Clock::reset(); }
    void tapOnSlotReportsItsStart_data();
    void tapOnSlotReportsItsStart();
    void tapOnDayHeaderReportsMidnight();
    void tapOnHeaderAndRuler();
    void longPressReportsEntriesUnderPointer_data();
    void longPressReportsEntriesUnderPointer();
    void shortPressIsATap();
    void everyPressIsReported();
    void entryPastMidnightOnBothDays();
    void allDayEntryStandsInAllDayRow();
    void overlappingEntriesSideBySide();
    void endBeforeStartIsDrawnAndHit();
    void hoursWidenToHoldTheEntriesShown_data();
    void hoursWidenToHoldTheEntriesShown();
    void anEntryOutsideTheHoursIsDrawn();
    void hitTestsOfACrowdedDayMatchTheDrawnEntries();
    void entriesChangedDrawsTheTextsAsTheyAreNow();
    void aWeekOfNewTextsIsDrawnWhole();
    void aTextWaitingInTwoBoxesIsDrawnInBoth();
    void aScrollMovesTheTextsWaiting_data();
    void aScrollMovesTheTextsWaiting();
    void slotHeightFollowsSettings_data();
    void slotHeightFollowsSettings();
    void monthAgendaListsSelectedDay();
    void monthDragMovesTheMonth();
    void forwardAndBackwardByPeriod_data();
    void forwardAndBackwardByPeriod();
    void updatesKeepDateAndView();
    void fixedSlotsScrollAroundTheDisplayTime();
    void monthLongPressAndWheel();
    void robotoWithFiguresOfEqualWidth();
    void screenshots();
};

void TestCalendarView::initTestCase()
{
    Clock::setNow(at(wednesday, 9, 15));
}

void TestCalendarView::tapOnSlotReportsItsStart_data()
{
    QTest::addColumn<QDateTime>("slot");
    QTest::addColumn<int>("fromBottom"); // pixels above the slot's bottom edge, -1: its centre
    QTest::newRow("Monday 09:00, centre") << at(sunday.addDays(1), 9) << -1;
    QTest::newRow("Wednesday 14:30, near its end") << at(wednesday, 14, 30) << 2;
    QTest::newRow("Saturday 18:30, the last slot") << at(sunday.addDays(6), 18, 30) << 2;
    QTest::newRow("Sunday 08:00, the first slot") << at(sunday, 8) << -1;
}

void TestCalendarView::tapOnSlotReportsItsStart()
{
    QFETCH(QDateTime, slot);
    QFETCH(int, fromBottom);
    Fixture f;
    QVERIFY(f.exposed());
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QSignalSpy holds(&f.view, &CalendarView::longPressed);
    const QRectF r = f.view.cellRect(CalendarElement::TimeSlot, slot);
    QVERIFY(!r.isEmpty());
    const QPoint p = fromBottom < 0 ? r.center().toPoint() : QPoint(int(r.center().x()), int(r.bottom()) - fromBottom);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, p);
    QCOMPARE(taps.count(), 1);
    QCOMPARE(holds.count(), 0);
    const CalendarHit hit = hitOf(taps);
    QCOMPARE(hit.element, CalendarElement::TimeSlot);
    QCOMPARE(hit.dateTime, slot);
    QVERIFY(hit.entries.isEmpty());
    QVERIFY(!hit.entryHit());
    QCOMPARE(f.controller.selectedDate(), slot); // the tapped cell is selected
}

void TestCalendarView::tapOnDayHeaderReportsMidnight()
{
    Fixture f;
    QVERIFY(f.exposed());
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, f.centre(CalendarElement::DayHeader, at(tuesday, 0)));
    QCOMPARE(taps.count(), 1);
    QCOMPARE(hitOf(taps).element, CalendarElement::DayHeader);
    QCOMPARE(hitOf(taps).dateTime, at(tuesday, 0));
    QCOMPARE(hitOf(taps).dateTime.toString(Qt::ISODate).mid(11, 5), QStringLiteral("00:00"));
    QVERIFY(!hitOf(taps).entryHit());
    QVERIFY(!f.controller.selectedDate().isValid()); // a header selects nothing
}

void TestCalendarView::tapOnHeaderAndRuler()
{
    Fixture f;
    QVERIFY(f.exposed());
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(350, 5));
    QCOMPARE(taps.count(), 1);
    QCOMPARE(hitOf(taps).element, CalendarElement::Header);
    QCOMPARE(hitOf(taps).dateTime, at(sunday, 0));
    // The time ruler is no cell: nothing is reported.
    const QRectF slot = f.view.cellRect(CalendarElement::TimeSlot, at(sunday, 12));
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(5, int(slot.center().y())));
    QCOMPARE(taps.count(), 1);
    QCOMPARE(f.view.hitTest(QPointF(5, slot.center().y())).element, CalendarElement::None);
}

void TestCalendarView::longPressReportsEntriesUnderPointer_data()
{
    QTest::addColumn<bool>("rightClick");
    QTest::newRow("press held past the interval") << false;
    QTest::newRow("right click") << true;
}

void TestCalendarView::longPressReportsEntriesUnderPointer()
{
    QFETCH(bool, rightClick);
    Fixture f({entry(QStringLiteral("a"), at(tuesday, 9), at(tuesday, 10)),
               entry(QStringLiteral("b"), at(tuesday, 11), at(tuesday, 12))});
    QVERIFY(f.exposed());
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QSignalSpy holds(&f.view, &CalendarView::longPressed);
    const auto press = [&](const QPoint &p) {
        if (rightClick) {
            QTest::mouseClick(&f.view, Qt::RightButton, {}, p);
        } else {
            // Held until the long press is reported, as a hand holds on.
            const qsizetype before = holds.count();
            QTest::mousePress(&f.view, Qt::LeftButton, {}, p);
            QTRY_VERIFY(holds.count() > before);
            QTest::mouseRelease(&f.view, Qt::LeftButton, {}, p);
        }
    };
    const QRectF r = f.view.entryRect(1);
    QVERIFY(!r.isEmpty());
    // Held on the entry's first half hour: the entry, and the slot's start.
    const QRectF slot = f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 11));
    press(QPoint(int(r.center().x()), int(slot.center().y())));
    QCOMPARE(holds.count(), 1);
    QCOMPARE(taps.count(), 0); // the release after a long press is no tap
    CalendarHit hit = hitOf(holds);
    QCOMPARE(hit.element, CalendarElement::Entry);
    QVERIFY(hit.entryHit());
    QCOMPARE(hit.entries, QList<int>{1});
    QCOMPARE(hit.dateTime, at(tuesday, 11));
    QVERIFY(!f.controller.selectedDate().isValid()); // an entry selects no cell

    // On an empty slot: the slot, no entries.
    press(f.centre(CalendarElement::TimeSlot, at(tuesday, 15)));
    QCOMPARE(holds.count(), 2);
    hit = hitOf(holds, 1);
    QCOMPARE(hit.element, CalendarElement::TimeSlot);
    QCOMPARE(hit.dateTime, at(tuesday, 15));
    QVERIFY(hit.entries.isEmpty());
    QCOMPARE(taps.count(), 0);
}

void TestCalendarView::shortPressIsATap()
{
    Fixture f({entry(QStringLiteral("a"), at(tuesday, 9), at(tuesday, 10))});
    QVERIFY(f.exposed());
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QSignalSpy holds(&f.view, &CalendarView::longPressed);
    const QPoint p = f.view.entryRect(0).center().toPoint();
    QTest::mousePress(&f.view, Qt::LeftButton, {}, p);
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() / 4); // a short press, as a hand makes it
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, p);
    // Past the hold's time: a long press still running would be reported by then.
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    QCOMPARE(taps.count(), 1);
    QCOMPARE(holds.count(), 0);
    QCOMPARE(hitOf(taps).entries, QList<int>{0});
    QVERIFY(hitOf(taps).entryHit());
    // A double click (press, release, double-click press, release) is two taps,
    // as the main screen counts them.
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, p);
    QTest::mouseDClick(&f.view, Qt::LeftButton, {}, p);
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, p);
    QCOMPARE(taps.count(), 3);
}

void TestCalendarView::everyPressIsReported()
{
    Fixture f;
    QVERIFY(f.exposed());
    QSignalSpy presses(&f.view, &CalendarView::pointerPressed);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&f.view, Qt::RightButton, {}, QPoint(300, 400));
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(2, 600)); // the ruler: no tap, still a press
    QCOMPARE(presses.count(), 3);
    QCOMPARE(presses.at(0).at(0).toPoint(), QPoint(5, 5));
    QCOMPARE(presses.at(1).at(0).toPoint(), QPoint(300, 400));
    QCOMPARE(presses.at(1).at(1).toPoint(), f.view.mapToGlobal(QPoint(300, 400)));
    QCOMPARE(presses.at(2).at(0).toPoint(), QPoint(2, 600));
}

void TestCalendarView::entryPastMidnightOnBothDays()
{
    Fixture f({entry(QStringLiteral("Pension"), at(tuesday, 18), at(wednesday, 9))});
    QVERIFY(f.exposed());
    const QList<QRectF> rects = f.view.entryRects(0);
    QCOMPARE(rects.size(), 2);
    const QRectF tue = f.view.cellRect(CalendarElement::DayHeader, at(tuesday, 0));
    const QRectF wed = f.view.cellRect(CalendarElement::DayHeader, at(wednesday, 0));
    QVERIFY(rects[0].left() >= tue.left() && rects[0].right() <= tue.right());
    QVERIFY(rects[1].left() >= wed.left() && rects[1].right() <= wed.right());
    // Tuesday from 18:00 to the end of the hours shown, Wednesday from their start to 09:00.
    QVERIFY(qAbs(rects[0].top() - f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 18)).top()) <= 1);
    QVERIFY(qAbs(rects[0].bottom() - f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 18, 30)).bottom()) <= 2);
    QVERIFY(qAbs(rects[1].top() - f.view.cellRect(CalendarElement::TimeSlot, at(wednesday, 8)).top()) <= 1);
    QVERIFY(qAbs(rects[1].bottom() - f.view.cellRect(CalendarElement::TimeSlot, at(wednesday, 8, 30)).bottom()) <= 2);
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, rects[0].center().toPoint());
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, rects[1].center().toPoint());
    QCOMPARE(taps.count(), 2);
    QCOMPARE(hitOf(taps, 0).entries, QList<int>{0});
    QCOMPARE(hitOf(taps, 1).entries, QList<int>{0});
    QCOMPARE(hitOf(taps, 1).dateTime.date(), wednesday);
}

void TestCalendarView::allDayEntryStandsInAllDayRow()
{
    Fixture f({entry(QStringLiteral("Annulation\n==========\nÉlise Côté"), at(tuesday, 10), at(tuesday, 11),
                     0xFFF44336, true)});
    QVERIFY(f.exposed());
    const QList<QRectF> rects = f.view.entryRects(0);
    QCOMPARE(rects.size(), 1);
    const QRectF row = f.view.cellRect(CalendarElement::AllDayRow, at(tuesday, 0));
    QVERIFY(row.contains(rects[0]));
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, rects[0].center().toPoint());
    QCOMPARE(hitOf(taps).element, CalendarElement::Entry);
    QCOMPARE(hitOf(taps).entries, QList<int>{0});
    QCOMPARE(hitOf(taps).dateTime, at(tuesday, 0));
    // Nothing at its times.
    QCOMPARE(f.view.hitTest(f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 10)).center()).element,
             CalendarElement::TimeSlot);
    // Another day's part of the row is the empty all-day row.
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, f.centre(CalendarElement::AllDayRow, at(wednesday, 0)));
    QCOMPARE(hitOf(taps, 1).element, CalendarElement::AllDayRow);
    QCOMPARE(hitOf(taps, 1).dateTime, at(wednesday, 0));
    QVERIFY(!hitOf(taps, 1).entryHit());
}

void TestCalendarView::overlappingEntriesSideBySide()
{
    Fixture f({entry(QStringLiteral("a"), at(tuesday, 9), at(tuesday, 10)),
               entry(QStringLiteral("b"), at(tuesday, 9, 30), at(tuesday, 11)),
               entry(QStringLiteral("c"), at(tuesday, 13), at(tuesday, 14))});
    QVERIFY(f.exposed());
    const QRectF a = f.view.entryRect(0), b = f.view.entryRect(1), c = f.view.entryRect(2);
    const QRectF day = f.view.cellRect(CalendarElement::DayHeader, at(tuesday, 0));
    QVERIFY(!a.intersects(b));
    QVERIFY(a.right() < b.left());
    QVERIFY(a.width() <= day.width() / 2 && b.width() <= day.width() / 2);
    QVERIFY(c.width() > day.width() * 0.9); // alone, it takes the day's width
    QCOMPARE(f.view.hitTest(a.center()).entries, QList<int>{0});
    QCOMPARE(f.view.hitTest(b.center()).entries, QList<int>{1});
}

void TestCalendarView::endBeforeStartIsDrawnAndHit()
{
    Fixture f({entry(QStringLiteral("x"), at(tuesday, 10), at(tuesday, 9)),
               entry(QStringLiteral("y"), at(tuesday, 12), at(sunday, 1)),
               entry(QStringLiteral("z"), QDateTime(), at(tuesday, 9))});
    QVERIFY(f.exposed());
    const QRectF slot = f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 10));
    const QRectF x = f.view.entryRect(0);
    QVERIFY(!x.isEmpty());
    QVERIFY(qAbs(x.top() - slot.top()) <= 1);
    // Drawn as 15 minutes: half of a slot of 30.
    QVERIFY(qAbs(x.height() - slot.height() / 2) <= 2);
    QCOMPARE(f.view.hitTest(x.center()).entries, QList<int>{0});
    QCOMPARE(f.view.entryRects(1).size(), 1);
    QVERIFY(f.view.entryRects(2).isEmpty());
    QVERIFY(!f.view.grab().isNull());
}

// The hours shown (08:00 to 19:00 here) widen to the whole hours that hold
// every timed entry of the days shown, and only those: nothing is out of sight.
void TestCalendarView::hoursWidenToHoldTheEntriesShown_data()
{
    QTest::addColumn<QList<CalendarCaseHoraire>>("entries");
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<int>("firstHour"); // the first slot shown
    QTest::addColumn<int>("endHour");   // the end of the last
    QTest::addColumn<QList<int>>("drawn"); // the entries of the days shown
    const CalendarCaseHoraire early = entry(QStringLiteral("Rex 01:30"), at(tuesday, 1, 30), at(tuesday, 2));
    const CalendarCaseHoraire late = entry(QStringLiteral("Mimi 23:30"), at(wednesday, 23, 30), at(wednesday.addDays(1), 0));
    const CalendarCaseHoraire usual = entry(QStringLiteral("Caramel"), at(tuesday, 10), at(tuesday, 11));
    const CalendarCaseHoraire nextWeek = entry(QStringLiteral("Loin"), at(sunday.addDays(8), 3), at(sunday.addDays(8), 4));
    const CalendarCaseHoraire evening = entry(QStringLiteral("Soir"), at(tuesday, 18, 30), at(tuesday, 20, 15));
    QTest::newRow("01:30 in the week") << QList{usual, early} << CalendarViewType::Week << 1 << 19 << QList<int>{0, 1};
    QTest::newRow("23:30 in the week") << QList{late, usual} << CalendarViewType::Week << 8 << 24 << QList<int>{0, 1};
    QTest::newRow("01:30 and 23:30 in the week")
        << QList{early, usual, late} << CalendarViewType::Week << 1 << 24 << QList<int>{0, 1, 2};
    QTest::newRow("past the end, to the next whole hour")
        << QList{evening} << CalendarViewType::Week << 8 << 21 << QList<int>{0};
    QTest::newRow("another week widens nothing")
        << QList{usual, nextWeek} << CalendarViewType::Week << 8 << 19 << QList<int>{0};
    // A stay over two days: each day holds its own start or end, the rest runs
    // from the first hour shown or to the last.
    QTest::newRow("a stay within the hours of both days")
        << QList{entry(QStringLiteral("Pension"), at(tuesday, 18), at(wednesday, 9))} << CalendarViewType::Week << 8
        << 19 << QList<int>{0};
    QTest::newRow("a stay from 23:00 to 00:30")
        << QList{entry(QStringLiteral("Nuit"), at(tuesday, 23), at(wednesday, 0, 30))} << CalendarViewType::Week << 0
        << 24 << QList<int>{0};
    // The day view: the day shown (Wednesday) holds only the late one.
    QTest::newRow("the day shown only") << QList{early, late} << CalendarViewType::Day << 8 << 24 << QList<int>{1};
}

void TestCalendarView::hoursWidenToHoldTheEntriesShown()
{
    QFETCH(QList<CalendarCaseHoraire>, entries);
    QFETCH(CalendarViewType, view);
    QFETCH(int, firstHour);
    QFETCH(int, endHour);
    QFETCH(QList<int>, drawn);
    Fixture f(entries);
    f.controller.setView(view);
    QVERIFY(f.exposed());
    const QDate day = f.view.visibleDays().contains(tuesday) ? tuesday : wednesday;
    QVERIFY(!f.view.cellRect(CalendarElement::TimeSlot, at(day, firstHour)).isEmpty());
    if (firstHour > 0)
        QVERIFY(f.view.cellRect(CalendarElement::TimeSlot, at(day, firstHour).addSecs(-60)).isEmpty());
    QVERIFY(!f.view.cellRect(CalendarElement::TimeSlot, at(day, endHour - 1, 59)).isEmpty());
    if (endHour < 24)
        QVERIFY(f.view.cellRect(CalendarElement::TimeSlot, at(day, endHour)).isEmpty());
    const std::optional<std::pair<int, int>> hours = f.view.entryHours();
    QVERIFY(hours.has_value());
    QVERIFY(hours->first >= firstHour && hours->second <= endHour);
    for (int e = 0; e < entries.size(); ++e) {
        const QRectF r = f.view.entryRect(e);
        QCOMPARE(!r.isEmpty(), drawn.contains(e));
        if (r.isEmpty())
            continue;
        // Drawn at its own time, and what lies there is the entry.
        const QRectF slot = f.view.cellRect(CalendarElement::TimeSlot, entries.at(e).from);
        QVERIFY2(qAbs(r.top() - slot.top()) <= 1, qPrintable(entries.at(e).eventName));
        QCOMPARE(f.view.hitTest(r.center()).entries, QList<int>{e});
        QCOMPARE(f.view.hitTest(r.center()).dateTime.date(), entries.at(e).from.date());
    }
}

// In a real window: the early and the late appointment are painted, in their
// colour, where the view says they are.
void TestCalendarView::anEntryOutsideTheHoursIsDrawn()
{
    const QRgb early = 0xFFE91E63;
    const QRgb late = 0xFF4CAF50;
    Fixture f({entry(QStringLiteral("Rex 01:30"), at(tuesday, 1, 30), at(tuesday, 2, 30), early),
               entry(QStringLiteral("Mimi 23:00"), at(wednesday, 23), at(wednesday.addDays(1), 0), late)});
    QVERIFY(f.exposed());
    const QImage shot = f.view.grab().toImage();
    QVERIFY(shot.save(screenshotPath(QStringLiteral("calendar-hours-widened.png"))));
    const qreal ratio = shot.devicePixelRatio();
    for (const auto &[e, colour] : {std::pair(0, early), std::pair(1, late)}) {
        const QRectF r = f.view.entryRect(e);
        QVERIFY(!r.isEmpty());
        // The box's left edge, below its text: the entry's own colour.
        const QPoint p = QPointF((r.left() + 3) * ratio, (r.bottom() - 3) * ratio).toPoint();
        QCOMPARE(QColor(shot.pixel(p)).name(), QColor(colour).name());
    }
}

// A day crowded with entries of every length, a long one under all of them:
// what a point hits is what is drawn there.
void TestCalendarView::hitTestsOfACrowdedDayMatchTheDrawnEntries()
{
    QList<CalendarCaseHoraire> list{entry(QStringLiteral("long"), at(tuesday, 8), at(tuesday, 18, 30))};
    for (int i = 0; i < 40; ++i) {
        const QDateTime from = at(tuesday, 8).addSecs(i * 15 * 60);
        list.append(entry(QString::number(i), from, from.addSecs((15 + (i * 37) % 150) * 60)));
    }
    list.append(entry(QStringLiteral("next day"), at(wednesday, 9), at(wednesday, 10)));
    Fixture f(list);
    QVERIFY(f.exposed());
    const QRectF day = f.view.cellRect(CalendarElement::DayHeader, at(tuesday, 0));
    QList<QList<QRectF>> drawn;
    for (int e = 0; e < list.size(); ++e)
        drawn.append(f.view.entryRects(e));
    int hits = 0;
    for (int x = int(day.left()); x < int(day.right()); x += 3) {
        for (int y = 0; y < f.view.height(); y += 5) {
            const QPointF point(x + 0.5, y + 0.5);
            const CalendarHit hit = f.view.hitTest(point);
            if (hit.element != CalendarElement::Entry && hit.element != CalendarElement::TimeSlot)
                continue;
            QList<int> expected;
            for (int e = 0; e < drawn.size(); ++e) {
                for (const QRectF &r : drawn.at(e)) {
                    if (r.contains(point) && !expected.contains(e))
                        expected.append(e);
                }
            }
            QList<int> found = hit.entries;
            std::sort(found.begin(), found.end());
            QCOMPARE(found, expected);
            hits += int(found.size());
        }
    }
    QVERIFY(hits > 100);
}

// After entriesChanged() each entry shows its text as it is now, whether the
// text changed or came back to what it was.
void TestCalendarView::entriesChangedDrawsTheTextsAsTheyAreNow()
{
    Fixture f({entry(QStringLiteral("Rex"), at(tuesday, 9), at(tuesday, 11)),
               entry(QStringLiteral("Mimi"), at(tuesday, 13), at(tuesday, 15))});
    QVERIFY(f.exposed());
    const QImage before = f.view.grab().toImage();
    f.entries[0].eventName = QStringLiteral("Caramel");
    f.view.entriesChanged();
    const QImage changed = f.view.grab().toImage();
    QVERIFY(changed != before);
    Fixture other({entry(QStringLiteral("Caramel"), at(tuesday, 9), at(tuesday, 11)),
                   entry(QStringLiteral("Mimi"), at(tuesday, 13), at(tuesday, 15))});
    QVERIFY(other.exposed());
    QCOMPARE(changed, other.view.grab().toImage());
    f.entries[0].eventName = QStringLiteral("Rex");
    f.view.entriesChanged();
    QCOMPARE(f.view.grab().toImage(), before);
    // The entries swap places: each text goes with its entry.
    std::swap(f.entries[0].eventName, f.entries[1].eventName);
    f.view.entriesChanged();
    Fixture swapped({entry(QStringLiteral("Mimi"), at(tuesday, 9), at(tuesday, 11)),
                     entry(QStringLiteral("Rex"), at(tuesday, 13), at(tuesday, 15))});
    QVERIFY(swapped.exposed());
    QCOMPARE(f.view.grab().toImage(), swapped.view.grab().toImage());
}

// A week whose every text is new: the paint lays out what fits its share of a
// frame and leaves the boxes of the others plain; once the events waiting are
// handled, every box holds its text. The first texts of a paint are always
// drawn at once.
void TestCalendarView::aWeekOfNewTextsIsDrawnWhole()
{
    QList<CalendarCaseHoraire> list;
    for (int day = 0; day < 7; ++day) {
        for (int slot = 0; slot < 22; ++slot) {
            const QDateTime from = at(sunday.addDays(day), 8).addSecs(slot * 30 * 60);
            const int n = day * 22 + slot;
            list.append(entry(QStringLiteral("Client %1\nAnimal %2").arg(n).arg(n * 7 % 1000), from,
                              from.addSecs(30 * 60)));
        }
    }
    Fixture f(list);
    QVERIFY(f.exposed());
    const auto withText = [&f](const QImage &image) { return boxesWithText(f.view, f.entries.size(), image); };
    const auto shown = [&f] { return boxesShown(f.view, f.entries.size()); };
    QVERIFY(shown() > 100);
    // A second view of the same week, painted on its own: its first picture.
    CalendarController controller;
    controller.setDisplayDate(at(wednesday, 10));
    CalendarView fresh(&controller);
    fresh.setSettings(f.view.settings());
    fresh.setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(list));
    fresh.resize(f.view.size());
    const int first = withText(fresh.grab().toImage());
    QVERIFY2(first >= 16, qPrintable(QString::number(first)));
    // What the screen shows, without painting again: the view's own slices
    // draw the rest.
    const auto onScreen = [&f] { return f.view.screen()->grabWindow(f.view.winId()).toImage(); };
    QTRY_COMPARE(withText(onScreen()), shown());
}

// An entry from one morning to the next day's evening has two boxes of the
// same size, so one text: left over by the paint, it is drawn in both.
void TestCalendarView::aTextWaitingInTwoBoxesIsDrawnInBoth()
{
    Fixture f;
    QVERIFY(f.exposed());
    QList<CalendarCaseHoraire> list;
    // Sunday and Monday first, full of texts (each laid out only as far as
    // its box shows it): the paint's share is spent before it reaches Tuesday.
    constexpr int kSides = 12;
    for (int day = 0; day < 2; ++day) {
        for (int slot = 0; slot < 22; ++slot) {
            const QDateTime from = at(sunday.addDays(day), 8).addSecs(slot * 30 * 60);
            for (int side = 0; side < kSides; ++side) {
                const int n = (day * 22 + slot) * kSides + side;
                list.append(entry(QStringLiteral("D %1 ").arg(n) + QString(800, QChar(u'a' + n % 26)), from,
                                  from.addSecs(30 * 60)));
            }
        }
    }
    // Two days of the same width, after Monday.
    QDate first = tuesday;
    while (f.view.cellRect(CalendarElement::DayHeader, at(first, 0)).width()
           != f.view.cellRect(CalendarElement::DayHeader, at(first.addDays(1), 0)).width())
        first = first.addDays(1);
    QVERIFY(first < sunday.addDays(6));
    const int twoDays = int(list.size());
    list.append(entry(QStringLiteral("Pension\nHusky"), at(first, 8), at(first.addDays(1), 19)));
    f.entries = list;
    f.view.setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(f.entries));
    f.view.repaint();
    const QList<QRectF> boxes = f.view.entryRects(twoDays);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).size(), boxes.at(1).size());
    const auto onScreen = [&f] { return f.view.screen()->grabWindow(f.view.winId()).toImage(); };
    const auto drawn = [](const QImage &image, const QRectF &box) {
        const QRect r = box.toRect() & image.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) == QColor(Qt::white).rgb())
                    return true;
        return false;
    };
    QVERIFY(!drawn(onScreen(), boxes.at(0)));
    QTRY_VERIFY(drawn(onScreen(), boxes.at(0)) && drawn(onScreen(), boxes.at(1)));
}

void TestCalendarView::aScrollMovesTheTextsWaiting_data()
{
    QTest::addColumn<bool>("drag");
    QTest::newRow("wheel") << false;
    QTest::newRow("drag") << true;
}

// A week of new texts scrolled by the wheel or a drag after its first paint,
// before the texts left over are laid out: once the events waiting are
// handled, every box shown holds its text where it stands now.
void TestCalendarView::aScrollMovesTheTextsWaiting()
{
    QFETCH(bool, drag);
    // Slots of 60 pixels: the day runs well below the view's bottom.
    Fixture f({}, CalendarSettings::singleCalendar(10, 60, 8, 19, 30));
    QVERIFY(f.exposed());
    QList<CalendarCaseHoraire> list;
    for (int day = 0; day < 7; ++day) {
        for (int slot = 0; slot < 22; ++slot) {
            const QDateTime from = at(sunday.addDays(day), 8).addSecs(slot * 30 * 60);
            for (int side = 0; side < 4; ++side) {
                const int n = (day * 22 + slot) * 4 + side;
                // A long word after the number: each text takes a while to lay out.
                const QString word(800, QChar(u'a' + n % 26));
                list.append(entry(QStringLiteral("R %1 ").arg(n) + word, from, from.addSecs(30 * 60)));
            }
        }
    }
    f.entries = list;
    f.view.setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(f.entries));
    const auto withText = [&f](const QImage &image) { return boxesWithText(f.view, f.entries.size(), image); };
    const auto shown = [&f] { return boxesShown(f.view, f.entries.size()); };
    const auto onScreen = [&f] { return f.view.screen()->grabWindow(f.view.winId()).toImage(); };
    // The first paint, with no event handled after it: texts are left over.
    f.view.repaint();
    QVERIFY2(withText(onScreen()) < shown(), qPrintable(QStringLiteral("%1 of %2").arg(withText(onScreen())).arg(shown())));
    const QRectF noon = f.view.cellRect(CalendarElement::TimeSlot, at(wednesday, 12));
    const QPoint from = noon.center().toPoint();
    if (drag) {
        QTest::mousePress(&f.view, Qt::LeftButton, {}, from);
        for (const int dy : {-20, -300}) {
            const QPointF to(from + QPoint(0, dy));
            QMouseEvent move(QEvent::MouseMove, to, f.view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&f.view, &move);
        }
        QTest::mouseRelease(&f.view, Qt::LeftButton, {}, from + QPoint(0, -300));
    } else {
        QWheelEvent wheel(QPointF(from), f.view.mapToGlobal(QPointF(from)), QPoint(), QPoint(0, -900), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.view, &wheel);
    }
    QCOMPARE(f.view.cellRect(CalendarElement::TimeSlot, at(wednesday, 12)).top(), noon.top() - 300);
    QVERIFY(shown() > 100);
    QTRY_COMPARE(withText(onScreen()), shown());
}

void TestCalendarView::slotHeightFollowsSettings_data()
{
    QTest::addColumn<bool>("column");
    QTest::addColumn<qreal>("f");
    QTest::addColumn<qreal>("cellHeight");
    QTest::addColumn<qreal>("expected"); // 0: the slots share the height
    QTest::newRow("cell 35, f 10") << false << 10.0 << 35.0 << 35.0;
    QTest::newRow("cell 35, f 12") << false << 12.0 << 35.0 << 42.0;
    QTest::newRow("automatic") << false << 10.0 << -1.0 << 0.0;
    QTest::newRow("groomer column ignores the cell height") << true << 10.0 << 35.0 << 0.0;
}

void TestCalendarView::slotHeightFollowsSettings()
{
    QFETCH(bool, column);
    QFETCH(qreal, f);
    QFETCH(qreal, cellHeight);
    QFETCH(qreal, expected);
    Fixture fx({}, column ? CalendarSettings::groomerColumn(f, 8, 19, 30)
                          : CalendarSettings::singleCalendar(f, cellHeight, 8, 19, 30));
    QVERIFY(fx.exposed());
    const QRectF first = fx.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 8));
    const QRectF second = fx.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 8, 30));
    const qreal height = second.top() - first.top();
    if (expected > 0) {
        QCOMPARE(height, expected);
    } else {
        // 22 slots fill what is left below the headers and the all-day row.
        const QRectF allDay = fx.view.cellRect(CalendarElement::AllDayRow, at(tuesday, 0));
        QVERIFY(qAbs(height * 22 - (fx.view.height() - allDay.bottom())) <= 2);
    }
    const QRectF dayHeader = fx.view.cellRect(CalendarElement::DayHeader, at(tuesday, 0));
    QCOMPARE(dayHeader.height(), (column ? 4 : 5) * f);
    QCOMPARE(dayHeader.top(), 2 * f);
}

void TestCalendarView::monthAgendaListsSelectedDay()
{
    Fixture f({entry(QStringLiteral("Rex  Labrador 09:00"), at(tuesday, 9), at(tuesday, 10)),
               entry(QStringLiteral("Mimi  Caniche 13:00"), at(tuesday, 13), at(tuesday, 14)),
               entry(QStringLiteral("Filou  Schnauzer 11:00"), at(wednesday, 11), at(wednesday, 12)),
               entry(QStringLiteral("Annulation"), at(tuesday, 8), at(tuesday, 8), 0xFFF44336, true)});
    f.controller.setView(CalendarViewType::Month);
    f.controller.setSelectedDate(at(tuesday, 0));
    QVERIFY(f.exposed());
    QCOMPARE(f.view.visibleDays().size(), 42);
    QCOMPARE(f.view.visibleDays().first(), QDate(2024, 4, 28));
    // The agenda below the month lists Tuesday's entries, all-day first, then by time.
    const QRectF a = f.view.entryRect(0), b = f.view.entryRect(1), cancel = f.view.entryRect(3);
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !cancel.isEmpty());
    QVERIFY(f.view.entryRect(2).isEmpty());
    QVERIFY(cancel.top() < a.top() && a.top() < b.top());
    const QRectF lastCell = f.view.cellRect(CalendarElement::MonthCell, at(QDate(2024, 6, 8), 0));
    QVERIFY(a.top() > lastCell.bottom());

    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, b.center().toPoint());
    QCOMPARE(taps.count(), 1);
    QCOMPARE(hitOf(taps).element, CalendarElement::AgendaItem);
    QVERIFY(hitOf(taps).entryHit());
    QCOMPARE(hitOf(taps).entries, QList<int>{1});
    QCOMPARE(hitOf(taps).dateTime, at(tuesday, 0));

    // A month cell with entries (shown as indicators) is no entry hit; it selects
    // its day, and the agenda follows.
    QSignalSpy selections(&f.controller, &CalendarController::selectedDateChanged);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, f.centre(CalendarElement::MonthCell, at(wednesday, 0)));
    QCOMPARE(taps.count(), 2);
    const CalendarHit cell = hitOf(taps, 1);
    QCOMPARE(cell.element, CalendarElement::MonthCell);
    QCOMPARE(cell.dateTime, at(wednesday, 0));
    QVERIFY(!cell.entryHit());
    QCOMPARE(cell.entries, QList<int>{2});
    QCOMPARE(selections.count(), 1);
    QCOMPARE(f.controller.selectedDate(), at(wednesday, 0));
    QVERIFY(!f.view.entryRect(2).isEmpty());
    QVERIFY(f.view.entryRect(0).isEmpty());

    // A day of the neighbouring month is shown and can be tapped.
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, f.centre(CalendarElement::MonthCell, at(QDate(2024, 6, 3), 0)));
    QCOMPARE(hitOf(taps, 2).dateTime, at(QDate(2024, 6, 3), 0));
    QVERIFY(f.view.entryRects(2).isEmpty());
}

void TestCalendarView::monthDragMovesTheMonth()
{
    Fixture f;
    f.controller.setView(CalendarViewType::Month);
    QVERIFY(f.exposed());
    QSignalSpy dates(&f.controller, &CalendarController::displayDateChanged);
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    const QRectF cell = f.view.cellRect(CalendarElement::MonthCell, at(tuesday, 0));
    const QPoint from(600, int(cell.center().y()));
    const QPoint to(150, int(cell.center().y()) + 10);
    QTest::mousePress(&f.view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&f.view, QPoint(400, from.y()));
    QTest::mouseMove(&f.view, to);
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, to);
    QCOMPARE(dates.count(), 1);
    QCOMPARE(f.controller.displayDate().date(), QDate(2024, 6, 15));
    QCOMPARE(f.view.visibleDays().first(), QDate(2024, 5, 26));
    QCOMPARE(taps.count(), 0); // a drag is no tap
    // Back the other way.
    QTest::mousePress(&f.view, Qt::LeftButton, {}, to);
    QTest::mouseMove(&f.view, QPoint(400, to.y()));
    QTest::mouseMove(&f.view, from);
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, from);
    QCOMPARE(f.controller.displayDate().date(), QDate(2024, 5, 15));
    QCOMPARE(dates.count(), 2);
}

void TestCalendarView::forwardAndBackwardByPeriod_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<QDate>("nextFirst");
    QTest::addColumn<QDate>("previousFirst");
    QTest::newRow("day") << CalendarViewType::Day << QDate(2024, 5, 16) << QDate(2024, 5, 14);
    QTest::newRow("week") << CalendarViewType::Week << QDate(2024, 5, 19) << QDate(2024, 5, 5);
    QTest::newRow("month") << CalendarViewType::Month << QDate(2024, 5, 26) << QDate(2024, 3, 31);
}

void TestCalendarView::forwardAndBackwardByPeriod()
{
    QFETCH(CalendarViewType, view);
    Fixture f;
    f.controller.setView(view);
    QVERIFY(f.exposed());
    const QList<QDate> before = f.view.visibleDays();
    f.controller.forward();
    QTEST(f.view.visibleDays().first(), "nextFirst");
    f.controller.backward();
    QCOMPARE(f.view.visibleDays(), before);
    f.controller.backward();
    QTEST(f.view.visibleDays().first(), "previousFirst");
}

void TestCalendarView::updatesKeepDateAndView()
{
    Fixture f({entry(QStringLiteral("a"), at(tuesday, 9), at(tuesday, 10))});
    QVERIFY(f.exposed());
    f.controller.setView(CalendarViewType::Day);
    f.controller.forward(); // Thursday
    QSignalSpy views(&f.controller, &CalendarController::viewChanged);
    QSignalSpy dates(&f.controller, &CalendarController::displayDateChanged);
    f.entries.append(entry(QStringLiteral("b"), at(QDate(2024, 5, 16), 9), at(QDate(2024, 5, 16), 10)));
    f.view.entriesChanged();
    f.view.setSettings(CalendarSettings::singleCalendar(12, 35, 7, 20, 15));
    f.view.setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(f.entries));
    f.view.resize(500, 600);
    QCOMPARE(f.view.visibleDays(), QList<QDate>{QDate(2024, 5, 16)});
    QCOMPARE(views.count(), 0);
    QCOMPARE(dates.count(), 0);
    QVERIFY(!f.view.entryRect(1).isEmpty());
    QVERIFY(f.view.entryRect(0).isEmpty());
}

void TestCalendarView::fixedSlotsScrollAroundTheDisplayTime()
{
    // 22 slots of 35 pixels do not fit: the time area scrolls, and opens with
    // the display date's time in its middle.
    Fixture f({entry(QStringLiteral("a"), at(tuesday, 18), at(tuesday, 18, 30))},
              CalendarSettings::singleCalendar(10, 35, 8, 19, 30));
    f.controller.setView(CalendarViewType::Day);
    f.controller.setDisplayDate(at(tuesday, 12));
    f.view.resize(500, 500);
    QVERIFY(f.exposed());
    const QRectF top = f.view.cellRect(CalendarElement::AllDayRow, at(tuesday, 0));
    const qreal middle = (top.bottom() + f.view.height()) / 2;
    const QRectF noon = f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 12));
    QVERIFY(qAbs(noon.top() - middle) <= 2);
    QVERIFY(f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 8)).isEmpty()); // scrolled out
    QVERIFY(f.view.entryRect(0).isEmpty());

    // The wheel scrolls down to the last slots; a tap there reports its start.
    for (int i = 0; i < 10; ++i) {
        QWheelEvent wheel(QPointF(250, 400), f.view.mapToGlobal(QPointF(250, 400)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.view, &wheel);
    }
    const QRectF last = f.view.cellRect(CalendarElement::TimeSlot, at(tuesday, 18, 30));
    QVERIFY(!last.isEmpty());
    QVERIFY(qAbs(last.bottom() - f.view.height()) <= 1);
    QVERIFY(!f.view.entryRect(0).isEmpty());
    QSignalSpy taps(&f.view, &CalendarView::tapped);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, last.center().toPoint());
    QCOMPARE(hitOf(taps).dateTime, at(tuesday, 18, 30));

    // Moving by a period keeps the scroll; the header switch to noon of another
    // day brings noon back to the middle.
    f.controller.forward();
    QCOMPARE(f.view.cellRect(CalendarElement::TimeSlot, at(wednesday, 18, 30)), last);
    f.controller.setDisplayDate(at(QDate(2024, 5, 20), 12, 0));
    f.controller.setView(CalendarViewType::Week);
    QVERIFY(qAbs(f.view.cellRect(CalendarElement::TimeSlot, at(QDate(2024, 5, 20), 12)).top() - middle) <= 2);
}

void TestCalendarView::monthLongPressAndWheel()
{
    Fixture f({entry(QStringLiteral("a"), at(tuesday, 9), at(tuesday, 10))});
    f.controller.setView(CalendarViewType::Month);
    QVERIFY(f.exposed());
    QSignalSpy holds(&f.view, &CalendarView::longPressed);
    QTest::mouseClick(&f.view, Qt::RightButton, {}, f.centre(CalendarElement::MonthCell, at(tuesday, 0)));
    QCOMPARE(holds.count(), 1);
    QCOMPARE(hitOf(holds).element, CalendarElement::MonthCell);
    QCOMPARE(hitOf(holds).dateTime, at(tuesday, 0));
    QVERIFY(!hitOf(holds).entryHit());
    QCOMPARE(hitOf(holds).entries, QList<int>{0});

    // A horizontal wheel (or touchpad swipe) moves the month.
    QSignalSpy dates(&f.controller, &CalendarController::displayDateChanged);
    QWheelEvent wheel(QPointF(300, 300), f.view.mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(-120, 0),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.view, &wheel);
    QCOMPARE(dates.count(), 1);
    QCOMPARE(f.controller.displayDate().date(), QDate(2024, 6, 15));
}

void TestCalendarView::robotoWithFiguresOfEqualWidth()
{
    Fixture f;
    QVERIFY(f.exposed());
    f.view.grab();
    // The copy compiled into the program loads too, where the system has none.
    QVERIFY(QFile::exists(QStringLiteral(":/fonts/Roboto-Medium.ttf")));
    QVERIFY(QFile::exists(QStringLiteral(":/fonts/Roboto-MediumItalic.ttf")));
    QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-Medium.ttf")) >= 0);
    QFont font(QStringLiteral("Roboto"));
    font.setWeight(QFont::Medium);
    font.setPointSizeF(10.5 * 72 / 96);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Roboto"));
    const QFontMetricsF fm(font);
    for (QChar c : QStringLiteral("023456789"))
        QCOMPARE(fm.horizontalAdvance(c), fm.horizontalAdvance(QLatin1Char('1')));
}

void TestCalendarView::screenshots()
{
    // The week view with the demo week, a selected slot and today highlighted.
    {
        Fixture f(demoWeek());
        f.view.resize(1000, 760);
        QVERIFY(f.exposed());
        f.controller.setSelectedDate(at(QDate(2024, 5, 16), 15));
        const QImage shot = f.view.grab().toImage();
        QVERIFY(shot.save(screenshotPath(QStringLiteral("calendar-week.png"))));
    }
    // The day view in slots of 15 minutes sharing a small height: the hour
    // labels that would run into each other are left out.
    {
        Fixture f(demoWeek(), CalendarSettings::singleCalendar(10, -1, 7, 20, 15));
        f.controller.setView(CalendarViewType::Day);
        f.controller.setDisplayDate(at(QDate(2024, 5, 13), 12));
        f.view.resize(420, 560);
        QVERIFY(f.exposed());
        QVERIFY(f.view.grab().save(screenshotPath(QStringLiteral("calendar-day.png"))));
    }
    // The month view with the agenda of the selected day.
    {
        Fixture f(demoWeek());
        f.controller.setView(CalendarViewType::Month);
        f.controller.setSelectedDate(at(QDate(2024, 5, 13), 0));
        f.view.resize(800, 760);
        QVERIFY(f.exposed());
        QVERIFY(f.view.grab().save(screenshotPath(QStringLiteral("calendar-month.png"))));
    }
    // Three groomer columns side by side, sharing one controller.
    {
        const QList<CalendarCaseHoraire> entries = demoWeek();
        CalendarController controller;
        controller.setDisplayDate(at(wednesday, 10));
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        for (int i = 0; i < 3; ++i) {
            auto *view = new CalendarView(&controller, &row);
            view->setSettings(CalendarSettings::groomerColumn(10, 8, 19, 30));
            view->setDataSource(std::make_shared<CalendarCaseHoraireDataSource>(entries));
            layout->addWidget(view);
        }
        row.resize(1500, 700);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(row.grab().save(screenshotPath(QStringLiteral("calendar-columns.png"))));
    }
}

QTEST_MAIN(TestCalendarView)
#include "tst_calendarView.moc"

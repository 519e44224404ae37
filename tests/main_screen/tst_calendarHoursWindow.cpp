// The calendar's hours and time scale in a real window, against the scripted
// responder: the salon's hours whatever answered first, and the groomers'
// columns of "Tous" on one time scale, each first hour label on its line.
#include "calendar/calendarView.h"
#include "platform/clock.h"
#include "mainScreenFixture.h"
#include "screenshot.h"

#include <QImage>
#include <QTest>

using namespace MainScreenFixture;

namespace {

// Monday 2024-05-20, 10:00.
const QDate kMonday(2024, 5, 20);
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"08:00","hreFermeture":"18:00"}])";

QByteArray record(const QString &typeCase, const QString &id, const QString &groomerId, const QString &groomer,
                  double from, double to, const QString &status = QStringLiteral("1"))
{
    return QStringLiteral(R"({"typeCase":"%1","idCaseHoraire":"%2","idClient":"51","prenomClient":"Éloïse",)"
                          R"("nomClient":"Tremblay","idAnimal":"61","nomAnimal":"Frimousse","nomFr":"Bichon",)"
                          R"("idStatut":"%7","dateJour":"%3","hreDebut":"%4","hreFin":"%5","codeSoins":"TC",)"
                          R"("codeSoinsExtras":"","descFr":"RDV","tel":"5145551234","telCell":"5145551234",)"
                          R"("couleur":"#2196F3","prixFinal":"50.00","noteRDV":"Note","idToiletteur":"%6",)"
                          R"("prenomToiletteur":"%8"})")
        .arg(typeCase, id, kMonday.toString(Qt::ISODate), QString::number(from), QString::number(to), groomerId,
             status, groomer)
        .toUtf8();
}

QByteArray list(const QList<QByteArray> &records)
{
    QByteArray json = "[";
    for (qsizetype i = 0; i < records.size(); ++i)
        json += (i ? "," : "") + records.at(i);
    return json + "]";
}

// The darkest pixel of `box` in `image`, as a grey level: the label's text.
int darkestIn(const QImage &image, const QRect &box)
{
    int darkest = 255;
    for (int y = std::max(0, box.top()); y <= std::min(image.height() - 1, box.bottom()); ++y)
        for (int x = std::max(0, box.left()); x <= std::min(image.width() - 1, box.right()); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

class TestCalendarHoursWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void salonHoursApplyWhateverCameFirst_data();
    void salonHoursApplyWhateverCameFirst();
    void allGroomersShareOneTimeScale();

private:
    void save(const QString &name);

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
};

void TestCalendarHoursWindow::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestCalendarHoursWindow::init()
{
    Clock::setNow(QDateTime(kMonday, QTime(10, 0)));
    StartupAnswers answers;
    answers.param = kParamJson;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    clearCommonStore();
    m_nav = showNavigator(QSize(1100, 760));
    QVERIFY(m_nav->isActiveWindow());
}

void TestCalendarHoursWindow::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
    Clock::reset();
}

void TestCalendarHoursWindow::save(const QString &name)
{
#ifdef VOSTREL_SCREENSHOT_DIR
    saveScreenshot(m_nav, QStringLiteral(VOSTREL_SCREENSHOT_DIR), name);
#else
    Q_UNUSED(name);
#endif
}

// The salon opens at 08:00 and closes at 18:00: the week shows 07:00 to 19:00,
// its closing slot (18:00 to the end of the day) ending at 19:00, whether the
// parameters answered before the calendar's load or after it.
void TestCalendarHoursWindow::salonHoursApplyWhateverCameFirst_data()
{
    QTest::addColumn<bool>("parametersLast");
    QTest::newRow("parameters first") << false;
    QTest::newRow("parameters after the calendar's load") << true;
}

void TestCalendarHoursWindow::salonHoursApplyWhateverCameFirst()
{
    QFETCH(bool, parametersLast);
    m_responder.answer(kLoad, CannedAnswer::json(list({record(QStringLiteral("-2"), QStringLiteral("701"),
                                                              QStringLiteral("1"), QStringLiteral("Sophie"), 18, 24)})));
    if (parametersLast) {
        CannedAnswer held = CannedAnswer::json(kParamJson);
        held.held = QStringLiteral("param");
        m_responder.answer(kParam, held);
    }
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [this](const MainCalendarState &s) {
        return !s.employeeLists.ids.isEmpty() && s.calendarControl && !m_responder.requestsFor(kLoad).isEmpty()
               && !s.calendarLoadFlags.loading;
    });
    QVERIFY(screen);
    QVERIFY(serviceRequestsSettle() || parametersLast);
    CalendarView *view = screen->navigation().singleCalendarView();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    // A time the view shows has its slot line; one it does not, none.
    const auto shows = [view](int h, int m) { return view->slotLineY(QTime(h, m)).has_value(); };
    if (parametersLast) {
        // Loaded with the hours of before the parameters: to 20:00.
        QTRY_VERIFY(shows(19, 15));
        QVERIFY(m_responder.release(QStringLiteral("param")));
        QTRY_VERIFY(screen->state().paramApp.has_value());
    }
    QVERIFY(screenSettles(screen));
    QTRY_COMPARE(view->settings().startHour, 7);
    QTRY_COMPARE(view->settings().endHour, 19);
    QTRY_VERIFY(!shows(19, 15));
    QVERIFY(shows(18, 45));
    QVERIFY(!shows(6, 45));
    QVERIFY(shows(7, 0));
    QCOMPARE(view->entryHours(), std::optional(std::pair(18, 19)));
    save(parametersLast ? QStringLiteral("salonHours-parametersLast.png") : QStringLiteral("salonHours.png"));
}

// "Tous" in the week view: Sophie's Monday holds a day note and a cancelled
// appointment (two all-day rows), Mélanie's none. Every column has Sophie's two
// rows, so that 12:00 and 23:30 stand at one height in every column, and each
// column's first hour label stands centred on its line.
void TestCalendarHoursWindow::allGroomersShareOneTimeScale()
{
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [this](const MainCalendarState &s) {
        return s.paramApp.has_value() && !s.employeeLists.ids.isEmpty() && s.calendarControl
               && !m_responder.requestsFor(kLoad).isEmpty() && !s.calendarLoadFlags.loading;
    });
    QVERIFY(screen);
    QVERIFY(screenSettles(screen));
    m_responder.answerOnce(
        kLoad, CannedAnswer::json(list({
                   record(QStringLiteral("-99"), QStringLiteral("801"), QStringLiteral("1"), QStringLiteral("Sophie"), 0, 1),
                   record(QStringLiteral("1"), QStringLiteral("802"), QStringLiteral("1"), QStringLiteral("Sophie"), 9, 10,
                          QStringLiteral("99")),
                   record(QStringLiteral("1"), QStringLiteral("803"), QStringLiteral("1"), QStringLiteral("Sophie"), 12, 13),
                   record(QStringLiteral("1"), QStringLiteral("804"), QStringLiteral("1"), QStringLiteral("Sophie"), 23.5, 24),
                   record(QStringLiteral("1"), QStringLiteral("805"), QStringLiteral("2"), QString::fromUtf8("Mélanie"), 12, 13),
               })));
    m_responder.answer(kLoad, CannedAnswer::json("[]"));
    QVERIFY(triggerMenuEntry(screen, QStringLiteral("groomerMenu"), QStringLiteral("Tous")));
    QTRY_VERIFY(screen->state().isAllGroomers());
    screen->state().calendarControl->setView(CalendarViewType::Week);
    screen->state().calendarControl->setDisplayDate(QDateTime(kMonday, QTime(0, 0)));
    QVERIFY(screenSettles(screen));
    QList<CalendarView *> columns;
    for (CalendarView *view : screen->findChildren<CalendarView *>(QStringLiteral("columnCalendar"))) {
        if (view->isVisible())
            columns.append(view);
    }
    QCOMPARE(columns.size(), 3);
    // Sophie's column takes two all-day rows; every column keeps them.
    QTRY_COMPARE(columns.at(0)->allDayRowCount(), 2);
    QCOMPARE(columns.at(1)->allDayRowCount(), 1);
    const auto inWindow = [this](CalendarView *view, qreal y) { return view->mapTo(m_nav, QPointF(0, y)).y(); };
    const QDateTime noon(kMonday, QTime(12, 0));
    const QDateTime late(kMonday, QTime(23, 30));
    const QRectF sophieRow = columns.at(0)->cellRect(CalendarElement::AllDayRow, noon);
    const qreal sophieNoon = inWindow(columns.at(0), *columns.at(0)->slotLineY(QTime(12, 0)));
    const qreal sophieLate = inWindow(columns.at(0), *columns.at(0)->slotLineY(QTime(23, 30)));
    const QRectF sophieLateSlot = columns.at(0)->cellRect(CalendarElement::TimeSlot, late);
    QVERIFY(!sophieLateSlot.isEmpty());
    for (CalendarView *view : columns) {
        QTRY_COMPARE(view->cellRect(CalendarElement::AllDayRow, noon).height(), sophieRow.height());
        QCOMPARE(inWindow(view, *view->slotLineY(QTime(12, 0))), sophieNoon);
        QCOMPARE(inWindow(view, *view->slotLineY(QTime(23, 30))), sophieLate);
        // 23:30 is a whole slot above the bottom edge, in every column.
        const QRectF slot = view->cellRect(CalendarElement::TimeSlot, late);
        QCOMPARE(slot.height(), sophieLateSlot.height());
        QVERIFY(slot.bottom() <= view->height());
    }
    QTest::qWait(250); // a screenshot only: the overlay's fading has ended
    save(QStringLiteral("allGroomersWeek.png"));
    // Each column's first hour label stands centred on its line, drawn whole.
    const int firstHour = columns.at(0)->settings().startHour;
    for (CalendarView *view : columns) {
        const QTime first(firstHour, 0);
        const QRectF label = view->timeLabelRect(first);
        QVERIFY2(!label.isEmpty(), qPrintable(view->parentWidget()->objectName()));
        QVERIFY2(qAbs(label.center().y() - view->slotLineY(first).value_or(-100)) <= 1.0,
                 qPrintable(QStringLiteral("label centre %1, line %2").arg(label.center().y()).arg(view->slotLineY(first).value_or(-100))));
        const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect box = label.toAlignedRect().translated(QPoint(0, 0));
        const qreal ratio = view->devicePixelRatioF();
        const QRect pixels(int(box.left() * ratio), int(box.top() * ratio), int(box.width() * ratio),
                           int(box.height() * ratio));
        // The text is drawn in the upper half too (not cut at the line).
        QVERIFY(darkestIn(shot, QRect(pixels.left(), pixels.top(), pixels.width(), pixels.height() / 2)) < 160);
        QVERIFY(darkestIn(shot, QRect(pixels.left(), pixels.center().y(), pixels.width(), pixels.height() / 2)) < 160);
    }
}

QTEST_MAIN(TestCalendarHoursWindow)
#include "tst_calendarHoursWindow.moc"

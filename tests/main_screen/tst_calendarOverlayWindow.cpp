// The calendar's loading overlay in a real window, against the scripted
// responder: the periodic refresh runs while an editor covers the main screen,
// the user comes back, and the calendar is neither covered nor locked: it takes
// a tap.
#include "appointments/caseHorairePage.h"
#include "calendar/editorRequest.h"
#include "main_screen/editorOpeners.h"
#include "widgets/loadingOverlay.h"
#include "mainScreenFixture.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace MainScreenFixture;

namespace {

const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"08:00","hreFermeture":"18:00"}])";

} // namespace

class TestCalendarOverlayWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void tickUnderAnEditorLeavesTheCalendarFree_data();
    void tickUnderAnEditorLeavesTheCalendarFree();

private:
    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
};

void TestCalendarOverlayWindow::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestCalendarOverlayWindow::init()
{
    StartupAnswers answers;
    answers.param = kParamJson;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    clearCommonStore();
    m_nav = showNavigator(QSize(1100, 760));
    QVERIFY(m_nav->isActiveWindow());
}

void TestCalendarOverlayWindow::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

void TestCalendarOverlayWindow::tickUnderAnEditorLeavesTheCalendarFree_data()
{
    QTest::addColumn<int>("loadDelayMs"); // how long each load of the tick waits for its answer
    QTest::newRow("answers at once") << 0;
    QTest::newRow("answers later") << 150;
}

void TestCalendarOverlayWindow::tickUnderAnEditorLeavesTheCalendarFree()
{
    QFETCH(int, loadDelayMs);
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [this](const MainCalendarState &s) {
        return s.paramApp.has_value() && !s.employeeLists.ids.isEmpty() && s.calendarControl
               && !m_responder.requestsFor(kLoad).isEmpty() && !s.calendarLoadFlags.loading
               && !s.calendarLoadFlags.overlay;
    });
    QVERIFY(screen);
    QVERIFY(serviceRequestsSettle());
    QVERIFY(!screen->calendarOverlay()->isVisible());
    QWidget *area = screen->calendarArea();
    const QPoint tapAt = area->mapTo(m_nav, QPoint(area->width() / 2, area->height() / 2));
    const QImage before = m_nav->grab().toImage();

    // An appointment opened over the calendar.
    const QDateTime monday(QDate(2024, 3, 11), QTime(10, 0));
    screen->editorOpeners().open(
        calendarAppointmentRequest(screen->state(), QStringLiteral("0"), QStringLiteral("1"), monday));
    QTRY_VERIFY(qobject_cast<CaseHorairePage *>(m_nav->top()));
    auto *editor = qobject_cast<CaseHorairePage *>(m_nav->top());
    QTRY_VERIFY(!screen->isVisible());

    // The periodic refresh under it: its loads answer 200 with no entry.
    CannedAnswer load = CannedAnswer::json("[]");
    load.delayMs = loadDelayMs;
    m_responder.answer(kLoad, load);
    const qsizetype loadsBefore = m_responder.requestsFor(kLoad).size();
    QVERIFY(QMetaObject::invokeMethod(screen->autoRefreshTimer(), "timeout"));
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > loadsBefore);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading && !screen->state().calendarLoadFlags.overlay);
    QVERIFY(serviceRequestsSettle()); // every pass of the tick has answered

    // Back to the calendar with the editor's back arrow.
    QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("backButton")), Qt::LeftButton);
    if (OverlayDialog *question = openDialog(editor))
        QVERIFY(clickButton(question, QStringLiteral("Ne pas enregistrer")));
    QTRY_COMPARE(m_nav->top(), screen);
    QTRY_VERIFY(screen->isVisible());
    ScreenFixture::settleWindow(m_nav);
    saveScreenshot(m_nav, QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   QStringLiteral("calendarOverlayWindow-back-%1.png").arg(loadDelayMs));
    QVERIFY(!screen->calendarOverlay()->isActive());
    QVERIFY(!screen->calendarOverlay()->isVisible());
    // Not whitened: the calendar shows as it did before the editor opened.
    const QImage after = m_nav->grab().toImage();
    const qreal ratio = m_nav->devicePixelRatioF();
    const QPoint probe = area->mapTo(m_nav, QPoint(area->width() / 2, 8));
    QCOMPARE(after.pixelColor(probe * ratio), before.pixelColor(probe * ratio));

    // A tap on the calendar reaches it: the tapped time becomes the last tapped date.
    screen->state().lastTappedDate = QDateTime();
    QTest::mouseClick(m_nav->windowHandle(), Qt::LeftButton, {}, tapAt);
    QTRY_VERIFY(screen->state().lastTappedDate.isValid());
}

QTEST_MAIN(TestCalendarOverlayWindow)
#include "tst_calendarOverlayWindow.moc"

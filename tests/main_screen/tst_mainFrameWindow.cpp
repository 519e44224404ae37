// The main screen's bottom bar, floating buttons and notification bars in a real
// window: with the details bar, the chosen-client bar and the clipboard bar on
// screen, every control of the bottom bar and every floating button stays
// visible and takes the click that lands on it.
#include "calendar/calendarController.h"
#include "calendar/calendarMenus.h"
#include "calendar/calendarView.h"
#include "main_screen/mainCalendar.h"
#include "platform/clock.h"
#include "widgets/notificationBar.h"
#include "mainScreenFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace MainScreenFixture;

namespace {

const QString kCopyRdv = QStringLiteral("copyCaseHoraireRDV.php");
// Tuesday 4 June 2024.
const QDate kDay(2024, 6, 4);

QJsonObject appointment(const QString &id, double start)
{
    return QJsonObject{{"typeCase", "1"}, {"idCaseHoraire", id}, {"idClient", "51"}, {"prenomClient", "Éloïse"},
                       {"nomClient", "Tremblay"}, {"idAnimal", "61"}, {"nomAnimal", "Béluga"},
                       {"nomFr", "Bichon maltais"}, {"idStatut", "1"}, {"dateJour", kDay.toString(Qt::ISODate)},
                       {"hreDebut", QString::number(start)}, {"hreFin", QString::number(start + 1)},
                       {"codeSoins", "TC"}, {"codeSoinsExtras", ""}, {"descFr", "Rendez-vous"},
                       {"tel", "5145551234"}, {"telCell", "5145551234"}, {"couleur", "#2196F3"},
                       {"prixFinal", "50.00"}, {"noteRDV", "Nerveux"}, {"idToiletteur", "1"},
                       {"prenomToiletteur", "Sophie"}};
}

QByteArray json(const QList<QJsonObject> &records)
{
    QJsonArray array;
    for (const QJsonObject &record : records)
        array.append(record);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

class TestMainFrameWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void barsLeaveTheControlsReachable_data();
    void barsLeaveTheControlsReachable();

private:
    MainCalendar *openScreen();
    // Clicks the window where `widget`'s centre is drawn, as the pointer does.
    void clickAt(QWidget *widget);
    // The window as it is on the screen.
    QImage windowPicture() const;

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
};

void TestMainFrameWindow::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestMainFrameWindow::init()
{
    Clock::setNow(QDateTime(kDay, QTime(10, 0)));
    StartupAnswers answers;
    answers.load = json({appointment(QStringLiteral("501"), 10)});
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    m_responder.answer(QStringLiteral("searchClient.php"), CannedAnswer::json("[]"));
    m_responder.answer(kCopyRdv, CannedAnswer::text("succes"));
    clearCommonStore();
    m_nav = showNavigator(QSize(1000, 700));
    QVERIFY(QTest::qWaitForWindowActive(m_nav->window()));
}

void TestMainFrameWindow::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
    Clock::reset();
}

MainCalendar *TestMainFrameWindow::openScreen()
{
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [this](const MainCalendarState &s) {
        return !s.employeeLists.ids.isEmpty() && s.paramApp && m_responder.requestsFor(kLoad).size() >= 3
            && !s.calendarLoadFlags.loading && !s.calendarEntryListSingle.isEmpty();
    });
    if (!screen)
        return nullptr;
    (void)QTest::qWaitFor([&] { return !screen->state().calendarLoadFlags.overlay; }, 3000);
    return screen;
}

void TestMainFrameWindow::clickAt(QWidget *widget)
{
    QWidget *window = m_nav->window();
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

QImage TestMainFrameWindow::windowPicture() const
{
    QWidget *window = m_nav->window();
    return window->screen()->grabWindow(window->winId()).toImage();
}

void TestMainFrameWindow::barsLeaveTheControlsReachable_data()
{
    QTest::addColumn<bool>("details");   // the details bar of a tapped appointment
    QTest::addColumn<bool>("client");    // the bar of the client chosen for the next appointment
    QTest::addColumn<bool>("clipboard"); // the clipboard bar
    QTest::addColumn<bool>("paste");     // then a paste
    QTest::newRow("details bar") << true << false << false << false;
    QTest::newRow("chosen client and details") << true << true << false << false;
    QTest::newRow("clipboard bar") << false << false << true << false;
    QTest::newRow("clipboard bar after a paste") << false << false << true << true;
    QTest::newRow("all three") << true << true << true << false;
}

void TestMainFrameWindow::barsLeaveTheControlsReachable()
{
    QFETCH(bool, details);
    QFETCH(bool, client);
    QFETCH(bool, clipboard);
    QFETCH(bool, paste);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    CalendarView *view = screen->navigation().singleCalendarView();
    QVERIFY(view && view->isVisible());

    if (client)
        screen->picker().showBarAnimalClient(screen, {{QString::fromUtf8("Éloïse Tremblay")}, {QStringLiteral("Béluga")}});
    if (details) {
        // A tap on the appointment as drawn: its details bar.
        const QRectF entry = view->entryRect(0);
        QVERIFY(!entry.isEmpty());
        QTest::mouseClick(m_nav->window()->windowHandle(), Qt::LeftButton, {},
                          view->mapTo(m_nav->window(), entry.center().toPoint()));
        QTRY_VERIFY(screen->gestures().shownDetailsBar());
    }
    if (clipboard) {
        MainCalendarState &s = screen->state();
        const CalendarCaseHoraire entry = s.calendarEntryListSingle.first();
        s.pressedEntry = entry;
        s.menuRecord = *entry.caseHoraire;
        s.menuEntryId = entry.idCaseHoraire;
        s.lastTappedDate = entry.from;
        screen->clipboard().copyToClipboard(CalendarMenuKind::Appointment, false);
        QVERIFY(screen->clipboard().clipboardBar());
        if (paste) {
            s.lastTappedDate = QDateTime(kDay, QTime(14, 0));
            s.cellEmployeeId = QStringLiteral("1");
            screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
            QTRY_VERIFY(!m_responder.requestsFor(kCopyRdv).isEmpty());
        }
    }
    const QList<NotificationBar *> bars = NotificationBar::barsOf(screen);
    QCOMPARE(bars.size(), int(details) + int(client) + int(clipboard));
    for (NotificationBar *bar : bars)
        QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading && !screen->state().calendarLoadFlags.overlay);
    QTest::qWait(50);

    // Every control is clear of the bars, and is what the window shows where it is.
    auto *bottomBar = screen->findChild<QWidget *>(QStringLiteral("bottomBar"));
    QVERIFY(bottomBar);
    QList<QWidget *> controls;
    for (int i = 0; i < 6; ++i)
        controls.append(screen->findChild<QToolButton *>(QStringLiteral("bottomItem%1").arg(i)));
    for (const char *name : {"refreshButton", "previousButton", "nextButton"})
        controls.append(screen->findChild<QToolButton *>(QString::fromLatin1(name)));
    const QImage picture = windowPicture();
    QVERIFY(!picture.isNull());
    QWidget *window = m_nav->window();
    for (QWidget *control : std::as_const(controls)) {
        QVERIFY(control && control->isVisible());
        const QRect drawn(control->mapTo(window, QPoint(0, 0)), control->size());
        for (NotificationBar *bar : bars) {
            const QRect barRect(bar->mapTo(window, QPoint(0, 0)), bar->size());
            QVERIFY2(!drawn.intersects(barRect), qPrintable(control->objectName()));
        }
        QWidget *under = window->childAt(drawn.center());
        QVERIFY2(under == control || control->isAncestorOf(under), qPrintable(control->objectName()));
    }
    for (NotificationBar *bar : bars) {
        const QRect barRect(bar->mapTo(screen, QPoint(0, 0)), bar->size());
        QVERIFY(barRect.bottom() < bottomBar->geometry().top());
    }
    // On the picture: the bottom bar's white under every item, the refresh
    // button's own colour on its rim, the bars' colour nowhere there.
    for (int i = 0; i < 6; ++i) {
        const QPoint corner = controls.at(i)->mapTo(window, QPoint(3, 3));
        QCOMPARE(picture.pixelColor(corner).rgb(), qRgb(255, 255, 255));
    }
    auto *refresh = screen->refreshButton();
    const QPoint rim = refresh->mapTo(window, refresh->rect().center() + QPoint(0, 18));
    QCOMPARE(picture.pixelColor(rim).rgb(), QColor(0xFF94004A).rgb());
    auto *next = screen->findChild<QToolButton *>(QStringLiteral("nextButton"));
    const QPoint nextRim = next->mapTo(window, next->rect().center() + QPoint(0, 16));
    QCOMPARE(picture.pixelColor(nextRim).rgb(), QColor(0xFF39C9BB).rgb());

    // The clicks reach them: "Suiv.", "Rafraîchir", then "Client".
    const QDateTime shown = screen->state().calendarControl->displayDate();
    clickAt(next);
    QTRY_VERIFY(screen->state().calendarControl->displayDate() > shown);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    const qsizetype loads = m_responder.requestsFor(kLoad).size();
    clickAt(refresh);
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > loads);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    clickAt(controls.at(1));
    QTRY_COMPARE(screen->state().mainSectionIndex, 1);
}

QTEST_MAIN(TestMainFrameWindow)
#include "tst_mainFrameWindow.moc"

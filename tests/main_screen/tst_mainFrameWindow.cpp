// The main screen's bottom bar, floating buttons and notification bars in a real
// window: with the details bar, the chosen-client bar and the clipboard bar on
// screen, every control of the bottom bar and every floating button stays
// visible and takes the click that lands on it; the calendar ends above the
// bars, the weekday hint stands above them, and the details bar shows its entry
// as the calendar now holds it, over the calendar only.
#include "appointmentsReadAgain.h"
#include "calendar/calendarController.h"
#include "calendar/calendarLoadRange.h"
#include "calendar/calendarMenus.h"
#include "calendar/gridPopupMenu.h"
#include "calendar/calendarView.h"
#include "calendar/editorRequest.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainCalendar.h"
#include "main_screen/mainFrame.h"
#include "main_screen/sideListView.h"
#include "main_screen/sideLists.h"
#include "platform/clock.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/loadingOverlay.h"
#include "widgets/notificationBar.h"
#include "mainScreenFixture.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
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

// A slot (a lunch) with its note.
QJsonObject slot(const QString &id, double start, const QString &note)
{
    return QJsonObject{{"typeCase", "-4"}, {"idCaseHoraire", id}, {"idStatut", "1"},
                       {"dateJour", kDay.toString(Qt::ISODate)}, {"hreDebut", QString::number(start)},
                       {"hreFin", QString::number(start + 1)}, {"descFr", "Dîner"}, {"couleur", "#9E9E9E"},
                       {"noteRDV", note}, {"idToiletteur", "1"}, {"prenomToiletteur", "Sophie"}};
}

// Half-hour appointments from 08:00 to 18:00, every half hour.
QList<QJsonObject> fullDay()
{
    QList<QJsonObject> records;
    for (int i = 0; i < 20; ++i) {
        QJsonObject record = appointment(QString::number(600 + i), 8 + i * 0.5);
        record["hreFin"] = QString::number(8.5 + i * 0.5);
        records.append(record);
    }
    return records;
}

// "Copier" on the menu of the calendar's first entry: the clipboard bar.
void copyFirstEntry(MainCalendar *screen)
{
    MainCalendarState &s = screen->state();
    const CalendarCaseHoraire entry = s.calendarEntryListSingle.first();
    s.pressedEntry = entry;
    s.menuRecord = *entry.caseHoraire;
    s.menuEntryId = entry.idCaseHoraire;
    s.lastTappedDate = entry.from;
    screen->clipboard().copyToClipboard(CalendarMenuKind::Appointment, false);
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
    void secondTapOnALowEntryOpensItsEditor_data();
    void secondTapOnALowEntryOpensItsEditor();
    void weekdayHintStandsAboveTheBars();
    void detailsBarFollowsItsEntry_data();
    void detailsBarFollowsItsEntry();
    void detailsBarShowsOverTheCalendarOnly();
    void allGroomersComeBackFromRappel_data();
    void allGroomersComeBackFromRappel();
    void jumpShowsTheDaysOfTheServiceThere();
    void receiptsShowTheSavedAmounts();
    void clipboardBarFollowsItsEntry();

private:
    MainCalendar *openScreen();
    // Clicks the window where `point` of `widget` is drawn.
    void clickAt(QWidget *widget, const QPointF &point);
    // Where `widget` is drawn in the window.
    QRect inWindow(const QWidget *widget) const;
    // The first entry of the single calendar's list with that id.
    static int entryIndex(MainCalendar *screen, const QString &id);
    // Triggers the entry of the app bar's view menu.
    static void chooseView(MainCalendar *screen, const QString &label);
    // Clicks the window where `widget`'s centre is drawn, as the pointer does.
    void clickAt(QWidget *widget);
    // The window as it is on the screen.
    QImage windowPicture() const;
    // Triggers the entry `text` of the screen's menu `menu` (the groomer menu,
    // the popup of the lists).
    static void trigger(MainCalendar *screen, const QString &menu, const QString &text);
    // Whether the window shows `widget` (or a child of it) at `point` of it.
    bool drawnAt(QWidget *widget, const QPoint &point) const;

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
    QList<EditorRequest> m_editors;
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
    // Answers a test left held go, to no one.
    while (m_responder.release()) {
    }
    delete m_nav;
    m_nav = nullptr;
    Clock::reset();
}

MainCalendar *TestMainFrameWindow::openScreen()
{
    m_editors.clear();
    MainCalendar *screen = openMainCalendar(
        m_nav, QStringLiteral("OLDKEY"),
        [this](const MainCalendarState &s) {
            return !s.employeeLists.ids.isEmpty() && s.paramApp && m_responder.requestsFor(kLoad).size() >= 3
                && !s.calendarLoadFlags.loading && !s.calendarEntryListSingle.isEmpty();
        },
        [this](MainCalendar *screen) {
            connect(screen, &MainCalendar::editorRequested, this,
                    [this](const EditorRequest &request) { m_editors.append(request); });
            // The editors stand in as bare pages.
            for (const QString &opener : {EditorOpener::caseHoraire, EditorOpener::caseNa})
                screen->editorOpeners().setStandInEditor(opener, [] { return new Page; });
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

void TestMainFrameWindow::clickAt(QWidget *widget, const QPointF &point)
{
    QWidget *window = m_nav->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, point.toPoint()));
}

QRect TestMainFrameWindow::inWindow(const QWidget *widget) const
{
    return QRect(widget->mapTo(m_nav->window(), QPoint(0, 0)), widget->size());
}

int TestMainFrameWindow::entryIndex(MainCalendar *screen, const QString &id)
{
    const QList<CalendarCaseHoraire> &list = screen->state().calendarEntryListSingle;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).idCaseHoraire == id)
            return i;
    return -1;
}

void TestMainFrameWindow::chooseView(MainCalendar *screen, const QString &label)
{
    auto *menu = screen->findChild<QMenu *>(QStringLiteral("viewMenu"));
    QVERIFY(menu);
    for (QAction *action : menu->actions())
        if (action->text() == label)
            action->trigger();
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
}

QImage TestMainFrameWindow::windowPicture() const
{
    QWidget *window = m_nav->window();
    return window->screen()->grabWindow(window->winId()).toImage();
}

void TestMainFrameWindow::trigger(MainCalendar *screen, const QString &menu, const QString &text)
{
    QVERIFY2(triggerMenuEntry(screen, menu, text), qPrintable(QStringLiteral("no entry %1 in %2").arg(text, menu)));
}

bool TestMainFrameWindow::drawnAt(QWidget *widget, const QPoint &point) const
{
    QWidget *window = m_nav->window();
    QWidget *under = window->childAt(widget->mapTo(window, point));
    return under == widget || widget->isAncestorOf(under);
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
        copyFirstEntry(screen);
        QVERIFY(screen->clipboard().clipboardBar());
        if (paste) {
            s.lastTappedDate = QDateTime(kDay, QTime(14, 0));
            s.cellEmployeeId = QStringLiteral("1");
            // Read again before the paste, the record is where it was copied.
            answerAppointmentsReadAgain(m_responder, {*s.clipboardRecord});
            screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
            QTRY_VERIFY(!m_responder.requestsFor(kCopyRdv).isEmpty());
        }
    }
    const QList<NotificationBar *> bars = NotificationBar::barsOf(screen);
    QCOMPARE(bars.size(), int(details) + int(client) + int(clipboard));
    for (NotificationBar *bar : bars)
        QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading && !screen->state().calendarLoadFlags.overlay);
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands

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


void TestMainFrameWindow::secondTapOnALowEntryOpensItsEditor_data()
{
    QTest::addColumn<QString>("view"); // of the view menu
    QTest::addColumn<bool>("client");  // the chosen client's bar under the details bar
    QTest::newRow("week") << "Semaine" << false;
    QTest::newRow("day") << "Jour" << false;
    QTest::newRow("day, under the chosen client's bar") << "Jour" << true;
}

void TestMainFrameWindow::secondTapOnALowEntryOpensItsEditor()
{
    // A day full of half-hour appointments: the lowest drawn whole sits where
    // the details bar comes up.
    QFETCH(QString, view);
    QFETCH(bool, client);
    m_responder.answer(kLoad, CannedAnswer::json(json(fullDay())));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    chooseView(screen, view);
    if (client)
        screen->picker().showBarAnimalClient(screen, {{QString::fromUtf8("Éloïse Tremblay")}, {QStringLiteral("Béluga")}});
    CalendarView *calendar = screen->navigation().singleCalendarView();
    QVERIFY(calendar && calendar->isVisible());
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands
    int low = -1;
    QRectF lowRect;
    for (int i = 0; i < screen->state().calendarEntryListSingle.size(); ++i) {
        const QRectF r = calendar->entryRect(i);
        if (r.height() >= 60 && r.bottom() > lowRect.bottom()) { // a half hour drawn whole
            low = i;
            lowRect = r;
        }
    }
    QVERIFY(low >= 0);
    const QString id = screen->state().calendarEntryListSingle.at(low).idCaseHoraire;

    // The first tap: the details bar.
    clickAt(calendar, lowRect.center());
    QTRY_VERIFY(screen->gestures().shownDetailsBar());
    NotificationBar *bar = screen->gestures().shownDetailsBar();
    QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands
    const QList<NotificationBar *> bars = NotificationBar::barsOf(screen);
    // Where the entry was drawn, the bar is now: without room made, the second
    // tap would land on it.
    const QRect barRect = inWindow(bar);
    QVERIFY(barRect.intersects(QRectF(calendar->mapTo(m_nav->window(), QPoint(0, 0)) + lowRect.topLeft(),
                                      lowRect.size()).toRect()));

    // The calendar ends above every bar, and the entry shows whole above them.
    const QRect calendarRect = inWindow(calendar);
    for (NotificationBar *shown : bars)
        QVERIFY2(calendarRect.bottom() < inWindow(shown).top(), qPrintable(view));
    const QRectF now = calendar->entryRect(low);
    QCOMPARE(now.height(), lowRect.height());
    QVERIFY(calendar->hitTest(now.center()).entries.contains(low));
    const int nowBottom = calendar->mapTo(m_nav->window(), QPoint(0, int(now.bottom()))).y(); // one below the entry
    for (NotificationBar *shown : bars)
        QVERIFY(nowBottom <= inWindow(shown).top());
    QWidget *under = m_nav->window()->childAt(calendar->mapTo(m_nav->window(), now.center().toPoint()));
    QCOMPARE(under, calendar);

    // The second tap: its editor, the bar still there.
    QVERIFY(m_editors.isEmpty());
    clickAt(calendar, now.center());
    QTRY_COMPARE(m_editors.size(), 1);
    QCOMPARE(m_editors.first().opener, EditorOpener::caseHoraire);
    QCOMPARE(m_editors.first().id, id);
}

void TestMainFrameWindow::weekdayHintStandsAboveTheBars()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    CalendarView *calendar = screen->navigation().singleCalendarView();
    QVERIFY(calendar && calendar->isVisible());
    // The clipboard bar of a copied appointment: its last line "[TC] 50.00$".
    copyFirstEntry(screen);
    NotificationBar *bar = screen->clipboard().clipboardBar();
    QVERIFY(bar);
    QVERIFY(bar->messageTexts().join(QLatin1Char('\n')).endsWith(QStringLiteral("[TC] 50.00$")));
    QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands

    // A tap on an empty slot: the weekday hint.
    const QRectF cell = calendar->cellRect(CalendarElement::TimeSlot, QDateTime(kDay, QTime(9, 30)));
    QVERIFY(!cell.isEmpty());
    clickAt(calendar, cell.center());
    QLabel *hint = nullptr;
    QTRY_VERIFY([&] {
        for (QLabel *toast : m_nav->window()->findChildren<QLabel *>(QStringLiteral("toast")))
            if (toast->isVisible() && toast->text() == QStringLiteral("mardi 09:30"))
                hint = toast;
        return hint != nullptr;
    }());
    const QRect hintRect = inWindow(hint);
    QVERIFY2(hintRect.bottom() < inWindow(bar).top(),
             qPrintable(QStringLiteral("hint %1, bar from %2").arg(hintRect.bottom()).arg(inWindow(bar).top())));
    // And on the picture: the bar's own grey along its last line, under the hint.
    const QImage picture = windowPicture();
    const QRect barRect = inWindow(bar);
    const QPoint lastLine(hintRect.center().x(), barRect.bottom() - 6);
    QCOMPARE(picture.pixelColor(lastLine).rgb(), bar->options().background.rgb());
}

void TestMainFrameWindow::detailsBarFollowsItsEntry_data()
{
    QTest::addColumn<QString>("road");      // "editor": the slot's editor saves; "refresh": the refresh button
    QTest::addColumn<QString>("note");      // the slot's note the service then holds, or "" with the slot gone
    QTest::addColumn<bool>("gone");         // the slot is no longer there
    QTest::newRow("note edited in the slot's editor") << "editor" << QString::fromUtf8("Dîner avec Luc") << false;
    QTest::newRow("note changed, then a reload") << "refresh" << QString::fromUtf8("Dîner tardif") << false;
    QTest::newRow("slot gone, then a reload") << "refresh" << QString() << true;
    QTest::newRow("slot removed in its editor") << "editor" << QString() << true;
}

void TestMainFrameWindow::detailsBarFollowsItsEntry()
{
    QFETCH(QString, road);
    QFETCH(QString, note);
    QFETCH(bool, gone);
    const QJsonObject appointment501 = appointment(QStringLiteral("501"), 10);
    m_responder.answer(kLoad, CannedAnswer::json(json({appointment501, slot(QStringLiteral("701"), 11, "Dîner")})));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    CalendarView *calendar = screen->navigation().singleCalendarView();
    QVERIFY(calendar && calendar->isVisible());
    const int index = entryIndex(screen, QStringLiteral("701"));
    QVERIFY(index >= 0);
    QVERIFY(!calendar->entryRect(index).isEmpty());
    clickAt(calendar, calendar->entryRect(index).center());
    QTRY_VERIFY(screen->gestures().shownDetailsBar());
    NotificationBar *bar = screen->gestures().shownDetailsBar();
    QCOMPARE(bar->messageTexts().value(1), QString::fromUtf8("NR: Dîner"));

    // What the service holds from now on.
    QList<QJsonObject> records{appointment501};
    if (!gone)
        records.append(slot(QStringLiteral("701"), 11, note));
    m_responder.answer(kLoad, CannedAnswer::json(json(records)));
    const qsizetype loads = m_responder.requestsFor(kLoad).size();
    if (road == QLatin1String("editor")) {
        // The second tap opens the slot's editor; it saves.
        clickAt(calendar, calendar->entryRect(entryIndex(screen, QStringLiteral("701"))).center());
        QTRY_COMPARE(m_editors.size(), 1);
        QCOMPARE(m_editors.first().opener, EditorOpener::caseNa);
        Page *editor = nullptr;
        QTRY_VERIFY((editor = m_nav->top()) && editor != screen);
        editor->closePage(QStringLiteral("saved~x~701~2024-06-04~x~x~1"));
    } else {
        QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > loads);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading && !screen->state().calendarLoadFlags.overlay);
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands
    if (gone) {
        QTRY_VERIFY(!screen->gestures().shownDetailsBar());
        QVERIFY(NotificationBar::barsOf(screen).isEmpty());
        return;
    }
    QCOMPARE(screen->gestures().shownDetailsBar(), bar);
    QCOMPARE(bar->messageTexts().value(1), QStringLiteral("NR: ") + note);
    // As drawn: the new note's line shows in the bar.
    QVERIFY(bar->isVisible());
    const QList<QLabel *> pieces = bar->findChildren<QLabel *>(QStringLiteral("notificationText"));
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(pieces.at(1)->text(), QStringLiteral("NR: ") + note);
    QVERIFY(pieces.at(1)->isVisible());
    QVERIFY(bar->rect().contains(pieces.at(1)->geometry()));
}

void TestMainFrameWindow::detailsBarShowsOverTheCalendarOnly()
{
    m_responder.answer(QStringLiteral("searchRace.php"), CannedAnswer::json("[]"));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    CalendarView *calendar = screen->navigation().singleCalendarView();
    QVERIFY(calendar && calendar->isVisible());
    clickAt(calendar, calendar->entryRect(0).center());
    QTRY_VERIFY(screen->gestures().shownDetailsBar());
    NotificationBar *bar = screen->gestures().shownDetailsBar();
    QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
    auto *body = screen->findChild<QWidget *>(QStringLiteral("sectionBody"));
    QVERIFY(body);

    // The Race list: no bar over it, and the list takes the whole height above the bottom bar.
    QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("bottomItem2")), Qt::LeftButton);
    QCOMPARE(screen->state().mainSectionIndex, 2);
    QTRY_VERIFY(!bar->isVisible());
    QTRY_COMPARE(inWindow(body).bottom() + 1, inWindow(screen->findChild<QWidget *>(QStringLiteral("bottomBar"))).top());
    QWidget *window = m_nav->window();
    const QPoint low(inWindow(body).center().x(), inWindow(body).bottom() - 10);
    QVERIFY(!qobject_cast<NotificationBar *>(window->childAt(low)));

    // Back to the calendar: the bar again, above the calendar's end.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(screen->state().mainSectionIndex, 0);
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(screen->gestures().shownDetailsBar(), bar);
    QTRY_VERIFY(inWindow(calendar).bottom() < inWindow(bar).top());
}

void TestMainFrameWindow::allGroomersComeBackFromRappel_data()
{
    QTest::addColumn<QString>("back"); // "Escape" or "Horaire"
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Horaire") << "Horaire";
}

void TestMainFrameWindow::allGroomersComeBackFromRappel()
{
    // Sophie's appointment at 10:00 and Julien's at 14:00.
    QJsonObject julien = appointment(QStringLiteral("502"), 14);
    julien["idToiletteur"] = "3";
    julien["prenomToiletteur"] = "Julien";
    m_responder.answer(kLoad, CannedAnswer::json(json({appointment(QStringLiteral("501"), 10), julien})));
    const QString kSlotScript = QStringLiteral("updateCaseNA_V3.php");
    m_responder.answer(kSlotScript, CannedAnswer::text("succes"));
    QFETCH(QString, back);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const MainCalendarState &s = screen->state();
    trigger(screen, QStringLiteral("groomerMenu"), QStringLiteral("Tous"));
    QTRY_VERIFY(!s.calendarLoadFlags.loading);
    QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("calendarColumns"))->isVisible());

    // "Rappel": one calendar, the session's groomer's.
    clickAt(screen->findChild<QToolButton *>(QStringLiteral("bottomItem4")));
    QTRY_COMPARE(s.mainSectionIndex, 4);
    QCOMPARE(s.selectedEmployee.name, QStringLiteral("Sophie"));
    QCOMPARE(s.selectedEmployee.id, QStringLiteral("1"));
    QTRY_VERIFY(!s.calendarLoadFlags.loading);
    const qsizetype before = m_responder.requestsFor(kLoad).size();
    if (back == QLatin1String("Escape"))
        QTest::keyClick(m_nav->window(), Qt::Key_Escape);
    else
        clickAt(screen->findChild<QToolButton *>(QStringLiteral("bottomItem0")));
    QTRY_COMPARE(s.mainSectionIndex, 0);
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > before);
    QCOMPARE(m_responder.requestsFor(kLoad).at(before).field("idToiletteur"), QStringLiteral("1001"));
    QTRY_VERIFY(!s.calendarLoadFlags.loading && !s.calendarLoadFlags.overlay);

    // "Tous" again: a column per groomer on the screen, each with its own entries.
    QCOMPARE(s.selectedEmployee.name, QStringLiteral("Tous"));
    QVERIFY(!screen->navigation().singleCalendarView()->isVisible());
    const QList<CalendarView *> columns = screen->navigation().columnCalendarViews();
    QCOMPARE(columns.size(), 3);
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands
    for (CalendarView *column : columns) {
        QVERIFY(column->isVisible());
        QVERIFY(drawnAt(column, column->rect().center()));
    }
    const auto idsOf = [&s](int column) {
        QSet<QString> ids;
        for (const CalendarCaseHoraire &entry : s.calendarEntryListPerEmployee.value(column))
            ids.insert(entry.idCaseHoraire);
        return ids;
    };
    QCOMPARE(idsOf(0), QSet<QString>{QStringLiteral("501")});
    QCOMPARE(idsOf(1), QSet<QString>());
    QCOMPARE(idsOf(2), QSet<QString>{QStringLiteral("502")});

    // A long press (a right click) on Julien's empty 16:00, then "Pause": for Julien.
    CalendarView *julienColumn = columns.at(2);
    const QRectF cell = julienColumn->cellRect(CalendarElement::TimeSlot, QDateTime(kDay, QTime(16, 0)));
    QVERIFY(!cell.isEmpty());
    QVERIFY(drawnAt(julienColumn, cell.center().toPoint()));
    QTest::mouseClick(m_nav->window()->windowHandle(), Qt::RightButton, {},
                      julienColumn->mapTo(m_nav->window(), cell.center().toPoint()));
    GridPopupMenu *menu = nullptr;
    QTRY_VERIFY((menu = GridPopupMenu::openMenu(m_nav->window())));
    QToolButton *pause = nullptr;
    for (int i = 0; i < menu->items().size(); ++i)
        if (menu->items().at(i).label == QStringLiteral("Pause"))
            pause = menu->itemButtons().value(i);
    QVERIFY(pause);
    QTRY_VERIFY(pause->isVisible());
    clickAt(pause);
    QTRY_COMPARE(m_responder.requestsFor(kSlotScript).size(), 1);
    QCOMPARE(m_responder.requestsFor(kSlotScript).first().field("idToiletteur"), QStringLiteral("3"));
    // No request ever named a groomer "1001" but the loads of all of them.
    for (const RecordedRequest &request : std::as_const(m_responder.requests)) {
        if (request.script != kLoad)
            QVERIFY2(request.field("idToiletteur") != QLatin1String("1001"), qPrintable(request.script));
    }
}

void TestMainFrameWindow::jumpShowsTheDaysOfTheServiceThere()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const MainCalendarState &s = screen->state();
    // Sophie's week of 16 September 2025, past the year the calendar loaded.
    const QDate day(2025, 9, 16);
    QJsonObject far = appointment(QStringLiteral("8801"), 8.5);
    far["dateJour"] = day.toString(Qt::ISODate);
    CannedAnswer held = CannedAnswer::json(json({far}));
    held.held = QStringLiteral("jump");
    m_responder.answer(kLoad, held); // every pass of a load from now on
    const qsizetype before = m_responder.requestsFor(kLoad).size();

    clickAt(screen->findChild<QToolButton *>(QStringLiteral("jumpToDateButton")));
    OverlayDialog *dialog = nullptr;
    QTRY_VERIFY(!OverlayDialog::openDialogs(m_nav->window()).isEmpty());
    dialog = OverlayDialog::openDialogs(m_nav->window()).last();
    dialog->findChild<QCalendarWidget *>()->setSelectedDate(day);
    QPushButton *ok = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("OK"))
            ok = button;
    QVERIFY(ok);
    clickAt(ok);
    QTRY_COMPARE(s.calendarControl->displayDate().date(), day);
    // The week shown is asked for, under the spinner over the calendar.
    QTRY_COMPARE(m_responder.heldCount(QStringLiteral("jump")), 1);
    const CalendarLoadRange range = calendarLoadRange(QDateTime(day, QTime(12, 0)), CalendarViewType::Week, false);
    QCOMPARE(m_responder.requestsFor(kLoad).at(before).field("dateDebut"), getDatePart(range.start));
    QCOMPARE(m_responder.requestsFor(kLoad).at(before).field("dateFin"), getDatePart(range.end));
    LoadingOverlay *overlay = screen->frame().calendarOverlay();
    QTRY_VERIFY(overlay->isVisible());
    CalendarView *calendar = screen->navigation().singleCalendarView();
    QVERIFY(calendar);
    QWidget *window = m_nav->window();
    QVERIFY(drawnAt(overlay, overlay->mapFrom(window, calendar->mapTo(window, calendar->rect().center()))));
    // Once it lands: Frimousse's 8:30 where the calendar draws it, no spinner.
    QTRY_VERIFY((m_responder.release(QStringLiteral("jump")), !s.calendarLoadFlags.loading));
    QTRY_VERIFY(!overlay->isVisible());
    const int index = entryIndex(screen, QStringLiteral("8801"));
    QVERIFY(index >= 0);
    const QRectF drawn = calendar->entryRect(index);
    QVERIFY(!drawn.isEmpty());
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands
    QVERIFY(drawnAt(calendar, drawn.center().toPoint()));
    QVERIFY(calendar->hitTest(drawn.center()).entries.contains(index));
}

void TestMainFrameWindow::receiptsShowTheSavedAmounts()
{
    const QString kRecus = QStringLiteral("getCaseHoraireRecu.php");
    const QByteArray before = R"([{"typeCase":"1","idCaseHoraire":"501","idRecu":"7325","prenomClient":"Éloïse",)"
                              R"("nomClient":"Tremblay","nomAnimal":"Béluga","dateJour":"2024-06-04","prixAvTx":"90",)"
                              R"("prixFinal":"103.48","tauxTPS":"0.05","tauxTVQ":"0.09975"}])";
    QByteArray after = before;
    after.replace(R"("prixAvTx":"90","prixFinal":"103.48")", R"("prixAvTx":"110","prixFinal":"126.47")");
    m_responder.answer(kRecus, CannedAnswer::json(before));
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    trigger(screen, QStringLiteral("subListMenu"), QString::fromUtf8("Liste des reçus"));
    SideListView *view = screen->sideLists().sideListView();
    QVERIFY(view);
    QTRY_COMPARE(view->tileCount(), 1);
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    QCOMPARE(view->tile(0).subtitle.value(1).text, QStringLiteral("90.00"));

    // A tap on the receipt's tile: its appointment's editor, which saves.
    QListView *list = view->listView();
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands
    QVERIFY(drawnAt(list->viewport(), view->tileRect(0).center()));
    clickAt(list->viewport(), view->tileRect(0).center());
    QTRY_COMPARE(m_editors.size(), 1);
    QCOMPARE(m_editors.first().opener, EditorOpener::caseHoraire);
    Page *editor = nullptr;
    QTRY_VERIFY((editor = m_nav->top()) && editor != screen);
    m_responder.answer(kRecus, CannedAnswer::json(after));
    const qsizetype asked = m_responder.requestsFor(kRecus).size();
    editor->closePage(QStringLiteral("saved~succes~x~2024-06-04~501~1"));

    // The list is asked again, and its tile shows the new amount.
    QTRY_VERIFY(m_responder.requestsFor(kRecus).size() > asked);
    QTRY_COMPARE(view->tile(0).subtitle.value(1).text, QStringLiteral("110.00"));
    QTRY_COMPARE(view->display(), SideListView::Display::Tiles);
    QVERIFY(list->isVisible());
    QVERIFY(drawnAt(list->viewport(), view->tileRect(0).center()));
}

void TestMainFrameWindow::clipboardBarFollowsItsEntry()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    copyFirstEntry(screen);
    NotificationBar *bar = screen->clipboard().clipboardBar();
    QVERIFY(bar);
    QVERIFY(bar->messageTexts().last().startsWith(QStringLiteral("mardi 4 juin 10:00 - 11:00")));
    QVERIFY(bar->messageTexts().last().endsWith(QStringLiteral("[TC] 50.00$")));

    // The appointment moves to 11:00 and costs 65.00; the calendar is refreshed.
    QJsonObject changed = appointment(QStringLiteral("501"), 11);
    changed["prixFinal"] = "65.00";
    m_responder.answer(kLoad, CannedAnswer::json(json({changed})));
    const qsizetype loads = m_responder.requestsFor(kLoad).size();
    clickAt(screen->refreshButton());
    QTRY_VERIFY(m_responder.requestsFor(kLoad).size() > loads);
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading && !screen->state().calendarLoadFlags.overlay);

    // The same bar says it as the calendar now holds it, on the screen.
    QCOMPARE(screen->clipboard().clipboardBar(), bar);
    const QString text = bar->messageTexts().last();
    QVERIFY2(text.startsWith(QStringLiteral("mardi 4 juin 11:00 - 12:00")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("[TC] 65.00$")), qPrintable(text));
    QCOMPARE(screen->state().clipboardRecord->hreDebut, std::optional<QString>(QStringLiteral("11")));
    QLabel *shown = nullptr;
    for (QLabel *piece : bar->findChildren<QLabel *>(QStringLiteral("notificationText")))
        if (piece->text().endsWith(QStringLiteral("[TC] 65.00$")))
            shown = piece;
    QVERIFY(shown && shown->isVisible());
    QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
    ScreenFixture::settleWindow(m_nav); // laid out and on the screen as it stands
    // The text takes no pointer: the bar is what the window shows there.
    const QRect inBar(shown->mapTo(bar, QPoint(0, 0)), shown->size());
    QVERIFY(bar->rect().contains(inBar));
    QVERIFY(drawnAt(bar, inBar.center()));
}

QTEST_MAIN(TestMainFrameWindow)
#include "tst_mainFrameWindow.moc"

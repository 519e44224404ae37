// The calendar's clipboard: copy and cut from the entry menus, the clipboard
// bar, and the paste requests with what their answers do.
#include "calendar/calendarMenus.h"
#include "calendar/gridPopupMenu.h"
#include "main_screen/mainCalendar.h"
#include "platform/appSettings.h"
#include "service/serviceClient.h"
#include "widgets/notificationBar.h"
#include "appointmentsReadAgain.h"
#include "mainScreenFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace MainScreenFixture;

namespace {

// Each paste goes to one of these four scripts. The tests expect the RDV scripts for appointments
// and groups and the NA scripts for slots, each in a copy and a cut form. pasteScripts and the
// checks on pasted().script tell them apart by these names.
const QString kCopyRdv = QStringLiteral("copyCaseHoraireRDV.php");
const QString kCutRdv = QStringLiteral("cutCaseHoraireRDV.php");
const QString kCopyNa = QStringLiteral("copyCaseHoraireNA.php");
const QString kCutNa = QStringLiteral("cutCaseHoraireNA.php");
// Toast text expected when a paste finds the clipboard empty. emptyClipboardPaste shows that the
// unavailability menu gives no toast at all.
const QString kEmptyClipboard = QStringLiteral("Aucun RDV dans le presse-papier");

// Monday 3 June 2024 and Thursday 6 June 2024.
const QDate kMonday(2024, 6, 3);
// Most pastes target this Thursday, so their reloads cover two days: the target Thursday first,
// then the source Monday. pasteLandingAfterItsTimeOutIsShown copies from Thursday itself, so it
// asks for one day only.
const QDate kThursday(2024, 6, 6);

// What the service holds now, as the read before a paste answers it: each record
// as a test last made it; an id never made is an appointment of Monday 13:00.
QHash<QString, CaseHoraire> g_stored;
// Ids a test marks as gone from the service. storedNow answers nothing for them even while
// g_stored still holds a record, so the "removed" row can keep inserting its record without it
// being read.
QSet<QString> g_removed;

// Declared ahead because storedNow builds its fallback record with it.
CaseHoraire record(const QString &id, const QString &typeCase, const QDate &day, const QString &start,
                   const QString &end, const QString &groomer);

// Answers the read before a paste for one id, in three cases. A removed id gives no record. An id
// in g_stored gives the record as the test last left it. Any other id gets a new Monday
// 13:00–14:00 appointment of groomer 1. record() stores what it builds, so that fallback is taken
// out again at once, and the id stays unstored for the next read.
std::optional<CaseHoraire> storedNow(const QString &id)
{
    if (g_removed.contains(id))
        return std::nullopt;
    if (const auto found = g_stored.constFind(id); found != g_stored.cend())
        return *found;
    CaseHoraire other = record(id, "1", kMonday, "13", "14", "1");
    g_stored.remove(id);
    return other;
}

// Builds a full appointment row as the service sends it, parses it with CaseHoraire::fromJson and
// keeps it in g_stored. Every record a test makes is therefore also what the read by ids returns,
// until the test replaces it. Client, animal, services, phones and price are fixed. Only id,
// typeCase, day, start, end and groomer vary. start and end are hours as decimal strings: "11.75"
// is 11:45.
CaseHoraire record(const QString &id, const QString &typeCase, const QDate &day, const QString &start,
                   const QString &end, const QString &groomer)
{
    QJsonObject o{
        {"typeCase", typeCase},          {"idCaseHoraire", id},       {"idClient", "40"},
        {"prenomClient", "Hélène"},      {"nomClient", "Bouchard"},   {"nomAnimal", "Pépite"},
        {"nomFr", "Caniche nain"},       {"idStatut", "1"},           {"dateJour", day.toString(Qt::ISODate)},
        {"hreDebut", start},             {"hreFin", end},             {"codeSoins", "TOIL"},
        {"codeSoinsExtras", "GRIF"},     {"tel", "8195551201"},       {"telCell", "8195551201"},
        {"prixFinal", "75"},             {"idToiletteur", groomer},   {"couleur", "#2196F3"},
        {"descFr", "Rendez-vous"},       {"noteRDV", ""},
    };
    // The result is dereferenced without a check, so the row must parse. Every field the row needs
    // is filled above.
    const CaseHoraire made = *CaseHoraire::fromJson(o);
    // insert replaces any earlier record of the id. Calling record again with the same id
    // therefore moves the stored record too, and the "moved" and "groomer" rows rely on this.
    g_stored.insert(id, made);
    return made;
}

// Makes the calendar entry that a long press leaves for r. The entry gets its own id and typeCase,
// so a group entry can carry a list such as "601;602;603;". to is always one hour after from,
// whatever r.hreFin says.
CalendarCaseHoraire entryOf(const CaseHoraire &r, const QString &id, const QString &typeCase, const QString &text)
{
    CalendarCaseHoraire e;
    e.eventName = text;
    // from is midnight of r's day plus r.hreDebut hours: "11.75" gives 11.75 × 3600 = 42300 s,
    // which is 11:45. Both optionals are dereferenced; records from record() always carry them.
    e.from = QDateTime(QDate::fromString(*r.dateJour, Qt::ISODate), QTime(0, 0)).addSecs(qint64(r.hreDebut->toDouble() * 3600));
    e.to = e.from.addSecs(3600);
    e.idCaseHoraire = id;
    e.typeCase = typeCase;
    // The entry holds its own copy of r, so later changes to g_stored do not reach what was
    // pressed.
    e.caseHoraire = std::make_shared<const CaseHoraire>(r);
    return e;
}

} // namespace

// Drives the MainCalendar clipboard against a ScriptedResponder that answers the service's
// scripts. Each test opens the screen and copies or cuts a record, through pressAndCopy or the
// real menus. It then points the target at a day, time and groomer and pastes. Finally it checks
// the request fields, the reloaded days, the clipboard state, the bar and the alerts. g_stored and
// g_removed are cleared in init and decide what the read before each paste returns.
class TestClipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Starts the responder once for the whole run. A failure here stops every test, since each one
    // needs it.
    void initTestCase();
    void init();
    void cleanup();

    void copyThenPasteOnAnotherDayAndGroomer();
    void cutGroupSendsAllIdsAndEmptiesAfterSuccess();
    void copyFromGroupMenuUsesGroupMode_data();
    void copyFromGroupMenuUsesGroupMode();
    void failedCutStaysPasteable_data();
    void failedCutStaysPasteable();
    void cutSlotPastedOnAppointmentMenu();
    void copySlotUsesSlotCopyScript();
    void emptyClipboardPaste_data();
    void emptyClipboardPaste();
    void terminerEmptiesClipboard();
    void newCopyReplacesBar();
    void answerActsOnWhatWasSent();
    void throughTheMenus();
    void pasteTimeHasFourDecimals_data();
    void pasteTimeHasFourDecimals();
    void pasteLandingAfterItsTimeOutIsShown();
    void pasteOfWhatChangedElsewhere_data();
    void pasteOfWhatChangedElsewhere();
    void pasteGoesOverWhatElseChangedElsewhere();
    void barFollowsItsRecordsAtARefresh_data();
    void barFollowsItsRecordsAtARefresh();

private:
    // Opens the main calendar and returns it only when three things are true: the session is
    // accepted, the employee list is loaded and no load is running. Then the first load's requests
    // must also have ended. The request log is cleared after that, so later counts see only the
    // test's own requests. Returns null on any time-out.
    MainCalendar *openScreen();
    // Shows one column per groomer ("Tous") and waits for its load.
    bool showAllGroomers(MainCalendar *screen);
    // The partial-refresh requests: "groomer date" for each, in order.
    QStringList refreshes() const;
    // Puts `r` under a long press (as the menu leaves it) and copies or cuts it.
    void pressAndCopy(MainCalendar *screen, const CaseHoraire &r, const CalendarCaseHoraire &entry,
                      CalendarMenuKind menu, bool cut);
    // Sets where "Coller" pastes, as a long press on a cell would: the tapped date and time, and
    // the groomer of the column.
    void target(MainCalendar *screen, const QDate &day, const QTime &time, const QString &groomer);
    // Every notification bar attached to the screen. newCopyReplacesBar uses it to check that one
    // clipboard bar is left.
    QList<NotificationBar *> bars(MainCalendar *screen) const;
    // The first request of a paste, past the read that goes before it.
    bool waitForPaste();
    // The paste request itself: the first recorded request that is neither the read by ids nor a
    // calendar load. Returns an empty RecordedRequest when none was made.
    RecordedRequest pasted() const;
    // Every line of the bar's message shows whole inside the bar.
    bool barHoldsItsLines(NotificationBar *bar) const;
    QStringList pasteScripts() const;

    // Answers every script the screen calls and keeps each request. The checks read them through
    // requests and requestsFor.
    ScriptedResponder m_responder;
    // Created in init and deleted in cleanup, so each test starts from a new navigator.
    Navigator *m_nav = nullptr;
};

void TestClipboard::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestClipboard::init()
{
    // The startup answers are set before the navigator is made, so it finds them when it starts.
    serveStartup(m_responder, StartupAnswers()); // Sophie, Mélanie and Julien
    // Cleared before the read-again answer is installed, so no read sees an earlier test's
    // records.
    g_stored.clear();
    g_removed.clear();
    // From here on, the read by ids before each paste is answered from storedNow.
    answerAppointmentsReadAgain(m_responder, storedNow);
    clearCommonStore();
    m_nav = showNavigator();
}

void TestClipboard::cleanup()
{
    // The pointer is nulled once deleted, so a later cleanup cannot delete it twice.
    delete m_nav;
    m_nav = nullptr;
}

MainCalendar *TestClipboard::openScreen()
{
    // The screen opens with the license OLDKEY. The paste checked in
    // copyThenPasteOnAnotherDayAndGroomer is expected to carry NEWKEY instead.
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [](const MainCalendarState &s) {
        return s.session == MainCalendarState::Session::Accepted && !s.employeeLists.ids.isEmpty()
            && !s.calendarLoadFlags.loading;
    });
    if (!screen)
        return nullptr;
    // Waits out the first load's passes, so none of their requests reaches the log after the clear
    // below.
    if (!serviceRequestsSettle()) // the first load's passes
        return nullptr;
    m_responder.clear();
    return screen;
}

bool TestClipboard::showAllGroomers(MainCalendar *screen)
{
    // The check at the end confirms the selection took, not only that a load ended.
    screen->loader().onSelectToiletteuseId(QStringLiteral("1001"));
    // Allows five seconds for the load to end, then waits for the requests it started. Returns
    // false on either time-out.
    if (!QTest::qWaitFor([&] { return !screen->state().calendarLoadFlags.loading; }, 5000) || !serviceRequestsSettle())
        return false;
    m_responder.clear();
    return screen->state().selectedEmployee.id == QLatin1String("1001");
}

QStringList TestClipboard::refreshes() const
{
    QStringList list;
    // Keeps load requests in the order they were made, so tests can compare the sequence: the
    // target day first, then the source day.
    for (const RecordedRequest &r : m_responder.requestsFor(kLoad)) {
        // A one-day load reads as its date; a range reads as "start..end". Groomer 2 on 6 June
        // gives "2 2024-06-06".
        const QString day = r.field("dateDebut") == r.field("dateFin") ? r.field("dateDebut")
                                                                       : r.field("dateDebut") + ".." + r.field("dateFin");
        list.append(r.field("idToiletteur") + QLatin1Char(' ') + day);
    }
    return list;
}

void TestClipboard::pressAndCopy(MainCalendar *screen, const CaseHoraire &r, const CalendarCaseHoraire &entry,
                                 CalendarMenuKind menu, bool cut)
{
    // Leaves the state as a long press on the entry does: the pressed entry, the record under the
    // menu, the entry id and the entry start as the tapped date. copyToClipboard then reads its
    // source from that state. For a group entry, the id is the whole id list.
    MainCalendarState &s = screen->state();
    s.pressedEntry = entry;
    s.menuRecord = r;
    s.menuEntryId = entry.idCaseHoraire;
    s.lastTappedDate = entry.from;
    // menu gives the kind of entry that was pressed; cut true makes a cut, false a copy.
    screen->clipboard().copyToClipboard(menu, cut);
}

void TestClipboard::target(MainCalendar *screen, const QDate &day, const QTime &time, const QString &groomer)
{
    // Only the target changes; the pressed entry and the clipboard stay as they are.
    screen->state().lastTappedDate = QDateTime(day, time);
    screen->state().cellEmployeeId = groomer;
}

QStringList TestClipboard::pasteScripts() const
{
    QStringList scripts;
    // Scans every request in order, so a repeated paste shows as a repeated name. Reads and loads
    // are left out.
    for (const RecordedRequest &r : m_responder.requests) {
        if (r.script == kCopyRdv || r.script == kCutRdv || r.script == kCopyNa || r.script == kCutNa)
            scripts.append(r.script);
    }
    return scripts;
}

bool TestClipboard::waitForPaste()
{
    // The read by ids goes before each paste, so waiting for any request would return too early.
    // This waits up to 5 s for a paste script itself.
    return QTest::qWaitFor([this] { return !pasteScripts().isEmpty(); }, 5000);
}

bool TestClipboard::barHoldsItsLines(NotificationBar *bar) const
{
    // Laid out as it stands once the bar has settled.
    if (!QTest::qWaitFor([bar] { return bar->phase() == NotificationBar::Phase::Shown; }))
        return false;
    // Delivers pending events so the label geometry checked below is the one laid out.
    QCoreApplication::sendPostedEvents();
    // Only labels named notificationText count; the icon and the button are not checked.
    const QList<QLabel *> labels = bar->findChildren<QLabel *>(QStringLiteral("notificationText"));
    for (const QLabel *label : labels) {
        const QRect where = label->geometry();
        // A label fails if it is hidden, shorter than its size hint (a line cut off) or reaching
        // outside the bar.
        if (!label->isVisible() || where.height() < label->sizeHint().height() || !bar->rect().contains(where)) {
            // Logs both geometries, to show which way a label failed.
            qWarning() << "bar" << bar->geometry() << "label" << where << label->sizeHint() << label->isVisible();
            return false;
        }
    }
    // A bar with no text label counts as failing.
    return !labels.isEmpty();
}

RecordedRequest TestClipboard::pasted() const
{
    for (const RecordedRequest &r : m_responder.requests) {
        // Skips the read before a paste and the reloads after it, leaving the paste request.
        if (r.script != kAppointmentsByIds && r.script != kLoad)
            return r;
    }
    return {};
}

QList<NotificationBar *> TestClipboard::bars(MainCalendar *screen) const
{
    return NotificationBar::barsOf(screen);
}

void TestClipboard::copyThenPasteOnAnotherDayAndGroomer()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QVERIFY(showAllGroomers(screen));
    // Monday 10:00–11:00, groomer 1. record also stores it, so the read before the paste finds it
    // unchanged.
    const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
    pressAndCopy(screen, r, entryOf(r, "501", "1", "Pépite"), CalendarMenuKind::Appointment, false);
    const MainCalendarState &s = screen->state();
    // After a copy the tests expect mode 20 and the bare id. The paste request adds a trailing ';'
    // later.
    QCOMPARE(s.clipboardMode, 20);
    QCOMPARE(s.clipboardIds, QStringLiteral("501"));
    QCOMPARE(s.clipboardRecord, std::optional<CaseHoraire>(r));

    // The bar: the copy icon and the five lines of the details bar, white, size 13.
    NotificationBar *bar = screen->clipboard().clipboardBar();
    QVERIFY(bar);
    // Two parts: the copy icon, then the summary text.
    QCOMPARE(bar->options().message.size(), 2);
    QVERIFY(!bar->options().message.at(0).icon.isNull());
    const NotificationText &summary = bar->options().message.at(1);
    // The day of the copy before its times: a copy of another week does not read as this week's.
    QCOMPARE(summary.text, QStringLiteral("lundi 3 juin ") + detailsBarLeftText(r));
    QCOMPARE(summary.text.count(QLatin1Char('\n')), 4);
    // The times of the copy open the summary, followed on the next line by the client's phone as
    // the bar formats it.
    QVERIFY(summary.text.startsWith(QStringLiteral("lundi 3 juin 10:00 - 11:00\nC819-555-1201\n")));
    QCOMPARE(summary.pixelSize, 13);
    QCOMPARE(summary.color, QColor(Qt::white));
    QVERIFY(bar->options().messageAlignment & Qt::AlignHCenter);
    // No duration, so the bar stays until Terminer, or until a cut's success ends it.
    QVERIFY(!bar->options().durationMs);
    QVERIFY(bar->actionButton());
    QCOMPARE(bar->actionButton()->toolTip(), QStringLiteral("Terminer"));
    QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
#ifdef VOSTREL_SCREENSHOT_DIR
    // A picture of the bar is saved only in builds that define a screenshot folder.
    m_nav->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/clipboardBar.png"));
#endif

    // Thursday 14:30 in the column of groomer 2.
    m_responder.answer(kCopyRdv, CannedAnswer::text("succes"));
    // 14:30 becomes hreDebut 14 + 30/60 = 14.5000.
    target(screen, kThursday, QTime(14, 30), QStringLiteral("2"));
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    QVERIFY(waitForPaste());
    const RecordedRequest paste = m_responder.requestsFor(kCopyRdv).value(0);
    // The field order is checked too: license, ids with a trailing ';', target day, decimal hour,
    // target groomer.
    QCOMPARE(paste.fieldNames(), (QStringList{"license", "idsCaseHoraire", "dateJour", "hreDebut", "idToiletteur"}));
    // The license sent is NEWKEY, not the OLDKEY the screen was opened with.
    QCOMPARE(paste.field("license"), QStringLiteral("NEWKEY"));
    QCOMPARE(paste.field("idsCaseHoraire"), QStringLiteral("501;"));
    QCOMPARE(paste.field("dateJour"), QStringLiteral("2024-06-06"));
    QCOMPARE(paste.field("hreDebut"), QStringLiteral("14.5000"));
    QCOMPARE(paste.field("idToiletteur"), QStringLiteral("2"));

    // Thursday is reloaded for groomer 2, Monday for groomer 1.
    QTRY_COMPARE(refreshes(), (QStringList{"2 2024-06-06", "1 2024-06-03"}));
    // A copy stays: the bar and the clipboard, and a second paste makes a second copy.
    QVERIFY(serviceRequestsSettle());
    // A copy keeps its mode, its ids and the very same bar after it succeeds.
    QCOMPARE(s.clipboardMode, 20);
    QCOMPARE(s.clipboardIds, QStringLiteral("501"));
    QVERIFY(screen->clipboard().clipboardBar() == bar);
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    // A second paste gives a second copy request and two more reloads, four in all.
    QTRY_COMPARE(m_responder.requestsFor(kCopyRdv).size(), 2);
    QTRY_COMPARE(refreshes().size(), 4);
    // A successful copy shows no toast.
    QVERIFY(visibleToasts(m_nav).isEmpty());
}

void TestClipboard::cutGroupSendsAllIdsAndEmptiesAfterSuccess()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire first = record("601", "1", kMonday, "13", "14", "1");
    // A group entry whose id is the list "601;602;603;", cut rather than copied.
    pressAndCopy(screen, first, entryOf(first, "601;602;603;", "-2000", "GROUPE\n3 RDV"), CalendarMenuKind::Group,
                 true);
    // A group cut gives mode 21, like a single cut. A copy from a group menu gives 22, as
    // copyFromGroupMenuUsesGroupMode shows.
    QCOMPARE(screen->state().clipboardMode, 21);
    QCOMPARE(screen->state().clipboardIds, QStringLiteral("601;602;603;"));
    NotificationBar *bar = screen->clipboard().clipboardBar();
    QVERIFY(bar);
    // The group's summary is the entry's own text, shown at size 12 rather than the single entry's
    // 13.
    QCOMPARE(bar->options().message.value(1).text, QStringLiteral("lundi 3 juin GROUPE\n3 RDV"));
    QCOMPARE(bar->options().message.value(1).pixelSize, 12);

    m_responder.answer(kCutRdv, CannedAnswer::text("succes"));
    target(screen, kThursday, QTime(9, 0), QStringLiteral("1"));
    // Pasted from an appointment menu rather than a cell; the target is still what target() set.
    screen->clipboard().pasteClipboard(CalendarMenuKind::Appointment);
    QVERIFY(waitForPaste());
    const RecordedRequest paste = m_responder.requestsFor(kCutRdv).value(0);
    // The ids already end with ';' and are sent as they are, while a single "501" is sent as
    // "501;".
    QCOMPARE(paste.field("idsCaseHoraire"), QStringLiteral("601;602;603;"));
    // 9:00 gives 9.0000.
    QCOMPARE(paste.field("hreDebut"), QStringLiteral("9.0000"));
    // A successful cut empties the mode, ids, record and bar, and dismisses the old bar.
    QTRY_COMPARE(screen->state().clipboardMode, 0);
    QCOMPARE(screen->state().clipboardIds, QString());
    QVERIFY(!screen->state().clipboardRecord);
    QVERIFY(!screen->clipboard().clipboardBar());
    QVERIFY(bar->isDismissed());
    // One groomer, two days: both days of that groomer.
    QTRY_COMPARE(refreshes(), (QStringList{"1 2024-06-06", "1 2024-06-03"}));
    // The clipboard is empty now.
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    // With the clipboard empty, the next paste only shows the toast.
    QTRY_VERIFY(toastOnTop(m_nav, kEmptyClipboard));
}

void TestClipboard::copyFromGroupMenuUsesGroupMode_data()
{
    // The menu kind goes through the data table as an int and is cast back in the test.
    QTest::addColumn<int>("menuValue"); // a CalendarMenuKind
    QTest::addColumn<QString>("typeCase");
    QTest::newRow("group") << int(CalendarMenuKind::Group) << "-2000";
    QTest::newRow("client group") << int(CalendarMenuKind::ClientGroup) << "-2001";
}

void TestClipboard::copyFromGroupMenuUsesGroupMode()
{
    QFETCH(int, menuValue);
    const auto menu = CalendarMenuKind(menuValue);
    QFETCH(QString, typeCase);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire first = record("601", "1", kMonday, "13", "14", "1");
    pressAndCopy(screen, first, entryOf(first, "601;602;", typeCase, "GROUPE"), menu, false);
    // A copy from either group menu gives mode 22.
    QCOMPARE(screen->state().clipboardMode, 22);
    m_responder.answer(kCopyRdv, CannedAnswer::text("succes"));
    target(screen, kThursday, QTime(8, 15), QStringLiteral("3"));
    // Pasted from the same kind of menu it was copied from.
    screen->clipboard().pasteClipboard(menu);
    QVERIFY(waitForPaste());
    QCOMPARE(pasted().script, kCopyRdv);
    QCOMPARE(pasted().field("idsCaseHoraire"), QStringLiteral("601;602;"));
    // The id list is sent unchanged; 8:15 gives 8 + 15/60 = 8.2500.
    QCOMPARE(pasted().field("hreDebut"), QStringLiteral("8.2500"));
}

void TestClipboard::failedCutStaysPasteable_data()
{
    // body and status form the first answer, and answered false leaves that answer unsent. alert
    // is the text that must be seen, and reloads are the days expected right after the failure.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QStringList>("reloads");
    // Each waits for "OK"; a paste that may have been made shows its two days as they now are
    // (one groomer shown: that groomer's two days).
    QTest::newRow("refused") << QByteArray("erreur: plage introuvable") << 200 << true
                             << QStringLiteral("erreur: plage introuvable") << QStringList{};
    // A 500, like a gateway's 502 or 504, does not say that nothing was pasted.
    QTest::newRow("status 500") << QByteArray("Internal error") << 500 << true
                                << QString::fromUtf8("Le service a répondu par le code 500 sur le collage : il a "
                                                     "peut-être été fait. Vérifiez avant de recommencer.")
                                << QStringList{"1 2024-06-06", "1 2024-06-03"};
    // With no answer at all, the alert is the shared unknown-outcome text, and both days reload as
    // they do after a 500.
    QTest::newRow("no answer") << QByteArray() << 200 << false << QString::fromUtf8(kSaveOutcomeUnknownText)
                               << QStringList{"1 2024-06-06", "1 2024-06-03"};
}

void TestClipboard::failedCutStaysPasteable()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, answered);
    QFETCH(QString, alert);
    QFETCH(QStringList, reloads);
    // Set before the screen opens, as in each test here that leaves a paste unanswered.
    if (!answered)
        m_responder.useAsService(1);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
    pressAndCopy(screen, r, entryOf(r, "501", "1", "Pépite"), CalendarMenuKind::Appointment, true);
    // Only the first paste gets the failing answer; the answer set after it serves the second
    // paste.
    CannedAnswer answer = CannedAnswer::text(body, status);
    answer.never = !answered;
    m_responder.answerOnce(kCutRdv, answer);
    m_responder.answer(kCutRdv, CannedAnswer::text("succes"));
    target(screen, kThursday, QTime(14, 30), QStringLiteral("2"));
    // Toasts are recorded from here, because the failure must come as an alert and not as a toast.
    ToastRecorder toasts;
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    QVERIFY(waitForPaste());
    QString why;
    // The alert must be seen within 10 s, which leaves room for the unanswered row's time-out.
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav, alert, true, &why, 10000), qPrintable(why));
    QCOMPARE(toasts.textsBeforeTestToast(), QStringList{});
    // A failed cut keeps mode 21, its id and its bar, so it can be pasted again.
    QCOMPARE(screen->state().clipboardMode, 21);
    QCOMPARE(screen->state().clipboardIds, QStringLiteral("501"));
    QVERIFY(screen->clipboard().clipboardBar());
    QVERIFY(serviceRequestsSettle());
    // Only the first reloads are compared, because the unanswered row adds more later. The refused
    // row expects none.
    QCOMPARE(refreshes().mid(0, reloads.size()), reloads);
    // A paste that may land later is asked again once more, a time-out after it ended.
    if (!answered)
        QTRY_COMPARE(refreshes(), reloads + reloads);
    // Pasted again, it goes through and ends the clipboard.
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    // The second paste gets "succes", so the cut ends and takes the bar with it.
    QTRY_COMPARE(m_responder.requestsFor(kCutRdv).size(), 2);
    QTRY_COMPARE(screen->state().clipboardMode, 0);
    QVERIFY(!screen->clipboard().clipboardBar());
}

void TestClipboard::cutSlotPastedOnAppointmentMenu()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // A slot record of typeCase -3, Monday 12:00–13:00.
    const CaseHoraire slot = record("700", "-3", kMonday, "12", "13", "1");
    pressAndCopy(screen, slot, entryOf(slot, "700", "-3", "Dîner"), CalendarMenuKind::Unavailability, true);
    QCOMPARE(screen->state().clipboardMode, 21);
    // A slot's summary is its entry text at size 13.
    QCOMPARE(screen->clipboard().clipboardBar()->options().message.value(1).text, QString::fromUtf8("lundi 3 juin Dîner"));
    QCOMPARE(screen->clipboard().clipboardBar()->options().message.value(1).pixelSize, 13);
    // The long press on an appointment of Thursday 11:45, groomer 3.
    const CaseHoraire appointment = record("800", "1", kThursday, "11.75", "12.75", "3");
    screen->state().pressedEntry = entryOf(appointment, "800", "1", "Biscuit");
    screen->state().menuRecord = appointment;
    target(screen, kThursday, QTime(11, 45), QStringLiteral("3"));
    m_responder.answer(kCutNa, CannedAnswer::text("succes"));
    // Pasted from an appointment's menu, it still goes to the tapped place: Thursday 11:45,
    // groomer 3.
    screen->clipboard().pasteClipboard(CalendarMenuKind::Appointment);
    QVERIFY(waitForPaste());
    const RecordedRequest paste = pasted();
    QCOMPARE(paste.script, kCutNa);
    // A slot paste sends one id under idCaseHoraire, with no trailing ';', unlike the
    // idsCaseHoraire of the RDV scripts.
    QCOMPARE(paste.fieldNames(), (QStringList{"license", "idCaseHoraire", "dateJour", "hreDebut", "idToiletteur"}));
    QCOMPARE(paste.field("idCaseHoraire"), QStringLiteral("700"));
    QCOMPARE(paste.field("dateJour"), QStringLiteral("2024-06-06"));
    QCOMPARE(paste.field("hreDebut"), QStringLiteral("11.7500"));
    QCOMPARE(paste.field("idToiletteur"), QStringLiteral("3"));
    // The cut ends the clipboard once it succeeds.
    QTRY_COMPARE(screen->state().clipboardMode, 0);
}

void TestClipboard::copySlotUsesSlotCopyScript()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // A slot of typeCase -99 starting at 8:30, copied rather than cut.
    const CaseHoraire slot = record("701", "-99", kMonday, "8.5", "9", "1");
    pressAndCopy(screen, slot, entryOf(slot, "701", "-99", "Note"), CalendarMenuKind::Unavailability, false);
    QCOMPARE(screen->state().clipboardMode, 20);
    m_responder.answer(kCopyNa, CannedAnswer::text("succes"));
    target(screen, kMonday, QTime(10, 20), QStringLiteral("1"));
    // Pasted from the unavailability menu, which still sends the slot copy script.
    screen->clipboard().pasteClipboard(CalendarMenuKind::Unavailability);
    QVERIFY(waitForPaste());
    QCOMPARE(pasted().script, kCopyNa);
    QCOMPARE(pasted().field("idCaseHoraire"), QStringLiteral("701"));
    // 10:20 gives 10 + 20/60 = 10.33…, sent as 10.3333.
    QCOMPARE(pasted().field("hreDebut"), QStringLiteral("10.3333"));
    QVERIFY(serviceRequestsSettle()); // its answer and the reloads it asks
    QCOMPARE(screen->state().clipboardMode, 20); // a copy stays
}

void TestClipboard::emptyClipboardPaste_data()
{
    QTest::addColumn<int>("menuValue"); // a CalendarMenuKind
    QTest::addColumn<bool>("toast");
    QTest::newRow("appointment") << int(CalendarMenuKind::Appointment) << true;
    QTest::newRow("group") << int(CalendarMenuKind::Group) << true;
    QTest::newRow("client group") << int(CalendarMenuKind::ClientGroup) << true;
    QTest::newRow("cell") << int(CalendarMenuKind::Cell) << true;
    // Only the unavailability menu pastes silently when the clipboard is empty.
    QTest::newRow("unavailability") << int(CalendarMenuKind::Unavailability) << false;
}

void TestClipboard::emptyClipboardPaste()
{
    QFETCH(int, menuValue);
    const auto menu = CalendarMenuKind(menuValue);
    QFETCH(bool, toast);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    target(screen, kThursday, QTime(14, 30), QStringLiteral("2"));
    screen->clipboard().pasteClipboard(menu);
    // Checked at once: an empty clipboard starts no request at all.
    QCOMPARE(serviceRequestsInFlight(), 0);
    if (toast)
        QTRY_VERIFY(toastOnTop(m_nav, kEmptyClipboard));
    else
        QVERIFY(visibleToasts(m_nav).isEmpty());
    // Not even the read that goes before a paste was made.
    QVERIFY(m_responder.requests.isEmpty());
}

void TestClipboard::terminerEmptiesClipboard()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
    pressAndCopy(screen, r, entryOf(r, "501", "1", "Pépite"), CalendarMenuKind::Appointment, false);
    NotificationBar *bar = screen->clipboard().clipboardBar();
    QVERIFY(bar);
    // The click below needs the action button to be visible.
    QTRY_VERIFY(bar->actionButton()->isVisible());
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    // Terminer empties everything at once, so no wait is needed.
    QCOMPARE(screen->state().clipboardMode, 0);
    QCOMPARE(screen->state().clipboardIds, QString());
    QVERIFY(!screen->state().clipboardRecord);
    QVERIFY(!screen->clipboard().clipboardBar());
    screen->clipboard().pasteClipboard(CalendarMenuKind::Appointment);
    QTRY_VERIFY(toastOnTop(m_nav, kEmptyClipboard));
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty());
}

void TestClipboard::newCopyReplacesBar()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire a = record("501", "1", kMonday, "10", "11", "1");
    const CaseHoraire b = record("502", "1", kMonday, "11", "12", "1");
    pressAndCopy(screen, a, entryOf(a, "501", "1", "A"), CalendarMenuKind::Appointment, false);
    NotificationBar *first = screen->clipboard().clipboardBar();
    // The second entry is cut, so the mode, ids and icon all follow it.
    pressAndCopy(screen, b, entryOf(b, "502", "1", "B"), CalendarMenuKind::Appointment, true);
    NotificationBar *second = screen->clipboard().clipboardBar();
    QVERIFY(first && second && first != second);
    // The first bar is dismissed, leaving only the second on the screen.
    QVERIFY(first->isDismissed());
    QCOMPARE(bars(screen), (QList<NotificationBar *>{second}));
    QCOMPARE(screen->state().clipboardMode, 21);
    QCOMPARE(screen->state().clipboardIds, QStringLiteral("502"));
    QVERIFY(!second->options().message.at(0).icon.isNull()); // the cut glyph
}

void TestClipboard::answerActsOnWhatWasSent()
{
    // A cut is pasted; before its answer comes, another entry is copied. The
    // success of the cut must not empty the clipboard that now holds the copy.
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // All groomers are shown, so the reloads name each groomer's day separately.
    QVERIFY(showAllGroomers(screen));
    const CaseHoraire a = record("501", "1", kMonday, "10", "11", "1");
    const CaseHoraire b = record("502", "1", kMonday, "11", "12", "3");
    pressAndCopy(screen, a, entryOf(a, "501", "1", "A"), CalendarMenuKind::Appointment, true);
    CannedAnswer slow = CannedAnswer::text("succes");
    // A 300 ms delay leaves time to copy another entry before the cut's answer comes.
    slow.delayMs = 300;
    m_responder.answer(kCutRdv, slow);
    target(screen, kThursday, QTime(14, 30), QStringLiteral("2"));
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    QVERIFY(waitForPaste());
    // A long press in groomer 3's column copies another appointment.
    screen->state().cellEmployeeId = QStringLiteral("3");
    pressAndCopy(screen, b, entryOf(b, "502", "1", "B"), CalendarMenuKind::Appointment, false);
    NotificationBar *bar = screen->clipboard().clipboardBar();
    // The days reloaded are those of the cut that was sent: Thursday for groomer
    // 2, Monday for groomer 1; the column of the later long press stays as it is.
    QTRY_COMPARE(refreshes(), (QStringList{"2 2024-06-06", "1 2024-06-03"}));
    // The cut's answer has been acted on.
    QCOMPARE(screen->state().clipboardMode, 20);
    // The copy of 502 stays: mode 20, its id and its bar. The success of the cut did not empty it.
    QCOMPARE(screen->state().clipboardIds, QStringLiteral("502"));
    QVERIFY(screen->clipboard().clipboardBar() == bar);
    // The target column set after the paste is still groomer 3.
    QCOMPARE(screen->state().cellEmployeeId, QStringLiteral("3"));
}


void TestClipboard::throughTheMenus()
{
    // As the user meets it: a long press on Monday's appointment in Sophie's
    // column, "Copier"; a long press on Thursday 14:30 in Mélanie's column, "Coller".
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QVERIFY(showAllGroomers(screen));
    const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
    screen->state().lastPointerPosition = QPoint(200, 200);
    // A long press on the entry in groomer 1's column, then the "Copier" item of the menu it
    // opens.
    screen->gestures().onLongPressCalendar(CalendarTapDetails::onEntry(entryOf(r, "501", "1", "Pépite")), QStringLiteral("1"));
    QVERIFY(chooseCalendarMenuItem(screen, MenuLabel::copier));
    QCOMPARE(screen->state().clipboardMode, 20);
    QCOMPARE(screen->state().clipboardIds, QStringLiteral("501"));
    QVERIFY(screen->clipboard().clipboardBar());
    m_responder.answer(kCopyRdv, CannedAnswer::text("succes"));
    // A long press on an empty place, Thursday 14:30 in groomer 2's column; "Coller" then pastes
    // there.
    screen->gestures().onLongPressCalendar(CalendarTapDetails::emptyPlace(QDateTime(kThursday, QTime(14, 30))),
                                QStringLiteral("2"));
    QVERIFY(chooseCalendarMenuItem(screen, MenuLabel::coller));
    QVERIFY(waitForPaste());
    const RecordedRequest paste = pasted();
    QCOMPARE(paste.script, kCopyRdv);
    QCOMPARE(paste.field("idsCaseHoraire"), QStringLiteral("501;"));
    QCOMPARE(paste.field("dateJour"), QStringLiteral("2024-06-06"));
    QCOMPARE(paste.field("hreDebut"), QStringLiteral("14.5000"));
    QCOMPARE(paste.field("idToiletteur"), QStringLiteral("2"));
    // The same fields and reloads as the direct calls in copyThenPasteOnAnotherDayAndGroomer.
    QTRY_COMPARE(refreshes(), (QStringList{"2 2024-06-06", "1 2024-06-03"}));
    // A copy keeps its bar after the paste.
    QVERIFY(screen->clipboard().clipboardBar());
}

void TestClipboard::pasteTimeHasFourDecimals_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("hreDebut");
    // The hour plus minutes/60, to four decimals. 23:59 gives 23 + 59/60 = 23.98333, sent as
    // 23.9833, and 8:40 rounds up to 8.6667.
    QTest::newRow("13:30") << QTime(13, 30) << "13.5000";
    QTest::newRow("10:20") << QTime(10, 20) << "10.3333";
    QTest::newRow("08:40") << QTime(8, 40) << "8.6667";
    QTest::newRow("00:00") << QTime(0, 0) << "0.0000";
    QTest::newRow("23:59") << QTime(23, 59) << "23.9833";
}

void TestClipboard::pasteTimeHasFourDecimals()
{
    QFETCH(QTime, time);
    QFETCH(QString, hreDebut);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
    pressAndCopy(screen, r, entryOf(r, "501", "1", "A"), CalendarMenuKind::Appointment, false);
    m_responder.answer(kCopyRdv, CannedAnswer::text("succes"));
    // Groomer 1 on Thursday; only the hour field is checked here.
    target(screen, kThursday, time, QStringLiteral("1"));
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    QVERIFY(waitForPaste());
    QCOMPARE(pasted().field("hreDebut"), hreDebut);
}

// A paste held by the service past the time-out: the days are asked again at
// once, and once more a time-out after the request ended, when the copy has
// landed; the cell shows it without waiting for the periodic refresh.
void TestClipboard::pasteLandingAfterItsTimeOutIsShown()
{
    // Set before opening, as for the other unanswered writes.
    m_responder.useAsService(1);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Copied from the same day and groomer: one day to ask.
    const CaseHoraire r = record("501", "1", kThursday, "10", "11", "1");
    pressAndCopy(screen, r, entryOf(r, "501", "1", "Pépite"), CalendarMenuKind::Appointment, false);
    CannedAnswer held = CannedAnswer::text("succes");
    // The held answer is named, so the test can release it by that name at the end.
    held.held = QStringLiteral("paste");
    m_responder.answer(kCopyRdv, held);
    // Asked at once, the day does not hold the copy yet; it lands on the service
    // after the time-out.
    m_responder.answerOnce(kLoad, CannedAnswer::json("[]"));
    // Every later load returns entry 777 at 14:30, which is the copy once it has landed.
    m_responder.answer(kLoad, CannedAnswer::json(R"([{"typeCase":"1","idCaseHoraire":"777","idClient":"40",)"
                                                 R"("prenomClient":"Hélène","nomClient":"Bouchard","nomAnimal":"Pépite",)"
                                                 R"("idStatut":"1","dateJour":"2024-06-06","hreDebut":"14.5",)"
                                                 R"("hreFin":"15.5","idToiletteur":"1","couleur":"#2196F3",)"
                                                 R"("descFr":"Rendez-vous","noteRDV":"","nomFr":"Caniche nain",)"
                                                 R"("codeSoins":"TOIL","codeSoinsExtras":"","tel":"8195551201",)"
                                                 R"("telCell":"8195551201","prixFinal":"75"}])"));
    target(screen, kThursday, QTime(14, 30), QStringLiteral("1"));
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    QVERIFY(waitForPaste());
    // The time-out ends the wait: the outcome is unknown, and the day is asked at once.
    QString why;
    // Waits up to 10 s for the unknown-outcome alert.
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav, QString::fromUtf8(kSaveOutcomeUnknownText), true, &why, 10000),
             qPrintable(why));
    // True once the one-column list holds entry 777.
    const auto shown = [screen] {
        for (const CalendarCaseHoraire &entry : screen->state().calendarEntryListSingle) {
            if (entry.idCaseHoraire == QLatin1String("777"))
                return true;
        }
        return false;
    };
    // Once more a time-out later: the cell shows the copy.
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 5000);
    // Exactly two reloads of the same day: one at once, one a time-out later.
    QCOMPARE(refreshes(), (QStringList{"1 2024-06-06", "1 2024-06-06"}));
    // Frees the held paste; the copy request was still sent only once.
    m_responder.release(QStringLiteral("paste"));
    QCOMPARE(m_responder.requestsFor(kCopyRdv).size(), 1);
}

// Another desk changed what the clipboard holds before "Coller": the records
// are read again, nothing is sent, the user is told what changed, and the bar
// shows the records as stored.
void TestClipboard::pasteOfWhatChangedElsewhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("stays");       // the clipboard keeps its entry
    QTest::addColumn<QString>("barStart"); // how the bar's summary then begins
    QTest::addColumn<bool>("pastesAfter"); // a second "Coller" goes out
    QTest::addColumn<bool>("reloaded");    // the day the record was copied from, and is now, loads again
    // Every alert of this table ends with this line.
    const QString nothing = QString::fromUtf8("\nRien n'a été collé.");
    QTest::newRow("cancelled") << "cancelled"
                               << QString::fromUtf8("Le rendez-vous de Pépite (Hélène Bouchard) a été annulé ailleurs.") + nothing
                               << true << QString::fromUtf8("Annulé ailleurs\nlundi 3 juin 10:00 - 11:00\n") << false << true;
    QTest::newRow("moved on its day") << "moved"
                                      << QString::fromUtf8("Le rendez-vous de Pépite (Hélène Bouchard) a été déplacé "
                                                           "ailleurs : lundi 3 juin 11:00, Sophie.") + nothing
                                      << true << QStringLiteral("lundi 3 juin 11:00 - 12:00\n") << true << true;
    QTest::newRow("moved to another groomer") << "groomer"
                                              << QString::fromUtf8("Le rendez-vous de Pépite (Hélène Bouchard) a été "
                                                                   "déplacé ailleurs : lundi 3 juin 10:00, Mélanie.") + nothing
                                              << true << QStringLiteral("lundi 3 juin 10:00 - 11:00\n") << true << true;
    QTest::newRow("removed") << "removed"
                             << QString::fromUtf8("Le rendez-vous de Pépite (Hélène Bouchard) a été supprimé ailleurs.") + nothing
                             << false << QString() << false << true;
    // Only Moka's record was cancelled; the bar keeps the group and names Moka under it.
    QTest::newRow("one of a group cancelled")
        << "group" << QString::fromUtf8("Le rendez-vous de Moka (Hélène Bouchard) a été annulé ailleurs.") + nothing << true
        << QString::fromUtf8("lundi 3 juin GROUPE\n2 RDV\nAnnulé ailleurs : Moka (Hélène Bouchard)") << false << true;
    QTest::newRow("slot moved") << "slot"
                                << QString::fromUtf8("La plage « Dîner » a été déplacée ailleurs : lundi 3 juin 12:30, "
                                                     "Sophie.") + nothing
                                << true << QString::fromUtf8("lundi 3 juin Dîner") << true << true;
    QTest::newRow("slot deleted") << "slotDeleted"
                                  << QString::fromUtf8("La plage « Dîner » a été supprimée ailleurs.") + nothing << false
                                  << QString() << false << true;
    // A read that fails: nothing reloads, and the clipboard stays as it was.
    QTest::newRow("read answered 500") << "500" << QString::fromUtf8("Le presse-papier n'a pas pu être relu : rien n'a été collé.")
                                       << true << QStringLiteral("lundi 3 juin 10:00 - 11:00\n") << true << false;
    // Cut off twice, because a cut read is tried once more.
    QTest::newRow("read cut off") << "cut" << QString::fromUtf8("Le presse-papier n'a pas pu être relu : rien n'a été collé.")
                                  << true << QStringLiteral("lundi 3 juin 10:00 - 11:00\n") << true << false;
}

void TestClipboard::pasteOfWhatChangedElsewhere()
{
    QFETCH(QString, change);
    QFETCH(QString, alert);
    QFETCH(bool, stays);
    QFETCH(QString, barStart);
    QFETCH(bool, pastesAfter);
    QFETCH(bool, reloaded);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    // Desk B cuts; desk A then changes what B holds.
    if (change == QLatin1String("group")) {
        // Both records are first stored as Pépite. The second is renamed Moka before the cut and
        // cancelled (status 99) only after it, so the read before the paste finds the change.
        const CaseHoraire first = record("601", "1", kMonday, "13", "14", "1");
        CaseHoraire second = record("602", "1", kMonday, "13", "14", "1");
        second.nomAnimal = QStringLiteral("Moka");
        g_stored.insert("602", second);
        CalendarCaseHoraire group = entryOf(first, "601;602;", "-2000", "GROUPE\n2 RDV");
        // This group entry carries its records in groupRecords instead of caseHoraire.
        group.caseHoraire.reset();
        group.groupRecords = {std::make_shared<const CaseHoraire>(first), std::make_shared<const CaseHoraire>(second)};
        pressAndCopy(screen, first, group, CalendarMenuKind::Group, true);
        second.idStatut = QStringLiteral("99");
        g_stored.insert("602", second);
    } else if (change == QLatin1String("slot") || change == QLatin1String("slotDeleted")) {
        CaseHoraire slot = record("700", "-3", kMonday, "12", "13", "1");
        // descFr gives the slot the name the alert quotes.
        slot.descFr = QString::fromUtf8("Dîner");
        g_stored.insert("700", slot);
        pressAndCopy(screen, slot, entryOf(slot, "700", "-3", QString::fromUtf8("Dîner")), CalendarMenuKind::Unavailability,
                     true);
        if (change == QLatin1String("slotDeleted")) {
            // "SUPPRIMER" of the slot at the other desk: the service keeps it at status 99.
            slot.idStatut = QStringLiteral("99");
        } else {
            slot.hreDebut = QStringLiteral("12.5");
            slot.hreFin = QStringLiteral("13.5");
        }
        g_stored.insert("700", slot);
    } else {
        const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
        pressAndCopy(screen, r, entryOf(r, "501", "1", QString::fromUtf8("Pépite")), CalendarMenuKind::Appointment, true);
        CaseHoraire now = r;
        if (change == QLatin1String("cancelled"))
            now.idStatut = QStringLiteral("99");
        else if (change == QLatin1String("moved"))
            now = record("501", "1", kMonday, "11", "12", "1");
        else if (change == QLatin1String("groomer"))
            now = record("501", "1", kMonday, "10", "11", "2");
        else if (change == QLatin1String("removed"))
            g_removed.insert("501");
        else if (change == QLatin1String("500"))
            m_responder.answerOnce(kAppointmentsByIds, CannedAnswer::text("erreur", 500));
        else if (change == QLatin1String("cut")) {
            // A read cut off goes once more: both are cut.
            m_responder.answerOnce(kAppointmentsByIds, CannedAnswer::withoutReadableAnswer(QStringLiteral("cut")));
            // Both reads answer without a readable answer, so the retry fails as well.
            m_responder.answerOnce(kAppointmentsByIds, CannedAnswer::withoutReadableAnswer(QStringLiteral("cut")));
        }
        // Stores the record as the other desk left it. For "removed", "500" and "cut" it is the
        // record unchanged, and for "removed" g_removed still hides it.
        g_stored.insert("501", now);
    }
    // Both cut scripts answer "succes", so any paste that goes out succeeds.
    for (const QString &script : {kCutRdv, kCutNa})
        m_responder.answer(script, CannedAnswer::text("succes"));
    // Thursday 11:15, groomer 1.
    target(screen, kThursday, QTime(11, 15), QStringLiteral("1"));
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);

    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav, alert, true, &why, 10000), qPrintable(why));
    QVERIFY(serviceRequestsSettle());
    // The first "Coller" sends nothing, whatever the change was.
    QCOMPARE(pasteScripts(), QStringList{});
    // A read cut off went once more.
    QCOMPARE(m_responder.requestsFor(kAppointmentsByIds).size(), change == QLatin1String("cut") ? 2 : 1);
    // The read's ids end with ';', as the paste ids do.
    const QString idsSent = m_responder.requestsFor(kAppointmentsByIds).first().field("ids");
    QVERIFY2(idsSent.endsWith(QLatin1Char(';')), qPrintable(idsSent));
    // The desk shows what is stored: the days concerned load again (each the copy's
    // Monday here), unless the records could not be read.
    const QStringList days = refreshes();
    // Reloads happen exactly when the records could be read.
    QCOMPARE(!days.isEmpty(), reloaded);
    // Each reload is a Monday, the day the records were copied from.
    for (const QString &day : days)
        QVERIFY2(day.endsWith(QStringLiteral(" 2024-06-03")), qPrintable(day));
    NotificationBar *bar = screen->clipboard().clipboardBar();
    // A record that still exists keeps the cut: bar present and mode 21. A removed or deleted
    // record ends the clipboard.
    QCOMPARE(bar != nullptr, stays);
    QCOMPARE(screen->state().clipboardMode, stays ? 21 : 0);
    if (!stays)
        return;
    const QString summary = bar->options().message.value(1).text;
    QVERIFY2(summary.startsWith(barStart), qPrintable(summary));
    // The bar's new summary must still fit whole inside it.
    QVERIFY(barHoldsItsLines(bar));
    QVERIFY2(bar->messageTexts().value(1) == summary, qPrintable(bar->messageTexts().value(1)));

    // "OK" closed the alert; "Coller" again: what the bar shows now is what goes,
    // or, cancelled, nothing goes again.
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    // Each "Coller" reads again first; this waits for the second read.
    QVERIFY(QTest::qWaitFor([this] { return m_responder.requestsFor(kAppointmentsByIds).size() == 2; }, 5000));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(pasteScripts().size(), pastesAfter ? 1 : 0);
    if (pastesAfter) {
        // The source day and groomer reloaded are where the record was stored.
        const QString sourceGroomer = change == QLatin1String("groomer") ? QStringLiteral("2") : QStringLiteral("1");
        QTRY_VERIFY(refreshes().contains(sourceGroomer + QStringLiteral(" 2024-06-03")));
        // A paste that went out and succeeded ends the cut's bar.
        QTRY_VERIFY(!screen->clipboard().clipboardBar());
    }
}

// Another desk changed the copied appointment's note and price, not its place:
// the paste goes, and says nothing.
void TestClipboard::pasteGoesOverWhatElseChangedElsewhere()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
    pressAndCopy(screen, r, entryOf(r, "501", "1", QString::fromUtf8("Pépite")), CalendarMenuKind::Appointment, true);
    CaseHoraire now = r;
    // The note and price differ; the day, hour, groomer and status do not.
    now.noteRDV = QStringLiteral("Note d'un autre poste");
    now.prixFinal = QStringLiteral("90");
    g_stored.insert("501", now);
    m_responder.answer(kCutRdv, CannedAnswer::text("succes"));
    target(screen, kThursday, QTime(11, 15), QStringLiteral("1"));
    screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    QVERIFY(waitForPaste());
    // The paste goes out with the same id.
    QCOMPARE(pasted().field("idsCaseHoraire"), QStringLiteral("501;"));
    QTRY_VERIFY(!screen->clipboard().clipboardBar());
    QVERIFY(serviceRequestsSettle());
    // No alert at all.
    QCOMPARE(failureAlertTexts(screen), QStringList{});
}

// The calendar, loaded again, holds what another desk did to the clipboard's
// record: the bar follows it, into a stack of cancellations too.
void TestClipboard::barFollowsItsRecordsAtARefresh_data()
{
    // "11|1" loads the record at 11:00 with status 1; "10|99" keeps 10:00 and sets status 99.
    QTest::addColumn<QString>("stored"); // the record's start and status, as loaded
    QTest::addColumn<QString>("barStart");
    QTest::newRow("moved") << "11|1" << QStringLiteral("lundi 3 juin 11:00 - 12:00\n");
    QTest::newRow("cancelled") << "10|99" << QString::fromUtf8("Annulé ailleurs\nlundi 3 juin 10:00 - 11:00\n");
}

void TestClipboard::barFollowsItsRecordsAtARefresh()
{
    QFETCH(QString, stored);
    QFETCH(QString, barStart);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    const CaseHoraire r = record("501", "1", kMonday, "10", "11", "1");
    pressAndCopy(screen, r, entryOf(r, "501", "1", QString::fromUtf8("Pépite")), CalendarMenuKind::Appointment, false);
    QVERIFY(screen->clipboard().clipboardBar()->options().message.value(1).text.startsWith(QStringLiteral("lundi 3 juin 10:00 - 11:00\n")));
    const QStringList parts = stored.split(QLatin1Char('|'));
    QJsonObject o = r.toJson();
    o.insert("hreDebut", parts.at(0));
    // The end is one hour after the start: "11" gives "12".
    o.insert("hreFin", QString::number(parts.at(0).toInt() + 1));
    o.insert("idStatut", parts.at(1));
    // From here, every load returns only this row.
    m_responder.answer(kLoad, CannedAnswer::json(QJsonDocument(QJsonArray{o}).toJson(QJsonDocument::Compact)));
    // A refresh of Monday with employee "0"; the bar follows the loaded row without any paste.
    screen->loader().smartRefreshCalendarByDateInterval(QStringLiteral("0"), QStringLiteral("2024-06-03"),
                                                        QStringLiteral("2024-06-03"));
    QTRY_VERIFY2(screen->clipboard().clipboardBar()->messageTexts().value(1).startsWith(barStart),
                 qPrintable(screen->clipboard().clipboardBar()->messageTexts().value(1)));
    // The clipboard's own record takes the loaded status too.
    QCOMPARE(screen->state().clipboardRecord->idStatut, std::optional<QString>(parts.at(1)));
    QVERIFY(barHoldsItsLines(screen->clipboard().clipboardBar()));
}

// QTEST_MAIN provides main(); the .moc include builds this file's Q_OBJECT class.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"

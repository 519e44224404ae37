// The three schedule screens as the user meets them, against the scripted
// responder: what they show when they open, what their saves send and what
// they close with.
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "schedules/caseNaPage.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "schedules/scheduleWidgets.h"
#include "widgets/editorAppBar.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <memory>

using namespace ScreenFixture;

namespace {

// Drives the new-slot, template and template-application screens through a navigator against a
// scripted responder that answers each server script with canned bodies and records every request
// it gets. Each test registers answers with answer or answerOnce before the page asks, pushes a
// page through open so that a Closed record catches the navigator's close callback, waits for the
// page's load signal, then acts with real clicks, key events, menus and picker dialogs. The checks
// compare what the widgets show, the exact request bodies recorded, the alerts or toasts raised,
// and the PageResult or outcomeUnknown value the opener receives. init builds a fresh responder
// and navigator for every test function and data row, and cleanup removes the navigator before the
// responder.
const QString kKey = QStringLiteral("cle-123");
// The kinds every slot page loads from getTypeCaseNA.php. The field's menu keeps this array's
// order, so choose(…, 1) picks "Après la fermeture" and choose(…, 3) picks "Pause", whose id -7 is
// what the saved body then carries as typeCaseHoraire.
const QByteArray kTypes = QByteArray(
    R"([{"idTypeCase":"-1","typeCase":"Avant l'ouverture"},{"idTypeCase":"-2","typeCase":"Après la fermeture"},)"
    R"({"idTypeCase":"-3","typeCase":"Dîner"},{"idTypeCase":"-7","typeCase":"Pause"},)"
    R"({"idTypeCase":"-99","typeCase":"Note du jour"}])");
// Parallel to kNames: the name at position i has the id at position i. "Tous" sits at position 3
// with id 1001, which the application screen sends as idToiletteur, while the template editor
// sends -1 for the same choice.
const QStringList kIds{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("1001")};
const QStringList kNames{QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Julien"),
                         QStringLiteral("Tous")};

// These pick how the template editor is left and which edit is made first in the data-driven back
// test; they are registered as metatypes further down so they can be QTest columns.
enum class TemplateBack { Arrow, Escape };
enum class TemplateChange { Description, DayOff };

// Written only by the close callback that open installs. closed stays false until the page is
// popped; result then holds the page's result, and a default PageResult is what a close without a
// value leaves.
struct Closed
{
    bool closed = false;
    PageResult result;
};

// Returns the page with its own type so tests can reach page-specific accessors right after the
// push. The Closed record is captured by pointer, so it must live as long as the page can still
// close; every test keeps it as a local of the test function.
template<class P>
P *open(Navigator *nav, P *page, Closed *closed)
{
    nav->push(page, [closed](const PageResult &result) {
        closed->closed = true;
        closed->result = result;
    });
    return page;
}

// Chooses the item at `position` of the field's menu, as a tap on it does.
void choose(ScheduleField *field, int position)
{
    // The menu is reached as a user reaches it, through the field's end button, and then looked up
    // by its object name among the field's children.
    QTest::mouseClick(field->endButton(), Qt::LeftButton);
    QMenu *menu = field->findChild<QMenu *>(QStringLiteral("fieldMenu"));
    QVERIFY(menu);
    // Polls until the popup is visible, because the click only asks for it to be shown.
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(position < menu->actions().size());
    // trigger runs the chosen action; the explicit close follows because a programmatic trigger
    // leaves the popup open, where it would sit over later clicks.
    menu->actions().at(position)->trigger();
    menu->close();
}

QStringList menuTexts(ScheduleField *field)
{
    // Reads the items straight from the field without opening the menu, so no popup is left behind
    // when only the list matters.
    return field->menuItems();
}

// Sets the open time picker to `time` and confirms it.
void pickTime(QWidget *screen, const QTime &time)
{
    // Expects a picker already opened by a tap on a field; openDialog returns the dialog currently
    // shown over the screen, or null when none is.
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    auto *edit = dialog->findChild<QTimeEdit *>(QStringLiteral("schedulePickerTime"));
    QVERIFY(edit);
    edit->setTime(time);
    // The field's text changes only once "OK" is pressed; picking 10:15 then shows "10:15" in the
    // field that was tapped.
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
}

void pickDate(QWidget *screen, const QDate &date)
{
    // Same order as pickTime, for the fields whose picker holds a calendar instead of a time.
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("schedulePickerCalendar"));
    QVERIFY(calendar);
    calendar->setSelectedDate(date);
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
}

void screenshot(QWidget *window, const char *name)
{
    // Waits for the window to settle first, so the capture shows the finished layout; the file
    // goes under the name given, in the directory set by the build macro.
    ScreenFixture::settleWindow(window);
    saveScreenshot(window, QStringLiteral(VOSTREL_SCREENSHOT_DIR), QString::fromLatin1(name));
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these enum types.
Q_DECLARE_METATYPE(TemplateBack)
Q_DECLARE_METATYPE(TemplateChange)

class TestSchedulePages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before and cleanup after every test function and every data row, so no row
    // sees another row's requests, answers or pages.
    void init();
    void cleanup();

    void newSlotOpensAndAsksWhenLeft();
    void newSlotSavesItsKindsTimes();
    void endBeforeStartIsRefusedUnderHeureFin();
    void storedSlotLeftUnchangedCloses();
    // Each _data function supplies the rows for the test function of the same name.
    void storedSlotSavesOverWhatIsStoredNow_data();
    void storedSlotSavesOverWhatIsStoredNow();
    void templateSavesOverWhatIsStoredNow();
    void slotThatDidNotLoadTakesNoInput_data();
    void slotThatDidNotLoadTakesNoInput();
    void slotSaveAnswers_data();
    void slotSaveAnswers();
    void slotOfUnknownOutcomeIsLookedForFirst_data();
    void slotOfUnknownOutcomeIsLookedForFirst();

    void templateEditorLoadsAndSaves();
    void templateEditorDuplicateStaysOpen();
    void templateEditorBackAsksNothing_data();
    void templateEditorBackAsksNothing();
    void templateOfUnknownOutcomeIsLookedForFirst();
    void templateEditorReloadsAfterAFailedLoad_data();
    void templateEditorReloadsAfterAFailedLoad();

    void applicationSendsOneRequestPerPress();
    void applicationRemovesARange();
    void applicationOfUnknownOutcomeTellsTheOpener();
    void applicationReloadsAfterAFailedTemplateLoad_data();
    void applicationReloadsAfterAFailedTemplateLoad();

private:
    // A new slot of groomer 7 opened on the cell of 5 March 2024 at 14:00, its kinds loaded.
    CaseNaPage *openNewSlot(Closed *closed);
    // Template 40 opened for Sophie, the salon open from 09:00 to 18:00.
    ModeleHorairePage *openStoredTemplate(Closed *closed);
    // The application for Mélanie opened on 6 March 2020, its templates loaded.
    HorairePage *openApplication(Closed *closed);

    // Owns the navigator and, through it, every page pushed during a test.
    std::unique_ptr<Navigator> m_nav;
    // Parented to the test object, yet deleted and cleared in cleanup so each test gets a new one.
    ScriptedResponder *m_responder = nullptr;
};

void TestSchedulePages::init()
{
    // The responder must start, and be made the service, before the navigator is built, so any
    // page pushed afterwards finds it already in place.
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    // Every screenshot is taken at this 700 by 720 size.
    m_nav.reset(showNavigator(QSize(700, 720)));
}

void TestSchedulePages::cleanup()
{
    // The navigator and its pages go first, while the responder still exists; the responder is
    // deleted after them and the pointer cleared.
    m_nav.reset();
    delete m_responder;
    m_responder = nullptr;
}

CaseNaPage *TestSchedulePages::openNewSlot(Closed *closed)
{
    // Both answers are registered before the page exists, because the kinds are asked for as soon
    // as the page is pushed; the groomer's-day answer is only read once a save starts.
    m_responder->answer(QStringLiteral("getTypeCaseNA.php"), CannedAnswer::json(kTypes));
    // The groomer's day, where a creation first notes the slots that look like it.
    m_responder->answer(QStringLiteral("getCaseHoraireByToiletteurV9.php"), CannedAnswer::json("[]"));
    // Id "0" opens the page as a creation, titled "Nouvel non-dispo", for groomer "7" on the cell
    // of 5 March 2024 at 14:00.
    auto *page = open(m_nav.get(), new CaseNaPage(QStringLiteral("0"), QStringLiteral("7"), kKey,
                                                  QDateTime(QDate(2024, 3, 5), QTime(14, 0))),
                      closed);
    QSignalSpy loaded(page, &CaseNaPage::loaded);
    // QSignalSpy::wait gives up after five seconds by default; on a timeout the helper returns
    // null and callers stop at QVERIFY(page).
    return loaded.wait() ? page : nullptr;
}

ModeleHorairePage *TestSchedulePages::openStoredTemplate(Closed *closed)
{
    // These hours fill every weekday the template's items leave out; the tests then see 09:00 and
    // 18:00 in those fields, and 9.0 and 18.0 in the saved body.
    ParamAppInfo params;
    params.hreOuverture = QStringLiteral("09:00");
    params.hreFermeture = QStringLiteral("18:00");
    // Nothing is awaited here: callers register the template's answers first and then either wait
    // on loaded themselves or check the overlay right after the push.
    return open(m_nav.get(),
                new ModeleHorairePage(kKey, kIds, kNames, QStringLiteral("Sophie"), QStringLiteral("40"), params,
                                      QStringLiteral("11")),
                closed);
}

HorairePage *TestSchedulePages::openApplication(Closed *closed)
{
    // Both date fields start on 2020-03-06; the 10:00 time does not appear in either field.
    auto *page = open(m_nav.get(), new HorairePage(kKey, kIds, kNames, QString::fromUtf8("Mélanie"),
                                                   QDateTime(QDate(2020, 3, 6), QTime(10, 0)), ParamAppInfo(),
                                                   QStringLiteral("12")),
                      closed);
    // This page signals templatesLoaded, not loaded, once its template list has arrived.
    QSignalSpy loaded(page, &HorairePage::templatesLoaded);
    return loaded.wait() ? page : nullptr;
}

void TestSchedulePages::newSlotOpensAndAsksWhenLeft()
{
    m_responder->answer(QStringLiteral("getTypeCaseNA.php"), CannedAnswer::json(kTypes));
    Closed closed;
    auto *page = open(m_nav.get(), new CaseNaPage(QStringLiteral("0"), QStringLiteral("7"), kKey,
                                                  QDateTime(QDate(2024, 3, 5), QTime(14, 0))),
                      &closed);
    // The overlay covers the form from the push until the kinds arrive, and is gone once loaded
    // fires.
    QVERIFY(page->overlay()->isActive());
    QSignalSpy loaded(page, &CaseNaPage::loaded);
    QVERIFY(loaded.wait());
    QVERIFY(!page->overlay()->isActive());
    // Only the kinds are asked for on opening; the groomer's day is not read before a save, which
    // is why this test registers no answer for it.
    QCOMPARE(m_responder->scripts(), QStringList{QStringLiteral("getTypeCaseNA.php")});
    QCOMPARE(m_responder->requests.first().rawBody, QByteArray("license=cle-123"));
    // The title is compared exactly, trailing spaces included.
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Nouvel non-dispo      "));
    // A new slot starts on "Dîner", the third kind in the list, not on the first one.
    QCOMPARE(page->typeField()->edit()->text(), QString::fromUtf8("Dîner"));
    QCOMPARE(page->startField()->edit()->text(), QStringLiteral("2024-03-05 14:00"));
    // The end defaults to half an hour after the start: 14:00 gives 14:30.
    QCOMPARE(page->endField()->edit()->text(), QStringLiteral("14:30"));
    QCOMPARE(page->noteEdit()->toPlainText(), QString());
    QCOMPARE(page->appBar()->saveTextButton()->text(), QStringLiteral("enreg."));
    QCOMPARE(page->appBar()->saveIconButton()->toolTip(), QStringLiteral("ENREGISTRER"));
    QCOMPARE(page->typeField()->endButton()->toolTip(), QStringLiteral("Type non-dispo"));
    // The menu lists every loaded kind in the server's order, "Note du jour" included.
    QCOMPARE(menuTexts(page->typeField()),
             (QStringList{QStringLiteral("Avant l'ouverture"), QString::fromUtf8("Après la fermeture"),
                          QString::fromUtf8("Dîner"), QStringLiteral("Pause"), QStringLiteral("Note du jour")}));
    screenshot(m_nav.get(), "caseNaPage-new.png");

    // Leaving at once asks.
    QTest::mouseClick(page->appBar()->backArrow(), Qt::LeftButton);
    // Even an untouched new form asks before leaving through the back arrow.
    OverlayDialog *dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")),
             QStringLiteral("Voulez-vous enregistrer avant de quitter?"));
    // "Ne pas enregistrer" closes with "cancel" and sends nothing: only the kinds request is
    // recorded.
    QVERIFY(clickButton(dialog, QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, PageResult(QStringLiteral("cancel")));
    QCOMPARE(m_responder->requests.size(), 1);
}

void TestSchedulePages::newSlotSavesItsKindsTimes()
{
    Closed closed;
    CaseNaPage *page = openNewSlot(&closed);
    QVERIFY(page);

    // After closing: "Heure fin" shows 23:59 and takes no tap.
    choose(page->typeField(), 1);
    QCOMPARE(page->typeField()->edit()->text(), QString::fromUtf8("Après la fermeture"));
    // Choosing the after-closing kind forces the end to 23:59, and the end field then opens no
    // picker when tapped.
    QCOMPARE(page->endField()->edit()->text(), QStringLiteral("23:59"));
    QTest::mouseClick(page->endField()->edit(), Qt::LeftButton);
    QCOMPARE(openDialog(m_nav.get()), nullptr);
    screenshot(m_nav.get(), "caseNaPage-afterClosing.png");

    // A pause from 09:00 to 10:15 with a note with accents.
    choose(page->typeField(), 3);
    QTest::mouseClick(page->startField()->edit(), Qt::LeftButton);
    {
        OverlayDialog *dialog = openDialog(m_nav.get());
        QVERIFY(dialog);
        // The start picker holds both a calendar and a time; both are set before "OK", giving
        // 2024-03-06 09:00.
        dialog->findChild<QCalendarWidget *>(QStringLiteral("schedulePickerCalendar"))->setSelectedDate(QDate(2024, 3, 6));
        dialog->findChild<QTimeEdit *>(QStringLiteral("schedulePickerTime"))->setTime(QTime(9, 0));
        QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    }
    QCOMPARE(page->startField()->edit()->text(), QStringLiteral("2024-03-06 09:00"));
    QTest::mouseClick(page->endField()->edit(), Qt::LeftButton);
    // The end picker only takes a time; the day stays the start's.
    pickTime(m_nav.get(), QTime(10, 15));
    QCOMPARE(page->endField()->edit()->text(), QStringLiteral("10:15"));
    page->noteEdit()->setFocus();
    // sendKeyEvent delivers the whole accented text in a single key event, and the note then reads
    // it back unchanged.
    QTest::sendKeyEvent(QTest::KeyAction::Click, page->noteEdit(), Qt::Key_unknown, QString::fromUtf8("Vétérinaire & co"),
                        Qt::NoModifier);
    QCOMPARE(page->noteEdit()->toPlainText(), QString::fromUtf8("Vétérinaire & co"));

    // The answer's body, "succes~812~…", is what the page closes with after the "saved~" prefix.
    m_responder->answer(QStringLiteral("updateCaseNA_V4.php"),
                        CannedAnswer{200, "text/html; charset=UTF-8", "succes~812~2024-03-06~9~10.25~7", 300});
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton); // a second press while the first is out
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = m_responder->requestsFor(QStringLiteral("updateCaseNA_V4.php"));
    // Two presses, one request: the second press, made while the first save is unanswered, sends
    // nothing.
    QCOMPARE(saves.size(), 1);
    // Hours go out as decimals: 09:00 gives 9.0 and 10:15 gives 10 + 15/60 = 10.25. idCaseHoraire
    // 0 marks the creation, and the note is percent-encoded UTF-8, so é becomes %C3%A9, a space
    // %20 and & %26.
    QCOMPARE(saves.first().rawBody,
             QByteArray("license=cle-123&idCaseHoraire=0&dateJour=2024-03-06&hreDebut=9.0&hreFin=10.25"
                        "&typeCaseHoraire=-7&idToiletteur=7&noteRDV=V%C3%A9t%C3%A9rinaire%20%26%20co"));
    // The result is "saved~" followed by the server's text verbatim.
    QCOMPARE(closed.result, PageResult(QStringLiteral("saved~succes~812~2024-03-06~9~10.25~7")));
}

void TestSchedulePages::endBeforeStartIsRefusedUnderHeureFin()
{
    Closed closed;
    CaseNaPage *page = openNewSlot(&closed);
    QVERIFY(page);
    QTest::mouseClick(page->endField()->edit(), Qt::LeftButton);
    // 13:00 ends before the 14:00 start.
    pickTime(m_nav.get(), QTime(13, 0));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // The save is refused with the message under "Heure fin"; no dialog is opened for it.
    QCOMPARE(page->endField()->error(), QString::fromUtf8("l'heure de fin précède l'heure de début"));
    screenshot(m_nav.get(), "caseNaPage-endBeforeStart.png");
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    // Once pending requests have settled, no save request has been recorded and the page is still
    // open.
    QVERIFY(m_responder->requestsFor(QStringLiteral("updateCaseNA_V4.php")).isEmpty());
    QVERIFY(!closed.closed);
}

void TestSchedulePages::storedSlotLeftUnchangedCloses()
{
    m_responder->answer(QStringLiteral("getTypeCaseNA.php"), CannedAnswer::json(kTypes));
    // A stored before-opening slot running from 0 to 8.5 hours.
    m_responder->answer(QStringLiteral("getCaseHoraireById.php"),
                        CannedAnswer::json(R"([{"idCaseHoraire":"55","typeCase":"-1","descFr":"Avant l'ouverture",)"
                                           R"("dateJour":"2024-03-05","hreDebut":"0","hreFin":"8.5","noteRDV":"Ouvre tard"}])"));
    Closed closed;
    auto *page = open(m_nav.get(), new CaseNaPage(QStringLiteral("55"), QStringLiteral("7"), kKey, QDateTime()),
                      &closed);
    QSignalSpy loaded(page, &CaseNaPage::loaded);
    QVERIFY(loaded.wait());
    QCOMPARE(m_responder->scripts(),
             (QStringList{QStringLiteral("getTypeCaseNA.php"), QStringLiteral("getCaseHoraireById.php")}));
    // The second request asks for the stored slot by its id.
    QCOMPARE(m_responder->requests.at(1).rawBody, QByteArray("license=cle-123&idCaseHoraire=55"));
    // An existing id turns the title into "Modif. non-dispo", trailing spaces included.
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Modif. non-dispo        "));
    // Both fields show 08:30, that is 8.5 hours; for this kind the start field shows the stored
    // hreFin rather than hreDebut.
    QCOMPARE(page->startField()->edit()->text(), QStringLiteral("2024-03-05 08:30"));
    QCOMPARE(page->endField()->edit()->text(), QStringLiteral("08:30"));
    QCOMPARE(page->noteEdit()->toPlainText(), QStringLiteral("Ouvre tard"));
    screenshot(m_nav.get(), "caseNaPage-stored.png");
    // Saving a form that was not changed sends nothing.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, PageResult(QStringLiteral("cancel")));
    // Two requests, both loads: the unchanged save sent nothing and closed with "cancel".
    QCOMPARE(m_responder->requests.size(), 2);
}

void TestSchedulePages::storedSlotSavesOverWhatIsStoredNow_data()
{
    QTest::addColumn<QByteArray>("storedNow"); // the slot's read before the save
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("button");       // the conflict question's answer, "" for none
    QTest::addColumn<QString>("told");         // the failure alert, "" for none
    QTest::addColumn<QByteArray>("sent");      // the save's body, "" for none
    // Builds the record the save reads again; only the end, the groomer and the note vary, every
    // other field equals the loaded record.
    const auto slot = [](const char *end, const char *groomer, const char *note) -> QByteArray {
        return QByteArray(R"([{"idCaseHoraire":"55","typeCase":"-3","descFr":"Dîner","dateJour":"2024-03-05",)"
                          R"("hreDebut":"14","hreFin":")")
            + end + R"(","idToiletteur":")" + groomer + R"(","noteRDV":")" + note + R"("}])";
    };
    // Shared head of every expected body; the stored start "14" goes out as "14.0".
    const QByteArray head = "license=cle-123&idCaseHoraire=55&dateJour=2024-03-05&hreDebut=14.0";
    // Only the note differs from what was loaded, so the body is the loaded slot with "ici" as its
    // note.
    QTest::newRow("unchanged elsewhere: as loaded") << slot("14.5", "7", "Note") << 200 << "" << ""
                                                    << head + "&hreFin=14.5&typeCaseHoraire=-3&idToiletteur=7&noteRDV=ici";
    // The other desk moved the end to 15 while this form left it alone, so their 15.0 is sent
    // along with this note.
    QTest::newRow("the end changed elsewhere: kept") << slot("15", "7", "Note") << 200 << "" << ""
                                                     << head + "&hreFin=15.0&typeCaseHoraire=-3&idToiletteur=7&noteRDV=ici";
    // The groomer changed elsewhere to 9 and is untouched here, so 9 is sent.
    QTest::newRow("moved to another groomer elsewhere: stays there")
        << slot("14.5", "9", "Note") << 200 << "" << ""
        << head + "&hreFin=14.5&typeCaseHoraire=-3&idToiletteur=9&noteRDV=ici";
    // Both sides changed the note, so the question is asked; kKeepMine sends "ici".
    QTest::newRow("the note changed both places: mine kept") << slot("14.5", "7", "ailleurs") << 200
                                                             << QString::fromUtf8(SaveRoad::kKeepMine) << ""
                                                             << head + "&hreFin=14.5&typeCaseHoraire=-3&idToiletteur=7&noteRDV=ici";
    // kTakeTheirs sends the other desk's "ailleurs".
    QTest::newRow("the note changed both places: theirs taken")
        << slot("14.5", "7", "ailleurs") << 200 << QString::fromUtf8(SaveRoad::kTakeTheirs) << ""
        << head + "&hreFin=14.5&typeCaseHoraire=-3&idToiletteur=7&noteRDV=ailleurs";
    // An empty reread means the slot is gone: the kGone alert is shown and nothing is sent.
    QTest::newRow("removed elsewhere: nothing sent") << QByteArray("[]") << 200 << "" << QString::fromUtf8(CaseNaModel::kGone)
                                                     << QByteArray();
    // Deleted from the calendar at the other desk: stored with status 99, gone all the same.
    QByteArray deleted = slot("14.5", "7", "Note");
    deleted.replace(R"("noteRDV")", R"("idStatut":"99","noteRDV")");
    QTest::newRow("deleted from the calendar elsewhere: nothing sent")
        << deleted << 200 << "" << QString::fromUtf8(CaseNaModel::kGone) << QByteArray();
    // A 500 answer with no record list fails the reread: kRereadFailedText is shown and nothing is
    // sent.
    QTest::newRow("read again without a record list: nothing sent")
        << QByteArray("erreur") << 500 << "" << QString::fromUtf8(SaveRoad::kRereadFailedText) << QByteArray();
}

void TestSchedulePages::storedSlotSavesOverWhatIsStoredNow()
{
    QFETCH(QByteArray, storedNow);
    QFETCH(int, status);
    QFETCH(QString, button);
    QFETCH(QString, told);
    QFETCH(QByteArray, sent);
    const QString read = QStringLiteral("getCaseHoraireById.php");
    const QString save = QStringLiteral("updateCaseNA_V4.php");
    m_responder->answer(QStringLiteral("getTypeCaseNA.php"), CannedAnswer::json(kTypes));
    m_responder->answer(read, CannedAnswer::json(R"([{"idCaseHoraire":"55","typeCase":"-3","descFr":"Dîner",)"
                                                 R"("dateJour":"2024-03-05","hreDebut":"14","hreFin":"14.5",)"
                                                 R"("idToiletteur":"7","noteRDV":"Note"}])"));
    // Registered ahead; it is used only by the rows that reach a send.
    m_responder->answer(save, CannedAnswer::text("succes~55~2024-03-05~14~14.5~7"));
    Closed closed;
    auto *page = open(m_nav.get(), new CaseNaPage(QStringLiteral("55"), QStringLiteral("7"), kKey, QDateTime()),
                      &closed);
    QSignalSpy loaded(page, &CaseNaPage::loaded);
    QVERIFY(loaded.wait());
    // Another desk writes the slot; this one types only a note.
    m_responder->answer(read, CannedAnswer::json(storedNow, status));
    page->noteEdit()->setFocus();
    // selectAll then typing replaces "Note" with "ici", the form's only edit.
    page->noteEdit()->selectAll();
    QTest::keyClicks(page->noteEdit(), QStringLiteral("ici"));
    QSignalSpy unknown(page, &Page::outcomeUnknown);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // The second read is the reread made at save time, with the same body as the load.
    QTRY_COMPARE(m_responder->requestsFor(read).size(), 2);
    QCOMPARE(m_responder->requestsFor(read).last().rawBody, QByteArray("license=cle-123&idCaseHoraire=55"));
    if (!button.isEmpty()) {
        QTRY_VERIFY(openDialog(m_nav.get()));
        OverlayDialog *question = openDialog(m_nav.get());
        // The message names the field label, then this form's value and the other desk's value.
        QCOMPARE(labelText(question, QStringLiteral("dialogMessage")),
                 QString::fromUtf8("Cette non-disponibilité a été modifiée ailleurs depuis son ouverture.\n\n"
                                   "Note RDV\nici : ici\nailleurs : ailleurs"));
        // The three answers, in this order.
        QCOMPARE(buttonTexts(question), (QStringList{QStringLiteral("Annuler"), QString::fromUtf8(SaveRoad::kKeepMine),
                                                     QString::fromUtf8(SaveRoad::kTakeTheirs)}));
        QVERIFY(m_responder->requestsFor(save).isEmpty()); // nothing goes before the answer
        QVERIFY(clickButton(question, button));
    }
    // Failure rows: an alert is on top, no save goes out even after pending requests settle, and
    // the page stays open with its edits.
    if (!told.isEmpty()) {
        QVERIFY(failureAlertOnTop(m_nav.get(), told));
        QVERIFY(serviceRequestsSettle());
        QVERIFY(m_responder->requestsFor(save).isEmpty());
        QVERIFY(!closed.closed);
        QCOMPARE(page->noteEdit()->toPlainText(), QStringLiteral("ici")); // the edits stay
        // A slot gone elsewhere has the calendar beneath asked again.
        QCOMPARE(unknown.count(), status == 200 ? 1 : 0);
        return;
    }
    // Success rows: exactly one save, with the body the row expects.
    QTRY_VERIFY(closed.closed);
    QCOMPARE(m_responder->requestsFor(save).size(), 1);
    QCOMPARE(m_responder->requestsFor(save).first().rawBody, sent);
}

void TestSchedulePages::templateSavesOverWhatIsStoredNow()
{
    // Loaded as "Semaine régulière" with Monday opening at 08:30; elsewhere it is
    // renamed and Monday opens at 10:00; here only Sunday becomes a day off.
    const QString read = QStringLiteral("getModeleHoraireById.php");
    // Both reads are made again at save time and get the answers swapped in below.
    const QString items = QStringLiteral("getModeleHoraireItem.php");
    m_responder->answer(read, CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière",)"
                                                 R"("idToiletteur":"11","prenomToiletteur":"Sophie"}])"));
    m_responder->answer(items, CannedAnswer::json(R"([{"jourSemaine":"1","typeCase":"-1","hreDebut":"0","hreFin":"8.5"}])"));
    Closed closed;
    ModeleHorairePage *page = openStoredTemplate(&closed);
    QSignalSpy loaded(page, &ModeleHorairePage::loaded);
    QVERIFY(loaded.wait());
    // Writing the loaded values does not count as an edit.
    QVERIFY(!page->model().isModified());
    // The other desk's version: renamed, moved to groomer 12, and Monday opening at 10.
    m_responder->answer(read, CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine d'été",)"
                                                 R"("idToiletteur":"12","prenomToiletteur":"Mélanie"}])"));
    m_responder->answer(items, CannedAnswer::json(R"([{"jourSemaine":"1","typeCase":"-1","hreDebut":"0","hreFin":"10"}])"));
    m_responder->answer(QStringLiteral("updateModeleHoraireSemaine.php"), CannedAnswer::text("succes"));
    // Box 0 is Sunday; ticking it is this form's only edit.
    QTest::mouseClick(page->dayOffBox(0), Qt::LeftButton);
    QVERIFY(page->model().isModified());
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // After the two loads come the reread of the record, the reread of the items, then the save,
    // in that order.
    QCOMPARE(m_responder->scripts().mid(2), (QStringList{read, items, QStringLiteral("updateModeleHoraireSemaine.php")}));
    // The body merges both sides: name and groomer 12 from the reread record, Monday's 10.0 from
    // the reread items, 9.0 and 18.0 from the salon hours, and Sunday's day off from this form.
    // The hour lists are joined by "; " (%3B%20), the day-off list by a bare ";" (%3B).
    QCOMPARE(m_responder->requestsFor(QStringLiteral("updateModeleHoraireSemaine.php")).first().rawBody,
             QByteArray("license=cle-123&idModeleHoraire=40&idToiletteur=12&nomModele=Semaine%20d%27%C3%A9t%C3%A9"
                        "&heuresOuv=9.0%3B%2010.0%3B%209.0%3B%209.0%3B%209.0%3B%209.0%3B%209.0"
                        "&heuresFerm=18.0%3B%2018.0%3B%2018.0%3B%2018.0%3B%2018.0%3B%2018.0%3B%2018.0"
                        "&conges=1%3B0%3B0%3B0%3B0%3B0%3B0"));
}

void TestSchedulePages::slotThatDidNotLoadTakesNoInput_data()
{
    QTest::addColumn<QString>("field"); // the picker field tapped
    QTest::newRow("Heure début") << QStringLiteral("heureDebut");
    QTest::newRow("Heure fin") << QStringLiteral("heureFin");
}

void TestSchedulePages::slotThatDidNotLoadTakesNoInput()
{
    QFETCH(QString, field);
    m_responder->answer(QStringLiteral("getTypeCaseNA.php"), CannedAnswer::json(kTypes));
    // The kinds load but the stored slot does not.
    m_responder->answer(QStringLiteral("getCaseHoraireById.php"), CannedAnswer::text("erreur", 500));
    Closed closed;
    auto *page = open(m_nav.get(), new CaseNaPage(QStringLiteral("55"), QStringLiteral("7"), kKey, QDateTime()),
                      &closed);
    QSignalSpy loaded(page, &CaseNaPage::loaded);
    // loaded fires after a failed load as well.
    QVERIFY(loaded.wait());
    auto *banner = page->findChild<LoadFailedBanner *>();
    QVERIFY(banner);
    QVERIFY(banner->isVisible());
    // A tap on a picker field opens nothing and writes nothing (no 2000-01-01).
    ScheduleField *tapped = field == QLatin1String("heureDebut") ? page->startField() : page->endField();
    // The tapped field is disabled, and a click on it opens no picker.
    QVERIFY(!tapped->edit()->isEnabled());
    QTest::mouseClick(tapped->edit(), Qt::LeftButton);
    QCOMPARE(openDialog(m_nav.get()), nullptr);
    // The start stays empty rather than showing a default date.
    QCOMPARE(page->startField()->edit()->text(), QString());
    QVERIFY(!page->typeField()->endButton()->isEnabled());
    QVERIFY(!page->noteEdit()->isEnabled());
    // Nothing is counted as edited on a page that did not load.
    QVERIFY(!page->model().isModified());
}

void TestSchedulePages::slotSaveAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("waitsForOk"); // a failure waits to be read
    // A refusal is a failure: it waits for "OK" as well.
    QTest::newRow("doublon") << QByteArray("doublon: une note existe") << QStringLiteral("doublon de téléphone")
                             << true;
    // The error toast joins "Erreur de sauvegarde" to the server's text with no separator in
    // between.
    QTest::newRow("error") << QByteArray("erreur: heures invalides")
                           << QStringLiteral("Erreur de sauvegardeerreur: heures invalides") << true;
}

void TestSchedulePages::slotSaveAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, toast);
    QFETCH(bool, waitsForOk);
    // Registered before opening; the new slot is saved as opened, with no edit.
    m_responder->answer(QStringLiteral("updateCaseNA_V4.php"), CannedAnswer::text(answer));
    Closed closed;
    CaseNaPage *page = openNewSlot(&closed);
    QVERIFY(page);
    // Records only the toasts shown from here on.
    ToastRecorder toasts;
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QString why;
    // Waits for the message; with waitsForOk it must be a dialog that is closed by "OK". why
    // carries the reason when it fails.
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav.get(), toast, waitsForOk, &why), qPrintable(why));
    // A message that waits for "OK" is not also shown as a toast, so no toast comes before the
    // test's own marker toast.
    QCOMPARE(toasts.textsBeforeTestToast(), waitsForOk ? QStringList() : QStringList{toast});
    // After the failure the page stays open, uncovered, with its start unchanged.
    QVERIFY(!closed.closed);
    QVERIFY(!page->overlay()->isActive());
    QCOMPARE(page->startField()->edit()->text(), QStringLiteral("2024-03-05 14:00"));
}

void TestSchedulePages::slotOfUnknownOutcomeIsLookedForFirst_data()
{
    QTest::addColumn<QByteArray>("day"); // the groomer's day as the calendar reads it
    QTest::addColumn<QString>("found");  // the slot taken, "" for none

    // The dinner sent, 14:00 to 14:30 for groomer 7, beside a pause at that hour.
    const QByteArray pause = R"({"idCaseHoraire":"811","typeCase":"-7","dateJour":"2024-03-05","hreDebut":"14",)"
                             R"("hreFin":"14.5","idToiletteur":"7","noteRDV":""})";
    // The dinner stored with the start written "14.0", not "14".
    const QByteArray dinner = R"({"idCaseHoraire":"813","typeCase":"-3","dateJour":"2024-03-05","hreDebut":"14.0",)"
                              R"("hreFin":"14.5","idToiletteur":"7","noteRDV":""})";
    // The dinner is taken even though its start text differs from the one sent, and the pause at
    // the same hour is not.
    QTest::newRow("made: taken, then updated") << "[" + pause + "," + dinner + "]" << "813";
    // Only the pause matches the hour, so nothing is taken.
    QTest::newRow("not made: one creation") << "[" + pause + "]" << "";
}

void TestSchedulePages::slotOfUnknownOutcomeIsLookedForFirst()
{
    QFETCH(QByteArray, day);
    QFETCH(QString, found);
    const QString save = QStringLiteral("updateCaseNA_V4.php");
    const QString lookup = QStringLiteral("getCaseHoraireByToiletteurV9.php");
    Closed closed;
    // openNewSlot answered the groomer's day with "[]"; that answer serves the read made before
    // the first send.
    CaseNaPage *page = openNewSlot(&closed);
    QVERIFY(page);
    // The first save runs with the responder switched by useAsService(1) and answered with nothing
    // readable; the default service is set back before the second press.
    m_responder->useAsService(1);
    m_responder->answer(save, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    QSignalSpy unknown(page, &Page::outcomeUnknown);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // The opener is told the slot's day and groomer, as a saved result names them.
    QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, 10000);
    // Shaped like a saved result, "saved~succes~812~2024-03-06~9~10.25~7": here the status, start
    // and end are empty, the id is 0, and the date and groomer 7 are those of the slot sent.
    QCOMPARE(unknown.first().first().toString(), QStringLiteral("saved~~0~2024-03-05~~~7"));
    QTRY_COMPARE(failureAlertTexts(m_nav.get()), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    // "OK" dismisses the unknown-outcome alert before the second press.
    QVERIFY(clickButton(openDialog(m_nav.get()), QStringLiteral("OK")));
    m_responder->useAsService();
    m_responder->answer(save, CannedAnswer::text("succes~813~2024-03-05~14~14.5~7"));
    m_responder->answer(lookup, CannedAnswer::json(day));

    // The second press looks for the slot before sending anything.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // Read once before the first send, once after its unknown outcome.
    QTRY_COMPARE(m_responder->requestsFor(lookup).size(), 2);
    // The lookup asks for groomer 7's one day, 2024-03-05 to 2024-03-05.
    QCOMPARE(m_responder->requestsFor(lookup).last().fields,
             (FormFields{{"license", kKey}, {"idToiletteur", "7"}, {"dateDebut", "2024-03-05"}, {"dateFin", "2024-03-05"}}));
    QTRY_VERIFY(openDialog(m_nav.get()));
    OverlayDialog *dialog = openDialog(m_nav.get());
    QTRY_VERIFY(shownOnTop(dialog));
    // While the dialog waits, only the first, unanswered save has been sent.
    QCOMPARE(m_responder->requestsFor(save).size(), 1);
    if (found.isEmpty()) {
        // Not there yet, though it may still land: sent again only when the user says so.
        QCOMPARE(labelText(dialog, QStringLiteral("dialogMessage")), QString::fromUtf8(SaveRoad::kNotFoundQuestion));
        QVERIFY(clickButton(dialog, QString::fromUtf8(SaveRoad::kSendAgain)));
        QTRY_VERIFY(closed.closed);
        QCOMPARE(m_responder->requestsFor(save).size(), 2);
        QCOMPARE(m_responder->requestsFor(save).last().field(QStringLiteral("idCaseHoraire")), QStringLiteral("0"));
        return;
    }
    // The slot is found: the alert says so, and the page turns into the edit of that slot.
    QCOMPARE(failureAlertTexts(m_nav.get()), QStringList{QString::fromUtf8(SaveRoad::kCreationFoundText)});
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Modif. non-dispo        "));
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    // The slot found holds the form: a note typed now goes out as its update.
    page->noteEdit()->setFocus();
    // Typed into the note the page keeps, empty for this new slot.
    QTest::keyClicks(page->noteEdit(), QStringLiteral("plus tard"));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // The update carries the id found and the new note; no third lookup is made for it.
    QCOMPARE(m_responder->requestsFor(save).size(), 2);
    QCOMPARE(m_responder->requestsFor(save).last().field(QStringLiteral("idCaseHoraire")), found);
    QCOMPARE(m_responder->requestsFor(save).last().field(QStringLiteral("noteRDV")), QStringLiteral("plus tard"));
    QCOMPARE(m_responder->requestsFor(lookup).size(), 2);
}

void TestSchedulePages::templateEditorLoadsAndSaves()
{
    m_responder->answer(QStringLiteral("getModeleHoraireById.php"),
                        CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière",)"
                                           R"("idToiletteur":"12","prenomToiletteur":"Mélanie"}])"));
    // Day 1's before-opening item ends at 8.5 (opening 08:30) and its after-closing item starts at
    // 17.5 (closing 17:30); day 0's only item is kind -5; day 6's after-closing item starts at
    // 25.5, which shows as 01:30 (25.5 − 24 = 1.5 hours).
    m_responder->answer(QStringLiteral("getModeleHoraireItem.php"),
                        CannedAnswer::json(R"([{"jourSemaine":"1","typeCase":"-1","hreDebut":"0","hreFin":"8.5"},)"
                                           R"({"jourSemaine":"1","typeCase":"-2","hreDebut":"17.5","hreFin":"24"},)"
                                           R"({"jourSemaine":"0","typeCase":"-5","hreDebut":"9","hreFin":"17"},)"
                                           R"({"jourSemaine":"6","typeCase":"-2","hreDebut":"25.5","hreFin":"26"}])"));
    Closed closed;
    ModeleHorairePage *page = openStoredTemplate(&closed);
    QVERIFY(page->overlay()->isActive()); // the form waits for the stored template
    QSignalSpy loaded(page, &ModeleHorairePage::loaded);
    QVERIFY(loaded.wait());
    QVERIFY(!page->overlay()->isActive());
    // The record and the items are asked for with the same body, record first.
    QCOMPARE(m_responder->requests.at(0).rawBody, QByteArray("license=cle-123&idModeleHoraire=40"));
    QCOMPARE(m_responder->requests.at(1).rawBody, QByteArray("license=cle-123&idModeleHoraire=40"));
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Horaire"));
    QCOMPARE(page->descriptionEdit()->text(), QString::fromUtf8("Semaine régulière"));
    QCOMPARE(page->groomerField()->edit()->text(), QString::fromUtf8("Mélanie"));
    // The end button's tooltip is "Liste des employés".
    QCOMPARE(page->groomerField()->endButton()->toolTip(), QString::fromUtf8("Liste des employés"));
    QCOMPARE(page->openingField(1)->edit()->text(), QStringLiteral("08:30"));
    QCOMPARE(page->closingField(1)->edit()->text(), QStringLiteral("17:30"));
    // Day 2 has no item, so it shows the salon's 09:00.
    QCOMPARE(page->openingField(2)->edit()->text(), QStringLiteral("09:00"));
    QCOMPARE(page->closingField(6)->edit()->text(), QStringLiteral("01:30"));
    // Day 0, with its kind -5 item, loads as a day off; day 1 does not.
    QVERIFY(page->dayOffBox(0)->isChecked());
    QVERIFY(!page->dayOffBox(1)->isChecked());
    QCOMPARE(page->dayOffBox(0)->text(), QString::fromUtf8("Congé"));
    screenshot(m_nav.get(), "modeleHorairePage.png");

    // The user: Tous, Saturday 08:20 to 12:00, Sunday a working day, a new name.
    choose(page->groomerField(), 3);
    QCOMPARE(page->groomerField()->edit()->text(), QStringLiteral("Tous"));
    // Saturday opens at 08:20 and closes at 12:00, replacing the loaded 01:30.
    QTest::mouseClick(page->openingField(6)->edit(), Qt::LeftButton);
    pickTime(m_nav.get(), QTime(8, 20));
    QTest::mouseClick(page->closingField(6)->edit(), Qt::LeftButton);
    pickTime(m_nav.get(), QTime(12, 0));
    // Unticks Sunday's day off.
    QTest::mouseClick(page->dayOffBox(0), Qt::LeftButton);
    // selectAll then typing replaces the loaded name with "Hiver".
    page->descriptionEdit()->selectAll();
    QTest::keyClicks(page->descriptionEdit(), QStringLiteral("Hiver"));
    // The server's "succes~40" does not appear in the result, which is plain "saved".
    m_responder->answer(QStringLiteral("updateModeleHoraireSemaine.php"), CannedAnswer::text("succes~40"));
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, PageResult(QStringLiteral("saved")));
    const QList<RecordedRequest> saves = m_responder->requestsFor(QStringLiteral("updateModeleHoraireSemaine.php"));
    QCOMPARE(saves.size(), 1);
    // "Tous" goes out as -1. Days run from index 0 to 6: Monday keeps 8.5 and 17.5 from the load,
    // Saturday's 08:20 becomes 8 + 20/60 = 8.333333333333334 and 12:00 becomes 12.0, the other
    // days keep 9.0 and 18.0, and every day off is 0.
    QCOMPARE(saves.first().rawBody,
             QByteArray("license=cle-123&idModeleHoraire=40&idToiletteur=-1&nomModele=Hiver"
                        "&heuresOuv=9.0%3B%208.5%3B%209.0%3B%209.0%3B%209.0%3B%209.0%3B%208.333333333333334"
                        "&heuresFerm=18.0%3B%2017.5%3B%2018.0%3B%2018.0%3B%2018.0%3B%2018.0%3B%2012.0"
                        "&conges=0%3B0%3B0%3B0%3B0%3B0%3B0"));
}

void TestSchedulePages::templateEditorDuplicateStaysOpen()
{
    ParamAppInfo params;
    params.hreOuverture = QStringLiteral("09:00");
    params.hreFermeture = QStringLiteral("17:30");
    // Every save of the template is answered "doublon".
    m_responder->answer(QStringLiteral("updateModeleHoraireSemaine.php"), CannedAnswer::text("doublon"));
    // The templates, where a creation first notes those that look like it.
    m_responder->answer(QStringLiteral("searchModeleHoraire.php"), CannedAnswer::json("[]"));
    Closed closed;
    auto *page = open(m_nav.get(), new ModeleHorairePage(kKey, kIds, kNames, QStringLiteral("Julien"),
                                                         QStringLiteral("0"), params, QStringLiteral("13")),
                      &closed);
    // A new template, id "0", loads nothing: no overlay and no request before the save.
    QVERIFY(!page->overlay()->isActive());
    QVERIFY(m_responder->requests.isEmpty()); // a new template loads nothing
    // Day 3 takes the salon's 09:00.
    QCOMPARE(page->openingField(3)->edit()->text(), QStringLiteral("09:00"));
    ToastRecorder toasts;
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // A refusal waits for "OK".
    QString why;
    // The refusal is shown as "doublon Descriptif Horaire" and waits for "OK".
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav.get(), QStringLiteral("doublon Descriptif Horaire"), true, &why),
             qPrintable(why));
    QCOMPARE(toasts.textsBeforeTestToast(), QStringList());
    QVERIFY(!closed.closed);
    const QList<RecordedRequest> saves = m_responder->requestsFor(QStringLiteral("updateModeleHoraireSemaine.php"));
    QCOMPARE(saves.size(), 1);
    // The groomer id passed to the page, "13", is the one sent.
    QCOMPARE(saves.first().field(QStringLiteral("idToiletteur")), QStringLiteral("13"));
    // The back arrow closes at once, without a result.
    QTest::mouseClick(page->appBar()->backArrow(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // Closed without a value, not with "cancel".
    QCOMPARE(closed.result, PageResult());
}

void TestSchedulePages::templateEditorBackAsksNothing_data()
{
    QTest::addColumn<TemplateBack>("back");
    QTest::addColumn<TemplateChange>("change");
    QTest::newRow("description typed, back arrow") << TemplateBack::Arrow << TemplateChange::Description;
    QTest::newRow("description typed, Escape") << TemplateBack::Escape << TemplateChange::Description;
    QTest::newRow("a day off ticked, back arrow") << TemplateBack::Arrow << TemplateChange::DayOff;
    QTest::newRow("a day off ticked, Escape") << TemplateBack::Escape << TemplateChange::DayOff;
}

void TestSchedulePages::templateEditorBackAsksNothing()
{
    // The edits are the program's ways out's to ask about: the editor's own
    // back closes it at once, with no value, as an unchanged one.
    QFETCH(TemplateBack, back);
    QFETCH(TemplateChange, change);
    ParamAppInfo params;
    params.hreOuverture = QStringLiteral("09:00");
    params.hreFermeture = QStringLiteral("17:30");
    Closed closed;
    auto *page = open(m_nav.get(), new ModeleHorairePage(kKey, kIds, kNames, QStringLiteral("Julien"),
                                                         QStringLiteral("0"), params, QStringLiteral("13")),
                      &closed);
    if (change == TemplateChange::DayOff) {
        // Ticking box 4 sets day 4's day off in the model.
        QTest::mouseClick(page->dayOffBox(4), Qt::LeftButton);
        QVERIFY(page->model().days()[4].dayOff);
    } else {
        page->descriptionEdit()->setFocus();
        QTest::keyClicks(page->descriptionEdit(), QStringLiteral("Hiver"));
    }
    QVERIFY(page->model().isModified());
    if (back == TemplateBack::Escape) {
        // A key press reaches the page only in an active window; it goes to the focused widget, or
        // to the page when nothing has focus.
        m_nav->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : page, Qt::Key_Escape);
    } else {
        QTest::mouseClick(page->appBar()->backArrow(), Qt::LeftButton);
    }
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, PageResult());
    // No question is shown, the navigator is back to its root, and no request has been made, not
    // even the lookup a save would make.
    QCOMPARE(openDialog(m_nav.get()), nullptr);
    QCOMPARE(m_nav->depth(), 1);
    QVERIFY(m_responder->requests.isEmpty());
}

void TestSchedulePages::templateOfUnknownOutcomeIsLookedForFirst()
{
    // A new template for Julien (13) saved without an answer: the opener is told,
    // and the second press finds the template made among the templates.
    const QString save = QStringLiteral("updateModeleHoraireSemaine.php");
    const QString lookup = QStringLiteral("searchModeleHoraire.php");
    ParamAppInfo params;
    params.hreOuverture = QStringLiteral("09:00");
    params.hreFermeture = QStringLiteral("17:30");
    // The first save runs with the responder switched by useAsService(1) and answered with nothing
    // readable.
    m_responder->useAsService(1);
    m_responder->answer(save, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    // Answers the lookup made before the first send.
    m_responder->answer(lookup, CannedAnswer::json("[]"));
    Closed closed;
    auto *page = open(m_nav.get(), new ModeleHorairePage(kKey, kIds, kNames, QStringLiteral("Julien"),
                                                         QStringLiteral("0"), params, QStringLiteral("13")),
                      &closed);
    QSignalSpy unknown(page, &Page::outcomeUnknown);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, 10000);
    // For a template the opener is told a plain "saved".
    QCOMPARE(unknown.first().first().toString(), QStringLiteral("saved"));
    QTRY_COMPARE(failureAlertTexts(m_nav.get()), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    QVERIFY(clickButton(openDialog(m_nav.get()), QStringLiteral("OK")));
    m_responder->useAsService();
    m_responder->answer(save, CannedAnswer::text("succes"));
    // The name the page sent with the first save, so the lookup's answer carries that same name.
    const QString name = m_responder->requestsFor(save).first().field(QStringLiteral("nomModele"));
    // Sophie's template of that name, then Julien's.
    m_responder->answer(lookup, CannedAnswer::json(QStringLiteral(R"([{"idModeleHoraire":"41","nomModele":"%1","idToiletteur":"11"},)"
                                                                  R"({"idModeleHoraire":"42","nomModele":"%1","idToiletteur":"13"}])")
                                                       .arg(name)
                                                       .toUtf8()));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialog(m_nav.get()));
    OverlayDialog *alert = openDialog(m_nav.get());
    QCOMPARE(failureAlertTexts(m_nav.get()), QStringList{QString::fromUtf8(SaveRoad::kCreationFoundText)});
    QTRY_VERIFY(shownOnTop(alert));
    // Read once before the first send, once after its unknown outcome.
    QCOMPARE(m_responder->requestsFor(lookup).size(), 2);
    // The lookup asks with an empty search.
    QCOMPARE(m_responder->requestsFor(lookup).last().fields, (FormFields{{"license", kKey}, {"search", ""}}));
    // The save is still not sent again while the alert waits.
    QCOMPARE(m_responder->requestsFor(save).size(), 1);
    QVERIFY(clickButton(alert, QStringLiteral("OK")));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(m_responder->requestsFor(save).size(), 2);
    // The update goes to 42, Julien's template, and not to 41 of groomer 11, which has the same
    // name.
    QCOMPARE(m_responder->requestsFor(save).last().field(QStringLiteral("idModeleHoraire")), QStringLiteral("42"));
}

void TestSchedulePages::templateEditorReloadsAfterAFailedLoad_data()
{
    QTest::addColumn<QString>("failing"); // the script whose answer fails
    QTest::newRow("the record") << "getModeleHoraireById.php";
    QTest::newRow("the items") << "getModeleHoraireItem.php";
}

void TestSchedulePages::templateEditorReloadsAfterAFailedLoad()
{
    QFETCH(QString, failing);
    const CannedAnswer record = CannedAnswer::json(
        R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière","idToiletteur":"12","prenomToiletteur":"Mélanie"}])");
    const CannedAnswer items = CannedAnswer::json(R"([{"jourSemaine":"1","typeCase":"-1","hreDebut":"0","hreFin":"8.5"}])");
    m_responder->answer(QStringLiteral("getModeleHoraireById.php"), record);
    m_responder->answer(QStringLiteral("getModeleHoraireItem.php"), items);
    // Only the first request to the failing script gets the 500 answer; later ones get the regular
    // answers registered above.
    m_responder->answerOnce(failing, CannedAnswer::text("erreur", 500));
    Closed closed;
    ModeleHorairePage *page = openStoredTemplate(&closed);
    // Hidden while the load is still out.
    QVERIFY(!page->loadFailedBanner()->isVisible());
    QSignalSpy loaded(page, &ModeleHorairePage::loaded);
    // loaded fires after the failure as well.
    QVERIFY(loaded.wait());
    // The banner says so and offers to ask again; the form is not covered.
    QVERIFY(page->loadFailedBanner()->isVisible());
    QCOMPARE(page->loadFailedBanner()->textLabel()->text(), QString::fromUtf8("L'horaire n'a pas pu être chargé."));
    QCOMPARE(page->loadFailedBanner()->reloadButton()->text(), QStringLiteral("RECHARGER"));
    // The failure leaves the form uncovered.
    QVERIFY(!page->overlay()->isActive());
    screenshot(m_nav.get(), "modeleHorairePage-failed.png");
    ToastRecorder toasts;
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // Said in an alert that waits for "OK".
    QCOMPARE(failureAlertTexts(page), QStringList{QString::fromUtf8("L'horaire n'a pas pu être chargé : il n'est pas enregistré.")});
    // No toast at all is shown for it.
    QCOMPARE(toasts.texts, QStringList{});
    QVERIFY(clickButton(openDialog(page), QStringLiteral("OK")));
    QVERIFY(m_responder->requestsFor(QStringLiteral("updateModeleHoraireSemaine.php")).isEmpty());

    // "RECHARGER" asks again, both loads in turn.
    const int asked = m_responder->requests.size();
    QTest::mouseClick(page->loadFailedBanner()->reloadButton(), Qt::LeftButton);
    // The click hides the banner and covers the form at once, before any answer arrives.
    QVERIFY(!page->loadFailedBanner()->isVisible());
    QVERIFY(page->overlay()->isActive());
    QVERIFY(loaded.wait());
    // The reload asks for the record and then the items.
    QCOMPARE(m_responder->scripts().mid(asked),
             (QStringList{QStringLiteral("getModeleHoraireById.php"), QStringLiteral("getModeleHoraireItem.php")}));
    QVERIFY(!page->loadFailedBanner()->isVisible());
    QVERIFY(!page->overlay()->isActive());
    QCOMPARE(page->descriptionEdit()->text(), QString::fromUtf8("Semaine régulière"));
    QCOMPARE(page->groomerField()->edit()->text(), QString::fromUtf8("Mélanie"));
    QCOMPARE(page->openingField(1)->edit()->text(), QStringLiteral("08:30"));
    // What the loads wrote is no edit: the program's ways out have nothing to ask.
    QVERIFY(!page->model().isModified());
    QVERIFY(!page->guard()->isModified());
    m_responder->answer(QStringLiteral("updateModeleHoraireSemaine.php"), CannedAnswer::text("succes~40"));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, PageResult(QStringLiteral("saved")));
    const QList<RecordedRequest> saves = m_responder->requestsFor(QStringLiteral("updateModeleHoraireSemaine.php"));
    QCOMPARE(saves.size(), 1);
    // The groomer comes from the reloaded record, 12.
    QCOMPARE(saves.first().field(QStringLiteral("idToiletteur")), QStringLiteral("12"));
}

void TestSchedulePages::applicationSendsOneRequestPerPress()
{
    // The second template bears the same name as the removal entry.
    m_responder->answer(QStringLiteral("getModeleHoraire.php"),
                        CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière"},)"
                                           R"({"idModeleHoraire":"41","nomModele":"Supression cases grises"}])"));
    Closed closed;
    HorairePage *page = openApplication(&closed);
    QVERIFY(page);
    QCOMPARE(m_responder->requests.first().rawBody, QByteArray("license=cle-123"));
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Horaire"));
    QCOMPARE(page->templateField()->edit()->placeholderText(), QString::fromUtf8("Sélectionnez un modèle"));
    QCOMPARE(page->groomerField()->edit()->text(), QString::fromUtf8("Mélanie"));
    QCOMPARE(page->startField()->edit()->text(), QStringLiteral("2020-03-06"));
    QCOMPARE(page->endField()->edit()->text(), QStringLiteral("2020-03-06"));
    // Loaded templates come first; the one sharing the removal entry's name is suffixed with its
    // id, "#41", and the removal entry itself comes last.
    QCOMPARE(menuTexts(page->templateField()),
             (QStringList{QString::fromUtf8("Semaine régulière"), QStringLiteral("Supression cases grises #41"),
                          QStringLiteral("Supression cases grises")}));

    // A save with no template is refused under the field.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // Saving without a template is refused with "champ obligatoire" under the field.
    QCOMPARE(page->templateField()->error(), QStringLiteral("champ obligatoire"));
    screenshot(m_nav.get(), "horairePage-required.png");

    // The template named like the removal, over the spring change of 2020.
    choose(page->templateField(), 1);
    QTest::mouseClick(page->endField()->edit(), Qt::LeftButton);
    // The end field's picker is headed "Date fin".
    QCOMPARE(labelText(openDialog(m_nav.get()), QStringLiteral("schedulePickerHeading")), QStringLiteral("Date fin"));
    screenshot(m_nav.get(), "horairePage-datePicker.png");
    pickDate(m_nav.get(), QDate(2020, 3, 9));
    QCOMPARE(page->endField()->edit()->text(), QStringLiteral("2020-03-09"));
    // Choosing a template clears the required-field error.
    QVERIFY(page->templateField()->error().isEmpty());
    screenshot(m_nav.get(), "horairePage.png");

    m_responder->answer(QStringLiteral("insertCaseNaFromModele.php"),
                        CannedAnswer{200, "text/html; charset=UTF-8", "succes", 300});
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // The first press covers the form; the second, made while the first is out, sends nothing
    // more.
    QVERIFY(page->overlay()->isActive());
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, PageResult(QStringLiteral("saved")));
    const QList<RecordedRequest> applies = m_responder->requestsFor(QStringLiteral("insertCaseNaFromModele.php"));
    QCOMPARE(applies.size(), 1);
    // Every day from 06 to 09 March inclusive is listed, four dates, each one followed by ";"
    // (%3B), the last included; idToiletteur is Mélanie's 12.
    QCOMPARE(applies.first().rawBody,
             QByteArray("license=cle-123&idModeleHoraire=41"
                        "&dates=2020-03-06%3B2020-03-07%3B2020-03-08%3B2020-03-09%3B&idToiletteur=12"));
}

void TestSchedulePages::applicationOfUnknownOutcomeTellsTheOpener()
{
    m_responder->answer(QStringLiteral("getModeleHoraire.php"),
                        CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière"}])"));
    Closed closed;
    HorairePage *page = openApplication(&closed);
    QVERIFY(page);
    // Position 0 is the only template, 40.
    choose(page->templateField(), 0);
    m_responder->answer(QStringLiteral("insertCaseNaFromModele.php"),
                        CannedAnswer::withoutReadableAnswer(QStringLiteral("cut")));
    QSignalSpy unknown(page, &Page::outcomeUnknown);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // The calendar beneath is asked again; the editor stays with its alert.
    QTRY_COMPARE(unknown.count(), 1);
    // The opener is told a plain "saved" and the page stays open under its alert.
    QCOMPARE(unknown.first().first().toString(), QStringLiteral("saved"));
    QTRY_COMPARE(failureAlertTexts(m_nav.get()), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    QVERIFY(!closed.closed);
}

void TestSchedulePages::applicationRemovesARange()
{
    m_responder->answer(QStringLiteral("getModeleHoraire.php"),
                        CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière"}])"));
    // The removal is answered "doublon".
    m_responder->answer(QStringLiteral("deleteCaseNaByDates.php"), CannedAnswer::text("doublon"));
    Closed closed;
    auto *page = open(m_nav.get(), new HorairePage(kKey, kIds, kNames, QStringLiteral("Sophie"),
                                                   QDateTime(QDate(2024, 3, 5), QTime(10, 0)), ParamAppInfo(),
                                                   QStringLiteral("11")),
                      &closed);
    QSignalSpy loaded(page, &HorairePage::templatesLoaded);
    QVERIFY(loaded.wait());
    // With one template loaded, position 1 is the removal entry; groomer position 3 is "Tous".
    choose(page->templateField(), 1);
    choose(page->groomerField(), 3);
    // Both pickers open on the end date; a start after the end moves the end.
    QTest::mouseClick(page->startField()->edit(), Qt::LeftButton);
    // The start picker opens on 2024-03-05, the day both fields start on.
    QCOMPARE(openDialog(m_nav.get())->findChild<QCalendarWidget *>()->selectedDate(), QDate(2024, 3, 5));
    // A start of 12 March falls after the 5 March end, so the end moves to 12 March too.
    pickDate(m_nav.get(), QDate(2024, 3, 12));
    QCOMPARE(page->endField()->edit()->text(), QStringLiteral("2024-03-12"));
    QTest::mouseClick(page->startField()->edit(), Qt::LeftButton);
    // A start of 11 March stays before the end, which remains 12 March.
    pickDate(m_nav.get(), QDate(2024, 3, 11));
    ToastRecorder toasts;
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // A refusal waits for "OK".
    QString why;
    // The refusal is shown as "doublon de téléphone" and waits for "OK", with no toast before it.
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav.get(), QStringLiteral("doublon de téléphone"), true, &why), qPrintable(why));
    QCOMPARE(toasts.textsBeforeTestToast(), QStringList());
    QVERIFY(!closed.closed);
    // The removal sends the range chosen and "Tous" as 1001.
    QCOMPARE(m_responder->requestsFor(QStringLiteral("deleteCaseNaByDates.php")).first().rawBody,
             QByteArray("license=cle-123&dateDeb=2024-03-11&dateFin=2024-03-12&idToiletteur=1001"));
}

void TestSchedulePages::applicationReloadsAfterAFailedTemplateLoad_data()
{
    QTest::addColumn<QByteArray>("body"); // the templates' answer, no list of records
    QTest::addColumn<int>("status");
    // A 500 error page and a 200 plain text both lack a record list, and both count as a failed
    // load.
    QTest::newRow("an error page") << QByteArray("<html>erreur</html>") << 500;
    QTest::newRow("a text") << QByteArray("erreur: licence") << 200;
}

void TestSchedulePages::applicationReloadsAfterAFailedTemplateLoad()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    m_responder->answer(QStringLiteral("getModeleHoraire.php"),
                        CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière"}])"));
    // Overrides the regular answer for the first request only; the reload gets the template list.
    m_responder->answerOnce(QStringLiteral("getModeleHoraire.php"), CannedAnswer::text(body, status));
    Closed closed;
    auto *page = open(m_nav.get(), new HorairePage(kKey, kIds, kNames, QStringLiteral("Sophie"),
                                                   QDateTime(QDate(2024, 3, 5), QTime(10, 0)), ParamAppInfo(),
                                                   QStringLiteral("11")),
                      &closed);
    QVERIFY(!page->loadFailedBanner()->isVisible());
    QSignalSpy loaded(page, &HorairePage::templatesLoaded);
    QVERIFY(loaded.wait());
    // The menu is empty and the screen says why, with a button that asks again.
    QVERIFY(menuTexts(page->templateField()).isEmpty());
    QVERIFY(page->loadFailedBanner()->isVisible());
    QCOMPARE(page->loadFailedBanner()->textLabel()->text(),
             QString::fromUtf8("Les modèles d'horaire n'ont pas pu être chargés."));
    QCOMPARE(page->loadFailedBanner()->reloadButton()->text(), QStringLiteral("RECHARGER"));
    QVERIFY(!page->overlay()->isActive());
    screenshot(m_nav.get(), "horairePage-failed.png");
    // Nothing of the form takes input meanwhile: no picker, no menu.
    QVERIFY(!page->startField()->edit()->isEnabled());
    QVERIFY(!page->groomerField()->endButton()->isEnabled());
    QTest::mouseClick(page->startField()->edit(), Qt::LeftButton);
    QCOMPARE(openDialog(m_nav.get()), nullptr);

    // The click hides the banner at once; the reload then brings the template plus the removal
    // entry.
    QTest::mouseClick(page->loadFailedBanner()->reloadButton(), Qt::LeftButton);
    QVERIFY(!page->loadFailedBanner()->isVisible());
    QVERIFY(loaded.wait());
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getModeleHoraire.php")).size(), 2);
    QVERIFY(!page->loadFailedBanner()->isVisible());
    QCOMPARE(menuTexts(page->templateField()),
             (QStringList{QString::fromUtf8("Semaine régulière"), QStringLiteral("Supression cases grises")}));
    m_responder->answer(QStringLiteral("insertCaseNaFromModele.php"), CannedAnswer::text("succes"));
    // Position 0 is template 40, the one sent.
    choose(page->templateField(), 0);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(m_responder->requestsFor(QStringLiteral("insertCaseNaFromModele.php")).first().field(
                 QStringLiteral("idModeleHoraire")),
             QStringLiteral("40"));
}

// QTEST_MAIN supplies main and runs the slots in their declared order; the .moc include after it
// builds the meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestSchedulePages)
#include "tst_schedulePages.moc"

/*
 * Tests the guard that stands between an editor page and the navigator's back action, and the save
 * gate. Each test pushes one or two editors onto a shown navigator and leaves them by Escape or by
 * calling onLeavePage, as a page's back arrow would. When the guard reads an unchanged form, the
 * page closes at once and no dialog opens. When its modified reader returns true, a three-button
 * question opens instead. In the question, "Ne pas enregistrer" closes the page, "ENREGISTRER"
 * runs the save callback and leaves the page open, and Escape closes only the question.
 */
#include "app/saveGate.h"
#include "app/unsavedChangesGuard.h"
#include "widgets/navigation.h"
#include "screenFixture.h"

#include <QApplication>
#include <QTest>

using namespace ScreenFixture;
Q_DECLARE_METATYPE(EditorKind)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// An editor page with nothing but its guard; counts the saves asked for.
struct Editor
{
    Page *page = nullptr;
    UnsavedChangesGuard *guard = nullptr;
    // Counts the calls of the save callback the guard was built with; stays 0 unless the user
    // answers "ENREGISTRER".
    int saves = 0;
    // Set only by the navigator's close callback, so it stays false for as long as the page is on
    // the stack.
    bool closed = false;
    // The result the page closed with; it stays empty until then, so the checks read it only after
    // closed is true.
    std::optional<QString> result;
};

// The editor is captured by pointer in both lambdas, so the guard's save and the navigator's close
// update the same fields the test later reads.
Editor *pushEditor(Navigator *nav, EditorKind kind)
{
    auto *editor = new Editor;
    editor->page = new Page;
    editor->guard = new UnsavedChangesGuard(editor->page, kind, [editor] { ++editor->saves; });
    nav->push(editor->page, [editor](const PageResult &result) {
        editor->closed = true;
        editor->result = result;
    });
    return editor;
}

// Escape as the user presses it, in the active window's focused widget.
void pressEscape(Navigator *nav)
{
    // The window must be active for QApplication::focusWidget to return a widget; when nothing has
    // focus, the key goes to the top page instead.
    nav->activateWindow();
    QTest::qWaitForWindowActive(nav);
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : nav->top(), Qt::Key_Escape);
}

// The result an appointment or unavailability-slot editor closes with when left unchanged, and any
// editor closes with after a discard.
const QString kCancel = QStringLiteral("cancel");

} // namespace

class TestUnsavedChangesGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void leavingUnmodified_data();
    void leavingUnmodified();
    void modifiedAsksAndDiscardCloses_data();
    void modifiedAsksAndDiscardCloses();
    void saveAnswerRunsTheSaveAndStays();
    void dismissedQuestionLeavesEditorOpen();
    void parametersEditorTakesBackAndDoesNothing();
    void oneBackPressLeavesOneEditor();
    void saveGateLetsOneSaveOut();
};

// byBackAction true presses Escape; false calls onLeavePage. Only the "parameters, Escape" row
// expects the page to stay open. Appointment and slot close with "cancel"; every other kind closes
// with no value.
void TestUnsavedChangesGuard::leavingUnmodified_data()
{
    QTest::addColumn<EditorKind>("kind");
    QTest::addColumn<bool>("byBackAction");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<std::optional<QString>>("result");
    const std::optional<QString> none;
    QTest::newRow("appointment, arrow") << EditorKind::Appointment << false << true << std::optional(kCancel);
    QTest::newRow("appointment, Escape") << EditorKind::Appointment << true << true << std::optional(kCancel);
    QTest::newRow("slot, Escape") << EditorKind::UnavailabilitySlot << true << true << std::optional(kCancel);
    QTest::newRow("client, Escape") << EditorKind::Client << true << true << none;
    QTest::newRow("animal, arrow") << EditorKind::Animal << false << true << none;
    QTest::newRow("waiting list, Escape") << EditorKind::WaitingList << true << true << none;
    QTest::newRow("care service, Escape") << EditorKind::CareService << true << true << none;
    QTest::newRow("breed, arrow") << EditorKind::Breed << false << true << none;
    QTest::newRow("expense, Escape") << EditorKind::Expense << true << true << none;
    QTest::newRow("parameters, arrow") << EditorKind::SalonParameters << false << true << none;
    QTest::newRow("parameters, Escape") << EditorKind::SalonParameters << true << false << none;
    QTest::newRow("schedule template, arrow") << EditorKind::ScheduleTemplate << false << true << none;
    QTest::newRow("schedule template, Escape") << EditorKind::ScheduleTemplate << true << true << none;
}

void TestUnsavedChangesGuard::leavingUnmodified()
{
    QFETCH(EditorKind, kind);
    QFETCH(bool, byBackAction);
    QFETCH(bool, closes);
    QFETCH(std::optional<QString>, result);
    // The navigator already holds one page under the editor: the push brings it to depth 2, and a
    // close brings it back to 1.
    std::unique_ptr<Navigator> nav(showNavigator());
    Editor *editor = pushEditor(nav.get(), kind);
    if (byBackAction)
        pressEscape(nav.get());
    else
        editor->guard->onLeavePage();
    QCOMPARE(editor->closed, closes);
    // An unchanged form never asks, whether or not it closes.
    QCOMPARE(openDialog(nav.get()), nullptr);
    if (closes)
        QCOMPARE(editor->result, result);
    QCOMPARE(nav->depth(), closes ? 1 : 2);
}

void TestUnsavedChangesGuard::modifiedAsksAndDiscardCloses_data()
{
    QTest::addColumn<EditorKind>("kind");
    QTest::newRow("appointment") << EditorKind::Appointment;
    QTest::newRow("client") << EditorKind::Client;
    QTest::newRow("expense") << EditorKind::Expense;
}

void TestUnsavedChangesGuard::modifiedAsksAndDiscardCloses()
{
    QFETCH(EditorKind, kind);
    std::unique_ptr<Navigator> nav(showNavigator());
    Editor *editor = pushEditor(nav.get(), kind);
    // From here on, the guard sees unsaved changes whenever it checks.
    editor->guard->readModifiedFrom([] { return true; });
    pressEscape(nav.get());
    OverlayDialog *dialog = openDialog(nav.get());
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Voulez-vous enregistrer avant de quitter?"));
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Annuler"), QStringLiteral("Ne pas enregistrer"),
                                               QStringLiteral("ENREGISTRER")}));
    QVERIFY(!editor->closed);
    QVERIFY(clickButton(dialog, QStringLiteral("Ne pas enregistrer")));
    // Polled, since the close that follows the button click may run later in the event loop.
    QTRY_VERIFY(editor->closed);
    // Discarding closes with "cancel", also where an unchanged form closes with no value.
    QCOMPARE(editor->result, std::optional(kCancel));
    QCOMPARE(editor->saves, 0);
}

void TestUnsavedChangesGuard::saveAnswerRunsTheSaveAndStays()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    Editor *editor = pushEditor(nav.get(), EditorKind::Animal);
    editor->guard->readModifiedFrom([] { return true; });
    editor->guard->onLeavePage();
    QVERIFY(clickButton(openDialog(nav.get()), QStringLiteral("ENREGISTRER")));
    // Polled for the same reason: the save runs after the click has been handled.
    QTRY_COMPARE(editor->saves, 1);
    // The save decides whether the editor closes; the guard itself leaves it open.
    QVERIFY(!editor->closed);
    QTRY_COMPARE(openDialog(nav.get()), nullptr);
}

void TestUnsavedChangesGuard::dismissedQuestionLeavesEditorOpen()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    Editor *editor = pushEditor(nav.get(), EditorKind::Breed);
    editor->guard->readModifiedFrom([] { return true; });
    pressEscape(nav.get());
    QVERIFY(openDialog(nav.get()));
    // A second Escape closes the question, not the editor.
    pressEscape(nav.get());
    QTRY_COMPARE(openDialog(nav.get()), nullptr);
    QVERIFY(!editor->closed);
    QCOMPARE(editor->saves, 0);
}

void TestUnsavedChangesGuard::parametersEditorTakesBackAndDoesNothing()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    Editor *editor = pushEditor(nav.get(), EditorKind::SalonParameters);
    // Even with unsaved changes, Escape is ignored for this kind: no question and no close.
    editor->guard->readModifiedFrom([] { return true; });
    pressEscape(nav.get());
    QCOMPARE(openDialog(nav.get()), nullptr);
    QVERIFY(!editor->closed);
    // Its back arrow asks.
    editor->guard->onLeavePage();
    QVERIFY(openDialog(nav.get()));
}

// A single Escape acts only on the top page, so two presses are needed to empty the stack down to
// the base page.
void TestUnsavedChangesGuard::oneBackPressLeavesOneEditor()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    Editor *client = pushEditor(nav.get(), EditorKind::Client);
    Editor *appointment = pushEditor(nav.get(), EditorKind::Appointment);
    pressEscape(nav.get());
    QVERIFY(appointment->closed);
    // The appointment was never modified, so it closes with "cancel" and without asking.
    QCOMPARE(appointment->result, std::optional(kCancel));
    QVERIFY(!client->closed);
    pressEscape(nav.get());
    QVERIFY(client->closed);
    QCOMPARE(nav->depth(), 1);
}

void TestUnsavedChangesGuard::saveGateLetsOneSaveOut()
{
    // begin succeeds only when no save is under way; a second begin before end is refused, and end
    // lets the next begin through.
    SaveGate gate;
    QVERIFY(gate.begin());
    QVERIFY(!gate.begin());
    QVERIFY(gate.isBusy());
    gate.end();
    QVERIFY(gate.begin());
}

QTEST_MAIN(TestUnsavedChangesGuard)
#include "tst_unsavedChangesGuard.moc"

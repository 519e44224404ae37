// The appointment editor's page as the user meets it, against the scripted
// responder: leaving an unchanged appointment, the question after an edit, the
// two save buttons pressed at once, a save from another tab, the waiting-list
// question closed without an answer, the breed field's commit on leaving it and
// its alert, and the save buttons, which leave the focus where it is.
#include "appointmentData.h"
#include "focusSteps.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include "app/unsavedChangesGuard.h"
#include "service/serviceClient.h"
#include "appointments/caseHorairePage.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QJsonObject>
#include <QTest>

#include <memory>

// Registers CannedAnswer as a metatype so it can be a column type in the QTest data tables, which
// addColumn and QFETCH need.
Q_DECLARE_METATYPE(CannedAnswer)

using namespace AppointmentData;
using namespace ScreenFixture;
using Field = CaseHoraireModel::Field;

namespace {

// The save's service path. The tests script its answer and count its requests under this name to
// tell whether a save was sent and how many.
const QString kSave = QStringLiteral("updateFicheRDV_V4b.php");

// Holds what one pushed page leaves behind: the page, and whether the navigator's close callback
// ran and with what result. m_opened owns it, so the pointer captured by that callback stays valid
// until the next open or cleanup.
struct Opened
{
    CaseHorairePage *page = nullptr;
    // Set only by the close callback, which runs after events are processed. The tests therefore
    // poll it with QTRY_VERIFY rather than reading it right after a click.
    bool closed = false;
    // Compared whole against a PageResult, for example "cancel", or "saved~" followed by the
    // save's answer text.
    PageResult result;
};

} // namespace

// Qt runs init before each test slot and cleanup after it. Each slot ending in _data supplies the
// rows for the test slot of the same name, which runs once per row.
class TestCaseHorairePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loadedAppointmentShowsItsFields();
    void failedLoadTakesNoInput();
    void unchangedAppointmentLeavesWithCancel_data();
    void unchangedAppointmentLeavesWithCancel();
    void editAsksBeforeLeaving();
    void bothSaveButtonsAtOnceSendOneSave();
    void saveFromTheNotesTabShowsTheMessagesOnInfos();
    void waitingListQuestionDismissedCountsAsNo();
    void waitingListRemovalIsToldAfterClosing_data();
    void waitingListRemovalIsToldAfterClosing();
    void refusedSaveIsTold_data();
    void refusedSaveIsTold();
    void saveWithoutAnswerWaitsForOk_data();
    void saveWithoutAnswerWaitsForOk();
    void madeAppointmentIsFoundAndToldOnScreen();
    void leavingTheBreedFieldCommitsTheBreed();
    void saveButtonsLeaveTheFocusedPrice_data();
    void saveButtonsLeaveTheFocusedPrice();
    void rowStaysAlignedUnderAMessage();

private:
    // Builds and pushes a page for the given id without waiting for any load. The tests that need
    // a loaded form call openExisting.
    Opened *open(const QString &idCaseHoraire);
    Opened *openExisting();
    // Finds a button among the page's children by object name; it returns nullptr when there is
    // none.
    QAbstractButton *button(const char *name) const;

    // Created with this as parent, but deleted in cleanup so each test starts with a fresh
    // responder and a fresh script.
    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
    // Only one page is tracked at a time; a second open replaces and frees the previous record.
    std::unique_ptr<Opened> m_opened;
};

// Scripts one answer for each lookup the page makes, so every test starts from the same data. A
// test changes one answer by calling answer again for the same path after init, as
// failedLoadTakesNoInput does with the by-id lookup before opening and again before reloading.
void TestCaseHorairePage::init()
{
    m_responder = new ScriptedResponder(this);
    // QVERIFY in init stops the test when the responder cannot start, so no test runs against a
    // service that is not there.
    QVERIFY(m_responder->start());
    // Called here without an argument. Tests that need a hung request to end soon call it again
    // with 1.
    m_responder->useAsService();
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients()));
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animals()));
    m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json(soins()));
    // An empty array: the page finds no extra care to offer.
    m_responder->answer(QStringLiteral("getSoinsExtra.php"), CannedAnswer::json("[]"));
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(json({appointment501()})));
    // What the save reads: the client as stored now (as the appointment shows
    // her), and the groomer's day a creation is looked for in.
    QJsonObject client = client12();
    client[QStringLiteral("telMaison")] = QString();
    client[QStringLiteral("note4")] = QString();
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client})));
    // An empty day: a save that looks for its creation finds nothing, unless a test replaces this
    // answer, as madeAppointmentIsFoundAndToldOnScreen does with appointment 905.
    m_responder->answer(QStringLiteral("getCaseHoraireByToiletteurV9.php"), CannedAnswer::json("[]"));
    m_nav.reset(showNavigator());
}

// The navigator goes first, while the Opened record its close callback writes to still exists. The
// responder goes last, and its pointer is nulled so a stale one is never reused.
void TestCaseHorairePage::cleanup()
{
    m_nav.reset();
    m_opened.reset();
    delete m_responder;
    m_responder = nullptr;
}

// Freeing the old record here also ends the validity of any Opened pointer an earlier call
// returned.
Opened *TestCaseHorairePage::open(const QString &idCaseHoraire)
{
    m_opened = std::make_unique<Opened>();
    Opened *opened = m_opened.get();
    // arguments() gives the constructor's inputs for the id. "0" opens a new appointment, as
    // madeAppointmentIsFoundAndToldOnScreen does, and "501" opens the one scripted in init.
    const CaseHoraireArguments a = arguments(idCaseHoraire);
    opened->page = new CaseHorairePage(a.idCaseHoraire, a.clients, a.groomerNames, a.groomerIds, a.idToiletteur,
                                       a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente,
                                       a.idClient, a.nomAnimal);
    // The callback captures the raw pointer; it stays valid because m_opened keeps the record
    // alive.
    m_nav->push(opened->page, [opened](const PageResult &result) {
        opened->closed = true;
        opened->result = result;
    });
    return opened;
}

Opened *TestCaseHorairePage::openExisting()
{
    Opened *opened = open(QStringLiteral("501"));
    // Every test checks what it needs of the loaded form; this only waits for it.
    (void)QTest::qWaitFor([opened] {
        // Both conditions mark the loads as finished: the care list for the loaded breed reaches
        // the two codes of the scripted answer, and the loading overlay is no longer active.
        return opened->page->model()->soinsCodes().size() == 2 && !opened->page->overlay()->isActive();
    });
    return opened;
}

QAbstractButton *TestCaseHorairePage::button(const char *name) const
{
    return m_opened->page->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// Each value compared is the appointment or client data as the form shows it. For example, the
// price is shown with two decimals as "60.00", and "Soins" and "AvTaxes" are read-only while the
// animal's name can be edited.
void TestCaseHorairePage::loadedAppointmentShowsItsFields()
{
    Opened *opened = openExisting();
    CaseHorairePage *page = opened->page;
    QCOMPARE(page->groomerLabel()->text(), QStringLiteral("Marc"));
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(page->fieldEdit(Field::Nom)->text(), QStringLiteral("Tremblay"));
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), QStringLiteral("Hélène"));
    QCOMPARE(page->fieldEdit(Field::NomAnimal)->text(), QStringLiteral("Rex"));
    QCOMPARE(page->fieldEdit(Field::Race)->text(), QStringLiteral("Caniche"));
    QCOMPARE(page->fieldEdit(Field::Soins)->text(), QStringLiteral("TOIL"));
    QCOMPARE(page->fieldEdit(Field::Prix)->text(), QStringLiteral("60.00"));
    QCOMPARE(page->fieldEdit(Field::DateRdv)->text(), QStringLiteral("2024-03-05 09:30"));
    QCOMPARE(page->fieldEdit(Field::Minutes)->text(), QStringLiteral("45"));
    QCOMPARE(page->noteEdit(Field::Note2)->toPlainText(), QStringLiteral("n2"));
    QVERIFY(page->fieldEdit(Field::Soins)->isReadOnly());
    QVERIFY(page->fieldEdit(Field::AvTaxes)->isReadOnly());
    QVERIFY(!page->fieldEdit(Field::NomAnimal)->isReadOnly());
    QCOMPARE(button("saveButton")->text(), QStringLiteral("enreg."));
    QCOMPARE(button("saveIconButton")->toolTip(), QStringLiteral("ENREGISTRER"));
    QCOMPARE(button("groomerMenuButton")->toolTip(), QStringLiteral("Liste des employés"));
    QCOMPARE(button("animalMenuButton")->toolTip(), QStringLiteral("pour"));
    QCOMPARE(button("soinsMenuButton")->toolTip(), QStringLiteral("Liste des soins"));
    QCOMPARE(page->tabs()->count(), 3);
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Infos"));
    QCOMPARE(page->tabs()->tabText(1), QStringLiteral("Notes"));
    QCOMPARE(page->tabs()->tabText(2), QStringLiteral("RDV"));
    QCOMPARE(page->tabs()->currentIndex(), 0);
    // VOSTREL_SCREENSHOT_DIR comes from the build; the image lets the loaded form be looked at.
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("caseHorairePage-existing.png"));
}

void TestCaseHorairePage::unchangedAppointmentLeavesWithCancel_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("otherGroomer");
    QTest::newRow("back arrow") << false << false;
    QTest::newRow("Escape") << true << false;
}

// Leaving an unchanged form, by either route, closes it with "cancel" and opens no question.
void TestCaseHorairePage::unchangedAppointmentLeavesWithCancel()
{
    QFETCH(bool, byEscape);
    QFETCH(bool, otherGroomer);
    Opened *opened = openExisting();
    // The loads wrote every field; the form still counts as unchanged.
    QVERIFY(!opened->page->guard()->isModified());
    if (otherGroomer)
        opened->page->model()->onSelectToiletteuseId(QStringLiteral("1"));
    if (byEscape) {
        // The window is made active first so the Escape key reaches the widget that really has the
        // focus. The page itself takes the key when nothing is focused.
        m_nav->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : opened->page, Qt::Key_Escape);
    } else {
        button("backButton")->click();
    }
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, PageResult(QStringLiteral("cancel")));
    // No dialog is left open, so leaving an unchanged form asks nothing.
    QCOMPARE(openDialog(m_nav.get()), nullptr);
}

void TestCaseHorairePage::editAsksBeforeLeaving()
{
    Opened *opened = openExisting();
    // The loaded note reads "rdv". With the cursor moved to its end, typing " tondre" gives "rdv
    // tondre" in the model, which shows that typing reaches the model at once.
    QPlainTextEdit *note = opened->page->noteEdit(Field::NoteRdv);
    note->moveCursor(QTextCursor::End);
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral(" tondre"));
    QCOMPARE(opened->page->model()->text(Field::NoteRdv), QStringLiteral("rdv tondre"));
    button("backButton")->click();
    OverlayDialog *dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Voulez-vous enregistrer avant de quitter?"));
    QVERIFY(!opened->closed);
    // Choosing not to save closes the page with "cancel" and sends no save request.
    QVERIFY(clickButton(dialog, QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, PageResult(QStringLiteral("cancel")));
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
}

void TestCaseHorairePage::bothSaveButtonsAtOnceSendOneSave()
{
    Opened *opened = openExisting();
    // The answer is delayed by 200 ms, so the second and third clicks arrive while the first save
    // is still pending.
    CannedAnswer slow = CannedAnswer::text("succes~0~2024-03-05~501~2");
    slow.delayMs = 200;
    m_responder->answer(kSave, slow);
    button("saveButton")->click();
    button("saveIconButton")->click();
    button("saveButton")->click();
    // The overlay is active right after the clicks, which shows that a save is in flight when the
    // later presses come.
    QVERIFY(opened->page->overlay()->isActive());
    QTRY_VERIFY(opened->closed);
    // The result is "saved~" followed by the answer text unchanged, so "succes~0~2024-03-05~501~2"
    // becomes "saved~succes~0~2024-03-05~501~2".
    QCOMPARE(opened->result, PageResult(QStringLiteral("saved~succes~0~2024-03-05~501~2")));
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
}

void TestCaseHorairePage::saveFromTheNotesTabShowsTheMessagesOnInfos()
{
    Opened *opened = openExisting();
    CaseHorairePage *page = opened->page;
    QLineEdit *prenom = page->fieldEdit(Field::Prenom);
    prenom->setFocus();
    prenom->selectAll();
    QTest::keyClick(prenom, Qt::Key_Delete);
    // Index 1 is the "Notes" tab; the save is pressed while the first-name field is out of sight.
    page->tabs()->setCurrentIndex(1);
    // Created before the click so it records the toasts the refused save shows.
    ToastRecorder toasts;
    button("saveIconButton")->click();
    // The refused save brings back "Infos" (index 0) at once, where the first-name field and its
    // message are.
    QCOMPARE(page->tabs()->currentIndex(), 0);
    QLabel *message = page->fieldMessage(Field::Prenom);
    QTRY_VERIFY(message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("champ obligatoire"));
    // Only the emptied field gets a message; "Nom" is still filled and shows none.
    QVERIFY(!page->fieldMessage(Field::Nom)->isVisible());
    QTRY_COMPARE(toasts.texts, QStringList{QStringLiteral("save error")});
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
    QVERIFY(!opened->closed);
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("caseHorairePage-refused.png"));
}

void TestCaseHorairePage::waitingListQuestionDismissedCountsAsNo()
{
    Opened *opened = openExisting();
    // The answer's second field is 57 here, where it is 0 in the tests that close straight after
    // saving. With this answer the waiting-list question appears.
    m_responder->answer(kSave, CannedAnswer::text("succes~57~2024-03-05~501~2"));
    button("saveButton")->click();
    QTRY_VERIFY(openDialog(m_nav.get()));
    OverlayDialog *dialog = openDialog(m_nav.get());
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")),
             QStringLiteral("Ce client figure sur la liste d'attente.\n\nVoulez-vous le retirer de la liste?"));
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}));
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("caseHorairePage-attente.png"));
    // Closing the question without an answer still closes the page with the save's result, and no
    // removal is requested.
    dialog->dismiss();
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, PageResult(QStringLiteral("saved~succes~57~2024-03-05~501~2")));
    QVERIFY(m_responder->requestsFor(QStringLiteral("deleteAttente.php")).isEmpty());
}

void TestCaseHorairePage::waitingListRemovalIsToldAfterClosing_data()
{
    QTest::addColumn<CannedAnswer>("deletion");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("waitsForOk");
    // Only "Supprimé" is a toast: a removal not confirmed waits for "OK", and
    // says that the appointment is saved and the client still on the list.
    const QString still = QString::fromUtf8(CaseHoraireModel::kStillOnTheList);
    QTest::newRow("removed") << CannedAnswer::text("succes") << QString::fromUtf8("Supprimé") << false;
    QTest::newRow("refused") << CannedAnswer::text("erreur: entrée introuvable")
                             << still + QString::fromUtf8(" : erreur: entrée introuvable") << true;
    // A status other than 200 is no answer of the service's: the removal may have been made.
    const QString unknown = QString::fromUtf8(CaseHoraireModel::kRemovalUnknown);
    // Any status other than 200 gives the unknown-outcome text, whatever the body says, with or
    // without "erreur".
    QTest::newRow("status 500") << CannedAnswer::text("erreur: base", 500) << unknown << true;
    QTest::newRow("status 500 without erreur") << CannedAnswer::text("Internal Server Error", 500) << unknown << true;
    // A default answer with never set means the responder never replies. Under useAsService(1) the
    // request ends after about a second.
    CannedAnswer hung;
    hung.never = true;
    QTest::newRow("no answer") << hung << QString::fromUtf8(CaseHoraireModel::kRemovalUnknown) << true;
}

void TestCaseHorairePage::waitingListRemovalIsToldAfterClosing()
{
    // "Oui" to the waiting-list question: the removal's answer is told as the
    // editor closes, and it is seen over the screen that comes back, for its time.
    QFETCH(CannedAnswer, deletion);
    QFETCH(QString, told);
    QFETCH(bool, waitsForOk);
    m_responder->useAsService(1); // a hung removal ends after a second
    Opened *opened = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~57~2024-03-05~501~2"));
    m_responder->answer(QStringLiteral("deleteAttente.php"), deletion);
    button("saveButton")->click();
    QTRY_VERIFY(openDialog(m_nav.get()));
    ToastRecorder toasts;
    // The guarded pointer becomes null when the page is destroyed. The rows that wait for "OK"
    // check that the editor is gone before looking for the message.
    const QPointer<CaseHorairePage> closing(opened->page);
    QVERIFY(clickButton(openDialog(m_nav.get()), QStringLiteral("Oui")));
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, PageResult(QStringLiteral("saved~succes~57~2024-03-05~501~2")));
    // A failure outlives the editor and waits over the screen beneath.
    if (waitsForOk)
        QTRY_VERIFY(closing.isNull());
    QString why;
    // The 10-second limit covers the hung removal's one second before its message can appear.
    QVERIFY2(messageIsSeen(m_nav.get(), told, waitsForOk, &why, 10000), qPrintable(why));
    // Only a confirmed removal is a toast; each failure row records no toast before the test's
    // own.
    QCOMPARE(toasts.textsBeforeTestToast(), waitsForOk ? QStringList() : QStringList{told});
    // Exactly one removal is sent in every row, the hung one included.
    QCOMPARE(m_responder->requestsFor(QStringLiteral("deleteAttente.php")).size(), 1);
}

void TestCaseHorairePage::refusedSaveIsTold_data()
{
    QTest::addColumn<CannedAnswer>("answer");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("waitsForOk"); // a failure waits to be read
    // "doublon" is not shown as it came: the page tells it as "doublon de téléphone".
    QTest::newRow("duplicate") << CannedAnswer::text("doublon") << QString::fromUtf8("doublon de téléphone") << true;
    // The service's text is appended to "Erreur de sauvegarde" with no separator, so "erreur SQL"
    // becomes "Erreur de sauvegardeerreur SQL".
    QTest::newRow("refused") << CannedAnswer::text("erreur SQL") << QStringLiteral("Erreur de sauvegardeerreur SQL")
                             << true;
    // A status other than 200 is no answer of the service's: the save may have been made.
    QTest::newRow("status 500") << CannedAnswer::text("Internal Server Error", 500)
                                << QString::fromUtf8(kSaveStatusUnknownText).arg(500) << true;
}

void TestCaseHorairePage::refusedSaveIsTold()
{
    QFETCH(CannedAnswer, answer);
    QFETCH(QString, told);
    QFETCH(bool, waitsForOk);
    Opened *opened = openExisting();
    m_responder->answer(kSave, answer);
    ToastRecorder toasts;
    button("saveButton")->click();
    QString why;
    QVERIFY2(messageIsSeen(m_nav.get(), told, waitsForOk, &why), qPrintable(why));
    QCOMPARE(toasts.textsBeforeTestToast(), waitsForOk ? QStringList() : QStringList{told});
    // Whatever the refusal, the page stays open so the form can be saved again.
    QVERIFY(!opened->closed);
}

void TestCaseHorairePage::saveWithoutAnswerWaitsForOk_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    const QString unknown = QString::fromUtf8(kSaveOutcomeUnknownText);
    // All three ways of getting no readable answer (hung, cut or unreadable) lead to the same
    // message.
    QTest::newRow("hung") << "hung" << unknown;
    QTest::newRow("cut") << "cut" << unknown;
    QTest::newRow("unreadable") << "unreadable" << unknown;
}

void TestCaseHorairePage::saveWithoutAnswerWaitsForOk()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    m_responder->useAsService(1); // a hung save ends after a second
    Opened *opened = openExisting();
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(how));
    ToastRecorder toasts;
    button("saveButton")->click();
    // The 10-second limit covers the one second a hung save takes to end under useAsService(1).
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(m_nav.get()), 10000);
    OverlayDialog *alert = openDialog(m_nav.get());
    QCOMPARE(labelText(alert, QStringLiteral("dialogMessage")), message);
    // The alert has a message and an empty title; its only button is "OK".
    QCOMPARE(labelText(alert, QStringLiteral("dialogTitle")), QString());
    QCOMPARE(buttonTexts(alert), QStringList{QStringLiteral("OK")});
    // It waits to be read: no passing toast, and it stays past a toast's time.
    QVERIFY(aToastHasHadItsTime(m_nav.get()));
    QVERIFY(alert->isOpen());
    QVERIFY(isOnTop(alert));
    QVERIFY(!toasts.texts.contains(message));
    QVERIFY(!opened->closed);
    QVERIFY(clickButton(alert, QStringLiteral("OK")));
    // "OK" closes the alert and leaves the editor open, so the save can be tried again.
    QVERIFY(!openDialog(m_nav.get()));
    QVERIFY(!opened->closed);
}

void TestCaseHorairePage::madeAppointmentIsFoundAndToldOnScreen()
{
    // A new appointment for a new client, saved without an answer: the page tells
    // its opener, and the second press finds the appointment made.
    Opened *opened = open(QStringLiteral("0"));
    CaseHoraireModel *model = opened->page->model();
    // The new page is ready for input once the two scripted clients are loaded.
    QTRY_COMPARE(model->clients().size(), 2);
    model->editText(Field::Prenom, QStringLiteral("Zoé"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::TelCell, QStringLiteral("8195550199"));
    model->editText(Field::NomAnimal, QStringLiteral("Biscuit"));
    // The breed is set directly rather than typed; the care list then loads for it and is waited
    // for before "TOIL" is chosen by its index.
    model->setText(Field::Race, QStringLiteral("Caniche"));
    QTRY_COMPARE(model->soinsCodes().size(), 2);
    model->onSelectSoins(int(model->soinsCodes().indexOf(QStringLiteral("TOIL"))));
    model->editText(Field::DateRdv, QStringLiteral("2024-03-05 23:30"));
    model->editText(Field::Minutes, QStringLiteral("30")); // to midnight: the end stays on its day
    m_responder->useAsService(1);
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    // The spy catches the page telling its opener that the outcome is unknown. The first argument
    // of the first signal is compared whole below.
    QSignalSpy unknown(opened->page, &Page::outcomeUnknown);
    button("saveButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, 10000);
    QCOMPARE(unknown.first().first().toString(), QStringLiteral("saved~~0~2024-03-05~0~1"));
    QTRY_VERIFY(openDialog(m_nav.get()));
    QVERIFY(clickButton(openDialog(m_nav.get()), QStringLiteral("OK")));
    // Back to the default service so the second press is not cut off after a second.
    m_responder->useAsService();

    // A record in the groomer's day that matches the client, animal, groomer "1" and day entered
    // above, under the new id "905".
    const QJsonObject made{{"idCaseHoraire", "905"}, {"idClient", "88"},         {"prenomClient", "Zoé"},
                           {"nomClient", "Roy"},     {"idAnimal", "89"},         {"nomAnimal", "Biscuit"},
                           {"idToiletteur", "1"},    {"dateJour", "2024-03-05"}, {"hreDebut", "23.5000"}};
    m_responder->answer(QStringLiteral("getCaseHoraireByToiletteurV9.php"), CannedAnswer::json(json({made})));
    // On the second press the page finds the appointment in the groomer's day: it sends no second
    // save, says so in an alert, and takes the found id "905" as its own.
    button("saveButton")->click();
    QTRY_VERIFY(openDialog(m_nav.get()));
    OverlayDialog *alert = openDialog(m_nav.get());
    QCOMPARE(labelText(alert, QStringLiteral("dialogMessage")), QString::fromUtf8(SaveRoad::kCreationFoundText));
    QCOMPARE(buttonTexts(alert), QStringList{QStringLiteral("OK")});
    QTRY_VERIFY(shownOnTop(alert));
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(model->appointmentId(), QStringLiteral("905"));
    QVERIFY(!opened->closed);
    QVERIFY(clickButton(alert, QStringLiteral("OK")));
}

void TestCaseHorairePage::leavingTheBreedFieldCommitsTheBreed()
{
    Opened *opened = openExisting();
    CaseHorairePage *page = opened->page;
    // Focus changes are delivered only in an active window, and leaving the field depends on them.
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    QLineEdit *race = page->fieldEdit(Field::Race);
    race->setFocus();
    QTRY_VERIFY(race->hasFocus());
    race->selectAll();
    QTest::keyClicks(race, QStringLiteral("bich"));
    // Forgets the earlier requests, so the count below sees only the care list reloaded by leaving
    // the field.
    m_responder->clear();
    // Typing commits nothing; leaving the field commits the breed.
    QCOMPARE(page->model()->text(Field::Race), QStringLiteral("bich"));
    page->noteEdit(Field::NoteAnimal)->setFocus();
    // Leaving the field turns the typed "bich" into "Bichon Frisé", a breed from the scripted
    // list. The care list for it is then asked for once, and the price becomes "55.00".
    QTRY_COMPARE(race->text(), QStringLiteral("Bichon Frisé"));
    QTRY_COMPARE(m_responder->requestsFor(QStringLiteral("getSoinsByRaceToiletteur.php")).size(), 1);
    QCOMPARE(page->fieldEdit(Field::Prix)->text(), QStringLiteral("55.00"));
    // A breed committed by leaving the field counts as a change, unlike the values written by the
    // loads.
    QVERIFY(page->guard()->isModified());
}

void TestCaseHorairePage::saveButtonsLeaveTheFocusedPrice_data()
{
    // A price typed as "45,5" is expected to read "45.50": the comma becomes a point, and two
    // decimals are shown.
    FocusSteps::addSaveButtonRows(QStringLiteral("45,5"), QStringLiteral("45.50"));
}

void TestCaseHorairePage::saveButtonsLeaveTheFocusedPrice()
{
    CaseHorairePage *page = openExisting()->page;
    m_responder->answer(kSave, CannedAnswer::text("succes~0~2024-03-05~501~2"));
    // The checks live in FocusSteps; it receives the price field, its message label, the
    // responder, the save path, "prixFinal" and the typed text.
    FocusSteps::checkSaveLeavesTheFocus(page, page->fieldEdit(Field::Prix), page->fieldMessage(Field::Prix),
                                        m_responder, kSave, QStringLiteral("prixFinal"), QStringLiteral("45,5"));
}

// A message under "Prix" leaves the fields beside it where they were: each
// under its label, on the row's line.
void TestCaseHorairePage::rowStaysAlignedUnderAMessage()
{
    CaseHorairePage *page = openExisting()->page;
    // Each field's top is measured in the page's coordinates, so a shift anywhere in the layout
    // changes the number.
    const auto topOf = [page](Field field) { return page->fieldEdit(field)->mapTo(page, QPoint(0, 0)).y(); };
    const int soins = topOf(Field::Soins);
    const int avTaxes = topOf(Field::AvTaxes);
    const int prixTop = topOf(Field::Prix);
    QLineEdit *prix = page->fieldEdit(Field::Prix);
    prix->setFocus();
    prix->selectAll();
    QTest::keyClick(prix, Qt::Key_Delete);
    // A real mouse click is used, so the focus moves as it would for a user.
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    // The message text is already set when the click returns; only its showing is waited for.
    QCOMPARE(page->fieldMessage(Field::Prix)->text(), QStringLiteral("champ obligatoire"));
    QTRY_VERIFY(page->fieldMessage(Field::Prix)->isVisible());
    // Lets any pending layout run before the fields are measured again.
    QCoreApplication::processEvents();
    QCOMPARE(topOf(Field::Prix), prixTop);
    QCOMPARE(topOf(Field::Soins), soins);
    QCOMPARE(topOf(Field::AvTaxes), avTaxes);
}

// While the banner shows, no control of the form takes input: every tab (the
// notes included) and the groomer menu; "RECHARGER" gives them back, unmodified.
void TestCaseHorairePage::failedLoadTakesNoInput()
{
    // The by-id lookup fails before the page opens, so the first load shows the banner.
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::text("erreur", 500));
    Opened *opened = open(QStringLiteral("501"));
    CaseHorairePage *page = opened->page;
    auto *banner = page->findChild<LoadFailedBanner *>();
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    auto *groomerMenu = page->findChild<QToolButton *>(QStringLiteral("groomerMenuButton"));
    QVERIFY(groomerMenu);
    QVERIFY(!page->noteEdit(Field::Note2)->isEnabled());
    QVERIFY(!page->fieldEdit(Field::Prix)->isEnabled());
    QVERIFY(!groomerMenu->isEnabled());
    // A save says that nothing was saved, and sends nothing.
    button("saveButton")->click();
    // The save adds " Rien n'a été enregistré." to the load-failure text in an alert on top, and
    // sends no request.
    QVERIFY(failureAlertOnTop(m_nav.get(), QString::fromUtf8(CaseHoraireModel::kLoadFailedText)
                                                + QStringLiteral(" Rien n'a été enregistré.")));
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
    // Every open dialog is closed so none covers the form while it reloads.
    for (OverlayDialog *dialog : OverlayDialog::openDialogs(m_nav.get()))
        dialog->dismiss();
    // The good answer is scripted again before "RECHARGER", so the reload succeeds.
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(json({appointment501()})));
    banner->reloadButton()->click();
    QTRY_VERIFY(!banner->isVisible());
    QTRY_VERIFY(page->noteEdit(Field::Note2)->isEnabled());
    QVERIFY(groomerMenu->isEnabled());
    QTRY_VERIFY(!page->overlay()->isActive());
    // The reloaded form counts as unchanged, like a first successful load.
    QVERIFY(!page->guard()->isModified());
}

// QTEST_MAIN creates the application and runs each test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCaseHorairePage)
#include "tst_caseHorairePage.moc"

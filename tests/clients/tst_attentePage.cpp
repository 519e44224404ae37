// The waiting-list entry editor's page as the user meets it, against the
// scripted responder: what an existing and a new entry show, an entry the
// service no longer has switching to the new-entry form, the groomer menu with
// "Tous", the care-service menu, a client found by the search, the leave-page
// question, the places search, a refused save's messages and the save buttons,
// which leave the focus where it is.
#include "attenteData.h"
#include "focusSteps.h"
#include "fakePlaces.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include "app/unsavedChangesGuard.h"
#include "clients/attentePage.h"
#include "widgets/loadingOverlay.h"
#include "widgets/suggestionField.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace AttenteData;
using namespace ScreenFixture;
using Field = AttenteModel::Field;

namespace {

// The save endpoint's name: tests script its answer one test at a time and count the requests
// recorded under it to learn whether a save went out, and how many times.
const QString kSave = QStringLiteral("updateAttente.php");

// What a test gets back from opening the page: the page, plus whether the navigator's close
// callback ran and with which result; the callback writes into this same record through a raw
// pointer, so it must live until the page closes.
struct Opened
{
    // Not owned here; the record only points at the page handed to the navigator.
    AttentePage *page = nullptr;
    bool closed = false;
    PageResult result;
};

// The texts of the menu of a menu button, as it shows when opened.
QStringList menuTexts(QToolButton *button)
{
    QMenu *menu = button->menu();
    // Emitting aboutToShow before reading the actions lets any items the menu builds when it opens
    // be in place, so the list matches what a user would see.
    Q_EMIT menu->aboutToShow();
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

// Opens the menu the same way, then triggers the first action whose text matches exactly; when no
// item matches, a failure naming the missing text is recorded.
void chooseInMenu(QToolButton *button, const QString &text)
{
    QMenu *menu = button->menu();
    Q_EMIT menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
}

} // namespace

// Each slot gets a fresh scripted responder and navigator from init; cleanup tears them down; open
// pushes a page and waits for its loads before the slot checks anything.
class TestAttentePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void existingEntryShowsItsForm();
    void newEntryShowsTheLookup();
    void foundClientFillsTheForm();
    void foundClientKeptOverAPhoneChangedElsewhere();
    void groomerMenuOffersTous();
    void chosenServiceAsksBeforeLeaving();
    void unchangedEntryLeavesWithoutAValue_data();
    void unchangedEntryLeavesWithoutAValue();
    void chosenAddressAsksBeforeLeaving();
    void refusedSaveShowsTheMessages();
    void savedEntryClosesWithSaved();
    void refusedSaveWaitsForOk();
    void saveButtonsLeaveTheFocusedExtra_data();
    void saveButtonsLeaveTheFocusedExtra();

private:
    // An id of "0" opens the new-entry form; any other id loads that entry from the canned
    // getAttenteById answer.
    Opened *open(const QString &idAttente);
    // Opened in the active window, for the focus and the keys.
    Opened *openActive(const QString &idAttente);
    // Both lookups search the page opened last by object name and give null when no child has that
    // name, so they are only usable after open.
    QToolButton *toolButton(const char *name) const;
    QAbstractButton *button(const char *name) const;

    // Deleted in cleanup rather than left to its parent, so every slot starts with a new responder
    // and no recorded requests.
    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
    // Replaced by each open, so a test holds at most one opened record at a time.
    std::unique_ptr<Opened> m_opened;
};

void TestAttentePage::init()
{
    // If the responder cannot start, init fails and the slot never runs against a missing service.
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    // The canned answers here cover the lookups the page makes while loading: breeds, client
    // search, a client's animals and care services; each save answer is scripted by the test that
    // needs it.
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients()));
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animals()));
    m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json(soins()));
    // The entry lookup answers with entry 7 from the test data, whichever id is asked for.
    m_responder->answer(QStringLiteral("getAttenteById.php"), CannedAnswer::json(json({attente7()})));
    m_nav.reset(showNavigator());
}

void TestAttentePage::cleanup()
{
    // The navigator goes first, then the record whose page pointer it served, and the responder
    // last; the pointer is nulled so no later slot reaches a deleted responder.
    m_nav.reset();
    m_opened.reset();
    delete m_responder;
    m_responder = nullptr;
}

Opened *TestAttentePage::open(const QString &idAttente)
{
    // Each call replaces the previous record, so an earlier Opened pointer dangles once another
    // page is opened.
    m_opened = std::make_unique<Opened>();
    Opened *opened = m_opened.get();
    opened->page = new AttentePage(idAttente, openersClients(), groomerNames(), groomerIds(), QStringLiteral("1"),
                                   QStringLiteral("1"), QStringLiteral("cle-salon"), attenteParameters());
    // The navigator calls this once the page closes; tests poll closed with QTRY macros because
    // closing follows asynchronous replies.
    m_nav->push(opened->page, [opened](const PageResult &result) {
        opened->closed = true;
        opened->result = result;
    });
    // Every test checks what it needs of the loaded form; this only waits for it.
    (void)QTest::qWaitFor([opened, idAttente] {
        const AttenteModel *model = opened->page->model();
        return !opened->page->overlay()->isActive() && model->races().size() == 2
               && (idAttente == QLatin1String("0") ? model->clients().size() == 2 : model->soinsCodes().size() == 2);
    });
    return opened;
}

Opened *TestAttentePage::openActive(const QString &idAttente)
{
    Opened *opened = open(idAttente);
    m_nav->activateWindow();
    // Null when the navigator never becomes the active window; each caller verifies the pointer
    // before typing or focusing.
    return QTest::qWaitForWindowActive(m_nav.get()) ? opened : nullptr;
}

QToolButton *TestAttentePage::toolButton(const char *name) const
{
    return m_opened->page->findChild<QToolButton *>(QString::fromLatin1(name));
}

QAbstractButton *TestAttentePage::button(const char *name) const
{
    return m_opened->page->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// Entry 7 loads into a single tab with the client, animal and appointment headers, its fields
// filled from the canned entry.
void TestAttentePage::existingEntryShowsItsForm()
{
    AttentePage *page = open(QStringLiteral("7"))->page;
    QCOMPARE(page->groomerLabel()->text(), QStringLiteral("Marc"));
    QCOMPARE(page->tabs()->count(), 1);
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Liste d'attente"));
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("animalHeader"))->text(), QStringLiteral(" INFO ANIMAL"));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("rdvHeader"))->text(), QStringLiteral(" INFO RDV"));
    QCOMPARE(page->fieldEdit(Field::Nom)->text(), QStringLiteral("Tremblay"));
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), QStringLiteral("Hélène"));
    QCOMPARE(page->fieldEdit(Field::TelCell)->text(), QStringLiteral("5145551234"));
    QCOMPARE(page->noteEdit(Field::Note1)->toPlainText(), QStringLiteral("n1"));
    QCOMPARE(page->noteEdit(Field::Note1)->placeholderText(), QStringLiteral("Note client"));
    QCOMPARE(page->noteEdit(Field::Adresse)->toPlainText(), QStringLiteral("1 rue du Lac"));
    QCOMPARE(page->fieldEdit(Field::NomAnimal)->text(), QStringLiteral("Rex"));
    QCOMPARE(page->fieldEdit(Field::Race)->text(), QStringLiteral("Caniche"));
    QCOMPARE(page->fieldEdit(Field::PrixSup)->text(), QStringLiteral("5.00"));
    QCOMPARE(page->fieldEdit(Field::MinSup)->text(), QStringLiteral("15"));
    QCOMPARE(page->fieldEdit(Field::Soins)->text(), QStringLiteral("TOIL"));
    QCOMPARE(page->noteEdit(Field::NoteDispo)->toPlainText(), QStringLiteral("les mardis"));
    QCOMPARE(page->noteEdit(Field::NoteDispo)->placeholderText(), QStringLiteral("Note sur disponibilité"));
    // The service field cannot be typed in; it only changes through the care-service menu, as
    // chosenServiceAsksBeforeLeaving shows.
    QVERIFY(page->fieldEdit(Field::Soins)->isReadOnly());
    QVERIFY(!page->fieldEdit(Field::NomAnimal)->isReadOnly());
    // Plain phones with the swap, no client search.
    QVERIFY(!page->suggestionField(Field::TelCell));
    QVERIFY(!page->fieldEdit(Field::ClientSearch));
    QAction *swap = page->findChild<QAction *>(QStringLiteral("telCellSwap"));
    QVERIFY(swap);
    QCOMPARE(swap->toolTip(), QStringLiteral("Inverser les numéros de téléphone"));
    // One client note, no preferred groomer, no price.
    QVERIFY(!page->findChild<QPlainTextEdit *>(QStringLiteral("noteClient2")));
    QVERIFY(!page->findChild<QLineEdit *>(QStringLiteral("toiletteurPref")));
    QVERIFY(!page->findChild<QLineEdit *>(QStringLiteral("prixFinal")));
    QCOMPARE(button("saveButton")->text(), QStringLiteral("enreg."));
    QCOMPARE(button("saveIconButton")->toolTip(), QStringLiteral("ENREGISTRER"));
    QCOMPARE(button("groomerMenuButton")->toolTip(), QStringLiteral("Liste des employés"));
    QCOMPARE(button("animalMenuButton")->toolTip(), QStringLiteral("pour"));
    QCOMPARE(button("soinsMenuButton")->toolTip(), QStringLiteral("Liste des soins"));
    QCOMPARE(page->placesButton()->toolTip(), QStringLiteral("Rechercher adresse"));
    // The animal menu lists the client's two animals, then an item for a new animal.
    QCOMPARE(menuTexts(toolButton("animalMenuButton")), (QStringList{"Rex", "Mia", "Nouvel animal"}));
    QCOMPARE(menuTexts(toolButton("soinsMenuButton")), (QStringList{"TOIL", "PENS"}));
    // The parameters open the address section.
    QVERIFY(page->isAddressOpen());
    QVERIFY(page->noteEdit(Field::Adresse)->isVisible());
    // The loads filled every field without marking the form as changed.
    QVERIFY(!page->guard()->isModified());
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("attentePage-existing.png"));
}

// A new entry shows a client search, both phones as suggestion fields with clear actions and no
// swap, and empty animal and service menus, since no client is chosen yet.
void TestAttentePage::newEntryShowsTheLookup()
{
    AttentePage *page = open(QStringLiteral("0"))->page;
    QCOMPARE(page->groomerLabel()->text(), QStringLiteral("Julie"));
    QVERIFY(page->suggestionField(Field::ClientSearch));
    QVERIFY(page->suggestionField(Field::TelMaison));
    QVERIFY(page->suggestionField(Field::TelCell));
    QVERIFY(page->findChild<QAction *>(QStringLiteral("telCellClear")));
    QVERIFY(page->findChild<QAction *>(QStringLiteral("telMaisonClear")));
    QVERIFY(!page->findChild<QAction *>(QStringLiteral("telCellSwap")));
    QCOMPARE(page->fieldEdit(Field::Nom)->text(), QString());
    QCOMPARE(menuTexts(toolButton("animalMenuButton")), QStringList());
    QCOMPARE(menuTexts(toolButton("soinsMenuButton")), QStringList());
    QVERIFY(!page->guard()->isModified());
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("attentePage-new.png"));
}

void TestAttentePage::foundClientFillsTheForm()
{
    AttentePage *page = open(QStringLiteral("0"))->page;
    // The window must be active for setFocus and the simulated keys to reach the search field.
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    QLineEdit *search = page->fieldEdit(Field::ClientSearch);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("tremb"));
    QTest::keyClick(search, Qt::Key_Return);
    // The header change waits on the search reply, so it is polled rather than checked at once.
    QTRY_COMPARE(page->clientHeader()->text(), QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(page->fieldEdit(Field::Nom)->text(), QStringLiteral("Tremblay"));
    QCOMPARE(page->fieldEdit(Field::TelMaison)->text(), QStringLiteral("4505550000"));
    QCOMPARE(page->noteEdit(Field::Note1)->toPlainText(), QStringLiteral("n1"));
    // The search text is cleared once a client is taken.
    QCOMPARE(page->fieldEdit(Field::ClientSearch)->text(), QString());
    // Its first animal, read-only as a listed animal of a found client.
    QTRY_COMPARE(page->fieldEdit(Field::NomAnimal)->text(), QStringLiteral("Rex"));
    QVERIFY(page->fieldEdit(Field::NomAnimal)->isReadOnly());
    // The service menu fills only after the client's animal is known, so it is polled too.
    QTRY_COMPARE(menuTexts(toolButton("soinsMenuButton")), (QStringList{"TOIL", "PENS"}));
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("attentePage-found.png"));
}

// Another desk changed the found client's cell phone since the entry was
// opened: the save reads the client again and shows the stored number, which
// the phone rule takes for that same client, never for a new one: the entry
// goes for the client and its animal, with the stored number.
void TestAttentePage::foundClientKeptOverAPhoneChangedElsewhere()
{
    Opened *opened = openActive(QStringLiteral("0"));
    QVERIFY(opened);
    AttentePage *page = opened->page;
    QLineEdit *search = page->fieldEdit(Field::ClientSearch);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("tremb"));
    QTest::keyClick(search, Qt::Key_Return);
    // Typing a name and Return takes the found client; the test waits until its first animal and
    // the service menu are loaded.
    QTRY_COMPARE(page->fieldEdit(Field::NomAnimal)->text(), QStringLiteral("Rex"));
    QTRY_COMPARE(menuTexts(toolButton("soinsMenuButton")), (QStringList{"TOIL", "PENS"}));
    // A chosen service gives the entry what it needs to be saved.
    chooseInMenu(toolButton("soinsMenuButton"), QStringLiteral("TOIL"));
    QJsonObject client = client12();
    // The stored client differs only by its cell number, and getClientById is scripted only now,
    // so only the re-read at save time can carry the new number.
    client["telCell"] = "5145559999";
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client})));
    // Rex belongs to client 12 under animal id 21; the save must keep both ids and the name.
    const QJsonObject rex{{"idAnimal", "21"}, {"idClient", "12"}, {"nomAnimal", "Rex"}, {"nomRace", "Caniche"},
                          {"note", "mord"}, {"toiletteurPref", "Julie"}, {"tarifExtra", "5"},
                          {"soinsTempsExtra", "0.25"}};
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({rex})));
    // No entry of that client yet: the creation goes.
    m_responder->answer(QStringLiteral("searchAttente.php"), CannedAnswer::json(QByteArray("[]")));
    // The success answer lets the save close the page.
    m_responder->answer(kSave, CannedAnswer::text("succes~8"));
    button("saveButton")->click();
    QTRY_VERIFY(opened->closed);
    // Exactly one save request: the phone difference did not send a second one, or a new client.
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest save = m_responder->requestsFor(kSave).first();
    QCOMPARE(save.field("idClient"), QStringLiteral("12"));
    QCOMPARE(save.field("telCell"), QStringLiteral("5145559999"));
    QCOMPARE(save.field("idAnimal"), QStringLiteral("21"));
    QCOMPARE(save.field("nomAnimal"), QStringLiteral("Rex"));
}

void TestAttentePage::groomerMenuOffersTous()
{
    Opened *opened = open(QStringLiteral("7"));
    // The groomer menu offers every name the test data gives the page, including "Tous".
    QCOMPARE(menuTexts(toolButton("groomerMenuButton")), groomerNames());
    chooseInMenu(toolButton("groomerMenuButton"), QStringLiteral("Tous"));
    QCOMPARE(opened->page->groomerLabel()->text(), QStringLiteral("Tous"));
    // Choosing a groomer counts as a change, unlike the loads.
    QVERIFY(opened->page->guard()->isModified());
    m_responder->answer(kSave, CannedAnswer::text("succes~7"));
    button("saveIconButton")->click();
    QTRY_VERIFY(opened->closed);
    // The save sends the groomer id the test expects for "Tous", not its label.
    QCOMPARE(m_responder->requestsFor(kSave).last().field(QStringLiteral("idToiletteur")), QStringLiteral("1001"));
}

void TestAttentePage::chosenServiceAsksBeforeLeaving()
{
    Opened *opened = open(QStringLiteral("7"));
    // A service other than the loaded TOIL marks the form as changed, so leaving must ask.
    chooseInMenu(toolButton("soinsMenuButton"), QStringLiteral("PENS"));
    QCOMPARE(opened->page->fieldEdit(Field::Soins)->text(), QStringLiteral("PENS"));
    button("backButton")->click();
    OverlayDialog *dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Voulez-vous enregistrer avant de quitter?"));
    QVERIFY(buttonTexts(dialog).contains(QStringLiteral("Ne pas enregistrer")));
    QVERIFY(buttonTexts(dialog).contains(QStringLiteral("ENREGISTRER")));
    // The page stays open while the question is up.
    QVERIFY(!opened->closed);
    QVERIFY(clickButton(dialog, QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(opened->closed);
    // Leaving without saving closes with "cancel" and sends no save request.
    QCOMPARE(opened->result, PageResult(QStringLiteral("cancel")));
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
}

void TestAttentePage::unchangedEntryLeavesWithoutAValue_data()
{
    // The same unchanged entry is left by the back arrow in one row and by the Escape key in the
    // other.
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("back arrow") << false;
    QTest::newRow("Escape") << true;
}

void TestAttentePage::unchangedEntryLeavesWithoutAValue()
{
    QFETCH(bool, byEscape);
    Opened *opened = open(QStringLiteral("7"));
    // The loads wrote every field; the form still counts as unchanged.
    QVERIFY(!opened->page->guard()->isModified());
    if (byEscape) {
        m_nav->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
        QWidget *target = QApplication::focusWidget();
        // Escape goes to the focused widget, or to the page when nothing has focus.
        QTest::keyClick(target ? target : opened->page, Qt::Key_Escape);
    } else {
        button("backButton")->click();
    }
    QTRY_VERIFY(opened->closed);
    // An unchanged entry closes with an empty result and no question.
    QCOMPARE(opened->result, PageResult());
    QCOMPARE(openDialog(m_nav.get()), nullptr);
}

void TestAttentePage::chosenAddressAsksBeforeLeaving()
{
    const QString place = QStringLiteral("1000 Rue Sherbrooke O, Montréal, QC, Canada");
    // The fake places service offers the one address and records what it was asked; it must
    // outlive the button click below.
    FakePlaces places({place});
    AttentePage *page = open(QStringLiteral("7"))->page;
    page->placesButton()->click();
    // The places search starts from the address already in the form.
    QCOMPARE(places.asked.value(0), QStringLiteral("1 rue du Lac"));
    QVERIFY(choosePlace(page, place));
    QCOMPARE(page->noteEdit(Field::Adresse)->toPlainText(), place);
    QVERIFY(page->guard()->isModified());
    m_responder->answer(kSave, CannedAnswer::text("succes~7"));
    button("saveButton")->click();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    // The chosen address goes out as adresseDep.
    QCOMPARE(m_responder->requestsFor(kSave).last().field(QStringLiteral("adresseDep")), place);
}

void TestAttentePage::refusedSaveShowsTheMessages()
{
    Opened *opened = openActive(QStringLiteral("7"));
    QVERIFY(opened);
    AttentePage *page = opened->page;
    QLineEdit *minSup = page->fieldEdit(Field::MinSup);
    minSup->setFocus();
    minSup->selectAll();
    // Both required fields are emptied by key presses, as a user would.
    QTest::keyClick(minSup, Qt::Key_Delete);
    QLineEdit *prenom = page->fieldEdit(Field::Prenom);
    prenom->setFocus();
    prenom->selectAll();
    QTest::keyClick(prenom, Qt::Key_Delete);
    // The recorder collects the toasts shown while it lives.
    ToastRecorder toasts;
    button("saveIconButton")->click();
    QTRY_COMPARE(toasts.texts, QStringList{QStringLiteral("save error")});
    QVERIFY(page->fieldMessage(Field::Prenom)->isVisible());
    QCOMPARE(page->fieldMessage(Field::Prenom)->text(), QStringLiteral("champ obligatoire"));
    // "min. sup" left empty stays empty, never a silent zero: it is refused.
    QCOMPARE(minSup->text(), QString());
    QVERIFY(page->fieldMessage(Field::MinSup)->isVisible());
    QCOMPARE(page->fieldMessage(Field::MinSup)->text(), QStringLiteral("champ obligatoire"));
    // Only the emptied fields show a message; the untouched name does not.
    QVERIFY(!page->fieldMessage(Field::Nom)->isVisible());
    // A save refused in the form never reaches the service and the page stays open.
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
    QVERIFY(!opened->closed);
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("attentePage-refused.png"));
}

void TestAttentePage::savedEntryClosesWithSaved()
{
    Opened *opened = open(QStringLiteral("7"));
    CannedAnswer slow = CannedAnswer::text("succes~7");
    // The 200 ms delay keeps the save pending long enough for the second click and the overlay
    // check.
    slow.delayMs = 200;
    m_responder->answer(kSave, slow);
    button("saveButton")->click();
    // A second click during the pending save must not send another request, as the count of one
    // below confirms.
    button("saveIconButton")->click();
    // The overlay is up while the save waits for its answer.
    QVERIFY(opened->page->overlay()->isActive());
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, PageResult(QStringLiteral("saved")));
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
}

void TestAttentePage::refusedSaveWaitsForOk()
{
    // The service's refusal is a failure: it waits for "OK", the editor stays.
    Opened *opened = open(QStringLiteral("7"));
    // An answer other than the success form, here a service error text.
    m_responder->answer(kSave, CannedAnswer::text("erreur: soins inconnu"));
    ToastRecorder toasts;
    button("saveButton")->click();
    // The alert joins a fixed prefix and the service's text, and must be on top of the navigator.
    OverlayDialog *failure = failureAlertOnTop(m_nav.get(), QStringLiteral("Erreur de sauvegarde erreur: soins inconnu"));
    QVERIFY(failure);
    // A refusal from the service shows as an alert, never as a toast.
    QVERIFY(toasts.texts.isEmpty());
    QVERIFY(!opened->closed);
    QVERIFY(clickButton(failure, QStringLiteral("OK")));
}

void TestAttentePage::saveButtonsLeaveTheFocusedExtra_data()
{
    // Rows of save buttons from the shared focus steps, each with the typed extra price and the
    // form it is expected to take.
    FocusSteps::addSaveButtonRows(QStringLiteral("7,5"), QStringLiteral("7.50"));
}

void TestAttentePage::saveButtonsLeaveTheFocusedExtra()
{
    AttentePage *page = open(QStringLiteral("7"))->page;
    m_responder->answer(kSave, CannedAnswer::text("succes~7"));
    // The shared check focuses the extra-price field, types the value, saves with each button and
    // expects the focus to stay; the value goes out as tarifExtra.
    FocusSteps::checkSaveLeavesTheFocus(page, page->fieldEdit(Field::PrixSup), page->fieldMessage(Field::PrixSup),
                                        m_responder, kSave, QStringLiteral("tarifExtra"), QStringLiteral("7,5"));
}

// Creates the application and runs every private slot, with init before and cleanup after each
// one.
QTEST_MAIN(TestAttentePage)
#include "tst_attentePage.moc"

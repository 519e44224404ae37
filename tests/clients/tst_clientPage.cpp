// The client editor's page as the user meets it, against the scripted responder:
// each tab with a screenshot, the "+" that saves a new client and opens the
// animal editor, leaving afterwards, the animal editor's "saved" that reloads the
// animals, the cancellation question of an appointment and the opening of an
// appointment in the appointment editor.
#include "clientPageFixture.h"
#include "fakePlaces.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include "app/unsavedChangesGuard.h"
#include "appointments/caseHorairePage.h"
#include "clients/animalPage.h"
#include "clients/clientPage.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace ClientData;
using namespace ScreenFixture;
using Field = ClientModel::Field;
using Flag = ClientModel::Flag;

namespace {

// Drives ClientPage through a Navigator against a ScriptedResponder, which init starts as the
// service and primes with the client editor's answers plus a default success for the status
// script. Tests steer later requests by re-answering a script or clearing the log mid-test. They
// then check what was sent with requestsFor() and what is on screen with the ScreenFixture
// helpers. open() is the usual entry: it replaces the held OpenedClientPage, pushes the page and
// waits for both lists to settle. The ToastRecorder lets tests show that a failure came as an
// alert waiting for OK and not as a toast. cleanup deletes the recorder, navigator and page record
// before the responder.
const QString kStatus = QStringLiteral("updateCaseStatut.php");
// Short aliases for the fixture's list scripts, used to re-answer them or count their requests.
const QString kAnimals = kAnimalsScript;
const QString kAppointments = kAppointmentsScript;

using Opened = OpenedClientPage;

// Chooses the item of that label in the open menu of `anchor`; false when the
// menu or the item is not there or the item is disabled.
bool chooseMenuItem(QWidget *anchor, const QString &label)
{
    // The menu is found by object name among the anchor's descendants, so it must have been opened
    // from that anchor first.
    auto *menu = anchor->findChild<QMenu *>(QStringLiteral("listMenu"));
    if (!menu)
        return false;
    // The first action with the exact text that is enabled wins; a disabled match is skipped, and
    // with no other match the result is false.
    for (QAction *action : menu->actions()) {
        if (action->text() == label && action->isEnabled()) {
            action->trigger();
            // Closing after the trigger leaves no menu open to catch the next click.
            menu->close();
            return true;
        }
    }
    return false;
}

} // namespace

// Every slot runs between init and cleanup, so each test starts with a fresh responder, navigator
// and recorder; each _data slot feeds rows to the slot of the same name.
class TestClientPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void infosTab();
    void animalsTab();
    void appointmentsTab();
    void addressSearch();
    void plusOnANewClientThenLeaving();
    void animalEditorSavedReloadsTheAnimals();
    void cancelAsksFirst();
    void refusedSaveWaitsForOk();
    void refusedActionWaitsForOk_data();
    void refusedActionWaitsForOk();
    void openingAnAppointment_data();
    void openingAnAppointment();
    void failedLoadTakesNoInputAndReloadLeavesItUnchanged();

private:
    Opened *open(const QString &idClient);
    void tapTab(int index);

    // Parented to the test object but deleted explicitly in cleanup, so no responder outlives its
    // test.
    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
    // Holds the current test's page record; each open() replaces it.
    std::unique_ptr<Opened> m_opened;
    // Created in init and deleted in cleanup, once per test.
    ToastRecorder *m_toasts = nullptr;
};

void TestClientPage::init()
{
    // start() must succeed, or the test stops before any page is built.
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    answerClientEditor(*m_responder);
    // Status changes succeed by default; one row of refusedActionWaitsForOk overrides this answer.
    m_responder->answer(kStatus, CannedAnswer::text("succes"));
    // The fixed 900 by 760 size gives every screenshot the same frame.
    m_nav.reset(showNavigator(QSize(900, 760)));
    m_toasts = new ToastRecorder;
}

void TestClientPage::cleanup()
{
    // The responder is deleted last, after the navigator and the page record that could still send
    // it requests.
    delete m_toasts;
    m_toasts = nullptr;
    m_nav.reset();
    m_opened.reset();
    delete m_responder;
    m_responder = nullptr;
}

Opened *TestClientPage::open(const QString &idClient)
{
    // Replacing the held record drops any earlier one; the returned pointer stays valid until the
    // next open() or cleanup.
    m_opened = std::make_unique<Opened>();
    Opened *opened = m_opened.get();
    pushClientPage(m_nav.get(), opened, idClient);
    (void)QTest::qWaitFor([opened] {
        return !opened->page->isAnimalsWaiting() && !opened->page->isAppointmentsWaiting()
               && !opened->page->isAnimalsReloading() && !opened->page->isAppointmentsReloading();
    });
    return opened;
}

void TestClientPage::tapTab(int index)
{
    // Clicks the centre of the tab's rectangle as a user would, so the tab bar's own handling
    // drives the switch; the check after it confirms the tab really changed.
    QTabBar *bar = m_opened->page->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(m_opened->page->tabs()->currentIndex(), index);
}

void TestClientPage::infosTab()
{
    // Client 12 is the fixture's canned client whose data fill the form checked below.
    ClientPage *page = open(QStringLiteral("12"))->page;
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("clientPage-infos.png"));
    // The trailing spaces are part of the expected title.
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Modif. client               "));
    QCOMPARE(page->tabs()->count(), 3);
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Infos"));
    QCOMPARE(page->tabs()->tabText(1), QStringLiteral("Animaux"));
    QCOMPARE(page->tabs()->tabText(2), QStringLiteral("RDV"));
    QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->text(), QStringLiteral("enreg."));
    QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("saveIconButton"))->toolTip(),
             QStringLiteral("ENREGISTRER"));
    QCOMPARE(page->checkBox(Flag::Inactif)->text(), QStringLiteral("Inactif"));
    QCOMPARE(page->checkBox(Flag::BloquerWeb)->text(), QStringLiteral("Bloquer rdv web"));
    QVERIFY(!page->checkBox(Flag::Inactif)->isChecked());
    // In the canned client the web blocking flag is set and the inactive flag is not.
    QVERIFY(page->checkBox(Flag::BloquerWeb)->isChecked());
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), QString::fromUtf8("Éloïse"));
    QCOMPARE(page->fieldEdit(Field::Cellulaire)->text(), QStringLiteral("5145550199"));
    QCOMPARE(page->fieldEdit(Field::Anniversaire)->text(), QStringLiteral("1985-03-07"));
    QCOMPARE(page->textEdit(Field::Adresse)->toPlainText(), QString::fromUtf8("12 rue des Érables\nLaval"));
    QCOMPARE(page->textEdit(Field::Note1)->placeholderText(), QStringLiteral("Paiement"));
    // Pairs of label object name and expected text, checked one by one, so a missing label fails
    // with its own name.
    for (const auto &[name, text] : {std::pair("label_note1", "Paiement"), std::pair("label_note2", "Santé"),
                                     std::pair("label_note3", "Divers"), std::pair("label_note4", "Horaire"),
                                     std::pair("label_fixe", "fixe"), std::pair("label_prenom", "prénom")}) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString::fromUtf8(text));
    }
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("notesBand"))->text(), QStringLiteral("  NOTES CLIENT"));
    QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("placesButton"))->text(),
             QStringLiteral("Rechercher adresse"));
    QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("fixeSwap"))->toolTip(),
             QString::fromUtf8("Inverser les numéros de téléphone"));
    QVERIFY(page->fab()->isVisible());
    QCOMPARE(page->fab()->toolTip(), QStringLiteral("Nouv. Animal"));
    QVERIFY(!page->overlay()->isActive());

    // The swap marks the form; "Effacer" empties the birthday without a picker.
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("cellulaireSwap")), Qt::LeftButton);
    // The swap exchanges the two numbers: fixe takes the cell number 5145550199 and cellulaire
    // takes the old fixe 5145550101.
    QCOMPARE(page->fieldEdit(Field::Fixe)->text(), QStringLiteral("5145550199"));
    QCOMPARE(page->fieldEdit(Field::Cellulaire)->text(), QStringLiteral("5145550101"));
    QVERIFY(page->guard()->isModified());
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("effacerButton")), Qt::LeftButton);
    QCOMPARE(page->fieldEdit(Field::Anniversaire)->text(), QString());
    // Emptying the birthday raises no dialog, neither a picker nor a question.
    QVERIFY(!openDialog(page));
}

void TestClientPage::animalsTab()
{
    ClientPage *page = open(QStringLiteral("12"))->page;
    tapTab(1);
    // The tab switch starts an animals reload; waiting for its end avoids reading half-built
    // tiles.
    QTRY_VERIFY(!page->isAnimalsReloading());
    QVERIFY(page->fab()->isVisible());
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("clientPage-animaux.png"));
    const QList<ListTile *> tiles = page->animalTiles();
    QCOMPARE(tiles.size(), 2);
    QCOMPARE(tiles.at(0)->texts(), (QStringList{"Filou", "Caniche"}));
    QCOMPARE(tiles.at(1)->texts(), (QStringList{"Bijou", QString::fromUtf8("Bichon Frisé")}));
    // The avatar shows the first letter of the animal's name, B for Bijou.
    QCOMPARE(qobject_cast<ListAvatar *>(tiles.at(1)->leading())->letter(), QStringLiteral("B"));
    auto *reminder = tiles.at(0)->findChild<QToolButton *>(QStringLiteral("reminderButton"));
    QCOMPARE(reminder->toolTip(), QStringLiteral("Envoyer\nRappel"));
    QVERIFY(reminder->isVisible());

    // A client without animals shows an empty tab, not the indicator.
    m_responder->answer(kAnimals, CannedAnswer::json("[]"));
    // The switch to the first tab brings a fresh animals load, which now returns the empty list.
    tapTab(0);
    QTRY_VERIFY(page->animalTiles().isEmpty());
    QVERIFY(!page->isAnimalsWaiting());
}

void TestClientPage::appointmentsTab()
{
    ClientPage *page = open(QStringLiteral("12"))->page;
    tapTab(2);
    QTRY_VERIFY(!page->isAppointmentsReloading());
    // The fab adds animals, so it is hidden on the appointments tab.
    QVERIFY(!page->fab()->isVisible());
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("clientPage-rdv.png"));
    const QList<ListTile *> tiles = page->appointmentTiles();
    QCOMPARE(tiles.size(), 2);
    // Each tile text joins its lines with newlines: service, then animal and groomer; date, then
    // the two notes.
    QCOMPARE(tiles.at(0)->texts(), (QStringList{"Bain & coupe\nFilou / Julie T", "2027-03-05 13:30\nGentil\nMord un peu"}));
    auto *badge = qobject_cast<ListAvatar *>(tiles.at(0)->leading());
    QCOMPARE(badge->letter(), QStringLiteral("B"));
    // The badge colour is compared as exact RGB values.
    QCOMPARE(badge->color(), QColor(0x21, 0x96, 0xF3));
    QCOMPARE(badge->toolTip(), QStringLiteral("Afficher menu"));
    QCOMPARE(tiles.at(0)->findChild<QLabel *>(QStringLiteral("price"))->text(), QStringLiteral("86.20"));
    QCOMPARE(tiles.at(0)->findChild<QToolButton *>(QStringLiteral("trailingMenuButton"))->toolTip(),
             QStringLiteral("Afficher menu"));

    // The second appointment has no cell number and no e-mail: its items are off.
    QToolButton *more = tiles.at(1)->findChild<QToolButton *>(QStringLiteral("trailingMenuButton"));
    // The click builds the menu as a child of the button, which is why it is looked up there next.
    QTest::mouseClick(more, Qt::LeftButton);
    auto *menu = more->findChild<QMenu *>(QStringLiteral("listMenu"));
    QVERIFY(menu);
    QStringList labels;
    QStringList disabled;
    for (QAction *action : menu->actions()) {
        labels.append(action->text());
        if (!action->isEnabled())
            disabled.append(action->text());
    }
    QCOMPARE(labels, (QStringList{"Confirmer", "Annuler", "Sms conf.", QString::fromUtf8("Msg laissé"), "No show",
                                  "Inscrit", QString::fromUtf8("Envoyer reçu")}));
    QCOMPARE(disabled, (QStringList{"Sms conf.", QString::fromUtf8("Envoyer reçu")}));
    // Closed here so the open menu does not outlive the checks.
    menu->close();
}

void TestClientPage::addressSearch()
{
    const QString chosen = QString::fromUtf8("1000 Rue Sherbrooke O, Montréal, QC, Canada");
    // The fake places service is built with the single address offered for choosing; its asked
    // list records each query.
    FakePlaces places({chosen});
    ClientPage *page = open(QStringLiteral("12"))->page;
    QVERIFY(!page->guard()->isModified());
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("placesButton")), Qt::LeftButton);
    QVERIFY(choosePlace(page, chosen));
    QCOMPARE(page->textEdit(Field::Adresse)->toPlainText(), chosen);
    QVERIFY(page->guard()->isModified());
    // The search starts from the current address text, newline included.
    QCOMPARE(places.asked.first(), QString::fromUtf8("12 rue des Érables\nLaval"));

    // An error of the places service: its message waits for "OK", the field unchanged.
    places.setError(QStringLiteral("The provided API key is invalid."));
    // Cleared so that only toasts from the failing search are counted.
    m_toasts->texts.clear();
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("placesButton")), Qt::LeftButton);
    QString why;
    QVERIFY2(messageIsSeen(m_nav.get(), QStringLiteral("The provided API key is invalid."), true, &why),
             qPrintable(why));
    // The error must not also appear as a toast.
    QCOMPARE(m_toasts->textsBeforeTestToast(), QStringList{});
    // The field keeps the address chosen earlier.
    QCOMPARE(page->textEdit(Field::Adresse)->toPlainText(), chosen);
}

void TestClientPage::plusOnANewClientThenLeaving()
{
    // Id 0 opens the editor for a new client, as the title then shows.
    Opened *opened = open(QStringLiteral("0"));
    ClientPage *page = opened->page;
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Nouveau client              "));
    typeText(page->fieldEdit(Field::Prenom), QString::fromUtf8("Léa"));
    typeText(page->fieldEdit(Field::Nom), QStringLiteral("Roy"));
    typeText(page->fieldEdit(Field::Cellulaire), QStringLiteral("5145550000"));
    // The insert answer carries the new id after the tilde: succes~77 gives client 77, which the
    // animal editor receives below.
    m_responder->answer(QStringLiteral("insertClientV2.php"), CannedAnswer::text("succes~77"));
    // The fab saves the new client first and only then opens the animal editor.
    QTest::mouseClick(page->fab(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<AnimalPage *>(m_nav->top()));
    auto *animalPage = qobject_cast<AnimalPage *>(m_nav->top());
    QCOMPARE(animalPage->model()->clientId(), QStringLiteral("77"));
    QCOMPARE(animalPage->model()->animalId(), QStringLiteral("0"));
    QCOMPARE(animalPage->model()->groomerNames(), (QStringList{"Julie", "Marc"}));
    // Exactly one insert request: the client was saved once.
    QCOMPARE(m_responder->requestsFor(QStringLiteral("insertClientV2.php")).size(), 1);

    // Back from the animal editor without a change: the client editor stays open.
    animalPage->onLeavePage();
    QTRY_COMPARE(m_nav->top(), page);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Nouveau client              "));
    // closed is set only by the page's result callback, so false means the client editor was not
    // popped.
    QVERIFY(!opened->closed);

    // Leaving asks, and "Ne pas enregistrer" still hands back "saved".
    page->onLeavePage();
    OverlayDialog *dialog = openDialog(page);
    QVERIFY(dialog);
    QVERIFY(clickButton(dialog, QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(opened->closed);
    // The client was already inserted, so even discarding later edits reports saved to the caller.
    QCOMPARE(opened->result, PageResult(QStringLiteral("saved")));
}

void TestClientPage::animalEditorSavedReloadsTheAnimals()
{
    ClientPage *page = open(QStringLiteral("12"))->page;
    tapTab(1);
    QTRY_VERIFY(!page->isAnimalsReloading());
    // The first tile is Filou, animal 42 in the canned list.
    QTest::mouseClick(page->animalTiles().first(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<AnimalPage *>(m_nav->top()));
    auto *animalPage = qobject_cast<AnimalPage *>(m_nav->top());
    QCOMPARE(animalPage->model()->animalId(), QStringLiteral("42"));
    QCOMPARE(animalPage->model()->clientId(), QStringLiteral("12"));
    // The reload after saving will get only the renamed animal.
    m_responder->answer(kAnimals, CannedAnswer::json(json({animal("42", "Filou II", "Caniche")})));
    m_toasts->texts.clear();
    // Closing with saved is what makes the client page reload the animals and toast sauvegardé.
    animalPage->closePage(QStringLiteral("saved"));
    // One tile instead of two proves that the list came from the new answer.
    QTRY_COMPARE(page->animalTiles().size(), 1);
    QCOMPARE(page->animalTiles().first()->texts().first(), QStringLiteral("Filou II"));
    QCOMPARE(m_toasts->texts, QStringList{QString::fromUtf8("sauvegardé")});
}

void TestClientPage::cancelAsksFirst()
{
    ClientPage *page = open(QStringLiteral("12"))->page;
    tapTab(2);
    QTRY_VERIFY(!page->isAppointmentsReloading());
    // Forgets earlier requests, so the emptiness check below sees only what the refusal sends.
    m_responder->clear();
    auto *badge = qobject_cast<QAbstractButton *>(page->appointmentTiles().first()->leading());
    QTest::mouseClick(badge, Qt::LeftButton);
    QVERIFY(chooseMenuItem(badge, QStringLiteral("Annuler")));
    OverlayDialog *dialog = openDialog(page);
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Suppression du RDV"));
    QCOMPARE(labelText(dialog, QStringLiteral("dialogMessage")),
             QString::fromUtf8("Êtes-vous sûr(e) de vouloir supprimer ce RDV?"));
    // Answering no must send nothing.
    QVERIFY(clickButton(dialog, QStringLiteral("non")));
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QVERIFY(m_responder->requests.isEmpty());

    badge = qobject_cast<QAbstractButton *>(page->appointmentTiles().first()->leading());
    QTest::mouseClick(badge, Qt::LeftButton);
    QVERIFY(chooseMenuItem(badge, QStringLiteral("Annuler")));
    QVERIFY(clickButton(openDialog(page), QStringLiteral("SUPPRIMER")));
    QTRY_COMPARE(m_responder->requestsFor(kStatus).size(), 1);
    // The request carries status 99 and the first tile's appointment, 501.
    QCOMPARE(m_responder->requestsFor(kStatus).first().field(QStringLiteral("idStatut")), QStringLiteral("99"));
    QCOMPARE(m_responder->requestsFor(kStatus).first().field(QStringLiteral("idCaseHoraire")), QStringLiteral("501"));
    // The answer without "error" reloads the list.
    QTRY_COMPARE(m_responder->requestsFor(kAppointments).size(), 1);
}

void TestClientPage::refusedSaveWaitsForOk()
{
    // The service's refusal is a failure: it waits for "OK", the editor stays.
    m_responder->answer(QString::fromLatin1(ClientModel::kUpdateScript), CannedAnswer::text("erreur: base"));
    Opened *opened = open(QStringLiteral("12"));
    QLineEdit *courriel = opened->page->fieldEdit(ClientModel::Field::Courriel);
    courriel->setFocus();
    // One typed character changes the form, so the save has something to send.
    QTest::keyClicks(courriel, QStringLiteral("x"));
    QTest::mouseClick(opened->page->findChild<QAbstractButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    OverlayDialog *failure =
        ScreenFixture::failureAlertOnTop(m_nav.get(), QStringLiteral("Erreur de sauvegardeerreur: base"));
    QVERIFY(failure);
    QVERIFY(!m_toasts->texts.contains(QStringLiteral("Erreur de sauvegardeerreur: base")));
    QVERIFY(!opened->closed);
    // Dismissing the alert leaves nothing open when cleanup runs.
    QVERIFY(ScreenFixture::clickButton(failure, QStringLiteral("OK")));
}

void TestClientPage::refusedActionWaitsForOk_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("refusal");
    // Each row names the script to refuse and the refusal text it returns.
    QTest::newRow("status change") << kStatus << QStringLiteral("error: statut refusé");
    QTest::newRow("reminder's mark") << QStringLiteral("updateAnimalRappelToday.php")
                                     << QStringLiteral("error: animal introuvable");
}

void TestClientPage::refusedActionWaitsForOk()
{
    // The service's refusal of an action, shown whole, waits for "OK" over the editor.
    QFETCH(QString, script);
    QFETCH(QString, refusal);
    // The refusal replaces the default answer for that script only.
    m_responder->answer(script, CannedAnswer::text(refusal.toUtf8()));
    // The text message itself succeeds, so in the second row only the reminder's mark fails.
    m_responder->answer(QStringLiteral("insertSendSms.php"), CannedAnswer::text("succes"));
    Opened *opened = open(QStringLiteral("12"));
    ClientModel *model = opened->page->model();
    // Both lists must have loaded, since the actions below work on their first entries.
    QVERIFY(model->appointments() && !model->appointments()->isEmpty());
    QVERIFY(model->animals() && !model->animals()->isEmpty());
    m_toasts->texts.clear();
    if (script == kStatus) {
        // The status row confirms the first appointment through its leading menu.
        model->runMenuItem(ClientModel::Menu::Leading, QStringLiteral("confirmer"), model->appointments()->first());
    } else {
        // A cell number is set first, so the reminder has a number to send to.
        model->editText(Field::Cellulaire, QStringLiteral("4385550123"));
        model->sendReminder(model->animals()->first());
    }
    // A reminder's mark follows its text, which went out: the refusal is said
    // after the word that the text was sent.
    QString told = refusal;
    if (script != kStatus) {
        QTRY_VERIFY(!ScreenFixture::failureAlertTexts(m_nav.get()).isEmpty());
        told = ScreenFixture::failureAlertTexts(m_nav.get()).last();
        // The refusal is kept whole at the end, after " : ".
        QVERIFY2(told.startsWith(QString::fromUtf8("Le message texte à ")) && told.endsWith(QStringLiteral(" : ") + refusal),
                 qPrintable(told));
    }
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav.get(), told, true, &why), qPrintable(why));
    // Shown as an alert, the refusal must not also come as a toast.
    QVERIFY(!m_toasts->textsBeforeTestToast().contains(told));
    // Exactly one request to the refused script: no retry.
    QCOMPARE(m_responder->requestsFor(script).size(), 1);
    QVERIFY(!opened->closed);
}

void TestClientPage::failedLoadTakesNoInputAndReloadLeavesItUnchanged()
{
    // The client load fails with status 500, so the page starts in its failed state.
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::text("erreur", 500));
    m_opened = std::make_unique<Opened>();
    Opened *opened = m_opened.get();
    // Built by hand instead of with open(), so the test does not wait on list loads; the callback
    // records closing in the same record fields.
    opened->page = new ClientPage(QStringLiteral("12"), QStringLiteral("KEY"), QStringLiteral("admin"), groomerIds(),
                                  groomerNames(), parameters());
    m_nav->push(opened->page, [opened](const PageResult &result) {
        opened->closed = true;
        opened->result = result;
    });
    ClientPage *page = opened->page;
    auto *banner = page->findChild<QWidget *>(QStringLiteral("loadFailedBanner"));
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    // Every control of the form is disabled, the boxes, the swap buttons and the pickers' fields included.
    const QList<QWidget *> controls = page->findChild<QWidget *>(QStringLiteral("form"))->findChildren<QWidget *>();
    int checked = 0;
    for (QWidget *control : controls) {
        if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
            || qobject_cast<QPlainTextEdit *>(control)) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            ++checked;
        }
    }
    // At least 17 controls must be checked, so an empty or renamed form cannot pass the loop
    // without testing anything.
    QVERIFY(checked >= 17);
    // Clicking the disabled birthday field opens no picker.
    QTest::mouseClick(page->fieldEdit(Field::Anniversaire), Qt::LeftButton);
    QVERIFY(!openDialog(page));

    // "RECHARGER": the client loads, and leaving an unchanged form asks nothing.
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client12()})));
    QTest::mouseClick(banner->findChild<QAbstractButton *>(QStringLiteral("reloadButton")), Qt::LeftButton);
    QTRY_VERIFY(page->model()->isLoaded());
    QVERIFY(!banner->isVisible());
    QVERIFY(page->fieldEdit(Field::Nom)->isEnabled());
    QCOMPARE(page->fieldEdit(Field::Nom)->text(), QString::fromUtf8("Côté"));
    // Values filled in by the reload do not count as user changes.
    QVERIFY(!page->guard()->isModified());
    page->onLeavePage();
    QTRY_VERIFY(opened->closed);
    // An empty result means nothing was saved.
    QCOMPARE(opened->result, PageResult());
}

void TestClientPage::openingAnAppointment_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("reloads");
    // A saved result with extra tilde fields must reload both lists; cancel reloads neither.
    QTest::newRow("saved") << "saved~x~y~2027-03-06~501~3" << true;
    QTest::newRow("cancel") << "cancel" << false;
}

void TestClientPage::openingAnAppointment()
{
    QFETCH(QString, result);
    QFETCH(bool, reloads);
    // The appointment editor's own load gets an empty answer.
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json("[]"));
    ClientPage *page = open(QStringLiteral("12"))->page;
    tapTab(2);
    QTRY_VERIFY(!page->isAppointmentsReloading());
    QTest::mouseClick(page->appointmentTiles().first(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<CaseHorairePage *>(m_nav->top()));
    auto *editor = qobject_cast<CaseHorairePage *>(m_nav->top());
    // Every argument, in the editor's own order: the appointment of the tile, no
    // client list, the groomers' names and ids, the tile's groomer twice, the
    // account key, no date, the salon's parameters, no waiting-list entry, no
    // client and no animal chosen.
    const CaseHoraireArguments &handed = editor->model()->arguments();
    QCOMPARE(handed.idCaseHoraire, QStringLiteral("501"));
    QVERIFY(handed.clients.isEmpty());
    // The list handed on gains a Tous entry with id 1001 after the fixture's two groomers.
    QCOMPARE(handed.groomerNames, (QStringList{"Julie", "Marc", "Tous"}));
    QCOMPARE(handed.groomerIds, (QStringList{"3", "4", "1001"}));
    QCOMPARE(handed.idToiletteur, QStringLiteral("3"));
    QCOMPARE(handed.sessionGroomerId, QStringLiteral("3"));
    QCOMPARE(handed.licenseKey, QStringLiteral("KEY"));
    QVERIFY(handed.start.isNull());
    QVERIFY(handed.parameters == parameters());
    QCOMPARE(handed.idAttente, QStringLiteral("0"));
    QCOMPARE(handed.idClient, QStringLiteral(""));
    QCOMPARE(handed.nomAnimal, QStringLiteral(""));
    // Cleared so only requests caused by closing the editor are counted.
    m_responder->clear();
    editor->closePage(result);
    QTRY_COMPARE(m_nav->top(), page);
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    // Both lists reload after saved, neither after cancel.
    QCOMPARE(m_responder->requestsFor(kAppointments).size(), reloads ? 1 : 0);
    QCOMPARE(m_responder->requestsFor(kAnimals).size(), reloads ? 1 : 0);
}

// QTEST_MAIN builds the application object and runs each private slot as a test.
QTEST_MAIN(TestClientPage)
#include "tst_clientPage.moc"

// The breed editor as a user meets it, against the scripted web service.
#include "catalogue/racePage.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "catalogueScreens.h"
#include "widgets/multiSelectDialog.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace ScreenFixture;

namespace {

// Passed to every page as its key and expected back as the "license" field of each request the
// page sends, services and breed lookups included.
const QString kKey = QStringLiteral("clé-salon");
// Dogs (species 1) and cats (species 2) both have a size "Standard".
const QByteArray kSizes =
    R"([{"idTaille":"1","taille":"Petit","idEspece":"1"},{"idTaille":"2","taille":"Grand","idEspece":"1"},)"
    R"({"idTaille":"3","taille":"Standard","idEspece":"1"},{"idTaille":"5","taille":"Standard","idEspece":"2"}])";
// The record has no idTaille and no nomRaceEn, so the save's idTaille "1" comes from matching
// "Petit" among the dogs' sizes, and nomRaceEn repeats the French name. Its tempsExtra of 0.25 is
// shown as 15 minutes (0.25 × 60).
const QByteArray kCaniche =
    R"([{"idRace":"12","nomRaceFr":"Caniche nain","idEspece":"1","nomTaille":"Petit","codeTaille":"P",)"
    R"("tempsExtra":"0.25","tarifExtra":"5","actif":"1","soins":"[BAIN]"}])";
// Three dog services, in this order. The dialog's boxes follow it, so box 1 is TOIL and box 2 is
// CANI.
const QByteArray kDogServices =
    R"([{"codeSoins":"BAIN","descSoins":"Bain et séchage"},{"codeSoins":"TOIL","descSoins":"Toilettage complet"},)"
    R"({"codeSoins":"CANI","descSoins":"Coupe caniche"}])";
// One service for species 2. It is served only once a test swaps it in for the dogs' answer.
const QByteArray kCatServices = R"([{"codeSoins":"CBAIN","descSoins":"Bain pour chat"}])";

// Picks size menu entry `index` as a user would, through the menu's own action.
void chooseSize(RacePage *page, int index)
{
    // Emitted by hand, so whatever the page does when the menu opens runs without a popup, before
    // the actions are read.
    emit page->sizeMenu()->aboutToShow();
    // A failed QVERIFY returns only from this helper. The failure is still recorded, and the
    // caller goes on.
    QVERIFY(index < page->sizeMenu()->actions().size());
    page->sizeMenu()->actions().at(index)->trigger();
}

} // namespace

// Each slot opens a RacePage in a navigator and drives it by clicks and typing. It then checks
// what the page shows and the form fields of the requests the responder recorded.
class TestRacePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all slots, so the responder serves the whole run.
    void initTestCase();
    // Runs before each slot. Every slot starts from the same canned answers, and a slot overrides
    // only what it needs.
    void init();
    void editedBreedSavesItsServicesInOrder();
    void sizeOfAnotherSpeciesEmptiesTheServices();
    void newBreedHasNoServicesUntilASize();
    void sizeOfNoLoadedSizeIsSaid();
    void duplicateIsAnError();
    void breedOfUnknownOutcomeIsLookedForFirst();
    void storedBreedKeepsWhatTheFormDoesNotShow();
    void focusFormatsPriceAndMinutes();
    void lettersInThePriceAreRefused_data();
    void lettersInThePriceAreRefused();
    void servicesDialogDrawsABoxPerService();
    void namesakeSizesKeepTheirOwnIds_data();
    void namesakeSizesKeepTheirOwnIds();

private:
    // Shared by every slot. It records each request by script name, and its answers can be
    // replaced mid-slot to change what the page reads next.
    ScriptedResponder m_responder;
};

void TestRacePage::initTestCase()
{
    QVERIFY(m_responder.start());
    m_responder.useAsService();
}

void TestRacePage::init()
{
    // Drops the answers and recorded requests of the previous slot. A later answer() for the same
    // script replaces the one set here, as the slots rely on.
    m_responder.clear();
    m_responder.answer(QStringLiteral("getTaille.php"), CannedAnswer::json(kSizes));
    m_responder.answer(QStringLiteral("getRaceById.php"), CannedAnswer::json(kCaniche));
    m_responder.answer(QStringLiteral("getSoinsByIdEspece.php"), CannedAnswer::json(kDogServices));
    m_responder.answer(QStringLiteral("insertRace.php"), CannedAnswer::text("succes"));
    // Before a new breed first goes out, the breeds that already look like it.
    m_responder.answer(QStringLiteral("getRace.php"), CannedAnswer::json("[]"));
}

// Opens breed 12, adds two services through the dialog and saves. The whole record goes out in one
// insertRace request.
void TestRacePage::editedBreedSavesItsServicesInOrder()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("12"), kKey);
    pushEditor(nav.get(), page, &closed);
    // Compared with its trailing spaces, exactly as the page sets it.
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Modif. race               "));
    // QTRY because the fields fill only once the getRaceById answer arrives.
    QTRY_COMPARE(page->lineEdit(RaceModel::Race)->text(), QStringLiteral("Caniche nain"));
    QCOMPARE(page->lineEdit(RaceModel::Taille)->text(), QStringLiteral("Petit"));
    // The stored tarifExtra "5" is shown with two decimals.
    QCOMPARE(page->lineEdit(RaceModel::Prix)->text(), QStringLiteral("5.00"));
    QCOMPARE(page->lineEdit(RaceModel::Minutes)->text(), QStringLiteral("15"));
    QCOMPARE(page->lineEdit(RaceModel::Soins)->text(), QStringLiteral("[BAIN]"));
    QTRY_COMPARE(m_responder.requestsFor(QStringLiteral("getSoinsByIdEspece.php")).size(), 1);
    // The services are asked for by the breed's species, read from its record.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getSoinsByIdEspece.php")).first().fields,
             (FormFields{{QStringLiteral("license"), kKey}, {QStringLiteral("idEspece"), QStringLiteral("1")}}));
    // Three, the count of kDogServices.
    QTRY_COMPARE(page->model().serviceItems().size(), 3);
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("racePage-edit.png"));

    // The dialog: the services of the species, the breed's own ticked; "Coupe
    // caniche" then "Toilettage complet" ticked come after it, in that order.
    QTest::mouseClick(page->soinsButton(), Qt::LeftButton);
    auto *dialog = qobject_cast<MultiSelectDialogView *>(openDialog(nav.get()));
    QVERIFY(dialog);
    QCOMPARE(dialog->checkBoxes().size(), 3);
    // Box 0 is BAIN, already in the breed's soins.
    QVERIFY(dialog->checkBoxes().at(0)->isChecked());
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("racePage-soins.png"));
    QTest::mouseClick(dialog->checkBoxes().at(2), Qt::LeftButton);
    QTest::mouseClick(dialog->checkBoxes().at(1), Qt::LeftButton);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // The service codes, each in brackets, joined with no separator.
    QTRY_COMPARE(page->lineEdit(RaceModel::Soins)->text(), QStringLiteral("[BAIN][CANI][TOIL]"));

    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // An edit that was sent closes with "saved".
    QCOMPARE(closed.result, std::optional(QStringLiteral("saved")));
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("insertRace.php"));
    QCOMPARE(saves.size(), 1);
    // soinsTempsExtra goes back as hours (15 minutes → 0.25), and tarifExtra keeps the displayed
    // two decimals.
    QCOMPARE(saves.first().fields, (FormFields{
                                       {"license", kKey},
                                       {"idRace", "12"},
                                       {"actif", "1"},
                                       {"nomRace", "Caniche nain"},
                                       {"nomRaceEn", "Caniche nain"},
                                       {"tarifExtra", "5.00"},
                                       {"soinsTempsExtra", "0.25"},
                                       {"idTaille", "1"},
                                       {"idEspece", "1"},
                                       {"soins", "[BAIN][CANI][TOIL]"},
                                   }));
}

// Choosing a size of species 2 moves the breed to that species. Its services are emptied and
// fetched again for species 2.
void TestRacePage::sizeOfAnotherSpeciesEmptiesTheServices()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("12"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->model().serviceItems().size(), 3);
    // All four sizes of kSizes, of both species, are in the menu.
    QTRY_COMPARE(page->model().sizes().size(), 4);
    QTRY_VERIFY(page->model().isLoaded()); // the services of its species too
    // Set before the choice, so the refetch it causes gets the cats' list.
    m_responder.answer(QStringLiteral("getSoinsByIdEspece.php"), CannedAnswer::json(kCatServices));
    // The cats' "Standard", although the dogs' comes first under that name.
    chooseSize(page, 3);
    // Compared with the model's name for entry 3 rather than a literal, since namesake sizes are
    // told apart in the menu.
    QCOMPARE(page->lineEdit(RaceModel::Taille)->text(), page->model().sizeNames().at(3));
    QCOMPARE(page->lineEdit(RaceModel::Soins)->text(), QString());
    // The second services request is the one the size change caused.
    QTRY_COMPARE(m_responder.requestsFor(QStringLiteral("getSoinsByIdEspece.php")).size(), 2);
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getSoinsByIdEspece.php")).last().field(QStringLiteral("idEspece")),
             QStringLiteral("2"));
    QTRY_COMPARE(page->model().serviceItems().size(), 1);
    // The text save button saves the same way as the icon.
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    const RecordedRequest save = m_responder.requestsFor(QStringLiteral("insertRace.php")).first();
    // Id 5 is the cats' "Standard", not the dogs' id 3 of the same name.
    QCOMPARE(save.field(QStringLiteral("idTaille")), QStringLiteral("5"));
    QCOMPARE(save.field(QStringLiteral("idEspece")), QStringLiteral("2"));
    QCOMPARE(save.field(QStringLiteral("soins")), QString());
}

// A breed id of "0" opens an empty form: nothing is fetched for it, and there are no services
// until a size is chosen.
void TestRacePage::newBreedHasNoServicesUntilASize()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("0"), kKey);
    pushEditor(nav.get(), page, &closed);
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Nouvelle race              "));
    QCOMPARE(page->lineEdit(RaceModel::Prix)->text(), QStringLiteral("0.00"));
    QCOMPARE(page->lineEdit(RaceModel::Minutes)->text(), QStringLiteral("0"));
    QVERIFY(!page->inactifBox()->isChecked());
    QTRY_COMPARE(page->model().sizes().size(), 4);
    QTRY_VERIFY(page->model().isLoaded()); // the services of its species too
    // A new breed has no record to read.
    QVERIFY(m_responder.requestsFor(QStringLiteral("getRaceById.php")).isEmpty());
    QTest::mouseClick(page->soinsButton(), Qt::LeftButton);
    auto *dialog = qobject_cast<MultiSelectDialogView *>(openDialog(nav.get()));
    QVERIFY(dialog);
    // No size means no species, so the dialog has no boxes.
    QVERIFY(dialog->checkBoxes().isEmpty());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_COMPARE(openDialog(nav.get()), nullptr);
    // Unchanged: the save closes with "cancel" and sends nothing.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QVERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("cancel")));
    QVERIFY(m_responder.requestsFor(QStringLiteral("insertRace.php")).isEmpty());
}

// The stored size "Géant" is not among the loaded sizes, so the save stops before sending.
void TestRacePage::sizeOfNoLoadedSizeIsSaid()
{
    m_responder.answer(QStringLiteral("getRaceById.php"),
                       CannedAnswer::json(R"([{"idRace":"12","nomRaceFr":"Caniche","idEspece":"1","nomTaille":"Géant",)"
                                          R"("tempsExtra":"0","tarifExtra":"0","actif":"1","soins":""}])"));
    std::unique_ptr<Navigator> nav(showNavigator());
    ToastRecorder toasts;
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("12"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->lineEdit(RaceModel::Taille)->text(), QString::fromUtf8("Géant"));
    QTRY_COMPARE(page->model().sizes().size(), 4);
    QTRY_VERIFY(page->model().isLoaded()); // the services of its species too
    // Ticking the box makes the form modified. Otherwise the save would just close with "cancel"
    // and never reach the size check.
    QTest::mouseClick(page->inactifBox(), Qt::LeftButton);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // Said in an alert that waits for "OK".
    QTRY_COMPARE(failureAlertTexts(page), QStringList{QString::fromUtf8("Choisissez la taille dans le menu Espèce.")});
    // This failure is shown as an alert only, never as a toast.
    QCOMPARE(toasts.texts, QStringList{});
    // The page is left idle and can be saved again.
    QVERIFY(!page->isSaving());
    QVERIFY(!closed.closed);
    QVERIFY(m_responder.requestsFor(QStringLiteral("insertRace.php")).isEmpty());
}

// A "doublon" answer from insertRace is a failure: an alert, no toast, and the editor stays open
// with the change.
void TestRacePage::duplicateIsAnError()
{
    m_responder.answer(QStringLiteral("insertRace.php"), CannedAnswer::text("doublon"));
    std::unique_ptr<Navigator> nav(showNavigator());
    ToastRecorder toasts;
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("12"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->model().sizes().size(), 4);
    QTRY_VERIFY(page->model().isLoaded()); // the services of its species too
    QTRY_COMPARE(page->lineEdit(RaceModel::Race)->text(), QStringLiteral("Caniche nain"));
    QLineEdit *race = page->lineEdit(RaceModel::Race);
    race->selectAll();
    // selectAll first, so the typing replaces the name rather than adding to it.
    typeText(race, QString::fromUtf8("Épagneul"));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    OverlayDialog *failure = failureAlertOnTop(nav.get(), QStringLiteral("Erreur de sauvegarde doublon"));
    QVERIFY(failure);
    QVERIFY(toasts.texts.isEmpty());
    QVERIFY(!closed.closed);
    QVERIFY(clickButton(failure, QStringLiteral("OK")));
    // The request that was refused carried the new name.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("insertRace.php")).first().field(QStringLiteral("nomRace")),
             QString::fromUtf8("Épagneul"));
    // The back action asks before leaving the change.
    pressEscape(nav.get());
    // The change is still unsaved, so leaving asks first.
    QVERIFY(openDialog(nav.get()));
    QVERIFY(clickButton(openDialog(nav.get()), QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("cancel")));
}

// The first save gets no readable answer, and the page reports an unknown outcome. The second
// press looks the breed up with getRace before sending again.
void TestRacePage::breedOfUnknownOutcomeIsLookedForFirst()
{
    // A new breed saved without an answer: the opener is told, and the second
    // press finds the breed made among the breeds the editors read.
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("0"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->model().sizes().size(), 4);
    QTRY_VERIFY(page->model().isLoaded()); // the services of its species too
    typeText(page->lineEdit(RaceModel::Race), QStringLiteral("Beagle"));
    // Entry 0 is "Petit", id 1, which the lookup below must match.
    chooseSize(page, 0);
    m_responder.useAsService(1);
    // insertRace answers with nothing readable, so the page cannot know whether the breed was
    // made.
    m_responder.answer(QStringLiteral("insertRace.php"), CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    QSignalSpy unknown(page, &Page::outcomeUnknown);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // Up to 10 seconds, since the page has to give up waiting for the answer first.
    QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, 10000);
    // The signal carries "saved" as the result to pass on.
    QCOMPARE(unknown.first().first().toString(), QStringLiteral("saved"));
    QTRY_COMPARE(failureAlertTexts(nav.get()), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    QVERIFY(clickButton(openDialog(nav.get()), QStringLiteral("OK")));
    m_responder.useAsService();
    m_responder.answer(QStringLiteral("insertRace.php"), CannedAnswer::text("succes"));
    // A Beagle of another size, then the one made.
    m_responder.answer(QStringLiteral("getRace.php"),
                       CannedAnswer::json(R"([{"idRace":"31","nomRaceFr":"Beagle","idTaille":"2"},)"
                                          R"({"idRace":"30","nomRaceFr":"Beagle","idTaille":"1"}])"));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialog(nav.get()));
    OverlayDialog *alert = openDialog(nav.get());
    // Found, not sent again: the alert tells so, and insertRace still has one request.
    QCOMPARE(failureAlertTexts(nav.get()), QStringList{QString::fromUtf8(SaveRoad::kCreationFoundText)});
    QTRY_VERIFY(shownOnTop(alert));
    QCOMPARE(m_responder.requestsFor(QStringLiteral("insertRace.php")).size(), 1);
    // The lookup sends only the key.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getRace.php")).last().fields, (FormFields{{"license", kKey}}));
    QCOMPARE(page->model().idRace(), QStringLiteral("30"));
    QVERIFY(clickButton(alert, QStringLiteral("OK")));
    // Now holding an existing breed, the page shows the edit title.
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Modif. race               "));
    // The editor holds the breed as it was made: the next press has nothing to send.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // The breed found matches the form, so nothing is modified and the editor closes with
    // "cancel".
    QCOMPARE(closed.result, std::optional(QStringLiteral("cancel")));
    QCOMPARE(m_responder.requestsFor(QStringLiteral("insertRace.php")).size(), 1);
}

// Fields the form does not edit are sent as stored. The nomRaceEn and actif that go out are those
// of the record read at save time.
void TestRacePage::storedBreedKeepsWhatTheFormDoesNotShow()
{
    // Stored as "Bichon maltais", in English "Maltese".
    m_responder.answer(QStringLiteral("getRaceById.php"),
                       CannedAnswer::json(R"([{"idRace":"15","nomRaceFr":"Bichon maltais","nomRaceEn":"Maltese",)"
                                          R"("idEspece":"1","idTaille":"1","nomTaille":"Petit","codeTaille":"P",)"
                                          R"("tempsExtra":"0.25","tarifExtra":"5","actif":"1","soins":"[BAIN]"}])"));
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("15"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_VERIFY(page->model().isLoaded());
    QTRY_COMPARE(page->lineEdit(RaceModel::Race)->text(), QStringLiteral("Bichon maltais"));
    // Another desk makes it inactive meanwhile.
    m_responder.answer(QStringLiteral("getRaceById.php"),
                       CannedAnswer::json(R"([{"idRace":"15","nomRaceFr":"Bichon maltais","nomRaceEn":"Maltese",)"
                                          R"("idEspece":"1","idTaille":"1","nomTaille":"Petit","codeTaille":"P",)"
                                          R"("tempsExtra":"0.25","tarifExtra":"5","actif":"0","soins":"[BAIN]"}])"));
    QLineEdit *prix = page->lineEdit(RaceModel::Prix);
    prix->selectAll();
    // A modification, so the save sends instead of closing with "cancel".
    typeText(prix, QStringLiteral("6"));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("insertRace.php"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().field(QStringLiteral("nomRace")), QStringLiteral("Bichon maltais"));
    QCOMPARE(saves.first().field(QStringLiteral("nomRaceEn")), QStringLiteral("Maltese"));
    QCOMPARE(saves.first().field(QStringLiteral("tarifExtra")), QStringLiteral("6.00"));
    // The form never showed "0" here, so the newer record was read before sending.
    QCOMPARE(saves.first().field(QStringLiteral("actif")), QStringLiteral("0"));
}

// A comma is read as a decimal point. The price gets two decimals, and minutes are rounded to a
// whole number (1,5 → 2).
void TestRacePage::focusFormatsPriceAndMinutes()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("0"), kKey);
    pushEditor(nav.get(), page, &closed);
    // A real active window, so setFocus sends the focus events the formatting waits for.
    nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(nav.get()));
    QLineEdit *prix = page->lineEdit(RaceModel::Prix);
    QLineEdit *minutes = page->lineEdit(RaceModel::Minutes);
    minutes->setFocus();
    minutes->selectAll();
    QTest::keyClicks(minutes, QStringLiteral("1,5"));
    prix->setFocus();
    // Minutes is formatted when it next gains the focus, not when it loses it.
    QCOMPARE(minutes->text(), QStringLiteral("1,5"));
    prix->selectAll();
    QTest::keyClicks(prix, QStringLiteral("12,5"));
    minutes->setFocus();
    // 12,5 becomes 12.50 as soon as the price loses the focus.
    QCOMPARE(prix->text(), QStringLiteral("12.50"));
    // 1,5 rounded to 2 on the minutes regaining the focus.
    QCOMPARE(minutes->text(), QStringLiteral("2"));
    // The formatting is no change of the user's; typing was.
    QVERIFY(page->model().isModified());
}

// Each row is typed over the whole price, and each must be refused.
void TestRacePage::lettersInThePriceAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("a price and letters") << "5 $";
    QTest::newRow("blanks") << "  ";
}

// The save checks the price as typed, while the field still has the focus. A refused price shows
// its message, and no request of any kind goes out.
void TestRacePage::lettersInThePriceAreRefused()
{
    QFETCH(QString, typed);
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("12"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->lineEdit(RaceModel::Race)->text(), QStringLiteral("Caniche nain"));
    QTRY_COMPARE(page->model().sizes().size(), 4);
    QTRY_VERIFY(page->model().isLoaded()); // the services of its species too
    QTRY_VERIFY(page->model().isLoaded());
    // Typed, and saved without leaving the field.
    QLineEdit *prix = page->lineEdit(RaceModel::Prix);
    prix->setFocus();
    QVERIFY(prix->hasFocus());
    prix->selectAll();
    QTest::keyClicks(prix, typed);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // Only the price carries the message. The name field stays without error.
    QCOMPARE(page->field(RaceModel::Prix)->error(), QStringLiteral("doit être un nombre"));
    QVERIFY(page->field(RaceModel::Prix)->errorLabel()->isVisible());
    QCOMPARE(page->field(RaceModel::Race)->error(), QString());
    QVERIFY(!page->isSaving());
    // The refusal happens before any request, lookups included.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requestsFor(QStringLiteral("insertRace.php")).isEmpty());
    QVERIFY(!closed.closed);
    // A number is saved, the message gone.
    prix->selectAll();
    // selectAll again, so the new text replaces the refused one.
    QTest::keyClicks(prix, QStringLiteral("7,25"));
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    // The message is cleared as soon as the save accepts the field.
    QCOMPARE(page->field(RaceModel::Prix)->error(), QString());
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("insertRace.php"));
    QCOMPARE(saves.size(), 1);
    // 7,25 is sent as 7.25.
    QCOMPARE(saves.first().field(QStringLiteral("tarifExtra")), QStringLiteral("7.25"));
}

// Reads the dialog's pixels to check that each check box is drawn visibly, ticked or not.
void TestRacePage::servicesDialogDrawsABoxPerService()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new RacePage(QStringLiteral("12"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->model().serviceItems().size(), 3);
    QTest::mouseClick(page->soinsButton(), Qt::LeftButton);
    auto *dialog = qobject_cast<MultiSelectDialogView *>(openDialog(nav.get()));
    QVERIFY(dialog);
    const QList<QCheckBox *> boxes = dialog->checkBoxes();
    QCOMPARE(boxes.size(), 3);
    // Lets pending painting finish, so the grab shows the dialog as drawn.
    ScreenFixture::settleWindow(nav.get());
    const QImage shot = nav->grab().toImage();
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("racePage-soinsBoxes.png"));
    // The grab is in device pixels. A widget point is mapped into the navigator and then scaled,
    // e.g. (10, 5) at ratio 2 is read at (20, 10).
    const qreal ratio = shot.devicePixelRatio();
    const auto pixel = [&](QWidget *widget, const QPoint &point) {
        return shot.pixelColor((widget->mapTo(nav.get(), point) * ratio));
    };
    for (int row = 0; row < boxes.size(); ++row) {
        QCheckBox *box = boxes.at(row);
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The indicator and label rects come from the box's own style, so the checks follow
        // whatever style draws the box.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect label = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QPoint middle = indicator.center();
        // The middle of each edge of the box is drawn dark (a frame, or the square).
        for (const QPoint &edge : {QPoint(indicator.left() + 1, middle.y()), QPoint(indicator.right() - 1, middle.y()),
                                   QPoint(middle.x(), indicator.top() + 1), QPoint(middle.x(), indicator.bottom() - 1)}) {
            const QColor colour = pixel(box, edge);
            // Dark enough to be seen on white: lightness under 190.
            QVERIFY2(colour.lightness() < 190, qPrintable(QStringLiteral("row %1 at (%2, %3): %4")
                                                           .arg(row).arg(edge.x()).arg(edge.y()).arg(colour.name())));
        }
        // A box a finger can see, before its label.
        QVERIFY2(indicator.width() >= 16 && indicator.height() >= 16, qPrintable(QString::number(row)));
        // The indicator lies fully to the left of its label.
        QVERIFY(indicator.right() < label.left());
        // Four pixels in from the corner, inside the frame, where the fill shows.
        const QColor inside = pixel(box, indicator.topLeft() + QPoint(4, 4));
        if (box->isChecked()) {
            // Ticked: a purple square.
            QVERIFY2(inside.red() > 90 && inside.red() < 170 && inside.green() < 60 && inside.blue() > 90,
                     qPrintable(inside.name()));
        } else {
            // Unticked: white within its frame, on the white card.
            QVERIFY2(inside.lightness() > 240, qPrintable(inside.name()));
            // Three pixels left of the box is the card, also near white.
            QVERIFY2(pixel(box, QPoint(indicator.left() - 3, middle.y())).lightness() > 240, qPrintable(QString::number(row)));
        }
    }
    // Box 0 is BAIN, ticked from the record, and box 1 is not.
    QVERIFY(boxes.at(0)->isChecked());
    QVERIFY(!boxes.at(1)->isChecked());
    // Ticked in the dialog, the box is drawn ticked.
    QTest::mouseClick(boxes.at(1), Qt::LeftButton);
    QVERIFY(boxes.at(1)->isChecked());
    ScreenFixture::settleWindow(nav.get());
    // Grabbed again, since the earlier image shows the box before the click.
    const QImage ticked = nav->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(boxes.at(1));
    const QRect indicator = boxes.at(1)->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, boxes.at(1));
    const QColor inside =
        ticked.pixelColor(boxes.at(1)->mapTo(nav.get(), indicator.topLeft() + QPoint(4, 4)) * ticked.devicePixelRatio());
    QVERIFY2(inside.red() > 90 && inside.green() < 60 && inside.blue() > 90, qPrintable(inside.name()));
}

// Sizes here by menu entry: 0 Petit (1, dogs), 1 Standard (3, dogs), 2 Standard (5, cats), 3
// Standard (6, dogs). A stored idTaille wins over the name, and a choice wins over both. With no
// id and two dog "Standard", nothing is sent.
void TestRacePage::namesakeSizesKeepTheirOwnIds_data()
{
    QTest::addColumn<QByteArray>("stored");  // the breed's record, "" for a new breed
    QTest::addColumn<int>("chosen");         // the menu entry chosen, -1 for none
    QTest::addColumn<QString>("idTaille");   // sent, "" when nothing may be sent
    QTest::addColumn<QString>("idEspece");
    const QByteArray ofDogs6 =
        R"([{"idRace":"12","nomRaceFr":"Caniche royal","idEspece":"1","idTaille":"6","nomTaille":"Standard",)"
        R"("tempsExtra":"0.25","tarifExtra":"5","actif":"1","soins":"[BAIN]"}])";
    // Copied first, since replace() changes the array in place and ofDogs6 is used by other rows.
    const QByteArray ofCats5 = QByteArray(ofDogs6).replace(R"("idEspece":"1","idTaille":"6")",
                                                           R"("idEspece":"2","idTaille":"5")");
    // The same record with its size id removed, leaving only the name "Standard" in species 1.
    const QByteArray withoutId = QByteArray(ofDogs6).replace(R"("idTaille":"6",)", "");
    QTest::newRow("stored with the dogs' second Standard") << ofDogs6 << -1 << "6" << "1";
    QTest::newRow("stored with the cats' Standard") << ofCats5 << -1 << "5" << "2";
    QTest::newRow("stored, the dogs' first Standard chosen") << ofDogs6 << 1 << "3" << "1";
    QTest::newRow("stored without its size id, two of its name") << withoutId << -1 << "" << "";
    QTest::newRow("stored without its size id, then chosen") << withoutId << 3 << "6" << "1";
    QTest::newRow("new, the cats' Standard chosen") << QByteArray() << 2 << "5" << "2";
    QTest::newRow("new, the dogs' second Standard chosen") << QByteArray() << 3 << "6" << "1";
}

void TestRacePage::namesakeSizesKeepTheirOwnIds()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, chosen);
    QFETCH(QString, idTaille);
    QFETCH(QString, idEspece);
    // Two "Standard" for dogs, one for cats.
    m_responder.answer(QStringLiteral("getTaille.php"),
                       CannedAnswer::json(R"([{"idTaille":"1","taille":"Petit","idEspece":"1"},)"
                                          R"({"idTaille":"3","taille":"Standard","idEspece":"1"},)"
                                          R"({"idTaille":"5","taille":"Standard","idEspece":"2"},)"
                                          R"({"idTaille":"6","taille":"Standard","idEspece":"1"}])"));
    if (!stored.isEmpty())
        m_responder.answer(QStringLiteral("getRaceById.php"), CannedAnswer::json(stored));
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    // Id "0" opens a new breed, so no record is read for it.
    auto *page = new RacePage(stored.isEmpty() ? QStringLiteral("0") : QStringLiteral("12"), kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->model().sizes().size(), 4);
    QTRY_VERIFY(page->model().isLoaded()); // the services of its species too
    if (!stored.isEmpty()) {
        QTRY_COMPARE(page->lineEdit(RaceModel::Race)->text(), QStringLiteral("Caniche royal"));
        QTRY_COMPARE(page->model().serviceItems().size(), 3);
    }
    // The menu tells the three "Standard" apart.
    const QStringList labels = openedMenuLabels(page->sizeMenu());
    QCOMPARE(labels.size(), 4);
    // The four labels are distinct, although three sizes share the name "Standard".
    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), 4);
    if (chosen >= 0) {
        chooseSize(page, chosen);
        QCOMPARE(page->lineEdit(RaceModel::Taille)->text(), labels.at(chosen));
        // A choice refetches the services, and all three entries that can be chosen here are dog
        // sizes or the cat size.
        QTRY_COMPARE(page->model().serviceItems().size(), 3);
    }
    QLineEdit *race = page->lineEdit(RaceModel::Race);
    race->selectAll();
    // Changes the name so the save has a modification to send.
    typeText(race, QStringLiteral("Caniche royal x"));
    // Without an id: two sizes of the stored name in its species, the user chooses.
    RecordedRequest sent;
    // When nothing may be sent, the unknown-size toast is expected instead of a request. Here a
    // toast is used, where the unloaded size in the earlier slot gets an alert.
    pressSave(page, page->appBar()->saveIconButton(), closed, m_responder, QStringLiteral("insertRace.php"),
              idTaille.isEmpty() ? QString::fromUtf8(RaceModel::kUnknownSizeToast) : QString(), &sent);
    // `sent` is filled only when a request went out, so the checks below are skipped otherwise.
    if (QTest::currentTestFailed() || idTaille.isEmpty())
        return;
    QCOMPARE(sent.field(QStringLiteral("idTaille")), idTaille);
    QCOMPARE(sent.field(QStringLiteral("idEspece")), idEspece);
}

// Creates the application and runs each private slot in turn, each preceded by init().
QTEST_MAIN(TestRacePage)
#include "tst_racePage.moc"

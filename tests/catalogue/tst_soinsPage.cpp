// The care-service editor as a user meets it, against the scripted web service.
#include "catalogue/breedTile.h"
#include "catalogue/soinsPage.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "catalogueScreens.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <tuple>

using namespace ScreenFixture;

namespace {

// Every request the page sends carries this key as its "license" field.
const QString kKey = QStringLiteral("clé-salon");
// Two species answered by searchEspece.php, Chien with id "1" and Chat with id "2".
const QByteArray kSpecies = R"([{"idEspece":"1","nomEspece":"Chien"},{"idEspece":"2","nomEspece":"Chat"}])";
// Three dog breeds; only Caniche nain holds "[CANI]", and Golden retriever has no soins text at
// all.
const QByteArray kDogs =
    R"([{"idRace":"12","nomRaceFr":"Caniche nain","tempsExtra":"0","tarifExtra":"0","codeTaille":"P","soins":"[BAIN][CANI]"},)"
    R"({"idRace":"15","nomRaceFr":"Bichon maltais","tempsExtra":"0.25","tarifExtra":"5","codeTaille":"P","soins":"[TOIL]"},)"
    R"({"idRace":"9","nomRaceFr":"Golden retriever","tempsExtra":"0.5","tarifExtra":"20","codeTaille":"G"}])";
// One cat breed whose soins text holds no "[CANI]".
const QByteArray kCats =
    R"([{"idRace":"40","nomRaceFr":"Persan","tempsExtra":"0.25","tarifExtra":"10","codeTaille":"","soins":"[CBAIN]"}])";
// Service 7 of code CANI for dogs: price 85, time 0.75 h (45 minutes), TempsAbsolu on, AllRaces
// off.
const QByteArray kBain =
    R"([{"idSoins":"7","codeSoins":"CANI","descSoins":"Coupe caniche","nomEspece":"Chien","tarifExtra":"85",)"
    R"("soinsTempsExtra":"0.75","nonUtilise":"0","tarifAbsolu":"0","tempsAbsolu":"1","dispoWeb":"1","allRaces":"0"}])";
// A service for every breed, as nine of ten are.
const QByteArray kBainAll =
    R"([{"idSoins":"3","codeSoins":"BAIN","descSoins":"Bain et séchage","nomEspece":"Chien","tarifExtra":"45",)"
    R"("soinsTempsExtra":"0.5","nonUtilise":"0","tarifAbsolu":"0","tempsAbsolu":"0","dispoWeb":"1","allRaces":"1"}])";

QStringList searches(const ScriptedResponder &responder)
{
    // Collects the "search" field of each searchRace.php request; the first is empty when the page
    // opens before any species is known.
    QStringList out;
    for (const RecordedRequest &request : responder.requestsFor(QStringLiteral("searchRace.php")))
        out.append(request.field(QStringLiteral("search")));
    return out;
}

// A left click at the middle of `target` as the window receives it: the widget
// on top at that point gets it (an overlay over the target included).
void clickInWindow(QWidget *target)
{
    // The click is sent to the window's handle, at the target's centre mapped into window
    // coordinates, so the window's hit test picks the receiver.
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
}

void chooseSpecies(SoinsPage *page, const QString &name)
{
    // Emitting aboutToShow lets the page fill the menu as it would on opening.
    emit page->speciesMenu()->aboutToShow();
    for (QAction *action : page->speciesMenu()->actions()) {
        if (action->text() == name) {
            action->trigger();
            return;
        }
    }
    // Reached only when no action bears the name.
    QFAIL("no such species in the menu");
}

} // namespace

// Each test opens a SoinsPage in a navigator and lets the scripted responder answer its web
// requests.
class TestSoinsPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void newServiceOpensWithItsDefaults();
    void existingServiceSavesItsBreeds();
    void duplicateCodeKeepsTheEditorOpen();
    void saveWaitsForTheBreedsOfTheSpecies();
    void requiredFieldsStopTheSave();
    void serviceOfUnknownOutcomeIsLookedForFirst();
    void numberFieldRoads_data();
    void numberFieldRoads();
    void codeTakesCapitalsAsTyped();
    void lettersInThePriceAreRefused_data();
    void lettersInThePriceAreRefused();
    void breedListAnswersOnceAllRacesIsUnticked();
    void failedBreedRequestKeepsWhatTheListShows();
    void namesakeSpeciesKeepTheirOwnIds_data();
    void namesakeSpeciesKeepTheirOwnIds();
    void failedLoadTakesNoInput();
    void saveKeepsWhatChangedElsewhere();

private:
    // A new service "Bain" opened, its species shown; nothing when it never shows.
    SoinsPage *openBain(Navigator *nav, ClosedEditor *closed);

    // Started once for the whole case, then cleared and given default answers before each test.
    ScriptedResponder m_responder;
};

void TestSoinsPage::initTestCase()
{
    // Without a running responder no test can get its answers.
    QVERIFY(m_responder.start());
    m_responder.useAsService();
}

void TestSoinsPage::init()
{
    // Drops the previous test's answers and recorded requests.
    m_responder.clear();
    // Default answers: the two species, the dogs for every breed search, service 7 for any load,
    // and a plain "succes" for a save; a test overrides what it needs before opening the page.
    m_responder.answer(QStringLiteral("searchEspece.php"), CannedAnswer::json(kSpecies));
    m_responder.answer(QStringLiteral("searchRace.php"), CannedAnswer::json(kDogs));
    m_responder.answer(QStringLiteral("getSoinsById.php"), CannedAnswer::json(kBain));
    // "succes" makes the editor close with the result "saved".
    m_responder.answer(QStringLiteral("updateSoins_v1.php"), CannedAnswer::text("succes"));
    // Before a new service first goes out, the services that already look like it.
    m_responder.answer(QStringLiteral("searchSoins.php"), CannedAnswer::json("[]"));
}

void TestSoinsPage::newServiceOpensWithItsDefaults()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    // Id "0" with no code and no species: a new service.
    auto *page = new SoinsPage(QStringLiteral("0"), kKey, QString(), QString());
    // closed records whether and how the editor closes.
    pushEditor(nav.get(), page, &closed);
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Nouveau soin              "));
    QCOMPARE(page->lineEdit(SoinsModel::Prix)->text(), QStringLiteral("0.00"));
    QCOMPARE(page->lineEdit(SoinsModel::Minutes)->text(), QStringLiteral("0"));
    QVERIFY(page->checkBox(SoinsPage::AllRaces)->isChecked());
    QVERIFY(page->checkBox(SoinsPage::DispoWeb)->isChecked());
    QVERIFY(!page->checkBox(SoinsPage::Inactif)->isChecked());
    QCOMPARE(page->band()->text(), QString());
    // The breed area is hidden while "Pour toutes races" is checked.
    QVERIFY(!page->breedArea()->isVisible());
    // Species arrive asynchronously, hence the wait.
    QTRY_COMPARE(page->lineEdit(SoinsModel::Espece)->text(), QStringLiteral("Chien"));
    // The first species request posts the key and an empty search.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("searchEspece.php")).first().fields,
             (FormFields{{QStringLiteral("license"), kKey}, {QStringLiteral("search"), QString()}}));
    // The breeds of the species shown are asked for once it is known.
    QTRY_COMPARE(searches(m_responder), (QStringList{QString(), QStringLiteral("Chien")}));
    // A new service has no record to load.
    QVERIFY(m_responder.requestsFor(QStringLiteral("getSoinsById.php")).isEmpty());
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("soinsPage-new.png"));

    // Unticking "Pour toutes races" shows the band and the list.
    QTest::mouseClick(page->checkBox(SoinsPage::AllRaces), Qt::LeftButton);
    QCOMPARE(page->band()->text(), QStringLiteral("Sélection des races"));
    QVERIFY(page->breedArea()->isVisible());
    // The list fills from kDogs even though it was just hidden.
    QTRY_COMPARE(page->breedTiles().size(), 3);
    // No breed starts selected for a service without a code.
    for (BreedTile *tile : page->breedTiles())
        QVERIFY(!tile->isSelected());
    // Bichon's 0.25 h shows as 00h15, its price 5 as a padded "5.00", and its size code as the
    // badge.
    QCOMPARE(page->breedTiles().at(1)->subtitle(), QStringLiteral("Temps : 00h15\nTarif :    5.00"));
    QCOMPARE(page->breedTiles().at(1)->badgeText(), QStringLiteral("P"));
    // Unticking asks for nothing: the breeds were already known.
    QCOMPARE(searches(m_responder).size(), 2);
}

void TestSoinsPage::existingServiceSavesItsBreeds()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    // Stored service 7, code CANI, species Chien.
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Modif. soin               "));
    QTRY_COMPARE(page->lineEdit(SoinsModel::DescSoins)->text(), QStringLiteral("Coupe caniche"));
    // 85 shows as "85.00", and 0.75 h as 45 minutes.
    QCOMPARE(page->lineEdit(SoinsModel::Prix)->text(), QStringLiteral("85.00"));
    QCOMPARE(page->lineEdit(SoinsModel::Minutes)->text(), QStringLiteral("45"));
    QVERIFY(page->checkBox(SoinsPage::TempsAbsolu)->isChecked());
    // allRaces "0" leaves the box unchecked, so the band and the list show.
    QVERIFY(!page->checkBox(SoinsPage::AllRaces)->isChecked());
    QCOMPARE(page->band()->text(), QStringLiteral("Sélection des races"));
    QTRY_COMPARE(page->breedTiles().size(), 3);
    // Waiting for the request to finish keeps the selection from being rebuilt under the taps
    // below.
    QTRY_VERIFY(!page->breedsBusy());
    QCOMPARE(searches(m_responder).last(), QStringLiteral("Chien"));
    // Preselected by the code the editor was opened with.
    QVERIFY(page->breedTiles().at(0)->isSelected());
    // Bichon holds only "[TOIL]".
    QVERIFY(!page->breedTiles().at(1)->isSelected());
    // Golden retriever, unselected so far, is ticked by a tap.
    QTest::mouseClick(page->breedTiles().at(2), Qt::LeftButton);
    QVERIFY(page->breedTiles().at(2)->isSelected());
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("soinsPage-breeds.png"));
    // Ticking asks for no breeds again.
    const int asked = searches(m_responder).size();

    // A price typed and saved without leaving the field is sent as money.
    QLineEdit *prix = page->lineEdit(SoinsModel::Prix);
    prix->setFocus();
    prix->selectAll();
    QTest::keyClicks(prix, QStringLiteral("12,5"));
    // The focus stays in the price, so no focus rule formats it.
    QVERIFY(prix->hasFocus());
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // The "succes" answer closes the editor as saved.
    QCOMPARE(closed.result, std::optional(QStringLiteral("saved")));
    // Once more, by the save: the breeds as stored now, merged breed by breed.
    QCOMPARE(searches(m_responder).size(), asked + 1);
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("updateSoins_v1.php"));
    QCOMPARE(saves.size(), 1);
    // The form goes out with its fields in this order.
    QCOMPARE(saves.first().fieldNames(),
             (QStringList{"license", "idSoins", "descSoins", "codeSoins", "idEspece", "tarifExtra", "soinsTempsExtra",
                          "inactif", "tempsAbsolu", "tarifAbsolu", "allRaces", "dispoWeb", "raceIds"}));
    QCOMPARE(saves.first().field(QStringLiteral("license")), kKey);
    QCOMPARE(saves.first().field(QStringLiteral("idEspece")), QStringLiteral("1"));
    QCOMPARE(saves.first().field(QStringLiteral("tarifExtra")), QStringLiteral("12.50"));
    // 45 minutes go out as 0.75 hours.
    QCOMPARE(saves.first().field(QStringLiteral("soinsTempsExtra")), QStringLiteral("0.75"));
    QCOMPARE(saves.first().field(QStringLiteral("tempsAbsolu")), QStringLiteral("1"));
    // Caniche was preselected and Golden tapped; ids follow list order.
    QCOMPARE(saves.first().field(QStringLiteral("raceIds")), QStringLiteral("12,9,9999999"));
}

void TestSoinsPage::duplicateCodeKeepsTheEditorOpen()
{
    // This test's saves are answered "doublon".
    m_responder.answer(QStringLiteral("updateSoins_v1.php"), CannedAnswer::text("doublon"));
    std::unique_ptr<Navigator> nav(showNavigator());
    // Collects the toasts shown, to check none appears.
    ToastRecorder toasts;
    ClosedEditor closed;
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->breedTiles().size(), 3);
    QTRY_VERIFY(!page->breedsBusy());
    // Typed at the end of the loaded code, giving "CANIX".
    QTest::keyClicks(page->lineEdit(SoinsModel::Code), QStringLiteral("X"));
    // The text save button, the second way to save.
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    // A refusal waits for "OK".
    OverlayDialog *duplicate = failureAlertOnTop(nav.get(), QStringLiteral("doublon de code soin"));
    QVERIFY(duplicate);
    // The refusal keeps the editor open, idle, with the code as typed.
    QVERIFY(!closed.closed);
    QVERIFY(!page->isSaving());
    QCOMPARE(page->lineEdit(SoinsModel::Code)->text(), QStringLiteral("CANIX"));
    QVERIFY(clickButton(duplicate, QStringLiteral("OK")));
    // Another answer names itself after the words of the error.
    m_responder.answer(QStringLiteral("updateSoins_v1.php"), CannedAnswer::text("error: base"));
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    OverlayDialog *failure = failureAlertOnTop(nav.get(), QStringLiteral("Erreur de sauvegarde error: base"));
    QVERIFY(failure);
    // Failures are reported by alerts, never toasts.
    QVERIFY(toasts.texts.isEmpty());
    QVERIFY(clickButton(failure, QStringLiteral("OK")));
    // Leaving now asks.
    QTest::mouseClick(page->appBar()->backArrow(), Qt::LeftButton);
    QVERIFY(openDialog(nav.get()));
}

void TestSoinsPage::saveWaitsForTheBreedsOfTheSpecies()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->breedTiles().size(), 3);
    QTRY_VERIFY(!page->breedsBusy());
    // The cats' breeds come late; the save is pressed before they arrive.
    CannedAnswer late = CannedAnswer::json(kCats);
    late.delayMs = 300;
    // answerOnce delays only the next breed search by 300 ms; later ones get the default dogs.
    m_responder.answerOnce(QStringLiteral("searchRace.php"), late);
    chooseSpecies(page, QStringLiteral("Chat"));
    QCOMPARE(page->lineEdit(SoinsModel::Espece)->text(), QStringLiteral("Chat"));
    // The cats' request is out, so the list shows its indicator.
    QVERIFY(page->breedsBusy());
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // The page is saving yet posts nothing while the breeds of Chat are awaited.
    QVERIFY(page->isSaving());
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateSoins_v1.php")).isEmpty());
    // Once the cats arrive the save goes out and the editor closes.
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("updateSoins_v1.php"));
    QCOMPARE(saves.size(), 1);
    // The species chosen in the menu, Chat, is posted as id "2".
    QCOMPARE(saves.first().field(QStringLiteral("idEspece")), QStringLiteral("2"));
    // The cat breeds' own texts decide: none holds [CANI].
    QCOMPARE(saves.first().field(QStringLiteral("raceIds")), QStringLiteral("9999999"));
}

SoinsPage *TestSoinsPage::openBain(Navigator *nav, ClosedEditor *closed)
{
    auto *page = new SoinsPage(QStringLiteral("0"), kKey, QString(), QString());
    pushEditor(nav, page, closed);
    // qWaitFor gives up after its default timeout; callers check for nullptr.
    if (!QTest::qWaitFor([page] { return page->lineEdit(SoinsModel::Espece)->text() == QLatin1String("Chien"); }))
        return nullptr;
    // Only the description is typed; the code stays empty.
    QTest::keyClicks(page->lineEdit(SoinsModel::DescSoins), QStringLiteral("Bain"));
    return page;
}

void TestSoinsPage::serviceOfUnknownOutcomeIsLookedForFirst()
{
    // A new service saved without an answer: the second press finds it in the
    // service list, the editor now holds it, and the third press has nothing
    // left to send.
    const QString save = QStringLiteral("updateSoins_v1.php");
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    SoinsPage *page = openBain(nav.get(), &closed);
    QVERIFY(page);
    // The code BN is what the later search answer is made to match.
    QTest::keyClicks(page->lineEdit(SoinsModel::Code), QStringLiteral("BN"));
    // The save gets no readable answer, so its outcome is unknown.
    m_responder.answer(save, CannedAnswer::withoutReadableAnswer(QStringLiteral("cut")));
    QSignalSpy unknown(page, &Page::outcomeUnknown);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_COMPARE(unknown.count(), 1);
    // The unknown outcome is reported by its own alert.
    QTRY_COMPARE(failureAlertTexts(nav.get()), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    QVERIFY(clickButton(openDialog(nav.get()), QStringLiteral("OK")));
    // The first save posted; its idEspece builds the matching search answer below.
    const RecordedRequest sent = m_responder.requestsFor(save).first();
    const int sends = int(m_responder.requestsFor(save).size());
    // A further save would succeed, but none must be posted.
    m_responder.answer(save, CannedAnswer::text("succes"));
    // The same code for cats, then the one made.
    m_responder.answer(QStringLiteral("searchSoins.php"),
                       CannedAnswer::json(QStringLiteral(R"([{"idSoins":"60","codeSoins":"BN","descSoins":"Bain","idEspece":"2"},)"
                                                         R"({"idSoins":"61","codeSoins":"BN","descSoins":"Bain","idEspece":"%1"}])")
                                              .arg(sent.field(QStringLiteral("idEspece")))
                                              .toUtf8()));
    // The second press looks the service up before sending.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // The found service is reported, and no second save is posted.
    QTRY_COMPARE(failureAlertTexts(nav.get()), QStringList{QString::fromUtf8(SaveRoad::kCreationFoundText)});
    QTRY_VERIFY(shownOnTop(openDialog(nav.get())));
    QCOMPARE(m_responder.requestsFor(save).size(), sends);
    QVERIFY(clickButton(openDialog(nav.get()), QStringLiteral("OK")));
    // The editor takes over the found record: its id is now "61", so the title reads as a stored
    // service.
    QCOMPARE(page->model().idSoins(), QStringLiteral("61"));
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Modif. soin               "));
    // The third press has nothing to send: the editor closes with "cancel" and the save count is
    // unchanged.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("cancel")));
    QCOMPARE(m_responder.requestsFor(save).size(), sends);
}

void TestSoinsPage::requiredFieldsStopTheSave()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    SoinsPage *page = openBain(nav.get(), &closed);
    QVERIFY(page);
    // The code is still empty.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // Only the code is missing; the typed description passes.
    QCOMPARE(page->field(SoinsModel::Code)->error(), QStringLiteral("champ obligatoire"));
    QCOMPARE(page->field(SoinsModel::DescSoins)->error(), QString());
    QVERIFY(!closed.closed);
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateSoins_v1.php")).isEmpty());
    // Blanks pass.
    QTest::keyClicks(page->lineEdit(SoinsModel::Code), QStringLiteral(" "));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    const RecordedRequest save = m_responder.requestsFor(QStringLiteral("updateSoins_v1.php")).first();
    // A new service posts id "0" with its default flags and values.
    QCOMPARE(save.field(QStringLiteral("idSoins")), QStringLiteral("0"));
    QCOMPARE(save.field(QStringLiteral("allRaces")), QStringLiteral("1"));
    QCOMPARE(save.field(QStringLiteral("dispoWeb")), QStringLiteral("1"));
    QCOMPARE(save.field(QStringLiteral("tarifExtra")), QStringLiteral("0.00"));
    // Zero minutes go out as "0.0", not as a two-decimal price.
    QCOMPARE(save.field(QStringLiteral("soinsTempsExtra")), QStringLiteral("0.0"));
    // AllRaces is on and nothing is ticked, so only the fixed tail is sent.
    QCOMPARE(save.field(QStringLiteral("raceIds")), QStringLiteral("9999999"));
}

void TestSoinsPage::lettersInThePriceAreRefused_data()
{
    QTest::addColumn<QString>("idSoins");
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters, stored service") << "7" << "abc";
    QTest::newRow("letters, new service") << "0" << "abc";
    // A price followed by letters fails as a whole.
    QTest::newRow("a price and letters") << "7" << "12 $";
}

void TestSoinsPage::lettersInThePriceAreRefused()
{
    QFETCH(QString, idSoins);
    QFETCH(QString, typed);
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    // The code CANI is passed for both rows; with id "0" no record loads.
    auto *page = new SoinsPage(idSoins, kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->lineEdit(SoinsModel::Espece)->text(), QStringLiteral("Chien"));
    if (idSoins != QLatin1String("0"))
        QTRY_COMPARE(page->lineEdit(SoinsModel::DescSoins)->text(), QStringLiteral("Coupe caniche"));
    QTRY_VERIFY(searches(m_responder).contains(QStringLiteral("Chien")));
    // No breed request may be out, or the save would wait for it instead of checking the price.
    QTRY_VERIFY(!page->model().breedRequestOut());
    if (idSoins == QLatin1String("0"))
        QTest::keyClicks(page->lineEdit(SoinsModel::Code), QStringLiteral("BAIN"));
    page->lineEdit(SoinsModel::DescSoins)->setText(QStringLiteral("Bain"));
    // The description is both set and typed, so the page sees a keyboard edit.
    QTest::keyClicks(page->lineEdit(SoinsModel::DescSoins), QStringLiteral(" court"));
    // Typed, and saved without leaving the field.
    QLineEdit *prix = page->lineEdit(SoinsModel::Prix);
    prix->setFocus();
    QVERIFY(prix->hasFocus());
    // The price is replaced while it keeps the focus.
    prix->selectAll();
    QTest::keyClicks(prix, typed);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QCOMPARE(page->field(SoinsModel::Prix)->error(), QStringLiteral("doit être un nombre"));
    // The message is set and its label shown.
    QVERIFY(page->field(SoinsModel::Prix)->errorLabel()->isVisible());
    QCOMPARE(page->field(SoinsModel::Code)->error(), QString());
    QVERIFY(!page->isSaving());
    // No request of any kind went out, the breed search included.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateSoins_v1.php")).isEmpty());
    QVERIFY(!closed.closed);
    // A number is saved.
    prix->selectAll();
    // The corrected price passes and goes out with a point and two decimals.
    QTest::keyClicks(prix, QStringLiteral("12,5"));
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("updateSoins_v1.php"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().field(QStringLiteral("tarifExtra")), QStringLiteral("12.50"));
}

void TestSoinsPage::numberFieldRoads_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("left"); // the field was left, and come back to, before the save
    QTest::addColumn<QString>("message"); // under the field; "" when sent
    QTest::addColumn<QString>("sent");    // the field's form value when sent
    // The message for any text that is not a number.
    const QString no = QString::fromUtf8("doit être un nombre");
    // Prix sends "12,5" as "12.50"; Minutes sends it as 13 / 60 hour, so the half minute is
    // rounded up before the conversion.
    for (const auto &[name, field, range, sentFor125] :
         {std::tuple("Prix", SoinsModel::Prix, "doit être entre -99 999.99 et 99 999.99", "12.50"),
          std::tuple("Minutes", SoinsModel::Minutes, "doit être entre -1 440 et 1 440 minutes", "0.21666666666666667")}) {
        for (const bool left : {false, true}) {
            const char *road = left ? "left" : "focused";
            // Letters, a letter O in place of zero, a unit, blanks and an exponent are all refused
            // as non-numbers.
            for (const char *typed : {"abc", "4O", "15 km", "   ", "1e3"})
                QTest::addRow("%s, %s, \"%s\"", name, road, typed)
                    << int(field) << QString::fromUtf8(typed) << left << no << QString();
            // Numbers too large for the field get its range message instead.
            for (const char *typed : {"3000000000", "99999999999999999999999"})
                QTest::addRow("%s, %s, \"%s\"", name, road, typed)
                    << int(field) << QString::fromUtf8(typed) << left << QString::fromUtf8(range) << QString();
            // Sent as the field shows it once left, with the focus or without.
            QTest::addRow("%s, %s, \"12,5\"", name, road)
                << int(field) << QStringLiteral("12,5") << left << QString() << QString::fromLatin1(sentFor125);
        }
    }
}

void TestSoinsPage::numberFieldRoads()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->lineEdit(SoinsModel::DescSoins)->text(), QStringLiteral("Coupe caniche"));
    QTRY_VERIFY(!page->model().breedRequestOut());
    QLineEdit *edit = page->lineEdit(SoinsModel::Field(field));
    // A click gives the field the focus as a user would.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    if (left) {
        // Prix is formatted as it loses the focus, Minutes as it gains it again.
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(!edit->hasFocus());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        // Leaving a second time after coming back runs both focus rules.
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(!edit->hasFocus());
    }
    const QString script = QStringLiteral("updateSoins_v1.php");
    // Rows with a sent value are saved and must post exactly once, under tarifExtra or
    // soinsTempsExtra.
    if (!sent.isNull()) {
        QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
        QTRY_COMPARE(m_responder.requestsFor(script).size(), 1);
        const QString name = field == SoinsModel::Prix ? QStringLiteral("tarifExtra") : QStringLiteral("soinsTempsExtra");
        QCOMPARE(m_responder.requestsFor(script).first().field(name), sent);
        return;
    }
    // A refused text is never rewritten, neither before nor after the save.
    QCOMPARE(edit->text(), typed);
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(page->field(SoinsModel::Field(field))->error(), message);
    // Nothing goes out and the editor stays open.
    QVERIFY(!page->isSaving());
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requestsFor(script).isEmpty());
    QVERIFY(!closed.closed);
    // Corrected, the message goes at once.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("45"));
    // The message clears on the edit itself, with no save pressed.
    QCOMPARE(page->field(SoinsModel::Field(field))->error(), QString());
    QVERIFY(m_responder.requestsFor(script).isEmpty());
}

void TestSoinsPage::codeTakesCapitalsAsTyped()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->lineEdit(SoinsModel::Code)->text(), QStringLiteral("CANI"));
    QTRY_VERIFY(!page->model().breedRequestOut());
    QLineEdit *code = page->lineEdit(SoinsModel::Code);
    QTest::mouseClick(code, Qt::LeftButton);
    QTRY_VERIFY(code->hasFocus());
    code->selectAll();
    // Typed in lower case, shown in capitals.
    QTest::keyClicks(code, QStringLiteral("ca"));
    // Each letter shows in capitals the moment it is typed.
    QCOMPARE(code->text(), QStringLiteral("CA"));
    QTest::keyClicks(code, QStringLiteral("ni2"));
    QCOMPARE(code->text(), QStringLiteral("CANI2"));
    // The cursor stays at the end after each capitalised letter.
    QCOMPARE(code->cursorPosition(), 5);
    QCOMPARE(page->model().text(SoinsModel::Code), QStringLiteral("CANI2"));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // The capitalised code is the one posted.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("updateSoins_v1.php")).first().field(QStringLiteral("codeSoins")),
             QStringLiteral("CANI2"));
}

void TestSoinsPage::breedListAnswersOnceAllRacesIsUnticked()
{
    // Loads a service that applies to all breeds.
    m_responder.answer(QStringLiteral("getSoinsById.php"), CannedAnswer::json(kBainAll));
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    // Stored service 3, code BAIN, for dogs.
    auto *page = new SoinsPage(QStringLiteral("3"), kKey, QStringLiteral("BAIN"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QTRY_VERIFY(page->checkBox(SoinsPage::AllRaces)->isChecked());
    QVERIFY(!page->breedArea()->isVisible());
    // The breeds of the species come while the list is hidden.
    QTRY_COMPARE(searches(m_responder), (QStringList{QString(), QStringLiteral("Chien")}));
    QTRY_VERIFY(!page->model().breedRequestOut());
    // The tiles are built while the list is hidden.
    QCOMPARE(page->breedTiles().size(), 3);

    // Clicked through the window so an overlay covering the box would catch the click instead.
    clickInWindow(page->checkBox(SoinsPage::AllRaces));
    QVERIFY(!page->checkBox(SoinsPage::AllRaces)->isChecked());
    QVERIFY(page->breedArea()->isVisible());
    QCOMPARE(page->band()->text(), QStringLiteral("Sélection des races"));
    // No request is out: no indicator, and a tap on a tile ticks it.
    QVERIFY(!page->breedsBusy());
    auto *indicator = page->breedArea()->findChild<LoadingOverlay *>();
    QVERIFY(indicator);
    // The loading indicator exists in the area but stays hidden.
    QVERIFY(!indicator->isVisible());
    QVERIFY(page->breedTiles().at(0)->isSelected()); // its soins list BAIN
    // Taps reach the tiles and update the model too.
    clickInWindow(page->breedTiles().at(1));
    QVERIFY(page->breedTiles().at(1)->isSelected());
    QVERIFY(page->model().breedSelected().at(1));
    clickInWindow(page->breedTiles().at(0));
    QVERIFY(!page->breedTiles().at(0)->isSelected());
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("soinsPage-unticked.png"));
    // Unticking asked for no breeds.
    QCOMPARE(searches(m_responder).size(), 2);

    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("updateSoins_v1.php"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().field(QStringLiteral("allRaces")), QStringLiteral("0"));
    // Bichon was tapped on and Caniche off, so only Bichon's id goes out.
    QCOMPARE(saves.first().field(QStringLiteral("raceIds")), QStringLiteral("15,9999999"));
}

void TestSoinsPage::failedBreedRequestKeepsWhatTheListShows()
{
    // Every breed search fails with a 500 from here on.
    m_responder.answer(QStringLiteral("searchRace.php"), CannedAnswer::text("erreur", 500));
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    // Two failed searches: the empty one at opening, then Chien.
    QTRY_COMPARE(searches(m_responder).size(), 2);
    QTRY_VERIFY(!page->model().breedRequestOut());
    // No list came: its indicator keeps its place.
    QVERIFY(page->breedArea()->isVisible());
    QVERIFY(page->breedTiles().isEmpty());
    // The indicator stays even though no request is out.
    QVERIFY(page->breedsBusy());

    // The cats' breeds come; then the dogs' fail: the cats' stay, without the indicator.
    m_responder.answer(QStringLiteral("searchRace.php"), CannedAnswer::json(kCats));
    chooseSpecies(page, QStringLiteral("Chat"));
    // The cats' answer fills the list and clears the indicator.
    QTRY_COMPARE(page->breedTiles().size(), 1);
    QTRY_VERIFY(!page->breedsBusy());
    m_responder.answer(QStringLiteral("searchRace.php"), CannedAnswer::text("erreur", 500));
    chooseSpecies(page, QStringLiteral("Chien"));
    // The indicator returns while the dogs' request is out.
    QVERIFY(page->breedsBusy());
    QTRY_VERIFY(!page->model().breedRequestOut());
    QCOMPARE(searches(m_responder).last(), QStringLiteral("Chien"));
    QCOMPARE(page->breedTiles().size(), 1);
    QCOMPARE(page->breedTiles().first()->title(), QStringLiteral("Persan"));
    // The failed request leaves the cats' tile and takes the indicator away.
    QVERIFY(!page->breedsBusy());
    // Its tiles still answer taps.
    clickInWindow(page->breedTiles().first());
    QVERIFY(page->breedTiles().first()->isSelected());
}

void TestSoinsPage::namesakeSpeciesKeepTheirOwnIds_data()
{
    QTest::addColumn<QByteArray>("stored");   // the service's record, "" for a new one
    QTest::addColumn<int>("chosen");          // the menu entry chosen, -1 for none
    QTest::addColumn<QString>("idEspece");    // sent, "" when nothing may be sent
    // Stored service 7 for the Chat of id "3".
    const QByteArray ofCat3 = R"([{"idSoins":"7","codeSoins":"CBAIN","descSoins":"Bain chat","idEspece":"3",)"
                              R"("nomEspece":"Chat","tarifExtra":"40","soinsTempsExtra":"0.5","allRaces":"1"}])";
    // The same record bound to the Chat of id "2".
    const QByteArray ofCat2 = QByteArray(ofCat3).replace(R"("idEspece":"3")", R"("idEspece":"2")");
    // The same record with no species id, leaving only the name Chat, borne by two species.
    const QByteArray unnamed = QByteArray(ofCat3).replace(R"("idEspece":"3",)", "");
    // Menu indices: 0 Chien, 1 the Chat of id "2", 2 the Chat of id "3".
    QTest::newRow("new, the second Chat chosen") << QByteArray() << 2 << "3";
    QTest::newRow("new, the first Chat chosen") << QByteArray() << 1 << "2";
    QTest::newRow("stored with the second Chat") << ofCat3 << -1 << "3";
    QTest::newRow("stored with the first Chat") << ofCat2 << -1 << "2";
    QTest::newRow("stored with the second Chat, the first chosen") << ofCat3 << 1 << "2";
    // Nothing chosen and no id: the name alone cannot pick a Chat, so nothing is sent.
    QTest::newRow("stored without its species id") << unnamed << -1 << "";
    QTest::newRow("stored without its species id, then chosen") << unnamed << 2 << "3";
}

void TestSoinsPage::namesakeSpeciesKeepTheirOwnIds()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, chosen);
    QFETCH(QString, idEspece);
    // Three species, two of them named Chat.
    m_responder.answer(QStringLiteral("searchEspece.php"),
                       CannedAnswer::json(R"([{"idEspece":"1","nomEspece":"Chien"},{"idEspece":"2","nomEspece":"Chat"},)"
                                          R"({"idEspece":"3","nomEspece":"Chat"}])"));
    if (!stored.isEmpty())
        m_responder.answer(QStringLiteral("getSoinsById.php"), CannedAnswer::json(stored));
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    // A stored row opens service 7 with code CBAIN; no species is passed in either case.
    auto *page = new SoinsPage(stored.isEmpty() ? QStringLiteral("0") : QStringLiteral("7"), kKey,
                               stored.isEmpty() ? QString() : QStringLiteral("CBAIN"), QString());
    pushEditor(nav.get(), page, &closed);
    // Waits for all three species.
    QTRY_COMPARE(page->model().species().size(), 3);
    if (!stored.isEmpty())
        QTRY_COMPARE(page->lineEdit(SoinsModel::DescSoins)->text(), QStringLiteral("Bain chat"));
    // The menu tells the two Chat apart.
    const QStringList labels = openedMenuLabels(page->speciesMenu());
    QCOMPARE(labels.size(), 3);
    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), 3);
    if (chosen >= 0) {
        page->speciesMenu()->actions().at(chosen)->trigger();
        // Espèce shows the menu's label for the entry chosen.
        QCOMPARE(page->lineEdit(SoinsModel::Espece)->text(), labels.at(chosen));
    }
    // Edits so there is something to save.
    QTest::keyClicks(page->lineEdit(SoinsModel::DescSoins), QStringLiteral(" x"));
    QTest::keyClicks(page->lineEdit(SoinsModel::Code), QStringLiteral("C"));
    // No breed request may be out when the save is pressed.
    QTRY_VERIFY(!page->model().breedRequestOut());
    // Without an id: two species bear the stored name, the user chooses.
    RecordedRequest sent;
    // With no id expected, pressSave expects the unknown-species toast; otherwise it expects one
    // post and copies it into sent.
    pressSave(page, page->appBar()->saveIconButton(), closed, m_responder, QStringLiteral("updateSoins_v1.php"),
              idEspece.isEmpty() ? QString::fromUtf8(SoinsModel::kUnknownSpeciesToast) : QString(), &sent);
    // Stops on a failure, or when nothing was to be sent.
    if (QTest::currentTestFailed() || idEspece.isEmpty())
        return;
    QCOMPARE(sent.field(QStringLiteral("idEspece")), idEspece);
    // The breeds are searched by the species' own name, never its menu label.
    for (const QString &search : searches(m_responder))
        QVERIFY2(search.isEmpty() || search == QLatin1String("Chat") || search == QLatin1String("Chien"), qPrintable(search));
}

void TestSoinsPage::failedLoadTakesNoInput()
{
    // The service does not load; its breeds still come (the list is no part of the load).
    m_responder.answer(QStringLiteral("getSoinsById.php"), CannedAnswer::text("erreur", 500));
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    auto *banner = page->findChild<LoadFailedBanner *>();
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    // Breeds still load, and the list shows because no record set AllRaces.
    QTRY_COMPARE(page->breedTiles().size(), 3);
    QVERIFY(page->breedArea()->isVisible());
    // Every control under the banner is disabled: the fields, the flags, the breed tiles.
    QVERIFY(!page->lineEdit(SoinsModel::DescSoins)->isEnabled());
    // Every flag, indices 0 to 4, is disabled.
    for (int flag = 0; flag < 5; ++flag)
        QVERIFY(!page->checkBox(SoinsPage::Flag(flag))->isEnabled());
    for (BreedTile *tile : page->breedTiles())
        QVERIFY(!tile->isEnabled());
    const bool before = page->breedTiles().at(1)->isSelected();
    clickInWindow(page->breedTiles().at(1));
    // A click on a disabled tile changes neither its selection nor the model.
    QCOMPARE(page->breedTiles().at(1)->isSelected(), before);
    QVERIFY(!page->model().isModified());

    // Loaded again, the record nobody changed leaves without a question.
    m_responder.answer(QStringLiteral("getSoinsById.php"), CannedAnswer::json(kBain));
    // The banner's button loads the record again, now answered with kBain.
    QTest::mouseClick(banner->reloadButton(), Qt::LeftButton);
    QTRY_COMPARE(page->lineEdit(SoinsModel::DescSoins)->text(), QStringLiteral("Coupe caniche"));
    QTRY_VERIFY(!banner->isVisible());
    // The loaded record enables the tiles again.
    QVERIFY(page->breedTiles().at(1)->isEnabled());
    QTest::mouseClick(page->appBar()->backArrow(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // Closed with no result and no question, since nothing changed.
    QVERIFY(!closed.result.has_value());
    QVERIFY(!openDialog(nav.get()));
}

void TestSoinsPage::saveKeepsWhatChangedElsewhere()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"));
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->lineEdit(SoinsModel::DescSoins)->text(), QStringLiteral("Coupe caniche"));
    QTRY_VERIFY(!page->breedsBusy());
    // Another desk sets the price to 90 and unticks "Temps absolu".
    m_responder.answer(QStringLiteral("getSoinsById.php"), CannedAnswer::json(QByteArray(kBain)
                                                                                  .replace(R"("tarifExtra":"85")", R"("tarifExtra":"90")")
                                                                                  .replace(R"("tempsAbsolu":"1")", R"("tempsAbsolu":"0")")));
    // The description is edited while the stored record has meanwhile changed.
    typeText(page->lineEdit(SoinsModel::DescSoins), QStringLiteral(" été"));
    // The save reads the record again: the edited description is sent with the other desk's price
    // and flag.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("updateSoins_v1.php"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().field(QStringLiteral("descSoins")), QStringLiteral("Coupe caniche été"));
    QCOMPARE(saves.first().field(QStringLiteral("tarifExtra")), QStringLiteral("90.00"));
    QCOMPARE(saves.first().field(QStringLiteral("tempsAbsolu")), QStringLiteral("0"));
    // The time, changed by neither side, is sent as loaded.
    QCOMPARE(saves.first().field(QStringLiteral("soinsTempsExtra")), QStringLiteral("0.75"));
}

// The page is made of widgets, so the test needs a full application object.
QTEST_MAIN(TestSoinsPage)
#include "tst_soinsPage.moc"

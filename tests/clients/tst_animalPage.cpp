// The animal editor's page as the user meets it, against the scripted responder:
// a new animal's screen, the breed field's commit on leaving it and its alert,
// the reminder date that opens only with both boxes ticked, the two save buttons
// pressed at once and leaving the focus where it is, and leaving with and
// without changes.
#include "animalData.h"
#include "focusSteps.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include "app/unsavedChangesGuard.h"
#include "clients/animalPage.h"
#include "clients/clientPage.h"
#include "platform/clock.h"
#include "widgets/loadingOverlay.h"
#include "widgets/suggestionField.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace AnimalData;
using namespace ScreenFixture;
using Field = AnimalModel::Field;
using Flag = AnimalModel::Flag;

namespace {

// Script name the animal editor's save requests go to. Tests answer it before saving and count the
// requests recorded for it to tell whether a save went out.
const QString kSave = QStringLiteral("updateAnimal_V3.php");

// Record of one pushed page. It is owned by m_opened, so the raw pointer captured by the
// navigator's close callback stays valid until cleanup resets it after the navigator.
struct Opened
{
    AnimalPage *page = nullptr;
    // Set only by the callback given to push, so true means the page reported that it left.
    bool closed = false;
    // Default-constructed until the callback runs; the leaving rows compare an untouched page's
    // result against PageResult().
    PageResult result;
};

} // namespace

// Each slot gets a fresh responder and navigator from init; cleanup tears them down. The helpers
// below reach the page through m_opened, so they are valid only after open or a manual push.
class TestAnimalPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newAnimalScreen();
    void saveIconIsTheEditorsSaveIcon();
    void leavingTheBreedFieldCommitsTheBreed();
    void unknownBreedAlertsAndIsRefused();
    void unknownBreedAlertClosesAtOnce_data();
    void unknownBreedAlertClosesAtOnce();
    void saveButtonsLeaveTheFocusedMinutes_data();
    void saveButtonsLeaveTheFocusedMinutes();
    void extrasLeftHoldingNoNumber_data();
    void extrasLeftHoldingNoNumber();
    void pickedSuggestionCommits();
    void dateRappelOpensOnlyWithBothBoxes();
    void bothSaveButtonsAtOnceSaveOnce();
    void refusedSaveWaitsForOk_data();
    void refusedSaveWaitsForOk();
    void failedLoadTakesNoInputAndReloadLeavesItUnchanged();
    void leaving_data();
    void leaving();

private:
    // Creates the page, pushes it and waits for its data. A new animal ("0") waits only for the
    // breeds.
    Opened *open(const QString &idAnimal);
    QAbstractButton *button(const char *name) const;
    void waitForBreeds() const;

    // Parented to the test object but deleted by hand in cleanup, so no responder outlives its
    // test.
    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
    std::unique_ptr<Opened> m_opened;
};

// The answers are put in place before the navigator is shown, so the first requests of any page
// find them.
void TestAnimalPage::init()
{
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    // open waits for the model to hold three breeds, so its wait relies on this list.
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({animal42()})));
    // The client's animals, which a creation reads before it goes out.
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json("[]"));
    // Owned by m_nav; pages pushed on it are handed over with a raw pointer only.
    m_nav.reset(showNavigator());
}

// The navigator goes first while the Opened record it points into still exists; the record goes
// next, then the responder, and the clock last.
void TestAnimalPage::cleanup()
{
    m_nav.reset();
    m_opened.reset();
    delete m_responder;
    m_responder = nullptr;
    // Clears a time fixed with Clock::setNow, as newAnimalScreen does, so later tests don't see
    // that date.
    Clock::reset();
}

Opened *TestAnimalPage::open(const QString &idAnimal)
{
    // Replacing m_opened destroys any earlier record, so one page per test is tracked.
    m_opened = std::make_unique<Opened>();
    Opened *opened = m_opened.get();
    opened->page = new AnimalPage(idAnimal, QStringLiteral("12"), QStringLiteral("KEY"), groomerNames());
    // The callback writes through the raw pointer; this is why m_opened must outlive the
    // navigator.
    m_nav->push(opened->page, [opened](const PageResult &result) {
        opened->closed = true;
        opened->result = result;
    });
    (void)QTest::qWaitFor([opened] { return opened->page->model()->races().size() == 3; });
    // "0" opens a new animal's screen, which has no stored animal to wait for.
    if (idAnimal != QLatin1String("0"))
        (void)QTest::qWaitFor([opened] { return opened->page->model()->animal().has_value(); });
    return opened;
}

QAbstractButton *TestAnimalPage::button(const char *name) const
{
    // Looks the button up by object name among all the page's children; gives nullptr when no
    // QAbstractButton has that name.
    return m_opened->page->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

void TestAnimalPage::newAnimalScreen()
{
    // The new animal's reminder date is the day of the program's clock.
    const QDate today(2031, 2, 28);
    // Thirty seconds before midnight on 2031-02-28: the reminder date is expected to read
    // "2031-02-28", the clock's day, in yyyy-MM-dd form.
    Clock::setNow(QDateTime(today, QTime(23, 59, 30)));
    AnimalPage *page = open(QStringLiteral("0"))->page;
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("animalPage-new.png"));
    // The title is compared with its trailing spaces, so the padding is part of what is checked.
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Nouvel animal              "));
    QCOMPARE(page->fieldEdit(Field::MinutesExtra)->text(), QStringLiteral("0"));
    QCOMPARE(page->fieldEdit(Field::TarifExtra)->text(), QStringLiteral("0.00"));
    QCOMPARE(page->fieldEdit(Field::DateRappel)->text(), today.toString(QStringLiteral("yyyy-MM-dd")));
    // No breed is chosen on a new animal, so the price total is still empty, and both totals are
    // disabled.
    QCOMPARE(page->fieldEdit(Field::TotalPrix)->text(), QString());
    QVERIFY(!page->fieldEdit(Field::TotalPrix)->isEnabled());
    QVERIFY(!page->fieldEdit(Field::TotalDuree)->isEnabled());
    QVERIFY(page->fieldEdit(Field::TotalDuree)->font().italic());
    QVERIFY(page->fieldEdit(Field::NomAnimal)->isEnabled());
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("reminderBandText"))->text(),
             QStringLiteral("  RAPPEL PROCHAIN RDV"));
    QCOMPARE(page->checkBox(Flag::RappelAutorise)->text(), QString::fromUtf8("Rappel autorisé"));
    QCOMPARE(page->checkBox(Flag::RappelAEnvoyer)->text(), QString::fromUtf8("Rappel à envoyer"));
    QCOMPARE(page->checkBox(Flag::Inactif)->text(), QStringLiteral("Inactif"));
    QCOMPARE(button("saveButton")->text(), QStringLiteral("enreg."));
    QCOMPARE(button("saveIconButton")->toolTip(), QStringLiteral("ENREGISTRER"));
    QCOMPARE(button("effacerButton")->text(), QStringLiteral("Effacer"));
    QCOMPARE(button("toilPrefMenuButton")->toolTip(), QStringLiteral("Extraction"));
    // No reminder due: the date is grey.
    QCOMPARE(page->fieldEdit(Field::DateRappel)->palette().color(QPalette::Text), QColor(Qt::gray));
    // An inactive overlay here means no request of the opening is still out.
    QVERIFY(!page->overlay()->isActive());
}

// A client editor is pushed above the animal editor so that both save icons can be drawn and
// compared.
void TestAnimalPage::saveIconIsTheEditorsSaveIcon()
{
    // The save action draws the same icon as the client editor's beside it.
    AnimalPage *page = open(QStringLiteral("0"))->page;
    auto *clientPage = new ClientPage(QStringLiteral("0"), QStringLiteral("KEY"), QStringLiteral("admin"),
                                      {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("1001")}, groomerNames(),
                                      ParamAppInfo());
    m_nav->push(clientPage);
    // Gives a null image when the editor has no saveIconButton. The isNull check then catches a
    // missing button, and QCOMPARE on images compares the 24x24 pixels.
    const auto drawn = [](QWidget *editor) {
        auto *button = editor->findChild<QToolButton *>(QStringLiteral("saveIconButton"));
        return button ? button->icon().pixmap(QSize(24, 24)).toImage() : QImage();
    };
    const QImage animalIcon = drawn(page);
    QVERIFY(!animalIcon.isNull());
    QCOMPARE(animalIcon, drawn(clientPage));
}

void TestAnimalPage::leavingTheBreedFieldCommitsTheBreed()
{
    AnimalPage *page = open(QStringLiteral("42"))->page;
    QLineEdit *race = page->raceField()->lineEdit();
    // Animal 42 loads as "Caniche" with a total of 64.00 and an unmodified model; the edit below
    // changes all three.
    QCOMPARE(race->text(), QStringLiteral("Caniche"));
    QCOMPARE(page->fieldEdit(Field::TotalPrix)->text(), QStringLiteral("64.00"));
    QVERIFY(!page->model()->isModified());
    race->setFocus();
    race->selectAll();
    // Backspace after selectAll empties the field, so only "nain" is typed into it.
    QTest::keyClick(race, Qt::Key_Backspace);
    QTest::keyClicks(race, QStringLiteral("nain"));
    QVERIFY(page->raceField()->isSuggestionBoxShown());
    // Moving the focus away is what commits: "nain" becomes "Caniche nain", the price total goes
    // from 64.00 to 12.00 and the duration to 60.
    page->fieldEdit(Field::NomAnimal)->setFocus();
    QCOMPARE(race->text(), QStringLiteral("Caniche nain"));
    QCOMPARE(page->fieldEdit(Field::TotalPrix)->text(), QStringLiteral("12.00"));
    QCOMPARE(page->fieldEdit(Field::TotalDuree)->text(), QStringLiteral("60"));
    QVERIFY(page->model()->isModified());
    // A breed from the list raises no alert.
    QCOMPARE(openDialog(page), nullptr);
}

void TestAnimalPage::unknownBreedAlertsAndIsRefused()
{
    AnimalPage *page = open(QStringLiteral("42"))->page;
    QLineEdit *race = page->raceField()->lineEdit();
    race->setFocus();
    race->selectAll();
    // With the text selected, the typed "Labrador" replaces it.
    QTest::keyClicks(race, QStringLiteral("Labrador"));
    page->fieldEdit(Field::NomAnimal)->setFocus();
    OverlayDialog *alert = openDialog(page);
    QVERIFY(alert);
    QVERIFY(buttonTexts(alert).contains(QStringLiteral("fermer")));
    // The unknown breed is neither replaced nor applied: the text stays as typed and the total
    // stays at 64.00.
    QCOMPARE(race->text(), QStringLiteral("Labrador"));
    QCOMPARE(page->fieldEdit(Field::TotalPrix)->text(), QStringLiteral("64.00"));
    QVERIFY(clickButton(alert, QStringLiteral("fermer")));
    // The focus returns to the breed field after the alert closes, possibly after further events,
    // so QTRY waits for it.
    QTRY_VERIFY(race->hasFocus());
    QTest::mouseClick(button("saveButton"), Qt::LeftButton);
    QCOMPARE(page->raceField()->errorText(), QStringLiteral("champ obligatoire"));
    // Waiting for the requests to settle keeps the zero count below from being read before a save
    // could have been sent.
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QCOMPARE(m_responder->requestsFor(kSave).size(), 0);
}

void TestAnimalPage::unknownBreedAlertClosesAtOnce_data()
{
    FocusSteps::addLeaveAndCloseRows();
}

void TestAnimalPage::unknownBreedAlertClosesAtOnce()
{
    AnimalPage *page = open(QStringLiteral("42"))->page;
    // The spy is handed to the shared focus steps, which count the alerts raised on the model.
    QSignalSpy alerts(page->model(), &AnimalModel::alertRequested);
    FocusSteps::checkUnknownBreedAlert(page, page->raceField()->lineEdit(), page->fieldEdit(Field::NomAnimal), alerts);
}

void TestAnimalPage::saveButtonsLeaveTheFocusedMinutes_data()
{
    // Both values are passed to the shared steps that build the rows of the save-button test.
    FocusSteps::addSaveButtonRows(QStringLiteral("20.4"), QStringLiteral("0.3333333333333333"));
}

void TestAnimalPage::saveButtonsLeaveTheFocusedMinutes()
{
    AnimalPage *page = open(QStringLiteral("42"))->page;
    // Answered before any save is pressed, so a save that goes out finds a success answer.
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    FocusSteps::checkSaveLeavesTheFocus(page, page->fieldEdit(Field::MinutesExtra),
                                        page->fieldMessage(Field::MinutesExtra), m_responder, kSave,
                                        QStringLiteral("soinsTempsExtra"), QStringLiteral("20.4"));
}

void TestAnimalPage::extrasLeftHoldingNoNumber_data()
{
    // The field is stored as an int and turned back with Field(field) in the test.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    for (const auto &[name, field] : {std::pair("Tarif extra", Field::TarifExtra),
                                      std::pair("Minutes extra", Field::MinutesExtra)}) {
        // Four texts that are not plain numbers: letters, a digit followed by the letter O, a
        // number with a unit, and only spaces.
        for (const char *typed : {"abc", "4O", "15 km", "   "})
            QTest::addRow("%s, \"%s\"", name, typed) << int(field) << QString::fromUtf8(typed);
    }
}

void TestAnimalPage::extrasLeftHoldingNoNumber()
{
    // Typed, then left for another field: the text stays as typed, no total
    // moves, and the save refuses it under its field.
    QFETCH(int, field);
    QFETCH(QString, typed);
    AnimalPage *page = open(QStringLiteral("42"))->page;
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    QLineEdit *edit = page->fieldEdit(Field(field));
    // The totals are taken before the typing, to show that neither moves after the field is left
    // or the save is refused.
    const QString totalPrix = page->fieldEdit(Field::TotalPrix)->text();
    const QString totalDuree = page->fieldEdit(Field::TotalDuree)->text();
    FocusSteps::typeOver(edit, typed);
    // Clicking the name field moves the focus; QTRY waits until the edited field has lost it.
    QTest::mouseClick(page->fieldEdit(Field::NomAnimal), Qt::LeftButton);
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), typed);
    // The icon save is used here; its refusal must leave the typed text and the totals as they
    // were.
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("saveIconButton")), Qt::LeftButton);
    QCOMPARE(page->fieldMessage(Field(field))->text(), QString::fromUtf8("doit être un nombre"));
    QCOMPARE(edit->text(), typed);
    QCOMPARE(page->fieldEdit(Field::TotalPrix)->text(), totalPrix);
    QCOMPARE(page->fieldEdit(Field::TotalDuree)->text(), totalDuree);
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
}

void TestAnimalPage::pickedSuggestionCommits()
{
    AnimalPage *page = open(QStringLiteral("0"))->page;
    QLineEdit *race = page->raceField()->lineEdit();
    race->setFocus();
    // "frise" gives exactly one suggestion, "Bichon Frisé", so the match ignores case and accents.
    QTest::keyClicks(race, QStringLiteral("frise"));
    QTRY_COMPARE(page->raceField()->suggestionTiles().size(), 1);
    // Clicking the tile commits the breed; the totals 5.00 and 15 follow from it.
    QTest::mouseClick(page->raceField()->suggestionTiles().first(), Qt::LeftButton);
    QTRY_COMPARE(race->text(), QString::fromUtf8("Bichon Frisé"));
    QCOMPARE(page->fieldEdit(Field::TotalPrix)->text(), QStringLiteral("5.00"));
    QCOMPARE(page->fieldEdit(Field::TotalDuree)->text(), QStringLiteral("15"));
}

void TestAnimalPage::dateRappelOpensOnlyWithBothBoxes()
{
    AnimalPage *page = open(QStringLiteral("42"))->page;
    QLineEdit *date = page->fieldEdit(Field::DateRappel);
    // Animal 42 has only the first reminder box ticked; the clicks below show that one box is not
    // enough to open the date.
    QVERIFY(page->checkBox(Flag::RappelAutorise)->isChecked());
    QVERIFY(!page->checkBox(Flag::RappelAEnvoyer)->isChecked());
    QTest::mouseClick(date, Qt::LeftButton);
    QTest::mouseClick(page->dateRappelIcon(), Qt::LeftButton);
    // Neither the field nor its icon opens a picker, and nothing counts as a change.
    QCOMPARE(openDialog(page), nullptr);
    QVERIFY(!page->model()->isModified());

    // Ticking the second box is a change. It turns the date from grey to black and keeps the
    // stored date 2025-06-01.
    page->checkBox(Flag::RappelAEnvoyer)->click();
    QVERIFY(page->model()->isModified());
    QCOMPARE(date->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(date->text(), QStringLiteral("2025-06-01"));
    QTest::mouseClick(date, Qt::LeftButton);
    OverlayDialog *picker = openDialog(page);
    QVERIFY(picker);
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("animalPage-dateRappel.png"));
    // OK without picking another day keeps the date; the picker then closes after further events,
    // hence QTRY.
    QVERIFY(clickButton(picker, QStringLiteral("OK")));
    QCOMPARE(date->text(), QStringLiteral("2025-06-01"));
    QTRY_COMPARE(openDialog(page), nullptr);
}

void TestAnimalPage::bothSaveButtonsAtOnceSaveOnce()
{
    Opened *opened = open(QStringLiteral("42"));
    AnimalPage *page = opened->page;
    QLineEdit *nom = page->fieldEdit(Field::NomAnimal);
    nom->setFocus();
    // " II" is typed after the loaded name, so "Filou II" is expected in the one save request.
    QTest::keyClicks(nom, QStringLiteral(" II"));
    CannedAnswer slow = CannedAnswer::text("succes~42");
    // The 200 ms delay keeps the first save out while the second button is pressed.
    slow.delayMs = 200;
    m_responder->answer(kSave, slow);
    QTest::mouseClick(button("saveButton"), Qt::LeftButton);
    // The overlay is active as soon as the first press sends, before the icon is clicked.
    QVERIFY(page->overlay()->isActive());
    QTest::mouseClick(button("saveIconButton"), Qt::LeftButton);
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, PageResult(QStringLiteral("saved")));
    // One request for two presses; the page still closes with "saved".
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).first().field(QStringLiteral("nomAnimal")), QStringLiteral("Filou II"));
}

void TestAnimalPage::refusedSaveWaitsForOk_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("alert");
    // The prefix and the service's answer are joined with no space in the first row; the second
    // row turns "doublon" into the phone-duplicate text.
    QTest::newRow("refused") << QByteArray("erreur: base") << QStringLiteral("Erreur de sauvegardeerreur: base");
    QTest::newRow("duplicate") << QByteArray("doublon") << QString::fromUtf8("doublon de téléphone");
}

void TestAnimalPage::refusedSaveWaitsForOk()
{
    // The service's refusal is a failure: it waits for "OK", the editor stays.
    QFETCH(QByteArray, answer);
    QFETCH(QString, alert);
    Opened *opened = open(QStringLiteral("42"));
    QLineEdit *nom = opened->page->fieldEdit(Field::NomAnimal);
    nom->setFocus();
    QTest::keyClicks(nom, QStringLiteral(" II"));
    m_responder->answer(kSave, CannedAnswer::text(answer));
    // Records toasts raised while the save runs; a refusal must show none, only the alert that
    // waits for "OK".
    ToastRecorder toasts;
    QTest::mouseClick(button("saveButton"), Qt::LeftButton);
    // The alert is looked for on top of the navigator with the expected text.
    OverlayDialog *failure = failureAlertOnTop(m_nav.get(), alert);
    QVERIFY(failure);
    QVERIFY(toasts.texts.isEmpty());
    QVERIFY(!opened->closed);
    QVERIFY(clickButton(failure, QStringLiteral("OK")));
}

void TestAnimalPage::failedLoadTakesNoInputAndReloadLeavesItUnchanged()
{
    // Answered with status 500 before the page exists. open is not used, because it would wait for
    // an animal that never loads.
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::text("erreur", 500));
    m_opened = std::make_unique<Opened>();
    Opened *opened = m_opened.get();
    opened->page = new AnimalPage(QStringLiteral("42"), QStringLiteral("12"), QStringLiteral("KEY"), groomerNames());
    // Same close callback as open's, so the leave at the end can be checked.
    m_nav->push(opened->page, [opened](const PageResult &result) {
        opened->closed = true;
        opened->result = result;
    });
    AnimalPage *page = opened->page;
    auto *banner = page->findChild<QWidget *>(QStringLiteral("loadFailedBanner"));
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    // Every control of the form is disabled: the boxes, the breed, the groomer menu, the reminder's icon.
    int checked = 0;
    // Walks every widget below the form and checks only buttons, line edits and plain text edits;
    // other widgets are skipped.
    for (QWidget *control : page->findChild<QWidget *>(QStringLiteral("form"))->findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
            || qobject_cast<QPlainTextEdit *>(control)) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            ++checked;
        }
    }
    // At least 15 checked controls shows the loop found the form's controls, rather than passing
    // over an empty list.
    QVERIFY(checked >= 15);
    // A click on the disabled birthday field opens no dialog.
    QTest::mouseClick(page->fieldEdit(Field::Anniversaire), Qt::LeftButton);
    QVERIFY(!openDialog(page));

    // "RECHARGER": the animal loads, and leaving an unchanged form asks nothing.
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({animal42()})));
    QTest::mouseClick(banner->findChild<QAbstractButton *>(QStringLiteral("reloadButton")), Qt::LeftButton);
    QTRY_VERIFY(page->model()->isLoaded());
    QVERIFY(!banner->isVisible());
    QVERIFY(page->fieldEdit(Field::NomAnimal)->isEnabled());
    QCOMPARE(page->fieldEdit(Field::NomAnimal)->text(), QStringLiteral("Filou"));
    // Filling the form from the reload does not count as a change, so leaving asks no question and
    // closes with a default PageResult.
    QVERIFY(!page->guard()->isModified());
    page->onLeavePage();
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, PageResult());
}

void TestAnimalPage::leaving_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<PageResult>("result");
    // An empty answer means no question is expected; the other rows answer the question with the
    // named button.
    QTest::newRow("unchanged") << false << "" << PageResult();
    QTest::newRow("changed, discarded") << true << "Ne pas enregistrer" << PageResult(QStringLiteral("cancel"));
    QTest::newRow("changed, saved") << true << "ENREGISTRER" << PageResult(QStringLiteral("saved"));
}

void TestAnimalPage::leaving()
{
    QFETCH(bool, edit);
    QFETCH(QString, answer);
    QFETCH(PageResult, result);
    Opened *opened = open(QStringLiteral("42"));
    AnimalPage *page = opened->page;
    if (edit)
        page->checkBox(Flag::Inactif)->click();
    // Answered in every row, but only the row that answers "ENREGISTRER" may send a save.
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    QTest::mouseClick(button("backButton"), Qt::LeftButton);
    if (!answer.isEmpty()) {
        OverlayDialog *question = openDialog(page);
        QVERIFY(question);
        QVERIFY(clickButton(question, answer));
    }
    QTRY_VERIFY(opened->closed);
    QCOMPARE(opened->result, result);
    QCOMPARE(m_responder->requestsFor(kSave).size(), answer == QLatin1String("ENREGISTRER") ? 1 : 0);
}

QTEST_MAIN(TestAnimalPage)
#include "tst_animalPage.moc"

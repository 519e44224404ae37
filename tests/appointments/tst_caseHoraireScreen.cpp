// The appointment editor's screen as the user meets it, against the scripted
// responder: the control sets of a new and of an existing appointment, the client
// lookup of the search and phone fields, the phone validators, the end picker, the
// breed glyph and the RDV tab.
#include "appointmentData.h"
#include "fakePlaces.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include "appointments/caseHorairePage.h"
#include "appointments/dateTimePicker.h"
#include "foundation/appIcons.h"
#include "foundation/listDialog.h"
#include "foundation/loadingOverlay.h"
#include "foundation/unsavedChangesGuard.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <memory>

using namespace AppointmentData;
using namespace ScreenFixture;
using Field = CaseHoraireModel::Field;

class TestCaseHoraireScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void controlSetsAndScreenshots_data();
    void controlSetsAndScreenshots();
    void unknownTenDigitPhoneMakesANewClient();
    void searchFoldsAccentsAndEnterWithoutMatchEmpties();
    void phoneValidators_data();
    void phoneValidators();
    void swapPhonesAsksBeforeLeaving();
    void endPicker_data();
    void endPicker();
    void catGlyph_data();
    void catGlyph();
    void historyTileShowsTheClientId();
    void addressSectionFollowsTheParameter_data();
    void addressSectionFollowsTheParameter();
    void chosenAddressAsksBeforeLeaving();
    void placesErrorShowsAToast();

private:
    CaseHorairePage *open(const QString &id, const QString &afficherAdresse = QString());
    void focusWindow();

    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
    CaseHorairePage *m_page = nullptr;
};

void TestCaseHoraireScreen::init()
{
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients()));
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animals()));
    m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json(soins()));
    m_responder->answer(QStringLiteral("getSoinsExtra.php"), CannedAnswer::json("[]"));
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(json({appointment501()})));
    m_responder->answer(QStringLiteral("getCaseHoraireByClientV1.php"), CannedAnswer::json(json({appointment501()})));
    m_nav.reset(showNavigator());
}

void TestCaseHoraireScreen::cleanup()
{
    m_nav.reset();
    m_page = nullptr;
    delete m_responder;
    m_responder = nullptr;
}

CaseHorairePage *TestCaseHoraireScreen::open(const QString &id, const QString &afficherAdresse)
{
    CaseHoraireArguments a = arguments(id);
    if (!afficherAdresse.isNull())
        a.parameters.afficherAdresse = afficherAdresse;
    m_page = new CaseHorairePage(a.idCaseHoraire, a.clients, a.groomerNames, a.groomerIds, a.idToiletteur,
                                 a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente, a.idClient,
                                 a.nomAnimal);
    m_nav->push(m_page, [](const PageResult &) {});
    CaseHorairePage *page = m_page;
    if (id == QLatin1String("0")) {
        (void)QTest::qWaitFor([page] { return page->model()->clients().size() == 2 && !page->overlay()->isActive(); });
    } else {
        (void)QTest::qWaitFor([page] {
            return page->model()->soinsCodes().size() == 2 && !page->overlay()->isActive();
        });
    }
    return page;
}

void TestCaseHoraireScreen::focusWindow()
{
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
}

void TestCaseHoraireScreen::controlSetsAndScreenshots_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("prenom");
    QTest::newRow("new") << QStringLiteral("0") << QString();
    QTest::newRow("existing") << QStringLiteral("501") << QStringLiteral("Hélène");
}

void TestCaseHoraireScreen::controlSetsAndScreenshots()
{
    QFETCH(QString, id);
    QFETCH(QString, prenom);
    CaseHorairePage *page = open(id);
    const bool isNew = id == QLatin1String("0");
    QCOMPARE(page->suggestionField(Field::ClientSearch) != nullptr, isNew);
    QCOMPARE(page->suggestionField(Field::TelMaison) != nullptr, isNew);
    QCOMPARE(page->suggestionField(Field::TelCell) != nullptr, isNew);
    QVERIFY(page->suggestionField(Field::Race));
    QCOMPARE(page->findChild<QAction *>(QStringLiteral("telMaisonSwap")) != nullptr, !isNew);
    QCOMPARE(page->findChild<QAction *>(QStringLiteral("telMaisonClear")) != nullptr, isNew);
    if (!isNew) {
        QCOMPARE(page->findChild<QAction *>(QStringLiteral("telCellSwap"))->toolTip(),
                 QStringLiteral("Inverser les numéros de téléphone"));
    }
    QCOMPARE(page->tabs()->currentIndex(), 0);
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Infos"));
    QCOMPARE(page->tabs()->tabText(1), QStringLiteral("Notes"));
    QCOMPARE(page->tabs()->tabText(2), QStringLiteral("RDV"));
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), prenom);
    QVERIFY(page->fieldEdit(Field::Prenom)->isVisible());
    QVERIFY(page->fieldEdit(Field::DateRdv)->isReadOnly());
    QCOMPARE(page->fieldEdit(Field::DateRdv)->text(), QStringLiteral("2024-03-05 09:30"));
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(page->endPickerButton()->toolTip(), QStringLiteral("Saisir l'heure de fin"));
    QCOMPARE(page->placesButton()->toolTip(), QStringLiteral("Rechercher adresse"));
    // Parameters without afficherAdresse: the address section starts closed.
    QVERIFY(!page->isAddressOpen());
    QCOMPARE(page->addressSection()->maximumHeight(), 0);
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   isNew ? QStringLiteral("appointmentNew.png") : QStringLiteral("appointmentExisting.png"));
}

void TestCaseHoraireScreen::unknownTenDigitPhoneMakesANewClient()
{
    CaseHorairePage *page = open(QStringLiteral("0"));
    focusWindow();
    QLineEdit *fixe = page->fieldEdit(Field::TelMaison);
    fixe->setFocus();
    QTRY_VERIFY(fixe->hasFocus());
    QTest::keyClicks(fixe, QStringLiteral("8195550000"));
    page->noteEdit(Field::NoteRdv)->setFocus();
    QCOMPARE(fixe->text(), QStringLiteral("8195550000"));
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" NOUVEAU CLIENT"));
    QCOMPARE(page->model()->formClientId(), QStringLiteral("0"));
    QTRY_VERIFY(page->fieldEdit(Field::Prenom)->hasFocus());
    QVERIFY(page->guard()->isModified());

    // Nine digits change nothing but the modified flag.
    page->model()->clearClientFields(true);
    page->model()->setModified(false);
    page->model()->setText(Field::ClientHeader, QStringLiteral(" INFO CLIENT"));
    fixe->setFocus();
    QTRY_VERIFY(fixe->hasFocus());
    QTest::keyClicks(fixe, QStringLiteral("819555000"));
    page->noteEdit(Field::NoteRdv)->setFocus();
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" INFO CLIENT"));
    QVERIFY(page->guard()->isModified());
}

void TestCaseHoraireScreen::searchFoldsAccentsAndEnterWithoutMatchEmpties()
{
    CaseHorairePage *page = open(QStringLiteral("0"));
    focusWindow();
    SuggestionField *search = page->suggestionField(Field::ClientSearch);
    QLineEdit *edit = search->lineEdit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("helene"));
    QTRY_VERIFY(search->isSuggestionBoxShown());
    QCOMPARE(search->suggestionTiles().size(), 1);
    QVERIFY(search->suggestionTiles().first()->texts().contains(QStringLiteral("Hélène Tremblay")));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), QStringLiteral("Hélène"));
    QCOMPARE(page->fieldEdit(Field::TelCell)->text(), QStringLiteral("5145551234"));
    QCOMPARE(edit->text(), QString());
    QCOMPARE(page->model()->formClientId(), QStringLiteral("12"));

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" NOUVEAU CLIENT"));
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), QString());
    QCOMPARE(page->fieldEdit(Field::TelCell)->text(), QString());
    QCOMPARE(page->model()->formClientId(), QStringLiteral("0"));
}

void TestCaseHoraireScreen::phoneValidators_data()
{
    QTest::addColumn<QString>("fixe");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("fixeMessage");
    QTest::addColumn<QString>("cellMessage");
    const QString one = QStringLiteral("au moins un numéro doit être spécifié");
    QTest::newRow("both empty") << QString() << QString() << one << one;
    QTest::newRow("nine digits") << QStringLiteral("514555123") << QString() << QStringLiteral("doit contenir 10 chiffres.")
                                 << QString();
    QTest::newRow("not a number") << QString() << QStringLiteral("51455512a4") << QString()
                                  << QStringLiteral("a des caractères invalides");
    QTest::newRow("empty beside a valid one") << QString() << QStringLiteral("5145551234") << QString() << QString();
}

void TestCaseHoraireScreen::phoneValidators()
{
    QFETCH(QString, fixe);
    QFETCH(QString, cell);
    QFETCH(QString, fixeMessage);
    QFETCH(QString, cellMessage);
    CaseHorairePage *page = open(QStringLiteral("501"));
    page->fieldEdit(Field::TelMaison)->setText(fixe);
    page->model()->editText(Field::TelMaison, fixe);
    page->fieldEdit(Field::TelCell)->setText(cell);
    page->model()->editText(Field::TelCell, cell);
    page->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->click();
    QCOMPARE(page->fieldMessage(Field::TelMaison)->text(), fixeMessage);
    QCOMPARE(page->fieldMessage(Field::TelCell)->text(), cellMessage);
    QCOMPARE(page->fieldMessage(Field::TelMaison)->isVisibleTo(page), !fixeMessage.isEmpty());
}

void TestCaseHoraireScreen::swapPhonesAsksBeforeLeaving()
{
    CaseHorairePage *page = open(QStringLiteral("501"));
    QVERIFY(!page->guard()->isModified());
    page->findChild<QAction *>(QStringLiteral("telCellSwap"))->trigger();
    QCOMPARE(page->fieldEdit(Field::TelMaison)->text(), QStringLiteral("5145551234"));
    QCOMPARE(page->fieldEdit(Field::TelCell)->text(), QString());
    QVERIFY(page->guard()->isModified());
}

void TestCaseHoraireScreen::endPicker_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QTime>("chosen");
    QTest::addColumn<QString>("result");
    QTest::newRow("10:30 the same day") << QStringLiteral("60") << true << QTime(10, 30) << QStringLiteral("90");
    QTest::newRow("before the start") << QStringLiteral("60") << true << QTime(8, 30) << QStringLiteral("-30");
    QTest::newRow("letters") << QStringLiteral("abc") << false << QTime() << QStringLiteral("abc");
    QTest::newRow("decimal") << QStringLiteral("1.5") << false << QTime() << QStringLiteral("1.5");
}

void TestCaseHoraireScreen::endPicker()
{
    QFETCH(QString, minutes);
    QFETCH(bool, opens);
    QFETCH(QTime, chosen);
    QFETCH(QString, result);
    CaseHorairePage *page = open(QStringLiteral("501"));
    page->model()->setText(Field::DateRdv, QStringLiteral("2024-03-05 09:00"));
    page->model()->setText(Field::Minutes, minutes);
    page->endPickerButton()->trigger();
    DateTimePicker *picker = DateTimePicker::openIn(page);
    QCOMPARE(picker != nullptr, opens);
    if (opens) {
        QCOMPARE(picker->moment(), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        picker->timeEdit()->setTime(chosen);
        QVERIFY(clickButton(picker, QStringLiteral("OK")));
        QVERIFY(page->guard()->isModified());
    }
    QCOMPARE(page->fieldEdit(Field::Minutes)->text(), result);
    if (result == QLatin1String("-30")) {
        // A negative duration does not save.
        page->saveFiche();
        QCOMPARE(page->fieldMessage(Field::Minutes)->text(), QStringLiteral("la fin doit suivre le début"));
        QVERIFY(m_responder->requestsFor(QStringLiteral("updateFicheRDV_V4b.php")).isEmpty());
    }
}

void TestCaseHoraireScreen::catGlyph_data()
{
    QTest::addColumn<QString>("race");
    QTest::addColumn<uint>("glyph");
    QTest::newRow("Chat") << QStringLiteral("Chat") << uint(AppGlyph::Cat);
    QTest::newRow("chat") << QStringLiteral("chat") << uint(AppGlyph::Animal);
    QTest::newRow("Chaton") << QStringLiteral("Chaton") << uint(AppGlyph::Animal);
    QTest::newRow("Caniche") << QStringLiteral("Caniche") << uint(AppGlyph::Animal);
}

void TestCaseHoraireScreen::catGlyph()
{
    QFETCH(QString, race);
    QFETCH(uint, glyph);
    CaseHorairePage *page = open(QStringLiteral("501"));
    page->fieldEdit(Field::Race)->setText(race);
    QCOMPARE(page->raceIcon()->property("glyph").toUInt(), glyph);
}

void TestCaseHoraireScreen::historyTileShowsTheClientId()
{
    CaseHorairePage *page = open(QStringLiteral("501"));
    QTRY_COMPARE(page->historyTiles().size(), 1);
    const QList<RecordedRequest> asked = m_responder->requestsFor(QStringLiteral("getCaseHoraireByClientV1.php"));
    QCOMPARE(asked.last().field(QStringLiteral("idClient")), QStringLiteral("12"));
    page->tabs()->setCurrentIndex(2);
    ListTile *tile = page->historyTiles().first();
    QVERIFY(tile->texts().contains(QStringLiteral("Toilettage\nMarc")));
    QVERIFY(tile->texts().contains(QStringLiteral("2024-03-05 09:30\nrdv")));
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("appointmentHistory.png"));
    Q_EMIT tile->tapped();
    OverlayDialog *alert = openDialog(m_nav.get());
    QVERIFY(alert);
    QCOMPARE(buttonTexts(alert), QStringList{QStringLiteral("Fermer")});
    bool found = false;
    for (QLabel *label : alert->findChildren<QLabel *>())
        found = found || label->text() == QLatin1String("CH:12");
    QVERIFY(found);
}

void TestCaseHoraireScreen::addressSectionFollowsTheParameter_data()
{
    QTest::addColumn<QString>("afficherAdresse");
    QTest::addColumn<bool>("open");
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("other") << QStringLiteral("oui") << false;
}

void TestCaseHoraireScreen::addressSectionFollowsTheParameter()
{
    QFETCH(QString, afficherAdresse);
    QFETCH(bool, open);
    CaseHorairePage *page = this->open(QStringLiteral("501"), afficherAdresse);
    QCOMPARE(page->isAddressOpen(), open);
    QCOMPARE(page->addressSection()->maximumHeight(), open ? 120 : 0);
    QCOMPARE(page->noteEdit(Field::Adresse)->isVisible(), open);
    if (open) {
        // "adresse" takes several lines, whole inside the open section.
        QWidget *adresse = page->noteEdit(Field::Adresse);
        QVERIFY(adresse->height() > 2 * adresse->fontMetrics().lineSpacing());
        const QRect inSection(adresse->mapTo(page->addressSection(), QPoint()), adresse->size());
        QVERIFY(page->addressSection()->rect().contains(inSection));
        saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("appointmentAddress.png"));
    }
    // The toggle turns it over, and is no change to the appointment.
    page->addressToggle()->click();
    QCOMPARE(page->isAddressOpen(), !open);
    QTRY_COMPARE(page->addressSection()->maximumHeight(), open ? 0 : 120);
    QTRY_COMPARE(page->noteEdit(Field::Adresse)->isVisible(), !open);
    QVERIFY(!page->guard()->isModified());
}

void TestCaseHoraireScreen::chosenAddressAsksBeforeLeaving()
{
    const QString place = QStringLiteral("1000 Rue Sherbrooke O, Montréal, QC, Canada");
    FakePlaces places({place});
    CaseHorairePage *page = open(QStringLiteral("501"), QStringLiteral("1"));
    QVERIFY(!page->guard()->isModified());
    page->placesButton()->click();
    QCOMPARE(places.asked.value(0), QStringLiteral("1 rue du Lac"));
    QVERIFY(choosePlace(page, place));
    QCOMPARE(page->noteEdit(Field::Adresse)->toPlainText(), place);
    QCOMPARE(page->model()->text(Field::Adresse), place);
    QVERIFY(page->guard()->isModified());
    QVERIFY(!page->noteEdit(Field::Adresse)->hasFocus());
}

void TestCaseHoraireScreen::placesErrorShowsAToast()
{
    FakePlaces places;
    places.setError(QStringLiteral("REQUEST_DENIED"));
    ToastRecorder toasts;
    CaseHorairePage *page = open(QStringLiteral("501"), QStringLiteral("1"));
    page->placesButton()->click();
    QTRY_VERIFY(toasts.texts.contains(QStringLiteral("REQUEST_DENIED")));
    QCOMPARE(page->noteEdit(Field::Adresse)->toPlainText(), QStringLiteral("1 rue du Lac"));
}

QTEST_MAIN(TestCaseHoraireScreen)
#include "tst_caseHoraireScreen.moc"

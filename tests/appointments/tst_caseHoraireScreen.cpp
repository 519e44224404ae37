// The appointment editor's screen as the user meets it, against the scripted
// responder: the control sets of a new and of an existing appointment, the client
// lookup of the search and phone fields, the phone validators, the end picker, the
// breed glyph, the RDV tab, the suggestion tiles as drawn, a lookup that keeps the
// user's edits, the notes' labels and the keyboard closed by the appointment's
// fill.
#include "appointmentData.h"
#include "fakePlaces.h"
#include "focusSteps.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include "app/unsavedChangesGuard.h"
#include "appointments/caseHorairePage.h"
#include "appointments/dateTimePicker.h"
#include "widgets/appIcons.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QScreen>
#include <QScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace AppointmentData;
using namespace ScreenFixture;
using Field = CaseHoraireModel::Field;

// Each test drives a real CaseHorairePage pushed onto a fresh navigator, and the page's service
// calls go to a scripted responder. init builds both before every test and cleanup drops them
// after, so no canned answer or page outlives its test.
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
    void placesErrorWaitsForOk();
    void suggestionTilesAreDrawn_data();
    void suggestionTilesAreDrawn();
    void lookupKeepsTheEditsAndLoadsTheAnimalsOnce_data();
    void lookupKeepsTheEditsAndLoadsTheAnimalsOnce();
    void notesShowTheirLabelsOnly();
    void appointmentFillClosesTheKeyboard();
    void foundClientLeavesTheFocusInTheSearch();
    void namesakeClientsWaitForAChoice_data();
    void namesakeClientsWaitForAChoice();
    void threeNamesakesShowWhole();

private:
    CaseHorairePage *open(const QString &id, const QString &afficherAdresse = QString());
    void focusWindow();
    void checkSuggestionsShowWhole(SuggestionField *field);
    // Fails the test unless the label's text stands out enough from the colour most of the label
    // shows.
    void checkMessageLegible(QLabel *message);
    void saveShot(const QString &name);

    // The responder is parented to this test object but deleted by hand in cleanup, so each test
    // starts from a responder holding only init's answers.
    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
    // The page opened last, after it was pushed onto m_nav.
    CaseHorairePage *m_page = nullptr;
};

void TestCaseHoraireScreen::init()
{
    // The responder must be listening before useAsService sends the app's service requests to it.
    // A test that needs another answer calls answer again for the same endpoint, as the namesake
    // and slow-fill tests do.
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients()));
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animals()));
    m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json(soins()));
    m_responder->answer(QStringLiteral("getSoinsExtra.php"), CannedAnswer::json("[]"));
    // Both the by-id and the by-client queries return appointment 501, so an existing appointment
    // fills from it and its history holds that one visit.
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(json({appointment501()})));
    m_responder->answer(QStringLiteral("getCaseHoraireByClientV1.php"), CannedAnswer::json(json({appointment501()})));
    m_nav.reset(showNavigator());
}

void TestCaseHoraireScreen::cleanup()
{
    // The navigator goes first, taking the page down while the responder the page talks to still
    // exists. m_page is then cleared so no later test reads a page left from this one.
    m_nav.reset();
    m_page = nullptr;
    delete m_responder;
    m_responder = nullptr;
}

CaseHorairePage *TestCaseHoraireScreen::open(const QString &id, const QString &afficherAdresse)
{
    CaseHoraireArguments a = arguments(id);
    // A null string keeps the fixture's own parameter, while any set value, even "0", replaces it.
    if (!afficherAdresse.isNull())
        a.parameters.afficherAdresse = afficherAdresse;
    m_page = new CaseHorairePage(a.idCaseHoraire, a.clients, a.groomerNames, a.groomerIds, a.idToiletteur,
                                 a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente, a.idClient,
                                 a.nomAnimal);
    // The result callback does nothing, because these tests read the page itself and not what it
    // returns.
    m_nav->push(m_page, [](const PageResult &) {});
    CaseHorairePage *page = m_page;
    // A new appointment ("0") is ready once the client list has loaded and the overlay is gone,
    // and an existing one once its two care codes have arrived. The wait's result is dropped, so a
    // timeout here shows up as the test's own failing check.
    if (id == QLatin1String("0")) {
        (void)QTest::qWaitFor([page] { return !page->model()->clients().isEmpty() && !page->overlay()->isActive(); });
    } else {
        (void)QTest::qWaitFor([page] {
            return page->model()->soinsCodes().size() == 2 && !page->overlay()->isActive();
        });
    }
    return page;
}

void TestCaseHoraireScreen::focusWindow()
{
    // Key clicks and focus reach only widgets of the active window, so keyboard tests call this
    // before typing.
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
    // Id "0" is a new appointment, with client search and phone suggestion fields and a clear
    // action. An existing appointment gets plain phone fields with swap actions instead.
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
    // A new appointment opens with an empty first name, and appointment 501's client is Hélène.
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), prenom);
    QVERIFY(page->fieldEdit(Field::Prenom)->isVisible());
    QVERIFY(page->fieldEdit(Field::DateRdv)->isReadOnly());
    // The start comes from the fixture's arguments and is shown read-only.
    QCOMPARE(page->fieldEdit(Field::DateRdv)->text(), QStringLiteral("2024-03-05 09:30"));
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" INFO CLIENT"));
    QCOMPARE(page->endPickerButton()->toolTip(), QStringLiteral("Saisir l'heure de fin"));
    QCOMPARE(page->placesButton()->toolTip(), QStringLiteral("Rechercher adresse"));
    // Parameters without afficherAdresse: the address section starts closed.
    QVERIFY(!page->isAddressOpen());
    // A closed section keeps a maximum height of zero, so it takes no room.
    QCOMPARE(page->addressSection()->maximumHeight(), 0);
    // The file name follows the row, so each control set leaves its own picture.
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   isNew ? QStringLiteral("appointmentNew.png") : QStringLiteral("appointmentExisting.png"));
}

void TestCaseHoraireScreen::unknownTenDigitPhoneMakesANewClient()
{
    CaseHorairePage *page = open(QStringLiteral("0"));
    focusWindow();
    QLineEdit *fixe = page->fieldEdit(Field::TelMaison);
    fixe->setFocus();
    // QTRY waits because focus arrives through the event loop rather than at once.
    QTRY_VERIFY(fixe->hasFocus());
    // Ten digits that match no client, once the field is left, switch the form to a new client
    // with id "0" and move the focus to the first name.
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
    // Typing still marks the appointment modified, even though no lookup changes the header.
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
    // The unaccented "helene" matches "Hélène Tremblay", so the search compares accent-folded
    // text.
    QTest::keyClicks(edit, QStringLiteral("helene"));
    QTRY_VERIFY(search->isSuggestionBoxShown());
    QCOMPARE(search->suggestionTiles().size(), 1);
    QVERIFY(search->suggestionTiles().first()->texts().contains(QStringLiteral("Hélène Tremblay")));
    // Enter with a single suggestion takes it: the client's fields fill, the id becomes 12 and the
    // search empties for the next lookup.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), QStringLiteral("Hélène"));
    QCOMPARE(page->fieldEdit(Field::TelCell)->text(), QStringLiteral("5145551234"));
    QCOMPARE(edit->text(), QString());
    QCOMPARE(page->model()->formClientId(), QStringLiteral("12"));

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    // Enter with no match empties the client fields and returns the form to a new client with id
    // "0".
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
    // Both fields empty puts the same message under each. One valid number is enough to leave the
    // other, empty field without a message.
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
    // Both the line edit and the model receive the value, so the check on save sees it whatever
    // the edit alone would have signalled.
    page->model()->editText(Field::TelMaison, fixe);
    page->fieldEdit(Field::TelCell)->setText(cell);
    page->model()->editText(Field::TelCell, cell);
    // Validation runs on the save click, and the messages are read right after it.
    page->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->click();
    QCOMPARE(page->fieldMessage(Field::TelMaison)->text(), fixeMessage);
    QCOMPARE(page->fieldMessage(Field::TelCell)->text(), cellMessage);
    // A message shows only when it has text.
    QCOMPARE(page->fieldMessage(Field::TelMaison)->isVisibleTo(page), !fixeMessage.isEmpty());
}

void TestCaseHoraireScreen::swapPhonesAsksBeforeLeaving()
{
    CaseHorairePage *page = open(QStringLiteral("501"));
    QVERIFY(!page->guard()->isModified());
    // Appointment 501 has only a cell number. The swap moves it into the home field and counts as
    // an edit.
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
    QTest::addColumn<QTime>("shown"); // where the picker opens, on 2024-03-05
    // The start is set to 09:00, so 60 minutes opens the picker at 10:00. Picking 10:30 then gives
    // 90 minutes, and picking 08:30 gives −30.
    QTest::newRow("10:30 the same day") << QStringLiteral("60") << true << QTime(10, 30) << QStringLiteral("90")
                                        << QTime(10, 0);
    QTest::newRow("before the start") << QStringLiteral("60") << true << QTime(8, 30) << QStringLiteral("-30")
                                      << QTime(10, 0);
    QTest::newRow("letters") << QStringLiteral("abc") << false << QTime() << QStringLiteral("abc") << QTime();
    // Read as the field would show it once left: 2 minutes.
    QTest::newRow("decimal") << QStringLiteral("1.5") << true << QTime(10, 30) << QStringLiteral("90")
                             << QTime(9, 2);
    // A value that is not a plain integer in range opens no picker and leaves the field as typed.
    // This covers an exponent, and 3000000000, which is past 2147483647.
    QTest::newRow("an exponent") << QStringLiteral("1e3") << false << QTime() << QStringLiteral("1e3") << QTime();
    QTest::newRow("beyond the range") << QStringLiteral("3000000000") << false << QTime()
                                      << QStringLiteral("3000000000") << QTime();
}

void TestCaseHoraireScreen::endPicker()
{
    QFETCH(QString, minutes);
    QFETCH(bool, opens);
    QFETCH(QTime, chosen);
    QFETCH(QString, result);
    QFETCH(QTime, shown);
    CaseHorairePage *page = open(QStringLiteral("501"));
    page->model()->setText(Field::DateRdv, QStringLiteral("2024-03-05 09:00"));
    page->model()->setText(Field::Minutes, minutes);
    page->endPickerButton()->trigger();
    // openIn returns the picker open in the page, or null when none opened.
    DateTimePicker *picker = DateTimePicker::openIn(page);
    QCOMPARE(picker != nullptr, opens);
    if (opens) {
        QCOMPARE(picker->moment(), QDateTime(QDate(2024, 3, 5), shown));
        picker->timeEdit()->setTime(chosen);
        QVERIFY(clickButton(picker, QStringLiteral("OK")));
        QVERIFY(page->guard()->isModified());
    }
    QCOMPARE(page->fieldEdit(Field::Minutes)->text(), result);
    // Only the −30 row goes on to save, to check that a negative duration stops before any update
    // request is sent.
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
    // Only the exact word "Chat" gets the cat glyph. Another case or a longer word falls back to
    // the generic animal glyph.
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
    // The glyph is read straight after the text changes, with no wait.
    QCOMPARE(page->raceIcon()->property("glyph").toUInt(), glyph);
}

void TestCaseHoraireScreen::historyTileShowsTheClientId()
{
    CaseHorairePage *page = open(QStringLiteral("501"));
    // The history arrives after the page opens, so the test waits for its tile. The request must
    // carry client 12, the client of appointment 501.
    QTRY_COMPARE(page->historyTiles().size(), 1);
    const QList<RecordedRequest> asked = m_responder->requestsFor(QStringLiteral("getCaseHoraireByClientV1.php"));
    QCOMPARE(asked.last().field(QStringLiteral("idClient")), QStringLiteral("12"));
    // Tab 2 is RDV. It is made current so the screenshot holds the tile.
    page->tabs()->setCurrentIndex(2);
    ListTile *tile = page->historyTiles().first();
    QVERIFY(tile->texts().contains(QStringLiteral("Toilettage\nMarc")));
    QVERIFY(tile->texts().contains(QStringLiteral("2024-03-05 09:30\nrdv")));
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("appointmentHistory.png"));
    // A tap opens a dialog whose only button is Fermer and which shows the record as CH:12.
    Q_EMIT tile->tapped();
    OverlayDialog *alert = openDialog(m_nav.get());
    QVERIFY(alert);
    QCOMPARE(buttonTexts(alert), QStringList{QStringLiteral("Fermer")});
    bool found = false;
    // Any one label with exactly that text is enough.
    for (QLabel *label : alert->findChildren<QLabel *>())
        found = found || label->text() == QLatin1String("CH:12");
    QVERIFY(found);
}

void TestCaseHoraireScreen::addressSectionFollowsTheParameter_data()
{
    QTest::addColumn<QString>("afficherAdresse");
    QTest::addColumn<bool>("open");
    // Only "1" opens the section. "0" and any other value leave it closed.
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
    // The open section is at most 120 pixels high, and the closed one has zero height.
    QCOMPARE(page->addressSection()->maximumHeight(), open ? 120 : 0);
    QCOMPARE(page->noteEdit(Field::Adresse)->isVisible(), open);
    if (open) {
        // "adresse" takes several lines, whole inside the open section.
        QWidget *adresse = page->noteEdit(Field::Adresse);
        // The address must be taller than two lines' spacing, and its rectangle must lie whole
        // inside the section rather than being clipped by it.
        QVERIFY(adresse->height() > 2 * adresse->fontMetrics().lineSpacing());
        const QRect inSection(adresse->mapTo(page->addressSection(), QPoint()), adresse->size());
        QVERIFY(page->addressSection()->rect().contains(inSection));
        saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("appointmentAddress.png"));
    }
    // The toggle turns it over, and is no change to the appointment.
    page->addressToggle()->click();
    // The open flag turns at once. The height and the visibility are waited for, since they settle
    // after the click.
    QCOMPARE(page->isAddressOpen(), !open);
    QTRY_COMPARE(page->addressSection()->maximumHeight(), open ? 0 : 120);
    QTRY_COMPARE(page->noteEdit(Field::Adresse)->isVisible(), !open);
    QVERIFY(!page->guard()->isModified());
}

void TestCaseHoraireScreen::chosenAddressAsksBeforeLeaving()
{
    const QString place = QStringLiteral("1000 Rue Sherbrooke O, Montréal, QC, Canada");
    // The fake places service answers with this one address and records each query it receives.
    FakePlaces places({place});
    CaseHorairePage *page = open(QStringLiteral("501"), QStringLiteral("1"));
    QVERIFY(!page->guard()->isModified());
    page->placesButton()->click();
    // The query sent is the address already on the appointment.
    QCOMPARE(places.asked.value(0), QStringLiteral("1 rue du Lac"));
    QVERIFY(choosePlace(page, place));
    QCOMPARE(page->noteEdit(Field::Adresse)->toPlainText(), place);
    QCOMPARE(page->model()->text(Field::Adresse), place);
    QVERIFY(page->guard()->isModified());
    // The chosen address fills both view and model and counts as an edit, with the focus left
    // outside the address field.
    QVERIFY(!page->noteEdit(Field::Adresse)->hasFocus());
}

void TestCaseHoraireScreen::placesErrorWaitsForOk()
{
    FakePlaces places;
    // The places service fails. Its error must stay on screen until acknowledged, must never
    // appear as a toast, and must leave the address untouched.
    places.setError(QStringLiteral("REQUEST_DENIED"));
    ToastRecorder toasts;
    CaseHorairePage *page = open(QStringLiteral("501"), QStringLiteral("1"));
    page->placesButton()->click();
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(page->window(), QStringLiteral("REQUEST_DENIED"), true, &why),
             qPrintable(why));
    QVERIFY(!toasts.textsBeforeTestToast().contains(QStringLiteral("REQUEST_DENIED")));
    QCOMPARE(page->noteEdit(Field::Adresse)->toPlainText(), QStringLiteral("1 rue du Lac"));
}

namespace {

// What the window shows: the screen's own pixels in a real window, else the
// window's drawing.
QImage shownImage(QWidget *window)
{
    // Pending paint events run first, so the grab sees the current state.
    QApplication::processEvents();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return window->screen()->grabWindow(window->winId()).toImage();
    return window->grab().toImage();
}

QRect rectIn(QWidget *widget, QWidget *window)
{
    // The widget's rectangle in window coordinates, so that widgets in different parents can be
    // compared.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// How many pixels of `area` are of `colour`, give or take the anti-aliasing.
int pixelsOf(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    // QRect's right() and bottom() are inclusive, hence <=. A pixel counts when its channel
    // differences add up to under 40: against white, 245,245,245 differs by 30 and counts, while
    // 230,230,230 differs by 75 and does not.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour))
                    + std::abs(qBlue(p) - qBlue(colour))
                < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

void TestCaseHoraireScreen::suggestionTilesAreDrawn_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<uint>("background");
    QTest::addColumn<uint>("text");
    // Colours are ARGB with full alpha. The search's tiles differ from the phone fields' tiles in
    // both background and text colour.
    QTest::newRow("client search") << int(Field::ClientSearch) << QStringLiteral("helene") << 0xFF800080u
                                   << 0xFFFFFFFFu;
    QTest::newRow("fixe") << int(Field::TelMaison) << QStringLiteral("450") << 0xFFBBDEFBu << 0xFF000000u;
    QTest::newRow("cellulaire") << int(Field::TelCell) << QStringLiteral("5145") << 0xFFBBDEFBu << 0xFF000000u;
}

void TestCaseHoraireScreen::suggestionTilesAreDrawn()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(uint, background);
    QFETCH(uint, text);
    CaseHorairePage *page = open(QStringLiteral("0"));
    // The field number stored in the row is turned back into the enum.
    SuggestionField *suggestions = page->suggestionField(Field(field));
    QLineEdit *edit = suggestions->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, typed);
    QTRY_VERIFY(suggestions->isSuggestionBoxShown());
    ListTile *tile = suggestions->suggestionTiles().value(0);
    QVERIFY(tile);
    // Each tile shows the client's name above a line holding both phone numbers.
    QCOMPARE(tile->texts(), (QStringList{QStringLiteral("Hélène Tremblay"), QStringLiteral("M:4505550000  C:5145551234")}));
    QWidget *window = page->window();
    // The box as the screen shows it once it is drawn: its tile's right margin
    // of the tile's colour.
    const QRect drawnTile = rectIn(tile, window);
    // Waits until the box is actually painted: a point 3 pixels in from the tile's right edge, at
    // mid-height, must show the background. OR-ing in full alpha makes the comparison ignore
    // whatever alpha the grab returns.
    QTRY_COMPARE(shownImage(window).pixel(drawnTile.right() - 3, drawnTile.center().y()) | 0xFF000000u, background);
    // One grab, taken once the box is drawn, serves every pixel check below.
    const QImage shot = shownImage(window);
    saveScreenshot(window, QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   QStringLiteral("appointmentTiles-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));

    // Both lines inside the tile, and the tile's lines inside the box as it shows.
    const QRect tileRect = rectIn(tile, window);
    // The scroll area's viewport is what the box shows, so a line outside it would be clipped.
    const QRect shownRect = rectIn(suggestions->suggestionBox()->findChild<QScrollArea *>()->viewport(), window);
    auto *title = tile->findChild<QLabel *>(QStringLiteral("tileTitle"));
    auto *phones = tile->findChild<QLabel *>(QStringLiteral("tileSubtitle"));
    QVERIFY(title && phones);
    QVERIFY(title->font().bold());
    QVERIFY(!phones->font().bold());
    for (QLabel *line : {title, phones}) {
        const QRect lineRect = rectIn(line, window);
        QVERIFY2(tileRect.contains(lineRect), qPrintable(line->text()));
        QVERIFY2(shownRect.contains(lineRect), qPrintable(line->text()));
        // The line is drawn in the text colour on the tile's colour.
        QVERIFY2(pixelsOf(shot, lineRect, text) > 20, qPrintable(line->text()));
        QVERIFY2(pixelsOf(shot, lineRect, background) > lineRect.width() * lineRect.height() / 2,
                 qPrintable(line->text()));
    }
    // The tile's margin right of its lines is of the tile's colour.
    QCOMPARE(shot.pixel(tileRect.right() - 3, tileRect.center().y()) | 0xFF000000u, background);
}

void TestCaseHoraireScreen::lookupKeepsTheEditsAndLoadsTheAnimalsOnce_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::newRow("name, Enter") << int(Field::ClientSearch) << QStringLiteral("helene") << true;
    QTest::newRow("cell phone typed and left") << int(Field::TelCell) << QStringLiteral("5145551234") << false;
}

void TestCaseHoraireScreen::lookupKeepsTheEditsAndLoadsTheAnimalsOnce()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    CaseHorairePage *page = open(QStringLiteral("0"));
    QPlainTextEdit *note = page->noteEdit(Field::NoteRdv);
    QTest::mouseClick(note, Qt::LeftButton);
    QTRY_VERIFY(note->hasFocus());
    typeText(note, QStringLiteral("à voir"));
    QVERIFY(page->guard()->isModified());
    // Requests made while the page opened are dropped, so the counts below cover only the lookup.
    m_responder->clear();

    QLineEdit *edit = page->suggestionField(Field(field))->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, typed);
    // The name is confirmed with Enter, and the full cell number by clicking another field.
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        QTest::mouseClick(page->noteEdit(Field::NoteAnimal), Qt::LeftButton);
    QTRY_COMPARE(page->clientHeader()->text(), QStringLiteral(" CLIENT TROUVÉ"));
    // The lookup loads the found client's three animals with a single request for client 12 and
    // picks Rex. The note typed beforehand stays, and the page stays modified.
    QTRY_COMPARE(page->model()->animalNames().size(), 3);
    QTRY_VERIFY(!page->model()->isLoading());
    QCOMPARE(page->model()->text(Field::NomAnimal), QStringLiteral("Rex"));
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getAnimalFromClientV1.php")).size(), 1);
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getAnimalFromClientV1.php")).first().field(QStringLiteral("idClient")),
             QStringLiteral("12"));
    QCOMPARE(note->toPlainText(), QStringLiteral("à voir"));
    QVERIFY(page->guard()->isModified());

    // Back asks before the note and the client are lost.
    page->findChild<QAbstractButton *>(QStringLiteral("backButton"))->click();
    // The question comes up as an overlay dialog over the page.
    OverlayDialog *question = openDialog(page);
    QVERIFY(question);
    QCOMPARE(labelText(question, QStringLiteral("dialogTitle")), QStringLiteral("Voulez-vous enregistrer avant de quitter?"));
}

void TestCaseHoraireScreen::notesShowTheirLabelsOnly()
{
    CaseHorairePage *page = open(QStringLiteral("501"));
    // Tab 1 is Notes. The labels are collected once, to check that notes 2 to 4 each have their
    // own.
    page->tabs()->setCurrentIndex(1);
    QWidget *notes = page->tabs()->currentWidget();
    QStringList labels;
    for (QLabel *label : notes->findChildren<QLabel *>())
        labels.append(label->text());
    for (const auto &[field, label] : {std::pair(Field::Note2, "Note 2"), std::pair(Field::Note3, "Note 3"),
                                       std::pair(Field::Note4, "Note 4")}) {
        QPlainTextEdit *edit = page->noteEdit(field);
        QVERIFY(notes->isAncestorOf(edit));
        QCOMPARE(edit->placeholderText(), QString());
        QVERIFY2(labels.contains(QString::fromLatin1(label)), label);
    }
    // Note 1, on the Infos tab, keeps its label and its hint.
    QCOMPARE(page->noteEdit(Field::Note1)->placeholderText(), QStringLiteral("Note client"));
}

void TestCaseHoraireScreen::appointmentFillClosesTheKeyboard()
{
    // The appointment answer is slowed by 300 ms so the note can take the focus before the fill
    // arrives. open() is not used, since it waits for the fill.
    CannedAnswer slow = CannedAnswer::json(json({appointment501()}));
    slow.delayMs = 300;
    m_responder->answer(QStringLiteral("getCaseHoraireByIdV1.php"), slow);
    const CaseHoraireArguments a = arguments(QStringLiteral("501"));
    m_page = new CaseHorairePage(a.idCaseHoraire, a.clients, a.groomerNames, a.groomerIds, a.idToiletteur,
                                 a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente, a.idClient,
                                 a.nomAnimal);
    m_nav->push(m_page, [](const PageResult &) {});
    // The user types a note of the Notes tab while the appointment loads.
    m_page->tabs()->setCurrentIndex(1);
    QPlainTextEdit *note = m_page->noteEdit(Field::Note3);
    QTest::mouseClick(note, Qt::LeftButton);
    QTRY_VERIFY(note->hasFocus());
    QTRY_COMPARE(m_page->fieldEdit(Field::Nom)->text(), QStringLiteral("Tremblay"));
    // Once the fill lands, the note has lost the focus, which is what closes the keyboard.
    QVERIFY(!note->hasFocus());
}

void TestCaseHoraireScreen::foundClientLeavesTheFocusInTheSearch()
{
    CaseHorairePage *page = open(QStringLiteral("0"));
    QLineEdit *edit = page->suggestionField(Field::ClientSearch)->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, QStringLiteral("helene"));
    // After Enter picks the client and its animals load, the focus ends back in the search, ready
    // for the next lookup.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" CLIENT TROUVÉ"));
    QTRY_VERIFY(!page->model()->isLoading());
    QTRY_VERIFY(edit->hasFocus());
}

// Leaving the client search or a phone field on a name or a number that Hélène
// and Marc Tremblay share fills neither: the two stay suggested, the message
// stands under the field, on top, until one is picked, which fills that one.
void TestCaseHoraireScreen::namesakeClientsWaitForAChoice_data()
{
    // The rows come from a shared helper. Each gives whether Enter is pressed, which field is
    // used, the typed text, the client id expected to fill, and the expected message, which is
    // empty when the text picks one client.
    namesakeClientRows<Field>();
}

void TestCaseHoraireScreen::namesakeClientsWaitForAChoice()
{
    QFETCH(bool, enter);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, filled);
    QFETCH(QString, message);
    // The search now answers with three clients, two of them namesakes, in place of init's list.
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(AppointmentData::namesakeClients()));
    CaseHorairePage *page = open(QStringLiteral("0"));
    // open() waits only for a non-empty list, so the test also waits for all three clients.
    QTRY_COMPARE(page->model()->clients().size(), 3);
    focusWindow();
    SuggestionField *client = page->suggestionField(Field(field));
    QVERIFY(client);
    QLineEdit *edit = client->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, text);
    // Enter confirms in place. Otherwise a click on the note leaves the field, and the test waits
    // for the focus to go.
    if (enter) {
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        QTest::mouseClick(page->noteEdit(Field::NoteRdv), Qt::LeftButton);
        QTRY_VERIFY(!edit->hasFocus());
    }
    QTRY_VERIFY(!page->model()->isLoading());
    QCOMPARE(page->model()->formClientId(), filled);
    auto *shown = client->findChild<QLabel *>(QStringLiteral("suggestionFieldError"));
    QVERIFY(shown);
    // An empty message means the text picked one client: that client fills, and neither the
    // message nor the box remains.
    if (message.isEmpty()) {
        QCOMPARE(page->clientHeader()->text(), QStringLiteral(" CLIENT TROUVÉ"));
        QVERIFY(!shown->isVisible());
        QVERIFY(!client->isSuggestionBoxShown());
        return;
    }
    // Otherwise nothing fills: the text stays, the header does not read found, and both the
    // message and the box show on top.
    QCOMPARE(edit->text(), text);
    QVERIFY(page->clientHeader()->text() != QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(client->errorText(), message);
    QTRY_VERIFY(shownOnTop(shown));
    QVERIFY(client->isSuggestionBoxShown());
    QTRY_VERIFY(shownOnTop(client->suggestionBox()));
    const QList<ListTile *> tiles = client->suggestionTiles();
    QCOMPARE(tiles.size(), 2);
    QVERIFY(tiles.at(1)->texts().contains(QStringLiteral("Marc Tremblay")));
    // The choice waits while another field holds the focus, or this one after Enter.
    QVERIFY(enter ? edit->hasFocus() : page->noteEdit(Field::NoteRdv)->hasFocus());
    QCOMPARE(client->errorText(), message);
    // The box holds both namesakes whole, one under the other, each tile on top.
    checkSuggestionsShowWhole(client);
    // The message reads where it stands: its text stands out of what lies under it.
    checkMessageLegible(shown);
    // Spaces in the row's tag become hyphens for the file name.
    saveShot(QStringLiteral("namesakes-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));

    // Clicking the second tile picks Marc, id 14, which fills the form and closes both the box and
    // the message.
    QTest::mouseClick(tiles.at(1), Qt::LeftButton);
    QTRY_COMPARE(page->model()->formClientId(), QStringLiteral("14"));
    QCOMPARE(page->clientHeader()->text(), QStringLiteral(" CLIENT TROUVÉ"));
    QCOMPARE(page->fieldEdit(Field::Prenom)->text(), QStringLiteral("Marc"));
    QTRY_VERIFY(!client->isSuggestionBoxShown());
    QCOMPARE(client->errorText(), QString());
    QVERIFY(!shown->isVisible());
    // No box opens again over the fields once the choice is made.
    QTRY_VERIFY(!page->model()->isLoading());
    // Queued events run first, so any box that would reopen has done so before every suggestion
    // field is checked.
    QCoreApplication::processEvents();
    for (SuggestionField *any : page->findChildren<SuggestionField *>())
        QVERIFY2(!any->isSuggestionBoxShown(), qPrintable(any->lineEdit()->objectName()));
}

// Three clients of one phone: the box shows the three whole.
void TestCaseHoraireScreen::threeNamesakesShowWhole()
{
    // A copy of client 14 with its own id and first name, so that three tiles come up for the home
    // number, the cell number and "Tremblay".
    QJsonObject third = AppointmentData::client14();
    third.insert(QStringLiteral("idClient"), QStringLiteral("15"));
    third.insert(QStringLiteral("prenomClient"), QStringLiteral("Camille"));
    m_responder->answer(QStringLiteral("searchClient.php"),
                        CannedAnswer::json(AppointmentData::json({AppointmentData::client12(), AppointmentData::client13(),
                                                                  AppointmentData::client14(), third})));
    CaseHorairePage *page = open(QStringLiteral("0"));
    // open() waits only for a non-empty list, so the test waits for all four clients.
    QTRY_COMPARE(page->model()->clients().size(), 4);
    focusWindow();
    for (const Field field : {Field::TelMaison, Field::TelCell, Field::ClientSearch}) {
        SuggestionField *client = page->suggestionField(field);
        QLineEdit *edit = client->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        typeText(edit, field == Field::ClientSearch ? QStringLiteral("Tremblay")
                                                    : field == Field::TelMaison ? QStringLiteral("4505550000")
                                                                                : QStringLiteral("5145551234"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(client->isSuggestionBoxShown());
        QCOMPARE(client->suggestionTiles().size(), 3);
        checkSuggestionsShowWhole(client);
        saveShot(QStringLiteral("namesakes-three-%1.png").arg(edit->objectName()));
        // The field is cleared and its box hidden, so it does not cover the next field.
        edit->clear();
        client->showSuggestions(false);
    }
}

void TestCaseHoraireScreen::checkSuggestionsShowWhole(SuggestionField *field)
{
    QWidget *box = field->suggestionBox();
    QVERIFY(box && box->isVisible());
    const QList<ListTile *> tiles = field->suggestionTiles();
    // Only the first three tiles are checked, and fewer when the box holds fewer.
    const int rows = int(std::min<qsizetype>(tiles.size(), 3));
    for (int i = 0; i < rows; ++i) {
        ListTile *tile = tiles.at(i);
        // Not squeezed: each of its texts stands whole inside the box.
        for (QLabel *text : tile->findChildren<QLabel *>()) {
            const QRect textInBox(text->mapTo(box, QPoint(0, 0)), text->size());
            // A text counts as squeezed when it is shorter than its minimum size hint. QTRY lets
            // the layout settle first.
            QTRY_VERIFY2(box->rect().contains(textInBox) && text->height() >= text->minimumSizeHint().height(),
                         qPrintable(QStringLiteral("tile %1's text \"%2\"").arg(i).arg(text->text())));
        }
        const QRect inBox(tile->mapTo(box, QPoint(0, 0)), tile->size());
        QVERIFY2(box->rect().contains(inBox), qPrintable(QStringLiteral("tile %1 at %2,%3 %4x%5 in a box of %6")
                                                            .arg(i).arg(inBox.x()).arg(inBox.y()).arg(inBox.width())
                                                            .arg(inBox.height()).arg(box->height())));
        // Each tile must be on top, not hidden under another widget.
        QVERIFY(ScreenFixture::shownOnTop(tile));
    }
    // Inside the window.
    QVERIFY(box->window()->rect().contains(QRect(box->mapTo(box->window(), QPoint(0, 0)), box->size())));
}

void TestCaseHoraireScreen::checkMessageLegible(QLabel *message)
{
    QTRY_VERIFY(message->isVisible());
    // Only the message's area is grabbed, and it is converted to RGB32 so alpha plays no part in
    // the colour counts.
    QImage shot = message->window()->grab(QRect(message->mapTo(message->window(), QPoint(0, 0)), message->size()))
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    // The message's colours: its background (the most common colour) and its
    // text (the colour farthest from it), at a contrast of at least 4.5 to 1.
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // The strict > keeps the first colour met on a tie, in the hash's iteration order.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // Relative luminance: each channel is linearised from sRGB and then weighted, which gives 0
    // for black and 1 for white.
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    // The ratio (lighter + 0.05) / (darker + 0.05) runs from 1, the background against itself, to
    // 21, black against white. The best ratio over every colour present must reach 4.5.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double a = luminance(it.key()) + 0.05;
        const double b = luminance(background) + 0.05;
        best = std::max(best, std::max(a, b) / std::min(a, b));
    }
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("contrast %1 on %2").arg(best).arg(QColor(background).name())));
}

void TestCaseHoraireScreen::saveShot(const QString &name)
{
#ifdef VOSTREL_SCREENSHOT_DIR
    // Screenshots are written only when the build defines the directory; otherwise the name is
    // ignored.
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), name);
#else
    Q_UNUSED(name);
#endif
}

// QTEST_MAIN builds a full QApplication, which the widgets, the grabs and window activation need.
QTEST_MAIN(TestCaseHoraireScreen)
#include "tst_caseHoraireScreen.moc"

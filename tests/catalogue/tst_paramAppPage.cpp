// The salon-parameters editor as a user meets it, against the scripted web service.
#include "catalogue/paramAppPage.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "catalogueScreens.h"
#include "fakePlaces.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace ScreenFixture;

namespace {

// The license key every page here is opened with. The load request must carry it as its only
// field.
const QString kKey = QStringLiteral("clé-salon");

// Builds the service's one-record answer with the two message texts put in by arg. The arguments
// go into JSON strings as they are, so callers pass text with no quotes or backslashes.
QByteArray paramsJson(const QString &msgConfirmation, const QString &msgRappel)
{
    return QStringLiteral(
               R"([{"nomSalon":"Pattes de velours","adresseInitiale":"12 rue Principale, Gatineau",)"
               R"("urlRdv":"https://rdv.test","urlLogo":"https://logo.test/l.png","afficherAdresse":"1",)"
               R"("heureRappel":"18:00","hreOuverture":"08:30","hreFermeture":"17:00","msgConfirmation":"%1",)"
               R"("msgRappel":"%2","msgTermine":"vNomAnimal est prêt","noTPS":"123456789","noTVQ":"1234567890",)"
               R"("tauxTPS":"0.05","tauxTVQ":"0.09975","password":"s3cret","labelNote1":"Allergies",)"
               R"("labelNote2":"Comportement","labelNote3":"Note 3","labelNote4":"Note 4","htmlReceipt":"<p></p>"}])")
        .arg(msgConfirmation, msgRappel)
        .toUtf8();
}

// Returns a field's input as a multi-line editor, or null if that field uses another widget. Most
// fields here use one, including the salon name, the tax numbers and the rates.
QPlainTextEdit *box(ParamAppPage *page, ParamAppModel::Field field)
{
    return qobject_cast<QPlainTextEdit *>(page->field(field)->input());
}

// Returns a field's input as a single-line editor, or null otherwise. The times and the password
// use it.
QLineEdit *line(ParamAppPage *page, ParamAppModel::Field field)
{
    return qobject_cast<QLineEdit *>(page->field(field)->input());
}

} // namespace

// Runs the real page in a Navigator against a local responder that plays the web service. Each
// test pushes a page, acts through its widgets and dialogs, and then reads what the responder was
// sent and how the editor closed.
class TestParamAppPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void loadedParametersAreSavedInOrder();
    void textMessagesKeepToTheirLimits();
    void saveAfterAFailedLoadSendsNothing();
    void backActionDoesNothing();
    void unchangedSaveCancels();
    void addressSearchFillsTheStartAddress();
    void saveKeepsWhatChangedElsewhere_data();
    void saveKeepsWhatChangedElsewhere();

private:
    // A single responder serves the whole test case: it is started once, and its answers and
    // recorded requests are reset before each test.
    ScriptedResponder m_responder;
};

void TestParamAppPage::initTestCase()
{
    // Every test needs the responder, so failing to start it fails the whole case.
    QVERIFY(m_responder.start());
    // Sends the application's service calls to this responder for the rest of the run.
    m_responder.useAsService();
}

void TestParamAppPage::init()
{
    // Drops the answers and requests left from the previous test, then sets the defaults: a normal
    // record for the load and "succes" for the save. A test changes either by answering again.
    m_responder.clear();
    m_responder.answer(QStringLiteral("getParam_V4.php"),
                       CannedAnswer::json(paramsJson(QStringLiteral("RDV de vNomAnimal le vRDV"), QStringLiteral("Rappel"))));
    m_responder.answer(QStringLiteral("updateParam_V4.php"), CannedAnswer::text("succes"));
}

void TestParamAppPage::loadedParametersAreSavedInOrder()
{
    // A tall window, so that every field is laid out when the screenshot is taken.
    std::unique_ptr<Navigator> nav(showNavigator(QSize(800, 1400)));
    ToastRecorder toasts;
    ClosedEditor closed;
    auto *page = new ParamAppPage(kKey);
    pushEditor(nav.get(), page, &closed);
    QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Paramètres"));
    // The load is asynchronous, so QTRY waits until the salon name appears.
    QTRY_COMPARE(page->shownText(ParamAppModel::NomSalon), QStringLiteral("Pattes de velours"));
    // The load request must carry exactly one field: the license key.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getParam_V4.php")).first().fields,
             (FormFields{{QStringLiteral("license"), kKey}}));
    QVERIFY(page->form()->isEnabled());
    QCOMPARE(page->shownText(ParamAppModel::HeureOuverture), QStringLiteral("08:30"));
    // "RDV de vNomAnimal le vRDV" is 25 characters long, and the confirmation's limit is 130.
    QCOMPARE(page->field(ParamAppModel::MsgConfirmation)->counterLabel()->text(), QStringLiteral("25/130"));
    // The password is shown masked only.
    QCOMPARE(line(page, ParamAppModel::Password)->echoMode(), QLineEdit::Password);
    // A line in password mode displays mask characters, so the loaded password must not appear in
    // its display text.
    QVERIFY(!line(page, ParamAppModel::Password)->displayText().contains(QStringLiteral("s3cret")));
    QCOMPARE(page->field(ParamAppModel::AdresseInitiale)->label()->text(), QStringLiteral("adresse"));
    QCOMPARE(box(page, ParamAppModel::AdresseInitiale)->placeholderText(),
             QStringLiteral("Adresse de départ pour calcul du KM"));
    // Saves an image of the loaded form; the failed-load test below saves one of the error state.
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("paramAppPage.png"));

    // A time confirmed as 9 h 5 is written 09:05.
    QTest::mouseClick(line(page, ParamAppModel::HeureOuverture), Qt::LeftButton);
    OverlayDialog *picker = openDialog(nav.get());
    QVERIFY(picker);
    auto *time = picker->findChild<QTimeEdit *>(QStringLiteral("timePickerTime"));
    QVERIFY(time);
    // The picker opens on the field's current time, here the loaded opening hour.
    QCOMPARE(time->time(), QTime(8, 30));
    QCOMPARE(buttonTexts(picker), (QStringList{QStringLiteral("Annuler"), QStringLiteral("OK")}));
    time->setTime(QTime(9, 5));
    QVERIFY(clickButton(picker, QStringLiteral("OK")));
    QTRY_COMPARE(page->shownText(ParamAppModel::HeureOuverture), QStringLiteral("09:05"));
    // Cancelling a picker changes nothing.
    QTest::mouseClick(line(page, ParamAppModel::HeureFermeture), Qt::LeftButton);
    // "Annuler" closes the picker, and the field must keep its loaded closing hour.
    QVERIFY(clickButton(openDialog(nav.get()), QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(nav.get()), nullptr);
    QCOMPARE(page->shownText(ParamAppModel::HeureFermeture), QStringLiteral("17:00"));

    // A failed save joins the words and the answer without a blank.
    m_responder.answer(QStringLiteral("updateParam_V4.php"), CannedAnswer::text("erreur"));
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    // A failure waits for "OK".
    OverlayDialog *failure = failureAlertOnTop(nav.get(), QStringLiteral("Erreur de sauvegardeerreur"));
    QVERIFY(failure);
    // A failed save shows no toast and leaves the editor open for another try.
    QVERIFY(toasts.texts.isEmpty());
    QVERIFY(!closed.closed);
    QVERIFY(clickButton(failure, QStringLiteral("OK")));
    m_responder.answer(QStringLiteral("updateParam_V4.php"), CannedAnswer::text("succes"));
    // The text button saves just like the icon.
    QTest::mouseClick(page->appBar()->saveTextButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("saved")));
    // Both saves are recorded, so last() picks the successful one.
    const RecordedRequest save = m_responder.requestsFor(QStringLiteral("updateParam_V4.php")).last();
    // The names and their order match the model's saveForm, with the license key first.
    QCOMPARE(save.fieldNames(), (QStringList{"license", "afficherAdresse", "heureRappel", "heureOuverture", "heureFermeture",
                                             "msgConfirmation", "msgRappel", "msgTermine", "noTPS", "noTVQ", "tauxTPS",
                                             "tauxTVQ", "nomSalon", "urlRdv", "urlLogo", "adresseInitiale", "password",
                                             "labelNote1", "labelNote2", "labelNote3", "labelNote4"}));
    QCOMPARE(save.field(QStringLiteral("heureOuverture")), QStringLiteral("09:05"));
    QCOMPARE(save.field(QStringLiteral("heureFermeture")), QStringLiteral("17:00"));
    QCOMPARE(save.field(QStringLiteral("password")), QStringLiteral("s3cret"));
    QCOMPARE(save.field(QStringLiteral("msgTermine")), QString::fromUtf8("vNomAnimal est prêt"));
}

// 128 letters leave room for two more under the confirmation's limit of 130; 170 letters exceed
// the reminder's limit of 160.
void TestParamAppPage::textMessagesKeepToTheirLimits()
{
    const QString nearlyFull = QString(128, QLatin1Char('a'));
    const QString tooLong = QString(170, QLatin1Char('b'));
    m_responder.answer(QStringLiteral("getParam_V4.php"), CannedAnswer::json(paramsJson(nearlyFull, tooLong)));
    std::unique_ptr<Navigator> nav(showNavigator(QSize(800, 1400)));
    ClosedEditor closed;
    auto *page = new ParamAppPage(kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_COMPARE(page->shownText(ParamAppModel::MsgConfirmation), nearlyFull);
    // A longer text from the service is kept as it is.
    QCOMPARE(page->shownText(ParamAppModel::MsgRappel), tooLong);
    // The counter shows an over-limit text's real length against its limit.
    QCOMPARE(page->field(ParamAppModel::MsgRappel)->counterLabel()->text(), QStringLiteral("170/160"));
    // Typing past the limit is refused.
    QPlainTextEdit *confirmation = box(page, ParamAppModel::MsgConfirmation);
    confirmation->setFocus();
    confirmation->moveCursor(QTextCursor::End);
    // Of three accented letters typed at the end, only the first two fit: 128 + 2 = 130.
    typeText(confirmation, QString::fromUtf8("éèà"));
    QCOMPARE(page->shownText(ParamAppModel::MsgConfirmation), nearlyFull + QString::fromUtf8("éè"));
    QCOMPARE(page->field(ParamAppModel::MsgConfirmation)->counterLabel()->text(), QStringLiteral("130/130"));
    QPlainTextEdit *reminder = box(page, ParamAppModel::MsgRappel);
    reminder->setFocus();
    reminder->moveCursor(QTextCursor::End);
    // The reminder is already over its limit, so even one added letter is refused.
    QTest::keyClicks(reminder, QStringLiteral("x"));
    QCOMPARE(page->shownText(ParamAppModel::MsgRappel), tooLong);
    // Shortening it is accepted.
    QTest::keyClick(reminder, Qt::Key_Backspace);
    QCOMPARE(page->shownText(ParamAppModel::MsgRappel), QString(169, QLatin1Char('b')));
    // The texts of several lines take their line breaks.
    QTest::keyClick(confirmation, Qt::Key_Backspace);
    QTest::keyClick(confirmation, Qt::Key_Return);
    QCOMPARE(page->shownText(ParamAppModel::MsgConfirmation), nearlyFull + QString::fromUtf8("é\n"));

    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    // The save posts the texts as edited, including the line break.
    const RecordedRequest save = m_responder.requestsFor(QStringLiteral("updateParam_V4.php")).first();
    QCOMPARE(save.field(QStringLiteral("msgConfirmation")), nearlyFull + QString::fromUtf8("é\n"));
    QCOMPARE(save.field(QStringLiteral("msgRappel")), QString(169, QLatin1Char('b')));
}

void TestParamAppPage::saveAfterAFailedLoadSendsNothing()
{
    // A 500 with an HTML body, so the load fails.
    m_responder.answer(QStringLiteral("getParam_V4.php"), CannedAnswer::text("<html>erreur</html>", 500));
    std::unique_ptr<Navigator> nav(showNavigator(QSize(800, 1400)));
    ClosedEditor closed;
    auto *page = new ParamAppPage(kKey);
    pushEditor(nav.get(), page, &closed);
    // After a failed load, a banner shows, the form is disabled, and the fields stay empty.
    QTRY_VERIFY(page->loadFailedBanner()->isVisible());
    QVERIFY(!page->form()->isEnabled());
    QCOMPARE(page->shownText(ParamAppModel::TauxTPS), QString());
    saveScreenshot(nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("paramAppPage-failed.png"));
    // The fields cannot be edited; typing changes nothing.
    QTest::keyClicks(box(page, ParamAppModel::NomSalon), QStringLiteral("x"));
    QCOMPARE(page->shownText(ParamAppModel::NomSalon), QString());

    // Loading again fills the form.
    m_responder.answer(QStringLiteral("getParam_V4.php"),
                       CannedAnswer::json(paramsJson(QStringLiteral("a"), QStringLiteral("b"))));
    // The reload button asks the service again; both load requests are recorded.
    QTest::mouseClick(page->reloadButton(), Qt::LeftButton);
    QTRY_VERIFY(page->form()->isEnabled());
    QVERIFY(!page->loadFailedBanner()->isVisible());
    QCOMPARE(page->shownText(ParamAppModel::TauxTPS), QStringLiteral("0.05"));
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getParam_V4.php")).size(), 2);

    // A rate that is no number is not saved.
    QPlainTextEdit *tps = box(page, ParamAppModel::TauxTPS);
    // Select all, then type, so the typed text replaces the whole rate.
    tps->selectAll();
    QTest::keyClicks(tps, QStringLiteral("5 %"));
    // The save is refused: the message shows under the rate, the page stays open, and nothing is
    // posted.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QCOMPARE(page->field(ParamAppModel::TauxTPS)->error(), QStringLiteral("doit être un nombre"));
    QVERIFY(!closed.closed);
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateParam_V4.php")).isEmpty());

    // The message goes as soon as the rate is corrected, before any save; an
    // edit that still holds no number keeps it.
    tps->selectAll();
    // The rate is checked again on every edit. "O" is still no number, so the message stays; once
    // "0.05" is typed, the message and its label go away without any save.
    QTest::keyClicks(tps, QStringLiteral("O"));
    QCOMPARE(page->field(ParamAppModel::TauxTPS)->error(), QStringLiteral("doit être un nombre"));
    tps->selectAll();
    QTest::keyClicks(tps, QStringLiteral("0.05"));
    QCOMPARE(page->shownText(ParamAppModel::TauxTPS), QStringLiteral("0.05"));
    QCOMPARE(page->field(ParamAppModel::TauxTPS)->error(), QString());
    QVERIFY(!page->field(ParamAppModel::TauxTPS)->errorLabel()->isVisible());
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateParam_V4.php")).isEmpty());
}

void TestParamAppPage::backActionDoesNothing()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new ParamAppPage(kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_VERIFY(page->form()->isEnabled());
    // Places the cursor at the end, so the typed "s" is appended to the loaded label.
    box(page, ParamAppModel::LabelNote1)->moveCursor(QTextCursor::End);
    QTest::keyClicks(box(page, ParamAppModel::LabelNote1), QStringLiteral("s"));
    // Escape neither closes the editor nor asks a question, even with an unsaved change.
    pressEscape(nav.get());
    QCOMPARE(openDialog(nav.get()), nullptr);
    QVERIFY(!closed.closed);
    // The back arrow asks.
    QTest::mouseClick(page->appBar()->backArrow(), Qt::LeftButton);
    OverlayDialog *question = openDialog(nav.get());
    QVERIFY(question);
    QVERIFY(clickButton(question, QStringLiteral("ENREGISTRER")));
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("saved")));
    QCOMPARE(m_responder.requestsFor(QStringLiteral("updateParam_V4.php")).first().field(QStringLiteral("labelNote1")),
             QStringLiteral("Allergiess"));
}

// A save with nothing changed posts nothing and closes with "cancel". The back arrow with nothing
// changed asks no question and closes with no value; on the second page it is clicked without
// waiting for the load.
void TestParamAppPage::unchangedSaveCancels()
{
    std::unique_ptr<Navigator> nav(showNavigator());
    ClosedEditor closed;
    auto *page = new ParamAppPage(kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_VERIFY(page->form()->isEnabled());
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QVERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("cancel")));
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateParam_V4.php")).isEmpty());
    // Left by its back arrow without a change, an editor closes with no value.
    ClosedEditor again;
    auto *second = new ParamAppPage(kKey);
    pushEditor(nav.get(), second, &again);
    QTest::mouseClick(second->appBar()->backArrow(), Qt::LeftButton);
    QVERIFY(again.closed);
    QCOMPARE(again.result, std::nullopt);
}

void TestParamAppPage::addressSearchFillsTheStartAddress()
{
    // The places service offers only this address.
    const QString place = QString::fromUtf8("1000 Rue Sherbrooke O, Montréal, QC, Canada");
    // FakePlaces answers with the given places and records each query in asked.
    FakePlaces places({place});
    std::unique_ptr<Navigator> nav(showNavigator());
    ToastRecorder toasts;
    ClosedEditor closed;
    auto *page = new ParamAppPage(kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_VERIFY(page->form()->isEnabled());
    QToolButton *pin = page->addressSearchButton();
    QVERIFY(pin);
    QCOMPARE(pin->toolTip(), QStringLiteral("Rechercher adresse"));
    QTest::mouseClick(pin, Qt::LeftButton);
    // The search starts from the field's text.
    QTRY_VERIFY(!places.asked.isEmpty());
    // The query is the text already in the start-address field.
    QCOMPARE(places.asked.first(), QStringLiteral("12 rue Principale, Gatineau"));
    // Choosing the place closes the search dialog and puts its text in the field.
    QVERIFY(choosePlace(page, place));
    QTRY_COMPARE(page->shownText(ParamAppModel::AdresseInitiale), place);
    QTRY_COMPARE(openDialog(nav.get()), nullptr);

    // An error of the places service waits for "OK".
    places.setError(QStringLiteral("REQUEST_DENIED"));
    QTest::mouseClick(pin, Qt::LeftButton);
    QString why;
    // The error must appear in a dialog that stays until dismissed. The next line checks that it
    // was not shown only as a toast.
    QVERIFY2(ScreenFixture::messageIsSeen(nav.get(), QStringLiteral("REQUEST_DENIED"), true, &why), qPrintable(why));
    QVERIFY(!toasts.textsBeforeTestToast().contains(QStringLiteral("REQUEST_DENIED")));
    // Escape dismisses the error dialog.
    pressEscape(nav.get());
    QTRY_COMPARE(openDialog(nav.get()), nullptr);

    // The chosen place is a change of the form.
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("saved")));
    QCOMPARE(m_responder.requestsFor(QStringLiteral("updateParam_V4.php")).first().field(QStringLiteral("adresseInitiale")),
             place);
}

// In both rows the password has been changed elsewhere. If the user leaves it alone, the newer one
// is posted; if the user types one, the typed one is posted.
void TestParamAppPage::saveKeepsWhatChangedElsewhere_data()
{
    QTest::addColumn<QString>("typedPassword"); // empty: the password is left alone
    QTest::addColumn<QString>("sentPassword");
    QTest::newRow("password left alone") << "" << "n0uveau";
    // Typed here and changed elsewhere: no question would show it; the typed one goes.
    QTest::newRow("password typed here") << "m1en" << "m1en";
}

// Before the save, another desk renames the salon and changes the password. The one posted form
// must carry the newer values for fields left alone and the typed values for fields edited here.
// The page can get the newer values only by loading the record again.
void TestParamAppPage::saveKeepsWhatChangedElsewhere()
{
    QFETCH(QString, typedPassword);
    QFETCH(QString, sentPassword);
    std::unique_ptr<Navigator> nav(showNavigator(QSize(800, 1400)));
    ClosedEditor closed;
    auto *page = new ParamAppPage(kKey);
    pushEditor(nav.get(), page, &closed);
    QTRY_VERIFY(page->form()->isEnabled());
    // Another desk renames the salon and changes the password.
    m_responder.answer(QStringLiteral("getParam_V4.php"),
                       CannedAnswer::json(paramsJson(QStringLiteral("RDV de vNomAnimal le vRDV"), QStringLiteral("Rappel"))
                                              .replace("Pattes de velours", "Pattes et moustaches")
                                              .replace("s3cret", "n0uveau")));
    // NoTPS is a multi-line box like the other text fields, so box() reaches it.
    QPlainTextEdit *tps = box(page, ParamAppModel::NoTPS);
    tps->selectAll();
    QTest::keyClicks(tps, QStringLiteral("987654321"));
    if (!typedPassword.isEmpty()) {
        line(page, ParamAppModel::Password)->selectAll();
        QTest::keyClicks(line(page, ParamAppModel::Password), typedPassword);
    }
    QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("saved")));
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("updateParam_V4.php"));
    // Exactly one save is posted, with no question in between.
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().field(QStringLiteral("noTPS")), QStringLiteral("987654321"));
    QCOMPARE(saves.first().field(QStringLiteral("nomSalon")), QStringLiteral("Pattes et moustaches"));
    QCOMPARE(saves.first().field(QStringLiteral("password")), sentPassword);
}

QTEST_MAIN(TestParamAppPage)
#include "tst_paramAppPage.moc"

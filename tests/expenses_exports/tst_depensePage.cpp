// The expense editor as a user meets it: opened in a navigator against the
// scripted responder, which also stands in for the maps service.
#include "expenses_exports/depensePage.h"
#include "app/saveRoad.h"
#include "fakePlaces.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"
#include "widgets/placesSearch.h"
#include "screenFixture.h"
#include "screenshot.h"
#include "scriptedResponder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include <initializer_list>
#include <memory>

using namespace ScreenFixture;

namespace {

// The licence key passed to each page opened here; every request the page sends is expected to
// carry it as the "license" field.
const QString kKey = QStringLiteral("key-1");
// Given to the page as its initial address in open(): a new expense shows it as the departure, and
// the distance request sends it as the origin.
const QString kSalonAddress = QStringLiteral("2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8");
// The script path under which the responder answers and records distance requests, since init
// points the maps base URL at the responder.
const QString kDistanceScript = QStringLiteral("maps/api/distancematrix/json");

// The stored expense 42 as getDepenseById.php returns it, a one-element JSON array. Its amounts
// add up (100.00 + 5.00 + 9.98 = 114.98), the return home is set, and its category 3 must be sent
// back unchanged. Tests make variants of it with QByteArray::replace, which changes every
// occurrence, so each text replaced from it appears only once.
const QByteArray kExpense42 = R"json([{"idDepense":"42","descDepense":"Déplacement chez le fournisseur",
  "dateDepense":"2026-11-03","idCatDepense":"3","montantDepense":"100.00","montantTps":"5.00",
  "montantTvq":"9.98","montantTotal":"114.98","adresseDep":"2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8",
  "adresseDest":"Animalerie du Lac, Magog (Québec)","retourDomicile":"1","km":"45.5","refNum":"F-1001"}])json";

QByteArray distanceAnswer(int metres)
{
    return QByteArray(R"({
   "destination_addresses" : [ "Magog, QC, Canada" ],
   "origin_addresses" : [ "Sherbrooke, QC, Canada" ],
   "rows" : [ { "elements" : [ { "distance" : { "text" : "12,3 km", "value" : )")
        + QByteArray::number(metres) + R"( }, "duration" : { "text" : "15 minutes", "value" : 900 }, "status" : "OK" } ] } ],
   "status" : "OK"
})";
}

// Overall status OK, but the single element is NOT_FOUND with no distance; the distance test
// expects two "Adresse invalide" toasts from it and the field left at 0.00.
const QByteArray kNeitherFound = R"({
   "destination_addresses" : [ "" ],
   "origin_addresses" : [ "" ],
   "rows" : [ { "elements" : [ { "status" : "NOT_FOUND" } ] } ],
   "status" : "OK"
})";

} // namespace

// Qt Test cases that drive DepensePage through real clicks and keys inside a navigator. The
// scripted responder answers both the expense service and the maps requests and records each
// request for the checks.
class TestDepensePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newExpenseOpens();
    void existingExpenseLoads();
    void leavingUnchangedClosesWithNothing();
    void leavingChangedAsksAndDiscardCancels();
    void computingButtonsAreEdits();
    void leavingANumberFieldFormatsThem();
    void doublePressSavesOnce();
    void inconsistentAmountsShowUnderTheFourFields();
    void numberFieldRoads_data();
    void numberFieldRoads();
    void refusedSaveStaysOpen_data();
    void refusedSaveStaysOpen();
    void saveNeverSentIsSaid();
    void hungSaveReportsAnUnknownOutcome();
    void unknownOutcomeTellsTheOpener_data();
    void unknownOutcomeTellsTheOpener();
    void creationOfUnknownOutcomeIsLookedForFirst_data();
    void creationOfUnknownOutcomeIsLookedForFirst();
    void olderLookalikeIsNeverTaken();
    void editsAfterAFoundCreationAreSent();
    void saveLaysChangesOverTheStoredExpense_data();
    void saveLaysChangesOverTheStoredExpense();
    void reloadedExpenseLeavesWithoutAsking();
    void distanceIsAnEdit();
    void distance_data();
    void distance();
    void distanceWithAnEmptyDestinationAsksNothing();
    void failedDistanceKeepsTheField();
    void datePickerSetsTheDate();
    void failedLoadTakesNoInput();
    void addressSearchFillsItsField_data();
    void addressSearchFillsItsField();
    void addressSearchClosedChangesNothing();
    void addressSearchErrorWaitsForOk();

private:
    // Creates the page for an id ("0" for a new expense, otherwise the stored one to load), pushes
    // it and waits for the window to be active; the close callback fills m_closed and m_result.
    DepensePage *open(const QString &id);
    // Finds a widget in the page by object name; it yields null with a warning naming it, so a
    // failed lookup is named in the log before a test dereferences it.
    template<class T>
    T *child(const QString &name) const
    {
        T *widget = m_page ? m_page->findChild<T *>(name) : nullptr;
        if (!widget)
            qWarning("no child %s", qPrintable(name));
        return widget;
    }
    // Clicks the named child with the mouse, as a user would, so the page's own handlers run.
    void click(const QString &name);
    // True while the page's loading overlay is active, which is how the tests see that a request
    // is pending.
    bool overlayShown() const;
    // A new expense of that description and amount, whose first save ends
    // without an answer (`how`): the unknown outcome said, and "OK" pressed.
    void createWithUnknownOutcome(const QString &description, const QString &amount, const QString &how);

    // Started once in initTestCase; each init clears it and sets the default answers again.
    ScriptedResponder m_responder;
    // One navigator per test: replaced in init and dropped in cleanup.
    std::unique_ptr<Navigator> m_nav;
    // Guarded pointer: it turns null if the page is deleted, and child() and overlayShown() check
    // for that.
    QPointer<DepensePage> m_page;
    // Set only by the close callback given in open(); init clears it, so a test sees only its own
    // page closing.
    bool m_closed = false;
    // What the page closed with: empty when left unchanged, "cancel" or "saved" in the cases
    // checked here.
    PageResult m_result;
};

void TestDepensePage::initTestCase()
{
    QVERIFY(m_responder.start());
    // A fixed clock makes the date a new expense starts with predictable in newExpenseOpens.
    Clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
}

void TestDepensePage::init()
{
    // The page's service requests go to the responder before anything else is set up for the test.
    m_responder.useAsService();
    // The settings are copied, the maps base URL and key pointed at the responder, and the copy
    // installed, so distance requests reach the responder with "maps-key", which the distance test
    // finds in the raw query.
    AppSettings settings = AppSettings::instance();
    settings.mapsBaseUrl = m_responder.baseUrl();
    settings.mapsApiKey = QStringLiteral("maps-key");
    AppSettings::setInstance(settings);
    // Drops what an earlier test recorded or answered before the default answers below; tests
    // override any of them with their own answer() calls.
    m_responder.clear();
    // One category is enough: the tests only check the category id sent back from the stored
    // expense.
    m_responder.answer(QStringLiteral("getCatDepense.php"),
                       CannedAnswer::json(R"([{"idCatDepense":"1","descCatDepense":"Loyer","compteComptable":"5200"}])"));
    m_responder.answer(QStringLiteral("getDepenseById.php"), CannedAnswer::json(kExpense42));
    m_responder.answer(QStringLiteral("updateDepense.php"), CannedAnswer::text("succes"));
    // The expense list, read before a creation goes out.
    m_responder.answer(QStringLiteral("searchDepense.php"), CannedAnswer::json("[]"));
    // A fresh navigator and a cleared result for each test; open() pushes the page into it.
    m_nav.reset(showNavigator());
    m_closed = false;
    m_result.reset();
}

void TestDepensePage::cleanup()
{
    // The navigator goes after each test, so the next test's navigator starts without the previous
    // page.
    m_nav.reset();
}

DepensePage *TestDepensePage::open(const QString &id)
{
    ParamAppInfo params;
    params.adresseInitiale = kSalonAddress;
    m_page = new DepensePage(id, kKey, params);
    // The callback is the only place the close is seen: tests wait on m_closed and compare
    // m_result.
    m_nav->push(m_page, [this](const PageResult &result) {
        m_closed = true;
        m_result = result;
    });
    m_nav->activateWindow();
    // QVERIFY returns from the function it is in, so it is wrapped in a void lambda to use it in a
    // function returning a pointer. A failure leaves only the lambda: open() still returns the
    // page and the test fails on its next check.
    [this] { QVERIFY(QTest::qWaitForWindowActive(m_nav.get())); }();
    return m_page;
}

void TestDepensePage::click(const QString &name)
{
    QWidget *widget = child<QWidget>(name);
    QVERIFY(widget);
    // A check box takes clicks on its box and its text, at its left.
    if (qobject_cast<QCheckBox *>(widget))
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, widget->height() / 2));
    else
        QTest::mouseClick(widget, Qt::LeftButton);
}

void TestDepensePage::createWithUnknownOutcome(const QString &description, const QString &amount, const QString &how)
{
    m_responder.useAsService(1);
    // The save gets no readable reply, hung or cut as `how` says, so the page cannot tell whether
    // the creation was made.
    m_responder.answer(QStringLiteral("updateDepense.php"), CannedAnswer::withoutReadableAnswer(how));
    open(QStringLiteral("0"));
    typeText(child<QPlainTextEdit>(QStringLiteral("descDepense")), description);
    auto *montant = child<QLineEdit>(QStringLiteral("montant"));
    // Selecting all first makes the typed amount replace the "0.00" a new expense starts with.
    montant->setFocus();
    montant->selectAll();
    QTest::keyClicks(montant, amount);
    click(QStringLiteral("saveText"));
    // Waits up to 10 s for the alert that the outcome is unknown, which appears only once the
    // unanswered save has ended.
    OverlayDialog *alert = failureAlertOnTop(m_nav.get(), QString::fromUtf8(kSaveOutcomeUnknownText), 10000);
    QVERIFY(alert);
    QVERIFY(clickButton(alert, QStringLiteral("OK")));
}

bool TestDepensePage::overlayShown() const
{
    // The overlay is looked up on each call; a deleted page counts as no overlay.
    const auto *overlay = m_page ? m_page->findChild<LoadingOverlay *>() : nullptr;
    return overlay && overlay->isActive();
}

void TestDepensePage::newExpenseOpens()
{
    open(QStringLiteral("0"));
    // A new expense reads only the categories: no getDepenseById.php is asked for id "0".
    QVERIFY(m_responder.waitForRequests(1));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder.scripts(), QStringList{QStringLiteral("getCatDepense.php")});
    // The category read carries the licence key and no other field.
    QCOMPARE(m_responder.requests.first().fields, (FormFields{{"license", kKey}}));
    // The title is compared exactly, trailing spaces included.
    QCOMPARE(child<QLabel>(QStringLiteral("title"))->text(), QStringLiteral("Nouvelle dépense   "));
    // Each amount field and the distance start formatted as "0.00".
    for (const char *name : {"montant", "tps", "tvq", "montantTotal", "distanceKm"})
        QCOMPARE(child<QLineEdit>(QLatin1String(name))->text(), QStringLiteral("0.00"));
    // The date comes from the fixed clock set in initTestCase.
    QCOMPARE(child<QLineEdit>(QStringLiteral("dateDepense"))->text(), QStringLiteral("2026-12-16"));
    // The departure is the initial address given through ParamAppInfo in open().
    QCOMPARE(child<QPlainTextEdit>(QStringLiteral("pointDepart"))->toPlainText(), kSalonAddress);
    QVERIFY(child<QPlainTextEdit>(QStringLiteral("pointArrivee"))->toPlainText().isEmpty());
    QVERIFY(!child<QCheckBox>(QStringLiteral("retourDomicile"))->isChecked());
    // The date and both tax fields take no typing: the date is set through the picker and the
    // taxes through the tax buttons.
    QVERIFY(child<QLineEdit>(QStringLiteral("dateDepense"))->isReadOnly());
    QVERIFY(child<QLineEdit>(QStringLiteral("tps"))->isReadOnly());
    QVERIFY(child<QLineEdit>(QStringLiteral("tvq"))->isReadOnly());
    QCOMPARE(child<QLineEdit>(QStringLiteral("refNum"))->placeholderText(),
             QStringLiteral("Numéro de référence pour vos dossiers"));
    QCOMPARE(child<QToolButton>(QStringLiteral("saveIcon"))->toolTip(), QStringLiteral("ENREGISTRER"));
    QCOMPARE(child<QPushButton>(QStringLiteral("saveText"))->text(), QStringLiteral("enreg."));
    QCOMPARE(child<QToolButton>(QStringLiteral("calculDistance"))->toolTip(), QStringLiteral("Calcul Kilométrage"));
    QCOMPARE(child<QToolButton>(QStringLiteral("addTaxes"))->toolTip(), QStringLiteral("Calculer les taxes"));
    QCOMPARE(child<QToolButton>(QStringLiteral("removeTaxes"))->toolTip(), QStringLiteral("Calculer les taxes"));
    // Captions pair with field names by index; each label is found as the field's name followed by
    // "Caption".
    const QStringList captions = {"Date dépense", "No Réf.", "Description de la dépense", "Montant", "TPS",
                                  "Montant total", "TVQ", "Point départ", "Point arrivée", "Distance KM"};
    const QStringList names = {"dateDepense", "refNum", "descDepense", "montant", "tps",
                               "montantTotal", "tvq", "pointDepart", "pointArrivee", "distanceKm"};
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(child<QLabel>(names[i] + QStringLiteral("Caption"))->text(), captions[i]);
    QCOMPARE(child<QCheckBox>(QStringLiteral("retourDomicile"))->text(), QStringLiteral("Retour à domicile"));
    QVERIFY(!overlayShown());
    // Filling in the defaults is not an edit, so leaving now would not ask.
    QVERIFY(!m_page->isModified());
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("depensePage-new.png"));
}

void TestDepensePage::existingExpenseLoads()
{
    open(QStringLiteral("42"));
    // QTRY waits for the asynchronous load; the filled total is taken as the sign that the load
    // was applied.
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("montantTotal"))->text(), QStringLiteral("114.98"));
    // The load sends the licence key and the id the page was opened with.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getDepenseById.php")).first().fields,
             (FormFields{{"license", kKey}, {"idDepense", "42"}}));
    // An existing expense gets the edit title, again with trailing spaces.
    QCOMPARE(child<QLabel>(QStringLiteral("title"))->text(), QStringLiteral("Modif. dépense      "));
    QCOMPARE(child<QLineEdit>(QStringLiteral("dateDepense"))->text(), QStringLiteral("2026-11-03"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("100.00"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("tps"))->text(), QStringLiteral("5.00"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("tvq"))->text(), QStringLiteral("9.98"));
    // The stored "45.5" is shown with two decimals.
    QCOMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("45.50"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("refNum"))->text(), QStringLiteral("F-1001"));
    QCOMPARE(child<QPlainTextEdit>(QStringLiteral("descDepense"))->toPlainText(),
             QStringLiteral("Déplacement chez le fournisseur"));
    QCOMPARE(child<QPlainTextEdit>(QStringLiteral("pointArrivee"))->toPlainText(),
             QStringLiteral("Animalerie du Lac, Magog (Québec)"));
    QVERIFY(child<QCheckBox>(QStringLiteral("retourDomicile"))->isChecked());
    // Showing the stored values is not an edit.
    QVERIFY(!m_page->isModified());
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("depensePage-loaded.png"));
}

void TestDepensePage::leavingUnchangedClosesWithNothing()
{
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("100.00"));
    // With nothing edited the back arrow closes at once, with no dialog and an empty result.
    click(QStringLiteral("backArrow"));
    QVERIFY(m_closed);
    QCOMPARE(m_result, PageResult());
    QCOMPARE(openDialog(m_nav.get()), nullptr);
}

void TestDepensePage::leavingChangedAsksAndDiscardCancels()
{
    open(QStringLiteral("0"));
    auto *description = child<QPlainTextEdit>(QStringLiteral("descDepense"));
    description->setFocus();
    // Typed text reaches the model as it is typed, accented letters included, and marks the page
    // modified.
    typeText(description, QStringLiteral("Lames é"));
    QVERIFY(m_page->isModified());
    QCOMPARE(m_page->model().text(DepenseModel::DescDepense), QStringLiteral("Lames é"));
    // Escape leaves like the back arrow, and with an edit pending it asks first.
    QTest::keyClick(description, Qt::Key_Escape);
    OverlayDialog *dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Annuler"), QStringLiteral("Ne pas enregistrer"),
                                               QStringLiteral("ENREGISTRER")}));
    QVERIFY(clickButton(dialog, QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(m_closed);
    // Discarding closes with "cancel", and no save was sent.
    QCOMPARE(m_result, PageResult(QStringLiteral("cancel")));
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateDepense.php")).isEmpty());
}

void TestDepensePage::computingButtonsAreEdits()
{
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("100.00"));
    // The tax buttons are the user's edits: "enreg." saves what they computed.
    m_responder.answer(QStringLiteral("updateDepense.php"), CannedAnswer::text("succes"));
    // "removeTaxes" then "clearTps" leave tps at 0.00, and the total becomes 100.00 + 0.00 + 9.98
    // = 109.98.
    click(QStringLiteral("removeTaxes"));
    click(QStringLiteral("clearTps"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("tps"))->text(), QStringLiteral("0.00"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("montantTotal"))->text(), QStringLiteral("109.98"));
    QVERIFY(m_page->isModified());
    // The icon saves like the "enreg." button.
    click(QStringLiteral("saveIcon"));
    QTRY_VERIFY(m_closed);
    // Compared only against "cancel": what matters here is that the computed values were sent.
    QVERIFY(m_result != PageResult(QStringLiteral("cancel")));
    const QList<RecordedRequest> sent = m_responder.requestsFor(QStringLiteral("updateDepense.php"));
    QCOMPARE(sent.size(), 1);
    // The fields sent carry the computed values, not the stored 5.00 and 114.98.
    QCOMPARE(sent.first().field(QStringLiteral("tpsDepense")), QStringLiteral("0.00"));
    QCOMPARE(sent.first().field(QStringLiteral("montantTotalDepense")), QStringLiteral("109.98"));
}

void TestDepensePage::leavingANumberFieldFormatsThem()
{
    open(QStringLiteral("0"));
    auto *montant = child<QLineEdit>(QStringLiteral("montant"));
    auto *distance = child<QLineEdit>(QStringLiteral("distanceKm"));
    distance->setFocus();
    distance->selectAll();
    // A comma is read as the decimal separator, and leaving the field rounds to two decimals, so
    // 7,125 shows as 7.13.
    QTest::keyClicks(distance, QStringLiteral("7,125"));
    montant->setFocus();
    QCOMPARE(distance->text(), QStringLiteral("7.13"));
    montant->selectAll();
    QTest::keyClicks(montant, QStringLiteral("12,5"));
    // While the field has the focus, the text stays as typed, comma included.
    QCOMPARE(montant->text(), QStringLiteral("12,5"));
    child<QPlainTextEdit>(QStringLiteral("descDepense"))->setFocus();
    // Leaving the field formats it: 12,5 becomes 12.50.
    QCOMPARE(montant->text(), QStringLiteral("12.50"));
    // The tax button works from the formatted amount: 12.50 gives 0.63 and 1.25, and the total is
    // 12.50 + 0.63 + 1.25 = 14.38.
    click(QStringLiteral("addTaxes"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("tps"))->text(), QStringLiteral("0.63"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("tvq"))->text(), QStringLiteral("1.25"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("montantTotal"))->text(), QStringLiteral("14.38"));
}

void TestDepensePage::numberFieldRoads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("left"); // the field lost the focus before the save
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("message");
    // For each field checked: the caption used in row names, the value that passes afterwards, its
    // range message, and the values just past its range.
    const struct
    {
        const char *label;
        const char *name;
        const char *corrected;
        const char *range;
        std::initializer_list<const char *> beyond;
    } fields[] = {{"Montant", "montant", "100", "doit être entre -99 999.99 et 99 999.99", {"100000"}},
                  {"Montant total", "montantTotal", "114.98", "doit être entre -99 999.99 et 99 999.99", {"-100000"}},
                  {"Distance KM", "distanceKm", "15", "doit être entre 0 et 10 000 km", {"10000.01", "-5"}}};
    // The message for text that does not read as a number; "1e3" is expected to get it too.
    const QString no = QString::fromUtf8("doit être un nombre");
    // Each field is tried while still focused and after leaving it, with four non-numbers, two
    // huge values and its own out-of-range values: 14 rows for each amount field and 16 for the
    // distance, 44 in all.
    for (const auto &f : fields) {
        for (const bool left : {false, true}) {
            const char *road = left ? "left" : "focused";
            for (const char *typed : {"abc", "12O", "15 km", "1e3"})
                QTest::addRow("%s, %s, \"%s\"", f.label, road, typed) << QString::fromLatin1(f.name)
                    << QString::fromUtf8(typed) << left << QString::fromLatin1(f.corrected) << no;
            // Values beyond the 32-bit and 64-bit integer limits, both expected to get the range
            // message, not the number message.
            for (const char *typed : {"3000000000", "99999999999999999999999"})
                QTest::addRow("%s, %s, \"%s\"", f.label, road, typed) << QString::fromLatin1(f.name)
                    << QString::fromUtf8(typed) << left << QString::fromLatin1(f.corrected) << QString::fromUtf8(f.range);
            // Just past each range: the amounts allow ±99 999.99 and the distance 0 to 10 000 km,
            // so 100000, -100000, 10000.01 and -5 all fail.
            for (const char *typed : f.beyond)
                QTest::addRow("%s, %s, \"%s\"", f.label, road, typed) << QString::fromLatin1(f.name)
                    << QString::fromUtf8(typed) << left << QString::fromLatin1(f.corrected) << QString::fromUtf8(f.range);
        }
    }
}

void TestDepensePage::numberFieldRoads()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(QString, corrected);
    QFETCH(QString, message);
    // The stored expense is opened so every other field holds a valid value and only the typed one
    // can be refused.
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("45.50"));
    auto *field = child<QLineEdit>(name);
    // A real click gives the field focus as a user would; QTRY waits until the focus has arrived.
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, typed);
    if (left) {
        child<QPlainTextEdit>(QStringLiteral("descDepense"))->setFocus();
        QTRY_VERIFY(!field->hasFocus());
    }
    // Neither typing nor leaving rewrites an invalid value, unlike the valid ones in
    // leavingANumberFieldFormatsThem.
    QCOMPARE(field->text(), typed);
    click(QStringLiteral("saveText"));
    // Refused under its own field; the other amounts and the distance stand.
    QCOMPARE(field->text(), typed);
    auto *error = child<QLabel>(name + QStringLiteral("Error"));
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), message);
    // Only the typed field's error label has text; the loop skips that field by name.
    for (const char *other : {"montant", "tps", "montantTotal", "tvq", "distanceKm"}) {
        if (name != QLatin1String(other))
            QVERIFY2(child<QLabel>(QLatin1String(other) + QStringLiteral("Error"))->text().isEmpty(), other);
    }
    // The stored taxes are untouched by the refused save.
    QCOMPARE(child<QLineEdit>(QStringLiteral("tps"))->text(), QStringLiteral("5.00"));
    QVERIFY(!overlayShown());
    // The refusal comes before any request: no overlay, no update sent, and the page still open.
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateDepense.php")).isEmpty());
    QVERIFY(!m_closed);
    // Corrected, the message goes at once.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, corrected);
    // The error label hides as soon as a valid value is typed, before any save.
    QVERIFY(!error->isVisible());
    click(QStringLiteral("saveText"));
    // The corrected value passes and the save closes the page.
    QTRY_VERIFY(m_closed);
}

void TestDepensePage::doublePressSavesOnce()
{
    // The delay keeps the save pending long enough for the later presses to arrive during it.
    CannedAnswer slow = CannedAnswer::text("succes");
    slow.delayMs = 300;
    m_responder.answer(QStringLiteral("updateDepense.php"), slow);
    open(QStringLiteral("0"));
    auto *montant = child<QLineEdit>(QStringLiteral("montant"));
    montant->setFocus();
    montant->selectAll();
    // With montant "100", "addTaxes" gives 5.00 and 9.98, so the total sent is 114.98.
    QTest::keyClicks(montant, QStringLiteral("100"));
    click(QStringLiteral("addTaxes"));
    click(QStringLiteral("saveText"));
    // The overlay shows at once; the next two presses, by icon and by text, come while the save is
    // pending.
    QVERIFY(overlayShown());
    click(QStringLiteral("saveIcon"));
    click(QStringLiteral("saveText"));
    QTRY_VERIFY(m_closed);
    QCOMPARE(m_result, PageResult(QStringLiteral("saved")));
    // Waits for every request to end, so a late second save would still be counted.
    QVERIFY(serviceRequestsSettle());
    const QList<RecordedRequest> saves = m_responder.requestsFor(QStringLiteral("updateDepense.php"));
    QCOMPARE(saves.size(), 1);
    // The full set and order of one save's fields; saveLaysChangesOverTheStoredExpense checks the
    // same count of 14.
    QCOMPARE(saves.first().fieldNames(),
             (QStringList{"license", "idDepense", "retourDom", "descDepense", "idCatDepense", "dateDepense",
                          "montantDepense", "montantTotalDepense", "tpsDepense", "tvqDepense", "adresseDep",
                          "adresseDest", "refNum", "km"}));
    QCOMPARE(saves.first().field(QStringLiteral("montantTotalDepense")), QStringLiteral("114.98"));
    QCOMPARE(saves.first().field(QStringLiteral("tvqDepense")), QStringLiteral("9.98"));
    // The departure sent is the initial address the page was given.
    QCOMPARE(saves.first().field(QStringLiteral("adresseDep")), kSalonAddress);
}

void TestDepensePage::inconsistentAmountsShowUnderTheFourFields()
{
    // The stored total becomes 0.00 while montant, tps and tvq stay 100.00, 5.00 and 9.98, so the
    // four no longer add up.
    m_responder.answer(QStringLiteral("getDepenseById.php"), CannedAnswer::json(QByteArray(kExpense42).replace("114.98", "0.00")));
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("100.00"));
    auto *refNum = child<QLineEdit>(QStringLiteral("refNum"));
    refNum->setFocus();
    // An edit elsewhere gives the save something to send, so the inconsistency alone is what stops
    // it.
    QTest::keyClicks(refNum, QStringLiteral("-2"));
    click(QStringLiteral("saveText"));
    // The same message appears under each of the four amount fields.
    for (const char *name : {"montant", "tps", "montantTotal", "tvq"}) {
        auto *error = child<QLabel>(QLatin1String(name) + QStringLiteral("Error"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Incohérence montants"));
    }
    // Refused before sending: nothing pending and nothing recorded.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requestsFor(QStringLiteral("updateDepense.php")).isEmpty());
    QVERIFY(!m_closed);
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("depensePage-inconsistent.png"));
    // Mending the total lets the next save go, and the messages go with it.
    click(QStringLiteral("addTaxes"));
    click(QStringLiteral("saveText"));
    QTRY_VERIFY(m_closed);
    QCOMPARE(m_responder.requestsFor(QStringLiteral("updateDepense.php")).size(), 1);
}

void TestDepensePage::refusedSaveStaysOpen_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("waitsForOk"); // a failure waits to be read
    // A refusal is a failure: it waits for "OK", the duplicate's as well.
    QTest::newRow("duplicate") << QByteArray("doublon") << 200 << QStringLiteral("doublon de téléphone") << true;
    // The service's error text follows the fixed prefix with no separator between them.
    QTest::newRow("error") << QByteArray("error: dateDepense invalide") << 200
                           << QStringLiteral("Erreur de sauvegardeerror: dateDepense invalide") << true;
    // A status other than 200 is not the service's answer: the save may have been made.
    QTest::newRow("status 500") << QByteArray("Internal Server Error") << 500
                                << QString::fromUtf8(kSaveStatusUnknownText).arg(500) << true;
}

void TestDepensePage::refusedSaveStaysOpen()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(QString, toast);
    QFETCH(bool, waitsForOk);
    // The status is the HTTP status the responder replies with.
    m_responder.answer(QStringLiteral("updateDepense.php"), CannedAnswer::text(answer, status));
    // Records the toasts shown from here on, to check that a failure is not also toasted.
    ToastRecorder toasts;
    open(QStringLiteral("0"));
    auto *refNum = child<QLineEdit>(QStringLiteral("refNum"));
    refNum->setFocus();
    // One typed character makes the page modified, so the save is sent.
    QTest::keyClicks(refNum, QStringLiteral("7"));
    click(QStringLiteral("saveText"));
    QString why;
    // With waitsForOk true, the text is expected in a message that waits for "OK".
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav.get(), toast, waitsForOk, &why), qPrintable(why));
    // A message waiting for "OK" comes with no toast before the test toast; otherwise the toast
    // alone is expected.
    QCOMPARE(toasts.textsBeforeTestToast(), waitsForOk ? QStringList() : QStringList{toast});
    QVERIFY(!m_closed);
    QVERIFY(!overlayShown());
    // The edit survives the failure: the page is still modified and still holds the typed "7".
    QVERIFY(m_page->isModified());
    QCOMPARE(refNum->text(), QStringLiteral("7"));
}

void TestDepensePage::saveNeverSentIsSaid()
{
    // The service cannot be reached (nobody listens): the save did not leave,
    // and the editor says so and stays open with its edits.
    open(QStringLiteral("0"));
    auto *refNum = child<QLineEdit>(QStringLiteral("refNum"));
    refNum->setFocus();
    QTest::keyClicks(refNum, QStringLiteral("7"));
    // The page is opened first, so it loads from the responder. Listening on port 0 lets the
    // system pick a free port; closing it at once leaves a port nobody answers on.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    // Only the service URL changes, on a copy; the original is kept to put back.
    const AppSettings saved = AppSettings::instance();
    AppSettings s = saved;
    s.serviceBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    AppSettings::setInstance(s);
    click(QStringLiteral("saveText"));
    QString why;
    const bool seen = ScreenFixture::messageIsSeen(m_nav.get(), QString::fromUtf8(kNoAnswerText), true, &why);
    // The settings are restored before the check, so a failure here does not leave the dead URL to
    // later tests.
    AppSettings::setInstance(saved);
    QVERIFY2(seen, qPrintable(why));
    QVERIFY(!m_closed);
    QVERIFY(!overlayShown());
    QCOMPARE(refNum->text(), QStringLiteral("7"));
}

void TestDepensePage::hungSaveReportsAnUnknownOutcome()
{
    m_responder.useAsService(1);
    // A default answer with `never` set gets no reply at all.
    CannedAnswer never;
    never.never = true;
    m_responder.answer(QStringLiteral("updateDepense.php"), never);
    ToastRecorder toasts;
    open(QStringLiteral("0"));
    auto *refNum = child<QLineEdit>(QStringLiteral("refNum"));
    refNum->setFocus();
    QTest::keyClicks(refNum, QStringLiteral("7"));
    click(QStringLiteral("saveText"));
    // The overlay stays while the save hangs and must be gone within 15 s, once the page gives up.
    QVERIFY(overlayShown());
    QTRY_VERIFY_WITH_TIMEOUT(!overlayShown(), 15000);
    // Said in an alert that waits for "OK": a second save must not go out unchecked.
    QCOMPARE(failureAlertTexts(m_nav.get()), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    // No toast either: the outcome is given only in the alert.
    QCOMPARE(toasts.texts, QStringList{});
    QVERIFY(!m_closed);
}

void TestDepensePage::unknownOutcomeTellsTheOpener_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("id");
    // A new expense whose save hangs, one whose connection is cut, and a loaded expense cut.
    QTest::newRow("new, hung") << "hung" << "0";
    QTest::newRow("new, cut") << "cut" << "0";
    QTest::newRow("loaded, cut") << "cut" << "42";
}

void TestDepensePage::unknownOutcomeTellsTheOpener()
{
    QFETCH(QString, how);
    QFETCH(QString, id);
    m_responder.useAsService(1);
    m_responder.answer(QStringLiteral("updateDepense.php"), CannedAnswer::withoutReadableAnswer(how));
    open(id);
    // A loaded expense is waited for before it is edited.
    if (id != QLatin1String("0"))
        QTRY_COMPARE(child<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("100.00"));
    // Spies on the signal the page emits when a save's outcome is unknown.
    QSignalSpy unknown(m_page.data(), &Page::outcomeUnknown);
    auto *refNum = child<QLineEdit>(QStringLiteral("refNum"));
    refNum->setFocus();
    QTest::keyClicks(refNum, QStringLiteral("7"));
    click(QStringLiteral("saveText"));
    // The expense list beneath is asked again as after a save, and the editor stays.
    QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, 10000);
    // The signal carries "saved", the word a successful save closes with.
    QCOMPARE(unknown.first().first().toString(), QStringLiteral("saved"));
    // The page itself stays open, with the single alert.
    QVERIFY(!m_closed);
    QCOMPARE(failureAlertTexts(m_nav.get()), QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
}

void TestDepensePage::creationOfUnknownOutcomeIsLookedForFirst_data()
{
    QTest::addColumn<QByteArray>("list"); // the expense list's answer after the unknown outcome, "" for none
    QTest::addColumn<QString>("found");   // the expense taken, "" for none
    QTest::addColumn<QString>("told");    // the alert of the second press, "" for the question

    // Beside the expense made (written "5" by the service), one of that description
    // and day for another amount, and one of that amount another day.
    const QByteArray made = R"({"idDepense":"77","descDepense":"Doublon test","dateDepense":"2026-12-16","montantDepense":"5"})";
    const QByteArray otherAmount = R"({"idDepense":"76","descDepense":"Doublon test","dateDepense":"2026-12-16","montantDepense":"6.00"})";
    const QByteArray otherDay = R"({"idDepense":"75","descDepense":"Doublon test","dateDepense":"2026-12-15","montantDepense":"5.00"})";
    // Only the expense made matches description, day and amount, so it is taken though it comes
    // last in the list.
    QTest::newRow("made: taken") << "[" + otherAmount + "," + otherDay + "," + made + "]" << "77"
                                 << QString::fromUtf8(SaveRoad::kCreationFoundText);
    // Neither near match is taken, so the page asks before sending again.
    QTest::newRow("not made: asked before a second send") << "[" + otherAmount + "," + otherDay + "]" << "" << "";
    // An empty `list` stands for a lookup answered with status 500, after which nothing is sent
    // and the no-answer text is shown.
    QTest::newRow("the list cannot be read: nothing sent") << QByteArray() << "" << QString::fromUtf8(kNoAnswerText);
}

void TestDepensePage::creationOfUnknownOutcomeIsLookedForFirst()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, found);
    QFETCH(QString, told);
    const QString save = QStringLiteral("updateDepense.php");
    const QString lookup = QStringLiteral("searchDepense.php");
    // The list is empty before the first send, so whatever matches later was not there then.
    m_responder.answer(lookup, CannedAnswer::json("[]"));
    createWithUnknownOutcome(QStringLiteral("Doublon test"), QStringLiteral("5"), QStringLiteral("hung"));
    // The helper's QVERIFY only leaves the helper, so its failure is checked here.
    if (QTest::currentTestFailed())
        return;
    // The list was read once before the first send: what looked like it then is never taken.
    QStringList asked = m_responder.scripts();
    asked.removeAll(QStringLiteral("getCatDepense.php"));
    // A read whose kept-alive connection had closed goes once more.
    asked.removeDuplicates();
    // After the category read come one list read and then one save: the lookup went first.
    QCOMPARE(asked, (QStringList{lookup, save}));
    // The typed "5" is sent formatted as 5.00.
    QCOMPARE(m_responder.requestsFor(save).first().field(QStringLiteral("montantDepense")), QStringLiteral("5.00"));
    // From here on, any save succeeds.
    m_responder.answer(save, CannedAnswer::text("succes"));

    // The second press reads the expense list before anything is sent.
    m_responder.answer(lookup, list.isEmpty() ? CannedAnswer::text("erreur", 500) : CannedAnswer::json(list));
    click(QStringLiteral("saveText"));
    // The second press's lookup is the second list request.
    QTRY_COMPARE(m_responder.requestsFor(lookup).size(), 2);
    // The list is asked for with an empty search, so the whole list comes back.
    QCOMPARE(m_responder.requestsFor(lookup).last().fields, (FormFields{{"license", kKey}, {"search", ""}}));
    QTRY_VERIFY(openDialog(m_nav.get()));
    OverlayDialog *dialog = openDialog(m_nav.get());
    QTRY_VERIFY(shownOnTop(dialog));
    // With the dialog up nothing is pending, and the first save is still the only one.
    QVERIFY(!overlayShown());
    QCOMPARE(m_responder.requestsFor(save).size(), 1);
    QVERIFY(!m_closed);
    if (told.isEmpty()) {
        // Not found: the first may still land, so the user says whether to send again.
        QCOMPARE(labelText(dialog, QStringLiteral("dialogMessage")), QString::fromUtf8(SaveRoad::kNotFoundQuestion));
        QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Annuler"), QStringLiteral("ENVOYER")}));
        QVERIFY(clickButton(dialog, QStringLiteral("ENVOYER")));
        QTRY_VERIFY(m_closed);
        QCOMPARE(m_result, PageResult(QStringLiteral("saved")));
        // "ENVOYER" sends a second save, still a creation with id "0".
        QCOMPARE(m_responder.requestsFor(save).size(), 2);
        QCOMPARE(m_responder.requestsFor(save).last().field(QStringLiteral("idDepense")), QStringLiteral("0"));
        // One time-out later the list is read once more, for two made.
        QTRY_COMPARE_WITH_TIMEOUT(m_responder.requestsFor(lookup).size(), 3, 5000);
        QVERIFY(serviceRequestsSettle());
        return;
    }
    // The other rows end in a failure alert with the row's text.
    QCOMPARE(failureAlertTexts(m_nav.get()), QStringList{told});
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    // A found expense's id becomes the model's; otherwise the page stays a new expense with id
    // "0".
    QCOMPARE(m_page->model().idDepense(), found.isEmpty() ? QStringLiteral("0") : found);
    if (found.isEmpty()) {
        // Still unknown: the next press reads the list again, and sends nothing yet.
        click(QStringLiteral("saveText"));
        // A third list request, and still the single save.
        QTRY_COMPARE(m_responder.requestsFor(lookup).size(), 3);
        QTRY_VERIFY(openDialog(m_nav.get()));
        QCOMPARE(m_responder.requestsFor(save).size(), 1);
        return;
    }
    // Taken: the editor now holds the expense made, and nothing is left to save.
    QCOMPARE(child<QLabel>(QStringLiteral("title"))->text(), QStringLiteral("Modif. dépense      "));
    QVERIFY(!m_page->isModified());
    click(QStringLiteral("saveText"));
    QTRY_VERIFY(m_closed);
    // Saving an unmodified expense closes with "cancel" and sends nothing.
    QCOMPARE(m_result, PageResult(QStringLiteral("cancel")));
    QCOMPARE(m_responder.requestsFor(save).size(), 1);
}

void TestDepensePage::olderLookalikeIsNeverTaken()
{
    // An "Essence 40.00" of the same day was there before the first send: after
    // an unknown outcome it is not the one made.
    const QString save = QStringLiteral("updateDepense.php");
    const QString lookup = QStringLiteral("searchDepense.php");
    // Same description, day and amount as the creation to come, but already in the list the first
    // time it is read.
    const QByteArray older = R"([{"idDepense":"70","descDepense":"Essence","dateDepense":"2026-12-16","montantDepense":"40.00"}])";
    m_responder.answer(lookup, CannedAnswer::json(older));
    // "cut" this time: the connection closes without an answer.
    createWithUnknownOutcome(QStringLiteral("Essence"), QStringLiteral("40"), QStringLiteral("cut"));
    if (QTest::currentTestFailed())
        return;
    click(QStringLiteral("saveText"));
    QTRY_COMPARE(m_responder.requestsFor(lookup).size(), 2);
    QTRY_VERIFY(openDialog(m_nav.get()));
    OverlayDialog *question = openDialog(m_nav.get());
    // The older expense is not taken: the question for a creation not found comes, not an alert.
    QCOMPARE(labelText(question, QStringLiteral("dialogMessage")), QString::fromUtf8(SaveRoad::kNotFoundQuestion));
    QVERIFY(failureAlertTexts(m_nav.get()).isEmpty());
    // The page is still a new expense.
    QCOMPARE(m_page->model().idDepense(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(QStringLiteral("title"))->text(), QStringLiteral("Nouvelle dépense   "));
    // "Annuler" keeps the editor open with its edits; nothing went out again.
    QVERIFY(clickButton(question, QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(m_nav.get()), nullptr);
    QVERIFY(!m_closed);
    QVERIFY(m_page->isModified());
    QCOMPARE(m_responder.requestsFor(save).size(), 1);
}

void TestDepensePage::editsAfterAFoundCreationAreSent()
{
    // The creation landed though no answer said so; the user then changes the
    // reference: the look takes the expense made and the change goes out at once
    // as an update of it.
    const QString save = QStringLiteral("updateDepense.php");
    const QString lookup = QStringLiteral("searchDepense.php");
    m_responder.answer(lookup, CannedAnswer::json("[]"));
    createWithUnknownOutcome(QStringLiteral("Essence"), QStringLiteral("40"), QStringLiteral("cut"));
    if (QTest::currentTestFailed())
        return;
    auto *refNum = child<QLineEdit>(QStringLiteral("refNum"));
    refNum->setFocus();
    QTest::keyClicks(refNum, QStringLiteral("F-9"));
    // The lookup now holds expense 81 with the same description, day and amount, which was absent
    // from the empty list read before the first send.
    m_responder.answer(lookup, CannedAnswer::json(
                                   R"([{"idDepense":"81","descDepense":"Essence","dateDepense":"2026-12-16","montantDepense":"40.00"}])"));
    m_responder.answer(save, CannedAnswer::text("succes"));
    click(QStringLiteral("saveText"));
    QTRY_VERIFY(m_closed);
    QCOMPARE(m_result, PageResult(QStringLiteral("saved")));
    // One press both takes 81 and sends the edit: two saves in all, the second an update of 81.
    QCOMPARE(m_responder.requestsFor(save).size(), 2);
    const RecordedRequest update = m_responder.requestsFor(save).last();
    QCOMPARE(update.field(QStringLiteral("idDepense")), QStringLiteral("81"));
    QCOMPARE(update.field(QStringLiteral("refNum")), QStringLiteral("F-9"));
    QCOMPARE(update.field(QStringLiteral("descDepense")), QStringLiteral("Essence"));
}

void TestDepensePage::saveLaysChangesOverTheStoredExpense_data()
{
    QTest::addColumn<QByteArray>("storedNow"); // "getDepenseById.php" at the save
    QTest::addColumn<QString>("refSent");      // the "refNum" sent, "" for no send
    QTest::addColumn<QString>("descSent");
    QTest::addColumn<QString>("told");         // the failure alert, "" for none

    // The reference changes elsewhere while the description changes here, so the two do not
    // collide.
    const QByteArray refElsewhere = QByteArray(kExpense42).replace("F-1001", "F-2002");
    // The description changes elsewhere, the field this test also edits, so the two collide.
    const QByteArray bothChanged = QByteArray(kExpense42).replace("Déplacement chez le fournisseur", "Déplacement à Magog");
    QTest::newRow("nothing changed elsewhere") << QByteArray(kExpense42) << "F-1001" << "Essence et péage" << "";
    QTest::newRow("a field changed elsewhere only") << refElsewhere << "F-2002" << "Essence et péage" << "";
    // An empty array means the expense is gone: nothing is sent and the alert says so.
    QTest::newRow("removed elsewhere") << QByteArray("[]") << "" << ""
                                       << QStringLiteral("Cette dépense a été supprimée ailleurs : rien n'a été enregistré.");
    // A reply that is not JSON counts as a failed read.
    QTest::newRow("the read fails") << QByteArray("erreur") << "" << ""
                                    << QString::fromUtf8(SaveRoad::kRereadFailedText);
    // Empty send columns with no alert: the question about the conflict is shown instead.
    QTest::newRow("changed both places") << bothChanged << "" << "" << "";
}

void TestDepensePage::saveLaysChangesOverTheStoredExpense()
{
    QFETCH(QByteArray, storedNow);
    QFETCH(QString, refSent);
    QFETCH(QString, descSent);
    QFETCH(QString, told);
    const QString save = QStringLiteral("updateDepense.php");
    const QString read = QStringLiteral("getDepenseById.php");
    open(QStringLiteral("42"));
    // The filled reference shows the load is done; settling ends the load's requests before
    // clear().
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("refNum"))->text(), QStringLiteral("F-1001"));
    QVERIFY(serviceRequestsSettle());
    auto *description = child<QPlainTextEdit>(QStringLiteral("descDepense"));
    description->setFocus();
    description->selectAll();
    typeText(description, QStringLiteral("Essence et péage"));
    // The re-read at save time gets the row's version, while the page still holds what it loaded.
    m_responder.answer(read, CannedAnswer::json(storedNow));
    // Drops the load's records, so the recorded scripts start at the save.
    m_responder.clear();
    click(QStringLiteral("saveText"));
    // The expense is read again, as the load reads it, before anything is sent.
    QTRY_VERIFY(!m_responder.requestsFor(read).isEmpty());
    QCOMPARE(m_responder.requestsFor(read).first().fields, (FormFields{{"license", kKey}, {"idDepense", "42"}}));
    // A non-empty refSent marks a row that goes straight through without a question.
    if (!refSent.isEmpty()) {
        QTRY_VERIFY(m_closed);
        QCOMPARE(m_result, PageResult(QStringLiteral("saved")));
        // Exactly one re-read, then one save.
        QCOMPARE(m_responder.scripts(), (QStringList{read, save}));
        const RecordedRequest sent = m_responder.requestsFor(save).first();
        // The reference comes from the stored copy when only it changed elsewhere, and the
        // description from the edit here.
        QCOMPARE(sent.field(QStringLiteral("refNum")), refSent);
        QCOMPARE(sent.field(QStringLiteral("descDepense")), descSent);
        // The category, which the editor does not show, stays as stored.
        QCOMPARE(sent.field(QStringLiteral("idCatDepense")), QStringLiteral("3"));
        // The same 14 fields as any save.
        QCOMPARE(sent.fieldNames().size(), 14);
        return;
    }
    // The other rows end in a dialog, with no save sent.
    QTRY_VERIFY(openDialog(m_nav.get()));
    OverlayDialog *dialog = openDialog(m_nav.get());
    QTRY_VERIFY(shownOnTop(dialog));
    QVERIFY(serviceRequestsSettle());
    QVERIFY(m_responder.requestsFor(save).isEmpty());
    QVERIFY(!m_closed);
    if (!told.isEmpty()) {
        QCOMPARE(failureAlertTexts(m_nav.get()), QStringList{told});
        QVERIFY(clickButton(dialog, QStringLiteral("OK")));
        // After "OK" the edit is kept and the page still counts as modified.
        QCOMPARE(description->toPlainText(), QStringLiteral("Essence et péage"));
        QVERIFY(m_page->isModified());
        return;
    }
    // Both changed the description: the question, and the choice is sent.
    QCOMPARE(labelText(dialog, QStringLiteral("dialogMessage")),
             QStringLiteral("Cette dépense a été modifiée ailleurs depuis son ouverture.\n\nDescription de la dépense\n"
                            "ici : Essence et péage\nailleurs : Déplacement à Magog"));
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Annuler"), QStringLiteral("GARDER MES VALEURS"),
                                               QStringLiteral("PRENDRE LES LEURS")}));
    // Taking theirs sends the description stored elsewhere.
    QVERIFY(clickButton(dialog, QStringLiteral("PRENDRE LES LEURS")));
    QTRY_VERIFY(m_closed);
    QCOMPARE(m_responder.requestsFor(save).first().field(QStringLiteral("descDepense")),
             QStringLiteral("Déplacement à Magog"));
}

void TestDepensePage::reloadedExpenseLeavesWithoutAsking()
{
    // "RECHARGER" after a failed load: an expense nobody changed is left without the question.
    m_responder.answerOnce(QStringLiteral("getDepenseById.php"), CannedAnswer::text("erreur", 500));
    open(QStringLiteral("42"));
    auto *reload = child<QPushButton>(QStringLiteral("reloadButton"));
    QTRY_VERIFY(reload->isVisible());
    QTest::mouseClick(reload, Qt::LeftButton);
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("100.00"));
    // Once loaded, the fields take input again.
    QVERIFY(child<QLineEdit>(QStringLiteral("dateDepense"))->isEnabled());
    // A reloaded expense is unmodified, so the back arrow closes with an empty result and no
    // dialog.
    QVERIFY(!m_page->isModified());
    click(QStringLiteral("backArrow"));
    QVERIFY(m_closed);
    QCOMPARE(m_result, PageResult());
    QCOMPARE(openDialog(m_nav.get()), nullptr);
}

void TestDepensePage::distanceIsAnEdit()
{
    // "Calcul Kilométrage" is asked for by the user: the distance it computed
    // modifies the form, and "enreg." saves it.
    m_responder.answer(kDistanceScript, CannedAnswer::json(distanceAnswer(12345)));
    m_responder.answer(QStringLiteral("updateDepense.php"), CannedAnswer::text("succes"));
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("45.50"));
    click(QStringLiteral("calculDistance"));
    // 12345 m with the return home stored for 42: 12.345 × 2 = 24.69.
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("24.69"));
    QVERIFY(m_page->isModified());
    click(QStringLiteral("saveText"));
    QTRY_VERIFY(m_closed);
    QVERIFY(m_result != PageResult(QStringLiteral("cancel")));
    const QList<RecordedRequest> sent = m_responder.requestsFor(QStringLiteral("updateDepense.php"));
    QCOMPARE(sent.size(), 1);
    // The computed distance is what is sent as "km".
    QCOMPARE(sent.first().field(QStringLiteral("km")), QStringLiteral("24.69"));
}

void TestDepensePage::distance_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("retour");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("toasts");
    // 12345 m is 12.345 km, shown as 12.35; with the return home, doubled to 24.69.
    QTest::newRow("one way") << distanceAnswer(12345) << false << "12.35" << QStringList();
    QTest::newRow("with the return home") << distanceAnswer(12345) << true << "24.69" << QStringList();
    // One toast for each address not found; the field keeps its 0.00.
    QTest::newRow("neither address found") << kNeitherFound << true << "0.00"
                                           << QStringList{"Adresse invalide", "Adresse invalide"};
}

void TestDepensePage::distance()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, retour);
    QFETCH(QString, field);
    QFETCH(QStringList, toasts);
    CannedAnswer slow = CannedAnswer::json(answer);
    // The delay lets the overlay be seen before the answer arrives.
    slow.delayMs = 100;
    m_responder.answer(kDistanceScript, slow);
    ToastRecorder shown;
    open(QStringLiteral("0"));
    auto *arrivee = child<QPlainTextEdit>(QStringLiteral("pointArrivee"));
    arrivee->setFocus();
    // The origin is the initial address; only the destination is typed.
    typeText(arrivee, QStringLiteral("Animalerie du Lac, Magog (Québec)"));
    // Ticking the return home before computing doubles the result.
    if (retour)
        click(QStringLiteral("retourDomicile"));
    click(QStringLiteral("calculDistance"));
    QVERIFY(overlayShown());
    QTRY_VERIFY(!overlayShown());
    auto *distance = child<QLineEdit>(QStringLiteral("distanceKm"));
    QCOMPARE(distance->text(), field);
    QTRY_COMPARE(shown.texts, toasts); // toasts take their turns
    QVERIFY(serviceRequestsSettle());
    // Waits until a toast has had its time; the test toast must then follow the expected ones
    // directly.
    QVERIFY(aToastHasHadItsTime(m_nav.get()));
    QCOMPARE(shown.texts, toasts + QStringList{kTestToastText}); // and no more of them
    const QList<RecordedRequest> asked = m_responder.requestsFor(kDistanceScript);
    QCOMPARE(asked.size(), 1);
    // The addresses are form-encoded, spaces as "+" and "é" as its UTF-8 bytes, and the query ends
    // with the key set in init.
    QCOMPARE(asked.first().rawQuery,
             QByteArray("units=metric"
                        "&origins=2150%2C+rue+King+Ouest%2C+Sherbrooke+%28Qu%C3%A9bec%29+J1J+2E8"
                        "&destinations=Animalerie+du+Lac%2C+Magog+%28Qu%C3%A9bec%29&key=maps-key"));
    // Unticking the return home afterwards leaves the distance as it is.
    if (retour) {
        click(QStringLiteral("retourDomicile"));
        QCOMPARE(distance->text(), field);
    }
}

void TestDepensePage::distanceWithAnEmptyDestinationAsksNothing()
{
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("45.50"));
    // With the destination cleared, the button only resets the distance.
    child<QPlainTextEdit>(QStringLiteral("pointArrivee"))->clear();
    click(QStringLiteral("calculDistance"));
    // Reset at once to 0.00, with no request, overlay or pending service call.
    QCOMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("0.00"));
    QVERIFY(!overlayShown());
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requestsFor(kDistanceScript).isEmpty());
}

void TestDepensePage::failedDistanceKeepsTheField()
{
    // A refused request: status REQUEST_DENIED, with no rows.
    m_responder.answer(kDistanceScript, CannedAnswer::json(R"({ "destination_addresses" : [], "error_message" : "The provided API key is invalid.", "origin_addresses" : [], "rows" : [], "status" : "REQUEST_DENIED" })"));
    ToastRecorder shown;
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("45.50"));
    click(QStringLiteral("calculDistance"));
    // A failure alert, not a toast, and the field keeps the stored 45.50.
    QTRY_COMPARE(failureAlertTexts(m_nav.get()), QStringList{QStringLiteral("Distance non disponible pour ces adresses")});
    QCOMPARE(shown.texts, QStringList{});
    QVERIFY(!overlayShown());
    QCOMPARE(child<QLineEdit>(QStringLiteral("distanceKm"))->text(), QStringLiteral("45.50"));
}

void TestDepensePage::failedLoadTakesNoInput()
{
    // While the banner says the expense did not load, no control takes input:
    // a tap on the date opens no picker.
    m_responder.answer(QStringLiteral("getDepenseById.php"), CannedAnswer::text("erreur", 500));
    open(QStringLiteral("42"));
    auto *reload = child<QPushButton>(QStringLiteral("reloadButton"));
    QVERIFY(reload);
    QTRY_VERIFY(reload->isVisible());
    QVERIFY(serviceRequestsSettle());
    auto *date = child<QLineEdit>(QStringLiteral("dateDepense"));
    QVERIFY(!date->isEnabled());
    // Two clicks, one at the centre and one near the left edge; neither opens the picker.
    QTest::mouseClick(date, Qt::LeftButton);
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
    QCOMPARE(openDialog(m_nav.get()), nullptr);
    for (const char *name : {"montant", "refNum", "distanceKm"})
        QVERIFY2(!child<QLineEdit>(QLatin1String(name))->isEnabled(), name);
    for (const char *name : {"descDepense", "pointDepart", "pointArrivee"})
        QVERIFY2(!child<QPlainTextEdit>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(!child<QCheckBox>(QStringLiteral("retourDomicile"))->isEnabled());
    // The tax, clear, address search and distance buttons are all disabled too.
    for (const char *name : {"addTaxes", "removeTaxes", "clearTps", "clearTvq", "searchDepart", "searchArrivee",
                             "calculDistance"})
        QVERIFY2(!child<QToolButton>(QLatin1String(name))->isEnabled(), name);
    // Nothing was loaded into the date, and the failed load is not an edit.
    QVERIFY(date->text().isEmpty());
    QVERIFY(!m_page->isModified());
}

void TestDepensePage::datePickerSetsTheDate()
{
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("dateDepense"))->text(), QStringLiteral("2026-11-03"));
    // Clicking the read-only date opens the picker dialog.
    click(QStringLiteral("dateDepense"));
    OverlayDialog *dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Annuler"), QStringLiteral("OK")}));
    auto *calendar = dialog->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    // The picker starts on the stored date and has the bounds and locale below.
    QCOMPARE(calendar->selectedDate(), QDate(2026, 11, 3));
    QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(3000, 12, 31));
    QCOMPARE(calendar->locale(), QLocale(QLocale::French, QLocale::Canada));
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("depensePage-datePicker.png"));
    // "Annuler" changes nothing.
    QVERIFY(clickButton(dialog, QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(m_nav.get()), nullptr);
    QVERIFY(!m_page->isModified());
    click(QStringLiteral("dateDepense"));
    dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    // Picking another day and pressing "OK" writes it in the form the field shows and counts as an
    // edit.
    dialog->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2026, 11, 20));
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("dateDepense"))->text(), QStringLiteral("2026-11-20"));
    QVERIFY(m_page->isModified());
}

void TestDepensePage::addressSearchFillsItsField_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    // The departure search starts from the departure's text, the initial address; the destination
    // search starts from the typed "magog".
    QTest::newRow("start address") << "searchDepart" << "pointDepart" << kSalonAddress;
    QTest::newRow("destination") << "searchArrivee" << "pointArrivee" << "magog";
}

void TestDepensePage::addressSearchFillsItsField()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, start);
    const QString chosen = QStringLiteral("Animalerie du Lac, Magog (Québec)");
    // The fake places service answers each search with these two descriptions and records the
    // searched texts in `asked`.
    FakePlaces places({chosen, QStringLiteral("Magog, QC, Canada")});
    open(QStringLiteral("0"));
    auto *arrivee = child<QPlainTextEdit>(QStringLiteral("pointArrivee"));
    arrivee->setFocus();
    // Typed into the destination, so that row's search starts from it.
    QTest::keyClicks(arrivee, QStringLiteral("magog"));
    // The focus moves to another field before the search button is used.
    m_page->findChild<QLineEdit *>(QStringLiteral("refNum"))->setFocus();
    QCOMPARE(child<QToolButton>(button)->toolTip(), QStringLiteral("Rechercher adresse"));
    click(button);
    QTRY_VERIFY(PlacesSearch::openIn(m_page));
    QCOMPARE(PlacesSearch::openIn(m_page)->searchField()->text(), start);
    // One search, with the field's text.
    QTRY_COMPARE(places.asked, QStringList{start});
    QTRY_COMPARE(PlacesSearch::openIn(m_page)->descriptions(), (QStringList{chosen, QStringLiteral("Magog, QC, Canada")}));
    // The first tile must be shown and laid out before the screenshot and the choice.
    QTRY_VERIFY(!PlacesSearch::openIn(m_page)->tiles().isEmpty()
                && PlacesSearch::openIn(m_page)->tiles().first()->isVisible()
                && PlacesSearch::openIn(m_page)->tiles().first()->height() > 0);
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   QStringLiteral("depensePage-places-%1.png").arg(field));
    // Choosing a tile writes its description into the field that belongs to the button, and into
    // the model.
    QVERIFY(choosePlace(m_page, chosen));
    QTRY_COMPARE(child<QPlainTextEdit>(field)->toPlainText(), chosen);
    QVERIFY(m_page->isModified());
    QCOMPARE(field == QLatin1String("pointDepart") ? m_page->model().text(DepenseModel::PointDepart)
                                                   : m_page->model().text(DepenseModel::PointArrivee),
             chosen);
    // The keyboard is closed afterwards: no field keeps the focus.
    QCOMPARE(QApplication::focusWidget() == child<QPlainTextEdit>(field), false);
}

void TestDepensePage::addressSearchClosedChangesNothing()
{
    // A places service with one result; the search is closed without choosing it.
    FakePlaces places({QStringLiteral("Magog, QC, Canada")});
    open(QStringLiteral("42"));
    QTRY_COMPARE(child<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("100.00"));
    click(QStringLiteral("searchArrivee"));
    QTRY_VERIFY(PlacesSearch::openIn(m_page));
    // Dismissing leaves the loaded destination and the unmodified state as they were.
    PlacesSearch::openIn(m_page)->dismiss();
    QTRY_COMPARE(PlacesSearch::openIn(m_page), nullptr);
    QCOMPARE(child<QPlainTextEdit>(QStringLiteral("pointArrivee"))->toPlainText(),
             QStringLiteral("Animalerie du Lac, Magog (Québec)"));
    QVERIFY(!m_page->isModified());
}

void TestDepensePage::addressSearchErrorWaitsForOk()
{
    FakePlaces places;
    // Each search returns this error text.
    places.setError(QStringLiteral("The provided API key is invalid."));
    ToastRecorder toasts;
    open(QStringLiteral("0"));
    click(QStringLiteral("searchDepart"));
    QString why;
    // The error is shown in a message that waits for "OK", never as a toast, and the departure
    // keeps the initial address.
    QVERIFY2(ScreenFixture::messageIsSeen(m_nav.get(), QStringLiteral("The provided API key is invalid."), true, &why),
             qPrintable(why));
    QCOMPARE(toasts.textsBeforeTestToast(), QStringList{});
    QCOMPARE(child<QPlainTextEdit>(QStringLiteral("pointDepart"))->toPlainText(), kSalonAddress);
}

QTEST_MAIN(TestDepensePage)
#include "tst_depensePage.moc"

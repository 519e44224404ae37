// The export screen as the user meets it, against the scripted responder: the kinds
// and stored queries, the fields each kind shows, the dates, the requests of a run,
// the file it writes, the phones' choice, the mileage's alert and progress.
#include "expenses_exports/exportFile.h"
#include "expenses_exports/exportPage.h"
#include "platform/clock.h"
#include "platform/documentsFolder.h"
#include "platform/platform.h"
#include "platform/shareSheet.h"
#include "platform/urlLauncher.h"
#include "service/serviceClient.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "screenFixture.h"
#include "screenshot.h"
#include "scriptedResponder.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include "distanceOutcomes.h"

#include <QTest>
#include <QToolButton>

using namespace ScreenFixture;

namespace {


// Each service request is expected to carry this value as its "license" field.
const QString kKey = QStringLiteral("cle-salon");

// (Plain literals: moc reads an apostrophe in a raw string as a character literal.)
const QByteArray kStoredQueries =
    "[\n"
    " {\"idRequete\":\"7\",\"titreRequete\":\"Clients d'une ville\",\"colEntetes\":\"NOM;PRÉNOM;ADRESSE\",\n"
    "  \"param1\":\"\",\"param2\":\"\",\"param3\":\"\",\"param4\":\"Ville\",\"param5\":\"\",\"param6\":\"\"},\n"
    " {\"idRequete\":\"8\",\"titreRequete\":\"Ventes par service\",\"colEntetes\":\"SERVICE;NOMBRE\",\n"
    "  \"param1\":\"Toiletteur\",\"param2\":\"DateDebut\",\"param3\":\"datefin\",\"param4\":\"\",\"param5\":\"Code\",\"param6\":\"\"},\n"
    " {\"idRequete\":\"9\",\"titreRequete\":\"Liste clients\",\"colEntetes\":\"X\"}\n"
    "]\n";

// Reads the whole file for a byte-for-byte comparison; an absent or unreadable file gives
// "<missing>", which never equals expected content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Full path of a file in the documents folder, where each run of the page writes its export.
QString documentsFile(const QString &name)
{
    return QDir(localPath()).filePath(name);
}

} // namespace

// The responder is started once and serves every test. init answers getRequete.php with
// kStoredQueries, chooses Linux and shows a fresh navigator, and cleanup deletes the navigator and
// empties the documents folder, so that a file from one test cannot satisfy waitForFile in the
// next.
class TestExportPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithTheBuiltInKindsThenTheStoredQueries();
    void defaultRevenueRunSendsAllGroomersAndToday();
    void fieldsShownByKind_data();
    void fieldsShownByKind();
    void storedQueriesOfOneTitle_data();
    void storedQueriesOfOneTitle();
    void storedQueriesFailureIsSaid_data();
    void storedQueriesFailureIsSaid();
    void freeFieldKeepsItsTextAndIsSentWhileHidden();
    void datePickersOpenOnTheEndDateAndKeepTheOrder();
    void mileageWithoutHomeAddressAlertsAndSendsNothing();
    void phonesAskBeforeWriting();
    void exportActionsWaitForTheRun();
    void unreadableAnswerEndsTheRunWithAMessage();
    void mileageShowsItsProgressAndWritesItsFile();
    void mileageOfAllGroomersDrivesEachDayApart();
    void allGroomersChoiceIsKnownByItsId();
    void mileageNamesTheProblemAddresses();
    void failedRunKeepsTheEarlierFile_data();
    void failedRunKeepsTheEarlierFile();

private:
    // Opens the page with the given parameters, whose default has no starting address, and returns
    // it once the stored queries have loaded or the wait has run out.
    ExportPage *openPage(const ParamAppInfo &params = {});
    void choose(ExportPage *page, const QString &kind);
    void waitForFile(const QString &name);

    // Answers each service script with what a test gives it and records the requests, fields
    // included, for the checks.
    ScriptedResponder m_responder;
    RecordingUrlLauncher m_launcher;
    RecordingShareSheet m_sheet;
    // Recreated by init and deleted by cleanup for each test.
    Navigator *m_nav = nullptr;
};

void TestExportPage::initTestCase()
{
    QVERIFY(m_responder.start());
    m_responder.useAsService();
    // The clock is fixed at 10:00 on 2024-03-05, so every default date on the page reads
    // "2024-03-05".
    Clock::setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

void TestExportPage::init()
{
    // Drops the answers and recorded requests of the previous test; the stored-queries answer is
    // then set again before any page asks for it.
    m_responder.clear();
    m_responder.answer(QStringLiteral("getRequete.php"), CannedAnswer::json(kStoredQueries));
    UrlLauncher::setInstance(&m_launcher);
    ShareSheet::setInstance(&m_sheet);
    m_launcher.launched.clear();
    m_sheet.requests.clear();
    Platform::setCurrent(PlatformKind::Linux);
    m_nav = showNavigator(QSize(900, 700));
}

void TestExportPage::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
    Platform::reset();
    UrlLauncher::setInstance(nullptr);
    ShareSheet::setInstance(nullptr);
    QDir(localPath()).removeRecursively();
}

ExportPage *TestExportPage::openPage(const ParamAppInfo &params)
{
    // Two groomers with ids 11 and 12; the page adds the all-groomers choice itself.
    auto *page = new ExportPage(kKey, {QStringLiteral("11"), QStringLiteral("12")},
                                {QStringLiteral("Julie"), QStringLiteral("Marc")}, params);
    m_nav->push(page);
    // The stored queries arrive: the kind list grows once.
    if (!QTest::qWaitFor([&] { return page->model().kinds().size() > 4; }))
        qWarning("the stored queries did not arrive");
    // A timeout only warns, so the tests where the stored queries fail to load still go on and
    // check the failure banner.
    return page;
}

void TestExportPage::choose(ExportPage *page, const QString &kind)
{
    // Through the "Extraction" menu, as the user picks it.
    auto *button = page->findChild<QToolButton *>(QStringLiteral("extractionMenu"));
    QMenu *menu = button->menu();
    // Emitting aboutToShow lets a menu that fills its actions on opening do so without being
    // shown; the first action whose text matches exactly is triggered.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    for (QAction *action : menu->actions()) {
        if (action->text() == kind) {
            action->trigger();
            return;
        }
    }
    // QFAIL returns from this helper only; the test is already marked failed, but its caller goes
    // on running.
    QFAIL(qPrintable(QStringLiteral("no kind ") + kind));
}

void TestExportPage::waitForFile(const QString &name)
{
    // QTRY_VERIFY2 keeps the event loop running until the file exists or the wait times out, and
    // names the file in the failure message.
    QTRY_VERIFY2(QFile::exists(documentsFile(name)), qPrintable(name));
}

void TestExportPage::startsWithTheBuiltInKindsThenTheStoredQueries()
{
    ExportPage *page = openPage();
    // Opening the page sends exactly one stored-queries request, whose only field is the license.
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getRequete.php")).size(), 1);
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getRequete.php"))[0].fieldNames(), QStringList{"license"});
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getRequete.php"))[0].field("license"), kKey);
    // Four built-in kinds come first and the stored titles follow in answer order. Query 9, titled
    // like a built-in kind, is told apart by " #9", its id.
    QCOMPARE(page->model().kinds(),
             QStringList({"Revenu-Service", "Liste clients", "Calcul Kilométrage", "Calcul dépenses",
                          "Clients d'une ville", "Ventes par service", "Liste clients #9"}));
    QCOMPARE(page->findChild<QLineEdit *>("extraction")->text(), QStringLiteral("Revenu-Service"));
    QCOMPARE(page->findChild<QLineEdit *>("toiletteur")->text(), QStringLiteral("Tous"));
    QCOMPARE(page->findChild<QLineEdit *>("dateDebut")->text(), QStringLiteral("2024-03-05"));
    QCOMPARE(page->findChild<QLineEdit *>("dateFin")->text(), QStringLiteral("2024-03-05"));
    QCOMPARE(page->findChild<QLabel *>("exportTitle")->text(), QStringLiteral("Export CSV (Excel)"));
    QCOMPARE(page->findChild<QPushButton *>("exportAction")->text(), QStringLiteral("Export CSV (Excel)"));
    QCOMPARE(page->findChild<QToolButton *>("exportIcon")->toolTip(), QStringLiteral("Export CSV (Excel)"));
    QCOMPARE(page->findChild<QToolButton *>("toiletteurMenu")->toolTip(), QStringLiteral("Liste des employés"));
    // "Tous" was added to the groomers, with its id.
    QCOMPARE(page->model().groomerNames(), QStringList({"Julie", "Marc", "Tous"}));
    QCOMPARE(page->model().groomerIds(), QStringList({"11", "12", "1001"}));

    choose(page, QStringLiteral("Ventes par service"));
    page->findChild<QLineEdit *>("freeField2")->setFocus();
    QTest::keyClicks(page->findChild<QLineEdit *>("freeField2"), QStringLiteral("BAIN"));
    saveScreenshot(m_nav->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("exportPage.png"));
    // Query 8 names "Toiletteur" in param1 and "Code" in param5, so the groomer row and the second
    // free field show, labelled "Code", while the first free field stays hidden.
    QVERIFY(page->findChild<QWidget *>("toiletteurRow")->isVisible());
    QVERIFY(page->findChild<QWidget *>("freeField2Row")->isVisible());
    QCOMPARE(page->findChild<QLabel *>("freeField2Label")->text(), QStringLiteral("Code"));
    QVERIFY(!page->findChild<QWidget *>("freeField1Row")->isVisible());
}

void TestExportPage::defaultRevenueRunSendsAllGroomersAndToday()
{
    m_responder.answer(QStringLiteral("getStatsCaseHoraireV1.php"),
                       CannedAnswer::json(R"([{"idRecu":"5001","prenomToiletteur":"Julie","nomToiletteur":"Bé",
        "dateJour":"2024-03-05","prenomClient":"Hélène","nomClient":"Côté","nomAnimal":"Mousse",
        "descSoins":"Bain","prixFinal":"114.98","prixAvTx":"100.00","tauxTPS":"-0.05","tauxTVQ":"-0.09975"}])"));
    ExportPage *page = openPage();
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    // Two requests: the stored queries sent on opening and the revenue run.
    QVERIFY(m_responder.waitForRequests(2));
    const RecordedRequest request = m_responder.requestsFor(QStringLiteral("getStatsCaseHoraireV1.php")).value(0);
    // The fields go out in this order, and "Tous" sends its id 1001, not its label.
    QCOMPARE(request.fieldNames(), QStringList({"license", "dateDebut", "dateFin", "idToiletteur"}));
    QCOMPARE(request.field("license"), kKey);
    QCOMPARE(request.field("dateDebut"), QStringLiteral("2024-03-05"));
    QCOMPARE(request.field("dateFin"), QStringLiteral("2024-03-05"));
    QCOMPARE(request.field("idToiletteur"), QStringLiteral("1001"));
    waitForFile(QStringLiteral("Revenu-Service.csv"));
    // A header line, one row per receipt and a total line with no line feed after it. The taxes
    // are the pre-tax price times each rate with the sign dropped: 100.00 × 0.09975 = 9.975,
    // written 9.98, and 100.00 × 0.05 = 5.00.
    QCOMPARE(readAll(documentsFile(QStringLiteral("Revenu-Service.csv"))),
             QByteArray("# Re\xE7u;TOILETTEUR;DATE;CLIENT;ANIMAL;SERVICE;PRIX;TVQ;TPS;MONTANT\n"
                        "5001;Julie B\xE9;2024-03-05;H\xE9l\xE8ne C\xF4t\xE9;Mousse;Bain;100.00;9.98;5.00;114.98\n"
                        ";;;;;TOTAL:;100.00;9.98;5.00;114.98"));
    QCOMPARE(m_launcher.launched, QList<QUrl>{QUrl::fromLocalFile(documentsFile(QStringLiteral("Revenu-Service.csv")))});
    // The run has ended once the file is written and opened.
    QVERIFY(!page->isRunning());

    // A groomer chosen in the menu sends its own id.
    QMenu *groomers = page->findChild<QToolButton *>("toiletteurMenu")->menu();
    // Triggers the second groomer entry, so the field and the next run both use id 12.
    groomers->actions().at(1)->trigger();
    QCOMPARE(page->findChild<QLineEdit *>("toiletteur")->text(), QStringLiteral("Marc"));
    // Cleared, so the next run's request is requests[0]; the icon starts a run the same way as the
    // button does.
    m_responder.clear();
    QTest::mouseClick(page->findChild<QToolButton *>("exportIcon"), Qt::LeftButton);
    QVERIFY(m_responder.waitForRequests(1));
    QCOMPARE(m_responder.requests[0].field("idToiletteur"), QStringLiteral("12"));
}

void TestExportPage::fieldsShownByKind_data()
{
    QTest::addColumn<QString>("kind");
    // A space-separated list, in the order the test reads the rows, of the rows a kind must leave
    // visible.
    QTest::addColumn<QString>("shown");
    QTest::newRow("revenue") << "Revenu-Service" << "toiletteur dateDebut dateFin";
    QTest::newRow("mileage") << "Calcul Kilométrage" << "toiletteur dateDebut dateFin";
    QTest::newRow("expenses") << "Calcul dépenses" << "dateDebut dateFin";
    QTest::newRow("clients") << "Liste clients" << "";
    QTest::newRow("stored query, one free field") << "Clients d'une ville" << "freeField1";
    // Parameter names are compared in lower case.
    QTest::newRow("stored query, groomer and dates") << "Ventes par service" << "toiletteur dateDebut dateFin freeField2";
}

void TestExportPage::fieldsShownByKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    ExportPage *page = openPage();
    // Choosing query 8 first makes the groomer, date and free-field rows visible, so each row
    // proves that the next kind hides what it doesn't use, not merely that it shows its own
    // fields.
    choose(page, QStringLiteral("Ventes par service")); // free fields shown, then the kind's own
    choose(page, kind);
    QStringList visible;
    // The names are checked in this fixed order, so the joined list matches the row's column
    // string exactly.
    for (const char *name : {"toiletteur", "dateDebut", "dateFin", "freeField1", "freeField2", "freeField3"}) {
        if (page->findChild<QWidget *>(QLatin1String(name) + QStringLiteral("Row"))->isVisible())
            visible << QLatin1String(name);
    }
    QCOMPARE(visible.join(QLatin1Char(' ')), shown);
    QCOMPARE(page->findChild<QLineEdit *>("extraction")->text(), kind);
}

// A stored query titled as a built-in kind, and two stored queries of one
// title: each menu entry runs its own, told apart by the query's id.
void TestExportPage::storedQueriesOfOneTitle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("idRequete"); // "": the built-in client list
    QTest::addColumn<QString>("file");
    // The file name swaps blanks for hyphens and keeps "#" with the query's id, so queries of one
    // title write files of their own.
    QTest::newRow("the built-in client list") << "Liste clients" << "" << "Liste-clients.csv";
    QTest::newRow("the query titled as the client list") << "Liste clients #9" << "9" << "Liste-clients-#9.csv";
    QTest::newRow("the first of one title") << "Ventes par service #8" << "8" << "Ventes-par-service-#8.csv";
    QTest::newRow("the second of one title") << "Ventes par service #10" << "10" << "Ventes-par-service-#10.csv";
}

// Stored queries that do not load are said under "Extraction", whose list then
// offers the built-in kinds alone; "RECHARGER" asks again, and the message goes.
void TestExportPage::storedQueriesFailureIsSaid_data()
{
    QTest::addColumn<CannedAnswer>("failed");
    QTest::addColumn<int>("sent"); // how often the failed read goes
    // A status error is not sent again: only one failing answer is used before the banner shows.
    QTest::newRow("status 500") << CannedAnswer::text("Internal Server Error", 500) << 1;
    // A read whose connection dropped goes once more: both dropped.
    CannedAnswer dropped = CannedAnswer::text("");
    dropped.cut = true;
    QTest::newRow("dropped") << dropped << 2;
}

void TestExportPage::storedQueriesFailureIsSaid()
{
    QFETCH(CannedAnswer, failed);
    QFETCH(int, sent);
    // answerOnce queues the failures ahead of the lasting answer below, which then serves the
    // reload.
    for (int i = 0; i < sent; ++i)
        m_responder.answerOnce(QStringLiteral("getRequete.php"), failed);
    m_responder.answer(QStringLiteral("getRequete.php"), CannedAnswer::json(kStoredQueries));
    ExportPage *page = openPage();
    auto *banner = page->findChild<LoadFailedBanner *>(QStringLiteral("storedQueriesFailed"));
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    QCOMPARE(banner->textLabel()->text(),
             QString::fromUtf8("Les requêtes enregistrées n'ont pas pu être chargées : la liste des extractions ne les offre pas."));
    // Checks that the message's label is not covered by other widgets of the page.
    QVERIFY(ScreenFixture::isOnTop(banner->textLabel()));
    // The list offers only the four built-in kinds while the stored queries are missing.
    QCOMPARE(page->model().kinds().size(), 4);
    QTest::mouseClick(banner->reloadButton(), Qt::LeftButton);
    QTRY_COMPARE(page->model().kinds().size(), 7);
    QVERIFY(!banner->isVisible());
    // The failed read or reads, plus the one request sent by "RECHARGER".
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getRequete.php")).size(), sent + 1);
}

void TestExportPage::storedQueriesOfOneTitle()
{
    QFETCH(QString, kind);
    QFETCH(QString, idRequete);
    QFETCH(QString, file);
    QByteArray queries = kStoredQueries;
    // Puts a second "Ventes par service" query with id 10 before the closing bracket, so two
    // stored queries share one title.
    queries.replace("\n]\n", ",\n {\"idRequete\":\"10\",\"titreRequete\":\"Ventes par service\",\"colEntetes\":\"Y\"}\n]\n");
    m_responder.answer(QStringLiteral("getRequete.php"), CannedAnswer::json(queries));
    m_responder.answer(QStringLiteral("searchClient.php"), CannedAnswer::json(R"([{"nomClient":"Côté","prenomClient":"Hélène",
        "telMaison":"8195551234"}])"));
    m_responder.answer(QStringLiteral("getStatsCustom.php"), CannedAnswer::text("a;b\n"));
    ExportPage *page = openPage();
    // Once two queries share a title, both carry their ids, and query 9 keeps its own, since its
    // title is the same as a built-in kind's.
    QCOMPARE(page->model().kinds().mid(4),
             QStringList({"Clients d'une ville", "Ventes par service #8", "Liste clients #9", "Ventes par service #10"}));
    choose(page, kind);
    QCOMPARE(page->findChild<QLineEdit *>("extraction")->text(), kind);
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    waitForFile(file);
    // The built-in client list goes to searchClient.php and never to getStatsCustom.php; every
    // stored query goes the other way and sends its own id.
    if (idRequete.isEmpty()) {
        QCOMPARE(m_responder.requestsFor(QStringLiteral("getStatsCustom.php")).size(), 0);
        QCOMPARE(m_responder.requestsFor(QStringLiteral("searchClient.php")).size(), 1);
        return;
    }
    QCOMPARE(m_responder.requestsFor(QStringLiteral("searchClient.php")).size(), 0);
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getStatsCustom.php")).size(), 1);
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getStatsCustom.php")).first().field("idRequete"), idRequete);
}

void TestExportPage::freeFieldKeepsItsTextAndIsSentWhileHidden()
{
    // A UTF-8 body with one CRLF row and one LF row, to show that line endings pass through
    // unchanged.
    const QByteArray rows = "Roy;Anne;12 rue \xC3\x89rables, Magog\r\nTremblay;Luc;Magog\n";
    m_responder.answer(QStringLiteral("getStatsCustom.php"), CannedAnswer::text(rows));
    ExportPage *page = openPage();
    choose(page, QStringLiteral("Clients d'une ville"));
    QLineEdit *free1 = page->findChild<QLineEdit *>("freeField1");
    // Query 7 names "Ville" in param4, so that name labels the first free field.
    QCOMPARE(page->findChild<QLabel *>("freeField1Label")->text(), QStringLiteral("Ville"));
    free1->setFocus();
    QTest::keyClicks(free1, QStringLiteral("Magog"));
    // Query 8 hides the first free field; coming back to query 7 shows the text typed before.
    choose(page, QStringLiteral("Ventes par service"));
    QVERIFY(!page->findChild<QWidget *>("freeField1Row")->isVisible());
    choose(page, QStringLiteral("Clients d'une ville"));
    QCOMPARE(free1->text(), QStringLiteral("Magog"));

    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    // The title's apostrophe leaves the file name.
    waitForFile(QStringLiteral("Clients-dune-ville.csv"));
    const RecordedRequest request = m_responder.requestsFor(QStringLiteral("getStatsCustom.php")).value(0);
    // The run always sends all six parameters, whatever the query names.
    QCOMPARE(request.fieldNames(),
             QStringList({"license", "idRequete", "param1", "param2", "param3", "param4", "param5", "param6"}));
    QCOMPARE(request.field("idRequete"), QStringLiteral("7"));
    // Query 7 leaves param1 to param3 unnamed, yet the run fills them with the groomer's id (1001
    // for "Tous") and the two dates.
    QCOMPARE(request.field("param1"), QStringLiteral("1001"));
    QCOMPARE(request.field("param2"), QStringLiteral("2024-03-05"));
    QCOMPARE(request.field("param3"), QStringLiteral("2024-03-05"));
    QCOMPARE(request.field("param4"), QStringLiteral("Magog"));
    // Free field 2 is empty, so param5 goes out as an empty string.
    QCOMPARE(request.field("param5"), QString());
    // The headers, a line feed and the rows byte for byte (in Windows-1252 on Linux).
    QCOMPARE(readAll(documentsFile(QStringLiteral("Clients-dune-ville.csv"))),
             QByteArray("NOM;PR\xC9NOM;ADRESSE\nRoy;Anne;12 rue \xC9rables, Magog\r\nTremblay;Luc;Magog\n"));
}

void TestExportPage::datePickersOpenOnTheEndDateAndKeepTheOrder()
{
    ExportPage *page = openPage();
    QLineEdit *debut = page->findChild<QLineEdit *>("dateDebut");
    QLineEdit *fin = page->findChild<QLineEdit *>("dateFin");

    // A start date after the end date moves the end date with it.
    QTest::mouseClick(debut, Qt::LeftButton);
    // A tap on a date field opens the picker as an overlay dialog on the page.
    OverlayDialog *dialog = openDialog(page);
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Date début"));
    auto *calendar = dialog->findChild<QCalendarWidget *>();
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));
    // The calendar is limited to dates from 2000-01-01 to 2101-01-01.
    QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2101, 1, 1));
    calendar->setSelectedDate(QDate(2024, 4, 10));
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    QTRY_VERIFY(!openDialog(page));
    // The end date was 2024-03-05, before the new start, so it moves up to 2024-04-10.
    QCOMPARE(debut->text(), QStringLiteral("2024-04-10"));
    QCOMPARE(fin->text(), QStringLiteral("2024-04-10"));

    // Both pickers open on the end date; an end date before the start moves the start.
    QTest::mouseClick(fin, Qt::LeftButton);
    dialog = openDialog(page);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Date fin"));
    calendar = dialog->findChild<QCalendarWidget *>();
    // The picker opens on the end date that the last change set.
    QCOMPARE(calendar->selectedDate(), QDate(2024, 4, 10));
    calendar->setSelectedDate(QDate(2024, 1, 2));
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    QTRY_VERIFY(!openDialog(page));
    // 2024-01-02 comes before the start date of 2024-04-10, so the start date moves back to it.
    QCOMPARE(debut->text(), QStringLiteral("2024-01-02"));
    QCOMPARE(fin->text(), QStringLiteral("2024-01-02"));

    // A cancelled picker changes nothing; the start picker opens on the end date too.
    QTest::mouseClick(fin, Qt::LeftButton);
    // Moving the end date forward to 2024-06-01 keeps the start date at 2024-01-02, since the
    // order already holds.
    openDialog(page)->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2024, 6, 1));
    QVERIFY(clickButton(openDialog(page), QStringLiteral("OK")));
    QTRY_VERIFY(!openDialog(page));
    QTest::mouseClick(debut, Qt::LeftButton);
    dialog = openDialog(page);
    QCOMPARE(dialog->findChild<QCalendarWidget *>()->selectedDate(), QDate(2024, 6, 1));
    dialog->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2024, 2, 2));
    QVERIFY(clickButton(dialog, QStringLiteral("Annuler")));
    QTRY_VERIFY(!openDialog(page));
    // Cancelling after choosing 2024-02-02 leaves both fields as they were.
    QCOMPARE(debut->text(), QStringLiteral("2024-01-02"));
    QCOMPARE(fin->text(), QStringLiteral("2024-06-01"));
}

void TestExportPage::mileageWithoutHomeAddressAlertsAndSendsNothing()
{
    // The default parameters have no starting address, so a mileage run has no place to start its
    // legs from.
    ExportPage *page = openPage();
    choose(page, QStringLiteral("Calcul Kilométrage"));
    // Cleared, so any request sent by the run would show below.
    m_responder.clear();
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    OverlayDialog *alert = openDialog(page);
    QVERIFY(alert);
    QCOMPARE(labelText(alert, QStringLiteral("dialogTitle")), QStringLiteral("Adresse invalide pour:"));
    // The message lists each address at fault, each on a line of its own; here only the missing
    // starting address.
    QCOMPARE(labelText(alert, QStringLiteral("dialogMessage")),
             QStringLiteral("\nVotre adresse initiale dans les paramètres"));
    // It says that the run wrote nothing.
    QCOMPARE(labelText(alert, QStringLiteral("dialogNote")),
             QStringLiteral("Aucun fichier n'a été écrit : corrigez ces adresses, puis recommencez."));
    QCOMPARE(buttonTexts(alert), QStringList{"fermer"});
    // A tap beside the alert does not close it.
    QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(openDialog(page), alert);
    QVERIFY(clickButton(alert, QStringLiteral("fermer")));
    QTRY_VERIFY(!openDialog(page));
    // Nothing was sent, nothing is waiting for an answer, and the page is no longer running.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty());
    QVERIFY(!page->isRunning());
}

void TestExportPage::phonesAskBeforeWriting()
{
    // On iOS the run ends with a choice between sharing and opening, not with the file being
    // opened.
    Platform::setCurrent(PlatformKind::IOS);
    m_responder.answer(QStringLiteral("getStatsDepense.php"), CannedAnswer::json("[]"));
    ExportPage *page = openPage();
    choose(page, QStringLiteral("Calcul dépenses"));
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    QTRY_VERIFY(openDialog(page));
    OverlayDialog *dialog = openDialog(page);
    QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Extraction terminée"));
    QCOMPARE(labelText(dialog, QStringLiteral("dialogMessage")), QStringLiteral("Que voulez-vous faire?"));
    QCOMPARE(buttonTexts(dialog), QStringList({"Partager le fichier", "Ouvrir le fichier"}));
    const QString path = documentsFile(QStringLiteral("Calcul-dépenses.csv"));
    // The file is written only once a choice is made, not when the dialog shows.
    QVERIFY(!QFile::exists(path));

    QVERIFY(clickButton(dialog, QStringLiteral("Partager le fichier")));
    QTRY_COMPARE(m_sheet.requests.size(), 1);
    QCOMPARE(m_sheet.requests[0].path, path);
    // The subject is "Export CSV (Excel) " followed by the kind.
    QCOMPARE(m_sheet.requests[0].subject, QStringLiteral("Export CSV (Excel) Calcul dépenses"));
    QVERIFY(m_sheet.requests[0].text.startsWith(QStringLiteral("Fichier d'exportation compatible avec Excel.")));
    // An empty answer still writes the header and a total line of zeros.
    QCOMPARE(readAll(path), QByteArray("No R\xE9""f.;DATE;Description de la d\xE9pense;D\xE9part;Destination;"
                                       "Retour \xE0 domicile;KM;PRIX;TVQ;TPS;MONTANT\n;;;;;TOTAL:;0.00;0.00;0.00;0.00;0.00"));
    QVERIFY(m_launcher.launched.isEmpty());
}

void TestExportPage::exportActionsWaitForTheRun()
{
    CannedAnswer never;
    never.never = true;
    // never keeps the answer from coming, so the run stays in progress for the rest of the test.
    m_responder.answer(QStringLiteral("getStatsCaseHoraireV1.php"), never);
    ExportPage *page = openPage();
    auto *action = page->findChild<QPushButton *>("exportAction");
    auto *icon = page->findChild<QToolButton *>("exportIcon");
    QTest::mouseClick(action, Qt::LeftButton);
    // The stored-queries request plus the run's request.
    QVERIFY(m_responder.waitForRequests(2));
    QVERIFY(page->isRunning());
    QVERIFY(!action->isEnabled());
    QVERIFY(!icon->isEnabled());
    QVERIFY(page->findChild<LoadingOverlay *>()->isActive());
    // Neither a direct call to extractToFile nor a click on the disabled icon may start a second
    // request while the first waits.
    const int inFlight = serviceRequestsInFlight();
    page->extractToFile();
    QTest::mouseClick(icon, Qt::LeftButton);
    QCOMPARE(serviceRequestsInFlight(), inFlight); // no second request on its way
    QCOMPARE(m_responder.requestsFor(QStringLiteral("getStatsCaseHoraireV1.php")).size(), 1);
    // The back arrow still leaves, with no value.
    bool closed = false;
    connect(page, &Page::pageClosed, this, [&] { closed = true; });
    // Back still closes the page while its run is pending.
    QTest::mouseClick(page->findChild<QToolButton *>("exportBack"), Qt::LeftButton);
    QTRY_VERIFY(closed);
}

void TestExportPage::unreadableAnswerEndsTheRunWithAMessage()
{
    // The body is not the JSON that the expenses kind expects, so the run fails when it reads the
    // answer.
    m_responder.answer(QStringLiteral("getStatsDepense.php"), CannedAnswer::text("erreur SQL"));
    ToastRecorder toasts;
    ExportPage *page = openPage();
    choose(page, QStringLiteral("Calcul dépenses"));
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    // Said in an alert that waits for "OK".
    QTRY_COMPARE(failureAlertTexts(page), QStringList{QString::fromUtf8(ExportPage::kRunFailed)});
    QCOMPARE(toasts.texts, QStringList{});
    QVERIFY(!page->isRunning());
    QVERIFY(!page->findChild<LoadingOverlay *>()->isActive());
    QVERIFY(page->findChild<QPushButton *>("exportAction")->isEnabled());
    QVERIFY(!QFile::exists(documentsFile(QStringLiteral("Calcul-dépenses.csv"))));
}

void TestExportPage::mileageShowsItsProgressAndWritesItsFile()
{
    // Two appointments of one groomer on one day, and a starting address of "Salon".
    m_responder.answer(QStringLiteral("getStatsCaseHoraireRevenus.php"), CannedAnswer::json(R"([
        {"prenomToiletteur":"Julie","nomToiletteur":"B","dateJour":"2024-03-05","prenomClient":"Anne",
         "nomClient":"Roy","nomAnimal":"Rex","adresseDep":"1 rue A"},
        {"prenomToiletteur":"Julie","nomToiletteur":"B","dateJour":"2024-03-05","prenomClient":"Luc",
         "nomClient":"Roy","nomAnimal":"Fifi","adresseDep":"2 rue B"}])"));
    ParamAppInfo params;
    params.adresseInitiale = QStringLiteral("Salon");
    ExportPage *page = openPage(params);
    // Each leg's answer is held back until the test calls it, so the progress can be read between
    // answers.
    QList<std::function<void()>> pending;
    QStringList asked;
    page->setDistanceRequester([&](const QString &origin, const QString &destination,
                                   std::function<void(const DistanceMatrixOutcome &)> done) {
        asked << origin + QStringLiteral(" -> ") + destination;
        // Captured by value: the origin, destination and done callback must outlive the
        // requester's call.
        pending << [=] {
            DistanceMatrixInfo info;
            info.originAddresses = {origin};
            info.destinationAddresses = {destination};
            done(distanceOutcome(info, 2.5));
        };
    });
    choose(page, QStringLiteral("Calcul Kilométrage"));
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    // The test expects only one leg to wait for an answer at a time; the next one is asked for
    // after it is answered.
    QTRY_COMPARE(pending.size(), 1);
    const RecordedRequest request = m_responder.requestsFor(QStringLiteral("getStatsCaseHoraireRevenus.php")).value(0);
    QCOMPARE(request.fieldNames(), QStringList({"license", "dateDebut", "dateFin", "idToiletteur"}));
    auto *overlay = page->findChild<LoadingOverlay *>();
    QVERIFY(overlay->isActive());
    // Two clients make three legs: start to the first client, first to second, then the second
    // back to the start.
    QCOMPARE(overlay->message(), QStringLiteral("Trajets mesurés : 0 sur 3"));
    pending.takeFirst()();
    QCOMPARE(overlay->message(), QStringLiteral("Trajets mesurés : 1 sur 3"));
    saveScreenshot(m_nav->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("exportPageMileage.png"));
    QVERIFY(!page->findChild<QPushButton *>("exportAction")->isEnabled());
    // Each answer can ask for the next leg, so the loop runs until none is left waiting.
    while (!pending.isEmpty())
        pending.takeFirst()();
    waitForFile(QStringLiteral("Calcul-Kilométrage.csv"));
    QCOMPARE(asked, QStringList({"Salon -> 1 rue A", "1 rue A -> 2 rue B", "2 rue B -> Salon"}));
    // Each leg is written as "2.5"; the total, 3 × 2.5 = 7.50, has two decimals, and the return
    // leg has its own "Retour " row.
    QCOMPARE(readAll(documentsFile(QStringLiteral("Calcul-Kilométrage.csv"))),
             QByteArray("TOILETTEUR;DATE;CLIENT;ANIMAL;D\xE9part;Destination;KM\n"
                        "Julie B;2024-03-05;Anne Roy;Rex;Salon;1 rue A;2.5\n"
                        "Julie B;2024-03-05;Luc Roy;Fifi;1 rue A;2 rue B;2.5\n"
                        "Julie B;2024-03-05;Retour ;;2 rue B;Salon;2.5\n"
                        ";;;;;TOTAL KM:;7.50"));
    QVERIFY(!overlay->isActive());
}

// "Tous": the answer holds both groomers' appointments of the day, in the order
// of their start; each groomer drives home, its own clients, home, and the file
// gives the legs in that order.
void TestExportPage::mileageOfAllGroomersDrivesEachDayApart()
{
    m_responder.answer(QStringLiteral("getStatsCaseHoraireRevenus.php"), CannedAnswer::json(R"([
        {"idToiletteur":"12","prenomToiletteur":"Marc","nomToiletteur":"L","dateJour":"2024-03-05",
         "hreDebut":"8.5","prenomClient":"Eve","nomClient":"Roy","nomAnimal":"Lou","adresseDep":"5 rue E"},
        {"idToiletteur":"11","prenomToiletteur":"Julie","nomToiletteur":"B","dateJour":"2024-03-05",
         "hreDebut":"9","prenomClient":"Anne","nomClient":"Roy","nomAnimal":"Rex","adresseDep":"1 rue A"},
        {"idToiletteur":"12","prenomToiletteur":"Marc","nomToiletteur":"L","dateJour":"2024-03-05",
         "hreDebut":"10","prenomClient":"Paul","nomClient":"Roy","nomAnimal":"Max","adresseDep":"6 rue F"},
        {"idToiletteur":"11","prenomToiletteur":"Julie","nomToiletteur":"B","dateJour":"2024-03-05",
         "hreDebut":"11","prenomClient":"Luc","nomClient":"Roy","nomAnimal":"Fifi","adresseDep":"2 rue B"}])"));
    ParamAppInfo params;
    params.adresseInitiale = QStringLiteral("Salon");
    ExportPage *page = openPage(params);
    QStringList asked;
    page->setDistanceRequester([&](const QString &origin, const QString &destination,
                                   std::function<void(const DistanceMatrixOutcome &)> done) {
        asked << origin + QStringLiteral(" -> ") + destination;
        DistanceMatrixInfo info;
        info.originAddresses = {origin};
        info.destinationAddresses = {destination};
        done(distanceOutcome(info, 2.5));
    });
    choose(page, QStringLiteral("Calcul Kilométrage"));
    // Mileage keeps the default groomer choice "Tous".
    QCOMPARE(page->model().toiletteur(), QStringLiteral("Tous"));
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    waitForFile(QStringLiteral("Calcul-Kilométrage.csv"));
    const RecordedRequest request = m_responder.requestsFor(QStringLiteral("getStatsCaseHoraireRevenus.php")).value(0);
    QCOMPARE(request.field(QStringLiteral("idToiletteur")), QStringLiteral("1001"));
    // The 8.5 start comes first, so that groomer's whole day of legs goes before the other's, each
    // from the start address and back; 6 × 2.5 gives a total of 15.00.
    QCOMPARE(asked, QStringList({"Salon -> 5 rue E", "5 rue E -> 6 rue F", "6 rue F -> Salon", "Salon -> 1 rue A",
                                 "1 rue A -> 2 rue B", "2 rue B -> Salon"}));
    QCOMPARE(readAll(documentsFile(QStringLiteral("Calcul-Kilométrage.csv"))),
             QByteArray("TOILETTEUR;DATE;CLIENT;ANIMAL;D\xE9part;Destination;KM\n"
                        "Marc L;2024-03-05;Eve Roy;Lou;Salon;5 rue E;2.5\n"
                        "Marc L;2024-03-05;Paul Roy;Max;5 rue E;6 rue F;2.5\n"
                        "Marc L;2024-03-05;Retour ;;6 rue F;Salon;2.5\n"
                        "Julie B;2024-03-05;Anne Roy;Rex;Salon;1 rue A;2.5\n"
                        "Julie B;2024-03-05;Luc Roy;Fifi;1 rue A;2 rue B;2.5\n"
                        "Julie B;2024-03-05;Retour ;;2 rue B;Salon;2.5\n"
                        ";;;;;TOTAL KM:;15.00"));
    saveScreenshot(m_nav->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("exportPageMileageTous.png"));
}

// The all-groomers choice ends the groomer menu once, found by its id: a
// groomer whose label reads "Tous" is a groomer like the others.
void TestExportPage::allGroomersChoiceIsKnownByItsId()
{
    // A groomer labelled "Tous" with id 14 stays a groomer; id 1001 is still appended, and it is
    // the default choice.
    const ExportModel model({QStringLiteral("11"), QStringLiteral("14")}, {QStringLiteral("Julie"), QStringLiteral("Tous")},
                            ParamAppInfo(), QDate(2024, 3, 5));
    QCOMPARE(model.groomerIds(), QStringList({"11", "14", "1001"}));
    QCOMPARE(model.groomerId(), QStringLiteral("1001"));
    // When 1001 is already among the given ids, it is not appended a second time.
    const ExportModel given({QStringLiteral("11"), QStringLiteral("1001")}, {QStringLiteral("Julie"), QStringLiteral("Tous")},
                            ParamAppInfo(), QDate(2024, 3, 5));
    QCOMPARE(given.groomerIds(), QStringList({"11", "1001"}));
}

void TestExportPage::mileageNamesTheProblemAddresses()
{
    m_responder.answer(QStringLiteral("getStatsCaseHoraireRevenus.php"), CannedAnswer::json(R"([
        {"prenomToiletteur":"Julie","nomToiletteur":"B","dateJour":"2024-03-05","prenomClient":"Anne",
         "nomClient":"Roy","adresseDep":"nulle part"}])"));
    ParamAppInfo params;
    params.adresseInitiale = QStringLiteral("Salon");
    ExportPage *page = openPage(params);
    // Only the leg to "nulle part" reports its destination not found; any other leg reports its
    // origin not found.
    page->setDistanceRequester([](const QString &, const QString &destination,
                                  std::function<void(const DistanceMatrixOutcome &)> done) {
        DistanceMatrixOutcome outcome = rejectedOutcome();
        outcome.destinationNotFound = destination == QStringLiteral("nulle part");
        outcome.originNotFound = !outcome.destinationNotFound;
        done(outcome);
    });
    choose(page, QStringLiteral("Calcul Kilométrage"));
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    QTRY_VERIFY(openDialog(page));
    // The alert names the client of the appointment whose address was not found, not the address.
    QCOMPARE(labelText(openDialog(page), QStringLiteral("dialogMessage")), QStringLiteral("\nAnne Roy"));
    QVERIFY(!page->isRunning());
    // The run wrote no file and is no longer running.
    QVERIFY(!QFile::exists(documentsFile(QStringLiteral("Calcul-Kilométrage.csv"))));
}


// Every kind: a second run answered with a status other than 200 (its body the
// service's "erreur", or even a body of its kind) writes nothing, keeps the file
// of the first run and says why, with the status.
void TestExportPage::failedRunKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("good");   // the first run's answer
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("failed"); // the second run's body, with status 500
    QTest::addColumn<QString>("said");
    // One expense row with its amounts, the answer of the first expenses run.
    const QByteArray depense = R"([{"refNum":"R1","dateDepense":"2024-03-05","descDepense":"Shampoing",)"
                               R"("montantDepense":"10","montantTvq":"1","montantTps":"0.5","montantTotal":"11.5"}])";
    const QByteArray mileage = R"([{"prenomToiletteur":"Julie","nomToiletteur":"B","dateJour":"2024-03-05",)"
                               R"("prenomClient":"Anne","nomClient":"Roy","nomAnimal":"Rex","adresseDep":"1 rue A"}])";
    const QByteArray revenue = R"([{"idRecu":"5001","prenomToiletteur":"Julie","nomToiletteur":"B",)"
                               R"("dateJour":"2024-03-05","prenomClient":"Anne","nomClient":"Roy","nomAnimal":"Rex",)"
                               R"("descSoins":"Bain","prixFinal":"100","prixAvTx":"100","tauxTPS":"0","tauxTVQ":"0"}])";
    // The message adds the status and the answer's body to a fixed prefix.
    const QString said500 = QString::fromUtf8("L'extraction a échoué (code 500) : erreur");
    QTest::newRow("stored query") << "Ventes par service" << "getStatsCustom.php"
                                  << QByteArray("BAIN;3;120.00\nCOUPE;4;200.00\n") << "Ventes-par-service.csv"
                                  << QByteArray("erreur") << said500;
    QTest::newRow("stored query with a free field") << "Clients d'une ville" << "getStatsCustom.php"
                                                    << QByteArray("Roy;Anne;1 rue A\n")
                                                    << QStringLiteral("Clients-dune-ville.csv")
                                                    << QByteArray("erreur") << said500;
    QTest::newRow("expenses") << QString::fromUtf8("Calcul dépenses") << "getStatsDepense.php" << depense
                              << QString::fromUtf8("Calcul-dépenses.csv") << QByteArray("erreur") << said500;
    QTest::newRow("expenses, a 500 of its kind") << QString::fromUtf8("Calcul dépenses") << "getStatsDepense.php"
                                                 << depense << QString::fromUtf8("Calcul-dépenses.csv")
                                                 << QByteArray("[]")
                                                 << QString::fromUtf8("L'extraction a échoué (code 500) : []");
    QTest::newRow("mileage") << QString::fromUtf8("Calcul Kilométrage") << "getStatsCaseHoraireRevenus.php"
                             << mileage << QString::fromUtf8("Calcul-Kilométrage.csv") << QByteArray("erreur")
                             << said500;
    QTest::newRow("revenue") << "Revenu-Service" << "getStatsCaseHoraireV1.php" << revenue << "Revenu-Service.csv"
                             << QByteArray("erreur") << said500;
    QTest::newRow("clients") << "Liste clients" << "searchClient.php"
                             << QByteArray(R"([{"nomClient":"Roy","prenomClient":"Anne"}])") << "Liste-clients.csv"
                             << QByteArray("erreur") << said500;
}

void TestExportPage::failedRunKeepsTheEarlierFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, script);
    QFETCH(QByteArray, good);
    QFETCH(QString, file);
    QFETCH(QByteArray, failed);
    QFETCH(QString, said);
    // JSON kinds answer with an array; stored queries answer with plain text, so the first byte
    // chooses how both answers are served.
    const bool json = good.startsWith('[');
    m_responder.answerOnce(script, json ? CannedAnswer::json(good) : CannedAnswer::text(good));
    // Queued second, so the second run gets status 500 with the failing body.
    m_responder.answerOnce(script, json ? CannedAnswer::json(failed, 500) : CannedAnswer::text(failed, 500));
    ParamAppInfo params;
    params.adresseInitiale = QStringLiteral("Salon");
    ExportPage *page = openPage(params);
    // Every leg answers 2.5, so the mileage row can write its first file.
    page->setDistanceRequester([](const QString &origin, const QString &destination,
                                  std::function<void(const DistanceMatrixOutcome &)> done) {
        DistanceMatrixInfo info;
        info.originAddresses = {origin};
        info.destinationAddresses = {destination};
        done(distanceOutcome(info, 2.5));
    });
    choose(page, kind);
    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    waitForFile(file);
    QTRY_VERIFY(!page->isRunning());
    const QByteArray written = readAll(documentsFile(file));
    // More than 10 bytes shows that the first run wrote real content to compare with later.
    QVERIFY(written.size() > 10);
    QCOMPARE(failureAlertTexts(page), QStringList{});

    QTest::mouseClick(page->findChild<QPushButton *>("exportAction"), Qt::LeftButton);
    QTRY_COMPARE(failureAlertTexts(page), QStringList{said});
    QVERIFY(!page->isRunning());
    // The failed run left the earlier file's bytes unchanged.
    QCOMPARE(readAll(documentsFile(file)), written);
    QCOMPARE(m_responder.requestsFor(script).size(), 2);
    // The file was opened once, for the first run only.
    QCOMPARE(m_launcher.launched, QList<QUrl>{QUrl::fromLocalFile(documentsFile(file))});
}

// QTEST_MAIN creates a QApplication, which the page's widgets need.
QTEST_MAIN(TestExportPage)
#include "tst_exportPage.moc"

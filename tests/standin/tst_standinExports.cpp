// The stand-in's export scripts (the stored queries and the four extractions), and
// the export screen against the stand-in with its demo salon: each kind of
// extraction writes its file in the documents folder.
#include "expenses_exports/csvExport.h"
#include "expenses_exports/exportPage.h"
#include "platform/appSettings.h"
#include "platform/documentsFolder.h"
#include "platform/platform.h"
#include "platform/urlLauncher.h"
#include "service/formCodec.h"
#include "widgets/dialogs.h"
#include "screenFixture.h"
#include "standinDemo.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace ScreenFixture;


// Export screen tests write into the documents folder, which cleanup empties after each test; URLs
// the page opens go to m_launcher instead of the system.
class TestStandinExports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void storedQueriesLeaveTheirStatementsOnTheService();
    void appointmentsOfARange_data();
    void appointmentsOfARange();
    void expensesOfARange();
    void storedQueryBindsItsValues();
    void storedQueryValuesNeverBecomeSql();
    void storedQueryRowsKeepTheirCellsAndRunNoFormula();
    void storedQueryOfAnotherAccountOrUnknownGivesNothing();
    void onlyOneStoredSelectRuns_data();
    void onlyOneStoredSelectRuns();

    void everyKindWritesItsFile_data();
    void everyKindWritesItsFile();

private:
    StandinResponse post(const QString &script, const FormFields &fields);
    QString idOfQuery(const char *title);

    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    QString m_key;
    QString m_otherKey = QStringLiteral("cle-autre-salon");
    // Registered as the UrlLauncher instance in initTestCase, so it must outlive every test.
    RecordingUrlLauncher m_launcher;
};

void TestStandinExports::initTestCase()
{
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("s.db"))));
    QVERIFY(seedDemoData(m_store));
    m_key = demoAccountKey(m_store);
    QString error;
    QVERIFY2(addDemoSalonAccount(m_store, QStringLiteral("autre@vostrel.test"), m_otherKey, QDate::currentDate(), &error),
             qPrintable(error));
    m_server = standinServerFor(m_store);
    const quint16 port = serveOnLoopback(*m_server);
    QVERIFY(port != 0);
    // The maps service is the stand-in itself, as in the demo.
    AppSettings settings = AppSettings::instance();
    settings.mapsBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    settings.mapsApiKey.clear();
    AppSettings::setInstance(settings);
    UrlLauncher::setInstance(&m_launcher);
    Platform::setCurrent(PlatformKind::Linux);
}

void TestStandinExports::cleanup()
{
    // Emptying the folder after each test means a file found by everyKindWritesItsFile was written
    // by that data row.
    QDir(localPath()).removeRecursively();
}

StandinResponse TestStandinExports::post(const QString &script, const FormFields &fields)
{
    return m_server->handle(script, encodeForm(fields));
}

QString TestStandinExports::idOfQuery(const char *title)
{
    const QList<QJsonObject> rows = rowsOf(post(QStringLiteral("getRequete.php"), {{QStringLiteral("license"), m_key}}));
    for (const QJsonObject &row : rows) {
        if (row.value(QStringLiteral("titreRequete")).toString() == QString::fromUtf8(title))
            return row.value(QStringLiteral("idRequete")).toString();
    }
    return {};
}

void TestStandinExports::storedQueriesLeaveTheirStatementsOnTheService()
{
    const QList<QJsonObject> rows = rowsOf(post(QStringLiteral("getRequete.php"), {{QStringLiteral("license"), m_key}}));
    // Exactly two stored queries, in this order; only the town query has a free field, named Ville
    // in param4.
    QCOMPARE(column(rows, "titreRequete"),
             QStringList({QString::fromUtf8(DemoSalon::kStoredQueryServices), QString::fromUtf8(DemoSalon::kStoredQueryTown)}));
    QCOMPARE(column(rows, "param4"), QStringList({QString(), QStringLiteral("Ville")}));
    // No row carries requeteSql, so the statements never reach the app.
    for (const QJsonObject &row : rows)
        QVERIFY(!row.contains(QStringLiteral("requeteSql")));
    // A wrong key gives an empty list.
    QVERIFY(rowsOf(post(QStringLiteral("getRequete.php"), {{QStringLiteral("license"), QStringLiteral("faux")}})).isEmpty());
}

void TestStandinExports::appointmentsOfARange_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("revenue") << "getStatsCaseHoraireV1.php";
    QTest::newRow("mileage") << "getStatsCaseHoraireRevenus.php";
}

void TestStandinExports::appointmentsOfARange()
{
    QFETCH(QString, script);
    const QDate today = QDate::currentDate();
    const QString from = today.addDays(-14).toString(Qt::ISODate);
    const QString to = today.addDays(-1).toString(Qt::ISODate);
    // Posts a date range and a groomer id to the script under test with the demo account's key.
    const auto ask = [&](const QString &groomer, const QString &a, const QString &b) {
        return rowsOf(post(script, {{QStringLiteral("license"), m_key},
                                    {QStringLiteral("dateDebut"), a},
                                    {QStringLiteral("dateFin"), b},
                                    {QStringLiteral("idToiletteur"), groomer}}));
    };
    // Under groomer id 1001 the rows span several groomers, while one groomer's own id narrows
    // them to that groomer alone.
    const QList<QJsonObject> all = ask(QStringLiteral("1001"), from, to);
    QVERIFY(all.size() > 5);
    QSet<QString> groomers;
    QString previous;
    for (const QJsonObject &row : all) {
        // Only appointments (typeCase "1") come back, and none with status "99".
        QCOMPARE(row.value(QStringLiteral("typeCase")).toString(), QStringLiteral("1"));
        QVERIFY(row.value(QStringLiteral("idStatut")).toString() != QStringLiteral("99"));
        const QString day = row.value(QStringLiteral("dateJour")).toString();
        // ISO yyyy-MM-dd strings sort like the days they name, so plain string comparisons check
        // both the range and the order.
        QVERIFY(day >= from && day <= to);
        QVERIFY(day >= previous);
        previous = day;
        groomers.insert(row.value(QStringLiteral("idToiletteur")).toString());
    }
    QVERIFY(groomers.size() > 1);
    const QString one = *groomers.begin();
    const QList<QJsonObject> mine = ask(one, from, to);
    QVERIFY(!mine.isEmpty() && mine.size() < all.size());
    const QStringList mineGroomers = column(mine, "idToiletteur");
    QCOMPARE(QSet<QString>(mineGroomers.begin(), mineGroomers.end()).size(), 1);
    // A start that is not a date gives no rows.
    QVERIFY(ask(QStringLiteral("1001"), QStringLiteral("hier"), to).isEmpty());
    // The other account asking for the same groomer and range gets nothing.
    QVERIFY(rowsOf(post(script, {{QStringLiteral("license"), m_otherKey},
                                 {QStringLiteral("dateDebut"), from},
                                 {QStringLiteral("dateFin"), to},
                                 {QStringLiteral("idToiletteur"), one}}))
                .isEmpty());
}

void TestStandinExports::expensesOfARange()
{
    const QDate today = QDate::currentDate();
    const QList<QJsonObject> rows = rowsOf(post(QStringLiteral("getStatsDepense.php"),
                                                {{QStringLiteral("license"), m_key},
                                                 {QStringLiteral("dateDebut"), today.addDays(-60).toString(Qt::ISODate)},
                                                 {QStringLiteral("dateFin"), today.toString(Qt::ISODate)}}));
    QVERIFY(!rows.isEmpty());
    const QStringList dates = column(rows, "dateDepense");
    QStringList sorted = dates;
    sorted.sort();
    // Expenses come back sorted by date, oldest first.
    QCOMPARE(dates, sorted);
    QVERIFY(dates.first() >= today.addDays(-60).toString(Qt::ISODate));
}

void TestStandinExports::storedQueryBindsItsValues()
{
    // The body is text, not JSON: one line per row, cells separated by ";". Here exactly one
    // client matches the address fragment in param4.
    const StandinResponse town = post(QStringLiteral("getStatsCustom.php"),
                                      {{QStringLiteral("license"), m_key},
                                       {QStringLiteral("idRequete"), idOfQuery(DemoSalon::kStoredQueryTown)},
                                       {QStringLiteral("param1"), QStringLiteral("1001")},
                                       {QStringLiteral("param2"), QString()},
                                       {QStringLiteral("param3"), QString()},
                                       {QStringLiteral("param4"), QStringLiteral("1250, rue King Ouest")},
                                       {QStringLiteral("param5"), QString()},
                                       {QStringLiteral("param6"), QString()}});
    QCOMPARE(QString::fromUtf8(town.body),
             QStringLiteral("Bouchard;Hélène;1250, rue King Ouest, Sherbrooke (Québec) J1H 1S3\n"));

    const QDate today = QDate::currentDate();
    // Only the first three parameters are sent; each line of the answer has three cells, so two
    // separators.
    const StandinResponse sales = post(QStringLiteral("getStatsCustom.php"),
                                       {{QStringLiteral("license"), m_key},
                                        {QStringLiteral("idRequete"), idOfQuery(DemoSalon::kStoredQueryServices)},
                                        {QStringLiteral("param1"), QStringLiteral("1001")},
                                        {QStringLiteral("param2"), today.addDays(-30).toString(Qt::ISODate)},
                                        {QStringLiteral("param3"), today.toString(Qt::ISODate)}});
    const QStringList lines = QString::fromUtf8(sales.body).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 1);
    for (const QString &line : lines)
        QCOMPARE(line.count(QLatin1Char(';')), 2);
}

void TestStandinExports::storedQueryRowsKeepTheirCellsAndRunNoFormula()
{
    // The new client carries every hard case at once: quotes in the first name, a last name that
    // looks like a formula, and a ";" inside the address.
    const StandinResponse added = post(QStringLiteral("insertClientV2.php"),
                                       {{QStringLiteral("license"), m_key},
                                        {QStringLiteral("actif"), QStringLiteral("1")},
                                        {QStringLiteral("prenom"), QStringLiteral("Jean \"Ti-Jean\"")},
                                        {QStringLiteral("nom"), QStringLiteral("=1+1")},
                                        {QStringLiteral("telCell"), QStringLiteral("8195550101")},
                                        {QStringLiteral("adresseDep"), QStringLiteral("12 rue Formule; app. 3, Magog")}});
    QVERIFY2(added.body.startsWith("succes"), added.body.constData());
    // Matching "rue Formule" finds only the client just added.
    const StandinResponse town = post(QStringLiteral("getStatsCustom.php"),
                                      {{QStringLiteral("license"), m_key},
                                       {QStringLiteral("idRequete"), idOfQuery(DemoSalon::kStoredQueryTown)},
                                       {QStringLiteral("param4"), QStringLiteral("rue Formule")}});
    // The service's row keeps its three cells: the address's ";" and the
    // first name's quotes are quoted.
    const QString row = QStringLiteral("=1+1;\"Jean \"\"Ti-Jean\"\"\";\"12 rue Formule; app. 3, Magog\"\n");
    QCOMPARE(QString::fromUtf8(town.body), row);
    // Parsing the row back gives the three cells as they were entered.
    QCOMPARE(readCsvRows(row),
             (QList<QStringList>{{"=1+1", "Jean \"Ti-Jean\"", "12 rue Formule; app. 3, Magog"}}));
    // The file that the export writes runs no formula and keeps the cells.
    const QString csv = storedQueryCsv(QStringLiteral("NOM;PRÉNOM;ADRESSE"), QString::fromUtf8(town.body));
    QCOMPARE(csv, QStringLiteral("NOM;PRÉNOM;ADRESSE\n'=1+1;\"Jean \"\"Ti-Jean\"\"\";\"12 rue Formule; app. 3, Magog\"\n"));
}

void TestStandinExports::storedQueryValuesNeverBecomeSql()
{
    const QString id = idOfQuery(DemoSalon::kStoredQueryTown);
    // Values shaped like SQL or like the account placeholder are bound as plain text; no address
    // contains them, so each body is empty.
    for (const QString &value : {QStringLiteral("' OR 1=1 --"), QStringLiteral("%'; DELETE FROM client; --"),
                                 QStringLiteral("@account")}) {
        const StandinResponse answer = post(QStringLiteral("getStatsCustom.php"),
                                            {{QStringLiteral("license"), m_key},
                                             {QStringLiteral("idRequete"), id},
                                             {QStringLiteral("param4"), value}});
        QCOMPARE(answer.body, QByteArray());
    }
    // The client table still has rows after those values were sent.
    QVERIFY(!rowsOf(post(QStringLiteral("searchClient.php"), {{QStringLiteral("license"), m_key},
                                                              {QStringLiteral("search"), QString()}}))
                 .isEmpty());
}

void TestStandinExports::storedQueryOfAnotherAccountOrUnknownGivesNothing()
{
    const QString id = idOfQuery(DemoSalon::kStoredQueryTown);
    const StandinResponse other = post(QStringLiteral("getStatsCustom.php"),
                                       {{QStringLiteral("license"), m_otherKey},
                                        {QStringLiteral("idRequete"), id},
                                        {QStringLiteral("param4"), QStringLiteral("Sherbrooke")}});
    // The demo account's stored query run under the other account's key gives an empty body.
    QCOMPARE(other.body, QByteArray());
    const StandinResponse unknown = post(QStringLiteral("getStatsCustom.php"),
                                         {{QStringLiteral("license"), m_key}, {QStringLiteral("idRequete"), QStringLiteral("999")}});
    // An unknown query id also gives an empty body.
    QCOMPARE(unknown.body, QByteArray());
}

void TestStandinExports::onlyOneStoredSelectRuns_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("runs");
    QTest::newRow("select") << "SELECT nomClient FROM client WHERE accountId = @account AND nomClient = 'Côté'" << true;
    // A placeholder inside a quoted text is left as it is, so the statement still runs.
    QTest::newRow("placeholder inside a text stays") << "SELECT '@param1;x' FROM client WHERE accountId = @account LIMIT 1" << true;
    QTest::newRow("second statement") << "SELECT 1; DELETE FROM client" << false;
    QTest::newRow("update") << "UPDATE client SET nomClient = 'x' WHERE accountId = @account" << false;
    // @param7 lies beyond param1 to param6 and is refused.
    QTest::newRow("unknown placeholder") << "SELECT @param7 FROM client" << false;
}

void TestStandinExports::onlyOneStoredSelectRuns()
{
    QFETCH(QString, statement);
    QFETCH(bool, runs);
    const qint64 account = m_store.accountForKey(m_key).value();
    // Inserts a stored query for the demo account straight into the store, with the statement of
    // the current data row.
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO requete (accountId, titreRequete, requeteSql, colEntetes)"
                                        " VALUES (?, 'essai', ?, 'A')"),
                         {account, statement}));
    const QString id = QString::number(m_store.lastInsertId());
    const StandinResponse answer = post(QStringLiteral("getStatsCustom.php"),
                                        {{QStringLiteral("license"), m_key}, {QStringLiteral("idRequete"), id}});
    // The row is deleted before the checks, since a failing QCOMPARE returns and would otherwise
    // leave it for the next data row.
    QVERIFY(m_store.exec(QStringLiteral("DELETE FROM requete WHERE idRequete = ?"), {id}));
    // A statement that runs gives a non-empty body; a refused one gives an empty body.
    QCOMPARE(!answer.body.isEmpty(), runs);
    // "Côté" is still found, so a refused UPDATE or DELETE changed nothing.
    QVERIFY(!rowsOf(post(QStringLiteral("searchClient.php"), {{QStringLiteral("license"), m_key},
                                                              {QStringLiteral("search"), QStringLiteral("Côté")}}))
                 .isEmpty());
}

void TestStandinExports::everyKindWritesItsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("header");
    QTest::newRow("revenue") << "Revenu-Service" << "Revenu-Service.csv" << "# Reçu;TOILETTEUR;";
    QTest::newRow("clients") << "Liste clients" << "Liste-clients.csv" << "NOM;PRÉNOM;actif;";
    QTest::newRow("expenses") << "Calcul dépenses" << "Calcul-dépenses.csv" << "No Réf.;DATE;";
    QTest::newRow("mileage") << "Calcul Kilométrage" << "Calcul-Kilométrage.csv" << "TOILETTEUR;DATE;CLIENT;";
    QTest::newRow("stored query") << "Ventes par service" << "Ventes-par-service.csv" << "SERVICE;NOMBRE;VENTES\n";
    // File names come from the kind: spaces become "-" and the apostrophe is dropped, as "Clients
    // d'une ville" gives "Clients-dune-ville.csv".
    QTest::newRow("stored query with a free field") << "Clients d'une ville" << "Clients-dune-ville.csv"
                                                    << "NOM;PRÉNOM;ADRESSE\nBouchard;Hélène;";
}

void TestStandinExports::everyKindWritesItsFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QString, header);
    Navigator *nav = showNavigator(QSize(900, 700));
    const std::unique_ptr<Navigator> owner(nav);
    ParamAppInfo params;
    params.adresseInitiale = QStringLiteral("2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8");
    auto *page = new ExportPage(m_key, {QStringLiteral("1"), QStringLiteral("2")},
                                {QStringLiteral("Julie"), QStringLiteral("Marc")}, params);
    nav->push(page);
    // Six kinds: the four extractions plus the two stored queries.
    QTRY_COMPARE(page->model().kinds().size(), 6);

    auto *menuButton = page->findChild<QToolButton *>(QStringLiteral("extractionMenu"));
    // Emitting aboutToShow by hand lets whatever fills the menu on that signal run before its
    // actions are searched.
    QMetaObject::invokeMethod(menuButton->menu(), "aboutToShow");
    for (QAction *action : menuButton->menu()->actions()) {
        if (action->text() == kind)
            action->trigger();
    }
    // Confirms that triggering the action selected that kind.
    QCOMPARE(page->model().extraction(), kind);
    if (kind == QStringLiteral("Clients d'une ville")) {
        // The town query's free field, sent as param4; "1250, rue King" matches the one client the
        // header data row expects.
        auto *free = page->findChild<QLineEdit *>(QStringLiteral("freeField1"));
        free->setFocus();
        QTest::keyClicks(free, QStringLiteral("1250, rue King"));
    }
    // A week of the past: the demo salon has appointments on those days.
    if (page->model().isDateDebutShown()) {
        // Opens the date dialog and sets the start a week back before confirming it.
        QTest::mouseClick(page->findChild<QLineEdit *>(QStringLiteral("dateDebut")), Qt::LeftButton);
        openDialog(page)->findChild<QCalendarWidget *>()->setSelectedDate(QDate::currentDate().addDays(-7));
        QVERIFY(clickButton(openDialog(page), QStringLiteral("OK")));
        QTRY_VERIFY(!openDialog(page));
    }
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("exportAction")), Qt::LeftButton);
    const QString path = QDir(localPath()).filePath(file);
    QTRY_VERIFY2(QFile::exists(path), qPrintable(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file is decoded as windows-1252 so the accented headers compare as written.
    QStringDecoder decoder("windows-1252");
    const QString text = decoder.decode(written.readAll());
    QVERIFY2(text.startsWith(header), qPrintable(text.left(200)));
    // More than one newline means the header plus at least one row.
    QVERIFY(text.count(QLatin1Char('\n')) > 1);
    if (kind == QStringLiteral("Calcul Kilométrage")) {
        // Every trip measured by the stand-in's maps service, the total last.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 3);
        // The last line holds the total distance, and it must not be zero.
        QVERIFY(lines.last().startsWith(QStringLiteral(";;;;;TOTAL KM:;")));
        QVERIFY(lines.last() != QStringLiteral(";;;;;TOTAL KM:;0.00"));
        // The line before the total holds a "Retour" cell.
        QVERIFY(lines.at(lines.size() - 2).contains(QStringLiteral(";Retour ;")));
    }
}

QTEST_MAIN(TestStandinExports)
#include "tst_standinExports.moc"

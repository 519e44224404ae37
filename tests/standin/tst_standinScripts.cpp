// The stand-in's salon records, its demo salon and the scripts of the main
// screen's start-up and the calendar load.
#include "records/animalClientInfo.h"
#include "records/animalInfo.h"
#include "records/attenteInfo.h"
#include "records/casehoraire.h"
#include "records/catDepenseInfo.h"
#include "records/clientInfo.h"
#include "records/depenseInfo.h"
#include "records/especeInfo.h"
#include "records/modeleHoraireInfo.h"
#include "records/modeleHoraireItemInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "records/requeteInfo.h"
#include "records/soinsExtraInfo.h"
#include "records/soinsInfo.h"
#include "records/statutInfo.h"
#include "records/tailleInfo.h"
#include "records/toiletteurInfo.h"
#include "records/typeCaseInfo.h"
#include "service/serviceClient.h"
#include "utils/utils.h"
#include "standinDemo.h"
#include "standinServer.h"
#include "standinStore.h"
#include "standinFixture.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

// The rows of a record-list answer, or why it is not one: a JSON array of
// objects whose values are all texts, sent as UTF-8 HTML with status 200.
std::optional<QList<QJsonObject>> recordsOf(const StandinResponse &response, QString *why)
{
    // Each check returns at the first failure and writes its reason through why, so why must point
    // at a string. The checks run status, then content type, then JSON shape, then every value, so
    // a 403 is reported by its status rather than as a parse error.
    if (response.status != 200) {
        *why = QStringLiteral("status %1").arg(response.status);
        return std::nullopt;
    }
    // The content type is compared byte for byte, so another spelling of the same type, such as
    // lowercase utf-8 or a missing space, counts as a failure.
    if (response.contentType != "text/html; charset=UTF-8") {
        *why = QString::fromLatin1("content type " + response.contentType);
        return std::nullopt;
    }
    QJsonParseError error;
    // A body that is not JSON gives a null document, which fails the array check below. The parse
    // error itself is not used; only the first 80 bytes of the body go into the reason.
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    if (!document.isArray()) {
        *why = QStringLiteral("not an array: ") + QString::fromUtf8(response.body.left(80));
        return std::nullopt;
    }
    // An empty array passes and yields an empty list, so callers that need rows must check the
    // size themselves.
    QList<QJsonObject> rows;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject()) {
            *why = QStringLiteral("an element is not an object");
            return std::nullopt;
        }
        const QJsonObject row = value.toObject();
        // Numbers, booleans and nulls are refused. For example, a row {"idClient": 5} fails here
        // with "value of idClient is not a text".
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (!it.value().isString()) {
                *why = QStringLiteral("value of %1 is not a text").arg(it.key());
                return std::nullopt;
            }
        }
        rows.append(row);
    }
    return rows;
}

// Declares var##Why and var##Opt beside var, so a scope can use the macro only once per name.
// QVERIFY2 returns from the test function on failure, so the reference bound last never sees an
// empty optional. That reference points into var##Opt and stays valid for the rest of the scope.
#define RECORDS(var, response)                                                                                 \
    QString var##Why;                                                                                          \
    const std::optional<QList<QJsonObject>> var##Opt = recordsOf(response, &var##Why);                        \
    QVERIFY2(var##Opt, qPrintable(var##Why));                                                                  \
    const QList<QJsonObject> &var = *var##Opt

// One value per row, in row order, so the result can be compared with an ordered list.
QStringList idsOf(const QList<QJsonObject> &rows, const char *key)
{
    QStringList ids;
    for (const QJsonObject &row : rows)
        ids.append(field(row, key));
    return ids;
}

// Zero-padded year-month-day text. Comparing two such texts orders them as dates, which the week
// filter and the reminder ordering rely on.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The Sunday to Saturday week that holds the day.
std::pair<QDate, QDate> weekOf(const QDate &day)
{
    // Qt numbers Monday 1 to Sunday 7, so modulo 7 turns Sunday into 0 and leaves that day in
    // place. A Wednesday (3) goes back three days to its Sunday and a Saturday (6) goes back six;
    // the Saturday is always six days after the Sunday.
    const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
    return {sunday, sunday.addDays(6)};
}

// Only type "1" entries that are not status "99" and end by hour 24 count, so cancelled entries
// and those running past midnight never join a group.
bool isAppointmentEntry(const QJsonObject &row)
{
    return field(row, "typeCase") == QLatin1String("1") && field(row, "idStatut") != QLatin1String("99")
        && field(row, "hreFin").toDouble() <= 24;
}

// Runs of consecutive appointment entries of one groomer starting together, as
// the calendar groups them.
QList<QList<QJsonObject>> groupsOf(const QList<QJsonObject> &rows)
{
    // groups receives only runs of two or more entries; current holds the run being built.
    QList<QList<QJsonObject>> groups;
    QList<QJsonObject> current;
    // Closes the current run. A run of a single entry is dropped, not reported as a group.
    auto flush = [&] {
        if (current.size() > 1)
            groups.append(current);
        current.clear();
    };
    for (const QJsonObject &row : rows) {
        // Skipped rows do not close the run, so two matching entries with a non-appointment row
        // between them still form one group.
        if (!isAppointmentEntry(row))
            continue;
        if (!current.isEmpty()) {
            // Matching against the first member is enough, because every member already matched
            // it. hreDebut is compared as text, so "9" and "9.0" would not match.
            const QJsonObject &previous = current.first();
            if (field(previous, "idToiletteur") == field(row, "idToiletteur")
                && field(previous, "dateJour") == field(row, "dateJour")
                && field(previous, "hreDebut") == field(row, "hreDebut")) {
                current.append(row);
                continue;
            }
        }
        // For example, rows A and B for one groomer at 9 on one day, then C at 10. A and B form a
        // group; C starts a new run and, if nothing joins it, the final flush drops it.
        flush();
        current.append(row);
    }
    // The last run is flushed here because the loop only flushes when a row breaks a run.
    flush();
    return groups;
}

// The largest number of cancellations of one groomer's day that follow each
// other among that groomer's cancellations, as the calendar stacks them.
int largestCancellationStack(const QList<QJsonObject> &rows)
{
    // For each groomer: the day of that groomer's last cancellation, and the length of the current
    // run of same-day cancellations.
    QHash<QString, QString> previousDay;
    QHash<QString, int> run;
    int largest = 0;
    for (const QJsonObject &row : rows) {
        // Rows other than type "1" with status "99" are skipped; they neither extend nor break a
        // run.
        if (field(row, "typeCase") != QLatin1String("1") || field(row, "idStatut") != QLatin1String("99"))
            continue;
        const QString groomer = field(row, "idToiletteur");
        const QString day = field(row, "dateJour");
        // A groomer's first cancellation finds an empty previous day and starts at 1. For one
        // groomer, in row order, days 1, 1, (another groomer's row), 1, 2 give runs 1, 2, 3, 1, so
        // the result is 3.
        run[groomer] = previousDay.value(groomer) == day ? run.value(groomer) + 1 : 1;
        previousDay[groomer] = day;
        largest = std::max(largest, run[groomer]);
    }
    return largest;
}

// A fresh store with the demo salon seeded for a given day, and its server.
struct DemoSalonFixture
{
    // Members are destroyed in reverse order: first the server built from the store, then the
    // store, then the temporary directory holding its database file.
    QTemporaryDir dir;
    StandinStore store;
    std::unique_ptr<StandinServer> server;
    QString key;
    QString error;

    // The steps run in order and stop at the first failure, with its text left in error. The
    // server is created only after seeding succeeds, so a failed open leaves server null.
    bool open(const QDate &today)
    {
        if (!store.open(dir.filePath(QStringLiteral("demo.db")), &error))
            return false;
        // The key embeds the seeding day, so fixtures for different days never share an account
        // key.
        key = QStringLiteral("fixture-key-") + dateText(today);
        if (!addDemoSalonAccount(store, QStringLiteral("fixture@vostrel.test"), key, today, &error))
            return false;
        server = standinServerFor(store);
        return true;
    }
};

} // namespace

// QtTest runs initTestCase first, then the private slots in declaration order, feeding each x_data
// table's rows to x.
class TestStandinScripts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    // Schema checks and the refusal of bad account keys.
    void tablesHoldTheRecordKeys_data();
    void tablesHoldTheRecordKeys();
    void scriptsNeedTheAccountKey_data();
    void scriptsNeedTheAccountKey();

    // Script answers for the demo account and for the second salon.
    void parameters();
    void statuses();
    void groomers();
    void groomersOfAUserAccount();
    void unpaidInvoices_data();
    void unpaidInvoices();
    void latestVersion_data();
    void latestVersion();
    void slotRanges_data();
    void slotRanges();
    void allGroomersIsEveryGroomer();
    void reminders();
    void userAccountSeesNoOlderDays();
    void accountsAreIsolated_data();
    void accountsAreIsolated();

    // Checks of the seeded demo data itself.
    void demoAccount();
    void demoCatalogueAndClients();
    void demoYearHoldsEveryCase_data();
    void demoYearHoldsEveryCase();
    void demoWeekHoldsEveryCase_data();
    void demoWeekHoldsEveryCase();
    void demoDaysAreFull();
    void demoSlotsConvert();
    void demoIsDeterministic();

    // The same scripts reached through the client over the loopback interface.
    void answersOverHttp();

private:
    // Goes straight to the server's handler with a form-encoded body; no socket is involved.
    StandinResponse post(const QString &script, const FormFields &fields)
    {
        return m_server->handle(script, encodeForm(fields));
    }
    // Any failure, such as a 403 or a malformed answer, becomes an empty list. Callers must
    // therefore check for emptiness, since no reason is reported.
    QList<QJsonObject> slotsOf(const QString &key, const QString &groomer, const QDate &from, const QDate &to)
    {
        QString why;
        return recordsOf(post(QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                              {{QStringLiteral("license"), key},
                               {QStringLiteral("idToiletteur"), groomer},
                               {QStringLiteral("dateDebut"), dateText(from)},
                               {QStringLiteral("dateFin"), dateText(to)}}),
                         &why)
            .value_or(QList<QJsonObject>());
    }
    // Counts what the store itself holds for the same range, to compare with what the script
    // returns. "1001" drops the groomer condition, so every groomer of the account is counted.
    int countInStore(qint64 account, const QString &groomer, const QDate &from, const QDate &to) const
    {
        // BETWEEN includes both ends and compares ISO texts, which order like dates.
        const QString sql = groomer == QLatin1String("1001")
            ? QStringLiteral("SELECT COUNT(*) AS n FROM caseHoraire WHERE accountId = ? AND dateJour BETWEEN ? AND ?")
            : QStringLiteral("SELECT COUNT(*) AS n FROM caseHoraire WHERE accountId = ? AND dateJour BETWEEN ? AND ?"
                             " AND idToiletteur = ?");
        QVariantList values{account, dateText(from), dateText(to)};
        if (groomer != QLatin1String("1001"))
            values.append(groomer);
        // The count is read as text and then converted. selectOne is dereferenced directly because
        // COUNT(*) always yields one row.
        return m_store.selectOne(sql, values)->value(QStringLiteral("n")).toString().toInt();
    }
    // Caches one list of rows per seeding day.
    const QList<QJsonObject> &yearOf(const QDate &today);

    // m_dir holds the shared database. m_store and m_server serve the demo account and the second
    // salon in most tests.
    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    QDate m_today;
    // The demo account's id and license key, found by its address in initTestCase.
    qint64 m_account = 0;
    QString m_key;
    // The demo account's three groomer ids in ascending order. slotRanges reads "#n" as an index
    // into this list.
    QStringList m_groomerIds;
    // A second salon in the same store. It is used to check that accounts stay apart, and to
    // switch account type without touching the demo account.
    qint64 m_otherAccount = 0;
    QString m_otherKey;
    // Every slot of the demo account, for all groomers, over the whole seeded span. It is fetched
    // once and shared by the demo checks.
    QList<QJsonObject> m_year;
    // The per-day fixtures built by yearOf, kept alive for the run so their temporary directories
    // remain, and the slots read from each.
    std::map<QDate, std::unique_ptr<DemoSalonFixture>> m_fixtures;
    std::map<QDate, QList<QJsonObject>> m_fixtureYears;
};

void TestStandinScripts::initTestCase()
{
    // The temporary directory must exist before the database path inside it is opened.
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_store.open(m_dir.filePath(QStringLiteral("standin.db")), &error), qPrintable(error));
    // m_today is read once. The second salon is seeded for it, and the year window and weeks are
    // measured from it.
    m_today = QDate::currentDate();
    QVERIFY2(seedDemoData(m_store, &error), qPrintable(error));
    // The demo account is found by its address. Its id comes back as text and is converted.
    const auto demo = m_store.selectOne(QStringLiteral("SELECT id, licenseKey FROM account WHERE courriel = ?"),
                                        {QString::fromUtf8(DemoSalon::kCourriel)});
    QVERIFY(demo);
    m_account = demo->value(QStringLiteral("id")).toString().toLongLong();
    m_key = demo->value(QStringLiteral("licenseKey")).toString();
    for (const QJsonValue &row : m_store.select(
             QStringLiteral("SELECT idToiletteur FROM toiletteur WHERE accountId = ? ORDER BY idToiletteur"),
             {m_account}))
        m_groomerIds.append(row.toObject().value(QStringLiteral("idToiletteur")).toString());
    // The demo salon has exactly three groomers; groomers and answersOverHttp depend on that
    // count.
    QCOMPARE(m_groomerIds.size(), 3);

    // A second salon in the same store, told apart by its name, keys and invoices.
    m_otherKey = QStringLiteral("other-salon-key");
    // The account row gets only an address, salt and hash texts, and the license key by which the
    // scripts reach it.
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey)"
                                        " VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("autre@vostrel.test"), QStringLiteral("s"), QStringLiteral("h"), m_otherKey}));
    m_otherAccount = m_store.lastInsertId();
    // The second salon is seeded for m_today inside one transaction, and the commit is checked.
    m_store.transaction();
    QVERIFY2(seedDemoSalon(m_store, m_otherAccount, m_today, &error), qPrintable(error));
    QVERIFY(m_store.commit());
    // A distinct salon name, idkey and token let unpaidInvoices and accountsAreIsolated tell the
    // two salons apart.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE paramApp SET nomSalon = ?, idkey = ?, token = ? WHERE accountId = ?"),
                         {QStringLiteral("Salon Deux"), QStringLiteral("other-idkey"), QStringLiteral("other-token"),
                          m_otherAccount}));
    // Marking every invoice of the second salon unpaid gives the count that unpaidInvoices expects
    // as "12".
    QVERIFY(m_store.exec(QStringLiteral("UPDATE facture SET payee = '0' WHERE accountId = ?"), {m_otherAccount}));

    m_server = standinServerFor(m_store);
    // The window reaches ten days past each end of the seeded span, so every seeded slot of every
    // groomer falls inside it.
    m_year = slotsOf(m_key, QStringLiteral("1001"), m_today.addDays(-DemoSalon::kDaysBack - 10),
                     m_today.addDays(DemoSalon::kDaysAhead + 10));
    // A failed fetch gives an empty list, which stops the whole run here rather than in each demo
    // test.
    QVERIFY(m_year.size() > 4000);
}

const QList<QJsonObject> &TestStandinScripts::yearOf(const QDate &today)
{
    // The shared day reuses m_year instead of seeding again.
    if (today == m_today)
        return m_year;
    // Every other day is seeded at most once per run.
    auto found = m_fixtureYears.find(today);
    if (found != m_fixtureYears.end())
        return found->second;
    // If a day's fixture fails to open, its empty list is still cached. Later calls then return it
    // without retrying, and the caller's non-empty check fails.
    auto fixture = std::make_unique<DemoSalonFixture>();
    QList<QJsonObject> rows;
    if (fixture->open(today)) {
        QString why;
        // A window of 400 days on each side covers the whole seeded span for that day.
        rows = recordsOf(fixture->server->handle(
                             QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                             encodeForm({{QStringLiteral("license"), fixture->key},
                                         {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                                         {QStringLiteral("dateDebut"), dateText(today.addDays(-400))},
                                         {QStringLiteral("dateFin"), dateText(today.addDays(400))}})),
                         &why)
                   .value_or(QList<QJsonObject>());
    }
    // The fixture is stored even when open failed, which keeps its directory and store alive for
    // the rest of the run.
    m_fixtures[today] = std::move(fixture);
    // std::map keeps references to its elements valid across later insertions, so the returned
    // reference stays usable as more days are added.
    return m_fixtureYears[today] = rows;
}

void TestStandinScripts::tablesHoldTheRecordKeys_data()
{
    // Each row gives a table or view, the record type whose keys it must hold, and its expected
    // primary key column.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("primaryKey");
    QTest::newRow("CaseHoraire") << "caseHoraire" << recordKeys<CaseHoraire>() << "idCaseHoraire";
    QTest::newRow("AttenteInfo") << "attente" << recordKeys<AttenteInfo>() << "idAttente";
    QTest::newRow("ClientInfo") << "client" << recordKeys<ClientInfo>() << "idClient";
    QTest::newRow("AnimalInfo") << "animal" << recordKeys<AnimalInfo>() << "idAnimal";
    // Views report no primary key column, so their expected key is empty.
    QTest::newRow("AnimalClientInfo (view)") << "animalClient" << recordKeys<AnimalClientInfo>() << "";
    QTest::newRow("CaseHoraire (view)") << "caseHoraireRecord" << recordKeys<CaseHoraire>() << "";
    QTest::newRow("AttenteInfo (view)") << "attenteRecord" << recordKeys<AttenteInfo>() << "";
    QTest::newRow("AnimalInfo (view)") << "animalRecord" << recordKeys<AnimalInfo>() << "";
    QTest::newRow("SoinsInfo") << "soins" << recordKeys<SoinsInfo>() << "idSoins";
    QTest::newRow("SoinsExtraInfo") << "soinsExtra" << recordKeys<SoinsExtraInfo>() << "idSoinsExtra";
    QTest::newRow("RaceInfo") << "race" << recordKeys<RaceInfo>() << "idRace";
    QTest::newRow("EspeceInfo") << "espece" << recordKeys<EspeceInfo>() << "idEspece";
    QTest::newRow("TailleInfo") << "taille" << recordKeys<TailleInfo>() << "idTaille";
    QTest::newRow("ToiletteurInfo") << "toiletteur" << recordKeys<ToiletteurInfo>() << "idToiletteur";
    // These tables use rowKey as their primary key; rowKey is left out of the compared columns.
    QTest::newRow("StatutInfo") << "statut" << recordKeys<StatutInfo>() << "rowKey";
    QTest::newRow("TypeCaseInfo") << "typeCase" << recordKeys<TypeCaseInfo>() << "rowKey";
    QTest::newRow("ParamAppInfo") << "paramApp" << recordKeys<ParamAppInfo>() << "rowKey";
    QTest::newRow("ModeleHoraireInfo") << "modeleHoraire" << recordKeys<ModeleHoraireInfo>() << "idModeleHoraire";
    QTest::newRow("ModeleHoraireItemInfo") << "modeleHoraireItem" << recordKeys<ModeleHoraireItemInfo>()
                                           << "idModeleHoraireItem";
    QTest::newRow("DepenseInfo") << "depense" << recordKeys<DepenseInfo>() << "idDepense";
    QTest::newRow("CatDepenseInfo") << "catDepense" << recordKeys<CatDepenseInfo>() << "idCatDepense";
    QTest::newRow("RequeteInfo") << "requete" << recordKeys<RequeteInfo>() << "idRequete";
}

void TestStandinScripts::tablesHoldTheRecordKeys()
{
    QFETCH(QString, table);
    QFETCH(QStringList, keys);
    QFETCH(QString, primaryKey);
    QStringList columns;
    QString pk;
    for (const QJsonValue &value : m_store.select(QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"), {table})) {
        const QJsonObject column = value.toObject();
        const QString name = column.value(QStringLiteral("name")).toString();
        // For a key made of several columns, only the first, with pk "1", is recorded.
        if (column.value(QStringLiteral("pk")).toString() == QLatin1String("1"))
            pk = name;
        // accountId and rowKey are storage columns that the record types do not carry, so they are
        // removed before comparing.
        if (name != QLatin1String("accountId") && name != QLatin1String("rowKey"))
            columns.append(name);
    }
    // QStringList comparison is ordered, so the columns must also appear in the record's key
    // order.
    QCOMPARE(columns, keys);
    QCOMPARE(pk, primaryKey);
    // Every row belongs to an account.
    QVERIFY(m_store.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM pragma_table_info(?) WHERE name = 'accountId'"),
                              {table})
                ->value(QStringLiteral("n"))
                .toString()
            == QLatin1String("1"));
}

void TestStandinScripts::scriptsNeedTheAccountKey_data()
{
    QTest::addColumn<QString>("script");
    // Each of these five scripts answers with the rows of one account, chosen by the license
    // field.
    for (const char *script : {"getParam_V4.php", "getStatut.php", "getToiletteurBySessionV2.php",
                               "getCaseHoraireByToiletteurV9.php", "getRappel.php"})
        QTest::newRow(script) << QString::fromLatin1(script);
}

void TestStandinScripts::scriptsNeedTheAccountKey()
{
    QFETCH(QString, script);
    QVERIFY(m_server->hasScript(script));
    // An empty key, an unknown key and a key written as an SQL condition must all be refused.
    for (const QString &key : {QString(), QStringLiteral("not-a-key"), QStringLiteral("' OR '1'='1")}) {
        // Groomer and date fields are sent too, so scripts that need them are refused because of
        // the key, not because of missing fields.
        const StandinResponse response = post(script, {{QStringLiteral("license"), key},
                                                       {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                                                       {QStringLiteral("dateDebut"), dateText(m_today)},
                                                       {QStringLiteral("dateFin"), dateText(m_today)}});
        QCOMPARE(response.status, 403);
        QVERIFY(response.body.contains("error"));
    }
}

void TestStandinScripts::parameters()
{
    RECORDS(rows, post(QStringLiteral("getParam_V4.php"), {{QStringLiteral("license"), m_key}}));
    // An account has a single parameter row.
    QCOMPARE(rows.size(), 1);
    const auto param = ParamAppInfo::fromJson(rows.first());
    QVERIFY(param);
    // Equal key counts mean the answer holds no column beyond the record's own, such as accountId.
    QCOMPARE(rows.first().keys().size(), recordKeys<ParamAppInfo>().size());
    QCOMPARE(*param->nomSalon, QString::fromUtf8(DemoSalon::kNomSalon));
    QCOMPARE(*param->hreOuverture, QStringLiteral("08:30"));
    QCOMPARE(*param->hreFermeture, QStringLiteral("17:30"));
    QCOMPARE(*param->password, QString::fromUtf8(DemoSalon::kAdminPassword));
    QCOMPARE(*param->idkey, QString::fromUtf8(DemoSalon::kIdKey));
    QCOMPARE(*param->token, QString::fromUtf8(DemoSalon::kToken));
    QCOMPARE(*param->tauxTPS, QStringLiteral("0.05"));
    QCOMPARE(*param->tauxTVQ, QStringLiteral("0.09975"));
    QVERIFY(!param->noTPS->isEmpty() && !param->noTVQ->isEmpty());
    QVERIFY(!param->adresseInitiale->isEmpty());
    // The message templates must contain the placeholders they are filled from.
    for (const char *placeholder : {"vNomSalon", "vNomAnimal", "vRDV"})
        QVERIFY2(param->msgConfirmation->contains(QLatin1String(placeholder)), placeholder);
    QVERIFY(param->msgRappel->contains(QLatin1String("vNomAnimal")));
    QVERIFY(param->msgTermine->contains(QLatin1String("vNomAnimal")));
    for (const char *placeholder : {"vNomSalon", "vNomClient", "vPrenomClient", "vDateJour", "vNomAnimal", "vUrlLogo",
                                    "vNoFacture", "vSoins", "vNoteRdv", "vMontantTotal", "vGrandTotal", "vNoTps",
                                    "vNoTvq", "vMontantTps", "vMontantTvq"})
        QVERIFY2(param->htmlReceipt->contains(QLatin1String(placeholder)), placeholder);
}

void TestStandinScripts::statuses()
{
    RECORDS(rows, post(QStringLiteral("getStatut.php"), {{QStringLiteral("license"), m_key}}));
    // Status ids arrive in this order. "99" is the eighth, at index 7, whose label is checked
    // below.
    QCOMPARE(idsOf(rows, "idStatut"), QStringList({"1", "2", "3", "4", "5", "7", "8", "99", "101", "102"}));
    const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    for (const QJsonObject &row : rows) {
        QVERIFY(StatutInfo::fromJson(row));
        // A colour must be six hex digits after a "#".
        QVERIFY2(colour.match(field(row, "couleur")).hasMatch(), qPrintable(field(row, "couleur")));
        QVERIFY(!field(row, "statut").isEmpty());
    }
    QCOMPARE(field(rows.at(7), "statut"), QString::fromUtf8("Annulé"));
}

void TestStandinScripts::groomers()
{
    RECORDS(rows, post(QStringLiteral("getToiletteurBySessionV2.php"),
                       {{QStringLiteral("license"), m_key},
                        {QStringLiteral("idToiletteur"), m_groomerIds.first()},
                        {QStringLiteral("typeCompte"), QStringLiteral("admin")}}));
    // An admin account gets every groomer of its salon, in id order.
    QCOMPARE(idsOf(rows, "idToiletteur"), m_groomerIds);
    QCOMPARE(idsOf(rows, "prenomToiletteur"), QStringList({"Sophie", QString::fromUtf8("Mélanie"), "Julien"}));
    for (const QJsonObject &row : rows) {
        const auto groomer = ToiletteurInfo::fromJson(row);
        QVERIFY(groomer);
        // The record field is filled from the key "Tailles".
        QVERIFY(groomer->tailles && !groomer->tailles->isEmpty()); // under "Tailles"
        QCOMPARE(row.keys().size(), recordKeys<ToiletteurInfo>().size());
        QCOMPARE(*groomer->telMaison, QString()); // an empty text is sent, not left out
    }
}

void TestStandinScripts::groomersOfAUserAccount()
{
    // The second groomer by id of the second salon, so the answer cannot match just by returning
    // the first groomer.
    const QString session = m_store.selectOne(QStringLiteral("SELECT idToiletteur FROM toiletteur WHERE accountId = ?"
                                                             " ORDER BY idToiletteur LIMIT 1 OFFSET 1"),
                                              {m_otherAccount})
                                ->value(QStringLiteral("idToiletteur"))
                                .toString();
    // The second salon becomes a user account tied to that groomer.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE account SET typeCompte = 'user', idToiletteurSession = ? WHERE id = ?"),
                         {session, m_otherAccount}));
    // The account's own type decides, not the type the client sends.
    RECORDS(rows, post(QStringLiteral("getToiletteurBySessionV2.php"),
                       {{QStringLiteral("license"), m_otherKey},
                        {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                        {QStringLiteral("typeCompte"), QStringLiteral("admin")}}));
    // The account is set back to admin before the comparison, so a failing comparison does not
    // leave it as a user for later tests.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE account SET typeCompte = 'admin' WHERE id = ?"), {m_otherAccount}));
    // A user account sees only its session groomer, even though the form asked for all groomers as
    // admin.
    QCOMPARE(idsOf(rows, "idToiletteur"), QStringList{session});
}

void TestStandinScripts::unpaidInvoices_data()
{
    // Each row holds the form to send and the exact body expected back.
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QString>("answer");
    const QString idkey = QString::fromUtf8(DemoSalon::kIdKey);
    const QString token = QString::fromUtf8(DemoSalon::kToken);
    // This script reads idkey and token, not the license key, and answers with a count as plain
    // text.
    QTest::newRow("demo salon") << FormFields{{"idkey", idkey}, {"token", token}}
                                << QString::number(DemoSalon::kUnpaidInvoices);
    // Blanks around the values are ignored.
    QTest::newRow("blanks around") << FormFields{{"idkey", " " + idkey + " "}, {"token", token + " "}}
                                   << QString::number(DemoSalon::kUnpaidInvoices);
    // In initTestCase, the second salon had every invoice marked unpaid.
    QTest::newRow("other salon") << FormFields{{"idkey", "other-idkey"}, {"token", "other-token"}} << "12";
    // A mismatched, missing or empty pair yields "0", never an error status.
    QTest::newRow("token of another salon") << FormFields{{"idkey", idkey}, {"token", "other-token"}} << "0";
    QTest::newRow("wrong token") << FormFields{{"idkey", idkey}, {"token", "x"}} << "0";
    QTest::newRow("no token") << FormFields{{"idkey", idkey}} << "0";
    QTest::newRow("empty values") << FormFields{{"idkey", ""}, {"token", ""}} << "0";
    QTest::newRow("empty form") << FormFields{} << "0";
    QTest::newRow("injection") << FormFields{{"idkey", "' OR '1'='1"}, {"token", "' OR '1'='1"}} << "0";
    // The license key alone does not select a salon for this script.
    QTest::newRow("account key is not read") << FormFields{{"license", m_key}} << "0";
}

void TestStandinScripts::unpaidInvoices()
{
    QFETCH(FormFields, fields);
    QFETCH(QString, answer);
    const StandinResponse response = post(QStringLiteral("getFactureNonPaye.php"), fields);
    // An unmatched form is still answered with status 200.
    QCOMPARE(response.status, 200);
    QCOMPARE(response.contentType, QByteArray("text/html; charset=UTF-8"));
    QCOMPARE(QString::fromUtf8(response.body), answer);
}

void TestStandinScripts::latestVersion_data()
{
    QTest::addColumn<QByteArray>("body");
    // The answer is the same with an empty form and with an arbitrary key, so this script checks
    // no key.
    QTest::newRow("empty form") << QByteArray();
    QTest::newRow("with a key") << encodeForm({{QStringLiteral("license"), QStringLiteral("x")}});
}

void TestStandinScripts::latestVersion()
{
    QFETCH(QByteArray, body);
    const StandinResponse response = m_server->handle(QStringLiteral("getLatestVersion.php"), body);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("3.2.9"));
}

void TestStandinScripts::slotRanges_data()
{
    // slotRanges replaces "#n" with the nth entry of m_groomerIds; any other text is sent as it
    // stands.
    QTest::addColumn<QString>("groomer"); // index in the groomers, or the literal id
    QTest::addColumn<QString>("dateDebut");
    QTest::addColumn<QString>("dateFin");
    QTest::addColumn<bool>("empty");
    // The Wednesday of the demo week: every groomer works.
    const QDate wednesday = weekOf(QDate::currentDate()).first.addDays(3);
    const QString wed = dateText(wednesday);
    QTest::newRow("one day") << "#0" << wed << wed << false;
    QTest::newRow("monday to saturday") << "#1" << dateText(wednesday.addDays(-2)) << dateText(wednesday.addDays(3))
                                        << false;
    QTest::newRow("one day, all groomers") << "1001" << wed << wed << false;
    // 175 days is 25 weeks, so both ends of this range are Wednesdays too, days on which every
    // groomer works. That lets slotRanges find slots at both ends.
    QTest::newRow("a year, all groomers") << "1001" << dateText(wednesday.addDays(-175))
                                          << dateText(wednesday.addDays(175)) << false;
    // A start after the end, by a day or by a week, gives no rows.
    QTest::newRow("inverted by a day") << "#0" << dateText(wednesday.addDays(1)) << wed << true;
    QTest::newRow("inverted, all groomers") << "1001" << dateText(wednesday.addDays(7)) << wed << true;
    QTest::newRow("unknown groomer") << "999999" << wed << wed << true;
    QTest::newRow("no groomer") << "" << wed << wed << true;
    // Malformed groomer ids and dates give no rows rather than an error status; RECORDS still
    // requires a status 200 list answer.
    QTest::newRow("groomer as SQL") << "1 OR 1=1" << wed << wed << true;
    QTest::newRow("month 13") << "#0" << "2024-13-01" << wed << true;
    QTest::newRow("short date") << "#0" << "2024-5-1" << wed << true;
    QTest::newRow("date with a time") << "#0" << wed + " 00:00" << wed << true;
    QTest::newRow("no end") << "#0" << wed << "" << true;
}

void TestStandinScripts::slotRanges()
{
    QFETCH(QString, groomer);
    QFETCH(QString, dateDebut);
    QFETCH(QString, dateFin);
    QFETCH(bool, empty);
    // For example, "#1" becomes m_groomerIds.at(1), the second groomer.
    if (groomer.startsWith(QLatin1Char('#')))
        groomer = m_groomerIds.at(groomer.mid(1).toInt());
    RECORDS(rows, post(QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                       {{QStringLiteral("license"), m_key},
                        {QStringLiteral("idToiletteur"), groomer},
                        {QStringLiteral("dateDebut"), dateDebut},
                        {QStringLiteral("dateFin"), dateFin}}));
    // Empty cases must still be well-formed list answers, which RECORDS has already checked.
    if (empty) {
        QCOMPARE(rows.size(), 0);
        return;
    }
    const QDate from = QDate::fromString(dateDebut, Qt::ISODate);
    const QDate to = QDate::fromString(dateFin, Qt::ISODate);
    // The script returns exactly as many rows as the store holds for the range, so none are lost
    // or repeated.
    QCOMPARE(rows.size(), countInStore(m_account, groomer, from, to));
    QSet<QString> days;
    for (const QJsonObject &row : rows) {
        const QDate day = QDate::fromString(field(row, "dateJour"), Qt::ISODate);
        QVERIFY(day >= from && day <= to);
        // With "1001", rows of every groomer are allowed; otherwise each row must belong to the
        // groomer asked for.
        if (groomer != QLatin1String("1001"))
            QCOMPARE(field(row, "idToiletteur"), groomer);
        // The storage column accountId must never appear in answers.
        QVERIFY(!row.contains(QLatin1String("accountId")));
        days.insert(field(row, "dateJour"));
    }
    // Both ends are included.
    QVERIFY(days.contains(dateDebut));
    // The chosen ends are days that have slots, so finding both shows that the range includes its
    // ends.
    QVERIFY(days.contains(dateFin));
}

void TestStandinScripts::allGroomersIsEveryGroomer()
{
    const auto [sunday, saturday] = weekOf(m_today);
    // The all-groomers answer for the current week.
    const QList<QJsonObject> all = slotsOf(m_key, QStringLiteral("1001"), sunday, saturday);
    QStringList union_;
    for (const QString &groomer : m_groomerIds)
        union_ += idsOf(slotsOf(m_key, groomer, sunday, saturday), "idCaseHoraire");
    QStringList ids = idsOf(all, "idCaseHoraire");
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()), QSet<QString>(union_.begin(), union_.end()));
    // The counts are compared too, since set equality alone ignores repeated ids.
    QCOMPARE(ids.size(), union_.size());
    const QStringList groomers = idsOf(all, "idToiletteur");
    QCOMPARE(QSet<QString>(groomers.begin(), groomers.end()),
             QSet<QString>(m_groomerIds.begin(), m_groomerIds.end()));
    // By day, then groomer, then start: a groomer's day comes in one piece.
    for (qsizetype i = 1; i < all.size(); ++i) {
        // Tuples compare element by element: the date text first, then the groomer id as a number,
        // then the start hour as a number, so 10 sorts after 9.
        const auto key = [](const QJsonObject &row) {
            return std::make_tuple(field(row, "dateJour"), field(row, "idToiletteur").toInt(),
                                   field(row, "hreDebut").toDouble());
        };
        QVERIFY(key(all.at(i - 1)) <= key(all.at(i)));
    }
}

void TestStandinScripts::reminders()
{
    RECORDS(rows, post(QStringLiteral("getRappel.php"), {{QStringLiteral("license"), m_key}}));
    // Type "-98" rows are the reminders in the store.
    const int stored = m_store
                           .selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM caseHoraire WHERE accountId = ?"
                                                     " AND typeCase = '-98'"),
                                      {m_account})
                           ->value(QStringLiteral("n"))
                           .toString()
                           .toInt();
    // The demo salon must hold more than 50 reminders, so the ordering check below has rows to
    // compare.
    QVERIFY(stored > 50);
    // Every stored reminder of the account is returned.
    QCOMPARE(rows.size(), stored);
    // Starts empty; every date text compares greater than or equal to it.
    QString previous;
    for (const QJsonObject &row : rows) {
        QCOMPARE(field(row, "typeCase"), QStringLiteral("-98"));
        QVERIFY(CaseHoraire::fromJson(row));
        QVERIFY(!field(row, "nomAnimal").isEmpty());
        // Reminders come in non-decreasing date order.
        QVERIFY(field(row, "dateJour") >= previous);
        previous = field(row, "dateJour");
    }
}

void TestStandinScripts::userAccountSeesNoOlderDays()
{
    // The second salon is a user account for the two fetches. It is set back to admin before any
    // check can fail.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE account SET typeCompte = 'user' WHERE id = ?"), {m_otherAccount}));
    // A user account sees nothing dated before 45 days ago.
    const QDate limit = QDate::currentDate().addDays(-45);
    // A range straddling the limit, from 60 days before it to 6 days after.
    const QList<QJsonObject> rows = slotsOf(m_otherKey, QStringLiteral("1001"), limit.addDays(-60), limit.addDays(6));
    // A range ending the day before the limit, where a user gets nothing.
    const QList<QJsonObject> old = slotsOf(m_otherKey, QStringLiteral("1001"), limit.addDays(-60), limit.addDays(-1));
    QVERIFY(m_store.exec(QStringLiteral("UPDATE account SET typeCompte = 'admin' WHERE id = ?"), {m_otherAccount}));
    QVERIFY(!rows.isEmpty());
    for (const QJsonObject &row : rows)
        QVERIFY(field(row, "dateJour") >= dateText(limit));
    QVERIFY(old.isEmpty());
    // An admin account sees them.
    QVERIFY(!slotsOf(m_otherKey, QStringLiteral("1001"), limit.addDays(-60), limit.addDays(-1)).isEmpty());
}

void TestStandinScripts::accountsAreIsolated_data()
{
    // For each script: the table its rows come from, and the key column that identifies them. An
    // empty key means the rows are counted instead.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idKey");
    QTest::newRow("getParam_V4.php") << "getParam_V4.php" << "paramApp" << "nomSalon";
    // Status rows carry no id column, so their count is compared instead.
    QTest::newRow("getStatut.php") << "getStatut.php" << "statut" << "";
    QTest::newRow("getToiletteurBySessionV2.php") << "getToiletteurBySessionV2.php" << "toiletteur" << "idToiletteur";
    QTest::newRow("getCaseHoraireByToiletteurV9.php")
        << "getCaseHoraireByToiletteurV9.php" << "caseHoraire" << "idCaseHoraire";
    QTest::newRow("getRappel.php") << "getRappel.php" << "caseHoraire" << "idCaseHoraire";
}

void TestStandinScripts::accountsAreIsolated()
{
    QFETCH(QString, script);
    QFETCH(QString, table);
    QFETCH(QString, idKey);
    // Both salons are asked with the same form; only the license key differs.
    for (const auto &[account, key] : {std::pair{m_account, m_key}, std::pair{m_otherAccount, m_otherKey}}) {
        RECORDS(rows, post(script, {{QStringLiteral("license"), key},
                                    {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                                    {QStringLiteral("typeCompte"), QStringLiteral("admin")},
                                    {QStringLiteral("dateDebut"), dateText(m_today.addDays(-400))},
                                    {QStringLiteral("dateFin"), dateText(m_today.addDays(400))}}));
        QVERIFY(!rows.isEmpty());
        // With no id column, the row count must equal the number of rows the account owns.
        if (idKey.isEmpty()) {
            // Placeholders bind values only, so the table name is put into the SQL text with arg.
            const int own = m_store.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE accountId = ?").arg(table),
                                              {account})
                                ->value(QStringLiteral("n"))
                                .toString()
                                .toInt();
            QCOMPARE(rows.size(), own);
            continue;
        }
        // The ids this account holds in the table; every id in the answer must be among them.
        QSet<QString> own;
        for (const QJsonValue &row :
             m_store.select(QStringLiteral("SELECT %1 FROM %2 WHERE accountId = ?").arg(idKey, table), {account}))
            own.insert(row.toObject().value(idKey).toString());
        for (const QJsonObject &row : rows)
            QVERIFY2(own.contains(row.value(idKey).toString()), qPrintable(row.value(idKey).toString()));
    }
}

void TestStandinScripts::demoAccount()
{
    const auto account = m_store.selectOne(QStringLiteral("SELECT typeCompte, idToiletteurSession FROM account"
                                                          " WHERE id = ?"),
                                           {m_account});
    // The demo account's session groomer is its first groomer by id.
    QCOMPARE(account->value(QStringLiteral("idToiletteurSession")).toString(), m_groomerIds.first());
    QCOMPARE(account->value(QStringLiteral("typeCompte")).toString(), QStringLiteral("admin"));
}

void TestStandinScripts::demoCatalogueAndClients()
{
    // Runs a query bound to the demo account and collects its "n" column as texts.
    auto names = [this](const QString &sql) {
        QStringList list;
        for (const QJsonValue &row : m_store.select(sql, {m_account}))
            list.append(row.toObject().value(QStringLiteral("n")).toString());
        return list;
    };
    // Species come in id order.
    QCOMPARE(names(QStringLiteral("SELECT nomEspece AS n FROM espece WHERE accountId = ? ORDER BY idEspece")),
             QStringList({"Chien", "Chat"}));
    const QStringList clients =
        names(QStringLiteral("SELECT prenomClient || ' ' || nomClient AS n FROM client WHERE accountId = ?"));
    // Names are matched as prefixes of "first last", so the second entry checks a first and a last
    // name together.
    for (const char *prenom : {"Hélène", "Éloïse Côté", "François"}) {
        const QString wanted = QString::fromUtf8(prenom);
        QVERIFY2(std::any_of(clients.begin(), clients.end(), [&](const QString &n) { return n.startsWith(wanted); }),
                 prenom);
    }
    // The catalogue, animal, waiting, expense and model tables must hold at least these numbers of
    // rows.
    QVERIFY(names(QStringLiteral("SELECT taille AS n FROM taille WHERE accountId = ?")).size() >= 4);
    QVERIFY(names(QStringLiteral("SELECT nomRaceFr AS n FROM race WHERE accountId = ?")).size() >= 10);
    QVERIFY(names(QStringLiteral("SELECT descSoins AS n FROM soins WHERE accountId = ?")).size() >= 6);
    QVERIFY(names(QStringLiteral("SELECT nomAnimal AS n FROM animal WHERE accountId = ?")).size() >= 30);
    QVERIFY(names(QStringLiteral("SELECT nomAnimal AS n FROM animalClient WHERE accountId = ?")).size() >= 30);
    QVERIFY(names(QStringLiteral("SELECT nomAnimal AS n FROM attente WHERE accountId = ?")).size() >= 4);
    QVERIFY(names(QStringLiteral("SELECT descDepense AS n FROM depense WHERE accountId = ?")).size() >= 10);
    QVERIFY(names(QStringLiteral("SELECT descCatDepense AS n FROM catDepense WHERE accountId = ?")).size() >= 3);
    QVERIFY(names(QStringLiteral("SELECT nomModele AS n FROM modeleHoraire WHERE accountId = ?")).size() >= 2);
    // Items are tied to the demo account through their model.
    QVERIFY(names(QStringLiteral("SELECT typeCase AS n FROM modeleHoraireItem i JOIN modeleHoraire m"
                                 " ON m.idModeleHoraire = i.idModeleHoraire WHERE m.accountId = ?"))
                .size()
            >= 10);
    // Every record of these tables reads as its record type.
    for (const QJsonValue &row : m_store.select(QStringLiteral("SELECT * FROM animalClient WHERE accountId = ?"),
                                                {m_account})) {
        // accountId is removed before parsing, because it is a storage column the record does not
        // carry.
        QJsonObject object = row.toObject();
        object.remove(QStringLiteral("accountId"));
        QVERIFY(AnimalClientInfo::fromJson(object));
        // After that removal, the row holds exactly the record's keys.
        QCOMPARE(object.size(), recordKeys<AnimalClientInfo>().size());
    }
}

namespace {

// Each value names a kind of calendar entry that the demo data must contain; holds decides whether
// a list of slots shows it.
enum class DemoCase {
    Group,
    ClientGroup,
    CancellationStack,
    DayNote,
    BeforeOpening,
    AfterClosing,
    Lunch,
    Holidays,
    DayOff,
    Training,
    Pause,
    OfferedSlot,
    MoneyLine,
    NegativeMoneyLine,
    CancelledMoneyLine,
    CancelledSlot,
    Reminder,
    PastMidnight,
    PastTwoMidnights,
    ReceiptNumber,
};

// Says whether any row, or for the group cases any group of rows, in the list shows the given
// case.
bool holds(const QList<QJsonObject> &rows, DemoCase demoCase)
{
    auto any = [&rows](auto predicate) { return std::any_of(rows.begin(), rows.end(), predicate); };
    // kind(code) asks for any row with that type code that is not status "99", so a cancelled row
    // does not count.
    auto kind = [&any](const char *code) {
        return any([code](const QJsonObject &r) {
            return field(r, "typeCase") == QLatin1String(code) && field(r, "idStatut") != QLatin1String("99");
        });
    };
    switch (demoCase) {
    case DemoCase::Group:
    case DemoCase::ClientGroup:
        for (const QList<QJsonObject> &group : groupsOf(rows)) {
            QSet<QString> clients;
            for (const QJsonObject &row : group)
                clients.insert(field(row, "idClient"));
            // Group needs a group with two or more distinct clients, and ClientGroup needs a group
            // whose entries all share one client. For example, clients {A, B} satisfy only Group,
            // and {A, A} satisfy only ClientGroup.
            if ((demoCase == DemoCase::ClientGroup) == (clients.size() == 1))
                return true;
        }
        return false;
    case DemoCase::CancellationStack:
        // Three or more cancellations on the same day for one groomer, one after another in that
        // groomer's rows.
        return largestCancellationStack(rows) >= 3;
    case DemoCase::DayNote:
        // Any row of type "-99" that is not status "99" shows this case.
        return kind("-99");
    case DemoCase::BeforeOpening:
        return kind("-1");
    case DemoCase::AfterClosing:
        return kind("-2");
    case DemoCase::Lunch:
        return kind("-3");
    case DemoCase::Holidays:
        return kind("-4");
    case DemoCase::DayOff:
        return kind("-5");
    case DemoCase::Training:
        return kind("-6");
    case DemoCase::Pause:
        return kind("-7");
    case DemoCase::OfferedSlot:
        return kind("-100");
    case DemoCase::MoneyLine:
        // A type "0" row that is not cancelled and has a price of zero or more.
        return any([](const QJsonObject &r) {
            return field(r, "typeCase") == QLatin1String("0") && field(r, "idStatut") != QLatin1String("99")
                && field(r, "prixFinal").toDouble() >= 0;
        });
    case DemoCase::NegativeMoneyLine:
        // A negative price counts whether the row is cancelled or not.
        return any([](const QJsonObject &r) {
            return field(r, "typeCase") == QLatin1String("0") && field(r, "prixFinal").toDouble() < 0;
        });
    case DemoCase::CancelledMoneyLine:
        // A type "0" row with status "99".
        return any([](const QJsonObject &r) {
            return field(r, "typeCase") == QLatin1String("0") && field(r, "idStatut") == QLatin1String("99");
        });
    case DemoCase::CancelledSlot:
        return any([](const QJsonObject &r) {
            // Any negative type code with status "99".
            return field(r, "typeCase").toInt() < 0 && field(r, "idStatut") == QLatin1String("99");
        });
    case DemoCase::Reminder:
        return kind("-98");
    case DemoCase::PastMidnight:
        // An uncancelled appointment whose end hour is past 24.
        return any([](const QJsonObject &r) {
            return field(r, "typeCase") == QLatin1String("1") && field(r, "idStatut") != QLatin1String("99")
                && field(r, "hreFin").toDouble() > 24;
        });
    case DemoCase::PastTwoMidnights:
        return any([](const QJsonObject &r) {
            // Unlike PastMidnight, cancelled entries count here.
            return field(r, "typeCase") == QLatin1String("1") && field(r, "hreFin").toDouble() > 48;
        });
    // Both must hold: some row has a receipt number, and some appointment row has an idRecu key
    // whose value is empty.
    case DemoCase::ReceiptNumber:
        // Every slot carries the key; one without a receipt holds "".
        return any([](const QJsonObject &r) { return !field(r, "idRecu").isEmpty(); })
            && any([](const QJsonObject &r) {
                   // The key must be present, so a row that merely lacks idRecu does not satisfy
                   // the second half.
                   return field(r, "typeCase") == QLatin1String("1") && r.contains(QLatin1String("idRecu"))
                       && field(r, "idRecu").isEmpty();
               });
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// The first twelve cases are those every demo week must show. With weekOnly set the function stops
// there; the other eight are checked only over the whole year.
void addDemoCases(bool weekOnly)
{
    QTest::newRow("group of several clients") << int(DemoCase::Group);
    QTest::newRow("group of one client") << int(DemoCase::ClientGroup);
    QTest::newRow("stack of cancellations") << int(DemoCase::CancellationStack);
    QTest::newRow("day note") << int(DemoCase::DayNote);
    QTest::newRow("before opening") << int(DemoCase::BeforeOpening);
    QTest::newRow("after closing") << int(DemoCase::AfterClosing);
    QTest::newRow("lunch") << int(DemoCase::Lunch);
    QTest::newRow("day off") << int(DemoCase::DayOff);
    QTest::newRow("pause") << int(DemoCase::Pause);
    QTest::newRow("money line") << int(DemoCase::MoneyLine);
    QTest::newRow("reminder") << int(DemoCase::Reminder);
    QTest::newRow("past midnight") << int(DemoCase::PastMidnight);
    if (weekOnly)
        return;
    QTest::newRow("holidays") << int(DemoCase::Holidays);
    QTest::newRow("training") << int(DemoCase::Training);
    QTest::newRow("offered slot") << int(DemoCase::OfferedSlot);
    QTest::newRow("negative money line") << int(DemoCase::NegativeMoneyLine);
    QTest::newRow("cancelled money line") << int(DemoCase::CancelledMoneyLine);
    QTest::newRow("cancelled unavailability") << int(DemoCase::CancelledSlot);
    QTest::newRow("past two midnights") << int(DemoCase::PastTwoMidnights);
    QTest::newRow("with and without receipt number") << int(DemoCase::ReceiptNumber);
}

} // namespace

// One row for each of the twenty cases.
void TestStandinScripts::demoYearHoldsEveryCase_data()
{
    QTest::addColumn<int>("demoCase");
    addDemoCases(false);
}

void TestStandinScripts::demoYearHoldsEveryCase()
{
    QFETCH(int, demoCase);
    // Checked against the whole demo year held in m_year.
    QVERIFY(holds(m_year, DemoCase(demoCase)));
}

void TestStandinScripts::demoWeekHoldsEveryCase_data()
{
    // Each row pairs a seeding day with a case that the week holding that day must show.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("demoCase");
    // The seeding day itself, and days that start or end a week or change the clock.
    const QList<std::pair<const char *, QDate>> days = {
        {"today", QDate::currentDate()},
        {"a Sunday of clock change", QDate(2024, 3, 10)},
        {"a Saturday", QDate(2024, 11, 2)},
        {"a Wednesday", QDate(2025, 1, 1)},
    };
    // Each day yields twelve rows, named "label: case", with the same cases as the first part of
    // addDemoCases.
    for (const auto &[label, day] : days) {
        QTest::addRow("%s: group of several clients", label) << day << int(DemoCase::Group);
        QTest::addRow("%s: group of one client", label) << day << int(DemoCase::ClientGroup);
        QTest::addRow("%s: stack of cancellations", label) << day << int(DemoCase::CancellationStack);
        QTest::addRow("%s: day note", label) << day << int(DemoCase::DayNote);
        QTest::addRow("%s: before opening", label) << day << int(DemoCase::BeforeOpening);
        QTest::addRow("%s: after closing", label) << day << int(DemoCase::AfterClosing);
        QTest::addRow("%s: lunch", label) << day << int(DemoCase::Lunch);
        QTest::addRow("%s: day off", label) << day << int(DemoCase::DayOff);
        QTest::addRow("%s: pause", label) << day << int(DemoCase::Pause);
        QTest::addRow("%s: money line", label) << day << int(DemoCase::MoneyLine);
        QTest::addRow("%s: reminder", label) << day << int(DemoCase::Reminder);
        QTest::addRow("%s: past midnight", label) << day << int(DemoCase::PastMidnight);
    }
}

void TestStandinScripts::demoWeekHoldsEveryCase()
{
    QFETCH(QDate, today);
    QFETCH(int, demoCase);
    // Days other than m_today seed their own fixture, once per day, through yearOf.
    const QList<QJsonObject> &year = yearOf(today);
    QVERIFY(!year.isEmpty());
    // Only the Sunday to Saturday week holding the seeding day is checked.
    const auto [sunday, saturday] = weekOf(today);
    QList<QJsonObject> week;
    for (const QJsonObject &row : year) {
        const QString day = field(row, "dateJour");
        // ISO date texts compare like dates, so this keeps the rows from Sunday to Saturday
        // inclusive.
        if (day >= dateText(sunday) && day <= dateText(saturday))
            week.append(row);
    }
    QVERIFY(holds(week, DemoCase(demoCase)));
}

void TestStandinScripts::demoDaysAreFull()
{
    // Appointment counts keyed by the groomer id, a space and the ISO day.
    QHash<QString, int> perGroomerDay;
    QDate first, last;
    for (const QJsonObject &row : m_year) {
        // Only appointments that are not cancelled are counted.
        if (field(row, "typeCase") != QLatin1String("1") || field(row, "idStatut") == QLatin1String("99"))
            continue;
        ++perGroomerDay[field(row, "idToiletteur") + QLatin1Char(' ') + field(row, "dateJour")];
        const QDate day = QDate::fromString(field(row, "dateJour"), Qt::ISODate);
        // The first valid day sets both first and last; later days widen the range.
        first = first.isValid() ? std::min(first, day) : day;
        last = last.isValid() ? std::max(last, day) : day;
    }
    int total = 0;
    for (int n : perGroomerDay)
        total += n;
    // Days without appointments have no entry, so the average is over working days only. With no
    // appointments at all it is 0/0, which fails the range check.
    const double average = double(total) / perGroomerDay.size();
    QVERIFY2(average >= 5.0 && average <= 7.5, qPrintable(QString::number(average)));
    // A year around the seeding day.
    QVERIFY(first <= m_today.addDays(-DemoSalon::kDaysBack + 3));
    QVERIFY(last >= m_today.addDays(DemoSalon::kDaysAhead - 3));
}

void TestStandinScripts::demoSlotsConvert()
{
    // Every slot reads as a CaseHoraire whose texts and colour can be made, on
    // the day and at the times it says.
    const QStringList keys = recordKeys<CaseHoraire>();
    // Every row of m_year is checked, whatever its type.
    for (const QJsonObject &row : m_year) {
        const auto slot = CaseHoraire::fromJson(row);
        QVERIFY(slot);
        // idRecu is the only key that may be absent: a row holds every record key, or all but one
        // when idRecu is missing.
        QCOMPARE(row.size(), keys.size() - (row.contains(QLatin1String("idRecu")) ? 0 : 1));
        // The conversions throw ConversionError on bad data. Catching it turns the error into a
        // failure that names the slot's id.
        try {
            // Only day notes, type "-99", may have an empty long text.
            QVERIFY(!slot->toStringLong().isEmpty() || field(row, "typeCase") == QLatin1String("-99"));
            slot->toStringShort();
            slot->toStringSingleLine();
            slot->getColor();
            const QDateTime start = getDateTimeFromStrings(slot->dateJour, slot->hreDebut);
            const QDateTime end = getDateTimeFromStrings(slot->dateJour, slot->hreFin);
            // End after start must hold for every slot, including the entries in m_year that end
            // past hour 24.
            QVERIFY(start.isValid() && end > start);
        } catch (const ConversionError &error) {
            QFAIL(qPrintable(field(row, "idCaseHoraire") + QStringLiteral(": ") + QString::fromUtf8(error.what())));
        }
        // The split year, month and day fields must agree with dateJour.
        const QDate day = QDate::fromString(*slot->dateJour, Qt::ISODate);
        QCOMPARE(slot->dateJourYear->toInt(), day.year());
        QCOMPARE(slot->dateJourMonth->toInt(), day.month());
        QCOMPARE(slot->dateJourDay->toInt(), day.day());
        // An appointment needs a client, an animal and a care code, and its tel must equal either
        // the cell or the home number.
        if (*slot->typeCase == QLatin1String("1")) {
            QVERIFY(!slot->prenomClient->isEmpty() && !slot->nomAnimal->isEmpty() && !slot->codeSoins->isEmpty());
            QVERIFY(*slot->tel == *slot->telCell || *slot->tel == *slot->telMaison);
        }
    }
}

void TestStandinScripts::demoIsDeterministic()
{
    const QDate day(2024, 5, 15);
    // Three independent fixtures, each with its own temporary directory and database.
    DemoSalonFixture a, b, c;
    QVERIFY2(a.open(day), qPrintable(a.error));
    QVERIFY2(b.open(day), qPrintable(b.error));
    QVERIFY2(c.open(day.addDays(1)), qPrintable(c.error));
    // Rows are ordered by id so the comparison does not depend on the order the store returns them
    // in.
    const QString sql = QStringLiteral("SELECT * FROM caseHoraire ORDER BY idCaseHoraire");
    const QJsonArray first = a.store.select(sql);
    QVERIFY(first.size() > 4000);
    // Seeding twice for the same day gives identical slots, and identical animals below.
    QCOMPARE(b.store.select(sql), first);
    // Seeding for the next day gives different slots.
    QVERIFY(c.store.select(sql) != first);
    QCOMPARE(b.store.select(QStringLiteral("SELECT * FROM animal ORDER BY idAnimal")),
             a.store.select(QStringLiteral("SELECT * FROM animal ORDER BY idAnimal")));
    // The slots follow the seeding day.
    const QJsonObject firstSlot = first.first().toObject();
    // The slot with the lowest id falls on or after the day the seeded span starts, counted back
    // from the seeding day.
    QCOMPARE(firstSlot.value(QStringLiteral("dateJour")).toString() >= dateText(day.addDays(-DemoSalon::kDaysBack)),
             true);
}

void TestStandinScripts::answersOverHttp()
{
    // A separate server built directly on the shared store, with its scripts registered, so the
    // answers go through real HTTP.
    StandinServer server(m_store);
    registerStandinScripts(server);
    // serveOnLoopback returns a nonzero port once it is listening.
    QVERIFY(serveOnLoopback(server) != 0);

    // Filled by the callbacks; done counts the answers received.
    ServiceAnswer groomers, slotAnswer, version;
    int done = 0;
    // Posts are asynchronous. Their callbacks run from the event loop while
    // QTRY_COMPARE_WITH_TIMEOUT waits.
    ServiceClient::instance().post(QStringLiteral("getToiletteurBySessionV2.php"),
                                   {{QStringLiteral("license"), m_key},
                                    {QStringLiteral("idToiletteur"), m_groomerIds.first()},
                                    {QStringLiteral("typeCompte"), QStringLiteral("admin")}},
                                   nullptr, [&](const ServiceAnswer &a) {
                                       groomers = a;
                                       ++done;
                                   });
    const auto [sunday, saturday] = weekOf(m_today);
    ServiceClient::instance().post(QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                                   {{QStringLiteral("license"), m_key},
                                    {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                                    {QStringLiteral("dateDebut"), dateText(sunday)},
                                    {QStringLiteral("dateFin"), dateText(saturday)}},
                                   nullptr, [&](const ServiceAnswer &a) {
                                       slotAnswer = a;
                                       ++done;
                                   });
    ServiceClient::instance().post(QStringLiteral("getLatestVersion.php"), {}, nullptr, [&](const ServiceAnswer &a) {
        version = a;
        ++done;
    });
    // Spins the event loop until all three answers are in, and fails after 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(done, 3, 20000);

    // Parses the answer as a list of groomer records, requiring status 200.
    const auto list = recordListAnswer<ToiletteurInfo>(groomers, StatusCheck::Require200);
    QVERIFY(list);
    QCOMPARE(list->size(), 3);
    // The second groomer by id, the same name checked in groomers.
    QCOMPARE(*list->at(1).prenomToiletteur, QString::fromUtf8("Mélanie"));
    const auto week = recordListAnswer<CaseHoraire>(slotAnswer, StatusCheck::Require200);
    QVERIFY(week);
    // The week's slots for all three groomers number more than 50.
    QVERIFY(week->size() > 50);
    // The version script answers with plain text.
    QCOMPARE(plainTextAnswer(version, StatusCheck::Require200), std::optional<QString>(QStringLiteral("3.2.9")));
}

// A core application without a GUI; its event loop is still needed by answersOverHttp.
QTEST_GUILESS_MAIN(TestStandinScripts)
#include "tst_standinScripts.moc"

// The stand-in's status, text-message and reminder scripts.
#include "service/formCodec.h"
#include "standinServer.h"
#include "standinStore.h"
#include "standinFixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestStandinStatusSms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void statusChange();
    void statusOfASlotKeepsItsColour();
    void statusRefused_data();
    void statusRefused();
    void smsKept();
    void smsRefused_data();
    void smsRefused();
    void reminderSent();
    void reminderCancelled();
    void reminderRefused_data();
    void reminderRefused();

private:
    // Form-encodes the fields, hands them to the server for the named script and returns the reply
    // body decoded as UTF-8. The HTTP-like status is written only when the caller passes a
    // non-null pointer; the tests here judge success by the body text alone.
    QString post(const QString &script, const FormFields &fields, int *status = nullptr);
    // Returns the caseHoraire row with that id, or an empty object when no row matches. Because of
    // that fallback, a refused request on a missing slot still compares equal before and after.
    QJsonObject slot(const QString &id) const;
    // Runs a single-row query and parses the row's first entry as an integer. It yields 0 when
    // nothing matches or the text is not a number. Since it reads whatever entry the JSON object
    // iterates first, queries should select exactly one column.
    qint64 idOf(const QString &sql, const QVariantList &values) const;

    // Holds the temporary database file. It must outlive m_store, which it does because it is
    // declared first and so destroyed last.
    QTemporaryDir m_dir;
    StandinStore m_store;
    // Built only in initTestCase, after seeding and the extra account exist, so the server starts
    // on the full data set.
    std::unique_ptr<StandinServer> m_server;
    // Demo account id and its license key. Every request sends the key, and the queries scope rows
    // to this account.
    qint64 m_account = 0;
    QString m_key;
    // A second account whose one slot the demo key must never be able to change.
    qint64 m_otherAccount = 0;
};

// Runs once before every test. It opens the store in the temporary directory, seeds the demo
// salon, reads the demo account back by its address, then adds a foreign account with one
// appointment.
void TestStandinStatusSms::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_store.open(m_dir.filePath(QStringLiteral("standin.db")), &error), qPrintable(error));
    QVERIFY2(seedDemoData(m_store, &error), qPrintable(error));
    const auto demo = m_store.selectOne(QStringLiteral("SELECT id, licenseKey FROM account WHERE courriel = ?"),
                                        {QStringLiteral("demo@vostrel.test")});
    QVERIFY(demo);
    // Store values are read as strings throughout, so the id is parsed from its text rather than
    // taken as a JSON number.
    m_account = demo->value(QStringLiteral("id")).toString().toLongLong();
    m_key = demo->value(QStringLiteral("licenseKey")).toString();
    // Another salon's slot, which the demo key must not reach.
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey)"
                                        " VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("autre@vostrel.test"), QStringLiteral("s"), QStringLiteral("h"),
                          QStringLiteral("other-key")}));
    // Taken right after the INSERT, so it is the foreign account's id that the next INSERT links
    // its slot to.
    m_otherAccount = m_store.lastInsertId();
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO caseHoraire (accountId, typeCase, idStatut, dateJour, idAnimal)"
                                        " VALUES (?, '1', '1', '2024-03-05', '1')"),
                         {m_otherAccount}));
    // Created last so that the server sees both the seeded salon and the foreign slot.
    m_server = standinServerFor(m_store);
}

QString TestStandinStatusSms::post(const QString &script, const FormFields &fields, int *status)
{
    const StandinResponse response = m_server->handle(script, encodeForm(fields));
    if (status)
        *status = response.status;
    return QString::fromUtf8(response.body);
}

QJsonObject TestStandinStatusSms::slot(const QString &id) const
{
    return m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE idCaseHoraire = ?"), {id})
        .value_or(QJsonObject());
}

qint64 TestStandinStatusSms::idOf(const QString &sql, const QVariantList &values) const
{
    const auto row = m_store.selectOne(sql, values);
    return row ? row->begin().value().toString().toLongLong() : 0;
}

void TestStandinStatusSms::statusChange()
{
    // Picks any demo appointment (typeCase '1') still in status '1', so that moving it to '3' is a
    // real change.
    const qint64 id = idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ? AND typeCase = '1'"
                                          " AND idStatut = '1' LIMIT 1"),
                           {m_account});
    QVERIFY(id > 0);
    const QString text = post(QStringLiteral("updateCaseStatut.php"),
                              {{QStringLiteral("license"), m_key},
                               {QStringLiteral("idCaseHoraire"), QString::number(id)},
                               {QStringLiteral("idStatut"), QStringLiteral("3")}});
    // The scripts answer the bare word "succes" on success, and tests compare against it exactly.
    QCOMPARE(text, QStringLiteral("succes"));
    const QJsonObject row = slot(QString::number(id));
    QCOMPARE(row.value(QStringLiteral("idStatut")).toString(), QStringLiteral("3"));
    // The appointment takes its new status's colour.
    const auto status = m_store.selectOne(
        QStringLiteral("SELECT couleur, descCouleur FROM statut WHERE accountId = ? AND idStatut = '3'"), {m_account});
    QVERIFY(status);
    QCOMPARE(row.value(QStringLiteral("couleur")), status->value(QStringLiteral("couleur")));
    QCOMPARE(row.value(QStringLiteral("descCouleur")), status->value(QStringLiteral("descCouleur")));

    // The calendar load of that day shows it.
    const QString day = row.value(QStringLiteral("dateJour")).toString();
    // Reloads the calendar for the slot's day alone (start and end both that day) to check that
    // the read path reflects the write.
    const QString load = post(QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                              {{QStringLiteral("license"), m_key},
                               {QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                               {QStringLiteral("dateDebut"), day},
                               {QStringLiteral("dateFin"), day}});
    bool found = false;
    // A reply that is not a JSON array parses to an empty array, leaving found false, so the test
    // fails instead of passing vacuously.
    for (const QJsonValue &value : QJsonDocument::fromJson(load.toUtf8()).array()) {
        const QJsonObject record = value.toObject();
        if (record.value(QStringLiteral("idCaseHoraire")).toString() == QString::number(id)) {
            found = true;
            QCOMPARE(record.value(QStringLiteral("idStatut")).toString(), QStringLiteral("3"));
        }
    }
    QVERIFY(found);
}

void TestStandinStatusSms::statusOfASlotKeepsItsColour()
{
    // Selects a demo slot whose numeric typeCase is below -2 but is not '-98' or '-99'. Unlike an
    // appointment, such a slot must keep its own colour when its status changes.
    const qint64 id = idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                          " AND CAST(typeCase AS INTEGER) < -2 AND typeCase NOT IN ('-98', '-99')"
                                          " LIMIT 1"),
                           {m_account});
    QVERIFY(id > 0);
    const QString colour = slot(QString::number(id)).value(QStringLiteral("couleur")).toString();
    QCOMPARE(post(QStringLiteral("updateCaseStatut.php"),
                  {{QStringLiteral("license"), m_key},
                   {QStringLiteral("idCaseHoraire"), QString::number(id)},
                   {QStringLiteral("idStatut"), QStringLiteral("99")}}),
             QStringLiteral("succes"));
    const QJsonObject row = slot(QString::number(id));
    QCOMPARE(row.value(QStringLiteral("idStatut")).toString(), QStringLiteral("99"));
    // Compared with the colour read before the update: status '99' must change idStatut and leave
    // couleur untouched.
    QCOMPARE(row.value(QStringLiteral("couleur")).toString(), colour);
}

void TestStandinStatusSms::statusRefused_data()
{
    // An empty id tells statusRefused to pick a demo appointment, so that only the status code is
    // at fault in those rows.
    QTest::addColumn<QString>("id");   // "other": the other salon's slot
    QTest::addColumn<QString>("code");
    // Code '42' is assumed absent from the status table, while '3' is accepted in statusChange. An
    // empty code must be refused too.
    QTest::newRow("unknown status") << "" << "42";
    QTest::newRow("no status") << "" << "";
    QTest::newRow("id not a number") << "12a" << "3";
    // A numeric id that matches no row; slot() then returns an empty object both before and after.
    QTest::newRow("no such slot") << "999999999" << "3";
    QTest::newRow("another salon's slot") << "other" << "3";
}

void TestStandinStatusSms::statusRefused()
{
    QFETCH(QString, id);
    QFETCH(QString, code);
    // Resolves the placeholders: empty becomes a real demo appointment, and "other" becomes the
    // foreign account's only slot.
    if (id.isEmpty())
        id = QString::number(idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                                 " AND typeCase = '1' LIMIT 1"),
                                  {m_account}));
    else if (id == QLatin1String("other"))
        id = QString::number(idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"),
                                  {m_otherAccount}));
    // Snapshot of the whole row. The final comparison proves a refused request wrote nothing, not
    // even the colour columns.
    const QJsonObject before = slot(id);
    const QString text = post(QStringLiteral("updateCaseStatut.php"),
                              {{QStringLiteral("license"), m_key},
                               {QStringLiteral("idCaseHoraire"), id},
                               {QStringLiteral("idStatut"), code}});
    // Refusals are detected by the word "error" in the body. The exact wording and status are not
    // fixed, and the body is printed on failure.
    QVERIFY2(text.contains(QLatin1String("error")), qPrintable(text));
    QCOMPARE(slot(id), before);
}

void TestStandinStatusSms::smsKept()
{
    const qint64 id = idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ? AND typeCase = '1'"
                                          " LIMIT 1"),
                           {m_account});
    // Mixes accents, newlines, '&' and '+', all of which form encoding must escape, so the stored
    // text checks the round trip byte for byte.
    const QString message = QStringLiteral("Toilettage Pattes de velours : RDV de Médor le mardi 5 mars\n14:30\n. "
                                           "Répondez OUI & merci+");
    QCOMPARE(post(QStringLiteral("insertSendSms.php"),
                  {{QStringLiteral("license"), m_key},
                   {QStringLiteral("idCaseHoraire"), QString::number(id)},
                   {QStringLiteral("telCell"), QStringLiteral("8195551201")},
                   {QStringLiteral("message"), message},
                   {QStringLiteral("messageId"), QString()},
                   {QStringLiteral("type"), QStringLiteral("1")},
                   {QStringLiteral("sentStatus"), QStringLiteral("1")}}),
             QStringLiteral("succes"));
    // A reminder concerns no appointment.
    QCOMPARE(post(QStringLiteral("insertSendSms.php"),
                  {{QStringLiteral("license"), m_key},
                   {QStringLiteral("idCaseHoraire"), QStringLiteral("0")},
                   {QStringLiteral("telCell"), QStringLiteral("819-555-1202")},
                   {QStringLiteral("message"), QStringLiteral("Il est temps de revoir Biscuit.")},
                   {QStringLiteral("messageId"), QString()},
                   {QStringLiteral("type"), QStringLiteral("6")},
                   {QStringLiteral("sentStatus"), QStringLiteral("1")}}),
             QStringLiteral("succes"));
    // Expects exactly these two rows for the demo account. That holds only while seeding and
    // earlier tests add no demo sms rows, since smsRefused runs after this test.
    const QJsonArray rows =
        m_store.select(QStringLiteral("SELECT * FROM sms WHERE accountId = ? ORDER BY idSms"), {m_account});
    QCOMPARE(rows.size(), 2);
    const QJsonObject first = rows.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("idCaseHoraire")).toString(), QString::number(id));
    QCOMPARE(first.value(QStringLiteral("telCell")).toString(), QStringLiteral("8195551201"));
    QCOMPARE(first.value(QStringLiteral("message")).toString(), message);
    QCOMPARE(first.value(QStringLiteral("messageId")).toString(), QString());
    QCOMPARE(first.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    QCOMPARE(first.value(QStringLiteral("sentStatus")).toString(), QStringLiteral("1"));
    // dateEnvoi is not sent by the client, so a non-empty value shows the server stamps it.
    QVERIFY(!first.value(QStringLiteral("dateEnvoi")).toString().isEmpty());
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("idCaseHoraire")).toString(), QStringLiteral("0"));
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("type")).toString(), QStringLiteral("6"));
}

void TestStandinStatusSms::smsRefused_data()
{
    QTest::addColumn<QString>("id"); // "other": the other salon's slot
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("type");
    // Type '2' is refused while '1' and '6' are accepted above. Id '0' keeps the appointment check
    // out of the way so that only the listed field is at fault.
    QTest::newRow("unknown type") << "0" << "8195551201" << "Bonjour" << "2";
    QTest::newRow("no cell number") << "0" << "" << "Bonjour" << "6";
    // Seven digits are refused, whereas both the ten-digit forms above, with and without dashes,
    // pass.
    QTest::newRow("too few digits") << "0" << "555-1201" << "Bonjour" << "6";
    // A message of only spaces counts as empty, so the check trims before testing.
    QTest::newRow("empty message") << "0" << "8195551201" << "  " << "6";
    QTest::newRow("id not a number") << "1x" << "8195551201" << "Bonjour" << "1";
    QTest::newRow("negative id") << "-4" << "8195551201" << "Bonjour" << "1";
    QTest::newRow("another salon's appointment") << "other" << "8195551201" << "Bonjour" << "1";
}

void TestStandinStatusSms::smsRefused()
{
    QFETCH(QString, id);
    QFETCH(QString, tel);
    QFETCH(QString, message);
    QFETCH(QString, type);
    if (id == QLatin1String("other"))
        id = QString::number(idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"),
                                  {m_otherAccount}));
    // Counts sms rows across all accounts, so a refused request that wrote under any account would
    // still be caught.
    const qsizetype before = m_store.select(QStringLiteral("SELECT idSms FROM sms")).size();
    const QString text = post(QStringLiteral("insertSendSms.php"),
                              {{QStringLiteral("license"), m_key},
                               {QStringLiteral("idCaseHoraire"), id},
                               {QStringLiteral("telCell"), tel},
                               {QStringLiteral("message"), message},
                               {QStringLiteral("messageId"), QString()},
                               {QStringLiteral("type"), type},
                               {QStringLiteral("sentStatus"), QStringLiteral("1")}});
    QVERIFY2(text.contains(QLatin1String("error")), qPrintable(text));
    QCOMPARE(m_store.select(QStringLiteral("SELECT idSms FROM sms")).size(), before);
}

void TestStandinStatusSms::reminderSent()
{
    // An animal with a pending reminder.
    const auto animal = m_store.selectOne(
        QStringLiteral("SELECT idAnimal, dateRappel FROM animal WHERE accountId = ? AND rappelAEnvoyer = '1'"
                       " AND dateRappel IS NOT NULL ORDER BY idAnimal LIMIT 1"),
        {m_account});
    QVERIFY(animal);
    const QString id = animal->value(QStringLiteral("idAnimal")).toString();
    const QString date = animal->value(QStringLiteral("dateRappel")).toString();
    // Reminder slots are typeCase '-98' for this animal, dated on or before its reminder date. The
    // check below needs at least one, or sending could not be shown to clear them.
    const QString reminders = QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                             " AND typeCase = '-98' AND idAnimal = ? AND dateJour <= ?");
    QVERIFY(!m_store.select(reminders, {m_account, id, date}).isEmpty());
    // Sending with deltaDate '0' must clear the flag, keep dateRappel unchanged and delete the
    // reminder slots up to that date.
    QCOMPARE(post(QStringLiteral("updateAnimalRappel.php"),
                  {{QStringLiteral("license"), m_key},
                   {QStringLiteral("idAnimal"), id},
                   {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")},
                   {QStringLiteral("deltaDate"), QStringLiteral("0")}}),
             QStringLiteral("succes"));
    const auto after = m_store.selectOne(QStringLiteral("SELECT rappelAEnvoyer, dateRappel FROM animal WHERE idAnimal = ?"),
                                         {id});
    QCOMPARE(after->value(QStringLiteral("rappelAEnvoyer")).toString(), QStringLiteral("0"));
    QCOMPARE(after->value(QStringLiteral("dateRappel")).toString(), date);
    QVERIFY(m_store.select(reminders, {m_account, id, date}).isEmpty());
    // The reminders list no longer holds them.
    const QString list = post(QStringLiteral("getRappel.php"), {{QStringLiteral("license"), m_key}});
    for (const QJsonValue &value : QJsonDocument::fromJson(list.toUtf8()).array()) {
        const QJsonObject row = value.toObject();
        // Dates compare as ISO text, which orders the same as calendar dates. Only later reminders
        // of the same animal may remain in the list.
        QVERIFY(row.value(QStringLiteral("idAnimal")).toString() != id
                || row.value(QStringLiteral("dateJour")).toString() > date);
    }
}

void TestStandinStatusSms::reminderCancelled()
{
    // An animal with a reminder date: those with none hold an empty date, and
    // which animals have one depends on the day the salon was seeded.
    const auto animal = m_store.selectOne(
        QStringLiteral("SELECT idAnimal, dateRappel FROM animal WHERE accountId = ? AND dateRappel <> ''"
                       " ORDER BY idAnimal DESC LIMIT 1"),
        {m_account});
    QVERIFY(animal);
    const QString id = animal->value(QStringLiteral("idAnimal")).toString();
    const QDate date = QDate::fromString(animal->value(QStringLiteral("dateRappel")).toString(), Qt::ISODate);
    QVERIFY(date.isValid());
    // A delta of '-365' must move dateRappel back exactly 365 days. The expected value is computed
    // with QDate::addDays, so a leap day in between is counted like any other day.
    QCOMPARE(post(QStringLiteral("updateAnimalRappel.php"),
                  {{QStringLiteral("license"), m_key},
                   {QStringLiteral("idAnimal"), id},
                   {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")},
                   {QStringLiteral("deltaDate"), QStringLiteral("-365")}}),
             QStringLiteral("succes"));
    const auto after = m_store.selectOne(QStringLiteral("SELECT rappelAEnvoyer, dateRappel FROM animal WHERE idAnimal = ?"),
                                         {id});
    QCOMPARE(after->value(QStringLiteral("rappelAEnvoyer")).toString(), QStringLiteral("0"));
    QCOMPARE(after->value(QStringLiteral("dateRappel")).toString(), date.addDays(-365).toString(Qt::ISODate));
}

void TestStandinStatusSms::reminderRefused_data()
{
    QTest::addColumn<QString>("idAnimal");
    QTest::addColumn<QString>("rappelAEnvoyer");
    QTest::addColumn<QString>("deltaDate");
    // An empty idAnimal tells reminderRefused to use a real demo animal, so that only the flag or
    // the delta is at fault.
    QTest::newRow("no such animal") << "999999999" << "0" << "0";
    QTest::newRow("animal id not a number") << "abc" << "0" << "0";
    QTest::newRow("flag not 0 or 1") << "" << "2" << "0";
    QTest::newRow("delta not a number") << "" << "0" << "-365j";
    // Rejected even though '-365' is accepted in reminderCancelled, so the script bounds how far a
    // date may move.
    QTest::newRow("delta far beyond a year") << "" << "0" << "-999999";
}

void TestStandinStatusSms::reminderRefused()
{
    QFETCH(QString, idAnimal);
    QFETCH(QString, rappelAEnvoyer);
    QFETCH(QString, deltaDate);
    if (idAnimal.isEmpty())
        idAnimal = QString::number(
            idOf(QStringLiteral("SELECT idAnimal FROM animal WHERE accountId = ? LIMIT 1"), {m_account}));
    // For an unknown or non-numeric id this is an empty optional, and the comparison below then
    // checks that no row appeared.
    const auto before = m_store.selectOne(QStringLiteral("SELECT * FROM animal WHERE idAnimal = ?"), {idAnimal});
    const QString text = post(QStringLiteral("updateAnimalRappel.php"),
                              {{QStringLiteral("license"), m_key},
                               {QStringLiteral("idAnimal"), idAnimal},
                               {QStringLiteral("rappelAEnvoyer"), rappelAEnvoyer},
                               {QStringLiteral("deltaDate"), deltaDate}});
    QVERIFY2(text.contains(QLatin1String("error")), qPrintable(text));
    QCOMPARE(m_store.selectOne(QStringLiteral("SELECT * FROM animal WHERE idAnimal = ?"), {idAnimal}), before);
}

// Builds a main that runs the tests under a non-GUI application. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStandinStatusSms)
#include "tst_standinStatusSms.moc"

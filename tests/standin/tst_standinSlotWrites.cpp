// The stand-in's scripts that write the calendar: the pastes of copied and cut
// appointments and slots, the opening and closing hours, holidays and days off,
// pauses, lunches and day notes, and the availability recalculation.
#include "records/casehoraire.h"
#include "standinDemo.h"
#include "standinServer.h"
#include "standinStore.h"
#include "standinFixture.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

class TestStandinSlotWrites : public StandinSalonTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void scriptsNeedTheAccountKey_data();
    void scriptsNeedTheAccountKey();
    void copyMakesNewBookings();
    void cutMovesTheGroup();
    void copyAndCutOfASlot();
    void refusedPastesChangeNothing_data();
    void refusedPastesChangeNothing();
    void openingAndClosingHours();
    void refusedHours_data();
    void refusedHours();
    void daysOff_data();
    void daysOff();
    void pausesLunchesAndNotes();
    void refusedSlots_data();
    void refusedSlots();
    void availabilities();

private:
    QList<QJsonObject> dayOf(const QString &groomer, const QDate &day, const QString &kind = QString()) const;
    std::optional<QJsonObject> slot(qint64 id) const;
    int slotCount() const;
    // The rows written so far by the store's connection (inserted, changed or removed).
    int changes() const;
    // An appointment of the demo salon that is not cancelled, has extra care and a receipt.
    QJsonObject finishedAppointment() const;

    QStringList m_groomerIds;
    QDate m_today;
    // A day beyond the demo's year, empty for every groomer.
    QDate m_freeDay;
};

void TestStandinSlotWrites::initTestCase()
{
    m_today = QDate(2024, 6, 5);
    QString error;
    QVERIFY2(openSalon(QStringLiteral("slots.db"), QStringLiteral("slots@vostrel.test"),
                       QStringLiteral("slot-writes-key"), m_today, &error),
             qPrintable(error));
    for (const QJsonValue &row : m_store.select(QStringLiteral("SELECT idToiletteur FROM toiletteur"
                                                               " WHERE accountId = ? ORDER BY idToiletteur"),
                                                {m_account}))
        m_groomerIds.append(row.toObject().value(QStringLiteral("idToiletteur")).toString());
    QCOMPARE(m_groomerIds.size(), 3);
    m_freeDay = m_today.addDays(DemoSalon::kDaysAhead + 30);
}

QList<QJsonObject> TestStandinSlotWrites::dayOf(const QString &groomer, const QDate &day, const QString &kind) const
{
    QList<QJsonObject> rows;
    const QJsonArray all = m_store.select(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ?"
                                                         " AND idToiletteur = ? AND dateJour = ?"
                                                         " ORDER BY CAST(hreDebut AS REAL), idCaseHoraire"),
                                          {m_account, groomer, dateText(day)});
    for (const QJsonValue &value : all) {
        if (kind.isEmpty() || value.toObject().value(QStringLiteral("typeCase")).toString() == kind)
            rows.append(value.toObject());
    }
    return rows;
}

std::optional<QJsonObject> TestStandinSlotWrites::slot(qint64 id) const
{
    return m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE idCaseHoraire = ?"), {id});
}

int TestStandinSlotWrites::slotCount() const
{
    return m_store.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM caseHoraire"))
        ->value(QStringLiteral("n"))
        .toString()
        .toInt();
}

int TestStandinSlotWrites::changes() const
{
    return m_store.selectOne(QStringLiteral("SELECT total_changes() AS n"))->value(QStringLiteral("n")).toString().toInt();
}

QJsonObject TestStandinSlotWrites::finishedAppointment() const
{
    return *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ? AND typeCase = '1'"
                                             " AND idStatut = '8' AND codeSoinsExtras <> ''"
                                             " AND idRecu IS NOT NULL AND CAST(hreFin AS REAL) <= 24"
                                             " ORDER BY idCaseHoraire LIMIT 1"),
                              {m_account});
}

void TestStandinSlotWrites::scriptsNeedTheAccountKey_data()
{
    QTest::addColumn<QString>("script");
    for (const char *script : {"copyCaseHoraireRDV.php", "cutCaseHoraireRDV.php", "copyCaseHoraireNA.php",
                               "cutCaseHoraireNA.php", "insertOuvertureFermeture.php", "insertJourneeConge.php",
                               "updateCaseNA_V3.php", "calculateDispo.php"})
        QTest::newRow(script) << QString::fromLatin1(script);
}

void TestStandinSlotWrites::scriptsNeedTheAccountKey()
{
    QFETCH(QString, script);
    QVERIFY(m_server->hasScript(script));
    const int before = slotCount();
    for (const QString &key : {QString(), QStringLiteral("not-a-key"), QStringLiteral("' OR '1'='1")}) {
        const StandinResponse response =
            m_server->handle(script, encodeForm({{QStringLiteral("license"), key},
                                                 {QStringLiteral("idToiletteur"), m_groomerIds.first()},
                                                 {QStringLiteral("dateJour"), dateText(m_freeDay)}}));
        QCOMPARE(response.status, 403);
        QVERIFY(!response.body.contains("succes"));
    }
    QCOMPARE(slotCount(), before);
}

void TestStandinSlotWrites::copyMakesNewBookings()
{
    const QJsonObject source = finishedAppointment();
    const qint64 id = field(source, "idCaseHoraire").toLongLong();
    const double length = field(source, "hreFin").toDouble() - field(source, "hreDebut").toDouble();
    const QString target = field(source, "idToiletteur") == m_groomerIds.at(1) ? m_groomerIds.at(2) : m_groomerIds.at(1);
    const QDate day = m_freeDay.addDays(1);

    QCOMPARE(post(QStringLiteral("copyCaseHoraireRDV.php"),
                  {{QStringLiteral("idsCaseHoraire"), QString::number(id) + QLatin1Char(';')},
                   {QStringLiteral("dateJour"), dateText(day)},
                   {QStringLiteral("hreDebut"), QStringLiteral("14.5000")},
                   {QStringLiteral("idToiletteur"), target}}),
             QStringLiteral("succes"));
    QCOMPARE(*slot(id), source); // the original stays as it was
    const QList<QJsonObject> copies = dayOf(target, day);
    QCOMPARE(copies.size(), 1);
    const QJsonObject &copy = copies.first();
    QVERIFY(field(copy, "idCaseHoraire") != QString::number(id));
    QCOMPARE(field(copy, "typeCase"), QStringLiteral("1"));
    QCOMPARE(field(copy, "hreDebut").toDouble(), 14.5);
    QCOMPARE(field(copy, "hreFin").toDouble(), 14.5 + length);
    QCOMPARE(field(copy, "dateJourYear"), QString::number(day.year()));
    QCOMPARE(field(copy, "dateJourMonth"), day.toString(QStringLiteral("MM")));
    QCOMPARE(field(copy, "dateJourDay"), day.toString(QStringLiteral("dd")));
    for (const char *key : {"idClient", "idAnimal", "nomAnimal", "idSoins", "codeSoins", "codeSoinsExtras", "prixFinal"})
        QCOMPARE(field(copy, key), field(source, key));
    const auto groomer = m_store.selectOne(QStringLiteral("SELECT * FROM toiletteur WHERE idToiletteur = ?"), {target});
    QCOMPARE(field(copy, "prenomToiletteur"), field(*groomer, "prenomToiletteur"));
    QCOMPARE(field(copy, "codeToiletteur"), field(*groomer, "codeToiletteur"));
    // A new booking: registered, with the status's colour, no receipt, its extra care copied.
    QCOMPARE(field(copy, "idStatut"), QStringLiteral("1"));
    QCOMPARE(field(copy, "couleur"), QStringLiteral("#2196F3"));
    QVERIFY(!copy.contains(QStringLiteral("idRecu")));
    const auto extras = [this](const QString &caseId) {
        return m_store.select(QStringLiteral("SELECT codeSoinsExtra, montantSoinsExtra FROM soinsExtra"
                                             " WHERE accountId = ? AND idCaseHoraire = ? ORDER BY idSoinsExtra"),
                              {m_account, caseId});
    };
    QVERIFY(!extras(QString::number(id)).isEmpty());
    QCOMPARE(extras(field(copy, "idCaseHoraire")), extras(QString::number(id)));
    // The copy reads back as a record of the service.
    QVERIFY(CaseHoraire::fromJson(copy));
    // A second paste makes a second copy.
    QCOMPARE(post(QStringLiteral("copyCaseHoraireRDV.php"),
                  {{QStringLiteral("idsCaseHoraire"), QString::number(id) + QLatin1Char(';')},
                   {QStringLiteral("dateJour"), dateText(day)},
                   {QStringLiteral("hreDebut"), QStringLiteral("16.0000")},
                   {QStringLiteral("idToiletteur"), target}}),
             QStringLiteral("succes"));
    QCOMPARE(dayOf(target, day).size(), 2);
}

void TestStandinSlotWrites::cutMovesTheGroup()
{
    // Three appointments of one day, moved together as a group.
    const QJsonArray rows = m_store.select(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ?"
                                                          " AND typeCase = '1' AND idStatut <> '99'"
                                                          " AND dateJour = ? AND idToiletteur = ?"
                                                          " AND CAST(hreFin AS REAL) <= 24"
                                                          " ORDER BY CAST(hreDebut AS REAL) LIMIT 3"),
                                           {m_account, dateText(m_today.addDays(7)), m_groomerIds.first()});
    QCOMPARE(rows.size(), 3);
    QString ids;
    QList<QJsonObject> before;
    for (const QJsonValue &row : rows) {
        before.append(row.toObject());
        ids += field(row.toObject(), "idCaseHoraire") + QLatin1Char(';');
    }
    const QDate day = m_freeDay.addDays(2);
    QCOMPARE(post(QStringLiteral("cutCaseHoraireRDV.php"),
                  {{QStringLiteral("idsCaseHoraire"), ids},
                   {QStringLiteral("dateJour"), dateText(day)},
                   {QStringLiteral("hreDebut"), QStringLiteral("10.3333")},
                   {QStringLiteral("idToiletteur"), m_groomerIds.at(2)}}),
             QStringLiteral("succes"));
    const QList<QJsonObject> moved = dayOf(m_groomerIds.at(2), day);
    QCOMPARE(moved.size(), 3);
    for (const QJsonObject &old : before) {
        const QJsonObject now = *slot(field(old, "idCaseHoraire").toLongLong()); // same id
        QCOMPARE(field(now, "dateJour"), dateText(day));
        QCOMPARE(field(now, "idToiletteur"), m_groomerIds.at(2));
        QCOMPARE(field(now, "hreDebut").toDouble(), 10.3333);
        QVERIFY(qAbs(field(now, "hreFin").toDouble() - 10.3333
                     - (field(old, "hreFin").toDouble() - field(old, "hreDebut").toDouble()))
                < 1e-9);
        QCOMPARE(field(now, "idStatut"), field(old, "idStatut")); // a move keeps the status
        QCOMPARE(field(now, "idClient"), field(old, "idClient"));
    }
}

void TestStandinSlotWrites::copyAndCutOfASlot()
{
    const QJsonObject lunch = *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ?"
                                                                " AND typeCase = '-3' ORDER BY idCaseHoraire"
                                                                " LIMIT 1"),
                                                 {m_account});
    const qint64 id = field(lunch, "idCaseHoraire").toLongLong();
    const QDate day = m_freeDay.addDays(3);
    QCOMPARE(post(QStringLiteral("copyCaseHoraireNA.php"),
                  {{QStringLiteral("idCaseHoraire"), QString::number(id)},
                   {QStringLiteral("dateJour"), dateText(day)},
                   {QStringLiteral("hreDebut"), QStringLiteral("11.7500")},
                   {QStringLiteral("idToiletteur"), m_groomerIds.at(1)}}),
             QStringLiteral("succes"));
    QCOMPARE(*slot(id), lunch);
    QList<QJsonObject> copies = dayOf(m_groomerIds.at(1), day, QStringLiteral("-3"));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(field(copies.first(), "hreDebut").toDouble(), 11.75);
    QCOMPARE(field(copies.first(), "hreFin").toDouble(),
             11.75 + field(lunch, "hreFin").toDouble() - field(lunch, "hreDebut").toDouble());
    QCOMPARE(field(copies.first(), "couleur"), field(lunch, "couleur"));

    QCOMPARE(post(QStringLiteral("cutCaseHoraireNA.php"),
                  {{QStringLiteral("idCaseHoraire"), QString::number(id)},
                   {QStringLiteral("dateJour"), dateText(day)},
                   {QStringLiteral("hreDebut"), QStringLiteral("15.0000")},
                   {QStringLiteral("idToiletteur"), m_groomerIds.at(1)}}),
             QStringLiteral("succes"));
    QCOMPARE(field(*slot(id), "dateJour"), dateText(day));
    QCOMPARE(field(*slot(id), "hreDebut").toDouble(), 15.0);
    QCOMPARE(dayOf(m_groomerIds.at(1), day, QStringLiteral("-3")).size(), 2);
}

void TestStandinSlotWrites::refusedPastesChangeNothing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("idsField");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("groomer"); // "" the first groomer, else as given
    QTest::newRow("no id") << "copyCaseHoraireRDV.php" << "idsCaseHoraire" << ";" << "2025-01-10" << "9.0000" << "";
    QTest::newRow("unknown id") << "cutCaseHoraireRDV.php" << "idsCaseHoraire" << "99999999;" << "2025-01-10"
                                << "9.0000" << "";
    QTest::newRow("one unknown id among good ones") << "cutCaseHoraireRDV.php" << "idsCaseHoraire"
                                                    << "APPT;99999999;" << "2025-01-10" << "9.0000" << "";
    QTest::newRow("id that is no number") << "copyCaseHoraireRDV.php" << "idsCaseHoraire" << "1 OR 1=1;"
                                          << "2025-01-10" << "9.0000" << "";
    QTest::newRow("slot to the appointment script") << "copyCaseHoraireRDV.php" << "idsCaseHoraire" << "SLOT;"
                                                    << "2025-01-10" << "9.0000" << "";
    QTest::newRow("appointment to the slot script") << "cutCaseHoraireNA.php" << "idCaseHoraire" << "APPT"
                                                    << "2025-01-10" << "9.0000" << "";
    QTest::newRow("two ids to the slot script") << "copyCaseHoraireNA.php" << "idCaseHoraire" << "SLOT;SLOT;"
                                                << "2025-01-10" << "9.0000" << "";
    QTest::newRow("other account's appointment") << "cutCaseHoraireRDV.php" << "idsCaseHoraire" << "OTHER;"
                                                 << "2025-01-10" << "9.0000" << "";
    QTest::newRow("bad date") << "cutCaseHoraireRDV.php" << "idsCaseHoraire" << "APPT;" << "2025-02-30" << "9.0000"
                              << "";
    QTest::newRow("comma in the time") << "cutCaseHoraireRDV.php" << "idsCaseHoraire" << "APPT;" << "2025-01-10"
                                       << "9,5000" << "";
    QTest::newRow("time past the day") << "cutCaseHoraireRDV.php" << "idsCaseHoraire" << "APPT;" << "2025-01-10"
                                       << "24.0000" << "";
    QTest::newRow("no time") << "cutCaseHoraireNA.php" << "idCaseHoraire" << "SLOT" << "2025-01-10" << "" << "";
    QTest::newRow("all groomers") << "cutCaseHoraireRDV.php" << "idsCaseHoraire" << "APPT;" << "2025-01-10"
                                  << "9.0000" << "1001";
    QTest::newRow("unknown groomer") << "copyCaseHoraireNA.php" << "idCaseHoraire" << "SLOT" << "2025-01-10"
                                     << "9.0000" << "999";
}

void TestStandinSlotWrites::refusedPastesChangeNothing()
{
    QFETCH(QString, script);
    QFETCH(QString, idsField);
    QFETCH(QString, ids);
    QFETCH(QString, date);
    QFETCH(QString, hreDebut);
    QFETCH(QString, groomer);
    const auto idOf = [this](const QString &sql, const QVariantList &values) {
        return field(*m_store.selectOne(sql, values), "idCaseHoraire");
    };
    const QString appointment = idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                                    " AND typeCase = '1' ORDER BY idCaseHoraire DESC LIMIT 1"),
                                     {m_account});
    const QString slotId = idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                               " AND typeCase = '-7' ORDER BY idCaseHoraire DESC LIMIT 1"),
                                {m_account});
    const QString other = idOf(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId <> ?"
                                              " AND typeCase = '1' LIMIT 1"),
                               {m_account});
    ids.replace(QStringLiteral("APPT"), appointment).replace(QStringLiteral("SLOT"), slotId).replace(QStringLiteral("OTHER"), other);
    const int before = changes();
    const QString answer = post(script, {{idsField, ids},
                                         {QStringLiteral("dateJour"), date},
                                         {QStringLiteral("hreDebut"), hreDebut},
                                         {QStringLiteral("idToiletteur"), groomer.isEmpty() ? m_groomerIds.first() : groomer}});
    QVERIFY2(!answer.contains(QLatin1String("succes")), qPrintable(answer));
    QVERIFY(!answer.isEmpty());
    QCOMPARE(changes(), before); // nothing written
}

void TestStandinSlotWrites::openingAndClosingHours()
{
    const QString groomer = m_groomerIds.at(1);
    const QDate day = m_today.addDays(1); // a demo day: its own -1 and -2 slots are replaced
    const QString answer = post(QStringLiteral("insertOuvertureFermeture.php"),
                                {{QStringLiteral("dateJour"), dateText(day)},
                                 {QStringLiteral("hreOuverture"), QStringLiteral("8.5")},
                                 {QStringLiteral("hreFermeture"), QStringLiteral("17.0")},
                                 {QStringLiteral("idToiletteur"), groomer}});
    QCOMPARE(answer, QStringLiteral("succes"));
    for (int round = 0; round < 2; ++round) {
        const QList<QJsonObject> before = dayOf(groomer, day, QStringLiteral("-1"));
        const QList<QJsonObject> after = dayOf(groomer, day, QStringLiteral("-2"));
        QCOMPARE(before.size(), 1);
        QCOMPARE(after.size(), 1);
        QCOMPARE(field(before.first(), "hreDebut").toDouble(), 0.0);
        QCOMPARE(field(before.first(), "hreFin").toDouble(), round == 0 ? 8.5 : 10.333333333333334);
        QCOMPARE(field(after.first(), "hreDebut").toDouble(), 17.0);
        QCOMPARE(field(after.first(), "hreFin").toDouble(), 24.0);
        QCOMPARE(field(before.first(), "descFr"), QStringLiteral("Avant l'ouverture"));
        QVERIFY(CaseHoraire::fromJson(before.first()));
        QVERIFY(!field(after.first(), "couleur").isEmpty());
        // Again with other hours: still one slot of each.
        if (round == 0)
            QCOMPARE(post(QStringLiteral("insertOuvertureFermeture.php"),
                          {{QStringLiteral("dateJour"), dateText(day)},
                           {QStringLiteral("hreOuverture"), QStringLiteral("10.333333333333334")},
                           {QStringLiteral("hreFermeture"), QStringLiteral("17.0")},
                           {QStringLiteral("idToiletteur"), groomer}}),
                     QStringLiteral("succes"));
    }
}

void TestStandinSlotWrites::refusedHours_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("date");
    QTest::newRow("closing before opening") << "17.0" << "8.5" << "2025-01-10";
    QTest::newRow("equal") << "9.0" << "9.0" << "2025-01-10";
    QTest::newRow("past midnight") << "9.0" << "25.0" << "2025-01-10";
    QTest::newRow("not a number") << "neuf" << "18.0" << "2025-01-10";
    QTest::newRow("bad date") << "9.0" << "18.0" << "10/01/2025";
}

void TestStandinSlotWrites::refusedHours()
{
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(QString, date);
    const int before = slotCount();
    for (const QString &script : {QStringLiteral("insertOuvertureFermeture.php"), QStringLiteral("insertJourneeConge.php")}) {
        const QString answer = post(script, {{QStringLiteral("dateJour"), date},
                                             {QStringLiteral("hreOuverture"), opening},
                                             {QStringLiteral("hreFermeture"), closing},
                                             {QStringLiteral("idToiletteur"), m_groomerIds.first()},
                                             {QStringLiteral("typeCaseHoraire"), QStringLiteral("-4")}});
        QVERIFY2(!answer.contains(QLatin1String("succes")), qPrintable(answer));
    }
    QCOMPARE(slotCount(), before);
}

void TestStandinSlotWrites::daysOff_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("holidays") << "-4" << "Vacances";
    QTest::newRow("day off") << "-5" << QString::fromUtf8("Journée de congé");
}

void TestStandinSlotWrites::daysOff()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    const QString groomer = m_groomerIds.first();
    const QDate day = m_freeDay.addDays(5);
    QCOMPARE(post(QStringLiteral("insertJourneeConge.php"), {{QStringLiteral("dateJour"), dateText(day)},
                                                             {QStringLiteral("hreOuverture"), QStringLiteral("9.0")},
                                                             {QStringLiteral("hreFermeture"), QStringLiteral("18.0")},
                                                             {QStringLiteral("idToiletteur"), groomer},
                                                             {QStringLiteral("typeCaseHoraire"), type}}),
             QStringLiteral("succes"));
    QList<QJsonObject> rows = dayOf(groomer, day);
    // The day holds that one slot (a holiday replaces a day off and the other way round).
    QCOMPARE(rows.size(), 1);
    QCOMPARE(field(rows.first(), "typeCase"), type);
    QCOMPARE(field(rows.first(), "descFr"), name);
    QCOMPARE(field(rows.first(), "hreDebut").toDouble(), 9.0);
    QCOMPARE(field(rows.first(), "hreFin").toDouble(), 18.0);
    // A kind that is neither is refused.
    QVERIFY(!post(QStringLiteral("insertJourneeConge.php"), {{QStringLiteral("dateJour"), dateText(day)},
                                                             {QStringLiteral("hreOuverture"), QStringLiteral("9.0")},
                                                             {QStringLiteral("hreFermeture"), QStringLiteral("18.0")},
                                                             {QStringLiteral("idToiletteur"), groomer},
                                                             {QStringLiteral("typeCaseHoraire"), QStringLiteral("-3")}})
                 .contains(QLatin1String("succes")));
}

void TestStandinSlotWrites::pausesLunchesAndNotes()
{
    const QString groomer = m_groomerIds.at(2);
    const QDate day = m_freeDay.addDays(6);
    auto slotRequest = [&](const QString &id, const QString &start, const QString &end, const QString &kind,
                           const QString &note) {
        return post(QStringLiteral("updateCaseNA_V3.php"), {{QStringLiteral("idCaseHoraire"), id},
                                                            {QStringLiteral("dateJour"), dateText(day)},
                                                            {QStringLiteral("hreDebut"), start},
                                                            {QStringLiteral("hreFin"), end},
                                                            {QStringLiteral("typeCaseHoraire"), kind},
                                                            {QStringLiteral("idToiletteur"), groomer},
                                                            {QStringLiteral("noteRDV"), note}});
    };
    const QString pause = slotRequest(QStringLiteral("0"), QStringLiteral("12.0"), QStringLiteral("12.5"),
                                      QStringLiteral("-7"), QString());
    const QStringList fields = pause.split(QLatin1Char('~'));
    QCOMPARE(fields.value(0), QStringLiteral("succes"));
    QCOMPARE(fields.value(2), dateText(day));
    QCOMPARE(fields.value(5), groomer);
    const qint64 pauseId = fields.value(1).toLongLong();
    QCOMPARE(field(*slot(pauseId), "typeCase"), QStringLiteral("-7"));
    QCOMPARE(field(*slot(pauseId), "hreFin").toDouble(), 12.5);
    // A lunch that ends after midnight is kept with its end after 24.
    QVERIFY(slotRequest(QStringLiteral("0"), QStringLiteral("23.5"), QStringLiteral("24.5"), QStringLiteral("-3"),
                        QString())
                .startsWith(QLatin1String("succes~")));
    QCOMPARE(field(dayOf(groomer, day, QStringLiteral("-3")).value(0), "hreFin").toDouble(), 24.5);
    // The day note: one per groomer and day.
    const QString note = slotRequest(QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-99"),
                                     QStringLiteral("Note"));
    QVERIFY(note.startsWith(QLatin1String("succes~")));
    const QList<QJsonObject> notes = dayOf(groomer, day, QStringLiteral("-99"));
    QCOMPARE(notes.size(), 1);
    QCOMPARE(field(notes.first(), "noteRDV"), QStringLiteral("Note"));
    QCOMPARE(field(notes.first(), "descFr"), QStringLiteral("Note du jour"));
    QVERIFY(CaseHoraire::fromJson(notes.first()));
    const QString again = slotRequest(QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-99"),
                                      QStringLiteral("Note"));
    QVERIFY(again.contains(QLatin1String("doublon")));
    QVERIFY(!again.contains(QLatin1String("succes")));
    QCOMPARE(dayOf(groomer, day, QStringLiteral("-99")).size(), 1);
    // Changing the note itself is no duplicate; an existing slot keeps its id.
    const QString noteId = field(notes.first(), "idCaseHoraire");
    QVERIFY(slotRequest(noteId, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-99"),
                        QStringLiteral("Commande reçue"))
                .startsWith(QLatin1String("succes~") + noteId + QLatin1Char('~')));
    QCOMPARE(field(*slot(noteId.toLongLong()), "noteRDV"), QString::fromUtf8("Commande reçue"));
    // The pause moved to 15:00 keeps its id.
    QVERIFY(slotRequest(QString::number(pauseId), QStringLiteral("15.0"), QStringLiteral("15.5"),
                        QStringLiteral("-7"), QString())
                .startsWith(QLatin1String("succes~")));
    QCOMPARE(field(*slot(pauseId), "hreDebut").toDouble(), 15.0);
}

void TestStandinSlotWrites::refusedSlots_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("kind");
    QTest::newRow("end before start") << "0" << "12.5" << "12.0" << "-7";
    QTest::newRow("start past the day") << "0" << "24.0" << "24.5" << "-7";
    QTest::newRow("end past the next day") << "0" << "23.0" << "49.0" << "-7";
    QTest::newRow("appointment kind") << "0" << "12.0" << "12.5" << "1";
    QTest::newRow("reminder kind") << "0" << "12.0" << "12.5" << "-98";
    QTest::newRow("kind that is no number") << "0" << "12.0" << "12.5" << "pause";
    QTest::newRow("an appointment's id") << "APPT" << "12.0" << "12.5" << "-7";
    QTest::newRow("unknown id") << "99999999" << "12.0" << "12.5" << "-7";
}

void TestStandinSlotWrites::refusedSlots()
{
    QFETCH(QString, id);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, kind);
    id.replace(QStringLiteral("APPT"),
               field(*m_store.selectOne(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                                       " AND typeCase = '1' LIMIT 1"),
                                        {m_account}),
                     "idCaseHoraire"));
    const int before = changes();
    const QString answer = post(QStringLiteral("updateCaseNA_V3.php"), {{QStringLiteral("idCaseHoraire"), id},
                                                                        {QStringLiteral("dateJour"), dateText(m_freeDay)},
                                                                        {QStringLiteral("hreDebut"), start},
                                                                        {QStringLiteral("hreFin"), end},
                                                                        {QStringLiteral("typeCaseHoraire"), kind},
                                                                        {QStringLiteral("idToiletteur"), m_groomerIds.first()},
                                                                        {QStringLiteral("noteRDV"), QString()}});
    QVERIFY2(!answer.contains(QLatin1String("succes")) && !answer.contains(QLatin1String("doublon")),
             qPrintable(answer));
    QCOMPARE(changes(), before); // nothing written
}

void TestStandinSlotWrites::availabilities()
{
    const QString groomer = m_groomerIds.first();
    const QDate day = m_freeDay.addDays(8);
    // Open 8:30 to 17:00, lunch 12:00 to 13:00, an appointment at 9:00, a cancelled one at 14:00.
    QCOMPARE(post(QStringLiteral("insertOuvertureFermeture.php"), {{QStringLiteral("dateJour"), dateText(day)},
                                                                   {QStringLiteral("hreOuverture"), QStringLiteral("8.5")},
                                                                   {QStringLiteral("hreFermeture"), QStringLiteral("17.0")},
                                                                   {QStringLiteral("idToiletteur"), groomer}}),
             QStringLiteral("succes"));
    QVERIFY(post(QStringLiteral("updateCaseNA_V3.php"), {{QStringLiteral("idCaseHoraire"), QStringLiteral("0")},
                                                         {QStringLiteral("dateJour"), dateText(day)},
                                                         {QStringLiteral("hreDebut"), QStringLiteral("12.0")},
                                                         {QStringLiteral("hreFin"), QStringLiteral("13.0")},
                                                         {QStringLiteral("typeCaseHoraire"), QStringLiteral("-3")},
                                                         {QStringLiteral("idToiletteur"), groomer},
                                                         {QStringLiteral("noteRDV"), QString()}})
                .startsWith(QLatin1String("succes")));
    const QJsonObject appointment = finishedAppointment();
    const double length = field(appointment, "hreFin").toDouble() - field(appointment, "hreDebut").toDouble();
    QCOMPARE(post(QStringLiteral("copyCaseHoraireRDV.php"),
                  {{QStringLiteral("idsCaseHoraire"), field(appointment, "idCaseHoraire") + QLatin1Char(';')},
                   {QStringLiteral("dateJour"), dateText(day)},
                   {QStringLiteral("hreDebut"), QStringLiteral("9.0000")},
                   {QStringLiteral("idToiletteur"), groomer}}),
             QStringLiteral("succes"));
    QCOMPARE(post(QStringLiteral("copyCaseHoraireRDV.php"),
                  {{QStringLiteral("idsCaseHoraire"), field(appointment, "idCaseHoraire") + QLatin1Char(';')},
                   {QStringLiteral("dateJour"), dateText(day)},
                   {QStringLiteral("hreDebut"), QStringLiteral("14.0000")},
                   {QStringLiteral("idToiletteur"), groomer}}),
             QStringLiteral("succes"));
    const QString cancelled = field(dayOf(groomer, day, QStringLiteral("1")).last(), "idCaseHoraire");
    QVERIFY(m_store.exec(QStringLiteral("UPDATE caseHoraire SET idStatut = '99' WHERE idCaseHoraire = ?"), {cancelled}));

    const QList<std::pair<double, double>> expected{{8.5, 9.0}, {9.0 + length, 12.0}, {13.0, 17.0}};
    for (int round = 0; round < 2; ++round) { // a second run replaces, never doubles
        QCOMPARE(post(QStringLiteral("calculateDispo.php"), {{QStringLiteral("idToiletteur"), groomer},
                                                             {QStringLiteral("dateJour"), dateText(day)}}),
                 QStringLiteral("succes"));
        const QList<QJsonObject> offered = dayOf(groomer, day, QStringLiteral("-100"));
        QCOMPARE(offered.size(), expected.size());
        for (qsizetype i = 0; i < offered.size(); ++i) {
            QCOMPARE(field(offered.at(i), "hreDebut").toDouble(), expected.at(i).first);
            QCOMPARE(field(offered.at(i), "hreFin").toDouble(), expected.at(i).second);
            QVERIFY(CaseHoraire::fromJson(offered.at(i)));
        }
    }
    // A request it cannot read answers with "error".
    for (const FormFields &fields : {FormFields{{QStringLiteral("idToiletteur"), groomer},
                                                {QStringLiteral("dateJour"), QStringLiteral("demain")}},
                                     FormFields{{QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                                                {QStringLiteral("dateJour"), dateText(day)}}})
        QVERIFY(post(QStringLiteral("calculateDispo.php"), fields).contains(QLatin1String("error")));
}

QTEST_GUILESS_MAIN(TestStandinSlotWrites)
#include "tst_standinSlotWrites.moc"

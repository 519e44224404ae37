// The stand-in's scripts of the appointment editor (its record, its lists and
// its save) and the editor against the stand-in with a demo salon: an
// appointment opened, moved to another time and saved is moved in the store.
#include "app/unsavedChangesGuard.h"
#include "appointments/caseHorairePage.h"
#include "appointments/dateTimePicker.h"
#include "service/formCodec.h"
#include "utils/utils.h"
#include "widgets/loadingOverlay.h"
#include "screenFixture.h"
#include "standinDemo.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Field = CaseHoraireModel::Field;

class TestStandinAppointmentEditor : public StandinSalonTest
{
    Q_OBJECT
private Q_SLOTS:
    // Opens the demo salon on m_today and stops every test if that fails.
    void initTestCase();

    void scriptsNeedTheKey_data();
    void scriptsNeedTheKey();
    void recordsById_data();
    void recordsById();
    void animalsEndWithTheNewAnimalEntry();
    void servicesOfABreedAndAGroomer();
    void saveMovesAnAppointment();
    void saveBooksANewClientAndAnimal();
    void refusedSaves_data();
    void refusedSaves();
    void editorMovesADemoAppointment();

private:
    // The 33 fields of a save of `appointment`, with `changes` replacing values.
    FormFields saveOf(const QJsonObject &appointment, const QHash<QString, QString> &changes) const;
    QJsonObject appointment() const;

    // Set once in initTestCase and used as the salon's day and as the base of every date the tests
    // build.
    QDate m_today;
};

void TestStandinAppointmentEditor::initTestCase()
{
    m_today = QDate(2024, 6, 5);
    QString error;
    QVERIFY2(openSalon(QStringLiteral("rdv.db"), QStringLiteral("rdv@vostrel.test"), QStringLiteral("rdv-key"), m_today,
                       &error),
             qPrintable(error));
}

QJsonObject TestStandinAppointmentEditor::appointment() const
{
    // Reruns the query on each call: the lowest id among this salon's appointments with typeCase
    // '1', idStatut not '99' and an end of at most 20. hreFin is text, hence the cast before
    // comparing. A test that moves this row still gets it back with its new values later.
    return *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ? AND typeCase = '1'"
                                             " AND idStatut <> '99' AND CAST(hreFin AS REAL) <= 20"
                                             " ORDER BY idCaseHoraire LIMIT 1"),
                              {m_account});
}

FormFields TestStandinAppointmentEditor::saveOf(const QJsonObject &a, const QHash<QString, QString> &changes) const
{
    // The save fields in the order they are posted; each takes its value from the appointment row
    // unless replaced.
    const QStringList names{"idCaseHoraire", "dateJour", "hreDebut", "hreFin", "idAnimal", "idRace", "nomAnimal",
                            "noteAnimal", "codeDifficulte", "codeDeg", "soinsTempsExtra", "tarifExtra", "idClient",
                            "prenomClient", "nomClient", "telMaison", "telCell", "noteClient", "noteClient2",
                            "noteClient3", "noteClient4", "courriel", "adresseDep", "idToiletteur", "noteRDV",
                            "prixFinal", "prixAvTx", "tauxTPS", "tauxTVQ", "proprioPresent", "idSoins",
                            "toiletteurPref"};
    // The breed is read from the animal row. The appointment's own value is not sent; -1 goes out
    // when the animal is not found.
    const auto animal = m_store.selectOne(QStringLiteral("SELECT idRace FROM animal WHERE idAnimal = ?"),
                                          {field(a, "idAnimal")});
    FormFields fields;
    for (const QString &name : names) {
        QString value = a.value(name).toString();
        if (name == QLatin1String("idRace"))
            value = animal ? animal->value(QStringLiteral("idRace")).toString() : QStringLiteral("-1");
        // codeDeg and toiletteurPref are always sent empty unless `changes` gives them a value.
        if (name == QLatin1String("codeDeg") || name == QLatin1String("toiletteurPref"))
            value.clear();
        // QHash::value with a default lets `changes` replace any field, including one with an
        // empty string such as telMaison below.
        fields.append({name, changes.value(name, value)});
    }
    return fields;
}

void TestStandinAppointmentEditor::scriptsNeedTheKey_data()
{
    QTest::addColumn<QString>("script");
    // Every script the appointment editor calls, its save included, must refuse a wrong key.
    for (const char *script : {"getCaseHoraireByIdV1.php", "getAttenteById.php", "getClientById.php",
                               "getAnimalFromClientV1.php", "getRace.php", "getSoinsByRaceToiletteur.php",
                               "getSoinsExtra.php", "getCaseHoraireByClientV1.php", "updateFicheRDV_V4b.php"})
        QTest::newRow(script) << QString::fromLatin1(script);
}

void TestStandinAppointmentEditor::scriptsNeedTheKey()
{
    QFETCH(QString, script);
    checkRefusesAWrongKey(script);
}

void TestStandinAppointmentEditor::recordsById_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("idField");
    QTest::addColumn<QString>("table");
    // Each row is a script, the id field it is asked by, and the table that holds its records.
    QTest::newRow("appointment") << "getCaseHoraireByIdV1.php" << "idCaseHoraire" << "caseHoraire";
    QTest::newRow("client") << "getClientById.php" << "idClient" << "client";
    QTest::newRow("waiting-list entry") << "getAttenteById.php" << "idAttente" << "attente";
}

void TestStandinAppointmentEditor::recordsById()
{
    QFETCH(QString, script);
    QFETCH(QString, idField);
    QFETCH(QString, table);
    // Builds the query from the row's column and table names and takes this salon's lowest id.
    const auto own = m_store.selectOne(QStringLiteral("SELECT %1 FROM %2 WHERE accountId = ? ORDER BY %1 LIMIT 1")
                                           .arg(idField, table),
                                       {m_account});
    QVERIFY(own);
    const QString id = own->value(idField).toString();
    const QList<QJsonObject> found = records(script, {{idField, id}});
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().value(idField).toString(), id);
    // The owning account must not appear in the record.
    QVERIFY(!found.first().contains(QStringLiteral("accountId")));
    // Another salon's record, an unknown id and a text are no record of this one.
    const auto other = m_store.selectOne(QStringLiteral("SELECT %1 FROM %2 WHERE accountId <> ? LIMIT 1").arg(idField, table),
                                         {m_account});
    QVERIFY(other);
    QVERIFY(records(script, {{idField, other->value(idField).toString()}}).isEmpty());
    QVERIFY(records(script, {{idField, QStringLiteral("999999")}}).isEmpty());
    // An own id followed by text must match nothing, not the own record plus others.
    QVERIFY(records(script, {{idField, id + QStringLiteral(" OR 1=1")}}).isEmpty());
}

void TestStandinAppointmentEditor::animalsEndWithTheNewAnimalEntry()
{
    const QJsonObject a = appointment();
    // With addNew 1 the list gets one extra entry at its end; with 0 it holds only the client's
    // own animals.
    const QList<QJsonObject> withNew = records(QStringLiteral("getAnimalFromClientV1.php"),
                                               {{QStringLiteral("idClient"), field(a, "idClient")},
                                                {QStringLiteral("addNew"), QStringLiteral("1")}});
    const QList<QJsonObject> without = records(QStringLiteral("getAnimalFromClientV1.php"),
                                               {{QStringLiteral("idClient"), field(a, "idClient")},
                                                {QStringLiteral("addNew"), QStringLiteral("0")}});
    QVERIFY(!without.isEmpty());
    QCOMPARE(withNew.size(), without.size() + 1);
    // The extra entry is the choice for a new animal: named Nouvel animal, with id 0.
    QCOMPARE(field(withNew.last(), "nomAnimal"), QStringLiteral("Nouvel animal"));
    QCOMPARE(field(withNew.last(), "idAnimal"), QStringLiteral("0"));
    // The appointment's animal must be among its client's animals.
    QVERIFY(column(without, "nomAnimal").contains(field(a, "nomAnimal")));
    for (const QJsonObject &animal : without)
        QCOMPARE(field(animal, "idClient"), field(a, "idClient"));
}

void TestStandinAppointmentEditor::servicesOfABreedAndAGroomer()
{
    const QJsonObject a = appointment();
    const auto animal = *m_store.selectOne(QStringLiteral("SELECT idRace FROM animal WHERE idAnimal = ?"),
                                           {field(a, "idAnimal")});
    const QString idRace = animal.value(QStringLiteral("idRace")).toString();
    // Reads the breed's soins text. The services returned for it must each appear there in square
    // brackets; e.g. code 12 must appear as [12].
    const QString codes = m_store.selectOne(QStringLiteral("SELECT soins FROM race WHERE idRace = ?"), {idRace})
                              ->value(QStringLiteral("soins")).toString();
    const QList<QJsonObject> soins = records(QStringLiteral("getSoinsByRaceToiletteur.php"),
                                             {{QStringLiteral("idRace"), idRace},
                                              {QStringLiteral("idToiletteur"), field(a, "idToiletteur")}});
    QVERIFY(!soins.isEmpty());
    for (const QJsonObject &service : soins) {
        QVERIFY(codes.contains(QLatin1Char('[') + field(service, "codeSoins") + QLatin1Char(']')));
        // toiletteurs is a semicolon-separated list of groomer ids that must contain the
        // appointment's groomer.
        QVERIFY(field(service, "toiletteurs").split(QLatin1Char(';')).contains(field(a, "idToiletteur")));
    }
    // "1001" (all groomers) gives what any groomer gives for the breed.
    QVERIFY(records(QStringLiteral("getSoinsByRaceToiletteur.php"),
                    {{QStringLiteral("idRace"), idRace}, {QStringLiteral("idToiletteur"), QStringLiteral("1001")}})
                .size()
            >= soins.size());
    // A groomer id that exists nowhere gives no services.
    QVERIFY(records(QStringLiteral("getSoinsByRaceToiletteur.php"),
                    {{QStringLiteral("idRace"), idRace}, {QStringLiteral("idToiletteur"), QStringLiteral("99999")}})
                .isEmpty());
}

void TestStandinAppointmentEditor::saveMovesAnAppointment()
{
    const QJsonObject a = appointment();
    const QString groomer = field(a, "idToiletteur");
    // A day kDaysAhead plus 40 days after m_today.
    const QDate day = m_today.addDays(DemoSalon::kDaysAhead + 40);
    const int appointments = count("caseHoraire");
    // Hours are decimal: 9.3333 to 10.0833 is about 9:20 to 10:05.
    const QString answer = post(QStringLiteral("updateFicheRDV_V4b.php"),
                                saveOf(a, {{"dateJour", day.toString(Qt::ISODate)},
                                           {"hreDebut", "9.3333"},
                                           {"hreFin", "10.0833"},
                                           {"noteRDV", "Déplacé"},
                                           {"prixFinal", "61.00"}}));
    // The answer has five tilde-separated parts: succes, a second part not checked here, the saved
    // day, the appointment id and the groomer.
    const QStringList parts = answer.split(QLatin1Char('~'));
    QCOMPARE(parts.size(), 5);
    QCOMPARE(parts.at(0), QStringLiteral("succes"));
    QCOMPARE(parts.at(2), day.toString(Qt::ISODate));
    QCOMPARE(parts.at(3), field(a, "idCaseHoraire"));
    QCOMPARE(parts.at(4), groomer);
    // Moving an appointment updates its row and does not add one.
    QCOMPARE(count("caseHoraire"), appointments);
    const QJsonObject moved = *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE idCaseHoraire = ?"),
                                                 {field(a, "idCaseHoraire")});
    QCOMPARE(field(moved, "dateJour"), day.toString(Qt::ISODate));
    QCOMPARE(field(moved, "hreDebut"), QStringLiteral("9.3333"));
    QCOMPARE(field(moved, "hreFin"), QStringLiteral("10.0833"));
    QCOMPARE(field(moved, "noteRDV"), QStringLiteral("Déplacé"));
    QCOMPARE(field(moved, "prixFinal"), QStringLiteral("61.00"));
    // The status is not among the sent fields and must stay as it was.
    QCOMPARE(field(moved, "idStatut"), field(a, "idStatut"));
}

void TestStandinAppointmentEditor::saveBooksANewClientAndAnimal()
{
    const QJsonObject a = appointment();
    const int clients = count("client");
    const int animals = count("animal");
    // Zeros for appointment, client and animal ask the save to create all three, with only a cell
    // phone number to identify the client.
    const QString answer = post(QStringLiteral("updateFicheRDV_V4b.php"),
                                saveOf(a, {{"idCaseHoraire", "0"},
                                           {"idClient", "0"},
                                           {"idAnimal", "0"},
                                           {"prenomClient", "Zoé"},
                                           {"nomClient", "Nouvelle"},
                                           {"telMaison", ""},
                                           {"telCell", "8195559999"},
                                           {"nomAnimal", "Biscuit"}}));
    // For this new booking, the part after succes is 0; the new appointment id is then at the same
    // index 3 as in an update.
    QVERIFY2(answer.startsWith(QStringLiteral("succes~0~")), qPrintable(answer));
    QCOMPARE(count("client"), clients + 1);
    QCOMPARE(count("animal"), animals + 1);
    const QString id = answer.split(QLatin1Char('~')).at(3);
    const QJsonObject booked = *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE idCaseHoraire = ?"), {id});
    QCOMPARE(field(booked, "typeCase"), QStringLiteral("1"));
    QCOMPARE(field(booked, "idStatut"), QStringLiteral("1"));
    QCOMPARE(field(booked, "prenomClient"), QStringLiteral("Zoé"));
    QCOMPARE(field(booked, "nomAnimal"), QStringLiteral("Biscuit"));
    const QJsonObject client = *m_store.selectOne(QStringLiteral("SELECT * FROM client WHERE idClient = ?"),
                                                  {field(booked, "idClient")});
    QCOMPARE(field(client, "telCell"), QStringLiteral("8195559999"));
    // The new client's animaux field lists the animal just created.
    QCOMPARE(field(client, "animaux"), QStringLiteral("Biscuit"));
    // The same phone again is a duplicate client.
    const QString again = post(QStringLiteral("updateFicheRDV_V4b.php"),
                               saveOf(a, {{"idCaseHoraire", "0"}, {"idClient", "0"}, {"idAnimal", "0"},
                                          {"telMaison", ""}, {"telCell", "8195559999"}}));
    QCOMPARE(again, QStringLiteral("doublon"));
    QCOMPARE(count("client"), clients + 1);
}

void TestStandinAppointmentEditor::refusedSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // 1001, which the service lookup accepts for all groomers, is refused as the groomer of a
    // saved appointment.
    QTest::newRow("unknown groomer") << "idToiletteur" << "1001";
    QTest::newRow("unknown service") << "idSoins" << "999999";
    // A comma instead of a point makes the start hour unreadable.
    QTest::newRow("unreadable start") << "hreDebut" << "9,5";
    QTest::newRow("end before start") << "hreFin" << "1.0000";
    // There is no 30 February, so the day must be rejected and not rolled over into March.
    QTest::newRow("bad day") << "dateJour" << "2024-02-30";
    QTest::newRow("unknown appointment") << "idCaseHoraire" << "999999";
    QTest::newRow("animal of another client") << "idAnimal" << "999999";
}

void TestStandinAppointmentEditor::refusedSaves()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    const QJsonObject a = appointment();
    // SQLite's total_changes() counts every row written on the connection. Its value must be the
    // same after the refused save, which rules out partial writes as well as whole ones.
    const int changes = m_store.selectOne(QStringLiteral("SELECT total_changes() AS n"))->value(QStringLiteral("n")).toString().toInt();
    const QString answer = post(QStringLiteral("updateFicheRDV_V4b.php"), saveOf(a, {{name, value}}));
    QVERIFY2(!answer.contains(QStringLiteral("succes")), qPrintable(answer));
    // A refusal must be a different answer than the duplicate-client answer.
    QVERIFY(!answer.contains(QStringLiteral("doublon")));
    QCOMPARE(m_store.selectOne(QStringLiteral("SELECT total_changes() AS n"))->value(QStringLiteral("n")).toString().toInt(),
             changes);
}

void TestStandinAppointmentEditor::editorMovesADemoAppointment()
{
    quint16 port = serveOnLoopback(*m_server);
    QVERIFY(port);
    // Takes the highest id under the same filter as appointment(), and value() asserts that one
    // exists.
    const QJsonObject a = m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ?"
                                                           " AND typeCase = '1' AND idStatut <> '99'"
                                                           " AND CAST(hreFin AS REAL) <= 20"
                                                           " ORDER BY idCaseHoraire DESC LIMIT 1"),
                                  {m_account}).value();
    QStringList names;
    QStringList ids;
    // Builds the groomer choices in id order, then adds Tous with id 1001 as the last entry.
    for (const QJsonValue &row : m_store.select(QStringLiteral("SELECT idToiletteur, prenomToiletteur FROM toiletteur"
                                                               " WHERE accountId = ? ORDER BY idToiletteur"),
                                                {m_account})) {
        ids.append(field(row.toObject(), "idToiletteur"));
        names.append(field(row.toObject(), "prenomToiletteur"));
    }
    names.append(QStringLiteral("Tous"));
    ids.append(QStringLiteral("1001"));
    // The page gets both tax rates as text.
    ParamAppInfo parameters;
    parameters.tauxTPS = QStringLiteral("0.05");
    parameters.tauxTVQ = QStringLiteral("0.09975");

    std::unique_ptr<Navigator> nav(ScreenFixture::showNavigator());
    auto *page = new CaseHorairePage(field(a, "idCaseHoraire"), {}, names, ids, field(a, "idToiletteur"),
                                     field(a, "idToiletteur"), m_key, QDateTime(), parameters, QStringLiteral("0"),
                                     QString(), QString());
    PageResult result;
    bool closed = false;
    nav->push(page, [&](const PageResult &r) {
        closed = true;
        result = r;
    });
    // Waits until the record, the service codes and the loading overlay are all done before
    // checking that nothing counts as modified.
    QTRY_COMPARE(page->fieldEdit(Field::NomAnimal)->text(), field(a, "nomAnimal"));
    QTRY_VERIFY(!page->model()->soinsCodes().isEmpty());
    QTRY_VERIFY(!page->overlay()->isActive());
    QVERIFY(!page->guard()->isModified());

    // The stored day, parsed by readServiceDay, plus one day.
    const QDate day = readServiceDay(field(a, "dateJour")).addDays(1);
    // "Date du RDV" is read-only: the start picker sets it.
    QVERIFY(page->fieldEdit(Field::DateRdv)->isReadOnly());
    // The read-only date field can only be changed through the start picker; openIn finds the
    // picker this call opened on the page.
    page->openStartPicker();
    DateTimePicker *picker = DateTimePicker::openIn(page);
    QVERIFY(picker);
    picker->setMoment(QDateTime(day, QTime(14, 15)));
    QVERIFY(ScreenFixture::clickButton(picker, QStringLiteral("OK")));
    // The field shows the ISO day and the time, e.g. 2024-06-06 14:15.
    QCOMPARE(page->fieldEdit(Field::DateRdv)->text(), day.toString(Qt::ISODate) + QStringLiteral(" 14:15"));
    page->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->click();
    QTRY_VERIFY(closed);
    // PageResult is tested and dereferenced like an optional string; the page's result puts saved
    // in front of the server's answer, which shifts every part by one.
    QVERIFY(result);
    const QStringList parts = result->split(QLatin1Char('~'));
    QCOMPARE(parts.at(0), QStringLiteral("saved"));
    QCOMPARE(parts.at(1), QStringLiteral("succes"));
    QCOMPARE(parts.at(3), day.toString(Qt::ISODate));
    QCOMPARE(parts.at(4), field(a, "idCaseHoraire"));
    const QJsonObject moved = *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE idCaseHoraire = ?"),
                                                 {field(a, "idCaseHoraire")});
    QCOMPARE(field(moved, "dateJour"), day.toString(Qt::ISODate));
    // 14:15 is stored as 14.25 decimal hours.
    QCOMPARE(field(moved, "hreDebut").toDouble(), 14.25);
    const double length = field(a, "hreFin").toDouble() - field(a, "hreDebut").toDouble();
    // The length is kept and compared in whole minutes, because four-decimal hours are inexact.
    // E.g. 9.3333 to 10.0833 is 45 minutes, so the new end must be 15.0.
    QCOMPARE(qRound((field(moved, "hreFin").toDouble() - 14.25) * 60), qRound(length * 60));
    // Moving in the editor keeps the animal and the client.
    QCOMPARE(field(moved, "nomAnimal"), field(a, "nomAnimal"));
    QCOMPARE(field(moved, "idClient"), field(a, "idClient"));
}

QTEST_MAIN(TestStandinAppointmentEditor)
#include "tst_standinAppointmentEditor.moc"

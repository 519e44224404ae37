// The stand-in's scripts of the care-service, breed and salon-parameters editors.
#include "service/formCodec.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Drives the catalogue scripts of a StandinServer over a seeded StandinStore held in a temporary
// directory. Each test encodes a form with encodeForm and hands it to m_server->handle, then
// checks either the raw answer text or the JSON rows. It also reads the store directly with SQL to
// confirm what was written. initTestCase must run first: it opens and seeds the database, takes
// the demo key and both species ids, and adds a second salon whose records every test expects to
// stay out of reach. All tests share one store, so rows written by one test remain for the tests
// after it.
class TestStandinCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void speciesSizesAndServicesOfASpecies();
    void recordsById_data();
    void recordsById();
    void newServiceLinksItsBreeds();
    void serviceChangeMovesItsMarks();
    void serviceRefused_data();
    void serviceRefused();
    void breedSavedAndReadBack();
    void breedRefused_data();
    void breedRefused();
    void parametersRoundTrip();
    void parametersRefused_data();
    void parametersRefused();

private:
    // Gives the answer body as UTF-8 text, for scripts that reply with a word such as succes or
    // doublon, with an error text, or with an empty array "[]".
    QString post(const QString &script, const FormFields &fields) const;
    // Decodes the answer into JSON objects through rowsOf, for scripts that reply with an array of
    // rows.
    QList<QJsonObject> rows(const QString &script, const FormFields &fields) const;
    // Only meant for single-column queries: it takes the value of whatever entry begin() yields.
    // No match gives an empty string, so a missing record shows up as isEmpty().
    QString idOf(const QString &sql, const QVariantList &values = {}) const;
    // The soins column of a breed, a run of bracketed service codes such as the [BAIN][TOIL] that
    // breedForm sends.
    QString soinsOfBreed(const QString &idRace) const;
    // A complete service save for the dog species. idSoins "0" creates a new service, as
    // newServiceLinksItsBreeds shows. raceIds is a comma-separated list of breed ids.
    FormFields serviceForm(const QString &idSoins, const QString &code, const QString &raceIds) const;
    FormFields breedForm(const QString &idRace, const QString &name, const QString &idTaille,
                         const QString &idEspece) const;

    // Holds the database file. Members are destroyed in reverse order, so m_server goes first,
    // then m_store, then this directory.
    QTemporaryDir m_dir;
    StandinStore m_store;
    // Built over m_store in initTestCase; every request in these tests goes through its handle().
    std::unique_ptr<StandinServer> m_server;
    // The demo salon's key, sent in the license field of each form.
    QString m_key;
    // Ids of the demo salon's Chien and Chat species, looked up by name in initTestCase.
    QString m_dogs;
    QString m_cats;
};

void TestStandinCatalogue::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_store.open(m_dir.filePath(QStringLiteral("standin.db")), &error), qPrintable(error));
    QVERIFY2(seedDemoData(m_store, &error), qPrintable(error));
    m_key = demoAccountKey(m_store);
    m_server = standinServerFor(m_store);
    // Another salon, whose records the demo key must not reach.
    QVERIFY(addDemoSalonAccount(m_store, QStringLiteral("autre@vostrel.test"), QStringLiteral("other-key"),
                                QDate(2024, 3, 5), &error) > 0);
    // The species lookups below are filtered by the demo account, so the ids belong to the demo
    // salon and not to the salon just added.
    const QString account = idOf(QStringLiteral("SELECT id FROM account WHERE courriel = 'demo@vostrel.test'"));
    m_dogs = idOf(QStringLiteral("SELECT idEspece FROM espece WHERE accountId = ? AND nomEspece = 'Chien'"), {account});
    m_cats = idOf(QStringLiteral("SELECT idEspece FROM espece WHERE accountId = ? AND nomEspece = 'Chat'"), {account});
    QVERIFY(!m_dogs.isEmpty() && !m_cats.isEmpty());
}

QString TestStandinCatalogue::post(const QString &script, const FormFields &fields) const
{
    return QString::fromUtf8(m_server->handle(script, encodeForm(fields)).body);
}

QList<QJsonObject> TestStandinCatalogue::rows(const QString &script, const FormFields &fields) const
{
    return rowsOf(m_server->handle(script, encodeForm(fields)));
}

QString TestStandinCatalogue::idOf(const QString &sql, const QVariantList &values) const
{
    const auto row = m_store.selectOne(sql, values);
    return row ? row->begin().value().toString() : QString();
}

QString TestStandinCatalogue::soinsOfBreed(const QString &idRace) const
{
    return idOf(QStringLiteral("SELECT soins FROM race WHERE idRace = ?"), {idRace});
}

FormFields TestStandinCatalogue::serviceForm(const QString &idSoins, const QString &code, const QString &raceIds) const
{
    // tarifAbsolu 1, allRaces 0 and the accented description are read back by
    // newServiceLinksItsBreeds, so changing them here changes that test's expectations.
    return {{"license", m_key},        {"idSoins", idSoins},     {"descSoins", QString::fromUtf8("Coupe été")},
            {"codeSoins", code},       {"idEspece", m_dogs},     {"tarifExtra", "40.00"},
            {"soinsTempsExtra", "0.75"}, {"inactif", "0"},       {"tempsAbsolu", "0"},
            {"tarifAbsolu", "1"},      {"allRaces", "0"},        {"dispoWeb", "1"},
            {"raceIds", raceIds}};
}

FormFields TestStandinCatalogue::breedForm(const QString &idRace, const QString &name, const QString &idTaille,
                                           const QString &idEspece) const
{
    // actif 0, soinsTempsExtra 0.25 and soins [BAIN][TOIL] are what breedSavedAndReadBack expects
    // to read back. The one name fills both nomRace and nomRaceEn.
    return {{"license", m_key},   {"idRace", idRace},        {"actif", "0"},
            {"nomRace", name},    {"nomRaceEn", name},       {"tarifExtra", "12.50"},
            {"soinsTempsExtra", "0.25"}, {"idTaille", idTaille}, {"idEspece", idEspece},
            {"soins", "[BAIN][TOIL]"}};
}

void TestStandinCatalogue::speciesSizesAndServicesOfASpecies()
{
    // An empty search lists the demo salon's species in order, Chien then Chat.
    const QList<QJsonObject> species = rows(QStringLiteral("searchEspece.php"), {{"license", m_key}, {"search", ""}});
    QCOMPARE(column(species, "nomEspece"), (QStringList{"Chien", "Chat"}));
    // The search "cha" keeps only Chat, so the match ignores case.
    QCOMPARE(column(rows(QStringLiteral("searchEspece.php"), {{"license", m_key}, {"search", "cha"}}), "nomEspece"),
             QStringList{"Chat"});
    const QList<QJsonObject> sizes = rows(QStringLiteral("getTaille.php"), {{"license", m_key}});
    // Five sizes come back in this order. The last one, Standard, belongs to the cat species.
    QCOMPARE(column(sizes, "taille"), (QStringList{"Petit", "Moyen", "Grand", QString::fromUtf8("Très grand"), "Standard"}));
    QCOMPARE(column(sizes, "idEspece").last(), m_cats);
    const QList<QJsonObject> catServices =
        rows(QStringLiteral("getSoinsByIdEspece.php"), {{"license", m_key}, {"idEspece", m_cats}});
    // The cat services come back in a fixed order, not just as a set.
    QCOMPARE(column(catServices, "codeSoins"), (QStringList{"CBAIN", "CLION", "CGRIF"}));
    // The breeds of a species, by its name.
    const QList<QJsonObject> catBreeds = rows(QStringLiteral("searchRace.php"), {{"license", m_key}, {"search", "Chat"}});
    QVERIFY(column(catBreeds, "nomRaceFr").contains(QStringLiteral("Persan")));
    // The expected list is catBreeds.size() copies of m_cats, so every breed found must be a cat
    // breed.
    QCOMPARE(column(catBreeds, "idEspece"), QStringList(catBreeds.size(), m_cats));
    // Without a valid key, nothing.
    QVERIFY(rowsOf(m_server->handle(QStringLiteral("getTaille.php"), encodeForm({{"license", "nope"}}))).isEmpty());
}

void TestStandinCatalogue::recordsById_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("idField");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("nameKey");
    // Each row names a lookup script, the id field it reads, and a query that finds the same-named
    // record for an account address. The last column is a field that must be non-empty in the
    // answer.
    QTest::newRow("service") << "getSoinsById.php" << "idSoins"
                             << "SELECT idSoins FROM soins s JOIN account a ON a.id = s.accountId"
                                " WHERE a.courriel = ? AND codeSoins = 'BAIN'"
                             << "descSoins";
    QTest::newRow("breed") << "getRaceById.php" << "idRace"
                           << "SELECT idRace FROM race r JOIN account a ON a.id = r.accountId"
                              " WHERE a.courriel = ? AND nomRaceFr = 'Persan'"
                           << "nomRaceFr";
}

void TestStandinCatalogue::recordsById()
{
    QFETCH(QString, script);
    QFETCH(QString, idField);
    QFETCH(QString, sql);
    QFETCH(QString, nameKey);
    // own and other are the same-named record in the two salons. They must differ, or the second
    // salon's id would not test the account filter.
    const QString own = idOf(sql, {QStringLiteral("demo@vostrel.test")});
    const QString other = idOf(sql, {QStringLiteral("autre@vostrel.test")});
    QVERIFY(!own.isEmpty() && !other.isEmpty() && own != other);
    const QList<QJsonObject> found = rows(script, {{"license", m_key}, {idField, own}});
    QCOMPARE(found.size(), 1);
    QVERIFY(!found.first().value(nameKey).toString().isEmpty());
    // The row must not expose the account column.
    QVERIFY(!found.first().contains(QStringLiteral("accountId")));
    // "0", an unknown id and another salon's id give an empty array.
    for (const QString &id : {QStringLiteral("0"), QStringLiteral("999999"), other, QStringLiteral("1 OR 1=1")})
        QCOMPARE(post(script, {{"license", m_key}, {idField, id}}), QStringLiteral("[]"));
}

void TestStandinCatalogue::newServiceLinksItsBreeds()
{
    // The poodle is chosen among breeds whose soins already holds BAIN. All three breeds are
    // restricted to the demo account.
    const QString caniche = idOf(QStringLiteral("SELECT idRace FROM race WHERE nomRaceFr = 'Caniche nain' AND soins LIKE '%BAIN%'"
                                                " AND accountId = (SELECT id FROM account WHERE courriel = 'demo@vostrel.test')"));
    const QString labrador = idOf(QStringLiteral("SELECT idRace FROM race WHERE nomRaceFr = 'Labrador'"
                                                 " AND accountId = (SELECT id FROM account WHERE courriel = 'demo@vostrel.test')"));
    const QString persan = idOf(QStringLiteral("SELECT idRace FROM race WHERE nomRaceFr = 'Persan'"
                                               " AND accountId = (SELECT id FROM account WHERE courriel = 'demo@vostrel.test')"));
    const QString before = soinsOfBreed(caniche);
    // raceIds lists a dog breed, a cat breed and an id that exists nowhere, yet the save answers
    // succes. Unknown and wrong-species ids are therefore skipped rather than refused.
    QCOMPARE(post(QStringLiteral("updateSoins_v1.php"),
                  serviceForm(QStringLiteral("0"), QStringLiteral("ETE"), caniche + "," + persan + ",9999999")),
             QStringLiteral("succes"));
    // The new row is found by its code alone, which no other shown test uses.
    const QString id = idOf(QStringLiteral("SELECT idSoins FROM soins WHERE codeSoins = 'ETE'"));
    const QList<QJsonObject> saved = rows(QStringLiteral("getSoinsById.php"), {{"license", m_key}, {"idSoins", id}});
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().value("descSoins").toString(), QString::fromUtf8("Coupe été"));
    QCOMPARE(saved.first().value("nomEspece").toString(), QStringLiteral("Chien"));
    QCOMPARE(saved.first().value("tarifAbsolu").toString(), QStringLiteral("1"));
    QCOMPARE(saved.first().value("nonUtilise").toString(), QStringLiteral("0"));
    QCOMPARE(saved.first().value("allRaces").toString(), QStringLiteral("0"));
    // The dog breed lists it at the end; the cat breed is of another species.
    QCOMPARE(soinsOfBreed(caniche), before + QStringLiteral("[ETE]"));
    QVERIFY(!soinsOfBreed(persan).contains(QStringLiteral("[ETE]")));
    // Labrador was not in raceIds, so it gets no mark.
    QVERIFY(!soinsOfBreed(labrador).contains(QStringLiteral("[ETE]")));
    // The same code again is a duplicate.
    QCOMPARE(post(QStringLiteral("updateSoins_v1.php"), serviceForm(QStringLiteral("0"), QStringLiteral("ETE"), "9999999")),
             QStringLiteral("doublon"));
}

void TestStandinCatalogue::serviceChangeMovesItsMarks()
{
    const QString account = idOf(QStringLiteral("SELECT id FROM account WHERE courriel = 'demo@vostrel.test'"));
    const QString id = idOf(QStringLiteral("SELECT idSoins FROM soins WHERE codeSoins = 'CANI' AND accountId = ?"), {account});
    const QString caniche = idOf(QStringLiteral("SELECT idRace FROM race WHERE nomRaceFr = 'Caniche nain' AND accountId = ?"), {account});
    const QString bichon = idOf(QStringLiteral("SELECT idRace FROM race WHERE nomRaceFr = 'Bichon maltais' AND accountId = ?"), {account});
    // Both breeds start with the CANI mark from the seed data.
    QVERIFY(soinsOfBreed(caniche).contains(QStringLiteral("[CANI]")));
    QVERIFY(soinsOfBreed(bichon).contains(QStringLiteral("[CANI]")));
    const QString before = soinsOfBreed(caniche);
    // Renamed, and kept for the poodle only.
    QCOMPARE(post(QStringLiteral("updateSoins_v1.php"), serviceForm(id, QStringLiteral("CANI2"), caniche + ",9999999")),
             QStringLiteral("succes"));
    // The rename rewrites the mark in place and keeps the others. With before = [BAIN][CANI], the
    // poodle ends with [BAIN][CANI2].
    QCOMPARE(soinsOfBreed(caniche), QString(before).replace(QStringLiteral("[CANI]"), QStringLiteral("[CANI2]")));
    // The bichon was left out of raceIds. Searching for "[CANI" without the closing bracket rules
    // out both the old mark and a [CANI2].
    QVERIFY(!soinsOfBreed(bichon).contains(QStringLiteral("[CANI")));
    // Another salon's service is not reached.
    const QString other = idOf(QStringLiteral("SELECT idSoins FROM soins WHERE codeSoins = 'BAIN' AND accountId <> ?"), {account});
    // Only the answer is checked for error here; the other salon's row is not read back.
    QVERIFY(post(QStringLiteral("updateSoins_v1.php"), serviceForm(other, QStringLiteral("X"), "9999999"))
                .contains(QStringLiteral("error")));
}

void TestStandinCatalogue::serviceRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("no description") << "descSoins" << "  ";
    QTest::newRow("no code") << "codeSoins" << "";
    QTest::newRow("species 0") << "idEspece" << "0";
    QTest::newRow("price with a comma") << "tarifExtra" << "12,50";
    QTest::newRow("flag not 0 or 1") << "dispoWeb" << "oui";
    QTest::newRow("breed ids not ids") << "raceIds" << "12;13,9999999";
    QTest::newRow("id not an id") << "idSoins" << "-4";
}

void TestStandinCatalogue::serviceRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    // The code REFUS lets the test check afterwards that nothing was written.
    FormFields form = serviceForm(QStringLiteral("0"), QStringLiteral("REFUS"), QStringLiteral("9999999"));
    // Only the entry with the matching name is replaced, and the form keeps its field order.
    for (auto &[name, text] : form) {
        if (name == field)
            text = value;
    }
    QVERIFY(post(QStringLiteral("updateSoins_v1.php"), form).startsWith(QStringLiteral("error")));
    // A refused save must leave no row at all with this code.
    QVERIFY(idOf(QStringLiteral("SELECT idSoins FROM soins WHERE codeSoins = 'REFUS'")).isEmpty());
}

void TestStandinCatalogue::breedSavedAndReadBack()
{
    const QString account = idOf(QStringLiteral("SELECT id FROM account WHERE courriel = 'demo@vostrel.test'"));
    // The size is chosen by name within the demo account.
    const QString grand = idOf(QStringLiteral("SELECT idTaille FROM taille WHERE taille = 'Grand' AND accountId = ?"), {account});
    // idRace "0" inserts a new breed, and the answer carries no id.
    QCOMPARE(post(QStringLiteral("insertRace.php"), breedForm("0", QString::fromUtf8("Épagneul breton"), grand, m_dogs)),
             QStringLiteral("succes"));
    // Name plus account find the row just inserted.
    const QString id = idOf(QStringLiteral("SELECT idRace FROM race WHERE nomRaceFr = ? AND accountId = ?"),
                            {QString::fromUtf8("Épagneul breton"), account});
    // value(0) gives an empty object when no row comes back, so the comparisons below fail instead
    // of crashing.
    QJsonObject breed = rows(QStringLiteral("getRaceById.php"), {{"license", m_key}, {"idRace", id}}).value(0);
    QCOMPARE(breed.value("nomTaille").toString(), QStringLiteral("Grand"));
    // The size name and its code G come from the size table, not from the form.
    QCOMPARE(breed.value("codeTaille").toString(), QStringLiteral("G"));
    QCOMPARE(breed.value("nomEspece").toString(), QStringLiteral("Chien"));
    QCOMPARE(breed.value("actif").toString(), QStringLiteral("0"));
    // The form's soinsTempsExtra is read back under the name tempsExtra.
    QCOMPARE(breed.value("tempsExtra").toString(), QStringLiteral("0.25"));
    QCOMPARE(breed.value("soins").toString(), QStringLiteral("[BAIN][TOIL]"));
    // Changed under the same id; the same name again is a duplicate.
    FormFields change = breedForm(id, QString::fromUtf8("Épagneul"), grand, m_dogs);
    // The same script updates when idRace holds an existing id.
    QCOMPARE(post(QStringLiteral("insertRace.php"), change), QStringLiteral("succes"));
    breed = rows(QStringLiteral("getRaceById.php"), {{"license", m_key}, {"idRace", id}}).value(0);
    QCOMPARE(breed.value("nomRaceFr").toString(), QString::fromUtf8("Épagneul"));
    // Labrador already exists among the demo salon's dogs, so a new breed of that name answers
    // doublon.
    QCOMPARE(post(QStringLiteral("insertRace.php"), breedForm("0", QStringLiteral("Labrador"), grand, m_dogs)),
             QStringLiteral("doublon"));
}

void TestStandinCatalogue::breedRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // "cats" is replaced by m_cats at run time. A Petit dog size paired with the cat species must
    // then be refused.
    QTest::newRow("size of another species") << "idEspece" << "cats";
    QTest::newRow("unknown size") << "idTaille" << "999999";
    QTest::newRow("no name") << "nomRace" << "";
    QTest::newRow("actif not a flag") << "actif" << "2";
    QTest::newRow("soins not a code list") << "soins" << "BAIN,TOIL";
    // Saving under an id that does not exist is refused rather than treated as an insert.
    QTest::newRow("unknown breed") << "idRace" << "999999";
}

void TestStandinCatalogue::breedRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    const QString account = idOf(QStringLiteral("SELECT id FROM account WHERE courriel = 'demo@vostrel.test'"));
    const QString petit = idOf(QStringLiteral("SELECT idTaille FROM taille WHERE taille = 'Petit' AND accountId = ?"), {account});
    // A valid new Petit dog breed, in which the loop below spoils one field.
    FormFields form = breedForm("0", QStringLiteral("Refusée"), petit, m_dogs);
    for (auto &[name, text] : form) {
        if (name == field)
            text = value == QLatin1String("cats") ? m_cats : value;
    }
    // Only the answer is checked here, not the breed table.
    QVERIFY(post(QStringLiteral("insertRace.php"), form).startsWith(QStringLiteral("error")));
}

void TestStandinCatalogue::parametersRoundTrip()
{
    // The texts mix accents, apostrophes, ampersands, plus signs and spaces, so the round trip
    // also tests form encoding. The negative rates are accepted.
    FormFields form = {{"license", m_key},
                       {"afficherAdresse", "0"},
                       {"heureRappel", "19:00"},
                       {"heureOuverture", "07:45"},
                       {"heureFermeture", "16:30"},
                       {"msgConfirmation", QString::fromUtf8("Bonjour, RDV de vNomAnimal le vRDV à vNomSalon")},
                       {"msgRappel", "Rappel pour vNomAnimal"},
                       {"msgTermine", QString::fromUtf8("vNomAnimal est prêt")},
                       {"noTPS", "111"},
                       {"noTVQ", "222"},
                       {"tauxTPS", "-0.05"},
                       {"tauxTVQ", "-0.09975"},
                       {"nomSalon", QString::fromUtf8("Salon d'Éloïse & fils")},
                       {"urlRdv", "https://rdv.test/?a=1&b=2"},
                       {"urlLogo", "https://logo.test/l.png"},
                       {"adresseInitiale", "1 rue du Pont, Gatineau, QC"},
                       {"password", "p+ss w&rd"},
                       {"labelNote1", "N1"},
                       {"labelNote2", "N2"},
                       {"labelNote3", "N3"},
                       {"labelNote4", "N4"}};
    QCOMPARE(post(QStringLiteral("updateParam_V4.php"), form), QStringLiteral("succes"));
    const QJsonObject param = rows(QStringLiteral("getParam_V4.php"), {{"license", m_key}}).value(0);
    // heureOuverture and heureFermeture are read back under the names hreOuverture and
    // hreFermeture.
    QCOMPARE(param.value("hreOuverture").toString(), QStringLiteral("07:45"));
    QCOMPARE(param.value("hreFermeture").toString(), QStringLiteral("16:30"));
    QCOMPARE(param.value("nomSalon").toString(), QString::fromUtf8("Salon d'Éloïse & fils"));
    // The plus sign, space and ampersand survive encoding and decoding unchanged.
    QCOMPARE(param.value("password").toString(), QStringLiteral("p+ss w&rd"));
    QCOMPARE(param.value("tauxTVQ").toString(), QStringLiteral("-0.09975"));
    // What the editor does not send stays.
    QVERIFY(!param.value("htmlReceipt").toString().isEmpty());
    // The other salon keeps its own.
    const QJsonObject other = rows(QStringLiteral("getParam_V4.php"), {{"license", "other-key"}}).value(0);
    // Compared with this salon's new name, to show the other salon's row was not overwritten.
    QVERIFY(other.value("nomSalon").toString() != param.value("nomSalon").toString());
}

void TestStandinCatalogue::parametersRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("rate no number") << "tauxTPS" << "5 %";
    QTest::newRow("empty rate") << "tauxTVQ" << "";
    QTest::newRow("time not HH:mm") << "heureOuverture" << "9h";
}

void TestStandinCatalogue::parametersRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    const QString before = rows(QStringLiteral("getParam_V4.php"), {{"license", m_key}}).value(0).value("nomSalon").toString();
    // A minimal form with only the key, both rates and a name. A stored Refusé would reveal a save
    // that should have been refused.
    FormFields form = {{"license", m_key}, {"tauxTPS", "0.05"}, {"tauxTVQ", "0.09975"}, {"nomSalon", "Refusé"}};
    for (auto &[name, text] : form) {
        if (name == field)
            text = value;
    }
    // heureOuverture is not in the base form, so the loop cannot replace it and it is appended
    // instead.
    if (!formValue(form, field))
        form.append({field, value});
    QVERIFY(post(QStringLiteral("updateParam_V4.php"), form).contains(QStringLiteral("error")));
    // The name read before must still be there, so no part of the refused save was stored.
    QCOMPARE(rows(QStringLiteral("getParam_V4.php"), {{"license", m_key}}).value(0).value("nomSalon").toString(), before);
}

QTEST_GUILESS_MAIN(TestStandinCatalogue)
#include "tst_standinCatalogue.moc"

// The stand-in keeps the records as the web service does: a slot or a
// waiting-list entry shows its client, animal, breed and care service as they
// are now, every record a script answers carries every key of its kind, and the
// demo salon holds its values in the forms the editors write.

#include "catalogue/paramAppModel.h"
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
#include "service/formCodec.h"
#include "service/serviceClient.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The keys of a record type, sorted as the answers' keys are compared.
template<class T>
QStringList keysOf()
{
    // recordKeys<T>() gives the keys the record type declares; sorting them lets
    // everyRecordCarriesItsKeys compare them with a row's sorted keys as plain lists, so key order
    // never matters and a missing or extra key shows up as a difference.
    QStringList keys = recordKeys<T>();
    keys.sort();
    return keys;
}

// Dates go to the scripts as zero-padded year-month-day text, so the ninth day of March ends in
// "-03-09"; the day(n) values of everyRecordCarriesItsKeys are built through it.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

using Fields = QList<std::pair<const char *, QString>>;

} // namespace

class TestStandinRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Builds the store, one demo salon account with its key and the server, and notes the last
    // demo animal before any test can add one.
    void initTestCase();

    // One row per script that answers slots or waiting-list entries; the second column selects the
    // note key and the checks that apply to waiting-list answers.
    void editsShowInEveryRecord_data();
    void editsShowInEveryRecord();
    void savingAnAppointmentKeepsTheClientsEdit();
    void everyRecordCarriesItsKeys();
    void parametersSaveAsTheyLoad();
    void preferredGroomersAreNames();
    void editorAnimalsGetTheDemoEstimates_data();
    void editorAnimalsGetTheDemoEstimates();
    void everyGroomerOffersTheServices();
    void newServiceIsOfferedByEveryGroomer();
    void breedEditsShowInEveryRecord();
    void estimatesFollowTheBreed();
    void waitingEntriesOfAnyGroomer();
    void newWaitingEntryHasItsEstimate();
    void newAnimalIsListedWithItsClient();

private:
    // The rows of the script's answer to the form built from `fields`, as rowsOf splits the
    // response into JSON objects.
    QList<QJsonObject> records(const QString &script, const Fields &fields)
    {
        return rowsOf(m_server->handle(script, form(fields)));
    }
    // The raw body of the answer as text: the writing scripts answer "succes", or "succes~"
    // followed by more text, and callers cut a new record's id out with section('~', 1).
    QString post(const QString &script, const Fields &fields)
    {
        return QString::fromUtf8(m_server->handle(script, form(fields)).body);
    }
    QByteArray form(const Fields &fields) const
    {
        // The license key always goes first, then the fields in the order given; nothing is
        // merged, so a name passed twice is sent twice.
        FormFields all{{QStringLiteral("license"), m_key}};
        for (const auto &[name, value] : fields)
            all.append({QString::fromLatin1(name), value});
        return encodeForm(all);
    }
    // The first row of the answer, or an empty object when the answer has no rows, so a lookup
    // that found nothing shows up as an empty record rather than a failure here.
    QJsonObject one(const QString &script, const Fields &fields)
    {
        const QList<QJsonObject> rows = records(script, fields);
        return rows.isEmpty() ? QJsonObject() : rows.first();
    }
    // Runs `sql` with the account id bound to the first `?` and `values` after it, so every query
    // passed in must begin its parameters with accountId. Gives the row's first value as text,
    // which for the one-column queries used here is that column; no row or an empty row gives an
    // empty string.
    QString firstId(const QString &sql, const QVariantList &values = {}) const
    {
        QVariantList all{m_account};
        all.append(values);
        const auto row = m_store.selectOne(sql, all);
        // A QJsonObject iterates its keys in sorted order, so on a row of several columns this
        // would return the alphabetically first one, not the first selected.
        return row && !row->isEmpty() ? row->constBegin().value().toString() : QString();
    }
    // The client editor's save of `client` with `changes`.
    QString saveClient(const QJsonObject &client, const QHash<QString, QString> &changes);
    // The animal editor's save of `animal` (id "0": a new animal) with `changes`.
    QString saveAnimal(const QJsonObject &animal, const QHash<QString, QString> &changes);
    // The appointment editor's save of the answered appointment `a` as it loaded it.
    Fields appointmentSave(const QJsonObject &a);
    // The breed editor's save of `breed` with `changes`.
    QString saveBreed(const QJsonObject &breed, const QHash<QString, QString> &changes);
    // A client with an appointment and a waiting-list entry.
    QString waitingClient() const
    {
        // The slot must be for the same client and the same animal as the waiting entry, with
        // typeCase '1' and an idStatut other than '99'; among matching entries the lowest
        // idAttente wins, and the result is empty when none matches.
        return firstId(QStringLiteral("SELECT w.idClient FROM attente w WHERE w.accountId = ? AND EXISTS"
                                      " (SELECT 1 FROM caseHoraire s WHERE s.accountId = w.accountId"
                                      " AND s.idClient = w.idClient AND s.idAnimal = w.idAnimal"
                                      " AND s.typeCase = '1' AND s.idStatut <> '99')"
                                      " ORDER BY w.idAttente LIMIT 1"));
    }

    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    // The demo account's id, bound first in every firstId query and in the data rows' select; zero
    // until initTestCase has succeeded.
    qint64 m_account = 0;
    // The license sent with every form; ParamAppModel::saveForm is handed the same key.
    QString m_key;
    // Fixed, so the demo account and every day derived from it are the same on each run.
    QDate m_today;
    // Counter behind the unique phone numbers and names of editsShowInEveryRecord; it is never
    // reset, so each data row gets a new value.
    int m_phone = 0;
    // Read once in initTestCase, before any test adds an animal; preferredGroomersAreNames and the
    // estimate data rows use it to tell the demo's animals from those the tests create.
    qint64 m_lastDemoAnimal = 0; // the demo's animals come first
};

void TestStandinRecords::initTestCase()
{
    // The database file lives in this temporary directory, so each run starts from a new store.
    QVERIFY(m_dir.isValid());
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("records.db"))));
    m_key = QStringLiteral("records-key");
    m_today = QDate(2025, 3, 12);
    QString error;
    // addDemoSalonAccount gives the new account id, or zero with the reason written to `error`,
    // which QVERIFY2 then prints.
    m_account = addDemoSalonAccount(m_store, QStringLiteral("records@vostrel.test"), m_key, m_today, &error);
    QVERIFY2(m_account, qPrintable(error));
    m_server = standinServerFor(m_store);
    // MAX over the account's animals; a value of zero or an empty answer means the demo seeded no
    // animal and the check below fails.
    m_lastDemoAnimal = firstId(QStringLiteral("SELECT MAX(idAnimal) FROM animal WHERE accountId = ?")).toLongLong();
    QVERIFY(m_lastDemoAnimal > 0);
}

QString TestStandinRecords::saveClient(const QJsonObject &client, const QHash<QString, QString> &changes)
{
    // Each pair maps the form name the client editor sends to the key under which getClientById
    // answers it, e.g. the form's "prenom" takes the record's "prenomClient" and "noteClient2"
    // takes "note2".
    const QList<std::pair<const char *, const char *>> names{
        {"idClient", "idClient"},       {"actif", "actif"},         {"prenom", "prenomClient"},
        {"nom", "nomClient"},           {"telMaison", "telMaison"}, {"telCell", "telCell"},
        {"courriel", "courriel"},       {"anniversaire", "anniversaire"}, {"adresseDep", "adresseDep"},
        {"noteClient", "note"},         {"noteClient2", "note2"},   {"noteClient3", "note3"},
        {"noteClient4", "note4"},       {"disableWeb", "disableWeb"},
    };
    Fields fields;
    for (const auto &[name, key] : names)
        fields.append({name, changes.value(QLatin1String(name), field(client, key))});
    return post(QStringLiteral("updateClientV1.php"), fields);
}

QString TestStandinRecords::saveAnimal(const QJsonObject &animal, const QHash<QString, QString> &changes)
{
    // Form names on the left, record keys on the right, as in saveClient; only the note is
    // renamed, going out as "noteAnimal" from the record's "note".
    const QList<std::pair<const char *, const char *>> names{
        {"idAnimal", "idAnimal"},
        {"actif", "actif"},
        {"idClient", "idClient"},
        {"nomAnimal", "nomAnimal"},
        {"idRace", "idRace"},
        {"tarifExtra", "tarifExtra"},
        {"soinsTempsExtra", "soinsTempsExtra"},
        {"noteAnimal", "note"},
        {"rappelAutorise", "rappelAutorise"},
        {"rappelAEnvoyer", "rappelAEnvoyer"},
        {"dateRappel", "dateRappel"},
        {"codeDegriffe", "codeDegriffe"},
        {"codeDifficulte", "codeDifficulte"},
        {"anniversaireAnimal", "anniversaireAnimal"},
        {"toiletteurPref", "toiletteurPref"},
    };
    Fields fields;
    for (const auto &[name, key] : names)
        fields.append({name, changes.value(QLatin1String(name), field(animal, key))});
    return post(QStringLiteral("updateAnimal_V3.php"), fields);
}

// Fields taken straight from the loaded appointment keep their names except codeDegriffe, sent as
// "codeDeg"; only idRace and toiletteurPref come from the client's animal list.
Fields TestStandinRecords::appointmentSave(const QJsonObject &a)
{
    // The editor takes the animal's breed and preferred groomer from the client's animals.
    QJsonObject animal;
    // The matching animal is found by idAnimal among the client's animals; when none matches,
    // `animal` stays empty and idRace and toiletteurPref are read from that empty object.
    for (const QJsonObject &row : records(QStringLiteral("getAnimalFromClientV1.php"),
                                          {{"idClient", field(a, "idClient")}, {"addNew", QStringLiteral("1")}})) {
        if (field(row, "idAnimal") == field(a, "idAnimal"))
            animal = row;
    }
    Fields fields;
    // The appends run in a fixed order, which is the order of the fields in the posted form.
    for (const char *name : {"idCaseHoraire", "dateJour", "hreDebut", "hreFin", "idAnimal"})
        fields.append({name, field(a, name)});
    fields.append({"idRace", field(animal, "idRace")});
    for (const char *name : {"nomAnimal", "noteAnimal", "codeDifficulte"})
        fields.append({name, field(a, name)});
    fields.append({"codeDeg", field(a, "codeDegriffe")});
    for (const char *name : {"soinsTempsExtra", "tarifExtra", "idClient", "prenomClient", "nomClient", "telMaison",
                             "telCell", "noteClient", "noteClient2", "noteClient3", "noteClient4", "courriel",
                             "adresseDep", "idToiletteur", "noteRDV", "prixFinal", "prixAvTx", "tauxTPS", "tauxTVQ",
                             "proprioPresent", "idSoins"})
        fields.append({name, field(a, name)});
    fields.append({"toiletteurPref", field(animal, "toiletteurPref")});
    return fields;
}

QString TestStandinRecords::saveBreed(const QJsonObject &breed, const QHash<QString, QString> &changes)
{
    // The breed's "nomRaceFr" goes out as "nomRace" and its "tempsExtra" as "soinsTempsExtra"; the
    // breed's own idRace is sent along, and the callers expect the answer "succes".
    const QList<std::pair<const char *, const char *>> names{
        {"idRace", "idRace"},         {"idEspece", "idEspece"},     {"idTaille", "idTaille"},
        {"nomRace", "nomRaceFr"},     {"nomRaceEn", "nomRaceEn"},   {"tarifExtra", "tarifExtra"},
        {"soinsTempsExtra", "tempsExtra"}, {"actif", "actif"},      {"soins", "soins"},
    };
    Fields fields;
    for (const auto &[name, key] : names)
        fields.append({name, changes.value(QLatin1String(name), field(breed, key))});
    return post(QStringLiteral("insertRace.php"), fields);
}

// ---- Records read their client, animal and breed when answered --------------

void TestStandinRecords::editsShowInEveryRecord_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("waiting"); // a waiting-list record, else a slot
    QTest::newRow("getCaseHoraireByIdV1.php") << "getCaseHoraireByIdV1.php" << false;
    QTest::newRow("getCaseHoraireById.php") << "getCaseHoraireById.php" << false;
    QTest::newRow("getCaseHoraireByIds.php") << "getCaseHoraireByIds.php" << false;
    QTest::newRow("getCaseHoraireByClientV1.php") << "getCaseHoraireByClientV1.php" << false;
    QTest::newRow("getCaseHoraireByClient.php") << "getCaseHoraireByClient.php" << false;
    QTest::newRow("getCaseHoraireByToiletteurV9.php") << "getCaseHoraireByToiletteurV9.php" << false;
    QTest::newRow("getStatsCaseHoraireV1.php") << "getStatsCaseHoraireV1.php" << false;
    QTest::newRow("getStatsCaseHoraireRevenus.php") << "getStatsCaseHoraireRevenus.php" << false;
    // The two waiting-list scripts are checked for the first client note under "noteClient1" and
    // are not checked for an animal note.
    QTest::newRow("searchAttente.php") << "searchAttente.php" << true;
    QTest::newRow("getAttenteById.php") << "getAttenteById.php" << true;
}

void TestStandinRecords::editsShowInEveryRecord()
{
    // Every data row runs against the same store, so the edits of earlier rows are already there;
    // the fresh phone, name and note below keep each row's checks its own.
    QFETCH(QString, script);
    QFETCH(bool, waiting);
    // waitingClient picks the same client on every row, so all rows edit and read the same client
    // and animal.
    const QString clientId = waitingClient();
    QVERIFY(!clientId.isEmpty());
    const QString entryId = firstId(QStringLiteral("SELECT idAttente FROM attente WHERE accountId = ? AND idClient = ?"),
                                    {clientId});
    const QString animalId = firstId(QStringLiteral("SELECT idAnimal FROM attente WHERE accountId = ? AND idClient = ?"),
                                     {clientId});
    // The slot of that client and animal with the lowest idCaseHoraire, under the same filters as
    // waitingClient's EXISTS, which is why a row is expected to be there.
    const QJsonObject slot = *m_store.selectOne(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ?"
                                                               " AND idClient = ? AND idAnimal = ? AND typeCase = '1'"
                                                               " AND idStatut <> '99' ORDER BY idCaseHoraire LIMIT 1"),
                                                {m_account, clientId, animalId});

    // The client editor changes the client's cell phone and first note, the
    // animal editor the animal's name and note.
    const QString phone = QStringLiteral("81955590%1").arg(++m_phone, 2, 10, QLatin1Char('0'));
    // The note carries the script's name, so a row that shows a note written by another row fails.
    const QString note = QStringLiteral("Nouvelle note ") + script;
    // m_phone was just raised by the phone line: on the first row it is 1, giving the phone
    // "8195559001" and the name "Renommé 1"; on the second, "8195559002" and "Renommé 2".
    const QString name = QStringLiteral("Renommé %1").arg(m_phone);
    const QJsonObject client = one(QStringLiteral("getClientById.php"), {{"idClient", clientId}});
    // The client editor's save must answer exactly "succes", while the animal editor's answer only
    // has to start with it.
    QCOMPARE(saveClient(client, {{"telCell", phone}, {"noteClient", note}}), QStringLiteral("succes"));
    const QJsonObject animal = one(QStringLiteral("getAnimalById.php"), {{"idAnimal", animalId}});
    QVERIFY(saveAnimal(animal, {{"nomAnimal", name}, {"noteAnimal", note}}).startsWith(QStringLiteral("succes")));

    // The slot's day serves as both ends of the range for the scripts that take one.
    const QString day = field(slot, "dateJour");
    // One form carries every parameter any of these scripts is given here, so the same call serves
    // each data row whatever the script reads from it.
    const QList<QJsonObject> rows = records(
        script, {{"idCaseHoraire", field(slot, "idCaseHoraire")},
                 {"ids", field(slot, "idCaseHoraire") + QLatin1Char(';')},
                 {"idClient", clientId},
                 {"idToiletteur", QStringLiteral("1001")},
                 {"dateDebut", day},
                 {"dateFin", day},
                 {"idAttente", entryId},
                 {"search", QString()}});
    // Range and search answers can hold other clients' records; only rows of the edited client and
    // animal are checked, and there must be at least one.
    QList<QJsonObject> mine;
    for (const QJsonObject &row : rows) {
        if (field(row, "idClient") == clientId && field(row, "idAnimal") == animalId)
            mine.append(row);
    }
    QVERIFY2(!mine.isEmpty(), qPrintable(script));
    for (const QJsonObject &row : mine) {
        QCOMPARE(field(row, "telCell"), phone);
        // Both "telCell" and "tel" must show the new cell phone.
        QCOMPARE(field(row, "tel"), phone);
        QCOMPARE(field(row, waiting ? "noteClient1" : "noteClient"), note);
        QCOMPARE(field(row, "nomAnimal"), name);
        if (!waiting)
            QCOMPARE(field(row, "noteAnimal"), note);
    }
}

void TestStandinRecords::savingAnAppointmentKeepsTheClientsEdit()
{
    // The client's last slot by id among those with typeCase '1' and an idStatut other than '99'.
    const QString clientId = waitingClient();
    const QString slotId = firstId(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                                  " AND idClient = ? AND typeCase = '1' AND idStatut <> '99'"
                                                  " ORDER BY idCaseHoraire DESC LIMIT 1"),
                                   {clientId});
    QVERIFY(!slotId.isEmpty());
    const QJsonObject client = one(QStringLiteral("getClientById.php"), {{"idClient", clientId}});
    // The client is edited before the appointment is loaded, so the loaded appointment already
    // carries the new phone and note.
    const QString phone = QStringLiteral("8195558811");
    QCOMPARE(saveClient(client, {{"telCell", phone}, {"noteClient2", QStringLiteral("Allergie au poulet")}}),
             QStringLiteral("succes"));

    // The appointment opened and saved as it was loaded.
    const QJsonObject a = one(QStringLiteral("getCaseHoraireByIdV1.php"), {{"idCaseHoraire", slotId}});
    QVERIFY(!a.isEmpty());
    // The appointment goes back exactly as it was loaded; its client fields must leave the client
    // editor's save in place.
    const QString answer = post(QStringLiteral("updateFicheRDV_V4b.php"), appointmentSave(a));
    QVERIFY2(answer.startsWith(QStringLiteral("succes~")), qPrintable(answer));

    const QJsonObject after = one(QStringLiteral("getClientById.php"), {{"idClient", clientId}});
    QCOMPARE(field(after, "telCell"), phone);
    // The form's "noteClient2" is read back under the record key "note2".
    QCOMPARE(field(after, "note2"), QStringLiteral("Allergie au poulet"));
    // The slot itself must also show the edited phone after its own save.
    QCOMPARE(field(one(QStringLiteral("getCaseHoraireByIdV1.php"), {{"idCaseHoraire", slotId}}), "telCell"), phone);
}

// ---- Every record carries every key of its kind -------------------------------

void TestStandinRecords::everyRecordCarriesItsKeys()
{
    // The account's groomer with the lowest id.
    const QString groomer = firstId(QStringLiteral("SELECT idToiletteur FROM toiletteur WHERE accountId = ?"
                                                   " ORDER BY idToiletteur LIMIT 1"));
    // The written days start thirty days after m_today; day(n) is that day plus n as date text, so
    // day(2) is thirty-two days after m_today.
    const QDate first = m_today.addDays(30);
    auto day = [&](int n) { return dateText(first.addDays(n)); };
    // The first schedule template by id, which the first write applies to day(0) and day(1) for
    // groomer "1001".
    const QString templateId = firstId(QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire WHERE accountId = ?"
                                                      " ORDER BY idModeleHoraire LIMIT 1"));

    // Every script that writes slots, an appointment, a waiting-list entry, a
    // client and an animal writes once, as the screens send them.
    QCOMPARE(post(QStringLiteral("insertCaseNaFromModele.php"),
                  {{"idModeleHoraire", templateId}, {"idToiletteur", QStringLiteral("1001")},
                   {"dates", day(0) + QLatin1Char(';') + day(1) + QLatin1Char(';')}}),
             QStringLiteral("succes"));
    // A day off on day(2) from 8.5 to 17.5, hours written as decimals, i.e. 8:30 to 17:30, with
    // typeCaseHoraire -5.
    QCOMPARE(post(QStringLiteral("insertJourneeConge.php"),
                  {{"dateJour", day(2)}, {"hreOuverture", QStringLiteral("8.5")}, {"hreFermeture", QStringLiteral("17.5")},
                   {"idToiletteur", groomer}, {"typeCaseHoraire", QStringLiteral("-5")}}),
             QStringLiteral("succes"));
    // Opening hours from 9 to 16 on day(3); calculateDispo then runs for the same groomer and day.
    QCOMPARE(post(QStringLiteral("insertOuvertureFermeture.php"),
                  {{"dateJour", day(3)}, {"hreOuverture", QStringLiteral("9")}, {"hreFermeture", QStringLiteral("16")},
                   {"idToiletteur", groomer}}),
             QStringLiteral("succes"));
    QCOMPARE(post(QStringLiteral("calculateDispo.php"), {{"idToiletteur", groomer}, {"dateJour", day(3)}}),
             QStringLiteral("succes"));
    // An idCaseHoraire of "0" asks for a new slot: two blocks go on day(4), one of kind -6 from 10
    // to 11 and one of kind -99 from 8 to 8.5 with a note.
    QVERIFY(post(QStringLiteral("updateCaseNA_V4.php"),
                 {{"idCaseHoraire", QStringLiteral("0")}, {"dateJour", day(4)}, {"hreDebut", QStringLiteral("10")},
                  {"hreFin", QStringLiteral("11")}, {"typeCaseHoraire", QStringLiteral("-6")},
                  {"idToiletteur", groomer}, {"noteRDV", QString()}})
                .startsWith(QStringLiteral("succes~")));
    QVERIFY(post(QStringLiteral("updateCaseNA_V4.php"),
                 {{"idCaseHoraire", QStringLiteral("0")}, {"dateJour", day(4)}, {"hreDebut", QStringLiteral("8")},
                  {"hreFin", QStringLiteral("8.5")}, {"typeCaseHoraire", QStringLiteral("-99")},
                  {"idToiletteur", groomer}, {"noteRDV", QStringLiteral("Inventaire")}})
                .startsWith(QStringLiteral("succes~")));
    // hreFin is stored as text; the CAST compares it as a number, so "8.5" counts as less than
    // "20", where a text comparison would put it after.
    const QString booked = firstId(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                                  " AND typeCase = '1' AND idStatut <> '99'"
                                                  " AND CAST(hreFin AS REAL) <= 20 ORDER BY idCaseHoraire LIMIT 1"));
    // A booking built from a real appointment as the editor loads it, then turned into a new one
    // by the loop below.
    Fields booking = appointmentSave(one(QStringLiteral("getCaseHoraireByIdV1.php"), {{"idCaseHoraire", booked}}));
    // The slot and the animal get the id "0", the animal the name "Nouveau" and the slot the day
    // day(4); every other field stays as loaded.
    for (auto &[name, value] : booking) {
        if (QLatin1String(name) == QLatin1String("idCaseHoraire"))
            value = QStringLiteral("0");
        if (QLatin1String(name) == QLatin1String("dateJour"))
            value = day(4);
        if (QLatin1String(name) == QLatin1String("idAnimal"))
            value = QStringLiteral("0");
        if (QLatin1String(name) == QLatin1String("nomAnimal"))
            value = QStringLiteral("Nouveau");
    }
    QVERIFY(post(QStringLiteral("updateFicheRDV_V4b.php"), booking).startsWith(QStringLiteral("succes~")));
    // The booked appointment copied to day(4) at hour 15, its id given in the list form "id;".
    QCOMPARE(post(QStringLiteral("copyCaseHoraireRDV.php"),
                  {{"idsCaseHoraire", booked + QLatin1Char(';')}, {"dateJour", day(4)},
                   {"hreDebut", QStringLiteral("15")}, {"idToiletteur", groomer}}),
             QStringLiteral("succes"));
    // The account's service coded "BAIN" and its lowest-id breed, used by the waiting entry below
    // and by several walks.
    const QString soins = firstId(QStringLiteral("SELECT idSoins FROM soins WHERE accountId = ? AND codeSoins = 'BAIN'"));
    const QString breed = firstId(QStringLiteral("SELECT idRace FROM race WHERE accountId = ? ORDER BY idRace LIMIT 1"));
    // idClient and idAnimal "0" send the waiting entry with a new client and animal, described by
    // the name and phone fields sent alongside.
    QVERIFY(post(QStringLiteral("updateAttente.php"),
                 {{"idAttente", QStringLiteral("0")}, {"idToiletteur", QStringLiteral("1001")}, {"idSoins", soins},
                  {"idClient", QStringLiteral("0")}, {"idAnimal", QStringLiteral("0")}, {"idRace", breed},
                  {"prenomClient", QStringLiteral("Léa")}, {"nomClient", QStringLiteral("Attente")},
                  {"telMaison", QString()}, {"telCell", QStringLiteral("8195557001")}, {"noteClient", QString()},
                  {"courriel", QString()}, {"adresseDep", QString()}, {"nomAnimal", QStringLiteral("Pistache")},
                  {"noteAnimal", QString()}, {"tarifExtra", QStringLiteral("0.00")},
                  {"soinsTempsExtra", QStringLiteral("0")}, {"noteDispo", QStringLiteral("Le matin")}})
                .startsWith(QStringLiteral("succes~")));
    // The new client's id is the text after "~" in the answer; an answer without "~" leaves it
    // empty and the next check fails.
    const QString newClient = post(QStringLiteral("insertClientV2.php"),
                                   {{"actif", QStringLiteral("1")}, {"prenom", QStringLiteral("Noé")},
                                    {"nom", QStringLiteral("Client")}, {"telMaison", QString()},
                                    {"telCell", QStringLiteral("8195557002")}, {"courriel", QString()},
                                    {"anniversaire", QString()}, {"adresseDep", QString()}, {"noteClient", QString()},
                                    {"noteClient2", QString()}, {"noteClient3", QString()}, {"noteClient4", QString()},
                                    {"disableWeb", QStringLiteral("0")}})
                                  .section(QLatin1Char('~'), 1);
    QVERIFY(!newClient.isEmpty());
    // A new animal for that client from a bare record: the keys it lacks are sent as field() reads
    // them from a record without them.
    QVERIFY(saveAnimal(QJsonObject{{QStringLiteral("idAnimal"), QStringLiteral("0")},
                                   {QStringLiteral("idClient"), newClient},
                                   {QStringLiteral("actif"), QStringLiteral("1")},
                                   {QStringLiteral("nomAnimal"), QStringLiteral("Griotte")},
                                   {QStringLiteral("idRace"), breed},
                                   {QStringLiteral("tarifExtra"), QStringLiteral("0.00")},
                                   {QStringLiteral("soinsTempsExtra"), QStringLiteral("0")}},
                        {})
                .startsWith(QStringLiteral("succes~")));

    // The first slot on day(0), written there by the template.
    const QString slotId = firstId(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                                  " AND dateJour = ? ORDER BY idCaseHoraire LIMIT 1"),
                                   {day(0)});
    // A client with a slot that carries a receipt id, so both by-client scripts have rows to
    // answer.
    const QString receiptClient = firstId(QStringLiteral("SELECT idClient FROM caseHoraire WHERE accountId = ?"
                                                         " AND COALESCE(idRecu, '') <> '' LIMIT 1"));
    // The MAX ids are, at this point, the waiting entry and the animal written just above.
    const QString entry = firstId(QStringLiteral("SELECT MAX(idAttente) FROM attente WHERE accountId = ?"));
    const QString animal = firstId(QStringLiteral("SELECT MAX(idAnimal) FROM animal WHERE accountId = ?"));
    const QString species = firstId(QStringLiteral("SELECT idEspece FROM espece WHERE accountId = ? LIMIT 1"));
    const QString expense = firstId(QStringLiteral("SELECT idDepense FROM depense WHERE accountId = ? LIMIT 1"));
    // One groomer id and the range day(0) to day(4) serve the per-groomer, stats and revenue
    // walks.
    const Fields range{{"idToiletteur", QStringLiteral("1001")}, {"dateDebut", day(0)}, {"dateFin", day(4)}};

    // One script, the form it is called with, and the sorted keys each of its rows must have.
    struct Walk
    {
        const char *script;
        Fields fields;
        QStringList keys;
    };
    // Each walk's fields are set so the script has at least one record to answer; a script that
    // answers none fails below instead of passing unchecked.
    const QList<Walk> walks{
        {"getCaseHoraireByToiletteurV9.php", range, keysOf<CaseHoraire>()},
        {"getCaseHoraireByIdV1.php", {{"idCaseHoraire", slotId}}, keysOf<CaseHoraire>()},
        {"getCaseHoraireById.php", {{"idCaseHoraire", slotId}}, keysOf<CaseHoraire>()},
        {"getCaseHoraireByIds.php", {{"ids", slotId + QLatin1Char(';') + booked + QLatin1Char(';')}}, keysOf<CaseHoraire>()},
        {"getCaseHoraireByClientV1.php", {{"idClient", receiptClient}}, keysOf<CaseHoraire>()},
        {"getCaseHoraireByClient.php", {{"idClient", receiptClient}}, keysOf<CaseHoraire>()},
        {"getCaseHoraireRecu.php", {{"search", QString()}}, keysOf<CaseHoraire>()},
        {"getRappel.php", {}, keysOf<CaseHoraire>()},
        {"getStatsCaseHoraireV1.php", range, keysOf<CaseHoraire>()},
        {"getStatsCaseHoraireRevenus.php", range, keysOf<CaseHoraire>()},
        {"searchAttente.php", {{"search", QString()}}, keysOf<AttenteInfo>()},
        {"getAttenteById.php", {{"idAttente", entry}}, keysOf<AttenteInfo>()},
        {"getClientById.php", {{"idClient", newClient}}, keysOf<ClientInfo>()},
        {"searchClient.php", {{"search", QString()}}, keysOf<ClientInfo>()},
        {"getAnimalById.php", {{"idAnimal", animal}}, keysOf<AnimalInfo>()},
        {"getAnimalFromClientV1.php", {{"idClient", newClient}, {"addNew", QStringLiteral("1")}}, keysOf<AnimalInfo>()},
        {"searchAnimalClient.php", {{"search", QString()}}, keysOf<AnimalClientInfo>()},
        {"getRace.php", {}, keysOf<RaceInfo>()},
        {"getRaceById.php", {{"idRace", breed}}, keysOf<RaceInfo>()},
        {"searchRace.php", {{"search", QString()}}, keysOf<RaceInfo>()},
        {"getSoinsById.php", {{"idSoins", soins}}, keysOf<SoinsInfo>()},
        {"getSoinsByIdEspece.php", {{"idEspece", species}}, keysOf<SoinsInfo>()},
        {"getSoinsByRaceToiletteur.php", {{"idRace", breed}, {"idToiletteur", groomer}}, keysOf<SoinsInfo>()},
        {"searchSoins.php", {{"search", QString()}}, keysOf<SoinsInfo>()},
        {"getSoinsExtra.php",
         {{"idCaseHoraire", firstId(QStringLiteral("SELECT idCaseHoraire FROM soinsExtra WHERE accountId = ? LIMIT 1"))}},
         keysOf<SoinsExtraInfo>()},
        {"getTypeCaseNA.php", {}, keysOf<TypeCaseInfo>()},
        {"getStatut.php", {}, keysOf<StatutInfo>()},
        {"getParam_V4.php", {}, keysOf<ParamAppInfo>()},
        {"getToiletteurBySessionV2.php", {{"idToiletteur", groomer}, {"typeCompte", QStringLiteral("admin")}},
         keysOf<ToiletteurInfo>()},
        {"getModeleHoraire.php", {}, keysOf<ModeleHoraireInfo>()},
        {"searchModeleHoraire.php", {{"search", QString()}}, keysOf<ModeleHoraireInfo>()},
        {"getModeleHoraireById.php", {{"idModeleHoraire", templateId}}, keysOf<ModeleHoraireInfo>()},
        {"getModeleHoraireItem.php", {{"idModeleHoraire", templateId}}, keysOf<ModeleHoraireItemInfo>()},
        {"getCatDepense.php", {}, keysOf<CatDepenseInfo>()},
        {"getDepenseById.php", {{"idDepense", expense}}, keysOf<DepenseInfo>()},
        {"searchDepense.php", {{"search", QString()}}, keysOf<DepenseInfo>()},
        // The stored statements stay on the service: every other key of a query.
        {"getRequete.php", {}, [] {
             QStringList keys = keysOf<RequeteInfo>();
             keys.removeOne(QStringLiteral("requeteSql"));
             return keys;
         }()},
        {"searchEspece.php", {{"search", QString()}}, keysOf<EspeceInfo>()},
        {"getTaille.php", {{"idEspece", species}}, keysOf<TailleInfo>()},
    };
    QSet<QString> slotKinds;
    for (const Walk &walk : walks) {
        const QString script = QString::fromLatin1(walk.script);
        // A script the server lacks fails by name before it is called.
        QVERIFY2(m_server->hasScript(script), walk.script);
        const QList<QJsonObject> rows = records(script, walk.fields);
        QVERIFY2(!rows.isEmpty(), walk.script);
        for (const QJsonObject &row : rows) {
            QStringList keys = row.keys();
            keys.sort();
            // On a mismatch the failure counts the row's keys, lists the kind's keys the row lacks
            // and prints the row; a row with an extra key also fails, with zero missing.
            if (keys != walk.keys) {
                QStringList missing;
                for (const QString &key : walk.keys) {
                    if (!row.contains(key))
                        missing.append(key);
                }
                QFAIL(qPrintable(QStringLiteral("%1: a record of %2 keys, %3 missing (%4): %5")
                                     .arg(script)
                                     .arg(keys.size())
                                     .arg(missing.size())
                                     .arg(missing.join(QLatin1Char(',')),
                                          QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact)))));
            }
            // Only the per-groomer calendar walk feeds slotKinds, over day(0) to day(4) for
            // "1001"; the loop after the walks needs each listed kind among them.
            if (script == QLatin1String("getCaseHoraireByToiletteurV9.php"))
                slotKinds.insert(field(row, "typeCase"));
        }
    }
    // The walk met the slots of every writer.
    for (const char *kind : {"1", "-1", "-2", "-3", "-5", "-6", "-99", "-100"})
        QVERIFY2(slotKinds.contains(QLatin1String(kind)), kind);
}

// ---- The demo's values in the forms the editors write ---------------------------

void TestStandinRecords::parametersSaveAsTheyLoad()
{
    // The parameters as first answered; the round trip below must give them back unchanged.
    const QJsonObject p = one(QStringLiteral("getParam_V4.php"), {});
    // The times must be zero-padded 24-hour "HH:mm": "08:30" and "23:59" match, while "8:30" and
    // "24:00" do not.
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    for (const char *key : {"heureRappel", "hreOuverture", "hreFermeture"})
        QVERIFY2(time.match(field(p, key)).hasMatch(), qPrintable(key + QStringLiteral(": ") + field(p, key)));
    // The parameters editor sends back every field as it loaded it.
    const StandinResponse loaded = m_server->handle(QStringLiteral("getParam_V4.php"), form({}));
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = loaded.status;
    answer.contentType = loaded.contentType;
    answer.body = loaded.body;
    answer.text = QString::fromUtf8(loaded.body);
    ParamAppModel editor;
    QCOMPARE(editor.applyLoad(answer), ParamAppModel::LoadState::Loaded);
    // The model's save form with the license key, sent straight to the update script.
    const StandinResponse saved =
        m_server->handle(QStringLiteral("updateParam_V4.php"), encodeForm(editor.saveForm(m_key)));
    QCOMPARE(QString::fromUtf8(saved.body), QStringLiteral("succes"));
    // The whole record after the save must equal the first one, key for key and value for value.
    QCOMPARE(one(QStringLiteral("getParam_V4.php"), {}), p);
}

void TestStandinRecords::preferredGroomersAreNames()
{
    // The groomers' first names; the demo has exactly three groomers.
    QStringList names;
    for (const QJsonObject &groomer : records(QStringLiteral("getToiletteurBySessionV2.php"), {}))
        names.append(field(groomer, "prenomToiletteur"));
    QCOMPARE(names.size(), 3);
    const QList<QJsonObject> animals = records(QStringLiteral("searchAnimalClient.php"), {{"search", QString()}});
    QVERIFY(animals.size() > 20);
    QSet<QString> seen;
    for (const QJsonObject &animal : animals) {
        // Animals added by earlier tests are skipped; only the demo's animals must name a groomer.
        if (field(animal, "idAnimal").toLongLong() > m_lastDemoAnimal)
            continue;
        const QString pref = field(animal, "toiletteurPref");
        // Each demo animal's preferred groomer is one of those first names, both in the search
        // answer and in getAnimalById.
        QVERIFY2(names.contains(pref), qPrintable(field(animal, "nomAnimal") + QStringLiteral(": ") + pref));
        QCOMPARE(field(one(QStringLiteral("getAnimalById.php"), {{"idAnimal", field(animal, "idAnimal")}}),
                       "toiletteurPref"),
                 pref);
        seen.insert(pref);
    }
    // Between them the demo's animals name all three groomers.
    QCOMPARE(seen.size(), 3);
}

void TestStandinRecords::editorAnimalsGetTheDemoEstimates_data()
{
    QTest::addColumn<QString>("idAnimal");
    // Runs after initTestCase, so m_lastDemoAnimal is set and only the demo's animals become rows,
    // each named by the animal and its breed.
    for (const QJsonValue &row : m_store.select(QStringLiteral("SELECT idAnimal, nomAnimal, nomRace FROM animal"
                                                               " WHERE accountId = ? AND idAnimal <= ? ORDER BY idAnimal"),
                                                {m_account, m_lastDemoAnimal})) {
        const QJsonObject animal = row.toObject();
        QTest::newRow(qPrintable(field(animal, "nomAnimal") + QStringLiteral(" (") + field(animal, "nomRace")
                                 + QLatin1Char(')')))
            << field(animal, "idAnimal");
    }
}

void TestStandinRecords::editorAnimalsGetTheDemoEstimates()
{
    QFETCH(QString, idAnimal);
    const QJsonObject demo = one(QStringLiteral("getAnimalById.php"), {{"idAnimal", idAnimal}});
    // Every demo animal must come with a positive price and time estimate.
    QVERIFY(field(demo, "tarifEstime").toDouble() > 0);
    QVERIFY(field(demo, "tempsEstime").toDouble() > 0);
    // The same animal recorded again through the animal editor.
    const QString answer = saveAnimal(demo, {{"idAnimal", QStringLiteral("0")}, {"nomAnimal", QStringLiteral("Jumeau")}});
    QVERIFY2(answer.startsWith(QStringLiteral("succes~")), qPrintable(answer));
    const QJsonObject twin = one(QStringLiteral("getAnimalById.php"), {{"idAnimal", answer.section(QLatin1Char('~'), 1)}});
    // The price estimates must match as text, the time estimates as numbers.
    QCOMPARE(field(twin, "tarifEstime"), field(demo, "tarifEstime"));
    QCOMPARE(field(twin, "tempsEstime").toDouble(), field(demo, "tempsEstime").toDouble());
    // The estimate is the service's side of the editor's totals: the animal's
    // own extras are added to it, not held in it.
    const QJsonObject breed = one(QStringLiteral("getRaceById.php"), {{"idRace", field(demo, "idRace")}});
    // The breed's extra price is part of the estimate, so the estimate may not fall below it.
    QVERIFY(field(demo, "tarifEstime").toDouble() >= field(breed, "tarifExtra").toDouble());
    // Raising the twin's own extra price to 12.50 must leave its estimate equal to the demo's.
    const QString dearer = saveAnimal(twin, {{"tarifExtra", QStringLiteral("12.50")}});
    QVERIFY(dearer.startsWith(QStringLiteral("succes~")));
    QCOMPARE(field(one(QStringLiteral("getAnimalById.php"), {{"idAnimal", field(twin, "idAnimal")}}), "tarifEstime"),
             field(demo, "tarifEstime"));
}

void TestStandinRecords::everyGroomerOffersTheServices()
{
    // With no parameters the script answers every groomer of the account; the demo has three.
    const QList<QJsonObject> groomers = records(QStringLiteral("getToiletteurBySessionV2.php"), {});
    const QList<QJsonObject> breeds = records(QStringLiteral("getRace.php"), {});
    QCOMPARE(groomers.size(), 3);
    QVERIFY(breeds.size() > 10);
    for (const QJsonObject &breed : breeds) {
        // The services offered for the breed under "1001" serve as the reference list.
        const QStringList all = column(records(QStringLiteral("getSoinsByRaceToiletteur.php"),
                                               {{"idRace", field(breed, "idRace")}, {"idToiletteur", QStringLiteral("1001")}}),
                                       "idSoins");
        QVERIFY2(!all.isEmpty(), qPrintable(field(breed, "nomRaceFr")));
        for (const QJsonObject &groomer : groomers) {
            const QStringList offered = column(
                records(QStringLiteral("getSoinsByRaceToiletteur.php"),
                        {{"idRace", field(breed, "idRace")}, {"idToiletteur", field(groomer, "idToiletteur")}}),
                "idSoins");
            // Every groomer must be offered the same service ids, in the same order.
            QVERIFY2(offered == all,
                     qPrintable(field(groomer, "prenomToiletteur") + QStringLiteral(", ") + field(breed, "nomRaceFr")));
        }
    }
}

// ---- The same kind of fault elsewhere ---------------------------------------------

void TestStandinRecords::newServiceIsOfferedByEveryGroomer()
{
    // The Labrador breed and its species, for a new service limited to listed breeds.
    const QString breed = firstId(QStringLiteral("SELECT idRace FROM race WHERE accountId = ? AND nomRaceFr = 'Labrador'"));
    const QString dogs = firstId(QStringLiteral("SELECT idEspece FROM race WHERE accountId = ? AND idRace = ?"), {breed});
    // idSoins "0" adds a service coded "DEMB" with allRaces "0"; raceIds lists the breeds it is
    // for, separated by commas.
    QCOMPARE(post(QStringLiteral("updateSoins_v1.php"),
                  {{"idSoins", QStringLiteral("0")}, {"descSoins", QStringLiteral("Désembroussaillage")},
                   {"codeSoins", QStringLiteral("DEMB")}, {"idEspece", dogs}, {"tarifExtra", QStringLiteral("35.00")},
                   {"soinsTempsExtra", QStringLiteral("0.5")}, {"inactif", QStringLiteral("0")},
                   {"tempsAbsolu", QStringLiteral("0")}, {"tarifAbsolu", QStringLiteral("0")},
                   {"allRaces", QStringLiteral("0")}, {"dispoWeb", QStringLiteral("1")},
                   {"raceIds", breed + QStringLiteral(",9999999")}}),
             QStringLiteral("succes"));
    const QString id = firstId(QStringLiteral("SELECT idSoins FROM soins WHERE accountId = ? AND codeSoins = 'DEMB'"));
    const QList<QJsonObject> groomers = records(QStringLiteral("getToiletteurBySessionV2.php"), {});
    QCOMPARE(groomers.size(), 3);
    // The new service must be in each of the three groomers' offers for the Labrador.
    for (const QJsonObject &groomer : groomers) {
        QVERIFY2(column(records(QStringLiteral("getSoinsByRaceToiletteur.php"),
                                {{"idRace", breed}, {"idToiletteur", field(groomer, "idToiletteur")}}),
                        "idSoins")
                     .contains(id),
                 qPrintable(field(groomer, "prenomToiletteur")));
    }
}

void TestStandinRecords::breedEditsShowInEveryRecord()
{
    // The animal of the oldest waiting entry, so the rename can also be checked in the
    // waiting-list answer.
    const QString entryAnimal = firstId(QStringLiteral("SELECT idAnimal FROM attente WHERE accountId = ?"
                                                       " ORDER BY idAttente LIMIT 1"));
    const QJsonObject animal = one(QStringLiteral("getAnimalById.php"), {{"idAnimal", entryAnimal}});
    const QJsonObject breed = one(QStringLiteral("getRaceById.php"), {{"idRace", field(animal, "idRace")}});
    // The breed's French name with " royal" added, saved under the form's "nomRace".
    const QString renamed = field(breed, "nomRaceFr") + QStringLiteral(" royal");
    QCOMPARE(saveBreed(breed, {{"nomRace", renamed}}), QStringLiteral("succes"));

    QCOMPARE(field(one(QStringLiteral("getAnimalById.php"), {{"idAnimal", entryAnimal}}), "nomRace"), renamed);
    // In the list answers only the renamed animal's rows are checked, and a list may leave the
    // animal out without failing.
    for (const QJsonObject &row :
         records(QStringLiteral("getAnimalFromClientV1.php"), {{"idClient", field(animal, "idClient")}})) {
        if (field(row, "idAnimal") == entryAnimal)
            QCOMPARE(field(row, "nomRace"), renamed);
    }
    for (const QJsonObject &row : records(QStringLiteral("searchAnimalClient.php"), {{"search", QString()}})) {
        if (field(row, "idAnimal") == entryAnimal)
            QCOMPARE(field(row, "nomRace"), renamed);
    }
    for (const QJsonObject &row : records(QStringLiteral("searchAttente.php"), {{"search", QString()}})) {
        if (field(row, "idAnimal") == entryAnimal)
            QCOMPARE(field(row, "nomRace"), renamed);
    }
    const QList<QJsonObject> appointments =
        records(QStringLiteral("getCaseHoraireByClientV1.php"), {{"idClient", field(animal, "idClient")}});
    int shown = 0;
    for (const QJsonObject &row : appointments) {
        if (field(row, "idAnimal") == entryAnimal) {
            // Appointments show the breed name under "nomFr"; at least one of the animal's
            // appointments must be among the client's.
            QCOMPARE(field(row, "nomFr"), renamed);
            ++shown;
        }
    }
    QVERIFY(shown > 0);
}

void TestStandinRecords::estimatesFollowTheBreed()
{
    // The animal with the highest id, one the tests added.
    const QString idAnimal = firstId(QStringLiteral("SELECT idAnimal FROM animal WHERE accountId = ?"
                                                    " ORDER BY idAnimal DESC LIMIT 1"));
    const QJsonObject before = one(QStringLiteral("getAnimalById.php"), {{"idAnimal", idAnimal}});
    const QJsonObject breed = one(QStringLiteral("getRaceById.php"), {{"idRace", field(before, "idRace")}});
    // E.g. a breed extra of 10.00 goes out as "17.25", and an estimate of 40.00 must then read
    // 47.25.
    const double more = 7.25;
    QCOMPARE(saveBreed(breed, {{"tarifExtra", QString::number(field(breed, "tarifExtra").toDouble() + more, 'f', 2)}}),
             QStringLiteral("succes"));
    const QJsonObject after = one(QStringLiteral("getAnimalById.php"), {{"idAnimal", idAnimal}});
    // The animal is read again after the breed's save, so the change must reach animals already
    // recorded.
    QCOMPARE(field(after, "tarifEstime").toDouble(), field(before, "tarifEstime").toDouble() + more);
}

void TestStandinRecords::waitingEntriesOfAnyGroomer()
{
    // "1001" is named "Tous", beside each groomer's own id and first name.
    QHash<QString, QString> names{{QStringLiteral("1001"), QStringLiteral("Tous")}};
    for (const QJsonObject &groomer : records(QStringLiteral("getToiletteurBySessionV2.php"), {}))
        names.insert(field(groomer, "idToiletteur"), field(groomer, "prenomToiletteur"));
    const QList<QJsonObject> entries = records(QStringLiteral("searchAttente.php"), {{"search", QString()}});
    // Each entry's idToiletteur must be a known id and its prenomToiletteur the name that id maps
    // to.
    QVERIFY(entries.size() >= 6);
    bool anyGroomer = false;
    for (const QJsonObject &entry : entries) {
        const QString id = field(entry, "idToiletteur");
        QVERIFY2(names.contains(id), qPrintable(id));
        QCOMPARE(field(entry, "prenomToiletteur"), names.value(id));
        // At least one entry must be for "1001".
        anyGroomer = anyGroomer || id == QLatin1String("1001");
    }
    QVERIFY(anyGroomer);
}

void TestStandinRecords::newWaitingEntryHasItsEstimate()
{
    // The lowest-id animal whose client has no waiting entry yet, loaded with its client and
    // breed.
    const QJsonObject animal = one(QStringLiteral("getAnimalById.php"),
                                   {{"idAnimal", firstId(QStringLiteral("SELECT idAnimal FROM animal a WHERE accountId = ?"
                                                                        " AND NOT EXISTS (SELECT 1 FROM attente w"
                                                                        " WHERE w.idClient = a.idClient)"
                                                                        " ORDER BY idAnimal LIMIT 1"))}});
    const QJsonObject client = one(QStringLiteral("getClientById.php"), {{"idClient", field(animal, "idClient")}});
    const QJsonObject breed = one(QStringLiteral("getRaceById.php"), {{"idRace", field(animal, "idRace")}});
    // The first service offered for the breed under "1001".
    const QJsonObject service = records(QStringLiteral("getSoinsByRaceToiletteur.php"),
                                        {{"idRace", field(animal, "idRace")}, {"idToiletteur", QStringLiteral("1001")}})
                                    .first();
    // The waiting-list form filled from the loaded client and animal; the client's "note" goes out
    // as "noteClient", the animal's as "noteAnimal".
    const QString answer = post(QStringLiteral("updateAttente.php"),
                                {{"idAttente", QStringLiteral("0")}, {"idToiletteur", QStringLiteral("1001")},
                                 {"idSoins", field(service, "idSoins")}, {"idClient", field(client, "idClient")},
                                 {"idAnimal", field(animal, "idAnimal")}, {"idRace", field(animal, "idRace")},
                                 {"prenomClient", field(client, "prenomClient")}, {"nomClient", field(client, "nomClient")},
                                 {"telMaison", field(client, "telMaison")}, {"telCell", field(client, "telCell")},
                                 {"noteClient", field(client, "note")}, {"courriel", field(client, "courriel")},
                                 {"adresseDep", field(client, "adresseDep")}, {"nomAnimal", field(animal, "nomAnimal")},
                                 {"noteAnimal", field(animal, "note")}, {"tarifExtra", field(animal, "tarifExtra")},
                                 {"soinsTempsExtra", field(animal, "soinsTempsExtra")},
                                 {"noteDispo", QStringLiteral("Le vendredi")}});
    QVERIFY2(answer.startsWith(QStringLiteral("succes~")), qPrintable(answer));
    const QJsonObject entry = one(QStringLiteral("getAttenteById.php"), {{"idAttente", answer.section(QLatin1Char('~'), 1)}});
    // The appointment editor's estimate of the entry's care.
    const bool absolute = field(service, "tarifAbsolu") == QLatin1String("1");
    const double price = field(service, "tarifExtra").toDouble()
        + (absolute ? 0 : field(breed, "tarifExtra").toDouble() + field(animal, "tarifExtra").toDouble());
    const double hours = field(service, "soinsTempsExtra").toDouble()
        + (absolute ? 0 : field(breed, "tempsExtra").toDouble() + field(animal, "soinsTempsExtra").toDouble());
    // The price is compared as two-decimal text, so 45 must read "45.00"; the time is compared as
    // a number.
    QCOMPARE(field(entry, "tarifEstime"), QString::number(price, 'f', 2));
    QCOMPARE(field(entry, "tempsEstime").toDouble(), hours);
    // An entry for "1001" shows "Tous" as its groomer.
    QCOMPARE(field(entry, "prenomToiletteur"), QStringLiteral("Tous"));
    QCOMPARE(field(entry, "codeDisplay"), field(service, "codeDisplay"));
}

void TestStandinRecords::newAnimalIsListedWithItsClient()
{
    // The lowest-id client and breed get the new animal.
    const QString clientId = firstId(QStringLiteral("SELECT idClient FROM client WHERE accountId = ? ORDER BY idClient LIMIT 1"));
    const QString breed = firstId(QStringLiteral("SELECT idRace FROM race WHERE accountId = ? ORDER BY idRace LIMIT 1"));
    const QString answer = saveAnimal(QJsonObject{{QStringLiteral("idAnimal"), QStringLiteral("0")},
                                                  {QStringLiteral("idClient"), clientId},
                                                  {QStringLiteral("actif"), QStringLiteral("1")},
                                                  {QStringLiteral("nomAnimal"), QStringLiteral("Clémentine")},
                                                  {QStringLiteral("idRace"), breed},
                                                  {QStringLiteral("tarifExtra"), QStringLiteral("0.00")},
                                                  {QStringLiteral("soinsTempsExtra"), QStringLiteral("0")}},
                                      {});
    QVERIFY2(answer.startsWith(QStringLiteral("succes~")), qPrintable(answer));
    // The client's "animaux" is the names of its animals joined by ", "; the new name must be
    // among them.
    QVERIFY(field(one(QStringLiteral("getClientById.php"), {{"idClient", clientId}}), "animaux")
                .split(QStringLiteral(", "))
                .contains(QStringLiteral("Clémentine")));
    bool listed = false;
    // Searching clients by the animal's name must bring back its client.
    for (const QJsonObject &row : records(QStringLiteral("searchClient.php"), {{"search", QStringLiteral("Clémentine")}}))
        listed = listed || field(row, "idClient") == clientId;
    QVERIFY(listed);
}

// No window is needed: this class only calls the server and a model.
QTEST_GUILESS_MAIN(TestStandinRecords)
#include "tst_standinRecords.moc"

// The stand-in's save of the waiting-list entry editor and the editor against
// the stand-in with a demo salon: an entry saved changes or adds its row (with
// its client and animal), the duplicates are told apart, and a demo entry
// opened, changed and saved is changed in the store.
#include "app/unsavedChangesGuard.h"
#include "clients/attentePage.h"
#include "service/formCodec.h"
#include "widgets/loadingOverlay.h"
#include "screenFixture.h"
#include "standinDemo.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Field = AttenteModel::Field;

namespace {

// The save script that every save case posts to. On success it answers "succes~" and then the
// entry's id. On failure it answers with a refusal word such as "doublon client".
const QString kSave = QStringLiteral("updateAttente.php");

} // namespace

// Every case runs against the one demo salon that initTestCase opens, and the cases share its
// store. So each case fetches its entry afresh through entryOfAGroomer, and what an earlier case
// saved is still there.
class TestStandinWaitingListEditor : public StandinSalonTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void scriptsNeedTheKey_data();
    void scriptsNeedTheKey();
    void servicesOfAllGroomers();
    void saveChangesAnEntry();
    void saveRecordsANewClientAndAnimal();
    void duplicates_data();
    void duplicates();
    void refusedSaves_data();
    void refusedSaves();
    void editorSavesADemoEntry();

private:
    // An entry of the account whose groomer is one of the salon's.
    QJsonObject entryOfAGroomer() const
    {
        // Groomer ids '0' and '1001' are left out, so the entry's groomer is a row of the salon;
        // saveChangesAnEntry shows that 1001 is stored as "Tous". Ordering by idAttente picks the
        // lowest such entry. saveChangesAnEntry moves its entry to 1001, so any later call picks
        // the next entry.
        return *m_store.selectOne(QStringLiteral("SELECT * FROM attente WHERE accountId = ? AND idToiletteur NOT IN ('0', '1001')"
                                                 " ORDER BY idAttente LIMIT 1"),
                                  {m_account});
    }
    // The 19 fields of a save of the entry, with `changes` replacing values.
    FormFields saveOf(const QJsonObject &entry, const QHash<QString, QString> &changes) const;
};

// Opens the salon in a fresh store file with its account, key and working date. On failure the
// error text becomes the test's message.
void TestStandinWaitingListEditor::initTestCase()
{
    QString error;
    QVERIFY2(openSalon(QStringLiteral("attente.db"), QStringLiteral("attente@vostrel.test"), QStringLiteral("attente-key"), QDate(2024, 6, 5),
                       &error),
             qPrintable(error));
}

// idRace and noteAnimal are read from the entry's animal row; every other value comes from the
// entry itself. The two extras start at zero, so a save without changes clears them on the animal.
FormFields TestStandinWaitingListEditor::saveOf(const QJsonObject &entry, const QHash<QString, QString> &changes) const
{
    const QJsonObject animal = row("animal", "idAnimal", field(entry, "idAnimal"));
    QHash<QString, QString> values{
        {"idAttente", field(entry, "idAttente")},
        {"idAnimal", field(entry, "idAnimal")},
        {"idRace", field(animal, "idRace")},
        {"nomAnimal", field(entry, "nomAnimal")},
        {"noteAnimal", field(animal, "note")},
        {"soinsTempsExtra", "0.0"},
        {"tarifExtra", "0.00"},
        {"idClient", field(entry, "idClient")},
        {"prenomClient", field(entry, "prenomClient")},
        {"nomClient", field(entry, "nomClient")},
        {"telMaison", field(entry, "telMaison")},
        {"telCell", field(entry, "telCell")},
        {"noteClient", field(entry, "noteClient1")},
        {"courriel", field(entry, "courriel")},
        {"adresseDep", field(entry, "adresse")},
        {"idToiletteur", field(entry, "idToiletteur")},
        {"noteDispo", field(entry, "noteDispo")},
        {"idSoins", field(entry, "idSoins")},
    };
    // A change replaces the value of its name or adds one. A name that is not in the list below is
    // kept in `values` but never sent.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        values[it.key()] = it.value();
    // This list fixes which fields are sent and in what order. values.value() gives an empty
    // string for a name that has no value.
    const QStringList names{"idAttente",   "idAnimal",  "idRace",   "nomAnimal",    "noteAnimal", "soinsTempsExtra",
                            "tarifExtra",  "idClient",  "prenomClient", "nomClient", "telMaison",  "telCell",
                            "noteClient",  "courriel",  "adresseDep", "idToiletteur", "noteDispo", "idSoins"};
    FormFields fields;
    for (const QString &name : names)
        fields.append({name, values.value(name)});
    return fields;
}

// Both scripts the editor uses, the read of one entry and the save.
void TestStandinWaitingListEditor::scriptsNeedTheKey_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("entry") << "getAttenteById.php";
    QTest::newRow("save") << "updateAttente.php";
}

// Each script is posted with a wrong key; the check refuses it.
void TestStandinWaitingListEditor::scriptsNeedTheKey()
{
    QFETCH(QString, script);
    checkRefusesAWrongKey(script);
}

// The breed of the entry's animal is used for all three lookups, so only the groomer id varies
// between the counts.
void TestStandinWaitingListEditor::servicesOfAllGroomers()
{
    // "Tous" offers what any groomer gives: at least what one groomer gives.
    const QJsonObject entry = entryOfAGroomer();
    const QString race = field(row("animal", "idAnimal", field(entry, "idAnimal")), "idRace");
    // Counts the rows that the services script returns for that breed and a given groomer id.
    auto services = [&](const QString &groomer) {
        return rowsOf(m_server->handle(QStringLiteral("getSoinsByRaceToiletteur.php"),
                                       encodeForm({{QStringLiteral("license"), m_key},
                                                   {QStringLiteral("idRace"), race},
                                                   {QStringLiteral("idToiletteur"), groomer}})))
            .size();
    };
    // The seeded salon must give the entry's own groomer at least one service, or the comparison
    // with "Tous" would prove nothing.
    const int own = services(field(entry, "idToiletteur"));
    QVERIFY(own > 0);
    QVERIFY(services(QStringLiteral("1001")) >= own);
    // A groomer id unknown to the salon gets no services at all.
    QCOMPARE(services(QStringLiteral("99999")), 0);
}

// Changes the entry's availability note and groomer, and the animal's extra price and time. The
// extras are saved onto the animal row, not onto the entry.
void TestStandinWaitingListEditor::saveChangesAnEntry()
{
    const QJsonObject entry = entryOfAGroomer();
    const QString id = field(entry, "idAttente");
    const int entries = count("attente");
    const QString answer =
        post(kSave, saveOf(entry, {{"noteDispo", "Les mardis après 13 h"}, {"idToiletteur", "1001"},
                                   {"tarifExtra", "7.50"}, {"soinsTempsExtra", "0.25"}}));
    // The same id comes back and the count is unchanged, so an existing idAttente updates its row
    // rather than adding one.
    QCOMPARE(answer, QStringLiteral("succes~") + id);
    QCOMPARE(count("attente"), entries);
    const QJsonObject after = row("attente", "idAttente", id);
    QCOMPARE(field(after, "noteDispo"), QStringLiteral("Les mardis après 13 h"));
    QCOMPARE(field(after, "idToiletteur"), QStringLiteral("1001"));
    // The groomer's name is stored together with its id; 1001 gets "Tous".
    QCOMPARE(field(after, "prenomToiletteur"), QStringLiteral("Tous"));
    QCOMPARE(field(after, "dateInscription"), field(entry, "dateInscription"));
    const QJsonObject animal = row("animal", "idAnimal", field(entry, "idAnimal"));
    // The extras are text as stored, e.g. "7.50", not the number 7.5.
    QCOMPARE(field(animal, "tarifExtra"), QStringLiteral("7.50"));
    QCOMPARE(field(animal, "soinsTempsExtra"), QStringLiteral("0.25"));
}

// Setting idAttente, idClient and idAnimal to "0" makes one save create the entry, a client and an
// animal. idRace "-1" is stored as it is.
void TestStandinWaitingListEditor::saveRecordsANewClientAndAnimal()
{
    const QJsonObject entry = entryOfAGroomer();
    const int entries = count("attente");
    const int clients = count("client");
    const QString answer = post(kSave, saveOf(entry, {{"idAttente", "0"},
                                                      {"idClient", "0"},
                                                      {"idAnimal", "0"},
                                                      {"prenomClient", "Zoé"},
                                                      {"nomClient", "Bélanger"},
                                                      {"telMaison", ""},
                                                      {"telCell", "8195550199"},
                                                      {"nomAnimal", "Flocon"},
                                                      {"idRace", "-1"}}));
    // The answer is printed on failure, so a refusal word shows in the log.
    QVERIFY2(answer.startsWith(QStringLiteral("succes~")), qPrintable(answer));
    QCOMPARE(count("attente"), entries + 1);
    QCOMPARE(count("client"), clients + 1);
    // section() takes the text after the first '~'; "succes~42" gives "42".
    const QJsonObject created = row("attente", "idAttente", answer.section(QLatin1Char('~'), 1));
    // m_account is a number, so the stored accountId is read as a long long to compare with it.
    QCOMPARE(created.value(QStringLiteral("accountId")).toVariant().toLongLong(), m_account);
    QCOMPARE(field(created, "nomClient"), QStringLiteral("Bélanger"));
    // telMaison is empty, so the entry's single "tel" holds the cell number.
    QCOMPARE(field(created, "tel"), QStringLiteral("8195550199"));
    QVERIFY(!field(created, "dateInscription").isEmpty());
    const QJsonObject client = row("client", "idClient", field(created, "idClient"));
    QCOMPARE(field(client, "prenomClient"), QStringLiteral("Zoé"));
    // The new client's animaux lists the new animal's name.
    QCOMPARE(field(client, "animaux"), QStringLiteral("Flocon"));
    const QJsonObject animal = row("animal", "idAnimal", field(created, "idAnimal"));
    QCOMPARE(field(animal, "idClient"), field(created, "idClient"));
    QCOMPARE(field(animal, "idRace"), QStringLiteral("-1"));
}

// Each row names a way to repeat what is already stored, with the refusal word that way must get.
void TestStandinWaitingListEditor::duplicates_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("new client with a client's phone") << "phone" << "doublon client";
    QTest::newRow("new entry of a listed client") << "listed" << "doublon attente";
}

// Both rows ask for a new entry (idAttente "0"). "phone" also asks for a new client and animal,
// but with the existing client's cell number, or the home number when the cell is empty. That
// gives "doublon client". "listed" keeps the existing client and animal, who already have an
// entry, which gives "doublon attente".
void TestStandinWaitingListEditor::duplicates()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QJsonObject entry = entryOfAGroomer();
    QHash<QString, QString> changes{{"idAttente", "0"}};
    if (change == QLatin1String("phone")) {
        changes.insert("idClient", "0");
        changes.insert("idAnimal", "0");
        changes.insert("telCell", field(entry, "telCell").isEmpty() ? field(entry, "telMaison") : field(entry, "telCell"));
    }
    const int entries = count("attente");
    const int clients = count("client");
    QCOMPARE(post(kSave, saveOf(entry, changes)), expected);
    // A refused duplicate adds no entry and no client.
    QCOMPARE(count("attente"), entries);
    QCOMPARE(count("client"), clients);
}

// Each row puts one unknown id, or an entry id that is not a number, into an otherwise valid save.
void TestStandinWaitingListEditor::refusedSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("unknown care service") << "idSoins" << "99999";
    QTest::newRow("unknown groomer") << "idToiletteur" << "99999";
    QTest::newRow("unknown entry") << "idAttente" << "99999";
    QTest::newRow("entry id that is no number") << "idAttente" << "1 OR 1=1";
    QTest::newRow("unknown client") << "idClient" << "99999";
    QTest::newRow("unknown breed") << "idRace" << "99999";
}

void TestStandinWaitingListEditor::refusedSaves()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    const QJsonObject entry = entryOfAGroomer();
    // The note "Refus" marks the attempt. Finding no entry that holds it shows the save neither
    // updated nor inserted a row.
    const QString answer = post(kSave, saveOf(entry, {{name, value}, {"noteDispo", "Refus"}}));
    QVERIFY2(!answer.contains(QStringLiteral("succes")), qPrintable(answer));
    QVERIFY(m_store.select(QStringLiteral("SELECT idAttente FROM attente WHERE noteDispo = 'Refus'")).isEmpty());
}

void TestStandinWaitingListEditor::editorSavesADemoEntry()
{
    quint16 port = serveOnLoopback(*m_server);
    QVERIFY(port);
    const QJsonObject entry = entryOfAGroomer();
    QStringList names;
    QStringList ids;
    // The groomer names and ids are built in id order, followed by "Tous" with 1001, as the page's
    // lists.
    for (const QJsonValue &groomer : m_store.select(QStringLiteral("SELECT idToiletteur, prenomToiletteur FROM"
                                                                   " toiletteur WHERE accountId = ?"
                                                                   " ORDER BY idToiletteur"),
                                                    {m_account})) {
        names.append(groomer.toObject().value(QStringLiteral("prenomToiletteur")).toString());
        ids.append(groomer.toObject().value(QStringLiteral("idToiletteur")).toVariant().toString());
    }
    names.append(QStringLiteral("Tous"));
    ids.append(QStringLiteral("1001"));

    // The navigator owns the page once it is pushed, and unique_ptr closes it at the end of the
    // case.
    std::unique_ptr<Navigator> nav(ScreenFixture::showNavigator());
    auto *page = new AttentePage(field(entry, "idAttente"), {}, names, ids, QStringLiteral("1001"), ids.first(), m_key,
                                 ParamAppInfo());
    PageResult result;
    bool closed = false;
    // Runs when the page closes, keeping its result for the checks below.
    nav->push(page, [&](const PageResult &r) {
        closed = true;
        result = r;
    });
    // Waits until the page is filled, its services are loaded and its overlay is gone, so the edit
    // does not race the load.
    QTRY_COMPARE(page->fieldEdit(Field::Nom)->text(), field(entry, "nomClient"));
    QTRY_VERIFY(!page->model()->soinsCodes().isEmpty());
    QTRY_VERIFY(!page->overlay()->isActive());
    QCOMPARE(page->groomerLabel()->text(), field(entry, "prenomToiletteur"));
    // Loading alone must not count as an edit.
    QVERIFY(!page->guard()->isModified());

    QPlainTextEdit *dispo = page->noteEdit(Field::NoteDispo);
    dispo->setFocus();
    // Selecting everything first makes the typed text replace the whole note.
    dispo->selectAll();
    QTest::keyClicks(dispo, QStringLiteral("Le matin seulement"));
    // Save closes the page with the result "saved". The store then shows the new note, while the
    // groomer, service and animal are unchanged.
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    QTRY_VERIFY(closed);
    QCOMPARE(result, PageResult(QStringLiteral("saved")));
    const QJsonObject after = row("attente", "idAttente", field(entry, "idAttente"));
    QCOMPARE(field(after, "noteDispo"), QStringLiteral("Le matin seulement"));
    QCOMPARE(field(after, "idToiletteur"), field(entry, "idToiletteur"));
    QCOMPARE(field(after, "idSoins"), field(entry, "idSoins"));
    QCOMPARE(field(after, "idAnimal"), field(entry, "idAnimal"));
}

QTEST_MAIN(TestStandinWaitingListEditor)
#include "tst_standinWaitingListEditor.moc"

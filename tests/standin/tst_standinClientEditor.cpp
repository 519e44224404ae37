// The stand-in's scripts of the client editor (the client's save, the reminder
// sent from the animals tab, the client's appointments) and the editor against
// the stand-in with a demo salon: a client created by the "+" button gets the
// new animal, and a changed client is stored.
#include "clients/animalPage.h"
#include "clients/clientPage.h"
#include "service/formCodec.h"
#include "screenFixture.h"
#include "standinDemo.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Field = ClientModel::Field;

// Tests the client-editor scripts through the salon fixture StandinSalonTest, whose store, server,
// key and account ids m_account and m_other are used here. initTestCase must open the salon before
// anything else runs. Most tests post forms built by saveOf, then read the client, animal or
// caseHoraire table back to check what was stored and that the second salon's rows were not
// reached. The last test drives a real ClientPage and AnimalPage on a navigator against the server
// served on loopback. It checks that the floating button stores a new client before the animal
// page shows, and that a later save updates that same row.
class TestStandinClientEditor : public StandinSalonTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void scriptsNeedTheKey_data();
    void scriptsNeedTheKey();
    void insertionAnswersTheNewId();
    void updateChangesTheClient();
    void refusedSaves_data();
    void refusedSaves();
    void reminderSentToday();
    void appointmentsOfTheClient();
    void editorCreatesAClientAndItsAnimal();

private:
    QJsonObject client(const QString &id) const { return row("client", "idClient", id); }
    // The 14 fields of a save after the key, with `values` in place.
    static FormFields saveOf(const QHash<QString, QString> &values)
    {
        // The names are sent in this order. Any name missing from values is sent as an empty
        // string, since QHash::value gives a default.
        const QStringList names{"idClient",     "actif",      "prenom",     "nom",        "telMaison",
                                "telCell",      "courriel",   "anniversaire", "adresseDep", "noteClient",
                                "noteClient2",  "noteClient3", "noteClient4", "disableWeb"};
        FormFields fields;
        for (const QString &name : names)
            fields.append({name, values.value(name)});
        return fields;
    }
};

void TestStandinClientEditor::initTestCase()
{
    QString error;
    // Every test below relies on this salon; on failure the error text is reported.
    QVERIFY2(openSalon(QStringLiteral("client.db"), QStringLiteral("client@vostrel.test"), QStringLiteral("client-key"), QDate(2024, 6, 5),
                       &error),
             qPrintable(error));
}

void TestStandinClientEditor::scriptsNeedTheKey_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("insertion") << "insertClientV2.php";
    QTest::newRow("update") << "updateClientV1.php";
    QTest::newRow("reminder") << "updateAnimalRappelToday.php";
    QTest::newRow("appointments") << "getCaseHoraireByClient.php";
}

void TestStandinClientEditor::scriptsNeedTheKey()
{
    QFETCH(QString, script);
    checkRefusesAWrongKey(script);
}

void TestStandinClientEditor::insertionAnswersTheNewId()
{
    // idClient "0" asks for a new client. The last name holds SQL text, which must be stored as
    // plain text.
    const QString answer = post(QStringLiteral("insertClientV2.php"),
                                saveOf({{"idClient", "0"},
                                        {"actif", "1"},
                                        {"prenom", "Léa"},
                                        {"nom", "Roy'); DROP TABLE client;--"},
                                        {"telCell", "4385550999"},
                                        {"anniversaire", "1990-01-31"},
                                        {"noteClient4", "Matin"},
                                        {"disableWeb", "1"}}));
    // The answer is succes~ followed by the new id; for example, succes~42 gives 42 through
    // section('~', 1).
    QVERIFY2(answer.startsWith(QStringLiteral("succes~")), qPrintable(answer));
    const QJsonObject created = client(answer.section(QLatin1Char('~'), 1));
    QCOMPARE(field(created, "prenomClient"), QString::fromUtf8("Léa"));
    // The SQL text comes back unchanged, and the client table is still there to be read.
    QCOMPARE(field(created, "nomClient"), QStringLiteral("Roy'); DROP TABLE client;--"));
    QCOMPARE(field(created, "telCell"), QStringLiteral("4385550999"));
    QCOMPARE(field(created, "anniversaire"), QStringLiteral("1990-01-31"));
    QCOMPARE(field(created, "note4"), QStringLiteral("Matin"));
    QCOMPARE(field(created, "disableWeb"), QStringLiteral("1"));
    // The new client belongs to the account of the key that was sent.
    QCOMPARE(created.value(QStringLiteral("accountId")).toVariant().toLongLong(), m_account);
}

void TestStandinClientEditor::updateChangesTheClient()
{
    // saveOf sends every field, so the existing names and phones are copied in to keep them.
    // Fields left out are sent empty.
    const QJsonObject before = firstOf("client", m_account);
    const QString id = field(before, "idClient");
    const QString answer = post(QStringLiteral("updateClientV1.php"),
                                saveOf({{"idClient", id},
                                        {"actif", "0"},
                                        {"prenom", "Zoé"},
                                        {"nom", field(before, "nomClient")},
                                        {"telMaison", field(before, "telMaison")},
                                        {"telCell", field(before, "telCell")},
                                        {"adresseDep", "1 rue Principale\nMontréal"},
                                        {"noteClient", "Note"},
                                        {"disableWeb", "0"}}));
    QCOMPARE(answer, QStringLiteral("succes"));
    const QJsonObject after = client(id);
    QCOMPARE(field(after, "prenomClient"), QString::fromUtf8("Zoé"));
    QCOMPARE(field(after, "actif"), QStringLiteral("0"));
    // The line break and accent in the address survive the round trip.
    QCOMPARE(field(after, "adresseDep"), QString::fromUtf8("1 rue Principale\nMontréal"));
    QCOMPARE(field(after, "note"), QStringLiteral("Note"));
}

void TestStandinClientEditor::refusedSaves_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected"); // a part of the answer
    // change selects how refusedSaves alters a valid form.
    QTest::newRow("phone of another client") << "insertClientV2.php" << "phone" << "doublon";
    QTest::newRow("another salon's client") << "updateClientV1.php" << "other" << "error";
    QTest::newRow("unknown client") << "updateClientV1.php" << "unknown" << "error";
    QTest::newRow("id that is no number") << "updateClientV1.php" << "text" << "error";
}

void TestStandinClientEditor::refusedSaves()
{
    QFETCH(QString, script);
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QJsonObject own = firstOf("client", m_account);
    QHash<QString, QString> values{{"idClient", field(own, "idClient")}, {"prenom", "Refus"}, {"nom", "Refus"},
                                   {"telCell", "4505550000"}};
    if (change == QLatin1String("phone")) {
        values["idClient"] = QStringLiteral("0");
        // A new client whose home phone is the existing client's cell phone, or its home phone
        // when the cell is empty, is refused as doublon.
        values["telMaison"] = field(own, "telCell").isEmpty() ? field(own, "telMaison") : field(own, "telCell");
    } else if (change == QLatin1String("other")) {
        values["idClient"] = field(firstOf("client", m_other), "idClient");
    } else if (change == QLatin1String("unknown")) {
        values["idClient"] = QStringLiteral("99999");
    } else {
        // An id made of SQL text instead of a number.
        values["idClient"] = QStringLiteral("1 OR 1=1");
    }
    const QString answer = post(script, saveOf(values));
    QVERIFY2(answer.contains(expected), qPrintable(answer));
    // The answer must not also contain succes, so a partial success does not pass.
    QVERIFY(!answer.contains(QStringLiteral("succes")));
    // Whatever case ran, the other salon's first client never takes the name Refus.
    QVERIFY(field(firstOf("client", m_other), "prenomClient") != QLatin1String("Refus"));
}

void TestStandinClientEditor::reminderSentToday()
{
    const QString id = field(firstOf("animal", m_account), "idAnimal");
    // The flag is set directly in the store first, so the script's change to 0 can be seen.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE animal SET rappelAEnvoyer = '1' WHERE idAnimal = ?"), {id}));
    QCOMPARE(post(QStringLiteral("updateAnimalRappelToday.php"),
                  {{QStringLiteral("idAnimal"), id}, {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")}}),
             QStringLiteral("succes"));
    QCOMPARE(field(*m_store.selectOne(QStringLiteral("SELECT rappelAEnvoyer FROM animal WHERE idAnimal = ?"), {id}),
                   "rappelAEnvoyer"),
             QStringLiteral("0"));
    // Another salon's animal is not touched.
    const QString other = field(firstOf("animal", m_other), "idAnimal");
    // Only the answer is checked for error.
    QVERIFY(post(QStringLiteral("updateAnimalRappelToday.php"),
                 {{QStringLiteral("idAnimal"), other}, {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")}})
                .contains(QStringLiteral("error")));
}

void TestStandinClientEditor::appointmentsOfTheClient()
{
    // Takes a client id from a slot of this account with typeCase 1 and a non-empty client.
    const auto row = m_store.selectOne(QStringLiteral("SELECT idClient FROM caseHoraire WHERE accountId = ?"
                                                      " AND typeCase = '1' AND idClient <> '' LIMIT 1"),
                                       {m_account});
    QVERIFY(row);
    const QString id = field(*row, "idClient");
    const QList<QJsonObject> found =
        rowsOf(m_server->handle(QStringLiteral("getCaseHoraireByClient.php"),
                                encodeForm({{QStringLiteral("license"), m_key}, {QStringLiteral("idClient"), id}})));
    QVERIFY(!found.isEmpty());
    // Every appointment returned belongs to the client asked for.
    for (const QJsonObject &appointment : found)
        QCOMPARE(field(appointment, "idClient"), id);
    // With no key and id 0, the answer is an empty array.
    QCOMPARE(post(QStringLiteral("getCaseHoraireByClient.php"), {{QStringLiteral("idClient"), QStringLiteral("0")}}),
             QStringLiteral("[]"));
}

void TestStandinClientEditor::editorCreatesAClientAndItsAnimal()
{
    // The pages reach the server over loopback, so it must be served before the navigator shows
    // them.
    QVERIFY(serveOnLoopback(*m_server));
    std::unique_ptr<Navigator> nav(ScreenFixture::showNavigator());
    // Client id "0" makes the page start a new client.
    auto *page = new ClientPage(QStringLiteral("0"), m_key, QStringLiteral("admin"),
                                {"1001"}, {"Tous"}, ParamAppInfo());
    bool closed = false;
    PageResult result;
    // The callback records that the page closed and its result, both checked after saveClient.
    nav->push(page, [&](const PageResult &r) {
        closed = true;
        result = r;
    });
    ScreenFixture::typeText(page->fieldEdit(Field::Prenom), QString::fromUtf8("Gaëlle"));
    ScreenFixture::typeText(page->fieldEdit(Field::Nom), QStringLiteral("Bouchard"));
    ScreenFixture::typeText(page->fieldEdit(Field::Cellulaire), QStringLiteral("8195550123"));
    // Once the animal page is on top, the client must already have a stored, non-zero id, and the
    // animal page must carry that same id.
    QTest::mouseClick(page->fab(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<AnimalPage *>(nav->top()));
    const QString id = page->model()->clientId();
    QVERIFY(id != QLatin1String("0"));
    const auto stored = m_store.selectOne(QStringLiteral("SELECT * FROM client WHERE idClient = ?"), {id});
    QVERIFY(stored);
    QCOMPARE(field(*stored, "prenomClient"), QString::fromUtf8("Gaëlle"));
    QCOMPARE(qobject_cast<AnimalPage *>(nav->top())->model()->clientId(), id);

    // Back on the client: a save now updates the same record.
    qobject_cast<AnimalPage *>(nav->top())->onLeavePage();
    QTRY_COMPARE(nav->top(), page);
    ScreenFixture::typeText(page->fieldEdit(Field::Courriel), QStringLiteral("gaelle@exemple.ca"));
    // The id is no longer 0 now, so this save must update the row made by the floating button.
    page->saveClient();
    QTRY_VERIFY(closed);
    QCOMPARE(result, PageResult(QStringLiteral("saved")));
    QCOMPARE(field(*m_store.selectOne(QStringLiteral("SELECT * FROM client WHERE idClient = ?"), {id}),
                   "courriel"),
             QStringLiteral("gaelle@exemple.ca"));
    // A single row with this first name shows that the two saves made only one client.
    QCOMPARE(m_store
                 .selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM client WHERE prenomClient = ?"),
                            {QString::fromUtf8("Gaëlle")})
                 ->value(QStringLiteral("n"))
                 .toVariant()
                 .toInt(),
             1);
}

QTEST_MAIN(TestStandinClientEditor)
#include "tst_standinClientEditor.moc"

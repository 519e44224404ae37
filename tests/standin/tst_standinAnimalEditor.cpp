// The stand-in's scripts of the animal editor (its record and its save) and the
// editor against the stand-in with a demo salon: an animal opened, renamed, given
// another breed and saved is changed in the store.
#include "app/unsavedChangesGuard.h"
#include "clients/animalPage.h"
#include "service/formCodec.h"
#include "widgets/loadingOverlay.h"
#include "widgets/suggestionField.h"
#include "screenFixture.h"
#include "standinDemo.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Field = AnimalModel::Field;

// Each slot below runs against one demo salon opened once in initTestCase, so later tests see the
// store as earlier ones left it.
class TestStandinAnimalEditor : public StandinSalonTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void scriptsNeedTheKey_data();
    void scriptsNeedTheKey();
    void animalById();
    void saveChangesAnAnimal();
    void saveRecordsANewAnimal();
    void refusedSaves_data();
    void refusedSaves();
    void editorSavesADemoAnimal();

private:
    // Reads the animal row whose idAnimal is `id` straight from the store, so a check sees what a
    // save really wrote.
    QJsonObject animal(const QString &id) const { return row("animal", "idAnimal", id); }
    // The 16 fields of a save, with `changes` replacing values.
    static FormFields saveOf(const QHash<QString, QString> &values);
    int animals() const { return count("animal"); }
};

void TestStandinAnimalEditor::initTestCase()
{
    QString error;
    // Opens the demo salon in animal.db with its login and licence key, with 2024-06-05 as its
    // day. On failure, the test stops and reports the message that openSalon put in error.
    QVERIFY2(openSalon(QStringLiteral("animal.db"), QStringLiteral("animal@vostrel.test"), QStringLiteral("animal-key"), QDate(2024, 6, 5),
                       &error),
             qPrintable(error));
}

FormFields TestStandinAnimalEditor::saveOf(const QHash<QString, QString> &values)
{
    // The fields are posted in this order. A name missing from `values` is sent as an empty
    // string, because QHash::value returns a default-constructed QString, so codeDegriffe always
    // goes out empty here.
    const QStringList names{"idAnimal", "actif", "idClient", "nomAnimal", "idRace", "tarifExtra", "soinsTempsExtra",
                            "noteAnimal", "rappelAutorise", "rappelAEnvoyer", "dateRappel", "codeDegriffe",
                            "codeDifficulte", "anniversaireAnimal", "toiletteurPref"};
    FormFields fields;
    for (const QString &name : names)
        fields.append({name, values.value(name)});
    return fields;
}

void TestStandinAnimalEditor::scriptsNeedTheKey_data()
{
    QTest::addColumn<QString>("script");
    // Each row names one script of the editor; both must refuse a request made with the wrong
    // licence key.
    QTest::newRow("record") << "getAnimalById.php";
    QTest::newRow("save") << "updateAnimal_V3.php";
}

void TestStandinAnimalEditor::scriptsNeedTheKey()
{
    QFETCH(QString, script);
    checkRefusesAWrongKey(script);
}

void TestStandinAnimalEditor::animalById()
{
    // Takes the id of an animal that belongs to this salon.
    const QString own = field(firstOf("animal", m_account), "idAnimal");
    const QList<QJsonObject> found =
        rowsOf(m_server->handle(QStringLiteral("getAnimalById.php"),
                                encodeForm({{QStringLiteral("license"), m_key}, {QStringLiteral("idAnimal"), own}})));
    // The script is called with the licence key and this id and must give back exactly that one
    // animal.
    QCOMPARE(found.size(), 1);
    QCOMPARE(field(found.first(), "idAnimal"), own);
    // The owning account column must not leak into the answer.
    QVERIFY(!found.first().contains(QStringLiteral("accountId")));
    // Another salon's animal, an unknown id and a non-numeric text must each give the empty JSON
    // array, and not an error or a wider match.
    for (const QString &id : {field(firstOf("animal", m_other), "idAnimal"), QStringLiteral("99999"),
                              QStringLiteral("1 OR 1=1")}) {
        QCOMPARE(post(QStringLiteral("getAnimalById.php"), {{QStringLiteral("idAnimal"), id}}), QStringLiteral("[]"));
    }
}

void TestStandinAnimalEditor::saveChangesAnAnimal()
{
    const QJsonObject before = firstOf("animal", m_account);
    const QJsonObject race = firstOf("race", m_account);
    const QString id = field(before, "idAnimal");
    // Changes every field of an existing animal at once: it is made inactive, renamed to Pompon
    // and given the salon's first breed. The owner is sent unchanged.
    const QString answer = post(QStringLiteral("updateAnimal_V3.php"),
                                saveOf({{"idAnimal", id},
                                        {"actif", "0"},
                                        {"idClient", field(before, "idClient")},
                                        {"nomAnimal", "Pompon"},
                                        {"idRace", field(race, "idRace")},
                                        {"tarifExtra", "12.50"},
                                        {"soinsTempsExtra", "0.25"},
                                        {"noteAnimal", "Craintif"},
                                        {"rappelAutorise", "1"},
                                        {"rappelAEnvoyer", "1"},
                                        {"dateRappel", "2024-09-01"},
                                        {"anniversaireAnimal", "2020-02-29"},
                                        {"toiletteurPref", "Julie"}}));
    // An update answers succes~ followed by the animal's own id.
    QCOMPARE(answer, QStringLiteral("succes~") + id);
    const QJsonObject after = animal(id);
    QCOMPARE(field(after, "nomAnimal"), QStringLiteral("Pompon"));
    QCOMPARE(field(after, "actif"), QStringLiteral("0"));
    QCOMPARE(field(after, "idRace"), field(race, "idRace"));
    // Only the breed id was sent, so the stored nomRace has to be the breed's nomRaceFr looked up
    // by the save.
    QCOMPARE(field(after, "nomRace"), field(race, "nomRaceFr"));
    QCOMPARE(field(after, "tarifExtra"), QStringLiteral("12.50"));
    QCOMPARE(field(after, "soinsTempsExtra"), QStringLiteral("0.25"));
    // The text is sent as noteAnimal but stored in the note column.
    QCOMPARE(field(after, "note"), QStringLiteral("Craintif"));
    QCOMPARE(field(after, "dateRappel"), QStringLiteral("2024-09-01"));
    QCOMPARE(field(after, "rappelAEnvoyer"), QStringLiteral("1"));
    QCOMPARE(field(after, "anniversaireAnimal"), QStringLiteral("2020-02-29"));
    QCOMPARE(field(after, "toiletteurPref"), QStringLiteral("Julie"));
    // The owner must be kept as sent, so an update cannot silently move the animal.
    QCOMPARE(field(after, "idClient"), field(before, "idClient"));
}

void TestStandinAnimalEditor::saveRecordsANewAnimal()
{
    const QString client = field(firstOf("client", m_account), "idClient");
    const int count = animals();
    // idAnimal 0 asks for a new animal, here for the salon's first client and with idRace -1.
    const QString answer = post(QStringLiteral("updateAnimal_V3.php"),
                                saveOf({{"idAnimal", "0"},
                                        {"actif", "1"},
                                        {"idClient", client},
                                        {"nomAnimal", "Nouveau"},
                                        {"idRace", "-1"},
                                        {"tarifExtra", "0.00"},
                                        {"soinsTempsExtra", "0"},
                                        {"dateRappel", "2024-06-05"}}));
    // The answer is printed if the save fails, so the test shows the script's reason.
    QVERIFY2(answer.startsWith(QStringLiteral("succes~")), qPrintable(answer));
    QCOMPARE(animals(), count + 1);
    // The new id is read from the text after the tilde, e.g. succes~57 gives 57.
    const QJsonObject created = animal(answer.section(QLatin1Char('~'), 1));
    QCOMPARE(field(created, "nomAnimal"), QStringLiteral("Nouveau"));
    QCOMPARE(field(created, "idClient"), client);
    QCOMPARE(field(created, "idRace"), QStringLiteral("-1"));
    // accountId may come back as a JSON number or a string; toVariant().toLongLong() compares both
    // with m_account. This proves the row went to the salon whose key was used.
    QCOMPARE(created.value(QStringLiteral("accountId")).toVariant().toLongLong(), m_account);
}

void TestStandinAnimalEditor::refusedSaves_data()
{
    // Each row breaks one rule of a save; refusedSaves applies the change named in its column.
    QTest::addColumn<QString>("change");
    QTest::newRow("unknown client") << "client";
    QTest::newRow("another salon's animal") << "other animal";
    QTest::newRow("animal of another client") << "other client";
    QTest::newRow("id that is no number") << "text id";
}

void TestStandinAnimalEditor::refusedSaves()
{
    QFETCH(QString, change);
    const QJsonObject own = firstOf("animal", m_account);
    // Starts from a valid update of the salon's own animal, renamed Refus so any row that the save
    // touches can be found afterwards.
    QHash<QString, QString> values{{"idAnimal", field(own, "idAnimal")},
                                   {"idClient", field(own, "idClient")},
                                   {"nomAnimal", "Refus"},
                                   {"actif", "1"}};
    if (change == QLatin1String("client"))
        values["idClient"] = QStringLiteral("99999");
    else if (change == QLatin1String("other animal"))
        values["idAnimal"] = field(firstOf("animal", m_other), "idAnimal");
    else if (change == QLatin1String("other client")) {
        // Looks for a second client of the same salon, so the save tries to give the animal to an
        // owner it does not have. The test fails if the demo salon has only one client.
        const auto otherClient = m_store.selectOne(QStringLiteral("SELECT idClient FROM client WHERE accountId = ?"
                                                                  " AND idClient <> ? LIMIT 1"),
                                                   {m_account, field(own, "idClient")});
        QVERIFY(otherClient);
        values["idClient"] = field(*otherClient, "idClient");
    } else
        values["idAnimal"] = QStringLiteral("1 OR 1=1");
    const int count = animals();
    const QString answer = post(QStringLiteral("updateAnimal_V3.php"), saveOf(values));
    // Any answer containing succes counts as accepted, whatever follows it.
    QVERIFY2(!answer.contains(QStringLiteral("succes")), qPrintable(answer));
    // The row count catches a refused save that still inserted a row.
    QCOMPARE(animals(), count);
    // No row may carry the name Refus, which also catches an update of some other animal.
    QVERIFY(m_store.select(QStringLiteral("SELECT idAnimal FROM animal WHERE nomAnimal = 'Refus'")).isEmpty());
}

void TestStandinAnimalEditor::editorSavesADemoAnimal()
{
    // Serves m_server on a loopback port for the editor's requests; a port of zero fails the test.
    quint16 port = serveOnLoopback(*m_server);
    QVERIFY(port);
    // Takes the salon's animal with the highest id; the query result is dereferenced unchecked, so
    // the demo must have one.
    const QJsonObject a = *m_store.selectOne(QStringLiteral("SELECT * FROM animal WHERE accountId = ?"
                                                            " ORDER BY idAnimal DESC LIMIT 1"),
                                             {m_account});
    // Picks the first breed whose French name differs from the animal's breed, so the later idRace
    // check proves a change. IS NOT, unlike <>, still matches when the animal's nomRace is null.
    const QJsonObject race = *m_store.selectOne(QStringLiteral("SELECT * FROM race WHERE accountId = ?"
                                                               " AND nomRaceFr IS NOT ? ORDER BY idRace LIMIT 1"),
                                                {m_account, field(a, "nomRace")});

    std::unique_ptr<Navigator> nav(ScreenFixture::showNavigator());
    auto *page = new AnimalPage(field(a, "idAnimal"), field(a, "idClient"), m_key, {"Julie", "Tous"});
    PageResult result;
    bool closed = false;
    // The callback runs when the page closes and keeps its result. The captured locals stay alive
    // because the test waits on closed below.
    nav->push(page, [&](const PageResult &r) {
        closed = true;
        result = r;
    });
    // Loading is asynchronous, so this waits until the name field shows the stored name.
    QTRY_COMPARE(page->fieldEdit(Field::NomAnimal)->text(), field(a, "nomAnimal"));
    QTRY_VERIFY(!page->model()->races().isEmpty());
    // Filling the form from the record must not count as an unsaved change.
    QVERIFY(!page->guard()->isModified());

    QLineEdit *nom = page->fieldEdit(Field::NomAnimal);
    nom->setFocus();
    nom->selectAll();
    // selectAll then typing replaces the old name with Biscuit.
    QTest::keyClicks(nom, QStringLiteral("Biscuit"));
    // The breed typed in lower case and still focused when saving.
    QLineEdit *raceEdit = page->raceField()->lineEdit();
    raceEdit->setFocus();
    raceEdit->selectAll();
    // The editor must still match this lowercase name to the breed and save that breed's idRace.
    QTest::keyClicks(raceEdit, field(race, "nomRaceFr").toLower());
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    // The click triggers the save request; the page only closes once the answer is in, so the
    // store is read after that.
    QTRY_VERIFY(closed);
    QCOMPARE(result, PageResult(QStringLiteral("saved")));
    const QJsonObject after = animal(field(a, "idAnimal"));
    QCOMPARE(field(after, "nomAnimal"), QStringLiteral("Biscuit"));
    QCOMPARE(field(after, "idRace"), field(race, "idRace"));
}

QTEST_MAIN(TestStandinAnimalEditor)
#include "tst_standinAnimalEditor.moc"

// The stand-in's expense scripts and its maps services, and the expense editor
// against the stand-in with its demo salon.
#include "expenses_exports/depensePage.h"
#include "expenses_exports/distanceMatrixRequest.h"
#include "fakePlaces.h"
#include "platform/appSettings.h"
#include "service/formCodec.h"
#include "widgets/loadingOverlay.h"
#include "widgets/placesSearch.h"
#include "screenFixture.h"
#include "standinDemo.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kMagog = QStringLiteral("Animalerie du Lac, Magog (Québec)");
// The salon's own address: the demo's first trip must start here (adresseDep), and both pages get
// it as their initial address.
const QString kSalon = QStringLiteral("2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8");

QByteArray query(const FormFields &fields)
{
    return encodeForm(fields);
}

} // namespace

class TestStandinExpenses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Opens and seeds the store before the server is built on it, and adds a second salon account
    // under m_otherKey so tests can check that one account neither sees nor changes another's
    // expenses.
    void initTestCase();

    void getCatDepense();
    void getDepenseById_data();
    void getDepenseById();
    void updateDepenseCreatesAndUpdates();
    void updateDepenseRefuses_data();
    void updateDepenseRefuses();
    void scriptsNeedTheKey();

    void distanceMatrix_data();
    void distanceMatrix();
    void distancesAreFixed();
    void placesAutocomplete_data();
    void placesAutocomplete();

    void demoExpenseGetsItsDistanceFromTheStandin();
    void newDemoExpenseFindsItsAddressAndDistance();

private:
    StandinResponse post(const QString &script, const FormFields &fields);
    DistanceMatrixOutcome distance(const QString &from, const QString &to);
    QJsonObject firstTrip();

    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    QString m_key;
    QString m_otherKey;
    // Stays 0 until serveOnLoopback succeeds; the page tests build their maps URLs from it.
    quint16 m_port = 0;
};

void TestStandinExpenses::initTestCase()
{
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("s.db"))));
    QVERIFY(seedDemoData(m_store));
    m_key = demoAccountKey(m_store);
    m_otherKey = QStringLiteral("other-key");
    QString error;
    QVERIFY2(addDemoSalonAccount(m_store, QStringLiteral("autre@vostrel.test"), m_otherKey, QDate::currentDate(), &error),
             qPrintable(error));
    m_server = standinServerFor(m_store);
    m_port = serveOnLoopback(*m_server);
    QVERIFY(m_port != 0);
}

// Passes the script name and the form-encoded body straight to the handler and returns its status
// and body as they are.
StandinResponse TestStandinExpenses::post(const QString &script, const FormFields &fields)
{
    return m_server->handle(script, encodeForm(fields));
}

DistanceMatrixOutcome TestStandinExpenses::distance(const QString &from, const QString &to)
{
    // The key is empty, as in the demo settings that clear mapsApiKey.
    const StandinResponse response = m_server->handleGet(
        QStringLiteral("/maps/api/distancematrix/json"),
        query({{"units", "metric"}, {"origins", from}, {"destinations", to}, {"key", ""}}));
    // Classifies the body with the same function the app uses, so each test sees the outcome,
    // flags and kilometres the app would see.
    return classifyDistanceMatrixAnswer(QString::fromUtf8(response.body));
}

QJsonObject TestStandinExpenses::firstTrip()
{
    // The demo account's expenses found by "Déplacement"; several tests take the first one as
    // their reference trip, so the search must return it first each time.
    const QList<QJsonObject> rows = rowsOf(post(QStringLiteral("searchDepense.php"),
                                                {{"license", m_key}, {"search", QStringLiteral("Déplacement")}}));
    // With no row, value(0) is an empty object, so later comparisons fail instead of reading past
    // the list.
    return rows.value(0);
}

void TestStandinExpenses::getCatDepense()
{
    const StandinResponse response = post(QStringLiteral("getCatDepense.php"), {{"license", m_key}});
    QCOMPARE(response.status, 200);
    const QList<QJsonObject> rows = rowsOf(response);
    // The extra parentheses keep the brace list's commas from splitting the macro's arguments.
    QCOMPARE(column(rows, "descCatDepense"),
             (QStringList{"Fournitures de toilettage", "Loyer", "Kilométrage", "Publicité", "Formation"}));
    QCOMPARE(column(rows, "compteComptable"), (QStringList{"5100", "5200", "5300", "5400", "5500"}));
    for (const QJsonObject &row : rows) {
        QVERIFY(!row.contains(QStringLiteral("accountId")));
        // Ids come back as JSON strings, not numbers, and no row carries the account column.
        QVERIFY(row.value(QStringLiteral("idCatDepense")).isString());
    }
}

void TestStandinExpenses::getDepenseById_data()
{
    QTest::addColumn<bool>("ownAccount");
    QTest::addColumn<QString>("id"); // "" for the demo's first trip
    QTest::addColumn<int>("count");
    QTest::newRow("the account's expense") << true << "" << 1;
    QTest::newRow("another account's expense") << false << "" << 0;
    // A number with no expense behind it gives no row, not an error status.
    QTest::newRow("no such expense") << true << "999999" << 0;
    // An id that is not a number, even one shaped like an SQL condition, must match nothing rather
    // than every row.
    QTest::newRow("not an id") << true << "1 OR 1=1" << 0;
}

void TestStandinExpenses::getDepenseById()
{
    QFETCH(bool, ownAccount);
    QFETCH(QString, id);
    QFETCH(int, count);
    const QJsonObject trip = firstTrip();
    // An empty id in the data row stands for the first trip's id, read from the store at run time.
    const QString asked = id.isEmpty() ? trip.value(u"idDepense").toString() : id;
    const StandinResponse response =
        post(QStringLiteral("getDepenseById.php"), {{"license", ownAccount ? m_key : m_otherKey}, {"idDepense", asked}});
    QCOMPARE(response.status, 200);
    const QList<QJsonObject> rows = rowsOf(response);
    QCOMPARE(rows.size(), count);
    if (count) {
        // The row fetched by id equals the search's row, column for column.
        QCOMPARE(rows.first(), trip);
        QCOMPARE(rows.first().value(u"adresseDep").toString(), kSalon);
        QCOMPARE(rows.first().value(u"retourDomicile").toString(), QStringLiteral("1"));
    }
}

void TestStandinExpenses::updateDepenseCreatesAndUpdates()
{
    // idDepense "0" asks for a new expense. The update below changes fields by index (1 idDepense,
    // 2 retourDom, 13 km), so this order must be kept.
    const FormFields create = {
        {"license", m_key},          {"idDepense", "0"},           {"retourDom", "1"},
        {"descDepense", "Salon de l'animal & co"}, {"idCatDepense", "0"}, {"dateDepense", "2026-12-01"},
        {"montantDepense", "100.00"}, {"montantTotalDepense", "114.98"}, {"tpsDepense", "5.00"},
        {"tvqDepense", "9.98"},      {"adresseDep", kSalon},      {"adresseDest", kMagog},
        {"refNum", "F-9000"},        {"km", "24.69"},
    };
    // The success answer is the plain text "succes", not JSON.
    QCOMPARE(QString::fromUtf8(post(QStringLiteral("updateDepense.php"), create).body), QStringLiteral("succes"));
    // refNum F-9000 belongs only to this test, so the search finds exactly the created row.
    QList<QJsonObject> rows = rowsOf(post(QStringLiteral("searchDepense.php"), {{"license", m_key}, {"search", "F-9000"}}));
    QCOMPARE(rows.size(), 1);
    const QJsonObject created = rows.first();
    QCOMPARE(created.value(u"descDepense").toString(), QStringLiteral("Salon de l'animal & co"));
    QCOMPARE(created.value(u"montantDepense").toString(), QStringLiteral("100.00"));
    // Stored columns differ from the form's names: montantTotalDepense comes back as montantTotal,
    // tpsDepense as montantTps, tvqDepense as montantTvq, and retourDom as retourDomicile.
    QCOMPARE(created.value(u"montantTotal").toString(), QStringLiteral("114.98"));
    QCOMPARE(created.value(u"montantTps").toString(), QStringLiteral("5.00"));
    QCOMPARE(created.value(u"montantTvq").toString(), QStringLiteral("9.98"));
    QCOMPARE(created.value(u"retourDomicile").toString(), QStringLiteral("1"));
    QCOMPARE(created.value(u"adresseDest").toString(), kMagog);
    QCOMPARE(created.value(u"km").toString(), QStringLiteral("24.69"));
    QCOMPARE(created.value(u"idCatDepense").toString(), QStringLiteral("0"));

    FormFields update = create;
    // Reuses the created row's id, turns the return flag off and sets km to 12.35.
    update[1].second = created.value(u"idDepense").toString();
    update[2].second = QStringLiteral("0");
    update[13].second = QStringLiteral("12.35");
    QCOMPARE(QString::fromUtf8(post(QStringLiteral("updateDepense.php"), update).body), QStringLiteral("succes"));
    rows = rowsOf(post(QStringLiteral("getDepenseById.php"), {{"license", m_key}, {"idDepense", update[1].second}}));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(u"km").toString(), QStringLiteral("12.35"));
    QCOMPARE(rows.first().value(u"retourDomicile").toString(), QStringLiteral("0"));
    // Still one row for F-9000: an update with an existing id changes that row in place and adds
    // none.
    QCOMPARE(rowsOf(post(QStringLiteral("searchDepense.php"), {{"license", m_key}, {"search", "F-9000"}})).size(), 1);
}

void TestStandinExpenses::updateDepenseRefuses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("otherAccount");
    // The empty value keeps the trip's real id, which is then sent under the other account's key.
    QTest::newRow("another account's expense") << "idDepense" << "" << true;
    QTest::newRow("no such expense") << "idDepense" << "999999" << false;
    QTest::newRow("not an id") << "idDepense" << "abc" << false;
    // February 30 does not exist, so the date is refused even though its format is right.
    QTest::newRow("not a date") << "dateDepense" << "2026-02-30" << false;
    // For this row the loop below blanks the return flag, since an empty value replaces nothing.
    QTest::newRow("no return flag") << "retourDom" << "" << false;
}

void TestStandinExpenses::updateDepenseRefuses()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, otherAccount);
    const QJsonObject trip = firstTrip();
    FormFields form = {
        {"license", otherAccount ? m_otherKey : m_key}, {"idDepense", trip.value(u"idDepense").toString()},
        {"retourDom", "1"}, {"descDepense", "x"}, {"idCatDepense", "0"}, {"dateDepense", "2026-12-01"},
        {"montantDepense", "1.00"}, {"montantTotalDepense", "1.00"}, {"tpsDepense", "0.00"}, {"tvqDepense", "0.00"},
        {"adresseDep", ""}, {"adresseDest", ""}, {"refNum", ""}, {"km", "0.00"},
    };
    // A non-empty value replaces its field. An empty value only matters for retourDom, which it
    // clears; for idDepense it leaves the trip's id in place.
    for (auto &pair : form) {
        if (pair.first == field && !value.isEmpty())
            pair.second = value;
        else if (pair.first == field && field == QLatin1String("retourDom"))
            pair.second.clear();
    }
    const QString answer = QString::fromUtf8(post(QStringLiteral("updateDepense.php"), form).body);
    // A refusal is any text containing "error" and not "succes".
    QVERIFY2(answer.contains(QLatin1String("error")) && !answer.contains(QLatin1String("succes")), qPrintable(answer));
    // After each refused update the trip reads back unchanged.
    QCOMPARE(firstTrip(), trip);
}

void TestStandinExpenses::scriptsNeedTheKey()
{
    // With a wrong key all three scripts answer 403, unlike a wrong id under a good key, which
    // gives 200 with no rows.
    for (const char *script : {"getCatDepense.php", "getDepenseById.php", "updateDepense.php"}) {
        const StandinResponse response = post(QLatin1String(script), {{"license", "wrong"}, {"idDepense", "1"}});
        QCOMPARE(response.status, 403);
    }
}

void TestStandinExpenses::distanceMatrix_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("flags"); // destination not found, origin not found, destination invalid, origin invalid
    QTest::addColumn<bool>("distance");
    QTest::newRow("two demo addresses") << kSalon << kMagog << "...." << true;
    QTest::newRow("a client's address") << kSalon << "88, rue Wellington Nord, Sherbrooke (Québec) J1H 5B6" << "...." << true;
    // Any address naming a town of the region resolves, not only the demo's stored addresses.
    QTest::newRow("any address of a town of the region") << "12 rue Principale, Granby" << kSalon << "...." << true;
    QTest::newRow("unknown destination") << kSalon << "Nulle part" << "D..." << false;
    QTest::newRow("unknown origin") << "Nulle part" << kMagog << ".O.." << false;
    QTest::newRow("neither known") << "Nulle part" << "Ailleurs" << "DO.." << false;
    QTest::newRow("empty destination") << kSalon << "" << "..d." << false;
    // A blank origin of one space counts as invalid, not as not found, just as the empty
    // destination does.
    QTest::newRow("empty origin") << " " << kMagog << "...o" << false;
}

void TestStandinExpenses::distanceMatrix()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, flags);
    QFETCH(bool, distance);
    const DistanceMatrixOutcome outcome = this->distance(from, to);
    QCOMPARE(outcome.kind, distance ? DistanceMatrixOutcome::Kind::Distance : DistanceMatrixOutcome::Kind::AddressRejected);
    // Turns the four flags into a string in the data column's order; an unknown destination alone
    // gives "D...".
    const QString got = QString(outcome.destinationNotFound ? u'D' : u'.') + (outcome.originNotFound ? u'O' : u'.')
        + (outcome.destinationInvalid ? u'd' : u'.') + (outcome.originInvalid ? u'o' : u'.');
    QCOMPARE(got, flags);
    if (distance) {
        // A real distance between two places of the region falls between 0.5 and 200 km.
        QVERIFY(outcome.kilometres > 0.5);
        QVERIFY(outcome.kilometres < 200);
        // The answer repeats the addresses exactly as they were asked.
        QCOMPARE(outcome.answer->originAddresses, QStringList{from});
        QCOMPARE(outcome.answer->destinationAddresses, QStringList{to});
    }
}

void TestStandinExpenses::distancesAreFixed()
{
    const double there = distance(kSalon, kMagog).kilometres;
    QCOMPARE(distance(kSalon, kMagog).kilometres, there);
    QCOMPARE(distance(kMagog, kSalon).kilometres, there);
    // Magog is some 20 km from the salon, Granby farther.
    QVERIFY(there > 10 && there < 40);
    QVERIFY(distance(kSalon, QStringLiteral("Distribution Toilettage Pro, Granby (Québec)")).kilometres > 50);
    // The same address at both ends is a distance of 0.0 km, not a rejected address.
    const DistanceMatrixOutcome same = distance(kSalon, kSalon);
    QCOMPARE(same.kind, DistanceMatrixOutcome::Kind::Distance);
    QCOMPARE(same.kilometres, 0.0);
    // Whole metres: kilometres with at most three decimals.
    QCOMPARE(qRound64(there * 1000) / 1000.0, there);
}

void TestStandinExpenses::placesAutocomplete_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expected"); // one description found, or ""
    QTest::newRow("salon's street") << "2150 king ouest" << "OK" << kSalon;
    // Matching ignores accents and case, so "quebec" finds "Québec", and the words need not be
    // contiguous.
    QTest::newRow("without accents") << "animalerie magog quebec" << "OK" << kMagog;
    QTest::newRow("nothing") << "zzzz" << "ZERO_RESULTS" << "";
    // An empty input is a malformed request rather than a search with no result.
    QTest::newRow("empty input") << "" << "INVALID_REQUEST" << "";
}

void TestStandinExpenses::placesAutocomplete()
{
    QFETCH(QString, input);
    QFETCH(QString, status);
    QFETCH(QString, expected);
    const StandinResponse response = m_server->handleGet(
        QStringLiteral("/maps/api/place/autocomplete/json"),
        query({{"input", input}, {"language", "fr"}, {"components", "country:ca"}, {"key", ""}}));
    QCOMPARE(response.status, 200);
    const QJsonObject answer = QJsonDocument::fromJson(response.body).object();
    QCOMPARE(answer.value(u"status").toString(), status);
    QStringList descriptions;
    for (const QJsonValue &prediction : answer.value(u"predictions").toArray())
        descriptions.append(prediction.toObject().value(u"description").toString());
    if (expected.isEmpty())
        QVERIFY(descriptions.isEmpty());
    else
        QVERIFY2(descriptions.contains(expected), qPrintable(descriptions.join(u'|')));
    // error_message is present exactly when the status is INVALID_REQUEST.
    QCOMPARE(answer.contains(QStringLiteral("error_message")), status == QLatin1String("INVALID_REQUEST"));
}

void TestStandinExpenses::demoExpenseGetsItsDistanceFromTheStandin()
{
    // The demo's settings: the maps service is the stand-in itself, without a key.
    AppSettings settings = AppSettings::instance();
    // AppSettings is copied, changed and set back as a whole, and the change stays in effect for
    // the rest of the run.
    settings.mapsBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    settings.mapsApiKey.clear();
    AppSettings::setInstance(settings);
    const QJsonObject trip = firstTrip();
    const double oneWay = distance(trip.value(u"adresseDep").toString(), trip.value(u"adresseDest").toString()).kilometres;
    QVERIFY(oneWay > 0);

    std::unique_ptr<Navigator> nav(ScreenFixture::showNavigator());
    ParamAppInfo params;
    params.adresseInitiale = kSalon;
    auto *page = new DepensePage(trip.value(u"idDepense").toString(), m_key, params);
    bool closed = false;
    PageResult result;
    // Records that the page closed and the result it closed with.
    nav->push(page, [&](const PageResult &r) {
        closed = true;
        result = r;
    });
    auto *distanceField = page->findChild<QLineEdit *>(QStringLiteral("distanceKm"));
    // The amount field showing the stored amount means the expense has loaded before the distance
    // is asked.
    QTRY_COMPARE(page->findChild<QLineEdit *>(QStringLiteral("montant"))->text(),
                 trip.value(u"montantDepense").toString());
    QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("calculDistance")), Qt::LeftButton);
    // The demo trip is a round trip: twice the one-way distance.
    const QString expected = QString::number(2 * oneWay, 'f', 2);
    QTRY_COMPARE(distanceField->text(), expected);
    // The overlay going inactive means the distance request has finished before the save.
    QTRY_VERIFY(!page->findChild<LoadingOverlay *>()->isActive());

    // Saving it stores the distance.
    auto *refNum = page->findChild<QLineEdit *>(QStringLiteral("refNum"));
    refNum->setFocus();
    // Appending "-K" to refNum makes the saved row prove that this save went through.
    QTest::keyClicks(refNum, QStringLiteral("-K"));
    QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("saveText")), Qt::LeftButton);
    QTRY_VERIFY(closed);
    QCOMPARE(result, PageResult(QStringLiteral("saved")));
    const QList<QJsonObject> rows = rowsOf(post(QStringLiteral("getDepenseById.php"),
                                                {{"license", m_key}, {"idDepense", trip.value(u"idDepense").toString()}}));
    // km is stored as the text the field showed.
    QCOMPARE(rows.value(0).value(u"km").toString(), expected);
    QCOMPARE(rows.value(0).value(u"refNum").toString(), trip.value(u"refNum").toString() + QStringLiteral("-K"));
}

void TestStandinExpenses::newDemoExpenseFindsItsAddressAndDistance()
{
    // The demo's settings: both maps services are the stand-in itself, without a key.
    AppSettings settings = AppSettings::instance();
    settings.mapsBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    settings.placesBaseUrl = QStringLiteral("http://127.0.0.1:%1/maps/api/place/").arg(m_port);
    settings.mapsApiKey.clear();
    AppSettings::setInstance(settings);
    // For this new expense the field must show the one-way distance, unlike the round trip above.
    const double oneWay = distance(kSalon, kMagog).kilometres;

    std::unique_ptr<Navigator> nav(ScreenFixture::showNavigator());
    ParamAppInfo params;
    params.adresseInitiale = kSalon;
    auto *page = new DepensePage(QStringLiteral("0"), m_key, params);
    nav->push(page);
    nav->activateWindow();
    // Focus and key clicks need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(nav.get()));
    auto *arrivee = page->findChild<QPlainTextEdit *>(QStringLiteral("pointArrivee"));
    arrivee->setFocus();
    QTest::keyClicks(arrivee, QStringLiteral("animalerie magog"));
    QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("searchArrivee")), Qt::LeftButton);
    // Picks the Magog suggestion among those the search showed; the text field then holds the full
    // address.
    QVERIFY(choosePlace(page, kMagog));
    QTRY_COMPARE(arrivee->toPlainText(), kMagog);
    QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("calculDistance")), Qt::LeftButton);
    QTRY_COMPARE(page->findChild<QLineEdit *>(QStringLiteral("distanceKm"))->text(), QString::number(oneWay, 'f', 2));
}

QTEST_MAIN(TestStandinExpenses)
#include "tst_standinExpenses.moc"

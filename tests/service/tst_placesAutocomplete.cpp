/*
 * Tests address autocompletion against ScriptedResponder, a local server that replays canned
 * answers and records each request it receives. init points the settings at that server with a
 * test key and a sixty-second timeout. It also routes every logged message into g_logged, so
 * cleanup can check that no message holds the key. askAndWait is the common path: it asks
 * placesAutocomplete for predictions, waits for the callback, lets pending requests settle and
 * checks the callback ran exactly once. The tests cover the URL built from a base, what reaches
 * the server, how each kind of reply maps to an outcome, refused or hung connections, insecure
 * bases, a deleted context and a key that was not read.
 */
#include "platform/appSettings.h"
#include "service/placesAutocomplete.h"
#include "service/serviceClient.h"
#include "scriptedResponder.h"

#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets PlacesAnswer::Outcome be a column of the outcomes_data table.
Q_DECLARE_METATYPE(PlacesAnswer::Outcome)

namespace {

// The key must appear in the query sent and never in any logged message.
const QString kKey = u"test-maps-key-7f3a"_s;

// Every message the program logs while a test runs.
QStringList g_logged;
// Installed by init in place of the previous handler, so messages are kept instead of printed.
// cleanup puts back the handler it replaced.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logged.append(message);
}

} // namespace

class TestPlacesAutocomplete : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void requestUrl_data();
    void requestUrl();
    void requestReachesService();
    void outcomes_data();
    void outcomes();
    void noAnswerWhenRefusedConnection();
    void hungRequestEndsByTimeOut();
    void insecureBaseIsRefused_data();
    void insecureBaseIsRefused();
    void answerForGoneContextDoesNothing();
    void keyNotReadSendsNothing();

private:
    PlacesAnswer askAndWait(const QString &text);
    void useBase(const QString &base, int timeoutSeconds = 60);
    // Started once for the whole case and cleared before each test, so canned answers and recorded
    // requests never carry over from one test to the next.
    ScriptedResponder m_responder;
    QtMessageHandler m_previousHandler = nullptr;
};

void TestPlacesAutocomplete::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestPlacesAutocomplete::init()
{
    m_responder.clear();
    useBase(m_responder.baseUrl() + u"maps/api/place/"_s);
    g_logged.clear();
    // Installed after g_logged is cleared, so cleanup only sees messages of the current test.
    m_previousHandler = qInstallMessageHandler(recordMessage);
}

void TestPlacesAutocomplete::cleanup()
{
    qInstallMessageHandler(m_previousHandler);
    // Whatever the program logged, the key is never in it.
    for (const QString &line : std::as_const(g_logged))
        QVERIFY2(!line.contains(kKey), qPrintable(line));
}

void TestPlacesAutocomplete::useBase(const QString &base, int timeoutSeconds)
{
    // Copies the current settings, changes the base, key and timeout, and installs the copy. Other
    // fields keep whatever an earlier test set, which is why keyNotReadSendsNothing restores
    // refusedSecrets itself.
    AppSettings settings = AppSettings::instance();
    settings.placesBaseUrl = base;
    settings.mapsApiKey = kKey;
    settings.requestTimeoutSeconds = timeoutSeconds;
    AppSettings::setInstance(settings);
}

PlacesAnswer TestPlacesAutocomplete::askAndWait(const QString &text)
{
    PlacesAnswer result;
    int calls = 0;
    // No context object is given, so the answer is not tied to any object's lifetime. The lambda
    // captures locals by reference, so this function must not return before the answer arrives.
    placesAutocomplete().predictions(text, nullptr, [&](const PlacesAnswer &answer) {
        result = answer;
        ++calls;
    });
    // QTRY_COMPARE, QVERIFY and QCOMPARE return a plain void on failure, which cannot compile in a
    // function returning PlacesAnswer. Wrapping each in a lambda lets a failure end only the
    // lambda while Qt Test keeps it recorded. The wait lasts up to 15 seconds.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 15000); }();
    // Every answer that could call again has been handled.
    [&] { QVERIFY(serviceRequestsSettle()); }();
    // Checked again after settling, so a second call of the callback would be caught.
    [&] { QCOMPARE(calls, 1); }();
    return result;
}

void TestPlacesAutocomplete::requestUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("allowed");

    // The table expects http to pass only for loopback hosts. Another http host, another scheme, a
    // base without a scheme or an empty base gives no URL.
    QTest::newRow("https") << u"https://maps.example.com/maps/api/place/"_s << true;
    QTest::newRow("http on 127.0.0.1") << u"http://127.0.0.1:8080/place/"_s << true;
    QTest::newRow("http on localhost") << u"http://localhost/place/"_s << true;
    QTest::newRow("http on ::1") << u"http://[::1]:9000/"_s << true;
    QTest::newRow("http elsewhere") << u"http://maps.example.com/maps/api/place/"_s << false;
    QTest::newRow("ftp") << u"ftp://127.0.0.1/place/"_s << false;
    QTest::newRow("no scheme") << u"maps.example.com/place/"_s << false;
    QTest::newRow("not set") << QString() << false;
}

void TestPlacesAutocomplete::requestUrl()
{
    QFETCH(QString, base);
    QFETCH(bool, allowed);

    // The text holds a plus, blanks, an apostrophe, an accented letter and an ampersand, each of
    // which must be escaped in the query.
    const std::optional<QUrl> url = placesRequestUrl(base, kKey, u"12+3 rue de l'Église & fils"_s);
    QCOMPARE(url.has_value(), allowed);
    if (!allowed)
        return;
    // The path is the base followed directly by autocomplete/json, with nothing inserted between
    // them.
    QCOMPARE(url->toString(QUrl::RemoveQuery), base + u"autocomplete/json"_s);
    const QByteArray query = url->query(QUrl::FullyEncoded).toLatin1();
    // A plus that stays a plus would be read as a blank; "&" would cut the text.
    QCOMPARE(query,
             QByteArray("input=12%2B3%20rue%20de%20l%27%C3%89glise%20%26%20fils&language=fr"
                        "&components=country%3Aca&key=test-maps-key-7f3a"));
}

void TestPlacesAutocomplete::requestReachesService()
{
    // ScriptedResponder answers this path with the canned JSON.
    m_responder.answer(u"maps/api/place/autocomplete/json"_s,
                       CannedAnswer::json(R"({"predictions":[],"status":"ZERO_RESULTS"})"));
    askAndWait(u"1+1 Rue Saint-Denis, Montréal"_s);

    QCOMPARE(m_responder.requests.size(), 1);
    const RecordedRequest &request = m_responder.requests.first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.script, u"maps/api/place/autocomplete/json"_s);
    // Field names are compared as a whole list, so their order, input then language, components
    // and key, is checked and no field may repeat.
    QStringList names;
    for (const auto &field : request.query)
        names.append(field.first);
    QCOMPARE(names, (QStringList{u"input"_s, u"language"_s, u"components"_s, u"key"_s}));
    // As the server reads the query, the plus arrives as a plus, not as a blank.
    QCOMPARE(request.queryField(u"input"_s), u"1+1 Rue Saint-Denis, Montréal"_s);
    QCOMPARE(request.queryField(u"language"_s), u"fr"_s);
    QCOMPARE(request.queryField(u"components"_s), u"country:ca"_s);
    QCOMPARE(request.queryField(u"key"_s), kKey);
    QVERIFY(request.rawBody.isEmpty());
}

void TestPlacesAutocomplete::outcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<PlacesAnswer::Outcome>("outcome");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QString>("errorMessage");

    // A JSON media type that names its charset. The latin-1 row below uses one without a charset.
    const QByteArray json = "application/json; charset=UTF-8";
    QTest::newRow("predictions in order")
        << 200 << json
        << QByteArray(R"({"predictions":[{"description":"1000 Rue Sherbrooke O, Montréal, QC, Canada",)"
                      R"("place_id":"a1"},{"description":"1000 Rue de l'Église, Québec, QC, Canada"}],"status":"OK"})")
        << PlacesAnswer::Outcome::Predictions
        << QStringList{u"1000 Rue Sherbrooke O, Montréal, QC, Canada"_s, u"1000 Rue de l'Église, Québec, QC, Canada"_s}
        << QString();
    QTest::newRow("zero results") << 200 << json << QByteArray(R"({"predictions":[],"status":"ZERO_RESULTS"})")
                                  << PlacesAnswer::Outcome::ZeroResults << QStringList() << QString();
    QTest::newRow("error with its message")
        << 200 << json
        << QByteArray(R"({"error_message":"The provided API key is invalid.","predictions":[],"status":"REQUEST_DENIED"})")
        << PlacesAnswer::Outcome::ServiceError << QStringList() << u"The provided API key is invalid."_s;
    QTest::newRow("error without a message: its status")
        << 200 << json << QByteArray(R"({"predictions":[],"status":"OVER_QUERY_LIMIT"})")
        << PlacesAnswer::Outcome::ServiceError << QStringList() << u"OVER_QUERY_LIMIT"_s;
    // No charset is named and the body holds a single non-UTF-8 byte. It must still come out as
    // the accented letter of the expected text.
    QTest::newRow("latin-1 answer") << 200 << QByteArray("application/json")
                                    << QByteArray("{\"predictions\":[{\"description\":\"Qu\xe9" "bec\"}],\"status\":\"OK\"}")
                                    << PlacesAnswer::Outcome::Predictions << QStringList{u"Québec"_s} << QString();
    // Not from the service itself: no answer of its, and the status is said.
    QTest::newRow("status 500") << 500 << json << QByteArray(R"({"status":"UNKNOWN_ERROR"})")
                                << PlacesAnswer::Outcome::NoAnswer << QStringList()
                                << uR"(La recherche d'adresse a échoué (code 500) : {"status":"UNKNOWN_ERROR"})"_s;
    // A reply that is not JSON gives NoAnswer with no message.
    QTest::newRow("not json") << 200 << QByteArray("text/html") << QByteArray("<html>proxy</html>")
                              << PlacesAnswer::Outcome::NoAnswer << QStringList() << QString();
    // A JSON reply without a status is not taken as a service answer.
    QTest::newRow("no status") << 200 << json << QByteArray(R"({"predictions":[]})")
                               << PlacesAnswer::Outcome::NoAnswer << QStringList() << QString();
    // One prediction without a description spoils the whole list, not just that entry.
    QTest::newRow("a prediction without description")
        << 200 << json << QByteArray(R"({"predictions":[{"description":"A"},{"place_id":"b"}],"status":"OK"})")
        << PlacesAnswer::Outcome::NoAnswer << QStringList() << QString();
    // What a real service sends is kept: five predictions, each of a line.
    QByteArray many = R"({"predictions":[)";
    QStringList firstFive;
    // Predictions are numbered from 0, so the expected five read 0 to 4 Rue King, Sherbrooke.
    for (int i = 0; i < 50000; ++i) {
        many += (i ? "," : "") + QByteArray(R"({"description":")") + QByteArray::number(i) + R"( Rue King, Sherbrooke"})";
        if (i < 5)
            firstFive.append(QString::number(i) + u" Rue King, Sherbrooke"_s);
    }
    many += R"(],"status":"OK"})";
    QTest::newRow("50,000 predictions: the first five") << 200 << json << many << PlacesAnswer::Outcome::Predictions
                                                        << firstFive << QString();
    // A description of 1 << 20 bytes is dropped while the others stay. When every prediction is
    // dropped, the outcome is ZeroResults instead of Predictions.
    const QByteArray word(1 << 20, 'a');
    QTest::newRow("a description of 1 MB is no address")
        << 200 << json
        << QByteArray(R"({"predictions":[{"description":")") + word + R"("},{"description":"Magog"}],"status":"OK"})"
        << PlacesAnswer::Outcome::Predictions << QStringList{u"Magog"_s} << QString();
    QTest::newRow("only descriptions too long: no result")
        << 200 << json << QByteArray(R"({"predictions":[{"description":")") + word + R"("}],"status":"OK"})"
        << PlacesAnswer::Outcome::ZeroResults << QStringList() << QString();
    // A number where a description should be gives NoAnswer for the whole reply, rather than
    // skipping that prediction.
    QTest::newRow("a description that is no text")
        << 200 << json << QByteArray(R"({"predictions":[{"description":12}],"status":"OK"})")
        << PlacesAnswer::Outcome::NoAnswer << QStringList() << QString();
}

void TestPlacesAutocomplete::outcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(PlacesAnswer::Outcome, outcome);
    QFETCH(QStringList, descriptions);
    QFETCH(QString, errorMessage);

    // Each row installs its own canned reply. init has already cleared the previous one.
    CannedAnswer canned;
    canned.status = status;
    canned.contentType = contentType;
    canned.body = body;
    m_responder.answer(u"maps/api/place/autocomplete/json"_s, canned);
    const PlacesAnswer answer = askAndWait(u"1000 rue"_s);
    QCOMPARE(answer.outcome, outcome);
    QCOMPARE(answer.descriptions, descriptions);
    QCOMPARE(answer.errorMessage, errorMessage);
}

void TestPlacesAutocomplete::noAnswerWhenRefusedConnection()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    useBase(u"http://127.0.0.1:%1/"_s.arg(port));
    QCOMPARE(askAndWait(u"rue"_s).outcome, PlacesAnswer::Outcome::NoAnswer);
}

void TestPlacesAutocomplete::hungRequestEndsByTimeOut()
{
    // A reply that never comes. With a one-second timeout, the request must end by itself as
    // NoAnswer, and the one recorded request shows it did reach the server.
    CannedAnswer never;
    never.never = true;
    m_responder.answer(u"maps/api/place/autocomplete/json"_s, never);
    useBase(m_responder.baseUrl() + u"maps/api/place/"_s, 1);
    QCOMPARE(askAndWait(u"rue"_s).outcome, PlacesAnswer::Outcome::NoAnswer);
    QCOMPARE(m_responder.requests.size(), 1);
}

void TestPlacesAutocomplete::insecureBaseIsRefused_data()
{
    QTest::addColumn<QString>("base");
    // 192.0.2.0/24 is reserved for documentation: nothing answers there.
    QTest::newRow("http elsewhere") << u"http://192.0.2.1:8080/maps/api/place/"_s;
    QTest::newRow("not set") << QString();
}

void TestPlacesAutocomplete::insecureBaseIsRefused()
{
    QFETCH(QString, base);
    // The one-second timeout keeps the test short should a request go out anyway. The expected
    // outcome is Refused, not NoAnswer.
    useBase(base, 1);
    QCOMPARE(askAndWait(u"rue"_s).outcome, PlacesAnswer::Outcome::Refused);
}

void TestPlacesAutocomplete::answerForGoneContextDoesNothing()
{
    m_responder.answer(u"maps/api/place/autocomplete/json"_s,
                       CannedAnswer::json(R"({"predictions":[],"status":"ZERO_RESULTS"})"));
    // The context is deleted before any answer. The test then waits for the request to reach the
    // server and for pending requests to settle, and the callback must not have run.
    auto *context = new QObject;
    bool called = false;
    placesAutocomplete().predictions(u"rue"_s, context, [&](const PlacesAnswer &) { called = true; });
    delete context;
    QVERIFY(m_responder.waitForRequests(1));
    QVERIFY(serviceRequestsSettle()); // the answer has arrived
    QVERIFY(!called);
}

void TestPlacesAutocomplete::keyNotReadSendsNothing()
{
    // The key is emptied and listed among the refused secrets. The settings path is one the
    // message must quote.
    AppSettings settings = AppSettings::instance();
    settings.mapsApiKey.clear();
    settings.path = QStringLiteral("/home/salon/.config/Vostrel/settings.ini");
    settings.refusedSecrets = {QStringLiteral("mapsApiKey")};
    AppSettings::setInstance(settings);
    // Cleared so that any request sent would show in its records.
    m_responder.clear();
    const PlacesAnswer answer = askAndWait(u"rue"_s);
    QCOMPARE(answer.outcome, PlacesAnswer::Outcome::Refused);
    // The expected message joins a general prefix to the reason the setting was not read. That
    // reason names the settings file, the chmod 600 remedy and the system keyring entry.
    QCOMPARE(answer.errorMessage,
             QStringLiteral("La recherche d'adresse est impossible : ")
                 + QStringLiteral("le réglage mapsApiKey n'est pas lu : le fichier des réglages « /home/salon/.config/Vostrel/settings.ini » peut être lu par "
                   "d'autres utilisateurs que vous. Pour le corriger, rendez ce fichier lisible par vous seul "
                   "(chmod 600 « /home/salon/.config/Vostrel/settings.ini »), ou placez ce secret dans le trousseau de clés du système "
                   "(service « Vostrel », entrée « mapsApiKey »)."));
    // Nothing was sent and nothing is pending.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty());
    // Restores the refused list so later tests use the key again. init sets the key afresh through
    // useBase.
    settings.refusedSecrets.clear();
    AppSettings::setInstance(settings);
}

QTEST_GUILESS_MAIN(TestPlacesAutocomplete)
#include "tst_placesAutocomplete.moc"

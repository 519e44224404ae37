// The distance-matrix request: the address it asks, the classification of the
// service's answer text and the outcome of one exchange.
#include "expenses_exports/distanceMatrixRequest.h"
#include "platform/appSettings.h"
#include "distanceOutcomes.h"
#include "scriptedResponder.h"

#include <QTest>

// Registering both enums with the meta-type system lets QTest::addColumn and QFETCH carry them as
// table columns; without this the data tables using Kind and Failure do not compile.
Q_DECLARE_METATYPE(DistanceMatrixOutcome::Kind)
Q_DECLARE_METATYPE(DistanceMatrixOutcome::Failure)

namespace {

using Kind = DistanceMatrixOutcome::Kind;
using Failure = DistanceMatrixOutcome::Failure;

// Answers as the service writes them: indented JSON, a blank each side of ":".
const QByteArray kDistance12345 = R"({
   "destination_addresses" : [ "88 Rue Wellington N, Sherbrooke, QC J1H 5B6, Canada" ],
   "origin_addresses" : [ "2150 Rue King O, Sherbrooke, QC J1J 2E8, Canada" ],
   "rows" : [
      {
         "elements" : [
            {
               "distance" : { "text" : "12,3 km", "value" : 12345 },
               "duration" : { "text" : "17 minutes", "value" : 1020 },
               "status" : "OK"
            }
         ]
      }
   ],
   "status" : "OK"
})";

// Wraps one element object in a minimal one-row, one-column matrix whose top-level status is OK
// and whose origin and destination are "A" and "B", so a data row varies only the element.
QByteArray withElement(const QByteArray &element)
{
    // The element text is spliced raw into the elements array, so the caller must pass exactly one
    // JSON object with balanced braces.
    return R"({ "destination_addresses" : [ "B" ], "origin_addresses" : [ "A" ], "rows" : [ { "elements" : [ )"
        + element + R"( ] } ], "status" : "OK" })";
}

} // namespace

// Data-driven tests run against the pure helpers (query encoding, URL building, answer
// classification, exchange outcome), then exchanges through distanceMatrixRequest against a local
// ScriptedResponder. Slots that swap AppSettings put the saved copy back before their checks,
// because a failing QCOMPARE returns early.
class TestDistanceMatrixRequest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs an address with its expected query value: blanks become '+', reserved
    // characters are percent-encoded, and non-ASCII letters are encoded byte by byte from UTF-8,
    // so 'é' (bytes C3 A9) becomes %C3%A9.
    void queryValue_data();
    void queryValue();
    // Checks that the full request URL has a fixed parameter order (units, origins, destinations,
    // key) and that a trailing slash on the base gives the same address.
    void requestAddress();
    // The flags column has four characters in a fixed order (D, O, d, o); a dot means that flag is
    // clear. Kilometres is the metre value divided by 1000, so 12345 m gives 12.345.
    void classification_data();
    void classification();
    // Checks that a distance answer keeps the addresses the service resolved, not the text that
    // was sent.
    void distanceKeepsTheServiceAddresses();
    // Rows describe one finished exchange: whether any answer came, whether it timed out, the HTTP
    // status, the content type and the raw body.
    void exchangeOutcome_data();
    void exchangeOutcome();
    // Checks a full exchange through the local responder: one GET on the matrix path, the key
    // encoded like an address, and no body or content-type header.
    void requestReachesTheServiceAndReadsItsAnswer();
    // With a plain-http base, the request ends as NoAnswer.
    void keyNeverTravelsInTheClear();
    // A one-second time-out against a responder that never replies must end the wait as TimedOut,
    // well inside the 15 s that ask allows.
    void hungRequestEndsByTheTimeOut();
    // When the key setting was refused, the outcome names the setting and the settings file, and
    // no request is sent or left in flight.
    void keyNotReadSendsNothing();

private:
    // Starts one request and spins the event loop until its callback fires; returns a default
    // outcome if none arrives within 15 s.
    DistanceMatrixOutcome ask(const QString &origin, const QString &destination);
    // Shared by every exchange slot. requestReachesTheServiceAndReadsItsAnswer starts it
    // unconditionally; the later slots start it only while its port is still 0.
    ScriptedResponder m_responder;
};

void TestDistanceMatrixRequest::queryValue_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("words and blanks") << QStringLiteral("1250 rue King Ouest") << QByteArray("1250+rue+King+Ouest");
    // '&' and '#' must be encoded as %26 and %23, or they would end the value or start a fragment.
    QTest::newRow("ampersand and hash stay inside the value")
        << QStringLiteral("A&B #2") << QByteArray("A%26B+%232");
    // A literal '+' must become %2B, since a bare '+' in the query reads as a blank; '%' becomes
    // %25.
    QTest::newRow("plus and percent") << QStringLiteral("1+1 = 100%") << QByteArray("1%2B1+%3D+100%25");
    QTest::newRow("accented letters in UTF-8") << QStringLiteral("Québec, Lévis") << QByteArray("Qu%C3%A9bec%2C+L%C3%A9vis");
    QTest::newRow("unreserved characters as such") << QStringLiteral("a-b_c.d~e") << QByteArray("a-b_c.d~e");
    // An empty address yields an empty byte array, not a lone separator.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestDistanceMatrixRequest::queryValue()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, encoded);
    QCOMPARE(distanceMatrixQueryValue(address), encoded);
}

void TestDistanceMatrixRequest::requestAddress()
{
    // The '&' and '#' in the destination and the '+' in the key stay inside their values.
    const QByteArray expected = "https://maps.example.com/maps/api/distancematrix/json?units=metric"
                                "&origins=2150+rue+King+Ouest&destinations=A%26B+%232+Qu%C3%A9bec&key=k%2By";
    // Both bases must yield the same address, so joining the base and the path adds no double
    // slash.
    for (const QString &base : {QStringLiteral("https://maps.example.com"), QStringLiteral("https://maps.example.com/")}) {
        const QUrl url = distanceMatrixUrl(base, QStringLiteral("2150 rue King Ouest"),
                                           QStringLiteral("A&B #2 Québec"), QStringLiteral("k+y"));
        QVERIFY(url.isValid());
        QCOMPARE(url.toEncoded(), expected);
        // Each address is one whole query value.
        QCOMPARE(url.query(QUrl::FullyEncoded).count('&'), 3);
    }
}

void TestDistanceMatrixRequest::classification_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Failure>("failure");
    // destination not found, origin not found, destination invalid, origin invalid
    QTest::addColumn<QString>("flags");
    QTest::addColumn<double>("kilometres");

    // 12345 m is read as 12.345 km; the flags stay clear when the element status is OK.
    QTest::newRow("distance") << kDistance12345 << Kind::Distance << Failure::None << "...." << 12.345;
    // A value of 0 is still a distance, so the lower bound of the accepted range is inclusive.
    QTest::newRow("identical addresses give 0")
        << withElement(R"({ "distance" : { "text" : "1 m", "value" : 0 }, "duration" : { "text" : "1 min", "value" : 0 }, "status" : "OK" })")
        << Kind::Distance << Failure::None << "...." << 0.0;
    // notFound and invalid take the destination flag first and the origin flag second, as the
    // expected flags show.
    QTest::newRow("destination not found") << notFound(true, false) << Kind::AddressRejected << Failure::None << "D..." << 0.0;
    QTest::newRow("origin not found") << notFound(false, true) << Kind::AddressRejected << Failure::None << ".O.." << 0.0;
    QTest::newRow("neither address found") << notFound(true, true) << Kind::AddressRejected << Failure::None << "DO.." << 0.0;
    QTest::newRow("not found without a probe") << notFound(false, false) << Kind::AddressRejected << Failure::None << "...." << 0.0;
    QTest::newRow("destination invalid") << invalid(true, false) << Kind::AddressRejected << Failure::None << "..d." << 0.0;
    QTest::newRow("origin invalid") << invalid(false, true) << Kind::AddressRejected << Failure::None << "...o" << 0.0;
    QTest::newRow("an invalid request naming both") << invalid(true, true) << Kind::AddressRejected << Failure::None << "..do" << 0.0;
    QTest::newRow("invalid request without a probe") << invalid(false, false) << Kind::AddressRejected << Failure::None << "...." << 0.0;
    // When both markers appear in the text, none of the four flags is set, though the answer is
    // still AddressRejected.
    QTest::newRow("both markers: read for not found only")
        << QByteArray(invalid(true, true)).replace("INVALID_REQUEST", "INVALID_REQUEST NOT_FOUND")
        << Kind::AddressRejected << Failure::None << "...." << 0.0;
    // The same NOT_FOUND status written without blanks around ':' still rejects an address but
    // sets no flag.
    QTest::newRow("compact JSON holds no probe")
        << QByteArray(R"({"destination_addresses":[""],"origin_addresses":[""],"rows":[{"elements":[{"status":"NOT_FOUND"}]}],"status":"OK"})")
        << Kind::AddressRejected << Failure::None << "...." << 0.0;
    // A top-level refusal or a quota status gives NoDistance, not NotAMatrix: the text is a
    // matrix, just one with no usable element.
    QTest::newRow("refused key")
        << QByteArray(R"({ "destination_addresses" : [], "error_message" : "The provided API key is invalid.", "origin_addresses" : [], "rows" : [], "status" : "REQUEST_DENIED" })")
        << Kind::Failed << Failure::NoDistance << "...." << 0.0;
    QTest::newRow("exceeded quota")
        << QByteArray(R"({ "destination_addresses" : [], "origin_addresses" : [], "rows" : [], "status" : "OVER_QUERY_LIMIT" })")
        << Kind::Failed << Failure::NoDistance << "...." << 0.0;
    QTest::newRow("zero results: no route")
        << withElement(R"({ "status" : "ZERO_RESULTS" })") << Kind::Failed << Failure::NoDistance << "...." << 0.0;
    QTest::newRow("empty rows")
        << QByteArray(R"({ "destination_addresses" : [ "B" ], "origin_addresses" : [ "A" ], "rows" : [], "status" : "OK" })")
        << Kind::Failed << Failure::NoDistance << "...." << 0.0;
    QTest::newRow("a row without elements")
        << QByteArray(R"({ "destination_addresses" : [ "B" ], "origin_addresses" : [ "A" ], "rows" : [ { "elements" : [] } ], "status" : "OK" })")
        << Kind::Failed << Failure::NoDistance << "...." << 0.0;
    // A distance object that has text but no numeric value counts as no distance.
    QTest::newRow("distance without a value")
        << withElement(R"({ "distance" : { "text" : "?" }, "duration" : { "text" : "?" }, "status" : "OK" })")
        << Kind::Failed << Failure::NoDistance << "...." << 0.0;
    // Text that is not JSON, or JSON lacking the matrix fields, gives NotAMatrix; empty text falls
    // into the same case.
    QTest::newRow("text that is not JSON") << QByteArray("<html>502 Bad Gateway</html>") << Kind::Failed
                                           << Failure::NotAMatrix << "...." << 0.0;
    QTest::newRow("a quota page") << QByteArray("<html><body>quota exceeded</body></html>") << Kind::Failed
                                  << Failure::NotAMatrix << "...." << 0.0;
    QTest::newRow("empty text") << QByteArray() << Kind::Failed << Failure::NotAMatrix << "...." << 0.0;
    QTest::newRow("a JSON object that is no matrix") << QByteArray(R"({ "error" : "quota" })") << Kind::Failed
                                                     << Failure::NotAMatrix << "...." << 0.0;
    // Builds an OK element whose distance value is the given literal, so only the number varies
    // between the range rows.
    auto metres = [](const char *value) {
        return withElement(QByteArray(R"({ "distance" : { "text" : "x", "value" : )") + value
                           + R"( }, "duration" : { "text" : "1 min", "value" : 60 }, "status" : "OK" })");
    };
    QTest::newRow("a negative distance") << metres("-24803") << Kind::Failed << Failure::OutOfRange << "...." << 0.0;
    // 1e18 m lies far above the limit and must not pass as a huge number of kilometres.
    QTest::newRow("a distance of 1e18 m") << metres("1000000000000000000") << Kind::Failed << Failure::OutOfRange
                                          << "...." << 0.0;
    // 10000001 m is one metre past 10,000 km and is rejected, while 10000000 m in the next row is
    // accepted, so the upper bound is inclusive.
    QTest::newRow("just past 10,000 km") << metres("10000001") << Kind::Failed << Failure::OutOfRange << "...."
                                         << 0.0;
    QTest::newRow("10,000 km") << metres("10000000") << Kind::Distance << Failure::None << "...." << 10000.0;
}

void TestDistanceMatrixRequest::classification()
{
    QFETCH(QByteArray, text);
    QFETCH(Kind, kind);
    QFETCH(Failure, failure);
    QFETCH(QString, flags);
    QFETCH(double, kilometres);
    const DistanceMatrixOutcome outcome = classifyDistanceMatrixAnswer(QString::fromUtf8(text));
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.failure, failure);
    // Rebuilds the four-character flag code from the outcome in the column's order, so a single
    // compare checks all four flags.
    const QString got = QString(outcome.destinationNotFound ? u'D' : u'.') + (outcome.originNotFound ? u'O' : u'.')
        + (outcome.destinationInvalid ? u'd' : u'.') + (outcome.originInvalid ? u'o' : u'.');
    QCOMPARE(got, flags);
    QCOMPARE(outcome.kilometres, kilometres);
    // A parsed answer is present exactly when the kind is Distance.
    QCOMPARE(outcome.answer.has_value(), kind == Kind::Distance);
    // namesNoAddress is true for a rejection exactly when none of the four flags is set.
    if (kind == Kind::AddressRejected)
        QCOMPARE(outcome.namesNoAddress(), flags == QLatin1String("...."));
}

void TestDistanceMatrixRequest::distanceKeepsTheServiceAddresses()
{
    const DistanceMatrixOutcome outcome = classifyDistanceMatrixAnswer(QString::fromUtf8(kDistance12345));
    QVERIFY(outcome.answer);
    QCOMPARE(outcome.answer->originAddresses, QStringList{QStringLiteral("2150 Rue King O, Sherbrooke, QC J1J 2E8, Canada")});
    QCOMPARE(outcome.answer->destinationAddresses,
             QStringList{QStringLiteral("88 Rue Wellington N, Sherbrooke, QC J1H 5B6, Canada")});
}

void TestDistanceMatrixRequest::exchangeOutcome_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Failure>("failure");
    QTest::newRow("no answer") << false << false << 0 << QByteArray() << QByteArray() << Kind::Failed << Failure::NoAnswer;
    QTest::newRow("time-out") << false << true << 0 << QByteArray() << QByteArray() << Kind::Failed << Failure::TimedOut;
    // A valid matrix under status 500 still yields a distance, so the HTTP status is not checked.
    QTest::newRow("status not tested") << true << false << 500 << QByteArray("application/json; charset=UTF-8")
                                       << kDistance12345 << Kind::Distance << Failure::None;
    QTest::newRow("an error page of status 500")
        << true << false << 500 << QByteArray("text/html; charset=UTF-8") << QByteArray("Internal Server Error")
        << Kind::Failed << Failure::NotAMatrix;
    // The body contains a not-found marker, but a truncated UTF-8 sequence under a UTF-8 charset
    // decodes to no matrix.
    QTest::newRow("malformed UTF-8 does not decode")
        << true << false << 200 << QByteArray("application/json; charset=UTF-8") << QByteArray("NOT_FOUND \xC3") << Kind::Failed
        << Failure::NotAMatrix;
    // With no charset, the body is decoded as Latin-1, and the not-found answer is still read.
    QTest::newRow("no charset: read as Latin-1") << true << false << 200 << QByteArray("application/json")
                                                 << notFound(true, false) << Kind::AddressRejected << Failure::None;
}

void TestDistanceMatrixRequest::exchangeOutcome()
{
    QFETCH(bool, answered);
    QFETCH(bool, timedOut);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(Kind, kind);
    QFETCH(Failure, failure);
    ServiceAnswer answer;
    answer.answered = answered;
    answer.timedOut = timedOut;
    answer.status = status;
    answer.contentType = contentType;
    answer.body = body;
    // Text is decoded only for an answered exchange; otherwise it keeps its default value.
    if (answered)
        answer.text = decodeBody(contentType, body);
    const DistanceMatrixOutcome outcome = distanceMatrixOutcome(answer);
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.failure, failure);
    // A failure under another status than 200 says that code, and nothing else does.
    const bool saysCode = kind == Kind::Failed && answered && status != 200;
    QCOMPARE(outcome.problem,
             saysCode ? QStringLiteral("Le calcul de la distance a échoué (code %1) : %2")
                            .arg(status)
                            .arg(QString::fromUtf8(body))
                      : QString());
}

void TestDistanceMatrixRequest::keyNotReadSendsNothing()
{
    // Reuses the responder if an earlier slot started it, and starts it when the slot runs alone.
    if (m_responder.port() == 0)
        QVERIFY(m_responder.start());
    AppSettings settings = AppSettings::instance();
    const AppSettings saved = settings;
    settings.mapsBaseUrl = m_responder.baseUrl();
    settings.mapsApiKey.clear();
    settings.path = QStringLiteral("/home/salon/.config/Vostrel/settings.ini");
    // Marks the key as refused, so the request fails before any network step.
    settings.refusedSecrets = {QStringLiteral("mapsApiKey")};
    AppSettings::setInstance(settings);
    // Empties the recorded requests so that the isEmpty check below sees only this exchange.
    m_responder.clear();
    const DistanceMatrixOutcome outcome = ask(QStringLiteral("2150, rue King Ouest"), QStringLiteral("Magog"));
    // Restores the settings before the checks, so a failed compare does not leave the altered
    // settings to later slots.
    AppSettings::setInstance(saved);
    QCOMPARE(outcome.kind, Kind::Failed);
    QCOMPARE(outcome.problem,
             QStringLiteral("Le calcul de la distance est impossible : ")
                 + QStringLiteral("le réglage mapsApiKey n'est pas lu : le fichier des réglages « /home/salon/.config/Vostrel/settings.ini » peut être lu par "
                   "d'autres utilisateurs que vous. Pour le corriger, rendez ce fichier lisible par vous seul "
                   "(chmod 600 « /home/salon/.config/Vostrel/settings.ini »), ou placez ce secret dans le trousseau de clés du système "
                   "(service « Vostrel », entrée « mapsApiKey »)."));
    // Zero requests in flight shows that the refused key did not start one that is still running.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder.requests.isEmpty());
}

DistanceMatrixOutcome TestDistanceMatrixRequest::ask(const QString &origin, const QString &destination)
{
    std::optional<DistanceMatrixOutcome> got;
    QObject context;
    // context is the QObject passed to distanceMatrixRequest with the callback; it lives on the
    // stack for the duration of ask.
    distanceMatrixRequest(origin, destination, &context, [&](const DistanceMatrixOutcome &outcome) { got = outcome; });
    // QTRY_VERIFY_WITH_TIMEOUT returns from its function on failure, which a function returning a
    // value cannot do; the immediately called lambda gives it a void function to leave.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(got.has_value(), 15000); }();
    return got.value_or(DistanceMatrixOutcome{});
}

void TestDistanceMatrixRequest::requestReachesTheServiceAndReadsItsAnswer()
{
    QVERIFY(m_responder.start());
    AppSettings settings = AppSettings::instance();
    settings.mapsBaseUrl = m_responder.baseUrl();
    // The '&' in the key checks that the key is percent-encoded like the addresses, as %26.
    settings.mapsApiKey = QStringLiteral("secret&key");
    AppSettings::setInstance(settings);
    // Only this path gets the canned matrix, so a request on any other path would not produce the
    // distance below.
    m_responder.answer(QStringLiteral("maps/api/distancematrix/json"), CannedAnswer::json(kDistance12345));

    const DistanceMatrixOutcome outcome = ask(QStringLiteral("2150, rue King Ouest"), QStringLiteral("Magog #3 & co"));
    QCOMPARE(outcome.kind, Kind::Distance);
    QCOMPARE(outcome.kilometres, 12.345);
    QCOMPARE(m_responder.requests.size(), 1);
    const RecordedRequest &request = m_responder.requests.first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.script, QStringLiteral("maps/api/distancematrix/json"));
    // The comma becomes %2C and the '#' and '&' become %23 and %26, so the recorded query keeps
    // four parameters.
    QCOMPARE(request.rawQuery, QByteArray("units=metric&origins=2150%2C+rue+King+Ouest"
                                        "&destinations=Magog+%233+%26+co&key=secret%26key"));
    QVERIFY(request.rawBody.isEmpty());
    // The request is a bodiless GET, so no content-type header is sent.
    QVERIFY(!request.headers.contains("content-type"));
}

void TestDistanceMatrixRequest::keyNeverTravelsInTheClear()
{
    AppSettings settings = AppSettings::instance();
    const AppSettings saved = settings;
    settings.mapsBaseUrl = QStringLiteral("http://maps.example.com");
    settings.mapsApiKey = QStringLiteral("secret");
    AppSettings::setInstance(settings);
    const DistanceMatrixOutcome outcome = ask(QStringLiteral("A"), QStringLiteral("B"));
    AppSettings::setInstance(saved);
    QCOMPARE(outcome.kind, Kind::Failed);
    QCOMPARE(outcome.failure, Failure::NoAnswer);
}

void TestDistanceMatrixRequest::hungRequestEndsByTheTimeOut()
{
    if (!m_responder.port())
        QVERIFY(m_responder.start());
    AppSettings settings = AppSettings::instance();
    const AppSettings saved = settings;
    settings.mapsBaseUrl = m_responder.baseUrl();
    settings.requestTimeoutSeconds = 1;
    AppSettings::setInstance(settings);
    // never.never makes the responder accept the request and never reply, so only the time-out can
    // end it.
    CannedAnswer never;
    never.never = true;
    m_responder.answer(QStringLiteral("maps/api/distancematrix/json"), never);
    const DistanceMatrixOutcome outcome = ask(QStringLiteral("A"), QStringLiteral("B"));
    AppSettings::setInstance(saved);
    QCOMPARE(outcome.kind, Kind::Failed);
    QCOMPARE(outcome.failure, Failure::TimedOut);
}

// Runs the test class under a QCoreApplication, without a GUI; the event loop it provides is what
// the exchange slots spin while waiting.
QTEST_GUILESS_MAIN(TestDistanceMatrixRequest)
#include "tst_distanceMatrixRequest.moc"

/*
 * Tests the service client's pure helpers and its behaviour on the wire. The data-driven slot
 * pairs run tables of inputs through charset decoding, form encoding, status checks, JSON record
 * decoding, text status answers and editor results. The other slots post through
 * ServiceClient::instance() to a ScriptedResponder and check both the ServiceAnswer and what the
 * responder recorded. initTestCase has to run first, because it starts the responder and sets it
 * up as the service that the later slots rely on. Slots that point the client elsewhere save
 * AppSettings and set it back after their exchange, and postAndWait spins the event loop until the
 * callback has run.
 */
#include "platform/appSettings.h"
#include "service/serviceClient.h"
#include "droppingServer.h"
#include "scriptedResponder.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A small record for the decoding rules: two text fields.
struct TestRecord
{
    // Both fields are optional. The recordDecoding rows show that a missing key or a JSON null
    // leaves a field empty, while a number, a boolean or an object makes readTextField fail.
    std::optional<QString> id;
    std::optional<QString> nom;

    // Returns nullopt as soon as either field holds a non-text value. recordListAnswer then fails
    // the whole answer, so one bad row out of two yields no list at all.
    static std::optional<TestRecord> fromJson(const QJsonObject &object)
    {
        TestRecord r;
        // The || short-circuits, so nom is not read once id has failed. A record exists only when
        // both reads succeed.
        if (!readTextField(object, QStringLiteral("id"), r.id)
            || !readTextField(object, QStringLiteral("nom"), r.nom))
            return std::nullopt;
        return r;
    }
};

// Builds an answered ServiceAnswer by hand so the decoding helpers can be tested without a server.
// text comes from decodeBody, so a body that fails to decode leaves it as nullopt.
ServiceAnswer answered(int status, const QByteArray &contentType, const QByteArray &body)
{
    ServiceAnswer a;
    a.answered = true;
    a.status = status;
    a.contentType = contentType;
    a.body = body;
    a.text = decodeBody(contentType, body);
    return a;
}

} // namespace

class TestServiceClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void charset_data();
    void charset();
    void formEncoding_data();
    void formEncoding();
    void statusTest_data();
    void statusTest();
    void recordDecoding_data();
    void recordDecoding();
    void singleRecordById();
    void statusAnswers_data();
    void statusAnswers();
    void editorResult_data();
    void editorResult();
    void bodyReachesResponderInOrder();
    void status500AgainstCaller();
    void noAnswerWhenRefused();
    void saveWithoutAnswer_data();
    void saveWithoutAnswer();
    void hungResponderTimesOut();
    void answerForClosedScreenDoesNothing();
    void insecureAddressIsRefused();
    void requestLeavesOnce_data();
    void requestLeavesOnce();

private:
    // Posts with no context object and waits up to timeoutMs for the callback. On time-out the
    // QTRY check marks the test failed and a default ServiceAnswer is returned.
    ServiceAnswer postAndWait(const QString &script, const FormFields &fields, int timeoutMs = 10000);
    // Shared by every slot. It is started once in initTestCase, and slots call clear() when they
    // count recorded requests.
    ScriptedResponder m_responder;
};

void TestServiceClient::initTestCase()
{
    // start() must succeed before useAsService(). Every later slot that posts to a script name
    // relies on this default setup.
    QVERIFY(m_responder.start());
    m_responder.useAsService();
}

ServiceAnswer TestServiceClient::postAndWait(const QString &script, const FormFields &fields, int timeoutMs)
{
    ServiceAnswer result;
    bool done = false;
    ServiceClient::instance().post(script, fields, nullptr, [&](const ServiceAnswer &a) {
        result = a;
        done = true;
    });
    // A failing QTRY_VERIFY_WITH_TIMEOUT does a bare return. Wrapping it in a lambda keeps that
    // return inside the lambda, so postAndWait, which returns a value, still compiles and returns
    // the default result.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, timeoutMs); }();
    return result;
}

void TestServiceClient::charset_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QString>("text");
    // The UTF-8 bytes for é. The rows expect them to read as é under a UTF-8 charset, and as the
    // two letters Ã and © otherwise.
    const QByteArray e = "\xC3\xA9";
    // With no charset parameter, or with no Content-Type at all, the body is read as Latin-1.
    QTest::newRow("no charset: two Latin-1 letters") << QByteArray("text/html") << e << true << QString::fromUtf8("Ã©");
    QTest::newRow("no content type") << QByteArray() << e << true << QString::fromUtf8("Ã©");
    QTest::newRow("utf-8") << QByteArray("text/html; charset=utf-8") << e << true << QString::fromUtf8("é");
    QTest::newRow("UTF-8 upper case") << QByteArray("text/html; charset=UTF-8") << e << true << QString::fromUtf8("é");
    // The parameter name and value are matched without regard to case, and the quotes and
    // surrounding blanks are stripped before matching.
    QTest::newRow("quoted, blanks around") << QByteArray("text/html ; Charset = \"Utf-8\" ") << e << true << QString::fromUtf8("é");
    QTest::newRow("csutf8") << QByteArray("text/plain;charset=csUTF8") << e << true << QString::fromUtf8("é");
    // The unhyphenated name is not taken as UTF-8, so the body falls back to Latin-1.
    QTest::newRow("utf8 is not a registered name") << QByteArray("text/html; charset=utf8") << e << true << QString::fromUtf8("Ã©");
    // windows-1252 is read as plain Latin-1, so byte 0x80 becomes U+0080.
    QTest::newRow("windows-1252 reads as Latin-1") << QByteArray("text/html; charset=windows-1252") << QByteArray("\x80\xE9") << true << QString::fromUtf8("\u0080é");
    QTest::newRow("iso-8859-1") << QByteArray("text/html; charset=ISO-8859-1") << QByteArray("\xE9") << true << QString::fromUtf8("é");
    QTest::newRow("latin1 alias l1") << QByteArray("text/html; charset=l1") << QByteArray("\xE9") << true << QString::fromUtf8("é");
    // Invalid or cut-off UTF-8 makes decodeBody return nullopt rather than text with replacement
    // characters.
    QTest::newRow("malformed utf-8") << QByteArray("text/html; charset=utf-8") << QByteArray("a\xC3(") << false << QString();
    QTest::newRow("truncated utf-8") << QByteArray("text/html; charset=utf-8") << QByteArray("a\xC3") << false << QString();
    // Under us-ascii, any byte above 127 makes the whole body unreadable.
    QTest::newRow("us-ascii above 127") << QByteArray("text/html; charset=us-ascii") << QByteArray("caf\xE9") << false << QString();
    QTest::newRow("ascii alias plain") << QByteArray("text/html; charset=ANSI_X3.4-1968") << QByteArray("abc") << true << QStringLiteral("abc");
    // An unrecognised charset name falls back to Latin-1, so 0xE9 reads as é.
    QTest::newRow("unknown name") << QByteArray("text/html; charset=koi8-r") << QByteArray("\xE9") << true << QString::fromUtf8("é");
}

void TestServiceClient::charset()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, decodes);
    QFETCH(QString, text);
    // nullopt means the body cannot be read under the declared charset. Only in that case is the
    // text column ignored.
    const std::optional<QString> decoded = decodeBody(contentType, body);
    QCOMPARE(decoded.has_value(), decodes);
    if (decodes)
        QCOMPARE(*decoded, text);
}

void TestServiceClient::formEncoding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");
    // encodeForm escapes everything except letters, digits and -_.~. A '+' becomes %2B, so it is
    // not read back as a blank, and a blank becomes %20 rather than '+'.
    QTest::newRow("plus") << "a+b@x.ca" << QByteArray("a%2Bb%40x.ca");
    QTest::newRow("ampersand, equals, accent") << QString::fromUtf8("p&w=é") << QByteArray("p%26w%3D%C3%A9");
    QTest::newRow("percent") << "100%" << QByteArray("100%25");
    QTest::newRow("blank") << "a b" << QByteArray("a%20b");
    QTest::newRow("unreserved") << "Az09-_.~" << QByteArray("Az09-_.~");
    QTest::newRow("line break and tilde") << "a\nb~" << QByteArray("a%0Ab~");
}

void TestServiceClient::formEncoding()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    // A single field k gives the body "k=" followed by the encoded value. The next check decodes
    // that body back, proving the round trip keeps the value unchanged.
    QCOMPARE(encodeForm({{QStringLiteral("k"), value}}), QByteArray("k=") + encoded);
    // And the service reads back exactly the text.
    QCOMPARE(formValue(decodeForm(QByteArray("k=") + encoded), QStringLiteral("k")), value);
}

void TestServiceClient::statusTest_data()
{
    QTest::addColumn<int>("status");
    // StatusCheck::Any decodes the body whatever the status. Require200 accepts only 200, so even
    // 201 is refused.
    QTest::addColumn<bool>("anyAccepts");
    QTest::addColumn<bool>("testedAccepts");
    QTest::newRow("200") << 200 << true << true;
    QTest::newRow("500") << 500 << true << false;
    QTest::newRow("404") << 404 << true << false;
    QTest::newRow("201") << 201 << true << false;
}

void TestServiceClient::statusTest()
{
    QFETCH(int, status);
    QFETCH(bool, anyAccepts);
    QFETCH(bool, testedAccepts);
    // The body "[]" always decodes to an empty list, so the status check is the only thing that
    // can fail here.
    const ServiceAnswer a = answered(status, "text/html; charset=UTF-8", "[]");
    QCOMPARE(recordListAnswer<TestRecord>(a, StatusCheck::Any).has_value(), anyAccepts);
    QCOMPARE(recordListAnswer<TestRecord>(a, StatusCheck::Require200).has_value(), testedAccepts);
    if (!testedAccepts)
        QCOMPARE(answerFailure(a, StatusCheck::Require200), QStringLiteral("Failed to load internet"));
}

void TestServiceClient::recordDecoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("firstNomPresent");
    QTest::newRow("two records") << QByteArray(R"([{"id":"1","nom":"Côté"},{"id":"2","nom":"B"}])") << true << 2 << true;
    QTest::newRow("missing key: absent field") << QByteArray(R"([{"id":"1"}])") << true << 1 << false;
    QTest::newRow("null: absent field") << QByteArray(R"([{"id":"1","nom":null}])") << true << 1 << false;
    QTest::newRow("unknown keys ignored") << QByteArray(R"([{"id":"1","nom":"A","autre":5}])") << true << 1 << true;
    // A number in any row fails the whole list; the bad row is not simply dropped.
    QTest::newRow("number fails the whole answer") << QByteArray(R"([{"id":"1","nom":"A"},{"id":2}])") << false << 0 << false;
    QTest::newRow("boolean fails") << QByteArray(R"([{"id":"1","nom":true}])") << false << 0 << false;
    QTest::newRow("object fails") << QByteArray(R"([{"id":"1","nom":{}}])") << false << 0 << false;
    // An empty array is a success with zero records. firstNomPresent is then never checked.
    QTest::newRow("empty array") << QByteArray("[]") << true << 0 << false;
    QTest::newRow("not an array") << QByteArray(R"({"id":"1"})") << false << 0 << false;
    // Plain text such as an error message is not JSON, so it fails like any other non-array body.
    QTest::newRow("error text") << QByteArray("error: licence") << false << 0 << false;
    QTest::newRow("array of numbers") << QByteArray("[1,2]") << false << 0 << false;
    QTest::newRow("truncated") << QByteArray(R"([{"id":"1")") << false << 0 << false;
}

void TestServiceClient::recordDecoding()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, decodes);
    QFETCH(int, count);
    QFETCH(bool, firstNomPresent);
    const auto records = recordListAnswer<TestRecord>(answered(200, "text/html; charset=UTF-8", body),
                                                      StatusCheck::Require200);
    QCOMPARE(records.has_value(), decodes);
    if (!decodes)
        return;
    QCOMPARE(records->size(), count);
    // Only the first record's nom is inspected; count has already checked the size.
    if (count > 0)
        QCOMPARE(records->first().nom.has_value(), firstNomPresent);
}

void TestServiceClient::singleRecordById()
{
    // singleRecordAnswer returns a nested optional. An empty outer optional means the answer
    // failed; an empty inner one means the answer was an empty list.
    const auto none = singleRecordAnswer<TestRecord>(answered(200, "", "[]"), StatusCheck::Any);
    QVERIFY(none.has_value());   // not a failure
    QVERIFY(!none->has_value()); // but no record
    // With two rows, only the first one is taken, so id is "7".
    const auto one = singleRecordAnswer<TestRecord>(answered(200, "", R"([{"id":"7"},{"id":"8"}])"),
                                                    StatusCheck::Any);
    QVERIFY(one && *one);
    QCOMPARE((*one)->id, std::optional<QString>(QStringLiteral("7")));
    // A body that is not JSON empties the outer optional.
    QVERIFY(!singleRecordAnswer<TestRecord>(answered(200, "", "x"), StatusCheck::Any));
}

void TestServiceClient::statusAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("save");
    QTest::addColumn<bool>("actionFailed");
    QTest::addColumn<bool>("pasteOk");
    QTest::addColumn<bool>("deletionFailed");
    // saveStatus searches for substrings. "succes" anywhere wins, even over "doublon", and text
    // with neither word is Failure.
    QTest::newRow("succes") << "succes~12" << int(SaveStatus::Success) << false << true << false;
    QTest::newRow("doublon") << "doublon de telephone" << int(SaveStatus::Duplicate) << false << false << false;
    QTest::newRow("succes wins over doublon") << "doublon succes" << int(SaveStatus::Success) << false << true << false;
    QTest::newRow("error") << "error: x" << int(SaveStatus::Failure) << true << false << false;
    // actionAnswerFailed matches "error" and deletionAnswerFailed matches "erreur". Neither word
    // contains the other, so each row sets at most one of the two flags.
    QTest::newRow("erreur") << "erreur SQL" << int(SaveStatus::Failure) << false << false << true;
    QTest::newRow("error inside a word") << "noerrorhere" << int(SaveStatus::Failure) << true << false << false;
    // Matching is case-sensitive, so "ERROR" and "Succes" match none of the lowercase words and
    // the save counts as Failure.
    QTest::newRow("case matters") << "ERROR Succes" << int(SaveStatus::Failure) << false << false << false;
    QTest::newRow("empty") << "" << int(SaveStatus::Failure) << false << false << false;
}

void TestServiceClient::statusAnswers()
{
    QFETCH(QString, text);
    QFETCH(int, save);
    QFETCH(bool, actionFailed);
    QFETCH(bool, pasteOk);
    QFETCH(bool, deletionFailed);
    QCOMPARE(int(saveStatus(text)), save);
    QCOMPARE(actionAnswerFailed(text), actionFailed);
    QCOMPARE(pasteAnswerSucceeded(text), pasteOk);
    QCOMPARE(deletionAnswerFailed(text), deletionFailed);
    // saveFailureToast joins the prefix and the detail with no separator between them.
    QCOMPARE(saveFailureToast(QStringLiteral("boom")), QStringLiteral("Erreur de sauvegardeboom"));
}

void TestServiceClient::editorResult_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("hasResult");
    QTest::addColumn<bool>("isSaved");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("saved") << "saved" << true << true << QStringList{"saved"};
    // The result is split on '~' and each piece is trimmed, including the final newline. isSaved
    // needs the exact text "saved", so this row is not saved.
    QTest::newRow("saved~ fields trimmed") << "saved~succes~ 12 ~2024-03-10 ~ 55~3\n" << true << false
                                           << QStringList{"saved", "succes", "12", "2024-03-10", "55", "3"};
    QTest::newRow("cancel") << "cancel" << true << false << QStringList();
    QTest::newRow("nothing") << "" << false << false << QStringList();
    // editorResultIsSaved compares the whole string, so a trailing blank fails it. The split field
    // is still trimmed to "saved".
    QTest::newRow("saved with blank is not equal") << "saved " << true << false << QStringList{"saved"};
}

void TestServiceClient::editorResult()
{
    QFETCH(QString, result);
    QFETCH(bool, hasResult);
    QFETCH(bool, isSaved);
    QFETCH(QStringList, fields);
    // hasResult false passes nullopt, which is a different input from an empty string.
    const std::optional<QString> r = hasResult ? std::optional<QString>(result) : std::nullopt;
    QCOMPARE(editorResultIsSaved(r), isSaved);
    const auto split = editorResultSavedFields(r);
    // An empty expected list means editorResultSavedFields must return nullopt; the "cancel" and
    // absent-result rows show this.
    QCOMPARE(split.has_value(), !fields.isEmpty());
    if (split)
        QCOMPARE(*split, fields);
}

void TestServiceClient::bodyReachesResponderInOrder()
{
    // Drops earlier recordings, so requests.size() counts only this post.
    m_responder.clear();
    m_responder.answer(QStringLiteral("echo.php"), CannedAnswer::text("ok"));
    // The values contain +, @, &, =, % and é. These must be escaped by the form encoding, and they
    // must reach the responder intact and in the order given.
    const ServiceAnswer a = postAndWait(QStringLiteral("echo.php"),
                                        {{QStringLiteral("license"), QStringLiteral("k")},
                                         {QStringLiteral("username"), QStringLiteral("a+b@x.ca")},
                                         {QStringLiteral("password"), QString::fromUtf8("p&w=é")},
                                         {QStringLiteral("taux"), QStringLiteral("100%")}});
    QVERIFY(a.isStatusOk());
    QCOMPARE(a.text, std::optional<QString>(QStringLiteral("ok")));
    QCOMPARE(m_responder.requests.size(), 1);
    const RecordedRequest &r = m_responder.requests.first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.fieldNames(), (QStringList{"license", "username", "password", "taux"}));
    QCOMPARE(r.field(QStringLiteral("username")), QStringLiteral("a+b@x.ca"));
    QCOMPARE(r.field(QStringLiteral("password")), QString::fromUtf8("p&w=é"));
    QCOMPARE(r.field(QStringLiteral("taux")), QStringLiteral("100%"));
    QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    // The raw body has no literal '+', which shows that the '+' in the user name was escaped and
    // that no blank was encoded as '+'.
    QVERIFY(!r.rawBody.contains('+'));
}

void TestServiceClient::status500AgainstCaller()
{
    // The body decodes fine; only the 500 status marks this answer.
    m_responder.answer(QStringLiteral("list.php"), CannedAnswer::json(R"([{"id":"1"}])", 500));
    const ServiceAnswer a = postAndWait(QStringLiteral("list.php"), {});
    QVERIFY(a.answered);
    QCOMPARE(a.status, 500);
    // Any decodes the single record despite the 500, while Require200 rejects the same answer.
    QCOMPARE(recordListAnswer<TestRecord>(a, StatusCheck::Any)->size(), 1);
    QVERIFY(!recordListAnswer<TestRecord>(a, StatusCheck::Require200));
}

void TestServiceClient::noAnswerWhenRefused()
{
    // Listening on port 0 picks a free port. Closing it right away leaves a local port where
    // connections are refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close(); // nobody listens there now
    // AppSettings is copied by value, and setInstance replaces the process-wide settings. The
    // saved copy is put back right after the exchange, so later slots use the responder again.
    AppSettings saved = AppSettings::instance();
    AppSettings s = saved;
    s.serviceBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    AppSettings::setInstance(s);
    const ServiceAnswer a = postAndWait(QStringLiteral("x.php"), {});
    AppSettings::setInstance(saved);
    QVERIFY(!a.answered);
    // An answer that never arrived reports "no answer", and plainTextAnswer gives nothing for it.
    QCOMPARE(answerFailure(a, StatusCheck::Any), QStringLiteral("no answer"));
    QVERIFY(!plainTextAnswer(a, StatusCheck::Any));
}

void TestServiceClient::saveWithoutAnswer_data()
{
    // How the exchange ends: "refused", "cut" (the responder closes the
    // connection once it has read the request), "hung" (the time-out ends the wait),
    // "unreadable" (an answer whose body does not decode).
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("outcomeUnknown");
    QTest::addColumn<QString>("text");
    const QString unknown = QString::fromUtf8(kSaveOutcomeUnknownText);
    const QString noAnswer = QString::fromUtf8(kNoAnswerText);
    // A refused connection means the request never left, so the outcome is known: nothing arrived.
    QTest::newRow("connection refused") << "refused" << false << noAnswer;
    QTest::newRow("cut after the request") << "cut" << true << unknown;
    QTest::newRow("timed out") << "hung" << true << unknown;
    QTest::newRow("answer that cannot be read") << "unreadable" << true << unknown;
    // A status other than 200 is not the service's answer: a gateway's 502 or
    // 504 comes in front of a service that may have stored the write.
    for (const int status : {500, 502, 503, 504})
        QTest::newRow(qPrintable(QStringLiteral("status %1").arg(status)))
            << QString::number(status) << true << QString::fromUtf8(kSaveStatusUnknownText).arg(status);
}

void TestServiceClient::saveWithoutAnswer()
{
    QFETCH(QString, ending);
    QFETCH(bool, outcomeUnknown);
    QFETCH(QString, text);
    const AppSettings saved = AppSettings::instance();
    QTcpServer probe;
    if (ending == QLatin1String("refused")) {
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close(); // nobody listens there now
        AppSettings s = saved;
        s.serviceBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        AppSettings::setInstance(s);
    } else {
        m_responder.useAsService(1);
    }
    bool isStatus = false;
    // toInt succeeds only for the status rows, which then get an "erreur" text with that status.
    // The other endings get withoutReadableAnswer, named by the ending.
    const int status = ending.toInt(&isStatus);
    m_responder.answer(QStringLiteral("save.php"), isStatus ? CannedAnswer::text("erreur", status)
                                                            : CannedAnswer::withoutReadableAnswer(ending));
    // Clearing after setting the answer lets requestsFor below see only this post.
    m_responder.clear();
    // The wait is longer than the default 10 s, so the hung row ends through the client's own
    // time-out, before this wait gives up.
    const ServiceAnswer a = postAndWait(QStringLiteral("save.php"), {{QStringLiteral("license"), QStringLiteral("k")}},
                                        15000);
    // Settings and responder mode are restored before any check, so a failing check cannot leave
    // them changed for the next row.
    AppSettings::setInstance(saved);
    m_responder.useAsService();
    // For a cut or a hang, the request must have reached the responder. That is why the outcome
    // counts as unknown rather than not arrived.
    if (ending == QLatin1String("cut") || ending == QLatin1String("hung"))
        QVERIFY(!m_responder.requestsFor(QStringLiteral("save.php")).isEmpty()); // it arrived
    if (!isStatus)
        QVERIFY(!plainTextAnswer(a, StatusCheck::Any));
    // Only the refused row is NotArrived. Every other ending counts as Unknown, including a
    // non-200 status whose body is readable.
    QCOMPARE(writeOutcome(a), outcomeUnknown ? WriteOutcome::Unknown : WriteOutcome::NotArrived);
    QCOMPARE(saveOutcomeUnknown(a), outcomeUnknown);
    QCOMPARE(saveWithoutAnswerText(a), text);
}

void TestServiceClient::hungResponderTimesOut()
{
    m_responder.useAsService(1);
    CannedAnswer never;
    never.never = true;
    m_responder.answer(QStringLiteral("hang.php"), never);
    // The never flag keeps the responder from replying, so only the client's time-out can end the
    // exchange.
    const ServiceAnswer a = postAndWait(QStringLiteral("hang.php"), {}, 15000);
    m_responder.useAsService();
    QVERIFY(!a.answered);
    // timedOut tells the client giving up apart from a refused or cut connection.
    QVERIFY(a.timedOut);
    QVERIFY(!plainTextAnswer(a, StatusCheck::Any));
}

void TestServiceClient::answerForClosedScreenDoesNothing()
{
    m_responder.clear();
    CannedAnswer slow = CannedAnswer::text("late");
    slow.delayMs = 300;
    m_responder.answer(QStringLiteral("slow.php"), slow);
    // A plain QObject is passed as the callback's context. Deleting it must stop the callback from
    // running when the answer arrives.
    auto *screen = new QObject;
    bool ran = false;
    ServiceClient::instance().post(QStringLiteral("slow.php"), {{QStringLiteral("license"), QStringLiteral("k")}},
                                   screen, [&](const ServiceAnswer &) { ran = true; });
    // Waiting until the request is out means the deletion happens while the delayed answer (300
    // ms) is still pending.
    QVERIFY(m_responder.waitForRequests(1)); // the request went out...
    delete screen;                           // ...and its screen closed before the answer
    // The answer is processed only after this wait, so the !ran check that follows proves the
    // callback was dropped, not merely late.
    QVERIFY(serviceRequestsSettle()); // the answer has arrived
    QVERIFY(!ran);
    // Deleting the context stops only the callback; the single request still reached the
    // responder.
    QCOMPARE(m_responder.requests.size(), 1); // the request itself was not cancelled
}

void TestServiceClient::insecureAddressIsRefused()
{
    AppSettings saved = AppSettings::instance();
    AppSettings s = saved;
    s.serviceBaseUrl = QStringLiteral("http://service.example.ca/");
    AppSettings::setInstance(s);
    const ServiceAnswer a = postAndWait(QStringLiteral("x.php"), {});
    AppSettings::setInstance(saved);
    QVERIFY(!a.answered);
}

void TestServiceClient::requestLeavesOnce_data()
{
    // How the request goes ("save": a post; "load": a large answer's post of a
    // script that is no read; "read": a post of a "get…" script, "search": of a
    // "search…" one; "get": an outside service's GET) and how many good answers
    // its connection served before (0: a fresh connection; 1 and 2: one kept
    // alive and reused).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answeredBefore");
    // Five kinds times three counts give fifteen rows.
    for (const char *kind : {"save", "load", "read", "search", "get"}) {
        for (int before : {0, 1, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 answered before").arg(kind).arg(before)))
                << QString::fromLatin1(kind) << before;
    }
}

void TestServiceClient::requestLeavesOnce()
{
    QFETCH(QString, kind);
    QFETCH(int, answeredBefore);
    // DroppingServer closes the connection on the request that follows answeredBefore good
    // answers, and it counts request lines and connections.
    DroppingServer server;
    QVERIFY(server.start());
    server.setAnsweredBeforeDrop(answeredBefore);
    const AppSettings saved = AppSettings::instance();
    AppSettings s = saved;
    s.serviceBaseUrl = server.baseUrl();
    AppSettings::setInstance(s);
    // Sends one request of the row's kind and waits up to 10 s. It returns nullopt if no callback
    // ran in that time.
    const auto call = [&] {
        std::optional<ServiceAnswer> result;
        const auto done = [&](const ServiceAnswer &a) { result = a; };
        const FormFields fields{{QStringLiteral("license"), QStringLiteral("k")},
                                {QStringLiteral("idCaseHoraire"), QStringLiteral("0")}};
        if (kind == QLatin1String("save"))
            ServiceClient::instance().post(QStringLiteral("save.php"), fields, nullptr, done);
        else if (kind == QLatin1String("load"))
            ServiceClient::instance().postUndecoded(QStringLiteral("load.php"), fields, nullptr, done);
        else if (kind == QLatin1String("read"))
            ServiceClient::instance().postUndecoded(QStringLiteral("getCaseHoraireById.php"), fields, nullptr, done);
        else if (kind == QLatin1String("search"))
            ServiceClient::instance().post(QStringLiteral("searchClient.php"), fields, nullptr, done);
        else
            ServiceClient::instance().get(QUrl(server.baseUrl() + QStringLiteral("maps.json")), nullptr, done);
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 10000);
        return result;
    };
    // Each of these answered calls leaves the kept-alive connection with one more served answer
    // before the dropped request.
    for (int i = 0; i < answeredBefore; ++i) {
        const std::optional<ServiceAnswer> good = call();
        QVERIFY(good && good->isStatusOk());
    }
    const std::optional<ServiceAnswer> answer = call();
    AppSettings::setInstance(saved);
    QVERIFY(answer);
    const ServiceAnswer &dropped = *answer;

    // A read is sent once more on a fresh connection, so the server sees answeredBefore + 2
    // request lines over two connections.
    const bool read = kind == QLatin1String("read") || kind == QLatin1String("search") || kind == QLatin1String("get");
    if (read) {
        // A read goes once more, on a fresh connection, and only once: there
        // it is answered, unless that connection drops it too.
        QCOMPARE(server.requestLines.size(), answeredBefore + 2);
        QCOMPARE(server.connections, 2);
        // After earlier answers, the retry on the new connection is answered. With answeredBefore
        // 0, the new connection also drops its first request, so no answer comes back.
        QCOMPARE(dropped.isStatusOk(), answeredBefore > 0);
        if (answeredBefore == 0)
            QVERIFY(!dropped.answered);
        return;
    }
    // The dropped write reached the service once, and only once; the
    // exchange ended without an answer, its outcome unknown.
    QCOMPARE(server.requestLines.size(), answeredBefore + 1);
    if (answeredBefore > 0)
        QCOMPARE(server.connections, 1); // the connection was kept and reused
    QVERIFY(!dropped.answered);
    QVERIFY(!dropped.timedOut);
    QVERIFY(dropped.mayHaveArrived);
    QVERIFY(saveOutcomeUnknown(dropped));
    QCOMPARE(saveWithoutAnswerText(dropped), QString::fromUtf8(kSaveOutcomeUnknownText));
}

QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_serviceClient.moc"

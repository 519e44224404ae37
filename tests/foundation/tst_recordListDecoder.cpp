// The fast reader of record lists against the plain one: the same records or
// the same failure for every answer of a table of well-formed and malformed
// answers (and the charsets of the exchange), and the same records and
// calendar entries for a year of appointments.
#include "calendar/calendarEntries.h"
#include "foundation/casehoraire.h"
#include "foundation/formCodec.h"
#include "foundation/recordListDecoder.h"
#include "foundation/serviceClient.h"
#include "foundation/statutInfo.h"
#include "platform/localTimeZone.h"
#include "yearOfAppointments.h"

#include <QTest>

namespace {

// Builds a 200 answer, with the text decoded from the body under the given content type's charset,
// so each row reaches both readers as the exchange would hand it over; when the charset cannot
// read the body, both readers are expected to fail, as the charset rows at the end of the table
// show.
ServiceAnswer answerOf(const QByteArray &body, const QByteArray &contentType = "text/html; charset=UTF-8")
{
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.contentType = contentType;
    answer.body = body;
    answer.text = decodeBody(contentType, body);
    return answer;
}

// Keeps only the backgrounds, in order, so comparing two results checks the count, order and
// colour of the single entries and nothing else of them.
QList<QColor> coloursOf(const QList<CalendarCaseHoraire> &entries)
{
    QList<QColor> colours;
    for (const CalendarCaseHoraire &entry : entries)
        colours.append(entry.background);
    return colours;
}

// The entries compared by what the calendar shows and acts on.
void compareEntries(const QList<CalendarCaseHoraire> &fast, const QList<CalendarCaseHoraire> &plain)
{
    // Sizes first, so that plain[i] stays in range below.
    QCOMPARE(fast.size(), plain.size());
    for (qsizetype i = 0; i < fast.size(); ++i) {
        QCOMPARE(fast[i].eventName, plain[i].eventName);
        QCOMPARE(fast[i].from, plain[i].from);
        QCOMPARE(fast[i].to, plain[i].to);
        QCOMPARE(fast[i].background, plain[i].background);
        QCOMPARE(fast[i].isAllDay, plain[i].isAllDay);
        QCOMPARE(fast[i].idCaseHoraire, plain[i].idCaseHoraire);
        QCOMPARE(fast[i].typeCase, plain[i].typeCase);
        // Presence must match before the dereference: once both flags are equal, plain's record is
        // set whenever fast's is.
        QCOMPARE(bool(fast[i].caseHoraire), bool(plain[i].caseHoraire));
        if (fast[i].caseHoraire)
            QVERIFY(*fast[i].caseHoraire == *plain[i].caseHoraire);
    }
}

} // namespace

class TestRecordListDecoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the test functions, so every from and to compared below is computed under
    // the zone it pins.
    void initTestCase() { pinSystemTimeZone(); }
    void sameOutcome_data();
    void sameOutcome();
    void statusAnswers_data();
    void statusAnswers();
    void yearOfAppointments();
};

// Each row holds a body, its content type and whether both readers must decode it; a row passes
// only when the plain reader, the fast reader and the fast parser alone all agree.
void TestRecordListDecoder::sameOutcome_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("decodes");

    const QByteArray utf8 = "text/html; charset=UTF-8";
    const QByteArray latin1 = "text/html";
    const QByteArray ascii = "text/html; charset=us-ascii";
    QTest::newRow("empty array") << QByteArray("[]") << utf8 << true;
    QTest::newRow("blanks around") << QByteArray(" \n\t[ ]\r\n") << utf8 << true;
    QTest::newRow("three records") << QByteArray(R"([{"note":"a"},{"note":"b"},{"note":"c"}])") << utf8 << true;
    // The text holds },{" as characters, so a cut at a brace that ignores quotes would split a
    // record in the middle of a text.
    QTest::newRow("a cut inside a text") << QByteArray(R"([{"note":"a},{"},{"note":"},{\"b"},{"note":"c"}])")
                                         << utf8 << true;
    // The same },{ appears inside a nested value, so a cut must also follow depth and not only
    // quotes.
    QTest::newRow("a cut inside a value") << QByteArray(R"([{"autre":[{"a":"b"},{"c":"d"}],"note":"x"},{"note":"y"}])")
                                          << utf8 << true;
    // The first record is good, but the second fails, so the whole list must fail even when the
    // parts are read one by one.
    QTest::newRow("a cut before a broken part") << QByteArray(R"([{"note":"a"},{"note":5},{"note":"c"}])") << utf8
                                                << false;
    QTest::newRow("two records") << QByteArray(R"([{"idCaseHoraire":"1","typeCase":"1"},{"idCaseHoraire":"2"}])")
                                 << utf8 << true;
    QTest::newRow("null is absent") << QByteArray(R"([{"idCaseHoraire":null,"note":"x"}])") << utf8 << true;
    QTest::newRow("empty text") << QByteArray(R"([{"idCaseHoraire":""}])") << utf8 << true;
    QTest::newRow("unknown keys of any value")
        << QByteArray(R"([{"autre":5,"liste":[1,{"a":null}],"oui":true,"non":false,"rien":null,"idCaseHoraire":"7"}])")
        << utf8 << true;
    QTest::newRow("escapes") << QByteArray(R"([{"nomClient":"C\u00f4t\u00e9 \"B\" \/ \\ \n\t\ud83d\ude00"}])")
                             << utf8 << true;
    QTest::newRow("accents in UTF-8") << QByteArray("[{\"nomClient\":\"Côté\"}]") << utf8 << true;
    QTest::newRow("accents in Latin-1") << QByteArray("[{\"nomClient\":\"C\xF4t\xE9\"}]") << latin1 << true;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[{\"nomClient\":\"x\"}]") << utf8 << true;
    QTest::newRow("escaped key") << QByteArray(R"([{"nomClie\u006et":"x"}])") << utf8 << true;
    // The last value of a repeated key decides: a number followed by a text decodes, a text
    // followed by a number fails, because only the final value is held to the field's type.
    QTest::newRow("key twice, last text wins") << QByteArray(R"([{"note":"a","note":"b"}])") << utf8 << true;
    QTest::newRow("key twice, last null wins") << QByteArray(R"([{"note":"a","note":null}])") << utf8 << true;
    QTest::newRow("key twice, a number then a text") << QByteArray(R"([{"note":5,"note":"b"}])") << utf8 << true;
    QTest::newRow("key twice, a text then a number") << QByteArray(R"([{"note":"a","note":5}])") << utf8 << false;
    QTest::newRow("NUL escaped") << QByteArray(R"([{"note":"a\u0000b"}])") << utf8 << true;
    QTest::newRow("lone surrogate") << QByteArray(R"([{"note":"\ud800"}])") << utf8 << true;
    QTest::newRow("unknown escape") << QByteArray(R"([{"note":"\x"}])") << utf8 << true;
    QTest::newRow("tab inside a text") << QByteArray("[{\"note\":\"a\tb\"}]") << utf8 << true;
    QTest::newRow("unusual numbers under an unknown key") << QByteArray(R"([{"n":[1.,.5,1e5,-0,12345678901234567890]}])")
                                                         << utf8 << true;

    // A known field that holds anything but a text or null fails the whole list, not just that
    // record.
    QTest::newRow("a number in a field") << QByteArray(R"([{"idCaseHoraire":5}])") << utf8 << false;
    QTest::newRow("true in a field") << QByteArray(R"([{"idCaseHoraire":true}])") << utf8 << false;
    QTest::newRow("an array in a field") << QByteArray(R"([{"idCaseHoraire":["1"]}])") << utf8 << false;
    QTest::newRow("an object in a field") << QByteArray(R"([{"idCaseHoraire":{}}])") << utf8 << false;
    QTest::newRow("not an array") << QByteArray(R"({"idCaseHoraire":"1"})") << utf8 << false;
    QTest::newRow("a text") << QByteArray("erreur") << utf8 << false;
    QTest::newRow("nothing") << QByteArray("") << utf8 << false;
    QTest::newRow("an array of texts") << QByteArray(R"(["1"])") << utf8 << false;
    QTest::newRow("an array holding null") << QByteArray(R"([null])") << utf8 << false;
    QTest::newRow("a nested array") << QByteArray(R"([[]])") << utf8 << false;
    QTest::newRow("trailing comma") << QByteArray(R"([{"note":"a"},])") << utf8 << false;
    QTest::newRow("comma in the object") << QByteArray(R"([{"note":"a",}])") << utf8 << false;
    QTest::newRow("missing comma") << QByteArray(R"([{"note":"a"} {"note":"b"}])") << utf8 << false;
    QTest::newRow("missing colon") << QByteArray(R"([{"note" "a"}])") << utf8 << false;
    QTest::newRow("unclosed") << QByteArray(R"([{"note":"a"})") << utf8 << false;
    QTest::newRow("unclosed text") << QByteArray(R"([{"note":"a}])") << utf8 << false;
    QTest::newRow("bytes after the array") << QByteArray(R"([] x)") << utf8 << false;
    QTest::newRow("two arrays") << QByteArray(R"([][])") << utf8 << false;
    QTest::newRow("short escape") << QByteArray(R"([{"note":"\u12"}])") << utf8 << false;
    QTest::newRow("nul for null") << QByteArray(R"([{"note":nul}])") << utf8 << false;
    // Values under unknown keys are still parsed in full: a bad literal, a leading zero or a
    // number out of range (1e400) fails the list.
    QTest::newRow("bad literal under an unknown key") << QByteArray(R"([{"autre":truex}])") << utf8 << false;
    QTest::newRow("bad number under an unknown key") << QByteArray(R"([{"autre":01}])") << utf8 << false;
    QTest::newRow("huge number under an unknown key") << QByteArray(R"([{"autre":1e400}])") << utf8 << false;
    // The 1e400 fails even though a text later replaces it, so a value is rejected where it
    // stands, before the last-wins rule applies.
    QTest::newRow("a number then a huge one") << QByteArray(R"([{"note":1e400,"note":"b"}])") << utf8 << false;
    QTest::newRow("bad escape under an unknown key") << QByteArray(R"([{"autre":"\u12"}])") << utf8 << false;
    QTest::newRow("unquoted key") << QByteArray(R"([{note:"a"}])") << utf8 << false;
    QTest::newRow("single quotes") << QByteArray(R"([{'note':'a'}])") << utf8 << false;
    // 1100 levels fail while 500 pass, so both readers must place their depth limit at the same
    // point between the two.
    QTest::newRow("too deep under an unknown key")
        << (QByteArray(R"([{"autre":)") + QByteArray(1100, '[') + QByteArray(1100, ']') + "}]") << utf8 << false;
    QTest::newRow("deep under an unknown key")
        << (QByteArray(R"([{"autre":)") + QByteArray(500, '[') + QByteArray(500, ']') + "}]") << utf8 << true;
    // A lone \xE9 is not valid UTF-8, so it must fail when the answer declares UTF-8; under
    // us-ascii any byte beyond ASCII fails as well.
    QTest::newRow("not UTF-8 as UTF-8") << QByteArray("[{\"note\":\"\xE9\"}]") << utf8 << false;
    QTest::newRow("beyond ASCII as ASCII") << QByteArray("[{\"note\":\"\xE9\"}]") << ascii << false;
    QTest::newRow("ASCII") << QByteArray(R"([{"note":"a"}])") << ascii << true;
}

void TestRecordListDecoder::sameOutcome()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, decodes);
    const ServiceAnswer answer = answerOf(body, contentType);
    // StatusCheck::Any leaves the body alone to decide, since answerOf always sets 200.
    const std::optional<QList<CaseHoraire>> plain = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    const std::optional<QList<CaseHoraire>> fast = fastRecordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    QCOMPARE(plain.has_value(), decodes);
    QCOMPARE(fast.has_value(), decodes);
    // Dereferencing happens only when both are expected to hold records.
    if (decodes)
        QVERIFY(*fast == *plain);
    // What the fast parser decides alone, it decides as the plain reader.
    if (const std::optional<QByteArray> utf8 = RecordListDecoder::answerUtf8(answer)) {
        if (const std::optional<QList<CaseHoraire>> alone = fastRecordList<CaseHoraire>(*utf8)) {
            QVERIFY(decodes);
            QVERIFY(*alone == *plain);
        }
        // Cut into parts wherever one object ends and the next begins.
        if (const std::optional<QList<CaseHoraire>> inParts = fastRecordList<CaseHoraire>(*utf8, 1)) {
            QVERIFY(decodes);
            QVERIFY(*inParts == *plain);
        }
    }
}

// Status matters only under Require200; an answer that never came fails even under Any.
void TestRecordListDecoder::statusAnswers_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("status");
    QTest::addColumn<StatusCheck>("check");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("200, any") << true << 200 << StatusCheck::Any << true;
    QTest::newRow("500, any") << true << 500 << StatusCheck::Any << true;
    QTest::newRow("500, 200 required") << true << 500 << StatusCheck::Require200 << false;
    QTest::newRow("no answer") << false << 0 << StatusCheck::Any << false;
}

void TestRecordListDecoder::statusAnswers()
{
    QFETCH(bool, answered);
    QFETCH(int, status);
    QFETCH(StatusCheck, check);
    QFETCH(bool, decodes);
    // The body is valid, so only answered, status and the check decide the outcome.
    ServiceAnswer answer = answerOf(R"([{"idStatut":"1","couleur":"#2196F3"}])");
    answer.answered = answered;
    answer.status = status;
    QCOMPARE(recordListAnswer<StatutInfo>(answer, check).has_value(), decodes);
    QCOMPARE(fastRecordListAnswer<StatutInfo>(answer, check).has_value(), decodes);
}

void TestRecordListDecoder::yearOfAppointments()
{
    const YearOfAppointments::Year year = YearOfAppointments::write();
    const ServiceAnswer answer = answerOf(year.json);
    const std::optional<QList<CaseHoraire>> plain = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    QVERIFY(plain);
    // Every record the generator wrote comes back from the plain reader.
    QCOMPARE(plain->size(), year.records);
    // Decided by the fast parser alone, in parts and in one.
    const std::optional<QList<QList<CaseHoraire>>> parts =
        fastRecordParts<CaseHoraire>(*RecordListDecoder::answerUtf8(answer));
    QVERIFY(parts);
    // More than four parts shows that the fast parser really split this answer, so the path that
    // reads it in parts is exercised.
    QVERIFY(parts->size() > 4);
    const std::optional<QList<CaseHoraire>> fast = fastRecordList<CaseHoraire>(*RecordListDecoder::answerUtf8(answer));
    QVERIFY(fast);
    QVERIFY(*fast == *plain);
    const std::optional<QList<CaseHoraire>> whole =
        fastRecordList<CaseHoraire>(*RecordListDecoder::answerUtf8(answer), year.json.size());
    QVERIFY(whole);
    QVERIFY(*whole == *plain);

    const CalendarEntryRules rules = YearOfAppointments::weekOfAllGroomers();
    const CalendarConversion fromPlain =
        convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(*plain), rules);
    const CalendarConversion fromFast =
        convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(*fast), rules);
    // The week rules of all groomers give one column per groomer.
    QCOMPARE(fromFast.columns.size(), qsizetype(YearOfAppointments::kGroomers));
    QCOMPARE(fromFast.columns.size(), fromPlain.columns.size());
    qsizetype entries = 0;
    for (qsizetype c = 0; c < fromFast.columns.size(); ++c) {
        compareEntries(fromFast.columns[c], fromPlain.columns[c]);
        entries += fromFast.columns[c].size();
    }
    // Over 25000 entries shows that the comparison covered the whole year and not an empty or
    // truncated conversion.
    QVERIFY(entries > 25000);
    QCOMPARE(fromFast.skipped, fromPlain.skipped);
    QCOMPARE(coloursOf(fromFast.single), coloursOf(fromPlain.single));
    // The loader's way: the answer read in parts and converted part after part.
    const std::optional<CalendarConversion> fromAnswer = convertCaseHoraireAnswer(answer, rules);
    QVERIFY(fromAnswer);
    QCOMPARE(fromAnswer->columns.size(), fromPlain.columns.size());
    for (qsizetype c = 0; c < fromAnswer->columns.size(); ++c)
        compareEntries(fromAnswer->columns[c], fromPlain.columns[c]);
    QCOMPARE(fromAnswer->skipped, fromPlain.skipped);
    QCOMPARE(fromAnswer->lastIdCaseHoraire, fromPlain.lastIdCaseHoraire);
}

QTEST_GUILESS_MAIN(TestRecordListDecoder)
#include "tst_recordListDecoder.moc"

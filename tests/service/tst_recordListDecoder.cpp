// The fast reader of record lists against the plain one: the same records or
// the same failure for every answer of a table of well-formed and malformed
// answers (and the charsets of the exchange), the same characters of keys and
// texts where a parser could drop or change some (byte-order marks, lone
// surrogates, NUL, non-characters, malformed UTF-8, repeated keys), and the
// same records and calendar entries for a year of appointments.
#include "calendar/calendarEntries.h"
#include "platform/localTimeZone.h"
#include "records/casehoraire.h"
#include "records/statutInfo.h"
#include "service/formCodec.h"
#include "service/recordListDecoder.h"
#include "service/serviceClient.h"
#include "yearOfAppointments.h"

#include <QTest>

namespace {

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
    // The size is compared first; on a mismatch QCOMPARE returns from this helper, so the loop
    // below never indexes past the shorter list.
    QCOMPARE(fast.size(), plain.size());
    for (qsizetype i = 0; i < fast.size(); ++i) {
        QCOMPARE(fast[i].eventName, plain[i].eventName);
        QCOMPARE(fast[i].from, plain[i].from);
        QCOMPARE(fast[i].to, plain[i].to);
        QCOMPARE(fast[i].background, plain[i].background);
        QCOMPARE(fast[i].isAllDay, plain[i].isAllDay);
        QCOMPARE(fast[i].idCaseHoraire, plain[i].idCaseHoraire);
        QCOMPARE(fast[i].typeCase, plain[i].typeCase);
        // Whether each entry has a record is compared first. The record is dereferenced only when
        // the fast one has it, and by then the plain one has it too.
        QCOMPARE(bool(fast[i].caseHoraire), bool(plain[i].caseHoraire));
        if (fast[i].caseHoraire)
            QVERIFY(*fast[i].caseHoraire == *plain[i].caseHoraire);
    }
}

// Both readers' outcome for the answer, `decodes` or not, the same records
// (into `records`) or the same failure. What the fast parser decides alone,
// in one part or in parts, it decides as the plain reader.
void compareReaders(const ServiceAnswer &answer, bool decodes, QList<CaseHoraire> &records)
{
    // Both readers run with StatusCheck::Any, so the status plays no part here; statusAnswers
    // covers the status.
    const std::optional<QList<CaseHoraire>> plain = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    const std::optional<QList<CaseHoraire>> fast = fastRecordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    // Each reader is checked against the expected outcome of the row, not only against the other,
    // so two readers that failed alike on a good answer would still be caught.
    QCOMPARE(plain.has_value(), decodes);
    QCOMPARE(fast.has_value(), decodes);
    if (decodes) {
        QVERIFY(*fast == *plain);
        // The plain reader's list is handed back for keptCharacters to inspect; when the row must
        // not decode, `records` is left as the caller gave it.
        records = *plain;
    }
    // The fast parser called directly may decline by returning nothing, and that is accepted in
    // any row. Only a list it does return must match: it must come from a decoding row and equal
    // the plain list.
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

// The field of `record` under the JSON key `key`.
RecordText fieldOf(const CaseHoraire &record, const QString &key)
{
    // A linear search over the record's field table; `field.member` is a pointer to member applied
    // to the record. A key missing from the table stops the whole run through qFatal, rather than
    // comparing against an empty text.
    for (const RecordField<CaseHoraire> &field : CaseHoraire::fields()) {
        if (field.key == key)
            return record.*field.member;
    }
    qFatal("no field %s", qPrintable(key));
}

} // namespace

// QtTest runs each private slot as a test function. It feeds each test the rows of the slot of the
// same name ending in `_data`, one run per row.
class TestRecordListDecoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls initTestCase once, before the first test function, so the zone is pinned before
    // yearOfAppointments converts times into calendar entries.
    void initTestCase() { pinSystemTimeZone(); }
    void sameOutcome_data();
    void sameOutcome();
    void keptCharacters_data();
    void keptCharacters();
    void statusAnswers_data();
    void statusAnswers();
    void yearOfAppointments();
};

// The rows pair a body and its content type with whether both readers must decode it. The first
// group decodes and the second fails, and each row names the case it tries.
void TestRecordListDecoder::sameOutcome_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("decodes");

    // The three charsets of the exchange. As the rows below expect, a content type with no charset
    // reads the body as Latin-1.
    const QByteArray utf8 = "text/html; charset=UTF-8";
    const QByteArray latin1 = "text/html";
    const QByteArray ascii = "text/html; charset=us-ascii";
    QTest::newRow("empty array") << QByteArray("[]") << utf8 << true;
    QTest::newRow("blanks around") << QByteArray(" \n\t[ ]\r\n") << utf8 << true;
    QTest::newRow("three records") << QByteArray(R"([{"note":"a"},{"note":"b"},{"note":"c"}])") << utf8 << true;
    // The texts hold `},{` and `{\"`, so a cutter that split on those bytes without following
    // quotes and escapes would cut inside a text.
    QTest::newRow("a cut inside a text") << QByteArray(R"([{"note":"a},{"},{"note":"},{\"b"},{"note":"c"}])")
                                         << utf8 << true;
    // The `},{` here lies inside an array under an unknown key, one level below the records; only
    // a cut at the outer level is a cut between records.
    QTest::newRow("a cut inside a value") << QByteArray(R"([{"autre":[{"a":"b"},{"c":"d"}],"note":"x"},{"note":"y"}])")
                                          << utf8 << true;
    // One bad record fails the whole list. A reader working part by part must not drop the middle
    // record and keep the other two.
    QTest::newRow("a cut before a broken part") << QByteArray(R"([{"note":"a"},{"note":5},{"note":"c"}])") << utf8
                                                << false;
    QTest::newRow("two records") << QByteArray(R"([{"idCaseHoraire":"1","typeCase":"1"},{"idCaseHoraire":"2"}])")
                                 << utf8 << true;
    // A field holding null reads as though the key were missing.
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
    QTest::newRow("key twice, last text wins") << QByteArray(R"([{"note":"a","note":"b"}])") << utf8 << true;
    QTest::newRow("key twice, last null wins") << QByteArray(R"([{"note":"a","note":null}])") << utf8 << true;
    // With a key given twice, only the type of the last value is checked against the field: a
    // number followed by a text decodes, while a text followed by a number (next row) fails.
    QTest::newRow("key twice, a number then a text") << QByteArray(R"([{"note":5,"note":"b"}])") << utf8 << true;
    QTest::newRow("key twice, a text then a number") << QByteArray(R"([{"note":"a","note":5}])") << utf8 << false;
    // An escaped NUL is a character of the text, not its end; keptCharacters checks the characters
    // kept.
    QTest::newRow("NUL escaped") << QByteArray(R"([{"note":"a\u0000b"}])") << utf8 << true;
    QTest::newRow("lone surrogate") << QByteArray(R"([{"note":"\ud800"}])") << utf8 << true;
    QTest::newRow("unknown escape") << QByteArray(R"([{"note":"\x"}])") << utf8 << true;
    QTest::newRow("tab inside a text") << QByteArray("[{\"note\":\"a\tb\"}]") << utf8 << true;
    // Numbers under a key no field takes are still read. The expected outcome for these forms is
    // whatever the plain reader gives, while `01` and `1e400` below must fail.
    QTest::newRow("unusual numbers under an unknown key") << QByteArray(R"([{"n":[1.,.5,1e5,-0,12345678901234567890]}])")
                                                         << utf8 << true;

    // A field takes only a text or null; a number, a boolean, an array or an object (the next
    // three rows) fails the whole list.
    QTest::newRow("a number in a field") << QByteArray(R"([{"idCaseHoraire":5}])") << utf8 << false;
    QTest::newRow("true in a field") << QByteArray(R"([{"idCaseHoraire":true}])") << utf8 << false;
    QTest::newRow("an array in a field") << QByteArray(R"([{"idCaseHoraire":["1"]}])") << utf8 << false;
    QTest::newRow("an object in a field") << QByteArray(R"([{"idCaseHoraire":{}}])") << utf8 << false;
    QTest::newRow("not an array") << QByteArray(R"({"idCaseHoraire":"1"})") << utf8 << false;
    QTest::newRow("a text") << QByteArray("erreur") << utf8 << false;
    QTest::newRow("nothing") << QByteArray("") << utf8 << false;
    // Every element of the outer array must be an object: a text, null or an array fails.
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
    QTest::newRow("bad literal under an unknown key") << QByteArray(R"([{"autre":truex}])") << utf8 << false;
    QTest::newRow("bad number under an unknown key") << QByteArray(R"([{"autre":01}])") << utf8 << false;
    QTest::newRow("huge number under an unknown key") << QByteArray(R"([{"autre":1e400}])") << utf8 << false;
    // An overwritten value must still be well-formed. The later text does not rescue the earlier
    // `1e400`, even though a number followed by a text decodes (row "key twice, a number then a
    // text").
    QTest::newRow("a number then a huge one") << QByteArray(R"([{"note":1e400,"note":"b"}])") << utf8 << false;
    QTest::newRow("bad escape under an unknown key") << QByteArray(R"([{"autre":"\u12"}])") << utf8 << false;
    QTest::newRow("unquoted key") << QByteArray(R"([{note:"a"}])") << utf8 << false;
    QTest::newRow("single quotes") << QByteArray(R"([{'note':'a'}])") << utf8 << false;
    // The outer array and the object add two levels. A nesting of 1102 levels fails and one of 502
    // decodes, so both readers' depth limit lies between the two.
    QTest::newRow("too deep under an unknown key")
        << (QByteArray(R"([{"autre":)") + QByteArray(1100, '[') + QByteArray(1100, ']') + "}]") << utf8 << false;
    QTest::newRow("deep under an unknown key")
        << (QByteArray(R"([{"autre":)") + QByteArray(500, '[') + QByteArray(500, ']') + "}]") << utf8 << true;
    // The lone byte E9 is not valid UTF-8 and is outside ASCII, so it fails under both of those
    // charsets. The same byte pattern decodes under Latin-1 in "accents in Latin-1".
    QTest::newRow("not UTF-8 as UTF-8") << QByteArray("[{\"note\":\"\xE9\"}]") << utf8 << false;
    QTest::newRow("beyond ASCII as ASCII") << QByteArray("[{\"note\":\"\xE9\"}]") << ascii << false;
    QTest::newRow("ASCII") << QByteArray(R"([{"note":"a"}])") << ascii << true;
}

// Only the agreement of the two readers is checked here; keptCharacters looks at the characters of
// the records.
void TestRecordListDecoder::sameOutcome()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, decodes);
    QList<CaseHoraire> records;
    compareReaders(answerOf(body, contentType), decodes, records);
}

// Each row adds the key of one field and the text expected in the single record. `absent` (a
// default RecordText) means the field stays unset.
void TestRecordListDecoder::keptCharacters_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<RecordText>("value");

    const QByteArray utf8 = "text/html; charset=UTF-8";
    const QByteArray latin1 = "text/html";
    const QByteArray mark = "\xEF\xBB\xBF"; // U+FEFF in UTF-8
    const QString markText(QChar(0xFEFF));
    const RecordText absent;
    const auto text = [](const QString &value) { return RecordText(value); };
    // Wraps the members of one object into a one-record list, so `list("\"note\":\"a\"")` gives
    // `[{"note":"a"}]`.
    const auto list = [](const QByteArray &object) -> QByteArray { return "[{" + object + "}]"; };

    // An answer seen in the field: a byte-order mark opens the key of hreDebut.
    const QByteArray seen = QByteArray::fromBase64(
        "W3siaWRNb2RlbGVIb3JhaXJlIjogIjQiLCAibm9tTW9kZWxlIjogIsOJdMOpIiwgImlkVG9pbGV0dGV1ciI6ICIxIiwgInByZW5vbVRvaWxl"
        "dHRldXIiOiAiTWFyaWUiLCAibm9tVG9pbGV0dGV1ciI6ICJSb3kiLCAiXXlwZU1vZGVsZSI6ICIxIiwgImRlc2NNb2RGaW5TYW0iOiAgIi0z"
        "IiwgIu+7v2hyZURlYnV0IjogIjEyIiwgImhyZUZpbiI6ICIxMyIsICJqb3VyU2VtYWluZSI6ICIxIn1d");
    // Only the marked key's field and the unmarked hreFin are checked in this answer.
    QTest::newRow("seen: the marked key is not hreDebut") << seen << utf8 << true << "hreDebut" << absent;
    QTest::newRow("seen: hreFin") << seen << utf8 << true << "hreFin" << text("13");

    // Byte-order marks in keys: a key matches only when it is the field's name.
    QTest::newRow("mark before a key") << list("\"" + mark + "hreDebut\":\"12\"") << utf8 << true << "hreDebut"
                                       << absent;
    QTest::newRow("marked key, then the key") << list("\"" + mark + "note\":\"a\",\"note\":\"b\"") << utf8 << true
                                              << "note" << text("b");
    // Either order keeps "b": the marked key is another key, so it never overwrites the field of
    // "note".
    QTest::newRow("the key, then the marked key") << list("\"note\":\"b\",\"" + mark + "note\":\"a\"") << utf8
                                                  << true << "note" << text("b");
    // A number under the marked key is under an unknown key and does not fail the list, unlike a
    // number under the field itself ("a number in a field").
    QTest::newRow("marked key holding a number") << list("\"" + mark + "note\":5") << utf8 << true << "note"
                                                 << absent;
    QTest::newRow("mark inside a key") << list("\"no" + mark + "te\":\"a\"") << utf8 << true << "note" << absent;
    QTest::newRow("mark after a key") << list("\"note" + mark + "\":\"a\"") << utf8 << true << "note" << absent;
    QTest::newRow("escaped mark before a key") << list(R"("\ufeffnote":"a")") << utf8 << true << "note" << absent;
    QTest::newRow("escaped mark and an escape in a key") << list(R"("\ufeffhre\u0044ebut":"12")") << utf8 << true
                                                         << "hreDebut" << absent;
    QTest::newRow("an escape in a key") << list(R"("hre\u0044ebut":"12")") << utf8 << true << "hreDebut"
                                        << text("12");
    QTest::newRow("escapes in a key") << list(R"("\u0068reD\u0065but":"12")") << utf8 << true << "hreDebut"
                                      << text("12");

    // Byte-order marks in texts: characters of the text.
    QTest::newRow("mark before a text") << list("\"note\":\"" + mark + "x\"") << utf8 << true << "note"
                                        << text(markText + "x");
    QTest::newRow("escaped mark before a text") << list(R"("note":"\ufeffx")") << utf8 << true << "note"
                                                << text(markText + "x");
    QTest::newRow("two marks before a text") << list("\"note\":\"" + mark + mark + "x\"") << utf8 << true << "note"
                                             << text(markText + markText + "x");
    QTest::newRow("a text of one mark") << list("\"note\":\"" + mark + "\"") << utf8 << true << "note"
                                        << text(markText);
    QTest::newRow("mark inside a text") << list("\"note\":\"x" + mark + "y\"") << utf8 << true << "note"
                                        << text("x" + markText + "y");
    // After an escaped backslash or quote, the mark is a plain character of the text again.
    QTest::newRow("mark after an escaped backslash") << list("\"note\":\"\\\\" + mark + "x\"") << utf8 << true
                                                     << "note" << text("\\" + markText + "x");
    QTest::newRow("mark after an escaped quote") << list("\"note\":\"\\\"" + mark + "x\"") << utf8 << true << "note"
                                                 << text("\"" + markText + "x");
    // Only the one mark opening the answer is passed over; the mark opening the text is kept.
    QTest::newRow("the answer's mark, then a marked text") << (mark + list("\"note\":\"" + mark + "a\"")) << utf8
                                                           << true << "note" << text(markText + "a");
    // Read as Latin-1, the mark's three bytes become three characters, so the key is no longer
    // "note" and the field stays absent.
    QTest::newRow("marks read as Latin-1") << list("\"" + mark + "note\":\"" + mark + "x\"") << latin1 << true
                                           << "note" << absent;
    QTest::newRow("marks read as Latin-1, in a text") << list("\"note\":\"" + mark + "x\"") << latin1 << true
                                                      << "note" << text(QString::fromLatin1(mark + "x"));
    // A backslash followed by the mark's bytes is expected to fail the list.
    QTest::newRow("mark after a backslash") << list("\"note\":\"\\" + mark + "x\"") << utf8 << false << "note"
                                            << absent;
    // A mark outside a text, whether between tokens or as a second mark before the answer (next
    // row), fails the list.
    QTest::newRow("mark between two tokens") << ("[" + mark + "{\"note\":\"a\"}]") << utf8 << false << "note"
                                             << absent;
    QTest::newRow("two marks before the answer") << (mark + mark + list(R"("note":"a")")) << utf8 << false << "note"
                                                 << absent;

    // Surrogates, NUL and non-characters written as escapes or as UTF-8.
    QTest::newRow("lone high surrogate") << list(R"("note":"\ud800")") << utf8 << true << "note"
                                         << text(QString(QChar(0xD800)));
    QTest::newRow("lone low surrogate before a letter") << list(R"("note":"\udc00x")") << utf8 << true << "note"
                                                        << text(QString(QChar(0xDC00)) + "x");
    QTest::newRow("surrogates the wrong way round") << list(R"("note":"\udc00\ud800")") << utf8 << true << "note"
                                                    << text(QString(QChar(0xDC00)) + QChar(0xD800));
    // The lone surrogate makes the first key another key, so only the second key sets "note".
    QTest::newRow("lone surrogate in a key") << list(R"("\ud800note":"a","note":"b")") << utf8 << true << "note"
                                             << text("b");
    QTest::newRow("NUL in a text") << list(R"("note":"a\u0000b")") << utf8 << true << "note"
                                   << text(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    // A NUL at either end of a key makes a key other than "note".
    QTest::newRow("NUL after a key") << list(R"("note\u0000":"a")") << utf8 << true << "note" << absent;
    QTest::newRow("NUL before a key") << list(R"("\u0000note":"a")") << utf8 << true << "note" << absent;
    QTest::newRow("non-characters in UTF-8") << list("\"note\":\"\xEF\xBF\xBF\xEF\xBF\xBE\xEF\xB7\x90\"") << utf8
                                             << true << "note"
                                             << text(QString(QChar(0xFFFF)) + QChar(0xFFFE) + QChar(0xFDD0));
    QTest::newRow("non-characters escaped") << list(R"("note":"\uffff\ufffe\ufdd0")") << utf8 << true << "note"
                                            << text(QString(QChar(0xFFFF)) + QChar(0xFFFE) + QChar(0xFDD0));
    // U+10FFFF as UTF-8 becomes the UTF-16 pair D BFF, DFFF, the same two units as its escaped
    // form in the next row.
    QTest::newRow("last non-character in UTF-8") << list("\"note\":\"\xF4\x8F\xBF\xBF\"") << utf8 << true << "note"
                                                 << text(QString(QChar(0xDBFF)) + QChar(0xDFFF));
    QTest::newRow("last non-character escaped") << list(R"("note":"\udbff\udfff")") << utf8 << true << "note"
                                                << text(QString(QChar(0xDBFF)) + QChar(0xDFFF));
    QTest::newRow("a non-character key") << list("\"note\xEF\xBF\xBF\":\"a\"") << utf8 << true << "note" << absent;
    QTest::newRow("zero-width space and replacement character")
        << list("\"note\":\"\xE2\x80\x8B\xEF\xBF\xBD\"") << utf8 << true << "note"
        << text(QString(QChar(0x200B)) + QChar(0xFFFD));

    // Malformed UTF-8: no text as UTF-8, its bytes as Latin-1.
    QTest::newRow("overlong NUL") << list("\"note\":\"\xC0\x80\"") << utf8 << false << "note" << absent;
    QTest::newRow("overlong slash in a key") << list("\"note\xC0\xAF\":\"a\"") << utf8 << false << "note" << absent;
    QTest::newRow("overlong mark") << list("\"note\":\"\xF0\x8F\xBB\xBF\"") << utf8 << false << "note" << absent;
    QTest::newRow("surrogate in UTF-8") << list("\"note\":\"\xED\xA0\x80\"") << utf8 << false << "note" << absent;
    QTest::newRow("beyond U+10FFFF") << list("\"note\":\"\xF4\x90\x80\x80\"") << utf8 << false << "note" << absent;
    QTest::newRow("cut sequence") << list("\"note\":\"\xC3\"") << utf8 << false << "note" << absent;
    QTest::newRow("overlong NUL as Latin-1") << list("\"note\":\"\xC0\x80\"") << latin1 << true << "note"
                                             << text(QString(QChar(0xC0)) + QChar(0x80));

    // A key given twice: the last value holds, however the key is written.
    QTest::newRow("key twice, escaped the second time") << list(R"("note":"a","no\u0074e":"b")") << utf8 << true
                                                        << "note" << text("b");
    QTest::newRow("key twice, escaped the first time") << list(R"("no\u0074e":"a","note":"b")") << utf8 << true
                                                       << "note" << text("b");
    QTest::newRow("key twice, another between") << list(R"("note":"a","x":"1","note":"b")") << utf8 << true
                                                << "note" << text("b");
}

// Both readers give the record the same characters, those the answer holds.
void TestRecordListDecoder::keptCharacters()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, decodes);
    QFETCH(QString, key);
    QFETCH(RecordText, value);
    QList<CaseHoraire> records;
    compareReaders(answerOf(body, contentType), decodes, records);
    // A failed QCOMPARE inside compareReaders returns only from that helper, so the failure is
    // checked here before the records are read.
    if (QTest::currentTestFailed() || !decodes)
        return;
    // Every body built by `list` holds exactly one object, and the row's field is read from it.
    QCOMPARE(records.size(), 1);
    QCOMPARE(fieldOf(records.first(), key), value);
}

// With Any, a 500 answer whose body is a good list still decodes. Require200 turns it down, and
// with no answer at all the list fails whatever the check.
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
    // answerOf sets answered and 200; each row then overwrites them, and the body stays the same
    // one-record list for all rows.
    ServiceAnswer answer = answerOf(R"([{"idStatut":"1","couleur":"#2196F3"}])");
    answer.answered = answered;
    answer.status = status;
    QCOMPARE(recordListAnswer<StatutInfo>(answer, check).has_value(), decodes);
    QCOMPARE(fastRecordListAnswer<StatutInfo>(answer, check).has_value(), decodes);
}

void TestRecordListDecoder::yearOfAppointments()
{
    // The year comes as its JSON text and the count of records written into it, which the plain
    // list must match.
    const YearOfAppointments::Year year = YearOfAppointments::write();
    const ServiceAnswer answer = answerOf(year.json);
    const std::optional<QList<CaseHoraire>> plain = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    QVERIFY(plain);
    QCOMPARE(plain->size(), year.records);
    // Decided by the fast parser alone, in parts and in one.
    const std::optional<QList<QList<CaseHoraire>>> parts =
        fastRecordParts<CaseHoraire>(*RecordListDecoder::answerUtf8(answer));
    QVERIFY(parts);
    QVERIFY(parts->size() > 4);
    const std::optional<QList<CaseHoraire>> fast = fastRecordList<CaseHoraire>(*RecordListDecoder::answerUtf8(answer));
    QVERIFY(fast);
    QVERIFY(*fast == *plain);
    const std::optional<QList<CaseHoraire>> whole =
        fastRecordList<CaseHoraire>(*RecordListDecoder::answerUtf8(answer), year.json.size());
    QVERIFY(whole);
    QVERIFY(*whole == *plain);

    // The same rules convert both lists. The conversions are compared column by column, through
    // the fields the calendar shows and acts on.
    const CalendarEntryRules rules = YearOfAppointments::weekOfAllGroomers();
    const CalendarConversion fromPlain =
        convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(*plain), rules);
    const CalendarConversion fromFast =
        convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(*fast), rules);
    // The number of columns must equal kGroomers.
    QCOMPARE(fromFast.columns.size(), qsizetype(YearOfAppointments::kGroomers));
    QCOMPARE(fromFast.columns.size(), fromPlain.columns.size());
    qsizetype entries = 0;
    for (qsizetype c = 0; c < fromFast.columns.size(); ++c) {
        compareEntries(fromFast.columns[c], fromPlain.columns[c]);
        entries += fromFast.columns[c].size();
    }
    // Over 25000 entries ensures that the comparison covers a full load rather than a few entries.
    QVERIFY(entries > 25000);
    QCOMPARE(fromFast.skipped, fromPlain.skipped);
    // The `single` entries are compared by colour alone.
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

// QTEST_GUILESS_MAIN gives the test a main function with a QCoreApplication, and no GUI. The moc
// include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecordListDecoder)
#include "tst_recordListDecoder.moc"

/*
 * Checks that DistanceMatrixInfo::fromJsonText either turns a distance-matrix answer into address
 * lists and elements or refuses it as a whole. decoding_data builds a table for decoding. Each row
 * gives the JSON text, whether it decodes, the element count of the first row and the distance in
 * metres of its first element. Most rows put one element inside the same answer built by
 * answerWith, so each row shows whether that one element alone decides the outcome. addresses
 * reads both address lists and the distance value from a well-formed answer.
 */
#include "service/distanceMatrixInfo.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An answer of the service for one origin and one destination, with `element`
// as the element of the first row.
QString answerWith(const QString &element, const QString &extraRows = QString())
{
    // %1 goes inside the elements list of the only row, and %2 follows that row inside the rows
    // list, so a caller can append further rows or other items. With both empty, the row has no
    // elements.
    return uR"({
  "destination_addresses": ["1000 Rue Sherbrooke O, Montréal, QC H3A 3G4, Canada"],
  "origin_addresses": ["275 Rue Notre-Dame E, Montréal, QC H2Y 1C6, Canada"],
  "rows": [ { "elements": [ %1 ] } %2 ],
  "status": "OK"
})"_s.arg(element, extraRows);
}

// A complete element: 12345 metres and 1260 seconds, each with its text, and an OK status. It is
// the base of every row that expects 12345.
const QString okElement = uR"({ "distance": { "text": "12.3 km", "value": 12345 },
      "duration": { "text": "21 mins", "value": 1260 }, "status": "OK" })"_s;

} // namespace

class TestDistanceMatrix : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decoding_data();
    void decoding();
    void addresses();
};

void TestDistanceMatrix::decoding_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<int>("elements");
    QTest::addColumn<qint64>("metres"); // -1: the value is absent

    // Rows that decode come first, with the element count and the first element's distance
    // expected.
    QTest::newRow("one element") << answerWith(okElement) << true << 1 << qint64(12345);
    // Only the first row is read: the second row holds a bare number as its element and the rows
    // list even ends with a string, yet the answer decodes with one element.
    QTest::newRow("second row ignored")
        << answerWith(okElement, u", { \"elements\": [ 7 ] }, \"junk\""_s) << true << 1 << qint64(12345);
    QTest::newRow("two elements")
        << answerWith(okElement + u", "_s + okElement) << true << 2 << qint64(12345);
    // An empty elements list still decodes, with zero elements. The metres column is then never
    // checked.
    QTest::newRow("no element") << answerWith(QString()) << true << 0 << qint64(0);
    // 1000.0 has no fraction, so it is read as the whole number 1000. Here the duration text and
    // the element status are absent and still accepted.
    QTest::newRow("whole number written with a point")
        << answerWith(uR"({"distance":{"text":"1 km","value":1000.0},"duration":{"value":60}})"_s)
        << true << 1 << qint64(1000);
    // null counts as absent: the distance value decodes to an empty optional, written -1 in the
    // table. An empty duration object is accepted too.
    QTest::newRow("value and texts null or missing")
        << answerWith(uR"({"distance":{"value":null,"text":null},"duration":{},"status":null})"_s)
        << true << 1 << qint64(-1);

    // An element with only a status is refused, as is one without a duration below: both distance
    // and duration objects must be present.
    QTest::newRow("status only") << answerWith(uR"({"status":"NOT_FOUND"})"_s) << false << 0 << qint64(0);
    QTest::newRow("no duration")
        << answerWith(uR"({"distance":{"text":"1 km","value":1000},"status":"OK"})"_s) << false << 0 << qint64(0);
    QTest::newRow("distance not an object")
        << answerWith(uR"({"distance":1000,"duration":{"value":60}})"_s) << false << 0 << qint64(0);
    // A fraction is refused rather than rounded, while 1000.0 above is accepted.
    QTest::newRow("value with a fraction")
        << answerWith(uR"({"distance":{"value":12.5},"duration":{"value":60}})"_s) << false << 0 << qint64(0);
    QTest::newRow("value as a text")
        << answerWith(uR"({"distance":{"value":"12345"},"duration":{"value":60}})"_s) << false << 0 << qint64(0);
    // 1e300 has no fraction, yet lies far outside the range of qint64, and is refused.
    QTest::newRow("value too large")
        << answerWith(uR"({"distance":{"value":1e300},"duration":{"value":60}})"_s) << false << 0 << qint64(0);
    QTest::newRow("duration value with a fraction")
        << answerWith(uR"({"distance":{"value":1},"duration":{"value":0.5}})"_s) << false << 0 << qint64(0);
    QTest::newRow("text not a text")
        << answerWith(uR"({"distance":{"value":1,"text":12},"duration":{"value":60}})"_s) << false << 0 << qint64(0);
    QTest::newRow("element status not a text")
        << answerWith(uR"({"distance":{"value":1},"duration":{"value":60},"status":0})"_s) << false << 0 << qint64(0);
    QTest::newRow("element not an object") << answerWith(u"\"OK\""_s) << false << 0 << qint64(0);

    // The newline in the pattern picks the top-level status. In okElement the element status is
    // followed by a blank and a brace instead.
    QTest::newRow("top-level status not a text")
        << answerWith(okElement).replace(u"\"status\": \"OK\"\n"_s, u"\"status\": 1\n"_s)
        << false << 0 << qint64(0);
    // Removing the comma, the status line and its newline leaves valid JSON. A missing top-level
    // status is accepted, while a non-text one is refused.
    QTest::newRow("top-level status missing")
        << answerWith(okElement).replace(u",\n  \"status\": \"OK\"\n"_s, u"\n"_s) << true << 1
        << qint64(12345);
    // With no first row to read, the answer is refused even though its status is OK.
    QTest::newRow("rows empty")
        << uR"({"destination_addresses":[],"origin_addresses":[],"rows":[],"status":"OK"})"_s
        << false << 0 << qint64(0);
    QTest::newRow("rows missing")
        << uR"({"destination_addresses":[],"origin_addresses":[],"status":"INVALID_REQUEST"})"_s
        << false << 0 << qint64(0);
    QTest::newRow("rows not a list")
        << uR"({"destination_addresses":[],"origin_addresses":[],"rows":{"elements":[]}})"_s
        << false << 0 << qint64(0);
    QTest::newRow("first row without elements")
        << uR"({"destination_addresses":[],"origin_addresses":[],"rows":[{}]})"_s << false << 0 << qint64(0);
    QTest::newRow("first row not an object")
        << uR"({"destination_addresses":[],"origin_addresses":[],"rows":[[]]})"_s << false << 0 << qint64(0);
    // Each address must be a text: a single null in destination_addresses refuses the whole
    // answer.
    QTest::newRow("address not a text")
        << uR"({"destination_addresses":[null],"origin_addresses":[],"rows":[{"elements":[]}]})"_s
        << false << 0 << qint64(0);
    QTest::newRow("addresses missing")
        << uR"({"origin_addresses":[],"rows":[{"elements":[]}]})"_s << false << 0 << qint64(0);
    QTest::newRow("addresses not a list")
        << uR"({"destination_addresses":"x","origin_addresses":[],"rows":[{"elements":[]}]})"_s
        << false << 0 << qint64(0);
    // A JSON list, a bare word and an empty string are all refused rather than read as an empty
    // answer.
    QTest::newRow("a list") << u"[]"_s << false << 0 << qint64(0);
    QTest::newRow("not JSON") << u"INVALID_REQUEST"_s << false << 0 << qint64(0);
    QTest::newRow("empty") << QString() << false << 0 << qint64(0);
}

void TestDistanceMatrix::decoding()
{
    QFETCH(QString, answer);
    QFETCH(bool, decodes);
    QFETCH(int, elements);
    QFETCH(qint64, metres);

    const std::optional<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(answer);
    QCOMPARE(info.has_value(), decodes);
    if (!info)
        return;
    QCOMPARE(info->elements.size(), elements);
    // The distance is checked on the first element only. A negative metres column stands for an
    // empty optional.
    if (elements > 0) {
        const std::optional<qint64> value = info->elements.first().distance.value;
        QCOMPARE(value, metres < 0 ? std::nullopt : std::optional<qint64>(metres));
    }
}

void TestDistanceMatrix::addresses()
{
    // Uses the well-formed answer of the table's first row to check the two address lists, which
    // decoding never looks at.
    const std::optional<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(answerWith(okElement));
    QVERIFY(info);
    QCOMPARE(info->destinationAddresses,
             QStringList{u"1000 Rue Sherbrooke O, Montréal, QC H3A 3G4, Canada"_s});
    QCOMPARE(info->originAddresses, QStringList{u"275 Rue Notre-Dame E, Montréal, QC H2Y 1C6, Canada"_s});
    // 12345 metres are 12.345 km for the caller.
    QCOMPARE(double(*info->elements.first().distance.value) / 1000, 12.345);
}

QTEST_GUILESS_MAIN(TestDistanceMatrix)
#include "tst_distanceMatrix.moc"

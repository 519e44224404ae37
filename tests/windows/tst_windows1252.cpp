// The encoder program's Windows-1252 (src/windows1252_encoder/) held against
// ICU's, as Qt's QStringEncoder gives it, and its reading of UTF-8 against Qt's.

#include "windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

QByteArray icuBytes(const QString &text, bool *error = nullptr)
{
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    if (error)
        *error = encoder.hasError();
    return bytes;
}

QByteArray ours(const QByteArray &utf8, bool *ok = nullptr)
{
    const windows1252::Conversion conversion =
        windows1252::fromUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (ok)
        *ok = conversion.ok;
    return QByteArray(conversion.bytes.data(), qsizetype(conversion.bytes.size()));
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

class TestWindows1252 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tableAgreesWithIcuOnTheWholePlane();
    void everyByteStandsForOneCharacter();
    void converts_data();
    void converts();
    void malformed_data();
    void malformed();
};

void TestWindows1252::initTestCase()
{
    QVERIFY2(QStringEncoder("windows-1252").isValid(), "Qt has no ICU Windows-1252 here");
}

// Each character of the plane on its own through ICU (a fresh encoder each time:
// in Qt 6.4 resetState() leaves an ICU encoder's error set), against our table;
// then all of them in one text through our UTF-8 reading. (ICU drops the default
// ignorable characters that have no form where we write "?": so the expected
// text is made character by character, not by ICU over the whole text.)
void TestWindows1252::tableAgreesWithIcuOnTheWholePlane()
{
    QStringList disagreements;
    int withForm = 0;
    QString text;
    // Every character of the plane except the surrogates is checked one by one, so the loop runs
    // 65536 − 2048 = 63488 times.
    QByteArray expected;
    // Surrogates cannot stand alone as one QChar and have no UTF-8 form, so they are skipped both
    // in the table check and in the combined text.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (isSurrogate(c))
            continue;
        const QString character = QChar(char16_t(c));
        bool error = false;
        const QByteArray icu = icuBytes(character, &error);
        // ICU's answer is folded into byteOf's convention: −1 when ICU flags an error, the byte
        // value when it gives exactly one byte, and −2 for any other length, which then shows up
        // in the disagreements.
        const int icuByte = error ? -1 : (icu.size() == 1 ? quint8(icu[0]) : -2);
        const int ourByte = windows1252::byteOf(c);
        // Mismatches are collected rather than failing at once, so one run lists every differing
        // character with its hex code.
        if (icuByte != ourByte)
            disagreements << QStringLiteral("U+%1: ICU %2, ours %3")
                                 .arg(uint(c), 4, 16, QLatin1Char('0'))
                                 .arg(icuByte)
                                 .arg(ourByte);
        if (ourByte >= 0)
            ++withForm;
        text += character;
        // A character without a form is expected as one "?", which is what fromUtf8 writes in its
        // place.
        expected += icuByte >= 0 ? char(icuByte) : '?';
    }
    QCOMPARE(disagreements, QStringList());
    // Exactly 256 characters may have a form, one per byte value; everyByteStandsForOneCharacter
    // checks the same table from the byte side.
    QCOMPARE(withForm, 256);

    bool ok = false;
    // U+FEFF lies inside this text rather than at its start, so it must come out as "?" like any
    // other character without a form, not be dropped as a byte-order mark.
    const QByteArray converted = ours(text.toUtf8(), &ok);
    QVERIFY(ok);
    // The sizes are compared first, so a lost or doubled byte gives a short message before the
    // long byte comparison.
    QCOMPARE(converted.size(), expected.size());
    QCOMPARE(converted, expected);
}

void TestWindows1252::everyByteStandsForOneCharacter()
{
    QStringDecoder decoder("windows-1252");
    for (int b = 0; b < 256; ++b) {
        const QString icu = decoder.decode(QByteArray(1, char(b)));
        // Each of the 256 bytes must decode to a single UTF-16 unit, and byteOf must map that
        // character back to the same byte, so the table and ICU agree in both directions.
        QCOMPARE(icu.size(), 1);
        QCOMPARE(windows1252::byteOf(icu.at(0).unicode()), b);
    }
}

void TestWindows1252::converts_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("ASCII") << QByteArray("nom;tel\r\n") << QByteArray("nom;tel\r\n");
    QTest::newRow("e acute") << QByteArray("\xc3\xa9") << QByteArray("\xe9");
    QTest::newRow("oe ligature") << QByteArray("\xc5\x93") << QByteArray("\x9c");
    QTest::newRow("right single quotation mark") << QByteArray("\xe2\x80\x99") << QByteArray("\x92");
    QTest::newRow("euro sign") << QByteArray("\xe2\x82\xac") << QByteArray("\x80");
    QTest::newRow("A macron, outside") << QByteArray("\xc4\x80") << QByteArray("?");
    QTest::newRow("Cyrillic, outside") << QByteArray("\xd0\x96z") << QByteArray("?z");
    QTest::newRow("beyond the plane: one ? per character")
        << QByteArray("a\xf0\x9f\x98\x80\xf0\x9f\x90\xb6z") << QByteArray("a??z");
    QTest::newRow("control character 0x81 kept") << QByteArray("\xc2\x81") << QByteArray("\x81");
    // U+0081 keeps its byte, but U+0080 has none, because byte 0x80 already stands for the euro
    // sign.
    QTest::newRow("control character 0x80 outside") << QByteArray("\xc2\x80") << QByteArray("?");
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Only a byte-order mark at the very start is dropped; the last row shows that a later one
    // counts as a character.
    QTest::newRow("byte-order mark dropped") << QByteArray("\xef\xbb\xbfnom") << QByteArray("nom");
    QTest::newRow("byte-order mark alone") << QByteArray("\xef\xbb\xbf") << QByteArray();
    QTest::newRow("a later byte-order mark is a character") << QByteArray("a\xef\xbb\xbf")
                                                            << QByteArray("a?");
}

void TestWindows1252::converts()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, expected);
    bool ok = false;
    // Every row is valid UTF-8, so ok must hold even when characters are replaced by "?".
    QCOMPARE(ours(utf8, &ok), expected);
    QVERIFY(ok);

    // Qt's strict UTF-8 decoding takes the same bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is not used; decoding is done only to read hasError afterwards.
    [[maybe_unused]] const QString decoded = decoder.decode(utf8);
    QVERIFY(!decoder.hasError());
}

void TestWindows1252::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // badOffset is the index of the first byte of the rejected sequence, not of the byte where the
    // problem is seen.
    QTest::addColumn<int>("badOffset");

    QTest::newRow("Latin-1 text") << QByteArray("pr\xe9nom") << 2;
    QTest::newRow("stray continuation byte") << QByteArray("a\x80") << 1;
    QTest::newRow("truncated at the end") << QByteArray("ab\xc3") << 2;
    // The sequence is cut short by 'z' at index 2, yet the offset is 0, where the three-byte form
    // begins.
    QTest::newRow("truncated three-byte form") << QByteArray("\xe2\x82z") << 0;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << 0;
    QTest::newRow("overlong three-byte form") << QByteArray("\xe0\x80\xaf") << 0;
    QTest::newRow("overlong four-byte form") << QByteArray("\xf0\x8f\xbf\xbf") << 0;
    // 'x' takes index 0, so the surrogate's lead byte is at 1.
    QTest::newRow("surrogate") << QByteArray("x\xed\xa0\x80") << 1;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << 0;
    QTest::newRow("lead byte F5") << QByteArray("\xf5\x80\x80\x80") << 0;
    QTest::newRow("byte FF") << QByteArray("ok\xff") << 2;
    // The UTF-16 byte-order mark begins with 0xFF, a byte that never occurs in UTF-8, so the
    // offset is 0.
    QTest::newRow("UTF-16 with its byte-order mark") << QByteArray("\xff\xfen\0o\0m\0", 8) << 0;
}

void TestWindows1252::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, badOffset);
    const windows1252::Conversion conversion =
        windows1252::fromUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
    QVERIFY(!conversion.ok);
    QCOMPARE(int(conversion.badOffset), badOffset);

    // Qt's strict UTF-8 decoding refuses the same bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = decoder.decode(bytes);
    QVERIFY(decoder.hasError());
}

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"

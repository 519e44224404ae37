/*
 * Tests removeAccent and the table defaultDiacriticsRemovalap that it folds with. folds checks
 * sample strings, and tableShape pins the table's size, its counts and a few full rows.
 * tableRoundTrips checks that each table letter folds to its row's base, both alone and within its
 * whole row. plainTextIsShared checks that text with nothing past '~' comes back sharing the
 * input's data.
 */
#include "utils/accentFolding.h"
#include "utils/utils.h"

#include <QSet>
#include <QTest>

class TestAccentFolding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folds_data();
    void folds();
    void tableShape();
    void tableRoundTrips();
    void plainTextIsShared();
};

void TestAccentFolding::folds_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *in, const char *out) {
        QTest::newRow(name) << QString::fromUtf8(in) << QString::fromUtf8(out);
    };
    row("name", "Éloïse Côté", "Eloise Cote");
    row("Noël", "Noël", "Noel");
    // A ligature expands to two characters, so the output can be longer than the input.
    row("ligature grows the text", "Œuf", "OEuf");
    row("small ligature", "cœur", "coeur");
    row("French capitals", "ÀÂÄÆÇÉÈÊËÎÏÔÖŒÙÛÜŸ", "AAAAECEEEEIIOOOEUUUY");
    row("French small letters", "àâäæçéèêëîïôöœùûüÿ", "aaaaeceeeeiioooeuuuy");
    row("euro sign unchanged", "€", "€");
    row("guillemet unchanged", "«", "«");
    row("circled", "Ⓐ", "A");
    row("full width", "Ａ", "A");
    row("sharp s", "ß", "s");
    row("capital sharp s", "ẞ", "S");
    // ſ is in the l row of the table (row 64 below), so it folds to "l".
    row("long s", "ſ", "l");
    row("dotless i", "ı", "i");
    row("digraph", "Ǆemal", "DZemal");
    row("control OE", "\xc2\x8c", "OE");
    row("control oe", "\xc2\x9c", "oe");
    row("plain text", "Hello, World! 123 ~{}", "Hello, World! 123 ~{}");
    row("empty", "", "");
    // DEL is past '~' but appears in no row, so it is kept.
    row("delete character unchanged", "\x7f", "\x7f");
    row("emoji unchanged", "chien 🐶", "chien 🐶");
    row("case kept", "éÉ", "eE");
}

void TestAccentFolding::folds()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(removeAccent(input), expected);
}

void TestAccentFolding::tableShape()
{
    // 86 rows: 52 fold to one letter and the other 34 fold to two.
    QCOMPARE(defaultDiacriticsRemovalap.size(), size_t(86));
    int letters = 0;
    int foldable = 0;
    int oneLetterRows = 0;
    QSet<char16_t> seen;
    for (const DiacriticsRow &row : defaultDiacriticsRemovalap) {
        const QString base = QString::fromUtf16(row.base);
        const QString chars = QString::fromUtf16(row.letters);
        QVERIFY2(base.size() == 1 || base.size() == 2, qPrintable(base));
        if (base.size() == 1) {
            ++oneLetterRows;
            // Each single-letter row lists its own plain base first, and removeAccent leaves that
            // letter as it is.
            QCOMPARE(chars.at(0), base.at(0)); // the plain letter first
        }
        for (const QChar c : chars) {
            ++letters;
            // Only characters past '~' count as foldable, so 874 - 822 = 52 table entries are
            // plain ASCII.
            if (c.unicode() > u'~')
                ++foldable;
            // No character may appear in more than one row of the whole table.
            QVERIFY2(!seen.contains(c.unicode()), qPrintable(QString(c)));
            seen.insert(c.unicode());
        }
    }
    QCOMPARE(oneLetterRows, 52);
    QCOMPARE(letters, 874);
    QCOMPARE(foldable, 822);

    // A few rows written out in full.
    QCOMPARE(QString::fromUtf16(defaultDiacriticsRemovalap[0].base), QStringLiteral("A"));
    QCOMPARE(QString::fromUtf16(defaultDiacriticsRemovalap[0].letters),
             QString::fromUtf8("AⒶＡÀÁÂẦẤẪẨÃĀĂẰẮẴẲȦǠÄǞẢÅǺǍȀȂẠẬẶḀĄȺⱯ"));
    QCOMPARE(QString::fromUtf16(defaultDiacriticsRemovalap[30].base), QStringLiteral("OE"));
    QCOMPARE(QString::fromUtf16(defaultDiacriticsRemovalap[30].letters), QString::fromUtf8("\xc2\x8cŒ"));
    QCOMPARE(QString::fromUtf16(defaultDiacriticsRemovalap[64].letters),
             QString::fromUtf8("lⓛｌŀĺľḷḹļḽḻſłƚɫⱡꝉꞁꝇ"));
    QCOMPARE(QString::fromUtf16(defaultDiacriticsRemovalap[85].base), QStringLiteral("z"));
    QCOMPARE(QString::fromUtf16(defaultDiacriticsRemovalap[85].letters),
             QString::fromUtf8("zⓩｚźẑżžẓẕƶȥɀⱬꝣ"));
}

void TestAccentFolding::tableRoundTrips()
{
    for (const DiacriticsRow &row : defaultDiacriticsRemovalap) {
        const QString base = QString::fromUtf16(row.base);
        const QString chars = QString::fromUtf16(row.letters);
        for (const QChar c : chars) {
            // A plain letter is never matched: it stays itself, which is the base.
            QCOMPARE(removeAccent(QString(c)), c.unicode() > u'~' ? base : QString(c));
        }
        // Folding the whole row at once must equal folding each character alone, so a letter's
        // neighbours never change how it folds.
        QString expected;
        for (const QChar c : chars)
            expected += c.unicode() > u'~' ? base : QString(c);
        QCOMPARE(removeAccent(chars), expected);
    }
}

void TestAccentFolding::plainTextIsShared()
{
    const QString plain = QStringLiteral("Tremblay 42");
    const QString folded = removeAccent(plain);
    QCOMPARE(folded, plain);
    // ASCII-only text must come back as the same shared data, with no new string built.
    QVERIFY(folded.isSharedWith(plain));
}

QTEST_GUILESS_MAIN(TestAccentFolding)
#include "tst_accentFolding.moc"

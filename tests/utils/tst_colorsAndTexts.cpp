/*
 * Data-driven Qt tests pin down two small text helpers: colour text read as a 32-bit ARGB number,
 * and the fixed French texts from Langue. Each hex row is checked through getColorFromHex, through
 * HexColor's value and through its QColor forms, so all routes must agree. Malformed colour text
 * must throw ConversionError instead of giving a colour.
 */
#include "utils/hexColor.h"
#include "utils/langue.h"
#include "utils/utils.h"

#include <QTest>

class TestColorsAndTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hexColor_data();
    void hexColor();
    void hexColorRefuses_data();
    void hexColorRefuses();
    void langue();
};

void TestColorsAndTexts::hexColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("argb");
    QTest::newRow("hash, small letters") << "#ca2c92" << 0xFFCA2C92u;
    QTest::newRow("small letters") << "ca2c92" << 0xFFCA2C92u;
    QTest::newRow("capitals") << "CA2C92" << 0xFFCA2C92u;
    QTest::newRow("status colour") << "#DEC742" << 0xFFDEC742u;
    QTest::newRow("eight digits") << "ff800080" << 0xFF800080u;
    QTest::newRow("half-transparent red") << "80FF0000" << 0x80FF0000u;
    // Three digits are read as a plain number, not as shorthand, so the alpha byte stays zero: FFF
    // becomes 0x00000FFF.
    QTest::newRow("three digits, transparent") << "FFF" << 0x00000FFFu;
    QTest::newRow("every hash removed") << "##ff#800080" << 0xFF800080u;
    // Ten digits keep only the low 32 bits: 0x12345678FF is cut to 0x345678FF.
    QTest::newRow("only the low 32 bits") << "12345678FF" << 0x345678FFu;
}

void TestColorsAndTexts::hexColor()
{
    QFETCH(QString, text);
    QFETCH(quint32, argb);
    QCOMPARE(getColorFromHex(text), argb);
    const HexColor colour(text);
    QCOMPARE(colour.value(), argb);
    QCOMPARE(colour.color().rgba(), QRgb(argb));
    // Alpha is the top byte of the value: 0x80FF0000 >> 24 gives 128.
    QCOMPARE(QColor(colour).alpha(), int(argb >> 24));
}

void TestColorsAndTexts::hexColorRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("hash only") << "#";
    QTest::newRow("not hexadecimal") << "GG0000";
    QTest::newRow("sign") << "-FF";
    // A leading blank is refused, so the text is not trimmed before reading.
    QTest::newRow("blank") << " FF0000";
    QTest::newRow("colour name") << "purple";
}

void TestColorsAndTexts::hexColorRefuses()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ConversionError, HexColor{text});
}

void TestColorsAndTexts::langue()
{
    QCOMPARE(Langue::tous(), QStringLiteral("Tous"));
    const QString body = Langue::exportCSVBody();
    const QStringList lines = body.split(u'\n');
    // Exactly eight parts means the body has no trailing line break, which would add an empty
    // ninth part.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0), QStringLiteral("Fichier d'exportation compatible avec Excel."));
    QCOMPARE(lines.at(1), QString::fromUtf8("Si les caractères accentuées ne s'affichent pas bien dans Excel, "
                                            "suivre les étapes suivantes: "));
    QCOMPARE(lines.at(2), QStringLiteral("1. Fermer le fichier s'il est encore ouvert dans Excel1. "
                                         "Ouvrir Bloc-note (Notepad en anglais)"));
    QCOMPARE(lines.at(3), QStringLiteral("2. Faire Fichier > Ouvrir et choisir le fichier CSV d'exportation "));
    QCOMPARE(lines.at(4), QStringLiteral("3. Faire Fichier > Enregistrer sous ..."));
    QCOMPARE(lines.at(5), QStringLiteral("4. Modifier Encodge UTF-8 pour ANSI"));
    QCOMPARE(lines.at(6), QStringLiteral("5. Cliquer Enregistrer "));
    QCOMPARE(lines.at(7), QStringLiteral("6. Ouvrir le fichier avec Excel, les accents devraient s'afficher correctement."));
}

QTEST_GUILESS_MAIN(TestColorsAndTexts)
#include "tst_colorsAndTexts.moc"

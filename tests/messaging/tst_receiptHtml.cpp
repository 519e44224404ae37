/*
 * Checks how getHtmlReceipt fills a salon's HTML receipt template from an appointment record,
 * together with receiptAmounts and receiptSubject. kTemplate puts each placeholder behind its own
 * "mark=" between '|' separators, and part() splits the filled page on '|' to read back one value,
 * so each assertion looks at a single filled placeholder. salon() and appointment() build a
 * complete baseline that each test copies and then changes in one or a few fields. The data-driven
 * rows cover the tax arithmetic, unreadable rates, HTML escaping of values, missing record fields,
 * a missing template and the mail subject.
 */
#include "messaging/receiptHtml.h"

#include <QTest>

namespace {

// Every placeholder once, each behind a mark of its own.
const QString kTemplate = QStringLiteral(
    "<h1>vNomSalon</h1>|C=vNomClient|P=vPrenomClient|D=vDateJour|A=vNomAnimal|L=<img src=\"vUrlLogo\">"
    "|F=vNoFacture|S=vSoins|R=vNoteRdv|T=vMontantTotal|G=vGrandTotal|NTPS=vNoTps|NTVQ=vNoTvq"
    "|MTPS=vMontantTps|MTVQ=vMontantTvq");

// Baseline salon settings with both tax numbers and the test template set, so getHtmlReceipt has
// all it needs until a test removes something.
ParamAppInfo salon()
{
    ParamAppInfo p;
    p.nomSalon = QStringLiteral("Salon Éden");
    p.noTPS = QStringLiteral("812345678 RT0001");
    p.noTVQ = QStringLiteral("1234567890 TQ0001");
    p.urlLogo = QStringLiteral("https://salon.test/logo.png");
    p.htmlReceipt = kTemplate;
    return p;
}

// Baseline record in the taxes-added case, since both rates are positive: prixFinal 100.00 is the
// amount before taxes, and 100 + 5.00 TPS + 9.98 TVQ gives the 114.98 total. Rates and prices are
// text, the form taxCases feeds them in.
CaseHoraire appointment()
{
    CaseHoraire r;
    r.idCaseHoraire = QStringLiteral("4521");
    r.nomClient = QStringLiteral("Tremblay");
    r.prenomClient = QStringLiteral("Éloïse");
    r.dateJour = QStringLiteral("2024-03-05");
    r.nomAnimal = QStringLiteral("Médor");
    r.idRecu = QStringLiteral("1007");
    r.descSoins = QStringLiteral("Toilettage complet");
    r.noteRDV = QStringLiteral("Gentil");
    r.prixFinal = QStringLiteral("100.00");
    r.prixAvTx = QStringLiteral("114.98");
    r.tauxTPS = QStringLiteral("0.05");
    r.tauxTVQ = QStringLiteral("0.09975");
    return r;
}

// The value of one mark of the filled test template.
QString part(const QString &html, const QString &mark)
{
    // Splitting on '|' works here because no value used in these tests contains a '|'; such a
    // value would cut its chunk short.
    for (const QString &chunk : html.split(QLatin1Char('|'))) {
        // The '=' anchors the match to the whole mark rather than to any chunk that merely begins
        // with the same letters.
        if (chunk.startsWith(mark + QLatin1Char('=')))
            return chunk.mid(mark.size() + 1);
    }
    // No filled value in these tests equals this sentinel. A mark missing from the output
    // therefore fails the comparison instead of passing as an empty string, which matters for rows
    // that expect "".
    return QStringLiteral("<absent>");
}

} // namespace

// Each private slot is a test function; a slot named X_data supplies the rows that QTest runs X
// once for, read back with QFETCH.
class TestReceiptHtml : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void taxCases_data();
    void taxCases();
    void unreadableRates_data();
    void unreadableRates();
    void valuesAreText_data();
    void valuesAreText();
    void recordFields();
    void noTemplateNoReceipt();
    void subject();
};

// Each row gives the record's rates and prices as typed text and the salon's tax numbers, then the
// six expected values. When both rates are negative, prixFinal is the amount paid. In every other
// row prixFinal is the amount before taxes, and the total is that amount plus each tax rounded to
// the cent.
void TestReceiptHtml::taxCases_data()
{
    QTest::addColumn<QString>("tauxTPS");
    QTest::addColumn<QString>("tauxTVQ");
    QTest::addColumn<QString>("prixFinal");
    QTest::addColumn<QString>("prixAvTx");
    QTest::addColumn<QString>("noTPS"); // "<absent>": the parameter is missing
    QTest::addColumn<QString>("noTVQ");
    QTest::addColumn<QStringList>("expected"); // T, G, NTPS, NTVQ, MTPS, MTVQ
    const QString tps = QStringLiteral("812345678 RT0001");
    const QString tvq = QStringLiteral("1234567890 TQ0001");
    const QString lineTps = QStringLiteral("TPS: 812345678 RT0001 (5%)");
    const QString lineTvq = QStringLiteral("TVQ: 1234567890 TQ0001 (9.975%)");
    // Both rates are negative, so prixFinal 114.98 is what was paid and the taxes come from
    // prixAvTx 100.00. That gives 5.00 and 100 × 0.09975 = 9.975, which rounds to 9.98. The line
    // before taxes is then 114.98 − 5.00 − 9.98 = 100.00.
    QTest::newRow("rates including taxes")
        << "-0.05" << "-0.09975" << "114.98" << "100.00" << tps << tvq
        << QStringList{"100.00", "114.98", lineTps, lineTvq, "5.00", "9.98"};
    // Positive rates: 100.00 is before taxes, and the total is computed from it rather than read
    // from prixAvTx, as the later rows with other stored values show.
    QTest::newRow("taxes added")
        << "0.05" << "0.09975" << "100.00" << "114.98" << tps << tvq
        << QStringList{"100.00", "114.98", lineTps, lineTvq, "5.00", "9.98"};
    // One negative rate is not enough to make the price tax-included, so 100.00 is taken as the
    // amount before taxes. The −0.05 rate still yields 5.00 and prints as 5%, so its sign is
    // dropped. The zero TVQ adds 0.00, for a total of 105.00.
    QTest::newRow("one rate not negative: the price is before taxes")
        << "-0.05" << "0" << "100.00" << "105.00" << tps << tvq
        << QStringList{"100.00", "105.00", lineTps, "TVQ: 1234567890 TQ0001 (0.000%)", "5.00", "0.00"};
    // The mirror case: 80 is before taxes, 80 × 0.09975 = 7.98, and the total is 87.98. The amount
    // is shown with two decimals even though it was typed without them.
    QTest::newRow("other rate not negative")
        << "0" << "-0.09975" << "80" << "87.98" << tps << tvq
        << QStringList{"80.00", "87.98", "TPS: 812345678 RT0001 (0%)", lineTvq, "0.00", "7.98"};
    // An empty TPS number blanks both its number line and its amount, yet the 114.98 total still
    // includes the 5.00 of TPS.
    QTest::newRow("no TPS number")
        << "0.05" << "0.09975" << "100.00" << "114.98" << "" << tvq
        << QStringList{"100.00", "114.98", "", lineTvq, "", "9.98"};
    // A missing number and an empty one behave the same: every tax line is blank while the total
    // keeps both taxes.
    QTest::newRow("TPS number missing, no TVQ number")
        << "0.05" << "0.09975" << "100.00" << "114.98" << "<absent>" << ""
        << QStringList{"100.00", "114.98", "", "", "", ""};
    // Commas are read as decimal points in rates and prices. Here 50 × 0.05 = 2.50, and 50 ×
    // 0.09975 = 4.9875 rounds to 4.99, so 57.49 − 2.50 − 4.99 = 50.00.
    QTest::newRow("typed comma, including taxes")
        << "-0,05" << "-0,09975" << "57,49" << "50" << tps << tvq
        << QStringList{"50.00", "57.49", lineTps, lineTvq, "2.50", "4.99"};
    // The taxes are computed on the amount rounded to the cent, as printed, not on the typed
    // 0.125. T shows 0.13, TVQ is 0.13 × 0.5 = 0.065, which rounds to 0.07 where 0.125 × 0.5 would
    // give 0.06. TPS is 0.0065, which rounds to 0.01, and the total is 0.21.
    QTest::newRow("taxes computed on the amount as written")
        << "0.05" << "0.5" << "0.125" << "0.19" << tps << tvq
        << QStringList{"0.13", "0.21", lineTps, "TVQ: 1234567890 TQ0001 (50.000%)", "0.01", "0.07"};
    // The total is the sum of the lines, each tax to the cent (halves up), also
    // for a record whose stored total was computed otherwise.
    QTest::newRow("100, stored as 114.97")
        << "0.05" << "0.09975" << "100.00" << "114.97" << tps << tvq
        << QStringList{"100.00", "114.98", lineTps, lineTvq, "5.00", "9.98"};
    // 60 × 0.09975 = 5.985 rounds half up to 5.99, so the total is 60 + 3.00 + 5.99 = 68.99, not
    // the stored 68.98.
    QTest::newRow("60, stored as 68.98")
        << "0.05" << "0.09975" << "60.00" << "68.98" << tps << tvq
        << QStringList{"60.00", "68.99", lineTps, lineTvq, "3.00", "5.99"};
    // 140 × 0.09975 = 13.965 rounds to 13.97, and 140 + 7.00 + 13.97 = 160.97.
    QTest::newRow("140")
        << "0.05" << "0.09975" << "140.00" << "160.96" << tps << tvq
        << QStringList{"140.00", "160.97", lineTps, lineTvq, "7.00", "13.97"};
    // 220 × 0.09975 = 21.945 rounds to 21.95, and 220 + 11.00 + 21.95 = 252.95.
    QTest::newRow("220")
        << "0.05" << "0.09975" << "220.00" << "252.94" << tps << tvq
        << QStringList{"220.00", "252.95", lineTps, lineTvq, "11.00", "21.95"};
    // Taxes included: the taxes are taken from the amount before taxes, and the
    // line before them is what remains of the amount paid, so the lines add up
    // to it (the stored 86.98 would give 100.01).
    QTest::newRow("taxes included, 100.00 paid")
        << "-0.05" << "-0.09975" << "100.00" << "86.98" << tps << tvq
        << QStringList{"86.97", "100.00", lineTps, lineTvq, "4.35", "8.68"};
    // 43.49 × 0.05 = 2.1745 rounds to 2.17, and 43.49 × 0.09975 ≈ 4.338 rounds to 4.34, so 50.00 −
    // 2.17 − 4.34 = 43.49.
    QTest::newRow("taxes included, 50.00 paid")
        << "-0.05" << "-0.09975" << "50.00" << "43.49" << tps << tvq
        << QStringList{"43.49", "50.00", lineTps, lineTvq, "2.17", "4.34"};
    // 30.44 × 0.05 = 1.522 rounds to 1.52, and 30.44 × 0.09975 ≈ 3.036 rounds to 3.04, leaving
    // 35.00 − 4.56 = 30.44.
    QTest::newRow("taxes included, 35.00 paid")
        << "-0.05" << "-0.09975" << "35.00" << "30.44" << tps << tvq
        << QStringList{"30.44", "35.00", lineTps, lineTvq, "1.52", "3.04"};
    // Both taxes are still taken from 86.98, giving 4.35 and 8.68, even though the TPS lines are
    // blank, so the line before taxes is 86.97.
    QTest::newRow("taxes included, no TPS number: both taxes still taken out")
        << "-0.05" << "-0.09975" << "100.00" << "86.98" << "" << tvq
        << QStringList{"86.97", "100.00", "", lineTvq, "", "8.68"};
    // An unreadable amount paid counts as 0.00. The taxes still come from prixAvTx, and the line
    // before taxes shows the stored 86.98 rather than a difference.
    QTest::newRow("taxes included, amount paid not a number")
        << "-0.05" << "-0.09975" << "gratuit" << "86.98" << tps << tvq
        << QStringList{"86.98", "0.00", lineTps, lineTvq, "4.35", "8.68"};
    // Taxes added: the same amount before taxes, the taxes added to it.
    QTest::newRow("taxes added, 86.98 before taxes")
        << "0.05" << "0.09975" << "86.98" << "100.00" << tps << tvq
        << QStringList{"86.98", "100.01", lineTps, lineTvq, "4.35", "8.68"};
    // An unreadable price before taxes gives 0.00 in every amount, but the rate lines still print
    // because the rates themselves are readable.
    QTest::newRow("price not a number shows 0.00")
        << "0.05" << "0.09975" << "gratuit" << "" << tps << tvq
        << QStringList{"0.00", "0.00", lineTps, lineTvq, "0.00", "0.00"};
}

// Applies one row to copies of the baseline and compares the six values in the order of the
// expected column.
void TestReceiptHtml::taxCases()
{
    QFETCH(QString, tauxTPS);
    QFETCH(QString, tauxTVQ);
    QFETCH(QString, prixFinal);
    QFETCH(QString, prixAvTx);
    QFETCH(QString, noTPS);
    QFETCH(QString, noTVQ);
    QFETCH(QStringList, expected);
    ParamAppInfo p = salon();
    // Turns the "<absent>" sentinel into an unset optional, so a missing number can be tested
    // apart from an empty one.
    p.noTPS = noTPS == QLatin1String("<absent>") ? std::nullopt : std::optional(noTPS);
    p.noTVQ = noTVQ == QLatin1String("<absent>") ? std::nullopt : std::optional(noTVQ);
    CaseHoraire r = appointment();
    r.tauxTPS = tauxTPS;
    r.tauxTVQ = tauxTVQ;
    r.prixFinal = prixFinal;
    r.prixAvTx = prixAvTx;
    const std::optional<QString> html = getHtmlReceipt(p, r);
    // With readable rates a page is produced in every row here, even when a price is unreadable.
    QVERIFY(html.has_value());
    const QStringList marks{"T", "G", "NTPS", "NTVQ", "MTPS", "MTVQ"};
    for (int i = 0; i < marks.size(); ++i)
        QCOMPARE(part(*html, marks.at(i)), expected.at(i));
}

// A rate that is not a number, is empty, or is missing leaves the record with neither amounts nor
// a receipt.
void TestReceiptHtml::unreadableRates_data()
{
    QTest::addColumn<QString>("tauxTPS"); // "<absent>": the record lacks it
    QTest::addColumn<QString>("tauxTVQ");
    QTest::newRow("TPS rate not a number") << "cinq" << "0.09975";
    QTest::newRow("TVQ rate empty") << "0.05" << "";
    QTest::newRow("TVQ rate missing") << "0.05" << "<absent>";
}

void TestReceiptHtml::unreadableRates()
{
    QFETCH(QString, tauxTPS);
    QFETCH(QString, tauxTVQ);
    CaseHoraire r = appointment();
    // tauxTPS goes through the same sentinel conversion, so either column may use "<absent>".
    r.tauxTPS = tauxTPS == QLatin1String("<absent>") ? std::nullopt : std::optional(tauxTPS);
    r.tauxTVQ = tauxTVQ == QLatin1String("<absent>") ? std::nullopt : std::optional(tauxTVQ);
    // receiptAmounts fails as well as getHtmlReceipt, so no amounts at all are produced for such a
    // record.
    QVERIFY(!receiptAmounts(salon(), r).has_value());
    QVERIFY(!getHtmlReceipt(salon(), r).has_value());
}

// Each row puts one value in one record or salon field and names the mark where it appears. Values
// are escaped as text: <, >, &, ' and " become entities. A line break, whether \n or \r\n, becomes
// <br> after escaping, so that tag is the only markup a value can add.
void TestReceiptHtml::valuesAreText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("expected");
    QTest::newRow("client name with a tag") << "nomClient" << "<b>Tremblay</b>" << "C"
                                            << "&lt;b&gt;Tremblay&lt;/b&gt;";
    QTest::newRow("note of two lines") << "noteRDV" << "Gentil\nMord un peu" << "R" << "Gentil<br>Mord un peu";
    QTest::newRow("note with a tag and a line break") << "noteRDV" << "<script>alert(1)</script>\r\nfin & cie"
                                                      << "R" << "&lt;script&gt;alert(1)&lt;/script&gt;<br>fin &amp; cie";
    QTest::newRow("first name with quotes") << "prenomClient" << "O'Neil \"Jo\"" << "P"
                                            << "O&#39;Neil &quot;Jo&quot;";
    QTest::newRow("animal with an ampersand") << "nomAnimal" << "Tic & Tac" << "A" << "Tic &amp; Tac";
    QTest::newRow("care with a tag") << "descSoins" << "Bain <i>spa</i>" << "S" << "Bain &lt;i&gt;spa&lt;/i&gt;";
    QTest::newRow("date as stored") << "dateJour" << "2024-03-05<br>" << "D" << "2024-03-05&lt;br&gt;";
    // The logo address is escaped inside the src attribute, so its quotes cannot close the
    // attribute and add an onerror, and the & of the query becomes &amp;.
    QTest::newRow("logo address leaves no attribute")
        << "urlLogo" << "https://x.test/l.png?a=1&b=\"2\" onerror=\"x\"" << "L"
        << "<img src=\"https://x.test/l.png?a=1&amp;b=&quot;2&quot; onerror=&quot;x&quot;\">";
    // Inserted values are not scanned again for placeholders, so a client named vNoteRdv keeps
    // that text while the note is filled at its own mark.
    QTest::newRow("client named like a placeholder") << "nomClient" << "vNoteRdv" << "C" << "vNoteRdv";
}

void TestReceiptHtml::valuesAreText()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, mark);
    QFETCH(QString, expected);
    ParamAppInfo p = salon();
    CaseHoraire r = appointment();
    // The field is chosen by name; a name that matches none leaves the baseline untouched.
    if (field == QLatin1String("nomClient"))
        r.nomClient = value;
    else if (field == QLatin1String("prenomClient"))
        r.prenomClient = value;
    else if (field == QLatin1String("noteRDV"))
        r.noteRDV = value;
    else if (field == QLatin1String("nomAnimal"))
        r.nomAnimal = value;
    else if (field == QLatin1String("descSoins"))
        r.descSoins = value;
    else if (field == QLatin1String("dateJour"))
        r.dateJour = value;
    else if (field == QLatin1String("urlLogo"))
        p.urlLogo = value;
    const std::optional<QString> html = getHtmlReceipt(p, r);
    QVERIFY(html.has_value());
    QCOMPARE(part(*html, mark), expected);
    // The salon's own markup stays as written.
    QVERIFY(html->startsWith(QStringLiteral("<h1>Salon Éden</h1>|")));
}

// Checks that each plain text field lands at its mark unchanged. It also checks that the salon
// name is escaped like the record's values, while the template's own <h1> stays markup.
void TestReceiptHtml::recordFields()
{
    ParamAppInfo p = salon();
    p.nomSalon = QStringLiteral("Chez Lulu & fils");
    CaseHoraire r = appointment();
    const std::optional<QString> html = getHtmlReceipt(p, r);
    QVERIFY(html.has_value());
    QVERIFY(html->startsWith(QStringLiteral("<h1>Chez Lulu &amp; fils</h1>|")));
    QCOMPARE(part(*html, "C"), QStringLiteral("Tremblay"));
    QCOMPARE(part(*html, "P"), QStringLiteral("Éloïse"));
    QCOMPARE(part(*html, "D"), QStringLiteral("2024-03-05"));
    QCOMPARE(part(*html, "A"), QStringLiteral("Médor"));
    QCOMPARE(part(*html, "L"), QStringLiteral("<img src=\"https://salon.test/logo.png\">"));
    QCOMPARE(part(*html, "F"), QStringLiteral("1007"));
    QCOMPARE(part(*html, "S"), QStringLiteral("Toilettage complet"));
    QCOMPARE(part(*html, "R"), QStringLiteral("Gentil"));
    // No receipt number, no note: empty, while every other line is filled.
    r.idRecu.reset();
    r.noteRDV.reset();
    const std::optional<QString> bare = getHtmlReceipt(p, r);
    QVERIFY(bare.has_value());
    // An empty value differs from part()'s "<absent>", so this proves the mark is present and
    // empty.
    QCOMPARE(part(*bare, "F"), QString());
    QCOMPARE(part(*bare, "R"), QString());
    // The amounts do not depend on the receipt number or the note.
    QCOMPARE(part(*bare, "T"), QStringLiteral("100.00"));
    // Every placeholder went: none of the template's is left.
    QVERIFY(!bare->contains(QLatin1String("vNo")) && !bare->contains(QLatin1String("vMontant")));
}

// Without a template there is nothing to fill, so no receipt is produced even for a complete
// record.
void TestReceiptHtml::noTemplateNoReceipt()
{
    ParamAppInfo p = salon();
    p.htmlReceipt.reset();
    QVERIFY(!getHtmlReceipt(p, appointment()).has_value());
}

void TestReceiptHtml::subject()
{
    CaseHoraire r = appointment();
    r.idRecu.reset(); // the subject carries the appointment's id, not the receipt number
    // The subject is "Reçu no", the idCaseHoraire 4521, a dash and the salon name.
    QCOMPARE(receiptSubject(salon(), r), QStringLiteral("Reçu no 4521 - Salon Éden"));
}

// Runs every slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestReceiptHtml)
#include "tst_receiptHtml.moc"

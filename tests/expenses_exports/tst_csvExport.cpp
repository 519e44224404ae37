// The text of the export files: the revenue, client and expense extractions and the
// stored queries, byte for byte.
#include "expenses_exports/csvExport.h"

#include <QTest>

namespace {

// Fixed receipt, groomer, date, client, animal and service texts; only the two tax rates and the
// two prices vary between cases.
CaseHoraire appointment(const QString &tps, const QString &tvq, const QString &prixFinal, const QString &prixAvTx)
{
    CaseHoraire r;
    r.idRecu = QStringLiteral("5001");
    r.prenomToiletteur = QStringLiteral("Julie");
    r.nomToiletteur = QStringLiteral("Bélanger");
    r.dateJour = QStringLiteral("2024-03-05");
    r.prenomClient = QStringLiteral("Hélène");
    r.nomClient = QStringLiteral("Côté");
    r.nomAnimal = QStringLiteral("Mousse");
    r.descSoins = QStringLiteral("Bain et coupe");
    r.tauxTPS = tps;
    r.tauxTVQ = tvq;
    r.prixFinal = prixFinal;
    r.prixAvTx = prixAvTx;
    return r;
}

// The revenue and expense headers end with a newline. The client header also ends each row, as its
// data rows do, with a separator before the newline.
const QString kRevenueHeader = QStringLiteral("# Reçu;TOILETTEUR;DATE;CLIENT;ANIMAL;SERVICE;PRIX;TVQ;TPS;MONTANT\n");
const QString kExpensesHeader = QStringLiteral(
    "No Réf.;DATE;Description de la dépense;Départ;Destination;Retour à domicile;KM;PRIX;TVQ;TPS;MONTANT\n");
const QString kClientsHeader = QStringLiteral("NOM;PRÉNOM;actif;ANIMAUX;FIXE;CELLULAIRE;COURRIEL;ADRESSE;"
                                              "ANNIVERSAIRE;NOTE CLIENT;NOTE CLIENT 2;NOTE CLIENT 3;NOTE CLIENT 4;\n");

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyAnswers();
    void revenueRows_data();
    void revenueRows();
    void revenueTotalsAddTheRoundedTaxes();
    void revenueFailsOnAnAmountThatIsNoNumber_data();
    void revenueFailsOnAnAmountThatIsNoNumber();
    void clientRows_data();
    void clientRows();
    void expenseRow();
    void expenseAmountsThatAreNoNumbers();
    void textCells_data();
    void textCells();
    void neutralisedNameInEveryExtraction();
    void storedQueryIsItsHeadersAndTheAnswer_data();
    void storedQueryIsItsHeadersAndTheAnswer();
};

void TestCsvExport::emptyAnswers()
{
    // With no rows, revenue and expenses give the header and a total row of zeros with no final
    // newline; the expense total has one more column, for KM. Clients give the header only, with
    // no total row.
    QCOMPARE(revenueCsv({}).value(), kRevenueHeader + QStringLiteral(";;;;;TOTAL:;0.00;0.00;0.00;0.00"));
    QCOMPARE(expensesCsv({}), kExpensesHeader + QStringLiteral(";;;;;TOTAL:;0.00;0.00;0.00;0.00;0.00"));
    QCOMPARE(clientsCsv({}), kClientsHeader);
    // The text starts with no byte order mark.
    QVERIFY(!revenueCsv({})->contains(QChar(0xFEFF)));
}

void TestCsvExport::revenueRows_data()
{
    QTest::addColumn<QString>("tps");
    QTest::addColumn<QString>("tvq");
    QTest::addColumn<QString>("prixFinal");
    QTest::addColumn<QString>("prixAvTx");
    // PRIX;TVQ;TPS;MONTANT as written in the row. Negative rates are the taxes-included cases. For
    // "taxes added", 50 x 0.09975 = 4.9875 gives 4.99, 50 x 0.05 gives 2.50, and 50 + 4.99 + 2.50
    // = 57.49.
    QTest::addColumn<QString>("amounts");

    // In double precision 0.09975 x 100 lies just above 9.975.
    QTest::newRow("taxes included") << "-0.05" << "-0.09975" << "114.98" << "100.00" << "100.00;9.98;5.00;114.98";
    QTest::newRow("negative TPS, positive TVQ")
        << "-0.05" << "0.09975" << "114.98" << "100.00" << "100.00;-9.98;5.00;114.98";
    QTest::newRow("taxes added") << "0.05" << "0.09975" << "50" << "57.49" << "50.00;4.99;2.50;57.49";
    // A decimal comma is read as a point: "40,5" gives 40.50.
    QTest::newRow("no tax") << "0" << "0" << "40,5" << "40,5" << "40.50;0.00;0.00;40.50";
    // 140 x 0.09975 is 13.965, held in binary just below it: 13.97 on the
    // decimal product, as the appointment's own total has it.
    QTest::newRow("taxes added, a half cent") << "0.05" << "0.09975" << "140" << "160.97" << "140.00;13.97;7.00;160.97";
    QTest::newRow("taxes included, a half cent")
        << "-0.05" << "-0.09975" << "160.97" << "140.00" << "140.00;13.97;7.00;160.97";
    // Taxes included, each from the stored amount before them (86.98): the
    // price is what remains of the 100.00 paid, and the row adds up.
    QTest::newRow("taxes included, 100.00 paid")
        << "-0.05" << "-0.09975" << "100.00" << "86.98" << "86.97;8.68;4.35;100.00";
    QTest::newRow("taxes added, 86.98 before them")
        << "0.05" << "0.09975" << "86.98" << "100.01" << "86.98;8.68;4.35;100.01";
}

void TestCsvExport::revenueRows()
{
    QFETCH(QString, tps);
    QFETCH(QString, tvq);
    QFETCH(QString, prixFinal);
    QFETCH(QString, prixAvTx);
    QFETCH(QString, amounts);
    const QString text = revenueCsv({appointment(tps, tvq, prixFinal, prixAvTx)}).value();
    const QString row = QStringLiteral("5001;Julie Bélanger;2024-03-05;Hélène Côté;Mousse;Bain et coupe;") + amounts;
    // With a single row, the total row repeats its amounts and ends without a newline.
    QCOMPARE(text, kRevenueHeader + row + QStringLiteral("\n;;;;;TOTAL:;") + amounts);
}

void TestCsvExport::revenueTotalsAddTheRoundedTaxes()
{
    // Each row's TVQ of 0.004 shows 0.00 and its TPS of 0.005 shows 0.01: the totals
    // add the cells (0.00 and 0.03), not the products (0.012 and 0.015).
    const CaseHoraire row =
        appointment(QStringLiteral("0.005"), QStringLiteral("0.004"), QStringLiteral("1"), QStringLiteral("1.01"));
    const QString text = revenueCsv({row, row, row}).value();
    // All three rows are identical, and the total price is 3 x 1.00 and the total amount 3 x 1.01.
    QCOMPARE(text.count(QStringLiteral(";1.00;0.00;0.01;1.01\n")), 3);
    QVERIFY(text.endsWith(QStringLiteral("\n;;;;;TOTAL:;3.00;0.00;0.03;3.03")));
}

void TestCsvExport::revenueFailsOnAnAmountThatIsNoNumber_data()
{
    QTest::addColumn<int>("field");
    QTest::newRow("prixFinal absent") << 0;
    QTest::newRow("prixAvTx not a number") << 1;
    QTest::newRow("tauxTPS absent") << 2;
    QTest::newRow("tauxTVQ empty") << 3;
}

void TestCsvExport::revenueFailsOnAnAmountThatIsNoNumber()
{
    QFETCH(int, field);
    CaseHoraire r = appointment(QStringLiteral("0.05"), QStringLiteral("0.09975"), QStringLiteral("10"),
                                QStringLiteral("11.5"));
    // Cases 0 and 2 leave the value absent, case 1 makes it text that is no number, and case 3
    // leaves it empty.
    switch (field) {
    case 0: r.prixFinal.reset(); break;
    case 1: r.prixAvTx = QStringLiteral("n/a"); break;
    case 2: r.tauxTPS.reset(); break;
    default: r.tauxTVQ = QString(); break;
    }
    // A valid row comes first, so a single bad row makes the whole extraction fail rather than
    // being skipped.
    QVERIFY(!revenueCsv({appointment(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")), r}));
}

void TestCsvExport::clientRows_data()
{
    QTest::addColumn<std::optional<QString>>("telMaison");
    QTest::addColumn<std::optional<QString>>("telCell");
    QTest::addColumn<QString>("phones");
    // Exactly ten characters are cut 3-3-4 whatever they are, so "819555123x" becomes
    // 819-555-123x. Seven or eleven characters pass through unchanged, and an absent number and an
    // empty one both give an empty cell.
    QTest::newRow("ten characters") << std::optional<QString>(QStringLiteral("8195551234"))
                                    << std::optional<QString>(QStringLiteral("819555123x")) << "819-555-1234;819-555-123x;";
    QTest::newRow("other lengths unchanged") << std::optional<QString>(QStringLiteral("5551234"))
                                             << std::optional<QString>(QStringLiteral("18195551234"))
                                             << "5551234;18195551234;";
    QTest::newRow("absent and empty") << std::optional<QString>() << std::optional<QString>(QString()) << ";;";
}

void TestCsvExport::clientRows()
{
    QFETCH(std::optional<QString>, telMaison);
    QFETCH(std::optional<QString>, telCell);
    QFETCH(QString, phones);
    ClientInfo c;
    c.nomClient = QStringLiteral("Côté");
    c.prenomClient = QStringLiteral("Hélène");
    c.actif = QStringLiteral("1");
    c.animaux = QStringLiteral("Mousse, Pistache");
    c.telMaison = telMaison;
    c.telCell = telCell;
    c.courriel = QStringLiteral("helene@example.test");
    // The comma in the address stays unquoted, since only ';' separates cells.
    c.adresseDep = QStringLiteral("12 rue des Érables, Magog");
    c.note = QStringLiteral("Préfère le matin");
    c.note4 = QStringLiteral("n4");
    // anniversaire, note2 and note3 absent: empty cells.
    QCOMPARE(clientsCsv({c}), kClientsHeader + QStringLiteral("Côté;Hélène;1;Mousse, Pistache;") + phones
                                  + QStringLiteral("helene@example.test;12 rue des Érables, Magog;;Préfère le matin;;;n4;\n"));
}

void TestCsvExport::expenseRow()
{
    DepenseInfo d;
    d.refNum = QStringLiteral("F-1001");
    d.dateDepense = QStringLiteral("2024-03-02");
    d.descDepense = QStringLiteral("Déplacement chez le fournisseur");
    d.adresseDep = QStringLiteral("Salon");
    d.adresseDest = QStringLiteral("Fournisseur");
    d.retourDomicile = QStringLiteral("1");
    d.km = QStringLiteral("12,345");
    d.montantDepense = QStringLiteral("17.283");
    d.montantTvq = QStringLiteral("0");
    d.montantTps = QStringLiteral("0");
    d.montantTotal = QStringLiteral("17.283");
    DepenseInfo e = d;
    e.retourDomicile = QStringLiteral("0");
    // "1" shows as Oui and "0" as Non. Amounts are rounded to cents (17.283 gives 17.28), and the
    // amount totals add the rounded cells: 17.28 + 17.28 = 34.56.
    e.km = QStringLiteral("0.005");
    // The KM cell keeps its text; the total adds the rounded kilometres (12.35 + 0.01).
    QCOMPARE(expensesCsv({d, e}),
             kExpensesHeader
                 + QStringLiteral("F-1001;2024-03-02;Déplacement chez le fournisseur;Salon;Fournisseur;Oui;12,345;"
                                  "17.28;0.00;0.00;17.28\n"
                                  "F-1001;2024-03-02;Déplacement chez le fournisseur;Salon;Fournisseur;Non;0.005;"
                                  "17.28;0.00;0.00;17.28\n"
                                  ";;;;;TOTAL:;12.36;34.56;0.00;0.00;34.56"));
}

void TestCsvExport::expenseAmountsThatAreNoNumbers()
{
    DepenseInfo d;
    d.km = QStringLiteral("beaucoup");
    d.montantDepense = QStringLiteral("10.00");
    d.montantTotal = QStringLiteral("dix");
    // Unlike revenue, expenses never fail. Text that is no number stays in the KM cell but adds 0
    // to the total, and an amount that is no number shows 0.00. An absent return flag shows Non.
    QCOMPARE(expensesCsv({d}), kExpensesHeader + QStringLiteral(";;;;;Non;beaucoup;10.00;0.00;0.00;0.00\n"
                                                                ";;;;;TOTAL:;0.00;10.00;0.00;0.00;0.00"));
}

void TestCsvExport::textCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << "Hélène Côté" << "Hélène Côté";
    // A leading =, +, -, @, tab or CR gets an apostrophe. The cell is then quoted when it holds
    // ';', '"', LF or CR, with inner quotes doubled.
    QTest::newRow("formula") << "=HYPERLINK(\"http://x.test\")" << "\"'=HYPERLINK(\"\"http://x.test\"\")\"";
    QTest::newRow("plus") << "+1 819 555" << "'+1 819 555";
    QTest::newRow("minus text") << "-Rex" << "'-Rex";
    QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
    QTest::newRow("tab") << "\tx" << "'\tx";
    QTest::newRow("carriage return") << "\rx" << "\"'\rx\"";
    // A signed number is left alone; only text after a sign is neutralised.
    QTest::newRow("negative number stays") << "-12.5" << "-12.5";
    QTest::newRow("signed comma number stays") << "+12,5" << "+12,5";
    QTest::newRow("separator quoted") << "Bain; coupe" << "\"Bain; coupe\"";
    QTest::newRow("quote doubled") << "dit \"Rex\"" << "\"dit \"\"Rex\"\"\"";
    QTest::newRow("line feed quoted") << "ligne 1\nligne 2" << "\"ligne 1\nligne 2\"";
    QTest::newRow("empty") << "" << "";
}

void TestCsvExport::textCells()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(csvTextCell(text), cell);
}

void TestCsvExport::neutralisedNameInEveryExtraction()
{
    const QString name = QStringLiteral("=HYPERLINK(\"http://x.test\",\"clic\")");
    const QString cell = QStringLiteral("\"'=HYPERLINK(\"\"http://x.test\"\",\"\"clic\"\")\"");
    CaseHoraire r = appointment(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"));
    r.nomAnimal = name;
    // The animal cell sits just before the service cell.
    QVERIFY(revenueCsv({r})->contains(QStringLiteral(";") + cell + QStringLiteral(";Bain et coupe;")));
    ClientInfo c;
    c.nomClient = name;
    // The client name is the first cell of the first row.
    QVERIFY(clientsCsv({c}).startsWith(kClientsHeader + cell + QStringLiteral(";")));
    DepenseInfo d;
    d.descDepense = name;
    // In the expense row the description follows the empty reference and date cells and comes
    // before the empty addresses and Non.
    QVERIFY(expensesCsv({d}).contains(QStringLiteral(";;") + cell + QStringLiteral(";;;Non;")));
}

void TestCsvExport::storedQueryIsItsHeadersAndTheAnswer_data()
{
    QTest::addColumn<QString>("colEntetes");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("csv");
    // The header line, a newline, then the answer; each answer cell is checked on its own.
    QTest::newRow("plain rows") << "A;B" << "a;b\nc;é\n" << "A;B\na;b\nc;é\n";
    // With no headers and no answer, the text is a single newline.
    QTest::newRow("no header, no rows") << "" << "" << "\n";
    QTest::newRow("a formula") << "NOM;VILLE" << "=1+1;Laval\n" << "NOM;VILLE\n'=1+1;Laval\n";
    QTest::newRow("every leading sign of a formula")
        << "A" << "+1+1;-A1;@SUM(A1);\tx;-5;+2.5\n" << "A\n'+1+1;'-A1;'@SUM(A1);'\tx;-5;+2.5\n";
    QTest::newRow("a link that runs")
        << "A" << "\"=HYPERLINK(\"\"http://x.test\"\";\"\"Cliquez\"\")\";b\n"
        << "A\n\"'=HYPERLINK(\"\"http://x.test\"\";\"\"Cliquez\"\")\";b\n";
    QTest::newRow("a quoted cell with a separator stays one cell") << "A;B" << "\"Côté; Jean\";b\n"
                                                                    << "A;B\n\"Côté; Jean\";b\n";
    QTest::newRow("a quoted cell with a line break") << "A;B" << "\"1 rue\nLaval\";b\n"
                                                      << "A;B\n\"1 rue\nLaval\";b\n";
    // A quote inside an unquoted cell makes the cell quoted, with that quote doubled.
    QTest::newRow("a lone quote inside a cell is quoted") << "A" << "5\" chien\n" << "A\n\"5\"\" chien\"\n";
    QTest::newRow("CR LF line ends stay") << "A;B" << "a;b\r\nc;d\n" << "A;B\na;b\r\nc;d\n";
    // A CR that does not end a line stays inside its cell, which is then quoted; CR LF line ends
    // pass through unchanged.
    QTest::newRow("a lone CR is in its cell") << "A;B" << "a\rb;c\n" << "A;B\n\"a\rb\";c\n";
    QTest::newRow("a last row without its line end") << "A" << "a\nb" << "A\na\nb";
    QTest::newRow("an empty row and empty cells") << "A;B" << ";\n\nx;\n" << "A;B\n;\n\nx;\n";
    // The header cells are neutralised as well.
    QTest::newRow("a header's formula") << "=1+1;B" << "a;b\n" << "'=1+1;B\na;b\n";
    // A last row of one quoted empty cell stays a row when the file is read.
    QTest::newRow("a last row of an empty quoted cell") << "A" << "a\n\"\"" << "A\na\n\"\"";
}

void TestCsvExport::storedQueryIsItsHeadersAndTheAnswer()
{
    QFETCH(QString, colEntetes);
    QFETCH(QString, answer);
    QFETCH(QString, csv);
    QCOMPARE(storedQueryCsv(colEntetes, answer), csv);
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvExport.moc"

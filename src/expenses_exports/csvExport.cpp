/*
 * Builds the text of the export files and reads ";"-separated text back. Each export writes its
 * header, then one row per record whose cells are joined by ";", with every record text passed
 * through csvTextCell; the revenue and expense exports then add a totals line that has no line
 * end. The reading side, readCsvRowsWithEnds, splits a text into cells and keeps the line end of
 * each row. readCsvRows drops those ends, while storedQueryCsv escapes every cell again and writes
 * each row back with its own end.
 */
#include "expenses_exports/csvExport.h"

#include "utils/utils.h"

#include <QStringList>

#include <utility>

namespace {

// True as soon as one character is ";", a double quote, CR or LF; an empty text is never quoted.
bool mustQuote(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    }
    return false;
}

// Only a text whose first character is one of the six listed and which readDecimal cannot read
// gets the mark; any text readDecimal reads as a number is left as it is.
bool looksLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-')
        && first != QLatin1Char('@') && first != QLatin1Char('\t') && first != QLatin1Char('\r'))
        return false;
    return !readDecimal(text).has_value();
}

QString joined(const QStringList &cells)
{
    return cells.join(QLatin1String(kCsvSeparator));
}

// The space is always there: with both names absent the cell is " ".
QString person(const std::optional<QString> &first, const std::optional<QString> &last)
{
    return first.value_or(QString()) + QLatin1Char(' ') + last.value_or(QString());
}

// The value of a money text, or 0 when it is no number.
double valueOr0(const std::optional<QString> &text)
{
    if (!text)
        return 0.0;
    return readDecimal(*text).value_or(0.0);
}

// Five empty cells put the label in the sixth column, so the totals fall under PRIX to MONTANT in
// the revenue file and under KM to MONTANT in the expense file; the line has no line end.
QString totalsLine(const QString &label, const QList<double> &totals)
{
    QStringList cells(5, QString());
    cells << label;
    for (double total : totals)
        cells << moneyCell(total);
    return joined(cells);
}

} // namespace

// For example "a;b" becomes "\"a;b\"", and say "hi" becomes "\"say \"\"hi\"\"\"".
QString csvCell(const QString &text)
{
    if (!mustQuote(text))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An absent text is an empty cell. The "'" is added before quoting, so "=a;b" is written as
// "\"'=a;b\"".
QString csvTextCell(const std::optional<QString> &text)
{
    const QString value = text.value_or(QString());
    return csvCell(looksLikeFormula(value) ? QLatin1Char('\'') + value : value);
}

// Goes through the rounded text so that the sums add up exactly the numbers that the cells show.
double roundedMoney(double value)
{
    return strToDouble(roundedText(value, 2));
}

QString moneyCell(double value)
{
    return roundedText(value, 2);
}

QString revenueHeader()
{
    return QStringLiteral("# Reçu;TOILETTEUR;DATE;CLIENT;ANIMAL;SERVICE;PRIX;TVQ;TPS;MONTANT") + QLatin1String(kCsvLineEnd);
}

// strToDouble throws on any text it cannot convert, and the catch then drops the whole file rather
// than writing a partial one.
std::optional<QString> revenueCsv(const QList<CaseHoraire> &records)
{
    QString text = revenueHeader();
    double totalPrix = 0, totalTvq = 0, totalTps = 0, totalMontant = 0;
    try {
        for (const CaseHoraire &r : records) {
            const double t = strToDouble(r.tauxTPS);
            const double q = strToDouble(r.tauxTVQ);
            const double prixAvTx = strToDouble(r.prixAvTx);
            const double prixFinal = strToDouble(r.prixFinal);
            // The sign of the TPS rate alone tells whether the price includes the taxes.
            const bool taxesIncluded = t < 0;
            // With the taxes included the amount column is prixFinal and the price column
            // prixAvTx; without them the two columns swap.
            const double montant = taxesIncluded ? prixFinal : prixAvTx;
            const double base = taxesIncluded ? prixAvTx : prixFinal;
            // With a negative TPS rate the sign turns sign * t back to a positive rate for
            // roundedTax.
            const double sign = taxesIncluded ? -1.0 : 1.0;
            // Each tax to the cent on the decimal product, halves up.
            const double tvq = roundedTax(base, sign * q);
            const double tps = roundedTax(base, sign * t);
            // Both taxes in the amount paid: the price before them is what
            // remains of it, so that the row adds up to what was paid.
            const bool bothIncluded = taxesIncluded && q < 0;
            // The price is written with moneyCell when it is computed, and from its record text
            // with getMoneyFormat otherwise.
            const double prix = bothIncluded ? amountLessTaxes(prixFinal, tps, tvq) : taxesIncluded ? prixAvTx : prixFinal;
            totalPrix += prix;
            totalTvq += tvq;
            totalTps += tps;
            totalMontant += montant;
            text += joined({csvTextCell(r.idRecu), csvTextCell(person(r.prenomToiletteur, r.nomToiletteur)),
                            csvTextCell(r.dateJour), csvTextCell(person(r.prenomClient, r.nomClient)),
                            csvTextCell(r.nomAnimal), csvTextCell(r.descSoins),
                            bothIncluded ? moneyCell(prix) : getMoneyFormat(taxesIncluded ? r.prixAvTx : r.prixFinal),
                            moneyCell(tvq), moneyCell(tps),
                            getMoneyFormat(taxesIncluded ? r.prixFinal : r.prixAvTx)})
                + QLatin1String(kCsvLineEnd);
        }
    } catch (const ConversionError &) {
        return std::nullopt;
    }
    // The totals sum the unrounded prix and montant values, and the rounded taxes.
    return text + totalsLine(QStringLiteral("TOTAL:"), {totalPrix, totalTvq, totalTps, totalMontant});
}

QString clientsHeader()
{
    return QStringLiteral("NOM;PRÉNOM;actif;ANIMAUX;FIXE;CELLULAIRE;COURRIEL;ADRESSE;ANNIVERSAIRE;"
                          "NOTE CLIENT;NOTE CLIENT 2;NOTE CLIENT 3;NOTE CLIENT 4;")
        + QLatin1String(kCsvLineEnd);
}

// Every cell, the last one included, is followed by ";", which matches the trailing ";" of the
// header.
QString clientsCsv(const QList<ClientInfo> &records)
{
    const auto phone = [](const std::optional<QString> &text) {
        // phoneFormat is only called for a present number; an absent one gives an empty cell.
        return text ? phoneFormat(text, QStringLiteral("-")) : QString();
    };
    QString text = clientsHeader();
    for (const ClientInfo &c : records) {
        const QStringList cells = {
            csvTextCell(c.nomClient), csvTextCell(c.prenomClient), csvTextCell(c.actif),
            csvTextCell(c.animaux),   csvTextCell(phone(c.telMaison)), csvTextCell(phone(c.telCell)),
            csvTextCell(c.courriel),  csvTextCell(c.adresseDep),  csvTextCell(c.anniversaire),
            csvTextCell(c.note),      csvTextCell(c.note2),       csvTextCell(c.note3),
            csvTextCell(c.note4),
        };
        for (const QString &cell : cells)
            text += cell + QLatin1String(kCsvSeparator);
        text += QLatin1String(kCsvLineEnd);
    }
    return text;
}

QString expensesHeader()
{
    return QStringLiteral("No Réf.;DATE;Description de la dépense;Départ;Destination;Retour à domicile;"
                          "KM;PRIX;TVQ;TPS;MONTANT")
        + QLatin1String(kCsvLineEnd);
}

QString expensesCsv(const QList<DepenseInfo> &records)
{
    QString text = expensesHeader();
    double totals[5] = {0, 0, 0, 0, 0};
    for (const DepenseInfo &d : records) {
        // Each value is rounded before it is added, so each total equals the sum of the cells
        // shown; a missing or non-numeric text counts as 0.
        const double km = roundedMoney(valueOr0(d.km));
        const double prix = roundedMoney(valueOr0(d.montantDepense));
        const double tvq = roundedMoney(valueOr0(d.montantTvq));
        const double tps = roundedMoney(valueOr0(d.montantTps));
        const double montant = roundedMoney(valueOr0(d.montantTotal));
        totals[0] += km;
        totals[1] += prix;
        totals[2] += tvq;
        totals[3] += tps;
        totals[4] += montant;
        // Only the exact text "1" gives "Oui"; an absent or any other value gives "Non". The cell
        // is a fixed text and needs no escaping.
        const QString retour = d.retourDomicile == QStringLiteral("1") ? QStringLiteral("Oui") : QStringLiteral("Non");
        // The KM cell is written from the record's own text, while the total adds its rounded
        // number.
        text += joined({csvTextCell(d.refNum), csvTextCell(d.dateDepense), csvTextCell(d.descDepense),
                        csvTextCell(d.adresseDep), csvTextCell(d.adresseDest), retour, csvTextCell(d.km),
                        moneyCell(prix), moneyCell(tvq), moneyCell(tps), moneyCell(montant)})
            + QLatin1String(kCsvLineEnd);
    }
    return text + totalsLine(QStringLiteral("TOTAL:"), {totals[0], totals[1], totals[2], totals[3], totals[4]});
}

namespace {

// One row of a ";"-separated text and the line end that ended it ("\n",
// "\r\n", or none for a last line without one).
struct CsvRow
{
    QStringList cells;
    QString lineEnd;
};

// A quote opens a quoted cell only when nothing has been read into the cell yet; a quote in the
// middle of a cell is kept as text. A lone CR outside quotes is also kept as text. For example,
// "a;b\r\nc" gives the rows [a, b] ending "\r\n" and [c] with no end.
QList<CsvRow> readCsvRowsWithEnds(QStringView text)
{
    QList<CsvRow> rows;
    QStringList cells;
    QString cell;
    bool inQuotes = false;
    // This flag keeps a final "\n" from adding an empty row, while a last line that holds only
    // "\"\"" or ";" still counts as a row.
    bool lineHasText = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c != QLatin1Char('"'))
                cell.append(c);
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                cell.append(text.at(++i));
            else
                inQuotes = false;
            continue;
        }
        const bool crlf = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        if (c == QLatin1Char('"') && cell.isEmpty()) {
            inQuotes = true;
            lineHasText = true;
        } else if (c == QLatin1Char(';')) {
            cells.append(std::exchange(cell, QString()));
            lineHasText = true;
        } else if (c == QLatin1Char('\n') || crlf) {
            if (crlf)
                ++i;
            cells.append(std::exchange(cell, QString()));
            // std::exchange empties cells and cell for the next row without another copy.
            rows.append({std::exchange(cells, QStringList()), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")});
            lineHasText = false;
        } else {
            cell.append(c);
            lineHasText = true;
        }
    }
    // The last line, when the text does not end with a line end.
    if (lineHasText || !cell.isEmpty()) {
        cells.append(cell);
        rows.append({cells, QString()});
    }
    return rows;
}

// Each cell is escaped again as a text cell, so a stored formula or separator is neutralised just
// as it is in the other exports.
QString writtenRows(const QList<CsvRow> &rows)
{
    QString text;
    for (const CsvRow &row : rows) {
        QStringList written;
        written.reserve(row.cells.size());
        for (const QString &cell : row.cells)
            written.append(csvTextCell(cell));
        // A last line of one empty cell ("" as it came) is written quoted, so
        // that it stays a line.
        if (row.lineEnd.isEmpty() && row.cells == QStringList{QString()})
            written = QStringList{QStringLiteral("\"\"")};
        text += joined(written) + row.lineEnd;
    }
    return text;
}

} // namespace

// Drops the line ends, which only storedQueryCsv needs.
QList<QStringList> readCsvRows(QStringView text)
{
    QList<QStringList> rows;
    for (CsvRow &row : readCsvRowsWithEnds(text))
        rows.append(std::move(row.cells));
    return rows;
}

QString storedQueryCsv(const std::optional<QString> &colEntetes, const QString &answer)
{
    // Both the header and the rows are the service's: each cell is written
    // as the other extractions write theirs; each line ends as it came.
    QList<CsvRow> header = readCsvRowsWithEnds(colEntetes.value_or(QString()));
    // An absent or empty header becomes one empty cell. Its line end is then set to "\n", so the
    // special case in writtenRows does not apply and the header is written as an empty line.
    if (header.isEmpty())
        header.append({{QString()}, QString()});
    // Whatever end the header's last line had, it gets "\n", so the answer always starts on its
    // own line: a header "A;B" is written as "A;B\n".
    header.last().lineEnd = QLatin1String(kCsvLineEnd);
    return writtenRows(header) + writtenRows(readCsvRowsWithEnds(answer));
}

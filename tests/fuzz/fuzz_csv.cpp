// Fuzz target of the export files' builders: the revenue, client and expense
// extractions of the records an answer decodes to, and the stored query of an
// answer's rows (its first line the header). Every cell read back from a file
// is one that no spreadsheet runs, and a stored query keeps its rows and cells.
#include "expenses_exports/csvExport.h"
#include "fuzzAnswer.h"
#include "utils/utils.h"

namespace {

bool runsInASpreadsheet(const QString &cell)
{
    if (cell.isEmpty())
        return false;
    const QChar first = cell.front();
    return (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
            || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
        && !readDecimal(cell).has_value();
}

void checkCells(const QString &csv)
{
    for (const QStringList &row : readCsvRows(csv)) {
        for (const QString &cell : row) {
            if (runsInASpreadsheet(cell))
                FuzzAnswer::fail("fuzz_csv", "a cell that a spreadsheet runs");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ServiceAnswer answer = FuzzAnswer::answerOf(data, size);
    if (!answer.text)
        return 0;
    if (const auto records = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any)) {
        if (const std::optional<QString> revenue = revenueCsv(*records))
            checkCells(*revenue);
    }
    if (const auto records = recordListAnswer<ClientInfo>(answer, StatusCheck::Any))
        checkCells(clientsCsv(*records));
    if (const auto records = recordListAnswer<DepenseInfo>(answer, StatusCheck::Any))
        checkCells(expensesCsv(*records));
    // A stored query: the first line its header, the rest the service's rows.
    const QString &text = *answer.text;
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString header = lineEnd < 0 ? text : text.left(lineEnd);
    const QString rows = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    const QString csv = storedQueryCsv(header, rows);
    checkCells(csv);
    QList<QStringList> expected = readCsvRows(header);
    if (expected.isEmpty())
        expected.append(QStringList{QString()});
    expected.append(readCsvRows(rows));
    const QList<QStringList> written = readCsvRows(csv);
    if (written.size() != expected.size())
        FuzzAnswer::fail("fuzz_csv", "a stored query's rows that do not come back");
    for (qsizetype r = 0; r < written.size(); ++r) {
        if (written.at(r).size() != expected.at(r).size())
            FuzzAnswer::fail("fuzz_csv", "a stored query's row whose cells do not come back");
        for (qsizetype c = 0; c < written.at(r).size(); ++c) {
            const QString &cell = written.at(r).at(c);
            const QString &asSent = expected.at(r).at(c);
            if (cell != asSent && cell != QLatin1Char('\'') + asSent)
                FuzzAnswer::fail("fuzz_csv", "a stored query's cell changed otherwise than by its prefix");
        }
    }
    return 0;
}

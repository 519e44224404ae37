#pragma once

// The text of the export files: fields separated by ";", lines ended by "\n" alone,
// no byte-order mark, the header first and one line per record in the order of the
// service's answer. The revenue, expense and mileage files end with a totals line
// that has no line end.
//
// A cell that would break its row (";", a double quote, CR or LF) is quoted, its
// quotes doubled; a text cell that a spreadsheet would read as a formula (it starts
// with "=", "+", "-", "@", a tab or a CR and is not a number) gets a leading "'".

#include "records/casehoraire.h"
#include "records/clientInfo.h"
#include "records/depenseInfo.h"

#include <QList>
#include <QString>

#include <optional>

inline constexpr auto kCsvSeparator = ";";
inline constexpr auto kCsvLineEnd = "\n";

// A cell written from a text of the records (names, dates, addresses, notes).
QString csvTextCell(const std::optional<QString> &text);
// A cell whose text the program made (amounts, distances): quoted when it must be.
QString csvCell(const QString &text);

// The number rounded to two decimals as getMoneyFormat rounds, read back.
double roundedMoney(double value);
// The amount in the money text form ("0.00").
QString moneyCell(double value);

// "Revenu-Service": nothing when a price, a before-tax amount or a rate is absent
// or not a number.
std::optional<QString> revenueCsv(const QList<CaseHoraire> &records);
// "Liste clients": every row and the header end with ";" before the line end.
QString clientsCsv(const QList<ClientInfo> &records);
// "Calcul dépenses": amounts and distances that are not numbers count as 0.00.
QString expensesCsv(const QList<DepenseInfo> &records);
// A stored query: its header line, a line end and the service's rows, each
// cell written as a text cell (a formula neutralised, a cell with ";", a quote
// or a line break quoted); each line ends as it came.
QString storedQueryCsv(const std::optional<QString> &colEntetes, const QString &answer);
// The rows of a ";"-separated text: a cell in double quotes may hold ";",
// doubled quotes and line breaks; lines end with "\n" or "\r\n". A last line
// without its line end is a row all the same; an empty text has no row.
QList<QStringList> readCsvRows(QStringView text);

// The header lines, line end included.
QString revenueHeader();
QString clientsHeader();
QString expensesHeader();

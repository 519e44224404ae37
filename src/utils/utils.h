#pragma once

// Conversions between the texts of the web service and of the forms (money,
// minutes, decimal hours, dates, phone numbers) and the values the screens
// compute with, the two tax computations and the accent folding of lookups.
//
// Formatting operations never fail: a text that is not a number (or no text)
// gives their neutral text ("0.00", "0", "00:00"). Reading operations throw
// ConversionError, which the caller catches where it matters.
//
// Three text forms sit underneath:
// - decimal reading: every comma turned into a point, blanks around ignored,
//   optional sign, decimal point and exponent; "1,234.50", "1.2.3", "inf",
//   "nan" and values beyond the range of a double are not numbers;
// - rounded text with N decimals: exactly N digits after a point (none when N
//   is 0), rounded on the exact binary value, a tie going away from zero;
// - number text: the shortest text that reads back as the same double, always
//   with a point and a digit after it ("1.0"), with an exponent below 1e-6 and
//   from 1e21 up in magnitude.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// What a reading operation throws on a text it cannot read.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &what);
};

// ---- The three primitives ------------------------------------------------

// Decimal reading (a comma counts as a point). Nothing for a text that is no number.
std::optional<double> readDecimal(QStringView text);
// Decimal reading with a point only: a comma makes the text no number.
std::optional<double> readDecimalPointOnly(QStringView text);
// A number of a service record (point or comma): 0 when absent or unreadable.
double recordNumber(const std::optional<QString> &text);
// Rounded text with `decimals` digits after the point. A result whose digits are
// all zero carries no "-". Not-finite values give the zero text.
QString roundedText(double value, int decimals);
// A number of a service record as it is, with a point for its comma ("0,05" ->
// "0.05"); a text that is no number unchanged.
QString numberWithPoint(const QString &text);
// Number text: shortest round-trip form with a point ("1.0", "0.3333333333333333", "1e-7").
QString numberText(double value);

// ---- Money and numbers ---------------------------------------------------

// Decimal reading, 2 decimals ("12,5" -> "12.50"); no number or no text: "0.00".
QString getMoneyFormat(const std::optional<QString> &text);
// Decimal reading, 0 decimals ("2,5" -> "3", "-2.5" -> "-3"); blank, no number or no text: "0".
QString getIntFormat(const std::optional<QString> &text);
// Decimal reading; throws ConversionError on no text or no number.
double strToDouble(const std::optional<QString> &text);

// ---- Durations -----------------------------------------------------------

// Hours text to minutes text ("1.5" -> "90"); no number: "0".
QString strHourToMinutes(const std::optional<QString> &hours);
// Minutes text to hours as number text ("90" -> "1.5", "60" -> "1.0"); no number: "0".
QString strMinuteToHour(const std::optional<QString> &minutes);
// Hours written with a point only, times 60, rounded half away from zero.
// Throws ConversionError on no text, no number or a result beyond int.
int strHeureToMinute(const std::optional<QString> &hours);

// ---- Times of day --------------------------------------------------------

// "HH:mm" (two-digit hours and minutes, optional ":ss" and fraction, ignored) to
// decimal hours: hours + minutes / 60 ("08:20" -> 8.333333333333334).
// Throws ConversionError on anything else ("8:30", "24:00", "12:60") or no text.
double strTimeFloatFormat(const std::optional<QString> &text);
// Hours + minutes / 60 of the date-time's clock time; seconds dropped.
double timeFloatFormat(const QDateTime &dateTime);
// Decimal hours (point or comma) to "HH:mm" of the time of day reached from
// midnight after that many whole minutes (25.5 -> "01:30", -0.5 -> "23:30");
// no number or no text: "00:00".
QString floatToTimeFormat(const std::optional<QString> &hours);
// The four-decimal text of a decimal-hours value (13.5 -> "13.5000").
QString doubleToTimeStrFormat(double value);
// "HH:mm" of the date-time on the 24-hour clock, whatever the locale.
QString getTimePart(const QDateTime &dateTime);

// ---- Dates ---------------------------------------------------------------

// The service date "yyyy-MM-dd" of a date-time.
QString getDatePart(const QDateTime &dateTime);
// The first ten characters of a date text ("2024-03-05 14:30" -> "2024-03-05").
// Throws ConversionError on no text or a text shorter than ten characters.
QString getDatePart(const std::optional<QString> &text);
// The day of a service date text: its first ten characters read as "yyyy-MM-dd"
// (ASCII digits, a real day of the calendar, no rolling over); an invalid date
// when they are not one.
QDate readServiceDay(QStringView text);
// The date text ("yyyy-MM-dd", optionally followed by a blank or "T" and
// "HH:mm[:ss[.zzz]]") read as local wall-clock time, then the hours (point
// only) taken to whole minutes and added on the clock: whole days carry into the
// date, the rest is the time of day on that date, so 13.5 is 13:30 also on the
// days the clock changes. A time inside the spring gap gives the first valid
// time after it. Throws ConversionError on an unreadable or absent text.
QDateTime getDateTimeFromStrings(const std::optional<QString> &dateText, const std::optional<QString> &hoursText);
// The Sunday on or before the date-time, at the same clock time (local).
QDateTime getPreviousSunday(const QDateTime &dateTime);
// The Saturday on or after the date-time, at the same clock time (local).
QDateTime getNextSaturday(const QDateTime &dateTime);
// A local date-time of this date and clock time; a clock time inside the spring
// gap gives the first valid time after the gap.
QDateTime localWallClock(const QDate &date, const QTime &time);

// ---- Lists ---------------------------------------------------------------

// Index of the first element equal to `text` (exact), -1 when none.
int findInArrayString(const QStringList &list, const QString &text);

// ---- Phone numbers -------------------------------------------------------

inline constexpr auto kTelEmpty = "est vide";
inline constexpr auto kTelNotTenDigits = "doit contenir 10 chiffres.";
inline constexpr auto kTelInvalidCharacters = "a des caractères invalides";

// "est vide", "doit contenir 10 chiffres.", "" (valid) or "a des caractères invalides".
QString validateTel(const QString &text);
// A text of exactly 10 characters as 3-3-4 joined by `separator`; any other
// length unchanged. Throws ConversionError on no text.
QString phoneFormat(const std::optional<QString> &phone, const QString &separator);
// The dialling form handed to telephone and SMS links ("+1 514-555-1234").
QString preparePhoneForIntent(const QString &phone);

// ---- Taxes (rates are fractions: "0.05" for 5 %) -------------------------

// The tax on an amount: amount x rate on their decimal values, rounded to the
// cent with halves away from zero (100 x 0.09975 -> 9.98).
double roundedTax(double amount, double rate);
// The amount to the cent plus each tax to the cent (roundedTax): the sum of the
// lines of a bill ("100", "0.05", "0.09975" -> 100 + 5.00 + 9.98 = 114.98).
// Throws ConversionError when a text is no number.
double calculateApresTaxes(const std::optional<QString> &amount, const std::optional<QString> &rate1,
                           const std::optional<QString> &rate2);
// What remains of an amount paid with its taxes once each tax (to the cent) is
// taken out, to the cent: the line before taxes of a bill whose lines add up to
// what was paid (100.00 less 4.35 and 8.68 -> 86.97).
double amountLessTaxes(double paid, double tax1, double tax2);
// total / (1 + rate1 + rate2), rounded to 2 decimals. Throws ConversionError
// when a text is no number.
double calculateAvantTaxes(const std::optional<QString> &total, const std::optional<QString> &rate1,
                           const std::optional<QString> &rate2);

// ---- Accent folding ------------------------------------------------------

// Every decorated Latin letter of the diacritics table replaced by its base
// text ("Éloïse" -> "Eloise", "Œuf" -> "OEuf"); characters outside the table
// and codes 0 to 126 pass unchanged. Letter case is kept.
QString removeAccent(const QString &text);

// ---- Fixed texts ---------------------------------------------------------

namespace FixedTexts {
// One of the program's fixed texts (a UTF-8 `constexpr` string) as a QString.
// A unit takes it with `using FixedTexts::s;`.
inline QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace FixedTexts

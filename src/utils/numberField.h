#pragma once

// The number fields of the editors (amounts, prices, rates, minutes, distances).
// Every field reads what the user typed in one way: blanks around, a sign only
// when the field is signed, digits with at most one comma or point (no exponent,
// no thousands separator). Each field kind has a range; a number outside it is
// refused under the field with a message that gives the range. A text that holds
// no number is never formatted to a zero: it stays as typed and its save is
// refused with kNotANumber under the field.
//
// A field is read as its focus rule leaves it: money to the cent, minutes to the
// whole minute, so that a save with the focus still in the field sends what the
// field would show once left, and the range applies to that value.

#include <QString>
#include <QStringView>

#include <optional>

inline constexpr auto kNotANumber = "doit être un nombre";

enum class NumberKind {
    Money,        // dollars, two decimals, up to 99 999.99 in size
    WholeMinutes, // whole minutes, up to 1 440 in size
    Distance,     // kilometres, two decimals, 0 to 10 000
    TaxRate,      // a fraction ("0.05"), up to 1 in size
};

struct NumberRule
{
    NumberKind kind;
    bool isSigned; // a "+" or "-" may lead the digits
};

inline constexpr NumberRule kSignedMoney{NumberKind::Money, true};
inline constexpr NumberRule kSignedMinutes{NumberKind::WholeMinutes, true};
inline constexpr NumberRule kMinutes{NumberKind::WholeMinutes, false};
inline constexpr NumberRule kDistance{NumberKind::Distance, true};
inline constexpr NumberRule kTaxRate{NumberKind::TaxRate, true};

// The typed number: blanks around, an optional sign when `isSigned`, digits with
// at most one comma or point and at least one digit. Nothing for any other text.
std::optional<double> readTypedNumber(QStringView text, bool isSigned);

// The field's number as its focus rule leaves it (money and distances to the
// cent, minutes to the whole minute), when the text holds one within the
// field's range; nothing otherwise.
std::optional<double> fieldNumber(QStringView text, NumberRule rule);

// The field's number as a whole number of minutes, within the range (no
// conversion can overflow); nothing when the text holds none.
std::optional<int> fieldMinutes(QStringView text, NumberRule rule);

// Whether the text holds a number within the field's range.
inline bool holdsNumber(QStringView text, NumberRule rule)
{
    return fieldNumber(text, rule).has_value();
}

// The message under the field: "" when it holds a number within its range,
// kNotANumber when it holds no number (an empty text included), else the range
// ("doit être entre -99 999.99 et 99 999.99").
QString numberFieldMessage(const QString &text, NumberRule rule);

// The range message of a field kind.
QString numberRangeMessage(NumberRule rule);

// The text the field shows and sends for a number within its range: money and
// distances with two decimals ("12,5" -> "12.50"), minutes whole ("12,5" -> "13"),
// a rate as typed with a point ("0,05" -> "0.05"). Nothing otherwise.
std::optional<QString> fieldNumberText(QStringView text, NumberRule rule);

// The focus rule of a number field: fieldNumberText of a text that holds a
// number within its range, the text as typed otherwise.
QString numberFieldText(const QString &text, NumberRule rule);

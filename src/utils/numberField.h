#pragma once

// The number fields of the editors (amounts, prices, rates, minutes, distances).
// A field holds a number when its text has the decimal reading of utils.h
// (blanks around it, a comma or a point). A text that holds none is never
// formatted to a zero: it stays as typed and its save is refused with
// kNotANumber under the field.

#include "utils/utils.h"

#include <QString>
#include <QStringView>

inline constexpr auto kNotANumber = "doit être un nombre";

// Whether the text reads as a number.
inline bool holdsNumber(QStringView text)
{
    return readDecimal(text).has_value();
}

// "" when the text reads as a number, else kNotANumber (an empty text included).
inline QString numberFieldMessage(const QString &text)
{
    return holdsNumber(text) ? QString() : QString::fromUtf8(kNotANumber);
}

// The focus rule of a money field: getMoneyFormat of a text that reads as a
// number, the text as typed otherwise.
inline QString moneyFieldText(const QString &text)
{
    return holdsNumber(text) ? getMoneyFormat(text) : text;
}

// The focus rule of a whole-number field: getIntFormat of a text that reads as a
// number, the text as typed otherwise.
inline QString wholeFieldText(const QString &text)
{
    return holdsNumber(text) ? getIntFormat(text) : text;
}

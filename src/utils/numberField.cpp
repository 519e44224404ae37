/*
 * Checks and normalises what the user types in a number field in two passes. First,
 * typedNumberText checks the shape (sign, digits, one comma or point) and produces a point-decimal
 * text. Then readDecimal reads that text, shownValue rounds it to the kind's decimals, and
 * withinRange compares the rounded value with the kind's limit. fieldMinutes, numberFieldMessage
 * and fieldNumberText all start from fieldNumber, so a text is accepted, messaged and formatted by
 * the same test. Nothing is kept between calls.
 */
#include "utils/numberField.h"

#include "utils/utils.h"

#include <cmath>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The trimmed text with a point for its comma and without a leading "+", when it
// is a typed number; nothing otherwise.
std::optional<QString> typedNumberText(QStringView text, bool isSigned)
{
    const QStringView trimmed = text.trimmed();
    qsizetype i = 0;
    QString out;
    out.reserve(trimmed.size() + 1);
    // When isSigned is false the sign is not skipped, so the loop meets it and refuses the text. A
    // "+" is dropped and a "-" is kept.
    if (isSigned && i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        if (trimmed[i] == u'-')
            out.append(u'-');
        ++i;
    }
    int digits = 0;
    bool separator = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (isDigit(c)) {
            ++digits;
            out.append(c);
        } else if ((c == u'.' || c == u',') && !separator) {
            separator = true;
            out.append(u'.');
        } else {
            return std::nullopt;
        }
    }
    // A sign or a separator alone, such as "-" or ".", holds no digit and is refused.
    if (digits == 0)
        return std::nullopt;
    return out;
}

int decimalsOf(NumberKind kind)
{
    switch (kind) {
    case NumberKind::Money:
    case NumberKind::Distance:
        return 2;
    case NumberKind::WholeMinutes:
        return 0;
    case NumberKind::TaxRate:
        break;
    }
    return -1; // kept as typed
}

double largestOf(NumberKind kind)
{
    switch (kind) {
    case NumberKind::Money:
        return 99999.99;
    case NumberKind::WholeMinutes:
        return 1440;
    case NumberKind::Distance:
        return 10000;
    case NumberKind::TaxRate:
        break;
    }
    return 1;
}

bool negativeAllowed(NumberRule rule)
{
    // Distance refuses negatives even though kDistance is signed: "-5" passes the shape test and
    // then fails the range.
    return rule.isSigned && rule.kind != NumberKind::Distance;
}

// The value as the focus rule leaves it, without its range.
std::optional<double> shownValue(QStringView text, NumberRule rule)
{
    // The text is read as signed whatever the rule says, because fieldNumber has already applied
    // the rule's sign setting.
    const std::optional<double> value = readTypedNumber(text, true);
    if (!value)
        return std::nullopt;
    const int decimals = decimalsOf(rule.kind);
    if (decimals < 0)
        return value;
    // The value is rounded through text so that it is exactly what the field will show. Money
    // 0.125 gives "0.13". Minutes 1440.4 give "1440", which is in range, while 1440.5 gives "1441"
    // and is refused.
    return readDecimal(roundedText(*value, decimals));
}

bool withinRange(double value, NumberRule rule)
{
    const double largest = largestOf(rule.kind);
    // Both bounds are inclusive, so 99 999.99 for money and 1 440 for minutes pass.
    return value <= largest && value >= (negativeAllowed(rule) ? -largest : 0.0);
}

} // namespace

std::optional<double> readTypedNumber(QStringView text, bool isSigned)
{
    const std::optional<QString> typed = typedNumberText(text, isSigned);
    if (!typed)
        return std::nullopt;
    return readDecimal(*typed);
}

std::optional<double> fieldNumber(QStringView text, NumberRule rule)
{
    // The shape test uses the rule's sign setting, so a "-" typed in kMinutes is refused here as
    // not a number.
    if (!typedNumberText(text, rule.isSigned))
        return std::nullopt;
    const std::optional<double> value = shownValue(text, rule);
    if (!value || !withinRange(*value, rule))
        return std::nullopt;
    return value;
}

std::optional<int> fieldMinutes(QStringView text, NumberRule rule)
{
    const std::optional<double> value = fieldNumber(text, rule);
    if (!value)
        return std::nullopt;
    // Within 1 440 in size: the conversion cannot overflow.
    return int(std::lround(*value));
}

QString numberRangeMessage(NumberRule rule)
{
    switch (rule.kind) {
    case NumberKind::Money:
        return negativeAllowed(rule) ? QStringLiteral("doit être entre -99 999.99 et 99 999.99")
                                     : QStringLiteral("doit être entre 0 et 99 999.99");
    case NumberKind::WholeMinutes:
        return negativeAllowed(rule) ? QStringLiteral("doit être entre -1 440 et 1 440 minutes")
                                     : QStringLiteral("doit être entre 0 et 1 440 minutes");
    case NumberKind::Distance:
        // Distances never allow a sign, so they have only one message.
        return QStringLiteral("doit être entre 0 et 10 000 km");
    case NumberKind::TaxRate:
        break;
    }
    return negativeAllowed(rule) ? QStringLiteral("doit être entre -1 et 1") : QStringLiteral("doit être entre 0 et 1");
}

QString numberFieldMessage(const QString &text, NumberRule rule)
{
    if (fieldNumber(text, rule))
        return QString();
    // A sign where none is allowed, or a number beyond the range: the range says why.
    if (readTypedNumber(text, true))
        return numberRangeMessage(rule);
    return QString::fromUtf8(kNotANumber);
}

std::optional<QString> fieldNumberText(QStringView text, NumberRule rule)
{
    const std::optional<double> value = fieldNumber(text, rule);
    if (!value)
        return std::nullopt;
    const int decimals = decimalsOf(rule.kind);
    if (decimals >= 0)
        return roundedText(*value, decimals);
    // fieldNumber has just accepted this text, so typedNumberText holds a value here.
    QString typed = *typedNumberText(text, rule.isSigned);
    // "0.05" for ".05", "5" for "5.": the form the service reads.
    const qsizetype point = typed.indexOf(u'.');
    // A trailing point is dropped, and a leading point gets a zero placed after any sign: "-.05"
    // gives "-0.05".
    if (point == typed.size() - 1)
        typed.chop(1);
    else if (point == 0 || (point == 1 && typed.at(0) == u'-'))
        typed.insert(point, u'0');
    return typed;
}

QString numberFieldText(const QString &text, NumberRule rule)
{
    // A refused text is shown as typed rather than as zero, so the user can still see and correct
    // it.
    return fieldNumberText(text, rule).value_or(text);
}

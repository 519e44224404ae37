/*
 * Reads a colour text into a 32-bit ARGB value one hexadecimal digit at a time, shifting each
 * digit in from the right. HexColor takes that value once, in its constructor, so a text that
 * cannot be read throws ConversionError before any object exists.
 */
#include "utils/hexColor.h"

#include "utils/utils.h"

quint32 getColorFromHex(const QString &text)
{
    QString digits = text.toUpper();
    digits.remove(u'#');
    // Only a text of exactly six digits gets the opaque "FF" alpha, so "#ca2c92" becomes
    // "FFCA2C92". Three digits such as "FFF" get no alpha and stay transparent.
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    if (digits.isEmpty())
        throw ConversionError(QStringLiteral("not a colour: ") + text);
    quint32 value = 0;
    for (const QChar c : digits) {
        const char16_t unit = c.unicode();
        quint32 digit;
        if (unit >= u'0' && unit <= u'9')
            digit = unit - u'0';
        else if (unit >= u'A' && unit <= u'F')
            digit = unit - u'A' + 10;
        else
            throw ConversionError(QStringLiteral("not a colour: ") + text);
        value = (value << 4) | digit; // the digits beyond the eighth push the first ones out
    }
    return value;
}

HexColor::HexColor(const QString &text)
    : m_value(getColorFromHex(text))
{
}

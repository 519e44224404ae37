#pragma once

#include <QColor>
#include <QString>

// The ARGB value of a colour text of the web service or of a screen: capitals,
// every "#" removed, "FF" put in front of six digits, then read as hexadecimal
// (only the low 32 bits count). Throws ConversionError (utils.h) on a text that
// is then empty or holds a character that is not a hexadecimal digit.
quint32 getColorFromHex(const QString &text);

// The colour of a colour text: "#ca2c92", "ca2c92" and "CA2C92" give the opaque
// 0xFFCA2C92, "80FF0000" a half-transparent red, "FFF" the transparent 0x00000FFF.
class HexColor
{
public:
    explicit HexColor(const QString &text);

    quint32 value() const { return m_value; }
    QColor color() const { return QColor::fromRgba(m_value); }
    operator QColor() const { return color(); }

private:
    quint32 m_value;
};

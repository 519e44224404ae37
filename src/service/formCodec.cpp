/*
 * Encodes and decodes application/x-www-form-urlencoded bodies, and picks the text decoding of an
 * answer from its content type. Encoding percent-escapes every UTF-8 byte except the unreserved
 * ones. Decoding splits on "&" and then on the first "=", turns "+" and valid %XX escapes into
 * bytes, and reads those bytes as UTF-8. decodeBody maps the charset parameter through three fixed
 * name lists. It decodes UTF-8 and US-ASCII strictly and takes anything else as Latin-1.
 */
#include "service/formCodec.h"

#include <QStringDecoder>

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '_' || c == '.' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes one name or value: "a%2Bb+c" gives "a+b c". A bad or cut-off escape such as "%zz" or a
// trailing "%4" is copied byte for byte. Bytes that do not form UTF-8 become replacement
// characters.
QString decodeComponent(const QByteArray &part)
{
    QByteArray bytes;
    bytes.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char c = part.at(i);
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%' && i + 2 < part.size() && hexValue(part.at(i + 1)) >= 0
                   && hexValue(part.at(i + 2)) >= 0) {
            bytes.append(char(hexValue(part.at(i + 1)) * 16 + hexValue(part.at(i + 2))));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    return QString::fromUtf8(bytes);
}

// charsetParameter lowercases the name before it is compared, so these lists hold lower-case names
// only.
const char *const kUtf8Names[] = {"utf-8", "csutf8"};
const char *const kLatin1Names[] = {"iso-8859-1", "latin1", "l1", "iso_8859-1", "iso-ir-100",
                                    "iso_8859-1:1987", "ibm819", "cp819", "csisolatin1"};
const char *const kAsciiNames[] = {"us-ascii", "ascii", "us", "iso646-us", "iso_646.irv:1991",
                                   "ansi_x3.4-1968", "ansi_x3.4-1986", "iso-ir-6", "ibm367",
                                   "cp367", "csascii"};

template<std::size_t N>
bool listed(const QByteArray &name, const char *const (&names)[N])
{
    for (const char *candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

// The charset parameter as HTTP writes it: any case, blanks around, quoted or not.
QByteArray charsetParameter(const QByteArray &contentType)
{
    // Part 0 is the media type, so only the parameters after it are searched, and the first
    // charset wins. For example, `text/html; Charset = "UTF-8"` gives "utf-8".
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts.at(i).trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0)
            continue;
        if (param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        // Quotes come off only when they close both ends of the value.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return {};
}

} // namespace

QByteArray percentEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Three output bytes for each input byte is the most the escapes can take.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (isUnreserved(c)) {
            out.append(c);
        } else {
            // The byte is made unsigned so that both shifts of a byte above 127 give a table index
            // from 0 to 15.
            const auto b = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0xF]);
        }
    }
    return out;
}

QByteArray encodeForm(const FormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body.append('&');
        // Names are escaped as well as values, and the pairs keep the list's order. An empty list
        // gives an empty body.
        body.append(percentEncode(name));
        body.append('=');
        body.append(percentEncode(value));
    }
    return body;
}

FormFields decodeForm(const QByteArray &body)
{
    FormFields fields;
    if (body.isEmpty())
        return fields;
    // Splitting comes before decoding, so an escaped "&" or "=" (%26, %3D) stays inside its value.
    // Empty pairs, as in "a=1&&b=2", are skipped. "a" alone gives a with an empty value, and
    // "a=b=c" gives a with "b=c".
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            fields.append({decodeComponent(pair), QString()});
        else
            fields.append({decodeComponent(pair.left(eq)), decodeComponent(pair.mid(eq + 1))});
    }
    return fields;
}

std::optional<QString> formValue(const FormFields &fields, const QString &name)
{
    // When a name appears twice, the first value wins.
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

Charset charsetOfContentType(const QByteArray &contentType)
{
    const QByteArray name = charsetParameter(contentType);
    if (listed(name, kUtf8Names))
        return Charset::Utf8;
    if (listed(name, kAsciiNames))
        return Charset::Ascii;
    return Charset::Latin1; // listed Latin-1 names, unknown names and no name alike
}

std::optional<QString> decodeBody(const QByteArray &contentType, const QByteArray &body)
{
    switch (charsetOfContentType(contentType)) {
    case Charset::Utf8: {
        // A UTF-8 body with any invalid sequence gives no text at all, rather than replacement
        // characters.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(body);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    case Charset::Ascii:
        // US-ASCII refuses any byte above 127; the bytes it accepts read the same as in Latin-1.
        for (const char c : body) {
            if (static_cast<unsigned char>(c) > 127)
                return std::nullopt;
        }
        return QString::fromLatin1(body);
    case Charset::Latin1:
        break;
    }
    // Latin-1 maps every byte to a character, so this path always has text.
    return QString::fromLatin1(body);
}

/*
 * Converts UTF-8 to Windows-1252 in one forward pass. fromUtf8 decodes each sequence and checks it
 * strictly, then byteOf maps its code point to one byte, either directly or through a linear
 * search of the 32-entry table for bytes 0x80-0x9F. At the first malformed sequence the conversion
 * returns at once with ok false and badOffset set, and the bytes written so far stay in the
 * result.
 */
#include "windows1252.h"

namespace windows1252 {

int byteOf(char32_t c)
{
    // Only five code points from U+0080 to U+009F are in the table, so U+0081 gives 0x81 while
    // U+0080 gives -1 and is replaced.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (kBytes80To9F[i] == c)
            return 0x80 + i;
    }
    return -1;
}

namespace {

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

Conversion fromUtf8(std::string_view utf8)
{
    Conversion result;
    std::size_t at = 0;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        at = 3;
    // Every accepted sequence yields exactly one output byte, so the output never outgrows the
    // input less its mark.
    result.bytes.reserve(utf8.size() - at);

    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    while (at < utf8.size()) {
        const unsigned char lead = byteAt(at);
        if (lead < 0x80) {
            result.bytes += char(lead);
            ++at;
            continue;
        }
        // The length of the sequence, its first bits and the range its code
        // point must lie in (which rules the overlong forms out).
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        // Lead bytes 0xC0, 0xC1 and 0xF5-0xFF, and stray continuation bytes 0x80-0xBF, fall to the
        // else branch. For 0xC3 0xA9 the code point is (0x03 << 6) | 0x29 = 0xE9, which becomes
        // byte 0xE9.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            result.badOffset = at;
            return result;
        }
        // This catches a sequence cut short by the end of the text; badOffset is its lead byte.
        if (utf8.size() - at < length) {
            result.badOffset = at;
            return result;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned char next = byteAt(at + i);
            if (!isContinuation(next)) {
                result.badOffset = at;
                return result;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, so it is overlong; F4 90 80 80 lies past U+10FFFF.
        // In every case badOffset names the lead byte, even when a later byte is at fault.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            result.badOffset = at;
            return result;
        }
        const int b = byteOf(c);
        if (b < 0) {
            result.bytes += kReplacement;
            ++result.replaced;
        } else {
            result.bytes += char(b);
        }
        at += length;
    }
    result.ok = true;
    return result;
}

} // namespace windows1252

#pragma once

// Windows-1252 (the "ANSI" code page of Western Windows), as ICU maps it, and the
// conversion of UTF-8 text to it. Plain C++: the encoder program
// "windows1252_encoder.exe" is built from it without Qt, and a test of the Linux
// build holds the table against ICU's (QStringEncoder) for every character of the
// Basic Multilingual Plane.

#include <cstddef>
#include <string>
#include <string_view>

namespace windows1252 {

// Bytes 0x00-0x7F and 0xA0-0xFF stand for the characters of the same number.
// Bytes 0x80-0x9F stand for these; the five bytes that Windows-1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of
// their own number, as in ICU.
inline constexpr char16_t kBytes80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// What a character without a Windows-1252 form becomes.
inline constexpr char kReplacement = '?';

// The byte of `c` (0-255), or -1 when Windows-1252 has no form for it.
int byteOf(char32_t c);

struct Conversion
{
    bool ok = false;
    std::string bytes;          // the Windows-1252 text, when ok
    std::size_t badOffset = 0;  // where the input stops being UTF-8, when not ok
    std::size_t replaced = 0;   // characters written as kReplacement
};

// Converts UTF-8 text (a byte-order mark at its start is dropped). Strict: an
// overlong form, a surrogate, a code point past U+10FFFF, a stray or missing
// continuation byte makes the whole text malformed. Each character without a
// Windows-1252 form, inside the plane or beyond it, becomes one kReplacement.
Conversion fromUtf8(std::string_view utf8);

} // namespace windows1252

/*
 * Converts between texts from the service or the screens and numbers, durations, times of day,
 * dates, phone numbers and taxed amounts. Numbers are read by readNumber and parseAsciiNumber,
 * independent of the locale. They are written back by roundedText and numberText, which work on
 * the exact or shortest digits of the double, so rounding follows the decimal text and not binary
 * noise. Money products go through decimalProductCents, which multiplies shortest decimal digits
 * as 128-bit integers and rounds half a cent away from zero; when that gives nothing, the callers
 * fall back to double arithmetic. Functions that must produce a value throw ConversionError, while
 * the lenient ones give a zero instead.
 */
#include "utils/utils.h"

#include <QVarLengthArray>

#include <algorithm>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

// toStdString encodes the message as UTF-8, and what() then returns that text.
ConversionError::ConversionError(const QString &what)
    : std::runtime_error(what.toStdString())
{
}

namespace {

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads [sign] digits [. digits] [e [sign] digits] (at least one mantissa digit)
// from an ASCII text already trimmed. The C library's strtod is not used: it
// follows the locale's decimal separator and accepts "inf", "nan" and hex.
std::optional<double> parseAsciiNumber(const char *begin, const char *end)
{
    const char *p = begin;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars refuses a leading "+", so the sign is stripped here and applied at the end; "-0"
    // therefore gives -0.0.
    const char *mantissa = p;
    int integerDigits = 0;      // significant digits before the point
    int leadingFractionZeros = 0;
    bool seenNonZero = false;
    int digits = 0;
    while (p != end && isAsciiDigit(*p)) {
        // Leading zeros of the integer part do not count: "007.5" has one significant integer
        // digit.
        if (*p != '0' || seenNonZero) {
            seenNonZero = true;
            ++integerDigits;
        }
        ++digits;
        ++p;
    }
    if (p != end && *p == '.') {
        ++p;
        while (p != end && isAsciiDigit(*p)) {
            // Zeros right after the point, before any non-zero digit, are counted: "0.0003" has
            // three.
            if (!seenNonZero) {
                if (*p == '0')
                    ++leadingFractionZeros;
                else
                    seenNonZero = true;
            }
            ++digits;
            ++p;
        }
    }
    // A point alone, as in "." or "-.", has no digit and is refused, while ".5" and "5." pass.
    if (digits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || !isAsciiDigit(*p))
            return std::nullopt;
        while (p != end && isAsciiDigit(*p)) {
            // The exponent stops growing near 10^8 so the long long cannot overflow. Such an
            // exponent is far beyond any double anyway, and from_chars reads the digits itself.
            if (exponent < 100000000)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (p != end)
        return std::nullopt;

    double value = 0;
    const auto [ptr, ec] = std::from_chars(mantissa, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Out of range: beyond the largest double (no number) or below the
        // smallest (zero). The decimal magnitude tells which.
        if (!seenNonZero)
            return negative ? -0.0 : 0.0;
        // This is the power of ten of the first significant digit. "12e400" gives 2 - 1 + 400 =
        // 401 and is refused. "0.005e-400" gives -(2 + 1) - 400 = -403 and becomes a zero.
        const long long magnitude = integerDigits > 0 ? integerDigits - 1 + exponent
                                                      : -(leadingFractionZeros + 1) + exponent;
        if (magnitude > 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    // from_chars must consume the whole text already checked above, and a non-finite result gives
    // nothing.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> readNumber(QStringView text, bool commaIsPoint)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The text is narrowed to ASCII first. Any character above 0x7F, such as a non-breaking space
    // inside the number, refuses it.
    QVarLengthArray<char, 64> ascii(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t unit = trimmed[i].unicode();
        if (unit > 0x7F)
            return std::nullopt;
        char c = char(unit);
        if (c == ',') {
            // With commaIsPoint false a comma refuses the text: "1,5" gives nothing, while "1.5"
            // gives 1.5.
            if (!commaIsPoint)
                return std::nullopt;
            c = '.';
        }
        ascii[i] = c;
    }
    return parseAsciiNumber(ascii.data(), ascii.data() + ascii.size());
}

// How many decimals the exact decimal expansion of a finite double has.
int exactFractionDigits(double magnitude)
{
    if (magnitude == 0)
        return 0;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent); // magnitude = fraction * 2^exponent
    // The 53-bit significand is taken as an integer, and its trailing zero bits place its lowest
    // set bit. For 0.75, the significand is 3 x 2^51, so the lowest bit is 0 - 53 + 51 = -2,
    // meaning 2^-2. Each binary place 2^-k needs k decimals, so the answer is 2.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int lowestBit = exponent - 53 + std::countr_zero(mantissa);
    return lowestBit < 0 ? -lowestBit : 0;
}

QString zeroText(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
}

double roundTwoDecimals(double value)
{
    if (!std::isfinite(value))
        throw ConversionError(QStringLiteral("the result is not a finite number"));
    // Rounding goes through roundedText so halves are decided on the exact expansion: 2.675 is
    // stored as 2.67499... and gives 2.67.
    const QByteArray text = roundedText(value, 2).toLatin1();
    double result = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), result);
    return result;
}

double readOrThrow(const std::optional<QString> &text, bool commaIsPoint = true)
{
    // Unlike readDecimal, an absent or unreadable text throws here instead of giving nothing.
    if (!text)
        throw ConversionError(QStringLiteral("no text to read as a number"));
    const std::optional<double> value = readNumber(*text, commaIsPoint);
    if (!value)
        throw ConversionError(QStringLiteral("not a number: ") + *text);
    return *value;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

long long floorDiv(long long a, long long b)
{
    // The quotient is rounded toward minus infinity, which the day split needs: floorDiv(-1,
    // 86400000) is -1, not the 0 that C++ division gives.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// A number of cents, signed.
using Cents = __int128;

// The decimal value of a double: the shortest digits that read back as it, as
// mantissa x 10^exponent.
struct DecimalValue
{
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool negative = false;
};

DecimalValue decimalValue(double value)
{
    DecimalValue d;
    d.negative = std::signbit(value);
    char buffer[64];
    // These are the shortest round-trip digits in scientific form: 0.07 gives "7e-02", that is
    // mantissa 7 and exponent -2, not its long binary expansion.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, result.ptr - buffer);
    const size_t e = text.find('e');
    int digits = 0;
    for (char c : text.substr(0, e)) {
        if (c == '.')
            continue;
        d.mantissa = d.mantissa * 10 + std::uint64_t(c - '0');
        ++digits;
    }
    int exponent = 0;
    // A "+" before the exponent is skipped because from_chars does not accept it.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // This is the exponent of the last digit: "1.25e+01" has three digits, so 12.5 is 125 x 10^-1.
    d.exponent = exponent - (digits - 1);
    return d;
}

// The product of two numbers in cents, computed on their decimal values and
// rounded to the cent with halves away from zero; nothing when it does not fit.
std::optional<Cents> decimalProductCents(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    const DecimalValue x = decimalValue(a);
    const DecimalValue y = decimalValue(b);
    using Wide = unsigned __int128;
    // Each mantissa has at most 17 digits, so their product fits the 128-bit integer.
    Wide product = Wide(x.mantissa) * y.mantissa; // at most 34 digits
    // The +2 turns units into cents. For 12.5 x 0.05 the product is 125 x 5 = 625 with shift -1 -
    // 2 + 2 = -1, that is 625 tenths of a cent, which rounds to 63 cents.
    int shift = x.exponent + y.exponent + 2;      // the power of ten of the product's unit, in cents
    constexpr Wide kLimit = Wide(1000000000000000000ULL) * 1000000000000000000ULL; // 10^36
    if (product == 0)
        return Cents(0);
    for (; shift > 0; --shift) {
        // Checked before each multiplication, so the product stays within 10^36 and cannot wrap.
        if (product > kLimit / 10)
            return std::nullopt;
        product *= 10;
    }
    if (shift < 0) {
        // Beyond 38 places the divisor would not fit in 128 bits. The product, below 10^34, is
        // then less than half a cent anyway.
        if (shift < -38)
            return Cents(0);
        Wide divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        const Wide rest = product % divisor;
        product /= divisor;
        // Comparing rest with divisor - rest avoids computing 2 x rest. A rest of exactly half
        // rounds up, which is away from zero because the sign is applied afterwards.
        if (rest >= divisor - rest) // half a cent or more
            ++product;
    }
    if (product > kLimit)
        return std::nullopt;
    const Cents cents = Cents(product);
    return x.negative != y.negative ? -cents : cents;
}

// The number nearest to a number of cents.
double centsValue(Cents cents)
{
    const bool negative = cents < 0;
    unsigned __int128 magnitude = negative ? -cents : cents;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    // At least three digits are kept so a whole digit always precedes the point: 5 cents become
    // "0.05".
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    digits.insert(digits.end() - 2, '.');
    double value = 0;
    // from_chars gives the double nearest to the decimal text, independent of the locale.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return negative ? -value : value;
}

} // namespace

// ---- The three primitives ------------------------------------------------

std::optional<double> readDecimal(QStringView text)
{
    return readNumber(text, true);
}

std::optional<double> readDecimalPointOnly(QStringView text)
{
    return readNumber(text, false);
}

double recordNumber(const std::optional<QString> &text)
{
    // An absent or unreadable record field counts as 0.
    if (!text)
        return 0;
    return readDecimal(*text).value_or(0);
}

QString numberWithPoint(const QString &text)
{
    // Only a text that reads as a number is rewritten: "abc" comes back untouched, and " 1,5 "
    // comes back as "1.5".
    if (!readDecimal(text))
        return text;
    QString withPoint = text.trimmed();
    withPoint.replace(u',', u'.');
    return withPoint;
}

QString roundedText(double value, int decimals)
{
    // The count is clamped so the buffer stays bounded; a negative count acts as 0.
    decimals = std::clamp(decimals, 0, 100);
    // NaN and infinities print as a zero with the requested decimals.
    if (!std::isfinite(value))
        return zeroText(decimals);
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // The exact expansion of the binary value, with at least one digit past
    // the last one kept; the rounding then looks only at that digit.
    const int precision = std::max(decimals + 1, exactFractionDigits(magnitude));
    // The buffer leaves room for the integer part of the largest double (309 digits), the point
    // and the requested fraction.
    QVarLengthArray<char, 512> buffer(precision + 320);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, precision);
    const qsizetype length = result.ptr - buffer.data();
    const char *point = static_cast<const char *>(memchr(buffer.data(), '.', length));
    const qsizetype integerLength = point ? point - buffer.data() : length;

    // The kept digits, without the point.
    QByteArray digits(buffer.data(), integerLength);
    digits.append(point + 1, decimals);
    // Only the first dropped digit decides, and it is exact. 0.125 to two places sees "5" and
    // gives "0.13"; 2.675 sees the "4" of 2.67499... and gives "2.67".
    const bool roundUp = point[1 + decimals] >= '5';
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        // The carry runs left through the nines: 9.995 keeps "999", rounds up to "000", and gets a
        // "1" prepended, giving "10.00".
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0)
            digits[i] = char(digits[i] + 1);
        else
            digits.prepend('1');
    }
    const bool allZero = digits.count('0') == digits.size();

    QString text;
    text.reserve(digits.size() + 2);
    // A negative value that rounds to zero loses its sign, so -0.001 to two places is "0.00", not
    // "-0.00".
    if (negative && !allZero)
        text.append(u'-');
    const qsizetype integerDigits = digits.size() - decimals;
    text.append(QLatin1StringView(digits.constData(), integerDigits));
    if (decimals > 0) {
        text.append(u'.');
        text.append(QLatin1StringView(digits.constData() + integerDigits, decimals));
    }
    return text;
}

QString numberText(double value)
{
    // Zero, NaN and infinities all print as "0.0".
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0.0");
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);

    // Shortest round-trip digits d.ddde±x.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string_view scientific(buffer, result.ptr - buffer);
    const size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (c != '.')
            digits.push_back(c);
    }
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(),
                    exponent);

    QString text;
    if (negative)
        text.append(u'-');
    // Shortest digits, in exponent form below 1e-6 or from 1e21 up, and otherwise positional with
    // at least one decimal. For example, 1.5e-7 gives "1.5e-7", 2e21 gives "2e+21" and 1500 gives
    // "1500.0".
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        text.append(QLatin1Char(digits[0]));
        if (digits.size() > 1) {
            text.append(u'.');
            text.append(QLatin1StringView(digits.data() + 1, qsizetype(digits.size() - 1)));
        }
        text.append(u'e');
        text.append(exponent < 0 ? u'-' : u'+');
        text.append(QString::number(std::abs(exponent)));
    } else if (exponent >= 0) {
        const size_t integerDigits = size_t(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text.append(QLatin1StringView(digits.data(), qsizetype(digits.size())));
            text.append(QString(qsizetype(integerDigits - digits.size()), u'0'));
            text.append(QStringLiteral(".0"));
        } else {
            // 12.5 has digits "125" and exponent 1, so two digits go before the point and the rest
            // after it.
            text.append(QLatin1StringView(digits.data(), qsizetype(integerDigits)));
            text.append(u'.');
            text.append(QLatin1StringView(digits.data() + integerDigits, qsizetype(digits.size() - integerDigits)));
        }
    } else {
        // 0.0025 has exponent -3, so two zeros follow "0." before "25".
        text.append(QStringLiteral("0."));
        text.append(QString(-exponent - 1, u'0'));
        text.append(QLatin1StringView(digits.data(), qsizetype(digits.size())));
    }
    return text;
}

// ---- Money and numbers ---------------------------------------------------

QString getMoneyFormat(const std::optional<QString> &text)
{
    // An absent or unreadable text prints as "0.00" instead of throwing.
    if (text) {
        if (const std::optional<double> value = readDecimal(*text))
            return roundedText(*value, 2);
    }
    return QStringLiteral("0.00");
}

QString getIntFormat(const std::optional<QString> &text)
{
    if (text) {
        if (const std::optional<double> value = readDecimal(*text))
            return roundedText(*value, 0);
    }
    return QStringLiteral("0");
}

double strToDouble(const std::optional<QString> &text)
{
    return readOrThrow(text);
}

// ---- Durations -----------------------------------------------------------

QString strHourToMinutes(const std::optional<QString> &hours)
{
    if (hours) {
        if (const std::optional<double> value = readDecimal(*hours)) {
            const double minutes = *value * 60;
            // "1,5" hours give "90". A count so large that its minutes overflow to infinity gives
            // "0".
            if (std::isfinite(minutes))
                return roundedText(minutes, 0);
        }
    }
    return QStringLiteral("0");
}

QString strMinuteToHour(const std::optional<QString> &minutes)
{
    if (minutes) {
        if (const std::optional<double> value = readDecimal(*minutes))
            return numberText(*value / 60);
    }
    return QStringLiteral("0");
}

int strHeureToMinute(const std::optional<QString> &hours)
{
    // Only a point is accepted here (commaIsPoint is false): "1,5" throws, while "1.5" gives 90.
    const double minutes = std::round(readOrThrow(hours, false) * 60); // halves away from zero
    // Counts beyond the int range also throw, so the cast below stays in range.
    if (!std::isfinite(minutes) || minutes > std::numeric_limits<int>::max()
        || minutes < std::numeric_limits<int>::min())
        throw ConversionError(QStringLiteral("too many hours: ") + *hours);
    return int(minutes);
}

// ---- Times of day --------------------------------------------------------

double strTimeFloatFormat(const std::optional<QString> &time)
{
    if (!time)
        throw ConversionError(QStringLiteral("no time of day"));
    const QString &text = *time;
    // HH:mm, then optionally :ss and a fraction of a second, which do not count.
    const auto fail = [&text]() -> double {
        throw ConversionError(QStringLiteral("not a time of day: ") + text);
    };
    const auto digitAt = [&text](qsizetype i) -> int {
        const char16_t c = text.at(i).unicode();
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    const auto twoDigitsAt = [&digitAt](qsizetype i) -> int {
        const int tens = digitAt(i), units = digitAt(i + 1);
        return tens < 0 || units < 0 ? -1 : tens * 10 + units;
    };
    // The hour must be two digits followed by a colon at index 2: "9:30" is refused, while "09:30"
    // gives 9.5.
    if (text.size() < 5 || text.at(2) != u':')
        return fail();
    const int hours = twoDigitsAt(0);
    const int minutes = twoDigitsAt(3);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return fail();
    if (text.size() > 5) {
        if (text.size() < 8 || text.at(5) != u':')
            return fail();
        const int seconds = twoDigitsAt(6);
        if (seconds < 0 || seconds > 59)
            return fail();
        if (text.size() > 8) {
            // A separator with no digit after it, as in "12:00:00.", is refused. The fraction's
            // digits are checked but not used.
            if (text.size() == 9 || (text.at(8) != u'.' && text.at(8) != u','))
                return fail();
            for (qsizetype i = 9; i < text.size(); ++i) {
                if (digitAt(i) < 0)
                    return fail();
            }
        }
    }
    // Seconds are dropped: "08:45:59" gives 8.75.
    return minutes / 60.0 + hours;
}

double timeFloatFormat(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    return time.minute() / 60.0 + time.hour();
}

QString floatToTimeFormat(const std::optional<QString> &hours)
{
    if (hours) {
        if (const std::optional<double> value = readDecimal(*hours)) {
            const double minutes = std::round(*value * 60);
            if (std::isfinite(minutes)) {
                // The result is wrapped into one day, so "25.5" gives "01:30" and "-0.5" gives
                // "23:30".
                double ofDay = std::fmod(minutes, 1440.0);
                if (ofDay < 0)
                    ofDay += 1440;
                const int m = int(ofDay);
                return twoDigits(m / 60) + u':' + twoDigits(m % 60);
            }
        }
    }
    return QStringLiteral("00:00");
}

QString doubleToTimeStrFormat(double value)
{
    return roundedText(value, 4);
}

QString getTimePart(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

// ---- Dates ---------------------------------------------------------------

QString getDatePart(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    // Zero-padded year, month and day of the date the QDateTime holds, with no time zone
    // conversion.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString getDatePart(const std::optional<QString> &text)
{
    // Takes the first ten characters without checking them; any text shorter than ten throws.
    if (!text || text->size() < 10)
        throw ConversionError(QStringLiteral("not a date text: ") + text.value_or(QString()));
    return text->left(10);
}

QDateTime localWallClock(const QDate &date, const QTime &time)
{
    QDateTime dateTime(date, time, Qt::LocalTime);
    // A valid local time is returned as it is, and an invalid date or time is returned invalid
    // without a search.
    if (dateTime.isValid() || !date.isValid() || !time.isValid())
        return dateTime;
    // Inside the gap of a clock change: the first whole minute after it that
    // exists. Gaps last an hour or two (a day at most).
    const QDateTime wall(date, QTime(time.hour(), time.minute()), Qt::UTC);
    // Stepping on a UTC copy of the same digits keeps the minute arithmetic free of local gaps,
    // and seconds are dropped. If 02:30 does not exist because the clocks jump from 02:00 to
    // 03:00, the first minute found is 03:00.
    for (int step = 1; step <= 2 * 24 * 60; ++step) {
        const QDateTime candidate = wall.addSecs(step * 60LL);
        dateTime = QDateTime(candidate.date(), candidate.time(), Qt::LocalTime);
        if (dateTime.isValid())
            return dateTime;
    }
    return dateTime;
}

// Read by hand: a calendar load reads tens of thousands of them.
QDate readServiceDay(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    const auto number = [text](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    // Month 0, day 0 and impossible days such as February 30 pass this test, and QDate then makes
    // them invalid. Characters after the tenth are not examined.
    if (year <= 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

QDateTime getDateTimeFromStrings(const std::optional<QString> &dateTextOrNone, const std::optional<QString> &hoursText)
{
    if (!dateTextOrNone)
        throw ConversionError(QStringLiteral("no date"));
    const QString &dateText = *dateTextOrNone;
    // yyyy-MM-dd, optionally followed by a blank or "T" and HH:mm[:ss[.zzz]].
    const QDate date = readServiceDay(dateText);
    if (!date.isValid())
        throw ConversionError(QStringLiteral("not a date: ") + dateText);
    QTime start(0, 0);
    if (dateText.size() > 10) {
        const QChar separator = dateText.at(10);
        const QString clock = dateText.mid(11);
        // Only a blank or "T" may follow the date; any other character throws.
        if (separator == u' ' || separator == u'T') {
            for (const QString &format : {QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss"),
                                          QStringLiteral("HH:mm:ss.zzz")}) {
                // The formats are tried shortest first: "09:30", "09:30:15" and "09:30:15.250" are
                // accepted, while a bare "09" is not.
                start = QTime::fromString(clock, format);
                if (start.isValid())
                    break;
            }
        } else {
            start = QTime();
        }
        if (!start.isValid())
            throw ConversionError(QStringLiteral("not a date: ") + dateText);
    }
    // The hours use a point only: "1,5" throws.
    const double minutes = std::round(readOrThrow(hoursText, false) * 60);
    // About a million years either way: far beyond any appointment, well
    // inside the range of the calendar.
    if (std::fabs(minutes) > 5e11)
        throw ConversionError(QStringLiteral("too many hours: ") + *hoursText);

    const long long dayMs = 24LL * 60 * 60 * 1000;
    // The offset is added in milliseconds and then split into whole days and a time of day. 09:00
    // minus 10 hours gives -3 600 000 ms, which floorDiv turns into day -1 at 23:00.
    const long long totalMs = start.msecsSinceStartOfDay() + static_cast<long long>(minutes) * 60000;
    const long long days = floorDiv(totalMs, dayMs);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(totalMs - days * dayMs));
    // Day and time are combined only now, as a local wall clock, so a clock change between the
    // start and the result does not shift the hour.
    const QDateTime result = localWallClock(date.addDays(days), time);
    if (!result.isValid())
        throw ConversionError(QStringLiteral("not a date: ") + dateText);
    return result;
}

QDateTime getPreviousSunday(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so modulo 7 gives the days back to Sunday:
    // Wednesday (3) goes back 3.
    const int back = local.date().dayOfWeek() % 7; // Sunday is 7
    if (back == 0)
        return local;
    // The time is rebuilt at the same wall-clock time on the target day, not moved in 24-hour
    // steps, and localWallClock moves it past a gap.
    return localWallClock(local.date().addDays(-back), local.time());
}

QDateTime getNextSaturday(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    // Days ahead to Saturday: Sunday (7) gives 6, and Saturday itself gives 0.
    const int ahead = (6 - local.date().dayOfWeek() + 7) % 7; // Saturday is 6
    if (ahead == 0)
        return local;
    return localWallClock(local.date().addDays(ahead), local.time());
}

// ---- Lists ---------------------------------------------------------------

int findInArrayString(const QStringList &list, const QString &text)
{
    // An exact, case-sensitive match; -1 when the text is absent.
    return int(list.indexOf(text));
}

// ---- Phone numbers -------------------------------------------------------

QString validateTel(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString::fromUtf8(kTelEmpty);
    // The length is checked on the trimmed text before any digit check, so "514 555 1234" has 12
    // characters and is refused as not ten digits.
    if (trimmed.size() != 10)
        return QString::fromUtf8(kTelNotTenDigits);
    qsizetype i = (trimmed.at(0) == u'+' || trimmed.at(0) == u'-') ? 1 : 0;
    bool whole = i < trimmed.size();
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9')
            whole = false;
    }
    return whole ? QString() : QString::fromUtf8(kTelInvalidCharacters);
}

QString phoneFormat(const std::optional<QString> &phone, const QString &separator)
{
    if (!phone)
        throw ConversionError(QStringLiteral("no phone number"));
    // Only a ten-character text is split 3-3-4: "5145551234" with " " gives "514 555 1234". Any
    // other length is returned as it is.
    if (phone->size() != 10)
        return *phone;
    return phone->left(3) + separator + phone->mid(3, 3) + separator + phone->mid(6);
}

QString preparePhoneForIntent(const QString &phone)
{
    QString digits;
    digits.reserve(phone.size());
    for (const QChar c : phone) {
        if (c.isSpace() || c == u'+' || c == u'(' || c == u')' || c == u'.' || c == u'-')
            continue;
        digits.append(c);
    }
    // The last ten characters are kept, so a leading country "1" is dropped: "1 514 555 1234"
    // gives "+1 514-555-1234".
    if (digits.size() > 9)
        digits = digits.right(10);
    return QStringLiteral("+1 ") + phoneFormat(digits, QStringLiteral("-"));
}

// ---- Taxes ---------------------------------------------------------------

double roundedTax(double amount, double rate)
{
    // For example, 19.99 at 0.05 is 9995 ten-thousandths, which rounds half up to 100 cents,
    // giving 1.00.
    if (const std::optional<Cents> cents = decimalProductCents(amount, rate))
        return centsValue(*cents);
    return roundTwoDecimals(amount * rate);
}

double calculateApresTaxes(const std::optional<QString> &amount, const std::optional<QString> &rate1,
                           const std::optional<QString> &rate2)
{
    // Each text may use a comma; an absent or unreadable one throws.
    const double a = readOrThrow(amount);
    const double r1 = readOrThrow(rate1);
    const double r2 = readOrThrow(rate2);
    // Each tax to the cent, then the lines added: the total is the sum of its lines.
    const std::optional<Cents> base = decimalProductCents(a, 1);
    const std::optional<Cents> tax1 = decimalProductCents(a, r1);
    const std::optional<Cents> tax2 = decimalProductCents(a, r2);
    // The amount is also rounded to the cent, through a product by 1, so all three lines add as
    // integers. 10.00 at rates 0.05 and 0.09975 gives 1000 + 50 + 100 = 1150 cents, that is 11.50.
    if (base && tax1 && tax2)
        return centsValue(*base + *tax1 + *tax2);
    // Beyond any amount of a salon: the plain operations.
    double total = a + a * r1;
    total = total + a * r2;
    return roundTwoDecimals(total);
}

double amountLessTaxes(double paid, double tax1, double tax2)
{
    // Each term is rounded to the cent before the subtraction, which is done on integers, so no
    // binary residue enters the difference.
    const std::optional<Cents> a = decimalProductCents(paid, 1);
    const std::optional<Cents> t1 = decimalProductCents(tax1, 1);
    const std::optional<Cents> t2 = decimalProductCents(tax2, 1);
    if (a && t1 && t2)
        return centsValue(*a - *t1 - *t2);
    return roundTwoDecimals(paid - tax1 - tax2);
}

double calculateAvantTaxes(const std::optional<QString> &total, const std::optional<QString> &rate1,
                           const std::optional<QString> &rate2)
{
    const double t = readOrThrow(total);
    const double r1 = readOrThrow(rate1);
    const double r2 = readOrThrow(rate2);
    // The pre-tax amount is divided out in doubles and only then rounded: 11.50 at 0.05 and
    // 0.09975 gives 11.5 / 1.14975 = 10.0021..., so 10.00.
    double divisor = 1 + r1;
    divisor = divisor + r2;
    return roundTwoDecimals(t / divisor);
}

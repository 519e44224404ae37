/*
 * Data-driven tests fix the exact texts and numbers of the utils helpers: rounding to text,
 * reading loosely typed amounts, the number-field rules, hours and minutes, times of day, dates
 * across clock changes, week bounds, phone numbers and two-tax totals. Many helpers take
 * std::optional<QString>. For each one the rows settle whether an absent or unreadable value gives
 * a default text such as 0, 0.00 or 00:00, or throws ConversionError. initTestCase first confirms
 * the local zone has the clock changes the date rows count on and sets a French default locale, so
 * every expected text also proves that output ignores the locale.
 */
#include "utils/numberField.h"
#include "utils/utils.h"

#include <QLocale>
#include <QTest>

#include <limits>

using OptText = std::optional<QString>;
// Lets an optional text be a QTest column; OptText() stands for an absent value.
Q_DECLARE_METATYPE(OptText)

namespace {

// Builds a present value from UTF-8, so accented and non-ASCII rows keep their characters.
OptText text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A local clock time; in the spring gap it gives an invalid QDateTime.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

} // namespace

class TestUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void roundedText_data();
    void roundedText();
    void numberText_data();
    void numberText();

    void getMoneyFormat_data();
    void getMoneyFormat();
    void getIntFormat_data();
    void getIntFormat();
    void strToDouble_data();
    void strToDouble();
    void numberFieldTexts_data();
    void numberFieldTexts();
    void fieldMinutesNeverOverflow_data();
    void fieldMinutesNeverOverflow();

    void strHourToMinutes_data();
    void strHourToMinutes();
    void strMinuteToHour_data();
    void strMinuteToHour();
    void minutesToHoursAndBack();
    void strHeureToMinute_data();
    void strHeureToMinute();

    void strTimeFloatFormat_data();
    void strTimeFloatFormat();
    void timeFloatFormat();
    void floatToTimeFormat_data();
    void floatToTimeFormat();
    void doubleToTimeStrFormat_data();
    void doubleToTimeStrFormat();
    void getTimePart();

    void getDatePart();
    void getDateTimeFromStrings_data();
    void getDateTimeFromStrings();
    void getDateTimeFromStringsRefuses_data();
    void getDateTimeFromStringsRefuses();
    void weekBounds_data();
    void weekBounds();
    void weekBoundsEveryDayOfTheYear();

    void findInArrayString_data();
    void findInArrayString();

    void validateTel_data();
    void validateTel();
    void phoneFormat_data();
    void phoneFormat();
    void preparePhoneForIntent_data();
    void preparePhoneForIntent();

    void taxes_data();
    void taxes();
    void roundedTax_data();
    void roundedTax();
    void taxesRefuseBadText();
};

// Stops the run at once if the process zone lacks the expected change: an offset of -4 h at noon
// on the change day, -5 h the day before, and no valid 02:30 on the change day.
void TestUtils::initTestCase()
{
    // The clock-change cases below are those of Toronto.
    QCOMPARE(local(2024, 3, 10, 12, 0).offsetFromUtc(), -4 * 3600);
    QCOMPARE(local(2024, 3, 9, 12, 0).offsetFromUtc(), -5 * 3600);
    QVERIFY(!local(2024, 3, 10, 2, 30).isValid());
    // The user interface's language must not change any text form.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
}

// ---- Primitives ----------------------------------------------------------

void TestUtils::roundedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // Rounding works on the exact binary value, with halves away from zero. 0.125 is exact and
    // goes to 0.13, while 1.005 and 2.675 are stored just below their halves and go down, and 0.45
    // is stored just above and goes up.
    QTest::newRow("0.125 tie away") << 0.125 << 2 << "0.13";
    QTest::newRow("2.5 tie away") << 2.5 << 0 << "3";
    QTest::newRow("-2.5 tie away") << -2.5 << 0 << "-3";
    QTest::newRow("0.5") << 0.5 << 0 << "1";
    QTest::newRow("1.5") << 1.5 << 0 << "2";
    QTest::newRow("1.005 below") << 1.005 << 2 << "1.00";
    QTest::newRow("2.675 below") << 2.675 << 2 << "2.67";
    QTest::newRow("0.45 above") << 0.45 << 1 << "0.5";
    QTest::newRow("carry") << 9.999 << 2 << "10.00";
    QTest::newRow("13.5 four") << 13.5 << 4 << "13.5000";
    // Large values are written in full fixed digits, never in exponent form.
    QTest::newRow("large") << 1e22 << 2 << "10000000000000000000000.00";
    QTest::newRow("tiny") << 5e-324 << 2 << "0.00";
    // A result that rounds to zero prints without a minus sign, and infinity and NaN print as
    // zero.
    QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
    QTest::newRow("negative to zero") << -0.001 << 2 << "0.00";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << "0.00";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0 << "0";
}

void TestUtils::roundedText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(::roundedText(value, decimals), expected);
}

void TestUtils::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Shortest digits that read back to the same double, with .0 on whole values. Fixed form runs
    // from 1e-6 up to below 1e21, with exponent form outside and no padded exponents.
    QTest::newRow("1.0") << 1.0 << "1.0";
    QTest::newRow("1.5") << 1.5 << "1.5";
    QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("sum") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("100") << 100.0 << "100.0";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("1e-6 fixed") << 1e-6 << "0.000001";
    QTest::newRow("1e-7 exponent") << 1e-7 << "1e-7";
    QTest::newRow("1.5e-7") << 1.5e-7 << "1.5e-7";
    QTest::newRow("below 1e21") << 123456789012345680000.0 << "123456789012345680000.0";
    QTest::newRow("1e21") << 1e21 << "1e+21";
    QTest::newRow("2.5e22") << 2.5e22 << "2.5e+22";
}

void TestUtils::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(::numberText(value), expected);
}

// ---- Money and numbers ---------------------------------------------------

void TestUtils::getMoneyFormat_data()
{
    QTest::addColumn<OptText>("input");
    QTest::addColumn<QString>("expected");
    // One comma is a decimal separator, never a thousands separator, so 1,234 reads as 1.234 and
    // prints 1.23.
    QTest::newRow("comma") << text("12,5") << "12.50";
    QTest::newRow("point") << text("12.5") << "12.50";
    QTest::newRow("whole") << text("3") << "3.00";
    QTest::newRow("comma is decimal") << text("1,234") << "1.23";
    QTest::newRow("0.125") << text("0.125") << "0.13";
    QTest::newRow("1.005") << text("1.005") << "1.00";
    // Blanks, tabs and no-break spaces around the number are trimmed; one inside it is not.
    QTest::newRow("blanks") << text(" 7 ") << "7.00";
    QTest::newRow("tab and nbsp") << text("\t7\u00a0") << "7.00";
    QTest::newRow("negative") << text("-1.5") << "-1.50";
    QTest::newRow("plus") << text("+4") << "4.00";
    // A sign, an exponent and a bare leading or trailing point are accepted.
    QTest::newRow("exponent") << text("1e3") << "1000.00";
    QTest::newRow("leading point") << text(".5") << "0.50";
    QTest::newRow("trailing point") << text("5.") << "5.00";
    // Everything from here down is unreadable and gives 0.00 rather than an error: mixed
    // separators, extra points, words, infinities, NaN, hex, a currency sign, non-ASCII digits and
    // an inner blank.
    QTest::newRow("both separators") << text("1,234.50") << "0.00";
    QTest::newRow("two points") << text("1.2.3") << "0.00";
    QTest::newRow("letters") << text("abc") << "0.00";
    QTest::newRow("empty") << text("") << "0.00";
    QTest::newRow("absent") << OptText() << "0.00";
    QTest::newRow("inf") << text("inf") << "0.00";
    QTest::newRow("nan") << text("nan") << "0.00";
    QTest::newRow("Infinity") << text("Infinity") << "0.00";
    // 1e400 is beyond a double and is refused, not printed as a huge number.
    QTest::newRow("overflow") << text("1e400") << "0.00";
    QTest::newRow("underflow") << text("1e-400") << "0.00";
    QTest::newRow("hex") << text("0x10") << "0.00";
    QTest::newRow("bare exponent") << text("1e") << "0.00";
    QTest::newRow("double sign") << text("--1") << "0.00";
    QTest::newRow("dollar sign") << text("12.50 $") << "0.00";
    QTest::newRow("arabic digits") << text("\u0663") << "0.00";
    QTest::newRow("inner blank") << text("1 000") << "0.00";
}

void TestUtils::getMoneyFormat()
{
    QFETCH(OptText, input);
    QFETCH(QString, expected);
    QCOMPARE(::getMoneyFormat(input), expected);
}

void TestUtils::getIntFormat_data()
{
    QTest::addColumn<OptText>("input");
    QTest::addColumn<QString>("expected");
    // Same reading as money, then rounded to a whole number with halves away from zero: 12,6 gives
    // 13 and -2.5 gives -3.
    QTest::newRow("12,6") << text("12,6") << "13";
    QTest::newRow("2.5") << text("2.5") << "3";
    QTest::newRow("2,5") << text("2,5") << "3";
    QTest::newRow("-2.5") << text("-2.5") << "-3";
    QTest::newRow("12.5") << text("12.5") << "13";
    // The largest double below one half, so it must round down to 0.
    QTest::newRow("just below half") << text("0.49999999999999994") << "0";
    QTest::newRow("blanks") << text("   ") << "0";
    QTest::newRow("empty") << text("") << "0";
    QTest::newRow("letters") << text("abc") << "0";
    QTest::newRow("absent") << OptText() << "0";
    // Large results are printed in full, not clamped to the int range.
    QTest::newRow("large") << text("1e20") << "100000000000000000000";
}

void TestUtils::getIntFormat()
{
    QFETCH(OptText, input);
    QFETCH(QString, expected);
    QCOMPARE(::getIntFormat(input), expected);
}

void TestUtils::strToDouble_data()
{
    QTest::addColumn<OptText>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma") << text("12,5") << true << 12.5;
    // The comma is read as the decimal point here too.
    QTest::newRow("comma thousands reads as decimal") << text("1,234") << true << 1.234;
    QTest::newRow("blanks") << text(" -3 ") << true << -3.0;
    QTest::newRow("exponent") << text("2.5E-1") << true << 0.25;
    QTest::newRow("absent") << OptText() << false << 0.0;
    QTest::newRow("empty") << text("") << false << 0.0;
    QTest::newRow("letters") << text("abc") << false << 0.0;
    QTest::newRow("inf") << text("inf") << false << 0.0;
    QTest::newRow("both separators") << text("1,234.50") << false << 0.0;
}

void TestUtils::strToDouble()
{
    QFETCH(OptText, input);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    if (valid) {
        // An exact == instead of QCOMPARE, whose double comparison is fuzzy.
        QVERIFY(::strToDouble(input) == expected);
    } else {
        // Unreadable or absent text throws instead of giving zero.
        QVERIFY_THROWS_EXCEPTION(ConversionError, ::strToDouble(input));
    }
}

// ---- Durations -----------------------------------------------------------

namespace {

// The field kinds of the editors, by name for the rows.
NumberRule numberRuleNamed(const QString &name)
{
    // Any other name, such as rate, falls through to kTaxRate.
    if (name == QLatin1String("money"))
        return kSignedMoney;
    if (name == QLatin1String("signed minutes"))
        return kSignedMinutes;
    if (name == QLatin1String("minutes"))
        return kMinutes;
    if (name == QLatin1String("distance"))
        return kDistance;
    return kTaxRate;
}

} // namespace

void TestUtils::numberFieldTexts_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");   // the focus rule's text
    QTest::addColumn<QString>("message"); // under the field
    const QString no = QString::fromUtf8("doit être un nombre");
    const QString money = QString::fromUtf8("doit être entre -99 999.99 et 99 999.99");
    const QString signedMinutes = QString::fromUtf8("doit être entre -1 440 et 1 440 minutes");
    const QString minutes = QString::fromUtf8("doit être entre 0 et 1 440 minutes");
    const QString distance = QString::fromUtf8("doit être entre 0 et 10 000 km");
    const QString rate = QString::fromUtf8("doit être entre -1 et 1");
    // Every rule refuses each of these texts with the same not-a-number message and shows it
    // unchanged. Exponents count as not numbers here, unlike in getMoneyFormat.
    for (const char *kind : {"money", "signed minutes", "minutes", "distance", "rate"}) {
        for (const char *text : {"abc", "12O", "15 km", "   ", "", "1e3", "1E3", "0x10", "inf", "nan", "1,234.50",
                                 "1.2.3", "1 000", "- 5", "5-", "--5", ".", ",", "١٢"})
            QTest::addRow("%s, \"%s\"", kind, text) << kind << text << text << no;
    }
    // Adds one row; an empty message means the text is held as a number.
    auto row = [](const char *kind, const char *text, const char *shown, const QString &message) {
        QTest::addRow("%s, \"%s\"", kind, text) << kind << text << QString::fromUtf8(shown) << message;
    };
    // Money: two decimals, up to 99 999.99 in size, on the amount to the cent.
    row("money", "12,5", "12.50", "");
    row("money", " 12.5 ", "12.50", "");
    row("money", "-3", "-3.00", "");
    row("money", "+3", "3.00", "");
    row("money", ",5", "0.50", "");
    row("money", "5,", "5.00", "");
    row("money", "99999.99", "99999.99", "");
    row("money", "-99999.99", "-99999.99", "");
    // The range is checked on the amount rounded to the cent: 99999.994 rounds to 99999.99 and
    // passes, while 99999.996 rounds to 100000.00 and fails. A refused text is shown as typed, not
    // rounded.
    row("money", "99999.994", "99999.99", "");
    row("money", "99999.996", "99999.996", money);
    row("money", "100000", "100000", money);
    row("money", "3000000000", "3000000000", money);
    row("money", "99999999999999999999999", "99999999999999999999999", money);
    // Whole minutes: the minute the focus rule leaves, up to 1 440 in size.
    row("signed minutes", "12,5", "13", "");
    row("signed minutes", "1440", "1440", "");
    // 1440,4 rounds to 1440 and passes, while 1440,5 rounds to 1441 and is refused.
    row("signed minutes", "1440,4", "1440", "");
    row("signed minutes", "1440,5", "1440,5", signedMinutes);
    row("signed minutes", "-1440", "-1440", "");
    row("signed minutes", "-1441", "-1441", signedMinutes);
    row("signed minutes", "3000000000", "3000000000", signedMinutes);
    row("signed minutes", "99999999999999999999999", "99999999999999999999999", signedMinutes);
    // Without a sign: a sign is refused with the range.
    row("minutes", "12,5", "13", "");
    row("minutes", "0", "0", "");
    row("minutes", "1440", "1440", "");
    row("minutes", "1441", "1441", minutes);
    // Even a plus sign is refused, with the range message rather than the not-a-number one.
    row("minutes", "-5", "-5", minutes);
    row("minutes", "+5", "+5", minutes);
    // A distance: 0 to 10 000 km, two decimals.
    row("distance", "12,345", "12.35", "");
    row("distance", "0", "0.00", "");
    row("distance", "10000", "10000.00", "");
    row("distance", "10000.01", "10000.01", distance);
    row("distance", "-1", "-1", distance);
    // A tax rate: up to 1 in size, as typed with a point.
    row("rate", "0,05", "0.05", "");
    // A rate keeps its typed digits, trimmed and with a point. A bare leading separator gets a 0
    // before it, and both 1 and -1 are inside the range.
    row("rate", " 0.09975 ", "0.09975", "");
    row("rate", "-0,05", "-0.05", "");
    row("rate", ",05", "0.05", "");
    row("rate", "-,05", "-0.05", "");
    row("rate", "1", "1", "");
    row("rate", "-1", "-1", "");
    row("rate", "1.0001", "1.0001", rate);
    row("rate", "5", "5", rate);
}

void TestUtils::numberFieldTexts()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const NumberRule r = numberRuleNamed(rule);
    // QTEST compares with the shown column without a QFETCH.
    QTEST(numberFieldText(text, r), "shown");
    QCOMPARE(numberFieldMessage(text, r), message);
    // holdsNumber and fieldNumberText must agree with the message: a number exactly when the
    // message is empty.
    QCOMPARE(holdsNumber(text, r), message.isEmpty());
    QCOMPARE(fieldNumberText(text, r).has_value(), message.isEmpty());
}

void TestUtils::fieldMinutesNeverOverflow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes"); // -99999: none
    // 12,5 becomes 13 minutes and -12,5 becomes -13, halves away from zero.
    QTest::newRow("12,5") << "12,5" << 13;
    QTest::newRow("-12,5") << "-12,5" << -13;
    QTest::newRow("1440") << "1440" << 1440;
    QTest::newRow("3000000000") << "3000000000" << -99999;
    // One past the int maximum and one below the int minimum give no value instead of a wrapped
    // int.
    QTest::newRow("2147483648") << "2147483648" << -99999;
    QTest::newRow("-2147483649") << "-2147483649" << -99999;
    QTest::newRow("99999999999999999999999") << "99999999999999999999999" << -99999;
    // Exponent text is not a number in a field, so no value.
    QTest::newRow("1e3") << "1e3" << -99999;
}

void TestUtils::fieldMinutesNeverOverflow()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    const std::optional<int> read = fieldMinutes(text, kSignedMinutes);
    QCOMPARE(read.value_or(-99999), minutes);
}

void TestUtils::strHourToMinutes_data()
{
    QTest::addColumn<OptText>("input");
    QTest::addColumn<QString>("expected");
    // Hours times 60, rounded to the minute: 0.3333333333333333 × 60 gives 20.
    QTest::newRow("1.5") << text("1.5") << "90";
    QTest::newRow("0,25") << text("0,25") << "15";
    QTest::newRow("third") << text("0.3333333333333333") << "20";
    QTest::newRow("0.75") << text("0.75") << "45";
    QTest::newRow("1.25") << text("1.25") << "75";
    QTest::newRow("letters") << text("x") << "0";
    QTest::newRow("absent") << OptText() << "0";
    // 1e308 hours is beyond any minute count and gives 0 like unreadable text.
    QTest::newRow("overflow") << text("1e308") << "0";
}

void TestUtils::strHourToMinutes()
{
    QFETCH(OptText, input);
    QFETCH(QString, expected);
    QCOMPARE(::strHourToMinutes(input), expected);
}

void TestUtils::strMinuteToHour_data()
{
    QTest::addColumn<OptText>("input");
    QTest::addColumn<QString>("expected");
    // Minutes divided by 60 and written with numberText: 20 gives 0.3333333333333333, and 7,5 with
    // a comma gives 0.125.
    QTest::newRow("90") << text("90") << "1.5";
    QTest::newRow("60") << text("60") << "1.0";
    QTest::newRow("20") << text("20") << "0.3333333333333333";
    QTest::newRow("45") << text("45") << "0.75";
    QTest::newRow("30") << text("30") << "0.5";
    QTest::newRow("10") << text("10") << "0.16666666666666666";
    QTest::newRow("zero") << text("0") << "0.0";
    QTest::newRow("negative") << text("-30") << "-0.5";
    QTest::newRow("comma") << text("7,5") << "0.125";
    // Unreadable or absent text gives 0, not the 0.0 that a real zero gives.
    QTest::newRow("letters") << text("x") << "0";
    QTest::newRow("absent") << OptText() << "0";
}

void TestUtils::strMinuteToHour()
{
    QFETCH(OptText, input);
    QFETCH(QString, expected);
    QCOMPARE(::strMinuteToHour(input), expected);
}

void TestUtils::minutesToHoursAndBack()
{
    // Every minute of a day, 0 to 1440, must survive the trip to hour text and back unchanged.
    for (int minutes = 0; minutes <= 24 * 60; ++minutes) {
        const QString m = QString::number(minutes);
        QCOMPARE(::strHourToMinutes(::strMinuteToHour(m)), m);
    }
}

void TestUtils::strHeureToMinute_data()
{
    QTest::addColumn<OptText>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");
    // Unlike strHourToMinutes, this reads only a point and throws on bad input.
    QTest::newRow("1.5") << text("1.5") << true << 90;
    QTest::newRow("0.25") << text("0.25") << true << 15;
    // 0.025 h is 1.5 minutes and rounds away from zero to 2; the negative gives -2.
    QTest::newRow("tie away") << text("0.025") << true << 2;
    QTest::newRow("negative tie away") << text("-0.025") << true << -2;
    QTest::newRow("third") << text("8.333333333333334") << true << 500;
    QTest::newRow("comma refused") << text("1,5") << false << 0;
    QTest::newRow("letters") << text("abc") << false << 0;
    QTest::newRow("absent") << OptText() << false << 0;
    // 1e12 hours is far more minutes than an int holds, so it throws.
    QTest::newRow("beyond int") << text("1e12") << false << 0;
}

void TestUtils::strHeureToMinute()
{
    QFETCH(OptText, input);
    QFETCH(bool, valid);
    QFETCH(int, expected);
    if (valid)
        QCOMPARE(::strHeureToMinute(input), expected);
    else
        QVERIFY_THROWS_EXCEPTION(ConversionError, ::strHeureToMinute(input));
}

// ---- Times of day --------------------------------------------------------

void TestUtils::strTimeFloatFormat_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // number text of the result; "" when it raises
    // The result is hour + minute / 60: 08:20 gives 8 + 20/60 = 8.333333333333334.
    QTest::newRow("13:30") << "13:30" << "13.5";
    QTest::newRow("08:20") << "08:20" << "8.333333333333334";
    QTest::newRow("17:30") << "17:30" << "17.5";
    QTest::newRow("00:00") << "00:00" << "0.0";
    QTest::newRow("23:59") << "23:59" << "23.983333333333334";
    // Seconds and a fraction may follow but are dropped.
    QTest::newRow("seconds ignored") << "13:30:45" << "13.5";
    QTest::newRow("fraction ignored") << "13:30:45.250" << "13.5";
    // The hour and the minute need two digits each, the hour 00 to 23 and the minute 00 to 59. No
    // blanks are trimmed, and seconds need two digits.
    QTest::newRow("one-digit hour") << "8:30" << "";
    QTest::newRow("hour 24") << "24:00" << "";
    QTest::newRow("minute 60") << "12:60" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters") << "ab:cd" << "";
    QTest::newRow("trailing blank") << "13:30 " << "";
    QTest::newRow("no colon") << "1330" << "";
    QTest::newRow("bad seconds") << "13:30:7" << "";
}


void TestUtils::strTimeFloatFormat()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    if (expected.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, ::strTimeFloatFormat(input));
    } else {
        QCOMPARE(::numberText(::strTimeFloatFormat(input)), expected);
    }
}

// On the spring change day 13:30 must still give 13.5, though only 12.5 hours have passed since
// midnight.
void TestUtils::timeFloatFormat()
{
    // The absent form throws like malformed text.
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::strTimeFloatFormat(OptText()));
    // Only hours and minutes of a QDateTime count: 13:30:59 gives 13.5.
    QCOMPARE(::numberText(::timeFloatFormat(local(2024, 5, 6, 13, 30, 59))), QStringLiteral("13.5"));
    QCOMPARE(::numberText(::timeFloatFormat(local(2024, 5, 6, 8, 20))), QStringLiteral("8.333333333333334"));
    // The clock time counts, also on a clock-change day.
    QCOMPARE(::numberText(::timeFloatFormat(local(2024, 3, 10, 13, 30))), QStringLiteral("13.5"));
}

void TestUtils::floatToTimeFormat_data()
{
    QTest::addColumn<OptText>("input");
    QTest::addColumn<QString>("expected");
    // Hours are rounded to the nearest minute and wrapped into one day: 13.999 h is 13 h 59.94 min
    // and shows 14:00, 25.5 shows 01:30 and -0.5 shows 23:30.
    QTest::newRow("13.5") << text("13.5") << "13:30";
    QTest::newRow("comma") << text("13,5") << "13:30";
    QTest::newRow("rounded up") << text("13.999") << "14:00";
    QTest::newRow("third") << text("8.333333333333334") << "08:20";
    QTest::newRow("24 wraps") << text("24") << "00:00";
    QTest::newRow("25.5 wraps") << text("25.5") << "01:30";
    QTest::newRow("negative wraps back") << text("-0.5") << "23:30";
    // Unreadable or absent text shows midnight.
    QTest::newRow("letters") << text("x") << "00:00";
    QTest::newRow("absent") << OptText() << "00:00";
}

void TestUtils::floatToTimeFormat()
{
    QFETCH(OptText, input);
    QFETCH(QString, expected);
    QCOMPARE(::floatToTimeFormat(input), expected);
}

void TestUtils::doubleToTimeStrFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Always four decimals: 8.333333333333334 shows 8.3333.
    QTest::newRow("13.5") << 13.5 << "13.5000";
    QTest::newRow("third") << 8.333333333333334 << "8.3333";
    QTest::newRow("zero") << 0.0 << "0.0000";
    QTest::newRow("23:59") << 23.983333333333334 << "23.9833";
}

void TestUtils::doubleToTimeStrFormat()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(::doubleToTimeStrFormat(value), expected);
}

void TestUtils::getTimePart()
{
    // Only hour and minute, each two digits; the seconds are dropped.
    QCOMPARE(::getTimePart(local(2024, 5, 6, 8, 5, 30)), QStringLiteral("08:05"));
    QCOMPARE(::getTimePart(local(2024, 5, 6, 23, 59)), QStringLiteral("23:59"));
    QCOMPARE(::getTimePart(local(2024, 5, 6, 0, 0)), QStringLiteral("00:00"));
}

// ---- Dates ---------------------------------------------------------------

void TestUtils::getDatePart()
{
    QCOMPARE(::getDatePart(local(2024, 3, 5, 14, 30)), QStringLiteral("2024-03-05"));
    // Text must hold a full year-month-day, and any time after it is dropped; a year and month
    // alone, or an absent value, throw.
    QCOMPARE(::getDatePart(QStringLiteral("2024-03-05 14:30")), QStringLiteral("2024-03-05"));
    QCOMPARE(::getDatePart(QStringLiteral("2024-03-05")), QStringLiteral("2024-03-05"));
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::getDatePart(QStringLiteral("2024-03")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::getDatePart(OptText()));
}

void TestUtils::getDateTimeFromStrings_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QDateTime>("expected");
    // The offset is checked apart from the clock time because it alone tells apart the two passes
    // of the repeated fall hour.
    QTest::addColumn<int>("offsetHours");
    // The hours are added on the wall clock from the start of the day, so 13.5 gives 13:30 on both
    // change days, not 12:30 or 14:30.
    QTest::newRow("ordinary day") << "2024-05-06" << "13.5" << local(2024, 5, 6, 13, 30) << -4;
    QTest::newRow("midnight") << "2024-05-06" << "0" << local(2024, 5, 6, 0, 0) << -4;
    QTest::newRow("spring day keeps 13:30") << "2024-03-10" << "13.5" << local(2024, 3, 10, 13, 30) << -4;
    QTest::newRow("fall day keeps 13:30") << "2024-11-03" << "13.5" << local(2024, 11, 3, 13, 30) << -5;
    QTest::newRow("before the spring change") << "2024-03-10" << "1.5" << local(2024, 3, 10, 1, 30) << -5;
    // A time in the skipped hour moves to its end: 2 and 2.5 both give 03:00, not 03:30.
    QTest::newRow("in the spring gap") << "2024-03-10" << "2.5" << local(2024, 3, 10, 3, 0) << -4;
    QTest::newRow("start of the spring gap") << "2024-03-10" << "2" << local(2024, 3, 10, 3, 0) << -4;
    // In the repeated hour the first pass is taken, still with the summer offset of -4 h.
    QTest::newRow("fall repeated hour") << "2024-11-03" << "1.5" << local(2024, 11, 3, 1, 30) << -4;
    QTest::newRow("after the fall change") << "2024-11-03" << "2" << local(2024, 11, 3, 2, 0) << -5;
    // Hours past 24 carry into the following days: 26.5 from the day before the spring change
    // lands in the gap and gives 03:00, and 50.5 gives 02:30 two days on.
    QTest::newRow("24 hours carry") << "2024-03-09" << "24" << local(2024, 3, 10, 0, 0) << -5;
    QTest::newRow("carry into the gap") << "2024-03-09" << "26.5" << local(2024, 3, 10, 3, 0) << -4;
    QTest::newRow("two days carry") << "2024-03-09" << "50.5" << local(2024, 3, 11, 2, 30) << -4;
    QTest::newRow("25.5") << "2024-05-06" << "25.5" << local(2024, 5, 7, 1, 30) << -4;
    QTest::newRow("negative") << "2024-05-06" << "-0.5" << local(2024, 5, 5, 23, 30) << -4;
    QTest::newRow("minutes rounded") << "2024-05-06" << "8.333333333333334" << local(2024, 5, 6, 8, 20) << -4;
    // When the date text has a time, the hours are added to it: 10:00 plus 1.5 gives 11:30. A T
    // separator and milliseconds are accepted.
    QTest::newRow("date with a time") << "2024-05-06 10:00" << "1.5" << local(2024, 5, 6, 11, 30) << -4;
    QTest::newRow("date with seconds") << "2024-05-06 10:00:00" << "0" << local(2024, 5, 6, 10, 0) << -4;
    QTest::newRow("date with T") << "2024-05-06T10:00:00.000" << "0.25" << local(2024, 5, 6, 10, 15) << -4;
    QTest::newRow("year end") << "2024-12-31" << "24.5" << local(2025, 1, 1, 0, 30) << -5;
    QTest::newRow("leap day") << "2024-02-29" << "9" << local(2024, 2, 29, 9, 0) << -5;
}

void TestUtils::getDateTimeFromStrings()
{
    QFETCH(QString, date);
    QFETCH(QString, hours);
    QFETCH(QDateTime, expected);
    QFETCH(int, offsetHours);
    const QDateTime result = ::getDateTimeFromStrings(date, hours);
    QVERIFY(result.isValid());
    // The result must stay in local time, not UTC or a fixed offset.
    QCOMPARE(result.timeSpec(), Qt::LocalTime);
    QCOMPARE(result.date(), expected.date());
    QCOMPARE(result.time(), expected.time());
    QCOMPARE(result.offsetFromUtc(), offsetHours * 3600);
}

void TestUtils::getDateTimeFromStringsRefuses_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hours");
    // The hours need a point, not a comma, and must be a finite number small enough for a date.
    QTest::newRow("comma in hours") << "2024-05-06" << "13,5";
    QTest::newRow("hours letters") << "2024-05-06" << "abc";
    QTest::newRow("hours empty") << "2024-05-06" << "";
    QTest::newRow("hours inf") << "2024-05-06" << "inf";
    QTest::newRow("too many hours") << "2024-05-06" << "1e300";
    // The date must be a real calendar day with a four-digit year other than 0000, a two-digit
    // month and day, dashes and ASCII digits only. It takes no blank and no zone, and any time
    // given must be valid.
    QTest::newRow("no such day") << "2024-02-30" << "1";
    QTest::newRow("letters") << "x" << "1";
    QTest::newRow("one-digit month") << "2024-5-06" << "1";
    QTest::newRow("leading blank") << " 2024-05-06" << "1";
    QTest::newRow("zone") << "2024-05-06Z" << "1";
    QTest::newRow("bad time") << "2024-05-06 25:00" << "1";
    QTest::newRow("empty") << "" << "1";
    QTest::newRow("month 13") << "2024-13-01" << "1";
    QTest::newRow("year 0") << "0000-01-01" << "1";
    QTest::newRow("signed year") << "+024-05-06" << "1";
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0662\u0660\u0662\u0664-05-06") << "1";
    QTest::newRow("slashes") << "2024/05/06" << "1";
}

void TestUtils::getDateTimeFromStringsRefuses()
{
    QFETCH(QString, date);
    QFETCH(QString, hours);
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::getDateTimeFromStrings(date, hours));
    // An absent date or absent hours throws whatever the other value is.
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::getDateTimeFromStrings(OptText(), hours));
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::getDateTimeFromStrings(QStringLiteral("2024-05-06"), OptText()));
}

void TestUtils::weekBounds_data()
{
    QTest::addColumn<QDateTime>("given");
    QTest::addColumn<QDateTime>("sunday");
    QTest::addColumn<QDateTime>("saturday");
    // The week runs Sunday to Saturday and both bounds keep the given clock time; a Sunday or
    // Saturday is its own bound.
    QTest::newRow("a Sunday") << local(2024, 5, 5, 10, 0) << local(2024, 5, 5, 10, 0) << local(2024, 5, 11, 10, 0);
    QTest::newRow("a Saturday") << local(2024, 5, 11, 10, 0) << local(2024, 5, 5, 10, 0) << local(2024, 5, 11, 10, 0);
    QTest::newRow("a Wednesday") << local(2024, 5, 8, 23, 59) << local(2024, 5, 5, 23, 59) << local(2024, 5, 11, 23, 59);
    // Across a clock change the clock time is kept, not the elapsed hours, so the bounds stay at
    // 00:30.
    QTest::newRow("spring change inside") << local(2024, 3, 13, 0, 30) << local(2024, 3, 10, 0, 30)
                                          << local(2024, 3, 16, 0, 30);
    QTest::newRow("spring change, Sunday midnight") << local(2024, 3, 10, 0, 0) << local(2024, 3, 10, 0, 0)
                                                    << local(2024, 3, 16, 0, 0);
    QTest::newRow("Saturday before spring change") << local(2024, 3, 9, 0, 0) << local(2024, 3, 3, 0, 0)
                                                   << local(2024, 3, 9, 0, 0);
    QTest::newRow("fall change inside") << local(2024, 11, 5, 0, 30) << local(2024, 11, 3, 0, 30)
                                        << local(2024, 11, 9, 0, 30);
    QTest::newRow("fall change, Friday midnight") << local(2024, 11, 1, 0, 0) << local(2024, 10, 27, 0, 0)
                                                  << local(2024, 11, 2, 0, 0);
    // That Sunday's 02:30 falls in the gap, so the Sunday bound becomes 03:00 while the Saturday
    // keeps 02:30.
    QTest::newRow("clock time in the gap") << local(2024, 3, 13, 2, 30) << local(2024, 3, 10, 3, 0)
                                           << local(2024, 3, 16, 2, 30);
}

void TestUtils::weekBounds()
{
    QFETCH(QDateTime, given);
    QFETCH(QDateTime, sunday);
    QFETCH(QDateTime, saturday);
    QCOMPARE(::getPreviousSunday(given), sunday);
    QCOMPARE(::getNextSaturday(given), saturday);
}

void TestUtils::weekBoundsEveryDayOfTheYear()
{
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
        // None of these four clock times is in the skipped hour, so both bounds must keep them
        // exactly, the repeated 01:30 included.
        for (const QTime &clock : {QTime(0, 0), QTime(1, 30), QTime(12, 0), QTime(23, 30)}) {
            const QDateTime given(day, clock, Qt::LocalTime);
            const QDateTime sunday = ::getPreviousSunday(given);
            const QDateTime saturday = ::getNextSaturday(given);
            // dayOfWeek counts Monday as 1, so Sunday is 7 and Saturday 6.
            QCOMPARE(sunday.date().dayOfWeek(), 7);
            QCOMPARE(saturday.date().dayOfWeek(), 6);
            QVERIFY(sunday.date().daysTo(day) >= 0 && sunday.date().daysTo(day) <= 6);
            QVERIFY(day.daysTo(saturday.date()) >= 0 && day.daysTo(saturday.date()) <= 6);
            QCOMPARE(sunday.time(), clock);
            QCOMPARE(saturday.time(), clock);
        }
    }
}

// ---- Lists and phone numbers ---------------------------------------------

void TestUtils::findInArrayString_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // First index of an exact match, or -1; case and accents both count.
    QTest::newRow("empty list") << QStringList() << "a" << -1;
    QTest::newRow("first of two") << QStringList{"a", "b", "a"} << "a" << 0;
    QTest::newRow("second") << QStringList{"a", "b", "a"} << "b" << 1;
    QTest::newRow("case counts") << QStringList{"a", "b"} << "A" << -1;
    QTest::newRow("accents count") << QStringList{"Eloise"} << QString::fromUtf8("Éloïse") << -1;
}

void TestUtils::findInArrayString()
{
    QFETCH(QStringList, list);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(::findInArrayString(list, text), expected);
}

void TestUtils::validateTel_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Text is trimmed first; an empty result gives the empty message.
    QTest::newRow("empty") << "" << "est vide";
    QTest::newRow("blanks") << "   " << "est vide";
    // Ten characters that are not all digits get the invalid-characters message. A wrong length is
    // reported before any character check, as the formatted row shows.
    QTest::newRow("ten with blanks") << "514 555 12" << QString::fromUtf8("a des caractères invalides");
    QTest::newRow("ten with dashes") << "514-555-12" << QString::fromUtf8("a des caractères invalides");
    QTest::newRow("nine") << "514555123" << "doit contenir 10 chiffres.";
    QTest::newRow("eleven") << "15145551234" << "doit contenir 10 chiffres.";
    QTest::newRow("valid") << "5145551234" << "";
    QTest::newRow("valid, trimmed") << " 5145551234 " << "";
    // A leading plus with nine digits passes, but a plus followed only by dashes does not.
    QTest::newRow("sign") << "+514555123" << "";
    QTest::newRow("sign alone") << "+---------" << QString::fromUtf8("a des caractères invalides");
    QTest::newRow("formatted") << "(514) 555-1234" << "doit contenir 10 chiffres.";
}

void TestUtils::validateTel()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(::validateTel(input), expected);
}

void TestUtils::phoneFormat_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    // Only a ten-character number is regrouped 3-3-4 with the separator; other lengths come back
    // unchanged.
    QTest::newRow("dash") << "5145551234" << "-" << "514-555-1234";
    QTest::newRow("blank") << "5145551234" << " " << "514 555 1234";
    QTest::newRow("nine unchanged") << "514555123" << "-" << "514555123";
    QTest::newRow("nine unchanged, blank") << "514555123" << " " << "514555123";
    QTest::newRow("empty") << "" << "-" << "";
}

void TestUtils::phoneFormat()
{
    QFETCH(QString, phone);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(::phoneFormat(phone, separator), expected);
    // An absent number throws for every separator.
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::phoneFormat(OptText(), separator));
}

void TestUtils::preparePhoneForIntent_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("expected");
    // The rows expect the digits alone, with a leading country 1 dropped, +1 and a blank in front,
    // and dashes in 3-3-4 groups for ten digits; seven digits stay in one group.
    QTest::newRow("parentheses") << "(514) 555-1234" << "+1 514-555-1234";
    QTest::newRow("country digit") << "1 514 555 1234" << "+1 514-555-1234";
    QTest::newRow("plus and points") << "+1 (514) 555.1234" << "+1 514-555-1234";
    QTest::newRow("seven digits") << "5551234" << "+1 5551234";
    QTest::newRow("plain") << "5145551234" << "+1 514-555-1234";
}

void TestUtils::preparePhoneForIntent()
{
    QFETCH(QString, phone);
    QFETCH(QString, expected);
    QCOMPARE(::preparePhoneForIntent(phone), expected);
}

// ---- Taxes ---------------------------------------------------------------

void TestUtils::taxes_data()
{
    QTest::addColumn<bool>("after"); // calculateApresTaxes, else calculateAvantTaxes
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate1");
    QTest::addColumn<QString>("rate2");
    QTest::addColumn<QString>("expected"); // number text of the result
    // Each tax to the cent, halves up, then the lines added: 100 + 5.00 + 9.98.
    QTest::newRow("after, 100") << true << "100" << "0.05" << "0.09975" << "114.98";
    // For 60: 3.00 + 5.985 rounded to 5.99 gives 68.99. For 140: 7.00 + 13.965 rounded to 13.97
    // gives 160.97.
    QTest::newRow("after, 60") << true << "60" << "0.05" << "0.09975" << "68.99";
    QTest::newRow("after, 140") << true << "140" << "0.05" << "0.09975" << "160.97";
    // For 220: 11.00 + 21.945 rounded to 21.95 gives 252.95.
    QTest::newRow("after, 220") << true << "220" << "0.05" << "0.09975" << "252.95";
    QTest::newRow("after, 40") << true << "40" << "0.05" << "0.09975" << "45.99";
    // A negative amount gives the mirror total, its tax halves rounded away from zero.
    QTest::newRow("after, negative amount") << true << "-100" << "0.05" << "0.09975" << "-114.98";
    // For 19.99: 0.9995 rounds to 1.00 and 1.9940025 to 1.99, so 19.99 + 1.00 + 1.99 = 22.98.
    QTest::newRow("after, cents") << true << "19.99" << "0.05" << "0.09975" << "22.98";
    // The rows expect the amount divided by 1 + rate1 + rate2, to the cent: 114.98 / 1.14975 is
    // about 100.004 and gives 100.0.
    QTest::newRow("before") << false << "114.98" << "0.05" << "0.09975" << "100.0";
    // Rates with a comma are read as decimals: 50 + 2.50 + 4.99 = 57.49.
    QTest::newRow("after, commas") << true << "50" << "0,05" << "0,09975" << "57.49";
    QTest::newRow("after, no tax") << true << "20" << "0" << "0" << "20.0";
    QTest::newRow("before, no tax") << false << "20" << "0" << "0" << "20.0";
    QTest::newRow("before, rates without signs") << false << "57.49" << "0.05" << "0.09975" << "50.0";
}

void TestUtils::taxes()
{
    QFETCH(bool, after);
    QFETCH(QString, amount);
    QFETCH(QString, rate1);
    QFETCH(QString, rate2);
    QFETCH(QString, expected);
    const double result = after ? ::calculateApresTaxes(amount, rate1, rate2) : ::calculateAvantTaxes(amount, rate1, rate2);
    // The exact number text shows the total carries no binary residue such as a long tail of 9s.
    QCOMPARE(::numberText(result), expected);
    QCOMPARE(::getMoneyFormat(::numberText(result)), ::getMoneyFormat(expected));
}

void TestUtils::roundedTax_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("expected");
    // The products on their decimal values: 9.975, 13.965 and 0.005 are halves.
    QTest::newRow("100 x 0.09975") << 100.0 << 0.09975 << "9.98";
    // Unlike roundedText, which sends 1.005 down, this sends the half of 13.965 up to 13.97.
    QTest::newRow("140 x 0.09975") << 140.0 << 0.09975 << "13.97";
    QTest::newRow("60 x 0.09975") << 60.0 << 0.09975 << "5.99";
    // 0.1 × 0.05 is 0.005 and rounds up to 0.01, while 0.09 × 0.05 is 0.0045 and rounds down.
    QTest::newRow("0.10 x 0.05") << 0.1 << 0.05 << "0.01";
    QTest::newRow("just below a half") << 0.09 << 0.05 << "0.00";
    // A negative amount rounds its half away from zero, to -9.98.
    QTest::newRow("negative amount") << -100.0 << 0.09975 << "-9.98";
    QTest::newRow("zero rate") << 100.0 << 0.0 << "0.00";
}

void TestUtils::roundedTax()
{
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(QString, expected);
    // Compared as two-decimal text, so only the cent value is checked.
    QCOMPARE(::roundedText(::roundedTax(amount, rate), 2), expected);
}

// With rates -0.5 and -0.5 the divisor is 1 - 0.5 - 0.5 = 0, which must throw rather than divide
// by zero.
void TestUtils::taxesRefuseBadText()
{
    // Each of the amount, the first rate and the second rate is checked: bad or absent text
    // throws.
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::calculateApresTaxes(QStringLiteral("abc"), QStringLiteral("0.05"), QStringLiteral("0.09975")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::calculateApresTaxes(QStringLiteral("100"), OptText(), QStringLiteral("0.09975")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::calculateAvantTaxes(QStringLiteral("100"), QStringLiteral("0.05"), QStringLiteral("x")));
    // Rates that cancel the divisor give no number.
    QVERIFY_THROWS_EXCEPTION(ConversionError, ::calculateAvantTaxes(QStringLiteral("100"), QStringLiteral("-0.5"), QStringLiteral("-0.5")));
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"

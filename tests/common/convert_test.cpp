/*
 * Pins down the conversions between numbers and text, and from doubles to narrower types, by
 * running them on literal inputs and comparing the results. The larger tables feed parameterised
 * tests, where one body runs once for each row. Reading and writing are first tested apart, then
 * joined in a round trip that needs both to agree. Failing conversions are seen through a helper
 * that turns a thrown RuntimeError into its number.
 */
#include "convert.h"
#include "runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace forms;

namespace {

struct TextCase {
    const char* name;
    QString text;
    double expected;
};

const double Inf = std::numeric_limits<double>::infinity();

class TextToNumber : public testing::TestWithParam<TextCase> {};

TEST_P(TextToNumber, ReadsTheLeadingNumber)
{
    const TextCase& c = GetParam();
    // The comparison is exact, so the reader must give the same double as the compiler does for
    // the literal. Negative zero equals zero here, so the sign of a zero result is not checked.
    EXPECT_EQ(textToNumber(c.text), c.expected) << c.name;
}

// Reading stops at the first character that cannot continue the number and keeps what came before:
// "1e" gives 1. Blanks and a tab are skipped in front, but other control characters end the
// reading at 0. &H00C0FFFF is 192 * 65536 + 65535 = 12648447.
INSTANTIATE_TEST_SUITE_P(Cases, TextToNumber,
    testing::Values(TextCase{"plain", "50", 50}, TextCase{"leading blank", " 0", 0}, TextCase{"decimal", "12.5", 12.5},
        TextCase{"chi text", " 0.5", 0.5}, TextCase{"no zero before point", ".5", 0.5}, TextCase{"negative", "-5", -5},
        TextCase{"plus", "+7", 7}, TextCase{"trailing text", "12abc", 12},
        TextCase{"second point ends it", "1.2.3", 1.2}, TextCase{"exponent", "1.5e3", 1500},
        TextCase{"exponent letter d", "2d2", 200}, TextCase{"negative exponent", "25E-1", 2.5},
        TextCase{"empty", "", 0}, TextCase{"blanks only", "   ", 0}, TextCase{"sign only", "-", 0},
        TextCase{"point only", ".", 0}, TextCase{"exponent without digits", "1e", 1},
        TextCase{"exponent sign without digits", "3e+", 3}, TextCase{"letters", "abc", 0},
        TextCase{"full-width digits", QStringLiteral("１２．５"), 12.5},
        TextCase{"full-width sign", QStringLiteral("－３"), -3},
        TextCase{"ideographic space", QStringLiteral("\u3000４"), 4},
        TextCase{"control characters", QStringLiteral("\u0001\u00027"), 0}, TextCase{"tab then number", "\t8", 8},
        TextCase{"hexadecimal", "&H10", 16}, TextCase{"colour text", "&H00C0FFFF", 12648447},
        TextCase{"octal", "&O17", 15}, TextCase{"huge", "1e400", Inf}, TextCase{"huge negative", "-1e400", -Inf},
        TextCase{"tiny", "1e-400", 0}, TextCase{"double max", "1.7976931348623157e308", 1.7976931348623157e308},
        TextCase{"just past max", "1.8e308", Inf}, TextCase{"leading zeros", "000.0025", 0.0025},
        TextCase{"huge exponent digits", "1e99999999999999999999", Inf}));

TEST(TextToNumberLong, HundredThousandDigitsReadAsTheirValue)
{
    EXPECT_EQ(textToNumber(QString(100000, QLatin1Char('9'))), Inf);
    EXPECT_DOUBLE_EQ(textToNumber(QStringLiteral("0.") + QString(100000, QLatin1Char('3'))), 1.0 / 3.0);
    // The digits alone exceed the range of a double; only together with the exponent do they make
    // 1, so neither part may be clamped early.
    EXPECT_EQ(textToNumber(QStringLiteral("1") + QString(100000, QLatin1Char('0')) + QStringLiteral("e-100000")), 1.0);
}

struct NumberCase {
    double value;
    const char* expected;
};

class NumberToText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberToText, WritesTheRuntimeForm)
{
    EXPECT_EQ(numberToText(GetParam().value).toStdString(), GetParam().expected);
}

// A blank stands where a minus would, and the zero before the point is dropped. Exponent form
// begins at 1E+15 above and between .0001 and 1E-05 below.
INSTANTIATE_TEST_SUITE_P(Cases, NumberToText,
    testing::Values(NumberCase{0.5, " .5"}, NumberCase{-0.25, "-.25"}, NumberCase{0, " 0"}, NumberCase{-0.0, " 0"},
        NumberCase{10, " 10"}, NumberCase{12.5, " 12.5"}, NumberCase{-2.3, "-2.3"},
        NumberCase{0.1 + 0.2, " .30000000000000004"}, NumberCase{123456789012345, " 123456789012345"},
        NumberCase{1e15, " 1E+15"}, NumberCase{-1.5e20, "-1.5E+20"}, NumberCase{0.0001, " .0001"},
        NumberCase{0.00001, " 1E-05"}, NumberCase{1.7976931348623157e308, " 1.7976931348623157E+308"},
        NumberCase{Inf, " Infinity"}, NumberCase{-Inf, "-Infinity"},
        NumberCase{std::numeric_limits<double>::quiet_NaN(), " NaN"}));

TEST(PrintedNumber, AddsATrailingBlank)
{
    EXPECT_EQ(printedNumber(3), QStringLiteral(" 3 "));
    EXPECT_EQ(printedNumber(-0.5), QStringLiteral("-.5 "));
}

TEST(NumberToTextRoundTrip, ReadsBackAsTheSameDouble)
{
    // Some of these need up to 17 significant digits to come back unchanged.
    for (double v : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-7, 6.02214076e23, -9.136, 4.6875, 1e300})
        EXPECT_EQ(textToNumber(numberToText(v)), v) << v;
}

TEST(Int, IsTheFloor)
{
    EXPECT_EQ(Int(2.7), 2);
    // Truncation would give -2.
    EXPECT_EQ(Int(-2.25), -3);
    EXPECT_EQ(Int(-9.136), -10);
    EXPECT_EQ(Int(5), 5);
}

struct RoundCase {
    double value;
    int expected;
};

class ToInt16 : public testing::TestWithParam<RoundCase> {};

TEST_P(ToInt16, RoundsHalvesToEven)
{
    EXPECT_EQ(toInt16(GetParam().value), GetParam().expected);
    // Each value in the table rounds into the 16-bit range, so both conversions must agree.
    EXPECT_EQ(toInt32(GetParam().value), GetParam().expected);
}

// Rounding comes before the range check: -32768.5 goes to the even -32768 and fits.
INSTANTIATE_TEST_SUITE_P(Cases, ToInt16,
    testing::Values(RoundCase{472.5, 472}, RoundCase{62.5, 62}, RoundCase{67.5, 68}, RoundCase{473.5, 474},
        RoundCase{-2.5, -2}, RoundCase{2.4999, 2}, RoundCase{-0.5, 0}, RoundCase{32767.4, 32767},
        RoundCase{-32768.5, -32768}));

// Gives 0 when nothing is thrown; any other exception type passes through and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(IntegerConversion, OverflowsBeyondItsRange)
{
    // The tie goes to the even 32768, one past the maximum.
    EXPECT_EQ(errorOf([] { toInt16(32767.5); }), Overflow);
    EXPECT_EQ(errorOf([] { toInt16(-32769); }), Overflow);
    EXPECT_EQ(errorOf([] { toInt32(2147483647.5); }), Overflow);
    EXPECT_EQ(errorOf([] { toInt32(Inf); }), Overflow);
    // NaN compares false with both limits, so a plain range comparison would not catch it.
    EXPECT_EQ(errorOf([] { toInt16(std::numeric_limits<double>::quiet_NaN()); }), Overflow);
    EXPECT_EQ(errorOf([] { toSingle(1e300); }), Overflow);
    EXPECT_EQ(toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(toSingle(0.1), 0.1f);
}

} // namespace

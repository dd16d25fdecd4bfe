/*
 * Checks the conversions between numbers and text and the rounding to integers and singles against
 * fixed expected values. textToNumber reads the number a text begins with and gives 0 where there
 * is none; numberToText writes a short form that reads back as the same double, and some tests
 * chain the two. The integer and single conversions return an empty optional for a value out of
 * range.
 */
#include "convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace core;

namespace {

// Cuts each unit down to a char, which keeps the text only while it is ASCII.
std::string ascii(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

struct TextCase {
    const char* name;
    std::u16string text;
    double expected;
};

const double Inf = std::numeric_limits<double>::infinity();

class TextToNumber : public testing::TestWithParam<TextCase> {};

TEST_P(TextToNumber, ReadsTheLeadingNumber)
{
    const TextCase& c = GetParam();
    // The case names hold blanks, which a googletest name may not, so the tests go by number and
    // the name goes into the message.
    EXPECT_EQ(textToNumber(c.text), c.expected) << c.name;
}

// A tab is skipped as a blank but other control characters are not: after U+0001 the 7 is never
// reached and the result is 0. An exponent with no digits is dropped, so 3e+ reads as 3.
INSTANTIATE_TEST_SUITE_P(Cases, TextToNumber,
    testing::Values(TextCase{"plain", u"50", 50}, TextCase{"leading blank", u" 0", 0},
        TextCase{"decimal", u"12.5", 12.5}, TextCase{"chi text", u" 0.5", 0.5},
        TextCase{"no zero before point", u".5", 0.5}, TextCase{"negative", u"-5", -5}, TextCase{"plus", u"+7", 7},
        TextCase{"trailing text", u"12abc", 12}, TextCase{"second point ends it", u"1.2.3", 1.2},
        TextCase{"exponent", u"1.5e3", 1500}, TextCase{"exponent letter d", u"2d2", 200},
        TextCase{"negative exponent", u"25E-1", 2.5}, TextCase{"empty", u"", 0}, TextCase{"blanks only", u"   ", 0},
        TextCase{"sign only", u"-", 0}, TextCase{"point only", u".", 0}, TextCase{"exponent without digits", u"1e", 1},
        TextCase{"exponent sign without digits", u"3e+", 3}, TextCase{"letters", u"abc", 0},
        TextCase{"full-width digits", u"１２．５", 12.5}, TextCase{"full-width sign", u"－３", -3},
        TextCase{"ideographic space", u"\u3000４", 4}, TextCase{"control characters", u"\u0001\u00027", 0},
        TextCase{"tab then number", u"\t8", 8}, TextCase{"hexadecimal", u"&H10", 16},
        TextCase{"colour text", u"&H00C0FFFF", 12648447}, TextCase{"octal", u"&O17", 15},
        TextCase{"huge", u"1e400", Inf}, TextCase{"huge negative", u"-1e400", -Inf}, TextCase{"tiny", u"1e-400", 0},
        TextCase{"double max", u"1.7976931348623157e308", 1.7976931348623157e308},
        TextCase{"just past max", u"1.8e308", Inf}, TextCase{"leading zeros", u"000.0025", 0.0025},
        TextCase{"huge exponent digits", u"1e99999999999999999999", Inf}));

TEST(TextToNumberLong, HundredThousandDigitsReadAsTheirValue)
{
    EXPECT_EQ(textToNumber(std::u16string(100000, u'9')), Inf);
    EXPECT_DOUBLE_EQ(textToNumber(u"0." + std::u16string(100000, u'3')), 1.0 / 3.0);
    // Neither part fits a double alone: 1 with 100000 zeros is infinite and 1e-100000 is zero. The
    // digits' places and the exponent have to be brought together before scaling.
    EXPECT_EQ(textToNumber(u"1" + std::u16string(100000, u'0') + u"e-100000"), 1.0);
}

struct NumberCase {
    double value;
    const char* expected;
};

class NumberToText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberToText, WritesTheRuntimeForm)
{
    EXPECT_EQ(ascii(numberToText(GetParam().value)), GetParam().expected);
}

// A blank stands where a minus would, and no zero is written before the point. 1e15 is already
// written with an exponent and .0001 still without one; an exponent has at least two digits.
INSTANTIATE_TEST_SUITE_P(Cases, NumberToText,
    testing::Values(NumberCase{0.5, " .5"}, NumberCase{-0.25, "-.25"}, NumberCase{0, " 0"}, NumberCase{-0.0, " 0"},
        NumberCase{10, " 10"}, NumberCase{12.5, " 12.5"}, NumberCase{-2.3, "-2.3"},
        NumberCase{0.1 + 0.2, " .30000000000000004"}, NumberCase{123456789012345, " 123456789012345"},
        NumberCase{1e15, " 1E+15"}, NumberCase{-1.5e20, "-1.5E+20"}, NumberCase{0.0001, " .0001"},
        NumberCase{0.00001, " 1E-05"}, NumberCase{1.7976931348623157e308, " 1.7976931348623157E+308"},
        NumberCase{Inf, " Infinity"}, NumberCase{-Inf, "-Infinity"},
        NumberCase{std::numeric_limits<double>::quiet_NaN(), " NaN"}));

// Just above a power of two a double's lower neighbour is half as far as its upper one:
// the nearest decimal of 16 digits falls below the value's reach, and the next one up is
// the shortest that reads back.
TEST(NumberToText, APowerOfTwoTakesTheShortestDecimalOnItsFartherSide)
{
    EXPECT_EQ(ascii(numberToText(std::ldexp(1.0, -1017))), " 7.120236347223045E-307");
    EXPECT_EQ(ascii(numberToText(-std::ldexp(1.0, -957))), "-8.209073602596753E-289");
    EXPECT_EQ(textToNumber(numberToText(std::ldexp(1.0, -1007))), std::ldexp(1.0, -1007));
}

TEST(PrintedNumber, AddsATrailingBlank)
{
    EXPECT_EQ(ascii(printedNumber(3)), " 3 ");
    EXPECT_EQ(ascii(printedNumber(-0.5)), "-.5 ");
}

TEST(NumberToTextRoundTrip, ReadsBackAsTheSameDouble)
{
    for (double v : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-7, 6.02214076e23, -9.136, 4.6875, 1e300})
        EXPECT_EQ(textToNumber(numberToText(v)), v) << v;
}

TEST(Int, IsTheFloor)
{
    EXPECT_EQ(floorOf(2.7), 2);
    // The floor goes towards minus infinity; cutting off the fraction would give -2.
    EXPECT_EQ(floorOf(-2.25), -3);
    EXPECT_EQ(floorOf(-9.136), -10);
    EXPECT_EQ(floorOf(5), 5);
}

struct RoundCase {
    double value;
    int expected;
};

class ToInt16 : public testing::TestWithParam<RoundCase> {};

TEST_P(ToInt16, RoundsHalvesToEven)
{
    // An empty optional equals no number, so this also fails if a value in range is refused.
    EXPECT_EQ(toInt16(GetParam().value), GetParam().expected);
    EXPECT_EQ(toInt32(GetParam().value), GetParam().expected);
}

// 472.5 and 473.5 go to their even neighbours 472 and 474; -32768.5 goes to -32768 and so still
// fits.
INSTANTIATE_TEST_SUITE_P(Cases, ToInt16,
    testing::Values(RoundCase{472.5, 472}, RoundCase{62.5, 62}, RoundCase{67.5, 68}, RoundCase{473.5, 474},
        RoundCase{-2.5, -2}, RoundCase{2.4999, 2}, RoundCase{-0.5, 0}, RoundCase{32767.4, 32767},
        RoundCase{-32768.5, -32768}));

TEST(IntegerConversion, OverflowsBeyondItsRange)
{
    // The range applies to the rounded value: 32767.5 rounds to the even 32768, one too many,
    // while 32767.4 in the table gives 32767.
    EXPECT_EQ(toInt16(32767.5), std::nullopt);
    EXPECT_EQ(toInt16(-32769), std::nullopt);
    EXPECT_EQ(toInt32(2147483647.5), std::nullopt);
    EXPECT_EQ(toInt32(Inf), std::nullopt);
    EXPECT_EQ(toInt16(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(toSingle(1e300), std::nullopt);
    EXPECT_EQ(toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(toSingle(0.1), 0.1f);
}

} // namespace

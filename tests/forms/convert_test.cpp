// The conversions at the forms layer's edge: QString in and out, and an overflow raised
// as the runtime's error. The conversions themselves are core's, tested there.

#include "convert.h"
#include "runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace forms;

namespace {

const double Inf = std::numeric_limits<double>::infinity();

TEST(ConvertEdge, TextPassesThroughAsTyped)
{
    EXPECT_EQ(textToNumber(u"－１２．５"), -12.5);
    EXPECT_EQ(textToNumber(u"\u3000&H00C0FFFF"), 12648447);
    EXPECT_EQ(numberToText(-0.25), u"-.25");
    EXPECT_EQ(printedNumber(1e20), u" 1E+20 ");
    EXPECT_EQ(Int(-2.25), -3);
}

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
    EXPECT_EQ(errorOf([] { toInt16(32767.5); }), Overflow);
    EXPECT_EQ(errorOf([] { toInt16(-32769); }), Overflow);
    EXPECT_EQ(errorOf([] { toInt32(2147483647.5); }), Overflow);
    EXPECT_EQ(errorOf([] { toInt32(Inf); }), Overflow);
    EXPECT_EQ(errorOf([] { toInt16(std::numeric_limits<double>::quiet_NaN()); }), Overflow);
    EXPECT_EQ(errorOf([] { toSingle(1e300); }), Overflow);
    EXPECT_EQ(toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(toSingle(0.1), 0.1f);
}

} // namespace

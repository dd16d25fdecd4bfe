// The layout's twips and points as the forms layer places and sizes things: core's one
// mapping, rounded one way, and no value a program computes can overflow it.

#include "controls.h"
#include "font.h"
#include "qt_geometry.h"
#include "qt_paint.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace forms;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

struct PlaceCase {
    const char* name;
    TwipsRect place;
    double zoom;
    QRect pixels;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(LayoutPlace, IsFifteenTwipsAPixelTimesTheZoom)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(forms::toQRect(c.place.toPixels(c.zoom)), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Places, LayoutPlace,
    testing::Values(PlaceCase{"Board", {240, 960, 9015, 6135}, 1, {16, 64, 601, 409}},
        PlaceCase{"BoardAt125", {240, 960, 9015, 6135}, 1.25, {20, 80, 751, 511}},
        PlaceCase{"HalvesAwayFromZero", {7.5, -7.5, 22.5, 37.5}, 1, {1, -1, 2, 3}},
        PlaceCase{"FarOff", {1e300, -1e300, NaN, 150}, 1, {1 << 24, -(1 << 24), 0, 10}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(LayoutFont, PointsAreAt96DpiAndAtLeastAPixel)
{
    EXPECT_EQ(pixelSizeForPoints(9), 12);
    EXPECT_EQ(pixelSizeForPoints(10.5), 14);
    EXPECT_EQ(pixelSizeForPoints(0.1), 1);
    EXPECT_EQ(pixelSizeForPoints(NaN), 1);
    EXPECT_EQ(pixelSizeForPoints(1e300), 2667);
    EXPECT_EQ(toQFont(Font{u"ＭＳ ゴシック", 9, false}, 1.25).pixelSize(), 15);
}

} // namespace

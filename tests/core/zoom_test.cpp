// The numbers of the classroom zoom and of the units: whole pixels rounded one way, sizes
// at a zoom, the largest step that fits, the projector's centred place and the focus
// mark's width.

#include "focusmark.h"
#include "units.h"
#include "zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// NaN compares unequal to everything, itself included, so it serves only as an input here; each
// case that feeds it in expects an ordinary number back.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

struct RoundCase {
    // Becomes the suffix of the generated test's name, so it has to be unique within its list and
    // made of letters, digits or underscores.
    const char* name;
    double pixels;
    int whole;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure would show the struct as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class WholePixels : public testing::TestWithParam<RoundCase> {};

TEST_P(WholePixels, AreTheNearestHalvesAwayFromZero)
{
    EXPECT_EQ(core::toWholePixels(GetParam().pixels), GetParam().whole);
}

// 0.49999999999999994 is the largest double below a half: adding 0.5 to it gives exactly 1, so
// rounding by floor(x + 0.5) would return 1 instead of 0. NaN becomes 0, and values out of range
// stop at MaxWholePixels with their sign kept.
INSTANTIATE_TEST_SUITE_P(Lengths, WholePixels,
    testing::Values(RoundCase{"Whole", 601, 601}, RoundCase{"Below", 788.4, 788}, RoundCase{"Above", 788.75, 789},
        RoundCase{"Half", 2.5, 3}, RoundCase{"NegativeHalf", -2.5, -3},
        RoundCase{"JustBelowAHalf", 0.49999999999999994, 0}, RoundCase{"NotANumber", NaN, 0},
        RoundCase{"Huge", 1e300, core::MaxWholePixels}, RoundCase{"MinusInfinity", -Inf, -core::MaxWholePixels}),
    [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

struct TwipsCase {
    const char* name;
    double twips;
    double zoom;
    int pixels;
};

void PrintTo(const TwipsCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwipsToPixels : public testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixels, AreFifteenAPixelTimesTheZoom)
{
    const TwipsCase& c = GetParam();
    EXPECT_EQ(core::twipsToWholePixels(c.twips, c.zoom), c.pixels);
}

// 9015 twips are 601 pixels; at 1.25 that is 751.25, hence 751. 7.5 twips are half a pixel, which
// goes away from zero on both sides: 1 and -1.
INSTANTIATE_TEST_SUITE_P(Lengths, TwipsToPixels,
    testing::Values(TwipsCase{"Board", 9015, 1, 601}, TwipsCase{"BoardAt125", 9015, 1.25, 751},
        TwipsCase{"MarginAt125", 240, 1.25, 20}, TwipsCase{"HalfAPixel", 7.5, 1, 1},
        TwipsCase{"ThreeHalvesAt1", 22.5, 1, 2}, TwipsCase{"NegativeHalf", -7.5, 1, -1}, TwipsCase{"Nothing", 0, 3, 0}),
    [](const testing::TestParamInfo<TwipsCase>& info) { return std::string(info.param.name); });

TEST(Units, TwipsAndPixelsMapBothWaysAndPointsAreAt96Dpi)
{
    EXPECT_EQ(core::twipsToPixels(9015), 601);
    EXPECT_EQ(core::pixelsToTwips(601), 9015);
    // 0.1 pixels are 1.5 twips, so the way back works only if neither conversion rounds to whole
    // units. EXPECT_EQ compares the doubles exactly.
    EXPECT_EQ(core::twipsToPixels(core::pixelsToTwips(0.1)), 0.1);
    EXPECT_EQ(core::pointsToPixels(9), 12);
    // A point is 96/72 of a pixel: 10.5 * 4 / 3 = 14.
    EXPECT_EQ(core::pointsToPixels(10.5), 14);
}

struct ZoomedCase {
    const char* name;
    core::SizeF size;
    double zoom;
    core::Size zoomed;
};

void PrintTo(const ZoomedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZoomedSize : public testing::TestWithParam<ZoomedCase> {};

TEST_P(ZoomedSize, RoundsEachSide)
{
    const ZoomedCase& c = GetParam();
    EXPECT_EQ(core::zoomedSize(c.size, c.zoom), c.zoomed);
}

// Each side is rounded by itself, so the ratio may shift slightly: 1031 x 693 at 1.75 is 1804.25 x
// 1212.75, one side going down to 1804 and the other up to 1213. A NaN zoom gives an empty size.
INSTANTIATE_TEST_SUITE_P(Sizes, ZoomedSize,
    testing::Values(ZoomedCase{"Plain", {631, 560}, 1, {631, 560}}, ZoomedCase{"At125", {631, 560}, 1.25, {789, 700}},
        ZoomedCase{"At175", {1031, 693}, 1.75, {1804, 1213}}, ZoomedCase{"HalvesUp", {5, 3}, 1.5, {8, 5}},
        ZoomedCase{"AtARatioOf15", {640, 400}, 1.5, {960, 600}}, ZoomedCase{"NoZoom", {640, 400}, NaN, {0, 0}}),
    [](const testing::TestParamInfo<ZoomedCase>& info) { return std::string(info.param.name); });

// The border between steps 1 and 1.25 is 1.125, hence the pair 1.12 and 1.13. A finite zoom above
// the range ends at 3, but infinity falls back to 1 as NaN does.
TEST(ZoomSteps, TheNearestStepWithinTheRange)
{
    const std::pair<double, double> cases[]
        = {{1, 1}, {1.12, 1}, {1.13, 1.25}, {2.9, 3}, {7, 3}, {0.2, 1}, {-4, 1}, {NaN, 1}, {Inf, 1}};
    for (const auto& [zoom, step] : cases)
        EXPECT_EQ(core::nearestStep(zoom), step) << zoom;
}

struct StepCase {
    const char* name;
    core::Size client;
    // What the window adds around its client area; it uses up available space too. One extra row
    // makes 2 * 400 + 1 = 801, too high for 800, so the step drops to 1.75.
    core::Size frame;
    core::Size available;
    double zoom;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class LargestStep : public testing::TestWithParam<StepCase> {};

TEST_P(LargestStep, IsTheLargestWhoseWindowFits)
{
    const StepCase& c = GetParam();
    // The result is 1 even when the window does not fit at that step, as for 640 x 400 on 320 x
    // 200, so a caller can't read 1 as a proof of fitting.
    EXPECT_EQ(core::largestStepThatFits(c.client, c.frame, c.available), c.zoom);
}

// parastep's plane of 640 x 400 on common screens; a window exactly as large as the area
// fits it.
INSTANTIATE_TEST_SUITE_P(Screens, LargestStep,
    testing::Values(StepCase{"Plane1366x768", {640, 400}, {}, {1366, 768}, 1.75},
        StepCase{"Plane1920x1080", {640, 400}, {}, {1920, 1080}, 2.5},
        StepCase{"PlaneExactlyAt2", {640, 400}, {}, {1280, 800}, 2},
        StepCase{"PlaneOnePixelShortOf2", {640, 400}, {}, {1280, 799}, 1.75},
        StepCase{"FrameCounts", {640, 400}, {0, 1}, {1280, 800}, 1.75},
        StepCase{"NothingFits", {640, 400}, {}, {320, 200}, 1}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

struct CentredCase {
    const char* name;
    core::SizeF content;
    core::Size area;
    double zoom;
    core::Rect place;
};

void PrintTo(const CentredCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectorPlace : public testing::TestWithParam<CentredCase> {};

// The tighter side decides: 1366 / 640 is about 2.13 and 768 / 400 is 1.92, so 1.92 wins. The
// width is then 1228.8, rounded to 1229, and the left margin is (1366 - 1229) / 2 = 68.5, cut to
// 68.
TEST_P(ProjectorPlace, IsTheLargestZoomThatFitsCentred)
{
    const CentredCase& c = GetParam();
    const double zoom = core::fitZoom(c.content, {double(c.area.width), double(c.area.height)});
    // The zoom is a quotient, so a few units in the last place are allowed; the rectangle below is
    // built from the computed zoom and must match to the pixel.
    EXPECT_DOUBLE_EQ(zoom, c.zoom);
    const core::Rect place = core::centredRect(c.content, zoom, c.area);
    EXPECT_EQ(place.left, c.place.left);
    EXPECT_EQ(place.top, c.place.top);
    EXPECT_EQ(place.width, c.place.width);
    EXPECT_EQ(place.height, c.place.height);
}

// The margin is split with its odd pixel on the right or at the bottom.
INSTANTIATE_TEST_SUITE_P(Screens, ProjectorPlace,
    testing::Values(CentredCase{"Plane1366x768", {640, 400}, {1366, 768}, 1.92, {68, 0, 1229, 768}},
        CentredCase{"Plane1920x1080", {640, 400}, {1920, 1080}, 2.7, {96, 0, 1728, 1080}},
        CentredCase{"PlaneOnATallScreen", {640, 400}, {1080, 1920}, 1.6875, {0, 622, 1080, 675}},
        CentredCase{"OddMargin", {10, 10}, {13, 10}, 1, {1, 0, 10, 10}}),
    [](const testing::TestParamInfo<CentredCase>& info) { return std::string(info.param.name); });

// Runs apart from the cases above, which GoogleTest registers under the Screens/ prefix. Zero
// stands for no zoom, and one zero, negative or NaN side is enough to give it, however good the
// other side is.
TEST(ProjectorPlace, AnEmptyOrUnknownSizeHasNoZoom)
{
    EXPECT_EQ(core::fitZoom({0, 400}, {1920, 1080}), 0);
    EXPECT_EQ(core::fitZoom({640, 400}, {0, 0}), 0);
    EXPECT_EQ(core::fitZoom({640, 400}, {NaN, 1080}), 0);
    EXPECT_EQ(core::fitZoom({-640, 400}, {1920, 1080}), 0);
}

} // namespace

namespace {

struct FocusMarkCase {
    const char* name;
    double zoom;
    int width;
};

void PrintTo(const FocusMarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class FocusMark : public testing::TestWithParam<FocusMarkCase> {};

// Both hosts draw the mark at this width: the desktop's style and the page's outline.
TEST_P(FocusMark, GrowsWithTheZoomButNeverBelowItsWidthAtFullSize)
{
    EXPECT_EQ(core::focusMarkWidth(GetParam().zoom), GetParam().width);
}

// The width is 2 at full size and grows in proportion: 1.25 gives 2.5, which becomes 3. At 0.5 the
// product would be 1, so the lower bound of 2 takes over, and NaN ends there as well.
INSTANTIATE_TEST_SUITE_P(Zooms, FocusMark,
    testing::Values(FocusMarkCase{"FullSize", 1, 2}, FocusMarkCase{"QuarterMoreRoundsUp", 1.25, 3},
        FocusMarkCase{"HalfMore", 1.5, 3}, FocusMarkCase{"Double", 2, 4}, FocusMarkCase{"Largest", 3, 6},
        FocusMarkCase{"SmallerPageKeepsFullWidth", 0.5, 2}, FocusMarkCase{"NotANumber", NaN, 2}),
    [](const testing::TestParamInfo<FocusMarkCase>& info) { return std::string(info.param.name); });

} // namespace

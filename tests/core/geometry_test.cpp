// The rectangles' logic: which pairs overlap, a rectangle drawn backwards made whole, and
// whole-pixel rectangles joined, cut and rounded out.

#include "geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The braces give left, top, width and height, so {5, 5, 10, 10} reaches from 5 to 15 on both
// axes.
struct OverlapCase {
    const char* name;
    core::RectF a;
    core::RectF b;
    bool overlap;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(RectOverlap, CountsOnlyASharedArea)
{
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.a.intersects(c.b), c.overlap);
    EXPECT_EQ(c.b.intersects(c.a), c.overlap) << "overlap is symmetric";
}

// Ordered comparisons with NaN are false, so a rectangle with such an edge is held to overlap
// nothing, whichever operand it is.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Sharing an edge is not overlap: a's right edge is 0 + 10 = 10, so a rectangle starting at 10
// misses it while one starting at 9.75 shares a quarter-pixel strip. The names become part of the
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Pairs, RectOverlap,
    testing::Values(OverlapCase{"Crossing", {0, 0, 10, 10}, {5, 5, 10, 10}, true},
        OverlapCase{"Inside", {0, 0, 10, 10}, {2, 2, 1, 1}, true},
        OverlapCase{"TouchingRightEdge", {0, 0, 10, 10}, {10, 0, 5, 10}, false},
        OverlapCase{"TouchingBottomEdge", {0, 0, 10, 10}, {0, 10, 10, 5}, false},
        OverlapCase{"SliverAcrossEdge", {0, 0, 10, 10}, {9.75, 0, 5, 10}, true},
        OverlapCase{"Apart", {0, 0, 10, 10}, {20, 20, 1, 1}, false},
        OverlapCase{"SideBySideRowsApart", {0, 0, 10, 10}, {0, 11, 10, 10}, false},
        OverlapCase{"EmptyInside", {0, 0, 10, 10}, {5, 5, 0, 0}, false},
        OverlapCase{"ZeroWidthInside", {0, 0, 10, 10}, {5, 0, 0, 10}, false},
        OverlapCase{"DrawnBackwards", {10, 10, -10, -10}, {5, 5, 1, 1}, true},
        OverlapCase{"BackwardsApart", {10, 10, -5, -5}, {0, 0, 4, 4}, false},
        OverlapCase{"NotANumber", {NaN, 0, 10, 10}, {0, 0, 10, 10}, false}),
    [](const auto& info) { return info.param.name; });

struct NormalCase {
    const char* name;
    core::RectF drawn;
    core::RectF whole;
};

void PrintTo(const NormalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectNormalized : public testing::TestWithParam<NormalCase> {};

TEST_P(RectNormalized, HasTheSameCornersWithPositiveSides)
{
    EXPECT_EQ(GetParam().drawn.normalized(), GetParam().whole);
}

// A negative side moves the corner and flips the sign: left 5 with width -3 becomes left 5 - 3 = 2
// with width 3.
INSTANTIATE_TEST_SUITE_P(Rects, RectNormalized,
    testing::Values(NormalCase{"AlreadyWhole", {1, 2, 3, 4}, {1, 2, 3, 4}},
        NormalCase{"NegativeWidth", {5, 2, -3, 4}, {2, 2, 3, 4}},
        NormalCase{"NegativeHeight", {1, 6, 3, -4}, {1, 2, 3, 4}},
        NormalCase{"BothNegative", {4, 6, -3, -4}, {1, 2, 3, 4}}),
    [](const auto& info) { return info.param.name; });

TEST(RectF, FarEdgesFollowAWholePixelRectangle)
{
    const core::RectF r(core::Rect{3, 4, 5, 6});
    // The far edge is left plus width, 3 + 5 = 8, one past the last whole pixel column, 7.
    EXPECT_EQ(r.right(), 8);
    EXPECT_EQ(r.bottom(), 10);
    EXPECT_EQ(r.translated(core::PointF{1.5, -4}), core::RectF(4.5, 0, 5, 6));
    // The amounts are added to the edges, not to the sizes: left 3 - 2 = 1 and right 8 + 2 = 10,
    // so the width grows from 5 to 9.
    const core::RectF grown = r.adjusted(-2, 0, 2, 1);
    EXPECT_EQ(grown.left, 1);
    EXPECT_EQ(grown.right(), 10) << "the far edge moves by its own amount";
    EXPECT_EQ(grown.bottom(), 11);
}

// Null needs both sides to be zero, whereas one zero side is enough for empty.
TEST(RectF, IsNullOnlyWithoutAnyExtent)
{
    EXPECT_TRUE(core::RectF().isNull());
    EXPECT_TRUE(core::RectF(7, 8, 0, 0).isNull()) << "a place without a size";
    EXPECT_FALSE(core::RectF(0, 0, 0, 3).isNull()) << "a line has an extent";
    EXPECT_TRUE(core::RectF(0, 0, 0, 3).isEmpty());
}

// The union is the smallest rectangle around both, gaps included; shared tells whether they have a
// pixel in common.
struct WholeCase {
    const char* name;
    core::Rect a;
    core::Rect b;
    core::Rect united;
    bool shared;
};

void PrintTo(const WholeCase& c, std::ostream* os)
{
    *os << c.name;
}

class WholeRects : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeRects, JoinAndMeetAsPixelSets)
{
    const WholeCase& c = GetParam();
    EXPECT_EQ(c.a.united(c.b), c.united);
    EXPECT_EQ(c.b.united(c.a), c.united) << "joining is symmetric";
    EXPECT_EQ(c.a.intersects(c.b), c.shared);
    EXPECT_EQ(c.b.intersects(c.a), c.shared);
}

// In Apart the union runs from -5 to 10 + 1 = 11 across and to 20 + 1 = 21 down, hence 16 by 26.
// An empty rectangle must not stretch the union towards its position, and two empty ones give the
// default rectangle, not either operand.
INSTANTIATE_TEST_SUITE_P(Pairs, WholeRects,
    testing::Values(WholeCase{"Overlapping", {0, 0, 4, 4}, {2, 3, 4, 4}, {0, 0, 6, 7}, true},
        WholeCase{"SideBySide", {0, 0, 4, 4}, {4, 0, 2, 4}, {0, 0, 6, 4}, false},
        WholeCase{"LastPixelShared", {0, 0, 4, 4}, {3, 3, 1, 1}, {0, 0, 4, 4}, true},
        WholeCase{"Apart", {-5, -5, 2, 2}, {10, 20, 1, 1}, {-5, -5, 16, 26}, false},
        WholeCase{"EmptyAddsNothing", {2, 2, 3, 3}, {100, 100, 0, 0}, {2, 2, 3, 3}, false},
        WholeCase{"ZeroWidthAddsNothing", {2, 2, 3, 3}, {-50, 0, 0, 10}, {2, 2, 3, 3}, false},
        WholeCase{"BothEmpty", {}, {7, 7, 0, 3}, {}, false}),
    [](const auto& info) { return info.param.name; });

struct AlignedCase {
    const char* name;
    core::RectF fractional;
    core::Rect whole;
};

void PrintTo(const AlignedCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlignedRect : public testing::TestWithParam<AlignedCase> {};

TEST_P(AlignedRect, TakesEveryPixelItTouches)
{
    EXPECT_EQ(GetParam().fractional.alignedRect(), GetParam().whole);
}

// Near edges round down and far edges round up, also below zero: in Negative, -2.5 goes to -3 and
// -2.5 + 1 = -1.5 goes to -1, giving width 2. A far edge exactly on a pixel edge, 1.5 + 2.5 = 4,
// takes no further column.
INSTANTIATE_TEST_SUITE_P(Rects, AlignedRect,
    testing::Values(AlignedCase{"Whole", {1, 2, 3, 4}, {1, 2, 3, 4}},
        AlignedCase{"InsideOnePixel", {1.25, 2.5, 0.5, 0.25}, {1, 2, 1, 1}},
        AlignedCase{"AcrossPixels", {0.75, 0.75, 1.5, 1.5}, {0, 0, 3, 3}},
        AlignedCase{"Negative", {-2.5, -0.5, 1, 0.25}, {-3, -1, 2, 1}},
        AlignedCase{"FarEdgeOnAPixelEdge", {1.5, 0, 2.5, 2}, {1, 0, 3, 2}}),
    [](const auto& info) { return info.param.name; });

} // namespace

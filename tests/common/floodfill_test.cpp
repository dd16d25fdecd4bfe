/*
 * Checks ExtFloodFill on surfaces with a known picture: border fills that paint over other colours
 * up to a border, a surface fill that spreads over the seed's colour, and the seeds and the style
 * that paint nothing. The call names the border or the seed's colour, while the paint comes from
 * the surface's own fill colour and fill style, which are therefore set before it. Results are
 * read back pixel by pixel, at ratio two from the device image.
 */
#include "floodfill.h"
#include "surface.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace forms;

namespace {

constexpr Colour Green = RGB(0, 128, 0);
constexpr Colour White = RGB(255, 255, 255);
constexpr Colour Grey = RGB(192, 192, 192);
constexpr Colour Black = RGB(0, 0, 0);
constexpr Colour Yellow = RGB(255, 255, 0);

// A green board with a white rectangle outline 20..60 x 10..40 (2 px wide) and a black
// grid line crossing its inside.
class FloodFillTest : public testing::Test {
protected:
    // googletest builds the fixture anew for each test, so a test can paint the board without
    // touching the next one.
    FloodFillTest()
    {
        board.setScaleMode(ScalePixels);
        board.setAutoRedraw(true);
        board.setBackColor(Green);
        board.setDrawWidth(1);
        // The grid line comes before the outline, so the outline covers it where they cross and
        // stays closed. Drawn later, its black pixels would open the border to the fill.
        board.Line(0, 25, 79, 25, Black);
        board.setDrawWidth(2);
        board.setForeColor(White);
        board.Line(LineStartGiven, 20, 40, 60, 40);
        // With LineNoFlags the line runs on from the last end point and the first pair is not
        // used: (60, 40) to (60, 10), then to (20, 10) and back to (20, 40).
        board.Line(LineNoFlags, 0, 0, 60, 10);
        board.Line(LineNoFlags, 0, 0, 20, 10);
        board.Line(LineNoFlags, 0, 0, 20, 40);
        board.setFillStyle(FillSolid);
        board.setFillColor(Grey);
    }
    int count(Colour c) const
    {
        int n = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x)
                n += board.pixel(x, y) == c;
        return n;
    }
    Surface board{QSize(80, 50)};
};

TEST_F(FloodFillTest, PaintsUpToTheBorderOverOtherColours)
{
    EXPECT_TRUE(ExtFloodFill(board.hDC(), 30, 20, White, FloodFillBorder));
    EXPECT_EQ(board.pixel(30, 20), Grey);
    EXPECT_EQ(board.pixel(30, 25), Grey) << "the black grid line inside is painted over";
    EXPECT_EQ(board.pixel(58, 38), Grey);
    EXPECT_EQ(board.pixel(10, 25), Black) << "outside the outline nothing changes";
    EXPECT_EQ(board.pixel(70, 20), Green);
    EXPECT_EQ(board.pixel(20, 20), White);
    // A 2 px line at 20 covers pixels 19 and 20, so the inside runs over x 21 to 58 and y 11 to
    // 38, the black row at 25 among them.
    EXPECT_EQ(count(Grey), 38 * 28);
}

TEST_F(FloodFillTest, SeedOnTheBorderOrOutsidePaintsNothing)
{
    EXPECT_FALSE(ExtFloodFill(board.hDC(), 20, 20, White, FloodFillBorder));
    EXPECT_FALSE(ExtFloodFill(board.hDC(), -1, 20, White, FloodFillBorder));
    EXPECT_FALSE(ExtFloodFill(board.hDC(), 30, 500, White, FloodFillBorder));
    EXPECT_EQ(count(Grey), 0);
}

TEST_F(FloodFillTest, TransparentFillStylePaintsNothing)
{
    board.setFillStyle(FillTransparent);
    EXPECT_FALSE(ExtFloodFill(board.hDC(), 30, 20, White, FloodFillBorder));
    EXPECT_EQ(count(Grey), 0);
}

TEST_F(FloodFillTest, FillingWithAColourAlreadyInsideTerminates)
{
    // The grid line already has the fill colour but is still area to cross, so a pixel's colour
    // alone cannot tell whether the fill has been there.
    board.setFillColor(Black);
    EXPECT_TRUE(ExtFloodFill(board.hDC(), 30, 20, White, FloodFillBorder));
    EXPECT_EQ(board.pixel(30, 20), Black);
    EXPECT_EQ(board.pixel(70, 20), Green);
}

TEST_F(FloodFillTest, FourConnectedDoesNotLeakThroughADiagonalGap)
{
    Surface s(QSize(10, 10));
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.setBackColor(Green);
    s.setFillStyle(FillSolid);
    s.setFillColor(Yellow);
    // A diagonal of border pixels from the top-left to the bottom-right corner.
    s.setDrawWidth(1);
    for (int i = 0; i < 10; ++i)
        s.PSet(i, i, White);
    // The seed lies above the diagonal. Pixels such as (5, 4) and (4, 5) touch only at a corner,
    // between the border pixels (4, 4) and (5, 5), so steps across and down never get past.
    EXPECT_TRUE(ExtFloodFill(s.hDC(), 8, 1, White, FloodFillBorder));
    EXPECT_EQ(s.pixel(8, 1), Yellow);
    EXPECT_EQ(s.pixel(1, 8), Green);
}

TEST_F(FloodFillTest, SurfaceTypeFillsTheSeedsColour)
{
    board.setFillColor(Yellow);
    // Here the colour is the one to paint over, not the one to stop at, so white and black both
    // bound the region.
    EXPECT_TRUE(ExtFloodFill(board.hDC(), 70, 5, Green, FloodFillSurface));
    EXPECT_EQ(board.pixel(70, 5), Yellow);
    EXPECT_EQ(board.pixel(30, 20), Green) << "the inside of the outline is another region";
}

// The area round an outline reaches all four edges of the picture: a fill seeded
// anywhere in it paints every one of its pixels, the picture's first and last rows and
// columns included, and nothing inside the outline.
struct EdgeSeed {
    const char* name;
    int x;
    int y;
    friend void PrintTo(const EdgeSeed& c, std::ostream* out) { *out << c.name; }
};

class FillToTheEdges : public testing::TestWithParam<EdgeSeed> {};

TEST_P(FillToTheEdges, PaintsTheWholeAreaRoundAnOutline)
{
    const QSize size(30, 20);
    // QRect's right and bottom are the last pixels inside, 17 and 12 here, so lines drawn to them
    // lie on the rectangle's own rim.
    const QRect outline(8, 5, 10, 8); // a 1 px white frame
    Surface s(size);
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.setBackColor(Green);
    s.setDrawWidth(1);
    s.setForeColor(White);
    s.Line(LineStartGiven, outline.left(), outline.top(), outline.right(), outline.top());
    s.Line(LineNoFlags, 0, 0, outline.right(), outline.bottom());
    s.Line(LineNoFlags, 0, 0, outline.left(), outline.bottom());
    s.Line(LineNoFlags, 0, 0, outline.left(), outline.top());
    s.setFillStyle(FillSolid);
    s.setFillColor(Yellow);

    ASSERT_TRUE(ExtFloodFill(s.hDC(), GetParam().x, GetParam().y, White, FloodFillBorder));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const Colour expected = !outline.contains(x, y)     ? Yellow
                : outline.adjusted(1, 1, -1, -1).contains(x, y) ? Green
                                                                : White;
            ASSERT_EQ(s.pixel(x, y), expected) << "at " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FillToTheEdges,
    testing::Values(EdgeSeed{"middle_of_the_right_part", 24, 10}, EdgeSeed{"first_column", 0, 10},
        EdgeSeed{"last_column", 29, 3}, EdgeSeed{"first_row", 12, 0}, EdgeSeed{"last_row", 12, 19},
        EdgeSeed{"top_left_corner", 0, 0}, EdgeSeed{"bottom_right_corner", 29, 19}),
    [](const testing::TestParamInfo<EdgeSeed>& info) { return std::string(info.param.name); });

TEST(FloodFillDevicePixels, FillStaysInsideItsOutlineAtRatioTwo)
{
    Surface s(QSize(40, 40), 2);
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.setBackColor(Green);
    s.setDrawWidth(2);
    s.setForeColor(White);
    s.Line(LineStartGiven, 10, 30, 30, 30);
    s.Line(LineNoFlags, 0, 0, 30, 10);
    s.Line(LineNoFlags, 0, 0, 10, 30);
    s.setFillStyle(FillSolid);
    s.setFillColor(Grey);
    // The seed is in logical pixels: 25 + 26 = 51 lies inside the triangle. As device pixels it
    // would lie outside, since the sloping edge is at x + y = 80 there.
    ASSERT_TRUE(ExtFloodFill(s.hDC(), 25, 26, White, FloodFillBorder));
    // The triangle is x + y > 40, x < 30, y < 30 in logical pixels. In device pixels no grey
    // lies outside its outline and no green is left well inside it.
    const QImage& image = s.persistentImage();
    const QColor grey(192, 192, 192);
    const QColor green(0, 128, 0);
    int greyOutside = 0;
    int greenInside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The edges' middles lie at x + y = 80, x = 60 and y = 60. The limits stand a few
            // pixels off them, outwards for grey and inwards for green, to leave room for the
            // pen's width.
            greyOutside += c == grey && !(x + y > 76 && x < 62 && y < 62);
            greenInside += c == green && x + y > 86 && x < 56 && y < 56;
        }
    EXPECT_EQ(greyOutside, 0);
    EXPECT_EQ(greenInside, 0);
}

} // namespace

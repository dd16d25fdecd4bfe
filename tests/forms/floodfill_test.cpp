#include "floodfill.h"
#include "qt_paint.h"
#include "surface.h"
#include "surface_pixels.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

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
    FloodFillTest()
    {
        board.setScaleMode(ScalePixels);
        board.setAutoRedraw(true);
        board.setBackColor(Green);
        board.setDrawWidth(1);
        board.Line(0, 25, 79, 25, Black);
        board.setDrawWidth(2);
        board.setForeColor(White);
        board.Line(LineStartGiven, 20, 40, 60, 40);
        board.Line(LineNoFlags, 0, 0, 60, 10);
        board.Line(LineNoFlags, 0, 0, 20, 10);
        board.Line(LineNoFlags, 0, 0, 20, 40);
        board.setFillStyle(FillSolid);
        board.setFillColor(Grey);
    }
    int count(Colour c)
    {
        int n = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x)
                n += board.pixel(x, y) == c;
        return n;
    }
    Surface board{core::Size{80, 50}};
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
    board.setFillColor(Black);
    EXPECT_TRUE(ExtFloodFill(board.hDC(), 30, 20, White, FloodFillBorder));
    EXPECT_EQ(board.pixel(30, 20), Black);
    EXPECT_EQ(board.pixel(70, 20), Green);
}

TEST_F(FloodFillTest, FourConnectedDoesNotLeakThroughADiagonalGap)
{
    Surface s({10, 10});
    s.setScaleMode(ScalePixels);
    s.setAutoRedraw(true);
    s.setBackColor(Green);
    s.setFillStyle(FillSolid);
    s.setFillColor(Yellow);
    // A diagonal of border pixels from the top-left to the bottom-right corner.
    s.setDrawWidth(1);
    for (int i = 0; i < 10; ++i)
        s.PSet(i, i, White);
    EXPECT_TRUE(ExtFloodFill(s.hDC(), 8, 1, White, FloodFillBorder));
    EXPECT_EQ(s.pixel(8, 1), Yellow);
    EXPECT_EQ(s.pixel(1, 8), Green);
}

TEST_F(FloodFillTest, SurfaceTypeFillsTheSeedsColour)
{
    board.setFillColor(Yellow);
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
    const QRect outline(8, 5, 10, 8); // a 1 px white frame
    Surface s(forms::fromQSize(size));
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
    Surface s({40, 40}, 2);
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
    ASSERT_TRUE(ExtFloodFill(s.hDC(), 25, 26, White, FloodFillBorder));
    // The triangle is x + y > 40, x < 30, y < 30 in logical pixels. In device pixels no grey
    // lies outside its outline and no green is left well inside it.
    const QImage& image = test_support::qImage(s.persistentImage());
    const QColor grey(192, 192, 192);
    const QColor green(0, 128, 0);
    int greyOutside = 0;
    int greenInside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            greyOutside += c == grey && !(x + y > 76 && x < 62 && y < 62);
            greenInside += c == green && x + y > 86 && x < 56 && y < 56;
        }
    EXPECT_EQ(greyOutside, 0);
    EXPECT_EQ(greenInside, 0);
}

// A fill on an opaque picture marks what it painted in the pixels' alpha; on one with
// alpha it keeps marks of its own. Both must paint exactly the 4-connected area a plain
// pixel-by-pixel fill paints, whatever shape the area has and at every ratio.
struct FillShapeCase {
    const char* name;
    // Draws the shape on a 60 x 40 green surface in white, width 2.
    void (*draw)(Surface&);
    QPoint seed;
    Colour fillColour;
    int fillType;
    Colour match;
    friend void PrintTo(const FillShapeCase& c, std::ostream* out) { *out << c.name; }
};

void drawTriangle(Surface& s)
{
    s.Line(LineStartGiven, 5, 35, 45, 35);
    s.Line(LineNoFlags, 0, 0, 45, 3);
    s.Line(LineNoFlags, 0, 0, 5, 35);
}

// A comb: the area runs down into its teeth and back up, so rows split into several runs
// that join again further down.
void drawComb(Surface& s)
{
    s.Line(LineStartGiven, 4, 4, 56, 4);
    s.Line(LineNoFlags, 0, 0, 56, 36);
    s.Line(LineNoFlags, 0, 0, 4, 36);
    s.Line(LineNoFlags, 0, 0, 4, 4);
    for (int x = 12; x <= 48; x += 9)
        s.Line(x, x % 2 == 0 ? 4 : 12, x, x % 2 == 0 ? 28 : 36);
}

// A spiral corridor, with black grid lines and a white dot that the border fill paints over.
void drawSpiral(Surface& s)
{
    s.Line(0, 20, 59, 20, 0x000000);
    s.Line(30, 0, 30, 39, 0x000000);
    s.Line(LineStartGiven, 2, 2, 57, 2);
    s.Line(LineNoFlags, 0, 0, 57, 37);
    s.Line(LineNoFlags, 0, 0, 2, 37);
    s.Line(LineNoFlags, 0, 0, 2, 9);
    s.Line(LineNoFlags, 0, 0, 50, 9);
    s.Line(LineNoFlags, 0, 0, 50, 30);
    s.Line(LineNoFlags, 0, 0, 10, 30);
    s.Line(LineNoFlags, 0, 0, 10, 16);
    s.Line(LineNoFlags, 0, 0, 42, 16);
    s.PSet(20, 34, 0xFFFFFF);
}

// Islands of white in the green, which a fill of the green goes round.
void drawIslands(Surface& s)
{
    s.setDrawWidth(5);
    for (int i = 0; i < 12; ++i)
        s.PSet(4 + (i * 17) % 53, 3 + (i * 11) % 35);
    s.setDrawWidth(2);
    s.Line(0, 25, 40, 25);
}

constexpr Colour Blue = RGB(0, 0, 255);

const FillShapeCase Shapes[] = {
    {"triangle", drawTriangle, {40, 30}, Grey, FloodFillBorder, White},
    {"triangle_from_its_tip", drawTriangle, {43, 8}, Grey, FloodFillBorder, White},
    {"outside_the_triangle", drawTriangle, {55, 5}, Grey, FloodFillBorder, White},
    {"comb_teeth", drawComb, {8, 33}, Yellow, FloodFillBorder, White},
    {"spiral_over_the_grid", drawSpiral, {46, 26}, Grey, FloodFillBorder, White},
    {"spiral_in_the_background_colour", drawSpiral, {46, 26}, Green, FloodFillBorder, White},
    {"spiral_in_the_border_colour", drawSpiral, {46, 26}, White, FloodFillBorder, White},
    {"islands_round", drawIslands, {1, 38}, Blue, FloodFillBorder, White},
    {"surface_of_the_green", drawIslands, {30, 30}, Blue, FloodFillSurface, Green},
    {"surface_of_one_island", drawIslands, {4, 3}, Yellow, FloodFillSurface, White},
};

// What a 4-connected fill from `seed` paints, one pixel at a time: the picture, how many
// pixels the area has and its bounding box.
struct PlainFill {
    QImage image;
    long long count = 0;
    QRect box;
};

PlainFill plainFill(QImage image, QPoint seed, QRgb match, QRgb paint, bool surface)
{
    const auto inside = [&](QPoint p) { return surface ? image.pixel(p) == match : image.pixel(p) != match; };
    std::vector<bool> done(static_cast<std::size_t>(image.width() * image.height()));
    std::vector<QPoint> todo{seed};
    PlainFill result;
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        const std::size_t i = static_cast<std::size_t>(p.y() * image.width() + p.x());
        if (done[i] || !inside(p))
            continue;
        done[i] = true;
        ++result.count;
        result.box |= QRect(p, QSize(1, 1));
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            if (image.rect().contains(p + step))
                todo.push_back(p + step);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (done[static_cast<std::size_t>(y * image.width() + x)])
                image.setPixel(x, y, paint);
    result.image = image;
    return result;
}

class FillShapes : public testing::TestWithParam<FillShapeCase> {};

TEST_P(FillShapes, PaintWhatAPlainFillPaints)
{
    const FillShapeCase& c = GetParam();
    for (const qreal ratio : {1.0, 1.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        Surface s({60, 40}, ratio);
        s.setScaleMode(ScalePixels);
        s.setAutoRedraw(true);
        s.setBackColor(Green);
        s.setForeColor(White);
        s.setDrawWidth(2);
        c.draw(s);
        const QImage drawn = test_support::qImage(s.persistentImage()).convertToFormat(QImage::Format_RGB32);
        const QPoint seed(static_cast<int>((c.seed.x() + 0.5) * ratio), static_cast<int>((c.seed.y() + 0.5) * ratio));
        const PlainFill expected
            = plainFill(drawn, seed, toQRgb(c.match), toQRgb(c.fillColour), c.fillType == FloodFillSurface);
        ASSERT_GT(expected.count, 0);

        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(format == QImage::Format_RGB32 ? "opaque" : "with alpha");
            QImage filled = drawn.convertToFormat(format);
            core::Rect box;
            EXPECT_EQ(floodFill(imageView(filled), pixelFormatOf(filled), seed.x(), seed.y(), c.match, c.fillType,
                          c.fillColour, &box),
                expected.count);
            EXPECT_EQ(toQRect(box), expected.box);
            EXPECT_EQ(filled.format(), format);
            // The words as stored: an opaque picture keeps alpha 255 in every pixel.
            int differing = 0;
            for (int y = 0; y < filled.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(filled.constScanLine(y));
                for (int x = 0; x < filled.width(); ++x)
                    differing += line[x] != expected.image.pixel(x, y);
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FillShapes, testing::ValuesIn(Shapes),
    [](const testing::TestParamInfo<FillShapeCase>& info) { return std::string(info.param.name); });

} // namespace

// The border flood fill on core's images: every shape, both kinds of fill and both ways of
// marking what is painted give exactly the 4-connected area a plain pixel-by-pixel fill
// gives, on views into a larger buffer that the fill must not step out of.

#include "floodfill.h"
#include "image.h"
#include "raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Green = 0xFF008000;
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t Grey = 0xFFC0C0C0;
constexpr std::uint32_t Yellow = 0xFFFFFF00;
constexpr std::uint32_t Guard = 0xFF123456;

constexpr int Width = 60;
constexpr int Height = 40;
constexpr int Margin = 3;

// A green picture of Width x Height in the middle of a buffer whose margin holds a guard
// colour, so that its rows lie further apart than it is wide.
class Picture {
public:
    Picture()
        : m_buffer(Width + 2 * Margin, Height + 2 * Margin, Guard)
    {
        core::fillRect(view(), core::boundsOf(view()), Green);
    }
    core::Image view()
    {
        const core::Image whole = m_buffer.view();
        return {whole.row(Margin) + Margin, Width, Height, whole.stride};
    }
    int guardsLeft()
    {
        const core::Image whole = m_buffer.view();
        int n = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x)
                n += whole.pixel(x, y) == Guard;
        return n;
    }
    static int allGuards() { return (Width + 2 * Margin) * (Height + 2 * Margin) - Width * Height; }

private:
    core::ImageBuffer m_buffer;
};

void line(const core::Image& image, int x1, int y1, int x2, int y2, std::uint32_t colour = White)
{
    core::drawLine(image, {x1, y1}, {x2, y2}, colour);
}

void drawTriangle(const core::Image& image)
{
    line(image, 5, 35, 45, 35);
    line(image, 45, 35, 45, 3);
    line(image, 45, 3, 5, 35);
}

// A comb: the area runs down into its teeth and back up, so rows split into several runs
// that join again further down.
void drawComb(const core::Image& image)
{
    line(image, 4, 4, 56, 4);
    line(image, 56, 4, 56, 36);
    line(image, 56, 36, 4, 36);
    line(image, 4, 36, 4, 4);
    for (int x = 12; x <= 48; x += 9)
        line(image, x, x % 2 == 0 ? 4 : 12, x, x % 2 == 0 ? 28 : 36);
}

// A spiral corridor over black grid lines, with a white dot inside it.
void drawSpiral(const core::Image& image)
{
    line(image, 0, 20, 59, 20, Black);
    line(image, 30, 0, 30, 39, Black);
    const int corners[][2]
        = {{2, 2}, {57, 2}, {57, 37}, {2, 37}, {2, 9}, {50, 9}, {50, 30}, {10, 30}, {10, 16}, {42, 16}};
    for (std::size_t i = 1; i < std::size(corners); ++i)
        line(image, corners[i - 1][0], corners[i - 1][1], corners[i][0], corners[i][1]);
    image.setPixel(20, 34, White);
}

// A diagonal of border pixels from corner to corner: 4-connected, nothing passes it.
void drawDiagonal(const core::Image& image)
{
    line(image, 0, 0, 39, 39);
}

// Islands of white, which a fill of the green goes round, and one touching each edge.
void drawIslands(const core::Image& image)
{
    for (int i = 0; i < 12; ++i)
        core::fillRect(image, {4 + (i * 17) % 53, 3 + (i * 11) % 35, 3, 3}, White);
    core::fillRect(image, {0, 10, 2, 2}, White);
    core::fillRect(image, {Width - 2, 20, 2, 2}, White);
    core::fillRect(image, {30, 0, 2, 2}, White);
    core::fillRect(image, {30, Height - 2, 2, 2}, White);
}

struct FillCase {
    const char* name;
    void (*draw)(const core::Image&);
    core::Point seed;
    std::uint32_t paint;
    core::FillKind kind;
    std::uint32_t match;
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

// What a 4-connected fill from `seed` paints, one pixel at a time.
struct PlainFill {
    std::vector<std::uint32_t> pixels;
    long long count = 0;
    core::Rect box;
};

PlainFill plainFill(const core::Image& image, core::Point seed, std::uint32_t match, std::uint32_t paint, bool surface)
{
    const auto inside
        = [&](core::Point p) { return surface ? image.pixel(p.x, p.y) == match : image.pixel(p.x, p.y) != match; };
    std::vector<bool> done(std::size_t(image.width * image.height));
    std::vector<core::Point> todo{seed};
    PlainFill result;
    int minX = seed.x, maxX = seed.x, minY = seed.y, maxY = seed.y;
    while (!todo.empty()) {
        const core::Point p = todo.back();
        todo.pop_back();
        const std::size_t i = std::size_t(p.y * image.width + p.x);
        if (done[i] || !inside(p))
            continue;
        done[i] = true;
        ++result.count;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        for (const core::Point step : {core::Point{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const core::Point next{p.x + step.x, p.y + step.y};
            if (image.contains(next.x, next.y))
                todo.push_back(next);
        }
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            result.pixels.push_back(done[std::size_t(y * image.width + x)] ? paint : image.pixel(x, y));
    if (result.count > 0)
        result.box = {minX, minY, maxX - minX + 1, maxY - minY + 1};
    return result;
}

class FloodFill : public testing::TestWithParam<FillCase> {};

TEST_P(FloodFill, PaintsWhatAPlainFillPaints)
{
    const FillCase& c = GetParam();
    for (const core::Alpha alpha : {core::Alpha::Opaque, core::Alpha::Any}) {
        SCOPED_TRACE(alpha == core::Alpha::Opaque ? "opaque" : "any alpha");
        Picture picture;
        c.draw(picture.view());
        const PlainFill expected
            = plainFill(picture.view(), c.seed, c.match, c.paint, c.kind == core::FillKind::Surface);
        ASSERT_GT(expected.count, 0);

        core::Rect box;
        EXPECT_EQ(
            core::floodFill(picture.view(), c.seed.x, c.seed.y, c.match, c.paint, c.kind, alpha, &box), expected.count);
        EXPECT_EQ(box.left, expected.box.left);
        EXPECT_EQ(box.top, expected.box.top);
        EXPECT_EQ(box.width, expected.box.width);
        EXPECT_EQ(box.height, expected.box.height);
        int differing = 0;
        const core::Image view = picture.view();
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                differing += view.pixel(x, y) != expected.pixels[std::size_t(y * Width + x)];
        EXPECT_EQ(differing, 0) << "every pixel as stored, alpha included";
        EXPECT_EQ(picture.guardsLeft(), Picture::allGuards()) << "nothing outside the view";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FloodFill,
    testing::Values(FillCase{"Triangle", drawTriangle, {40, 30}, Grey, core::FillKind::Border, White},
        FillCase{"TriangleFromItsTip", drawTriangle, {44, 5}, Grey, core::FillKind::Border, White},
        FillCase{"OutsideTheTriangle", drawTriangle, {55, 5}, Grey, core::FillKind::Border, White},
        FillCase{"CombTeeth", drawComb, {8, 33}, Yellow, core::FillKind::Border, White},
        FillCase{"SpiralOverTheGrid", drawSpiral, {46, 26}, Grey, core::FillKind::Border, White},
        FillCase{"SpiralInTheBackgroundColour", drawSpiral, {46, 26}, Green, core::FillKind::Border, White},
        FillCase{"SpiralInTheBorderColour", drawSpiral, {46, 26}, White, core::FillKind::Border, White},
        FillCase{"DiagonalAbove", drawDiagonal, {8, 1}, Yellow, core::FillKind::Border, White},
        FillCase{"DiagonalBelow", drawDiagonal, {1, 8}, Yellow, core::FillKind::Border, White},
        FillCase{"RoundTheIslandsToEveryEdge", drawIslands, {0, 0}, Grey, core::FillKind::Border, White},
        FillCase{"SurfaceOfTheGreen", drawIslands, {30, 30}, Yellow, core::FillKind::Surface, Green},
        FillCase{"SurfaceOfOneIsland", drawIslands, {5, 4}, Yellow, core::FillKind::Surface, White},
        FillCase{"SurfaceInItsOwnColour", drawIslands, {30, 30}, Green, core::FillKind::Surface, Green}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

struct NothingCase {
    const char* name;
    core::Point seed;
    core::FillKind kind;
    std::uint32_t match;
};

void PrintTo(const NothingCase& c, std::ostream* os)
{
    *os << c.name;
}

class FloodFillPaintsNothing : public testing::TestWithParam<NothingCase> {};

TEST_P(FloodFillPaintsNothing, AndSaysSo)
{
    const NothingCase& c = GetParam();
    for (const core::Alpha alpha : {core::Alpha::Opaque, core::Alpha::Any}) {
        Picture picture;
        drawTriangle(picture.view());
        Picture untouched;
        drawTriangle(untouched.view());
        core::Rect box{1, 2, 3, 4};
        EXPECT_EQ(core::floodFill(picture.view(), c.seed.x, c.seed.y, c.match, Grey, c.kind, alpha, &box), 0);
        EXPECT_TRUE(box.isEmpty());
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                ASSERT_EQ(picture.view().pixel(x, y), untouched.view().pixel(x, y)) << x << ", " << y;
        EXPECT_EQ(picture.guardsLeft(), Picture::allGuards());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FloodFillPaintsNothing,
    testing::Values(NothingCase{"OnTheBorder", {5, 35}, core::FillKind::Border, White},
        NothingCase{"LeftOfThePicture", {-1, 20}, core::FillKind::Border, White},
        NothingCase{"RightOfThePicture", {Width, 20}, core::FillKind::Border, White},
        NothingCase{"AboveThePicture", {20, -1}, core::FillKind::Border, White},
        NothingCase{"BelowThePicture", {20, Height}, core::FillKind::Border, White},
        NothingCase{"SurfaceOfAnotherColour", {40, 30}, core::FillKind::Surface, White},
        NothingCase{"SurfaceOfAColourWithoutAlpha", {40, 30}, core::FillKind::Surface, Green & 0xFFFFFF}),
    [](const testing::TestParamInfo<NothingCase>& info) { return std::string(info.param.name); });

// A colour without alpha never stands in an opaque picture, so a border of it borders
// nothing: the whole picture is painted, and a fill that marks in the alpha must still end.
TEST(FloodFillAlpha, ABorderColourWithoutAlphaBordersNothing)
{
    for (const core::Alpha alpha : {core::Alpha::Opaque, core::Alpha::Any}) {
        Picture picture;
        drawComb(picture.view());
        EXPECT_EQ(core::floodFill(picture.view(), 30, 20, White & 0xFFFFFF, Grey, core::FillKind::Border, alpha),
            Width * Height);
    }
}

// A picture with pixels of any alpha: the fill keeps marks of its own, so a transparent
// pixel is a pixel like any other.
TEST(FloodFillAlpha, TransparentPixelsAreFilledLikeAnyOther)
{
    core::ImageBuffer buffer(20, 10, 0x00000000);
    const core::Image image = buffer.view();
    line(image, 10, 0, 10, 9);
    EXPECT_EQ(core::floodFill(image, 3, 3, White, Grey, core::FillKind::Border, core::Alpha::Any), 10 * 10);
    EXPECT_EQ(image.pixel(0, 0), Grey);
    EXPECT_EQ(image.pixel(11, 0), 0x00000000u);
}

TEST(FloodFillAlpha, AFillOfAnEmptyImagePaintsNothing)
{
    EXPECT_EQ(core::floodFill(core::Image{}, 0, 0, White, Grey, core::FillKind::Border, core::Alpha::Opaque), 0);
}

} // namespace

/*
 * Checks core's number reading, full-width folding, palette, drawing and pixel buffers. Most
 * groups pair a table of named cases with one parameterised test. The drawing tests start from a
 * buffer of known colours, draw through a view of it and then compare pixels with a rule or box
 * stated in the test, so a stray pixel fails as surely as one left out. Polygons, wide lines and
 * discs share one convention: a pixel belongs to the shape by its centre, at x + 0.5 and y + 0.5.
 */
#include "fullwidth.h"
#include "image.h"
#include "palette.h"
#include "raster.h"
#include "stamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t White = 0xFFFFFFFF;
// No test draws with this colour, so a pixel that no longer has it was written to.
constexpr std::uint32_t Guard = 0xFF123456;

struct NumberCase {
    const char* name;
    std::u16string line;
    float value;
};

// googletest finds this through the argument's namespace and prints the name when a case fails,
// instead of the bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeadingNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, ReadsTheLineAsTyped)
{
    const NumberCase& c = GetParam();
    EXPECT_FLOAT_EQ(core::leadingNumber(c.line), c.value);
}

// A number beyond a float reads as 0, not as infinity: 1e39 lies past FLT_MAX, about 3.4e38.
// Reading stops at the first character that does not fit, so 0x10 gives 0 and 1.5e2.5 gives 150.
INSTANTIATE_TEST_SUITE_P(Lines, LeadingNumber,
    testing::Values(NumberCase{"Plain", u"50", 50}, NumberCase{"FullWidthDigits", u"５０", 50},
        NumberCase{"FullWidthSignAndPoint", u"－１２．５", -12.5F}, NumberCase{"MinusSign", u"\u22125", -5},
        NumberCase{"IdeographicBlankFirst", u"\u3000 ７", 7}, NumberCase{"TabsAndBlanksFirst", u" \t 8", 8},
        NumberCase{"TextAfter", u"12abc", 12}, NumberCase{"CommaAfter", u"1,5", 1},
        NumberCase{"PointFirst", u"+.5", 0.5F}, NumberCase{"PointLast", u"5.", 5}, NumberCase{"PointAlone", u".", 0},
        NumberCase{"SignAlone", u"-", 0}, NumberCase{"TwoSigns", u"--5", 0}, NumberCase{"Exponent", u"1e3", 1000},
        NumberCase{"FullWidthExponent", u"２Ｅ２", 200}, NumberCase{"NegativeExponent", u"1e-2", 0.01F},
        NumberCase{"ExponentWithoutDigits", u"7e", 7}, NumberCase{"ExponentSignWithoutDigits", u"7e+", 7},
        NumberCase{"FractionalExponentStops", u"1.5e2.5", 150}, NumberCase{"BeyondAFloat", u"1e39", 0},
        NumberCase{"NegativeBeyondAFloat", u"-4e38", 0}, NumberCase{"FarBeyondADouble", u"1e99999", 0},
        NumberCase{"Tiny", u"1e-99999", 0}, NumberCase{"LongDigits", u"00000000000000000000000000000000000012", 12},
        NumberCase{"Hexadecimal", u"0x10", 0}, NumberCase{"LettersOnly", u"abc", 0}, NumberCase{"Empty", u"", 0},
        NumberCase{"Kana", u"ご", 0}, NumberCase{"BlankInside", u"1 2", 1}, NumberCase{"Tenth", u"0.1", 0.1F},
        NumberCase{"ManyDigits", u"123456789012345678901234567890", 1.2345679e29F},
        NumberCase{"AllButAHundred", u"99.99999999999999999999", 100},
        NumberCase{"LargestFloat", u"3.4028234e38", FLT_MAX}, NumberCase{"SmallestFloat", u"1.4e-45", 1.4e-45F},
        NumberCase{"LeadingFractionZeros", u"0.0000000000000000000000000000001", 1e-31F}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

// Numbers as a pupil might type them, read as the C library reads them in the "C"
// locale: the float of the line is the float of strtod's double.
TEST(LeadingNumber, ReadsRandomDecimalsAsTheCLibraryDoes)
{
    // The fixed seed gives the same texts on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 generator(20270102);
    std::uniform_int_distribution<int> lengths(1, 26);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponents(-60, 60);
    // 0 comes up one time in four: about a quarter of the texts get a minus, at least a quarter no
    // point, and three quarters an exponent.
    std::uniform_int_distribution<int> coin(0, 3);
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 5; ++i) {
        std::string text = coin(generator) == 0 ? "-" : "";
        const int length = lengths(generator);
        // A point equal to the length is not reached by the loop below, so that text has none
        // either, as with -1; 0 puts the point before the first digit.
        const int point = coin(generator) == 0 ? -1 : std::uniform_int_distribution<int>(0, length)(generator);
        for (int k = 0; k < length; ++k) {
            if (k == point)
                text += '.';
            text += char('0' + digit(generator));
        }
        if (coin(generator) != 0)
            text += "e" + std::to_string(exponents(generator));
        const double expected = std::strtod(text.c_str(), nullptr);
        // The size is tested before the cast, since casting a double outside a float's range is
        // undefined. Such a number is expected as 0, as in the table above.
        const float want = std::abs(expected) <= FLT_MAX ? static_cast<float>(expected) : 0.0F;
        const float got = core::leadingNumber(std::u16string(text.begin(), text.end()));
        if (got != want) {
            ADD_FAILURE() << text << ": " << got << " where the C library reads " << want;
            ++failures;
        }
    }
}

struct FoldCase {
    const char* name;
    char16_t typed;
    char16_t read;
};

void PrintTo(const FoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullWidthFold : public testing::TestWithParam<FoldCase> {};

TEST_P(FullWidthFold, ReadsAsItLooks)
{
    const FoldCase& c = GetParam();
    // Compared as int, so a failure shows the character codes.
    EXPECT_EQ(int(core::foldFullWidth(c.typed)), int(c.read));
}

// The forms from U+FF01 to U+FF5E lie 0xFEE0 above ASCII: U+FF19 becomes 0x39, the digit 9. Their
// neighbours U+FF00 and U+FF5F stay as they are, and so does the prolonged sound mark, though it
// looks like a dash.
INSTANTIATE_TEST_SUITE_P(Characters, FullWidthFold,
    testing::Values(FoldCase{"FirstForm", u'！', u'!'}, FoldCase{"Digit", u'９', u'9'},
        FoldCase{"LastForm", u'～', u'~'}, FoldCase{"IdeographicSpace", u'\u3000', u' '},
        FoldCase{"MinusSign", u'\u2212', u'-'}, FoldCase{"BeforeTheForms", u'\uFF00', u'\uFF00'},
        FoldCase{"AfterTheForms", u'\uFF5F', u'\uFF5F'}, FoldCase{"Kanji", u'率', u'率'}, FoldCase{"Ascii", u'a', u'a'},
        FoldCase{"ProlongedSoundMark", u'ー', u'ー'}),
    [](const testing::TestParamInfo<FoldCase>& info) { return info.param.name; });

TEST(FullWidth, TextFoldsEveryCharacter)
{
    EXPECT_EQ(core::foldFullWidth(std::u16string_view(u"Ａ１\u3000ｂ率")), u"A1 b率");
}

struct CellsCase {
    const char* name;
    char16_t c;
    int cells;
};

void PrintTo(const CellsCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellsOf : public testing::TestWithParam<CellsCase> {};

TEST_P(CellsOf, FullWidthTakesTwo)
{
    EXPECT_EQ(core::cellsOf(GetParam().c), GetParam().cells);
}

// Half-width katakana share a Unicode block with the full-width digits but take one cell, so the
// block alone does not decide.
INSTANTIATE_TEST_SUITE_P(Characters, CellsOf,
    testing::Values(CellsCase{"Ascii", u'A', 1}, CellsCase{"Hiragana", u'あ', 2}, CellsCase{"Kanji", u'漢', 2},
        CellsCase{"FullWidthDigit", u'１', 2}, CellsCase{"FullWidthHyphen", u'－', 2},
        CellsCase{"IdeographicFullStop", u'。', 2}, CellsCase{"HalfWidthKatakana", u'ｱ', 1},
        CellsCase{"HalfWidthVoicedMark", u'ﾞ', 1}, CellsCase{"FullWidthYen", u'￥', 2}, CellsCase{"Hangul", u'한', 2},
        CellsCase{"LatinAccent", u'é', 1}),
    [](const testing::TestParamInfo<CellsCase>& info) { return info.param.name; });

TEST(Palette, NumbersOutsideTheTableTakeTheNearestEntry)
{
    EXPECT_EQ(core::paletteColour(-4), core::Palette[0]);
    EXPECT_EQ(core::paletteColour(16), core::Palette[15]);
    EXPECT_EQ(core::paletteColour(13), 0xFFFF00FFu);
}

// A view of the middle of a larger buffer, the rest of which holds a guard colour that
// no drawing on the view may touch.
class InsideABuffer : public testing::Test {
protected:
    static constexpr int Outer = 40;
    static constexpr int Margin = 8;

    core::Image view()
    {
        core::Image whole = m_buffer.view();
        // The view begins 8 pixels in and 8 rows down and is 40 - 2 x 8 = 24 pixels square. It
        // keeps the whole buffer's stride, so a step down a row passes over both margins; with its
        // own width as the stride the rows would slide.
        return {whole.row(Margin) + Margin, Outer - 2 * Margin, Outer - 2 * Margin, whole.stride};
    }
    // Looks at the whole buffer, the view included, so a view pixel still in the guard colour is
    // counted as well.
    int guardsLeft()
    {
        const core::Image whole = m_buffer.view();
        int count = 0;
        for (int y = 0; y < Outer; ++y) {
            for (int x = 0; x < Outer; ++x)
                count += whole.pixel(x, y) == Guard;
        }
        return count;
    }
    // The margin alone: 1600 - 576 = 1024 pixels.
    static constexpr int Guards = Outer * Outer - (Outer - 2 * Margin) * (Outer - 2 * Margin);

    // Holds the pixels that view() points into, so a view is good only while the fixture lives.
    core::ImageBuffer m_buffer{Outer, Outer, Guard};
};

TEST_F(InsideABuffer, LinesAndFillsStayInsideTheView)
{
    const core::Image image = view();
    // Each of the shapes runs past the view on one side or more, so the drawing has to be cut at
    // the view's edges.
    core::drawLine(image, {-30, -30}, {60, 70}, White);
    core::drawLine(image, {-5, 3}, {100, 3}, White);
    core::drawLine(image, {3, -50}, {3, 80}, White);
    core::fillRect(image, {-10, 20, 100, 50}, White);
    core::fillPolygon(image, {{-20, -20}, {60, -10}, {10, 70}}, White);
    core::fillEllipse(image, {0, 0}, 30, 20, White);
    core::Stamp stamp{20, 20, std::vector<std::uint8_t>(400, 255)};
    // The clip is far larger than the image, so it is the image's own bounds that have to cut the
    // stamp, at the left and at the bottom.
    core::blendStamp(image, stamp, -5, 15, White, {-100, -100, 1000, 1000});
    // The triangle alone covers the 24 x 24 view, so an exact match says two things: no margin
    // pixel was touched, and no view pixel was left unpainted.
    EXPECT_EQ(guardsLeft(), Guards);
    EXPECT_EQ(image.pixel(3, 3), White);
}

TEST(Raster, FillsTakeThePixelsWhoseCentresLieInside)
{
    core::ImageBuffer buffer(10, 10, Black);
    const core::Image image = buffer.view();
    // x from 2.5 (on the centre of pixel 2, left out) to 5.5 (on the centre of pixel 5,
    // taken), y from 1.2 to 3.6 (the centres of rows 1 to 3).
    core::fillPolygon(image, {{2.5, 1.2}, {5.5, 1.2}, {5.5, 3.6}, {2.5, 3.6}}, White);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // With left edges out and right edges in, two shapes that share an upright edge do not
            // both paint the pixels centred on it.
            const bool inside = x >= 3 && x <= 5 && y >= 1 && y <= 3;
            EXPECT_EQ(image.pixel(x, y) == White, inside) << x << ", " << y;
        }
    }
}

TEST(Raster, AWideLineCoversItsWidthAndSquareEnds)
{
    core::ImageBuffer buffer(20, 20, Black);
    const core::Image image = buffer.view();
    // Three pixels wide about y = 10 (8.5 to 11.5), half the width beyond each end (3.5
    // to 13.5): the pixels whose centres lie inside, those on the top and left edges not.
    core::drawWideLine(image, {5, 10}, {12, 10}, 3, White);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The centre of pixel 3, at 3.5, lies on the left edge and is out; that of pixel 13
            // lies on the right edge and is in. Rows 8 and 11 go the same way.
            const bool inside = x >= 4 && x <= 13 && y >= 9 && y <= 11;
            EXPECT_EQ(image.pixel(x, y) == White, inside) << x << ", " << y;
        }
    }
}

TEST(Raster, AFilledEllipseIsSymmetricAndKeepsToItsBox)
{
    core::ImageBuffer buffer(30, 30, Black);
    const core::Image image = buffer.view();
    core::fillEllipse(image, {15, 15}, 8, 5, White);
    int count = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool lit = image.pixel(x, y) == White;
            count += lit;
            // The centre 15 lies on the border between pixels 14 and 15, so x mirrors to 29 - x:
            // 14 to 15, 7 to 22.
            EXPECT_EQ(lit, image.pixel(29 - x, y) == White) << x << ", " << y;
            EXPECT_EQ(lit, image.pixel(x, 29 - y) == White) << x << ", " << y;
            if (lit) {
                // The box runs from 15 - 8 = 7 to 23 across and from 10 to 20 down, so the last
                // pixels inside it are 22 and 19.
                EXPECT_TRUE(x >= 7 && x <= 22 && y >= 10 && y <= 19) << x << ", " << y;
            }
        }
    }
    // Near the area of the ellipse, pi x 8 x 5.
    EXPECT_NEAR(count, 126, 8);
}

struct BlendCase {
    const char* name;
    std::uint32_t below;
    std::uint32_t colour;
    std::uint8_t coverage;
    std::uint32_t result;
};

void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

class Blend : public testing::TestWithParam<BlendCase> {};

TEST_P(Blend, MixesByCoverage)
{
    const BlendCase& c = GetParam();
    EXPECT_EQ(core::blendPixel(c.below, c.colour, c.coverage), c.result);
}

// QuarterPerChannel mixes 64 / 255 of red over blue: red becomes 64, hex 40, and blue 255 - 64 =
// 191, hex BF. ResultIsOpaque has alpha 0 in both inputs and still ends at FF.
INSTANTIATE_TEST_SUITE_P(Pixels, Blend,
    testing::Values(BlendCase{"Full", Black, 0xFFC0C0C0, 255, 0xFFC0C0C0},
        BlendCase{"None", 0xFF102030, White, 0, 0xFF102030},
        BlendCase{"HalfRoundsToNearest", Black, White, 128, 0xFF808080},
        BlendCase{"QuarterPerChannel", 0xFF0000FF, 0xFFFF0000, 64, 0xFF4000BF},
        BlendCase{"ResultIsOpaque", 0x00000000, 0x00FFFFFF, 255, White}),
    [](const testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST(Stamp, KeepsToTheClipAndLeavesUncoveredPixels)
{
    core::ImageBuffer buffer(8, 8, Black);
    const core::Image image = buffer.view();
    // A 3 x 3 ring: the centre uncovered.
    core::Stamp ring{3, 3, {255, 255, 255, 255, 0, 255, 255, 255, 255}};
    // The ring covers pixels 1 to 3 each way and the clip ends after column 2, so the ring's right
    // side is cut off.
    core::blendStamp(image, ring, 1, 1, White, {0, 0, 3, 8});
    EXPECT_EQ(image.pixel(1, 1), White);
    EXPECT_EQ(image.pixel(2, 1), White);
    EXPECT_EQ(image.pixel(2, 2), Black);
    EXPECT_EQ(image.pixel(3, 1), Black) << "beyond the clip";
    EXPECT_EQ(image.pixel(1, 3), White);
}

TEST(Stamp, UnpacksBitsMostSignificantFirstWithPaddedRows)
{
    // Nine pixels take two bytes a row. In the first row the second byte's top bit, pixel 8, is
    // clear, and the set bit after it is padding that must not show. In the second row pixel 7
    // ends the first byte and pixel 8 begins the next.
    const std::uint8_t bits[] = {0b10000000, 0b01000000, 0b00000001, 0b10000000};
    const core::Stamp stamp = core::unpackBits(9, 2, bits);
    ASSERT_EQ(stamp.alpha.size(), 18u);
    std::string seen;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 9; ++x)
            seen += stamp.at(x, y) == 255 ? '#' : '.';
        seen += '|';
    }
    EXPECT_EQ(seen, "#........|.......##|");
}

TEST(Stamp, ScalesByNearestPixel)
{
    const core::Stamp stamp{2, 1, {255, 0}};
    const core::Stamp twice = core::scaledStamp(stamp, 2);
    ASSERT_EQ(twice.width, 4);
    ASSERT_EQ(twice.height, 2);
    EXPECT_EQ(twice.alpha, (std::vector<std::uint8_t>{255, 255, 0, 0, 255, 255, 0, 0}));
    const core::Stamp oneAndAHalf = core::scaledStamp(stamp, 1.5);
    // Separate factors across and down: 2 x 3 = 6 wide and still one row high.
    const core::Stamp wide = core::scaledStamp(stamp, 3, 1);
    EXPECT_EQ(wide.width, 6);
    EXPECT_EQ(wide.height, 1);
    EXPECT_EQ(wide.alpha, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0}));
    // Centres at 0.5, 1.5 and 2.5 fall on stamp pixels 0, 1 and 1.
    EXPECT_EQ(oneAndAHalf.width, 3);
    // Six values at a width of 3 make two rows: the height 1 x 1.5 goes up to 2.
    EXPECT_EQ(oneAndAHalf.alpha, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0}));
}

// A dot is every pixel whose centre lies inside its circle, within the clip, each row
// once.
struct DiscCase {
    const char* name;
    core::PointF centre;
    double radius;
    core::Rect clip;
};

void PrintTo(const DiscCase& c, std::ostream* os)
{
    *os << c.name;
}

class Disc : public testing::TestWithParam<DiscCase> {};

TEST_P(Disc, TakesThePixelsWhoseCentresLieInside)
{
    const DiscCase& c = GetParam();
    constexpr int Side = 48;
    core::ImageBuffer buffer(Side, Side, 0);
    const core::Image image = buffer.view();
    std::vector<int> rows;
    core::forEachDiscSpan(c.centre.x, c.centre.y, c.radius, c.clip, [&](int row, int first, int last) {
        rows.push_back(row);
        // The span includes its last pixel. Adding one instead of setting a colour makes a pixel
        // covered twice show as 2.
        for (int x = first; x <= last; ++x)
            image.setPixel(x, row, image.pixel(x, row) + 1);
    });
    // Sorting puts equal rows side by side, so the two checks together ask for strictly rising
    // rows.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()) && std::adjacent_find(rows.begin(), rows.end()) == rows.end())
        << "each row once, top to bottom";
    int inside = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const double dx = x + 0.5 - c.centre.x;
            const double dy = y + 0.5 - c.centre.y;
            // The circle itself counts as inside: at radius 5 a centre 3 across and 4 down gives 9
            // + 16 = 25, equal to 5 x 5.
            const bool expected = dx * dx + dy * dy <= c.radius * c.radius && c.clip.contains(x, y);
            inside += expected;
            ASSERT_EQ(image.pixel(x, y), expected ? 1u : 0u) << "pixel (" << x << ", " << y << ")";
        }
    }
    // Fails a case whose circle and clip share no pixel, which would otherwise pass with nothing
    // drawn.
    EXPECT_GT(inside, 0);
}

// Radius 0.5 on a pixel's centre reaches that pixel alone, as the nearest other centres are 1
// away; radius 1 on a corner takes the four pixels round it, each about 0.71 away.
INSTANTIATE_TEST_SUITE_P(Dots, Disc,
    testing::Values(DiscCase{"OnePixel", {20.5, 20.5}, 0.5, {0, 0, 48, 48}},
        DiscCase{"TwoWideOnACorner", {20, 20}, 1, {0, 0, 48, 48}},
        DiscCase{"ThreeWide", {20.5, 20.5}, 1.5, {0, 0, 48, 48}},
        // The pixels (3, 4) away from the centre lie exactly on the circle.
        DiscCase{"TenWideWithCentresOnTheCircle", {20.5, 20.5}, 5, {0, 0, 48, 48}},
        DiscCase{"OffThePixelGrid", {17.3, 22.8}, 6.4, {0, 0, 48, 48}},
        DiscCase{"CutByTheClip", {10, 10}, 9, {6, 4, 20, 9}}, DiscCase{"OverTheImageCorner", {1, 2}, 7, {0, 0, 48, 48}},
        DiscCase{"LargerThanTheClip", {24, 24}, 100, {5, 7, 30, 20}}),
    [](const testing::TestParamInfo<DiscCase>& info) { return std::string(info.param.name); });

// The span writer notes what it wrote and, narrower, what it changed: a figure drawn
// again over itself changes nothing.
struct SpanCase {
    const char* name;
    // Spans written over a board whose rows 10 to 19 are already Red between x 10 and 29.
    std::vector<std::array<int, 3>> spans;
    // A column (top, bottom, first, last), written after the spans; none when top > bottom.
    std::array<int, 4> column;
    core::Rect clip;
    // The box round what was written after clipping; empty when nothing was.
    core::Rect written;
    // The box round the pixels that took another colour. It can hold unchanged ones: in PartlyNew
    // x 5 to 9 change in row 12 and x 30 to 33 in row 13, which makes a box of x 5 to 33 over both
    // rows.
    core::Rect changed;
};

void PrintTo(const SpanCase& c, std::ostream* os)
{
    *os << c.name;
}

class Spans : public testing::TestWithParam<SpanCase> {};

TEST_P(Spans, NoteWhatTheyWroteAndWhatChanged)
{
    constexpr std::uint32_t Red = 0xFFFF0000u;
    constexpr std::uint32_t Back = 0xFFFFFFFFu;
    const SpanCase& c = GetParam();
    core::ImageBuffer buffer(40, 30, Back);
    const core::Image image = buffer.view();
    core::fillRect(image, {10, 10, 20, 10}, Red);
    core::SpanWriter writer(image, Red, c.clip);
    for (const auto& [row, first, last] : c.spans)
        writer.write(row, first, last);
    const auto& [top, bottom, first, last] = c.column;
    if (top <= bottom)
        writer.writeColumn(top, bottom, first, last);
    // Two empty boxes match wherever they stand, so the table can write {} for none.
    const auto same = [](const core::Rect& a, const core::Rect& b) {
        return a.isEmpty() ? b.isEmpty()
                           : a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(writer.written(), c.written))
        << "written " << writer.written().left << ", " << writer.written().top << " " << writer.written().width << "x"
        << writer.written().height;
    EXPECT_TRUE(same(writer.changedPixels(), c.changed))
        << "changed " << writer.changedPixels().left << ", " << writer.changedPixels().top << " "
        << writer.changedPixels().width << "x" << writer.changedPixels().height;
    // Only pixels inside the changed box differ from the board before.
    core::ImageBuffer before(40, 30, Back);
    // The spans have gone over the first buffer, so the board as it was is built again to compare
    // with.
    core::fillRect(before.view(), {10, 10, 20, 10}, Red);
    int differing = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y) == before.view().pixel(x, y))
                continue;
            ++differing;
            EXPECT_TRUE(c.changed.contains(x, y)) << "(" << x << ", " << y << ") changed outside the box";
        }
    }
    // Fails both for a box claimed where no pixel changed and for an empty box where some did.
    EXPECT_EQ(differing > 0, !c.changed.isEmpty());
}

const core::Rect Whole{0, 0, 40, 30};

// ColumnOffTheImage asks for rows -5 to 100 and x 38 to 45 and gets what the 40 x 30 image has of
// them, rows 0 to 29 and x 38 to 39. CutByTheClip loses row 25 whole, as its clip ends at row 19.
INSTANTIATE_TEST_SUITE_P(Writes, Spans,
    testing::Values(SpanCase{"OverItself", {{12, 10, 29}, {13, 15, 20}}, {1, 0, 0, 0}, Whole, {10, 12, 20, 2}, {}},
        SpanCase{"PartlyNew", {{12, 5, 29}, {13, 10, 33}}, {1, 0, 0, 0}, Whole, {5, 12, 29, 2}, {5, 12, 29, 2}},
        SpanCase{
            "CutByTheClip", {{2, 0, 39}, {25, 30, 50}}, {1, 0, 0, 0}, {4, 0, 20, 20}, {4, 2, 20, 1}, {4, 2, 20, 1}},
        SpanCase{"OutsideTheClip", {{25, 0, 39}}, {1, 0, 0, 0}, {0, 0, 20, 20}, {}, {}},
        SpanCase{"ColumnOverItself", {}, {10, 19, 12, 14}, Whole, {12, 10, 3, 10}, {}},
        // Only rows 20 to 24 of the column differ from what was there.
        SpanCase{"ColumnReachingBelow", {}, {12, 24, 12, 14}, Whole, {12, 12, 3, 13}, {12, 20, 3, 5}},
        SpanCase{"ColumnOffTheImage", {}, {-5, 100, 38, 45}, Whole, {38, 0, 2, 30}, {38, 0, 2, 30}}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

// Clipping to a box keeps the segment's direction and cuts it at the box's edges.
struct ClipCase {
    const char* name;
    core::PointF a;
    core::PointF b;
    bool kept;
    core::PointF clippedA;
    core::PointF clippedB;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipSegment : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipSegment, CutsAtTheBox)
{
    const ClipCase& c = GetParam();
    // clipSegment moves the ends it is given, so it gets copies of the case's points.
    core::PointF a = c.a;
    core::PointF b = c.b;
    // The box spans x -10 to 110 and y -10 to 70. When nothing is kept, the ends are not looked at
    // afterwards.
    ASSERT_EQ(core::clipSegment(a, b, {-10, -10, 120, 80}), c.kept);
    if (!c.kept)
        return;
    EXPECT_DOUBLE_EQ(a.x, c.clippedA.x);
    EXPECT_DOUBLE_EQ(a.y, c.clippedA.y);
    EXPECT_DOUBLE_EQ(b.x, c.clippedB.x);
    EXPECT_DOUBLE_EQ(b.y, c.clippedB.y);
}

// PassesBesideACorner follows y = x - 130: at the right edge, x = 110, it is at y = -20, above the
// box, and at y = -10 it is at x = 120, beyond it. The segment's bounding box does overlap the
// clip box, so comparing those two would not reject it.
INSTANTIATE_TEST_SUITE_P(Segments, ClipSegment,
    testing::Values(ClipCase{"Inside", {0, 0}, {50, 30}, true, {0, 0}, {50, 30}},
        ClipCase{"CrossesLeftToRight", {-1000, 20}, {1000, 20}, true, {-10, 20}, {110, 20}},
        ClipCase{"CrossesBackwards", {1000, 20}, {-1000, 20}, true, {110, 20}, {-10, 20}},
        ClipCase{"DiagonalThroughTheCorner", {-20, -20}, {80, 80}, true, {-10, -10}, {70, 70}},
        ClipCase{"WhollyAbove", {0, -50}, {100, -20}, false, {}, {}},
        ClipCase{"PassesBesideACorner", {100, -30}, {130, 0}, false, {}, {}},
        ClipCase{"PointInside", {5, 5}, {5, 5}, true, {5, 5}, {5, 5}},
        ClipCase{"PointOutside", {500, 5}, {500, 5}, false, {}, {}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

struct DeviceImageCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const DeviceImageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeviceImages : public testing::TestWithParam<DeviceImageCase> {};

// Rows a power of two apart fall into one cache set; every width gets an odd number of
// cache lines per row, at least its own pixels.
TEST_P(DeviceImages, RowsLieAnOddNumberOfCacheLinesApart)
{
    const DeviceImageCase& c = GetParam();
    core::DeviceImage image(c.width, c.height, core::PixelFormat::Opaque);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), (core::Size{c.width, c.height}));
    EXPECT_GE(image.stride(), c.width);
    EXPECT_EQ(image.bytesPerLine() % 64, 0);
    // A line of 64 bytes holds 16 pixels. 17 pixels need 68 bytes, so two lines, and the odd count
    // makes that at least three; 1024 pixels fill 64 lines and so get 65 or more.
    EXPECT_EQ(image.bytesPerLine() / 64 % 2, 1);
    EXPECT_EQ(image.view().stride, image.stride());
    // Every pixel is its own, up to the last of the last row.
    image.fill(0xFF102030);
    image.row(c.height - 1)[c.width - 1] = 0xFFFFFFFF;
    EXPECT_EQ(image.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(image.pixel(c.width - 1, c.height - 1), 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DeviceImages,
    testing::Values(DeviceImageCase{"OnePixelWide", 1, 2}, DeviceImageCase{"OneCacheLine", 16, 3},
        DeviceImageCase{"JustOverOneLine", 17, 2}, DeviceImageCase{"PowerOfTwoWide", 1024, 4},
        DeviceImageCase{"WindowInHugePages", 1024, 768}, DeviceImageCase{"Odd", 601, 409}),
    [](const auto& info) { return info.param.name; });

TEST(DeviceImage, NothingForASizeOfNoPixels)
{
    // Zero and negative sizes are treated alike: the image is null and reports the default size
    // instead of the numbers asked for.
    for (const core::Size size : {core::Size{0, 10}, core::Size{10, 0}, core::Size{-3, 5}}) {
        const core::DeviceImage image(size.width, size.height, core::PixelFormat::Premultiplied);
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(image.view().isNull());
        EXPECT_EQ(image.size(), core::Size{});
    }
}

TEST(DeviceImage, ACopyHasPixelsOfItsOwn)
{
    core::DeviceImage image(5, 4, core::PixelFormat::Premultiplied);
    image.fill(0x80402010);
    core::DeviceImage copy = image;
    EXPECT_EQ(copy.format(), core::PixelFormat::Premultiplied);
    // Row first, then column: this is pixel (3, 2). If the copy shared its pixels, the original
    // would change with it.
    copy.row(2)[3] = 0;
    EXPECT_EQ(image.pixel(3, 2), 0x80402010u) << "the original is untouched";
    EXPECT_EQ(copy.pixel(3, 2), 0u);
    EXPECT_EQ(copy.pixel(4, 3), 0x80402010u);
    image = copy;
    EXPECT_EQ(image.pixel(3, 2), 0u) << "assigned";
}

struct OverlapCopyCase {
    const char* name;
    core::Size target;
    core::Size source;
};

void PrintTo(const OverlapCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class OverlapCopy : public testing::TestWithParam<OverlapCopyCase> {};

TEST_P(OverlapCopy, CopiesTheSharedCornerOnly)
{
    const OverlapCopyCase& c = GetParam();
    core::DeviceImage target(c.target.width, c.target.height, core::PixelFormat::Opaque);
    target.fill(Black);
    core::DeviceImage source(c.source.width, c.source.height, core::PixelFormat::Opaque);
    // Each source pixel holds its own place, y in the second byte and x in the lowest, so a pixel
    // copied from the wrong place shows.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.row(y)[x] = 0xFF000000u | std::uint32_t(y << 8 | x);
    core::copyOverlap(target.view(), source.view());
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            // The shared part starts at the top left and ends at the smaller width and the smaller
            // height: in WiderLower, 4 columns by 2 rows.
            const bool shared = x < source.width() && y < source.height();
            ASSERT_EQ(target.pixel(x, y), shared ? source.pixel(x, y) : Black) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OverlapCopy,
    testing::Values(OverlapCopyCase{"Grown", {20, 9}, {13, 5}}, OverlapCopyCase{"Shrunk", {7, 3}, {20, 9}},
        OverlapCopyCase{"WiderLower", {30, 2}, {4, 10}}, OverlapCopyCase{"Same", {16, 16}, {16, 16}}),
    [](const auto& info) { return info.param.name; });

class PixelFill : public testing::TestWithParam<std::size_t> {};

// Whatever the count, every pixel asked for is set and the next one is left.
TEST_P(PixelFill, SetsExactlyTheCountGiven)
{
    const std::size_t count = GetParam();
    // A colour, and the two that are filled as bytes.
    for (const std::uint32_t value : {0x80FF00FFu, 0xFFFFFFFFu, 0u}) {
        // One pixel more than asked for stands behind the run as a sentinel; with a count of 0 it
        // is the only one.
        std::vector<std::uint32_t> pixels(count + 1, Black);
        core::fillPixels(pixels.data(), count, value);
        // None of the three values equals Black, so the sentinel does not add to the count.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), value), std::ptrdiff_t(count)) << std::hex << value;
        EXPECT_EQ(pixels.back(), Black) << std::hex << value;
    }
}

// Many of the counts stand just below, at and just above 16, 32 and 64, where a fill that works in
// blocks passes to its remainder.
INSTANTIATE_TEST_SUITE_P(Counts, PixelFill, testing::Values(0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 1000, 2250),
    [](const auto& info) { return "Count" + std::to_string(info.param); });

} // namespace

// Text from a small hand-made glyph set: the desktop's rounding of pens, its tight boxes
// run by run, its line breaking, and stamps on an image.
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Ink = 0xFF204060;
constexpr std::uint8_t Latin = 7;
constexpr std::uint8_t Kana = 40;

// In 64ths of a pixel.
constexpr std::int16_t px(double v)
{
    return std::int16_t(v * 64);
}

const std::uint8_t Bits[] = {
    // 'A': 3 x 5, solid.
    0xE0, 0xE0, 0xE0, 0xE0, 0xE0,
    // 'B': 2 x 2, solid.
    0xC0, 0xC0,
    // 'あ': 4 x 5, a frame.
    0xF0, 0x90, 0x90, 0x90, 0xF0,
    // 'ー': 4 x 1.
    0xF0};

// advance, ink left, top, width, bottom; stamp left, top, width, height; script; offset.
const core::Glyph Glyphs[] = {
    {u' ', px(3), 0, 0, 0, 0, 0, 0, 0, 0, 2, 0},
    {u'-', px(4), px(0.5), px(-3), px(2), 0, 0, -3, 0, 0, 2, 0},
    {u'A', px(4.5), px(0.5), px(-5), px(3), 0, 0, -5, 3, 5, Latin, 0},
    {u'B', px(5), px(1), px(-2), px(2), 0, 1, -2, 2, 2, Latin, 5},
    {u'あ', px(10), 0, px(-2), px(4), px(3), 0, -2, 4, 5, Kana, 7},
    {u'ー', px(10), 0, px(-1), px(4), 0, 0, -1, 4, 1, Kana, 12},
};

core::GlyphFont smallSet(double scale = 1)
{
    return core::GlyphFont{8, false, scale, px(7), px(2), 0, Glyphs, int(std::size(Glyphs)), Bits};
}

TEST(TextLayout, FindsEachGlyphAndNoOther)
{
    const core::GlyphFont font = smallSet();
    for (const core::Glyph& g : Glyphs)
        EXPECT_EQ(font.find(g.character), &g);
    EXPECT_EQ(font.find(u'x'), nullptr);
    EXPECT_TRUE(font.covers(u"A Bあ"));
    EXPECT_FALSE(font.covers(u"AxB"));
}

struct AdvanceCase {
    const char* name;
    std::u16string text;
    double advance;
};

void PrintTo(const AdvanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextAdvance : public testing::TestWithParam<AdvanceCase> {};

TEST_P(TextAdvance, SumsTheAdvancesInSixtyFourths)
{
    EXPECT_EQ(core::textAdvance(smallSet(), GetParam().text), GetParam().advance);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextAdvance,
    testing::Values(AdvanceCase{"Empty", u"", 0}, AdvanceCase{"Halves", u"AAA", 13.5}, AdvanceCase{"Blanks", u"  ", 6},
        AdvanceCase{"MissingCharacterMovesNothing", u"AxA", 9}, AdvanceCase{"Mixed", u"A-あ", 18.5}),
    [](const auto& info) { return std::string(info.param.name); });

struct PenCase {
    const char* name;
    double x;
    double y;
    int column;
    int row;
};

void PrintTo(const PenCase& c, std::ostream* os)
{
    *os << c.name;
}

class PenPixel : public testing::TestWithParam<PenCase> {};

// Places are cut to 64ths towards zero; the column is rounded down, the row to the
// nearest with halves going down the image.
TEST_P(PenPixel, RoundsAsTheDesktop)
{
    const core::PenPixel p = core::penPixel(GetParam().x, GetParam().y);
    EXPECT_EQ(p.x, GetParam().column);
    EXPECT_EQ(p.y, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Places, PenPixel,
    testing::Values(PenCase{"Whole", 3, 4, 3, 4}, PenCase{"JustBelowTheNext", 2.999, 4.49, 2, 4},
        PenCase{"CutBeforeRounding", 4.4999, 4.4999, 4, 4}, PenCase{"HalfRow", 1.5, 1.5, 1, 2},
        PenCase{"CutBelowHalfRow", 1.0, 1.49999, 1, 1}, PenCase{"NegativeCutTowardsZero", -0.3, -0.3, -1, 0},
        PenCase{"NegativeHalf", -0.5, -0.5, -1, 0}, PenCase{"NegativeBeyondHalf", -2.6, -2.6, -3, -3}),
    [](const auto& info) { return std::string(info.param.name); });

struct InkCase {
    const char* name;
    std::u16string text;
    core::Rect ink;
};

void PrintTo(const InkCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextInk : public testing::TestWithParam<InkCase> {};

// Relative to the text's top-left corner, the baseline 7 px below it.
TEST_P(TextInk, IsTheDesktopsTightBox)
{
    const core::Rect ink = core::textInk(smallSet(), GetParam().text);
    EXPECT_EQ(ink.left, GetParam().ink.left);
    EXPECT_EQ(ink.top, GetParam().ink.top);
    EXPECT_EQ(ink.width, GetParam().ink.width);
    EXPECT_EQ(ink.height, GetParam().ink.height);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextInk,
    testing::Values(
        // The right edge is the width from the left edge rounded up: 1 + 3.
        InkCase{"OneGlyph", u"A", {0, 2, 4, 5}}, InkCase{"LeadingBlanksMoveIt", u"  A", {6, 2, 4, 5}},
        // The second A's left edge at 5 rounds up to 5, the right to 8.
        InkCase{"OneRun", u"AA", {0, 2, 8, 5}},
        // The blank's pen reaches farther than the A's ink.
        InkCase{"TrailingBlankReaches", u"A ", {0, 2, 5, 5}},
        // A mark above the baseline reaches down to it.
        InkCase{"ReachesTheBaseline", u"-", {0, 4, 3, 3}},
        // Two runs: the box is as high as the higher run, not their union, which would
        // reach from the A's top to the kana's bottom.
        InkCase{"RunsOfTwoScripts", u"Aあ", {0, 2, 9, 5}},
        // Signs before the kana join its run.
        InkCase{"CommonJoinsTheNextRun", u"-あ", {0, 4, 8, 6}}, InkCase{"OnlyBlanks", u"   ", {0, 0, 0, 0}},
        InkCase{"Empty", u"", {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture a text gives, as rows of '#' and '.'.
std::vector<std::string> rowsOf(const core::Image& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x)
            row += image.pixel(x, y) == Ink ? '#' : image.pixel(x, y) == White ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

struct DrawCase {
    const char* name;
    std::u16string text;
    double scale;
    double x;
    double y;
    core::Rect clip;
    std::vector<std::string> rows;
    core::Rect set;
};

void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawText : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawText, StampsEachGlyphAtItsPen)
{
    const DrawCase& c = GetParam();
    core::ImageBuffer buffer(12, 8, White);
    const core::Rect set = core::drawText(buffer.view(), smallSet(c.scale), c.text, c.x, c.y, Ink, c.clip);
    EXPECT_EQ(rowsOf(buffer.view()), c.rows);
    EXPECT_EQ(set.left, c.set.left);
    EXPECT_EQ(set.top, c.set.top);
    EXPECT_EQ(set.width, c.set.width);
    EXPECT_EQ(set.height, c.set.height);
}

const core::Rect Everywhere{0, 0, 12, 8};

INSTANTIATE_TEST_SUITE_P(Texts, DrawText,
    testing::Values(
        // A at column 1 (1.75 rounded down), B's pen at 6.25: its stamp from column 7;
        // the baseline at 6.5 goes down to row 7.
        DrawCase{"PensRoundedDown", u"AB", 1, 1.75, 6.5, Everywhere,
            {"............", "............", ".###........", ".###........", ".###........", ".###...##...",
                ".###...##...", "............"},
            {1, 2, 8, 5}},
        // Through a scale of 2 the pen moves by twice the advances: B's pen at 9.
        DrawCase{"ThroughAScale", u"AB", 2, 0, 3, Everywhere,
            {"............", "###.........", "###.........", "###.........", "###.......##", "###.......##",
                "............", "............"},
            {0, 1, 12, 5}},
        DrawCase{"MissingCharacterSkipped", u"AxB", 1, 0, 5, Everywhere,
            {"###.........", "###.........", "###.........", "###..##.....", "###..##.....", "............",
                "............", "............"},
            {0, 0, 7, 5}},
        DrawCase{"KeptInsideTheClip", u"AB", 1, 0, 5, core::Rect{1, 2, 5, 2},
            {"............", "............", ".##.........", ".##..#......", "............", "............",
                "............", "............"},
            {1, 2, 5, 2}},
        // The set pixels' bounds take in every glyph: the kana reaches lowest.
        DrawCase{"BoundsOfEveryGlyph", u"あA", 1, 0, 7, Everywhere,
            {"............", "............", "..........##", "..........##", "..........##", "####......##",
                "#..#......##", "#..#........"},
            {0, 2, 12, 6}},
        DrawCase{"OutsideTheImage", u"A", 1, -10, 5, Everywhere,
            {"............", "............", "............", "............", "............", "............",
                "............", "............"},
            {0, 0, 0, 0}},
        DrawCase{"NotANumber", u"AB", 1, std::nan(""), std::nan(""), Everywhere,
            {"............", "............", "............", "............", "............", "............",
                "............", "............"},
            {0, 0, 0, 0}},
        DrawCase{"FarBeyondAnyImage", u"AB", 3, 1e300, -1e300, Everywhere,
            {"............", "............", "............", "............", "............", "............",
                "............", "............"},
            {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A caption's lines lie the font's height rounded up to whole pixels apart, leading added.
TEST(TextLayout, CaptionLinesLieWholePixelsApart)
{
    core::GlyphFont font = smallSet();
    EXPECT_EQ(font.height(), 9);
    EXPECT_EQ(font.captionLineStep(), 9);
    font.ascent = px(7.25);
    font.descent = px(2.5);
    EXPECT_EQ(font.height(), 9.75);
    EXPECT_EQ(font.lineSpacing(), 9.75);
    EXPECT_EQ(font.captionLineStep(), 10);
    font.leading = px(1.5);
    EXPECT_EQ(font.captionLineStep(), 11.5);
}

struct WrapCase {
    const char* name;
    std::u16string text;
    double width;
    std::vector<core::TextLine> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrapText : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapText, BreaksAsTheDesktop)
{
    EXPECT_EQ(core::wrapText(smallSet(), GetParam().text, GetParam().width), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, WrapText,
    testing::Values(WrapCase{"Empty", u"", 10, {}}, WrapCase{"Fits", u"AB AB", 30, {{0, 5}}},
        // The blank ends the first line and does not count: AB is 9.5 wide.
        WrapCase{"AtTheBlank", u"AB AB", 9.5, {{0, 3}, {3, 2}}},
        WrapCase{"BlanksEndingALineDoNotCount", u"AB A ", 17, {{0, 5}}},
        WrapCase{"WordWiderThanTheBox", u"ABAB A", 3, {{0, 5}, {5, 1}}},
        WrapCase{"BetweenKana", u"あああ", 20, {{0, 2}, {2, 1}}},
        // The prolonged sound mark never starts a line: the kana before it goes along.
        WrapCase{"NotBeforeTheProlongedMark", u"ああー", 20, {{0, 1}, {1, 2}}},
        WrapCase{"BetweenKanaAndLatin", u"あAB", 12, {{0, 1}, {1, 2}}},
        WrapCase{"NotInsideALatinWord", u"ABAB", 12, {{0, 4}}},
        // No width at all: each word on its own line.
        WrapCase{"NotANumberWide", u"AB あ", std::nan(""), {{0, 3}, {3, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Checks the conversions between the layout's colours and pixels, the building of a colour from
 * components and the reading of a colour from text. Tables of named cases feed the parameterised
 * tests, and the palette is run through both conversions.
 */
#include "palette.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    const char* name;
    core::Colour colour;
    std::uint32_t pixel;
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutColour : public testing::TestWithParam<ColourCase> {};

// The layout's colours hold red in the low byte, pixels in the third: each way the
// bytes change places and nothing else.
TEST_P(LayoutColour, IsTheSamePixelBothWays)
{
    const ColourCase& c = GetParam();
    // Pale yellow 0xC0FFFF has blue C0 in its third byte, so the pixel is 0xFFFFFFC0; toPixel also
    // sets the alpha to FF.
    EXPECT_EQ(core::toPixel(c.colour), c.pixel);
    EXPECT_EQ(core::fromPixel(c.pixel), c.colour);
    EXPECT_EQ(core::fromPixel(c.pixel & 0x00FFFFFF), c.colour) << "alpha plays no part";
}

INSTANTIATE_TEST_SUITE_P(Colours, LayoutColour,
    testing::Values(ColourCase{"Black", 0x000000, 0xFF000000}, ColourCase{"Red", 0x0000FF, 0xFFFF0000},
        ColourCase{"Green", 0x00FF00, 0xFF00FF00}, ColourCase{"Blue", 0xFF0000, 0xFF0000FF},
        ColourCase{"PaleYellow", 0xC0FFFF, 0xFFFFFFC0}, ColourCase{"DarkGreen", 0x004000, 0xFF004000}),
    [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST(LayoutColour, ComponentsAreClampedToAByte)
{
    EXPECT_EQ(core::rgb(255, 255, 192), 0x00C0FFFFu);
    // 300 becomes 255 and -4 becomes 0 rather than spilling into a neighbouring byte.
    EXPECT_EQ(core::rgb(300, -4, 128), core::rgb(255, 0, 128));
}

// Every entry of the palette as the layout writes it and back.
TEST(LayoutColour, PaletteEntriesKeepTheirComponents)
{
    EXPECT_EQ(core::fromPixel(core::Palette[9]), core::rgb(0, 0, 255));
    EXPECT_EQ(core::fromPixel(core::Palette[6]), core::rgb(128, 128, 0));
    // A colour drops the alpha and toPixel puts FF back, so this holds only while the palette's
    // entries are opaque.
    for (const std::uint32_t pixel : core::Palette)
        EXPECT_EQ(core::toPixel(core::fromPixel(pixel)), pixel);
}

struct TextCase {
    const char* name;
    std::u16string text;
    core::Colour colour;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColourText : public testing::TestWithParam<TextCase> {};

TEST_P(ColourText, ReadsTheLow24Bits)
{
    EXPECT_EQ(core::colourFromText(GetParam().text), GetParam().colour);
}

// -1 is FFFFFFFF in 32 bits and keeps FFFFFF; a value too large for 32 bits and text with no
// number both give 0.
INSTANTIATE_TEST_SUITE_P(Texts, ColourText,
    testing::Values(TextCase{"PaleYellow", u"&H00C0FFFF", 0xC0FFFF}, TextCase{"DarkGreen", u"&H00004000", 0x004000},
        TextCase{"HighByteDropped", u"&HFF0000FF", 0x0000FF}, TextCase{"Decimal", u"255", 0x0000FF},
        TextCase{"Negative", u"-1", 0xFFFFFF}, TextCase{"FullWidth", u"＆Ｈ８０", 0x80},
        TextCase{"BeyondThirtyTwoBits", u"1e400", 0}, TextCase{"NoNumber", u"white", 0}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

} // namespace

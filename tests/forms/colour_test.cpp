/*
 * Checks that the palette, the RGB packing, the layout's colour texts and the QColor conversions
 * agree on the same colours, and what they do with input out of range.
 */
#include "colour.h"
#include "qt_paint.h"
#include "runtime.h"

#include <gtest/gtest.h>

using namespace forms;

TEST(Colour, PaletteEntriesAreTheStandardSixteen)
{
    EXPECT_EQ(QBColor(0), RGB(0, 0, 0));
    EXPECT_EQ(QBColor(2), RGB(0, 128, 0));
    EXPECT_EQ(QBColor(6), RGB(128, 128, 0));
    EXPECT_EQ(QBColor(7), RGB(192, 192, 192));
    EXPECT_EQ(QBColor(8), RGB(128, 128, 128));
    EXPECT_EQ(QBColor(9), RGB(0, 0, 255));
    EXPECT_EQ(QBColor(13), RGB(255, 0, 255));
    EXPECT_EQ(QBColor(14), RGB(255, 255, 0));
    EXPECT_EQ(QBColor(15), RGB(255, 255, 255));
    EXPECT_THROW(QBColor(16), RuntimeError);
    EXPECT_THROW(QBColor(-1), RuntimeError);
}

TEST(Colour, LayoutTextsHoldBlueGreenRed)
{
    // Red is the lowest byte: 192 blue, 255 green, 255 red pack to C0, FF, FF.
    EXPECT_EQ(RGB(255, 255, 192), 0x00C0FFFFu);
    EXPECT_EQ(colourFromText(u"&H00C0FFFF"), RGB(255, 255, 192));
    EXPECT_EQ(colourFromText(u"&H00004000"), RGB(0, 64, 0));
    EXPECT_EQ(toQColor(0x00C0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(fromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    // Components are clamped, not wrapped: 300 becomes 255 and -4 becomes 0.
    EXPECT_EQ(RGB(300, -4, 128), RGB(255, 0, 128));
    EXPECT_EQ(colourFromText(u"1e400"), 0u);
}

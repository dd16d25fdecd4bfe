#pragma once

#include "image.h"
#include "raster.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

// Text from a glyph set: the glyphs of one face at one pixel size and weight, as the
// desktop renders them through one scale (the window's zoom times the screen's pixel
// ratio). Metrics are in 64ths of a logical pixel, as the desktop's font code keeps
// them, so that sums of advances come out as the desktop's to the last bit.
//
// A glyph's stamp is one bit a pixel (most significant first, rows padded to whole
// bytes), placed relative to its pen's device pixel: the pen's column rounded down,
// its row rounded to the nearest, after the pen's place is rounded to 64ths.
struct Glyph {
    char16_t character = 0;
    std::int16_t advance = 0;
    // The glyph's tight bounds at the logical size as the desktop measures a text: its
    // left edge and top from the pen on the baseline (y grows downwards), its width (the
    // right edge lies that far from the left one rounded up), and its bottom, at least
    // the baseline.
    std::int16_t inkLeft = 0;
    std::int16_t inkTop = 0;
    std::int16_t inkWidth = 0;
    std::int16_t inkBottom = 0;
    // The stamp in device pixels.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    // The character's writing system as the desktop numbers them; the desktop measures
    // a text run by run of one system (see JoiningScript).
    std::uint8_t script = 0;
    std::uint32_t offset = 0;
};

// Scripts at or below this one (unknown, inherited, common: digits, signs, blanks) join
// the run they stand in, or the first run after them at the text's start.
inline constexpr std::uint8_t JoiningScript = 2;

// Glyphs sorted by character.
struct GlyphFont {
    int pixelSize = 0;
    bool bold = false;
    double scale = 1;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t leading = 0;
    const Glyph* glyphs = nullptr;
    int count = 0;
    const std::uint8_t* bits = nullptr;

    const Glyph* find(char16_t character) const;
    // Whether every character of a text has a glyph here.
    bool covers(std::u16string_view text) const;
    // The font's height and the distance between baselines, in logical pixels.
    double height() const { return (ascent + descent) / 64.0; }
    double lineSpacing() const { return (ascent + descent + leading) / 64.0; }
    // The distance between the lines of a caption laid out in a box: the font's height
    // rounded up to whole pixels, and the leading.
    double captionLineStep() const { return ((ascent + descent + 63) / 64 * 64 + leading) / 64.0; }
};

// How far the pen moves over a text, in logical pixels. A character the set lacks
// moves it by nothing and draws nothing.
double textAdvance(const GlyphFont& font, std::u16string_view text);

// The pixels a text may set, in whole logical pixels relative to its top-left corner
// (the baseline lies `ascent` below it): the glyphs' tight bounds as the desktop adds
// them up, run by run of one script, leading blanks moving the rest along. Empty for a
// text of blanks.
Rect textInk(const GlyphFont& font, std::u16string_view text);

// Draws a text with its baseline's origin at (x, y) in logical pixels, on an image of
// device pixels (logical ones times the set's scale), in a colour, inside `clip` (device
// pixels). Returns the device pixels it set.
Rect drawText(const Image& image, const GlyphFont& font, std::u16string_view text, double x, double y,
    std::uint32_t colour, const Rect& clip);

// One line of a caption broken to a box's width: its first character and how many it
// holds, the blanks that end it included.
struct TextLine {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// A caption broken into lines of at most `width` logical pixels as the desktop breaks
// words: after blanks, and between ideographs and kana (not before closing marks, small
// kana and the prolonged sound mark, nor after opening brackets), the blanks that end a
// line not counted. A word wider than the box stands alone on its line.
std::vector<TextLine> wrapText(const GlyphFont& font, std::u16string_view text, double width);

// Where a pen at a device place puts its glyph's stamp: x rounded down, y to the nearest,
// after the place itself is rounded to 64ths of a pixel.
struct PenPixel {
    int x = 0;
    int y = 0;
};
PenPixel penPixel(double x, double y);

} // namespace core

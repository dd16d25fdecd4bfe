#pragma once

#include <cstdint>

// The glyphs and the marker disc as the desktop screen renders them, made at build time by
// parastep_glyph_maker from QtScreen's own drawing, so that the page shows the same
// pixels without a font of its own.
namespace web_glyphs {

// One rendered picture: its ink's box relative to an anchor, and where its coverage
// starts in the set's data.
// Eight bytes each: the sets are part of the page's download.
struct Entry {
    char16_t character = 0;
    std::int8_t left = 0;
    std::int8_t top = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint16_t offset = 0;
};

// Entries sorted by character. `depth` is 1 (coverage 0 or 255, a bit each, most
// significant first, rows padded to whole bytes) or 8 (a byte each).
struct Set {
    const Entry* entries = nullptr;
    int count = 0;
    const std::uint8_t* data = nullptr;
    int depth = 1;
};

// Characters as the text cells show them, clipped to their cells; the anchor is the
// cell's top-left pixel.
extern const Set Cells;
// Characters as DrawSymbol draws them, unclipped, where that differs from Cells; the
// anchor is the symbol's top-left pixel.
extern const Set Symbols;
// The plot's marker disc (radius 4, ratio 0.899, filled), character 0; the anchor is
// the pixel of its centre.
extern const Set Marker;
// The family of the face the glyphs were rendered from, for the credits.
extern const char* const FontFamily;
// The shown character for one the sets lack.
inline constexpr char16_t Missing = u'〓';

} // namespace web_glyphs

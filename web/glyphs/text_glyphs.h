#pragma once

#include "text.h"

#include <span>
#include <string_view>

// The glyph sets of the text funcboard and ratetri draw through Print and labels, made at
// build time by text_glyph_maker from the desktop's own fonts and painter, so that core
// draws the page's text in the desktop's pixels without a font of its own.
namespace text_glyphs {

// A layout font (its face name as the programs give it, its size in points, its weight)
// through one scale, and its glyphs.
struct Face {
    const char16_t* name = nullptr;
    double points = 0;
    bool bold = false;
    core::GlyphFont font;
};

// A label's caption in a font whose glyphs the desktop fills as outlines at a scale (they
// are too large for its glyph cache): its coverage as the label paints it there. Those
// pixels depend on where the caption falls within a pixel, so a stamp holds for the
// label's own box, caption and alignment only, which is what a program's labels keep.
struct CaptionStamp {
    const char16_t* name = nullptr;
    double points = 0;
    bool bold = false;
    const char16_t* caption = nullptr;
    // The label's box in logical pixels, and its alignment.
    core::RectF box;
    int alignment = 0;
    double scale = 1;
    // The coverage, one byte a pixel, row by row, from the device pixel of the box's
    // rounded corner.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* alpha = nullptr;
};

// The fonts of one program, each through each scale the sets were made for: the scales
// at which every font of the program has its set, the only ones the page draws at.
struct FaceSet {
    const Face* faces = nullptr;
    int count = 0;
    const double* scales = nullptr;
    int scaleCount = 0;

    const CaptionStamp* captions = nullptr;
    int captionCount = 0;

    // The scales the sets cover, ascending.
    std::span<const double> coveredScales() const { return {scales, std::size_t(scaleCount)}; }
    // The stamp of a label's caption through a scale; null where none was made.
    const CaptionStamp* findCaption(std::u16string_view name, double points, bool bold, std::u16string_view caption,
        const core::RectF& box, int alignment, double scale) const;

    // The set of a layout font through a scale; null where none was made.
    const core::GlyphFont* find(std::u16string_view name, double points, bool bold, double scale) const;
};

extern const FaceSet Funcboard;
extern const FaceSet Ratetri;

} // namespace text_glyphs

#pragma once

// The page's answers to what a surface asks of its host: text from the glyph sets the
// desktop rendered at build time, and wide lines from core, so that the page draws the
// desktop's pixels without a font or a painter of its own. Plain C++: the desktop builds
// them too, to check them against its own drawing.

#include "rasterisers.h"
#include "text_glyphs.h"

namespace web {

// Text in the fonts of one program's glyph sets. A font or a scale the sets lack draws
// nothing and measures as an empty text; the sets hold what the program draws.
class GlyphTextRaster final : public forms::TextRaster {
public:
    explicit GlyphTextRaster(const text_glyphs::FaceSet& set)
        : m_set(set)
    {}

    std::shared_ptr<const forms::TextFace> face(const forms::Font& font) const override;
    double advance(const forms::TextFace& face, const std::u16string& text) const override;
    core::Rect ink(const forms::TextFace& face, const std::u16string& text) const override;
    forms::TextMask mask(
        const forms::TextFace& face, const std::u16string& text, core::PointF topLeft, double dpr) const override;
    void draw(const core::Image& image, forms::PixelFormat format, double dpr, const forms::TextFace& face,
        const std::u16string& text, core::PointF topLeft, std::uint32_t pixel) const override;

private:
    const text_glyphs::FaceSet& m_set;
};

// Round-capped lines as core strokes them, the desktop painter's pixels.
class CoreLineRaster final : public forms::LineRaster {
public:
    void strokeLine(const core::Image& image, forms::PixelFormat format, double dpr, const core::Rect* clip,
        core::PointF from, core::PointF to, int width, std::uint32_t pixel) const override;
};

} // namespace web

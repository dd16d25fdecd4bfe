#pragma once

// Surfaces that draw as the page does: text from a program's glyph sets and lines from
// core, in place of the desktop's painter, while an object of this type lives. A test
// suite that makes one before its first window compares the page's pixels with the
// desktop's pictures without a browser.

#include "forms_raster.h"

namespace test_support {

class PageDrawing {
public:
    explicit PageDrawing(const text_glyphs::FaceSet& set)
        : m_text(set)
    {
        forms::useRasterisers(&m_text, &m_line);
    }
    ~PageDrawing() { forms::useRasterisers(nullptr, nullptr); }
    PageDrawing(const PageDrawing&) = delete;
    PageDrawing& operator=(const PageDrawing&) = delete;

private:
    web::GlyphTextRaster m_text;
    web::CoreLineRaster m_line;
};

} // namespace test_support

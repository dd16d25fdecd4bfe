/*
 * Measures and draws text from prepared glyph sets and strokes round lines, handing the pixel work
 * to core. A face is made first and carries the font and its metrics at scale 1; measuring reads
 * those metrics, while masking and drawing look up the glyphs again for the device scale asked
 * for. Positions and measures are therefore in logical pixels, and only masks and images are in
 * device pixels. Nothing is cached here: the shared state is the glyph set, which has to outlive
 * the raster that refers to it.
 */
#include "forms_raster.h"

#include <cmath>
#include <string>

namespace web {

namespace {

// The painter draws with an opaque pen whatever the alpha of the pixel it is given.
constexpr std::uint32_t Opaque = 0xFF000000u;

struct GlyphFace : forms::TextFace {
    forms::Font font;
    // The set at one device pixel per logical pixel, whose metrics are the logical ones.
    const core::GlyphFont* metrics = nullptr;
};

const GlyphFace& glyphFaceOf(const forms::TextFace& face)
{
    // The cast is unchecked, so a face passed to this raster must be one that its own face() made.
    return static_cast<const GlyphFace&>(face);
}

std::u16string keyOf(const forms::Font& font)
{
    const std::string size = std::to_string(font.size);
    return font.name + u"/" + std::u16string(size.begin(), size.end()) + (font.bold ? u"/bold" : u"");
}

} // namespace

std::shared_ptr<const forms::TextFace> GlyphTextRaster::face(const forms::Font& font) const
{
    auto made = std::make_shared<GlyphFace>();
    made->font = font;
    made->key = keyOf(font);
    made->metrics = m_set.find(font.name, font.size, font.bold, 1);
    // Without a set at scale 1 the face is still returned, with null metrics, which the measuring
    // methods test for before use.
    if (made->metrics) {
        made->ascent = made->metrics->ascent / 64.0;
        made->lineHeight = made->metrics->height();
    }
    return made;
}

double GlyphTextRaster::advance(const forms::TextFace& face, const std::u16string& text) const
{
    const GlyphFace& glyphs = glyphFaceOf(face);
    return glyphs.metrics ? core::textAdvance(*glyphs.metrics, text) : 0;
}

core::Rect GlyphTextRaster::ink(const forms::TextFace& face, const std::u16string& text) const
{
    const GlyphFace& glyphs = glyphFaceOf(face);
    return glyphs.metrics ? core::textInk(*glyphs.metrics, text) : core::Rect{};
}

forms::TextMask GlyphTextRaster::mask(
    const forms::TextFace& face, const std::u16string& text, core::PointF topLeft, double dpr) const
{
    const GlyphFace& glyphs = glyphFaceOf(face);
    const core::GlyphFont* font = m_set.find(glyphs.font.name, glyphs.font.size, glyphs.font.bold, dpr);
    forms::TextMask mask;
    // The metrics give the extent and the scaled set gives the glyphs; if either is lacking the
    // mask stays empty.
    if (!glyphs.metrics || !font)
        return mask;
    // The advance box and the ink's, a little beyond, in whole device pixels.
    const core::Rect inked = ink(face, text);
    double left = topLeft.x;
    double top = topLeft.y;
    double right = topLeft.x + advance(face, text);
    double bottom = topLeft.y + face.lineHeight;
    if (!inked.isEmpty()) {
        left = std::min(left, topLeft.x + inked.left);
        top = std::min(top, topLeft.y + inked.top);
        right = std::max(right, topLeft.x + inked.left + inked.width);
        bottom = std::max(bottom, topLeft.y + inked.top + inked.height);
    }
    // Two logical pixels of margin are added, then the edges round outwards so that no part of the
    // box is cut. At dpr 1.5, a left of 10.3 gives floor(8.3 * 1.5) = 12 and a right of 20.1 gives
    // ceil(22.1 * 1.5) = 34, so the mask is 22 wide.
    const int deviceLeft = int(std::floor((left - 2) * dpr));
    const int deviceTop = int(std::floor((top - 2) * dpr));
    const int deviceRight = int(std::ceil((right + 2) * dpr));
    const int deviceBottom = int(std::ceil((bottom + 2) * dpr));
    mask.device = {deviceLeft, deviceTop, deviceRight - deviceLeft, deviceBottom - deviceTop};
    core::ImageBuffer coverage(mask.device.width, mask.device.height, 0);
    // The same place less a whole number of device pixels, so that the glyphs fall on the
    // same pixels as on the surface's image.
    core::drawText(coverage.view(), *font, text, topLeft.x - deviceLeft / dpr,
        topLeft.y - deviceTop / dpr + face.ascent, Opaque | 0xFFFFFFu, core::boundsOf(coverage.view()));
    mask.alpha.width = coverage.width();
    mask.alpha.height = coverage.height();
    mask.alpha.alpha.resize(std::size_t(coverage.width()) * std::size_t(coverage.height()));
    // The buffer began at zero and was drawn on in opaque white, so the top byte of each pixel is
    // the glyph's coverage, stored row by row.
    const core::Image pixels = coverage.view();
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x)
            mask.alpha.alpha[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)] = pixels.pixel(x, y) >> 24;
    }
    return mask;
}

void GlyphTextRaster::draw(const core::Image& image, forms::PixelFormat, double dpr, const forms::TextFace& face,
    const std::u16string& text, core::PointF topLeft, std::uint32_t pixel) const
{
    const GlyphFace& glyphs = glyphFaceOf(face);
    const core::GlyphFont* font = m_set.find(glyphs.font.name, glyphs.font.size, glyphs.font.bold, dpr);
    if (!font)
        return;
    core::drawText(image, *font, text, topLeft.x, topLeft.y + face.ascent, pixel | Opaque, core::boundsOf(image));
}

void CoreLineRaster::strokeLine(const core::Image& image, forms::PixelFormat, double dpr, const core::Rect* clip,
    core::PointF from, core::PointF to, int width, std::uint32_t pixel) const
{
    const core::Rect bounds = core::boundsOf(image);
    // A null clip means the whole image; a given one is cut to the image's bounds.
    core::strokeRoundLine(
        image, clip ? clip->intersected(bounds) : bounds, from, to, width, core::Scaling{dpr, 0, 0}, pixel | Opaque);
}

} // namespace web

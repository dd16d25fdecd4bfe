#pragma once

// What a surface's drawing asks of its host beyond core: text in a font, slanted wide
// lines with round ends, and a picture scaled to a new ratio. The desktop answers with Qt
// (qt_raster.cpp); another host, or core once it draws these itself, answers with its own.

#include "font.h"
#include "image.h"
#include "raster.h"
#include "stamp.h"

#include <cstdint>
#include <memory>
#include <string>

namespace forms {

// How an image's pixels are stored: opaque (the persistent layer, a window), or
// premultiplied by their alpha (the transient layer).
using PixelFormat = core::PixelFormat;

// A font made ready to measure and draw text in, with its line metrics in logical pixels.
struct TextFace {
    virtual ~TextFace() = default;
    // The same for faces of the same font: what caches of drawn texts tell fonts apart by.
    std::u16string key;
    double ascent = 0;
    double lineHeight = 0;
};

// A text's coverage drawn with its top-left corner at a place, and the device pixels the
// coverage lies on.
struct TextMask {
    core::Stamp alpha;
    core::Rect device;
};

class TextRaster {
public:
    virtual ~TextRaster() = default;
    virtual std::shared_ptr<const TextFace> face(const Font& font) const = 0;
    // How far the pen moves over the text, in logical pixels.
    virtual double advance(const TextFace& face, const std::u16string& text) const = 0;
    // The bounds of the text's ink relative to its top-left corner, in whole logical
    // pixels.
    virtual core::Rect ink(const TextFace& face, const std::u16string& text) const = 0;
    // The text's coverage with its top-left corner at `topLeft` (logical pixels), drawn
    // at `dpr` device pixels per logical pixel, unsmoothed. The mask reaches a little
    // beyond the glyphs' boxes, so that overhanging glyphs are whole.
    virtual TextMask mask(const TextFace& face, const std::u16string& text, core::PointF topLeft, double dpr) const = 0;
    // Draws the text into an image of device pixels, as where its mask is not all either
    // covered or not.
    virtual void draw(const core::Image& image, PixelFormat format, double dpr, const TextFace& face,
        const std::u16string& text, core::PointF topLeft, std::uint32_t pixel) const = 0;
};

class LineRaster {
public:
    virtual ~LineRaster() = default;
    // A line `width` logical pixels wide with round ends from `from` to `to` (logical
    // pixels, the pen's centre), unsmoothed, in the pixel's colour whatever lies beneath,
    // into an image of device pixels at `dpr`; only within `clip` (device pixels) when
    // one is given.
    virtual void strokeLine(const core::Image& image, PixelFormat format, double dpr, const core::Rect* clip,
        core::PointF from, core::PointF to, int width, std::uint32_t pixel) const = 0;
};

// Draws `source` (at `sourceRatio` device pixels per logical pixel) scaled over the
// whole of `target`, an image of `logicalSize` logical pixels at `ratio`, as the host
// scales a picture: what a surface keeps of a drawing too long to draw again at a new
// ratio. An opaque picture is laid over the target, a premultiplied one replaces it.
void scalePicture(const core::Image& target, PixelFormat format, double ratio, core::SizeF logicalSize,
    const core::Image& source, double sourceRatio);

// The host's rasterisers, which every surface draws with.
const TextRaster& textRaster();
const LineRaster& lineRaster();

// Makes the surfaces draw with other rasterisers than the host's own (null: the host's
// again), as another host does: for surfaces made after the call, since a surface keeps
// the faces of its fonts.
void useRasterisers(const TextRaster* text, const LineRaster* line);

} // namespace forms

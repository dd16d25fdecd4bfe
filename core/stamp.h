#pragma once

#include "image.h"
#include "raster.h"

#include <cstdint>
#include <vector>

namespace core {

// A small picture of coverage, 0 to 255 per pixel, row by row: a glyph or a marker as
// the desktop rendered it, to be laid on an image in any colour.
struct Stamp {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::uint8_t at(int x, int y) const { return alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A colour laid over another with a coverage: the source where it is 255, the old pixel
// where it is 0, else mixed per channel and rounded. The result is opaque.
std::uint32_t blendPixel(std::uint32_t below, std::uint32_t colour, std::uint8_t coverage);

// A premultiplied pixel laid over an opaque one, per channel pair with Qt's rounding of
// x * a / 255, so that a transient layer composes over a persistent one as the desktop's
// painter composes it.
std::uint32_t blendPremultiplied(std::uint32_t below, std::uint32_t over);
// An opaque colour laid over an opaque pixel with a coverage as the desktop's painter
// fills an antialiased shape: the colour scaled by the coverage, then laid over, each with
// Qt's rounding.
std::uint32_t blendCoverage(std::uint32_t below, std::uint32_t colour, std::uint8_t coverage);
// The same along a row of `count` pixels.
void blendPremultipliedRow(std::uint32_t* target, const std::uint32_t* source, int count);

// Lays the stamp with its top-left pixel at (x, y), kept inside `clip` and the image.
void blendStamp(const Image& image, const Stamp& stamp, int x, int y, std::uint32_t colour, const Rect& clip);

// The stamp enlarged by a factor (or one across and one down), each pixel of the result
// taking the stamp pixel its centre falls on.
Stamp scaledStamp(const Stamp& stamp, double factor);
Stamp scaledStamp(const Stamp& stamp, double across, double down);

// A stamp from pixels packed one bit each, most significant bit first, rows padded to
// whole bytes: set bits are fully covered.
Stamp unpackBits(int width, int height, const std::uint8_t* bits);

} // namespace core

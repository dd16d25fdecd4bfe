/*
 * Mixes colours into 32-bit pixels and builds and lays coverage stamps. Two kinds of arithmetic
 * live side by side: blendStamp mixes each channel through blendPixel with a single rounding,
 * while the premultiplied functions all go through blendOver and byteMul, which round each product
 * on its own. Stamps come from packed bits or from scaling another stamp, with one coverage byte
 * per pixel, row by row.
 */
#include "stamp.h"

#include <algorithm>
#include <cmath>

namespace core {

std::uint32_t blendPixel(std::uint32_t below, std::uint32_t colour, std::uint8_t coverage)
{
    if (coverage == 255)
        return colour | 0xFF000000u;
    if (coverage == 0)
        return below;
    std::uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t from = (below >> shift) & 0xFF;
        const std::uint32_t to = (colour >> shift) & 0xFF;
        // Adding 127 before dividing rounds to nearest: 200 over 100 at coverage 64 gives (12800 +
        // 19100 + 127) / 255 = 125.
        const std::uint32_t mixed = (to * coverage + from * (255 - coverage) + 127) / 255;
        result |= mixed << shift;
    }
    return result;
}

namespace {

// Multiplies all four channels by a / 255, two at a time in 16-bit lanes. A lane reaches at most
// 65025 + 254 + 128 = 65407, so nothing carries into its neighbour. For 200 and a = 128: (25600 +
// 100 + 128) >> 8 = 100.
std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

inline void blendOver(std::uint32_t& target, std::uint32_t over)
{
    const std::uint32_t alpha = over >> 24;
    // The plain addition needs `over` premultiplied: with no channel above alpha, each sum stays
    // within 255 and cannot spill into the next channel.
    if (alpha == 255)
        target = over;
    else if (alpha != 0)
        target = over + byteMul(target, 255 - alpha);
}

} // namespace

std::uint32_t blendPremultiplied(std::uint32_t below, std::uint32_t over)
{
    blendOver(below, over);
    return below;
}

std::uint32_t blendCoverage(std::uint32_t below, std::uint32_t colour, std::uint8_t coverage)
{
    blendOver(below, byteMul(colour | 0xFF000000u, coverage));
    return below;
}

void blendPremultipliedRow(std::uint32_t* target, const std::uint32_t* source, int count)
{
    // Most of a drawn transient tile is transparent: a block of eight such pixels is
    // passed over at once (a transparent premultiplied pixel is all zero).
    constexpr int Block = 8;
    int x = 0;
    for (; x + Block <= count; x += Block) {
        std::uint32_t any = 0;
        for (int i = 0; i < Block; ++i)
            any |= source[x + i];
        // Only a shortcut: blendOver would leave these pixels unchanged too.
        if (any == 0)
            continue;
        for (int i = 0; i < Block; ++i)
            blendOver(target[x + i], source[x + i]);
    }
    for (; x < count; ++x)
        blendOver(target[x], source[x]);
}

void blendStamp(const Image& image, const Stamp& stamp, int x, int y, std::uint32_t colour, const Rect& clip)
{
    // Neither the stamp nor the row is bounds-checked below, so this clipping keeps both indices
    // in range.
    const Rect area = Rect{x, y, stamp.width, stamp.height}.intersected(clip).intersected(boundsOf(image));
    for (int row = area.top; row <= area.bottom(); ++row) {
        std::uint32_t* pixels = image.row(row);
        for (int column = area.left; column <= area.right(); ++column) {
            const std::uint8_t coverage = stamp.at(column - x, row - y);
            if (coverage != 0)
                pixels[column] = blendPixel(pixels[column], colour, coverage);
        }
    }
}

Stamp scaledStamp(const Stamp& stamp, double factor)
{
    return scaledStamp(stamp, factor, factor);
}

Stamp scaledStamp(const Stamp& stamp, double across, double down)
{
    Stamp scaled;
    // Written as a negation so that a NaN factor also returns an empty stamp.
    if (stamp.isEmpty() || !(across > 0) || !(down > 0))
        return scaled;
    scaled.width = std::max(1, static_cast<int>(std::lround(stamp.width * across)));
    scaled.height = std::max(1, static_cast<int>(std::lround(stamp.height * down)));
    scaled.alpha.resize(std::size_t(scaled.width) * std::size_t(scaled.height));
    for (int y = 0; y < scaled.height; ++y) {
        // The clamp matters when the size was rounded up: height 3 at 1.5 gives 5 rows, and the
        // last centre, 4.5 / 1.5 = 3, lies past row 2.
        const int from = std::min(stamp.height - 1, static_cast<int>((y + 0.5) / down));
        for (int x = 0; x < scaled.width; ++x) {
            const int column = std::min(stamp.width - 1, static_cast<int>((x + 0.5) / across));
            scaled.alpha[std::size_t(y) * std::size_t(scaled.width) + std::size_t(x)] = stamp.at(column, from);
        }
    }
    return scaled;
}

Stamp unpackBits(int width, int height, const std::uint8_t* bits)
{
    Stamp stamp;
    if (width <= 0 || height <= 0)
        return stamp;
    stamp.width = width;
    stamp.height = height;
    stamp.alpha.resize(std::size_t(width) * std::size_t(height));
    const int rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With width 10 a row takes 2 bytes, and x = 9 reads bit 6 of the second.
            const bool set = (bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
            stamp.alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = set ? 255 : 0;
        }
    }
    return stamp;
}

} // namespace core

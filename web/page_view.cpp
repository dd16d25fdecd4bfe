#include "page_view.h"

#include <algorithm>
#include <cstring>

namespace web {

double pageZoom(core::Size content, core::Size area)
{
    const double step = core::largestStepThatFits(content, {}, area);
    const core::Size shown = core::zoomedSize({double(content.width), double(content.height)}, step);
    if (shown.width <= area.width && shown.height <= area.height)
        return step;
    const double fit
        = core::fitZoom({double(content.width), double(content.height)}, {double(area.width), double(area.height)});
    return std::max(SmallestPageZoom, fit);
}

double drawnScale(double wanted, std::span<const double> covered)
{
    if (covered.empty())
        return wanted;
    const double smallest = *std::min_element(covered.begin(), covered.end());
    double drawn = smallest;
    for (const double scale : covered) {
        if (scale <= wanted && scale > drawn)
            drawn = scale;
    }
    return drawn;
}

core::Rect toCanvasBytes(const core::Image& image, const core::Rect& rect, std::vector<std::uint32_t>& rgba)
{
    if (image.isNull())
        return {};
    const core::Rect clipped = rect.intersected(core::boundsOf(image));
    if (clipped.isEmpty())
        return {};
    rgba.resize(std::size_t(clipped.width) * std::size_t(clipped.height));
    std::uint32_t* out = rgba.data();
    // 0xAARRGGBB words hold B, G, R, A in memory on a little-endian machine (the
    // browser's and the desktop's); the canvas takes R, G, B, A. Two pixels at a time:
    // the swap is the same for both halves of a 64-bit word.
    constexpr std::uint64_t Kept = 0xFF00FF00FF00FF00ULL;
    constexpr std::uint64_t Low = 0x000000FF000000FFULL;
    for (int y = clipped.top; y < clipped.top + clipped.height; ++y) {
        const std::uint32_t* row = image.row(y) + clipped.left;
        int x = 0;
        for (; x + 1 < clipped.width; x += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, row + x, sizeof pair);
            pair = (pair & Kept) | ((pair >> 16) & Low) | ((pair & Low) << 16);
            std::memcpy(out, &pair, sizeof pair);
            out += 2;
        }
        if (x < clipped.width) {
            const std::uint32_t argb = row[x];
            *out++ = (argb & 0xFF00FF00U) | ((argb >> 16) & 0xFFU) | ((argb & 0xFFU) << 16);
        }
    }
    return clipped;
}

} // namespace web

#include "surface.h"
#include "surface_p.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace forms {

// A dot's rows depend only on its width and on where its centre lies within a device
// pixel, so a chain of dots shares them. Where that place and the radius are whole
// 64ths of a pixel, each row's bounds come out of the same exact arithmetic at any
// whole-pixel distance from the origin (see forEachDiscSpan), so the stamp sets exactly
// the pixels the dot's own computation sets. Other places are left to that computation.
const Surface::DiscStamp* Surface::discStamp(int width, double fractionX, double fractionY) const
{
    constexpr double Sixtyfourths = 64;
    constexpr double LargestRadius = 4096;
    const double radius = width * m_dpr / 2;
    const auto exact = [](double v) { return v * Sixtyfourths == std::floor(v * Sixtyfourths); };
    if (!exact(fractionX) || !exact(fractionY) || !exact(radius) || !(radius < LargestRadius))
        return nullptr;
    for (const DiscStamp& stamp : m_caches->discStamps) {
        if (stamp.width == width && stamp.dpr == m_dpr && stamp.fractionX == fractionX && stamp.fractionY == fractionY)
            return &stamp;
    }
    if (m_caches->discStamps.size() >= MaxDiscStamps)
        m_caches->discStamps.clear();
    DiscStamp stamp{width, m_dpr, fractionX, fractionY, {}};
    const int side = static_cast<int>(LargestRadius) + 1;
    core::forEachDiscSpan(fractionX, fractionY, radius, core::Rect{-side, -side, 2 * side, 2 * side},
        [&stamp](int row, int first, int last) {
            stamp.runs.push_back({row, first, last});
        });
    m_caches->discStamps.push_back(std::move(stamp));
    return &m_caches->discStamps.back();
}

// The pixels a text sets, as the host draws it with its baseline's origin at the
// same place within a device pixel. Numbers and captions are drawn again and again at
// whole-pixel steps apart; laying each out afresh would cost more than its pixels.
// `origin` receives the device pixel of the baseline's origin.
const Surface::TextStamp& Surface::textStamp(const DrawOp& op, core::Point& origin) const
{
    const core::PointF baseline = op.a + core::PointF{0, op.font->ascent};
    const core::PointF device = baseline * m_dpr;
    origin = core::Point{static_cast<int>(std::floor(device.x)), static_cast<int>(std::floor(device.y))};
    const TextProbe probe{op.text, op.font.get(), m_dpr, device.x - origin.x, device.y - origin.y};
    auto found = m_caches->textStamps.find(probe);
    if (found != m_caches->textStamps.end())
        return found->second;
    if (m_caches->textStamps.size() >= MaxTextStamps)
        m_caches->textStamps.clear();

    const TextMask mask = textRaster().mask(*op.font, op.text, op.a, m_dpr);
    TextStamp stamp;
    stamp.offset = core::Point{mask.device.left, mask.device.top} - origin;
    stamp.size = core::Size{mask.alpha.width, mask.alpha.height};
    // A blended pixel depends on what lies beneath; such a text is drawn afresh.
    stamp.usable = true;
    for (int y = 0; y < mask.alpha.height && stamp.usable; ++y) {
        for (int x = 0; x < mask.alpha.width; ++x) {
            const int alpha = mask.alpha.at(x, y);
            if (alpha != 0 && alpha != 255) {
                stamp.usable = false;
                break;
            }
            if (alpha == 0)
                continue;
            if (!stamp.runs.empty() && stamp.runs.back().y == y && stamp.runs.back().last == x - 1)
                stamp.runs.back().last = x;
            else
                stamp.runs.push_back({y, x, x});
        }
    }
    const TextKey key{op.text, op.font, probe.dpr, probe.fractionX, probe.fractionY};
    return m_caches->textStamps.insert_or_assign(key, std::move(stamp)).first->second;
}

// Sets the pixels of the mask placed at `at` in the colour; the device pixels that changed.
core::Rect Surface::applyStamp(const core::Image& image, const TextStamp& stamp, core::Point at, std::uint32_t pixel)
{
    core::SpanWriter writer(image, pixel);
    writeStamp(writer, core::boundsOf(image), stamp, at);
    return writer.changedPixels();
}

void Surface::writeStamp(core::SpanWriter& writer, const core::Rect& bounds, const TextStamp& stamp, core::Point at)
{
    for (const TextStamp::Run& run : stamp.runs) {
        const int y = at.y + run.y;
        const int first = std::max(bounds.left, at.x + run.first);
        const int last = std::min(bounds.right(), at.x + run.last);
        if (y >= bounds.top && y <= bounds.bottom() && first <= last)
            writer.write(y, first, last);
    }
}

std::size_t Surface::TextKeyHash::operator()(const TextProbe& probe) const
{
    std::size_t seed = textHash(probe.text);
    hashInto(seed, probe.font->key);
    hashInto(seed, probe.dpr);
    hashInto(seed, probe.fractionX);
    hashInto(seed, probe.fractionY);
    return seed;
}

} // namespace forms

#include "floodfill.h"

#include "surface.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace forms {

namespace {

struct Seed {
    int x;
    int y;
};

} // namespace

namespace {

// The scanline fill proper, for one kind of fill: a border fill takes every pixel but the
// border colour, a surface fill only that colour. `done` marks the pixels filled, one
// byte a pixel, all clear on entry; the box it marked is cleared on return.
template <bool Surface>
long long fillFrom(QImage& image, int x, int y, QRgb match, QRgb paint, std::vector<unsigned char>& done, QRect* bounds)
{
    const int w = image.width();
    const int h = image.height();
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto row = [&](int py) { return reinterpret_cast<QRgb*>(bits + py * bytesPerLine); };
    const auto marks = [&](int py) { return done.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(w); };
    const auto inside = [match](QRgb pixel) { return Surface ? pixel == match : pixel != match; };

    long long painted = 0;
    int minX = x;
    int maxX = x;
    int minY = y;
    int maxY = y;
    std::vector<Seed> stack{{x, y}};
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        QRgb* const line = row(s.y);
        unsigned char* const mark = marks(s.y);
        if (mark[s.x] || !inside(line[s.x]))
            continue;
        int left = s.x;
        while (left > 0 && !mark[left - 1] && inside(line[left - 1]))
            --left;
        int right = s.x;
        while (right + 1 < w && !mark[right + 1] && inside(line[right + 1]))
            ++right;
        std::fill(line + left, line + right + 1, paint);
        std::fill(mark + left, mark + right + 1, 1);
        painted += right - left + 1;
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);

        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* const next = row(ny);
            const unsigned char* const nextMark = marks(ny);
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool open = !nextMark[px] && inside(next[px]);
                if (open && !inRun)
                    stack.push_back({px, ny});
                inRun = open;
            }
        }
    }
    for (int py = minY; py <= maxY; ++py)
        std::fill(marks(py) + minX, marks(py) + maxX + 1, 0);
    if (bounds && painted > 0)
        *bounds = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
    return painted;
}

} // namespace

long long floodFill(QImage& image, int x, int y, Colour colour, int fillType, Colour fillColour, QRect* bounds)
{
    if (bounds)
        *bounds = QRect();
    const int w = image.width();
    const int h = image.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);

    const QRgb match = toQRgb(colour);
    const QRgb paint = toQRgb(fillColour);
    const QRgb seed = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    if ((fillType == FloodFillSurface) != (seed == match))
        return 0;

    // The marks of pixels already filled, kept between fills: a fill clears the box it
    // marked, so the next one starts clean without clearing a whole image's worth.
    static thread_local std::vector<unsigned char> done;
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (done.size() < cells)
        done.assign(cells, 0);
    return fillType == FloodFillSurface ? fillFrom<true>(image, x, y, match, paint, done, bounds)
                                        : fillFrom<false>(image, x, y, match, paint, done, bounds);
}

bool ExtFloodFill(HDC dc, int x, int y, Colour colour, int fillType)
{
    return dc.surface && dc.surface->floodFill(x, y, colour, fillType);
}

} // namespace forms

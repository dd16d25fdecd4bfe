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
    // One detach up front, then plain pointers: the fill touches every pixel of its area.
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto row = [&](int py) { return reinterpret_cast<QRgb*>(bits + py * bytesPerLine); };
    const auto pixelAt = [&](int px, int py) { return row(py)[px]; };
    // Border fill: everything but the border colour; surface fill: only that colour.
    const auto inside = [&](int px, int py) {
        const bool isColour = pixelAt(px, py) == match;
        return fillType == FloodFillSurface ? isColour : !isColour;
    };
    if (!inside(x, y))
        return 0;

    // The marks of pixels already filled, kept between fills: a fill clears the rows it
    // marked, so the next one starts clean without clearing a whole image's worth.
    static thread_local std::vector<unsigned char> done;
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (done.size() < cells)
        done.assign(cells, 0);
    const auto open = [&](int px, int py) { return !done[static_cast<std::size_t>(py) * w + px] && inside(px, py); };

    long long painted = 0;
    int minX = x;
    int maxX = x;
    int minY = y;
    int maxY = y;
    std::vector<Seed> stack{{x, y}};
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        if (!open(s.x, s.y))
            continue;
        int left = s.x;
        while (left > 0 && open(left - 1, s.y))
            --left;
        int right = s.x;
        while (right + 1 < w && open(right + 1, s.y))
            ++right;

        QRgb* line = row(s.y);
        for (int px = left; px <= right; ++px) {
            line[px] = paint;
            done[static_cast<std::size_t>(s.y) * w + px] = 1;
        }
        painted += right - left + 1;
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);

        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun)
                    stack.push_back({px, ny});
                inRun = o;
            }
        }
    }
    std::fill(done.begin() + static_cast<std::ptrdiff_t>(minY) * w,
        done.begin() + static_cast<std::ptrdiff_t>(maxY + 1) * w, 0);
    if (bounds && painted > 0)
        *bounds = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
    return painted;
}

bool ExtFloodFill(HDC dc, int x, int y, Colour colour, int fillType)
{
    return dc.surface && dc.surface->floodFill(x, y, colour, fillType);
}

} // namespace forms

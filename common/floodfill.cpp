#include "floodfill.h"

#include "surface.h"

#include <QImage>

#include <algorithm>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// On an opaque image every pixel has alpha 255, so a pixel the fill has painted is
// marked by alpha 0 until the fill ends: the fill needs no marks of its own, and at the
// end the painted box gets its alpha back in one pass.
constexpr QRgb Alpha = 0xFF000000;

// Whether a pixel of an opaque image is still to be painted: of the colour a surface fill
// takes, or for a border fill neither the border's colour nor marked. A marked pixel
// never equals `match`, whose alpha is 255.
template <bool Surface> bool openPixel(QRgb pixel, QRgb match)
{
    return Surface ? pixel == match : pixel != match && (pixel & Alpha);
}

// The first x from `from` before `to` whose pixel is open (Open) or not (!Open), else
// `to`; four pixels at a time where it can.
template <bool Surface, bool Open> int scan(const QRgb* line, int from, int to, QRgb match)
{
    int x = from;
#ifdef __SSE2__
    const __m128i matches = _mm_set1_epi32(static_cast<int>(match));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(Alpha));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= to; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
        const __m128i equal = _mm_cmpeq_epi32(pixels, matches);
        // Lanes of open pixels set.
        const __m128i open = Surface
            ? equal
            : _mm_andnot_si128(
                _mm_or_si128(equal, _mm_cmpeq_epi32(_mm_and_si128(pixels, alpha), zero)), _mm_set1_epi32(-1));
        const int lanes = _mm_movemask_ps(_mm_castsi128_ps(open));
        const int wanted = Open ? lanes : ~lanes & 0xF;
        if (wanted != 0)
            return x + __builtin_ctz(static_cast<unsigned>(wanted));
    }
#endif
    for (; x < to; ++x) {
        if (openPixel<Surface>(line[x], match) == Open)
            return x;
    }
    return to;
}

template <bool Surface> long long fillOpaque(QImage& image, int x, int y, QRgb match, QRgb paint, QRect* bounds)
{
    const int w = image.width();
    const int h = image.height();
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto row = [&](int py) { return reinterpret_cast<QRgb*>(bits + py * bytesPerLine); };
    const QRgb marked = paint & ~Alpha;

    long long painted = 0;
    int minX = x;
    int maxX = x;
    int minY = y;
    int maxY = y;
    static thread_local std::vector<Seed> stack;
    stack.clear();
    stack.push_back({x, y});
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        QRgb* const line = row(s.y);
        if (!openPixel<Surface>(line[s.x], match))
            continue;
        int left = s.x;
        while (left > 0 && openPixel<Surface>(line[left - 1], match))
            --left;
        const int end = scan<Surface, false>(line, s.x + 1, w, match);
        std::fill(line + left, line + end, marked);
        painted += end - left;
        minX = std::min(minX, left);
        maxX = std::max(maxX, end - 1);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);

        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* const next = row(ny);
            for (int px = left;;) {
                px = scan<Surface, true>(next, px, end, match);
                if (px == end)
                    break;
                stack.push_back({px, ny});
                px = scan<Surface, false>(next, px + 1, end, match);
            }
        }
    }
    for (int py = minY; py <= maxY; ++py) {
        QRgb* const line = row(py);
        for (int px = minX; px <= maxX; ++px)
            line[px] |= Alpha;
    }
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

    if (image.format() == QImage::Format_RGB32)
        return fillType == FloodFillSurface ? fillOpaque<true>(image, x, y, match, paint, bounds)
                                            : fillOpaque<false>(image, x, y, match, paint, bounds);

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

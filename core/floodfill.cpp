#include "floodfill.h"

#include <algorithm>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace core {

namespace {

struct Seed {
    int x;
    int y;
};

// The box of the pixels a fill painted, grown run by run.
struct Box {
    int minX;
    int maxX;
    int minY;
    int maxY;

    void add(int left, int right, int y)
    {
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    Rect rect() const { return {minX, minY, maxX - minX + 1, maxY - minY + 1}; }
};

// The scanline fill proper, for one kind of fill: a border fill takes every pixel but the
// border colour, a surface fill only that colour. `done` marks the pixels filled, one
// byte a pixel, all clear on entry; the box it marked is cleared on return.
template <bool Surface>
long long fillFrom(const Image& image, int x, int y, std::uint32_t match, std::uint32_t paint,
    std::vector<unsigned char>& done, Rect* bounds)
{
    // Pixels are unsigned ints, which may alias the view's ints: the view is read once.
    std::uint32_t* const bits = image.bits;
    const std::ptrdiff_t stride = image.stride;
    const int w = image.width;
    const int h = image.height;
    const auto row = [bits, stride](int py) { return bits + py * stride; };
    const auto marks = [&](int py) { return done.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(w); };
    const auto inside = [match](std::uint32_t pixel) { return Surface ? pixel == match : pixel != match; };

    long long painted = 0;
    Box box{x, x, y, y};
    std::vector<Seed> stack{{x, y}};
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        std::uint32_t* const line = row(s.y);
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
        box.add(left, right, s.y);

        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const std::uint32_t* const next = row(ny);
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
    for (int py = box.minY; py <= box.maxY; ++py)
        std::fill(marks(py) + box.minX, marks(py) + box.maxX + 1, 0);
    if (bounds && painted > 0)
        *bounds = box.rect();
    return painted;
}

// On an opaque image every pixel has alpha 255, so a pixel the fill has painted is
// marked by alpha 0 until the fill ends: the fill needs no marks of its own, and at the
// end the painted box gets its alpha back in one pass.
constexpr std::uint32_t AlphaBits = 0xFF000000;

// Whether a pixel of an opaque image is still to be painted: of the colour a surface fill
// takes, or for a border fill neither the border's colour nor marked. A marked pixel
// never equals `match`, whose alpha is 255.
template <bool Surface> bool openPixel(std::uint32_t pixel, std::uint32_t match)
{
    return Surface ? pixel == match : pixel != match && (pixel & AlphaBits);
}

// The first x from `from` before `to` whose pixel is open (Open) or not (!Open), else
// `to`; four pixels at a time where it can.
template <bool Surface, bool Open> int scan(const std::uint32_t* line, int from, int to, std::uint32_t match)
{
    int x = from;
#ifdef __SSE2__
    const __m128i matches = _mm_set1_epi32(static_cast<int>(match));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(AlphaBits));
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

template <bool Surface>
long long fillOpaque(const Image& image, int x, int y, std::uint32_t match, std::uint32_t paint, Rect* bounds)
{
    // Pixels are unsigned ints, which may alias the view's ints: the view is read once.
    std::uint32_t* const bits = image.bits;
    const std::ptrdiff_t stride = image.stride;
    const int w = image.width;
    const int h = image.height;
    const auto row = [bits, stride](int py) { return bits + py * stride; };
    const std::uint32_t marked = paint & ~AlphaBits;

    long long painted = 0;
    Box box{x, x, y, y};
    static thread_local std::vector<Seed> stack;
    stack.clear();
    stack.push_back({x, y});
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        std::uint32_t* const line = row(s.y);
        if (!openPixel<Surface>(line[s.x], match))
            continue;
        int left = s.x;
        while (left > 0 && openPixel<Surface>(line[left - 1], match))
            --left;
        const int end = scan<Surface, false>(line, s.x + 1, w, match);
        std::fill(line + left, line + end, marked);
        painted += end - left;
        box.add(left, end - 1, s.y);

        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const std::uint32_t* const next = row(ny);
            for (int px = left;;) {
                px = scan<Surface, true>(next, px, end, match);
                if (px == end)
                    break;
                stack.push_back({px, ny});
                px = scan<Surface, false>(next, px + 1, end, match);
            }
        }
    }
    for (int py = box.minY; py <= box.maxY; ++py) {
        std::uint32_t* const line = row(py);
        for (int px = box.minX; px <= box.maxX; ++px)
            line[px] |= AlphaBits;
    }
    if (bounds && painted > 0)
        *bounds = box.rect();
    return painted;
}

} // namespace

long long floodFill(const Image& image, int x, int y, std::uint32_t match, std::uint32_t paint, FillKind kind,
    Alpha alpha, Rect* bounds)
{
    if (bounds)
        *bounds = Rect{};
    if (image.isNull() || !image.contains(x, y))
        return 0;
    const bool surface = kind == FillKind::Surface;
    if (surface != (image.pixel(x, y) == match))
        return 0;

    // A marked pixel has alpha 0, so it can be told from an opaque `match` only.
    if (alpha == Alpha::Opaque && (match & AlphaBits) == AlphaBits)
        return surface ? fillOpaque<true>(image, x, y, match, paint, bounds)
                       : fillOpaque<false>(image, x, y, match, paint, bounds);

    // The marks of pixels already filled, kept between fills: a fill clears the box it
    // marked, so the next one starts clean without clearing a whole image's worth.
    static thread_local std::vector<unsigned char> done;
    const std::size_t cells = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (done.size() < cells)
        done.assign(cells, 0);
    return surface ? fillFrom<true>(image, x, y, match, paint, done, bounds)
                   : fillFrom<false>(image, x, y, match, paint, done, bounds);
}

} // namespace core

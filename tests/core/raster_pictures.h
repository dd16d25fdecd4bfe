#pragma once

// Small pictures of core's lines and figures, each kept as the digest of the pixels
// QPainter gives for it on the desktop: the Qt-linked test holds the painter to the
// digests, core's own tests (natively and, built by emscripten, under node) hold core to
// them, so that the page draws what the desktop draws.

#include "image.h"
#include "raster.h"

#include <cstdint>
#include <ostream>

namespace raster_pictures {

constexpr int Width = 120;
constexpr int Height = 90;
constexpr std::uint32_t Background = 0xFF000000;
constexpr std::uint32_t Ink = 0xFFFFFFFF;
constexpr std::uint32_t Fill = 0xFF808080;

enum class Kind { Line, Ellipse, Rectangle };

struct Picture {
    const char* name;
    Kind kind;
    // A line's ends, or a figure's box: left, top, width, height (logical pixels).
    double a;
    double b;
    double c;
    double d;
    // A line's width in logical pixels; a figure's pen is one wide when it is bordered.
    int width;
    bool filled;
    bool bordered;
    core::Scaling scaling;
    std::uint64_t digest;
};

inline void PrintTo(const Picture& p, std::ostream* os)
{
    *os << p.name;
}

// Pen and box as the forms layer places them: an odd-width line centred on a pixel's
// middle, a bordered figure's ellipse or rectangle half a pixel inside its box.
inline double lineOffset(const Picture& p)
{
    return p.width % 2 == 1 ? 0.5 : 0.0;
}

inline double figureInset(const Picture& p)
{
    return p.bordered ? 0.5 : 0.0;
}

inline void drawWithCore(const core::Image& image, const Picture& p)
{
    const core::Rect all = core::boundsOf(image);
    if (p.kind == Kind::Line) {
        const double o = lineOffset(p);
        core::strokeRoundLine(image, all, {p.a + o, p.b + o}, {p.c + o, p.d + o}, p.width, p.scaling, Ink);
        return;
    }
    const double i = figureInset(p);
    const core::FigurePaint paint{p.filled, Fill, p.bordered, Ink};
    if (p.kind == Kind::Ellipse)
        core::drawEllipseF(image, all, {p.a + i, p.b + i, p.c - 2 * i, p.d - 2 * i}, p.scaling, paint);
    else
        core::drawRectangleF(image, all, {p.a + i, p.b + i, p.c - 2 * i, p.d - 2 * i}, p.scaling, paint);
}

// FNV-1a over the pixels' colours, row by row, without their alpha.
inline std::uint64_t digestOf(const core::Image& image)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t colour = image.pixel(x, y) & 0xFFFFFF;
            for (int k = 0; k < 3; ++k) {
                hash ^= (colour >> (8 * k)) & 0xFF;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

// clang-format off
inline const Picture Pictures[] = {
    {"LineW1", Kind::Line, 3.25, 4.5, 101.75, 61.25, 1, false, false, {1, 0, 0}, 0x9df2500960617ca1ull},
    {"LineW2", Kind::Line, 3.25, 4.5, 101.75, 61.25, 2, false, false, {1, 0, 0}, 0xb5d8870d3d39b10bull},
    {"LineW3", Kind::Line, 3.25, 4.5, 101.75, 61.25, 3, false, false, {1, 0, 0}, 0x2ca27bc31c6bd98full},
    {"LineW1At125", Kind::Line, 2.2, 50.6, 80.4, 3.1, 1, false, false, {1.25, 0, 0}, 0x6a4d5cb45794d2cfull},
    {"LineW2At150", Kind::Line, 2.2, 50.6, 70.4, 3.1, 2, false, false, {1.5, 0, 0}, 0xb3885dd17f9adfb2ull},
    {"LineW3At175", Kind::Line, 10.1, 2.7, 14.9, 45.3, 3, false, false, {1.75, 0, 0}, 0xf8d8de8828fa1351ull},
    {"LineW2At189", Kind::Line, 4.0 / 15, 11.0 / 15, 577.0 / 15, 341.0 / 15, 2, false, false, {1.89, 7, 3}, 0x726202375706bf3bull},
    {"LineW3At250", Kind::Line, -10, 5, 60, 30, 3, false, false, {2.5, 0, 0}, 0x9ea240c31b334d09ull},
    {"LineW1At300", Kind::Line, 30, -5, 5, 40, 1, false, false, {3, 0, 0}, 0xd2297e672e018a4bull},
    {"MarkerAt100", Kind::Ellipse, 52.5, 40.25, 8, 8, 0, true, true, {1, 0, 0}, 0x5905946067420887ull},
    {"MarkerAt189", Kind::Ellipse, 23.3, 17.6, 8, 8, 0, true, true, {1.89, 3.5, 1.25}, 0xce1ae33fa92d2324ull},
    {"MarkerAt300", Kind::Ellipse, 10, 9, 8, 8, 0, true, true, {3, 0, 0}, 0x40a5016e69fec525ull},
    {"OvalAt100OnWholePixels", Kind::Ellipse, 10, 8, 61, 40, 0, true, false, {1, 0, 0}, 0x13840f32c90beae5ull},
    {"OvalBorderAt150", Kind::Ellipse, 6.4, 5.2, 61, 40, 0, false, true, {1.5, 0, 0}, 0x65980e6ccfc3f794ull},
    {"RectangleAt100", Kind::Rectangle, 10.5, 8.25, 61, 40, 0, true, true, {1, 0, 0}, 0xbf39809f656f3e65ull},
    {"RectangleAt250", Kind::Rectangle, 4.2, 3.6, 30, 20, 0, true, true, {2.5, 0, 0}, 0xc2fd389742e8eaffull},
    {"SquareAt175", Kind::Rectangle, 6, 6, 24, 24, 0, false, true, {1.75, 0, 0}, 0xde4874d2394a8157ull},
};
// clang-format on

} // namespace raster_pictures

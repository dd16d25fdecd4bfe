#pragma once

#include "image.h"
#include "raster.h"

#include <cstdint>

namespace core {

enum class FillKind {
    Border, // fill up to pixels of the given colour
    Surface, // fill the area that has the given colour
};

// Whether every pixel of an image has alpha 255 (an opaque picture, as Qt's RGB32 keeps
// it), which lets a fill mark what it painted in the pixels themselves.
enum class Alpha {
    Opaque,
    Any,
};

// The border flood fill: paints the 4-connected area around (x, y) with `paint`, the
// area being every pixel up to the `match` colour (Border) or every pixel of it
// (Surface). Nothing when the seed lies outside the image or is not of the area.
// Returns the number of pixels painted; `bounds`, when given, receives their bounding
// rectangle, empty when none was painted.
long long floodFill(const Image& image, int x, int y, std::uint32_t match, std::uint32_t paint, FillKind kind,
    Alpha alpha, Rect* bounds = nullptr);

} // namespace core

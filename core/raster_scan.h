#pragma once

#include "raster.h"

#include <cstdint>
#include <vector>

namespace core {

// A point in 26.6 fixed point: 64 units a pixel.
struct FixedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

// The 26.6 value nearest to a coordinate, halves away from zero.
std::int64_t toFixed26Dot6(double value);

// Fills closed polygons (each a list of 26.6 corners, the last joined to the first) with
// the non-zero winding rule, as Qt's aliased scan converter does: a pixel is set when the
// centre of its row, crossed by the polygon's edges stepped down the rows in 16.16 fixed
// point, lies inside at the pixel's centre. Edges beyond the clip's left and right sides
// stand on those sides, so that what lies outside still counts for the winding.
// Only pixels inside `clip` (which must lie inside the image) are set.
void fillFixedPolygons(
    const Image& image, const Rect& clip, const std::vector<std::vector<FixedPoint>>& polygons, std::uint32_t colour);

} // namespace core

#pragma once

#include "raster.h"

#include <vector>

namespace core {

// The outline of a line `width` wide with round caps, as Qt's path stroker makes it: the
// two sides offset by half the width, each cap two cubic quarter-circles, the cubics cut
// into straight pieces until they stray less than `flatness` (in the outline's units)
// from them. The points run round the outline once, the last one closing it onto the
// first. Empty when the ends coincide: such a stroke has no outline.
std::vector<PointF> roundLineOutline(PointF from, PointF to, double width, double flatness);

// The outline of a closed path of cubics, `width` wide, as Qt's path stroker makes it for
// a pen with bevel joins: each side's cubics offset by half the width (split where an
// offset strays more than `curveThreshold` from the true one), consecutive offset
// curves that do not meet joined by a bevel, and flattened within `flatness`. `path`
// is the start point and then three points a cubic. Two closed outlines, the outer
// and the inner side, to be filled with the winding rule.
std::vector<std::vector<PointF>> closedCubicsOutline(
    const std::vector<PointF>& path, double width, double curveThreshold, double flatness);

// The outline of a closed polygon, `width` wide, as Qt's path stroker makes it for a pen
// with bevel joins: each side offset by half the width, the corners bevelled outside
// and drawn through the corner itself inside. `corners` need not repeat the first
// point at the end. Two closed outlines, to be filled with the winding rule.
std::vector<std::vector<PointF>> closedPolygonOutline(const std::vector<PointF>& corners, double width);

// Appends the straight pieces of a cubic from `start` (not itself appended) through the
// control points to `end`, split in halves until each piece is flat within `flatness`,
// nine halvings at most, as Qt flattens a curve for the aliased fill.
void appendFlattenedCubic(
    std::vector<PointF>& points, PointF start, PointF control1, PointF control2, PointF end, double flatness);

} // namespace core

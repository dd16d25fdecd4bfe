#pragma once

#include "geometry.h"
#include "image.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace core {

inline Rect boundsOf(const Image& image)
{
    return {0, 0, image.width, image.height};
}

using PixelVisitor = std::function<void(int x, int y)>;

// The pixels of a one-pixel line between pixel positions, both ends included, as Qt's
// aliased QPainter::drawLine with a one-pixel pen gives them on a device of the clip's
// size: the line is first cut to a box a little beyond the clip in floating point,
// then stepped in 16.16 fixed point along its major axis, so a line that leaves the clip
// steps as Qt's does and not as the uncut line would. Only pixels inside `clip` are
// visited, each once, in stepping order.
void stepLine(Point from, Point to, const Rect& clip, const PixelVisitor& visit);
void drawLine(const Image& image, Point from, Point to, std::uint32_t colour);

// The same between device positions anywhere, as Qt's cosmetic stroker steps a line of
// one device pixel: ends that coincide set the pixel they round to.
void stepLineF(PointF from, PointF to, const Rect& clip, const PixelVisitor& visit);

// How a painter maps its logical pixels to device pixels: the same scale both ways,
// then a shift.
struct Scaling {
    double scale = 1;
    double dx = 0;
    double dy = 0;

    PointF map(PointF p) const { return {scale * p.x + dx, scale * p.y + dy}; }
};

// A line `width` logical pixels wide with round caps between two logical points, aliased
// and in its colour whatever lies beneath, the pixels of QPainter::drawLine with
// QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) under `scaling`. Where
// the width maps to at most one device pixel, that is the cosmetic stroker's line
// (stepped as on the whole image, then clipped);
// wider, the path stroker's outline filled as the aliased rasteriser fills it. Only
// pixels inside `clip` (device pixels, cut to the image) are set.
void strokeRoundLine(const Image& image, const Rect& clip, PointF from, PointF to, double width, const Scaling& scaling,
    std::uint32_t colour);

// How a figure is painted: its inside with a solid brush, its border with a solid pen
// one logical pixel wide (QPen(colour, 1)); either may be left out.
struct FigurePaint {
    bool filled = false;
    std::uint32_t fillColour = 0;
    bool outlined = false;
    std::uint32_t borderColour = 0;
};

// The pixels of QPainter::drawEllipse(QRectF) under `scaling`, aliased: the ellipse in
// the box as four cubics, filled as the aliased rasteriser fills their flattened
// outline, its border the cosmetic stroker's where the pen maps to at most a device
// pixel, else the path stroker's outline of the offset cubics. Cut to `clip`.
void drawEllipseF(
    const Image& image, const Rect& clip, const RectF& box, const Scaling& scaling, const FigurePaint& paint);

// The pixels of QPainter::drawRect(QRectF) under `scaling`, aliased: the inside filled
// as the rasteriser fills a wide horizontal line through the box's middle, the border
// the cosmetic stroker's where the pen maps to at most a device pixel, else the path
// stroker's outline with bevelled corners. Cut to `clip`.
void drawRectangleF(
    const Image& image, const Rect& clip, const RectF& box, const Scaling& scaling, const FigurePaint& paint);

// The pixels of QPainter::fillRect(QRectF, colour) under `scaling`, aliased: each side
// of the mapped rectangle rounded to the nearest pixel boundary. Cut to `clip`.
void fillRectF(const Image& image, const Rect& clip, const RectF& box, const Scaling& scaling, std::uint32_t colour);

void fillRect(const Image& image, const Rect& rect, std::uint32_t colour);

// Fills a polygon, non-zero winding, sampling each pixel at its centre (pixel (x, y)
// covers x..x+1, y..y+1), as Qt's aliased fill does: a centre on an edge is inside on
// the polygon's right and bottom, outside on its left and top.
void fillPolygon(const Image& image, const std::vector<PointF>& polygon, std::uint32_t colour);

// A line `width` pixels wide with square ends between two points, as a wide aliased pen
// strokes it.
void drawWideLine(const Image& image, PointF from, PointF to, double width, std::uint32_t colour);

// The outline of an ellipse around a centre, as a polygon fine enough that no two
// neighbours are more than about a pixel apart; with `span` below a full turn, only the
// arc from `start` (radians, counter-clockwise with y down as on screen) through `span`.
std::vector<PointF> ellipsePoints(PointF centre, double rx, double ry, double start = 0, double span = 0);

// An ellipse filled, or its outline drawn `width` pixels wide.
void fillEllipse(const Image& image, PointF centre, double rx, double ry, std::uint32_t colour);
void strokeEllipse(const Image& image, PointF centre, double rx, double ry, double width, std::uint32_t colour);

} // namespace core

#pragma once

#include "geometry.h"
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace core {

inline bool isFinite(PointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool clipSegment(PointF& a, PointF& b, const RectF& r);

// Floor and ceiling of coordinates that fit an int, without the library call the
// baseline instruction set needs for them: dots and lines take several per row.
inline int floorInt(double v)
{
    const int i = static_cast<int>(v);
    return i - (v < i ? 1 : 0);
}

inline int ceilInt(double v)
{
    const int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

// The rows of pixels whose centres lie inside a circle, as span(row, first, last)
// within `clip`.
template <typename Span> void forEachDiscSpan(double cx, double cy, double r, const Rect& clip, Span span)
{
    const int top = std::max(clip.top, floorInt(cy - r));
    const int bottom = std::min(clip.bottom(), ceilInt(cy + r));
    for (int j = top; j <= bottom; ++j) {
        const double dy = j + 0.5 - cy;
        const double chord = r * r - dy * dy;
        if (chord < 0)
            continue;
        const double half = std::sqrt(chord);
        const int first = std::max(clip.left, ceilInt(cx - half - 0.5));
        const int last = std::min(clip.right(), floorInt(cx + half - 0.5));
        if (first <= last)
            span(j, first, last);
    }
}

// A line along an axis, with its round ends: the pixels whose centres lie within `r` of
// the segment from a to b, as Qt's aliased round-cap pen strokes it at a whole scale,
// within 0 to maxX and maxY: span(row, first, last) for each row of it,
// column(top, bottom, first, last) for the body of a vertical one.
template <typename Span, typename Column>
void forEachAxisLineRun(PointF a, PointF b, double r, int maxX, int maxY, Span spanOut, Column columnOut)
{
    const bool horizontal = a.y == b.y;
    // The stroke runs from low to high along its axis and is centred on `across`.
    const double low = horizontal ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const double high = horizontal ? std::max(a.x, b.x) : std::max(a.y, b.y);
    const double across = horizontal ? a.y : a.x;
    const auto span = [&](int row, double left, double right) {
        const int first = std::max(0, ceilInt(left - 0.5));
        const int last = std::min(maxX, floorInt(right - 0.5));
        if (first <= last)
            spanOut(row, first, last);
    };
    if (horizontal) {
        const int top = std::max(0, floorInt(across - r));
        const int bottom = std::min(maxY, ceilInt(across + r));
        for (int j = top; j <= bottom; ++j) {
            const double dy = std::abs(j + 0.5 - across);
            if (dy > r)
                continue;
            const double half = dy == 0 ? r : std::sqrt(r * r - dy * dy);
            span(j, low - half, high + half);
        }
        return;
    }
    // A vertical line: the rows whose centres lie between its ends have the full span,
    // the rows above and below them the narrowing spans of the round ends.
    const int top = std::max(0, floorInt(low - r));
    const int bottom = std::min(maxY, ceilInt(high + r));
    const int innerTop = std::max(top, ceilInt(low - 0.5));
    const int innerBottom = std::min(bottom, floorInt(high - 0.5));
    const auto end = [&](int j) {
        const double yc = j + 0.5;
        const double dy = yc < low ? low - yc : yc - high;
        if (dy <= r) {
            const double half = std::sqrt(r * r - dy * dy);
            span(j, across - half, across + half);
        }
    };
    for (int j = top; j <= bottom && j < innerTop; ++j)
        end(j);
    const int first = std::max(0, ceilInt(across - r - 0.5));
    const int last = std::min(maxX, floorInt(across + r - 0.5));
    if (first <= last && innerTop <= innerBottom)
        columnOut(innerTop, innerBottom, first, last);
    for (int j = std::max(top, innerBottom + 1); j <= bottom; ++j)
        end(j);
}

// Writes spans of rows in one colour into an image, noting the pixels written and the
// box of those that changed. A span is read before it is written: a figure drawn again
// over itself changes nothing, and its rows are left clean.
class SpanWriter {
public:
    // Writes only within `clip` and the image.
    SpanWriter(const Image& image, std::uint32_t value, const Rect& clip)
        : m_image(image)
        , m_value(value)
        , m_clip(clip.intersected(boundsOf(image)))
    {}
    SpanWriter(const Image& image, std::uint32_t value)
        : m_image(image)
        , m_value(value)
        , m_clip(boundsOf(image))
    {}

    void write(int row, int first, int last)
    {
        if (row < m_clip.top || row > m_clip.bottom())
            return;
        first = std::max(first, m_clip.left);
        last = std::min(last, m_clip.right());
        if (first > last)
            return;
        int changedFirst = first;
        int changedLast = last;
        if (writeRow(m_image.row(row), m_value, changedFirst, changedLast))
            m_changed.note(changedFirst, changedLast, row, row);
        m_written.note(first, last, row, row);
    }

    // The same span on each row from top to bottom, as the body of a vertical line: the
    // rows from the first to the last that differ are a walk down the rows, a store or
    // two on each.
    void writeColumn(int top, int bottom, int first, int last)
    {
        top = std::max(top, m_clip.top);
        bottom = std::min(bottom, m_clip.bottom());
        first = std::max(first, m_clip.left);
        last = std::min(last, m_clip.right());
        if (top > bottom || first > last)
            return;
        m_written.note(first, last, top, bottom);
        // Kept in locals: the image's pixels could alias the members.
        const std::uint32_t value = m_value;
        const std::ptrdiff_t stride = m_image.stride;
        const int count = last - first + 1;
        std::uint32_t* const start = m_image.bits + first;
        const auto pixelsOf = [&](int row) { return start + row * stride; };
        const auto differs = [&](int row) {
            const std::uint32_t* pixels = pixelsOf(row);
            std::uint32_t difference = 0;
            for (int x = 0; x < count; ++x)
                difference |= pixels[x] ^ value;
            return difference != 0;
        };
        while (top <= bottom && !differs(top))
            ++top;
        if (top > bottom)
            return;
        while (!differs(bottom))
            --bottom;
        std::uint32_t* pixels = pixelsOf(top);
        for (int row = top; row <= bottom; ++row, pixels += stride) {
            for (int x = 0; x < count; ++x)
                pixels[x] = value;
        }
        m_changed.note(first, last, top, bottom);
    }

    // Empty when nothing was written, or nothing changed.
    Rect written() const { return m_written.rect(); }
    Rect changedPixels() const { return m_changed.rect(); }

private:
    struct Box {
        int left = std::numeric_limits<int>::max();
        int right = std::numeric_limits<int>::min();
        int top = std::numeric_limits<int>::max();
        int bottom = std::numeric_limits<int>::min();
        void note(int first, int last, int rowTop, int rowBottom)
        {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, rowTop);
            bottom = std::max(bottom, rowBottom);
        }
        Rect rect() const { return left <= right ? Rect{left, top, right - left + 1, bottom - top + 1} : Rect{}; }
    };

    // Writes the span from first to last; whether a pixel changed, with first and last
    // narrowed to those that did.
    static bool writeRow(std::uint32_t* line, std::uint32_t value, int& first, int& last)
    {
        while (first <= last && line[first] == value)
            ++first;
        if (first > last)
            return false;
        while (line[last] == value)
            --last;
        for (int x = first; x <= last; ++x)
            line[x] = value;
        return true;
    }

    Image m_image;
    std::uint32_t m_value;
    Rect m_clip;
    Box m_written;
    Box m_changed;
};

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

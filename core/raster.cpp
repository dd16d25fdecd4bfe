#include "raster.h"

#include "raster_cosmetic.h"
#include "raster_scan.h"
#include "raster_stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace core {

namespace {

// 26.6 fixed point, truncated as Qt converts.
int toF26Dot6(double value)
{
    return static_cast<int>(value * 64);
}

// Halves away from zero, as Qt rounds.
int roundHalfAway(double value)
{
    return static_cast<int>(value + std::copysign(0.5, value));
}

int fixedDivide(int numerator, int denominator)
{
    return static_cast<int>(static_cast<long long>(numerator) * (1 << 16) / denominator);
}

// Cuts the line to the box in floating point; false when nothing of it is left.
bool cutLine(double& x1, double& y1, double& x2, double& y2, double xmin, double xmax, double ymin, double ymax)
{
    if (x1 < xmin) {
        if (x2 <= xmin)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return true;
}

// The ellipse in a box as Qt builds it: the point at three o'clock, then four cubics
// clockwise on screen through six, nine and twelve o'clock back to it.
std::vector<PointF> ellipseCubics(PointF topLeft, double w, double h)
{
    constexpr double Kappa = 0.5522847498;
    const double x = topLeft.x;
    const double y = topLeft.y;
    const double w2 = w / 2;
    const double w2k = w2 * Kappa;
    const double h2 = h / 2;
    const double h2k = h2 * Kappa;
    return {{x + w, y + h2}, {x + w, y + h2 + h2k}, {x + w2 + w2k, y + h}, {x + w2, y + h}, {x + w2 - w2k, y + h},
        {x, y + h2 + h2k}, {x, y + h2}, {x, y + h2 - h2k}, {x + w2 - w2k, y}, {x + w2, y}, {x + w2 + w2k, y},
        {x + w, y + h2 - h2k}, {x + w, y + h2}};
}

// How far the path stroker lets an offset curve stray from the true offset, in logical
// pixels whatever the scale: so the painter strokes a curve.
constexpr double StrokerCurveThreshold = 0.25;

std::vector<FixedPoint> toDevice(const std::vector<PointF>& points, const Scaling& scaling)
{
    std::vector<FixedPoint> corners;
    corners.reserve(points.size());
    for (const PointF& p : points) {
        const PointF d = scaling.map(p);
        corners.push_back({toFixed26Dot6(d.x), toFixed26Dot6(d.y)});
    }
    return corners;
}

// Equal to about twelve digits, or both within 1e-12 of zero where one is zero, as Qt
// compares coordinates.
bool fuzzyEqual(double a, double b)
{
    if (a == 0 || b == 0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// The box in whole device pixels when the mapped box falls on them, as the painter
// tells that it may draw the ellipse by the midpoint rule.
bool wholePixelBox(double x, double y, double w, double h, Rect& box)
{
    box = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w) - static_cast<int>(x),
        static_cast<int>(y + h) - static_cast<int>(y)};
    return fuzzyEqual(box.left, x) && fuzzyEqual(box.top, y) && fuzzyEqual(box.width, w) && fuzzyEqual(box.height, h);
}

void fillRowSpan(const Image& image, const Rect& clip, int y, int x, int length, std::uint32_t colour)
{
    fillRect(image, Rect{x, y, length, 1}.intersected(clip), colour);
}

// The four mirrored runs of the midpoint ellipse at (x, y) from the box's middle, and
// the fill between them.
void ellipseRuns(
    const Image& image, const Rect& clip, int x, int y, int length, const Rect& box, const FigurePaint& paint)
{
    if (length == 0)
        return;
    const int midx = box.left + (box.width + 1) / 2;
    const int midy = box.top + (box.height + 1) / 2;
    x = x + midx;
    y = midy - y;
    const int leftX = midx + (midx - x) - (length - 1) - (box.width & 0x1);
    const int leftLength = std::min(length, x - leftX);
    const int bottomY = midy + (midy - y) - (box.height & 0x1);
    if (paint.filled && leftX + leftLength < x) {
        const int fillX = leftX + leftLength - 1;
        const int fillLength = std::max(0, x - fillX);
        fillRowSpan(image, clip, y, fillX, fillLength, paint.fillColour);
        if (y < bottomY)
            fillRowSpan(image, clip, bottomY, fillX, fillLength, paint.fillColour);
    }
    if (!paint.outlined)
        return;
    fillRowSpan(image, clip, y, leftX, leftLength, paint.borderColour);
    fillRowSpan(image, clip, y, x, length, paint.borderColour);
    if (y < bottomY) {
        fillRowSpan(image, clip, bottomY, leftX, leftLength, paint.borderColour);
        fillRowSpan(image, clip, bottomY, x, length, paint.borderColour);
    }
}

// The ellipse in a box of whole pixels by the integer midpoint rule.
void midpointEllipse(const Image& image, const Rect& clip, const Rect& box, const FigurePaint& paint)
{
    const double a = double(box.width) / 2;
    const double b = double(box.height) / 2;
    double d = b * b - (a * a * b) + 0.25 * a * a;
    int x = 0;
    int y = (box.height + 1) / 2;
    int startx = x;
    while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
        if (d < 0) {
            d += b * b * (2 * x + 3);
            ++x;
        } else {
            d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
            ellipseRuns(image, clip, startx, y, x - startx + 1, box, paint);
            startx = ++x;
            --y;
        }
    }
    ellipseRuns(image, clip, startx, y, x - startx + 1, box, paint);
    d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * (y - 1) - b * b);
    const int miny = box.height & 0x1;
    while (y > miny) {
        if (d < 0) {
            d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
            ++x;
        } else {
            d += a * a * (-2 * y + 3);
        }
        --y;
        ellipseRuns(image, clip, x, y, 1, box, paint);
    }
}

// Whether two coordinates fall within a 64th of a pixel of each other.
bool sameIn26Dot6(double a, double b)
{
    return static_cast<int>((b - a) * 64.) == 0;
}

// A box filled as the rasteriser fills a horizontal line `width` (relative to its
// length) wide from `a` to `b`: turned into a vertical one and filled by rows, pixels
// whose centres lie inside. The ends are cut to the clip widened by the line's half
// width first, so that the box's pixels do not depend on how far it reaches out.
void fillHorizontalBar(const Image& image, const Rect& clip, PointF a, PointF b, double width, std::uint32_t colour)
{
    if ((a.x == b.x && a.y == b.y) || !(width > 0.0) || clip.isEmpty())
        return;
    PointF pa = a;
    PointF pb = b;
    const PointF offs{std::abs(b.y - a.y) * width * 0.5, std::abs(b.x - a.x) * width * 0.5};
    const double low[2] = {clip.left - offs.x, clip.top - offs.y};
    const double high[2] = {clip.right() + 1 + offs.x, clip.bottom() + 1 + offs.y};
    const auto inside = [&](PointF p) { return p.x >= low[0] && p.x <= high[0] && p.y >= low[1] && p.y <= high[1]; };
    if (!inside(pa) || !inside(pb)) {
        double t1 = 0;
        double t2 = 1;
        const double o[2] = {pa.x, pa.y};
        const double d[2] = {pb.x - pa.x, pb.y - pa.y};
        for (int i = 0; i < 2; ++i) {
            if (d[i] == 0) {
                if (o[i] <= low[i] || o[i] >= high[i])
                    return;
                continue;
            }
            const double inverse = 1 / d[i];
            double tLow = (low[i] - o[i]) * inverse;
            double tHigh = (high[i] - o[i]) * inverse;
            if (tLow > tHigh)
                std::swap(tLow, tHigh);
            t1 = std::max(t1, tLow);
            t2 = std::min(t2, tHigh);
            if (t1 >= t2)
                return;
        }
        const PointF from = pa;
        pa = {from.x + (pb.x - from.x) * t1, from.y + (pb.y - from.y) * t1};
        pb = {from.x + (pb.x - from.x) * t2, from.y + (pb.y - from.y) * t2};
    }
    {
        const double w0 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
        const double w = (pa.x - pb.x) * (pa.x - pb.x) + (pa.y - pb.y) * (pa.y - pb.y);
        if (w == 0)
            return;
        width *= std::sqrt(w0 / w);
    }
    if (!sameIn26Dot6(pa.y, pb.y))
        return;
    const double x = (pa.x + pb.x) * 0.5;
    const double dx = std::abs(pb.x - pa.x) * 0.5;
    const double y = pa.y;
    const double dy = width * dx;
    pa = {x, y - dy};
    pb = {x, y + dy};
    width = 1 / width;
    if (pa.y > pb.y)
        std::swap(pa, pb);
    const double halfWidth = 0.5 * width * (pb.y - pa.y);
    const double left = std::clamp(pa.x - halfWidth, double(clip.left), double(clip.right() + 1));
    const double right = std::clamp(pa.x + halfWidth, double(clip.left), double(clip.right() + 1));
    pa.y = std::clamp(pa.y, double(clip.top), double(clip.bottom() + 1));
    pb.y = std::clamp(pb.y, double(clip.top), double(clip.bottom() + 1));
    if (sameIn26Dot6(left, right) || sameIn26Dot6(pa.y, pb.y))
        return;
    const int top = static_cast<int>(pa.y + 0.5);
    const int bottom = pb.y < 0.5 ? -1 : static_cast<int>(pb.y - 0.5);
    const int first = static_cast<int>(left + 0.5);
    const int last = right < 0.5 ? -1 : static_cast<int>(right - 0.5);
    fillRect(image, Rect{first, top, last - first + 1, bottom - top + 1}.intersected(clip), colour);
}

} // namespace

bool clipSegment(PointF& a, PointF& b, const RectF& r)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.right() - a.x, a.y - r.top, r.bottom() - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const PointF start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

void stepLine(Point from, Point to, const Rect& clip, const PixelVisitor& visit)
{
    stepLineF({double(from.x), double(from.y)}, {double(to.x), double(to.y)}, clip, visit);
}

void stepLineF(PointF from, PointF to, const Rect& clip, const PixelVisitor& visit)
{
    if (clip.isEmpty())
        return;
    if (from.x == to.x && from.y == to.y) {
        const int x = roundHalfAway(from.x);
        const int y = roundHalfAway(from.y);
        if (clip.contains(x, y))
            visit(x, y);
        return;
    }
    double rx1 = from.x;
    double ry1 = from.y;
    double rx2 = to.x;
    double ry2 = to.y;
    // The box reaches a pixel beyond the clip on the left and top, two on the right and
    // bottom, as Qt's does.
    if (!cutLine(rx1, ry1, rx2, ry2, clip.left - 1, clip.right() + 2, clip.top - 1, clip.bottom() + 2))
        return;

    int major1 = toF26Dot6(rx1);
    int minor1 = toF26Dot6(ry1);
    int major2 = toF26Dot6(rx2);
    int minor2 = toF26Dot6(ry2);
    // Steps along y when the line is steeper than 45 degrees, else along x.
    const bool alongY = std::abs(major2 - major1) < std::abs(minor2 - minor1);
    if (alongY) {
        std::swap(major1, minor1);
        std::swap(major2, minor2);
    }
    if (major1 > major2) {
        std::swap(major1, major2);
        std::swap(minor1, minor2);
    }
    if (major1 == major2)
        return;

    const int increment = fixedDivide(minor2 - minor1, major2 - major1);
    int minor = minor1 * (1 << 10);
    // Both ends are drawn: each is pushed out by half a pixel.
    major1 -= 32;
    minor -= increment >> 1;
    major2 += 32;

    const int first = (major1 + 32) >> 6;
    const int end = (major2 + 32) >> 6;
    const int round = increment > 0 ? 32 : 0;
    minor += static_cast<int>((static_cast<long long>((first << 6) + round - major1) * increment) >> 6);
    for (int major = first; major < end; ++major, minor += increment) {
        const int x = alongY ? minor >> 16 : major;
        const int y = alongY ? major : minor >> 16;
        if (clip.contains(x, y))
            visit(x, y);
    }
}

void drawLine(const Image& image, Point from, Point to, std::uint32_t colour)
{
    stepLine(from, to, boundsOf(image), [&image, colour](int x, int y) { image.setPixel(x, y, colour); });
}

void strokeRoundLine(const Image& image, const Rect& clip, PointF from, PointF to, double width, const Scaling& scaling,
    std::uint32_t colour)
{
    const Rect area = clip.intersected(boundsOf(image));
    if (area.isEmpty() || image.isNull() || !(width > 0) || !(scaling.scale > 0))
        return;
    const PointF a = scaling.map(from);
    const PointF b = scaling.map(to);
    if (width * scaling.scale <= 1) {
        // The cosmetic stroker steps the line as on the whole device, whatever the clip,
        // so that a line steps alike however it is clipped.
        stepLineF(a, b, boundsOf(image), [&image, &area, colour](int x, int y) {
            if (area.contains(x, y))
                image.setPixel(x, y, colour);
        });
        return;
    }
    // The outline is made in logical pixels, its curves cut finely enough for the device.
    const std::vector<PointF> outline = roundLineOutline(from, to, width, 0.25 / scaling.scale);
    if (outline.empty())
        return;
    fillFixedPolygons(image, area, {toDevice(outline, scaling)}, colour);
}

void drawEllipseF(
    const Image& image, const Rect& clip, const RectF& box, const Scaling& scaling, const FigurePaint& paint)
{
    PointF topLeft{box.left, box.top};
    double width = box.width;
    double height = box.height;
    const Rect area = clip.intersected(boundsOf(image));
    if (area.isEmpty() || image.isNull() || !(scaling.scale > 0) || (width == 0 && height == 0))
        return;
    if (width < 0) {
        topLeft.x += width;
        width = -width;
    }
    if (height < 0) {
        topLeft.y += height;
        height = -height;
    }
    // A box that maps onto whole pixels, with no pen or one no wider than a pixel, is
    // drawn by the midpoint rule.
    Rect pixels;
    if ((!paint.outlined || scaling.scale <= 1) && width > 0 && height > 0
        && wholePixelBox(scaling.scale * topLeft.x + scaling.dx, scaling.scale * topLeft.y + scaling.dy,
            scaling.scale * width, scaling.scale * height, pixels)) {
        midpointEllipse(image, area, pixels, paint);
        return;
    }
    const std::vector<PointF> path = ellipseCubics(topLeft, width, height);
    // Curves are cut finely enough for the device.
    const double flatness = 0.25 / scaling.scale;
    if (paint.filled) {
        std::vector<PointF> outline{path.front()};
        for (std::size_t i = 1; i + 2 < path.size(); i += 3)
            appendFlattenedCubic(outline, outline.back(), path[i], path[i + 1], path[i + 2], flatness);
        fillFixedPolygons(image, area, {toDevice(outline, scaling)}, paint.fillColour);
    }
    if (!paint.outlined)
        return;
    if (scaling.scale <= 1) {
        std::vector<PointF> device;
        device.reserve(path.size());
        for (const PointF& p : path)
            device.push_back(scaling.map(p));
        CosmeticStroker(image, boundsOf(image), area, paint.borderColour).strokeClosedCubics(device);
        return;
    }
    std::vector<std::vector<FixedPoint>> contours;
    for (const std::vector<PointF>& contour : closedCubicsOutline(path, 1, StrokerCurveThreshold, flatness))
        contours.push_back(toDevice(contour, scaling));
    fillFixedPolygons(image, area, contours, paint.borderColour);
}

void drawRectangleF(
    const Image& image, const Rect& clip, const RectF& box, const Scaling& scaling, const FigurePaint& paint)
{
    PointF topLeft{box.left, box.top};
    double width = box.width;
    double height = box.height;
    const Rect area = clip.intersected(boundsOf(image));
    if (area.isEmpty() || image.isNull() || !(scaling.scale > 0))
        return;
    if (width < 0) {
        topLeft.x += width;
        width = -width;
    }
    if (height < 0) {
        topLeft.y += height;
        height = -height;
    }
    if (paint.filled && width > 0 && height > 0) {
        const PointF a = scaling.map({topLeft.x, (topLeft.y + (topLeft.y + height)) * 0.5});
        const PointF b = scaling.map({topLeft.x + width, (topLeft.y + (topLeft.y + height)) * 0.5});
        fillHorizontalBar(image, area, a, b, height / width, paint.fillColour);
    }
    if (!paint.outlined)
        return;
    const double right = topLeft.x + width;
    const double bottom = topLeft.y + height;
    const std::vector<PointF> corners{topLeft, {right, topLeft.y}, {right, bottom}, {topLeft.x, bottom}};
    if (scaling.scale <= 1) {
        std::vector<PointF> device;
        for (const PointF& p : corners)
            device.push_back(scaling.map(p));
        CosmeticStroker(image, boundsOf(image), area, paint.borderColour).strokeClosedPolygon(device);
        return;
    }
    std::vector<std::vector<FixedPoint>> contours;
    for (const std::vector<PointF>& contour : closedPolygonOutline(corners, 1))
        contours.push_back(toDevice(contour, scaling));
    fillFixedPolygons(image, area, contours, paint.borderColour);
}

void fillRectF(const Image& image, const Rect& clip, const RectF& box, const Scaling& scaling, std::uint32_t colour)
{
    const PointF topLeft{box.left, box.top};
    const double width = box.width;
    const double height = box.height;
    const double x = scaling.scale * topLeft.x + scaling.dx;
    const double y = scaling.scale * topLeft.y + scaling.dy;
    int x1 = roundHalfAway(x);
    int y1 = roundHalfAway(y);
    int x2 = roundHalfAway(x + scaling.scale * width);
    int y2 = roundHalfAway(y + scaling.scale * height);
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    fillRect(image, Rect{x1, y1, x2 - x1, y2 - y1}.intersected(clip), colour);
}

void fillRect(const Image& image, const Rect& rect, std::uint32_t colour)
{
    const Rect area = rect.intersected(boundsOf(image));
    for (int y = area.top; y <= area.bottom(); ++y)
        std::fill_n(image.row(y) + area.left, area.width, colour);
}

void fillPolygon(const Image& image, const std::vector<PointF>& polygon, std::uint32_t colour)
{
    if (polygon.size() < 3 || image.isNull())
        return;
    double top = polygon.front().y;
    double bottom = top;
    for (const PointF& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // A pixel is inside when its centre is, an edge through a centre counting as inside
    // on the right and bottom only, as Qt's aliased fill has it.
    const int firstRow = std::max(0, static_cast<int>(std::floor(top - 0.5)) + 1);
    const int lastRow = std::min(image.height - 1, static_cast<int>(std::floor(bottom - 0.5)));
    // A crossing of a row's centre line: where, and which way the edge runs.
    struct Crossing {
        double x;
        int winding;
    };
    std::vector<Crossing> crossings;
    for (int y = firstRow; y <= lastRow; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const PointF& a = polygon[i];
            const PointF& b = polygon[(i + 1) % polygon.size()];
            if ((a.y < centre) == (b.y < centre))
                continue;
            const double x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
            crossings.push_back({x, a.y < b.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            if (winding == 0)
                continue;
            const int left = std::max(0, static_cast<int>(std::floor(crossings[i].x - 0.5)) + 1);
            const int right = std::min(image.width - 1, static_cast<int>(std::floor(crossings[i + 1].x - 0.5)));
            if (left <= right)
                std::fill_n(image.row(y) + left, right - left + 1, colour);
        }
    }
}

void drawWideLine(const Image& image, PointF from, PointF to, double width, std::uint32_t colour)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const double half = width / 2;
    // Along the line and across it, each half the width long.
    const double ux = length > 0 ? dx / length * half : half;
    const double uy = length > 0 ? dy / length * half : 0;
    const double nx = -uy;
    const double ny = ux;
    fillPolygon(image,
        {{from.x - ux + nx, from.y - uy + ny}, {to.x + ux + nx, to.y + uy + ny}, {to.x + ux - nx, to.y + uy - ny},
            {from.x - ux - nx, from.y - uy - ny}},
        colour);
}

std::vector<PointF> ellipsePoints(PointF centre, double rx, double ry, double start, double span)
{
    constexpr double FullTurn = 2 * std::numbers::pi;
    const bool whole = !(span > 0 && span < FullTurn);
    const double sweep = whole ? FullTurn : span;
    const int count = std::clamp(static_cast<int>(std::ceil(sweep * std::max(rx, ry))), 16, 4096);
    std::vector<PointF> points;
    points.reserve(std::size_t(count) + 1);
    for (int i = 0; i <= count; ++i) {
        if (whole && i == count)
            break;
        const double angle = start + sweep * i / count;
        points.push_back({centre.x + rx * std::cos(angle), centre.y - ry * std::sin(angle)});
    }
    return points;
}

void fillEllipse(const Image& image, PointF centre, double rx, double ry, std::uint32_t colour)
{
    fillPolygon(image, ellipsePoints(centre, rx, ry), colour);
}

void strokeEllipse(const Image& image, PointF centre, double rx, double ry, double width, std::uint32_t colour)
{
    const std::vector<PointF> points = ellipsePoints(centre, rx, ry);
    for (std::size_t i = 0; i < points.size(); ++i)
        drawWideLine(image, points[i], points[(i + 1) % points.size()], width, colour);
}

} // namespace core

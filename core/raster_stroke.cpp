/*
 * Builds the outlines of wide lines and closed paths as lists of points. Each side of the stroke
 * is the path offset by half the width to one hand, and the second side comes from walking the
 * same path backwards. Cubics are offset as cubics by offsetCubic, which halves them where one
 * does not fit, and OutlineWriter flattens them as it takes them. The writer remembers its
 * direction of arrival, on which bevels and round caps depend, so it must be called in outline
 * order, starting with moveTo.
 */
#include "raster_stroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core {

namespace {

// The length of a cubic's control arm for a quarter circle of radius 1.
constexpr double Kappa = 0.5522847498;

// Equal to about twelve digits, relative to the smaller.
bool relativelyEqual(double a, double b)
{
    // With a zero on one side the right-hand term is zero, so nothing but an exact match passes: 0
    // and 1e-20 differ here. fuzzyEqual covers values that may be zero.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// Equal to about twelve digits, or both within 1e-12 of zero where one is zero.
bool fuzzyEqual(double a, double b)
{
    if (a == 0 || b == 0)
        return std::abs(a - b) <= 1e-12;
    return relativelyEqual(a, b);
}

bool fuzzyEqual(PointF a, PointF b)
{
    return fuzzyEqual(a.x, b.x) && fuzzyEqual(a.y, b.y);
}

// A directed segment. Its direction is always read back from its two points, as the
// stroker's arithmetic does, so that the outline's corners fall where Qt's fall to the
// last bit.
struct Segment {
    PointF p1;
    PointF p2;

    double dx() const { return p2.x - p1.x; }
    double dy() const { return p2.y - p1.y; }
    double length() const { return std::hypot(dx(), dy()); }
    void translate(double x, double y)
    {
        p1 = {p1.x + x, p1.y + y};
        p2 = {p2.x + x, p2.y + y};
    }
    void setLength(double length)
    {
        // A segment with no length has no direction to extend, so it is left as it is.
        const double old = this->length();
        if (old > 0)
            p2 = {p1.x + length * (dx() / old), p1.y + length * (dy() / old)};
    }
    // Turned a quarter, counter-clockwise on screen, from p1.
    Segment normal() const { return {p1, {p1.x + dy(), p1.y - dx()}}; }
    // Needs a segment with some length, since nothing here guards the division.
    Segment unit() const
    {
        const double x = dx();
        const double y = dy();
        const double len = std::hypot(x, y);
        return {p1, {p1.x + x / len, p1.y + y / len}};
    }
    bool isNull() const { return relativelyEqual(p1.x, p2.x) && relativelyEqual(p1.y, p2.y); }
    // Degrees counter-clockwise from the x axis, y pointing down, in [0, 360).
    double angle() const
    {
        const double theta = std::atan2(-dy(), dx()) * (180 / std::numbers::pi);
        const double normalised = theta < 0 ? theta + 360 : theta;
        // A theta just below zero can round to 360 once 360 is added; it is folded back to 0.
        return relativelyEqual(normalised, 360) ? 0 : normalised;
    }
    double angleTo(const Segment& other) const
    {
        if (isNull() || other.isNull())
            return 0;
        const double delta = other.angle() - angle();
        const double normalised = delta < 0 ? delta + 360 : delta;
        return relativelyEqual(delta, 360) ? 0 : normalised;
    }
    // Whether the two segments cross within both.
    bool crossesWithin(const Segment& other) const
    {
        // Cramer's rule: na is the fraction along this segment and nb along the other. For (0, 0)
        // to (4, 0) and (2, -1) to (2, 3) the denominator is 16, na is 0.5 and nb 0.25, so they
        // cross. Parallel segments give a zero denominator and count as not crossing.
        const PointF a{p2.x - p1.x, p2.y - p1.y};
        const PointF b{other.p1.x - other.p2.x, other.p1.y - other.p2.y};
        const PointF c{p1.x - other.p1.x, p1.y - other.p1.y};
        const double denominator = a.y * b.x - a.x * b.y;
        if (denominator == 0 || !std::isfinite(denominator))
            return false;
        const double reciprocal = 1 / denominator;
        const double na = (b.y * c.x - b.x * c.y) * reciprocal;
        if (na < 0 || na > 1)
            return false;
        const double nb = (a.x * c.y - a.y * c.x) * reciprocal;
        return !(nb < 0 || nb > 1);
    }
};

// Points 1 and 4 are the ends, 2 and 3 the control points.
struct Cubic {
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

std::pair<Cubic, Cubic> halves(const Cubic& b)
{
    // Repeated midpoints, first in x and then in y. The x values 0, 0, 8, 8 give 0, 0, 2, 4 and 4,
    // 6, 8, 8; the middle value is assigned to both halves at once, so they meet exactly.
    Cubic first{};
    Cubic second{};
    double c = (b.x2 + b.x3) * .5;
    first.x2 = (b.x1 + b.x2) * .5;
    second.x3 = (b.x3 + b.x4) * .5;
    first.x1 = b.x1;
    second.x4 = b.x4;
    first.x3 = (first.x2 + c) * .5;
    second.x2 = (second.x3 + c) * .5;
    first.x4 = second.x1 = (first.x3 + second.x2) * .5;
    c = (b.y2 + b.y3) * .5;
    first.y2 = (b.y1 + b.y2) * .5;
    second.y3 = (b.y3 + b.y4) * .5;
    first.y1 = b.y1;
    second.y4 = b.y4;
    first.y3 = (first.y2 + c) * .5;
    second.y2 = (second.y3 + c) * .5;
    first.y4 = second.y1 = (first.y3 + second.y2) * .5;
    return {first, second};
}

PointF start(const Cubic& b)
{
    return {b.x1, b.y1};
}

PointF pointAt(const Cubic& b, double t)
{
    const double m = 1. - t;
    double x;
    double y;
    {
        // Blends neighbours by t until one value is left: four become three, then two, then the
        // point.
        double p = b.x1 * m + b.x2 * t;
        double q = b.x2 * m + b.x3 * t;
        const double r = b.x3 * m + b.x4 * t;
        p = p * m + q * t;
        q = q * m + r * t;
        x = p * m + q * t;
    }
    {
        double p = b.y1 * m + b.y2 * t;
        double q = b.y2 * m + b.y3 * t;
        const double r = b.y3 * m + b.y4 * t;
        p = p * m + q * t;
        q = q * m + r * t;
        y = p * m + q * t;
    }
    return {x, y};
}

// Not of unit length, and possibly zero, which closeEnough tests for. At t = 0 it is the first
// control arm turned a quarter, to the same hand as Segment::normal.
PointF normalAt(const Cubic& b, double t)
{
    const double m = 1. - t;
    const double p = m * m;
    const double q = t * m;
    const double r = t * t;
    return {(b.y2 - b.y1) * p + (b.y3 - b.y2) * q + (b.y4 - b.y3) * r,
        -(b.x2 - b.x1) * p - (b.x3 - b.x2) * q - (b.x4 - b.x3) * r};
}

// Ok keeps the offset cubic, Discard drops a piece that has no direction, Split asks for halving,
// and Circle passes the piece to offsetAsCircle.
enum class Shift { Ok, Discard, Split, Circle };

// Whether an offset curve stays within the threshold of the true offset at three
// points along it.
Shift closeEnough(const Cubic& b1, const Cubic& b2, double offset, double threshold)
{
    // The first limit is on the squared distance, the second on the slip sideways from the normal.
    // With an offset of 2 and a threshold of 0.1, the squared distance must lie from 3.6 to 4.4
    // and the slip may be up to 0.2.
    const double o2 = offset * offset;
    const double maxDistanceAlong = threshold * offset * offset;
    const double maxDistanceAcross = threshold * offset;
    constexpr int Divisions = 4;
    constexpr double Spacing = 1.0 / Divisions;
    double t = Spacing;
    for (int i = 1; i < Divisions; ++i, t += Spacing) {
        const PointF p1 = pointAt(b1, t);
        const PointF p2 = pointAt(b2, t);
        double d = (p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y);
        if (std::abs(d - o2) > maxDistanceAlong)
            return Shift::Split;
        const PointF normal = normalAt(b1, t);
        const double l = std::abs(normal.x) + std::abs(normal.y);
        if (l != 0.0) {
            // The cross product gives the part of the shift that is not along the normal. Dividing
            // by the sum of absolute parts, which is at least the true length, never overstates
            // it.
            d = std::abs(normal.x * (p1.y - p2.y) - normal.y * (p1.x - p2.x)) / l;
            if (d > maxDistanceAcross)
                return Shift::Split;
        }
    }
    return Shift::Ok;
}

// The direction must not be zero; shiftCubic sees to that by merging coincident control points.
PointF unitNormal(PointF direction)
{
    const Segment unit = Segment{{0, 0}, direction}.normal().unit();
    return unit.p2;
}

// One cubic offset by moving its control polygon's corners along the mean normals.
Shift shiftCubic(const Cubic& orig, Cubic& shifted, double offset, double threshold)
{
    // Records which distinct point each control point became, since an arm of no length has no
    // normal. If the first two coincide, the map is 0, 0, 1, 2 and np is 3.
    int map[4];
    const bool p1p2 = relativelyEqual(orig.x1, orig.x2) && relativelyEqual(orig.y1, orig.y2);
    const bool p2p3 = relativelyEqual(orig.x2, orig.x3) && relativelyEqual(orig.y2, orig.y3);
    const bool p3p4 = relativelyEqual(orig.x3, orig.x4) && relativelyEqual(orig.y3, orig.y4);
    PointF points[4];
    int np = 0;
    points[np++] = {orig.x1, orig.y1};
    map[0] = 0;
    if (!p1p2)
        points[np++] = {orig.x2, orig.y2};
    map[1] = np - 1;
    if (!p2p3)
        points[np++] = {orig.x3, orig.y3};
    map[2] = np - 1;
    if (!p3p4)
        points[np++] = {orig.x4, orig.y4};
    map[3] = np - 1;
    if (np == 1)
        return Shift::Discard;

    const double left = std::min({orig.x1, orig.x2, orig.x3, orig.x4});
    const double right = std::max({orig.x1, orig.x2, orig.x3, orig.x4});
    const double top = std::min({orig.y1, orig.y2, orig.y3, orig.y4});
    const double bottom = std::max({orig.y1, orig.y2, orig.y3, orig.y4});
    if (np == 4 && right - left < .1 * offset && bottom - top < .1 * offset) {
        // The same expression as the stroker's, products and all.
        const double l = (orig.x1 - orig.x2) * (orig.x1 - orig.x2)
            + (orig.y1 - orig.y2) * (orig.y1 - orig.y2) * (orig.x3 - orig.x4) * (orig.x3 - orig.x4)
            + (orig.y3 - orig.y4) * (orig.y3 - orig.y4);
        const double dot = (orig.x1 - orig.x2) * (orig.x3 - orig.x4) + (orig.y1 - orig.y2) * (orig.y3 - orig.y4);
        // A negative dot product means the first and last arms run against each other, so the
        // curve turns back on itself.
        if (dot < 0 && dot * dot < 0.8 * l)
            return Shift::Circle;
    }

    const PointF first{points[1].x - points[0].x, points[1].y - points[0].y};
    if (std::hypot(first.x, first.y) == 0)
        return Shift::Discard;
    PointF previousNormal = unitNormal(first);
    PointF moved[4];
    moved[0] = {points[0].x + offset * previousNormal.x, points[0].y + offset * previousNormal.y};
    for (int i = 1; i < np - 1; ++i) {
        const PointF nextNormal = unitNormal({points[i + 1].x - points[i].x, points[i + 1].y - points[i].y});
        const PointF sum{previousNormal.x + nextNormal.x, previousNormal.y + nextNormal.y};
        const double r = 1.0 + previousNormal.x * nextNormal.x + previousNormal.y * nextNormal.y;
        // Opposite normals make r zero: the arms double back and their shifted lines do not meet,
        // so the corner moves along the previous normal alone.
        if (std::abs(r) <= 1e-12) {
            moved[i] = {points[i].x + offset * previousNormal.x, points[i].y + offset * previousNormal.y};
        } else {
            // Puts the corner where the two shifted lines meet. For normals (0, -1) and (1, 0), r
            // is 1, and an offset of 2 moves the corner by (2, -2).
            const double k = offset / r;
            moved[i] = {points[i].x + k * sum.x, points[i].y + k * sum.y};
        }
        previousNormal = nextNormal;
    }
    moved[np - 1] = {points[np - 1].x + offset * previousNormal.x, points[np - 1].y + offset * previousNormal.y};
    // Control points that coincided share one moved point, so the result has four again.
    shifted = {moved[map[0]].x, moved[map[0]].y, moved[map[1]].x, moved[map[1]].y, moved[map[2]].x, moved[map[2]].y,
        moved[map[3]].x, moved[map[3]].y};
    // Two distinct points make a straight piece, whose offset is exact and needs no check.
    if (np > 2)
        return closeEnough(orig, shifted, offset, threshold);
    return Shift::Ok;
}

// A cubic that turns back on itself within a small box, offset as two quarter circles.
bool offsetAsCircle(const Cubic& b, double offset, Cubic* out)
{
    constexpr double Kappa2 = 0.5522847498;
    PointF normals[3];
    normals[0] = {b.y2 - b.y1, b.x1 - b.x2};
    double dist = std::sqrt(normals[0].x * normals[0].x + normals[0].y * normals[0].y);
    // An end arm without length has no normal; nothing is written then, and offsetCubic drops the
    // piece.
    if (std::abs(dist) <= 1e-12)
        return false;
    normals[0] = {normals[0].x / dist, normals[0].y / dist};
    normals[2] = {b.y4 - b.y3, b.x3 - b.x4};
    dist = std::sqrt(normals[2].x * normals[2].x + normals[2].y * normals[2].y);
    if (std::abs(dist) <= 1e-12)
        return false;
    normals[2] = {normals[2].x / dist, normals[2].y / dist};
    normals[1] = {b.x1 - b.x2 - b.x3 + b.x4, b.y1 - b.y2 - b.y3 + b.y4};
    // shiftCubic reports Circle for arms with a negative dot product. Such arms cannot be equal,
    // so their difference, and with it this divisor, is not zero.
    const double divisor = -1 * std::sqrt(normals[1].x * normals[1].x + normals[1].y * normals[1].y);
    normals[1] = {normals[1].x / divisor, normals[1].y / divisor};

    double angles[2];
    double sign = 1.;
    for (int i = 0; i < 2; ++i) {
        // Rounding can take the product of two unit vectors just past 1, where acos would return
        // NaN.
        const double cosine = std::clamp(normals[i].x * normals[i + 1].x + normals[i].y * normals[i + 1].y, -1., 1.);
        // Held as a fraction of a half turn, so a right angle is 0.5.
        angles[i] = std::acos(cosine) * std::numbers::inv_pi;
    }
    // Together more than a half turn: the middle normal is reversed to go round the other side.
    // Angles of 0.7 and 0.6 become 0.3 and 0.4, and the sign reverses the control arms to match.
    if (angles[0] + angles[1] > 1.) {
        normals[1] = {-normals[1].x, -normals[1].y};
        angles[0] = 1. - angles[0];
        angles[1] = 1. - angles[1];
        sign = -1.;
    }
    PointF circle[3];
    circle[0] = {b.x1 + normals[0].x * offset, b.y1 + normals[0].y * offset};
    circle[1] = {0.5 * (b.x1 + b.x4) + normals[1].x * offset, 0.5 * (b.y1 + b.y4) + normals[1].y * offset};
    circle[2] = {b.x4 + normals[2].x * offset, b.y4 + normals[2].y * offset};
    for (int i = 0; i < 2; ++i) {
        // A quarter turn has angle 0.5, which makes this Kappa2 times the offset; for other angles
        // the arm grows in proportion.
        const double kappa = 2.0 * Kappa2 * sign * offset * angles[i];
        *out++ = {circle[i].x, circle[i].y, circle[i].x - normals[i].y * kappa, circle[i].y + normals[i].x * kappa,
            circle[i + 1].x + normals[i + 1].y * kappa, circle[i + 1].y - normals[i + 1].x * kappa, circle[i + 1].x,
            circle[i + 1].y};
    }
    return true;
}

// The offset of a cubic as up to `maxSegments` cubics; the count made.
int offsetCubic(const Cubic& curve, Cubic* segments, int maxSegments, double offset, float threshold)
{
    if (relativelyEqual(curve.x1, curve.x2) && relativelyEqual(curve.x1, curve.x3)
        && relativelyEqual(curve.x1, curve.x4) && relativelyEqual(curve.y1, curve.y2)
        && relativelyEqual(curve.y1, curve.y3) && relativelyEqual(curve.y1, curve.y4))
        return 0;
    --maxSegments;
    Cubic stack[10];
    Cubic* b = nullptr;
    Cubic* o = nullptr;
    bool givenUp = false;
    for (bool again = true; again;) {
        // Each attempt begins again with the whole curve and overwrites the earlier segments, so
        // one threshold applies to the full result.
        again = false;
        stack[0] = curve;
        b = stack;
        o = segments;
        while (b >= stack) {
            // Halving needs a free stack entry, and each waiting piece needs a slot for its
            // output. The number made plus the number waiting grows by at most one a round, so the
            // test for equality cannot be stepped over.
            const int stackSegments = int(b - stack) + 1;
            if (stackSegments == 10 || o - segments == maxSegments - stackSegments) {
                // Loosened by half after a failed attempt: a threshold of 1 is tried again at 1.5
                // and given up at 2.25.
                threshold *= 1.5;
                if (threshold > 2.0) {
                    givenUp = true;
                    break;
                }
                again = true;
                break;
            }
            const Shift result = shiftCubic(*b, *o, offset, threshold);
            if (result == Shift::Discard) {
                --b;
            } else if (result == Shift::Ok) {
                ++o;
                --b;
            } else if (result == Shift::Circle && maxSegments - (o - segments) >= 2) {
                if (offsetAsCircle(*b, offset, o))
                    o += 2;
                --b;
            } else {
                const auto [first, second] = halves(*b);
                // The first half goes on top, so that segments come out in the order of the curve.
                b[1] = first;
                b[0] = second;
                ++b;
            }
        }
    }
    if (givenUp) {
        // Takes the waiting pieces without further halving, even where the offset is not close
        // enough. The limit above has kept a slot for each.
        while (b >= stack) {
            const Shift result = shiftCubic(*b, *o, offset, threshold);
            if (result == Shift::Ok || result == Shift::Split)
                ++o;
            --b;
        }
    }
    return int(o - segments);
}

// The outline as the stroker emits it, curves flattened on the way.
class OutlineWriter {
public:
    OutlineWriter(double halfWidth, double flatness)
        : m_half(halfWidth)
        , m_flatness(flatness)
    {}

    void moveTo(PointF p)
    {
        remember(p);
        // Starting a contour closes the one before, so callers do not close contours themselves.
        closeContour();
        m_contours.emplace_back();
        m_contours.back().push_back(p);
    }
    void lineTo(PointF p)
    {
        // A contour must have been begun with moveTo, because back() is used without a check here
        // and in cubicTo.
        remember(p);
        m_contours.back().push_back(p);
    }
    void cubicTo(PointF c1, PointF c2, PointF end)
    {
        // The direction into the end, for the next join, as the stroker keeps it.
        if (c2.x == end.x && c2.y == end.y) {
            // A control point lying on the end gives no direction, so the one before it is used,
            // and failing that the point drawn before this curve.
            if (!(c1.x == end.x && c1.y == end.y))
                m_back2 = c1;
            else
                m_back2 = m_back1;
        } else {
            m_back2 = c2;
        }
        m_back1 = end;
        std::vector<PointF>& points = m_contours.back();
        // The start point is passed by value, so growing `points` cannot leave it dangling.
        appendFlattenedCubic(points, points.back(), c1, c2, end, m_flatness);
    }

    // A bevel between the end of the side drawn last and the start of `next`: straight
    // across outside the turn, through the corner itself inside it.
    void bevel(PointF focal, const Segment& next)
    {
        // The sides already meet, as on a straight run, and need no join.
        if (relativelyEqual(m_back1.x, next.p1.x) && relativelyEqual(m_back1.y, next.p1.y))
            return;
        const Segment previous{m_back2, m_back1};
        const bool crossing = previous.crossesWithin(next);
        const Segment shortCut{previous.p2, next.p1};
        // Take half a width of 1, the corner at (0, 0) and travel to the right, so the side ends
        // at (0, -1). Turning down, the next side starts at (1, 0) and the angle is 45: outside,
        // joined directly. Turning up, it starts at (-1, 0) and the angle is 135: inside, led
        // through the corner.
        const double angle = shortCut.angleTo(previous);
        if (crossing || (angle > 90 && !relativelyEqual(angle, 90))) {
            lineTo(focal);
            lineTo(next.p1);
            return;
        }
        lineTo(next.p1);
    }

    // A round cap around `focal`, from the end of the side drawn last to the start of
    // `next`: two quarter circles.
    void roundCap(PointF focal, const Segment& next)
    {
        if (relativelyEqual(m_back1.x, next.p1.x) && relativelyEqual(m_back1.y, next.p1.y))
            return;
        const Segment previous{m_back2, m_back1};
        Segment l1 = previous;
        const double dot = previous.dx() * next.dx() + previous.dy() * next.dy();
        // At the end of a line the two sides run opposite ways, the product is negative, and l1
        // becomes the previous side carried on past its end.
        if (dot > 0)
            l1 = {previous.p2, previous.p1};
        else
            l1.translate(l1.dx(), l1.dy());
        l1.setLength(Kappa * m_half);

        Segment l2{focal, previous.p2};
        // Turns the radius a quarter to find the tip of the cap. With focal (0, 0) and the side
        // ending at (0, -1), l2 now starts at the tip (1, 0) and points to (1, -1), which is the
        // control arm before shortening.
        l2.translate(-l2.dy(), l2.dx());
        l2.setLength(Kappa * m_half);
        cubicTo(l1.p2, l2.p2, l2.p1);

        // The second quarter mirrors the first: the arm at the tip is reversed, and l1 is moved to
        // the start of `next`, where the cap ends.
        l2 = {l2.p1, {l2.p1.x - l2.dx(), l2.p1.y - l2.dy()}};
        l1.translate(next.p1.x - l1.p1.x, next.p1.y - l1.p1.y);
        cubicTo(l2.p2, l1.p2, l1.p1);
    }

    std::vector<std::vector<PointF>> take()
    {
        // The last contour has no later moveTo to close it. The contours are moved out, so the
        // writer is finished after this.
        closeContour();
        return std::move(m_contours);
    }

private:
    void closeContour()
    {
        if (m_contours.empty())
            return;
        std::vector<PointF>& points = m_contours.back();
        if (!fuzzyEqual(points.back(), points.front()))
            points.push_back(points.front());
    }

    void remember(PointF p)
    {
        m_back2 = m_back1;
        m_back1 = p;
    }

    double m_half;
    double m_flatness;
    // The current point, with m_back2 a point behind it; the segment between them is the direction
    // of arrival that joins and caps use.
    PointF m_back1;
    PointF m_back2;
    std::vector<std::vector<PointF>> m_contours;
};

// The side of the segment offset by half the width to its left on screen.
Segment offsetSide(PointF from, PointF to, double half)
{
    Segment side{from, to};
    Segment normal = side.normal();
    normal.setLength(half);
    side.translate(normal.dx(), normal.dy());
    return side;
}

} // namespace

void appendFlattenedCubic(
    std::vector<PointF>& points, PointF start, PointF control1, PointF control2, PointF end, double flatness)
{
    // A halving takes one off the level of both halves, so the entry at index k has at most 9 - k
    // left. Ten entries are therefore enough, and one cubic adds at most 512 points.
    Cubic stack[10];
    int levels[10];
    stack[0] = {start.x, start.y, control1.x, control1.y, control2.x, control2.y, end.x, end.y};
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        Cubic* b = &stack[top];
        const double y4y1 = b->y4 - b->y1;
        const double x4x1 = b->x4 - b->x1;
        double l = std::abs(x4x1) + std::abs(y4y1);
        double d;
        // Both control points' distances from the chord, times its length. With a chord 10 long
        // and both control points 1 away, d is 20 and l is 10, so it is flat for a flatness above
        // 2. For a chord of 1 or less those products fade to nothing, so distances from the start
        // are used.
        if (l > 1.) {
            d = std::abs(x4x1 * (b->y1 - b->y2) - y4y1 * (b->x1 - b->x2))
                + std::abs(x4x1 * (b->y1 - b->y3) - y4y1 * (b->x1 - b->x3));
        } else {
            d = std::abs(b->x1 - b->x2) + std::abs(b->y1 - b->y2) + std::abs(b->x1 - b->x3) + std::abs(b->y1 - b->y3);
            l = 1.;
        }
        if (d < flatness * l || levels[top] == 0) {
            // Just the end is added; the start is expected to be in the list already, as it is in
            // cubicTo.
            points.push_back({b->x4, b->y4});
            --top;
        } else {
            // The first half goes on top, to be cut first.
            const auto [first, second] = halves(*b);
            b[1] = first;
            b[0] = second;
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

std::vector<PointF> roundLineOutline(PointF from, PointF to, double width, double flatness)
{
    // Ends that coincide give no direction to offset from, so there is no outline, not even a dot.
    if (fuzzyEqual(from, to))
        return {};
    const double half = width / 2;
    OutlineWriter writer(half, flatness);
    // One contour goes right round: along the first side, about `to`, back along the other side,
    // and about `from` to the beginning.
    const Segment forward = offsetSide(from, to, half);
    writer.moveTo(forward.p1);
    writer.lineTo(forward.p2);
    const Segment backward = offsetSide(to, from, half);
    writer.roundCap(to, backward);
    writer.lineTo(backward.p2);
    writer.roundCap(from, forward);
    return writer.take().front();
}

namespace {

// One side of a closed path of cubics: `corners` is the start point and three points a
// cubic, walked forwards or backwards.
void strokeClosedSide(
    OutlineWriter& writer, const std::vector<PointF>& corners, bool backwards, double half, float threshold)
{
    // Reading the list from its end also exchanges the control points of each cubic, so the
    // reversed curve is the same curve.
    const auto at = [&](std::size_t i) { return backwards ? corners[corners.size() - 1 - i] : corners[i]; };
    constexpr int MaxOffsets = 16;
    Cubic offsets[MaxOffsets];
    const PointF begin = at(0);
    PointF previous = begin;
    bool first = true;
    Segment startTangent;
    for (std::size_t i = 1; i + 2 < corners.size(); i += 3) {
        const PointF c1 = at(i);
        const PointF c2 = at(i + 1);
        const PointF end = at(i + 2);
        const Cubic curve{previous.x, previous.y, c1.x, c1.y, c2.x, c2.y, end.x, end.y};
        const int count = offsetCubic(curve, offsets, MaxOffsets, half, threshold);
        if (count > 0) {
            // The direction at the start comes from the nearest control point that is distinct
            // from it, as coincident ones give none.
            Segment tangent{previous, c1};
            if (tangent.isNull())
                tangent = {previous, c2};
            if (tangent.isNull())
                tangent = {previous, end};
            // Moved onto the offset curve, because bevel joins to the first point of this segment.
            tangent.translate(offsets[0].x1 - curve.x1, offsets[0].y1 - curve.y1);
            if (first) {
                writer.moveTo(start(offsets[0]));
                startTangent = tangent;
                first = false;
            } else {
                writer.bevel(previous, tangent);
            }
            for (int k = 0; k < count; ++k)
                writer.cubicTo(
                    {offsets[k].x2, offsets[k].y2}, {offsets[k].x3, offsets[k].y3}, {offsets[k].x4, offsets[k].y4});
        }
        // Moves on even when the cubic gave no segments, so that the next one starts at its own
        // first point.
        previous = end;
    }
    // The final join uses the tangent kept from the first piece, and is made when the path ends
    // where it began.
    if (!first && relativelyEqual(begin.x, previous.x) && relativelyEqual(begin.y, previous.y))
        writer.bevel(previous, startTangent);
}

// One side of a closed polygon, `corners` closed onto its first, walked forwards or
// backwards.
void strokePolygonSide(OutlineWriter& writer, const std::vector<PointF>& corners, bool backwards, double half)
{
    const auto at = [&](std::size_t i) { return backwards ? corners[corners.size() - 1 - i] : corners[i]; };
    const PointF begin = at(0);
    PointF previous = begin;
    bool first = true;
    Segment startTangent;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const PointF next = at(i);
        // `previous` stays where it was, so the next corner is compared with the last one kept and
        // a repeated corner gets neither a side nor a join.
        if (fuzzyEqual(previous, next))
            continue;
        const Segment side = offsetSide(previous, next, half);
        if (first) {
            writer.moveTo(side.p1);
            startTangent = side;
            first = false;
        } else {
            writer.bevel(previous, side);
        }
        writer.lineTo(side.p2);
        previous = next;
    }
    if (!first && relativelyEqual(begin.x, previous.x) && relativelyEqual(begin.y, previous.y))
        writer.bevel(previous, startTangent);
}

} // namespace

std::vector<std::vector<PointF>> closedPolygonOutline(const std::vector<PointF>& corners, double width)
{
    if (corners.size() < 2)
        return {};
    std::vector<PointF> closed = corners;
    // Repeating the first corner makes the closing side an ordinary one for the walk.
    closed.push_back(corners.front());
    const double half = width / 2;
    // Straight sides only: no curve to flatten.
    OutlineWriter writer(half, 1);
    // The two walks run opposite ways round and lie on either side of the path. For a simple
    // polygon their windings cancel inside the inner contour, so a non-zero fill leaves the middle
    // empty.
    strokePolygonSide(writer, closed, false, half);
    strokePolygonSide(writer, closed, true, half);
    return writer.take();
}

std::vector<std::vector<PointF>> closedCubicsOutline(
    const std::vector<PointF>& path, double width, double curveThreshold, double flatness)
{
    // A start point and one cubic are the least that can be stroked.
    if (path.size() < 4)
        return {};
    const double half = width / 2;
    OutlineWriter writer(half, flatness);
    strokeClosedSide(writer, path, false, half, float(curveThreshold));
    strokeClosedSide(writer, path, true, half, float(curveThreshold));
    return writer.take();
}

} // namespace core

#include "raster_stroke.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// The length of a cubic's control arm for a quarter circle of radius 1.
constexpr double Kappa = 0.5522847498;

// Equal to about twelve digits, relative to the smaller.
bool relativelyEqual(double a, double b)
{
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
        const double old = this->length();
        if (old > 0)
            p2 = {p1.x + length * (dx() / old), p1.y + length * (dy() / old)};
    }
    // Turned a quarter, counter-clockwise on screen, from p1.
    Segment normal() const { return {p1, {p1.x + dy(), p1.y - dx()}}; }
};

struct Cubic {
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

std::pair<Cubic, Cubic> halves(const Cubic& b)
{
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
        m_points.push_back(p);
    }
    void lineTo(PointF p)
    {
        remember(p);
        m_points.push_back(p);
    }
    void cubicTo(PointF c1, PointF c2, PointF end)
    {
        // The direction into the end, for the next join, as the stroker keeps it.
        if (c2.x == end.x && c2.y == end.y) {
            if (!(c1.x == end.x && c1.y == end.y))
                m_back2 = c1;
            else
                m_back2 = m_back1;
        } else {
            m_back2 = c2;
        }
        m_back1 = end;
        appendFlattenedCubic(m_points, m_points.back(), c1, c2, end, m_flatness);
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
        if (dot > 0)
            l1 = {previous.p2, previous.p1};
        else
            l1.translate(l1.dx(), l1.dy());
        l1.setLength(Kappa * m_half);

        Segment l2{focal, previous.p2};
        l2.translate(-l2.dy(), l2.dx());
        l2.setLength(Kappa * m_half);
        cubicTo(l1.p2, l2.p2, l2.p1);

        l2 = {l2.p1, {l2.p1.x - l2.dx(), l2.p1.y - l2.dy()}};
        l1.translate(next.p1.x - l1.p1.x, next.p1.y - l1.p1.y);
        cubicTo(l2.p2, l1.p2, l1.p1);
    }

    std::vector<PointF> take()
    {
        if (!m_points.empty() && !fuzzyEqual(m_points.back(), m_points.front()))
            m_points.push_back(m_points.front());
        return std::move(m_points);
    }

private:
    void remember(PointF p)
    {
        m_back2 = m_back1;
        m_back1 = p;
    }

    double m_half;
    double m_flatness;
    PointF m_back1;
    PointF m_back2;
    std::vector<PointF> m_points;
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
        if (l > 1.) {
            d = std::abs(x4x1 * (b->y1 - b->y2) - y4y1 * (b->x1 - b->x2))
                + std::abs(x4x1 * (b->y1 - b->y3) - y4y1 * (b->x1 - b->x3));
        } else {
            d = std::abs(b->x1 - b->x2) + std::abs(b->y1 - b->y2) + std::abs(b->x1 - b->x3) + std::abs(b->y1 - b->y3);
            l = 1.;
        }
        if (d < flatness * l || levels[top] == 0) {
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
    if (fuzzyEqual(from, to))
        return {};
    const double half = width / 2;
    OutlineWriter writer(half, flatness);
    const Segment forward = offsetSide(from, to, half);
    writer.moveTo(forward.p1);
    writer.lineTo(forward.p2);
    const Segment backward = offsetSide(to, from, half);
    writer.roundCap(to, backward);
    writer.lineTo(backward.p2);
    writer.roundCap(from, forward);
    return writer.take();
}

} // namespace core

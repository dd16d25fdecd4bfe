/*
 * Turns polygon sides into edges and fills the rows between them. fillFixedPolygons finds the rows
 * to cover, addLine makes a side into an Edge, with standOnSide moving what lies beyond the clip
 * onto its sides, and fillEdges steps the edges down and paints the spans. The sides of all
 * polygons share one list, so windings add up across polygons. Points come in as 26.6 and edges
 * are stepped in 16.16.
 */
#include "raster_scan.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

using Fixed = std::int64_t;

// 16.16 fixed point, the scan converter's unit along a row.
constexpr Fixed One = 1 << 16;
constexpr Fixed Half = One / 2;

Fixed toFixed16(double value)
{
    return static_cast<Fixed>(value * 65536.);
}

Fixed fixedMultiply(Fixed a, Fixed b)
{
    return (a * b) >> 16;
}

// The shift floors, so -0.5 becomes -1 where dividing and truncating would give 0.
int fixedToInt(Fixed value)
{
    return static_cast<int>(value >> 16);
}

// An edge over the rows top..bottom: where it crosses the first row's centre, plus a
// pixel's half (so that truncating gives the first pixel whose centre is right of it),
// and how far it moves a row.
struct Edge {
    Fixed x = 0;
    Fixed delta = 0;
    int top = 0;
    // Inclusive: the edge still counts on this row and leaves the active list after it.
    int bottom = 0;
    int winding = 0;
};

class EdgeList {
public:
    // The right side stands one past the last column, because a span excludes its right end: for
    // columns 0 to 9 the sides are at 0 and 10.
    EdgeList(int top, int bottom, int left, int right)
        : m_top(top)
        , m_bottom(bottom)
        , m_left(left * One)
        , m_right((Fixed(right) + 1) * One)
    {}

    void addLine(FixedPoint a, FixedPoint b);
    std::vector<Edge>& edges() { return m_edges; }

private:
    bool standOnSide(Fixed& x, int& top, int& bottom, Fixed slope, Fixed side, int winding);

    int m_top;
    int m_bottom;
    Fixed m_left;
    Fixed m_right;
    std::vector<Edge> m_edges;
};

// The part of an edge beyond a side of the clip is moved onto that side; true when
// nothing of the edge is left to add.
bool EdgeList::standOnSide(Fixed& x, int& top, int& bottom, Fixed slope, Fixed side, int winding)
{
    const bool right = side == m_right;
    // An edge that starts exactly on the side is kept if it heads inward; otherwise it stands on
    // the side for all its rows.
    if (x == side) {
        if ((slope > 0) != right)
            return false;
        m_edges.push_back({side, 0, top, bottom, winding});
        return true;
    }
    const Fixed last = x + slope * (bottom - top);
    if (last == side) {
        if ((slope < 0) != right)
            return false;
        m_edges.push_back({side, 0, top, bottom, winding});
        return true;
    }
    const bool crosses = (last < side) != (x < side);
    if (crosses) {
        // The slope is scaled to a real number, so the quotient is a count of rows in 16.16.
        const Fixed rows = static_cast<Fixed>((side - x) / (slope * (1. / 65536.)));
        // With the left side at 0, x at -2.5 and a slope of 1, rows is 2.5 and height 2: the rows
        // at -2.5, -1.5 and -0.5 go onto the side, and the rest starts at 0.5, three rows down.
        if ((x < side) != right) {
            // The upper part lies beyond the side.
            const int height = fixedToInt(rows + 1);
            const int middle = top + height;
            m_edges.push_back({side, 0, top, middle, winding});
            if (middle == bottom)
                return true;
            x += slope * (height + 1);
            top = middle + 1;
        } else {
            // The lower part does.
            const int height = fixedToInt(rows);
            const int middle = top + height;
            if (middle != bottom) {
                m_edges.push_back({side, 0, middle + 1, bottom, winding});
                bottom = middle;
            }
        }
        // The part inside is left in x, top and bottom, which addLine then tests against the other
        // side or adds.
        return false;
    }
    if ((x < side) != right) {
        m_edges.push_back({side, 0, top, bottom, winding});
        return true;
    }
    return false;
}

void EdgeList::addLine(FixedPoint a, FixedPoint b)
{
    int winding = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
    }
    // The rows whose centres lie between the ends.
    int top = std::max(m_top, static_cast<int>((a.y + 32) >> 6));
    // A row centre level with a corner belongs to the side above: y 0 to 32 covers row 0, and 32
    // to 96 covers row 1 alone, so a corner is not counted twice. A level side gets top above
    // bottom and is dropped, which also keeps the slope's divisor from being zero.
    int bottom = std::min(m_bottom, static_cast<int>((b.y - 32) >> 6));
    if (top > bottom)
        return;
    const Fixed ax = Half + a.x * 1024;
    if (b.x == a.x) {
        m_edges.push_back({std::clamp(ax, m_left, m_right), 0, top, bottom, winding});
        return;
    }
    const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
    const Fixed slopeFixed = toFixed16(slope);
    // Goes straight to the centre of row top, however many rows the clip has taken off above it.
    Fixed x = ax + fixedMultiply(slopeFixed, Fixed(top) * One + Half - a.y * 1024);
    if (standOnSide(x, top, bottom, slopeFixed, m_left, winding))
        return;
    if (standOnSide(x, top, bottom, slopeFixed, m_right, winding))
        return;
    m_edges.push_back({x, slopeFixed, top, bottom, winding});
}

struct Crossing {
    int x;
    int winding;
};

// Row by row, the spans between crossings where the winding is not zero.
void fillEdges(const Image& image, std::vector<Edge>& edges, int lastRow, std::uint32_t colour)
{
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });
    // These pointers lead into `edges`, so that vector must not grow or be reordered from here on.
    std::vector<Edge*> active;
    std::vector<Crossing> crossings;
    active.reserve(edges.size());
    crossings.reserve(edges.size());
    std::size_t next = 0;
    for (int y = edges.front().top; y <= lastRow; ++y) {
        while (next < edges.size() && edges[next].top == y)
            active.push_back(&edges[next++]);
        if (active.empty()) {
            if (next == edges.size())
                break;
            // Skips empty rows; the loop's ++y then lands on the next edge's first row.
            y = edges[next].top - 1;
            continue;
        }
        // Few edges cross a row, and mostly in the order of the last one: sorted by
        // insertion.
        crossings.clear();
        bool ending = false;
        for (Edge* edge : active) {
            const Crossing crossing{fixedToInt(edge->x), edge->winding};
            auto at = crossings.end();
            while (at != crossings.begin() && (at - 1)->x > crossing.x)
                --at;
            crossings.insert(at, crossing);
            edge->x += edge->delta;
            ending = ending || edge->bottom == y;
        }
        std::uint32_t* row = image.row(y);
        int winding = 0;
        // Crossings at 2, 4, 6 and 9 with windings 1, 1, -1 and -1 fill columns 2 to 8 in three
        // spans. The fill checks no bounds and relies on the edges staying between the clip's
        // sides.
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            if (winding != 0 && crossings[i + 1].x > crossings[i].x)
                std::fill(row + crossings[i].x, row + crossings[i + 1].x, colour);
        }
        if (ending)
            std::erase_if(active, [y](const Edge* edge) { return edge->bottom == y; });
    }
}

} // namespace

std::int64_t toFixed26Dot6(double value)
{
    return static_cast<std::int64_t>(value * 64 + std::copysign(0.5, value * 64));
}

void fillFixedPolygons(
    const Image& image, const Rect& clip, const std::vector<std::vector<FixedPoint>>& polygons, std::uint32_t colour)
{
    if (clip.isEmpty() || image.isNull())
        return;
    Fixed minY = 0;
    Fixed maxY = 0;
    bool any = false;
    for (const auto& polygon : polygons) {
        for (const FixedPoint& p : polygon) {
            minY = any ? std::min(minY, p.y) : p.y;
            maxY = any ? std::max(maxY, p.y) : p.y;
            any = true;
        }
    }
    if (!any)
        return;
    const int top = std::max(clip.top, static_cast<int>((minY + 32) >> 6));
    const int bottom = std::min(clip.bottom(), static_cast<int>((maxY - 32) >> 6));
    if (top > bottom)
        return;
    EdgeList list(top, bottom, clip.left, clip.right());
    for (const auto& polygon : polygons) {
        if (polygon.size() < 2)
            continue;
        for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
            list.addLine(polygon[i], polygon[i + 1]);
        // A polygon that already repeats its first corner needs no closing side.
        if (!(polygon.back() == polygon.front()))
            list.addLine(polygon.back(), polygon.front());
    }
    fillEdges(image, list.edges(), bottom, colour);
}

} // namespace core

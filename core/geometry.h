#pragma once

// Points, sizes and rectangles in pixels, whole or not: the value types that core and
// the forms API share, so that no host type crosses either. The surface joins and rounds
// them for every drawing, so what it uses is defined here, where calls inline.

#include <algorithm>
#include <cmath>

namespace core {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct PointF {
    double x = 0;
    double y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
    friend PointF operator+(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
    friend PointF operator-(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
    friend PointF operator*(PointF p, double factor) { return {p.x * factor, p.y * factor}; }
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct SizeF {
    double width = 0;
    double height = 0;
    friend bool operator==(const SizeF&, const SizeF&) = default;
};

// A rectangle of pixels: left, top, width and height.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const { return x >= left && y >= top && x <= right() && y <= bottom(); }
    Rect intersected(const Rect& other) const
    {
        const int l = std::max(left, other.left);
        const int t = std::max(top, other.top);
        const int r = std::min(right(), other.right());
        const int b = std::min(bottom(), other.bottom());
        return {l, t, std::max(0, r - l + 1), std::max(0, b - t + 1)};
    }
    // Whether the two share a pixel; an empty rectangle shares none.
    bool intersects(const Rect& other) const { return !intersected(other).isEmpty(); }
    // The bounding rectangle of both; an empty one adds nothing.
    Rect united(const Rect& other) const
    {
        if (other.isEmpty())
            return isEmpty() ? Rect{} : *this;
        if (isEmpty())
            return other;
        const int l = std::min(left, other.left);
        const int t = std::min(top, other.top);
        return {l, t, std::max(right(), other.right()) - l + 1, std::max(bottom(), other.bottom()) - t + 1};
    }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
    // Moves the left, top, right and bottom edges by the given amounts.
    Rect adjusted(int dl, int dt, int dr, int db) const
    {
        return {left + dl, top + dt, width + dr - dl, height + db - dt};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle in fractional pixels; right and bottom are its far edges (left + width),
// not its last pixels. A negative width or height is kept until normalized.
struct RectF {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    RectF() = default;
    RectF(double l, double t, double w, double h)
        : left(l)
        , top(t)
        , width(w)
        , height(h)
    {}
    // A whole-pixel rectangle covers its pixels up to their far edges.
    explicit RectF(const Rect& r)
        : left(r.left)
        , top(r.top)
        , width(r.width)
        , height(r.height)
    {}

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool isEmpty() const { return !(width > 0 && height > 0); }
    // No extent at all: what a function that finds nothing returns.
    bool isNull() const { return width == 0 && height == 0; }
    // Moves the left, top, right and bottom edges by the given amounts.
    RectF adjusted(double dl, double dt, double dr, double db) const
    {
        return {left + dl, top + dt, width + dr - dl, height + db - dt};
    }
    RectF translated(double dx, double dy) const { return {left + dx, top + dy, width, height}; }
    RectF translated(PointF by) const { return translated(by.x, by.y); }
    RectF normalized() const
    {
        RectF r = *this;
        if (r.width < 0) {
            r.left += r.width;
            r.width = -r.width;
        }
        if (r.height < 0) {
            r.top += r.height;
            r.height = -r.height;
        }
        return r;
    }
    // The whole pixels it touches, even in part: its edges rounded outwards.
    Rect alignedRect() const
    {
        const int l = static_cast<int>(std::floor(left));
        const int t = static_cast<int>(std::floor(top));
        return {l, t, static_cast<int>(std::ceil(right())) - l, static_cast<int>(std::ceil(bottom())) - t};
    }
    // Whether the two share an area; touching edges do not count, nor an empty rectangle.
    bool intersects(const RectF& other) const;
    friend bool operator==(const RectF&, const RectF&) = default;
};

} // namespace core

#pragma once

// The rasterisers of the surfaces: spans of rows, discs, lines along an axis and clipping,
// as the painter's aliased drawing sets their pixels. Kept apart from the surface so that
// they can move into the core.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {

inline bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
inline bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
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
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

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

// The rows of device pixels whose centres lie inside a circle, as spans from `first` to
// `last` within `clip`.
template <typename Span> void forEachDiscSpan(double cx, double cy, double r, const QRect& clip, Span span)
{
    const int top = std::max(clip.top(), floorInt(cy - r));
    const int bottom = std::min(clip.bottom(), ceilInt(cy + r));
    for (int j = top; j <= bottom; ++j) {
        const double dy = j + 0.5 - cy;
        const double chord = r * r - dy * dy;
        if (chord < 0)
            continue;
        const double half = std::sqrt(chord);
        const int first = std::max(clip.left(), ceilInt(cx - half - 0.5));
        const int last = std::min(clip.right(), floorInt(cx + half - 0.5));
        if (first <= last)
            span(j, first, last);
    }
}

// A line along an axis, with its round ends: the device pixels whose centres lie within
// `r` of the segment from a to b (device pixels), as the painter strokes it, within 0 to
// maxX and maxY: span(row, first, last) for each row of it, column(top, bottom, first,
// last) for the body of a vertical one.
template <typename Span, typename Column>
void forEachAxisLineRun(QPointF a, QPointF b, double r, int maxX, int maxY, Span spanOut, Column columnOut)
{
    const bool horizontal = a.y() == b.y();
    // The stroke runs from low to high along its axis and is centred on `across`.
    const double low = horizontal ? std::min(a.x(), b.x()) : std::min(a.y(), b.y());
    const double high = horizontal ? std::max(a.x(), b.x()) : std::max(a.y(), b.y());
    const double across = horizontal ? a.y() : a.x();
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

// Writes spans of rows in one colour straight into an image, noting the device pixels
// written and the box of those that changed. A span is read before it is written: a
// figure drawn again over itself changes nothing, and its rows are left clean.
class SpanWriter {
public:
    // Writes only within `clip`, the whole image when null.
    SpanWriter(QImage& image, QRgb value, const QRect& clip = QRect())
        : m_bits(image.bits())
        , m_bytesPerLine(image.bytesPerLine())
        , m_value(value)
        , m_clip(clip.isNull() ? image.rect() : clip)
    {}

    void write(int row, int first, int last)
    {
        if (row < m_clip.top() || row > m_clip.bottom())
            return;
        first = std::max(first, m_clip.left());
        last = std::min(last, m_clip.right());
        if (first > last)
            return;
        int changedFirst = first;
        int changedLast = last;
        if (writeRow(rowAt(row), m_value, changedFirst, changedLast))
            m_changed.note(changedFirst, changedLast, row, row);
        m_written.note(first, last, row, row);
    }

    // The same span on each row from top to bottom, as the body of a vertical line: the
    // rows from the first to the last that differ are a walk down the rows, a store or
    // two on each.
    void writeColumn(int top, int bottom, int first, int last)
    {
        top = std::max(top, m_clip.top());
        bottom = std::min(bottom, m_clip.bottom());
        first = std::max(first, m_clip.left());
        last = std::min(last, m_clip.right());
        if (top > bottom || first > last)
            return;
        m_written.note(first, last, top, bottom);
        // Kept in locals: the image's pixels could alias the members.
        const QRgb value = m_value;
        const qsizetype bytesPerLine = m_bytesPerLine;
        const int count = last - first + 1;
        uchar* const start = m_bits + qsizetype(first) * 4;
        const auto pixelsOf = [&](int row) { return reinterpret_cast<QRgb*>(start + row * bytesPerLine); };
        const auto differs = [&](int row) {
            const QRgb* pixels = pixelsOf(row);
            QRgb difference = 0;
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
        uchar* bits = reinterpret_cast<uchar*>(pixelsOf(top));
        for (int row = top; row <= bottom; ++row, bits += bytesPerLine) {
            auto* pixels = reinterpret_cast<QRgb*>(bits);
            for (int x = 0; x < count; ++x)
                pixels[x] = value;
        }
        m_changed.note(first, last, top, bottom);
    }

    QRect written() const { return m_written.rect(); }
    QRect changedPixels() const { return m_changed.rect(); }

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
        QRect rect() const { return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect(); }
    };

    QRgb* rowAt(int row) const { return reinterpret_cast<QRgb*>(m_bits + row * m_bytesPerLine); }

    // Writes the span from first to last; whether a pixel changed, with first and last
    // narrowed to those that did.
    static bool writeRow(QRgb* line, QRgb value, int& first, int& last)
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

    uchar* m_bits;
    qsizetype m_bytesPerLine;
    QRgb m_value;
    QRect m_clip;
    Box m_written;
    Box m_changed;
};

} // namespace forms

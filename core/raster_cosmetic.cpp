/*
 * Steps closed outlines pixel by pixel in fixed point, after cutting each piece to a box in
 * floating point. Both entry points first work out where the closing piece ends with
 * findLastPixel, then feed pieces in path order to stroke, cubics by way of renderCubic's halving.
 * The joins rest on m_lastPixel, m_lastDirection and m_lastAxisAligned, which a piece reads and
 * then updates for the next, so the order of pieces matters. Positions along the stepping axis are
 * 26.6 fixed point, those across it 16.16.
 */
#include "raster_cosmetic.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace core {

namespace {

// Truncates toward zero rather than rounding: 1.51 gives 96, not 97.
int toF26Dot6(double value)
{
    return static_cast<int>(value * 64.);
}

// The quotient in 16.16: 32 over 128 gives 16384, a quarter. The numerator is widened because the
// product would overflow an int from 32768 up, which is 512 pixels. The denominator must not be
// zero.
int fixedDivide(int numerator, int denominator)
{
    return static_cast<int>(static_cast<long long>(numerator) * (1 << 16) / denominator);
}

int swapCaps(int caps)
{
    return ((caps & 1) << 1) | ((caps & 2) >> 1);
}

// Pushes the ends out by half a pixel where they are capped.
void capAdjust(int caps, int& major1, int& major2, int& minor, int increment)
{
    // The minor value belongs to major1, so moving that end back half a pixel takes it back half a
    // step as well; moving major2 leaves it alone.
    if (caps & 1) {
        major1 -= 32;
        minor -= increment >> 1;
    }
    if (caps & 2)
        major2 += 32;
}

// Halves the cubic held end first in points[0..3] into points[0..3] (the half at the
// end) and points[3..6] (the half at the start).
void halveCubic(PointF* points)
{
    constexpr double Half = .5;
    double a;
    double b;
    double c;
    double d;
    // The start is copied out first because points[3] is overwritten with the midpoint below. In
    // one coordinate 0, 0, 8, 8 becomes 0, 0, 2, 4, 6, 8, 8.
    points[6].x = points[3].x;
    c = points[1].x;
    d = points[2].x;
    points[1].x = a = (points[0].x + c) * Half;
    points[5].x = b = (points[3].x + d) * Half;
    c = (c + d) * Half;
    points[2].x = a = (a + c) * Half;
    points[4].x = b = (b + c) * Half;
    points[3].x = (a + b) * Half;

    points[6].y = points[3].y;
    c = points[1].y;
    d = points[2].y;
    points[1].y = a = (points[0].y + c) * Half;
    points[5].y = b = (points[3].y + d) * Half;
    c = (c + d) * Half;
    points[2].y = a = (a + c) * Half;
    points[4].y = b = (b + c) * Half;
    points[3].y = (a + b) * Half;
}

} // namespace

// The stepping box is wider than the device, so that lines are cut outside the pixels that can be
// set.
CosmeticStroker::CosmeticStroker(const Image& image, const Rect& device, const Rect& clip, std::uint32_t colour)
    : m_image(image)
    , m_clip(clip.intersected(device))
    , m_colour(colour)
    , m_xmin(device.left - 1)
    , m_xmax(device.right() + 2)
    , m_ymin(device.top - 1)
    , m_ymax(device.bottom() + 2)
{}

void CosmeticStroker::setPixel(int x, int y)
{
    if (m_clip.contains(x, y))
        m_image.setPixel(x, y, m_colour);
}

// Cuts the line to the stepping box; true when nothing of it is left. A cut end forgets
// the last pixel, so that the next piece is not joined to it.
bool CosmeticStroker::cut(double& x1, double& y1, double& x2, double& y2)
{
    const auto clipped = [this] {
        m_lastPixel.x = -1;
        return true;
    };
    // When x1 is outside and x2 is not, the two differ and the division holds. With m_xmin at -1,
    // a line from (-5, 0) to (3, 8) has 4 added to y1 and starts at (-1, 4).
    if (x1 < m_xmin) {
        if (x2 <= m_xmin)
            return clipped();
        y1 += (y2 - y1) / (x2 - x1) * (m_xmin - x1);
        x1 = m_xmin;
    } else if (x1 > m_xmax) {
        if (x2 >= m_xmax)
            return clipped();
        y1 += (y2 - y1) / (x2 - x1) * (m_xmax - x1);
        x1 = m_xmax;
    }
    if (x2 < m_xmin) {
        m_lastPixel.x = -1;
        y2 += (y2 - y1) / (x2 - x1) * (m_xmin - x2);
        x2 = m_xmin;
    } else if (x2 > m_xmax) {
        m_lastPixel.x = -1;
        y2 += (y2 - y1) / (x2 - x1) * (m_xmax - x2);
        x2 = m_xmax;
    }
    // The y pass moves ends along the line already cut in x, so they stay within the x range.
    if (y1 < m_ymin) {
        if (y2 <= m_ymin)
            return clipped();
        x1 += (x2 - x1) / (y2 - y1) * (m_ymin - y1);
        y1 = m_ymin;
    } else if (y1 > m_ymax) {
        if (y2 >= m_ymax)
            return clipped();
        x1 += (x2 - x1) / (y2 - y1) * (m_ymax - y1);
        y1 = m_ymax;
    }
    if (y2 < m_ymin) {
        m_lastPixel.x = -1;
        x2 += (x2 - x1) / (y2 - y1) * (m_ymin - y2);
        y2 = m_ymin;
    } else if (y2 > m_ymax) {
        m_lastPixel.x = -1;
        x2 += (x2 - x1) / (y2 - y1) * (m_ymax - y2);
        y2 = m_ymax;
    }
    return false;
}

// The direction and last pixel of the closing piece, so that the first piece joins it
// as it joins the piece before it.
void CosmeticStroker::findLastPixel(double rx1, double ry1, double rx2, double ry2)
{
    // A negative x stands for no pixel: stroke tests for it before joining. It stays so when the
    // piece is cut away or covers no pixel position.
    m_lastPixel = {-1, -1};
    if (cut(rx1, ry1, rx2, ry2))
        return;
    int x1 = toF26Dot6(rx1);
    int y1 = toF26Dot6(ry1);
    int x2 = toF26Dot6(rx2);
    int y2 = toF26Dot6(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx < dy) {
        bool swapped = false;
        if (y1 > y2) {
            swapped = true;
            std::swap(y1, y2);
            std::swap(x1, x2);
        }
        const int xinc = fixedDivide(x2 - x1, y2 - y1);
        int x = x1 * (1 << 10);
        // The rows are half open: from 1.0 to 4.0 the ends are 64 and 256, giving rows 1 to 3. Row
        // 4 is left to the piece that starts there.
        const int y = (y1 + 32) >> 6;
        const int ys = (y2 + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        if (y != ys) {
            // Carries x from the end of the piece to the place where row y is sampled. The
            // distance is 26.6 and xinc 16.16, so shifting by 6 gives 16.16 again.
            x += (((y << 6) + round - y1) * xinc) >> 6;
            // After a swap the path runs up the rows, so its last pixel lies in the first row.
            if (swapped) {
                m_lastPixel = {x >> 16, y};
                m_lastDirection = BottomToTop;
            } else {
                m_lastPixel = {(x + (ys - y - 1) * xinc) >> 16, ys - 1};
                m_lastDirection = TopToBottom;
            }
            m_lastAxisAligned = std::abs(xinc) < (1 << 14);
        }
        return;
    }
    if (!dx)
        return;
    bool swapped = false;
    if (x1 > x2) {
        swapped = true;
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The same with x as the stepping axis. This arithmetic has to match that in stroke, or the
    // first piece would be joined to the wrong pixel.
    const int yinc = fixedDivide(y2 - y1, x2 - x1);
    int y = y1 * (1 << 10);
    const int x = (x1 + 32) >> 6;
    const int xs = (x2 + 32) >> 6;
    const int round = yinc > 0 ? 32 : 0;
    if (x != xs) {
        y += (((x << 6) + round - x1) * yinc) >> 6;
        if (swapped) {
            m_lastPixel = {x, y >> 16};
            m_lastDirection = RightToLeft;
        } else {
            m_lastPixel = {xs - 1, (y + (xs - x - 1) * yinc) >> 16};
            m_lastDirection = LeftToRight;
        }
        m_lastAxisAligned = std::abs(yinc) < (1 << 14);
    }
}

void CosmeticStroker::strokeClosedCubics(const std::vector<PointF>& path)
{
    if (path.size() < 4)
        return;
    m_lastPixel = {};
    const std::size_t n = path.size();
    findLastPixel(path[n - 2].x, path[n - 2].y, path[n - 1].x, path[n - 1].y);
    PointF p = path[0];
    for (std::size_t i = 1; i + 2 < n; i += 3) {
        // Held end first, as the halving keeps them.
        PointF points[3 * 6 + 4];
        // Each of the six halvings moves the working window up by three, as far as points[18..21],
        // hence 22 elements. A higher level needs a larger array.
        points[3] = p;
        points[2] = path[i];
        points[1] = path[i + 1];
        points[0] = path[i + 2];
        renderCubic(points, 6, NoCaps);
        p = path[i + 2];
    }
}

void CosmeticStroker::renderCubic(PointF* points, int level, int caps)
{
    if (level) {
        // The cross products below are the chord's length times a control point's distance from
        // it. For a level chord of 8, len is 2: a control point 1 pixel off gives 8 and halves the
        // cubic, one 0.2 off gives 1.6 and passes.
        const double dx = points[3].x - points[0].x;
        const double dy = points[3].y - points[0].y;
        const double len = .25 * (std::abs(dx) + std::abs(dy));
        if (std::abs(dx * (points[0].y - points[2].y) - dy * (points[0].x - points[2].x)) >= len
            || std::abs(dx * (points[0].y - points[1].y) - dy * (points[0].x - points[1].x)) >= len) {
            halveCubic(points);
            --level;
            // The half at the start is drawn first to keep path order. Its own halvings leave
            // points[3] unwritten, so the shared joint still serves the second call.
            renderCubic(points + 3, level, caps & CapBegin);
            renderCubic(points, level, caps & CapEnd);
            return;
        }
    }
    stroke(points[3].x, points[3].y, points[0].x, points[0].y, caps);
}

// One piece, stepped along its major axis; where it meets the last piece, the shared
// pixel is set once and a corner pixel the turn would skip is added.
bool CosmeticStroker::stroke(double rx1, double ry1, double rx2, double ry2, int caps)
{
    bool drawn = std::abs(rx2 - rx1) + std::abs(ry2 - ry1) >= 1.0;
    if (cut(rx1, ry1, rx2, ry2))
        return true;
    int x1 = toF26Dot6(rx1);
    int y1 = toF26Dot6(ry1);
    int x2 = toF26Dot6(rx2);
    int y2 = toF26Dot6(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    Pixel last = m_lastPixel;
    const bool vertical = dx < dy;
    // With no extent on either axis there is no slope to divide by.
    if (!vertical && !dx)
        return true;
    // Along y for a steep piece, along x for a shallow one: major and minor axes.
    int& major1 = vertical ? y1 : x1;
    int& major2 = vertical ? y2 : x2;
    int& minor1 = vertical ? x1 : y1;
    int& minor2 = vertical ? x2 : y2;
    Direction direction = vertical ? TopToBottom : LeftToRight;
    bool swapped = false;
    // Stepping runs upward along the axis either way; the direction and the exchanged caps keep
    // which way the path goes.
    if (major1 > major2) {
        swapped = true;
        std::swap(major1, major2);
        std::swap(minor1, minor2);
        caps = swapCaps(caps);
        direction = vertical ? BottomToTop : RightToLeft;
    }
    const int increment = fixedDivide(minor2 - minor1, major2 - major1);
    int minor = minor1 * (1 << 10);
    const int mask = vertical ? VerticalMask : HorizontalMask;
    // The mask turns a direction into its opposite: TopToBottom is 1, and 1 ^ 3 is 2, BottomToTop.
    // A piece that doubles back is capped where the path enters it, which after a swap is the
    // major2 end.
    if ((m_lastDirection ^ mask) == direction)
        caps |= swapped ? CapEnd : CapBegin;
    capAdjust(caps, major1, major2, minor, increment);
    int major = (major1 + 32) >> 6;
    int majorEnd = (major2 + 32) >> 6;
    const int round = increment > 0 ? 32 : 0;
    if (major != majorEnd) {
        minor += (((major << 6) + round - major1) * increment) >> 6;
        const auto pixelAt = [vertical](int along, int across) {
            return vertical ? Pixel{across, along} : Pixel{along, across};
        };
        Pixel first = pixelAt(major, minor >> 16);
        last = pixelAt(majorEnd - 1, (minor + (majorEnd - major - 1) * increment) >> 16);
        if (swapped)
            std::swap(first, last);
        const bool axisAligned = std::abs(increment) < (1 << 14);
        if (m_lastPixel.x >= 0) {
            if (first.x == m_lastPixel.x && first.y == m_lastPixel.y) {
                // Set by the last piece already.
                if (swapped) {
                    // After a swap the path's first pixel is at majorEnd - 1, so the range shrinks
                    // there.
                    --majorEnd;
                } else {
                    ++major;
                    minor += increment;
                }
            } else if (m_lastDirection != direction
                && (((axisAligned && m_lastAxisAligned) && m_lastPixel.x != first.x && m_lastPixel.y != first.y)
                    || (std::abs(m_lastPixel.x - first.x) > 1 || std::abs(m_lastPixel.y - first.y) > 1))) {
                // A pixel missing at the turn.
                if (swapped) {
                    ++majorEnd;
                } else {
                    // A level piece at y 0.6 from x 2 to 5 ends on pixel (4, 0), and one going
                    // straight down from there starts on (5, 1). Both coordinates differ, so the
                    // range grows back by one and (5, 0) is set.
                    --major;
                    minor -= increment;
                }
            }
        }
        m_lastDirection = direction;
        m_lastAxisAligned = axisAligned;
        do {
            const Pixel p = pixelAt(major, minor >> 16);
            setPixel(p.x, p.y);
            minor += increment;
        } while (++major < majorEnd);
        drawn = true;
    }
    // When no pixel was set, this puts back the value m_lastPixel had after the cut.
    m_lastPixel = last;
    return drawn;
}

void CosmeticStroker::strokeClosedPolygon(const std::vector<PointF>& corners)
{
    if (corners.size() < 2)
        return;
    m_lastPixel = {};
    const PointF moved = corners.front();
    // The closing side is drawn last, but the first side needs its final pixel and direction.
    findLastPixel(corners.back().x, corners.back().y, moved.x, moved.y);
    PointF p = moved;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const PointF next = corners[i];
        const bool drawn = stroke(p.x, p.y, next.x, next.y, NoCaps);
        // A corner too close to the last to set a pixel is passed over, so that a run
        // of tiny pieces leaves no gap; the second and last corners are always taken.
        if (drawn || i == 1 || i == corners.size() - 1)
            p = next;
    }
    stroke(p.x, p.y, moved.x, moved.y, NoCaps);
}

} // namespace core

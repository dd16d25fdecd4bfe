#include "web_screen.h"

#include "fullwidth.h"
#include "palette.h"
#include "raster.h"
#include "web_glyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace parastep {

namespace {

// The plot's marker, which the desktop's rendering gives pixel for pixel.
constexpr float MarkerRadius = 4;
constexpr float MarkerRatio = 0.899F;

constexpr double MinScale = 0.25;
constexpr double MaxScale = 8;

const web_glyphs::Entry* findEntry(const web_glyphs::Set& set, char16_t c)
{
    const web_glyphs::Entry* end = set.entries + set.count;
    const web_glyphs::Entry* found = std::lower_bound(
        set.entries, end, c, [](const web_glyphs::Entry& e, char16_t key) { return e.character < key; });
    return found != end && found->character == c ? found : nullptr;
}

// A rendered picture as a stamp of its ink's box, and where that box lies from its anchor.
struct Picture {
    core::Stamp stamp;
    int left = 0;
    int top = 0;
};

Picture pictureOf(const web_glyphs::Set& set, const web_glyphs::Entry& e)
{
    Picture p;
    p.left = e.left;
    p.top = e.top;
    const std::uint8_t* data = set.data + e.offset;
    if (set.depth == 1) {
        p.stamp = core::unpackBits(e.width, e.height, data);
    } else {
        p.stamp.width = e.width;
        p.stamp.height = e.height;
        p.stamp.alpha.assign(data, data + std::size_t(e.width) * e.height);
    }
    return p;
}

// The picture of a character in its cells (or as a symbol), the mark for a missing one
// when the set lacks it.
Picture characterPicture(const web_glyphs::Set& set, char16_t c)
{
    if (const web_glyphs::Entry* e = findEntry(set, c))
        return pictureOf(set, *e);
    if (const web_glyphs::Entry* e = findEntry(web_glyphs::Cells, web_glyphs::Missing))
        return pictureOf(web_glyphs::Cells, *e);
    return {};
}

// A picture laid into a stamp of the given size at an offset, what falls outside cut off.
core::Stamp placed(const Picture& p, int width, int height)
{
    core::Stamp stamp{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), 0)};
    for (int y = 0; y < p.stamp.height; ++y) {
        for (int x = 0; x < p.stamp.width; ++x) {
            const int tx = x + p.left;
            const int ty = y + p.top;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height)
                stamp.alpha[std::size_t(ty * width + tx)] = p.stamp.at(x, y);
        }
    }
    return stamp;
}

} // namespace

// Text ---------------------------------------------------------------------------------

void WebScreen::planeCleared(std::uint32_t background)
{
    m_planeDrawings.clear(background);
    m_drawn = 0;
    m_plane.fill(background);
}

// Keys ---------------------------------------------------------------------------------

void WebScreen::pressKey(const std::u16string& key)
{
    queueKeys(key);
}

std::u16string WebScreen::InKey()
{
    if (m_closed)
        throw Closed{};
    return takeKey();
}

// Without a waiter nothing can ever bring a key: the routine ends instead of spinning.
void WebScreen::waitForInput()
{
    if (hasKeys() || m_closed)
        return;
    if (!m_waiter)
        throw Closed{};
    m_waiter();
}

void WebScreen::dropKeys()
{
    if (m_pump)
        m_pump();
    clearKeys();
}

// Graphics -----------------------------------------------------------------------------

void WebScreen::drawOnPlane(PlaneDrawing drawing)
{
    m_planeDrawings.add(std::move(drawing));
    changed();
}

void WebScreen::DrawLine(float x1, float y1, float x2, float y2, int colour)
{
    const core::Point from = toPlane(x1, y1);
    const core::Point to = toPlane(x2, y2);
    const std::uint32_t pen = core::paletteColour(colour);
    drawOnPlane([from, to, pen](const core::Image& image, double scale) {
        if (scale == 1) {
            core::drawLine(image, from, to, pen);
            return;
        }
        // Below one device pixel wide the desktop's pen is a one-pixel line through the
        // pixels of the end points' centres.
        if (scale < 1) {
            const auto at = [scale](core::Point p) {
                return core::Point{static_cast<int>(std::floor((p.x + 0.5) * scale)),
                    static_cast<int>(std::floor((p.y + 0.5) * scale))};
            };
            core::drawLine(image, at(from), at(to), pen);
            return;
        }
        // A plane pixel wide through the centres of the end pixels, with square ends,
        // as the desktop strokes it at a scale.
        core::drawWideLine(image, {(from.x + 0.5) * scale, (from.y + 0.5) * scale},
            {(to.x + 0.5) * scale, (to.y + 0.5) * scale}, scale, pen);
    });
}

// The radius is in plane pixels, so a marker keeps its size in every view. The plot's
// marker at a scale of 1 is the desktop's own rendering; any other ellipse, and the
// marker at other scales, is drawn by core as near as it comes.
void WebScreen::DrawCircle(
    float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill)
{
    const core::Point at = toPlane(x, y);
    const std::uint32_t pen = core::paletteColour(colour);
    const double rx = std::clamp(double(radius), 0.0, FarOff);
    const double ry = std::clamp(rx * std::abs(ratio), 0.0, FarOff);
    const bool whole = startAngle == endAngle;
    const bool isMarker = whole && fill && radius == MarkerRadius && ratio == MarkerRatio;
    const auto radians = [](float angle) {
        const double turn = std::fmod(std::abs(double(angle)), 2 * std::numbers::pi);
        return std::isnan(turn) ? 0.0 : turn;
    };
    const double start = radians(startAngle);
    const double span = std::fmod(radians(endAngle) - start + 2 * std::numbers::pi, 2 * std::numbers::pi);

    drawOnPlane([=](const core::Image& image, double scale) {
        if (isMarker && scale == 1) {
            const web_glyphs::Entry* e = findEntry(web_glyphs::Marker, 0);
            if (e) {
                const Picture p = pictureOf(web_glyphs::Marker, *e);
                core::blendStamp(image, p.stamp, at.x + p.left, at.y + p.top, pen, core::boundsOf(image));
                return;
            }
        }
        const core::PointF centre{(at.x + 0.5) * scale, (at.y + 0.5) * scale};
        if (whole && fill) {
            core::fillEllipse(image, centre, (rx + 0.5) * scale, (ry + 0.5) * scale, pen);
            return;
        }
        if (whole) {
            core::strokeEllipse(image, centre, rx * scale, ry * scale, scale, pen);
            return;
        }
        std::vector<core::PointF> arc = core::ellipsePoints(centre, rx * scale, ry * scale, start, span);
        for (std::size_t i = 0; i + 1 < arc.size(); ++i)
            core::drawWideLine(image, arc[i], arc[i + 1], scale, pen);
        if (fill) {
            arc.push_back(centre);
            core::fillPolygon(image, arc, pen);
        }
    });
}

void WebScreen::DrawSymbol(
    float x, float y, const std::u16string& text, int xMagnification, int yMagnification, int colour)
{
    const core::Point at = toPlane(x, y);
    const int xScale = std::clamp(xMagnification, 1, 16);
    const int yScale = std::clamp(yMagnification, 1, 16);
    const std::uint32_t pen = core::paletteColour(colour);
    drawOnPlane([=](const core::Image& image, double scale) {
        int left = 0;
        for (const char16_t c : text) {
            const bool own = findEntry(web_glyphs::Symbols, c) != nullptr;
            const Picture p = characterPicture(own ? web_glyphs::Symbols : web_glyphs::Cells, c);
            const double sx = xScale * scale;
            const double sy = yScale * scale;
            const core::Stamp stamp = sx == 1 && sy == 1 ? p.stamp : core::scaledStamp(p.stamp, sx, sy);
            const int px = static_cast<int>(std::lround((at.x + (left + p.left) * xScale) * scale));
            const int py = static_cast<int>(std::lround((at.y + p.top * yScale) * scale));
            core::blendStamp(image, stamp, px, py, pen, core::boundsOf(image));
            left += core::cellsOf(c) * CellWidth;
        }
    });
}

void WebScreen::EndProgram()
{
    m_ended = true;
    m_closed = true;
    changed();
}

// Picture ------------------------------------------------------------------------------

void WebScreen::setScale(double scale)
{
    if (!(scale >= MinScale))
        scale = MinScale;
    scale = std::min(scale, MaxScale);
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_drawn = 0;
    m_plane = core::ImageBuffer();
    m_glyphs.clear();
    changed();
}

// The device pixels a rectangle of plane pixels covers at the scale: its edges rounded,
// so that neighbouring cells share an edge.
core::Rect WebScreen::scaledRect(const core::Rect& plane) const
{
    const auto edge = [this](int value) { return static_cast<int>(std::lround(value * m_scale)); };
    const int left = edge(plane.left);
    const int top = edge(plane.top);
    return {left, top, edge(plane.left + plane.width) - left, edge(plane.top + plane.height) - top};
}

const core::Stamp& WebScreen::cellGlyph(char16_t c)
{
    const auto found = m_glyphs.find(c);
    if (found != m_glyphs.end())
        return found->second;
    const Picture p = characterPicture(web_glyphs::Cells, c);
    core::Stamp cells = placed(p, core::cellsOf(c) * CellWidth, CellHeight);
    if (m_scale != 1)
        cells = core::scaledStamp(cells, m_scale);
    return m_glyphs.emplace(c, std::move(cells)).first->second;
}

void WebScreen::drawText(const core::Image& image)
{
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const Cell& cell = cellAt(column, row);
            if (!showsGlyph(cell))
                continue;
            const core::Rect cells = scaledRect(
                {column * CellWidth, row * CellHeight, core::cellsOf(cell.character) * CellWidth, CellHeight});
            core::blendStamp(
                image, cellGlyph(cell.character), cells.left, cells.top, core::paletteColour(cell.colour), cells);
        }
    }
}

core::Image WebScreen::picture()
{
    const int width = static_cast<int>(std::lround(PlaneWidth * m_scale));
    const int height = static_cast<int>(std::lround(PlaneHeight * m_scale));
    if (m_plane.width() != width || m_plane.height() != height || m_drawn > m_planeDrawings.size()) {
        m_plane.reset(width, height, m_planeDrawings.background());
        m_drawn = 0;
    }
    const core::Image plane = m_plane.view();
    for (; m_drawn < m_planeDrawings.size(); ++m_drawn)
        m_planeDrawings[m_drawn](plane, m_scale);

    if (m_picture.width() != width || m_picture.height() != height)
        m_picture.reset(width, height);
    const core::Image shown = m_picture.view();
    for (int y = 0; y < height; ++y)
        std::copy_n(plane.row(y), width, shown.row(y));
    drawText(shown);
    if (inputActive()) {
        core::fillRect(shown, scaledRect(cursorBar()), core::paletteColour(foreground()));
    }
    return shown;
}

} // namespace parastep

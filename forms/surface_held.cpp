#include "surface.h"
#include "surface_p.h"

#include "stamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace forms {

// The drawings since the last clear set pixels only within their reaches; while they
// are all known, and cover less than the ink's bounding box, they alone are filled. A
// grid is a few thin strips of a window-sized box.
void Surface::clearPersistent(const std::vector<DrawOp>& ops, bool opsComplete, const core::Rect& logicalInk)
{
    const core::Rect ink = deviceRect(logicalInk, m_dpr, m_persistent.size());
    const std::uint32_t back = core::toPixel(m_backColor);
    if (ink.isEmpty())
        return;
    const core::Image image = m_persistent.view();
    if (opsComplete) {
        std::int64_t area = 0;
        for (const DrawOp& op : ops) {
            if (!op.persistent)
                continue;
            const core::Rect r = deviceRect(op.reach, m_dpr, m_persistent.size()).intersected(ink);
            area += std::int64_t(r.width) * r.height;
        }
        if (area < std::int64_t(ink.width) * ink.height) {
            for (const DrawOp& op : ops) {
                if (op.persistent)
                    fillRows(image, deviceRect(op.reach, m_dpr, m_persistent.size()).intersected(ink), back);
            }
            return;
        }
    }
    fillRows(image, ink, back);
}

// The image keeps the picture the clear removes until it is needed (see m_heldBack):
// the drawings that made it are kept to clear it by.
void Surface::holdBackClear()
{
    if (!m_heldBack) {
        m_imageInk = m_persistentInk;
        m_imageOps.clear();
        if (m_opsComplete) {
            for (DrawOp& op : m_ops) {
                if (op.persistent)
                    m_imageOps.push_back(std::move(op));
            }
        } else {
            clearPersistent(m_imageOps, false, m_imageInk);
            m_imageInk = {};
        }
        m_heldBack = true;
    }
    m_persistentInk = {};
    m_heldOps = 0;
}

// Keeps a drawing out of its layer's image while that is held back: a line, a dot or a
// text of whole pixels, which a paint can draw straight into the window. False for one
// that must be drawn into the image now.
bool Surface::holdBack(DrawOp& op)
{
    std::size_t& held = op.persistent ? m_heldOps : m_heldTransientOps;
    if (held >= (op.persistent ? MaxHeldOps : MaxHeldTransientOps) || m_ops.size() >= MaxOps - 1)
        return false;
    core::Rect reach;
    if (op.kind == DrawOp::Segment) {
        reach = segmentReach(op);
    } else if (op.kind == DrawOp::Text) {
        core::Point origin;
        const TextStamp& stamp = textStamp(op, origin);
        if (!stamp.usable)
            return false;
        const core::Point at = origin + stamp.offset;
        reach = logicalRect({at.x, at.y, stamp.size.width, stamp.size.height}, m_dpr);
    } else if (op.kind == DrawOp::AxisLine || op.kind == DrawOp::Dot) {
        // Round ends and a dot reach half the width past the points, the pen's centring
        // half a pixel more.
        const double grow = op.width / 2.0 + 1;
        reach = core::RectF(op.a.x, op.a.y, op.b.x - op.a.x, op.b.y - op.a.y)
                    .normalized()
                    .adjusted(-grow, -grow, grow, grow)
                    .alignedRect();
    } else {
        return false;
    }
    reach = reach.intersected({0, 0, m_clientSize.width, m_clientSize.height});
    op.reach = reach;
    op.changed = reach;
    if (op.persistent)
        m_persistentInk = m_persistentInk.united(reach);
    else
        m_transientDirty = m_transientDirty.united(reach);
    ++held;
    m_ops.push_back(std::move(op));
    if (!reach.isEmpty())
        notifyChanged(reach);
    return true;
}

// Brings the image up to date: what the surface shows is not changed by it, only where
// its pixels are kept.
void Surface::settle()
{
    if (m_heldBack)
        drawHeldBack(true);
    if (m_transientHeld)
        drawHeldBack(false);
}

bool Surface::holdsDrawing() const
{
    return m_heldBack || (m_transientHeld && m_heldTransientOps > 0);
}

void Surface::settleFor(const std::vector<core::Rect>& region)
{
    // A drawing meets each rectangle once at most: a region of few cannot cut it into
    // more pieces.
    if (!holdsDrawing() || region.size() <= MaxPiecesPerHeldOp)
        return;
    // At a fractional ratio neighbouring rectangles may share a row or column of device
    // pixels; a piece counted twice there leaves the count a fair guess.
    std::vector<core::Rect> clips;
    for (const core::Rect& logical : region) {
        if (const core::Rect device = deviceRect(logical, m_dpr, m_persistent.size()); !device.isEmpty())
            clips.push_back(device);
    }
    if (const auto [pieces, drawings] = heldPieces(clips); pieces > MaxPiecesPerHeldOp * drawings)
        settle();
}

void Surface::drawHeldBack(bool persistent)
{
    if (persistent) {
        m_heldBack = false;
        clearPersistent(m_imageOps, true, m_imageInk);
        m_imageOps.clear();
        m_imageInk = {};
        m_persistentInk = {};
    } else {
        m_transientHeld = false;
        m_transientDirty = {};
    }
    std::vector<DrawOp> held;
    for (DrawOp& op : m_ops) {
        if (op.persistent == persistent)
            held.push_back(std::move(op));
    }
    std::erase_if(m_ops, [persistent](const DrawOp& op) { return op.persistent == persistent; });
    // Their reaches were reported as changed when they were held back.
    const MutedChanges muted(*this);
    for (DrawOp& op : held) {
        op.reach = {};
        op.changed = {};
        record(std::move(op));
    }
}

// Calls piece(op, clip) for each held drawing of a layer after the first `skip` and each
// of `clips` it meets, drawing by drawing. The rectangles lie in bands from top to
// bottom, as a region's do: those a drawing meets start at the first whose bottom
// reaches its top.
template <typename Piece>
void Surface::forEachHeldPiece(
    core::Size image, const std::vector<core::Rect>& clips, bool persistent, Piece piece, std::size_t skip) const
{
    for (const DrawOp& op : m_ops) {
        if (op.persistent != persistent)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        const core::Rect pixels = deviceRect(op.reach, m_dpr, image);
        auto clip = std::lower_bound(
            clips.begin(), clips.end(), pixels.top, [](const core::Rect& r, int top) { return r.bottom() < top; });
        for (; clip != clips.end() && clip->top <= pixels.bottom(); ++clip) {
            if (pixels.intersects(*clip))
                piece(op, *clip);
        }
    }
}

// The held drawings of a layer within `clips` (disjoint rectangles of device pixels of
// `image` in a region's order, the image lying as the layer's image would), over what
// the image shows there: the persistent layer's start with BackColor. Drawing by
// drawing, each within every rectangle it meets, so each is placed once.
void Surface::paintHeldBack(
    const core::Image& image, core::PixelFormat format, const std::vector<core::Rect>& clips, bool persistent) const
{
    const std::size_t drawn = persistent ? paintHeldGround(image, clips) : 0;
    forEachHeldPiece(
        {image.width, image.height}, clips, persistent,
        [&](const DrawOp& op, const core::Rect& clip) { paintHeldOp(image, format, clip, op); }, drawn);
}

void Surface::paintHeldOp(
    const core::Image& image, core::PixelFormat format, const core::Rect& clip, const DrawOp& op) const
{
    if (op.kind == DrawOp::Segment) {
        // The image lies in device pixels; the stroke is scaled as on a layer's image.
        strokeSegment(image, format, &clip, op);
        return;
    }
    core::SpanWriter writer(image, core::toPixel(op.colour), clip);
    if (op.kind == DrawOp::AxisLine) {
        drawAxisLine(writer, {image.width, image.height}, op);
    } else if (op.kind == DrawOp::Dot) {
        writeDot(writer, core::boundsOf(image), op);
    } else {
        core::Point origin;
        const TextStamp& stamp = textStamp(op, origin);
        writeStamp(writer, core::boundsOf(image), stamp, origin + stamp.offset);
    }
}

// The pieces a paint of `clips` would cut the held drawings into, and how many drawings
// they are.
std::pair<std::size_t, std::size_t> Surface::heldPieces(const std::vector<core::Rect>& clips) const
{
    std::size_t pieces = 0;
    std::size_t drawings = 0;
    const auto count = [&pieces](const DrawOp&, const core::Rect&) { ++pieces; };
    for (const bool persistent : {true, false}) {
        if (persistent ? !m_heldBack : !m_transientHeld)
            continue;
        forEachHeldPiece(m_persistent.size(), clips, persistent, count);
        drawings += persistent ? m_heldOps : m_heldTransientOps;
    }
    return {pieces, drawings};
}

// The persistent held drawings that begin the picture as long as they are lines across
// the whole image (a grid over a cleared plane): how many, the vertical ones in order,
// and for each row the last horizontal one over it.
struct Surface::LinesAcross {
    struct Column {
        // Its place among the lines, counted from 1.
        std::size_t index;
        int first;
        int last;
        std::uint32_t value;
    };
    std::size_t count = 0;
    std::vector<Column> columns;
    // The place and colour of the row's last horizontal line; 0 and BackColor for none.
    std::vector<std::pair<std::size_t, std::uint32_t>> rowLine;
};

Surface::LinesAcross Surface::linesAcross(core::Size image) const
{
    const int maxX = image.width - 1;
    const int maxY = image.height - 1;
    LinesAcross lines;
    lines.rowLine.assign(static_cast<std::size_t>(image.height), {0, core::toPixel(m_backColor)});
    std::vector<int> rows;
    for (const DrawOp& op : m_ops) {
        if (!op.persistent)
            continue;
        if (op.kind != DrawOp::AxisLine)
            break;
        const core::PointF offset{centreOffset(op.width), centreOffset(op.width)};
        const std::size_t index = lines.count + 1;
        bool across = true;
        rows.clear();
        std::optional<LinesAcross::Column> column;
        core::forEachAxisLineRun((op.a + offset) * m_dpr, (op.b + offset) * m_dpr, op.width * m_dpr / 2, maxX, maxY,
            [&](int row, int first, int last) {
                across = across && first == 0 && last == maxX && !column;
                rows.push_back(row);
            },
            [&](int top, int bottom, int first, int last) {
                across = across && top == 0 && bottom == maxY && rows.empty();
                column = LinesAcross::Column{index, first, last, core::toPixel(op.colour)};
            });
        if (!across)
            break;
        lines.count = index;
        for (const int row : rows)
            lines.rowLine[static_cast<std::size_t>(row)] = {index, core::toPixel(op.colour)};
        if (column)
            lines.columns.push_back(*column);
    }
    return lines;
}

// BackColor within `clips` of the held image, with the lines across the whole image
// that begin the picture. Every row of such a start is BackColor or a horizontal line's
// colour with the vertical lines drawn after that line over it, so the rows are copied
// from a few rows made once. Filling the image and then walking down it for each
// vertical line would pass over every row again for each, where the image is far
// larger than the cache. Returns how many of the held drawings it drew.
std::size_t Surface::paintHeldGround(const core::Image& image, const std::vector<core::Rect>& clips) const
{
    const LinesAcross lines = linesAcross({image.width, image.height});
    if (lines.count == 0) {
        for (const core::Rect& clip : clips)
            fillRows(image, clip, core::toPixel(m_backColor));
        return 0;
    }
    // The rows made: a colour with the vertical lines from one of them on over it. The
    // lines of a grid share one.
    struct Made {
        std::uint32_t value;
        std::size_t firstColumn;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Made> made;
    const auto rowFor = [&](std::size_t line, std::uint32_t value) -> const std::uint32_t* {
        const auto over = std::partition_point(lines.columns.begin(), lines.columns.end(),
            [line](const LinesAcross::Column& c) { return c.index < line; });
        const auto firstColumn = static_cast<std::size_t>(over - lines.columns.begin());
        for (const Made& m : made) {
            if (m.value == value && m.firstColumn == firstColumn)
                return m.pixels.data();
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width), value);
        for (auto c = over; c != lines.columns.end(); ++c)
            std::fill(pixels.begin() + c->first, pixels.begin() + c->last + 1, c->value);
        made.push_back({value, firstColumn, std::move(pixels)});
        return made.back().pixels.data();
    };
    for (const core::Rect& clip : clips) {
        const auto bytes = static_cast<std::size_t>(clip.width) * sizeof(std::uint32_t);
        for (int y = clip.top; y <= clip.bottom(); ++y) {
            const auto& [line, value] = lines.rowLine[static_cast<std::size_t>(y)];
            std::memcpy(image.row(y) + clip.left, rowFor(line, value) + clip.left, bytes);
        }
    }
    return lines.count;
}

void Surface::paintInto(
    const core::Image& target, core::PixelFormat format, core::Point at, const std::vector<core::Rect>& clips) const
{
    // Where the images would lie in the target, for the held drawings, which draw in
    // the images' pixels.
    const auto held = [&] {
        return core::Image{target.row(at.y) + at.x, std::min(m_persistent.width(), target.width - at.x),
            std::min(m_persistent.height(), target.height - at.y), target.stride};
    };
    if (m_heldBack)
        paintHeldBack(held(), format, clips, true);
    const bool blend = !m_transientBlank;
    for (const core::Rect& clip : clips) {
        const auto bytes = static_cast<std::size_t>(clip.width) * sizeof(std::uint32_t);
        for (int y = clip.top; y <= clip.bottom(); ++y) {
            std::uint32_t* const to = target.row(y + at.y) + at.x;
            if (!m_heldBack)
                std::memcpy(to + clip.left, m_persistent.row(y) + clip.left, bytes);
            if (!blend)
                continue;
            const unsigned char* const tiles = m_transientTiles.data() + std::size_t(y / TileSize) * m_tileColumns;
            const std::uint32_t* const from = m_transient.row(y);
            for (int column = clip.left / TileSize; column <= clip.right() / TileSize; ++column) {
                if (!tiles[column])
                    continue;
                const int first = std::max(clip.left, column * TileSize);
                const int last = std::min(clip.right(), column * TileSize + TileSize - 1);
                core::blendPremultipliedRow(to + first, from + first, last - first + 1);
            }
        }
    }
    if (m_transientHeld && m_heldTransientOps > 0)
        paintHeldBack(held(), format, clips, false);
}

core::DeviceImage& Surface::transientLayer() const
{
    if (m_transient.isNull()) {
        m_transient = core::DeviceImage(m_persistent.width(), m_persistent.height(), core::PixelFormat::Premultiplied);
        m_transient.fill(0);
    }
    return m_transient;
}

void Surface::resetTransientTiles()
{
    m_tileColumns = (m_persistent.width() + TileSize - 1) / TileSize;
    const int rows = (m_persistent.height() + TileSize - 1) / TileSize;
    m_transientTiles.assign(static_cast<std::size_t>(m_tileColumns) * static_cast<std::size_t>(rows), 0);
}

void Surface::markTransient(const core::Rect& logicalReach)
{
    const core::Rect device = deviceRect(logicalReach, m_dpr, m_persistent.size());
    if (device.isEmpty())
        return;
    for (int row = device.top / TileSize; row <= device.bottom() / TileSize; ++row) {
        unsigned char* tiles = m_transientTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        std::fill(tiles + device.left / TileSize, tiles + device.right() / TileSize + 1, 1);
    }
}

void Surface::clearTransient()
{
    if (!m_transientBlank) {
        const core::Image transient = m_transient.view();
        forEachTransientRun([&transient](const core::Rect& device) { fillRows(transient, device, 0); });
        std::fill(m_transientTiles.begin(), m_transientTiles.end(), 0);
    }
    m_transientBlank = true;
    m_transientDirty = {};
    m_transientHeld = true;
    m_heldTransientOps = 0;
}

core::DeviceImage Surface::composed()
{
    settle();
    core::DeviceImage image = m_persistent;
    if (!m_transientBlank)
        layOver(image, m_transient);
    return image;
}

// The held drawings are drawn into the copy as a paint draws them into a window, so
// that the picture is the settled one while the surface stays as it is.
core::DeviceImage Surface::composedAsSettled() const
{
    core::DeviceImage image = m_persistent;
    const std::vector<core::Rect> whole{image.rect()};
    if (m_heldBack)
        paintHeldBack(image.view(), image.format(), whole, true);
    if (!m_transientBlank)
        layOver(image, m_transient);
    if (m_transientHeld && m_heldTransientOps > 0)
        paintHeldBack(image.view(), image.format(), whole, false);
    return image;
}

Colour Surface::pixel(int x, int y)
{
    settle();
    const int dx = static_cast<int>(std::floor((x + 0.5) * m_dpr));
    const int dy = static_cast<int>(std::floor((y + 0.5) * m_dpr));
    if (!m_persistent.rect().contains(dx, dy))
        return 0;
    const std::uint32_t under = m_persistent.pixel(dx, dy);
    if (m_transientBlank)
        return core::fromPixel(under);
    return core::fromPixel(core::blendPremultiplied(under, m_transient.pixel(dx, dy)));
}

} // namespace forms

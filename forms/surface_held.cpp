#include "qt_paint.h"
#include "surface.h"
#include "surface_p.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace forms {

// The drawings since the last clear set pixels only within their reaches; while they
// are all known, and cover less than the ink's bounding box, they alone are filled. A
// grid is a few thin strips of a window-sized box.
void Surface::clearPersistent(const std::vector<DrawOp>& ops, bool opsComplete, const QRect& logicalInk)
{
    const QRect ink = deviceRect(logicalInk, m_dpr, m_persistent);
    const QRgb back = toQRgb(m_backColor);
    if (ink.isEmpty())
        return;
    if (opsComplete) {
        qint64 area = 0;
        for (const DrawOp& op : ops) {
            if (!op.persistent)
                continue;
            const QRect r = deviceRect(op.reach, m_dpr, m_persistent) & ink;
            area += qint64(r.width()) * r.height();
        }
        if (area < qint64(ink.width()) * ink.height()) {
            for (const DrawOp& op : ops) {
                if (op.persistent)
                    fillRows(m_persistent, deviceRect(op.reach, m_dpr, m_persistent) & ink, back);
            }
            return;
        }
    }
    fillRows(m_persistent, ink, back);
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
            m_imageInk = QRect();
        }
        m_heldBack = true;
    }
    m_persistentInk = QRect();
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
    QRect reach;
    if (op.kind == DrawOp::Segment) {
        reach = segmentReach(op);
    } else if (op.kind == DrawOp::Text) {
        QPoint origin;
        const TextStamp& stamp = textStamp(op, origin);
        if (!stamp.usable)
            return false;
        reach = logicalRect(QRect(origin + stamp.offset, stamp.size), m_dpr);
    } else if (op.kind == DrawOp::AxisLine || op.kind == DrawOp::Dot) {
        // Round ends and a dot reach half the width past the points, the pen's centring
        // half a pixel more.
        const double grow = op.width / 2.0 + 1;
        reach
            = QRectF(toQPointF(op.a), toQPointF(op.b)).normalized().adjusted(-grow, -grow, grow, grow).toAlignedRect();
    } else {
        return false;
    }
    reach &= QRect(QPoint(0, 0), m_clientSize);
    op.reach = reach;
    op.changed = reach;
    if (op.persistent)
        m_persistentInk |= reach;
    else
        m_transientDirty |= reach;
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

void Surface::settleFor(const QRegion& region)
{
    // A drawing meets each rectangle once at most: a region of few cannot cut it into
    // more pieces.
    if (!holdsDrawing() || region.rectCount() <= static_cast<int>(MaxPiecesPerHeldOp))
        return;
    std::vector<QRect> clips;
    for (const QRect& device : coveringRegion(region, m_dpr) & m_persistent.rect())
        clips.push_back(device);
    if (const auto [pieces, drawings] = heldPieces(clips); pieces > MaxPiecesPerHeldOp * drawings)
        settle();
}

void Surface::drawHeldBack(bool persistent)
{
    if (persistent) {
        m_heldBack = false;
        clearPersistent(m_imageOps, true, m_imageInk);
        m_imageOps.clear();
        m_imageInk = QRect();
        m_persistentInk = QRect();
    } else {
        m_transientHeld = false;
        m_transientDirty = QRect();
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
        op.reach = QRect();
        op.changed = QRect();
        record(std::move(op));
    }
}

// Calls piece(op, clip) for each held drawing of a layer after the first `skip` and each
// of `clips` it meets, drawing by drawing. The rectangles lie in bands from top to
// bottom, as a region's do: those a drawing meets start at the first whose bottom
// reaches its top.
template <typename Piece>
void Surface::forEachHeldPiece(
    const QImage& image, const std::vector<QRect>& clips, bool persistent, Piece piece, std::size_t skip) const
{
    for (const DrawOp& op : m_ops) {
        if (op.persistent != persistent)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        const QRect pixels = deviceRect(op.reach, m_dpr, image);
        auto clip = std::lower_bound(
            clips.begin(), clips.end(), pixels.top(), [](const QRect& r, int top) { return r.bottom() < top; });
        for (; clip != clips.end() && clip->top() <= pixels.bottom(); ++clip) {
            if (pixels.intersects(*clip))
                piece(op, *clip);
        }
    }
}

// The held drawings of a layer within `clips` (disjoint rectangles of device pixels of
// `image` in a region's order, the image lying as the layer's image would), over what
// the image shows there: the persistent layer's start with BackColor. Drawing by
// drawing, each within every rectangle it meets, so each is placed once.
void Surface::paintHeldBack(QImage& image, const std::vector<QRect>& clips, bool persistent) const
{
    const std::size_t drawn = persistent ? paintHeldGround(image, clips) : 0;
    forEachHeldPiece(
        image, clips, persistent, [&](const DrawOp& op, const QRect& clip) { paintHeldOp(image, clip, op); }, drawn);
}

void Surface::paintHeldOp(QImage& image, const QRect& clip, const DrawOp& op) const
{
    if (op.kind == DrawOp::Segment) {
        // The image lies in device pixels; the stroke is scaled as on a layer's image.
        strokeSegment(image, &clip, op);
        return;
    }
    core::SpanWriter writer(imageView(image), toQRgb(op.colour), fromQRect(clip));
    if (op.kind == DrawOp::AxisLine) {
        drawAxisLine(writer, image.size(), op);
    } else if (op.kind == DrawOp::Dot) {
        writeDot(writer, image.rect(), op);
    } else {
        QPoint origin;
        const TextStamp& stamp = textStamp(op, origin);
        writeStamp(writer, image.rect(), stamp, origin + stamp.offset);
    }
}

// The pieces a paint of `clips` would cut the held drawings into, and how many drawings
// they are.
std::pair<std::size_t, std::size_t> Surface::heldPieces(const std::vector<QRect>& clips) const
{
    std::size_t pieces = 0;
    std::size_t drawings = 0;
    const auto count = [&pieces](const DrawOp&, const QRect&) { ++pieces; };
    for (const bool persistent : {true, false}) {
        if (persistent ? !m_heldBack : !m_transientHeld)
            continue;
        forEachHeldPiece(m_persistent, clips, persistent, count);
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
        QRgb value;
    };
    std::size_t count = 0;
    std::vector<Column> columns;
    // The place and colour of the row's last horizontal line; 0 and BackColor for none.
    std::vector<std::pair<std::size_t, QRgb>> rowLine;
};

Surface::LinesAcross Surface::linesAcross(QSize image) const
{
    const int maxX = image.width() - 1;
    const int maxY = image.height() - 1;
    LinesAcross lines;
    lines.rowLine.assign(static_cast<std::size_t>(image.height()), {0, toQRgb(m_backColor)});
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
                column = LinesAcross::Column{index, first, last, toQRgb(op.colour)};
            });
        if (!across)
            break;
        lines.count = index;
        for (const int row : rows)
            lines.rowLine[static_cast<std::size_t>(row)] = {index, toQRgb(op.colour)};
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
std::size_t Surface::paintHeldGround(QImage& image, const std::vector<QRect>& clips) const
{
    const LinesAcross lines = linesAcross(image.size());
    if (lines.count == 0) {
        for (const QRect& clip : clips)
            fillRows(image, clip, toQRgb(m_backColor));
        return 0;
    }
    // The rows made: a colour with the vertical lines from one of them on over it. The
    // lines of a grid share one.
    struct Made {
        QRgb value;
        std::size_t firstColumn;
        std::vector<QRgb> pixels;
    };
    std::vector<Made> made;
    const auto rowFor = [&](std::size_t line, QRgb value) -> const QRgb* {
        const auto over = std::partition_point(lines.columns.begin(), lines.columns.end(),
            [line](const LinesAcross::Column& c) { return c.index < line; });
        const auto firstColumn = static_cast<std::size_t>(over - lines.columns.begin());
        for (const Made& m : made) {
            if (m.value == value && m.firstColumn == firstColumn)
                return m.pixels.data();
        }
        std::vector<QRgb> pixels(static_cast<std::size_t>(image.width()), value);
        for (auto c = over; c != lines.columns.end(); ++c)
            std::fill(pixels.begin() + c->first, pixels.begin() + c->last + 1, c->value);
        made.push_back({value, firstColumn, std::move(pixels)});
        return made.back().pixels.data();
    };
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (const QRect& clip : clips) {
        const auto bytes = static_cast<std::size_t>(clip.width()) * 4;
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            const auto& [line, value] = lines.rowLine[static_cast<std::size_t>(y)];
            std::memcpy(bits + y * bytesPerLine + qsizetype(clip.left()) * 4, rowFor(line, value) + clip.left(), bytes);
        }
    }
    return lines.count;
}

} // namespace forms

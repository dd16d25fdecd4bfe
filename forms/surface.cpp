#include "surface.h"
#include "surface_p.h"

#include "convert.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "stamp.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace forms {

constexpr int NarrowFill = 64;

// Fills a rectangle of device pixels with the image's own fast fill.
void copyOverlap(QImage& target, const QImage& source)
{
    const int width = std::min(target.width(), source.width());
    const int height = std::min(target.height(), source.height());
    for (int y = 0; y < height; ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y), std::size_t(width) * 4);
}

void layOver(QImage& target, const QImage& over)
{
    const int width = std::min(target.width(), over.width());
    const int height = std::min(target.height(), over.height());
    for (int y = 0; y < height; ++y)
        core::blendPremultipliedRow(reinterpret_cast<std::uint32_t*>(target.scanLine(y)),
            reinterpret_cast<const std::uint32_t*>(over.constScanLine(y)), width);
}

void fillRows(QImage& image, const QRect& device, QRgb value)
{
    if (device.isEmpty())
        return;
    if (device == image.rect()) {
        image.fill(value);
        return;
    }
    // A wrapper image costs more than the narrow strips of a grid line take to fill.
    if (device.width() < NarrowFill) {
        const qsizetype bytesPerLine = image.bytesPerLine();
        uchar* bits = image.bits() + device.top() * bytesPerLine + qsizetype(device.left()) * 4;
        const int count = device.width();
        for (int y = device.top(); y <= device.bottom(); ++y, bits += bytesPerLine) {
            auto* pixels = reinterpret_cast<QRgb*>(bits);
            for (int x = 0; x < count; ++x)
                pixels[x] = value;
        }
        return;
    }
    QImage rows(image.scanLine(device.top()) + device.left() * 4, device.width(), device.height(), image.bytesPerLine(),
        image.format());
    rows.fill(value);
}

// A 32-bit image whose rows lie an odd number of cache lines apart. With rows a power of
// two apart (a window 1024 pixels wide), a walk down a column, as a vertical line or the
// clear of a narrow strip makes, lands every row in one set of the cache and misses on
// each; the padding spreads them over all sets.
QImage newDeviceImage(QSize size, qreal dpr, QImage::Format format)
{
    constexpr qsizetype CacheLine = 64;
    constexpr std::size_t HugePage = 2 << 20;
    qsizetype bytesPerLine = (qsizetype(size.width()) * 4 + CacheLine - 1) / CacheLine * CacheLine;
    if ((bytesPerLine / CacheLine) % 2 == 0)
        bytesPerLine += CacheLine;
    const auto bytes = static_cast<std::size_t>(bytesPerLine * size.height());
    void* bits = nullptr;
    // A window-sized image in huge pages: a column walks one page a row, and in small
    // pages a tall column costs a miss of the address cache on every row.
    if (bytes >= HugePage && posix_memalign(&bits, HugePage, (bytes + HugePage - 1) / HugePage * HugePage) == 0)
        madvise(bits, (bytes + HugePage - 1) / HugePage * HugePage, MADV_HUGEPAGE);
    else
        bits = std::malloc(bytes);
    Q_CHECK_PTR(bits);
    QImage image(static_cast<uchar*>(bits), size.width(), size.height(), bytesPerLine, format, std::free, bits);
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage newImage(QSize pixels, qreal dpr, QImage::Format format)
{
    return newDeviceImage(
        QSize(std::max(1, qCeil(pixels.width() * dpr)), std::max(1, qCeil(pixels.height() * dpr))), dpr, format);
}

Surface::Surface(QSize clientPixels, qreal devicePixelRatio)
    : m_caches(std::make_unique<Caches>())
    , m_clientSize(clientPixels.expandedTo(QSize(1, 1)))
    , m_dpr(devicePixelRatio > 0 ? devicePixelRatio : 1)
{
    m_clientSize = bounded(m_clientSize);
    allocate(m_clientSize, false);
    resetScale();
    setFont(m_font);
}

Surface::~Surface() = default;
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;

QSize Surface::bounded(QSize pixels) const
{
    const int largest = std::max(1, static_cast<int>(MaxImageSide / m_dpr));
    return pixels.boundedTo(QSize(largest, largest)).expandedTo(QSize(1, 1));
}

void Surface::setClientSize(QSize pixels)
{
    pixels = bounded(pixels);
    if (pixels == m_clientSize)
        return;
    settle();
    allocate(pixels, true);
    m_clientSize = pixels;
    if (m_scaleMode != ScaleUser)
        resetScale();
    notifyChanged(QRect(QPoint(0, 0), m_clientSize));
}

void Surface::setDevicePixelRatio(qreal ratio)
{
    if (!(ratio > 0) || ratio == m_dpr)
        return;
    settle();
    const QImage oldPersistent = m_persistent;
    const QImage oldTransient = m_transient;
    const bool transientWasBlank = m_transientBlank;
    const QRect transientDirty = m_transientDirty;
    m_dpr = ratio;
    m_clientSize = bounded(m_clientSize);
    if (m_scaleMode != ScaleUser)
        resetScale();
    allocate(m_clientSize, false);
    if (m_opsComplete) {
        for (DrawOp& op : m_ops)
            draw(op);
    } else {
        // Too much was drawn since the last clear to keep it all; enlarge the pixels.
        QPainter p(&m_persistent);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_clientSize)), oldPersistent);
        p.end();
        if (!transientWasBlank) {
            QPainter t(&transientLayer());
            t.setCompositionMode(QPainter::CompositionMode_Source);
            t.drawImage(QRectF(QPointF(0, 0), QSizeF(m_clientSize)), oldTransient);
        }
        m_persistentInk = QRect(QPoint(0, 0), m_clientSize);
        m_transientBlank = transientWasBlank;
        m_transientDirty = transientDirty;
        markTransient(transientDirty);
    }
    notifyChanged(QRect(QPoint(0, 0), m_clientSize));
}

void Surface::allocate(QSize pixels, bool keep)
{
    // New pixels, or the drawing again at a new ratio, which may reach elsewhere.
    m_caches->lastDrawn.clear();
    m_changes.clear();
    QImage persistent = newImage(pixels, m_dpr, QImage::Format_RGB32);
    persistent.fill(toQColor(m_backColor));
    // The transient layer is made when something is drawn on it: many surfaces never are.
    QImage transient;
    if (keep) {
        copyOverlap(persistent, m_persistent);
        if (!m_transientBlank) {
            transient = newImage(pixels, m_dpr, QImage::Format_ARGB32_Premultiplied);
            transient.fill(Qt::transparent);
            copyOverlap(transient, m_transient);
        }
    }
    m_persistent = persistent;
    m_transient = transient;
    resetTransientTiles();
    if (!keep) {
        m_persistentInk = QRect();
        m_transientBlank = true;
        m_transientDirty = QRect();
    }
    markTransient(m_transientDirty);
}

void Surface::setScaleMode(int mode)
{
    m_scaleMode = mode;
    if (mode != ScaleUser)
        resetScale();
}

void Surface::resetScale()
{
    const double unit = m_scaleMode == ScaleTwips ? TwipsPerPixel : 1.0;
    m_scaleLeft = 0;
    m_scaleTop = 0;
    m_scaleWidth = m_clientSize.width() * unit;
    m_scaleHeight = m_clientSize.height() * unit;
}

void Surface::Scale(double x1, double y1, double x2, double y2)
{
    const double w = x2 - x1;
    const double h = y2 - y1;
    // A scale without extent, or one that cannot be computed, would map every point
    // to nowhere; the surface keeps the scale it has.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(w) || !std::isfinite(h) || w == 0 || h == 0)
        return;
    m_scaleMode = ScaleUser;
    m_scaleLeft = x1;
    m_scaleTop = y1;
    m_scaleWidth = w;
    m_scaleHeight = h;
}

double Surface::ScaleLeft() const
{
    return m_scaleLeft;
}

double Surface::ScaleTop() const
{
    return m_scaleTop;
}

double Surface::ScaleWidth() const
{
    return m_scaleWidth;
}

double Surface::ScaleHeight() const
{
    return m_scaleHeight;
}

double Surface::toPixelsX(double x) const
{
    return (x - m_scaleLeft) * m_clientSize.width() / m_scaleWidth;
}

double Surface::toPixelsY(double y) const
{
    return (y - m_scaleTop) * m_clientSize.height() / m_scaleHeight;
}

core::PointF Surface::toPixels(double x, double y) const
{
    return {toPixelsX(x), toPixelsY(y)};
}

core::PointF Surface::fromPixels(core::PointF pixels) const
{
    return {m_scaleLeft + pixelsToWidth(pixels.x), m_scaleTop + pixelsToHeight(pixels.y)};
}

double Surface::widthToPixels(double width) const
{
    return width * m_clientSize.width() / m_scaleWidth;
}

double Surface::heightToPixels(double height) const
{
    return height * m_clientSize.height() / m_scaleHeight;
}

double Surface::pixelsToWidth(double pixels) const
{
    return pixels * m_scaleWidth / m_clientSize.width();
}

double Surface::pixelsToHeight(double pixels) const
{
    return pixels * m_scaleHeight / m_clientSize.height();
}

void Surface::setBackColor(Colour colour)
{
    m_backColor = colour;
    m_persistent.fill(toQColor(colour));
    m_persistentInk = QRect();
    m_heldBack = false;
    m_imageOps.clear();
    m_imageInk = QRect();
    clearTransient();
    forgetOps(true);
    notifyChanged(QRect(QPoint(0, 0), m_clientSize));
}

void Surface::setFont(const Font& font)
{
    m_font = font;
    for (const auto& [known, printFont] : m_caches->printFonts) {
        if (known.name == font.name && known.size == font.size && known.bold == font.bold) {
            m_printFont = printFont;
            return;
        }
    }
    m_printFont = textRaster().face(font);
    if (m_caches->printFonts.size() >= MaxPrintFonts)
        m_caches->printFonts.clear();
    m_caches->printFonts.emplace_back(font, m_printFont);
}

void Surface::setFontSize(double points)
{
    Font font = m_font;
    font.size = points;
    setFont(font);
}

void Surface::setFontBold(bool bold)
{
    Font font = m_font;
    font.bold = bold;
    setFont(font);
}

const Surface::Measure& Surface::measure(std::u16string_view given) const
{
    std::vector<Measure>& measures = m_caches->measures;
    for (const Measure& known : measures)
        if (known.font == m_printFont && known.text == QStringView(given))
            return known;
    const QString text = toQString(given);
    const std::u16string shown(given);
    const TextRaster& raster = textRaster();
    Measure made{m_printFont, text, raster.advance(*m_printFont, shown), toQRect(raster.ink(*m_printFont, shown))};
    if (measures.size() < Caches::MaxMeasures) {
        measures.push_back(std::move(made));
        return measures.back();
    }
    Measure& replaced = measures[m_caches->nextMeasure];
    m_caches->nextMeasure = (m_caches->nextMeasure + 1) % Caches::MaxMeasures;
    replaced = std::move(made);
    return replaced;
}

double Surface::textAdvance(std::u16string_view text) const
{
    return measure(text).advance;
}

core::Rect Surface::textInk(std::u16string_view text) const
{
    return fromQRect(measure(text).ink);
}

void Surface::setDrawWidth(int pixels)
{
    m_drawWidth = std::clamp(pixels, 1, 32767);
}

bool Surface::tooFar(core::PointF p) const
{
    if (!core::isFinite(p))
        return true;
    return p.x < -DrawingMargin || p.y < -DrawingMargin || p.x > m_clientSize.width() + DrawingMargin
        || p.y > m_clientSize.height() + DrawingMargin;
}

void Surface::Line(LineFlag flags, double x1, double y1, double x2, double y2, Colour colour)
{
    const double startX = (flags & LineStartGiven) ? x1 : m_currentX;
    const double startY = (flags & LineStartGiven) ? y1 : m_currentY;
    const double endX = (flags & LineEndIsOffset) ? startX + x2 : x2;
    const double endY = (flags & LineEndIsOffset) ? startY + y2 : y2;
    m_currentX = endX;
    m_currentY = endY;
    core::PointF from = snapped(toPixels(startX, startY));
    core::PointF to = snapped(toPixels(endX, endY));
    if (!core::isFinite(from) || !core::isFinite(to))
        return;
    const double reach = DrawingMargin + m_drawWidth;
    const core::RectF bounds{-reach, -reach, m_clientSize.width() + 2 * reach, m_clientSize.height() + 2 * reach};
    if (!core::clipSegment(from, to, bounds))
        return;
    DrawOp op{DrawOp::Segment, m_autoRedraw, from, to, (flags & LineColourGiven) ? colour : m_foreColor, m_drawWidth,
        {}, {}, 0, 0};
    if (from == to)
        op.kind = DrawOp::Dot;
    else if (from.x == to.x || from.y == to.y)
        op.kind = DrawOp::AxisLine;
    record(op);
}

void Surface::Line(double x1, double y1, double x2, double y2)
{
    Line(LineStartGiven, x1, y1, x2, y2);
}

void Surface::Line(double x1, double y1, double x2, double y2, Colour colour)
{
    Line(LineStartGiven | LineColourGiven, x1, y1, x2, y2, colour);
}

void Surface::PSet(double x, double y)
{
    PSet(x, y, m_foreColor);
}

void Surface::PSet(double x, double y, Colour colour)
{
    m_currentX = x;
    m_currentY = y;
    const core::PointF at = snapped(toPixels(x, y));
    if (tooFar(at))
        return;
    record(DrawOp{DrawOp::Dot, m_autoRedraw, at, at, colour, m_drawWidth, {}, {}, 0, 0});
}

void Surface::Print(std::u16string_view text)
{
    const core::PointF at = toPixels(m_currentX, m_currentY);
    if (!tooFar(at)) {
        const core::PointF topLeft{std::round(at.x), std::round(at.y)};
        record(
            DrawOp{DrawOp::Text, m_autoRedraw, topLeft, topLeft, m_foreColor, 1, toQString(text), m_printFont, 0, 0});
    }
    m_currentX = m_scaleLeft;
    m_currentY = m_currentY + pixelsToHeight(m_printFont->lineHeight);
}

void Surface::Print(double number)
{
    Print(printedNumber(number));
}

void Surface::Cls()
{
    // Only what was drawn since the last clear differs from the background, so only
    // that is cleared and repainted.
    QRect changed = m_transientDirty;
    clearTransient();
    if (m_autoRedraw) {
        changed |= m_persistentInk;
        holdBackClear();
    }
    forgetOps(m_autoRedraw);
    m_currentX = m_scaleLeft;
    m_currentY = m_scaleTop;
    if (!changed.isEmpty())
        notifyChanged(changed);
}

bool Surface::floodFill(int x, int y, Colour colour, int fillType)
{
    if (m_fillStyle == FillTransparent)
        return false;
    const core::PointF seed{double(x), double(y)};
    if (x < 0 || y < 0 || x >= m_clientSize.width() || y >= m_clientSize.height())
        return false;
    return record(DrawOp{DrawOp::Fill, m_autoRedraw, seed, seed, colour, 1, {}, {}, m_fillColor, fillType});
}

bool Surface::draw(DrawOp& op)
{
    QImage& image = op.persistent ? m_persistent : transientLayer();
    const QRgb rgb = toQRgb(op.colour);
    // What the drawing can cover, and what it has changed (empty when every pixel
    // already had its colour, as when a figure is drawn again over itself).
    QRect reach;
    QRect changed;
    switch (op.kind) {
    case DrawOp::Segment: {
        strokeSegment(image, nullptr, op);
        reach = segmentReach(op);
        changed = reach;
        break;
    }
    case DrawOp::AxisLine: {
        core::SpanWriter writer(imageView(image), rgb);
        drawAxisLine(writer, image.size(), op);
        reach = logicalRect(toQRect(writer.written()), m_dpr);
        changed = logicalRect(toQRect(writer.changedPixels()), m_dpr);
        break;
    }
    case DrawOp::Dot: {
        core::SpanWriter writer(imageView(image), rgb);
        writeDot(writer, image.rect(), op);
        reach = logicalRect(toQRect(writer.written()), m_dpr);
        changed = logicalRect(toQRect(writer.changedPixels()), m_dpr);
        break;
    }
    case DrawOp::Text: {
        QPoint origin;
        const TextStamp& stamp = textStamp(op, origin);
        const QPoint at = origin + stamp.offset;
        reach = logicalRect(QRect(at, stamp.size), m_dpr);
        if (!stamp.usable) {
            drawText(image, op);
            changed = reach;
        } else {
            changed = logicalRect(applyStamp(image, stamp, at, rgb), m_dpr);
        }
        break;
    }
    case DrawOp::Fill: {
        const int dx = core::floorInt((op.a.x + 0.5) * m_dpr);
        const int dy = core::floorInt((op.a.y + 0.5) * m_dpr);
        QRect filled;
        if (forms::floodFill(image, dx, dy, op.colour, op.fillType, op.fillColour, &filled) == 0)
            return false;
        reach = logicalRect(filled, m_dpr);
        changed = reach;
        break;
    }
    }
    op.reach = reach;
    op.changed = changed;
    if (op.persistent) {
        m_persistentInk |= changed;
    } else {
        m_transientBlank = false;
        m_transientDirty |= reach;
        markTransient(reach);
    }
    if (!changed.isEmpty())
        notifyChanged(changed);
    return true;
}

// A slanted line as the host strokes it, in its colour whatever lies beneath; into an
// image of device pixels, within `deviceClip` when given.
void Surface::strokeSegment(QImage& image, const QRect* deviceClip, const DrawOp& op) const
{
    const core::PointF offset{centreOffset(op.width), centreOffset(op.width)};
    const core::Rect clip = deviceClip ? fromQRect(*deviceClip) : core::Rect{};
    lineRaster().strokeLine(imageView(image), pixelFormatOf(image), m_dpr, deviceClip ? &clip : nullptr, op.a + offset,
        op.b + offset, op.width, toQRgb(op.colour));
}

// The logical pixels a slanted line's stroke can set.
QRect Surface::segmentReach(const DrawOp& op)
{
    const int grow = op.width + 1;
    return QRectF(toQPointF(op.a), toQPointF(op.b)).normalized().toAlignedRect().adjusted(-grow, -grow, grow, grow);
}

// Written straight into the image: a chain of a thousand dots is the common case, and a
// painter per dot would cost more than the dots.
void Surface::writeDot(core::SpanWriter& writer, const QRect& bounds, const DrawOp& op) const
{
    const core::PointF centre = (op.a + core::PointF{centreOffset(op.width), centreOffset(op.width)}) * m_dpr;
    const int baseX = core::floorInt(centre.x);
    const int baseY = core::floorInt(centre.y);
    if (const DiscStamp* stamp = discStamp(op.width, centre.x - baseX, centre.y - baseY)) {
        for (const TextStamp::Run& run : stamp->runs) {
            const int y = baseY + run.y;
            const int first = std::max(bounds.left(), baseX + run.first);
            const int last = std::min(bounds.right(), baseX + run.last);
            if (y >= bounds.top() && y <= bounds.bottom() && first <= last)
                writer.write(y, first, last);
        }
        return;
    }
    core::forEachDiscSpan(centre.x, centre.y, op.width * m_dpr / 2, fromQRect(bounds),
        [&writer](int row, int first, int last) { writer.write(row, first, last); });
}

void Surface::drawText(QImage& image, const DrawOp& op) const
{
    textRaster().draw(
        imageView(image), pixelFormatOf(image), m_dpr, *op.font, fromQString(op.text), op.a, toQRgb(op.colour));
}

// Grids, outlines and axes are made of lines along an axis, so they skip the painter
// and its path stroking.
void Surface::drawAxisLine(core::SpanWriter& writer, QSize image, const DrawOp& op) const
{
    const core::PointF offset{centreOffset(op.width), centreOffset(op.width)};
    core::forEachAxisLineRun((op.a + offset) * m_dpr, (op.b + offset) * m_dpr, op.width * m_dpr / 2, image.width() - 1,
        image.height() - 1, [&writer](int row, int first, int last) { writer.write(row, first, last); },
        [&writer](int top, int bottom, int first, int last) { writer.writeColumn(top, bottom, first, last); });
}

void Surface::notifyChanged(const QRect& logicalRect)
{
    if (onChanged)
        onChanged(logicalRect);
}

} // namespace forms

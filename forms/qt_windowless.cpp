#include "qt_windowless.h"

#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_paint_cache.h"
#include "qt_raster.h"
#include "qt_text.h"
#include "surface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <memory>

namespace forms {

void PixelStamp::make(const QTransform& device, const QRect& deviceBox, const std::function<void(QPainter&)>& draw)
{
    box = deviceBox.size();
    QImage made(box, QImage::Format_ARGB32_Premultiplied);
    made.fill(Qt::transparent);
    QPainter on(&made);
    on.setTransform(device * QTransform::fromTranslate(-deviceBox.x(), -deviceBox.y()));
    draw(on);
    on.end();
    // Only the box of the set pixels is kept: the clear ones around them would be
    // blended for nothing.
    QRect set;
    usable = true;
    for (int y = 0; y < made.height() && usable; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(made.constScanLine(y));
        for (int x = 0; x < made.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255) {
                usable = false;
                break;
            }
            if (alpha != 0)
                set |= QRect(x, y, 1, 1);
        }
    }
    offset = set.topLeft();
    // A null rectangle would copy the whole image.
    pixels = usable && !set.isEmpty() ? made.copy(set) : QImage();
}

void PixelStamp::paint(QPainter& painter, const QTransform& device, QPoint corner) const
{
    if (pixels.isNull())
        return;
    // The world transform that leaves device pixels as they are.
    painter.save();
    painter.setTransform(device.inverted() * painter.worldTransform());
    painter.drawImage(corner + offset, pixels);
    painter.restore();
}

namespace qt {

namespace {

// The control's cache of this painter, made on its first paint.
template <typename Cache> Cache& cacheOf(const WindowlessControl& control)
{
    if (auto* cache = dynamic_cast<Cache*>(control.paintCache()))
        return *cache;
    auto made = std::make_unique<Cache>();
    Cache& cache = *made;
    control.setPaintCache(std::move(made));
    return cache;
}

const QString& captionOf(LabelPaintCache& cache, const std::u16string& caption)
{
    if (cache.caption.isNull() || cache.captionText != caption) {
        cache.captionText = caption;
        cache.caption = toQString(caption);
    }
    return cache.caption;
}

const LabelPaintCache::PaintFont& paintFont(LabelPaintCache& cache, const Font& layoutFont)
{
    if (!cache.font || !(cache.font->layoutFont == layoutFont)) {
        const QFont font = toQFont(layoutFont);
        cache.font = LabelPaintCache::PaintFont{layoutFont, font, font.key(), QFontMetricsF(font).lineSpacing()};
    }
    return *cache.font;
}

class DesktopPainter final : public WindowlessPainter {
public:
    explicit DesktopPainter(QPainter& painter)
        : m_painter(painter)
    {}

    void paint(const Label& label) override;
    void paint(const LineControl& line) override;
    void paint(const Shape& shape) override;

private:
    QPainter& m_painter;
};

void DesktopPainter::paint(const Label& label)
{
    const QRectF r = toQRectF(label.pixelRect());
    const QRectF box(QPointF(std::round(r.x()), std::round(r.y())), r.size());
    if (label.BackStyle() == BackOpaque)
        m_painter.fillRect(box, toQColor(label.BackColor()));
    LabelPaintCache& cache = cacheOf<LabelPaintCache>(label);
    const QString& caption = captionOf(cache, label.Caption());
    const LabelPaintCache::PaintFont& font = paintFont(cache, label.font());
    // In a box of more than one line a caption wraps at the box's width and is cut at
    // its foot. A box of one line never wraps: a caption a little wider than the box
    // (the faces differ a little from the ones the layout was made with) is shown whole.
    const bool severalLines = box.height() >= 1.5 * font.lineSpacing;
    const QRectF clip = box.adjusted(-box.width(), 0, box.width(), 0);
    const int flags = (severalLines ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::TextDontClip | Qt::AlignTop
        | horizontalAlignment(label.Alignment());
    const QColor colour = toQColor(label.ForeColor());
    const auto draw = [&](QPainter& on) {
        on.setRenderHint(QPainter::TextAntialiasing, false);
        on.setFont(font.font);
        on.setPen(colour);
        on.setClipRect(clip, Qt::IntersectClip);
        on.drawText(box, flags, caption);
    };

    // The same text through the same scale, less a whole number of device pixels, sets
    // the same pixels; so a caption of whole pixels only is copied from its last drawing.
    const QTransform device = m_painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        draw(m_painter);
        return;
    }
    const QRect deviceClip = device.mapRect(clip).toAlignedRect();
    const QPointF corner = device.map(box.topLeft());
    const LabelPaintCache::CaptionKey key{caption, font.key, flags, box.size(), label.ForeColor(), device.m11(),
        device.m22(), corner - QPointF(deviceClip.topLeft()), deviceClip.size()};
    if (!(key == cache.key)) {
        cache.key = key;
        cache.pixels.make(device, deviceClip, draw);
    }
    if (!cache.pixels.usable) {
        draw(m_painter);
        return;
    }
    cache.pixels.paint(m_painter, device, deviceClip.topLeft());
}

void DesktopPainter::paint(const LineControl& line)
{
    const QPointF start = toQPointF(line.pixelStart());
    const QPointF end = toQPointF(line.pixelEnd());
    const int width = line.BorderWidth();
    const QColor colour = toQColor(line.BorderColor());
    const QPointF offset(centreOffset(width), centreOffset(width));
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    if (start == end) {
        fillDisc(m_painter, start + offset, width, colour, m_painter.device()->devicePixelRatioF());
        return;
    }
    // Outlines and rules along an axis are runs of pixels; the painter's stroke builds a
    // path of their round ends at every zoom.
    if (fillAxisLine(m_painter, start, end, width, colour))
        return;
    m_painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.drawLine(start + offset, end + offset);
}

void drawShape(QPainter& painter, const Shape& shape)
{
    const QRectF figure = toQRectF(shape.figureRect());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(shape.FillStyle() == FillSolid ? QBrush(toQColor(shape.FillColor())) : QBrush(Qt::NoBrush));
    painter.setPen(shape.BorderStyle() == 0 ? QPen(Qt::NoPen) : QPen(toQColor(shape.BorderColor()), 1));
    // The border runs on the figure's outermost pixels.
    const QRectF inner = shape.BorderStyle() == 0 ? figure : figure.adjusted(0.5, 0.5, -0.5, -0.5);
    if (shape.kind() == ShapeOval || shape.kind() == ShapeCircle)
        painter.drawEllipse(inner);
    else
        painter.drawRect(inner);
}

void DesktopPainter::paint(const Shape& shape)
{
    // As for a label's caption: the same figure through the same scale, less a whole
    // number of device pixels, sets the same pixels.
    const QTransform device = m_painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        drawShape(m_painter, shape);
        return;
    }
    const QRectF figure = toQRectF(shape.figureRect());
    // What the figure can touch, in device pixels.
    const QRect deviceBox = device.mapRect(figure.adjusted(-1, -1, 1, 1)).toAlignedRect();
    const ShapePaintCache::FigureKey key{shape.kind(), figure.size(), shape.FillColor(), shape.FillStyle(),
        shape.BorderColor(), shape.BorderStyle(), device.m11(), device.m22(),
        device.map(figure.topLeft()) - QPointF(deviceBox.topLeft())};
    ShapePaintCache& cache = cacheOf<ShapePaintCache>(shape);
    if (!(key == cache.key) || cache.pixels.box != deviceBox.size()) {
        cache.key = key;
        cache.pixels.make(device, deviceBox, [&shape](QPainter& on) { drawShape(on, shape); });
    }
    if (!cache.pixels.usable) {
        drawShape(m_painter, shape);
        return;
    }
    cache.pixels.paint(m_painter, device, deviceBox.topLeft());
}

} // namespace

void paintWindowless(QPainter& painter, const WindowlessControl& control)
{
    DesktopPainter desktop(painter);
    painter.save();
    control.paintWith(desktop);
    painter.restore();
}

} // namespace qt

} // namespace forms

#pragma once

// The desktop's side of core's rasterisers: Qt's images and geometry as core's views and
// values, and core's dots and axis lines painted through a QPainter for the windowless
// controls.

#include "qt_geometry.h"
#include "raster.h"
#include "rasterisers.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

class QPainter;

namespace forms {

// The image's own pixels, written in place (a shared image is detached first). Only for
// 32-bit formats, whose rows are whole pixels apart.
inline core::Image imageView(QImage& image)
{
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
        static_cast<int>(image.bytesPerLine() / 4)};
}

// A QImage over the view's pixels, without a copy: what is painted on it lands in them.
inline QImage wrappedImage(const core::Image& image, PixelFormat format)
{
    return QImage(reinterpret_cast<uchar*>(image.bits), image.width, image.height, image.bytesPerLine(),
        format == PixelFormat::Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

inline PixelFormat pixelFormatOf(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? PixelFormat::Opaque : PixelFormat::Premultiplied;
}

// A filled round dot: every device pixel whose centre lies inside the circle, so that a
// dot is as wide and as high as its diameter and symmetric about its centre. `centre`
// and `diameter` are in the painter's logical pixels; `dpr` is its device pixel ratio.
void fillDisc(QPainter& painter, QPointF centre, double diameter, const QColor& colour, qreal dpr);

// A line along an axis from `from` to `to` (the painter's logical pixels) of `width`
// logical pixels with round ends, as the painter strokes it, filled as runs of device
// pixels. Only where the painter maps logical pixels to device pixels by a whole scale
// and a whole-pixel shift (at a fractional scale the stroke's edges fall on half pixels,
// which the painter rounds its own way); returns false, drawing nothing, elsewhere and
// for a slanted line.
bool fillAxisLine(QPainter& painter, QPointF from, QPointF to, int width, const QColor& colour);

} // namespace forms

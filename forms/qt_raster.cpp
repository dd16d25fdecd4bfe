#include "qt_raster.h"
#include "surface.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <limits>

namespace forms {

void fillDisc(QPainter& painter, QPointF centre, double diameter, const QColor& colour, qreal dpr)
{
    // Dots are drawn only near a surface, so this bound only keeps huge widths cheap.
    const core::Rect clip{-8192, -8192, 16384 + 8192, 16384 + 8192};
    core::forEachDiscSpan(
        centre.x() * dpr, centre.y() * dpr, diameter * dpr / 2, clip, [&](int row, int first, int last) {
            painter.fillRect(QRectF(first / dpr, row / dpr, (last - first + 1) / dpr, 1 / dpr), colour);
        });
}

bool fillAxisLine(QPainter& painter, QPointF from, QPointF to, int width, const QColor& colour)
{
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    if ((from.x() != to.x() && from.y() != to.y()) || device.type() > QTransform::TxScale || device.m22() != ratio
        || !(ratio >= 1) || ratio != std::floor(ratio) || device.dx() != std::floor(device.dx())
        || device.dy() != std::floor(device.dy()))
        return false;
    const QPointF offset(centreOffset(width), centreOffset(width));
    const QPointF a = device.map(from + offset);
    const QPointF b = device.map(to + offset);
    if (!core::isFinite(fromQPointF(a)) || !core::isFinite(fromQPointF(b)) || std::abs(a.x()) > 1e7
        || std::abs(a.y()) > 1e7 || std::abs(b.x()) > 1e7 || std::abs(b.y()) > 1e7)
        return false;
    painter.save();
    painter.setTransform(device.inverted() * painter.worldTransform());
    constexpr int Far = std::numeric_limits<int>::max() / 4;
    core::forEachAxisLineRun(
        fromQPointF(a), fromQPointF(b), width * ratio / 2, Far, Far,
        [&](int row, int first, int last) { painter.fillRect(QRect(first, row, last - first + 1, 1), colour); },
        [&](int top, int bottom, int first, int last) {
            painter.fillRect(QRect(first, top, last - first + 1, bottom - top + 1), colour);
        });
    painter.restore();
    return true;
}

} // namespace forms

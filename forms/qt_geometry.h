#pragma once

// The crossing between core's geometry, which the API speaks, and Qt's, which the
// widgets and painters inside the layer use. Both rectangles are left, top, width and
// height with the same edges, so each way is a copy of four numbers.

#include "geometry.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace forms {

inline QPointF toQPointF(core::PointF p)
{
    return QPointF(p.x, p.y);
}

inline core::PointF fromQPointF(QPointF p)
{
    return {p.x(), p.y()};
}

inline QRect toQRect(const core::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

inline core::Rect fromQRect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

inline QRectF toQRectF(const core::RectF& r)
{
    return QRectF(r.left, r.top, r.width, r.height);
}

inline core::RectF fromQRectF(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

inline QSize toQSize(core::Size s)
{
    return QSize(s.width, s.height);
}

inline core::Size fromQSize(QSize s)
{
    return {s.width(), s.height()};
}

} // namespace forms

#pragma once

// The layer's colours and fonts as Qt paints them: the desktop host's side of colour.h
// and font.h.

#include "colour.h"
#include "font.h"

#include <QColor>
#include <QFont>
#include <QRgb>

namespace forms {

// The colour as an opaque pixel of a QImage.
constexpr QRgb toQRgb(Colour colour)
{
    return core::toPixel(colour);
}

QColor toQColor(Colour colour);
Colour fromQColor(const QColor& colour);

// The Qt font for a layout font: substituted face, pixel size (times the zoom), no
// antialiasing so that text drawn again in the background colour removes it completely.
QFont toQFont(const Font& font, qreal zoom = 1);

// A label's or text box's Alignment (AlignLeft, AlignRight, AlignCenter) as Qt's flag.
Qt::Alignment horizontalAlignment(int alignment);

} // namespace forms

/*
 * Converts the layer's colour, font and alignment values for Qt, and colours back, with no state
 * between calls.
 */
#include "qt_paint.h"

#include "controls.h"
#include "qt_text.h"
#include "units.h"

#include <algorithm>

namespace forms {

QColor toQColor(Colour colour)
{
    // Red is the lowest byte: 0x0000FF gives pure red, 0xFF0000 pure blue.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour fromQColor(const QColor& colour)
{
    // Any alpha is dropped.
    return RGB(colour.red(), colour.green(), colour.blue());
}

QFont toQFont(const Font& font, qreal zoom)
{
    QFont f(toQString(substituteFace(font.name)));
    // Zoom comes before the rounding; Qt refuses pixel sizes of zero or less, hence the minimum of
    // 1.
    f.setPixelSize(std::max(1, core::toWholePixels(pixelSizeForPoints(font.size) * zoom)));
    f.setBold(font.bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

Qt::Alignment horizontalAlignment(int alignment)
{
    switch (alignment) {
    case AlignRight:
        return Qt::AlignRight;
    case AlignCenter:
        return Qt::AlignHCenter;
    // AlignLeft and any unlisted value end here.
    default:
        return Qt::AlignLeft;
    }
}

} // namespace forms

#include "floodfill.h"

#include "surface.h"

// The same name as this layer's own header, hence the path.
#include "../core/floodfill.h"
#include "qt_paint.h"

#include <QImage>

namespace forms {

long long floodFill(QImage& image, int x, int y, Colour colour, int fillType, Colour fillColour, QRect* bounds)
{
    if (bounds)
        *bounds = QRect();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);

    const core::Image pixels{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
        static_cast<int>(image.bytesPerLine() / 4)};
    const core::FillKind kind = fillType == FloodFillSurface ? core::FillKind::Surface : core::FillKind::Border;
    const core::Alpha alpha = image.format() == QImage::Format_RGB32 ? core::Alpha::Opaque : core::Alpha::Any;
    core::Rect filled;
    const long long painted
        = core::floodFill(pixels, x, y, toQRgb(colour), toQRgb(fillColour), kind, alpha, bounds ? &filled : nullptr);
    if (bounds && painted > 0)
        *bounds = QRect(filled.left, filled.top, filled.width, filled.height);
    return painted;
}

bool ExtFloodFill(HDC dc, int x, int y, Colour colour, int fillType)
{
    return dc.surface && dc.surface->floodFill(x, y, colour, fillType);
}

} // namespace forms

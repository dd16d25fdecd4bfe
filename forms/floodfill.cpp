/*
 * Translates the layer's colours and fill type for core's flood fill, while ExtFloodFill leaves
 * the work to the surface of its context.
 */
#include "floodfill.h"

#include "surface.h"

// The same name as this layer's own header, hence the path.
#include "../core/floodfill.h"

namespace forms {

long long floodFill(const core::Image& image, core::PixelFormat format, int x, int y, Colour colour, int fillType,
    Colour fillColour, core::Rect* bounds)
{
    // Cleared first, so that a seed outside the image or a fill that paints nothing leaves an
    // empty rectangle.
    if (bounds)
        *bounds = {};
    if (!image.contains(x, y))
        return 0;
    // Every value other than FloodFillSurface fills up to a border.
    const core::FillKind kind = fillType == FloodFillSurface ? core::FillKind::Surface : core::FillKind::Border;
    const core::Alpha alpha = format == core::PixelFormat::Opaque ? core::Alpha::Opaque : core::Alpha::Any;
    core::Rect filled;
    const long long painted = core::floodFill(
        image, x, y, core::toPixel(colour), core::toPixel(fillColour), kind, alpha, bounds ? &filled : nullptr);
    if (bounds && painted > 0)
        *bounds = filled;
    return painted;
}

bool ExtFloodFill(HDC dc, int x, int y, Colour colour, int fillType)
{
    return dc.surface && dc.surface->floodFill(x, y, colour, fillType);
}

} // namespace forms

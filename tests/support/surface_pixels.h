#pragma once

// The pixel helpers on a forms surface: its picture at logical pixels, as the surface
// reports each one, and the layer's colours as the picture holds them.

#include "forms.h"
#include "pixels.h"
#include "qt_geometry.h"
#include "qt_paint.h"

namespace test_support {

inline QRgb rgbOf(forms::Colour colour)
{
    return forms::toQColor(colour).rgb();
}

// The surface's shown colours (persistent with transient over it) at its logical size,
// whatever its device pixel ratio; reading settles the surface.
inline QImage logicalImage(forms::Surface& surface)
{
    QImage image(forms::toQSize(surface.clientSize()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rgbOf(surface.pixel(x, y)));
    return image;
}

} // namespace test_support

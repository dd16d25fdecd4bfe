#pragma once

// The pixel helpers on a forms surface: its picture at logical pixels, as the surface
// reports each one, and the layer's colours as the picture holds them.

#include "forms.h"
#include "pixels.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_raster.h"

#include <utility>

namespace test_support {

// A surface's image as a QImage over the same pixels, without a copy, as the desktop
// paints it (opaque as RGB32, premultiplied as ARGB32_Premultiplied): it shows whatever
// is drawn on the surface later, until the image is made anew.
inline QImage qImage(const core::DeviceImage& image, qreal dpr = 1)
{
    QImage shown = forms::wrappedImage(image.view(), image.format());
    shown.setDevicePixelRatio(dpr);
    return shown;
}

// A picture made for the caller (a surface's composed()), kept by the QImage.
inline QImage qImage(core::DeviceImage&& image, qreal dpr = 1)
{
    auto* const kept = new core::DeviceImage(std::move(image));
    const core::Image view = kept->view();
    QImage shown(
        reinterpret_cast<uchar*>(view.bits), view.width, view.height, view.bytesPerLine(),
        kept->format() == core::PixelFormat::Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied,
        [](void* image) { delete static_cast<core::DeviceImage*>(image); }, kept);
    shown.setDevicePixelRatio(dpr);
    return shown;
}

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

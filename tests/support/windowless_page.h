#pragma once

// A windowless control painted by the desktop and as the page paints it, each on a white
// picture from its container's corner through a zoom and a pixel ratio.

#include "forms.h"
#include "forms_windowless.h"
#include "qt_windowless.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <string>

namespace test_support {

// The picture's own pixels, as core draws into them.
inline core::Image viewOf(QImage& picture)
{
    return {reinterpret_cast<std::uint32_t*>(picture.bits()), picture.width(), picture.height(),
        int(picture.bytesPerLine() / 4)};
}

struct PagePlace {
    const char* name;
    double zoom;
    double dpr;
};

// The zooms and ratios of the rows: a window at 100 % and 200 %, fractional zooms, a
// screen of twice the pixels.
inline const PagePlace PagePlaces[] = {
    {"100 %", 1, 1},
    {"200 %", 2, 1},
    {"125 %", 1.25, 1},
    {"100 % at ratio 2", 1, 2},
    {"150 %", 1.5, 1},
    {"175 %", 1.75, 1},
};

struct WindowlessPictures {
    QImage desktop;
    QImage page;
};

using PagePaint = std::function<void(const core::Image&, const core::Rect&, double scale, double dpr)>;

inline WindowlessPictures paintBoth(
    const forms::WindowlessControl& control, const PagePlace& place, const PagePaint& page)
{
    // All the control can touch, from its container's corner.
    const auto bounds = control.pixelBounds();
    const double scale = place.zoom * place.dpr;
    const QSize device(int(std::ceil((bounds.right() + 2) * scale)), int(std::ceil((bounds.bottom() + 2) * scale)));
    WindowlessPictures pictures;
    pictures.desktop = QImage(device, QImage::Format_RGB32);
    pictures.desktop.fill(Qt::white);
    pictures.desktop.setDevicePixelRatio(place.dpr);
    {
        QPainter painter(&pictures.desktop);
        painter.scale(place.zoom, place.zoom);
        forms::qt::paintWindowless(painter, control);
    }
    pictures.page = QImage(device, QImage::Format_RGB32);
    pictures.page.fill(Qt::white);
    const core::Image view = viewOf(pictures.page);
    page(view, core::boundsOf(view), scale, place.dpr);
    pictures.desktop.setDevicePixelRatio(1);
    return pictures;
}

// The device pixels where the two differ.
inline int differingPixels(const WindowlessPictures& pictures)
{
    int count = 0;
    for (int y = 0; y < pictures.desktop.height(); ++y) {
        for (int x = 0; x < pictures.desktop.width(); ++x)
            count += pictures.desktop.pixel(x, y) != pictures.page.pixel(x, y);
    }
    return count;
}

// The pixels the desktop set at all, so that a row that paints nothing shows.
inline int paintedPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) != 0xFFFFFFFFu;
    }
    return count;
}

} // namespace test_support

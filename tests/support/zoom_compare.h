#pragma once

#include <QImage>

namespace test_support {

// How many pixels of `zoomed` do not show the colour of their source pixel in `plain`,
// nor of one of its neighbours: zero when `zoomed` is `plain` enlarged by `factor`
// within a pixel.
inline int pixelsOffTheEnlargement(const QImage& plain, const QImage& zoomed, int factor, int reach = 1)
{
    int off = 0;
    for (int y = 0; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x) {
            const QRgb shown = zoomed.pixel(x, y);
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int sx = x / factor + dx;
                    const int sy = y / factor + dy;
                    near = plain.rect().contains(sx, sy) && plain.pixel(sx, sy) == shown;
                }
            off += !near;
        }
    return off;
}

// The same for the pixels of one colour only, both ways: each pixel of that colour in
// `zoomed` has it near its source pixel in `plain`, and each one in `plain` has it near
// its enlarged place in `zoomed`. For pictures whose text is drawn afresh at the finer
// resolution, a colour that no text uses compares the figures alone.
inline int pixelsOffTheEnlargementOf(const QImage& plain, const QImage& zoomed, int factor, QRgb colour)
{
    const auto has = [colour](const QImage& image, int x, int y, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    int off = 0;
    for (int y = 0; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x)
            off += zoomed.pixel(x, y) == colour && !has(plain, x / factor, y / factor, 1);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            off += plain.pixel(x, y) == colour
                && !has(zoomed, x * factor + factor / 2, y * factor + factor / 2, factor);
    return off;
}

} // namespace test_support

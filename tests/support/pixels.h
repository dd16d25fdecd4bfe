#pragma once

// Reading pictures back: count the pixels of a colour, probe around a point, compare two
// pictures. Colours are compared without their alpha, so a pixel of an opaque picture
// matches the colour written as 0xRRGGBB or 0xFFRRGGBB alike.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>

namespace test_support {

inline bool sameColour(QRgb a, QRgb b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

// The colour at a pixel without its alpha; outside the picture, an impossible colour.
inline QRgb colourAt(const QImage& image, QPoint p)
{
    if (!image.rect().contains(p))
        return 0xFF000000;
    return image.pixel(p) & 0xFFFFFF;
}

// How many pixels of `area` (clipped to the picture) satisfy `test(QPoint, QRgb)`.
template <typename Test> int countWhere(const QImage& image, QRect area, Test test)
{
    area = area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(QPoint(x, y), image.pixel(x, y)) ? 1 : 0;
    return count;
}

// How many pixels of `area` have the colour.
inline int countColour(const QImage& image, QRgb colour, QRect area)
{
    return countWhere(image, area, [colour](QPoint, QRgb shown) { return sameColour(shown, colour); });
}

inline int countColour(const QImage& image, QRgb colour)
{
    return countColour(image, colour, image.rect());
}

// The pixels of the square of `reach` around `centre` that have the colour.
inline int countNear(const QImage& image, QPoint centre, int reach, QRgb colour)
{
    const QRect square(centre - QPoint(reach, reach), centre + QPoint(reach, reach));
    return countColour(image, colour, square);
}

inline bool colourNear(const QImage& image, QPoint centre, int reach, QRgb colour)
{
    return countNear(image, centre, reach, colour) > 0;
}

// The bounding box of the pixels of one colour (empty when there are none).
inline QRect extentOf(const QImage& image, QRgb colour)
{
    QRect box;
    countWhere(image, image.rect(), [&](QPoint p, QRgb shown) {
        if (sameColour(shown, colour))
            box = box.united(QRect(p, QSize(1, 1)));
        return false;
    });
    return box;
}

// How many pixels two pictures of one size show in different colours (all of the larger
// one's when the sizes differ).
inline int pixelsDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    return countWhere(a, a.rect(), [&b](QPoint p, QRgb shown) { return !sameColour(shown, b.pixel(p)); });
}

// How many pixels of `zoomed` do not show the colour of their source pixel in `plain`,
// nor of one of its neighbours within `reach`: zero when `zoomed` is `plain` enlarged by
// `factor` within a pixel.
inline int pixelsOffTheEnlargement(const QImage& plain, const QImage& zoomed, int factor, int reach = 1)
{
    return countWhere(zoomed, zoomed.rect(), [&](QPoint p, QRgb shown) {
        const QPoint source(p.x() / factor, p.y() / factor);
        return countWhere(plain, QRect(source - QPoint(reach, reach), source + QPoint(reach, reach)),
                   [shown](QPoint, QRgb c) { return c == shown; })
            == 0;
    });
}

// The same for the pixels of one colour only, both ways: each pixel of that colour in
// `zoomed` has it near its source pixel in `plain`, and each one in `plain` has it near
// its enlarged place in `zoomed`. For pictures whose text is drawn afresh at the finer
// resolution, a colour that no text uses compares the figures alone.
inline int pixelsOffTheEnlargementOf(const QImage& plain, const QImage& zoomed, int factor, QRgb colour)
{
    const auto has = [colour](const QImage& image, QPoint p, int reach) {
        return countWhere(image, QRect(p - QPoint(reach, reach), p + QPoint(reach, reach)), [colour](QPoint, QRgb c) {
            return c == colour;
        }) > 0;
    };
    const int fromZoomed = countWhere(zoomed, zoomed.rect(),
        [&](QPoint p, QRgb c) { return c == colour && !has(plain, QPoint(p.x() / factor, p.y() / factor), 1); });
    const int fromPlain = countWhere(plain, plain.rect(), [&](QPoint p, QRgb c) {
        return c == colour && !has(zoomed, QPoint(p.x() * factor + factor / 2, p.y() * factor + factor / 2), factor);
    });
    return fromZoomed + fromPlain;
}

} // namespace test_support

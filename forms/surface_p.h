#pragma once

// What the surface's files share and its owners need not see: the conversions between
// logical and device pixels, the images' allocation, and the caches of what dots, texts
// and fonts look like.

#include "qt_raster.h"
#include "rasterisers.h"
#include "surface.h"

#include <QHash>
#include <QImage>
#include <QRegion>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace forms {

// How far outside the client area drawing is still carried out; beyond it a line is
// clipped and a dot or text is dropped, so that no coordinate, however large, reaches
// the rasteriser.
constexpr double DrawingMargin = 256;

// Drawing lands on whole pixels: a point rounds to the nearest one, halves to even, as
// the conversion to 16-bit integers does. So a stroke drawn again from the rounded end
// of an earlier one covers exactly the same pixels.
inline QPointF snapped(QPointF p)
{
    return QPointF(std::nearbyint(p.x()), std::nearbyint(p.y()));
}

// The device pixels a rectangle of logical pixels touches, even in part. At a fractional
// ratio a logical pixel's edge can fall inside a device pixel, which then shows both
// logical pixels: it belongs to either's rectangle, so that whatever changes one of them
// repaints it, and two rectangles sharing that edge both reach it.
inline QRect coveringRect(const QRect& logical, qreal dpr)
{
    if (logical.isEmpty())
        return {};
    if (dpr == 1)
        return logical;
    return QRectF(logical.x() * dpr, logical.y() * dpr, logical.width() * dpr, logical.height() * dpr).toAlignedRect();
}

// The same within the image.
inline QRect deviceRect(const QRect& logical, qreal dpr, const QImage& image)
{
    return coveringRect(logical, dpr) & image.rect();
}

// The device pixels a region of logical pixels touches: disjoint rectangles, so that
// no pixel is blended twice.
inline QRegion coveringRegion(const QRegion& logical, qreal dpr)
{
    if (dpr == 1)
        return logical;
    QRegion device;
    for (const QRect& r : logical)
        device += coveringRect(r, dpr);
    return device;
}

// The logical pixels a rectangle of device pixels touches.
inline QRect logicalRect(const QRect& device, qreal dpr)
{
    if (device.isEmpty())
        return {};
    if (dpr == 1)
        return device;
    const QRectF logical(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr);
    return logical.toAlignedRect();
}

// Fills a rectangle of device pixels with the image's own fast fill.
void fillRows(QImage& image, const QRect& device, QRgb value);
// A 32-bit image of device pixels, its rows padded apart (see surface.cpp).
QImage newDeviceImage(QSize size, qreal dpr, QImage::Format format);
QImage newImage(QSize pixels, qreal dpr, QImage::Format format);

// The pixels a text sets, drawn with its baseline's origin at one place within a
// device pixel: the mask's top-left lies `offset` from the origin's device pixel.
struct Surface::TextStamp {
    QSize size;
    QPoint offset;
    bool usable = false;
    // The runs of set pixels of a usable mask, row by row: x from first to last.
    struct Run {
        int y;
        int first;
        int last;
    };
    std::vector<Run> runs;
};

struct Surface::TextKey {
    QString text;
    std::u16string font;
    qreal dpr;
    double fractionX;
    double fractionY;
    bool operator==(const TextKey&) const = default;
};

// The rows of a dot of a width at this ratio, relative to the device pixel its centre
// lies in, for centres at that place within a pixel; null where that place or the
// width cannot be told exactly (see draw).
struct Surface::DiscStamp {
    int width;
    qreal dpr;
    double fractionX;
    double fractionY;
    std::vector<TextStamp::Run> runs;
};

struct Surface::Measure {
    std::shared_ptr<const TextFace> font;
    QString text;
    double advance = 0;
    QRect ink;
};

struct Surface::Caches {
    std::vector<DiscStamp> discStamps;
    QHash<TextKey, TextStamp> textStamps;
    // The faces of the fonts used lately: a program switching between a few sizes for
    // each drawing would otherwise make each anew.
    std::vector<std::pair<Font, std::shared_ptr<const TextFace>>> printFonts;
    // The last few texts measured, in which font, with their advance and ink: labels
    // placed beside the same texts at every step of a drag are measured once.
    static constexpr std::size_t MaxMeasures = 8;
    std::vector<Measure> measures;
    std::size_t nextMeasure = 0;
};

} // namespace forms

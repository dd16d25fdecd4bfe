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

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
inline core::PointF snapped(core::PointF p)
{
    return {std::nearbyint(p.x), std::nearbyint(p.y)};
}

// Mixes a value's hash into a hash of several, as keys of the caches are made of several.
template <typename T> void hashInto(std::size_t& seed, const T& value)
{
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15u + (seed << 6) + (seed >> 2);
}

// A text's hash by its UTF-16 code units.
inline std::size_t textHash(const QString& text)
{
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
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
// Copies the pixels two 32-bit images of one format share with their top-left corners
// together.
void copyOverlap(QImage& target, const QImage& source);
// Lays a premultiplied image over one of the same size, as a painter's SourceOver does.
void layOver(QImage& target, const QImage& over);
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
    // Held rather than its key copied, which would cost an allocation for every text
    // drawn; faces of the same font are told apart by their keys.
    std::shared_ptr<const TextFace> font;
    double dpr;
    double fractionX;
    double fractionY;
    bool operator==(const TextKey& other) const
    {
        return text == other.text && (font == other.font || font->key == other.font->key) && dpr == other.dpr
            && fractionX == other.fractionX && fractionY == other.fractionY;
    }
};

// The rows of a dot of a width at this ratio, relative to the device pixel its centre
// lies in, for centres at that place within a pixel; null where that place or the
// width cannot be told exactly (see draw).
struct Surface::DiscStamp {
    int width;
    double dpr;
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
    // The persistent lines and texts among m_ops, each with its latest drawing. Filled
    // afresh after every clear: Qt's table keeps its entries in blocks, where a node
    // allocated for each (std::unordered_map) made a step of funcboard's run a tenth
    // slower.
    QHash<RepeatKey, LastDrawn> lastDrawn;
    std::vector<DiscStamp> discStamps;
    std::unordered_map<TextKey, TextStamp, TextKeyHash> textStamps;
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

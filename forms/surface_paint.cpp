#include "surface_paint.h"

#include "qt_geometry.h"
#include "qt_raster.h"
#include "surface.h"
#include "surface_p.h"

#include "stamp.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace forms {

namespace {

// The device pixels a region of logical pixels touches: disjoint rectangles, so that
// no pixel is blended twice.
QRegion coveringRegion(const QRegion& logical, qreal dpr)
{
    if (dpr == 1)
        return logical;
    QRegion device;
    for (const QRect& r : logical)
        device += toQRect(coveringRect(fromQRect(r), dpr));
    return device;
}

// A QImage over a surface's image, without a copy, to paint from.
QImage shownImage(const core::DeviceImage& image, qreal dpr)
{
    QImage shown = wrappedImage(image.view(), image.format());
    shown.setDevicePixelRatio(dpr);
    return shown;
}

// Whether a painter's device transform puts each device pixel of a surface's images at
// this ratio on one of its own device pixels: the same scale, shifted by whole pixels. A
// fractional ratio is no hindrance; each image pixel still has a pixel of its own.
bool landsOneToOne(const QTransform& t, qreal dpr)
{
    return t.type() <= QTransform::TxScale && t.m11() == dpr && t.m22() == dpr && t.dx() == std::floor(t.dx())
        && t.dy() == std::floor(t.dy()) && std::abs(t.dx()) <= MaxImageSide && std::abs(t.dy()) <= MaxImageSide;
}

// The image a painter writes into when it blits a surface's pixels one to one at a
// whole-pixel offset with nothing to blend them with (a widget's backing store), and
// that offset; null otherwise.
QImage* directTarget(QPainter& painter, qreal dpr, QPoint& offset)
{
    QPaintEngine* const engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* const device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* const image = static_cast<QImage*>(device);
    // An opaque pixel is stored alike in both formats, and a premultiplied one blended over
    // it gives an opaque one. A shared image would be copied on the first write, away from
    // the painter's pixels.
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || !image->isDetached())
        return nullptr;
    if (!landsOneToOne(painter.deviceTransform(), dpr))
        return nullptr;
    const QTransform t = painter.deviceTransform();
    offset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    return image;
}

} // namespace

// What painting a surface into a QPainter reads of it: its images, tiles and held
// drawings, never changing them.
class SurfacePainter {
public:
    static void paint(QPainter& painter, const Surface& s, const QRegion& region);

private:
    static bool paintDirect(QPainter& painter, const Surface& s, const QRegion& region);
};

// Both layers copied and blended straight into the painter's image, a row at a time:
// what the painter does for an opaque image and a premultiplied one over it, without its
// cost for each rectangle of the region and each run of tiles.
bool SurfacePainter::paintDirect(QPainter& painter, const Surface& s, const QRegion& region)
{
    QPoint offset;
    QImage* const target = directTarget(painter, s.m_dpr, offset);
    if (!target)
        return false;
    QRegion area = coveringRegion(region, s.m_dpr);
    area.translate(offset);
    if (painter.hasClipping())
        area &= painter.deviceTransform().map(painter.clipRegion());
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        area &= system;
    area &= target->rect() & toQRect(s.m_persistent.rect()).translated(offset);
    if (area.isEmpty())
        return true;
    std::vector<core::Rect> sources;
    for (const QRect& device : area)
        sources.push_back(fromQRect(device.translated(-offset)));
    // Held-back drawings are drawn into the target where the layers' images would lie,
    // each within every rectangle of the region it meets. Where they would be cut into
    // many pieces, as over the ragged region a board of many controls gives, the owner
    // settles them before the paint (settleFor); a paint it did not foresee draws them
    // piece by piece all the same.
    const bool transientHeld = s.m_transientHeld && s.m_heldTransientOps > 0;
    if ((s.m_heldBack || transientHeld) && (offset.x() < 0 || offset.y() < 0))
        return false;

    s.paintInto(imageView(*target), pixelFormatOf(*target), {offset.x(), offset.y()}, sources);
    return true;
}

void SurfacePainter::paint(QPainter& painter, const Surface& s, const QRegion& region)
{
    if (paintDirect(painter, s, region))
        return;
    // Held drawings go in through a composed copy: a painter that cannot take them
    // straight (a scaled one, a pixmap's) is no hot path.
    const bool held = s.holdsDrawing();
    const core::DeviceImage settled = held ? s.composedAsSettled() : core::DeviceImage();
    const QImage persistent = shownImage(held ? settled : s.m_persistent, s.m_dpr);
    const bool transientShown = !held && !s.m_transientBlank;
    const QImage transient = transientShown ? shownImage(s.m_transient, s.m_dpr) : QImage();
    // Rectangle by rectangle, each the painter's only clip: under the ragged clip of a
    // widget with children on it, the painter blits span by span and hands the spans to
    // threads, several times slower than a plain copy of the rectangle.
    const QTransform transform = painter.transform();
    const bool clipped = painter.hasClipping();
    const QRegion clip = painter.clipRegion();
    const auto restore = [&] {
        painter.setTransform(transform);
        if (clipped)
            painter.setClipRegion(clip);
        else
            painter.setClipping(false);
    };
    // Where the images' device pixels land one to one on whole device pixels of the
    // painter, the device pixels that show the region are copied as they are: the
    // painter would otherwise sample every pixel through its scaling.
    const QTransform device = painter.deviceTransform();
    if (landsOneToOne(device, s.m_dpr)) {
        const QPoint shift(static_cast<int>(device.dx()), static_cast<int>(device.dy()));
        painter.setTransform(device.inverted() * transform);
        const QRegion area = coveringRegion(region, s.m_dpr) & toQRect(s.m_persistent.rect());
        const auto copy = [&](const QImage& image, const QRect& source) {
            if (source.isEmpty())
                return;
            const QRect target = source.translated(shift);
            painter.setClipRect(target);
            if (clipped)
                painter.setClipRegion(device.map(clip), Qt::IntersectClip);
            painter.drawImage(QRectF(target), image, QRectF(source));
        };
        for (const QRect& source : area)
            copy(persistent, source);
        if (transientShown && region.intersects(toQRect(s.m_transientDirty))) {
            const QRect dirty = toQRect(deviceRect(s.m_transientDirty, s.m_dpr, s.m_transient.size()));
            s.forEachTransientRun([&](const core::Rect& tiles) {
                for (const QRect& source : area)
                    copy(transient, source & toQRect(tiles) & dirty);
            });
        }
        restore();
        return;
    }

    // Each rectangle clipped as the painter maps it, by rounding its edges: rectangles
    // that share an edge share its device pixels out between them, none left to neither
    // and none blended twice. The image is drawn a logical pixel wider than the clip on
    // every side, so that a device pixel the clip takes is painted whatever rule the
    // scaled drawing follows at the image's own edges.
    const QRect client(QPoint(0, 0), toQSize(s.m_clientSize));
    const auto clipTo = [&](const QRect& logical) {
        painter.setClipRect(logical);
        // Within the caller's own clip.
        if (clipped)
            painter.setClipRegion(clip, Qt::IntersectClip);
    };
    // Within the client, whose device pixels the images hold all of.
    const auto drawWider = [&](const QImage& image, const QRect& logical) {
        const QRect wider = logical.adjusted(-1, -1, 1, 1) & client;
        const QRectF source(
            wider.x() * s.m_dpr, wider.y() * s.m_dpr, wider.width() * s.m_dpr, wider.height() * s.m_dpr);
        painter.drawImage(QRectF(wider), image, source);
    };
    for (const QRect& logical : region) {
        clipTo(logical);
        drawWider(persistent, logical);
    }
    // Blending the transient layer costs by the pixel, so only its drawn tiles are. Each
    // is drawn as the persistent image was within that rectangle, so that a device pixel
    // shows the same pixel of both layers: scaled from another source rectangle, a
    // sample half a pixel between two may round the other way.
    if (transientShown && region.intersects(toQRect(s.m_transientDirty))) {
        s.forEachTransientRun([&](const core::Rect& device) {
            const QRect tiles = toQRect(logicalRect(device, s.m_dpr));
            for (const QRect& logical : region) {
                const QRect over = logical & tiles & toQRect(s.m_transientDirty);
                if (over.isEmpty())
                    continue;
                clipTo(over);
                drawWider(transient, logical);
            }
        });
    }
    restore();
}

void paintSurface(QPainter& painter, const Surface& surface, const QRegion& region)
{
    SurfacePainter::paint(painter, surface, region);
}

} // namespace forms

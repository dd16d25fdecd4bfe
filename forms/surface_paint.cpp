#include "surface_paint.h"

#include "qt_paint.h"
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

QImage& Surface::transientLayer() const
{
    if (m_transient.isNull()) {
        m_transient = newDeviceImage(m_persistent.size(), m_dpr, QImage::Format_ARGB32_Premultiplied);
        m_transient.fill(Qt::transparent);
    }
    return m_transient;
}

void Surface::resetTransientTiles()
{
    m_tileColumns = (m_persistent.width() + TileSize - 1) / TileSize;
    const int rows = (m_persistent.height() + TileSize - 1) / TileSize;
    m_transientTiles.assign(static_cast<std::size_t>(m_tileColumns) * static_cast<std::size_t>(rows), 0);
}

void Surface::markTransient(const QRect& logicalReach)
{
    const QRect device = deviceRect(logicalReach, m_dpr, m_persistent);
    if (device.isEmpty())
        return;
    for (int row = device.top() / TileSize; row <= device.bottom() / TileSize; ++row) {
        unsigned char* tiles = m_transientTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        std::fill(tiles + device.left() / TileSize, tiles + device.right() / TileSize + 1, 1);
    }
}

// Calls run(deviceRect) for each run of marked tiles along a row of tiles, within the
// image.
template <typename Run> void Surface::forEachTransientRun(Run run) const
{
    const int rows = m_tileColumns == 0 ? 0 : static_cast<int>(m_transientTiles.size()) / m_tileColumns;
    for (int row = 0; row < rows; ++row) {
        const unsigned char* tiles = m_transientTiles.data() + static_cast<std::size_t>(row) * m_tileColumns;
        for (int column = 0; column < m_tileColumns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < m_tileColumns && tiles[column])
                ++column;
            run(QRect(first * TileSize, row * TileSize, (column - first) * TileSize, TileSize) & m_persistent.rect());
        }
    }
}

void Surface::clearTransient()
{
    if (!m_transientBlank) {
        forEachTransientRun([this](const QRect& device) { fillRows(m_transient, device, 0); });
        std::fill(m_transientTiles.begin(), m_transientTiles.end(), 0);
    }
    m_transientBlank = true;
    m_transientDirty = QRect();
    m_transientHeld = true;
    m_heldTransientOps = 0;
}

QImage Surface::composed()
{
    settle();
    QImage image = m_persistent.convertToFormat(QImage::Format_RGB32);
    if (!m_transientBlank)
        layOver(image, m_transient);
    return image;
}

// The held drawings are drawn into the copy as a paint draws them into a window, so
// that the picture is the settled one while the surface stays as it is.
QImage Surface::composedAsSettled() const
{
    QImage image = m_persistent.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRect> whole{image.rect()};
    // A held drawing is placed in device pixels of an image that has no scale of its own.
    image.setDevicePixelRatio(1);
    if (m_heldBack)
        paintHeldBack(image, whole, true);
    image.setDevicePixelRatio(m_dpr);
    if (!m_transientBlank)
        layOver(image, m_transient);
    if (m_transientHeld && m_heldTransientOps > 0) {
        image.setDevicePixelRatio(1);
        paintHeldBack(image, whole, false);
        image.setDevicePixelRatio(m_dpr);
    }
    return image;
}

Colour Surface::pixel(int x, int y)
{
    settle();
    const int dx = static_cast<int>(std::floor((x + 0.5) * m_dpr));
    const int dy = static_cast<int>(std::floor((y + 0.5) * m_dpr));
    if (!m_persistent.rect().contains(dx, dy))
        return 0;
    if (m_transientBlank)
        return fromQColor(QColor(m_persistent.pixel(dx, dy)));
    const QRgb over = m_transient.pixel(dx, dy);
    if (qAlpha(over) == 255)
        return fromQColor(QColor(over));
    if (qAlpha(over) == 0)
        return fromQColor(QColor(m_persistent.pixel(dx, dy)));
    return fromQColor(QColor(core::blendPremultiplied(m_persistent.pixel(dx, dy), over)));
}

namespace {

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
    area &= target->rect() & s.m_persistent.rect().translated(offset);
    if (area.isEmpty())
        return true;
    std::vector<QRect> sources;
    for (const QRect& device : area)
        sources.push_back(device.translated(-offset));
    // Held-back drawings are drawn into the target where the layers' images would lie,
    // each within every rectangle of the region it meets. Where they would be cut into
    // many pieces, as over the ragged region a board of many controls gives, the owner
    // settles them before the paint (settleFor); a paint it did not foresee draws them
    // piece by piece all the same.
    const bool transientHeld = s.m_transientHeld && s.m_heldTransientOps > 0;
    if ((s.m_heldBack || transientHeld) && (offset.x() < 0 || offset.y() < 0))
        return false;

    uchar* const targetBits = target->bits();
    const qsizetype targetStride = target->bytesPerLine();
    QImage held;
    if (s.m_heldBack || transientHeld) {
        held = QImage(targetBits + offset.y() * targetStride + qsizetype(offset.x()) * 4,
            std::min(s.m_persistent.width(), target->width() - offset.x()),
            std::min(s.m_persistent.height(), target->height() - offset.y()), targetStride, target->format());
    }
    const uchar* const persistentBits = s.m_persistent.constBits();
    const qsizetype persistentStride = s.m_persistent.bytesPerLine();
    const bool blend = !s.m_transientBlank;
    const uchar* const transientBits = blend ? s.m_transient.constBits() : nullptr;
    const qsizetype transientStride = blend ? s.m_transient.bytesPerLine() : 0;
    if (s.m_heldBack)
        s.paintHeldBack(held, sources, true);
    for (const QRect& source : sources) {
        const auto bytes = static_cast<std::size_t>(source.width()) * 4;
        for (int y = source.top(); y <= source.bottom(); ++y) {
            auto* const to = reinterpret_cast<QRgb*>(targetBits + (y + offset.y()) * targetStride) + offset.x();
            if (!s.m_heldBack)
                std::memcpy(to + source.left(), persistentBits + y * persistentStride + source.left() * 4, bytes);
            if (!blend)
                continue;
            const unsigned char* const tiles
                = s.m_transientTiles.data() + std::size_t(y / Surface::TileSize) * s.m_tileColumns;
            const auto* const from = reinterpret_cast<const QRgb*>(transientBits + y * transientStride);
            for (int column = source.left() / Surface::TileSize; column <= source.right() / Surface::TileSize;
                 ++column) {
                if (!tiles[column])
                    continue;
                const int first = std::max(source.left(), column * Surface::TileSize);
                const int last = std::min(source.right(), column * Surface::TileSize + Surface::TileSize - 1);
                core::blendPremultipliedRow(to + first, from + first, last - first + 1);
            }
        }
    }
    if (transientHeld)
        s.paintHeldBack(held, sources, false);
    return true;
}

void SurfacePainter::paint(QPainter& painter, const Surface& s, const QRegion& region)
{
    if (paintDirect(painter, s, region))
        return;
    // Held drawings go in through a composed copy: a painter that cannot take them
    // straight (a scaled one, a pixmap's) is no hot path.
    const bool held = s.holdsDrawing();
    const QImage shown = held ? s.composedAsSettled() : QImage();
    const QImage& persistent = held ? shown : s.m_persistent;
    const bool transientShown = !held && !s.m_transientBlank;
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
        const QRegion area = coveringRegion(region, s.m_dpr) & s.m_persistent.rect();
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
        if (transientShown && region.intersects(s.m_transientDirty)) {
            const QRect dirty = deviceRect(s.m_transientDirty, s.m_dpr, s.m_transient);
            s.forEachTransientRun([&](const QRect& tiles) {
                for (const QRect& source : area)
                    copy(s.m_transient, source & tiles & dirty);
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
    const QRect client(QPoint(0, 0), s.m_clientSize);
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
    if (transientShown && region.intersects(s.m_transientDirty)) {
        s.forEachTransientRun([&](const QRect& device) {
            const QRect tiles = logicalRect(device, s.m_dpr);
            for (const QRect& logical : region) {
                const QRect over = logical & tiles & s.m_transientDirty;
                if (over.isEmpty())
                    continue;
                clipTo(over);
                drawWider(s.m_transient, logical);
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

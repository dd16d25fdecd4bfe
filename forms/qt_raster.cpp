#include "qt_raster.h"

#include "qt_paint.h"
#include "qt_text.h"
#include "surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <limits>
#include <vector>

namespace forms {

void fillDisc(QPainter& painter, QPointF centre, double diameter, const QColor& colour, qreal dpr)
{
    // Dots are drawn only near a surface, so this bound only keeps huge widths cheap.
    const core::Rect clip{-8192, -8192, 16384 + 8192, 16384 + 8192};
    core::forEachDiscSpan(
        centre.x() * dpr, centre.y() * dpr, diameter * dpr / 2, clip, [&](int row, int first, int last) {
            painter.fillRect(QRectF(first / dpr, row / dpr, (last - first + 1) / dpr, 1 / dpr), colour);
        });
}

bool fillAxisLine(QPainter& painter, QPointF from, QPointF to, int width, const QColor& colour)
{
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    if ((from.x() != to.x() && from.y() != to.y()) || device.type() > QTransform::TxScale || device.m22() != ratio
        || !(ratio >= 1) || ratio != std::floor(ratio) || device.dx() != std::floor(device.dx())
        || device.dy() != std::floor(device.dy()))
        return false;
    const QPointF offset(centreOffset(width), centreOffset(width));
    const QPointF a = device.map(from + offset);
    const QPointF b = device.map(to + offset);
    if (!core::isFinite(fromQPointF(a)) || !core::isFinite(fromQPointF(b)) || std::abs(a.x()) > 1e7
        || std::abs(a.y()) > 1e7 || std::abs(b.x()) > 1e7 || std::abs(b.y()) > 1e7)
        return false;
    painter.save();
    painter.setTransform(device.inverted() * painter.worldTransform());
    constexpr int Far = std::numeric_limits<int>::max() / 4;
    core::forEachAxisLineRun(
        fromQPointF(a), fromQPointF(b), width * ratio / 2, Far, Far,
        [&](int row, int first, int last) { painter.fillRect(QRect(first, row, last - first + 1, 1), colour); },
        [&](int top, int bottom, int first, int last) {
            painter.fillRect(QRect(first, top, last - first + 1, bottom - top + 1), colour);
        });
    painter.restore();
    return true;
}

namespace {

struct QtTextFace : TextFace {
    QFont font;
};

const QFont& qFontOf(const TextFace& face)
{
    return static_cast<const QtTextFace&>(face).font;
}

// Text laid out and drawn by Qt's painter, unsmoothed, so that a text drawn again in the
// background colour removes it completely.
class QtTextRaster final : public TextRaster {
public:
    std::shared_ptr<const TextFace> face(const Font& font) const override
    {
        auto made = std::make_shared<QtTextFace>();
        made->font = toQFont(font);
        const QFontMetricsF metrics(made->font);
        made->key = fromQString(made->font.key());
        made->ascent = metrics.ascent();
        made->lineHeight = metrics.height();
        return made;
    }

    double advance(const TextFace& face, const std::u16string& text) const override
    {
        return QFontMetricsF(qFontOf(face)).horizontalAdvance(toQString(text));
    }

    core::Rect ink(const TextFace& face, const std::u16string& text) const override
    {
        const QString s = toQString(text);
        // The metrics' tight bounds begin at the origin whatever blanks lead the text.
        const QFontMetricsF metrics(qFontOf(face));
        qsizetype blanks = 0;
        while (blanks < s.size() && s.at(blanks) == QLatin1Char(' '))
            ++blanks;
        const QRectF ink = metrics.tightBoundingRect(s.mid(blanks))
                               .translated(metrics.horizontalAdvance(s.left(blanks)), face.ascent);
        return fromQRect(ink.toAlignedRect());
    }

    TextMask mask(const TextFace& face, const std::u16string& text, core::PointF topLeft, double dpr) const override
    {
        const QFont& font = qFontOf(face);
        const QString s = toQString(text);
        const QPointF at = toQPointF(topLeft);
        const QPointF baseline = at + QPointF(0, face.ascent);
        const QFontMetricsF metrics(font);
        // The advance box and the glyphs' own box, for faces whose glyphs overhang.
        const QRectF box = QRectF(at, QSizeF(metrics.horizontalAdvance(s), metrics.height()))
                               .united(metrics.boundingRect(s).translated(baseline))
                               .adjusted(-2, -2, 2, 2);
        const QRect device
            = QRectF(box.x() * dpr, box.y() * dpr, box.width() * dpr, box.height() * dpr).toAlignedRect();
        QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The same point through the same scale, less a whole number of device pixels,
            // so the painter rounds the glyphs to the same pixels as on a surface's image.
            QPainter painter(&image);
            painter.setTransform(QTransform(dpr, 0, 0, dpr, -device.x(), -device.y()));
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(baseline, s);
        }
        TextMask mask;
        mask.device = fromQRect(device);
        mask.alpha.width = image.width();
        mask.alpha.height = image.height();
        mask.alpha.alpha.resize(std::size_t(image.width()) * std::size_t(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                mask.alpha.alpha[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)] = qAlpha(line[x]);
        }
        return mask;
    }

    void draw(const core::Image& image, PixelFormat format, double dpr, const TextFace& face,
        const std::u16string& text, core::PointF topLeft, std::uint32_t pixel) const override
    {
        QImage target = wrappedImage(image, format);
        target.setDevicePixelRatio(dpr);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(qFontOf(face));
        painter.setPen(QColor::fromRgb(pixel));
        painter.drawText(toQPointF(topLeft) + QPointF(0, face.ascent), toQString(text));
    }
};

// A painter begun on a new QImage makes a paint engine for it, which costs more than a
// short line takes to stroke: the wrappers of the few images stroked on lately are kept,
// each with its engine. A wrapper only points at the pixels; it is painted on only
// while a caller hands in the same pixels again.
QImage& keptWrapper(const core::Image& image, PixelFormat format)
{
    struct Kept {
        core::Image image;
        PixelFormat format;
        QImage wrapper;
    };
    constexpr std::size_t MaxKept = 8;
    static std::vector<Kept> kept;
    for (Kept& k : kept) {
        if (k.image.bits == image.bits && k.image.width == image.width && k.image.height == image.height
            && k.image.stride == image.stride && k.format == format)
            return k.wrapper;
    }
    if (kept.size() >= MaxKept)
        kept.erase(kept.begin());
    kept.push_back({image, format, wrappedImage(image, format)});
    return kept.back().wrapper;
}

// Slanted lines as the painter strokes them.
class QtLineRaster final : public LineRaster {
public:
    void strokeLine(const core::Image& image, PixelFormat format, double dpr, const core::Rect* clip, core::PointF from,
        core::PointF to, int width, std::uint32_t pixel) const override
    {
        // Stroked through the image's own ratio: a scale of the painter's by the same
        // fractional ratio sets other pixels along a wide line's edges. The clip maps
        // back to the rectangle of device pixels, its edges rounded.
        QImage& target = keptWrapper(image, format);
        target.setDevicePixelRatio(dpr);
        QPainter painter(&target);
        if (clip)
            painter.setClipRect(QRectF(clip->left / dpr, clip->top / dpr, clip->width / dpr, clip->height / dpr));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(QPen(QColor::fromRgb(pixel), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(toQPointF(from), toQPointF(to));
    }
};

const TextRaster* usedTextRaster = nullptr;
const LineRaster* usedLineRaster = nullptr;

} // namespace

const TextRaster& textRaster()
{
    static const QtTextRaster raster;
    return usedTextRaster ? *usedTextRaster : raster;
}

const LineRaster& lineRaster()
{
    static const QtLineRaster raster;
    return usedLineRaster ? *usedLineRaster : raster;
}

void scalePicture(const core::Image& target, PixelFormat format, double ratio, core::SizeF logicalSize,
    const core::Image& source, double sourceRatio)
{
    QImage scaled = wrappedImage(target, format);
    scaled.setDevicePixelRatio(ratio);
    QImage picture = wrappedImage(source, format);
    picture.setDevicePixelRatio(sourceRatio);
    QPainter painter(&scaled);
    if (format == PixelFormat::Premultiplied)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, logicalSize.width, logicalSize.height), picture);
}

void useRasterisers(const TextRaster* text, const LineRaster* line)
{
    usedTextRaster = text;
    usedLineRaster = line;
}

} // namespace forms

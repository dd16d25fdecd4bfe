#include "surface.h"

#include "convert.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <limits>
#include <optional>
#include <sys/mman.h>

namespace forms {

namespace {

// How far outside the client area drawing is still carried out; beyond it a line is
// clipped and a dot or text is dropped, so that no coordinate, however large, reaches
// the rasteriser.
constexpr double DrawingMargin = 256;

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// Drawing lands on whole pixels: a point rounds to the nearest one, halves to even, as
// the conversion to 16-bit integers does. So a stroke drawn again from the rounded end
// of an earlier one covers exactly the same pixels.
QPointF snapped(QPointF p)
{
    return QPointF(std::nearbyint(p.x()), std::nearbyint(p.y()));
}

// The device pixels a rectangle of logical pixels touches, even in part. At a fractional
// ratio a logical pixel's edge can fall inside a device pixel, which then shows both
// logical pixels: it belongs to either's rectangle, so that whatever changes one of them
// repaints it, and two rectangles sharing that edge both reach it.
QRect coveringRect(const QRect& logical, qreal dpr)
{
    if (logical.isEmpty())
        return {};
    if (dpr == 1)
        return logical;
    return QRectF(logical.x() * dpr, logical.y() * dpr, logical.width() * dpr, logical.height() * dpr).toAlignedRect();
}

// The same within the image.
QRect deviceRect(const QRect& logical, qreal dpr, const QImage& image)
{
    return coveringRect(logical, dpr) & image.rect();
}

// The device pixels a region of logical pixels touches: disjoint rectangles, so that
// no pixel is blended twice.
QRegion coveringRegion(const QRegion& logical, qreal dpr)
{
    if (dpr == 1)
        return logical;
    QRegion device;
    for (const QRect& r : logical)
        device += coveringRect(r, dpr);
    return device;
}

// The logical pixels a rectangle of device pixels touches.
QRect logicalRect(const QRect& device, qreal dpr)
{
    if (device.isEmpty())
        return {};
    if (dpr == 1)
        return device;
    const QRectF logical(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr);
    return logical.toAlignedRect();
}

constexpr int NarrowFill = 64;

// Fills a rectangle of device pixels with the image's own fast fill.
void fillRows(QImage& image, const QRect& device, QRgb value)
{
    if (device.isEmpty())
        return;
    if (device == image.rect()) {
        image.fill(value);
        return;
    }
    // A wrapper image costs more than the narrow strips of a grid line take to fill.
    if (device.width() < NarrowFill) {
        const qsizetype bytesPerLine = image.bytesPerLine();
        uchar* bits = image.bits() + device.top() * bytesPerLine + qsizetype(device.left()) * 4;
        const int count = device.width();
        for (int y = device.top(); y <= device.bottom(); ++y, bits += bytesPerLine) {
            auto* pixels = reinterpret_cast<QRgb*>(bits);
            for (int x = 0; x < count; ++x)
                pixels[x] = value;
        }
        return;
    }
    QImage rows(image.scanLine(device.top()) + device.left() * 4, device.width(), device.height(), image.bytesPerLine(),
        image.format());
    rows.fill(value);
}

} // namespace

// Writes spans of rows in one colour straight into an image, noting the device pixels
// written and the box of those that changed. A span is read before it is written: a
// figure drawn again over itself changes nothing, and its rows are left clean.
class SpanWriter {
public:
    // Writes only within `clip`, the whole image when null.
    SpanWriter(QImage& image, QRgb value, const QRect& clip = QRect())
        : m_bits(image.bits())
        , m_bytesPerLine(image.bytesPerLine())
        , m_value(value)
        , m_clip(clip.isNull() ? image.rect() : clip)
    {}

    void write(int row, int first, int last)
    {
        if (row < m_clip.top() || row > m_clip.bottom())
            return;
        first = std::max(first, m_clip.left());
        last = std::min(last, m_clip.right());
        if (first > last)
            return;
        int changedFirst = first;
        int changedLast = last;
        if (writeRow(rowAt(row), m_value, changedFirst, changedLast))
            m_changed.note(changedFirst, changedLast, row, row);
        m_written.note(first, last, row, row);
    }

    // The same span on each row from top to bottom, as the body of a vertical line: the
    // rows from the first to the last that differ are a walk down the rows, a store or
    // two on each.
    void writeColumn(int top, int bottom, int first, int last)
    {
        top = std::max(top, m_clip.top());
        bottom = std::min(bottom, m_clip.bottom());
        first = std::max(first, m_clip.left());
        last = std::min(last, m_clip.right());
        if (top > bottom || first > last)
            return;
        m_written.note(first, last, top, bottom);
        // Kept in locals: the image's pixels could alias the members.
        const QRgb value = m_value;
        const qsizetype bytesPerLine = m_bytesPerLine;
        const int count = last - first + 1;
        uchar* const start = m_bits + qsizetype(first) * 4;
        const auto pixelsOf = [&](int row) { return reinterpret_cast<QRgb*>(start + row * bytesPerLine); };
        const auto differs = [&](int row) {
            const QRgb* pixels = pixelsOf(row);
            QRgb difference = 0;
            for (int x = 0; x < count; ++x)
                difference |= pixels[x] ^ value;
            return difference != 0;
        };
        while (top <= bottom && !differs(top))
            ++top;
        if (top > bottom)
            return;
        while (!differs(bottom))
            --bottom;
        uchar* bits = reinterpret_cast<uchar*>(pixelsOf(top));
        for (int row = top; row <= bottom; ++row, bits += bytesPerLine) {
            auto* pixels = reinterpret_cast<QRgb*>(bits);
            for (int x = 0; x < count; ++x)
                pixels[x] = value;
        }
        m_changed.note(first, last, top, bottom);
    }

    QRect written() const { return m_written.rect(); }
    QRect changedPixels() const { return m_changed.rect(); }

private:
    struct Box {
        int left = std::numeric_limits<int>::max();
        int right = std::numeric_limits<int>::min();
        int top = std::numeric_limits<int>::max();
        int bottom = std::numeric_limits<int>::min();
        void note(int first, int last, int rowTop, int rowBottom)
        {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, rowTop);
            bottom = std::max(bottom, rowBottom);
        }
        QRect rect() const { return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect(); }
    };

    QRgb* rowAt(int row) const { return reinterpret_cast<QRgb*>(m_bits + row * m_bytesPerLine); }

    // Writes the span from first to last; whether a pixel changed, with first and last
    // narrowed to those that did.
    static bool writeRow(QRgb* line, QRgb value, int& first, int& last)
    {
        while (first <= last && line[first] == value)
            ++first;
        if (first > last)
            return false;
        while (line[last] == value)
            --last;
        for (int x = first; x <= last; ++x)
            line[x] = value;
        return true;
    }

    uchar* m_bits;
    qsizetype m_bytesPerLine;
    QRgb m_value;
    QRect m_clip;
    Box m_written;
    Box m_changed;
};

namespace {

// A 32-bit image whose rows lie an odd number of cache lines apart. With rows a power of
// two apart (a window 1024 pixels wide), a walk down a column, as a vertical line or the
// clear of a narrow strip makes, lands every row in one set of the cache and misses on
// each; the padding spreads them over all sets.
QImage newDeviceImage(QSize size, qreal dpr, QImage::Format format)
{
    constexpr qsizetype CacheLine = 64;
    constexpr std::size_t HugePage = 2 << 20;
    qsizetype bytesPerLine = (qsizetype(size.width()) * 4 + CacheLine - 1) / CacheLine * CacheLine;
    if ((bytesPerLine / CacheLine) % 2 == 0)
        bytesPerLine += CacheLine;
    const auto bytes = static_cast<std::size_t>(bytesPerLine * size.height());
    void* bits = nullptr;
    // A window-sized image in huge pages: a column walks one page a row, and in small
    // pages a tall column costs a miss of the address cache on every row.
    if (bytes >= HugePage && posix_memalign(&bits, HugePage, (bytes + HugePage - 1) / HugePage * HugePage) == 0)
        madvise(bits, (bytes + HugePage - 1) / HugePage * HugePage, MADV_HUGEPAGE);
    else
        bits = std::malloc(bytes);
    Q_CHECK_PTR(bits);
    QImage image(static_cast<uchar*>(bits), size.width(), size.height(), bytesPerLine, format, std::free, bits);
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage newImage(QSize pixels, qreal dpr, QImage::Format format)
{
    return newDeviceImage(
        QSize(std::max(1, qCeil(pixels.width() * dpr)), std::max(1, qCeil(pixels.height() * dpr))), dpr, format);
}

} // namespace

namespace {

// Floor and ceiling of coordinates that fit an int, without the library call the
// baseline instruction set needs for them: dots and lines take several per row.
int floorInt(double v)
{
    const int i = static_cast<int>(v);
    return i - (v < i ? 1 : 0);
}

int ceilInt(double v)
{
    const int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

// The rows of device pixels whose centres lie inside a circle, as spans from `first` to
// `last` within `clip`.
template <typename Span> void forEachDiscSpan(double cx, double cy, double r, const QRect& clip, Span span)
{
    const int top = std::max(clip.top(), floorInt(cy - r));
    const int bottom = std::min(clip.bottom(), ceilInt(cy + r));
    for (int j = top; j <= bottom; ++j) {
        const double dy = j + 0.5 - cy;
        const double chord = r * r - dy * dy;
        if (chord < 0)
            continue;
        const double half = std::sqrt(chord);
        const int first = std::max(clip.left(), ceilInt(cx - half - 0.5));
        const int last = std::min(clip.right(), floorInt(cx + half - 0.5));
        if (first <= last)
            span(j, first, last);
    }
}

} // namespace

void fillDisc(QPainter& painter, QPointF centre, double diameter, const QColor& colour, qreal dpr)
{
    // Dots are drawn only near a surface, so this bound only keeps huge widths cheap.
    const QRect clip(-8192, -8192, 16384 + 8192, 16384 + 8192);
    forEachDiscSpan(centre.x() * dpr, centre.y() * dpr, diameter * dpr / 2, clip, [&](int row, int first, int last) {
        painter.fillRect(QRectF(first / dpr, row / dpr, (last - first + 1) / dpr, 1 / dpr), colour);
    });
}

Surface::Surface(QSize clientPixels, qreal devicePixelRatio)
    : m_clientSize(clientPixels.expandedTo(QSize(1, 1)))
    , m_dpr(devicePixelRatio > 0 ? devicePixelRatio : 1)
{
    m_clientSize = bounded(m_clientSize);
    allocate(m_clientSize, false);
    resetScale();
    setFont(m_font);
}

QSize Surface::bounded(QSize pixels) const
{
    const int largest = std::max(1, static_cast<int>(MaxImageSide / m_dpr));
    return pixels.boundedTo(QSize(largest, largest)).expandedTo(QSize(1, 1));
}

void Surface::setClientSize(QSize pixels)
{
    pixels = bounded(pixels);
    if (pixels == m_clientSize)
        return;
    settle();
    allocate(pixels, true);
    m_clientSize = pixels;
    if (m_scaleMode != ScaleUser)
        resetScale();
    notifyChanged(QRect(QPoint(0, 0), m_clientSize));
}

void Surface::setDevicePixelRatio(qreal ratio)
{
    if (!(ratio > 0) || ratio == m_dpr)
        return;
    settle();
    const QImage oldPersistent = m_persistent;
    const QImage oldTransient = m_transient;
    const bool transientWasBlank = m_transientBlank;
    const QRect transientDirty = m_transientDirty;
    m_dpr = ratio;
    m_clientSize = bounded(m_clientSize);
    if (m_scaleMode != ScaleUser)
        resetScale();
    allocate(m_clientSize, false);
    if (m_opsComplete) {
        for (DrawOp& op : m_ops)
            draw(op);
    } else {
        // Too much was drawn since the last clear to keep it all; enlarge the pixels.
        QPainter p(&m_persistent);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_clientSize)), oldPersistent);
        p.end();
        if (!transientWasBlank) {
            QPainter t(&transientLayer());
            t.setCompositionMode(QPainter::CompositionMode_Source);
            t.drawImage(QRectF(QPointF(0, 0), QSizeF(m_clientSize)), oldTransient);
        }
        m_persistentInk = QRect(QPoint(0, 0), m_clientSize);
        m_transientBlank = transientWasBlank;
        m_transientDirty = transientDirty;
        markTransient(transientDirty);
    }
    notifyChanged(QRect(QPoint(0, 0), m_clientSize));
}

void Surface::allocate(QSize pixels, bool keep)
{
    // New pixels, or the drawing again at a new ratio, which may reach elsewhere.
    m_lastDrawn.clear();
    m_changes.clear();
    QImage persistent = newImage(pixels, m_dpr, QImage::Format_RGB32);
    persistent.fill(toQColor(m_backColor));
    // The transient layer is made when something is drawn on it: many surfaces never are.
    QImage transient;
    if (keep) {
        QPainter p(&persistent);
        p.drawImage(QPointF(0, 0), m_persistent);
        p.end();
        if (!m_transientBlank) {
            transient = newImage(pixels, m_dpr, QImage::Format_ARGB32_Premultiplied);
            transient.fill(Qt::transparent);
            QPainter t(&transient);
            t.setCompositionMode(QPainter::CompositionMode_Source);
            t.drawImage(QPointF(0, 0), m_transient);
        }
    }
    m_persistent = persistent;
    m_transient = transient;
    resetTransientTiles();
    if (!keep) {
        m_persistentInk = QRect();
        m_transientBlank = true;
        m_transientDirty = QRect();
    }
    markTransient(m_transientDirty);
}

void Surface::setScaleMode(int mode)
{
    m_scaleMode = mode;
    if (mode != ScaleUser)
        resetScale();
}

void Surface::resetScale()
{
    const double unit = m_scaleMode == ScaleTwips ? TwipsPerPixel : 1.0;
    m_scaleLeft = 0;
    m_scaleTop = 0;
    m_scaleWidth = m_clientSize.width() * unit;
    m_scaleHeight = m_clientSize.height() * unit;
}

void Surface::Scale(double x1, double y1, double x2, double y2)
{
    const double w = x2 - x1;
    const double h = y2 - y1;
    // A scale without extent, or one that cannot be computed, would map every point
    // to nowhere; the surface keeps the scale it has.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(w) || !std::isfinite(h) || w == 0 || h == 0)
        return;
    m_scaleMode = ScaleUser;
    m_scaleLeft = x1;
    m_scaleTop = y1;
    m_scaleWidth = w;
    m_scaleHeight = h;
}

double Surface::ScaleLeft() const
{
    return m_scaleLeft;
}

double Surface::ScaleTop() const
{
    return m_scaleTop;
}

double Surface::ScaleWidth() const
{
    return m_scaleWidth;
}

double Surface::ScaleHeight() const
{
    return m_scaleHeight;
}

double Surface::toPixelsX(double x) const
{
    return (x - m_scaleLeft) * m_clientSize.width() / m_scaleWidth;
}

double Surface::toPixelsY(double y) const
{
    return (y - m_scaleTop) * m_clientSize.height() / m_scaleHeight;
}

QPointF Surface::toPixels(double x, double y) const
{
    return QPointF(toPixelsX(x), toPixelsY(y));
}

QPointF Surface::fromPixels(QPointF pixels) const
{
    return QPointF(m_scaleLeft + pixelsToWidth(pixels.x()), m_scaleTop + pixelsToHeight(pixels.y()));
}

double Surface::widthToPixels(double width) const
{
    return width * m_clientSize.width() / m_scaleWidth;
}

double Surface::heightToPixels(double height) const
{
    return height * m_clientSize.height() / m_scaleHeight;
}

double Surface::pixelsToWidth(double pixels) const
{
    return pixels * m_scaleWidth / m_clientSize.width();
}

double Surface::pixelsToHeight(double pixels) const
{
    return pixels * m_scaleHeight / m_clientSize.height();
}

void Surface::setBackColor(Colour colour)
{
    m_backColor = colour;
    m_persistent.fill(toQColor(colour));
    m_persistentInk = QRect();
    m_heldBack = false;
    m_imageOps.clear();
    m_imageInk = QRect();
    clearTransient();
    forgetOps(true);
    notifyChanged(QRect(QPoint(0, 0), m_clientSize));
}

void Surface::setFont(const Font& font)
{
    m_font = font;
    for (const auto& [known, printFont] : m_printFonts) {
        if (known.name == font.name && known.size == font.size && known.bold == font.bold) {
            m_printFont = printFont;
            return;
        }
    }
    const QFont qfont = toQFont(font);
    const QFontMetricsF metrics(qfont);
    m_printFont = std::make_shared<const PrintFont>(PrintFont{qfont, qfont.key(), metrics.ascent(), metrics.height()});
    if (m_printFonts.size() >= MaxPrintFonts)
        m_printFonts.clear();
    m_printFonts.emplace_back(font, m_printFont);
}

void Surface::setFontSize(double points)
{
    Font font = m_font;
    font.size = points;
    setFont(font);
}

void Surface::setFontBold(bool bold)
{
    Font font = m_font;
    font.bold = bold;
    setFont(font);
}

double Surface::textAdvance(const QString& text) const
{
    return measure(text).advance;
}

QRect Surface::textInk(const QString& text) const
{
    return measure(text).ink;
}

const Surface::Measure& Surface::measure(const QString& text) const
{
    for (const Measure& known : m_measures)
        if (known.font == m_printFont && known.text == text)
            return known;
    // The metrics' tight bounds begin at the origin whatever blanks lead the text.
    const QFontMetricsF metrics(m_printFont->font);
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const QRectF ink = metrics.tightBoundingRect(text.mid(blanks))
                           .translated(metrics.horizontalAdvance(text.left(blanks)), m_printFont->ascent);
    Measure made{m_printFont, text, metrics.horizontalAdvance(text), ink.toAlignedRect()};
    if (m_measures.size() < MaxMeasures) {
        m_measures.push_back(std::move(made));
        return m_measures.back();
    }
    Measure& replaced = m_measures[m_nextMeasure];
    m_nextMeasure = (m_nextMeasure + 1) % MaxMeasures;
    replaced = std::move(made);
    return replaced;
}

void Surface::setDrawWidth(int pixels)
{
    m_drawWidth = std::clamp(pixels, 1, 32767);
}

bool Surface::tooFar(QPointF p) const
{
    if (!finite(p))
        return true;
    return p.x() < -DrawingMargin || p.y() < -DrawingMargin || p.x() > m_clientSize.width() + DrawingMargin
        || p.y() > m_clientSize.height() + DrawingMargin;
}

void Surface::Line(LineFlag flags, double x1, double y1, double x2, double y2, Colour colour)
{
    const double startX = (flags & LineStartGiven) ? x1 : m_currentX;
    const double startY = (flags & LineStartGiven) ? y1 : m_currentY;
    const double endX = (flags & LineEndIsOffset) ? startX + x2 : x2;
    const double endY = (flags & LineEndIsOffset) ? startY + y2 : y2;
    m_currentX = endX;
    m_currentY = endY;
    QPointF from = snapped(toPixels(startX, startY));
    QPointF to = snapped(toPixels(endX, endY));
    if (!finite(from) || !finite(to))
        return;
    const double reach = DrawingMargin + m_drawWidth;
    const QRectF bounds(-reach, -reach, m_clientSize.width() + 2 * reach, m_clientSize.height() + 2 * reach);
    if (!clipSegment(from, to, bounds))
        return;
    DrawOp op{DrawOp::Segment, m_autoRedraw, from, to, (flags & LineColourGiven) ? colour : m_foreColor, m_drawWidth,
        {}, {}, 0, 0};
    if (from == to)
        op.kind = DrawOp::Dot;
    else if (from.x() == to.x() || from.y() == to.y())
        op.kind = DrawOp::AxisLine;
    record(op);
}

void Surface::Line(double x1, double y1, double x2, double y2)
{
    Line(LineStartGiven, x1, y1, x2, y2);
}

void Surface::Line(double x1, double y1, double x2, double y2, Colour colour)
{
    Line(LineStartGiven | LineColourGiven, x1, y1, x2, y2, colour);
}

void Surface::PSet(double x, double y)
{
    PSet(x, y, m_foreColor);
}

void Surface::PSet(double x, double y, Colour colour)
{
    m_currentX = x;
    m_currentY = y;
    const QPointF at = snapped(toPixels(x, y));
    if (tooFar(at))
        return;
    record(DrawOp{DrawOp::Dot, m_autoRedraw, at, at, colour, m_drawWidth, {}, {}, 0, 0});
}

void Surface::Print(const QString& text)
{
    const QPointF at = toPixels(m_currentX, m_currentY);
    if (!tooFar(at)) {
        const QPointF topLeft(std::round(at.x()), std::round(at.y()));
        record(DrawOp{DrawOp::Text, m_autoRedraw, topLeft, topLeft, m_foreColor, 1, text, m_printFont, 0, 0});
    }
    m_currentX = m_scaleLeft;
    m_currentY = m_currentY + pixelsToHeight(m_printFont->lineHeight);
}

void Surface::Print(double number)
{
    Print(printedNumber(number));
}

void Surface::Cls()
{
    // Only what was drawn since the last clear differs from the background, so only
    // that is cleared and repainted.
    QRect changed = m_transientDirty;
    clearTransient();
    if (m_autoRedraw) {
        changed |= m_persistentInk;
        holdBackClear();
    }
    forgetOps(m_autoRedraw);
    m_currentX = m_scaleLeft;
    m_currentY = m_scaleTop;
    if (!changed.isEmpty())
        notifyChanged(changed);
}

// The drawings since the last clear set pixels only within their reaches; while they
// are all known, and cover less than the ink's bounding box, they alone are filled. A
// grid is a few thin strips of a window-sized box.
void Surface::clearPersistent(const std::vector<DrawOp>& ops, bool opsComplete, const QRect& logicalInk)
{
    const QRect ink = deviceRect(logicalInk, m_dpr, m_persistent);
    const QRgb back = toQRgb(m_backColor);
    if (ink.isEmpty())
        return;
    if (opsComplete) {
        qint64 area = 0;
        for (const DrawOp& op : ops) {
            if (!op.persistent)
                continue;
            const QRect r = deviceRect(op.reach, m_dpr, m_persistent) & ink;
            area += qint64(r.width()) * r.height();
        }
        if (area < qint64(ink.width()) * ink.height()) {
            for (const DrawOp& op : ops) {
                if (op.persistent)
                    fillRows(m_persistent, deviceRect(op.reach, m_dpr, m_persistent) & ink, back);
            }
            return;
        }
    }
    fillRows(m_persistent, ink, back);
}

// The image keeps the picture the clear removes until it is needed (see m_heldBack):
// the drawings that made it are kept to clear it by.
void Surface::holdBackClear()
{
    if (!m_heldBack) {
        m_imageInk = m_persistentInk;
        m_imageOps.clear();
        if (m_opsComplete) {
            for (DrawOp& op : m_ops) {
                if (op.persistent)
                    m_imageOps.push_back(std::move(op));
            }
        } else {
            clearPersistent(m_imageOps, false, m_imageInk);
            m_imageInk = QRect();
        }
        m_heldBack = true;
    }
    m_persistentInk = QRect();
    m_heldOps = 0;
}

// Keeps a drawing out of its layer's image while that is held back: a line, a dot or a
// text of whole pixels, which a paint can draw straight into the window. False for one
// that must be drawn into the image now.
bool Surface::holdBack(DrawOp& op)
{
    std::size_t& held = op.persistent ? m_heldOps : m_heldTransientOps;
    if (held >= (op.persistent ? MaxHeldOps : MaxHeldTransientOps) || m_ops.size() >= MaxOps - 1)
        return false;
    QRect reach;
    if (op.kind == DrawOp::Segment) {
        reach = segmentReach(op);
    } else if (op.kind == DrawOp::Text) {
        QPoint origin;
        const TextStamp& stamp = textStamp(op, origin);
        if (!stamp.usable)
            return false;
        reach = logicalRect(QRect(origin + stamp.offset, stamp.mask.size()), m_dpr);
    } else if (op.kind == DrawOp::AxisLine || op.kind == DrawOp::Dot) {
        // Round ends and a dot reach half the width past the points, the pen's centring
        // half a pixel more.
        const double grow = op.width / 2.0 + 1;
        reach = QRectF(op.a, op.b).normalized().adjusted(-grow, -grow, grow, grow).toAlignedRect();
    } else {
        return false;
    }
    reach &= QRect(QPoint(0, 0), m_clientSize);
    op.reach = reach;
    op.changed = reach;
    if (op.persistent)
        m_persistentInk |= reach;
    else
        m_transientDirty |= reach;
    ++held;
    m_ops.push_back(std::move(op));
    if (!reach.isEmpty())
        notifyChanged(reach);
    return true;
}

// Brings the image up to date: what the surface shows is not changed by it, only where
// its pixels are kept.
void Surface::settle() const
{
    auto* const self = const_cast<Surface*>(this);
    if (m_heldBack)
        self->drawHeldBack(true);
    if (m_transientHeld)
        self->drawHeldBack(false);
}

void Surface::drawHeldBack(bool persistent)
{
    if (persistent) {
        m_heldBack = false;
        clearPersistent(m_imageOps, true, m_imageInk);
        m_imageOps.clear();
        m_imageInk = QRect();
        m_persistentInk = QRect();
    } else {
        m_transientHeld = false;
        m_transientDirty = QRect();
    }
    std::vector<DrawOp> held;
    for (DrawOp& op : m_ops) {
        if (op.persistent == persistent)
            held.push_back(std::move(op));
    }
    std::erase_if(m_ops, [persistent](const DrawOp& op) { return op.persistent == persistent; });
    // Their reaches were reported as changed when they were held back.
    const auto report = std::exchange(onChanged, nullptr);
    for (DrawOp& op : held) {
        op.reach = QRect();
        op.changed = QRect();
        record(std::move(op));
    }
    onChanged = report;
}

// Calls piece(op, clip) for each held drawing of a layer after the first `skip` and each
// of `clips` it meets, drawing by drawing. The rectangles lie in bands from top to
// bottom, as a region's do: those a drawing meets start at the first whose bottom
// reaches its top.
template <typename Piece>
void Surface::forEachHeldPiece(
    const QImage& image, const std::vector<QRect>& clips, bool persistent, Piece piece, std::size_t skip) const
{
    for (const DrawOp& op : m_ops) {
        if (op.persistent != persistent)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        const QRect pixels = deviceRect(op.reach, m_dpr, image);
        auto clip = std::lower_bound(
            clips.begin(), clips.end(), pixels.top(), [](const QRect& r, int top) { return r.bottom() < top; });
        for (; clip != clips.end() && clip->top() <= pixels.bottom(); ++clip) {
            if (pixels.intersects(*clip))
                piece(op, *clip);
        }
    }
}

// The held drawings of a layer within `clips` (disjoint rectangles of device pixels of
// `image` in a region's order, the image lying as the layer's image would), over what
// the image shows there: the persistent layer's start with BackColor. Drawing by
// drawing, each within every rectangle it meets, so each is placed once.
void Surface::paintHeldBack(QImage& image, const std::vector<QRect>& clips, bool persistent) const
{
    const std::size_t drawn = persistent ? paintHeldGround(image, clips) : 0;
    forEachHeldPiece(
        image, clips, persistent, [&](const DrawOp& op, const QRect& clip) { paintHeldOp(image, clip, op); },
        drawn);
}

void Surface::paintHeldOp(QImage& image, const QRect& clip, const DrawOp& op) const
{
    if (op.kind == DrawOp::Segment) {
        // The image lies in device pixels; the stroke is scaled as on a layer's image.
        QPainter painter(&image);
        painter.setClipRect(clip);
        painter.scale(m_dpr, m_dpr);
        strokeSegment(painter, op);
        return;
    }
    SpanWriter writer(image, toQRgb(op.colour), clip);
    if (op.kind == DrawOp::AxisLine) {
        drawAxisLine(writer, image.size(), op);
    } else if (op.kind == DrawOp::Dot) {
        writeDot(writer, image.rect(), op);
    } else {
        QPoint origin;
        const TextStamp& stamp = textStamp(op, origin);
        writeStamp(writer, image.rect(), stamp, origin + stamp.offset);
    }
}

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

QImage Surface::composed() const
{
    settle();
    QImage image = m_persistent.convertToFormat(QImage::Format_RGB32);
    if (!m_transientBlank) {
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), m_transient);
    }
    return image;
}

Colour Surface::pixel(int x, int y) const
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
    QImage one = m_persistent.copy(dx, dy, 1, 1).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&one);
    painter.drawImage(QPointF(0, 0), m_transient.copy(dx, dy, 1, 1));
    painter.end();
    return fromQColor(QColor(one.pixel(0, 0)));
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

// One channel pair at a time, the painter's own rounding of x * a / 255.
QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// A premultiplied pixel over an opaque one, as the painter blends it.
void blendPixel(QRgb& target, QRgb over)
{
    const uint alpha = qAlpha(over);
    if (alpha == 255)
        target = over;
    else if (alpha != 0)
        target = over + byteMul(target, 255 - alpha);
}

void blendRow(QRgb* target, const QRgb* source, int count)
{
    // Most of a drawn tile is transparent: a block of eight such pixels is passed over
    // at once (a transparent premultiplied pixel is all zero).
    constexpr int Block = 8;
    int x = 0;
    for (; x + Block <= count; x += Block) {
        QRgb any = 0;
        for (int i = 0; i < Block; ++i)
            any |= source[x + i];
        if (any == 0)
            continue;
        for (int i = 0; i < Block; ++i)
            blendPixel(target[x + i], source[x + i]);
    }
    for (; x < count; ++x)
        blendPixel(target[x], source[x]);
}

} // namespace

// The pieces a paint of `clips` would cut the held drawings into, and how many drawings
// they are.
std::pair<std::size_t, std::size_t> Surface::heldPieces(const std::vector<QRect>& clips) const
{
    std::size_t pieces = 0;
    std::size_t drawings = 0;
    const auto count = [&pieces](const DrawOp&, const QRect&) { ++pieces; };
    for (const bool persistent : {true, false}) {
        if (persistent ? !m_heldBack : !m_transientHeld)
            continue;
        forEachHeldPiece(m_persistent, clips, persistent, count);
        drawings += persistent ? m_heldOps : m_heldTransientOps;
    }
    return {pieces, drawings};
}

// Both layers copied and blended straight into the painter's image, a row at a time:
// what the painter does for an opaque image and a premultiplied one over it, without its
// cost for each rectangle of the region and each run of tiles.
bool Surface::paintDirect(QPainter& painter, const QRegion& region) const
{
    QPoint offset;
    QImage* const target = directTarget(painter, m_dpr, offset);
    if (!target)
        return false;
    QRegion area = coveringRegion(region, m_dpr);
    area.translate(offset);
    if (painter.hasClipping())
        area &= painter.deviceTransform().map(painter.clipRegion());
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        area &= system;
    area &= target->rect() & m_persistent.rect().translated(offset);
    if (area.isEmpty())
        return true;
    std::vector<QRect> sources;
    for (const QRect& device : area)
        sources.push_back(device.translated(-offset));
    // Held-back drawings are drawn into the target where the layers' images would lie,
    // each within every rectangle of the region it meets. Where they would be cut into
    // many pieces, as over the ragged region a board of many controls gives, the images
    // are brought up to date and copied instead.
    if (const auto [pieces, drawings] = heldPieces(sources); pieces > MaxPiecesPerHeldOp * drawings)
        settle();
    const bool transientHeld = m_transientHeld && m_heldTransientOps > 0;
    if ((m_heldBack || transientHeld) && (offset.x() < 0 || offset.y() < 0))
        return false;

    uchar* const targetBits = target->bits();
    const qsizetype targetStride = target->bytesPerLine();
    QImage held;
    if (m_heldBack || transientHeld) {
        held = QImage(targetBits + offset.y() * targetStride + qsizetype(offset.x()) * 4,
            std::min(m_persistent.width(), target->width() - offset.x()),
            std::min(m_persistent.height(), target->height() - offset.y()), targetStride, target->format());
    }
    const uchar* const persistentBits = m_persistent.constBits();
    const qsizetype persistentStride = m_persistent.bytesPerLine();
    const bool blend = !m_transientBlank;
    const uchar* const transientBits = blend ? m_transient.constBits() : nullptr;
    const qsizetype transientStride = blend ? m_transient.bytesPerLine() : 0;
    if (m_heldBack)
        paintHeldBack(held, sources, true);
    for (const QRect& source : sources) {
        const auto bytes = static_cast<std::size_t>(source.width()) * 4;
        for (int y = source.top(); y <= source.bottom(); ++y) {
            auto* const to = reinterpret_cast<QRgb*>(targetBits + (y + offset.y()) * targetStride) + offset.x();
            if (!m_heldBack)
                std::memcpy(to + source.left(), persistentBits + y * persistentStride + source.left() * 4, bytes);
            if (!blend)
                continue;
            const unsigned char* const tiles = m_transientTiles.data() + std::size_t(y / TileSize) * m_tileColumns;
            const auto* const from = reinterpret_cast<const QRgb*>(transientBits + y * transientStride);
            for (int column = source.left() / TileSize; column <= source.right() / TileSize; ++column) {
                if (!tiles[column])
                    continue;
                const int first = std::max(source.left(), column * TileSize);
                const int last = std::min(source.right(), column * TileSize + TileSize - 1);
                blendRow(to + first, from + first, last - first + 1);
            }
        }
    }
    if (transientHeld)
        paintHeldBack(held, sources, false);
    return true;
}

void Surface::paint(QPainter& painter, const QRegion& region) const
{
    if (paintDirect(painter, region))
        return;
    settle();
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
    if (landsOneToOne(device, m_dpr)) {
        const QPoint shift(static_cast<int>(device.dx()), static_cast<int>(device.dy()));
        painter.setTransform(device.inverted() * transform);
        const QRegion area = coveringRegion(region, m_dpr) & m_persistent.rect();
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
            copy(m_persistent, source);
        if (!m_transientBlank && region.intersects(m_transientDirty)) {
            const QRect dirty = deviceRect(m_transientDirty, m_dpr, m_transient);
            forEachTransientRun([&](const QRect& tiles) {
                for (const QRect& source : area)
                    copy(m_transient, source & tiles & dirty);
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
    const QRect client(QPoint(0, 0), m_clientSize);
    const auto clipTo = [&](const QRect& logical) {
        painter.setClipRect(logical);
        // Within the caller's own clip.
        if (clipped)
            painter.setClipRegion(clip, Qt::IntersectClip);
    };
    // Within the client, whose device pixels the images hold all of.
    const auto drawWider = [&](const QImage& image, const QRect& logical) {
        const QRect wider = logical.adjusted(-1, -1, 1, 1) & client;
        const QRectF source(wider.x() * m_dpr, wider.y() * m_dpr, wider.width() * m_dpr, wider.height() * m_dpr);
        painter.drawImage(QRectF(wider), image, source);
    };
    for (const QRect& logical : region) {
        clipTo(logical);
        drawWider(m_persistent, logical);
    }
    // Blending the transient layer costs by the pixel, so only its drawn tiles are.
    if (!m_transientBlank && region.intersects(m_transientDirty)) {
        forEachTransientRun([&](const QRect& device) {
            const QRect tiles = logicalRect(device, m_dpr);
            for (const QRect& logical : region) {
                const QRect over = logical & tiles & m_transientDirty;
                if (over.isEmpty())
                    continue;
                clipTo(over);
                drawWider(m_transient, over);
            }
        });
    }
    restore();
}

bool Surface::floodFill(int x, int y, Colour colour, int fillType)
{
    if (m_fillStyle == FillTransparent)
        return false;
    const QPointF seed(x, y);
    if (x < 0 || y < 0 || x >= m_clientSize.width() || y >= m_clientSize.height())
        return false;
    return record(DrawOp{DrawOp::Fill, m_autoRedraw, seed, seed, colour, 1, {}, {}, m_fillColor, fillType});
}

bool Surface::record(DrawOp op)
{
    op.serial = ++m_lastSerial;
    if (op.persistent && m_heldBack) {
        if (holdBack(op))
            return true;
        drawHeldBack(true);
    }
    if (!op.persistent && m_transientHeld) {
        if (holdBack(op))
            return true;
        drawHeldBack(false);
    }
    // The drawings held back are among m_ops, which must not be forgotten before them.
    if ((m_heldBack || m_transientHeld) && m_ops.size() >= MaxOps)
        settle();
    const bool repeatable = op.persistent && m_opsComplete && (op.kind == DrawOp::AxisLine || op.kind == DrawOp::Text);
    const RepeatKey key
        = repeatable ? RepeatKey{op.kind, op.a, op.b, op.colour, op.width, op.text, op.font.get()} : RepeatKey{};
    // A line or text drawn again where nothing has been drawn since its last drawing would
    // set its pixels to the colours they have: as a grid and its numbers drawn again over
    // a curve, of which only the parts under the curve's new piece change.
    const auto last = repeatable ? m_lastDrawn.constFind(key) : m_lastDrawn.constEnd();
    if (last != m_lastDrawn.constEnd() && untouchedSince(last->serial, last->reach)) {
        op.reach = last->reach;
        op.changed = QRect();
    } else if (!draw(op)) {
        // What painted nothing needs no drawing again.
        return false;
    }
    if (!m_opsComplete)
        return true;
    if (m_ops.size() >= MaxOps) {
        m_opsComplete = false;
        m_ops.clear();
        m_lastDrawn.clear();
        m_changes.clear();
        return true;
    }
    if (repeatable)
        m_lastDrawn.insert(key, LastDrawn{op.serial, op.reach});
    if (op.persistent && !op.changed.isEmpty())
        m_changes.push_back(Change{op.serial, op.changed});
    m_ops.push_back(std::move(op));
    return true;
}

// Whether no persistent drawing after the one numbered `serial` changed a pixel of `reach`.
bool Surface::untouchedSince(quint64 serial, const QRect& reach) const
{
    for (auto change = m_changes.rbegin(); change != m_changes.rend() && change->serial > serial; ++change) {
        if (change->pixels.intersects(reach))
            return false;
    }
    return true;
}

size_t qHash(const Surface::RepeatKey& key, size_t seed)
{
    return qHashMulti(seed, key.kind, key.a.x(), key.a.y(), key.b.x(), key.b.y(), key.colour, key.width, key.text,
        reinterpret_cast<quintptr>(key.font));
}

void Surface::forgetOps(bool persistentToo)
{
    if (persistentToo) {
        m_ops.clear();
        m_lastDrawn.clear();
        m_changes.clear();
        m_opsComplete = true;
        return;
    }
    std::erase_if(m_ops, [](const DrawOp& op) { return !op.persistent; });
}

bool Surface::draw(DrawOp& op)
{
    QImage& image = op.persistent ? m_persistent : transientLayer();
    const QRgb rgb = toQRgb(op.colour);
    // What the drawing can cover, and what it has changed (empty when every pixel
    // already had its colour, as when a figure is drawn again over itself).
    QRect reach;
    QRect changed;
    switch (op.kind) {
    case DrawOp::Segment: {
        QPainter painter(&image);
        strokeSegment(painter, op);
        reach = segmentReach(op);
        changed = reach;
        break;
    }
    case DrawOp::AxisLine: {
        SpanWriter writer(image, rgb);
        drawAxisLine(writer, image.size(), op);
        reach = logicalRect(writer.written(), m_dpr);
        changed = logicalRect(writer.changedPixels(), m_dpr);
        break;
    }
    case DrawOp::Dot: {
        SpanWriter writer(image, rgb);
        writeDot(writer, image.rect(), op);
        reach = logicalRect(writer.written(), m_dpr);
        changed = logicalRect(writer.changedPixels(), m_dpr);
        break;
    }
    case DrawOp::Text: {
        QPoint origin;
        const TextStamp& stamp = textStamp(op, origin);
        const QPoint at = origin + stamp.offset;
        reach = logicalRect(QRect(at, stamp.mask.size()), m_dpr);
        if (!stamp.usable) {
            drawText(image, op);
            changed = reach;
        } else {
            changed = logicalRect(applyStamp(image, stamp, at, rgb), m_dpr);
        }
        break;
    }
    case DrawOp::Fill: {
        const int dx = floorInt((op.a.x() + 0.5) * m_dpr);
        const int dy = floorInt((op.a.y() + 0.5) * m_dpr);
        QRect filled;
        if (forms::floodFill(image, dx, dy, op.colour, op.fillType, op.fillColour, &filled) == 0)
            return false;
        reach = logicalRect(filled, m_dpr);
        changed = reach;
        break;
    }
    }
    op.reach = reach;
    op.changed = changed;
    if (op.persistent) {
        m_persistentInk |= changed;
    } else {
        m_transientBlank = false;
        m_transientDirty |= reach;
        markTransient(reach);
    }
    if (!changed.isEmpty())
        notifyChanged(changed);
    return true;
}

// A slanted line as the painter strokes it, in its colour whatever lies beneath.
void Surface::strokeSegment(QPainter& painter, const DrawOp& op)
{
    const QPointF offset(centreOffset(op.width), centreOffset(op.width));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(QPen(toQColor(op.colour), op.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(op.a + offset, op.b + offset);
}

// The logical pixels a slanted line's stroke can set.
QRect Surface::segmentReach(const DrawOp& op)
{
    const int grow = op.width + 1;
    return QRectF(op.a, op.b).normalized().toAlignedRect().adjusted(-grow, -grow, grow, grow);
}

// Written straight into the image: a chain of a thousand dots is the common case, and a
// painter per dot would cost more than the dots.
void Surface::writeDot(SpanWriter& writer, const QRect& bounds, const DrawOp& op) const
{
    const QPointF centre = (op.a + QPointF(centreOffset(op.width), centreOffset(op.width))) * m_dpr;
    const int baseX = floorInt(centre.x());
    const int baseY = floorInt(centre.y());
    if (const DiscStamp* stamp = discStamp(op.width, centre.x() - baseX, centre.y() - baseY)) {
        for (const TextStamp::Run& run : stamp->runs) {
            const int y = baseY + run.y;
            const int first = std::max(bounds.left(), baseX + run.first);
            const int last = std::min(bounds.right(), baseX + run.last);
            if (y >= bounds.top() && y <= bounds.bottom() && first <= last)
                writer.write(y, first, last);
        }
        return;
    }
    forEachDiscSpan(centre.x(), centre.y(), op.width * m_dpr / 2, bounds,
        [&writer](int row, int first, int last) { writer.write(row, first, last); });
}

// A dot's rows depend only on its width and on where its centre lies within a device
// pixel, so a chain of dots shares them. Where that place and the radius are whole
// 64ths of a pixel, each row's bounds come out of the same exact arithmetic at any
// whole-pixel distance from the origin (see forEachDiscSpan), so the stamp sets exactly
// the pixels the dot's own computation sets. Other places are left to that computation.
const Surface::DiscStamp* Surface::discStamp(int width, double fractionX, double fractionY) const
{
    constexpr double Sixtyfourths = 64;
    constexpr double LargestRadius = 4096;
    const double radius = width * m_dpr / 2;
    const auto exact = [](double v) { return v * Sixtyfourths == std::floor(v * Sixtyfourths); };
    if (!exact(fractionX) || !exact(fractionY) || !exact(radius) || !(radius < LargestRadius))
        return nullptr;
    for (const DiscStamp& stamp : m_discStamps) {
        if (stamp.width == width && stamp.dpr == m_dpr && stamp.fractionX == fractionX && stamp.fractionY == fractionY)
            return &stamp;
    }
    if (m_discStamps.size() >= MaxDiscStamps)
        m_discStamps.clear();
    DiscStamp stamp{width, m_dpr, fractionX, fractionY, {}};
    const int side = static_cast<int>(LargestRadius) + 1;
    forEachDiscSpan(
        fractionX, fractionY, radius, QRect(-side, -side, 2 * side, 2 * side), [&stamp](int row, int first, int last) {
            stamp.runs.push_back({row, first, last});
        });
    m_discStamps.push_back(std::move(stamp));
    return &m_discStamps.back();
}

void Surface::drawText(QImage& image, const DrawOp& op) const
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(op.font->font);
    painter.setPen(toQColor(op.colour));
    painter.drawText(op.a + QPointF(0, op.font->ascent), op.text);
}

// The pixels a text sets, as the painter draws it with its baseline's origin at the
// same place within a device pixel. Numbers and captions are drawn again and again at
// whole-pixel steps apart; laying each out afresh would cost more than its pixels.
// `origin` receives the device pixel of the baseline's origin.
const Surface::TextStamp& Surface::textStamp(const DrawOp& op, QPoint& origin) const
{
    const QPointF baseline = op.a + QPointF(0, op.font->ascent);
    const QPointF device = baseline * m_dpr;
    origin = QPoint(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
    const TextKey key{op.text, op.font->key, m_dpr, device.x() - origin.x(), device.y() - origin.y()};
    auto found = m_textStamps.find(key);
    if (found != m_textStamps.end())
        return *found;
    if (m_textStamps.size() >= MaxTextStamps)
        m_textStamps.clear();

    const QFontMetricsF metrics(op.font->font);
    // The advance box and the glyphs' own box, for faces whose glyphs overhang.
    const QRectF box = QRectF(op.a, QSizeF(metrics.horizontalAdvance(op.text), metrics.height()))
                           .united(metrics.boundingRect(op.text).translated(baseline))
                           .adjusted(-2, -2, 2, 2);
    const QRect deviceBox
        = QRectF(box.x() * m_dpr, box.y() * m_dpr, box.width() * m_dpr, box.height() * m_dpr).toAlignedRect();
    TextStamp stamp;
    stamp.offset = deviceBox.topLeft() - origin;
    stamp.mask = QImage(deviceBox.size(), QImage::Format_ARGB32_Premultiplied);
    stamp.mask.fill(Qt::transparent);
    {
        // The same point through the same scale, less a whole number of device pixels,
        // so the painter rounds the glyphs to the same pixels as on the surface.
        QPainter painter(&stamp.mask);
        painter.setTransform(QTransform(m_dpr, 0, 0, m_dpr, -deviceBox.x(), -deviceBox.y()));
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(op.font->font);
        painter.setPen(Qt::white);
        painter.drawText(baseline, op.text);
    }
    // A blended pixel depends on what lies beneath; such a text is drawn afresh.
    stamp.usable = true;
    for (int y = 0; y < stamp.mask.height() && stamp.usable; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(stamp.mask.constScanLine(y));
        for (int x = 0; x < stamp.mask.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255) {
                stamp.usable = false;
                break;
            }
            if (alpha == 0)
                continue;
            if (!stamp.runs.empty() && stamp.runs.back().y == y && stamp.runs.back().last == x - 1)
                stamp.runs.back().last = x;
            else
                stamp.runs.push_back({y, x, x});
        }
    }
    return *m_textStamps.insert(key, stamp);
}

// Sets the pixels of the mask placed at `at` in the colour; the device pixels that changed.
QRect Surface::applyStamp(QImage& image, const TextStamp& stamp, QPoint at, QRgb rgb)
{
    SpanWriter writer(image, rgb);
    writeStamp(writer, image.rect(), stamp, at);
    return writer.changedPixels();
}

void Surface::writeStamp(SpanWriter& writer, const QRect& bounds, const TextStamp& stamp, QPoint at)
{
    for (const TextStamp::Run& run : stamp.runs) {
        const int y = at.y() + run.y;
        const int first = std::max(bounds.left(), at.x() + run.first);
        const int last = std::min(bounds.right(), at.x() + run.last);
        if (y >= bounds.top() && y <= bounds.bottom() && first <= last)
            writer.write(y, first, last);
    }
}

size_t qHash(const Surface::TextKey& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.dpr, key.fractionX, key.fractionY);
}

namespace {

// A line along an axis, with its round ends: the device pixels whose centres lie within
// `r` of the segment from a to b (device pixels), as the painter strokes it, within 0 to
// maxX and maxY: span(row, first, last) for each row of it, column(top, bottom, first,
// last) for the body of a vertical one.
template <typename Span, typename Column>
void forEachAxisLineRun(QPointF a, QPointF b, double r, int maxX, int maxY, Span spanOut, Column columnOut)
{
    const bool horizontal = a.y() == b.y();
    // The stroke runs from low to high along its axis and is centred on `across`.
    const double low = horizontal ? std::min(a.x(), b.x()) : std::min(a.y(), b.y());
    const double high = horizontal ? std::max(a.x(), b.x()) : std::max(a.y(), b.y());
    const double across = horizontal ? a.y() : a.x();
    const auto span = [&](int row, double left, double right) {
        const int first = std::max(0, ceilInt(left - 0.5));
        const int last = std::min(maxX, floorInt(right - 0.5));
        if (first <= last)
            spanOut(row, first, last);
    };
    if (horizontal) {
        const int top = std::max(0, floorInt(across - r));
        const int bottom = std::min(maxY, ceilInt(across + r));
        for (int j = top; j <= bottom; ++j) {
            const double dy = std::abs(j + 0.5 - across);
            if (dy > r)
                continue;
            const double half = dy == 0 ? r : std::sqrt(r * r - dy * dy);
            span(j, low - half, high + half);
        }
        return;
    }
    // A vertical line: the rows whose centres lie between its ends have the full span,
    // the rows above and below them the narrowing spans of the round ends.
    const int top = std::max(0, floorInt(low - r));
    const int bottom = std::min(maxY, ceilInt(high + r));
    const int innerTop = std::max(top, ceilInt(low - 0.5));
    const int innerBottom = std::min(bottom, floorInt(high - 0.5));
    const auto end = [&](int j) {
        const double yc = j + 0.5;
        const double dy = yc < low ? low - yc : yc - high;
        if (dy <= r) {
            const double half = std::sqrt(r * r - dy * dy);
            span(j, across - half, across + half);
        }
    };
    for (int j = top; j <= bottom && j < innerTop; ++j)
        end(j);
    const int first = std::max(0, ceilInt(across - r - 0.5));
    const int last = std::min(maxX, floorInt(across + r - 0.5));
    if (first <= last && innerTop <= innerBottom)
        columnOut(innerTop, innerBottom, first, last);
    for (int j = std::max(top, innerBottom + 1); j <= bottom; ++j)
        end(j);
}

} // namespace

// Grids, outlines and axes are made of lines along an axis, so they skip the painter
// and its path stroking.
void Surface::drawAxisLine(SpanWriter& writer, QSize image, const DrawOp& op) const
{
    const QPointF offset(centreOffset(op.width), centreOffset(op.width));
    forEachAxisLineRun((op.a + offset) * m_dpr, (op.b + offset) * m_dpr, op.width * m_dpr / 2, image.width() - 1,
        image.height() - 1, [&writer](int row, int first, int last) { writer.write(row, first, last); },
        [&writer](int top, int bottom, int first, int last) { writer.writeColumn(top, bottom, first, last); });
}

// The persistent held drawings that begin the picture as long as they are lines across
// the whole image (a grid over a cleared plane): how many, the vertical ones in order,
// and for each row the last horizontal one over it.
struct Surface::LinesAcross {
    struct Column {
        // Its place among the lines, counted from 1.
        std::size_t index;
        int first;
        int last;
        QRgb value;
    };
    std::size_t count = 0;
    std::vector<Column> columns;
    // The place and colour of the row's last horizontal line; 0 and BackColor for none.
    std::vector<std::pair<std::size_t, QRgb>> rowLine;
};

Surface::LinesAcross Surface::linesAcross(QSize image) const
{
    const int maxX = image.width() - 1;
    const int maxY = image.height() - 1;
    LinesAcross lines;
    lines.rowLine.assign(static_cast<std::size_t>(image.height()), {0, toQRgb(m_backColor)});
    std::vector<int> rows;
    for (const DrawOp& op : m_ops) {
        if (!op.persistent)
            continue;
        if (op.kind != DrawOp::AxisLine)
            break;
        const QPointF offset(centreOffset(op.width), centreOffset(op.width));
        const std::size_t index = lines.count + 1;
        bool across = true;
        rows.clear();
        std::optional<LinesAcross::Column> column;
        forEachAxisLineRun((op.a + offset) * m_dpr, (op.b + offset) * m_dpr, op.width * m_dpr / 2, maxX, maxY,
            [&](int row, int first, int last) {
                across = across && first == 0 && last == maxX && !column;
                rows.push_back(row);
            },
            [&](int top, int bottom, int first, int last) {
                across = across && top == 0 && bottom == maxY && rows.empty();
                column = LinesAcross::Column{index, first, last, toQRgb(op.colour)};
            });
        if (!across)
            break;
        lines.count = index;
        for (const int row : rows)
            lines.rowLine[static_cast<std::size_t>(row)] = {index, toQRgb(op.colour)};
        if (column)
            lines.columns.push_back(*column);
    }
    return lines;
}

// BackColor within `clips` of the held image, with the lines across the whole image
// that begin the picture. Every row of such a start is BackColor or a horizontal line's
// colour with the vertical lines drawn after that line over it, so the rows are copied
// from a few rows made once. Filling the image and then walking down it for each
// vertical line would pass over every row again for each, where the image is far
// larger than the cache. Returns how many of the held drawings it drew.
std::size_t Surface::paintHeldGround(QImage& image, const std::vector<QRect>& clips) const
{
    const LinesAcross lines = linesAcross(image.size());
    if (lines.count == 0) {
        for (const QRect& clip : clips)
            fillRows(image, clip, toQRgb(m_backColor));
        return 0;
    }
    // The rows made: a colour with the vertical lines from one of them on over it. The
    // lines of a grid share one.
    struct Made {
        QRgb value;
        std::size_t firstColumn;
        std::vector<QRgb> pixels;
    };
    std::vector<Made> made;
    const auto rowFor = [&](std::size_t line, QRgb value) -> const QRgb* {
        const auto over = std::partition_point(lines.columns.begin(), lines.columns.end(),
            [line](const LinesAcross::Column& c) { return c.index < line; });
        const auto firstColumn = static_cast<std::size_t>(over - lines.columns.begin());
        for (const Made& m : made) {
            if (m.value == value && m.firstColumn == firstColumn)
                return m.pixels.data();
        }
        std::vector<QRgb> pixels(static_cast<std::size_t>(image.width()), value);
        for (auto c = over; c != lines.columns.end(); ++c)
            std::fill(pixels.begin() + c->first, pixels.begin() + c->last + 1, c->value);
        made.push_back({value, firstColumn, std::move(pixels)});
        return made.back().pixels.data();
    };
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (const QRect& clip : clips) {
        const auto bytes = static_cast<std::size_t>(clip.width()) * 4;
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            const auto& [line, value] = lines.rowLine[static_cast<std::size_t>(y)];
            std::memcpy(bits + y * bytesPerLine + qsizetype(clip.left()) * 4, rowFor(line, value) + clip.left(), bytes);
        }
    }
    return lines.count;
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
    if (!finite(a) || !finite(b) || std::abs(a.x()) > 1e7 || std::abs(a.y()) > 1e7 || std::abs(b.x()) > 1e7
        || std::abs(b.y()) > 1e7)
        return false;
    painter.save();
    painter.setTransform(device.inverted() * painter.worldTransform());
    constexpr int Far = std::numeric_limits<int>::max() / 4;
    forEachAxisLineRun(
        a, b, width * ratio / 2, Far, Far,
        [&](int row, int first, int last) { painter.fillRect(QRect(first, row, last - first + 1, 1), colour); },
        [&](int top, int bottom, int first, int last) {
            painter.fillRect(QRect(first, top, last - first + 1, bottom - top + 1), colour);
        });
    painter.restore();
    return true;
}

void Surface::notifyChanged(const QRect& logicalRect)
{
    if (onChanged)
        onChanged(logicalRect);
}

} // namespace forms

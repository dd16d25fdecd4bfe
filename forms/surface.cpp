/*
 * Draws lines, dots, texts and fills onto two layers, a persistent image and a transient overlay,
 * both in device pixels. The drawing methods map scale coordinates to logical pixels and pass a
 * DrawOp to record; draw puts an op into its layer and notes which logical pixels it reached and
 * changed. Those notes build up the ink and dirty rectangles, which let Cls repaint only what was
 * drawn. The ops are kept so that setDevicePixelRatio can draw them again. Code that copies or
 * scales the existing images has to settle held drawings first.
 */
#include "surface.h"
#include "surface_p.h"

#include "convert.h"
#include "stamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace forms {

void layOver(core::DeviceImage& target, const core::DeviceImage& over)
{
    // Both images are aligned at their top-left corners, and only the part they share is blended.
    const int width = std::min(target.width(), over.width());
    const int height = std::min(target.height(), over.height());
    for (int y = 0; y < height; ++y)
        core::blendPremultipliedRow(target.row(y), over.row(y), width);
}

void fillRows(const core::Image& image, const core::Rect& device, std::uint32_t value)
{
    // Leaves before a row address is formed from an empty rectangle. Nothing is clipped here, so
    // the caller must pass a rectangle that lies inside the image.
    if (device.isEmpty())
        return;
    // The row's place is kept here: the image's fields could change under each fill, as
    // far as the compiler knows, and be read again for every row.
    std::uint32_t* row = image.row(device.top) + device.left;
    // Counted in pixels, not bytes, since it is added to a pointer to 32-bit pixels.
    const std::ptrdiff_t stride = image.stride;
    const auto count = static_cast<std::size_t>(device.width);
    for (int y = 0; y < device.height; ++y, row += stride)
        core::fillPixels(row, count, value);
}

core::DeviceImage newImage(core::Size pixels, double dpr, core::PixelFormat format)
{
    // Rounds up so that a partly covered device pixel still exists: 101 logical pixels at ratio
    // 1.25 are 126.25, so 127. An image is at least 1 by 1.
    const int width = std::max(1, static_cast<int>(std::ceil(pixels.width * dpr)));
    const int height = std::max(1, static_cast<int>(std::ceil(pixels.height * dpr)));
    return core::DeviceImage(width, height, format);
}

// A ratio that is zero, negative or NaN becomes 1, and a side below 1 becomes 1, so later
// divisions by them are defined.
Surface::Surface(core::Size clientPixels, double devicePixelRatio)
    : m_caches(std::make_unique<Caches>())
    , m_clientSize{std::max(1, clientPixels.width), std::max(1, clientPixels.height)}
    , m_dpr(devicePixelRatio > 0 ? devicePixelRatio : 1)
{
    // Cut here and not in the initialiser list: bounded divides by m_dpr, which is declared after
    // m_clientSize and so is set later.
    m_clientSize = bounded(m_clientSize);
    allocate(m_clientSize, false);
    resetScale();
    setFont(m_font);
}

// Defaulted here because the header only declares Caches, and unique_ptr needs the complete type
// to delete it.
Surface::~Surface() = default;
// The source is left with a null m_caches, which most drawing and font methods use, so afterwards
// it may only be destroyed or assigned to.
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;

core::Size Surface::bounded(core::Size pixels) const
{
    // Rounded down so that newImage, which rounds up, stays within the limit: a limit of 1000 at
    // ratio 1.5 would allow 666 logical pixels, which make 999. The max keeps the upper bound of
    // std::clamp from falling below its lower one.
    const int largest = std::max(1, static_cast<int>(MaxImageSide / m_dpr));
    return {std::clamp(pixels.width, 1, largest), std::clamp(pixels.height, 1, largest)};
}

void Surface::setClientSize(core::Size pixels)
{
    // Bounding comes before the comparison, so asking again for a size beyond the limit changes
    // nothing.
    pixels = bounded(pixels);
    if (pixels == m_clientSize)
        return;
    // While drawings are held back, the image still shows the picture from before the clear;
    // without this, allocate would copy that old picture.
    settle();
    allocate(pixels, true);
    m_clientSize = pixels;
    if (m_scaleMode != ScaleUser)
        resetScale();
    notifyChanged({0, 0, m_clientSize.width, m_clientSize.height});
}

void Surface::setDevicePixelRatio(double ratio)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(ratio > 0) || ratio == m_dpr)
        return;
    settle();
    // The old images and transient state are set aside because allocate below replaces them with
    // blank ones, while the enlarging branch still needs them.
    const core::DeviceImage oldPersistent = std::move(m_persistent);
    const core::DeviceImage oldTransient = std::move(m_transient);
    const bool transientWasBlank = m_transientBlank;
    const core::Rect transientDirty = m_transientDirty;
    const double oldRatio = m_dpr;
    m_dpr = ratio;
    // Has to follow the new m_dpr: a higher ratio allows fewer logical pixels, so the client size
    // may shrink here.
    m_clientSize = bounded(m_clientSize);
    if (m_scaleMode != ScaleUser)
        resetScale();
    allocate(m_clientSize, false);
    if (m_opsComplete) {
        // Each draw also renews the op's reach and changed rectangles and rebuilds the ink and
        // dirty rectangles that allocate emptied.
        for (DrawOp& op : m_ops)
            draw(op);
    } else {
        // Too much was drawn since the last clear to keep it all; enlarge the pixels.
        const core::SizeF logical{double(m_clientSize.width), double(m_clientSize.height)};
        scalePicture(m_persistent.view(), core::PixelFormat::Opaque, m_dpr, logical, oldPersistent.view(), oldRatio);
        if (!transientWasBlank) {
            scalePicture(transientLayer().view(), core::PixelFormat::Premultiplied, m_dpr, logical, oldTransient.view(),
                oldRatio);
        }
        // The whole surface counts as ink from here on, so the next Cls with AutoRedraw on
        // repaints all of it.
        m_persistentInk = {0, 0, m_clientSize.width, m_clientSize.height};
        // Undoes the blank state set by allocate, so that a later clear still covers the enlarged
        // overlay.
        m_transientBlank = transientWasBlank;
        m_transientDirty = transientDirty;
        markTransient(transientDirty);
    }
    notifyChanged({0, 0, m_clientSize.width, m_clientSize.height});
}

// Builds the new images completely before moving them over the members, since with `keep` they are
// copied from the old ones. Without `keep` both layers end up blank and the caller has to draw
// again. It leaves m_clientSize alone.
void Surface::allocate(core::Size pixels, bool keep)
{
    // New pixels, or the drawing again at a new ratio, which may reach elsewhere.
    m_caches->lastDrawn.clear();
    m_changes.clear();
    core::DeviceImage persistent = newImage(pixels, m_dpr, core::PixelFormat::Opaque);
    // Filled before the copy, so that a surface growing from 100 to 150 pixels wide shows
    // BackColor in columns 100 to 149.
    persistent.fill(core::toPixel(m_backColor));
    // The transient layer is made when something is drawn on it: many surfaces never are.
    core::DeviceImage transient;
    if (keep) {
        core::copyOverlap(persistent.view(), m_persistent.view());
        if (!m_transientBlank) {
            transient = newImage(pixels, m_dpr, core::PixelFormat::Premultiplied);
            transient.fill(0);
            core::copyOverlap(transient.view(), m_transient.view());
        }
    }
    m_persistent = std::move(persistent);
    m_transient = std::move(transient);
    resetTransientTiles();
    if (!keep) {
        m_persistentInk = {};
        m_transientBlank = true;
        m_transientDirty = {};
    }
    // The tiles were reset for the new image, so the drawn area is marked again from its
    // rectangle, which is empty when nothing was kept.
    markTransient(m_transientDirty);
}

void Surface::setScaleMode(int mode)
{
    // The number is not checked: resetScale treats every mode other than ScaleTwips as pixels.
    // ScaleUser keeps the extents in force.
    m_scaleMode = mode;
    if (mode != ScaleUser)
        resetScale();
}

void Surface::resetScale()
{
    const double unit = m_scaleMode == ScaleTwips ? TwipsPerPixel : 1.0;
    m_scaleLeft = 0;
    m_scaleTop = 0;
    m_scaleWidth = m_clientSize.width * unit;
    m_scaleHeight = m_clientSize.height * unit;
}

// Extents may be negative, which turns an axis round. After Scale(0, 10, 10, 0) on a surface 100
// pixels high, y = 10 maps to pixel 0 and y = 0 to pixel 100.
void Surface::Scale(double x1, double y1, double x2, double y2)
{
    // Testing the differences instead of x2 and y2 also catches one that overflows, as from -1e308
    // to 1e308.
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
    // The divisor is not 0: Scale refuses an empty extent, and resetScale derives its own from a
    // client size of at least 1.
    return (x - m_scaleLeft) * m_clientSize.width / m_scaleWidth;
}

double Surface::toPixelsY(double y) const
{
    return (y - m_scaleTop) * m_clientSize.height / m_scaleHeight;
}

core::PointF Surface::toPixels(double x, double y) const
{
    return {toPixelsX(x), toPixelsY(y)};
}

core::PointF Surface::fromPixels(core::PointF pixels) const
{
    // The inverse of toPixels: with a scale from 0 to 10 over 200 pixels, pixel 50 gives 2.5.
    return {m_scaleLeft + pixelsToWidth(pixels.x), m_scaleTop + pixelsToHeight(pixels.y)};
}

double Surface::widthToPixels(double width) const
{
    return width * m_clientSize.width / m_scaleWidth;
}

double Surface::heightToPixels(double height) const
{
    // Lengths ignore the origin but keep the sign: with an extent of -10 over 100 pixels, a height
    // of 2 gives -20.
    return height * m_clientSize.height / m_scaleHeight;
}

double Surface::pixelsToWidth(double pixels) const
{
    return pixels * m_scaleWidth / m_clientSize.width;
}

double Surface::pixelsToHeight(double pixels) const
{
    return pixels * m_scaleHeight / m_clientSize.height;
}

// Works as a full clear even when the colour is the same, but unlike Cls it leaves the current
// position alone.
void Surface::setBackColor(Colour colour)
{
    m_backColor = colour;
    m_persistent.fill(core::toPixel(colour));
    m_persistentInk = {};
    // Held drawings are dropped, not settled, since the fill has just made the image match the
    // empty surface.
    m_heldBack = false;
    m_imageOps.clear();
    m_imageInk = {};
    clearTransient();
    forgetOps(true);
    notifyChanged({0, 0, m_clientSize.width, m_clientSize.height});
}

void Surface::setFont(const Font& font)
{
    m_font = font;
    // Reusing the face of an equal font also lets measure recognise its entries, which it compares
    // by face pointer.
    for (const auto& [known, printFont] : m_caches->printFonts) {
        if (known.name == font.name && known.size == font.size && known.bold == font.bold) {
            m_printFont = printFont;
            return;
        }
    }
    m_printFont = textRaster().face(font);
    // A full cache is emptied as a whole. Faces still in use survive, because m_printFont and the
    // recorded ops share ownership of them.
    if (m_caches->printFonts.size() >= MaxPrintFonts)
        m_caches->printFonts.clear();
    m_caches->printFonts.emplace_back(font, m_printFont);
}

void Surface::setFontSize(double points)
{
    Font font = m_font;
    font.size = points;
    // Goes through setFont so that m_printFont changes together with m_font.
    setFont(font);
}

void Surface::setFontBold(bool bold)
{
    Font font = m_font;
    font.bold = bold;
    setFont(font);
}

// The reference points into the cache, and the next call may move or overwrite that entry, so
// callers read their field at once and do not keep it.
const Surface::Measure& Surface::measure(std::u16string_view given) const
{
    std::vector<Measure>& measures = m_caches->measures;
    for (const Measure& known : measures)
        if (known.font == m_printFont && known.text == given)
            return known;
    std::u16string text(given);
    const TextRaster& raster = textRaster();
    const double advance = raster.advance(*m_printFont, text);
    const core::Rect ink = raster.ink(*m_printFont, text);
    // The text is moved only now, after both measurements have read it.
    Measure made{m_printFont, std::move(text), advance, ink};
    if (measures.size() < Caches::MaxMeasures) {
        measures.push_back(std::move(made));
        return measures.back();
    }
    // A full cache replaces its entries in turn, the oldest first, however often they are used.
    Measure& replaced = measures[m_caches->nextMeasure];
    m_caches->nextMeasure = (m_caches->nextMeasure + 1) % Caches::MaxMeasures;
    replaced = std::move(made);
    return replaced;
}

double Surface::textAdvance(std::u16string_view text) const
{
    return measure(text).advance;
}

core::Rect Surface::textInk(std::u16string_view text) const
{
    return measure(text).ink;
}

void Surface::setDrawWidth(int pixels)
{
    m_drawWidth = std::clamp(pixels, 1, 32767);
}

bool Surface::tooFar(core::PointF p) const
{
    // NaN fails every comparison below, so without this test it would pass as a near point.
    if (!core::isFinite(p))
        return true;
    return p.x < -DrawingMargin || p.y < -DrawingMargin || p.x > m_clientSize.width + DrawingMargin
        || p.y > m_clientSize.height + DrawingMargin;
}

void Surface::Line(LineFlag flags, double x1, double y1, double x2, double y2, Colour colour)
{
    // Start and end are worked out before the current position is overwritten. From (2, 3),
    // LineEndIsOffset with (5, 0) ends at (7, 3).
    const double startX = (flags & LineStartGiven) ? x1 : m_currentX;
    const double startY = (flags & LineStartGiven) ? y1 : m_currentY;
    const double endX = (flags & LineEndIsOffset) ? startX + x2 : x2;
    const double endY = (flags & LineEndIsOffset) ? startY + y2 : y2;
    // Moved before the early returns, so a chain of lines continues correctly even when one of
    // them is not drawn.
    m_currentX = endX;
    m_currentY = endY;
    core::PointF from = snapped(toPixels(startX, startY));
    core::PointF to = snapped(toPixels(endX, endY));
    if (!core::isFinite(from) || !core::isFinite(to))
        return;
    // The pen width is added to the margin so that the round end at a cut stays outside the
    // visible surface.
    const double reach = DrawingMargin + m_drawWidth;
    const core::RectF bounds{-reach, -reach, m_clientSize.width + 2 * reach, m_clientSize.height + 2 * reach};
    if (!core::clipSegment(from, to, bounds))
        return;
    DrawOp op{DrawOp::Segment, m_autoRedraw, from, to, (flags & LineColourGiven) ? colour : m_foreColor, m_drawWidth,
        {}, {}, 0, 0};
    // Chosen after snapping and clipping, so a line shorter than the snapping step can become a
    // dot. Lines along an axis take the path without the stroker.
    if (from == to)
        op.kind = DrawOp::Dot;
    else if (from.x == to.x || from.y == to.y)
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
    const core::PointF at = snapped(toPixels(x, y));
    // A point too far away is not recorded, yet it remains the current position, from which the
    // next Line may start.
    if (tooFar(at))
        return;
    record(DrawOp{DrawOp::Dot, m_autoRedraw, at, at, colour, m_drawWidth, {}, {}, 0, 0});
}

void Surface::Print(std::u16string_view text)
{
    const core::PointF at = toPixels(m_currentX, m_currentY);
    if (!tooFar(at)) {
        // Text starts on a whole logical pixel. The op takes its own copy of the text and shares
        // the face, so later font changes do not affect it.
        const core::PointF topLeft{std::round(at.x), std::round(at.y)};
        record(DrawOp{
            DrawOp::Text, m_autoRedraw, topLeft, topLeft, m_foreColor, 1, std::u16string(text), m_printFont, 0, 0});
    }
    m_currentX = m_scaleLeft;
    // The line height is converted through the scale, so a scale that runs upwards lowers
    // CurrentY: 20 pixels with an extent of -10 over 100 give -2.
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
    core::Rect changed = m_transientDirty;
    // The dirty rectangle is read before this call, because clearing starts it afresh.
    clearTransient();
    if (m_autoRedraw) {
        changed = changed.united(m_persistentInk);
        // The persistent image is not wiped here; the clear is held back until something needs the
        // pixels. The ink is united before that for the same reason as the dirty rectangle.
        holdBackClear();
    }
    // With AutoRedraw off the persistent ops stay, since their picture is still shown.
    forgetOps(m_autoRedraw);
    m_currentX = m_scaleLeft;
    m_currentY = m_scaleTop;
    if (!changed.isEmpty())
        notifyChanged(changed);
}

bool Surface::floodFill(int x, int y, Colour colour, int fillType)
{
    if (m_fillStyle == FillTransparent)
        return false;
    const core::PointF seed{double(x), double(y)};
    if (x < 0 || y < 0 || x >= m_clientSize.width || y >= m_clientSize.height)
        return false;
    // `colour` only steers the search; the paint is the current FillColor, stored in the op so
    // that a redraw at another ratio uses the same one.
    return record(DrawOp{DrawOp::Fill, m_autoRedraw, seed, seed, colour, 1, {}, {}, m_fillColor, fillType});
}

// Draws one op into its layer and fills in its reach and changed rectangles. Returns false only
// for a fill that painted nothing, and then leaves those rectangles and the surface's own records
// as they were.
bool Surface::draw(DrawOp& op)
{
    core::DeviceImage& layer = op.persistent ? m_persistent : transientLayer();
    const core::Image image = layer.view();
    const std::uint32_t pixel = core::toPixel(op.colour);
    // What the drawing can cover, and what it has changed (empty when every pixel
    // already had its colour, as when a figure is drawn again over itself).
    core::Rect reach;
    core::Rect changed;
    switch (op.kind) {
    case DrawOp::Segment: {
        strokeSegment(image, layer.format(), nullptr, op);
        reach = segmentReach(op);
        // The stroker does not report which pixels it changed, so the whole reach is taken.
        changed = reach;
        break;
    }
    case DrawOp::AxisLine: {
        core::SpanWriter writer(image, pixel);
        drawAxisLine(writer, layer.size(), op);
        // The writer counts written and changed pixels separately: a line drawn again in its own
        // colour has a reach but no change, and so causes no repaint.
        reach = logicalRect(writer.written(), m_dpr);
        changed = logicalRect(writer.changedPixels(), m_dpr);
        break;
    }
    case DrawOp::Dot: {
        core::SpanWriter writer(image, pixel);
        writeDot(writer, layer.rect(), op);
        reach = logicalRect(writer.written(), m_dpr);
        changed = logicalRect(writer.changedPixels(), m_dpr);
        break;
    }
    case DrawOp::Text: {
        core::Point origin;
        const TextStamp& stamp = textStamp(op, origin);
        const core::Point at = origin + stamp.offset;
        reach = logicalRect({at.x, at.y, stamp.size.width, stamp.size.height}, m_dpr);
        // Without a usable stamp the text goes through the text raster, which reports no changes
        // either.
        if (!stamp.usable) {
            drawText(image, layer.format(), op);
            changed = reach;
        } else {
            changed = logicalRect(applyStamp(image, stamp, at, pixel), m_dpr);
        }
        break;
    }
    case DrawOp::Fill: {
        // The middle of the logical pixel picks the device pixel: 3 at ratio 1.5 gives floor(5.25)
        // = 5.
        const int dx = core::floorInt((op.a.x + 0.5) * m_dpr);
        const int dy = core::floorInt((op.a.y + 0.5) * m_dpr);
        core::Rect filled;
        // The qualifier selects the free function; unqualified, the name would find the member.
        if (forms::floodFill(image, layer.format(), dx, dy, op.colour, op.fillType, op.fillColour, &filled) == 0)
            return false;
        reach = logicalRect(filled, m_dpr);
        changed = reach;
        break;
    }
    }
    op.reach = reach;
    op.changed = changed;
    if (op.persistent) {
        // Changed pixels are enough here: one that already had the colour either equals BackColor
        // or is part of the ink already.
        m_persistentInk = m_persistentInk.united(changed);
    } else {
        m_transientBlank = false;
        // The overlay records the full reach, both in its rectangle and in its tiles.
        m_transientDirty = m_transientDirty.united(reach);
        markTransient(reach);
    }
    if (!changed.isEmpty())
        notifyChanged(changed);
    return true;
}

// A slanted line as the host strokes it, in its colour whatever lies beneath; into an
// image of device pixels, within `deviceClip` when given.
void Surface::strokeSegment(
    const core::Image& image, core::PixelFormat format, const core::Rect* deviceClip, const DrawOp& op) const
{
    // At x = 10 a pen of width 1 is centred on 10.5 and covers pixel 10; one of width 2 is centred
    // on 10 and covers pixels 9 and 10.
    const core::PointF offset{centreOffset(op.width), centreOffset(op.width)};
    lineRaster().strokeLine(
        image, format, m_dpr, deviceClip, op.a + offset, op.b + offset, op.width, core::toPixel(op.colour));
}

// The logical pixels a slanted line's stroke can set.
core::Rect Surface::segmentReach(const DrawOp& op)
{
    // More than half the pen width, to cover the round ends, the centre offset and softened edges.
    // From (10, 10) to (20, 15) with width 3 the reach spans (6, 6) to (24, 19). A line drawn
    // leftwards has a negative width until it is normalized.
    const int grow = op.width + 1;
    return core::RectF(op.a.x, op.a.y, op.b.x - op.a.x, op.b.y - op.a.y)
        .normalized()
        .alignedRect()
        .adjusted(-grow, -grow, grow, grow);
}

// Written straight into the image: a chain of a thousand dots is the common case, and a
// painter per dot would cost more than the dots.
void Surface::writeDot(core::SpanWriter& writer, const core::Rect& bounds, const DrawOp& op) const
{
    const core::PointF centre = (op.a + core::PointF{centreOffset(op.width), centreOffset(op.width)}) * m_dpr;
    // The centre is split into a whole pixel and a fraction, because the stamp depends only on
    // width and fraction and can serve many dots. At ratio 1.5, a dot of width 1 at x = 3 has its
    // centre at 5.25: base 5, fraction 0.25.
    const int baseX = core::floorInt(centre.x);
    const int baseY = core::floorInt(centre.y);
    if (const DiscStamp* stamp = discStamp(op.width, centre.x - baseX, centre.y - baseY)) {
        for (const TextStamp::Run& run : stamp->runs) {
            const int y = baseY + run.y;
            // Stamps know nothing of the image's edges, so each run is cut to the bounds, whose
            // right and bottom are inclusive.
            const int first = std::max(bounds.left, baseX + run.first);
            const int last = std::min(bounds.right(), baseX + run.last);
            if (y >= bounds.top && y <= bounds.bottom() && first <= last)
                writer.write(y, first, last);
        }
        return;
    }
    // Without a stamp the rows are computed from the disc itself, with the radius in device
    // pixels: width 3 at ratio 2 gives 3.
    core::forEachDiscSpan(centre.x, centre.y, op.width * m_dpr / 2, bounds,
        [&writer](int row, int first, int last) { writer.write(row, first, last); });
}

void Surface::drawText(const core::Image& image, core::PixelFormat format, const DrawOp& op) const
{
    // Uses the op's own face, not m_printFont, so a redraw keeps the font the text was printed in.
    textRaster().draw(image, format, m_dpr, *op.font, op.text, op.a, core::toPixel(op.colour));
}

// Grids, outlines and axes are made of lines along an axis, so they skip the painter
// and its path stroking.
void Surface::drawAxisLine(core::SpanWriter& writer, core::Size image, const DrawOp& op) const
{
    const core::PointF offset{centreOffset(op.width), centreOffset(op.width)};
    // The limits are the last valid column and row. One callback takes a run in a single row, the
    // other a block of rows that share the same columns.
    core::forEachAxisLineRun((op.a + offset) * m_dpr, (op.b + offset) * m_dpr, op.width * m_dpr / 2, image.width - 1,
        image.height - 1, [&writer](int row, int first, int last) { writer.write(row, first, last); },
        [&writer](int top, int bottom, int first, int last) { writer.writeColumn(top, bottom, first, last); });
}

void Surface::notifyChanged(const core::Rect& logicalRect)
{
    // Empty when no owner listens or while a MutedChanges lives; the change is then not reported
    // later either.
    if (onChanged)
        onChanged(logicalRect);
}

} // namespace forms

#include "controls.h"

#include "container.h"
#include "hosts.h"
#include "paint_cache.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_raster.h"
#include "qt_text.h"
#include "runtime.h"
#include "surface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {

core::Rect TwipsRect::toPixels(double zoom) const
{
    const auto px = [zoom](double twips) { return core::twipsToWholePixels(twips, zoom); };
    return {px(left), px(top), px(width), px(height)};
}

// Windowless controls.

void WindowlessControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_container.windowlessChanged(pixelBounds());
}

void WindowlessControl::Refresh()
{
    m_container.windowlessChanged(pixelBounds());
}

void WindowlessControl::ZOrder(int position)
{
    m_container.raiseWindowless(this, position);
}

void WindowlessControl::changed(const core::Rect& before)
{
    m_container.windowlessChanged(fromQRect(toQRect(before).united(toQRect(pixelBounds()))));
}

BoxControl::BoxControl(Container& container, const TwipsRect& place)
    : WindowlessControl(container)
    , m_rect(place.toPixels())
{}

double BoxControl::Left() const
{
    return container().surface().fromPixels({m_rect.left, m_rect.top}).x;
}

void BoxControl::setLeft(double left)
{
    moveTo({container().surface().toPixelsX(left), m_rect.top});
}

double BoxControl::Top() const
{
    return container().surface().fromPixels({m_rect.left, m_rect.top}).y;
}

void BoxControl::setTop(double top)
{
    moveTo({m_rect.left, container().surface().toPixelsY(top)});
}

double BoxControl::Width() const
{
    return container().surface().pixelsToWidth(m_rect.width);
}

double BoxControl::Height() const
{
    return container().surface().pixelsToHeight(m_rect.height);
}

void BoxControl::moveTo(core::PointF topLeft)
{
    if (!std::isfinite(topLeft.x) || !std::isfinite(topLeft.y))
        return;
    const core::Rect before = pixelBounds();
    m_rect.left = topLeft.x;
    m_rect.top = topLeft.y;
    changed(before);
}

Label::Label(Container& container, const TwipsRect& place, const std::u16string& caption)
    : BoxControl(container, place)
    , m_caption(caption)
    , m_font(container.defaultFont())
    , m_cache(std::make_unique<LabelPaintCache>())
{
    m_cache->caption = toQString(caption);
}

Label::~Label() = default;

std::u16string Label::Caption() const
{
    return m_caption;
}

void Label::setCaption(const std::u16string& caption)
{
    const core::Rect before = pixelBounds();
    m_caption = caption;
    m_cache->caption = toQString(caption);
    changed(before);
}

void Label::setForeColor(Colour colour)
{
    m_foreColor = colour;
    Refresh();
}

void Label::setBackColor(Colour colour)
{
    m_backColor = colour;
    Refresh();
}

void Label::setBackStyle(int style)
{
    m_backStyle = style;
    Refresh();
}

void Label::setAlignment(int alignment)
{
    m_alignment = alignment;
    Refresh();
}

void Label::setFont(const Font& font)
{
    const core::Rect before = pixelBounds();
    m_font = font;
    m_cache->font.reset();
    changed(before);
}

void PixelStamp::make(const QTransform& device, const QRect& deviceBox, const std::function<void(QPainter&)>& draw)
{
    box = deviceBox.size();
    QImage made(box, QImage::Format_ARGB32_Premultiplied);
    made.fill(Qt::transparent);
    QPainter on(&made);
    on.setTransform(device * QTransform::fromTranslate(-deviceBox.x(), -deviceBox.y()));
    draw(on);
    on.end();
    // Only the box of the set pixels is kept: the clear ones around them would be
    // blended for nothing.
    QRect set;
    usable = true;
    for (int y = 0; y < made.height() && usable; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(made.constScanLine(y));
        for (int x = 0; x < made.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255) {
                usable = false;
                break;
            }
            if (alpha != 0)
                set |= QRect(x, y, 1, 1);
        }
    }
    offset = set.topLeft();
    // A null rectangle would copy the whole image.
    pixels = usable && !set.isEmpty() ? made.copy(set) : QImage();
}

void PixelStamp::paint(QPainter& painter, const QTransform& device, QPoint corner) const
{
    if (pixels.isNull())
        return;
    // The world transform that leaves device pixels as they are.
    painter.save();
    painter.setTransform(device.inverted() * painter.worldTransform());
    painter.drawImage(corner + offset, pixels);
    painter.restore();
}

namespace {

const LabelPaintCache::PaintFont& paintFont(LabelPaintCache& cache, const Font& layoutFont)
{
    if (!cache.font) {
        const QFont font = toQFont(layoutFont);
        cache.font = LabelPaintCache::PaintFont{font, font.key(), QFontMetricsF(font).lineSpacing()};
    }
    return *cache.font;
}

} // namespace

void Label::paint(QPainter& painter) const
{
    const QRectF r = toQRectF(pixelRect());
    const QRectF box(QPointF(std::round(r.x()), std::round(r.y())), r.size());
    if (m_backStyle == BackOpaque)
        painter.fillRect(box, toQColor(m_backColor));
    const LabelPaintCache::PaintFont& font = paintFont(*m_cache, m_font);
    // In a box of more than one line a caption wraps at the box's width and is cut at
    // its foot. A box of one line never wraps: a caption a little wider than the box
    // (the faces differ a little from the ones the layout was made with) is shown whole.
    const bool severalLines = box.height() >= 1.5 * font.lineSpacing;
    const QRectF clip = box.adjusted(-box.width(), 0, box.width(), 0);
    const int flags = (severalLines ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::TextDontClip | Qt::AlignTop
        | horizontalAlignment(m_alignment);
    const auto draw = [&](QPainter& on) {
        on.setRenderHint(QPainter::TextAntialiasing, false);
        on.setFont(font.font);
        on.setPen(toQColor(m_foreColor));
        on.setClipRect(clip, Qt::IntersectClip);
        on.drawText(box, flags, m_cache->caption);
    };

    // The same text through the same scale, less a whole number of device pixels, sets
    // the same pixels; so a caption of whole pixels only is copied from its last drawing.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        draw(painter);
        return;
    }
    const QRect deviceClip = device.mapRect(clip).toAlignedRect();
    const QPointF corner = device.map(box.topLeft());
    const LabelPaintCache::CaptionKey key{m_cache->caption, font.key, flags, box.size(), m_foreColor, device.m11(),
        device.m22(), corner - QPointF(deviceClip.topLeft()), deviceClip.size()};
    LabelPaintCache& stamp = *m_cache;
    if (!(key == stamp.key)) {
        stamp.key = key;
        stamp.pixels.make(device, deviceClip, draw);
    }
    if (!stamp.pixels.usable) {
        draw(painter);
        return;
    }
    stamp.pixels.paint(painter, device, deviceClip.topLeft());
}

core::Rect Label::pixelBounds() const
{
    // What paint can touch: the box, widened as its clip is.
    const QRectF r = toQRectF(pixelRect());
    return fromQRect(r.adjusted(-r.width(), 0, r.width(), 0).toAlignedRect().adjusted(-1, -1, 1, 1));
}

LineControl::LineControl(Container& container, double x1, double y1, double x2, double y2)
    : WindowlessControl(container)
    , m_start{core::twipsToPixels(x1), core::twipsToPixels(y1)}
    , m_end{core::twipsToPixels(x2), core::twipsToPixels(y2)}
{}

void LineControl::moveEnd(core::PointF& end, core::PointF to)
{
    if (!std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    const core::Rect before = pixelBounds();
    end = to;
    changed(before);
}

double LineControl::X1() const
{
    return container().surface().fromPixels(m_start).x;
}

void LineControl::setX1(double x)
{
    moveEnd(m_start, {container().surface().toPixelsX(x), m_start.y});
}

double LineControl::Y1() const
{
    return container().surface().fromPixels(m_start).y;
}

void LineControl::setY1(double y)
{
    moveEnd(m_start, {m_start.x, container().surface().toPixelsY(y)});
}

double LineControl::X2() const
{
    return container().surface().fromPixels(m_end).x;
}

void LineControl::setX2(double x)
{
    moveEnd(m_end, {container().surface().toPixelsX(x), m_end.y});
}

double LineControl::Y2() const
{
    return container().surface().fromPixels(m_end).y;
}

void LineControl::setY2(double y)
{
    moveEnd(m_end, {m_end.x, container().surface().toPixelsY(y)});
}

void LineControl::setBorderColor(Colour colour)
{
    m_colour = colour;
    Refresh();
}

void LineControl::setBorderWidth(int pixels)
{
    const core::Rect before = pixelBounds();
    m_width = std::clamp(pixels, 1, 8192);
    changed(before);
}

void LineControl::paint(QPainter& painter) const
{
    const QPointF start = toQPointF(m_start);
    const QPointF end = toQPointF(m_end);
    const QPointF offset(centreOffset(m_width), centreOffset(m_width));
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (start == end) {
        fillDisc(painter, start + offset, m_width, toQColor(m_colour), painter.device()->devicePixelRatioF());
        return;
    }
    // Outlines and rules along an axis are runs of pixels; the painter's stroke builds a
    // path of their round ends at every zoom.
    if (fillAxisLine(painter, start, end, m_width, toQColor(m_colour)))
        return;
    painter.setPen(QPen(toQColor(m_colour), m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(start + offset, end + offset);
}

core::Rect LineControl::pixelBounds() const
{
    const int grow = m_width / 2 + 2;
    const QRectF box = QRectF(toQPointF(m_start), toQPointF(m_end)).normalized();
    if (!box.isValid() && box.width() < 0)
        return {};
    return fromQRect(box.toAlignedRect().adjusted(-grow, -grow, grow, grow) & QRect(-100000, -100000, 200000, 200000));
}

Shape::Shape(Container& container, const TwipsRect& place, int kind)
    : BoxControl(container, place)
    , m_kind(kind)
    , m_cache(std::make_unique<ShapePaintCache>())
{}

Shape::~Shape() = default;

void Shape::setFillColor(Colour colour)
{
    m_fillColor = colour;
    Refresh();
}

void Shape::setFillStyle(int style)
{
    m_fillStyle = style;
    Refresh();
}

void Shape::setBorderColor(Colour colour)
{
    m_borderColor = colour;
    Refresh();
}

void Shape::setBorderStyle(int style)
{
    m_borderStyle = style;
    Refresh();
}

core::RectF Shape::figureRect() const
{
    if (m_kind != ShapeSquare && m_kind != ShapeCircle)
        return pixelRect();
    const QRectF r = toQRectF(pixelRect());
    const double side = std::min(r.width(), r.height());
    return fromQRectF(QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side));
}

void Shape::draw(QPainter& painter) const
{
    const QRectF figure = toQRectF(figureRect());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(m_fillStyle == FillSolid ? QBrush(toQColor(m_fillColor)) : QBrush(Qt::NoBrush));
    painter.setPen(m_borderStyle == 0 ? QPen(Qt::NoPen) : QPen(toQColor(m_borderColor), 1));
    // The border runs on the figure's outermost pixels.
    const QRectF inner = m_borderStyle == 0 ? figure : figure.adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == ShapeOval || m_kind == ShapeCircle)
        painter.drawEllipse(inner);
    else
        painter.drawRect(inner);
}

void Shape::paint(QPainter& painter) const
{
    // As for a label's caption: the same figure through the same scale, less a whole
    // number of device pixels, sets the same pixels.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        draw(painter);
        return;
    }
    const QRectF figure = toQRectF(figureRect());
    // What the figure can touch, in device pixels.
    const QRect deviceBox = device.mapRect(figure.adjusted(-1, -1, 1, 1)).toAlignedRect();
    const ShapePaintCache::FigureKey key{m_kind, figure.size(), m_fillColor, m_fillStyle, m_borderColor, m_borderStyle,
        device.m11(), device.m22(), device.map(figure.topLeft()) - QPointF(deviceBox.topLeft())};
    ShapePaintCache& stamp = *m_cache;
    if (!(key == stamp.key) || stamp.pixels.box != deviceBox.size()) {
        stamp.key = key;
        stamp.pixels.make(device, deviceBox, [this](QPainter& on) { draw(on); });
    }
    if (!stamp.pixels.usable) {
        draw(painter);
        return;
    }
    stamp.pixels.paint(painter, device, deviceBox.topLeft());
}

core::Rect Shape::pixelBounds() const
{
    return fromQRect(toQRectF(pixelRect()).toAlignedRect().adjusted(-2, -2, 2, 2));
}

// Windowed controls.

void WindowedControl::setLayoutFont(const Font& font)
{
    m_font = font;
    mirror(WidgetChange::Font);
}

CommandButton::CommandButton(Container& container, const TwipsRect& place, const std::u16string& caption)
    : WindowedControl(place)
    , m_caption(caption)
{
    setHost(makeHost(*this, container));
}

void CommandButton::setCaption(const std::u16string& caption)
{
    m_caption = caption;
    mirror(WidgetChange::Caption);
}

void CommandButton::setBackColor(Colour colour)
{
    m_backColor = colour;
    mirror(WidgetChange::Colours);
}

void CommandButton::reportClick()
{
    dispatch(onClick);
}

CheckBox::CheckBox(Container& container, const TwipsRect& place, const std::u16string& caption)
    : WindowedControl(place)
    , m_caption(caption)
{
    setHost(makeHost(*this, container));
}

void CheckBox::setValue(int value)
{
    const int ticked = value != 0 ? 1 : 0;
    if (ticked == m_value)
        return;
    m_value = ticked;
    mirror(WidgetChange::Value);
    if (onClick)
        onClick();
}

void CheckBox::reportValue(int value)
{
    m_value = value != 0 ? 1 : 0;
    dispatch(onClick);
}

void CheckBox::setBackColor(Colour colour)
{
    m_backColor = colour;
    mirror(WidgetChange::Colours);
}

void CheckBox::setForeColor(Colour colour)
{
    m_foreColor = colour;
    mirror(WidgetChange::Colours);
}

ComboBox::ComboBox(Container& container, const TwipsRect& place)
    : WindowedControl(place)
{
    setHost(makeHost(*this, container));
}

void ComboBox::setText(const std::u16string& text)
{
    m_text = text.substr(0, std::size_t(m_maxLength));
    mirror(WidgetChange::Text);
}

void ComboBox::AddItem(const std::u16string& item)
{
    m_items.push_back(item);
    mirror(WidgetChange::Items);
}

void ComboBox::setMaxLength(int length)
{
    m_maxLength = std::clamp(length, 0, DefaultMaxLength);
    m_text = m_text.substr(0, std::size_t(m_maxLength));
    mirror(WidgetChange::Editing);
}

TextBox::TextBox(Container& container, const TwipsRect& place, const std::u16string& text)
    : WindowedControl(place)
    , m_text(text)
{
    auto host = makeHost(*this, container);
    m_textHost = host.get();
    setHost(std::move(host));
}

// The host part goes first: destroying a widget may move the focus away from it.
TextBox::~TextBox()
{
    clearHandlers();
    releaseHost();
}

void TextBox::clearHandlers()
{
    onChange = nullptr;
    onEditingFinished = nullptr;
    onLostFocus = nullptr;
}

void TextBox::setText(const std::u16string& text)
{
    const std::u16string shown = text.substr(0, std::size_t(m_maxLength));
    if (shown == m_text)
        return;
    m_text = shown;
    mirror(WidgetChange::Text);
}

void TextBox::reportText(const std::u16string& text)
{
    m_text = text;
    dispatch(onChange);
}

void TextBox::reportEditingFinished()
{
    dispatch(onEditingFinished);
}

void TextBox::reportFocusLost()
{
    dispatch(onLostFocus);
}

void TextBox::setTextAlignment(int alignment)
{
    m_alignment = alignment;
    mirror(WidgetChange::Editing);
}

void TextBox::setBackColor(Colour colour)
{
    m_backColor = colour;
    mirror(WidgetChange::Colours);
}

void TextBox::setForeColor(Colour colour)
{
    m_foreColor = colour;
    mirror(WidgetChange::Colours);
}

void TextBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    mirror(WidgetChange::Editing);
}

void TextBox::setMaxLength(int length)
{
    m_maxLength = std::clamp(length, 0, DefaultMaxLength);
    m_text = m_text.substr(0, std::size_t(m_maxLength));
    mirror(WidgetChange::Editing);
}

void TextBox::setCursorPosition(int position)
{
    if (m_textHost)
        m_textHost->setCursorPosition(position);
}

} // namespace forms

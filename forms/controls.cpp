/*
 * Holds the state of the controls and passes each change on. Windowless controls keep their
 * geometry in logical pixels and ask their container to repaint the area they touch. Windowed
 * controls mirror changes made by the program to a host part, while the report methods take the
 * user's changes from it and dispatch the handlers without mirroring back. A setter that can alter
 * bounds reads them before the change, so that the old place is repainted too.
 */
#include "controls.h"

#include "container.h"
#include "hosts.h"
#include "runtime.h"
#include "surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {

core::Rect TwipsRect::toPixels(double zoom) const
{
    // Position and size round separately, so the right edge can differ from its own rounding: left
    // 20 and width 20 twips give 1 + 1 = 2 pixels, though 40 twips alone give 3.
    const auto px = [zoom](double twips) { return core::twipsToWholePixels(twips, zoom); };
    return {px(left), px(top), px(width), px(height)};
}

// Windowless controls.

void WindowlessControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // The bounds do not depend on visibility, so one area serves both showing and hiding.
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

// `before` must be read before the state changes; the union erases the old picture and draws the
// new one in one request.
void WindowlessControl::changed(const core::Rect& before)
{
    m_container.windowlessChanged(before.united(pixelBounds()));
}

// The box starts on whole pixels at zoom 1, but later moves may leave it at fractions of a pixel.
BoxControl::BoxControl(Container& container, const TwipsRect& place)
    : WindowlessControl(container)
    , m_rect(place.toPixels())
{}

double BoxControl::Left() const
{
    // The place is kept in pixels and converted on reading, so it stays put when the container's
    // scale changes and only the number differs.
    return container().surface().fromPixels({m_rect.left, m_rect.top}).x;
}

void BoxControl::setLeft(double left)
{
    // Only one coordinate is converted; the other stays in pixels and gathers no rounding error.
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
    // An infinite or NaN coordinate would spoil the bounds and every repaint after it, so the move
    // is ignored and the old place kept.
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
{}

void Label::setCaption(const std::u16string& caption)
{
    const core::Rect before = pixelBounds();
    m_caption = caption;
    changed(before);
}

void Label::setForeColor(Colour colour)
{
    // A colour leaves the bounds alone, so repainting the current ones is enough.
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
    changed(before);
}

core::Rect Label::pixelBounds() const
{
    // What paint can touch: the box, widened as its clip is.
    const core::RectF r = pixelRect();
    // The box grows by its own width on both sides: one at 100, 40 wide, covers 60 to 180, then 59
    // to 181 with the extra pixel.
    return r.adjusted(-r.width, 0, r.width, 0).alignedRect().adjusted(-1, -1, 1, 1);
}

LineControl::LineControl(Container& container, double x1, double y1, double x2, double y2)
    : WindowlessControl(container)
    , m_start{core::twipsToPixels(x1), core::twipsToPixels(y1)}
    , m_end{core::twipsToPixels(x2), core::twipsToPixels(y2)}
{}

// `end` refers to m_start or m_end itself, so the bounds read after the assignment already include
// the new point.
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
    // A width of 0 or less becomes 1, so the line keeps a stroke and the margin in pixelBounds
    // stays positive.
    m_width = std::clamp(pixels, 1, 8192);
    changed(before);
}

core::Rect LineControl::pixelBounds() const
{
    // Far out of any window, a line's bounds are cut to a range whose sums fit an int.
    constexpr int Far = 100000;
    // The ends may lie in either order, which makes the raw width or height negative until
    // normalized.
    const core::RectF box = core::RectF{m_start.x, m_start.y, m_end.x - m_start.x, m_end.y - m_start.y}.normalized();
    // Half the stroke lies on each side of the line, with 2 pixels to spare: width 5 gives a
    // margin of 4.
    const int margin = m_width / 2 + 2;
    const core::Rect bounds
        = box.alignedRect().adjusted(-margin, -margin, margin, margin).intersected({-Far, -Far, 2 * Far, 2 * Far});
    // A line wholly outside the range comes back as a plain empty rectangle, not as leftover
    // coordinates from the intersection.
    return bounds.isEmpty() ? core::Rect{} : bounds;
}

Shape::Shape(Container& container, const TwipsRect& place, int kind)
    : BoxControl(container, place)
    , m_kind(kind)
{}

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
    // Squares and circles take the shorter side, centred in the box: 60 by 40 at (0, 0) becomes 40
    // by 40 at (10, 0). Other kinds fill the box.
    if (m_kind != ShapeSquare && m_kind != ShapeCircle)
        return pixelRect();
    const core::RectF r = pixelRect();
    const double side = std::min(r.width, r.height);
    const core::PointF centre{r.left + r.width / 2, r.top + r.height / 2};
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

core::Rect Shape::pixelBounds() const
{
    // The whole box is used rather than figureRect, so the bounds hold for every kind.
    return pixelRect().alignedRect().adjusted(-2, -2, 2, 2);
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
    // Made in the constructor's body, when place and caption are already set for the host to read.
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
    // The click starts at the host, so there is no state to store or mirror.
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
    // Any nonzero value counts as ticked, so -1 is stored as 1.
    const int ticked = value != 0 ? 1 : 0;
    // An unchanged value runs no handler, which also ends the recursion when onClick sets the same
    // value again.
    if (ticked == m_value)
        return;
    m_value = ticked;
    mirror(WidgetChange::Value);
    // Setting the value from code counts as a click. The handler runs last, so it sees the new
    // value.
    if (onClick)
        onClick();
}

void CheckBox::reportValue(int value)
{
    // The widget already shows this value, so it is stored without mirroring.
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
    // m_maxLength is clamped to 0 or more wherever it is set here; a negative one would turn into
    // a huge count in the cast and cut nothing.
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
    // A lower limit shortens the text already held, and 0 empties it.
    m_text = m_text.substr(0, std::size_t(m_maxLength));
    mirror(WidgetChange::Editing);
}

TextBox::TextBox(Container& container, const TwipsRect& place, const std::u16string& text)
    : WindowedControl(place)
    , m_text(text)
{
    auto host = makeHost(*this, container);
    // Kept with its own type for setCursorPosition, and read before the move hands ownership to
    // the base class.
    m_textHost = host.get();
    setHost(std::move(host));
}

// The host part goes first: destroying a widget may move the focus away from it.
TextBox::~TextBox()
{
    // Emptied before the release, so a focus report sent while the widget goes finds no handler.
    clearHandlers();
    releaseHost();
}

// Container::destroyWidgets calls this on its text boxes before destroying any widget, since
// removing one can move the focus out of another.
void TextBox::clearHandlers()
{
    onChange = nullptr;
    onEditingFinished = nullptr;
    onLostFocus = nullptr;
}

void TextBox::setText(const std::u16string& text)
{
    const std::u16string shown = text.substr(0, std::size_t(m_maxLength));
    // Compared after the cut: with a limit of 3 and "abc" held, setting "abcd" changes nothing and
    // is not mirrored.
    if (shown == m_text)
        return;
    m_text = shown;
    mirror(WidgetChange::Text);
}

void TextBox::reportText(const std::u16string& text)
{
    // Stored before the dispatch, so that onChange reads the new text.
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
    // The position is not kept here; without a host the call has no effect.
    if (m_textHost)
        m_textHost->setCursorPosition(position);
}

} // namespace forms

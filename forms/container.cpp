/*
 * Owns the children of a form or picture box and passes their repaint needs to the host part.
 * Windowless controls are drawn by the container, so their changes come back through
 * windowlessChanged; windowed ones have host parts of their own. Repaint requests are dropped
 * while no host is set, which lets children be added or changed before setHost and during
 * teardown.
 */
#include "container.h"

#include "picturebox.h"

#include <algorithm>

namespace forms {

Container::Container(bool visible, std::optional<TwipsRect> place)
    : Widget(visible)
    , m_place(place)
{}

void Container::setHost(std::unique_ptr<ContainerHost> host)
{
    // The typed pointer is taken before the move empties `host`; the base class owns the object.
    m_containerHost = host.get();
    Widget::setHost(std::move(host));
}

Container::~Container()
{
    destroyWidgets();
}

// The window's state may be gone already while its widgets are destroyed, and the focus
// leaving a text box then must reach no handler. The children go first, then the host
// part: a platform's widget takes its children with it.
void Container::destroyWidgets()
{
    for (const auto& widget : m_widgets) {
        // Text boxes on a nested picture box are not in this list; that container clears its own.
        if (auto* box = dynamic_cast<TextBox*>(widget.get()))
            box->clearHandlers();
    }
    m_widgets.clear();
    // Nulled before the host goes, so a late repaint request does nothing.
    m_containerHost = nullptr;
    releaseHost();
}

void Container::setBackColor(Colour colour)
{
    m_surface.setBackColor(colour);
}

void Container::Refresh()
{
    if (m_containerHost)
        m_containerHost->repaintNow();
}

void Container::setDefaultFont(const Font& font)
{
    // Labels take this font when created, so a change reaches only labels added later.
    m_defaultFont = font;
    m_surface.setFont(font);
    mirror(WidgetChange::Font);
}

template <typename T> T& Container::adopt(std::unique_ptr<T> control)
{
    // The reference outlives the move and later growth of the vector, which holds pointers, not
    // controls.
    T& ref = *control;
    m_windowless.push_back(std::move(control));
    windowlessChanged(ref.pixelBounds());
    return ref;
}

Label& Container::addLabel(const TwipsRect& place, const std::u16string& caption)
{
    return adopt(std::make_unique<Label>(*this, place, caption));
}

LineControl& Container::addLine(double x1, double y1, double x2, double y2)
{
    return adopt(std::make_unique<LineControl>(*this, x1, y1, x2, y2));
}

Shape& Container::addShape(const TwipsRect& place, int kind)
{
    return adopt(std::make_unique<Shape>(*this, place, kind));
}

template <typename T> T& Container::adoptWidget(std::unique_ptr<T> widget)
{
    T& ref = *widget;
    m_widgets.push_back(std::move(widget));
    return ref;
}

CommandButton& Container::addCommandButton(const TwipsRect& place, const std::u16string& caption)
{
    return adoptWidget(std::make_unique<CommandButton>(*this, place, caption));
}

CheckBox& Container::addCheckBox(const TwipsRect& place, const std::u16string& caption)
{
    return adoptWidget(std::make_unique<CheckBox>(*this, place, caption));
}

ComboBox& Container::addComboBox(const TwipsRect& place)
{
    return adoptWidget(std::make_unique<ComboBox>(*this, place));
}

TextBox& Container::addTextBox(const TwipsRect& place, const std::u16string& text)
{
    return adoptWidget(std::make_unique<TextBox>(*this, place, text));
}

PictureBox& Container::addPictureBox(const TwipsRect& place)
{
    return adoptWidget(std::make_unique<PictureBox>(*this, place));
}

void Container::windowlessChanged(const core::Rect& pixels)
{
    if (m_containerHost)
        m_containerHost->repaintSoon(pixels);
}

void Container::raiseWindowless(WindowlessControl* control, int position)
{
    // The list runs bottom first: position 0 moves the control to the end, on top; other values
    // move it to the front, at the bottom.
    const auto it = std::find_if(
        m_windowless.begin(), m_windowless.end(), [control](const auto& item) { return item.get() == control; });
    if (it == m_windowless.end())
        return;
    // Taken out before the erase, which would otherwise destroy the control.
    std::unique_ptr<WindowlessControl> moved = std::move(*it);
    m_windowless.erase(it);
    if (position == 0)
        m_windowless.push_back(std::move(moved));
    else
        m_windowless.insert(m_windowless.begin(), std::move(moved));
    // Restacking can show or hide parts of other controls, so the whole client area is repainted.
    if (m_containerHost)
        m_containerHost->repaintSoon({0, 0, m_surface.clientSize().width, m_surface.clientSize().height});
}

} // namespace forms

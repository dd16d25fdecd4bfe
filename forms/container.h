#pragma once

#include "controls.h"
#include "surface.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace forms {

class PictureBox;

enum MouseButtonBits : int {
    MouseLeft = 1,
    MouseRight = 2,
    MouseMiddle = 4,
};

enum ShiftBits : int {
    ShiftKey = 1,
    CtrlKey = 2,
    AltKey = 4,
};

using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// The host part of a container: a widget that paints the container's surface and its
// windowless children and reports the mouse (WidgetHost has the rest). It follows the
// surface's change report itself.
class ContainerHost : public WidgetHost {
public:
    // Repaints these logical pixels of the container soon.
    virtual void repaintSoon(const core::Rect& pixels) = 0;
    // Repaints the container at once.
    virtual void repaintNow() = 0;
};

// An object with a surface and windowless children: the common part of a form and a
// picture box. Its widget paints the persistent image, then the transient layer, then the
// windowless controls in stacking order; windowed children lie above all of them.
class Container : public Widget {
public:
    ~Container() override;

    Surface& surface() { return m_surface; }
    const Surface& surface() const { return m_surface; }

    // Scale and colours of the surface, as properties of the container.
    int ScaleMode() const { return m_surface.ScaleMode(); }
    void setScaleMode(int mode) { m_surface.setScaleMode(mode); }
    Colour BackColor() const { return m_surface.BackColor(); }
    void setBackColor(Colour colour);
    // Repaints at once.
    void Refresh();

    // The default font of controls created without one, and of Print.
    const Font& defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const Font& font);

    // Windowless children, added on top of the stacking order. Positions in twips.
    Label& addLabel(const TwipsRect& place, const std::u16string& caption);
    LineControl& addLine(double x1, double y1, double x2, double y2);
    Shape& addShape(const TwipsRect& place, int kind);
    // Windowed children, positioned in twips inside this container.
    CommandButton& addCommandButton(const TwipsRect& place, const std::u16string& caption);
    CheckBox& addCheckBox(const TwipsRect& place, const std::u16string& caption);
    ComboBox& addComboBox(const TwipsRect& place);
    TextBox& addTextBox(const TwipsRect& place, const std::u16string& text);
    PictureBox& addPictureBox(const TwipsRect& place);

    // Mouse events with x, y in the surface's scale.
    MouseHandler onMouseDown;
    MouseHandler onMouseMove;
    MouseHandler onMouseUp;

    // The windowless children in stacking order, bottom first, for the host to paint.
    const std::vector<std::unique_ptr<WindowlessControl>>& windowless() const { return m_windowless; }
    // Where a child container stands in its parent, in twips; none for a form.
    const std::optional<TwipsRect>& place() const { return m_place; }

    // Used by the windowless controls.
    void windowlessChanged(const core::Rect& pixels);
    void raiseWindowless(WindowlessControl* control, int position);

protected:
    explicit Container(bool visible = true, std::optional<TwipsRect> place = std::nullopt);
    ContainerHost& containerHost() const { return *m_containerHost; }
    void setHost(std::unique_ptr<ContainerHost> host);
    // Destroys the children and then the host part, while the container is whole.
    void destroyWidgets();

private:
    template <typename T> T& adopt(std::unique_ptr<T> control);
    template <typename T> T& adoptWidget(std::unique_ptr<T> widget);

    Surface m_surface;
    Font m_defaultFont = forms::defaultFont();
    std::optional<TwipsRect> m_place;
    ContainerHost* m_containerHost = nullptr;
    std::vector<std::unique_ptr<WindowlessControl>> m_windowless;
    // The windowed controls and picture boxes on the container; they go before its host
    // part, whose widget would take theirs with it.
    std::vector<std::unique_ptr<Widget>> m_widgets;
};

} // namespace forms

#pragma once

#include <memory>

namespace forms {

// The host boundary. The layer's objects that the platform shows as widgets of its own
// (the windowed controls, the picture boxes and the form) keep the state the program sets
// here, in the layer: caption, enabled, visible, colours, place, value, text. Each holds a
// host part, made by the host, which only mirrors that state onto the platform's widget
// and reports back what the user does (a click, a text change, the focus leaving, keys,
// the mouse) through the object's own events. The host part's whole interface is
// WidgetHost below, and, for containers, ContainerHost (container.h); the desktop's host
// parts are Qt widgets (qt_widgets.h).

// What of an object's state changed, for its host part to show.
enum class WidgetChange {
    Caption,
    Enabled,
    Visible,
    Colours,
    Font,
    Value,
    Text,
    Items,
    Editing,
    // A form's: whether the user may resize it.
    Resizable,
};

class WidgetHost {
public:
    virtual ~WidgetHost() = default;
    // Shows the object's state anew where `what` changed.
    virtual void mirror(WidgetChange what) = 0;
    // The keyboard focus, which the platform keeps.
    virtual bool hasFocus() const = 0;
    virtual void setFocus() = 0;
    // Above the other widgets of its container.
    virtual void raise() = 0;
};

// An object of the layer with a host part.
class Widget {
public:
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    bool hasFocus() const;
    void setFocus();
    // Brings it above the other widgets of its container.
    void raise();

    WidgetHost& host() const { return *m_host; }
    // Destroys the host part ahead of the object, while the object is whole: a platform
    // may report the focus leaving a widget while it is destroyed.
    void releaseHost();

protected:
    explicit Widget(bool visible = true)
        : m_visible(visible)
    {}
    void setHost(std::unique_ptr<WidgetHost> host) { m_host = std::move(host); }
    void mirror(WidgetChange what) const;
    // For a form, whose window shows only when the program shows it.
    void keepVisible(bool visible) { m_visible = visible; }

private:
    std::unique_ptr<WidgetHost> m_host;
    bool m_enabled = true;
    bool m_visible = true;
};

} // namespace forms

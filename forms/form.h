#pragma once

#include "container.h"

#include "helptext.h"
#include "keys.h"

#include <memory>
#include <string_view>

#include <string>

namespace forms {

// The frame of a form: its outer Width and Height less these give the client area.
constexpr double FrameWidthTwips = 240;
constexpr double FrameHeightTwips = 400;

// What the host part of a form does besides a container's: it is a top-level window of
// the platform.
class FormHost {
public:
    virtual ~FormHost() = default;
    // Makes the client that size, in logical pixels.
    virtual void resizeClient(core::Size logical) = 0;
    // Puts the window's top-left corner there, in logical pixels.
    virtual void moveTo(int left, int top) = 0;
    // Shows the window, raising Resize and Activate when it first shows.
    virtual void show() = 0;
    // The control or picture box that has the keyboard focus, if any.
    virtual Widget* focusWidget() const = 0;
    virtual void setHelp(const classroom::HelpText& help) = 0;
};

// A top-level window. Events: Load once before it is first shown; Resize when it is
// first shown and after each size change; Activate once, after that first Resize.
// Closing the window ends the program. The classroom keys (zoom, projector mode, copy,
// help) are the host's.
class Form : public Container {
public:
    Form();
    ~Form() override;

    std::u16string Caption() const { return m_caption; }
    void setCaption(const std::u16string& caption);
    std::u16string Tag() const { return m_tag; }
    void setTag(const std::u16string& tag) { m_tag = tag; }

    // Outer size in twips: the client area plus the frame allowance.
    double Width() const;
    void setWidth(double twips);
    double Height() const;
    void setHeight(double twips);
    void setClientSizeTwips(double width, double height);
    void setPositionTwips(double left, double top);

    // Whether the user may resize and maximise the window by hand (the default). A form
    // that may not keeps the size the program gives it: a size given by anyone else (the
    // window manager's late answer to an earlier size, another client) changes neither
    // its client nor its zoom, and it asks for its own size again, a few times at most.
    bool isResizable() const { return m_resizable; }
    void setResizable(bool resizable);

    // F1 opens a help window with these texts.
    void setHelp(const classroom::HelpText& help);

    // The control or picture box that has the keyboard focus, if any.
    const Widget* focusWidget() const;

    // Raises Load (the first time), then shows the window.
    void showForm();

    // Every key pressed in the window, before the control with the focus sees it, with
    // the ShiftBits held; returns whether it used the key. Key codes are the layer's
    // (KeyCode). Not called while a text or combo box has the focus: those keep their keys.
    std::function<bool(int key, int shift)> onKeyDown;

    std::function<void()> onLoad;
    std::function<void()> onResize;
    std::function<void()> onActivate;

private:
    FormHost& formHost() const { return *m_formHost; }

    FormHost* m_formHost = nullptr;
    std::u16string m_caption;
    std::u16string m_tag;
    bool m_loaded = false;
    bool m_resizable = true;
};

// The host part of the application: the platform's event loop.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;
    // The icon of the program's windows, by the program's name.
    virtual void setIcon(std::u16string_view programName) = 0;
    // Runs the event loop until the program ends, and returns its exit status.
    virtual int exec() = 0;
};

// The application: one style and default font for every program, so the pictures do
// not depend on the desktop.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The icon of the program's windows: the program's own, by its name.
    void setIcon(std::u16string_view programName);
    // Shows the form (raising Load) and runs the event loop.
    int run(Form& form);

    // How long a text caret blinks after the last key or click before it stays on.
    static constexpr int CaretBlinkMs = 10000;

private:
    std::unique_ptr<ApplicationHost> m_host;
};

} // namespace forms

#pragma once

#include "container.h"

#include "fit.h"
#include "helpwindow.h"
#include "zoomcontroller.h"

#include <QApplication>
#include <QTimer>

#include <string>

namespace forms {

// The frame of a form: its outer Width and Height less these give the client area.
constexpr double FrameWidthTwips = 240;
constexpr double FrameHeightTwips = 400;

// A top-level window. Events: Load once before it is first shown; Resize when it is
// first shown and after each size change; Activate once, after that first Resize.
// Closing the window ends the program.
class Form : public Container {
public:
    Form();
    ~Form() override;

    std::u16string Caption() const;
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

    // Classroom zoom of the whole window, 100 % to 300 % in steps of 25 %: Ctrl and +,
    // Ctrl and -, Ctrl and 0. Sizes in twips and the surfaces' scales do not change.
    static constexpr qreal MinZoom = classroom::MinZoom;
    static constexpr qreal MaxZoom = classroom::MaxZoom;
    static constexpr qreal ZoomStep = classroom::ZoomStep;
    // The nearest step to `zoom`; while projecting it is kept for the return.
    void setZoom(qreal zoom);
    // One step larger, as long as the window then still fits the available area of its
    // screen.
    void zoomIn();
    void zoomOut();
    // The largest step at which the window fits the available area of its screen. A client
    // made larger by the program (a panel shown) lowers the zoom to it, where the zoom is
    // larger, also the zoom that projector mode comes back to.
    qreal largestFittingZoom() const;

    // Whether the user may resize and maximise the window by hand (the default). A form
    // that may not keeps the size the program gives it: a size given by anyone else (the
    // window manager's late answer to an earlier size, another client) changes neither
    // its client nor its zoom, and it asks for its own size again, a few times at most.
    bool isResizable() const { return m_resizable; }
    void setResizable(bool resizable);

    // Projector mode, F11 (Esc leaves it): the window fills its screen and shows its
    // content centred at the largest zoom of any size that fits, the margin in BackColor.
    // Leaving brings back the window's zoom and place from before.
    bool isProjecting() const { return m_classroom.isProjecting(); }
    void setProjecting(bool projecting);
    // Where the content is shown in the widget, in widget pixels.
    QRect contentRect() const;

    // The content as shown (Ctrl+C copies it to the clipboard).
    QImage picture();
    void copyPicture();

    // F1 opens a help window with these texts.
    void setHelp(const classroom::HelpText& help) { m_classroom.setHelp(help); }
    void showHelp();

    // The control or picture box that has the keyboard focus, if any.
    const Widget* focusWidget() const;

    // Raises Load (the first time), then shows the window.
    void showForm();

    // Every key pressed in the window, before the control with the focus sees it, with
    // the ShiftBits held; returns whether it used the key. Not called while a text or
    // combo box has the focus: those keep their keys.
    std::function<bool(int key, int shift)> onKeyDown;

    std::function<void()> onLoad;
    std::function<void()> onResize;
    std::function<void()> onActivate;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool takesTabFocus(const QWidget& widget) const;
    classroom::ZoomedContent classroomContent();
    void resizeClient(QSize logical);
    void fitToWindow();
    void holdSize(QSize size);
    void keepHeldSize();
    void askHeldSizeAgain();
    void clientResized();

    std::u16string m_tag;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_resizable = true;
    // The size a form that is not resizable asks for, and how often it has asked for it
    // again since. A window manager's late answers to earlier sizes come within
    // SizeCheckMs of the latest.
    static constexpr int SizeCheckMs = 200;
    static constexpr int MaxSizeAsks = 3;
    QSize m_heldSize;
    int m_sizeAsks = 0;
    QTimer m_sizeCheck;
    QSize m_resizedTo;
    // The zoom step, projector mode and the window keys.
    classroom::ZoomController m_classroom;
};

// The application: one style and default font for every program, so the pictures do
// not depend on the desktop.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    // Shows the form (raising Load) and runs the event loop.
    int run(Form& form);

    // How long a text caret blinks after the last key or click before it stays on.
    static constexpr int CaretBlinkMs = 10000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A caret blinks while the user works and then rests, as on the desktops, so that a
    // window nobody touches does not wake for it twice a second.
    QTimer m_caretRest;
    int m_cursorFlashTime = 0;
};

} // namespace forms

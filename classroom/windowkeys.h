#pragma once

#include <QObject>

#include <functional>

class QShortcut;
class QWidget;

namespace classroom {

// What a window does for the keys every program of the suite answers.
struct WindowActions {
    std::function<void()> zoomIn;
    std::function<void()> zoomOut;
    std::function<void()> zoomReset;
    // F11: into projector mode and out of it; Esc only leaves it.
    std::function<void()> toggleProjector;
    std::function<void()> leaveProjector;
    std::function<void()> help;
    // Ctrl+C when no text box of the window has text selected.
    std::function<void()> copyPicture;
};

// The keys of a top-level window: Ctrl and + / - / 0, F11, Esc while projecting, F1 and
// Ctrl+C. A text box (or an editable combo box) of the window that has the focus and
// selected text copies that text on Ctrl+C, as usual; otherwise Ctrl+C copies the window's
// picture, also from a box without a selection, which would otherwise take the key and
// copy nothing.
class WindowKeys : public QObject {
public:
    WindowKeys(QWidget& window, WindowActions actions);
    ~WindowKeys() override;

    // Esc is a key of its own for the program while the window is not projecting.
    void setProjecting(bool projecting);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copy();
    bool inWindow(QObject* object) const;

    QWidget& m_window;
    WindowActions m_actions;
    QShortcut* m_leave = nullptr;
};

} // namespace classroom

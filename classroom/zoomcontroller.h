#pragma once

#include "fit.h"
#include "helpwindow.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QWidget;

namespace classroom {

class WindowKeys;

// What differs between the windows a controller zooms.
struct ZoomedContent {
    // The content at 100 %, in logical pixels.
    std::function<QSize()> clientSize;
    // Lays the content out at a zoom step, the window not yet sized for it.
    std::function<void(double zoom)> layOut;
    // Gives the window its size: the content at the zoom.
    std::function<void(QSize size)> resize;
    // Shows the content fitted to the window, which fills its screen.
    std::function<void()> fit;
    // What Ctrl+C copies.
    std::function<QImage()> picture;
};

// The classroom zoom of a top-level window and its projector mode, with the window keys
// wired to them (Ctrl and + / - / 0, F11, Esc, Ctrl+C, F1). The zoom is a step; the
// window takes its content's size at it and stays on its screen. Projector mode fills
// the screen, and leaving it brings back the window's zoom and place from before.
class ZoomController {
public:
    ZoomController(QWidget& window, ZoomedContent content);
    virtual ~ZoomController();
    ZoomController(const ZoomController&) = delete;
    ZoomController& operator=(const ZoomController&) = delete;

    // The window's zoom step; while projecting, the one it comes back to.
    double zoom() const { return m_zoom; }
    // The nearest step to `zoom`; while projecting it is kept for the return.
    void setZoom(double zoom);
    // The nearest step to `zoom`, laid out and sized also when it is the present one; for
    // a window that opens, or comes back from projector mode.
    void showAtZoom(double zoom);
    // One step larger, as long as the window then still fits the available area of its
    // screen; one step smaller. Neither while projecting.
    void zoomIn();
    void zoomOut();
    // The largest step at which the window fits the available area of its screen.
    double largestFittingZoom() const;
    // A content about to take `client` lowers the zoom to the largest step at which the
    // window still fits, with the frame it has outside projector mode; whether it did.
    bool lowerToFit(QSize client);

    bool isProjecting() const { return m_projecting; }
    void setProjecting(bool projecting);

    // Sizes the window for a content of `client` at the zoom, inside its screen.
    void showClient(QSize client);

    void copyPicture();
    void setHelp(const HelpText& help) { m_help = help; }
    void showHelp();

protected:
    // Where the window stands: the available area of its screen (null without one), and
    // what the window manager's frame adds around it (none before it is shown). A test
    // puts the window on a screen and in a frame of its own.
    virtual QRect availableArea() const;
    virtual QMargins frameMargins() const;

private:
    // Moves a window that would pass an edge of its screen's available area at `size`
    // inside it first, as far as it fits.
    void keepOnScreen(QSize size);
    QSize frameSize() const;
    double largestFittingZoom(QSize client, QSize frame) const;

    QWidget& m_window;
    ZoomedContent m_content;
    std::unique_ptr<WindowKeys> m_keys;
    HelpText m_help;
    double m_zoom = MinZoom;
    bool m_projecting = false;
    // The window's place and frame to come back to from projector mode.
    QPoint m_normalPlace;
    QSize m_normalFrame;
};

} // namespace classroom

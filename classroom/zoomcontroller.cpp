/*
 * Ties a window's size to a zoom step and takes the window in and out of full screen. A zoom
 * change stores the step, has the content laid out at it, then moves the window inside its screen
 * and resizes it. The window keys arrive as callbacks that run the same methods a program calls.
 * While projecting, a new step is only stored, and the place and frame saved on entry wait for the
 * way back.
 */
#include "zoomcontroller.h"

#include "windowkeys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace classroom {

ZoomController::ZoomController(QWidget& window, ZoomedContent content)
    : m_window(window)
    , m_content(std::move(content))
{
    WindowActions actions;
    actions.zoomIn = [this] { zoomIn(); };
    actions.zoomOut = [this] { zoomOut(); };
    actions.zoomReset = [this] { setZoom(MinZoom); };
    actions.toggleProjector = [this] { setProjecting(!m_projecting); };
    actions.leaveProjector = [this] { setProjecting(false); };
    actions.help = [this] { showHelp(); };
    actions.copyPicture = [this] { copyPicture(); };
    m_keys = std::make_unique<WindowKeys>(m_window, std::move(actions));
}

// Defined here because unique_ptr needs the complete WindowKeys type to delete it, and the header
// only declares that class.
ZoomController::~ZoomController() = default;

QRect ZoomController::availableArea() const
{
    const QScreen* screen = m_window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins ZoomController::frameMargins() const
{
    if (!m_window.isVisible())
        return {};
    const QRect frame = m_window.frameGeometry();
    const QRect client = m_window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom()};
}

QSize ZoomController::frameSize() const
{
    const QMargins margins = frameMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void ZoomController::setZoom(double zoom)
{
    zoom = nearestStep(zoom);
    if (m_projecting) {
        m_zoom = zoom;
        return;
    }
    if (zoom != m_zoom)
        showAtZoom(zoom);
}

void ZoomController::showAtZoom(double zoom)
{
    m_zoom = nearestStep(zoom);
    m_content.layOut(m_zoom);
    showClient(m_content.clientSize());
}

void ZoomController::zoomIn()
{
    if (m_projecting)
        return;
    const double next = m_zoom + ZoomStep;
    // At 125 % the next step is 150 %, taken only if the largest fitting step is at least that; at
    // 300 % the next value lies past the last step.
    if (next <= largestFittingZoom())
        setZoom(next);
}

void ZoomController::zoomOut()
{
    // At MinZoom the lower value is rounded back to MinZoom, so setZoom sees no change.
    if (!m_projecting)
        setZoom(m_zoom - ZoomStep);
}

double ZoomController::largestFittingZoom() const
{
    return largestFittingZoom(m_content.clientSize(), frameSize());
}

double ZoomController::largestFittingZoom(QSize client, QSize frame) const
{
    const QRect area = availableArea();
    if (area.isNull())
        return MinZoom;
    return largestStepThatFits(client, frame, area.size());
}

// While projecting the window has no frame, but it gets its frame back with the zoom.
bool ZoomController::lowerToFit(QSize client)
{
    const double fitting = largestFittingZoom(client, m_projecting ? m_normalFrame : frameSize());
    if (fitting >= m_zoom)
        return false;
    // Only the stored step changes, and only downwards; laying out and sizing at it are left to
    // the caller.
    m_zoom = fitting;
    return true;
}

void ZoomController::showClient(QSize client)
{
    const QSize size = zoomedSize(client, m_zoom);
    // Moved before it grows, so that the window does not first pass the screen's edge.
    keepOnScreen(size);
    m_content.resize(size);
}

void ZoomController::keepOnScreen(QSize size)
{
    const QRect area = availableArea();
    if (area.isNull() || !m_window.isVisible() || m_window.isFullScreen())
        return;
    const QMargins margins = frameMargins();
    const QRect frame(m_window.geometry().topLeft() - QPoint(margins.left(), margins.top()), size.grownBy(margins));
    const QPoint offset = moveInside(frame, area);
    if (!offset.isNull())
        m_window.setGeometry(m_window.geometry().translated(offset));
}

void ZoomController::setProjecting(bool projecting)
{
    if (projecting == m_projecting)
        return;
    m_keys->setProjecting(projecting);
    if (projecting) {
        // Place and frame are read before the window goes full screen, which changes both.
        m_normalPlace = m_window.geometry().topLeft();
        m_normalFrame = frameSize();
        m_projecting = true;
        // With its size limits opened, a window held to a fixed size can fill the screen.
        m_window.setMinimumSize(0, 0);
        m_window.setMaximumSize(largestWindowSize());
        m_window.showFullScreen();
        m_content.fit();
        return;
    }
    m_projecting = false;
    m_window.showNormal();
    // setZoom would do nothing here, since m_zoom already holds the step to return to.
    showAtZoom(m_zoom);
    // The client's place, not the frame's: the frame a window manager gives back after full
    // screen is not known yet, and a move by it would be off by the frame.
    m_window.setGeometry(QRect(m_normalPlace, m_window.size()));
}

void ZoomController::copyPicture()
{
    QGuiApplication::clipboard()->setImage(m_content.picture());
}

void ZoomController::showHelp()
{
    classroom::showHelp(m_window, m_help);
}

} // namespace classroom

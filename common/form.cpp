/*
 * Keeps a top-level window's size in logical pixels, converts it to and from twips, and multiplies
 * it by the zoom only when sizing the actual window. Every size setter and setZoom end in
 * resizeClient, which updates window and surface together. Load is dispatched by showForm before
 * the window appears; the first show event then raises Resize and Activate, and later resize
 * events raise Resize only when the logical size differs from the last one reported.
 */
#include "form.h"

#include "runtime.h"
#include "zoomstyle.h"

#include <QCloseEvent>
#include <QShortcut>

#include <cmath>

namespace forms {

namespace {

int twipsToPixels(double twips)
{
    if (!std::isfinite(twips))
        return 1;
    return std::clamp(static_cast<int>(std::lround(twips / TwipsPerPixel)), 1, 16384);
}

} // namespace

Form::Form()
    : Container(nullptr)
{
    const auto shortcut = [this](const QKeySequence& keys, const std::function<void()>& action) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::ZoomIn, [this] { zoomIn(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomIn(); });
    shortcut(QKeySequence::ZoomOut, [this] { zoomOut(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(MinZoom); });
}

double Form::Width() const
{
    return surface().clientSize().width() * TwipsPerPixel + FrameWidthTwips;
}

void Form::setWidth(double twips)
{
    // The height passes through unchanged. A width smaller than the frame still leaves one client
    // pixel: 100 twips less 240 is negative and clamps to 1.
    resizeClient(QSize(twipsToPixels(twips - FrameWidthTwips), surface().clientSize().height()));
}

double Form::Height() const
{
    return surface().clientSize().height() * TwipsPerPixel + FrameHeightTwips;
}

void Form::setHeight(double twips)
{
    resizeClient(QSize(surface().clientSize().width(), twipsToPixels(twips - FrameHeightTwips)));
}

void Form::setClientSizeTwips(double width, double height)
{
    resizeClient(QSize(twipsToPixels(width), twipsToPixels(height)));
}

void Form::resizeClient(QSize logical)
{
    resize(QSize(qRound(logical.width() * zoom()), qRound(logical.height() * zoom())));
    // The surface follows at once, so Load can draw and read the scale before the
    // window is shown.
    surface().setClientSize(logical);
}

void Form::setZoom(qreal zoom)
{
    // Snaps to the nearest step, then limits: 1.3 / 0.25 = 5.2 rounds to 5, giving 1.25, while
    // zooming in from 3 gives 3.25, clamped back to 3.
    zoom = std::clamp(std::round(zoom / ZoomStep) * ZoomStep, MinZoom, MaxZoom);
    if (zoom == this->zoom())
        return;
    // Read before the zoom changes, so that the same logical size is restored at the new factor.
    const QSize logical = surface().clientSize();
    applyZoom(zoom);
    resizeClient(logical);
}

void Form::setPositionTwips(double left, double top)
{
    move(static_cast<int>(std::lround(left / TwipsPerPixel)), static_cast<int>(std::lround(top / TwipsPerPixel)));
}

void Form::showForm()
{
    if (!m_loaded) {
        // Set before the dispatch, so a Load handler that calls showForm does not raise Load
        // again.
        m_loaded = true;
        dispatch(onLoad);
    }
    show();
}

void Form::showEvent(QShowEvent* event)
{
    Container::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_resizedTo = surface().clientSize();
    dispatch(onResize);
    dispatch(onActivate);
}

void Form::resizeEvent(QResizeEvent* event)
{
    Container::resizeEvent(event);
    // A change of zoom alone leaves the client size in twips as it was.
    if (!m_shown || surface().clientSize() == m_resizedTo)
        return;
    // Stored before the dispatch, so a resize made by the handler is compared with this size.
    m_resizedTo = surface().clientSize();
    dispatch(onResize);
}

void Form::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram(0);
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The application takes ownership of the style.
    setStyle(new ZoomStyle);
    setFont(toQFont(defaultFont()));
    // Desktops match the window to the program's desktop entry, named after the program.
    setDesktopFileName(applicationName());
}

int Application::run(Form& form)
{
    form.showForm();
    return exec();
}

} // namespace forms

#include "form.h"

#include "runtime.h"

#include <QCloseEvent>
#include <QStyleFactory>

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

Form::Form() : Container(nullptr) {}

double Form::Width() const
{
    return width() * TwipsPerPixel + FrameWidthTwips;
}

void Form::setWidth(double twips)
{
    setClientSizeTwips(twips - FrameWidthTwips, height() * TwipsPerPixel);
}

double Form::Height() const
{
    return height() * TwipsPerPixel + FrameHeightTwips;
}

void Form::setHeight(double twips)
{
    setClientSizeTwips(width() * TwipsPerPixel, twips - FrameHeightTwips);
}

void Form::setClientSizeTwips(double width, double height)
{
    const QSize pixels(twipsToPixels(width), twipsToPixels(height));
    resize(pixels);
    // The surface follows at once, so Load can draw and read the scale before the
    // window is shown.
    surface().setClientSize(pixels);
}

void Form::setPositionTwips(double left, double top)
{
    move(static_cast<int>(std::lround(left / TwipsPerPixel)), static_cast<int>(std::lround(top / TwipsPerPixel)));
}

void Form::showForm()
{
    if (!m_loaded) {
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
    dispatch(onResize);
    dispatch(onActivate);
}

void Form::resizeEvent(QResizeEvent* event)
{
    Container::resizeEvent(event);
    if (m_shown)
        dispatch(onResize);
}

void Form::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram(0);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setFont(toQFont(defaultFont()));
}

int Application::run(Form& form)
{
    form.showForm();
    return exec();
}

} // namespace forms

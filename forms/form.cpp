/*
 * Keeps a form's own state and hands the window work to its host. Sizes arrive in twips and reach
 * the host as clamped whole pixels, an outer size first losing the frame allowance. They are not
 * stored here: Width and Height work them out from the surface's client size.
 */
#include "form.h"

#include "hosts.h"
#include "runtime.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

int twipsToPixels(double twips)
{
    // NaN and infinity have no whole pixel value, so they give the smallest size the clamp allows.
    if (!std::isfinite(twips))
        return 1;
    return std::clamp(core::twipsToWholePixels(twips), 1, 16384);
}

} // namespace

Form::Form()
    : Container(false)
{
    auto host = makeHost(*this);
    // A second view of the host that setHost() takes over, fetched before the move empties the
    // pointer.
    m_formHost = dynamic_cast<FormHost*>(host.get());
    setHost(std::move(host));
}

Form::~Form()
{
    destroyWidgets();
}

void Form::setCaption(const std::u16string& caption)
{
    m_caption = caption;
    mirror(WidgetChange::Caption);
}

double Form::Width() const
{
    return core::pixelsToTwips(surface().clientSize().width) + FrameWidthTwips;
}

void Form::setWidth(double twips)
{
    // An outer width of 3240 twips asks for a client of 3000; one of 240 or less gives 1 pixel.
    formHost().resizeClient({twipsToPixels(twips - FrameWidthTwips), surface().clientSize().height});
}

double Form::Height() const
{
    return core::pixelsToTwips(surface().clientSize().height) + FrameHeightTwips;
}

void Form::setHeight(double twips)
{
    formHost().resizeClient({surface().clientSize().width, twipsToPixels(twips - FrameHeightTwips)});
}

void Form::setClientSizeTwips(double width, double height)
{
    formHost().resizeClient({twipsToPixels(width), twipsToPixels(height)});
}

void Form::setPositionTwips(double left, double top)
{
    formHost().moveTo(core::twipsToWholePixels(left), core::twipsToWholePixels(top));
}

void Form::setResizable(bool resizable)
{
    m_resizable = resizable;
    mirror(WidgetChange::Resizable);
}

void Form::setHelp(const classroom::HelpText& help)
{
    formHost().setHelp(help);
}

const Widget* Form::focusWidget() const
{
    return formHost().focusWidget();
}

void Form::showForm()
{
    if (!m_loaded) {
        // Set before the handler runs, so that a showForm() from within onLoad does not raise Load
        // again.
        m_loaded = true;
        dispatch(onLoad);
    }
    keepVisible(true);
    formHost().show();
}

Application::Application(int& argc, char** argv)
    : m_host(makeApplicationHost(argc, argv))
{}

Application::~Application() = default;

void Application::setIcon(std::u16string_view programName)
{
    m_host->setIcon(programName);
}

int Application::run(Form& form)
{
    form.showForm();
    return m_host->exec();
}

} // namespace forms

#include "forms_host.h"

#include "forms_raster.h"
#include "hosts.h"
#include "page_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace web {

namespace {

namespace bridge = web::bridge;

class ControlPart;
class ContainerPart;
class FormPart;

// What the page's host parts share: the form's picture, the controls by their ids on
// the page, and the press the mouse holds.
struct Page {
    FormPart* form = nullptr;
    std::unique_ptr<FormCompositor> compositor;
    std::map<bridge::ControlId, ControlPart*> controls;
    // The container a press went to, which gets the moves and the release after it.
    forms::Container* pressed = nullptr;
    int buttonsHeld = 0;
};

Page& page()
{
    static Page instance;
    return instance;
}

void showChanges();
void updateShownControls();

// A windowed control as an element of the page. A control on a picture box stands at
// the box's place plus its own; one that a box above its container covers is hidden on
// the page, as the desktop's box hides the widget beneath it.
class ControlPart : public forms::TextHost {
public:
    ControlPart(bridge::ControlKind kind, forms::WindowedControl& control, forms::Container& container)
        : m_kind(kind)
        , m_control(control)
        , m_container(container)
        , m_id(bridge::createControl(kind, formPlace()))
    {
        page().controls[m_id] = this;
    }

    ~ControlPart() override
    {
        page().controls.erase(m_id);
        bridge::destroyControl(m_id);
    }

    ControlPart(const ControlPart&) = delete;
    ControlPart& operator=(const ControlPart&) = delete;

    forms::WindowedControl& control() const { return m_control; }
    bridge::ControlKind kind() const { return m_kind; }

    // What the program set before the part was made, shown once.
    void showAll()
    {
        for (const forms::WidgetChange what : {forms::WidgetChange::Caption, forms::WidgetChange::Text,
                 forms::WidgetChange::Items, forms::WidgetChange::Colours, forms::WidgetChange::Font,
                 forms::WidgetChange::Value, forms::WidgetChange::Editing, forms::WidgetChange::Enabled})
            mirror(what);
        updateShown();
    }

    void mirror(forms::WidgetChange what) override
    {
        switch (what) {
        case forms::WidgetChange::Enabled:
            bridge::setEnabled(m_id, m_control.Enabled());
            break;
        case forms::WidgetChange::Visible:
            updateShown();
            break;
        case forms::WidgetChange::Font:
            showFont();
            break;
        default:
            mirrorOwn(what);
            break;
        }
    }

    bool hasFocus() const override { return bridge::focusedControl() == m_id; }
    void setFocus() override { bridge::setFocus(m_id); }
    void raise() override { bridge::raise(m_id); }
    void setCursorPosition(int position) override { bridge::setCursorPosition(m_id, position); }

    // The page shows the element while the control and its container show and no box
    // above covers it.
    void updateShown()
    {
        const FormCompositor& compositor = *page().compositor;
        const bool shown
            = m_control.Visible() && compositor.shows(m_container) && !compositor.covered(m_container, formPlace());
        if (m_shown && *m_shown == shown)
            return;
        m_shown = shown;
        bridge::setVisible(m_id, shown);
    }

    void handle(const bridge::Event& event)
    {
        using bridge::EventType;
        switch (event.type) {
        case EventType::Click:
            if (auto* button = dynamic_cast<forms::CommandButton*>(&m_control))
                button->reportClick();
            break;
        case EventType::ValueChanged:
            if (auto* box = dynamic_cast<forms::CheckBox*>(&m_control))
                box->reportValue(event.value);
            break;
        case EventType::TextChanged:
            if (auto* combo = dynamic_cast<forms::ComboBox*>(&m_control))
                combo->reportText(event.text);
            if (auto* box = dynamic_cast<forms::TextBox*>(&m_control)) {
                m_edited = true;
                box->reportText(event.text);
            }
            break;
        case EventType::Return:
            if (auto* box = dynamic_cast<forms::TextBox*>(&m_control)) {
                m_edited = false;
                box->reportEditingFinished();
            }
            break;
        case EventType::FocusLost:
            // As the desktop's line edit: the focus leaving ends an edit made since the
            // last one ended, then tells that it left.
            if (auto* box = dynamic_cast<forms::TextBox*>(&m_control)) {
                if (std::exchange(m_edited, false))
                    box->reportEditingFinished();
                box->reportFocusLost();
            }
            break;
        default:
            break;
        }
    }

private:
    core::Rect formPlace() const
    {
        const core::Rect on = page().compositor->placeOf(m_container);
        const core::Rect own = m_control.place().toPixels();
        return {on.left + own.left, on.top + own.top, own.width, own.height};
    }

    void showFont()
    {
        const forms::Font font = m_control.layoutFont() ? *m_control.layoutFont() : m_container.defaultFont();
        bridge::setFont(m_id, forms::substituteFace(font.name), forms::pixelSizeForPoints(font.size), font.bold);
    }

    void mirrorOwn(forms::WidgetChange what)
    {
        if (auto* button = dynamic_cast<forms::CommandButton*>(&m_control))
            mirrorButton(*button, what);
        else if (auto* box = dynamic_cast<forms::CheckBox*>(&m_control))
            mirrorCheckBox(*box, what);
        else if (auto* combo = dynamic_cast<forms::ComboBox*>(&m_control))
            mirrorComboBox(*combo, what);
        else if (auto* text = dynamic_cast<forms::TextBox*>(&m_control))
            mirrorTextBox(*text, what);
    }

    void mirrorButton(const forms::CommandButton& button, forms::WidgetChange what)
    {
        if (what == forms::WidgetChange::Caption)
            bridge::setCaption(m_id, button.Caption());
        else if (what == forms::WidgetChange::Colours)
            bridge::setColours(m_id, button.backColor(), forms::RGB(0, 0, 0));
    }

    void mirrorCheckBox(const forms::CheckBox& box, forms::WidgetChange what)
    {
        if (what == forms::WidgetChange::Caption)
            bridge::setCaption(m_id, box.Caption());
        else if (what == forms::WidgetChange::Value)
            bridge::setValue(m_id, box.Value());
        else if (what == forms::WidgetChange::Colours)
            bridge::setColours(m_id, box.backColor(), box.foreColor().value_or(forms::RGB(0, 0, 0)));
    }

    void mirrorComboBox(const forms::ComboBox& combo, forms::WidgetChange what)
    {
        if (what == forms::WidgetChange::Text) {
            bridge::setText(m_id, combo.Text());
        } else if (what == forms::WidgetChange::Items) {
            bridge::clearItems(m_id);
            for (const std::u16string& item : combo.items())
                bridge::addItem(m_id, item);
        } else if (what == forms::WidgetChange::Editing) {
            bridge::setMaxLength(m_id, combo.maxLength());
        }
    }

    void mirrorTextBox(const forms::TextBox& box, forms::WidgetChange what)
    {
        if (what == forms::WidgetChange::Text) {
            bridge::setText(m_id, box.Text());
        } else if (what == forms::WidgetChange::Editing) {
            bridge::setReadOnly(m_id, box.readOnly());
            bridge::setMaxLength(m_id, box.maxLength());
            bridge::setAlignment(m_id, box.textAlignment());
        } else if (what == forms::WidgetChange::Colours) {
            bridge::setColours(m_id, box.backColor(), box.foreColor().value_or(forms::RGB(0, 0, 0)));
        }
    }

    bridge::ControlKind m_kind;
    forms::WindowedControl& m_control;
    forms::Container& m_container;
    bridge::ControlId m_id;
    std::optional<bool> m_shown;
    // The text changed since an edit last ended.
    bool m_edited = false;
};

// A container's part: its surface's changes go to the form's picture.
class ContainerPart : public forms::ContainerHost {
public:
    explicit ContainerPart(forms::Container& container)
        : m_container(container)
    {
        m_container.surface().onChanged = [this](const core::Rect& pixels) { changed(pixels); };
    }

    ~ContainerPart() override { m_container.surface().onChanged = nullptr; }

    ContainerPart(const ContainerPart&) = delete;
    ContainerPart& operator=(const ContainerPart&) = delete;

    void mirror(forms::WidgetChange what) override
    {
        if (what != forms::WidgetChange::Visible)
            return;
        page().compositor->changedAll();
        updateShownControls();
    }

    bool hasFocus() const override { return false; }
    // A press on a container takes the focus from the control that had it.
    void setFocus() override { bridge::setFocus(bridge::FormCanvas); }
    void raise() override {}
    void repaintSoon(const core::Rect& pixels) override { changed(pixels); }
    void repaintNow() override
    {
        const core::Size client = m_container.surface().clientSize();
        changed({0, 0, client.width, client.height});
        showChanges();
    }

protected:
    forms::Container& container() const { return m_container; }

private:
    void changed(const core::Rect& pixels)
    {
        if (page().compositor)
            page().compositor->changed(m_container, pixels);
    }

    forms::Container& m_container;
};

class BoxPart final : public ContainerPart {
public:
    BoxPart(forms::PictureBox& box, forms::Container& parent)
        : ContainerPart(box)
        , m_box(box)
    {
        // A box's client is its place in the layout.
        const core::Rect place = box.place()->toPixels();
        box.surface().setClientSize({place.width, place.height});
        page().compositor->addBox(box, parent);
    }

    ~BoxPart() override
    {
        if (page().compositor)
            page().compositor->removeBox(m_box);
    }

    void raise() override
    {
        page().compositor->raiseBox(m_box);
        updateShownControls();
    }

private:
    forms::PictureBox& m_box;
};

// The least client a user can drag a resizable form to, in form pixels; its largest is
// as wide as the client first shown (the widest the program's glyph sets are made for)
// and twice as high.
constexpr core::Size LeastResizedClient{200, 150};
constexpr int TallestResizedClient = 2;

class FormPart final : public ContainerPart, public forms::FormHost {
public:
    explicit FormPart(forms::Form& form)
        : ContainerPart(form)
        , m_form(form)
    {
        page().form = this;
        page().compositor = std::make_unique<FormCompositor>(form, programGlyphs());
    }

    ~FormPart() override
    {
        page().compositor.reset();
        page().form = nullptr;
    }

    forms::Form& form() const { return m_form; }

    void mirror(forms::WidgetChange what) override
    {
        if (what == forms::WidgetChange::Caption)
            showForm();
        else if (what == forms::WidgetChange::Resizable)
            showResizable();
        else
            ContainerPart::mirror(what);
    }

    void resizeClient(core::Size logical) override
    {
        m_form.surface().setClientSize(logical);
        showForm();
        page().compositor->changedAll();
        updateShownControls();
    }

    void moveTo(int, int) override {}

    void show() override
    {
        if (m_shown)
            return;
        m_shown = true;
        m_firstShown = m_form.surface().clientSize();
        showForm();
        showResizable();
        rescale();
        m_resizedTo = m_form.surface().clientSize();
        forms::dispatch(m_form.onResize);
        forms::dispatch(m_form.onActivate);
    }

    forms::Widget* focusWidget() const override
    {
        const auto found = page().controls.find(bridge::focusedControl());
        return found == page().controls.end() ? nullptr : &found->second->control();
    }

    void setHelp(const classroom::HelpText&) override {}

    // The page's zoom or the screen's ratio changed.
    // The picture is drawn at a scale the glyph sets cover; the page scales the canvas by
    // the rest.
    void rescale()
    {
        const double scale = drawnScale(bridge::deviceScale(), programGlyphs().coveredScales());
        page().compositor->setScale(scale, bridge::devicePixelRatio());
    }

    // A size the program gave while it ran shows as a Resize once it waits, as the
    // desktop's window tells it once it has taken the size.
    void raiseResize()
    {
        if (!m_shown || m_form.surface().clientSize() == m_resizedTo)
            return;
        m_resizedTo = m_form.surface().clientSize();
        forms::dispatch(m_form.onResize);
    }

    // The user dragged the grip or an edge: the client takes the size within the limits,
    // and the program hears of it as of the desktop's resize, once it waits.
    void resizedByUser(double width, double height)
    {
        if (!m_shown || !m_form.isResizable() || !std::isfinite(width) || !std::isfinite(height))
            return;
        const core::Size least = leastClient();
        const core::Size largest = largestClient();
        const core::Size size{int(std::lround(std::clamp(width, double(least.width), double(largest.width)))),
            int(std::lround(std::clamp(height, double(least.height), double(largest.height))))};
        if (size == m_form.surface().clientSize())
            return;
        resizeClient(size);
    }

private:
    core::Size largestClient() const { return {m_firstShown.width, m_firstShown.height * TallestResizedClient}; }

    core::Size leastClient() const
    {
        const core::Size largest = largestClient();
        return {std::min(LeastResizedClient.width, largest.width), std::min(LeastResizedClient.height, largest.height)};
    }

    void showResizable()
    {
        if (m_shown)
            bridge::setResizable(m_form.isResizable(), leastClient(), largestClient());
    }

    // The page lays itself out anew for each: only a change once the form shows goes.
    void showForm()
    {
        const core::Size size = m_form.surface().clientSize();
        if (!m_shown || (m_form.Caption() == m_pageCaption && size == m_pageSize))
            return;
        m_pageCaption = m_form.Caption();
        m_pageSize = size;
        bridge::setForm(m_pageCaption, m_pageSize);
    }

    forms::Form& m_form;
    bool m_shown = false;
    core::Size m_firstShown;
    core::Size m_resizedTo;
    std::u16string m_pageCaption;
    core::Size m_pageSize;
};

void updateShownControls()
{
    if (!page().compositor)
        return;
    for (const auto& [id, control] : page().controls)
        control->updateShown();
}

// Shows what changed of the form's picture since it was last shown.
void showChanges()
{
    Page& p = page();
    if (!p.form)
        return;
    p.form->raiseResize();
    if (!p.compositor->hasChanges())
        return;
    const core::Rect changed = p.compositor->compose();
    if (!changed.isEmpty())
        bridge::showImage(p.compositor->image(), changed);
}

bool isTextEntry(const ControlPart* part)
{
    return part && (part->kind() == bridge::ControlKind::TextBox || part->kind() == bridge::ControlKind::ComboBox);
}

void handleKey(const bridge::Event& event)
{
    Page& p = page();
    if (!p.form || !p.form->form().onKeyDown)
        return;
    // A text or combo box keeps its keys, as on the desktop.
    const auto found = p.controls.find(event.control);
    if (isTextEntry(found == p.controls.end() ? nullptr : found->second))
        return;
    forms::Form& form = p.form->form();
    forms::dispatch([&] { form.onKeyDown(event.code, int(event.shift)); });
}

// A press goes to the container under the pointer and holds it until every button is
// up; a move without a press goes to the one under the pointer.
void handleMouse(const bridge::Event& event)
{
    Page& p = page();
    if (!p.compositor)
        return;
    const FormCompositor::Hit hit = p.compositor->containerAt({event.x, event.y});
    forms::Container* target = p.pressed ? p.pressed : hit.container;
    if (event.type == bridge::EventType::MouseDown) {
        if (!p.pressed) {
            p.pressed = hit.container;
            target = hit.container;
            bridge::setFocus(bridge::FormCanvas);
        }
        p.buttonsHeld |= event.code;
    }
    const core::Rect place = p.compositor->placeOf(*target);
    const core::PointF local
        = target->surface().fromPixels({event.x - double(place.left), event.y - double(place.top)});
    const forms::MouseHandler* handler = &target->onMouseMove;
    if (event.type == bridge::EventType::MouseDown)
        handler = &target->onMouseDown;
    else if (event.type == bridge::EventType::MouseUp)
        handler = &target->onMouseUp;
    if (event.type == bridge::EventType::MouseUp) {
        p.buttonsHeld &= ~event.code;
        if (p.buttonsHeld == 0)
            p.pressed = nullptr;
    }
    if (!target->Enabled() || !*handler)
        return;
    const int shift = int(event.shift);
    const int button = event.code;
    forms::dispatch([&] { (*handler)(button, shift, local.x, local.y); });
}

void handleEvent(const bridge::Event& event)
{
    switch (event.type) {
    case bridge::EventType::Rescaled:
        if (page().form)
            page().form->rescale();
        break;
    case bridge::EventType::Resized:
        if (page().form)
            page().form->resizedByUser(event.x, event.y);
        break;
    case bridge::EventType::KeyDown:
        handleKey(event);
        break;
    case bridge::EventType::MouseDown:
    case bridge::EventType::MouseMove:
    case bridge::EventType::MouseUp:
        handleMouse(event);
        break;
    default:
        if (const auto found = page().controls.find(event.control); found != page().controls.end())
            found->second->handle(event);
        break;
    }
    showChanges();
}

class PageApplication final : public forms::ApplicationHost {
public:
    PageApplication()
    {
        bridge::setEventHandler(handleEvent);
        // The program ends at once wherever it is; the page says so and starts afresh
        // when asked.
        forms::setEndHandler([](int) {
            showChanges();
            bridge::waitForRestart();
            bridge::startAgain();
        });
    }

    ~PageApplication() override
    {
        forms::setEndHandler({});
        bridge::setEventHandler({});
    }

    PageApplication(const PageApplication&) = delete;
    PageApplication& operator=(const PageApplication&) = delete;

    void setIcon(std::u16string_view) override {}

    // The program ends through endProgram, which starts the page afresh.
    int exec() override
    {
        for (;;) {
            showChanges();
            bridge::waitForEvent();
        }
    }
};

const forms::TextRaster* usedTextRaster = nullptr;
const forms::LineRaster* usedLineRaster = nullptr;

template <typename Part, typename Control>
std::unique_ptr<Part> placed(bridge::ControlKind kind, Control& control, forms::Container& container)
{
    auto part = std::make_unique<ControlPart>(kind, control, container);
    part->showAll();
    return part;
}

} // namespace

} // namespace web

namespace forms {

std::unique_ptr<WidgetHost> makeHost(CommandButton& button, Container& container)
{
    return web::placed<WidgetHost>(web::bridge::ControlKind::Button, button, container);
}

std::unique_ptr<WidgetHost> makeHost(CheckBox& box, Container& container)
{
    return web::placed<WidgetHost>(web::bridge::ControlKind::CheckBox, box, container);
}

std::unique_ptr<WidgetHost> makeHost(ComboBox& box, Container& container)
{
    return web::placed<WidgetHost>(web::bridge::ControlKind::ComboBox, box, container);
}

std::unique_ptr<TextHost> makeHost(TextBox& box, Container& container)
{
    return web::placed<TextHost>(web::bridge::ControlKind::TextBox, box, container);
}

std::unique_ptr<ContainerHost> makeHost(PictureBox& box, Container& container)
{
    return std::make_unique<web::BoxPart>(box, container);
}

std::unique_ptr<ContainerHost> makeHost(Form& form)
{
    return std::make_unique<web::FormPart>(form);
}

std::unique_ptr<ApplicationHost> makeApplicationHost(int&, char**)
{
    return std::make_unique<web::PageApplication>();
}

// The runtime's waits on the page: the picture shows what was drawn before the browser
// gets its turn.
void processPendingEvents()
{
    web::showChanges();
    web::bridge::processPendingEvents();
}

void waitForHostEvents(int milliseconds)
{
    web::showChanges();
    web::bridge::waitForEvents(milliseconds);
}

void interruptWait()
{
    web::bridge::interruptWait();
}

void showErrorReport(const std::u16string& text)
{
    web::bridge::reportError(text);
}

// The page's rasterisers: text from the program's glyph sets, lines from core.
const TextRaster& textRaster()
{
    static const web::GlyphTextRaster raster(web::programGlyphs());
    return web::usedTextRaster ? *web::usedTextRaster : raster;
}

const LineRaster& lineRaster()
{
    static const web::CoreLineRaster raster;
    return web::usedLineRaster ? *web::usedLineRaster : raster;
}

void useRasterisers(const TextRaster* text, const LineRaster* line)
{
    web::usedTextRaster = text;
    web::usedLineRaster = line;
}

// Each device pixel of the target takes the source's pixel at its centre: a picture too
// long to draw again at a new ratio stays whole, if not as sharp.
void scalePicture(
    const core::Image& target, PixelFormat, double ratio, core::SizeF, const core::Image& source, double sourceRatio)
{
    if (target.isNull() || source.isNull() || !(ratio > 0) || !(sourceRatio > 0))
        return;
    const double step = sourceRatio / ratio;
    for (int y = 0; y < target.height; ++y) {
        const int sy = std::min(source.height - 1, int((y + 0.5) * step));
        const std::uint32_t* from = source.row(sy);
        std::uint32_t* to = target.row(y);
        for (int x = 0; x < target.width; ++x)
            to[x] = from[std::min(source.width - 1, int((x + 0.5) * step))];
    }
}

} // namespace forms

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

extern "C" {

// The form pixel that shows a point given in the form's own scale: x (`part` 0) or y
// (1), for the browser tests to point at what the program drew.
EMSCRIPTEN_KEEPALIVE double formsFormPixel(double x, double y, int part)
{
    const web::Page& p = web::page();
    if (!p.form)
        return 0;
    const core::PointF at = p.form->form().surface().toPixels(x, y);
    return part == 0 ? at.x : at.y;
}

} // extern "C"
#endif

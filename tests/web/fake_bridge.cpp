/*
 * Plays the page behind the bridge functions: one Page record holds the controls, the focus, the
 * canvas, the clock and a queue of events. Bridge calls change that record as a program asks,
 * while the functions in `fake` let a test read it back or act as the user. Events are queued
 * first and reach the handler when the queue is drained, by a bridge wait or by send(). The record
 * outlasts a single test, so reset() is what gives the next one a fresh page.
 */
#include "fake_bridge.h"

#include <algorithm>
#include <deque>

namespace web {

namespace {

struct Page {
    bridge::EventHandler handler;
    std::deque<bridge::Event> events;
    std::map<bridge::ControlId, fake::Control> controls;
    // Ids are counted up from FormCanvas, so no control ever gets the canvas's own id.
    bridge::ControlId lastId = bridge::FormCanvas;
    // FormCanvas here means that no control has the focus.
    bridge::ControlId focused = bridge::FormCanvas;
    int topLayer = 0;
    std::u16string caption;
    core::Size clientSize;
    fake::ResizeLimits resize;
    double scale = 1;
    double ratio = 1;
    core::ImageBuffer canvas;
    int pictures = 0;
    // The clock in milliseconds, which runs only in waitForEvents, so that times in a test do not
    // depend on the machine.
    std::uint32_t now = 1000;
    // One flag for each wait now running, the innermost last, as a handler may start a wait of its
    // own.
    std::vector<bool> interrupted;
    bool ended = false;
    std::function<void(int)> duringWait;
    int waits = 0;
};

Page& page()
{
    static Page instance;
    return instance;
}

bridge::Event eventOf(bridge::EventType type, bridge::ControlId control)
{
    bridge::Event event;
    event.type = type;
    event.control = control;
    return event;
}

// Null for an unknown or destroyed control and for FormCanvas, which is not in the map; the
// setters then do nothing.
fake::Control* find(bridge::ControlId id)
{
    const auto found = page().controls.find(id);
    return found == page().controls.end() ? nullptr : &found->second;
}

bool innermostInterrupted()
{
    return !page().interrupted.empty() && page().interrupted.back();
}

// Hands out events until the queue is empty or the innermost wait is interrupted; what is left
// stays for the next wait. Events that a handler adds are taken in the same pass.
void handleQueued()
{
    Page& p = page();
    while (!p.events.empty() && !innermostInterrupted()) {
        // Copied and removed before the handler runs, because the handler may drain the queue
        // itself and would otherwise meet the same event again.
        const bridge::Event event = p.events.front();
        p.events.pop_front();
        if (p.handler)
            p.handler(event);
    }
}

// As the page: a control that is disabled or hidden with the focus loses it.
void loseFocus(bridge::ControlId id)
{
    if (page().focused == id) {
        page().focused = bridge::FormCanvas;
        page().events.push_back(eventOf(bridge::EventType::FocusLost, id));
    }
}

} // namespace

namespace bridge {

void setEventHandler(EventHandler handler)
{
    page().handler = std::move(handler);
}

void setForm(std::u16string_view caption, core::Size clientSize)
{
    page().caption = caption;
    page().clientSize = clientSize;
}

void setResizable(bool resizable, core::Size least, core::Size largest)
{
    page().resize = {resizable, least, largest};
}

double deviceScale()
{
    return page().scale;
}

double devicePixelRatio()
{
    return page().ratio;
}

void showImage(const core::Image& image)
{
    showImage(image, core::boundsOf(image));
}

void showImage(const core::Image& image, const core::Rect& rect)
{
    Page& p = page();
    // The canvas follows the size of the picture, but only the pixels within `rect` are copied
    // from it.
    if (p.canvas.width() != image.width || p.canvas.height() != image.height)
        p.canvas.reset(image.width, image.height);
    const core::Rect shown = rect.intersected(core::boundsOf(image));
    const core::Image canvas = p.canvas.view();
    for (int y = shown.top; y < shown.top + shown.height; ++y)
        std::copy(image.row(y) + shown.left, image.row(y) + shown.left + shown.width, canvas.row(y) + shown.left);
    // Counts calls, not pixels; the overload without a rectangle ends here too and so counts once.
    ++p.pictures;
}

ControlId createControl(ControlKind kind, const core::Rect& place)
{
    const ControlId id = ++page().lastId;
    fake::Control& control = page().controls[id];
    control.kind = kind;
    control.place = place;
    return id;
}

void destroyControl(ControlId control)
{
    // The FocusLost queued here names a control that is already gone when the handler receives it.
    loseFocus(control);
    page().controls.erase(control);
}

void setPlace(ControlId control, const core::Rect& place)
{
    if (auto* c = find(control))
        c->place = place;
}

void setCaption(ControlId control, std::u16string_view caption)
{
    if (auto* c = find(control))
        c->caption = caption;
}

void setText(ControlId control, std::u16string_view text)
{
    if (auto* c = find(control))
        c->text = text;
}

void addItem(ControlId control, std::u16string_view item)
{
    if (auto* c = find(control))
        c->items.emplace_back(item);
}

void setEnabled(ControlId control, bool enabled)
{
    if (!enabled)
        loseFocus(control);
    if (auto* c = find(control))
        c->enabled = enabled;
}

void setVisible(ControlId control, bool visible)
{
    if (!visible)
        loseFocus(control);
    if (auto* c = find(control))
        c->visible = visible;
}

void setColours(ControlId control, std::optional<core::Colour> face, core::Colour text)
{
    if (auto* c = find(control)) {
        c->face = face;
        c->textColour = text;
    }
}

void setFont(ControlId control, std::u16string_view face, int pixelSize, bool bold)
{
    if (auto* c = find(control)) {
        c->fontFace = face;
        c->fontSize = pixelSize;
        c->bold = bold;
    }
}

void setValue(ControlId control, int value)
{
    // Any value but zero is kept as true, so 2 reads back like 1.
    if (auto* c = find(control))
        c->value = value != 0;
}

void setAlignment(ControlId control, int alignment)
{
    if (auto* c = find(control))
        c->alignment = alignment;
}

void setReadOnly(ControlId control, bool readOnly)
{
    if (auto* c = find(control))
        c->readOnly = readOnly;
}

void setMaxLength(ControlId control, int length)
{
    if (auto* c = find(control))
        c->maxLength = length;
}

void setFocus(ControlId control)
{
    Page& p = page();
    const fake::Control* c = find(control);
    const ControlId to = c && c->enabled && c->visible ? control : FormCanvas;
    // A control that is unknown, disabled or hidden leaves the focus where it was; only asking for
    // FormCanvas itself takes it off a control.
    if (control != FormCanvas && to == FormCanvas)
        return;
    if (to == p.focused)
        return;
    // Moving from one control to another queues the loss before the gain; moving to the canvas
    // queues the loss alone.
    if (p.focused != FormCanvas)
        p.events.push_back(eventOf(EventType::FocusLost, p.focused));
    p.focused = to;
    if (to != FormCanvas)
        p.events.push_back(eventOf(EventType::FocusGained, to));
}

void raise(ControlId control)
{
    // The layers only grow: two controls raised in turn get 1 and 2, and raising the first again
    // gives it 3, above both.
    if (auto* c = find(control))
        c->layer = ++page().topLayer;
}

void setCursorPosition(ControlId control, int position)
{
    if (auto* c = find(control))
        c->cursor = position;
}

void clearItems(ControlId control)
{
    if (auto* c = find(control))
        c->items.clear();
}

ControlId focusedControl()
{
    return page().focused;
}

void processPendingEvents()
{
    // A flag of its own lets interruptWait() in a handler stop this drain without stopping a wait
    // around it.
    page().interrupted.push_back(false);
    handleQueued();
    page().interrupted.pop_back();
}

void waitForEvents(int milliseconds)
{
    // No time to wait means that nothing is handled and the wait is not counted.
    if (milliseconds <= 0)
        return;
    Page& p = page();
    ++p.waits;
    if (p.duringWait) {
        // What it sends waits in the queue for this wait to take.
        const auto during = p.duringWait;
        // Called through a copy, so that a callback may set another one while it runs. The first
        // wait passes 1.
        during(p.waits);
    }
    page().interrupted.push_back(false);
    handleQueued();
    // Nothing really sleeps: a wait of 50 begun at 1000 ends at 1050 at once, while an interrupted
    // one adds no time of its own.
    if (!innermostInterrupted())
        page().now += std::uint32_t(milliseconds);
    page().interrupted.pop_back();
}

void waitForEvent()
{
    // Returns even when the queue is empty, where a real wait would block the test.
    processPendingEvents();
}

void interruptWait()
{
    if (!page().interrupted.empty())
        page().interrupted.back() = true;
}

std::uint32_t tickCount()
{
    return page().now;
}

void waitForRestart()
{
    page().ended = true;
    page().events.clear();
}

void startAgain()
{
    // Does not return to its caller; the exception unwinds to the code that catches it.
    throw fake::StartedAgain{};
}

void reportError(std::u16string_view)
{}

} // namespace bridge

namespace fake {

const std::map<bridge::ControlId, Control>& controls()
{
    return page().controls;
}

// When several controls share the caption, the lowest id wins, as the map is ordered by id;
// FormCanvas means none has it.
bridge::ControlId controlWithCaption(std::u16string_view caption)
{
    for (const auto& [id, control] : page().controls) {
        if (control.caption == caption)
            return id;
    }
    return bridge::FormCanvas;
}

bridge::ControlId focused()
{
    return page().focused;
}

void setDeviceScale(double scale, double ratio)
{
    page().scale = scale;
    page().ratio = ratio;
}

core::ImageBuffer& canvas()
{
    return page().canvas;
}

core::Size formSize()
{
    return page().clientSize;
}

const ResizeLimits& resizeLimits()
{
    return page().resize;
}

// Only tells the handler of the new size; formSize() keeps what setForm() was last given.
void resize(double width, double height)
{
    bridge::Event event;
    event.type = bridge::EventType::Resized;
    event.x = width;
    event.y = height;
    send(event);
}

int pictures()
{
    return page().pictures;
}

std::uint32_t now()
{
    return page().now;
}

void send(const bridge::Event& event)
{
    // Goes behind the events already waiting, so those are handled first.
    page().events.push_back(event);
    bridge::processPendingEvents();
}

void click(bridge::ControlId control)
{
    // Focus events are queued ahead of the click, so the handler sees them in that order.
    bridge::setFocus(control);
    send(eventOf(bridge::EventType::Click, control));
}

void queueClick(bridge::ControlId control)
{
    bridge::setFocus(control);
    // Left in the queue, so that a later wait finds the click there.
    page().events.push_back(eventOf(bridge::EventType::Click, control));
}

void toggle(bridge::ControlId control)
{
    bridge::setFocus(control);
    Control* c = find(control);
    if (!c)
        return;
    // Changed before the event is sent, so a handler that looks at the control finds the new
    // value.
    c->value = !c->value;
    bridge::Event event = eventOf(bridge::EventType::ValueChanged, control);
    event.value = c->value;
    send(event);
}

void typeText(bridge::ControlId control, std::u16string_view text)
{
    bridge::setFocus(control);
    // Replaces the whole text and sends one event for it, not one for each letter.
    if (auto* c = find(control))
        c->text = text;
    bridge::Event event = eventOf(bridge::EventType::TextChanged, control);
    event.text = text;
    send(event);
}

void mouse(bridge::EventType type, int button, double x, double y)
{
    bridge::Event event = eventOf(type, bridge::FormCanvas);
    event.code = button;
    event.x = x;
    event.y = y;
    send(event);
}

void setDuringWait(std::function<void(int)> during)
{
    page().duringWait = std::move(during);
}

bool ended()
{
    return page().ended;
}

void reset()
{
    // Drops the handler, the queue and the controls as well; ids and the clock start over.
    page() = Page{};
}

} // namespace fake

} // namespace web

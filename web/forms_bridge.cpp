#include "forms_bridge.h"

#include "focusmark.h"
#include "form_keys.h"
#include "page_view.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace {

// The page's side, in forms_page.js (Module.formsPage). Texts go as UTF-16 code units.
EM_JS(void, jsSetForm, (const char16_t* caption, int length, int width, int height),
    { Module.formsPage.setForm(Module.formsPage.text(caption, length), width, height); });
EM_JS(void, jsSetResizable, (int resizable, int leastWidth, int leastHeight, int largestWidth, int largestHeight), {
    Module.formsPage.setResizable(!!resizable, [ leastWidth, leastHeight ], [ largestWidth, largestHeight ]);
});
EM_JS(double, jsDeviceScale, (), { return Module.formsPage.deviceScale(); });
EM_JS(double, jsDevicePixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, jsReportError, (const char16_t* text, int length), { window.alert(Module.formsPage.text(text, length)); });
// The program waits without end for the page it asked to load afresh.
EM_ASYNC_JS(void, jsStartAgain, (), {
    location.reload();
    await new Promise(function(){});
});
// RGBA bytes of `width` x `height` pixels at (left, top) of a picture of the whole size.
EM_JS(void, jsShow,
    (const std::uint32_t* rgba, int left, int top, int width, int height, int imageWidth, int imageHeight), {
        Module.formsPage.show(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), left, top, width, height,
            imageWidth, imageHeight);
    });
EM_JS(void, jsCreate, (int id, int kind, int left, int top, int width, int height),
    { Module.formsPage.create(id, kind, left, top, width, height); });
EM_JS(void, jsDestroy, (int id), { Module.formsPage.destroy(id); });
EM_JS(void, jsPlace, (int id, int left, int top, int width, int height),
    { Module.formsPage.place(id, left, top, width, height); });
// `what`: 0 the caption, 1 the text, 2 a new item, 3 the font's face.
EM_JS(void, jsSetString, (int id, int what, const char16_t* text, int length),
    { Module.formsPage.setString(id, what, Module.formsPage.text(text, length)); });
// `what`: 0 enabled, 1 visible, 2 value, 3 alignment, 4 read-only, 5 max length,
// 6 font size, 7 bold, 8 face colour (-1 none), 9 text colour, as 0xRRGGBB, 10 raise,
// 11 cursor position, 12 clear the items.
EM_JS(void, jsSetNumber, (int id, int what, int value), { Module.formsPage.setNumber(id, what, value); });
EM_JS(void, jsFocus, (int id), { Module.formsPage.focus(id); });
EM_JS(int, jsFocused, (), { return Module.formsPage.focused(); });
EM_ASYNC_JS(void, jsWait, (double milliseconds), { await Module.formsPage.wait(milliseconds); });
EM_ASYNC_JS(void, jsYield, (), { await Module.formsPage.yieldTurn(); });
EM_ASYNC_JS(void, jsWaitForRestart, (), { await Module.formsPage.ended(); });
EM_JS(double, jsNow, (), { return performance.now(); });

enum class StringPart : int { Caption = 0, Text = 1, Item = 2, FontFace = 3 };
enum class NumberPart : int {
    Enabled = 0,
    Visible = 1,
    Value = 2,
    Alignment = 3,
    ReadOnly = 4,
    MaxLength = 5,
    FontSize = 6,
    Bold = 7,
    FaceColour = 8,
    TextColour = 9,
    Raise = 10,
    CursorPosition = 11,
    ClearItems = 12,
};

struct Bridge {
    web::bridge::EventHandler handler;
    std::deque<web::bridge::Event> events;
    std::u16string eventText;
    // One flag per wait in progress, the innermost last: set by interruptWait().
    std::vector<bool> interrupted;
    web::bridge::ControlId lastId = web::bridge::FormCanvas;
    std::vector<std::uint32_t> rgba;
};

Bridge& state()
{
    static Bridge instance;
    return instance;
}

bool innermostInterrupted()
{
    const Bridge& b = state();
    return !b.interrupted.empty() && b.interrupted.back();
}

// Hands the queued events to the handler, one at a time, until the queue is empty or a
// handler interrupted the innermost wait. An event a handler's own wait takes is gone
// from the queue when the handler returns.
void handleQueued()
{
    Bridge& b = state();
    while (!b.events.empty() && !innermostInterrupted()) {
        const web::bridge::Event event = std::move(b.events.front());
        b.events.pop_front();
        if (b.handler)
            b.handler(event);
    }
}

void setString(web::bridge::ControlId control, StringPart part, std::u16string_view text)
{
    jsSetString(control, int(part), text.data(), int(text.size()));
}

void setNumber(web::bridge::ControlId control, NumberPart part, int value)
{
    jsSetNumber(control, int(part), value);
}

// &H00BBGGRR as the page's 0xRRGGBB.
int toCss(core::Colour colour)
{
    return int(core::toPixel(colour) & 0xFFFFFFU);
}

} // namespace

namespace web::bridge {

void setEventHandler(EventHandler handler)
{
    state().handler = std::move(handler);
}

void setForm(std::u16string_view caption, core::Size clientSize)
{
    jsSetForm(caption.data(), int(caption.size()), clientSize.width, clientSize.height);
}

void setResizable(bool resizable, core::Size least, core::Size largest)
{
    jsSetResizable(resizable ? 1 : 0, least.width, least.height, largest.width, largest.height);
}

double deviceScale()
{
    return jsDeviceScale();
}

double devicePixelRatio()
{
    return jsDevicePixelRatio();
}

void showImage(const core::Image& image)
{
    showImage(image, core::boundsOf(image));
}

void showImage(const core::Image& image, const core::Rect& rect)
{
    Bridge& b = state();
    const core::Rect shown = web::toCanvasBytes(image, rect, b.rgba);
    if (shown.isEmpty())
        return;
    jsShow(b.rgba.data(), shown.left, shown.top, shown.width, shown.height, image.width, image.height);
}

ControlId createControl(ControlKind kind, const core::Rect& place)
{
    const ControlId id = ++state().lastId;
    jsCreate(id, int(kind), place.left, place.top, place.width, place.height);
    return id;
}

void destroyControl(ControlId control)
{
    jsDestroy(control);
}

void setPlace(ControlId control, const core::Rect& place)
{
    jsPlace(control, place.left, place.top, place.width, place.height);
}

void setCaption(ControlId control, std::u16string_view caption)
{
    setString(control, StringPart::Caption, caption);
}

void setText(ControlId control, std::u16string_view text)
{
    setString(control, StringPart::Text, text);
}

void addItem(ControlId control, std::u16string_view item)
{
    setString(control, StringPart::Item, item);
}

void setEnabled(ControlId control, bool enabled)
{
    setNumber(control, NumberPart::Enabled, enabled);
}

void setVisible(ControlId control, bool visible)
{
    setNumber(control, NumberPart::Visible, visible);
}

void setColours(ControlId control, std::optional<core::Colour> face, core::Colour text)
{
    setNumber(control, NumberPart::FaceColour, face ? toCss(*face) : -1);
    setNumber(control, NumberPart::TextColour, toCss(text));
}

void setFont(ControlId control, std::u16string_view face, int pixelSize, bool bold)
{
    setString(control, StringPart::FontFace, face);
    setNumber(control, NumberPart::FontSize, std::max(1, pixelSize));
    setNumber(control, NumberPart::Bold, bold);
}

void setValue(ControlId control, int value)
{
    setNumber(control, NumberPart::Value, value != 0);
}

void setAlignment(ControlId control, int alignment)
{
    setNumber(control, NumberPart::Alignment, std::clamp(alignment, 0, 2));
}

void setReadOnly(ControlId control, bool readOnly)
{
    setNumber(control, NumberPart::ReadOnly, readOnly);
}

void setMaxLength(ControlId control, int length)
{
    setNumber(control, NumberPart::MaxLength, std::max(0, length));
}

void setFocus(ControlId control)
{
    jsFocus(control);
}

void raise(ControlId control)
{
    setNumber(control, NumberPart::Raise, 0);
}

void setCursorPosition(ControlId control, int position)
{
    setNumber(control, NumberPart::CursorPosition, std::max(0, position));
}

void clearItems(ControlId control)
{
    setNumber(control, NumberPart::ClearItems, 0);
}

ControlId focusedControl()
{
    return jsFocused();
}

void processPendingEvents()
{
    jsYield();
    state().interrupted.push_back(false);
    handleQueued();
    state().interrupted.pop_back();
}

void waitForEvents(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    Bridge& b = state();
    const double end = jsNow() + milliseconds;
    b.interrupted.push_back(false);
    handleQueued();
    for (double left = end - jsNow(); left > 0 && !innermostInterrupted(); left = end - jsNow()) {
        jsWait(left);
        handleQueued();
    }
    b.interrupted.pop_back();
}

void waitForEvent()
{
    Bridge& b = state();
    b.interrupted.push_back(false);
    while (b.events.empty())
        jsWait(std::numeric_limits<double>::infinity());
    handleQueued();
    b.interrupted.pop_back();
}

void interruptWait()
{
    Bridge& b = state();
    if (!b.interrupted.empty())
        b.interrupted.back() = true;
}

std::uint32_t tickCount()
{
    return std::uint32_t(std::fmod(std::floor(jsNow()), 4294967296.0));
}

void waitForRestart()
{
    jsWaitForRestart();
    state().events.clear();
}

void startAgain()
{
    for (;;)
        jsStartAgain();
}

void reportError(std::u16string_view text)
{
    jsReportError(text.data(), int(text.size()));
}

} // namespace web::bridge

extern "C" {

// Where the page writes an event's text, `length` UTF-16 code units, before it queues
// the event.
EMSCRIPTEN_KEEPALIVE char16_t* formsEventText(int length)
{
    std::u16string& text = state().eventText;
    text.assign(std::size_t(std::max(length, 0)), u'\0');
    return text.data();
}

// Queues an event of the page (web::bridge::Event's members; the text as last written to
// formsEventText when `hasText`).
EMSCRIPTEN_KEEPALIVE void formsQueueEvent(
    int type, int control, int code, unsigned shift, double x, double y, int value, int hasText)
{
    if (type < int(web::bridge::EventType::Click) || type > int(web::bridge::EventType::Resized))
        return;
    web::bridge::Event event{web::bridge::EventType(type), control, code, shift, x, y, value, {}};
    if (hasText)
        event.text = state().eventText;
    state().events.push_back(std::move(event));
}

// How many queued events the program has not yet handled.
EMSCRIPTEN_KEEPALIVE int formsEventsPending()
{
    return int(state().events.size());
}

// A keydown on the page, its DOM key written to formsEventText, with the control that has
// the focus and the page's modifier bits (web::Modifier): queues the form's KeyDown, or
// returns the window key the page acts on itself (web::WindowKey).
EMSCRIPTEN_KEEPALIVE int formsKeyDown(int control, unsigned modifiers)
{
    const web::FormKey key = web::formKey(state().eventText, modifiers);
    if (key.window != web::WindowKey::None)
        return int(key.window);
    state().events.push_back({web::bridge::EventType::KeyDown, control, key.code, key.shift, 0, 0, 0, {}});
    return int(web::WindowKey::None);
}

// The width of the focus mark at the page's zoom, in CSS pixels.
EMSCRIPTEN_KEEPALIVE int formsFocusMarkWidth(double zoom)
{
    return core::focusMarkWidth(zoom);
}

// The focus mark's colour as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int formsFocusMarkColour()
{
    return toCss(core::FocusMarkColour);
}

// The page's zoom for a form of `formWidth` x `formHeight` in an area of `width` x
// `height` CSS pixels (web::pageZoom).
EMSCRIPTEN_KEEPALIVE double formsPageZoom(int formWidth, int formHeight, int width, int height)
{
    return web::pageZoom({formWidth, formHeight}, {width, height});
}

// Where a form of `formWidth` x `formHeight` shown at `scale` device pixels a form pixel
// stands centred in an area of `width` x `height` device pixels, as the desktop's projector
// places it: its left (`part` 0) or top (1) in whole device pixels of the area.
EMSCRIPTEN_KEEPALIVE int formsCentredCorner(
    int formWidth, int formHeight, double scale, int width, int height, int part)
{
    const core::Rect place = core::centredRect({double(formWidth), double(formHeight)}, scale, {width, height});
    return part == 0 ? place.left : place.top;
}

// The next or previous zoom step from `zoom` (`direction` +1 or -1), as Ctrl and + or -
// step the desktop's window.
EMSCRIPTEN_KEEPALIVE double formsZoomStep(double zoom, int direction)
{
    return core::nearestStep(core::nearestStep(zoom) + (direction < 0 ? -core::ZoomStep : core::ZoomStep));
}

} // extern "C"

#pragma once

// The browser side of the forms layer's host. A form is the page's canvas; its windowed
// controls are HTML elements laid over it, so that focus, editing, input methods and
// on-screen keyboards come from the browser. Everything here is in form pixels (logical
// pixels at 100 %): the page scales the canvas and the elements by its zoom, and a
// picture for the canvas is drawn at deviceScale() device pixels per form pixel.
//
// The page reports what a user does as events: it queues them, and waitForEvents(),
// processPendingEvents() and waitForEvent() hand them to the one event handler, on the
// program's own stack, in the order they came. A wait gives the browser its turn
// (Asyncify), so the page stays live however long a program waits.
//
// The bridge only mirrors the state a program sets onto the elements and reports what the
// user did: a change made by the program itself (setText, setValue) reports nothing.

#include "image.h"
#include "palette.h"
#include "raster.h"
#include "zoom.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace web::bridge {

// A windowed control on the page; FormCanvas is the form's own canvas.
using ControlId = int;
constexpr ControlId FormCanvas = 0;

enum class ControlKind : int {
    Button = 0,
    CheckBox = 1,
    // An editable combo box with a list of items.
    ComboBox = 2,
    TextBox = 3,
};

enum class EventType : int {
    Click = 0,
    // A check box ticked or unticked by the user; `value` is 1 for ticked.
    ValueChanged = 1,
    // The user changed the text of a text box or combo box; `text` is the whole text. An
    // input method reports its text once it commits it, not while it composes.
    TextChanged = 2,
    Return = 3,
    FocusLost = 4,
    FocusGained = 5,
    // `code` is the layer's key code (web::FormKeyCode, KeyNone for a key without one),
    // `shift` its shift bits, `control` the control with the focus: every key the page
    // sees but the keys of an input method composing. The desktop's window keys (F1,
    // F11, Ctrl+C, Ctrl and +, - or 0) are the page's own. Which keys a form takes (the
    // desktop gives it none typed into a text box) is the layer's to decide.
    KeyDown = 6,
    // On the form's canvas, at (x, y) in form pixels, with `shift` bits: `code` is the
    // button pressed or released (MouseButton), or for a move the buttons held.
    MouseDown = 7,
    MouseMove = 8,
    MouseUp = 9,
    // The page's zoom or the screen's pixel ratio changed: redraw at deviceScale().
    Rescaled = 10,
    // The user dragged the form's grip or edges: (x, y) is the client size asked for, in
    // form pixels, which the page keeps within the limits it was given but the host must
    // bound again.
    Resized = 11,
};

// A form's mouse buttons, as bits.
enum MouseButton : int {
    LeftButton = 1,
    RightButton = 2,
    MiddleButton = 4,
};

struct Event {
    EventType type = EventType::Click;
    ControlId control = FormCanvas;
    int code = 0;
    unsigned shift = 0;
    double x = 0;
    double y = 0;
    int value = 0;
    std::u16string text;
};

using EventHandler = std::function<void(const Event&)>;
void setEventHandler(EventHandler handler);

// The form: its caption (the page's title) and its client area.
void setForm(std::u16string_view caption, core::Size clientSize);
// Whether the user may resize the form by a grip and edges on the page, and between which
// client sizes, in form pixels.
void setResizable(bool resizable, core::Size least, core::Size largest);
// Device pixels per form pixel: the page's zoom times the screen's pixel ratio.
double deviceScale();
// The screen's pixel ratio alone.
double devicePixelRatio();
// Shows the form's picture, drawn at deviceScale(), on the canvas: the whole of it, or
// only `rect` (in the image's pixels) of it.
void showImage(const core::Image& image);
void showImage(const core::Image& image, const core::Rect& rect);

// Windowed controls: the page keeps them in the order they were made, which is the order
// Tab moves the focus in.
ControlId createControl(ControlKind kind, const core::Rect& place);
void destroyControl(ControlId control);
void setPlace(ControlId control, const core::Rect& place);
// A button's or a check box's caption; a text box's or a combo box's text.
void setCaption(ControlId control, std::u16string_view caption);
void setText(ControlId control, std::u16string_view text);
void addItem(ControlId control, std::u16string_view item);
void setEnabled(ControlId control, bool enabled);
void setVisible(ControlId control, bool visible);
// The face colour (none: the page's usual face) and the text colour.
void setColours(ControlId control, std::optional<core::Colour> face, core::Colour text);
void setFont(ControlId control, std::u16string_view face, int pixelSize, bool bold);
void setValue(ControlId control, int value);
// 0 left, 1 right, 2 centre.
void setAlignment(ControlId control, int alignment);
void setReadOnly(ControlId control, bool readOnly);
// 0 or less: no limit.
void setMaxLength(ControlId control, int length);
// FormCanvas: the control that has the focus loses it.
void setFocus(ControlId control);
// Above the other controls of the form; the order Tab goes in stays.
void raise(ControlId control);
// Where a text box's or combo box's cursor stands, in UTF-16 code units from the start.
void setCursorPosition(ControlId control, int position);
// A combo box's list empties.
void clearItems(ControlId control);
// The control that has the keyboard focus; FormCanvas for none.
ControlId focusedControl();

// Handles the events that came, giving the browser one turn first.
void processPendingEvents();
// Handles events as they come, for at most `milliseconds` (0 or less: returns at once),
// or until a handler it runs calls interruptWait().
void waitForEvents(int milliseconds);
// Handles events until one has come.
void waitForEvent();
// Called by a handler that runs inside waitForEvents: the innermost wait returns as
// soon as that handler is done. Outside a wait it does nothing.
void interruptWait();
// The page's millisecond clock, 32 bits wide.
std::uint32_t tickCount();

// The end of the program: the page says so and offers to start again. Returns when the
// user asks for that; the events queued until then are dropped.
void waitForRestart();
// Loads the page afresh, which starts the program again; it does not return.
[[noreturn]] void startAgain();

// A run-time error's report, which the user confirms before the program goes on to end.
void reportError(std::u16string_view text);

} // namespace web::bridge

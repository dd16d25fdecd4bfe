#pragma once

// The page's bridge (forms_bridge.h) without a browser, for native tests of the forms
// layer's web host: the controls the host made and the state it set on them, the focus,
// the picture it showed, a clock that waits take no real time from, and events the test
// queues as the page would, handed to the host's handler on the test's stack.

#include "forms_bridge.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace web::fake {

struct Control {
    bridge::ControlKind kind = bridge::ControlKind::Button;
    core::Rect place;
    std::u16string caption;
    std::u16string text;
    std::vector<std::u16string> items;
    bool enabled = true;
    bool visible = true;
    std::optional<core::Colour> face;
    core::Colour textColour = 0;
    std::u16string fontFace;
    int fontSize = 0;
    bool bold = false;
    int value = 0;
    int alignment = 0;
    bool readOnly = false;
    int maxLength = 0;
    int cursor = 0;
    // Raised after the others with a lower number.
    int layer = 0;
};

// The controls the page holds now, by id.
const std::map<bridge::ControlId, Control>& controls();
// The first control made with this caption (a button's, a check box's); FormCanvas for
// none.
bridge::ControlId controlWithCaption(std::u16string_view caption);
bridge::ControlId focused();

// The form's client as the host last gave it to the page.
core::Size formSize();

// Whether the page offers a grip to resize the form, and within which client sizes.
struct ResizeLimits {
    bool resizable = false;
    core::Size least;
    core::Size largest;
};
const ResizeLimits& resizeLimits();

// The page's zoom times the screen's ratio, and the ratio.
void setDeviceScale(double scale, double ratio);
// The picture as the host showed it, and how many times it showed some of it.
core::ImageBuffer& canvas();
int pictures();

// The page's clock, which waits move on.
std::uint32_t now();
// Called as each wait of the program starts, with the number of waits so far: what it
// sends reaches the program inside that wait.
void setDuringWait(std::function<void(int wait)> during);

// Queues an event as the page does and hands every queued event to the host's handler,
// as a wait of the program does.
void send(const bridge::Event& event);
void click(bridge::ControlId control);
// Only queues the click, for the wait under way to take.
void queueClick(bridge::ControlId control);
// A check box ticked or cleared by the user.
void toggle(bridge::ControlId control);
void typeText(bridge::ControlId control, std::u16string_view text);
void mouse(bridge::EventType type, int button, double x, double y);
// The user dragging the form's grip to a client of that size, as the page reports it.
void resize(double width, double height);

// Whether the program ended (the page says so); a start again is thrown as this.
bool ended();
struct StartedAgain {};

// Forgets every control, event and picture.
void reset();

} // namespace web::fake

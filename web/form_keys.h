#pragma once

#include "../forms/keys.h"

#include <string_view>

namespace web {

// The key codes a form's KeyDown gets are the layer's own, as the desktop's host gives them.
using FormKeyCode = forms::KeyCode;
using enum forms::KeyCode;

// Shift bits of a form's key and mouse events.
enum FormShift : unsigned {
    ShiftKey = 1,
    CtrlKey = 2,
    AltKey = 4,
};

// The desktop's window keys, which the page acts on itself rather than hand to the form.
enum class WindowKey : int {
    None = 0,
    Help = 1,
    FullScreen = 2,
    Copy = 3,
    ZoomIn = 4,
    ZoomOut = 5,
    ZoomReset = 6,
};

struct FormKey {
    int code = KeyNone;
    unsigned shift = 0;
    WindowKey window = WindowKey::None;
};

// A DOM keydown (KeyboardEvent.key and the page's modifier bits, web::Modifier) as the
// form sees it: a window key, or a key code with its shift bits; KeyNone for a key the
// layer has no code for (a modifier on its own, a character of no key of its own), as
// the desktop's host gives it.
FormKey formKey(std::u16string_view key, unsigned modifiers);

} // namespace web

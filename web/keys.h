#pragma once

#include <string>
#include <string_view>

namespace web {

// What the page does with a keydown of the browser.
enum class KeyUse {
    // Handed to the program as `text`; the browser does nothing with it.
    Program,
    // The desktop's window keys: F1 opens the help, Ctrl+C copies the picture.
    Help,
    Copy,
    // Left to the browser: its full screen (F11), its own shortcuts, input methods,
    // and a modifier on its own.
    Browser,
};

struct KeyAction {
    KeyUse use = KeyUse::Browser;
    std::u16string text;
};

// Modifier bits of a keydown, as the page passes them.
enum Modifier : unsigned {
    Control = 1,
    Alt = 2,
    Meta = 4,
    Shift = 8,
};

// The action for a keydown: `key` is the DOM KeyboardEvent.key, `modifiers` its held
// modifiers. The program gets what QtScreen::keyText gives for the same key on the
// desktop: its character, or one control character for a key without any.
KeyAction keyAction(std::u16string_view key, unsigned modifiers);

} // namespace web

/*
 * Turns a DOM key name and the page's modifier bits into either a window key for the page or a key
 * code with shift bits for the form. The modifiers are mapped first, then window keys are looked
 * for, and what is left is matched against named keys, function keys, digits and letters. Nothing
 * is kept between calls.
 */
#include "form_keys.h"

#include "keys.h"

#include <array>

namespace web {

namespace {

struct NamedKey {
    std::u16string_view name;
    int code;
};

constexpr std::array<NamedKey, 15> NamedKeys = {{
    {u"Backspace", KeyBack},
    {u"Tab", KeyTab},
    {u"Enter", KeyReturn},
    {u"Escape", KeyEscape},
    {u" ", KeySpace},
    {u"PageUp", KeyPageUp},
    {u"PageDown", KeyPageDown},
    {u"End", KeyEnd},
    {u"Home", KeyHome},
    {u"ArrowLeft", KeyLeft},
    {u"ArrowUp", KeyUp},
    {u"ArrowRight", KeyRight},
    {u"ArrowDown", KeyDown},
    {u"Insert", KeyInsert},
    {u"Delete", KeyDelete},
}};

// "F1" to "F12".
int functionKeyCode(std::u16string_view key)
{
    // At most two digits can follow, so the number stays below 100, and a leading zero is refused
    // so that "F01" is not F1.
    if (key.size() < 2 || key.size() > 3 || key[0] != u'F' || key[1] == u'0')
        return KeyNone;
    int number = 0;
    for (const char16_t c : key.substr(1)) {
        if (c < u'0' || c > u'9')
            return KeyNone;
        number = number * 10 + (c - u'0');
    }
    if (number < 1 || number > KeyF12 - KeyF1 + 1)
        return KeyNone;
    return KeyF1 + number - 1;
}

int codeOf(std::u16string_view key)
{
    for (const NamedKey& named : NamedKeys) {
        if (key == named.name)
            return named.code;
    }
    // A lone "F" gets KeyNone here and goes on to the letters below, as KeyA + 5.
    if (const int function = functionKeyCode(key))
        return function;
    if (key.size() != 1)
        return KeyNone;
    const char16_t c = key[0];
    if (c >= u'0' && c <= u'9')
        return Key0 + (c - u'0');
    // Both cases of a letter share one code: "c" and "C" give KeyA + 2.
    if (c >= u'a' && c <= u'z')
        return KeyA + (c - u'a');
    if (c >= u'A' && c <= u'Z')
        return KeyA + (c - u'A');
    return KeyNone;
}

// Command on a Mac is Control, as Qt maps it there.
unsigned shiftOf(unsigned modifiers)
{
    return ((modifiers & Shift) ? ShiftKey : 0U) | ((modifiers & (Control | Meta)) ? CtrlKey : 0U)
        | ((modifiers & Alt) ? AltKey : 0U);
}

// F1 and F11 count whatever modifiers are held. The others ignore Shift, so Ctrl+Shift+C copies
// too.
WindowKey windowKeyOf(std::u16string_view key, unsigned shift)
{
    if (key == u"F1")
        return WindowKey::Help;
    if (key == u"F11")
        return WindowKey::FullScreen;
    // Control alone: with Alt it is AltGr typing a character (Windows).
    if ((shift & (CtrlKey | AltKey)) != CtrlKey)
        return WindowKey::None;
    if (key == u"c" || key == u"C")
        return WindowKey::Copy;
    // "=" shares the key of "+" on US keyboards, and Ctrl+= zooms in on the desktop.
    if (key == u"+" || key == u"=")
        return WindowKey::ZoomIn;
    if (key == u"-")
        return WindowKey::ZoomOut;
    if (key == u"0")
        return WindowKey::ZoomReset;
    return WindowKey::None;
}

} // namespace

FormKey formKey(std::u16string_view key, unsigned modifiers)
{
    const unsigned shift = shiftOf(modifiers);
    const WindowKey window = windowKeyOf(key, shift);
    if (window != WindowKey::None)
        return {KeyNone, 0, window};
    // Without a key name the shift bits are dropped too, while a named key that has no code keeps
    // them.
    if (key.empty())
        return {};
    return {codeOf(key), shift, WindowKey::None};
}

} // namespace web

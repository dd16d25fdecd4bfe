#include "form_keys.h"

#include "keys.h"

#include <array>

namespace web {

namespace {

struct NamedKey {
    std::u16string_view name;
    int code;
};

constexpr std::array<NamedKey, 14> NamedKeys = {{
    {u"Tab", KeyTab},
    {u"Enter", KeyReturn},
    {u"Escape", KeyEscape},
    {u" ", KeySpace},
    {u"PageUp", KeyPageUp},
    {u"PageDown", KeyPageDown},
    {u"ArrowLeft", KeyLeft},
    {u"ArrowUp", KeyUp},
    {u"ArrowRight", KeyRight},
    {u"ArrowDown", KeyDown},
    {u"F1", KeyF1},
    {u"F11", KeyF11},
    // "=" shares the key of "+" on US keyboards, as Ctrl+= zooms in on the desktop.
    {u"+", KeyPlus},
    {u"=", KeyPlus},
}};

int codeOf(std::u16string_view key)
{
    for (const NamedKey& named : NamedKeys) {
        if (key == named.name)
            return named.code;
    }
    if (key == u"-")
        return KeyMinus;
    if (key.size() != 1)
        return KeyNone;
    const char16_t c = key[0];
    if (c >= u'0' && c <= u'9')
        return Key0 + (c - u'0');
    if (c >= u'a' && c <= u'z')
        return KeyA + (c - u'a');
    if (c >= u'A' && c <= u'Z')
        return KeyA + (c - u'A');
    return KeyNone;
}

// Command on a Mac is Control, as Qt maps it there.
unsigned shiftOf(unsigned modifiers)
{
    return ((modifiers & Shift) ? ShiftMask : 0U) | ((modifiers & (Control | Meta)) ? CtrlMask : 0U)
        | ((modifiers & Alt) ? AltMask : 0U);
}

WindowKey windowKeyOf(int code, unsigned shift)
{
    if (code == KeyF1)
        return WindowKey::Help;
    if (code == KeyF11)
        return WindowKey::FullScreen;
    // Control alone: with Alt it is AltGr typing a character (Windows).
    if ((shift & (CtrlMask | AltMask)) != CtrlMask)
        return WindowKey::None;
    switch (code) {
    case KeyC:
        return WindowKey::Copy;
    case KeyPlus:
        return WindowKey::ZoomIn;
    case KeyMinus:
        return WindowKey::ZoomOut;
    case Key0:
        return WindowKey::ZoomReset;
    default:
        return WindowKey::None;
    }
}

} // namespace

FormKey formKey(std::u16string_view key, unsigned modifiers)
{
    const int code = codeOf(key);
    if (code == KeyNone)
        return {};
    const unsigned shift = shiftOf(modifiers);
    const WindowKey window = windowKeyOf(code, shift);
    if (window != WindowKey::None)
        return {KeyNone, 0, window};
    return {code, shift, WindowKey::None};
}

} // namespace web

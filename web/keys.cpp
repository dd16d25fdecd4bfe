#include "keys.h"

#include <array>

namespace web {

namespace {

// Keys that only change what other keys mean, and the keys an input method or a dead
// accent sends while it composes: the text they make comes through the text input.
constexpr std::array<std::u16string_view, 18> BrowserKeys
    = {u"Shift", u"Control", u"Alt", u"AltGraph", u"Meta", u"OS", u"Super", u"Hyper", u"Fn", u"FnLock", u"CapsLock",
        u"NumLock", u"ScrollLock", u"Symbol", u"SymbolLock", u"Process", u"Unidentified", u"Dead"};

// Named keys whose control character the desktop gives.
struct ControlKey {
    std::u16string_view name;
    char16_t text;
};
constexpr std::array<ControlKey, 5> ControlKeys = {{
    {u"Enter", u'\r'},
    {u"Backspace", u'\b'},
    {u"Escape", u'\x1b'},
    {u"Tab", u'\t'},
    {u"Delete", u'\x7f'},
}};

// What the desktop gives for a key with no character of its own (arrows, Page Down,
// Home, function keys and the like).
constexpr char16_t OtherKey = u'\0';

bool isOneCharacter(std::u16string_view key)
{
    if (key.size() == 1)
        return true;
    return key.size() == 2 && key[0] >= 0xD800 && key[0] <= 0xDBFF && key[1] >= 0xDC00 && key[1] <= 0xDFFF;
}

bool isPrintable(std::u16string_view key)
{
    return key[0] >= 0x20 && key[0] != 0x7F;
}

} // namespace

KeyAction keyAction(std::u16string_view key, unsigned modifiers)
{
    if (key.empty())
        return {};
    for (const std::u16string_view name : BrowserKeys) {
        if (key == name)
            return {};
    }
    if (key == u"F11")
        return {};
    if (key == u"F1")
        return {KeyUse::Help, {}};

    const bool control = modifiers & Control;
    const bool alt = modifiers & Alt;
    // Windows reports AltGr as Control and Alt together; what it types is a character.
    const bool shortcut = (modifiers & Meta) || (control && !alt);
    if (shortcut) {
        if (key == u"c" || key == u"C")
            return {KeyUse::Copy, {}};
        return {};
    }

    if (isOneCharacter(key)) {
        if (!isPrintable(key))
            return {};
        return {KeyUse::Program, std::u16string(key)};
    }
    for (const ControlKey& control : ControlKeys) {
        if (key == control.name)
            return {KeyUse::Program, std::u16string(1, control.text)};
    }
    return {KeyUse::Program, std::u16string(1, OtherKey)};
}

} // namespace web

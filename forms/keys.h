#pragma once

namespace forms {

// The key codes a form's onKeyDown is given, whatever the host: the classic values, so
// that letters and digits are their ASCII capitals and figures. A key with no code here
// comes as KeyNone.
enum KeyCode : int {
    KeyNone = 0,
    KeyBack = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    Key0 = 48,
    Key9 = 57,
    KeyA = 65,
    KeyZ = 90,
    KeyF1 = 112,
    KeyF12 = 123,
};

} // namespace forms

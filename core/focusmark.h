#pragma once

#include "palette.h"
#include "units.h"

#include <algorithm>

namespace core {

// The mark of the control that has the keyboard focus, as every host draws it: a frame
// in a colour that stands out on the light faces and boxes of the layouts.
constexpr Colour FocusMarkColour = rgb(0, 0, 0);
constexpr int FocusMarkPixels = 2;

// The frame's width in pixels at a zoom of the window (1 = 100 %): it grows with the
// zoom, and never gets thinner than at 100 %.
inline int focusMarkWidth(double zoom)
{
    return std::max(FocusMarkPixels, toWholePixels(FocusMarkPixels * zoom));
}

} // namespace core

#pragma once

#include "palette.h"

#include <string>

namespace forms {

// A colour as the layout writes it: &H00BBGGRR (red in the low byte).
using Colour = core::Colour;

// Entry n (0..15) of the standard 16-colour palette; raises error 5 outside it.
Colour QBColor(int n);

// Each component is clamped to 0..255.
constexpr Colour RGB(int red, int green, int blue)
{
    return core::rgb(red, green, blue);
}

// A colour text such as "&H00C0FFFF", read by textToNumber.
Colour colourFromText(const std::u16string& text);

} // namespace forms

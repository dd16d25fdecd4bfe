#pragma once

#include <string>

namespace forms {

// A font as the layout names it: face name, size in points (at 96 dpi), weight.
struct Font {
    std::u16string name = u"ＭＳ Ｐゴシック";
    double size = 9;
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// The window's default font: a small sans-serif of 12 px line height.
Font defaultFont();

// The installed face that stands in for a layout face name.
std::u16string substituteFace(const std::u16string& name);

// Pixel size of a point size at 96 dpi, rounded as the layout's sizes expect.
int pixelSizeForPoints(double points);

} // namespace forms

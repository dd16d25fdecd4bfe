#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace core {

// The suite's standard 16-colour palette, as 0xAARRGGBB (opaque).
inline constexpr std::array<std::uint32_t, 16> Palette = {
    0xFF000000, // black
    0xFF000080, // blue
    0xFF008000, // green
    0xFF008080, // cyan
    0xFF800000, // red
    0xFF800080, // magenta
    0xFF808000, // brown
    0xFFC0C0C0, // light grey
    0xFF808080, // dark grey
    0xFF0000FF, // light blue
    0xFF00FF00, // light green
    0xFF00FFFF, // light cyan
    0xFFFF0000, // light red
    0xFFFF00FF, // light magenta
    0xFFFFFF00, // yellow
    0xFFFFFFFF, // bright white
};

// Palette colour n; a number outside 0..15 takes the nearest entry.
std::uint32_t paletteColour(int n);

// Colours as the form programs write them, &H00BBGGRR: red in the low byte, as the
// layout's texts hold them (&H00C0FFFF is red 255, green 255, blue 192).
using Colour = std::uint32_t;

// Each component is clamped to 0..255.
constexpr Colour rgb(int red, int green, int blue)
{
    const auto byte = [](int v) { return static_cast<Colour>(std::clamp(v, 0, 255)); };
    return byte(red) | byte(green) << 8 | byte(blue) << 16;
}

// A colour as an opaque pixel (0xAARRGGBB), and a pixel's colour without its alpha.
constexpr std::uint32_t toPixel(Colour colour)
{
    return 0xFF000000 | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

constexpr Colour fromPixel(std::uint32_t pixel)
{
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}

// A colour text such as "&H00C0FFFF" read as a number is written: its low 24 bits; 0 for
// a text whose number lies outside 32 bits.
Colour colourFromText(std::u16string_view text);

} // namespace core

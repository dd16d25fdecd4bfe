#pragma once

#include <array>
#include <cstdint>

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

} // namespace core

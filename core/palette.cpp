#include "palette.h"

#include <algorithm>

namespace core {

std::uint32_t paletteColour(int n)
{
    return Palette[static_cast<std::size_t>(std::clamp(n, 0, 15))];
}

} // namespace core

/*
 * Looks up palette pixels by clamped index and reduces number texts to 24-bit colours.
 */
#include "palette.h"

#include "convert.h"

#include <algorithm>

namespace core {

std::uint32_t paletteColour(int n)
{
    return Palette[static_cast<std::size_t>(std::clamp(n, 0, 15))];
}

Colour colourFromText(std::u16string_view text)
{
    const double value = textToNumber(text);
    // Negated so that a NaN would also give 0.
    if (!(value >= -2147483648.0 && value <= 4294967295.0))
        return 0;
    // Through long long a negative wraps: -1 gives 0xFFFFFF.
    return static_cast<Colour>(static_cast<long long>(value)) & 0xFFFFFF;
}

} // namespace core

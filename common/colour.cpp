#include "colour.h"

#include "convert.h"
#include "runtime.h"

#include <algorithm>
#include <array>

namespace forms {

Colour QBColor(int n)
{
    static constexpr std::array<Colour, 16> palette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (n < 0 || n > 15)
        raiseError(InvalidCall);
    return palette[static_cast<std::size_t>(n)];
}

Colour RGB(int red, int green, int blue)
{
    const auto byte = [](int v) { return static_cast<Colour>(std::clamp(v, 0, 255)); };
    return byte(red) | byte(green) << 8 | byte(blue) << 16;
}

Colour colourFromText(const QString& text)
{
    const double value = textToNumber(text);
    if (!(value >= -2147483648.0 && value <= 4294967295.0))
        return 0;
    return static_cast<Colour>(static_cast<long long>(value)) & 0xFFFFFF;
}

QColor toQColor(Colour colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour fromQColor(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

} // namespace forms

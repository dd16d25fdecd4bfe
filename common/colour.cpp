/*
 * Converts colours between numbers, text and QColor, keeping red in the low byte: 0xC0FFFF becomes
 * red 255, green 255, blue 192.
 */
#include "colour.h"

#include "convert.h"
#include "runtime.h"

#include <algorithm>
#include <array>

namespace forms {

Colour QBColor(int n)
{
    static constexpr std::array<Colour, 16> palette = {RGB(0, 0, 0), RGB(0, 0, 128), RGB(0, 128, 0), RGB(0, 128, 128),
        RGB(128, 0, 0), RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 255),
        RGB(0, 255, 0), RGB(0, 255, 255), RGB(255, 0, 0), RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};
    if (n < 0 || n > 15)
        raiseError(InvalidCall);
    return palette[static_cast<std::size_t>(n)];
}

Colour colourFromText(const QString& text)
{
    const double value = textToNumber(text);
    // Written as a negated range test so that NaN fails it too and gives 0, black.
    if (!(value >= -2147483648.0 && value <= 4294967295.0))
        return 0;
    // Going through long long lets negative numbers wrap: -1 becomes 0xFFFFFF, white.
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

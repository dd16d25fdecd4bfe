#include "colour.h"

#include "qt_paint.h"
#include "runtime.h"

namespace forms {

Colour QBColor(int n)
{
    if (n < 0 || n > 15)
        raiseError(InvalidCall);
    return core::fromPixel(core::Palette[static_cast<std::size_t>(n)]);
}

Colour colourFromText(const std::u16string& text)
{
    return core::colourFromText(text);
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

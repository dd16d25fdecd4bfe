/*
 * Range-checks a palette index before it reaches the array; colour texts pass straight on to core.
 */
#include "colour.h"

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

} // namespace forms

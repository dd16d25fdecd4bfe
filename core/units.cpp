/*
 * Turns lengths into whole pixels, clamping before rounding so that lround's result fits an int.
 */
#include "units.h"

#include <algorithm>
#include <cmath>

namespace core {

int toWholePixels(double pixels)
{
    if (std::isnan(pixels))
        return 0;
    return static_cast<int>(std::lround(std::clamp(pixels, -double(MaxWholePixels), double(MaxWholePixels))));
}

int twipsToWholePixels(double twips, double zoom)
{
    // Zoom comes before rounding: 100 twips at 1.5 give 10.
    return toWholePixels(twipsToPixels(twips) * zoom);
}

} // namespace core

#pragma once

#include "program_texts.h"
#include "rate_window_probe.h"

#include <algorithm>
#include <vector>

namespace text_glyphs {

// Every label of ratetri's window.
inline std::vector<NamedLabel> labelsOf(ratetri::RateWindowProbe& window)
{
    return {{"Label1", window.Label1}, {"Label2", window.Label2}, {"Label3", window.Label3}};
}

// The sizes the plane prints in at the layout's width, in points: the axis numbers and
// the changes, and the rate. They follow the window's width, in whole points.
inline constexpr double PlanePrintPoints[] = {20, 25};

// Every size the plane prints in at a width from the smallest window up to the window's
// width now, its first: the page zooms the window to fit rather than widening it, and a
// resize to anything narrower meets a size of these.
inline std::vector<double> planePrintSizes(const ratetri::RateWindowProbe& window)
{
    double largest = 0;
    for (const double points : PlanePrintPoints)
        largest = std::max(largest, window.layoutFontSize(points));
    std::vector<double> sizes;
    for (double points = 0; points <= largest; ++points)
        sizes.push_back(points);
    return sizes;
}

} // namespace text_glyphs

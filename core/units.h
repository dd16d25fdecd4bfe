#pragma once

namespace core {

// The one mapping between the units of the form programs: twips (1/1440 inch) of the
// layout, logical pixels at 96 dpi, the points of font sizes, and device pixels, which
// are logical pixels times the screen's ratio (and a window's zoom). Lengths map without
// rounding; where a whole number of pixels is needed, toWholePixels rounds it, in one way
// everywhere.
constexpr double TwipsPerPixel = 15;

constexpr double twipsToPixels(double twips)
{
    return twips / TwipsPerPixel;
}

constexpr double pixelsToTwips(double pixels)
{
    return pixels * TwipsPerPixel;
}

// Font sizes are points at 96 dpi: 96 pixels an inch of 72 points.
constexpr double pointsToPixels(double points)
{
    return points * 96.0 / 72.0;
}

// Beyond this a length is far past any screen; it stops here, so that sums of a few
// lengths still fit an int.
constexpr int MaxWholePixels = 1 << 24;

// The nearest whole number of pixels, halves away from zero (2.5 -> 3, -2.5 -> -3),
// within +/- MaxWholePixels; 0 for a value that is not a number.
int toWholePixels(double pixels);

// A length in twips as whole pixels at a zoom (1 = 100 %).
int twipsToWholePixels(double twips, double zoom = 1);

} // namespace core

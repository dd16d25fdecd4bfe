#pragma once

#include "colour.h"
#include "image.h"

namespace forms {

class Surface;

// The device context of a surface: its current image (the persistent one while
// AutoRedraw is on, else the transient one) with the surface's fill settings.
struct HDC {
    Surface* surface = nullptr;
};

enum FloodFillType : int {
    FloodFillBorder = 0, // fill up to pixels of the given colour
    FloodFillSurface = 1, // fill the area that has the given colour
};

// Fills the 4-connected area around (x, y) (pixels) of the context's image with the
// surface's FillColor; nothing when its FillStyle is transparent, when the seed lies
// outside the image or on a border pixel. Returns whether anything was painted.
bool ExtFloodFill(HDC dc, int x, int y, Colour colour, int fillType);

// core's fill on an image's pixels, with the layer's fill type: the seed and the result
// in device pixels. Returns the number of pixels painted; `bounds`, when given, receives
// their bounding rectangle (empty when none).
long long floodFill(const core::Image& image, core::PixelFormat format, int x, int y, Colour colour, int fillType,
    Colour fillColour, core::Rect* bounds = nullptr);

} // namespace forms

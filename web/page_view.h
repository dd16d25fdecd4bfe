#pragma once

#include "image.h"
#include "raster.h"
#include "zoom.h"

#include <cstdint>
#include <span>
#include <vector>

namespace web {

// Below this a page shows its content no smaller, even where it does not fit (a phone).
constexpr double SmallestPageZoom = 0.25;

// A page's zoom for its content of `content` pixels in an area of `area` CSS pixels: the
// largest of the desktop's zoom steps at which the content fits, as the desktop's
// projector fit; where not even 100 % fits, the factor that fits, down to
// SmallestPageZoom.
double pageZoom(core::Size content, core::Size area);

// The scale a page draws its picture at when it is wanted at `wanted` device pixels a
// form pixel (its zoom times the screen's pixel ratio), where the text can be drawn only
// at the `covered` scales: the largest of them at or below the wanted one, else the
// smallest of them. The page shows that picture at the wanted size, so the browser scales
// it by the small rest only, and its pixels stay sharp. With nothing covered, the wanted
// scale itself.
double drawnScale(double wanted, std::span<const double> covered);

// The pixels of `rect` of `image` (clipped to it) as a canvas's ImageData takes them:
// R, G, B, A bytes, row by row, into `rgba` (resized to fit). Returns the clipped
// rectangle; an empty one when nothing of `rect` lies in the image.
core::Rect toCanvasBytes(const core::Image& image, const core::Rect& rect, std::vector<std::uint32_t>& rgba);

} // namespace web

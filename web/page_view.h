#pragma once

#include "image.h"
#include "raster.h"
#include "zoom.h"

#include <cstdint>
#include <vector>

namespace web {

// Below this a page shows its content no smaller, even where it does not fit (a phone).
constexpr double SmallestPageZoom = 0.25;

// A page's zoom for its content of `content` pixels in an area of `area` CSS pixels: the
// largest of the desktop's zoom steps at which the content fits, as the desktop's
// projector fit; where not even 100 % fits, the factor that fits, down to
// SmallestPageZoom.
double pageZoom(core::Size content, core::Size area);

// The pixels of `rect` of `image` (clipped to it) as a canvas's ImageData takes them:
// R, G, B, A bytes, row by row, into `rgba` (resized to fit). Returns the clipped
// rectangle; an empty one when nothing of `rect` lies in the image.
core::Rect toCanvasBytes(const core::Image& image, const core::Rect& rect, std::vector<std::uint32_t>& rgba);

} // namespace web

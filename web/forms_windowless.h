#pragma once

// The windowless controls as the page paints them over their container's surface: by
// core, from the state the program set, in the desktop painter's pixels. Each paints into
// an image of device pixels at `scale` device pixels per logical pixel (the window's zoom
// times the screen's pixel ratio), the container's logical origin at the image's corner,
// only within `clip` (device pixels).

#include "forms.h"
#include "image.h"
#include "text_glyphs.h"

namespace web {

// A caption in a font the sets lack, or at a scale they were not made for, shows its
// background box alone.
void paintLabel(const core::Image& image, const core::Rect& clip, double scale, const forms::Label& label,
    const text_glyphs::FaceSet& glyphs);
// A line's dot (both ends at one place) is round at the screen's pixel ratio `dpr` and
// magnified by the zoom, as on the desktop.
void paintLine(
    const core::Image& image, const core::Rect& clip, double scale, double dpr, const forms::LineControl& line);
void paintShape(const core::Image& image, const core::Rect& clip, double scale, const forms::Shape& shape);

} // namespace web

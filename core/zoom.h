#pragma once

#include "geometry.h"

namespace core {

// The classroom zoom of a window: 100 % to 300 % in steps of 25 % (Ctrl and +, Ctrl and -,
// Ctrl and 0). Projector mode may use any factor.
constexpr double MinZoom = 1;
constexpr double MaxZoom = 3;
constexpr double ZoomStep = 0.25;

// The nearest step to a zoom, within MinZoom and MaxZoom.
double nearestStep(double zoom);

// A size at a zoom (or a screen's pixel ratio), each side rounded to whole pixels.
Size zoomedSize(SizeF size, double zoom);

// The largest step at which a window fits an area: its client at `client` logical
// pixels times the zoom, plus `frame` (the window manager's decoration) that does not
// grow with it. MinZoom when not even that fits.
double largestStepThatFits(Size client, Size frame, Size available);

// The largest factor, of any size, at which `content` fits `area`; 0 for an empty one.
double fitZoom(SizeF content, SizeF area);

// Where `content` shown at `zoom` stands centred in `area`, in whole pixels of the area.
Rect centredRect(SizeF content, double zoom, Size area);

} // namespace core

#pragma once

#include "image.h"
#include "zoom.h"

#include <QRect>
#include <QSize>

namespace classroom {

// The classroom zoom of a window, core's steps: 100 % to 300 % in steps of 25 % (Ctrl and
// +, Ctrl and -, Ctrl and 0). Projector mode may use any factor.
constexpr double MinZoom = core::MinZoom;
constexpr double MaxZoom = core::MaxZoom;
constexpr double ZoomStep = core::ZoomStep;

// The longest side of an image a window of the suite holds, in device pixels (core's).
constexpr int MaxImageSide = core::MaxImageSide;

// The largest size a window of the suite takes, in logical pixels: the desktop of its
// largest screen, at least 4096 x 4096 so that a zoomed window always fits, and never
// more than MaxImageSide device pixels each way on the sharpest screen, which also
// bounds Qt's buffer for the window.
QSize largestWindowSize();

// The nearest step to a zoom, within MinZoom and MaxZoom.
double nearestStep(double zoom);

// A size at a zoom (or a screen's pixel ratio), each side rounded to whole pixels.
QSize zoomedSize(QSizeF size, double zoom);

// The largest step at which a window fits an area: its client at `client` logical
// pixels times the zoom, plus `frame` (the window manager's decoration) that does not
// grow with it. MinZoom when not even that fits.
double largestStepThatFits(QSize client, QSize frame, QSize available);

// The largest factor, of any size, at which `content` fits `area`; 0 for an empty one.
double fitZoom(QSizeF content, QSizeF area);

// Where `content` shown at `zoom` stands centred in `area`, in whole pixels of the area.
QRect centredRect(QSizeF content, double zoom, QSize area);

// How far a window's frame must move to lie inside an area: not at all when it does, and
// to the area's top-left corner along a side where it is larger than the area.
QPoint moveInside(const QRect& frame, const QRect& area);

} // namespace classroom

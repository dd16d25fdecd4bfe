#pragma once

#include <QRect>
#include <QSize>

namespace classroom {

// The classroom zoom of a window: 100 % to 300 % in steps of 25 % (Ctrl and +, Ctrl and -,
// Ctrl and 0). Projector mode may use any factor.
constexpr double MinZoom = 1;
constexpr double MaxZoom = 3;
constexpr double ZoomStep = 0.25;

// The nearest step to a zoom, within MinZoom and MaxZoom.
double nearestStep(double zoom);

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

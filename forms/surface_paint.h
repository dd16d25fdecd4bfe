#pragma once

// How the desktop shows a surface: both layers painted into a QPainter.

class QPainter;
class QRegion;

namespace forms {

class Surface;

// Paints both layers of the surface into `painter` at the origin, within a region of
// logical pixels. It only reads: held drawings are drawn into the painter, never
// settled; an owner that wants them settled first calls Surface::settleFor before.
void paintSurface(QPainter& painter, const Surface& surface, const QRegion& region);

} // namespace forms

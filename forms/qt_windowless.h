#pragma once

// The desktop's painting of the windowless controls: Qt's painter draws them, and a
// drawing of whole device pixels is copied from its last paint while it stays alike.

#include "controls.h"

class QPainter;

namespace forms::qt {

// Paints the control through the painter's transform from its container's logical
// pixels; the painter's state is as it was afterwards.
void paintWindowless(QPainter& painter, const WindowlessControl& control);

} // namespace forms::qt

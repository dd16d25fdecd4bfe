#pragma once

// The forms layer's web host: the host parts of a form, its picture boxes and its
// windowed controls over the page's bridge (forms_bridge.h). The form is the page's
// canvas, composed by FormCompositor; the windowed controls are the page's elements at
// their places on the form. What the user does comes back as the bridge's events, each
// handed to its object inside the layer's dispatch, as the desktop host does.

#include "form_compositor.h"
#include "forms_bridge.h"
#include "text_glyphs.h"

namespace web {

// The glyph sets of the program the page runs, given by the page's build.
const text_glyphs::FaceSet& programGlyphs();

} // namespace web

// The golden scenes once more, every surface drawing its text and lines as the page does.

#include "page_drawing.h"

namespace {

const test_support::PageDrawing pageDrawing(text_glyphs::Ratetri);

} // namespace

// The glyph sets of the program a page runs: its build names them (SUITE_PAGE_GLYPHS,
// the set's name in text_glyphs.h).

#include "forms_host.h"

const text_glyphs::FaceSet& web::programGlyphs()
{
    return text_glyphs::SUITE_PAGE_GLYPHS;
}

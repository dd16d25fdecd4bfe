#include "text_glyphs.h"

namespace text_glyphs {

const core::GlyphFont* FaceSet::find(std::u16string_view name, double points, bool bold, double scale) const
{
    for (int i = 0; i < count; ++i) {
        const Face& face = faces[i];
        if (face.name == name && face.points == points && face.bold == bold && face.font.scale == scale)
            return &face.font;
    }
    return nullptr;
}

} // namespace text_glyphs

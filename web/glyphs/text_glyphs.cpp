/*
 * Looks up prebuilt glyph sets and caption stamps by linear search, first match winning, and
 * returns pointers into the set's own arrays, or null.
 */
#include "text_glyphs.h"

namespace text_glyphs {

const core::GlyphFont* FaceSet::find(std::u16string_view name, double points, bool bold, double scale) const
{
    for (int i = 0; i < count; ++i) {
        const Face& face = faces[i];
        // Doubles compare exactly, with no nearest match: a set made at 1.25 is not found for 1.3.
        if (face.name == name && face.points == points && face.bold == bold && face.font.scale == scale)
            return &face.font;
    }
    return nullptr;
}

const CaptionStamp* FaceSet::findCaption(std::u16string_view name, double points, bool bold,
    std::u16string_view caption, const core::RectF& box, int alignment, double scale) const
{
    for (int i = 0; i < captionCount; ++i) {
        const CaptionStamp& c = captions[i];
        // Text compares by content, the box exactly: a label moved from left 10 to 10.5 gets null.
        if (c.name == name && c.points == points && c.bold == bold && c.caption == caption && c.box.left == box.left
            && c.box.top == box.top && c.box.width == box.width && c.box.height == box.height
            && c.alignment == alignment && c.scale == scale)
            return &c;
    }
    return nullptr;
}

} // namespace text_glyphs

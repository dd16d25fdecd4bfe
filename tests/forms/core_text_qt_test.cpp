// core's text from the glyph sets made at build time against the desktop's own text:
// Print through the surface, for every font of funcboard and ratetri, at every scale
// the sets were made for.

#include "core_text.h"
#include "qt_paint.h"
#include "surface_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace test_support;

TEST(CoreTextQt, SetsWereMadeForBothPrograms)
{
    EXPECT_GT(text_glyphs::Funcboard.count, 0);
    EXPECT_GT(text_glyphs::Ratetri.count, 0);
    for (const text_glyphs::Face* face : allFaces())
        EXPECT_TRUE(std::is_sorted(face->font.glyphs, face->font.glyphs + face->font.count,
            [](const core::Glyph& a, const core::Glyph& b) { return a.character < b.character; }))
            << nameOf(*face);
}

// Every program has texts of several scripts among those its sets can draw.
TEST(CoreTextQt, SetsCoverMixedTexts)
{
    for (const text_glyphs::FaceSet* set : {&text_glyphs::Funcboard, &text_glyphs::Ratetri}) {
        int covered = 0;
        for (int i = 0; i < set->count; ++i) {
            for (const char16_t* mixed : MixedTexts)
                covered += set->faces[i].font.covers(mixed);
        }
        EXPECT_GT(covered, 0);
    }
}

// Advance and ink as the surface measures them (a per-glyph sum of advances that is
// the desktop's shows that its shaping adds no kerning or ligature to these texts), and
// the metrics Print moves by., and the metrics Print moves by.
TEST(CoreTextQt, MeasuresAsTheSurface)
{
    for (const text_glyphs::Face* face : allFaces()) {
        forms::Surface surface({8, 8});
        surface.setFont(fontOf(*face));
        const QFontMetricsF metrics(forms::toQFont(fontOf(*face)));
        EXPECT_EQ(face->font.ascent / 64.0, metrics.ascent()) << nameOf(*face);
        EXPECT_EQ(face->font.height(), metrics.height()) << nameOf(*face);
        EXPECT_EQ(face->font.lineSpacing(), metrics.lineSpacing()) << nameOf(*face);
        for (const std::u16string& text : textsOf(face->font)) {
            const QString q = forms::toQString(text);
            EXPECT_EQ(core::textAdvance(face->font, text), surface.textAdvance(text))
                << nameOf(*face) << " " << q.toStdString();
            // A text of blanks sets no pixel (the surface reports one at the pen's end).
            if (text.find_first_not_of(u' ') == std::u16string::npos) {
                EXPECT_TRUE(core::textInk(face->font, text).isEmpty()) << nameOf(*face);
                continue;
            }
            const core::Rect ink = core::textInk(face->font, text);
            const QRect expected = forms::toQRect(surface.textInk(text));
            EXPECT_EQ(QRect(ink.left, ink.top, ink.width, ink.height), expected)
                << nameOf(*face) << " " << q.toStdString();
        }
    }
}

// Print's pixels at corners that fall at every place within a device pixel the zoom
// steps give.
TEST(CoreTextQt, DrawsThePixelsOfPrint)
{
    for (const text_glyphs::Face* face : allFaces()) {
        const core::GlyphFont& font = face->font;
        const forms::Font layoutFont = fontOf(*face);
        for (const std::u16string& text : textsOf(font)) {
            const QSize client(int(core::textAdvance(font, text)) + 3 * font.pixelSize + 8, 2 * font.pixelSize + 8);
            for (const QPoint corner : {QPoint(2, 1), QPoint(3, 2), QPoint(4, 3), QPoint(5, 4)}) {
                forms::Surface surface(forms::fromQSize(client), font.scale);
                surface.setScaleMode(forms::ScalePixels);
                surface.setAutoRedraw(true);
                surface.setBackColor(forms::RGB(255, 255, 255));
                surface.setForeColor(TextInkColour);
                surface.setFont(layoutFont);
                surface.setCurrentX(corner.x());
                surface.setCurrentY(corner.y());
                surface.Print(text);
                const QImage& desktop = test_support::qImage(surface.persistentImage());

                core::ImageBuffer buffer(desktop.width(), desktop.height(), TextGround);
                const double baseline = corner.y() + font.ascent / 64.0;
                core::drawText(buffer.view(), font, text, corner.x(), baseline, TextInk, core::boundsOf(buffer.view()));
                EXPECT_EQ(differences(desktop, buffer.view()), 0)
                    << nameOf(*face) << " \"" << forms::toQString(text).toStdString() << "\" at " << corner.x() << ","
                    << corner.y();
            }
        }
    }
}

} // namespace

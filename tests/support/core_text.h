#pragma once

// core's text from the page's glyph sets beside the desktop's own: the fonts of the sets,
// texts to try, and a label's caption painted by the desktop and drawn by core.

#include "forms.h"
#include "program_texts.h"
#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "qt_windowless.h"
#include "text.h"
#include "text_glyphs.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace test_support {

inline constexpr std::uint32_t TextGround = 0xFFFFFFFFu;
inline constexpr std::uint32_t TextInk = 0xFF102030u;
inline constexpr forms::Colour TextInkColour = forms::RGB(0x10, 0x20, 0x30);

inline forms::Font fontOf(const text_glyphs::Face& face)
{
    return forms::Font{face.name, face.points, face.bold};
}

inline std::string nameOf(const text_glyphs::Face& face)
{
    return forms::toQString(fontOf(face).name).toStdString() + " " + std::to_string(face.points)
        + (face.bold ? " bold" : "") + " at " + std::to_string(face.font.scale);
}

inline std::vector<const text_glyphs::Face*> allFaces()
{
    std::vector<const text_glyphs::Face*> faces;
    for (const text_glyphs::FaceSet* set : {&text_glyphs::Funcboard, &text_glyphs::Ratetri}) {
        for (int i = 0; i < set->count; ++i)
            faces.push_back(&set->faces[i]);
    }
    return faces;
}

// Numbers as Print shows them, and the edges of their format.
inline const char16_t* const NumberTexts[] = {
    u" 1.5 ",
    u"-.25 ",
    u" 1E+20 ",
    u"-1.5E-07 ",
    u" 0 ",
    u"-10 ",
    u" 12345678 ",
    u" 9.99999 ",
    u"E+-.",
    u"  ",
    u"1",
};

// Texts that mix scripts, blanks and signs as the captions do: the desktop measures
// them run by run of one script.
inline const char16_t* const MixedTexts[] = {
    u"点Ｐが動いた距離χ",
    u"Selvan 学習ソフト",
    u"４.関数  (by Tovaki)",
    u"１０cm",
    u"χcm",
    u"変化の割合ver.Ronmel",
    u"y=   x",
    u"グラフを描く 2",
    u" -1.5E-07 ",
};

// The texts a set can draw: the numbers, the mixed texts, and every character it holds,
// a few at a time and each alone.
inline std::vector<std::u16string> textsOf(const core::GlyphFont& font)
{
    std::vector<std::u16string> texts;
    for (const char16_t* number : NumberTexts) {
        if (font.covers(number))
            texts.emplace_back(number);
    }
    for (const char16_t* mixed : MixedTexts) {
        if (font.covers(mixed))
            texts.emplace_back(mixed);
    }
    std::u16string run;
    for (int i = 0; i < font.count; ++i) {
        texts.emplace_back(1, font.glyphs[i].character);
        run += font.glyphs[i].character;
        if (run.size() == 7 || i + 1 == font.count) {
            texts.push_back(run);
            run.clear();
        }
    }
    return texts;
}

// The device pixels that differ between two pictures of the same size, as a count.
inline int differences(const QImage& desktop, const core::Image& core)
{
    int count = 0;
    for (int y = 0; y < desktop.height(); ++y) {
        for (int x = 0; x < desktop.width(); ++x) {
            if ((desktop.pixel(x, y) & 0xFFFFFF) != (core.pixel(x, y) & 0xFFFFFF))
                ++count;
        }
    }
    return count;
}

// A caption as its label paints it: on a transparent ground in the ink, through the
// scale, and as core draws it line by line where the desktop breaks it.
inline int inkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    return count;
}

// The lines the desktop breaks a text into at a width, as a label's painter does.
inline std::vector<core::TextLine> desktopLines(const forms::Font& font, const QString& text, double width)
{
    QTextLayout layout(text, forms::toQFont(font));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<core::TextLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back({std::size_t(line.textStart()), std::size_t(line.textLength())});
    }
    layout.endLayout();
    return lines;
}

struct PaintedLabel {
    QImage desktop;
    core::ImageBuffer core;
    bool covered = true;
};

inline PaintedLabel paintLabel(forms::Label& label, const text_glyphs::Face& face)
{
    const core::GlyphFont& font = face.font;
    label.setBackStyle(forms::BackTransparent);
    label.setForeColor(TextInkColour);
    const QRectF r = forms::toQRectF(label.pixelRect());
    // The label painted with its box at (8, 8) of a picture that holds its clip.
    const QPointF shift = QPointF(8, 8) - QPointF(std::round(r.x()), std::round(r.y()));
    const QSize logical(int(std::ceil(3 * r.width())) + 32, int(std::ceil(r.height())) + 24);
    const QSize device(int(std::ceil(logical.width() * font.scale)), int(std::ceil(logical.height() * font.scale)));
    const double boxWidth = r.width();
    const double margin = 8 + std::ceil(boxWidth);
    PaintedLabel painted;
    painted.desktop = QImage(device, QImage::Format_RGB32);
    painted.desktop.fill(Qt::white);
    {
        QPainter painter(&painted.desktop);
        painter.setTransform(QTransform::fromScale(font.scale, font.scale));
        painter.translate(shift + QPointF(margin - 8, 0));
        forms::qt::paintWindowless(painter, label);
    }
    painted.core.reset(device.width(), device.height(), TextGround);

    const std::u16string text = label.Caption();
    painted.covered = font.covers(text);
    const QFontMetricsF metrics(forms::toQFont(label.font()));
    const bool severalLines = r.height() >= 1.5 * metrics.lineSpacing();
    // The box's corner in the picture, and the clip of the label's paint: the box's rows,
    // three boxes wide.
    const double left = margin;
    const double top = 8;
    const core::Rect clip{int(std::floor((margin - boxWidth) * font.scale)), int(std::floor(top * font.scale)),
        int(std::ceil(3 * boxWidth * font.scale)),
        int(std::round((top + r.height()) * font.scale)) - int(std::floor(top * font.scale))};
    const std::vector<core::TextLine> lines
        = severalLines ? core::wrapText(font, text, boxWidth) : std::vector<core::TextLine>{{0, text.size()}};
    double y = top + font.ascent / 64.0;
    for (const core::TextLine& line : lines) {
        core::drawText(painted.core.view(), font, std::u16string_view(text).substr(line.start, line.length), left, y,
            TextInk, clip);
        y += font.captionLineStep();
    }
    return painted;
}

// A program's labels and Print surfaces against its glyph sets.
inline void expectCaptionsDrawn(const std::vector<text_glyphs::NamedLabel>& labels, const text_glyphs::FaceSet& set)
{
    for (const text_glyphs::NamedLabel& l : labels) {
        const forms::Font font = l.label->font();
        bool any = false;
        for (int i = 0; i < set.count; ++i) {
            const text_glyphs::Face& face = set.faces[i];
            if (!(fontOf(face).name == font.name && face.points == font.size && face.bold == font.bold))
                continue;
            any = true;
            PaintedLabel painted = paintLabel(*l.label, face);
            EXPECT_TRUE(painted.covered) << l.name << " " << nameOf(face);
            EXPECT_GT(inkPixels(painted.desktop), 0) << l.name << " " << nameOf(face);
            EXPECT_EQ(differences(painted.desktop, painted.core.view()), 0)
                << l.name << " \"" << forms::toQString(l.label->Caption()).toStdString() << "\" " << nameOf(face);
        }
        EXPECT_TRUE(any) << l.name << ": no glyph set for its font";
    }
}

// Every caption broken at every width up to its own as the desktop breaks it.
inline void expectCaptionsWrapped(const std::vector<text_glyphs::NamedLabel>& labels, const text_glyphs::FaceSet& set)
{
    for (const text_glyphs::NamedLabel& l : labels) {
        const forms::Font font = l.label->font();
        const core::GlyphFont* glyphs = set.find(font.name, font.size, font.bold, 1);
        ASSERT_NE(glyphs, nullptr) << l.name;
        const std::u16string text = l.label->Caption();
        const QString caption = forms::toQString(text);
        const double advance = core::textAdvance(*glyphs, text);
        for (double width = 0.5; width < advance + 4; width += 0.75) {
            EXPECT_EQ(core::wrapText(*glyphs, text, width), desktopLines(font, caption, width))
                << l.name << " \"" << caption.toStdString() << "\" at " << width;
        }
    }
}

// A Print surface's font has its set at a scale of one and at every scale the sets
// cover, with the characters of numbers.
inline void expectPrintFont(const char* name, const forms::Surface& surface, const text_glyphs::FaceSet& set)
{
    const forms::Font& font = surface.font();
    const core::GlyphFont* glyphs = set.find(font.name, font.size, font.bold, 1);
    ASSERT_NE(glyphs, nullptr) << name;
    for (const double scale : set.coveredScales()) {
        const core::GlyphFont* scaled = set.find(font.name, font.size, font.bold, scale);
        ASSERT_NE(scaled, nullptr) << name << " at " << scale;
        EXPECT_TRUE(scaled->covers(forms::fromQString(text_glyphs::NumberCharacters))) << name << " at " << scale;
    }
}

// The page draws only at the scales the sets cover, the full size the smallest of them:
// each font has its set at each of them with the same characters, or, where the desktop
// fills its glyphs as outlines, each label in it has the stamp of its caption there; and
// nothing lies at a scale the page never draws at.
inline void expectEveryFontAtEveryCoveredScale(
    const std::vector<text_glyphs::NamedLabel>& labels, const text_glyphs::FaceSet& set)
{
    const std::span<const double> scales = set.coveredScales();
    ASSERT_FALSE(scales.empty());
    EXPECT_EQ(scales.front(), 1);
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end()));
    const auto covered
        = [&scales](double scale) { return std::find(scales.begin(), scales.end(), scale) != scales.end(); };
    for (int i = 0; i < set.count; ++i)
        EXPECT_TRUE(covered(set.faces[i].font.scale)) << nameOf(set.faces[i]);
    for (int i = 0; i < set.captionCount; ++i)
        EXPECT_TRUE(covered(set.captions[i].scale)) << "a caption stamp at " << set.captions[i].scale;
    for (int i = 0; i < set.count; ++i) {
        const text_glyphs::Face& face = set.faces[i];
        if (face.font.scale != 1)
            continue;
        for (const double scale : scales) {
            const core::GlyphFont* scaled = set.find(face.name, face.points, face.bold, scale);
            if (scaled) {
                EXPECT_EQ(scaled->count, face.font.count) << nameOf(face) << " at " << scale;
                continue;
            }
            bool inLabels = false;
            for (const text_glyphs::NamedLabel& l : labels) {
                const forms::Font& font = l.label->font();
                if (!(fontOf(face).name == font.name && face.points == font.size && face.bold == font.bold))
                    continue;
                inLabels = true;
                EXPECT_NE(set.findCaption(font.name, font.size, font.bold, l.label->Caption(), l.label->pixelRect(),
                              l.label->Alignment(), scale),
                    nullptr)
                    << l.name << " at " << scale;
            }
            EXPECT_TRUE(inLabels) << nameOf(face) << " has neither a set nor caption stamps at " << scale;
        }
    }
}

} // namespace test_support

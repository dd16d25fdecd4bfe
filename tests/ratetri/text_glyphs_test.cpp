// ratetri's captions and printed numbers in the page's glyph sets, drawn by core in the
// desktop's pixels.

#include "core_text.h"
#include "qt_widgets.h"
#include "ratetri_labels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace test_support;

class RateText : public testing::Test {
protected:
    RateText()
    {
        window.form().showForm();
        labels = text_glyphs::labelsOf(window);
    }

    ratetri::RateWindowProbe window;
    std::vector<text_glyphs::NamedLabel> labels;
};

TEST_F(RateText, EveryCaptionIsDrawnAsItsLabelPaintsIt)
{
    expectCaptionsDrawn(labels, text_glyphs::Ratetri);
}

TEST_F(RateText, EveryCaptionBreaksAsTheDesktopBreaksIt)
{
    expectCaptionsWrapped(labels, text_glyphs::Ratetri);
}

TEST_F(RateText, ThePlanePrintsInAFontOfTheSets)
{
    expectPrintFont("plane", window.Form1.surface(), text_glyphs::Ratetri);
}

TEST_F(RateText, EveryFontHasItsSetAtEveryScaleThePageDrawsAt)
{
    expectEveryFontAtEveryCoveredScale(labels, text_glyphs::Ratetri);
}

// The plane's sizes follow the window's width: at every width from the smallest window
// to the first, its numbers and its rate print in fonts of the sets.
struct PlaneWidthCase {
    const char* name;
    QSize client;
};

class PlaneWidth : public RateText, public testing::WithParamInterface<PlaneWidthCase> {};

TEST_P(PlaneWidth, PrintsInFontsOfTheSets)
{
    forms::qt::widget(window.Form1).resize(GetParam().client);
    forms::processPendingEvents();
    ASSERT_EQ(forms::qt::widget(window.Form1).size(), GetParam().client);
    for (const double points : text_glyphs::PlanePrintPoints) {
        forms::Font font = window.Form1.surface().font();
        font.size = window.layoutFontSize(points);
        for (const double scale : text_glyphs::Ratetri.coveredScales()) {
            const core::GlyphFont* glyphs = text_glyphs::Ratetri.find(font.name, font.size, font.bold, scale);
            ASSERT_NE(glyphs, nullptr) << font.size << " pt at " << scale;
            EXPECT_TRUE(glyphs->covers(forms::fromQString(text_glyphs::NumberCharacters))) << font.size << " pt";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, PlaneWidth,
    testing::Values(PlaneWidthCase{"OnePixel", {1, 1}}, PlaneWidthCase{"ThinnerThanANumber", {12, 300}},
        PlaneWidthCase{"AThird", {250, 571}}, PlaneWidthCase{"TheGoldenResize", {560, 640}},
        PlaneWidthCase{"OnePixelBelowTheFirst", {749, 571}}, PlaneWidthCase{"TheFirst", {750, 571}}),
    [](const testing::TestParamInfo<PlaneWidthCase>& info) { return std::string(info.param.name); });

} // namespace

// ratetri's captions and printed numbers in the page's glyph sets, drawn by core in the
// desktop's pixels.

#include "core_text.h"
#include "ratetri_labels.h"

#include <gtest/gtest.h>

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
    expectEveryFontAtEveryCoveredScale(text_glyphs::Ratetri);
}

} // namespace

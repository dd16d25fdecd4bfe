// funcboard's captions and printed numbers in the page's glyph sets, drawn by core in
// the desktop's pixels.

#include "core_text.h"
#include "funcboard_labels.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

// Builds and shows a new window for each test and collects its labels once, so the test bodies
// only pass them to the shared checks.
class BoardText : public testing::Test {
protected:
    BoardText()
    {
        board.form().showForm();
        labels = text_glyphs::labelsOf(board);
    }

    // Declared before the labels, so it is constructed first and destroyed after the list taken
    // from it.
    funcboard::BoardProbe board;
    std::vector<text_glyphs::NamedLabel> labels;
};

TEST_F(BoardText, EveryCaptionIsDrawnAsItsLabelPaintsIt)
{
    expectCaptionsDrawn(labels, text_glyphs::Funcboard);
}

TEST_F(BoardText, EveryCaptionBreaksAsTheDesktopBreaksIt)
{
    expectCaptionsWrapped(labels, text_glyphs::Funcboard);
}

// Takes the fonts from the two panels' surfaces as they stand after start-up, since printed
// numbers belong to no label.
TEST_F(BoardText, TheTableAndTheGraphPrintInFontsOfTheSets)
{
    expectPrintFont("hyo", board.hyo->surface(), text_glyphs::Funcboard);
    expectPrintFont("gamen", board.gamen->surface(), text_glyphs::Funcboard);
}

TEST_F(BoardText, EveryFontHasItsSetAtEveryScaleThePageDrawsAt)
{
    expectEveryFontAtEveryCoveredScale(labels, text_glyphs::Funcboard);
}

} // namespace

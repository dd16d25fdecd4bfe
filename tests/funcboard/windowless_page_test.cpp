// The blackboard's labels, lines and figure as the page paints them, against the desktop's
// own painting of each, at the zooms and pixel ratios of the rows.

#include "funcboard_labels.h"
#include "windowless_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test_support;

// Pairs the board's labels, lines and shape with the web function that paints each, then compares
// that painting with the desktop's, pixel by pixel. The fixture shows a board, controls() builds
// the list from it, and the test takes the board through its states in order, passing each listed
// control to paintBoth at the places in PagePlaces. The entries point into the fixture's board and
// do not own what they point to.
struct NamedControl {
    std::string name;
    const forms::WindowlessControl* control = nullptr;
    PagePaint paint;
};

class BoardWindowless : public testing::Test {
protected:
    BoardWindowless() { board.form().showForm(); }

    // The paint functions share one signature, so the test need not know the kind of control.
    // Labels and the shape ignore the last argument, the pixel ratio; lines pass it on.
    std::vector<NamedControl> controls()
    {
        std::vector<NamedControl> all;
        for (const text_glyphs::NamedLabel& l : text_glyphs::labelsOf(board)) {
            // The pointer is copied out of the loop variable, so the lambda stays valid after the
            // loop moves on.
            const forms::Label* label = l.label;
            all.push_back(
                {l.name, label, [label](const core::Image& image, const core::Rect& clip, double scale, double) {
                     web::paintLabel(image, clip, scale, *label, text_glyphs::Funcboard);
                 }});
        }
        // The lambda keeps a reference to the line, so addLine must be given a control that
        // belongs to the board and outlives the list, not a temporary.
        const auto addLine = [&all](const std::string& name, const forms::LineControl& line) {
            all.push_back(
                {name, &line, [&line](const core::Image& image, const core::Rect& clip, double scale, double dpr) {
                     web::paintLine(image, clip, scale, dpr, line);
                 }});
        };
        addLine("Line1", *board.Line1);
        addLine("Line2", *board.Line2);
        addLine("Line3", *board.Line3);
        addLine("Line4", *board.Line4);
        const std::pair<const char*, forms::ControlArray<forms::LineControl>*> arrays[] = {
            {"Line5", &board.Line5},
            {"Line6", &board.Line6},
            {"Line7", &board.Line7},
            {"Line8", &board.Line8},
            {"Line9", &board.Line9},
        };
        for (const auto& [name, array] : arrays) {
            // Indices run from 0 to count() - 1, and the name carries the index, as in "Line5(0)",
            // so a failure tells which element differs.
            for (int i = 0; i < array->count(); ++i)
                addLine(std::string(name) + "(" + std::to_string(i) + ")", (*array)(i));
        }
        const forms::Shape& shape = *board.Shape1;
        all.push_back(
            {"Shape1", &shape, [&shape](const core::Image& image, const core::Rect& clip, double scale, double) {
                 web::paintShape(image, clip, scale, shape);
             }});
        return all;
    }

    funcboard::BoardProbe board;
};

// The window's states whose controls the rows paint: at the start, and with a full card
// (square, triangle, rectangle 2 x 6) run some steps with both panels shown, so that the
// table's and the graph's lines and labels have moved.
struct BoardState {
    const char* name;
    std::function<void(funcboard::BoardProbe&)> reach;
};

// The order matters: the test does not reset the board between states, so "start", which changes
// nothing, has to come first.
const BoardState BoardStates[] = {
    {"start", [](funcboard::BoardProbe&) {}},
    {"panels after 7 steps",
        [](funcboard::BoardProbe& board) {
            // The bands are written directly, without mouse drags, and before Command2_Click and
            // the steps, so that these run with the full card.
            board.Band(0) = 1;
            board.Band(1) = 4;
            board.Band(2) = 5;
            board.Band(3) = 6;
            board.Band(4) = 3;
            board.Check3->setValue(1);
            board.Check2->setValue(1);
            board.Command2_Click();
            for (int i = 0; i < 7; ++i)
                board.susumu_Click();
        }},
};

TEST_F(BoardWindowless, EveryControlPaintsTheDesktopsPixels)
{
    int painted = 0;
    for (const BoardState& state : BoardStates) {
        state.reach(board);
        for (const NamedControl& c : controls()) {
            for (const PagePlace& place : PagePlaces) {
                const WindowlessPictures pictures = paintBoth(*c.control, place, c.paint);
                // The comparison adds 1 for a picture in which the desktop painted something. Two
                // blank pictures also have no differing pixels, and the final check on this count
                // catches a run in which nothing was drawn at all.
                painted += paintedPixels(pictures.desktop) > 0;
                EXPECT_EQ(differingPixels(pictures), 0) << c.name << " at " << place.name << ", " << state.name;
            }
        }
    }
    EXPECT_GT(painted, 0);
}

} // namespace

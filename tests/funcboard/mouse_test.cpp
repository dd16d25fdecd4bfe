// Dragging on the board: the hit areas with their exclusive bounds, the held outline
// following the mouse, the drop and take-off rules keeping whole pieces on the card,
// and the restart and repaint after every release above the envelope's bottom.

#include "qt_widgets.h"
#include "window_fixture.h"

#include <QRectF>
#include <QTest>

#include <array>
#include <cmath>
#include <vector>

using namespace funcboard;

namespace {

const forms::Colour BoardGreen = forms::RGB(0, 128, 0);
const forms::Colour InsideGrey = forms::QBColor(7);

// Takes the four edges rather than a width and height, so that expected values read like the
// coordinates on the board: box(300, 85, 340, 125) is 40 wide and 40 high.
QRectF box(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF outlineBounds(const forms::ControlArray<forms::LineControl>& lines)
{
    // The bounds start inside out, so the first line sets all four. Both ends of each line are
    // looked at because a line may run in either direction. Only the extent is found, not the
    // shape.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < lines.count(); ++i) {
        const forms::LineControl& line = lines(i);
        left = std::min({left, line.X1(), line.X2()});
        right = std::max({right, line.X1(), line.X2()});
        top = std::min({top, line.Y1(), line.Y2()});
        bottom = std::max({bottom, line.Y1(), line.Y2()});
    }
    return box(left, top, right, bottom);
}

class MouseTest : public BoardTest {
protected:
    // The home places of the square, the rectangles 2 x 4 and 2 x 6, and the triangle. All stand
    // on y = 125, and a length of 2 takes 40 pixels, so the 2 x 4 rectangle is 40 by 80. Line9
    // belongs to the taller rectangle and Line8 to the triangle, so the array numbers don't follow
    // the order on the board.
    void expectPaletteAtHome()
    {
        EXPECT_EQ(outlineBounds(b().Line6), box(300, 85, 340, 125));
        EXPECT_EQ(outlineBounds(b().Line7), box(350, 45, 390, 125));
        EXPECT_EQ(outlineBounds(b().Line9), box(400, 5, 440, 125));
        EXPECT_EQ(outlineBounds(b().Line8), box(450, 5, 570, 125));
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(b().Label9(i).Visible()) << "caption " << i;
    }

    // The card as painted with its left edge at the opening: each occupied band shows
    // grey just above the base line, each empty one the board's green.
    void expectCardPainted(const Card& c)
    {
        for (int band = 0; band < 5; ++band) {
            // The middle of the band: bands are 40 pixels wide from x = 300, so band 0 is sampled
            // at 320 and band 4 at 480. This holds only while the card is at the start, hence
            // after a restart.
            const int x = 320 + 40 * band;
            const forms::Colour expected = c[static_cast<std::size_t>(band)] != 0 ? InsideGrey : BoardGreen;
            EXPECT_EQ(b().kokuban->surface().pixel(x, 295), expected) << "band " << band;
        }
    }
};

TEST_F(MouseTest, SquareFromThePaletteOntoBandZero)
{
    // Moves the card off the start first; otherwise the checks of PX and Text1 after the drop
    // would hold even without a restart.
    forward(3);
    b().kokuban_MouseDown(1, 0, 320, 100);
    EXPECT_EQ(b().DragPiece, 1);
    b().kokuban_MouseMove(1, 0, 320, 250);
    // The square is centred on the mouse: 320 ± 20 across and 250 ± 20 down.
    EXPECT_EQ(outlineBounds(b().Line6), box(300, 230, 340, 270));
    EXPECT_FALSE(b().Label9(0).Visible());
    EXPECT_FALSE(b().Label9(1).Visible());
    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE(b().Label9(i).Visible()) << "caption " << i;

    // x = 320 lies in band 0, which runs from 300 to 340, and y = 250 lies between the envelope's
    // top at 180 and the base line at 300, so this release is a drop.
    b().kokuban_MouseUp(1, 0, 320, 250);

    EXPECT_EQ(card(), (Card{1, 0, 0, 0, 0}));
    EXPECT_EQ(b().DragPiece, 0);
    EXPECT_EQ(b().PX, 300);
    EXPECT_EQ(b().Text1->Text(), u" 0.0");
    EXPECT_EQ(b().kokuban->surface().ForeColor(), forms::QBColor(14));
    expectCardPainted(card());
    // The square's outline on the image is drawn in the new drawing colour.
    EXPECT_EQ(b().kokuban->surface().pixel(320, 260), forms::QBColor(14));
    expectPaletteAtHome();
}

struct HoldCase {
    const char* name;
    Card card;
    double pressX, pressY, moveX, moveY;
    int lines; // 6, 7, 9 or 8: the control array of the outline that follows
    // The bounds expected of the held outline after the move.
    QRectF covers;
    // Each figure owns two neighbouring captions: 0 and 1 for the square, 2 and 3 for the 2 x 4
    // rectangle, 4 and 5 for the 2 x 6 one, 6 and 7 for the triangle.
    int firstHiddenCaption;
    // Lets GoogleTest show the case by its name in messages instead of dumping the bytes of the
    // struct.
    friend void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
};

class HoldTest : public MouseTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, OutlineFollowsTheMouseWithItsCaptionsHidden)
{
    const HoldCase& c = GetParam();
    setCard(c.card);
    b().kokuban_MouseDown(1, 0, c.pressX, c.pressY);
    b().kokuban_MouseMove(1, 0, c.moveX, c.moveY);
    const forms::ControlArray<forms::LineControl>& lines = c.lines == 6 ? b().Line6
        : c.lines == 7                                                  ? b().Line7
        : c.lines == 9                                                  ? b().Line9
                                                                        : b().Line8;
    EXPECT_EQ(outlineBounds(lines), c.covers);
    for (int i = 0; i < 8; ++i) {
        const bool hidden = i == c.firstHiddenCaption || i == c.firstHiddenCaption + 1;
        EXPECT_EQ(b().Label9(i).Visible(), !hidden) << "caption " << i;
    }
    // Only the held figure moves.
    if (c.lines != 8) {
        EXPECT_EQ(outlineBounds(b().Line8), box(450, 5, 570, 125));
    }
    if (c.lines != 6) {
        EXPECT_EQ(outlineBounds(b().Line6), box(300, 85, 340, 125));
    }
}

// The place depends on the mouse, not on where the figure was gripped: both triangle cases end at
// 400, 250 and give a left edge of 400 - 75 = 325 and a top of 250 - 75 = 175. Halves round to the
// even number, so 20.5, 101.5 becomes 20, 102 and the square covers 0 to 40 and 82 to 122. Far off
// the board, the whole outline is kept within the 16-bit range: its right edge stops at 32767 and
// its left edge 120 before it.
INSTANTIATE_TEST_SUITE_P(Pieces, HoldTest,
    ::testing::Values(HoldCase{"Square", {}, 320, 100, 320, 250, 6, box(300, 230, 340, 270), 0},
        HoldCase{"Rect4", {}, 370, 100, 200, 200, 7, box(180, 160, 220, 240), 2},
        HoldCase{"Rect6AboveItsFigure", {}, 420, 2, 100, 100, 9, box(80, 40, 120, 160), 4},
        HoldCase{"Triangle", {}, 500, 60, 400, 250, 8, box(325, 175, 445, 295), 6},
        HoldCase{"SquareFromTheCard", {0, 0, 1, 0, 0}, 400, 250, 100, 100, 6, box(80, 80, 120, 120), 0},
        HoldCase{"TriangleByItsThirdSlice", {0, 4, 5, 6, 0}, 450, 250, 400, 250, 8, box(325, 175, 445, 295), 6},
        HoldCase{"HalvesRoundToEven", {}, 320, 100, 20.5, 101.5, 6, box(0, 82, 40, 122), 0},
        HoldCase{"FarOffTheBoard", {}, 500, 60, 1e6, -1e6, 8, box(32647, -32768, 32767, -32648), 6}),
    [](const auto& info) { return std::string(info.param.name); });

// One press, move and release, with the card before and after it. Drops and TakeOffs share this
// type and the test body, because a release in either row ends in the same restart and repaint.
struct ReleaseCase {
    const char* name;
    Card before;
    double pressX, pressY, releaseX, releaseY;
    Card after;
    friend void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }
};

class ReleaseTest : public MouseTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, ChangesTheCardThenRestartsAndRepaints)
{
    const ReleaseCase& c = GetParam();
    setCard(c.before);
    // Five steps put PX and possibly GraphSum off their starting values, so that finding 300 and 0
    // below shows the restart. Refused drops are held to the same checks: the card stays as it
    // was, yet the run begins again.
    forward(5);
    b().kokuban_MouseDown(1, 0, c.pressX, c.pressY);
    b().kokuban_MouseMove(1, 0, c.releaseX, c.releaseY);
    b().kokuban_MouseUp(1, 0, c.releaseX, c.releaseY);

    EXPECT_EQ(card(), c.after);
    EXPECT_EQ(b().DragPiece, 0);
    EXPECT_EQ(b().PX, 300);
    EXPECT_EQ(b().GraphSum, 0);
    EXPECT_EQ(b().kokuban->surface().ForeColor(), forms::QBColor(14));
    expectCardPainted(c.after);
    expectPaletteAtHome();
}

// The band under the mouse must be empty, and a triangle needs a band on either side of it. At x =
// 400 that is band 2, so slices 4, 5, 6 go to bands 1 to 3; bands 0 and 4 are refused. A neighbour
// is overwritten, and if it is a slice its whole triangle goes: with 4, 5, 6 in bands 0 to 2, a
// drop on band 3 replaces the 6 and clears the 4 and 5. Otherwise a piece dragged from the card
// stays where it was too. The point 499, 181 is just inside the exclusive bounds.
INSTANTIATE_TEST_SUITE_P(Drops, ReleaseTest,
    ::testing::Values(ReleaseCase{"TriangleCentredOnBandTwo", {}, 500, 60, 400, 250, {0, 4, 5, 6, 0}},
        ReleaseCase{"TriangleRefusedOnBandZero", {}, 500, 60, 320, 250, {}},
        ReleaseCase{"TriangleRefusedOnBandFour", {}, 500, 60, 480, 250, {}},
        ReleaseCase{"TriangleOverwritesASquare", {0, 1, 0, 0, 0}, 500, 60, 400, 250, {0, 4, 5, 6, 0}},
        ReleaseCase{"TriangleTakesTheWholeOverlappedTriangle", {4, 5, 6, 0, 0}, 500, 60, 440, 250, {0, 0, 4, 5, 6}},
        ReleaseCase{"TriangleLiftedBySliceMovesWhole", {4, 5, 6, 0, 0}, 400, 250, 440, 250, {0, 0, 4, 5, 6}},
        ReleaseCase{"SliceNeverStandsAlone", {4, 5, 6, 0, 0}, 360, 250, 480, 250, {4, 5, 6, 0, 0}},
        ReleaseCase{"TriangleOntoOccupiedBandRefused", {0, 0, 3, 0, 0}, 500, 60, 400, 250, {0, 0, 3, 0, 0}},
        ReleaseCase{"Rect6OntoBandFour", {}, 420, 60, 499, 181, {0, 0, 0, 0, 3}},
        ReleaseCase{"SquareOntoOccupiedBandRefused", {0, 2, 0, 0, 0}, 320, 100, 360, 250, {0, 2, 0, 0, 0}},
        ReleaseCase{"SquareDraggedToAnotherBandStandsInBoth", {1, 0, 0, 0, 0}, 320, 250, 400, 250, {1, 0, 1, 0, 0}},
        ReleaseCase{"DropOnABandBoundaryChangesNothing", {}, 320, 100, 340, 250, {}},
        ReleaseCase{"DropBesideTheEnvelopeChangesNothing", {}, 320, 100, 520, 250, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Letting go above y = 180 takes off the piece that was lifted from the card, and a triangle goes
// whole whichever slice was gripped: pressing at x = 459 hits slice 5 in band 3, and bands 2 to 4
// are emptied. A piece from the palette released there takes nothing off.
INSTANTIATE_TEST_SUITE_P(TakeOffs, ReleaseTest,
    ::testing::Values(ReleaseCase{"Square", {0, 0, 1, 2, 0}, 400, 250, 400, 100, {0, 0, 0, 2, 0}},
        ReleaseCase{"TriangleByItsFirstSlice", {1, 4, 5, 6, 0}, 360, 250, 360, 100, {1, 0, 0, 0, 0}},
        ReleaseCase{"TriangleByItsSecondSlice", {0, 0, 4, 5, 6}, 459, 181, 200, 179, {}},
        ReleaseCase{"TriangleByItsThirdSlice", {4, 5, 6, 3, 0}, 380.5, 299, 0, 0, {0, 0, 0, 3, 0}},
        ReleaseCase{"PalettePieceLeavesTheCard", {2, 0, 4, 5, 6}, 500, 60, 500, 100, {2, 0, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// Drags one after another: what a drag held (a piece lifted off the card or one taken from
// the palette) is its own; a piece lifted and let go where nothing happens leaves nothing
// behind for the next drag to act on.
struct DragSequenceCase {
    const char* name;
    Card before;
    // Each entry is press x, press y, release x, release y, in the order in which the test unpacks
    // it.
    std::vector<std::array<double, 4>> drags;
    Card after;
    friend void PrintTo(const DragSequenceCase& c, std::ostream* out) { *out << c.name; }
};

class DragSequenceTest : public MouseTest, public ::testing::WithParamInterface<DragSequenceCase> {};

TEST_P(DragSequenceTest, EachDragActsOnWhatItHeld)
{
    const DragSequenceCase& c = GetParam();
    setCard(c.before);
    // The drags run on the same board without a reset between them, so anything left over from one
    // would act on the next. The card is compared only after the last.
    for (const auto& [pressX, pressY, releaseX, releaseY] : c.drags)
        drag(pressX, pressY, releaseX, releaseY);
    EXPECT_EQ(card(), c.after);
    EXPECT_EQ(b().DragPiece, 0);
    expectCardPainted(c.after);
    expectPaletteAtHome();
}

// In the first case a square lifted from band 0 is let go at y = 320, below the base line, and
// then a palette triangle is released above the envelope. Had the first drag's band been
// remembered, the second would take the square off. Other cases repeat this with band 3, with a
// release exactly on y = 180, and with a press on an empty band that holds nothing. The last
// reverses the order: a lifted piece must still come off after a palette piece was let go below.
INSTANTIATE_TEST_SUITE_P(Sequences, DragSequenceTest,
    ::testing::Values(DragSequenceCase{"LiftedLetGoBelowThenPalettePieceAbove", {1, 0, 0, 0, 0},
                          {{320, 250, 320, 320}, {500, 60, 500, 100}}, {1, 0, 0, 0, 0}},
        DragSequenceCase{"LiftedFromBandThreeLetGoBelowThenPalettePieceAbove", {0, 0, 0, 2, 0},
            {{440, 250, 440, 320}, {420, 60, 420, 100}}, {0, 0, 0, 2, 0}},
        DragSequenceCase{"TriangleLetGoOnTheEnvelopeTopThenPalettePieceAbove", {0, 4, 5, 6, 0},
            {{400, 250, 400, 180}, {320, 100, 320, 100}}, {0, 4, 5, 6, 0}},
        DragSequenceCase{"LiftedLetGoBelowThenPalettePieceDropped", {1, 0, 0, 0, 0},
            {{320, 250, 320, 320}, {370, 100, 440, 250}}, {1, 0, 0, 2, 0}},
        DragSequenceCase{"TakenOffThenPalettePieceAbove", {1, 0, 3, 0, 0}, {{400, 250, 400, 100}, {320, 100, 320, 100}},
            {1, 0, 0, 0, 0}},
        DragSequenceCase{"LiftedLetGoBelowThenAMissedPressAbove", {1, 0, 0, 0, 0},
            {{320, 250, 320, 320}, {440, 250, 440, 100}}, {1, 0, 0, 0, 0}},
        DragSequenceCase{"PalettePieceLetGoBelowThenLiftedAndTakenOff", {0, 1, 0, 0, 0},
            {{320, 100, 320, 320}, {360, 250, 360, 100}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoRestartCase {
    const char* name;
    double releaseX, releaseY;
    friend void PrintTo(const NoRestartCase& c, std::ostream* out) { *out << c.name; }
};

class NoRestartTest : public MouseTest, public ::testing::WithParamInterface<NoRestartCase> {};

TEST_P(NoRestartTest, ReleaseOutsideTheDropAndTakeOffRowsOnlySendsTheFigureHome)
{
    const NoRestartCase& c = GetParam();
    setCard({0, 3, 0, 0, 0});
    forward(5);
    // Taken after the steps and before the press, so that equality after the release shows the
    // image was neither cleared nor repainted.
    const QImage before = boardImage();
    // A release that restarts the run sets a new drawing colour, so an unchanged one is further
    // evidence that no restart took place.
    const forms::Colour drawingColour = b().kokuban->surface().ForeColor();
    b().kokuban_MouseDown(1, 0, 360, 250);
    b().kokuban_MouseMove(1, 0, c.releaseX, c.releaseY);
    b().kokuban_MouseUp(1, 0, c.releaseX, c.releaseY);

    EXPECT_EQ(card(), (Card{0, 3, 0, 0, 0}));
    EXPECT_EQ(b().DragPiece, 0);
    EXPECT_EQ(position(), 5);
    EXPECT_EQ(boardImage(), before);
    EXPECT_EQ(b().kokuban->surface().ForeColor(), drawingColour);
    expectPaletteAtHome();
}

// The bounds are exclusive on both sides: y = 180 is neither above the envelope nor inside it, and
// y = 300 is neither inside nor below, so both lines count as outside the two rows that act.
INSTANTIATE_TEST_SUITE_P(Releases, NoRestartTest,
    ::testing::Values(NoRestartCase{"BelowTheEnvelope", 320, 320}, NoRestartCase{"OnTheBaseLine", 400, 300},
        NoRestartCase{"OnTheEnvelopeTop", 400, 180}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissCase {
    const char* name;
    double x, y;
    friend void PrintTo(const MissCase& c, std::ostream* out) { *out << c.name; }
};

// A press on a picture box takes the focus from the button a pupil clicked last, so a
// stray Space or Return after building the card presses nothing.
TEST_F(MouseTest, AfterADragOnTheBoardSpaceAndReturnChangeNothing)
{
    forms::qt::widget(b().form()).activateWindow();
    // Without an active window there is no focus widget, and the focus checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(b().form())));
    QTest::mouseClick(forms::qt::widget(b().susumu), Qt::LeftButton);
    ASSERT_EQ(position(), 1);
    // The starting point the test depends on: the step button holds the focus, so a Space sent now
    // would take another step.
    ASSERT_EQ(QApplication::focusWidget(), forms::qt::widget(b().susumu));

    // Real mouse events go to the widget here, unlike the direct handler calls elsewhere, because
    // it is the widget's own handling of the press that moves the focus.
    QTest::mousePress(forms::qt::widget(b().kokuban), Qt::LeftButton, {}, QPoint(320, 100));
    QTest::mouseMove(forms::qt::widget(b().kokuban), QPoint(320, 250));
    QTest::mouseRelease(forms::qt::widget(b().kokuban), Qt::LeftButton, {}, QPoint(320, 250));
    ASSERT_EQ(card(), (Card{1, 0, 0, 0, 0}));
    ASSERT_EQ(position(), 0);
    EXPECT_EQ(QApplication::focusWidget(), forms::qt::widget(b().kokuban));

    const QImage before = boardImage();
    // Return and Enter are separate keys in Qt, the second being the one on the number pad.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(position(), 0) << "key " << key;
    }
    EXPECT_EQ(card(), (Card{1, 0, 0, 0, 0}));
    EXPECT_EQ(b().Text1->Text(), u" 0.0");
    EXPECT_EQ(boardImage(), before);

    // The panels take the focus the same way.
    b().Check2->setValue(1);
    b().Check3->setValue(1);
    // Both boxes were opened just above, since a hidden widget can't take the focus.
    for (forms::PictureBox* panel : {b().gamen, b().hyo}) {
        QTest::mouseClick(forms::qt::widget(b().susumu), Qt::LeftButton);
        // Read after the click, which puts the focus back on the button but also takes a step of
        // its own.
        const int steps = position();
        QTest::mouseClick(forms::qt::widget(panel), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(QApplication::focusWidget(), forms::qt::widget(panel));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(position(), steps);
    }
}

class MissTest : public MouseTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissTest, PressHoldsNothingAndTheFollowingMoveAndReleaseDoNothing)
{
    const MissCase& c = GetParam();
    setCard({1, 2, 0, 0, 0});
    forward(4);
    const QImage before = boardImage();
    b().kokuban_MouseDown(1, 0, c.x, c.y);
    EXPECT_EQ(b().DragPiece, 0);
    // Band 2 is empty on this card, so a piece held by mistake would be dropped here and change
    // the card; the release would also restart the run from step 4.
    b().kokuban_MouseMove(1, 0, 400, 250);
    b().kokuban_MouseUp(1, 0, 400, 250);

    EXPECT_EQ(card(), (Card{1, 2, 0, 0, 0}));
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(boardImage(), before);
    expectPaletteAtHome();
}

// A press exactly on an edge belongs to neither side: 300 and 340 both miss the square's column,
// and 340 misses bands 0 and 1 although both are occupied. The palette takes presses down to y =
// 150, below the figures' feet at 125, and the envelope begins at 180, so 165 falls between them.
INSTANTIATE_TEST_SUITE_P(Presses, MissTest,
    ::testing::Values(MissCase{"SquareColumnRightEdge", 340, 100}, MissCase{"SquareColumnLeftEdge", 300, 100},
        MissCase{"PaletteBottomEdge", 320, 150}, MissCase{"BetweenPaletteColumns", 345, 100},
        MissCase{"TriangleColumnRightEdge", 570, 100}, MissCase{"BetweenPaletteAndEnvelope", 320, 165},
        MissCase{"BandBoundary", 340, 250}, MissCase{"EnvelopeTopEdge", 320, 180},
        MissCase{"EnvelopeBottomEdge", 320, 300}, MissCase{"EmptyBand", 400, 250},
        MissCase{"LeftOfTheEnvelope", 250, 250}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The initial screen, and the reset of 初期画面 from a card built and pulled out.

#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"

#include <QTest>

using namespace funcboard;

namespace {

// One control coordinate to check: `value` reads it from the board handed in at the time, so the
// same row serves a fresh board and one after a reset. The lambdas capture nothing, which lets
// them convert to this plain function pointer.
struct Place {
    const char* what;
    double (*value)(BoardProbe&);
    double expected;
};

// P's label hangs 18 px left of P itself: P starts at x = 300, so its left is 282.
const Place initialPlaces[] = {
    {"A left", [](BoardProbe& b) { return b.Label4(0).Left(); }, 292},
    {"A top", [](BoardProbe& b) { return b.Label4(0).Top(); }, 145},
    {"B left", [](BoardProbe& b) { return b.Label4(1).Left(); }, 304},
    {"B top", [](BoardProbe& b) { return b.Label4(1).Top(); }, 300},
    {"C left", [](BoardProbe& b) { return b.Label4(2).Left(); }, 492},
    {"C top", [](BoardProbe& b) { return b.Label4(2).Top(); }, 300},
    {"D left", [](BoardProbe& b) { return b.Label4(3).Left(); }, 492},
    {"D top", [](BoardProbe& b) { return b.Label4(3).Top(); }, 145},
    {"10cm left", [](BoardProbe& b) { return b.Label4(4).Left(); }, 380},
    {"10cm top", [](BoardProbe& b) { return b.Label4(4).Top(); }, 305},
    {"6cm left", [](BoardProbe& b) { return b.Label4(5).Left(); }, 505},
    {"6cm top", [](BoardProbe& b) { return b.Label4(5).Top(); }, 200},
    {"chi label left", [](BoardProbe& b) { return b.Label4(6).Left(); }, 300},
    {"chi label top", [](BoardProbe& b) { return b.Label4(6).Top(); }, 330},
    {"P left", [](BoardProbe& b) { return b.Label4(8).Left(); }, 282},
    {"P top", [](BoardProbe& b) { return b.Label4(8).Top(); }, 300},
    {"dot left", [](BoardProbe& b) { return b.Shape1->Left(); }, 296},
    {"dot top", [](BoardProbe& b) { return b.Shape1->Top(); }, 296},
};

// (X1, Y1, X2, Y2) of Line5(0) to Line5(7).
const double initialLines[8][4] = {
    {20, 300, 500, 300},
    {500, 300, 500, 180},
    {500, 180, 300, 180},
    {300, 180, 300, 300},
    {310, 800, 300, 800},
    {300, 180, 280, 195},
    {280, 195, 280, 285},
    {280, 285, 300, 300},
};

// Counts the pixels of the board's own drawing surface that are not exactly the background green,
// so 0 means that nothing is drawn on it.
int drawnPixels(const BoardProbe& board)
{
    const QImage image = test_support::logicalImage(board.kokuban->surface());
    return image.width() * image.height() - test_support::countColour(image, test_support::rgbOf(boardGreen()));
}

} // namespace

class ResetTest : public BoardTest {
protected:
    // Holds for a new program and after a reset alike, so it checks nothing that a reset leaves as
    // it was, such as the table and graph boxes. Its checks are EXPECTs, so one run reports each
    // difference.
    void expectInitialScreen()
    {
        for (const Place& place : initialPlaces)
            EXPECT_EQ(place.value(b()), place.expected) << place.what;
        // Row 4 lies at y = 800, beyond the window's height even with the table shown: that line
        // is parked out of sight.
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "Line5(" << i << ")");
            EXPECT_EQ(b().Line5(i).X1(), initialLines[i][0]);
            EXPECT_EQ(b().Line5(i).Y1(), initialLines[i][1]);
            EXPECT_EQ(b().Line5(i).X2(), initialLines[i][2]);
            EXPECT_EQ(b().Line5(i).Y2(), initialLines[i][3]);
        }
        // The envelope's corners: 200 px by 120 px for 10 cm by 6 cm, so 20 px to the centimetre.
        // P starts on B.
        EXPECT_EQ(b().AX, 300);
        EXPECT_EQ(b().AY, 180);
        EXPECT_EQ(b().BX, 300);
        EXPECT_EQ(b().BY, 300);
        EXPECT_EQ(b().CX, 500);
        EXPECT_EQ(b().CY, 300);
        EXPECT_EQ(b().DX, 500);
        EXPECT_EQ(b().DY, 180);
        EXPECT_EQ(b().PX, 300);
        EXPECT_EQ(b().BaseY, 300);
        EXPECT_EQ(b().Text1->Text(), u" 0.0");
        EXPECT_EQ(b().DragPiece, 0);
        EXPECT_EQ(b().TableSum, 0);
        EXPECT_EQ(b().GraphSum, 0);
        // The pen's origin, χ = 0 and area 0: x = 35 + 30 · 0, y = 480 − 7.5 · 0.
        EXPECT_EQ(b().GraphX, 35);
        EXPECT_EQ(b().GraphY, 480);
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(b().Band(i), 0);

        EXPECT_FALSE(b().Label4(6).Visible());
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(b().Label9(i).Visible()) << "Label9(" << i << ")";
        // The palette's outlines must be back in the tray, also when a piece was still held at the
        // reset.
        EXPECT_EQ(b().Line6(0).X1(), 300);
        EXPECT_EQ(b().Line6(0).Y1(), 85);
        EXPECT_EQ(b().Line7(3).Y2(), 45);
        EXPECT_EQ(b().Line9(1).X1(), 440);
        EXPECT_EQ(b().Line8(2).X1(), 570);
        // Unlike the table and graph boxes, the cover box is cleared by the reset.
        EXPECT_EQ(b().Check5->Value(), 0);
        EXPECT_FALSE(b().Picture1->Visible());
        EXPECT_FALSE(forms::qt::widget(b().tomeru)->isEnabled());

        // Compares the whole table picture, so a leftover entry from an earlier step fails it as
        // well as a missing zero.
        EXPECT_EQ(
            test_support::qImage(b().hyo->surface().composed()), expectedTable(b(), {{"0", 60, 25}, {"0", 60, 70}}));
        EXPECT_EQ(graphPixel(200, 480), forms::QBColor(2));
        EXPECT_EQ(graphPixel(59 + 3, 470), panelYellow());
    }

    // A card built on every band, pulled out to chi = 5 with the table and the graph
    // shown and the envelope covered, and the palette's triangle held over the board,
    // all through the clicks and the mouse.
    void buildAndPullOut()
    {
        // The panels are ticked before the card moves: the table's sum checked below is kept in
        // step only while its box is on.
        b().Check2->setValue(1);
        b().Check3->setValue(1);
        // 4, 5, 6 are the triangle's three slices and must stand on neighbouring bands in this
        // order; here they fill bands 1 to 3.
        setCard({1, 4, 5, 6, 2});
        // Each step pulls 10 px or 0.5 cm, so ten steps give χ = 5 and bring P to x = 200.
        forward(10);
        b().Check5->setValue(1);
        // No mouse-up follows: the piece stays in hand, so the reset also has to end a drag.
        b().kokuban_MouseDown(1, 0, 500, 60);
        b().kokuban_MouseMove(1, 0, 225, 275);
        ASSERT_EQ(b().DragPiece, TriangleFirstSlice);
        ASSERT_FALSE(b().Label9(6).Visible());
        ASSERT_EQ(b().Line8(0).X1(), 150);
        ASSERT_EQ(b().TableSum, cardArea({1, 4, 5, 6, 2}, 5));
    }
};

TEST_F(ResetTest, ProgramStartsInTheInitialScreen)
{
    expectInitialScreen();
    EXPECT_EQ(b().Check1->Value(), 0);
    EXPECT_EQ(b().Check2->Value(), 0);
    EXPECT_EQ(b().Check3->Value(), 0);
    EXPECT_EQ(drawnPixels(b()), 0);
    EXPECT_EQ(forms::qt::widget(b().Form1).size(), QSize(631, 560));
}

TEST_F(ResetTest, InitialScreenButtonClearsABuiltCard)
{
    buildAndPullOut();
    // Shows that the card left a good deal on the surface, without which the count of 0 after the
    // click would prove nothing.
    ASSERT_GT(drawnPixels(b()), 1000);
    // These three are read between the build and the click, to be compared afterwards with what
    // the reset left.
    const float gain = b().StepGain(10);
    const qint16 stepKind = b().StepKind;
    const double dragFrom = b().DragFrom;
    // Clicks the real button, so the way from the widget to its handler is tested too.
    QTest::mouseClick(forms::qt::widget(b().Command1), Qt::LeftButton);

    expectInitialScreen();
    EXPECT_EQ(drawnPixels(b()), 0);
    // The pen's dot at the origin, and nothing of the old graph.
    EXPECT_EQ(graphPixel(36, 479), forms::QBColor(9));
    // x = 110 is where the pen stood at χ = 2.5 (35 + 30 · 2.5), half way through the pull.
    EXPECT_EQ(graphPixel(110, 443), panelYellow());
    // Left alone by the reset: the boxes, the window size, the drawing colour, the χ
    // bar's box (the bar itself parked), the gains and the drag and step records.
    EXPECT_EQ(b().Check2->Value(), 1);
    EXPECT_EQ(b().Check3->Value(), 1);
    EXPECT_EQ(b().Check4->Value(), 1);
    // Both panels are still shown: the graph adds 400 px to the width of 631, the table 133 px to
    // the height of 560.
    EXPECT_EQ(forms::qt::widget(b().Form1).size(), QSize(1031, 693));
    EXPECT_EQ(b().kokuban->surface().ForeColor(), forms::QBColor(14));
    EXPECT_EQ(b().StepGain(10), gain);
    // A gain of 0 would make the comparison above pass even if the reset cleared the gains.
    EXPECT_GT(gain, 0);
    EXPECT_EQ(b().StepKind, stepKind);
    EXPECT_EQ(b().DragFrom, dragFrom);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ResetTest, ResetRedrawsTheGridWhenItIsTicked)
{
    buildAndPullOut();
    // Ticked only after the card is built, so the reset has to wipe the card and still leave a
    // grid.
    b().Check1->setValue(1);
    b().Command1_Click();
    // Counted from B at x = 300, x = 100 is ten whole centimetres to the left and x = 320 one to
    // the right, both on grid lines; x = 110 is half way between two. At χ = 5 the triangle's
    // bands ran from x = 240 to 360, so x = 320 also lies where the card was.
    EXPECT_EQ(boardPixel(100, 250), forms::QBColor(0));
    EXPECT_EQ(boardPixel(320, 270), forms::QBColor(0));
    EXPECT_EQ(boardPixel(110, 250), boardGreen());
    EXPECT_EQ(b().Check1->Value(), 1);
}

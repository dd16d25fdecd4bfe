// The initial screen, and the reset of 初期画面 from a card built and pulled out.

#include "surface_pixels.h"
#include "window_fixture.h"

#include <QTest>

namespace {

struct Place {
    const char* what;
    double (*value)(Board&);
    double expected;
};

const Place initialPlaces[] = {
    {"A left", [](Board& b) { return b.Label4(0).Left(); }, 292},
    {"A top", [](Board& b) { return b.Label4(0).Top(); }, 145},
    {"B left", [](Board& b) { return b.Label4(1).Left(); }, 304},
    {"B top", [](Board& b) { return b.Label4(1).Top(); }, 300},
    {"C left", [](Board& b) { return b.Label4(2).Left(); }, 492},
    {"C top", [](Board& b) { return b.Label4(2).Top(); }, 300},
    {"D left", [](Board& b) { return b.Label4(3).Left(); }, 492},
    {"D top", [](Board& b) { return b.Label4(3).Top(); }, 145},
    {"10cm left", [](Board& b) { return b.Label4(4).Left(); }, 380},
    {"10cm top", [](Board& b) { return b.Label4(4).Top(); }, 305},
    {"6cm left", [](Board& b) { return b.Label4(5).Left(); }, 505},
    {"6cm top", [](Board& b) { return b.Label4(5).Top(); }, 200},
    {"chi label left", [](Board& b) { return b.Label4(6).Left(); }, 300},
    {"chi label top", [](Board& b) { return b.Label4(6).Top(); }, 330},
    {"P left", [](Board& b) { return b.Label4(8).Left(); }, 282},
    {"P top", [](Board& b) { return b.Label4(8).Top(); }, 300},
    {"dot left", [](Board& b) { return b.Shape1->Left(); }, 296},
    {"dot top", [](Board& b) { return b.Shape1->Top(); }, 296},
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

int drawnPixels(const Board& board)
{
    const QImage image = test_support::logicalImage(board.kokuban->surface());
    return image.width() * image.height() - test_support::countColour(image, test_support::rgbOf(boardGreen()));
}

} // namespace

class ResetTest : public BoardTest {
protected:
    void expectInitialScreen()
    {
        for (const Place& place : initialPlaces)
            EXPECT_EQ(place.value(b()), place.expected) << place.what;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "Line5(" << i << ")");
            EXPECT_EQ(b().Line5(i).X1(), initialLines[i][0]);
            EXPECT_EQ(b().Line5(i).Y1(), initialLines[i][1]);
            EXPECT_EQ(b().Line5(i).X2(), initialLines[i][2]);
            EXPECT_EQ(b().Line5(i).Y2(), initialLines[i][3]);
        }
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
        EXPECT_EQ(b().Text1->Text(), QStringLiteral(" 0.0"));
        EXPECT_EQ(b().DragPiece, 0);
        EXPECT_EQ(b().TableSum, 0);
        EXPECT_EQ(b().GraphSum, 0);
        EXPECT_EQ(b().GraphX, 35);
        EXPECT_EQ(b().GraphY, 480);
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(b().Band(i), 0);

        EXPECT_FALSE(b().Label4(6).Visible());
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(b().Label9(i).Visible()) << "Label9(" << i << ")";
        EXPECT_EQ(b().Line6(0).X1(), 300);
        EXPECT_EQ(b().Line6(0).Y1(), 85);
        EXPECT_EQ(b().Line7(3).Y2(), 45);
        EXPECT_EQ(b().Line9(1).X1(), 440);
        EXPECT_EQ(b().Line8(2).X1(), 570);
        EXPECT_EQ(b().Check5->Value(), 0);
        EXPECT_FALSE(b().Picture1->Visible());
        EXPECT_FALSE(b().tomeru->isEnabled());

        EXPECT_EQ(b().hyo->surface().composed(), expectedTable(b(), {{"0", 60, 25}, {"0", 60, 70}}));
        EXPECT_EQ(graphPixel(200, 480), forms::QBColor(2));
        EXPECT_EQ(graphPixel(59 + 3, 470), panelYellow());
    }

    // A card built on every band, pulled out to chi = 5, with all panels and boxes on.
    void buildAndPullOut()
    {
        b().Check2->setValue(1);
        b().Check3->setValue(1);
        b().Check5->setValue(1);
        b().kokuban->surface().setForeColor(forms::QBColor(14));
        const double bands[] = {1, 4, 5, 6, 2};
        for (int i = 0; i <= 4; ++i)
            b().Band(i) = bands[i];
        for (int i = 1; i <= 10; ++i)
            b().StepGain(i) = 1;
        b().StepKind = 6;
        b().DragFrom = 3;
        b().DragPiece = 4;
        placeP(200, QStringLiteral(" 5.0"));
        b().DrawCard(200);
        b().Label4(8).setLeft(182);
        b().Shape1->setLeft(196);
        b().Label4(6).setVisible(true);
        b().Line5(4).setY1(300);
        b().Line5(4).setY2(300);
        b().DrawTrianglePiece(150, 200);
        b().Label9(6).setVisible(false);
        b().Label9(7).setVisible(false);
        b().tomeru->setEnabled(true);
        b().TableSum = 8;
        b().PrintTableColumn(0);
        b().GraphSum = 10;
        b().GraphX = 185;
        b().GraphY = 405;
        b().gamen->surface().Line(35, 480, 185, 405, forms::QBColor(9));
    }
};

TEST_F(ResetTest, ProgramStartsInTheInitialScreen)
{
    expectInitialScreen();
    EXPECT_EQ(b().Check1->Value(), 0);
    EXPECT_EQ(b().Check2->Value(), 0);
    EXPECT_EQ(b().Check3->Value(), 0);
    EXPECT_EQ(drawnPixels(b()), 0);
    EXPECT_EQ(b().Form1.size(), QSize(631, 560));
}

TEST_F(ResetTest, InitialScreenButtonClearsABuiltCard)
{
    buildAndPullOut();
    ASSERT_GT(drawnPixels(b()), 1000);
    QTest::mouseClick(b().Command1, Qt::LeftButton);

    expectInitialScreen();
    EXPECT_EQ(drawnPixels(b()), 0);
    // The pen's dot at the origin, and nothing of the old graph.
    EXPECT_EQ(graphPixel(36, 479), forms::QBColor(9));
    EXPECT_EQ(graphPixel(110, 443), panelYellow());
    // Left alone by the reset: the boxes, the window size, the drawing colour, the χ
    // bar's box (the bar itself parked), the gains and the drag and step records.
    EXPECT_EQ(b().Check2->Value(), 1);
    EXPECT_EQ(b().Check3->Value(), 1);
    EXPECT_EQ(b().Check4->Value(), 1);
    EXPECT_EQ(b().Form1.size(), QSize(1031, 693));
    EXPECT_EQ(b().kokuban->surface().ForeColor(), forms::QBColor(14));
    EXPECT_EQ(b().StepGain(10), 1);
    EXPECT_EQ(b().StepKind, 6);
    EXPECT_EQ(b().DragFrom, 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ResetTest, ResetRedrawsTheGridWhenItIsTicked)
{
    buildAndPullOut();
    b().Check1->setValue(1);
    b().Command1_Click();
    EXPECT_EQ(boardPixel(100, 250), forms::QBColor(0));
    EXPECT_EQ(boardPixel(320, 270), forms::QBColor(0));
    EXPECT_EQ(boardPixel(110, 250), boardGreen());
    EXPECT_EQ(b().Check1->Value(), 1);
}

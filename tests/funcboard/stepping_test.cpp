// The forward step, the back step and the restart: the chi text and P's controls at
// every position, the clamps at both ends, the per-step gains, and the table and the
// graph following each step.

#include "window_fixture.h"

namespace {

QString expectedChiText(int position)
{
    return QStringLiteral(" %1").arg(position / 2.0, 0, 'f', 1);
}

class SteppingTest : public BoardTest {};

TEST_F(SteppingTest, TwentyForwardStepsShowEachHalfCentimetreAndTheTwentyFirstChangesNothing)
{
    for (int k = 1; k <= 20; ++k) {
        b().susumu_Click();
        EXPECT_EQ(b().Text1->Text(), expectedChiText(k));
        EXPECT_EQ(b().PX, 300 - 10 * k);
    }
    EXPECT_EQ(b().Text1->Text(), QStringLiteral(" 10.0"));

    b().Check3->setValue(1);
    b().Check2->setValue(1);
    const QImage boardBefore = boardImage();
    const QImage tableBefore = tableImage();
    const QImage graphBefore = graphImage();
    const double tableSum = b().TableSum;
    const double graphSum = b().GraphSum;
    const double graphX = b().GraphX;

    b().susumu_Click();

    EXPECT_EQ(b().PX, 100);
    EXPECT_EQ(b().Text1->Text(), QStringLiteral(" 10.0"));
    EXPECT_EQ(b().Label4(8).Left(), 82);
    EXPECT_EQ(b().Shape1->Left(), 96);
    EXPECT_EQ(b().TableSum, tableSum);
    EXPECT_EQ(b().GraphSum, graphSum);
    EXPECT_EQ(b().GraphX, graphX);
    EXPECT_EQ(boardImage(), boardBefore);
    EXPECT_EQ(tableImage(), tableBefore);
    EXPECT_EQ(graphImage(), graphBefore);
}

TEST_F(SteppingTest, BackStepAtTheStartChangesNothingAndCallsNeitherPanel)
{
    setCard({1, 0, 0, 0, 0});
    b().Check3->setValue(1);
    b().Check2->setValue(1);
    const QImage boardBefore = boardImage();
    const QImage tableBefore = tableImage();
    const QImage graphBefore = graphImage();

    b().modoru_Click();

    EXPECT_EQ(b().PX, 300);
    EXPECT_EQ(b().Text1->Text(), QStringLiteral(" 0.0"));
    EXPECT_EQ(b().GraphSum, 0);
    EXPECT_EQ(b().GraphX, 35);
    EXPECT_EQ(b().GraphY, 480);
    EXPECT_EQ(boardImage(), boardBefore);
    EXPECT_EQ(tableImage(), tableBefore);
    EXPECT_EQ(graphImage(), graphBefore);
}

TEST_F(SteppingTest, PointLabelAndDotFollowPInBothDirections)
{
    for (int k = 0; k <= 20; ++k) {
        EXPECT_EQ(b().Label4(8).Left(), b().PX - 18) << "forward, k = " << k;
        EXPECT_EQ(b().Shape1->Left(), b().PX - 4) << "forward, k = " << k;
        EXPECT_EQ(b().Label4(8).Top(), 300);
        EXPECT_EQ(b().Shape1->Top(), 296);
        b().susumu_Click();
    }
    for (int k = 20; k >= 0; --k) {
        EXPECT_EQ(b().Label4(8).Left(), b().PX - 18) << "back, k = " << k;
        EXPECT_EQ(b().Shape1->Left(), b().PX - 4) << "back, k = " << k;
        b().modoru_Click();
    }
}

struct ChiLabelCase {
    const char* name;
    int forwardSteps;
    int backSteps;
    double left;
    double top;
    bool visible;
    friend void PrintTo(const ChiLabelCase& c, std::ostream* out) { *out << c.name; }
};

class ChiLabelTest : public BoardTest, public ::testing::WithParamInterface<ChiLabelCase> {};

TEST_P(ChiLabelTest, StandsBetweenBAndP)
{
    const ChiLabelCase& c = GetParam();
    forward(c.forwardSteps);
    back(c.backSteps);
    const forms::Label& label = b().Label4(6);
    EXPECT_EQ(label.Left(), c.left);
    EXPECT_EQ(label.Top(), c.top);
    EXPECT_EQ(label.Visible(), c.visible);
}

INSTANTIATE_TEST_SUITE_P(Positions, ChiLabelTest,
    ::testing::Values(ChiLabelCase{"ForwardTo290", 1, 0, 278, 325, true},
        ChiLabelCase{"BackTo290", 2, 1, 273, 325, true}, ChiLabelCase{"ForwardTo240", 6, 0, 253, 325, true},
        ChiLabelCase{"ForwardTo230", 7, 0, 248, 300, true}, ChiLabelCase{"BackTo230", 8, 1, 243, 300, true},
        ChiLabelCase{"ForwardToTheEnd", 20, 0, 183, 300, true}, ChiLabelCase{"BackToTheStart", 3, 3, 278, 325, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SteppingTest, BackToTheStartShowsZeroAndHidesTheChiLabel)
{
    forward(4);
    back(4);
    EXPECT_EQ(b().Text1->Text(), QStringLiteral(" 0.0"));
    EXPECT_FALSE(b().Label4(6).Visible());
}

TEST_F(SteppingTest, StepGainHoldsTheGainsOfTheCardAndBackStepsLeaveIt)
{
    setCard({1, 4, 5, 6, 0});
    forward(20);
    const std::vector<float> expected = {
        0, // index 0
        1, 1, 1, 1, // square
        0.125, 0.375, 0.625, 0.875, // triangle, first slice
        1.125, 1.375, 1.625, 1.875, // second slice
        2.125, 2.375, 2.625, 2.875, // third slice
        0, 0, 0, 0, // empty band 4
        0, // index 21
    };
    for (int i = 0; i <= 21; ++i)
        EXPECT_EQ(b().StepGain(i), expected[static_cast<std::size_t>(i)]) << "entry " << i;

    back(20);
    for (int i = 0; i <= 21; ++i)
        EXPECT_EQ(b().StepGain(i), expected[static_cast<std::size_t>(i)]) << "after back steps, entry " << i;

    forward(20);
    for (int i = 0; i <= 21; ++i)
        EXPECT_EQ(b().StepGain(i), expected[static_cast<std::size_t>(i)]) << "second run, entry " << i;
}

TEST_F(SteppingTest, RearrangedCardGetsItsOwnGainsAndNoWritePassesTheLastEntry)
{
    setCard({1, 4, 5, 6, 0});
    forward(20);
    // The triangle moves to the far end of the card: its gains must follow it, also
    // where the entries already held triangle gains of the earlier card.
    setCard({0, 0, 4, 5, 6});
    forward(20);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(b().StepGain(i), 0) << "entry " << i;
    for (int i = 9; i <= 20; ++i)
        EXPECT_EQ(b().StepGain(i), static_cast<float>((i - 9) / 4 + 0.125 + 0.25 * ((i - 9) % 4))) << "entry " << i;
    EXPECT_EQ(b().StepGain(21), 0);
    EXPECT_EQ(b().GraphSum, cardArea({0, 0, 4, 5, 6}, 10));
    EXPECT_EQ(b().StepKind, 6);
}

TEST_F(SteppingTest, TableAndGraphFollowEachStep)
{
    const Card c{2, 0, 4, 5, 6};
    setCard(c);
    b().Check3->setValue(1);
    b().Check2->setValue(1);
    for (int k = 1; k <= 20; ++k) {
        b().susumu_Click();
        EXPECT_EQ(b().GraphSum, cardArea(c, k / 2.0)) << "forward, k = " << k;
        EXPECT_EQ(b().GraphX, 35 + 15 * k);
        EXPECT_EQ(b().TableSum, cardArea(c, k / 2)) << "forward, k = " << k;
    }
    for (int k = 19; k >= 0; --k) {
        b().modoru_Click();
        EXPECT_EQ(b().GraphSum, cardArea(c, k / 2.0)) << "back, k = " << k;
        EXPECT_EQ(b().TableSum, cardArea(c, k / 2)) << "back, k = " << k;
    }
}

TEST_F(SteppingTest, ChiBarFollowsPOnlyWhileTicked)
{
    b().Check4->setValue(1);
    forward(3);
    const forms::LineControl& bar = b().Line5(4);
    EXPECT_EQ(bar.X1(), 300);
    EXPECT_EQ(bar.Y1(), 300);
    EXPECT_EQ(bar.X2(), 270);
    EXPECT_EQ(bar.Y2(), 300);
    back(1);
    EXPECT_EQ(bar.X2(), 280);

    b().Check4->setValue(0);
    const double parkedX2 = bar.X2();
    const double parkedY2 = bar.Y2();
    forward(5);
    back(2);
    EXPECT_EQ(bar.X2(), parkedX2);
    EXPECT_EQ(bar.Y2(), parkedY2);
}

class RestartTest : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(RestartTest, BringsEverythingBackToTheStartKeepingTheCard)
{
    const Card c{3, 1, 4, 5, 6};
    setCard(c);
    b().Check3->setValue(1);
    b().Check2->setValue(1);
    b().Check4->setValue(1);
    const QImage freshTable = tableImage();
    const QImage freshGraph = graphImage();
    const QImage freshBoard = boardImage();

    forward(GetParam());
    b().tomeru->setEnabled(true);
    b().Command2_Click();

    EXPECT_EQ(b().PX, 300);
    EXPECT_EQ(b().Text1->Text(), QStringLiteral(" 0.0"));
    EXPECT_FALSE(b().Label4(6).Visible());
    EXPECT_FALSE(b().tomeru->isEnabled());
    EXPECT_EQ(b().GraphX, 35);
    EXPECT_EQ(b().GraphY, 480);
    EXPECT_EQ(b().TableSum, 0);
    EXPECT_EQ(b().GraphSum, 0);
    EXPECT_EQ(b().Label4(8).Left(), 282);
    EXPECT_EQ(b().Shape1->Left(), 296);
    EXPECT_EQ(b().Line5(4).X2(), 300);
    EXPECT_EQ(card(), c);
    EXPECT_EQ(tableImage(), freshTable);
    EXPECT_EQ(graphImage(), freshGraph);
    EXPECT_EQ(boardImage(), freshBoard);
}

INSTANTIATE_TEST_SUITE_P(FromAnyPosition, RestartTest, ::testing::Values(0, 1, 4, 9, 19, 20));

} // namespace

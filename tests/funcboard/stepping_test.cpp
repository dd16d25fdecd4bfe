// The forward step, the back step and the restart: the chi text and P's controls at
// every position, the clamps at both ends, the per-step gains, and the table and the
// graph following each step.

#include "pixels.h"
#include "qt_geometry.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <cmath>
#include <string>

using namespace funcboard;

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
        EXPECT_EQ(forms::toQString(b().Text1->Text()), expectedChiText(k));
        EXPECT_EQ(b().PX, 300 - 10 * k);
    }
    EXPECT_EQ(b().Text1->Text(), u" 10.0");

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
    EXPECT_EQ(b().Text1->Text(), u" 10.0");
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
    EXPECT_EQ(b().Text1->Text(), u" 0.0");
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
    EXPECT_EQ(b().Text1->Text(), u" 0.0");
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

// The 1 cm grid: 1 px black lines at y 180, 200, ..., 300 from x 20 to 580, and at
// x 20, 40, ..., 620 from y 180 to 300 (the board ends at x 600).
bool onGrid(int x, int y)
{
    const bool row = y >= 180 && y <= 300 && (y - 180) % 20 == 0 && x >= 20 && x <= 580;
    const bool column = x >= 20 && x <= 620 && (x - 20) % 20 == 0 && y >= 180 && y <= 300;
    return row || column;
}

struct GridCase {
    const char* name;
    // Space-separated: "grid" and "nogrid" click the grid box, "f<n>" and "b<n>" make n
    // forward or back steps, "restart" clicks 最初に.
    const char* clicks;
    friend void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }
};

class GridTest : public BoardTest, public ::testing::WithParamInterface<GridCase> {};

// Whatever the steps, the grid lies whole over the card while its box is ticked, and
// no black is left on the board while it is not.
TEST_P(GridTest, LiesWholeOverTheCardAfterEverySequenceOfSteps)
{
    // A 2 x 4 rectangle, the triangle over bands 1 to 3 and a square: fills under the grid
    // wherever P stands.
    setCard({2, 4, 5, 6, 1});
    bool shown = false;
    for (const QString& click : QString::fromLatin1(GetParam().clicks).split(u' ')) {
        if (click == u"grid" || click == u"nogrid") {
            shown = click == u"grid";
            b().Check1->setValue(shown ? 1 : 0);
        } else if (click == u"restart") {
            b().Command2_Click();
        } else {
            const int steps = click.mid(1).toInt();
            click.startsWith(u'f') ? forward(steps) : back(steps);
        }
    }
    const forms::Colour black = forms::QBColor(0);
    const QSize size = forms::toQSize(b().kokuban->surface().clientSize());
    int gridPixels = 0;
    int cardPixels = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool want = shown && onGrid(x, y);
            gridPixels += want ? 1 : 0;
            cardPixels += boardPixel(x, y) == outsideWhite() || boardPixel(x, y) == insideGrey() ? 1 : 0;
            ASSERT_EQ(boardPixel(x, y) == black, want) << "at " << x << ", " << y;
        }
    }
    EXPECT_EQ(gridPixels > 0, shown);
    EXPECT_GT(cardPixels, 1000) << "the card lies under the grid";
}

INSTANTIATE_TEST_SUITE_P(Sequences, GridTest,
    ::testing::Values(GridCase{"TickedThenForward", "grid f7"}, GridCase{"ForwardThenBack", "grid f12 b5"},
        GridCase{"BackToTheStart", "grid f3 b3"}, GridCase{"TickedMidRunThenBack", "f9 grid b4"},
        GridCase{"OneBackFromTheEnd", "grid f20 b1"}, GridCase{"BackAndForthOverABand", "grid f6 b2 f3 b1"},
        GridCase{"BackPastTheStart", "grid f2 b5"}, GridCase{"RestartAfterSteps", "grid f6 restart"},
        GridCase{"UntickedAfterStepsBack", "grid f8 b3 nogrid"}, GridCase{"UntickedThenBack", "grid f8 nogrid b3"}),
    [](const auto& info) { return std::string(info.param.name); });

// How the table prints a number: a blank for the sign, the shortest decimal form
// without a zero before the point, and a blank.
std::string tableNumber(double value)
{
    std::string digits = QString::number(value, 'g', 10).toStdString();
    if (digits.rfind("0.", 0) == 0)
        digits.erase(0, 1);
    return " " + digits + " ";
}

struct TableRunCase {
    const char* name;
    Card card;
    int backSteps; // after the twenty forward steps
    friend void PrintTo(const TableRunCase& c, std::ostream* out) { *out << c.name; }
};

class TableRunTest : public BoardTest, public ::testing::WithParamInterface<TableRunCase> {};

// After a run with the table shown, the table holds the column of every whole
// centimetre P has reached and not gone back from: χ in the top row, and the area of the
// card outside the envelope below it, moved left by 5 px from 10 on and by a further 8 px
// when it has a fraction.
TEST_P(TableRunTest, ShowsTheAreaOfEachCentimetreAtItsPlace)
{
    const TableRunCase& c = GetParam();
    setCard(c.card);
    b().Check3->setValue(1);
    forward(20);
    back(c.backSteps);

    std::vector<std::string> texts;
    std::vector<QPoint> places;
    const int lastColumn = std::max(0, 20 - c.backSteps) / 2;
    for (int chi = 1; chi <= lastColumn; ++chi) {
        const double area = cardArea(c.card, chi);
        texts.push_back(tableNumber(chi));
        places.emplace_back(45 * chi + 50 - (chi >= 10 ? 5 : 0), 25);
        texts.push_back(tableNumber(area));
        places.emplace_back(45 * chi + 50 - (area >= 10 ? 5 : 0) - (area != std::floor(area) ? 8 : 0), 70);
    }
    std::vector<Text> shown = {{"0", 60, 25}, {"0", 60, 70}};
    for (std::size_t i = 0; i < texts.size(); ++i)
        shown.push_back({texts[i].c_str(), places[i].x(), places[i].y()});
    EXPECT_EQ(test_support::pixelsDiffering(tableImage(), expectedTable(b(), shown)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, TableRunTest,
    ::testing::Values(TableRunCase{"TenAtThreeCentimetres", {2, 1, 0, 0, 0}, 0},
        TableRunCase{"TenAtFiveCentimetres", {1, 1, 1, 0, 0}, 0},
        TableRunCase{"FractionsBelowAndAboveTen", {4, 5, 6, 0, 0}, 0},
        TableRunCase{"EveryKindAndTwoDigitsAtTheEnd", {3, 4, 5, 6, 2}, 0},
        TableRunCase{"BackToSevenCentimetres", {4, 5, 6, 2, 1}, 6},
        TableRunCase{"BackToHalfACentimetre", {2, 1, 3, 0, 0}, 19}),
    [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(b().Text1->Text(), u" 0.0");
    EXPECT_FALSE(b().Label4(6).Visible());
    EXPECT_FALSE(forms::qt::widget(b().tomeru)->isEnabled());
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

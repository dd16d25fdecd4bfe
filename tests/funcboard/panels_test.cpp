// The value table and the graph: column places and texts, drawing and erasing, the
// axes and labels, the pen, and the boxes that show the panels.

#include "qt_geometry.h"
#include "qt_text.h"
#include "surface_pixels.h"
#include "window_fixture.h"

using namespace funcboard;

namespace {

QImage shownTable(const BoardProbe& board)
{
    return test_support::qImage(board.hyo->surface().composed());
}

// The pixels of a colour on a surface, right of `fromX`.
int countPixels(forms::Surface& surface, forms::Colour colour, int fromX = 0)
{
    const QImage image = test_support::logicalImage(surface);
    return test_support::countColour(image, test_support::rgbOf(colour), image.rect().adjusted(fromX, 0, 0, 0));
}

struct ColumnCase {
    const char* name;
    const char* chiText;
    double sumBefore;
    float gainBefore; // StepGain at 2 chi - 1
    float gain; // StepGain at 2 chi
    std::vector<Text> shown;
    double sumAfter;
};

const ColumnCase columnCases[] = {
    {"chi 0 prints the zero column", " 0.0", 3, 0, 0, {{"0", 60, 25}, {"0", 60, 70}}, 3},
    {"half centimetre prints nothing", " 2.5", 4, 1, 1, {}, 4},
    {"chi 10, y below 10 and whole", " 10.0", 5, 1, 1, {{" 10 ", 495, 25}, {" 7 ", 500, 70}}, 7},
    {"chi 10, y 10 or more and whole", " 10.0", 20, 3, 3, {{" 10 ", 495, 25}, {" 26 ", 495, 70}}, 26},
    {"chi 10, y below 10 with a fraction", " 10.0", 0, 0.25f, 0.25f, {{" 10 ", 495, 25}, {" .5 ", 492, 70}}, 0.5},
    {"chi 10, y 10 or more with a fraction", " 10.0", 12, 0.25f, 0.25f, {{" 10 ", 495, 25}, {" 12.5 ", 487, 70}}, 12.5},
    {"chi 3 with a fraction", " 3.0", 2, 0.125f, 0.375f, {{" 3 ", 185, 25}, {" 2.5 ", 177, 70}}, 2.5},
};

} // namespace

TEST_F(BoardTest, TableColumnStandsAtItsPlaceWithItsTexts)
{
    for (const ColumnCase& c : columnCases) {
        SCOPED_TRACE(c.name);
        b().hyo->surface().Cls();
        b().Text1->setText(forms::fromQString(QString::fromLatin1(c.chiText)));
        const double chi = forms::textToNumber(b().Text1->Text());
        if (chi >= 1 && chi == forms::Int(chi)) {
            b().StepGain(static_cast<long long>(2 * chi - 1)) = c.gainBefore;
            b().StepGain(static_cast<long long>(2 * chi)) = c.gain;
        }
        b().TableSum = c.sumBefore;
        b().PrintTableColumn(0);
        EXPECT_EQ(b().TableSum, c.sumAfter);
        EXPECT_EQ(shownTable(b()), expectedTable(b(), c.shown));

        // Erasing prints the same texts in the panel's colour and takes the gain off.
        b().PrintTableColumn(1);
        EXPECT_EQ(b().TableSum, c.sumBefore);
        EXPECT_EQ(shownTable(b()), expectedTable(b(), {}));
    }
}

TEST_F(BoardTest, TableBoxShowsTheTableAndHidingKeepsIt)
{
    setCard({1, 0, 0, 0, 0});
    b().Check3->setValue(1);
    EXPECT_NEAR(b().Form1.Height(), 10800, 7.5);
    EXPECT_EQ(shownTable(b()), expectedTable(b(), {{"0", 60, 25}, {"0", 60, 70}}));

    forward(2);
    const QImage withColumn = shownTable(b());
    b().Check3->setValue(0);
    EXPECT_NEAR(b().Form1.Height(), 8800, 7.5);
    EXPECT_EQ(shownTable(b()), withColumn);
    EXPECT_EQ(b().TableSum, 2);
}

// Switched on after P has left the start, the table shows every column up to the
// present whole chi, with the true area of the card, whatever total it kept when it
// was switched off.
TEST_F(BoardTest, TableSwitchedOnMidRunShowsEveryColumnSoFar)
{
    setCard({1, 4, 5, 6, 0});
    b().Check3->setValue(1);
    forward(4);
    b().Check3->setValue(0);
    forward(3);
    ASSERT_EQ(b().TableSum, 4) << "the total of the columns printed so far";
    b().Check3->setValue(1);
    EXPECT_EQ(b().TableSum, 4.5);
    EXPECT_EQ(shownTable(b()),
        expectedTable(b(),
            {{"0", 60, 25}, {"0", 60, 70}, {" 1 ", 95, 25}, {" 2 ", 95, 70}, {" 2 ", 140, 25}, {" 4 ", 140, 70},
                {" 3 ", 185, 25}, {" 4.5 ", 177, 70}}));
}

TEST_F(BoardTest, GraphAxesAreTheSameInEitherMode)
{
    forms::Surface& graph = b().gamen->surface();
    b().DrawGraphAxes(0);
    const QImage once = test_support::qImage(graph.composed());
    b().DrawGraphAxes(0);
    EXPECT_EQ(test_support::qImage(graph.composed()), once);
    graph.Cls();
    b().DrawGraphAxes(1);
    EXPECT_EQ(test_support::qImage(graph.composed()), once);
    EXPECT_EQ(graph.ForeColor(), forms::QBColor(0));
    EXPECT_EQ(graph.DrawWidth(), 1);
}

TEST_F(BoardTest, GraphGridAxesAndLabelsStandAtTheirPlaces)
{
    b().DrawGraphAxes(0);
    const forms::Colour grid = forms::QBColor(2);
    const QPoint onGrid[] = {{36, 480}, {384, 480}, {36, 30}, {384, 30}, {35, 200}, {365, 6}, {365, 479}, {34, 300},
        {34, 7}, {200, 481}, {383, 481}};
    for (const QPoint& p : onGrid)
        EXPECT_EQ(graphPixel(p.x(), p.y()), grid) << p.x() << ", " << p.y();
    const QPoint offGrid[] = {{36, 310}, {387, 30}, {365, 3}, {200, 482}, {33, 315}};
    for (const QPoint& p : offGrid)
        EXPECT_EQ(graphPixel(p.x(), p.y()), panelYellow()) << p.x() << ", " << p.y();

    // The black pixels are exactly those of the labels at their places.
    std::vector<std::pair<QString, QPoint>> labels;
    const int chiX[] = {59, 89, 119, 149, 179, 209, 239, 269, 299, 326};
    for (int i = 1; i <= 10; ++i)
        labels.push_back({QStringLiteral(" %1").arg(i), {chiX[i - 1], 485}});
    for (int i = 1; i <= 15; ++i)
        labels.push_back({QStringLiteral(" %1").arg(4 * i), {i <= 2 ? 20 : 15, 475 - 30 * i}});
    labels.push_back({QStringLiteral("(cm)"), {362, 485}});
    labels.push_back({QStringLiteral("0"), {25, 485}});
    labels.push_back({QStringLiteral("(cm  )"), {2, 8}});
    labels.push_back({QStringLiteral("2"), {22, 5}});
    forms::Surface expected(b().gamen->surface().clientSize());
    expected.setScaleMode(forms::ScalePixels);
    expected.setAutoRedraw(true);
    expected.setBackColor(panelYellow());
    expected.setFont(b().gamen->defaultFont());
    expected.setForeColor(forms::QBColor(0));
    for (const auto& [text, at] : labels) {
        expected.setCurrentX(at.x());
        expected.setCurrentY(at.y());
        expected.Print(forms::fromQString(text));
    }
    const QSize size = forms::toQSize(expected.clientSize());
    int black = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool want = expected.pixel(x, y) == forms::QBColor(0);
            black += want ? 1 : 0;
            ASSERT_EQ(graphPixel(x, y) == forms::QBColor(0), want) << x << ", " << y;
        }
    }
    EXPECT_GT(black, 100);
}

TEST_F(BoardTest, PenDrawsASegmentAndPaintsItOut)
{
    b().Check2->setValue(1);
    EXPECT_EQ(graphPixel(36, 479), forms::QBColor(9));
    setCard({1, 0, 0, 0, 0});
    EXPECT_EQ(graphPixel(36, 479), forms::QBColor(9));

    forward(1);
    EXPECT_EQ(b().GraphSum, 1);
    EXPECT_EQ(b().GraphX, 50);
    EXPECT_EQ(b().GraphY, 472);
    EXPECT_EQ(graphPixel(42, 476), forms::QBColor(9));
    EXPECT_EQ(graphPixel(50, 472), forms::QBColor(9));
    EXPECT_EQ(graphPixel(65, 472), forms::QBColor(2)); // the grid is drawn over the pen
    EXPECT_EQ(b().kokuban->surface().FillStyle(), forms::FillTransparent);

    back(1);
    EXPECT_EQ(b().GraphSum, 0);
    EXPECT_EQ(b().GraphX, 35);
    EXPECT_EQ(b().GraphY, 480);
    EXPECT_EQ(countPixels(b().gamen->surface(), forms::QBColor(9)), 0);
    forms::Surface& graph = b().gamen->surface();
    const QImage paintedOut = test_support::qImage(graph.composed());
    graph.Cls();
    b().DrawGraphAxes(1);
    EXPECT_EQ(paintedOut, test_support::qImage(graph.composed()));
}

TEST_F(BoardTest, PenMovesWithoutDrawingWhileTheGraphIsHidden)
{
    setCard({1, 0, 0, 0, 0});
    const QImage before = test_support::qImage(b().gamen->surface().composed());
    forward(1);
    EXPECT_EQ(test_support::qImage(b().gamen->surface().composed()), before);
    EXPECT_EQ(b().GraphSum, 1);
    EXPECT_EQ(b().GraphX, 50);
    EXPECT_EQ(b().GraphY, 472);

    // Beyond the start, where no step can put P, the pen draws and moves nothing.
    b().PX = 310;
    b().PlotGraphStep(0);
    EXPECT_EQ(b().GraphSum, 1);
    EXPECT_EQ(b().GraphX, 50);
}

// Shown after steps made while it was hidden, the graph draws the pen's whole path
// from chi = 0 and nothing beyond the present chi; the pen itself stays where it is.
TEST_F(BoardTest, GraphShownLaterDrawsTheWholePath)
{
    setCard({1, 0, 0, 0, 0});
    b().Check2->setValue(1);
    forward(4);
    b().Check2->setValue(0);
    back(2);
    const double sum = b().GraphSum;
    const double x = b().GraphX;
    const qint16 y = b().GraphY;
    EXPECT_EQ(sum, 2);

    b().Check2->setValue(1);
    EXPECT_EQ(b().GraphSum, sum);
    EXPECT_EQ(b().GraphX, x);
    EXPECT_EQ(b().GraphY, y);
    EXPECT_EQ(graphPixel(42, 476), forms::QBColor(9));
    EXPECT_EQ(graphPixel(57, 468), forms::QBColor(9));
    // The segments beyond chi = 1 that were stepped back while hidden are gone.
    EXPECT_EQ(countPixels(b().gamen->surface(), forms::QBColor(9), 68), 0);
}

#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"

using namespace ratetri;

using namespace ratetri_test;

namespace {

// The upper edge of the start view, about 9.136. An upward curve leaves the view where ax² reaches
// it, and a pan by StartYTop - 3 brings the top edge down to 3.
constexpr double StartYTop = 24 * 8565.0 / 11250 / 2;

// The triangle as the program draws it: with Check2 ticked (which ticks Check1 too).
class TriangleTest : public PlaneTest {
protected:
    void showTriangle(const QString& a, double p1, double p2)
    {
        window.Text1->setText(forms::fromQString(a));
        window.Pt1X = p1;
        window.Pt2X = p2;
        forms::qt::widget(window.Check2)->click();
        ASSERT_EQ(window.Check2->Value(), 1);
    }
};

// The numbers follow from (2, 2) and (4, 8): change in x 4 - 2 = 2, change in y 8 - 2 = 6, rate 6
// / 2 = 3. Each change stands at the middle of its leg, the rate one unit right of the vertical
// leg.
TEST_F(TriangleTest, StartTriangleShowsItsPointsLegsAndNumbers)
{
    showTriangle(QStringLiteral("0.5"), 2, 4);
    // Yellow centres in red rings at (2, 2) and (4, 8).
    for (const QPointF& p : {QPointF(2, 2), QPointF(4, 8)}) {
        EXPECT_EQ(colourAt(p.x(), p.y()), Yellow);
        const QPoint c = pixelOf(p.x(), p.y());
        // The centre is yellow, so the ring is sampled about six pixels away from it.
        EXPECT_EQ(plane().pixel(c.x() - 6, c.y() + 1), Red) << "ring left of " << p.x();
        EXPECT_EQ(plane().pixel(c.x() + 1, c.y() + 6), Red) << "ring below " << p.x();
    }
    // The right angle at (4, 2): the horizontal leg at y = 2, the vertical one at x = 4.
    EXPECT_EQ(colourAt(2.5, 2), Red);
    EXPECT_EQ(colourAt(4, 3.5), Red);
    EXPECT_EQ(colourAt(-3, 4.5), Blue) << "the parabola";
    EXPECT_EQ(colourAt(2.2, 1.5), White) << "nothing below the horizontal leg";

    EXPECT_TRUE(showsNumber(2, 20, 3, 2, NearBlack)) << "the change in x";
    EXPECT_TRUE(showsNumber(6, 20, 4, 5, NearBlack)) << "the change in y";
    EXPECT_TRUE(showsNumber(3, 25, 5, 5, Red)) << "the rate of change";
    EXPECT_FALSE(showsNumber(4, 25, 5, 5, Red)) << "the check can fail";
    // Drawing has to hand back the pen colour and width it found, or later drawing would inherit
    // the triangle's.
    EXPECT_EQ(plane().ForeColor(), Black);
    EXPECT_EQ(plane().DrawWidth(), 1);
}

TEST_F(TriangleTest, PointsInEitherOrderGiveTheSamePicture)
{
    const std::pair<double, double> pairs[] = {{2, 4}, {-4, 2}, {-3, -1}};
    for (const auto& [left, right] : pairs) {
        SCOPED_TRACE(testing::Message() << left << ", " << right);
        window.Pt1X = left;
        window.Pt2X = right;
        window.Check2->setValue(1);
        window.Check3_Click();
        const QImage leftFirst = test_support::qImage(plane().composed());
        window.Pt1X = right;
        window.Pt2X = left;
        window.Check3_Click();
        EXPECT_EQ(test_support::qImage(plane().composed()), leftFirst);
        EXPECT_EQ(window.Pt1X, right) << "the points keep their order";
    }
}

// Changes are taken from left to right whatever the order of the points: 2 - (-4) = 6 in x, 2 - 8
// = -6 in y, rate -6 / 6 = -1.
TEST_F(TriangleTest, RightAngleLiesAtTheLeftPointsHeight)
{
    // Left point (-4, 8) above the right one (2, 2): the corner is at (2, 8), above it.
    showTriangle(QStringLiteral("0.5"), 2, -4);
    EXPECT_EQ(colourAt(-1, 8), Red) << "horizontal leg at the left point's height";
    EXPECT_EQ(colourAt(2, 6.5), Red) << "vertical leg above the right point";
    EXPECT_EQ(colourAt(-1, 5), Red) << "the secant";
    EXPECT_NE(colourAt(-1, 2), Red) << "no leg at the right point's height";
    EXPECT_TRUE(showsNumber(6, 20, -1, 8, NearBlack));
    EXPECT_TRUE(showsNumber(-6, 20, 2, 5, NearBlack));
    EXPECT_TRUE(showsNumber(-1, 25, 3, 5, Red));
}

TEST_F(TriangleTest, EqualXMovesTheFirstPointAThousandthLeft)
{
    showTriangle(QStringLiteral("0.5"), 3, 3);
    EXPECT_DOUBLE_EQ(window.Pt1X, 2.999) << "written back";
    EXPECT_EQ(window.Pt2X, 3);
    const double x1 = 3 - 0.001;
    const double dy = 0.5 * (9 - x1 * x1);
    EXPECT_TRUE(showsNumber(0, 20, (x1 + 3) / 2, 0.5 * x1 * x1, NearBlack)) << "the change in x";
    EXPECT_TRUE(showsNumber(0, 20, 3, 0.5 * (x1 * x1 + 9) / 2, NearBlack)) << "the change in y";
    // The change in y's place is the change in x's own: it moves right, clear of it, and
    // the rate with it.
    const double middle = 0.5 * (x1 * x1 + 9) / 2;
    const int shift = numberShift(0, 20, 3, middle, NearBlack, 1);
    ASSERT_GT(shift, 0);
    EXPECT_TRUE(showsNumber(forms::Int(dy * 10 / (3 - x1)) / 10, 25, rateX(0, 3, middle, shift), middle, Red));
}

// Check1 gets ticked along with Check2 here too, yet no blue pixel may appear.
TEST_F(TriangleTest, ZeroCoefficientGivesAFlatTriangleAndNoParabola)
{
    showTriangle(QStringLiteral("0"), 2, 4);
    EXPECT_EQ(window.Check1->Value(), 1);
    EXPECT_EQ(countColour(Blue), 0);
    EXPECT_EQ(plane().DrawWidth(), 1);
    EXPECT_EQ(colourAt(2.5, 0), Red) << "the leg lies on the x-axis";
    EXPECT_TRUE(showsNumber(0, 20, 4, 0, NearBlack)) << "the change in y";
    EXPECT_TRUE(showsNumber(0, 25, 5, 0, Red)) << "the rate";
}

TEST_F(TriangleTest, NegativeRateIsRoundedDown)
{
    // (-1, 0.5) to (0.5, 0.125): change in y -0.375, rate -0.25.
    showTriangle(QStringLiteral("0.5"), -1, 0.5);
    const double middle = (0.5 + 0.125) / 2;
    // The change in y moves right, clear of the change in x and of the right point's ring.
    const int shift = numberShift(-0.4, 20, 0.5, middle, NearBlack);
    EXPECT_GT(shift, 0);
    EXPECT_TRUE(showsNumber(-0.3, 25, rateX(-0.4, 0.5, middle, shift), middle, Red)) << "right of the change in y";
    EXPECT_TRUE(showsNumber(1.5, 20, -0.25, 0.5, NearBlack));
}

TEST_F(TriangleTest, AuxiliaryLineExtendsTheSecantAcrossTheView)
{
    showTriangle(QStringLiteral("0.5"), 2, 4);
    // The secant through (2, 2) and (4, 8) is y = 3x - 4.
    EXPECT_NE(colourAt(1, -1), Red);
    EXPECT_NE(colourAt(4.3, 8.9), Red);
    forms::qt::widget(window.Check3)->click();
    EXPECT_EQ(colourAt(1, -1), Red);
    EXPECT_EQ(colourAt(-1, -7), Red);
    EXPECT_EQ(colourAt(4.3, 8.9), Red);
    forms::qt::widget(window.Check3)->click();
    EXPECT_NE(colourAt(1, -1), Red);
}

TEST_F(TriangleTest, TriangleIsTransientAndParabolaFollowsTheCallersLayer)
{
    showTriangle(QStringLiteral("0.5"), 2, 4);
    const QPoint point = pixelOf(2, 2) + QPoint(-6, 3);
    const QPoint curve = pixelOf(-2.5, 3.125);
    ASSERT_EQ(ringColourAt(2, 2), Red);
    EXPECT_EQ(forms::fromQColor(test_support::qImage(window.Form1.surface().persistentImage()).pixel(point)), White);
    EXPECT_EQ(forms::fromQColor(test_support::qImage(window.Form1.surface().persistentImage()).pixel(curve)), White);
    plane().Cls();
    EXPECT_EQ(ringColourAt(2, 2), White) << "a Cls removes the triangle and keeps the grid";
    EXPECT_TRUE(colourNear(6.5, 2, Black));

    window.Form_MouseDown(1, 0, 2, 2);
    EXPECT_EQ(forms::fromQColor(test_support::qImage(plane().persistentImage()).pixel(curve)), Blue)
        << "drawn persistent for the drag";
    EXPECT_EQ(colourAt(2, 2), Yellow);
    plane().Cls();
    EXPECT_EQ(colourAt(-2.5, 3.125), Blue);
}

struct RangeCase {
    const char* a;
    double start;
    double end;
    std::vector<QPointF> onCurve;
};

TEST_F(PlaneTest, ParabolaRunsOverItsXRange)
{
    const double r1 = std::sqrt(StartYTop);
    const double r005 = std::sqrt(StartYTop / 0.05);
    const RangeCase cases[] = {
        {"1", -r1, r1, {{-2, 4}, {0, 0}, {2.9, 8.41}}},
        {"0.05", -12, 12, {{-11.9, 7.0805}, {11.9, 7.0805}, {5, 1.25}}},
        {"-0.05", -r005, r005, {{-11.9, -7.0805}, {11.9, -7.0805}}},
        {"-1", -12, 12, {{-2, -4}, {2.9, -8.41}}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.a);
        window.Text1->setText(forms::fromQString(QString::fromUtf8(c.a)));
        const DotRange range
            = parabolaDotRange(window.coefficient(), window.XMin, window.XMax, window.YBottom, window.YTop);
        ASSERT_FALSE(range.empty);
        EXPECT_NEAR(range.start, c.start, 1e-12);
        EXPECT_NEAR(range.end, c.end, 1e-12);
        window.Check1->setValue(0);
        window.Check1->setValue(1);
        for (const QPointF& p : c.onCurve)
            EXPECT_EQ(colourAt(p.x(), p.y()), Blue) << "at x " << p.x();
        EXPECT_EQ(plane().DrawWidth(), 1);
    }
    EXPECT_NEAR(r1, 3.0226, 1e-4);
    EXPECT_NEAR(r005, 13.517, 1e-3);
}

TEST_F(PlaneTest, ParabolaWhollyAboveTheViewDrawsNothing)
{
    window.Text1->setText(u"1");
    window.Form_MouseDown(1, 0, 0, 0);
    window.Form_MouseMove(1, 0, 0, 10);
    window.Form_MouseUp(1, 0, 0, 10);
    ASSERT_LT(window.YTop, 0);
    EXPECT_TRUE(parabolaDotRange(1, window.XMin, window.XMax, window.YBottom, window.YTop).empty);
    forms::qt::widget(window.Check1)->click();
    EXPECT_EQ(countColour(Blue), 0);
    EXPECT_EQ(plane().DrawWidth(), 1);
    EXPECT_TRUE(errors.empty());
}

struct PannedCase {
    const char* a;
    // The pan: the view's x and y shift by minus these.
    double panX;
    double panY;
};

// After any pan the curve is drawn wherever it runs inside the view, up to its edges.
TEST_F(PlaneTest, PannedCurveIsDrawnWhereverItCrossesTheView)
{
    const PannedCase cases[] = {
        // View x from -20 to 4 and y from -15 to 3: the curve runs on to the left edge.
        {"-0.05", 8, StartYTop - 3},
        {"-0.1", 8, StartYTop - 3},
        {"-1", 8, StartYTop - 3},
        // A view wholly below the x-axis.
        {"-0.05", 0, StartYTop + 3},
        {"-0.3", -6, StartYTop + 1},
        // The mirror images for an upward curve.
        {"0.05", -8, -(StartYTop - 3)},
        {"0.1", 8, -(StartYTop - 3)},
        {"0.05", 0, -(StartYTop + 3)},
        // A view that the curve crosses through its side edges only.
        {"-0.02", 0, StartYTop - 1},
    };
    for (const PannedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " panned " << c.panX << ", " << c.panY);
        window.Text1->setText(forms::fromQString(QString::fromUtf8(c.a)));
        forms::qt::widget(window.Check1)->click();
        press(0, 0);
        move(c.panX, c.panY);
        release(c.panX, c.panY);
        const double a = window.coefficient();
        const double margin = 0.2;
        int inside = 0;
        for (double x = window.XMin + margin; x < window.XMax - margin; x += 0.125) {
            const double y = a * x * x;
            if (y < window.YBottom + margin || y > window.YTop - margin)
                continue;
            ++inside;
            EXPECT_TRUE(colourNear(x, y, Blue, 1)) << "at x " << x << ", y " << y;
        }
        EXPECT_GT(inside, 10) << "the curve crosses the view";
        // Back to the start view, with the curve off.
        forms::qt::widget(window.Check1)->click();
        press(0, 0);
        move(-c.panX, -c.panY);
        release(-c.panX, -c.panY);
        ASSERT_NEAR(window.XMin, -12, 1e-9);
    }
}

TEST_F(PlaneTest, FlatParabolaIsDrawnOnlyAcrossTheView)
{
    // The curve leaves the view millions of steps beyond its edges; the dots that show
    // lie along the x-axis from edge to edge.
    for (const char* a : {"1e-12", "-1e-12", "1e-300", "5e-324"}) {
        SCOPED_TRACE(a);
        window.Text1->setText(forms::fromQString(QString::fromUtf8(a)));
        window.Check1->setValue(0);
        window.Check1->setValue(1);
        for (double x : {-11.99, -6.0, 0.01, 5.5, 11.99})
            EXPECT_EQ(colourAt(x, 0), Blue) << "at x " << x;
        EXPECT_EQ(colourAt(5.5, 0.5), White);
    }
}

} // namespace

namespace {

// Where a downward curve runs on beyond the side edges, the dots centred just beyond them
// still paint their halves inside: the edge columns show what the same columns show once
// panned inwards.
TEST_F(PlaneTest, ParabolaReachesBothSideEdges)
{
    const int pan = 40;
    const int strip = 8;
    const auto bluePixels = [&](int firstColumn) {
        QImage mask(strip, plane().clientSize().height, QImage::Format_RGB32);
        for (int j = 0; j < mask.height(); ++j)
            for (int i = 0; i < strip; ++i)
                mask.setPixel(i, j, plane().pixel(firstColumn + i, j) == Blue ? 0xFF0000FF : 0xFFFFFFFF);
        return mask;
    };
    const auto panBy = [&](int pixels) {
        pressAtPixel(QPointF(300, 540));
        moveToPixel(QPointF(300 + pixels, 540));
        release(0, 0);
    };
    for (const char* a : {"-0.05", "-0.02", "-0.045", "-0.035"}) {
        SCOPED_TRACE(a);
        window.Text1->setText(forms::fromQString(QString::fromUtf8(a)));
        window.Check1->setValue(0);
        window.Check1->setValue(1);
        const int width = plane().clientSize().width;
        const QImage left = bluePixels(0);
        const QImage right = bluePixels(width - strip);
        ASSERT_GT(test_support::countColour(left, 0xFF0000FF), 0);
        ASSERT_GT(test_support::countColour(right, 0xFF0000FF), 0);
        panBy(pan);
        EXPECT_TRUE(bluePixels(pan) == left) << "the left edge";
        panBy(-2 * pan);
        EXPECT_TRUE(bluePixels(width - strip - pan) == right) << "the right edge";
        panBy(pan);
        ASSERT_NEAR(window.XMin, -12, 1e-12);
    }
}

struct SecantCase {
    const char* a;
    double p1;
    double p2;
};

// With 補助線 ticked the secant runs on through both points to the view's edges, also
// where it crosses the view along its diagonal.
TEST_F(TriangleTest, AuxiliaryLineRunsToTheEdgesOfTheView)
{
    const SecantCase cases[] = {
        {"-0.074", -11, 0.8},
        {"0.074", -0.8, 11},
        {"0.5", 2, 4},
        {"0.05", -10, -1},
        {"-0.3", -1, 2},
    };
    for (const SecantCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ": " << c.p1 << " to " << c.p2);
        showTriangle(QString::fromUtf8(c.a), c.p1, c.p2);
        forms::qt::widget(window.Check3)->click();
        const double a = window.coefficient();
        const double x1 = std::min(c.p1, c.p2);
        const double x2 = std::max(c.p1, c.p2);
        const double slope = a * (x1 + x2);
        const double inset = 3 * (window.XMax - window.XMin) / plane().clientSize().width;
        int checked = 0;
        for (double x = window.XMin + inset; x < window.XMax - inset; x += 0.125) {
            const double y = a * x1 * x1 + slope * (x - x1);
            if (y < window.YBottom + inset || y > window.YTop - inset)
                continue;
            // The points' yellow centres lie over the line.
            const QPointF at = forms::toQPointF(plane().toPixels(x, y));
            const auto near = [&](double px) {
                const QPointF point = forms::toQPointF(plane().toPixels(px, a * px * px));
                return std::hypot(at.x() - point.x(), at.y() - point.y()) < 8;
            };
            if (near(x1) || near(x2))
                continue;
            ++checked;
            EXPECT_TRUE(colourNear(x, y, Red, 2)) << "at x " << x << ", y " << y;
        }
        EXPECT_GT(checked, 40);
        forms::qt::widget(window.Check3)->click();
        forms::qt::widget(window.Check2)->click();
    }
}

} // namespace

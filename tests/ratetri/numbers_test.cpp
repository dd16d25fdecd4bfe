#include "qt_geometry.h"
#include "qt_paint.h"
#include "qt_text.h"
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QTest>

using namespace ratetri;

using namespace ratetri_test;

namespace {

// A decimal text with at most three places as an exact count of thousandths.
long long thousandths(const std::string& text)
{
    const bool negative = text.front() == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string places = point == std::string::npos ? std::string() : digits.substr(point + 1);
    places.resize(3, '0');
    const long long value = std::stoll(whole.empty() ? "0" : whole) * 1000 + std::stoll(places);
    return negative ? -value : value;
}

// Floor of n / d for d > 0, in whole numbers.
long long floorDiv(long long n, long long d)
{
    return n / d - (n % d != 0 && n < 0 ? 1 : 0);
}

// The three numbers as a person computes them in decimal: for y = a x² the change in y is
// a (x2² - x1²) and the rate a (x1 + x2), each rounded down to tenths.
TriangleNumbers decimalNumbers(const std::string& a, const std::string& x1, const std::string& x2)
{
    const long long A = thousandths(a);
    const long long X1 = thousandths(x1);
    const long long X2 = thousandths(x2);
    const long long dx = floorDiv((X2 - X1) * 10, 1000);
    const long long dy = floorDiv(A * (X2 * X2 - X1 * X1) * 10, 1000LL * 1000 * 1000);
    const long long rate = floorDiv(A * (X1 + X2) * 10, 1000LL * 1000);
    return {dx / 10.0, dy / 10.0, rate / 10.0};
}

TEST(TriangleNumbers, AreTheDecimalValuesRoundedDownToTenths)
{
    const char* const coefficients[]
        = {"0.5", "0.7", "-0.2", "-0.125", "1", "0.1", "0.3", "-0.3", "2.5", "-1.75", "0.05", "0.01", "-3", "0.6"};
    // Start points, points a drag leaves at non-integer places, and near neighbours.
    const char* const points[] = {
        "2", "4", "2.5", "2.7", "-1", "0.5", "-3.3", "0.1", "0.3", "10.1", "10.3", "-4", "-0.7", "6.6", "2.999", "3"};
    int differsFromBinaryFloor = 0;
    for (const char* a : coefficients) {
        for (const char* p : points) {
            for (const char* q : points) {
                const double x1 = std::stod(p);
                const double x2 = std::stod(q);
                if (!(x1 < x2))
                    continue;
                SCOPED_TRACE(std::string("a ") + a + ", x " + p + " to " + q);
                const double value = std::stod(a);
                const TriangleNumbers expected = decimalNumbers(a, p, q);
                const TriangleNumbers printed = triangleNumbers(value, x1, x2);
                EXPECT_EQ(printed.changeX, expected.changeX);
                EXPECT_EQ(printed.changeY, expected.changeY);
                EXPECT_EQ(printed.rate, expected.rate);
                const double y1 = x1 * x1 * value;
                const double y2 = x2 * x2 * value;
                if (forms::Int((y2 - y1) * 10) / 10 != expected.changeY
                    || forms::Int((y2 - y1) * 10 / (x2 - x1)) / 10 != expected.rate
                    || forms::Int((x2 - x1) * 10) / 10 != expected.changeX)
                    ++differsFromBinaryFloor;
            }
        }
    }
    EXPECT_GT(differsFromBinaryFloor, 0) << "the grid holds values the binary floor gets wrong";
}

struct NumbersCase {
    double a;
    double x1;
    double x2;
    TriangleNumbers printed;
};

TEST(TriangleNumbers, ExamplesRoundAsAPersonDoes)
{
    const NumbersCase cases[] = {
        {0.7, 2, 4, {2, 8.4, 4.2}},
        {-0.2, 2, 4, {2, -2.4, -1.2}},
        {0.5, 2, 4, {2, 6, 3}},
        // Values off a tenth still round down, negative ones away from zero.
        {0.25, 0, 3, {3, 2.2, 0.7}},
        {0.5, -1, 0.5, {1.5, -0.4, -0.3}},
        {0, 2, 4, {2, 0, 0}},
        // The equal-x case: the first point a thousandth left of the second.
        {0.5, 3 - 0.001, 3, {0, 0, 2.9}},
        {1e300, 0, 1e-150, {0, 1, 1e150}},
    };
    for (const NumbersCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ": " << c.x1 << " to " << c.x2);
        const TriangleNumbers printed = triangleNumbers(c.a, c.x1, c.x2);
        EXPECT_EQ(printed.changeX, c.printed.changeX);
        EXPECT_EQ(printed.changeY, c.printed.changeY);
        EXPECT_EQ(printed.rate, c.printed.rate);
    }
}

// The triangle as the program draws it: with Check2 ticked (which ticks Check1 too).
class NumbersTest : public PlaneTest {
protected:
    void showTriangle(const QString& a, double p1, double p2)
    {
        window.Text1->setText(forms::fromQString(a));
        window.Pt1X = p1;
        window.Pt2X = p2;
        forms::qt::widget(window.Check2)->click();
        ASSERT_EQ(window.Check2->Value(), 1);
    }

    int redPixelsIn(const QRect& box)
    {
        int count = 0;
        for (int j = box.top(); j <= box.bottom(); ++j)
            for (int i = box.left(); i <= box.right(); ++i)
                if (plane().pixel(i, j) == Red)
                    ++count;
        return count;
    }
};

struct DraggedCase {
    const char* a;
    const char* x1;
    const char* x2;
};

// With the points dragged to their places, the window prints the decimal values.
TEST_F(NumbersTest, WindowPrintsTheDecimalValuesOfDraggedPoints)
{
    const DraggedCase cases[] = {
        {"0.7", "2", "4"},
        {"-0.2", "2", "4"},
        {"0.3", "2.7", "4.1"},
        {"-0.6", "1.3", "3.3"},
        {"-0.125", "-2.5", "3.7"},
        {"0.1", "2.2", "6.6"},
        {"1", "1.1", "2.7"},
    };
    for (const DraggedCase& c : cases) {
        SCOPED_TRACE(std::string("a ") + c.a + ", x " + c.x1 + " to " + c.x2);
        window.Text1->setText(forms::fromQString(QString::fromUtf8(c.a)));
        forms::qt::widget(window.Check2)->click();
        const double x1 = std::stod(c.x1);
        const double x2 = std::stod(c.x2);
        dragPoint(2, x1);
        dragPoint(4, x2);
        ASSERT_EQ(window.Pt1X, x1);
        ASSERT_EQ(window.Pt2X, x2);
        const double a = window.coefficient();
        const double y1 = x1 * x1 * a;
        const double y2 = x2 * x2 * a;
        const double middle = (y1 + y2) / 2;
        const TriangleNumbers expected = decimalNumbers(c.a, c.x1, c.x2);
        EXPECT_TRUE(showsNumber(expected.changeX, 20, (x1 + x2) / 2, y1, NearBlack)) << "the change in x";
        // The change in y where it collides moves right, clear of the others, and the rate with it.
        const int shift = numberShift(expected.changeY, 20, x2, middle, NearBlack);
        EXPECT_GE(shift, 0) << "the change in y";
        EXPECT_TRUE(showsNumber(expected.rate, 25, rateX(expected.changeY, x2, middle, shift), middle, Red))
            << "the rate";
        EXPECT_FALSE(showsNumber(expected.changeY - 0.1, 20, x2, middle, NearBlack, shift)) << "the check can fail";
        forms::qt::widget(window.Check2)->click();
        window.Pt1X = 2;
        window.Pt2X = 4;
    }
}

struct OverlapCase {
    const char* a;
    const char* p1;
    const char* p2;
};

// The first and last columns holding the colour in the rows [top, bottom] right of column
// `from`; {-1, -1} when none does.
std::pair<int, int> inkColumns(forms::Surface& plane, forms::Colour colour, int top, int bottom, int from)
{
    int first = -1;
    int last = -1;
    const QSize size = forms::toQSize(plane.clientSize());
    for (int i = std::max(from + 1, 0); i < size.width(); ++i)
        for (int j = std::max(top, 0); j <= std::min(bottom, size.height() - 1); ++j)
            if (plane.pixel(i, j) == colour) {
                first = first < 0 ? i : first;
                last = i;
                break;
            }
    return {first, last};
}

// A change in y wider than one unit pushes the red rate right, to just after its text,
// at the same height; a narrow one leaves the rate one unit right of the right point.
// The inks are found on the window: right of the vertical leg and the right point's
// ring, the rows of the two texts hold only them.
TEST_F(NumbersTest, RateStartsRightOfTheChangeInY)
{
    const OverlapCase cases[] = {
        {"0.5", "2", "5"},
        {"0.7", "2", "4"},
        {"-0.7", "2", "4"},
        {"-0.5", "1", "4"},
        {"1.5", "2", "-1"},
        {"1.5", "1", "2.5"},
        {"-1.75", "-1", "2"},
        {"0.5", "2", "4"},
        {"0.25", "-6", "-2"},
        {"0.1", "2.2", "6.6"},
    };
    const int legHalf = 3;
    const int ringRadius = 8;
    const QFontMetricsF rateFont(forms::toQFont(forms::Font{plane().font().name, 25, false}));
    const QFontMetricsF changeFont(forms::toQFont(forms::Font{plane().font().name, 20, false}));
    const int blank = static_cast<int>(std::ceil(rateFont.horizontalAdvance(QLatin1Char(' '))));
    // The blank space of the two glyphs that face each other, within their boxes.
    const int bearings = 8;
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(std::string("a ") + c.a + ", x " + c.p1 + " and " + c.p2);
        const double p1 = std::stod(c.p1);
        const double p2 = std::stod(c.p2);
        showTriangle(QString::fromUtf8(c.a), p1, p2);
        const double x2 = std::max(p1, p2);
        const double a = window.coefficient();
        const double middle = (p1 * p1 * a + p2 * p2 * a) / 2;
        const TriangleNumbers expected = p1 < p2 ? decimalNumbers(c.a, c.p1, c.p2) : decimalNumbers(c.a, c.p2, c.p1);

        const QRect changeBox = printedBox(expected.changeY, 20, x2, middle);
        EXPECT_TRUE(showsNumber(expected.changeY, 20, x2, middle, NearBlack));
        const int leg = static_cast<int>(std::round(plane().toPixelsX(x2)));
        EXPECT_EQ(redPixelsIn(changeBox.adjusted(leg + legHalf + 1 - changeBox.left(), 0, 0, 0)), 0);

        const int top = static_cast<int>(std::round(plane().toPixelsY(middle)));
        const auto [changeFirst, changeLast]
            = inkColumns(plane(), NearBlack, top, top + static_cast<int>(changeFont.height()), leg + legHalf);
        const auto [rateFirst, rateLast]
            = inkColumns(plane(), Red, top, top + static_cast<int>(rateFont.height()), leg + ringRadius);
        ASSERT_GE(changeLast, 0) << "the change in y has ink right of the leg";
        ASSERT_GE(rateFirst, 0) << "the rate has ink in the change in y's rows";
        EXPECT_LT(changeLast, rateFirst) << "the rate's ink starts right of the change in y's";
        const int unitRight = static_cast<int>(std::round(plane().toPixelsX(x2 + 1)));
        EXPECT_GE(rateFirst, unitRight) << "never left of one unit right of the point";
        EXPECT_LE(rateFirst, std::max(unitRight, changeLast + 1) + blank + bearings) << "just right, not farther";

        const double rateAt = rateX(expected.changeY, x2, middle);
        EXPECT_TRUE(showsNumber(expected.rate, 25, rateAt, middle, Red));
        EXPECT_FALSE(printedBox(expected.rate, 25, rateAt, middle).intersects(changeBox));
        forms::qt::widget(window.Check2)->click();
    }
}

} // namespace

namespace {

// An exact fraction, for the places a pointer gives on a view that pans and resizes.
struct Fraction {
    __int128 num = 0;
    __int128 den = 1;
};

__int128 gcd128(__int128 a, __int128 b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

Fraction reduced(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 g = gcd128(num, den);
    return {num / g, den / g};
}

Fraction operator+(Fraction a, Fraction b)
{
    return reduced(a.num * b.den + b.num * a.den, a.den * b.den);
}
Fraction operator-(Fraction a, Fraction b)
{
    return reduced(a.num * b.den - b.num * a.den, a.den * b.den);
}
Fraction operator*(Fraction a, Fraction b)
{
    return reduced(a.num * b.num, a.den * b.den);
}
Fraction operator/(Fraction a, Fraction b)
{
    return reduced(a.num * b.den, a.den * b.num);
}

// Int(10 v) / 10: the fraction rounded down to tenths.
double floorTenths(Fraction v)
{
    const __int128 n = v.num * 10;
    __int128 q = n / v.den;
    if (n % v.den != 0 && n < 0)
        --q;
    return static_cast<double>(static_cast<long long>(q)) / 10;
}

Fraction decimal(const char* text)
{
    return reduced(thousandths(text), 1000);
}

// One thing the pupil does to the view: drag the plane this many pixels right and down
// (left and up when negative), or resize the window's client area.
struct ViewStep {
    QPoint pan;
    QSize resize;
    // The moves between whole pixels, as at a zoom of any size: a seventeenth off.
    bool betweenPixels = false;
};

struct PanCase {
    const char* name;
    const char* a;
    std::vector<ViewStep> steps;
    // The pixel columns the two points are then dragged to.
    int u1;
    int u2;
};

class PannedNumbersTest : public NumbersTest {
protected:
    // A drag of the plane by whole pixels, pressed where no point is, in moves of a few
    // whole pixels as a mouse makes them.
    void panBy(QPoint pixels, bool betweenPixels = false)
    {
        const QSize client = forms::toQSize(plane().clientSize());
        const QPoint from = QPoint(client.width() / 2, client.height() - 10) - pixels / 2;
        pressAtPixel(from);
        ASSERT_EQ(window.DragTarget, 3) << "the press pans";
        const int moves = std::max(1, (std::max(std::abs(pixels.x()), std::abs(pixels.y())) + 6) / 7);
        for (int i = 1; i <= moves; ++i) {
            const double off = betweenPixels && i < moves ? 1.0 / 17 : 0;
            moveToPixel(from + QPoint(pixels.x() * i / moves, pixels.y() * i / moves) + QPointF(off, off));
        }
        release(0, 0);
    }

    // A drag of a point from where it is to the pixel column u, along the curve.
    void dragPointToColumn(int which, int u)
    {
        const double a = window.coefficient();
        const double from = which == 1 ? window.Pt1X : window.Pt2X;
        press(from, from * from * a);
        ASSERT_EQ(window.DragTarget, which) << "the press picks the point";
        const double to = planeAt(QPointF(u, 0)).x();
        const int moves = static_cast<int>(std::ceil(std::abs(to - from) / 0.05));
        for (int i = 1; i < moves; ++i) {
            const double x = from + (to - from) * i / moves;
            move(x, x * x * a);
        }
        move(to, to * to * a);
        release(to, to * to * a);
    }
};

// After pans, drags and resizes the numbers are those of the places the pointer put the
// points at: the view's left edge is -12 less the pans, each of its pixels times the
// width of a pixel then (24 units over the client's width), and a point at column u lies
// u such widths right of it. Checked against that arithmetic done exactly.
TEST_F(PannedNumbersTest, NumbersAfterPansAreThoseOfTheExactPlaces)
{
    const std::vector<ViewStep> outAndBack = [] {
        std::vector<ViewStep> steps(12, ViewStep{{-780, 0}, {}});
        steps.insert(steps.end(), 12, ViewStep{{780, 0}, {}});
        return steps;
    }();
    const PanCase cases[] = {
        {"144 right, points at -1.6 and 1.6", "0.5", {{{144, 0}, {}}}, 469, 569},
        {"164 right, points at -0.8 and 0", "-1", {{{164, 0}, {}}}, 514, 539},
        {"twelve 780 left and right, points at -1.6 and 0.8", "0.5", outAndBack, 325, 400},
        // The view moved up only: the points at -11.36 and -11.04 of the start view.
        {"2000 down, points at -11.36 and -11.04", "0.5", {{{0, 2000}, {}}}, 20, 30},
        {"three pans, points off whole tenths", "0.3", {{{37, 5}, {}}, {{-250, -3}, {}}, {{13, 0}, {}}}, 101, 211},
        {"pans apart by a pixel each", "0.5", {{{1, 0}, {}}, {{1, 1}, {}}, {{-1, 0}, {}}, {{1, -1}, {}}, {{-3, 0}, {}}},
            350, 400},
        {"a pan, a resize, a pan", "0.2", {{{144, 0}, {}}, {{}, {900, 600}}, {{-55, 0}, {}}}, 412, 488},
        {"resized twice between pans", "-0.25",
            {{{100, 0}, {}}, {{}, {751, 571}}, {{33, 0}, {}}, {{}, {750, 571}}, {{-133, 0}, {}}}, 300, 450},
        {"144 right in moves between pixels", "0.5", {{{144, 0}, {}, true}}, 469, 569},
        {"twelve 780 out and back between pixels", "0.5",
            [&] {
                std::vector<ViewStep> steps = outAndBack;
                for (ViewStep& step : steps)
                    step.betweenPixels = true;
                return steps;
            }(),
            325, 400},
        {"a resize to an odd width, then pans", "0.1", {{{}, {617, 500}}, {{-29, 0}, {}}, {{271, 0}, {}}}, 396, 473},
    };
    const double startYTop = window.YTop;
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        RateWindowProbe& w = window;
        w.Text1->setText(forms::fromQString(QString::fromUtf8(c.a)));
        forms::qt::widget(w.Check2)->click();
        ASSERT_EQ(w.Check2->Value(), 1);

        // The view's left edge, exactly.
        Fraction left = reduced(-12, 1);
        for (const ViewStep& step : c.steps) {
            if (!step.resize.isEmpty()) {
                resizeClient(step.resize.width(), step.resize.height());
                continue;
            }
            const int width = plane().clientSize().width;
            panBy(step.pan, step.betweenPixels);
            left = left - reduced(step.pan.x() * 24, width);
        }
        const int width = plane().clientSize().width;
        ASSERT_NEAR(w.XMin, static_cast<double>(left.num) / static_cast<double>(left.den), 1e-9);
        dragPointToColumn(1, c.u1);
        dragPointToColumn(2, c.u2);

        const Fraction x1 = left + reduced(c.u1 * 24, width);
        const Fraction x2 = left + reduced(c.u2 * 24, width);
        const Fraction a = decimal(c.a);
        const Fraction changeY = a * (x2 * x2 - x1 * x1);
        const TriangleNumbers expected{floorTenths(x2 - x1), floorTenths(changeY), floorTenths(changeY / (x2 - x1))};

        const double p1 = w.Pt1X;
        const double p2 = w.Pt2X;
        const double y1 = p1 * p1 * w.coefficient();
        const double y2 = p2 * p2 * w.coefficient();
        const double middle = (y1 + y2) / 2;
        const double points = forms::Int(w.Form1.Width() * 20 / 11490.0);
        const double ratePoints = forms::Int(w.Form1.Width() * 25 / 11490.0);
        EXPECT_TRUE(showsNumber(expected.changeX, points, (p1 + p2) / 2, y1, NearBlack))
            << "the change in x " << expected.changeX;
        const int changeYShift = numberShift(expected.changeY, points, p2, middle, NearBlack);
        EXPECT_GE(changeYShift, 0) << "the change in y " << expected.changeY;
        EXPECT_GE(numberShift(expected.rate, ratePoints, p2 + 1, middle, Red), 0) << "the rate " << expected.rate;

        // The start view and points again.
        forms::qt::widget(w.Check2)->click();
        resizeClient(750, 571);
        w.XMin = -12;
        w.XMax = 12;
        w.YBottom = -startYTop;
        w.YTop = startYTop;
        w.Pt1X = 2;
        w.Pt2X = 4;
        w.Form_Activate();
    }
}

} // namespace

namespace {

struct LabelCase {
    const char* name;
    const char* a;
    const char* p1;
    const char* p2;
};

QRect boundsOf(const std::vector<QPoint>& ink, int shift)
{
    QRect bounds;
    for (const QPoint& p : ink)
        bounds |= QRect(p + QPoint(shift, 0), QSize(1, 1));
    return bounds;
}

// The horizontal white between two ink boxes whose rows meet; a large number when their
// rows do not meet.
int gapBetween(const QRect& a, const QRect& b)
{
    if (a.bottom() < b.top() || b.bottom() < a.top())
        return 1 << 20;
    if (a.intersects(b))
        return -1;
    return a.left() > b.right() ? a.left() - b.right() - 1 : b.left() - a.right() - 1;
}

// The change in y's label keeps clear of the change in x's and of the points' rings: the
// inks, read back from the window, never meet, and where they would at the design's place
// the change in y moves right just far enough; elsewhere it stays at that place. The red
// rate follows it.
TEST_F(NumbersTest, ChangeInYKeepsClearOfTheChangeInXAndThePoints)
{
    const LabelCase cases[] = {
        {"3.2 and -.2 on one row", "0.5", "-1.65", "1.55"},
        {"-1 beside 2.4 on the right ring", "-1", "-1", "1.4"},
        {"the start triangle", "0.5", "2", "4"},
        {"a flat triangle", "0", "2", "4"},
        {"equal x: both changes at one place", "0.5", "3", "3"},
        {"points close together", "0.5", "2", "2.2"},
        {"the left point higher", "0.5", "2", "-4"},
        {"a downward curve, the change in x wide", "-0.2", "1.5", "2.5"},
        {"a long base and a small change in y", "0.1", "-6", "5.8"},
        {"in the other order", "0.1", "5.8", "-6"},
    };
    const int blank
        = static_cast<int>(std::ceil(QFontMetricsF(forms::toQFont(forms::Font{plane().font().name, 20, false}))
                                         .horizontalAdvance(QLatin1Char(' '))));
    int meeting = 0;
    int apart = 0;
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        showTriangle(QString::fromUtf8(c.a), std::stod(c.p1), std::stod(c.p2));
        const double x1 = std::min(window.Pt1X, window.Pt2X);
        const double x2 = std::max(window.Pt1X, window.Pt2X);
        const double a = window.coefficient();
        const double y1 = x1 * x1 * a;
        const double y2 = x2 * x2 * a;
        const double middle = (y1 + y2) / 2;
        const TriangleNumbers numbers = triangleNumbers(a, x1, x2);

        ASSERT_TRUE(showsNumber(numbers.changeX, 20, (x1 + x2) / 2, y1, NearBlack)) << "the change in x stays";
        const QRect changeX = boundsOf(inkOf(numbers.changeX, 20, (x1 + x2) / 2, y1), 0);
        std::vector<QRect> rings;
        for (const QPointF& point : {QPointF(x1, y1), QPointF(x2, y2)}) {
            const QPointF centre = forms::toQPointF(plane().toPixels(point.x(), point.y()));
            rings.push_back(QRect(static_cast<int>(std::nearbyint(centre.x())) - 8,
                static_cast<int>(std::nearbyint(centre.y())) - 8, 16, 16));
        }

        const std::vector<QPoint> changeYInk = inkOf(numbers.changeY, 20, x2, middle);
        // Where the change in y would not meet the others: its ink clear of the change in
        // x's by more than a blank and of the rings.
        const auto clearAt = [&](int shift, int textGap, int ringGap) {
            const QRect box = boundsOf(changeYInk, shift);
            bool clear = gapBetween(box, changeX) >= textGap;
            for (const QRect& ring : rings)
                clear = clear && gapBetween(box, ring) >= ringGap;
            return clear;
        };
        // The first place right of the design's where the window shows the change in y
        // with its ink apart from the change in x's.
        int shift = -1;
        for (int from = 0; from <= 240 && shift < 0; ++from) {
            const int found = numberShift(numbers.changeY, 20, x2, middle, NearBlack, from);
            if (found < 0)
                break;
            if (!boundsOf(changeYInk, found).intersects(changeX))
                shift = found;
            from = found;
        }
        ASSERT_GE(shift, 0) << "the change in y is shown on its row";
        EXPECT_TRUE(clearAt(shift, 1, 0)) << "its ink meets another at " << shift;
        if (!clearAt(0, 0, 0)) {
            ++meeting;
            EXPECT_GT(shift, 0) << "it moves where it would meet another";
        }
        if (clearAt(0, blank + 2, 2)) {
            ++apart;
            EXPECT_EQ(shift, 0) << "it keeps the design's place where nothing is near";
        }
        int least = 0;
        while (!clearAt(least, 1, 0))
            ++least;
        EXPECT_LE(shift, least + blank + 2) << "just clear, not farther";

        const double rateAt = rateX(numbers.changeY, x2, middle, shift);
        EXPECT_TRUE(showsNumber(numbers.rate, 25, rateAt, middle, Red)) << "the rate right of it";
        EXPECT_FALSE(boundsOf(inkOf(numbers.rate, 25, rateAt, middle), 0).intersects(boundsOf(changeYInk, shift)));
        forms::qt::widget(window.Check2)->click();
    }
    EXPECT_GE(meeting, 5) << "the table holds labels that would meet";
    EXPECT_GE(apart, 2) << "and labels that would not";
}

} // namespace

namespace {

// The pupil's gestures at a zoom: the triangle between x 1 and 2 of y = 0.875 x², a pan
// of 252 screen pixels to the right, then the points dragged to two screen columns.
class ZoomedNumbersTest : public PlaneTest {
protected:
    void playAtZoom(double zoom, int column1, int column2)
    {
        window.XMin = -12;
        window.XMax = 12;
        window.Form_Activate();
        window.Text1->setText(u"0.875");
        window.Pt1X = 1;
        window.Pt2X = 2;
        window.Check2->setValue(1);
        forms::Form& form = window.form();
        QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, QPoint(700, 900));
        ASSERT_EQ(window.DragTarget, 3);
        for (int i = 1; i <= 36; ++i)
            QTest::mouseMove(&forms::qt::widget(form), QPoint(700 + 7 * i, 900));
        QTest::mouseRelease(&forms::qt::widget(form), Qt::LeftButton, {}, QPoint(952, 900));
        dragTo(zoom, 1, column1);
        dragTo(zoom, 2, column2);
    }

private:
    QPoint screenAt(double zoom, double x)
    {
        const double a = window.coefficient();
        const QPointF p = forms::toQPointF(plane().toPixels(x, a * x * x)) * zoom;
        return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    }

    // A point along the curve to the screen column, in moves of a few screen pixels.
    void dragTo(double zoom, double from, int column)
    {
        forms::Form& form = window.form();
        const QPoint start = screenAt(zoom, from);
        QTest::mousePress(&forms::qt::widget(form), Qt::LeftButton, {}, start);
        ASSERT_EQ(window.MouseState, 2);
        ASSERT_NE(window.DragTarget, 3);
        const int moves = std::max(1, std::abs(column - start.x()) / 4);
        for (int i = 1; i <= moves; ++i) {
            const int c = start.x() + (column - start.x()) * i / moves;
            QTest::mouseMove(&forms::qt::widget(form),
                QPoint(c,
                    screenAt(zoom, forms::toQPointF(plane().fromPixels(forms::fromQPointF(QPointF(c / zoom, 0)))).x())
                        .y()));
        }
        QTest::mouseRelease(&forms::qt::widget(form), Qt::LeftButton, {}, QPoint(column, 0));
    }
};

// At 175 % the pointer lands on sevenths of four logical pixels; a pan and two points
// placed there by the mouse give the numbers of those exact places. After the pan of 144
// logical pixels, points at screen columns summing to 1804, 1829, 1854 or 1879 give a
// rate of 0.875 (x1 + x2) = -0.2, 0.2, 0.6 or 1 exactly.
TEST_F(ZoomedNumbersTest, NumbersAtAFractionalZoomAreThoseOfTheExactPlaces)
{
    const double zoom = 1.75;
    const std::pair<int, int> columns[] = {{850, 979}, {840, 964}, {830, 1024}, {870, 1009}, {900, 904}, {800, 1029}};
    for (const auto& [column1, column2] : columns) {
        SCOPED_TRACE(testing::Message() << "columns " << column1 << " and " << column2);
        forms::qt::widget(window.form()).setZoom(zoom);
        ASSERT_EQ(forms::qt::widget(window.form()).zoom(), zoom);
        playAtZoom(zoom, column1, column2);

        // The left edge moved 144 pixels of 24 / 750; a point at screen column c lies
        // c / 1.75 such pixels right of it.
        const Fraction pixel = reduced(24, 750);
        const Fraction left = reduced(-12, 1) - reduced(144, 1) * pixel;
        const Fraction x1 = left + reduced(column1 * 4, 7) * pixel;
        const Fraction x2 = left + reduced(column2 * 4, 7) * pixel;
        const Fraction changeY = decimal("0.875") * (x2 * x2 - x1 * x1);
        const TriangleNumbers expected{floorTenths(x2 - x1), floorTenths(changeY), floorTenths(changeY / (x2 - x1))};

        // Read back at 100 %, where the figures are drawn again as they stand.
        forms::qt::widget(window.form()).setZoom(1);
        const double p1 = window.Pt1X;
        const double p2 = window.Pt2X;
        ASSERT_NEAR(p1, static_cast<double>(x1.num) / static_cast<double>(x1.den), 1e-9);
        ASSERT_NEAR(p2, static_cast<double>(x2.num) / static_cast<double>(x2.den), 1e-9);
        const double a = window.coefficient();
        const double middle = (a * p1 * p1 + a * p2 * p2) / 2;
        EXPECT_TRUE(showsNumber(expected.changeX, 20, (p1 + p2) / 2, a * p1 * p1, NearBlack)) << expected.changeX;
        EXPECT_GE(numberShift(expected.changeY, 20, p2, middle, NearBlack), 0) << expected.changeY;
        EXPECT_GE(numberShift(expected.rate, 25, p2 + 1, middle, Red), 0) << expected.rate;
        window.Check2->setValue(0);
    }
}

} // namespace

#include "window_fixture.h"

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
        window.Text1->setText(a);
        window.Pt1X = p1;
        window.Pt2X = p2;
        window.Check2->click();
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
        window.Text1->setText(QString::fromUtf8(c.a));
        window.Check2->click();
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
        EXPECT_TRUE(showsNumber(expected.changeY, 20, x2, middle, NearBlack)) << "the change in y";
        EXPECT_TRUE(showsNumber(expected.rate, 25, rateX(expected.changeY, x2, middle), middle, Red)) << "the rate";
        EXPECT_FALSE(showsNumber(expected.changeY - 0.1, 20, x2, middle, NearBlack)) << "the check can fail";
        window.Check2->click();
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
std::pair<int, int> inkColumns(const forms::Surface& plane, forms::Colour colour, int top, int bottom, int from)
{
    int first = -1;
    int last = -1;
    const QSize size = plane.clientSize();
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
        window.Check2->click();
    }
}

} // namespace

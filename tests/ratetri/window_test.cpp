#include "qt_geometry.h"
#include "qt_text.h"
#include "surface_pixels.h"
#include "window_fixture.h"

#include "focus_mark.h"
#include "qt_paint.h"
#include "qt_widgets.h"

#include <QFontInfo>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace ratetri;

using namespace ratetri_test;

namespace {

constexpr double StartYTop = 24 * 8565.0 / 11250 / 2;

TEST_F(PlaneTest, WindowHasTheLayoutsCaptionSizeAndControls)
{
    EXPECT_EQ(window.Form1.Caption(), u"変化の割合ver.Ronmel");
    EXPECT_EQ(forms::qt::widget(window.Form1).size(), QSize(750, 571));
    EXPECT_EQ(window.Form1.Width(), 11490);
    EXPECT_EQ(window.Form1.surface().font().name, u"ＭＳ Ｐゴシック");
    EXPECT_EQ(window.Form1.surface().BackColor(), White);

    struct Windowed {
        const char* name;
        QWidget* widget;
        QRect place;
        QString family;
        int pixelSize;
        bool visible;
    };
    const Windowed windowed[] = {
        {"Text1", forms::qt::widget(window.Text1), {80, 96, 89, 49}, "IPAPMincho", 37, true},
        {"Check1", forms::qt::widget(window.Check1), {8, 152, 129, 33}, "IPAPGothic", 21, true},
        {"Check2", forms::qt::widget(window.Check2), {8, 192, 129, 33}, "IPAPGothic", 21, true},
        {"Check3", forms::qt::widget(window.Check3), {8, 240, 129, 17}, "IPAPGothic", 13, true},
        {"Text2", forms::qt::widget(window.Text2), {208, 40, 129, 25}, "", 0, false},
        {"Text3", forms::qt::widget(window.Text3), {352, 40, 129, 25}, "", 0, false},
    };
    for (const Windowed& w : windowed) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.widget->geometry(), w.place);
        EXPECT_EQ(w.widget->isVisible(), w.visible);
        if (w.pixelSize > 0) {
            EXPECT_EQ(w.widget->font().family(), w.family);
            EXPECT_EQ(w.widget->font().pixelSize(), w.pixelSize);
        }
    }
    EXPECT_EQ(window.Text1->Text(), u"0.5");
    EXPECT_TRUE(forms::qt::widget(window.Text1)->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(window.Text2->Text(), u"Text2");
    EXPECT_EQ(window.Check1->Caption(), u"グラフを描く");
    EXPECT_EQ(window.Check2->Caption(), u"変化の割合");
    EXPECT_EQ(window.Check3->Caption(), u"補助線");
    for (forms::CheckBox* box : {window.Check1, window.Check2, window.Check3})
        EXPECT_EQ(box->Value(), 0);
    // The boxes' backgrounds: &H00C0FFFF, &H00C0FFFF and &H00C0E0FF.
    const std::pair<forms::CheckBox*, QColor> backs[] = {{window.Check1, QColor(255, 255, 192)},
        {window.Check2, QColor(255, 255, 192)}, {window.Check3, QColor(255, 224, 192)}};
    for (const auto& [box, colour] : backs)
        EXPECT_EQ(
            QColor(forms::qt::widget(box)->grab().toImage().pixel(forms::qt::widget(box)->width() - 3, 1)), colour)
            << forms::toQString(box->Caption()).toStdString();

    EXPECT_EQ(window.Label1->Caption(), u"変化の割合");
    EXPECT_EQ(window.Label1->font().size, 27.75);
    EXPECT_TRUE(window.Label1->font().bold);
    EXPECT_EQ(window.Label1->BackStyle(), forms::BackOpaque);
    EXPECT_EQ(window.Label1->BackColor(), Black);
    EXPECT_EQ(window.Label1->ForeColor(), White);
    EXPECT_EQ(window.Label2->Caption(), u"y=   x");
    EXPECT_EQ(window.Label2->font().name, u"ＭＳ 明朝");
    EXPECT_EQ(window.Label2->font().size, 48);
    EXPECT_EQ(window.Label2->BackStyle(), forms::BackTransparent);
    EXPECT_EQ(window.Label3->Caption(), u"2");
    EXPECT_EQ(forms::toQRectF(window.Label3->pixelRect()), QRectF(208, 96, 25, 25));
}

// Label1's caption, white on black, is too wide for one line of its box: it wraps, so
// both lines show white and nothing white spills to the box's right.
TEST_F(PlaneTest, TitleLabelShowsItsCaptionInTwoLines)
{
    const QImage shown = forms::qt::widget(window.Form1).snapshot();
    const QRect box(8, 8, 121, 73);
    auto whiteIn = [&](const QRect& area) { return test_support::countColour(shown, 0xFFFFFF, area); };
    EXPECT_GT(whiteIn(QRect(box.left(), box.top(), box.width(), box.height() / 2)), 100) << "変化の";
    EXPECT_GT(whiteIn(QRect(box.left(), box.top() + 45, box.width(), box.height() - 45)), 100) << "割合";
    EXPECT_EQ(QColor(shown.pixel(box.right() - 1, box.bottom() - 1)), QColor(Qt::black)) << "the box stays opaque";
}

TEST_F(PlaneTest, StartUpLeavesTheViewWithEqualUnits)
{
    EXPECT_EQ(window.XMin, -12);
    EXPECT_EQ(window.XMax, 12);
    EXPECT_EQ(window.XSpan, 24);
    EXPECT_DOUBLE_EQ(window.YTop, StartYTop);
    EXPECT_DOUBLE_EQ(window.YBottom, -StartYTop);
    EXPECT_NEAR(window.YTop, 9.136, 1e-12);
    EXPECT_EQ(window.MouseState, 1);
    EXPECT_EQ(window.Pt1X, 2);
    EXPECT_EQ(window.Pt2X, 4);
    EXPECT_DOUBLE_EQ(window.Pi, M_PI);
    EXPECT_FALSE(plane().AutoRedraw()) << "later drawing is transient";
    EXPECT_EQ(window.Form1.Tag(), u"式の表示");
    // 31.25 pixels to the unit on both axes.
    EXPECT_DOUBLE_EQ(plane().widthToPixels(1), 31.25);
    EXPECT_DOUBLE_EQ(-plane().heightToPixels(1), 31.25);
    EXPECT_EQ(pixelOf(0, 0), QPoint(375, 285));
}

// The length of the run of `colour` through the pixel, along x or y.
int runThrough(forms::Surface& surface, QPoint at, bool horizontal, forms::Colour colour)
{
    const QPoint step = horizontal ? QPoint(1, 0) : QPoint(0, 1);
    int length = 0;
    for (QPoint p = at; surface.pixel(p.x(), p.y()) == colour; p -= step)
        ++length;
    for (QPoint p = at + step; surface.pixel(p.x(), p.y()) == colour; p += step)
        ++length;
    return length;
}

TEST_F(PlaneTest, GridThickAxesAndRedOriginDot)
{
    // Grid rows for y = -9 .. 9 and columns for x = -12 .. 11 are on screen; between
    // them the plane is white.
    for (int y = -9; y <= 9; ++y) {
        if (y == 0)
            continue;
        EXPECT_TRUE(colourNear(6.5, y, Black)) << "grid row y = " << y;
        if (y < 9) {
            EXPECT_EQ(colourAt(6.5, y + 0.5), White) << "between rows above y = " << y;
        }
    }
    for (int x = -12; x <= 11; ++x) {
        if (x == 0)
            continue;
        EXPECT_TRUE(colourNear(x, -6.5, Black)) << "grid column x = " << x;
        EXPECT_EQ(colourAt(x + 0.5, -6.5), White) << "between columns right of x = " << x;
    }
    EXPECT_EQ(runThrough(plane(), pixelOf(6.5, 0), false, Black), 3) << "the x-axis is 3 pixels thick";
    EXPECT_EQ(runThrough(plane(), pixelOf(-6.5, 0), false, Black), 3);
    EXPECT_EQ(runThrough(plane(), pixelOf(0, -6.5), true, Black), 3) << "the y-axis is 3 pixels thick";
    EXPECT_EQ(runThrough(plane(), pixelOf(0, 6.5), true, Black), 3);
    EXPECT_EQ(colourAt(0, 0), Red);
    EXPECT_EQ(runThrough(plane(), pixelOf(0, 0), true, Red), 10) << "the origin dot is 10 pixels wide";
}

// The numbers along the axes: each stands next to the tick of its value.
struct AxisTick {
    double value;
    bool onXAxis;
};

const AxisTick AxisTicks[] = {
    {-10, true},
    {-5, true},
    {0, true},
    {5, true},
    {10, true},
    {10, false},
    {5, false},
    {-5, false},
    {-10, false},
};

class AxisNumbersTest : public PlaneTest {
protected:
    // The box of a number's ink where the window shows it within `reach` pixels of a
    // pixel: the number's ink, printed alone, matched against the black pixels of the
    // window at every corner there. The boxes of all the places that match, usually one.
    std::vector<QRect> findInk(double number, double points, QPoint near, int reach);
};

std::vector<QRect> AxisNumbersTest::findInk(double number, double points, QPoint near, int reach)
{
    forms::Surface& shown = plane();
    // Printed at the view's top-left corner, the ink's pixels are offsets from its corner.
    const std::vector<QPoint> shape = inkOf(number, points, shown.ScaleLeft(), shown.ScaleTop());
    std::vector<QRect> found;
    if (shape.empty())
        return found;
    QRect bounds(shape.front(), QSize(1, 1));
    for (const QPoint& p : shape)
        bounds |= QRect(p, QSize(1, 1));
    const QSize size = forms::toQSize(shown.clientSize());
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint corner = near + QPoint(dx, dy);
            const bool matches = std::all_of(shape.begin(), shape.end(), [&](QPoint p) {
                const QPoint at = corner + p;
                return at.x() >= 0 && at.y() >= 0 && at.x() < size.width() && at.y() < size.height()
                    && shown.pixel(at.x(), at.y()) == Black;
            });
            if (matches)
                found.push_back(bounds.translated(corner));
        }
    return found;
}

struct AxisNumbersCase {
    int clientWidth;
    double outerWidth;
    double points;
};

// At any width and after pans either way, each axis number's ink stands next to its tick:
// under the x-axis and centred on the tick within half a unit, or left of the y-axis within
// a unit and centred on the tick's height within half a unit. The size follows the width.
TEST_F(AxisNumbersTest, AxisNumbersStandNextToTheirTicks)
{
    const AxisNumbersCase cases[] = {{750, 11490, 20}, {1133, 17235, 30}, {500, 7740, 13}};
    // Pans that bring the numbers of 10 and -10 on the y-axis into the view.
    const double pans[] = {0, -2, 4};
    for (const AxisNumbersCase& c : cases) {
        resizeClient(c.clientWidth, 571);
        ASSERT_EQ(window.Form1.Width(), c.outerWidth);
        for (const double pan : pans) {
            SCOPED_TRACE(testing::Message() << "width " << c.clientWidth << ", pan " << pan);
            press(0, 0);
            move(0, pan);
            release(0, pan);
            EXPECT_EQ(plane().FontSize(), c.points);
            const double unitX = plane().widthToPixels(1);
            const double unitY = -plane().heightToPixels(1);
            int checked = 0;
            for (const AxisTick& t : AxisTicks) {
                SCOPED_TRACE(testing::Message() << t.value << (t.onXAxis ? " on the x-axis" : " on the y-axis"));
                const double y = t.onXAxis ? 0 : t.value;
                if (y < window.YBottom + 1 || y > window.YTop - 1)
                    continue;
                const QPoint tick = pixelOf(t.onXAxis ? t.value : 0, y);
                const std::vector<QRect> found = findInk(t.value, c.points, tick, 3 * c.points);
                ASSERT_EQ(found.size(), 1u) << "the number shows once near its tick";
                const QRect ink = found.front();
                ++checked;
                if (t.onXAxis) {
                    EXPECT_LE(std::abs((ink.left() + ink.right()) / 2.0 - tick.x()), unitX / 2);
                    EXPECT_GT(ink.top(), tick.y() + 1) << "below the axis";
                    EXPECT_LE(ink.top() - tick.y(), unitY / 2);
                } else {
                    EXPECT_LT(ink.right(), tick.x() - 1) << "left of the axis";
                    EXPECT_LE(tick.x() - ink.right(), unitX);
                    EXPECT_LE(std::abs((ink.top() + ink.bottom()) / 2.0 - tick.y()), unitY / 2);
                }
            }
            EXPECT_GE(checked, 7) << "the view shows most of the numbers";
        }
        press(0, 0);
        move(0, -2);
        release(0, -2);
        ASSERT_NEAR(window.YTop, StartYTop, 1e-9);
    }
}

// A pan from (-6, -6) to (-4, -3) shifts the view left by 2 and down by 3.
void panByTwoAndThree(PlaneTest& test, RateWindowProbe& window)
{
    (void)test;
    window.Form_MouseDown(1, 0, -6, -6);
    window.Form_MouseMove(1, 0, -4, -3);
    window.Form_MouseUp(1, 0, -4, -3);
}

TEST_F(PlaneTest, ResizeRecentresTheViewAndStretchesThePlane)
{
    panByTwoAndThree(*this, window);
    ASSERT_EQ(window.XMin, -14);
    ASSERT_DOUBLE_EQ(window.YBottom, -StartYTop - 3);

    resizeClient(900, 400);
    EXPECT_EQ(window.XMin, -14);
    EXPECT_EQ(window.XMax, 10);
    EXPECT_DOUBLE_EQ(window.YTop, StartYTop);
    EXPECT_DOUBLE_EQ(window.YBottom, -StartYTop);
    EXPECT_DOUBLE_EQ(plane().widthToPixels(1), 900 / 24.0);
    EXPECT_DOUBLE_EQ(-plane().heightToPixels(1), 400 / (2 * StartYTop)) << "the units are no longer equal";
    EXPECT_EQ(pixelOf(0, 0), QPoint(525, 200));
    EXPECT_EQ(colourAt(0, 0), Red);
    EXPECT_TRUE(colourNear(6.5, 0, Black));
    EXPECT_EQ(colourAt(6.5, 0.5), White);
}

struct ResizeCase {
    const char* name;
    std::function<void(PlaneTest&, RateWindowProbe&)> before;
    QSize client;
    // The view the resize leaves: its x range kept, its height recentred on the x-axis.
    double xMin;
    // The points the triangle spans and the auxiliary line.
    double x1;
    double x2;
    bool auxiliary;
};

// A drag of the point at x `from` on y = x² / 2 to x `to`, in short moves along it.
void dragHalfSquare(RateWindowProbe& window, double from, double to)
{
    window.Form_MouseDown(1, 0, from, from * from / 2);
    const int moves = static_cast<int>(std::ceil(std::abs(to - from) / 0.1));
    for (int i = 1; i <= moves; ++i) {
        const double x = i == moves ? to : from + (to - from) * i / moves;
        window.Form_MouseMove(1, 0, x, x * x / 2);
    }
    window.Form_MouseUp(1, 0, to, to * to / 2);
}

// A resize with the triangle shown draws the background, the parabola and the triangle
// again in the new view, at places computed here from the view and the client size, and
// leaves nothing of the triangle at its old places.
TEST_F(PlaneTest, ResizeRedrawsTheTriangleInTheNewView)
{
    const ResizeCase cases[] = {
        {"the start triangle, wider and lower",
            [](PlaneTest&, RateWindowProbe& w) { forms::qt::widget(w.Check2)->click(); }, {900, 400}, -12, 2, 4, false},
        {"a dragged point, narrower and taller",
            [](PlaneTest&, RateWindowProbe& w) {
                forms::qt::widget(w.Check2)->click();
                dragHalfSquare(w, 2, 1.3);
            },
            {600, 700}, -12, 1.3, 4, false},
        {"after a pan, with the auxiliary line",
            [](PlaneTest& t, RateWindowProbe& w) {
                panByTwoAndThree(t, w);
                forms::qt::widget(w.Check2)->click();
                forms::qt::widget(w.Check3)->click();
            },
            {1000, 571}, -14, 2, 4, true},
        {"points in reverse order",
            [](PlaneTest&, RateWindowProbe& w) {
                forms::qt::widget(w.Check2)->click();
                dragHalfSquare(w, 4, -1.5);
                dragHalfSquare(w, 2, 3.5);
            },
            {800, 600}, -12, -1.5, 3.5, false},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*this, window);
        ASSERT_EQ(window.Check2->Value(), 1);
        resizeClient(c.client.width(), c.client.height());
        ASSERT_EQ(forms::toQSize(plane().clientSize()), c.client);

        // The new scale: 24 units across the client width, the start height down it.
        const double xScale = c.client.width() / 24.0;
        const double yScale = c.client.height() / (2 * StartYTop);
        const auto pixel = [&](double x, double y) {
            return QPoint(static_cast<int>(std::floor((x - c.xMin) * xScale)),
                static_cast<int>(std::floor((StartYTop - y) * yScale)));
        };
        const QImage shown = test_support::qImage(plane().composed());
        const auto colour = [&](QPoint p) { return forms::fromQColor(QColor(shown.pixel(p))); };
        const double y1 = c.x1 * c.x1 / 2;
        const double y2 = c.x2 * c.x2 / 2;
        const QPoint centres[] = {pixel(c.x1, y1), pixel(c.x2, y2)};
        for (const QPoint& centre : centres) {
            EXPECT_EQ(colour(centre), Yellow) << "a point's centre at " << centre.x() << ", " << centre.y();
            EXPECT_EQ(colour(centre + QPoint(-6, 1)), Red) << "its ring";
        }
        // The legs meet at the left point's height, below or above the right point.
        const double left = std::min(c.x1, c.x2);
        const double right = std::max(c.x1, c.x2);
        const double leftY = left * left / 2;
        const double rightY = right * right / 2;
        EXPECT_EQ(colour(pixel(left + (right - left) / 4, leftY)), Red) << "the horizontal leg";
        EXPECT_EQ(colour(pixel(right, leftY + (rightY - leftY) * 0.15)), Red) << "the vertical leg";
        EXPECT_EQ(colour(pixel(-2.5, 3.125)), Blue) << "the parabola";
        // The secant through the points, beyond the left one: only the auxiliary line.
        const double slope = (rightY - leftY) / (right - left);
        const double outside = left - 2;
        EXPECT_EQ(colour(pixel(outside, leftY - 2 * slope)) == Red, c.auxiliary) << "the auxiliary line";

        // Every yellow pixel belongs to one of the two centres.
        int stray = 0;
        for (int j = 0; j < shown.height(); ++j)
            for (int i = 0; i < shown.width(); ++i)
                if (colour(QPoint(i, j)) == Yellow
                    && std::none_of(std::begin(centres), std::end(centres),
                        [&](QPoint p) { return (QPoint(i, j) - p).manhattanLength() <= 8; }))
                    ++stray;
        EXPECT_EQ(stray, 0) << "yellow away from both points";

        // The numbers at the font size the new width gives.
        const double outer = c.client.width() * 15 + forms::FrameWidthTwips;
        const double points = std::floor(outer * 20 / 11490);
        EXPECT_TRUE(showsNumber(right - left, points, (left + right) / 2, leftY, NearBlack)) << "the change in x";
        EXPECT_FALSE(showsNumber(right - left + 1, points, (left + right) / 2, leftY, NearBlack));

        // Back to the start, through the handlers.
        if (c.auxiliary)
            forms::qt::widget(window.Check3)->click();
        forms::qt::widget(window.Check2)->click();
        resizeClient(750, 571);
        window.Form_Load();
        window.Form_Resize();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlaneTest, APanStepShiftsTheViewOnlyOnce)
{
    panByTwoAndThree(*this, window);
    EXPECT_EQ(window.Text2->Text(), u" 2");
    EXPECT_EQ(window.Text3->Text(), u" 3");
    EXPECT_EQ(window.PanDX, 0);
    EXPECT_EQ(window.PanDY, 0);

    forms::qt::widget(window.Check1)->click();
    forms::qt::widget(window.Check1)->click();
    forms::qt::widget(window.Check2)->click();
    forms::qt::widget(window.Check2)->click();
    window.Form_Activate();
    EXPECT_EQ(window.XMin, -14);
    EXPECT_EQ(window.XMax, 10);
    EXPECT_DOUBLE_EQ(window.YTop, StartYTop - 3);
    EXPECT_EQ(pixelOf(0, 0), QPoint(437, 191));
    EXPECT_EQ(colourAt(0, 0), Red);
    EXPECT_TRUE(errors.empty());
}

// The coefficient's box and the three check boxes show the mark clearly over the plane,
// its grid and the curve, at 100 % and zoomed.
TEST_F(PlaneTest, EveryFocusableControlShowsAClearFocusMark)
{
    for (forms::CheckBox* box : {window.Check1, window.Check2, window.Check3})
        box->setValue(1);
    forms::qt::widget(window.form()).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(window.form())));
    for (const qreal zoom : {1.0, 2.0}) {
        forms::qt::widget(window.form()).setZoom(zoom);
        const std::vector<QWidget*> controls = test_support::focusableControls(forms::qt::widget(window.form()));
        EXPECT_EQ(controls.size(), 4u);
        for (QWidget* w : controls) {
            SCOPED_TRACE(testing::Message() << w->metaObject()->className() << " "
                                            << w->property("text").toString().toStdString() << " at zoom " << zoom);
            QWidget& elsewhere = w == forms::qt::widget(window.Text1)
                ? static_cast<QWidget&>(*forms::qt::widget(window.Check1))
                : *forms::qt::widget(window.Text1);
            EXPECT_TRUE(test_support::showsClearFocusMark(forms::qt::widget(window.form()), *w, elsewhere));
        }
    }
}

} // namespace

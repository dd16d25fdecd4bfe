// ratetri on the forms layer's web host, without a browser: the real window class on the
// host the page runs, over a bridge that keeps what the host set on its controls and the
// picture it showed. The golden scenes played by ticks, drags along the parabola and
// pans of the plane, and typing, as the page reports them; the picture against the
// golden ones outside the controls, and the coefficient an input method gives.

#include "fake_bridge.h"
#include "fake_golden.h"
#include "golden.h"
#include "rate_window_probe.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace ratetri;
namespace bridge = web::bridge;
namespace fake = web::fake;

namespace {

// Declared ahead because the two types need each other: a Scene's play takes the fixture, and the
// fixture's scenes() returns Scenes.
class PagePlane;

// The name serves twice: as part of the golden picture's path and, once testNameOf has made it
// fit, as the test's name.
struct Scene {
    const char* name;
    std::function<void(PagePlane&)> play;
};

class PagePlane : public testing::Test {
public:
    // Static because the suite's instantiation asks for the scenes when no fixture object exists
    // yet.
    static std::vector<Scene> scenes();

protected:
    void SetUp() override
    {
        // The fake's controls, clock and canvas are shared by the tests of the process, so each
        // test starts by clearing them, before the application and window put anything there.
        fake::reset();
        fake::setDeviceScale(1, 1);
        // The layer's counter runs on the page's clock, which only waits move on.
        forms::setTickSource([] { return fake::now(); });
        // The application comes before the window and, in TearDown, goes after it.
        application = std::make_unique<forms::Application>(argc, nullptr);
        window = std::make_unique<RateWindowProbe>();
        window->form().showForm();
        // Sent once the form is shown, so each scene starts from a form that has already handled a
        // Rescaled event.
        bridge::Event rescaled;
        rescaled.type = bridge::EventType::Rescaled;
        fake::send(rescaled);
    }

    void TearDown() override
    {
        // The reverse of SetUp. The tick source is put back last, so that the fake clock stays in
        // place while the window and application are taken down.
        window.reset();
        application.reset();
        forms::setTickSource({});
    }

    static bridge::ControlId id(std::u16string_view caption)
    {
        // FormCanvas stands for "not found". The check is an EXPECT because gtest's ASSERT macros
        // cannot be used in a function that returns a value, so the test goes on after the
        // failure.
        const bridge::ControlId control = fake::controlWithCaption(caption);
        EXPECT_NE(control, bridge::FormCanvas) << "no control with that caption";
        return control;
    }

    static bridge::ControlId coefficientBox()
    {
        // Picks the first visible text box. The layout has two more, both hidden, so leaving out
        // the visibility check could send the typing to one of them.
        for (const auto& [id, c] : fake::controls()) {
            if (c.kind == bridge::ControlKind::TextBox && c.visible)
                return id;
        }
        return bridge::FormCanvas;
    }

    // The form pixel a pointer lands on for a plane point.
    core::PointF at(double x, double y) const
    {
        // Rounded down to whole pixels, as a pointer reports them: a point at 123.7 is sent as
        // 123. What is dragged therefore lands near the plane point, not exactly on it.
        const core::PointF p = window->Form1.surface().toPixels(x, y);
        return {std::floor(p.x), std::floor(p.y)};
    }

    // Presses at the first point, moves through the others and releases at the last, which thus
    // gets both a move and the release. The list must not be empty. Each point is turned into
    // pixels just before its event is sent, so it follows the surface's scale at that moment, not
    // the one at the start of the drag.
    void drag(const std::vector<core::PointF>& planePoints)
    {
        const core::PointF first = at(planePoints.front().x, planePoints.front().y);
        fake::mouse(bridge::EventType::MouseDown, bridge::LeftButton, first.x, first.y);
        for (std::size_t i = 1; i < planePoints.size(); ++i) {
            const core::PointF p = at(planePoints[i].x, planePoints[i].y);
            fake::mouse(bridge::EventType::MouseMove, bridge::LeftButton, p.x, p.y);
        }
        const core::PointF last = at(planePoints.back().x, planePoints.back().y);
        fake::mouse(bridge::EventType::MouseUp, bridge::LeftButton, last.x, last.y);
    }

    void dragOnPlane(core::PointF from, core::PointF to, int moves)
    {
        // Gives moves + 1 points, the first for the press; moves must be above zero, as it
        // divides. From (-6, -6) to (-4, -7) in 6 moves, each step is 1/3 to the right and 1/6
        // down.
        std::vector<core::PointF> points;
        for (int i = 0; i <= moves; ++i)
            points.push_back({from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves});
        drag(points);
    }

    void dragPointAlongCurve(double from, double to)
    {
        // Read from the window so that the path lies on the curve now drawn. With a coefficient of
        // 0.5, a drag from 2 to -1.5 presses at (2, 2), steps x by about -0.29 and ends at (-1.5,
        // 1.125).
        const double a = window->coefficient();
        std::vector<core::PointF> points;
        const int moves = 12;
        for (int i = 0; i <= moves; ++i) {
            const double x = from + (to - from) * i / moves;
            points.push_back({x, a * x * x});
        }
        drag(points);
    }

    // Types into the visible box and then sends Return to that same box, the way a user ends an
    // entry.
    void typeCoefficient(std::u16string_view text)
    {
        const bridge::ControlId box = coefficientBox();
        fake::typeText(box, text);
        bridge::Event enter;
        enter.type = bridge::EventType::Return;
        enter.control = box;
        fake::send(enter);
    }

    int argc = 0;
    // Declared before the window, so that the window would be destroyed first even if TearDown had
    // not run.
    std::unique_ptr<forms::Application> application;
    std::unique_ptr<RateWindowProbe> window;
};

// Each scene plays on a fresh window, so it switches on what it needs itself and does not build on
// the scene before it.
std::vector<Scene> PagePlane::scenes()
{
    return {
        {"start", [](PagePlane&) {}},
        {"parabola", [](PagePlane&) { fake::toggle(id(u"グラフを描く")); }},
        {"triangle", [](PagePlane&) { fake::toggle(id(u"変化の割合")); }},
        {"secant",
            [](PagePlane&) {
                fake::toggle(id(u"変化の割合"));
                fake::toggle(id(u"補助線"));
            }},
        {"drags-and-pans",
            [](PagePlane& t) {
                fake::toggle(id(u"変化の割合"));
                fake::toggle(id(u"補助線"));
                // The four drags add up to one picture: each starts from what the one before it
                // left, so their order and end points belong to the golden picture.
                t.dragPointAlongCurve(2, -1.5);
                t.dragPointAlongCurve(4, 3);
                t.dragOnPlane({-6, -6}, {-4, -7}, 6);
                t.dragOnPlane({6, -3}, {5, -2.5}, 4);
                EXPECT_EQ(t.window->MouseState, 1) << "every drag ended";
            }},
        {"resized",
            [](PagePlane&) {
                // The option is switched on before the resize, so the picture has to be laid out
                // again with it showing.
                fake::toggle(id(u"変化の割合"));
                fake::resize(560, 640);
            }},
        {"negative-a",
            [](PagePlane& t) {
                fake::toggle(id(u"変化の割合"));
                fake::toggle(id(u"補助線"));
                t.typeCoefficient(u"-0.25");
                // An exact comparison is fine here, since -0.25 is a binary fraction and a double
                // holds it without rounding.
                EXPECT_EQ(t.window->coefficient(), -0.25);
            }},
    };
}

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test,
// which TestWithParam would bring in a second time.
class Scenes : public PagePlane, public testing::WithParamInterface<Scene> {};

TEST_P(Scenes, ShowTheDesktopsPictureOutsideTheControls)
{
    // The scene named "start" plays nothing and is compared as SetUp left it; its golden picture
    // is ratetri/start@100.
    GetParam().play(*this);
    EXPECT_TRUE(
        fake::matchesGoldenOutsideControls(QStringLiteral("ratetri/%1@100").arg(QString::fromUtf8(GetParam().name))));
}

// Scene names such as "drags-and-pans" hold hyphens, which gtest does not take in a test name,
// hence testNameOf.
INSTANTIATE_TEST_SUITE_P(Golden, Scenes, testing::ValuesIn(PagePlane::scenes()),
    [](const testing::TestParamInfo<Scene>& info) { return test_support::testNameOf(info.param.name); });

class PageHost : public PagePlane {};

TEST_F(PageHost, TheCoefficientFromAnInputMethodIsItsNumber)
{
    typeCoefficient(u"５０");
    EXPECT_EQ(window->coefficient(), 50);
}

TEST_F(PageHost, TheCoefficientBoxKeepsTheWindowsLook)
{
    const fake::Control& box = fake::controls().at(coefficientBox());
    EXPECT_EQ(box.place, (core::Rect{80, 96, 89, 49}));
    EXPECT_EQ(box.text, u"0.5");
    EXPECT_EQ(box.alignment, forms::AlignCenter);
    EXPECT_EQ(box.face, forms::RGB(255, 255, 255));
    EXPECT_EQ(box.maxLength, window->Text1->maxLength());
    EXPECT_EQ(box.fontSize, forms::pixelSizeForPoints(27.75));
    // The two hidden boxes of the layout stay hidden.
    int hidden = 0;
    // Adds a bool, so each hidden text box counts one.
    for (const auto& [id, c] : fake::controls())
        hidden += c.kind == bridge::ControlKind::TextBox && !c.visible;
    EXPECT_EQ(hidden, 2);
}

// The page's grip resizes the form between limits it is told, and the host bounds
// whatever size an event asks for, however odd, as a window bounds its frame.
TEST_F(PageHost, TheGripResizesTheFormWithinItsLimits)
{
    const core::Size start{750, 571};
    const fake::ResizeLimits& limits = fake::resizeLimits();
    EXPECT_TRUE(limits.resizable);
    EXPECT_EQ(limits.largest.width, start.width) << "never wider than the glyph sets are made for";
    EXPECT_GE(limits.largest.height, start.height);
    EXPECT_GT(limits.least.width, 0);
    EXPECT_GT(limits.least.height, 0);

    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Copies, because limits refers to the fake's own record, and the rows below must be measured
    // against the limits as they were before the resizes.
    const core::Size least = limits.least;
    const core::Size largest = limits.largest;
    struct Row {
        const char* name;
        double width;
        double height;
        core::Size expected;
    };
    // Each size is bounded in both directions independently, but one infinite or NaN side refuses
    // the whole size, even though the other side is a valid 600. A height of 1e12 does not fit an
    // int, so the bounding has to come before the conversion.
    const Row rows[] = {
        {"within the limits", 560, 640, {560, 640}},
        {"a fraction rounds", 600.4, 500.6, {600, 501}},
        {"too wide stops at the widest", 2000, 500, {largest.width, 500}},
        {"too narrow and short stops at the least", 10, 5, least},
        {"negative stops at the least", -300, -1e9, least},
        {"too tall stops at the tallest", 700, 1e12, {700, largest.height}},
        {"an infinite size changes nothing", infinity, 600, start},
        {"no number changes nothing", 600, nan, start},
    };
    int resizes = 0;
    // Wraps the window's own handler: the capture takes the old one before the assignment replaces
    // it, and the wrapper still calls it, so the form lays itself out as usual while the calls are
    // counted.
    window->Form1.onResize = [this, &resizes, resize = window->Form1.onResize] {
        ++resizes;
        resize();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Back to the start size before each row, so that rows do not depend on each other. The
        // count is read after this step, which may itself have raised a Resize.
        fake::resize(start.width, start.height);
        const int before = resizes;
        fake::resize(row.width, row.height);
        EXPECT_EQ(window->Form1.surface().clientSize(), row.expected);
        EXPECT_EQ(fake::formSize(), row.expected) << "the page lays the form out at its size";
        EXPECT_EQ(fake::canvas().width(), row.expected.width);
        EXPECT_EQ(fake::canvas().height(), row.expected.height);
        // A row that expects the start size must raise nothing, since the size did not change.
        EXPECT_EQ(resizes, before + (row.expected == start ? 0 : 1)) << "Resize raised once per change";
    }
}

} // namespace

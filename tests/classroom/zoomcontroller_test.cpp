// The zoom controller on a window that stands on a screen and in a frame of the test's
// choosing, as no window on the offscreen platform does: the frame counts on both sides
// for the largest step, a window that grows moves inside its screen with its frame, and
// a client grown while projecting lowers the zoom to come back to with the frame the
// window gets back, not the full screen's none.

#include "zoomcontroller.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace classroom;

// A window with a content of a given size, noting what the controller asks of it, on a
// screen whose available area is `area`, in a frame of `frame` while it is shown and
// not full screen.
class PlacedWindow : public QWidget {
public:
    PlacedWindow(QSize client, QRect area, QMargins frame)
        : m_client(client)
        , m_controller(*this, content(), area, frame)
    {
        // As a window of the suite opens: at its first step, sized for it.
        m_controller.showAtZoom(MinZoom);
    }

    ZoomController& controller() { return m_controller; }
    void setClient(QSize client) { m_client = client; }
    // The frame as the window manager would have it, around the widget.
    QRect frame() const { return geometry().marginsAdded(m_controller.m_frame); }

    std::vector<double> layouts;
    std::vector<QSize> sizes;
    int fits = 0;

private:
    class Controller : public ZoomController {
    public:
        Controller(QWidget& window, ZoomedContent content, QRect area, QMargins frame)
            : ZoomController(window, std::move(content))
            , m_window(window)
            , m_area(area)
            , m_frame(frame)
        {}

        QRect availableArea() const override { return m_area; }
        QMargins frameMargins() const override
        {
            return m_window.isVisible() && !m_window.isFullScreen() ? m_frame : QMargins();
        }

        QWidget& m_window;
        QRect m_area;
        QMargins m_frame;
    };

    ZoomedContent content()
    {
        ZoomedContent content;
        content.clientSize = [this] { return m_client; };
        content.layOut = [this](double zoom) { layouts.push_back(zoom); };
        content.resize = [this](QSize size) {
            sizes.push_back(size);
            resize(size);
        };
        content.fit = [this] { ++fits; };
        content.picture = [this] { return QImage(m_client, QImage::Format_RGB32); };
        return content;
    }

    QSize m_client;
    Controller m_controller;
};

// funcboard's client, with the table, and parastep's plane.
const QSize Plain(631, 560);
const QSize WithTable(631, 693);
const QSize Plane(640, 400);

struct StepCase {
    const char* name;
    QSize client;
    QRect area;
    QMargins frame;
    double largest;
    friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }
};

class ZoomInOnAScreen : public testing::TestWithParam<StepCase> {};

// Ctrl and + as often as it goes: the window stops at the largest step whose window, frame
// and all, fits the area, and takes the client's size at it.
TEST_P(ZoomInOnAScreen, StopsAtTheLargestStepThatFitsWithTheFrame)
{
    const StepCase& c = GetParam();
    PlacedWindow window(c.client, c.area, c.frame);
    window.show();
    for (int i = 0; i < 12; ++i)
        window.controller().zoomIn();
    EXPECT_EQ(window.controller().zoom(), c.largest);
    EXPECT_EQ(window.controller().largestFittingZoom(), c.largest);
    EXPECT_EQ(window.size(), zoomedSize(c.client, c.largest));
    if (c.largest > MinZoom) {
        EXPECT_EQ(window.layouts.back(), c.largest);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ZoomInOnAScreen,
    testing::Values(StepCase{"plain_no_frame", Plain, {0, 0, 1366, 768}, {}, 1.25},
        // A title bar of 70 px leaves no room for 125 % at 768 px.
        StepCase{"plain_under_a_title_bar", Plain, {0, 0, 1366, 768}, {0, 70, 0, 0}, 1},
        // The plane at 200 % is 1280 wide: the borders left and right both count.
        StepCase{"plane_borders_exactly", Plane, {0, 0, 1290, 1000}, {5, 24, 5, 5}, 2},
        StepCase{"plane_borders_a_pixel_over", Plane, {0, 0, 1289, 1000}, {5, 24, 5, 5}, 1.75},
        StepCase{"plane_top_and_bottom_count", Plane, {0, 0, 1920, 828}, {1, 24, 1, 4}, 2},
        StepCase{"plane_top_and_bottom_a_pixel_over", Plane, {0, 0, 1920, 827}, {1, 24, 1, 4}, 1.75},
        StepCase{"on_a_second_screen", Plane, {1920, 0, 1920, 1080}, {2, 24, 2, 2}, 2.5},
        StepCase{"no_screen", Plane, {}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    QRect area;
    QMargins frame;
    QPoint place;
    double zoom;
    // Where the window's frame stands afterwards.
    QPoint frameAt;
    friend void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }
};

class GrowOnAScreen : public testing::TestWithParam<PlaceCase> {};

// A window that grows past an edge moves in first, just as far as its frame then touches
// the edge; one that stays inside does not move.
TEST_P(GrowOnAScreen, KeepsTheFrameInsideTheArea)
{
    const PlaceCase& c = GetParam();
    PlacedWindow window(Plane, c.area, c.frame);
    window.show();
    window.setGeometry(QRect(c.place, window.size()));
    ASSERT_EQ(window.geometry().topLeft(), c.place);
    window.controller().setZoom(c.zoom);
    ASSERT_EQ(window.controller().zoom(), c.zoom);
    EXPECT_EQ(window.frame().topLeft(), c.frameAt);
    EXPECT_TRUE(c.area.contains(window.frame())) << window.frame().x() << ", " << window.frame().y();
}

// The plane at 150 % is 960 x 600.
INSTANTIATE_TEST_SUITE_P(Frames, GrowOnAScreen,
    testing::Values(PlaceCase{"inside", {0, 0, 1366, 768}, {2, 24, 2, 2}, {100, 100}, 1.5, {98, 76}},
        PlaceCase{"past_the_bottom_right", {0, 0, 1366, 768}, {2, 24, 2, 2}, {600, 400}, 1.5, {402, 142}},
        PlaceCase{"under_a_panel", {0, 32, 1366, 736}, {2, 24, 2, 2}, {400, 40}, 1.5, {398, 32}},
        PlaceCase{"on_a_second_screen", {1920, 0, 1920, 1080}, {2, 24, 2, 2}, {3500, 900}, 1.5, {2876, 454}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProjectCase {
    const char* name;
    double zoom;
    // The client the program gives while projecting.
    QSize grown;
    QRect area;
    QMargins frame;
    double back;
    friend void PrintTo(const ProjectCase& c, std::ostream* out) { *out << c.name; }
};

class GrownWhileProjecting : public testing::TestWithParam<ProjectCase> {};

// funcboard's table shown in projector mode: the zoom to come back to is the largest step
// at which the window fits with its frame again, and leaving brings back its place.
TEST_P(GrownWhileProjecting, ComesBackAtTheStepThatFitsWithTheFrame)
{
    const ProjectCase& c = GetParam();
    PlacedWindow window(Plain, c.area, c.frame);
    window.move(c.area.topLeft() + QPoint(10, 30));
    window.show();
    window.controller().setZoom(c.zoom);
    const QPoint place = window.pos();

    window.controller().setProjecting(true);
    ASSERT_TRUE(window.controller().isProjecting());
    EXPECT_EQ(window.fits, 1);
    const std::size_t layouts = window.layouts.size();
    window.controller().lowerToFit(c.grown);
    window.setClient(c.grown);
    EXPECT_EQ(window.controller().zoom(), c.back);
    // The content stays fitted to the full screen meanwhile.
    EXPECT_EQ(window.layouts.size(), layouts);

    window.controller().setProjecting(false);
    EXPECT_FALSE(window.controller().isProjecting());
    EXPECT_EQ(window.layouts.back(), c.back);
    EXPECT_EQ(window.sizes.back(), zoomedSize(c.grown, c.back));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() == place; }, 2000))
        << window.pos().x() << ", " << window.pos().y();
}

INSTANTIATE_TEST_SUITE_P(Frames, GrownWhileProjecting,
    testing::Values(ProjectCase{"fits_with_no_frame", 2, WithTable, {0, 0, 1600, 1060}, {}, 1.5},
        // 693 px at 150 % are 1040 and a title bar of 70 px more than the 1060 there are.
        ProjectCase{"the_title_bar_comes_back", 2, WithTable, {0, 0, 1600, 1060}, {0, 70, 0, 0}, 1.25},
        ProjectCase{"a_lower_zoom_stays", 1.25, WithTable, {0, 0, 1600, 1200}, {2, 24, 2, 2}, 1.25},
        ProjectCase{"on_a_second_screen", 2, WithTable, {1920, 0, 1920, 1080}, {2, 24, 2, 2}, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The zoom keys while projecting: Ctrl and + and - wait, Ctrl and 0 (any zoom set) is
// the zoom to come back to, and nothing is laid out until then.
TEST(ZoomWhileProjecting, IsKeptForTheReturn)
{
    PlacedWindow window(Plane, {0, 0, 1920, 1080}, {2, 24, 2, 2});
    window.show();
    window.controller().setZoom(2);
    window.controller().setProjecting(true);
    const std::size_t layouts = window.layouts.size();
    window.controller().zoomIn();
    EXPECT_EQ(window.controller().zoom(), 2);
    window.controller().zoomOut();
    EXPECT_EQ(window.controller().zoom(), 2);
    window.controller().setZoom(1);
    EXPECT_EQ(window.controller().zoom(), 1);
    EXPECT_EQ(window.layouts.size(), layouts);

    window.controller().setProjecting(false);
    EXPECT_EQ(window.layouts.back(), 1);
    EXPECT_EQ(window.sizes.back(), Plane);
}

// A zoom that is the present step already neither lays out nor sizes the window again
// (a form that holds its size would ask for it anew); showAtZoom does both.
TEST(ZoomUnchanged, LeavesTheWindowAlone)
{
    PlacedWindow window(Plane, {0, 0, 1920, 1080}, {});
    window.controller().setZoom(1.5);
    ASSERT_EQ(window.sizes.back(), QSize(960, 600));
    const std::size_t sizes = window.sizes.size();
    for (const double same : {1.5, 1.6, 1.4})
        window.controller().setZoom(same);
    EXPECT_EQ(window.sizes.size(), sizes);
    window.controller().showAtZoom(1.5);
    EXPECT_EQ(window.sizes.size(), sizes + 1);
    EXPECT_EQ(window.sizes.back(), QSize(960, 600));
}

} // namespace

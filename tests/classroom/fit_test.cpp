// The fit of a window to a screen: the projector's zoom of any size with its centred
// place, and the largest zoom step whose window fits, for funcboard's four client sizes
// (no panel, the graph, the table, both) on the usual classroom screens.

#include "fit.h"

#include <gtest/gtest.h>

namespace {

using namespace classroom;

// Client sizes in pixels at zoom 1. The graph adds only to the width (631 to 1031) and the table
// only to the height (560 to 693), so the side that limits the zoom depends on which panels are
// open.
const QSize Plain(631, 560);
const QSize WithGraph(1031, 560);
const QSize WithTable(631, 693);
const QSize WithBoth(1031, 693);
// parastep's plane.
const QSize Plane(640, 400);

// The expected zoom is the smaller of the quotients screen/content, and the origin is half the
// space left over. For plain_1024x768 they are 1024/631 ≈ 1.62 and 768/560 ≈ 1.37, so the height
// limits; the width becomes about 865, and half of the remaining 159 gives x = 79.
struct ProjectorCase {
    const char* name;
    QSize content;
    QSize screen;
    double zoom;
    QPoint origin;
};

class ProjectorFit : public testing::TestWithParam<ProjectorCase> {};

TEST_P(ProjectorFit, IsTheLargestZoomThatFitsCentred)
{
    const ProjectorCase& c = GetParam();
    const double zoom = fitZoom(c.content, c.screen);
    // Quotients such as 768/560 have no exact binary value, hence the tolerance; the origin is in
    // whole pixels and is compared exactly.
    EXPECT_NEAR(zoom, c.zoom, 1e-6);
    const QRect place = centredRect(c.content, zoom, c.screen);
    EXPECT_EQ(place.topLeft(), c.origin);
    // One side fills the screen; nothing lies outside it.
    EXPECT_TRUE(place.width() == c.screen.width() || place.height() == c.screen.height())
        << place.width() << "x" << place.height();
    // QRect::contains accepts shared edges, so a picture filling a side passes. Together with the
    // filled side this shows the zoom is the largest: any more would push that side off the
    // screen.
    EXPECT_TRUE(QRect(QPoint(0, 0), c.screen).contains(place));
}

// The projector's zoom may go below 100 %, as 1024/1031 for the graph shows. With both panels the
// limiting side changes with the screen: the width at 1024 x 768, the height at 1366 x 768, where
// 768/693 ≈ 1.11 is less than 1366/1031 ≈ 1.32.
INSTANTIATE_TEST_SUITE_P(Screens, ProjectorFit,
    testing::Values(ProjectorCase{"plain_1024x768", Plain, {1024, 768}, 768.0 / 560, {79, 0}},
        ProjectorCase{"plain_1366x768", Plain, {1366, 768}, 768.0 / 560, {250, 0}},
        ProjectorCase{"plain_1920x1080", Plain, {1920, 1080}, 1080.0 / 560, {351, 0}},
        ProjectorCase{"plain_3840x2160", Plain, {3840, 2160}, 2160.0 / 560, {703, 0}},
        ProjectorCase{"graph_1024x768", WithGraph, {1024, 768}, 1024.0 / 1031, {0, 106}},
        ProjectorCase{"graph_1366x768", WithGraph, {1366, 768}, 1366.0 / 1031, {0, 13}},
        ProjectorCase{"graph_1920x1080", WithGraph, {1920, 1080}, 1920.0 / 1031, {0, 18}},
        ProjectorCase{"graph_3840x2160", WithGraph, {3840, 2160}, 3840.0 / 1031, {0, 37}},
        ProjectorCase{"table_1024x768", WithTable, {1024, 768}, 768.0 / 693, {162, 0}},
        ProjectorCase{"table_1366x768", WithTable, {1366, 768}, 768.0 / 693, {333, 0}},
        ProjectorCase{"table_1920x1080", WithTable, {1920, 1080}, 1080.0 / 693, {468, 0}},
        ProjectorCase{"table_3840x2160", WithTable, {3840, 2160}, 2160.0 / 693, {936, 0}},
        ProjectorCase{"both_1024x768", WithBoth, {1024, 768}, 1024.0 / 1031, {0, 40}},
        ProjectorCase{"both_1366x768", WithBoth, {1366, 768}, 768.0 / 693, {111, 0}},
        ProjectorCase{"both_1920x1080", WithBoth, {1920, 1080}, 1080.0 / 693, {156, 0}},
        ProjectorCase{"both_3840x2160", WithBoth, {3840, 2160}, 2160.0 / 693, {313, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    // Becomes part of the test's name, where googletest takes only ASCII letters, digits and
    // underscores, and no name twice in one instantiation.
    const char* name;
    QSize client;
    // Added to the zoomed client before the comparison with `available`. A `{}` here is QSize(),
    // which Qt sets to -1 x -1 and not 0 x 0, so a case where one pixel decides has to spell out
    // {0, 0}.
    QSize frame;
    QSize available;
    double zoom;
};

class StepFit : public testing::TestWithParam<StepCase> {};

TEST_P(StepFit, IsTheLargestStepWhoseWindowFits)
{
    const StepCase& c = GetParam();
    // Exact equality works because quarter steps have exact binary values.
    EXPECT_EQ(largestStepThatFits(c.client, c.frame, c.available), c.zoom);
}

// Plain on 1920 x 1080 stops at 1.75, 980 px high, since 2 would need 1120. A result of 1 does not
// promise a fit: the graph's 1031 px are too wide for 1024 even at 100 %. In the last case 631 ×
// 1.25 = 788.75 has to count as fitting into 789.
INSTANTIATE_TEST_SUITE_P(Screens, StepFit,
    testing::Values(StepCase{"plain_1024x768", Plain, {}, {1024, 768}, 1.25},
        StepCase{"plain_1366x768", Plain, {}, {1366, 768}, 1.25},
        StepCase{"plain_1920x1080", Plain, {}, {1920, 1080}, 1.75},
        StepCase{"plain_3840x2160", Plain, {}, {3840, 2160}, 3},
        StepCase{"graph_1024x768_not_even_at_100", WithGraph, {}, {1024, 768}, 1},
        StepCase{"graph_1366x768", WithGraph, {}, {1366, 768}, 1.25},
        StepCase{"graph_1920x1080", WithGraph, {}, {1920, 1080}, 1.75},
        StepCase{"graph_3840x2160", WithGraph, {}, {3840, 2160}, 3},
        StepCase{"table_1024x768", WithTable, {}, {1024, 768}, 1},
        StepCase{"table_1366x768", WithTable, {}, {1366, 768}, 1},
        StepCase{"table_1920x1080", WithTable, {}, {1920, 1080}, 1.5},
        StepCase{"table_3840x2160", WithTable, {}, {3840, 2160}, 3},
        StepCase{"both_1024x768", WithBoth, {}, {1024, 768}, 1},
        StepCase{"both_1366x768", WithBoth, {}, {1366, 768}, 1},
        StepCase{"both_1920x1080", WithBoth, {}, {1920, 1080}, 1.5},
        StepCase{"both_3840x2160", WithBoth, {}, {3840, 2160}, 3},
        // The frame does not grow with the zoom, but it counts: a title bar of 70 px
        // leaves no room for 125 % at 768 px.
        StepCase{"plain_1366x768_with_a_title_bar", Plain, {0, 70}, {1366, 768}, 1},
        StepCase{"plain_1920x1080_with_a_frame", Plain, {2, 24}, {1920, 1080}, 1.75},
        // A window that fills the area exactly fits: parastep's plane at 200 % on 1280 x 800,
        // also with its frame, and a pixel less either way does not.
        StepCase{"plane_1280x800_exactly", Plane, {0, 0}, {1280, 800}, 2},
        StepCase{"plane_1280x800_with_its_frame_exactly", Plane, {2, 24}, {1282, 824}, 2},
        StepCase{"plane_a_pixel_too_narrow", Plane, {0, 0}, {1279, 800}, 1.75},
        StepCase{"plane_a_pixel_too_low", Plane, {0, 0}, {1280, 799}, 1.75},
        StepCase{"plane_1920x1200_exactly", Plane, {0, 0}, {1920, 1200}, 3},
        StepCase{"plain_at_125_exactly", Plain, {0, 0}, {789, 700}, 1.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoomSteps, AZoomGoesToTheNearestStepWithinTheRange)
{
    // The border between the steps 1 and 1.25 is 1.125, so 1.1 goes down and 1.13 up. Values
    // outside the range end at 1 or 3. NaN compares false with every number, so it needs a defined
    // result of its own: 1.
    const std::pair<double, double> cases[]
        = {{1, 1}, {1.1, 1}, {1.13, 1.25}, {2.9, 3}, {7, 3}, {0.2, 1}, {-4, 1}, {std::nan(""), 1}};
    for (const auto& [zoom, step] : cases)
        EXPECT_EQ(nearestStep(zoom), step) << zoom;
}

TEST(ProjectorFit, AnEmptyContentOrScreenHasNoZoom)
{
    // A width of 0 would divide by zero, and the other side alone would still give 1080/400 = 2.7;
    // the result 0 stands for no zoom.
    EXPECT_EQ(fitZoom(QSizeF(0, 400), QSizeF(1920, 1080)), 0);
    EXPECT_EQ(fitZoom(QSizeF(640, 400), QSizeF(0, 0)), 0);
}

struct InsideCase {
    const char* name;
    QRect frame;
    QRect area;
    QPoint offset;
};

class MoveInside : public testing::TestWithParam<InsideCase> {};

TEST_P(MoveInside, BringsTheFrameInsideTheArea)
{
    const InsideCase& c = GetParam();
    const QPoint offset = moveInside(c.frame, c.area);
    EXPECT_EQ(offset, c.offset);
    const QRect moved = c.frame.translated(offset);
    // A frame larger than the area cannot lie inside it, so for those cases only the offset is
    // checked.
    if (c.frame.width() <= c.area.width() && c.frame.height() <= c.area.height()) {
        EXPECT_TRUE(c.area.contains(moved));
    }
}

// A desktop of 1366 x 768 with a panel of 32 px at its top.
const QRect Desktop(0, 32, 1366, 736);

// Past the right edge, 900 + 640 = 1540 is 174 beyond 1366, hence -174. A frame too large on one
// axis is aligned there with the area's left or top edge, so y = 200 moves by -168 to the panel's
// lower edge at 32. The second screen shows that the area need not start at 0.
INSTANTIATE_TEST_SUITE_P(Frames, MoveInside,
    testing::Values(InsideCase{"inside", {100, 100, 640, 600}, Desktop, {0, 0}},
        InsideCase{"on_every_edge", Desktop, Desktop, {0, 0}},
        InsideCase{"past_the_right_edge", {900, 100, 640, 600}, Desktop, {-174, 0}},
        InsideCase{"past_the_bottom_right", {900, 400, 640, 600}, Desktop, {-174, -232}},
        InsideCase{"under_the_panel", {-20, 0, 640, 600}, Desktop, {20, 32}},
        InsideCase{"wider_than_the_area", {300, 100, 1400, 600}, Desktop, {-300, 0}},
        InsideCase{"taller_than_the_area", {100, 200, 640, 900}, Desktop, {0, -168}},
        InsideCase{"on_a_second_screen", {3000, 1200, 800, 600}, QRect(1920, 0, 1920, 1080), {0, -720}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

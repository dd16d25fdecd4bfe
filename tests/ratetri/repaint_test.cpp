// What the window shows after each pan or drag step, repainted only where the step
// changed it, is what a full paint of the window shows; and after a whole gesture the
// plane holds the pixels of a window drawn afresh at the state the gesture left. (The
// screens of the two windows are not compared: only one of them has the focus.)

#include "pixels.h"
#include "qt_widgets.h"
#include "surface_pixels.h"
#include "window_fixture.h"
#include "window_pictures.h"

#include <QTest>

#include <QScreen>

#include <functional>
#include <string>

using namespace ratetri;

namespace ratetri_test {
namespace {

// The window as the screen shows it now: the backing store, repainted step by step.
QImage onScreen(forms::Form& form)
{
    forms::processPendingEvents();
    return forms::qt::widget(form)
        .screen()
        ->grabWindow(forms::qt::widget(form).winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The window painted whole, from its surfaces and controls.
QImage paintedWhole(forms::Form& form)
{
    return forms::qt::widget(form).snapshot().convertToFormat(QImage::Format_RGB32);
}

struct Gesture {
    const char* name;
    // Plays the gesture on the window, calling `step` after each event of it.
    std::function<void(RateWindowProbe&, const std::function<void()>& step)> play;
};

void pan(
    RateWindowProbe& w, double fromX, double fromY, double dx, double dy, int steps, const std::function<void()>& step)
{
    w.Form_MouseDown(1, 0, fromX, fromY);
    step();
    // Each move is measured in the view the previous one shifted, as the mouse reports it.
    for (int i = 1; i <= steps; ++i) {
        w.Form_MouseMove(1, 0, fromX + dx, fromY + dy);
        step();
    }
    w.Form_MouseUp(1, 0, fromX, fromY);
    step();
}

void dragFirstPoint(RateWindowProbe& w, const std::vector<double>& xs, const std::function<void()>& step)
{
    const double a = w.coefficient();
    w.Form_MouseDown(1, 0, w.Pt1X, CurveY(a, w.Pt1X));
    step();
    for (const double x : xs) {
        w.Form_MouseMove(1, 0, x, CurveY(a, x));
        step();
    }
    w.Form_MouseUp(1, 0, xs.back(), CurveY(a, xs.back()));
    step();
}

// A pan by whole logical pixels, as the mouse moves it.
void panByPixels(
    RateWindowProbe& w, double fromX, double fromY, int dx, int dy, int steps, const std::function<void()>& step)
{
    const forms::Surface& plane = w.Form1.surface();
    pan(w, fromX, fromY, plane.pixelsToWidth(dx), plane.pixelsToHeight(dy), steps, step);
}

const Gesture Gestures[] = {
    {"pan_by_whole_pixels",
        [](RateWindowProbe& w, const auto& step) {
            panByPixels(w, -6, -6, 3, -3, 6, step);
            panByPixels(w, -6, -6, -1, 0, 3, step);
            panByPixels(w, -6, -6, 0, 2, 3, step);
            panByPixels(w, -6, -6, 37, 29, 4, step);
        }},
    {"pan_in_small_steps", [](RateWindowProbe& w, const auto& step) { pan(w, -6, -6, 0.13, -0.07, 12, step); }},
    {"pan_far_out_and_back",
        [](RateWindowProbe& w, const auto& step) {
            pan(w, -6, -6, 3.5, 2.5, 4, step);
            pan(w, 5, 5, -3.5, -2.5, 4, step);
        }},
    {"drag_a_point_across_the_other",
        [](RateWindowProbe& w, const auto& step) {
            dragFirstPoint(w, {2.4, 2.9, 3.5, 4.1, 4.8, 5.2, 5.9}, step);
        }},
    {"drag_then_pan",
        [](RateWindowProbe& w, const auto& step) {
            dragFirstPoint(w, {1.6, 1.1, 0.5, -0.2}, step);
            pan(w, -8, 4, -0.4, 0.3, 5, step);
        }},
    {"secant_extended_while_panning",
        [](RateWindowProbe& w, const auto& step) {
            w.Check3->setValue(1);
            step();
            pan(w, -6, -6, 0.45, 0.2, 6, step);
        }},
    {"downward_curve_dragged_and_panned",
        [](RateWindowProbe& w, const auto& step) {
            w.Text1->setText(u"-0.25");
            w.Text1_EditingFinished();
            step();
            dragFirstPoint(w, {1.5, 0.7, -0.6}, step);
            pan(w, -7, 6, 0.9, -0.6, 4, step);
        }},
    {"triangle_off_and_on_during_a_pan",
        [](RateWindowProbe& w, const auto& step) {
            w.Check2->setValue(0);
            step();
            pan(w, -6, -6, 0.3, 0.3, 3, step);
            w.Check2->setValue(1);
            step();
            pan(w, -6, -6, -0.3, 0.2, 3, step);
        }},
};

struct Size {
    const char* name;
    int width;
    int height;
    qreal zoom;
    // In projector mode: fitted to the screen (the test's is 1920 x 1080), at no step.
    bool projecting = false;
};

// The start size at zooms whose logical pixels end on device pixels' edges (100, 150,
// 200 %) and inside them (125, 175 % and projector mode's fit), one whose rows are a power
// of two of bytes long, and full HD.
const Size Sizes[] = {{"start", 750, 571, 1}, {"start", 750, 571, 1.25}, {"start", 750, 571, 1.5},
    {"start", 750, 571, 1.75}, {"start", 750, 571, 2}, {"start_projected", 750, 571, 1, true},
    {"1024x768", 1024, 768, 1}, {"full_hd", 1920, 1080, 1}};

// A window of that client size at that zoom with the triangle ticked, shown.
void prepare(RateWindowProbe& w, const Size& size)
{
    w.Form1.setClientSizeTwips(size.width * forms::TwipsPerPixel, size.height * forms::TwipsPerPixel);
    w.Form1.showForm();
    forms::qt::widget(w.Form1).setZoom(size.zoom);
    if (size.projecting) {
        forms::qt::widget(w.Form1).setProjecting(true);
        const QSize screen = forms::qt::widget(w.Form1).screen()->geometry().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return forms::qt::widget(w.Form1).size() == screen; }, 2000));
    }
    w.Check2->setValue(1);
    forms::processPendingEvents();
}

class RepaintAfterSteps : public testing::TestWithParam<Gesture> {};

TEST_P(RepaintAfterSteps, ShowsWhatAFullPaintAndAFreshDrawingShow)
{
    forms::setErrorReporter([](const forms::RuntimeError& e) { ADD_FAILURE() << e.what(); });
    // The coefficient box's caret stays on: one that blinks between the paint of the
    // screen and the full paint would show in one of them only.
    const test_support::SteadyCaret steadyCaret;
    for (const Size& size : Sizes) {
        SCOPED_TRACE(testing::Message() << size.name << " at zoom " << size.zoom);
        RateWindowProbe w;
        prepare(w, size);
        if (testing::Test::HasFatalFailure())
            break;
        SCOPED_TRACE(testing::Message() << "shown at " << forms::qt::widget(w.Form1).zoom());
        int event = 0;
        GetParam().play(w, [&] {
            ++event;
            const QImage screen = onScreen(w.Form1);
            ASSERT_EQ(test_support::pixelsDiffering(screen, paintedWhole(w.Form1)), 0) << "after event " << event;
            // Each surface painted in one piece, so that no seam the shape of a repaint
            // region could leave in the full paint above hides the same seam on screen.
            ASSERT_EQ(test_support::pixelsDiffering(screen, test_support::paintedWhole(forms::qt::widget(w.Form1))), 0)
                << "after event " << event;
        });

        // The same state drawn on a window that never moved.
        RateWindowProbe fresh;
        prepare(fresh, size);
        fresh.Text1->setText(w.Text1->Text());
        fresh.Check3->setValue(w.Check3->Value());
        fresh.Check2->setValue(w.Check2->Value());
        fresh.XMin = w.XMin;
        fresh.XMax = w.XMax;
        fresh.YBottom = w.YBottom;
        fresh.YTop = w.YTop;
        fresh.Pt1X = w.Pt1X;
        fresh.Pt2X = w.Pt2X;
        fresh.Form1.surface().Cls();
        fresh.Form_Activate();
        fresh.DrawParabola();
        fresh.DrawRateTriangle(fresh.Pt1X, fresh.Pt2X);
        EXPECT_EQ(test_support::pixelsDiffering(test_support::qImage(w.Form1.surface().composed()),
                      test_support::qImage(fresh.Form1.surface().composed())),
            0);
    }
    forms::setErrorReporter({});
}

INSTANTIATE_TEST_SUITE_P(Gestures, RepaintAfterSteps, testing::ValuesIn(Gestures),
    [](const testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ratetri_test

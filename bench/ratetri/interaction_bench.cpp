// One pan step and one point-drag step of ratetri with the parabola and the triangle
// shown, at the start size, at 1024 x 768, at full HD and at the start size zoomed to
// 175 % (whose logical pixels end inside device pixels), and at the start size in
// projector mode (on a 1920 x 1080 screen a zoom of about 1.89: run with
// QT_QPA_PLATFORM=offscreen:configfile=tests/support/screen_1920x1080.json), with and
// without the repaint they cause. The processor time is the whole process's: Qt may hand a large blit to
// threads of its own. Run with --benchmark_repetitions=N and read the medians: the
// machine's load varies more than the figures. With QT_QPA_PLATFORM=xcb and a DISPLAY
// the repaint goes to a real X window, whose buffer differs from the offscreen one.

#include "qt_widgets.h"
#include "rate_window_probe.h"

#include <QCoreApplication>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

using namespace ratetri;

namespace {

struct Size {
    int width;
    int height;
    qreal zoom = 1;
    bool projecting = false;
};

constexpr Size Sizes[] = {{750, 571}, {1024, 768}, {1920, 1080}, {750, 571, 1.75}, {750, 571, 1, true}};
constexpr int SizeCount = sizeof(Sizes) / sizeof(Sizes[0]);

// The window at a client size, shown, with 変化の割合 ticked (which ticks the parabola).
class ShownWindow {
public:
    explicit ShownWindow(const Size& size)
    {
        window.Form1.setClientSizeTwips(size.width * forms::TwipsPerPixel, size.height * forms::TwipsPerPixel);
        window.Form1.showForm();
        forms::qt::widget(window.Form1).setZoom(size.zoom);
        if (size.projecting)
            project();
        window.Check2->setValue(1);
        QCoreApplication::processEvents();
    }
    RateWindowProbe window;

private:
    // The window fills its screen once the platform has shown it full screen.
    void project()
    {
        forms::qt::widget(window.Form1).setProjecting(true);
        const QSize screen = forms::qt::widget(window.Form1).screen()->geometry().size();
        for (int i = 0; i < 100 && forms::qt::widget(window.Form1).size() != screen; ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
};

// One move of the mouse with what it causes; a function of its own so that
// valgrind --tool=callgrind --toggle-collect='*measuredMove*' counts the steps alone.
[[gnu::noinline]] void measuredMove(RateWindowProbe& w, double x, double y, bool repaint)
{
    w.Form_MouseMove(1, 0, x, y);
    if (repaint)
        QCoreApplication::processEvents();
}

void label(benchmark::State& state, RateWindowProbe& w)
{
    state.SetLabel(std::to_string(forms::qt::widget(w.Form1).width()) + "x"
        + std::to_string(forms::qt::widget(w.Form1).height()) + " zoom "
        + std::to_string(forms::qt::widget(w.Form1).zoom()));
}

// A press away from both points; the moves swing the view 3 pixels right and up and
// back, as the mouse moves it in whole pixels (and as pancost.py swings it).
class PanSwing {
public:
    explicit PanSwing(RateWindowProbe& w)
        : m_w(w)
        , m_dx(w.Form1.surface().pixelsToWidth(3))
        , m_dy(w.Form1.surface().pixelsToHeight(-3))
    {
        w.Form_MouseDown(1, 0, -6, -6);
    }
    void move(bool repaint)
    {
        measuredMove(m_w, -6 + m_dx, -6 + m_dy, repaint);
        m_dx = -m_dx;
        m_dy = -m_dy;
    }

private:
    RateWindowProbe& m_w;
    double m_dx;
    double m_dy;
};

void BM_PanStep(benchmark::State& state)
{
    ShownWindow shown(Sizes[state.range(0)]);
    RateWindowProbe& w = shown.window;
    const bool repaint = state.range(1) != 0;
    PanSwing swing(w);
    for (auto _ : state)
        swing.move(repaint);
    label(state, w);
}

// A pan step with its repaint after the pause a real mouse leaves between two moves
// (12 ms, as bench/ratetri/pancost.py moves it). Over the pause the machine's caches
// lose the images, so this counts the step as a program on the desktop meets it: what a
// step costs then depends on how much memory it touches more than on its instructions.
// The pause is not timed.
void BM_PanStepAfterPause(benchmark::State& state)
{
    ShownWindow shown(Sizes[state.range(0)]);
    RateWindowProbe& w = shown.window;
    PanSwing swing(w);
    for (auto _ : state) {
        swing.move(true);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        state.ResumeTiming();
    }
    label(state, w);
}

void BM_PointDragStep(benchmark::State& state)
{
    ShownWindow shown(Sizes[state.range(0)]);
    RateWindowProbe& w = shown.window;
    const bool repaint = state.range(1) != 0;
    w.Form_MouseDown(1, 0, 2, 2);
    if (w.DragTarget != 1)
        state.SkipWithError("the press did not pick the first point");
    double x = 2.1;
    for (auto _ : state) {
        measuredMove(w, x, 0.5 * x * x, repaint);
        x = x == 2.1 ? 2.0 : 2.1;
    }
    label(state, w);
}

// The parts of a pan step at the start size: the background, the transient parabola
// and the triangle.
void BM_Part(benchmark::State& state)
{
    ShownWindow shown(Sizes[0]);
    RateWindowProbe& w = shown.window;
    const int part = static_cast<int>(state.range(0));
    for (auto _ : state) {
        w.Form1.surface().Cls();
        if (part == 0)
            w.Form_Activate();
        else if (part == 1)
            w.DrawParabola();
        else
            w.DrawRateTriangle(w.Pt1X, w.Pt2X);
    }
    state.SetLabel(part == 0 ? "background" : part == 1 ? "parabola" : "triangle");
}
BENCHMARK(BM_Part)->DenseRange(0, 2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void sizesAndRepaint(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"size", "repaint"});
    for (int size = 0; size < SizeCount; ++size)
        for (int repaint = 0; repaint < 2; ++repaint)
            bench->Args({size, repaint});
    bench->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PanStep)->Apply(sizesAndRepaint);
BENCHMARK(BM_PointDragStep)->Apply(sizesAndRepaint);
BENCHMARK(BM_PanStepAfterPause)
    ->ArgName("size")
    ->DenseRange(0, SizeCount - 1)
    ->Iterations(400)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

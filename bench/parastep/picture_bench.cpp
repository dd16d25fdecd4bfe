// What the sharp picture costs: drawing a pass on the plane and its shown copy, making the
// shown copy again from a finished plot when the zoom changes, and painting the window.

#include "qt_screen.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace parastep;

namespace {

float curveY(float x)
{
    return 380 - std::pow((x - 300) / 15, 2.0F);
}

// One pass of the normal view: the axes, the discs and the segments at a spacing.
void drawPass(QtScreen& screen, float spacing)
{
    screen.DrawLine(300, 0, 300, 400, 15);
    screen.DrawLine(0, 380, 600, 380, 15);
    for (float x = 0; x <= 600; x += spacing)
        screen.DrawCircle(x, curveY(x), 4, 13, 0.899F, 0, 0, 1);
    float previous = curveY(600);
    for (float x = 0; x <= 600; x += spacing) {
        screen.DrawLine(x - spacing, previous, x, curveY(x), 15);
        previous = curveY(x);
    }
}

// The finished plot: seven passes and the closing prompt.
void drawPlot(QtScreen& screen)
{
    screen.SetWindow(-5, -50, 639, 399);
    for (float spacing = 300; spacing > 4; spacing /= 2)
        drawPass(screen, spacing);
    screen.Locate(0, 0);
    screen.PrintText(u"終了しますか。（Ｙ＝１，メニュー＝９）");
}

// The last and densest pass (129 discs and segments) at a zoom, the shown copy present.
void BM_DensestPass(benchmark::State& state)
{
    QtScreen screen;
    screen.setZoom(state.range(0) / 100.0);
    screen.picture();
    screen.SetWindow(-5, -50, 639, 399);
    for (auto _ : state)
        drawPass(screen, 4.6875F);
}
BENCHMARK(BM_DensestPass)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

// The shown copy of the finished plot made again at a zoom (from 25 % below it).
void BM_RemakeShownPlot(benchmark::State& state)
{
    QtScreen screen;
    drawPlot(screen);
    const double zoom = state.range(0) / 100.0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.setZoom(zoom - 0.25);
        screen.picture();
        screen.setZoom(zoom);
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen.picture());
    }
}
BENCHMARK(BM_RemakeShownPlot)->Arg(125)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

// The whole window painted over the finished plot and its prompt, as after every drawing.
void BM_PaintWindow(benchmark::State& state)
{
    QtScreen screen;
    drawPlot(screen);
    screen.setZoom(state.range(0) / 100.0);
    QImage window(screen.size(), QImage::Format_RGB32);
    screen.render(&window);
    for (auto _ : state)
        screen.render(&window);
}
BENCHMARK(BM_PaintWindow)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

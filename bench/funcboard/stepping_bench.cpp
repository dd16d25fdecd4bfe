// funcboard's stepping: the time of one forward step with the table and the graph
// shown, and the processor time an automatic run uses while it waits between steps.

#include "board_probe.h"
#include "qt_widgets.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

using namespace funcboard;

namespace {

using Clock = std::chrono::steady_clock;

// A shown window with a full card (square, triangle, rectangle 2 x 6), with or
// without the two panels ticked.
void prepare(BoardProbe& board, bool panels = true)
{
    board.form().showForm();
    board.Band(0) = 1;
    board.Band(1) = 4;
    board.Band(2) = 5;
    board.Band(3) = 6;
    board.Band(4) = 3;
    board.Check3->setValue(panels ? 1 : 0);
    board.Check2->setValue(panels ? 1 : 0);
    board.Command2_Click();
    QApplication::processEvents();
}

// One forward step with what it causes; a function of its own so that
// valgrind --tool=callgrind --toggle-collect='*measuredStep*' counts the steps alone.
[[gnu::noinline]] void measuredStep(BoardProbe& board, bool repaint)
{
    board.susumu_Click();
    if (repaint)
        QApplication::processEvents();
}

// One susumu click; with repaint, also the event processing that shows its result.
// The processor time is the whole process's, Qt's blitting threads included.
// Argument: the window's zoom in per cent. Restarts at the end are not timed.
void forwardSteps(benchmark::State& state, bool repaint)
{
    BoardProbe board;
    forms::qt::widget(board.form()).setZoom(static_cast<double>(state.range(0)) / 100);
    prepare(board);
    for (auto _ : state) {
        if (board.PX == 100) {
            state.PauseTiming();
            board.Command2_Click();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        measuredStep(board, repaint);
    }
}

void BM_ForwardStep(benchmark::State& state)
{
    forwardSteps(state, false);
}
BENCHMARK(BM_ForwardStep)->ArgName("zoom")->Arg(100)->Arg(300)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_ForwardStepAndRepaint(benchmark::State& state)
{
    forwardSteps(state, true);
}
BENCHMARK(BM_ForwardStepAndRepaint)
    ->ArgName("zoom")
    ->Arg(100)
    ->Arg(175)
    ->Arg(300)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A real run at the start speed "50": 20 steps, each followed by a real pause of
// 250 ms. The share is the process's user and system time (all threads) over the wall
// time. Argument 1: the table and the graph shown; 0: as at start-up.
void BM_AutomaticRunCpuShare(benchmark::State& state)
{
    BoardProbe board;
    prepare(board, state.range(0) != 0);
    board.Combo1->setText(u"50");
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        board.Command2_Click();
        QApplication::processEvents();
        const double cpuStart = processSeconds();
        const auto wallStart = Clock::now();
        board.jidou_Click();
        cpu += processSeconds() - cpuStart;
        wall += std::chrono::duration<double>(Clock::now() - wallStart).count();
    }
    state.counters["cpu_share_percent"] = 100 * cpu / wall;
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutomaticRunCpuShare)->Arg(0)->Arg(1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The wait alone, as long as one run's pauses, with nothing to do in between.
void BM_WaitCpuShare(benchmark::State& state)
{
    BoardProbe board;
    prepare(board);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = processSeconds();
        const auto wallStart = Clock::now();
        board.Wait(5000);
        cpu += processSeconds() - cpuStart;
        wall += std::chrono::duration<double>(Clock::now() - wallStart).count();
    }
    state.counters["cpu_share_percent"] = 100 * cpu / wall;
}
BENCHMARK(BM_WaitCpuShare)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

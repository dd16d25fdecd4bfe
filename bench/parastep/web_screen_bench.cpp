// What the page's screen costs natively: the whole routine played through, the picture
// at the desktop's zooms after the last pass, and core's line stepping. The page runs
// the same code compiled to wasm, a few times slower.

#include "plot.h"
#include "raster.h"
#include "web_screen.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace parastep;

namespace {

// The normal view from the menu to the closing prompt and quitting, a picture shown
// after every key as the page does.
void BM_WholeRunWithAPictureAfterEveryKey(benchmark::State& state)
{
    const std::vector<std::u16string> keys{u"2", u" ", u" ", u" ", u" ", u" ", u" ", u" ", u"1"};
    for (auto _ : state) {
        WebScreen screen;
        std::size_t next = 0;
        // A key a second, so that the closing prompt takes the last one.
        double now = 0;
        screen.setTicks([&] { return now; });
        screen.setWaiter([&] {
            benchmark::DoNotOptimize(screen.picture().bits);
            now += 1000;
            if (next < keys.size())
                screen.pressKey(keys[next++]);
            else
                screen.close();
        });
        runProgram(screen);
        benchmark::DoNotOptimize(screen.picture().bits);
    }
}
BENCHMARK(BM_WholeRunWithAPictureAfterEveryKey)->Unit(benchmark::kMillisecond);

// The finished normal view shown at a zoom: the first picture draws the plane again at
// the scale, the ones after it only lay the text over it.
void BM_PictureOfTheFinishedPlot(benchmark::State& state)
{
    const double scale = double(state.range(0)) / 100;
    const std::vector<std::u16string> keys{u"2", u" ", u" ", u" ", u" ", u" ", u" ", u" "};
    WebScreen screen;
    std::size_t next = 0;
    screen.setWaiter([&] {
        if (next < keys.size())
            screen.pressKey(keys[next++]);
        else
            screen.close();
    });
    try {
        runProgram(screen);
    } catch (const WebScreen::Closed&) {}
    const bool redraw = state.range(1) != 0;
    screen.setScale(scale);
    for (auto _ : state) {
        if (redraw) {
            screen.setScale(scale == 1 ? 2 : 1);
            screen.setScale(scale);
        }
        benchmark::DoNotOptimize(screen.picture().bits);
    }
}
BENCHMARK(BM_PictureOfTheFinishedPlot)
    ->ArgsProduct({{100, 200, 300}, {0, 1}})
    ->ArgNames({"zoom", "redraw"})
    ->Unit(benchmark::kMicrosecond);

// Lines across the plane from ends far outside it, cut and stepped.
void BM_StepLine(benchmark::State& state)
{
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> xs(-3000, 3640);
    std::uniform_int_distribution<int> ys(-3000, 3400);
    std::vector<core::Point> ends(2000);
    for (core::Point& p : ends)
        p = {xs(generator), ys(generator)};
    core::ImageBuffer buffer(640, 400);
    const core::Image image = buffer.view();
    std::size_t i = 0;
    for (auto _ : state) {
        core::drawLine(image, ends[i], ends[i + 1], 0xFFFFFFFF);
        i = (i + 2) % ends.size();
    }
}
BENCHMARK(BM_StepLine);

} // namespace

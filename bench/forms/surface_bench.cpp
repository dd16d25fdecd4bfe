// The drawing primitives at the sizes the programs use them.

#include "forms.h"

#include <benchmark/benchmark.h>

using namespace forms;

namespace {

// A board-sized surface with one straddling piece outline, filled grey on its right.
void BM_FloodFillPiece(benchmark::State& state)
{
    Surface board({601, 409});
    board.setScaleMode(ScalePixels);
    board.setAutoRedraw(true);
    board.setBackColor(RGB(0, 128, 0));
    board.setDrawWidth(2);
    board.setForeColor(0xFFFFFF);
    board.setFillStyle(FillSolid);
    for (auto _ : state) {
        board.Cls();
        // The calls without a start go on from the last end point: (320, 300) to (320, 180), (280,
        // 180) and (280, 300), closing a box that the line at x = 300 halves.
        board.Line(300, 180, 300, 300);
        board.Line(LineStartGiven, 280, 300, 320, 300);
        board.Line(LineNoFlags, 0, 0, 320, 180);
        board.Line(LineNoFlags, 0, 0, 280, 180);
        board.Line(LineNoFlags, 0, 0, 280, 300);
        board.setFillColor(QBColor(7));
        // The seed lies in the right half, between x = 300 and 320; the border colour must equal
        // the fore colour the outline was drawn in, or nothing stops the fill there.
        benchmark::DoNotOptimize(ExtFloodFill(board.hDC(), 315, 268, 0xFFFFFF, FloodFillBorder));
    }
}
BENCHMARK(BM_FloodFillPiece)->Unit(benchmark::kMicrosecond);

// The largest fill a board can need: the whole board around nothing.
void BM_FloodFillWholeBoard(benchmark::State& state)
{
    Surface board({601, 409});
    board.setScaleMode(ScalePixels);
    board.setAutoRedraw(true);
    board.setFillStyle(FillSolid);
    int i = 0;
    for (auto _ : state) {
        // White and grey alternate, so each fill changes what the last one left, and neither is
        // the black border colour.
        board.setFillColor(i++ % 2 ? QBColor(7) : QBColor(15));
        benchmark::DoNotOptimize(ExtFloodFill(board.hDC(), 300, 200, 0x000000, FloodFillBorder));
    }
}
BENCHMARK(BM_FloodFillWholeBoard)->Unit(benchmark::kMicrosecond);

void BM_ClsLinesDots(benchmark::State& state)
{
    Surface plane({750, 571});
    // Both axes get 31.25 pixels a unit (750 / 24 and 571 / 18.272), with y growing upwards.
    plane.Scale(-12, 9.136, 12, -9.136);
    plane.setAutoRedraw(true);
    plane.setBackColor(0xFFFFFF);
    for (auto _ : state) {
        plane.Cls();
        // The dots of the previous round left the width at 8.
        plane.setDrawWidth(1);
        for (int i = 0; i < 50; ++i)
            plane.Line(-12, -9 + i * 0.36, 12, -9 + i * 0.36, 0);
        plane.setDrawWidth(8);
        for (int i = 0; i < 1000; ++i) {
            // Steps of 0.02 are 0.625 pixels, so neighbouring dots overlap.
            const double x = -10 + i * 0.02;
            plane.PSet(x, 0.05 * x * x, 0xFF0000);
        }
    }
}
BENCHMARK(BM_ClsLinesDots)->Unit(benchmark::kMicrosecond);

} // namespace

// Figures of the funcboard window: painting a card of five pieces, and one table
// column with one pen step, with the panels shown. Run on the offscreen platform.

#include "board_probe.h"

#include <QtGlobal>

#include <benchmark/benchmark.h>

using namespace funcboard;

namespace {

BoardProbe& loadedBoard()
{
    static BoardProbe* board = [] {
        auto* b = new BoardProbe;
        b->form().showForm();
        return b;
    }();
    return *board;
}

void BM_DrawCardFivePieces(benchmark::State& state)
{
    BoardProbe& board = loadedBoard();
    const double bands[] = {1, 2, 3, 2, 1};
    for (int i = 0; i <= 4; ++i)
        board.Band(i) = bands[i];
    // Two bands out, one across the opening, two inside: every kind of fill.
    const qint16 P = 200;
    for (auto _ : state)
        board.DrawCard(P);
}
BENCHMARK(BM_DrawCardFivePieces)->Unit(benchmark::kMicrosecond);

void BM_TableColumnAndPenStep(benchmark::State& state)
{
    BoardProbe& board = loadedBoard();
    board.Check2->setValue(1);
    board.Check3->setValue(1);
    for (int i = 1; i <= 8; ++i)
        board.StepGain(i) = 1;
    board.PX = 220;
    board.Text1->setText(u" 4.0");
    for (auto _ : state) {
        // The state before the step to chi = 4, so that every round draws the same.
        board.TableSum = 6;
        board.GraphSum = 7;
        board.GraphX = 140;
        board.GraphY = 428;
        board.PrintTableColumn(0);
        board.PlotGraphStep(0);
    }
}
BENCHMARK(BM_TableColumnAndPenStep)->Unit(benchmark::kMicrosecond);

} // namespace

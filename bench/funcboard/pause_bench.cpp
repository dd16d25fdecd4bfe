// What a stop inside a long pause leaves behind: runs at speed 99999 (pauses of about
// eight minutes), each stopped by ストップ once its first pause sleeps, as a pupil does
// it again and again. Reports the heap and the event dispatcher's children that each
// run leaves, which stay flat when a pause cut short leaves nothing armed behind it.

#include "board_probe.h"
#include "qt_widgets.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace funcboard;

namespace {

void BM_StopInsideALongPause(benchmark::State& state)
{
    BoardProbe board;
    board.form().showForm();
    forms::qt::widget(board.form()).hide();
    board.Combo1->setText(u"99999");
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    bool queued = false;
    // The stop comes once the pause sleeps in the event dispatcher.
    const QMetaObject::Connection stopping = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        if (queued || !forms::qt::widget(board.tomeru)->isEnabled())
            return;
        queued = true;
        QMetaObject::invokeMethod(
            dispatcher,
            [&] {
                queued = false;
                forms::qt::widget(board.tomeru)->click();
            },
            Qt::QueuedConnection);
    });
    // One run first, so that what the first run allocates once is not counted.
    forms::qt::widget(board.jidou)->click();
    QApplication::processEvents();
    const auto heapBefore = static_cast<double>(mallinfo2().uordblks);
    const auto childrenBefore = static_cast<double>(dispatcher->children().size());
    for (auto _ : state)
        forms::qt::widget(board.jidou)->click();
    QApplication::processEvents();
    const auto runs = static_cast<double>(state.iterations());
    state.counters["heap_bytes_per_run"] = (static_cast<double>(mallinfo2().uordblks) - heapBefore) / runs;
    state.counters["dispatcher_children_per_run"]
        = (static_cast<double>(dispatcher->children().size()) - childrenBefore) / runs;
    QObject::disconnect(stopping);
}
BENCHMARK(BM_StopInsideALongPause)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

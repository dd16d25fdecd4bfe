// A flood of keystrokes into the coefficient box: what one keystroke costs while
// 10,000 of them wait in the queue, and how soon the window answers after the last.

#include "qt_widgets.h"
#include "rate_window_probe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace ratetri;

namespace {

constexpr int FloodKeys = 10000;

// The window shown and active, the focus in Text1 with its text selected, as a pupil
// who clicks into the box finds it.
class ShownWindow {
public:
    ShownWindow()
    {
        window.Form1.showForm();
        forms::qt::widget(window.Form1).activateWindow();
        QApplication::setActiveWindow(&forms::qt::widget(window.Form1));
        window.Text1->setFocus();
        forms::qt::widget(window.Text1)->selectAll();
        QCoreApplication::processEvents();
    }
    RateWindowProbe window;
};

void postKey(QWidget* to, int key, const QString& text)
{
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// Until the queue is empty and the window has painted what the keys changed.
void drain()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct FloodKey {
    const char* name;
    int key;
    const char* text;
};

// Digits that the box takes, letters that only lengthen a text read as its leading
// number, and arrows that move nothing but the cursor.
constexpr FloodKey FloodKeysOf[] = {
    {"digit", Qt::Key_9, "9"},
    {"letter", Qt::Key_A, "a"},
    {"arrow", Qt::Key_Left, ""},
};

// The whole flood: 10,000 key presses and releases posted at once, then processed.
// Reported per keystroke.
void BM_TextFlood(benchmark::State& state)
{
    const FloodKey& key = FloodKeysOf[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        ShownWindow shown;
        for (int i = 0; i < FloodKeys; ++i)
            postKey(forms::qt::widget(shown.window.Text1), key.key, QString::fromUtf8(key.text));
        state.ResumeTiming();
        drain();
        state.PauseTiming();
        const QLineEdit* box = forms::qt::widget(shown.window.Text1);
        if (key.key != Qt::Key_Left && box->text().size() < std::min(FloodKeys, box->maxLength())) {
            state.SkipWithError("the keys did not reach the box");
            break;
        }
        state.ResumeTiming();
    }
    state.SetLabel(key.name);
    state.counters["per_key"]
        = benchmark::Counter(FloodKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// After a flood has filled the box: one more key and its repaint, the time the window
// takes to answer the last key of a flood.
void BM_KeyAfterFlood(benchmark::State& state)
{
    ShownWindow shown;
    for (int i = 0; i < FloodKeys; ++i)
        postKey(forms::qt::widget(shown.window.Text1), Qt::Key_9, QStringLiteral("9"));
    drain();
    for (auto _ : state) {
        postKey(forms::qt::widget(shown.window.Text1), Qt::Key_9, QStringLiteral("9"));
        drain();
        postKey(forms::qt::widget(shown.window.Text1), Qt::Key_Backspace, QString());
        drain();
    }
    state.SetLabel(
        std::to_string(forms::qt::widget(shown.window.Text1)->text().size()) + " characters, a key and Backspace");
}

BENCHMARK(BM_TextFlood)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_KeyAfterFlood)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

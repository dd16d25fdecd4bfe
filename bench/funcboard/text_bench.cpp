// A flood of keystrokes into the speed box and into the read-out Text1: what one
// keystroke costs while 10,000 of them wait in the queue, and how soon the window
// answers after the last.

#include "board_probe.h"
#include "qt_text.h"
#include "qt_widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <string>

using namespace funcboard;

namespace {

constexpr int FloodKeys = 10000;

enum Field { SpeedBox, ReadOut };

// The window shown and active, the focus in the field with its text selected, as a
// pupil who clicks into the box finds it.
class ShownWindow {
public:
    explicit ShownWindow(Field field)
    {
        board.form().showForm();
        forms::qt::widget(board.form()).activateWindow();
        QApplication::setActiveWindow(&forms::qt::widget(board.form()));
        if (field == SpeedBox) {
            board.Combo1->setFocus();
            forms::qt::widget(board.Combo1)->lineEdit()->selectAll();
        } else {
            board.Text1->setFocus();
            forms::qt::widget(board.Text1)->selectAll();
        }
        QCoreApplication::processEvents();
    }

    // Where a key typed now goes.
    QWidget* target() const { return QApplication::focusWidget(); }
    QString text(Field field) const
    {
        return forms::toQString(field == SpeedBox ? board.Combo1->Text() : board.Text1->Text());
    }

    BoardProbe board;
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
    Field field;
    int key;
    const char* text;
};

// Digits that the speed box takes, letters that only lengthen a text read as its
// leading number, arrows that move nothing but the cursor, and digits that the
// read-only Text1 ignores.
constexpr FloodKey FloodKeysOf[] = {
    {"speed box, digit", SpeedBox, Qt::Key_9, "9"},
    {"speed box, letter", SpeedBox, Qt::Key_A, "a"},
    {"speed box, arrow", SpeedBox, Qt::Key_Left, ""},
    {"Text1, digit", ReadOut, Qt::Key_9, "9"},
};

// The whole flood: 10,000 key presses and releases posted at once, then processed.
// Reported per keystroke.
void BM_TextFlood(benchmark::State& state)
{
    const FloodKey& key = FloodKeysOf[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        ShownWindow shown(key.field);
        const QString before = shown.text(key.field);
        QWidget* target = shown.target();
        for (int i = 0; i < FloodKeys; ++i)
            postKey(target, key.key, QString::fromUtf8(key.text));
        state.ResumeTiming();
        drain();
        state.PauseTiming();
        const bool changes = key.field == SpeedBox && key.key != Qt::Key_Left;
        if (changes == (shown.text(key.field) == before)) {
            state.SkipWithError("the keys did not do what they do in the box");
            break;
        }
        state.ResumeTiming();
    }
    state.SetLabel(key.name);
    state.counters["per_key"]
        = benchmark::Counter(FloodKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// After a flood has filled the speed box: one more key and its repaint, the time the
// window takes to answer the last key of a flood.
void BM_KeyAfterFlood(benchmark::State& state)
{
    ShownWindow shown(SpeedBox);
    QWidget* target = shown.target();
    for (int i = 0; i < FloodKeys; ++i)
        postKey(target, Qt::Key_9, QStringLiteral("9"));
    drain();
    for (auto _ : state) {
        postKey(target, Qt::Key_9, QStringLiteral("9"));
        drain();
        postKey(target, Qt::Key_Backspace, QString());
        drain();
    }
    state.SetLabel(std::to_string(shown.board.Combo1->Text().size()) + " characters, a key and Backspace");
}

BENCHMARK(BM_TextFlood)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_KeyAfterFlood)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

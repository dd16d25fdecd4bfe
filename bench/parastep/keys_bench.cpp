// Floods of keys at parastep's prompts: 10,000 keys go out at once, as a stuck key or a
// pupil's fist on the keyboard would send them, and the time is that until the prompt
// has its answer, so that the figure is both the cost of a keystroke and how long the
// window stays behind after the last key of the flood.

#include "qt_screen.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

constexpr int FloodKeys = 10000;

// A press and its release, as the window system sends them.
void postKey(QObject* target, Qt::Key key, const QString& text)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// A screen whose user, once the prompt waits for a key, sends a flood of one key and
// then the key that answers the prompt. Posting the events is not timed.
class FloodedScreen : public QtScreen {
public:
    void arm(benchmark::State& state, Qt::Key key, const QString& text, Qt::Key answer, const QString& answerText)
    {
        m_state = &state;
        m_key = key;
        m_text = text;
        m_answer = answer;
        m_answerText = answerText;
    }

    QString InKey() override
    {
        QString key = QtScreen::InKey();
        if (key.isEmpty() && m_state) {
            m_state->PauseTiming();
            for (int i = 0; i < FloodKeys; ++i)
                postKey(this, m_key, m_text);
            postKey(this, m_answer, m_answerText);
            m_state->ResumeTiming();
            m_state = nullptr;
            key = QtScreen::InKey();
        }
        return key;
    }

private:
    benchmark::State* m_state = nullptr;
    Qt::Key m_key = Qt::Key_unknown;
    QString m_text;
    Qt::Key m_answer = Qt::Key_unknown;
    QString m_answerText;
};

void report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * FloodKeys);
}

// Nines at the rate prompt and then Return: the line takes the first fourteen, the
// rest find the row full.
void BM_NinesAtTheRatePrompt(benchmark::State& state)
{
    FloodedScreen screen;
    screen.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        screen.arm(state, Qt::Key_9, QStringLiteral("9"), Qt::Key_Return, QStringLiteral("\r"));
        screen.Locate(29, 14);
        benchmark::DoNotOptimize(screen.InputNumber(QStringLiteral("率を入力して下さい。（１０～１００）")));
    }
    report(state);
}

// Keys the menu ignores, then its "1".
void BM_IgnoredKeysAtTheMenu(benchmark::State& state)
{
    FloodedScreen screen;
    screen.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        screen.arm(state, Qt::Key_X, QStringLiteral("x"), Qt::Key_1, QStringLiteral("1"));
        while (screen.waitForKey() != u"1") {}
    }
    report(state);
}

BENCHMARK(BM_NinesAtTheRatePrompt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IgnoredKeysAtTheMenu)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Floods of keys at parastep's prompts. 10,000 keys that go out at once, as a stuck key
// or a pupil's fist on the keyboard sends them, are timed until the prompt has its
// answer: the cost of a keystroke and how long the window stays behind after the last
// key of the flood in one figure. Keys sent one by one, each with its own event-loop
// turn and repaint, give the cost of a key typed on its own.

#include "qt_screen.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <string>

using namespace parastep;

namespace {

constexpr int FloodKeys = 10000;

struct Press {
    Qt::Key key;
    QString text;
};

const Press Nine{Qt::Key_9, QStringLiteral("9")};
const Press Backspace{Qt::Key_Backspace, QStringLiteral("\b")};
const Press Return{Qt::Key_Return, QStringLiteral("\r")};
const std::u16string RatePrompt = u"率を入力して下さい。（１０～１００）";

// A press and its release, as the window system sends them.
void postKey(QObject* target, const Press& press)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, press.key, Qt::NoModifier, press.text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, press.key, Qt::NoModifier, press.text));
}

// A screen whose user, once the prompt waits for a key, sends FloodKeys keys (the
// pattern over and over) and then the key that answers the prompt: all at once, which
// is not timed, or one each time the screen finds no key waiting, so that every key
// has an event-loop turn and a repaint of its own, as keys typed one by one have.
class FloodedScreen : public QtScreen {
public:
    void arm(benchmark::State& state, QList<Press> pattern, Press answer, bool oneByOne)
    {
        m_state = &state;
        m_pattern = std::move(pattern);
        m_answer = std::move(answer);
        m_oneByOne = oneByOne;
        m_sent = 0;
    }

    std::u16string InKey() override
    {
        std::u16string key = QtScreen::InKey();
        if (!key.empty() || !m_state)
            return key;
        if (m_oneByOne) {
            postKey(this, m_sent < FloodKeys ? m_pattern[m_sent % m_pattern.size()] : m_answer);
            if (++m_sent > FloodKeys)
                m_state = nullptr;
        } else {
            m_state->PauseTiming();
            for (int i = 0; i < FloodKeys; ++i)
                postKey(this, m_pattern[i % m_pattern.size()]);
            postKey(this, m_answer);
            m_state->ResumeTiming();
            m_state = nullptr;
        }
        return QtScreen::InKey();
    }

private:
    benchmark::State* m_state = nullptr;
    QList<Press> m_pattern;
    Press m_answer;
    bool m_oneByOne = false;
    int m_sent = 0;
};

// The rate prompt of a shown window takes FloodKeys keys and Return. Ignored: nines,
// of which the line takes the first fourteen and finds the row full for the rest.
// Used: a nine and Backspace by turns, each of which changes the line.
void BM_RatePrompt(benchmark::State& state)
{
    const bool used = state.range(0) != 0;
    const bool oneByOne = state.range(1) != 0;
    FloodedScreen screen;
    screen.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        screen.arm(state, used ? QList<Press>{Nine, Backspace} : QList<Press>{Nine}, Return, oneByOne);
        screen.Locate(29, 14);
        benchmark::DoNotOptimize(screen.InputNumber(RatePrompt));
        // The repaint the last keys left.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * FloodKeys);
    state.SetLabel(std::string(used ? "used" : "ignored") + (oneByOne ? ", one by one" : ", all at once"));
}

// Keys the menu ignores, all at once, then its "1".
void BM_IgnoredKeysAtTheMenu(benchmark::State& state)
{
    FloodedScreen screen;
    screen.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        screen.arm(state, {{Qt::Key_X, QStringLiteral("x")}}, {Qt::Key_1, QStringLiteral("1")}, false);
        while (screen.waitForKey() != u"1") {}
    }
    state.SetItemsProcessed(state.iterations() * FloodKeys);
}

BENCHMARK(BM_RatePrompt)
    ->ArgNames({"used", "one_by_one"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IgnoredKeysAtTheMenu)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Runs the whole program on a screen that records its calls instead of painting, and checks those
 * calls: windows, lines, discs, texts, keys and dropped keys. A test builds a script of keys and
 * typed rates, sometimes with press times, and run() or runScript() returns the recorded list in
 * call order. ofKind() filters that list, while chunksByKey() cuts it at each key read so that a
 * test can look at one pass alone. The expected geometry comes from parabola() and
 * spacingOfPass(), kept apart from the program's own arithmetic. Scripts must hold enough input to
 * reach the program's end, as running out is reported as a failure.
 */
#include "plot.h"
#include "qt_screen.h"
#include "recording_screen.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace parastep;

namespace {

using Call = RecordingScreen::Call;
using Kind = RecordingScreen::Kind;

const QString RatePromptText = QStringLiteral("率を入力して下さい。（１０～１００）");
// Texts are compared character for character, and the dash in キ－ is the full-width hyphen, not the
// long vowel mark ー, so retyping the message can break the match.
const QString PassMessage = QStringLiteral("グラフの作成をします。キ－を押して下さい。");
const QString EndPrompt = QStringLiteral("終了しますか。（Ｙ＝１，メニュー＝９）");
constexpr int PassTotal = 7;

// Menu key, the seven pass keys and the quit key.
QStringList keysForRun(const QString& menuKey)
{
    QStringList keys{menuKey};
    for (int pass = 0; pass < PassTotal; ++pass)
        keys << QStringLiteral(" ");
    keys << QStringLiteral("1");
    return keys;
}

std::vector<Call> run(RecordingScreen& screen)
{
    // Running out of script marks the test failed but does not stop it: the calls recorded so far
    // are still returned, so the caller's checks run on a shortened list.
    try {
        runProgram(screen);
    } catch (const RecordingScreen::ScriptEnded&) {
        ADD_FAILURE() << "the program wanted more input than the script held";
    }
    return screen.calls();
}

// Each element of keys is what arrives at one wait. An element of several keys stands for a burst,
// whose first key answers and whose rest stays waiting.
std::vector<Call> runScript(QStringList keys, QList<float> lines = {})
{
    RecordingScreen screen(std::move(keys), std::move(lines));
    return run(screen);
}

std::vector<Call> ofKind(const std::vector<Call>& calls, Kind kind)
{
    std::vector<Call> found;
    for (const Call& call : calls) {
        if (call.kind == kind)
            found.push_back(call);
    }
    return found;
}

// The calls between consecutive non-empty keys: chunk 0 is the menu, chunk k (k = 1..7)
// ends with the key that starts pass k, chunk k + 1 holds that pass's drawing.
std::vector<std::vector<Call>> chunksByKey(const std::vector<Call>& calls)
{
    // Starting with one empty chunk keeps back() valid. A plain run reads nine keys (menu, seven
    // passes, quit) and so gives ten chunks, PassTotal + 3, the last holding what follows the quit
    // key. Keys with empty text stay inside the current chunk and do not split it.
    std::vector<std::vector<Call>> chunks(1);
    for (const Call& call : calls) {
        chunks.back().push_back(call);
        if (call.kind == Kind::Key && !call.text.isEmpty())
            chunks.emplace_back();
    }
    return chunks;
}

// Compares all four coordinates in drawing order, so an axis drawn from its other end would count
// as a curve segment. The axes cross at (300, 380).
bool isAxis(const Call& line)
{
    const auto& n = line.numbers;
    return (n[0] == 300 && n[1] == 0 && n[2] == 300 && n[3] == 400)
        || (n[0] == 0 && n[1] == 380 && n[2] == 600 && n[3] == 380);
}

std::vector<Call> segments(const std::vector<Call>& chunk)
{
    std::vector<Call> found;
    for (const Call& line : ofKind(chunk, Kind::Line)) {
        if (!isAxis(line))
            found.push_back(line);
    }
    return found;
}

// y grows downwards, so the vertex (300, 380) is the lowest point on the screen. At x = 0 and x =
// 600 the term is 20 squared and y = 380 - 400 = -20, above the top edge of the picture.
double parabola(double x)
{
    return 380 - ((x - 300) / 15) * ((x - 300) / 15);
}

// Halves with each pass, from 300 in pass 1 to 4.6875 in pass 7. All seven values are exact in
// binary, which lets the tests compare x coordinates with EXPECT_EQ.
double spacingOfPass(int pass)
{
    return 600 / std::pow(2.0, pass);
}

} // namespace

// One view with the rates typed for it and the four window corners expected, as left, top, right
// and bottom.
struct WindowCase {
    const char* name;
    QString menuKey;
    QList<float> rates;
    std::vector<double> corners;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay in the same one
// as WindowCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowCorners : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowCorners, AreComputedFromTheStoredRatio)
{
    const WindowCase& c = GetParam();
    QStringList keys = keysForRun(c.menuKey);
    const auto calls = runScript(keys, c.rates);
    const auto windows = ofKind(calls, Kind::Window);
    // Checked before windows[0] is read, and also a rule: the view is set once per trip through
    // the menu.
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(windows[0].numbers, c.corners);
    EXPECT_EQ(calls.back().kind, Kind::End);
}

// The 579 is deliberate. The enlarged corners fit 200r and 600 - 200r rounded down, and 0.1 held
// as a float is slightly more than 0.1, so 600 - 200r falls just under 580. At a rate of 100 the
// same formulas give 200 and 400.
INSTANTIATE_TEST_SUITE_P(Views, WindowCorners,
    testing::Values(WindowCase{"Enlarge100", "1", {100}, {200, 280, 400, 390}},
        WindowCase{"Enlarge10", "1", {10}, {20, 28, 579, 390}}, WindowCase{"Normal", "2", {}, {-5, -50, 639, 399}},
        WindowCase{"Reduce100", "3", {100}, {-300, -300, 839, 399}},
        WindowCase{"Reduce50", "3", {50}, {-150, -150, 689, 399}},
        WindowCase{"Reduce5", "3", {5}, {-16, -16, 554, 399}}),
    [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

// The parameter is the menu key. The tests script a rate of 100 for every view; the normal view
// leaves it unread, which runScript() does not complain about.
class Passes : public testing::TestWithParam<const char*> {};

TEST_P(Passes, MarkEverySamplePointOnTheCurve)
{
    const auto chunks = chunksByKey(runScript(keysForRun(GetParam()), {100}));
    ASSERT_EQ(chunks.size(), PassTotal + 3U);
    for (int pass = 1; pass <= PassTotal; ++pass) {
        SCOPED_TRACE(pass);
        const auto discs = ofKind(chunks[pass + 1], Kind::Circle);
        // Both ends of the curve get a disc, hence one more than the number of intervals: x = 0,
        // 300 and 600 in pass 1, and 129 discs in pass 7.
        ASSERT_EQ(discs.size(), (1U << pass) + 1);
        for (std::size_t i = 0; i < discs.size(); ++i) {
            const double x = double(i) * spacingOfPass(pass);
            const auto& n = discs[i].numbers;
            EXPECT_EQ(n[0], x);
            // Unlike x, y is allowed a few units of float rounding, because the program may
            // compute it in another precision than parabola().
            EXPECT_FLOAT_EQ(n[1], parabola(x));
            EXPECT_EQ(n[2], 4); // radius
            EXPECT_EQ(n[3], 13); // light magenta
            EXPECT_FLOAT_EQ(n[4], 0.899);
            EXPECT_EQ(n[5], 0);
            EXPECT_EQ(n[6], 0);
            EXPECT_EQ(n[7], 1); // filled
        }
    }
    // Discs belong to passes only: there are none between the menu key and the first pass key, and
    // none after the closing key.
    EXPECT_TRUE(ofKind(chunks[1], Kind::Circle).empty());
    EXPECT_TRUE(ofKind(chunks[PassTotal + 2], Kind::Circle).empty());
}

TEST_P(Passes, JoinTheSamplePointsWithWhiteSegments)
{
    const QString menuKey = GetParam();
    const bool reduced = menuKey == u"3";
    const auto chunks = chunksByKey(runScript(keysForRun(menuKey), {100}));
    ASSERT_EQ(chunks.size(), PassTotal + 3U);
    for (int pass = 1; pass <= PassTotal; ++pass) {
        SCOPED_TRACE(pass);
        const double spacing = spacingOfPass(pass);
        const auto lines = segments(chunks[pass + 1]);
        // Pass 1 has two segments in the reduced view, 0 to 300 and 300 to 600. The other views
        // have a third, a level lead-in from x = -300 to x = 0 at y = -20.
        ASSERT_EQ(lines.size(), (1U << pass) + (reduced ? 0 : 1));
        // Without the reduced view's rule the first piece lies left of x = 0.
        const std::vector<double> first = reduced ? std::vector<double>{0, -20, spacing, parabola(spacing), 15}
                                                  : std::vector<double>{-spacing, -20, 0, -20, 15};
        for (std::size_t k = 0; k < first.size(); ++k)
            EXPECT_FLOAT_EQ(lines[0].numbers[k], first[k]);
        // The first segment is checked above, so the loop starts at 1. Each later segment must
        // begin exactly where the one before ended, which proves the curve has no gaps, and the
        // last must end at x = 600.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto& previous = lines[i - 1].numbers;
            const auto& n = lines[i].numbers;
            EXPECT_EQ(n[0], previous[2]);
            EXPECT_EQ(n[1], previous[3]);
            EXPECT_EQ(n[2] - n[0], spacing);
            EXPECT_FLOAT_EQ(n[3], parabola(n[2]));
            EXPECT_EQ(n[4], 15);
        }
        EXPECT_EQ(lines.back().numbers[2], 600);
    }
}

TEST_P(Passes, RedrawTheAxesBeforeEachPassAndOnceAfterTheLast)
{
    const auto calls = runScript(keysForRun(GetParam()), {100});
    int axes = 0;
    for (const Call& line : ofKind(calls, Kind::Line)) {
        if (isAxis(line)) {
            EXPECT_EQ(line.numbers[4], 15);
            ++axes;
        }
    }
    // Two axis lines for each of the seven passes and two more after the last, 16 in all.
    EXPECT_EQ(axes, 2 * (PassTotal + 1));
}

TEST_P(Passes, ShowTheMessageBeforeEachPassAndEraseItAfterTheKey)
{
    const auto chunks = chunksByKey(runScript(keysForRun(GetParam()), {100}));
    for (int pass = 1; pass <= PassTotal; ++pass) {
        SCOPED_TRACE(pass);
        // From the second pass on, a chunk holds two such prints: the blanks that erase the old
        // message come first and the new message last. That is why back() is checked here and
        // front() on the following chunk.
        const auto before = ofKind(chunks[pass], Kind::Print);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before.back().text, PassMessage);
        EXPECT_EQ(before.back().cell, QPoint(0, 0));
        const auto after = ofKind(chunks[pass + 1], Kind::Print);
        ASSERT_FALSE(after.empty());
        // The message is 21 full-width characters, 42 half-width cells, so 44 blanks cover all of
        // it.
        EXPECT_EQ(after.front().text, QString(44, u' '));
        EXPECT_EQ(after.front().cell, QPoint(0, 0));
    }
    // The loop's last turn has already asserted that this chunk has a print, so back() is valid.
    const auto last = ofKind(chunks[PassTotal + 1], Kind::Print);
    EXPECT_EQ(last.back().text, EndPrompt);
    EXPECT_EQ(last.back().cell, QPoint(0, 0));
}

TEST_P(Passes, LabelTheAxesOnlyInTheNormalView)
{
    const QString menuKey = GetParam();
    const auto symbols = ofKind(runScript(keysForRun(menuKey), {100}), Kind::Symbol);
    // The other views must draw no symbols at all, and the index checks below would not apply to
    // them.
    if (menuKey != u"2") {
        EXPECT_TRUE(symbols.empty());
        return;
    }
    ASSERT_EQ(symbols.size(), 3U);
    const QStringList texts{"Ｙ", "Ｏ", "Ｘ"};
    const std::vector<std::vector<double>> places{{280, 0, 1, 1, 15}, {280, 380, 1, 1, 15}, {580, 380, 1, 1, 15}};
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        EXPECT_EQ(symbols[i].text, texts[int(i)]);
        EXPECT_EQ(symbols[i].numbers, places[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Passes, testing::Values("1", "2", "3"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string("Key") + info.param; });

// What the Qt screen gives for a key press.
QString keyText(Qt::Key key, const QString& text = {})
{
    // Uses the real window's translation, so the scripts hold the text a real press would give and
    // a change there is noticed here.
    return QtScreen::keyText(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

TEST(PassPrompt, AnyKeyStartsAPassButAModifierAloneDoesNot)
{
    // A presenter's remote steps with Page Down or an arrow.
    const QStringList passKeys{keyText(Qt::Key_PageDown), keyText(Qt::Key_Down), keyText(Qt::Key_Right),
        keyText(Qt::Key_F5), keyText(Qt::Key_Tab, "\t"), keyText(Qt::Key_Escape, "\x1b"), keyText(Qt::Key_Home)};
    QStringList keys{"2"};
    // A lone Shift goes before every pass key. If it gave any text it would be read as a key of
    // its own, and the chunk count checked below would no longer be ten.
    for (const QString& key : passKeys)
        keys << keyText(Qt::Key_Shift) << key;
    keys << "1";
    const auto chunks = chunksByKey(runScript(keys));
    ASSERT_EQ(chunks.size(), PassTotal + 3U);
    for (int pass = 1; pass <= PassTotal; ++pass) {
        SCOPED_TRACE(pass);
        // A chunk ends with the key that closed it, so this shows which press started the pass.
        EXPECT_EQ(chunks[pass].back().text, passKeys[pass - 1]);
        EXPECT_EQ(ofKind(chunks[pass + 1], Kind::Circle).size(), (1U << pass) + 1);
    }
    EXPECT_EQ(chunks.back().back().kind, Kind::End);
}

// A remote pressed three times quickly at each prompt steps one pass each time: the
// presses that come while the pass draws answer nothing.
TEST(PassPrompt, RemotePressesDuringAPassAreDropped)
{
    const QString pageDown = keyText(Qt::Key_PageDown);
    const QString down = keyText(Qt::Key_Down);
    // The three presses form one script element and arrive at the same wait. The first starts the
    // pass, and the other two are still waiting when the next prompt appears.
    const QString burst = pageDown + down + pageDown;
    RecordingScreen screen(QStringList{"2"} + QStringList(PassTotal, burst) + QStringList{"1"});
    const auto calls = run(screen);
    EXPECT_TRUE(screen.scriptDone());
    const auto chunks = chunksByKey(calls);
    ASSERT_EQ(chunks.size(), PassTotal + 3U);
    for (int pass = 1; pass <= PassTotal; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(chunks[pass].back().text, pageDown);
        EXPECT_EQ(ofKind(chunks[pass + 1], Kind::Circle).size(), (1U << pass) + 1);
    }
    QStringList dropped;
    for (const Call& drop : ofKind(calls, Kind::Drop))
        dropped << drop.text;
    // One Drop for each pass, each with both leftover presses in order; the last comes at the
    // closing prompt. The prompts that find nothing waiting must not add an entry.
    EXPECT_EQ(dropped, QStringList(PassTotal, down + pageDown));
    EXPECT_EQ(calls.back().kind, Kind::End);
}

// windows lists one entry for each view chosen from the menu, so a stale key that wrongly picked a
// view would show as a different or extra window. dropped lists the discarded keys, one string for
// each drop, in order.
struct StaleKeysCase {
    const char* name;
    QStringList keys;
    std::vector<std::vector<double>> windows;
    QStringList dropped;
};

void PrintTo(const StaleKeysCase& c, std::ostream* os)
{
    *os << c.name;
}

QStringList passKeys(int count)
{
    return QStringList(count, QStringLiteral(" "));
}

class StaleKeys : public testing::TestWithParam<StaleKeysCase> {};

// A pupil who presses a key several times at a prompt must not answer the prompts
// that come after it unseen.
TEST_P(StaleKeys, AreDroppedWhenTheNextPromptAppears)
{
    const StaleKeysCase& c = GetParam();
    RecordingScreen screen(c.keys);
    const auto calls = run(screen);
    EXPECT_TRUE(screen.scriptDone());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, Kind::End);
    std::vector<std::vector<double>> windows;
    for (const Call& window : ofKind(calls, Kind::Window))
        windows.push_back(window.numbers);
    EXPECT_EQ(windows, c.windows);
    QStringList dropped;
    for (const Call& drop : ofKind(calls, Kind::Drop))
        dropped << drop.text;
    EXPECT_EQ(dropped, c.dropped);
    int passMessages = 0;
    for (const Call& print : ofKind(calls, Kind::Print))
        passMessages += print.text == PassMessage;
    // Every view chosen must show the message for all seven of its passes.
    EXPECT_EQ(passMessages, PassTotal * int(c.windows.size()));
}

const std::vector<double> NormalWindow{-5, -50, 639, 399};

// Each row leaves a key waiting that would have meant something at the next prompt. In the second
// row " 1" starts the last pass and the 1 would have ended the program; in the third "93" returns
// to the menu and the 3 would have chosen the reduced view. Both go on to a second normal view
// instead.
INSTANTIATE_TEST_SUITE_P(Prompts, StaleKeys,
    testing::Values(StaleKeysCase{"DuringAPass", QStringList{"2", " 111111111"} + passKeys(6) + QStringList{"1"},
                        {NormalWindow}, {"111111111"}},
        StaleKeysCase{"DuringTheLastPass",
            QStringList{"2"} + passKeys(6) + QStringList{" 1", "9", "2"} + passKeys(7) + QStringList{"1"},
            {NormalWindow, NormalWindow}, {"1"}},
        StaleKeysCase{"BeforeTheMenu",
            QStringList{"2"} + passKeys(7) + QStringList{"93", "2"} + passKeys(7) + QStringList{"1"},
            {NormalWindow, NormalWindow}, {"3"}},
        StaleKeysCase{"BeforeThePassPromptAfterTheMenu", QStringList{"2  "} + passKeys(7) + QStringList{"1"},
            {NormalWindow}, {"  "}}),
    [](const testing::TestParamInfo<StaleKeysCase>& info) { return info.param.name; });

TEST(Menu, ShowsTheChoicesAndIgnoresOtherKeys)
{
    // The last of these is a full-width 9: the menu takes only the half-width digits it offers.
    QStringList keys{"", "x", "4", "0", "９"};
    keys << keysForRun("2");
    const auto chunks = chunksByKey(runScript(keys));
    // Every key before "2" is a chunk of its own that draws nothing.
    const auto menu = ofKind(chunks[0], Kind::Print);
    ASSERT_EQ(menu.size(), 4U);
    EXPECT_EQ(menu[0].text, QStringLiteral("倍率の選択をして下さい。"));
    EXPECT_EQ(menu[0].cell, QPoint(28, 5));
    EXPECT_EQ(menu[1].text, QStringLiteral("１．  拡    大"));
    EXPECT_EQ(menu[1].cell, QPoint(30, 8));
    EXPECT_EQ(menu[2].text, QStringLiteral("２．  通    常"));
    EXPECT_EQ(menu[2].cell, QPoint(30, 10));
    EXPECT_EQ(menu[3].text, QStringLiteral("３．  縮    小"));
    EXPECT_EQ(menu[3].cell, QPoint(30, 12));
    for (const Call& print : menu)
        EXPECT_EQ(print.colour, 7);
    // The empty key makes no chunk, so "x" ends chunk 0, then "4", "0" and "９" end chunks 1 to 3
    // and "2" ends chunk 4. The window therefore first appears in chunk 5.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(ofKind(chunks[i], Kind::Window).empty());
    EXPECT_EQ(ofKind(chunks[5], Kind::Window).size(), 1U);
}

struct RateCase {
    const char* name;
    QString menuKey;
    QString word;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class RatePrompt : public testing::TestWithParam<RateCase> {};

TEST_P(RatePrompt, ComesBackAtTheSameCellUntilTheRateIsInRange)
{
    const RateCase& c = GetParam();
    // Four rates are refused and the fifth is taken. The limits enforced are wider than the
    // prompt's wording: 0 and 100.5 are out, while 0.25 and, in other tests, 100 are in.
    const QList<float> rates{0, -5, 100.5F, 1e9F, 0.25F};
    const auto calls = runScript(keysForRun(c.menuKey), rates);
    const auto inputs = ofKind(calls, Kind::Input);
    // One prompt for each rate shows that every refusal asks again and that nothing is asked after
    // the rate that is taken.
    ASSERT_EQ(inputs.size(), std::size_t(rates.size()));
    for (const Call& input : inputs) {
        EXPECT_EQ(input.text, RatePromptText);
        EXPECT_EQ(input.cell, QPoint(29, 14));
        EXPECT_EQ(input.colour, 6);
    }
    const auto prints = ofKind(calls, Kind::Print);
    // Found by its cell, as the menu lines are printed before it. The word's two full-width
    // characters fill cells 25 to 28, right up to the prompt at 29.
    const auto word
        = std::find_if(prints.begin(), prints.end(), [](const Call& p) { return p.cell == QPoint(25, 14); });
    ASSERT_NE(word, prints.end());
    EXPECT_EQ(word->text, c.word);
    EXPECT_EQ(word->colour, 6);
    // A rate of 0.25 is taken: r = 0.0025.
    const auto windows = ofKind(calls, Kind::Window);
    ASSERT_EQ(windows.size(), 1U);
    // Shows that corners are rounded down, not towards zero: 200r = 0.5 gives 0 when enlarged, and
    // -300r = -0.75 gives -1 when reduced.
    EXPECT_EQ(windows[0].numbers[0], c.menuKey == u"1" ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Views, RatePrompt,
    testing::Values(RateCase{"Enlarge", "1", "拡大"}, RateCase{"Reduce", "3", "縮小"}),
    [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST(NormalView, AsksForNoRate)
{
    RecordingScreen screen(keysForRun("2"), {50});
    const auto calls = run(screen);
    EXPECT_TRUE(ofKind(calls, Kind::Input).empty());
    // The rate on offer must be left over, which proves the normal view never asked for it.
    EXPECT_FALSE(screen.scriptDone());
}

TEST(EndPrompt, NineReturnsToAClearedMenuAndOneEnds)
{
    QStringList keys = keysForRun("1");
    // Takes away the quit key so that other answers can be tried at the closing prompt. The empty
    // key, "2" and "y" must be ignored there, and "9" leads to a second view with its own rate.
    keys.removeLast();
    keys << ""
         << "2"
         << "y"
         << "9";
    keys << keysForRun("3");
    const auto calls = runScript(keys, {50, 10});

    const auto ends = ofKind(calls, Kind::End);
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_EQ(calls.back().kind, Kind::End);

    const auto windows = ofKind(calls, Kind::Window);
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_EQ(windows[0].numbers, (std::vector<double>{100, 140, 500, 390}));
    // -31 and not -30: 0.1 as a float is slightly more than 0.1, so -300r lies just below -30 and
    // rounds down.
    EXPECT_EQ(windows[1].numbers, (std::vector<double>{-31, -31, 569, 399}));

    // After "9": the screen is cleared before the menu's first line.
    const auto nine
        = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.kind == Kind::Key && c.text == u"9"; });
    ASSERT_NE(nine, calls.end());
    auto next = nine + 1;
    // Colour changes may come between the key and the clearing, but nothing may be drawn before
    // it.
    while (next != calls.end() && next->kind == Kind::Colour)
        ++next;
    ASSERT_NE(next, calls.end());
    EXPECT_EQ(next->kind, Kind::Clear);
    ASSERT_NE(next + 1, calls.end());
    EXPECT_EQ((next + 1)->kind, Kind::Print);
    EXPECT_EQ((next + 1)->text, QStringLiteral("倍率の選択をして下さい。"));
    EXPECT_EQ((next + 1)->cell, QPoint(28, 5));
}

// at is the screen's clock in milliseconds, a 32-bit counter that wraps to 0.
struct Press {
    QString key;
    std::uint32_t at;
};

struct SettleCase {
    const char* name;
    // The presses after the menu, in the order and at the milliseconds they come.
    std::vector<Press> presses;
    // How many keys the closing prompt reads before the one that ends the program.
    int ignored;
};

void PrintTo(const SettleCase& c, std::ostream* os)
{
    *os << c.name;
}

// Nine presses of "1" `apart` milliseconds from `start` (the seven passes, then two more
// while the closing prompt is new), and one a second after the last.
std::vector<Press> mashed(std::uint32_t start, std::uint32_t apart)
{
    std::vector<Press> presses;
    // Presses 0 to 6 start the passes, and 7 and 8 hit the new closing prompt. At 250 ms apart
    // from 5000, the prompt appears at 6500, the two extra presses come at 6750 and 7000, and the
    // final one at 8000.
    for (std::uint32_t i = 0; i < 9; ++i)
        presses.push_back({QStringLiteral("1"), start + i * apart});
    presses.push_back({QStringLiteral("1"), presses.back().at + 1000});
    return presses;
}

// Seven passes a second apart from `start`, then the given keys that many milliseconds
// after the closing prompt appeared.
std::vector<Press> passesThen(std::uint32_t start, std::vector<std::pair<QString, std::uint32_t>> afterPrompt)
{
    std::vector<Press> presses;
    for (std::uint32_t pass = 0; pass < PassTotal; ++pass)
        presses.push_back({QStringLiteral(" "), start + pass * 1000});
    // The script's clock does not move while a pass draws, so the closing prompt appears at the
    // time of the seventh pass key: 11000 for a start of 5000.
    const std::uint32_t shown = presses.back().at;
    for (const auto& [key, after] : afterPrompt)
        presses.push_back({key, shown + after});
    return presses;
}

class ClosingPrompt : public testing::TestWithParam<SettleCase> {};

// The closing prompt ends the program on one key: a key pressed while it is new, meant
// for the passes before it, is ignored, and a key once it has been seen is taken.
TEST_P(ClosingPrompt, TakesAKeyOnlyOnceItHasBeenSeen)
{
    const SettleCase& c = GetParam();
    QStringList keys{QStringLiteral("2")};
    // times runs parallel to keys, one entry for each. The menu key comes a second before the
    // first press.
    QList<std::uint32_t> times{c.presses.front().at - 1000};
    for (const Press& press : c.presses) {
        keys << press.key;
        times << press.at;
    }
    RecordingScreen screen(keys, {}, times);
    const auto calls = run(screen);
    EXPECT_TRUE(screen.scriptDone());
    ASSERT_EQ(calls.back().kind, Kind::End);
    // 3 + 5 + 9 + 17 + 33 + 65 + 129 = 261 discs. The full count proves that quick presses are
    // still accepted at the pass prompts and only the closing prompt holds back.
    std::size_t discs = 0;
    for (int pass = 1; pass <= PassTotal; ++pass)
        discs += (1U << pass) + 1;
    EXPECT_EQ(ofKind(calls, Kind::Circle).size(), discs) << "all seven passes";

    const auto prompt = std::find_if(calls.begin(), calls.end(),
        [](const Call& call) { return call.kind == Kind::Print && call.text == EndPrompt; });
    ASSERT_NE(prompt, calls.end());
    // Counts from the closing prompt onwards, so the pass keys before it are left out. The one
    // added is the key that ends the program.
    const auto read = std::count_if(
        prompt, calls.end(), [](const Call& call) { return call.kind == Kind::Key && !call.text.isEmpty(); });
    EXPECT_EQ(read, c.ignored + 1);
}

// The counter wraps 100 ms after the closing prompt of this row appears.
constexpr std::uint32_t BeforeTheWrap = std::uint32_t(0) - 100 - (PassTotal - 1) * 1000;

// Together the rows place the waiting time above 500 ms and at no more than 1000 ms. In
// "OtherKeysOnceSeen", "y" and "2" do not start the wait again, as the "1" only 100 ms later is
// taken. In the last row the prompt appears 100 ms before the wrap and the first "1" comes when
// the counter reads 100, so the elapsed time of 200 ms has to come from unsigned subtraction.
INSTANTIATE_TEST_SUITE_P(Presses, ClosingPrompt,
    testing::Values(SettleCase{"NineMashed2msApart", mashed(5000, 2), 2},
        SettleCase{"NineMashed50msApart", mashed(5000, 50), 2},
        SettleCase{"NineMashed125msApart", mashed(5000, 125), 2},
        SettleCase{"NineMashed250msApart", mashed(5000, 250), 2},
        SettleCase{"OneAtOnce", passesThen(5000, {{"1", 0}, {"1", 1000}}), 1},
        SettleCase{"NineAQuarterSecondIn", passesThen(5000, {{"9", 250}, {"1", 1000}}), 1},
        SettleCase{"OneHalfASecondIn", passesThen(5000, {{"1", 500}, {"1", 1000}}), 1},
        SettleCase{"OneASecondIn", passesThen(5000, {{"1", 1000}}), 0},
        SettleCase{"OtherKeysOnceSeen", passesThen(5000, {{"y", 800}, {"2", 900}, {"1", 1000}}), 2},
        SettleCase{"AcrossTheCountersWrap", passesThen(BeforeTheWrap, {{"1", 200}, {"1", 1000}}), 1}),
    [](const testing::TestParamInfo<SettleCase>& info) { return info.param.name; });

TEST(Program, StartsInLightGreyOnBlack)
{
    const auto calls = runScript(keysForRun("2"));
    ASSERT_FALSE(calls.empty());
    // The colour must be the very first call, so that nothing is drawn or cleared in whatever
    // colours the screen had before.
    EXPECT_EQ(calls[0].kind, Kind::Colour);
    EXPECT_EQ(calls[0].numbers, (std::vector<double>{7, 0}));
}

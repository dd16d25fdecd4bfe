/*
 * Runs the program and single screen calls on a WebScreen, with the test standing in for the host
 * that supplies keys and time and takes the picture. KeyedScreen feeds a fixed list of keys: each
 * time the routine waits, its waiter moves a made-up clock on and presses one key, and once the
 * list is empty it closes the screen, so that a routine still asking ends with WebScreen::Closed
 * instead of hanging. The other tests call a plain WebScreen directly and check the keys it
 * returns, its row text, its revision or the pixels of its picture.
 */
#include "plot.h"
#include "web_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

using namespace parastep;

namespace {

// A screen whose waiter presses the next of some keys, then closes the screen.
class KeyedScreen : public WebScreen {
public:
    explicit KeyedScreen(std::deque<std::u16string> keys)
        : m_keys(std::move(keys))
    {
        // Time stands still except when the waiter presses a key, so whatever the program times by
        // this clock does not depend on the machine's speed. Both callbacks hold `this`: a copied
        // KeyedScreen would still drive the original.
        setTicks([this] { return m_now; });
        setWaiter([this] {
            // The return matters as much as the close: front() on an empty deque is undefined.
            if (m_keys.empty()) {
                close();
                return;
            }
            // The clock moves before the press, so a key comes a full second after the prompt it
            // answers came up, and a prompt that ignores early keys accepts it.
            m_now += 1000;
            pressKey(m_keys.front());
            m_keys.pop_front();
        });
    }

private:
    std::deque<std::u16string> m_keys;
    // A key a second, by the screen's clock.
    double m_now = 0;
};

// With no waiter nothing can ever deliver a key, so the first wait has to throw. ended() stays
// false because the program did not reach its own end.
TEST(WebScreenKeys, WithoutAWaiterTheRoutineEndsInsteadOfSpinning)
{
    WebScreen screen;
    EXPECT_THROW(runProgram(screen), WebScreen::Closed);
    EXPECT_FALSE(screen.ended());
}

TEST(WebScreenKeys, CloseEndsTheRoutineAtItsNextKeyWithoutEndingTheProgram)
{
    // "2" chooses the normal view and the space starts the first pass; the wait after that finds
    // no key left and closes the screen.
    KeyedScreen screen({u"2", u" "});
    EXPECT_THROW(runProgram(screen), WebScreen::Closed);
    EXPECT_FALSE(screen.ended());
    EXPECT_TRUE(screen.isClosed());
}

TEST(WebScreenKeys, QuittingAtTheClosingPromptEndsTheProgram)
{
    // "2" opens the normal view, seven spaces draw the seven passes and the last key answers the
    // closing prompt. After "9" the program asks again, finds no key and is closed, hence the
    // exception; after "1" runProgram returns normally.
    KeyedScreen screen({u"2", u" ", u" ", u" ", u" ", u" ", u" ", u" ", u"9"});
    EXPECT_THROW(runProgram(screen), WebScreen::Closed) << "9 goes back to the menu";
    KeyedScreen quitting({u"2", u" ", u" ", u" ", u" ", u" ", u" ", u" ", u"1"});
    runProgram(quitting);
    EXPECT_TRUE(quitting.ended());
}

struct LineCase {
    const char* name;
    std::deque<std::u16string> keys;
    float value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then show the case's name instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebScreenLine : public testing::TestWithParam<LineCase> {};

// What an input method or an on-screen keyboard hands over comes as one text.
TEST_P(WebScreenLine, ReadsTheTypedNumber)
{
    const LineCase& c = GetParam();
    KeyedScreen screen(c.keys);
    screen.Locate(29, 14);
    EXPECT_FLOAT_EQ(screen.InputNumber(u"率を入力して下さい。（１０～１００）"), c.value);
    EXPECT_FALSE(screen.inputActive());
}

// Each case ends with "\r", without which InputNumber would run out of keys and throw. In
// BackspaceMendsTheLine the 8 is taken back, leaving 4; in TextBeforeTheNumber the line "x5" does
// not start with a number and reads as 0. The NUL is built with a count because a u"\0" literal
// would become an empty string.
INSTANTIATE_TEST_SUITE_P(Typing, WebScreenLine,
    testing::Values(LineCase{"KeyByKey", {u"5", u"0", u"\r"}, 50}, LineCase{"InputMethodCommit", {u"５０", u"\r"}, 50},
        LineCase{"CommitWithReturn", {u"１２\r"}, 12}, LineCase{"BackspaceMendsTheLine", {u"8", u"\b", u"4", u"\r"}, 4},
        LineCase{"BackspaceOnAnEmptyLine", {u"\b", u"\b", u"7", u"\r"}, 7},
        LineCase{"ControlKeysAreNotTyped", {u"1", std::u16string(1, u'\0'), u"\t", u"\x1b", u"0", u"\r"}, 10},
        LineCase{"FullWidthBackspacedWhole", {u"あ", u"\b", u"3", u"\r"}, 3},
        LineCase{"TextBeforeTheNumber", {u"x5", u"\r"}, 0}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The pump hands over "y" only while dropKeys runs. If the queue were emptied before pumping, "y"
// would survive and InKey would return it.
TEST(WebScreenKeys, DroppingTakesInTheHostsKeysFirst)
{
    WebScreen screen;
    screen.pressKey(u"x");
    screen.setEventPump([&screen] { screen.pressKey(u"y"); });
    screen.dropKeys();
    EXPECT_EQ(screen.InKey(), u"");
}

TEST(WebScreenKeys, AKeyTextIsReadACharacterAtATime)
{
    WebScreen screen;
    screen.pressKey(u"Ａ１\u3000");
    EXPECT_EQ(screen.InKey(), u"A");
    EXPECT_EQ(screen.InKey(), u"1");
    EXPECT_EQ(screen.InKey(), u" ");
    EXPECT_EQ(screen.InKey(), u"");
}

TEST(WebScreenText, ARowShowsAFullWidthCharacterOnce)
{
    WebScreen screen;
    screen.Locate(0, 3);
    screen.PrintText(u"あA");
    const std::u16string row = screen.rowText(3);
    // The row has 80 cells and あ fills two of them but counts as one character: あ, A and 77 spaces
    // make 79.
    EXPECT_EQ(row.size(), 79u);
    EXPECT_EQ(row.substr(0, 3), u"あA ");
    EXPECT_EQ(screen.rowText(25), u"");
    EXPECT_EQ(screen.rowText(-1), u"");
}

struct ScaleCase {
    const char* name;
    double scale;
    int width;
    int height;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebScreenScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(WebScreenScale, GivesThePictureAtTheScaleWithinBounds)
{
    const ScaleCase& c = GetParam();
    WebScreen screen;
    screen.ClearScreen();
    // The lines are drawn before the scale is set, so the picture has to show earlier drawing at a
    // scale chosen later.
    screen.DrawLine(0, 0, 639, 0, 15);
    screen.DrawLine(639, 0, 639, 399, 15);
    screen.setScale(c.scale);
    const core::Image picture = screen.picture();
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    // Lines along the top row and the right column reach the corners at every scale.
    EXPECT_EQ(picture.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(picture.width - 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(picture.width - 1, picture.height - 1), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(0, picture.height - 1), 0xFF000000u);
}

// The bounds are 0.25 (160 x 100) and 8 (5120 x 3200), so 1e9 gives 640 * 8 = 5120 across.
// Not-a-number needs its own case because every ordered comparison with it is false and a plain
// clamp would let it through.
INSTANTIATE_TEST_SUITE_P(Scales, WebScreenScale,
    testing::Values(ScaleCase{"One", 1, 640, 400}, ScaleCase{"AQuarterMore", 1.25, 800, 500},
        ScaleCase{"Twice", 2, 1280, 800}, ScaleCase{"ThreeAtRatioOneAndAHalf", 4.5, 2880, 1800},
        ScaleCase{"ZeroTakesTheSmallest", 0, 160, 100}, ScaleCase{"NegativeTakesTheSmallest", -2, 160, 100},
        ScaleCase{"NotANumberTakesTheSmallest", std::numeric_limits<double>::quiet_NaN(), 160, 100},
        ScaleCase{"HugeTakesTheLargest", 1e9, 5120, 3200}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// The host redraws its canvas only when the revision moves: every change of the
// picture must move it.
struct RevisionCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(WebScreen&);
};

void PrintTo(const RevisionCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebScreenRevision : public testing::TestWithParam<RevisionCase> {};

TEST_P(WebScreenRevision, MovesWithEveryChangeOfThePicture)
{
    WebScreen screen;
    // Takes the picture first, as a host that is up to date would have done, so the change that
    // follows must count as new.
    screen.picture();
    const unsigned before = screen.revision();
    GetParam().change(screen);
    EXPECT_NE(screen.revision(), before);
}

INSTANTIATE_TEST_SUITE_P(Changes, WebScreenRevision,
    testing::Values(RevisionCase{"Clear", [](WebScreen& s) { s.ClearScreen(); }},
        RevisionCase{"Print", [](WebScreen& s) { s.PrintText(u"a"); }},
        RevisionCase{"Line", [](WebScreen& s) { s.DrawLine(0, 0, 10, 10, 15); }},
        RevisionCase{"Circle", [](WebScreen& s) { s.DrawCircle(10, 10, 4, 13, 0.899F, 0, 0, 1); }},
        RevisionCase{"Symbol", [](WebScreen& s) { s.DrawSymbol(10, 10, u"Ｙ", 1, 1, 15); }},
        RevisionCase{"Scale", [](WebScreen& s) { s.setScale(2); }},
        RevisionCase{"End", [](WebScreen& s) { s.EndProgram(); }}),
    [](const testing::TestParamInfo<RevisionCase>& info) { return info.param.name; });

// The box of the lit pixels of a picture.
struct InkBox {
    // Starts inside out, beyond any picture coordinate, so the first lit pixel sets all four
    // sides. A blank picture keeps right at -1 and gives a negative width.
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

InkBox inkBox(const core::Image& image)
{
    InkBox box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y) == 0xFF000000u)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// A symbol's magnifications stretch it across and down each on its own.
TEST(WebScreenDrawing, SymbolsTakeEachMagnification)
{
    const auto drawn = [](int across, int down) {
        WebScreen screen;
        screen.ClearScreen();
        screen.DrawSymbol(100, 100, u"Ｘ", across, down, 15);
        return inkBox(screen.picture());
    };
    const InkBox plain = drawn(1, 1);
    const InkBox wide = drawn(3, 1);
    const InkBox tall = drawn(1, 2);
    // Rules out a blank or tiny symbol, for which the ratios below would prove nothing.
    ASSERT_GT(plain.width(), 4);
    // Stretching starts from the symbol's own x of 100, so the gap before the ink triples too: ink
    // from 102 would move to 102 + 2 * 2 = 106.
    EXPECT_EQ(wide.left, plain.left + 2 * (plain.left - 100));
    EXPECT_EQ(wide.width(), 3 * plain.width());
    EXPECT_EQ(wide.height(), plain.height());
    EXPECT_EQ(tall.width(), plain.width());
    EXPECT_EQ(tall.height(), 2 * plain.height());
}

// Hostile arguments draw nothing off the plane and never crash.
TEST(WebScreenDrawing, FarOffAndBrokenNumbersStayOnThePlane)
{
    WebScreen screen;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A window from x = 0 to x = 0 has no width to scale by, so even the ordinary coordinates
    // below meet a degenerate mapping.
    screen.SetWindow(0, 0, 0, 10);
    screen.DrawLine(nan, inf, -inf, 1e30F, 15);
    screen.DrawCircle(inf, nan, 1e30F, 13, nan, nan, inf, 1);
    screen.DrawCircle(5, 5, 3, 13, 1, 1, 4, 0);
    screen.DrawCircle(5, 5, 3, 13, 1, -1, 2, 1);
    screen.DrawSymbol(nan, -inf, u"Ｙ\uFFFF\u0001", 100, -3, 99);
    // Scale 1.5 makes the same calls go through drawing at a finer resolution as well, where the
    // width must be 960.
    for (const double scale : {1.0, 1.5}) {
        screen.setScale(scale);
        const core::Image picture = screen.picture();
        EXPECT_EQ(picture.width, std::lround(640 * scale));
    }
}

} // namespace

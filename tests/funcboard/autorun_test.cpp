// The automatic run and its wait, on a fake clock: step counts, the pause read from the
// speed box, the buttons, and the handlers that run inside a pause (stop, restart, a
// drop, a nested run, closing the window).

#include "qt_text.h"
#include "qt_widgets.h"
#include "table_file.h"
#include "window_fixture.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace funcboard;

namespace {

class AutorunTest : public BoardTest {
protected:
    struct Buttons {
        bool susumu, modoru, command1, jidou, tomeru;
        bool operator==(const Buttons&) const = default;
    };

    Buttons buttons() const
    {
        return {forms::qt::widget(board->susumu)->isEnabled(), forms::qt::widget(board->modoru)->isEnabled(),
            forms::qt::widget(board->Command1)->isEnabled(), forms::qt::widget(board->jidou)->isEnabled(),
            forms::qt::widget(board->tomeru)->isEnabled()};
    }

    static constexpr Buttons Idle{true, true, true, true, false};
    static constexpr Buttons Running{false, false, false, false, true};

    void runAt(const char* speed)
    {
        board->Combo1->setText(forms::fromQString(QString::fromLatin1(speed)));
        board->jidou_Click();
    }
};

class StepCountTest : public AutorunTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StepCountTest, RunGoesToTheEndWithOnePauseAfterEachStep)
{
    const auto [startSteps, expectedSteps] = GetParam();
    forward(startSteps);
    runAt("10");
    EXPECT_EQ(b().PX, 100);
    EXPECT_EQ(waits, std::vector<int>(static_cast<std::size_t>(expectedSteps), 50));
    EXPECT_EQ(buttons(), Idle);
    EXPECT_EQ(b().StopFlag, 0);
}

// P at the end: the run restarts first, then makes all twenty steps.
INSTANTIATE_TEST_SUITE_P(FromPositions, StepCountTest,
    ::testing::Values(std::pair{0, 20}, std::pair{1, 19}, std::pair{13, 7}, std::pair{19, 1}, std::pair{20, 20}));

struct PauseCase {
    std::string name;
    std::string speed;
    int pause;
    friend void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }
};

class PauseTest : public AutorunTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, PauseIsTheSpeedTimesFiveRoundedHalfToEven)
{
    const PauseCase& c = GetParam();
    bool eventRan = false;
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });

    runAt(c.speed.c_str());

    EXPECT_EQ(b().PX, 100);
    if (c.pause <= 0) {
        // No pause at all: the run makes every step before any event is handled.
        EXPECT_TRUE(waits.empty());
        EXPECT_FALSE(eventRan);
    } else {
        EXPECT_EQ(waits, std::vector<int>(20, c.pause));
        EXPECT_TRUE(eventRan);
    }
    QApplication::processEvents();
}

constexpr int Longest = std::numeric_limits<qint32>::max();

// The texts and their pauses, shared with the page's tests of the speed box.
std::vector<PauseCase> speedTexts()
{
    std::vector<PauseCase> cases;
    for (const QJsonValue row : suite_test::readTable(SUITE_SPEED_TEXTS)) {
        const QJsonObject c = row.toObject();
        cases.push_back({c["name"].toString().toStdString(), c["speed"].toString().toStdString(),
            static_cast<int>(c["pause"].toDouble())});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    SpeedTexts, PauseTest, ::testing::ValuesIn(speedTexts()), [](const auto& info) { return info.param.name; });

// A flood of keys leaves a speed box that holds a number's text, not the whole flood,
// and a run pauses by the number it holds.
TEST_F(AutorunTest, FloodOfKeysFillsTheSpeedBoxUpToItsLength)
{
    b().Combo1->setText(u"");
    QTest::keyClicks(forms::qt::widget(b().Combo1), QStringLiteral("12."));
    QTest::keyClicks(forms::qt::widget(b().Combo1), QString(10000, QLatin1Char('5')));
    const QString speed = forms::toQString(b().Combo1->Text());
    EXPECT_EQ(speed.size(), 64);
    EXPECT_TRUE(speed.startsWith(QStringLiteral("12.555"))) << speed.toStdString();
    b().jidou_Click();
    // 12.555... times 5 is 62.777...
    EXPECT_EQ(waits, std::vector<int>(20, 63));
}

// What is typed into the speed box stays as typed when the focus leaves it, and the run
// pauses by that text: no item of the list completes "5" to "50" or a blank to " 0".
struct TypedSpeed {
    const char* name;
    const char* typed;
    int pause;
    friend void PrintTo(const TypedSpeed& c, std::ostream* out) { *out << c.name; }
};

class TypedSpeedTest : public AutorunTest, public ::testing::WithParamInterface<TypedSpeed> {};

TEST_P(TypedSpeedTest, IsKeptAsTypedAndGivesThePause)
{
    const TypedSpeed& c = GetParam();
    QApplication::setActiveWindow(&forms::qt::widget(b().form()));
    b().Combo1->setFocus();
    QTest::keyClick(forms::qt::widget(b().Combo1), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(forms::qt::widget(b().Combo1), Qt::Key_Delete);
    QTest::keyClicks(forms::qt::widget(b().Combo1), QString::fromLatin1(c.typed));
    QTest::keyClick(forms::qt::widget(b().Combo1), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), forms::qt::widget(b().Combo1));
    EXPECT_EQ(forms::toQString(b().Combo1->Text()), QString::fromLatin1(c.typed));
    b().jidou_Click();
    EXPECT_EQ(waits, std::vector<int>(c.pause > 0 ? 20 : 0, c.pause));
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedSpeedTest,
    ::testing::Values(TypedSpeed{"Five", "5", 25}, TypedSpeed{"One", "1", 5}, TypedSpeed{"Two", "2", 10},
        TypedSpeed{"Blank", " ", 0}, TypedSpeed{"Empty", "", 0}, TypedSpeed{"PrefixOfTwoHundred", "20", 100},
        TypedSpeed{"Twelve", "12", 60}),
    [](const auto& info) { return std::string(info.param.name); });

// The list's current item is the one the speed box's text shows, so that the arrow keys
// go on from it and the open list marks it; a text that is no item marks none.
struct SpeedArrows {
    const char* name;
    const char* text;
    bool typed;
    std::vector<Qt::Key> keys;
    const char* after;
    friend void PrintTo(const SpeedArrows& c, std::ostream* out) { *out << c.name; }
};

class SpeedArrowsTest : public AutorunTest, public ::testing::WithParamInterface<SpeedArrows> {};

TEST_P(SpeedArrowsTest, GoOnFromTheItemTheTextShows)
{
    const SpeedArrows& c = GetParam();
    QApplication::setActiveWindow(&forms::qt::widget(b().form()));
    b().Combo1->setFocus();
    if (c.text && c.typed) {
        QTest::keyClick(forms::qt::widget(b().Combo1), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(forms::qt::widget(b().Combo1), QString::fromLatin1(c.text));
    } else if (c.text) {
        b().Combo1->setText(forms::fromQString(QString::fromLatin1(c.text)));
    }
    for (Qt::Key key : c.keys)
        QTest::keyClick(forms::qt::widget(b().Combo1), key);
    EXPECT_EQ(forms::toQString(b().Combo1->Text()), QString::fromLatin1(c.after));

    // The open list marks the item the text shows, or none.
    const int shown = forms::qt::widget(b().Combo1)
                          ->findText(forms::toQString(b().Combo1->Text()), Qt::MatchExactly | Qt::MatchCaseSensitive);
    EXPECT_EQ(forms::qt::widget(b().Combo1)->currentIndex(), shown);
    forms::qt::widget(b().Combo1)->showPopup();
    std::vector<int> marked;
    for (const QModelIndex& item : forms::qt::widget(b().Combo1)->view()->selectionModel()->selectedIndexes())
        marked.push_back(item.row());
    EXPECT_EQ(marked, shown >= 0 ? std::vector<int>{shown} : std::vector<int>{});
    forms::qt::widget(b().Combo1)->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Keys, SpeedArrowsTest,
    ::testing::Values(SpeedArrows{"DownFromTheStart", nullptr, false, {Qt::Key_Down}, "100"},
        SpeedArrows{"UpFromTheStart", nullptr, false, {Qt::Key_Up}, "20"},
        SpeedArrows{"ThreeUpFromTheStart", nullptr, false, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, " 0"},
        SpeedArrows{"OpenListAtTheStart", nullptr, false, {}, "50"},
        SpeedArrows{"DownFromTypedTen", "10", true, {Qt::Key_Down}, "20"},
        SpeedArrows{"UpFromTypedTwoHundred", "200", true, {Qt::Key_Up}, "100"},
        SpeedArrows{"DownFromATextSetByTheProgram", "20", false, {Qt::Key_Down}, "50"},
        SpeedArrows{"TypedTextThatIsNoItem", "75", true, {}, "75"},
        SpeedArrows{"DownFromATextThatIsNoItem", "75", true, {Qt::Key_Down}, " 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutorunTest, WaitOfZeroOrLessReturnsAtOnceWithoutProcessingEvents)
{
    bool eventRan = false;
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });
    for (int pause : {0, -1, std::numeric_limits<qint32>::min()})
        b().Wait(pause);
    EXPECT_TRUE(waits.empty());
    EXPECT_FALSE(eventRan);
    QApplication::processEvents();
}

struct WaitCase {
    const char* name;
    quint32 start;
    int pause;
    // How far the clock moves in one wait for events, 0 for as far as asked.
    int stride;
    friend void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }
};

class WaitTest : public AutorunTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, LastsAtLeastThePauseAndProcessesEvents)
{
    const WaitCase& c = GetParam();
    now = c.start;
    if (c.stride > 0) {
        forms::setEventWaiter([this, &c](int milliseconds) {
            readsSinceWait = 0;
            waits.push_back(milliseconds);
            now += static_cast<quint32>(std::min(milliseconds, c.stride));
        });
    }
    bool eventRan = false;
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });

    b().Wait(c.pause);

    const quint32 elapsed = now - c.start;
    EXPECT_GE(elapsed, static_cast<quint32>(c.pause));
    const quint32 slack = c.stride > 0 ? static_cast<quint32>(c.stride) : 1;
    EXPECT_LT(elapsed, static_cast<quint32>(c.pause) + slack);
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.front(), c.pause);
    EXPECT_TRUE(eventRan);
}

INSTANTIATE_TEST_SUITE_P(Counters, WaitTest,
    ::testing::Values(WaitCase{"Plain", 5000, 250, 0}, WaitCase{"WrapsDuringThePause", 0xFFFFFF00u, 1000, 0},
        WaitCase{"EndsExactlyAtTheWrap", 0xFFFFFF06u, 250, 0},
        WaitCase{"ShortWakeUpsAcrossTheWrap", 0xFFFFFFF0u, 100, 7}, WaitCase{"LongestPause", 0x80000000u, Longest, 0},
        WaitCase{"LongestPauseInSteps", 0xF0000000u, Longest, 1 << 29}),
    [](const auto& info) { return std::string(info.param.name); });

// Between two waits for events a pause reads the counter once or twice: it sleeps until
// an event or its end comes, and never polls the counter in a loop.
TEST_F(AutorunTest, PausesWaitForEventsInsteadOfPollingTheCounter)
{
    runAt("50");
    ASSERT_EQ(waits, std::vector<int>(20, 250));
    EXPECT_LE(counterReads, 3 * 20);
}

TEST_F(AutorunTest, ButtonsDuringAndAfterARun)
{
    std::vector<Buttons> seen;
    duringWait = [&](int) { seen.push_back(buttons()); };
    runAt("10");
    ASSERT_EQ(seen.size(), 20u);
    for (const Buttons& during : seen)
        EXPECT_EQ(during, Running);
    EXPECT_EQ(buttons(), Idle);
}

// A click on jidou hands the focus to the stop button, so that Space stops the run and
// no stray key reaches the speed box; when the run ends, jidou has the focus again.
class FocusDuringARunTest : public AutorunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FocusDuringARunTest, StopButtonHasTheFocusWhileTheRunLasts)
{
    const bool pressSpace = GetParam();
    forms::qt::widget(b().form()).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(b().form())));
    std::vector<QWidget*> focused;
    duringWait = [&](int wait) {
        focused.push_back(QApplication::focusWidget());
        if (pressSpace && wait == 3)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    };
    b().Combo1->setText(u"10");
    QTest::mouseClick(forms::qt::widget(b().jidou), Qt::LeftButton);
    EXPECT_EQ(focused, std::vector<QWidget*>(pressSpace ? 3 : 20, forms::qt::widget(b().tomeru)));
    EXPECT_EQ(position(), pressSpace ? 3 : 20);
    EXPECT_EQ(QApplication::focusWidget(), forms::qt::widget(b().jidou));
    EXPECT_EQ(b().Combo1->Text(), u"10");
    EXPECT_EQ(buttons(), Idle);
}

INSTANTIATE_TEST_SUITE_P(Endings, FocusDuringARunTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "SpaceStopsTheRun" : "RunGoesToTheEnd"; });

// An arrow or page key during a run moves no focus off the stop button: a button's arrow
// keys would move it along the tab order, back to 終了 or on into the speed box. The key
// after it then stops the run.
struct KeyInARun {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Qt::Key stop;
    friend void PrintTo(const KeyInARun& c, std::ostream* out) { *out << c.name; }
};

class KeyInARunTest : public AutorunTest, public ::testing::WithParamInterface<KeyInARun> {};

TEST_P(KeyInARunTest, LeavesTheFocusOnTheStopButton)
{
    const KeyInARun& c = GetParam();
    forms::qt::widget(b().form()).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forms::qt::widget(b().form())));
    std::vector<QWidget*> focused;
    duringWait = [&](int wait) {
        if (wait == 2)
            QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        if (wait == 3) {
            focused.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), c.stop);
        }
    };
    b().Combo1->setText(u"10");
    QTest::mouseClick(forms::qt::widget(b().jidou), Qt::LeftButton);
    EXPECT_EQ(focused, std::vector<QWidget*>{forms::qt::widget(b().tomeru)});
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(b().Combo1->Text(), u"10");
    EXPECT_TRUE(endStatuses.empty());
    EXPECT_EQ(buttons(), Idle);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyInARunTest,
    ::testing::Values(KeyInARun{"Left", Qt::Key_Left, Qt::NoModifier, Qt::Key_Space},
        KeyInARun{"Right", Qt::Key_Right, Qt::NoModifier, Qt::Key_Space},
        KeyInARun{"Up", Qt::Key_Up, Qt::NoModifier, Qt::Key_Return},
        KeyInARun{"Down", Qt::Key_Down, Qt::NoModifier, Qt::Key_Space},
        KeyInARun{"PageUp", Qt::Key_PageUp, Qt::NoModifier, Qt::Key_Return},
        KeyInARun{"PageDown", Qt::Key_PageDown, Qt::NoModifier, Qt::Key_Space},
        KeyInARun{"ShiftLeft", Qt::Key_Left, Qt::ShiftModifier, Qt::Key_Space},
        KeyInARun{"ControlRight", Qt::Key_Right, Qt::ControlModifier, Qt::Key_Enter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutorunTest, StopDuringAPauseEndsTheRunAfterThatPause)
{
    Buttons afterStop{};
    duringWait = [&](int wait) {
        if (wait != 3)
            return;
        b().tomeru_Click();
        afterStop = buttons();
    };
    runAt("10");
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(waits.size(), 3u);
    EXPECT_EQ(afterStop, (Buttons{false, false, false, true, true}));
    EXPECT_EQ(b().StopFlag, 0);
    EXPECT_EQ(buttons(), Idle);

    // A stopped run is not resumed; a new run starts where P stands.
    waits.clear();
    duringWait = {};
    runAt("10");
    EXPECT_EQ(waits.size(), 17u);
    EXPECT_EQ(b().PX, 100);
}

// A restart or a drop inside a pause sends P back to the start; the run carries on from
// there with its stop button enabled, and a stop then ends it with the buttons idle.
enum class Restart { Button, Drop };

struct RestartCase {
    const char* name;
    Restart restart;
    int stopAtWait;
    std::size_t pauses;
    int endPosition;
    friend void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.name; }
};

class RestartDuringARunTest : public AutorunTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartDuringARunTest, RunCarriesOnFromTheStartAndTheStopStillEndsIt)
{
    const RestartCase& c = GetParam();
    std::vector<bool> tomeruEnabled;
    duringWait = [&](int wait) {
        if (wait == 5) {
            if (c.restart == Restart::Button)
                forms::qt::widget(b().Command2)->click();
            else
                drag(320, 100, 320, 250);
            EXPECT_EQ(position(), 0);
        }
        tomeruEnabled.push_back(forms::qt::widget(b().tomeru)->isEnabled());
        if (wait == c.stopAtWait)
            forms::qt::widget(b().tomeru)->click();
    };
    runAt("10");
    EXPECT_EQ(waits.size(), c.pauses);
    EXPECT_EQ(position(), c.endPosition);
    EXPECT_EQ(tomeruEnabled, std::vector<bool>(c.pauses, true));
    EXPECT_EQ(buttons(), Idle);
    EXPECT_EQ(b().StopFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Restarts, RestartDuringARunTest,
    ::testing::Values(RestartCase{"ButtonThenToTheEnd", Restart::Button, 0, 25, 20},
        RestartCase{"ButtonThenStop", Restart::Button, 8, 8, 3}, RestartCase{"DropThenStop", Restart::Drop, 7, 7, 2},
        RestartCase{"DropAndStopInOnePause", Restart::Drop, 5, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutorunTest, DropDuringARunRestartsItWithTheNewCard)
{
    duringWait = [&](int wait) {
        if (wait == 8)
            drag(320, 100, 320, 250);
    };
    runAt("10");
    EXPECT_EQ(card(), (Card{1, 0, 0, 0, 0}));
    EXPECT_EQ(waits.size(), 28u);
    EXPECT_EQ(b().PX, 100);
    EXPECT_EQ(b().GraphSum, 4);
}

TEST_F(AutorunTest, SpeedChangedDuringARunChangesTheFollowingPauses)
{
    duringWait = [&](int wait) {
        if (wait == 3)
            b().Combo1->setText(u"20");
    };
    runAt("10");
    std::vector<int> expected(20, 100);
    std::fill(expected.begin(), expected.begin() + 3, 50);
    EXPECT_EQ(waits, expected);
}

// A jidou click inside a pause starts a new run, which takes over from the run under
// way: the pause ends at once, a stop just asked is forgotten, and the one run goes on
// to the end (from the start, when P stood at its end) with the buttons of a run.
struct TakeOverCase {
    const char* name;
    int atWait;
    bool stopFirst;
    std::size_t pauses;
    friend void PrintTo(const TakeOverCase& c, std::ostream* out) { *out << c.name; }
};

class TakeOverTest : public AutorunTest, public ::testing::WithParamInterface<TakeOverCase> {};

TEST_P(TakeOverTest, NewRunInsideAPauseTakesOverTheRunUnderWay)
{
    const TakeOverCase& c = GetParam();
    std::vector<Buttons> later;
    int positionAfter = -1;
    duringWait = [&](int wait) {
        if (wait == c.atWait) {
            if (c.stopFirst)
                b().tomeru_Click();
            b().jidou_Click();
            EXPECT_EQ(b().StopFlag, 0);
            positionAfter = position();
        }
        if (wait >= c.atWait)
            later.push_back(buttons());
    };
    runAt("10");
    EXPECT_EQ(positionAfter, c.atWait == 20 ? 0 : c.atWait);
    EXPECT_EQ(deepestPauseNesting, 1) << "the new run waited inside the old one's pause";
    EXPECT_EQ(waits.size(), c.pauses);
    EXPECT_EQ(b().PX, 100);
    for (const Buttons& during : later)
        EXPECT_EQ(during, Running);
    EXPECT_EQ(buttons(), Idle);
    EXPECT_EQ(b().StopFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Clicks, TakeOverTest,
    ::testing::Values(TakeOverCase{"AfterAStop", 2, true, 20}, TakeOverCase{"WithoutAStop", 5, false, 20},
        TakeOverCase{"AtTheEndRestarts", 20, false, 40}, TakeOverCase{"AfterAStopAtTheEnd", 20, true, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// However long the pause, a stop ends the run within the turn of the event loop that
// handled it: no further wait, no further step, the buttons back as after any run.
class LongPauseTest : public AutorunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongPauseTest, StopEndsThePauseUnderWayAtOnce)
{
    // The clock moves a second per wait for events, so only the stop can end the pause.
    forms::setEventWaiter([this](int milliseconds) {
        readsSinceWait = 0;
        waits.push_back(milliseconds);
        now += 1000;
        if (waits.size() == 1)
            forms::qt::widget(b().tomeru)->click();
    });
    runAt(GetParam());
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(buttons(), Idle);
    EXPECT_EQ(b().StopFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(SpeedTexts, LongPauseTest, ::testing::Values("99999", "1e308", "4294967296", "&H7FFFFFFF"));

// The same with the real clock and the real wait for events: the stop comes while the
// run sleeps in a pause of about 24.8 days.
TEST_F(AutorunTest, StopEndsARealLongPauseAtOnce)
{
    forms::setEventWaiter({});
    forms::setTickSource({});
    QTimer::singleShot(50, [this] { forms::qt::widget(b().tomeru)->click(); });
    // Were the pause not cut short, the test would hang; end it instead.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "the stop did not end the pause\n");
        std::fflush(nullptr);
        std::_Exit(1);
    });
    watchdog.start(10000);
    runAt("1e308");
    watchdog.stop();
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(buttons(), Idle);
}

// Stop, jidou, jidou inside real long pauses, as a pupil clicks on and on: each pause cut
// short is over, its timer too, once its run ends or goes on, so the event loop holds no
// more than it held before, however often it is done.
TEST_F(AutorunTest, StopsInsideRealLongPausesLeaveNothingBehind)
{
    forms::setEventWaiter({});
    forms::setTickSource({});
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QCoreApplication::processEvents();
    // Timers of earlier tests may end meanwhile: only what the runs add is counted.
    const QObjectList before = dispatcher->children();
    constexpr int Cycles = 30;
    int cycles = 0;
    bool queued = false;
    const auto cycle = [&] {
        queued = false;
        forms::qt::widget(b().tomeru)->click();
        if (++cycles == Cycles)
            return;
        forms::qt::widget(b().jidou)->click();
        forms::qt::widget(b().jidou)->click();
    };
    // The clicks come once the pause sleeps in the event dispatcher.
    const QMetaObject::Connection clicking = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        if (queued || cycles == Cycles)
            return;
        queued = true;
        QMetaObject::invokeMethod(dispatcher, cycle, Qt::QueuedConnection);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "a stop did not end the pause\n");
        std::fflush(nullptr);
        std::_Exit(1);
    });
    watchdog.start(30000);
    runAt("99999");
    watchdog.stop();
    QObject::disconnect(clicking);
    QCoreApplication::processEvents();

    EXPECT_EQ(cycles, Cycles);
    EXPECT_EQ(buttons(), Idle);
    const QObjectList after = dispatcher->children();
    const auto leftBehind
        = std::count_if(after.begin(), after.end(), [&](const QObject* child) { return !before.contains(child); });
    EXPECT_EQ(leftBehind, 0) << "objects left in the event dispatcher";
}

// The resident memory of this process in KiB.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Stop, jidou, jidou in every pause of a long run, as a pupil might click on and on:
// each jidou that can be clicked starts a run inside the pause of the one before. No
// pause waits inside another, and the stack depth at which the pauses wait and the
// process's memory stay where they were.
// The window is hidden, so that the pauses do not repaint it.
class AtScaleRunTest : public AutorunTest {};

TEST_F(AtScaleRunTest, RunsStartedInsidePausesLeaveTheStackAndTheMemoryFlat)
{
    constexpr int Cycles = 100000;
    constexpr int WarmUp = 1000;
    int cycles = 0;
    std::uintptr_t lowest = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t highest = 0;
    long warmResident = 0;
    duringWait = [&](int) {
        waits.clear();
        // Runs that nest would soon overflow the stack; one nesting is enough to tell.
        if (pauseNesting > 1)
            cycles = Cycles;
        const int marker = cycles;
        const auto at = reinterpret_cast<std::uintptr_t>(&marker);
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
        if (++cycles == WarmUp)
            warmResident = residentKiB();
        if (cycles >= Cycles)
            return;
        forms::qt::widget(b().tomeru)->click();
        forms::qt::widget(b().jidou)->click();
        forms::qt::widget(b().jidou)->click();
    };
    b().Combo1->setText(u"99999");
    forms::qt::widget(b().form()).hide();
    while (cycles < Cycles && !HasFailure())
        forms::qt::widget(b().jidou)->click();

    EXPECT_EQ(deepestPauseNesting, 1) << "pauses waited inside one another";
    EXPECT_LT(highest - lowest, 64u * 1024) << "the pauses waited at stack depths this far apart";
    ASSERT_GT(warmResident, 0);
    EXPECT_LT(residentKiB() - warmResident, 8 * 1024) << "KiB more than after " << WarmUp << " cycles";
    EXPECT_EQ(buttons(), Idle);
}

TEST_F(AutorunTest, CheckBoxesClickedDuringARunApplyToTheFollowingSteps)
{
    setCard({2, 0, 0, 0, 0});
    duringWait = [&](int wait) {
        if (wait == 2)
            b().Check3->setValue(1);
        if (wait == 6)
            b().Check2->setValue(1);
    };
    runAt("10");
    EXPECT_EQ(b().TableSum, cardArea({2, 0, 0, 0, 0}, 10));
    EXPECT_EQ(b().GraphSum, 8);
    // The last segment, drawn by the last step, runs flat at y 420 (8 cm²) from x 320 to
    // 335, 3 px wide over the grid line there.
    EXPECT_EQ(b().gamen->surface().pixel(327, 421), forms::QBColor(9));
}

// Closing the window or clicking 終了 while a run waits ends the process at once with
// status 0; were the end to return, the run would go on and the child exit with 3.
enum class Ending { CloseWindow, EndButton };

class EndDuringAPauseTest : public AutorunTest, public ::testing::WithParamInterface<std::tuple<Ending, bool>> {};

void endDuringAPause(Ending ending, bool nested)
{
    forms::setEndHandler({});
    forms::setErrorReporter({});
    BoardProbe board;
    board.form().showForm();
    quint32 clock = 0;
    int pauses = 0;
    int readsSinceWait = 0;
    forms::setTickSource([&] {
        // A pause that spins would never see this clock move.
        if (++readsSinceWait > MaxReadsBetweenWaits) {
            std::fprintf(stderr, "a pause spins\n");
            std::exit(4);
        }
        return clock;
    });
    forms::setEventWaiter([&](int milliseconds) {
        readsSinceWait = 0;
        clock += static_cast<quint32>(milliseconds);
        ++pauses;
        if (nested && pauses == 2) {
            // Stop, then start a new run; it ends at once, and the old run carries on
            // with jidou enabled, so a third click starts a run of its own.
            board.tomeru_Click();
            board.jidou_Click();
        } else if (nested && pauses == 3) {
            board.jidou_Click();
        } else if (pauses == (nested ? 4 : 3)) {
            if (ending == Ending::CloseWindow)
                forms::qt::widget(board.form()).close();
            else
                forms::qt::widget(board.end)->click();
        }
    });
    board.Combo1->setText(u"50");
    board.jidou_Click();
    std::fprintf(stderr, "the run went on after the end, at PX %g\n", board.PX);
    std::exit(3);
}

TEST_P(EndDuringAPauseTest, EndsTheProgramAtOnceWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto [ending, nested] = GetParam();
    EXPECT_EXIT(endDuringAPause(ending, nested), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Endings, EndDuringAPauseTest,
    ::testing::Combine(::testing::Values(Ending::CloseWindow, Ending::EndButton), ::testing::Bool()));

} // namespace

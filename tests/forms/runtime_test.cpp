#include "runtime.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

using namespace forms;

namespace {

TEST(CheckedArray, RaisesSubscriptOutOfRangeOutsideItsBounds)
{
    CheckedArray<float, 0, 21> gains;
    gains(21) = 2.5f;
    EXPECT_EQ(gains(21), 2.5f);
    EXPECT_EQ(gains(0), 0.0f) << "starts all zero";
    for (long long i : {-1LL, 22LL, 1LL << 40}) {
        try {
            gains(i) = 1;
            ADD_FAILURE() << i;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), SubscriptOutOfRange);
        }
    }
}

TEST(ControlArray, ChecksItsIndex)
{
    int a = 1;
    int b = 2;
    ControlArray<int> items;
    items.append(&a);
    items.append(&b);
    EXPECT_EQ(items(1), 2);
    EXPECT_THROW(items(2), RuntimeError);
    EXPECT_THROW(items(-1), RuntimeError);
}

TEST(TickCount, SourceCanBeReplacedAndWraps)
{
    quint32 now = 0xFFFFFFF0u;
    setTickSource([&] { return now += 10; });
    const quint32 start = GetTickCount();
    const quint32 later = GetTickCount();
    EXPECT_EQ(start, 0xFFFFFFFAu);
    EXPECT_EQ(later, 4u);
    EXPECT_EQ(later - start, 10u) << "unsigned difference is right across the wrap";
    setTickSource({});
    const quint32 real = GetTickCount();
    EXPECT_NE(real, 14u);
}

TEST(WaitForEvents, ProcessesEventsWhileItWaitsAndReturns)
{
    bool fired = false;
    QTimer::singleShot(1, [&] { fired = true; });
    waitForEvents(200);
    EXPECT_TRUE(fired);
    int asked = -1;
    setEventWaiter([&](int ms) { asked = ms; });
    waitForEvents(0);
    EXPECT_EQ(asked, -1) << "a pause of 0 does not wait";
    waitForEvents(250);
    EXPECT_EQ(asked, 250);
    setEventWaiter({});
}

// The wait sleeps in the event dispatcher until an event or its end comes: over a
// wait of 300 ms with one timer inside it, the thread wakes a few times, where a wait
// that polled would wake thousands of times.
TEST(WaitForEvents, SleepsUntilAnEventOrItsEnd)
{
    QCoreApplication::processEvents();
    int wakeUps = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&wakeUps] { ++wakeUps; });
    bool fired = false;
    QTimer::singleShot(100, [&] { fired = true; });
    waitForEvents(300);
    QObject::disconnect(counting);
    EXPECT_TRUE(fired);
    EXPECT_LT(wakeUps, 20);
}

TEST(WaitForEvents, AnInterruptEndsTheWaitOnceItsHandlerIsDone)
{
    bool handled = false;
    bool late = false;
    QTimer::singleShot(20, [&] {
        interruptWait();
        handled = true;
    });
    QTimer::singleShot(3000, [&] { late = true; });
    waitForEvents(5000);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(late) << "the wait went on after the interrupt";
    interruptWait();
}

// A wait cut short leaves nothing armed behind it: a pause of minutes cut after a moment,
// again and again, would otherwise keep one timer alive for each until its minutes ran
// out. Whatever a wait adds to the event dispatcher is gone when it returns.
TEST(WaitForEvents, AWaitCutShortLeavesNothingBehind)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QCoreApplication::processEvents();
    // Timers of earlier tests may end meanwhile: only what the waits add is counted.
    const QObjectList before = dispatcher->children();
    int cut = 0;
    // Each wait is cut once it is about to sleep: from inside it, as a stop button would.
    const QMetaObject::Connection cutting = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        QMetaObject::invokeMethod(
            dispatcher,
            [&cut] {
                ++cut;
                interruptWait();
            },
            Qt::QueuedConnection);
    });
    constexpr int Waits = 40;
    for (int i = 0; i < Waits; ++i)
        waitForEvents(10 * 60 * 1000);
    QObject::disconnect(cutting);
    QCoreApplication::processEvents();
    EXPECT_GE(cut, Waits);
    const QObjectList after = dispatcher->children();
    const auto leftBehind
        = std::count_if(after.begin(), after.end(), [&](const QObject* child) { return !before.contains(child); });
    EXPECT_EQ(leftBehind, 0);
}

TEST(Dispatch, ReportsAnErrorAndEndsTheProgram)
{
    std::vector<int> ends;
    int reported = 0;
    setEndHandler([&](int status) { ends.push_back(status); });
    setErrorReporter([&](const RuntimeError& e) { reported = e.number(); });
    dispatch([] { raiseError(SubscriptOutOfRange); });
    setEndHandler({});
    setErrorReporter({});
    EXPECT_EQ(reported, SubscriptOutOfRange);
    EXPECT_EQ(ends, std::vector<int>{1});
}

// The exception's text and the report's are one description, for the layer's errors and
// for a number it has no text of.
TEST(RuntimeError, SaysTheDescriptionOfItsNumber)
{
    const struct {
        const char* name;
        int number;
        const char* text;
    } rows[] = {
        {"invalid call", InvalidCall, "Run-time error 5: invalid procedure call or argument"},
        {"overflow", Overflow, "Run-time error 6: overflow"},
        {"subscript", SubscriptOutOfRange, "Run-time error 9: subscript out of range"},
        {"unknown", 13, "Run-time error 13"},
        {"negative", -2147483647 - 1, "Run-time error -2147483648"},
    };
    for (const auto& row : rows) {
        const RuntimeError error(row.number);
        EXPECT_STREQ(error.what(), row.text) << row.name;
        const std::string text(row.text);
        EXPECT_EQ(errorDescription(row.number), std::u16string(text.begin(), text.end())) << row.name;
        EXPECT_EQ(error.number(), row.number) << row.name;
    }
}

TEST(Dispatch, PassesOtherwise)
{
    int calls = 0;
    dispatch([&] { ++calls; });
    dispatch({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(errorDescription(Overflow), u"Run-time error 6: overflow");
}

} // namespace

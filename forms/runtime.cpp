/*
 * Raises and reports run-time errors, and keeps the clock, the event wait and the program's end
 * behind hooks that can be replaced. A hook is a function object held in a static inside its
 * accessor; while it is empty the built-in behaviour applies. An error thrown by raiseError
 * travels up as a RuntimeError to dispatch, which reports it and then calls endProgram. The hooks
 * have no lock, so they must be set while no other thread uses them.
 */
#include "runtime.h"

#include "hosts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace forms {

namespace {

// The report's texts, in ASCII: the same characters as UTF-8 for the exception and as
// UTF-16 for the report.
std::string describe(int number)
{
    switch (number) {
    case InvalidCall:
        return "Run-time error 5: invalid procedure call or argument";
    case Overflow:
        return "Run-time error 6: overflow";
    case SubscriptOutOfRange:
        return "Run-time error 9: subscript out of range";
    default:
        // A number without its own text still gets one: 7 gives "Run-time error 7".
        return "Run-time error " + std::to_string(number);
    }
}

} // namespace

RuntimeError::RuntimeError(int number)
    : std::runtime_error(describe(number))
    , m_number(number)
{}

void raiseError(int number)
{
    throw RuntimeError(number);
}

std::u16string errorDescription(int number)
{
    const std::string text = describe(number);
    // Each char becomes one UTF-16 unit, which is correct only while describe returns pure ASCII.
    return std::u16string(text.begin(), text.end());
}

namespace {

std::function<std::uint32_t()>& tickSource()
{
    // Being local to the function, the static is built on first use, so a setter called during
    // static initialisation already finds it constructed.
    static std::function<std::uint32_t()> source;
    return source;
}

std::function<void(int)>& eventWaiter()
{
    static std::function<void(int)> waiter;
    return waiter;
}

std::function<void(int)>& endHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

std::function<void(const RuntimeError&)>& errorReporter()
{
    static std::function<void(const RuntimeError&)> reporter;
    return reporter;
}

std::uint32_t systemTicks()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Narrowing keeps the count modulo 2^32: 4294967301 ms gives 5.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(ms));
}

} // namespace

void waitForEvents(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // The test for 0 or less comes first, so a replacement waiter sees only positive times.
    if (eventWaiter()) {
        eventWaiter()(milliseconds);
        return;
    }
    waitForHostEvents(milliseconds);
}

std::uint32_t GetTickCount()
{
    return tickSource() ? tickSource()() : systemTicks();
}

void setTickSource(std::function<std::uint32_t()> source)
{
    tickSource() = std::move(source);
}

void setEventWaiter(std::function<void(int)> waiter)
{
    eventWaiter() = std::move(waiter);
}

void endProgram(int exitStatus)
{
    if (endHandler()) {
        endHandler()(exitStatus);
        return;
    }
    // The program ends at once, from whatever nesting of handlers and event loops it is
    // in; it holds no files or other state that would need closing.
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit functions and may leave stdio buffers unwritten, hence
    // the flush before it.
    std::_Exit(exitStatus);
}

void setEndHandler(std::function<void(int)> handler)
{
    endHandler() = std::move(handler);
}

void dispatch(const std::function<void()>& handler)
{
    if (!handler)
        return;
    // Only RuntimeError is caught; another exception type passes through to the caller.
    try {
        handler();
    } catch (const RuntimeError& error) {
        if (errorReporter())
            errorReporter()(error);
        else
            showErrorReport(errorDescription(error.number()));
        // Returns when an end handler is set; dispatch then returns normally and the event loop
        // goes on.
        endProgram(1);
    }
}

void setErrorReporter(std::function<void(const RuntimeError&)> reporter)
{
    errorReporter() = std::move(reporter);
}

} // namespace forms

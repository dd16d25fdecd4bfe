#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {

// Numbers of the run-time errors the layer raises.
enum ErrorNumber : int {
    InvalidCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
};

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number);
    int number() const { return m_number; }

private:
    int m_number;
};

[[noreturn]] void raiseError(int number);

// The text of the error report for an error number.
std::u16string errorDescription(int number);

// An array with the design's bounds; every access is checked and raises error 9
// outside Lo..Hi.
template <typename T, int Lo, int Hi> class CheckedArray {
    static_assert(Lo <= Hi);

public:
    T& operator()(long long index) { return m_items[offset(index)]; }
    const T& operator()(long long index) const { return m_items[offset(index)]; }
    static constexpr int lowerBound() { return Lo; }
    static constexpr int upperBound() { return Hi; }
    void fill(const T& value)
    {
        for (auto& item : m_items)
            item = value;
    }

private:
    static std::size_t offset(long long index)
    {
        if (index < Lo || index > Hi)
            raiseError(SubscriptOutOfRange);
        return static_cast<std::size_t>(index - Lo);
    }
    T m_items[Hi - Lo + 1]{};
};

// A control array: element i of several controls of one kind, index checked.
template <typename T> class ControlArray {
public:
    void append(T* control) { m_items.push_back(control); }
    T& operator()(long long index) const
    {
        if (index < 0 || index >= static_cast<long long>(m_items.size()))
            raiseError(SubscriptOutOfRange);
        return *m_items[static_cast<std::size_t>(index)];
    }
    int count() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<T*> m_items;
};

// Process all pending events, then return.
void processPendingEvents();

// Process events as they come, for at most `milliseconds` (0 or less: return at once).
// Sleeps while nothing happens; never spins.
void waitForEvents(int milliseconds);
// Called by a handler that runs inside waitForEvents: the innermost wait returns as soon
// as that handler is done. Outside a wait it does nothing.
void interruptWait();

// The 32-bit millisecond counter. It wraps to 0 after 2^32 ms.
std::uint32_t GetTickCount();

// Tests replace the counter and the wait; an empty function restores the real one.
void setTickSource(std::function<std::uint32_t()> source);
void setEventWaiter(std::function<void(int milliseconds)> waiter);

// End of the program: ends the process at once with the given exit status.
// Tests replace it; the replacement is called instead and the caller carries on.
void endProgram(int exitStatus = 0);
void setEndHandler(std::function<void(int exitStatus)> handler);

// The one dispatch point for handler calls from the event loop: a RuntimeError
// escaping the handler is shown in an error report window and ends the program
// with status 1. Tests replace the report (and the end) to see the error instead.
void dispatch(const std::function<void()>& handler);
void setErrorReporter(std::function<void(const RuntimeError&)> reporter);

} // namespace forms

#include "runtime.h"

#include "qt_text.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace forms {

RuntimeError::RuntimeError(int number)
    : std::runtime_error(toQString(errorDescription(number)).toStdString())
    , m_number(number)
{}

void raiseError(int number)
{
    throw RuntimeError(number);
}

std::u16string errorDescription(int number)
{
    switch (number) {
    case InvalidCall:
        return u"Run-time error 5: invalid procedure call or argument";
    case Overflow:
        return u"Run-time error 6: overflow";
    case SubscriptOutOfRange:
        return u"Run-time error 9: subscript out of range";
    default:
        return u"Run-time error " + fromQString(QString::number(number));
    }
}

namespace {

std::function<std::uint32_t()>& tickSource()
{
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

// The event loop of the wait under way, if any.
QEventLoop* innermostWait = nullptr;

std::uint32_t systemTicks()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(ms));
}

} // namespace

void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForEvents(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (eventWaiter()) {
        eventWaiter()(milliseconds);
        return;
    }
    // A nested loop sleeps in the event dispatcher until an event or the timer comes. The
    // timer ends with the wait: a wait cut short by interruptWait() leaves nothing armed
    // for the rest of its pause, as a single-shot timer of Qt's would be until it fired.
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(milliseconds);
    QEventLoop* const outer = std::exchange(innermostWait, &loop);
    loop.exec();
    innermostWait = outer;
}

void interruptWait()
{
    if (innermostWait)
        innermostWait->quit();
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
    try {
        handler();
    } catch (const RuntimeError& error) {
        if (errorReporter())
            errorReporter()(error);
        else
            QMessageBox::critical(
                nullptr, QCoreApplication::applicationName(), toQString(errorDescription(error.number())));
        endProgram(1);
    }
}

void setErrorReporter(std::function<void(const RuntimeError&)> reporter)
{
    errorReporter() = std::move(reporter);
}

} // namespace forms

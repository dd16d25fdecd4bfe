#include "hosts.h"
#include "qt_text.h"
#include "runtime.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace forms {

namespace {

// The event loop of the wait under way, if any.
QEventLoop* innermostWait = nullptr;

} // namespace

void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForHostEvents(int milliseconds)
{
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

void showErrorReport(const std::u16string& text)
{
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), toQString(text));
}

} // namespace forms

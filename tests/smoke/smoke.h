#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace smoke {

// One real X server (Xvfb, 1920x1080x24 unless asked otherwise, no window manager
// unless asked for: openbox) and at most one program running on it with Qt's xcb
// platform. Input goes through xdotool (XTEST), so the program sees real pointer and
// key events. Without a window manager a top-level window has no frame: its X window is
// its client area. With one, the client area lies inside the manager's frame.
//
// Everything the session starts runs in a process group of its own, and dies with
// the test process even when that is killed; the destructor ends all of them.
struct SessionOptions {
    QSize screen{1920, 1080};
    bool windowManager = false;
};

class Session {
public:
    explicit Session(const SessionOptions& options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // True when the X server runs.
    bool ok() const;
    // Why the session is not ok: which of the server and the window manager failed.
    QString failure() const { return m_failure; }
    // The X server's process id, 0 when none runs.
    qint64 serverProcessId() const { return ok() ? m_server->processId() : 0; }

    // Starts the program on the session's display. False when it could not start.
    bool start(const QString& executable, const QStringList& args = {});

    // Waits until a mapped window has exactly this title; false on time-out or when
    // the program ends first. The window may not have painted yet: wait for pixels.
    bool waitForWindow(const QString& title, int timeoutMs = 20000);

    // The window's client area in screen coordinates, read afresh from the server.
    QRect clientGeometry();
    // The size of the screen.
    QSize screenSize() const { return m_options.screen; }

    // Whether a mapped window has exactly this title (another window of the program,
    // such as a dialog); waits up to timeoutMs for one.
    bool hasWindow(const QString& title, int timeoutMs = 10000);
    // A property of the window as xprop prints it ("NAME(TYPE) = ..."); empty when the
    // window has none.
    QString property(const QString& name);
    // Asks for a new size of the window the way a user's drag does: through the window
    // manager, which may refuse it.
    void requestSize(QSize size);
    // Asks the window manager to move the window's frame there. It handles its requests in
    // order, so once the move shows, an earlier size request has had its answer.
    void requestMove(QPoint topLeft);
    // Waits until the window manager has handled all that was asked of it so far and what
    // it sent the program in answer lies in the program's queue, ahead of any input sent
    // after: a window manager moves the frame first and tells the client afterwards, so a
    // key sent the moment a move shows may reach the program while it keeps its old
    // place. True at once without a window manager, false when it does not answer.
    bool waitForWindowManager(int timeoutMs = 10000);

    // The clipboard's image (PNG) or text, read with xclip; null or empty when it holds
    // none.
    QImage clipboardImage();
    QString clipboardText();

    // Pointer and keys. Coordinates are client coordinates of the window found by
    // waitForWindow(). Each call returns once the X server has the events; the
    // program handles them later, so check the effect with waitUntil().
    void click(int x, int y, int button = 1);
    void press(int x, int y, int button = 1);
    void moveTo(int x, int y);
    void release(int x, int y, int button = 1);
    void key(const QString& keysym);
    // The keys back to back, `delayMs` apart (by default with no delay between them;
    // xdotool's own default is 12 ms).
    void keys(const QStringList& keysyms, int delayMs = 0);
    void type(const QString& text);

    // The client area as the screen shows it now, pixels exactly as on the server
    // (format RGB32). A null image when there is no window.
    QImage screenshot();

    // One client pixel of a fresh screenshot; 0 (transparent, unlike any screen
    // pixel) when the point lies outside the client area or there is no window.
    QRgb pixel(int x, int y);

    // Polls cond every 50 ms until it holds or the time is up.
    bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 10000);

    // Waits until the program has ended. exitCode gets its exit status, or -1 when
    // it was killed by a signal. False when it still runs after timeoutMs.
    bool waitForExit(int timeoutMs, int* exitCode = nullptr);

    bool running() const;
    // The program's peak resident memory so far in KiB (VmHWM), -1 when none runs.
    long peakResidentKiB() const;

    // Stops the program (SIGSTOP) and lets it go on (SIGCONT): input sent in between
    // waits for it as it waits for a program busy drawing.
    void suspendProgram();
    void resumeProgram();

private:
    QProcessEnvironment toolEnvironment() const;
    bool runTool(const QString& program, const QStringList& args, QByteArray* output = nullptr);
    int desktopCount();
    void pointer(int x, int y, const QStringList& action);
    void focusWindow();
    bool startServer();
    bool startOneServer();
    bool startWindowManager();
    void stopProgram();

    SessionOptions m_options;
    QTemporaryDir m_runtimeDir;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_program;
    QString m_display;
    QString m_window;
    QString m_failure;
};

} // namespace smoke

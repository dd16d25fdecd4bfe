#include "smoke.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace smoke {

namespace {

constexpr int kPollMs = 50;
constexpr int kStartMs = 10000;
constexpr int kWindowManagerMs = 4000;
constexpr int kWindowManagerAttempts = 3;
constexpr int kServerAttempts = 3;
constexpr int kToolMs = 10000;
constexpr int kStopMs = 3000;

// Runs in the child between fork and exec: a process group of its own, so that the
// session can end it with everything it started, and death with the test process,
// so that nothing outlives a test that crashed or was killed by CTest.
void detachChild()
{
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void stopGroup(QProcess* process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    const auto pid = static_cast<pid_t>(process->processId());
    if (::kill(-pid, SIGTERM) != 0)
        ::kill(pid, SIGTERM);
    if (process->waitForFinished(kStopMs))
        return;
    if (::kill(-pid, SIGKILL) != 0)
        ::kill(pid, SIGKILL);
    process->waitForFinished(kStopMs);
}

// xdotool matches names with a case-blind POSIX extended regular expression; this
// makes the title a literal. Multibyte UTF-8 passes through as plain bytes.
QString literalPattern(const QString& title)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (special.contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

// A number of xwininfo's report, on the line that starts with the label.
int infoValue(const QByteArray& output, const QByteArray& label)
{
    for (const QByteArray& line : output.split('\n')) {
        if (line.trimmed().startsWith(label))
            return line.trimmed().mid(label.size()).trimmed().toInt();
    }
    return 0;
}

} // namespace

Session::Session(const SessionOptions& options)
    : m_options(options)
{
    if (!startServer()) {
        m_failure = QStringLiteral("Xvfb did not start or name its display");
    } else if (options.windowManager && !startWindowManager()) {
        m_failure = m_windowManager->state() == QProcess::Running
            ? QStringLiteral("openbox did not name itself on the root window")
            : QStringLiteral("openbox ended at its start (exit status %1)").arg(m_windowManager->exitCode());
        stopGroup(m_server.get());
    }
}

Session::~Session()
{
    stopProgram();
    stopGroup(m_windowManager.get());
    stopGroup(m_server.get());
}

bool Session::ok() const
{
    return m_server && m_server->state() == QProcess::Running && !m_display.isEmpty();
}

// openbox, ready once it has named itself on the root window, which takes it a fifth of a
// second. Now and then, on a loaded machine, it stalls before that; another one then
// starts in its place.
bool Session::startWindowManager()
{
    for (int attempt = 0; attempt < kWindowManagerAttempts; ++attempt) {
        if (m_windowManager)
            stopGroup(m_windowManager.get());
        m_windowManager = std::make_unique<QProcess>();
        QProcessEnvironment env = toolEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_runtimeDir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
        m_windowManager->setProcessEnvironment(env);
        m_windowManager->setStandardOutputFile(QProcess::nullDevice());
        m_windowManager->setStandardErrorFile(QProcess::nullDevice());
        m_windowManager->setChildProcessModifier(detachChild);
        m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_windowManager->waitForStarted(kStartMs))
            return false;
        const bool named = waitUntil(
            [&] {
                QByteArray check;
                return m_windowManager->state() == QProcess::Running
                    && runTool(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &check)
                    && check.contains("window id");
            },
            kWindowManagerMs);
        if (named)
            return true;
    }
    return false;
}

// Now and then a server that named its display turns a client away at once (seen with
// many sessions on the machine); a server that does not answer a first client gives way to
// a new one.
bool Session::startServer()
{
    for (int attempt = 0; attempt < kServerAttempts; ++attempt) {
        if (m_server)
            stopGroup(m_server.get());
        m_display.clear();
        if (startOneServer()
            && runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-len"), QStringLiteral("0")}))
            return true;
    }
    return false;
}

bool Session::startOneServer()
{
    m_server = std::make_unique<QProcess>();
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->setChildProcessModifier(detachChild);
    // -displayfd lets the server pick a free display itself and name it on stdout
    // once it listens, so parallel sessions never race for a number. -noreset keeps
    // the server from resetting each time its last client leaves (a tool such as
    // xprop or xdotool): a client that connects during a reset is turned away.
    m_server->start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(m_options.screen.width()).arg(m_options.screen.height()),
            QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset")});
    if (!m_server->waitForStarted(kStartMs))
        return false;
    QDeadlineTimer deadline(kStartMs);
    QByteArray number;
    while (!number.contains('\n') && !deadline.hasExpired()) {
        if (!m_server->waitForReadyRead(int(deadline.remainingTime())))
            break;
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        stopGroup(m_server.get());
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

QProcessEnvironment Session::toolEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Without a UTF-8 locale Qt stores a Japanese title in WM_NAME as raw bytes
    // typed STRING, which xdotool's name search then fails to match.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

bool Session::runTool(const QString& program, const QStringList& args, QByteArray* output)
{
    if (!ok())
        return false;
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, args);
    if (!tool.waitForFinished(kToolMs)) {
        tool.kill();
        tool.waitForFinished(kStopMs);
        return false;
    }
    if (output)
        *output = tool.readAllStandardOutput();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool Session::start(const QString& executable, const QStringList& args)
{
    if (!ok())
        return false;
    stopProgram();
    m_window.clear();

    QProcessEnvironment env = toolEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
    // Pixels are checked at layout coordinates: no scaling from the environment.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME"})
        env.remove(QString::fromLatin1(name));

    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(env);
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->setChildProcessModifier(detachChild);
    m_program->start(executable, args);
    if (m_program->waitForStarted(kStartMs))
        return true;
    m_program.reset();
    return false;
}

void Session::stopProgram()
{
    stopGroup(m_program.get());
}

bool Session::waitForWindow(const QString& title, int timeoutMs)
{
    const QStringList search{
        QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), literalPattern(title)};
    QDeadlineTimer deadline(timeoutMs);
    while (running()) {
        QByteArray found;
        runTool(QStringLiteral("xdotool"), search, &found);
        for (const QByteArray& id : found.split('\n')) {
            if (id.trimmed().isEmpty())
                continue;
            QByteArray name;
            runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id)}, &name);
            if (QString::fromUtf8(name).chopped(name.endsWith('\n') ? 1 : 0) == title) {
                m_window = QString::fromLatin1(id.trimmed());
                return true;
            }
        }
        if (deadline.hasExpired())
            return false;
        // Doubles as the polling interval and returns early when the program ends.
        m_program->waitForFinished(kPollMs);
    }
    return false;
}

// xwininfo, not xdotool: under a reparenting window manager xdotool adds the window's
// offset in the manager's frame to its place a second time.
QRect Session::clientGeometry()
{
    if (m_window.isEmpty())
        return {};
    QByteArray info;
    if (!runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m_window}, &info))
        return {};
    return QRect(infoValue(info, "Absolute upper-left X:"), infoValue(info, "Absolute upper-left Y:"),
        infoValue(info, "Width:"), infoValue(info, "Height:"));
}

bool Session::hasWindow(const QString& title, int timeoutMs)
{
    const QStringList search{
        QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), literalPattern(title)};
    return waitUntil(
        [&] {
            QByteArray found;
            return runTool(QStringLiteral("xdotool"), search, &found) && !found.trimmed().isEmpty();
        },
        timeoutMs);
}

QString Session::property(const QString& name)
{
    QByteArray output;
    if (m_window.isEmpty() || !runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), m_window, name}, &output))
        return {};
    const QString text = QString::fromUtf8(output).trimmed();
    return text.contains(QStringLiteral(" = ")) ? text : QString();
}

void Session::requestSize(QSize size)
{
    if (m_window.isEmpty())
        return;
    runTool(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), m_window, QString::number(size.width()), QString::number(size.height())});
}

void Session::requestMove(QPoint topLeft)
{
    if (m_window.isEmpty())
        return;
    runTool(QStringLiteral("xdotool"),
        {QStringLiteral("windowmove"), m_window, QString::number(topLeft.x()), QString::number(topLeft.y())});
}

int Session::desktopCount()
{
    QByteArray count;
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("get_num_desktops")}, &count))
        return 0;
    return count.trimmed().toInt();
}

// The round trip is a change of the number of desktops: the manager answers it on the
// root window, after all it sent for the requests before. The count steps down and up by
// one in turn, so that it stays near the manager's own.
bool Session::waitForWindowManager(int timeoutMs)
{
    if (!m_windowManager)
        return ok();
    const int count = desktopCount();
    if (count < 1)
        return false;
    const int next = count % 2 == 1 && count > 1 ? count - 1 : count + 1;
    runTool(QStringLiteral("xdotool"), {QStringLiteral("set_num_desktops"), QString::number(next)});
    return waitUntil([&] { return desktopCount() == next; }, timeoutMs);
}

QImage Session::clipboardImage()
{
    QByteArray png;
    if (!runTool(QStringLiteral("xclip"),
            {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                QStringLiteral("image/png"), QStringLiteral("-o")},
            &png))
        return {};
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QString Session::clipboardText()
{
    QByteArray text;
    if (!runTool(QStringLiteral("xclip"),
            {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")}, &text))
        return {};
    return QString::fromUtf8(text);
}

void Session::pointer(int x, int y, const QStringList& action)
{
    if (m_window.isEmpty())
        return;
    runTool(QStringLiteral("xdotool"),
        QStringList{
            QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(x), QString::number(y)}
            + action);
}

void Session::click(int x, int y, int button)
{
    pointer(x, y, {QStringLiteral("click"), QString::number(button)});
}

void Session::press(int x, int y, int button)
{
    pointer(x, y, {QStringLiteral("mousedown"), QString::number(button)});
}

void Session::moveTo(int x, int y)
{
    pointer(x, y, {});
}

void Session::release(int x, int y, int button)
{
    pointer(x, y, {QStringLiteral("mouseup"), QString::number(button)});
}

// Without a window manager nothing gives a window the keyboard focus, and the
// server's default focus follows the pointer; so every key action focuses the
// window first, in the same xdotool run to keep the order.
void Session::key(const QString& keysym)
{
    if (m_window.isEmpty())
        return;
    runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), m_window, QStringLiteral("key"), keysym});
}

void Session::keys(const QStringList& keysyms, int delayMs)
{
    if (m_window.isEmpty())
        return;
    runTool(QStringLiteral("xdotool"),
        QStringList{QStringLiteral("windowfocus"), m_window, QStringLiteral("key"), QStringLiteral("--delay"),
            QString::number(delayMs)}
            + keysyms);
}

void Session::type(const QString& text)
{
    if (m_window.isEmpty())
        return;
    runTool(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), m_window, QStringLiteral("type"), QStringLiteral("--"), text});
}

// The root window cut to the client area shows what is on the screen, popups and
// dialogs over the window included. PNG carries the 24-bit pixels unchanged.
QImage Session::screenshot()
{
    const QRect area = clientGeometry();
    if (area.isEmpty())
        return {};
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    QByteArray png;
    if (!runTool(QStringLiteral("import"),
            {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                crop, QStringLiteral("+repage"), QStringLiteral("png:-")},
            &png))
        return {};
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QRgb Session::pixel(int x, int y)
{
    const QImage image = screenshot();
    if (!image.valid(x, y))
        return 0;
    return image.pixel(x, y);
}

bool Session::waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

bool Session::waitForExit(int timeoutMs, int* exitCode)
{
    if (!m_program)
        return false;
    if (m_program->state() != QProcess::NotRunning && !m_program->waitForFinished(timeoutMs))
        return false;
    if (exitCode)
        *exitCode = m_program->exitStatus() == QProcess::CrashExit ? -1 : m_program->exitCode();
    return true;
}

bool Session::running() const
{
    return m_program && m_program->state() != QProcess::NotRunning;
}

long Session::peakResidentKiB() const
{
    if (!running())
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_program->processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void Session::suspendProgram()
{
    if (running())
        ::kill(static_cast<pid_t>(m_program->processId()), SIGSTOP);
}

void Session::resumeProgram()
{
    if (running())
        ::kill(static_cast<pid_t>(m_program->processId()), SIGCONT);
}

} // namespace smoke

/*
 * Drives the test window through a smoke session with real pointer and key events and judges each
 * effect by the pixels the screen then shows. Fixture tests start only once the window has
 * painted, so a colour seen later comes from their own input. Since input calls return before the
 * program handles them, a test polls for the colour it expects. The last tests hold their sessions
 * themselves, to check what is left after one ends or a start fails.
 */
#include "smoke.h"
#include "testwindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace testwindow;

const QString kExe = QStringLiteral(TESTWINDOW_EXE);

class SmokeSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // painted window.
        ASSERT_TRUE(session.ok()) << "Xvfb did not start";
        ASSERT_TRUE(session.start(kExe));
        ASSERT_TRUE(session.waitForWindow(QString::fromUtf8(kTitle)));
        ASSERT_TRUE(showsColour(kTarget.center(), kGreen)) << "the window never painted";
    }

    bool showsColour(QPoint at, const QColor& colour)
    {
        // Each poll takes a fresh screenshot. A missing window reads as 0, which never equals an
        // opaque colour.
        return session.waitUntil([&] { return session.pixel(at.x(), at.y()) == colour.rgb(); });
    }

    smoke::Session session;
};

struct Probe {
    const char* name;
    QPoint at;
    QColor colour;
};

TEST_F(SmokeSession, ScreenshotHasTheClientSizeAndExactColours)
{
    EXPECT_EQ(session.clientGeometry().size(), QSize(kWidth, kHeight));
    const QImage shot = session.screenshot();
    ASSERT_EQ(shot.size(), QSize(kWidth, kHeight));
    const Probe probes[] = {
        {"top-left corner", {0, 0}, kRed},
        {"last red column", {kWidth / 2 - 1, kHeight - 1}, kRed},
        {"first blue column", {kWidth / 2, 0}, kBlue},
        {"bottom-right corner", {kWidth - 1, kHeight - 1}, kBlue},
        {"target corner", kTarget.topLeft(), kGreen},
        {"just above the target", kTarget.topLeft() - QPoint(0, 1), kRed},
        {"just right of the target", {kTarget.right() + 1, kTarget.top()}, kRed},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(QColor(shot.pixel(probe.at)), probe.colour) << probe.name;
    EXPECT_EQ(session.pixel(kWidth, 0), 0u) << "outside the client area";
}

TEST_F(SmokeSession, ClickReachesTheClientPoint)
{
    session.click(kTarget.right() + 2, kTarget.center().y());
    // The target's first pixel here and its last, (59, 79), below: input shifted by one pixel in
    // any direction would miss one of them.
    session.click(kTarget.left(), kTarget.top());
    EXPECT_TRUE(showsColour(kTarget.center(), kYellow));
    session.click(kTarget.right(), kTarget.bottom(), 3);
    EXPECT_TRUE(showsColour(kTarget.center(), kCyan));
}

TEST_F(SmokeSession, DragLeavesAMarkWhereItEnds)
{
    const QPoint end(180, 60);
    session.press(140, 20);
    // The window marks a release only after a move with a button held.
    session.moveTo(160, 40);
    session.release(end.x(), end.y());
    EXPECT_TRUE(showsColour(end, kBlack));
    // The mark is 5 pixels wide, x from 178 to 182, so 183 is blue again.
    EXPECT_EQ(QColor(session.pixel(end.x() + 3, end.y())), kBlue);
}

TEST_F(SmokeSession, KeysAndTypingReachTheWindow)
{
    session.key(QStringLiteral("space"));
    EXPECT_TRUE(showsColour(kRightHalf.center(), kWhite));
    session.type(QStringLiteral("ok"));
    EXPECT_TRUE(showsColour(kTypedStrip.center(), kWhite));
}

TEST_F(SmokeSession, ProgramClosedByKeyExitsWithItsStatus)
{
    session.key(QStringLiteral("Escape"));
    // A value waitForExit() never reports, as a signal gives -1.
    int code = -2;
    ASSERT_TRUE(session.waitForExit(10000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(session.running());
}

TEST_F(SmokeSession, WaitingForAnotherTitleTimesOut)
{
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("スモーク試験窓 (1+1"), 300));
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("スモーク試験窓 .1+1."), 300));
    // Tells a time-out from a program that ended, since waitForWindow() returns false for both.
    EXPECT_TRUE(session.running());
}

// Waits, without polling, until the process has ended (a zombie counts as ended).
bool processEnds(pid_t pid, int timeoutMs)
{
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd exited{fd, POLLIN, 0};
    const bool ended = ::poll(&exited, 1, timeoutMs) == 1;
    ::close(fd);
    return ended;
}

TEST(SmokeSessionEnd, DestructorEndsTheProgramItsGroupAndTheServer)
{
    QTemporaryDir dir;
    const QString idFile = dir.filePath(QStringLiteral("ids"));
    qint64 serverPid = 0;
    {
        smoke::Session session;
        serverPid = session.serverProcessId();
        ASSERT_TRUE(session.start(kExe, {idFile, QStringLiteral("--with-child")}));
        // The program writes its id file before it shows the window, so the file is complete from
        // here on.
        ASSERT_TRUE(session.waitForWindow(QString::fromUtf8(kTitle)));
    }
    QFile file(idFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readLine().trimmed().toInt();
    const QByteArray display = file.readLine().trimmed();
    const pid_t childPid = file.readLine().trimmed().toInt();
    ASSERT_GT(pid, 0);
    ASSERT_GT(childPid, 0);
    ASSERT_TRUE(display.startsWith(':'));
    EXPECT_TRUE(processEnds(pid, 5000));
    EXPECT_TRUE(processEnds(childPid, 5000)) << "a process the program started outlived the session";
    // The server itself, not its display: a parallel test's server may take the
    // number as soon as it is free.
    ASSERT_GT(serverPid, 0);
    EXPECT_TRUE(processEnds(pid_t(serverPid), 5000))
        << "the X server of " << display.constData() << " outlived the session";
}

TEST(SmokeSessionEnd, StartFailsForAMissingProgram)
{
    smoke::Session session;
    // Rules out a failed server as the reason why start() returns false.
    ASSERT_TRUE(session.ok());
    EXPECT_FALSE(session.start(QStringLiteral("/nonexistent/program")));
    EXPECT_FALSE(session.running());
    EXPECT_FALSE(session.waitForWindow(QString::fromUtf8(kTitle), 300));
}

} // namespace

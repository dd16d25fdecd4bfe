#include "smoke.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

// The real ratetri in a real X server: the start picture, the triangle, a point drag
// and a pan, all read from the screen.

namespace {

const QString Executable = QStringLiteral(PROGRAM_EXE);
const QString Title = QStringLiteral("変化の割合ver.Ronmel");

constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Black = 0x000000;
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;
constexpr QRgb Yellow = 0xFFFF00;

// The start view: x from -12 to 12 over 750 pixels, y from 9.136 down over 571, so
// 31.25 pixels to the unit with the origin at (375, 285.5).
constexpr double PixelsPerUnit = 31.25;
constexpr double StartYTop = 9.136;

QPoint startPixel(double x, double y)
{
    return QPoint(int(std::floor((x + 12) * PixelsPerUnit)), int(std::floor((StartYTop - y) * PixelsPerUnit)));
}

class RatetriSmoke : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << "Xvfb did not start";
        ASSERT_TRUE(session.start(Executable));
        ASSERT_TRUE(session.waitForWindow(Title));
        ASSERT_TRUE(shows(startPixel(0, 0), Red)) << "the plane never painted";
    }

    QRgb colourAt(QPoint p) { return session.pixel(p.x(), p.y()) & 0xFFFFFF; }
    bool shows(QPoint p, QRgb colour)
    {
        return session.waitUntil([&] { return colourAt(p) == colour; });
    }

    smoke::Session session;
};

TEST_F(RatetriSmoke, PlaneTriangleDragAndPan)
{
    ASSERT_EQ(session.clientGeometry().size(), QSize(750, 571));
    const QImage start = session.screenshot();
    EXPECT_EQ(start.pixel(startPixel(6.5, -6.5)) & 0xFFFFFF, White) << "inside a grid cell";
    EXPECT_EQ(start.pixel(startPixel(6.5, 0)) & 0xFFFFFF, Black) << "the x-axis";
    EXPECT_EQ(start.pixel(startPixel(0, -6.5)) & 0xFFFFFF, Black) << "the y-axis";
    EXPECT_EQ(start.pixel(startPixel(-2.5, 3.125)) & 0xFFFFFF, White) << "no parabola yet";

    // 変化の割合 (Check2) at (120, 2880) twips; it ticks グラフを描く too.
    session.click(30, 208);
    EXPECT_TRUE(shows(startPixel(-2.5, 3.125), Blue)) << "the parabola";
    EXPECT_TRUE(shows(startPixel(2, 2), Yellow)) << "the first point";
    EXPECT_EQ(colourAt(startPixel(4, 8)), Yellow) << "the second point";
    EXPECT_EQ(colourAt(startPixel(2.5, 2)), Red) << "the horizontal leg";
    EXPECT_EQ(colourAt(startPixel(4, 3.5)), Red) << "the vertical leg";

    // 補助線 (Check3) at (8, 240), 129 x 17 px, reacts at the far right of its rectangle,
    // well past its caption: the secant then runs on across the plane.
    ASSERT_EQ(colourAt(startPixel(0.5, -2.5)), White) << "no extension yet";
    session.click(8 + 127, 240 + 8);
    EXPECT_TRUE(shows(startPixel(0.5, -2.5), Red)) << "the secant's extension";

    // Drag the first point down the curve to x = 1, a step at a time.
    session.press(startPixel(2, 2).x(), startPixel(2, 2).y());
    for (double x = 1.75; x >= 1; x -= 0.25) {
        const QPoint to = startPixel(x, 0.5 * x * x);
        session.moveTo(to.x(), to.y());
        ASSERT_TRUE(shows(to, Yellow)) << "the point follows to x " << x;
    }
    session.release(startPixel(1, 0.5).x(), startPixel(1, 0.5).y());
    EXPECT_NE(colourAt(startPixel(2, 2)), Yellow) << "the point left its old place";
    EXPECT_EQ(colourAt(startPixel(4, 8)), Yellow) << "the other point stays";

    // Pan: press away from both points and drag the plane 100 pixels right and 50 up.
    const QPoint from = startPixel(-6, -6);
    session.press(from.x(), from.y());
    session.moveTo(from.x() + 50, from.y() - 20);
    session.moveTo(from.x() + 100, from.y() - 50);
    session.release(from.x() + 100, from.y() - 50);
    // The parabola hides the origin dot, so the y-axis below the curve shows the shift.
    const QPoint shift(100, -50);
    EXPECT_TRUE(shows(startPixel(0, -7.5) + shift, Black)) << "the y-axis moved with the plane";
    EXPECT_EQ(colourAt(startPixel(0, -7.5) + QPoint(0, -50)), White) << "its old column is empty";
    EXPECT_EQ(colourAt(startPixel(6.5, 0) + shift), Black) << "the x-axis moved too";
    EXPECT_EQ(colourAt(startPixel(1, 0.5) + shift), Yellow) << "the triangle moved with the plane";
    EXPECT_TRUE(session.running());
}

} // namespace

// With no window manager, another client can make the window as large as X allows. The
// window is held at its largest size (4096 x 4096 beside this 1920 x 1080 screen) and,
// brought back, shows the start view again; the program's peak resident memory stays
// under 512 MiB (at 32767 x 32767 Qt's buffer for the window alone would take 4 GiB).
TEST_F(RatetriSmoke, AWindowMadeHugeByAnotherClientStaysBounded)
{
    session.requestSize(QSize(32767, 32767));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(4096, 4096); }));

    session.requestSize(QSize(750, 571));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(750, 571); }));
    EXPECT_TRUE(shows(startPixel(6.5, 0), Black)) << "the x-axis";
    EXPECT_TRUE(shows(startPixel(0, 0), Red)) << "the origin";
    const long peak = session.peakResidentKiB();
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 512 * 1024);
}

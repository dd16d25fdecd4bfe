#include "smoke.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

const QString Executable = QStringLiteral(PROGRAM_EXE);
constexpr int PlaneWidth = 640;
constexpr int PlaneHeight = 400;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb LightMagenta = 0xFF00FF;

double curveY(double x)
{
    return 380 - ((x - 300) / 15) * ((x - 300) / 15);
}

// Where the normal view's world points show in the window: the plane fills the window at
// its zoom, or in projector mode is centred at the largest factor that fits, and the
// window (-5, -50)-(639, 399) spans its pixels.
class View {
public:
    explicit View(QSize client)
        : m_zoom(std::min(double(client.width()) / PlaneWidth, double(client.height()) / PlaneHeight))
        , m_origin(int(client.width() - std::lround(PlaneWidth * m_zoom)) / 2,
              int(client.height() - std::lround(PlaneHeight * m_zoom)) / 2)
    {}

    QPoint planePixel(double x, double y) const
    {
        return {
            int(std::lround((x + 5) * (PlaneWidth - 1) / 644)), int(std::lround((y + 50) * (PlaneHeight - 1) / 449))};
    }

    // The colour at the middle of a plane pixel in a screenshot.
    QRgb at(const QImage& shot, QPoint plane) const
    {
        const QPointF middle = (QPointF(plane) + QPointF(0.5, 0.5)) * m_zoom;
        const QPoint p = m_origin + QPoint(int(std::floor(middle.x())), int(std::floor(middle.y())));
        if (!shot.rect().contains(p))
            return 0xFF000000;
        return shot.pixel(p) & 0xFFFFFF;
    }

    // Whether the colour shows within `reach` plane pixels of a point.
    bool near(const QImage& shot, QPoint plane, int reach, QRgb colour) const
    {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (at(shot, plane + QPoint(dx, dy)) == colour)
                    return true;
            }
        }
        return false;
    }

    // Text cells with any lit pixel in row 0, from column `from` to `to`.
    bool inkInRow0(const QImage& shot, int from, int to) const
    {
        for (int y = 0; y < 16; ++y) {
            for (int x = from * 8; x < to * 8; ++x) {
                if (at(shot, {x, y}) != 0)
                    return true;
            }
        }
        return false;
    }

    // The menu's first line, "倍率の選択をして下さい。" in row 5 from column 28.
    bool menuShown(const QImage& shot) const
    {
        for (int y = 5 * 16; y < 6 * 16; ++y) {
            for (int x = 28 * 8; x < 52 * 8; ++x) {
                if (at(shot, {x, y}) != 0)
                    return true;
            }
        }
        return false;
    }

    double zoom() const { return m_zoom; }
    // Where the plane is shown in the window.
    QRect shown() const
    {
        return QRect(m_origin, QSize(int(std::lround(PlaneWidth * m_zoom)), int(std::lround(PlaneHeight * m_zoom))));
    }

private:
    double m_zoom;
    QPoint m_origin;
};

TEST(ParastepSmoke, NormalViewBuildsTheCurveInSevenPassesAndQuits)
{
    smoke::Session session;
    ASSERT_TRUE(session.ok()) << "Xvfb did not start";
    ASSERT_TRUE(session.start(Executable));
    ASSERT_TRUE(session.waitForWindow(QStringLiteral("放物線のグラフ")));
    const View view(session.clientGeometry().size());
    EXPECT_EQ(view.zoom(), 2);

    ASSERT_TRUE(session.waitUntil([&] { return view.menuShown(session.screenshot()); })) << "the menu never painted";

    session.key(QStringLiteral("2"));
    // The first message (42 cells) and the axes.
    ASSERT_TRUE(session.waitUntil([&] {
        const QImage shot = session.screenshot();
        return view.inkInRow0(shot, 38, 42) && view.at(shot, view.planePixel(300, 200)) == White;
    })) << "the normal view never appeared";

    // Any key starts a pass: a presenter's remote sends Page Down or an arrow.
    const QStringList passKeys{"Next", "Down", "space", "Right", "F5", "Tab", "Home"};
    for (int pass = 1; pass <= 7; ++pass) {
        SCOPED_TRACE(pass);
        const double spacing = 600 / std::pow(2.0, pass);
        const QPoint newDisc = view.planePixel(spacing, curveY(spacing));
        session.key(passKeys[pass - 1]);
        ASSERT_TRUE(session.waitUntil([&] { return view.near(session.screenshot(), newDisc, 4, LightMagenta); }))
            << "pass " << pass << " drew no disc";

        const QImage shot = session.screenshot();
        for (double x = 0; x <= 600; x += spacing) {
            const QPoint centre = view.planePixel(x, curveY(x));
            EXPECT_TRUE(view.near(shot, centre, 4, LightMagenta)) << "disc at x = " << x;
            if (x + spacing > 600)
                break;
            const QPoint middle = view.planePixel(x + spacing / 2, (curveY(x) + curveY(x + spacing)) / 2);
            EXPECT_TRUE(view.near(shot, middle, 1, White)) << "segment after x = " << x;
        }
        // The first segment runs from (-spacing, -20) to (0, -20), shown left of x = 0.
        EXPECT_EQ(view.at(shot, view.planePixel(-3, -20)), White);
    }

    session.key(QStringLiteral("End"));
    // The closing prompt is 38 cells long, the erased message was 42.
    ASSERT_TRUE(session.waitUntil([&] {
        const QImage shot = session.screenshot();
        return view.inkInRow0(shot, 0, 38) && !view.inkInRow0(shot, 38, 42);
    })) << "the closing prompt never appeared";

    // The prompt takes a key once it has been on screen for a moment: "1" until then
    // answers nothing.
    int exitCode = -1;
    ASSERT_TRUE(session.waitUntil([&] {
        session.key(QStringLiteral("1"));
        return session.waitForExit(250, &exitCode);
    }));
    EXPECT_EQ(exitCode, 0);
}

// A burst of keys at the first pass prompt, a presenter's remote pressed again and again
// and nine quick presses of "1", starts one pass: the other keys come before the next
// prompt appears and answer nothing, so the program neither runs through its passes
// unseen nor ends at a closing prompt nobody saw.
TEST(ParastepSmoke, KeysPressedDuringAPassAnswerNoPrompt)
{
    smoke::Session session;
    ASSERT_TRUE(session.ok()) << "Xvfb did not start";
    ASSERT_TRUE(session.start(Executable));
    ASSERT_TRUE(session.waitForWindow(QStringLiteral("放物線のグラフ")));
    const View view(session.clientGeometry().size());
    ASSERT_TRUE(session.waitUntil([&] { return view.menuShown(session.screenshot()); })) << "the menu never painted";
    session.key(QStringLiteral("2"));
    ASSERT_TRUE(session.waitUntil([&] { return view.inkInRow0(session.screenshot(), 38, 42); }))
        << "the pass prompt never appeared";

    // The program is held while the keys go out, so all of them wait for it when the
    // first starts the pass, as they would for a slow machine, however loaded this one is.
    session.suspendProgram();
    session.keys(QStringList{"Next", "Down", "Next", "Right"} + QStringList(9, QStringLiteral("1")));
    session.resumeProgram();
    const QPoint firstPassDisc = view.planePixel(300, curveY(300));
    ASSERT_TRUE(session.waitUntil([&] { return view.near(session.screenshot(), firstPassDisc, 4, LightMagenta); }))
        << "the first pass drew no disc";
    EXPECT_FALSE(session.waitForExit(1000)) << "the keys of the first pass answered the closing prompt";
    const QImage shot = session.screenshot();
    EXPECT_TRUE(view.inkInRow0(shot, 38, 42)) << "the pass prompt is not shown";
    EXPECT_FALSE(view.near(shot, view.planePixel(150, curveY(150)), 4, LightMagenta)) << "a second pass ran";

    session.key(QStringLiteral("Next"));
    EXPECT_TRUE(session.waitUntil([&] {
        return view.near(session.screenshot(), view.planePixel(150, curveY(150)), 4, LightMagenta);
    })) << "the next key did not start the second pass";
}

class MashedKeys : public testing::TestWithParam<int> {};

// Nine quick presses of "1" at the pass prompt, as a pupil mashes the key: they draw
// passes, and the presses that reach the closing prompt while it is new do not end the
// program; a "1" once the prompt has been seen does.
TEST_P(MashedKeys, NeverEndTheProgramUnseen)
{
    smoke::Session session;
    ASSERT_TRUE(session.ok()) << "Xvfb did not start";
    ASSERT_TRUE(session.start(Executable));
    ASSERT_TRUE(session.waitForWindow(QStringLiteral("放物線のグラフ")));
    const View view(session.clientGeometry().size());
    ASSERT_TRUE(session.waitUntil([&] { return view.menuShown(session.screenshot()); })) << "the menu never painted";
    session.key(QStringLiteral("2"));
    ASSERT_TRUE(session.waitUntil([&] { return view.inkInRow0(session.screenshot(), 38, 42); }))
        << "the pass prompt never appeared";

    session.keys(QStringList(9, QStringLiteral("1")), GetParam());
    EXPECT_FALSE(session.waitForExit(1500)) << "the program ended at a closing prompt nobody saw";
    ASSERT_TRUE(session.running());

    // The closing prompt is 38 cells long, the erased pass message was 42. Presses
    // dropped during a pass leave passes to draw.
    const auto closingShown = [&] {
        const QImage shot = session.screenshot();
        return view.inkInRow0(shot, 0, 38) && !view.inkInRow0(shot, 38, 42);
    };
    for (int pass = 0; pass < 7 && !closingShown(); ++pass) {
        session.key(QStringLiteral("Next"));
        session.waitUntil(closingShown, 500);
    }
    ASSERT_TRUE(closingShown()) << "the closing prompt never appeared";
    EXPECT_TRUE(view.near(session.screenshot(), view.planePixel(600 / 128.0, curveY(600 / 128.0)), 4, LightMagenta))
        << "the last pass is not drawn";
    int exitCode = -1;
    EXPECT_TRUE(session.waitUntil([&] {
        session.key(QStringLiteral("1"));
        return session.waitForExit(250, &exitCode);
    })) << "a 1 at the closing prompt did not end the program";
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Apart, MashedKeys, testing::Values(2, 50, 125, 250),
    [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });

// With no window manager, another client can make the window as large as X allows. The
// window goes back to its own size and shows the normal view again; the program's peak
// resident memory stays under 512 MiB (at 32767 x 32767 Qt's buffer for the window alone
// would take 4 GiB).
TEST(ParastepSmoke, AWindowMadeHugeByAnotherClientStaysBounded)
{
    smoke::Session session;
    ASSERT_TRUE(session.ok()) << "Xvfb did not start";
    ASSERT_TRUE(session.start(Executable));
    ASSERT_TRUE(session.waitForWindow(QStringLiteral("放物線のグラフ")));
    const QSize normal = session.clientGeometry().size();
    const View view(normal);
    ASSERT_TRUE(session.waitUntil([&] { return view.menuShown(session.screenshot()); })) << "the menu never painted";
    session.key(QStringLiteral("2"));
    ASSERT_TRUE(session.waitUntil([&] { return view.at(session.screenshot(), view.planePixel(300, 200)) == White; }))
        << "the normal view never appeared";

    session.requestSize(QSize(32767, 32767));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == normal; }))
        << "the window kept the size it was given";
    EXPECT_TRUE(session.waitUntil([&] {
        const QImage shot = session.screenshot();
        return view.at(shot, view.planePixel(300, 200)) == White && view.at(shot, view.planePixel(100, 380)) == White;
    })) << "the axes are not shown again";
    const long peak = session.peakResidentKiB();
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 512 * 1024);
    EXPECT_TRUE(session.running());
}

// At a classroom's 1024 x 768 under a window manager: Ctrl and + grows the window in steps
// of 25 % while it fits (150 %), F11 fills the screen with the plane at 160 % between
// black bands, and Esc brings the window back.
TEST(ParastepSmoke, ZoomsWithCtrlPlusAndFillsTheScreenWithF11)
{
    smoke::Session session(smoke::SessionOptions{{1024, 768}, true});
    ASSERT_TRUE(session.ok()) << "Xvfb or openbox did not start";
    ASSERT_TRUE(session.start(Executable));
    ASSERT_TRUE(session.waitForWindow(QStringLiteral("放物線のグラフ")));
    ASSERT_EQ(session.clientGeometry().size(), QSize(640, 400));

    for (const QSize size : {QSize(800, 500), QSize(960, 600)}) {
        session.key(QStringLiteral("ctrl+plus"));
        EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == size; }))
            << "the window is not " << size.width() << " x " << size.height();
    }
    session.key(QStringLiteral("ctrl+plus"));
    EXPECT_FALSE(session.waitUntil([&] { return session.clientGeometry().size() != QSize(960, 600); }, 1000))
        << "the window grew past the screen";
    const View zoomed(session.clientGeometry().size());
    ASSERT_TRUE(session.waitUntil([&] { return zoomed.menuShown(session.screenshot()); }))
        << "the menu is not shown at 150 %";

    session.key(QStringLiteral("2"));
    ASSERT_TRUE(session.waitUntil([&] {
        return zoomed.at(session.screenshot(), zoomed.planePixel(300, 200)) == White;
    })) << "the normal view never appeared";

    const QRect window = session.clientGeometry();
    session.key(QStringLiteral("F11"));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry() == QRect(0, 0, 1024, 768); }))
        << "the window does not fill the screen";
    const View projected(QSize(1024, 768));
    EXPECT_EQ(projected.shown(), QRect(0, 64, 1024, 640));
    ASSERT_TRUE(session.waitUntil([&] {
        const QImage shot = session.screenshot();
        return projected.at(shot, projected.planePixel(300, 200)) == White
            && projected.at(shot, projected.planePixel(100, 380)) == White;
    })) << "the axes are not shown at 160 %";
    const QImage shot = session.screenshot();
    int margin = 0;
    for (int y : {0, 63, 704, 767}) {
        for (int x = 0; x < 1024; ++x)
            margin += (shot.pixel(x, y) & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(margin, 0) << "the margin is not black";

    session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry() == window; }))
        << "Esc did not bring the window back to its place";
    // Esc left projector mode and answered no prompt: the first pass waits for its key.
    EXPECT_TRUE(zoomed.inkInRow0(session.screenshot(), 38, 42));
    EXPECT_FALSE(zoomed.near(session.screenshot(), zoomed.planePixel(300, curveY(300)), 4, LightMagenta));
}

} // namespace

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

// Where the normal view's world points show in the window: the plane is centred at the
// largest whole zoom that fits, and the window (-5, -50)-(639, 399) spans its pixels.
class View {
public:
    explicit View(QSize client)
        : m_zoom(std::max(1, std::min(client.width() / PlaneWidth, client.height() / PlaneHeight)))
        , m_origin((client.width() - PlaneWidth * m_zoom) / 2, (client.height() - PlaneHeight * m_zoom) / 2)
    {}

    QPoint planePixel(double x, double y) const
    {
        return {
            int(std::lround((x + 5) * (PlaneWidth - 1) / 644)), int(std::lround((y + 50) * (PlaneHeight - 1) / 449))};
    }

    // The colour of a plane pixel in a screenshot.
    QRgb at(const QImage& shot, QPoint plane) const
    {
        const QPoint p = m_origin + plane * m_zoom + QPoint(m_zoom / 2, m_zoom / 2);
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

    int zoom() const { return m_zoom; }

private:
    int m_zoom;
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

    session.key(QStringLiteral("1"));
    int exitCode = -1;
    ASSERT_TRUE(session.waitForExit(10000, &exitCode));
    EXPECT_EQ(exitCode, 0);
}

// Nine quick presses of "1" at the first pass prompt start one pass: the other eight
// come before the next prompt appears and answer nothing, so the program neither runs
// through its passes unseen nor ends at a closing prompt nobody saw.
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

    // The program is held while the keys go out, so all nine wait for it when the first
    // starts the pass, as they would for a slow machine, however loaded this one is.
    session.suspendProgram();
    session.keys(QStringList(9, QStringLiteral("1")));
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

} // namespace

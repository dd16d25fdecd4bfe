// The real funcboard in a real X server: the initial screen at places the layout
// fixes, the table and graph boxes growing the window, and 終了 ending the program; the
// window's size, which follows from the layout, the zoom and the panels shown, whatever
// the zoom keys, the window manager or another client do.

#include "pixels.h"
#include "smoke.h"

#include <QColor>

#include <string>

#include <gtest/gtest.h>

namespace {

const QString Title = QStringLiteral("４.関数  (by Tovaki)");

// kokuban's top-left corner in the window's client area.
constexpr int BoardLeft = 16;
constexpr int BoardTop = 64;

QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

struct Probe {
    const char* what;
    int x;
    int y;
    QRgb colour;
};

} // namespace

TEST(FuncboardSmoke, StartsInTheInitialScreenAndShowsItsPanels)
{
    smoke::Session session;
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE(session.start(QStringLiteral(PROGRAM_EXE)));
    ASSERT_TRUE(session.waitForWindow(Title));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(631, 560); }));

    const Probe initial[] = {
        {"window background", 5, 5, rgb(192, 255, 192)},
        {"board", BoardLeft + 10, BoardTop + 250, rgb(0, 128, 0)},
        {"palette tray", BoardLeft + 100, BoardTop + 30, rgb(0, 64, 0)},
        {"square outline", BoardLeft + 320, BoardTop + 85, rgb(255, 255, 0)},
        {"triangle's upright side", BoardLeft + 570, BoardTop + 60, rgb(255, 255, 0)},
        {"envelope side AB", BoardLeft + 300, BoardTop + 240, rgb(255, 255, 255)},
        {"envelope side CD", BoardLeft + 500, BoardTop + 240, rgb(255, 255, 255)},
        {"base line", BoardLeft + 100, BoardTop + 300, rgb(255, 255, 255)},
        {"red dot at B", BoardLeft + 301, BoardTop + 300, rgb(255, 0, 0)},
        {"inside the envelope", BoardLeft + 400, BoardTop + 240, rgb(0, 128, 0)},
    };
    // The first paint may come a little after the window maps.
    EXPECT_TRUE(session.waitUntil([&] {
        const QImage shot = session.screenshot();
        return !shot.isNull() && shot.pixel(BoardLeft + 301, BoardTop + 300) == rgb(255, 0, 0);
    }));
    const QImage shot = session.screenshot();
    ASSERT_FALSE(shot.isNull());
    for (const Probe& probe : initial) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(QColor(shot.pixel(probe.x, probe.y)), QColor(probe.colour));
    }

    // グラフ (Check2) at (520, 512), 89 px wide: the window widens to show the graph.
    session.click(530, 525);
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1031, 560); }));
    // The graph panel from x 632: its background and green grid lines.
    EXPECT_TRUE(session.waitUntil([&] { return session.pixel(632 + 50, 16 + 100) == rgb(255, 255, 192); }));
    EXPECT_EQ(QColor(session.pixel(632 + 35, 16 + 310)), QColor(rgb(0, 128, 0)));
    EXPECT_EQ(QColor(session.pixel(632 + 200, 16 + 480)), QColor(rgb(0, 128, 0)));

    // The cover box (648, 544) is cut by the bottom edge; its visible part still works.
    const QPoint envelopeSide(BoardLeft + 300, BoardTop + 240);
    session.click(648 + 40, 544 + 8);
    EXPECT_TRUE(
        session.waitUntil([&] { return session.pixel(envelopeSide.x(), envelopeSide.y()) == rgb(192, 255, 192); }));
    session.click(648 + 40, 544 + 8);
    EXPECT_TRUE(
        session.waitUntil([&] { return session.pixel(envelopeSide.x(), envelopeSide.y()) == rgb(255, 255, 255); }));

    // 表 (Check3) at (520, 480), 49 px wide: the window heightens to show the table.
    session.click(530, 493);
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1031, 693); }));
    // The box reacts at the far right of its rectangle, well past its caption: off and on.
    session.click(520 + 47, 480 + 13);
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1031, 560); }));
    session.click(520 + 47, 480 + 24);
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1031, 693); }));
    EXPECT_TRUE(session.waitUntil([&] { return session.pixel(8 + 300, 560 + 30) == rgb(255, 255, 192); }));
    // The table's zero column in palette colour 9 (blue) somewhere in its box at (60, 25).
    const QImage table = session.screenshot().copy(8 + 60, 560 + 25, 20, 25);
    EXPECT_GT(test_support::countColour(table, rgb(0, 0, 255)), 0);

    // A square dragged from the palette onto band 0 stands grey inside the envelope.
    const auto board = [&](int x, int y) { return session.pixel(BoardLeft + x, BoardTop + y); };
    session.press(BoardLeft + 320, BoardTop + 100);
    session.moveTo(BoardLeft + 320, BoardTop + 200);
    session.moveTo(BoardLeft + 320, BoardTop + 250);
    session.release(BoardLeft + 320, BoardTop + 250);
    EXPECT_TRUE(session.waitUntil([&] { return board(320, 280) == rgb(192, 192, 192); }));
    EXPECT_EQ(QColor(board(250, 280)), QColor(rgb(0, 128, 0)));

    // 出す (susumu) at (304, 488), 65 x 49 px. One step: the square runs from x 290, white
    // left of the opening and grey right of it.
    const QPoint susumu(304 + 32, 488 + 24);
    session.click(susumu.x(), susumu.y());
    EXPECT_TRUE(session.waitUntil([&] { return board(295, 280) == rgb(255, 255, 255); }));
    EXPECT_EQ(QColor(board(320, 280)), QColor(rgb(192, 192, 192)));

    // Three steps more: the square is wholly out, white from 260 to 300.
    for (int i = 0; i < 3; ++i)
        session.click(susumu.x(), susumu.y());
    EXPECT_TRUE(session.waitUntil([&] { return board(320, 280) == rgb(0, 128, 0); }));
    EXPECT_EQ(QColor(board(265, 280)), QColor(rgb(255, 255, 255)));
    EXPECT_EQ(QColor(board(295, 280)), QColor(rgb(255, 255, 255)));

    // 終了 ends the program at once, with status 0.
    session.click(536 + 40, 16 + 16);
    int status = -1;
    EXPECT_TRUE(session.waitForExit(10000, &status));
    EXPECT_EQ(status, 0);
}

// With no window manager, another client can make the window as large as X allows. The
// program takes back the size its boxes give it, its peak resident memory stays under
// 512 MiB (at 32767 x 32767 Qt's buffer for the window alone would take 4 GiB), and it
// shows its board and still steps.
TEST(FuncboardSmoke, AWindowMadeHugeByAnotherClientStaysBoundedAndAnswers)
{
    smoke::Session session;
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE(session.start(QStringLiteral(PROGRAM_EXE)));
    ASSERT_TRUE(session.waitForWindow(Title));
    const QSize start(631, 560);
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == start; }));
    const auto board = [&](int x, int y) { return session.pixel(BoardLeft + x, BoardTop + y); };
    ASSERT_TRUE(session.waitUntil([&] { return board(301, 300) == rgb(255, 0, 0); }));

    session.requestSize(QSize(32767, 32767));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == start; }));
    EXPECT_TRUE(session.waitUntil([&] { return board(301, 300) == rgb(255, 0, 0); }));
    // 出す: P and its red dot move 10 px to the left.
    session.click(304 + 32, 488 + 24);
    EXPECT_TRUE(session.waitUntil([&] { return board(291, 300) == rgb(255, 0, 0); }));
    const long peak = session.peakResidentKiB();
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 512 * 1024);
}

// In projector mode on a 1920 x 1080 screen the content's zoom falls between device
// pixels. No row of device pixels across the picture is left unpainted (black), before
// and after the graph is ticked and the picture fitted anew, and Ctrl+C copies what the
// screen shows.
TEST(FuncboardSmoke, ProjectorModeLeavesNoRowUnpainted)
{
    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
    ASSERT_TRUE(session.ok()) << session.failure().toStdString();
    ASSERT_TRUE(session.start(QStringLiteral(PROGRAM_EXE)));
    ASSERT_TRUE(session.waitForWindow(Title));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(631, 560); }));
    ASSERT_TRUE(session.waitUntil([&] { return session.pixel(BoardLeft + 301, BoardTop + 300) == rgb(255, 0, 0); }));
    const QSize screen = session.screenSize();
    session.key(QStringLiteral("F11"));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry() == QRect(QPoint(0, 0), screen); }));

    // The content of a client size fitted to the screen, centred.
    const auto content = [&](QSize client) {
        const double zoom
            = std::min(double(screen.width()) / client.width(), double(screen.height()) / client.height());
        const QSize shown(qRound(client.width() * zoom), qRound(client.height() * zoom));
        return std::make_pair(
            QRect(QPoint((screen.width() - shown.width()) / 2, (screen.height() - shown.height()) / 2), shown), zoom);
    };
    // The rows of the content with a hundred pixels or more that are black between pixels
    // that are not: a row of device pixels no paint reached. Nothing funcboard draws has
    // so many (a focus mark's black frame is wider than a pixel).
    const auto unpaintedRows = [](const QImage& shot, const QRect& area) {
        const auto black = [&shot](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == 0; };
        int rows = 0;
        for (int y = area.top() + 1; y < area.bottom(); ++y) {
            int lone = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                lone += black(x, y) && !black(x, y - 1) && !black(x, y + 1);
            rows += lone >= 100;
        }
        return rows;
    };
    const auto [start, startZoom] = content(QSize(631, 560));
    const QPoint board(start.topLeft() + QPointF(QPointF(BoardLeft + 10, BoardTop + 250) * startZoom).toPoint());
    ASSERT_TRUE(session.waitUntil([&] { return session.pixel(board.x(), board.y()) == rgb(0, 128, 0); }));
    EXPECT_TRUE(session.waitUntil([&] { return unpaintedRows(session.screenshot(), start) == 0; }))
        << unpaintedRows(session.screenshot(), start) << " rows unpainted";

    session.key(QStringLiteral("ctrl+c"));
    QImage copied;
    ASSERT_TRUE(session.waitUntil([&] {
        copied = session.clipboardImage();
        return !copied.isNull();
    }));
    EXPECT_EQ(
        test_support::pixelsDiffering(copied.convertToFormat(QImage::Format_RGB32), session.screenshot().copy(start)),
        0);

    // グラフ (Check2) at (520, 512) of the client: the graph joins the content.
    session.click(start.left() + qRound(530 * startZoom), start.top() + qRound(525 * startZoom));
    const auto [withGraph, graphZoom] = content(QSize(1031, 560));
    const QPoint graph(withGraph.topLeft() + QPointF(QPointF(632 + 50, 16 + 100) * graphZoom).toPoint());
    ASSERT_TRUE(session.waitUntil([&] { return session.pixel(graph.x(), graph.y()) == rgb(255, 255, 192); }));
    EXPECT_TRUE(session.waitUntil([&] { return unpaintedRows(session.screenshot(), withGraph) == 0; }))
        << unpaintedRows(session.screenshot(), withGraph) << " rows unpainted";
}

namespace {

const QRgb WindowGreen = qRgb(192, 255, 192);
const QRgb PanelYellow = qRgb(255, 255, 192);

// Waits until the X server has handled what came before: a window manager handles its
// requests in order, so once a move asked after them shows, the sizes asked before it
// have had their answers. Qt asks for a size together with the place it knows, so a
// size still on its way can put the window back: the move is asked again until it holds.
// The program then learns of the move before the keys that follow, which would otherwise
// ask for their sizes at the place from before.
bool settle(smoke::Session& session)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QPoint before = session.clientGeometry().topLeft();
        // A small move, so that a large window stays on the screen.
        session.requestMove(before.x() < 10 ? QPoint(12, 0) : QPoint(0, 0));
        if (session.waitUntil([&] { return session.clientGeometry().topLeft() != before; }, 1000))
            return session.waitForWindowManager();
    }
    return false;
}

bool settlesAt(smoke::Session& session, QSize size)
{
    return settle(session) && session.waitUntil([&] { return session.clientGeometry().size() == size; });
}

} // namespace

// At 200 % on a 1600 x 1200 screen the graph and the table lower the zoom to 150 %, the
// largest step at which the whole window fits; projector mode comes back to it.
TEST(FuncboardSmoke, PanelsShownAtAZoomKeepTheWholeWindowOnTheScreen)
{
    smoke::Session session{smoke::SessionOptions{{1600, 1200}, true}};
    ASSERT_TRUE(session.ok()) << session.failure().toStdString();
    ASSERT_TRUE(session.start(QStringLiteral(PROGRAM_EXE)));
    ASSERT_TRUE(session.waitForWindow(Title));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(631, 560); }));
    session.requestMove(QPoint(0, 0));
    for (int i = 0; i < 4; ++i)
        session.key(QStringLiteral("ctrl+plus"));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1262, 1120); }))
        << session.clientGeometry().width() << " x " << session.clientGeometry().height();

    // グラフ (520, 512) and 表 (520, 480) of the layout, at 200 % and then at 150 %.
    session.click(2 * 530, 2 * 525);
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1547, 840); }))
        << session.clientGeometry().width() << " x " << session.clientGeometry().height();
    session.click(qRound(1.5 * 530), qRound(1.5 * 493));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1547, 1040); }))
        << session.clientGeometry().width() << " x " << session.clientGeometry().height();
    const QRect screen(QPoint(0, 0), session.screenSize());
    EXPECT_TRUE(screen.contains(session.clientGeometry()));
    // The table's background below the board and the graph's grid at χ = 10 show.
    EXPECT_TRUE(session.waitUntil([&] { return session.pixel(qRound(1.5 * 308), qRound(1.5 * 590)) == PanelYellow; }));
    EXPECT_EQ(QColor(session.pixel(qRound(1.5 * (632 + 335)), qRound(1.5 * (16 + 300)))), QColor(rgb(0, 128, 0)));

    session.key(QStringLiteral("F11"));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry() == screen; }));
    session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == QSize(1547, 1040); }))
        << session.clientGeometry().width() << " x " << session.clientGeometry().height();
    EXPECT_TRUE(screen.contains(session.clientGeometry()));
}

// Bursts of zoom keys 8 ms apart, faster than the window manager answers each size: the
// answers to earlier sizes that come late change neither the client nor the zoom, so
// Ctrl+0 brings the layout's size back and nothing parked past the client's edge shows.
// Every other burst comes while the program is stopped, as a slow build lags behind the
// keys: it then asks for all the sizes before the first answer comes.
TEST(FuncboardSmoke, BurstsOfZoomKeysLeaveTheLayoutsSizeAfterCtrl0)
{
    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
    ASSERT_TRUE(session.ok()) << session.failure().toStdString();
    ASSERT_TRUE(session.start(QStringLiteral(PROGRAM_EXE)));
    ASSERT_TRUE(session.waitForWindow(Title));
    const QSize start(631, 560);
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == start; }));
    session.requestMove(QPoint(0, 0));
    const QString in = QStringLiteral("ctrl+plus");
    const QString out = QStringLiteral("ctrl+minus");
    const QStringList bursts[] = {
        {in, in, in, out, in, out, out, in, in, in},
        {out, out, in, in, out, in, out, out, in, in},
        {in, out, in, out, in, out, in, out, in, in},
        {in, in, out, out, in, in, out, out, in, out},
    };
    for (int round = 0; round < 4; ++round) {
        for (const QStringList& burst : bursts) {
            SCOPED_TRACE(round);
            const bool lagging = round % 2 == 1;
            if (lagging)
                session.suspendProgram();
            session.keys(burst, 8);
            if (lagging) {
                session.resumeProgram();
                ASSERT_TRUE(settle(session))
                    << session.clientGeometry().x() << ", " << session.clientGeometry().y() << " "
                    << session.clientGeometry().width() << " x " << session.clientGeometry().height();
            }
            session.key(QStringLiteral("ctrl+0"));
            ASSERT_TRUE(settlesAt(session, start))
                << session.clientGeometry().width() << " x " << session.clientGeometry().height();
        }
    }
    // The window's own colour along its right and bottom edges: no strip of the graph or
    // the table parked past them.
    const QImage shot = session.screenshot();
    ASSERT_EQ(shot.size(), start);
    int strips = 0;
    for (int y = 0; y < start.height(); y += 4)
        strips += shot.pixel(start.width() - 1, y) == PanelYellow;
    for (int x = 0; x < start.width(); x += 4)
        strips += shot.pixel(x, start.height() - 1) == PanelYellow;
    EXPECT_EQ(strips, 0);
    EXPECT_EQ(QColor(shot.pixel(start.width() - 1, 5)), QColor(WindowGreen));
}

// Without a window manager another client can size the window as it likes, also to the
// size of an earlier zoom, as a window manager's late answer does: the window takes its own
// size back, and the zoom keys grow and shrink it from the layout's size, never from the
// size it was given (at 175 % a given 1262 x 1120 made the client 721 x 640). The sizes
// given are none the program had before: Qt reports no change to a size its window had
// last, when another client's size and the answer to the program's own come together.
struct ForcedSize {
    const char* name;
    int zoomSteps;
    QSize given;
    friend void PrintTo(const ForcedSize& c, std::ostream* out) { *out << c.name; }
};

class ForcedByAnotherClient : public testing::TestWithParam<ForcedSize> {};

TEST_P(ForcedByAnotherClient, IsNoBasisForTheZoom)
{
    const ForcedSize& c = GetParam();
    smoke::Session session{smoke::SessionOptions{{1600, 1200}, false}};
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE(session.start(QStringLiteral(PROGRAM_EXE)));
    ASSERT_TRUE(session.waitForWindow(Title));
    const QSize start(631, 560);
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == start; }));
    for (int i = 0; i < c.zoomSteps; ++i)
        session.key(QStringLiteral("ctrl+plus"));
    const QSize zoomed = (QSizeF(start) * (1 + 0.25 * c.zoomSteps)).toSize();
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == zoomed; }));
    const auto size = [&] {
        const QSize s = session.clientGeometry().size();
        return std::to_string(s.width()) + " x " + std::to_string(s.height());
    };

    session.requestSize(c.given);
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == zoomed; })) << size();
    session.key(QStringLiteral("ctrl+plus"));
    const QSize larger = (QSizeF(start) * (1.25 + 0.25 * c.zoomSteps)).toSize();
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == larger; })) << size();
    session.key(QStringLiteral("ctrl+0"));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == start; })) << size();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ForcedByAnotherClient,
    testing::Values(ForcedSize{"smaller", 0, {200, 150}}, ForcedSize{"of_a_larger_zoom", 2, {1262, 1120}},
        ForcedSize{"a_little_smaller", 2, {900, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

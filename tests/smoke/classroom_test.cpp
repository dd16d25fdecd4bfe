// The three real programs under a window manager (openbox in the test's own Xvfb): what
// a teacher needs at a projector, read back from the X server.

#include "smoke.h"

#include <gtest/gtest.h>

namespace {

// Runs each program in a private Xvfb session and checks it from outside: keys, clicks and window
// requests go in through the session, and window geometry, properties, screenshots and clipboard
// contents come back. Constant tables supply the programs and expected values, and the
// parameterised fixtures run their tests once per row. A test first waits for the server, the
// program and its titled window, because later session calls act on the window found there.
// Effects arrive asynchronously, so most checks poll until a condition holds instead of reading
// once.
struct Program {
    const char* name;
    const char* executable;
    // Must be the complete window title: waitForWindow compares it exactly after xdotool's
    // case-blind search.
    const char* title;
    const char* helpTitle;
};

const Program Programs[] = {
    {"funcboard", FUNCBOARD_EXE, "４.関数  (by Tovaki)", "関数の利用 ― ヘルプ"},
    {"ratetri", RATETRI_EXE, "変化の割合ver.Ronmel", "変化の割合 ― ヘルプ"},
    {"parastep", PARASTEP_EXE, "放物線のグラフ", "放物線のグラフ ― ヘルプ"},
};

class ClassroomSmoke : public testing::TestWithParam<Program> {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a found
    // window.
    void SetUp() override
    {
        // Covers the window manager too: when openbox fails to start, the Session constructor
        // stops the server, which makes ok() false.
        ASSERT_TRUE(session.ok()) << session.failure().toStdString();
        ASSERT_TRUE(session.start(QString::fromUtf8(GetParam().executable)));
        ASSERT_TRUE(session.waitForWindow(QString::fromUtf8(GetParam().title)));
    }

    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
};

TEST_P(ClassroomSmoke, TheWindowHasItsIconAndF1OpensTheHelp)
{
    // Qt hands the icon to the window manager as _NET_WM_ICON pixels.
    EXPECT_TRUE(session.property(QStringLiteral("_NET_WM_ICON")).contains(QStringLiteral("Icon (")))
        << session.property(QStringLiteral("_NET_WM_ICON")).left(200).toStdString();

    const QString help = QString::fromUtf8(GetParam().helpTitle);
    // With a timeout of 0 the condition is still evaluated once, so this is a single look that
    // proves the help was not open before F1.
    EXPECT_FALSE(session.hasWindow(help, 0));
    session.key(QStringLiteral("F1"));
    EXPECT_TRUE(session.hasWindow(help));
}

// The lambda puts the row's name in the test name in place of an index, so names within a table
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Programs, ClassroomSmoke, testing::ValuesIn(Programs),
    [](const auto& info) { return std::string(info.param.name); });

// Projector mode, copy and zoom: a place of the client with a colour the program shows
// there at start, and the colour of the window's background.
struct Picture {
    const char* name;
    const char* executable;
    const char* title;
    // Client size at 100 %, in pixels; the scaled sizes in the tests are computed from it.
    QSize client;
    // Relative to the client's top-left corner at 100 %.
    QPoint place;
    QRgb colour;
    QRgb background;
    // The client at the largest zoom step whose window fits the 1920 x 1080 screen.
    QSize largestZoomed;
};

// The last size in each row is 1.75 times the client, rounded: 631 x 560 gives 1104 x 980, and 750
// x 571 gives 1313 x 999. At twice the size both would be taller than 1080.
const Picture Pictures[] = {
    // kokuban's green, left in the board.
    {"funcboard", FUNCBOARD_EXE, "４.関数  (by Tovaki)", {631, 560}, {26, 314}, qRgb(0, 128, 0), qRgb(192, 255, 192),
        {1104, 980}},
    // The black title label in the top-left corner.
    {"ratetri", RATETRI_EXE, "変化の割合ver.Ronmel", {750, 571}, {60, 40}, qRgb(0, 0, 0), qRgb(255, 255, 255),
        {1313, 999}},
};

class PictureSmoke : public testing::TestWithParam<Picture> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << session.failure().toStdString();
        ASSERT_TRUE(session.start(QString::fromUtf8(GetParam().executable)));
        ASSERT_TRUE(session.waitForWindow(QString::fromUtf8(GetParam().title)));
        // The window can be found before it has its final size, and the places in the table only
        // hold at that size.
        ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == GetParam().client; }));
        ASSERT_TRUE(shows(GetParam().place, GetParam().colour)) << "the window never painted";
    }

    // Whether the colour shows within a pixel or two of a client point: a scaled place
    // rounds either way.
    static bool near(const QImage& image, QPoint at, QRgb colour)
    {
        // Searches the 5 x 5 square around the point. Points outside the image are skipped, so a
        // null screenshot simply gives false and the caller polls on.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.valid(at + QPoint(dx, dy)) && image.pixel(at + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    }

    // Takes a new screenshot at every poll, so a repaint that comes late is still seen within the
    // time limit.
    bool shows(QPoint at, QRgb colour)
    {
        return session.waitUntil([&] { return near(session.screenshot(), at, colour); });
    }

    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
};

TEST_P(PictureSmoke, F11FillsTheScreenWithTheContentScaledAndCentredAndEscRestoresIt)
{
    const Picture& p = GetParam();
    const QSize screen = session.screenSize();
    const QRect before = session.clientGeometry();
    session.key(QStringLiteral("F11"));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry() == QRect(QPoint(0, 0), screen); }))
        << "the window does not fill the screen";

    // The smaller ratio keeps the whole client visible. For 631 x 560 on 1920 x 1080 it is 1080 /
    // 560, about 1.929, so the content is 1217 x 1080 and starts at (351, 0).
    const double zoom
        = std::min(double(screen.width()) / p.client.width(), double(screen.height()) / p.client.height());
    const QSize shown(qRound(p.client.width() * zoom), qRound(p.client.height() * zoom));
    const QPoint origin((screen.width() - shown.width()) / 2, (screen.height() - shown.height()) / 2);
    // Scales the centre of the pixel, not its corner: (26, 314) becomes (26.5, 314.5), then (51,
    // 607), and with the origin (402, 607). Screenshots are cut to the client, which now starts at
    // (0, 0), so these are also image coordinates.
    const QPoint scaled = origin + QPointF((p.place + QPointF(0.5, 0.5)) * zoom).toPoint();
    EXPECT_TRUE(shows(scaled, p.colour)) << "nothing of the colour at " << scaled.x() << ", " << scaled.y();
    // The margins left and right of the content are the window's background colour all
    // through: nothing parked past the client's edge shows in them.
    const QImage shot = session.screenshot();
    // Without a margin the loop below would sample nothing and pass.
    ASSERT_GT(origin.x(), 2);
    int others = 0;
    for (int y = 0; y < screen.height(); y += 5) {
        // Samples every fifth pixel and stops short of the content's edge, where rounding could
        // matter; the second line mirrors x into the right margin.
        for (int x = 0; x < origin.x() - 1; x += 5) {
            others += shot.pixel(x, y) != p.background;
            others += shot.pixel(screen.width() - 1 - x, y) != p.background;
        }
    }
    EXPECT_EQ(others, 0);

    session.key(QStringLiteral("Escape"));
    // Compares the whole rectangle, so the position must return as well as the size.
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry() == before; }))
        << "the window did not come back";
    EXPECT_TRUE(shows(p.place, p.colour));
}

TEST_P(PictureSmoke, EscComesBackToTheZoomAndPlaceFromBefore)
{
    const Picture& p = GetParam();
    session.key(QStringLiteral("ctrl+plus"));
    const QSize zoomed(qRound(p.client.width() * 1.25), qRound(p.client.height() * 1.25));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == zoomed; }));
    session.requestMove(QPoint(70, 50));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().x() < 100; }));
    // The screen shows the move before the program is told of it.
    ASSERT_TRUE(session.waitForWindowManager());
    const QRect before = session.clientGeometry();

    session.key(QStringLiteral("F11"));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == session.screenSize(); }));
    session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry() == before; }))
        << session.clientGeometry().x() << ", " << session.clientGeometry().y() << " "
        << session.clientGeometry().width() << " x " << session.clientGeometry().height();
}

TEST_P(PictureSmoke, CtrlCPutsTheWindowsPictureOnTheClipboard)
{
    const Picture& p = GetParam();
    session.key(QStringLiteral("ctrl+c"));
    QImage copied;
    // The image is null until the clipboard offers a PNG; the poll leaves the first real one in
    // copied.
    ASSERT_TRUE(session.waitUntil([&] {
        copied = session.clipboardImage();
        return !copied.isNull();
    })) << "no image on the clipboard";
    EXPECT_EQ(copied.size(), p.client);
    EXPECT_EQ(copied.pixel(p.place), p.colour);
}

TEST_P(PictureSmoke, CtrlPlusStopsAtTheLargestZoomThatFitsTheScreen)
{
    const Picture& p = GetParam();
    // From the bottom-right corner the window moves in as it grows.
    const QPoint corner = QPoint(session.screenSize().width(), session.screenSize().height()) - QPoint(700, 620)
        - QPoint(p.client.width() - 631, p.client.height() - 560);
    session.requestMove(corner);
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().x() >= corner.x(); }));
    ASSERT_TRUE(session.waitForWindowManager());
    ASSERT_TRUE(QRect(QPoint(0, 0), session.screenSize()).contains(session.clientGeometry()));
    for (int i = 0; i < 10; ++i)
        session.key(QStringLiteral("ctrl+plus"));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == p.largestZoomed; }))
        << session.clientGeometry().width() << " x " << session.clientGeometry().height();
    EXPECT_TRUE(QRect(QPoint(0, 0), session.screenSize()).contains(session.clientGeometry()));
    session.key(QStringLiteral("ctrl+0"));
    EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == p.client; }));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PictureSmoke, testing::ValuesIn(Pictures), [](const auto& info) { return std::string(info.param.name); });

// funcboard's window keeps the size its boxes give it; ratetri's follows the hand.
struct Resizing {
    const char* name;
    const char* executable;
    const char* title;
    QSize client;
    bool resizable;
};

const Resizing Resizings[] = {
    {"funcboard", FUNCBOARD_EXE, "４.関数  (by Tovaki)", {631, 560}, false},
    {"ratetri", RATETRI_EXE, "変化の割合ver.Ronmel", {750, 571}, true},
};

// Holds no session; the test body creates its own.
class ResizeSmoke : public testing::TestWithParam<Resizing> {};

TEST_P(ResizeSmoke, TheWindowManagerResizesAndMaximisesOnlyAResizableWindow)
{
    const Resizing& r = GetParam();
    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
    ASSERT_TRUE(session.ok()) << session.failure().toStdString();
    ASSERT_TRUE(session.start(QString::fromUtf8(r.executable)));
    ASSERT_TRUE(session.waitForWindow(QString::fromUtf8(r.title)));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == r.client; }));

    const QString allowed = session.property(QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    // An empty answer would otherwise pass for a window that allows neither action.
    ASSERT_FALSE(allowed.isEmpty());
    EXPECT_EQ(allowed.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")), r.resizable) << allowed.toStdString();
    EXPECT_EQ(allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")), r.resizable) << allowed.toStdString();

    const QSize asked = r.client + QSize(120, 90);
    const QPoint before = session.clientGeometry().topLeft();
    // The size is requested before the move, so the move seen below serves as a sign that the
    // manager has been handling requests. Without it, an unchanged size could just mean that
    // nothing had happened yet.
    session.requestSize(asked);
    session.requestMove(QPoint(40, 30));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().topLeft() != before; }))
        << "the window manager did not move the window";
    if (r.resizable)
        EXPECT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == asked; }));
    else
        EXPECT_EQ(session.clientGeometry().size(), r.client);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ResizeSmoke, testing::ValuesIn(Resizings), [](const auto& info) { return std::string(info.param.name); });

class FuncboardSmoke : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << session.failure().toStdString();
        ASSERT_TRUE(session.start(QStringLiteral(FUNCBOARD_EXE)));
        ASSERT_TRUE(session.waitForWindow(QStringLiteral("４.関数  (by Tovaki)")));
        ASSERT_TRUE(session.waitUntil([&] { return session.pixel(Dot.x(), Dot.y()) == Red; }))
            << "the window never painted";
    }

    // The red dot at P, on B at the start (the board stands at 16, 64 of the client).
    static constexpr QPoint Dot{16 + 301, 64 + 300};
    // qRgb sets full alpha, as do the RGB32 screenshots, so the values compare directly. The 0
    // that pixel() returns for a failed screenshot never equals it.
    static constexpr QRgb Red = qRgb(255, 0, 0);
    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
};

TEST_F(FuncboardSmoke, PageDownAndTheRightArrowStepPageUpAndTheLeftArrowStepBack)
{
    // One step moves P 10 px left of B.
    const QPoint stepped = Dot - QPoint(10, 0);
    const auto dotAt
        = [&](QPoint at) { return session.waitUntil([&] { return session.pixel(at.x(), at.y()) == Red; }); };
    // If the target were red already, the first press would seem to work without moving the dot.
    ASSERT_NE(session.pixel(stepped.x(), stepped.y()), Red);
    // Next and Prior are the X names of Page Down and Page Up. The targets alternate between (307,
    // 364) and (317, 364), so every press has to move the dot.
    const std::pair<const char*, QPoint> presses[]
        = {{"Next", stepped}, {"Prior", Dot}, {"Right", stepped}, {"Left", Dot}};
    for (const auto& [key, dot] : presses) {
        session.key(QString::fromLatin1(key));
        EXPECT_TRUE(dotAt(dot)) << key;
    }
}

// A key pressed during a run, then the key that should stop it.
struct RunKey {
    const char* name;
    const char* key;
    const char* stop;
    friend void PrintTo(const RunKey& k, std::ostream* out) { *out << k.name; }
};

const RunKey RunKeys[] = {
    {"left_then_space", "Left", "space"},
    {"right_then_space", "Right", "space"},
    {"up_then_return", "Up", "Return"},
    {"down_then_space", "Down", "space"},
    {"page_up_then_space", "Prior", "space"},
    {"page_down_then_return", "Next", "Return"},
};

class FuncboardRunKeys : public FuncboardSmoke, public testing::WithParamInterface<RunKey> {};

// During a run the focus stays on ストップ whatever arrow or page key is pressed, so
// Space or Return then stops the run: it neither ends the program (the focus on 終了)
// nor blanks the speed (the focus in 速度) and lets the run rush to its end.
TEST_P(FuncboardRunKeys, LeaveTheFocusOnStopWhichThenStopsTheRun)
{
    // 自動 at (240, 7320) twips, 113 x 49 px; ストップ at (2160, 7560), 65 x 33 px.
    const QRect stopButton(144, 504, 65, 33);
    const QPoint end = Dot - QPoint(200, 0);
    const auto greyCaption = [&] {
        const QImage shot = session.screenshot().copy(stopButton);
        int grey = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                grey += shot.pixel(x, y) == qRgb(128, 128, 128);
        return grey > 10;
    };
    ASSERT_TRUE(greyCaption()) << "ストップ is not greyed before the run";

    session.click(72, 512);
    ASSERT_TRUE(session.waitUntil([&] { return !greyCaption(); })) << "the run did not start";
    session.key(QString::fromLatin1(GetParam().key));
    session.key(QString::fromLatin1(GetParam().stop));
    EXPECT_TRUE(session.waitUntil([&] { return greyCaption() || !session.running(); }));
    ASSERT_TRUE(session.running()) << "the program ended";
    EXPECT_NE(session.pixel(end.x(), end.y()), Red) << "the run went on to its end";
    EXPECT_TRUE(greyCaption()) << "the run was not stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FuncboardRunKeys, testing::ValuesIn(RunKeys), [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuncboardSmoke, TabAfterTheGraphIsShownAndHiddenStaysInSight)
{
    // グラフ at (7800, 7680) twips, 89 x 26 px: the window grows to the right and back.
    session.click(560, 525);
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().width() > 1000; }));
    session.click(560, 525);
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().width() == 631; }));
    // 封筒をかくす lies right of the window now. Were the focus on it, Space would cover
    // the board.
    const QPoint board(16 + 10, 64 + 250);
    session.key(QStringLiteral("Tab"));
    session.key(QStringLiteral("space"));
    session.click(560, 525);
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().width() > 1000; }));
    EXPECT_EQ(session.pixel(board.x(), board.y()), qRgb(0, 128, 0)) << "Tab went to 封筒をかくす out of sight";
}

TEST_F(FuncboardSmoke, CtrlCInTheReadOutWithTextSelectedCopiesTheText)
{
    // The read-out of x, Text1, at (264, 360) of the board.
    session.click(16 + 264 + 30, 64 + 360 + 16);
    session.key(QStringLiteral("ctrl+a"));
    session.key(QStringLiteral("ctrl+c"));
    EXPECT_TRUE(session.waitUntil([&] { return session.clipboardText().trimmed() == QStringLiteral("0.0"); }))
        << session.clipboardText().toStdString();
    // Read after the text has arrived, so the copy is done; with no PNG on offer the result is a
    // null image.
    EXPECT_TRUE(session.clipboardImage().isNull());
}

// Ctrl+C in a text or combo box copies its selected text, and with nothing selected the
// window's picture, as everywhere else in the window.
struct TextBoxCopy {
    const char* name;
    const char* executable;
    const char* title;
    QSize client;
    // A point inside the program's box.
    QPoint box;
    // The key that selects all (ctrl+a) or leaves nothing selected (End), and the text
    // then copied; null for the picture.
    const char* selectKey;
    const char* copiedText;
    friend void PrintTo(const TextBoxCopy& c, std::ostream* out) { *out << c.name; }
};

// funcboard's read-out of χ, Text1, at (264, 360) of the board; its speed box 速度,
// Combo1, at (3360, 7680) twips, 49 x 21 px; ratetri's coefficient a, Text1, at
// (1200, 1440) twips, 89 x 49 px.
constexpr QPoint FuncboardReadOut{16 + 264 + 30, 64 + 360 + 16};
constexpr QPoint FuncboardSpeed{224 + 20, 512 + 10};
constexpr QPoint RatetriCoefficient{80 + 44, 96 + 24};

const TextBoxCopy TextBoxCopies[] = {
    {"funcboard_read_out", FUNCBOARD_EXE, "４.関数  (by Tovaki)", {631, 560}, FuncboardReadOut, "End", nullptr},
    {"funcboard_speed", FUNCBOARD_EXE, "４.関数  (by Tovaki)", {631, 560}, FuncboardSpeed, "End", nullptr},
    {"funcboard_speed_selected", FUNCBOARD_EXE, "４.関数  (by Tovaki)", {631, 560}, FuncboardSpeed, "ctrl+a", "50"},
    {"ratetri", RATETRI_EXE, "変化の割合ver.Ronmel", {750, 571}, RatetriCoefficient, "End", nullptr},
    {"ratetri_selected", RATETRI_EXE, "変化の割合ver.Ronmel", {750, 571}, RatetriCoefficient, "ctrl+a", "0.5"},
};

class TextBoxCopySmoke : public testing::TestWithParam<TextBoxCopy> {};

TEST_P(TextBoxCopySmoke, CtrlCCopiesTheSelectionOrWithNoneThePicture)
{
    const TextBoxCopy& c = GetParam();
    smoke::Session session{smoke::SessionOptions{{1920, 1080}, true}};
    ASSERT_TRUE(session.ok()) << session.failure().toStdString();
    ASSERT_TRUE(session.start(QString::fromUtf8(c.executable)));
    ASSERT_TRUE(session.waitForWindow(QString::fromUtf8(c.title)));
    ASSERT_TRUE(session.waitUntil([&] { return session.clientGeometry().size() == c.client; }));
    session.click(c.box.x(), c.box.y());
    session.key(QString::fromLatin1(c.selectKey));
    session.key(QStringLiteral("ctrl+c"));
    if (c.copiedText) {
        EXPECT_TRUE(session.waitUntil([&] { return session.clipboardText() == QString::fromLatin1(c.copiedText); }))
            << session.clipboardText().toStdString();
        EXPECT_TRUE(session.clipboardImage().isNull());
        return;
    }
    QImage copied;
    EXPECT_TRUE(session.waitUntil([&] {
        copied = session.clipboardImage();
        return !copied.isNull();
    })) << "no image on the clipboard; text: "
        << session.clipboardText().toStdString();
    EXPECT_EQ(copied.size(), c.client);
}

INSTANTIATE_TEST_SUITE_P(Programs, TextBoxCopySmoke, testing::ValuesIn(TextBoxCopies),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

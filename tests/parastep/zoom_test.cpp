// The screen in a classroom, on a 1024 x 768 screen: the zoom keys grow the window in
// steps while it fits, F11 fills the screen with the plane centred on black and Esc comes
// back, and the picture is drawn afresh at every scale: lines and text stay sharp and
// keep their plane positions.

#include "process_memory.h"
#include "shown_picture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace parastep;

namespace {

using namespace parastep_test;

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QSize ScreenSize(1024, 768);

class ScreenWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(screen.screen()->availableGeometry().size(), ScreenSize);
        screen.setHelp({});
    }

    void showActive()
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&screen, key, modifiers);
    }

    QtScreen screen;
};

struct ScaleCase {
    const char* name;
    double zoom;
};

class ShownAtZoom : public ScreenWindow, public testing::WithParamInterface<ScaleCase> {};

// A horizontal line, a steep line and a glyph, shown at the zoom: each covers the device
// pixels of its plane pixels and is drawn at the device's resolution, not made of
// enlarged plane pixels.
TEST_P(ShownAtZoom, LinesAndTextAreDrawnAtTheDeviceResolution)
{
    const double zoom = GetParam().zoom;
    screen.setZoom(zoom);
    ASSERT_EQ(screen.zoom(), zoom);
    drawSample(screen);
    const QImage shown = screen.picture();
    ASSERT_EQ(shown.size(), QSize(deviceEdge(640, zoom), deviceEdge(400, zoom)));
    expectSampleAtScale(screen, shown, zoom);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ShownAtZoom,
    testing::Values(ScaleCase{"Percent100", 1}, ScaleCase{"Percent150", 1.5}, ScaleCase{"Percent200", 2}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// What was drawn before a change of zoom is drawn again at the new one, text included,
// and drawing after it lands on the same plane pixels.
TEST_F(ScreenWindow, AChangeOfZoomDrawsEverythingAgain)
{
    screen.DrawLine(40, 100, 300, 100, 15);
    screen.Locate(10, 20);
    screen.PrintText(u"あ");
    const QImage before = screen.picture();
    screen.setZoom(2);
    screen.DrawCircle(320, 200, 4, 15, 1, 0, 0, 1);
    screen.setZoom(1);
    const QImage after = screen.picture();
    EXPECT_EQ(test_support::pixelsDiffering(after, composedPlane(screen)), 0);
    EXPECT_GT(test_support::pixelsDiffering(after, before), 0);
    EXPECT_EQ(after.pixel(320, 200), White);
}

struct RepaintCase {
    const char* name;
    double zoom;
    // The repainted area in plane pixels.
    QRect area;
};

class RepaintedArea : public ScreenWindow, public testing::WithParamInterface<RepaintCase> {};

// Repainting a part of the window draws there what the whole picture has: the characters
// of the cells it meets, a full-width one met by its second half too.
TEST_P(RepaintedArea, ShowsWhatTheWholePictureShowsThere)
{
    const RepaintCase& c = GetParam();
    screen.setZoom(c.zoom);
    drawSample(screen);
    screen.Locate(79, 24);
    screen.PrintText(u"W");
    const QImage picture = screen.picture();
    const QRect area = deviceRect(c.area, c.zoom);
    ASSERT_GT(inkIn(picture, area), 0);
    const QImage repainted = repaintedOnly(screen, area);
    EXPECT_EQ(differingIn(repainted, picture, area), 0);
}

INSTANTIATE_TEST_SUITE_P(Areas, RepaintedArea,
    testing::Values(RepaintCase{"SecondHalfOfAWideCharacter", 2, {90, 320, 6, 16}},
        RepaintCase{"AcrossCellEdges", 1.25, {84, 322, 9, 11}}, RepaintCase{"InsideACell", 1.5, {82, 324, 3, 6}},
        RepaintCase{"LastCell", 2, {636, 384, 4, 16}}, RepaintCase{"AtOneToOne", 1, {88, 320, 8, 16}}),
    [](const testing::TestParamInfo<RepaintCase>& info) { return info.param.name; });

TEST_F(ScreenWindow, ClearScreenClearsThePictureAtEveryZoom)
{
    screen.setZoom(2);
    screen.DrawLine(40, 100, 300, 100, 15);
    screen.Locate(10, 20);
    screen.PrintText(u"あ");
    ASSERT_GT(inkIn(screen.picture(), QRect(0, 0, 1280, 800)), 0);
    screen.ClearScreen();
    EXPECT_EQ(inkIn(screen.picture(), QRect(0, 0, 1280, 800)), 0);
    screen.setZoom(1.5);
    EXPECT_EQ(inkIn(screen.picture(), QRect(0, 0, 960, 600)), 0);
}

TEST_F(ScreenWindow, OpensAtTheLargestWholeZoomThatFitsAndIsNotResizedByHand)
{
    EXPECT_EQ(screen.zoom(), 1);
    EXPECT_EQ(screen.size(), QSize(640, 400));
    EXPECT_EQ(screen.minimumSize(), screen.maximumSize());
}

// Ctrl and + grows the window in steps of 25 % while it fits 1024 x 768: up to 150 %.
TEST_F(ScreenWindow, TheZoomKeysStepTheWindowWithinTheScreen)
{
    showActive();
    const struct {
        Qt::Key key;
        double zoom;
    } steps[] = {{Qt::Key_Plus, 1.25}, {Qt::Key_Equal, 1.5}, {Qt::Key_Plus, 1.5}, {Qt::Key_Minus, 1.25},
        {Qt::Key_Plus, 1.5}, {Qt::Key_0, 1}, {Qt::Key_Minus, 1}};
    for (const auto& step : steps) {
        press(step.key, Qt::ControlModifier);
        EXPECT_EQ(screen.zoom(), step.zoom) << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(screen.size(), QSize(deviceEdge(640, step.zoom), deviceEdge(400, step.zoom)));
    }
    EXPECT_EQ(screen.largestFittingZoom(), 1.5);
}

TEST_F(ScreenWindow, AWindowGrownPastTheScreensEdgeMovesBackInside)
{
    screen.move(600, 500);
    showActive();
    screen.setZoom(1.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.size() == QSize(960, 600); }));
    // Just far enough: the frame touches the right and the bottom edge.
    EXPECT_EQ(screen.frameGeometry().bottomRight(), QPoint(1023, 767));
}

TEST_F(ScreenWindow, F11FillsTheScreenWithThePlaneCentredAndEscBringsTheWindowBack)
{
    screen.DrawLine(0, 0, 639, 0, 15);
    screen.DrawLine(0, 399, 639, 399, 15);
    screen.setZoom(1.25);
    screen.move(100, 50);
    showActive();
    const QPoint place = screen.geometry().topLeft();

    press(Qt::Key_F11);
    ASSERT_TRUE(screen.isProjecting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.size() == ScreenSize; }));
    // 1024 / 640 = 1.6 is the largest factor that fits: 1024 x 640, 64 pixels of black
    // above and below.
    EXPECT_EQ(screen.pictureRect(), QRectF(0, 64, 1024, 640));
    const QImage shown = screen.grab().toImage();
    for (const int x : {0, 500, 1023}) {
        EXPECT_EQ(shown.pixel(x, 63), Black) << x;
        EXPECT_EQ(shown.pixel(x, 64), White) << x;
        EXPECT_EQ(shown.pixel(x, 65), White) << x;
        EXPECT_EQ(shown.pixel(x, 66), Black) << x;
        EXPECT_EQ(shown.pixel(x, 64 + 638), White) << x;
        EXPECT_EQ(shown.pixel(x, 64 + 640), Black) << x;
    }
    EXPECT_EQ(screen.picture().size(), QSize(1024, 640));

    // The zoom keys keep the window; Ctrl and 0 chooses the zoom to come back to.
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(screen.size(), ScreenSize);
    press(Qt::Key_Escape);
    EXPECT_FALSE(screen.isProjecting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.size() == QSize(800, 500); }));
    EXPECT_EQ(screen.zoom(), 1.25);
    EXPECT_EQ(screen.geometry().topLeft(), place);
    EXPECT_EQ(screen.pictureRect(), QRectF(0, 0, 800, 500));

    press(Qt::Key_F11);
    ASSERT_TRUE(screen.isProjecting());
    press(Qt::Key_0, Qt::ControlModifier);
    press(Qt::Key_F11);
    EXPECT_FALSE(screen.isProjecting());
    EXPECT_EQ(screen.zoom(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.size() == QSize(640, 400); }));
}

struct WindowKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool projecting;
};

class WindowKey : public ScreenWindow, public testing::WithParamInterface<WindowKeyCase> {};

// The window's own keys are no answer to a prompt; Esc is one outside projector mode.
TEST_P(WindowKey, AnswersNoPrompt)
{
    const WindowKeyCase& c = GetParam();
    showActive();
    screen.setProjecting(c.projecting);
    screen.dropKeys();
    press(c.key, c.modifiers);
    EXPECT_EQ(QString::fromStdU16String(screen.InKey()), QString());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &screen)
            window->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKey,
    testing::Values(WindowKeyCase{"ZoomIn", Qt::Key_Plus, Qt::ControlModifier, false},
        WindowKeyCase{"ZoomInEqual", Qt::Key_Equal, Qt::ControlModifier, false},
        WindowKeyCase{"ZoomOut", Qt::Key_Minus, Qt::ControlModifier, false},
        WindowKeyCase{"ZoomReset", Qt::Key_0, Qt::ControlModifier, false},
        WindowKeyCase{"Projector", Qt::Key_F11, Qt::NoModifier, false},
        WindowKeyCase{"LeaveProjector", Qt::Key_Escape, Qt::NoModifier, true},
        WindowKeyCase{"Help", Qt::Key_F1, Qt::NoModifier, false},
        WindowKeyCase{"Copy", Qt::Key_C, Qt::ControlModifier, false}),
    [](const testing::TestParamInfo<WindowKeyCase>& info) { return info.param.name; });

TEST_F(ScreenWindow, EscIsAKeyOutsideProjectorMode)
{
    showActive();
    screen.dropKeys();
    press(Qt::Key_Escape);
    EXPECT_EQ(QString::fromStdU16String(screen.InKey()), QStringLiteral("\x1b"));
}

struct HugeCase {
    const char* name;
    bool projecting;
};

void PrintTo(const HugeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MadeHuge : public ScreenWindow, public testing::WithParamInterface<HugeCase> {};

// Another client can size the window to 32767 x 32767, the X protocol's limit. The
// window asks for its largest size instead (4096 x 4096 beside this smaller screen), and
// the process's memory grows by less than 400 MiB at its peak (Qt's buffer and the shown
// plane at the size asked would take 4 GiB and more). Brought back, it shows what it
// showed.
TEST_P(MadeHuge, FromOutsideTheWindowStaysBoundedAndComesBack)
{
    const HugeCase& c = GetParam();
    showActive();
    if (c.projecting)
        screen.setProjecting(true);
    QCoreApplication::processEvents();
    drawSample(screen);
    const QSize shown = screen.size();
    const QImage before = screen.picture();

    test_support::resetPeakMemory();
    const long residentBefore = test_support::statusKiB("VmRSS");
    screen.windowHandle()->resize(32767, 32767);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(screen.width(), 4096);
    EXPECT_LE(screen.height(), 4096);
    EXPECT_LE(screen.picture().width(), 4096);
    EXPECT_LT(test_support::statusKiB("VmHWM") - residentBefore, 400 * 1024);

    screen.windowHandle()->resize(shown);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(screen.size(), shown);
    EXPECT_EQ(screen.picture(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, MadeHuge, testing::Values(HugeCase{"Windowed", false}, HugeCase{"Projecting", true}),
    [](const testing::TestParamInfo<HugeCase>& info) { return info.param.name; });

TEST_F(ScreenWindow, CtrlCCopiesThePictureAsShown)
{
    screen.setZoom(1.5);
    screen.DrawLine(0, 0, 639, 399, 15);
    screen.Locate(0, 0);
    screen.PrintText(u"グラフ");
    showActive();
    QGuiApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(960, 600));
    EXPECT_EQ(test_support::pixelsDiffering(copied, screen.grab().toImage()), 0);
}

} // namespace

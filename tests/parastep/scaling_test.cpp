// On a screen scaled by 150 % (1280 x 720 logical pixels, 1920 x 1080 device pixels): the
// window shows the plane drawn afresh at the zoom times 1.5, pixel for pixel, at 100 %
// and 200 % as in projector mode.

#include "shown_picture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace parastep;

namespace {

using namespace parastep_test;

constexpr double Ratio = 1.5;

struct ScaledCase {
    const char* name;
    double zoom;
    QSize device;
};

class ScaledScreen : public testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledScreen, ShowsThePlaneDrawnAtTheDeviceResolution)
{
    const ScaledCase& c = GetParam();
    QtScreen screen;
    ASSERT_EQ(screen.devicePixelRatioF(), Ratio);
    screen.setZoom(c.zoom);
    drawSample(screen);
    screen.show();

    const QImage shown = screen.grab().toImage();
    ASSERT_EQ(shown.size(), c.device);
    // The window shows the picture as it is, unresampled.
    const QImage picture = screen.picture();
    EXPECT_EQ(test_support::pixelsDiffering(shown.convertToFormat(QImage::Format_RGB32), picture), 0);
    expectSampleAtScale(screen, picture, c.zoom * Ratio);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ScaledScreen,
    testing::Values(ScaledCase{"Percent100", 1, {960, 600}}, ScaledCase{"Percent200", 2, {1920, 1200}}),
    [](const testing::TestParamInfo<ScaledCase>& info) { return info.param.name; });

// A part repainted alone, through the second half of the full-width glyph, shows what the
// whole picture does there.
TEST(ScaledScreenRepaint, APartShowsWhatTheWholePictureShowsThere)
{
    QtScreen screen;
    screen.setZoom(1.25);
    drawSample(screen);
    const QRect widgetArea(111, 402, 7, 17);
    const QImage repainted = repaintedOnly(screen, widgetArea);
    const QImage picture = screen.picture();
    const QRect area = deviceRect(widgetArea, Ratio).adjusted(1, 1, -1, -1);
    ASSERT_GT(inkIn(picture, area), 0);
    EXPECT_EQ(differingIn(repainted, picture, area), 0);
}

struct BlankCase {
    const char* name;
    double zoom;
    bool projecting;
};

class BlankPlane : public testing::TestWithParam<BlankCase> {};

// A plane with nothing drawn on it since a clear shows the clear's background colour, with
// the text over it, in the window as in the picture.
TEST_P(BlankPlane, ShowsTheBackgroundOfTheClear)
{
    const BlankCase& c = GetParam();
    constexpr QRgb Blue = 0xFF000080;
    QtScreen screen;
    screen.setZoom(c.zoom);
    screen.show();
    if (c.projecting) {
        screen.setProjecting(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.size() == QSize(1280, 720); }));
    }
    screen.DrawLine(0, 0, 639, 399, 15);
    screen.grab();
    screen.SetColor(15, 1);
    screen.ClearScreen();
    screen.Locate(10, 20);
    screen.PrintText(u"あ");

    const QImage picture = screen.picture();
    const double scale = picture.width() / 640.0;
    const QRect glyph = deviceRect(QRect(80, 320, 16, 16), scale);
    const int notBlue = picture.width() * picture.height() - test_support::countColour(picture, Blue);
    EXPECT_GT(notBlue, 0) << "the glyph";
    EXPECT_EQ(notBlue, glyph.width() * glyph.height() - test_support::countColour(picture, Blue, glyph))
        << "all but the glyph is the background";
    const QImage shown = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect place = QRectF(screen.pictureRect().topLeft() * Ratio, screen.pictureRect().size() * Ratio).toRect();
    ASSERT_EQ(place.size(), picture.size());
    EXPECT_EQ(test_support::pixelsDiffering(shown.copy(place), picture), 0);
    EXPECT_EQ(test_support::countColour(shown, Blue), test_support::countColour(picture, Blue));
}

INSTANTIATE_TEST_SUITE_P(Views, BlankPlane,
    testing::Values(
        BlankCase{"Percent100", 1, false}, BlankCase{"Percent125", 1.25, false}, BlankCase{"Projecting", 1, true}),
    [](const testing::TestParamInfo<BlankCase>& info) { return info.param.name; });

TEST(ScaledScreenProjector, FillsTheScreenAtTheLargestFactorThatFits)
{
    QtScreen screen;
    drawSample(screen);
    screen.show();
    screen.setProjecting(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.size() == QSize(1280, 720); }));

    // 1080 / 400 = 2.7 device pixels per plane pixel: 1728 x 1080, 96 of black either side.
    EXPECT_EQ(screen.pictureRect(), QRectF(64, 0, 1152, 720));
    const QImage picture = screen.picture();
    ASSERT_EQ(picture.size(), QSize(1728, 1080));
    expectSampleAtScale(screen, picture, 2.7);
    const QImage shown = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(1920, 1080));
    EXPECT_EQ(test_support::pixelsDiffering(shown.copy(96, 0, 1728, 1080), picture), 0);
    EXPECT_EQ(inkIn(shown, QRect(0, 0, 96, 1080)) + inkIn(shown, QRect(96 + 1728, 0, 96, 1080)), 0);
}

} // namespace

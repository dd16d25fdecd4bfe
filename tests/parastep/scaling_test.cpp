// On a screen scaled by 150 % (1280 x 720 logical pixels, 1920 x 1080 device pixels): the
// window shows the plane drawn afresh at the zoom times 1.5, pixel for pixel, at 100 %
// and 200 % as in projector mode.

#include "shown_picture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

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

// Run with a screen scaling of 150 %: the picture is still a whole zoom of the plane in
// device pixels, so every plane pixel is the same square of screen pixels.

#include "qt_screen.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

TEST(QtScreenScaling, ThePictureIsAWholeZoomOfThePlaneInDevicePixels)
{
    QtScreen screen;
    ASSERT_EQ(screen.devicePixelRatioF(), 1.5);
    screen.resize(1000, 600); // 1500 x 900 device pixels: zoom 2
    screen.SetWindow(0, 0, 639, 399);
    screen.DrawLine(0, 0, 639, 399, 15);
    screen.DrawCircle(320, 200, 30, 13, 0.899F, 0, 0, 1);
    screen.show();

    const QImage shown = screen.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1500, 900));
    const QRectF picture = screen.pictureRect();
    const QPoint offset = (picture.topLeft() * 1.5).toPoint();
    EXPECT_EQ((picture.size() * 1.5).toSize(), QSize(1280, 800));
    EXPECT_EQ(offset, QPoint(110, 50));

    const QImage& plane = screen.plane();
    int wrong = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1280; ++x)
            wrong += shown.pixel(offset + QPoint(x, y)) != plane.pixel(x / 2, y / 2);
    EXPECT_EQ(wrong, 0);
}

TEST(QtScreenScaling, TheWindowStartsAroundAWholeZoomOfThePlane)
{
    // Logical pixels cannot always hit a device size exactly; the window is at most one
    // device pixel larger than its whole-zoom picture.
    QtScreen screen;
    const QSize device = (QSizeF(screen.size()) * 1.5).toSize();
    const int zoom = QtScreen::zoomFor(device);
    EXPECT_GE(zoom, 1);
    EXPECT_LE(device.width() - 640 * zoom, 1) << device.width();
    EXPECT_LE(device.height() - 400 * zoom, 1) << device.height();
}

} // namespace

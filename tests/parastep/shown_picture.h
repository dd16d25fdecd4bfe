#pragma once

// Reading back the screen as the window shows it, against its plane pixels.

#include "pixels.h"
#include "qt_screen.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace parastep_test {

using namespace parastep;

// The device pixel where a plane pixel's edge lies at a scale.
inline int deviceEdge(int plane, double scale)
{
    return int(std::lround(plane * scale));
}

// The device pixels of a rectangle of plane pixels at a scale.
inline QRect deviceRect(const QRect& plane, double scale)
{
    return QRect(QPoint(deviceEdge(plane.left(), scale), deviceEdge(plane.top(), scale)),
        QPoint(deviceEdge(plane.right() + 1, scale) - 1, deviceEdge(plane.bottom() + 1, scale) - 1));
}

// The plane and the text layer as one picture in plane pixels.
inline QImage composedPlane(const QtScreen& screen)
{
    QImage image = screen.plane().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(0, 0, screen.textLayer());
    return image;
}

// The picture a zoom would show by enlarging the plane's pixels instead of drawing afresh.
inline QImage enlargedPlane(const QtScreen& screen, QSize size)
{
    return composedPlane(screen).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The window's device pixels with only `area` (widget pixels) painted, in its place; green
// elsewhere.
inline QImage repaintedOnly(QtScreen& screen, const QRect& area)
{
    const qreal ratio = screen.devicePixelRatioF();
    QImage image((QSizeF(screen.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::green);
    screen.render(&image, area.topLeft(), QRegion(area));
    image.setDevicePixelRatio(1);
    return image;
}

// Pixels that are not black.
inline int inkIn(const QImage& image, const QRect& rect)
{
    return test_support::countWhere(image, rect, [](QPoint, QRgb c) { return !test_support::sameColour(c, 0); });
}

// Pixels of `rect` where two pictures of one size differ.
inline int differingIn(const QImage& a, const QImage& b, const QRect& rect)
{
    return test_support::countWhere(
        a, rect, [&b](QPoint p, QRgb c) { return !test_support::sameColour(c, b.pixel(p)); });
}

// The rows of a device column that show the colour.
inline std::vector<int> rowsOf(const QImage& image, int column, QRgb colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (test_support::sameColour(image.pixel(column, y), colour))
            rows.push_back(y);
    }
    return rows;
}

// A horizontal line on plane row 100 from x = 40 to 300, a steep line from (400, 20) to
// (460, 300) and a full-width glyph in cells (10, 20) and (11, 20), in the default window.
inline void drawSample(QtScreen& screen)
{
    screen.DrawLine(40, 100, 300, 100, 15);
    screen.DrawLine(400, 20, 460, 300, 15);
    screen.Locate(10, 20);
    screen.PrintText(u"あ");
}

// The sample in the picture at a scale: each part covers the device pixels of its plane
// pixels, and at a scale other than 1 it is drawn at the device's resolution, not made of
// enlarged plane pixels.
inline void expectSampleAtScale(const QtScreen& screen, const QImage& shown, double scale)
{
    const std::vector<int> rows = rowsOf(shown, deviceEdge(170, scale), 0xFFFFFFFF);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(double(rows.size()), scale, 0.5) << "the line's width";
    EXPECT_GE(rows.front(), deviceEdge(100, scale));
    EXPECT_LT(rows.back(), deviceEdge(101, scale));
    EXPECT_EQ(shown.pixel(deviceEdge(40, scale), deviceEdge(100, scale)), 0xFFFFFFFF);
    EXPECT_EQ(shown.pixel(deviceEdge(40, scale) - 1, deviceEdge(100, scale)), 0xFF000000);

    const QRect cells = deviceRect(QRect(80, 320, 16, 16), scale);
    const int glyphInk = inkIn(shown, cells);
    EXPECT_GT(glyphInk, 0);
    EXPECT_EQ(inkIn(shown, cells.adjusted(-4, -4, 4, 4)), glyphInk) << "the glyph leaves its cells";

    const QImage enlarged = enlargedPlane(screen, shown.size());
    if (scale == 1) {
        EXPECT_EQ(test_support::pixelsDiffering(shown, enlarged), 0);
        return;
    }
    const QRect steepLine = deviceRect(QRect(395, 15, 70, 290), scale);
    EXPECT_GT(differingIn(shown, enlarged, cells), 0) << "the glyph is made of enlarged pixels";
    EXPECT_GT(differingIn(shown, enlarged, steepLine), 0) << "the steep line is made of enlarged pixels";
    // Still the same glyph and line: about as much ink as the enlarged pixels have.
    EXPECT_NEAR(glyphInk, inkIn(enlarged, cells), 0.35 * glyphInk);
    EXPECT_NEAR(inkIn(shown, steepLine), inkIn(enlarged, steepLine), 0.35 * inkIn(shown, steepLine));
}

} // namespace parastep_test

/*
 * Works out zoom steps, window sizes and positions directly on Qt's sizes and rectangles, with no
 * state between calls. A zoom is either held to the steps from MinZoom to MaxZoom or, for a free
 * fit, left as the plain ratio of the sides.
 */
#include "fit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace classroom {

QSize largestWindowSize()
{
    QSize largest(4096, 4096);
    qreal sharpest = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        largest = largest.expandedTo(screen->virtualSize());
        sharpest = std::max(sharpest, screen->devicePixelRatio());
    }
    const int side = static_cast<int>(MaxImageSide / sharpest);
    return largest.boundedTo(QSize(side, side));
}

double nearestStep(double zoom)
{
    // Caught first, because clamp would let a NaN through.
    if (!std::isfinite(zoom))
        return MinZoom;
    // With steps of 0.25, a zoom of 1.3 is 5.2 steps, rounded to 5, which gives 1.25.
    return std::clamp(std::round(zoom / ZoomStep) * ZoomStep, MinZoom, MaxZoom);
}

double largestStepThatFits(QSize client, QSize frame, QSize available)
{
    // From the top down, so the first fit is the largest: a client 1000 wide with a frame of 10 in
    // 1600 fails at 1.75 (1760) and fits at 1.5 (1510).
    for (double zoom = MaxZoom; zoom > MinZoom; zoom -= ZoomStep) {
        const double width = std::round(client.width() * zoom) + frame.width();
        const double height = std::round(client.height() * zoom) + frame.height();
        if (width <= available.width() && height <= available.height())
            return zoom;
    }
    return MinZoom;
}

double fitZoom(QSizeF content, QSizeF area)
{
    if (content.isEmpty() || area.isEmpty())
        return 0;
    return std::min(area.width() / content.width(), area.height() / content.height());
}

QRect centredRect(QSizeF content, double zoom, QSize area)
{
    const QSize shown(int(std::lround(content.width() * zoom)), int(std::lround(content.height() * zoom)));
    // Content larger than the area gets a negative corner: 120 in 100 starts at -10 and passes
    // both edges equally.
    return QRect(QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown);
}

QPoint moveInside(const QRect& frame, const QRect& area)
{
    const auto along = [](int low, int high, int areaLow, int areaHigh) {
        // A frame from -30 to 69 in 0 to 999 moves by max(30, 0) = 30.
        return std::max(areaLow - low, std::min(0, areaHigh - high));
    };
    return QPoint(along(frame.left(), frame.right(), area.left(), area.right()),
        along(frame.top(), frame.bottom(), area.top(), area.bottom()));
}

} // namespace classroom

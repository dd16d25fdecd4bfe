/*
 * Turns Qt's sizes into core's types, has core work out zooms and places, and turns the results
 * back. Two sums are done here instead: the largest window size, which has to ask Qt for the
 * screens, and the move of a frame into an area. Nothing is kept between calls.
 */
#include "fit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

// The numbers are core's; this is their Qt edge.

namespace classroom {

QSize largestWindowSize()
{
    QSize largest(4096, 4096);
    qreal sharpest = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        largest = largest.expandedTo(screen->virtualSize());
        sharpest = std::max(sharpest, screen->devicePixelRatio());
    }
    // The cut comes after the growing, so this limit wins over the 4096 minimum; at a pixel ratio
    // of 2 a side gets half of MaxImageSide.
    const int side = static_cast<int>(MaxImageSide / sharpest);
    return largest.boundedTo(QSize(side, side));
}

namespace {

core::Size toCore(QSize size)
{
    return {size.width(), size.height()};
}

core::SizeF toCore(QSizeF size)
{
    return {size.width(), size.height()};
}

} // namespace

double nearestStep(double zoom)
{
    return core::nearestStep(zoom);
}

QSize zoomedSize(QSizeF size, double zoom)
{
    const core::Size zoomed = core::zoomedSize(toCore(size), zoom);
    return QSize(zoomed.width, zoomed.height);
}

double largestStepThatFits(QSize client, QSize frame, QSize available)
{
    return core::largestStepThatFits(toCore(client), toCore(frame), toCore(available));
}

double fitZoom(QSizeF content, QSizeF area)
{
    return core::fitZoom(toCore(content), toCore(area));
}

QRect centredRect(QSizeF content, double zoom, QSize area)
{
    const core::Rect place = core::centredRect(toCore(content), zoom, toCore(area));
    return QRect(place.left, place.top, place.width, place.height);
}

QPoint moveInside(const QRect& frame, const QRect& area)
{
    // The outer max lets the low edge win when the frame is too large: 0 to 1200 in 0 to 999 gives
    // max(0, -201) = 0.
    const auto along = [](int low, int high, int areaLow, int areaHigh) {
        return std::max(areaLow - low, std::min(0, areaHigh - high));
    };
    return QPoint(along(frame.left(), frame.right(), area.left(), area.right()),
        along(frame.top(), frame.bottom(), area.top(), area.bottom()));
}

} // namespace classroom

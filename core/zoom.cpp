/*
 * Keeps zooms on their steps and fits or centres sizes at a zoom, rounding through toWholePixels
 * so sizes agree wherever they are computed.
 */
#include "zoom.h"

#include "units.h"

#include <algorithm>
#include <cmath>

namespace core {

double nearestStep(double zoom)
{
    // Clamping would let a NaN through.
    if (!std::isfinite(zoom))
        return MinZoom;
    return std::clamp(std::round(zoom / ZoomStep) * ZoomStep, MinZoom, MaxZoom);
}

Size zoomedSize(SizeF size, double zoom)
{
    return {toWholePixels(size.width * zoom), toWholePixels(size.height * zoom)};
}

double largestStepThatFits(Size client, Size frame, Size available)
{
    // Quarters are exact in binary, so counting down hits each step without drift.
    for (double zoom = MaxZoom; zoom > MinZoom; zoom -= ZoomStep) {
        const Size shown = zoomedSize({double(client.width), double(client.height)}, zoom);
        if (shown.width + frame.width <= available.width && shown.height + frame.height <= available.height)
            return zoom;
    }
    return MinZoom;
}

double fitZoom(SizeF content, SizeF area)
{
    // Written as a negation so that a NaN side also gives 0.
    if (!(content.width > 0 && content.height > 0 && area.width > 0 && area.height > 0))
        return 0;
    return std::min(area.width / content.width, area.height / content.height);
}

Rect centredRect(SizeF content, double zoom, Size area)
{
    const Size shown = zoomedSize(content, zoom);
    // Content larger than the area gets negative offsets.
    return {(area.width - shown.width) / 2, (area.height - shown.height) / 2, shown.width, shown.height};
}

} // namespace core

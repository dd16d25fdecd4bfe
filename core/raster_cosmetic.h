#pragma once

#include "raster.h"

#include <climits>
#include <vector>

namespace core {

// Qt's cosmetic stroker, aliased, for closed paths of cubics of one device pixel's width:
// each cubic halved until flat, each piece stepped as a thin line that neither sets a
// pixel twice where pieces meet nor leaves a gap where the stepping turns from one axis
// to the other. Points are in device pixels; the stepping box is `device`, the pixels
// set are those inside `clip`.
class CosmeticStroker {
public:
    CosmeticStroker(const Image& image, const Rect& device, const Rect& clip, std::uint32_t colour);

    // `path` is the start point and then three points a cubic, the last end on the start.
    void strokeClosedCubics(const std::vector<PointF>& path);
    // The corners of a closed polygon, the last joined to the first.
    void strokeClosedPolygon(const std::vector<PointF>& corners);

private:
    enum Direction { NoDirection = 0, TopToBottom = 1, BottomToTop = 2, LeftToRight = 4, RightToLeft = 8 };
    static constexpr int VerticalMask = TopToBottom | BottomToTop;
    static constexpr int HorizontalMask = LeftToRight | RightToLeft;
    enum Caps { NoCaps = 0, CapBegin = 1, CapEnd = 2 };
    struct Pixel {
        int x = INT_MIN;
        int y = INT_MIN;
    };

    bool cut(double& x1, double& y1, double& x2, double& y2);
    void findLastPixel(double x1, double y1, double x2, double y2);
    void renderCubic(PointF* points, int level, int caps);
    // False when a piece set no pixel and was shorter than a pixel.
    bool stroke(double x1, double y1, double x2, double y2, int caps);
    void setPixel(int x, int y);

    Image m_image;
    Rect m_clip;
    std::uint32_t m_colour;
    double m_xmin;
    double m_xmax;
    double m_ymin;
    double m_ymax;
    Pixel m_lastPixel;
    int m_lastDirection = NoDirection;
    bool m_lastAxisAligned = false;
};

} // namespace core

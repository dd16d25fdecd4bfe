#pragma once

namespace ratetri {

// One axis of the view (x: left and right edge, y: bottom and top edge), held so that
// its rounding cannot grow with the number of pans.
//
// A pointer lands on the plane at a whole number of screen pixels, and at the zoom steps
// a screen pixel is a simple fraction of a logical one; every such place lies on a grid
// of GridSteps steps per logical pixel. A pan by whole steps only counts them: the edges
// are an origin plus the count of steps, computed afresh each time, so they stay within
// a few units in the last place of their exact values however many pans there were.
// The origin moves to the edges shown when the pixel changes size (a resize), when the
// edges are set anew as numbers (a recentred view), and after a pan that is not of
// whole steps (a pointer between screen pixels, or beyond the plane's reach); `error`
// then carries the bound of how far the edges lie from their exact places.
class ViewAxis {
public:
    static constexpr double GridSteps = 720720; // 1 to 16 divide it

    // Takes the edges shown now and the axis's length in logical pixels. Edges other
    // than the ones this axis last gave are taken as set: exact, a new origin. The same
    // edges over another number of pixels keep their place and their error.
    void follow(double low, double high, int pixels);

    // Moves both edges by -offset (plane units); `offsetError` bounds the offset's own
    // rounding.
    void shift(double offset, double offsetError);

    double low() const { return m_low; }
    double high() const { return m_high; }
    // How far each edge may lie from its exact place.
    double error() const;
    // How far a plane position that the surface's mapping gives for a pointer on this
    // axis may lie from the exact place of that pointer.
    double placeError(double at) const;
    // The part of that error the surface's mapping alone adds: what a difference of two
    // places on one view carries, the edges' own error cancelling.
    double mappingError(double at) const;

private:
    double reach(double at) const;
    void startOrigin(double low, double high, double error);
    void computeEdges();

    double m_originLow = 0;
    double m_originHigh = 0;
    double m_originError = 0;
    double m_steps = 0;
    int m_pixels = 0;
    double m_low = 0;
    double m_high = 0;
};

} // namespace ratetri

/*
 * Tests whether two fractional rectangles overlap, whichever way their sides run.
 */
#include "geometry.h"

namespace core {

bool RectF::intersects(const RectF& other) const
{
    // The comparisons below need left <= right: left 10, width -4 becomes 6 to 10.
    const RectF a = normalized();
    const RectF b = other.normalized();
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

} // namespace core

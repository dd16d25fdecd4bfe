#include "geometry.h"

#include <algorithm>

namespace core {

Rect Rect::intersected(const Rect& other) const
{
    const int l = std::max(left, other.left);
    const int t = std::max(top, other.top);
    const int r = std::min(right(), other.right());
    const int b = std::min(bottom(), other.bottom());
    return {l, t, std::max(0, r - l + 1), std::max(0, b - t + 1)};
}

RectF RectF::normalized() const
{
    RectF r = *this;
    if (r.width < 0) {
        r.left += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.top += r.height;
        r.height = -r.height;
    }
    return r;
}

bool RectF::intersects(const RectF& other) const
{
    const RectF a = normalized();
    const RectF b = other.normalized();
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

} // namespace core

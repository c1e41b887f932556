/*
 * Tests and joins rectangles by their edges; two that merely touch do not intersect.
 */
#include "engine/Rectangle.h"

#include <algorithm>

namespace engine {

bool Rectangle::contains(const Point& p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
}

bool Rectangle::intersects(const Rectangle& other) const {
    return other.x < right() && other.right() > x && other.y < bottom() && other.bottom() > y;
}

// An empty rectangle is not left out: joining with one at (0, 0) stretches the result to the
// origin.
Rectangle Rectangle::unionWith(const Rectangle& other) const {
    const double l = std::min(x, other.x);
    const double t = std::min(y, other.y);
    const double r = std::max(right(), other.right());
    const double b = std::max(bottom(), other.bottom());
    return {l, t, r - l, b - t};
}

} // namespace engine

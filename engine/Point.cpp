/*
 * Measures a point's distance from the origin, without overflow in the squares.
 */
#include "engine/Point.h"

#include <cmath>

namespace engine {

double Point::length() const {
    return std::hypot(x, y);
}

} // namespace engine

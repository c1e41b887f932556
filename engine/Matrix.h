#pragma once

#include "engine/Point.h"
#include "engine/Rectangle.h"

namespace engine {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    // The transform of a display object: move by -pivot, scale, rotate, then move to (x, y).
    static Matrix compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                          double rotation);

    [[nodiscard]] Point transformPoint(const Point& p) const;
    // The axis-aligned bounds of the transformed rectangle.
    [[nodiscard]] Rectangle transformRect(const Rectangle& r) const;
    // Applies this first, then `after`.
    [[nodiscard]] Matrix concat(const Matrix& after) const;
    [[nodiscard]] Matrix inverted() const;
    [[nodiscard]] double determinant() const { return a * d - b * c; }
    bool operator==(const Matrix&) const = default;
};

} // namespace engine

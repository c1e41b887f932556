/*
 * Builds and combines 2D affine transforms and applies them to points and rectangles. The methods
 * return new values and leave their operands unchanged, so results can be chained freely.
 */
#include "engine/Matrix.h"

#include <algorithm>
#include <cmath>

namespace engine {

Matrix Matrix::compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                       double rotation) {
    Matrix m;
    // Without rotation b and c keep their default 0, which skips the trigonometry and keeps the
    // matrix exactly axis-aligned.
    if (rotation == 0.0) {
        m.a = scaleX;
        m.d = scaleY;
    } else {
        const double cos = std::cos(rotation);
        const double sin = std::sin(rotation);
        m.a = cos * scaleX;
        m.b = sin * scaleX;
        m.c = -sin * scaleY;
        m.d = cos * scaleY;
    }
    // The translation is chosen so that the pivot lands on (x, y): with x 100, pivotX 10, scaleX 2
    // and no rotation, tx is 100 - 20 = 80.
    m.tx = x - (m.a * pivotX + m.c * pivotY);
    m.ty = y - (m.b * pivotX + m.d * pivotY);
    return m;
}

Point Matrix::transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point corners[4] = {transformPoint({r.left(), r.top()}), transformPoint({r.right(), r.top()}),
                              transformPoint({r.left(), r.bottom()}),
                              transformPoint({r.right(), r.bottom()})};
    // Rotation can make any corner the extreme one, so all four are compared.
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Matrix Matrix::concat(const Matrix& after) const {
    Matrix m;
    m.a = after.a * a + after.c * b;
    m.b = after.b * a + after.d * b;
    m.c = after.a * c + after.c * d;
    m.d = after.b * c + after.d * d;
    m.tx = after.a * tx + after.c * ty + after.tx;
    m.ty = after.b * tx + after.d * ty + after.ty;
    return m;
}

Matrix Matrix::inverted() const {
    const double det = determinant();
    if (det == 0.0) {
        // A zero determinant has no inverse; this result sends every point to (-tx, -ty) instead
        // of dividing by zero.
        return Matrix{0.0, 0.0, 0.0, 0.0, -tx, -ty};
    }
    Matrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

} // namespace engine

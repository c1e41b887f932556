#include "engine/Matrix.h"

#include <cmath>

namespace engine {

Matrix Matrix::compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                       double rotation) {
    Matrix m;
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
    m.tx = x - (m.a * pivotX + m.c * pivotY);
    m.ty = y - (m.b * pivotX + m.d * pivotY);
    return m;
}

Point Matrix::transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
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

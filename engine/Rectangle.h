#pragma once

#include "engine/Point.h"

namespace engine {

// An axis-aligned rectangle; bounds of display objects are given as these.
struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    [[nodiscard]] double left() const { return x; }
    [[nodiscard]] double top() const { return y; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool isEmpty() const { return width <= 0.0 || height <= 0.0; }
    // Edges count as inside so that a touch on a button's border still triggers it.
    [[nodiscard]] bool contains(const Point& p) const;
    [[nodiscard]] bool intersects(const Rectangle& other) const;
    [[nodiscard]] Rectangle unionWith(const Rectangle& other) const;
    bool operator==(const Rectangle&) const = default;
};

} // namespace engine

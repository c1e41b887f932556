#pragma once

namespace engine {

// A position or offset in some display object's coordinate space.
struct Point {
    double x = 0.0;
    double y = 0.0;

    [[nodiscard]] double length() const;
    bool operator==(const Point&) const = default;
};

} // namespace engine

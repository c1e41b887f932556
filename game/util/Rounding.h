#pragma once

#include <cmath>

namespace game {

// Half-way values round up (2.5 to 3, -2.5 to -2), as the score and the patterns have always rounded.
[[nodiscard]] inline int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace game

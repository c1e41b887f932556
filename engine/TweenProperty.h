#pragma once

namespace engine {

// SCALE sets both axes (its start value is scaleX).
enum class TweenProperty { X, Y, ALPHA, ROTATION, SCALE_X, SCALE_Y, SCALE, PIVOT_X, PIVOT_Y, WIDTH, HEIGHT };

} // namespace engine

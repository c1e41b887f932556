#pragma once

namespace engine {

// Maps the tween's progress in [0, 1] to the eased ratio.
using Transition = double (*)(double);

namespace Transitions {

double linear(double t);
double easeIn(double t);
// Cubic: 1 - (1 - t)^3.
double easeOut(double t);
double easeInOut(double t);

inline constexpr Transition LINEAR = &linear;
inline constexpr Transition EASE_IN = &easeIn;
inline constexpr Transition EASE_OUT = &easeOut;
inline constexpr Transition EASE_IN_OUT = &easeInOut;

} // namespace Transitions
} // namespace engine

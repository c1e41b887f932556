/*
 * Linear and cubic easing curves, each taking 0 to 0 and 1 to 1.
 */
#include "engine/Transitions.h"

namespace engine::Transitions {

double linear(double t) {
    return t;
}

double easeIn(double t) {
    return t * t * t;
}

double easeOut(double t) {
    const double u = 1.0 - t;
    return 1.0 - u * u * u;
}

// Two half-size cubics meet at 0.5: t = 0.25 gives 0.5 * 0.5^3 = 0.0625.
double easeInOut(double t) {
    if (t < 0.5) {
        return 0.5 * easeIn(t * 2.0);
    }
    return 0.5 * easeOut(t * 2.0 - 1.0) + 0.5;
}

} // namespace engine::Transitions

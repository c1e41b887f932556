#include "platform/web/TiltReading.h"

#include <cmath>

namespace platform::web {

// The reading is "up" (the reaction to gravity) in the device's own axes: with the orientation's rotations
// undone, up is (-sin gamma cos beta, sin beta, cos beta cos gamma). The screen's rotation then turns those
// axes into the screen's.
void tiltReading(double beta, double gamma, int screenAngle, double& ax, double& ay, double& az) {
    constexpr double RAD = 3.14159265358979323846 / 180.0;
    const double b = beta * RAD;
    const double g = gamma * RAD;
    const double dx = -std::sin(g) * std::cos(b);
    const double dy = std::sin(b);
    az = std::cos(b) * std::cos(g);
    switch (((screenAngle % 360) + 360) % 360) {
    case 90: // the device's top is at the screen's left
        ax = -dy;
        ay = dx;
        break;
    case 180:
        ax = -dx;
        ay = -dy;
        break;
    case 270: // the device's top is at the screen's right
        ax = dy;
        ay = -dx;
        break;
    default:
        ax = dx;
        ay = dy;
        break;
    }
}

} // namespace platform::web

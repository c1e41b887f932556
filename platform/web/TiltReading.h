#pragma once

namespace platform::web {

// The accelerometer reading (in g, x to the right of the screen, y up, z out of it) of a device turned by
// beta (front to back) and gamma (left to right) degrees, as device orientation events give them, shown on
// a screen rotated by `screenAngle` degrees anticlockwise from the device's natural orientation.
void tiltReading(double beta, double gamma, int screenAngle, double& ax, double& ay, double& az);

} // namespace platform::web

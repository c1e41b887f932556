#pragma once

#include <functional>

namespace platform::web {

// Tilt in the browser: the page's device orientation events turned into the accelerometer reading the game
// expects (in g, x to the right of the screen, y up, z out of it), for the screen's current rotation. Where
// the browser asks for permission (iOS), the page asks on the player's first tap.
class DeviceOrientation {
public:
    using Listener = std::function<void(double ax, double ay, double az)>;
    explicit DeviceOrientation(Listener listener);
    ~DeviceOrientation();
    DeviceOrientation(const DeviceOrientation&) = delete;
    DeviceOrientation& operator=(const DeviceOrientation&) = delete;

private:
    Listener listener_;
};

} // namespace platform::web

#pragma once

#include <functional>

namespace platform {

// Tilt readings in g: x to the right of the screen, y up, z out of the screen, as a phone in landscape gives
// them. On desktop the arrow keys and a gamepad's stick stand in for the sensor.
class Accelerometer {
public:
    using Listener = std::function<void(double ax, double ay, double az)>;
    virtual ~Accelerometer() = default;
    [[nodiscard]] virtual bool isSupported() const = 0;
    // The arrow keys tilt too (a desktop), so the game may say so.
    [[nodiscard]] virtual bool tiltsWithArrowKeys() const { return false; }
    // The device itself tilts (it has a sensor that gives readings), so the game may say so.
    [[nodiscard]] virtual bool tiltsWithDevice() const { return false; }
    // One listener at a time; an empty function stops the updates.
    virtual void setListener(Listener listener) = 0;
};

} // namespace platform

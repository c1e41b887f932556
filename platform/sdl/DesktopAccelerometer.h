#pragma once

#include "platform/Accelerometer.h"

#include <SDL.h>

namespace platform {

// Tilt on the desktop: a real accelerometer sensor when SDL finds one; otherwise the arrow keys and a
// gamepad's left stick tilt the "device", and a script may set a reading directly. Readings reach the
// listener once a frame, as a phone's sensor delivers them at its own steady rate.
class DesktopAccelerometer final : public Accelerometer {
public:
    // Tilt of a held arrow key, in g; a full stick deflection tilts a little more.
    static constexpr double KEY_TILT_G = 0.08;
    static constexpr double STICK_TILT_G = 0.12;

    DesktopAccelerometer();
    ~DesktopAccelerometer() override;
    DesktopAccelerometer(const DesktopAccelerometer&) = delete;
    DesktopAccelerometer& operator=(const DesktopAccelerometer&) = delete;

    [[nodiscard]] bool isSupported() const override { return true; }
    [[nodiscard]] bool tiltsWithArrowKeys() const override { return arrowKeys_; }
    [[nodiscard]] bool tiltsWithDevice() const override { return sensor_ != nullptr || deviceTilt_; }
    // What the player has to tilt with where the host knows better than SDL (a browser page: a phone has
    // no arrow keys, and its orientation readings come from the page rather than from an SDL sensor).
    void setTiltInputs(bool arrowKeys, bool deviceTilt) {
        arrowKeys_ = arrowKeys;
        deviceTilt_ = deviceTilt;
    }
    void setListener(Listener listener) override { listener_ = std::move(listener); }

    void setArrowKeys(bool left, bool right, bool up, bool down);
    // Stick axes in -1..1, x to the right, y downwards (SDL's convention).
    void setStick(double x, double y);
    // A scripted reading, held until the next one.
    void setReading(double ax, double ay, double az);
    // Delivers this frame's reading.
    void update();

private:
    Listener listener_;
    SDL_Sensor* sensor_ = nullptr;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    double stickX_ = 0, stickY_ = 0;
    bool scripted_ = false;
    bool arrowKeys_ = true;
    bool deviceTilt_ = false;
    double ax_ = 0, ay_ = 0, az_ = 1;
};

} // namespace platform

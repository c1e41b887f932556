/*
 * Picks one tilt reading per update and passes it to the listener. A scripted reading comes first,
 * then the SDL sensor, then the arrow keys and stick added together. The setters only store state,
 * so nothing reaches the listener until update is called.
 */
#include "platform/sdl/DesktopAccelerometer.h"

#include <spdlog/spdlog.h>

namespace platform {

namespace {
constexpr double STANDARD_GRAVITY = 9.80665;
}

DesktopAccelerometer::DesktopAccelerometer() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        // With sensor_ left null, update falls back to keys and stick.
        return;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            if (sensor_ != nullptr) {
                spdlog::info("tilt: using the accelerometer {}", SDL_SensorGetDeviceName(i));
                break;
            }
        }
    }
}

DesktopAccelerometer::~DesktopAccelerometer() {
    if (sensor_ != nullptr) {
        SDL_SensorClose(sensor_);
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void DesktopAccelerometer::setArrowKeys(bool left, bool right, bool up, bool down) {
    left_ = left;
    right_ = right;
    up_ = up;
    down_ = down;
    // Key or stick input ends a scripted reading, even when no key is held.
    scripted_ = false;
}

void DesktopAccelerometer::setStick(double x, double y) {
    stickX_ = x;
    stickY_ = y;
    scripted_ = false;
}

void DesktopAccelerometer::setReading(double ax, double ay, double az) {
    ax_ = ax;
    ay_ = ay;
    az_ = az;
    scripted_ = true;
}

void DesktopAccelerometer::update() {
    if (!listener_) {
        return;
    }
    // These stored values go out unchanged when scripted, and also when the sensor cannot be read;
    // until a script sets them they mean lying flat.
    double ax = ax_;
    double ay = ay_;
    double az = az_;
    if (!scripted_) {
        if (sensor_ != nullptr) {
            float data[3] = {0, 0, 0};
            if (SDL_SensorGetData(sensor_, data, 3) == 0) {
                // SDL reports metres per second squared, the listener expects g.
                ax = data[0] / STANDARD_GRAVITY;
                ay = data[1] / STANDARD_GRAVITY;
                az = data[2] / STANDARD_GRAVITY;
            }
        } else {
            // The hero moves by (-x, +y) per reading: tilting "right" is a negative x, "up" a negative y.
            const double keyX = (left_ ? KEY_TILT_G : 0.0) - (right_ ? KEY_TILT_G : 0.0);
            const double keyY = (down_ ? KEY_TILT_G : 0.0) - (up_ ? KEY_TILT_G : 0.0);
            // Right key plus a full right stick gives -0.08 - 0.12 = -0.20.
            ax = keyX - stickX_ * STICK_TILT_G;
            ay = keyY + stickY_ * STICK_TILT_G;
            az = 1.0;
        }
    }
    listener_(ax, ay, az);
}

} // namespace platform

#pragma once

#include "engine/Sprite.h"

namespace engine {
class DisplayObject;
class Renderer;
class TextField;
} // namespace engine

namespace platform {
class Accelerometer;
} // namespace platform

namespace game {

struct Scale;

// The reminder of how to steer, low in the middle of the run: "Hold and drag to steer", and a second line
// for the tilt the player has: "or tilt with the arrow keys" where the arrow keys tilt, "or tilt your phone"
// where only the device does, none where nothing tilts (a touch screen without a sensor). The run shows it
// at the start of a player's first runs and hides it at the first steering touch. It takes no touch.
class SteeringHint : public engine::Sprite {
public:
    enum class Tilt { NONE, ARROW_KEYS, DEVICE };

    // `density`: the output pixels per device pixel, which its plates are drawn at.
    SteeringHint(engine::Renderer& renderer, double stageWidth, double stageHeight, const Scale& scale,
                 double density = 1);
    ~SteeringHint() override;

    // The tilt line for what the accelerometer (null: none) says tilts: the arrow keys first, as a keyboard
    // is what a player with both would reach for.
    [[nodiscard]] static Tilt tiltOf(const platform::Accelerometer* accelerometer);
    // Shows the hint with the tilt line of `tilt` (the input may have changed since the last run: a page
    // learns of a keyboard or a sensor only as they are used), or hides it.
    void show(bool visible, Tilt tilt);

    [[nodiscard]] engine::TextField* line() const { return line_; }
    // Hidden when nothing tilts.
    [[nodiscard]] engine::TextField* tiltLine() const { return tiltLine_; }

private:
    engine::DisplayObject* oneLinePlate_ = nullptr;
    engine::DisplayObject* twoLinePlate_ = nullptr;
    engine::TextField* line_ = nullptr;
    engine::TextField* tiltLine_ = nullptr;
};

} // namespace game

#pragma once

#include "engine/Sprite.h"

namespace engine {
class Renderer;
class TextField;
} // namespace engine

namespace game {

struct Scale;

// The reminder of how to steer, low in the middle of the run: "Hold and drag to steer", and where the arrow
// keys tilt, "or tilt with the arrow keys". The run shows it at the start of a player's first runs and
// hides it at the first steering touch. It takes no touch.
class SteeringHint : public engine::Sprite {
public:
    SteeringHint(engine::Renderer& renderer, double stageWidth, double stageHeight, const Scale& scale,
                 bool arrowKeysTilt);
    ~SteeringHint() override;

    [[nodiscard]] engine::TextField* line() const { return line_; }
    // Null where the arrow keys do not tilt.
    [[nodiscard]] engine::TextField* keysLine() const { return keysLine_; }

private:
    engine::TextField* line_ = nullptr;
    engine::TextField* keysLine_ = nullptr;
};

} // namespace game

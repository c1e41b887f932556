#pragma once

#include "engine/Sprite.h"

namespace engine {
class Quad;
class Renderer;
class TextField;
} // namespace engine

namespace game {

struct Scale;

// What a paused run shows: the run dimmed behind "PAUSED" and how to go on, on a plate. Built once with the
// run screen and shown or hidden by the pause toggle; it takes no touch, so the pause button above it stays
// pressable.
class PauseOverlay : public engine::Sprite {
public:
    // `density`: the output pixels per device pixel, which its plate is drawn at.
    PauseOverlay(engine::Renderer& renderer, double stageWidth, double stageHeight, const Scale& scale,
                 double density = 1);
    ~PauseOverlay() override;

    [[nodiscard]] engine::TextField* title() const { return title_; }
    [[nodiscard]] engine::TextField* hint() const { return hint_; }

private:
    engine::Quad* dim_ = nullptr;
    engine::TextField* title_ = nullptr;
    engine::TextField* hint_ = nullptr;
};

} // namespace game

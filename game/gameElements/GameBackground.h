#pragma once

#include "engine/Sprite.h"

#include <array>

namespace engine {
class Event;
}

namespace game {

class Assets;

class BgLayer;

// The six-layer sky behind a run. The run sets `speed` every tick to the flight distance of the frame; the
// background scrolls its layers by it once a frame, unless paused.
class GameBackground : public engine::Sprite {
public:
    explicit GameBackground(Assets& assets);
    ~GameBackground() override;

    [[nodiscard]] double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }
    [[nodiscard]] bool gamePaused() const { return gamePaused_; }
    void setGamePaused(bool paused) { gamePaused_ = paused; }
    [[nodiscard]] int state() const { return state_; }
    void setState(int state) { state_ = state; }

    // Layers by number, 0 to 5.
    [[nodiscard]] BgLayer* layer(int number) const { return layers_.at(static_cast<std::size_t>(number)); }

    // One frame's scroll.
    void scroll();
    // Subscribes the scroll again, so that in each frame it follows every frame handler subscribed before.
    void scrollAfterEarlierHandlers();

private:
    void onAddedToStage(engine::Event& event);
    void onEnterFrame(engine::Event& event);

    Assets& assets_;

    std::array<BgLayer*, 6> layers_{};
    double speed_ = 0;
    bool gamePaused_ = false;
    int state_ = 0;
};

} // namespace game

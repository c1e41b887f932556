#pragma once

#include "engine/Sprite.h"

namespace engine {
class AssetManager;
}

namespace game {

// The panel that settles a finished run and offers what to do next.
class GameOverContainer : public engine::Sprite {
public:
    explicit GameOverContainer(engine::AssetManager& assets);
    ~GameOverContainer() override;

    // Shows the panel (at opacity 0; the run screen fades it in) and settles the run.
    void initialize(int score, int distance, int diamondNumber);

private:
    engine::AssetManager& assets_;
};

} // namespace game

#pragma once

#include "engine/Sprite.h"

namespace engine {
class AssetManager;
}

namespace game {

class GameOverContainer;

// The run screen.
class InGame : public engine::Sprite {
public:
    explicit InGame(engine::AssetManager& assets);
    ~InGame() override;

    void initialize();
    [[nodiscard]] GameOverContainer* gameOverContainer() const { return gameOver_; }

private:
    engine::AssetManager& assets_;
    GameOverContainer* gameOver_ = nullptr;
};

} // namespace game

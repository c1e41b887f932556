#pragma once

#include "engine/Sprite.h"

namespace engine {
class AssetManager;
}

namespace game {

// The run screen.
class InGame : public engine::Sprite {
public:
    explicit InGame(engine::AssetManager& assets);
    ~InGame() override;

    void initialize();

private:
    engine::AssetManager& assets_;
};

} // namespace game

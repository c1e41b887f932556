#include "game/screens/InGame.h"

#include "engine/AssetManager.h"
#include "game/ui/GameOverContainer.h"

namespace game {

InGame::InGame(engine::AssetManager& assets) : assets_(assets) {
    setVisible(false);
    gameOver_ = addChild(std::make_unique<GameOverContainer>(assets_));
}

InGame::~InGame() = default;

void InGame::initialize() {
    setVisible(true);
}

} // namespace game

#include "game/screens/InGame.h"

#include "engine/AssetManager.h"
#include "game/Reports.h"

namespace game {

InGame::InGame(engine::AssetManager& assets) : assets_(assets) {
    setVisible(false);
    sendReport("INIT_GAMEOVER");
}

InGame::~InGame() = default;

void InGame::initialize() { setVisible(true); }

} // namespace game

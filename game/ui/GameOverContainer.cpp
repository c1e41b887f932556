#include "game/ui/GameOverContainer.h"

#include "engine/AssetManager.h"
#include "game/Reports.h"

namespace game {

GameOverContainer::GameOverContainer(engine::AssetManager& assets) : assets_(assets) {
    setVisible(false);
    sendReport("INIT_GAMEOVER");
    logAnalytics("INIT_GAMEOVER");
}

GameOverContainer::~GameOverContainer() = default;

void GameOverContainer::initialize(int, int, int) {
    setVisible(true);
    setAlpha(0);
}

} // namespace game

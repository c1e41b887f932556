#include "game/screens/Welcome.h"

#include "engine/AssetManager.h"
#include "game/Reports.h"
#include "game/Sounds.h"

namespace game {

Welcome::Welcome(engine::AssetManager& assets) : assets_(assets) {
    setVisible(false);
    sendReport("INIT_WELCOME");
    logAnalytics("INIT_WELCOME");
}

Welcome::~Welcome() = default;

void Welcome::initialize() {
    disposeTemporarily();
    setVisible(true);
}

void Welcome::disposeTemporarily() {
    setVisible(false);
    Sounds::stopAll();
}

void Welcome::showLeadboard() {}
void Welcome::showStore() {}
void Welcome::showExitGame() {}

} // namespace game

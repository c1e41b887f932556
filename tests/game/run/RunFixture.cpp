#include "tests/game/run/RunFixture.h"

#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/inGame/ConsumablesPanel.h"

#include <gtest/gtest.h>

namespace runtest {

RunFixture::RunFixture(support::GameHarness::Config config)
    : harness_(std::make_unique<support::GameHarness>(config)) {
    harness_->bootToMenu();
}

game::InGame& RunFixture::screen() {
    return *harness_->session().game()->screenInGame();
}

void RunFixture::play() {
    game::navigate(screen(), "play");
    harness_->frames(1);
}

void RunFixture::startFlying() {
    ASSERT_TRUE(harness_->press("startButton"));
    ASSERT_TRUE(harness_->runUntil(
        [this] { return run().gameState == game::GameConstants::GAME_STATE_FLYING; }, 60));
}

} // namespace runtest

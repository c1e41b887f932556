/*
 * Boots the whole game to its menu in a harness and steers it into a run for the tests; play has
 * to come before startFlying, which presses a button of the run screen.
 */
#include "tests/game/run/RunFixture.h"

#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/events/NavigationEvent.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Obstacle.h"
#include "game/screens/inGame/ObstacleSteps.h"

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
    game::navigate(screen(), game::Destination::PLAY);
    harness_->frames(1);
}

// A failed ASSERT leaves only this function, so the calling test still goes on.
void RunFixture::startFlying() {
    ASSERT_TRUE(harness_->press("startButton"));
    ASSERT_TRUE(harness_->runUntil([this] { return run().gameState == game::GameState::FLYING; }, 60));
}

game::Obstacle* RunFixture::obstacleOnHero(int type) {
    // Distance 0 leaves no lookout to wait out at the edge.
    game::Obstacle* obstacle = screen().obstacles().createObstacle(type, 0);
    EXPECT_NE(obstacle, nullptr);
    if (obstacle != nullptr) {
        // The hero holds still on its target, so that the obstacle meets it in the next tick.
        const game::Hero& hero = *screen().hero();
        run().touchX = hero.x();
        run().touchY = hero.y();
        // With the hero at (300, 250) the obstacle lands at (320, 240).
        obstacle->setPosition(hero.x() + 20, hero.y() - 10);
    }
    return obstacle;
}

} // namespace runtest

// The obstacle and hit rules on the real obstacle steps, played on a stand-in run screen: where and when
// obstacles come, what a hit costs, what a power-up that absorbs hits keeps, and how the last life ends the
// run.
#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"
#include "game/gameElements/Obstacle.h"
#include "tests/game/run/ShieldRows.h"
#include "tests/game/run/StandInScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using game::GameState;

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// A prepared run in flight, the hero at (300, 250) at 1000 pixels a second, no power-up lasting.
class Hits : public ::testing::Test {
protected:
    explicit Hits(runtest::StandInScreen::Config config = {}) : screen(config) { run().playerSpeed = 1000; }
    game::RunState& run() { return screen.run(); }
    game::ObstacleSteps& steps() { return screen.obstacles(); }
    bool inPlay(const game::Obstacle* obstacle) {
        const auto& list = steps().obstaclesToAnimate();
        return std::find(list.begin(), list.end(), obstacle) != list.end();
    }
    const std::vector<std::string>& sounds() const { return screen.heard(); }
    runtest::StandInScreen screen;
};

// An obstacle comes after every OBSTACLE_GAP pixels of flight, at the right edge, on the lookout for 1000 to
// 2000 pixels of flight before it moves in; a hanging or standing one (every type but the fourth) touches
// the top or the bottom of the playfield, the floating fourth lies anywhere within it.
using Obstacles = Hits;

TEST_F(Obstacles, ComeAfterEachGapWaitThenMoveIn) {
    run().playerSpeed = 600;
    run().obstacleGapCount = 0;
    int ticks = 0;
    while (steps().obstaclesToAnimate().empty() && ticks < 1000) {
        steps().initObstacle();
        ++ticks;
    }
    EXPECT_NEAR(ticks, game::GameConstants::OBSTACLE_GAP / 10 + 1, 1);
    EXPECT_DOUBLE_EQ(run().obstacleGapCount, 0);
    ASSERT_EQ(steps().obstaclesToAnimate().size(), 1u);
    game::Obstacle& first = *steps().obstaclesToAnimate()[0];
    EXPECT_DOUBLE_EQ(first.x(), run().W);
    EXPECT_TRUE(first.lookOut());
    EXPECT_GE(first.distance(), 1000);
    EXPECT_LT(first.distance(), 2000);
    // Held at the edge while its distance runs down, then in at the flight's speed and its own.
    run().heroY = 1000; // out of the way
    const int distance = first.distance();
    steps().animateObstacles();
    EXPECT_DOUBLE_EQ(first.x(), run().W);
    EXPECT_EQ(first.distance(), distance - 10);
    first.setDistance(0);
    steps().animateObstacles();
    EXPECT_FALSE(first.lookOut());
    EXPECT_NEAR(first.x(), run().W - (600 + game::GameConstants::OBSTACLE_SPEED) / 60, 1e-9);
    steps().disposeAll();

    for (int type = 1; type <= game::GameConstants::OBSTACLE_TYPE_4; ++type) {
        SCOPED_TRACE(type);
        std::set<std::string> sides;
        for (int i = 0; i < 40; ++i) {
            game::Obstacle* obstacle = steps().createObstacle(type, 1500);
            ASSERT_NE(obstacle, nullptr);
            const double height = obstacle->getBounds(obstacle->parent()).height;
            sides.insert(obstacle->position());
            if (type == game::GameConstants::OBSTACLE_TYPE_4) {
                EXPECT_EQ(obstacle->position(), "middle");
                EXPECT_GE(obstacle->y(), run().top());
                EXPECT_LE(obstacle->y() + height, run().bottom() + 1);
            } else {
                EXPECT_DOUBLE_EQ(obstacle->y(),
                                 obstacle->position() == "top" ? run().top() : run().bottom() - height);
            }
            steps().disposeAll();
        }
        EXPECT_EQ(sides.size(), type == game::GameConstants::OBSTACLE_TYPE_4 ? 1u : 2u);
    }
}

// A hit costs a life, halves the speed, starts thirty ticks of the hit state and turns the obstacle 70
// degrees away, towards the side it came from; staying inside it costs nothing more.
TEST_F(Hits, CostALifeHalveTheSpeedAndTurnTheObstacleAway) {
    for (const char* side : {"top", "bottom"}) {
        SCOPED_TRACE(side);
        const int lives = run().lives;
        run().playerSpeed = 1000;
        run().hitObstacle = 0;
        const auto heard = sounds().size();
        game::Obstacle* obstacle = screen.obstacleOnHero(1);
        obstacle->setPosition(std::string_view(side));
        steps().animateObstacles();
        EXPECT_EQ(run().lives, lives - 1);
        EXPECT_EQ(screen.shownLives, lives - 1);
        EXPECT_DOUBLE_EQ(run().playerSpeed, 500);
        EXPECT_DOUBLE_EQ(run().hitObstacle, 30);
        EXPECT_TRUE(obstacle->alreadyHit());
        EXPECT_NEAR(degrees(obstacle->rotation()), std::string(side) == "bottom" ? 70 : -70, 1e-9);
        EXPECT_EQ(
            std::vector<std::string>(sounds().begin() + static_cast<std::ptrdiff_t>(heard), sounds().end()),
            (std::vector<std::string>{"sndHit", "sndHurt"}));
        for (int tick = 0; tick < 10; ++tick) {
            steps().animateObstacles();
        }
        EXPECT_TRUE(inPlay(obstacle));
        EXPECT_EQ(run().lives, lives - 1);
        steps().disposeAll();
    }
    EXPECT_EQ(screen.endings, 0);
}

TEST_F(Hits, TwoObstaclesInOneTickCostTwoLives) {
    screen.obstacleOnHero(1);
    screen.obstacleOnHero(2);
    steps().animateObstacles();
    EXPECT_EQ(run().lives, 1);
    EXPECT_EQ(screen.shownLives, 1);
    EXPECT_DOUBLE_EQ(run().playerSpeed, 250);
}

// The last life ends the run at once: the obstacle that took it and every later one of the same pass leave
// the play without a hit, and the lives never go below none.
TEST_F(Hits, TheLastLifeEndsTheRunAndClearsThePass) {
    run().lives = 1;
    game::Obstacle* last = screen.obstacleOnHero(1);
    game::Obstacle* behind = screen.obstacleOnHero(2);
    steps().animateObstacles();
    EXPECT_EQ(run().lives, 0);
    EXPECT_EQ(screen.shownLives, 0);
    EXPECT_EQ(screen.endings, 1);
    EXPECT_EQ(run().gameState, GameState::OVER);
    EXPECT_TRUE(last->alreadyHit());
    EXPECT_FALSE(behind->alreadyHit());
    EXPECT_TRUE(steps().obstaclesToAnimate().empty());
    EXPECT_EQ(std::count(sounds().begin(), sounds().end(), "sndHurt"), 1);

    // Whatever still comes in while the run is over leaves with the next pass, untouched.
    game::Obstacle* late = screen.obstacleOnHero(3);
    steps().animateObstacles();
    EXPECT_FALSE(late->alreadyHit());
    EXPECT_FALSE(inPlay(late));
    EXPECT_EQ(screen.endings, 1);
}

// Every power-up's row decides alone whether a hit while it lasts is absorbed: the life kept, the speed
// slowed by a fifth, the obstacle turned 100 degrees away and no hurt; for the shipped rows and a shield the
// game does not ship.
class AbsorbedHits : public Hits {
protected:
    AbsorbedHits() : Hits(config()) {}
    static runtest::StandInScreen::Config config() {
        runtest::StandInScreen::Config c;
        c.table = runtest::shieldTable();
        return c;
    }
};

TEST_F(AbsorbedHits, FollowTheRowOfWhatLasts) {
    bool absorbs = false;
    bool costs = false;
    for (const game::TimedEffectRow& effect : run().table.effects) {
        SCOPED_TRACE(effect.slot);
        absorbs = absorbs || effect.absorbsHits;
        costs = costs || !effect.absorbsHits;
        run().timed = {};
        run().seconds(effect) = 5;
        run().playerSpeed = 1000;
        const int lives = run().lives;
        const auto heard = sounds().size();
        game::Obstacle* obstacle = screen.obstacleOnHero(4);
        obstacle->setPosition(std::string_view("bottom"));
        steps().animateObstacles();
        EXPECT_EQ(run().lives, effect.absorbsHits ? lives : lives - 1);
        EXPECT_DOUBLE_EQ(run().playerSpeed, effect.absorbsHits ? 800 : 500);
        EXPECT_NEAR(degrees(obstacle->rotation()), effect.absorbsHits ? 100 : 70, 1e-9);
        EXPECT_DOUBLE_EQ(run().hitObstacle, 30);
        EXPECT_EQ(
            std::count(sounds().begin() + static_cast<std::ptrdiff_t>(heard), sounds().end(), "sndHurt"),
            effect.absorbsHits ? 0 : 1);
        steps().disposeAll();
        run().lives = 3;
    }
    // The table tried both kinds of row.
    EXPECT_TRUE(absorbs);
    EXPECT_TRUE(costs);
    EXPECT_EQ(screen.endings, 0);
}

} // namespace

/*
 * Plays runs on a launched game and checks what the run screen makes of the rules: run-in,
 * steering, speed, hits, items, the fall, playing again, pause, and time in the background. Each
 * test launches its own game through RunFixture and calls play() before the run is started. It
 * then writes the fields of RunState or places objects, steps frames, and reads the outcome back
 * from the state, the hero and the HUD. The order matters because a written value shows its effect
 * only when the next frame runs. Most tests hold the obstacles back first, so that only the hits
 * they place can happen.
 */
#include "game/GameConstants.h"
#include "game/events/NavigationEvent.h"
#include "game/gameElements/BgLayer.h"
#include "game/gameElements/GameBackground.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/ItemKinds.h"
#include "game/gameElements/Obstacle.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/HeroSteering.h"
#include "game/screens/inGame/ObstacleSteps.h"
#include "game/screens/inGame/ParticleSteps.h"
#include "game/ui/GameOverContainer.h"
#include "game/ui/HUD.h"
#include "tests/game/run/RunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using game::GameConstants;
using game::GameState;
using game::HeroState;
using runtest::RunFixture;

// The first power-up of the table whose row does what `rule` names.
const game::TimedEffectRow& effectThat(bool game::TimedEffectRow::*rule) {
    for (const game::TimedEffectRow& effect : game::TIMED_EFFECTS) {
        if (effect.*rule) {
            return effect;
        }
    }
    // ADD_FAILURE marks the test as failed but lets it go on, so a row must still be returned; the
    // first one keeps the reference valid.
    ADD_FAILURE() << "no power-up does it";
    return game::TIMED_EFFECTS.front();
}

TEST(RunFlow, HeroRunsInFromTheLeftThenFliesAndFollowsATap) {
    RunFixture f;
    f.play();
    EXPECT_FALSE(f.screen().hero()->visible());
    EXPECT_DOUBLE_EQ(f.screen().hero()->x(), -960);

    ASSERT_TRUE(f.harness().press("startButton"));
    game::RunState& run = f.run();
    game::Hero* hero = f.screen().hero();
    EXPECT_TRUE(hero->visible());
    // One run-in tick so far: from x = -120 by a tenth of the screen, then held at the run-in bound w / 2.
    EXPECT_DOUBLE_EQ(hero->x(), 60);
    // The speed starts from 0 and each tick eases it by a hundredth of the way to 650: 0 + 650 *
    // 0.01 = 6.5.
    EXPECT_DOUBLE_EQ(run.playerSpeed, 6.5);
    f.frames(2);
    // Each run-in tick adds a tenth of the 960 wide screen, so two more ticks give 60 + 2 * 96 =
    // 252.
    EXPECT_DOUBLE_EQ(hero->x(), 252);
    EXPECT_EQ(run.gameState, GameState::IDLE);
    EXPECT_DOUBLE_EQ(run.scoreDistance, 0);
    f.frames(1);
    EXPECT_EQ(run.gameState, GameState::FLYING);
    EXPECT_EQ(hero->state(), HeroState::FLYING);

    // Never touched: the target is still the prepared position, so the hero drifts to the flight bound w.
    f.frames(90);
    EXPECT_NEAR(hero->x(), 120, 1e-6);
    EXPECT_NEAR(hero->y(), 270, 1e-6);

    f.harness().session().tap(400, 200);
    // The tap sets the target at once; no frame has run between the tap and these two checks.
    EXPECT_DOUBLE_EQ(run.touchX, 400);
    EXPECT_DOUBLE_EQ(run.touchY, 200);
    f.frames(120);
    EXPECT_NEAR(hero->x(), 400, 1);
    EXPECT_NEAR(hero->y(), 200, 1);
    EXPECT_GT(run.scoreDistance, 0);
    // The HUD shows whole units with a half rounded up, the same rounding the final result gets.
    EXPECT_EQ(f.screen().hud()->distance(), static_cast<int>(std::floor(run.scoreDistance + 0.5)));
}

TEST(RunFlow, SpeedEasesPerTickWithAndWithoutABoost) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    game::RunState& run = f.run();
    const game::TimedEffectRow& boost = effectThat(&game::TimedEffectRow::boostsSpeed);
    struct Case {
        double start;
        double coffee;
        std::vector<double> after;
    };
    // With a boost, a tick first goes a fifth of the way to 1400, then eases a hundredth of the
    // way back to 650. From 650 that is 650 + 150 = 800, then 800 - 1.5 = 798.5; the next tick
    // gives 918.8, then 916.112. Without a boost only the easing acts: 1000 - 3.5 = 996.5.
    const Case cases[] = {
        {650, 0, {650, 650}},
        {1000, 0, {996.5, 993.035}},
        {650, 100, {798.5, 916.112}},
    };
    for (const Case& c : cases) {
        run.playerSpeed = c.start;
        for (double expected : c.after) {
            // Ticks count the seconds down, so they are set again before each one. The 0 in the
            // other cases also ends any boost left from earlier.
            run.seconds(boost) = c.coffee;
            f.frames(1);
            EXPECT_NEAR(run.playerSpeed, expected, 1e-9) << "from " << c.start << " boost " << c.coffee;
        }
    }
    // Held in a boost the two steps balance a little below the top speed; without, they settle at 650.
    for (int i = 0; i < 400; ++i) {
        run.seconds(boost) = 100;
        f.frames(1);
    }
    // This is the speed that both steps together leave unchanged: v = 0.99 * (0.8 * v + 280) +
    // 6.5, so 0.208 * v = 283.7 and v is about 1363.9.
    EXPECT_NEAR(run.playerSpeed, 283.7 / 0.208, 1e-6);
    run.seconds(boost) = 0;
    // The gap to 650 shrinks only by a hundredth per tick, so it takes many ticks to close a gap
    // of about 714 to within 1e-6.
    f.frames(3000);
    EXPECT_NEAR(run.playerSpeed, 650, 1e-6);
}

// The hit's own rule is played on a stand-in screen (ObstaclesTest); here, what the run screen makes of it:
// the tick's easing before the hit, the lives on the HUD, the shake and the hero's hit state.
TEST(RunFlow, HitCostsALifeHalvesTheSpeedAndShakesForThirtyTicks) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    game::RunState& run = f.run();
    run.playerSpeed = 1000;
    // A power-up still running could absorb the hit or boost the speed, and either would change
    // the numbers below.
    run.timed = {};
    f.obstacleOnHero(1);
    f.frames(1);
    EXPECT_EQ(run.lives, 2);
    EXPECT_EQ(f.screen().hud()->lives(), 2);
    // The easing comes before the hit in the tick: 1000 becomes 996.5, which is then halved to
    // 498.25. Halving first would give another value.
    EXPECT_NEAR(run.playerSpeed, 996.5 * 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(run.hitObstacle, 30);

    bool shook = false;
    for (int tick = 1; tick <= 30; ++tick) {
        f.frames(1);
        // The shake weakens by one per tick and moves the screen by at most half the amplitude:
        // 28.9 / 2 = 14.45 at tick 1, 0.9 / 2 = 0.45 at tick 29. At tick 30 the formula turns
        // negative, so that tick is left to the exact checks after the loop.
        const double amplitude = 30 - tick - 0.1;
        if (tick < 30) {
            EXPECT_LE(std::abs(f.screen().x()), amplitude / 2 + 1e-9);
            EXPECT_LE(std::abs(f.screen().y()), amplitude / 2 + 1e-9);
            shook = shook || f.screen().x() != 0 || f.screen().y() != 0;
        }
        // Staying inside the obstacle costs nothing more.
        EXPECT_EQ(run.lives, 2);
    }
    // The bounds in the loop would also hold for a screen that never moved; this asks for at least
    // one real offset.
    EXPECT_TRUE(shook);
    EXPECT_DOUBLE_EQ(run.hitObstacle, 0);
    EXPECT_DOUBLE_EQ(f.screen().x(), 0);
    EXPECT_DOUBLE_EQ(f.screen().y(), 0);
    EXPECT_EQ(f.screen().hero()->state(), HeroState::HIT);
    // Steering again: the tilt rule brings the angle back into range.
    f.frames(1);
    EXPECT_LE(std::abs(game::HeroSteering::rotationDegrees(*f.screen().hero())), 30 + 1e-9);
}

// The item rules are played on a stand-in screen (ItemsTest); here, that what they show reaches the HUD: a
// coin-paying item and a diamond eaten in the same tick.
TEST(RunFlow, EatenItemsShowOnTheHud) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    game::InGame& screen = f.screen();
    game::RunState& run = f.run();
    f.harness().context().mission.TODAY_DIAMOND_NUMBER = 3;
    const game::Hero& hero = *screen.hero();
    // With the target on the hero's own place, steering does not carry it away from the items
    // before they are eaten.
    run.touchX = hero.x();
    run.touchY = hero.y();
    // Kinds that pay coins but also start a power-up are left out, so no timed effect interferes
    // with the tick.
    for (const game::ItemKindRow& row : game::ItemKinds::ITEMS) {
        if ((row.coins && row.timed == nullptr) || row.diamond) {
            game::Item* item = screen.items().placeItem(static_cast<int>(row.kind), hero.y());
            ASSERT_NE(item, nullptr);
            item->setX(hero.x());
        }
    }
    // Read just before the tick, so that the comparison covers only what these items pay.
    const int coins = run.scoreItems;
    f.frames(1);
    EXPECT_GT(run.scoreItems, coins);
    EXPECT_EQ(screen.hud()->foodScore(), run.scoreItems);
    EXPECT_EQ(f.harness().context().mission.TODAY_DIAMOND_NUMBER, 4);
    EXPECT_EQ(screen.hud()->diamondScore(), 4);
}

TEST(RunFlow, AnAbsorbedHitKeepsTheLivesAndTheHeroWhereItIs) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    game::RunState& run = f.run();
    run.playerSpeed = 1000;
    run.timed = {};
    // Five seconds are about 300 ticks, so the shield outlasts the 11 ticks played here.
    run.seconds(effectThat(&game::TimedEffectRow::absorbsHits)) = 5;
    f.obstacleOnHero(4);
    f.frames(1);
    EXPECT_EQ(run.lives, 3);
    EXPECT_EQ(f.screen().hud()->lives(), 3);
    // The place is read after the tick of the hit, and the hero's target was its own place when
    // the obstacle was put there. Any movement in the next ten ticks would therefore come from the
    // hit.
    const double x = f.screen().hero()->x();
    const double y = f.screen().hero()->y();
    f.frames(10);
    EXPECT_DOUBLE_EQ(f.screen().hero()->x(), x);
    EXPECT_DOUBLE_EQ(f.screen().hero()->y(), y);
    EXPECT_NE(f.screen().hero()->state(), HeroState::HIT);
}

TEST(RunFlow, FifthHitOfFiveLivesEndsTheRunAndTheFallHandsOverTheResult) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    game::RunState& run = f.run();
    // Written straight into the state; the HUD picks it up in the next frame.
    run.lives = 5;
    f.frames(1);
    EXPECT_EQ(f.screen().hud()->lives(), 5);
    for (int hit = 1; hit <= 4; ++hit) {
        run.timed = {};
        f.obstacleOnHero(1);
        f.frames(1);
        EXPECT_EQ(run.lives, 5 - hit);
        // Out of the hit state and away from the obstacle, which keeps flying left.
        f.frames(30);
    }
    run.timed = {};
    f.obstacleOnHero(1);
    f.frames(1);
    EXPECT_EQ(run.lives, 0);
    EXPECT_EQ(f.screen().hud()->lives(), 0);
    EXPECT_EQ(run.gameState, GameState::OVER);
    // The pass that ended the run cleared its obstacles (ObstaclesTest); the wind streaks went with it, and
    // what is left of the play goes with the first tick of the fall.
    EXPECT_TRUE(f.screen().particles().windParticlesToAnimate().empty());

    // The result is what the tick of the last hit reached; a half rounds up.
    run.scoreDistance = 12.5;
    const int coins = run.scoreItems;
    const int diamonds = run.diamondItems;
    // Every consumable is switched on here so that the check after the fall shows they were really
    // cleared, not merely never set.
    run.active.fill(true);
    int fallTicks = 0;
    // The cap of 200 ticks ends the loop if no result ever arrives; the assertion after it then
    // reports that before the result is read.
    while (!f.screen().lastRunResult() && fallTicks < 200) {
        const double y = f.screen().hero()->y();
        f.frames(1);
        ++fallTicks;
        // The hero must sink on every tick of the fall except the one that hands over the result,
        // which is not held to this.
        if (!f.screen().lastRunResult()) {
            EXPECT_GT(f.screen().hero()->y(), y);
        }
        EXPECT_TRUE(f.screen().items().itemsToAnimate().empty());
        EXPECT_TRUE(f.screen().obstacles().obstaclesToAnimate().empty());
        EXPECT_DOUBLE_EQ(run.scoreDistance, 12.5);
    }
    ASSERT_TRUE(f.screen().lastRunResult());
    EXPECT_GT(fallTicks, 10);
    // floor(12.5 + 0.5) = 13.
    EXPECT_EQ(f.screen().lastRunResult()->distance, 13);
    EXPECT_EQ(f.screen().lastRunResult()->score, coins);
    EXPECT_EQ(f.screen().lastRunResult()->diamondNumber, diamonds);
    EXPECT_DOUBLE_EQ(run.playerSpeed, 0);
    for (const bool active : run.active) {
        EXPECT_FALSE(active);
    }

    game::GameOverContainer& panel = *f.screen().gameOverContainer();
    EXPECT_TRUE(panel.visible());
    // The panel has to be the last child, since later children are drawn over earlier ones.
    EXPECT_EQ(f.screen().getChildIndex(&panel), f.screen().numChildren() - 1);
    f.frames(61);
    EXPECT_DOUBLE_EQ(panel.alpha(), 1);

    const auto reports = f.harness().reportEvents();
    // Counted after the panel's 61 extra frames, so a report repeated on later ticks would be
    // caught too.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "END_GAME"), 1);
    const auto analytics = f.harness().analyticsEvents();
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "User END_GAME"), 1);
}

TEST(RunFlow, PlayAgainFadesThePanelAndPreparesARunThatKeepsTheObstacleGap) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    f.run().timed = {};
    // Three obstacles overlap the hero in the same tick and use up all three lives at once, so no
    // hit state has to pass between them.
    for (int i = 0; i < 3; ++i) {
        f.obstacleOnHero(1);
    }
    f.frames(1);
    ASSERT_TRUE(f.harness().runUntil([&] { return f.screen().lastRunResult().has_value(); }, 300));
    // An arbitrary mark in place of the value set by holdObstacles(); finding it again below shows
    // that preparing the next run leaves the gap alone.
    f.run().obstacleGapCount = 777;

    game::GameOverContainer& panel = *f.screen().gameOverContainer();
    game::navigate(panel, game::Destination::PLAY_AGAIN, false);
    f.frames(30);
    EXPECT_TRUE(panel.visible());
    EXPECT_LT(panel.alpha(), 1);
    f.frames(35);
    EXPECT_FALSE(panel.visible());
    EXPECT_TRUE(f.harness().isShown("startButton"));
    EXPECT_EQ(f.run().lives, 3);
    EXPECT_DOUBLE_EQ(f.run().obstacleGapCount, 777);
    EXPECT_EQ(f.run().gameState, GameState::IDLE);
}

TEST(RunFlow, PauseFreezesTheRunButNotTheTilt) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.frames(30);
    game::RunState& run = f.run();
    ASSERT_TRUE(f.harness().press("pauseButton"));
    ASSERT_TRUE(run.gamePaused);
    // The tap on the button moved the target too.
    EXPECT_LT(run.touchY, 100);

    const double distance = run.scoreDistance;
    // Layer 4 has parallax depth 1 and moves the most per tick, so a scroll during the pause would
    // show here most clearly.
    const double layer = f.screen().background()->layer(4)->x();
    std::vector<double> itemX;
    for (const game::Item* item : f.screen().items().itemsToAnimate()) {
        itemX.push_back(item->x());
    }
    const double heroX = f.screen().hero()->x();
    f.harness().session().tilt(0.1, 0, 1);
    f.frames(20);
    EXPECT_DOUBLE_EQ(run.scoreDistance, distance);
    EXPECT_DOUBLE_EQ(f.screen().background()->layer(4)->x(), layer);
    // The sizes must match before the loop below uses one list's index in the other.
    ASSERT_EQ(f.screen().items().itemsToAnimate().size(), itemX.size());
    for (std::size_t i = 0; i < itemX.size(); ++i) {
        EXPECT_DOUBLE_EQ(f.screen().items().itemsToAnimate()[i]->x(), itemX[i]);
    }
    // This tilt moves the hero 10.5 to the left per tick, 210 over 20 ticks, with one step of
    // tolerance.
    EXPECT_NEAR(f.screen().hero()->x(), heroX - 20 * 10.5, 10.5 + 1e-9);

    f.harness().session().tilt(0, 0, 1);
    ASSERT_TRUE(f.harness().press("pauseButton"));
    EXPECT_FALSE(run.gamePaused);
    f.frames(2);
    EXPECT_GT(run.scoreDistance, distance);
    const auto reports = f.harness().reportEvents();
    // Pausing and resuming are reported alike, once for each press.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "PauseButtonClick da InGame"), 2);
}

TEST(RunFlow, TimeInTheBackgroundIsNotPlay) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    f.frames(30);
    game::RunState& run = f.run();
    const double before = run.scoreDistance;
    f.frames(1);
    // One ordinary frame's distance is the measure for the frame after the return.
    const double oneFrame = run.scoreDistance - before;
    const game::Item* item = f.screen().items().itemsToAnimate().front();
    const double itemX = item->x();

    f.harness().session().deactivate();
    // Thirty seconds would be about 1800 frames of play if the clock were simply read on.
    f.harness().runUntilMs(f.harness().session().nowMs() + 30000);
    f.harness().session().activate();
    f.frames(1);
    EXPECT_NEAR(run.elapsed, 1.0 / 60, 1e-9);
    EXPECT_NEAR(run.scoreDistance - before - oneFrame, oneFrame, 0.01);
    // One frame at the current speed, about 650 / 60 = 10.8, is all the item may have moved.
    EXPECT_NEAR(item->x(), itemX - run.playerSpeed / 60, 1);
}

TEST(RunFlow, BackKeyDuringARunLeavesTheRunAlone) {
    RunFixture f;
    f.play();
    f.startFlying();
    const double distance = f.run().scoreDistance;
    f.harness().session().keyBack();
    f.frames(5);
    EXPECT_EQ(f.run().gameState, GameState::FLYING);
    EXPECT_FALSE(f.run().gamePaused);
    // The distance still grows, so the key neither paused the run nor ended it.
    EXPECT_GT(f.run().scoreDistance, distance);
    EXPECT_TRUE(f.screen().visible());
}

} // namespace

// The power-up and hit rules on a run's state alone, without booting the game: what lasts, what a hit costs,
// how a power-up's time is set and counted down, on rows of the test's own that each do one thing.

#include "game/screens/inGame/RunState.h"
#include "game/gameElements/ItemKinds.h"
#include "tests/game/run/ShieldRows.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A boost, a pull and the shield, each lengthened by another consumable.
constexpr std::array<game::TimedEffectRow, 3> EFFECTS = {{
    {0, 5, game::Consumable::VELOCITY, nullptr, nullptr, nullptr, true, false, false, 1},
    {1, 4, game::Consumable::ATTRACTOR, nullptr, nullptr, nullptr, false, true, false, 1},
    {2, runtest::SHIELD.durationSeconds, runtest::SHIELD.extendedBy, nullptr, nullptr, nullptr, false, false,
     true, 1},
}};
const game::TimedEffectRow& SHIELD = EFFECTS[2];

game::RunState runWith(const std::array<double, 3>& seconds) {
    game::RunState run;
    run.table.effects = EFFECTS;
    for (const game::TimedEffectRow& effect : EFFECTS) {
        run.seconds(effect) = seconds[effect.slot];
    }
    return run;
}

} // namespace

// Each rule holds while some power-up whose row has it lasts, and only then; a hit follows the absorbing one.
TEST(RunRules, WhatLastsDecidesTheSpeedThePullAndTheHit) {
    struct Case {
        std::array<double, 3> seconds; // boost, pull, shield
        bool boosts;
        bool attracts;
        bool absorbs;
    };
    const Case cases[] = {
        {{0, 0, 0}, false, false, false},     {{1, 0, 0}, true, false, false},
        {{0, 1, 0}, false, true, false},      {{0, 0, 1}, false, false, true},
        {{1, 0, 1}, true, false, true},       {{0, 2, 3}, false, true, true},
        {{-0.01, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds[0] << " " << c.seconds[1] << " " << c.seconds[2]);
        const game::RunState run = runWith(c.seconds);
        EXPECT_EQ(run.lasting(&game::TimedEffectRow::boostsSpeed), c.boosts);
        EXPECT_EQ(run.lasting(&game::TimedEffectRow::attractsItems), c.attracts);
        EXPECT_EQ(run.lasting(&game::TimedEffectRow::absorbsHits), c.absorbs);
        const game::HitOutcome hit = run.hitOutcome();
        EXPECT_EQ(hit.costsLife, !c.absorbs);
        EXPECT_DOUBLE_EQ(hit.speedFactor, c.absorbs ? 0.8 : 0.5);
        EXPECT_DOUBLE_EQ(hit.turnDegrees, c.absorbs ? 100 : 70);
    }
}

// A power-up's item sets its full time (never adds to what is left), plus its consumable's amount while the
// run has that consumable; the countdown takes each tick's seconds from every running power-up and from no
// other.
TEST(RunRules, APowerUpsTimeIsSetLengthenedAndCountedDown) {
    game::ConsumableCatalogue consumables = game::ItemKinds::consumablesBuiltIn();
    for (const game::TimedEffectRow& effect : EFFECTS) {
        SCOPED_TRACE(effect.slot);
        game::RunState run = runWith({0, 0, 0});
        run.seconds(effect) = 3;
        EXPECT_DOUBLE_EQ(run.start(effect, consumables), effect.durationSeconds);
        run.activateOnly(static_cast<int>(game::ItemKinds::row(*effect.extendedBy)));
        const int amount = consumables[game::ItemKinds::row(*effect.extendedBy)].amount;
        EXPECT_DOUBLE_EQ(run.start(effect, consumables), effect.durationSeconds + amount);

        run.elapsed = 0.5;
        run.countDown();
        EXPECT_DOUBLE_EQ(run.seconds(effect), effect.durationSeconds + amount - 0.5);
        for (const game::TimedEffectRow& other : EFFECTS) {
            if (&other != &effect) {
                EXPECT_DOUBLE_EQ(run.seconds(other), 0) << "slot " << other.slot;
            }
        }
    }
    // The shield's row alone decides: nothing else absorbs a hit while it is not running.
    game::RunState run = runWith({0, 5, 0});
    run.start(SHIELD, consumables);
    EXPECT_FALSE(run.hitOutcome().costsLife);
}

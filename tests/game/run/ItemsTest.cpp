#include "game/GameConstants.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/ItemKinds.h"
#include "game/gameElements/Particle.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/ParticleSteps.h"
#include "game/ui/HUD.h"
#include "platform/Calendar.h"
#include "tests/game/run/RunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using game::GameConstants;

// A prepared run with the item step driven by hand: hero at (300, 250), nothing moves with the scenery.
class Items : public ::testing::Test {
protected:
    explicit Items(support::GameHarness::Config config = {}) : f(config) {}
    void SetUp() override {
        f.play();
        run().heroX = 300;
        run().heroY = 250;
        run().playerSpeed = 0;
        run().elapsed = 1.0 / 60;
    }
    game::RunState& run() { return f.run(); }
    game::FoodItemSteps& steps() { return f.screen().items(); }
    game::Item* itemAt(int type, double x, double y) {
        game::Item* item = steps().placeItem(type, y);
        item->setX(x);
        return item;
    }
    bool inPlay(const game::Item* item) {
        const auto& list = steps().itemsToAnimate();
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    runtest::RunFixture f;
};

TEST_F(Items, CollectedStrictlyInsideTheSquaredRadiusAndLeavingBelowMinus80) {
    struct Case {
        double dx, dy;
        bool collected;
    };
    const Case cases[] = {
        {0, 0, true}, {70, std::sqrt(99.0), true}, {70, 10, false}, {-10, 69.9, true}, {0, 71, false}};
    for (const Case& c : cases) {
        game::Item* item = itemAt(1, 300 + c.dx, 250 + c.dy);
        steps().animateFoodItems();
        EXPECT_EQ(inPlay(item), !c.collected) << c.dx << ", " << c.dy;
        steps().disposeAll();
    }
    game::Item* atEdge = itemAt(2, -80, 250);
    game::Item* past = itemAt(3, -80.5, 250);
    game::Item* behind = itemAt(4, -81, 250);
    game::Item* next = itemAt(5, 900, 250);
    run().playerSpeed = 60;
    steps().animateFoodItems();
    EXPECT_FALSE(inPlay(atEdge)); // -80 less this tick's 1 pixel
    EXPECT_FALSE(inPlay(past));
    EXPECT_FALSE(inPlay(behind));
    // Items leaving in the same pass do not keep the next one from moving.
    EXPECT_TRUE(inPlay(next));
    EXPECT_DOUBLE_EQ(next->x(), 899);
    EXPECT_EQ(run().scoreItems, 3);
    run().playerSpeed = 0;
    game::Item* stays = itemAt(1, -80, 100);
    steps().animateFoodItems();
    EXPECT_TRUE(inPlay(stays));
}

TEST_F(Items, EachKindCountsAndTheCoinConsumableDoublesOnlyCoins) {
    struct Case {
        int type;
        bool coinActive;
        int coins;
        double coffee;
        double mushroom;
        int diamonds;
    };
    const Case cases[] = {
        {1, false, 1, 0, 0, 0}, {5, true, 2, 0, 0, 0}, {6, false, 1, 5, 0, 0}, {6, true, 2, 5, 0, 0},
        {7, false, 1, 0, 4, 0}, {7, true, 2, 0, 4, 0}, {12, true, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        run().scoreItems = 0;
        run().seconds(game::SPEED) = 0;
        run().seconds(game::ATTRACTION) = 0;
        run().diamondItems = 0;
        f.harness().context().mission.TODAY_DIAMOND_NUMBER = 3;
        run().active[2] = c.coinActive;
        itemAt(c.type, 300, 250);
        steps().animateFoodItems();
        EXPECT_EQ(run().scoreItems, c.coins);
        if (c.coins > 0) {
            EXPECT_EQ(f.screen().hud()->foodScore(), c.coins);
        }
        EXPECT_DOUBLE_EQ(run().seconds(game::SPEED), c.coffee);
        EXPECT_DOUBLE_EQ(run().seconds(game::ATTRACTION), c.mushroom);
        EXPECT_EQ(run().diamondItems, c.diamonds);
        EXPECT_EQ(f.harness().context().mission.TODAY_DIAMOND_NUMBER, 3 + c.diamonds);
    }
    EXPECT_EQ(f.screen().hud()->diamondScore(), 4);
}

TEST_F(Items, APowerUpSetsItsTimeAndItsConsumableDoublesIt) {
    run().seconds(game::SPEED) = 3;
    itemAt(6, 300, 250);
    steps().animateFoodItems();
    EXPECT_DOUBLE_EQ(run().seconds(game::SPEED), 5);
    run().active[0] = true;
    run().active[1] = true;
    itemAt(6, 300, 250);
    itemAt(7, 300, 250);
    steps().animateFoodItems();
    EXPECT_DOUBLE_EQ(run().seconds(game::SPEED), 10);
    EXPECT_DOUBLE_EQ(run().seconds(game::ATTRACTION), 8);
}

TEST_F(Items, MushroomPullsOnlyFoodTowardsTheHero) {
    run().seconds(game::ATTRACTION) = 2;
    run().playerSpeed = 600;
    game::Item* food = itemAt(3, 1300, 450);
    game::Item* coffee = itemAt(6, 1300, 450);
    steps().animateFoodItems();
    EXPECT_DOUBLE_EQ(food->x(), 1300 - 1000 * 0.2);
    EXPECT_DOUBLE_EQ(food->y(), 450 - 200 * 0.2);
    EXPECT_DOUBLE_EQ(coffee->x(), 1290);
    EXPECT_DOUBLE_EQ(coffee->y(), 450);
}

TEST_F(Items, PatternDrawFollowsItsOdds) {
    std::map<int, int> counts;
    constexpr int DRAWS = 40000;
    for (int i = 0; i < DRAWS; ++i) {
        steps().pattern().patternChange = 0;
        steps().setFoodItemsPattern();
        ++counts[steps().pattern().pattern];
    }
    for (int p : {1, 2, 3, 4}) {
        EXPECT_NEAR(counts[p] / double(DRAWS), 0.175, 0.01) << "pattern " << p;
    }
    for (int p : {11, 12, 13}) {
        EXPECT_NEAR(counts[p] / double(DRAWS), 0.1, 0.01) << "pattern " << p;
    }
    EXPECT_EQ(counts.size(), 7u);
}

TEST_F(Items, PatternsLayTheirItemsBeyondTheRightEdge) {
    auto& p = steps().pattern();
    auto placedYs = [&] {
        std::vector<double> ys;
        for (const game::Item* item : steps().itemsToAnimate()) {
            EXPECT_DOUBLE_EQ(item->x(), 960 + item->width());
            ys.push_back(item->y());
        }
        steps().disposeAll();
        return ys;
    };

    // The first items of a run form a row along the top of the playfield.
    p.pattern = 1;
    p.patternPosY = 100;
    int onTop = 0;
    for (int i = 0; i < 200; ++i) {
        steps().reuseAndConfigureFoodItem();
        const auto ys = placedYs();
        ASSERT_EQ(ys.size(), 1u);
        onTop += ys[0] == 100;
        p.patternPosY = 100;
    }
    EXPECT_NEAR(onTop / 200.0, 0.9, 0.07);

    // A column: 40 apart, its first height drawn once, inside its length and above 80% of the screen.
    p.pattern = 2;
    p.patternStep = 40;
    p.patternOnce = true;
    steps().reuseAndConfigureFoodItem();
    const auto column = placedYs();
    ASSERT_FALSE(column.empty());
    EXPECT_GE(column.front(), 100);
    EXPECT_LE(column.front(), 390);
    for (std::size_t i = 1; i < column.size(); ++i) {
        EXPECT_DOUBLE_EQ(column[i] - column[i - 1], 40);
    }
    EXPECT_LT(column.back() + 40, 540 * 0.8);
    EXPECT_LT(column.back() + 40, column.front() + p.patternLength);
    steps().reuseAndConfigureFoodItem();
    EXPECT_EQ(placedYs(), column);

    // A zig-zag turns up below bottom - 50 and down above the top, and restarts at the top when outside.
    p.pattern = 3;
    p.patternStep = 30;
    p.patternDirection = 1;
    p.patternPosY = 300;
    std::vector<double> zig;
    for (int i = 0; i < 20; ++i) {
        steps().reuseAndConfigureFoodItem();
        for (double y : placedYs()) {
            zig.push_back(y);
        }
    }
    ASSERT_GE(zig.size(), 10u);
    EXPECT_EQ(zig[0], 300);
    EXPECT_EQ(zig[1], 330);
    EXPECT_EQ(zig[2], 360);
    EXPECT_EQ(zig[3], 330);
    for (double y : zig) {
        EXPECT_GE(y, 100);
        EXPECT_LE(y, 390);
    }
    p.patternPosY = 395;
    p.patternDirection = -1;
    steps().reuseAndConfigureFoodItem();
    EXPECT_TRUE(placedYs().empty());
    EXPECT_EQ(p.patternPosY, 100);

    // Scattered columns: 100 to 200 apart, every item above bottom - step. Nothing three times in ten, and
    // nothing either when the drawn row lies within a step of the bottom (101 of the 291 rows).
    p.pattern = 4;
    p.patternStep = 100;
    int empty = 0;
    for (int i = 0; i < 300; ++i) {
        const auto ys = (steps().reuseAndConfigureFoodItem(), placedYs());
        empty += ys.empty();
        for (std::size_t k = 0; k < ys.size(); ++k) {
            EXPECT_LT(ys[k] + 100, 390);
            if (k > 0) {
                EXPECT_GE(ys[k] - ys[k - 1], 100);
                EXPECT_LE(ys[k] - ys[k - 1], 200);
            }
        }
    }
    EXPECT_NEAR(empty / 300.0, 0.3 + 0.7 * 101 / 291, 0.08);

    // Specials: a power-up at a random row, a diamond only while the day has fewer than ten.
    p.pattern = 11;
    std::map<int, int> powerUps;
    for (int i = 0; i < 200; ++i) {
        steps().reuseAndConfigureFoodItem();
        ASSERT_EQ(steps().itemsToAnimate().size(), 1u);
        ++powerUps[steps().itemsToAnimate()[0]->foodItemType()];
        EXPECT_DOUBLE_EQ(steps().itemsToAnimate()[0]->y(), p.patternPosY);
        placedYs();
    }
    EXPECT_EQ(powerUps.size(), 2u);
    EXPECT_GT(powerUps[6], 70);
    EXPECT_GT(powerUps[7], 70);
    p.pattern = 12;
    f.harness().context().mission.TODAY_DIAMOND_NUMBER = 9;
    steps().reuseAndConfigureFoodItem();
    ASSERT_EQ(steps().itemsToAnimate().size(), 1u);
    EXPECT_EQ(steps().itemsToAnimate()[0]->foodItemType(), 12);
    placedYs();
    f.harness().context().mission.TODAY_DIAMOND_NUMBER = 10;
    steps().reuseAndConfigureFoodItem();
    EXPECT_TRUE(placedYs().empty());
    // Outside every event window the event pattern places nothing either.
    p.pattern = 13;
    steps().reuseAndConfigureFoodItem();
    EXPECT_TRUE(placedYs().empty());
}

TEST_F(Items, PlacementWaitsForThirtyPixelsOfFlight) {
    auto& p = steps().pattern();
    p.pattern = 1;
    p.patternGapCount = 0;
    run().playerSpeed = 650;
    std::vector<int> placedOn;
    for (int tick = 1; tick <= 12; ++tick) {
        const auto before = steps().itemsToAnimate().size();
        steps().createFoodItemsPattern();
        if (steps().itemsToAnimate().size() > before) {
            placedOn.push_back(tick);
        }
    }
    // 650 px/s at 60 frames a second: every fourth tick, and the placing tick adds nothing to the count.
    EXPECT_EQ(placedOn, (std::vector<int>{4, 8, 12}));
}

TEST_F(Items, PoolsRunDryWithoutStoppingTheTick) {
    for (int i = 0; i < 16; ++i) {
        itemAt(1, 300, 250);
    }
    steps().animateFoodItems();
    EXPECT_EQ(run().scoreItems, 16);
    game::ParticleSteps& particles = f.screen().particles();
    EXPECT_EQ(particles.eatParticlesToAnimate().size(), 30u);
    EXPECT_EQ(particles.eatParticlesPool().size(), 30);
    // Shrinking by 0.03 a tick from 0.3 to 0.6, every sparkle has gone within twenty ticks.
    for (int i = 0; i < 20; ++i) {
        particles.animateEatParticles();
    }
    EXPECT_TRUE(particles.eatParticlesToAnimate().empty());

    for (int i = 0; i < 31; ++i) {
        particles.createWindForce();
    }
    EXPECT_EQ(particles.windParticlesToAnimate().size(), 30u);
    game::Particle* streak = particles.windParticlesToAnimate().front();
    streak->setScale(0.5);
    const double x = streak->x();
    particles.animateWindParticles();
    EXPECT_DOUBLE_EQ(streak->x(), x - 50);

    // Two hundred items at most, whatever the patterns ask for.
    steps().disposeAll();
    for (int i = 0; i < 250; ++i) {
        steps().placeItem(1, 200);
    }
    EXPECT_EQ(steps().itemsToAnimate().size(), 200u);
    EXPECT_EQ(steps().itemsPool().checkOut(), nullptr);
}

// 5 May 2014, inside the built-in promotion.
class EventItems : public Items {
protected:
    EventItems() : Items(config()) {}
    static support::GameHarness::Config config() {
        support::GameHarness::Config c;
        c.startTimeMs = platform::fromLocalTime(2014, 4, 5, 12, 0, 0);
        return c;
    }
};

TEST_F(EventItems, EventItemsComeAndPayTheirBonusOnlyInsideTheWindow) {
    auto& p = steps().pattern();
    p.pattern = 13;
    p.patternPosY = 222;
    steps().reuseAndConfigureFoodItem();
    ASSERT_EQ(steps().itemsToAnimate().size(), 1u);
    EXPECT_EQ(steps().itemsToAnimate()[0]->foodItemType(), 13);
    EXPECT_DOUBLE_EQ(steps().itemsToAnimate()[0]->y(), 222);
    steps().disposeAll();

    run().active[2] = true;
    for (int i = 0; i < 20; ++i) {
        const int before = run().scoreItems;
        itemAt(13, 300, 250);
        steps().animateFoodItems();
        const int bonus = run().scoreItems - before;
        EXPECT_GE(bonus, 51);
        EXPECT_LE(bonus, 100);
    }
}

TEST_F(Items, EventItemOutsideTheWindowGivesNothing) {
    itemAt(13, 300, 250);
    steps().animateFoodItems();
    EXPECT_EQ(run().scoreItems, 0);
    EXPECT_TRUE(steps().itemsToAnimate().empty());
}

// Every type the run can draw finds its own row of the table, every type beyond the promotion's row that
// row, and no other type a row; every power-up that lasts has a slot of its own in the run and an item that
// gives it.
TEST(ItemKindTable, TypesFindTheirRowsAndEffectsTheirSlots) {
    const game::ItemKindRow* promotion = nullptr;
    int highest = 0;
    for (const game::ItemKindRow& row : game::ItemKinds::ITEMS) {
        const game::ItemKindRow* found = game::ItemKinds::find(static_cast<int>(row.kind));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->kind, row.kind);
        highest = std::max(highest, static_cast<int>(row.kind));
        promotion = row.promotion ? &row : promotion;
    }
    ASSERT_NE(promotion, nullptr);
    EXPECT_EQ(game::ItemKinds::find(static_cast<int>(promotion->kind) + 1), promotion);
    for (int type = 0; type < highest; ++type) {
        const bool listed =
            std::any_of(game::ItemKinds::ITEMS.begin(), game::ItemKinds::ITEMS.end(),
                        [type](const auto& row) { return static_cast<int>(row.kind) == type; });
        EXPECT_EQ(game::ItemKinds::find(type) != nullptr, listed) << type;
    }
    std::set<std::size_t> slots;
    for (const game::TimedEffectRow& effect : game::TIMED_EFFECTS) {
        EXPECT_LT(effect.slot, game::TIMED_SLOTS);
        EXPECT_TRUE(slots.insert(effect.slot).second) << "slot " << effect.slot << " taken twice";
        EXPECT_TRUE(std::any_of(game::ItemKinds::ITEMS.begin(), game::ItemKinds::ITEMS.end(),
                                [&effect](const auto& row) { return row.timed == &effect; }));
    }
    for (std::size_t i = 0; i < game::ItemKinds::CONSUMABLES.size(); ++i) {
        EXPECT_EQ(game::ItemKinds::row(game::ItemKinds::CONSUMABLES[i].kind), i) << "rows in catalogue order";
    }
}

} // namespace

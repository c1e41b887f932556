// The item rules on the real item steps, played on a stand-in run screen: collecting, paying, the power-ups'
// time and pull, the patterns and the pools.
#include "engine/ParticleSystem.h"
#include "game/GameConstants.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/ItemKinds.h"
#include "game/gameElements/Particle.h"
#include "platform/Calendar.h"
#include "tests/game/run/ShieldRows.h"
#include "tests/game/run/StandInScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using game::GameConstants;
using game::ItemKinds;

// The first item type of the table whose row holds.
template <class Rule> int typeWhere(Rule rule) {
    for (const game::ItemKindRow& row : ItemKinds::ITEMS) {
        if (rule(row)) {
            return static_cast<int>(row.kind);
        }
    }
    ADD_FAILURE() << "no row of the table holds";
    return 0;
}

// Plain food: coins and nothing else.
int foodType() {
    return typeWhere([](const game::ItemKindRow& row) {
        return row.coins && row.timed == nullptr && !row.diamond && !row.promotion;
    });
}

// A prepared run with the item step driven by hand: hero at (300, 250), nothing moves with the scenery.
class Items : public ::testing::Test {
protected:
    explicit Items(runtest::StandInScreen::Config config = {}) : screen(config) {}
    game::RunState& run() { return screen.run(); }
    game::FoodItemSteps& steps() { return screen.items(); }
    game::GameContext& context() { return screen.context(); }
    game::Item* itemAt(int type, double x, double y) { return screen.itemAt(type, x, y); }
    bool inPlay(const game::Item* item) { return screen.inPlay(item); }
    runtest::StandInScreen screen;
};

TEST_F(Items, CollectedStrictlyInsideTheSquaredRadiusAndLeavingBelowMinus80) {
    const int food = foodType();
    struct Case {
        double dx, dy;
        bool collected;
    };
    const Case cases[] = {
        {0, 0, true}, {70, std::sqrt(99.0), true}, {70, 10, false}, {-10, 69.9, true}, {0, 71, false}};
    for (const Case& c : cases) {
        game::Item* item = itemAt(food, 300 + c.dx, 250 + c.dy);
        steps().animateFoodItems();
        EXPECT_EQ(inPlay(item), !c.collected) << c.dx << ", " << c.dy;
        steps().disposeAll();
    }
    game::Item* atEdge = itemAt(food, -80, 250);
    game::Item* past = itemAt(food, -80.5, 250);
    game::Item* behind = itemAt(food, -81, 250);
    game::Item* next = itemAt(food, 900, 250);
    run().playerSpeed = 60;
    steps().animateFoodItems();
    EXPECT_FALSE(inPlay(atEdge)); // -80 less this tick's 1 pixel
    EXPECT_FALSE(inPlay(past));
    EXPECT_FALSE(inPlay(behind));
    // Items leaving in the same pass do not keep the next one from moving.
    EXPECT_TRUE(inPlay(next));
    EXPECT_DOUBLE_EQ(next->x(), 899);
    // Only the three reached were paid.
    EXPECT_EQ(run().scoreItems, 3 * GameConstants::coinPowerFactor);
    run().playerSpeed = 0;
    game::Item* stays = itemAt(food, -80, 100);
    steps().animateFoodItems();
    EXPECT_TRUE(inPlay(stays));
}

// Every kind outside a promotion, eaten with and without the coin consumable, does what its row says: its
// coins (the consumable's amount while it is active, else the plain value), its power-up's full time, the
// day's diamond, its sound, and the readouts of what changed.
TEST_F(Items, EveryKindPaysWhatItsRowSays) {
    const game::ConsumableCatalogue& consumables = context().catalogues.CONSUMABLES;
    for (const game::ItemKindRow& row : ItemKinds::ITEMS) {
        if (row.promotion) {
            continue;
        }
        for (const bool coinActive : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "type " << static_cast<int>(row.kind) << (coinActive ? ", coin" : ""));
            run().scoreItems = 0;
            run().timed = {};
            run().diamondItems = 0;
            context().mission.TODAY_DIAMOND_NUMBER = 3;
            screen.shownFoodScore = -1;
            screen.shownDiamondScore = -1;
            run().activateOnly(coinActive ? static_cast<int>(ItemKinds::row(game::Consumable::COIN)) : -1);
            const int coin = coinActive ? consumables[ItemKinds::row(game::Consumable::COIN)].amount
                                        : GameConstants::coinPowerFactor;
            itemAt(static_cast<int>(row.kind), 300, 250);
            steps().animateFoodItems();

            EXPECT_EQ(run().scoreItems, row.coins ? coin : 0);
            EXPECT_EQ(screen.shownFoodScore, row.coins ? coin : -1);
            for (const game::TimedEffectRow& effect : run().table.effects) {
                const bool lengthened = effect.extendedBy && run().isActive(*effect.extendedBy);
                const double seconds =
                    effect.durationSeconds +
                    (lengthened ? consumables[ItemKinds::row(*effect.extendedBy)].amount : 0);
                EXPECT_DOUBLE_EQ(run().seconds(effect), row.timed == &effect ? seconds : 0)
                    << "slot " << effect.slot;
            }
            EXPECT_EQ(run().diamondItems, row.diamond ? 1 : 0);
            EXPECT_EQ(context().mission.TODAY_DIAMOND_NUMBER, row.diamond ? 4 : 3);
            EXPECT_EQ(screen.shownDiamondScore, row.diamond ? 4 : -1);
            ASSERT_FALSE(screen.heard().empty());
            EXPECT_EQ(screen.heard().back(), (context().media.sounds.*row.sound).name());
        }
    }
}

// A power-up's item gives it its full time again, never added to what is left, lengthened by its
// consumable's amount while the run has that consumable, and starts its trail.
class PowerUpItems : public Items {
protected:
    PowerUpItems() : Items(config()) {}
    static runtest::StandInScreen::Config config() {
        runtest::StandInScreen::Config c;
        c.trails = true;
        return c;
    }
};

TEST_F(PowerUpItems, SetTheirFullTimeLengthenedByTheirConsumableAndStartTheirTrail) {
    int powerUps = 0;
    for (const game::ItemKindRow& row : ItemKinds::ITEMS) {
        if (row.timed == nullptr) {
            continue;
        }
        ++powerUps;
        const game::TimedEffectRow& effect = *row.timed;
        SCOPED_TRACE(effect.slot);
        run().timed = {};
        run().activateOnly(-1);
        run().seconds(effect) = effect.durationSeconds - 1;
        engine::ParticleSystem* trail = screen.trail(effect);
        ASSERT_NE(trail, nullptr);
        EXPECT_FALSE(trail->isEmitting());
        itemAt(static_cast<int>(row.kind), 300, 250);
        steps().animateFoodItems();
        EXPECT_DOUBLE_EQ(run().seconds(effect), effect.durationSeconds);
        EXPECT_TRUE(trail->isEmitting());

        ASSERT_TRUE(effect.extendedBy);
        run().activateOnly(static_cast<int>(ItemKinds::row(*effect.extendedBy)));
        itemAt(static_cast<int>(row.kind), 300, 250);
        steps().animateFoodItems();
        EXPECT_DOUBLE_EQ(run().seconds(effect),
                         effect.durationSeconds +
                             context().catalogues.CONSUMABLES[ItemKinds::row(*effect.extendedBy)].amount);
    }
    EXPECT_GT(powerUps, 0);
}

// While a power-up that attracts lasts, every kind whose row says so moves a fifth of the way to the hero
// each tick instead of drifting with the flight; the others drift.
TEST_F(Items, AnAttractingPowerUpPullsOnlyTheKindsItsRowsName) {
    const game::TimedEffectRow* attracting = nullptr;
    for (const game::TimedEffectRow& effect : run().table.effects) {
        attracting = effect.attractsItems ? &effect : attracting;
    }
    ASSERT_NE(attracting, nullptr);
    run().playerSpeed = 600;
    for (const bool lasting : {false, true}) {
        run().seconds(*attracting) = lasting ? 2 : 0;
        for (const game::ItemKindRow& row : ItemKinds::ITEMS) {
            SCOPED_TRACE(testing::Message()
                         << "type " << static_cast<int>(row.kind) << (lasting ? ", lasting" : ""));
            game::Item* item = itemAt(static_cast<int>(row.kind), 1300, 450);
            steps().animateFoodItems();
            const bool pulled = lasting && row.attracted;
            EXPECT_DOUBLE_EQ(item->x(), pulled ? 1300 - 1000 * 0.2 : 1290);
            EXPECT_DOUBLE_EQ(item->y(), pulled ? 450 - 200 * 0.2 : 450);
            steps().disposeAll();
        }
    }
}

// An attracting power-up's item eaten in a pass pulls the items after it in the same pass.
TEST_F(Items, APullStartedInAPassMovesTheItemsAfterIt) {
    const int magnet = typeWhere(
        [](const game::ItemKindRow& row) { return row.timed != nullptr && row.timed->attractsItems; });
    const int food = foodType();
    ASSERT_TRUE(ItemKinds::find(food)->attracted);
    itemAt(magnet, 300, 250);
    game::Item* after = itemAt(food, 1300, 450);
    steps().animateFoodItems();
    EXPECT_DOUBLE_EQ(after->x(), 1300 - 1000 * 0.2);
    EXPECT_DOUBLE_EQ(after->y(), 450 - 200 * 0.2);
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

    // Specials: a diamond only while the day has fewer than ten (the power-ups' pattern: below).
    p.pattern = 12;
    context().mission.TODAY_DIAMOND_NUMBER = 9;
    steps().reuseAndConfigureFoodItem();
    ASSERT_EQ(steps().itemsToAnimate().size(), 1u);
    EXPECT_EQ(steps().itemsToAnimate()[0]->kind(), &ItemKinds::of(game::ItemKind::DIAMOND));
    placedYs();
    context().mission.TODAY_DIAMOND_NUMBER = 10;
    steps().reuseAndConfigureFoodItem();
    EXPECT_TRUE(placedYs().empty());
    // Outside every event window the event pattern places nothing either.
    p.pattern = 13;
    steps().reuseAndConfigureFoodItem();
    EXPECT_TRUE(placedYs().empty());
}

// The power-ups' patterns put one item at a random row: each item of the table that gives a power-up, with
// even odds, and no other, for the shipped table and for one with a power-up more.
TEST(PowerUpPattern, DrawsEveryPowerUpOfTheTableAlike) {
    for (const game::ItemTable& table : {game::ItemTable{}, runtest::shieldTable()}) {
        runtest::StandInScreen::Config config;
        config.table = table;
        runtest::StandInScreen screen(config);
        game::FoodItemSteps& steps = screen.items();
        std::set<int> powerUps;
        for (const game::ItemKindRow& row : table.items) {
            if (row.timed != nullptr) {
                powerUps.insert(static_cast<int>(row.kind));
            }
        }
        SCOPED_TRACE(testing::Message() << powerUps.size() << " power-ups");
        ASSERT_FALSE(powerUps.empty());
        constexpr int DRAWS = 600;
        std::map<int, int> drawn;
        for (const int pattern : {10, 11}) {
            steps.pattern().pattern = pattern;
            for (int i = 0; i < DRAWS / 2; ++i) {
                steps.reuseAndConfigureFoodItem();
                ASSERT_EQ(steps.itemsToAnimate().size(), 1u);
                const game::Item& item = *steps.itemsToAnimate()[0];
                ++drawn[item.foodItemType()];
                EXPECT_DOUBLE_EQ(item.y(), steps.pattern().patternPosY);
                EXPECT_GE(item.y(), screen.run().top());
                EXPECT_LE(item.y(), screen.run().bottom());
                steps.disposeAll();
            }
        }
        EXPECT_EQ(drawn.size(), powerUps.size());
        for (const int type : powerUps) {
            EXPECT_NEAR(drawn[type], DRAWS / static_cast<double>(powerUps.size()), DRAWS * 0.08)
                << "type " << type;
        }
    }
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
    const int food = foodType();
    for (int i = 0; i < 16; ++i) {
        itemAt(food, 300, 250);
    }
    steps().animateFoodItems();
    EXPECT_EQ(run().scoreItems, 16 * GameConstants::coinPowerFactor);
    game::ParticleSteps& particles = screen.particles();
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
        steps().placeItem(food, 200);
    }
    EXPECT_EQ(steps().itemsToAnimate().size(), 200u);
    EXPECT_EQ(steps().itemsPool().checkOut(), nullptr);
}

// 5 May 2014, inside the built-in promotion.
class EventItems : public Items {
protected:
    EventItems() : Items(config()) {}
    static runtest::StandInScreen::Config config() {
        runtest::StandInScreen::Config c;
        c.startTimeMs = platform::fromLocalTime(2014, 4, 5, 12, 0, 0);
        return c;
    }
};

// The promotion's item comes with its pattern and pays the promotion's bonus, whatever the coin consumable.
TEST_F(EventItems, EventItemsComeAndPayTheirBonusOnlyInsideTheWindow) {
    const int event = context().checkForEvent();
    ASSERT_GT(event, 0);
    const game::EventRow& promotion = context().catalogues.EVENTS[static_cast<std::size_t>(event - 1)];
    auto& p = steps().pattern();
    p.pattern = 13;
    p.patternPosY = 222;
    steps().reuseAndConfigureFoodItem();
    ASSERT_EQ(steps().itemsToAnimate().size(), 1u);
    EXPECT_EQ(steps().itemsToAnimate()[0]->foodItemType(), promotion.itemType);
    EXPECT_DOUBLE_EQ(steps().itemsToAnimate()[0]->y(), 222);
    steps().disposeAll();

    run().activateOnly(static_cast<int>(ItemKinds::row(game::Consumable::COIN)));
    std::set<int> bonuses;
    for (int i = 0; i < 40; ++i) {
        const int before = run().scoreItems;
        itemAt(promotion.itemType, 300, 250);
        steps().animateFoodItems();
        const int bonus = run().scoreItems - before;
        bonuses.insert(bonus);
        EXPECT_GE(bonus, promotion.minBonus);
        EXPECT_LE(bonus, promotion.bonusMode == 1 ? promotion.maxBonus : promotion.minBonus);
    }
    EXPECT_EQ(bonuses.size() > 1, promotion.bonusMode == 1 && promotion.maxBonus > promotion.minBonus);
}

TEST_F(Items, EventItemOutsideTheWindowGivesNothing) {
    ASSERT_EQ(context().checkForEvent(), 0);
    itemAt(static_cast<int>(game::ItemKind::EVENT), 300, 250);
    steps().animateFoodItems();
    EXPECT_EQ(run().scoreItems, 0);
    EXPECT_TRUE(steps().itemsToAnimate().empty());
    EXPECT_TRUE(screen.heard().empty());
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

// A power-up the game does not ship, made of nothing but rows (ShieldRows.h), played through the real run
// screen and seen by the real autopilot view, so that adding a timed effect is shown to need its rows alone.

#include "app/autopilot/ScreenView.h"
#include "app/autopilot/Steering.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/ItemKinds.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/ui/HUD.h"
#include "tests/game/run/RunFixture.h"
#include "tests/game/run/ShieldRows.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using runtest::SHIELD;
using runtest::SHIELD_TYPE;

runtest::RunFixture shieldRun() {
    support::GameHarness::Config config;
    config.hardwareRendering = true;
    config.itemTable = runtest::shieldTable();
    return runtest::RunFixture(config);
}

} // namespace

TEST(ExtraPowerUp, IsEatenTimedShownAbsorbsHitsAndIsWantedByTheAutopilot) {
    runtest::RunFixture f = shieldRun();
    f.play();
    f.startFlying();
    f.holdObstacles();
    game::InGame& screen = f.screen();
    game::RunState& run = f.run();
    const game::Hero& hero = *screen.hero();

    // Its spot follows the shipped ones in the header, unlit until its consumable is active.
    const auto spots = screen.headerSpots();
    std::array<game::HeaderSpot, game::HEADER_SPOTS_MAX> shipped{};
    ASSERT_EQ(spots.size(), game::headerSpots(game::ItemTable{}, shipped) + 1);
    int spot = -1;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        spot = spots[i].consumable == game::Consumable::LIFE_1 ? static_cast<int>(i) : spot;
    }
    ASSERT_GE(spot, 0);
    EXPECT_TRUE(screen.headerIcon(spot, false)->visible());
    EXPECT_FALSE(screen.headerIcon(spot, true)->visible());
    run.active[game::ItemKinds::row(game::Consumable::LIFE_1)] = true;
    f.frames(1);
    EXPECT_TRUE(screen.headerIcon(spot, true)->visible());
    // The longer row still stands clear of the lives and the other readouts.
    const int last = static_cast<int>(spots.size()) - 1;
    EXPECT_LT(screen.headerIcon(last, false)->getBounds(nullptr).right(), screen.hud()->leftEdge(nullptr));

    // The autopilot sees the item by its row, not by the coffee picture it borrows, and wants it more than
    // food.
    game::Item* item = screen.items().placeItem(SHIELD_TYPE, hero.y());
    ASSERT_NE(item, nullptr);
    item->setX(run.W * 0.75);
    app::autopilot::ScreenView view;
    view.look(*f.harness().session().stage(), &screen);
    const app::autopilot::ScreenView::Thing* seen = nullptr;
    for (const auto& thing : view.items()) {
        seen = thing.object == item ? &thing : seen;
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->row->timed, &SHIELD);
    EXPECT_EQ(app::autopilot::Steering::worth(*seen), SHIELD.worth);

    // Eaten: its seconds and its consumable's amount, in its own slot, with its trail.
    item->setPosition(hero.x(), hero.y());
    f.frames(1);
    const int extension =
        f.harness().context().catalogues.CONSUMABLES[game::ItemKinds::row(game::Consumable::LIFE_1)].amount;
    EXPECT_DOUBLE_EQ(run.seconds(SHIELD), SHIELD.durationSeconds + extension);
    EXPECT_DOUBLE_EQ(run.seconds(game::SPEED), 0);
    ASSERT_NE(screen.trail(SHIELD), nullptr);
    EXPECT_TRUE(screen.trail(SHIELD)->isEmitting());

    // A hit while it lasts costs no life; once its time has run out, one does.
    f.obstacleOnHero(1);
    f.frames(1);
    EXPECT_EQ(run.lives, 3);
    f.frames(static_cast<int>((SHIELD.durationSeconds + extension) * 60) + 30);
    EXPECT_LE(run.seconds(SHIELD), 0);
    f.obstacleOnHero(2);
    f.frames(1);
    EXPECT_EQ(run.lives, 2);
}

// What the run adds to its pictures without changing the play: the outline under the items, the plate under
// the pause button and the power-up header, and the marks of the fall.

#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"
#include "game/gameElements/GameBackground.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/ItemKinds.h"
#include "game/screens/inGame/FallEffects.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/HeroAura.h"
#include "game/screens/inGame/ItemOutlines.h"
#include "game/ui/GameOverContainer.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseButton.h"
#include "game/ui/ShadowedPlate.h"
#include "tests/game/run/RunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using game::GameState;
using runtest::RunFixture;

// The items keep their texture's own size on every screen (their width places them); the outline under
// them is drawn a little larger on a larger screen, for every item before any item, so that no outline lies
// over a neighbour in a tight pattern.
TEST(RunLook, TheItemsOutlinesLieUnderEveryItemAndGrowWithTheScreen) {
    double outlineAt960 = 0;
    for (const auto& [width, height] : {std::pair{960, 540}, std::pair{1920, 1080}}) {
        support::GameHarness::Config config;
        config.width = width;
        config.height = height;
        RunFixture f(config);
        f.play();
        const game::ItemOutlines& outlines = f.screen().items().outlines();
        const engine::DisplayObjectContainer* play = outlines.parent();
        ASSERT_NE(play, nullptr) << width;
        for (const game::Item* item : f.screen().items().made()) {
            ASSERT_EQ(item->parent(), play) << width;
            EXPECT_LT(play->getChildIndex(&outlines), play->getChildIndex(item)) << width;
            EXPECT_DOUBLE_EQ(item->width(), item->image()->texture()->width()) << width;
        }
        for (const int type : {1, 4, 6, 12}) {
            const engine::Texture* outline = outlines.outline(type);
            ASSERT_NE(outline, nullptr) << width << " type " << type;
            const game::Item* item = f.screen().items().placeItem(type, 200);
            ASSERT_NE(item, nullptr);
            EXPECT_GT(outline->width(), item->width() + 4) << width << " type " << type;
            EXPECT_GT(outline->height(), item->height() + 4) << width << " type " << type;
            if (type == 1) {
                if (width == 960) {
                    outlineAt960 = outline->width();
                } else {
                    EXPECT_GT(outline->width(), 1.08 * outlineAt960);
                }
            }
        }
    }
}

// The pause button and the header's icons stand on one plate, under both and above the play, as low as the
// HUD's; it shows with the header and moves with it.
TEST(RunLook, ThePauseButtonAndTheHeaderStandOnAPlateAsLowAsTheHuds) {
    RunFixture f;
    f.play();
    game::InGame& screen = f.screen();
    const int pause = screen.getChildIndex(screen.pauseButton());
    const auto* plate = dynamic_cast<const game::ShadowedPlate*>(screen.getChildAt(pause - 1));
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->visible());

    f.startFlying();
    EXPECT_TRUE(plate->visible());
    const engine::Rectangle bounds = plate->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(bounds.y, 0);
    EXPECT_NEAR(bounds.y + plate->plateHeight(), screen.hud()->plateBottom(), 4);
    for (const engine::DisplayObject* shown :
         {static_cast<const engine::DisplayObject*>(screen.pauseButton()),
          static_cast<const engine::DisplayObject*>(screen.headerIcon(0, false)),
          static_cast<const engine::DisplayObject*>(
              screen.headerIcon(static_cast<int>(screen.headerSpots().size()) - 1, false))}) {
        const engine::Rectangle b = shown->getBounds(nullptr);
        EXPECT_GE(b.x, bounds.x);
        EXPECT_LE(b.x + b.width, bounds.x + bounds.width);
        EXPECT_LE(b.y + b.height, bounds.y + plate->plateHeight());
        EXPECT_GT(screen.getChildIndex(shown), screen.getChildIndex(plate));
    }
    for (const game::Item* item : screen.items().made()) {
        EXPECT_LT(screen.getChildIndex(item), screen.getChildIndex(plate));
    }
}

// The last hit flashes, the sky darkens under the falling hero and smoke is left behind it; the darkening
// fades under the game-over panel, and the next run shows none of it.
TEST(RunLook, TheFallDarkensTheSkyAndTrailsSmokeThatTheNextRunClears) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    const game::FallEffects& fall = f.screen().fallEffects();
    EXPECT_FALSE(fall.veil()->visible());
    f.run().timed = {};
    for (int i = 0; i < 3; ++i) {
        f.obstacleOnHero(1);
    }
    f.frames(1);
    ASSERT_EQ(f.run().gameState, GameState::OVER);
    EXPECT_TRUE(fall.veil()->visible());
    // The veil is above the sky and under the hero.
    EXPECT_GT(f.screen().getChildIndex(fall.veil()), f.screen().getChildIndex(f.screen().background()));
    EXPECT_LT(f.screen().getChildIndex(fall.veil()), f.screen().getChildIndex(f.screen().hero()));

    double alpha = fall.veil()->alpha();
    int mostPuffs = 0;
    for (int tick = 0; tick < 300 && !f.screen().lastRunResult(); ++tick) {
        f.frames(1);
        EXPECT_GE(fall.veil()->alpha(), alpha);
        alpha = fall.veil()->alpha();
        mostPuffs = std::max(mostPuffs, fall.puffsShown());
    }
    ASSERT_TRUE(f.screen().lastRunResult());
    EXPECT_GT(alpha, 0.3);
    EXPECT_GE(mostPuffs, 6);
    f.frames(61);
    EXPECT_DOUBLE_EQ(fall.veil()->alpha(), 0);

    game::navigate(*f.screen().gameOverContainer(), game::Destination::PLAY_AGAIN, false);
    f.frames(65);
    EXPECT_TRUE(f.harness().isShown("startButton"));
    EXPECT_FALSE(fall.veil()->visible());
    EXPECT_EQ(fall.puffsShown(), 0);
}

} // namespace

namespace {

// While a power-up lasts the hero flies in its light, a gold glow for the speed and a green ring for the
// pull, both while both last, centred on the figure (right of the hero's origin) and under it; each light
// goes with its power-up, and all with the run's end.
TEST(RunLook, TheHeroFliesInThePowerUpsLightWhileItLasts) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    const game::HeroAura& aura = f.screen().heroAura();
    ASSERT_NE(aura.speed(), nullptr);
    ASSERT_NE(aura.pull(), nullptr);
    f.run().timed = {};
    f.frames(1);
    EXPECT_FALSE(aura.speed()->visible());
    EXPECT_FALSE(aura.pull()->visible());

    f.run().seconds(game::SPEED) = 0.5;
    f.run().seconds(game::ATTRACTION) = 2;
    f.frames(2);
    EXPECT_TRUE(aura.speed()->visible());
    EXPECT_TRUE(aura.pull()->visible());
    const game::Hero& hero = *f.screen().hero();
    const double figureX =
        hero.x() + hero.width() * game::GameConstants::FIGURE_SHIFT * std::cos(hero.rotation());
    const double figureY =
        hero.y() + hero.width() * game::GameConstants::FIGURE_SHIFT * std::sin(hero.rotation());
    for (const engine::Image* shown : {aura.speed(), aura.pull()}) {
        const engine::Rectangle light = shown->getBounds(nullptr);
        EXPECT_NEAR(light.x + light.width / 2, figureX, 1);
        EXPECT_NEAR(light.y + light.height / 2, figureY, 1);
    }
    // The ring stands round the glow, clear of its bright middle.
    EXPECT_GT(aura.pull()->width(), aura.speed()->width());
    EXPECT_LT(f.screen().getChildIndex(aura.speed()), f.screen().getChildIndex(&hero));
    EXPECT_LT(f.screen().getChildIndex(aura.pull()), f.screen().getChildIndex(&hero));

    f.frames(40);
    EXPECT_FALSE(aura.speed()->visible());
    EXPECT_TRUE(aura.pull()->visible());
    f.run().timed = {};
    for (int i = 0; i < 3; ++i) {
        f.obstacleOnHero(1);
    }
    f.run().seconds(game::ATTRACTION) = 2;
    f.frames(1);
    ASSERT_EQ(f.run().gameState, GameState::OVER);
    EXPECT_FALSE(aura.pull()->visible());
}

} // namespace

namespace {

// A hit that costs a life makes the hero blink red, one the speed power-up takes makes it blink gold; the
// blinking stops before the hit is over, and the hero steers again in its own colours.
TEST(RunLook, AHitHeroBlinksInTheColourOfWhatTheHitCost) {
    struct Case {
        bool sped;
        std::uint32_t tint;
    };
    for (const Case& c : {Case{false, 0xFF8A80}, Case{true, 0xFFE08A}}) {
        SCOPED_TRACE(c.sped);
        RunFixture f;
        f.play();
        f.startFlying();
        f.holdObstacles();
        f.run().timed = {};
        if (c.sped) {
            f.run().seconds(game::SPEED) = 3;
        }
        const game::Hero& hero = *f.screen().hero();
        f.obstacleOnHero(1);
        std::vector<std::uint32_t> seen;
        for (int tick = 0; tick < 32; ++tick) {
            f.frames(1);
            seen.push_back(hero.heroArt()->color());
        }
        EXPECT_EQ(seen.front(), c.tint);
        EXPECT_NE(std::find(seen.begin(), seen.begin() + 12, 0xFFFFFFU), seen.begin() + 12) << "it blinks";
        for (std::size_t tick = 24; tick < seen.size(); ++tick) {
            EXPECT_EQ(seen[tick], 0xFFFFFFU) << tick;
        }
    }
}

} // namespace

#include "engine/BlendMode.h"
#include "engine/Image.h"
#include "game/GameConstants.h"
#include "game/gameElements/BgLayer.h"
#include "game/gameElements/GameBackground.h"
#include "game/ui/HUD.h"
#include "tests/game/run/RunFixture.h"

#include <gtest/gtest.h>

namespace {

using game::GameConstants;

TEST(GameBackground, LayersStandInTheirOrderDepthsAndPlaces) {
    runtest::RunFixture f;
    game::GameBackground& sky = *f.screen().background();
    const double H = 540;
    struct Expected {
        int number;
        double depth;
        bool scaled;
        bool fromTop;
    };
    const Expected back_to_front[] = {{0, 0, true, true},     {5, 0.001, true, true}, {1, 0.02, true, false},
                                      {2, 0.2, false, false}, {3, 0.5, false, false}, {4, 1, false, false}};
    for (int i = 0; i < 6; ++i) {
        const Expected& e = back_to_front[i];
        auto* layer = dynamic_cast<game::BgLayer*>(sky.getChildAt(i));
        ASSERT_NE(layer, nullptr);
        SCOPED_TRACE(e.number);
        EXPECT_EQ(layer->layer(), e.number);
        EXPECT_DOUBLE_EQ(layer->parallaxDepth(), e.depth);
        EXPECT_DOUBLE_EQ(layer->image1()->scaleX(), 1);
        EXPECT_DOUBLE_EQ(layer->image1()->scaleY(), e.scaled ? H / 800 : 1);
        const double top = layer->image1()->y();
        EXPECT_NEAR(e.fromTop ? top : top + layer->image1()->height(), e.fromTop ? 0 : H, 1e-9);
        EXPECT_DOUBLE_EQ(layer->image2()->x(), layer->image2()->width());
        EXPECT_EQ(layer->image1()->blendMode(),
                  e.number == 1 ? engine::BlendMode::NONE : engine::BlendMode::AUTO);
    }
}

TEST(GameBackground, ScrollRoundsUpEveryLayerAndWrapsPastOneScreen) {
    runtest::RunFixture f;
    game::GameBackground& sky = *f.screen().background();
    auto xs = [&] {
        std::array<double, 6> x{};
        for (int n = 0; n < 6; ++n) {
            x[n] = sky.layer(n)->x();
        }
        return x;
    };
    struct Case {
        double speed;
        std::array<double, 6> moved; // by layer number
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},
        {0.0001, {0, 1, 1, 1, 1, 1}},
        {10.8, {0, 1, 3, 6, 11, 1}},
        {100, {0, 2, 20, 50, 100, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        for (int n = 0; n < 6; ++n) {
            sky.layer(n)->setX(-100);
        }
        sky.setSpeed(c.speed);
        sky.scroll();
        const auto after = xs();
        for (int n = 0; n < 6; ++n) {
            EXPECT_DOUBLE_EQ(-100 - after[n], c.moved[n]) << "layer " << n;
        }
    }

    // Past one screen width the layer starts over at 0; the overshoot is dropped.
    sky.layer(4)->setX(-960 + 97);
    sky.setSpeed(100);
    sky.scroll();
    EXPECT_DOUBLE_EQ(sky.layer(4)->x(), 0);
    sky.layer(4)->setX(-960 + 100);
    sky.scroll();
    EXPECT_DOUBLE_EQ(sky.layer(4)->x(), -960);

    sky.setGamePaused(true);
    sky.scroll();
    EXPECT_DOUBLE_EQ(sky.layer(4)->x(), -960);
}

TEST(HUD, HeartsAndDiamondsShowTheirCounts) {
    runtest::RunFixture f;
    game::HUD& hud = *f.screen().hud();
    for (auto [lives, full] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{5, 5}, std::pair{7, 5}}) {
        hud.setLives(lives);
        EXPECT_EQ(hud.lives(), lives);
        for (int i = 0; i < game::HUD::HEARTS; ++i) {
            EXPECT_EQ(hud.heartFull(i), i < full) << lives << " lives, place " << i + 1;
        }
    }
    for (auto [diamonds, lit] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{10, 10}, std::pair{12, 10}}) {
        hud.setDiamondScore(diamonds);
        EXPECT_EQ(hud.diamondScore(), diamonds);
        for (int i = 0; i < game::HUD::DIAMONDS; ++i) {
            EXPECT_EQ(hud.diamondLit(i), i < lit) << diamonds << " diamonds, place " << i + 1;
        }
    }
    // Once the day has its ten, the icons all light but the stored count stays.
    hud.setDiamondScore(3);
    f.screen().context().TODAY_DIAMOND_NUMBER = 10;
    hud.setDiamondScore(12);
    EXPECT_EQ(hud.diamondScore(), 3);
    EXPECT_TRUE(hud.diamondLit(9));
}

} // namespace

#include "engine/BlendMode.h"
#include "engine/Image.h"
#include "game/GameConstants.h"
#include "game/gameElements/BgLayer.h"
#include "game/gameElements/GameBackground.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/Obstacle.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseButton.h"
#include "tests/game/run/RunFixture.h"

#include <gtest/gtest.h>

namespace {

using game::GameConstants;

// Each layer's picture is made at its drawn size, and there are enough copies to cover any screen with one to
// spare as it scrolls.
class SkyLayers : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SkyLayers, StandInTheirOrderDepthsAndPlacesAndCoverTheScreen) {
    support::GameHarness::Config config;
    config.width = GetParam().first;
    config.height = GetParam().second;
    runtest::RunFixture f(config);
    game::GameBackground& sky = *f.screen().background();
    const double W = config.width;
    const double H = config.height;
    struct Expected {
        int number;
        double depth;
        double height; // as drawn
        bool fromTop;
    };
    const Expected back_to_front[] = {
        {0, 0, H, true},      {5, 0.001, H, true},  {1, 0.02, 420 * H / 800, false},
        {2, 0.2, 300, false}, {3, 0.5, 200, false}, {4, 1, 110, false}};
    // The sun stands just in front of the sky's gradient, once, round, in the upper half of the sky, its
    // glow wholly below the heads-up display's plates.
    ASSERT_NE(sky.sun(), nullptr);
    EXPECT_EQ(sky.getChildIndex(sky.sun()), 1);
    EXPECT_DOUBLE_EQ(sky.sun()->width(), sky.sun()->height());
    EXPECT_NEAR(sky.sun()->width(), 240 * H / 800, 1);
    EXPECT_NEAR(sky.sun()->x() + sky.sun()->width() / 2, W * 690 / 960, 1);
    ASSERT_GT(f.screen().hud()->plateBottom(), 0);
    EXPECT_GE(sky.sun()->y(), f.screen().hud()->plateBottom());
    EXPECT_LT(sky.sun()->y() + sky.sun()->height() / 2, H / 2);
    std::vector<engine::DisplayObject*> layers;
    for (int i = 0; i < sky.numChildren(); ++i) {
        if (sky.getChildAt(i) != sky.sun()) {
            layers.push_back(sky.getChildAt(i));
        }
    }
    ASSERT_EQ(layers.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Expected& e = back_to_front[i];
        auto* layer = dynamic_cast<game::BgLayer*>(layers[static_cast<std::size_t>(i)]);
        ASSERT_NE(layer, nullptr);
        SCOPED_TRACE(e.number);
        EXPECT_EQ(layer->layer(), e.number);
        EXPECT_DOUBLE_EQ(layer->parallaxDepth(), e.depth);
        const engine::Image& first = *layer->image1();
        EXPECT_DOUBLE_EQ(first.scaleX(), 1);
        EXPECT_DOUBLE_EQ(first.scaleY(), 1);
        EXPECT_NEAR(first.height(), e.height, 0.5); // whole pixels
        EXPECT_NEAR(e.fromTop ? first.y() : first.y() + first.height(), e.fromTop ? 0 : H, 0.01);
        EXPECT_NEAR(layer->pictureWidth(), 960, 0.01);
        // Scrolled as far left as it goes, the copies still reach past the right edge.
        const auto& copies = layer->images();
        EXPECT_GE(copies.size() * layer->pictureWidth() - layer->pictureWidth(), W);
        for (std::size_t c = 0; c < copies.size(); ++c) {
            EXPECT_DOUBLE_EQ(copies[c]->x(), c * layer->pictureWidth());
            EXPECT_DOUBLE_EQ(copies[c]->y(), first.y());
            EXPECT_EQ(copies[c]->blendMode(),
                      e.number == 1 ? engine::BlendMode::NONE : engine::BlendMode::AUTO);
        }
    }
}

TEST_P(SkyLayers, WrapByThePicturesWidthAtEveryScreenWidth) {
    support::GameHarness::Config config;
    config.width = GetParam().first;
    config.height = GetParam().second;
    runtest::RunFixture f(config);
    game::GameBackground& sky = *f.screen().background();
    const double sunX = sky.sun()->x();
    sky.layer(4)->setX(-958);
    sky.setSpeed(3);
    sky.scroll();
    EXPECT_DOUBLE_EQ(sky.layer(4)->x(), 0);
    EXPECT_DOUBLE_EQ(sky.sun()->x(), sunX);
    sky.layer(4)->setX(0);
    sky.scroll();
    EXPECT_DOUBLE_EQ(sky.layer(4)->x(), -3);
}

INSTANTIATE_TEST_SUITE_P(Screens, SkyLayers,
                         ::testing::Values(std::pair{960, 540}, std::pair{800, 480}, std::pair{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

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

    // Past one picture width (here one screen width) the layer starts over at 0; the overshoot is dropped.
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
    f.screen().context().mission.TODAY_DIAMOND_NUMBER = 10;
    hud.setDiamondScore(12);
    EXPECT_EQ(hud.diamondScore(), 3);
    EXPECT_TRUE(hud.diamondLit(9));
}

} // namespace

namespace {

// Whatever comes into play later (pooled items and obstacles as the pools grow, a new hero for the next run)
// is drawn below the pause button, the power-up header and the HUD.
TEST(RunLayers, LateObjectsDrawBelowTheInterface) {
    runtest::RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    f.obstacleOnHero(2);
    f.frames(240);
    game::InGame& screen = f.screen();
    const int pause = screen.getChildIndex(screen.pauseButton());
    const int hud = screen.getChildIndex(screen.hud());
    ASSERT_LT(pause, hud);
    int inPlay = 0;
    for (int i = 0; i < screen.numChildren(); ++i) {
        const engine::DisplayObject* child = screen.getChildAt(i);
        if (dynamic_cast<const game::Item*>(child) != nullptr ||
            dynamic_cast<const game::Obstacle*>(child) != nullptr ||
            dynamic_cast<const game::Hero*>(child) != nullptr) {
            ++inPlay;
            EXPECT_LT(i, pause) << "child " << i;
        }
    }
    // The hero among them is the one made when Start was pressed, after the interface.
    EXPECT_GT(inPlay, 2);
}

// A hit shakes the play; the sky, the HUD and the pause button hold still, so no edge of the stage shows and
// nothing of the interface leaves the screen.
TEST(RunLayers, TheShakeMovesThePlayAndHoldsTheSkyAndInterfaceStill) {
    runtest::RunFixture f;
    f.play();
    f.startFlying();
    f.holdObstacles();
    game::InGame& screen = f.screen();
    const engine::Rectangle hud = screen.hud()->getBounds(nullptr);
    const engine::Rectangle pause = screen.pauseButton()->getBounds(nullptr);
    f.obstacleOnHero();
    bool shook = false;
    for (int frame = 0; frame < 60; ++frame) {
        f.frames(1);
        shook = shook || screen.x() != 0 || screen.y() != 0;
        const engine::Rectangle sky = screen.background()->getBounds(nullptr);
        EXPECT_LE(sky.x, 0);
        EXPECT_LE(sky.y, 0);
        EXPECT_GE(sky.x + sky.width, 960);
        EXPECT_GE(sky.y + sky.height, 540);
        EXPECT_EQ(screen.hud()->getBounds(nullptr), hud);
        EXPECT_EQ(screen.pauseButton()->getBounds(nullptr), pause);
    }
    EXPECT_TRUE(shook);
}

} // namespace

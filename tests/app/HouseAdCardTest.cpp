#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TouchEvent.h"
#include "platform/Services.h"
#include "platform/ads/HouseAds.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t MARK = 0xFF00FF;

struct CardCase {
    const char* name;
    bool closeWithBackKey;
};

class HouseAdCard : public ::testing::TestWithParam<CardCase> {};

// While the card shows it covers the device screen and takes every touch and the back key: nothing reaches
// the game under it, a press and a move leave it up, and a release (or the back key) closes it. After that
// the game has its input again.
TEST_P(HouseAdCard, TakesTheInputWhileItShowsAndClosesOnReleaseOrBack) {
    support::GameHarness game;
    game.bootToMenu();
    engine::Stage& stage = *game.session().stage();
    auto* target = stage.addChild(std::make_unique<engine::Quad>(960, 540, MARK));
    int touches = 0;
    target->addEventListener(engine::TouchEvent::TOUCH, [&](engine::Event&) { ++touches; });
    const auto backs = [&] {
        const auto sent = game.sentReportEvents();
        return std::count(sent.begin(), sent.end(), "onKeyBackWelcome");
    };
    game.frames(1);
    ASSERT_EQ(game.pixel(480, 270), (MARK << 8) | 0xFF);

    auto& ads = dynamic_cast<platform::HouseAds&>(*platform::services().ads);
    EXPECT_EQ(ads.card().title, "More sky, more pirates!");
    ads.loadInterstitial("unit", [] {});
    ASSERT_TRUE(game.runUntil([&] { return ads.isInterstitialReady(); }, 120));
    ads.showInterstitial();
    game.frames(1);
    EXPECT_NE(game.pixel(480, 270), (MARK << 8) | 0xFF) << "the card covers the screen";

    game.session().touchDown(480, 270);
    game.session().touchMove(500, 280);
    game.frames(1);
    EXPECT_TRUE(ads.isShowing());
    EXPECT_EQ(touches, 0);

    const auto before = backs();
    if (GetParam().closeWithBackKey) {
        game.session().keyBack();
    } else {
        game.session().touchUp(500, 280);
    }
    game.frames(1);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(backs(), before) << "the key that closed the card does not reach the menu";
    EXPECT_EQ(game.pixel(480, 270), (MARK << 8) | 0xFF);

    game.session().tap(480, 270);
    game.frames(1);
    EXPECT_GT(touches, 0);
}

INSTANTIATE_TEST_SUITE_P(Closing, HouseAdCard,
                         ::testing::Values(CardCase{"Release", false}, CardCase{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

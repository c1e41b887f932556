#include "engine/Image.h"
#include "engine/TextField.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseButton.h"
#include "game/ui/PauseOverlay.h"
#include "tests/game/run/RunFixture.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using runtest::RunFixture;

void pressP() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_p;
    SDL_PushEvent(&event);
}

int brightness(std::uint32_t rgba) {
    return static_cast<int>((rgba >> 24) & 0xFF) + static_cast<int>((rgba >> 16) & 0xFF) +
           static_cast<int>((rgba >> 8) & 0xFF);
}

long count(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
}

// A paused run says so: the run is dimmed behind "PAUSED" and how to go on, the pause button above it still
// goes on. On the desktop P does what the button does, with the same report and analytics event, and only
// during a run.
TEST(Pause, ShowsItselfAndThePKeyTogglesItLikeTheButton) {
    RunFixture f;
    f.harness().frames(1);
    pressP();
    f.frames(2);
    EXPECT_EQ(count(f.harness().reportEvents(), "PauseButtonClick da InGame"), 0);
    EXPECT_EQ(count(f.harness().reportEvents(), "onKeyBackWelcome"), 0) << "P is not a back key";

    f.play();
    f.startFlying();
    f.frames(10);
    game::PauseOverlay& overlay = *f.screen().pauseOverlay();
    EXPECT_FALSE(overlay.visible());
    const std::size_t reportsBefore = f.harness().reportEvents().size();
    const std::size_t analyticsBefore = f.harness().analyticsEvents().size();
    const int lit = brightness(f.harness().pixel(100, 460));

    ASSERT_TRUE(f.harness().press("pauseButton"));
    f.frames(1);
    EXPECT_TRUE(f.run().gamePaused);
    EXPECT_TRUE(overlay.visible());
    EXPECT_EQ(overlay.title()->text(), "PAUSED");
    EXPECT_EQ(overlay.hint()->text(), "tap the pause button to go on");
    EXPECT_LT(brightness(f.harness().pixel(100, 460)), lit * 7 / 10) << "the run is dimmed";
    EXPECT_TRUE(f.harness().isShown("pauseButton")) << "the button stays above the dimming";

    pressP();
    f.frames(1);
    EXPECT_FALSE(f.run().gamePaused);
    EXPECT_FALSE(overlay.visible());
    pressP();
    f.frames(1);
    EXPECT_TRUE(f.run().gamePaused);
    ASSERT_TRUE(f.harness().press("pauseButton"));
    EXPECT_FALSE(f.run().gamePaused);

    // The key and the button send the very same texts, and nothing else.
    const std::vector<std::string> reports = f.harness().reportEvents();
    const std::vector<std::string> analytics = f.harness().analyticsEvents();
    EXPECT_EQ(std::vector<std::string>(reports.begin() + static_cast<long>(reportsBefore), reports.end()),
              std::vector<std::string>(4, "PauseButtonClick da InGame"));
    EXPECT_EQ(
        std::vector<std::string>(analytics.begin() + static_cast<long>(analyticsBefore), analytics.end()),
        std::vector<std::string>(4, "User PauseButtonClick da InGame"));
}

// After a pause has raised its button over the veil, what joins the play later is still drawn under the
// power-up header, the heads-up display and the veil.
TEST(Pause, WhatJoinsThePlayAfterAPauseStaysUnderTheHeader) {
    RunFixture f;
    f.play();
    f.startFlying();
    f.frames(5);
    ASSERT_TRUE(f.harness().press("pauseButton"));
    ASSERT_TRUE(f.harness().press("pauseButton"));
    ASSERT_FALSE(f.run().gamePaused);
    game::InGame& screen = f.screen();
    auto* joined = screen.addToPlay(std::make_unique<engine::Sprite>());
    const int index = screen.getChildIndex(joined);
    EXPECT_LT(index, screen.getChildIndex(screen.headerIcon(0, true)));
    EXPECT_LT(index, screen.getChildIndex(screen.hud()));
    EXPECT_LT(index, screen.getChildIndex(screen.pauseOverlay()));
    EXPECT_LT(index, screen.getChildIndex(screen.pauseButton()));
}

} // namespace

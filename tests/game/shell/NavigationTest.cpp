/*
 * Takes the game from the splash through the preloader to the menu and the run, checking which
 * screens are visible, whether the sound button is in front, and whether muting reaches the mixer.
 * Calling navigate() only asks for a change; the tests that call it directly then run
 * applyScreenChanges() to have it made. The fixture opens the mixer, while the last test leaves it
 * closed to show that the game does not depend on it.
 */
#include "engine/Stage.h"
#include "game/Brackwell.h"
#include "game/Game.h"
#include "game/Sounds.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/InGame.h"
#include "game/screens/Preloader.h"
#include "game/screens/Welcome.h"
#include "game/ui/GameOverContainer.h"
#include "game/ui/SoundButton.h"
#include "tests/support/GameHarness.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace {

using game::navigate;

// With the mixer open, so that the music's state can be read from it.
support::GameHarness::Config withAudio() {
    support::GameHarness::Config config;
    config.audio = true;
    return config;
}

class Navigation : public ::testing::Test {
protected:
    support::GameHarness harness{withAudio()};
    game::Game& manager() { return *harness.session().game(); }
    bool soundButtonOnTop() {
        // The last child is the one in front, so bringToFront() on another child makes this false
        // until the button is raised again.
        return manager().getChildAt(manager().numChildren() - 1) == manager().soundButton();
    }
};

TEST_F(Navigation, SplashThenPreloaderThenMenuWithTheSoundButtonFromTheHandOver) {
    // The first frame is the splash: nothing of the framework has run yet.
    harness.frames(1);
    // The splash and the preloader are told apart by which pointer is null: the splash is gone by
    // the frame in which the preloader exists.
    EXPECT_NE(harness.session().brackwell()->splashScreen(), nullptr);
    EXPECT_EQ(manager().screenPreloader(), nullptr);

    harness.frames(1);
    EXPECT_EQ(harness.session().brackwell()->splashScreen(), nullptr);
    ASSERT_NE(manager().screenPreloader(), nullptr);
    EXPECT_TRUE(manager().screenPreloader()->visible());
    EXPECT_FALSE(manager().screenWelcome()->visible());
    EXPECT_FALSE(manager().screenInGame()->visible());
    EXPECT_EQ(manager().soundButton(), nullptr);

    harness.bootToMenu();
    EXPECT_FALSE(manager().screenPreloader()->visible());
    EXPECT_TRUE(manager().screenWelcome()->visible());
    ASSERT_NE(manager().soundButton(), nullptr);
    EXPECT_TRUE(soundButtonOnTop());
}

TEST_F(Navigation, PanelIdsOpenTheMenuInTheirModeOverTheRunScreen) {
    harness.bootToMenu();
    navigate(*manager().screenWelcome(), game::Destination::PLAY);
    EXPECT_TRUE(manager().screenWelcome()->visible()) << "nothing switches until the frame loop applies it";
    manager().applyScreenChanges();
    EXPECT_FALSE(manager().screenWelcome()->visible());
    EXPECT_TRUE(manager().screenInGame()->visible());

    // Fetched once and used in all three rounds, so the run screen has to keep the same panel
    // across screen changes.
    game::GameOverContainer* panel = manager().screenInGame()->gameOverContainer();
    using game::Destination;
    for (const Destination id : {Destination::MAIN_MENU, Destination::LEADBOARD, Destination::STORE}) {
        // Each round starts from the run again, otherwise the second and third would begin with
        // the menu already visible.
        navigate(*manager().screenWelcome(), game::Destination::PLAY);
        manager().applyScreenChanges();
        // Something drawn above the button must not stay above it after a navigation.
        manager().bringToFront(manager().screenInGame());
        navigate(*panel, id);
        manager().applyScreenChanges();
        EXPECT_TRUE(manager().screenWelcome()->visible()) << static_cast<int>(id);
        // The run stays visible beneath the menu. Checking the menu alone would not tell this
        // apart from a plain switch to it.
        EXPECT_TRUE(manager().screenInGame()->visible()) << static_cast<int>(id);
        EXPECT_TRUE(soundButtonOnTop()) << static_cast<int>(id);
    }
}

TEST_F(Navigation, PlayAgainNeverReachesTheScreenManager) {
    harness.bootToMenu();
    navigate(*manager().screenWelcome(), game::Destination::PLAY);
    manager().applyScreenChanges();
    int seen = 0;
    manager().addEventListener(game::NavigationEvent::CHANGE_SCREEN, [&](engine::Event&) { ++seen; });
    // Puts the button behind on purpose. Had the manager handled the next event it would have
    // raised the button, so finding it still behind shows that the manager was not involved.
    manager().bringToFront(manager().screenInGame());
    // With false as the last argument the event stays out of the manager's listener. The later
    // call leaves the argument out, and its event arrives.
    navigate(*manager().screenInGame()->gameOverContainer(), game::Destination::PLAY_AGAIN, false);
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(soundButtonOnTop());
    EXPECT_FALSE(manager().screenWelcome()->visible());

    // A destination the manager does not switch on only raises the sound button.
    navigate(*manager().screenInGame(), game::Destination::PLAY_AGAIN);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(soundButtonOnTop());
    EXPECT_FALSE(manager().screenWelcome()->visible());
}

TEST_F(Navigation, SoundButtonMutesAndUnmutesTheVisibleScreensMusic) {
    harness.bootToMenu();
    ASSERT_TRUE(harness.context().media.sounds.muted == false);
    game::SoundButton* button = manager().soundButton();
    ASSERT_TRUE(button->showsUnmuted());

    harness.session().tap(button->x() + button->width() / 2, button->y() + button->height() / 2);
    EXPECT_TRUE(harness.context().media.sounds.muted);
    EXPECT_FALSE(button->showsUnmuted());
    // Mix_PlayingMusic() also returns 1 for paused music, so 0 means that the music was stopped.
    // Mix_Playing(-1) counts the sounding channels, so no effect is left playing either.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);

    harness.session().tap(button->x() + button->width() / 2, button->y() + button->height() / 2);
    EXPECT_FALSE(harness.context().media.sounds.muted);
    EXPECT_TRUE(button->showsUnmuted());
    // Unmuting has to start the music again by itself, with no change of screen in between.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// Headless, nothing is heard: no audio device is opened (closing one waits on SDL's audio thread), and the
// game plays the same.
TEST(HeadlessAudio, NoDeviceIsOpenedAndTheGamePlaysOn) {
    support::GameHarness harness;
    harness.bootToMenu();
    // SDL_WasInit returns the bits of the subsystems that are running, and Mix_QuerySpec the
    // number of times the device was opened, so both are 0 here.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(harness.press("welcome_playButton"));
    // Reaching the start button shows that the run gets going without a mixer.
    EXPECT_TRUE(harness.runUntil([&] { return harness.isShown("startButton"); }));
}

} // namespace

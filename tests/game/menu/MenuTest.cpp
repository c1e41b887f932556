/*
 * Tests the main menu from outside, as a player meets it: each test launches the whole game into a
 * temporary directory, presses buttons by their texture name or sends the back key, then checks
 * what is shown, posted, logged, opened in the browser or played. MenuLaunch settles the posts
 * after every press, so the order of presses is the order of the reports. Checks on logs or sounds
 * first mark or clear what came before, so that only the steps under test are compared.
 */
#include "engine/Image.h"
#include "engine/Stage.h"
#include "game/Sounds.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/InGame.h"
#include "game/screens/welcome/ExitDialog.h"
#include "game/ui/GameOverContainer.h"
#include "platform/Settings.h"
#include "tests/game/menu/MenuFixture.h"

#include <cmath>

namespace menu_test {
namespace {

using Strings = std::vector<std::string>;

class MainMenu : public ::testing::Test {
protected:
    // Being a fixture member, the directory outlives any MenuLaunch local to a test body, and each
    // test starts without earlier runs.
    support::TempDirectory dir;
};

TEST_F(MainMenu, FirstShowLaysOutTheMenuAndTheHeroFliesInThenFloats) {
    MenuLaunch launch(dir.path());
    game::Welcome& w = launch.welcome();
    EXPECT_EQ(w.screenMode(), game::MenuMode::WELCOME);
    EXPECT_FALSE(launch.harness->context().pacing.firstTimeAd)
        << "the first show with ads supported clears it";

    // A fresh installation: the monkey is new, so the store button wears its NEW look; no rate-me yet.
    for (const char* shown :
         {"welcome_title", "welcome_hero", "welcome_playButton", "welcome_leadboardButton", "storeButtonNew",
          "welcome_exitButton", "moreGamesButton"}) {
        EXPECT_TRUE(launch.harness->isShown(shown)) << shown;
    }
    for (const char* hidden : {"storeButton", "rateMeButton", "leadboard_backButton", "eventBanana"}) {
        EXPECT_FALSE(launch.harness->isShown(hidden)) << hidden;
    }

    // The hero starts just off the left edge and eases in to x 60 over four seconds, bobbing on y.
    launch.welcome().initialize();
    // initialize() restarts the flight, so the frame counts below run from a known position.
    EXPECT_DOUBLE_EQ(w.menu().hero()->x(), -w.menu().hero()->width());
    launch.harness->frames(60);
    const double from = -w.menu().hero()->width();
    // Cubic ease-out: a quarter in, 0.75^3 = 0.42 of the distance is left. A hero 300 wide would
    // go from -300 to 60 and stand near -92 here. At that point it moves about 2.5 a frame, so the
    // tolerance of 3 forgives roughly one frame.
    EXPECT_NEAR(w.menu().hero()->x(), from + (60 - from) * (1 - std::pow(0.75, 3)), 3)
        << "a quarter of the way in time";
    // 260 frames in all, past the 240 that four seconds take, so x must rest exactly on its
    // target.
    launch.harness->frames(200);
    EXPECT_DOUBLE_EQ(w.menu().hero()->x(), 60);
    // y follows the clock of the frame it was set on: 80 + 25 cos(0.002 t).
    for (int frame = 0; frame < 3; ++frame) {
        // The frame may set y from the time before or after the clock advances, so both readings
        // are accepted.
        const double before = platform::services().clock->getTimer();
        launch.harness->frames(1);
        const double after = platform::services().clock->getTimer();
        const double y = w.menu().hero()->y();
        EXPECT_TRUE(std::abs(y - (80 + 25 * std::cos(0.002 * before))) < 1e-9 ||
                    std::abs(y - (80 + 25 * std::cos(0.002 * after))) < 1e-9)
            << y;
    }

    // Bottom row centred on the more-games button, the play row at two thirds of the height.
    const double row = w.menu().moreGamesButton()->y() + w.menu().moreGamesButton()->height() / 2;
    // The buttons may differ in height, so their centres are compared, not their tops. The rate-me
    // button is hidden here but must already have its place.
    for (engine::Button* b : {w.menu().storeButtonNew(), w.menu().exitButton(), w.menu().rateMeButton()}) {
        EXPECT_DOUBLE_EQ(b->y() + b->height() / 2, row);
    }
    EXPECT_DOUBLE_EQ(w.menu().moreGamesButton()->x() + w.menu().moreGamesButton()->width(), 950);
    EXPECT_DOUBLE_EQ(w.menu().leadboardButton()->x(), 460);
    EXPECT_DOUBLE_EQ(w.menu().playButton()->y(), 360);
    EXPECT_LT(w.menu().playButton()->x() + w.menu().playButton()->width(), w.menu().leadboardButton()->x());
    EXPECT_DOUBLE_EQ(w.title()->x() + w.title()->width(), 950);
}

TEST_F(MainMenu, EveryControlReportsAndLogsItsOwnTexts) {
    MenuLaunch launch(dir.path());
    // The directory held no run, so the lifetime total becomes 1200. The run goes straight to the
    // database, and the menu takes it up at the next initialize().
    launch.writeRuns({{2026, 5, 18, 1200}});
    launch.welcome().initialize(); // the lifetime total now reaches the rate-me limit
    ASSERT_TRUE(launch.harness->isShown("rateMeButton"));
    launch.markLogs();

    ASSERT_TRUE(launch.press("moreGamesButton"));
    ASSERT_TRUE(launch.press("rateMeButton"));
    ASSERT_TRUE(launch.press("welcome_leadboardButton"));
    ASSERT_TRUE(launch.press("leadboard_backButton"));
    ASSERT_TRUE(launch.press("storeButtonNew"));
    ASSERT_TRUE(launch.press("leadboard_backButton")); // the store's own back button
    ASSERT_TRUE(launch.press("welcome_exitButton"));
    ASSERT_TRUE(launch.press("moreGamesExitButton"));
    ASSERT_TRUE(launch.press("rateMeExitButton"));
    ASSERT_TRUE(launch.press("noExitGameButton"));
    launch.keyBack();
    launch.keyBack(); // the dialog is up: the menu's handler opens it again
    ASSERT_TRUE(launch.press("noExitGameButton"));
    ASSERT_TRUE(launch.press("welcome_playButton"));

    // One entry for each of the fourteen actions above, in order. The texts are compared exactly:
    // "da welcome" comes from the menu's own buttons, "Da Welcome" from those of the exit dialog.
    EXPECT_EQ(launch.newReports(),
              (Strings{"MORE_GAME_BUTTON da welcome", "RATE_ME_BUTTON da welcome",
                       "LEADBOARD_BUTTON_DA_WELCOME", "onLeadboardBackClick da welcome",
                       "User onStoreBtnClick da welcome", "onStoreBackBtnClick da welcome", "exitClick",
                       "MORE_GAME_BUTTON Da Welcome", "RATE_ME_BUTTON Da Welcome", "onNoExitGameButtonClick",
                       "onKeyBackWelcome", "onKeyBackWelcome", "onNoExitGameButtonClick", "PLAY_BUTTON"}));
    const Strings analytics = launch.newAnalytics();
    const Strings expected = {"User onMoreGamesBtnClick da welcome",
                              "User onRateMeBtnClick da welcome",
                              "User LeadboardClick",
                              "User onLeadboardBackClick da welcome",
                              "User onStoreBtnClick da welcome",
                              "User onStoreBackBtnClick da welcome",
                              "User exitClick",
                              "User onMoreGamesBtnClick Da Welcome",
                              "User onRateMeBtnClick Da Welcome",
                              "User onNoExitGameButtonClick",
                              "User onKeyBackWelcome",
                              "User onKeyBackWelcome",
                              "User onNoExitGameButtonClick",
                              "User PlayClick"};
    EXPECT_EQ(analytics, expected);

    const platform::Settings& settings = *platform::services().settings;
    // Both the menu and the exit dialog have a more-games and a rate-me button, hence each page
    // twice.
    EXPECT_EQ(launch.browser.opened(), (Strings{settings.developerPageUrl, settings.gamePageUrl,
                                                settings.developerPageUrl, settings.gamePageUrl}));
    // Play hands over to the run screen and takes the menu's back handler with it.
    EXPECT_FALSE(launch.welcome().visible());
    // Marks again so that the back keys pressed on the menu earlier don't count.
    launch.markLogs();
    launch.keyBack();
    for (const std::string& event : launch.newReports()) {
        EXPECT_NE(event, "onKeyBackWelcome");
    }
}

TEST_F(MainMenu, PlayActsOnceUntilTheMenuShowsAgain) {
    MenuLaunch launch(dir.path());
    int plays = 0;
    launch.game().addEventListener(game::NavigationEvent::CHANGE_SCREEN, [&](engine::Event& e) {
        // Adds 1 only for a move to PLAY; the return to the main menu below also changes screen
        // but adds 0.
        plays += static_cast<game::NavigationEvent&>(e).params.to == game::Destination::PLAY;
    });
    engine::Button* play = launch.welcome().menu().playButton();
    // Dispatched directly, not through press(), so that no frame runs between the two triggers and
    // the second meets the menu before any screen change is applied.
    play->dispatchEventWith(engine::Event::TRIGGERED, true);
    play->dispatchEventWith(engine::Event::TRIGGERED, true);
    EXPECT_EQ(plays, 1);
    game::navigate(*launch.game().screenInGame()->gameOverContainer(), game::Destination::MAIN_MENU);
    // Carries out the requested change at once, without running a frame.
    launch.game().applyScreenChanges();
    EXPECT_TRUE(play->enabled());
    play->dispatchEventWith(engine::Event::TRIGGERED, true);
    EXPECT_EQ(plays, 2);
}

TEST_F(MainMenu, EventBannerFollowsThePromotionWindow) {
    // Launched inside the promotion: the banner is built and shown; once the window has closed, the next
    // show hides it. Launched outside it, there is no banner at all.
    support::GameHarness::Config during;
    // Months count from 0, so this is 7 May 2014, one minute before midnight.
    during.startTimeMs = platform::fromLocalTime(2014, 4, 7, 23, 59, 0);
    MenuLaunch launch(dir.path(), during);
    game::Welcome& w = launch.welcome();
    ASSERT_NE(w.eventBanner(), nullptr);
    EXPECT_TRUE(launch.harness->isShown("eventBanana"));
    EXPECT_DOUBLE_EQ(w.eventBanner()->x() + w.eventBanner()->width(), w.title()->x() - 10);
    // 70 seconds is more than the minute left, so the date has moved on to 8 May.
    launch.harness->runUntilMs(70 * 1000);
    w.initialize();
    EXPECT_FALSE(launch.harness->isShown("eventBanana"));
    // The banner is only hidden; the object stays.
    EXPECT_NE(w.eventBanner(), nullptr);

    support::TempDirectory other;
    // Services are shared by the whole process, so the first session must end before the second
    // starts. The reference w is dead from here on.
    launch.harness.reset();
    // Without a start time the launch falls back to thursdayNoon(), in June 2026.
    MenuLaunch outside(other.path());
    EXPECT_EQ(outside.welcome().eventBanner(), nullptr);
}

TEST_F(MainMenu, MusicRestartsOnEveryReturnExceptFromTheLeaderboardAndNeverPlaysMuted) {
    MenuLaunch launch(dir.path());
    WatchedAudio& audio = *launch.audio;
    const std::string music = "music sndBgMain 999";

    launch.press("welcome_leadboardButton");
    // The watcher is installed after the boot, so the music started on the way to the menu is not
    // in its list.
    EXPECT_EQ(audio.calls, Strings{}) << "opening the leaderboard leaves the music alone";
    launch.keyBack();
    EXPECT_EQ(audio.calls, Strings{}) << "so does its back key";
    EXPECT_EQ(launch.welcome().screenMode(), game::MenuMode::WELCOME);

    launch.press("welcome_leadboardButton");
    // Unlike the back key, the on-screen back button does restart the music: its click effect
    // comes first, then a stop, and the music last.
    audio.calls.clear();
    launch.press("leadboard_backButton");
    // An assertion that ends the test, since front() and back() need a non-empty list.
    ASSERT_FALSE(audio.calls.empty());
    EXPECT_EQ(audio.calls.front(), "effect sndCoffee");
    EXPECT_EQ(audio.calls.back(), music);
    EXPECT_EQ(std::count(audio.calls.begin(), audio.calls.end(), "stop") > 0, true);

    launch.press("storeButtonNew");
    audio.calls.clear();
    launch.keyBack();
    EXPECT_EQ(audio.calls.back(), music) << "leaving the store restarts the music";

    launch.harness->context().media.sounds.muted = true;
    audio.calls.clear();
    launch.press("welcome_leadboardButton");
    launch.press("leadboard_backButton");
    launch.press("storeButtonNew");
    launch.press("nextButton");
    launch.keyBack();
    launch.press("welcome_exitButton");
    launch.press("noExitGameButton");
    // Stopping is still allowed while muted; an effect or music call anywhere along this route
    // fails.
    for (const std::string& call : audio.calls) {
        EXPECT_EQ(call, "stop");
    }
    launch.harness->context().media.sounds.muted = false;
}

} // namespace
} // namespace menu_test

/*
 * Follows the preloader's intro on the harness clock, from its first frame to the hand-over about
 * four seconds later, and through a stay in the background. The fixture works out when the intro
 * began and counts the requests for the menu. The tests then run the clock to moments just before
 * and just after a step and compare what is on screen.
 */
#include "game/screens/Preloader.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Stage.h"
#include "engine/ui/ProgressBar.h"
#include "game/Game.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Welcome.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RecordingBrowser.h"

#include <gtest/gtest.h>

namespace {

// The intro is measured on the wall clock from the preloader's first frame.
class PreloaderTiming : public ::testing::Test {
protected:
    support::GameHarness harness;
    int welcomes = 0;

    void SetUp() override {
        harness.frames(2);
        // The clock already stands one frame past the preloader's first, so one frame length is
        // taken off: a reading of 40 with 20 ms frames gives a start of 20.
        start = harness.session().nowMs() - harness.session().options().frameMs;
        harness.session().game()->addEventListener(
            game::NavigationEvent::CHANGE_SCREEN, [this](engine::Event& e) {
                // The cast holds because events of this type are NavigationEvent objects. Other
                // destinations are left out of the count.
                if (static_cast<game::NavigationEvent&>(e).params.to == game::Destination::WELCOME) {
                    ++welcomes;
                }
            });
    }
    game::Preloader& preloader() { return *harness.session().game()->screenPreloader(); }
    double start = 0;
};

TEST_F(PreloaderTiming, WordsStarAndHandOverComeAfterTheirMoments) {
    game::Preloader& p = preloader();
    const double leftStart = p.titleWordLeft()->x();
    const double rightStart = p.titleWordRight()->x();
    // The left word sets off between 480 and 560 ms, the right one between 560 and 1060. The gaps
    // leave room for movement that happens only when a frame runs.
    harness.runUntilMs(start + 480);
    EXPECT_DOUBLE_EQ(p.titleWordLeft()->x(), leftStart);
    harness.runUntilMs(start + 560);
    EXPECT_GT(p.titleWordLeft()->x(), leftStart);
    EXPECT_DOUBLE_EQ(p.titleWordRight()->x(), rightStart);
    harness.runUntilMs(start + 1060);
    EXPECT_LT(p.titleWordRight()->x(), rightStart);
    EXPECT_FALSE(p.star()->visible());
    // The bar gains one point every 40 ms: 1060 / 40 = 26.5. At that rate 100 comes at 4000 ms,
    // between the two hand-over checks below.
    EXPECT_NEAR(p.progressBar()->value(), 1060 / 40.0, 1.0);
    harness.runUntilMs(start + 2060);
    EXPECT_TRUE(p.star()->visible());

    // Both words end beside the hero.
    harness.runUntilMs(start + 3500);
    EXPECT_NEAR(p.titleWordLeft()->x() + p.titleWordLeft()->width(), p.hero()->x(), 0.5);
    EXPECT_NEAR(p.titleWordRight()->x(), p.hero()->x() + p.hero()->width(), 0.5);

    harness.runUntilMs(start + 3990);
    EXPECT_EQ(welcomes, 0);
    EXPECT_TRUE(p.visible());
    harness.runUntilMs(start + 4100);
    EXPECT_EQ(welcomes, 1);
    EXPECT_FALSE(p.visible());
    EXPECT_TRUE(harness.session().game()->screenWelcome()->visible());
    // Two more seconds show that the hand-over is not asked for again.
    harness.runUntilMs(start + 6000);
    EXPECT_EQ(welcomes, 1);
}

TEST_F(PreloaderTiming, NothingAdvancesInTheBackgroundAndTheHandOverFollowsTheReturn) {
    harness.runUntilMs(2000);
    harness.session().deactivate();
    engine::Stage& stage = *harness.session().stage();
    const double jugglerTime = stage.juggler().elapsedTime();
    const double starRotation = preloader().star()->rotation();
    // The clock passes the whole length of the intro while the game is inactive, yet neither the
    // animations nor the hand-over may move.
    harness.runUntilMs(12000);
    EXPECT_DOUBLE_EQ(stage.juggler().elapsedTime(), jugglerTime);
    EXPECT_DOUBLE_EQ(preloader().star()->rotation(), starRotation);
    EXPECT_EQ(welcomes, 0);
    EXPECT_TRUE(preloader().visible());

    harness.session().activate();
    // The time away counts towards the intro, so the first frame back finds it over and hands over
    // at once, while the juggler advances by a single frame.
    harness.frames(1);
    EXPECT_EQ(welcomes, 1);
    EXPECT_TRUE(harness.session().game()->screenWelcome()->visible());
    // One ordinary frame, not the ten seconds away.
    EXPECT_LT(stage.juggler().elapsedTime() - jugglerTime, 0.05);
}

TEST_F(PreloaderTiming, TheMakersLogoOpensItsPageWithoutStoppingTheIntro) {
    // Notes the pages it is asked to open, so that no real browser starts.
    support::RecordingBrowser browser;
    platform::Browser* real = platform::services().browser;
    platform::services().browser = &browser;
    harness.runUntilMs(start + 1000);
    ASSERT_TRUE(harness.session().press("tollerbyButton"));
    harness.runUntilMs(start + 4100);
    platform::services().browser = real;
    EXPECT_EQ(welcomes, 1);
    // Comparing the whole list also checks that the page was opened exactly once.
    EXPECT_EQ(browser.opened(), std::vector<std::string>{platform::services().settings->makerPageUrl});
}

} // namespace

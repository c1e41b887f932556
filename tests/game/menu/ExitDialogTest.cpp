/*
 * Drives the exit dialog of the welcome screen through a launched game and checks its layout,
 * colours, reports and the quit itself. A test builds a MenuLaunch over a temporary folder, opens
 * the dialog with the back key or the exit button, then reads the widgets, the rendered pixels and
 * the logged events. Answering no must bring the welcome menu back, while yes must hold the dialog
 * until its report has ended. Expected positions without a scale factor assume a 960 by 540
 * screen.
 */
#include "game/screens/welcome/ExitDialog.h"
#include "platform/Storage.h"
#include "tests/game/menu/MenuFixture.h"
#include <SDL.h>

namespace menu_test {
namespace {

using Strings = std::vector<std::string>;

class ExitGame : public ::testing::Test {
protected:
    support::TempDirectory dir;
};

TEST_F(ExitGame, BackKeyOpensTheDialogAndKeepsItOpenNoMovesTheLinks) {
    MenuLaunch launch(dir.path());
    // The two writes add up: 999 points keep the rate-me button hidden, and one more point, 1000
    // in all, shows it. The menu is initialized again after each write so that it takes in the new
    // total.
    launch.writeRuns({{2026, 5, 18, 999}});
    launch.welcome().initialize();
    EXPECT_FALSE(launch.harness->isShown("rateMeButton")) << "999 is below the limit";
    launch.writeRuns({{2026, 5, 18, 1}});
    launch.welcome().initialize();
    ASSERT_TRUE(launch.harness->isShown("rateMeButton"));

    game::Welcome& w = launch.welcome();
    launch.keyBack();
    ASSERT_NE(w.exitDialog().dialog(), nullptr);
    launch.keyBack();
    ASSERT_NE(w.exitDialog().dialog(), nullptr);
    // The dialog must be the last child, so that it is drawn above everything else on the screen,
    // even after the second back key.
    EXPECT_EQ(w.numChildren(), w.getChildIndex(w.exitDialog().dialog()) + 1);
    EXPECT_EQ(w.screenMode(), game::MenuMode::EXIT_DIALOG);
    for (const char* shown :
         {"exitPirate", "yesExitGameButton", "noExitGameButton", "moreGamesExitButton", "rateMeExitButton"}) {
        EXPECT_TRUE(launch.harness->isShown(shown)) << shown;
    }
    for (const char* hidden :
         {"welcome_hero", "welcome_title", "welcome_playButton", "welcome_leadboardButton",
          "welcome_exitButton", "storeButtonNew", "rateMeButton", "moreGamesButton"}) {
        EXPECT_FALSE(launch.harness->isShown(hidden)) << hidden;
    }
    // Placed around the middle: the pirate's top at 15 % of the height, the answers 20 below it.
    const game::ExitDialog& d = *w.exitDialog().dialog();
    // 0.15 * 540 puts the top at 81, the same 81 the pixel probe below starts from.
    EXPECT_DOUBLE_EQ(d.pirate()->y(), 0.15 * 540);
    EXPECT_DOUBLE_EQ(d.pirate()->x() + d.pirate()->width() / 2, 480);
    // The two answers leave a gap of 30 centred on x = 480: yes ends at 465 and no starts at 495.
    EXPECT_DOUBLE_EQ(d.yesButton()->x() + d.yesButton()->width(), 465);
    EXPECT_DOUBLE_EQ(d.noButton()->x(), 495);
    EXPECT_DOUBLE_EQ(d.yesButton()->y(), d.pirate()->y() + d.pirate()->height() + 20);
    EXPECT_DOUBLE_EQ(d.moreGamesButton()->y(), d.yesButton()->y() + d.yesButton()->height() + 40);
    // The dialog covers the screen; the picture's colours are there at its centre.
    EXPECT_NE(launch.harness->pixel(480, 81 + 110), launch.harness->pixel(480, 20));

    // The mark comes after the back keys and before the press of no, because the report list at
    // the end is compared whole and must start with that press.
    launch.markLogs();
    ASSERT_TRUE(launch.press("noExitGameButton"));
    EXPECT_EQ(w.screenMode(), game::MenuMode::WELCOME);
    // From here on dialog() returns null, so the reference d is not used again.
    EXPECT_EQ(w.exitDialog().dialog(), nullptr);
    for (const char* shown :
         {"welcome_hero", "welcome_title", "welcome_playButton", "welcome_leadboardButton",
          "welcome_exitButton", "storeButtonNew", "rateMeButton", "moreGamesButton"}) {
        EXPECT_TRUE(launch.harness->isShown(shown)) << shown;
    }
    // With the dialog gone, the more-games button ends at x = 945 and y = 530, and the rate-me
    // button stands 20 above it.
    EXPECT_DOUBLE_EQ(w.menu().moreGamesButton()->x() + w.menu().moreGamesButton()->width(), 960 - 15);
    EXPECT_DOUBLE_EQ(w.menu().moreGamesButton()->y() + w.menu().moreGamesButton()->height(), 540 - 10);
    EXPECT_DOUBLE_EQ(w.menu().rateMeButton()->y() + w.menu().rateMeButton()->height(),
                     w.menu().moreGamesButton()->y() - 20);
    // For the rest of the launch.
    launch.press("welcome_leadboardButton");
    launch.press("leadboard_backButton");
    // Same check after a trip to the leadboard and back, which must not move the buttons.
    EXPECT_DOUBLE_EQ(w.menu().rateMeButton()->y() + w.menu().rateMeButton()->height(),
                     w.menu().moreGamesButton()->y() - 20);

    EXPECT_EQ(launch.newReports(), (Strings{"onNoExitGameButtonClick", "LEADBOARD_BUTTON_DA_WELCOME",
                                            "onLeadboardBackClick da welcome"}));
    EXPECT_EQ(launch.newAnalytics().front(), "User onNoExitGameButtonClick");
}

// One plate holds the whole dialog: the question the picture carries stands on the plate's band, whatever
// the scale, and the answer to stay has the gold face while leaving has the quieter blue one.
TEST_F(ExitGame, TheQuestionStandsOnThePlatesBandAndNoHasTheGoldFace) {
    for (const auto& [width, height] : {std::pair{960, 540}, std::pair{2340, 1080}, std::pair{800, 480}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        support::TempDirectory fresh;
        support::GameHarness::Config config;
        config.width = width;
        config.height = height;
        MenuLaunch launch(fresh.path(), config);
        ASSERT_TRUE(launch.press("welcome_exitButton"));
        const game::ExitDialog& d = *launch.welcome().exitDialog().dialog();
        // The picture is 320 units wide at scale 1, so a drawn width of 640 gives s = 2. Every
        // offset below is in these units and holds for all three screen sizes.
        const double s = d.pirate()->width() / 320;
        const auto rgb = [&](double x, double y) {
            // Red sits in the top byte, then green, then blue; the lowest byte is dropped. For
            // example 0x1E90FFFF gives 30, 144, 255.
            const std::uint32_t p = launch.harness->pixel(static_cast<int>(x), static_cast<int>(y));
            return std::array<int, 3>{static_cast<int>(p >> 24 & 0xFF), static_cast<int>(p >> 16 & 0xFF),
                                      static_cast<int>(p >> 8 & 0xFF)};
        };
        // Sea blue beside the question, from just under the plate's top to under its letters; the plate's
        // navy under the band.
        const double beside = d.plate()->x() + 12 * s;
        // Rows are counted from the picture's top. The last one, 52, still lies on the band, which
        // must reach past 59.
        for (const double row : {13.0, 33.0, 52.0}) {
            const auto band = rgb(beside, d.pirate()->y() + row * s);
            EXPECT_GT(band[2], 150) << "row " << row;
            EXPECT_LT(band[0], 70) << "row " << row;
        }
        EXPECT_GT(d.bandBottom(), d.pirate()->y() + 59 * s);
        // Four units under the band the blue must fall below 120, while on the band it was above
        // 150, so one flat colour cannot pass both checks.
        const auto below = rgb(beside, d.bandBottom() + 4 * s);
        EXPECT_LT(below[2], 120);

        const auto face = [&](const engine::Button* button) {
            return rgb(button->x() + 20 * s, button->y() + button->height() * 0.7);
        };
        const auto yes = face(d.yesButton());
        const auto no = face(d.noButton());
        // Channels are compared with each other, not with fixed colours: gold needs red well above
        // blue, and the blue face the reverse.
        EXPECT_GT(no[0], no[2] + 100) << "no is gold to orange";
        EXPECT_GT(yes[2], yes[0] + 60) << "yes is blue";
    }
}

// Yes must act once however often it is triggered, and the game may quit only after its report has
// ended, be it answered or failed.
TEST_F(ExitGame, YesQuitsOnceTheReportIsAnsweredWithOrWithoutTheServer) {
    for (const bool withServer : {true, false}) {
        SCOPED_TRACE(withServer);
        support::TempDirectory fresh;
        support::GameHarness::Config config;
        config.withServer = withServer;
        MenuLaunch launch(fresh.path(), config);
        ASSERT_TRUE(launch.press("welcome_exitButton"));
        EXPECT_TRUE(launch.harness->isShown("rateMeExitButton")) << "shown below the rate-me limit too";
        game::Welcome& w = launch.welcome();
        engine::Button* yes = w.exitDialog().dialog()->yesButton();
        // The list of sent reports keeps growing, and opening the dialog may already have added to
        // it. This count lets the comparison below start at the first yes.
        const std::size_t sentBefore = launch.harness->sentReportEvents().size();
        // Triggered twice in a row, like a double tap; the report list below allows one report for
        // both.
        yes->dispatchEventWith(engine::Event::TRIGGERED, true);
        yes->dispatchEventWith(engine::Event::TRIGGERED, true);
        EXPECT_TRUE(launch.harness->context().pacing.exitGame);
        EXPECT_TRUE(launch.harness->context().pacing.adPause);
        EXPECT_FALSE(launch.harness->session().quitRequested()) << "the dialog stays until the report ends";
        EXPECT_NE(w.exitDialog().dialog(), nullptr);

        // The back key now reopens a dialog whose yes no longer acts.
        launch.harness->session().keyBack();
        // The button is fetched again, since the back key has opened a dialog anew and `yes` was
        // taken from the earlier one.
        w.exitDialog().dialog()->yesButton()->dispatchEventWith(engine::Event::TRIGGERED, true);

        // The report ends in real time, so give it real time: the harness's 3 s request time-out bounds it.
        EXPECT_TRUE(launch.harness->runUntil(
            [&] {
                // Sleeps 2 ms of real time at each check, so that the request can progress while
                // the harness steps the game.
                SDL_Delay(2);
                return launch.harness->session().quitRequested();
            },
            2500));
        const Strings sent = launch.harness->sentReportEvents();
        // Three triggers of yes and one back key leave exactly two reports, in this order.
        EXPECT_EQ(Strings(sent.begin() + static_cast<long>(sentBefore), sent.end()),
                  (Strings{"onYesExitGameButtonClick", "onKeyBackWelcome"}));
        const Strings analytics = launch.harness->analyticsEvents();
        // Other analytics events may be present, so only the number of yes events is fixed.
        EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "User onYesExitGameButtonClick"), 1);
        const auto log = platform::readFile(fresh.path() / "analytics.jsonl");
        ASSERT_TRUE(log.has_value());
        EXPECT_NE(log->find("\"kind\":\"end\""), std::string::npos) << "the analytics session is ended";
    }
}

} // namespace
} // namespace menu_test

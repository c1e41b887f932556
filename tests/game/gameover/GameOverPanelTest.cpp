/*
 * Boots the whole game in a harness, brings up the game over panel and checks its texts and
 * pictures, the navigation it sends, the reports and scores it posts and the rows it stores. Most
 * tests go through gameOver(), which leaves the menu, sets up the run screen and hands the panel
 * the coins, distance and diamonds of a run. Each such call settles a run, so totals, today's
 * diamonds and the streak build up from call to call within a test. The ad tests reuse the fixture
 * with longer frames, while the launch and layout tests build their own harness for a kept data
 * directory or a given screen size.
 */
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/events/NavigationEvent.h"
#include "game/score/RunRecords.h"
#include "game/score/ScoreLocalDB.h"
#include "game/screens/InGame.h"
#include "game/screens/Welcome.h"
#include "game/screens/welcome/MenuMainMode.h"
#include "game/ui/GameOverContainer.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/ads/RecordingAds.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RecordingBrowser.h"
#include "tests/support/ServicesGuard.h"
#include "tests/support/TempDirectory.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::GameConstants;
using game::GameOverContainer;

// addEarlierRun counts its days back from here, so this has to be the day the harness launches on;
// the rows read at the end of the two-game test carry the same date. From noon, a clock change of
// an hour still lands on the intended day.
std::int64_t launchTime() {
    return platform::fromLocalTime(2026, 5, 15, 12, 0, 0);
}

class GameOverPanel : public ::testing::Test {
protected:
    explicit GameOverPanel(support::GameHarness::Config config = {}) : harness(config) {
        // The desktop's house card would take the touches and keys meant for the panel once it shows.
        platform::services().ads = &ads;
        // Comes after the ad service is replaced, so the boot already runs with the recording one.
        harness.bootToMenu();
        // Hears only what bubbles up to the game, while the listener on the panel below hears
        // whatever the panel dispatches. Comparing the two lists tells whether an event bubbles.
        game()->addEventListener(game::NavigationEvent::CHANGE_SCREEN, [this](engine::Event& e) {
            managerSaw.push_back(static_cast<game::NavigationEvent&>(e).params.to);
        });
        panel().addEventListener(game::NavigationEvent::CHANGE_SCREEN, [this](engine::Event& e) {
            panelSent.push_back(static_cast<game::NavigationEvent&>(e).params.to);
        });
    }

    game::Game* game() { return harness.session().game(); }
    GameOverContainer& panel() { return *game()->screenInGame()->gameOverContainer(); }

    // What the run screen does when the last life is gone.
    void gameOver(int coins, int distance, int diamonds) {
        // As the menu's Play does before a run: the menu is drawn above the run screen and its back handler
        // would take the panel's keys. A no-op once the menu is hidden and Play disarmed. Its posts are let
        // arrive first, and its "play" is not the panel's doing.
        game()->screenWelcome()->menu().playButton()->dispatchEventWith(engine::Event::TRIGGERED, true);
        game()->applyScreenChanges();
        (void)harness.reportEvents();
        // Drops what Play has just sent up to the game. panelSent is left alone, so a test can
        // collect the panel's events over several showings or clear them itself.
        managerSaw.clear();
        game()->screenInGame()->initialize();
        game()->screenInGame()->bringToFront(&panel());
        panel().initialize(coins, distance, diamonds);
        // Set outright, so that one frame is enough to show the panel in full.
        panel().setAlpha(1);
        harness.frames(1);
    }

    // A run record of `daysAgo` days before launch, chained onto the balance as the game writes them.
    void addEarlierRun(int daysAgo, int diamonds, int score = 100) {
        game::RunRecords records = harness.context().records.scores.records();
        // Totals carry on from what is stored, and an empty database counts as a balance of 0.
        // After a first run of 30 points, three calls at 100 points each leave totals of 130, 230
        // and 330.
        const int total = records.getTotalCreditLocalDB();
        const int credit = records.getCreditLocalDB().value_or(0);
        // The long long factor keeps the product from overflowing an int, which would happen from
        // 25 days on.
        const auto day = platform::toLocalTime(launchTime() - daysAgo * 86400000LL);
        game::RunRecord r;
        r.dayOfMonth = day.day;
        r.month = day.month;
        r.year = day.year;
        r.dayOfWeek = day.dayOfWeek;
        r.weekNumber = game::RunRecords::weekNumberOfDate(day.year, day.month, day.day);
        r.scoreValue = score;
        r.totalScore = total + score;
        r.diamondNumber = diamonds;
        r.annoMeseGiorno = platform::localMidnight(launchTime() - daysAgo * 86400000LL);
        r.credit = credit + score;
        // Goes straight into the harness's database file, so the panel learns of it only when it
        // next reads the records.
        game::ScoreLocalDB(harness.databaseFile()).savePartialData(r);
    }

    // The cast gives null both for a missing child and for one of another type, so either case
    // throws here with the name instead of failing later.
    template <class T> T& named(const std::string& name) {
        auto* object = dynamic_cast<T*>(panel().getChildByName(name));
        if (object == nullptr) {
            throw std::runtime_error("no " + name + " on the panel");
        }
        return *object;
    }
    std::string pileOf(int slot) {
        return named<engine::Image>("dayPile" + std::to_string(slot)).texture()->name();
    }
    std::string progressOf(int slot) {
        return named<engine::TextField>("dayProgress" + std::to_string(slot)).text();
    }
    // The slot whose pile today's tile holds, -1 for none.
    int litSlot() {
        const engine::Rectangle tile = named<engine::Image>("todayTile").getBounds(nullptr);
        int lit = -1;
        for (int i = 0; i < 5; ++i) {
            const engine::Rectangle pile =
                named<engine::Image>("dayPile" + std::to_string(i)).getBounds(nullptr);
            // Only the left and right edges are compared; the height of the pile within the tile
            // does not matter.
            if (pile.left() >= tile.left() && pile.right() <= tile.right()) {
                // Fails the test when a second pile also fits in the tile, which returning the
                // last match alone would hide.
                EXPECT_EQ(lit, -1) << "the tile holds two slots";
                lit = i;
            }
        }
        return lit;
    }

    // Writes each score post as one line of name=value pairs in the order sent, so a test compares
    // whole posts, field order included.
    std::vector<std::string> scorePosts() {
        (void)harness.reportEvents(); // lets the posts in flight arrive
        std::vector<std::string> posts;
        for (const auto& post : harness.server().posts()) {
            if (post.path.find("saveScore.php") == std::string::npos) {
                continue;
            }
            std::string line;
            for (const auto& [name, value] : post.fields) {
                // The application id is replaced by a fixed word, so the expected lines need not
                // know its value.
                line += (line.empty() ? "" : "&") + name + "=" + (name == "idApp" ? "ID" : value);
            }
            posts.push_back(line);
        }
        return posts;
    }

    support::GameHarness harness;
    support::ServicesGuard guard;
    platform::RecordingAds ads;
    std::vector<game::Destination> managerSaw;
    std::vector<game::Destination> panelSent;
};

// Casts to a reference, so a child that is not a text throws std::bad_cast.
std::string text(GameOverContainer& panel, const std::string& name) {
    return dynamic_cast<engine::TextField&>(*panel.getChildByName(name)).text();
}

// Three game overs on one day: 7 diamonds, then 3 more to reach ten with a streak behind them,
// then 1 more after the bonus has been paid.
TEST_F(GameOverPanel, StreakRowShowsTodaysProgressThenTheTickedDaysAndTheBonus) {
    gameOver(10, 20, 7);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pileOf(i), "coinsPileRidotto") << i;
        // Without earlier days today sits in slot 0 and shows its count out of ten. The other
        // slots hold a single space, not an empty text.
        EXPECT_EQ(progressOf(i), i == 0 ? "7/10" : " ") << i;
    }
    EXPECT_EQ(litSlot(), 0);
    EXPECT_FALSE(named<engine::TextField>("dailyBonusText").visible());
    EXPECT_FALSE(named<engine::Image>("missionBadge").visible());

    // A three-day streak before today; this game over brings today to ten.
    for (int daysAgo : {3, 2, 1}) {
        addEarlierRun(daysAgo, 10);
    }
    // The bonus needs both flags: the run has seen today's count below ten and then at ten or
    // more.
    harness.context().mission.FIRST_TODAY_MISSION = true;
    harness.context().mission.FIRST_TODAY_MISSION_1 = true;
    gameOver(10, 20, 3);
    for (int i = 0; i < 5; ++i) {
        // Slots 0 to 2 are the three earlier days and slot 3 is today, with 7 + 3 diamonds. Slot 4
        // is still ahead, so it has no tick.
        EXPECT_EQ(pileOf(i), i < 4 ? "coinsPileRidottoChecked" : "coinsPileRidotto") << i;
        EXPECT_EQ(progressOf(i), " ") << i;
    }
    EXPECT_EQ(litSlot(), 3);
    auto& bonus = named<engine::TextField>("dailyBonusText");
    auto& badge = named<engine::Image>("missionBadge");
    EXPECT_TRUE(bonus.visible());
    // Four days in a row at 1000 each, today included.
    EXPECT_EQ(bonus.text(), "DAILY BONUS: 4000");
    ASSERT_TRUE(badge.visible());
    // Gives how far the badge is from where its float should put it now. The float is a circle of
    // radius 5 beside the bonus text, and one round takes 2π / 0.004, about 1571 ms.
    const auto badgeAt = [&] {
        const double t = platform::services().clock->getTimer();
        return std::pair{badge.x() - (bonus.x() + 5 + 5 * std::sin(0.004 * t)),
                         badge.y() - (bonus.y() - 0.8 * badge.height() + 5 * std::cos(0.004 * t))};
    };
    // The badge is placed in the frame before the clock steps on.
    const auto frameMs = 1000.0 / 60.0;
    const double x0 = badge.x();
    harness.frames(20);
    const auto [dx, dy] = badgeAt();
    // The badge moves at most 5 * 0.004 = 0.02 pixels per ms, so a position one frame old is off
    // by no more than about 0.33.
    EXPECT_NEAR(dx, 0, 5 * 0.004 * frameMs + 1e-9);
    EXPECT_NEAR(dy, 0, 5 * 0.004 * frameMs + 1e-9);
    // Rules out a badge that merely stands near the right place.
    EXPECT_NE(badge.x(), x0);

    // The next game over of the day pays nothing and shows no bonus; today's pile stays ticked.
    harness.context().mission.FIRST_TODAY_MISSION_1 = false;
    gameOver(10, 20, 1);
    EXPECT_FALSE(bonus.visible());
    EXPECT_FALSE(badge.visible());
    // Today now stands at 11 diamonds, and a count above ten keeps its tick.
    EXPECT_EQ(pileOf(3), "coinsPileRidottoChecked");
    EXPECT_EQ(progressOf(3), " ");
}

TEST_F(GameOverPanel, RateMeAppearsAtALifetimeTotalOfOneThousand) {
    support::ServicesGuard guard;
    support::RecordingBrowser browser;
    platform::services().browser = &browser;

    // 499 + 500 makes 999, one short of the threshold.
    gameOver(499, 500, 0);
    EXPECT_FALSE(harness.isShown("rateMeButton"));
    // A single point brings the total to exactly 1000, so the threshold itself counts.
    gameOver(1, 0, 0);
    EXPECT_EQ(text(panel(), "totalScoreText"), "TOTAL SCORE: 1000");
    ASSERT_TRUE(harness.isShown("rateMeButton"));

    ASSERT_TRUE(harness.press("rateMeButton"));
    EXPECT_EQ(browser.opened(), std::vector<std::string>{platform::services().settings->gamePageUrl});
    EXPECT_TRUE(panel().visible());
    // The button opens the page but sends no navigation, so the panel stays up.
    EXPECT_TRUE(panelSent.empty());
    EXPECT_EQ(harness.analyticsEvents().back(), "User onRateMeBtnClick_GAMEOVER");
    EXPECT_EQ(harness.reportEvents().back(), "RateMeBtnClick da GAMEOVER");
    // Rate-me leaves the back key armed.
    harness.session().keyBack();
    EXPECT_EQ(panelSent, std::vector<game::Destination>{game::Destination::MAIN_MENU});
}

// One way out of the panel and what it must leave behind: the report, the analytics event, the
// destination, and whether the event reaches the game.
struct Control {
    const char* texture; // empty: the back key
    const char* report;
    const char* analytics;
    game::Destination id;
    bool bubbles;
};

TEST_F(GameOverPanel, EveryWayOutReportsNavigatesAndDisarmsTheBackKey) {
    // The order matters: storeButtonNew has to come before storeButton, whose turn clears the new
    // mark of every character for the rest of the loop.
    const Control controls[] = {
        {"gameOver_mainButton", "User onMainClick_GAMEOVER", "User onMainClick_GAMEOVER",
         game::Destination::MAIN_MENU, true},
        {"gameOver_leadboardButton", "LEADBOARD_BUTTON_DA GAMEOVER", "User onLeadboardClick_GAMEOVER",
         game::Destination::LEADBOARD, true},
        {"storeButtonNew", "StoreBtnClick_GAMEOVER", "User StoreBtnClick_GAMEOVER", game::Destination::STORE,
         true},
        {"storeButton", "StoreBtnClick_GAMEOVER", "User StoreBtnClick_GAMEOVER", game::Destination::STORE,
         true},
        {"", "onKeyBackGameOver", "User onKeyBackGameOver", game::Destination::MAIN_MENU, true},
        {"gameOver_playAgainButton", "PLAY AGAIN BUTTON da GAMEOVER", "User onPlayAgainClick_GAMEOVER",
         game::Destination::PLAY_AGAIN, false},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(*c.texture ? c.texture : "back key");
        // The plain store button shows only when no character is marked new.
        if (std::string(c.texture) == "storeButton") {
            for (auto& row : harness.context().catalogues.CHARACTERS) {
                row.nuovo = 0;
            }
        }
        gameOver(10, 20, 0);
        // gameOver does not clear this list, so the event of the previous control would still be
        // in it.
        panelSent.clear();
        managerSaw.clear();
        if (*c.texture) {
            ASSERT_TRUE(harness.press(c.texture));
        } else {
            harness.session().keyBack();
        }
        EXPECT_EQ(panelSent, std::vector<game::Destination>{c.id});
        // Play again is the one event here that must stay on the panel, so for it the game's list
        // is expected to be empty.
        EXPECT_EQ(managerSaw,
                  c.bubbles ? std::vector<game::Destination>{c.id} : std::vector<game::Destination>{});
        EXPECT_EQ(harness.analyticsEvents().back(), c.analytics);
        EXPECT_EQ(harness.reportEvents().back(), c.report);

        // A second way out after the first must do nothing, so the panel's list stays at one
        // entry.
        harness.session().keyBack();
        EXPECT_EQ(panelSent.size(), 1u) << "the back key is still armed";
    }
}

TEST_F(GameOverPanel, StoreButtonTakesItsNewLookWhileAnyPirateIsNew) {
    // A first launch stores every pirate but the captain as new; the last one seen in the store ends it.
    for (int seen = 0; seen < 3; ++seen) {
        gameOver(10, 20, 0);
        EXPECT_TRUE(harness.isShown("storeButtonNew")) << seen;
        EXPECT_FALSE(harness.isShown("storeButton")) << seen;
        // Clears characters 1, 2 and 3 in turn. The new look is thus checked with three, two and
        // one of them left, and the plain look after the loop with none.
        harness.context().catalogues.CHARACTERS[seen + 1].nuovo = 0;
    }
    gameOver(10, 20, 0);
    EXPECT_FALSE(harness.isShown("storeButtonNew"));
    EXPECT_TRUE(harness.isShown("storeButton"));
}

TEST_F(GameOverPanel, PlayAgainActsOncePerShowing) {
    gameOver(10, 20, 0);
    ASSERT_TRUE(harness.press("gameOver_playAgainButton"));
    harness.frames(10); // the run screen's fade-out is under way
    // The result is ignored on purpose: whether the press finds the button or not, it must add no
    // event and no report.
    harness.press("gameOver_playAgainButton");
    harness.session().keyBack();
    // Holds for the second press and the back key together, as both would have added an entry.
    EXPECT_EQ(panelSent, std::vector<game::Destination>{game::Destination::PLAY_AGAIN});
    EXPECT_TRUE(managerSaw.empty());
    const auto reports = harness.reportEvents();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "PLAY AGAIN BUTTON da GAMEOVER"), 1);

    gameOver(10, 20, 0);
    ASSERT_TRUE(harness.press("gameOver_playAgainButton"));
    // The first entry is still there because nothing cleared the list; the second shows that a new
    // showing arms the button again.
    EXPECT_EQ(panelSent,
              (std::vector<game::Destination>{game::Destination::PLAY_AGAIN, game::Destination::PLAY_AGAIN}));
}

class GameOverAds : public GameOverPanel {
protected:
    // Long frames: the pacing works in minutes.
    GameOverAds() : GameOverPanel(config()) { harness.context().launch.adUnitId = "unit-7"; }
    // Static because it is called to build the base class, before this object exists.
    static support::GameHarness::Config config() {
        support::GameHarness::Config c;
        // At 100 ms a frame, a minute takes 600 frames.
        c.frameMs = 100;
        return c;
    }
    // The time is counted from launch, not from the previous call, so a test has to give rising
    // times.
    void gameOverAt(double msSinceLaunch) {
        harness.runUntilMs(msSinceLaunch);
        gameOver(10, 20, 0);
    }
};

// Each step ends a run at a given time and checks how many requests have been made in all by then.
TEST_F(GameOverAds, AnInterstitialAtMostOncePerMinuteOfRequestOrDisplay) {
    struct Step {
        double atMs; // since launch
        std::size_t requests;
    };
    const double first = 5000;
    gameOverAt(first);
    ASSERT_EQ(ads.requests(), std::vector<std::string>{"unit-7"});
    EXPECT_FALSE(harness.context().pacing.firstTimeAd);
    // At 59 s the request is held back, at 61 s it goes out. The attempt held back must not
    // restart the minute, or the one two seconds later would be refused as well.
    for (const Step& step : {Step{first + 59000, 1}, Step{first + 61000, 2}}) {
        gameOverAt(step.atMs);
        EXPECT_EQ(ads.requests().size(), step.requests) << step.atMs;
    }

    // Shown two seconds after the request: the minute now runs from the display.
    harness.runUntilMs(first + 63000);
    ASSERT_TRUE(ads.deliver());
    EXPECT_EQ(ads.showCalls(), 1);
    // The first step is 59 s after the display but 61 s after the request. That no request goes
    // out there shows that the display is what counts.
    for (const Step& step : {Step{first + 63000 + 59000, 2}, Step{first + 63000 + 61000, 3}}) {
        gameOverAt(step.atMs);
        EXPECT_EQ(ads.requests().size(), step.requests) << step.atMs;
    }

    // After the player confirmed leaving, or without an ad service, nothing is asked for.
    harness.context().pacing.adPause = true;
    // The last request was 69 s ago, so the pacing alone would allow another; only the pause holds
    // it back.
    gameOverAt(first + 63000 + 130000);
    harness.context().pacing.adPause = false;
    ads.setSupported(false);
    // Again well over a minute later, so only the missing support can keep the count at 3.
    gameOverAt(first + 63000 + 200000);
    EXPECT_EQ(ads.requests().size(), 3u);
}

TEST_F(GameOverPanel, TwoGamesPostTheirScoresAndLeaveTheirRecords) {
    game::navigate(*game()->screenWelcome(), game::Destination::PLAY);
    game()->applyScreenChanges();
    // The score is coins plus distance: 120 + 300 = 420.
    gameOver(120, 300, 6);
    EXPECT_EQ(text(panel(), "scoreText"), "SCORE: 420");
    EXPECT_EQ(text(panel(), "creditsText"), "C R E D I T S: 420");
    ASSERT_TRUE(harness.press("gameOver_playAgainButton"));

    // The second run reaches the day's tenth diamond.
    harness.context().mission.FIRST_TODAY_MISSION = true;
    harness.context().mission.FIRST_TODAY_MISSION_1 = true;
    // 6 + 4 diamonds reach ten today, which pays 1000 with no earlier days. The run scores 80 +
    // 150 = 230, so the total is 650 and the credits are 420 + 230 + 1000 = 1650, while the best
    // score stays 420.
    gameOver(80, 150, 4);
    EXPECT_EQ(text(panel(), "distanceText"), "DISTANCE TRAVELLED: 150");
    EXPECT_EQ(text(panel(), "coinsText"), "COINS: 80");
    EXPECT_EQ(text(panel(), "bestScoreText"), "BEST SCORE: 420");
    EXPECT_EQ(text(panel(), "totalScoreText"), "TOTAL SCORE: 650");
    EXPECT_EQ(text(panel(), "creditsText"), "C R E D I T S: 1650");
    EXPECT_EQ(text(panel(), "dailyBonusText"), "DAILY BONUS: 1000");

    // In a post, credit is the bonus alone and total_credit the balance after the run.
    EXPECT_EQ(scorePosts(),
              (std::vector<std::string>{
                  "idApp=ID&score=420&max_score=420&total_score=420&credit=0&total_credit=420",
                  "idApp=ID&score=230&max_score=420&total_score=650&credit=1000&total_credit=1650"}));
    // Looks at every post, not only the scores: each must begin with the application id.
    for (const auto& post : harness.server().posts()) {
        EXPECT_EQ(post.fields.front().first, "idApp");
        EXPECT_EQ(post.fields.front().second.size(), 36u);
    }

    // The checks above have already run by now; only the look into the database is skipped.
    if (std::system("command -v sqlite3 > /dev/null") != 0) {
        GTEST_SKIP() << "no sqlite3 shell to read the database with";
    }
    const std::string command = "sqlite3 -separator ' ' '" + harness.databaseFile().string() +
                                "' 'SELECT scoreValue, totalScore, diamondNumber, credit, dayOfMonth, month, "
                                "year FROM scoresPartialData ORDER BY id'";
    // The deleter closes the pipe on every way out, including the early return of a failed ASSERT.
    std::unique_ptr<FILE, int (*)(FILE*)> shell(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(shell, nullptr);
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, shell.get()) != nullptr) {
        out += buffer;
    }
    // The second row holds the 4 diamonds of its own run, not the day's 10, and the bonus shows in
    // credit but not in totalScore.
    EXPECT_EQ(out, "420 420 6 420 15 5 2026\n230 650 4 1650 15 5 2026\n");
}

// The run needs today's count before its first diamond: the panel reads it when the game starts.
TEST(GameOverStartUp, ALaunchKnowsTodaysDiamondsBeforeTheFirstRun) {
    // Declared outside the block below, so the data directory is still there for the second
    // launch.
    support::TempDirectory dir;
    {
        support::GameHarness::Config config;
        config.dataDir = dir.path();
        // Destroyed at the end of the block, so the first launch is over before the second opens
        // the same data.
        support::GameHarness first(config);
        first.bootToMenu();
        first.session().game()->screenInGame()->initialize();
        first.session().game()->screenInGame()->gameOverContainer()->initialize(10, 20, 4);
        // Settles another run of the same day, which makes 4 + 7 = 11 diamonds.
        first.session().game()->screenInGame()->gameOverContainer()->initialize(10, 20, 7);
    }
    support::GameHarness::Config config;
    config.dataDir = dir.path();
    support::GameHarness second(config);
    second.bootToMenu();
    // Read right after the boot, before the second launch has started a run.
    EXPECT_EQ(second.context().mission.TODAY_DIAMOND_NUMBER, 11);
}

// Every text of the panel stays on the screen and clear of the others, on the reference screen and on a
// full-HD one.
TEST(GameOverLayout, FitsTheReferenceAndAFullHdScreen) {
    for (const auto& [width, height] : {std::pair{960, 540}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        support::GameHarness::Config config;
        config.width = width;
        config.height = height;
        support::GameHarness harness(config);
        harness.bootToMenu();
        GameOverContainer& panel = *harness.session().game()->screenInGame()->gameOverContainer();
        harness.session().game()->screenInGame()->initialize();
        // Both flags and ten diamonds bring up the bonus text and its badge, so the layout is
        // checked with them in place.
        harness.context().mission.FIRST_TODAY_MISSION = true;
        harness.context().mission.FIRST_TODAY_MISSION_1 = true;
        // Five-digit values make for long texts, which are the harder ones to fit.
        panel.initialize(99999, 99999, 10);
        panel.setAlpha(1);
        harness.frames(2);
        // For people who look; nothing reads it back.
        const auto shots = std::filesystem::path(BRACKWELL_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        harness.screenshot(shots /
                           ("gameover-" + std::to_string(width) + "x" + std::to_string(height) + ".png"));

        const auto onScreen = [&](const engine::Rectangle& r) {
            return r.left() >= 0 && r.top() >= 0 && r.right() <= width && r.bottom() <= height;
        };
        // Boxes overlap only if they share more than half a pixel both ways. With a's right edge
        // at 100, a box starting at 99.6 is still clear of it, while one starting at 99.4
        // overlaps.
        const auto overlap = [](const engine::Rectangle& a, const engine::Rectangle& b) {
            return a.left() + 0.5 < b.right() && b.left() + 0.5 < a.right() && a.top() + 0.5 < b.bottom() &&
                   b.top() + 0.5 < a.bottom();
        };
        std::vector<engine::Rectangle> texts;
        for (int i = 0; i < panel.numChildren(); ++i) {
            engine::DisplayObject* child = panel.getChildAt(i);
            if (!child->visible()) {
                continue;
            }
            const engine::Rectangle bounds = child->getBounds(nullptr);
            // The veil reaches a pixel past the edges on purpose; everything else stays on the screen.
            EXPECT_TRUE(child->name() == "overlay" || onScreen(bounds))
                << "child " << i << " " << child->name();
            if (auto* field = dynamic_cast<engine::TextField*>(child)) {
                // The text can be smaller than its field, so the area it takes up is used, moved
                // by the field's own position. Whole fields might overlap where the words do not.
                const engine::Rectangle inner = field->textBounds();
                texts.push_back({bounds.x + inner.x, bounds.y + inner.y, inner.width, inner.height});
            }
        }
        const engine::Rectangle badge = panel.getChildByName("missionBadge")->getBounds(nullptr);
        for (const engine::Rectangle& t : texts) {
            EXPECT_FALSE(overlap(badge, t)) << "the badge covers a text at " << t.x << "," << t.y;
        }
        for (std::size_t a = 0; a < texts.size(); ++a) {
            // Starting at a + 1 takes each pair once and never holds a text against itself.
            for (std::size_t b = a + 1; b < texts.size(); ++b) {
                EXPECT_FALSE(overlap(texts[a], texts[b])) << "texts " << a << " and " << b;
            }
        }
        // Wherever its float takes it, the badge stays on the card; the diamond it replaces is hidden.
        const engine::Rectangle card = panel.getChildByName("gameOverCard")->getBounds(nullptr);
        // The same 5 as in the badge's float, scaled with the interface.
        const double swing = 5 * harness.context().screen.scale.interfaceScale;
        const auto onCard = [&](const engine::Rectangle& r, double margin) {
            return r.left() - margin >= card.left() && r.right() + margin <= card.right() &&
                   r.top() - margin >= card.top() && r.bottom() + margin <= card.bottom();
        };
        EXPECT_TRUE(onCard(badge, swing + 0.5)) << badge.x << "," << badge.y;
        // The badge's box grown by the swing on all four sides, hence twice the swing in width and
        // height.
        const engine::Rectangle swung{badge.x - swing, badge.y - swing, badge.width + 2 * swing,
                                      badge.height + 2 * swing};
        EXPECT_FALSE(overlap(swung, panel.getChildByName("todayTile")->getBounds(nullptr)));
        EXPECT_FALSE(panel.getChildByName("missionEmblem")->visible());

        // A game over without the bonus shows the diamond in the badge's place, on the card, clear of the
        // texts.
        harness.session().game()->screenInGame()->initialize();
        // The first showing has used up both mission flags and this run brings no diamonds, so no
        // bonus is due.
        panel.initialize(10, 10, 0);
        panel.setAlpha(1);
        harness.frames(1);
        engine::DisplayObject* emblem = panel.getChildByName("missionEmblem");
        ASSERT_TRUE(emblem->visible());
        EXPECT_FALSE(panel.getChildByName("missionBadge")->visible());
        EXPECT_TRUE(onCard(emblem->getBounds(nullptr), 0));
        // These are still the boxes of the first showing, measured with the long values and the
        // bonus text.
        for (const engine::Rectangle& t : texts) {
            EXPECT_FALSE(overlap(emblem->getBounds(nullptr), t)) << "the diamond covers a text at " << t.x;
        }
    }
}

} // namespace

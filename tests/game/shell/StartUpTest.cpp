/*
 * Checks what a launch computes and reports: the screen scale, the session id built from random
 * draws, and the fields of the posts that reach the harness's server. The scale and id tests call
 * the game code directly, the latter after putting their own random source into the shared
 * services. The last two run a whole harness and compare its posts with each other, with the
 * launch context or with an earlier run.
 */
#include "game/Brackwell.h"
#include "game/GameContext.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ServicesGuard.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using game::Brackwell;

struct ScaleCase {
    int width;
    int height;
    double expected;
};

TEST(StartUp, ScaleFactorsTakeTheLargerOfBothRatios) {
    const ScaleCase cases[] = {
        {960, 540, 1.0},          {800, 480, 480.0 / 540}, {854, 480, 854.0 / 960},
        {1280, 800, 800.0 / 540}, {1920, 1080, 2.0},
    };
    for (const auto& c : cases) {
        const game::Scale scale = game::Scale::forScreen(c.width, c.height);
        EXPECT_DOUBLE_EQ(scale.SCALE_X, c.expected) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(scale.SCALE_Y, c.expected) << c.width << "x" << c.height;
    }
}

TEST(StartUp, SessionIdIsTwentyCharactersOfTheAlphabetAndChangesWithTheDraws) {
    support::ServicesGuard guard;
    platform::SeededRandom random(7);
    platform::services().random = &random;
    const game::GameContext context(platform::services());
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = Brackwell::generateSessionID(context, 20);
        ASSERT_EQ(id.size(), 20u);
        for (const char c : id) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << id;
        }
        seen.insert(id);
    }
    // The seed is fixed, so the 50 ids are the same on every run; a generator that restarted its
    // draws for each id would leave fewer in the set.
    EXPECT_EQ(seen.size(), 50u);
}

// A draw just below 1 must still pick the last letter, not run past the alphabet.
TEST(StartUp, SessionIdMapsTheWholeRangeOfDraws) {
    struct Fixed final : platform::Random {
        double value;
        double next() override { return value; }
    } fixed;
    support::ServicesGuard guard;
    platform::services().random = &fixed;
    const game::GameContext context(platform::services());
    fixed.value = 0.0;
    EXPECT_EQ(Brackwell::generateSessionID(context, 3), "aaa");
    // With 62 characters, 0.9999999999 * 62 is 61.99..., which truncates to index 61, the final
    // '9'.
    fixed.value = 0.9999999999;
    EXPECT_EQ(Brackwell::generateSessionID(context, 2), "99");
}

TEST(StartUp, LaunchReportsComeInStartUpOrderWithOneIdentity) {
    support::GameHarness harness;
    harness.bootToMenu();
    const auto events = harness.sentReportEvents();
    ASSERT_GE(events.size(), 4u);
    // The server may see them in another order, but it sees each of them.
    const auto arrived = harness.reportEvents();
    // Counts are compared instead of positions, so an event sent twice must also arrive twice.
    for (const auto& event : events) {
        EXPECT_EQ(std::count(arrived.begin(), arrived.end(), event),
                  std::count(events.begin(), events.end(), event))
            << event;
    }
    // Only the first four places are fixed; the size assertion above keeps begin() + 4 within the
    // list.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{"START SESSION", "INIT_GAMEOVER", "INIT_WELCOME", "INIT_PRELOADER"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "START SESSION"), 1);

    std::set<std::string> ids;
    std::set<std::string> sessions;
    for (const auto& post : harness.server().posts()) {
        for (const auto& [name, value] : post.fields) {
            if (name == "idApp") {
                ids.insert(value);
            } else if (name == "sessionId") {
                sessions.insert(value);
            } else if (name == "versionNumber") {
                EXPECT_EQ(value, BRACKWELL_VERSION_TEXT);
            }
        }
    }
    // Sets drop repeats, so one entry means that no two posts disagreed. This must be asserted
    // before begin() is dereferenced, as an empty set has no first element.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids.begin()->size(), 36u);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions.begin()->size(), 20u);
    EXPECT_EQ(*sessions.begin(), harness.context().launch.sessionID);
}

TEST(StartUp, ASecondLaunchKeepsTheInstallationAndMakesANewSession) {
    support::TempDirectory dir;
    std::string firstId;
    std::string firstSession;
    {
        // The inner scope destroys the first harness before the second one opens the same
        // directory; only the two copied strings outlive it.
        support::GameHarness::Config config;
        config.dataDir = dir.path();
        config.seed = 1;
        support::GameHarness harness(config);
        harness.frames(3);
        (void)harness.reportEvents();
        firstSession = harness.context().launch.sessionID;
        firstId = harness.server().posts().front().fields.front().second;
    }
    support::GameHarness::Config config;
    config.dataDir = dir.path();
    // A different seed gives the second launch other draws, while the directory stays the same.
    config.seed = 2;
    support::GameHarness harness(config);
    harness.frames(3);
    (void)harness.reportEvents();
    EXPECT_EQ(harness.server().posts().front().fields.front().second, firstId);
    EXPECT_NE(harness.context().launch.sessionID, firstSession);
}

} // namespace

#include "game/events/NavigationEvent.h"
#include "game/gameElements/ItemKinds.h"
#include "game/screens/InGame.h"
#include "game/ui/GameOverContainer.h"
#include "platform/Storage.h"
#include "tests/game/run/RunFixture.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Two minutes and more of play from one seed with a fixed steering script: a tap every 1.5 s round four
// points, play again two seconds after each game over. A screenshot every ten seconds for 130 seconds, and
// one half a second into the first time each power-up lasts, to show its trail; the play goes on until at
// least one has.
std::vector<std::string> playScripted(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    support::GameHarness::Config config;
    config.seed = 2024;
    // The power-up trails on, as on a device with a graphics processor.
    config.hardwareRendering = true;
    runtest::RunFixture f(config);
    EXPECT_TRUE(f.screen().isHardwareRendering());
    f.play();
    EXPECT_TRUE(f.harness().press("startButton"));

    const double start = f.harness().session().nowMs();
    const double points[][2] = {{300, 140}, {420, 330}, {200, 250}, {380, 180}};
    std::vector<std::string> shots;
    int nextTap = 0;
    int nextShot = 1;
    std::optional<double> overAt;
    int runs = 1;
    // By the power-up's slot.
    std::array<std::optional<double>, game::TIMED_SLOTS> lastingSince;
    std::array<bool, game::TIMED_SLOTS> shown{};
    int powerUpShots = 0;
    auto shoot = [&](const std::string& name) {
        const auto path = dir / name;
        EXPECT_TRUE(f.harness().screenshot(path));
        shots.push_back(platform::readFile(path).value_or(""));
    };
    while (nextShot <= 13 || powerUpShots == 0) {
        const double t = f.harness().session().nowMs() - start;
        if (t >= nextTap * 1500.0) {
            const auto& p = points[nextTap % 4];
            f.harness().session().tap(p[0], p[1]);
            ++nextTap;
        }
        if (!overAt && f.screen().gameOverContainer()->visible()) {
            overAt = t;
        }
        if (overAt && t >= *overAt + 2000) {
            overAt.reset();
            game::navigate(*f.screen().gameOverContainer(), game::Destination::PLAY_AGAIN, false);
            f.frames(70);
            EXPECT_TRUE(f.harness().press("startButton"));
            ++runs;
        }
        if (nextShot <= 13 && t >= nextShot * 10000.0) {
            shoot("run-" + std::to_string(nextShot * 10) + "s.png");
            ++nextShot;
        }
        for (const game::TimedEffectRow& effect : game::TIMED_EFFECTS) {
            std::optional<double>& since = lastingSince[effect.slot];
            if (shown[effect.slot]) {
                continue;
            }
            if (f.run().seconds(effect) > 0 && !since) {
                since = t;
            }
            if (since && t >= *since + 500) {
                shoot("power-up-" + std::to_string(effect.slot) + ".png");
                shown[effect.slot] = true;
                ++powerUpShots;
            }
        }
        if (t > 600000) {
            ADD_FAILURE() << "no power-up in ten minutes";
            break;
        }
        f.frames(1);
    }
    EXPECT_GE(runs, 2) << "the script is meant to reach at least one game over";
    return shots;
}

TEST(Replay, SameSeedAndScriptGiveTheSameScreens) {
    // A directory of its own: another build's suite may run the same test at the same time.
    const support::TempDirectory temp;
    const auto base = temp.path() / "brackwell-run-replay";
    const auto first = playScripted(base / "first");
    const auto second = playScripted(base / "second");
    ASSERT_GT(first.size(), 13u);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_FALSE(first[i].empty());
        EXPECT_TRUE(first[i] == second[i]) << "screenshot " << i + 1 << " differs";
    }
}

} // namespace

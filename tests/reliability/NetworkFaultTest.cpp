#include "game/GameConstants.h"
#include "game/Reports.h"
#include "tests/reliability/FaultSession.h"

#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

namespace {

using Mode = support::RecordingServer::Mode;
using Clock = std::chrono::steady_clock;

struct Fault {
    const char* name;
    bool listening;
    Mode mode;
    std::size_t replyBytes;
};

// Servers on 127.0.0.1 that fail the game in every way a network can. A late answer comes after 30 s; the
// game's time-out setting is cut to 400 ms here so that the test need not wait those 30 s.
class NetworkFault : public ::testing::TestWithParam<Fault> {};

TEST_P(NetworkFault, NoFrameWaitsNothingCrashesAndYesStillQuits) {
    const Fault& fault = GetParam();
    support::GameHarness::Config config;
    config.withServer = fault.listening;
    config.extraSettings = "\"httpTimeoutMs\": 400";
    support::GameHarness harness(config);
    if (fault.listening) {
        harness.server().setMode(fault.mode);
        harness.server().setDelay(std::chrono::seconds(30));
        harness.server().setReplySize(fault.replyBytes);
    }
    harness.bootToMenu();
    for (int i = 0; i < 20; ++i) {
        game::sendReport(harness.context(), "SoundButtonClick da Welcome");
    }
    // Wall-clock frames while the posts fail: each one is short however its request ends.
    double longest = 0;
    const auto until = Clock::now() + std::chrono::milliseconds(1200);
    while (Clock::now() < until) {
        longest = std::max(longest, reliability::longestFrameMs(harness, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::cout << fault.name << ": longest frame " << longest << " ms\n";
    EXPECT_LT(longest, 50.0);
    EXPECT_FALSE(harness.session().quitRequested()) << "results are ignored while exitGame is clear";
    if (fault.listening) {
        // The server holds one worker per unanswered post, so not every post of the 24 need reach it.
        EXPECT_GE(harness.server().postCount(), 4u) << "the reports were tried";
    }

    // A whole run, whose game over posts the score into the same fault.
    EXPECT_TRUE(reliability::playOneRun(harness));

    harness.context().pacing.exitGame = true;
    game::sendReport(harness.context(), "onYesExitGameButtonClick");
    const auto start = Clock::now();
    while (!harness.session().quitRequested() && Clock::now() - start < std::chrono::seconds(5)) {
        harness.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(harness.session().quitRequested()) << "the game ends when the report's request does";
    harness.context().pacing.exitGame = false;
}

INSTANTIATE_TEST_SUITE_P(Servers, NetworkFault,
                         ::testing::Values(Fault{"NoneListening", false, Mode::Answer, 2},
                                           Fault{"NeverAnswers", true, Mode::Never, 2},
                                           Fault{"AnswersAfter30s", true, Mode::Late, 2},
                                           Fault{"TenMegabyteReply", true, Mode::Answer, 10 * 1024 * 1024},
                                           Fault{"RedirectLoop", true, Mode::Redirect, 2},
                                           Fault{"DropsMidAnswer", true, Mode::Drop, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

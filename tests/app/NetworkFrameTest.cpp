/*
 * Measures how long a game frame takes before and after 200 reports are posted to a server set to
 * never answer. The same harness runs both measurements, so the quiet median is the baseline for
 * the busy one.
 */
#include "game/Reports.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sorting puts the middle time at index 60 for 120 frames, so a few slow frames do not move the
// result. At least one frame is needed, or there is no element to return.
double medianFrameMs(support::GameHarness& harness, int frames) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        harness.session().frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A server that takes every post and never answers must not slow the game down.
TEST(NetworkFrame, TwoHundredUnansweredPostsLeaveTheFrameTimeAlone) {
    support::GameHarness::Config config;
    config.extraSettings = "\"httpTimeoutMs\": 60000";
    support::GameHarness harness(config);
    harness.server().setMode(support::RecordingServer::Mode::Never);
    harness.bootToMenu();
    const double quiet = medianFrameMs(harness, 120);
    for (int i = 0; i < 200; ++i) {
        game::sendReport(harness.context(), "PauseButtonClick da InGame");
    }
    harness.frames(30); // the client opens its connections over the first frames
    const double busy = medianFrameMs(harness, 120);
    std::cout << "median frame: " << quiet << " ms quiet, " << busy << " ms with 200 posts in flight\n";
    EXPECT_LT(busy, 4.0);
    EXPECT_LT(busy - quiet, 2.0);
}

} // namespace

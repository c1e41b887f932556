/*
 * Drives the game with the bot through the harness and checks two things: one requested run ends
 * with the game left through its exit dialog, and the bot's step allocates nothing in flight once
 * warm. Played alternates a bot step with a session frame. The allocation test repeats that order
 * by hand, so that its counter covers the step alone.
 */
#include "app/Autopilot.h"
#include "tests/game/run/AllocationCounter.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The bot and the game, a frame at a time, as the executable's loop runs them.
struct Played {
    explicit Played(int runs) : autopilot(harness.session(), runs, 3) {}

    // Frames until `done` holds or the bot has finished; false if neither within `maxFrames`.
    bool until(const std::function<bool()>& done, long maxFrames) {
        for (long i = 0; i < maxFrames; ++i) {
            // Tested before the step, so a condition that already holds costs no frame.
            if (done()) {
                return true;
            }
            autopilot.step();
            // The session gets no further frame once the bot has finished; `done` has a last look,
            // so waiting for finished() itself gives true.
            if (autopilot.finished()) {
                return done();
            }
            harness.session().frame();
        }
        return false;
    }

    // Must stay declared before the bot, which is constructed from this harness's session.
    support::GameHarness harness;
    app::Autopilot autopilot;
};

TEST(AutopilotPlay, OneRunThenLeavesThroughTheExitDialog) {
    Played played(1);
    ASSERT_TRUE(played.until([&] { return played.autopilot.finished(); }, 200000));
    EXPECT_EQ(played.autopilot.log().runs().size(), 1u);
    EXPECT_TRUE(played.harness.session().quitRequested());
    const auto events = played.harness.sentReportEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "onYesExitGameButtonClick"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "END_GAME"), events.end());
}

TEST(AutopilotPlay, ItsFrameInFlightAllocatesNothingOnceWarm) {
    if (!runtest::AllocationCounter::available()) {
        GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
    }
    Played played(0);
    long flying = 0;
    ASSERT_TRUE(played.until(
        [&] {
            // Any frame outside a run resets the count, so the warm-up is 301 frames on end within
            // one run.
            flying = played.autopilot.log().inRun() ? flying + 1 : 0;
            return flying > 300;
        },
        20000));
    long counted = 0;
    std::size_t allocations = 0;
    for (int i = 0; i < 600 && played.autopilot.log().inRun(); ++i) {
        {
            runtest::AllocationCounter counter;
            played.autopilot.step();
            allocations += counter.count();
        }
        played.harness.session().frame();
        ++counted;
    }
    // The loop stops early if the run ends; too few frames would prove little.
    EXPECT_GT(counted, 100);
    EXPECT_EQ(allocations, 0u);
}

} // namespace

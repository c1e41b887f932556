#include "app/Autopilot.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

// Counts the allocations made while `counting` is set, for the test that the bot's frame allocates nothing.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// AddressSanitizer's own operator new must stay in place in its builds; the count is taken elsewhere.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

// The bot and the game, a frame at a time, as the executable's loop runs them.
struct Played {
    explicit Played(int runs) : autopilot(harness.session(), runs, 3) {}

    // Frames until `done` holds or the bot has finished; false if neither within `maxFrames`.
    bool until(const std::function<bool()>& done, long maxFrames) {
        for (long i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            autopilot.step();
            if (autopilot.finished()) {
                return done();
            }
            harness.session().frame();
        }
        return false;
    }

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
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
#endif
    Played played(0);
    long flying = 0;
    ASSERT_TRUE(played.until(
        [&] {
            flying = played.autopilot.log().inRun() ? flying + 1 : 0;
            return flying > 300;
        },
        20000));
    long counted = 0;
    for (int i = 0; i < 600 && played.autopilot.log().inRun(); ++i) {
        counting = true;
        played.autopilot.step();
        counting = false;
        played.harness.session().frame();
        ++counted;
    }
    EXPECT_GT(counted, 100);
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace

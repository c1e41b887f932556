#include "engine/EnterFrameEvent.h"
#include "game/GameConstants.h"
#include "tests/game/run/AllocationCounter.h"
#include "tests/game/run/RunFixture.h"

#include <gtest/gtest.h>

namespace {

// Each frame is drawn too, as a window draws it: the HUD's texts change as the run goes.
TEST(TickAllocation, AWarmRunAllocatesNothingFrameAfterFrame) {
    if (!runtest::AllocationCounter::available()) {
        GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
    }
    runtest::RunFixture f;
    f.play();
    f.startFlying();
    // Lives to spare and a wavy course: obstacles hit, items are eaten, coffee brings wind streaks.
    f.run().lives = 50;
    auto steer = [&](int frame) {
        f.run().touchY = frame / 60 % 2 == 0 ? 120 : 360;
        f.run().touchX = 300;
    };
    for (int frame = 0; frame < 60 * 60; ++frame) {
        steer(frame);
        f.frames(1);
        f.harness().draw();
    }
    ASSERT_EQ(f.run().gameState, game::GameState::FLYING);
    const int lives = f.run().lives;
    const int coins = f.run().scoreItems;
    // The posts of the launch and of Start end on this thread too, whenever the server answers: let them end
    // before counting, so the count is the run's own.
    (void)f.harness().reportEvents();
    std::size_t allocations = 0;
    {
        runtest::AllocationCounter counter;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            steer(frame);
            f.frames(1);
            f.harness().draw();
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // The measured stretch was a busy one.
    EXPECT_EQ(f.run().gameState, game::GameState::FLYING);
    EXPECT_LT(f.run().lives, lives);
    EXPECT_GT(f.run().scoreItems, coins + 20);
}

} // namespace

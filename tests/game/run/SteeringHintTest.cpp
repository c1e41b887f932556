#include "game/ui/SteeringHint.h"
#include "engine/TextField.h"
#include "game/SteeringHintRecord.h"
#include "tests/game/run/RunFixture.h"
#include "tests/support/TempDirectory.h"

#include "platform/Services.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using runtest::RunFixture;

// Starts a run from the consumables panel and tells whether the run opened with the hint.
bool startRunShowsHint(RunFixture& f) {
    f.play();
    EXPECT_FALSE(f.screen().steeringHint()->visible()) << "never on the consumables panel";
    EXPECT_TRUE(f.harness().press("startButton"));
    f.frames(2);
    return f.screen().steeringHint()->visible();
}

// A player's first three runs open with the steering hint, whichever launches they fall in, and each loses it
// at its first steering touch; the fourth run and every later launch go without.
TEST(SteeringHint, ShowsInTheFirstThreeRunsAcrossLaunches) {
    support::TempDirectory dir;
    support::GameHarness::Config config;
    config.dataDir = dir.path();
    {
        RunFixture f(config);
        ASSERT_TRUE(startRunShowsHint(f));
        game::SteeringHint& hint = *f.screen().steeringHint();
        EXPECT_EQ(hint.line()->text(), "Hold and drag to steer");
        EXPECT_TRUE(hint.tiltLine()->visible());
        EXPECT_EQ(hint.tiltLine()->text(), "or tilt with the arrow keys");
        f.frames(30);
        EXPECT_TRUE(hint.visible()) << "stays until the player steers";
        f.harness().session().touchDown(400, 300);
        f.harness().session().touchMove(420, 260);
        f.frames(1);
        EXPECT_FALSE(hint.visible());

        EXPECT_TRUE(startRunShowsHint(f));
    }
    {
        RunFixture f(config);
        EXPECT_TRUE(startRunShowsHint(f));
        EXPECT_FALSE(startRunShowsHint(f));
    }
    RunFixture f(config);
    EXPECT_FALSE(startRunShowsHint(f));
    EXPECT_EQ(game::SteeringHintRecord(platform::services().storage).runsShown(),
              game::SteeringHintRecord::SHOWN_RUNS);
}

// The tilt line names what the player has: the arrow keys where there are keys (also beside a sensor), the
// phone where only the device tilts, nothing on a touch screen without a sensor; the plate fits the lines.
TEST(SteeringHint, TheTiltLineNamesWhatTilts) {
    struct Case {
        bool arrowKeys;
        bool deviceTilt;
        const char* tiltLine; // null: no tilt line
    };
    const Case cases[] = {
        {true, false, "or tilt with the arrow keys"},
        {true, true, "or tilt with the arrow keys"},
        {false, true, "or tilt your phone"},
        {false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arrow keys " << c.arrowKeys << ", device tilt " << c.deviceTilt);
        support::TempDirectory dir;
        support::GameHarness::Config config;
        config.dataDir = dir.path();
        RunFixture f(config);
        f.harness().session().setTiltInputs(c.arrowKeys, c.deviceTilt);
        ASSERT_TRUE(startRunShowsHint(f));
        const game::SteeringHint& hint = *f.screen().steeringHint();
        EXPECT_EQ(hint.line()->text(), "Hold and drag to steer");
        EXPECT_EQ(hint.tiltLine()->visible(), c.tiltLine != nullptr);
        if (c.tiltLine != nullptr) {
            EXPECT_EQ(hint.tiltLine()->text(), c.tiltLine);
        }
        // A plate for one line and one for two: the one shown.
        const engine::DisplayObject* shown =
            hint.getChildAt(0)->visible() ? hint.getChildAt(0) : hint.getChildAt(1);
        ASSERT_TRUE(shown->visible());
        const engine::Rectangle plate = shown->getBounds(&hint);
        const engine::Rectangle last =
            (c.tiltLine != nullptr ? hint.tiltLine() : hint.line())->getBounds(&hint);
        EXPECT_GE(plate.y + plate.height, last.y + last.height - 1) << "the plate holds the last line";
        EXPECT_LE(plate.y + plate.height,
                  last.y + last.height + 20 * f.screen().context().screen.scale.SCALE_Y)
            << "and no empty line under it";
    }
}

// What is not a record of the hint counts as no run shown; the next run rewrites it whole.
TEST(SteeringHint, AnUnreadableRecordCountsAsNoneShown) {
    support::TempDirectory dir;
    std::ofstream(dir.path() / game::SteeringHintRecord::FILE_NAME) << "{\"steeringHintRuns\": \"tw";
    support::GameHarness::Config config;
    config.dataDir = dir.path();
    RunFixture f(config);
    EXPECT_TRUE(startRunShowsHint(f));
    EXPECT_EQ(game::SteeringHintRecord(platform::services().storage).runsShown(), 1);
}

} // namespace

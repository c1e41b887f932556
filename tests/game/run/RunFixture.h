#pragma once

#include "game/screens/InGame.h"
#include "tests/support/GameHarness.h"

#include <memory>

namespace game {
class Obstacle;
}

namespace runtest {

// A launched game on its main menu, with a run screen ready to be prepared.
class RunFixture {
public:
    explicit RunFixture(support::GameHarness::Config config = {});

    [[nodiscard]] support::GameHarness& harness() { return *harness_; }
    [[nodiscard]] game::InGame& screen();
    [[nodiscard]] game::RunState& run() { return screen().run(); }

    // Navigates to "play": the run is prepared and the consumables panel shows.
    void play();
    // Start on the consumables panel, then frames until the hero has entered flight.
    void startFlying();
    void frames(int count) { harness_->frames(count); }
    // No obstacle spawns by itself from here on, so that a test places its own.
    void holdObstacles() { run().obstacleGapCount = -1e12; }
    // An obstacle in play that overlaps the hero's box in the next tick; the hero's target becomes its place.
    game::Obstacle* obstacleOnHero(int type = 1);

private:
    std::unique_ptr<support::GameHarness> harness_;
};

} // namespace runtest

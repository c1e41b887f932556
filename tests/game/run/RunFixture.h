#pragma once

#include "game/screens/InGame.h"
#include "tests/support/GameHarness.h"

#include <memory>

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

private:
    std::unique_ptr<support::GameHarness> harness_;
};

} // namespace runtest

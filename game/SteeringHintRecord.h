#pragma once

#include <filesystem>

namespace platform {
class Storage;
}

namespace game {

// How many runs have shown the steering hint, kept across launches in a small file of the storage directory
// ("brackwellHints", JSON). The hint is shown in the first SHOWN_RUNS runs only. A missing or unreadable
// file counts as none shown; a failed write is logged and the game goes on (the hint may then show again).
class SteeringHintRecord {
public:
    static constexpr int SHOWN_RUNS = 3;
    static constexpr const char* FILE_NAME = "brackwellHints";

    // Without storage (null) nothing is kept: every run counts as the first.
    explicit SteeringHintRecord(const platform::Storage* storage);

    [[nodiscard]] int runsShown() const { return runsShown_; }
    // For a run that starts now: true when it shows the hint, which is then counted and stored.
    bool takeRun();

private:
    std::filesystem::path file_;
    int runsShown_ = 0;
};

} // namespace game

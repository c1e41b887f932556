#pragma once

#include "platform/ReservedFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace game {

// Finished runs whose settlement could not be stored, held by the launch's context (a locked, read-only, full
// or damaged database). They are kept in memory and in the small file "pendingSettlements.json" of the
// storage directory, so a run outlives the launch that played it; the next settlement stores them first, in
// the order they were played. Each run carries a key that the database records in the same transaction as
// the run, so a run is settled once even when the game dies before the file is rewritten.
//
// The file's room is taken at launch (see platform::ReservedFile), before the database can take the disk's
// last bytes: a run can then be kept even on a full disk. A file that cannot be written at all (a read-only
// directory) leaves the runs in memory, and the file is written again by retryWrite().
class PendingSettlements {
public:
    static constexpr const char* FILE_NAME = "pendingSettlements.json";
    // Room for about a hundred runs written in place.
    static constexpr std::size_t RESERVE_BYTES = 16 * 1024;

    // What the game itself writes, and so all a file may hold: more runs, larger files, figures no run can
    // make or dates far from the launch's are refused, each by its index in the log, and the file as it was
    // is kept aside (".refused").
    static constexpr std::size_t MAX_RUNS = 1000;
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
    static constexpr int MAX_RUN_SCORE = 10'000'000;
    static constexpr int MAX_RUN_DIAMONDS = 1000;
    // A run ends within this much of the launch that reads it, either way (the clock may have been set back).
    static constexpr std::int64_t MAX_DISTANCE_MS = 400LL * 86'400'000;

    struct Run {
        std::string key;
        int score = 0;
        int diamondNumber = 0;
        std::int64_t endedAtMs = 0;
        bool missionReached = false; // the run completed the day's mission during its launch
    };

    // Replaces what is held by the file of the storage directory (at launch, `nowMs` being its time) and
    // takes the file's room on disk; a file that cannot be read is logged and kept aside as it was.
    void load(const std::filesystem::path& file, std::int64_t nowMs);
    [[nodiscard]] const std::vector<Run>& runs() const { return runs_; }
    // Holds a run and writes the file; a file that cannot be written is logged, the run stays in memory.
    void add(Run run);
    // Forgets the `count` oldest runs (just stored) and rewrites the file.
    void removeFirst(std::size_t count = 1);
    // True when the file holds every run held (none held counts).
    [[nodiscard]] bool kept() const { return kept_; }
    // Takes the file's room on disk again if it could not be taken, and writes the file again after a write
    // that failed; true when the runs are now kept.
    bool retryWrite();

    [[nodiscard]] std::string newKey(std::int64_t endedAtMs);

private:
    bool write();

    std::optional<platform::ReservedFile> file_;
    std::vector<Run> runs_;
    bool kept_ = true;
    std::mt19937_64 random_{std::random_device{}()};
};

} // namespace game

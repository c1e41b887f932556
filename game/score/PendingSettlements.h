#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace game {

// Finished runs whose settlement could not be stored, held by the launch's context (a locked, read-only, full
// or damaged database). They are kept in memory and in the small file "pendingSettlements.json" of the
// storage directory, written whole through a temporary file, so a run outlives the launch that played it; the
// next settlement stores them first, in the order they were played. Each run carries a key that the database
// records in the same transaction as the run, so a run is settled once even when the game dies before the
// file is rewritten.
class PendingSettlements {
public:
    static constexpr const char* FILE_NAME = "pendingSettlements.json";

    struct Run {
        std::string key;
        int score = 0;
        int diamondNumber = 0;
        std::int64_t endedAtMs = 0;
        bool missionReached = false; // the run completed the day's mission during its launch
    };

    // Replaces what is held by the file of the storage directory (at launch); a broken file is logged and
    // kept aside as it was.
    void load(const std::filesystem::path& file);
    [[nodiscard]] const std::vector<Run>& runs() const { return runs_; }
    // Holds a run and writes the file; a file that cannot be written is logged, the run stays in memory.
    void add(Run run);
    // Forgets the oldest run (just stored) and rewrites the file.
    void removeFirst();

    [[nodiscard]] std::string newKey(std::int64_t endedAtMs);

private:
    void write() const;

    std::filesystem::path file_;
    std::vector<Run> runs_;
    std::mt19937_64 random_{std::random_device{}()};
};

} // namespace game

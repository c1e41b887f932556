#pragma once

#include "game/score/RunRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
struct LocalTime;
}

namespace game {

// The run-record rules worked out on every record in memory, the plain way: read all, sort, filter.
// RunRecords answers the same questions with indexed queries; this is the yardstick the tests and benchmarks
// hold it to.
class ReadAllRecords {
public:
    // The records as ScoreLocalDB::getPartialData lists them (by totalScore, ties by id).
    [[nodiscard]] static std::vector<RunRecord> byTotalScore(std::vector<RunRecord> records);
    // The last of byTotalScore; nullopt for no records.
    [[nodiscard]] static std::optional<RunRecord> balanceRecord(const std::vector<RunRecord>& records);
    // A stable sort of byTotalScore by scoreValue descending.
    [[nodiscard]] static std::vector<RunRecord> byScore(const std::vector<RunRecord>& records);

    [[nodiscard]] static std::vector<RunRecord> dayArray(const std::vector<RunRecord>& byScore,
                                                         const platform::LocalTime& today);
    [[nodiscard]] static std::vector<RunRecord> weekArray(const std::vector<RunRecord>& byScore,
                                                          const platform::LocalTime& today);
    [[nodiscard]] static std::vector<RunRecord> monthArray(const std::vector<RunRecord>& byScore,
                                                           const platform::LocalTime& today);
    [[nodiscard]] static std::vector<RunRecord> allTimeArray(const std::vector<RunRecord>& byScore);

    [[nodiscard]] static std::array<int, 5> diamondNumberOfLast5Days(const std::vector<RunRecord>& records,
                                                                     std::int64_t nowMs);
};

} // namespace game

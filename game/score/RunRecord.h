#pragma once

#include <cstdint>

namespace game {

// One finished run, a row of scoresPartialData. Besides the run's own score it carries the running total of
// all scores and, on the record with the greatest totalScore, the player's credit balance.
struct RunRecord {
    std::int64_t id = 0;
    int dayOfWeek = 0;  // 0 = Sunday
    int dayOfMonth = 1; // 1 ... 31
    int month = 0;      // 0 = January
    int year = 1970;
    int weekNumber = 1;
    int scoreValue = 0;
    int totalScore = 0;
    int diamondNumber = 0;
    std::int64_t annoMeseGiorno = 0; // local midnight of the run's day, epoch milliseconds
    int credit = 0;

    friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

} // namespace game

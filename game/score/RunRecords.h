#pragma once

#include "game/score/RunRecord.h"
#include "game/score/ScoreLocalDB.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Clock;
struct LocalTime;
} // namespace platform

namespace game {

// The run records as the screens use them: the credit balance and the lifetime total (both on the record with
// the greatest totalScore, the greatest id among equals), the record of a finished run, the leaderboard's
// lists and the diamonds of the last days, on a connection it does not own (the game's comes from its
// ScoreStore); "now" is the clock given.
class RunRecords {
public:
    // What the game-over panel shows after writing a run.
    struct RunTotals {
        int bestScore = 0;
        int totalScore = 0;
        int credit = 0; // the balance the new record holds
    };

    // The leaderboard's columns, best first, at most ten each.
    struct TopScores {
        std::vector<RunRecord> dayArray;
        std::vector<RunRecord> weekArray;
        std::vector<RunRecord> monthArray;
        std::vector<RunRecord> allTimeArray;
    };

    RunRecords(ScoreLocalDB& db, const platform::Clock& clock) : db_(db), clock_(clock) {}

    // The connection, for a Transaction around several of the operations below.
    [[nodiscard]] ScoreLocalDB& database() { return db_; }

    // The balance; nullopt without any record (the screen then keeps the figure it has).
    [[nodiscard]] std::optional<int> getCreditLocalDB();
    // The lifetime total score; 0 without any record.
    [[nodiscard]] int getTotalCreditLocalDB();
    // Sets the balance; writes nothing and returns false without any record.
    bool updateOnlyCreditLocalDB(int credit);
    // The store's unlock: sets the balance and unlocks the pirate, both or neither.
    void updateCreditLocalDB(int credit, int idPirata);
    // The game over's credit: adds credit to the balance; the new balance, or nullopt (nothing written)
    // without any record.
    std::optional<int> updateCreditLocalDB(int credit);
    // Appends the record of a finished run dated now, or at endedAtMs (a run settled after its time).
    RunTotals updateTopScoreLocalDB(int scoreValue, int diamondNumber);
    RunTotals updateTopScoreLocalDB(int scoreValue, int diamondNumber, std::int64_t endedAtMs);

    // Today's, this week's and this month's best ten, by scoreValue descending; empty when there are none.
    [[nodiscard]] std::vector<RunRecord> getDayArray();
    [[nodiscard]] std::vector<RunRecord> getWeekArray();
    [[nodiscard]] std::vector<RunRecord> getMonthArray();
    [[nodiscard]] std::vector<RunRecord> getAllTimeArray();
    // All four lists; nullopt when there is no run record at all.
    [[nodiscard]] std::optional<TopScores> getTopScores();

    // Diamonds per local calendar day, four days ago first, today last.
    [[nodiscard]] std::array<int, 5> getDiamondNumberOfLast5Days();
    [[nodiscard]] std::array<int, 5> getDiamondNumberOfLast5Days(std::int64_t nowMs);

    // ISO 8601 week number (1 ... 53) of the local date of epochMs, without the week's own year.
    [[nodiscard]] static int weekNumber(std::int64_t epochMs);
    [[nodiscard]] static int weekNumberOfDate(int year, int month, int dayOfMonth);
    // The five local calendar days ending with the one of nowMs, oldest first.
    [[nodiscard]] static std::array<platform::LocalTime, 5> lastFiveDays(std::int64_t nowMs);

private:
    [[nodiscard]] std::int64_t nowMs() const;

    ScoreLocalDB& db_;
    const platform::Clock& clock_;
};

} // namespace game

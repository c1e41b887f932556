#pragma once

#include "game/score/PendingSettlements.h"

#include <array>
#include <cstdint>

namespace game {

class GameContext;
class RunRecords;

// What a finished run leaves behind: its run record with the running totals and the credit balance, the
// five-day diamond streak, the daily diamond bonus and the score post. The reads and writes of a run are one
// transaction that holds the write lock from its first read, so a run is stored whole or not at all, on the
// balance and the day's diamonds as they are, and it is posted only once it is stored. A run
// that cannot be stored is kept as a pending settlement and stored, whole and once, at the next game over or
// the next launch, before anything newer.
class RunSettlement {
public:
    explicit RunSettlement(GameContext& context) : context_(context) {}

    static constexpr int DAILY_MISSION_DIAMONDS = 10;
    static constexpr int MAX_STREAK = 4;

    // The days of the streak and today, oldest first, then zeros: element consecutiveDays is today's count.
    struct Streak {
        std::array<int, 5> diamondNumberOfLast5Days{};
        int consecutiveDays = 0;
        int todayDiamondNumber = 0;
    };

    struct Result {
        int bestScore = 0;
        int totalScore = 0;
        int credit = 0;      // the daily bonus this game over paid, 0 when none
        int totalCredit = 0; // the balance after it
        bool dailyBonusPaid = false;
        bool stored = false; // false: kept pending, the figures are what the run will make once stored
    };

    // Reads the streak from the run records and publishes today's count to the context's
    // TODAY_DIAMOND_NUMBER; keeps the last streak known when the records cannot be read (logged).
    int calculateDiamondNumberOfLast5DaysLocalDB();

    // Settles a run of `score` points (distance plus coins) that collected `diamondNumber` diamonds, pays the
    // daily bonus when the run completed the day's mission, and posts the run to the score server. Never
    // throws: a failure is logged and the run kept pending.
    Result settle(int score, int diamondNumber);

    // Stores the runs left pending by an earlier launch; those that still cannot be stored stay pending.
    void settleAtLaunch();
    // During play: writes the pending file again if it could not be written, and tries once to store the
    // runs waiting, as storage may have come back (space freed, a directory made writable). True when
    // none waits any more.
    bool retryPending();

    [[nodiscard]] const Streak& streak() const { return streak_; }

private:
    // A run stored, and what its score post says.
    struct Settled {
        Result result;
        int score = 0;
        bool post = false;
    };

    // Stores every waiting run in one transaction (its lock tried `attempts` times); false when they still
    // wait.
    bool settlePending(int attempts);
    // Inside the caller's transaction; throws when the run cannot be stored. A late run is skipped when its
    // key is stored already.
    Settled settleRun(RunRecords& records, const PendingSettlements::Run& run, bool late, Streak& streak);
    void post(const Settled& settled);
    Result unsettled(int score);
    static Streak readStreak(RunRecords& records, std::int64_t nowMs);
    // Makes the streak the panel's and today's count the run's, with the diamonds of the runs still waiting.
    void publish(const Streak& streak, std::int64_t nowMs);

    GameContext& context_;
    Streak streak_;
};

} // namespace game

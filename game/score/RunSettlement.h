#pragma once

#include "game/score/PendingSettlements.h"

#include <array>
#include <cstdint>

namespace game {

class GameContext;
class RunRecords;

// What a finished run leaves behind: its run record with the running totals and the credit balance, the
// five-day diamond streak, the daily diamond bonus and the score post. The record and the credit update
// commit together, so a run is stored whole or not at all, and it is posted only once it is stored. A run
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

    [[nodiscard]] const Streak& streak() const { return streak_; }

private:
    // False when a pending run is still left.
    bool settlePending();
    // Throws when the run cannot be stored; a late run is skipped when its key is stored already.
    Result settleRun(const PendingSettlements::Run& run, bool late, Streak& streak);
    Result unsettled(int score);
    static Streak readStreak(RunRecords& records, std::int64_t nowMs);
    void publish(const Streak& streak);

    GameContext& context_;
    Streak streak_;
};

} // namespace game

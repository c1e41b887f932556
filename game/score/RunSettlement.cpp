#include "game/score/RunSettlement.h"

#include "game/GameContext.h"
#include "game/Installation.h"
#include "game/score/RunRecords.h"
#include "game/score/SaveScore.h"
#include "game/score/Transaction.h"

namespace game {

int RunSettlement::calculateDiamondNumberOfLast5DaysLocalDB() {
    RunRecords records;
    publish(readStreak(records));
    return streak_.todayDiamondNumber;
}

RunSettlement::Result RunSettlement::settle(int score, int diamondNumber) {
    RunRecords records;
    Result result;
    std::optional<int> balance;
    Streak streak;

    const bool missionReached = context_.FIRST_TODAY_MISSION && context_.FIRST_TODAY_MISSION_1;
    {
        Transaction tx(records.database());
        const RunRecords::RunTotals totals = records.updateTopScoreLocalDB(score, diamondNumber);
        result.bestScore = totals.bestScore;
        result.totalScore = totals.totalScore;
        result.totalCredit = totals.credit;

        // Read on the same connection, so today's count already holds this run's diamonds.
        streak = readStreak(records);

        // The flags say the tenth diamond of a day came during this launch; a count below ten means that day
        // has passed since (the run crossed midnight), and its bonus is not owed any more.
        result.dailyBonusPaid = missionReached && streak.todayDiamondNumber >= DAILY_MISSION_DIAMONDS;
        result.credit =
            result.dailyBonusPaid ? GameConstants::DAYLY_BONUS_UNIT * (streak.consecutiveDays + 1) : 0;

        balance = records.updateCreditLocalDB(result.credit);
        tx.commit();
    }

    publish(streak);
    if (missionReached) {
        context_.FIRST_TODAY_MISSION = false;
        context_.FIRST_TODAY_MISSION_1 = false;
    }
    if (balance) {
        result.totalCredit = *balance;
        SaveScore(context_).save(Installation::id(context_), score, result.bestScore, result.totalScore,
                                 result.credit, result.totalCredit);
    }
    return result;
}

RunSettlement::Streak RunSettlement::readStreak(RunRecords& records) {
    // Oldest first: index 4 is today, index 3 yesterday.
    const std::array<int, 5> days = records.getDiamondNumberOfLast5Days();
    Streak streak;
    const int today = static_cast<int>(days.size()) - 1;
    while (streak.consecutiveDays < MAX_STREAK &&
           days[today - 1 - streak.consecutiveDays] >= DAILY_MISSION_DIAMONDS) {
        ++streak.consecutiveDays;
    }
    const int first = today - streak.consecutiveDays;
    for (int i = 0; i <= streak.consecutiveDays; ++i) {
        streak.diamondNumberOfLast5Days[i] = days[first + i];
    }
    streak.todayDiamondNumber = days[today];
    return streak;
}

void RunSettlement::publish(const Streak& streak) {
    streak_ = streak;
    context_.TODAY_DIAMOND_NUMBER = streak.todayDiamondNumber;
}

} // namespace game

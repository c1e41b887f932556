#include "game/score/RunSettlement.h"

#include "game/GameContext.h"
#include "game/Installation.h"
#include "game/score/PendingSettlements.h"
#include "game/score/RunRecords.h"
#include "game/score/SaveScore.h"
#include "game/score/Transaction.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <algorithm>
#include <limits>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace game {

int RunSettlement::calculateDiamondNumberOfLast5DaysLocalDB() {
    try {
        RunRecords records = context_.records.scores.records();
        const std::int64_t now = context_.services.clock->nowMs();
        publish(readStreak(records, now), now);
    } catch (const std::exception& e) {
        spdlog::error("the diamond streak cannot be read, showing the last one known: {}", e.what());
    }
    return streak_.todayDiamondNumber;
}

RunSettlement::Result RunSettlement::settle(int score, int diamondNumber) {
    const bool missionReached =
        context_.mission.FIRST_TODAY_MISSION && context_.mission.FIRST_TODAY_MISSION_1;
    if (missionReached) {
        context_.mission.FIRST_TODAY_MISSION = false;
        context_.mission.FIRST_TODAY_MISSION_1 = false;
    }
    const std::int64_t now = context_.services.clock->nowMs();
    const PendingSettlements::Run run{context_.records.pendingSettlements.newKey(now), score, diamondNumber,
                                      now, missionReached};
    // Older runs first: a newer one is never stored before them.
    if (settlePending(Transaction::DEFAULT_ATTEMPTS)) {
        try {
            Streak streak;
            Settled settled;
            {
                RunRecords records = context_.records.scores.records();
                Transaction tx(records.database());
                settled = settleRun(records, run, false, streak);
                tx.commit();
            }
            publish(streak, now);
            post(settled);
            return settled.result;
        } catch (const std::exception& e) {
            spdlog::error("run of {} points cannot be stored, kept to be settled later: {}", score, e.what());
        }
    } else {
        spdlog::error("run of {} points kept to be settled after the {} runs before it", score,
                      context_.records.pendingSettlements.runs().size());
    }
    context_.records.pendingSettlements.add(run);
    return unsettled(score);
}

bool RunSettlement::settlePending(int attempts) {
    const std::vector<PendingSettlements::Run>& waiting = context_.records.pendingSettlements.runs();
    if (waiting.empty()) {
        return true;
    }
    // All of them in one transaction, oldest first, and the file rewritten once: a long list costs one
    // commit, not one per run.
    std::vector<Settled> settled;
    try {
        RunRecords records = context_.records.scores.records();
        Transaction tx(records.database(), attempts);
        for (const PendingSettlements::Run& run : waiting) {
            Streak streak;
            settled.push_back(settleRun(records, run, true, streak));
        }
        tx.commit();
    } catch (const SQLite::Exception& e) {
        spdlog::error("{} earlier runs still cannot be stored: {}", waiting.size(), e.what());
        // A connection that met a full disk or a file it could not open is opened afresh by the next use,
        // which then sees the storage as it is by then.
        const int code = e.getErrorCode() & 0xff;
        if (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN ||
            code == SQLITE_READONLY) {
            context_.records.scores.close();
        }
        return false;
    } catch (const std::exception& e) {
        spdlog::error("{} earlier runs still cannot be stored: {}", waiting.size(), e.what());
        return false;
    }
    spdlog::info("{} earlier runs settled", settled.size());
    context_.records.pendingSettlements.removeFirst(settled.size());
    for (const Settled& one : settled) {
        post(one);
    }
    return true;
}

RunSettlement::Settled RunSettlement::settleRun(RunRecords& records, const PendingSettlements::Run& run,
                                                bool late, Streak& streak) {
    Settled settled;
    Result& result = settled.result;
    settled.score = run.score;
    Transaction tx(records.database());
    if (late) {
        SQLite::Statement mark(records.database().connection(),
                               "INSERT OR IGNORE INTO settledPending (key) VALUES (?)");
        mark.bind(1, run.key);
        if (mark.exec() == 0) {
            spdlog::warn("earlier run of {} points was already stored", run.score);
            tx.commit();
            result.stored = true;
            return settled;
        }
    }
    const RunRecords::RunTotals totals =
        records.updateTopScoreLocalDB(run.score, run.diamondNumber, run.endedAtMs);
    result.bestScore = totals.bestScore;
    result.totalScore = totals.totalScore;
    result.totalCredit = totals.credit;

    // Read under the same lock, so the day's count holds this run's diamonds and every run stored before it,
    // by this launch or by any other.
    streak = readStreak(records, run.endedAtMs);

    // The flag says the tenth diamond of a day came during the run's launch; the bonus is the run's whose
    // diamonds carried the stored day across ten. A day already past ten before this run (a run that waited,
    // another copy of the game) has been paid, and a count below ten means that day had passed by the end of
    // the run (it crossed midnight): neither is owed again.
    const int before = streak.todayDiamondNumber - run.diamondNumber;
    result.dailyBonusPaid = run.missionReached && before < DAILY_MISSION_DIAMONDS &&
                            streak.todayDiamondNumber >= DAILY_MISSION_DIAMONDS;
    result.credit =
        result.dailyBonusPaid ? GameConstants::DAYLY_BONUS_UNIT * (streak.consecutiveDays + 1) : 0;

    const std::optional<int> balance = records.updateCreditLocalDB(result.credit);
    tx.commit();
    result.stored = true;
    if (balance) {
        result.totalCredit = *balance;
        settled.post = true;
    }
    return settled;
}

void RunSettlement::post(const Settled& settled) {
    if (!settled.post) {
        return;
    }
    const Result& r = settled.result;
    SaveScore(context_).save(Installation::id(context_), settled.score, r.bestScore, r.totalScore, r.credit,
                             r.totalCredit);
}

RunSettlement::Result RunSettlement::unsettled(int score) {
    // The figures the run will have once stored, as far as the database can still be read.
    Result result;
    result.bestScore = score;
    result.totalScore = score;
    result.totalCredit = score;
    try {
        RunRecords records = context_.records.scores.records();
        std::int64_t total = score;
        std::int64_t credit = score;
        if (const auto best = records.database().getBestScore()) {
            result.bestScore = std::max(*best, score);
        }
        if (const auto balance = records.database().getBalanceRecord()) {
            total += balance->totalScore;
            credit += balance->credit;
        }
        for (const PendingSettlements::Run& run : context_.records.pendingSettlements.runs()) {
            result.bestScore = std::max(result.bestScore, run.score);
            total += run.score;
            credit += run.score;
        }
        // The run just held is in the list already.
        total -= score;
        credit -= score;
        const auto limit = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
        };
        result.totalScore = limit(total);
        result.totalCredit = limit(credit);
    } catch (const std::exception& e) {
        spdlog::error("the stored totals cannot be read either: {}", e.what());
    }
    return result;
}

void RunSettlement::settleAtLaunch() {
    if (context_.records.pendingSettlements.runs().empty()) {
        return;
    }
    if (settlePending(Transaction::DEFAULT_ATTEMPTS)) {
        spdlog::info("every earlier run is settled");
    }
}

bool RunSettlement::retryPending() {
    context_.records.pendingSettlements.retryWrite();
    // One try: a lock held elsewhere costs this frame one busy time-out at most.
    return settlePending(1);
}

RunSettlement::Streak RunSettlement::readStreak(RunRecords& records, std::int64_t nowMs) {
    // Oldest first: index 4 is today, index 3 yesterday.
    const std::array<int, 5> days = records.getDiamondNumberOfLast5Days(nowMs);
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

void RunSettlement::publish(const Streak& streak, std::int64_t nowMs) {
    streak_ = streak;
    // Runs still waiting to be stored collected their diamonds today too.
    const platform::LocalTime today = platform::toLocalTime(nowMs);
    for (const PendingSettlements::Run& run : context_.records.pendingSettlements.runs()) {
        const platform::LocalTime day = platform::toLocalTime(run.endedAtMs);
        if (day.year == today.year && day.month == today.month && day.day == today.day) {
            streak_.todayDiamondNumber += run.diamondNumber;
            streak_.diamondNumberOfLast5Days[streak_.consecutiveDays] += run.diamondNumber;
        }
    }
    context_.mission.TODAY_DIAMOND_NUMBER = streak_.todayDiamondNumber;
}

} // namespace game

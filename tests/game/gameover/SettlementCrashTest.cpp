#include "tests/game/score/ScoreDbFixture.h"

#include "game/score/RunSettlement.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace game::test {
namespace {

constexpr int KILLS = 200;
constexpr int BONUS = GameConstants::DAYLY_BONUS_UNIT;

// Settles runs until it is killed. Each run completes the day's mission on a day of its own, the day after
// the last one stored, so each game over writes a record and then raises its credit by the bonus of its
// streak: a run cut between the two would show as a record without it. `inside` is set while a settlement
// runs.
[[noreturn]] void settleForever(GameContext& context, platform::SimulatedClock& clock, std::int64_t firstDay,
                                int readyFd, volatile std::sig_atomic_t* inside) {
    try {
        for (int i = 0;; ++i) {
            const std::int64_t stored = context.records.scores.database()
                                            .connection()
                                            .execAndGet("SELECT COUNT(*) FROM scoresPartialData")
                                            .getInt64();
            clock.setEpoch(firstDay + stored * 86400000LL);
            context.mission.FIRST_TODAY_MISSION = true;
            context.mission.FIRST_TODAY_MISSION_1 = true;
            *inside = 1;
            RunSettlement(context).settle(1 + i % 97, 10);
            *inside = 0;
            if (i == 0) {
                const char ready = 'r';
                (void)!write(readyFd, &ready, 1);
            }
        }
    } catch (...) {
        _exit(3);
    }
}

class SettlementCrash : public ScoreDbFixture {
protected:
    void SetUp() override {
        ScoreDbFixture::SetUp();
        launch();
    }

    // Every record follows from the one before it by its own score and one bonus.
    ::testing::AssertionResult everyRunIsWhole() const {
        // Read-write: the first connection after a crash rolls a hot journal back.
        SQLite::Database db(dbFile(), SQLite::OPEN_READWRITE);
        const std::string integrity = db.execAndGet("PRAGMA integrity_check").getString();
        if (integrity != "ok") {
            return ::testing::AssertionFailure() << "integrity_check: " << integrity;
        }
        SQLite::Statement query(
            db, "SELECT id, scoreValue, totalScore, credit FROM scoresPartialData ORDER BY id");
        std::int64_t total = 0;
        std::int64_t credit = 0;
        for (int day = 0; query.executeStep(); ++day) {
            const std::int64_t score = query.getColumn(1).getInt64();
            total += score;
            credit += score + BONUS * (std::min(day, RunSettlement::MAX_STREAK) + 1);
            if (query.getColumn(2).getInt64() != total || query.getColumn(3).getInt64() != credit) {
                return ::testing::AssertionFailure()
                       << "record " << query.getColumn(0).getInt64() << " holds totalScore "
                       << query.getColumn(2).getInt64() << " and credit " << query.getColumn(3).getInt64()
                       << ", the runs before it make " << total << " and " << credit;
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SettlementCrash, KilledAtAnyMomentEveryRunIsStoredWholeOrNotAtAll) {
    std::mt19937 random(20260615);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(55);
    int killedMidway = 0;
    // Shared with the settling process: in WAL mode a transaction cut short leaves no journal to count.
    void* shared =
        mmap(nullptr, sizeof(std::sig_atomic_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* inside = static_cast<volatile std::sig_atomic_t*>(shared);
    // Each settling process opens a connection of its own: SQLite's are never carried across a fork.
    context().records.scores.close();
    const std::int64_t firstDay = now();
    for (int round = 0; round < KILLS; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            settleForever(context(), *clock_, firstDay, ready[1], inside);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the settling process died before its first run";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        killedMidway += *inside != 0 ? 1 : 0;
        *inside = 0;

        ASSERT_TRUE(everyRunIsWhole()) << "after kill " << round + 1;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "after kill " << round + 1;
    }
    munmap(shared, sizeof(std::sig_atomic_t));
    // The kills must have caught settlements in their middle, or the test proves nothing.
    EXPECT_GT(killedMidway, KILLS / 10) << killedMidway;
}

} // namespace
} // namespace game::test

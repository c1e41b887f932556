#include "tests/game/score/ScoreDbFixture.h"

#include "game/score/RunSettlement.h"

#include <sys/wait.h>
#include <unistd.h>

namespace game::test {
namespace {

constexpr int RUNS = 60;

// Two processes settle runs into one database at once, each run completing the day's mission in its own
// launch. Settlements read the balance and the day's diamonds and wrote later, each without the lock in
// between: balances came out wrong and the day's bonus was paid by both.
class TwoCopiesSettling : public ScoreDbFixture {
protected:
    void SetUp() override {
        ScoreDbFixture::SetUp();
        launch();
    }
};

[[noreturn]] void settleRuns(GameContext& context, int first) {
    try {
        for (int i = 0; i < RUNS; ++i) {
            context.mission.FIRST_TODAY_MISSION = true;
            context.mission.FIRST_TODAY_MISSION_1 = true;
            RunSettlement(context).settle(first + i, 4);
        }
        // A run held by a lock that outlasted its tries goes in at the next try, as during play.
        for (int tries = 0; tries < 200 && !context.records.pendingSettlements.runs().empty(); ++tries) {
            RunSettlement(context).retryPending();
            usleep(1000);
        }
        _exit(context.records.pendingSettlements.runs().empty() ? 0 : 4);
    } catch (...) {
        _exit(3);
    }
}

TEST_F(TwoCopiesSettling, TheLedgerHoldsEveryRunAndTheDaysBonusOnce) {
    context().records.scores.close(); // each process opens its own connection
    pid_t children[2];
    for (int copy = 0; copy < 2; ++copy) {
        children[copy] = fork();
        ASSERT_GE(children[copy], 0);
        if (children[copy] == 0) {
            settleRuns(context(), 1 + copy * 1000);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    const auto records =
        rows("SELECT scoreValue, totalScore, diamondNumber, credit FROM scoresPartialData ORDER BY id");
    ASSERT_EQ(records.size(), 2u * RUNS);
    std::int64_t total = 0;
    std::int64_t credit = 0;
    std::int64_t diamonds = 0;
    for (const auto& r : records) {
        total += r[0];
        credit += r[0];
        diamonds += r[2];
        // The run that carried the day across ten diamonds, and only it, pays the bonus.
        if (diamonds - r[2] < 10 && diamonds >= 10) {
            credit += GameConstants::DAYLY_BONUS_UNIT;
        }
        ASSERT_EQ(r[1], total);
        ASSERT_EQ(r[3], credit) << "after " << total << " points";
    }
    std::int64_t scores = 0;
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < RUNS; ++i) {
            scores += 1 + copy * 1000 + i;
        }
    }
    EXPECT_EQ(runRecords().getCreditLocalDB(), scores + GameConstants::DAYLY_BONUS_UNIT);
}

} // namespace
} // namespace game::test

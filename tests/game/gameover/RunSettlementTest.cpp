#include "tests/game/score/ScoreDbFixture.h"

#include "game/score/RunSettlement.h"

#include <ostream>

namespace game::test {
namespace {

using Rows = std::vector<std::vector<std::int64_t>>;
constexpr int BONUS = GameConstants::DAYLY_BONUS_UNIT; // a day's mission without earlier days

// The flags the run left set, and what it hands over.
struct GameOver {
    bool mission;  // FIRST_TODAY_MISSION: a flying frame saw ten or more diamonds today
    bool mission1; // FIRST_TODAY_MISSION_1: a flying frame saw fewer
    int score;
    int diamonds;
    int bonus; // what the settlement must pay
};

struct StreakCase {
    const char* name;
    std::vector<std::pair<int, int>> earlierRuns; // (days before today, diamonds), 100 points each
    std::vector<GameOver> gameOvers;
    int consecutiveDays;          // after the last game over
    std::array<int, 5> last5Days; // likewise
    int todayAtLaunch;            // what the start-up computation publishes
};

std::ostream& operator<<(std::ostream& out, const StreakCase& c) {
    return out << c.name;
}

const StreakCase STREAK_CASES[] = {
    {"NoRecordsAtAll", {}, {{false, false, 10, 0, 0}}, 0, {0, 0, 0, 0, 0}, 0},
    {"TenthDiamondAfterATwoDayStreakPaysThreeThousandOnce",
     {{4, 12}, {3, 3}, {2, 10}, {1, 11}, {0, 6}},
     {{true, true, 40, 4, 3000}, {true, false, 30, 0, 0}},
     2,
     {10, 11, 10, 0, 0},
     6},
    {"EleventhDiamondOfTheSameRunStillPaysOnce",
     {{2, 10}, {1, 10}, {0, 6}},
     {{true, true, 40, 5, 3000}, {true, false, 30, 1, 0}},
     2,
     {10, 10, 12, 0, 0},
     6},
    {"FiveDayStreakIsCappedAtFiveThousand",
     {{6, 10}, {5, 10}, {4, 10}, {3, 10}, {2, 14}, {1, 10}},
     {{true, true, 40, 10, 5000}},
     4,
     {10, 10, 14, 10, 10},
     0},
    {"GapDayOfNineBreaksTheStreak",
     {{4, 10}, {3, 10}, {2, 9}, {1, 10}},
     {{true, true, 40, 10, 2000}},
     1,
     {10, 10, 0, 0, 0},
     0},
    {"RecordsFiveOrMoreDaysOldNeverCount",
     {{5, 30}, {7, 10}},
     {{false, true, 40, 3, 0}},
     0,
     {3, 0, 0, 0, 0},
     0},
    {"LaunchAtTenDiamondsPaysNothingThatDay",
     {{1, 10}, {0, 10}},
     {{true, false, 40, 0, 0}, {true, false, 50, 0, 0}},
     1,
     {10, 10, 0, 0, 0},
     10},
    // The tenth diamond came before midnight, the game over after it: the new day owes nothing.
    {"BothFlagsWithTheDayChangedPayNothing", {{1, 9}}, {{true, true, 40, 1, 0}}, 0, {1, 0, 0, 0, 0}, 0},
};

class StreakAndBonus : public ScoreDbFixture, public ::testing::WithParamInterface<StreakCase> {
protected:
    void SetUp() override {
        ScoreDbFixture::SetUp();
        launch();
    }

    void addEarlierRun(int daysAgo, int diamonds) {
        const auto day = platform::toLocalTime(now() - daysAgo * 86400000LL);
        const RunRecords::RunTotals before{0, runRecords().getTotalCreditLocalDB(),
                                           runRecords().getCreditLocalDB().value_or(0)};
        addRecord(day.year, day.month, day.day, 100, before.totalScore + 100, before.credit + 100, diamonds);
    }
};

TEST_P(StreakAndBonus, PaysTheBonusOfTheStreakOncePerDay) {
    const StreakCase& c = GetParam();
    for (const auto& [daysAgo, diamonds] : c.earlierRuns) {
        addEarlierRun(daysAgo, diamonds);
    }
    RunSettlement settlement(context());
    EXPECT_EQ(settlement.calculateDiamondNumberOfLast5DaysLocalDB(), c.todayAtLaunch);
    EXPECT_EQ(context().mission.TODAY_DIAMOND_NUMBER, c.todayAtLaunch);

    int balance = runRecords().getCreditLocalDB().value_or(0);
    int total = runRecords().getTotalCreditLocalDB();
    for (std::size_t i = 0; i < c.gameOvers.size(); ++i) {
        const GameOver& g = c.gameOvers[i];
        SCOPED_TRACE("game over " + std::to_string(i + 1));
        context().mission.FIRST_TODAY_MISSION = g.mission;
        context().mission.FIRST_TODAY_MISSION_1 = g.mission1;

        const RunSettlement::Result result = settlement.settle(g.score, g.diamonds);

        balance += g.score + g.bonus;
        total += g.score;
        EXPECT_EQ(result.credit, g.bonus);
        EXPECT_EQ(result.dailyBonusPaid, g.bonus > 0);
        EXPECT_EQ(result.totalCredit, balance);
        EXPECT_EQ(result.totalScore, total);
        EXPECT_EQ(runRecords().getCreditLocalDB(), balance);
        // Flags set together are spent together, paid or not; one flag alone waits for the other.
        const bool both = g.mission && g.mission1;
        EXPECT_EQ(context().mission.FIRST_TODAY_MISSION, g.mission && !both);
        EXPECT_EQ(context().mission.FIRST_TODAY_MISSION_1, g.mission1 && !both);
    }
    EXPECT_EQ(settlement.streak().consecutiveDays, c.consecutiveDays);
    EXPECT_EQ(settlement.streak().diamondNumberOfLast5Days, c.last5Days);
    EXPECT_EQ(settlement.streak().todayDiamondNumber, c.last5Days[c.consecutiveDays]);
    EXPECT_EQ(context().mission.TODAY_DIAMOND_NUMBER, c.last5Days[c.consecutiveDays]);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreakAndBonus, ::testing::ValuesIn(STREAK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class Settlement : public ScoreDbFixture {
protected:
    void SetUp() override {
        ScoreDbFixture::SetUp();
        launch();
    }
};

TEST_F(Settlement, RecordCarriesTheRunningTotalsAndTheBalance) {
    const RunSettlement::Result first = RunSettlement(context()).settle(350, 0);
    EXPECT_EQ(first.bestScore, 350);
    EXPECT_EQ(first.totalScore, 350);
    EXPECT_EQ(first.totalCredit, 350);
    EXPECT_EQ(first.credit, 0);

    // The store spent credits since: the balance is 200 of a lifetime total of 900.
    addRecord(2024, 4, 15, 550, 900, 200);
    const RunSettlement::Result second = RunSettlement(context()).settle(50, 2);
    EXPECT_EQ(second.bestScore, 550);
    EXPECT_EQ(second.totalScore, 950);
    EXPECT_EQ(second.totalCredit, 250);
    EXPECT_EQ(rows("SELECT scoreValue, totalScore, diamondNumber, credit FROM scoresPartialData ORDER BY id"),
              (Rows{{350, 350, 0, 350}, {550, 900, 0, 200}, {50, 950, 2, 250}}));
}

// Without its own transaction scope, a failing credit update would leave the record of the run behind. The
// run is kept pending, bonus owed and all, and goes in whole before the next one.
TEST_F(Settlement, AFailedSettlementIsKeptAndStoredWholeBeforeTheNextRun) {
    RunSettlement(context()).settle(100, 0);
    {
        SQLite::Database db(dbFile(), SQLite::OPEN_READWRITE);
        db.exec("CREATE TRIGGER refuse BEFORE UPDATE OF credit ON scoresPartialData "
                "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    }
    context().mission.FIRST_TODAY_MISSION = true;
    context().mission.FIRST_TODAY_MISSION_1 = true;

    const RunSettlement::Result failed = RunSettlement(context()).settle(70, 10);

    EXPECT_FALSE(failed.stored);
    EXPECT_EQ(failed.totalScore, 170) << "the panel shows what the run will make";
    EXPECT_EQ(rows("SELECT scoreValue, credit FROM scoresPartialData"), (Rows{{100, 100}}));
    ASSERT_EQ(context().records.pendingSettlements.runs().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir_ / PendingSettlements::FILE_NAME));

    // Still refused: the newer run waits behind it.
    RunSettlement(context()).settle(5, 0);
    EXPECT_EQ(context().records.pendingSettlements.runs().size(), 2u);

    SQLite::Database(dbFile(), SQLite::OPEN_READWRITE).exec("DROP TRIGGER refuse");
    const RunSettlement::Result next = RunSettlement(context()).settle(30, 0);

    EXPECT_TRUE(next.stored);
    EXPECT_EQ(rows("SELECT scoreValue, totalScore, diamondNumber, credit FROM scoresPartialData ORDER BY id"),
              (Rows{{100, 100, 0, 100},
                    {70, 170, 10, 170 + BONUS},
                    {5, 175, 0, 175 + BONUS},
                    {30, 205, 0, 205 + BONUS}}));
    EXPECT_TRUE(context().records.pendingSettlements.runs().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / PendingSettlements::FILE_NAME));
}

// A run held pending had reached the day's ten diamonds; the launch's count left it out, so a later run of
// the same day reached ten again, and both paid the bonus.
TEST_F(Settlement, TheDiamondsOfAWaitingRunCountTodayAndTheBonusIsPaidOnce) {
    {
        SQLite::Database db(dbFile(), SQLite::OPEN_READWRITE);
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON scoresPartialData "
                "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    }
    context().mission.FIRST_TODAY_MISSION = true;
    context().mission.FIRST_TODAY_MISSION_1 = true;
    EXPECT_FALSE(RunSettlement(context()).settle(70, 10).stored);

    // The next launch counts the waiting run's diamonds as today's.
    relaunch();
    launch();
    RunSettlement(context()).settleAtLaunch();
    EXPECT_EQ(RunSettlement(context()).calculateDiamondNumberOfLast5DaysLocalDB(), 10);
    EXPECT_EQ(context().mission.TODAY_DIAMOND_NUMBER, 10);

    // Even a run that says it reached the mission itself is not paid again once the waiting run is stored.
    SQLite::Database(dbFile(), SQLite::OPEN_READWRITE).exec("DROP TRIGGER refuse");
    context().mission.FIRST_TODAY_MISSION = true;
    context().mission.FIRST_TODAY_MISSION_1 = true;
    const RunSettlement::Result later = RunSettlement(context()).settle(30, 10);
    EXPECT_TRUE(later.stored);
    EXPECT_EQ(later.credit, 0);
    EXPECT_EQ(rows("SELECT scoreValue, diamondNumber, credit FROM scoresPartialData ORDER BY id"),
              (Rows{{70, 10, 70 + BONUS}, {30, 10, 100 + BONUS}}));
}

// The file outlives the launch; a run whose key the database already holds (the game died after storing it,
// before rewriting the file) is not stored twice.
TEST_F(Settlement, PendingRunsAreSettledOnceAtTheNextLaunch) {
    RunSettlement(context()).settle(100, 0);
    const std::int64_t ended = now();
    ASSERT_TRUE(platform::writeFileAtomic(
        dir_ / PendingSettlements::FILE_NAME,
        R"({"runs": [{"key": "a", "score": 40, "diamondNumber": 1, "endedAtMs": )" + std::to_string(ended) +
            R"(, "missionReached": false}, {"key": "b", "score": 9, "diamondNumber": 0,
                                  "endedAtMs": )" +
            std::to_string(ended) + R"(, "missionReached": false}]})"));
    SQLite::Database(dbFile(), SQLite::OPEN_READWRITE).exec("INSERT INTO settledPending (key) VALUES ('a')");

    launch();
    RunSettlement(context()).settleAtLaunch();
    launch();
    RunSettlement(context()).settleAtLaunch();

    EXPECT_EQ(rows("SELECT scoreValue, totalScore FROM scoresPartialData ORDER BY id"),
              (Rows{{100, 100}, {9, 109}}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / PendingSettlements::FILE_NAME));
}

} // namespace
} // namespace game::test

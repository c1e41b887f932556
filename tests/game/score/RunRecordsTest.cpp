/*
 * Checks the run records against a real SQLite file: what a run, a game-over credit and a store
 * unlock write, and what the score lists, week numbers and diamond sums read back. Each test
 * starts after a launch in a fresh directory, with the clock at 15 May 2024, 10:00 in Rome.
 * RunRecords works on the launch's one connection, while rows() and addRecord() open their own, so
 * a query sees only what was committed to the file. Months count from 0 throughout.
 */
#include "ScoreDbFixture.h"

#include "game/score/RunRecords.h"
#include "game/score/Transaction.h"

#include <stdexcept>

namespace game::test {
namespace {

using Rows = std::vector<std::vector<std::int64_t>>;

class RunRecordsTest : public ScoreDbFixture {
protected:
    // The base must run first: it builds the storage, clock and context that launch() uses to set
    // up the database.
    void SetUp() override {
        ScoreDbFixture::SetUp();
        launch();
    }

    [[nodiscard]] Rows credits() const {
        return rows("SELECT id, totalScore, credit FROM scoresPartialData");
    }

    static std::vector<int> scores(const std::vector<RunRecord>& list) {
        std::vector<int> out;
        for (const RunRecord& r : list) {
            out.push_back(r.scoreValue);
        }
        return out;
    }
};

TEST_F(RunRecordsTest, WithoutRecordsReadsGiveNothingAndWritesWriteNothing) {
    RunRecords records = runRecords();
    // An empty table gives nullopt for a balance or a list, but 0 and an array of zeros for the
    // sums.
    EXPECT_EQ(records.getCreditLocalDB(), std::nullopt);
    EXPECT_EQ(records.getTotalCreditLocalDB(), 0);
    EXPECT_FALSE(records.updateOnlyCreditLocalDB(500));
    EXPECT_EQ(records.updateCreditLocalDB(2000), std::nullopt);
    EXPECT_EQ(records.getTopScores(), std::nullopt);
    EXPECT_EQ(records.getDiamondNumberOfLast5Days(), (std::array<int, 5>{}));
    ScoreLocalDB db(dbFile());
    db.getPartialData();
    EXPECT_EQ(db.partialData(), std::nullopt);
    // No placeholder row may appear: the credit writes above had no record to change.
    EXPECT_EQ(credits(), Rows{});
}

TEST_F(RunRecordsTest, FirstRunWritesTheRecordOfNow) {
    setNow(2024, 11, 31, 23, 30); // Tuesday, ISO week 1 of 2025

    const RunRecords::RunTotals totals = runRecords().updateTopScoreLocalDB(120, 4);

    EXPECT_EQ(totals.bestScore, 120);
    EXPECT_EQ(totals.totalScore, 120);
    EXPECT_EQ(totals.credit, 120);
    ScoreLocalDB db(dbFile());
    db.getPartialData();
    ASSERT_TRUE(db.partialData());
    // The record keeps calendar year 2024 beside week 1, although that week belongs to 2025. The
    // date value is built from the day alone, so 23:30 does not show in it.
    const RunRecord expected{1, 2, 31, 11, 2024, 1, 120, 120, 4, platform::fromLocalTime(2024, 11, 31), 120};
    EXPECT_EQ(db.partialData()->front(), expected);
    EXPECT_EQ(runRecords().getCreditLocalDB(), 120);
}

TEST_F(RunRecordsTest, BalanceMovesToEachNewRecordAndEarlierRecordsKeepTheirs) {
    RunRecords records = runRecords();
    records.updateTopScoreLocalDB(700, 0);
    records.updateOnlyCreditLocalDB(200);

    // The new record takes the balance of the one before plus its own score: 200 + 80 = 280.
    const RunRecords::RunTotals totals = records.updateTopScoreLocalDB(80, 0);

    EXPECT_EQ(totals.bestScore, 700);
    EXPECT_EQ(totals.totalScore, 780);
    EXPECT_EQ(totals.credit, 280);
    EXPECT_EQ(credits(), (Rows{{1, 700, 200}, {2, 780, 280}}));
    // The total follows the scores, 700 + 80, and ignores the spending; the two balances would sum
    // to 480.
    EXPECT_EQ(records.getTotalCreditLocalDB(), 780);
}

TEST_F(RunRecordsTest, GameOverCreditAddsToTheBalance) {
    RunRecords records = runRecords();
    records.updateTopScoreLocalDB(900, 0);
    EXPECT_EQ(records.updateCreditLocalDB(0), 900);
    EXPECT_EQ(records.updateCreditLocalDB(2000), 2900);
    EXPECT_EQ(records.getCreditLocalDB(), 2900);
}

TEST_F(RunRecordsTest, StoreUnlockSetsTheBalanceAndUnlocksThePirateTogether) {
    runRecords().updateTopScoreLocalDB(5200, 0);

    // With a pirate id the first argument replaces the balance instead of adding to it: 5200
    // becomes 200, not 5400.
    runRecords().updateCreditLocalDB(200, 2);

    EXPECT_EQ(runRecords().getCreditLocalDB(), 200);
    EXPECT_EQ(rows("SELECT sbloccato FROM characters WHERE idPirata = 2"), (Rows{{1}}));

    // With the table renamed, the unlock must fail, and the balance of 100 written with it must be
    // undone.
    SQLite::Database(dbFile(), SQLite::OPEN_READWRITE).exec("ALTER TABLE characters RENAME TO lost");
    EXPECT_THROW(runRecords().updateCreditLocalDB(100, 3), SQLite::Exception);
    EXPECT_EQ(runRecords().getCreditLocalDB(), 200);
}

TEST_F(RunRecordsTest, EqualGreatestTotalScoresGiveTheBalanceToTheGreatestId) {
    addRecord(2024, 4, 1, 100, 500, 100);
    addRecord(2024, 4, 2, 200, 500, 300);
    addRecord(2024, 4, 3, 300, 400, 900);
    RunRecords records = runRecords();

    // Records 1 and 2 tie at 500, so the greater id wins. Record 3 is the newest, but its total of
    // 400 keeps its 900 from counting.
    EXPECT_EQ(records.getCreditLocalDB(), 300);
    records.updateOnlyCreditLocalDB(7);
    EXPECT_EQ(credits(), (Rows{{1, 500, 100}, {2, 500, 7}, {3, 400, 900}}));
    // A run of score 0 ties with the record before it; the newer one carries the balance from then on.
    records.updateTopScoreLocalDB(0, 0);
    // Record 4 took over the 7 of record 2, so adding 1 gives 8.
    EXPECT_EQ(records.updateCreditLocalDB(1), 8);
    EXPECT_EQ(credits().back(), (std::vector<std::int64_t>{4, 500, 8}));
}

TEST_F(RunRecordsTest, SettlementScopeStoresItsWritesTogetherOrNotAtAll) {
    runRecords().updateTopScoreLocalDB(300, 0);
    const auto settle = [this](bool fail) {
        RunRecords records = runRecords();
        // Opened on the database the records use, so that both updates fall inside it. Leaving the
        // block without commit(), as the throw does, rolls them back.
        Transaction scope(records.database());
        records.updateTopScoreLocalDB(50, 10);
        records.updateCreditLocalDB(3000);
        if (fail) {
            throw std::runtime_error("the panel failed after writing");
        }
        scope.commit();
    };

    EXPECT_THROW(settle(true), std::runtime_error);
    EXPECT_EQ(credits(), (Rows{{1, 300, 300}}));

    settle(false);
    // The rolled-back run left no gap: the retry gets id 2 again. Its balance is 300 + 50 + 3000 =
    // 3350.
    EXPECT_EQ(credits(), (Rows{{1, 300, 300}, {2, 350, 3350}}));
}

TEST_F(RunRecordsTest, SelectingAPirateLeavesExactlyOneSelected) {
    // The second 1 selects a pirate already selected, which must not clear the selection.
    for (int id : {3, 1, 1}) {
        database().saveSelectedCharacter(id);
        EXPECT_EQ(rows("SELECT idPirata FROM characters WHERE selezionato = 1"), (Rows{{id}}));
    }
}

TEST_F(RunRecordsTest, WeekNumbersFollowIso8601) {
    struct Case {
        int year, month, day, week;
    };
    // An ISO week belongs to the year that holds its Thursday. 31 December 2024 is a Tuesday
    // before Thursday 2 January 2025, hence week 1; 1 January 2005 is a Saturday after Thursday 30
    // December 2004, hence week 53.
    const Case cases[] = {
        {2005, 0, 1, 53}, {2028, 0, 1, 52}, {2024, 11, 31, 1}, {2024, 11, 30, 1}, {2026, 11, 31, 53},
        {2027, 0, 2, 53}, {2027, 0, 4, 1},  {2021, 0, 4, 1},   {2020, 0, 4, 1},   {2024, 4, 15, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunRecords::weekNumberOfDate(c.year, c.month, c.day), c.week)
            << c.year << "-" << c.month + 1 << "-" << c.day;
    }
    // The local date counts: 00:30 on Monday 4 January 2021 in Rome is still Sunday in UTC (week 53).
    EXPECT_EQ(RunRecords::weekNumber(platform::fromLocalTime(2021, 0, 4, 0, 30)), 1);
}

TEST_F(RunRecordsTest, WeekListKeysOnCalendarYearAndWeekNumber) {
    struct Case {
        const char* name;
        int year, month, day;
        std::vector<int> week; // scores of the weekly list
    };
    // Each run scores its own month * 100 + day, so the lists tell which runs they took.
    const std::vector<std::array<int, 3>> runs = {
        {2024, 0, 1},   {2024, 0, 7},   {2024, 0, 8}, {2024, 11, 23}, {2024, 11, 30}, {2025, 0, 1},
        {2026, 11, 28}, {2026, 11, 31}, {2027, 0, 1}, {2027, 0, 2},   {2027, 0, 4},
    };
    int total = 0;
    for (const auto& [y, m, d] : runs) {
        total += m * 100 + d;
        addRecord(y, m, d, m * 100 + d, total, total);
    }
    // The key pairs the week number with the calendar year, not the ISO year. On 31 December 2024
    // the list therefore holds 30 December (1130) and also 7 and 1 January 2024, all week 1 of
    // 2024, but not 1 January 2025. Likewise week 53 is split at New Year between 2026 and 2027.
    const Case cases[] = {
        {"31 December 2024, week 1", 2024, 11, 31, {1130, 7, 1}},
        {"2 January 2027, week 53", 2027, 0, 2, {2, 1}},
        {"31 December 2026, week 53", 2026, 11, 31, {1131, 1128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(c.year, c.month, c.day);
        EXPECT_EQ(scores(runRecords().getWeekArray()), c.week);
    }
}

TEST_F(RunRecordsTest, DayAndMonthListsHoldOnlyTheirOwnRunsBestTenFirst) {
    addRecord(2024, 4, 14, 9000, 9000, 9000); // yesterday, in the same week
    addRecord(2024, 3, 15, 8000, 17000, 0);   // a month ago today
    for (int i = 1; i <= 12; ++i) {
        addRecord(2024, 4, 15, i * 10, 17000 + i, 0);
    }
    addRecord(2024, 4, 15, 60, 17100, 0); // an equal score lists as another line

    const auto top = runRecords().getTopScores();

    ASSERT_TRUE(top);
    // Today has thirteen runs, so the cut to ten drops 30, 20 and 10. In the month and week lists
    // yesterday's 9000 takes one place and pushes out the 40; the 8000 from April shows only in
    // the all-time list, where 50 goes too.
    EXPECT_EQ(scores(top->dayArray), (std::vector<int>{120, 110, 100, 90, 80, 70, 60, 60, 50, 40}));
    EXPECT_EQ(scores(top->monthArray), (std::vector<int>{9000, 120, 110, 100, 90, 80, 70, 60, 60, 50}));
    EXPECT_EQ(scores(top->weekArray), (std::vector<int>{9000, 120, 110, 100, 90, 80, 70, 60, 60, 50}));
    EXPECT_EQ(scores(top->allTimeArray), (std::vector<int>{9000, 8000, 120, 110, 100, 90, 80, 70, 60, 60}));
}

TEST_F(RunRecordsTest, DiamondsAreSummedByLocalCalendarDay) {
    // Summer time starts on 31 March 2024: 24 hours before 00:30 on 1 April is still 30 March.
    setNow(2024, 3, 1, 0, 30);
    addRecord(2024, 2, 27, 1, 1, 1, 50); // five days ago: never counted
    addRecord(2024, 2, 28, 1, 2, 2, 12);
    addRecord(2024, 2, 29, 1, 3, 3, 3);
    addRecord(2024, 2, 30, 1, 4, 4, 6);
    addRecord(2024, 2, 30, 1, 5, 5, 4);
    addRecord(2024, 2, 31, 1, 6, 6, 11);
    RunRecords records = runRecords();
    records.updateTopScoreLocalDB(10, 4);

    // Oldest day first, today last. 30 March sums two records, 6 + 4 = 10, and the closing 4 comes
    // from the run just stored. Stepping back by 24 hours would miss 31 March and its 11.
    EXPECT_EQ(records.getDiamondNumberOfLast5Days(), (std::array<int, 5>{12, 3, 10, 11, 4}));
}

} // namespace
} // namespace game::test

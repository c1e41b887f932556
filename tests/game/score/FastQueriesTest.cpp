/*
 * Checks the score queries against a plain second way of getting the same answers. One test fills
 * a database with random runs, reads them all back once, then moves the clock from day to day and
 * compares the top lists and diamond counts of RunRecords with those ReadAllRecords computes from
 * the full list. The history does not change after the fill, so the full list serves for the whole
 * loop.
 */
#include "ScoreDbFixture.h"

#include "game/score/RunRecords.h"
#include "game/score/Transaction.h"
#include "tests/support/ReadAllRecords.h"

#include <random>

namespace game::test {
namespace {

class FastQueriesTest : public ScoreDbFixture {};

// Random history crowded around three year ends, with many equal scores, equal totals and days full of
// diamonds: the indexed queries must give exactly what reading everything and sorting gives.
TEST_F(FastQueriesTest, IndexedQueriesEqualTheReadAllAlgorithms) {
    launch();
    // The fixed seed and the plain remainders give the same numbers with any standard library,
    // which the standard distributions would not promise.
    std::mt19937 random(20240515);
    // Months count from 0, so this is noon on 15 December 2024. Starting at noon keeps whole-day
    // steps on the intended date even if the clocks change by an hour.
    const std::int64_t start = platform::fromLocalTime(2024, 11, 15, 12);
    const std::int64_t dayMs = 86'400'000;
    {
        // The block closes the writing connection before the reading one opens, and one
        // transaction spares SQLite a commit for each of the 4000 rows.
        ScoreLocalDB db(dbFile());
        Transaction scope(db);
        for (int i = 0; i < 4000; ++i) {
            // 0 to 29 days after 15 December reaches 13 January, in one of three successive
            // winters.
            const int dayOffset = static_cast<int>(random() % 30) + 365 * static_cast<int>(random() % 3);
            const platform::LocalTime day = platform::toLocalTime(start + dayOffset * dayMs);
            RunRecord r;
            r.dayOfWeek = day.dayOfWeek;
            r.dayOfMonth = day.day;
            r.month = day.month;
            r.year = day.year;
            r.weekNumber = RunRecords::weekNumberOfDate(day.year, day.month, day.day);
            r.scoreValue = static_cast<int>(random() % 25);
            r.totalScore = static_cast<int>(random() % 300);
            r.diamondNumber = static_cast<int>(random() % 5);
            r.annoMeseGiorno = platform::localMidnight(start + dayOffset * dayMs);
            r.credit = static_cast<int>(random() % 10000);
            db.savePartialData(r);
        }
        scope.commit();
    }
    ScoreLocalDB all(dbFile());
    all.getPartialData();
    ASSERT_TRUE(all.partialData());
    const std::vector<RunRecord> byScore = ReadAllRecords::byScore(*all.partialData());
    const auto balance = ReadAllRecords::balanceRecord(*all.partialData());

    for (int offset = -2; offset < 32 + 2 * 365; ++offset) {
        // Noon plus up to a day, less half a day, falls at a random time of the same calendar day.
        const std::int64_t nowMs =
            start + offset * dayMs + static_cast<std::int64_t>(random() % dayMs) - dayMs / 2;
        clock_->setEpoch(nowMs);
        const platform::LocalTime today = platform::toLocalTime(nowMs);
        SCOPED_TRACE(std::to_string(today.year) + "-" + std::to_string(today.month + 1) + "-" +
                     std::to_string(today.day));
        RunRecords records = runRecords();
        const auto top = records.getTopScores();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->dayArray, ReadAllRecords::dayArray(byScore, today));
        EXPECT_EQ(top->weekArray, ReadAllRecords::weekArray(byScore, today));
        EXPECT_EQ(top->monthArray, ReadAllRecords::monthArray(byScore, today));
        EXPECT_EQ(top->allTimeArray, ReadAllRecords::allTimeArray(byScore));
        EXPECT_EQ(records.getDiamondNumberOfLast5Days(),
                  ReadAllRecords::diamondNumberOfLast5Days(*all.partialData(), nowMs));
        // The expected balance is a single figure for the whole history, so it is compared on one
        // day.
        if (offset == 0) {
            EXPECT_EQ(records.getCreditLocalDB(), balance->credit);
            EXPECT_EQ(records.getTotalCreditLocalDB(), balance->totalScore);
        }
        if (offset % 365 > 40) {
            offset += 365 - 40 - 5; // the quiet months between the year ends
        }
    }
}

} // namespace
} // namespace game::test

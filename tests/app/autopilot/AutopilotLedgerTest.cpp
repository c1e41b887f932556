#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"
#include "game/score/ScoreLocalDB.h"
#include "tests/support/TempDirectory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/wait.h>

namespace {

const std::string BINARY = std::string(BRACKWELL_BINARY_DIR) + "/app/brackwell";

struct Record {
    int scoreValue = 0;
    int totalScore = 0;
    int diamondNumber = 0;
    int credit = 0;
};

int runGame(const std::string& args) {
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + BINARY + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<Record> recordsOf(const std::filesystem::path& file) {
    game::ScoreLocalDB db(file);
    SQLite::Statement query(db.connection(), "SELECT scoreValue, totalScore, diamondNumber, credit FROM "
                                             "scoresPartialData ORDER BY id");
    std::vector<Record> records;
    while (query.executeStep()) {
        records.push_back({query.getColumn(0).getInt(), query.getColumn(1).getInt(),
                           query.getColumn(2).getInt(), query.getColumn(3).getInt()});
    }
    return records;
}

int unlockedPirates(const std::filesystem::path& file) {
    game::ScoreLocalDB db(file);
    return db.connection().execAndGet("SELECT COUNT(*) FROM characters WHERE sbloccato = 1").getInt();
}

// What a run's purchases may cost: a pirate each, and at most one consumable (buying one starts the run).
bool isPriceOf(int spent, const nlohmann::json& bought) {
    int pirates = 0;
    int consumables = 0;
    for (const auto& what : bought) {
        ++(what.get<std::string>().starts_with("pirate") ? pirates : consumables);
    }
    const int rest = spent - pirates * game::GameConstants::CHARACTERS_BUILT_IN[1].price;
    if (consumables == 0) {
        return rest == 0;
    }
    return consumables == 1 &&
           std::any_of(game::ItemKinds::CONSUMABLES.begin(), game::ItemKinds::CONSUMABLES.end(),
                       [rest](const auto& row) { return row.builtIn.price == rest; });
}

// Plays `runs` runs headless on a fresh installation and recomputes the credit ledger from the run records:
// every balance is the previous one plus the run's score plus its daily bonus minus what was bought before
// it, and the records' own figures agree with the summary.
void playAndCheckLedger(int runs) {
    support::TempDirectory temp;
    const auto data = temp.path() / "data";
    const auto summaryFile = temp.path() / "s.json";
    // Morning, so that every run falls on the same day and the daily bonus is paid at most once.
    ASSERT_EQ(runGame("--headless --autopilot --runs " + std::to_string(runs) + " --seed 1 --start-time " +
                      "2026-06-15T08:00:00 --data-dir " + data.string() + " --summary " +
                      summaryFile.string()),
              0);
    const nlohmann::json summary = nlohmann::json::parse(std::ifstream(summaryFile));
    const nlohmann::json& played = summary.at("runs");
    ASSERT_EQ(played.size(), static_cast<std::size_t>(runs));
    EXPECT_EQ(summary.at("records").get<int>(), runs);

    const std::vector<Record> records = recordsOf(data / game::ScoreLocalDB::FILE_NAME);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(runs));
    int balance = 0;
    int total = 0;
    int diamondsToday = 0;
    long ticks = 0;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        const nlohmann::json& run = played[static_cast<std::size_t>(i)];
        const Record& record = records[static_cast<std::size_t>(i)];
        const int score = run.at("score").get<int>();
        EXPECT_EQ(score, run.at("distance").get<int>() + run.at("coins").get<int>());
        EXPECT_EQ(record.scoreValue, score);
        EXPECT_EQ(record.diamondNumber, run.at("diamonds").get<int>());
        total += score;
        EXPECT_EQ(record.totalScore, total);

        // The day's tenth diamond pays 1000 credits once; the streak has no earlier days on a new install.
        const bool tenth = diamondsToday < 10 && diamondsToday + record.diamondNumber >= 10;
        diamondsToday += record.diamondNumber;
        const int bonus = tenth ? game::GameConstants::DAYLY_BONUS_UNIT : 0;
        EXPECT_EQ(run.at("bonus").get<int>(), bonus);

        const int spent = run.at("spent").get<int>();
        EXPECT_TRUE(isPriceOf(spent, run.at("bought"))) << run.dump();
        balance += score + bonus - spent;
        EXPECT_EQ(run.at("balance").get<int>(), balance);
        // A record keeps the balance it was settled with, less what was bought before the next run.
        const int spentAfter =
            i + 1 < runs ? played[static_cast<std::size_t>(i) + 1].at("spent").get<int>() : 0;
        EXPECT_EQ(record.credit, balance - spentAfter);

        EXPECT_GE(run.at("livesLost").get<int>(), game::GameConstants::HERO_LIVES);
        EXPECT_GT(run.at("ticks").get<long>(), 0);
        ticks += run.at("ticks").get<long>();
    }
    const nlohmann::json& totals = summary.at("totals");
    EXPECT_EQ(totals.at("score").get<int>(), total);
    EXPECT_EQ(totals.at("ticks").get<long>(), ticks);
    EXPECT_EQ(totals.at("balance").get<int>(), balance);
    EXPECT_EQ(unlockedPirates(data / game::ScoreLocalDB::FILE_NAME), 1 + totals.at("unlocks").get<int>());

    // It plays like a player who likes the game: it looks at the leaderboard and the store, buys
    // consumables and pirates, and now and then flies a few thousand points.
    EXPECT_GT(totals.at("leaderboardVisits").get<int>(), 0);
    EXPECT_GT(totals.at("storeVisits").get<int>(), 0);
    EXPECT_GT(totals.at("consumables").get<int>(), 0);
    EXPECT_GT(totals.at("unlocks").get<int>(), 0);
    EXPECT_GE(totals.at("bestScore").get<int>(), 2000);
}

} // namespace

TEST(AutopilotLedger, TwentyRunsAgreeWithTheRecords) {
    playAndCheckLedger(20);
}

// Registered on its own with the label "long" (tests/CMakeLists.txt).
TEST(AutopilotLedger, DISABLED_HundredRunsAgreeWithTheRecords) {
    playAndCheckLedger(100);
}

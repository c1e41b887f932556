#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"
#include "tests/reliability/FaultSession.h"
#include "tests/support/TempDirectory.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The greatest step that divides the daily bonus and every consumable's price.
int creditStep() {
    int step = game::GameConstants::DAYLY_BONUS_UNIT;
    for (const game::ConsumableKindRow& row : game::ItemKinds::CONSUMABLES) {
        step = std::gcd(step, row.builtIn.price);
    }
    return step;
}

struct Stored {
    std::int64_t id;
    int scoreValue;
    int totalScore;
    int credit;
};

std::vector<Stored> storedRuns(const std::filesystem::path& file) {
    // Read-write, as the next launch opens it: a kill mid-write leaves a hot journal that must be rolled
    // back.
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    SQLite::Statement check(db, "PRAGMA integrity_check");
    EXPECT_TRUE(check.executeStep());
    EXPECT_EQ(check.getColumn(0).getString(), "ok");
    std::vector<Stored> runs;
    // A kill inside the first launch leaves the file without its tables; the next launch sets it up whole.
    if (!db.tableExists("scoresPartialData")) {
        return runs;
    }
    SQLite::Statement rows(db,
                           "SELECT id, scoreValue, totalScore, credit FROM scoresPartialData ORDER BY id");
    while (rows.executeStep()) {
        runs.push_back({rows.getColumn(0).getInt64(), rows.getColumn(1).getInt(), rows.getColumn(2).getInt(),
                        rows.getColumn(3).getInt()});
    }
    return runs;
}

// The player's storage survives the process being killed at any moment, 200 times in a row: the database
// stays sound, no finished run is ever lost, and every stored run follows from the one before it.
// (200 kills in ordinary builds.)
TEST(CrashSafety, KillsAtRandomMomentsOfAutopilotPlayLeaveTheRecordsWhole) {
    support::TempDirectory temp;
    const auto dir = temp.path() / "data";
    const auto settings = temp.path() / "settings.json";
    std::ofstream(settings)
        << R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})";
    std::mt19937 random(20261223);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers slow the game several times over: fewer, longer lives, so that kills still land in play.
    constexpr int KILLS = 40;
    constexpr std::size_t ENOUGH_RUNS = 2;
    std::uniform_int_distribution<int> delayMs(400, 5600);
#else
    constexpr int KILLS = 200;
    constexpr std::size_t ENOUGH_RUNS = 5;
    std::uniform_int_distribution<int> delayMs(100, 1400);
#endif

    std::vector<Stored> before;
    std::string installation;
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        reliability::playAndKill(dir, settings, kill, std::chrono::milliseconds(delayMs(random)));
        if (!std::filesystem::exists(dir / "brackwell")) {
            continue;
        }
        const std::vector<Stored> runs = storedRuns(dir / "brackwell");
        ASSERT_GE(runs.size(), before.size()) << "a stored run was lost";
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(runs[i].id, before[i].id);
            ASSERT_EQ(runs[i].scoreValue, before[i].scoreValue);
            ASSERT_EQ(runs[i].totalScore, before[i].totalScore);
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int previousTotal = i == 0 ? 0 : runs[i - 1].totalScore;
            ASSERT_EQ(runs[i].totalScore, previousTotal + runs[i].scoreValue) << "run " << runs[i].id;
            ASSERT_GE(runs[i].credit, 0) << "run " << runs[i].id;
            if (i > 0) {
                // The balance moves by the run's score, the day's bonus and what was bought: never by
                // anything else, so what is left is a whole number of their common step.
                const int moved = runs[i].credit - runs[i - 1].credit - runs[i].scoreValue;
                ASSERT_EQ(moved % creditStep(), 0) << "run " << runs[i].id;
            }
        }
        before = runs;

        std::ifstream id(dir / "BrackwellTLBInstMob");
        std::string text((std::istreambuf_iterator<char>(id)), std::istreambuf_iterator<char>());
        if (!text.empty()) {
            ASSERT_EQ(text.size(), 36u) << "a half-written installation id";
            if (installation.empty()) {
                installation = text;
            }
            ASSERT_EQ(text, installation);
        }
    }
    std::cout << before.size() << " runs stored across " << KILLS << " kills\n";
    EXPECT_GT(before.size(), ENOUGH_RUNS) << "the kills should land during play, not only during start-up";
}

} // namespace

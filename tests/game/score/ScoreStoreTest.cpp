#include "ScoreDbFixture.h"

#include "game/score/ScoreStore.h"
#include "tests/reliability/FaultSession.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ReadOnlyDirectory.h"
#include "tests/support/TempDirectory.h"

#include <functional>
#include <optional>
#include <sqlite3.h>

namespace game::test {
namespace {

class ScoreStoreTest : public ScoreDbFixture {};

// The menu, the leaderboard, the store, a run and its game over all read and write on the connection the
// start-up opened; between frames it holds nothing, so another copy of the game can checkpoint the whole log.
TEST(ScoreStoreSession, AWholeSessionRunsOnOneConnection) {
    support::TempDirectory dir;
    support::GameHarness::Config config;
    config.dataDir = dir.path();
    config.withServer = false;
    support::GameHarness harness(config);
    harness.bootToMenu();
    ScoreStore& store = harness.context().records.scores;
    sqlite3* const handle = store.database().connection().getHandle();

    ASSERT_TRUE(harness.press("welcome_leadboardButton"));
    harness.frames(20);
    ASSERT_TRUE(harness.press("leadboard_backButton"));
    harness.frames(20);
    ASSERT_TRUE(harness.press("storeButton") || harness.press("storeButtonNew"));
    harness.frames(20);
    ASSERT_TRUE(harness.press("leadboard_backButton"));
    harness.frames(20);
    ASSERT_TRUE(reliability::playOneRun(harness));
    harness.frames(5);

    EXPECT_EQ(store.opens(), 1);
    EXPECT_EQ(store.database().connection().getHandle(), handle);
    SQLite::Database other(harness.databaseFile(), SQLite::OPEN_READWRITE);
    EXPECT_EQ(other.execAndGet("SELECT COUNT(*) FROM scoresPartialData").getInt(), 1);
    SQLite::Statement checkpoint(other, "PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_TRUE(checkpoint.executeStep());
    EXPECT_EQ(checkpoint.getColumn(0).getInt(), 0) << "no read or write of the game's is left open";
}

// The connection cannot be had as it should at launch; once the directory can be written, the next use opens
// it and writes go in, without a new launch.
TEST_F(ScoreStoreTest, AStoreThatFailedAtLaunchWorksAtTheNextUse) {
    struct Case {
        const char* name;
        bool fileBefore; // without a file, nothing opens; with one (in WAL mode) it opens read only
    };
    for (const Case c : {Case{"cannot be opened", false}, Case{"opened read only", true}}) {
        SCOPED_TRACE(c.name);
        relaunch();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (c.fileBefore) {
            launch();
            relaunch();
        }
        {
            support::ReadOnlyDirectory readOnly(dir_);
            if (readOnly.writable()) {
                GTEST_SKIP() << "cannot make a directory read-only here";
            }
            EXPECT_NO_THROW(launch());
            EXPECT_THROW(runRecords().updateTopScoreLocalDB(40, 0), SQLite::Exception);
        }
        if (!c.fileBefore) {
            // Another launch, now that it can, sets the file up.
            GameContext other(platform::services());
            MigrateScoreToLocalDB(other).migrate();
        }

        EXPECT_EQ(runRecords().updateTopScoreLocalDB(40, 0).totalScore, 40);
        EXPECT_EQ(runRecords().getCreditLocalDB(), 40);
        EXPECT_EQ(rows("SELECT scoreValue FROM scoresPartialData"),
                  (std::vector<std::vector<std::int64_t>>{{40}}));
    }
}

// Whatever fails on the connection, the next use starts with no transaction and no snapshot: it sees what
// another copy of the game stored meanwhile, and its own writes go in.
TEST_F(ScoreStoreTest, AFailedStatementLeavesTheConnectionReadyForTheNext) {
    launch();
    runRecords().updateTopScoreLocalDB(100, 0);
    SQLite::Database other(dbFile(), SQLite::OPEN_READWRITE);
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"locked by another writer",
         [&] {
             other.exec("BEGIN IMMEDIATE");
             EXPECT_THROW(runRecords().updateTopScoreLocalDB(40, 0), SQLite::Exception);
             other.exec("ROLLBACK");
         }},
        {"a table gone in the middle of a transaction",
         [&] {
             other.exec("ALTER TABLE characters RENAME TO charactersAside");
             EXPECT_THROW(runRecords().updateCreditLocalDB(7, 2),
                          SQLite::Exception); // the balance, then the pirate
             other.exec("ALTER TABLE charactersAside RENAME TO characters");
         }},
        {"a transaction left open",
         [&] {
             SQLite::Database& connection = database().connection();
             connection.exec("BEGIN");
             connection.exec("UPDATE scoresPartialData SET credit = 7");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int balance = runRecords().getCreditLocalDB().value();

        c.fail();

        EXPECT_EQ(runRecords().getCreditLocalDB(), balance) << "nothing of the failed work is kept";
        EXPECT_NE(sqlite3_get_autocommit(database().connection().getHandle()), 0);
        other.exec(
            "INSERT INTO scoresPartialData (scoreValue, totalScore, credit) SELECT 1, MAX(totalScore) + 1, " +
            std::to_string(balance + 1) + " FROM scoresPartialData");
        EXPECT_EQ(runRecords().getCreditLocalDB(), balance + 1) << "the other copy's run is seen";
        EXPECT_EQ(runRecords().updateTopScoreLocalDB(5, 0).credit, balance + 6);
    }
}

// A backup restored over the file while the game runs: the next use lets the old file go and reads the new.
TEST_F(ScoreStoreTest, AFileReplacedUnderTheConnectionIsOpenedAnew) {
    launch();
    runRecords().updateTopScoreLocalDB(100, 0);
    const std::filesystem::path restored = dir_ / "restored";
    {
        SQLite::Database backup(dbFile(), SQLite::OPEN_READWRITE);
        backup.exec("VACUUM INTO '" + restored.string() + "'");
    }
    SQLite::Database(restored, SQLite::OPEN_READWRITE).exec("UPDATE scoresPartialData SET credit = 777");
    std::filesystem::rename(restored, dbFile());

    EXPECT_EQ(runRecords().getCreditLocalDB(), 777);
    EXPECT_EQ(runRecords().updateTopScoreLocalDB(1, 0).credit, 778);
    EXPECT_EQ(rows("SELECT credit FROM scoresPartialData ORDER BY id"),
              (std::vector<std::vector<std::int64_t>>{{777}, {778}}));
    EXPECT_EQ(context().records.scores.opens(), 2);
}

} // namespace
} // namespace game::test

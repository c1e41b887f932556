/*
 * Launches the game on storage that is damaged, read-only or locked by another writer, and checks
 * that the launch does not throw, that the player's file is kept, and what can be read and written
 * afterwards. The test class does not launch in its set-up, so each test prepares the state that
 * the launch meets. Where a good file is needed first, a test launches, then calls relaunch() to
 * close that connection before it touches or compares the file.
 */
#include "ScoreDbFixture.h"

#include "game/score/RunRecords.h"
#include "tests/support/ReadOnlyDirectory.h"

#include <array>
#include <fstream>

namespace game::test {
namespace {

using Rows = std::vector<std::vector<std::int64_t>>;

// Sorted, because directory iteration has no fixed order and the tests compare names by position.
std::vector<std::string> listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The log and index of an open connection come and go with it (those of a damaged file go aside with
        // it); the room kept for pending runs is made at every launch that can write.
        const auto endsWith = [&](const std::string& tail) {
            // The length check comes first: for a name shorter than the tail the subtraction would
            // wrap round and compare() would throw.
            return name.size() >= tail.size() &&
                   name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (!endsWith("-wal") && !endsWith("-shm") && name.rfind("pendingSettlements.json.spare", 0) != 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Compares the two flags of each pirate by index, and the selection, which is 0 when built in.
bool catalogueIsBuiltIn(const GameContext& context) {
    for (std::size_t i = 0; i < context.catalogues.CHARACTERS.size(); ++i) {
        if (context.catalogues.CHARACTERS[i].sbloccato != GameConstants::CHARACTERS_BUILT_IN[i].sbloccato ||
            context.catalogues.CHARACTERS[i].nuovo != GameConstants::CHARACTERS_BUILT_IN[i].nuovo) {
            return false;
        }
    }
    return context.catalogues.characterNumberSelected == 0;
}

class StartUpRecoveryTest : public ScoreDbFixture {};

TEST_F(StartUpRecoveryTest, DamagedFileIsKeptUnderANewNameAndTheGamePlaysOnANewDatabase) {
    launch();
    addRecord(2024, 4, 14, 500, 500, 500);
    relaunch(); // the launch's connection closes, leaving everything in the file
    const std::string whole = platform::readFile(dbFile()).value();
    struct Case {
        const char* name;
        std::string content;
    };
    // The first content is no database from its first byte. The second opens like a real one and
    // then breaks off, so its beginning alone does not give the damage away.
    const Case cases[] = {
        {"text", "these are not the bytes of a database, but the player's file all the same\n"},
        {"a database cut short", whole.substr(0, 4096 + 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous case's context, and with it the connection, before the directory is
        // deleted.
        relaunch();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the launch.
        std::ofstream(dbFile(), std::ios::binary) << c.content;

        EXPECT_NO_THROW(launch());

        const auto names = listing(dir_);
        ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
        // The plain name sorts before the longer one that starts with it, so the new database is
        // first.
        EXPECT_EQ(names[0], "brackwell");
        EXPECT_EQ(names[1].rfind("brackwell.damaged-2024", 0), 0u) << names[1];
        EXPECT_EQ(platform::readFile(dir_ / names[1]), c.content);
        EXPECT_EQ(rows("SELECT idPirata, sbloccato, selezionato, nuovo FROM characters"),
                  (Rows{{0, 1, 1, 0}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}));
        RunRecords records = runRecords();
        // A total of 70, not 570, shows that the run of 500 was not carried over.
        EXPECT_EQ(records.updateTopScoreLocalDB(70, 1).totalScore, 70);
        EXPECT_EQ(records.getCreditLocalDB(), 70);
    }
}

TEST_F(StartUpRecoveryTest, ReadOnlyDirectoryOnFirstLaunchStartsOnBuiltInValues) {
    support::ReadOnlyDirectory readOnly(dir_);
    // Some users, such as root, can write in spite of the permissions; the test would then prove
    // nothing.
    if (readOnly.writable()) {
        GTEST_SKIP() << "cannot make a directory read-only here";
    }

    EXPECT_NO_THROW(launch());

    EXPECT_TRUE(listing(dir_).empty());
    EXPECT_TRUE(catalogueIsBuiltIn(context()));
    EXPECT_THROW(runRecords().updateTopScoreLocalDB(40, 0), SQLite::Exception);
}

TEST_F(StartUpRecoveryTest, UnwritableDatabaseIsLeftAloneAndTheCatalogueStaysBuiltIn) {
    launch();
    database().saveUnlockCharacter(2, 1);
    // Gives the next launch a row it must write, while the unlocked pirate 2 makes the stored
    // catalogue differ from the built-in one.
    SQLite::Database(dbFile(), SQLite::OPEN_READWRITE).exec("DELETE FROM characters WHERE idPirata = 3");
    relaunch(); // the launch before closes its connection, leaving the file whole
    const auto before = platform::readFile(dbFile());
    support::ReadOnlyDirectory readOnly(dir_);
    if (readOnly.writable()) {
        GTEST_SKIP() << "cannot make a directory read-only here";
    }

    EXPECT_NO_THROW(launch()); // the missing pirate cannot be written

    EXPECT_EQ(listing(dir_), std::vector<std::string>{"brackwell"});
    EXPECT_EQ(platform::readFile(dbFile()), before);
    // Not even the stored unlock of pirate 2 is taken over when the launch cannot write the
    // missing row.
    EXPECT_TRUE(catalogueIsBuiltIn(context()));
    // Nullopt because no run was stored; a failed read would throw.
    EXPECT_EQ(runRecords().getCreditLocalDB(), std::nullopt); // reading still works
    EXPECT_THROW(runRecords().updateTopScoreLocalDB(40, 0), SQLite::Exception);
}

// A writer elsewhere (a second copy of the game) holds no reader up: the launch reads what is stored.
TEST_F(StartUpRecoveryTest, LockedDatabaseIsReadAndLeftAlone) {
    launch();
    database().saveSelectedCharacter(1);
    database().saveUnlockCharacter(1, 1);
    relaunch();
    SQLite::Database holder(dbFile(), SQLite::OPEN_READWRITE);
    // In WAL mode this lock shuts out other writers but lets readers through.
    holder.exec("BEGIN EXCLUSIVE");

    EXPECT_NO_THROW(launch());

    // Pirate 1 is neither selected nor unlocked in the built-in values, so both must come from the
    // file.
    EXPECT_EQ(context().catalogues.characterNumberSelected, 1);
    EXPECT_EQ(context().catalogues.CHARACTERS[1].sbloccato, 1);
    EXPECT_THROW(runRecords().updateTopScoreLocalDB(40, 0), SQLite::Exception);
    holder.exec("ROLLBACK");
    // The same context writes once the lock is gone, with no new launch; 40 shows that the refused
    // run left nothing behind.
    EXPECT_EQ(runRecords().updateTopScoreLocalDB(40, 0).totalScore, 40);
}

} // namespace
} // namespace game::test

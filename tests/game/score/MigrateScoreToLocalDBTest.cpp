/*
 * Tests what a launch does to the score database: creating and seeding it, bringing an older table
 * up to date, and copying in the records of the older JSON store. A test lays out the files first,
 * calls launch(), then looks at three places: the tables through SQL, the catalogues in memory,
 * and the text left in the older store. That text tells whether the copy was complete, since the
 * store is emptied after a full copy and otherwise kept as it was. Where a test launches again,
 * relaunch() comes before the next launch().
 */
#include "ScoreDbFixture.h"
#include "tests/reliability/FaultSession.h"

#include "game/score/LegacyScoreStore.h"
#include "game/score/RunRecords.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <limits>

namespace game::test {
namespace {

using Rows = std::vector<std::vector<std::int64_t>>;

class MigrateTest : public ScoreDbFixture {
protected:
    [[nodiscard]] std::filesystem::path legacyFile() const { return dir_ / LegacyScoreStore::FILE_NAME; }

    void writeLegacy(const std::string& text) const { std::ofstream(legacyFile()) << text; }

    [[nodiscard]] std::string legacyText() const {
        return platform::readFile(legacyFile()).value_or("<none>");
    }

    // The day argument changes only the annoMeseGiorno text; dayOfMonth, month and year stay at 7
    // May 2014, with the month counted from 0. The score and the total get the same value.
    static std::string legacyRecord(int totalScore, int credit, const std::string& day = "2014-05-07") {
        return R"({"dayOfWeek":3,"dayOfMonth":7,"month":4,"year":2014,"weekNumber":19,"scoreValue":)" +
               std::to_string(totalScore) + R"(,"totalScore":)" + std::to_string(totalScore) +
               R"(,"diamondNumber":1,"annoMeseGiorno":")" + day + R"(","credit":)" + std::to_string(credit) +
               "}";
    }

    // Reads the catalogue in memory rather than the table, so it shows what the launch loaded and
    // not just what it stored.
    std::array<int, 4> unlocked() {
        std::array<int, 4> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = context().catalogues.CHARACTERS[i].sbloccato;
        }
        return out;
    }
    std::array<int, 4> newFlags() {
        std::array<int, 4> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = context().catalogues.CHARACTERS[i].nuovo;
        }
        return out;
    }
};

TEST_F(MigrateTest, NewInstallationHoldsTheSeedRowsAndLeavesAnAbsentOlderStoreAbsent) {
    launch();

    // The seeded consumables carry the time of the launch, which the test's clock still shows
    // here.
    const std::int64_t t = now();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM scores"), (Rows{{0}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM scoresPartialData"), (Rows{{0}}));
    EXPECT_EQ(rows("SELECT idPirata, sbloccato, selezionato, nuovo FROM characters"),
              (Rows{{0, 1, 1, 0}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}));
    EXPECT_EQ(rows("SELECT idItem, attivato, dataAttivazione FROM consumables"),
              (Rows{{6, 0, t}, {7, 0, t}, {8, 0, t}, {9, 0, t}, {10, 0, t}}));
    EXPECT_EQ(unlocked(), (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(newFlags(), (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(context().catalogues.characterNumberSelected, 0);
    EXPECT_FALSE(std::filesystem::exists(legacyFile()));
}

TEST_F(MigrateTest, OlderRecordsAreCopiedByTotalScoreWithTheirBalanceAndTheStoreIsCleared) {
    writeLegacy(R"({"score":[)" + legacyRecord(300, 0) + "," + legacyRecord(100, 50) + "," +
                legacyRecord(200, 0) + R"(],"other":1})");

    launch();

    // The input order 300, 100, 200 becomes ids 1 to 3 by rising total. The stored credit is the
    // old credit plus the total, so 50 and 100 give 150, and the current balance is that of the
    // last row, 300.
    EXPECT_EQ(rows("SELECT id, totalScore, credit FROM scoresPartialData ORDER BY id"),
              (Rows{{1, 100, 150}, {2, 200, 200}, {3, 300, 300}}));
    EXPECT_EQ(runRecords().getCreditLocalDB(), 300);
    // The whole store is emptied, the unrelated "other" entry included.
    EXPECT_EQ(legacyText(), "{}");
    ScoreLocalDB db(dbFile());
    db.getPartialData();
    ASSERT_TRUE(db.partialData());
    EXPECT_EQ(db.partialData()->front().annoMeseGiorno, platform::fromLocalTime(2014, 4, 7));
}

// The older store is erased only after every one of its records is safely in the database.
TEST_F(MigrateTest, OlderStoreThatCannotBeCopiedWholeIsKept) {
    // The copied rows are what the database must hold even though the store is kept: one bad
    // record does not hold back the good ones beside it.
    struct Case {
        const char* name;
        std::string store;
        Rows copied;
    };
    const Case cases[] = {
        {"not JSON", "{\"score\": [", {}},
        {"score not an array", R"({"score": 5})", {}},
        {"no score entry", R"({"music": true})", {}},
        {"one record without its date",
         R"({"score":[)" + legacyRecord(100, 0) + R"(,{"totalScore":7}]})",
         {{100, 100}}},
        {"one record with an impossible date",
         R"({"score":[)" + legacyRecord(100, 0, "2014-02-30") + "]}",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a database, and removing an absent file is no error on the
        // first pass. The store is written before launch(), the call that reads it.
        std::filesystem::remove(dbFile());
        relaunch();
        writeLegacy(c.store);

        launch();

        EXPECT_EQ(rows("SELECT totalScore, credit FROM scoresPartialData"), c.copied);
        // A store that cannot be read does not stop the tables from being made and seeded.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM characters"), (Rows{{4}}));
        EXPECT_EQ(legacyText(), c.store);
    }
}

// Values the game could never have stored are refused, each logged by its index and never echoed; what is
// refused keeps the older store as it was.
TEST_F(MigrateTest, OlderValuesTheGameCouldNotHaveStoredAreRefusedByIndex) {
    // Returns a valid record with one value swapped, from after the key up to the next comma or
    // brace. The key is searched with its quotes and colon, so "month" does not match inside
    // "dayOfMonth". The name must be one that legacyRecord() writes, or the search finds no place
    // to replace.
    const auto field = [](const char* name, const std::string& value) {
        std::string record = legacyRecord(100, 0);
        const std::string key = std::string("\"") + name + "\":";
        const std::size_t at = record.find(key) + key.size();
        return record.replace(at, record.find_first_of(",}", at) - at, value);
    };
    const std::string refused[] = {
        field("month", "13"),         field("month", "-1"),      field("dayOfMonth", "45"),
        field("year", "-5"),          field("scoreValue", "-3"), field("totalScore", "-100"),
        field("diamondNumber", "-1"), field("dayOfWeek", "7"),   field("weekNumber", "54"),
        field("credit", "-200"), // a balance credit + totalScore below zero
    };
    // The position in the array is the index in the log: 0 is a good record, the ten refused ones
    // take 1 to 10, and the two real days below take 11 and 12.
    std::string store = R"({"score":[)" + legacyRecord(50, 0);
    for (const std::string& record : refused) {
        store += "," + record;
    }
    // 7 February and 31 May are real days.
    store += "," + field("month", "1") + "," + field("dayOfMonth", "31") + "]}";
    std::string february = field("month", "1");
    // field() changes a single value, so the day is replaced by hand; 14 is the length of
    // "dayOfMonth":7 with its quotes. The result is 30 February, whose day and month are each
    // possible alone.
    february.replace(february.find("\"dayOfMonth\":7"), 14, "\"dayOfMonth\":30");
    const std::string february30 = R"({"score":[)" + february + "]}";
    for (const std::string& text : {store, february30}) {
        std::filesystem::remove(dbFile());
        relaunch();
        writeLegacy(text);
        reliability::LogCapture log;

        launch();

        EXPECT_EQ(legacyText(), text) << "a store not copied whole is kept";
        if (text == store) {
            // The 50 is the good first record and the two 100s are the real days at the end.
            EXPECT_EQ(rows("SELECT totalScore FROM scoresPartialData ORDER BY totalScore"),
                      (Rows{{50}, {100}, {100}}));
            for (int index = 1; index <= 10; ++index) {
                SCOPED_TRACE(index);
                EXPECT_TRUE(log.contains("score record " + std::to_string(index) + " cannot be read"))
                    << log.text();
            }
            EXPECT_FALSE(log.contains("score record 11 ")) << log.text();
            EXPECT_FALSE(log.contains("score record 12 ")) << log.text();
        } else {
            EXPECT_TRUE(log.contains("score record 0 cannot be read: dayOfMonth is not a day")) << log.text();
        }
        EXPECT_FALSE(log.contains("\"dayOfWeek\"")) << "records are never echoed";
    }
}

// A total at the int limit neither wraps round to a negative nor freezes the balance.
TEST_F(MigrateTest, ATotalAtTheIntLimitSaturates) {
    // The copied total and balance start 10 below the limit, so adding 500 would overflow an int;
    // both must stop at the limit, and a further 1000 must leave the balance there.
    const int most = std::numeric_limits<int>::max();
    writeLegacy(R"({"score":[)" + legacyRecord(most - 10, 0) + "]}");
    launch();
    RunRecords records = runRecords();
    const RunRecords::RunTotals totals = records.updateTopScoreLocalDB(500, 0);
    EXPECT_EQ(totals.totalScore, most);
    EXPECT_EQ(totals.credit, most);
    EXPECT_EQ(records.updateCreditLocalDB(1000), most);
    EXPECT_EQ(records.getCreditLocalDB(), most);
}

// A hundred thousand levels of nesting are refused before anything walks them.
TEST_F(MigrateTest, ADeeplyNestedOlderStoreIsRefusedUnread) {
    // The brackets balance, so the text is refused for its depth and not for broken syntax.
    const std::string deep = R"({"score":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    writeLegacy(deep);
    reliability::LogCapture log;

    launch();

    EXPECT_TRUE(log.contains("nested deeper than")) << log.text().substr(0, 2000);
    // Compared as a plain condition, because EXPECT_EQ would print both texts of 200,000 brackets
    // on a failure.
    EXPECT_TRUE(legacyText() == deep);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM characters"), (Rows{{4}}));
}

TEST_F(MigrateTest, DatabaseWithoutTheNewColumnGetsItAndTheMissingPirate) {
    {
        // An older table with three characters and no nuovo column; the block closes this
        // connection before the launch opens the file.
        SQLite::Database db(dbFile(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE characters (idPirata INTEGER, sbloccato INTEGER, selezionato INTEGER)");
        db.exec("INSERT INTO characters VALUES (0, 1, 0), (1, 1, 0), (2, 0, 1)");
    }

    launch();

    // Rows that were already there keep their state and get nuovo 0, even the locked one that is
    // selected. Only the added fourth row gets the seed value 1.
    EXPECT_EQ(rows("SELECT idPirata, sbloccato, selezionato, nuovo FROM characters"),
              (Rows{{0, 1, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {3, 0, 0, 1}}));
    EXPECT_EQ(unlocked(), (std::array<int, 4>{1, 1, 0, 0}));
    EXPECT_EQ(newFlags(), (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_EQ(context().catalogues.characterNumberSelected, 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM consumables"), (Rows{{5}}));
}

TEST_F(MigrateTest, LaterLaunchChangesNoRowAndLoadsTheStoredStates) {
    launch();
    // Each change differs from the seed rows, so a launch that seeded again would show up in the
    // comparisons below.
    database().saveUnlockCharacter(2, 1);
    database().saveSelectedCharacter(2);
    MigrateScoreToLocalDB(context()).updateNewState(1, 0);
    const std::int64_t activation = 1'700'000'000'123; // beyond 32 bits
    {
        SQLite::Database db(dbFile(), SQLite::OPEN_READWRITE);
        // Item 8 is the third consumable, as the ids start at 6, so the catalogue shows it at
        // index 2. The bound time needs 64 bits all the way through the table and back.
        SQLite::Statement update(db,
                                 "UPDATE consumables SET attivato = 1, dataAttivazione = ? WHERE idItem = 8");
        update.bind(1, activation);
        update.exec();
    }
    const auto characters = rows("SELECT * FROM characters");
    const auto consumables = rows("SELECT * FROM consumables");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM characters WHERE selezionato = 1"), (Rows{{1}}));
    relaunch();
    // With the clock moved on, a launch that wrote the consumables afresh would leave a different
    // dataAttivazione.
    clock_->advance(60'000);

    launch();

    EXPECT_EQ(rows("SELECT * FROM characters"), characters);
    EXPECT_EQ(rows("SELECT * FROM consumables"), consumables);
    EXPECT_EQ(unlocked(), (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(newFlags(), (std::array<int, 4>{0, 0, 1, 1}));
    EXPECT_EQ(context().catalogues.characterNumberSelected, 2);
    EXPECT_EQ(context().catalogues.CONSUMABLES[2].attivato, 1);
    EXPECT_EQ(context().catalogues.CONSUMABLES[2].dataAttivazione, activation);
}

TEST_F(MigrateTest, ShellShowsTheTablesAndReadableRows) {
    // The test needs the sqlite3 command on the machine and is skipped where the shell does not
    // find it.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no sqlite3 shell";
    }
    launch();
    // 31 December 2024, with the month counted from 0. It is a Tuesday in the week that ISO 8601
    // counts as the first of 2025, so the row pairs week 1 with the year 2024.
    setNow(2024, 11, 31, 18);
    runRecords().updateTopScoreLocalDB(120, 3);

    const std::string command = "sqlite3 -readonly " + dbFile().string() +
                                " '.tables' 'SELECT * FROM scoresPartialData' 'SELECT * FROM characters'";
    std::string output;
    // If the pipe cannot be opened the output stays empty and the checks below fail. Lines longer
    // than the buffer arrive in pieces and are joined again.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    EXPECT_NE(output.find("characters"), std::string::npos) << output;
    EXPECT_NE(output.find("consumables"), std::string::npos) << output;
    // The space after the name keeps scoresPartialData from passing for the scores table.
    EXPECT_NE(output.find("scores "), std::string::npos) << output;
    EXPECT_NE(output.find("scoresPartialData"), std::string::npos) << output;
    // id, dayOfWeek (Tuesday), day, month from 0, year, week 1, score, total, diamonds, day, credit
    EXPECT_NE(output.find("1|2|31|11|2024|1|120|120|3|2024-12-31|120"), std::string::npos) << output;
    // The seeded first character: id 0, unlocked, selected and not new.
    EXPECT_NE(output.find("0|1|1|0"), std::string::npos) << output;
}

} // namespace
} // namespace game::test

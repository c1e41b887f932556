#include "game/GameConstants.h"
#include "game/Installation.h"
#include "game/Reports.h"
#include "game/score/RunRecords.h"
#include "platform/Storage.h"
#include "tests/reliability/FaultSession.h"
#include "tests/support/ReadOnlyDirectory.h"
#include "tests/support/TempDirectory.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <thread>

namespace {

using reliability::LogCapture;
using support::GameHarness;

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string integrity(const std::filesystem::path& db) {
    SQLite::Database connection(db, SQLite::OPEN_READONLY);
    return connection.execAndGet("PRAGMA integrity_check").getString();
}

int runRecords(const std::filesystem::path& db) {
    SQLite::Database connection(db, SQLite::OPEN_READONLY);
    return connection.execAndGet("SELECT COUNT(*) FROM scoresPartialData").getInt();
}

// A launch of the real game on a storage directory that something has been done to: it must reach the main
// menu and go on running with every frame short, and the log must say what went wrong.
class StorageFault : public ::testing::Test {
protected:
    support::TempDirectory temp;
    std::filesystem::path dir() const { return temp.path() / "storage"; }
    std::filesystem::path db() const { return dir() / "brackwell"; }

    // A first launch that leaves a database holding one run of 500 points.
    void earlierLaunch() {
        GameHarness earlier(config());
        earlier.bootToMenu();
        game::RunRecords().updateTopScoreLocalDB(500, 3);
    }
    GameHarness::Config config() const {
        GameHarness::Config c;
        c.dataDir = dir();
        c.withServer = false;
        return c;
    }
    // Launches, goes to the menu and plays one run; answers the longest frame after the start-up. Whether the
    // run reached its game-over panel lands in `runEnded`.
    double launchAndPlay() {
        GameHarness harness(config());
        harness.bootToMenu();
        const double longest = reliability::longestFrameMs(harness, 120);
        runEnded = reliability::playOneRun(harness);
        EXPECT_FALSE(harness.session().quitRequested());
        EXPECT_GT(harness.session().framesRun(), 250);
        return longest;
    }
    bool runEnded = false;
};

TEST_F(StorageFault, DamagedDatabasesAreMovedAsideAndTheGamePlaysOnANewOne) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    const Case cases[] = {
        {"cut short",
         [](const std::string& whole) {
             return whole.substr(0, whole.size() / 2);
         }},
        {"garbage",
         [](const std::string& whole) {
             return std::string(whole.size(), '\x5A');
         }},
        {"empty header",
         [](const std::string& whole) {
             return std::string(100, '\0') + whole.substr(100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir());
        earlierLaunch();
        const std::string damaged = c.damage(platform::readFile(db()).value());
        write(db(), damaged);
        LogCapture log;

        EXPECT_LT(launchAndPlay(), 100.0);

        EXPECT_TRUE(log.contains("is damaged")) << log.text();
        EXPECT_EQ(integrity(db()), "ok");
        EXPECT_TRUE(runEnded);
        EXPECT_EQ(runRecords(db()), 1) << "the new database holds the run just played";
        bool kept = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir())) {
            kept = kept || (entry.path().filename().string().rfind("brackwell.damaged-", 0) == 0 &&
                            platform::readFile(entry.path()) == damaged);
        }
        EXPECT_TRUE(kept) << "the player's damaged file is kept as it was";
    }
}

// Values the game did not write, in a file it can still open: nothing crashes, nothing is thrown away.
TEST_F(StorageFault, ForeignValuesAndMissingTablesDoNotStopTheGame) {
    const char* const edits[] = {
        "UPDATE scoresPartialData SET totalScore = 'lots', credit = x'00ff', annoMeseGiorno = 7",
        "UPDATE characters SET sbloccato = 'yes', selezionato = 'one', nuovo = 2.5",
        "UPDATE consumables SET attivato = 'on', dataAttivazione = 'yesterday'",
        "UPDATE characters SET idPirata = 99 WHERE idPirata = 0",
        "DROP TABLE characters",
        "DROP TABLE consumables",
        "DROP TABLE scoresPartialData",
    };
    for (const char* edit : edits) {
        SCOPED_TRACE(edit);
        std::filesystem::remove_all(dir());
        earlierLaunch();
        SQLite::Database(db(), SQLite::OPEN_READWRITE).exec(edit);
        LogCapture log;

        EXPECT_LT(launchAndPlay(), 100.0);

        EXPECT_EQ(integrity(db()), "ok");
        EXPECT_TRUE(runEnded);
        // The stored run is still there beside the one just played (a dropped table comes back empty).
        EXPECT_EQ(runRecords(db()), std::string(edit) == "DROP TABLE scoresPartialData" ? 1 : 2);
        EXPECT_FALSE(log.contains("moved aside")) << "a readable database is never replaced";
    }
}

TEST_F(StorageFault, ALockedDatabaseIsLeftAloneAndKeepsItsRecords) {
    earlierLaunch();
    {
        SQLite::Database holder(db(), SQLite::OPEN_READWRITE);
        holder.exec("BEGIN EXCLUSIVE");
        LogCapture log;

        EXPECT_LT(launchAndPlay(), 100.0);

        EXPECT_TRUE(log.contains("cannot be used")) << log.text();
        EXPECT_FALSE(log.contains("moved aside"));
        holder.exec("ROLLBACK");
    }
    EXPECT_EQ(runRecords(db()), 1);
    EXPECT_EQ(integrity(db()), "ok");
}

TEST_F(StorageFault, AReadOnlyDirectoryStartsOnBuiltInValuesAndChangesNothing) {
    for (const bool withDatabase : {false, true}) {
        SCOPED_TRACE(withDatabase ? "with a database" : "first launch");
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        if (withDatabase) {
            earlierLaunch();
        }
        const auto before = platform::readFile(db());
        {
            support::ReadOnlyDirectory readOnly(dir());
            if (readOnly.writable()) {
                GTEST_SKIP() << "cannot make a directory read-only here";
            }
            LogCapture log;
            EXPECT_LT(launchAndPlay(), 100.0);
            if (!withDatabase) {
                EXPECT_TRUE(log.contains("installation id")) << log.text();
                EXPECT_TRUE(log.contains("database")) << log.text();
            }
        }
        EXPECT_EQ(platform::readFile(db()), before);
    }
}

TEST_F(StorageFault, AFileInPlaceOfTheDirectoryIsLoggedAndTheGamePlays) {
    std::filesystem::create_directories(temp.path());
    write(dir(), "not a directory");
    LogCapture log;
    {
        GameHarness::Config c = config();
        GameHarness harness(c);
        harness.bootToMenu();
        EXPECT_LT(reliability::longestFrameMs(harness, 120), 100.0);
        EXPECT_FALSE(harness.session().quitRequested());
    }
    EXPECT_TRUE(log.contains("cannot use the storage directory")) << log.text();
    EXPECT_EQ(platform::readFile(dir()), "not a directory");
}

// A small file system that the first launch fills: the database cannot grow, the game goes on.
TEST_F(StorageFault, AFullFileSystemIsLoggedAndTheGamePlays) {
    std::filesystem::create_directories(dir());
    if (::mount("tmpfs", dir().c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    }
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{dir()};
    // Leave less room than a new database needs.
    {
        std::ofstream filler(dir() / "filler", std::ios::binary);
        const std::string block(1024, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    std::filesystem::resize_file(dir() / "filler", std::filesystem::file_size(dir() / "filler") - 6 * 1024);
    LogCapture log;

    EXPECT_LT(launchAndPlay(), 100.0);

    EXPECT_TRUE(log.contains("database")) << log.text();
    if (std::filesystem::exists(db())) {
        EXPECT_EQ(integrity(db()), "ok");
    }
}

TEST_F(StorageFault, ABrokenInstallationFileLeavesTheIdNullAndTheGamePlays) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool idIsNull;
    };
    const Case cases[] = {
        {"a directory", [](const auto& file) { std::filesystem::create_directory(file); }, true},
        {"a link to itself", [](const auto& file) { std::filesystem::create_symlink(file.filename(), file); },
         true},
        {"not UTF-8", [](const auto& file) { write(file, "\xFF\xFE\xC0\x80 id"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        const auto file = dir() / "BrackwellTLBInstMob";
        c.make(file);
        LogCapture log;
        GameHarness::Config withServer = config();
        withServer.withServer = true;
        GameHarness harness(withServer);
        harness.bootToMenu();
        EXPECT_LT(reliability::longestFrameMs(harness, 60), 100.0);
        // Posts move only as frames poll the client.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (harness.server().postCount() < 4 && std::chrono::steady_clock::now() < deadline) {
            harness.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto posts = harness.server().posts();
        EXPECT_FALSE(harness.session().quitRequested());
        if (c.idIsNull) {
            EXPECT_TRUE(log.contains("installation id")) << log.text();
        } else {
            // Taken as it stands, whatever it holds (the ten megabytes too, though no post of them arrives).
            ASSERT_FALSE(posts.empty());
            EXPECT_EQ(posts.front().fields.front().second, platform::readFile(file).value());
        }
    }
}

// Ten megabytes of id are taken as they stand and go out with every report. Each report then copies and
// encodes them inside its frame (about 50 ms a report in release, seconds under ASan): slow, but the game
// must neither stall for good nor crash.
TEST_F(StorageFault, ATenMegabyteInstallationIdSlowsReportsButNothingStops) {
    std::filesystem::create_directories(dir());
    write(dir() / "BrackwellTLBInstMob", std::string(10 * 1024 * 1024, 'A'));
    GameHarness harness(config());
    const double boot = reliability::longestFrameMs(harness, 300);
    harness.bootToMenu();
    // A report is sent from inside the frame of the press that makes it.
    const auto start = std::chrono::steady_clock::now();
    game::sendReport(harness.context(), "SoundButtonClick da Welcome");
    const double report =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() +
        reliability::longestFrameMs(harness, 1);
    std::cout << "longest frame with a 10 MB id: " << boot << " ms booting, " << report
              << " ms for one report on the menu\n";
    EXPECT_LT(boot, 20000.0);
    EXPECT_FALSE(harness.session().quitRequested());
    EXPECT_EQ(game::Installation::id(harness.context())->size(), 10u * 1024 * 1024);
}

TEST_F(StorageFault, ABrokenOlderStoreIsLoggedAndKeptAsItWas) {
    const std::string record =
        R"({"dayOfWeek": 3, "dayOfMonth": 7, "month": 4, "year": 2014, "weekNumber": 19,
        "scoreValue": 120, "totalScore": 900, "diamondNumber": 2, "annoMeseGiorno": "2014-05-07", "credit": 40})";
    struct Case {
        const char* name;
        std::string content;
        const char* logged;
        int copied;
    };
    const Case cases[] = {
        {"broken JSON", R"({"score": [)" + record, "not a JSON object", 0},
        {"not an array", R"({"score": {"a": 1}})", "is not an array", 0},
        {"wrong types", R"({"score": [{"totalScore": "900"}, 7, null, )" + record + "]}", "cannot be read",
         1},
        {"10 MB",
         R"({"score": [)" + record + R"(], "padding": ")" + std::string(10 * 1024 * 1024, ' ') + "\"}",
         "older run records copied", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        const auto store = dir() / "TLBStorage.json";
        write(store, c.content);
        LogCapture log;

        EXPECT_LT(launchAndPlay(), 100.0);

        EXPECT_TRUE(log.contains(c.logged)) << log.text().substr(0, 2000);
        EXPECT_EQ(runRecords(db()), c.copied + 1) << "what was copied, and the run just played";
        if (c.copied == 0) {
            EXPECT_EQ(platform::readFile(store), c.content) << "what could not be read is kept";
        }
    }
}

} // namespace

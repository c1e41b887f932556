#include "engine/TextField.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/Installation.h"
#include "game/Reports.h"
#include "game/score/PendingSettlements.h"
#include "game/score/RunRecords.h"
#include "game/screens/InGame.h"
#include "game/screens/Welcome.h"
#include "game/ui/GameOverContainer.h"
#include "platform/Calendar.h"
#include "platform/Storage.h"
#include "tests/reliability/FaultSession.h"
#include "tests/support/ReadOnlyDirectory.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDirectory.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
public:
    support::TempDirectory temp;
    std::filesystem::path dir() const { return temp.path() / "storage"; }
    std::filesystem::path db() const { return dir() / "brackwell"; }

protected:
    // A first launch that leaves a database holding one run of 500 points.
    void earlierLaunch() {
        GameHarness earlier(config());
        earlier.bootToMenu();
        earlier.context().records.scores.records().updateTopScoreLocalDB(500, 3);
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

    // The real game's autopilot plays `runs` runs and must end them itself (exit 0); answers what it printed.
    std::string autopilotToTheEnd(int runs, rlim_t fileSizeLimit) {
        const auto settings = temp.path() / "settings.json";
        std::ofstream(settings)
            << R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})";
        const auto output = temp.path() / "output.txt";
        const pid_t pid =
            reliability::spawnGame({"--autopilot", "--runs", std::to_string(runs), "--seed", "7",
                                    "--data-dir", dir().string(), "--settings", settings.string()},
                                   output, fileSizeLimit);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string text = platform::readFile(output).value_or("");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                                   << text.substr(0, 3000);
        return text;
    }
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

std::string panelText(GameHarness& harness, const char* name) {
    const auto* field = dynamic_cast<const engine::TextField*>(
        harness.session().game()->screenInGame()->gameOverContainer()->getChildByName(name));
    return field != nullptr ? field->text() : "";
}

// The file flag that even root cannot write through; chmod alone stops everyone else.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::filesystem::path file) : file_(std::move(file)) {
        ::chmod(file_.c_str(), 0444);
        setImmutable(true);
    }
    ~ReadOnlyFile() {
        setImmutable(false);
        ::chmod(file_.c_str(), 0644);
    }
    [[nodiscard]] bool writable() const {
        const int fd = ::open(file_.c_str(), O_WRONLY);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd >= 0;
    }

private:
    void setImmutable(bool on) const {
        const int fd = ::open(file_.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    std::filesystem::path file_;
};

// A launched game plays a run whose settlement cannot be stored: the panel shows the run's figures, the run
// is held, the frames stay short and the back key still leads to the menu.
void expectRunHeld(GameHarness& harness, const LogCapture& log) {
    ASSERT_TRUE(reliability::playOneRun(harness)) << log.text().substr(0, 3000);
    EXPECT_LT(reliability::longestFrameMs(harness, 60), 100.0);
    EXPECT_TRUE(log.contains("kept to be settled")) << log.text().substr(0, 3000);
    EXPECT_EQ(harness.context().records.pendingSettlements.runs().size(), 1u);
    const std::string score = panelText(harness, "scoreText");
    ASSERT_EQ(score.rfind("SCORE: ", 0), 0u) << score;
    EXPECT_EQ(panelText(harness, "totalScoreText"),
              "TOTAL SCORE: " + std::to_string(500 + std::stoi(score.substr(7))))
        << "the 500 points stored before and this run's";
    // The first press closes the interstitial, if one shows.
    for (int press = 0; press < 2 && !harness.session().game()->screenWelcome()->visible(); ++press) {
        harness.session().keyBack();
        harness.frames(10);
    }
    EXPECT_TRUE(harness.session().game()->screenWelcome()->visible()) << "the game over has its way out";
}

// The run held by the launch before is stored by the next one, and nothing is left pending.
void expectSettledByTheNextLaunch(const StorageFault& fault, const GameHarness::Config& config) {
    {
        GameHarness next(config);
        next.bootToMenu();
    }
    EXPECT_EQ(runRecords(fault.db()), 2);
    EXPECT_FALSE(std::filesystem::exists(fault.dir() / "pendingSettlements.json"));
    EXPECT_EQ(integrity(fault.db()), "ok");
}

// A second copy of the game writing: the run's end cannot store the run, the panel shows it anyway, and the
// next launch stores it.
TEST_F(StorageFault, ALockedDatabaseKeepsTheRunForTheNextLaunch) {
    earlierLaunch();
    {
        SQLite::Database holder(db(), SQLite::OPEN_READWRITE);
        GameHarness harness(config());
        harness.bootToMenu();
        holder.exec("BEGIN EXCLUSIVE");
        LogCapture log;
        expectRunHeld(harness, log);
        EXPECT_TRUE(std::filesystem::exists(dir() / "pendingSettlements.json"));
        holder.exec("ROLLBACK");
    }
    EXPECT_EQ(runRecords(db()), 2) << "the lock was gone by the quit, which stored the run";
    expectSettledByTheNextLaunch(*this, config());
}

TEST_F(StorageFault, AReadOnlyDatabaseFileKeepsTheRunForTheNextLaunch) {
    earlierLaunch();
    {
        ReadOnlyFile readOnly(db());
        if (readOnly.writable()) {
            GTEST_SKIP() << "cannot make a file read-only here";
        }
        GameHarness harness(config());
        harness.bootToMenu();
        LogCapture log;
        expectRunHeld(harness, log);
    }
    EXPECT_EQ(runRecords(db()), 1);
    expectSettledByTheNextLaunch(*this, config());
}

// Neither the database nor the pending file can be written: the run is held in memory and goes in, before the
// newer one, as soon as the directory can be written again.
TEST_F(StorageFault, AReadOnlyDirectoryHoldsTheRunInMemoryUntilTheNextGameOver) {
    earlierLaunch();
    std::optional<GameHarness> harness;
    {
        support::ReadOnlyDirectory readOnly(dir());
        if (readOnly.writable()) {
            GTEST_SKIP() << "cannot make a directory read-only here";
        }
        harness.emplace(config());
        harness->bootToMenu();
        LogCapture log;
        expectRunHeld(*harness, log);
        EXPECT_TRUE(log.contains("held until the game quits")) << log.text().substr(0, 3000);
    }
    EXPECT_FALSE(std::filesystem::exists(dir() / "pendingSettlements.json"));
    // Writable again during play: the run held goes in within seconds, without waiting for a game over.
    harness->runUntilMs(harness->session().nowMs() + 3000);
    EXPECT_TRUE(harness->context().records.pendingSettlements.runs().empty());
    EXPECT_EQ(runRecords(db()), 2);
    ASSERT_TRUE(reliability::playOneRun(*harness));
    EXPECT_TRUE(harness->context().records.pendingSettlements.runs().empty());
    SQLite::Database check(db(), SQLite::OPEN_READONLY);
    SQLite::Statement totals(check, "SELECT scoreValue, totalScore FROM scoresPartialData ORDER BY id");
    int previous = 0;
    int count = 0;
    while (totals.executeStep()) {
        EXPECT_EQ(totals.getColumn(1).getInt(), previous + totals.getColumn(0).getInt());
        previous = totals.getColumn(1).getInt();
        ++count;
    }
    EXPECT_EQ(count, 3);
}

// A launch that ends with runs it could neither store nor keep says so.
TEST_F(StorageFault, AQuitWithRunsThatCouldNotBeKeptIsLogged) {
    earlierLaunch();
    support::ReadOnlyDirectory readOnly(dir());
    if (readOnly.writable()) {
        GTEST_SKIP() << "cannot make a directory read-only here";
    }
    LogCapture log;
    {
        GameHarness harness(config());
        harness.bootToMenu();
        ASSERT_TRUE(reliability::playOneRun(harness));
    }
    EXPECT_TRUE(log.contains(
        "1 runs of this launch could not be stored or kept anywhere and are lost as the game quits"))
        << log.text().substr(0, 3000);
}

// Overwrites the root page of one index, a page that start-up never reads.
void damageIndex(const std::filesystem::path& db, const char* index) {
    int page = 0;
    int pageSize = 0;
    {
        SQLite::Database connection(db, SQLite::OPEN_READWRITE);
        connection.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        SQLite::Statement root(connection, "SELECT rootpage FROM sqlite_master WHERE name = ?");
        root.bind(1, index);
        ASSERT_TRUE(root.executeStep());
        page = root.getColumn(0).getInt();
        pageSize = connection.execAndGet("PRAGMA page_size").getInt();
    }
    std::fstream file(db, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\x5A');
    file.write(garbage.data(), pageSize);
}

// A damaged page that start-up never read (an index's or a table's root) left every run waiting for ever and
// the balance at 0. The launch's check finds it, the file goes aside as a damaged header does, and what can
// still be read of it (all of it, when only an index is damaged) comes into the new one.
TEST_F(StorageFault, ADamagedPageIsFoundAtLaunchAndWhatCanBeReadIsKept) {
    struct Case {
        const char* page;
        int kept; // of the one record before
    };
    for (const Case& c : {Case{"scoresPartialData_week", 1}, Case{"scoresPartialData", 0}}) {
        SCOPED_TRACE(c.page);
        std::filesystem::remove_all(dir());
        earlierLaunch();
        damageIndex(db(), c.page);
        LogCapture log;
        {
            GameHarness harness(config());
            harness.bootToMenu();
            ASSERT_TRUE(reliability::playOneRun(harness)) << log.text().substr(0, 3000);
            EXPECT_TRUE(harness.context().records.pendingSettlements.runs().empty())
                << log.text().substr(0, 3000);
        }
        EXPECT_TRUE(log.contains("is damaged")) << log.text().substr(0, 3000);
        EXPECT_EQ(runRecords(db()), c.kept + 1);
        EXPECT_EQ(integrity(db()), "ok");
    }
}

// The copy kept aside lost its log: the newest runs, only in the log, were thrown away with it.
TEST_F(StorageFault, ADamagedFileGoesAsideWithItsLog) {
    earlierLaunch();
    // A run in the log only, as a game killed before its checkpoint leaves it.
    {
        SQLite::Database writer(db(), SQLite::OPEN_READWRITE);
        sqlite3_db_config(writer.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        writer.exec("INSERT INTO scoresPartialData (scoreValue, totalScore, credit) VALUES (70, 570, 570)");
    }
    const std::string wal = platform::readFile(dir() / "brackwell-wal").value_or("");
    ASSERT_FALSE(wal.empty());
    {
        std::fstream file(db(), std::ios::binary | std::ios::in | std::ios::out);
        file.write(std::string(100, '\0').data(), 100);
    }
    LogCapture log;
    {
        GameHarness harness(config());
        harness.bootToMenu();
    }
    ASSERT_TRUE(log.contains("is damaged")) << log.text().substr(0, 3000);
    std::optional<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        const std::string name = entry.path().filename().string();
        const auto endsWith = [&](const std::string& tail) {
            return name.size() > tail.size() &&
                   name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (name.rfind("brackwell.damaged-", 0) == 0 && !endsWith("-wal") && !endsWith("-shm")) {
            aside = entry.path();
        }
    }
    ASSERT_TRUE(aside);
    EXPECT_EQ(platform::readFile(aside->string() + "-wal"), wal) << "the log stays with its file";
    EXPECT_EQ(runRecords(db()), 0) << "and is never played into the new one";
}

// The bot reads the balance outside any screen's handler: a balance that cannot be read is logged and the
// bot plays on to its last run.
TEST_F(StorageFault, TheAutopilotPlaysOnWhenTheBalanceCannotBeRead) {
    earlierLaunch();
    // A connection elsewhere that keeps the file to itself: no other can read it (a damaged page would be
    // found, and mended, by the launch's check).
    SQLite::Database holder(db(), SQLite::OPEN_READWRITE);
    holder.exec("PRAGMA locking_mode = EXCLUSIVE");
    holder.exec("BEGIN EXCLUSIVE");
    holder.exec("UPDATE characters SET nuovo = nuovo");
    const std::string text = autopilotToTheEnd(2, 0);
    holder.exec("ROLLBACK");
    EXPECT_NE(text.find("the balance cannot be read"), std::string::npos) << text.substr(0, 3000);
}

// The disk fills up during play: the run's end cannot grow the database, the game plays on, and the next
// launch stores the run.
TEST_F(StorageFault, AFullDiskAtTheRunsEndKeepsTheRunForTheNextLaunch) {
    earlierLaunch();
    // Held open so that the log and its shared-memory index already exist at their sizes; the game's files
    // then cannot grow past the limit.
    std::optional<SQLite::Database> holder(std::in_place, db(), SQLite::OPEN_READWRITE);
    holder->execAndGet("PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string text = autopilotToTheEnd(1, 8 * 1024); // a run's pages in the log take more
    EXPECT_NE(text.find("kept to be settled later"), std::string::npos) << text.substr(0, 3000);
    EXPECT_TRUE(std::filesystem::exists(dir() / "pendingSettlements.json"));
    holder.reset();
    EXPECT_EQ(runRecords(db()), 1);
    expectSettledByTheNextLaunch(*this, config());
}

// Plays one run to its game-over panel and goes back to the main menu.
bool playRunToMenu(GameHarness& harness) {
    if (!reliability::playOneRun(harness)) {
        return false;
    }
    harness.frames(60); // the panel comes in
    // The first press closes the interstitial, if one shows.
    for (int press = 0; press < 2 && !harness.session().game()->screenWelcome()->visible(); ++press) {
        harness.session().keyBack();
        harness.frames(10);
    }
    return harness.session().game()->screenWelcome()->visible();
}

// The scores of the stored runs, each following from the one before it.
std::vector<int> storedScores(const std::filesystem::path& db) {
    SQLite::Database check(db, SQLite::OPEN_READONLY);
    SQLite::Statement rows(check, "SELECT scoreValue, totalScore FROM scoresPartialData ORDER BY id");
    std::vector<int> scores;
    int total = 0;
    while (rows.executeStep()) {
        total += rows.getColumn(0).getInt();
        EXPECT_EQ(rows.getColumn(1).getInt(), total);
        scores.push_back(rows.getColumn(0).getInt());
    }
    return scores;
}

// The disk is full, to several levels, before the launch: the log of the database took the last space and
// the pending file could not be written, so the runs lived only in memory. Now the pending file's room is
// taken at launch and the runs are tried again during play: every run played is stored once space returns,
// during the session or after it.
TEST_F(StorageFault, AFullDiskKeepsEveryRunUntilSpaceReturns) {
    for (const std::size_t level : {std::size_t{0}, std::size_t{8} << 10, std::size_t{24} << 10,
                                    std::size_t{64} << 10, std::size_t{160} << 10}) {
        SCOPED_TRACE(std::to_string(level) + " bytes free");
        support::SmallFileSystem disk(dir(), 1 << 20);
        if (!disk.mounted()) {
            GTEST_SKIP() << "cannot mount a small file system here: " << disk.reason();
        }
        earlierLaunch();
        std::vector<std::string> panels;
        {
            disk.leaveFree(level);
            GameHarness harness(config());
            harness.bootToMenu();
            for (int run = 0; run < 2; ++run) {
                ASSERT_TRUE(playRunToMenu(harness)) << "run " << run;
            }
            // The space comes back during play: the runs held go in within seconds, the newest last.
            disk.freeAll();
            harness.runUntilMs(harness.session().nowMs() + 3000);
            EXPECT_TRUE(harness.context().records.pendingSettlements.runs().empty());
            EXPECT_EQ(storedScores(db()).size(), 3u);
            // Full again: the next run is held, on disk this time, and outlives the launch.
            disk.leaveFree(level);
            ASSERT_TRUE(playRunToMenu(harness));
        }
        disk.freeAll();
        {
            GameHarness next(config());
            next.bootToMenu();
        }
        const std::vector<int> scores = storedScores(db());
        EXPECT_EQ(scores.size(), 4u) << "the run before the launch and the three of it";
        EXPECT_FALSE(std::filesystem::exists(dir() / "pendingSettlements.json"));
        EXPECT_EQ(integrity(db()), "ok");
    }
}

// Two copies of the game on one storage directory each paid the day's bonus and wrote over the balance the
// other had raised. The second copy now refuses to start, saying why, and the first plays on alone.
TEST_F(StorageFault, ASecondCopyOnTheSameDirectoryIsRefused) {
    const auto settings = temp.path() / "settings.json";
    std::ofstream(settings)
        << R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})";
    const auto args = [&](const char* runs) {
        return std::vector<std::string>{"--autopilot", "--runs",       runs,         "--seed",         "7",
                                        "--data-dir",  dir().string(), "--settings", settings.string()};
    };
    const pid_t first = reliability::spawnGame(args("40"));
    ASSERT_GE(first, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(db()) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto output = temp.path() / "second.txt";
    const pid_t second = reliability::spawnGame(args("5"), output);
    int status = 0;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    const std::string text = platform::readFile(output).value_or("");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n" << text;
    EXPECT_NE(text.find("another copy of the game is using the storage directory"), std::string::npos)
        << text;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(runRecords(db()), 40) << "the first copy's runs, all of them";
}

// A pending file the game did not write: dates hundreds of millions of years away and scores at or past the
// int maximum were stored (4,294,967,301 as 5), 5,000 runs froze the launch for a minute, a pipe hung it and
// a link to /dev/zero read gigabytes. Only what a run can make is taken, each refusal logged by its index.
TEST_F(StorageFault, AHostilePendingFileIsTakenOnlyForWhatARunCanMake) {
    const std::string now = std::to_string(platform::fromLocalTime(2026, 5, 15, 11, 0, 0));
    const auto run = [&](const std::string& key, const std::string& score, const std::string& ended) {
        return R"({"key": ")" + key + R"(", "score": )" + score + R"(, "diamondNumber": 1, "endedAtMs": )" +
               ended + R"(, "missionReached": false})";
    };
    const auto runs = [&](int count) {
        std::string text = R"({"runs": [)";
        for (int i = 0; i < count; ++i) {
            text += (i > 0 ? ", " : "") + run("m" + std::to_string(i), "1", now);
        }
        return text + "]}";
    };
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        int stored;
        const char* logged;
    };
    const Case cases[] = {
        {"figures no run makes",
         [&](const auto& file) {
             write(file, R"({"runs": [)" + run("a", "10", now) + ", " +
                             run("b", "10", "9000000000000000000") + ", " +
                             run("c", "10", "-9000000000000000000") + ", " + run("d", "2147483647", now) +
                             ", " + run("e", "4294967301", now) + ", " + run("f", "1.5", now) + ", " +
                             run("g", "20", now) + "]}");
         },
         2, "run 5 refused"},
        {"1,500 runs", [&](const auto& file) { write(file, runs(1500)); }, 1000, "runs 1000 to 1499 refused"},
        {"5,000 runs", [&](const auto& file) { write(file, runs(5000)); }, 0, "more than 262144"},
        {"a pipe", [](const auto& file) { ::mkfifo(file.c_str(), 0600); }, 0, "not a regular file"},
        {"a link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         0, "a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir());
        earlierLaunch();
        c.make(dir() / "pendingSettlements.json");
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        {
            GameHarness harness(config());
            harness.bootToMenu();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(log.contains(c.logged)) << log.text().substr(0, 3000);
        EXPECT_EQ(runRecords(db()), 1 + c.stored);
        SQLite::Database check(db(), SQLite::OPEN_READONLY);
        EXPECT_LE(check.execAndGet("SELECT MAX(totalScore) FROM scoresPartialData").getInt64(),
                  500 + 1000 + 30);
        EXPECT_EQ(check.execAndGet("SELECT MIN(year) FROM scoresPartialData").getInt(), 2026);
    }
}

// The runs that waited were posted all at once when they were stored, and reached the server out of order:
// it saw totals go back. They go one after another now, oldest first, each once the one before has ended.
TEST_F(StorageFault, TheRunsThatWaitedArePostedOneAfterAnotherOldestFirst) {
    earlierLaunch();
    GameHarness::Config withServer = config();
    withServer.withServer = true;
    GameHarness harness(withServer);
    harness.server().setMode(support::RecordingServer::Mode::Late);
    harness.server().setDelay(std::chrono::milliseconds(150));
    harness.bootToMenu();
    {
        SQLite::Database holder(db(), SQLite::OPEN_READWRITE);
        holder.exec("BEGIN EXCLUSIVE");
        holder.exec("UPDATE characters SET nuovo = nuovo");
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(playRunToMenu(harness)) << "run " << run;
        }
        ASSERT_EQ(harness.context().records.pendingSettlements.runs().size(), 2u);
        holder.exec("ROLLBACK");
    }
    ASSERT_TRUE(playRunToMenu(harness));
    std::vector<support::RecordedPost> scores;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (scores.size() < 3 && std::chrono::steady_clock::now() < until) {
        harness.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        scores.clear();
        for (const support::RecordedPost& post : harness.server().posts()) {
            if (post.path.find("saveScore") != std::string::npos) {
                scores.push_back(post);
            }
        }
    }
    ASSERT_EQ(scores.size(), 3u);
    const auto field = [](const support::RecordedPost& post, const char* name) {
        for (const auto& [key, value] : post.fields) {
            if (key == name) {
                return std::stoi(value);
            }
        }
        return -1;
    };
    for (std::size_t i = 1; i < scores.size(); ++i) {
        EXPECT_GT(field(scores[i], "total_score"), field(scores[i - 1], "total_score"));
        EXPECT_GE(scores[i].arrival - scores[i - 1].arrival, std::chrono::milliseconds(140))
            << "post " << i << " left before the one before it was answered";
    }
}

// The database, its log and its log index were 0644 under umask 022 and 000, against the 0600 of every other
// file of the game; a damaged file kept aside kept its mode too.
TEST_F(StorageFault, TheDatabaseAndItsLogArePrivateWhateverTheUmask) {
    const auto settings = temp.path() / "settings.json";
    std::ofstream(settings)
        << R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})";
    const auto mode = [](const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        std::filesystem::remove_all(dir());
        const mode_t before = ::umask(mask);
        const pid_t pid =
            reliability::spawnGame({"--autopilot", "--runs", "100000", "--seed", "3", "--data-dir",
                                    dir().string(), "--settings", settings.string()});
        ::umask(before);
        ASSERT_GE(pid, 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((!std::filesystem::exists(dir() / "brackwell-wal") ||
                !std::filesystem::exists(dir() / "brackwell-shm")) &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const char* name : {"brackwell", "brackwell-wal", "brackwell-shm"}) {
            EXPECT_EQ(mode(dir() / name), 0600u) << name;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    // A file damaged under umask 022 goes aside 0600.
    write(db(), "not a database");
    ::chmod(db().c_str(), 0644);
    {
        GameHarness harness(config());
        harness.bootToMenu();
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        if (entry.path().filename().string().rfind("brackwell.damaged-", 0) == 0) {
            EXPECT_EQ(mode(entry.path()), 0600u) << entry.path();
        }
    }
}

// Another process reads the file, 100 ms every 300 ms, as a second copy of the game on its menu would: every
// run is stored at its own game over.
TEST_F(StorageFault, AReaderElsewhereNeverHoldsUpTheRunsEnd) {
    earlierLaunch();
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        try {
            SQLite::Database connection(db(), SQLite::OPEN_READONLY);
            for (;;) {
                connection.exec("BEGIN");
                connection.execAndGet("SELECT COUNT(*) FROM scoresPartialData");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                connection.exec("COMMIT");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        } catch (...) {
            _exit(3);
        }
    }
    constexpr int RUNS = 4;
    LogCapture log;
    for (int run = 0; run < RUNS; ++run) {
        GameHarness harness(config());
        harness.bootToMenu();
        ASSERT_TRUE(reliability::playOneRun(harness)) << "run " << run;
        EXPECT_EQ(runRecords(db()), 2 + run) << "run " << run;
    }
    EXPECT_FALSE(log.contains("kept to be settled")) << log.text().substr(0, 3000);
    kill(reader, SIGKILL);
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the reader failed by itself (status " << status << ")";
    EXPECT_EQ(runRecords(db()), 1 + RUNS);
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
        // A number no double holds refused the whole store, never tried again; it costs its record alone.
        {"numbers no double holds",
         R"({"score": [)" + record +
             R"(, {"scoreValue": 1e400}, {"totalScore": NaN}, {"credit": -Infinity}, )" +
             R"({"diamondNumber": )" + std::string(400, '7') + "}, " + record + ", " + record + "]}",
         "score record 4 cannot be read", 3},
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

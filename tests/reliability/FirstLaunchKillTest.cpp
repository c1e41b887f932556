#include "game/score/LegacyScoreStore.h"
#include "tests/game/score/ScoreDbFixture.h"
#include "tests/reliability/FaultSession.h"

#include <fstream>
#include <iostream>

namespace game::test {
namespace {

// An older store of `count` runs of distinct scores, written as the older version wrote it.
void writeOlderStore(const std::filesystem::path& file, int count) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << R"({"score":[)";
    for (int i = 1; i <= count; ++i) {
        const int total = i; // spending is not modelled: each run's total only has to grow
        out << (i > 1 ? "," : "") << R"({"dayOfWeek":3,"dayOfMonth":7,"month":4,"year":2014,"weekNumber":19,)"
            << R"("scoreValue":)" << i << R"(,"totalScore":)" << total
            << R"(,"diamondNumber":1,"annoMeseGiorno":"2014-05-07","credit":0})";
    }
    out << "]}";
}

class FirstLaunchKill : public ScoreDbFixture {
protected:
    void SetUp() override {
        ScoreDbFixture::SetUp();
        settings_ = dir_.parent_path() / (dir_.filename().string() + "-settings.json");
        std::ofstream(settings_)
            << R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})";
    }
    void TearDown() override {
        std::filesystem::remove(settings_);
        ScoreDbFixture::TearDown();
    }
    void clearDirectory() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::filesystem::remove_all(entry.path());
        }
    }
    // Whether the killed launch left a database that is not yet set up (what the kill had to catch).
    [[nodiscard]] bool cutShort() const {
        if (!std::filesystem::exists(dbFile())) {
            return false;
        }
        // Read-write, as the next launch opens it: a log left by the kill is recovered first.
        SQLite::Database db(dbFile(), SQLite::OPEN_READWRITE);
        return db.execAndGet("PRAGMA user_version").getInt() == 0;
    }
    // After the next launch: every older record exactly once, exactly one pirate selected.
    ::testing::AssertionResult importedOnce(int count) {
        launch();
        const auto stored =
            rows("SELECT COUNT(*), COUNT(DISTINCT scoreValue), MIN(scoreValue), MAX(scoreValue) "
                 "FROM scoresPartialData WHERE year = 2014")[0]; // runs the bot finished are newer
        const auto selected = rows("SELECT COUNT(*) FROM characters WHERE selezionato = 1")[0][0];
        const auto pirates = rows("SELECT COUNT(*) FROM characters")[0][0];
        if (stored != std::vector<std::int64_t>{count, count, 1, count} || selected != 1 ||
            pirates != static_cast<std::int64_t>(GameConstants::CHARACTERS_BUILT_IN.size())) {
            return ::testing::AssertionFailure() << stored[0] << " records (" << stored[1] << " distinct), "
                                                 << pirates << " pirates, " << selected << " selected";
        }
        return ::testing::AssertionSuccess();
    }
    std::filesystem::path settings_;
};

// Kills at stepped times across the real game's first launch, each on a new installation with an older store.
TEST_F(FirstLaunchKill, AKilledFirstLaunchIsRedoneWholeByTheNext) {
    constexpr int RECORDS = 300;
    constexpr int KILLS = 101;
    // One launch left alone shows how long the first launch takes on this machine, under this build and load;
    // half the kills step across one and a half times that, the other half densely across its end, where the
    // database is made and set up.
    // A machine whose load changes between the timed launch and the kills can leave every kill outside the
    // window: the launch is then timed again and the kills stepped anew, a few rounds at most.
    int caught = 0;
    for (int round = 0; round < 3 && caught == 0; ++round) {
        writeOlderStore(dir_ / LegacyScoreStore::FILE_NAME, RECORDS);
        const auto started = std::chrono::steady_clock::now();
        const pid_t timed =
            reliability::spawnGame({"--data-dir", dir_.string(), "--settings", settings_.string()});
        ASSERT_GE(timed, 0);
        while (platform::readFile(dir_ / LegacyScoreStore::FILE_NAME) != "{}" &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto setUp = std::chrono::steady_clock::now() - started;
        kill(timed, SIGKILL);
        waitpid(timed, nullptr, 0);
        const std::int64_t setUpUs = std::chrono::duration_cast<std::chrono::microseconds>(setUp).count();
        const auto delayUs = [&](int k) {
            constexpr int SPREAD = KILLS / 2;
            return k < SPREAD ? setUpUs * 3 / 2 * k / SPREAD
                              : setUpUs * 8 / 10 + setUpUs * 3 / 10 * (k - SPREAD) / (KILLS - SPREAD);
        };
        for (int k = 0; k < KILLS; ++k) {
            SCOPED_TRACE("kill at " + std::to_string(delayUs(k) / 1000) + " ms");
            clearDirectory();
            writeOlderStore(dir_ / LegacyScoreStore::FILE_NAME, RECORDS);
            reliability::playAndKill(dir_, settings_, k, std::chrono::microseconds(delayUs(k)));
            caught += cutShort() ? 1 : 0;
            ASSERT_TRUE(importedOnce(RECORDS));
        }
        clearDirectory();
    }
    std::cout << caught << " of " << KILLS << " kills left a launch cut short\n";
    EXPECT_GT(caught, 0) << "no kill landed between the database's creation and its set-up";
}

// A long copy, killed while its transaction is being written.
TEST_F(FirstLaunchKill, AHugeOlderStoreKilledInTheMiddleOfItsCopyIsCopiedOnce) {
    constexpr int RECORDS = 300000;
    writeOlderStore(dir_ / LegacyScoreStore::FILE_NAME, RECORDS);
    const pid_t pid = reliability::spawnGame({"--data-dir", dir_.string(), "--settings", settings_.string()});
    ASSERT_GE(pid, 0);
    // The copy spills its pages to disk as it goes (into the database file or the log beside it): kill once a
    // few megabytes are there.
    const auto written = [&] {
        std::uintmax_t bytes = 0;
        for (const std::string suffix : {"", "-wal", "-journal"}) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(dbFile().string() + suffix, error);
            bytes += error ? 0 : size;
        }
        return bytes;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && written() < 4 * 1024 * 1024) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(platform::readFile(dir_ / LegacyScoreStore::FILE_NAME) == "{}")
        << "the kill came after the copy was stored";

    EXPECT_TRUE(importedOnce(RECORDS));
    EXPECT_TRUE(platform::readFile(dir_ / LegacyScoreStore::FILE_NAME) == "{}")
        << "the older store is cleared";
}

} // namespace
} // namespace game::test

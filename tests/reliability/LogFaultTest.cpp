#include "platform/Storage.h"
#include "tests/reliability/FaultSession.h"
#include "tests/support/GameBinary.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDirectory.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using support::runGameBinary;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

class LogFault : public ::testing::Test {
protected:
    support::TempDirectory temp;
    std::filesystem::path settings() const { return temp.path() / "settings.json"; }
    void SetUp() override {
        std::ofstream(settings())
            << R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})";
    }
    support::BinaryResult launch(const std::filesystem::path& data, const std::string& extra = {}) const {
        return runGameBinary("--headless --seed 3 --exit-after 3000 --data-dir '" + data.string() +
                                 "' --settings " + settings().string() + " " + extra,
                             60);
    }
};

// The log's last block full and not a byte free: the first flush of the log file failed out of main (exit
// 134). The game gives the file up with one line on stderr and plays on.
TEST_F(LogFault, AFullDiskGivesTheLogFileUpAndTheGamePlaysOn) {
    const auto data = temp.path() / "data";
    support::SmallFileSystem disk(data, 256 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here: " << disk.reason();
    }
    std::ofstream(data / "brackwell.log") << std::string(4096, 'l');
    disk.leaveFree(0);
    const support::BinaryResult run = launch(data);
    EXPECT_EQ(run.code, 0) << run.output.substr(0, 3000);
    EXPECT_EQ(count(run.output, "the log file cannot be written, given up"), 1u)
        << run.output.substr(0, 3000);
}

// A launch killed during a long first-launch import left no log at all: the file opened only after start-up.
TEST_F(LogFault, ALaunchKilledDuringTheImportLeavesItsFirstLines) {
    const auto data = temp.path() / "data";
    std::filesystem::create_directories(data);
    {
        std::ofstream store(data / "TLBStorage.json");
        store << R"({"score": [)";
        for (int i = 0; i < 150000; ++i) {
            store
                << (i > 0 ? "," : "")
                << R"({"dayOfWeek": 3, "dayOfMonth": 7, "month": 4, "year": 2014, "weekNumber": 19, "scoreValue": 10, "totalScore": )"
                << 10 * (i + 1) << R"(, "diamondNumber": 0, "annoMeseGiorno": "2014-05-07", "credit": 0})";
        }
        store << "]}";
    }
    const pid_t pid = reliability::spawnGame(
        {"--seed", "5", "--data-dir", data.string(), "--settings", settings().string()});
    ASSERT_GE(pid, 0);
    const auto log = data / "brackwell.log";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (platform::readFile(log).value_or("").empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(platform::readFile(log).value_or("").empty()) << "the log is on disk";
    // The kill came while the import was still at work: its one transaction never committed.
    if (std::filesystem::exists(data / "brackwell")) {
        SQLite::Database db(data / "brackwell", SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), 0) << "the log opened only after the import";
    }
}

// Paths from the command line reached the terminal and the log with their control bytes raw and whole, and
// with --verbose the endpoints' user:password went to the log.
TEST_F(LogFault, EchoedPathsAreEscapedAndCutAndUrlCredentialsAreHidden) {
    std::ofstream(settings()) << R"({"URL_WORK": "http://player:hunter2@127.0.0.1:9/s", )"
                              << R"("URL_REPORT_WORK": "http://player:hunter2@127.0.0.1:9/r"})";
    const auto hostile = temp.path() / "data\x1b[2J\x07";
    const support::BinaryResult run = launch(hostile, "--verbose");
    ASSERT_EQ(run.code, 0) << run.output.substr(0, 3000);
    const std::string log = platform::readFile(hostile / "brackwell.log").value_or("");
    ASSERT_NE(log.find("storage in"), std::string::npos) << log.substr(0, 3000);
    EXPECT_NE(log.find("***@127.0.0.1:9"), std::string::npos) << "the failed posts are logged, without who";
    for (const std::string* text : {&run.output, &log}) {
        EXPECT_EQ(text->find('\x1b'), std::string::npos) << text->substr(0, 3000);
        EXPECT_EQ(text->find('\x07'), std::string::npos) << text->substr(0, 3000);
        EXPECT_EQ(text->find("hunter2"), std::string::npos) << text->substr(0, 3000);
    }

    // 5,000 characters of path: the game cannot use it, and says so in a line of bounded length.
    std::filesystem::path deep = temp.path();
    for (int i = 0; i < 20; ++i) {
        deep /= std::string(249, 'd') + "\x1b";
    }
    const support::BinaryResult longPath = launch(deep);
    EXPECT_NE(longPath.output.find("storage"), std::string::npos) << longPath.output.substr(0, 3000);
    EXPECT_LT(longestLine(longPath.output), 2200u) << longPath.output.substr(0, 3000);
    EXPECT_EQ(longPath.output.find('\x1b'), std::string::npos);
}

} // namespace

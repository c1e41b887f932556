/*
 * Runs FileAnalytics on a temporary directory and a clock moved by hand, then reads back the JSON
 * lines it leaves. startSession decides from the key whether later calls write anything; events
 * and the end then append to analytics.jsonl. Once the size limit would be passed, earlier lines
 * are kept in analytics.1.jsonl.
 */
#include "platform/analytics/FileAnalytics.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "tests/support/TempDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <vector>

namespace {

// Twenty characters, capitals and digits: each rejected key below misses this in length, case or
// character.
const std::string VALID_KEY = "ABCDEFGHIJ0123456789";

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(platform::readFile(file).value_or(""));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class FileAnalyticsTest : public ::testing::Test {
protected:
    support::TempDirectory temp_;
    // dir_ is initialised from temp_, so temp_ has to stay declared before it.
    const std::filesystem::path& dir_ = temp_.path();
    platform::SimulatedClock clock_{1700000000000};
};

TEST_F(FileAnalyticsTest, WritesOneLinePerCall) {
    platform::FileAnalytics analytics(dir_, clock_);
    // The id is set before the start because the start line already carries it.
    analytics.setSessionId("abcdefghij0123456789");
    analytics.startSession(VALID_KEY);
    clock_.advance(250);
    analytics.logEvent("User onPlayClick \"quoted\"");
    analytics.endSession();

    const auto lines = linesOf(dir_ / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":1700000000000,"sessionId":"abcdefghij0123456789","kind":"start"})");
    EXPECT_EQ(
        lines[1],
        R"({"time":1700000000250,"sessionId":"abcdefghij0123456789","kind":"event","name":"User onPlayClick \"quoted\""})");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["kind"], "end");
}

// The key is checked at session start; a rejected key starts nothing, and no key ever reaches a file or log.
TEST_F(FileAnalyticsTest, KeysAreCheckedAndNeverWritten) {
    std::ostringstream log;
    auto previous = spdlog::default_logger();
    auto capture =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    // At trace level no message is filtered out, so a key logged at the lowest level would still
    // be caught.
    capture->set_level(spdlog::level::trace);
    spdlog::set_default_logger(capture);

    const std::vector<std::string> rejected = {"", "ABCDEFGHIJ012345678", "ABCDEFGHIJ01234567890",
                                               "abcdefghij0123456789", "ABCDEFGHIJ-123456789"};
    for (const auto& key : rejected) {
        platform::FileAnalytics analytics(dir_, clock_);
        analytics.startSession(key);
        analytics.logEvent("e");
        analytics.endSession();
        EXPECT_FALSE(analytics.started()) << key;
    }
    // Has to run before the valid key below starts a session, which creates the file.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "analytics.jsonl"));

    platform::FileAnalytics analytics(dir_, clock_);
    analytics.startSession(VALID_KEY);
    EXPECT_TRUE(analytics.started());
    spdlog::set_default_logger(previous);

    const std::string written = platform::readFile(dir_ / "analytics.jsonl").value_or("");
    EXPECT_FALSE(written.empty());
    for (const auto& key : rejected) {
        // An empty string is found at position 0 of any text, so searching for it would prove
        // nothing.
        if (!key.empty()) {
            EXPECT_EQ(log.str().find(key), std::string::npos) << key;
        }
    }
    EXPECT_EQ(log.str().find(VALID_KEY), std::string::npos);
    EXPECT_EQ(written.find(VALID_KEY), std::string::npos);
}

TEST_F(FileAnalyticsTest, RotatesIntoThePreviousFileWithoutLosingTheBoundary) {
    // Forty events need far more than the 800 bytes two files may hold, so the oldest are gone and
    // only the join between the two surviving files can be checked.
    constexpr std::uintmax_t limit = 400;
    platform::FileAnalytics analytics(dir_, clock_, limit);
    analytics.startSession(VALID_KEY);
    for (int i = 0; i < 40; ++i) {
        analytics.logEvent("event " + std::to_string(i));
    }
    const auto current = linesOf(dir_ / "analytics.jsonl");
    const auto previous = linesOf(dir_ / "analytics.1.jsonl");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_LE(std::filesystem::file_size(dir_ / "analytics.jsonl"), limit);
    EXPECT_LE(std::filesystem::file_size(dir_ / "analytics.1.jsonl"), limit);
    EXPECT_EQ(nlohmann::json::parse(current.back())["name"], "event 39");
    // substr(6) drops "event ", so "event 17" gives 17; consecutive numbers across the two files
    // mean no event was lost or written twice at the switch.
    const int lastBefore =
        std::stoi(nlohmann::json::parse(previous.back())["name"].get<std::string>().substr(6));
    const int firstAfter =
        std::stoi(nlohmann::json::parse(current.front())["name"].get<std::string>().substr(6));
    EXPECT_EQ(firstAfter, lastBefore + 1);
}

} // namespace

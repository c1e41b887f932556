#include "platform/http/CurlHttpClient.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TempDirectory.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(ScoreServer, StoresAndPrintsEveryPostThenStopsCleanly) {
    support::TempDirectory temp;
    const auto database = temp.path() / "posts.db";
    support::ScoreServerProcess server(database);
    platform::CurlHttpClient client(5000);

    struct Sent {
        std::string path;
        platform::FormFields fields;
        long status;
    };
    const Sent sent[] = {
        {"/brackwell/android/saveReport.php",
         {{"idApp", "A&B"}, {"event", "START SESSION"}, {"sessionId", "s"}, {"versionNumber", "1.0.0"}},
         200},
        {"/games/brackwell/android/saveScore.php",
         {{"idApp", "A"},
          {"score", "10"},
          {"max_score", "20"},
          {"total_score", "30"},
          {"credit", "0"},
          {"total_credit", "40"}},
         200},
        {"/brackwell/android/saveScoreTest.php", {{"idApp", "A"}, {"score", "ten"}}, 400},
        {"/brackwell/android/saveReportTest.php",
         {{"event", "x"}, {"idApp", "A"}, {"sessionId", "s"}, {"versionNumber", "v"}},
         400},
    };
    for (const auto& s : sent) {
        long status = 0;
        client.postForm(server.url(s.path), s.fields,
                        [&](const platform::HttpResult& r) { status = r.status; });
        while (client.inFlight() > 0) {
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(status, s.status) << s.path;
        const auto line = server.readLine(5s);
        ASSERT_TRUE(line.has_value()) << s.path;
        const auto json = nlohmann::ordered_json::parse(*line);
        EXPECT_EQ(json["path"], s.path);
        EXPECT_EQ(json["valid"], s.status == 200);
        platform::FormFields printed;
        for (const auto& [name, value] : json["fields"].items()) {
            printed.emplace_back(name, value.get<std::string>());
        }
        EXPECT_EQ(printed, s.fields) << *line;
    }
    long unknownStatus = 0;
    client.postForm(server.url("/brackwell/android/other.php"), {{"a", "b"}},
                    [&](const platform::HttpResult& r) { unknownStatus = r.status; });
    while (client.inFlight() > 0) {
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(unknownStatus, 404);

    EXPECT_EQ(server.stop(SIGTERM, 5s), 0);

    SQLite::Database db(database.string());
    SQLite::Statement rows(db, "SELECT script, fields, valid, receivedMs FROM posts ORDER BY id");
    std::vector<std::string> scripts;
    while (rows.executeStep()) {
        scripts.push_back(rows.getColumn(0).getString());
        EXPECT_GT(rows.getColumn(3).getInt64(), 1600000000000);
    }
    EXPECT_EQ(scripts, (std::vector<std::string>{"saveReport.php", "saveScore.php", "saveScoreTest.php",
                                                 "saveReportTest.php"}));
    SQLite::Statement first(db, "SELECT fields FROM posts WHERE id = 1");
    ASSERT_TRUE(first.executeStep());
    EXPECT_EQ(first.getColumn(0).getString(),
              R"([["idApp","A&B"],["event","START SESSION"],["sessionId","s"],["versionNumber","1.0.0"]])");
}

TEST(ScoreServer, InterruptStopsItToo) {
    support::ScoreServerProcess server(":memory:");
    EXPECT_EQ(server.stop(SIGINT, 5s), 0);
}

} // namespace

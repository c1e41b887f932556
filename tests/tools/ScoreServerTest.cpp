/*
 * Runs the score server as a separate process and posts forms to it over real HTTP. For each post
 * the HTTP status and the JSON line the server prints are compared with what was sent. A second,
 * short test covers the other signal that ends the server.
 */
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

const std::string ID = "0123ABCD-4567-89EF-0123-456789ABCDEF";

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
    // The second path has a folder in front of the usual one and must be accepted as well. The
    // third post has two of the six score fields. The fourth has all the report fields, but
    // `event` comes before `idApp`, and the server compares names by position.
    const Sent sent[] = {
        {"/brackwell/android/saveReport.php",
         {{"idApp", ID},
          {"event", "StoreUnLockBtnClick characterNumber = 2da Welcome"},
          {"sessionId", "abcdefghij0123456789"},
          {"versionNumber", "1.0.0"}},
         200},
        {"/games/brackwell/android/saveScore.php",
         {{"idApp", ID},
          {"score", "10"},
          {"max_score", "20"},
          {"total_score", "30"},
          {"credit", "0"},
          {"total_credit", "40"}},
         200},
        {"/brackwell/android/saveScoreTest.php", {{"idApp", ID}, {"score", "ten"}}, 400},
        {"/brackwell/android/saveReportTest.php",
         {{"event", "START SESSION"},
          {"idApp", ID},
          {"sessionId", "abcdefghij0123456789"},
          {"versionNumber", "1"}},
         400},
    };
    for (const auto& s : sent) {
        long status = 0;
        client.postForm(server.url(s.path), s.fields,
                        [&](const platform::HttpResult& r) { status = r.status; });
        // The callback runs from the client's polling and writes to `status` by reference, so the
        // request must be finished before the variable goes out of scope.
        while (client.inFlight() > 0) {
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(status, s.status) << s.path;
        // Each known endpoint prints one line, for a refused post too, so reading one per post
        // keeps lines and posts in step.
        const auto line = server.readLine(5s);
        ASSERT_TRUE(line.has_value()) << s.path;
        // The ordered type keeps the fields as printed; a plain json object would sort them by
        // name and the comparison with `s.fields` below would fail.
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
    // The script name matches no route, so the server's handler never runs.
    EXPECT_EQ(unknownStatus, 404);

    // Zero means that the process ended by itself in time; a process that had to be killed gives
    // -1.
    EXPECT_EQ(server.stop(SIGTERM, 5s), 0);

    // Only what was accepted is kept, each kind in its own table with its arrival time.
    SQLite::Database db(database.string());
    SQLite::Statement reports(db,
                              "SELECT id_app, event, session_id, version_number, received_ms FROM reports");
    ASSERT_TRUE(reports.executeStep());
    EXPECT_EQ(reports.getColumn(0).getString(), ID);
    EXPECT_EQ(reports.getColumn(1).getString(), "StoreUnLockBtnClick characterNumber = 2da Welcome");
    EXPECT_GT(reports.getColumn(4).getInt64(), 1600000000000);
    EXPECT_FALSE(reports.executeStep());
    SQLite::Statement scores(db, "SELECT score, max_score, total_score, credit, total_credit FROM scores");
    ASSERT_TRUE(scores.executeStep());
    EXPECT_EQ(scores.getColumn(0).getInt(), 10);
    EXPECT_EQ(scores.getColumn(4).getInt(), 40);
    EXPECT_FALSE(scores.executeStep());
}

TEST(ScoreServer, InterruptStopsItToo) {
    // The constructor returns once the server listens, so the signal reaches a running server. The
    // in-memory store leaves no file behind.
    support::ScoreServerProcess server(":memory:");
    EXPECT_EQ(server.stop(SIGINT, 5s), 0);
}

} // namespace

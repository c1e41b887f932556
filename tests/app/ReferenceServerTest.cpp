/*
 * Runs the built game twice against a score server process and checks the reports it posts. Both
 * launches share one data directory, and each launch's posts are reduced to a map from event to
 * identity text. Comparing the maps shows which identifiers last across launches and which change.
 */
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TempDirectory.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using namespace std::chrono_literals;

// Two launches of the real game against the real reference server, as a player would run them offline.
TEST(ReferenceServer, RecordsTheLaunchReportsWithOneInstallationAcrossLaunches) {
    support::TempDirectory dir;
    support::ScoreServerProcess server(dir.path() / "server.db");
    {
        // The inner block closes the stream, so the settings are fully written before the first
        // launch reads them.
        std::ofstream settings(dir.path() / "settings.json");
        settings << "{\"URL_WORK\": \"" << server.url("/brackwell/android/saveScore.php")
                 << "\", \"URL_REPORT_WORK\": \"" << server.url("/brackwell/android/saveReport.php") << "\"}";
    }
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(BRACKWELL_BINARY_DIR) +
        "/app/brackwell --headless --exit-after 500 --data-dir " + (dir.path() / "data").string() +
        " --settings " + (dir.path() / "settings.json").string() + " > /dev/null 2>&1";

    std::vector<std::map<std::string, std::string>> launches;
    for (int launch = 0; launch < 2; ++launch) {
        // The call blocks until the game exits, so the first launch has ended before the second
        // starts on the same data directory.
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::map<std::string, std::string> seen; // event -> "idApp sessionId versionNumber"
        for (int i = 0; i < 4; ++i) {
            const auto line = server.readLine(5s);
            ASSERT_TRUE(line.has_value()) << "launch " << launch << " post " << i;
            const auto json = nlohmann::ordered_json::parse(*line);
            EXPECT_EQ(json["path"], "/brackwell/android/saveReport.php");
            EXPECT_TRUE(json["valid"].get<bool>()) << *line;
            const auto& f = json["fields"];
            seen[f["event"].get<std::string>()] = f["idApp"].get<std::string>() + " " +
                                                  f["sessionId"].get<std::string>() + " " +
                                                  f["versionNumber"].get<std::string>();
        }
        launches.push_back(seen);
    }
    for (const auto& seen : launches) {
        // A repeated event would overwrite its map entry and leave fewer than four, so this also
        // rules out duplicates among the four posts read.
        ASSERT_EQ(seen.size(), 4u);
        std::set<std::string> identities;
        for (const char* event : {"START SESSION", "INIT_GAMEOVER", "INIT_WELCOME", "INIT_PRELOADER"}) {
            ASSERT_EQ(seen.count(event), 1u) << event;
            identities.insert(seen.at(event));
        }
        ASSERT_EQ(identities.size(), 1u);
        const std::string identity = *identities.begin();
        // The identity is cut by position: idApp fills 0 to 35, a space sits at 36, sessionId
        // fills 37 to 56, another space sits at 57, and the version starts at 58.
        EXPECT_EQ(identity.find(' '), 36u) << identity;
        EXPECT_EQ(identity.substr(37, 20).find(' '), std::string::npos);
        EXPECT_EQ(identity.substr(58), BRACKWELL_VERSION_TEXT);
    }
    const std::string first = launches[0].at("START SESSION");
    const std::string second = launches[1].at("START SESSION");
    EXPECT_EQ(first.substr(0, 36), second.substr(0, 36));
    // The same data directory keeps idApp, while each launch gets a new sessionId.
    EXPECT_NE(first.substr(37, 20), second.substr(37, 20));
}

} // namespace

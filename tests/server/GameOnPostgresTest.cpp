// The real game, launched headless, posting to a server on the PostgreSQL store.
#include "tests/server/PostgresCluster.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Locals are destroyed in reverse order, so the server goes before the cluster it uses, and the
// cluster before its folder.
TEST(GameOnPostgres, TheLaunchReportsAreKept) {
    support::TempDirectory dir;
    support::PostgresCluster cluster(dir.path());
    support::ScoreServerProcess server(
        std::vector<std::string>{"--store", "postgres", "--postgres", cluster.conninfo(), "--quiet"});
    {
        // The inner scope closes and flushes the file before the game reads it.
        std::ofstream settings(dir.path() / "settings.json");
        settings << "{\"URL_WORK\": \"" << server.url("/brackwell/android/saveScore.php")
                 << "\", \"URL_REPORT_WORK\": \"" << server.url("/brackwell/android/saveReport.php") << "\"}";
    }
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(BRACKWELL_BINARY_DIR) +
        "/app/brackwell --headless --exit-after 500 --data-dir " + (dir.path() / "data").string() +
        " --settings " + (dir.path() / "settings.json").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // chr(32) is a space spelled without single quotes, since query() puts the SQL inside a
    // single-quoted bash command. The result reads as four distinct events from one installation
    // in one session.
    EXPECT_EQ(cluster.query("SELECT count(DISTINCT event) || chr(32) || count(DISTINCT id_app) || chr(32) || "
                            "count(DISTINCT session_id) FROM reports"),
              "4 1 1");
    EXPECT_EQ(cluster.query("SELECT count(*) FROM refusals"), "0");
}

} // namespace

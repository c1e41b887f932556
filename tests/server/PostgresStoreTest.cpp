// The PostgreSQL store with real servers on a real cluster of the test's own.
#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerClient.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Pads the number to twelve digits, so 4 ends in 000000000004. The 36 characters and the
// terminator fit in the buffer.
std::string installation(int n) {
    char id[40];
    std::snprintf(id, sizeof id, "AB12CD34-0000-0000-0000-%012d", n);
    return id;
}

std::vector<std::string> postgresArguments(const support::PostgresCluster& cluster) {
    return {"--store", "postgres", "--postgres", cluster.conninfo(), "--quiet", "--workers", "4"};
}

// Two processes started together on one database migrate it once and share everything they keep; an
// outage of the database is answered with an error, never a 200, and the servers carry on when it is back.
TEST(PostgresStore, ServersShareOneDatabaseAndAcknowledgeOnlyWhatIsKept) {
    support::TempDirectory temp;
    support::PostgresCluster cluster(temp.path());
    // Empty pointers let each server be constructed on a thread of its own while this scope still
    // owns both.
    std::unique_ptr<support::ScoreServerProcess> first;
    std::unique_ptr<support::ScoreServerProcess> second;
    // One server starts here while the current thread starts the other, so both meet the
    // unmigrated database at about the same time. The join must come before the first use of
    // first, which the other thread writes.
    std::thread starting(
        [&] { first = std::make_unique<support::ScoreServerProcess>(postgresArguments(cluster)); });
    second = std::make_unique<support::ScoreServerProcess>(postgresArguments(cluster));
    starting.join();
    // Two rows, not four: each migration was recorded once although two servers started.
    EXPECT_EQ(cluster.query("SELECT count(*) FROM schema_migrations"), "2");

    int acknowledged = 0;
    for (int i = 0; i < 20; ++i) {
        // Even posts go to the first server and odd ones to the second, so a complete board on
        // either shows that they share the data.
        const int port = (i % 2 == 0 ? first : second)->port();
        acknowledged += support::postForm(port, "saveScore.php",
                                          support::scoreBody(installation(i), i, i, i, 0, i)) == 200
                            ? 1
                            : 0;
    }
    EXPECT_EQ(acknowledged, 20);
    const auto board = support::getJson(first->port(), "/leaderboard.json?idApp=" + installation(4));
    ASSERT_EQ(board["all"]["top"].size(), 20u);
    EXPECT_EQ(board["all"]["top"][0]["score"], 19);
    // The scores run from 0 to 19. Installation 4 scored 4 and is beaten by 5 to 19, which is
    // fifteen players, so it ranks sixteenth.
    EXPECT_EQ(board["all"]["own"]["rank"], 16);
    // This incomplete form is the one refusal that the figures below must count.
    EXPECT_EQ(support::postForm(second->port(), "saveScore.php", "idApp=x"), 400);
    const auto figures = support::getJson(second->port(), "/operator.json");
    EXPECT_EQ(figures["days"][0]["runs"], 20);
    EXPECT_EQ(figures["refused"][0]["count"], 1);

    // Both servers keep running while the database goes away beneath them.
    cluster.stop("immediate");
    int duringOutage = 0;
    for (int i = 0; i < 6; ++i) {
        const int status = support::postForm(first->port(), "saveScore.php",
                                             support::scoreBody(installation(100 + i), 1, 1, 1, 0, 1));
        EXPECT_NE(status, 200) << i;
        duringOutage += status == 503 ? 1 : 0;
    }
    // Each of the six must be a 503 in particular; a dropped connection or another error code
    // would not be counted.
    EXPECT_EQ(duringOutage, 6);
    httplib::Client health("127.0.0.1", first->port());
    const auto down = health.Get("/health");
    // The server itself must still answer; it is the status that reports the database as down.
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);

    // The cluster returns on the same port and folder, so the servers can reconnect with the
    // settings they were started with.
    cluster.start();
    for (int i = 0; i < 10; ++i) {
        const int port = (i % 2 == 0 ? first : second)->port();
        acknowledged += support::postForm(port, "saveScore.php",
                                          support::scoreBody(installation(200 + i), 5, 5, 5, 0, 5)) == 200
                            ? 1
                            : 0;
    }
    EXPECT_EQ(acknowledged, 30);
    // Twenty posts before the outage and ten after it make 30 rows. More would mean that a post
    // answered with an error was kept, fewer that an acknowledged one was lost.
    EXPECT_EQ(cluster.query("SELECT count(*) FROM scores"), "30");
}

} // namespace

// Posts and clients the game never makes, against the built server: each must be refused or cut off
// without costing the players anything.
#include "tests/server/RawClient.h"
#include "tests/server/ServerClient.h"
#include "tests/support/ScoreServerProcess.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using support::GAME_ID;

// The body is an owned string because most are assembled at run time; the label goes into the
// failure message.
struct Forged {
    const char* what;
    const char* script;
    std::string body;
};

// A one and 999 zeros make 1,000 digits, far beyond any built-in integer type.
std::string longNumber() {
    return "1" + std::string(999, '0');
}

// One valid post goes in first, then the forged ones. The board must afterwards show the valid
// score alone, and the refusal counts must add up to the number of forged posts.
TEST(ScoreServerAttack, FormsTheGameCannotMakeAreRefusedAndNeverRanked) {
    support::ScoreServerProcess server(std::vector<std::string>{"--db", ":memory:"});
    const std::string id = GAME_ID;
    const std::string good = support::scoreBody(id, 120, 300, 900, 0, 1500);
    // Holds what follows the score in a valid form, so a case can replace the score and leave the
    // rest as it was.
    const std::string tail = "&max_score=300&total_score=900&credit=0&total_credit=1500";
    // Cutting 14 characters from the tail removes "&max_score=300", so the 2^31 case can send its
    // own best score. In form encoding %2B stands for a plus sign and a bare plus for a space,
    // which makes those two cases different. The balances sent with bonuses 777 and 6000 cover
    // them, so the bonus itself is what is wrong there.
    const Forged forged[] = {
        {"10^30", "saveScore.php", "idApp=" + id + "&score=1000000000000000000000000000000" + tail},
        {"1,000 digits", "saveScore.php", "idApp=" + id + "&score=" + longNumber() + tail},
        {"negative", "saveScore.php", "idApp=" + id + "&score=-5" + tail},
        {"-2^63", "saveScore.php", "idApp=" + id + "&score=-9223372036854775808" + tail},
        {"2^31", "saveScore.php", "idApp=" + id + "&score=2147483648&max_score=2147483648" + tail.substr(14)},
        {"leading zeros", "saveScore.php", "idApp=" + id + "&score=007" + tail},
        {"minus zero", "saveScore.php", "idApp=" + id + "&score=-0" + tail},
        {"plus sign", "saveScore.php", "idApp=" + id + "&score=%2B5" + tail},
        {"exponent", "saveScore.php", "idApp=" + id + "&score=1e3" + tail},
        {"space", "saveScore.php", "idApp=" + id + "&score=+5" + tail},
        {"total below score", "saveScore.php", support::scoreBody(id, 500, 500, 100, 0, 1500)},
        {"best below score", "saveScore.php", support::scoreBody(id, 500, 100, 900, 0, 1500)},
        {"bonus 777", "saveScore.php", support::scoreBody(id, 120, 300, 900, 777, 1500)},
        {"bonus 6000", "saveScore.php", support::scoreBody(id, 120, 300, 900, 6000, 9000)},
        {"balance below bonus", "saveScore.php", support::scoreBody(id, 120, 300, 900, 3000, 100)},
        {"lower-case id", "saveScore.php",
         support::scoreBody("0123abcd-4567-89ef-0123-456789abcdef", 1, 1, 1, 0, 1)},
        {"short id", "saveScore.php", support::scoreBody(id.substr(1), 1, 1, 1, 0, 1)},
        {"fields out of order", "saveScore.php", "score=120&idApp=" + id + tail},
        {"field missing", "saveScore.php",
         "idApp=" + id + "&score=120&max_score=300&total_score=900&credit=0"},
        {"field added", "saveScore.php", good + "&admin=1"},
        {"unknown event", "saveReport.php", support::reportBody(id, "DROP TABLE scores")},
        {"event of a pirate the store has not", "saveReport.php",
         support::reportBody(id, "StoreUnLockBtnClick characterNumber = 9da Welcome")},
        {"session id of another length", "saveReport.php",
         "idApp=" + id + "&event=END_GAME&sessionId=short&versionNumber=1.0.0"},
    };
    // Shows that the form is accepted when nothing is wrong with it, so the refusals below come
    // from the changes made to it.
    ASSERT_EQ(support::postForm(server.port(), "saveScore.php", good), 200);
    for (const Forged& post : forged) {
        EXPECT_EQ(support::postForm(server.port(), post.script, post.body), 400) << post.what;
    }
    // What the game sends with no installation id is kept, but ranks no one.
    EXPECT_EQ(
        support::postForm(server.port(), "saveScore.php", support::scoreBody("", 99999, 99999, 99999, 0, 9)),
        200);
    EXPECT_EQ(support::postForm(server.port(), "saveReport.php", support::reportBody("", "START SESSION")),
              200);

    const auto board = support::getJson(server.port(), "/leaderboard.json");
    for (const char* period : {"today", "week", "year", "all"}) {
        // A score of 99999 was just accepted without an installation id. It would lead each of
        // these boards if it were ranked.
        ASSERT_EQ(board[period]["top"].size(), 1u) << period << board.dump();
        EXPECT_EQ(board[period]["top"][0]["score"], 120) << period;
        EXPECT_EQ(board[period]["top"][0]["player"], id.substr(0, 8)) << period;
    }
    const auto figures = support::getJson(server.port(), "/operator.json");
    std::int64_t refused = 0;
    for (const auto& row : figures["refused"]) {
        refused += row["count"].get<std::int64_t>();
    }
    // Refusals are summed over all reasons, so this does not depend on which reason a case was
    // given. The accepted posts without an id must not be among them.
    EXPECT_EQ(refused, static_cast<std::int64_t>(std::size(forged))) << figures.dump();
}

// A body larger than any the game sends is refused from its headers: the answer comes while the client has
// sent a few kilobytes of it, and the server keeps none of it.
TEST(ScoreServerAttack, LargeBodiesAreRefusedBeforeTheyAreRead) {
    support::ScoreServerProcess server(std::vector<std::string>{"--db", ":memory:"});
    // Lengths are text because they go into the header unchanged, whatever the size of the body
    // that follows.
    struct Case {
        const char* type;
        const char* length;
    };
    // The lengths are 300 MiB, 1 GiB and 4,097 bytes. The last is one more than the 4,096 bytes
    // sent, so even there the body never completes and the answer cannot have waited for it.
    for (const Case& c :
         {Case{"text/plain", "314572800"}, Case{"application/x-www-form-urlencoded", "1073741824"},
          Case{"application/x-www-form-urlencoded", "4097"}}) {
        support::RawClient client(server.port());
        ASSERT_TRUE(client.connected());
        // The result is not checked, since the server may answer and close before it has taken all
        // the bytes.
        client.send(
            std::string("POST /brackwell/android/saveScore.php HTTP/1.1\r\nHost: x\r\nContent-Type: ") +
            c.type + "\r\nContent-Length: " + c.length + "\r\n\r\n" + std::string(4096, 'a'));
        const std::string answer = client.receive(1500ms);
        EXPECT_EQ(support::statusOf(answer), 413)
            << c.type << " " << c.length << ": " << answer.substr(0, 80);
    }
    EXPECT_EQ(support::getJson(server.port(), "/leaderboard.json")["all"]["top"].size(), 0u);
}

// Two hundred clients that send their request a byte at a time, from four addresses, while a player's
// posts go on from another: the posts are answered as quickly as on an idle server.
TEST(ScoreServerAttack, DrippingClientsHoldUpNoOne) {
    support::ScoreServerProcess server(std::vector<std::string>{"--db", ":memory:"});
    std::vector<std::unique_ptr<support::RawClient>> drippers;
    for (int i = 0; i < 200; ++i) {
        // The last number runs from 2 to 5, which puts 50 clients on each address and keeps them
        // below the 64 connections an address may hold.
        auto client =
            std::make_unique<support::RawClient>(server.port(), "127.0.0." + std::to_string(2 + i % 4));
        ASSERT_TRUE(client->connected()) << i;
        // The blank line that ends the headers is missing, so the request stays unfinished.
        client->send("POST /brackwell/android/saveScore.php HTTP/1.1\r\nHost: x\r\n");
        drippers.push_back(std::move(client));
    }
    // Written by this thread and read by the dripping one, so it has to be atomic.
    std::atomic<bool> dripping{true};
    std::thread drip([&] {
        while (dripping) {
            for (auto& client : drippers) {
                // Each byte lengthens a header line that is never finished. The result is ignored,
                // so clients the server has cut off do not stop the others.
                client->send("X");
            }
            std::this_thread::sleep_for(400ms);
        }
    });
    httplib::Client player("127.0.0.1", server.port());
    // Bounds the wait for one answer, so a stalled server fails the test instead of hanging it.
    player.set_read_timeout(3);
    std::vector<double> latencies;
    int ok = 0;
    // The loop runs for a time and not a count. With a pause of 20 ms after each post, 2.5 s leave
    // room for at most about 125.
    const auto end = std::chrono::steady_clock::now() + 2500ms;
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // A player apiece, so that no installation's own limit is reached.
        char id[40];
        std::snprintf(id, sizeof id, "0123ABCD-4567-89EF-0123-%012d", i);
        const auto result =
            player.Post("/brackwell/android/saveReport.php", support::reportBody(id, "PLAY_BUTTON"),
                        "application/x-www-form-urlencoded");
        // Failed posts are timed as well, so the number of latencies is the number of attempts
        // that ok is compared with.
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // The result is empty when no answer came, so it is tested before the status is read.
        ok += result && result->status == 200 ? 1 : 0;
        std::this_thread::sleep_for(20ms);
    }
    // The thread must be told to stop and be joined before this scope ends: it uses the clients,
    // and destroying a running std::thread ends the process.
    dripping = false;
    drip.join();
    std::sort(latencies.begin(), latencies.end());
    // Multiplying first matters, as 99 / 100 alone is zero in integers. With 120 posts the index
    // is 118, the second largest; with 100 or fewer it is the largest.
    const double p99 = latencies[latencies.size() * 99 / 100];
    EXPECT_EQ(ok, static_cast<int>(latencies.size()));
    // A server that answered slowly would leave few posts in the time given, so a low count is a
    // failure too.
    EXPECT_GE(latencies.size(), 20u);
    EXPECT_LT(p99, 250.0) << "p99 of " << latencies.size() << " posts";
    RecordProperty("goodPostsP99Ms", std::to_string(p99));
    std::cout << "p99 of " << latencies.size() << " good posts while 200 clients drip: " << p99 << " ms\n";
}

// A request that takes too long to arrive is answered 408 and closed, and a connection that asks nothing
// is closed (deadlines shortened for the test).
TEST(ScoreServerAttack, SlowAndSilentConnectionsAreCutOff) {
    // The request limit and the idle limit are both 800 ms, well inside the 3 s the checks below
    // allow.
    support::ScoreServerProcess server(std::vector<std::string>{"--db", ":memory:", "--request-timeout-ms",
                                                                "800", "--idle-timeout-ms", "800"});
    support::RawClient slow(server.port(), "127.0.0.7");
    support::RawClient silent(server.port(), "127.0.0.7");
    slow.send("POST /brackwell/android/saveScore.php HTTP/1.1\r\nHost: x\r\n");
    std::string answer;
    const auto started = std::chrono::steady_clock::now();
    // A byte goes out on each pass and at most about 200 ms are spent waiting, so this connection
    // is not idle for 800 ms. It is the limit on the whole request that has to end it.
    while (answer.empty() && std::chrono::steady_clock::now() - started < 3s) {
        slow.send("Y");
        answer = slow.receive(200ms);
    }
    EXPECT_EQ(support::statusOf(answer), 408) << answer;
    // The silent connection was opened before the loop and may be closed already, which
    // closedWithin reports at once.
    EXPECT_TRUE(silent.closedWithin(3s));
}

// One address holds at most 64 connections (the default); the next is told so and closed at once, and
// other addresses are served as before.
TEST(ScoreServerAttack, OneAddressHoldsABoundedNumberOfConnections) {
    support::ScoreServerProcess server(std::vector<std::string>{"--db", ":memory:"});
    // Keeps the clients alive, since destroying one would close its connection and free its place.
    std::vector<std::unique_ptr<support::RawClient>> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(std::make_unique<support::RawClient>(server.port(), "127.0.0.8"));
        ASSERT_TRUE(held.back()->connected()) << i;
    }
    // A connect can succeed before the server has accepted the connection, so the pause gives it
    // time to count all 64.
    std::this_thread::sleep_for(200ms);
    support::RawClient oneTooMany(server.port(), "127.0.0.8");
    // Nothing was sent on this connection, so the 503 has to come without a request.
    EXPECT_EQ(support::statusOf(oneTooMany.receive(1s)), 503);
    EXPECT_EQ(support::postForm(server.port(), "saveReport.php", support::reportBody(GAME_ID, "END_GAME")),
              200);
}

// One installation posts what a player can (30 scores at once by default, then one every 2 s).
TEST(ScoreServerAttack, OneInstallationPostsWhatAPlayerCan) {
    support::ScoreServerProcess server(std::vector<std::string>{"--db", ":memory:"});
    const std::string body = support::scoreBody(GAME_ID, 10, 10, 10, 0, 10);
    int accepted = 0;
    int limited = 0;
    // Of 35 posts in quick succession 30 use up the burst and five are limited. The exact counts
    // rely on the loop ending before the 2 s that earn another post.
    for (int i = 0; i < 35; ++i) {
        const int status = support::postForm(server.port(), "saveScore.php", body);
        accepted += status == 200 ? 1 : 0;
        limited += status == 429 ? 1 : 0;
    }
    EXPECT_EQ(accepted, 30);
    EXPECT_EQ(limited, 5);
    // A different installation still has its full allowance, which shows that the limit belongs to
    // the installation and not to the server.
    const std::string other = support::scoreBody("FFFF0000-4567-89EF-0123-456789ABCDEF", 10, 10, 10, 0, 10);
    EXPECT_EQ(support::postForm(server.port(), "saveScore.php", other), 200);
}

// One address posts what a crowd behind it can: its bucket is shared by every installation behind it.
TEST(ScoreServerAttack, OneAddressPostsWhatACrowdCan) {
    support::ScoreServerProcess server(std::vector<std::string>{
        "--db", ":memory:", "--quiet", "--address-rate", "1", "--address-burst", "20"});
    int accepted = 0;
    int limited = 0;
    // A new id on each pass keeps the limit per installation out of play, so a 429 has to come
    // from the address.
    for (int i = 0; i < 26; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "0123ABCD-4567-89EF-0123-%012d", i);
        const int status =
            support::postForm(server.port(), "saveReport.php", support::reportBody(id, "INIT_WELCOME"));
        accepted += status == 200 ? 1 : 0;
        limited += status == 429 ? 1 : 0;
    }
    // The burst gives at least 20. The upper bound leaves room for up to three more that are
    // earned while the loop runs.
    EXPECT_GE(accepted, 20);
    EXPECT_LE(accepted, 23);
    // Every post must be either kept or limited; any other status would make the sum fall short.
    EXPECT_EQ(accepted + limited, 26);
}

} // namespace

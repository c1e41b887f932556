// The leaderboard and operator pages of a real server on the SQLite store, HTML and JSON alike.
#include "tests/server/ServerClient.h"
#include "tests/support/ScoreServerProcess.h"

#include <gtest/gtest.h>

namespace {

// Repeats one character eight times before a fixed tail: 'A' gives
// AAAAAAAA-0000-0000-0000-000000000000. The first eight characters alone therefore tell the
// players apart.
std::string installation(char digit) {
    return std::string(8, digit) + "-0000-0000-0000-000000000000";
}

TEST(ScoreServerPages, TheBestScorePerInstallationRankedWithTheOwnRank) {
    support::ScoreServerProcess server(std::vector<std::string>{"--db", ":memory:", "--quiet"});
    const int port = server.port();
    // A's best is 300 (two runs), B and C tie at 200, D has 50; a test post and a post without an
    // installation rank no one.
    const std::pair<char, int> runs[] = {{'A', 100}, {'A', 300}, {'B', 200}, {'C', 200}, {'D', 50}};
    // The best score is sent as 300 throughout, which is no lower than any score in the list. The
    // ranking has to come from the scores posted, or B, C and D would tie with A.
    for (const auto& [who, score] : runs) {
        ASSERT_EQ(support::postForm(port, "saveScore.php",
                                    support::scoreBody(installation(who), score, 300, 1000, 0, 1000)),
                  200);
    }
    // With 9000 this installation would lead the board if test posts were ranked.
    ASSERT_EQ(support::postForm(port, "saveScoreTest.php",
                                support::scoreBody(installation('E'), 9000, 9000, 9000, 0, 9000)),
              200);
    for (const char* event : {"START SESSION", "START SESSION", "PLAY_BUTTON"}) {
        ASSERT_EQ(support::postForm(port, "saveReport.php", support::reportBody(installation('A'), event)),
                  200);
    }
    // The refused event must raise the refusal figures below without adding to the day's events.
    ASSERT_EQ(support::postForm(port, "saveReport.php", support::reportBody(installation('A'), "HELLO")),
              400);

    const auto board = support::getJson(port, "/leaderboard.json?idApp=" + installation('D'));
    const auto& top = board["all"]["top"];
    ASSERT_EQ(top.size(), 4u) << board.dump();
    // Equal scores share a rank and the next rank skips ahead: both 200s are second, and 50 is
    // fourth because three players stand above it.
    const std::pair<int, int> expected[] = {{1, 300}, {2, 200}, {2, 200}, {4, 50}};
    // B and C are compared by rank and score alone, so their order within the tie does not matter.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(top[i]["rank"], expected[i].first) << i;
        EXPECT_EQ(top[i]["score"], expected[i].second) << i;
    }
    // The board shows the first eight characters of the installation id.
    EXPECT_EQ(top[0]["player"], "AAAAAAAA");
    EXPECT_EQ(board["today"]["own"]["rank"], 4);
    // Everything was posted just now, so the day's board must equal the one for all time.
    EXPECT_EQ(board["today"]["top"], top);

    httplib::Client client("127.0.0.1", port);
    const auto html = client.Get(("/leaderboard?idApp=" + installation('D')).c_str());
    ASSERT_TRUE(html);
    EXPECT_EQ(html->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(html->body.find("You: rank 4 with 50"), std::string::npos);
    EXPECT_EQ(html->body.find(installation('A')), std::string::npos) << "whole installation ids stay private";

    const auto figures = support::getJson(port, "/operator.json");
    ASSERT_EQ(figures["days"].size(), 1u);
    // Two START SESSION reports make two launches; together with PLAY_BUTTON they make three
    // events.
    EXPECT_EQ(figures["days"][0]["launches"], 2);
    EXPECT_EQ(figures["days"][0]["events"], 3);
    // Runs count posts and not players, so both of A's are in the five, while the test post is
    // left out.
    EXPECT_EQ(figures["days"][0]["runs"], 5);
    ASSERT_EQ(figures["refused"].size(), 1u);
    EXPECT_EQ(figures["refused"][0]["reason"], "event");
    EXPECT_GT(figures["postsPerSecond"].get<double>(), 0.0);
    const auto page = client.Get("/operator");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td>event</td><td class=\"n\">1</td>"), std::string::npos);
}

} // namespace

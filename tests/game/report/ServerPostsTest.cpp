/*
 * Sends score and event reports through the real curl client to a local recording server, and
 * checks the fields that arrive and when the application is told to quit. Posts are only started
 * by save(); they advance while runFrames() polls the client, so each test saves, runs frames and
 * then looks at the server and the application.
 */
#include "game/GameContext.h"
#include "game/report/SaveReport.h"
#include "game/score/SaveScore.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/ServicesGuard.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Mode = support::RecordingServer::Mode;

// Short enough to keep the unanswered case quick, and well below the limits of seconds given to
// runFrames().
constexpr long TIMEOUT_MS = 300;

class ServerPostsTest : public ::testing::Test {
protected:
    // The addresses carry the recording server's own location, so they can be set only once the
    // server member exists.
    ServerPostsTest() {
        context_.launch.URL_WORK = server_.url("/brackwell/android/saveScore.php");
        context_.launch.URL_REPORT_WORK = server_.url("/brackwell/android/saveReport.php");
        platform::services().http = &http_;
        platform::services().application = &application_;
    }

    // Frames until every post has ended, or the limit.
    bool runFrames(std::chrono::milliseconds limit) {
        // Returns false if posts are still in flight at the limit, and true at once when there are
        // none. The clock is steady, so a change of system time cannot stretch or cut the wait.
        const auto deadline = Clock::now() + limit;
        while (http_.inFlight() > 0) {
            if (Clock::now() > deadline) {
                return false;
            }
            // Transfers move on, and their endings are noticed, through this call; without it the
            // count would not fall.
            http_.poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    support::ServicesGuard guard_;
    support::RecordingServer server_;
    platform::CurlHttpClient http_{TIMEOUT_MS};
    support::RecordingApplication application_;
    game::GameContext context_{platform::services()};
};

TEST_F(ServerPostsTest, PostsTheFourFieldsInOrder) {
    // The ampersand and equals sign must arrive as part of the id. Left unescaped in the form
    // body, they would split off a second event field.
    game::SaveReport(context_).save(std::string("ID&event=forged"),
                                    "StoreUnLockBtnClick characterNumber = 2da Welcome",
                                    "abcdefghijABCDEFGHIJ", "1.0.0");
    // Sent before the first post has been polled, so both are in flight together. A missing id is
    // posted as an empty field, not left out.
    game::SaveReport(context_).save(std::nullopt, "START SESSION", "s", "v");
    ASSERT_TRUE(runFrames(5s));

    const auto posts = server_.posts();
    // Stops here on any other count, as the lines below index both posts.
    ASSERT_EQ(posts.size(), 2u);
    const platform::FormFields first = {{"idApp", "ID&event=forged"},
                                        {"event", "StoreUnLockBtnClick characterNumber = 2da Welcome"},
                                        {"sessionId", "abcdefghijABCDEFGHIJ"},
                                        {"versionNumber", "1.0.0"}};
    const platform::FormFields second = {
        {"idApp", ""}, {"event", "START SESSION"}, {"sessionId", "s"}, {"versionNumber", "v"}};
    // They may arrive in either order.
    const bool inOrder = posts[0].fields == first;
    EXPECT_EQ(posts[inOrder ? 0 : 1].fields, first);
    EXPECT_EQ(posts[inOrder ? 1 : 0].fields, second);
    EXPECT_EQ(posts[0].path, "/brackwell/android/saveReport.php");
    EXPECT_EQ(application_.quitCalls(), 0) << "without exitGame an ended report changes nothing";
}

TEST_F(ServerPostsTest, ScorePostsTheSixFieldsAsDecimalText) {
    game::SaveScore(context_).save(std::string("ID"), 1234, 5678, 91011, 0, -5);
    // Set before the first poll, so it is already on when the score post ends and would expose a
    // quit caused by it.
    context_.pacing.exitGame = true;
    ASSERT_TRUE(runFrames(5s));
    const auto posts = server_.posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/brackwell/android/saveScore.php");
    const platform::FormFields expected = {{"idApp", "ID"},       {"score", "1234"},
                                           {"max_score", "5678"}, {"total_score", "91011"},
                                           {"credit", "0"},       {"total_credit", "-5"}};
    EXPECT_EQ(posts[0].fields, expected);
    EXPECT_EQ(application_.quitCalls(), 0) << "only reports end the game";
}

// After "Yes" the report's end quits, however it ends; a server that never answers is cut off by the
// time-out.
TEST_F(ServerPostsTest, ExitGameQuitsWhenTheReportEnds) {
    support::ClosedPort closed;
    const struct {
        const char* name;
        std::string url;
        Mode mode;
        std::chrono::milliseconds atLeast;
    } cases[] = {
        {"answered", server_.url("/brackwell/android/saveReport.php"), Mode::Answer, 0ms},
        {"refused", closed.url("/brackwell/android/saveReport.php"), Mode::Answer, 0ms},
        {"never answered", server_.url("/brackwell/android/saveReport.php"), Mode::Never,
         std::chrono::milliseconds(TIMEOUT_MS)},
    };
    // A new application for each case starts its quit count at zero, so a count of 1 belongs to
    // that case alone.
    for (const auto& c : cases) {
        support::RecordingApplication application;
        platform::services().application = &application;
        server_.setMode(c.mode);
        context_.launch.URL_REPORT_WORK = c.url;
        context_.pacing.exitGame = true;
        const auto start = Clock::now();
        game::SaveReport(context_).save(std::string("ID"), "onYesExitGameButtonClick", "s", "v");
        // Nothing has been polled since save(), so the request cannot have been seen to end, even
        // when the port is closed.
        EXPECT_EQ(application.quitCalls(), 0) << c.name << ": the game runs on until the request ends";
        ASSERT_TRUE(runFrames(5s)) << c.name;
        const auto elapsed = Clock::now() - start;
        EXPECT_EQ(application.quitCalls(), 1) << c.name;
        // The lower bound shows that the unanswered request really waited for the time-out: it
        // must take from 300 ms to under 2300 ms, while the other two may end at once but must
        // stay under 2 s.
        EXPECT_GE(elapsed, c.atLeast) << c.name;
        EXPECT_LT(elapsed, c.atLeast + 2s) << c.name;
    }
}

} // namespace

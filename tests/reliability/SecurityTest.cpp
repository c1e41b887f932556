#include "game/Reports.h"
#include "platform/Storage.h"
#include "tests/reliability/FaultSession.h"
#include "tests/support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

// What comes from outside (the settings, the files in the storage directory) leaves only as it should: the
// analytics key in no log, file or post, and a hostile installation id as one encoded form value.
TEST(Security, TheKeyStaysSecretAndOutsideTextStaysOneFormValue) {
    const std::string key = "QX7SECRET0KEY0990017";
    const std::string hostileId = "x&event=FORGED&idApp=%00';DROP TABLE scores;--\n\xC3\x28";
    support::TempDirectory temp;
    const auto dir = temp.path() / "storage";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "BrackwellTLBInstMob", std::ios::binary) << hostileId;

    reliability::LogCapture log;
    {
        support::GameHarness::Config config;
        config.dataDir = dir;
        config.extraSettings = "\"analyticsKey\": \"" + key + "\", \"httpTimeoutMs\": 5000";
        support::GameHarness harness(config);
        // A roomy timeout: a dropped answer fails at once, and a loaded machine may be slow to accept.
        harness.server().setMode(support::RecordingServer::Mode::Drop);
        harness.bootToMenu();
        game::sendReport(harness.context(), "SoundButtonClick da Welcome");
        // The posts arrive within a few frames; a loaded machine may take longer.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (harness.server().posts().size() < 5u && std::chrono::steady_clock::now() < until) {
            harness.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }

        const auto posts = harness.server().posts();
        ASSERT_GE(posts.size(), 5u);
        for (const auto& post : posts) {
            EXPECT_EQ(post.body.find(key), std::string::npos);
            ASSERT_EQ(post.fields.size(), 4u) << post.body;
            EXPECT_EQ(post.fields[0], (std::pair<std::string, std::string>{"idApp", hostileId}));
            EXPECT_NE(post.fields[1].second, "FORGED");
        }
    }
    EXPECT_EQ(log.text().find(key), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(platform::readFile(entry.path()).value_or("").find(key), std::string::npos)
                << entry.path();
        }
    }
}

} // namespace

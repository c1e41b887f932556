/*
 * Checks how the installation id is created, stored and read back. The fixture points the services
 * at a temporary directory and a simulated clock, and a new context stands for a new launch, so a
 * test can change the file between calls and see whether the id comes from memory or from disk.
 */
#include "game/Installation.h"
#include "game/GameContext.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/ServicesGuard.h"
#include "tests/support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace {

class InstallationTest : public ::testing::Test {
protected:
    // The services must be in place before relaunch() builds a context from them.
    InstallationTest() {
        auto& services = platform::services();
        services.clock = &clock_;
        services.random = &random_;
        services.application = &application_;
        useDirectory(temp_.path());
        relaunch();
    }
    // A new launch starts without the id read in this one.
    void relaunch() { context_ = std::make_unique<game::GameContext>(platform::services()); }

    void useDirectory(const std::filesystem::path& directory) {
        // The assignment destroys the previous storage, so the services must be given the new
        // pointer straight away.
        storage_ = std::make_unique<platform::Storage>(directory);
        platform::services().storage = storage_.get();
    }
    [[nodiscard]] std::filesystem::path file() const { return temp_.path() / "BrackwellTLBInstMob"; }

    // Declared first, so it is built before the constructor changes the services and destroyed
    // after the members they point to.
    support::ServicesGuard guard_;
    support::TempDirectory temp_;
    platform::SimulatedClock clock_{1700000000000};
    platform::SeededRandom random_{3};
    support::RecordingApplication application_;
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<game::GameContext> context_;
};

TEST_F(InstallationTest, FirstCallWritesTheIdAndLaterCallsKeepIt) {
    const auto id = game::Installation::id(*context_);
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(std::regex_match(*id, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"))) << *id;
    EXPECT_EQ(platform::readFile(file()), *id) << "the file holds the 36 characters and nothing else";

    // Cached in the process: the file is not read again.
    std::filesystem::remove(file());
    EXPECT_EQ(game::Installation::id(*context_), id);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(InstallationTest, ALaterLaunchTakesTheFileAsItStands) {
    for (const std::string content :
         {"0123ABCD-0000-1111-2222-333344445555", "", "not an id\n\xEF\xBB\xBF"}) {
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << content;
        // Without a new context the id cached in the previous round would be returned and the new
        // content never read. Even an empty file counts as an id and is not replaced.
        relaunch();
        EXPECT_EQ(game::Installation::id(*context_), content);
        EXPECT_EQ(platform::readFile(file()), content);
    }
}

TEST_F(InstallationTest, FailuresGiveNullAndTheNextCallTriesAgain) {
    // Root may write anywhere, so a directory that cannot exist stands for one that cannot be written.
    std::ofstream(temp_.path() / "plain-file") << "x";
    // A path below a regular file can never become a directory, so storing the id must fail.
    useDirectory(temp_.path() / "plain-file" / "storage");
    EXPECT_EQ(game::Installation::id(*context_), std::nullopt);

    useDirectory(temp_.path());
    std::filesystem::create_directory(file());
    EXPECT_EQ(game::Installation::id(*context_), std::nullopt)
        << "a directory in the file's place cannot be read";

    std::filesystem::remove(file());
    // The same context has been used throughout, so success here shows that neither failure was
    // cached.
    EXPECT_TRUE(game::Installation::id(*context_).has_value());
}

} // namespace

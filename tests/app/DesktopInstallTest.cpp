/*
 * Installs the build once for the whole suite under a temporary prefix, then checks the files laid
 * out there and runs the installed program. The suite's set-up stores the outcome and the log in
 * static members, and each test asserts on them before anything else. The installed tree is
 * shared, so the test that needs a damaged one works on a copy. The home directory belongs to a
 * single test, which keeps player files from carrying over.
 */
#include "tests/support/TempDirectory.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

struct Result {
    // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so neither can
    // be taken for a real exit code.
    int code = -1;
    std::string output;
};

// Joins standard error to the output. In a chain such as "cd / && program" the redirection applies
// to the last command, the program.
Result shell(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    // Lines longer than the buffer arrive in pieces and are joined again. Reading to the end
    // before pclose keeps the child from blocking on a full pipe.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A missing file reads as empty text, so the search that follows fails and the test reports it.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// This build, installed under a temporary prefix as a packager would, and started from there.
class DesktopInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come first, because prefix() reads the directory through this pointer.
        tree = new support::TempDirectory();
        const Result install = shell(std::string(BRACKWELL_CMAKE_COMMAND) + " --install " +
                                     BRACKWELL_BINARY_DIR + " --prefix " + prefix().string());
        installed = install.code == 0;
        installLog = install.output;
    }
    static void TearDownTestSuite() {
        delete tree;
        tree = nullptr;
    }
    // Usable only between the suite's set-up and tear-down, while tree is set.
    static std::filesystem::path prefix() { return tree->path() / "usr"; }
    // Runs the installed program from an unrelated directory, with `home` as the player's home.
    static Result play(const std::filesystem::path& home, const std::string& args) {
        // XDG_DATA_HOME would take precedence over the home directory, so it is removed. Starting
        // in / keeps relative paths from finding the source tree, and the dummy drivers need no
        // display or sound device.
        return shell("cd / && env -u XDG_DATA_HOME HOME=" + home.string() +
                     " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                     (prefix() / "bin" / "brackwell").string() + " " + args);
    }

    static inline support::TempDirectory* tree = nullptr;
    static inline bool installed = false;
    static inline std::string installLog;
    support::TempDirectory home;
};

TEST_F(DesktopInstall, LaysTheGameOutWhereDesktopsLook) {
    ASSERT_TRUE(installed) << installLog;
    for (const char* file :
         {"bin/brackwell", "share/brackwell/atlas/mySpritesheet0.xml", "share/brackwell/settings.json",
          "share/brackwell/fonts/DejaVuSans.ttf", "share/doc/brackwell/copyright",
          "share/doc/brackwell/LICENSE-DejaVu.txt", "share/applications/com.tollerby.brackwell.desktop",
          "share/metainfo/com.tollerby.brackwell.metainfo.xml",
          "share/icons/hicolor/256x256/apps/brackwell.png",
          "share/icons/hicolor/scalable/apps/brackwell.svg"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix() / file)) << file;
    }
    const std::string entry = readText(prefix() / "share/applications/com.tollerby.brackwell.desktop");
    // The line breaks on both sides make this match a whole line: "TryExec=brackwell" or an Exec
    // line with arguments would not pass.
    EXPECT_NE(entry.find("\nExec=brackwell\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=brackwell\n"), std::string::npos) << entry;
    const std::string metainfo = readText(prefix() / "share/metainfo/com.tollerby.brackwell.metainfo.xml");
    // The quotes are part of the search, so a longer version that merely begins with this one does
    // not match.
    EXPECT_NE(metainfo.find(std::string("version=\"") + BRACKWELL_VERSION_TEXT + "\""), std::string::npos);
}

TEST_F(DesktopInstall, InstalledGameRunsOnItsOwnDataAndKeepsThePlayersFilesInTheHome) {
    ASSERT_TRUE(installed) << installLog;
    const auto perUser = home.path() / ".local/share/tollerby/brackwell";
    // A damaged database is reported while the game starts, before the log file is open.
    std::filesystem::create_directories(perUser);
    // 4096 letters are no readable database. The game has to log the damage and still run to exit
    // code 0.
    std::ofstream(perUser / "brackwell") << std::string(4096, 'x');
    const Result run = play(home.path(), "--headless --exit-after 3000");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(perUser / "brackwell")) << "the score database";
    EXPECT_TRUE(std::filesystem::is_regular_file(perUser / "BrackwellTLBInstMob")) << "the installation id";
    const std::string log = readText(perUser / "brackwell.log");
    EXPECT_NE(log.find("[error] database " + (perUser / "brackwell").string() + " is damaged"),
              std::string::npos)
        << log;
    // The data must come from under the prefix, which shows that the installed program does not
    // fall back on the source tree.
    EXPECT_NE(log.find("data in " + (prefix() / "share/brackwell").string()), std::string::npos) << log;
}

TEST_F(DesktopInstall, StartUpFailureOfTheInstalledGameNamesTheInstalledFile) {
    ASSERT_TRUE(installed) << installLog;
    // A damaged installation must not be papered over by the source tree this build came from.
    support::TempDirectory broken;
    // Copied so that the shared installation stays whole for the other tests.
    std::filesystem::copy(prefix(), broken.path() / "usr", std::filesystem::copy_options::recursive);
    std::filesystem::remove(broken.path() / "usr/share/brackwell/images/Splash.png");
    // Not started through play, which runs the shared installation and not the broken copy.
    const Result run = shell("cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                             (broken.path() / "usr/bin/brackwell").string() +
                             " --headless --exit-after 100 --data-dir " + home.path().string());
    EXPECT_EQ(run.code, 1) << run.output;
    // The full path is expected, so a message naming the same picture in another tree would fail
    // here.
    EXPECT_NE(run.output.find("missing asset " +
                              (broken.path() / "usr/share/brackwell/images/Splash.png").string()),
              std::string::npos)
        << run.output;
}

TEST_F(DesktopInstall, VersionAndVerboseFromTheInstalledProgram) {
    ASSERT_TRUE(installed) << installLog;
    const Result version = play(home.path(), "--version");
    EXPECT_EQ(version.code, 0);
    // Compared as a whole: since shell joins both streams, a stray warning would fail this too.
    EXPECT_EQ(version.output, std::string(BRACKWELL_VERSION_TEXT) + "\n");

    // The quiet run is the control: it shows that the debug lines on the terminal come from
    // --verbose.
    const Result quiet = play(home.path(), "--headless --exit-after 200");
    const Result verbose = play(home.path(), "--headless --exit-after 200 --verbose");
    ASSERT_EQ(verbose.code, 0) << verbose.output;
    EXPECT_EQ(quiet.output.find("[debug]"), std::string::npos) << quiet.output;
    EXPECT_NE(verbose.output.find("[debug]"), std::string::npos) << verbose.output;
    const std::string log = readText(home.path() / ".local/share/tollerby/brackwell/brackwell.log");
    EXPECT_NE(log.find("[debug] lifecycle: activated"), std::string::npos) << log;
}

} // namespace

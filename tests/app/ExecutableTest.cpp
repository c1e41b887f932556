/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, output,
 * log, stored files and screenshots. The first fixture gives each test its own directory with a
 * settings file, and common() builds the options that make a run repeatable. Tests rewrite the
 * settings or a script there before they launch. The second fixture plays the same seed twice at a
 * range of screen sizes and compares the results byte for byte.
 */
#include "tests/support/GameBinary.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempDirectory.h"

#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Result = support::BinaryResult;
using support::runGameBinary;

// Replaces what the file held, which lets a test reuse one name for several runs. The directory
// must exist already; a failed write is not reported here.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Gives empty text for a missing file. The loop that waits for a log relies on this, as the log
// may not exist yet.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The colour at a point of a PNG, as 0xRRGGBB.
std::uint32_t colourAt(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) {
        // Has its top byte set, which no 0xRRGGBB colour has, so a picture that cannot be loaded
        // can be told from a white point.
        return 0xFFFFFFFF;
    }
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so the indexes
    // below hold whatever format the PNG had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // Rows are stepped by pitch and not by width * 4, because a surface may pad its rows.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    // Bytes 0x12, 0x34 and 0x56 become 0x123456.
    const std::uint32_t colour = (p[0] << 16) | (p[1] << 8) | p[2];
    SDL_FreeSurface(rgba);
    return colour;
}

class Executable : public ::testing::Test {
protected:
    support::TempDirectory dir;
    // The seed and the start time are fixed so that runs can be compared. The data directory is
    // only named here and not created, which lets tests take its absence as proof that nothing was
    // stored.
    std::string common() const {
        return "--headless --seed 5 --start-time 2026-03-01T10:00:00 --data-dir " +
               (dir.path() / "data").string() + " --settings " + (dir.path() / "settings.json").string();
    }
    void SetUp() override {
        // Both addresses point at this machine, so a test run sends nothing to a real server.
        write(dir.path() / "settings.json",
              R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})");
    }
};

TEST_F(Executable, ScreenshotsShowTheSplashThePreloaderAndTheMenu) {
    const auto shots = dir.path();
    // Each script line is a time and a command. The three shots are placed in the splash, the
    // preloader and the menu, and the quit follows the last of them.
    write(dir.path() / "script.txt", "0 screenshot " + (shots / "a.png").string() + "\n2500 screenshot " +
                                         (shots / "b.png").string() + "\n5000 screenshot " +
                                         (shots / "c.png").string() + "\n5050 quit\n");
    const Result run = runGameBinary(common() + " --script " + (dir.path() / "script.txt").string());
    ASSERT_EQ(run.code, 0) << run.output;
    // The splash is a sunrise sky, the preloader a night sky with its filling gold bar.
    const std::uint32_t splashTop = colourAt(shots / "a.png", 5, 5);
    const std::uint32_t preloaderTop = colourAt(shots / "b.png", 5, 5);
    // The low byte is blue: high in the bright splash sky, low in the night sky of the preloader.
    EXPECT_GT(splashTop & 0xFF, 0xC0u) << std::hex << splashTop;
    EXPECT_LT(preloaderTop & 0xFF, 0x80u) << std::hex << preloaderTop;
    // The shift leaves the red byte, which is full in the gold bar. An unreadable picture would
    // give 0xFFFF here and fail.
    EXPECT_EQ(colourAt(shots / "b.png", 420, 442) >> 16, 0xFFu);
    // The two shots must differ, or the game never got from the preloader to the menu.
    EXPECT_NE(readBytes(shots / "b.png"), readBytes(shots / "c.png"));
}

TEST_F(Executable, TheSameSeedAndScriptGiveTheSameFrames) {
    for (const char* name : {"one", "two"}) {
        // Clears what the first run stored, so that both begin from the same empty state. The
        // scripts differ only in the name of the picture.
        std::filesystem::remove_all(dir.path() / "data");
        write(dir.path() / "script.txt",
              "3100 screenshot " + (dir.path() / (std::string(name) + ".png")).string() + "\n3200 quit\n");
        ASSERT_EQ(runGameBinary(common() + " --script " + (dir.path() / "script.txt").string()).code, 0);
    }
    EXPECT_EQ(readBytes(dir.path() / "one.png"), readBytes(dir.path() / "two.png"));
}

TEST_F(Executable, BadInputStopsBeforeAnythingStarts) {
    // A tap needs two coordinates and this line has one. The message must give the file and the
    // line, "bad.txt:1".
    write(dir.path() / "bad.txt", "0 tap 1\n");
    Result run = runGameBinary(common() + " --script " + (dir.path() / "bad.txt").string());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("bad.txt:1"), std::string::npos) << run.output;
    // The database file must not be there: the script is checked before storage is opened.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "brackwell"));

    write(dir.path() / "settings.json", R"({"URL_WORK": 5})");
    // The --exit-after option bounds the run in case the settings are wrongly accepted; the exit
    // code would then differ from 2.
    run = runGameBinary(common() + " --exit-after 10");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("settings.json: \"URL_WORK\" must be a string"), std::string::npos)
        << run.output;

    // A key the game does not know is an error, so a misspelt setting cannot be passed over in
    // silence.
    write(dir.path() / "settings.json", R"({"colour": "red"})");
    run = runGameBinary(common() + " --exit-after 10");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("unknown key \"colour\""), std::string::npos) << run.output;
}

TEST_F(Executable, AMissingAssetIsNamedAndTheGameDoesNotStart) {
    // The assets directory exists but its atlas is empty, so the failure comes from a missing file
    // and not from a bad option. It ends with code 1, where bad input gives 2.
    std::filesystem::create_directories(dir.path() / "assets" / "atlas");
    const Result run =
        runGameBinary(common() + " --exit-after 10 --assets " + (dir.path() / "assets").string());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("missing asset"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mySpritesheet0.png"), std::string::npos) << run.output;
}

// "nan" passed every range check and the game never quit; each bad value now stops it with code 2, naming
// the option, before anything is stored.
TEST_F(Executable, BadOptionValuesStopWithCodeTwoNamingTheOption) {
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    // Each case breaks one option. 18446744073709551616 is 2^64, one more than an unsigned 64-bit
    // seed can hold; 31 February does not exist; and a leap second, 23:59:60, is refused too.
    const struct {
        std::string args;
        const char* option;
    } cases[] = {
        {"--frame-ms nan --exit-after 50" + data, "--frame-ms"},
        {"--exit-after nan" + data, "--exit-after"},
        {"--exit-after inf" + data, "--exit-after"},
        {"--pixel-ratio nan --exit-after 50" + data, "--pixel-ratio"},
        {"--seed -1 --exit-after 50" + data, "--seed"},
        {"--seed 18446744073709551616 --exit-after 50" + data, "--seed"},
        {"--start-time 2024-02-31T10:00:00 --exit-after 50" + data, "--start-time"},
        {"--start-time 2024-06-30T23:59:60 --exit-after 50" + data, "--start-time"},
        {"--exit-after 50 --data-dir ''", "--data-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Built without common(), whose own --seed, --start-time and --data-dir would stand beside
        // the values under test.
        const Result run = runGameBinary("--headless " + c.args, 20);
        EXPECT_EQ(run.code, 2) << run.output;
        // Searching backwards from position 0 can match only at position 0, so this checks that
        // the output starts with the option's name.
        EXPECT_EQ(run.output.rfind(c.option, 0), 0u) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "nothing may start";
    }
    // The other side of the limit: 2^64 - 1 is the largest seed and must be accepted.
    const Result largest = runGameBinary("--headless --seed 18446744073709551615 --exit-after 50" + data, 20);
    EXPECT_EQ(largest.code, 0) << largest.output;
}

// A script line was echoed whole: megabytes of it into the log, and its control bytes raw to the terminal.
TEST_F(Executable, AnEchoedScriptLineIsCutAndEscaped) {
    // The tap is complete, so the x's are an unexpected extra word. The escape sequence at their
    // end would clear a terminal, and the last byte would ring its bell.
    write(dir.path() / "bad.txt", "10 tap 1 2 " + std::string(50000, 'x') + "\x1b[2J\x07\n");
    const Result run = runGameBinary(common() + " --script " + (dir.path() / "bad.txt").string());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("bad.txt:1: unexpected \"xxxx"), std::string::npos) << run.output;
    // The line alone is over 50000 characters, so staying under 1000 shows that the echo was cut.
    EXPECT_LT(run.output.size(), 1000u);
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);

    // Here the control byte sits in a short command name that needs no cutting, so its escaped
    // form can be seen: the one byte 0x1B is printed as the four characters \x1B.
    write(dir.path() / "bad.txt", "10 fly\x1b[2J 1 2\n");
    const Result escaped = runGameBinary(common() + " --script " + (dir.path() / "bad.txt").string());
    EXPECT_NE(escaped.output.find("unknown command \"fly\\x1B[2J\""), std::string::npos) << escaped.output;
}

// Under umask 000 the data directory came out 0777 and the log and analytics 0666: the game sets its own
// modes instead, private to the player except the log, which is the player's to read and send.
TEST_F(Executable, TheGamesFilesArePrivateWhateverTheUmask) {
    // The child inherits the mask, and with 0 nothing is taken away from the modes the game asks
    // for, so those are what the checks see. The old mask is put back before the first assertion,
    // which may leave the test early.
    const mode_t before = ::umask(0);
    // Neither level exists yet, so the game has to create the parent as well, and both are
    // checked.
    const auto data = dir.path() / "made" / "data";
    const Result run = runGameBinary("--headless --seed 5 --exit-after 3000 --data-dir " + data.string() +
                                     " --settings " + (dir.path() / "settings.json").string());
    ::umask(before);
    ASSERT_EQ(run.code, 0) << run.output;
    const auto mode = [](const std::filesystem::path& path) {
        struct stat info {};
        // The mask drops the file type and keeps the permission bits. A file that cannot be
        // examined gives 0, which equals none of the modes expected below.
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    EXPECT_EQ(mode(dir.path() / "made"), 0700u);
    EXPECT_EQ(mode(data), 0700u);
    EXPECT_EQ(mode(data / "brackwell.log"), 0644u);
    EXPECT_EQ(mode(data / "analytics.jsonl"), 0600u);
    EXPECT_EQ(mode(data / "BrackwellTLBInstMob"), 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        // 0022 holds the write bits of the group and of others: 0644 leaves 0 and passes, while
        // 0666 leaves 0022 and fails. The loop also reaches files not named above.
        EXPECT_EQ(mode(entry.path()) & 0022u, 0u) << entry.path() << " is writable by others";
    }
}

// Only warnings reached the log file before a crash; every line from info up is there now.
TEST_F(Executable, AKilledGameLeavesItsLogBehind) {
    const std::string binary = std::string(BRACKWELL_BINARY_DIR) + "/app/brackwell";
    const auto data = dir.path() / "data";
    const auto settings = dir.path() / "settings.json";
    // Forked here because the test needs the process id to kill the game in mid-run.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stderr);
        execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "5", "--data-dir", data.c_str(),
              "--settings", settings.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child at once, without running the test
        // program's own exit handlers or flushing its buffers a second time.
        _exit(127);
    }
    const auto log = data / "brackwell.log";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    // Waits until start-up has been logged, for at most 4 seconds. If the time runs out the test
    // goes on, and the checks at the end decide.
    while (readBytes(log).find("storage in") == std::string::npos &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL cannot be caught, so the game gets no chance to flush anything: what the log holds
    // now was written before.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Shows that the game was still running when it was killed. A failed start would have exited
    // with 127 and fails here.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(readBytes(log).find("[info] brackwell " BRACKWELL_VERSION_TEXT ": data in"), std::string::npos)
        << readBytes(log);
}

// The quit waited only for the "Yes" report; now every post in flight gets the request time-out to end,
// and the log says how many were lost.
TEST_F(Executable, PostsInFlightAtQuitAreGivenTheTimeOutToEnd) {
    support::RecordingServer server;
    // Starts the game with the given request time-out and measures the whole run. Work and test
    // reports both go to the recording server, and the early exit comes while the first post is
    // still unanswered.
    const auto launch = [&](long timeoutMs) {
        const std::string url = server.url("/brackwell/android/saveReport.php");
        write(dir.path() / "settings.json", "{\"URL_REPORT_WORK\": \"" + url + "\", \"URL_REPORT_TEST\": \"" +
                                                url + "\", \"httpTimeoutMs\": " + std::to_string(timeoutMs) +
                                                "}");
        const auto start = std::chrono::steady_clock::now();
        Result run = runGameBinary(common() + " --exit-after 10", 30);
        const auto took = std::chrono::steady_clock::now() - start;
        return std::make_pair(run, took);
    };

    // The reply takes 1500 ms and the time-out is 6000 ms, so the game has to stay for the answer.
    server.setMode(support::RecordingServer::Mode::Late);
    server.setDelay(std::chrono::milliseconds(1500));
    const auto [answered, answeredTook] = launch(6000);
    EXPECT_EQ(answered.code, 0) << answered.output;
    // Slightly below the 1500 ms delay, to leave some room in the timing.
    EXPECT_GE(answeredTook, std::chrono::milliseconds(1400)) << "the game left before the reply came";
    EXPECT_NE(answered.output.find("1 posts in flight at quit, all answered; none dropped"),
              std::string::npos)
        << answered.output;
    // One post and no more: waiting at the quit must not send it again.
    EXPECT_EQ(server.postCount(), 1u);

    // With no reply at all, the wait has to end at the 700 ms time-out and the post is counted as
    // dropped. The limit of 10 seconds is wide, to allow for starting and closing the game.
    server.setMode(support::RecordingServer::Mode::Never);
    const auto [dropped, droppedTook] = launch(700);
    EXPECT_EQ(dropped.code, 0) << dropped.output;
    EXPECT_LT(droppedTook, std::chrono::seconds(10));
    EXPECT_NE(dropped.output.find("1 of 1 posts in flight at quit got no reply within 700 ms; dropped"),
              std::string::npos)
        << dropped.output;
}

TEST_F(Executable, VersionIsTheOneTheGameReports) {
    const Result run = runGameBinary("--version");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find(BRACKWELL_VERSION_TEXT), std::string::npos);
}

} // namespace

namespace {

// The parameter is a screen size, with an optional pixel ratio after an "@".
class SeededReplay : public ::testing::TestWithParam<const char*> {
protected:
    support::TempDirectory dir;
};

// At every screen size, the same seed gives the same play: the autopilot's two runs end with the same
// figures, and a frame in the middle of play is the same to the byte.
TEST_P(SeededReplay, TheSameSeedPlaysTheSameAtEverySize) {
    std::ofstream(dir.path() / "settings.json")
        << R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})";
    std::string size = GetParam();
    std::string ratio;
    // "1280x720@2" becomes the size 1280x720 and the option --pixel-ratio 2. The ratio is read
    // before the size is cut; without an "@" it stays empty and adds nothing to the command.
    if (const auto at = size.find('@'); at != std::string::npos) {
        ratio = " --pixel-ratio " + size.substr(at + 1);
        size = size.substr(0, at);
    }
    for (const char* name : {"one", "two"}) {
        // The second run must not find scores or settings stored by the first.
        std::filesystem::remove_all(dir.path() / "data");
        // The script has no quit line, so the end is left to the autopilot and its two runs.
        std::ofstream(dir.path() / "script.txt")
            << "9000 screenshot " << (dir.path() / (std::string(name) + ".png")).string() << "\n";
        const support::BinaryResult run = support::runGameBinary(
            "--headless --seed 9 --start-time 2026-03-01T10:00:00 --size " + size + ratio + " --data-dir " +
            (dir.path() / "data").string() + " --settings " + (dir.path() / "settings.json").string() +
            " --autopilot --runs 2 --summary " + (dir.path() / (std::string(name) + ".json")).string() +
            " --script " + (dir.path() / "script.txt").string());
        ASSERT_EQ(run.code, 0) << run.output;
    }
    EXPECT_EQ(readBytes(dir.path() / "one.json"), readBytes(dir.path() / "two.json"));
    // Two missing pictures would both read as empty and compare equal, so one is checked for
    // content first.
    EXPECT_FALSE(readBytes(dir.path() / "one.png").empty());
    EXPECT_EQ(readBytes(dir.path() / "one.png"), readBytes(dir.path() / "two.png"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeededReplay,
                         ::testing::Values("800x480", "854x480", "960x540", "1024x768", "1280x720",
                                           "1280x800", "1920x1080", "2340x1080", "2560x1440", "1280x720@2"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "1280x720@2" becomes "1280x720_2".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '@', '_');
                             return name;
                         });

} // namespace

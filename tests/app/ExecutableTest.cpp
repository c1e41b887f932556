#include "tests/support/TempDirectory.h"

#include <SDL_image.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

const std::string BINARY = std::string(BRACKWELL_BINARY_DIR) + "/app/brackwell";

struct Result {
    int code = -1;
    std::string output;
};

// Runs the real executable headless, with nothing listening for its posts.
Result runGame(const std::string& args) {
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + BINARY + " " + args + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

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
        return 0xFFFFFFFF;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const std::uint32_t colour = (p[0] << 16) | (p[1] << 8) | p[2];
    SDL_FreeSurface(rgba);
    return colour;
}

class Executable : public ::testing::Test {
protected:
    support::TempDirectory dir;
    std::string common() const {
        return "--headless --seed 5 --start-time 2026-03-01T10:00:00 --data-dir " +
               (dir.path() / "data").string() + " --settings " + (dir.path() / "settings.json").string();
    }
    void SetUp() override {
        write(dir.path() / "settings.json",
              R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})");
    }
};

TEST_F(Executable, ScreenshotsShowTheSplashThePreloaderAndTheMenu) {
    const auto shots = dir.path();
    write(dir.path() / "script.txt", "0 screenshot " + (shots / "a.png").string() + "\n2500 screenshot " +
                                         (shots / "b.png").string() + "\n5000 screenshot " +
                                         (shots / "c.png").string() + "\n5050 quit\n");
    const Result run = runGame(common() + " --script " + (dir.path() / "script.txt").string());
    ASSERT_EQ(run.code, 0) << run.output;
    // The splash is a sunrise sky, the preloader a night sky with its filling gold bar.
    const std::uint32_t splashTop = colourAt(shots / "a.png", 5, 5);
    const std::uint32_t preloaderTop = colourAt(shots / "b.png", 5, 5);
    EXPECT_GT(splashTop & 0xFF, 0xC0u) << std::hex << splashTop;
    EXPECT_LT(preloaderTop & 0xFF, 0x80u) << std::hex << preloaderTop;
    EXPECT_EQ(colourAt(shots / "b.png", 420, 442) >> 16, 0xFFu);
    EXPECT_NE(readBytes(shots / "b.png"), readBytes(shots / "c.png"));
}

TEST_F(Executable, TheSameSeedAndScriptGiveTheSameFrames) {
    for (const char* name : {"one", "two"}) {
        std::filesystem::remove_all(dir.path() / "data");
        write(dir.path() / "script.txt",
              "3100 screenshot " + (dir.path() / (std::string(name) + ".png")).string() + "\n3200 quit\n");
        ASSERT_EQ(runGame(common() + " --script " + (dir.path() / "script.txt").string()).code, 0);
    }
    EXPECT_EQ(readBytes(dir.path() / "one.png"), readBytes(dir.path() / "two.png"));
}

TEST_F(Executable, BadInputStopsBeforeAnythingStarts) {
    write(dir.path() / "bad.txt", "0 tap 1\n");
    Result run = runGame(common() + " --script " + (dir.path() / "bad.txt").string());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("bad.txt:1"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "brackwell"));

    write(dir.path() / "settings.json", R"({"URL_WORK": 5})");
    run = runGame(common() + " --exit-after 10");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("settings.json: \"URL_WORK\" must be a string"), std::string::npos)
        << run.output;

    write(dir.path() / "settings.json", R"({"colour": "red"})");
    run = runGame(common() + " --exit-after 10");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("unknown key \"colour\""), std::string::npos) << run.output;
}

TEST_F(Executable, AMissingAssetIsNamedAndTheGameDoesNotStart) {
    std::filesystem::create_directories(dir.path() / "assets" / "atlas");
    const Result run = runGame(common() + " --exit-after 10 --assets " + (dir.path() / "assets").string());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("missing asset"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mySpritesheet0.png"), std::string::npos) << run.output;
}

TEST_F(Executable, VersionIsTheOneTheGameReports) {
    const Result run = runGame("--version");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find(BRACKWELL_VERSION_TEXT), std::string::npos);
}

} // namespace

#include "tests/support/GameBinary.h"
#include "tests/support/TempDirectory.h"

#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Result = support::BinaryResult;
using support::runGameBinary;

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
    const Result run = runGameBinary(common() + " --script " + (dir.path() / "script.txt").string());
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
        ASSERT_EQ(runGameBinary(common() + " --script " + (dir.path() / "script.txt").string()).code, 0);
    }
    EXPECT_EQ(readBytes(dir.path() / "one.png"), readBytes(dir.path() / "two.png"));
}

TEST_F(Executable, BadInputStopsBeforeAnythingStarts) {
    write(dir.path() / "bad.txt", "0 tap 1\n");
    Result run = runGameBinary(common() + " --script " + (dir.path() / "bad.txt").string());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("bad.txt:1"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "brackwell"));

    write(dir.path() / "settings.json", R"({"URL_WORK": 5})");
    run = runGameBinary(common() + " --exit-after 10");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("settings.json: \"URL_WORK\" must be a string"), std::string::npos)
        << run.output;

    write(dir.path() / "settings.json", R"({"colour": "red"})");
    run = runGameBinary(common() + " --exit-after 10");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("unknown key \"colour\""), std::string::npos) << run.output;
}

TEST_F(Executable, AMissingAssetIsNamedAndTheGameDoesNotStart) {
    std::filesystem::create_directories(dir.path() / "assets" / "atlas");
    const Result run =
        runGameBinary(common() + " --exit-after 10 --assets " + (dir.path() / "assets").string());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("missing asset"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mySpritesheet0.png"), std::string::npos) << run.output;
}

TEST_F(Executable, VersionIsTheOneTheGameReports) {
    const Result run = runGameBinary("--version");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find(BRACKWELL_VERSION_TEXT), std::string::npos);
}

} // namespace

namespace {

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
    if (const auto at = size.find('@'); at != std::string::npos) {
        ratio = " --pixel-ratio " + size.substr(at + 1);
        size = size.substr(0, at);
    }
    for (const char* name : {"one", "two"}) {
        std::filesystem::remove_all(dir.path() / "data");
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
    EXPECT_FALSE(readBytes(dir.path() / "one.png").empty());
    EXPECT_EQ(readBytes(dir.path() / "one.png"), readBytes(dir.path() / "two.png"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeededReplay,
                         ::testing::Values("800x480", "854x480", "960x540", "1024x768", "1280x720",
                                           "1280x800", "1920x1080", "2340x1080", "2560x1440", "1280x720@2"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '@', '_');
                             return name;
                         });

} // namespace

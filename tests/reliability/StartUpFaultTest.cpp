#include "tests/support/GameBinary.h"
#include "tests/support/TempDirectory.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using Result = support::BinaryResult;
using support::runGameBinary;

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// One PNG chunk with its CRC.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : body) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1U) != 0 ? 0xEDB88320U ^ (crc >> 1) : crc >> 1;
        }
    }
    return bigEndian(static_cast<std::uint32_t>(data.size())) + body + bigEndian(crc ^ 0xFFFFFFFFU);
}

// A well-formed PNG of a few hundred bytes whose header asks for width x height RGBA pixels.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", std::string(300, '\0')) + chunk("IEND", "");
}

// The real executable on a copy of the shipped data files, so that a test can break one of them.
class StartUpFault : public ::testing::Test {
protected:
    support::TempDirectory dir;
    std::filesystem::path assets() const { return dir.path() / "assets"; }
    std::filesystem::path settings() const { return dir.path() / "settings.json"; }
    void SetUp() override {
        std::filesystem::copy(BRACKWELL_SOURCE_DATA_DIR, assets(), std::filesystem::copy_options::recursive);
        write(settings(),
              R"({"URL_WORK": "http://127.0.0.1:9/s", "URL_REPORT_WORK": "http://127.0.0.1:9/r"})");
    }
    Result launch(const std::string& extra = {}) const {
        return runGameBinary("--headless --seed 3 --exit-after 5000 --data-dir " +
                             (dir.path() / "data").string() + " --assets " + assets().string() +
                             " --settings " + settings().string() + " " + extra);
    }
};

// Broken settings stop the game before it starts, with exit code 2 and a message naming the file and, where
// there is one, the key. (A wrong type and an unknown key are in ExecutableTest.)
TEST_F(StartUpFault, BrokenSettingsStopWithCodeTwoNamingFileAndKey) {
    struct Case {
        const char* content;
        const char* message;
    };
    const Case cases[] = {
        {"{\"URL_WORK\": ", "settings.json: not valid JSON"},
        {"{\"httpTimeoutMs\": 1e999}", "settings.json: not valid JSON"},
        {"[1, 2]", "settings.json: must hold a JSON object"},
        {"{\"httpTimeoutMs\": 0}", "settings.json: \"httpTimeoutMs\" must be a whole number"},
        {"{\"httpTimeoutMs\": 2.5}", "settings.json: \"httpTimeoutMs\" must be a whole number"},
        {"{\"adsSupported\": \"yes\"}", "settings.json: \"adsSupported\" must be true or false"},
        {"{\"analyticsKey\": null}", "settings.json: \"analyticsKey\" must be a string"},
        {"\xFF\xFE{}", "settings.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        write(settings(), c.content);
        const Result run = launch();
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "brackwell")) << "nothing may start";
    }

    // The parser's own message quoted the text around the fault: an unterminated key went to the log whole.
    write(settings(),
          "{\"URL_WORK\": \"http://127.0.0.1:9/s\",\n  \"analyticsKey\": \"QX7SECRET0KEY0990017\n}");
    Result secret = launch();
    EXPECT_EQ(secret.code, 2) << secret.output;
    EXPECT_NE(secret.output.find("settings.json: not valid JSON at line 2, column 40 (in \"analyticsKey\")"),
              std::string::npos)
        << secret.output;
    EXPECT_EQ(secret.output.find("SECRET"), std::string::npos) << secret.output;

    std::filesystem::remove(settings());
    std::filesystem::create_directory(settings());
    Result run = launch();
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("settings.json"), std::string::npos) << run.output;

    std::filesystem::remove(settings());
    run = launch();
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("File does not exist: " + settings().string()), std::string::npos)
        << run.output;
}

// A shipped file that is missing or does not read as what it is stops the game with exit code 1 naming it;
// a half-built screen (which once ended in a null pointer) is never reached.
TEST_F(StartUpFault, AMissingOrBrokenAssetStopsWithCodeOneNamingIt) {
    struct Case {
        const char* file;
        bool remove;
        const char* message;
        std::string content = "garbage, and not what the name says\n";
    };
    // A region the atlas refuses once left the game-over panel a null texture to draw.
    const char* farRegion =
        R"(<TextureAtlas imagePath="mySpritesheet0.png"><SubTexture name="gameOver_panel" x="0" y="0" )"
        R"(width="99999" height="10"/></TextureAtlas>)";
    const Case cases[] = {
        {"images/BgPreloader.png", false, "broken asset"},
        {"images/BgLayer3.png", true, "missing asset"},
        {"atlas/mySpritesheet1.xml", false, "broken asset"},
        {"atlas/mySpritesheet0.xml", false, "broken asset", farRegion},
        {"atlas/mySpritesheet0.png", false, "broken asset"},
        {"particles/ParticleCoffee.pex", true, "missing asset"},
        {"particles/ParticleMushroom.pex", false, "broken asset"},
        // 1.6 GB of pixels asked for by a few hundred bytes.
        {"images/BgLayer0.png", false, "broken asset", pngDeclaring(20000, 20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = assets() / c.file;
        const auto keep = dir.path() / "kept";
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
        if (c.remove) {
            std::filesystem::remove(file);
        } else {
            write(file, c.content);
        }
        const Result run = launch();
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find(std::string(c.message) + " " + file.string()), std::string::npos)
            << run.output;
        std::filesystem::copy_file(keep, file, std::filesystem::copy_options::overwrite_existing);
    }
    const Result whole = launch();
    EXPECT_EQ(whole.code, 0) << whole.output;
}

// Sounds are not needed to play: a missing one is logged and the game plays on without it.
TEST_F(StartUpFault, AMissingSoundIsLoggedAndTheGamePlaysOn) {
    std::filesystem::remove(assets() / "sounds" / "sndHit.ogg");
    const Result run = launch();
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("sndHit"), std::string::npos) << run.output;
}

} // namespace

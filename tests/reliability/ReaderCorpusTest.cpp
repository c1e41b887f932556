/*
 * Feeds malformed, oversized and over-nested input to the readers of atlases, particle
 * descriptions, settings and other stored data. One parameterised test replays the corpus
 * directories from disk, and the ReaderFaults tests build their input in code. A refusal takes
 * different shapes: TextureAtlas::check returns a message, the atlas and particle loaders throw
 * std::runtime_error, and Settings throws SettingsError, while out-of-range particle numbers are
 * clamped instead. Tests that need textures create a hidden window with a software renderer, and
 * must let the engine objects go before the SDL handles beneath them.
 */
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "fuzz/Readers.h"
#include "platform/Settings.h"
#include "platform/Storage.h"
#include "tests/support/TempDirectory.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using Reader = int (*)(const std::uint8_t*, std::size_t);

struct Target {
    // Serves both as the directory name under the corpus root and as the test's name, so it may
    // hold only letters, digits and underscores, as GoogleTest requires.
    const char* corpus;
    Reader reader;
};

// Every input the fuzzers keep (seeds and the ones that once crashed) goes through the same reader code in
// the ordinary builds, so that the asan preset catches a regression without clang.
class ReaderCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(ReaderCorpus, EveryKeptInputIsReadWithoutFault) {
    const std::filesystem::path dir = std::filesystem::path(BRACKWELL_FUZZ_CORPUS) / GetParam().corpus;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = platform::readFile(entry.path()).value();
        // An empty file is passed on too, as a valid pointer with size 0. The 0 only shows that
        // the reader came back; a bad memory access shows up as a crash or a sanitizer report.
        EXPECT_EQ(GetParam().reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++inputs;
    }
    // Without this, an empty corpus directory would pass with nothing read.
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCorpus,
                         ::testing::Values(Target{"atlas", fuzz::atlas}, Target{"pex", fuzz::pex},
                                           Target{"legacy_store", fuzz::legacyStore},
                                           Target{"settings", fuzz::settings}, Target{"script", fuzz::script},
                                           Target{"png_header", fuzz::pngHeader}),
                         [](const auto& info) { return std::string(info.param.corpus); });

// A region outside its image reached the renderer's pixel rectangle as an int out of range.
TEST(ReaderFaults, AnAtlasRegionOutsideItsImageIsRefusedByName) {
    // SDL picks its video driver during initialisation, so this has to come first; the dummy
    // driver needs no display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("atlas", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    {
        // The inner scope ends this wrapper and the textures made through it before
        // SDL_DestroyRenderer runs on the handle they use.
        engine::Renderer renderer(sdl);
        // Regions are judged against the 32 x 32 texture below: x 30 plus width 4 ends at 34, two
        // pixels outside. NaN compares false with every bound, so a plain "greater than" test
        // would let it through.
        const char* cases[] = {
            R"(<TextureAtlas><SubTexture name="far" x="0" y="0" width="177777777770" height="4"/></TextureAtlas>)",
            R"(<TextureAtlas><SubTexture name="far" x="30" y="0" width="4" height="4"/></TextureAtlas>)",
            R"(<TextureAtlas><SubTexture name="far" x="-1" y="0" width="4" height="4"/></TextureAtlas>)",
            R"(<TextureAtlas><SubTexture name="far" x="nan" y="0" width="4" height="4"/></TextureAtlas>)",
            R"(<TextureAtlas><SubTexture name="far" x="0" y="0" width="4" height="4" frameX="inf" frameY="0"
                 frameWidth="4" frameHeight="4"/></TextureAtlas>)",
        };
        for (const char* xml : cases) {
            SCOPED_TRACE(xml);
            try {
                engine::TextureAtlas atlas(engine::Texture::empty(renderer, 32, 32), xml);
                // Reached only if the constructor did not throw; the failure is recorded and the
                // remaining cases still run.
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("\"far\""), std::string::npos) << e.what();
            }
        }
        // The exact fit, 0 + 32 = 32, must be accepted, which pins the bound as inclusive.
        engine::TextureAtlas whole(
            engine::Texture::empty(renderer, 32, 32),
            R"(<TextureAtlas><SubTexture name="all" x="0" y="0" width="32" height="32"/></TextureAtlas>)");
        EXPECT_NE(whole.getTexture("all"), nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Readers walked whatever nesting a file held: the atlas loader printed a 200,000-deep document back out
// (tens of gigabytes of indentation) and deep records reached recursive code. Every reader now refuses a
// document nested past its bound, quickly and by name.
TEST(ReaderFaults, DocumentsNestedFarTooDeepAreRefused) {
    constexpr int DEPTH = 200000;
    std::string xml;
    std::string json;
    for (int i = 0; i < DEPTH; ++i) {
        xml += "<n>";
        json += "{\"k\":";
    }
    // Closing every element keeps the XML balanced, so its refusal comes from depth and not from a
    // missing end tag.
    for (int i = 0; i < DEPTH; ++i) {
        xml += "</n>";
        json += "}";
    }
    const std::string atlasXml = "<TextureAtlas>" + xml + "</TextureAtlas>";
    const std::string pexXml = "<particleEmitterConfig>" + xml + "</particleEmitterConfig>";

    EXPECT_NE(engine::TextureAtlas::check(atlasXml, 32, 32).find("nested deeper"), std::string::npos);
    try {
        (void)engine::ParticleSystem::parseConfig(pexXml);
        ADD_FAILURE() << "a deep particle description was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
    }
    platform::Settings settings;
    try {
        settings.mergeJson(json, "deep.json");
        ADD_FAILURE() << "deep settings were read";
    } catch (const platform::SettingsError& e) {
        // rfind with position 0 matches only at the start, so the message must open with the
        // source name given to mergeJson.
        EXPECT_EQ(std::string(e.what()).rfind("deep.json: nested deeper", 0), 0u) << e.what();
    }

    // The loader from files reads the text as it is; the same atlas a few levels deep still loads.
    support::TempDirectory temp;
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("atlas", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    {
        engine::Renderer renderer(sdl);
        const std::string png = std::string(BRACKWELL_SOURCE_DATA_DIR) + "/images/luce.png";
        const auto deep = temp.path() / "deep.xml";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // fromFiles opens it.
        std::ofstream(deep) << atlasXml;
        EXPECT_THROW((void)engine::TextureAtlas::fromFiles(renderer, png, deep.string()), std::runtime_error);
        const auto shallow = temp.path() / "shallow.xml";
        // Unknown elements nested a little are tolerated, and region "a" after them is still
        // found. Loading the same PNG here also shows that the image is not what made the deep
        // case throw.
        std::ofstream(shallow)
            << R"(<TextureAtlas><x><y/></x><SubTexture name="a" x="0" y="0" width="1" height="1"/></TextureAtlas>)";
        EXPECT_NE(engine::TextureAtlas::fromFiles(renderer, png, shallow.string())->getTexture("a"), nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A number beyond any type escaped as nlohmann's out_of_range, past the handler that gives exit code 2.
TEST(ReaderFaults, ASettingsNumberTooLargeForAnyTypeIsASettingsError) {
    // A double ends near 1.8e308, so both numbers overflow it. The second follows a valid key and
    // stands where a boolean belongs.
    for (const char* text : {R"({"httpTimeoutMs": 1e999})", R"({"URL_WORK": "x", "adsSupported": -1e400})"}) {
        platform::Settings settings;
        try {
            settings.mergeJson(text, "custom.json");
            ADD_FAILURE() << text;
        } catch (const platform::SettingsError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("custom.json: ", 0), 0u) << e.what();
        }
    }
}

// Whole-number fields were cast from any double: 15e9 particles overflowed int (and asked for gigabytes).
TEST(ReaderFaults, ParticleCountsAndCodesOutOfRangeAreHeldAtTheirBounds) {
    using engine::ParticleSystem;
    const auto config = [](const std::string& fields) {
        return ParticleSystem::parseConfig("<particleEmitterConfig>" + fields + "</particleEmitterConfig>");
    };
    // Counts are clamped to 1..MAX_PARTICLES: 15e9 drops to the maximum, -3 rises to 1 and 140 is
    // unchanged. NaN has no nearest bound and gives 100.
    EXPECT_EQ(config(R"(<maxParticles value="15e9"/>)").maxParticles, ParticleSystem::MAX_PARTICLES);
    EXPECT_EQ(config(R"(<maxParticles value="-3"/>)").maxParticles, 1);
    EXPECT_EQ(config(R"(<maxParticles value="nan"/>)").maxParticles, 100);
    EXPECT_EQ(config(R"(<maxParticles value="140"/>)").maxParticles, 140);
    EXPECT_EQ(config(R"(<emitterType value="1e300"/>)").emitterType, 1000000);
    EXPECT_EQ(config(R"(<blendFuncSource value="-1e300"/><blendFuncDestination value="1"/>)").blendMode,
              engine::BlendMode::NORMAL);
    // A Config filled in by hand skips parseConfig, so the constructor has to apply the limit
    // itself. 2,000,000,000 still fits an int, so this tests the limit and not overflow.
    ParticleSystem::Config huge;
    huge.maxParticles = 2000000000;
    EXPECT_EQ(ParticleSystem(huge, nullptr).capacity(), ParticleSystem::MAX_PARTICLES);
}

} // namespace

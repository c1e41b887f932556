#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "fuzz/Readers.h"
#include "platform/Settings.h"
#include "platform/Storage.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using Reader = int (*)(const std::uint8_t*, std::size_t);

struct Target {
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
        EXPECT_EQ(GetParam().reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCorpus,
                         ::testing::Values(Target{"atlas", fuzz::atlas}, Target{"pex", fuzz::pex},
                                           Target{"legacy_store", fuzz::legacyStore},
                                           Target{"settings", fuzz::settings},
                                           Target{"script", fuzz::script}),
                         [](const auto& info) { return std::string(info.param.corpus); });

} // namespace

/*
 * Checks the identifier made from a source text against known SHA-1 digests and against the
 * sha1sum tool, then checks that created identifiers have the right form and differ when their
 * inputs repeat.
 */
#include "game/guid/GUID.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/ServicesGuard.h"
#include "tests/support/TempDirectory.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace {

TEST(GUID, IsTheUpperCaseGroupedSha1OfTheSource) {
    const struct {
        std::string source;
        const char* sha1;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // One character, one byte: U+00E9 is digested as the single byte 0xE9, not as its UTF-8 pair.
        {"\xC3\xA9", "1599e9fa41ec68c80230491902786bee889f5bcb"},
    };
    for (const auto& c : cases) {
        // Only the first 32 of the 40 hex digits are used; the last eight are dropped.
        std::string expected(c.sha1, 32);
        for (auto& ch : expected) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        // The positions count the hyphens already inserted, so they must be taken in ascending
        // order. For "abc" the result is A9993E36-4706-816A-BA3E-25717850C26C.
        for (const int at : {8, 13, 18, 23}) {
            expected.insert(static_cast<std::size_t>(at), "-");
        }
        EXPECT_EQ(game::GUID::fromSource(c.source), expected) << c.sha1;
    }
}

TEST(GUID, AgreesWithSha1sum) {
    support::TempDirectory temp;
    const std::string source = "1700000000000Linux x86_64, 960x540, touch: no1.2345678901234567e+3070";
    const auto file = temp.path() / "source.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // sha1sum reads it.
    std::ofstream(file, std::ios::binary) << source;
    FILE* pipe = ::popen(("sha1sum " + file.string()).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // One byte more than is read, so the zeroed last one ends the string.
    char digest[41] = {};
    ASSERT_EQ(std::fread(digest, 1, 40, pipe), 40u);
    ::pclose(pipe);
    std::string fromTool = std::string(digest, 8) + "-" + std::string(digest + 8, 4) + "-" +
                           std::string(digest + 12, 4) + "-" + std::string(digest + 16, 4) + "-" +
                           std::string(digest + 20, 12);
    for (auto& ch : fromTool) {
        // toupper is undefined for negative values other than EOF, hence the cast through unsigned
        // char.
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    EXPECT_EQ(game::GUID::fromSource(source), fromTool);
}

TEST(GUID, IdsDifferEvenWhenClockAndRandomRepeat) {
    platform::SimulatedClock clock(1700000000000);
    platform::SeededRandom random(7);
    support::RecordingApplication application;
    support::ServicesGuard guard;
    auto& services = platform::services();
    services.clock = &clock;
    services.random = &random;
    services.application = &application;

    std::uint64_t counter = 0;
    const std::string first = game::GUID::create(services, counter);
    // Reseeding repeats the random sequence and the simulated clock is not advanced, so the
    // counter passed to both calls is what is left to tell the two identifiers apart.
    random.reseed(7);
    const std::string second = game::GUID::create(services, counter);

    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_TRUE(std::regex_match(second, form)) << second;
    EXPECT_NE(first, second);
}

} // namespace

/*
 * Checks the rules for incoming posts directly, without a server: which event texts are kept,
 * which number texts are valid, and how the script name marks a score as a test. The event check
 * scans the game's .cpp files for report calls and passes each literal it finds to isGameEvent.
 * The number and script checks use fixed inputs.
 */
#include "server/posts/PostCheck.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

// Every event text the game's screens send is one the service keeps: read from the game's own sources, so
// that a new report cannot be refused unnoticed.
TEST(PostCheck, KeepsEveryEventTheGameSends) {
    // Captures a string literal passed as the second argument after context or context_. Calls
    // that build their text at run time do not match. The pattern itself contains a closing
    // parenthesis followed by a quote, so the raw string needs its own delimiter.
    const std::regex sent(R"re(sendReport\(context_?, "([^"]+)"\))re");
    int found = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(BRACKWELL_SOURCE_DIR) + "/game")) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // The regex iterators point into this string, so it needs a name and must outlive the
        // loop.
        const std::string source = text.str();
        for (auto match = std::sregex_iterator(source.begin(), source.end(), sent);
             match != std::sregex_iterator(); ++match) {
            EXPECT_TRUE(server::isGameEvent((*match)[1].str()))
                << (*match)[1].str() << " in " << entry.path();
            ++found;
        }
    }
    // Guards against an empty pass: if the folder or the form of the calls changed, the loop would
    // find nothing and check nothing.
    EXPECT_GT(found, 10);
    for (const char* event : {"START SESSION", "ActivateLive2PlusBtnClick da InGame",
                              "StoreUnLockBtnClick characterNumber = 3da Welcome",
                              "User StoreSelectBtnClick characterNumber = 0 da welcome"}) {
        EXPECT_TRUE(server::isGameEvent(event)) << event;
    }
    // Differs from the kept text above in the number and in the space before "da".
    EXPECT_FALSE(server::isGameEvent("StoreUnLockBtnClick characterNumber = 2 da Welcome"));
}

TEST(PostCheck, NumbersAsTheGameWritesThem) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // An empty value means the text is refused. 2147483647 is the largest 32-bit value, and one
    // more must be refused, not wrapped. A single zero is valid but leading zeros are not, and the
    // last case is a full-width digit outside ASCII.
    for (const Case& c : {Case{"0", 0}, Case{"7", 7}, Case{"2147483647", 2147483647}, Case{"2147483648", {}},
                          Case{"9999999999", {}}, Case{"00", {}}, Case{"01", {}}, Case{"-1", {}},
                          Case{"", {}}, Case{"1.0", {}}, Case{"１", {}}}) {
        EXPECT_EQ(server::gameNumber(c.text), c.value) << c.text;
    }
}

// Both scripts get the same fields, so the script name alone can account for the different test
// flag.
TEST(PostCheck, TheTestScriptsAreKeptApart) {
    const platform::FormFields fields = {{"idApp", "0123ABCD-4567-89EF-0123-456789ABCDEF"},
                                         {"score", "5"},
                                         {"max_score", "5"},
                                         {"total_score", "5"},
                                         {"credit", "5000"},
                                         {"total_credit", "5005"}};
    const auto work = server::checkPost("saveScore.php", fields, 1);
    const auto test = server::checkPost("saveScoreTest.php", fields, 1);
    // std::get throws on the wrong alternative, so the type is asserted first.
    ASSERT_TRUE(std::holds_alternative<server::ScorePost>(work));
    ASSERT_TRUE(std::holds_alternative<server::ScorePost>(test));
    EXPECT_FALSE(std::get<server::ScorePost>(work).test);
    EXPECT_TRUE(std::get<server::ScorePost>(test).test);
    EXPECT_EQ(std::get<server::ScorePost>(work).credit, 5000);
}

} // namespace

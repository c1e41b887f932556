/*
 * Checks the two text inputs of the app: timed scripts, which parse into commands ordered by time
 * or throw an error, and command-line options, which either fill an options object or give an exit
 * code. The failure cases are tables, so a new one needs only another row.
 */
#include "app/Script.h"
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

using app::ScriptCommand;

// The input is out of order on purpose. The two commands at 100 and the three at 400 must keep
// their written order, so press comes before key at indices 0 and 1, and down, move and up take 4
// to 6.
TEST(Script, ReadsEveryCommandAndSortsByTime) {
    const auto commands = app::parseScript("# a comment\n"
                                           "500 tap 10 20\n"
                                           "100 press welcome_playButton   \n"
                                           "100 key back  # trailing comment\n"
                                           "\n"
                                           "200 tilt 0.1 -0.2 0.98\n"
                                           "300 screenshot /tmp/x y.png\n"
                                           "400 down 1 2\n400 move 3 4\n400 up 5 6\n"
                                           "600 deactivate\n700 activate\n800 quit\n",
                                           "s.txt");
    ASSERT_EQ(commands.size(), 11u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Press);
    // The spaces after the name in the script are dropped, while the space inside the screenshot
    // path below is kept.
    EXPECT_EQ(commands[0].text, "welcome_playButton");
    EXPECT_EQ(commands[1].kind, ScriptCommand::Kind::KeyBack);
    EXPECT_EQ(commands[2].kind, ScriptCommand::Kind::Tilt);
    EXPECT_DOUBLE_EQ(commands[2].y, -0.2);
    EXPECT_EQ(commands[3].text, "/tmp/x y.png");
    EXPECT_EQ(commands[4].kind, ScriptCommand::Kind::Down);
    EXPECT_EQ(commands[6].kind, ScriptCommand::Kind::Up);
    EXPECT_EQ(commands[7].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(commands[7].line, 2);
    EXPECT_EQ(commands[10].kind, ScriptCommand::Kind::Quit);
}

TEST(Script, BadLinesNameTheLineAndTheFault) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"tap 1 2", "s.txt:1: expected a time"},
        {"10 fly 1 2", "unknown command \"fly\""},
        {"10 tap 1", "expected X and Y"},
        {"10 tap 1 2 3", "unexpected \"3\""},
        {"10 key home", "the keys are \"back\" and \"pause\""},
        {"10 tilt 1 2", "expected AX AY AZ"},
        {"\n\n-5 quit", "s.txt:3:"},
        {"10 press", "expected a texture name"},
        {"10 tap nan 2", "expected X and Y"},
    };
    for (const auto& c : cases) {
        try {
            (void)app::parseScript(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const app::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Options, StartTimeAndSizeAreCheckedBeforeAnythingStarts) {
    EXPECT_TRUE(app::parseLocalDateTime("2014-05-05T12:30:00").has_value());
    EXPECT_FALSE(app::parseLocalDateTime("2014-05-05 12:30:00").has_value());
    EXPECT_FALSE(app::parseLocalDateTime("2014-13-05T12:30:00").has_value());

    // An empty code means the program may go on, 2 means a rejected argument, and 0 means a normal
    // exit after the version request. A well-formed size such as 10x10 can still be refused.
    const struct {
        std::vector<const char*> args;
        std::optional<int> code;
    } cases[] = {
        {{"brackwell", "--size", "1280x800"}, std::nullopt},
        {{"brackwell", "--size", "1280"}, 2},
        {{"brackwell", "--size", "10x10"}, 2},
        {{"brackwell", "--start-time", "yesterday"}, 2},
        {{"brackwell", "--frame-ms", "0"}, 2},
        {{"brackwell", "--bogus"}, 2},
        {{"brackwell", "--version"}, 0},
        {{"brackwell", "--headless", "--seed", "3", "--exit-after", "10"}, std::nullopt},
    };
    for (const auto& c : cases) {
        app::Options options;
        EXPECT_EQ(app::parseOptions(static_cast<int>(c.args.size()), c.args.data(), options), c.code)
            << c.args[1];
    }
    app::Options options;
    const char* args[] = {"brackwell", "--size", "1280x800", "--seed", "9"};
    // The assertion tests whether a code is present, not its value, so even an exit code of 0
    // would fail here.
    ASSERT_FALSE(app::parseOptions(5, args, options));
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 800);
    EXPECT_EQ(options.seed, 9u);
}

} // namespace

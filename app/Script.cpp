/*
 * Turns the text of an input script into a list of timed commands. The text is read line by line:
 * a comment is cut off, the time and the command word are read, and the word decides which
 * arguments follow. Helpers trim blanks and read strict numbers from the same stream, so each read
 * goes on where the last one stopped. The first bad line throws, so a caller gets either the whole
 * script or nothing.
 */
#include "app/Script.h"

#include "platform/EchoText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace app {

namespace {

// A carriage return counts as blank, so files with Windows line ends parse the same. A string of
// blanks gives an empty one.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole token must be a number: "12px" is refused because stod uses 2 of its 4 characters.
// Text that is no number, or is out of range, makes stod throw, and "nan" or "inf" fail the finite
// test.
bool readNumber(std::istringstream& in, double& out) {
    std::string token;
    if (!(in >> token)) {
        return false;
    }
    try {
        std::size_t used = 0;
        out = std::stod(token, &used);
        return used == token.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::vector<ScriptCommand> parseScript(const std::string& text, const std::string& source) {
    std::vector<ScriptCommand> out;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // The cut comes before any parsing, so a texture or file name cannot contain '#'. "1500
        // tap 320 240 # start" becomes a tap at 1500 ms with x 320 and y 240.
        const auto hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            throw ScriptError(source + ":" + std::to_string(lineNo) + ": " + why + " in \"" +
                              platform::echoText(line) + "\"");
        };
        std::istringstream in(line);
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!readNumber(in, cmd.atMs) || cmd.atMs < 0) {
            fail("expected a time in ms first");
        }
        std::string name;
        if (!(in >> name)) {
            fail("expected a command after the time");
        }
        auto needXY = [&] {
            if (!readNumber(in, cmd.x) || !readNumber(in, cmd.y)) {
                fail("expected X and Y");
            }
        };
        if (name == "tap" || name == "down" || name == "move" || name == "up") {
            cmd.kind = name == "tap"    ? ScriptCommand::Kind::Tap
                       : name == "down" ? ScriptCommand::Kind::Down
                       : name == "move" ? ScriptCommand::Kind::Move
                                        : ScriptCommand::Kind::Up;
            needXY();
        } else if (name == "press") {
            cmd.kind = ScriptCommand::Kind::Press;
            // The rest of the line is the name, so it may hold spaces inside; reading it with >>
            // would stop at the first one.
            std::getline(in, cmd.text);
            cmd.text = trim(cmd.text);
            if (cmd.text.empty()) {
                fail("expected a texture name");
            }
        } else if (name == "key") {
            std::string key;
            if (!(in >> key) || key != "back") {
                fail("the only key is \"back\"");
            }
            cmd.kind = ScriptCommand::Kind::KeyBack;
        } else if (name == "tilt") {
            cmd.kind = ScriptCommand::Kind::Tilt;
            if (!readNumber(in, cmd.x) || !readNumber(in, cmd.y) || !readNumber(in, cmd.z)) {
                fail("expected AX AY AZ");
            }
        } else if (name == "deactivate") {
            cmd.kind = ScriptCommand::Kind::Deactivate;
        } else if (name == "activate") {
            cmd.kind = ScriptCommand::Kind::Activate;
        } else if (name == "screenshot") {
            cmd.kind = ScriptCommand::Kind::Screenshot;
            std::getline(in, cmd.text);
            cmd.text = trim(cmd.text);
            if (cmd.text.empty()) {
                fail("expected a file name");
            }
        } else if (name == "quit") {
            cmd.kind = ScriptCommand::Kind::Quit;
        } else {
            fail("unknown command \"" + platform::echoText(name) + "\"");
        }
        std::string extra;
        if (cmd.kind != ScriptCommand::Kind::Press && cmd.kind != ScriptCommand::Kind::Screenshot &&
            (in >> extra)) {
            fail("unexpected \"" + platform::echoText(extra) + "\"");
        }
        out.push_back(cmd);
    }
    // Stable, so that a down and an up given for the same millisecond keep their order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.atMs < b.atMs; });
    return out;
}

} // namespace app

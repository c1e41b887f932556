#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// One timed input line: `<ms> <command> [args]`.
struct ScriptCommand {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Press,
        KeyBack,
        KeyPause,
        Tilt,
        Deactivate,
        Activate,
        Screenshot,
        Quit
    };
    double atMs = 0;
    Kind kind = Kind::Quit;
    double x = 0, y = 0, z = 0;
    std::string text; // texture name for press, file for screenshot
    int line = 0;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole script; throws ScriptError naming the line and what is wrong. Commands come back sorted by
// time, lines of equal time in file order.
std::vector<ScriptCommand> parseScript(const std::string& text, const std::string& sourceName);

} // namespace app

#pragma once

#include "app/Options.h"
#include "app/Script.h"

#include <functional>
#include <memory>
#include <vector>

namespace app {

class Session;

// Runs the game from a command line: returns the process exit code.
int run(int argc, const char* const* argv);

// Runs the game with parsed options; `script` holds the timed input (may be empty). Exit codes: 0 after a
// normal quit, 1 when the game cannot start.
int runGame(const Options& options, const std::vector<ScriptCommand>& script);

} // namespace app

#pragma once

#include <string>

namespace support {

struct BinaryResult {
    int code = -1;      // -1 also when a signal ended it
    std::string output; // stdout and stderr together
};

// Runs the real game executable of this build under SDL's dummy drivers with the given arguments. With a
// time limit, a game still running after it is killed (code -1), so that a hang fails the test instead of
// stopping the suite.
BinaryResult runGameBinary(const std::string& args, int limitSeconds = 0);

} // namespace support

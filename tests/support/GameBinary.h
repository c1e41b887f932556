#pragma once

#include <string>

namespace support {

struct BinaryResult {
    int code = -1;      // -1 also when a signal ended it
    std::string output; // stdout and stderr together
};

// Runs the real game executable of this build under SDL's dummy drivers with the given arguments.
BinaryResult runGameBinary(const std::string& args);

} // namespace support

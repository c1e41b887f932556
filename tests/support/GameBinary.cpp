/*
 * Runs the game through a shell pipe, gathers what it prints and turns its wait status into a
 * BinaryResult.
 */
#include "tests/support/GameBinary.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace support {

BinaryResult runGameBinary(const std::string& args, int limitSeconds) {
    // args is pasted unquoted into the same shell command, so the caller does any quoting.
    const std::string limit = limitSeconds > 0 ? "timeout -s KILL " + std::to_string(limitSeconds) + " " : "";
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + limit +
                                std::string(BRACKWELL_BINARY_DIR) + "/app/brackwell " + args + " 2>&1";
    BinaryResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    // Reads to the end before pclose; closing earlier could cut off a game that is still writing.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // timeout(1) tells a kill by its own exit status.
    if (limitSeconds > 0 && result.code == 128 + 9) {
        // 128 + 9 is 137, SIGKILL being signal 9.
        result.code = -1;
    }
    return result;
}

} // namespace support

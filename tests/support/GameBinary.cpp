#include "tests/support/GameBinary.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace support {

BinaryResult runGameBinary(const std::string& args) {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                std::string(BRACKWELL_BINARY_DIR) + "/app/brackwell " + args + " 2>&1";
    BinaryResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace support

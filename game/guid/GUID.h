#pragma once

#include <cstdint>
#include <string>

namespace platform {
struct Services;
}

namespace game {

// New installation ids: the first 32 hex digits of a SHA-1 digest, upper case, grouped 8-4-4-4-12.
class GUID {
public:
    // Digests the time, the device description, a random number and the counter, in that order; counts the
    // counter up.
    [[nodiscard]] static std::string create(const platform::Services& services, std::uint64_t& counter);
    // The id form of the SHA-1 digest of `source`, each character taken as the low 8 bits of its code
    // (UTF-8 input is decoded first, so "é" is the byte 0xE9).
    [[nodiscard]] static std::string fromSource(const std::string& source);
};

} // namespace game

#pragma once

#include <chrono>
#include <cstdint>

namespace server {

// The wall clock in epoch milliseconds: when a post was received, kept or refused.
inline std::int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace server

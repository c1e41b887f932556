#pragma once

#include <cstddef>

namespace platform::web {

// SHA-1 of `data`, written as 20 bytes to `digest`.
void sha1(const unsigned char* data, std::size_t length, unsigned char* digest);

} // namespace platform::web

#pragma once

#include <cstddef>
#include <cstdint>

// One entry per reader of outside input. Each takes any bytes, and must return 0 without crashing, leaking
// or undefined behaviour: the libFuzzer targets call them, and the reliability tests replay the corpus
// through them in the ordinary builds.
namespace fuzz {

int atlas(const std::uint8_t* data, std::size_t size);
int pex(const std::uint8_t* data, std::size_t size);
int legacyStore(const std::uint8_t* data, std::size_t size);
int settings(const std::uint8_t* data, std::size_t size);
int script(const std::uint8_t* data, std::size_t size);
int pngHeader(const std::uint8_t* data, std::size_t size);

} // namespace fuzz

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A value that came from outside (a file, a script line, the command line) made fit to be echoed in a log
// line or an error message: control bytes and bytes that are not UTF-8 become \xNN, and anything past
// `limit` bytes is cut, with the full length said. Every message that quotes such a value goes through here,
// so that a hostile file can neither flood the log nor write raw bytes to the player's terminal.
inline constexpr std::size_t ECHO_LIMIT = 200;

[[nodiscard]] std::string echoText(std::string_view value, std::size_t limit = ECHO_LIMIT);

} // namespace platform

#pragma once

#include <spdlog/sinks/sink.h>

#include <memory>

namespace platform::web {

// The log in the browser's console, each line through the console function of its level: debug (and trace)
// to console.debug, info to console.log, warnings to console.warn, errors to console.error, so that the
// console's own level filter works on the game's lines.
[[nodiscard]] std::shared_ptr<spdlog::sinks::sink> makeConsoleSink();

} // namespace platform::web

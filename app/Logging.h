#pragma once

#include <filesystem>
#include <memory>

namespace spdlog::sinks {
class sink;
} // namespace spdlog::sinks

namespace app {

// The debug log: stderr from the start, then also a rotating file (brackwell.log) in the storage directory.
// What was logged before the file could open, start-up errors included, is written to it first. SDL's own
// messages go to the same log. A host with a console of its own (a browser page) passes it instead of stderr.
void setUpLogging(bool verbose, std::shared_ptr<spdlog::sinks::sink> console = nullptr);
void attachFileLog(const std::filesystem::path& storageDirectory);

} // namespace app

#pragma once

#include <filesystem>

namespace app {

// The debug log: stderr from the start, then also a rotating file (brackwell.log) in the storage directory.
// What was logged before the file could open, start-up errors included, is written to it first. SDL's own
// messages go to the same log.
void setUpLogging(bool verbose);
void attachFileLog(const std::filesystem::path& storageDirectory);

} // namespace app

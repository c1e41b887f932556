#pragma once

#include <filesystem>

namespace app {

// The debug log: stderr from the start, then also a rotating file in the storage directory.
void setUpLogging(bool verbose);
void attachFileLog(const std::filesystem::path& storageDirectory);

} // namespace app

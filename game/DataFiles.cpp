#include "game/DataFiles.h"

#include <system_error>

namespace game {

namespace {
bool holdsData(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::exists(dir / "atlas" / "mySpritesheet0.xml", ec);
}
} // namespace

std::filesystem::path DataFiles::locate(const std::filesystem::path& given,
                                        const std::filesystem::path& executable) {
    if (!given.empty()) {
        return given;
    }
    std::error_code ec;
    const auto exeDir = std::filesystem::weakly_canonical(executable, ec).parent_path();
    for (const auto& candidate : {exeDir / ".." / "share" / "brackwell", exeDir / "data"}) {
        if (holdsData(candidate)) {
            return std::filesystem::weakly_canonical(candidate, ec);
        }
    }
    const std::filesystem::path source(BRACKWELL_SOURCE_DATA_DIR);
    if (holdsData(source)) {
        return source;
    }
    return {};
}

} // namespace game

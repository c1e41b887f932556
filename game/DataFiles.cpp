#include "game/DataFiles.h"

#include "game/AssetCatalogue.h"

#include <system_error>

#ifndef BRACKWELL_DATA_FROM_BIN
#define BRACKWELL_DATA_FROM_BIN "../share/brackwell"
#endif

namespace game {

namespace {
bool holdsData(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::exists(dir / AssetCatalogue::SHEET_0_XML, ec);
}
} // namespace

std::filesystem::path DataFiles::locate(const std::filesystem::path& given,
                                        const std::filesystem::path& executableDirectory) {
    if (!given.empty()) {
        return given;
    }
    std::error_code ec;
    if (!executableDirectory.empty()) {
        for (const auto& candidate :
             {executableDirectory / BRACKWELL_DATA_FROM_BIN, executableDirectory / "data"}) {
            if (holdsData(candidate)) {
                return std::filesystem::weakly_canonical(candidate, ec);
            }
        }
    }
    const std::filesystem::path source(BRACKWELL_SOURCE_DATA_DIR);
    if (holdsData(source)) {
        return source;
    }
    return {};
}

} // namespace game

/*
 * Finds the data directory and turns relative names into paths inside it. locate() supplies a
 * root; useArtSet() records the scales, and artFile() reads the art scale on each call, so a
 * change affects later lookups but not paths already returned.
 */
#include "game/DataFiles.h"

#include "game/ArtSet.h"
#include "game/AssetCatalogue.h"

#include <algorithm>

#include <system_error>

#ifndef BRACKWELL_DATA_FROM_BIN
#define BRACKWELL_DATA_FROM_BIN "../share/brackwell"
#endif

namespace game {

namespace {
bool holdsData(const std::filesystem::path& dir) {
    std::error_code ec;
    // One atlas description stands for the whole tree. An empty dir would otherwise be looked up
    // from the working directory.
    return !dir.empty() && std::filesystem::exists(dir / AssetCatalogue::SHEET_0_XML, ec);
}
} // namespace

void DataFiles::useArtSet(int scale, double outputScale, double interfaceScale) {
    artScale_ = std::max(1, scale);
    outputScale_ = outputScale > 0 ? outputScale : 1.0;
    // Uses the corrected outputScale_ from the line above: 1.5 at output scale 2 gives 3.0.
    interfaceDrawScale_ = interfaceScale > 0 ? interfaceScale * outputScale_ : 0.0;
}

std::filesystem::path DataFiles::artFile(const std::string& relative, int& foundScale) const {
    const std::size_t slash = relative.find('/');
    if (artScale_ > 1 && slash != std::string::npos) {
        // At scale 2, "images/luce.png" splits into "images" and "/luce.png" and becomes
        // "images@2x/luce.png".
        const auto candidate =
            root_ / (ArtSet::folder(relative.substr(0, slash), artScale_) + relative.substr(slash));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            foundScale = artScale_;
            return candidate;
        }
    }
    // The 1x path is returned unchecked; a missing file shows up when the caller reads it.
    foundScale = 1;
    return root_ / relative;
}

std::filesystem::path DataFiles::locate(const std::filesystem::path& given,
                                        const std::filesystem::path& executableDirectory) {
    if (!given.empty()) {
        // Taken as it stands, without holdsData().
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

#include "game/ArtSet.h"

#include "game/DataFiles.h"
#include "game/GameContext.h"

#include <cmath>
#include <filesystem>
#include <spdlog/spdlog.h>
#include <system_error>

namespace game {

std::string ArtSet::folder(const std::string& folder, int scale) {
    return scale <= 1 ? folder : folder + "@" + std::to_string(scale) + "x";
}

double ArtSet::drawScale(int deviceWidth, int deviceHeight, double outputScale) {
    return Scale::forScreen(deviceWidth, deviceHeight).SCALE_X * outputScale;
}

int ArtSet::choose(const DataFiles& data, double drawScale) {
    int best = 1;
    for (int set = 2; set <= LARGEST; ++set) {
        std::error_code ec;
        const bool present = std::filesystem::is_directory(data.file(folder("atlas", set)), ec) ||
                             std::filesystem::is_directory(data.file(folder("images", set)), ec);
        if (present && std::abs(set - drawScale) <= std::abs(best - drawScale)) {
            best = set;
        }
    }
    return best;
}

void ArtSet::select(DataFiles& data, int deviceWidth, int deviceHeight, double outputScale) {
    const double draw = drawScale(deviceWidth, deviceHeight, outputScale);
    data.useArtSet(choose(data, draw), outputScale,
                   Scale::forScreen(deviceWidth, deviceHeight).interfaceScale);
    spdlog::info("art: drawn at {:.2f}x, using the {}x set", draw, data.artScale());
}

} // namespace game

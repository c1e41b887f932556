#include "game/ArtSet.h"

#include "game/Brackwell.h"
#include "game/DataFiles.h"

#include <cmath>
#include <spdlog/spdlog.h>
#include <system_error>

namespace game {

std::string ArtSet::folder(const std::string& folder, int scale) {
    return scale <= 1 ? folder : folder + "@" + std::to_string(scale) + "x";
}

double ArtSet::drawScale(int deviceWidth, int deviceHeight, double outputScale) {
    double scaleX = 1;
    double scaleY = 1;
    Brackwell::computeScaleFactors(deviceWidth, deviceHeight, scaleX, scaleY);
    return scaleX * outputScale;
}

int ArtSet::choose(double drawScale) {
    int best = 1;
    for (int set = 2; set <= LARGEST; ++set) {
        std::error_code ec;
        const bool present = std::filesystem::is_directory(DataFiles::file(folder("atlas", set)), ec) ||
                             std::filesystem::is_directory(DataFiles::file(folder("images", set)), ec);
        if (present && std::abs(set - drawScale) <= std::abs(best - drawScale)) {
            best = set;
        }
    }
    return best;
}

void ArtSet::select(int deviceWidth, int deviceHeight, double output) {
    outputScale = output > 0 ? output : 1.0;
    const double draw = drawScale(deviceWidth, deviceHeight, outputScale);
    scale = choose(draw);
    spdlog::info("art: drawn at {:.2f}x, using the {}x set", draw, scale);
}

std::filesystem::path ArtSet::file(const std::string& relative, int& foundScale) {
    const std::size_t slash = relative.find('/');
    if (scale > 1 && slash != std::string::npos) {
        const auto candidate =
            DataFiles::file(folder(relative.substr(0, slash), scale) + relative.substr(slash));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            foundScale = scale;
            return candidate;
        }
    }
    foundScale = 1;
    return DataFiles::file(relative);
}

std::filesystem::path ArtSet::file(const std::string& relative) {
    int found = 1;
    return file(relative, found);
}

} // namespace game

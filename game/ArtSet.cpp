/*
 * Picks the resolution of pictures to draw with and can swap in another later. At launch select()
 * works out the drawing scale, has choose() compare the sets on disk with it, and stores the
 * result in DataFiles. swapIn() changes that stored scale first, then reads the atlases and
 * pictures again through it.
 */
#include "game/ArtSet.h"

#include "engine/AssetManager.h"
#include "engine/TextureAtlas.h"
#include "game/Assets.h"
#include "game/DataFiles.h"
#include "game/GameContext.h"

#include <SDL_timer.h>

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

namespace {
// The set nearest to drawScale among those `present` says are there; a tie goes to the larger, sharper set.
template <class Present> int nearestSet(double drawScale, Present present) {
    // Set 1 is the fallback and is never asked about. At a drawScale of 1.5, set 2 ties with it
    // (0.5 each) and wins through <=; set 3 is then 1.5 away and loses.
    int best = 1;
    for (int set = 2; set <= ArtSet::LARGEST; ++set) {
        if (present(set) && std::abs(set - drawScale) <= std::abs(best - drawScale)) {
            best = set;
        }
    }
    return best;
}
} // namespace

int ArtSet::choose(const DataFiles& data, double drawScale) {
    return nearestSet(drawScale, [&data](int set) {
        std::error_code ec;
        // Either folder is enough for a set to count; a path that cannot be examined counts as
        // absent.
        return std::filesystem::is_directory(data.file(folder("atlas", set)), ec) ||
               std::filesystem::is_directory(data.file(folder("images", set)), ec);
    });
}

void ArtSet::select(DataFiles& data, int deviceWidth, int deviceHeight, double outputScale) {
    const double draw = drawScale(deviceWidth, deviceHeight, outputScale);
    data.useArtSet(choose(data, draw), outputScale,
                   Scale::forScreen(deviceWidth, deviceHeight).interfaceScale);
    spdlog::info("art: drawn at {:.2f}x, using the {}x set", draw, data.artScale());
}

int ArtSet::wanted(double drawScale) {
    return nearestSet(drawScale, [](int) { return true; });
}

void ArtSet::swapIn(int scale, GameContext& context, engine::AssetManager& atlases) {
    const std::uint64_t began = SDL_GetTicks64();
    DataFiles& data = context.media.dataFiles;
    // Must come before the path lookups below, which read the scale it stores.
    data.useArtSet(scale, data.outputScale());
    // The atlases in the order the screen manager loads them.
    const std::string sheets[][2] = {
        {EmbeddedAssets::mySpritesheet0(data), EmbeddedAssets::mySpritesheetXml0(data)},
        {EmbeddedAssets::mySpritesheet1(data), EmbeddedAssets::mySpritesheetXml1(data)},
    };
    int atlasesTaken = 0;
    // Atlas i is paired with sheets[i], and the shorter list ends the loop. Exceptions are caught
    // per atlas, so one failure leaves the next still to be tried.
    for (std::size_t i = 0; i < atlases.atlases().size() && i < std::size(sheets); ++i) {
        try {
            auto other = engine::TextureAtlas::fromFiles(atlases.renderer(), sheets[i][0], sheets[i][1]);
            if (atlases.atlases()[i]->adopt(std::move(*other))) {
                ++atlasesTaken;
            } else {
                spdlog::error("art: {} lacks pictures of the one in use; kept the old one", sheets[i][1]);
            }
        } catch (const std::exception& e) {
            spdlog::error("art: cannot take the atlas {}: {}", sheets[i][1], e.what());
        }
    }
    // The count includes pictures read again from the 1x set because this one lacks them.
    const int pictures = context.media.assets.reload() + context.media.preloaderAssets.reload();
    spdlog::info("art: now using the {}x set ({} atlases, {} pictures, {} ms)", data.artScale(), atlasesTaken,
                 pictures, SDL_GetTicks64() - began);
}

} // namespace game

#pragma once

#include "game/gameElements/ItemKinds.h"

#include <array>
#include <cstddef>

namespace game {

// The game's shipped files, relative to the data directory. The loaders read these names, and the start-up
// check reads `REQUIRED_FILES`, so a file is named once (a trail by its power-up's row).
struct AssetCatalogue {
    static constexpr const char* SHEET_0_PNG = "atlas/mySpritesheet0.png";
    static constexpr const char* SHEET_0_XML = "atlas/mySpritesheet0.xml";
    static constexpr const char* SHEET_1_PNG = "atlas/mySpritesheet1.png";
    static constexpr const char* SHEET_1_XML = "atlas/mySpritesheet1.xml";
    static constexpr const char* SPLASH = "images/Splash.png";
    static constexpr const char* FONT_REGULAR = "fonts/DejaVuSans.ttf";
    static constexpr const char* FONT_BOLD = "fonts/DejaVuSans-Bold.ttf";
    // The separate images (`Assets`, `PreloaderAssets`) are images/<name>.png.
    static constexpr const char* IMAGE_DIRECTORY = "images/";
    static constexpr const char* IMAGE_EXTENSION = ".png";

    // Files without which the game cannot start. Each is read whole at start-up: one that is there but broken
    // would otherwise fail in the middle of building a screen, and leave that screen half made. The
    // power-ups' trails follow (REQUIRED_FILES).
    static constexpr std::array BASE_FILES = {
        SHEET_0_PNG,
        SHEET_0_XML,
        SHEET_1_PNG,
        SHEET_1_XML,
        SPLASH,
        "images/BgPreloader.png",
        "images/BgWelcome.png",
        "images/BgLayer0.png",
        "images/BgLayer1.png",
        "images/BgLayer2.png",
        "images/BgLayer3.png",
        "images/BgLayer4.png",
        "images/BgLayer5.png",
        "images/ParticleTexture.png",
        "images/bgPreloaderStella.png",
        "images/luce.png",
        "images/titleHero.png",
        "images/titleWordLeft.png",
        "images/titleWordRight.png",
        "images/tollerbyButton.png",
        FONT_REGULAR,
        FONT_BOLD,
    };

    static constexpr std::size_t TRAIL_COUNT = [] {
        std::size_t count = 0;
        for (const TimedEffectRow& effect : TIMED_EFFECTS) {
            count += effect.trail != nullptr ? 1 : 0;
        }
        return count;
    }();
    static constexpr std::array<const char*, BASE_FILES.size() + TRAIL_COUNT> REQUIRED_FILES = [] {
        std::array<const char*, BASE_FILES.size() + TRAIL_COUNT> files{};
        std::size_t n = 0;
        for (const char* file : BASE_FILES) {
            files[n++] = file;
        }
        for (const TimedEffectRow& effect : TIMED_EFFECTS) {
            if (effect.trail != nullptr) {
                files[n++] = effect.trail;
            }
        }
        return files;
    }();
};

} // namespace game

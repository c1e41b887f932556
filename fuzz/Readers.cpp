#include "fuzz/Readers.h"

#include "app/Script.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/PngHeader.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "game/score/LegacyScoreStore.h"
#include "platform/Settings.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

namespace {

engine::Renderer& renderer() {
    static engine::Renderer* instance = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::abort();
        }
        SDL_Window* window = SDL_CreateWindow("fuzz", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        SDL_Renderer* sdl =
            window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (sdl == nullptr) {
            std::abort();
        }
        return new engine::Renderer(sdl);
    }();
    return *instance;
}

} // namespace

// The texture-atlas reader, and every region it names drawn by the real software renderer: a bad atlas is
// refused with std::runtime_error; one that parses must look up and draw without fault.
int atlas(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<engine::TextureAtlas> atlas;
    try {
        atlas = std::make_unique<engine::TextureAtlas>(engine::Texture::empty(renderer(), 32, 32), xml);
    } catch (const std::runtime_error&) {
        return 0;
    }
    engine::Stage stage(64, 48);
    int drawn = 0;
    for (engine::Texture* texture : atlas->getTextures()) {
        if (atlas->getTexture(texture->name()) == nullptr) {
            std::abort();
        }
        if (++drawn <= 32) {
            stage.addChild(std::make_unique<engine::Image>(texture));
        }
    }
    renderer().render(stage);
    return 0;
}

// The .pex reader, and a particle system run from what it read: a bad description is refused with
// std::runtime_error; one that parses must give a system that emits and advances without fault.
int pex(const std::uint8_t* data, std::size_t size) {
    engine::ParticleSystem::Config config;
    try {
        config =
            engine::ParticleSystem::parseConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    engine::ParticleSystem system(config, nullptr);
    system.start(engine::ParticleSystem::INFINITE);
    for (int frame = 0; frame < 8; ++frame) {
        system.advanceTime(1.0 / 60.0);
    }
    system.start(std::numeric_limits<double>::quiet_NaN());
    system.advanceTime(0.5);
    system.stop(true);
    return 0;
}

// The older store's reader: any text is read or refused, and never throws.
int legacyStore(const std::uint8_t* data, std::size_t size) {
    // Every unreadable record is logged; at fuzzing speed that is only noise.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    (void)game::LegacyScoreStore::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    spdlog::set_level(level);
    return 0;
}

// The settings reader: any text gives merged settings or a SettingsError, nothing else.
int settings(const std::uint8_t* data, std::size_t size) {
    platform::Settings settings;
    try {
        settings.mergeJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const platform::SettingsError&) {
    }
    return 0;
}

// The input-script reader: any text gives commands or a ScriptError, nothing else.
int script(const std::uint8_t* data, std::size_t size) {
    try {
        (void)app::parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
    } catch (const app::ScriptError&) {
    }
    return 0;
}

// The start-up check's PNG header reader: any bytes are refused with a reason or give a header; a header
// it gives must be the size the decoder finds, whenever the decoder takes the same bytes.
int pngHeader(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto header = engine::PngHeader::parse(bytes, error);
    if (!header) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    // Only sizes the decoder can hold in memory are decoded.
    if (static_cast<long long>(header->width) * header->height > 4096LL * 4096) {
        return 0;
    }
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (decoded != nullptr) {
        if (decoded->w != header->width || decoded->h != header->height) {
            std::abort();
        }
        SDL_FreeSurface(decoded);
    }
    return 0;
}

} // namespace fuzz

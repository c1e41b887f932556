// The texture-atlas reader, and every region it names drawn by the real software renderer: a bad atlas is
// refused with std::runtime_error; one that parses must look up and draw without fault.
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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

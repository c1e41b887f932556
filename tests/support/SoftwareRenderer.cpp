/*
 * Builds the video subsystem, window, SDL renderer and engine renderer in turn, each SDL object
 * only if the one before it exists, and takes them down in reverse.
 */
#include "tests/support/SoftwareRenderer.h"

#include <SDL.h>

namespace support {

SoftwareRenderer::SoftwareRenderer(int width, int height) {
    videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (videoUp_) {
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    }
    if (window_ != nullptr) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdl_ != nullptr) {
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
    } else {
        // Later steps are skipped after a failure, so this is still the failing step's message.
        error_ = SDL_GetError();
    }
}

SoftwareRenderer::~SoftwareRenderer() {
    renderer_.reset();
    if (sdl_ != nullptr) {
        SDL_DestroyRenderer(sdl_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoUp_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace support

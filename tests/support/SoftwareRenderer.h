#pragma once

#include "engine/Renderer.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace support {

// A real SDL software renderer on a hidden window of the dummy video driver; the video subsystem is held
// for its lifetime.
class SoftwareRenderer {
public:
    SoftwareRenderer(int width, int height);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // Null when SDL could not make the window or the renderer; `error` then says why.
    [[nodiscard]] engine::Renderer* renderer() const { return renderer_.get(); }
    [[nodiscard]] SDL_Renderer* sdl() const { return sdl_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    std::string error_;
};

} // namespace support

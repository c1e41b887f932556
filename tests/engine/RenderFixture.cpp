#include "RenderFixture.h"

#include <SDL.h>

void RenderFixture::SetUp() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("engine test", 0, 0, width_, height_, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<engine::Renderer>(sdl_);
}

void RenderFixture::TearDown() {
    frame_.reset();
    renderer_.reset();
    if (sdl_ != nullptr) {
        SDL_DestroyRenderer(sdl_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderFixture::readBack() {
    frame_ = renderer_->readPixels();
    ASSERT_TRUE(frame_);
}

std::uint32_t RenderFixture::pixel(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(frame_->pixels) + y * frame_->pitch;
    const std::uint8_t* p = row + x * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::filesystem::path RenderFixture::fixture(const char* name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

/*
 * Gives each test its own software renderer and reads drawn frames back. A test calls readBack
 * after rendering, and pixel then looks into that stored copy until the next readBack replaces it.
 */
#include "RenderFixture.h"

#include <SDL.h>

void RenderFixture::SetUp() {
    software_ = std::make_unique<support::SoftwareRenderer>(width_, height_);
    ASSERT_NE(software_->renderer(), nullptr) << software_->error();
    sdl_ = software_->sdl();
    renderer_ = software_->renderer();
}

void RenderFixture::TearDown() {
    frame_.reset();
    renderer_ = nullptr;
    sdl_ = nullptr;
    software_.reset();
}

void RenderFixture::readBack() {
    frame_ = renderer_->readPixels();
    ASSERT_TRUE(frame_);
}

std::uint32_t RenderFixture::pixel(int x, int y) const {
    // Rows lie pitch bytes apart, which can be more than four times the width.
    const auto* row = static_cast<const std::uint8_t*>(frame_->pixels) + y * frame_->pitch;
    const std::uint8_t* p = row + x * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::filesystem::path RenderFixture::fixture(const char* name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

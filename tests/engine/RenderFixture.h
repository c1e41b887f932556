#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "tests/support/SoftwareRenderer.h"

struct SDL_Renderer;

// A real SDL software renderer on the dummy video driver, with pixel readback.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override;
    void TearDown() override;

    // 0xRRGGBBAA of a pixel of the last rendered frame.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;
    void readBack();
    static std::filesystem::path fixture(const char* name);

    // The window's size; a fixture may set another before SetUp.
    int width_ = WIDTH;
    int height_ = HEIGHT;
    std::unique_ptr<support::SoftwareRenderer> software_;
    SDL_Renderer* sdl_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
    engine::Renderer::SurfacePtr frame_;
};

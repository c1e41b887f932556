#pragma once

#include <memory>

namespace engine {
class Image;
class Texture;
} // namespace engine

namespace game {

// A full-screen picture of the 960x540 design (the splash, the preloader's and the menu's backgrounds):
// made once at the size that covers the screen, centred across it and resting on its bottom edge, so that a
// screen of another aspect crops the sides or the top instead of stretching the picture or showing bars.
struct Backdrop {
    // The uniform factor that makes the design cover a screen of width x height.
    [[nodiscard]] static double coverScale(double screenWidth, double screenHeight);
    // An opaque image of the texture (made at coverScale already), placed so.
    [[nodiscard]] static std::unique_ptr<engine::Image> image(engine::Texture* texture, double screenWidth,
                                                              double screenHeight);
};

} // namespace game

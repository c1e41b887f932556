#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AssetManager;
class Button;
class Image;
class TextField;
} // namespace engine

namespace game {

// The menu's art and texts at the device's scale: every picture, text and fixed distance of the menu and its
// modes is laid out for the 960x540 reference screen and grows or shrinks with the scale factors.
struct MenuArt {
    // A distance of the reference layout, in device pixels.
    [[nodiscard]] static double px(double referencePixels);
    [[nodiscard]] static std::unique_ptr<engine::Image> image(engine::AssetManager& assets,
                                                              const std::string& name);
    [[nodiscard]] static std::unique_ptr<engine::Button> button(engine::AssetManager& assets,
                                                                const std::string& name);
    // Device-font text, top-left aligned in a box of the given reference size.
    [[nodiscard]] static std::unique_ptr<engine::TextField> text(double width, double height,
                                                                 const std::string& text, double fontSize,
                                                                 bool bold, std::uint32_t color = 0xFFFFFF);
};

} // namespace game

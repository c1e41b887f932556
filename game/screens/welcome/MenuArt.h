#pragma once

#include "game/GameContext.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AssetManager;
class Button;
class Image;
class Renderer;
class TextField;
} // namespace engine

namespace game {

class Plate;

// The menu's art and texts at the device's scale: every picture, text and fixed distance of the menu and its
// modes is laid out for the 960x540 reference screen and grows or shrinks with the scale factors.
class MenuArt {
public:
    MenuArt(engine::AssetManager& assets, const Scale& scale) : assets_(&assets), scale_(scale) {}

    // The face every text of the menu is set in.
    static constexpr const char* FONT = "Verdana";

    // A distance of the reference layout, in device pixels.
    [[nodiscard]] double px(double referencePixels) const;
    [[nodiscard]] const Scale& scale() const { return scale_; }
    // What the pictures are drawn with, for a picture painted at its device size.
    [[nodiscard]] engine::Renderer& renderer() const;
    [[nodiscard]] std::unique_ptr<engine::Image> image(const std::string& name) const;
    [[nodiscard]] std::unique_ptr<engine::Button> button(const std::string& name) const;
    // Device-font text, top-left aligned in a box of the given reference size.
    [[nodiscard]] std::unique_ptr<engine::TextField> text(double width, double height,
                                                          const std::string& text, double fontSize, bool bold,
                                                          std::uint32_t color = 0xFFFFFF) const;

    // A rounded plate of the given reference size, drawn at its device size.
    [[nodiscard]] std::unique_ptr<Plate> plate(double width, double height) const;

private:
    engine::AssetManager* assets_;
    Scale scale_;
};

} // namespace game

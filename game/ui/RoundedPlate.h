#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class Renderer;
class Texture;
} // namespace engine

namespace game {

// The panels' plate: a rounded, semi-transparent navy rectangle with a white border, drawn into a texture of
// the given size in pixels.
struct RoundedPlate {
    static constexpr double RADIUS = 14;
    static constexpr double BORDER = 2;

    [[nodiscard]] static std::unique_ptr<engine::Texture> texture(engine::Renderer& renderer, int width,
                                                                  int height, double radius = RADIUS,
                                                                  double border = BORDER);
    // The plate of a size in units, radius and border included, made at `density` pixels per unit: for a
    // plate drawn at that density, which is then copied rather than stretched by every frame.
    [[nodiscard]] static std::unique_ptr<engine::Texture> textureAt(engine::Renderer& renderer, double width,
                                                                    double height, double density);
};

} // namespace game

#include "game/ui/RoundedPlate.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

std::unique_ptr<engine::Texture> RoundedPlate::texture(engine::Renderer& renderer, int width, int height,
                                                       double radius, double border) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double cx = std::clamp(x + 0.5, radius, width - radius);
            const double cy = std::clamp(y + 0.5, radius, height - radius);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            std::uint32_t argb = 0;
            if (d <= radius - border) {
                argb = 0xA01D2640;
            } else if (d <= radius) {
                argb = 0xFFFFFFFF;
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = argb;
        }
    }
    return engine::Texture::fromPixels(renderer, width, height, pixels.data());
}

std::unique_ptr<engine::Texture> RoundedPlate::textureAt(engine::Renderer& renderer, double width,
                                                         double height, double density) {
    const double d = density > 0 ? density : 1.0;
    auto plate = texture(renderer, std::max(1, static_cast<int>(std::lround(width * d))),
                         std::max(1, static_cast<int>(std::lround(height * d))), RADIUS * d, BORDER * d);
    plate->setScale(d);
    return plate;
}

} // namespace game

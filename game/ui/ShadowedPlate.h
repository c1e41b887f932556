#pragma once

#include "game/ui/RoundedPlate.h"

#include <cstdint>
#include <vector>

namespace game {

// A plate that floats over the play: the panels' plate with a soft shadow under its lower edge, so that an
// item flying up under it reads as passing beneath a raised panel rather than being cut off. The shadow is
// part of the plate's own picture, a band a little narrower than the plate, so only its few rows are blended
// each frame.
struct PlateShadow {
    // In reference pixels: how far the shadow's edge lies below the plate's, and how far it fades out.
    static constexpr double DROP = 2;
    static constexpr double SOFTNESS = 10;
    static constexpr double ALPHA = 0.45;
    static constexpr std::uint32_t COLOR = 0x1D2640;

    // The plate's pixels (`width` x `plateHeight`) with `depth` rows of shadow below them; `drop`,
    // `softness` and `radius` in pixels. The shadow shows through the plate's rounded lower corners too.
    [[nodiscard]] static std::vector<std::uint32_t>
    pixels(int width, int plateHeight, int depth, double radius, double border, double drop, double softness);
};

// A plate as a display object, as `Plate`, `height` being the plate's own: the picture reaches the
// shadow's depth further down.
class ShadowedPlate : private detail::OwnedTexture, public engine::Image {
public:
    ShadowedPlate(engine::Renderer& renderer, double width, double height, double density,
                  double designScale);
    ~ShadowedPlate() override;

    // The plate's own height, without its shadow, in its parent's units.
    [[nodiscard]] double plateHeight() const { return plateHeight_; }

private:
    double plateHeight_;
};

} // namespace game

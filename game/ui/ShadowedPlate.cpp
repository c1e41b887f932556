/*
 * Draws a plate and its soft shadow into one picture, with extra rows below the plate for the
 * shadow to fall on. The constructor turns parent units into device pixels, PlateShadow::pixels
 * paints the plate and slips the shadow under it, and the image is scaled back by 1 / density.
 */
#include "game/ui/ShadowedPlate.h"

#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// a over b, both 0xAARRGGBB, b's colour straight (not premultiplied).
std::uint32_t over(std::uint32_t a, std::uint32_t b) {
    const double aa = (a >> 24) / 255.0;
    const double ba = (b >> 24) / 255.0;
    const double outA = aa + ba * (1 - aa);
    // Two clear pixels have no colour to weigh, and the division below would be by zero.
    if (outA <= 0) {
        return 0;
    }
    // For a and b both at half opacity, outA is 0.75 and a's colour weighs 0.5 / 0.75, two thirds.
    const std::uint32_t rgb = RoundedPlate::mix(b & 0xFFFFFF, a & 0xFFFFFF, aa / outA);
    return static_cast<std::uint32_t>(std::lround(outA * 255)) << 24 | rgb;
}

} // namespace

std::vector<std::uint32_t> PlateShadow::pixels(int width, int plateHeight, int depth, double radius,
                                               double border, double drop, double softness) {
    width = std::max(width, 1);
    plateHeight = std::max(plateHeight, 1);
    depth = std::max(depth, 0);
    std::vector<std::uint32_t> plate = RoundedPlate::pixels(width, plateHeight, radius, border);
    // Rows are stored one after another at the same width, so growing the vector adds clear rows
    // at the bottom and leaves the plate's in place.
    plate.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(plateHeight + depth), 0);
    // The shadow's shape: the plate's box lowered by `drop` and drawn in by the softness at each side, so
    // that it fades out before the picture's side edges.
    const double inset = softness;
    const double boxWidth = std::max(width - 2 * inset, 1.0);
    const double boxHeight = plateHeight + drop;
    const double boxRadius = std::clamp(radius, 0.0, std::min(boxWidth, boxHeight) / 2);
    const auto shade = [&](int x, int y) {
        const double d = RoundedPlate::boxDistance(x + 0.5 - inset, y + 0.5, boxWidth, boxHeight, boxRadius);
        // Full strength inside the box, then fading: at half the softness t is 0.5 and a quarter
        // of ALPHA is left.
        const double t = std::clamp(1 - d / std::max(softness, 1.0), 0.0, 1.0);
        const double alpha = ALPHA * t * t;
        return static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24 | COLOR;
    };
    // Starts just above the bottom corners, so the top ones get no shadow: height 60 and radius 14
    // start at row 45.
    const int from = std::max(0, plateHeight - static_cast<int>(std::ceil(radius)) - 1);
    for (int y = from; y < plateHeight + depth; ++y) {
        std::uint32_t* row = plate.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            // A solid plate pixel would hide the shadow entirely.
            if (y < plateHeight && (row[x] >> 24) == 0xFF) {
                continue;
            }
            row[x] = over(row[x], shade(x, y));
        }
    }
    return plate;
}

namespace {

std::unique_ptr<engine::Texture> shadowedTexture(engine::Renderer& renderer, double width, double height,
                                                 double density, double designScale) {
    const int w = std::max(1, static_cast<int>(std::lround(width * density)));
    const int h = std::max(1, static_cast<int>(std::lround(height * density)));
    const double k = designScale * density;
    // Room for the drop and the whole fade below it, rounded up so that the last row is not cut.
    const int depth = static_cast<int>(std::ceil((PlateShadow::DROP + PlateShadow::SOFTNESS) * k));
    return engine::Texture::fromPixels(
        renderer, w, h + depth,
        [=] {
            return PlateShadow::pixels(w, h, depth, RoundedPlate::RADIUS * k, RoundedPlate::BORDER * k,
                                       PlateShadow::DROP * k, PlateShadow::SOFTNESS * k);
        },
        "plate");
}

} // namespace

// plateHeight_ leaves out the shadow rows and follows the rounding to whole pixels: 50.3 at
// density 2 is drawn 101 pixels high, so it holds 50.5.
ShadowedPlate::ShadowedPlate(engine::Renderer& renderer, double width, double height, double density,
                             double designScale)
    : detail::OwnedTexture{shadowedTexture(renderer, width, height, density, designScale)},
      engine::Image(detail::OwnedTexture::texture.get()),
      plateHeight_(std::lround(height * density) / density) {
    setScale(1 / density);
}

ShadowedPlate::~ShadowedPlate() = default;

} // namespace game

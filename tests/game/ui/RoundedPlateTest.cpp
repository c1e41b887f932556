#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::RoundedPlate;

// The plate's opacity at a pixel, worked out from its shape alone: inside the rounded outline, the outline
// and the rim solid, the fill as opaque as the plate says, each edge smoothed over one pixel.
double expectedAlpha(int x, int y, int width, int height, double radius, double border) {
    const double qx = std::abs(x + 0.5 - width / 2.0) - (width / 2.0 - radius);
    const double qy = std::abs(y + 0.5 - height / 2.0) - (height / 2.0 - radius);
    const double d =
        std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
    const auto coverage = [](double v) {
        return std::clamp(0.5 - v, 0.0, 1.0);
    };
    return 255 * coverage(d) * (1 - coverage(d + 2 * border) * (1 - RoundedPlate::FILL_ALPHA));
}

// A plate as wide as a screen panel, at the radii and borders the screens use (the design's 14 and 2 at 1x,
// 2x and 2.67x): every pixel has the opacity its place in the shape gives, corners and straight edges alike,
// so the rows drawn out between the corners agree with the corners; and the straight edge is the navy
// outline.
TEST(RoundedPlate, EveryPixelHasTheOpacityOfItsPlaceInTheShape) {
    for (const double scale : {1.0, 2.0, 8.0 / 3.0}) {
        SCOPED_TRACE(scale);
        const double radius = RoundedPlate::RADIUS * scale;
        const double border = RoundedPlate::BORDER * scale;
        const int width = static_cast<int>(std::lround(880 * scale));
        const int height = static_cast<int>(std::lround(64 * scale));
        const auto argb = RoundedPlate::pixels(width, height, radius, border);
        ASSERT_EQ(argb.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
                ASSERT_NEAR(static_cast<double>(p >> 24), expectedAlpha(x, y, width, height, radius, border),
                            1.0)
                    << x << "," << y;
            }
        }
        EXPECT_EQ(argb[static_cast<std::size_t>(width / 2)] & 0xFFFFFF, 0x1D2640u);
    }
}

} // namespace

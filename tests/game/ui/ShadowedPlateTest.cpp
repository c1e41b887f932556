#include "game/ui/ShadowedPlate.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::PlateShadow;
using game::RoundedPlate;

std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}

// At the sizes the run's plates take (1x, 2x, 2.67x): the plate keeps every pixel it has on its own except
// where its rounded lower corners let the shadow through; below it the shadow starts dark under the middle
// and fades to nothing before the picture's lower and side edges, so no hard line shows where the picture
// ends; its upper corners stay clear.
TEST(PlateShadow, FadesOutInsideItsPictureUnderAnUnchangedPlate) {
    for (const double k : {1.0, 2.0, 8.0 / 3.0}) {
        SCOPED_TRACE(k);
        const int width = static_cast<int>(std::lround(300 * k));
        const int height = static_cast<int>(std::lround(85 * k));
        const int depth = static_cast<int>(std::ceil((PlateShadow::DROP + PlateShadow::SOFTNESS) * k));
        const double radius = RoundedPlate::RADIUS * k;
        const double border = RoundedPlate::BORDER * k;
        const auto plate = RoundedPlate::pixels(width, height, radius, border);
        const auto shadowed = PlateShadow::pixels(width, height, depth, radius, border, PlateShadow::DROP * k,
                                                  PlateShadow::SOFTNESS * k);
        ASSERT_EQ(shadowed.size(),
                  static_cast<std::size_t>(width) * static_cast<std::size_t>(height + depth));
        const auto at = [&](int x, int y) {
            return shadowed[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)];
        };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t own = plate[static_cast<std::size_t>(y) * width + x];
                if (alphaOf(own) == 0xFF || y < height / 2) {
                    ASSERT_EQ(at(x, y), own) << x << "," << y;
                }
            }
        }
        // The lower corners' outside shows the shadow; the upper corners' does not.
        EXPECT_GT(alphaOf(at(static_cast<int>(radius * 0.4), height - 1)), 0u);
        EXPECT_EQ(alphaOf(at(0, 0)), 0u);

        const int middle = width / 2;
        EXPECT_NEAR(alphaOf(at(middle, height)), PlateShadow::ALPHA * 255, 2);
        for (int y = height + 1; y < height + depth; ++y) {
            EXPECT_LE(alphaOf(at(middle, y)), alphaOf(at(middle, y - 1))) << y;
            if (alphaOf(at(middle, y)) > 0) {
                EXPECT_EQ(at(middle, y) & 0xFFFFFF, PlateShadow::COLOR);
            }
        }
        EXPECT_LE(alphaOf(at(middle, height + depth - 1)), 2u);
        for (int y = height; y < height + depth; ++y) {
            EXPECT_LE(alphaOf(at(0, y)), 2u) << y;
            EXPECT_LE(alphaOf(at(width - 1, y)), 2u) << y;
        }
    }
}

} // namespace

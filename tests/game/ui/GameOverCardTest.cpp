#include "game/ui/GameOverCard.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using game::GameOverCard;
using game::GameOverCardLayout;

int brightness(std::uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// The card at the reference size and at 2x and 2.67x density: its bands and marks land where the layout
// puts them, and the card stays one opaque plate (nothing behind it shows through any band or mark).
TEST(GameOverCard, BandsAndMarksLandWhereTheLayoutSaysOnAnOpaquePlate) {
    GameOverCardLayout layout;
    layout.width = 646;
    layout.height = 413;
    layout.headerBottom = 105;
    layout.footerTop = 230;
    layout.columnsDividerX = 307;
    layout.columnsDividerTop = 11;
    layout.columnsDividerBottom = 93;
    layout.ribbon = {103, 135, 440, 46};
    layout.glowX = 590;
    layout.glowY = 52;
    layout.glowRadius = 65;
    for (const double density : {1.0, 2.0, 8.0 / 3.0}) {
        SCOPED_TRACE(density);
        const auto argb = GameOverCard::pixels(layout, density, 1.0);
        const int width = static_cast<int>(std::lround(layout.width * density));
        const int height = static_cast<int>(std::lround(layout.height * density));
        ASSERT_EQ(argb.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const auto at = [&](double x, double y) {
            return argb[static_cast<std::size_t>(std::lround(y * density)) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(std::lround(x * density))];
        };
        // Every pixel away from the rounded corners is solid.
        for (int y = 0; y < height; ++y) {
            for (int x = static_cast<int>(20 * density); x < width - 20 * density; ++x) {
                ASSERT_EQ(argb[static_cast<std::size_t>(y) * width + x] >> 24, 0xFFu) << x << "," << y;
            }
        }
        const std::uint32_t header = at(40, 60);
        const std::uint32_t middle = at(40, 160);
        const std::uint32_t footer = at(40, 330);
        EXPECT_LT(brightness(header), brightness(middle));
        EXPECT_LT(brightness(footer), brightness(middle));
        // The gold rule heads the footer across the card.
        const std::uint32_t rule = at(400, 230.5);
        EXPECT_GT((rule >> 16) & 0xFF, (rule & 0xFF) + 60) << std::hex << rule;
        // The ribbon: darker than the band it lies on, with a gold edge.
        const std::uint32_t fill = at(323, 158);
        EXPECT_LT(brightness(fill), brightness(middle));
        // No gold is left under the ribbon's fill: it stays a blue navy, not a grey one.
        EXPECT_GT(static_cast<int>(fill & 0xFF) - static_cast<int>((fill >> 16) & 0xFF), 25)
            << std::hex << fill;
        const std::uint32_t edge = at(323, 135.9);
        EXPECT_GT((edge >> 16) & 0xFF, (edge & 0xFF) + 60) << std::hex << edge;
        // The dividers are lighter than their bands, and only where they are.
        EXPECT_GT(brightness(at(307, 50)), brightness(at(300, 50)));
        EXPECT_EQ(at(307, 100), at(300, 100));
        // The cup's glow warms the band around it, most at its middle, and keeps to the band.
        const auto warmth = [](std::uint32_t pixel) {
            return static_cast<int>((pixel >> 16) & 0xFF) - static_cast<int>(pixel & 0xFF);
        };
        EXPECT_GT(warmth(at(590, 52)), warmth(at(560, 52)));
        EXPECT_GT(warmth(at(560, 52)), warmth(header));
        EXPECT_EQ(at(590, 110), at(40, 110));
    }
}

} // namespace

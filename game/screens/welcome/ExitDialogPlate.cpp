#include "game/screens/welcome/ExitDialogPlate.h"

#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The band runs from a lighter sea at its top to the sea, like the buttons' faces.
constexpr std::uint32_t BAND_TOP = 0x2F86C2;
constexpr std::uint32_t BAND_BOTTOM = 0x1E6FA8;
constexpr std::uint32_t RULE = 0x1D2640;
constexpr double RULE_WIDTH = 3;
constexpr std::uint32_t LIGHT = 0x6EC6FF;
// How much of the sky the light mixes in at its middle; it fades to nothing at its reach.
constexpr double LIGHT_PEAK = 0.3;

} // namespace

std::vector<std::uint32_t> ExitDialogPlate::paint(const Layout& layout) {
    const double bandBottom = std::round(layout.bandBottom);
    const double ruleTop = bandBottom - std::max(1.0, std::round(layout.unit * RULE_WIDTH));
    std::vector<std::uint32_t> pixels = RoundedPlate::pixels(
        layout.width, layout.height, layout.unit * RoundedPlate::RADIUS, layout.unit * RoundedPlate::BORDER,
        1.0, [&](int y, std::uint32_t shade) {
            if (y >= bandBottom) {
                return shade;
            }
            if (y >= ruleTop) {
                return RULE;
            }
            return RoundedPlate::mix(BAND_TOP, BAND_BOTTOM, ruleTop > 1 ? y / (ruleTop - 1) : 0.0);
        });
    // The light, falling off smoothly to its reach, on the plate's fill alone: below the band and inside
    // the rim, which the reach is kept clear of.
    const double r = layout.lightRadius;
    const int x0 = std::max(0, static_cast<int>(std::floor(layout.lightX - r)));
    const int x1 = std::min(layout.width, static_cast<int>(std::ceil(layout.lightX + r)));
    const int y0 = std::max(static_cast<int>(bandBottom), static_cast<int>(std::floor(layout.lightY - r)));
    const int y1 = std::min(layout.height, static_cast<int>(std::ceil(layout.lightY + r)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double d = std::hypot(x + 0.5 - layout.lightX, y + 0.5 - layout.lightY) / r;
            if (d >= 1) {
                continue;
            }
            const double fall = (1 - d * d) * (1 - d * d);
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * layout.width + x];
            pixel = (pixel & 0xFF000000U) | RoundedPlate::mix(pixel & 0xFFFFFFU, LIGHT, LIGHT_PEAK * fall);
        }
    }
    return pixels;
}

} // namespace game

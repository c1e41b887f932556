#include "game/screens/welcome/ExitDialogPlate.h"

#include "game/ui/PixelPaint.h"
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
    PixelCanvas(pixels, layout.width)
        .glow(layout.lightX, layout.lightY, layout.lightRadius, LIGHT, LIGHT_PEAK, 0, bandBottom,
              layout.width, layout.height);
    return pixels;
}

} // namespace game

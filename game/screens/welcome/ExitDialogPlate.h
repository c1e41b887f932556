#pragma once

#include <cstdint>
#include <vector>

namespace game {

// The exit dialog's one plate, painted once into its own pixels: a sea-blue band across its top for the
// question the picture carries, ruled off from the rest in the outline's navy, and under the band a soft
// light of the sky where the captain flies, so that he stands clear of the navy without a card of his own.
// Everything is in device pixels, from the plate's top-left corner.
struct ExitDialogPlate {
    struct Layout {
        int width = 0;
        int height = 0;
        // Device pixels per reference pixel (the 960x540 design).
        double unit = 1;
        // Where the band, its rule included, ends.
        double bandBottom = 0;
        // The light's middle and reach.
        double lightX = 0;
        double lightY = 0;
        double lightRadius = 0;
    };

    [[nodiscard]] static std::vector<std::uint32_t> paint(const Layout& layout);
};

} // namespace game

#pragma once

#include "platform/ads/HouseAds.h"

#include <memory>

namespace engine {
class DisplayObject;
}

namespace game {

// The house ad: the game's own full-screen card, shown where a phone would show an interstitial.
struct HouseAd {
    // What the card says and its colours, handed to the ads layer.
    [[nodiscard]] static platform::HouseAdCard card();
    // The card laid out over a device screen of the given size: a dim panel, the title, the line and the
    // hint that a tap closes it.
    [[nodiscard]] static std::unique_ptr<engine::DisplayObject> build(const platform::HouseAdCard& card,
                                                                      double width, double height);
};

} // namespace game

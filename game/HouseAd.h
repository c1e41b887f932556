#pragma once

#include "platform/ads/HouseAds.h"

#include <memory>

namespace engine {
class AssetManager;
class DisplayObject;
} // namespace engine

namespace game {

// The house ad: the game's own full-screen card, shown where a phone would show an interstitial.
struct HouseAd {
    // What the card says and its colours, handed to the ads layer.
    [[nodiscard]] static platform::HouseAdCard card();
    // The card laid out over a device screen of the given size: the screen dimmed, and in its middle a plate
    // with the headline, the crew of pirates flying across a window on the sky, the line, the hint that a
    // tap closes it and a close button in its top right corner, whose touch area is fitted to a finger (any
    // tap closes the card; the button shows where). Without assets (before the game's pictures are loaded)
    // the card has its texts only. `density`: the output pixels per device pixel, which its plate is drawn
    // at.
    [[nodiscard]] static std::unique_ptr<engine::DisplayObject> build(const platform::HouseAdCard& card,
                                                                      double width, double height,
                                                                      engine::AssetManager* assets,
                                                                      double density = 1);
};

} // namespace game

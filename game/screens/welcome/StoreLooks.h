#pragma once

#include <memory>

namespace engine {
class AssetManager;
class Image;
class Juggler;
class Sprite;
class Texture;
} // namespace engine

namespace game {

// How the store shows a pirate's state: a locked one darkened with a padlock beside its price, the selected
// one marked "SELECTED", and an unlock answered with a short burst of sparkles and the diamond chime.
struct StoreLooks {
    static void setLocked(engine::Image& picture, bool locked);
    // The padlock: the atlas's picture when it has one, otherwise one drawn here into `drawn`, which must
    // outlive the image.
    [[nodiscard]] static std::unique_ptr<engine::Image> padlock(engine::AssetManager& assets,
                                                                std::unique_ptr<engine::Texture>& drawn);
    // "SELECTED" on a small navy plate, in reference pixels scaled by the screen.
    [[nodiscard]] static std::unique_ptr<engine::Sprite> selectedMark();
    // Sparkles flying out of (x, y) and fading within a second; the burst stays, faded, until the store is
    // redrawn.
    static void celebrate(engine::Sprite& burst, engine::AssetManager& assets, engine::Juggler& juggler,
                          double x, double y);
};

} // namespace game
